// Moving a log to another machine end to end, against the real keyring: pack on the source,
// unpack and inspect on the target, restart into the pending import. And the failures: each
// must leave the current log and its stored passwords as they were.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "common/dialoganswerer.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/dbschemamigration.h"
#include "core/filecompressor.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/passwordcipher.h"
#include "core/platformparametermanager.h"
#include "core/scopeddbconnection.h"
#include "securetestutil.h"

namespace {

const QString passphrase = QStringLiteral("move the log \u00e9t\u00e9");
const QString lotwUserKey = QStringLiteral("test/lotw/username");
const QString clublogUserKey = QStringLiteral("test/clublog/email");

QVariant setting(const QString &key)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), key);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

bool setSetting(const QString &key, const QString &value)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES (:name, :value)"));
    query.bindValue(QStringLiteral(":name"), key);
    query.bindValue(QStringLiteral(":value"), value);
    return query.exec();
}

// Two services whose user names live in the open log's settings, as the real ones do.
void registerTestServices()
{
    CredentialRegistry::instance()->add([] {
        return QList<CredentialDescriptor>{
            {QStringLiteral("LoTW"), [] { return setting(lotwUserKey).toString(); }},
            {QStringLiteral("Clublog"), [] { return setting(clublogUserKey).toString(); }}};
    });
}

CredentialStore *store()
{
    return CredentialStore::instance();
}

QStringList dataDirEntries()
{
    return LogDatabase::dataDir().entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestPendingImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nothingPending();
    void moveToAnotherMachine();
    void failureLeavesLogAndPasswords_data();
    void failureLeavesLogAndPasswords();
    void unsavedJournalSurvivesAFailedImport();
    void interruptedImportIsUndone_data();
    void interruptedImportIsUndone();

private:
    QString packSourceLog();
    void setUpTargetLog();
    void restart();
    QString unpackToPending(const QString &pack);

    QTemporaryDir m_packDir;
    QString m_pack;   // the source machine's pack, made once
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<TestDatabase> m_db;
    DialogAnswerer *m_answerer = nullptr;
    bool m_flagSeen = false;
};

void TestPendingImport::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    registerTestServices();
    m_answerer = new DialogAnswerer(this);
    m_pack = packSourceLog();
    QVERIFY(!m_pack.isEmpty());
    store()->deletePassword(QStringLiteral("LoTW"), QStringLiteral("op1"));
}

void TestPendingImport::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_work->isValid());
    m_answerer->clear();
}

void TestPendingImport::cleanup()
{
    m_db.reset();
    for (const auto &[key, user] : {qMakePair(QStringLiteral("LoTW"), QStringLiteral("op1")),
                                    qMakePair(QStringLiteral("LoTW"), QStringLiteral("target-op")),
                                    qMakePair(QStringLiteral("Clublog"), QStringLiteral("me@example.org"))})
        store()->deletePassword(key, user);
    store()->deleteImportPassphrase();
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
}

// The source machine: a log with two configured services, one password stored; packed as the
// pack command does it. Returns the pack's path.
QString TestPendingImport::packSourceLog()
{
    m_db = std::make_unique<TestDatabase>();
    if (!m_db->isValid())
        return QString();
    LogParam::clearCache();
    setSetting(QStringLiteral("test/marker"), QStringLiteral("source log"));
    setSetting(lotwUserKey, QStringLiteral("op1"));
    setSetting(clublogUserKey, QStringLiteral("me@example.org"));
    setSetting(QStringLiteral("logid"), QStringLiteral("source-log-id"));
    setSetting(QStringLiteral("services/lotw/callbook/tqsl"), QStringLiteral("C:/TrustedQSL/tqsl.exe"));
    QSqlQuery query;
    query.exec(QStringLiteral("INSERT INTO rig_profiles (profile_name, model, port_pathname) VALUES ('IC-7300', 1, 'COM3')"));
    store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("source-lotw"));

    const QString copy = m_packDir.filePath(QStringLiteral("copy.db"));
    const QString pack = m_packDir.filePath(QStringLiteral("log.dbe"));
    const bool ok = store()->exportPasswords(passphrase) && LogDatabase::instance()->atomicCopy(copy);
    TUVO_STORED(LogParam::removeEncryptedPasswords());
    TUVO_STORED(LogParam::removeSourcePlatform());
    if (!ok || !FileCompressor::gzipFile(copy, pack))
        return QString();
    m_db.reset();
    return pack;
}

