// The QRZ.com logbook, Cloudlog/Wavelog and HRDLog uploaders against a local server that plays
// the three services: the requests they send (fields, order, encoding, the key chosen), how each
// answer is judged, one contact at a time, aborts. The keys and the upload code live in a real
// Secret Service; none may show in any log line.

#include <memory>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QUrl>

#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "qslmerge/qslmergetestutil.h"
#include "service/cloudlog/cloudloguploader.h"
#include "service/hrdlog/hrdloguploader.h"
#include "service/onlineservice.h"
#include "service/qrzcom/qrzuploader.h"

namespace {

using Reply = HttpFixtureServer::Reply;
using Items = QList<std::pair<QString, QString>>;

// Each key and code holds characters such as "&", "=", "+" or "/" that form encoding must escape,
// so a decoded field equal to its constant shows that the value went through encoding intact.
const QString kDefaultKey = QStringLiteral("DEF-KEY&=+1");
const QString kStationKey = QStringLiteral("STA-KEY/2");
const QString kCloudlogKey = QStringLiteral("clK3yS3cr3t");
const QString kHrdCode = QStringLiteral("c0de&x=y+z");
// The callsign that the HRDLog upload code is stored under. The form's Callsign field must carry
// it.
const QString kHrdCallsign = QStringLiteral("OK1HRD");

// The fields of a URL-encoded form, decoded, in their order.
Items formItems(const QByteArray &body)
{
    Items items;
    for (const QByteArray &part : body.split('&')) {
        const qsizetype eq = part.indexOf('=');
        const QByteArray name = eq < 0 ? part : part.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : part.mid(eq + 1);
        items.append({QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value)});
    }
    return items;
}

QStringList names(const Items &items)
{
    QStringList result;
    for (const auto &item : items)
        result << item.first;
    return result;
}

// The first field with that name wins, and an empty string stands for a missing field.
QString field(const Items &items, const QString &name)
{
    for (const auto &item : items) {
        if (item.first == name)
            return item.second;
    }
    return QString();
}

// The full row with that id, or an empty record when the query fails or finds nothing.
QSqlRecord contactRecord(qlonglong id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM contacts WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    return query.exec() && query.next() ? query.record() : QSqlRecord();
}

// Each row gets the given columns and the callsigns K1ABC, K2ABC and so on, which replace any
// callsign in columns. Rows are added in order, so the records come back in insert order.
QList<QSqlRecord> contacts(int count, const QVariantMap &columns = {})
{
    QList<QSqlRecord> records;
    for (int i = 0; i < count; ++i) {
        QVariantMap row = columns;
        row.insert(QStringLiteral("callsign"), QStringLiteral("K%1ABC").arg(i + 1));
        records << contactRecord(addContact(row));
    }
    return records;
}

// The signals of one batch.
struct BatchSpies
{
    // The spies are attached when the struct is built, before an upload starts, so no signal of
    // the batch is missed.
    explicit BatchSpies(GenericQSOUploader *uploader)
        : uploaded(uploader, &GenericQSOUploader::uploadedQSO)
        , finished(uploader, &GenericQSOUploader::uploadFinished)
        , errors(uploader, &GenericQSOUploader::uploadError)
    {
    }
    // True as soon as the batch has either finished or reported an error. It waits at most 15
    // seconds.
    bool waitForEnd() { return QTest::qWaitFor([this] { return finished.count() + errors.count() > 0; }, 15000); }
    // The contact id that each uploadedQSO signal carries as its first argument, in the order of
    // the signals.
    QList<qulonglong> uploadedIds() const
    {
        QList<qulonglong> ids;
        for (const QList<QVariant> &args : uploaded)
            ids << args.at(0).toULongLong();
        return ids;
    }

    QSignalSpy uploaded;
    QSignalSpy finished;
    QSignalSpy errors;
};

} // namespace

class TestQSOUploaders : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void qrzForm();
    void qrzAnswers_data();
    void qrzAnswers();
    void qrzKeyChoice_data();
    void qrzKeyChoice();
    void qrzServerError();

    void oneAtATimeAndAbort_data();
    void oneAtATimeAndAbort();

    void hrdlogForm_data();
    void hrdlogForm();
    void hrdlogAnswers_data();
    void hrdlogAnswers();
    void hrdlogRepostsUnknownUpdateOnce();
    void hrdlogFieldsAreTheTriggers();

    void cloudlogKeyAndRegistration();
    void cloudlogStationEntry_data();
    void cloudlogStationEntry();
    void cloudlogStationLists();
    void cloudlogUploadJson();
    void cloudlogAnswers_data();
    void cloudlogAnswers();

private:
    // Any name other than "QRZ.com" and "HRDLog" gives the Cloudlog uploader, and servicePath
    // follows the same rule.
    std::unique_ptr<GenericQSOUploader> makeUploader(const QString &service);
    QString servicePath(const QString &service) const;
    // Answers the service's path from the list, one answer a request, then the default.
    void answerWith(const QString &path, const QList<Reply> &answers, const Reply &otherwise);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<HttpFixtureServer> m_server;
    DialogAnswerer *m_answerer = nullptr;
    // The answers still queued for the handler set by answerWith. Each request takes one from the
    // front.
    QList<Reply> m_answers;
};

