// The log a start finds, run for real through the start-up (see common/startupchild.h): a
// damaged file is reported with its backups and opened as the operator chooses, what a killed
// pack left in the log is removed, and a log imported from a pack is taken in (pending, or after
// a stop in the middle of its import), with its passwords where they can be restored.

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "common/damagedlog.h"
#include "common/formtestsetup.h"
#include "common/startupchild.h"
#include "common/testdatabase.h"
#include "common/tuvoprocess.h"
#include "core/credentialstore.h"
#include "core/dbschemamigration.h"
#include "core/logparam.h"
#include "core/passwordcipher.h"

namespace {

// A migrated log with contacts in the data directory below dataHome, its list addresses empty
// and its last backup eight days ago, so that a start would write a backup and rotate.
bool prepareMigratedLog(const QString &dataHome)
{
    QString source;
    QTemporaryDir keep;
    {
        TestDatabase log;
        if (!log.isValid())
            return false;
        QSqlQuery insert;
        for (int i = 0; i < 30; ++i) {
            if (!insert.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode) VALUES "
                                            "('OK%1ABC', '2024-05-01T10:%2:00', '20m', 'CW')")
                                 .arg(i)
                                 .arg(i, 2, 10, QLatin1Char('0'))))
                return false;
        }
        if (!pointReferenceLists(QString()))
            return false;
        if (!LogParam::setLastBackupDate(QDate::currentDate().addDays(-8)))
            return false;
        FormTestSetup::noPropagationDownloads();
        insert.finish();
        log.close();
        source = keep.filePath(QStringLiteral("tuvo.db"));
        if (!QFile::copy(log.dbPath(), source))
            return false;
    }
    const QString dir = appDataDir(dataHome);
    return QDir().mkpath(dir) && QFile::copy(source, dir + QStringLiteral("/tuvo.db"));
}

} // namespace

class TestStartupLog : public QObject
{
    Q_OBJECT
private slots:
    void damagedLogAtStart_data();
    void damagedLogAtStart();
    void packLeftoversRemovedAtStart();
    void pendingImportSkipsOpenBackupAndMigration();
    void interruptedImportRestoresTheLog();
    void passwordRestoreFailureSaysWhatHappened();
};

// A log whose file was damaged: the start says so, where the file and its backups are, keeps
// every backup, and opens the log as the operator chooses.
void TestStartupLog::damagedLogAtStart_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expectedExit");
    QTest::addColumn<QString>("expectedWrite");   // empty: no main window

    QTest::newRow("read-only, the default answer") << 0 << 0 << "WRITE refused";
    QTest::newRow("open anyway") << int(QMessageBox::Ignore) << 0 << "WRITE ok";
    QTest::newRow("quit") << int(QMessageBox::Close) << 1 << QString();
}

void TestStartupLog::damagedLogAtStart()
{
    QFETCH(int, button);
    QFETCH(int, expectedExit);
    QFETCH(QString, expectedWrite);

    QTemporaryDir home;
    QVERIFY(prepareMigratedLog(home.path()));
    const QString dir = appDataDir(home.path());
    const QString dbPath = dir + QStringLiteral("/tuvo.db");
    QStringList backups;
    for (int days = 20; days > 8; --days) {
        backups << QStringLiteral("tuvo_backup_%1.adx")
                       .arg(QDate::currentDate().addDays(-days).toString(QStringLiteral("yyyyMMdd")));
        QFile file(dir + QLatin1Char('/') + backups.last());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("good backup") > 0);
    }
    QVERIFY(damageDatabasePage(dbPath, QStringLiteral("contacts"), QStringLiteral("leaf"), 8, 8));
    const QByteArray damaged = fileHash(dbPath);

    StartupChild child(home.path(), "write", {}, button);
    const ChildResult result = child.finish();
    if (result.exitCode != expectedExit)
        qWarning().noquote() << "child output:" << QString::fromUtf8(result.output.right(4000));

    const QStringList shown = boxes(result);
    QCOMPARE(shown.size(), 1);
    const QString box = shown.constFirst();
    QVERIFY2(box.startsWith(QLatin1String("Tuvo Error|<b>The log file is damaged.</b>")), qPrintable(box));
    QVERIFY2(box.contains(QDir::toNativeSeparators(dbPath)), qPrintable(box));
    QVERIFY2(box.contains(QStringLiteral("The last good backups are in %1:").arg(QDir::toNativeSeparators(dir))),
             qPrintable(box));
    // The newest first.
    QVERIFY2(box.contains(backups.at(11) + QStringLiteral("<br>") + backups.at(10)), qPrintable(box));

    QCOMPARE(result.exitCode, expectedExit);
    QCOMPARE(result.driverLines.contains(QStringLiteral("WINDOW")), !expectedWrite.isEmpty());
    if (!expectedWrite.isEmpty())
        QVERIFY2(result.driverLines.contains(expectedWrite), qPrintable(result.driverLines.join(QLatin1Char(';'))));

    // Every backup stays as it was, and none of the damaged log is added.
    QStringList found = QDir(dir).entryList({QStringLiteral("tuvo_backup_*")}, QDir::Files, QDir::Name);
    QCOMPARE(found, backups);
    for (const QString &name : std::as_const(backups)) {
        QFile file(dir + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("good backup"));
    }
    // Read-only or quit: not a byte of the damaged file changed.
    if (expectedWrite != QLatin1String("WRITE ok"))
        QCOMPARE(fileHash(dbPath), damaged);
}

