// The upload dialog on a real log file, with every service played by a local server and LoTW's
// TQSL by the stub script: which contacts each service's status selects, the cross-service
// rules, the form and its stored state, the TQSL location warning, the Wavelog station label,
// and the queue - order, options, write-back and its date, errors, a failing status write,
// cancel, late signals, a form state the log refuses - and that no secret shows in any log line.

#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <QScopeGuard>

#include <ctime>

#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/progressrun.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "models/uploadqsomodel.h"
#include "qslmerge/qslmergetestutil.h"
#include "service/cloudlog/cloudloguploader.h"
#include "service/clublog/clublogbase.h"
#include "service/eqsl/eqslbase.h"
#include "service/hrdlog/hrdlogbase.h"
#include "service/lotw/lotwbase.h"
#include "service/lotw/lotwuploader.h"
#include "service/qrzcom/qrzbase.h"
#include "ui/uploadqsodialog.h"
#include "uploads/multipartform.h"

using namespace ProgressRun;

namespace {

using Reply = HttpFixtureServer::Reply;

// Drives the upload dialog against a throwaway log. initTestCase stores every service's
// credentials, the TQSL stub path and its station file once for the whole run. init gives each
// test function and data row a fresh HttpFixtureServer, points each web service's root URL at it,
// installs serveAll's success handlers, empties the contacts and resets the stored form state.
// Tests add contacts through contact(), pick services with checkOnly(), and read each service's
// selection back through services(), or press Upload and wait for the dialog to close while a
// DialogAnswerer records and dismisses every message box. cleanup restores the time zone, asserts
// that none of these constants appears in a recorded log line, and releases stalled replies before
// the server is destroyed.
const QString kLotwPassword = QStringLiteral("lotw&pw=1");
// Like the LoTW password above, this value mixes characters that query strings and form bodies
// treat specially, such as '+', a space and '%'. cleanup asks the log recorder about each exact
// value.
const QString kEqslPassword = QStringLiteral("eqsl+pw %2");
const QString kClublogPassword = QStringLiteral("club&pw+3");
const QString kClublogApiKey = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
const QString kHrdCode = QStringLiteral("hrd&code=4");
const QString kQrzKey = QStringLiteral("QRZ-KEY&=5");
// Also part of the station-list path served in serveAll, so the Wavelog station request carries it
// in its URL.
const QString kWavelogKey = QStringLiteral("wl5ecretKey6");
// The own callsign. contact() makes it the default station callsign, and init stores it as the
// last-used callsign, so each new dialog's callsign filter starts on it.
const QString kCall = QStringLiteral("OK1TST");

// A contact of the own callsign; columns override or add.
qlonglong contact(const QString &callsign, const QVariantMap &columns = {})
{
    // LoTW and eQSL start at 'N' (do not send) in a new log: these are queued.
    QVariantMap row{{QStringLiteral("callsign"), callsign},
                    {QStringLiteral("lotw_qsl_sent"), QStringLiteral("Q")},
                    {QStringLiteral("eqsl_qsl_sent"), QStringLiteral("Q")},
                    {QStringLiteral("station_callsign"), kCall},
                    {QStringLiteral("my_gridsquare"), QStringLiteral("JO70FD")}};
    // QVariantMap::insert replaces an existing key, so a column given here overrides the defaults
    // above. A QVariant() stores NULL, as filters() does for station_callsign.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it)
        row.insert(it.key(), it.value());
    // Returns the new contact's id; tests verify it is positive before using it.
    return addContact(row);
}

// Wavelog's status lives in contacts_autovalue rather than in the row map contact() builds, so it
// is written separately once the contact exists. Success means exactly one row, the contact's own,
// was updated; a contact without a row there gives false.
bool setWavelogStatus(qlonglong id, const QVariant &status)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("UPDATE contacts_autovalue SET wavelog_qso_upload_status = :s WHERE contactid = :id"));
    query.bindValue(QStringLiteral(":s"), status);
    query.bindValue(QStringLiteral(":id"), id);
    return query.exec() && query.numRowsAffected() == 1;
}

QVariant wavelogValue(qlonglong id, const QString &column)
{
    QSqlQuery query;
    // A column name cannot be a bound parameter, so it is spliced into the SQL; callers pass fixed
    // names only. An invalid QVariant comes back when the query fails or the contact has no row.
    query.prepare(QStringLiteral("SELECT %1 FROM contacts_autovalue WHERE contactid = :id").arg(column));
    query.bindValue(QStringLiteral(":id"), id);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

QString sqliteToday()
{
    // SQLite computes date('now') in UTC, independent of the TZ variable that setTimeZone changes.
    // An empty string comes back if the query yields no row.
    QSqlQuery query(QStringLiteral("SELECT date('now')"));
    return query.next() ? query.value(0).toString() : QString();
}

QCheckBox *serviceBox(UploadQSODialog &dialog, int id)
{
    // services() is keyed by the service ids used throughout: 1 LoTW, 2 eQSL, 3 Clublog, 4 HRDLog,
    // 5 QRZ.com, 6 Wavelog.
    return dialog.services().value(id).checkbox;
}

// The callsigns (contacts.callsign) the last query chose for the service.
QStringList chosen(UploadQSODialog &dialog, int id)
{
    QStringList callsigns;
    // qsoIDs holds unsigned ids. Each is turned back into its callsign, so expectations can be
    // written with the callsigns the tests gave their contacts.
    for (qulonglong contactId : dialog.services().value(id).qsoIDs)
        callsigns << contactValue(qlonglong(contactId), QStringLiteral("callsign")).toString();
    // Sorted, so the comparison ignores the order in which the dialog's query returned the ids.
    callsigns.sort();
    return callsigns;
}

// The "Upload to" cell of the row of the callsign.
QString uploadTo(UploadQSODialog &dialog, const QString &callsign)
{
    auto *view = child<QTableView>(dialog, "detailQSOView");
    QAbstractItemModel *model = view->model();
    // The table has no model until a service is checked. The two sentinel strings make a failing
    // comparison show which case occurred.
    if (!model)
        return QStringLiteral("<no model>");
    // Linear search on the callsign column where the first match wins, so tests give every contact
    // a distinct callsign.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, UploadQSOModel::CallsignColumn).data().toString() == callsign)
            return model->index(row, UploadQSOModel::UploadToColumn).data().toString();
    }
    return QStringLiteral("<no row>");
}

void checkOnly(UploadQSODialog &dialog, const QList<int> &ids)
{
    // Sets all six boxes and unchecks those not listed, so the result does not depend on which
    // boxes the dialog restored from stored settings. An empty list unchecks every service.
    for (int id = 1; id <= 6; ++id)
        serviceBox(dialog, id)->setChecked(ids.contains(id));
}

void setTimeZone(const QByteArray &zone)
{
    // An empty zone removes TZ so the process returns to the system zone; cleanup calls it that
    // way after every test.
    if (zone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    // tzset makes the C runtime reread TZ; without it, local-time conversions would keep the zone
    // from before the change.
    tzset();
}

} // namespace

// Each private slot is a Qt Test function, run in declaration order. A slot ending in _data
// supplies rows to the slot of the same name without the suffix, init and cleanup wrap every
// function and every data row, and initTestCase runs once before all of them.
class TestUploadQSODialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The selection tests build a dialog and read what its queries chose, without uploading
    // anything.
    void statusSelection_data();
    void statusSelection();
    void lotwPropagationMode();
    void crossService_data();
    void crossService();
    void filters();
    void stationProfileMode();

    // The form tests check widgets, tooltips and the settings the dialog reads and stores.
    void unconfiguredServices();
    void optionGroupsAndState();
    void lotwLocationWarning_data();
    void lotwLocationWarning();
    void wavelogStationLabel();

    // The queue tests press Upload and check server requests, message boxes and the status and
    // date columns written back.
    void nothingToUpload_data();
    void nothingToUpload();
    void batchRefusalMarksNothing_data();
    void batchRefusalMarksNothing();
    void allServices_data();
    void allServices();
    void optionsMaps();
    void laterServiceSeesEarlierStatus();
    void perContactMarksAsConfirmed();
    void errorThenNext();
    void failingStatusWrite();
    void cancelStopsTheRun();
    void tqslCrash();
    void lateSignalsChangeNothing();

    void rememberedChoiceRefused_data();
    void rememberedChoiceRefused();
    void screenshot();

private:
    // Every service checked, answered by the server; returns the final box after the dialog closed.
    void serveAll();
    // Only clicks the Upload button; the caller waits for whatever follows.
    void upload(UploadQSODialog &dialog);
    // Runs the upload and waits for the dialog to close.
    bool uploadAndWait(UploadQSODialog &dialog, DialogAnswerer &answerer);

    // Created once and kept for the whole run, which is why init deletes the contacts itself.
    std::unique_ptr<TestDatabase> m_db;
    // Collects log lines for the whole run; init clears it, so matching() and showing() see only
    // the current test's lines.
    std::unique_ptr<LogRecorder> m_log;
    // Recreated in init, so each test starts with the default handlers and an empty request list;
    // cleanup destroys it.
    std::unique_ptr<HttpFixtureServer> m_server;
    // Working directory of the TQSL stub, passed through TQSL_STUB_DIR. Tests read the upload.adi
    // and args files the stub leaves there.
    QTemporaryDir m_stubWork;
};