void TestQSOUploaders::initTestCase()
{
    // Later checks expect this name in the App field of the HRDLog form and at the start of the
    // QRZ.com user agent.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
    // Owned by the test object. It records any dialog that comes up, and cleanup fails the test if
    // one did.
    m_answerer = new DialogAnswerer(this);
    // Credentials are stored once for the whole run: a default QRZ.com key under the internal user
    // name, a key for OK1ABC, and OK1NOKEY listed with no key of its own.
    QVERIFY(QRZBase::saveLogbookAPIKey(kDefaultKey, QRZBase::getInternalAPIUsername()));
    QVERIFY(QRZBase::saveLogbookAPIKey(kStationKey, QStringLiteral("OK1ABC")));
    QVERIFY(QRZBase::setLogbookAPIAddlCallsigns({QStringLiteral("OK1ABC"), QStringLiteral("OK1NOKEY")}));
    QVERIFY(CloudlogBase::saveLogbookAPIKey(kCloudlogKey));
    QVERIFY(HRDLogBase::saveUploadCode(kHrdCallsign, kHrdCode));
}

void TestQSOUploaders::init()
{
    // A new server for each test keeps requests() down to the test's own requests, and all three
    // services are pointed at it below.
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    QRZBase::setLogbookRootURL(m_server->url(QString()));
    HRDLogBase::setRootURL(m_server->url(QString()));
    QVERIFY(CloudlogBase::setAPIEndpoint(m_server->url(QString())));
    QSqlQuery query;
    // Only the rows a test adds through contacts() are in the log.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    m_answers.clear();
    m_log->clear();
}

void TestQSOUploaders::cleanup()
{
    // No secret in any log line, also at full verbosity, and no credential store error box.
    for (const QString &secret : {kDefaultKey, kStationKey, kCloudlogKey, kHrdCode})
        QVERIFY2(m_log->showing(secret).isEmpty(), qPrintable(m_log->showing(secret).value(0).message));
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
    // Requests still held open by a silent reply are let go before the server is destroyed.
    if (m_server)
        m_server->releaseStalled();
    m_server.reset();
}

std::unique_ptr<GenericQSOUploader> TestQSOUploaders::makeUploader(const QString &service)
{
    if (service == QLatin1String("QRZ.com"))
        return std::make_unique<QRZUploader>();
    if (service == QLatin1String("HRDLog"))
        return std::make_unique<HRDLogUploader>();
    return std::make_unique<CloudlogUploader>();
}

QString TestQSOUploaders::servicePath(const QString &service) const
{
    if (service == QLatin1String("QRZ.com"))
        return QStringLiteral("/api");
    if (service == QLatin1String("HRDLog"))
        return QStringLiteral("/NewEntry.aspx");
    return QStringLiteral("/api/qso");
}

void TestQSOUploaders::answerWith(const QString &path, const QList<Reply> &answers, const Reply &otherwise)
{
    m_answers = answers;
    // The handler reads m_answers through this, so a later answerWith call replaces the queue for
    // a handler that is already set.
    m_server->setHandler(path, [this, otherwise](const HttpFixtureServer::Request &) {
        return m_answers.isEmpty() ? otherwise : m_answers.takeFirst();
    });
}

/* --------------------------------------------------------------------------- QRZ.com */

void TestQSOUploaders::qrzForm()
{
    // Every request gets the same OK answer, and one contact makes one request.
    answerWith(QStringLiteral("/api"), {}, {200, "RESULT=OK&LOGID=7", false, {}});
    // The notes hold "&", "=", "+" and a percent escape, which must survive form encoding as plain
    // text.
    const QString notes = QStringLiteral("QSL via bureau & direct: 1=2 +more %41");
    const QList<QSqlRecord> records = contacts(1, {{QStringLiteral("notes"), notes}});
    QRZUploader uploader;
    BatchSpies spies(&uploader);
    uploader.uploadQSOList(records, {});
    QVERIFY(spies.waitForEnd());
    QCOMPARE(spies.finished.count(), 1);

    QCOMPARE(m_server->requests().size(), 1);
    const HttpFixtureServer::Request request = m_server->requests().at(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("Tuvo/0.51.0"));
    const Items items = formItems(request.body);
    // The order of the fields is checked as well as their names.
    QCOMPARE(names(items), (QStringList{"KEY", "ACTION", "OPTION", "ADIF"}));
    QCOMPARE(field(items, "KEY"), kDefaultKey);
    QCOMPARE(field(items, "ACTION"), QStringLiteral("INSERT"));
    QCOMPARE(field(items, "OPTION"), QStringLiteral("REPLACE"));
    // The whole ADIF arrives, the notes with their "&" and "=" intact.
    const QString adif = field(items, "ADIF");
    const QString expected = QString::fromUtf8(uploader.generateADIF(records).trimmed());
    // Only the part from <EOH> on is compared, which leaves the header out; from there on the sent
    // ADIF must equal generateADIF's output for the same records.
    QCOMPARE(adif.mid(adif.indexOf(QLatin1String("<EOH>"))), expected.mid(expected.indexOf(QLatin1String("<EOH>"))));
    QVERIFY2(adif.contains(notes), qPrintable(adif));
    // The header is sent: a case-insensitive <eoh> must be present.
    QVERIFY(adif.contains(QLatin1String("<eoh>"), Qt::CaseInsensitive));
    QCOMPARE(spies.uploadedIds(), QList<qulonglong>{records.at(0).value("id").toULongLong()});
}

