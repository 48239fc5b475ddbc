#ifndef ROTATOR_ROTATOR_H
#define ROTATOR_ROTATOR_H

#include <QObject>

// Turns and reads the selected rotator on its own thread.
class Rotator : public QObject
{
    Q_OBJECT
public:
    // The rotator driver a rotator profile selects (stored in its driver column; 0 is none).
    enum DriverID
    {
        HAMLIB_DRIVER = 1,
        PSTROTATOR_DRIVER = 2
    };

    static Rotator *instance();

    // Runs the rotator's shutdown on its thread; waits at most 5000 ms for it.
    void shutdown();

public slots:
    void start();

private:
    explicit Rotator(QObject *parent = nullptr);
    void shutdownImpl();
};

#endif // ROTATOR_ROTATOR_H
