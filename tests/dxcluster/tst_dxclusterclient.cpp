// The cluster connection without a panel, against a scripted loopback server and a real Secret
// Service: the cutting of the text into lines however the network splits it, the classification
// of a line, the login with its password prompt (also one that runs an event loop while more
// text arrives), and the retries after a lost connection.
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "core/credentialstore.h"
#include "dxcluster/clusterserver.h"
#include "link/dxclusterclient.h"

// Registers the enum as a metatype, which QTest::addColumn needs before Kind can be a column of
// the parseLine data.
Q_DECLARE_METATYPE(DxClusterClient::Line::Kind)

namespace {

// What the client told its owner, in order, one text per event.
struct Events
{
    // Filled in the order the signals arrive; the tests compare the whole list, so order and count
    // matter.
    QStringList all;

    // The client is the context of each connection, so the connections go when the client is
    // destroyed.
    explicit Events(DxClusterClient &client)
    {
        QObject::connect(&client, &DxClusterClient::connected, &client, [this] { all << QStringLiteral("connected"); });
        QObject::connect(&client, &DxClusterClient::disconnected, &client, [this](bool retrying) {
            all << (retrying ? QStringLiteral("disconnected, retrying") : QStringLiteral("disconnected"));
        });
        QObject::connect(&client, &DxClusterClient::reconnectDue, &client, [this] { all << QStringLiteral("reconnect due"); });
        QObject::connect(&client, &DxClusterClient::connectionFailed, &client, [this](QAbstractSocket::SocketError error) {
            all << QStringLiteral("failed %1").arg(int(error));
        });
        QObject::connect(&client, &DxClusterClient::clusterRecognised, &client, [this](int type) {
            all << QStringLiteral("cluster %1").arg(type);
        });
        QObject::connect(&client, &DxClusterClient::commandsAvailable, &client, [this] { all << QStringLiteral("commands"); });
        QObject::connect(&client, &DxClusterClient::passwordSent, &client, [this] { all << QStringLiteral("password sent"); });
        // One batch may hold several lines; each becomes its own entry, with "cut" marking a line
        // shortened to the length limit.
        QObject::connect(&client, &DxClusterClient::consoleLines, &client, [this](const QList<DxClusterClient::ConsoleLine> &lines) {
            for (const DxClusterClient::ConsoleLine &line : lines)
                all << (line.cut ? QStringLiteral("cut ") : QStringLiteral("line ")) + line.text;
        });
        QObject::connect(&client, &DxClusterClient::spotReceived, &client,
                         [this](const QString &spotter, const QString &freq, const QString &call, const QString &comment,
                                const QDateTime &time) {
                             // A spot without a valid time is written as "now", which is how every
                             // spot in these tests shows up.
                             all << QStringLiteral("spot %1 %2 %3 [%4] %5")
                                        .arg(spotter, freq, call, comment,
                                             time.isValid() ? time.toString(Qt::ISODate) : QStringLiteral("now"));
                         });
    }

    // The events of one kind, by their first word.
    QStringList of(const QString &kind) const
    {
        QStringList events;
        for (const QString &event : all) {
            // Compares the first word exactly: of("failed") matches "failed 1", but
            // of("disconnected") does not match "disconnected, retrying", whose first word is
            // "disconnected,".
            if (event.section(QLatin1Char(' '), 0, 0) == kind)
                events << event;
        }
        return events;
    }
};

} // namespace

// init() and cleanup() give each test function and each data row a fresh server and client.
class TestDxClusterClient : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void parseLine_data();
    void parseLine();

    void connectionSetUp();
    void linesHoweverSplit_data();
    void linesHoweverSplit();
    void commandsOnlyWhileOpen();

    void loginWithPrompt();
    void textDuringThePromptFollowsIt();
    void cancelledPromptDropsTheRead_data();
    void cancelledPromptDropsTheRead();

    void retriesAfterALostConnection();
    void failuresReported_data();
    void failuresReported();

private:
    // Opens the client to the server and waits until it waits for the login prompt.
    void openClient(const QString &user = QStringLiteral("ok1tst"));

    // Created and destroyed in init() and cleanup(), never shared between rows.
    std::unique_ptr<ClusterServer> m_server;
    std::unique_ptr<DxClusterClient> m_client;
};

void TestDxClusterClient::initTestCase()
{
    // Set once for the whole run, before init() makes the first client.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
}