void TestUploadQSODialog::initTestCase()
{
    // Set before any setting is read or window built; the box titles this file compares begin with
    // the same name.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
    // Credentials stored once. nothingToUpload and unconfiguredServices blank some of them and put
    // these same values back before returning.
    QVERIFY(LotwBase::saveUsernamePassword(QStringLiteral("ok1tst"), kLotwPassword));
    QVERIFY(EQSLBase::saveUsernamePassword(QStringLiteral("OK1TST"), kEqslPassword));
    QVERIFY(ClubLogBase::saveUsernamePassword(QStringLiteral("op@example.org"), kClublogPassword));
    QVERIFY(ClubLogBase::saveApiKey(kClublogApiKey));
    QVERIFY(HRDLogBase::saveUploadCode(QStringLiteral("OK1TST"), kHrdCode));
    QVERIFY(QRZBase::saveLogbookAPIKey(kQrzKey, QRZBase::getInternalAPIUsername()));
    QVERIFY(CloudlogBase::saveLogbookAPIKey(kWavelogKey));

    // TQSL is the stub; its station locations come from a throwaway ~/.tqsl.
    QVERIFY(LotwBase::saveTQSLPath(QStringLiteral(TUVO_LOTW_STUB_DIR "/tqsl")));
    qputenv("TQSL_STUB_DIR", m_stubWork.path().toLocal8Bit());
    const QString tqslDir = QDir::homePath() + QStringLiteral("/.tqsl");
    QVERIFY(QDir().mkpath(tqslDir));
    // QFile::copy does not overwrite an existing file, so a station_data left from an earlier run
    // is removed first. The copy supplies the locations that follow 'Unspecified' in the LoTW
    // location combo.
    QFile::remove(tqslDir + QStringLiteral("/station_data"));
    QVERIFY(QFile::copy(QStringLiteral(TUVO_TEST_DATA_DIR "/uploadqso/station_data"), tqslDir + QStringLiteral("/station_data")));
}

void TestUploadQSODialog::init()
{
    m_server = std::make_unique<HttpFixtureServer>();
    // listen() must succeed before url() can give the root each service is pointed at. LoTW is not
    // among them, because it runs through the TQSL stub instead of HTTP.
    QVERIFY(m_server->listen());
    const QString root = m_server->url(QString());
    EQSLBase::setRootURL(root);
    ClubLogBase::setRootURL(root);
    HRDLogBase::setRootURL(root);
    QRZBase::setLogbookRootURL(root);
    // Wavelog's endpoint setter reports failure, so it is verified like the credential writes.
    QVERIFY(CloudlogBase::setAPIEndpoint(root));
    serveAll();
    // tqslCrash switches the stub to 'crash'; this puts it back to 0 for every test.
    qputenv("TQSL_STUB_MODE", "0");
    QSqlQuery query;
    // Contacts are deleted here because the database survives between tests.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    // test_refuse_status from failingStatusWrite is an ordinary trigger that outlives its test.
    // Dropping it keeps later QRZ.com status writes possible.
    QVERIFY(query.exec(QStringLiteral("DROP TRIGGER IF EXISTS test_refuse_status")));
    for (const char *word : {"lotw", "eqsl", "clublog", "hrdlog", "qrzcom", "wavelog"})
        QVERIFY(LogParam::setUploadQSOEnabled(QLatin1String(word), false));
    QVERIFY(LogParam::setUploadQSOFilterType(0));
    // Filter type 0 and kCall as the last callsign make each new dialog filter on the callsign
    // that contact() writes.
    QVERIFY(LogParam::setUploadQSOLastCall(kCall));
    QVERIFY(LogParam::setUploadQSOLotwLastLocation(QString()));
    m_log->clear();
}

void TestUploadQSODialog::cleanup()
{
    // Runs even after a failed test, so a zone set by allServices never carries into the next one.
    setTimeZone(QByteArray());
    // Each secret is checked against the whole recorded log; on failure, the first offending
    // message is printed.
    for (const QString &secret : {kLotwPassword, kEqslPassword, kClublogPassword, kClublogApiKey, kHrdCode, kQrzKey, kWavelogKey})
        QVERIFY2(m_log->showing(secret).isEmpty(), qPrintable(m_log->showing(secret).value(0).message));
    // Replies held back by silent handlers are released before the server is destroyed.
    if (m_server)
        m_server->releaseStalled();
    m_server.reset();
}

void TestUploadQSODialog::serveAll()
{
    // One default success answer per service path: eQSL's import, Club Log's putlogs, HRDLog's
    // NewEntry, QRZ.com's /api and Wavelog's /api/qso. Tests replace single handlers to make one
    // service refuse or stall.
    m_server->setHandler(QStringLiteral("/qslcard/ImportADIF.cfm"), UploadRequests::eqslAllAdded);
    m_server->setHandler(QStringLiteral("/putlogs.php"), [](const HttpFixtureServer::Request &) { return Reply{200, "OK"}; });
    m_server->setHandler(QStringLiteral("/NewEntry.aspx"), [](const HttpFixtureServer::Request &) {
        return Reply{200, "<HRDLog><insert>1</insert></HRDLog>"};
    });
    m_server->setHandler(QStringLiteral("/api"), [](const HttpFixtureServer::Request &) { return Reply{200, "RESULT=OK&LOGID=1"}; });
    m_server->setHandler(QStringLiteral("/api/qso"), [](const HttpFixtureServer::Request &) {
        return Reply{201, R"({"status":"created","messages":[]})"};
    });
    // Returns one station, id 3 named Home. wavelogStationLabel and optionsMaps store that id, and
    // allServices waits for this request before counting upload requests.
    m_server->setHandler(QStringLiteral("/api/station_info/") + kWavelogKey, [](const HttpFixtureServer::Request &) {
        return Reply{200, R"([{"station_id":"3","station_profile_name":"Home","station_callsign":"OK1TST",)"
                          R"("station_gridsquare":"JO70FD","station_active":"1"}])"};
    });
}

void TestUploadQSODialog::upload(UploadQSODialog &dialog)
{
    // The Ok button is the one labelled '&Upload', as optionGroupsAndState checks.
    child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
}

bool TestUploadQSODialog::uploadAndWait(UploadQSODialog &dialog, DialogAnswerer &answerer)
{
    leaveProgress(answerer);
    // Shown first, because the wait below is for the dialog to become hidden.
    dialog.show();
    upload(dialog);
    // The dialog closing marks the end of the whole queue; false after 20 seconds means the run
    // never finished.
    return QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 20000);
}

/* ------------------------------------------------------------------------ selection */

void TestUploadQSODialog::statusSelection_data()
{
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("option");    // "", "no", "ignore", "clear", "reupload"
    QTest::addColumn<QString>("accepted");  // status codes chosen; "0" is NULL

    // Service id paired with the name used in the row titles.
    const QList<std::pair<int, const char *>> services = {{1, "LoTW"}, {2, "eQSL"}, {3, "Clublog"},
                                                          {4, "HRDLog"}, {5, "QRZ.com"}, {6, "Wavelog"}};
    for (const auto &[id, name] : services) {
        // LoTW's and eQSL's columns cannot hold NULL.
        QString plain = id == 6 ? QStringLiteral("0RQ") : QStringLiteral("0MmRQ");
        // Without an option, Wavelog takes NULL, R and Q, and the other services also take M and
        // m. LoTW and eQSL (ids 1 and 2) drop the '0' because statusSelection makes no NULL
        // contact for them. For example, Clublog plain expects K0, KM, Km, KQ and KR.
        if (id <= 2)
            plain.remove(QLatin1Char('0'));
        QTest::addRow("%s plain", name) << id << QString() << plain;
        QTest::addRow("%s with No", name) << id << QStringLiteral("no") << plain + QLatin1Char('N');
        QTest::addRow("%s with Ignore", name) << id << QStringLiteral("ignore") << plain + QLatin1Char('I');
    }
    // Only Club Log's Clear and Wavelog's Reupload All add Y. The last two rows check that an
    // option belonging to another service changes nothing.
    QTest::newRow("Clublog with Clear") << 3 << QStringLiteral("clear") << QStringLiteral("0MmRQY");
    QTest::newRow("Wavelog with Reupload All") << 6 << QStringLiteral("reupload") << QStringLiteral("0MmRQY");
    QTest::newRow("eQSL: Clear is Club Log's") << 2 << QStringLiteral("clear") << QStringLiteral("MmRQ");
    QTest::newRow("QRZ.com: Reupload is Wavelog's") << 5 << QStringLiteral("reupload") << QStringLiteral("0MmRQ");
}

