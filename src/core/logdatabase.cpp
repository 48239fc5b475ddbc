#include "core/logdatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

#include <sqlite3.h>

#include "core/credentialstore.h"
#include "core/dbschemamigration.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/platformparametermanager.h"
#include "core/scopeddbconnection.h"
#include "core/sqlitehandle.h"

TUVO_LOGGING_MODULE("tuvo.core.logdatabase")

const QString LogDatabase::PLATFORM_LINUX = QStringLiteral("Linux");
const QString LogDatabase::PLATFORM_LINUX_FLATPAK = QStringLiteral("LinuxFlatpak");
const QString LogDatabase::PLATFORM_MACOS = QStringLiteral("MacOS");
const QString LogDatabase::PLATFORM_WINDOWS = QStringLiteral("Windows");

LogDatabase::LogDatabase()
{
    TUVO_TRACE_ENTRY;
}

LogDatabase *LogDatabase::instance()
{
    static LogDatabase db;
    return &db;
}

QDir LogDatabase::dataDir()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

QString LogDatabase::dbFilePath()
{
    return dataDir().filePath(QStringLiteral("tuvo.db"));
}

QString LogDatabase::pendingImportFilePath()
{
    return dataDir().filePath(QStringLiteral("tuvo.db.pending"));
}

QString LogDatabase::currentPlatform()
{
    // Flatpak marks its sandbox with this file.
    static const QString platform = QFile::exists(QStringLiteral("/.flatpak-info"))
                                        ? PLATFORM_LINUX_FLATPAK
                                        : PLATFORM_LINUX;
    return platform;
}

bool LogDatabase::openDatabase(OpenMode mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << (mode == OpenMode::ReadOnly);

    m_readOnly = mode == OpenMode::ReadOnly;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(dbFilePath());
    db.setConnectOptions(m_readOnly ? QStringLiteral("QSQLITE_ENABLE_REGEXP;QSQLITE_OPEN_READONLY")
                                    : QStringLiteral("QSQLITE_ENABLE_REGEXP"));

    if (!db.open()) {
        qCritical() << db.lastError();
        return false;
    }

    if (!setConnectionPragmas())
        return false;

    return createSQLFunctions();
}

bool LogDatabase::setConnectionPragmas()
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query(QSqlDatabase::database());
    // Inside a transaction SQLite ignores the foreign-key switch silently: read it back.
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys = ON"))
        || !query.exec(QStringLiteral("PRAGMA foreign_keys")) || !query.next()
        || query.value(0).toInt() != 1) {
        qCritical() << "Cannot set PRAGMA foreign_keys";
        return false;
    }

    // Switching the journal mode writes the file, which a read-only connection refuses.
    if (QSqlDatabase::database().connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY")))
        return true;

    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))) {
        qCritical() << "Cannot set PRAGMA journal_mode";
        return false;
    }
    while (query.next()) {
        const QString mode = query.value(0).toString();
        qCDebug(lcRuntime) << "Pragma result:" << mode;
        // Some files (on a read-only or network medium) cannot hold a write-ahead journal;
        // they stay usable in the mode SQLite keeps.
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            qCWarning(lcRuntime) << "Database journal mode is" << mode;
    }
    return true;
}

namespace {

// translate_to_locale(x): texts come back in the user's language (context "DBStrings"),
// numbers and NULL unchanged.
void translateToLocale(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc != 1) {
        sqlite3_result_error(context, "Invalid arguments", -1);
        return;
    }

    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_TEXT: {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        const QByteArray translated =
            QCoreApplication::translate("DBStrings", text).toUtf8();
        sqlite3_result_text(context, translated.constData(), int(translated.size()),
                            SQLITE_TRANSIENT);
        return;
    }
    case SQLITE_INTEGER:
        sqlite3_result_int(context, sqlite3_value_int(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(context, sqlite3_value_double(argv[0]));
        return;
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    default:
        sqlite3_result_error(context, "Invalid arguments", -1);
        return;
    }
}

// Collation LOCALEAWARE: operands arrive as UTF-16 in the machine's byte order.
int localeAwareCompare(void *, int length1, const void *data1, int length2, const void *data2)
{
    const QString first(static_cast<const QChar *>(data1), length1 / 2);
    const QString second(static_cast<const QChar *>(data2), length2 / 2);
    return QString::localeAwareCompare(first, second);
}

// The live database and its journal files: a copy must never land on them.
bool isDatabaseFile(const QString &path, const QString &dbPath)
{
    const auto normalised = [](const QString &file) {
        const QFileInfo info(file);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    const QString target = normalised(path);
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (target == normalised(dbPath + suffix))
            return true;
    }
    return false;
}

} // namespace