// The target machine: its own log and passwords, including a stale Club Log entry under the
// user name the imported log configures, and an entry of a user only this log knows.
void TestPendingImport::setUpTargetLog()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    LogParam::clearCache();
    QVERIFY(setSetting(QStringLiteral("test/marker"), QStringLiteral("target log")));
    QVERIFY(setSetting(lotwUserKey, QStringLiteral("target-op")));
    QCOMPARE(store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("target-lotw")), 0);
    QCOMPARE(store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("target-op"), QStringLiteral("kept")), 0);
    QCOMPARE(store()->savePassword(QStringLiteral("Clublog"), QStringLiteral("me@example.org"),
                                   QStringLiteral("stale")), 0);
}

// The unpack command's half: decompress, inspect, check the passphrase, keep the settings the
// user changed, keep the passphrase, put the file in place.
QString TestPendingImport::unpackToPending(const QString &pack)
{
    const QString unpacked = m_work->filePath(QStringLiteral("unpacked.db"));
    if (!FileCompressor::gunzipFile(pack, unpacked))
        return QStringLiteral("gunzip");
    const DatabaseInfo info = LogDatabase::instance()->inspectDatabase(unpacked);
    if (!info.valid || info.version != DBSchemaMigration::latestVersion || info.platform != LogDatabase::currentPlatform() || !info.hasPasswords)
        return QStringLiteral("inspection: ") + info.errorMessage;

    QByteArray container;
    {
        ScopedDbConnection connection(QStringLiteral("check"), unpacked);
        connection.open();
        QSqlQuery query(connection.database());
        query.exec(QStringLiteral("SELECT value FROM log_param WHERE name = 'security/encryptedpasswords'"));
        if (query.next())
            container = QByteArray::fromBase64(query.value(0).toByteArray());
    }
    QByteArray document;
    if (!PasswordCipher::decrypt(passphrase, container, document))
        return QStringLiteral("passphrase check");

    QList<PlatformParameter> params = PlatformParameterManager::getParameters(unpacked, info.platform);
    QList<ProfileParameter> ports = PlatformParameterManager::getProfileParameters(unpacked, info.platform);
    if (params.size() != 1 || ports.size() != 1)
        return QStringLiteral("parameters");
    params[0].newValue = QStringLiteral("/usr/bin/tqsl");
    ports[0].newValue = QStringLiteral("/dev/ttyUSB0");
    if (!PlatformParameterManager::saveParametersToFile(params, ports, PlatformParameterManager::pendingParamsFilePath())
        || !store()->saveImportPassphrase(passphrase)
        || !QFile::rename(unpacked, LogDatabase::pendingImportFilePath()))
        return QStringLiteral("prepare");
    return QString();
}

void TestPendingImport::restart()
{
    m_db->close();
    LogParam::clearCache();
}

void TestPendingImport::nothingPending()
{
    setUpTargetLog();
    restart();
    const QStringList before = dataDirEntries();
    QVERIFY(!LogDatabase::instance()->hasPendingImport());
    QVERIFY(LogDatabase::instance()->processPendingImport());
    QCOMPARE(dataDirEntries(), before);
    QVERIFY(!QSqlDatabase::contains(QSqlDatabase::defaultConnection));
}

void TestPendingImport::moveToAnotherMachine()
{
    QString previousLogId;
    for (int round = 0; round < 2; ++round) {
        setUpTargetLog();
        QCOMPARE(unpackToPending(m_pack), QString());
        QVERIFY(LogDatabase::instance()->hasPendingImport());
        restart();

        QVERIFY(LogDatabase::instance()->processPendingImport());
        QVERIFY(!LogDatabase::instance()->hasPasswordImportFailed());

        // The imported log is open, migrated and carries the settings the user chose.
        QCOMPARE(setting(QStringLiteral("test/marker")).toString(), QStringLiteral("source log"));
        QSqlQuery query;
        QVERIFY(query.exec(QStringLiteral("SELECT MAX(version) FROM schema_versions")) && query.next());
        QCOMPARE(query.value(0).toInt(), DBSchemaMigration::latestVersion);
        QCOMPARE(setting(QStringLiteral("services/lotw/callbook/tqsl")).toString(), QStringLiteral("/usr/bin/tqsl"));
        QVERIFY(query.exec(QStringLiteral("SELECT port_pathname FROM rig_profiles WHERE profile_name = 'IC-7300'")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("/dev/ttyUSB0"));

        // The pack's own rows are gone and the log has a new identity each time.
        QVERIFY(!setting(QStringLiteral("security/encryptedpasswords")).isValid());
        QVERIFY(!setting(QStringLiteral("sourceplatform")).isValid());
        const QString logId = setting(QStringLiteral("logid")).toString();
        QCOMPARE(logId.size(), 36);
        QVERIFY(!QUuid::fromString(logId).isNull());
        QVERIFY(logId != QLatin1String("source-log-id") && logId != previousLogId);
        previousLogId = logId;

        // Passwords: the imported one replaces the old entry; the stale entry of a user the
        // imported log configures is gone; other users' entries stay; the passphrase is gone.
        QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("source-lotw"));
        QCOMPARE(store()->getPassword(QStringLiteral("Clublog"), QStringLiteral("me@example.org")), QString());
        QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("target-op")), QStringLiteral("kept"));
        QCOMPARE(store()->getImportPassphrase(), QString());

        // Nothing of the move is left in the data directory.
        QCOMPARE(dataDirEntries().filter(QRegularExpression(QStringLiteral("pending|before-import"))), QStringList());
        m_db.reset();
    }
}