// A kill during a pack left the sealed credentials and the platform name in the live log: the
// next start removes them.
void TestStartupLog::packLeftoversRemovedAtStart()
{
    QTemporaryDir home;
    QVERIFY(prepareMigratedLog(home.path()));
    const QString dbPath = appDataDir(home.path()) + QStringLiteral("/tuvo.db");
    QVERIFY(writeDatabase(dbPath, {"INSERT INTO log_param (name, value) VALUES ('security/encryptedpasswords', 'UE1HUg==')",
                                   "INSERT INTO log_param (name, value) VALUES ('sourceplatform', 'Linux')"}));

    StartupChild child(home.path(), "normal");
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(databaseRows(dbPath, QStringLiteral("SELECT name FROM log_param WHERE name IN "
                                                 "('security/encryptedpasswords', 'sourceplatform')")),
             QStringList());
}

void TestStartupLog::pendingImportSkipsOpenBackupAndMigration()
{
    QTemporaryDir home;
    const QString dir = appDataDir(home.path());
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"), {"CREATE TABLE marker (name TEXT)",
                                                             "INSERT INTO marker VALUES ('old')"}));
    // The imported file is at the current schema version, so the import road has no migration
    // to do and with it no forced backup before migrating.
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db.pending"),
                          QStringList{"CREATE TABLE marker (name TEXT)", "INSERT INTO marker VALUES ('imported')",
                                      "CREATE TABLE schema_versions (version INTEGER PRIMARY KEY, updated TEXT)",
                                      QStringLiteral("INSERT INTO schema_versions VALUES (%1, datetime('now'))")
                                          .arg(DBSchemaMigration::latestVersion)}
                              + listAddressSettings(QString())));

    // Without --import-pending too: the pending file alone decides.
    StartupChild child(home.path(), "normal", {QStringLiteral("--force-update")});
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QVERIFY(boxes(result).isEmpty());
    QVERIFY(!QFile::exists(dir + QStringLiteral("/tuvo.db.pending")));
    // The backup of the normal road did not run.
    QVERIFY(QDir(dir).entryList({QStringLiteral("tuvo_backup_*")}).isEmpty());

    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db"), QStringLiteral("SELECT name FROM marker")),
             QStringList{QStringLiteral("imported")});
}

// A start after the program stopped in the middle of an import opens the log from before it.
void TestStartupLog::interruptedImportRestoresTheLog()
{
    QTemporaryDir home;
    const QString dir = appDataDir(home.path());
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db.before-import-20240105120000000"),
                          QStringList{"CREATE TABLE marker (name TEXT)", "INSERT INTO marker VALUES ('old')"}
                              + listAddressSettings(QString())));
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"), {"CREATE TABLE marker (name TEXT)",
                                                             "INSERT INTO marker VALUES ('half-imported')"}));
    QFile params(dir + QStringLiteral("/tuvo.db.pending.params"));
    QVERIFY(params.open(QIODevice::WriteOnly));
    QVERIFY(params.write("{\"parameters\": [], \"profilePorts\": []}") > 0);
    params.close();

    StartupChild child(home.path(), "normal");
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QVERIFY(boxes(result).isEmpty());
    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db"), QStringLiteral("SELECT name FROM marker")),
             QStringList{QStringLiteral("old")});
    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db.pending.failed"), QStringLiteral("SELECT name FROM marker")),
             QStringList{QStringLiteral("half-imported")});
    QVERIFY(QDir(dir).entryList({QStringLiteral("*before-import*")}).isEmpty());
    QVERIFY(!QFile::exists(params.fileName()));
}

// The passphrase kept by the unpack does not open the packed passwords: the import goes on, the
// passwords stored on this computer stay, and the warning says so.
void TestStartupLog::passwordRestoreFailureSaysWhatHappened()
{
    QTemporaryDir home;
    const QString dir = appDataDir(home.path());
    QVERIFY(QDir().mkpath(dir));
    QByteArray sealed;
    QVERIFY(PasswordCipher::encrypt(QStringLiteral("pack pass"), QByteArrayLiteral("{\"credentials\":[],\"padding\":\"\"}"),
                                    sealed));
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db.pending"),
                          packedLog(QStringLiteral("imported"))
                              << QStringLiteral("INSERT INTO log_param VALUES ('security/encryptedpasswords', '%1')")
                                     .arg(QString::fromLatin1(sealed.toBase64()))));

    // The child runs as "Tuvo", and so reads and writes the credentials of that name.
    const QString ownName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    const auto restoreName = qScopeGuard([&ownName] { QCoreApplication::setApplicationName(ownName); });
    CredentialStore *store = CredentialStore::instance();
    QVERIFY(store->saveImportPassphrase(QStringLiteral("not the pack's passphrase")));
    QCOMPARE(store->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("stored here")), 0);
    const auto forget = qScopeGuard([store] {
        store->deletePassword(QStringLiteral("LoTW"), QStringLiteral("op1"));
        store->deleteImportPassphrase();
    });

    StartupChild child(home.path(), "normal");
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(boxes(result),
             QStringList{QStringLiteral("Tuvo Warning|The database was imported successfully, but the passwords packed "
                                        "with it could not be restored (decryption failed or the data is corrupted). "
                                        "The passwords stored on this computer were left as they were; enter any that "
                                        "are missing in Settings.")});
    QCOMPARE(store->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("stored here"));
    QCOMPARE(store->getImportPassphrase(), QString());
    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db"), QStringLiteral("SELECT name FROM marker")),
             QStringList{QStringLiteral("imported")});
}

TUVO_STARTUP_TEST_MAIN(TestStartupLog)

#include "tst_startuplog.moc"
