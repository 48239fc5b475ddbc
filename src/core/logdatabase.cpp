#include "core/logdatabase.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "core/credentialstore.h"
#include "core/dbschemamigration.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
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

namespace {

// Whether this account may make files in dir (SQLite's journals, the backups).
bool isWritableFolder(const QString &dir)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(dir).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// The name and options of a connection that only reads the log at path. A log in write-ahead
// mode is read through an index that SQLite keeps in the file "-shm" beside it and makes when it
// is missing. In a folder this account may not write, a log left with its journal and index (a
// program ended without closing it) is read through them. A log closed cleanly has neither, and
// the index cannot be made: it is read as an unchanging file (immutable), which needs no index
// and takes no locks. That holds while nobody writes it: a program that has the log open keeps
// its write-ahead journal beside it, so a log without one has no writer as it opens. An account
// that may write the folder and opens the log later is not seen: this view keeps the state of
// its opening and may find pages changed under it, which fail to read; it never writes the file.
void setReadOnlyName(QSqlDatabase &db, const QString &path, const QString &options = QString())
{
    QUrl uri = QUrl::fromLocalFile(path);
    const bool unchanging = !isWritableFolder(QFileInfo(path).path()) && !QFile::exists(path + QStringLiteral("-wal"));
    uri.setQuery(unchanging ? QStringLiteral("mode=ro&immutable=1") : QStringLiteral("mode=ro"));
    db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
    QStringList all = options.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &option : {QStringLiteral("QSQLITE_OPEN_READONLY"), QStringLiteral("QSQLITE_OPEN_URI")}) {
        if (!all.contains(option))
            all << option;
    }
    db.setConnectOptions(all.join(QLatin1Char(';')));
}

} // namespace

void LogDatabase::setReaderDatabase(QSqlDatabase &db, const QString &options)
{
    if (instance()->isReadOnly()) {
        setReadOnlyName(db, dbFilePath(), options);
        return;
    }
    db.setDatabaseName(dbFilePath());
    db.setConnectOptions(options);
}

bool LogDatabase::openDatabase(OpenMode mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << (mode == OpenMode::ReadOnly);

    m_readOnly = mode == OpenMode::ReadOnly;
    m_errorText.clear();
    const QString path = dbFilePath();
    const QString folder = dataDir().path();
    // SQLite writes its journals beside the log: in a folder this account may not write, a log
    // can only be read, and is used as a read-only log, so that nothing at all tries to write it.
    const bool folderWritable = isWritableFolder(folder);
    if (!m_readOnly && !folderWritable && QFile::exists(path)) {
        qCWarning(lcRuntime).noquote() << "The folder" << folder << "of the log cannot be written: the log is open read-only";
        m_readOnly = true;
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    if (m_readOnly) {
        setReadOnlyName(db, path, QStringLiteral("QSQLITE_ENABLE_REGEXP"));
    } else {
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));
    }

    // SQLite opens a file lazily: a log that cannot be read fails at its first statement, which
    // must not be taken for an empty log.
    QString error;
    if (!db.open()) {
        error = db.lastError().text();
    } else {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !probe.next()) {
            const QSqlError failure = probe.lastError();
            error = failure.databaseText().isEmpty() ? failure.text() : failure.databaseText();
        }
    }
    if (!error.isEmpty()) {
        qCCritical(lcRuntime).noquote() << "Cannot open the log" << path << "-" << error;
        m_errorText = QCoreApplication::translate("LogDatabase", "The log %1 cannot be read: %2.")
                          .arg(QDir::toNativeSeparators(path), error);
        if (!folderWritable) {
            m_errorText += QLatin1Char(' ')
                           + QCoreApplication::translate("LogDatabase",
                                                         "SQLite must write its journal files in the folder %1, which "
                                                         "this account cannot write. Make the folder writable.")
                                 .arg(QDir::toNativeSeparators(folder));
        }
        return false;
    }

    // A file this account may not write opens all the same, read-only; it is then used as a
    // read-only log, so that nothing at all tries to write into it.
    if (!m_readOnly && connectionIsReadOnly()) {
        qCWarning(lcRuntime).noquote() << "The log" << path << "cannot be written: it is open read-only";
        m_readOnly = true;
    }

    if (!setConnectionPragmas())
        return false;

    return createSQLFunctions();
}