void TestDxClusterClient::init()
{
    m_server = std::make_unique<ClusterServer>();
    QVERIFY(m_server->listen());
    m_client = std::make_unique<DxClusterClient>();
    // A 50 ms interval keeps the retry tests short; the 300 ms waits for "no new connection" cover
    // several of these intervals.
    m_client->setReconnectInterval(50);
}

void TestDxClusterClient::cleanup()
{
    // The client goes first, so its connection ends from its own side instead of as a loss caused
    // by the server being torn down.
    m_client.reset();
    m_server.reset();
}

void TestDxClusterClient::openClient(const QString &user)
{
    // Counting from the connections so far lets openClient be called when earlier connections
    // already exist.
    const int before = m_server->connections();
    // The second argument is the user sent when the address names none; loginWithPrompt passes an
    // empty user and the server then receives "nobody".
    QVERIFY(m_client->open(m_server->address(user), QStringLiteral("nobody")));
    // The state is already Connecting when open() returns, before the event loop has run.
    QCOMPARE(m_client->loginState(), int(DxClusterClient::Connecting));
    QVERIFY(m_server->waitForConnections(before + 1));
    // Connected means the TCP link is up and the client now waits for the login prompt.
    QTRY_COMPARE_WITH_TIMEOUT(m_client->loginState(), int(DxClusterClient::Connected), 10000);
}

// ---- Classification

void TestDxClusterClient::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<DxClusterClient::Line::Kind>("kind");
    // Each row's fields are joined with '|' in a layout chosen by kind; kinds without parsed
    // fields give four separators, because empty strings and an invalid time both print as
    // nothing.
    QTest::addColumn<QString>("fields");   // the blanks before a spot's time stay in its comment

    using Line = DxClusterClient::Line;
    // The "-#" suffix of a skimmer is dropped from the spotter, and a spot's time field stays
    // empty, as the last field shows.
    QTest::newRow("spot of a skimmer") << "DX de SK3W-#:     14025.0  JA1ABC       CW 20 dB 25 WPM CQ      1830Z" << Line::Spot
                                       << "SK3W|14025.0|JA1ABC|CW 20 dB 25 WPM CQ     |";
    QTest::newRow("spot with slashes") << "DX de DL/OK1XYZ/P:  7025.5  W1AW/4  tnx   0912Z" << Line::Spot
                                       << "DL/OK1XYZ/P|7025.5|W1AW/4|tnx  |";
    // Without a trailing HHMMZ time the line is not a spot, only a DxLine.
    QTest::newRow("spot without a time") << "DX de OK1XYZ:  14025.0  JA1ABC  cq" << Line::DxLine << "||||";
    QTest::newRow("greeting of the software") << "DXSpider v1.57 build 612" << Line::DxLine << "||||";
    // The "DX de" prefix is matched case-sensitively, so this line is Other.
    QTest::newRow("lower-case dx de") << "dx de OK1XYZ:  14025.0  JA1ABC  cq  1830Z" << Line::Other << "||||";
    // The spotter comes from the angle brackets, and the date with HHMMZ gives a UTC time.
    QTest::newRow("listing") << "14025.0 JA1ABC      1-Mar-2026 1830Z cw up 2       <OK1XYZ>" << Line::Listing
                             << "OK1XYZ|14025.0|JA1ABC|cw up 2       |2026-03-01T18:30:00Z";
    QTest::newRow("listing indented 8") << "        14025.0 JA1ABC  1-Mar-2026 1830Z cq <OK1XYZ>" << Line::Listing
                                        << "OK1XYZ|14025.0|JA1ABC|cq |2026-03-01T18:30:00Z";
    // Eight leading blanks are still a listing, nine are not.
    QTest::newRow("listing indented 9") << "         14025.0 JA1ABC  1-Mar-2026 1830Z cq <OK1XYZ>" << Line::Other
                                        << "||||";
    // An unreadable date keeps the line a listing but leaves its time invalid.
    QTest::newRow("listing with a date that does not parse") << "14025.0 JA1ABC  31-Foo-2026 1830Z cq <OK1XYZ>"
                                                             << Line::Listing << "OK1XYZ|14025.0|JA1ABC|cq |";
    QTest::newRow("WCY") << "WCY de DK0WCY-1 <18> : K=3 expK=2 A=10 R=56 SFI=140 SA=qui GMF=act Au=no" << Line::Wcy
                         << "K3 expK2 A10 R56 SFI140 qui act no";
    // "quiet" is longer than the SA field accepts, so the whole line is rejected.
    QTest::newRow("WCY letter field too long") << "WCY de DK0WCY-1 <18> : K=3 expK=2 A=10 R=56 SFI=140 SA=quiet GMF=act Au=no"
                                               << Line::Other << "||||";
    // The text after "K=" is split at "->" into info1 and info2; the next row shows that a line
    // without the arrow is not WWV.
    QTest::newRow("WWV") << "WWV de W0MU <21Z> :   SFI=152, A=8, K=2, No Storms -> Minor" << Line::Wwv
                         << "SFI152 A8 K2 No Storms|Minor";
    QTest::newRow("WWV without arrow") << "WWV de W0MU <21Z> :   SFI=152, A=8, K=2, No Storms" << Line::Other << "||||";
    QTest::newRow("announcement") << "To ALL de OK1XYZ <1830Z> : QRV on 6m tonight" << Line::ToAll
                                  << "OK1XYZ|QRV on 6m tonight";
    // A bare announcement still gives its spotter, with an empty message.
    QTest::newRow("announcement without text") << "To ALL de OK1XYZ:" << Line::ToAll << "OK1XYZ|";
    QTest::newRow("plain text") << "Hello OK1TST, this is a cluster" << Line::Other << "||||";
}

