// The Club Log uploader against a local server that plays the three Club Log endpoints, with a
// real log file and the password in a real Secret Service: the real-time form (items, order,
// encoding, one-line ADIF), the mark of an acknowledged insert in UTC, edits as delete then
// insert, the delete's names for a contact, what is not sent, the batch form, failures,
// aborts - and no password or application key in any log line.

#include <memory>

#include <QSignalSpy>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimeZone>

#include <time.h>

#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "service/clublog/clublogbase.h"
#include "multipartform.h"
#include "service/clublog/clubloguploader.h"

using namespace UploadRequests;

// Registers Reply with Qt's metatype system, which QTest::addColumn<Reply> and QFETCH in
// failedReinsertMarksModified need to carry a whole canned answer as a column of row data.
Q_DECLARE_METATYPE(HttpFixtureServer::Reply)

namespace {

using Reply = HttpFixtureServer::Reply;
using Items = QList<std::pair<QString, QString>>;

// The plus sign must be percent-escaped in a form body, or the server would read it back as a
// space; accountItems compares the decoded value with this text.
const QString kEmail = QStringLiteral("op+1@example.org");
// Holds an ampersand, a plus, an equals sign, a space, a percent sign and a non-ASCII letter, each
// of which URL form encoding has to escape, so an exact round trip through formItems shows the
// encoding is right; cleanup also searches every log line for this text.
const QString kPassword = QStringLiteral("p&ss+w=rd %41 é");
// Compared verbatim in the forms and searched for in the log lines in cleanup, just as the
// password is.
const QString kApiKey = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
// The default station of inserted contacts and the uploadCallsign of the batches; the first line
// of each failure message names it.
const QString kStation = QStringLiteral("OK1TST");

// The start time is two seconds before midnight UTC at the end of a month, so a wrong zone step
// shifts the day and the month in the delete's datetime. The comment and name hold values that
// must not reach Club Log. Returns the new row id, or -1 when the insert fails.
qlonglong insertContact(const QString &callsign, const QVariant &status, const QString &station = kStation)
{
    QSqlQuery query;
    query.prepare(QStringLiteral(
        "INSERT INTO contacts (start_time, end_time, callsign, band, mode, freq, dxcc, station_callsign, "
        "my_gridsquare, comment, name, clublog_qso_upload_status) VALUES ('2024-01-31T23:59:58.000Z', "
        "'2024-02-01T00:01:00.000Z', :callsign, '20m', 'CW', 14.025, 503, :station, 'JO70', 'not sent', 'Petr', "
        ":status)"));
    query.bindValue(QStringLiteral(":callsign"), callsign);
    // An empty station binds a null QVariant, so the column is SQL NULL rather than empty text,
    // which is what the "no station callsign" row of nothingSent relies on.
    query.bindValue(QStringLiteral(":station"), station.isEmpty() ? QVariant() : QVariant(station));
    query.bindValue(QStringLiteral(":status"), status);
    // A -1 makes the following contact(id) return an empty record, so a failed insert shows up as
    // failing comparisons later.
    return query.exec() ? query.lastInsertId().toLongLong() : -1;
}

// Reads the whole row as the logbook would pass it on; an id with no row gives an empty
// QSqlRecord, whose values are invalid QVariants.
QSqlRecord contact(qlonglong id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM contacts WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    return query.exec() && query.next() ? query.record() : QSqlRecord();
}

// Returns the first column of the first row as text; the "<failed>" marker cannot match a real
// date, so a failed query fails the comparison instead of matching an empty string.
QString sqlText(const QString &sql)
{
    QSqlQuery query;
    return query.exec(sql) && query.next() ? query.value(0).toString() : QStringLiteral("<failed>");
}

// A record as the logbook hands it over, without a database row behind it.
QSqlRecord handMade(const QVariant &start, const QString &band, const QString &callsign = QStringLiteral("OK1ABC"))
{
    // Each field takes its type from the value's metatype, so a QDateTime start stays a QDateTime
    // and deleteNamesTheEntry can test that form next to the text forms. The id 4711 has no row,
    // so only the id carried by uploadedQSO shows which contact was handled; status "Y" makes an
    // update take the delete-then-insert path.
    QSqlRecord record;
    const auto add = [&record](const char *name, const QVariant &value) {
        QSqlField field(QString::fromLatin1(name), value.metaType());
        field.setValue(value);
        record.append(field);
    };
    add("id", 4711);
    add("start_time", start);
    add("callsign", callsign);
    add("band", band);
    add("station_callsign", kStation);
    add("clublog_qso_upload_status", QStringLiteral("Y"));
    return record;
}

// The four account items in the order every real-time and delete form has to begin with; the tests
// compare the first four decoded items with this list.
Items accountItems()
{
    return {{"email", kEmail}, {"callsign", kStation}, {"password", kPassword}, {"api", kApiKey}};
}

// Keeps order and duplicates, so comparing the result with a list checks the order of the items as
// well as their names.
QStringList names(const Items &items)
{
    QStringList list;
    for (const auto &item : items)
        list << item.first;
    return list;
}

// Returns the first item with that name; "<missing>" contains no callsign, so a contains() check
// on an absent item fails.
QString item(const Items &items, const QString &name)
{
    for (const auto &entry : items) {
        if (entry.first == name)
            return entry.second;
    }
    return QStringLiteral("<missing>");
}

} // namespace

// Each test function builds its own uploader against a server that init recreates, and inspects
// the requests that server recorded, the signals the uploader emitted and the rows in the test
// database.
class TestClubLogUploader : public QObject
{
    Q_OBJECT
private slots:
    // initTestCase runs once for the whole run; init and cleanup run around every data row of
    // every test function.
    void initTestCase();
    void init();
    void cleanup();