bool LogDatabase::connectionIsReadOnly()
{
    sqlite3 *handle = nullptr;
    return sqliteHandle(QSqlDatabase::database().driver(), &handle) && handle
           && sqlite3_db_readonly(handle, "main") == 1;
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

    // Switching the journal mode writes the file, which a read-only connection refuses, whether
    // it was asked for or the file cannot be written.
    if (QSqlDatabase::database().connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY"))
        || connectionIsReadOnly())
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
    if (!sqliteHandle(db.driver(), &source) || !source) {
        qWarning() << "Cannot get Database Driver Handler";
        return false;
    }

    const QString targetPath = dataDir().filePath(fileName);
    // The file itself, also when the connection names it by a URI (a read-only log).
    if (isDatabaseFile(targetPath, QString::fromUtf8(sqlite3_db_filename(source, "main")))) {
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

    // SQLite leaves the copy's journal behind when it cannot roll back (a full disk): beside a
    // removed target it is garbage, and would be played into the next file of that name.
    if (!copied) {
        for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(targetPath + suffix);
    }
    return copied;
}

bool LogDatabase::schemaVersionUpgrade(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    m_errorText.clear();
    DBSchemaMigration migration;
    const int version = migration.getVersion();
    if (version == DBSchemaMigration::unreadableVersion) {
        m_errorText = QCoreApplication::translate("LogDatabase", "The schema version of the log %1 cannot be read.")
                          .arg(QDir::toNativeSeparators(dbFilePath()));
        return false;
    }
    if (version > DBSchemaMigration::latestVersion) {
        qCCritical(lcRuntime) << "Database from the future" << version;
        m_errorText = QCoreApplication::translate("LogDatabase",
                                                  "The log %1 has schema version %2, written by a newer Tuvo; this "
                                                  "one knows versions up to %3.")
                          .arg(QDir::toNativeSeparators(dbFilePath()))
                          .arg(version)
                          .arg(DBSchemaMigration::latestVersion);
        return false;
    }
    if (m_readOnly) {
        // Neither the steps nor the lists' refresh can write: a log that needs them cannot be
        // used read-only.
        if (version == DBSchemaMigration::latestVersion) {
            qCInfo(lcRuntime) << "Read-only log: schema left as it is, reference lists not refreshed";
            return true;
        }
        qCCritical(lcRuntime) << "A read-only log of schema version" << version << "cannot be upgraded";
        m_errorText = QCoreApplication::translate("LogDatabase",
                                                  "The log %1 is read-only and has schema version %2; this Tuvo "
                                                  "needs version %3, which it cannot write into a read-only log.")
                          .arg(QDir::toNativeSeparators(dbFilePath()))
                          .arg(version)
                          .arg(DBSchemaMigration::latestVersion);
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
    QSqlDatabase checked = connection.database();
    setReadOnlyName(checked, path);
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

// The exchange of the log for an imported one, kept on disk beside the log so that a start
// after a kill finds the exchange where it stopped: written before the log is set aside, moved
// on after the pending log took its place and once the import is complete, and removed only
// when nothing is left to undo or finish. It names the set-aside log (empty when there was none).
enum class SwapPhase { None, Swapping, Importing, Done, Unreadable };

const QString swapStateFileName = QStringLiteral("tuvo.db.import-state");
const QString keptPrefix = QStringLiteral("tuvo.db.before-import-");

QString swapStatePath()
{
    return LogDatabase::dataDir().filePath(swapStateFileName);
}

QString phaseWord(SwapPhase phase)
{
    switch (phase) {
    case SwapPhase::Swapping:
        return QStringLiteral("swapping");
    case SwapPhase::Importing:
        return QStringLiteral("importing");
    case SwapPhase::Done:
        return QStringLiteral("done");
    case SwapPhase::None:
    case SwapPhase::Unreadable:
        break;
    }
    return QString();
}

// Written whole and synced before it takes its name, so that a kill never leaves half of it.
bool writeSwapState(SwapPhase phase, const QString &keptName)
{
    QSaveFile file(swapStatePath());
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcRuntime) << "Cannot write" << file.fileName() << file.errorString();
        return false;
    }
    file.write((phaseWord(phase) + QLatin1Char('\n') + keptName + QLatin1Char('\n')).toUtf8());
    if (!file.commit()) {
        qCWarning(lcRuntime) << "Cannot write" << file.fileName() << file.errorString();
        return false;
    }
    return true;
}

// The phase and the set-aside log's file name; None without a state file, and for one that
// names no phase (not written by an exchange: it is removed). Unreadable leaves every file to
// the operator.
SwapPhase readSwapState(QString *keptName)
{
    keptName->clear();
    QFile file(swapStatePath());
    if (!file.exists())
        return SwapPhase::None;
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcRuntime) << "Cannot read" << file.fileName() << file.errorString();
        return SwapPhase::Unreadable;
    }
    const QStringList lines = QString::fromUtf8(file.read(4096)).split(QLatin1Char('\n'));
    const QString name = lines.value(1).trimmed();
    // Only a file of this directory with the set-aside name, whatever the file holds.
    if (name.startsWith(keptPrefix) && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')))
        *keptName = name;
    const QString word = lines.value(0).trimmed();
    for (const SwapPhase phase : {SwapPhase::Swapping, SwapPhase::Importing, SwapPhase::Done}) {
        if (word == phaseWord(phase))
            return phase;
    }
    qCWarning(lcRuntime) << "Removing" << file.fileName() << "which records no step of an exchange";
    file.close();
    file.remove();
    keptName->clear();
    return SwapPhase::None;
}

void removeDatabaseFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

// Undoes an import that stopped while the imported log was being set up: the half-imported log
// is kept as "tuvo.db.pending.failed" and the set-aside one at keptPath goes back in its place
// (with keptPath empty there is none, and the imported log stays); what the unpack left for the
// import goes. False, with the files left where they are, when one cannot be moved.
bool undoHalfImport(const QString &keptPath)
{
    if (keptPath.isEmpty()) {
        qCWarning(lcRuntime) << "An import of a database was interrupted; there is no earlier log to restore";
    } else {
        qCWarning(lcRuntime) << "An import of a database was interrupted; the log from before it is restored from"
                             << keptPath;
        const QString dbPath = LogDatabase::dbFilePath();
        const QString failedPath = LogDatabase::pendingImportFilePath() + QStringLiteral(".failed");
        if (QFile::exists(dbPath)) {
            removeDatabaseFiles(failedPath);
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
    }
    QFile::remove(PlatformParameterManager::pendingParamsFilePath());
    CredentialStore::instance()->deleteImportPassphrase();
    qCWarning(lcRuntime) << "The interrupted import is undone: its parameters and passphrase are removed";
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

    const QString dbPath = dbFilePath();
    const QString pendingPath = pendingImportFilePath();
    QString keptName;
    const SwapPhase phase = readSwapState(&keptName);
    const QString keptPath = keptName.isEmpty() ? QString() : dataDir().filePath(keptName);
    const bool hasKept = !keptPath.isEmpty() && QFile::exists(keptPath);

    switch (phase) {
    case SwapPhase::Swapping:
        // The pending log had not become the log yet, or had just taken its place: everything
        // goes back where the unpack left it, and the import starts again.
        qCWarning(lcRuntime) << "An exchange of the log for an imported one was interrupted; it is undone";
        if (QFile::exists(dbPath) && !QFile::exists(pendingPath)) {
            // The imported file had taken the log's place but was never opened: it has no
            // journal of its own.
            if (!QFile::rename(dbPath, pendingPath)) {
                qCCritical(lcRuntime) << "Cannot put the imported database back as" << pendingPath;
                return false;
            }
        }
        if (hasKept) {
            if (QFile::exists(dbPath)) {
                qCCritical(lcRuntime) << "Both" << dbPath << "and" << keptPath << "exist; left for the operator";
                return false;
            }
            QFile::remove(dbPath + QStringLiteral("-shm"));
            if (!moveDatabaseFiles(keptPath, dbPath)) {
                qCCritical(lcRuntime) << "Cannot put the database from before the import back; it is kept as"
                                      << keptPath;
                return false;
            }
        }
        QFile::remove(swapStatePath());
        return true;
    case SwapPhase::Importing:
        if (!undoHalfImport(hasKept ? keptPath : QString()))
            return false;
        QFile::remove(swapStatePath());
        return true;
    case SwapPhase::Done:
        // The import was complete; only the log from before it was still to go.
        if (hasKept)
            removeDatabaseFiles(keptPath);
        if (hasKept && QFile::exists(keptPath)) {
            qCWarning(lcRuntime) << "Cannot remove the database from before the import:" << keptPath;
            return true;
        }
        QFile::remove(swapStatePath());
        qCInfo(lcRuntime) << "The completed import is finished: the log from before it is removed";
        return true;
    case SwapPhase::Unreadable:
        return false;
    case SwapPhase::None:
        break;
    }

    // Without a state file: a log set aside by an import of an older version. One that ran to
    // its end removed the log it had set aside; one that failed put it back. A log still set
    // aside means the program stopped in between.
    QStringList kept = dataDir().entryList({keptPrefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    kept.removeIf([](const QString &name) {
        return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"));
    });
    if (kept.isEmpty())
        return true;
    // The names end in the time the import began: the last one is the log of the last import.
    const QString lastKept = dataDir().filePath(kept.constLast());
    if (hasPendingImport()) {
        // Stopped between the two moves: the pending file is still waiting, the log is set
        // aside. It goes back, and the import runs again.
        if (QFile::exists(dbPath))
            return true;
        qCWarning(lcRuntime) << "An import of a database was interrupted before it began; the log is put back from"
                             << lastKept;
        QFile::remove(dbPath + QStringLiteral("-shm"));
        return moveDatabaseFiles(lastKept, dbPath);
    }

    return undoHalfImport(lastKept);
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

    // An exchange that a start before this one could not undo is left as it is: a second one
    // over it would lose the log the first one set aside.
    QString unfinishedKept;
    if (readSwapState(&unfinishedKept) != SwapPhase::None) {
        qCCritical(lcRuntime) << "An earlier exchange of the log is unfinished:" << swapStatePath();
        return false;
    }

    // The current log is set aside, not deleted, until the imported one has opened and
    // migrated; any failure before that puts it back. Each step of the exchange is written
    // down before it is taken (see recoverInterruptedImport()).
    const QString dbPath = dbFilePath();
    const bool hadDatabase = QFile::exists(dbPath);
    const QString keptName =
        hadDatabase ? keptPrefix + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz"))
                    : QString();
    const QString keptPath = hadDatabase ? dataDir().filePath(keptName) : QString();
    if (hadDatabase)
        checkpointDatabase(dbPath);
    if (!writeSwapState(SwapPhase::Swapping, keptName))
        return false;
    if (hadDatabase && !moveDatabaseFiles(dbPath, keptPath)) {
        qCWarning(lcRuntime) << "Cannot remove current database:" << dbPath;
        QFile::remove(swapStatePath());
        return false;
    }
    QFile::remove(dbPath + QStringLiteral("-wal"));
    QFile::remove(dbPath + QStringLiteral("-shm"));

    const auto restoreCurrent = [&]() {
        if (hadDatabase && !moveDatabaseFiles(keptPath, dbPath)) {
            qCCritical(lcRuntime) << "Cannot put the current database back; it is kept as" << keptPath;
            return;
        }
        QFile::remove(swapStatePath());
    };

    if (!QFile::rename(pendingPath, dbPath)) {
        qCWarning(lcRuntime) << "Cannot rename pending database to current";
        restoreCurrent();
        return false;
    }
    if (!writeSwapState(SwapPhase::Importing, keptName)) {
        // Not a step further without the record of it.
        if (QFile::rename(dbPath, pendingPath))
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

    // The imported log is another log from here on; its id is written before the credential
    // store is touched, so that a log that refuses it can still be given back whole.
    const QString logId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!LogParam::setLogId(logId)) {
        qCCritical(lcRuntime) << "Cannot store the new LogID of the imported database";
        return failImported();
    }
    qCDebug(lcRuntime) << "New LogID generated:" << logId;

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

    // What stays of the pack is removed at the next start when it cannot be now.
    removePackLeftovers();

    // From here on a start finishes this import instead of undoing it. Should the record fail,
    // the set-aside log still goes: the import is complete.
    writeSwapState(SwapPhase::Done, keptName);
    if (hadDatabase)
        removeDatabaseFiles(keptPath);
    if (!hadDatabase || !QFile::exists(keptPath))
        QFile::remove(swapStatePath());
    qCDebug(lcRuntime) << "Database import completed successfully";
    return true;
}

bool LogDatabase::removePackLeftovers()
{
    TUVO_TRACE_ENTRY;

    if (m_readOnly)
        return false;
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(
        [] { return LogParam::removeEncryptedPasswords() && LogParam::removeSourcePlatform(); });
    if (!outcome.stored)
        qCWarning(lcRuntime) << "The sealed credentials of a pack stay in the log until a later start:"
                             << outcome.errorText;
    return outcome.stored;
}
