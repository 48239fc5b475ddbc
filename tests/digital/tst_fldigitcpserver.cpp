// The fldigi logging server on a real TCP port of the loopback (in a network namespace of the
// test's own), driven by a raw HTTP client the way fldigi's XML-RPC client talks to it: what
// each request gets back, byte for byte, which contacts leave (none that is no contact), that
// every connection ends after one answer, where the server listens, and how many connections it
// keeps open.
#include <QElapsedTimer>
#include <QSet>
#include <QTcpServer>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTest>
#include <memory>
#include <vector>

#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/warningrecorder.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "link/fldigitcpserver.h"
#include "logformat/adiformat.h"
#include "../cwkey/privatenetwork.h"

namespace {

// The whole reply to every refused request: a status line alone, with no headers and no body.
// Tests compare byte for byte, so any extra byte before the close fails the row.
const QByteArray badRequest("HTTP/1.1 400 Internal Error\r\n");

// Builds the server's success reply around a body. Content-Length counts the body's bytes, so a
// 90-byte body gives "Content-Length: 90", then the blank line, then the body unchanged.
QByteArray ok(const QByteArray &body)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The reply to log.add_record is an empty value. Its trailing newline is part of the body and is
// counted in Content-Length.
const QByteArray addRecordAnswer = ok("<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodResponse><params><param>"
                                      "<value/></param></params></methodResponse>\n");
// Names exactly two methods. A call to any other name, such as log.get_record, gets badRequest in
// the rows below.
const QByteArray listMethodsAnswer = ok(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><methodResponse><params><param><value><array><data>"
    "<value>log.add_record</value><value>system.listMethods</value></data></array></value></param></params>"
    "</methodResponse>\n");

// The request line and headers fldigi's client writes.
QByteArray post(const QByteArray &body)
{
    // Host stays fixed whatever port the test server really uses. This helper writes
    // "Content-length" while other rows write "Content-Length", and the rows expect both spellings
    // to be honoured.
    return "POST /RPC2 HTTP/1.1\r\nUser-Agent: XMLRPC++ 0.8\r\nHost: 127.0.0.1:8421\r\n"
           "Content-Type: text/xml\r\nContent-length: "
        + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The prolog goes before the root element, so rows can put a processing instruction or a DOCTYPE
// there. Empty params leave no params element at all, which the "no value" row uses.
QByteArray call(const QByteArray &method, const QByteArray &params = QByteArray(),
                const QByteArray &prolog = "<?xml version=\"1.0\"?>\r\n")
{
    return prolog + "<methodCall><methodName>" + method + "</methodName>\r\n" + params + "</methodCall>\r\n";
}

// The content is inserted raw, so callers pass ADIF that is already escaped, or a typed element
// such as <string> or <i4>.
QByteArray value(const QByteArray &content)
{
    return "<params><param><value>" + content + "</value></param></params>";
}

// The ADIF of one contact as fldigi sends it, escaped for XML.
const QByteArray adif = "&lt;FREQ:9&gt;14.070000&lt;CALL:6&gt;DL1ABC&lt;MODE:5&gt;PSK31&lt;NAME:4&gt;Hans"
                        "&lt;QSO_DATE:8&gt;20240315&lt;TIME_ON:4&gt;1234&lt;RST_SENT:3&gt;599"
                        "&lt;RST_RCVD:3&gt;579&lt;QSL_SENT:1&gt;N&lt;EOR&gt;";

} // namespace

using Chunks = QList<QByteArray>;

// Each slot builds its own server, mostly on port 0 so the system picks a free port. Only the
// default-port and port-in-use tests choose a port themselves.
class TestFldigiTCPServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void requests_data();
    void requests();
    void contactLeavesBeforeTheAnswer();
    void incompleteRequestTimesOut();
    void listensOnPort8421ByDefault();
    void refusedRecordsAreNamedInTheLog_data();
    void refusedRecordsAreNamedInTheLog();
    void longValuesAreCut_data();
    void longValuesAreCut();
    void contactNotStoredGetsTheErrorLine();
    void listeningAddresses_data();
    void listeningAddresses();
    void portInUseIsReported();
    void openConnectionsAreCapped();

private:
    // Writes the chunks with a pause between them and returns all the server sends until it
    // closes the connection.
    QByteArray exchange(FldigiTCPServer &server, const Chunks &chunks, int gapMs, int timeoutMs = 5000);