void TestDxClusterClient::parseLine()
{
    QFETCH(QString, line);
    QFETCH(DxClusterClient::Line::Kind, kind);
    QFETCH(QString, fields);

    const QDateTime before = QDateTime::currentDateTimeUtc();
    const DxClusterClient::Line parsed = DxClusterClient::parseLine(line);
    // Readings on both sides of the call let the check accept a time stamped anywhere during it,
    // even across a second boundary.
    const QDateTime after = QDateTime::currentDateTimeUtc();
    QCOMPARE(parsed.kind, kind);

    const auto now = [&](const QDateTime &time) {
        // Whole seconds are compared, so sub-second differences from the stamps do not fail the
        // check.
        return time.timeSpec() == Qt::UTC && time.toSecsSinceEpoch() >= before.toSecsSinceEpoch()
               && time.toSecsSinceEpoch() <= after.toSecsSinceEpoch();
    };
    QString got;
    switch (parsed.kind) {
    case DxClusterClient::Line::Wcy:
        QVERIFY(now(parsed.wcy.time));
        got = QStringLiteral("K%1 expK%2 A%3 R%4 SFI%5 %6 %7 %8")
                  .arg(parsed.wcy.K).arg(parsed.wcy.expK).arg(parsed.wcy.A).arg(parsed.wcy.R).arg(parsed.wcy.SFI)
                  .arg(parsed.wcy.SA, parsed.wcy.GMF, parsed.wcy.Au);
        break;
    case DxClusterClient::Line::Wwv:
        QVERIFY(now(parsed.wwv.time));
        got = QStringLiteral("SFI%1 A%2 K%3 %4|%5")
                  .arg(parsed.wwv.SFI).arg(parsed.wwv.A).arg(parsed.wwv.K).arg(parsed.wwv.info1, parsed.wwv.info2);
        break;
    case DxClusterClient::Line::ToAll:
        QVERIFY(now(parsed.toAll.time));
        QCOMPARE(parsed.toAll.dxcc_spotter.dxcc, 0);   // left to the client
        got = parsed.toAll.spotter + QLatin1Char('|') + parsed.toAll.message;
        break;
    default:
        // Spot, DxLine, Listing and Other land here; only a valid time must be UTC.
        if (parsed.time.isValid())
            QCOMPARE(parsed.time.timeSpec(), Qt::UTC);
        got = QStringList({parsed.spotter, parsed.freqKHz, parsed.callsign, parsed.comment,
                           parsed.time.toString(Qt::ISODate)})
                  .join(QLatin1Char('|'));
        break;
    }
    QCOMPARE(got, fields);
}

// ---- Connection and lines