bool LogDatabase::createSQLFunctions()
{
    TUVO_TRACE_ENTRY;

    sqlite3 *handle = nullptr;
    if (!sqliteHandle(QSqlDatabase::database().driver(), &handle)) {
        qCritical() << "Cannot get SQLite driver handle";
        return false;
    }
    if (!handle) {
        qCritical() << "Cannot define new SQLite functions";
        return false;
    }

    sqlite3_initialize();
    // Any number of arguments reaches the function, so that a wrong count ends in its own
    // "Invalid arguments" rather than in a parser message.
    sqlite3_create_function(handle, "translate_to_locale", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                            nullptr, &translateToLocale, nullptr, nullptr);
    sqlite3_create_collation(handle, "LOCALEAWARE", SQLITE_UTF16, nullptr, &localeAwareCompare);
    return true;
}

bool LogDatabase::atomicCopy(const QString &fileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << fileName;

    const QSqlDatabase db = QSqlDatabase::database();
    if (!db.isOpen()) {
        qWarning() << "Database is not opened";
        return false;
    }

    if (fileName.isEmpty()) {
        qWarning() << "Invalid filename:" << fileName;
        return false;
    }

    sqlite3 *source = nullptr;
    if (!sqliteHandle(db.driver(), &source)) {
        qWarning() << "Cannot get Database Driver Handler";
        return false;
    }

    const QString targetPath = dataDir().filePath(fileName);
    if (isDatabaseFile(targetPath, db.databaseName())) {
        qWarning() << "Cannot copy the database onto itself:" << targetPath;
        return false;
    }

    bool copied = false;
    sqlite3 *target = nullptr;
    sqlite3_backup *backup = nullptr;

    if (sqlite3_open_v2(targetPath.toUtf8().constData(), &target,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        qWarning() << "Cannot open a new database file:" << sqlite3_errmsg(target);
    } else if (!(backup = sqlite3_backup_init(target, "main", source, "main"))) {
        qWarning() << "Cannot Init a backup" << sqlite3_errmsg(target);
    } else {
        for (;;) {
            const int rc = sqlite3_backup_step(backup, 5000);
            const int pageCount = sqlite3_backup_pagecount(backup);
            const int progress = pageCount < 1
                                     ? 0
                                     : (pageCount - sqlite3_backup_remaining(backup)) * 100
                                           / pageCount;
            qCDebug(lcRuntime) << "Database copy progress" << progress << "%";

            if (rc == SQLITE_DONE) {
                copied = true;
                break;
            }
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                sqlite3_sleep(50);
                continue;
            }
            if (rc != SQLITE_OK) {
                // The step's own code says more than the target handle, which holds no error yet.
                qWarning() << "Backup Error" << sqlite3_errstr(rc);
                break;
            }
        }
    }

    if (backup && sqlite3_backup_finish(backup) != SQLITE_OK) {
        qWarning() << "Cannot finalize the database copy" << sqlite3_errmsg(target);
        copied = false;
    }
    if (target)
        sqlite3_close(target);

    if (!copied)
        QFile::remove(targetPath);
    return copied;
}

bool LogDatabase::schemaVersionUpgrade(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    DBSchemaMigration migration;
    if (m_readOnly) {
        // Neither the steps nor the lists' refresh can write: a log that needs them cannot be
        // used read-only.
        const int version = migration.getVersion();
        if (version == DBSchemaMigration::latestVersion) {
            qCInfo(lcRuntime) << "Read-only log: schema left as it is, reference lists not refreshed";
            return true;
        }
        qCCritical(lcRuntime) << "A read-only log of schema version" << version << "cannot be upgraded";
        return false;
    }
    return migration.run(force);
}