    void insertMarksTheContact_data();
    void insertMarksTheContact();
    void nothingSent_data();
    void nothingSent();
    void editByStatus_data();
    void editByStatus();
    void editDeletesThePreviousEntry();
    void failedDeleteSendsNoInsert();
    void editClubLogDoesNotReceive();
    void failedReinsertMarksModified_data();
    void failedReinsertMarksModified();
    void webPageIsNoAnswer_data();
    void webPageIsNoAnswer();
    void deleteNamesTheEntry_data();
    void deleteNamesTheEntry();
    void realtimeAbort();

    void batchForm_data();
    void batchForm();
    void batchFailure();
    void batchMissingConfiguration_data();
    void batchMissingConfiguration();
    void batchAbort();

    void triggerFollowsTheUploadedFields_data();
    void triggerFollowsTheUploadedFields();

private:
    // Sends one insert that must arrive, and waits for its answer: whatever was (not) sent
    // before it has reached the server by then.
    void sentinel(ClubLogUploader &uploader);

    // Lives for the whole run; init empties its contacts table before each row.
    std::unique_ptr<TestDatabase> m_db;
    // Records log lines; cleared in init and searched for secrets in cleanup, so each row is
    // judged on its own lines only.
    std::unique_ptr<LogRecorder> m_log;
    // Recreated in init, so handlers one test replaces do not carry over into the next.
    std::unique_ptr<HttpFixtureServer> m_server;
    // A QObject child of the test, so Qt deletes it with the test object; it records any dialog
    // that was answered during a row.
    DialogAnswerer *m_answerer = nullptr;
};

void TestClubLogUploader::initTestCase()
{
    // Set first, before the database and the recorders are created.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = std::make_unique<TestDatabase>();
    // A failed check in initTestCase stops the whole run, since no test could work without the
    // database.
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
    m_answerer = new DialogAnswerer(this);
}

void TestClubLogUploader::init()
{
    // listen has to succeed before url() can give the base address the uploader is pointed at.
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    // By default each of the three endpoints answers 200 with "OK"; single tests replace a handler
    // to force a failure, a web page or no answer at all.
    for (const char *path : {"/realtime.php", "/delete.php", "/putlogs.php"})
        m_server->setHandler(QString::fromLatin1(path), [](const HttpFixtureServer::Request &) { return Reply{200, "OK"}; });
    // An empty path gives the server's base URL, the root the uploader builds its endpoint URLs
    // from.
    ClubLogBase::setRootURL(m_server->url(QString()));
    // E-mail, password, upload switch and key are stored again before every row, since rows such
    // as nothingSent and batchMissingConfiguration remove one of them.
    QVERIFY(ClubLogBase::saveUsernamePassword(kEmail, kPassword));
    QVERIFY(ClubLogBase::saveUploadImmediatelyConfig(true));
    QVERIFY(ClubLogBase::saveApiKey(kApiKey));
    QSqlQuery query;
    // Rows do not see each other's contacts, so counts of sent and marked contacts start from
    // zero.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    // Cleared after the settings are stored, so the lines logged by those saves are not part of
    // the row's check.
    m_log->clear();
}

void TestClubLogUploader::cleanup()
{
    // At full debug verbosity, no secret in any log line; no credential store error box.
    for (const QString &secret : {kPassword, kApiKey})
        QVERIFY2(m_log->showing(secret).isEmpty(), qPrintable(m_log->showing(secret).value(0).message));
    // Any answered dialog fails the row; a credential store error box would show up here.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
}

// Settings are stored again first, because the row may have turned one of them off; without them
// the sentinel itself would not be sent.
void TestClubLogUploader::sentinel(ClubLogUploader &uploader)
{
    QVERIFY(ClubLogBase::saveUploadImmediatelyConfig(true));
    QVERIFY(ClubLogBase::saveUsernamePassword(kEmail, kPassword));
    QVERIFY(ClubLogBase::saveApiKey(kApiKey));
    // A NULL status marks a contact that was never handled, which an insert sends.
    const qlonglong id = insertContact(QStringLiteral("SENTINEL"), QVariant());
    QSignalSpy uploaded(&uploader, &ClubLogUploader::uploadedQSO);
    uploader.insertQSOImmediately(contact(id));
    QVERIFY(uploaded.wait());
    // first() is the first emission since the spy was made, so this also fails when an earlier
    // upload of the row emitted after that point.
    QCOMPARE(uploaded.first().first().toLongLong(), id);
}

/* ------------------------------------------------------------------------ real time */

void TestClubLogUploader::insertMarksTheContact_data()
{
    QTest::addColumn<QByteArray>("zone");
    // Far enough from UTC that one of the two shifts the day at any hour of a wrong statement.
    QTest::newRow("UTC+14") << QByteArray("Pacific/Kiritimati");
    // By the POSIX sign rule this zone is UTC-12: at 11:00 UTC it is 23:00 the day before, so its
    // date lags UTC between 00:00 and 11:59 UTC and together the two rows cover every hour.
    QTest::newRow("UTC-12") << QByteArray("Etc/GMT+12");
}

