// Machine-specific settings carried across a database move: read from the database to import,
// kept in the side file, written into the imported database, and nothing else written.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "common/filesizelimit.h"
#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/platformparametermanager.h"
#include "securetestutil.h"

namespace {

// The one log_param key that getParameters is expected to return for every source platform,
// including a log where the row is missing.
const QString tqslKey = QStringLiteral("services/lotw/callbook/tqsl");
// The Windows value stored in the import copy; the open log later gets a different value, so
// seeing this text proves the reader used the import file.
const QString tqslPath = QStringLiteral("C:/Program Files (x86)/TrustedQSL/tqsl.exe");

// Runs sql on the default connection and prints the statement with the driver's error, so a
// failing setup step names itself; the bool result lets callers chain steps with && and stop at
// the first failure.
bool exec(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

// The first column of the first row, or an invalid QVariant when the query fails or finds no row;
// tests rely on that to tell a missing row from one holding an empty string.
QVariant scalar(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

// The profiles a log from another machine brings along.
bool insertProfiles()
{
    // Besides the offered cells, this data holds the cells that must be skipped: B has a NULL PTT
    // port and an empty rigctld path, K an empty port, and A a hostname outside the column list,
    // which apply must leave alone.
    return exec(QStringLiteral("INSERT INTO log_param (name, value) VALUES ('%1', '%2')").arg(tqslKey, tqslPath))
           && exec(QStringLiteral("INSERT INTO rig_profiles (profile_name, model, port_pathname, ptt_port_pathname, "
                                  "rigctld_path, hostname) VALUES ('A', 1, 'COM3', 'COM4', "
                                  "'C:/hamlib/rigctld.exe', 'rig-a.local')"))
           && exec(QStringLiteral("INSERT INTO rig_profiles (profile_name, model, port_pathname, ptt_port_pathname, "
                                  "rigctld_path) VALUES ('B', 1, 'COM5', NULL, '')"))
           && exec(QStringLiteral("INSERT INTO rot_profiles (profile_name, model, port_pathname) "
                                  "VALUES ('R', 1, 'COM7')"))
           && exec(QStringLiteral("INSERT INTO cwkey_profiles (profile_name, model, default_speed, port_pathname) "
                                  "VALUES ('K', 1, 20, '')"));
}

// Flattens each entry to one pipe-separated string so a whole list is checked in one QCOMPARE with
// a readable diff. The first arg call fills %1 to %5, leaving %6 for isExec, which becomes "1" or
// "0".
QStringList describe(const QList<ProfileParameter> &list)
{
    QStringList out;
    for (const ProfileParameter &p : list)
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(p.tableName, p.columnName, p.profileName, p.label, p.sourceValue)
                   .arg(p.isExec);
    return out;
}

} // namespace

class TestPlatformParameterManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readsWhatDependsOnTheMachine_data();
    void readsWhatDependsOnTheMachine();
    void missingRowsAndTables();
    void sideFileRoundTrip();
    void nothingToSaveRemovesAnOlderFile();
    void writeStoppedShortKeepsTheOlderFile();
    void brokenSideFile_data();
    void brokenSideFile();
    void applyWritesOnlyKnownCells();
    void fixedPathsOnlyOnFlatpak();

private:
    // Owns the open log; its data directory also holds the import copy, the template and the
    // pending side file.
    std::unique_ptr<TestDatabase> m_db;
    // Snapshot taken before the open log's values change, standing for the log being imported.
    QString m_importPath;
    QString m_templatePath;   // the open log as each test starts with it
};

// The order matters: profiles are inserted, the import copy is taken, only then are the open log's
// port and tqsl values changed, and the result becomes the template every test starts from.
void TestPlatformParameterManager::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(insertProfiles());
    // The import file is a copy of this log; the open log then gets other values, so that a
    // reader that looked at the wrong connection would be caught.
    m_importPath = m_db->dataDir() + QStringLiteral("/import.db");
    // VACUUM INTO writes a full copy of the open database to the named file.
    QVERIFY(exec(QStringLiteral("VACUUM INTO '%1'").arg(m_importPath)));
    // Every rig row gets this port, so profile B keeps /dev/ttyS0 in the template, and apply is
    // later expected to leave it there.
    QVERIFY(exec(QStringLiteral("UPDATE rig_profiles SET port_pathname = '/dev/ttyS0'")));
    QVERIFY(exec(QStringLiteral("UPDATE log_param SET value = '/usr/bin/tqsl' WHERE name = '%1'").arg(tqslKey)));
    m_templatePath = m_db->dataDir() + QStringLiteral("/template.db");
    QVERIFY(exec(QStringLiteral("VACUUM INTO '%1'").arg(m_templatePath)));
}

