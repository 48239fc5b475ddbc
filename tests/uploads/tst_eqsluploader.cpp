// The eQSL batch upload against a local server that plays ImportADIF, with the password in a
// real Secret Service: which fields go and how the QSL message is chosen, the QTH nickname,
// the three form parts and the temporary file named in them, how an answer is judged, aborts -
// and no password in any log line.

#include <memory>

#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlField>
#include <QSqlRecord>
#include <QTest>

#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "multipartform.h"
#include "service/eqsl/eqsluploader.h"

using namespace UploadRequests;

namespace {

using Reply = HttpFixtureServer::Reply;

// The user name and password hold characters that form or URL encoding would alter, such as '&',
// '+', '=', a space, '#', '%' and a non-ASCII letter, so formParts proves they are sent byte for
// byte as UTF-8, and cleanup can search the log for the exact password text.
const QString kUser = QStringLiteral("op+1&x=é");
const QString kPassword = QStringLiteral("s3cr&t+x =#%ü");
// The path every handler in this file is registered under; formParts checks that the upload is
// posted to exactly this target.
const QString kPath = QStringLiteral("/qslcard/ImportADIF.cfm");

// A contact with every field eQSL takes and some it does not.
QSqlRecord contact(const QString &callsign, const QVariant &qslmsg, const QVariant &comment)
{
    QSqlRecord record;
    const auto add = [&record](const char *name, const QVariant &value) {
        QSqlField field(QString::fromLatin1(name), QMetaType(QMetaType::QString));
        field.setValue(value);
        record.append(field);
    };
    // Fields the upload must drop sit among the ones it sends: id, comment, name, qth, notes and
    // rst_rcvd are absent from the list fieldFilter expects.
    add("id", 7);
    // start_time is the only source of the date and time; fieldFilter expects QSO_DATE and TIME_ON
    // in its place.
    add("start_time", QStringLiteral("2024-01-31T23:59:58.000Z"));
    add("callsign", callsign);
    add("mode", QStringLiteral("SSB"));
    add("submode", QStringLiteral("USB"));
    add("freq", 14.2);
    add("band", QStringLiteral("20m"));
    add("prop_mode", QStringLiteral("SAT"));
    add("rst_sent", QStringLiteral("59"));
    add("sat_mode", QStringLiteral("U/V"));
    add("sat_name", QStringLiteral("AO-7"));
    add("my_cnty", QStringLiteral("Praha"));
    add("my_gridsquare", QStringLiteral("JO70"));
    // qslmsg and comment come from the caller, so the message tests can vary them; a default
    // QVariant leaves the field null.
    add("qslmsg", qslmsg);
    add("comment", comment);
    add("name", QStringLiteral("Petr"));
    add("qth", QStringLiteral("Brno"));
    add("notes", QStringLiteral("private note"));
    add("rst_rcvd", QStringLiteral("57"));
    return record;
}

// The value of an ADIF field in the text, or null when the field is not there.
QString adifValue(const QString &record, const QString &field)
{
    // The search for '<' + name + ':' ignores case, so '<call:' is found as well as '<CALL:'.
    const qsizetype at = record.indexOf(QLatin1Char('<') + field + QLatin1Char(':'), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const qsizetype close = record.indexOf(QLatin1Char('>'), at);
    // The length is the text between the colon after the name and '>', possibly followed by ':'
    // and a type letter, which section drops. For '<CALL:6>OK1ABC', at is 0 and close is 7, so the
    // cut starts at 0+4+2=6 and runs 7-0-4-2=1 character, giving '6'; for '<FREQ:4:N>14.2', close
    // is 9 and the cut is '4:N', then '4'.
    const qsizetype length = record.mid(at + field.size() + 2, close - at - field.size() - 2).section(QLatin1Char(':'), 0, 0).toLongLong();
    // The value is that many characters after '>', so '<CALL:6>OK1ABC<MODE:3>SSB' yields 'OK1ABC';
    // a length beyond the end of the text returns only what is left.
    return record.mid(close + 1, length);
}

} // namespace

// Each test gets a fresh HTTP server from init, while the database, the log recorder, the dialog
// answerer and the stored credentials live for the whole run.
class TestEQSLUploader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void fieldFilter_data();
    void fieldFilter();
    void nickname_data();
    void nickname();
    void formParts();
    void answers_data();
    void answers();
    void abort();

private:
    // Uploads and returns the posted ADIF file, after the outcome signal.
    QString upload(const QList<QSqlRecord> &qsos, const QVariantMap &params);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<HttpFixtureServer> m_server;
    // Parented to the test object, which deletes it; cleanup reads what it answered after every
    // test.
    DialogAnswerer *m_answerer = nullptr;
};

