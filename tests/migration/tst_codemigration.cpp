// The code steps of the schema migration on a migrated database: settings carried from the old
// settings store into log_param and removed there, selected profiles, card files, the plain
// twins of international texts, the log id and the own-station and profile zones.
//
// The old store is the program's own QSettings file, written as an old version left it: typed
// values in an INI file under a temporary config home, read back from disk by the step.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "core/dbschemamigration.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "reference/referencetables.h"

using namespace ReferenceTables;

namespace {

// Holds one data row for settingsMoveIntoDatabase: the row's tag, the old store to write and the
// log_param rows expected afterwards.
struct MoveCase
{
    // Used as the QTest row tag; singleMoves sets it to the one old key the case writes.
    const char *name;
    // Old key to typed value, written as-is into the INI store, so a QDate, bool, QStringList or
    // QSet<int> arrives as that type.
    QVariantMap oldValues;
    // A setting may give more than one row; the list is sorted before comparing, so its order does
    // not matter.
    QStringList rows;   // "name|value" of log_param afterwards
};

// Builds a byte array that is not plain text, so the step must carry it as binary. The explicit
// size of 3 keeps the leading zero byte, which a plain C string would end at. The tag makes each
// state distinct.
QByteArray widgetState(const char *tag)
{
    return QByteArray("\x00\xff\x01", 3) + tag;
}

// Gives the expected text of a binary setting: its Base64, which is pure ASCII and so read as
// Latin-1.
QString base64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// One case per key that moves on its own: an old value of the type an old version wrote and
// the row it must give.
QList<MoveCase> singleMoves()
{
    // Makes a case whose row tag is the old key and whose store holds only that key.
    const auto move = [](const char *oldKey, const QVariant &value, const QStringList &rows) {
        return MoveCase{oldKey, {{QString::fromLatin1(oldKey), value}}, rows};
    };
    // The expected rows show the conversions the step applies. A bool becomes 1 or 0. A QDate
    // becomes ISO text, so 2024-03-05. A text list or int set is joined with commas.
    // eqsl/last_QTHProfile is the one key that gives two rows.
    return {
        move("qrzcom/username", "OK1ABC", {"services/qrzcom/callbook/username|OK1ABC"}),
        move("clublog/email", "op@example.org", {"services/clublog/logbook/regemail|op@example.org"}),
        move("clublog/upload_immediately", true, {"services/clublog/logbook/uploadimmediately|1"}),
        move("eqsl/username", "OK1ABC", {"services/eqsl/logbook/username|OK1ABC"}),
        move("eqsl/last_update", QDate(2024, 3, 5), {"downloadqsl/eqsl/lastdate|2024-03-05"}),
        move("eqsl/last_qsoqsl", false, {"downloadqsl/eqsl/qsoqsl|0"}),
        move("eqsl/last_QTHProfile", "Home QTH",
             {"downloadqsl/eqsl/lastqthprofile|Home QTH", "uploadqso/eqsl/last_QTHProfile|Home QTH"}),
        move("hamqth/username", "ok1abc", {"services/hamqth/callbook/username|ok1abc"}),
        move("hrdlog/callsign", "OK1ABC", {"services/hrdlog/logbook/regcallsign|OK1ABC"}),
        move("hrdlog/onair", true, {"services/hrdlog/logbook/onair|1"}),
        move("vhc/username", "OK1ABC", {"services/vhc/chat/username|OK1ABC"}),
        move("lotw/username", "ok1abc", {"services/lotw/callbook/username|ok1abc"}),
        move("lotw/tqsl", "/usr/bin/tqsl", {"services/lotw/callbook/tqsl|/usr/bin/tqsl"}),
        move("lotw/last_update", QDate(2023, 12, 31), {"downloadqsl/lotw/lastdate|2023-12-31"}),
        move("lotw/last_qsoqsl", true, {"downloadqsl/lotw/qsoqsl|1"}),
        move("callbook/primary", "QRZ", {"callbook/primary|QRZ"}),
        move("callbook/secondary", "HamQTH", {"callbook/secondary|HamQTH"}),
        move("callbook/weblookupurl", "https://www.qrz.com/db/<DXCALL>",
             {"callbook/weblookupurl|https://www.qrz.com/db/<DXCALL>"}),
        move("network/notification/qso/adi_addrs", "127.0.0.1:1234", {"network/notif/log/qso/addrs|127.0.0.1:1234"}),
        move("network/notification/dxspot/addrs", "127.0.0.1:1235 10.0.0.2:1235",
             {"network/notif/dxc/spot/addrs|127.0.0.1:1235 10.0.0.2:1235"}),
        move("network/notification/wsjtx/cqspot/addrs", "127.0.0.1:1236",
             {"network/notif/wsjtx/cqspot/addrs|127.0.0.1:1236"}),
        move("network/notification/alerts/spot/addrs", "127.0.0.1:1237",
             {"network/notif/alerts/spot/addrs|127.0.0.1:1237"}),
        move("network/notification/rig/state/addrs", "127.0.0.1:1238", {"network/notif/rig/state/addrs|127.0.0.1:1238"}),
        move("network/wsjtx_port", 2238, {"network/listener/wsjtx/port|2238"}),
        move("network/wsjtx_forward", "127.0.0.1:2239", {"network/forwarder/wsjtx/addrs|127.0.0.1:2239"}),
        move("network/wsjtx_multicast", true, {"network/listener/wsjtx/multicast/join|1"}),
        move("network/wsjtx_multicast_addr", "224.0.0.1", {"network/listener/wsjtx/multicast/addr|224.0.0.1"}),
        move("network/wsjtx_multicast_ttl", 4, {"network/listener/wsjtx/multicast/ttl|4"}),
        move("memberlists/enabled", QStringList{"AGCW", "HSC"}, {"memberlist/enabledlists|AGCW,HSC"}),
        move("alert/alert_aging", 15, {"alert/aging|15"}),
        move("alert/state", widgetState("alert"), {"alert/widgetstate|" + base64(widgetState("alert"))}),
        move("cwconsole/sendWord", true, {"cwconsole/sendword|1"}),
        move("chat/last_selected_room", 3, {"chat/selectedroom|3"}),
        move("newcontact/frequency", 14.074, {"newcontact/freq|14.074"}),
        move("newcontact/mode", "SSB", {"newcontact/mode|SSB"}),
        move("newcontact/submode", "USB", {"newcontact/submode|USB"}),
        move("newcontact/power", 100.5, {"newcontact/power|100.5"}),
        move("newcontact/tabindex", 2, {"newcontact/tabindex|2"}),
        move("newcontact/qslsent", "Q", {"newcontact/sqlsent|Q"}),
        move("newcontact/lotwqslsent", "N", {"newcontact/lotwsqlsent|N"}),
        move("newcontact/eqslqslsent", "Y", {"newcontact/eqslsqlsent|Y"}),
        move("newcontact/qslsentvia", "B", {"newcontact/qslvia|B"}),
        move("newcontact/propmode", "SAT", {"newcontact/propmode|SAT"}),
        move("newcontact/tabsexpanded", false, {"newcontact/tabsexpand|0"}),
        move("newcontact/satname", "AO-7", {"newcontact/satname|AO-7"}),
        move("wsjtx/filter_dxcc_status", 7u, {"wsjtx/filter/dxccstatus|7"}),
        move("wsjtx/filter_cont_regexp", "NOTHING|EU", {"wsjtx/filter/contregexp|NOTHING|EU"}),
        move("wsjtx/filter_distance", 500, {"wsjtx/filter/distance|500"}),
        move("wsjtx/filter_snr", -10, {"wsjtx/filter/snr|-10"}),
        move("wsjtx/filter_dx_member_list", QStringList{"HSC"}, {"wsjtx/filter/memberlists|HSC"}),
        move("wsjtx/state", widgetState("wsjtx"), {"wsjtx/widgetstate|" + base64(widgetState("wsjtx"))}),
        move("dxc/filter_dxcc_status", 3u, {"dxc/filter/dx/dxccstatus|3"}),
        move("dxc/filter_cont_regexp", "NOTHING|EU|NA", {"dxc/filter/dx/contregexp|NOTHING|EU|NA"}),
        move("dxc/filter_spotter_cont_regexp", "NOTHING|EU", {"dxc/filter/spotter/contregexp|NOTHING|EU"}),
        move("dxc/filter_deduplication", true, {"dxc/filter/dedup|1"}),
        move("dxc/filter_duplicationtime", 60, {"dxc/filter/deduptime|60"}),
        move("dxc/filter_deduplicationfreq", 5, {"dxc/filter/dedupfreq|5"}),
        move("dxc/filter_dx_member_list", QStringList{"AGCW", "DIG"}, {"dxc/filter/dx/memberlists|AGCW,DIG"}),
        move("dxc/autoconnect", true, {"dxc/autoconnect|1"}),
        move("dxc/keepqsos", false, {"dxc/keepqsos|0"}),
        move("dxc/dxtablestate", widgetState("dx"), {"dxc/dxtablestate|" + base64(widgetState("dx"))}),
        move("dxc/wcytablestate", widgetState("wcy"), {"dxc/wcytablestate|" + base64(widgetState("wcy"))}),
        move("dxc/wwvtablestate", widgetState("wwv"), {"dxc/wwvtablestate|" + base64(widgetState("wwv"))}),
        move("dxc/toalltablestate", widgetState("toall"), {"dxc/toalltablestate|" + base64(widgetState("toall"))}),
        move("dxc/consolefontsize", 11, {"dxc/console/fontsize|11"}),
        move("dxc/servers", QStringList{"hamqth.com:7300", "OK1ABC@dxc.example.org:8000"},
             {"dxc/serverlist|hamqth.com:7300,OK1ABC@dxc.example.org:8000"}),
        move("dxc/last_server", "hamqth.com:7300", {"dxc/lastserver|hamqth.com:7300"}),
        move("export/min", QVariant::fromValue(QSet<int>{1, 4, 8}), {"exportadi/min|1,4,8"}),
        move("export/qsl", QVariant::fromValue(QSet<int>{2, 30}), {"exportadi/qsl|2,30"}),
        move("export/c1", QVariant::fromValue(QSet<int>{5}), {"exportadi/c1|5"}),
        move("export/c2", QVariant::fromValue(QSet<int>{6, 7}), {"exportadi/c2|6,7"}),
        move("export/c3", QVariant::fromValue(QSet<int>{180}), {"exportadi/c3|180"}),
        move("logbook/state", widgetState("log"), {"logbook/maintablestate|" + base64(widgetState("log"))}),
        move("logbook/filters/band", "20m", {"logbook/filter/band|20m"}),
        move("logbook/filters/mode", "CW", {"logbook/filter/mode|CW"}),
        move("logbook/filters/country", "Japan", {"logbook/filter/country|Japan"}),
        move("logbook/filters/user", "my filter", {"logbook/filter/userfilter|my filter"}),
        move("logbook/filters/member", "AGCW", {"logbook/filter/club|AGCW"}),
        move("alertbeep", true, {"mainwindow/alertbeep|1"}),
        move("darkmode", true, {"mainwindow/darkmode|1"}),
        move("geometry", widgetState("geometry"), {"mainwindow/geometry|" + base64(widgetState("geometry"))}),
        move("windowState", widgetState("window"), {"mainwindow/state|" + base64(widgetState("window"))}),
        move("bandmapwidgets", "bandmap1,bandmap2", {"mainwindow/bandmapwidgets|bandmap1,bandmap2"}),
    };
}

// Keys that step 34 does not move but step 35 removes.
const QVariantMap goneKeys = {
    {"qrzcom/usernameapi", "OK1ABC"},   {"clublog/callsign", "OK1ABC"},
    {"equipment/rigconnected", true},   {"equipment/rotconnected", false},
    {"equipment/cwkeyconnected", true}, {"equipment/keepoptions", true},
    {"onlinemap/zoom", 4},              {"qsodetail/zoom", 5},
    {"onlinemap/layerstate/grid", true}, {"qsodetail/layerstate/muf", false},
    {"dxc/filter_mode_cw", true},       {"dxc/filter_mode_phone", false},
    {"dxc/filter_mode_digital", true},  {"dxc/filter_mode_ft8", true},
};

// Keys that no step of 34 and 35 touches.
const QVariantMap keptKeys = {
    {"dxc/filter_band_20m", false},
    {"equipment/rig/profile1", "IC-7300"},
    {"unrelated/key", "stays"},
};

// The rows of log_param the steps wrote, in name order; column sets sorted, since a set has no
// order.
QStringList writtenRows()
{
    // Returns every row but logid. The shared database keeps its own log id across tests, and it
    // differs on each run.
    QStringList out;
    // Each row comes back as "name|value", as the expected lists show.
    for (const QString &row : rows(QStringLiteral("SELECT name, value FROM log_param WHERE name <> 'logid' ORDER BY name"))) {
        // Only the exportadi rows hold column sets; every other row is kept as it stands.
        if (!row.startsWith(QLatin1String("exportadi/"))) {
            out << row;
            continue;
        }
        // The first '|' ends the name. Values may hold '|' themselves, as in "NOTHING|EU", so the
        // search must start from the left.
        const qsizetype bar = row.indexOf(QLatin1Char('|'));
        QList<int> ids;
        // SkipEmptyParts means an empty set gives no ids, and the row then ends with a bare "|".
        for (const QString &id : row.mid(bar + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            ids << id.toInt();
        // The sort is numeric, not textual. A stored "30,2" becomes "2,30", and "8,1,4" becomes
        // "1,4,8", matching the expected texts.
        std::sort(ids.begin(), ids.end());
        QStringList texts;
        for (const int id : std::as_const(ids))
            texts << QString::number(id);
        out << row.left(bar + 1) + texts.join(QLatin1Char(','));
    }
    // Sorting whole rows matches sorted(expectedRows), so the order in which the step wrote the
    // rows cannot matter.
    out.sort();
    return out;
}

// Takes the list by value, so the caller's list keeps its order; used to compare key lists without
// regard to order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Inserts a profile row with the given columns; other columns that must not be NULL get 1.
bool insertProfile(const QString &table, const QVariantMap &columns)
{
    // Works on a copy, so the caller's map is left unchanged.
    QVariantMap values = columns;
    for (const QString &row : rows(QStringLiteral("SELECT name FROM pragma_table_info('%1') "
                                                  "WHERE \"notnull\" = 1 AND dflt_value IS NULL").arg(table)))
        if (!values.contains(row))
            values.insert(row, 1);
    QSqlQuery insert;
    // One "?" per column, bound by position below.
    QStringList placeholders(values.size(), QStringLiteral("?"));
    // keys() and iteration over a QVariantMap both go in key order, so the column list and the
    // bound values line up one to one.
    insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(table, values.keys().join(QLatin1Char(',')), placeholders.join(QLatin1Char(','))));
    for (const QVariant &value : std::as_const(values))
        insert.addBindValue(value);
    // On failure the driver's error is logged and false returned, so the caller's QVERIFY stops
    // the test with a reason in the log.
    if (insert.exec())
        return true;
    qWarning() << "test insert failed" << table << insert.lastError().text();
    return false;
}

} // namespace

// Qt Test runs initTestCase once, init before every test function and every data row, and
// cleanupTestCase at the end. Each *_data slot feeds rows to the slot of the same name. Most tests
// run a single migration step by number through functionMigration against one shared database.
class TestCodeMigration : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void settingsMoveIntoDatabase_data();
    void settingsMoveIntoDatabase();
    void refusedSettingFailsTheStep_data();
    void refusedSettingFailsTheStep();
    void movedSettingsAreRemoved();
    void twoOldSettingsReset();
    void selectedProfiles_data();
    void selectedProfiles();
    void paperCardFiles_data();
    void paperCardFiles();
    void plainTwinsOfInternationalTexts_data();
    void plainTwinsOfInternationalTexts();
    void logIdIsANewUuid();
    void ownStationCountryFillsOnlyEmptyFields();
    void stationProfileZones();

private:
    // Writes values as an old version left them: typed QSettings values in an INI file, copied
    // into place as the settings file of a new application name, so that the program reads the
    // file from disk and not what this process cached.
    void writeOldStore(const QVariantMap &values);
    // Lists the keys of the store for the application name currently set, sorted.
    QStringList oldStoreKeys() const;