// Rebuilds the open log from the template before each test, so writes made by one test never reach
// the next.
void TestPlatformParameterManager::init()
{
    m_db->close();
    // The -wal and -shm companions are removed with the file because leftovers from the old
    // database would not match the fresh copy.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(m_db->dbPath() + suffix);
    QVERIFY(QFile::copy(m_templatePath, m_db->dbPath()));
    QVERIFY(LogDatabase::instance()->openDatabase());
    // Values cached from the previous database would otherwise be served instead of the
    // template's.
    LogParam::clearCache();
    // Each test starts with no pending side file, so a file left by an earlier test cannot pass a
    // later check.
    QFile::remove(PlatformParameterManager::pendingParamsFilePath());
}

void TestPlatformParameterManager::cleanupTestCase()
{
    m_db.reset();
}

void TestPlatformParameterManager::readsWhatDependsOnTheMachine_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("execValue");

    // An empty source takes the same path as Windows: the stored path is shown, but
    // platformDiffers still comes out true because "" differs from the current platform.
    QTest::newRow("from Windows") << "Windows" << tqslPath;
    // From Flatpak the stored path is replaced by a placeholder text instead of being shown.
    QTest::newRow("from Flatpak") << "LinuxFlatpak" << "(Flatpak internal path)";
    QTest::newRow("unknown source") << "" << tqslPath;
}

void TestPlatformParameterManager::readsWhatDependsOnTheMachine()
{
    QFETCH(QString, source);
    QFETCH(QString, execValue);
    // The expected values in these rows assume a non-Flatpak current platform.
    if (LogDatabase::currentPlatform() == LogDatabase::PLATFORM_LINUX_FLATPAK)
        QSKIP("program paths are fixed inside a Flatpak");

    // Reading the import file rather than the open log is what makes the Windows path appear; the
    // open log holds /usr/bin/tqsl.
    const QList<PlatformParameter> params = PlatformParameterManager::getParameters(m_importPath, source);
    QCOMPARE(params.size(), 1);
    QCOMPARE(params.at(0).key, tqslKey);
    QCOMPARE(params.at(0).label, QStringLiteral("TQSL Path"));
    QCOMPARE(params.at(0).sourceValue, execValue);
    QVERIFY(params.at(0).newValue.isEmpty());
    // True whenever the source string is not the current platform's name.
    QCOMPARE(params.at(0).platformDiffers, source != LogDatabase::currentPlatform());

    // rigctld_path is the one exec column in the list, so it gets the same placeholder as tqsl
    // from Flatpak. Five entries remain: ports for A and B, PTT for A only (B is NULL), rigctld
    // for A only (B is empty), R's rotator port, and nothing for K, whose port is empty.
    const QString rigctld = source == QLatin1String("LinuxFlatpak") ? execValue : QStringLiteral("C:/hamlib/rigctld.exe");
    // Empty and NULL cells are not offered; the order is that of the fixed column list.
    QCOMPARE(describe(PlatformParameterManager::getProfileParameters(m_importPath, source)),
             (QStringList{"rig_profiles|port_pathname|A|Rig: A|COM3|0",
                          "rig_profiles|port_pathname|B|Rig: B|COM5|0",
                          "rig_profiles|ptt_port_pathname|A|Rig PTT: A|COM4|0",
                          "rig_profiles|rigctld_path|A|Rig rigctld: A|" + rigctld + "|1",
                          "rot_profiles|port_pathname|R|Rotator: R|COM7|0"}));
}