void TestEQSLUploader::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
    m_answerer = new DialogAnswerer(this);
    // The credentials are saved once for all tests; no test passes them in params, yet formParts
    // finds them in the request, so the uploader reads them itself.
    QVERIFY(EQSLBase::saveUsernamePassword(kUser, kPassword));
}

void TestEQSLUploader::init()
{
    // A new server per test drops the requests recorded by the last one, so requests().size()
    // counts only this test's uploads.
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    // The default handler; answers and abort replace it with their own.
    m_server->setHandler(kPath, eqslAllAdded);
    // url(QString()) is this server's root, so the uploader's request reaches kPath on the local
    // server.
    EQSLBase::setRootURL(m_server->url(QString()));
    // Clearing here limits the password check in cleanup to the lines of this test.
    m_log->clear();
}

void TestEQSLUploader::cleanup()
{
    // Runs after every test: the password must appear in no recorded log line, and the first
    // offending message is printed if one does.
    QVERIFY2(m_log->showing(kPassword).isEmpty(), qPrintable(m_log->showing(kPassword).value(0).message));
    // The dialog answerer must not have answered any dialog during the test.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
}

QString TestEQSLUploader::upload(const QList<QSqlRecord> &qsos, const QVariantMap &params)
{
    // A fresh uploader per call, so no state carries over between data rows.
    EQSLUploader uploader;
    QSignalSpy finished(&uploader, &EQSLUploader::uploadFinished);
    QSignalSpy uploaded(&uploader, &EQSLUploader::uploadedQSO);
    uploader.uploadQSOList(qsos, params);
    // A good batch emits uploadFinished, no uploadedQSO and makes exactly one request; anything
    // else gives '<failed>', which no field list or value check accepts.
    if (!finished.wait() || uploaded.size() != 0 || m_server->requests().size() != 1)
        return QStringLiteral("<failed>");
    // Part 2 is the file part, as formParts checks, decoded as UTF-8 to keep non-ASCII values.
    return QString::fromUtf8(multipartParts(m_server->requests().first()).value(2).body);
}

/* --------------------------------------------------------------------------- fields */

void TestEQSLUploader::fieldFilter_data()
{
    // The two flags go into the params map under commentasqslmsg and disableqslmsg.
    QTest::addColumn<bool>("commentFlag");
    QTest::addColumn<bool>("disableFlag");
    QTest::addColumn<QVariant>("comment");
    QTest::addColumn<QString>("expected");   // QSLMSG sent; null: none

    const QVariant comment(QStringLiteral("TNX for the QSO"));
    QTest::newRow("no flags") << false << false << comment << "stored msg";
    QTest::newRow("comment as message") << true << false << comment << "TNX for the QSO";
    // An empty comment counts as none: with the flag set, no QSLMSG goes at all, not even the
    // stored message.
    QTest::newRow("comment as message, empty comment") << true << false << QVariant(QString("")) << QString();
    QTest::newRow("comment as message, no comment") << true << false << QVariant() << QString();
    QTest::newRow("message disabled") << false << true << comment << QString();
    QTest::newRow("both: disabled wins") << true << true << comment << QString();
}

void TestEQSLUploader::fieldFilter()
{
    QFETCH(bool, commentFlag);
    QFETCH(bool, disableFlag);
    QFETCH(QVariant, comment);
    QFETCH(QString, expected);

    // The stored message is always 'stored msg', so each row shows which of the two texts wins.
    const QString adif = upload({contact(QStringLiteral("OK1ABC"), QStringLiteral("stored msg"), comment)},
                                {{"commentasqslmsg", commentFlag}, {"disableqslmsg", disableFlag}});
    // Both lists are sorted, so the comparison checks the set of field names, not their order.
    QStringList fields = adifFieldNames(adif);
    fields.sort();
    QStringList wanted{"BAND",          "CALL",     "FREQ",     "MODE",     "MY_CNTY",  "MY_GRIDSQUARE", "PROP_MODE",
                       "QSO_DATE",      "RST_SENT", "SAT_MODE", "SAT_NAME", "SUBMODE",  "TIME_ON"};
    if (!expected.isNull())
        wanted << QStringLiteral("QSLMSG");
    wanted.sort();
    QCOMPARE(fields, wanted);
    // With no QSLMSG field adifValue returns null, which matches a null expected value.
    QCOMPARE(adifValue(adif, QStringLiteral("QSLMSG")), expected);
    // The comment itself never goes, whatever the flags.
    QVERIFY2(!adif.contains(QLatin1String("<COMMENT"), Qt::CaseInsensitive), qPrintable(adif));
}