    // One database shared by all tests. Each test removes the rows it adds or clears the tables it
    // fills.
    std::unique_ptr<TestDatabase> m_db;
    // Serves as the user-scope settings path; it is removed with its contents when the test object
    // is destroyed.
    QTemporaryDir m_configHome;
    // Incremented by each writeOldStore call, so every store gets an application name this process
    // has never opened with QSettings.
    int m_storeNumber = 0;
};

void TestCodeMigration::initTestCase()
{
    // Every settings path below points into this directory, so the run stops here if it could not
    // be made.
    QVERIFY(m_configHome.isValid());
    // The organization name is the subfolder in which QSettings looks for the application's file;
    // writeOldStore copies the store there.
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    // Points user-scope native settings at the temporary directory, so the test never reads or
    // writes the user's real settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_configHome.path());
    // A migration with an empty old store, as on a new installation.
    writeOldStore({});
    // Built after the empty store exists, under its application name.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Contacts 12 and 13 are the ones paperCardFiles attaches cards to; no contact 99 is made, so
    // a card for it has nowhere to go.
    QVERIFY(exec(QStringLiteral("INSERT INTO contacts (id, callsign) VALUES (12, 'OK1ABC'), (13, 'OK1XYZ')")));
}

void TestCodeMigration::cleanupTestCase()
{
    // Closed here explicitly, while cleanupTestCase still runs and before the temporary config
    // home goes with the object.
    m_db.reset();
}