void TestQSOUploaders::qrzAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("error");   // empty: confirmed

    QTest::newRow("OK") << QByteArray("RESULT=OK&LOGID=123&COUNT=1") << QString();
    // Only RESULT decides. A REASON is ignored once RESULT is OK, and a part without "=" does not
    // spoil the answer.
    QTest::newRow("OK, then more") << QByteArray("RESULT=OK&REASON=ignored&EXTRA") << QString();
    QTest::newRow("REPLACE") << QByteArray("RESULT=REPLACE&LOGID=5") << QString();
    QTest::newRow("FAIL with reason") << QByteArray("RESULT=FAIL&REASON=duplicate contact") << "duplicate contact";
    QTest::newRow("AUTH with reason") << QByteArray("RESULT=AUTH&REASON=invalid api key") << "invalid api key";
    // With neither RESULT nor a REASON to report, the error text is "General Error".
    QTest::newRow("FAIL without reason") << QByteArray("RESULT=FAIL") << "General Error";
    QTest::newRow("no RESULT") << QByteArray("LOGID=5&COUNT=1") << "General Error";
    // Even without RESULT, a REASON becomes the error text.
    QTest::newRow("no RESULT, a reason") << QByteArray("REASON=wrong format") << "wrong format";
    QTest::newRow("empty") << QByteArray() << "General Error";
    // A value ends at the next "=", so "a=b=c" gives the reason "a".
    QTest::newRow("value cut at its second =") << QByteArray("RESULT=FAIL&REASON=a=b=c") << "a";
    // RESULT is matched with case, so "ok" is not OK.
    QTest::newRow("lower-case ok is no OK") << QByteArray("RESULT=ok") << "General Error";
}

void TestQSOUploaders::qrzAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, error);

    // Only the first request gets the row's answer and later requests get OK. With two contacts, a
    // confirmed first contact shows that the second one is then sent.
    answerWith(QStringLiteral("/api"), {{200, answer, false, {}}}, {200, "RESULT=OK", false, {}});
    const QList<QSqlRecord> records = contacts(2);
    QRZUploader uploader;
    BatchSpies spies(&uploader);
    uploader.uploadQSOList(records, {});
    QVERIFY(spies.waitForEnd());

    if (error.isEmpty()) {
        QCOMPARE(spies.finished.count(), 1);
        QCOMPARE(spies.uploaded.count(), 2);
        QCOMPARE(m_server->requests().size(), 2);
    } else {
        QCOMPARE(spies.errors.count(), 1);
        QCOMPARE(spies.errors.at(0).at(0).toString(), error);
        QCOMPARE(spies.uploaded.count(), 0);
        QVERIFY(m_server->roundTripAfterStoreRead());
        QCOMPARE(m_server->requests().size(), 1);   // the rest of the batch is not sent
        QCOMPARE(spies.finished.count(), 0);
    }
}

void TestQSOUploaders::qrzKeyChoice_data()
{
    QTest::addColumn<QString>("stationCallsign");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("key");

    // The station callsign is looked up in the listed callsigns with case. A match uses that
    // callsign's own key, and "ok1abc" falls back to the default even though the operator is
    // OK1ABC.
    QTest::newRow("listed station callsign") << "OK1ABC" << "OK1XYZ" << kStationKey;
    QTest::newRow("listed in other letter case") << "ok1abc" << "OK1ABC" << kDefaultKey;
    QTest::newRow("unlisted") << "OK1ZZZ" << "OK1ABC" << kDefaultKey;
    // Without a station callsign the operator is looked up instead, and OK1ABC's key is chosen.
    QTest::newRow("no station callsign: the operator") << "" << "OK1ABC" << kStationKey;
    QTest::newRow("neither") << "" << "" << kDefaultKey;
    // A listed callsign with no stored key sends an empty KEY rather than the default.
    QTest::newRow("listed without a stored key") << "OK1NOKEY" << "" << "";
}

void TestQSOUploaders::qrzKeyChoice()
{
    QFETCH(QString, stationCallsign);
    QFETCH(QString, op);
    QFETCH(QString, key);

    answerWith(QStringLiteral("/api"), {}, {200, "RESULT=OK", false, {}});
    QVariantMap columns{{QStringLiteral("operator"), op}};
    if (!stationCallsign.isEmpty())
        columns.insert(QStringLiteral("station_callsign"), stationCallsign);
    // Twice: the second contact of the batch gets the same key.
    const QList<QSqlRecord> records = contacts(2, columns);
    QRZUploader uploader;
    BatchSpies spies(&uploader);
    uploader.uploadQSOList(records, {});
    QVERIFY(spies.waitForEnd());
    QCOMPARE(spies.finished.count(), 1);
    QCOMPARE(m_server->requests().size(), 2);
    for (const HttpFixtureServer::Request &request : m_server->requests()) {
        QCOMPARE(field(formItems(request.body), "KEY"), key);
        // KEY is the first field of the form, even when its value is empty.
        QVERIFY(request.body.startsWith("KEY="));
    }
}