void TestUploadQSODialog::statusSelection()
{
    QFETCH(int, service);
    QFETCH(QString, option);
    QFETCH(QString, accepted);

    // Indexed by service id. Entries 0 and 6 are empty: there is no id 0, and Wavelog's status
    // goes through setWavelogStatus instead.
    const QString columns[] = {QString(), QStringLiteral("lotw_qsl_sent"), QStringLiteral("eqsl_qsl_sent"),
                               QStringLiteral("clublog_qso_upload_status"), QStringLiteral("hrdlog_qso_upload_status"),
                               QStringLiteral("qrzcom_qso_upload_status"), QString()};
    // One contact per code, named K plus the code: K0 holds NULL and KY holds 'Y'. LoTW and eQSL
    // get no K0.
    QString codes = QStringLiteral("0MmRQNIY");
    if (service <= 2)
        codes.remove(QLatin1Char('0'));
    // The enum tables allow only some codes per column; older logs and imports hold others.
    QSqlQuery pragma;
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
    // Turns foreign keys back on however the function exits, since every later test shares the
    // database.
    const auto restore = qScopeGuard([] { QSqlQuery(QStringLiteral("PRAGMA foreign_keys = ON")); });
    // For Wavelog, each contact is first given QRZ.com 'Y' and then its own status, so any effect
    // of the QRZ.com column would show up in the selection.
    for (const QChar code : codes) {
        const QVariant status = code == QLatin1Char('0') ? QVariant() : QVariant(QString(code));
        const QString callsign = QStringLiteral("K%1").arg(code);
        // Another column set to 'Y' leaves the service's own choice untouched.
        const qlonglong id = contact(callsign, service == 6 ? QVariantMap{{QStringLiteral("qrzcom_qso_upload_status"), "Y"}}
                                                            : QVariantMap{{columns[service], status}});
        QVERIFY(id > 0);
        // Also runs for K0, where it writes NULL.
        if (service == 6)
            QVERIFY(setWavelogStatus(id, status));
    }

    UploadQSODialog dialog;
    checkOnly(dialog, {service});
    // All four option boxes are set on every row, so at most the named one is checked.
    child<QCheckBox>(dialog, "includeStatusNoCheckbox")->setChecked(option == QLatin1String("no"));
    child<QCheckBox>(dialog, "includeIgnoreCheckbox")->setChecked(option == QLatin1String("ignore"));
    child<QCheckBox>(dialog, "clublogClearCheckbox")->setChecked(option == QLatin1String("clear"));
    child<QCheckBox>(dialog, "wavelogReuploadCheckbox")->setChecked(option == QLatin1String("reupload"));

    // Expected callsigns are built from the accepted codes and sorted like chosen(). eQSL with
    // 'no' gives KM, KN, KQ, KR, Km, because upper case sorts first.
    QStringList expected;
    for (const QChar code : accepted)
        expected << QStringLiteral("K%1").arg(code);
    expected.sort();
    QCOMPARE(chosen(dialog, service), expected);
    // The count label shows the same number in parentheses.
    QCOMPARE(dialog.services().value(service).numberLabel->text(), QStringLiteral("(%1)").arg(expected.size()));
}

void TestUploadQSODialog::lotwPropagationMode()
{
    // Callsign and prop_mode pairs; the lower-case and mixed-case values probe whether LoTW's
    // exclusion ignores case.
    const QList<std::pair<const char *, QVariant>> modes = {
        {"KINT", "INTERNET"}, {"KINT2", "internet"}, {"KRPT", "Rpt"}, {"KECH", "ECH"}, {"KIRL", "irl"},
        {"KNUL", QVariant()}, {"KSAT", "SAT"}, {"KEME", "eme"}};
    for (const auto &[callsign, mode] : modes)
        QVERIFY(contact(QLatin1String(callsign), {{QStringLiteral("prop_mode"), mode}}) > 0);
    UploadQSODialog dialog;
    checkOnly(dialog, {1, 2});
    // INTERNET, RPT, ECH and IRL, in the cases given, are left out; NULL, SAT and EME stay. That
    // makes three of the eight contacts.
    QCOMPARE(chosen(dialog, 1), (QStringList{"KEME", "KNUL", "KSAT"}));
    // Only LoTW looks at the propagation mode.
    QCOMPARE(chosen(dialog, 2).size(), modes.size());
}

void TestUploadQSODialog::crossService_data()
{
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QVariantMap>("columns");
    QTest::addColumn<QString>("uploadTo");

    // Each row gives the checked ids, the columns of the single contact DL1X, and the expected
    // 'Upload to' cell: services in id order joined by ', ', where empty means no row. Club Log at
    // 'Y' is still listed when LoTW is checked and pending.
    QTest::newRow("Club Log sent, LoTW not: both") << QList<int>{1, 3} << QVariantMap{{"clublog_qso_upload_status", "Y"}}
                                                  << "LoTW, Clublog";
    QTest::newRow("Club Log sent, LoTW sent: none") << QList<int>{1, 3}
                                                   << QVariantMap{{"clublog_qso_upload_status", "Y"}, {"lotw_qsl_sent", "Y"}}
                                                   << "";
    QTest::newRow("Club Log alone follows its own status") << QList<int>{3} << QVariantMap{{"clublog_qso_upload_status", "Y"}}
                                                           << "";
    // QRZ.com at 'Y' comes back when eQSL or HRDLog is checked and pending, but not when Wavelog
    // is.
    QTest::newRow("QRZ.com follows eQSL") << QList<int>{2, 5} << QVariantMap{{"qrzcom_qso_upload_status", "Y"}}
                                          << "eQSL, QRZ.com";
    QTest::newRow("QRZ.com follows HRDLog") << QList<int>{4, 5}
                                            << QVariantMap{{"qrzcom_qso_upload_status", "Y"}, {"eqsl_qsl_sent", "Y"}}
                                            << "HRDLog, QRZ.com";
    QTest::newRow("QRZ.com does not follow Wavelog") << QList<int>{5, 6} << QVariantMap{{"qrzcom_qso_upload_status", "Y"}}
                                                     << "Wavelog";
    // HRDLog at 'Y' follows eQSL and LoTW the same way, and stays out when checked alone.
    QTest::newRow("HRDLog follows eQSL") << QList<int>{2, 4} << QVariantMap{{"hrdlog_qso_upload_status", "Y"}}
                                         << "eQSL, HRDLog";
    QTest::newRow("HRDLog follows LoTW") << QList<int>{1, 4} << QVariantMap{{"hrdlog_qso_upload_status", "Y"}}
                                         << "LoTW, HRDLog";
    QTest::newRow("HRDLog alone") << QList<int>{4} << QVariantMap{{"hrdlog_qso_upload_status", "Y"}} << "";
    // Checked in reverse order, yet the cell still lists the services in id order.
    QTest::newRow("all six in id order") << QList<int>{6, 5, 4, 3, 2, 1} << QVariantMap{}
                                         << "LoTW, eQSL, Clublog, HRDLog, QRZ.com, Wavelog";
}

void TestUploadQSODialog::crossService()
{
    QFETCH(QList<int>, checked);
    QFETCH(QVariantMap, columns);
    QFETCH(QString, uploadTo);

    QVERIFY(contact(QStringLiteral("DL1X"), columns) > 0);
    UploadQSODialog dialog;
    checkOnly(dialog, checked);
    // An empty expectation means the contact has no row and every checked service counts zero.
    if (uploadTo.isEmpty()) {
        // The leading :: reaches the helper function, which the fetched variable of the same name
        // hides.
        QCOMPARE(::uploadTo(dialog, QStringLiteral("DL1X")), QStringLiteral("<no row>"));
        for (int id : checked)
            QCOMPARE(dialog.services().value(id).numberLabel->text(), QStringLiteral("(0)"));
    } else {
        QCOMPARE(::uploadTo(dialog, QStringLiteral("DL1X")), uploadTo);
        // A service counts one exactly when its name appears in the cell; 'LoTW, Clublog' gives
        // (1) to both.
        for (int id : checked)
            QCOMPARE(dialog.services().value(id).numberLabel->text(),
                     uploadTo.contains(dialog.services().value(id).name) ? QStringLiteral("(1)") : QStringLiteral("(0)"));
    }
}

void TestUploadQSODialog::filters()
{
    // A1 and A2 differ in grid and A3 in station callsign. A5's station callsign contains a single
    // quote, and the runtime log must then hold no line with 'cannot'.
    contact(QStringLiteral("A1"), {{QStringLiteral("my_gridsquare"), QStringLiteral("JO70FD")}});
    contact(QStringLiteral("A2"), {{QStringLiteral("my_gridsquare"), QStringLiteral("JO70GE")}});
    contact(QStringLiteral("A3"), {{QStringLiteral("station_callsign"), QStringLiteral("OK2ZZ")}});
    // No station callsign: the operator counts.
    contact(QStringLiteral("A4"), {{QStringLiteral("station_callsign"), QVariant()}, {QStringLiteral("operator"), kCall}});
    const QString quoted = QStringLiteral("OK1'Q");
    contact(QStringLiteral("A5"), {{QStringLiteral("station_callsign"), quoted}, {QStringLiteral("my_gridsquare"), QStringLiteral("jn89")}});

    UploadQSODialog dialog;
    auto *callsigns = child<QComboBox>(dialog, "myCallsignCombo");
    auto *grids = child<QComboBox>(dialog, "myGridCombo");
    QCOMPARE(callsigns->currentText(), kCall);

    // No service checked: no table, empty labels.
    checkOnly(dialog, {});
    QVERIFY(!child<QTableView>(dialog, "detailQSOView")->model());
    for (int id = 1; id <= 6; ++id)
        QCOMPARE(dialog.services().value(id).numberLabel->text(), QString());

    checkOnly(dialog, {2});
    // The grid filter starts on 'Any'. eQSL takes A1, A2 and A4, because A4's NULL station
    // callsign is replaced by its operator; A3 and A5 have other callsigns.
    QCOMPARE(grids->currentIndex(), 0);
    QCOMPARE(grids->currentText(), QStringLiteral("Any"));
    QCOMPARE(chosen(dialog, 2), (QStringList{"A1", "A2", "A4"}));
    QCOMPARE(dialog.services().value(2).numberLabel->text(), QStringLiteral("(3)"));
    // Only checked services show a count.
    QCOMPARE(dialog.services().value(1).numberLabel->text(), QString());
    QCOMPARE(child<QTableView>(dialog, "detailQSOView")->model()->rowCount(), 3);

    // Choosing one grid narrows eQSL's selection to that grid's contact.
    grids->setCurrentIndex(grids->findText(QStringLiteral("JO70GE")));
    QCOMPARE(chosen(dialog, 2), QStringList{"A2"});
    QCOMPARE(dialog.services().value(2).numberLabel->text(), QStringLiteral("(1)"));

    // A callsign with a quote lists its grids and its contacts.
    callsigns->setCurrentIndex(callsigns->findText(quoted));
    // The list holds 'Any' plus the quoted callsign's only grid, upper-cased from the stored
    // 'jn89'.
    QCOMPARE(grids->count(), 2);
    QCOMPARE(grids->itemText(1), QStringLiteral("JN89"));
    QCOMPARE(chosen(dialog, 2), QStringList{"A5"});
    QVERIFY(m_log->matching(QStringLiteral("tuvo.ui.uploadqsodialog.runtime"), QStringLiteral("cannot")).isEmpty());

    // Time, callsign, mode: the shown columns.
    QAbstractItemModel *model = child<QTableView>(dialog, "detailQSOView")->model();
    // Columns 0 and 3 are Time and Upload to, and column 2 holds the mode.
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Time"));
    QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Upload to"));
    // contact() sets no start time here, so row 0 shows the default 2024-01-05 12:00 UTC,
    // formatted with the log locale's short date-time pattern with a four-digit year.
    QCOMPARE(model->index(0, 0).data().toString(),
             QDateTime(QDate(2024, 1, 5), QTime(12, 0), Qt::UTC).toString(LogLocale().formatDateTimeShortWithYYYY()));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("CW"));
}