void TestPendingImport::failureLeavesLogAndPasswords_data()
{
    QTest::addColumn<QString>("pending");
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("passwordFailure");

    QTest::newRow("not a database") << "garbage" << false << false;
    QTest::newRow("damaged database") << "damaged" << false << false;
    QTest::newRow("schema too new to migrate") << "too-new" << false << false;
    QTest::newRow("no passphrase kept") << "no-passphrase" << true << false;
    QTest::newRow("wrong passphrase") << "wrong-passphrase" << true << true;
    QTest::newRow("damaged container") << "damaged-container" << true << true;
}

void TestPendingImport::failureLeavesLogAndPasswords()
{
    QFETCH(QString, pending);
    QFETCH(bool, result);
    QFETCH(bool, passwordFailure);

    setUpTargetLog();
    QCOMPARE(unpackToPending(m_pack), QString());

    const QString pendingPath = LogDatabase::pendingImportFilePath();
    if (pending == QLatin1String("garbage")) {
        QVERIFY(writeFile(pendingPath, QByteArray(8192, 'x')));
    } else if (pending == QLatin1String("damaged")) {
        QVERIFY(writeFile(pendingPath, QByteArray("SQLite format 3\0", 16) + QByteArray(8192, 'x')));
    } else if (pending == QLatin1String("too-new")) {
        QVERIFY(makeDatabase(pendingPath, {QStringLiteral("INSERT INTO schema_versions (version, updated) VALUES (%1, "
                                                          "datetime('now'))")
                                               .arg(DBSchemaMigration::latestVersion + 1)}));
    } else if (pending == QLatin1String("no-passphrase")) {
        store()->deleteImportPassphrase();
    } else if (pending == QLatin1String("wrong-passphrase")) {
        QVERIFY(store()->saveImportPassphrase(QStringLiteral("not the passphrase")));
    } else if (pending == QLatin1String("damaged-container")) {
        QVERIFY(makeDatabase(pendingPath, {"UPDATE log_param SET value = 'UE1HUgEBAQ==' "
                                           "WHERE name = 'security/encryptedpasswords'"}));
    }
    restart();

    QCOMPARE(LogDatabase::instance()->processPendingImport(), result);
    m_flagSeen = m_flagSeen || passwordFailure;
    QCOMPARE(LogDatabase::instance()->hasPasswordImportFailed(), m_flagSeen);

    if (!result) {
        // The current log is back and opens as usual; the failed file cannot be retried.
        QVERIFY(!QSqlDatabase::contains(QSqlDatabase::defaultConnection));
        QVERIFY(!LogDatabase::instance()->hasPendingImport());
        QVERIFY(LogDatabase::instance()->openDatabase());
        QCOMPARE(setting(QStringLiteral("test/marker")).toString(), QStringLiteral("target log"));
        QCOMPARE(dataDirEntries().filter(QStringLiteral("before-import")), QStringList());
        QCOMPARE(dataDirEntries().filter(QStringLiteral("pending")), QStringList{QStringLiteral("tuvo.db.pending.failed")});
    } else {
        QCOMPARE(setting(QStringLiteral("test/marker")).toString(), QStringLiteral("source log"));
    }
    QVERIFY(!QFile::exists(PlatformParameterManager::pendingParamsFilePath()));
    QCOMPARE(store()->getImportPassphrase(), QString());
    // The exchange is settled either way: nothing for the next start to undo or finish.
    QCOMPARE(dataDirEntries().filter(QStringLiteral("import-state")), QStringList());

    // The target's passwords are untouched whenever the container did not open.
    QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("target-lotw"));
    QCOMPARE(store()->getPassword(QStringLiteral("Clublog"), QStringLiteral("me@example.org")),
             QStringLiteral("stale"));
    QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("target-op")), QStringLiteral("kept"));
}