void TestDxClusterClient::connectionSetUp()
{
    // Besides hiding the warning, ignoreMessage makes the test fail if the warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "DX Server address is not valid");
    QVERIFY(!m_client->open(QStringLiteral("no server"), QStringLiteral("ok1tst")));
    QCOMPARE(m_client->loginState(), int(DxClusterClient::Disconnected));
    // A rejected address leaves the client without any socket.
    QVERIFY(!m_client->hasSocket());

    Events events(*m_client);
    openClient();
    // Opening alone emits only connected; nothing is read before the server sends.
    QCOMPARE(events.all, QStringList{"connected"});
    // The socket is found by its object name among the client's children.
    auto *socket = m_client->findChild<QTcpSocket *>(QStringLiteral("clusterSocket"));
    QVERIFY(socket);
    QCOMPARE(socket->readBufferSize(), DxClusterClient::socketBufferBytes);
    // A vanished server shows after 10 s of silence and a few probes 5 s apart.
    const int fd = int(socket->socketDescriptor());
    const QList<std::pair<int, int>> options{{SOL_SOCKET, SO_KEEPALIVE}, {IPPROTO_TCP, TCP_KEEPIDLE}, {IPPROTO_TCP, TCP_KEEPINTVL}};
    QList<int> values;
    for (const auto &[level, option] : options) {
        int value = 0;
        socklen_t size = sizeof value;
        // getsockopt returns 0 on success and fills value with the option as the kernel holds it
        // on this descriptor.
        QCOMPARE(getsockopt(fd, level, option, &value, &size), 0);
        values << value;
    }
    QCOMPARE(values, QList<int>({1, 10, 5}));
}

void TestDxClusterClient::linesHoweverSplit_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QStringList>("events");   // consoleLines and spots, before "END"

    // One byte over the limit, so it must be cut; kept is the part a cut line keeps.
    const QByteArray longLine(DxClusterClient::maxLineBytes + 1, 'x');
    const QString kept(DxClusterClient::maxLineBytes, QLatin1Char('x'));
    // Each of \a, \r and \n ends a line, and runs of them yield no empty lines: this one write
    // gives four lines.
    QTest::newRow("every separator and runs of them") << QList<QByteArray>{"one\atwo\r\n\r\nthree\n\n\n\a\rfour\r"}
                                                      << QStringList{"line one", "line two", "line three", "line four"};
    // The spot is parsed only once the line is whole, and its spot event comes before its console
    // line.
    QTest::newRow("a spot in two writes")
        << QList<QByteArray>{"DX de OK1XYZ:     14025.0  JA1ABC       CW 20 dB", " 25 WPM CQ      1830Z\r\n"}
        << QStringList{"spot OK1XYZ 14025.0 JA1ABC [CW 20 dB 25 WPM CQ     ] now",
                       "line DX de OK1XYZ:     14025.0  JA1ABC       CW 20 dB 25 WPM CQ      1830Z"};
    const QByteArray greeting = QStringLiteral("Grüße aus Praha\r\n").toUtf8();
    // The index just after the first byte of the two-byte "ü", so the first write ends inside the
    // character and decoding must wait for the rest.
    const qsizetype inUmlaut = greeting.indexOf("\xc3") + 1;
    QTest::newRow("a character in two writes") << QList<QByteArray>{greeting.left(inUmlaut), greeting.mid(inUmlaut)}
                                               << QStringList{"line Grüße aus Praha"};
    // Exactly maxLineBytes is kept whole; only longer lines are cut.
    QTest::newRow("a line at the limit") << QList<QByteArray>{QByteArray(DxClusterClient::maxLineBytes, 'x') + "\r\nok\r\n"}
                                         << QStringList{"line " + kept, "line ok"};
    QTest::newRow("a line past the limit") << QList<QByteArray>{longLine + "\r\nok\r\n"} << QStringList{"cut " + kept, "line ok"};
    // Ten writes of 1024 bytes, none ending the line, must be cut on the running total, not per
    // write.
    QTest::newRow("past the limit over ten writes")
        << QList<QByteArray>(10, QByteArray(1024, 'x')) + QList<QByteArray>{"\r\nok\r\n"} << QStringList{"cut " + kept, "line ok"};
    // After a cut, the rest of that line in the next write ("yyy") is dropped up to its line end.
    QTest::newRow("cut line ends in the next write") << QList<QByteArray>{longLine, "yyy\r\nok\r\n"}
                                                     << QStringList{"cut " + kept, "line ok"};
}

