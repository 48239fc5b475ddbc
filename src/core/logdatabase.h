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

    bool openDatabase();
    bool createSQLFunctions();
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
