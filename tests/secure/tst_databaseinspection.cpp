// Inspecting a database file before it is imported: what it is, how new, where it was packed,
// whether it carries passwords; and the open log is left alone.

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "common/testdatabase.h"
#include "core/dbschemamigration.h"
#include "core/logdatabase.h"
#include "securetestutil.h"

// m_log stays open for the whole run as the program's log. The rows copy that log, and
// openLogIsLeftAlone checks that inspecting other files does not disturb it.
class TestDatabaseInspection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void inspect_data();
    void inspect();
    void openLogIsLeftAlone();

private:
    std::unique_ptr<TestDatabase> m_log;
};

void TestDatabaseInspection::initTestCase()
{
    m_log = std::make_unique<TestDatabase>();
    QVERIFY(m_log->isValid());
}

void TestDatabaseInspection::cleanupTestCase()
{
    m_log.reset();
}

void TestDatabaseInspection::inspect_data()
{
    // These statements are run on a copy of a fresh log, and a row leaves them empty when it
    // builds its file another way.
    QTest::addColumn<QStringList>("statements");   // run on a copy of a fresh log; empty: other files
    // Empty for a copy of the log; otherwise one of "no-log-param", "empty-versions", "garbage",
    // or "missing", which creates no file at all.
    QTest::addColumn<QString>("special");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("hasPasswords");
    QTest::addColumn<QString>("error");

    const int current = DBSchemaMigration::latestVersion;
    const QString packed = QStringLiteral("INSERT INTO log_param (name, value) VALUES ('sourceplatform', 'Windows')");
    // The value is only an opaque non-empty text; the tests care whether it is present, never what
    // it holds.
    const QString sealed =
        QStringLiteral("INSERT INTO log_param (name, value) VALUES ('security/encryptedpasswords', 'UE1HUgEB')");

    QTest::newRow("packed, with passwords")
        << QStringList{packed, sealed} << "" << true << current << "Windows" << true << "";
    QTest::newRow("packed, no passwords") << QStringList{packed} << "" << true << current << "Windows" << false << "";
    // A password row with an empty value counts as having no passwords.
    QTest::newRow("packed, empty password row")
        << QStringList{packed,
                       "INSERT INTO log_param (name, value) VALUES ('security/encryptedpasswords', '')"}
        << "" << true << current << "Windows" << false << "";
    // A fresh log has no sourceplatform row, so on its own it is not accepted as an export.
    QTest::newRow("never packed") << QStringList{} << "" << false << current << "" << false
                                  << "Database is not Tuvo Export file";
    QTest::newRow("empty platform row")
        << QStringList{"INSERT INTO log_param (name, value) VALUES ('sourceplatform', '')"} << "" << false << current
        << "" << false << "Database is not Tuvo Export file";
    // An older schema is accepted and its own version, 20, is reported.
    QTest::newRow("older schema") << QStringList{packed, "DELETE FROM schema_versions",
                                                  "INSERT INTO schema_versions (version, updated) VALUES (20, datetime('now'))"} << ""
                                  << true << 20 << "Windows" << false << "";
    // A schema newer than the program is refused, but its version is still reported; the platform
    // stays empty.
    QTest::newRow("one version too new")
        << QStringList{packed, QStringLiteral("INSERT INTO schema_versions (version, updated) VALUES (%1, datetime('now'))")
                                   .arg(current + 1)}
        << "" << false << current + 1 << "" << false << "Database version too new (requires newer Tuvo version)";
    // Without schema_versions the file is not taken as the program's database at all, and the
    // version reads 0.
    QTest::newRow("no schema_versions") << QStringList{"DROP TABLE schema_versions"} << "" << false << 0 << ""
                                        << false << "Not a valid Tuvo database";
    // A file with only schema_versions is valid, even though it has no platform and no passwords.
    QTest::newRow("versions but no log_param") << QStringList{} << "no-log-param" << true << current << "" << false << "";
    // An empty versions table is still valid, and it reports version 0.
    QTest::newRow("empty versions table") << QStringList{} << "empty-versions" << true << 0 << "" << false << "";
    QTest::newRow("not a database") << QStringList{} << "garbage" << false << 0 << "" << false
                                    << "Not a valid Tuvo database";
    QTest::newRow("no such file") << QStringList{} << "missing" << false << 0 << "" << false
                                  << "Database file not found";
}

void TestDatabaseInspection::inspect()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, special);
    QFETCH(bool, valid);
    QFETCH(int, version);
    QFETCH(QString, platform);
    QFETCH(bool, hasPasswords);
    QFETCH(QString, error);

    // Each row gets its own file, named after its data tag, so no row reads a file that another
    // row built.
    const QString path = m_log->dataDir() + QStringLiteral("/%1.db").arg(QString::fromLatin1(QTest::currentDataTag()));

    if (special.isEmpty()) {
        QSqlQuery query;
        // VACUUM INTO writes a copy of the open log. The path is placed between quotes inside the
        // SQL, so it must not contain a quote itself.
        QVERIFY(query.exec(QStringLiteral("VACUUM INTO '%1'").arg(path)));
        QVERIFY(makeDatabase(path, statements));
    } else if (special == QLatin1String("no-log-param")) {
        QVERIFY(makeDatabase(path, {"CREATE TABLE schema_versions (version INTEGER PRIMARY KEY, updated TEXT)",
                                    QStringLiteral("INSERT INTO schema_versions VALUES (%1, datetime('now'))")
                                        .arg(DBSchemaMigration::latestVersion)}));
    } else if (special == QLatin1String("empty-versions")) {
        QVERIFY(makeDatabase(path, {"CREATE TABLE schema_versions (version INTEGER PRIMARY KEY, updated TEXT)"}));
    } else if (special == QLatin1String("garbage")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' cannot open as an SQLite database.
        file.write(QByteArray(4096, 'x'));
    }

    const DatabaseInfo info = LogDatabase::instance()->inspectDatabase(path);
    QCOMPARE(info.valid, valid);
    QCOMPARE(info.version, version);
    QCOMPARE(info.platform, platform);
    QCOMPARE(info.hasPasswords, hasPasswords);
    QCOMPARE(info.errorMessage, error);
    // Inspection must remove its own "InspectDB" connection again, whatever the result.
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("InspectDB")));
    // Inspecting a missing path must not create a file there.
    if (special == QLatin1String("missing"))
        QVERIFY(!QFile::exists(path));
}

void TestDatabaseInspection::openLogIsLeftAlone()
{
    QSqlQuery query;
    // A marker row in the open log that must still be readable after the inspection.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO log_param (name, value) VALUES ('test/marker', 'open log')")));
    const QString path = m_log->dataDir() + QStringLiteral("/other.db");
    QVERIFY(makeDatabase(path, {"CREATE TABLE schema_versions (version INTEGER PRIMARY KEY, updated TEXT)"}));

    // Inspecting another file must neither close nor replace the default connection to the open
    // log.
    QVERIFY(LogDatabase::instance()->inspectDatabase(path).valid);
    QVERIFY(QSqlDatabase::database().isOpen());
    QVERIFY(query.exec(QStringLiteral("SELECT value FROM log_param WHERE name = 'test/marker'")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("open log"));
}

QTEST_GUILESS_MAIN(TestDatabaseInspection)
#include "tst_databaseinspection.moc"