void TestCodeMigration::init()
{
    // Every step test compares the whole of log_param apart from logid, so rows left by the
    // previous row or test are cleared first. logid is kept because logIdIsANewUuid reads the one
    // the database was built with.
    QVERIFY(exec(QStringLiteral("DELETE FROM log_param WHERE name <> 'logid'")));
    // Clears LogParam's cache together with the table, so that the next step starts from an empty
    // log_param.
    LogParam::clearCache();
}

void TestCodeMigration::writeOldStore(const QVariantMap &values)
{
    // Each call gives a new numbered name, the first ending in -1.
    const QString application = QStringLiteral("Tuvo-%1").arg(++m_storeNumber);
    // The store is first written outside the organization folder, so no file under the application
    // name exists until it is complete.
    const QString scratch = m_configHome.filePath(application + QStringLiteral(".scratch"));
    {
        // The inner block destroys the writer, which flushes the INI file to disk before the copy.
        QSettings writer(scratch, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            writer.setValue(it.key(), it.value());
    }
    QVERIFY(QDir().mkpath(m_configHome.filePath(QStringLiteral("vivodada"))));
    // An empty map may leave no scratch file. Then nothing is copied, and the new application name
    // has an empty store.
    if (QFile::exists(scratch))
        QVERIFY(QFile::copy(scratch, m_configHome.filePath(QStringLiteral("vivodada/%1.conf").arg(application))));
    // The name is set last, so the default QSettings used by oldStoreKeys and by the step opens
    // the copied file.
    QCoreApplication::setApplicationName(application);
}

QStringList TestCodeMigration::oldStoreKeys() const
{
    // A default-constructed QSettings uses the organization and application names set above, so it
    // reads the store writeOldStore copied.
    return sorted(QSettings().allKeys());
}

void TestCodeMigration::settingsMoveIntoDatabase_data()
{
    QTest::addColumn<QVariantMap>("oldValues");
    QTest::addColumn<QStringList>("expectedRows");

    // keptKeys holds dxc/filter_band_20m = false, which is why the whole-store rows start with the
    // excludedbands row.
    QVariantMap wholeStore = keptKeys;
    QStringList wholeRows{"dxc/filter/excludedbands|20m"};
    // Each single move becomes its own row and is also merged into the whole store;
    // QVariantMap::insert with a map adds or overwrites its keys.
    for (const MoveCase &move : singleMoves()) {
        QTest::newRow(move.name) << move.oldValues << move.rows;
        wholeStore.insert(move.oldValues);
        wholeRows << move.rows;
    }
    // The goneKeys are not moved one by one, but some still feed rows: the four mode switches
    // build the pattern, and the layer states are copied.
    wholeStore.insert(goneKeys);
    // In goneKeys cw, digital and ft8 are on and phone is off, so the pattern keeps CW, DIGITAL
    // and FTx after NOTHING.
    wholeRows << "dxc/filter/dx/moderegexp|NOTHING|CW|DIGITAL|FTx"
              << "onlinemap/layerstate/grid|1"
              << "qsodetail/layerstate/muf|0";
    QTest::newRow("a whole old installation") << wholeStore << wholeRows;

    // An empty store gives no rows at all.
    QTest::newRow("new installation: nothing to move") << QVariantMap() << QStringList();
    // The keptKeys give only the excluded band row, taken from the false 20m switch.
    QTest::newRow("keys no step moves") << keptKeys << QStringList{"dxc/filter/excludedbands|20m"};
    // A false bool gives 0, not "false".
    QTest::newRow("dark mode off is 0") << QVariantMap{{"darkmode", false}} << QStringList{"mainwindow/darkmode|0"};
    // A list of one element gives just that element, with no comma.
    QTest::newRow("a text list of one element")
        << QVariantMap{{"dxc/servers", QStringList{"hamqth.com:7300"}}} << QStringList{"dxc/serverlist|hamqth.com:7300"};

    // A missing switch counts as on. With only phone given, and it off, CW, DIGITAL and FTx
    // remain, in the fixed order NOTHING|CW|PHONE|DIGITAL|FTx.
    QTest::newRow("mode switches: only phone, off")
        << QVariantMap{{"dxc/filter_mode_phone", false}}
        << QStringList{"dxc/filter/dx/moderegexp|NOTHING|CW|DIGITAL|FTx"};
    QTest::newRow("mode switches: cw and ft8 off")
        << QVariantMap{{"dxc/filter_mode_cw", false}, {"dxc/filter_mode_phone", true},
                       {"dxc/filter_mode_digital", true}, {"dxc/filter_mode_ft8", false}}
        << QStringList{"dxc/filter/dx/moderegexp|NOTHING|PHONE|DIGITAL"};
    // With every switch off only NOTHING is left in the pattern.
    QTest::newRow("mode switches: all off")
        << QVariantMap{{"dxc/filter_mode_cw", false}, {"dxc/filter_mode_phone", false},
                       {"dxc/filter_mode_digital", false}, {"dxc/filter_mode_ft8", false}}
        << QStringList{"dxc/filter/dx/moderegexp|NOTHING"};
    // One switch present and on leaves all four modes in the pattern.
    QTest::newRow("mode switches: one present, on")
        << QVariantMap{{"dxc/filter_mode_digital", true}}
        << QStringList{"dxc/filter/dx/moderegexp|NOTHING|CW|PHONE|DIGITAL|FTx"};

    // 23cm is not an enabled band, so its switch is not looked at.
    QTest::newRow("band switches: two enabled bands off")
        << QVariantMap{{"dxc/filter_band_6m", false}, {"dxc/filter_band_20m", false},
                       {"dxc/filter_band_40m", true}, {"dxc/filter_band_23cm", false}}
        << QStringList{"dxc/filter/excludedbands|20m,6m"};
    // When no band is off, no excludedbands row is written at all, not even an empty one.
    QTest::newRow("band switches: all on") << QVariantMap{{"dxc/filter_band_20m", true}} << QStringList();

    // Each layer state key is copied by name, whatever the layer, for both maps; the zoom key
    // gives no row.
    QTest::newRow("layer states of both maps")
        << QVariantMap{{"onlinemap/layerstate/grid", true}, {"onlinemap/layerstate/aurora", false},
                       {"qsodetail/layerstate/muf", true}, {"onlinemap/zoom", 4}}
        << QStringList{"onlinemap/layerstate/aurora|0", "onlinemap/layerstate/grid|1", "qsodetail/layerstate/muf|1"};
}

void TestCodeMigration::settingsMoveIntoDatabase()
{
    QFETCH(QVariantMap, oldValues);
    QFETCH(QStringList, expectedRows);

    // Each row writes its own store under a new application name.
    writeOldStore(oldValues);
    // Snapshot taken before the step, to show that step 34 leaves the old store untouched.
    const QStringList keysBefore = oldStoreKeys();
    // Runs step 34 alone, outside any transaction, so the rows it writes stay for the comparison.
    QVERIFY(DBSchemaMigration().functionMigration(34));

    QCOMPARE(writtenRows(), sorted(expectedRows));
    // The old keys stay until the next step.
    QCOMPARE(oldStoreKeys(), keysBefore);
}

void TestCodeMigration::refusedSettingFailsTheStep_data()
{
    QTest::addColumn<QString>("refusedName");

    // Every row a whole old installation gives, each refused in turn: the first, the last and
    // every move between, the second write of a setting that gives two rows, a layer state, the
    // mode pattern, the band list and the column sets.
    QStringList names{QStringLiteral("dxc/filter/excludedbands"), QStringLiteral("dxc/filter/dx/moderegexp"),
                      QStringLiteral("onlinemap/layerstate/grid"), QStringLiteral("qsodetail/layerstate/muf")};
    // Adds every row of every single move, including the second row of eqsl/last_QTHProfile;
    // section 0 is the name before the first '|'.
    for (const MoveCase &move : singleMoves()) {
        for (const QString &row : move.rows)
            names << row.section(QLatin1Char('|'), 0, 0);
    }
    for (const QString &name : std::as_const(names))
        QTest::newRow(qPrintable(name)) << name;
}

// A setting the log refuses while step 34 moves the old store fails the step, which the
// migration then rolls back whole: no setting is half moved, none is reported moved.
void TestCodeMigration::refusedSettingFailsTheStep()
{
    QFETCH(QString, refusedName);

    // The same whole old installation as in settingsMoveIntoDatabase, so the refused row is always
    // among those the step would write.
    QVariantMap store = keptKeys;
    for (const MoveCase &move : singleMoves())
        store.insert(move.oldValues);
    store.insert(goneKeys);
    writeOldStore(store);
    // Snapshot used to show that the failed step leaves the old store untouched.
    const QStringList keysBefore = oldStoreKeys();

    QSqlQuery trigger;
    // A TEMP trigger belongs to this connection only. RAISE(ABORT) fails the insert of the named
    // row alone, after the step may already have written other rows.
    QVERIFY2(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_setting BEFORE INSERT ON main.log_param "
                                         "WHEN NEW.name = '%1' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                              .arg(refusedName)),
             qPrintable(trigger.lastError().text()));
    // The scope guard drops the trigger however the function ends, even after a failed QVERIFY, so
    // the next row can create it again under the same name.
    const auto dropTrigger = qScopeGuard([] { QSqlQuery().exec(QStringLiteral("DROP TRIGGER temp.refuse_setting")); });

    // As the migration runs a step: in a transaction that a failed step rolls back.
    QSqlDatabase db = QSqlDatabase::database();
    // Uses the default connection, the same one the step writes through.
    QVERIFY(db.transaction());
    // The result is kept and checked only after the rollback, so a failing check cannot leave the
    // transaction open.
    const bool moved = DBSchemaMigration().functionMigration(34);
    // The rollback must undo the rows the step wrote before the refused one; the empty comparison
    // below shows that it does.
    QVERIFY(db.rollback());
    // Cleared after the rollback, so LogParam starts from the rolled-back table.
    LogParam::clearCache();

    QVERIFY(!moved);
    QCOMPARE(writtenRows(), QStringList());
    QCOMPARE(oldStoreKeys(), keysBefore);
}

void TestCodeMigration::movedSettingsAreRemoved()
{
    // The whole old installation again, this time for step 35.
    QVariantMap store = keptKeys;
    for (const MoveCase &move : singleMoves())
        store.insert(move.oldValues);
    store.insert(goneKeys);
    writeOldStore(store);

    // Step 35 removes every moved key and every gone key, leaving exactly keptKeys.
    QVERIFY(DBSchemaMigration().functionMigration(35));
    // Only the three keptKeys survive.
    QCOMPARE(oldStoreKeys(), sorted(keptKeys.keys()));
    // Only the old store changes.
    QCOMPARE(writtenRows(), QStringList());
}

void TestCodeMigration::twoOldSettingsReset()
{
    // Two of the four keys are reset by step 28; the other two are there to show it removes only
    // its own.
    writeOldStore({{"last_cty_update", QDate(2020, 1, 1)}, {"wsjtx/state", QByteArray("x")},
                   {"wsjtx/filter_snr", -5}, {"last_sat_update", QDate(2020, 1, 1)}});
    QVERIFY(DBSchemaMigration().functionMigration(28));
    // last_cty_update and wsjtx/state are gone; last_sat_update and wsjtx/filter_snr stay.
    QCOMPARE(oldStoreKeys(), (QStringList{"last_sat_update", "wsjtx/filter_snr"}));
}

void TestCodeMigration::selectedProfiles_data()
{
    QTest::addColumn<QVariant>("oldName");     // invalid: the old store lacks the key
    QTest::addColumn<QString>("expected");     // the rows of each table, "name=selected"

    // Alpha becomes selected, and Beta's earlier selection is cleared to NULL.
    QTest::newRow("named profile exists") << QVariant("Alpha") << "Alpha=1,Beta=NULL";
    // A name that matches no profile clears every selection rather than keeping Beta.
    QTest::newRow("named profile does not exist") << QVariant("Gamma") << "Alpha=NULL,Beta=NULL";
    // Without the key, selections are cleared as well.
    QTest::newRow("no old setting") << QVariant() << "Alpha=NULL,Beta=NULL";
    // Naming the profile already selected keeps it selected.
    QTest::newRow("the already selected one") << QVariant("Beta") << "Alpha=NULL,Beta=1";
}

void TestCodeMigration::selectedProfiles()
{
    QFETCH(QVariant, oldName);
    QFETCH(QString, expected);

    // Each old key paired with the profile table it names the selection for; all eight get the
    // same treatment.
    const std::pair<QString, QString> kinds[] = {
        {"equipment/ant/profile1", "ant_profiles"},
        {"equipment/cwkey/profile1", "cwkey_profiles"},
        {"equipment/cwshortcut/profile1", "cwshortcut_profiles"},
        {"equipment/rig/profile1", "rig_profiles"},
        {"equipment/rot/profile1", "rot_profiles"},
        {"equipment/rotusrbuttons/profile1", "rot_user_buttons_profiles"},
        {"station/profile1", "station_profiles"},
        {"newcontact/layoutprofile/profile1", "main_layout_profiles"},
    };

    // Besides the profile keys, these update dates and dxcc/start are also removed by step 29;
    // only unrelated/key remains.
    QVariantMap store = {{"last_cty_update", QDate(2020, 1, 1)},       {"last_sat_update", QDate(2020, 1, 1)},
                         {"last_sotasummits_update", QDate(2020, 1, 1)}, {"last_wwffdirectory_update", QDate()},
                         {"last_iota_update", QDate(2020, 1, 1)},      {"last_pota_update", QDate(2020, 1, 1)},
                         {"last_membershipcontent_update", QDate()},   {"dxcc/start", QDate(1945, 11, 15)},
                         {"unrelated/key", "stays"}};
    for (const auto &[key, table] : kinds) {
        if (oldName.isValid())
            store.insert(key, oldName);
        // Beta was the selected profile before; Alpha was not.
        QVERIFY(exec(QStringLiteral("DELETE FROM %1").arg(table)));
        // A NULL selected column stands for not selected; insertProfile fills the other required
        // columns with 1.
        QVERIFY(insertProfile(table, {{"profile_name", "Alpha"}, {"selected", QVariant()}}));
        QVERIFY(insertProfile(table, {{"profile_name", "Beta"}, {"selected", 1}}));
    }
    // Written after all tables are set up, so the store holds every profile key at once.
    writeOldStore(store);

    QVERIFY(DBSchemaMigration().functionMigration(29));

    for (const auto &[key, table] : kinds) {
        // coalesce turns NULL into the text NULL. ORDER BY 1 sorts on that text, so Alpha comes
        // before Beta, and the rows are joined to match the expected string.
        QCOMPARE(rows(QStringLiteral("SELECT profile_name || '=' || coalesce(selected, 'NULL') FROM %1 ORDER BY 1")
                          .arg(table))
                     .join(QLatin1Char(',')),
                 expected);
    }
    QCOMPARE(oldStoreKeys(), QStringList{"unrelated/key"});
}

void TestCodeMigration::paperCardFiles_data()
{
    QTest::addColumn<bool>("folderSetting");

    QTest::newRow("folder named by the old setting") << true;
    QTest::newRow("no setting: the data directory") << false;
}

void TestCodeMigration::paperCardFiles()
{
    QFETCH(bool, folderSetting);

    // Always created, but used only when the old setting names it; it is removed again when the
    // function returns.
    QTemporaryDir cardDir;
    // eqsl/qslfolder is present in both rows and is removed by the step like paperqsl/qslfolder.
    QVariantMap store{{"eqsl/qslfolder", "/somewhere"}, {"unrelated/key", "stays"}};
    if (folderSetting)
        store.insert("paperqsl/qslfolder", cardDir.path());
    writeOldStore(store);
    // The data directory follows the application name that writeOldStore() set.
    const QString folder = folderSetting ? cardDir.path() : LogDatabase::dataDir().path();
    // The folder may not exist yet, above all the data directory of a new application name.
    QVERIFY(QDir().mkpath(folder));
    // The card name is the part after "_qsl_". For example "20240101_13_OK1XYZ_P_QSL_Back.PNG"
    // gives card "Back.PNG" for contact 13.
    const QList<std::pair<QString, QByteArray>> files = {
        {"20240101_12_OK1ABC_qsl_front.jpg", "front of 12"},
        // The same card again (sorted after the first): skipped.
        {"20240102_12_OK1ABC_qsl_front.jpg", "second front of 12"},
        // The file name's "_qsl_" in capitals is matched too; the card keeps the name's case.
        {"20240101_13_OK1XYZ_P_QSL_Back.PNG", "back of 13"},
        // Listed by the name filter, but the date part is not eight digits.
        {"2024010A_12_OK1ABC_qsl_other.jpg", "not a card"},
        // A contact that does not exist: the card cannot be stored.
        {"20240101_99_OK1ABC_qsl_gone.jpg", "no contact"},
        {"notes.txt", "not a card"},
        {"20240101_12_OK1ABC_qsl_noextension", "not listed"},
    };
    // Each QFile is closed when its loop turn ends, so the content is on disk before the step
    // reads it.
    for (const auto &[name, content] : files) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Empties the card table, so only cards from this row are compared.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts_qsl_cards")));

    // Runs step 23 alone.
    QVERIFY(DBSchemaMigration().functionMigration(23));

    // Only two cards result: one for contact 12 from the first file, and one for contact 13.
    // Source is 0, and the data is the Base64 of the file content.
    QCOMPARE(rows(QStringLiteral("SELECT contactid, source, name, data FROM contacts_qsl_cards ORDER BY contactid")),
             (QStringList{"12|0|front.jpg|" + base64("front of 12"), "13|0|Back.PNG|" + base64("back of 13")}));
    // The step leaves every file in place, cards and non-cards alike.
    for (const auto &[name, content] : files)
        QVERIFY2(QFile::exists(QDir(folder).filePath(name)), qPrintable(name));
    QCOMPARE(oldStoreKeys(), QStringList{"unrelated/key"});

    // The files are removed by hand. In the second row they sit in the data directory, which does
    // not go away with cardDir.
    for (const auto &[name, content] : files)
        QFile::remove(QDir(folder).filePath(name));
}

void TestCodeMigration::plainTwinsOfInternationalTexts_data()
{
    QTest::addColumn<QVariant>("plain");
    QTest::addColumn<QVariant>("intl");
    QTest::addColumn<QVariant>("expected");

    // A null QVariant of string type, which binds as SQL NULL.
    const QVariant null(QMetaType::fromType<QString>());
    // An empty plain text takes the international text with its accents removed.
    QTest::newRow("plain empty, intl accented") << QVariant("") << QVariant("Jiří Šťastný") << QVariant("Jiri Stastny");
    QTest::newRow("plain NULL, intl accented") << null << QVariant("Müller") << QVariant("Muller");
    // A plain text that has accents is itself cleaned, and the international text is ignored.
    QTest::newRow("plain accented wins over intl") << QVariant("Zoë") << QVariant("Other") << QVariant("Zoe");
    // A plain text without accents is left as it is.
    QTest::newRow("plain already plain") << QVariant("Jan") << QVariant("Jiří") << QVariant("Jan");
    // NULL in both columns stays NULL, not an empty text.
    QTest::newRow("both NULL stays NULL") << null << null << null;
    // Empty in both stays empty, not NULL.
    QTest::newRow("both empty stays empty") << QVariant("") << QVariant("") << QVariant("");
}

void TestCodeMigration::plainTwinsOfInternationalTexts()
{
    QFETCH(QVariant, plain);
    QFETCH(QVariant, intl);
    QFETCH(QVariant, expected);

    // Ten columns, each paired with its _intl twin.
    const QStringList columns{"name", "qth", "comment", "my_antenna", "my_city",
                              "my_rig", "my_sig", "my_sig_info", "sig", "sig_info"};
    QSqlQuery insert;
    // Column names and named placeholders are built side by side, so each column binds to its own
    // placeholder.
    QStringList names{"id", "callsign"};
    QStringList values{":id", ":callsign"};
    for (const QString &column : columns) {
        names << column << column + "_intl";
        values << ":" + column << ":" + column + "_intl";
    }
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO contacts (%1) VALUES (%2)")
                               .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(',')))));
    // Contact 100 exists only for this row and is deleted at the end.
    insert.bindValue(":id", 100);
    insert.bindValue(":callsign", "OK1ABC");
    for (const QString &column : columns) {
        // Every pair gets the same values, so one expected value applies to all ten plain columns.
        insert.bindValue(":" + column, plain);
        insert.bindValue(":" + column + "_intl", intl);
    }
    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));

    // Runs step 4 alone.
    QVERIFY(DBSchemaMigration().functionMigration(4));

    QSqlQuery check;
    // The plain columns are selected in the order of columns, so index i matches column i.
    QVERIFY(check.exec(QStringLiteral("SELECT %1 FROM contacts WHERE id = 100").arg(columns.join(QLatin1Char(',')))));
    QVERIFY(check.next());
    for (int i = 0; i < columns.size(); ++i) {
        // Null is checked apart from the text, since a NULL and an empty value both give "" from
        // toString.
        QCOMPARE(check.value(i).isNull(), expected.isNull());
        QCOMPARE(check.value(i).toString(), expected.toString());
    }
    // finish() ends the open read before the delete that follows.
    check.finish();
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts WHERE id = 100")));
}

