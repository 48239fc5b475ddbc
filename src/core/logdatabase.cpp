#include "core/logdatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

#include "core/dbschemamigration.h"
#include "core/debuglog.h"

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

bool LogDatabase::openDatabase()
{
    TUVO_TRACE_ENTRY;

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(dbFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_REGEXP"));

    if (!db.open()) {
        qCritical() << db.lastError();
        return false;
    }

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys = ON"))) {
        qCritical() << "Cannot set PRAGMA foreign_keys";
        return false;
    }
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))) {
        qCritical() << "Cannot set PRAGMA journal_mode";
        return false;
    }
    while (query.next())
        qCDebug(lcRuntime) << "Pragma result:" << query.value(0);

    return createSQLFunctions();
}

bool LogDatabase::createSQLFunctions()
{
    TUVO_TRACE_ENTRY;
    return true;
}

bool LogDatabase::schemaVersionUpgrade(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    DBSchemaMigration migration;
    return migration.run(force);
}

bool LogDatabase::hasPendingImport() const
{
    TUVO_TRACE_ENTRY;
    return QFile::exists(pendingImportFilePath());
}

bool LogDatabase::processPendingImport()
{
    TUVO_TRACE_ENTRY;

    const QString pendingPath = pendingImportFilePath();
    QFile pending(pendingPath);
    if (!pending.open(QIODevice::ReadOnly)
        || pending.read(16) != QByteArray("SQLite format 3\0", 16)) {
        qCWarning(lcRuntime) << "Pending import is not a database:" << pendingPath;
        return false;
    }
    pending.close();

    // Keep the current log until the imported one has opened and migrated.
    const QString dbPath = dbFilePath();
    const QString keptPath = dbPath + QStringLiteral(".before-import");
    QFile::remove(keptPath);
    const bool hadDatabase = QFile::exists(dbPath);
    if (hadDatabase && !QFile::rename(dbPath, keptPath))
        return false;
    QFile::remove(dbPath + QStringLiteral("-wal"));
    QFile::remove(dbPath + QStringLiteral("-shm"));

    const auto restore = [&] {
        {
            QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
        QFile::remove(dbPath);
        if (hadDatabase)
            QFile::rename(keptPath, dbPath);
    };

    if (!QFile::rename(pendingPath, dbPath)) {
        restore();
        return false;
    }
    if (!openDatabase()) {
        QFile::rename(dbPath, pendingPath);
        restore();
        return false;
    }
    DBSchemaMigration migration;
    if (!migration.run(false)) {
        restore();
        return false;
    }
    QFile::remove(keptPath);
    return true;
}
