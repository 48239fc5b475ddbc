#ifndef TESTS_EVENTLOOPPROBE_H
#define TESTS_EVENTLOOPPROBE_H

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>

// Measures how promptly the event loop of the thread it lives on answers: a timer due every
// intervalMs records by how much each tick came late. A thread that waits on a lock or a
// device shows as a late tick as long as the wait. A figure for the benchmarks: how late is
// late depends on the machine, so the same probe on an idle event loop is their reference.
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
        m_worstLatenessNs = 0;
        m_ticks = 0;
        m_sinceTick.start();
        m_runQueueNs = runQueueWaitNs();
        m_timer.start();
    }

    // Stops and counts the time since the last tick too: a wait at the very end shows as well.
    void stop()
    {
        tick();
        m_timer.stop();
    }

    // In milliseconds, to the microsecond.
    double worstLatenessMs() const { return double(m_worstLatenessNs) / 1e6; }
    int ticks() const { return m_ticks; }

    // The reference: the worst lateness of the same probe on this thread's event loop left
    // idle for durationMs.
    static double idleWorstLatenessMs(qint64 durationMs, int intervalMs = 10)
    {
        EventLoopProbe idle(intervalMs);
        QElapsedTimer idleFor;
        idleFor.start();
        idle.start();
        while (idleFor.elapsed() < durationMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(durationMs - idleFor.elapsed()));
        idle.stop();
        return idle.worstLatenessMs();
    }

private:
    void tick()
    {
        const qint64 runQueueNs = runQueueWaitNs();
        const qint64 crowdedOutNs = runQueueNs - m_runQueueNs;
        m_runQueueNs = runQueueNs;
        const qint64 sinceTickNs = m_sinceTick.nsecsElapsed();
        m_sinceTick.start();
        m_worstLatenessNs = qMax(m_worstLatenessNs, sinceTickNs - qint64(m_intervalMs) * 1000000 - crowdedOutNs);
    }

    // How long the calling thread has waited, ready to run, for a processor; 0 where the
    // kernel does not tell.
    static qint64 runQueueWaitNs()
    {
        QFile schedstat(QStringLiteral("/proc/thread-self/schedstat"));
        if (!schedstat.open(QIODevice::ReadOnly))
            return 0;
        return schedstat.readAll().split(' ').value(1).toLongLong();
    }

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    int m_intervalMs;
    qint64 m_worstLatenessNs = 0;
    qint64 m_runQueueNs = 0;
    int m_ticks = 0;
};

#endif // TESTS_EVENTLOOPPROBE_H