void TestPlatformParameterManager::missingRowsAndTables()
{
    // A log without the setting still offers it, with an empty source value.
    const QString noRow = m_db->dataDir() + QStringLiteral("/norow.db");
    // Edits the open log, which init restores before the next test, and then snapshots it without
    // the row.
    QVERIFY(exec(QStringLiteral("DELETE FROM log_param WHERE name = '%1'").arg(tqslKey)));
    QVERIFY(exec(QStringLiteral("VACUUM INTO '%1'").arg(noRow)));
    QList<PlatformParameter> params = PlatformParameterManager::getParameters(noRow, QStringLiteral("Windows"));
    QCOMPARE(params.size(), 1);
    QVERIFY(params.at(0).sourceValue.isEmpty());

    // A file without any of the tables gives what it can: the setting with no value, no cells.
    const QString bare = m_db->dataDir() + QStringLiteral("/bare.db");
    QVERIFY(makeDatabase(bare, {"CREATE TABLE other (x TEXT)"}));
    params = PlatformParameterManager::getParameters(bare, QStringLiteral("Windows"));
    QCOMPARE(params.size(), 1);
    QVERIFY(params.at(0).sourceValue.isEmpty());
    QVERIFY(PlatformParameterManager::getProfileParameters(bare, QStringLiteral("Windows")).isEmpty());
    // Neither import connection name may stay registered once the reads return, even after reading
    // a file that lacks the tables.
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("PlatformParamImport")));
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("ProfilePortParamImport")));
}