void TestEQSLUploader::nickname_data()
{
    QTest::addColumn<QVariantMap>("params");
    QTest::addColumn<QString>("expected");
    // The nickname holds '&' and spaces; it must reach the ADIF field unchanged.
    QTest::newRow("nickname") << QVariantMap{{"qthprofile", QStringLiteral("Home & QTH")}} << "Home & QTH";
    QTest::newRow("empty nickname") << QVariantMap{{"qthprofile", QString()}} << QString();
    QTest::newRow("no key") << QVariantMap{} << QString();
}

void TestEQSLUploader::nickname()
{
    QFETCH(QVariantMap, params);
    QFETCH(QString, expected);

    const QString adif = upload({contact(QStringLiteral("OK1ABC"), QVariant(), QVariant()),
                                 contact(QStringLiteral("OK2XYZ"), QVariant(), QVariant())},
                                params);
    // Starting at <eoh> leaves the header out, so only record fields are searched.
    const QString body = adif.mid(adif.indexOf(QLatin1String("<eoh>"), 0, Qt::CaseInsensitive));
    // The split ignores case like adifValue; mid(0, 2) drops the text after the last <eor>,
    // leaving at most the two contacts, and the size check demands both.
    const QStringList records = body.split(QLatin1String("<eor>"), Qt::KeepEmptyParts, Qt::CaseInsensitive).mid(0, 2);
    QCOMPARE(records.size(), 2);
    // Both records carry the same nickname, because it comes from params and not from the contact.
    for (const QString &record : records)
        QCOMPARE(adifValue(record, QStringLiteral("APP_EQSL_QTH_NICKNAME")), expected);
}

void TestEQSLUploader::formParts()
{
    const QList<QSqlRecord> qsos{contact(QStringLiteral("OK1ABC"), QVariant(), QVariant())};
    EQSLUploader uploader;
    QSignalSpy finished(&uploader, &EQSLUploader::uploadFinished);
    // Empty params: no message option and no nickname.
    uploader.uploadQSOList(qsos, {});
    QVERIFY(finished.wait());

    QCOMPARE(m_server->requests().size(), 1);
    const HttpFixtureServer::Request &request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, kPath.toUtf8());
    const QList<Part> parts = multipartParts(request);
    // Exactly three parts, in this order: user, password, file.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts.at(0).headers.value("content-disposition"), QByteArray("form-data; name=\"eqsl_user\""));
    QCOMPARE(parts.at(0).body, kUser.toUtf8());
    QCOMPARE(parts.at(1).headers.value("content-disposition"), QByteArray("form-data; name=\"eqsl_pswd\""));
    // The password is the raw UTF-8 body of its part, with no escaping.
    QCOMPARE(parts.at(1).body, kPassword.toUtf8());

    const QByteArray disposition = parts.at(2).headers.value("content-disposition");
    const QByteArray start = "form-data; name=\"Filename\"; filename=\"";
    QVERIFY2(disposition.startsWith(start) && disposition.endsWith('"'), disposition.constData());
    // The path lies between the fixed prefix and the closing quote: for a header of N bytes and a
    // prefix of P bytes it is the N-P-1 bytes after the prefix.
    const QString path = QString::fromUtf8(disposition.mid(start.size(), disposition.size() - start.size() - 1));
    QVERIFY2(QFileInfo(path).isAbsolute(), qPrintable(path));
    // The temporary copy is gone once the request was made.
    QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    QCOMPARE(parts.at(2).headers.value("content-type"), QByteArray("application/octet-stream"));
    // Records are compared through adifRecords, so the sent file must hold the same records that
    // generateADIF makes for the same contacts.
    QCOMPARE(adifRecords(parts.at(2).body), adifRecords(uploader.generateADIF(qsos)));
}

/* -------------------------------------------------------------------------- answers */

