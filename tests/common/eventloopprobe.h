#ifndef TESTS_EVENTLOOPPROBE_H
#define TESTS_EVENTLOOPPROBE_H

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

// Measures how promptly the event loop of the thread it lives on answers: a timer due every
// intervalMs records by how much each tick came late. A thread that waits on a lock or a
// device shows as a late tick as long as the wait.
//
// A busy machine makes ticks late too, by keeping the ready thread off the processor: the
// kernel counts that time (the run-queue wait of /proc/thread-self/schedstat), and it is not
// counted as lateness, so that the probe tells waiting from being crowded out.
class EventLoopProbe : public QObject
{
public:
    explicit EventLoopProbe(int intervalMs = 10, QObject *parent = nullptr)
        : QObject(parent)
        , m_intervalMs(intervalMs)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            tick();
            ++m_ticks;
        });
    }

    // On the probed thread.
    void start()
    {
        m_worstLatenessMs = 0;
        m_ticks = 0;
        m_sinceTick.start();
        m_runQueueMs = runQueueWaitMs();
        m_timer.start();
    }

    // Stops and counts the time since the last tick too: a wait at the very end shows as well.
    void stop()
    {
        tick();
        m_timer.stop();
    }

    qint64 worstLatenessMs() const { return m_worstLatenessMs; }
    int ticks() const { return m_ticks; }

private:
    void tick()
    {
        const qint64 runQueueMs = runQueueWaitMs();
        const qint64 crowdedOutMs = runQueueMs - m_runQueueMs;
        m_runQueueMs = runQueueMs;
        m_worstLatenessMs = qMax(m_worstLatenessMs, m_sinceTick.restart() - m_intervalMs - crowdedOutMs);
    }

    // How long the calling thread has waited, ready to run, for a processor; 0 where the
    // kernel does not tell.
    static qint64 runQueueWaitMs()
    {
        QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
        if (!schedstat.open(QIODevice::ReadOnly))
            return 0;
        return schedstat.readAll().split(' ').value(1).toLongLong() / 1000000;
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    int m_intervalMs;
    qint64 m_worstLatenessMs = 0;
    qint64 m_runQueueMs = 0;
    int m_ticks = 0;
};

#endif // TESTS_EVENTLOOPPROBE_H