    // Made once in initTestCase and kept for the whole run, so every server the tests create finds
    // a valid database.
    std::unique_ptr<TestDatabase> m_db;
};

// The debug level is set and the database opened before any server exists. An invalid database
// stops the run here rather than failing every test later.
void TestFldigiTCPServer::initTestCase()
{
    applyDebugLevel(4);
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

// Collects the reply through readyRead while the client waits. The server's close, not a byte
// count, marks the end of the reply.
QByteArray TestFldigiTCPServer::exchange(FldigiTCPServer &server, const Chunks &chunks, int gapMs, int timeoutMs)
{
    QTcpSocket client;
    QByteArray answer;
    connect(&client, &QTcpSocket::readyRead, this, [&] { answer += client.readAll(); });
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    // This marker string makes the caller's comparison fail with readable text instead of an empty
    // array.
    if (!client.waitForConnected(5000))
        return "(no connection)";
    for (int i = 0; i < chunks.size(); ++i) {
        // The gap comes only between chunks, so a single chunk is written at once and gapMs is
        // ignored.
        if (i > 0)
            QTest::qWait(gapMs);
        client.write(chunks.at(i));
    }
    QElapsedTimer clock;
    clock.start();
    // Polls every 10 ms until the server closes or timeoutMs runs out. With the default of 5000
    // ms, a server that never closes costs five seconds.
    while (client.state() != QAbstractSocket::UnconnectedState && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    // Picks up bytes that arrived without a readyRead being delivered before the socket closed.
    answer += client.readAll();
    // Appending this marker means a reply compared with an expected answer also checks that the
    // server closed the connection after one answer.
    if (client.state() != QAbstractSocket::UnconnectedState)
        answer += "(still connected)";
    return answer;
}

// Each row gives the writes, the pause between them, the exact reply and the callsign of the
// contact that should be emitted.
void TestFldigiTCPServer::requests_data()
{
    QTest::addColumn<Chunks>("chunks");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("callsign");   // of the one contact emitted; null: none

    // A null string, not an empty one. requests() tests isNull, so only this value means "no
    // contact".
    const QString none;
    const QString dl1abc = QStringLiteral("DL1ABC");
    // Shared by the rows that split one request over several writes.
    const QByteArray addRecord = post(call("log.add_record", value(adif)));

    QTest::newRow("system.listMethods") << Chunks{post(call("system.listMethods"))} << 0 << listMethodsAnswer << none;
    QTest::newRow("log.add_record") << Chunks{addRecord} << 0 << addRecordAnswer << dl1abc;
    // A processing instruction between the declaration and the root element does not stop the call
    // from being read.
    QTest::newRow("client id instruction after the declaration")
        << Chunks{post(call("log.add_record", value(adif), "<?xml version=\"1.0\"?><?clientid=\"fldigi\"?>\r\n"))}
        << 0 << addRecordAnswer << dl1abc;
    QTest::newRow("typed string value") << Chunks{post(call("log.add_record", value("<string>" + adif + "</string>")))}
                                        << 0 << addRecordAnswer << dl1abc;
    QTest::newRow("typed string value between line breaks")
        << Chunks{post(call("log.add_record", value("\r\n  <string>" + adif + "</string>\r\n")))} << 0
        << addRecordAnswer << dl1abc;
    // Only untyped text or a string element counts as ADIF. Other typed values are refused.
    QTest::newRow("typed number value") << Chunks{post(call("log.add_record", value("<i4>17</i4>")))} << 0
                                        << badRequest << none;
    QTest::newRow("typed base64 value after a line break")
        << Chunks{post(call("log.add_record", value("\r\n<base64>PENBTEw=</base64>")))} << 0 << badRequest << none;
    // When text comes before a child element, that text is taken as the value and the element
    // after it is ignored.
    QTest::newRow("text before a child element is the value")
        << Chunks{post(call("log.add_record", value(adif + "<i4>1</i4>")))} << 0 << addRecordAnswer << dl1abc;
    QTest::newRow("empty value") << Chunks{post(call("log.add_record", value("")))} << 0 << badRequest << none;
    QTest::newRow("no value") << Chunks{post(call("log.add_record"))} << 0 << badRequest << none;
    QTest::newRow("another method") << Chunks{post(call("log.get_record", value("DL1ABC")))} << 0 << badRequest
                                    << none;
    // Method names are matched case-sensitively.
    QTest::newRow("method name in another case") << Chunks{post(call("Log.Add_Record", value(adif)))} << 0
                                                 << badRequest << none;
    // A DOCTYPE with internal entities is refused outright, even though expanding them would yield
    // callsign text.
    QTest::newRow("document type with entities")
        << Chunks{post(call("log.add_record", value("&a;&a;&a;"),
                            "<?xml version=\"1.0\"?><!DOCTYPE methodCall [<!ENTITY a \"&lt;CALL:6&gt;DL1ABC\">]>"))}
        << 0 << badRequest << none;
    QTest::newRow("not XML") << Chunks{post("GET / please")} << 0 << badRequest << none;
    // Malformed XML after a complete methodCall does not change the reply to the call.
    QTest::newRow("XML error after the call keeps its answer")
        << Chunks{post(call("system.listMethods") + "<unclosed")} << 0 << listMethodsAnswer << none;
    // Not contacts: fldigi always sends the date and time of a contact.
    QTest::newRow("ADIF without a record") << Chunks{post(call("log.add_record", value("no ADIF here")))} << 0
                                           << badRequest << none;
    QTest::newRow("only a callsign") << Chunks{post(call("log.add_record", value("&lt;CALL:6&gt;DL1ABC&lt;EOR&gt;")))}
                                     << 0 << badRequest << none;
    // indexOf finds the blank line that ends the headers. Adding 2 ends the first write after the
    // last header's CRLF, so the second CRLF and the body arrive 100 ms later.
    QTest::newRow("header end split between two writes")
        << Chunks{addRecord.left(addRecord.indexOf("\r\n\r\n") + 2), addRecord.mid(addRecord.indexOf("\r\n\r\n") + 2)}
        << 100 << addRecordAnswer << dl1abc;
    // Adding 4 completes the headers in the first write. The server must then wait for
    // Content-Length bytes of body that come 200 ms later.
    QTest::newRow("body in a second write 200 ms later")
        << Chunks{addRecord.left(addRecord.indexOf("\r\n\r\n") + 4), addRecord.mid(addRecord.indexOf("\r\n\r\n") + 4)}
        << 200 << addRecordAnswer << dl1abc;
    // The last 40 bytes arrive late, so the body is incomplete when it is first examined.
    QTest::newRow("body split over two writes 200 ms apart")
        << Chunks{addRecord.left(addRecord.size() - 40), addRecord.right(40)} << 200 << addRecordAnswer << dl1abc;
    // Cuts fall inside the request line and the headers: bytes 0 to 19, 20 to 79, then the rest.
    QTest::newRow("headers split over three writes")
        << Chunks{addRecord.left(20), addRecord.mid(20, 60), addRecord.mid(80)} << 100 << addRecordAnswer << dl1abc;
    // Both requests arrive in one write. Only the first is answered and emitted before the
    // connection closes.
    QTest::newRow("two requests on one connection: one answer")
        << Chunks{addRecord + post(call("system.listMethods"))} << 0 << addRecordAnswer << dl1abc;
    // With no length given, the body is whatever arrived together with the headers.
    QTest::newRow("no Content-Length: what came with the headers")
        << Chunks{"POST /RPC2 HTTP/1.0\r\n\r\n" + call("log.add_record", value(adif))} << 0 << addRecordAnswer
        << dl1abc;
    // A length that does not parse as a number is refused even though the body is complete.
    QTest::newRow("Content-Length that is no number")
        << Chunks{"POST /RPC2 HTTP/1.1\r\nContent-Length: lots\r\n\r\n" + call("system.listMethods")} << 0
        << badRequest << none;
    // 1048577 is 1024 × 1024 + 1, one byte over the limit. The refusal comes from the headers
    // alone, with no body sent.
    QTest::newRow("Content-Length beyond 1 MiB") << Chunks{"POST /RPC2 HTTP/1.1\r\nContent-Length: 1048577\r\n\r\n"}
                                                 << 0 << badRequest << none;
    // The size limit also covers the bytes before the end of the headers.
    QTest::newRow("more than 1 MiB without the end of the headers")
        << Chunks{"POST /RPC2 HTTP/1.1\r\nX-Filler: " + QByteArray(1024 * 1024, 'x')} << 0 << badRequest << none;
}

// Runs one row: a new server per row, a spy on the contacts it emits, then the byte-exact reply.
void TestFldigiTCPServer::requests()
{
    QFETCH(Chunks, chunks);
    QFETCH(int, gapMs);
    QFETCH(QByteArray, answer);
    QFETCH(QString, callsign);

    FldigiTCPServer server(nullptr, 0);
    QVERIFY(server.isListening());
    QSignalSpy spy(&server, &FldigiTCPServer::addContact);

    const QByteArray got = exchange(server, chunks, gapMs);
    QCOMPARE(got, answer);
    // A row expects either exactly one contact or none; never two, even when two requests share a
    // connection.
    QCOMPARE(spy.count(), callsign.isNull() ? 0 : 1);
    if (!callsign.isNull()) {
        const QSqlRecord record = spy.first().at(0).value<QSqlRecord>();
        // The emitted record carries no id column, but it does carry the start time built from the
        // ADIF.
        QVERIFY(!record.contains(QStringLiteral("id")));
        QVERIFY(record.contains(QStringLiteral("start_time")));
        QCOMPARE(record.value("callsign").toString(), callsign);
        if (!callsign.isEmpty()) {
            // PSK31 from the ADIF's MODE field becomes mode PSK with submode PSK31. QSO_DATE
            // 20240315 and TIME_ON 1234 combine into 2024-03-15 12:34 UTC.
            QCOMPARE(record.value("mode").toString(), QStringLiteral("PSK"));
            QCOMPARE(record.value("submode").toString(), QStringLiteral("PSK31"));
            QCOMPARE(record.value("name").toString(), QStringLiteral("Hans"));
            QCOMPARE(record.value("rst_rcvd").toString(), QStringLiteral("579"));
            QCOMPARE(record.value("start_time").toDateTime(),
                     QDateTime(QDate(2024, 3, 15), QTime(12, 34), Qt::UTC));
        }
    }
    // The connection's socket is gone once it closed.
    QTRY_COMPARE(server.findChildren<QTcpSocket *>().size(), 0);
}

// Checks the order inside the server: the contact is emitted before the reply is written.
void TestFldigiTCPServer::contactLeavesBeforeTheAnswer()
{
    FldigiTCPServer server(nullptr, 0);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    QVERIFY(client.waitForConnected(5000));

    int contacts = 0;
    bool answerBeforeContact = false;
    // A direct connection in this thread, so the lambda runs during the emission, while the server
    // is still inside its handling of the request.
    connect(&server, &FldigiTCPServer::addContact, this, [&] {
        ++contacts;
        // Waits up to 100 ms for reply bytes that would already be on their way if the server had
        // written before emitting.
        answerBeforeContact = client.bytesAvailable() > 0 || client.waitForReadyRead(100);
    });
    client.write(post(call("log.add_record", value(adif))));
    QTRY_COMPARE(contacts, 1);
    QVERIFY(!answerBeforeContact);
    QTRY_COMPARE(client.state(), QAbstractSocket::UnconnectedState);
    // After the emission the reply still arrives, complete and followed by a close.
    QCOMPARE(client.readAll(), addRecordAnswer);
}

// The request lacks its last 10 body bytes, so its Content-Length is never reached. The server's
// own time-out must end the connection.
void TestFldigiTCPServer::incompleteRequestTimesOut()
{
    FldigiTCPServer server(nullptr, 0);
    QSignalSpy spy(&server, &FldigiTCPServer::addContact);
    const QByteArray request = post(call("log.add_record", value(adif)));

    QElapsedTimer clock;
    clock.start();
    // The client waits ten times the server's time-out, so it is the server that gives up, not
    // exchange.
    const QByteArray got = exchange(server, {request.left(request.size() - 10)}, 0, 10 * FldigiTCPServer::requestTimeoutMs);
    QCOMPARE(got, badRequest);
    // A timer of seconds may fire a little early.
    QVERIFY(clock.elapsed() >= FldigiTCPServer::requestTimeoutMs * 9 / 10);
    QCOMPARE(spy.count(), 0);
}

// A server built without arguments listens on 8421 and answers there.
void TestFldigiTCPServer::listensOnPort8421ByDefault()
{
    // The private network keeps the port free.
    FldigiTCPServer server;
    QVERIFY(server.isListening());
    QCOMPARE(server.serverPort(), quint16(8421));
    QCOMPARE(exchange(server, {post(call("system.listMethods"))}, 0), listMethodsAnswer);
}

namespace {

// ADIF written into an XML value.
QByteArray escaped(const QByteArray &adifText)
{
    // The copy is needed because replace changes the array in place. For example, "<EOR>" becomes
    // "&lt;EOR&gt;".
    QByteArray text = adifText;
    return text.replace('<', "&lt;").replace('>', "&gt;");
}

// A set, so an address listed more than once by tcpSockets counts once.
QSet<QString> listeningAddressesOn(quint16 port)
{
    QSet<QString> addresses;
    for (const TcpSocketEntry &entry : tcpSockets()) {
        if (entry.listening && entry.localPort == port)
            addresses << entry.localAddress;
    }
    return addresses;
}

} // namespace

// Each reason is a substring that must appear in the single warning line logged for the refusal.
void TestFldigiTCPServer::refusedRecordsAreNamedInTheLog_data()
{
    QTest::addColumn<QByteArray>("adifText");
    QTest::addColumn<QString>("reason");

    // A valid date and time, so the rows that use it are refused for another field.
    const QByteArray start = "<QSO_DATE:8>20240315<TIME_ON:4>1234";
    QTest::newRow("only a callsign") << QByteArray("<CALL:6>DL1ABC<EOR>") << "no valid start time";
    QTest::newRow("time without a date") << QByteArray("<CALL:6>DL1ABC<TIME_ON:4>1234<EOR>") << "no valid start time";
    QTest::newRow("month 13") << QByteArray("<CALL:6>DL1ABC<QSO_DATE:8>20241315<TIME_ON:4>1234<EOR>")
                              << "no valid start time";
    // 1929-12-31 is refused while 1930-01-01 in the accepted list below passes, which pins the
    // lower bound.
    QTest::newRow("before 1930") << QByteArray("<CALL:6>DL1ABC<QSO_DATE:8>19291231<TIME_ON:4>1234<EOR>")
                                 << "is no date of a contact";
    QTest::newRow("years ahead") << QByteArray("<CALL:6>DL1ABC<QSO_DATE:8>20991231<TIME_ON:4>1234<EOR>")
                                 << "is no date of a contact";
    QTest::newRow("no callsign") << start + "<MODE:3>FT8<EOR>" << "no callsign";
    // The length field matches the value's length, so parsing succeeds and only the callsign check
    // refuses it.
    QTest::newRow("callsign of 60,000 characters")
        << "<CALL:60000>" + QByteArray(60000, 'A') + start + "<EOR>" << "is not a callsign";
    // 6 + 27 = 33 characters are refused, while the 6 + 26 = 32 in the accepted list pass.
    QTest::newRow("callsign of 33 characters")
        << "<CALL:33>DL1ABC" + QByteArray(27, 'A') + start + "<EOR>" << "is not a callsign";
    QTest::newRow("callsign with a space") << "<CALL:7>DL1 ABC" + start + "<EOR>" << "is not a callsign";
    QTest::newRow("callsign without a digit") << "<CALL:6>DLXABC" + start + "<EOR>" << "is not a callsign";
    QTest::newRow("no band or frequency") << "<CALL:6>DL1ABC" + start + "<MODE:3>FT8<EOR>" << "no band and no frequency";
    QTest::newRow("mode that is none") << "<CALL:6>DL1ABC" + start + "<BAND:3>20m<MODE:3>XYZ<EOR>"
                                       << "mode \"XYZ\" is no known mode or submode";
    QTest::newRow("submode of 33 characters")
        << "<CALL:6>DL1ABC" + start + "<BAND:3>20m<MODE:3>FT8<SUBMODE:33>" + QByteArray(33, 'S') + "<EOR>"
        << "The field SUBMODE cannot be what it stands for: its value has 33 characters, at most 32 are expected";
}

// The values the file import holds to their fields' limits, arriving from fldigi: cut to the
// limit, with a warning line that names the field and the length it had.
void TestFldigiTCPServer::longValuesAreCut_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("length");

    // Lengths one below, at, and one above the limit, plus one far beyond it.
    const int text = AdiFormat::FreeTextLength;
    for (const int length : {text - 1, text, text + 1, 500000})
        QTest::addRow("comment of %d", length) << QByteArray("COMMENT") << text << length;
    // The state limit comes from the same table the format uses, so the test follows it if it
    // changes.
    const int code = AdiFormat::fieldLimit(QStringLiteral("state")).maxLength;
    for (const int length : {code, code + 1, 1000})
        QTest::addRow("state of %d", length) << QByteArray("STATE") << code << length;
}

void TestFldigiTCPServer::longValuesAreCut()
{
    QFETCH(QByteArray, field);
    QFETCH(int, limit);
    QFETCH(int, length);

    QByteArray text;
    // Repeats A to Z, so a cut in the wrong place shows. For example, length 28 gives the alphabet
    // followed by "AB".
    while (text.size() < length)
        text += char('A' + text.size() % 26);
    // Callsign, date, time, frequency and mode are all valid, so only the long field can draw a
    // warning. Its ADIF length equals the text's real length.
    const QByteArray record = "<CALL:6>DL1ABC<QSO_DATE:8>20240315<TIME_ON:4>1234<FREQ:6>14.074<MODE:3>FT8<" + field + ':'
                              + QByteArray::number(length) + '>' + text + "<EOR>";
    FldigiTCPServer server(nullptr, 0);
    QSignalSpy spy(&server, &FldigiTCPServer::addContact);
    WarningRecorder warnings;
    QCOMPARE(exchange(server, {post(call("log.add_record", value(escaped(record))))}, 0), addRecordAnswer);
    QCOMPARE(spy.count(), 1);
    const QSqlRecord stored = spy.first().at(0).value<QSqlRecord>();
    // The column is the field name in lower case, and it must hold exactly the first min(length,
    // limit) characters.
    QCOMPARE(stored.value(QString::fromLatin1(field.toLower())).toString(),
             QString::fromLatin1(text.left(std::min(length, limit))));
    const QStringList cut = warnings.matching({QStringLiteral("The field %1 has").arg(QString::fromLatin1(field))});
    if (length <= limit) {
        QCOMPARE(cut, QStringList());
    } else {
        // %L formats numbers with the default locale's grouping, the same way the expected message
        // formats them.
        QCOMPARE(cut, QStringList{QStringLiteral("The field %1 has %L2 characters, more than the %L3 it can hold; the "
                                                 "rest of it was left out")
                                      .arg(QString::fromLatin1(field))
                                      .arg(length)
                                      .arg(limit)});
    }
}

// Checks that a refused record sends no contact and logs one warning, then that the same server
// still accepts sound records.
void TestFldigiTCPServer::refusedRecordsAreNamedInTheLog()
{
    QFETCH(QByteArray, adifText);
    QFETCH(QString, reason);

    FldigiTCPServer server(nullptr, 0);
    QSignalSpy spy(&server, &FldigiTCPServer::addContact);
    WarningRecorder warnings;
    QCOMPARE(exchange(server, {post(call("log.add_record", value(escaped(adifText))))}, 0), badRequest);
    QCOMPARE(spy.count(), 0);
    // One line that names the sender and the reason.
    QCOMPARE(warnings.matching({QStringLiteral("refused")}).size(), 1);
    QCOMPARE(warnings.matching({QStringLiteral("fldigi link at 127.0.0.1"), reason}).size(), 1);

    // The sane neighbours of the refused values are contacts.
    const QDate tomorrow = QDateTime::currentDateTimeUtc().date().addDays(1);
    const QByteArray bandMode = "<FREQ:6>14.074<MODE:3>FT8";
    // The accepted records are a callsign with a prefix and suffix (15 characters), one of exactly
    // 32 characters, and a lower-case callsign with band "20M".
    const QList<QByteArray> fine{"<CALL:15>VP2V/DL1ABC/QRP<QSO_DATE:8>19300101<TIME_ON:4>0000" + bandMode + "<EOR>",
                                 "<CALL:32>DL1ABC" + QByteArray(26, 'A') + "<QSO_DATE:8>20240315<TIME_ON:4>1234"
                                     + bandMode + "<EOR>",
                                 "<CALL:6>dl1abc<QSO_DATE:8>" + tomorrow.toString("yyyyMMdd").toLatin1()
                                     + "<TIME_ON:4>0000<BAND:3>20M<MODE:5>PSK31<EOR>"};
    for (const QByteArray &record : fine)
        QCOMPARE(exchange(server, {post(call("log.add_record", value(escaped(record))))}, 0), addRecordAnswer);
    // Every accepted record emitted one contact, and none of the refused record's.
    QCOMPARE(spy.count(), fine.size());
}

// The refusal comes through contactNotStored, called synchronously during addContact. The contact
// is still emitted once, but the reply becomes badRequest.
void TestFldigiTCPServer::contactNotStoredGetsTheErrorLine()
{
    FldigiTCPServer server(nullptr, 0);
    QSignalSpy spy(&server, &FldigiTCPServer::addContact);
    // The log refuses the contact while it is handed over.
    connect(&server, &FldigiTCPServer::addContact, &server, &FldigiTCPServer::contactNotStored);
    QCOMPARE(exchange(server, {post(call("log.add_record", value(adif)))}, 0), badRequest);
    QCOMPARE(spy.count(), 1);

    // The next contact that is stored gets its 200 again.
    disconnect(&server, &FldigiTCPServer::addContact, &server, &FldigiTCPServer::contactNotStored);
    // The earlier refusal does not stick to the server: the next contact gets the normal reply.
    QCOMPARE(exchange(server, {post(call("log.add_record", value(adif)))}, 0), addRecordAnswer);
}

void TestFldigiTCPServer::listeningAddresses_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("addresses");

    const QStringList thisComputer{QStringLiteral("127.0.0.1"), QStringLiteral("::1")};
    QTest::newRow("not set: this computer only") << QString() << thisComputer;
    // "*" gives a single listening socket on "::", reported as that one address.
    QTest::newRow("every address") << QStringLiteral("*") << QStringList{QStringLiteral("::")};
    QTest::newRow("one IPv4 address") << QStringLiteral("127.0.0.2") << QStringList{QStringLiteral("127.0.0.2")};
    QTest::newRow("one IPv6 address") << QStringLiteral("::1") << QStringList{QStringLiteral("::1")};
    // A setting that does not parse as an address falls back to the two loopback addresses.
    QTest::newRow("no address: this computer only") << QStringLiteral("the shack") << thisComputer;
}

