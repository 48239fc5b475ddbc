#ifndef TESTS_EVENTLOOPPROBE_H
#define TESTS_EVENTLOOPPROBE_H

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Measures how promptly the event loop of the thread it lives on answers: a timer due every
// intervalMs records by how much each tick came late. A window thread that waits on a lock or
// a device shows as a late tick as long as the wait.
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
            m_worstLatenessMs = qMax(m_worstLatenessMs, m_sinceTick.restart() - m_intervalMs);
            ++m_ticks;
        });
    }

    void start()
    {
        m_worstLatenessMs = 0;
        m_ticks = 0;
        m_sinceTick.start();
        m_timer.start();
    }

    // Stops and counts the time since the last tick too: a wait at the very end shows as well.
    void stop()
    {
        m_worstLatenessMs = qMax(m_worstLatenessMs, m_sinceTick.elapsed() - m_intervalMs);
        m_timer.stop();
    }

    qint64 worstLatenessMs() const { return m_worstLatenessMs; }
    int ticks() const { return m_ticks; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    int m_intervalMs;
    qint64 m_worstLatenessMs = 0;
    int m_ticks = 0;
};

#endif // TESTS_EVENTLOOPPROBE_H