void TestPlatformParameterManager::sideFileRoundTrip()
{
    QList<PlatformParameter> params = PlatformParameterManager::getParameters(m_importPath, QStringLiteral("Windows"));
    QList<ProfileParameter> ports = PlatformParameterManager::getProfileParameters(m_importPath, QStringLiteral("Windows"));
    // The same five cells as in the Windows listing: index 0 is A's port, index 3 is A's rigctld
    // path.
    QCOMPARE(ports.size(), 5);
    params[0].newValue = QStringLiteral("/usr/bin/tqsl");
    ports[0].newValue = QStringLiteral("/dev/ttyUSB0");
    ports[3].newValue = QStringLiteral("/usr/local/bin/rigctld");

    const QString path = PlatformParameterManager::pendingParamsFilePath();
    // The side file sits next to the log in the data directory, named after the database file.
    QCOMPARE(path, m_db->dataDir() + QStringLiteral("/tuvo.db.pending.params"));
    QVERIFY(PlatformParameterManager::saveParametersToFile(params, ports, path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(!text.contains(' ') && !text.contains('\n'));   // compact
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    QCOMPARE(root.value("parameters").toArray().size(), 1);
    // Two of the five cells got a new value, so only ports 0 and 3 are written, in their original
    // order.
    QCOMPARE(root.value("profilePorts").toArray().size(), 2);   // only those with a new value
    const QJsonObject port = root.value("profilePorts").toArray().at(1).toObject();
    // QJsonObject returns keys in sorted order, so this checks both that exactly these five fields
    // are stored and that label and sourceValue are not.
    QCOMPARE(port.keys(), (QStringList{"columnName", "isExec", "newValue", "profileName", "tableName"}));
    QCOMPARE(port.value("isExec").toBool(), true);
    QVERIFY(!text.contains("COM3") && !text.contains("Rig:"));   // neither source values nor labels

    const QList<PlatformParameter> loaded = PlatformParameterManager::loadParametersFromFile(path);
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.at(0).key, tqslKey);
    QCOMPARE(loaded.at(0).newValue, QStringLiteral("/usr/bin/tqsl"));
    // Since labels and source values are never written, they come back empty.
    QVERIFY(loaded.at(0).label.isEmpty() && loaded.at(0).sourceValue.isEmpty());

    const QList<ProfileParameter> loadedPorts = PlatformParameterManager::loadProfileParametersFromFile(path);
    QCOMPARE(loadedPorts.size(), 2);
    QCOMPARE(loadedPorts.at(0).tableName, QStringLiteral("rig_profiles"));
    QCOMPARE(loadedPorts.at(0).profileName, QStringLiteral("A"));
    QCOMPARE(loadedPorts.at(0).columnName, QStringLiteral("port_pathname"));
    QCOMPARE(loadedPorts.at(0).newValue, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(loadedPorts.at(0).isExec, false);
    QCOMPARE(loadedPorts.at(1).columnName, QStringLiteral("rigctld_path"));
    QCOMPARE(loadedPorts.at(1).isExec, true);
}

void TestPlatformParameterManager::nothingToSaveRemovesAnOlderFile()
{
    const QString path = PlatformParameterManager::pendingParamsFilePath();
    QVERIFY(QFile::copy(QStringLiteral(TUVO_TEST_DATA_DIR "/secure/tampered.params"), path));

    const QList<PlatformParameter> params = PlatformParameterManager::getParameters(m_importPath, QStringLiteral("Windows"));
    const QList<ProfileParameter> ports = PlatformParameterManager::getProfileParameters(m_importPath, QStringLiteral("Windows"));
    // Freshly read entries have empty newValue, so there is nothing to save; the call still
    // succeeds and the older file is deleted rather than overwritten.
    QVERIFY(PlatformParameterManager::saveParametersToFile(params, ports, path));
    QVERIFY(!QFile::exists(path));
    // Empty lists also succeed, even when no file is left to remove.
    QVERIFY(PlatformParameterManager::saveParametersToFile({}, {}, path));
    QVERIFY(!QFile::exists(path));
}

void TestPlatformParameterManager::writeStoppedShortKeepsTheOlderFile()
{
    // A full disk lets a write stop short without an error the file reports: the save must
    // say so and leave the parameters of an earlier save in place.
    const QString path = PlatformParameterManager::pendingParamsFilePath();
    QFile older(path);
    QVERIFY(older.open(QIODevice::WriteOnly));
    QVERIFY(older.write("{\"parameters\":[],\"profilePorts\":[]}") > 0);
    older.close();
    const QByteArray olderText = QByteArray("{\"parameters\":[],\"profilePorts\":[]}");

    QList<PlatformParameter> params = PlatformParameterManager::getParameters(m_importPath, QStringLiteral("Windows"));
    // 4096 characters cannot fit under the 1024 limit set below, so the write has to stop short.
    params[0].newValue = QString(4096, QLatin1Char('x'));
    const QList<ProfileParameter> ports = PlatformParameterManager::getProfileParameters(m_importPath, QStringLiteral("Windows"));
    {
        FileSizeLimit limit(1024);
        QVERIFY(limit.isValid());
        // The save must report the failure while the limit is in scope.
        QVERIFY(!PlatformParameterManager::saveParametersToFile(params, ports, path));
    }
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), olderText);
    // Hidden files are listed too, and the filter matches any name containing "params", so a
    // temporary file left by the failed save would show up here beside the side file.
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("params")),
             QStringList{QFileInfo(path).fileName()});
}

void TestPlatformParameterManager::brokenSideFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("parseError");

    // Malformed JSON and an empty file both fail to parse, so each load is expected to warn.
    QTest::newRow("not JSON") << QByteArray("{\"parameters\": [") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    // Valid JSON of the wrong shape gives empty lists without a parse warning.
    QTest::newRow("arrays of the wrong type") << QByteArray("{\"parameters\":\"x\",\"profilePorts\":{}}") << false;
    QTest::newRow("a JSON array") << QByteArray("[1,2]") << false;
}

