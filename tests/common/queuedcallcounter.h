#ifndef TESTS_QUEUEDCALLCOUNTER_H
#define TESTS_QUEUEDCALLCOUNTER_H

#include <QEvent>
#include <QObject>

// Counts the queued calls delivered to the objects it is installed on as event filter (every
// queued slot call or invokeMethod arrives as one call event). Destroying it uninstalls it.
class QueuedCallCounter : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return false;
    }
};

#endif // TESTS_QUEUEDCALLCOUNTER_H