void TestClubLogUploader::insertMarksTheContact()
{
    QFETCH(QByteArray, zone);
    // The old value is kept so the scope guard can put it back.
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", zone);
    // tzset makes the C library read TZ again; without it the new zone would not affect local time
    // in this process.
    tzset();
    // The guard restores the zone even when a failed QCOMPARE returns early from the function.
    const auto restore = qScopeGuard([&oldZone] {
        qputenv("TZ", oldZone);
        tzset();
    });

    ClubLogUploader uploader;
    const qlonglong id = insertContact(QStringLiteral("OK1ABC"), QVariant());
    QSignalSpy uploaded(&uploader, &ClubLogUploader::uploadedQSO);
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    uploader.insertQSOImmediately(contact(id));
    // wait() returns at the first emission or fails on timeout.
    QVERIFY(uploaded.wait());
    QCOMPARE(uploaded.size(), 1);
    QCOMPARE(uploaded.first().first().toULongLong(), qulonglong(id));
    QCOMPARE(failed.size(), 0);

    // A contact that was never sent gets a single insert, with no delete before it.
    QCOMPARE(m_server->requests().size(), 1);
    const HttpFixtureServer::Request &request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/realtime.php"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // The body decoded back into ordered name and value pairs.
    const Items items = formItems(request.body);
    // Five items in a fixed order: the four account items, then the ADIF.
    QCOMPARE(names(items), (QStringList{"email", "callsign", "password", "api", "adif"}));
    // The decoded values equal the stored ones exactly, which shows that the escaped characters of
    // the e-mail and the password survive the form encoding.
    QCOMPARE(items.mid(0, 4), accountItems());
    // The ADIF on one line: the header and the record, only Club Log's fields.
    const QString adif = item(items, QStringLiteral("adif"));
    // A single line with no leading or trailing whitespace.
    QVERIFY2(!adif.contains(QLatin1Char('\n')) && adif == adif.trimmed(), qPrintable(adif));
    QVERIFY2(adif.contains(QLatin1String("<eoh>"), Qt::CaseInsensitive), qPrintable(adif));
    // The length in the tag has to match the six letters of the callsign; the case of the tag name
    // is not checked.
    QVERIFY2(adif.contains(QLatin1String("<CALL:6>OK1ABC"), Qt::CaseInsensitive), qPrintable(adif));
    // Both texts come only from the comment and name columns, which Club Log must not receive.
    QVERIFY2(!adif.contains(QLatin1String("not sent")) && !adif.contains(QLatin1String("Petr")), qPrintable(adif));

    // Sent, today in UTC as SQLite counts it, whatever the local zone.
    const QSqlRecord marked = contact(id);
    QCOMPARE(marked.value(QStringLiteral("clublog_qso_upload_status")).toString(), QStringLiteral("Y"));
    // SQLite's date('now') counts in UTC whatever TZ says.
    const QString today = sqlText(QStringLiteral("SELECT date('now')"));
    QCOMPARE(marked.value(QStringLiteral("clublog_qso_upload_date")).toString(), today);
    // Checks that SQLite's day agrees with Qt's UTC date, so the expected value is not itself
    // taken from local time.
    QCOMPARE(today, QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate));
}

void TestClubLogUploader::nothingSent_data()
{
    QTest::addColumn<QString>("missing");
    // One setting is removed per row; no row may produce a request, an error or a mark.
    QTest::newRow("upload immediately off") << "switch";
    QTest::newRow("no e-mail") << "email";
    QTest::newRow("no password") << "password";
    QTest::newRow("no station callsign") << "station";
    QTest::newRow("no application key") << "api";
}

void TestClubLogUploader::nothingSent()
{
    QFETCH(QString, missing);

    if (missing == QLatin1String("switch"))
        QVERIFY(ClubLogBase::saveUploadImmediatelyConfig(false));
    else if (missing == QLatin1String("email"))
        QVERIFY(ClubLogBase::saveUsernamePassword(QString(), QString()));
    else if (missing == QLatin1String("password"))
        QVERIFY(ClubLogBase::saveUsernamePassword(kEmail, QString()));
    else if (missing == QLatin1String("api"))
        QVERIFY(ClubLogBase::saveApiKey(QString()));
    // Besides the empty password that is saved, the entry under "Clublog" and the e-mail is
    // deleted from the credential store.
    if (missing == QLatin1String("password"))
        CredentialStore::instance()->deletePassword(QStringLiteral("Clublog"), kEmail);

    ClubLogUploader uploader;
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    // The "station" row leaves station_callsign NULL, while all the account settings stay in
    // place.
    const qlonglong id =
        insertContact(QStringLiteral("OK1ABC"), QStringLiteral("Y"), missing == QLatin1String("station") ? QString() : kStation);
    // Insert, update and delete are each tried once, and none of them may reach the server.
    uploader.insertQSOImmediately(contact(id));
    uploader.updateQSOImmediately(contact(id));
    uploader.deleteQSOImmediately(contact(id));

    sentinel(uploader);
    // The sentinel's insert is the only request that came.
    QCOMPARE(m_server->requests().size(), 1);
    // value(4) is the fifth item, the ADIF, as insertMarksTheContact shows.
    QVERIFY(formItems(m_server->requests().first().body).value(4).second.contains(QLatin1String("SENTINEL")));
    // The contact is skipped without an error signal.
    QCOMPARE(failed.size(), 0);
    // The upload date stays NULL, so the contact is not marked.
    QVERIFY(contact(id).value(QStringLiteral("clublog_qso_upload_date")).isNull());
}

void TestClubLogUploader::editByStatus_data()
{
    QTest::addColumn<QVariant>("status");
    QTest::addColumn<bool>("sent");
    // Only the "Y" and "M" rows have an entry on Club Log to replace; the others expect no
    // request.
    QTest::newRow("never handled") << QVariant() << false;
    // Empty text is a separate case from SQL NULL.
    QTest::newRow("empty") << QVariant(QString("")) << false;
    QTest::newRow("do not send") << QVariant(QStringLiteral("N")) << false;
    QTest::newRow("sent") << QVariant(QStringLiteral("Y")) << true;
    QTest::newRow("modified") << QVariant(QStringLiteral("M")) << true;
}