void TestEQSLUploader::answers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error");   // null: success

    // The batch holds one record: it is sent only when eQSL counts it added.
    QTest::newRow("result") << 200 << QByteArray("Result: 1 out of 1 records added\n") << QString();
    // HTML around the result and a trailing <BR> do not hide the count.
    QTest::newRow("result in a page") << 200 << QByteArray("<html><body>Result: 1 out of 1 records added<BR>\r\n</body></html>")
                                      << QString();
    // Zero of one added fails, and the error text is the result line without the HTML and the line
    // end.
    QTest::newRow("none added") << 200 << QByteArray("<html>Result: 0 out of 1 records added<BR>\r\n</html>")
                                << "Result: 0 out of 1 records added";
    // With both lines, the error text keeps each one, joined by a single newline where the body
    // had CRLF.
    QTest::newRow("result and error")
        << 200 << QByteArray("Error: duplicate\r\nResult: 0 out of 1 records added") << "Error: duplicate\nResult: 0 out of 1 records added";
    QTest::newRow("a duplicate eQSL holds")
        << 200 << QByteArray("Warning: Y=2024 M=01 D=31 OK1ABC 20M SSB Bad record: Duplicate<BR>\r\nResult: 0 out of 1 records added<BR>")
        << QString();
    // The counts must match the one record sent, so 2 of 2 and 0 of 0 both fail.
    QTest::newRow("more records counted than sent") << 200 << QByteArray("Result: 2 out of 2 records added")
                                                    << "Result: 2 out of 2 records added";
    QTest::newRow("fewer records counted than sent") << 200 << QByteArray("Result: 0 out of 0 records added")
                                                     << "Result: 0 out of 0 records added";
    // An error line alone is reported without its 'Error: ' prefix and without the HTML.
    QTest::newRow("error") << 200 << QByteArray("<html>Error: No match on eQSL_User/eQSL_Pswd\r\n</html>")
                           << "No match on eQSL_User/eQSL_Pswd";
    // With several remark lines, Error wins over Caution, and in the warning row below Caution
    // wins over Warning.
    QTest::newRow("error and caution") << 200 << QByteArray("Caution: c\nError: e\n") << "e";
    // Remarks without the count: whether the record was taken is not known.
    QTest::newRow("warning alone") << 200 << QByteArray("Warning: Y=2024 M=01 D=31 bad band\n") << "Y=2024 M=01 D=31 bad band";
    QTest::newRow("warning and caution") << 200 << QByteArray("Caution: c\nWarning: w\n") << "c";
    QTest::newRow("caution alone") << 200 << QByteArray("Caution: Duplicate QSO\n") << "Duplicate QSO";
    // Without a Result, Error, Caution or Warning line the fixed text is reported; an empty body
    // gives the same.
    QTest::newRow("none") << 200 << QByteArray("<html>Thanks</html>") << "Unknown Reply from eQSL";
    QTest::newRow("empty") << 200 << QByteArray() << "Unknown Reply from eQSL";
    // For an HTTP error only the status code has to appear in the message; the body is not read.
    QTest::newRow("HTTP error") << 500 << QByteArray("Result: never read") << "500";
}

void TestEQSLUploader::answers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, error);

    // Replaces the default handler for this row only; init installs it again for the next one.
    m_server->setHandler(kPath, [status, body](const HttpFixtureServer::Request &) { return Reply{status, body}; });
    EQSLUploader uploader;
    QSignalSpy finished(&uploader, &EQSLUploader::uploadFinished);
    QSignalSpy failed(&uploader, &EQSLUploader::uploadError);
    QSignalSpy uploaded(&uploader, &EQSLUploader::uploadedQSO);
    uploader.uploadQSOList({contact(QStringLiteral("OK1ABC"), QVariant(), QVariant())}, {});
    // QTRY waits for either signal and then demands exactly one in total, so an answer may end in
    // finished or failed, never both.
    QTRY_COMPARE(finished.size() + failed.size(), 1);
    // uploadedQSO stays silent for every answer.
    QCOMPARE(uploaded.size(), 0);
    if (error.isNull()) {
        QCOMPARE(finished.size(), 1);
        return;
    }
    QCOMPARE(failed.size(), 1);
    const QString text = failed.first().first().toString();
    // A 200 answer is matched exactly; for other statuses the code only has to appear in the text.
    if (status == 200)
        QCOMPARE(text, error);
    else
        QVERIFY2(text.contains(error), qPrintable(text));
    // The error text must not echo the password, in addition to the log check in cleanup.
    QVERIFY(!text.contains(kPassword));
}

void TestEQSLUploader::abort()
{
    // A silent reply: the server takes the request and never answers, so it stays in flight.
    m_server->setHandler(kPath, [](const HttpFixtureServer::Request &) {
        Reply reply;
        reply.silent = true;
        return reply;
    });
    EQSLUploader uploader;
    QSignalSpy finished(&uploader, &EQSLUploader::uploadFinished);
    QSignalSpy failed(&uploader, &EQSLUploader::uploadError);
    // Waiting for the server's receipt makes sure the abort hits a request that was actually sent.
    QSignalSpy received(m_server.get(), &HttpFixtureServer::requestReceived);
    uploader.uploadQSOList({contact(QStringLiteral("OK1ABC"), QVariant(), QVariant())}, {});
    QVERIFY(received.wait());
    uploader.abortRequest();

    // A second upload after the abort is answered; the aborted one never is.
    m_server->setHandler(kPath, eqslAllAdded);
    // The same uploader object is reused, so abortRequest must leave it able to upload again.
    uploader.uploadQSOList({contact(QStringLiteral("OK1ABC"), QVariant(), QVariant())}, {});
    QVERIFY(finished.wait());
    // The spies have counted since the first upload, so one finish and no error mean the aborted
    // request emitted neither signal.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(failed.size(), 0);
}

QTEST_MAIN(TestEQSLUploader)
#include "tst_eqsluploader.moc"