void TestFldigiTCPServer::listeningAddresses()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, addresses);

    // The setting is read while the server is built. It is cleared again right after, so the
    // server keeps its addresses and later tests start unset.
    QVERIFY(FldigiTCPServer::saveConfigListenAddress(setting));
    QCOMPARE(FldigiTCPServer::getConfigListenAddress(), setting);
    FldigiTCPServer server(nullptr, 0);
    QVERIFY(FldigiTCPServer::saveConfigListenAddress(QString()));
    QVERIFY(server.isListening());
    QCOMPARE(server.listenError(), QString());

    const QSet<QString> expected(addresses.cbegin(), addresses.cend());
    // Compares the system's list of listening sockets with the expected set, regardless of order.
    QCOMPARE(listeningAddressesOn(server.serverPort()), expected);
    // Every address answers.
    for (const QString &address : addresses) {
        QTcpSocket client;
        QByteArray answer;
        connect(&client, &QTcpSocket::readyRead, this, [&] { answer += client.readAll(); });
        const QHostAddress target(address == QLatin1String("::") ? QStringLiteral("127.0.0.1") : address);
        client.connectToHost(target, server.serverPort());
        QVERIFY2(client.waitForConnected(5000), qPrintable(address));
        client.write(post(call("system.listMethods")));
        QTRY_COMPARE(answer, listMethodsAnswer);
    }
}

