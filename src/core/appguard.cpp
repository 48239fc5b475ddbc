#include "core/appguard.h"

#include <QCryptographicHash>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.appguard")

AppGuard::AppGuard(const QString &key)
    : key(key)
    , memLockKey(generateKeyHash(key, QStringLiteral("_memLockKey")))
    , sharedmemKey(generateKeyHash(key, QStringLiteral("_sharedmemKey")))
    , sharedMem(sharedmemKey)
    , memLock(memLockKey, 1)
{
    TUVO_TRACE_ENTRY;

    // Where a segment outlives its processes, a copy that died without detaching leaves one
    // behind; attaching and detaching here removes it when nobody else holds it.
    memLock.acquire();
    {
        QSharedMemory fix(sharedmemKey);
        if (fix.attach())
            fix.detach();
    }
    memLock.release();
}

AppGuard::~AppGuard()
{
    TUVO_TRACE_ENTRY;
    release();
}

bool AppGuard::isAnotherRunning()
{
    TUVO_TRACE_ENTRY;

    if (sharedMem.isAttached())
        return false;

    memLock.acquire();
    const bool isRunning = sharedMem.attach();
    if (isRunning)
        sharedMem.detach();
    memLock.release();
    if (isRunning)
        qCInfo(lcRuntime) << "The guard segment is held by another process";

    return isRunning;
}

bool AppGuard::tryToRun()
{
    TUVO_TRACE_ENTRY;

    if (isAnotherRunning())
        return false;

    memLock.acquire();
    bool result = sharedMem.create(sizeof(quint64));
    if (!result && sharedMem.error() == QSharedMemory::AlreadyExists) {
        // A copy that died without detaching left its segment, and its key file has gone since
        // (a cleaned temporary directory): the check above could not reach the segment without
        // the file. The failed create has made the file again, so the segment can now be
        // reached, and it is removed when nobody holds it; a live copy still keeps it.
        QSharedMemory stale(sharedmemKey);
        if (stale.attach())
            stale.detach();
        result = sharedMem.create(sizeof(quint64));
    }
    memLock.release();
    if (!result) {
        qCWarning(lcRuntime) << "Cannot create the guard segment -" << sharedMem.errorString();
        release();
        return false;
    }
    return true;
}

void AppGuard::release()
{
    TUVO_TRACE_ENTRY;

    memLock.acquire();
    if (sharedMem.isAttached())
        sharedMem.detach();
    memLock.release();
}

QString AppGuard::generateKeyHash(const QString &key, const QString &salt)
{
    QByteArray data;
    data.append(key.toUtf8());
    data.append(salt.toUtf8());
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}