void TestQSOUploaders::qrzServerError()
{
    // Every request fails with 500. Of three contacts only the first is sent, and the error must
    // name the status without the key in plain or percent-encoded form.
    answerWith(QStringLiteral("/api"), {}, {500, "Internal error", false, {}});
    QRZUploader uploader;
    BatchSpies spies(&uploader);
    uploader.uploadQSOList(contacts(3), {});
    QVERIFY(spies.waitForEnd());
    QCOMPARE(spies.errors.count(), 1);
    const QString error = spies.errors.at(0).at(0).toString();
    QVERIFY2(error.contains(QLatin1String("500")), qPrintable(error));
    QVERIFY2(!error.contains(kDefaultKey) && !error.contains(OnlineService::percentEncoded(kDefaultKey)),
             qPrintable(error));
    QVERIFY(m_server->roundTripAfterStoreRead());
    QCOMPARE(m_server->requests().size(), 1);
}

/* --------------------------------------------------------------------------- all three */

void TestQSOUploaders::oneAtATimeAndAbort_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QByteArray>("confirmation");
    QTest::addColumn<int>("confirmStatus");
    QTest::addColumn<int>("abortErrors");   // signals an abort gives

    // Each service gets the answer it confirms a contact with. Cloudlog confirms with 201 and
    // reports an abort as one error, while the other two report none.
    QTest::newRow("QRZ.com") << "QRZ.com" << QByteArray("RESULT=OK") << 200 << 0;
    QTest::newRow("HRDLog") << "HRDLog" << QByteArray("<HRDLog><insert>1</insert></HRDLog>") << 200 << 0;
    QTest::newRow("Cloudlog") << "Cloudlog" << QByteArray(R"({"status":"created","messages":[]})") << 201 << 1;
}

void TestQSOUploaders::oneAtATimeAndAbort()
{
    QFETCH(QString, service);
    QFETCH(QByteArray, confirmation);
    QFETCH(int, confirmStatus);
    QFETCH(int, abortErrors);

    std::unique_ptr<GenericQSOUploader> uploader = makeUploader(service);
    BatchSpies spies(uploader.get());

    // Each request finds every earlier contact confirmed: the next leaves only after the answer.
    QList<int> confirmedWhenAsked;
    // Before answering, the handler notes how many contacts were already confirmed, which shows
    // whether requests wait for the earlier answer.
    m_server->setHandler(servicePath(service), [&](const HttpFixtureServer::Request &) {
        confirmedWhenAsked << int(spies.uploaded.count());
        Reply reply{confirmStatus, confirmation, false, {}};
        reply.silent = confirmedWhenAsked.size() == 3;   // the third stays unanswered
        return reply;
    });
    const QList<QSqlRecord> records = contacts(5);
    // The same config map, with 3 from generateUploadConfigMap, is passed to all three uploaders.
    uploader->uploadQSOList(records, CloudlogUploader::generateUploadConfigMap(3));
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 3, 15000);
    // Counts of 0, 1 and 2 mean each request left only after the answer to the one before it.
    QCOMPARE(confirmedWhenAsked, (QList<int>{0, 1, 2}));
    QCOMPARE(spies.uploadedIds(), (QList<qulonglong>{records.at(0).value("id").toULongLong(),
                                                    records.at(1).value("id").toULongLong()}));

    // The abort comes while the third request is still unanswered.
    uploader->abortRequest();
    QVERIFY(m_server->roundTripAfterStoreRead());
    QCOMPARE(spies.errors.count(), abortErrors);
    QCOMPARE(spies.finished.count(), 0);
    QCOMPARE(spies.uploaded.count(), 2);
    QCOMPARE(m_server->requests().size(), 3);   // four and five are never sent
}

/* --------------------------------------------------------------------------- HRDLog */

void TestQSOUploaders::hrdlogForm_data()
{
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<bool>("update");

    // Only an upload status of exactly "M" makes the form an update.
    QTest::newRow("modified: update") << QVariant(QStringLiteral("M")) << true;
    QTest::newRow("lower-case m: new entry") << QVariant(QStringLiteral("m")) << false;
    QTest::newRow("never uploaded: new entry") << QVariant() << false;
    QTest::newRow("uploaded: new entry") << QVariant(QStringLiteral("Y")) << false;
}

void TestQSOUploaders::hrdlogForm()
{
    QFETCH(QVariant, status);
    QFETCH(bool, update);

    answerWith(QStringLiteral("/NewEntry.aspx"), {}, {200, "<HRDLog><insert>1</insert></HRDLog>", false, {}});
    // The comment column is sent to HRDLog and notes is not; the comment's "&" and "=" must
    // survive the form encoding.
    QVariantMap columns{{QStringLiteral("notes"), QStringLiteral("not for HRDLog")},
                        {QStringLiteral("comment"), QStringLiteral("tnx & 73 = fb")}};
    QList<QSqlRecord> records = contacts(1, columns);
    // Set in the record: the log keeps no lower-case status, but the uploader must not take one
    // for an update.
    records[0].setValue(QStringLiteral("hrdlog_qso_upload_status"), status);
    HRDLogUploader uploader;
    BatchSpies spies(&uploader);
    uploader.uploadQSOList(records, {});
    QVERIFY(spies.waitForEnd());
    QCOMPARE(spies.finished.count(), 1);

    const HttpFixtureServer::Request request = m_server->requests().value(0);
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    const Items items = formItems(request.body);
    QStringList fieldNames{"Callsign", "Code", "App", "ADIFData"};
    if (update)
        fieldNames << "ADIFKey" << "Cmd";
    QCOMPARE(names(items), fieldNames);
    QCOMPARE(field(items, "Callsign"), kHrdCallsign);
    QCOMPARE(field(items, "Code"), kHrdCode);
    QCOMPARE(field(items, "App"), QStringLiteral("Tuvo"));
    // The header and the one record; the header's creation time may have moved on by a second.
    const QString adif = field(items, "ADIFData");
    const QString expected = QString::fromUtf8(uploader.generateADIF(records).trimmed());
    QCOMPARE(adif.mid(adif.indexOf(QLatin1String("<EOH>"))), expected.mid(expected.indexOf(QLatin1String("<EOH>"))));
    // HRDLog gets the ADIF header: the data starts with the ADIF version field.
    QVERIFY(adif.startsWith(QLatin1String("<ADIF_VER:")));
    QVERIFY(adif.contains(QLatin1String("tnx & 73 = fb")));
    QVERIFY(!adif.contains(QLatin1String("not for HRDLog")));
    if (update) {
        // The key of an update is the whole ADIF text sent in ADIFData.
        QCOMPARE(field(items, "ADIFKey"), adif);
        QCOMPARE(field(items, "Cmd"), QStringLiteral("UPDATE"));
    }
}

