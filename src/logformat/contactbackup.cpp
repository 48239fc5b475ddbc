#include "logformat/contactbackup.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTextStream>

#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "logformat/adxformat.h"

// The backup came from the schema migration, which still starts one before it upgrades a log.
TUVO_LOGGING_MODULE("tuvo.core.migration")

namespace {

// An unforced backup is due once the last one is this old.
constexpr int backupIntervalDays = 7;
// Older backups kept beside the new one.
constexpr qsizetype backupsKept = 10;

} // namespace

QStringList ContactBackup::backupFileNames()
{
    static const QRegularExpression backupName(QStringLiteral("^tuvo_backup_\\d{8}(\\d{6})?\\.adx$"));
    QStringList names = LogDatabase::dataDir().entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)
                            .filter(backupName);
    // In character order the names sort by their dates.
    names.sort();
    return names;
}

bool ContactBackup::backupAllQSOsToADX(bool force)
{
    return backupAllQSOsToADX(force, QDate::currentDate());
}

bool ContactBackup::backupAllQSOsToADX(bool force, const QDate &today)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force << today;

    if (LogDatabase::instance()->isDamaged()) {
        qCWarning(lcRuntime) << "The log is damaged: no backup is written and none is removed";
        return false;
    }

    // A database before its first migration has neither settings nor contacts yet: no last
    // date to read or store, and an empty log to back up.
    const QStringList tables = QSqlDatabase::database().tables();
    const bool hasSettings = tables.contains(QStringLiteral("log_param"));
    const QDate lastBackup = hasSettings ? LogParam::getLastBackupDate() : QDate();
    qCDebug(lcRuntime) << "The last backup date" << lastBackup;
    qCDebug(lcRuntime) << "Force" << force;

    if (!force && lastBackup.isValid() && lastBackup.addDays(backupIntervalDays) > today) {
        qCDebug(lcRuntime) << "Backup skipped";
        return true;
    }

    const QDir dir = LogDatabase::dataDir();
    const QString fileName = QStringLiteral("tuvo_backup_%1.adx").arg(today.toString(QStringLiteral("yyyyMMdd")));
    const QString path = dir.filePath(fileName);

    const QStringList backups = backupFileNames();
    qCDebug(lcRuntime) << backups;

    if (!force && backups.contains(fileName)) {
        qCDebug(lcRuntime).noquote() << "Backup for today already exists: " + fileName;
        return true;
    }

    // The backup is written beside its final name and takes that name only once it is
    // complete, so that a failed backup neither leaves a short file nor replaces a good one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(lcRuntime).noquote() << "Cannot open backup file " + path + " for writing";
        return false;
    }

    qCDebug(lcRuntime).noquote() << "Exporting a Database backup to " + path;
    {
        QTextStream stream(&file);
        AdxFormat adx(stream);
        const long written = tables.contains(QStringLiteral("contacts")) ? adx.runExport()
                                                                          : adx.runExport(QList<QSqlRecord>());
        stream.flush();
        if (written < 0 || stream.status() != QTextStream::Ok) {
            qCWarning(lcRuntime).noquote() << "Cannot export the contacts to " + path + " - " + adx.lastError();
            file.cancelWriting();
            return false;
        }
        qCDebug(lcRuntime) << written << "contacts exported";
    }
    if (!file.commit()) {
        qCWarning(lcRuntime).noquote() << "Cannot write backup file " + path + " - " + file.errorString();
        return false;
    }

    // Only now that a good backup exists: the oldest go until backupsKept remain. The one just
    // written is never among them, whatever the other names say.
    if (backups.size() >= backupsKept) {
        qsizetype remaining = backups.size();
        for (const QString &old : std::as_const(backups)) {
            if (remaining <= backupsKept)
                break;
            if (old == fileName)
                continue;
            const QString oldPath = dir.absoluteFilePath(old);
            qCDebug(lcRuntime).noquote() << "Removing old backup file: " + oldPath;
            if (!QFile::remove(oldPath))
                qCWarning(lcRuntime).noquote() << "Failed to remove old backup file: " + oldPath;
            --remaining;
        }
    }

    // Not stored, the next start writes one more backup.
    if (hasSettings && !LogParam::setLastBackupDate(today))
        qCWarning(lcRuntime) << "Cannot store the date of the backup";
    qCDebug(lcRuntime) << "Database backup finished";
    return true;
}