void TestFldigiTCPServer::portInUseIsReported()
{
    // Another program holds the port on 127.0.0.1, on ::1, or on both.
    for (const QList<QHostAddress> &taken :
         {QList<QHostAddress>{QHostAddress::LocalHost}, QList<QHostAddress>{QHostAddress::LocalHostIPv6},
          QList<QHostAddress>{QHostAddress::LocalHost, QHostAddress::LocalHostIPv6}}) {
        // The helper picks a port that is free at this moment; the holders then take it on the
        // chosen addresses.
        const quint16 port = PeerProcess::freeTcpPort();
        // The holders keep the port taken until the end of each iteration, after the server has
        // tried it.
        std::vector<std::unique_ptr<QTcpServer>> holders;
        for (const QHostAddress &address : taken) {
            holders.push_back(std::make_unique<QTcpServer>());
            QVERIFY(holders.back()->listen(address, port));
        }

        WarningRecorder warnings;
        FldigiTCPServer server(nullptr, port);
        for (const QHostAddress &address : taken) {
            // Each taken address must be named in the error text as "<address> port <port>" and in
            // exactly one warning.
            QVERIFY2(server.listenError().contains(address.toString() + QStringLiteral(" port ") + QString::number(port)),
                     qPrintable(server.listenError()));
            QCOMPARE(warnings.matching({QStringLiteral("Cannot listen for fldigi on"), address.toString()}).size(), 1);
        }
        // One line per failed address. For example, with both addresses taken the text has exactly
        // one newline.
        QCOMPARE(server.listenError().count(QLatin1Char('\n')), taken.size() - 1);
    }
}