void TestQSOUploaders::hrdlogAnswers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("error");   // empty: confirmed

    QTest::newRow("insert") << QByteArray("<?xml version=\"1.0\"?><HRDLog><insert>1</insert></HRDLog>") << QString();
    // Only an error element counts as an error; the word "Error" in other text does not.
    QTest::newRow("no error element, whatever else")
        << QByteArray("<HRDLog><message>Error? none</message><errors/></HRDLog>") << QString();
    // The root element's name is matched without case.
    QTest::newRow("root in lower case") << QByteArray("<hrdlog><insert>1</insert></hrdlog>") << QString();
    // A document of another kind says nothing about the contact, even when well-formed.
    QTest::newRow("root named error") << QByteArray("<error>top</error>") << "The answer is not HRDLog's answer";
    // A well-formed page with another root element is rejected as not HRDLog's answer.
    QTest::newRow("XHTML page") << QByteArray("<html><body><p>Maintenance</p></body></html>")
                                << "The answer is not HRDLog's answer";
    QTest::newRow("error element") << QByteArray("<HRDLog><error>Invalid code</error></HRDLog>") << "Invalid code";
    // The first error element in document order wins, even when it is nested.
    QTest::newRow("nested error element, the first")
        << QByteArray("<HRDLog><a><error>first</error></a><error>second</error></HRDLog>") << "first";
    // For a new entry this text is an ordinary error. Only an update is posted again when it gets
    // this answer.
    QTest::newRow("unknown contact on a new entry")
        << QByteArray("<HRDLog><error>Unable to find QSO</error></HRDLog>") << "Unable to find QSO";
    // A document that cannot be read, an empty body and plain text all give the same error text.
    QTest::newRow("malformed") << QByteArray("<HRDLog><error>x</HRDLog>") << "Response message malformed";
    QTest::newRow("empty") << QByteArray() << "Response message malformed";
    QTest::newRow("plain text") << QByteArray("OK") << "Response message malformed";
}

void TestQSOUploaders::hrdlogAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, error);

    answerWith(QStringLiteral("/NewEntry.aspx"), {{200, answer, false, {}}},
               {200, "<HRDLog><insert>1</insert></HRDLog>", false, {}});
    const QList<QSqlRecord> records = contacts(2);
    HRDLogUploader uploader;
    BatchSpies spies(&uploader);
    // Only unreadable answers produce this warning, so it is expected just for those rows.
    if (error == QLatin1String("Response message malformed"))
        QTest::ignoreMessage(QtWarningMsg, "Failed to parse XML document from HRDLog");
    uploader.uploadQSOList(records, {});
    QVERIFY(spies.waitForEnd());

    if (error.isEmpty()) {
        QCOMPARE(spies.finished.count(), 1);
        QCOMPARE(spies.uploaded.count(), 2);
    } else {
        QCOMPARE(spies.errors.count(), 1);
        QCOMPARE(spies.errors.at(0).at(0).toString(), error);
        QVERIFY(m_server->roundTripAfterStoreRead());
        QCOMPARE(spies.uploaded.count(), 0);
        QCOMPARE(spies.finished.count(), 0);
        QCOMPARE(m_server->requests().size(), 1);
    }
}