void TestUploadQSODialog::stationProfileMode()
{
    // Both profiles are added to the shared manager and saved; the end of the test removes them
    // and saves again, so they do not outlive this test.
    StationProfile station;
    station.profile_name = QStringLiteral("portable");
    station.callsign = QStringLiteral("OK1TST/P");
    station.locator = QStringLiteral("JN79");
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    StationProfile other;
    other.profile_name = QStringLiteral("home");
    other.callsign = kCall;
    other.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(other.profile_name, other);
    QVERIFY(StationProfilesManager::instance()->save());

    // P1 matches the portable profile's callsign and locator, P2 only its callsign, and H1 the
    // home profile.
    contact(QStringLiteral("P1"), {{QStringLiteral("station_callsign"), station.callsign}, {QStringLiteral("my_gridsquare"), station.locator}});
    contact(QStringLiteral("P2"), {{QStringLiteral("station_callsign"), station.callsign}, {QStringLiteral("my_gridsquare"), QStringLiteral("JN78")}});
    contact(QStringLiteral("H1"));

    // Filter type 1 opens the dialog in station profile mode, as the checked radio button
    // confirms; init resets it to 0.
    QVERIFY(LogParam::setUploadQSOFilterType(1));
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(station.profile_name));
    UploadQSODialog dialog;
    QVERIFY(child<QRadioButton>(dialog, "myStationProfileCheckbox")->isChecked());
    QCOMPARE(child<QComboBox>(dialog, "myStationProfileCombo")->currentText(), station.profile_name);
    // The profile's callsign is in the callsign list, so the combo takes it too.
    QCOMPARE(child<QComboBox>(dialog, "myCallsignCombo")->currentText(), station.callsign);
    checkOnly(dialog, {3});
    // In profile mode the grid must match too: P2's JN78 differs from JN79, so only P1 is chosen.
    QCOMPARE(chosen(dialog, 3), QStringList{"P1"});
    QVERIFY(child<QComboBox>(dialog, "myStationProfileCombo")->toolTip().startsWith(
        QStringLiteral("The values below will be used when an input record does not contain the ADIF values<br/>")));

    // Choosing the home profile moves the selection to H1.
    child<QComboBox>(dialog, "myStationProfileCombo")->setCurrentText(other.profile_name);
    QCOMPARE(chosen(dialog, 3), QStringList{"H1"});
    // Club Log gets the profile's callsign, whatever the callsign combo shows.
    child<QComboBox>(dialog, "myCallsignCombo")->setCurrentText(station.callsign);
    QCOMPARE(dialog.uploadOptions(3).value(QStringLiteral("uploadCallsign")).toString(), kCall);

    // The current profile is cleared before both profiles are removed.
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(QString()));
    StationProfilesManager::instance()->removeProfile(station.profile_name);
    StationProfilesManager::instance()->removeProfile(other.profile_name);
    QVERIFY(StationProfilesManager::instance()->save());
}

/* ------------------------------------------------------------------------ form */

void TestUploadQSODialog::unconfiguredServices()
{
    // All six are stored as enabled, so every configured service's box opens checked.
    for (const char *word : {"lotw", "eqsl", "clublog", "hrdlog", "qrzcom", "wavelog"})
        QVERIFY(LogParam::setUploadQSOEnabled(QLatin1String(word), true));
    // Blank usernames leave LoTW and eQSL unconfigured while their passwords remain stored.
    QVERIFY(LogParam::setLotwUsername(QString()));
    QVERIFY(LogParam::setEqslUsername(QString()));
    {
        // Scoped, so the dialog is destroyed before the usernames are restored.
        UploadQSODialog dialog;
        const QString tip = QStringLiteral("Service is not configured properly.<p> Please, use <b>Settings</b> dialog to configure it.</p>");
        for (int id = 1; id <= 6; ++id) {
            QCheckBox *box = serviceBox(dialog, id);
            // Ids 1 and 2 are the unconfigured ones: disabled, unchecked despite the enabled
            // setting, and carrying the settings tooltip. The rest are enabled, checked and have
            // no tooltip.
            const bool configured = id > 2;
            QCOMPARE(box->isEnabled(), configured);
            QCOMPARE(box->isChecked(), configured);
            QCOMPARE(box->toolTip(), configured ? QString() : tip);
        }
        // isVisibleTo judges visibility relative to the dialog, which is never shown here.
        QVERIFY(!child<QGroupBox>(dialog, "lotwGroup")->isVisibleTo(&dialog));
        QVERIFY(!child<QGroupBox>(dialog, "eqslGroup")->isVisibleTo(&dialog));
    }
    QVERIFY(LogParam::setLotwUsername(QStringLiteral("ok1tst")));
    QVERIFY(LogParam::setEqslUsername(QStringLiteral("OK1TST")));
}

void TestUploadQSODialog::optionGroupsAndState()
{
    contact(QStringLiteral("S1"));
    // Stored form state that the new dialog should show.
    QVERIFY(LogParam::setUploadQSOEqslLastQTHProfile(QStringLiteral("home qth")));
    QVERIFY(LogParam::setUploadQSOEqslLastCheckComment(true));
    QVERIFY(LogParam::setCloudlogStationId(0));
    {
        UploadQSODialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Upload QSOs"));
        QCOMPARE(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->text(), QStringLiteral("&Upload"));
        QCOMPARE(child<QLineEdit>(dialog, "eqslQTHProfileEdit")->text(), QStringLiteral("home qth"));
        QVERIFY(child<QRadioButton>(dialog, "eqslQSLComment")->isChecked());
        QCOMPARE(child<QSpinBox>(dialog, "wavelogStationIDSpin")->value(), 1);   // a stored 0 shows as 1
        // Only LoTW, eQSL, Clublog and Wavelog have option groups; each stays hidden until its
        // service is checked.
        const QList<std::pair<int, const char *>> groups = {{1, "lotwGroup"}, {2, "eqslGroup"}, {3, "clublogGroup"}, {6, "wavelogGroup"}};
        for (const auto &[id, group] : groups) {
            QVERIFY(!child<QGroupBox>(dialog, group)->isVisibleTo(&dialog));
            serviceBox(dialog, id)->setChecked(true);
            QVERIFY2(child<QGroupBox>(dialog, group)->isVisibleTo(&dialog), group);
        }
        // Unchecking a service hides its group again.
        serviceBox(dialog, 3)->setChecked(false);
        QVERIFY(!child<QGroupBox>(dialog, "clublogGroup")->isVisibleTo(&dialog));
        // The QSO table stays hidden until the button is pressed, and the press also changes the
        // button's text.
        child<QPushButton>(dialog, "showQSOButton")->click();
        QVERIFY(child<QTableView>(dialog, "detailQSOView")->isVisibleTo(&dialog));
        QCOMPARE(child<QPushButton>(dialog, "showQSOButton")->text(), QStringLiteral("Hide QSOs..."));

        // Cancel stores nothing.
        child<QLineEdit>(dialog, "eqslQTHProfileEdit")->setText(QStringLiteral("changed"));
        // After Cancel, the stored QTH profile keeps its old value, and LoTW, checked above, stays
        // disabled in the settings.
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(LogParam::getUploadQSOEqslLastQTHProfile(), QStringLiteral("home qth"));
        QVERIFY(!LogParam::getUploadQSOEnabled(QStringLiteral("lotw")));
    }
    {
        // Upload stores the state, even when nothing is found to send.
        QSqlQuery query;
        // Every contact's eQSL status becomes 'Y', so the eQSL check finds nothing to send.
        QVERIFY(query.exec(QStringLiteral("UPDATE contacts SET eqsl_qsl_sent = 'Y'")));
        UploadQSODialog dialog;
        serviceBox(dialog, 2)->setChecked(true);
        child<QRadioButton>(dialog, "eqslQSLMessage")->setChecked(true);
        child<QLineEdit>(dialog, "eqslQTHProfileEdit")->setText(QStringLiteral("changed"));
        child<QSpinBox>(dialog, "wavelogStationIDSpin")->setValue(7);
        // Index 2 is the 'Nocall' location; its name is what gets stored.
        child<QComboBox>(dialog, "lotwLocationCombo")->setCurrentIndex(2);
        DialogAnswerer answerer;
        upload(dialog);
        // The dialog stops at this information box instead of starting a run.
        QVERIFY(answerer.waitForAnswered(1));
        QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Information"));
        QCOMPARE(answerer.answered().first().text, QStringLiteral("No QSO found to upload."));
        for (const auto &request : m_server->requests())   // only the Wavelog station lists
            QVERIFY2(request.target.startsWith("/api/station_info/"), request.target.constData());
        QCOMPARE(LogParam::getUploadQSOEqslLastQTHProfile(), QStringLiteral("changed"));
        QVERIFY(LogParam::getUploadQSOEqslLastCheckQSLsMsg());
        QVERIFY(!LogParam::getUploadQSOEqslLastCheckComment());
        QVERIFY(LogParam::getUploadQSOEnabled(QStringLiteral("eqsl")));
        // The stored station id is read as unsigned, hence 7u.
        QCOMPARE(LogParam::getCloudlogStationId(), 7u);
        // The location is stored by name, while the reopened combo shows it with its grid.
        QCOMPARE(LogParam::getUploadQSOLotwLastLocation(), QStringLiteral("Nocall"));
        QCOMPARE(LogParam::getUploadQSOFilterType(), 0);
        QCOMPARE(LogParam::getUploadQSOLastCall(), kCall);
    }
    // A new dialog restores the location and eQSL's checked box from the settings written above.
    UploadQSODialog again;
    QCOMPARE(child<QComboBox>(again, "lotwLocationCombo")->currentText(), QStringLiteral("Nocall (JO70)"));
    QVERIFY(serviceBox(again, 2)->isChecked());
}