void TestClubLogUploader::editByStatus()
{
    QFETCH(QVariant, status);
    QFETCH(bool, sent);

    ClubLogUploader uploader;
    const qlonglong id = insertContact(QStringLiteral("OK1ABC"), status);
    QSignalSpy uploaded(&uploader, &ClubLogUploader::uploadedQSO);
    uploader.updateQSOImmediately(contact(id));
    // For the statuses that are not sent, the sentinel's insert is the only request.
    if (!sent) {
        sentinel(uploader);
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(m_server->requests().first().target, QByteArray("/realtime.php"));
        return;
    }

    QVERIFY(uploaded.wait());
    QCOMPARE(uploaded.first().first().toLongLong(), id);
    // An edit of a sent contact makes exactly two requests, a delete and then an insert.
    QCOMPARE(m_server->requests().size(), 2);
    const Items deletion = formItems(m_server->requests().at(0).body);
    QCOMPARE(m_server->requests().at(0).target, QByteArray("/delete.php"));
    // The delete names the entry by callsign, start time and band: the stored timestamp becomes
    // "YYYY-MM-DD hh:mm:ss" without zone or milliseconds, and "20m" becomes bandid "20".
    QCOMPARE(deletion, accountItems() + Items({{"dxcall", "OK1ABC"}, {"datetime", "2024-01-31 23:59:58"}, {"bandid", "20"}}));
    QCOMPARE(m_server->requests().at(1).target, QByteArray("/realtime.php"));
    QVERIFY(item(formItems(m_server->requests().at(1).body), QStringLiteral("adif")).contains(QLatin1String("OK1ABC")));
    // After the insert is acknowledged the status is "Y" again; for the "M" row this moves it from
    // modified to sent.
    QCOMPARE(contact(id).value(QStringLiteral("clublog_qso_upload_status")).toString(), QStringLiteral("Y"));
    // Once the edit has finished, the uploader's public map of pending edits is empty.
    QVERIFY(uploader.updatesInProgress.isEmpty());
}

void TestClubLogUploader::editDeletesThePreviousEntry()
{
    // The entry on Club Log carries the values of the last upload; the edit changed all three.
    ClubLogUploader uploader;
    QSignalSpy uploaded(&uploader, &ClubLogUploader::uploadedQSO);
    // The old and the edited record differ in callsign, start time and band, so every name used by
    // the delete can be told apart.
    const QSqlRecord previous = handMade(QStringLiteral("2024-01-31T23:59:58.000Z"), QStringLiteral("160m"), QStringLiteral("OK1OLD"));
    const QSqlRecord edited = handMade(QStringLiteral("2024-02-01T10:00:00.000Z"), QStringLiteral("40m"), QStringLiteral("OK1NEW"));
    uploader.updateQSOImmediately(edited, previous);
    QVERIFY(uploaded.wait());
    // The signal carries the id of the edited record, 4711, from handMade.
    QCOMPARE(uploaded.first().first().toULongLong(), 4711ULL);
    QCOMPARE(m_server->requests().size(), 2);
    const Items deletion = formItems(m_server->requests().at(0).body);
    // mid(4) skips the account items; the delete uses the previous values, "160m" giving bandid
    // "160".
    QCOMPARE(deletion.mid(4), (Items{{"dxcall", "OK1OLD"}, {"datetime", "2024-01-31 23:59:58"}, {"bandid", "160"}}));
    const QString adif = item(formItems(m_server->requests().at(1).body), QStringLiteral("adif"));
    // The insert carries the edited callsign and band.
    QVERIFY2(adif.contains(QLatin1String("OK1NEW")) && adif.contains(QLatin1String("40m")), qPrintable(adif));
}

void TestClubLogUploader::failedDeleteSendsNoInsert()
{
    // The delete gets a 500 answer with an empty body.
    m_server->setHandler(QStringLiteral("/delete.php"), [](const HttpFixtureServer::Request &) { return Reply{500, ""}; });
    ClubLogUploader uploader;
    const qlonglong id = insertContact(QStringLiteral("OK1ABC"), QStringLiteral("Y"));
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    uploader.updateQSOImmediately(contact(id));
    QVERIFY(failed.wait());
    // The error text has two lines: the first names the station callsign, the second carries the
    // HTTP status.
    const QStringList lines = failed.first().first().toString().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Clublog Operation for Callsign OK1TST failed."));
    QVERIFY2(lines.at(1).contains(QLatin1String("500")), qPrintable(lines.at(1)));

    sentinel(uploader);
    // Only the failed delete and the sentinel's insert arrived; no insert followed the failed
    // delete.
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(m_server->requests().at(0).target, QByteArray("/delete.php"));
    QVERIFY(formItems(m_server->requests().at(1).body).value(4).second.contains(QLatin1String("SENTINEL")));
    // Still a single error, since the sentinel produced none.
    QCOMPARE(failed.size(), 1);
    QVERIFY(contact(id).value(QStringLiteral("clublog_qso_upload_date")).isNull());
}