void TestQSOUploaders::hrdlogRepostsUnknownUpdateOnce()
{
    // Both contacts are modified, so each is first sent as an update.
    const Reply unknown{200, "<HRDLog><error>Unable to find QSO 42</error></HRDLog>", false, {}};
    const Reply inserted{200, "<HRDLog><insert>1</insert></HRDLog>", false, {}};
    const QVariantMap modified{{QStringLiteral("hrdlog_qso_upload_status"), QStringLiteral("M")}};

    // Unknown to the service: posted again as a new entry, and confirmed for the same contact.
    answerWith(QStringLiteral("/NewEntry.aspx"), {unknown}, inserted);
    QList<QSqlRecord> records = contacts(2, modified);
    {
        HRDLogUploader uploader;
        BatchSpies spies(&uploader);
        uploader.uploadQSOList(records, {});
        QVERIFY(spies.waitForEnd());
        QCOMPARE(spies.finished.count(), 1);
        QCOMPARE(spies.uploadedIds(), (QList<qulonglong>{records.at(0).value("id").toULongLong(),
                                                        records.at(1).value("id").toULongLong()}));
        // Three requests: the update of the first contact, its repost as a new entry, and the
        // update of the second contact, which the default answer confirms.
        QCOMPARE(m_server->requests().size(), 3);
        const Items first = formItems(m_server->requests().at(0).body);
        // The repost drops ADIFKey and Cmd but carries the same ADIFData.
        const Items again = formItems(m_server->requests().at(1).body);
        QCOMPARE(names(first), (QStringList{"Callsign", "Code", "App", "ADIFData", "ADIFKey", "Cmd"}));
        QCOMPARE(names(again), (QStringList{"Callsign", "Code", "App", "ADIFData"}));
        QCOMPARE(field(again, "ADIFData"), field(first, "ADIFData"));
    }

    // The new entry answered the same way ends the batch: no endless re-posting.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    // The update and its repost both come back unknown. The batch ends with the error after two
    // requests, and the second contact is never sent.
    answerWith(QStringLiteral("/NewEntry.aspx"), {unknown, unknown}, inserted);
    // The server still holds the requests from the first part, so only the new ones are counted.
    const qsizetype before = m_server->requests().size();
    records = contacts(2, modified);
    HRDLogUploader uploader;
    BatchSpies spies(&uploader);
    uploader.uploadQSOList(records, {});
    QVERIFY(spies.waitForEnd());
    QCOMPARE(spies.errors.count(), 1);
    QCOMPARE(spies.errors.at(0).at(0).toString(), QStringLiteral("Unable to find QSO 42"));
    QVERIFY(m_server->roundTripAfterStoreRead());
    QCOMPARE(m_server->requests().size() - before, 2);
    QCOMPARE(spies.uploaded.count(), 0);
}

void TestQSOUploaders::hrdlogFieldsAreTheTriggers()
{
    // A change to a column HRDLog is sent makes an uploaded contact 'M'; another column does not.
    const QStringList &fields = HRDLogBase::uploadedFields();
    // HRDLog is sent exactly 28 columns.
    QCOMPARE(fields.size(), 28);
    HRDLogUploader uploader;
    const QSqlRecord record = contacts(1).at(0);
    // stripRecord must keep only the sent columns, and all of them: each kept name is in the list,
    // and the counts agree.
    const QSqlRecord stripped = uploader.stripRecord(record);
    QStringList kept;
    for (int i = 0; i < stripped.count(); ++i)
        kept << stripped.fieldName(i);
    for (const QString &name : kept)
        QVERIFY2(fields.contains(name), qPrintable(name));
    QCOMPARE(kept.size(), fields.size());

    const qlonglong id = record.value("id").toLongLong();
    // For each column, the contact is first marked 'Y' and then the column is changed. "comment"
    // is sent to HRDLog and turns the contact to 'M'; "notes" is not sent and leaves 'Y'.
    for (const QString &column : {QStringLiteral("comment"), QStringLiteral("notes")}) {
        QSqlQuery query;
        QVERIFY(query.exec(QStringLiteral("UPDATE contacts SET hrdlog_qso_upload_status = 'Y' WHERE id = %1").arg(id)));
        QVERIFY(query.exec(QStringLiteral("UPDATE contacts SET %1 = 'changed' WHERE id = %2").arg(column).arg(id)));
        QCOMPARE(contactValue(id, QStringLiteral("hrdlog_qso_upload_status")).toString(),
                 fields.contains(column) ? QStringLiteral("M") : QStringLiteral("Y"));
    }
}

/* --------------------------------------------------------------------------- Cloudlog */

void TestQSOUploaders::cloudlogKeyAndRegistration()
{
    // Deleting or exporting all credentials reaches the key through the registry.
    int found = 0;
    // Exactly one descriptor is kept for "Cloudlog", and it reads its user name from "logbookapi".
    for (const CredentialDescriptor &descriptor : CredentialRegistry::instance()->allDescriptors()) {
        if (descriptor.storageKey == QLatin1String("Cloudlog")) {
            ++found;
            QCOMPARE(descriptor.usernameProvider(), QStringLiteral("logbookapi"));
        }
    }
    QCOMPARE(found, 1);

    CredentialStore *store = CredentialStore::instance();
    QCOMPARE(store->getPassword(QStringLiteral("Cloudlog"), QStringLiteral("logbookapi")), kCloudlogKey);
    // Saving an empty key clears it. The key is saved again so that later tests still find it.
    QVERIFY(CloudlogBase::saveLogbookAPIKey(QString()));
    QCOMPARE(CloudlogBase::getLogbookAPIKey(), QString());
    QVERIFY(CloudlogBase::saveLogbookAPIKey(kCloudlogKey));
    QCOMPARE(CloudlogBase::getLogbookAPIKey(), kCloudlogKey);

}

void TestQSOUploaders::cloudlogStationEntry_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("stationID");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<bool>("active");

    // Every value arrives as a string. station_active counts as true only for the text "1".
    QTest::newRow("all as text")
        << QByteArray(R"({"station_id":"12","station_profile_name":"Home","station_gridsquare":"JO70",)"
                      R"("station_callsign":"OK1ABC","station_active":"1"})")
        << 12 << "Home" << "OK1ABC" << true;
    // A station_id sent as a JSON number reads as 0.
    QTest::newRow("station_id a number") << QByteArray(R"({"station_id":12,"station_active":"1"})") << 0 << ""
                                         << "" << true;
    // The number 1 is not the text "1", so the station is not active.
    QTest::newRow("station_active the number 1") << QByteArray(R"({"station_id":"3","station_active":1})") << 3
                                                 << "" << "" << false;
    QTest::newRow("station_active 0") << QByteArray(R"({"station_id":"3","station_active":"0"})") << 3 << "" << ""
                                      << false;
    // An id that is not a number reads as 0, and a profile name that is a number reads as empty.
    QTest::newRow("not a number") << QByteArray(R"({"station_id":"x1","station_profile_name":7})") << 0 << "" << ""
                                  << false;
    QTest::newRow("empty") << QByteArray("{}") << 0 << "" << "" << false;
}