void TestUploadQSODialog::lotwLocationWarning_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("grid");       // empty: "Any"
    QTest::addColumn<QString>("warning");    // empty: hidden

    // The locations come from station_data: Home holds OK1TST and FN31, Other W1AW and FN42,
    // Nocall only JO70, and Bare nothing.
    QTest::newRow("Unspecified") << "" << "W1AW" << "FN42AA" << "";
    // A four-character location grid that begins the selected grid counts as a match, so FN31
    // against FN31PR gives no warning.
    QTest::newRow("FN31 against FN31PR") << "Home" << "OK1TST" << "FN31PR" << "";
    QTest::newRow("grid Any") << "Home" << "OK1TST" << "" << "";
    QTest::newRow("grid only") << "Home" << "OK1TST" << "JO70FD" << "⚠ Location grid (FN31) does not match selected grid (JO70FD)";
    QTest::newRow("callsign only") << "Home" << "W1AW" << "FN31AA" << "⚠ Location callsign (OK1TST) does not match selected callsign (W1AW)";
    // When both callsign and grid differ, a single message covers the two.
    QTest::newRow("both") << "Other" << "OK1TST" << "JO70FD" << "⚠ Location callsign (W1AW) and grid (FN42) do not match selected filters";
    // A location without a callsign is not compared on callsign. Bare and 'Unspecified' show no
    // warning.
    QTest::newRow("no callsign in the location") << "Nocall" << "W1AW" << "JO70FD" << "";
    QTest::newRow("no callsign, other grid") << "Nocall" << "W1AW" << "FN42AA" << "⚠ Location grid (JO70) does not match selected grid (FN42AA)";
    QTest::newRow("bare location") << "Bare" << "W1AW" << "FN42AA" << "";
}

void TestUploadQSODialog::lotwLocationWarning()
{
    QFETCH(QString, location);
    QFETCH(QString, callsign);
    QFETCH(QString, grid);
    QFETCH(QString, warning);

    // Without a grid, the contact gets JO70FD and the grid combo stays on 'Any'.
    contact(QStringLiteral("L1"), {{QStringLiteral("station_callsign"), callsign},
                                   {QStringLiteral("my_gridsquare"), grid.isEmpty() ? QStringLiteral("JO70FD") : grid}});
    UploadQSODialog dialog;
    auto *locations = child<QComboBox>(dialog, "lotwLocationCombo");
    // Five entries, 'Unspecified' first. Item data holds the bare location name, which optionsMaps
    // shows going into the option map.
    QCOMPARE(locations->count(), 5);
    QCOMPARE(locations->itemText(0), QStringLiteral("Unspecified"));
    QCOMPARE(locations->itemText(1), QStringLiteral("Home (OK1TST, FN31)"));
    QCOMPARE(locations->itemText(4), QStringLiteral("Bare"));
    QCOMPARE(locations->itemData(1).toString(), QStringLiteral("Home"));

    auto *callsigns = child<QComboBox>(dialog, "myCallsignCombo");
    callsigns->setCurrentIndex(callsigns->findText(callsign));
    QCOMPARE(callsigns->currentText(), callsign);
    if (!grid.isEmpty()) {
        auto *grids = child<QComboBox>(dialog, "myGridCombo");
        grids->setCurrentIndex(grids->findText(grid));
        QCOMPARE(grids->currentText(), grid);
    }
    // findData picks a location by name; 'Unspecified' is index 0 in this list.
    locations->setCurrentIndex(location.isEmpty() ? 0 : locations->findData(location));
    auto *label = child<QLabel>(dialog, "lotwLocationWarningLabel");
    // isHidden is used rather than isVisible because the dialog is never shown, so every child
    // would count as invisible.
    QCOMPARE(!label->isHidden(), !warning.isEmpty());
    if (!warning.isEmpty())
        QCOMPARE(label->text(), warning);
}

void TestUploadQSODialog::wavelogStationLabel()
{
    QVERIFY(LogParam::setCloudlogStationId(3));
    UploadQSODialog dialog;
    auto *label = child<QLabel>(dialog, "wavelogStationIDProfileLabel");
    // The station list arrives from the server asynchronously, so the label is polled. Id 3 is the
    // one station serveAll returns.
    QTRY_COMPARE(label->text(), QStringLiteral("Home [OK1TST / JO70FD]"));
    child<QSpinBox>(dialog, "wavelogStationIDSpin")->setValue(4);
    // Id 4 is not in that list; the label changes at once, without waiting for a new request.
    QCOMPARE(label->text(), QStringLiteral("Unknown"));
}

/* ------------------------------------------------------------------------ queue */

void TestUploadQSODialog::nothingToUpload_data()
{
    QTest::addColumn<bool>("setUp");        // the services have their accounts
    QTest::addColumn<QList<int>>("checked");
    QTest::addColumn<QString>("text");

    // Every row ends at an information box with the dialog still open. The text depends on whether
    // any service has an account and whether any is checked.
    QTest::newRow("services checked, nothing to send") << true << QList<int>{2, 5} << "No QSO found to upload.";
    QTest::newRow("no service checked") << true << QList<int>{}
                                        << "No service is checked. Check the services to upload to.";
    QTest::newRow("no service set up")
        << false << QList<int>{}
        << "No upload service is set up. Enter your account of LoTW, eQSL, Clublog, HRDLog, QRZ.com or Wavelog in "
           "File > Settings, on the page Sync & QSL, then open this dialog again.";
}

void TestUploadQSODialog::nothingToUpload()
{
    QFETCH(bool, setUp);
    QFETCH(QList<int>, checked);
    QFETCH(QString, text);

    if (!setUp) {
        // Empty credentials for every service.
        QVERIFY(LotwBase::saveUsernamePassword(QString(), QString()));
        QVERIFY(EQSLBase::saveUsernamePassword(QString(), QString()));
        QVERIFY(ClubLogBase::saveUsernamePassword(QString(), QString()));
        QVERIFY(HRDLogBase::saveUploadCode(QString(), QString()));
        QVERIFY(QRZBase::saveLogbookAPIKey(QString(), QRZBase::getInternalAPIUsername()));
        QVERIFY(CloudlogBase::saveLogbookAPIKey(QString()));
    }
    // Runs on every exit, even after a failed check, so the credentials from initTestCase are back
    // for later tests.
    const auto restore = qScopeGuard([setUp] {
        if (setUp)
            return;
        QVERIFY(LotwBase::saveUsernamePassword(QStringLiteral("ok1tst"), kLotwPassword));
        QVERIFY(EQSLBase::saveUsernamePassword(QStringLiteral("OK1TST"), kEqslPassword));
        QVERIFY(ClubLogBase::saveUsernamePassword(QStringLiteral("op@example.org"), kClublogPassword));
        QVERIFY(HRDLogBase::saveUploadCode(QStringLiteral("OK1TST"), kHrdCode));
        QVERIFY(QRZBase::saveLogbookAPIKey(kQrzKey, QRZBase::getInternalAPIUsername()));
        QVERIFY(CloudlogBase::saveLogbookAPIKey(kWavelogKey));
    });
    UploadQSODialog dialog;
    checkOnly(dialog, checked);
    for (int id = 1; id <= 6; ++id)
        QCOMPARE(serviceBox(dialog, id)->isEnabled(), setUp);
    dialog.show();
    DialogAnswerer answerer;
    upload(dialog);
    QVERIFY(answerer.waitForAnswered(1));
    QCOMPARE(answerer.answered().first().title, QStringLiteral("Tuvo Information"));
    QCOMPARE(answerer.answered().first().text, text);
    // The information box does not close the dialog.
    QVERIFY(dialog.isVisible());
}

