#ifndef LOGFORMAT_CONTACTBACKUP_H
#define LOGFORMAT_CONTACTBACKUP_H

#include <QDate>
#include <QStringList>

// The automatic backups of every contact, as ADX files in the data directory: at each start when
// one is due, and before the schema of an older log is upgraded (DBSchemaMigration::
// backupAllQSOsToADX, which the program's start points here). GUI thread, on the default
// connection. Stateless.
class ContactBackup
{
public:
    // Writes every contact to "tuvo_backup_<today as yyyyMMdd>.adx" in the data directory when
    // forced, when the last backup is 7 days old or more (or there is none) and no backup of
    // today exists; then removes the oldest backups until 10 besides today's remain and stores
    // today as the last backup date. True when a backup was written or was not due; false when
    // none could be written completely, which leaves the older backups and the date alone.
    // While the log is damaged (LogDatabase::isDamaged) nothing is written or removed: a backup
    // of a damaged log could replace today's good one, and the rotation would drop older ones.
    static bool backupAllQSOsToADX(bool force);
    // The same with the date taken as today.
    static bool backupAllQSOsToADX(bool force, const QDate &today);
    // The names of the automatic backups in the data directory, oldest first.
    static QStringList backupFileNames();
};

#endif // LOGFORMAT_CONTACTBACKUP_H
