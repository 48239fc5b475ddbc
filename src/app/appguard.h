#ifndef APP_APPGUARD_H
#define APP_APPGUARD_H

#include <QString>

// Keeps a second copy of the program from running on the same log for the same user. The
// running copy holds an exclusive kernel lock (flock) on a small lock file in the user's data
// directory of the organisation, which holds the data directories of every namespace: so copies
// of one user exclude each other whatever their namespaces and temporary directories, while
// another user, or another data home, is not held up. The kernel drops the lock when the process
// ends in any way, so a killed copy never blocks the next start. Used only on the GUI thread.
class AppGuard
{
public:
    explicit AppGuard(const QString &key);
    ~AppGuard();

    AppGuard(const AppGuard &) = delete;
    AppGuard &operator=(const AppGuard &) = delete;

    // True when this copy may run and now holds the lock. False when another copy holds it or
    // the lock file cannot be made (errorString() then says why); a file system without locks
    // lets the copy run unguarded.
    bool tryToRun();
    bool isAnotherRunning();
    void release();

    // Why the last tryToRun() or isAnotherRunning() could not open the lock file (the system's
    // words); empty when it could, also when another copy holds the lock.
    QString errorString() const { return lockError; }
    // The lock file was there but could not be opened (another account's, not a file): the
    // file is the cause, not its folder. Set with errorString().
    bool lockFileRefused() const { return lockFileFailed; }
    // The folder that holds the lock file, and the file.
    QString lockDirectory() const;
    QString lockFile() const { return lockPath; }

    // The lock file of key for the current data home and organisation name.
    static QString lockFilePath(const QString &key);
    static QString generateKeyHash(const QString &key, const QString &salt);

private:
    const QString key;
    const QString lockPath;
    int lockFd = -1;   // open and locked while this copy holds the guard
    QString lockError;
    bool lockFileFailed = false;
};

#endif // APP_APPGUARD_H
