#ifndef CWKEY_CWKEYER_H
#define CWKEY_CWKEYER_H

#include <QObject>

class QTimer;

// Keys CW through the selected keyer on its own thread.
class CWKeyer : public QObject
{
    Q_OBJECT
public:
    static CWKeyer *instance();

    // Runs the keyer's shutdown on its thread; waits at most 5000 ms for it.
    void shutdown();

public slots:
    void start();

private slots:
    void update();

private:
    explicit CWKeyer(QObject *parent = nullptr);
    void shutdownImpl();

    QTimer *m_timer = nullptr;   // made in start(): lives on the worker thread
};

#endif // CWKEY_CWKEYER_H