void TestQSOUploaders::cloudlogStationEntry()
{
    QFETCH(QByteArray, json);
    QFETCH(int, stationID);
    QFETCH(QString, name);
    QFETCH(QString, callsign);
    QFETCH(bool, active);

    const auto profile = CloudlogUploader::StationProfile::fromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(profile.stationID, stationID);
    QCOMPARE(profile.profileName, name);
    QCOMPARE(profile.callsign, callsign);
    QCOMPARE(profile.active, active);
}

void TestQSOUploaders::cloudlogStationLists()
{
    // The key is part of the address, and cleanup still demands that no log line shows it.
    const QString path = QStringLiteral("/api/station_info/") + kCloudlogKey;
    // Four answers in turn. The first holds a bare 5 that is not a station, and the second repeats
    // station 2 under a new name. After them comes a 500, then an object instead of a list; every
    // request after those gets 404.
    QList<Reply> answers{
        {200, R"([{"station_id":"1","station_profile_name":"Home","station_active":"1"},)"
              R"({"station_id":"2","station_profile_name":"Field"}, 5])", false, {}},
        {200, R"([{"station_id":"3","station_profile_name":"Club"},)"
              R"({"station_id":"2","station_profile_name":"Field 2"}])", false, {}},
        {500, "Internal error", false, {}},
        {200, R"({"not":"a list"})", false, {}},
    };
    answerWith(path, answers, {404, "", false, {}});

    CloudlogUploader uploader;
    QSignalSpy updated(&uploader, &CloudlogUploader::stationIDsUpdated);
    uploader.sendStationInfoReq();
    QVERIFY(updated.wait(15000));
    QCOMPARE(m_server->requests().at(0).method, QByteArray("GET"));
    QCOMPARE(m_server->requests().at(0).target, path.toUtf8());
    // Only the two objects of the first answer become stations; the 5 is skipped.
    QCOMPARE(uploader.getAvailableStationIDs().keys(), (QList<uint>{1, 2}));

    // A second answer adds its stations and replaces one with the same number.
    uploader.sendStationInfoReq();
    QVERIFY(updated.wait(15000));
    // Station 3 is added, station 2 takes its new name, and station 1, missing from the second
    // answer, is kept as it was.
    QCOMPARE(uploader.getAvailableStationIDs().keys(), (QList<uint>{1, 2, 3}));
    QCOMPARE(uploader.getAvailableStationIDs().value(2).profileName, QStringLiteral("Field 2"));
    QVERIFY(uploader.getAvailableStationIDs().value(1).active);

    // Not 200: nothing; not a list: the signal, the map unchanged.
    uploader.sendStationInfoReq();
    // The 500 answer emits no signal, so the wait is on the request count instead.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 3, 15000);
    QVERIFY(m_server->roundTripAfterStoreRead());
    QCOMPARE(updated.count(), 2);
    // An object instead of a list still emits the signal but leaves the three stations in place.
    uploader.sendStationInfoReq();
    QVERIFY(updated.wait(15000));
    QCOMPARE(uploader.getAvailableStationIDs().size(), 3);

    // Nobody listening: the address with the key fails, and no log line shows the key. The
    // failure is handled as an answer is, its address logged.
    const auto handledAnswers = [this] {
        return m_log->matching(QStringLiteral("tuvo.core.cloudlog.runtime"), QStringLiteral("Cloudlog URL")).size();
    };
    const qsizetype handled = handledAnswers();
    const QString endpoint = m_server->url(QString());
    // With the server gone, the request fails to connect. The uploader logs the address and emits
    // the signal, as it does for an answer.
    m_server.reset();
    uploader.sendStationInfoReq();
    QTRY_COMPARE(handledAnswers(), handled + 1);
    QCOMPARE(updated.count(), 3);
}

