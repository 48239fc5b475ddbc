#ifndef CORE_LOGDATABASE_H
#define CORE_LOGDATABASE_H

#include <QDir>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// What inspecting a database file before its import found. errorMessage (translated, for
// display) says why an invalid file cannot be loaded.
struct DatabaseInfo
{
    bool valid = false;
    int version = 0;          // highest schema version in the file, 0 when none was read
    QString platform;         // the platform it was packed on, empty when unknown
    bool hasPasswords = false;
    QString errorMessage;
};

// Owns the one SQLite file of the program and the process's default connection on it.
// Every operation runs on the GUI thread; other threads open connections of their own on
// dbFilePath().
class LogDatabase
{
public:
    static LogDatabase *instance();

    enum class OpenMode { ReadWrite, ReadOnly };

    // Opens the default connection on dbFilePath() with foreign keys, the write-ahead journal,
    // REGEXP, "translate_to_locale" and the collation "LOCALEAWARE". ReadOnly opens it so that
    // SQLite refuses every write (for a damaged log) and leaves its journal mode as it is.
    // False, with errorText(), also when the log opens but cannot be read.
    bool openDatabase(OpenMode mode = OpenMode::ReadWrite);
    // Whether the last openDatabase() opened the log read-only: asked for, or because the file
    // or its folder cannot be written by this account (then found by openDatabase() itself).
    bool isReadOnly() const { return m_readOnly; }
    // Why the last openDatabase() or schemaVersionUpgrade() failed, translated for the operator
    // (the file, the folder and SQLite's words); empty when it did not, or said nothing more.
    QString errorText() const { return m_errorText; }
    // Switches foreign keys on (and checks that they took) and asks for the write-ahead journal
    // on the open default connection. Both belong to the connection, so every reopening needs
    // them again. A read-only connection keeps the journal mode the file has.
    bool setConnectionPragmas();

    // SQLite's quick check of the log file, on a read-only connection of its own (so before
    // the default connection opens, and without writing a byte). False when the file is
    // damaged; integrityProblems() then holds what SQLite reported. A log that does not exist
    // yet counts as sound, and so does one the check could not read for another reason (a
    // lock held by another program), which is logged. The result stays for the run: while the
    // log is damaged no automatic backup is written and none is removed.
    bool checkIntegrity();
    bool isDamaged() const { return m_damaged; }
    QStringList integrityProblems() const { return m_integrityProblems; }
    // Registers "translate_to_locale" and "LOCALEAWARE" on the default connection's handle;
    // needed after every opening of the connection.
    bool createSQLFunctions();
    // Copies the open database page by page into fileName (relative names lie in the data
    // directory). A failed copy leaves no file at the target.
    bool atomicCopy(const QString &fileName);
    // Brings the schema to the current version. On a read-only log nothing is written: true
    // when the schema is already current (the lists are then not refreshed), false otherwise.
    bool schemaVersionUpgrade(bool force);

    // Reads a database file on a connection of its own; the open log is left alone.
    DatabaseInfo inspectDatabase(const QString &dbPath);
    bool hasPendingImport() const;
    // Replaces the log by the pending one: opens and migrates it, restores its passwords, applies
    // the platform parameters and gives it a new log id. Until the imported file has opened and
    // migrated, the current log is only set aside; on failure it is put back and the pending file
    // is set aside as "tuvo.db.pending.failed", so that the next start opens the current log.
    // Stored passwords are replaced only once the imported container has opened. Each step of
    // the exchange is first written to "tuvo.db.import-state", which recoverInterruptedImport()
    // reads. False without touching anything while an earlier exchange is unfinished. True also
    // when nothing is pending.
    bool processPendingImport();
    // Run at every start before the pending file is looked at: settles an exchange of the log
    // that a crash or a kill stopped, from whatever step it reached. Stopped before the pending
    // file took the log's place (or just after, before that step was recorded): both go back
    // where the unpack left them and the import runs again. Stopped while the imported log was
    // being opened, migrated and set up: the log from before is put back, the half-imported file
    // kept as "tuvo.db.pending.failed", the pending parameters and the kept passphrase removed.
    // Stopped after the import completed: the set-aside log is removed and the imported one
    // stays. A log set aside by an older version without a record ("tuvo.db.before-import-<time>")
    // is put back as before. True when there was nothing to do or all is settled; false (with
    // the files left for the operator) when a file could not be moved.
    bool recoverInterruptedImport();
    // A pack stopped by a kill leaves its sealed credentials and its platform name in the live
    // log, where they belong to no pack: removes them, both or neither, without waiting for
    // another writer. False (and a log line) when they could not be removed, or the log is
    // read-only, where nothing is written.
    bool removePackLeftovers();
    // Set when the last import could not restore the passwords; never reset during the run.
    bool hasPasswordImportFailed() const { return m_passwordImportFailed; }

    static QDir dataDir();
    static QString dbFilePath();
    // Points db, a connection of its own that only reads the log, at it with the given connect
    // options: while the log is open read-only, the way the default connection reads it (which
    // in a folder this account cannot write needs more than the file's name), else at the file.
    static void setReaderDatabase(QSqlDatabase &db, const QString &options = QString());
    static QString pendingImportFilePath();
    static QString currentPlatform();

    static const QString PLATFORM_LINUX;
    static const QString PLATFORM_LINUX_FLATPAK;
    static const QString PLATFORM_MACOS;
    static const QString PLATFORM_WINDOWS;

private:
    LogDatabase();
    // Whether SQLite holds the default connection's main database read-only.
    static bool connectionIsReadOnly();

    bool m_passwordImportFailed = false;
    bool m_readOnly = false;
    QString m_errorText;
    bool m_damaged = false;
    QStringList m_integrityProblems;
};

#endif // CORE_LOGDATABASE_H