void TestPendingImport::unsavedJournalSurvivesAFailedImport()
{
    // A log whose last change still sits in the write-ahead journal, as after a crash: the
    // files are copied while a second connection keeps the journal from being folded back.
    setUpTargetLog();
    const QString logPath = m_db->dbPath();
    const QString crashedHome = m_work->filePath(QStringLiteral("crashed"));
    {
        ScopedDbConnection holder(QStringLiteral("holder"), logPath);
        QVERIFY(holder.open());
        QSqlQuery holderQuery(holder.database());
        QVERIFY(holderQuery.exec(QStringLiteral("SELECT COUNT(*) FROM log_param")));   // really attached
        QSqlQuery query;
        QVERIFY(query.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
        QVERIFY(setSetting(QStringLiteral("test/marker"), QStringLiteral("only in the journal")));
        m_db->close();
        QVERIFY(QFileInfo(logPath + QStringLiteral("-wal")).size() > 0);

        TestDatabase::useDataDir(crashedHome);   // m_db puts the old value back when it goes
        QVERIFY(QDir().mkpath(LogDatabase::dataDir().path()));
        QVERIFY(QFile::copy(logPath, LogDatabase::dbFilePath()));
        QVERIFY(QFile::copy(logPath + QStringLiteral("-wal"), LogDatabase::dbFilePath() + QStringLiteral("-wal")));
    }
    // Gets past the header check, so the current log is set aside before the open fails.
    QVERIFY(writeFile(LogDatabase::pendingImportFilePath(), QByteArray("SQLite format 3\0", 16) + QByteArray(8192, 'x')));

    QVERIFY(!LogDatabase::instance()->processPendingImport());
    QVERIFY(LogDatabase::instance()->openDatabase());
    QCOMPARE(setting(QStringLiteral("test/marker")).toString(), QStringLiteral("only in the journal"));
}

void TestPendingImport::interruptedImportIsUndone_data()
{
    QTest::addColumn<bool>("pendingMovedIn");
    QTest::newRow("stopped after the pending log was moved in") << true;
    QTest::newRow("stopped between the two moves") << false;
}

// The program stopped in the middle of an import (a crash, a kill): the next start puts the log
// from before it back instead of opening a half-imported one.
void TestPendingImport::interruptedImportIsUndone()
{
    QFETCH(bool, pendingMovedIn);

    setUpTargetLog();
    QCOMPARE(unpackToPending(m_pack), QString());
    restart();

    // The import's first steps, as it takes them: the log set aside under the time, the pending
    // file in its place.
    const QString dbPath = LogDatabase::dbFilePath();
    QVERIFY(QFile::rename(dbPath, dbPath + QStringLiteral(".before-import-20240105120000000")));
    if (pendingMovedIn)
        QVERIFY(QFile::rename(LogDatabase::pendingImportFilePath(), dbPath));
    else
        QVERIFY(QFile::remove(LogDatabase::pendingImportFilePath()));
    QVERIFY(!LogDatabase::instance()->hasPendingImport());

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^An import of a database was interrupted")));
    if (pendingMovedIn)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The half-imported database is kept as")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The interrupted import is undone")));
    QVERIFY(LogDatabase::instance()->recoverInterruptedImport());

    QVERIFY(LogDatabase::instance()->openDatabase());
    QCOMPARE(setting(QStringLiteral("test/marker")).toString(), QStringLiteral("target log"));
    QCOMPARE(dataDirEntries().filter(QStringLiteral("before-import")), QStringList());
    QCOMPARE(dataDirEntries().filter(QStringLiteral("pending")),
             pendingMovedIn ? QStringList{QStringLiteral("tuvo.db.pending.failed")} : QStringList());
    QVERIFY(!QFile::exists(PlatformParameterManager::pendingParamsFilePath()));
    QCOMPARE(store()->getImportPassphrase(), QString());
    QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("target-lotw"));

    // The next start has nothing to undo.
    restart();
    const QStringList before = dataDirEntries();
    QVERIFY(LogDatabase::instance()->recoverInterruptedImport());
    QCOMPARE(dataDirEntries(), before);
}

QTEST_MAIN(TestPendingImport)
#include "tst_pendingimport.moc"