void TestClubLogUploader::editClubLogDoesNotReceive()
{
    // A name or a comment is not uploaded: Club Log's entry stays as it is.
    ClubLogUploader uploader;
    // Status "Y", so a real edit would take the delete-then-insert path.
    const qlonglong id = insertContact(QStringLiteral("OK1ABC"), QStringLiteral("Y"));
    const QSqlRecord previous = contact(id);
    QSqlRecord edited = previous;
    edited.setValue(QStringLiteral("name"), QStringLiteral("Pavel"));
    edited.setValue(QStringLiteral("comment"), QStringLiteral("changed"));
    // The old and the new record differ only in columns that are not uploaded.
    uploader.updateQSOImmediately(edited, previous);
    sentinel(uploader);
    // Only the sentinel's request arrived: this edit sent neither a delete nor an insert.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().first().target, QByteArray("/realtime.php"));
    // The status stays "Y", so no request is pending later.
    QCOMPARE(contact(id).value(QStringLiteral("clublog_qso_upload_status")).toString(), QStringLiteral("Y"));

    // An edit of a field it receives goes.
    edited.setValue(QStringLiteral("rst_sent"), QStringLiteral("579"));
    // The record still holds the name and comment changes; only the added rst_sent change makes it
    // go.
    QSignalSpy uploaded(&uploader, &ClubLogUploader::uploadedQSO);
    uploader.updateQSOImmediately(edited, previous);
    QVERIFY(uploaded.wait());
    // Requests so far are the sentinel's insert, then this edit's delete and insert.
    QCOMPARE(m_server->requests().size(), 3);
    QCOMPARE(m_server->requests().at(1).target, QByteArray("/delete.php"));
}

void TestClubLogUploader::failedReinsertMarksModified_data()
{
    QTest::addColumn<Reply>("insertAnswer");
    // When true, the delete's handler turns upload-immediately off.
    QTest::addColumn<bool>("switchOff");     // upload immediately turned off once the delete is out
    // Both of the first two rows answer the insert badly; the third answers well, but its insert
    // is never sent.
    QTest::newRow("insert answered HTTP 500") << Reply{500, "busy"} << false;
    QTest::newRow("insert answered with a web page") << Reply{200, "<html><body>Login</body></html>"} << false;
    QTest::newRow("insert not sent") << Reply{200, "OK"} << true;
}

void TestClubLogUploader::failedReinsertMarksModified()
{
    QFETCH(Reply, insertAnswer);
    QFETCH(bool, switchOff);

    // The delete of the edit went through; the contact is off Club Log until an insert lands.
    m_server->setHandler(QStringLiteral("/realtime.php"), [insertAnswer](const HttpFixtureServer::Request &) { return insertAnswer; });
    if (switchOff) {
        m_server->setHandler(QStringLiteral("/delete.php"), [](const HttpFixtureServer::Request &) {
            // The switch is stored inside the handler, after the delete has arrived and before its
            // answer goes out, so only the insert finds it off.
            TUVO_STORED(ClubLogBase::saveUploadImmediatelyConfig(false));
            return Reply{200, "OK"};
        });
    }
    ClubLogUploader uploader;
    const qlonglong id = insertContact(QStringLiteral("OK1ABC"), QStringLiteral("Y"));
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    QSignalSpy uploaded(&uploader, &ClubLogUploader::uploadedQSO);
    uploader.updateQSOImmediately(contact(id));
    // QTRY_COMPARE keeps the event loop running until the status becomes "M" or the timeout
    // passes; "M" marks a contact whose old entry is deleted and whose new one has not landed.
    QTRY_COMPARE(contact(id).value(QStringLiteral("clublog_qso_upload_status")).toString(), QStringLiteral("M"));
    QCOMPARE(uploaded.size(), 0);
    // An insert that was never sent makes no error; a bad answer to an insert makes one.
    QCOMPARE(failed.size(), switchOff ? 0 : 1);
    // With the switch off only the delete arrives; otherwise both the delete and the insert do.
    QCOMPARE(m_server->requests().size(), switchOff ? 1 : 2);
}

void TestClubLogUploader::webPageIsNoAnswer_data()
{
    QTest::addColumn<QByteArray>("page");
    // Every page comes with status 200, so the status alone cannot reveal it; the rows cover a
    // doctype, markup after leading spaces, and a body tag without an html tag.
    QTest::newRow("HTML document") << QByteArray("<!DOCTYPE html>\n<html><head><title>Sign in</title></head></html>");
    QTest::newRow("bare markup") << QByteArray("  <html><body>Please log in</body></html>");
    QTest::newRow("a body without html") << QByteArray("<body>Proxy error</body>");
}

void TestClubLogUploader::webPageIsNoAnswer()
{
    QFETCH(QByteArray, page);
    // The real-time insert and the batch endpoint both answer with the page.
    for (const char *path : {"/realtime.php", "/putlogs.php"})
        m_server->setHandler(QString::fromLatin1(path), [page](const HttpFixtureServer::Request &) { return Reply{200, page}; });

    ClubLogUploader uploader;
    QSignalSpy finished(&uploader, &ClubLogUploader::uploadFinished);
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    QSignalSpy uploaded(&uploader, &ClubLogUploader::uploadedQSO);

    // A batch: an error, not a finish.
    const qlonglong batched = insertContact(QStringLiteral("OK1BAT"), QVariant());
    // The second argument is a map of options; here only the upload callsign is given.
    uploader.uploadQSOList({contact(batched)}, {{"uploadCallsign", kStation}});
    QVERIFY(failed.wait());
    QCOMPARE(finished.size(), 0);
    // The message has to say the answer was not Club Log's.
    QVERIFY2(failed.last().first().toString().contains(QLatin1String("not Club Log's answer")),
             qPrintable(failed.last().first().toString()));

    // A new contact in real time: not marked sent.
    const qlonglong id = insertContact(QStringLiteral("OK1NEW"), QVariant());
    uploader.insertQSOImmediately(contact(id));
    // wait() here needs a new emission, the one from the insert.
    QVERIFY(failed.wait());
    QCOMPARE(uploaded.size(), 0);
    // The status stays NULL: a web page does not count as an acknowledgement.
    QVERIFY(contact(id).value(QStringLiteral("clublog_qso_upload_status")).isNull());
}