bool LogDatabase::checkIntegrity()
{
    TUVO_TRACE_ENTRY;

    m_damaged = false;
    m_integrityProblems.clear();

    const QString path = dbFilePath();
    if (!QFile::exists(path))
        return true;

    ScopedDbConnection connection(QStringLiteral("IntegrityCheck"), path);
    connection.database().setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!connection.open()) {
        qCWarning(lcRuntime) << "Cannot open the log for its integrity check:" << connection.errorText();
        return true;
    }

    QSqlQuery query(connection.database());
    if (query.exec(QStringLiteral("PRAGMA quick_check"))) {
        while (query.next()) {
            const QString result = query.value(0).toString();
            if (result == QLatin1String("ok"))
                continue;
            // The heading of the report for each attached database says nothing here.
            QStringList lines = result.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            lines.removeIf([](const QString &line) { return line.startsWith(QLatin1String("*** in database ")); });
            m_integrityProblems << (lines.isEmpty() ? QStringList{result} : lines);
        }
    }
    // SQLite stops the check with an error of its own when a page cannot even be read as one;
    // other errors (a lock, no memory) say nothing about the file.
    const int code = query.lastError().nativeErrorCode().toInt() & 0xff;
    if (query.lastError().isValid() && (code == SQLITE_CORRUPT || code == SQLITE_NOTADB))
        m_integrityProblems << query.lastError().databaseText();
    else if (query.lastError().isValid())
        qCWarning(lcRuntime) << "Cannot check the integrity of the log:" << query.lastError().text();

    m_damaged = !m_integrityProblems.isEmpty();
    if (m_damaged)
        qCCritical(lcRuntime).noquote() << "The log" << path << "is damaged:" << m_integrityProblems.join(QStringLiteral("; "));
    return !m_damaged;
}

namespace {

const QByteArray sqliteHeader("SQLite format 3\0", 16);

bool isSqliteFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(sqliteHeader.size()) == sqliteHeader;
}

// Folds the write-ahead journal of a closed database into its main file, so that the main file
// alone holds the whole log.
void checkpointDatabase(const QString &path)
{
    ScopedDbConnection connection(QStringLiteral("PendingImportCheckpoint"), path);
    if (!connection.open()) {
        qCWarning(lcRuntime) << "Cannot open database for a checkpoint:" << connection.errorText();
        return;
    }
    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")))
        qCWarning(lcRuntime) << "Cannot checkpoint database:" << query.lastError().text();
}

void closeDefaultConnection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
}

// Moves a database file together with its write-ahead journal, if it has one.
bool moveDatabaseFiles(const QString &from, const QString &to)
{
    if (!QFile::rename(from, to))
        return false;
    const QString fromWal = from + QStringLiteral("-wal");
    if (QFile::exists(fromWal) && !QFile::rename(fromWal, to + QStringLiteral("-wal"))) {
        QFile::rename(to, from);
        return false;
    }
    QFile::remove(from + QStringLiteral("-shm"));
    return true;
}

void inspectDatabaseFile(const QString &dbPath, DatabaseInfo &info)
{
    ScopedDbConnection connection(QStringLiteral("InspectDB"), dbPath);
    if (!connection.open()) {
        info.errorMessage = connection.errorText();
        qCWarning(lcRuntime) << "Cannot open database for inspection:" << info.errorMessage;
        return;
    }

    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("SELECT version FROM schema_versions ORDER BY version DESC LIMIT 1"))) {
        info.errorMessage = QObject::tr("Not a valid Tuvo database");
        return;
    }
    info.version = query.next() ? query.value(0).toInt() : 0;
    if (info.version > DBSchemaMigration::latestVersion) {
        info.errorMessage = QObject::tr("Database version too new (requires newer Tuvo version)");
        return;
    }

    // Without a settings table the platform stays unknown and the check is skipped.
    if (query.exec(QStringLiteral("SELECT value FROM log_param WHERE name = 'sourceplatform'"))) {
        info.platform = query.next() ? query.value(0).toString() : QString();
        if (info.platform.isEmpty()) {
            // A log of this program, but not one written by the pack command.
            info.errorMessage = QObject::tr("Database is not Tuvo Export file");
            return;
        }
    }
    if (query.exec(QStringLiteral("SELECT value FROM log_param WHERE name = 'security/encryptedpasswords'"))
        && query.next())
        info.hasPasswords = !query.value(0).toString().isEmpty();
    info.valid = true;
}

} // namespace