void TestUploadQSODialog::batchRefusalMarksNothing_data()
{
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("answer");    // to a batch of three contacts, with HTTP 200
    QTest::addColumn<QString>("column");       // the service's status column
    QTest::addColumn<QString>("words");        // in the warning box

    // The <BR> line breaks in an eQSL answer appear as newlines in the warning text.
    QTest::newRow("eQSL added none") << 2 << "/qslcard/ImportADIF.cfm"
                                     << QByteArray("<html>Error: No such eQSL_User<BR>\r\nResult: 0 out of 3 records added<BR>\r\n</html>")
                                     << "eqsl_qsl_sent" << "Error: No such eQSL_User\nResult: 0 out of 3 records added";
    // Two of three added still marks none of the three contacts.
    QTest::newRow("eQSL added two of three") << 2 << "/qslcard/ImportADIF.cfm"
                                             << QByteArray("Warning: bad band<BR>\r\nResult: 2 out of 3 records added<BR>")
                                             << "eqsl_qsl_sent" << "Warning: bad band\nResult: 2 out of 3 records added";
    // A page that is not the service's own answer is refused, even with HTTP 200.
    QTest::newRow("Clublog answered with a web page") << 3 << "/putlogs.php"
                                                      << QByteArray("<!DOCTYPE html><html><body>Sign in</body></html>")
                                                      << "clublog_qso_upload_status" << "not Club Log's answer";
    QTest::newRow("HRDLog answered with a web page") << 4 << "/NewEntry.aspx"
                                                     << QByteArray("<html><body><p>Maintenance</p></body></html>")
                                                     << "hrdlog_qso_upload_status" << "not HRDLog's answer";
}

void TestUploadQSODialog::batchRefusalMarksNothing()
{
    QFETCH(int, service);
    QFETCH(QString, path);
    QFETCH(QByteArray, answer);
    QFETCH(QString, column);
    QFETCH(QString, words);

    // Only this service's path gets the refusing answer; the others keep serveAll's success
    // replies.
    m_server->setHandler(path, [answer](const HttpFixtureServer::Request &) { return Reply{200, answer}; });
    QList<qlonglong> ids;
    for (const char *callsign : {"B1", "B2", "B3"})
        ids << contact(QLatin1String(callsign));
    UploadQSODialog dialog;
    checkOnly(dialog, {service});
    // All three contacts are queued, so the refusal covers a whole batch.
    QCOMPARE(dialog.services().value(service).qsoIDs.size(), 3);
    DialogAnswerer answerer;
    QVERIFY(uploadAndWait(dialog, answerer));

    for (qlonglong id : std::as_const(ids)) {
        const QVariant status = contactValue(id, column);
        // 'Y' is the sent mark, so both NULL and 'Q' pass this check.
        QVERIFY2(status.toString() != QLatin1String("Y"), qPrintable(column + QStringLiteral(" marked sent")));
    }
    // Exactly two boxes appear: the service's warning, then the run's summary.
    const auto shown = boxes(answerer);
    QCOMPARE(shown.size(), 2);
    const QString name = dialog.services().value(service).name;
    QCOMPARE(shown.at(0).title, QStringLiteral("Tuvo Warning - ") + name);
    QVERIFY2(shown.at(0).text.contains(words), qPrintable(shown.at(0).text));
    QVERIFY2(shown.at(1).text.contains(QStringLiteral("Failed: ") + name), qPrintable(shown.at(1).text));
    QVERIFY2(shown.at(1).text.contains(QLatin1String("Uploaded to: none")), qPrintable(shown.at(1).text));
}

void TestUploadQSODialog::allServices_data()
{
    QTest::addColumn<QByteArray>("zone");
    // Pacific/Kiritimati is UTC+14 and Etc/GMT+12 is UTC-12, since the Etc sign is inverted. For
    // much of the day their local date differs from UTC's, while the written dates must still
    // equal SQLite's UTC date.
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("Pacific/Kiritimati") << QByteArray("Pacific/Kiritimati");
    QTest::newRow("Etc/GMT+12") << QByteArray("Etc/GMT+12");
}

void TestUploadQSODialog::allServices()
{
    QFETCH(QByteArray, zone);
    setTimeZone(zone);

    QList<qlonglong> ids;
    for (int i = 0; i < 3; ++i)
        ids << contact(QStringLiteral("W%1AA").arg(i + 1), {{QStringLiteral("start_time"), QDateTime(QDate(2024, 1, 5), QTime(12, i), Qt::UTC)}});
    // Removed first, so the file's existence afterwards shows the stub ran in this test.
    QFile::remove(m_stubWork.filePath(QStringLiteral("upload.adi")));

    UploadQSODialog dialog;
    checkOnly(dialog, {1, 2, 3, 4, 5, 6});
    // The dialog requests the Wavelog station list on its own. Counting from after it leaves only
    // the upload requests.
    QTRY_VERIFY(!m_server->requests().isEmpty());   // the station list
    const qsizetype before = m_server->requests().size();
    DialogAnswerer answerer;
    QVERIFY(uploadAndWait(dialog, answerer));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    const auto shown = boxes(answerer);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.at(0).title, QStringLiteral("Tuvo Information"));
    QCOMPARE(shown.at(0).text, QStringLiteral("QSO(s) were uploaded to the selected services"));

    // LoTW (TQSL) first, then the services in id order: one request a batch, one a contact.
    QVERIFY(QFile::exists(m_stubWork.filePath(QStringLiteral("upload.adi"))));
    QStringList paths;
    for (qsizetype i = before; i < m_server->requests().size(); ++i) {
        const QByteArray target = m_server->requests().at(i).target;
        // The query string is cut off so only paths are compared; a target without '?' is kept
        // whole.
        paths << QString::fromLatin1(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
    }
    // eQSL and Club Log send one request for the batch, while HRDLog, QRZ.com and Wavelog send one
    // per contact: 1 + 1 + 3 + 3 + 3 = 11. LoTW makes no HTTP request, because the stub writes
    // upload.adi instead.
    QCOMPARE(paths, (QStringList{"/qslcard/ImportADIF.cfm", "/putlogs.php", "/NewEntry.aspx", "/NewEntry.aspx", "/NewEntry.aspx",
                                 "/api", "/api", "/api", "/api/qso", "/api/qso", "/api/qso"}));

    // SQLite's own UTC date, whatever the local zone.
    const QString today = sqliteToday();
    // SQLite's date must equal the UTC date, whatever TZ the data row set.
    QCOMPARE(today, QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate));
    const QList<std::pair<const char *, const char *>> columns = {
        {"lotw_qsl_sent", "lotw_qslsdate"}, {"eqsl_qsl_sent", "eqsl_qslsdate"},
        {"clublog_qso_upload_status", "clublog_qso_upload_date"}, {"hrdlog_qso_upload_status", "hrdlog_qso_upload_date"},
        {"qrzcom_qso_upload_status", "qrzcom_qso_upload_date"}};
    // For all three contacts, every status column reads 'Y' and every date column the UTC date.
    // Wavelog's pair is read from contacts_autovalue.
    for (qlonglong id : ids) {
        for (const auto &[status, date] : columns) {
            QCOMPARE(contactValue(id, QLatin1String(status)).toString(), QStringLiteral("Y"));
            QCOMPARE(contactValue(id, QLatin1String(date)).toString(), today);
        }
        QCOMPARE(wavelogValue(id, QStringLiteral("wavelog_qso_upload_status")).toString(), QStringLiteral("Y"));
        QCOMPARE(wavelogValue(id, QStringLiteral("wavelog_qso_upload_date")).toString(), today);
    }
}

void TestUploadQSODialog::optionsMaps()
{
    contact(QStringLiteral("O1"));
    QVERIFY(LogParam::setCloudlogStationId(3));
    UploadQSODialog dialog;
    // LoTW's map is empty while 'Unspecified' is selected; index 1 adds the location's name, not
    // its display text.
    QCOMPARE(dialog.uploadOptions(1), QVariantMap());
    child<QComboBox>(dialog, "lotwLocationCombo")->setCurrentIndex(1);
    QCOMPARE(dialog.uploadOptions(1), (QVariantMap{{"tqsl_location", "Home"}}));
    child<QLineEdit>(dialog, "eqslQTHProfileEdit")->setText(QStringLiteral(" qth "));
    child<QRadioButton>(dialog, "eqslQSLComment")->setChecked(true);
    // The QTH profile is passed untrimmed. The Comment radio sets commentasqslmsg and leaves
    // disableqslmsg false.
    QCOMPARE(dialog.uploadOptions(2), (QVariantMap{{"qthprofile", " qth "}, {"disableqslmsg", false}, {"commentasqslmsg", true}}));
    child<QCheckBox>(dialog, "clublogClearCheckbox")->setChecked(true);
    // uploadCallsign is the selected callsign, kCall.
    QCOMPARE(dialog.uploadOptions(3), (QVariantMap{{"uploadCallsign", kCall}, {"clearFlag", true}}));
    // HRDLog and QRZ.com take no options.
    QCOMPARE(dialog.uploadOptions(4), QVariantMap());
    QCOMPARE(dialog.uploadOptions(5), QVariantMap());
    // Wavelog's map is whatever the uploader builds for the stored station id 3.
    QCOMPARE(dialog.uploadOptions(6), CloudlogUploader::generateUploadConfigMap(3));

    // The location reaches TQSL's command line.
    checkOnly(dialog, {1});
    DialogAnswerer answerer;
    QVERIFY(uploadAndWait(dialog, answerer));
    QFile args(m_stubWork.filePath(QStringLiteral("args")));
    QVERIFY(args.open(QIODevice::ReadOnly));
    // The stub leaves its arguments in 'args'; split on newlines, one line must be exactly the
    // location name.
    QVERIFY(args.readAll().split('\n').contains("Home"));
}