void TestClubLogUploader::deleteNamesTheEntry_data()
{
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("datetime");
    QTest::addColumn<QString>("bandid");

    // The UTC time most rows have to produce.
    const QString last = QStringLiteral("2024-01-31 23:59:58");
    QTest::newRow("160m, UTC text") << QVariant(QStringLiteral("2024-01-31T23:59:58.000Z")) << "160m" << last << "160";
    // Text without a zone is expected to come out unchanged, as UTC; "70cm" gives bandid "70", so
    // the unit is dropped, not converted.
    QTest::newRow("70cm, no zone") << QVariant(QStringLiteral("2024-01-31 23:59:58")) << "70cm" << last << "70";
    // 00:59:58 at +01:00 is 23:59:58 UTC on the previous day, so the date goes back across the
    // month.
    QTest::newRow("2m, +01:00") << QVariant(QStringLiteral("2024-02-01T00:59:58+01:00")) << "2m" << last << "2";
    // 18:59:58 at -05:00 is 23:59:58 UTC; the upper-case "20M" still gives bandid "20".
    QTest::newRow("20M, -05:00") << QVariant(QStringLiteral("2024-01-31T18:59:58-05:00")) << "20M" << last << "20";
    // A QDateTime rather than text: 13:59:58 at an offset of 14 × 3600 = 50400 seconds is 23:59:58
    // UTC on the previous day.
    QTest::newRow("13cm, date time +14:00")
        << QVariant(QDateTime(QDate(2024, 2, 1), QTime(13, 59, 58), QTimeZone(14 * 3600))) << "13cm" << last << "13";
    // No offset to apply here, and the expected value keeps the zero seconds.
    QTest::newRow("6m, first second of a year") << QVariant(QStringLiteral("2025-01-01T00:00:00Z")) << "6m"
                                                << "2025-01-01 00:00:00" << "6";
    // An empty band gives an empty bandid, not a missing item.
    QTest::newRow("no band") << QVariant(QStringLiteral("2024-01-31T23:59:58Z")) << "" << last << "";
}

void TestClubLogUploader::deleteNamesTheEntry()
{
    QFETCH(QVariant, start);
    QFETCH(QString, band);
    QFETCH(QString, datetime);
    QFETCH(QString, bandid);

    ClubLogUploader uploader;
    // The test waits until the server has received the delete rather than for a signal of the
    // uploader.
    QSignalSpy received(m_server.get(), &HttpFixtureServer::requestReceived);
    // A callsign with slashes has to arrive unchanged in dxcall.
    uploader.deleteQSOImmediately(handMade(start, band, QStringLiteral("DL/OK1ABC/P")));
    QVERIFY(received.wait());
    QCOMPARE(m_server->requests().first().target, QByteArray("/delete.php"));
    const Items items = formItems(m_server->requests().first().body);
    // mid(4) skips the account items; the three naming items follow in this order.
    QCOMPARE(items.mid(4), (Items{{"dxcall", "DL/OK1ABC/P"}, {"datetime", datetime}, {"bandid", bandid}}));
}

void TestClubLogUploader::realtimeAbort()
{
    m_server->setHandler(QStringLiteral("/delete.php"), [](const HttpFixtureServer::Request &) {
        Reply reply;
        // With silent set, the delete of the edit is left unanswered while the test goes on.
        reply.silent = true;
        return reply;
    });
    ClubLogUploader uploader;
    QSignalSpy uploaded(&uploader, &ClubLogUploader::uploadedQSO);
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    QSignalSpy finished(&uploader, &ClubLogUploader::uploadFinished);
    QSignalSpy received(m_server.get(), &HttpFixtureServer::requestReceived);
    const qlonglong id = insertContact(QStringLiteral("OK1ABC"), QStringLiteral("Y"));
    // The update of a sent contact sends its delete first, and deleteQSOImmediately then sends a
    // second delete.
    uploader.updateQSOImmediately(contact(id));
    uploader.deleteQSOImmediately(contact(id));
    // QTRY_COMPARE runs the event loop until both deletes have arrived.
    QTRY_COMPARE(received.size(), 2);
    // The edit is still pending, waiting on the answer to its delete.
    QCOMPARE(uploader.updatesInProgress.size(), 1);

    // After the abort no pending edit and no active reply remain, and neither an error nor a
    // finish is emitted.
    uploader.abortRequest();
    QVERIFY(uploader.updatesInProgress.isEmpty());
    QVERIFY(uploader.activeReplies.isEmpty());
    sentinel(uploader);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(uploaded.size(), 1);   // the sentinel's
    // The two deletes and the sentinel's insert; the aborted edit never sent its insert.
    QCOMPARE(m_server->requests().size(), 3);
}

/* ---------------------------------------------------------------------------- batch */

void TestClubLogUploader::batchForm_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QByteArray>("answer");
    // Both rows expect success: any plain-text answer with status 200 counts, and "clear" is sent
    // as "1" or "0" according to the flag.
    QTest::newRow("clear") << true << QByteArray("Upload OK");
    QTest::newRow("keep, any plain-text answer") << false << QByteArray("whatever Club Log says");
}

