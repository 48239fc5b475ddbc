#ifndef APP_SIGNALWATCHER_H
#define APP_SIGNALWATCHER_H

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the GUI thread, so that a session
// logout or a plain `kill` closes the program the same way as its window does: layout saved,
// devices released, the single-instance guard given up. One per process.
class SignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};

#endif // APP_SIGNALWATCHER_H