void TestUploadQSODialog::laterServiceSeesEarlierStatus()
{
    const qlonglong id = contact(QStringLiteral("E1"));
    UploadQSODialog dialog;
    checkOnly(dialog, {1, 2, 5});
    DialogAnswerer answerer;
    QVERIFY(uploadAndWait(dialog, answerer));
    // QRZ.com's record carries what LoTW and eQSL wrote before it.
    const HttpFixtureServer::Request *qrz = nullptr;
    // E1 is the only contact, so the request to exactly /api is QRZ.com's record of it.
    for (const auto &request : m_server->requests()) {
        if (request.target == "/api")
            qrz = &request;
    }
    QVERIFY(qrz);
    // The body is form-encoded, where '+' stands for a space; fromPercentEncoding leaves '+'
    // alone, so it is replaced first.
    const QString body = QUrl::fromPercentEncoding(QByteArray(qrz->body).replace('+', ' '));
    // One-character ADIF fields holding Y, matched without regard to case.
    QVERIFY2(body.contains(QLatin1String("<lotw_qsl_sent:1>Y"), Qt::CaseInsensitive), qPrintable(body));
    QVERIFY2(body.contains(QLatin1String("<eqsl_qsl_sent:1>Y"), Qt::CaseInsensitive), qPrintable(body));
    QCOMPARE(contactValue(id, QStringLiteral("qrzcom_qso_upload_status")).toString(), QStringLiteral("Y"));
}

// HRDLog marks each contact the service confirmed while the batch still runs; a cancel keeps
// those marks and leaves the unconfirmed one unmarked.
void TestUploadQSODialog::perContactMarksAsConfirmed()
{
    int asked = 0;
    // Counts HRDLog requests. The third is never answered, so the run halts inside the batch after
    // two contacts are confirmed.
    m_server->setHandler(QStringLiteral("/NewEntry.aspx"), [&asked](const HttpFixtureServer::Request &) {
        Reply reply{200, "<HRDLog><insert>1</insert></HRDLog>"};
        reply.silent = ++asked == 3;
        return reply;
    });
    QList<qlonglong> ids;
    // H0, H1 and H2 start one minute apart.
    for (int i = 0; i < 3; ++i)
        ids << contact(QStringLiteral("H%1").arg(i), {{QStringLiteral("start_time"), QDateTime(QDate(2024, 1, 5), QTime(12, i), Qt::UTC)}});
    UploadQSODialog dialog;
    checkOnly(dialog, {4});
    dialog.show();
    DialogAnswerer answerer;
    leaveProgress(answerer);
    upload(dialog);
    // Polls up to 15 seconds for the second contact's mark, which can only follow the second
    // reply.
    QTRY_VERIFY_WITH_TIMEOUT(contactValue(ids.at(1), QStringLiteral("hrdlog_qso_upload_status")).toString() == QLatin1String("Y"), 15000);
    QCOMPARE(contactValue(ids.at(0), QStringLiteral("hrdlog_qso_upload_status")).toString(), QStringLiteral("Y"));
    QProgressDialog *progress = visibleProgress(dialog);
    QVERIFY(progress);
    // The progress window counts contacts: maximum 3, and value 2 after two confirmations.
    QCOMPARE(progress->maximum(), 3);
    QCOMPARE(progress->value(), 2);
    // The progress window's push button cancels the run.
    progress->findChild<QPushButton *>()->click();
    QTRY_VERIFY(!dialog.isVisible());
    // The unanswered third contact stays NULL, while the first keeps both its mark and the UTC
    // date.
    QVERIFY(contactValue(ids.at(2), QStringLiteral("hrdlog_qso_upload_status")).isNull());
    QCOMPARE(contactValue(ids.at(0), QStringLiteral("hrdlog_qso_upload_date")).toString(), sqliteToday());
}

void TestUploadQSODialog::errorThenNext()
{
    // QRZ.com refuses with HTTP 200 and a reason containing HTML tags.
    m_server->setHandler(QStringLiteral("/api"), [](const HttpFixtureServer::Request &) {
        return Reply{200, "RESULT=FAIL&REASON=<b>duplicate</b> contact"};
    });
    const qlonglong id = contact(QStringLiteral("R1"));
    UploadQSODialog dialog;
    checkOnly(dialog, {5, 6});
    QList<Qt::TextFormat> formats;
    DialogAnswerer answerer;
    // Runs as each box is answered and records the text format of the boxes visible then, so the
    // first entry belongs to the QRZ.com warning.
    answerer.setObserver([&formats](const DialogAnswerer::Answered &) {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible())
                formats.append(box->textFormat());
        }
    });
    QVERIFY(uploadAndWait(dialog, answerer));
    const auto shown = boxes(answerer);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).title, QStringLiteral("Tuvo Warning - QRZ.com"));
    QCOMPARE(shown.at(0).text, QStringLiteral("Cannot upload the QSO(s): <b>duplicate</b> contact"));
    // Plain text shows the tags as typed instead of rendering them.
    QCOMPARE(formats.value(0), Qt::PlainText);
    // Wavelog still ran, and the last word is truthful.
    QCOMPARE(wavelogValue(id, QStringLiteral("wavelog_qso_upload_status")).toString(), QStringLiteral("Y"));
    // Wavelog still ran after the failure, while QRZ.com's status stays NULL.
    QVERIFY(contactValue(id, QStringLiteral("qrzcom_qso_upload_status")).isNull());
    // The summary titled 'Upload' names each service under one heading.
    QCOMPARE(shown.at(1).title, QStringLiteral("Tuvo Warning - Upload"));
    QVERIFY2(shown.at(1).text.contains(QLatin1String("Uploaded to: Wavelog")), qPrintable(shown.at(1).text));
    QVERIFY2(shown.at(1).text.contains(QLatin1String("Failed: QRZ.com")), qPrintable(shown.at(1).text));
    QVERIFY2(shown.at(1).text.contains(QLatin1String("Cancelled or not run: none")), qPrintable(shown.at(1).text));
}

void TestUploadQSODialog::failingStatusWrite()
{
    const qlonglong first = contact(QStringLiteral("F1"), {{QStringLiteral("start_time"), QDateTime(QDate(2024, 1, 5), QTime(10, 0), Qt::UTC)}});
    const qlonglong second = contact(QStringLiteral("F2"));
    QSqlQuery query;
    // Any update of the QRZ.com status column aborts; init drops the trigger again before later
    // tests.
    QVERIFY2(query.exec(QStringLiteral("CREATE TRIGGER test_refuse_status BEFORE UPDATE OF qrzcom_qso_upload_status ON contacts "
                                       "BEGIN SELECT RAISE(ABORT, 'refused by test'); END")),
             qPrintable(query.lastError().text()));
    UploadQSODialog dialog;
    checkOnly(dialog, {5, 6});
    DialogAnswerer answerer;
    QVERIFY(uploadAndWait(dialog, answerer));
    const auto shown = boxes(answerer);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).title, QStringLiteral("Tuvo Warning - QRZ.com"));
    // The service accepted the records, but writing the marks failed, and that is reported as
    // QRZ.com's failure.
    QCOMPARE(shown.at(0).text, QStringLiteral("Cannot update QSO Status"));
    // QRZ.com's marks are not written; Wavelog still took both.
    for (qlonglong id : {first, second}) {
        QVERIFY(contactValue(id, QStringLiteral("qrzcom_qso_upload_status")).isNull());
        QCOMPARE(wavelogValue(id, QStringLiteral("wavelog_qso_upload_status")).toString(), QStringLiteral("Y"));
    }
    QVERIFY(shown.at(1).text.contains(QLatin1String("Failed: QRZ.com")));
}

void TestUploadQSODialog::cancelStopsTheRun()
{
    Reply stalled;
    stalled.silent = true;
    // eQSL's request is received but never answered, holding the run at eQSL's step.
    m_server->setHandler(QStringLiteral("/qslcard/ImportADIF.cfm"), [stalled](const HttpFixtureServer::Request &) { return stalled; });
    const qlonglong id = contact(QStringLiteral("C1"));
    UploadQSODialog dialog;
    checkOnly(dialog, {1, 2, 5});
    dialog.show();
    DialogAnswerer answerer;
    leaveProgress(answerer);
    upload(dialog);
    // Waits until eQSL's request reaches the server, which comes only after LoTW's step in the
    // queue.
    QTRY_VERIFY_WITH_TIMEOUT([this] {
        for (const auto &request : m_server->requests()) {
            if (request.target.startsWith("/qslcard/ImportADIF.cfm"))
                return true;
        }
        return false;
    }(), 15000);
    QProgressDialog *progress = nullptr;
    QTRY_VERIFY((progress = visibleProgress(dialog)));
    // The label names the service being uploaded.
    QCOMPARE(progress->labelText(), QStringLiteral("Uploading to eQSL"));
    progress->findChild<QPushButton *>()->click();
    QTRY_VERIFY(!dialog.isVisible());
    QVERIFY(m_server->roundTripAfterStoreRead());

    // LoTW finished before the cancel and keeps its mark; eQSL stays 'Q', and QRZ.com is never
    // asked.
    QCOMPARE(contactValue(id, QStringLiteral("lotw_qsl_sent")).toString(), QStringLiteral("Y"));
    QCOMPARE(contactValue(id, QStringLiteral("eqsl_qsl_sent")).toString(), QStringLiteral("Q"));
    QVERIFY(contactValue(id, QStringLiteral("qrzcom_qso_upload_status")).isNull());
    for (const auto &request : m_server->requests())
        QVERIFY(request.target != "/api");
    const auto shown = boxes(answerer);
    // A cancel shows only the summary, with no warning box.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.at(0).text.contains(QLatin1String("Uploaded to: LoTW")), qPrintable(shown.at(0).text));
    QVERIFY2(shown.at(0).text.contains(QLatin1String("Failed: none")), qPrintable(shown.at(0).text));
    QVERIFY2(shown.at(0).text.contains(QLatin1String("Cancelled or not run: eQSL, QRZ.com")), qPrintable(shown.at(0).text));
}