void TestClubLogUploader::batchForm()
{
    QFETCH(bool, clear);
    QFETCH(QByteArray, answer);
    // The answer is captured by value for the handler.
    m_server->setHandler(QStringLiteral("/putlogs.php"), [answer](const HttpFixtureServer::Request &) { return Reply{200, answer}; });

    QSqlQuery query;
    // Every column Club Log takes, and some it does not.
    QVERIFY(query.exec(QStringLiteral(
        "INSERT INTO contacts (start_time, end_time, qsl_rdate, qsl_sdate, callsign, operator, mode, band, band_rx, "
        "freq, qsl_rcvd, lotw_qsl_rcvd, qsl_sent, dxcc, prop_mode, credit_granted, rst_sent, rst_rcvd, notes, "
        "gridsquare, vucc_grids, sat_name, station_callsign, comment, name, qth, my_gridsquare) VALUES ("
        "'2024-01-31T23:59:58.000Z', '2024-02-01T00:01:00.000Z', '2024-03-01', '2024-02-02', 'OK1ABC', 'OK1OP', "
        "'SSB', '2m', '70cm', 144.3, 'Y', 'Y', 'Y', 503, 'SAT', 'DXCC:card', '59', '57', 'a note', 'JO70', "
        "'JO70,JO71', 'QO-100', 'OK1TST', 'not sent', 'Petr', 'Praha', 'JO60')")));
    // A second contact with only a few columns, starting later than the first one.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO contacts (start_time, end_time, callsign, band, mode, freq) VALUES "
                                      "('2024-02-01T08:00:00.000Z', '2024-02-01T08:01:00.000Z', 'OK2XYZ', '40m', "
                                      "'CW', 7.01)")));
    QList<QSqlRecord> qsos;
    // Ordered by start time, so the full contact comes first and adifFieldNames(adif, 0) reads its
    // record.
    QVERIFY(query.exec(QStringLiteral("SELECT * FROM contacts ORDER BY start_time")));
    while (query.next())
        qsos << query.record();
    QCOMPARE(qsos.size(), 2);

    ClubLogUploader uploader;
    QSignalSpy finished(&uploader, &ClubLogUploader::uploadFinished);
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    QSignalSpy uploaded(&uploader, &ClubLogUploader::uploadedQSO);
    // clearFlag sets the "clear" part; uploadCallsign fills the "callsign" part.
    uploader.uploadQSOList(qsos, {{"clearFlag", clear}, {"uploadCallsign", kStation}});
    QVERIFY(finished.wait());
    QCOMPARE(failed.size(), 0);
    // A batch upload marks no single contact through uploadedQSO.
    QCOMPARE(uploaded.size(), 0);

    QCOMPARE(m_server->requests().size(), 1);
    const HttpFixtureServer::Request &request = m_server->requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.target, QByteArray("/putlogs.php"));
    // Splits the multipart body into parts, each with its own headers and body.
    const QList<Part> parts = multipartParts(request);
    // Five plain fields and the file, in a fixed order.
    QCOMPARE(parts.size(), 6);
    const QList<QByteArray> dispositions{"form-data; name=\"email\"",    "form-data; name=\"password\"",
                                         "form-data; name=\"callsign\"", "form-data; name=\"clear\"",
                                         "form-data; name=\"api\"",      "form-data; name=\"file\"; filename=\"clublog.adi\""};
    const QList<QByteArray> bodies{kEmail.toUtf8(), kPassword.toUtf8(), kStation.toUtf8(), clear ? "1" : "0",
                                   kApiKey.toUtf8()};
    for (int i = 0; i < parts.size(); ++i) {
        QCOMPARE(parts.at(i).headers.value("content-disposition"), dispositions.at(i));
        // The five plain fields carry their values as raw UTF-8 and have no content-type of their
        // own; only the file part has one.
        if (i < 5) {
            QCOMPARE(parts.at(i).body, bodies.at(i));
            QVERIFY(!parts.at(i).headers.contains("content-type"));
        }
    }
    QCOMPARE(parts.at(5).headers.value("content-type"), QByteArray("application/octet-stream"));
    const QString adif = QString::fromUtf8(parts.at(5).body);
    // The file's records equal those generateADIF builds from the same list, compared record by
    // record.
    QCOMPARE(adifRecords(parts.at(5).body), adifRecords(uploader.generateADIF(qsos)));
    // Sorted, so the order of fields inside the record does not matter. The 22 names come from 21
    // of the inserted columns: end_time, station_callsign, comment, name, qth and my_gridsquare
    // give none, and start_time gives two, QSO_DATE and TIME_ON.
    QStringList fields = adifFieldNames(adif, 0);
    fields.sort();
    QCOMPARE(fields, (QStringList{"BAND",     "BAND_RX",   "CALL",     "CREDIT_GRANTED", "DXCC",       "FREQ",
                                  "GRIDSQUARE", "LOTW_QSL_RCVD", "MODE", "NOTES",          "OPERATOR",   "PROP_MODE",
                                  "QSLRDATE", "QSLSDATE",  "QSL_RCVD", "QSL_SENT",       "QSO_DATE",   "RST_RCVD",
                                  "RST_SENT", "SAT_NAME",  "TIME_ON",  "VUCC_GRIDS"}));
    // The sparse second contact is still sent as its own record.
    QVERIFY(adifFieldNames(adif, 1).contains(QStringLiteral("CALL")));
    // The order of the list is kept in the file.
    QVERIFY(adif.indexOf(QLatin1String("OK1ABC")) < adif.indexOf(QLatin1String("OK2XYZ")));
}

void TestClubLogUploader::batchFailure()
{
    // The batch endpoint answers 500 with an empty body.
    m_server->setHandler(QStringLiteral("/putlogs.php"), [](const HttpFixtureServer::Request &) { return Reply{500, ""}; });
    ClubLogUploader uploader;
    QSignalSpy finished(&uploader, &ClubLogUploader::uploadFinished);
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    uploader.uploadQSOList({contact(insertContact(QStringLiteral("OK1ABC"), QVariant()))},
                           {{"uploadCallsign", QStringLiteral("OK1TST/P")}});
    QVERIFY(failed.wait());
    QCOMPARE(finished.size(), 0);
    const QString text = failed.first().first().toString();
    const QStringList lines = text.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Clublog Operation for Callsign OK1TST/P failed."));
    QVERIFY2(lines.at(1).contains(QLatin1String("500")), qPrintable(text));
    // The error text shows neither of the secrets nor the e-mail.
    for (const QString &secret : {kPassword, kApiKey, kEmail})
        QVERIFY2(!text.contains(secret), qPrintable(text));
    // "clear" is off unless asked for.
    QCOMPARE(multipartParts(m_server->requests().first()).value(3).body, QByteArray("0"));
}