void TestQSOUploaders::cloudlogUploadJson()
{
    // The endpoint is used as stored: a "/" at its end doubles the one before "api".
    QVERIFY(CloudlogBase::setAPIEndpoint(m_server->url(QStringLiteral("/"))));
    const QByteArray created = R"({"status":"created","messages":[]})";
    // Both forms of the path are answered, so the test does not depend on which one reaches the
    // server.
    for (const QString &path : {QStringLiteral("//api/qso"), QStringLiteral("/api/qso")})
        m_server->setHandler(path, [&](const HttpFixtureServer::Request &) { return Reply{201, created, false, {}}; });

    const QList<QSqlRecord> records = contacts(1, {{QStringLiteral("notes"), QStringLiteral("a \"quoted\" note")}});
    CloudlogUploader uploader;
    BatchSpies spies(&uploader);
    uploader.uploadQSOList(records, CloudlogUploader::generateUploadConfigMap(7));
    QVERIFY(spies.waitForEnd());
    QCOMPARE(spies.finished.count(), 1);

    const HttpFixtureServer::Request request = m_server->requests().value(0);
    // Qt's HTTP stack sends the path with the doubled "/" folded; the address asked for kept it.
    bool doubled = false;
    // The logged address keeps the doubled "/", while the target the server saw ends in
    // "/api/qso".
    for (const LogRecorder::Line &line : m_log->matching(QStringLiteral("tuvo.core.cloudlog.runtime"), QStringLiteral("Cloudlog URL")))
        doubled = doubled || line.message.contains(m_server->url(QStringLiteral("//api/qso")));
    QVERIFY(doubled);
    QVERIFY(request.target.endsWith("/api/qso"));
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
    QCOMPARE(request.headers.value("accept"), QByteArray("application/json"));
    // The JSON body is sent indented, not compact.
    QVERIFY(request.body.contains("\n    \""));   // indented
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // QJsonObject sorts its keys, so this checks that the body holds exactly these four keys, not
    // their order.
    QCOMPARE(body.keys(), (QStringList{"key", "station_profile_id", "string", "type"}));
    QVERIFY(body.value("key").isString());
    QCOMPARE(body.value("key").toString(), kCloudlogKey);
    // The station profile id is sent as a JSON number, not as text.
    QVERIFY(body.value("station_profile_id").isDouble());
    QCOMPARE(body.value("station_profile_id").toInt(), 7);
    QCOMPARE(body.value("type").toString(), QStringLiteral("adif"));
    // The contact alone, no header.
    const QString adif = body.value("string").toString();
    // Cloudlog gets generateADIF's output whole: the contact alone, ending in <eor>, with no
    // header.
    QCOMPARE(adif, QString::fromUtf8(uploader.generateADIF(records)));
    QVERIFY(!adif.contains(QLatin1String("<eoh>"), Qt::CaseInsensitive));
    QVERIFY(adif.trimmed().endsWith(QLatin1String("<eor>"), Qt::CaseInsensitive));
    QVERIFY(adif.contains(QLatin1String("a \"quoted\" note")));

    // The request is logged, its key masked.
    QVERIFY(!m_log->matching(QStringLiteral("tuvo.core.cloudlog.runtime"), QStringLiteral("Request Json:")).isEmpty());
}

void TestQSOUploaders::cloudlogAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("error");   // empty: confirmed; "*": the reply's own error text

    QTest::newRow("201 created") << 201 << QByteArray(R"({"status":"created","messages":[]})") << QString();
    // On 400 the status in the body decides, so "created" confirms the contact.
    QTest::newRow("400 created") << 400 << QByteArray(R"({"status":"created"})") << QString();
    QTest::newRow("400 with a reason") << 400 << QByteArray(R"({"status":"failed","messages":["dupe"]})") << "dupe";
    // The first non-empty message is the error text.
    QTest::newRow("400, the reason second") << 400 << QByteArray(R"({"status":"failed","messages":["","bad band"]})")
                                            << "bad band";
    QTest::newRow("400, the first of two") << 400 << QByteArray(R"({"status":"failed","messages":["one","two"]})")
                                           << "one";
    // "*" accepts any non-empty error text that does not contain the key.
    QTest::newRow("400 without messages") << 400 << QByteArray(R"({"status":"failed"})") << "*";
    QTest::newRow("201 not JSON") << 201 << QByteArray("created") << "*";
    // A 401 gives its own fixed text, whatever the body says.
    QTest::newRow("401") << 401 << QByteArray(R"({"status":"failed"})") << "Invalid API Key";
    QTest::newRow("500") << 500 << QByteArray("oops") << "*";
    // Only 201 and 400 answers are read, so even a 200 saying "created" is an error.
    QTest::newRow("200 is no answer") << 200 << QByteArray(R"({"status":"created"})") << "*";
}

void TestQSOUploaders::cloudlogAnswers()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, error);

    answerWith(QStringLiteral("/api/qso"), {{status, answer, false, {}}},
               {201, R"({"status":"created","messages":[]})", false, {}});
    const QList<QSqlRecord> records = contacts(3);
    CloudlogUploader uploader;
    BatchSpies spies(&uploader);
    // The rows that carry a body which is not JSON, or an unexpected status, log a warning, which
    // is declared as expected here.
    if (answer == "created")
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("JSON parse error:"));
    if (status == 500 || status == 200)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unexpected HTTP status code: %1").arg(status)));
    // generateUploadConfigMap(1) picks station profile 1. Three contacts show whether the batch
    // goes on after the first answer.
    uploader.uploadQSOList(records, CloudlogUploader::generateUploadConfigMap(1));
    QVERIFY(spies.waitForEnd());

    if (error.isEmpty()) {
        QCOMPARE(spies.finished.count(), 1);
        QCOMPARE(spies.uploaded.count(), 3);
        return;
    }
    QCOMPARE(spies.errors.count(), 1);
    const QString text = spies.errors.at(0).at(0).toString();
    if (error == QLatin1String("*"))
        QVERIFY2(!text.isEmpty() && !text.contains(kCloudlogKey), qPrintable(text));
    else
        QCOMPARE(text, error);

    // The queue is emptied: a later answer starts nothing.
    QVERIFY(m_server->roundTripAfterStoreRead());
    // Only the first contact was sent. The error emptied the queue, so the other two never leave.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(spies.uploaded.count(), 0);
    QCOMPARE(spies.finished.count(), 0);
}

QTEST_MAIN(TestQSOUploaders)
#include "tst_qsouploaders.moc"