DatabaseInfo LogDatabase::inspectDatabase(const QString &dbPath)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dbPath;

    DatabaseInfo info;
    if (QFileInfo(dbPath).isFile()) {
        inspectDatabaseFile(dbPath, info);
    } else {
        // Opening a missing file would create an empty database there.
        info.errorMessage = QObject::tr("Database file not found");
        qCWarning(lcRuntime) << "Cannot open database for inspection:" << dbPath;
    }
    qCDebug(lcRuntime) << "Database info - valid:" << info.valid << "version:" << info.version
                       << "platform:" << info.platform << "hasPasswords:" << info.hasPasswords;
    return info;
}

bool LogDatabase::hasPendingImport() const
{
    TUVO_TRACE_ENTRY;

    const bool exists = QFile::exists(pendingImportFilePath());
    qCDebug(lcRuntime) << "Pending import exists:" << exists;
    return exists;
}

bool LogDatabase::recoverInterruptedImport()
{
    TUVO_TRACE_ENTRY;

    // An import that ran to its end removed the log it had set aside; one that failed put it
    // back. A log still set aside means the program stopped in between (a crash, a kill), and
    // the file in its place is a half-imported one.
    const QString dbPath = dbFilePath();
    const QString keptPrefix = QFileInfo(dbPath).fileName() + QStringLiteral(".before-import-");
    QStringList kept = dataDir().entryList({keptPrefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    kept.removeIf([](const QString &name) {
        return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"));
    });
    if (kept.isEmpty() || hasPendingImport())
        return true;

    // The names end in the time the import began: the last one is the log of the last import.
    const QString keptPath = dataDir().filePath(kept.constLast());
    const QString failedPath = pendingImportFilePath() + QStringLiteral(".failed");
    qCWarning(lcRuntime) << "An import of a database was interrupted; the log from before it is restored from"
                         << keptPath;
    if (QFile::exists(dbPath)) {
        QFile::remove(failedPath);
        QFile::remove(failedPath + QStringLiteral("-wal"));
        if (!moveDatabaseFiles(dbPath, failedPath)) {
            qCCritical(lcRuntime) << "Cannot set the half-imported database aside:" << dbPath;
            return false;
        }
        qCWarning(lcRuntime) << "The half-imported database is kept as" << failedPath;
    }
    QFile::remove(dbPath + QStringLiteral("-wal"));
    QFile::remove(dbPath + QStringLiteral("-shm"));
    if (!moveDatabaseFiles(keptPath, dbPath)) {
        qCCritical(lcRuntime) << "Cannot put the database from before the import back; it is kept as" << keptPath;
        return false;
    }
    QFile::remove(PlatformParameterManager::pendingParamsFilePath());
    CredentialStore::instance()->deleteImportPassphrase();
    qCWarning(lcRuntime) << "The interrupted import is undone: its parameters and passphrase are removed";
    return true;
}

bool LogDatabase::processPendingImport()
{
    TUVO_TRACE_ENTRY;

    const QString pendingPath = pendingImportFilePath();
    if (!QFile::exists(pendingPath)) {
        qCDebug(lcRuntime) << "No pending import";
        return true;
    }
    qCDebug(lcRuntime) << "Processing pending database import";

    const QString paramsPath = PlatformParameterManager::pendingParamsFilePath();
    const QString failedPath = pendingPath + QStringLiteral(".failed");
    // A pending file that cannot become the log would fail again at every start: set it aside
    // with what belongs to it, so that the next start opens the current log as usual.
    const auto abandonPending = [&](const QString &from) {
        QFile::remove(failedPath);
        QFile::remove(failedPath + QStringLiteral("-wal"));
        if (moveDatabaseFiles(from, failedPath))
            qCWarning(lcRuntime) << "The database that failed to import is kept as" << failedPath;
        else
            QFile::remove(from);
        QFile::remove(paramsPath);
        CredentialStore::instance()->deleteImportPassphrase();
    };

    if (!isSqliteFile(pendingPath)) {
        qCWarning(lcRuntime) << "Pending import is not a database:" << pendingPath;
        abandonPending(pendingPath);
        return false;
    }

    // The current log is set aside, not deleted, until the imported one has opened and
    // migrated; any failure before that puts it back.
    const QString dbPath = dbFilePath();
    const QString keptPath =
        dbPath + QStringLiteral(".before-import-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    const bool hadDatabase = QFile::exists(dbPath);
    if (hadDatabase) {
        checkpointDatabase(dbPath);
        if (!moveDatabaseFiles(dbPath, keptPath)) {
            qCWarning(lcRuntime) << "Cannot remove current database:" << dbPath;
            return false;
        }
    }
    QFile::remove(dbPath + QStringLiteral("-wal"));
    QFile::remove(dbPath + QStringLiteral("-shm"));

    const auto restoreCurrent = [&]() {
        if (hadDatabase && !moveDatabaseFiles(keptPath, dbPath))
            qCCritical(lcRuntime) << "Cannot put the current database back; it is kept as" << keptPath;
    };

    if (!QFile::rename(pendingPath, dbPath)) {
        qCWarning(lcRuntime) << "Cannot rename pending database to current";
        restoreCurrent();
        return false;
    }
    qCDebug(lcRuntime) << "Pending database moved to current";

    const auto failImported = [&]() {
        closeDefaultConnection();
        abandonPending(dbPath);
        restoreCurrent();
        LogParam::clearCache();
        return false;
    };

    LogParam::clearCache();
    if (!openDatabase()) {
        qCCritical(lcRuntime) << "Cannot open imported database";
        return failImported();
    }
    DBSchemaMigration migration;
    if (!migration.run(false)) {
        qCCritical(lcRuntime) << "Schema migration failed";
        return failImported();
    }

    // Passwords: the stored ones are replaced only once the container has opened with the kept
    // passphrase. Without a container there is nothing to read the passphrase for.
    CredentialStore *store = CredentialStore::instance();
    if (!LogParam::getEncryptedPasswords().isEmpty()) {
        const QString passphrase = store->getImportPassphrase();
        if (!passphrase.isEmpty()) {
            qCDebug(lcRuntime) << "Importing passwords from encrypted store";
            if (!store->importPasswords(passphrase, CredentialStore::ImportMode::ReplaceConfigured)) {
                qCWarning(lcRuntime) << "Password import failed";
                m_passwordImportFailed = true;
            }
        }
    }
    store->deleteImportPassphrase();

    if (QFile::exists(paramsPath)) {
        qCDebug(lcRuntime) << "Applying platform-specific parameters";
        PlatformParameterManager::applyParameters(PlatformParameterManager::loadParametersFromFile(paramsPath));
        PlatformParameterManager::applyProfileParameters(
            PlatformParameterManager::loadProfileParametersFromFile(paramsPath));
        QFile::remove(paramsPath);
    }
    PlatformParameterManager::applyFlatpakFixedPaths();

    LogParam::removeEncryptedPasswords();
    LogParam::removeSourcePlatform();

    const QString logId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    LogParam::setLogId(logId);
    qCDebug(lcRuntime) << "New LogID generated:" << logId;

    if (hadDatabase) {
        QFile::remove(keptPath);
        QFile::remove(keptPath + QStringLiteral("-wal"));
    }
    qCDebug(lcRuntime) << "Database import completed successfully";
    return true;
}