void TestUploadQSODialog::tqslCrash()
{
    // The stub is told to crash instead of uploading; init resets the mode.
    qputenv("TQSL_STUB_MODE", "crash");
    const qlonglong id = contact(QStringLiteral("T1"));
    UploadQSODialog dialog;
    checkOnly(dialog, {1, 2});
    DialogAnswerer answerer;
    QVERIFY(uploadAndWait(dialog, answerer));
    const auto shown = boxes(answerer);
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).title, QStringLiteral("Tuvo Warning - LoTW"));
    // Only the prefix is compared; the crash text after it is not.
    QVERIFY(shown.at(0).text.startsWith(QLatin1String("Cannot upload the QSO(s): ")));
    // LoTW keeps 'Q', while eQSL, next in the queue, still runs and marks 'Y'.
    QCOMPARE(contactValue(id, QStringLiteral("lotw_qsl_sent")).toString(), QStringLiteral("Q"));
    QCOMPARE(contactValue(id, QStringLiteral("eqsl_qsl_sent")).toString(), QStringLiteral("Y"));
    QVERIFY(shown.at(1).text.contains(QLatin1String("Failed: LoTW")));
}

void TestUploadQSODialog::lateSignalsChangeNothing()
{
    Reply stalled;
    stalled.silent = true;
    // QRZ.com never answers, so its step stays open until the test emits its outcome itself.
    m_server->setHandler(QStringLiteral("/api"), [stalled](const HttpFixtureServer::Request &) { return stalled; });
    const qlonglong id = contact(QStringLiteral("Z1"));
    // Z2 has eQSL and QRZ.com at 'N', outside both selections, so any mark on it could only come
    // from a stray signal.
    const qlonglong other = contact(QStringLiteral("Z2"), {{QStringLiteral("eqsl_qsl_sent"), "N"}, {QStringLiteral("qrzcom_qso_upload_status"), "N"}});

    // On the heap, so the test can destroy it at the end and check that nothing fires afterwards.
    auto dialog = std::make_unique<UploadQSODialog>();
    checkOnly(*dialog, {2, 5});
    dialog->show();
    DialogAnswerer answerer;
    leaveProgress(answerer);
    upload(*dialog);
    QTRY_VERIFY_WITH_TIMEOUT(contactValue(id, QStringLiteral("eqsl_qsl_sent")).toString() == QLatin1String("Y"), 15000);
    QProgressDialog *progress = nullptr;
    QTRY_VERIFY((progress = visibleProgress(*dialog)) && progress->labelText() == QLatin1String("Uploading to QRZ.com"));

    // eQSL's step is over: its signals reach nobody.
    GenericQSOUploader *eqsl = dialog->services().value(2).uploader;
    GenericQSOUploader *qrz = dialog->services().value(5).uploader;
    // Signals from the eQSL uploader, whose step is over: a success for Z2, an error and a finish.
    // None of them may mark Z2, show a box or end the run.
    emit eqsl->uploadedQSO(qulonglong(other));
    emit eqsl->uploadError(QStringLiteral("late"));
    emit eqsl->uploadFinished();
    QTest::qWait(100);
    QCOMPARE(contactValue(other, QStringLiteral("eqsl_qsl_sent")).toString(), QStringLiteral("N"));
    QCOMPARE(boxes(answerer).size(), 0);
    QVERIFY(visibleProgress(*dialog));

    // QRZ.com's own outcome, then a second one after it: only the first counts.
    emit qrz->uploadFinished();
    // The manual finish ends QRZ.com's step and the whole run, so the dialog closes.
    QTRY_VERIFY(!dialog->isVisible());
    // Emitted after the end: still only the one success box, and Z2 stays unmarked.
    emit qrz->uploadError(QStringLiteral("after the end"));
    emit qrz->uploadedQSO(qulonglong(other));
    QTest::qWait(200);
    QCOMPARE(boxes(answerer).size(), 1);
    QCOMPARE(boxes(answerer).at(0).text, QStringLiteral("QSO(s) were uploaded to the selected services"));
    QVERIFY(contactValue(other, QStringLiteral("qrzcom_qso_upload_status")).toString() == QLatin1String("N"));

    // Closed and gone: nothing waits to be handled.
    dialog.reset();
    QTest::qWait(100);
    QCOMPARE(boxes(answerer).size(), 1);
}

void TestUploadQSODialog::rememberedChoiceRefused_data()
{
    QTest::addColumn<QString>("row");   // the row of log_param the log refuses

    // log_param row names; the trigger matches each one exactly.
    QTest::newRow("first row: a service's check box") << "uploadqso/lotw/enabled";
    QTest::newRow("the callsign") << "uploadqso/lastcall";
    QTest::newRow("the Wavelog station") << "services/cloudlog/logbook/stationid";
    QTest::newRow("last row: the LoTW location") << "uploadqso/lotw/last_location";
}

// The form's state is only what the next opening offers: one of its rows refused by the log
// leaves every row as it was and gets a log line, and the upload runs and marks its contacts.
void TestUploadQSODialog::rememberedChoiceRefused()
{
    QFETCH(QString, row);

    const qlonglong id = contact(QStringLiteral("R1"));
    QSqlQuery query;
    // A TEMP trigger lives only on this connection. It aborts inserting the named row into
    // main.log_param, and the guard below drops it on any exit.
    QVERIFY2(query.exec(QStringLiteral("CREATE TEMP TRIGGER test_refuse_form BEFORE INSERT ON main.log_param WHEN "
                                       "NEW.name = '%1' BEGIN SELECT RAISE(ABORT, 'refused by test'); END")
                            .arg(row)),
             qPrintable(query.lastError().text()));
    const auto dropTrigger = qScopeGuard([] { QSqlQuery().exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.test_refuse_form")); });
    // Snapshot of the form's rows sorted by name, so the state before and after can be compared
    // whole.
    const auto formRows = [] {
        QSqlQuery rows(QStringLiteral("SELECT name || '=' || value FROM log_param WHERE name LIKE 'uploadqso/%' OR "
                                      "name = 'services/cloudlog/logbook/stationid' ORDER BY name"));
        QStringList result;
        while (rows.next())
            result << rows.value(0).toString();
        return result;
    };
    const QStringList before = formRows();

    UploadQSODialog dialog;
    checkOnly(dialog, {6});
    DialogAnswerer answerer;
    QVERIFY(uploadAndWait(dialog, answerer));
    // The refused settings write does not stop the upload or its marks.
    QCOMPARE(wavelogValue(id, QStringLiteral("wavelog_qso_upload_status")).toString(), QStringLiteral("Y"));
    QCOMPARE(formRows(), before);
    // Exactly one log line reports the refusal.
    QCOMPARE(m_log->matching(QStringLiteral("tuvo.ui.uploadqsodialog.runtime"),
                             QStringLiteral("The upload choices were not remembered")).size(),
             1);
}

void TestUploadQSODialog::screenshot()
{
    Screenshot shot(QStringLiteral("uploadqsodialog.png"), Screenshot::Keep::Always);
    // Four contacts give the table visible rows.
    for (int i = 0; i < 4; ++i)
        contact(QStringLiteral("G%1ABC").arg(i));
    UploadQSODialog dialog;
    checkOnly(dialog, {1, 2, 3, 4, 5, 6});
    child<QPushButton>(dialog, "showQSOButton")->click();
    // At least 700 by 700, so the groups and the table all get room.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(700, 700)));
    dialog.show();
    // The window must be exposed before grab() returns painted pixels.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage image = dialog.grab().toImage();
    QVERIFY(shot.save(image));
    // Each named part must be visible and more than 10 pixels tall in the shown layout.
    for (const char *name : {"groupBox", "eqslGroup", "clublogGroup", "lotwGroup", "wavelogGroup", "detailQSOView", "buttonBox"}) {
        auto *widget = child<QWidget>(dialog, name);
        QVERIFY2(widget->isVisible(), name);
        QVERIFY2(widget->height() > 10, name);
    }
    QCOMPARE(child<QTableView>(dialog, "detailQSOView")->model()->rowCount(), 4);
    // Samples every third pixel; more than three distinct colours shows the grab is not blank.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            colours.insert(image.pixel(x, y));
    QVERIFY(colours.size() > 3);
}

// QTEST_MAIN creates the application object and runs every private slot of the class in order.
QTEST_MAIN(TestUploadQSODialog)
#include "tst_uploadqsodialog.moc"
