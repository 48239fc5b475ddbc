#ifndef CORE_LOGDATABASE_H
#define CORE_LOGDATABASE_H

#include <QDir>
#include <QString>

// Owns the one SQLite file of the program and the process's default connection on it.
// Every operation runs on the GUI thread; other threads open connections of their own on
// dbFilePath().
class LogDatabase
{
public:
    static LogDatabase *instance();

    // Opens the default connection on dbFilePath() with foreign keys, the write-ahead journal,
    // REGEXP, "translate_to_locale" and the collation "LOCALEAWARE".
    bool openDatabase();
    // Switches foreign keys on (and checks that they took) and asks for the write-ahead journal
    // on the open default connection. Both belong to the connection, so every reopening needs
    // them again.
    bool setConnectionPragmas();
    // Registers "translate_to_locale" and "LOCALEAWARE" on the default connection's handle;
    // needed after every opening of the connection.
    bool createSQLFunctions();
    // Copies the open database page by page into fileName (relative names lie in the data
    // directory). A failed copy leaves no file at the target.
    bool atomicCopy(const QString &fileName);
    bool schemaVersionUpgrade(bool force);

    bool hasPendingImport() const;
    bool processPendingImport();
    bool hasPasswordImportFailed() const { return m_passwordImportFailed; }

    static QDir dataDir();
    static QString dbFilePath();
    static QString pendingImportFilePath();
    static QString currentPlatform();

    static const QString PLATFORM_LINUX;
    static const QString PLATFORM_LINUX_FLATPAK;
    static const QString PLATFORM_MACOS;
    static const QString PLATFORM_WINDOWS;

private:
    LogDatabase();

    bool m_passwordImportFailed = false;
};

#endif // CORE_LOGDATABASE_H