void TestClubLogUploader::batchMissingConfiguration_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("named");
    // The second column is the wording the error message has to contain for each missing setting.
    QTest::newRow("e-mail") << "email" << "registered e-mail";
    QTest::newRow("password") << "password" << "password";
    QTest::newRow("upload callsign") << "callsign" << "upload callsign";
    QTest::newRow("application key") << "api" << "application key";
}

void TestClubLogUploader::batchMissingConfiguration()
{
    QFETCH(QString, missing);
    QFETCH(QString, named);

    // The "callsign" row removes nothing here; it passes an empty uploadCallsign below instead.
    if (missing == QLatin1String("email"))
        QVERIFY(ClubLogBase::saveUsernamePassword(QString(), QString()));
    else if (missing == QLatin1String("password"))
        CredentialStore::instance()->deletePassword(QStringLiteral("Clublog"), kEmail);
    else if (missing == QLatin1String("api"))
        QVERIFY(ClubLogBase::saveApiKey(QString()));

    ClubLogUploader uploader;
    QSignalSpy finished(&uploader, &ClubLogUploader::uploadFinished);
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    uploader.uploadQSOList({contact(insertContact(QStringLiteral("OK1ABC"), QVariant()))},
                           {{"uploadCallsign", missing == QLatin1String("callsign") ? QString() : kStation}});
    // Checked without waiting: the error is emitted during the uploadQSOList call itself.
    QCOMPARE(failed.size(), 1);
    QVERIFY2(failed.first().first().toString().contains(named), qPrintable(failed.first().first().toString()));
    QCOMPARE(finished.size(), 0);

    // Only the sentinel's insert arrived, so nothing was posted to the batch endpoint.
    sentinel(uploader);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().first().target, QByteArray("/realtime.php"));
}

void TestClubLogUploader::batchAbort()
{
    // The batch upload is left unanswered, so it is still running when the abort comes.
    m_server->setHandler(QStringLiteral("/putlogs.php"), [](const HttpFixtureServer::Request &) {
        Reply reply;
        reply.silent = true;
        return reply;
    });
    ClubLogUploader uploader;
    QSignalSpy finished(&uploader, &ClubLogUploader::uploadFinished);
    QSignalSpy failed(&uploader, &ClubLogUploader::uploadError);
    QSignalSpy received(m_server.get(), &HttpFixtureServer::requestReceived);
    uploader.uploadQSOList({contact(insertContact(QStringLiteral("OK1ABC"), QVariant()))},
                           {{"uploadCallsign", kStation}, {"clearFlag", true}});
    // The abort comes only after the request has reached the server.
    QVERIFY(received.wait());
    uploader.abortRequest();
    // The sentinel shows the uploader still sends after an abort.
    sentinel(uploader);
    QCOMPARE(finished.size(), 0);
    // The aborted batch emits neither a finish nor an error.
    QCOMPARE(failed.size(), 0);
}

/* -------------------------------------------------------------------------- trigger */

void TestClubLogUploader::triggerFollowsTheUploadedFields_data()
{
    // The data: each column in uploadedFields must turn the status to "M"; each column in the
    // second list must leave it at "Y".
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    for (const QString &column : ClubLogUploader::uploadedFields)
        QTest::newRow(qPrintable(column)) << column << "M";
    // Columns that are not uploaded, among them another service's upload status.
    for (const char *column : {"comment", "name", "qth", "my_gridsquare", "eqsl_qsl_sent", "qrzcom_qso_upload_status"})
        QTest::newRow(column) << QString::fromLatin1(column) << "Y";
}

void TestClubLogUploader::triggerFollowsTheUploadedFields()
{
    QFETCH(QString, column);
    QFETCH(QString, expected);

    // A change to the uploaded list changes this count and fails every row.
    QCOMPARE(ClubLogUploader::uploadedFields.size(), 21);
    // The contact starts as sent, so any change to "M" can only come from this update.
    const qlonglong id = insertContact(QStringLiteral("OK1ABC"), QStringLiteral("Y"));
    QSqlQuery query;
    // The column name comes from the fixed lists above.
    query.prepare(QStringLiteral("UPDATE contacts SET \"%1\" = :value WHERE id = :id").arg(column));
    // A value each column's check accepts, other than the one stored.
    QVariant value(QStringLiteral("9"));
    // start_time gets a new timestamp, columns ending in _rcvd or _sent get "R", and _status
    // columns get "N"; all others take "9".
    if (column == QLatin1String("start_time"))
        value = QStringLiteral("2024-03-03T10:00:00.000Z");
    else if (column.endsWith(QLatin1String("_rcvd")) || column.endsWith(QLatin1String("_sent")))
        value = QStringLiteral("R");
    else if (column.endsWith(QLatin1String("_status")))
        value = QStringLiteral("N");
    query.bindValue(QStringLiteral(":value"), value);
    query.bindValue(QStringLiteral(":id"), id);
    QVERIFY2(query.exec(), qPrintable(column));
    // No uploader runs in this test, so a status of "M" can only come from the database itself
    // reacting to the update.
    QCOMPARE(contact(id).value(QStringLiteral("clublog_qso_upload_status")).toString(), expected);
}

// Creates the application object and runs the private slots in the order they are declared.
QTEST_MAIN(TestClubLogUploader)
#include "tst_clubloguploader.moc"