void TestCodeMigration::logIdIsANewUuid()
{
    // Matches a lowercase hex UUID in braces, the default text form of QUuid.
    static const QRegularExpression uuid(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    // A database built from nothing has one.
    const QString first = LogParam::getLogId();
    QVERIFY2(uuid.match(first).hasMatch(), qPrintable(first));

    // Step 6 writes a new log id over the one the database had.
    QVERIFY(DBSchemaMigration().functionMigration(6));
    const QString second = value(QStringLiteral("SELECT value FROM log_param WHERE name = 'logid'")).toString();
    // 38 characters: 32 hex digits, 4 hyphens and 2 braces.
    QCOMPARE(second.size(), 38);
    QVERIFY2(uuid.match(second).hasMatch(), qPrintable(second));
    // The id is a new one, not the old one kept.
    QVERIFY(second != first);
}

void TestCodeMigration::ownStationCountryFillsOnlyEmptyFields()
{
    // Loads the country data the step looks callsigns up in; the data directory macro joins the
    // literal at compile time.
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    // Row 200 has every field empty, 201 has some filled, 202 has a callsign the step leaves
    // unresolved, and 203 has no station callsign.
    QVERIFY(exec(QStringLiteral(
        "INSERT INTO contacts (id, callsign, station_callsign, my_dxcc, my_itu_zone, my_cq_zone, my_country, my_country_intl) VALUES "
        "(200, 'DL1AA', 'OK1ABC', NULL, NULL, NULL, NULL, NULL),"
        "(201, 'DL1AB', 'OK1ABC', 999, NULL, 3, NULL, 'Mine'),"
        "(202, 'DL1AC', 'Q1ABC', NULL, NULL, NULL, NULL, NULL),"
        "(203, 'DL1AD', NULL, NULL, NULL, NULL, NULL, NULL)")));

    // Runs step 15 alone.
    QVERIFY(DBSchemaMigration().functionMigration(15));

    // Row 201 keeps 999, CQ zone 3 and 'Mine', and gains only its empty ITU zone and country. Rows
    // 202 and 203 are left entirely NULL.
    QCOMPARE(rows(QStringLiteral("SELECT id, my_dxcc, my_itu_zone, my_cq_zone, my_country, my_country_intl "
                                 "FROM contacts WHERE id >= 200 ORDER BY id")),
             (QStringList{"200|503|28|15|Czech Republic|Czech Republic", "201|999|28|3|Czech Republic|Mine",
                          "202|NULL|NULL|NULL|NULL|NULL", "203|NULL|NULL|NULL|NULL|NULL"}));
    // Removes the four contacts, so later tests see only contacts 12 and 13.
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts WHERE id >= 200")));
}

void TestCodeMigration::stationProfileZones()
{
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    // Clears profiles left by selectedProfiles, so only the four below are compared.
    QVERIFY(exec(QStringLiteral("DELETE FROM station_profiles")));
    // "ok1abc" and "OK1ABC" are expected to give the same zones and country, so the lookup ignores
    // letter case.
    const std::pair<const char *, const char *> profiles[] = {
        {"Home", "ok1abc"}, {"Portable", "OK1ABC"}, {"Japan", "JA1XYZ"}, {"Nowhere", "Q1ABC"}};
    for (const auto &[name, callsign] : profiles)
        QVERIFY(insertProfile(QStringLiteral("station_profiles"), {{"profile_name", name}, {"callsign", callsign}}));

    // Runs step 26 alone.
    QVERIFY(DBSchemaMigration().functionMigration(26));

    // Ordered by profile name: Home, Japan, Nowhere, Portable. Nowhere's callsign resolves to
    // nothing, so all four of its fields stay NULL.
    QCOMPARE(rows(QStringLiteral("SELECT profile_name, ituz, cqz, dxcc, country FROM station_profiles ORDER BY profile_name")),
             (QStringList{"Home|28|15|503|Czech Republic", "Japan|45|25|339|Japan", "Nowhere|NULL|NULL|NULL|NULL",
                          "Portable|28|15|503|Czech Republic"}));
}

// Creates the application object and runs the slots of TestCodeMigration in order.
QTEST_MAIN(TestCodeMigration)

#include "tst_codemigration.moc"