void TestDxClusterClient::linesHoweverSplit()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QStringList, events);

    openClient();
    Events heard(*m_client);
    QByteArray sent;
    for (const QByteArray &bytes : std::as_const(writes)) {
        QVERIFY(m_server->send(bytes));
        sent += bytes;
        // Taken by the client before the next write: the unfinished line it holds, or none
        // when it was cut.
        qsizetype tail = sent.size();
        // Walks back to the last separator; the bytes after it are the unfinished line the client
        // should hold, e.g. a whole first write with no separator, or 0 once a write ends in
        // "\r\n".
        while (tail > 0 && !QByteArray("\a\r\n").contains(sent.at(tail - 1)))
            --tail;
        // An unfinished line already past the limit has been cut, so the client holds none of it.
        const qsizetype pending = sent.size() - tail > DxClusterClient::maxLineBytes ? 0 : sent.size() - tail;
        QTRY_COMPARE_WITH_TIMEOUT(m_client->pendingLineBytes(), pending, 10000);
        QVERIFY(m_client->pendingLineBytes() <= DxClusterClient::maxLineBytes);
    }
    QVERIFY(m_server->send("END\r\n"));
    // "END" shows that every earlier write has been handled; removeLast drops its own entry before
    // the comparison.
    QTRY_VERIFY_WITH_TIMEOUT(heard.all.contains(QStringLiteral("line END")), 10000);
    heard.all.removeLast();
    QCOMPARE(heard.all, events);
    // Nothing stays held once the last line has ended.
    QCOMPARE(m_client->pendingLineBytes(), 0);
}

void TestDxClusterClient::commandsOnlyWhileOpen()
{
    // No socket yet, so nothing is sent; the server's received text later holds only the second
    // command.
    m_client->sendCommand(QStringLiteral("sh/dx"));   // nothing to send it on
    openClient();
    m_client->sendCommand(QStringLiteral("sh/dx 5 Grüße"));
    QVERIFY(m_server->waitForReceived("\r\n"));
    // Commands are encoded as Latin-1 with CRLF: "ü" becomes 0xFC and "ß" 0xDF.
    QCOMPARE(m_server->received(), QByteArray("sh/dx 5 Gr\xfc\xdf" "e\r\n"));   // Latin-1
}

// ---- Login

