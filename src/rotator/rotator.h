#ifndef ROTATOR_ROTATOR_H
#define ROTATOR_ROTATOR_H

#include <atomic>
#include <optional>

#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QString>

#include "data/rotatordriver.h"
#include "rotator/drivers/rotcaps.h"

class GenericRotDrv;
class QTimer;
class RotProfile;

// Turns and reads the selected rotator on its own thread. Public slots may be called from
// any thread: they queue their *Impl twin on the worker thread and return. The worker owns at
// most one driver, made from the current rotator profile, and relays its position reports
// and errors; its signals reach listeners on other threads queued. Angles are degrees.
//
// Lock order: the worker's mutex, then the driver's own.
class Rotator : public QObject, public RotatorDriver
{
    Q_OBJECT
public:
    // DriverID, the driver a rotator profile selects, comes from RotatorDriver (which the
    // profiles use).

    static Rotator *instance();
    ~Rotator() override;

    // Any thread, without waiting: the last position the driver reported, kept after a close;
    // 0 before the first report. Never the worker's lock, which is held while the rotator
    // opens or turns.
    double getAzimuth() const;
    double getElevation() const;
    // Any thread, without waiting.
    bool isRotConnected() const;

    // Any thread, without a lock: the fixed driver table and the drivers' model data.
    // The wait between two attempts to open a lost link again; applies from the next attempt.
    static constexpr int defaultReconnectIntervalMs = 5000;
    static void setReconnectInterval(int intervalMs);

    QList<QPair<int, QString>> getDriverList() const;
    QList<QPair<int, QString>> getModelList(Rotator::DriverID id) const;
    RotCaps getRotCaps(Rotator::DriverID id, int model) const;

signals:
    void positionChanged(double azimuth, double elevation);
    // Title and detail, for a warning box.
    void rotErrorPresent(QString error, QString errorDetail);
    void rotDisconnected();
    void rotConnected();
    // The link to a daemon or a rotator on the network was lost (rotDisconnected came
    // before): the worker opens it again on its own every reconnectIntervalMs until it answers
    // or the rotator is closed. A turn asked meanwhile is sent when it is back.
    void rotReconnecting(QString error, QString errorDetail);

public slots:
    void start();
    // Opens the current rotator profile, closing an open driver first.
    void open();
    void close();
    // Closes the driver on the worker thread; waits at most 5000 ms for it when called from
    // another thread, and only warns when the worker thread does not run.
    void shutdown();
    void stopTimer();
    // The driver's next poll reports the position even when it has not changed.
    void sendState();
    void setPosition(double azimuth, double elevation);

    // The worker-thread side of the slots above.
    void setPositionImpl(double azimuth, double elevation);
    void stopTimerImplt();
    void openImpl();
    void closeImpl();
    void shutdownImpl();
    void sendStateImpl();

private:
    struct DriverEntry
    {
        DriverID driverId;
        QString driverName;
        QList<QPair<int, QString>> (*getModelListFunction)();
        RotCaps (*getCapsFunction)(int);
    };

    explicit Rotator(QObject *parent = nullptr);

    // Both run with the mutex held.
    void __openRot();
    void __closeRot();
    GenericRotDrv *getDriver(const RotProfile &profile);

    // Relays of the driver's signals; they run on the worker thread inside driver code.
    void positionChangedRelay(double azimuth, double elevation);
    void errorOccurredRelay(const QString &title, const QString &detail);
    void rotIsReadyRelay();
    void linkLostRelay(const QString &title, const QString &detail);
    // Worker thread, with the mutex taken inside.
    void linkLostImpl(GenericRotDrv *lost, const QString &title, const QString &detail);
    void reconnectImpl();
    // rotErrorPresent, or only a line in the log while the worker opens a lost link again.
    void reportOpenError(const QString &error, const QString &errorDetail);

    QMap<int, DriverEntry> drvMapping;   // fixed after construction
    GenericRotDrv *rotDriver = nullptr;  // a child of this object; guarded by rotLock
    QMutex rotLock;
    // Written on the worker thread, read on any.
    std::atomic<bool> connectedFlag{false};
    std::atomic<double> azimuth{0};
    std::atomic<double> elevation{0};
    // Runs while a lost link waits to be opened again; made in the constructor.
    QTimer *reconnectTimer = nullptr;
    bool reopening = false;   // the worker itself opens a lost link: failures only logged
    // The last turn asked while the link was away; sent when it is back. Guarded by rotLock.
    std::optional<QPair<double, double>> pendingTurn;
};

#endif // ROTATOR_ROTATOR_H