void TestPlatformParameterManager::brokenSideFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, parseError);

    const QString path = PlatformParameterManager::pendingParamsFilePath();
    QVERIFY(writeFile(path, content));
    if (parseError) {
        // One expected warning is registered for each of the two loads that follow; a registered
        // message that never arrives fails the test.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("JSON parse error:")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("JSON parse error:")));
    }
    QVERIFY(PlatformParameterManager::loadParametersFromFile(path).isEmpty());
    QVERIFY(PlatformParameterManager::loadProfileParametersFromFile(path).isEmpty());

    // A side file that does not exist gives an empty list, and no warning is expected here.
    QFile::remove(path);
    QVERIFY(PlatformParameterManager::loadParametersFromFile(path).isEmpty());
}

void TestPlatformParameterManager::applyWritesOnlyKnownCells()
{
    // What a tampered or foreign side file could carry, next to two honest entries.
    const QString path = QStringLiteral(TUVO_TEST_DATA_DIR "/secure/tampered.params");
    // The side file is used exactly as loaded, with no prior check; only what apply itself accepts
    // may reach the database.
    PlatformParameterManager::applyParameters(PlatformParameterManager::loadParametersFromFile(path));
    PlatformParameterManager::applyProfileParameters(PlatformParameterManager::loadProfileParametersFromFile(path));

    QCOMPARE(scalar(QStringLiteral("SELECT value FROM log_param WHERE name = '%1'").arg(tqslKey)).toString(),
             QStringLiteral("/opt/tqsl/bin/tqsl"));
    // An invalid result means no row exists: apply must not create keys that were absent from the
    // log.
    QVERIFY(!scalar(QStringLiteral("SELECT 1 FROM log_param WHERE name = 'dxc/autoconnect'")).isValid());
    QCOMPARE(scalar(QStringLiteral("SELECT port_pathname FROM rig_profiles WHERE profile_name = 'A'")).toString(),
             QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(scalar(QStringLiteral("SELECT port_pathname FROM rot_profiles WHERE profile_name = 'R'")).toString(),
             QStringLiteral("/dev/ttyUSB1"));
    // B keeps the template's value, and A's hostname below stays as inserted, because neither cell
    // may be changed by apply.
    QCOMPARE(scalar(QStringLiteral("SELECT port_pathname FROM rig_profiles WHERE profile_name = 'B'")).toString(),
             QStringLiteral("/dev/ttyS0"));
    QCOMPARE(scalar(QStringLiteral("SELECT hostname FROM rig_profiles WHERE profile_name = 'A'")).toString(),
             QStringLiteral("rig-a.local"));
    // The count query still runs, so the contacts table exists after apply.
    QVERIFY(scalar(QStringLiteral("SELECT COUNT(*) FROM contacts")).isValid());
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM log_param WHERE value = 'x'")).toInt(), 0);
}

void TestPlatformParameterManager::fixedPathsOnlyOnFlatpak()
{
    if (LogDatabase::currentPlatform() == LogDatabase::PLATFORM_LINUX_FLATPAK)
        QSKIP("checks a build outside a Flatpak");
    // Outside Flatpak this call must change nothing: A's rigctld path and the template's tqsl
    // value are expected to stay as they were.
    PlatformParameterManager::applyFlatpakFixedPaths();
    QCOMPARE(scalar(QStringLiteral("SELECT rigctld_path FROM rig_profiles WHERE profile_name = 'A'")).toString(),
             QStringLiteral("C:/hamlib/rigctld.exe"));
    QCOMPARE(scalar(QStringLiteral("SELECT value FROM log_param WHERE name = '%1'").arg(tqslKey)).toString(),
             QStringLiteral("/usr/bin/tqsl"));
}

// Generates a main that runs the tests under QCoreApplication; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestPlatformParameterManager)
#include "tst_platformparametermanager.moc"
