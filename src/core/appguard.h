#ifndef CORE_APPGUARD_H
#define CORE_APPGUARD_H

#include <QSharedMemory>
#include <QString>
#include <QSystemSemaphore>

// Keeps a second copy of the program from running for the same user. The running copy holds
// a small named shared-memory segment; a system semaphore serialises the check-and-create of
// copies that start at the same moment. Used only on the GUI thread.
class AppGuard
{
public:
    explicit AppGuard(const QString &key);
    ~AppGuard();

    AppGuard(const AppGuard &) = delete;
    AppGuard &operator=(const AppGuard &) = delete;

    // True when this copy may run and now holds the segment.
    bool tryToRun();
    bool isAnotherRunning();
    void release();

    static QString generateKeyHash(const QString &key, const QString &salt);

private:
    const QString key;
    const QString memLockKey;
    const QString sharedmemKey;
    QSharedMemory sharedMem;
    QSystemSemaphore memLock;
};

#endif // CORE_APPGUARD_H