// Fills every slot with a connection that sent only its request line, so none can finish.
void TestFldigiTCPServer::openConnectionsAreCapped()
{
    FldigiTCPServer server(nullptr, 0);
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < FldigiTCPServer::maxConnections; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(idle.back()->waitForConnected(5000));
        idle.back()->write("POST /RPC2 HTTP/1.1\r\n");
    }
    // The server holds one socket per open connection, so the count equals the cap.
    QTRY_COMPARE(server.findChildren<QTcpSocket *>().size(), FldigiTCPServer::maxConnections);

    // One more is refused at once, before any request time-out: the open ones came first, so
    // their time-outs would have ended them before its own, and they are all still open and
    // unanswered.
    QCOMPARE(exchange(server, {"POST /RPC2 HTTP/1.1\r\n"}, 0, 10 * FldigiTCPServer::requestTimeoutMs), badRequest);
    // Lets any reply or close sent to the idle sockets arrive before they are checked.
    QCoreApplication::processEvents();
    for (const auto &socket : idle) {
        QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);
        QCOMPARE(socket->bytesAvailable(), 0);
    }

    // An open one is still served, and its place is then free for another.
    QByteArray answer;
    QTcpSocket *first = idle.front().get();
    connect(first, &QTcpSocket::readyRead, this, [&] { answer += first->readAll(); });
    // The rest of a listMethods request after the request line already sent, which completes the
    // first connection's request.
    const QByteArray rest = post(call("system.listMethods")).mid(int(qstrlen("POST /RPC2 HTTP/1.1\r\n")));
    first->write(rest);
    QTRY_COMPARE(answer, listMethodsAnswer);
    QTRY_COMPARE(first->state(), QAbstractSocket::UnconnectedState);
    // Closing the served connection frees its socket, leaving one slot open for the new client
    // below.
    QTRY_COMPARE(server.findChildren<QTcpSocket *>().size(), FldigiTCPServer::maxConnections - 1);
    QCOMPARE(exchange(server, {post(call("system.listMethods"))}, 0), listMethodsAnswer);
}

TUVO_PRIVATE_NETWORK_TEST_MAIN(TestFldigiTCPServer)
#include "tst_fldigitcpserver.moc"