void TestDxClusterClient::loginWithPrompt()
{
    QStringList asked;
    m_client->setPasswordPrompt([&asked](const QString &peerName, quint16 peerPort, const QString &user) {
        asked << QStringLiteral("%1:%2 %3").arg(peerName).arg(peerPort).arg(user);
        // This answer leads to the password being sent; the cancelled row's answer, with false
        // first, leads to disconnection instead.
        return DxClusterClient::PasswordAnswer{true, QStringLiteral("Grüße"), false};
    });
    openClient(QString());   // no user in the server string: the default one
    Events events(*m_client);
    // "login: " has no line end, yet it is taken as the prompt; only "Welcome" becomes a console
    // line.
    QVERIFY(m_server->send("Welcome\r\nlogin: "));
    QVERIFY(m_server->waitForReceived("nobody\r\n"));
    QCOMPARE(m_client->loginState(), int(DxClusterClient::UserSent));
    QVERIFY(m_server->send("password: "));
    // Unlike commands, the password goes out as UTF-8.
    QVERIFY(m_server->waitForReceived("Gr\xc3\xbc\xc3\x9f" "e\r\n"));
    QCOMPARE(m_server->received(), QByteArray("nobody\r\nGr\xc3\xbc\xc3\x9f" "e\r\n"));   // UTF-8
    // The prompt ran exactly once, with the peer's address, its port and the user sent.
    QCOMPARE(asked, QStringList{QStringLiteral("127.0.0.1:%1 nobody").arg(m_server->port())});
    QCOMPARE(m_client->loginState(), int(DxClusterClient::PasswordSent));
    // Not remembered: the store holds nothing for the server.
    QCOMPARE(CredentialStore::instance()->getPassword(m_server->address(), QStringLiteral("nobody")), QString());

    // The greeting line gives the cluster type and the commands event, and the expected list shows
    // that it produces no console line.
    QVERIFY(m_server->send("Hello, this is DXSpider\r\nDX de OK1XYZ:     14025.0  JA1ABC       cq      1830Z\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(events.of(QStringLiteral("spot")).size(), 1, 10000);
    QCOMPARE(m_client->loginState(), int(DxClusterClient::LoggedIn));
    // The type 1 in "cluster 1" below is this DXSpider value.
    QCOMPARE(m_client->clusterType(), int(DxClusterClient::DXSpider));
    QCOMPARE(events.all, QStringList({"line Welcome", "password sent", "cluster 1", "commands",
                                      "spot OK1XYZ 14025.0 JA1ABC [cq     ] now",
                                      "line DX de OK1XYZ:     14025.0  JA1ABC       cq      1830Z"}));
}

void TestDxClusterClient::textDuringThePromptFollowsIt()
{
    // The operator takes a while: meanwhile the server sends a spot, which the client reads
    // only after the password went out, in its place.
    m_client->setPasswordPrompt([this](const QString &, quint16, const QString &) {
        // Runs while the client is inside its prompt, and the waiting loop below runs the event
        // loop, so readyRead reaches the client before the prompt has returned.
        auto *socket = m_client->findChild<QTcpSocket *>(QStringLiteral("clusterSocket"));
        m_server->send("DX de OK1XYZ:     14025.0  JA1ABC       cq      1830Z\r\nlast\r\n");
        // Arrived, and its readyRead delivered to the client meanwhile.
        const QDeadlineTimer deadline(10000);
        // Waits until the bytes are actually in the socket, so the nested delivery has surely
        // happened.
        while (socket->bytesAvailable() == 0 && !deadline.hasExpired())
            QTest::qWait(10);
        return DxClusterClient::PasswordAnswer{true, QStringLiteral("pw"), false};
    });
    openClient();
    Events events(*m_client);
    QVERIFY(m_server->send("login: "));
    QVERIFY(m_server->waitForReceived("ok1tst\r\n"));
    QVERIFY(m_server->send("password: "));
    QTRY_VERIFY_WITH_TIMEOUT(events.all.contains(QStringLiteral("line last")), 10000);
    QCOMPARE(m_server->received(), QByteArray("ok1tst\r\npw\r\n"));
    // The spot and "last" follow "password sent", so the text read during the prompt is handled
    // after the password, not before it.
    QCOMPARE(events.all, QStringList({"password sent", "spot OK1XYZ 14025.0 JA1ABC [cq     ] now",
                                      "line DX de OK1XYZ:     14025.0  JA1ABC       cq      1830Z", "line last"}));
    QCOMPARE(m_client->loginState(), int(DxClusterClient::LoggedIn));
}

void TestDxClusterClient::cancelledPromptDropsTheRead_data()
{
    QTest::addColumn<bool>("withPrompt");
    QTest::newRow("cancelled") << true;
    QTest::newRow("no prompt") << false;
}

void TestDxClusterClient::cancelledPromptDropsTheRead()
{
    QFETCH(bool, withPrompt);

    int asked = 0;
    if (withPrompt) {
        // Counts how often the prompt is asked; its answer starts with false, which cancels the
        // login.
        m_client->setPasswordPrompt([&asked](const QString &, quint16, const QString &) {
            ++asked;
            return DxClusterClient::PasswordAnswer{false, QStringLiteral("unused"), true};
        });
    }
    openClient();
    Events events(*m_client);
    QVERIFY(m_server->send("login: "));
    QVERIFY(m_server->waitForReceived("ok1tst\r\n"));
    // The prompt, with its line end, and a spot come in one write, so the spot belongs to the read
    // that the cancel throws away.
    QVERIFY(m_server->send("password:\r\nDX de OK1XYZ:     14025.0  JA1ABC       cq      1830Z\r\n"));
    // Without any prompt set, the client disconnects in the same way.
    QTRY_COMPARE_WITH_TIMEOUT(m_client->loginState(), int(DxClusterClient::Disconnected), 10000);
    QCOMPARE(asked, withPrompt ? 1 : 0);
    // No retry, no report, and nothing of the rest of that read.
    QVERIFY(!m_server->waitForConnections(2, 300));
    QCOMPARE(events.all, QStringList{"disconnected"});
    // Neither a password nor an empty line went out after the user.
    QCOMPARE(m_server->received(), QByteArray("ok1tst\r\n"));
}

// ---- Retries

void TestDxClusterClient::retriesAfterALostConnection()
{
    // The owner opens the connection again when it is due, as the panel does.
    connect(m_client.get(), &DxClusterClient::reconnectDue, m_client.get(),
            [this] { m_client->open(m_server->address(QStringLiteral("ok1tst")), QString()); });
    // reconnectDue opens again with an empty default user, which works because the address itself
    // carries "ok1tst".
    openClient();
    Events events(*m_client);
    for (int retry = 1; retry <= DxClusterClient::maxReconnectAttempts; ++retry) {
        m_server->closeClient();
        QVERIFY(m_server->waitForConnections(1 + retry));
        QTRY_COMPARE_WITH_TIMEOUT(m_client->loginState(), int(DxClusterClient::Connected), 10000);
        // The attempt counter equals the number of losses in a row so far.
        QCOMPARE(m_client->reconnectAttempts(), retry);
    }
    // Each loss above announced a retry.
    QCOMPARE(events.all.count(QStringLiteral("disconnected, retrying")), 3);
    // No failure is reported while retries remain.
    QCOMPARE(events.of(QStringLiteral("failed")), QStringList());

    // Text on the connection earns three retries again.
    QVERIFY(m_server->send("hello\r\n"));
    QTRY_VERIFY_WITH_TIMEOUT(events.all.contains(QStringLiteral("line hello")), 10000);
    // Received text resets the counter.
    QCOMPARE(m_client->reconnectAttempts(), 0);
    m_server->closeClient();
    // The first connection, three retries and this one make five.
    QVERIFY(m_server->waitForConnections(5));
    QTRY_COMPARE_WITH_TIMEOUT(m_client->loginState(), int(DxClusterClient::Connected), 10000);

    // Without text, the fourth loss in a row is the last: reported, and no more tries.
    for (int retry = 2; retry <= DxClusterClient::maxReconnectAttempts; ++retry) {
        // Starts at 2 because the loss just before this loop was the first of the new run.
        m_server->closeClient();
        QVERIFY(m_server->waitForConnections(4 + retry));
        QTRY_COMPARE_WITH_TIMEOUT(m_client->loginState(), int(DxClusterClient::Connected), 10000);
    }
    // Cleared so that only the events of the final loss are compared.
    events.all.clear();
    m_server->closeClient();
    QTRY_COMPARE_WITH_TIMEOUT(events.of(QStringLiteral("failed")).size(), 1, 10000);
    // The last loss is announced without "retrying" and reported with the remote-close error.
    QCOMPARE(events.all, QStringList({"disconnected", QStringLiteral("failed %1").arg(int(QAbstractSocket::RemoteHostClosedError))}));
    // The counter is reset once the failure is reported.
    QCOMPARE(m_client->reconnectAttempts(), 0);
    // No eighth connection: the client gave up.
    QVERIFY(!m_server->waitForConnections(8, 300));
}

void TestDxClusterClient::failuresReported_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("events");

    const QString refused = QStringLiteral("failed %1").arg(int(QAbstractSocket::ConnectionRefusedError));
    // Refused on the very first try is reported, and no retry follows.
    QTest::newRow("first try refused: reported, not retried") << "refused" << QStringList{"disconnected", refused};
    QTest::newRow("closed while logging in: neither") << "login" << QStringList{"disconnected"};
    QTest::newRow("closed by the owner: neither") << "owner" << QStringList{"disconnected"};
}

void TestDxClusterClient::failuresReported()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, events);

    std::unique_ptr<Events> heard;
    if (situation == u"refused") {
        // Taken while the server still listens, so it names a port where nothing listens
        // afterwards.
        const QString closed = m_server->address();
        m_server->stopListening();
        // Made before open() so that the refusal is heard.
        heard = std::make_unique<Events>(*m_client);
        QVERIFY(m_client->open(closed, QStringLiteral("ok1tst")));
    } else {
        openClient();
        heard = std::make_unique<Events>(*m_client);
        if (situation == u"login") {
            QVERIFY(m_server->send("login: "));
            QVERIFY(m_server->waitForReceived("ok1tst\r\n"));
            // The server closes while the client waits for the password prompt.
            m_server->closeClient();
        } else {
            // Closed by the client's owner.
            m_client->close(false);
        }
    }
    // First waits for the expected events; the comparison after the quiet wait below checks that
    // none followed.
    QTRY_COMPARE_WITH_TIMEOUT(heard->all, events, 10000);
    QCOMPARE(m_client->loginState(), int(DxClusterClient::Disconnected));
    // Nothing follows.
    QVERIFY(!m_server->waitForConnections(2, 300));
    QCOMPARE(heard->all, events);
    // No attempts were counted in any of these cases.
    QCOMPARE(m_client->reconnectAttempts(), 0);
}

// No widgets are used; the core event loop serves the sockets and timers.
QTEST_GUILESS_MAIN(TestDxClusterClient)

#include "tst_dxclusterclient.moc"
