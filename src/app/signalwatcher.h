#ifndef APP_SIGNALWATCHER_H
#define APP_SIGNALWATCHER_H

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread, so that a session
// logout or a plain `kill` closes the program the same way as its window does: layout saved,
// devices released, the single-instance guard given up. One per process.
//
// A logout follows its SIGTERM with SIGKILL a few seconds later. With a deadline, the process
// ends by itself that long after the first of these signals (exit code 1, a line on standard
// error) whatever still holds it: the time is kept on a thread of its own, so a window's thread
// that does not come back to its event loop (a write waiting for a lock, say) cannot hold it off.
class SignalWatcher : public QObject
{
    Q_OBJECT
public:
    // deadlineMs 0: no deadline.
    explicit SignalWatcher(QObject *parent = nullptr, int deadlineMs = 0);
    ~SignalWatcher() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
    bool m_deadlineWatched = false;
};

#endif // APP_SIGNALWATCHER_H
