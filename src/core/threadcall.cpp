/*
 * Queues fn on the target's thread and blocks on a semaphore that fn's wrapper releases.
 */
#include "core/threadcall.h"

#include <QObject>
#include <QSemaphore>
#include <QThread>

#include <memory>

bool invokeAndWait(QObject *target, std::function<void()> fn, int timeoutMs)
{
    QThread *thread = target->thread();
    if (!thread || thread == QThread::currentThread() || !thread->isRunning()) {
        fn();
        return true;
    }

    // Shared, so the semaphore outlives a timed-out caller until the late lambda releases it.
    auto done = std::make_shared<QSemaphore>(0);
    QMetaObject::invokeMethod(
        target,
        [fn = std::move(fn), done] {
            fn();
            done->release();
        },
        Qt::QueuedConnection);
    return done->tryAcquire(1, timeoutMs);
}
