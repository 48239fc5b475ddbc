/*
 * Rotator is the single process-wide front end to the rotator. Public calls are queued to its own
 * thread, where the Impl methods take rotLock and act on the one current driver. __openRot builds
 * a driver from the current profile, connects its signals with direct connections and opens it.
 * The relays then copy the position, mark the link as connected and forward errors. An error
 * closes the driver. A lost network link also closes it, but keeps any unsent turn and retries on
 * the single-shot reconnect timer until a driver opens or close is called; the kept turn is then
 * sent. The reopening flag silences the signals of failed retries.
 */
#include "rotator/rotator.h"

#include <memory>

#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include "core/debuglog.h"
#include "data/rotprofile.h"
#include "rotator/drivers/hamlibrotdrv.h"
#include "rotator/drivers/pstrotdrv.h"

TUVO_LOGGING_MODULE("tuvo.rotator.rotator")

namespace {
constexpr int shutdownTimeoutMs = 5000;
// This is read each time the reconnect timer starts, so setReconnectInterval affects the next
// attempt. It is atomic so it can be set from any thread.
std::atomic<int> reconnectIntervalMs{Rotator::defaultReconnectIntervalMs};

// Takes the worker's lock, saying so before and after the wait.
QMutexLocker<QMutex> lockWorker(QMutex &lock)
{
    qCDebug(lcRuntime) << "Waiting for Rot mutex";
    QMutexLocker locker(&lock);
    qCDebug(lcRuntime) << "Using Rot";
    return locker;
}
}

Rotator::Rotator(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;

    // getDriverList, getModelList and getRotCaps look drivers up in this table, while getDriver
    // builds drivers through its own switch.
    drvMapping.insert(HAMLIB_DRIVER, DriverEntry{HAMLIB_DRIVER, QStringLiteral("Hamlib"), &HamlibRotDrv::getModelList,
                                                 &HamlibRotDrv::getCaps});
    drvMapping.insert(PSTROTATOR_DRIVER, DriverEntry{PSTROTATOR_DRIVER, QStringLiteral("PSTRotator"),
                                                     &PSTRotDrv::getModelList, &PSTRotDrv::getCaps});

    reconnectTimer = new QTimer(this);
    // Single-shot: reconnectImpl restarts the timer after each failed attempt, and does nothing
    // more once a driver opens.
    reconnectTimer->setSingleShot(true);
    connect(reconnectTimer, &QTimer::timeout, this, &Rotator::reconnectImpl);
}

void Rotator::setReconnectInterval(int intervalMs)
{
    reconnectIntervalMs = intervalMs;
}

Rotator::~Rotator()
{
    TUVO_TRACE_ENTRY;

    if (!rotDriver)
        return;
    if (QThread::currentThread() != thread()) {
        // The driver's timers and sockets belong to the worker thread; its parent deletes it.
        qCWarning(lcRuntime) << "Skipping Rotator shutdown from non-owner thread";
        return;
    }
    __closeRot();
    stopTimerImplt();
}

Rotator *Rotator::instance()
{
    // A function-local static is built on first use, and C++ makes that first construction
    // thread-safe. It is destroyed at program exit.
    static Rotator instance;
    return &instance;
}

void Rotator::start()
{
    TUVO_TRACE_ENTRY;
}

void Rotator::open()
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, &Rotator::openImpl, Qt::QueuedConnection);
}

void Rotator::close()
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, &Rotator::closeImpl, Qt::QueuedConnection);
}

void Rotator::shutdown()
{
    TUVO_TRACE_ENTRY;

    // On the owner thread the work runs directly. Waiting on the semaphore here would deadlock,
    // because the queued call could never run while this thread blocks.
    QThread *ownerThread = thread();
    if (ownerThread == QThread::currentThread()) {
        shutdownImpl();
        return;
    }
    // Without a running event loop on the owner thread, the queued call would never run and the
    // wait would always time out.
    if (!ownerThread || !ownerThread->isRunning()) {
        qCWarning(lcRuntime) << "Cannot shut down Rotator because owner thread is not running";
        return;
    }

    // The queued call keeps its own reference: it may run after this caller gave up waiting.
    auto done = std::make_shared<QSemaphore>(0);
    const bool queued = QMetaObject::invokeMethod(
        this,
        [this, done] {
            shutdownImpl();
            done->release();
        },
        Qt::QueuedConnection);
    if (!queued) {
        qCWarning(lcRuntime) << "Cannot queue Rotator shutdown";
        return;
    }
    // After 5000 ms the caller returns anyway, while the shutdown may still run later; the shared
    // semaphore stays valid for that call.
    if (!done->tryAcquire(1, shutdownTimeoutMs))
        qCWarning(lcRuntime) << "Rotator shutdown did not finish within" << shutdownTimeoutMs << "ms";
}

void Rotator::stopTimer()
{
    TUVO_TRACE_ENTRY;

    const QMutexLocker locker = lockWorker(rotLock);
    // Only the queueing happens under rotLock; stopTimerImplt runs later on the owner thread
    // without taking it.
    QMetaObject::invokeMethod(Rotator::instance(), &Rotator::stopTimerImplt, Qt::QueuedConnection);
}

void Rotator::sendState()
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, &Rotator::sendStateImpl, Qt::QueuedConnection);
}

void Rotator::setPosition(double azimuth, double elevation)
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(
        this, [this, azimuth, elevation] { setPositionImpl(azimuth, elevation); }, Qt::QueuedConnection);
}

void Rotator::setPositionImpl(double azimuth, double elevation)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << azimuth << elevation;

    const QMutexLocker locker = lockWorker(rotLock);

    // With no driver, a turn is kept only while a reconnect is pending, and each new turn replaces
    // the previous one. Otherwise it is dropped.
    if (rotDriver)
        rotDriver->setPosition(azimuth, elevation);
    else if (reconnectTimer->isActive())
        pendingTurn = qMakePair(azimuth, elevation);
}

void Rotator::stopTimerImplt()
{
    TUVO_TRACE_ENTRY;

    if (rotDriver)
        rotDriver->stopTimers();
}

void Rotator::openImpl()
{
    TUVO_TRACE_ENTRY;

    const QMutexLocker locker = lockWorker(rotLock);
    // An explicit open cancels any pending reconnect and forgets any kept turn.
    reconnectTimer->stop();
    pendingTurn.reset();
    __openRot();
}

void Rotator::closeImpl()
{
    TUVO_TRACE_ENTRY;

    const QMutexLocker locker = lockWorker(rotLock);
    pendingTurn.reset();
    if (reconnectTimer->isActive()) {
        // The operator gave up on a lost link: no more attempts, and the panels stop waiting.
        reconnectTimer->stop();
        // With a driver present, __closeRot sends rotDisconnected itself, so it is emitted here
        // only when a retry had left no driver.
        if (!rotDriver)
            emit rotDisconnected();
    }
    __closeRot();
}

void Rotator::linkLostImpl(GenericRotDrv *lost, const QString &title, const QString &detail)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << title << detail;

    const QMutexLocker locker = lockWorker(rotLock);
    // A report from a driver that has already been replaced or closed is ignored.
    if (!rotDriver || rotDriver != lost)
        return;
    qCWarning(lcRuntime) << "Link to the rotator lost:" << title << detail;
    // The driver's unsent turn replaces any turn kept earlier; if the driver has none, the earlier
    // one stays.
    if (const auto turn = rotDriver->unsentTurn())
        pendingTurn = turn;
    __closeRot();
    emit rotReconnecting(title, detail);
    reconnectTimer->start(reconnectIntervalMs);
}

void Rotator::reconnectImpl()
{
    TUVO_TRACE_ENTRY;

    const QMutexLocker locker = lockWorker(rotLock);
    if (rotDriver)
        return;
    qCDebug(lcRuntime) << "Opening the lost link again";
    // While this flag is set, open failures are only logged and __closeRot stays quiet, so every
    // failed retry looks the same to the listeners.
    reopening = true;
    __openRot();
    reopening = false;
    if (!rotDriver) {
        reconnectTimer->start(reconnectIntervalMs);
        return;
    }
    if (pendingTurn) {
        qCDebug(lcRuntime) << "Sending the turn asked while the link was away" << *pendingTurn;
        rotDriver->setPosition(pendingTurn->first, pendingTurn->second);
        pendingTurn.reset();
    }
}

void Rotator::reportOpenError(const QString &error, const QString &errorDetail)
{
    if (reopening)
        qCWarning(lcRuntime) << "Still no link:" << error << errorDetail;
    else
        emit rotErrorPresent(error, errorDetail);
}

void Rotator::shutdownImpl()
{
    TUVO_TRACE_ENTRY;

    closeImpl();
    stopTimerImplt();
}

void Rotator::sendStateImpl()
{
    TUVO_TRACE_ENTRY;

    const QMutexLocker locker = lockWorker(rotLock);

    if (rotDriver)
        rotDriver->sendState();
}

double Rotator::getAzimuth() const
{
    TUVO_TRACE_ENTRY;
    return azimuth;
}

double Rotator::getElevation() const
{
    TUVO_TRACE_ENTRY;
    return elevation;
}

bool Rotator::isRotConnected() const
{
    TUVO_TRACE_ENTRY;
    return connectedFlag;
}

QList<QPair<int, QString>> Rotator::getDriverList() const
{
    TUVO_TRACE_ENTRY;

    QList<QPair<int, QString>> drivers;
    for (const DriverEntry &entry : drvMapping)
        drivers.append({entry.driverId, entry.driverName});
    return drivers;
}

QList<QPair<int, QString>> Rotator::getModelList(Rotator::DriverID id) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << id;

    const auto it = drvMapping.constFind(id);
    return it == drvMapping.constEnd() ? QList<QPair<int, QString>>() : it->getModelListFunction();
}

RotCaps Rotator::getRotCaps(Rotator::DriverID id, int model) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << id << model;

    const auto it = drvMapping.constFind(id);
    return it == drvMapping.constEnd() ? RotCaps() : it->getCapsFunction(model);
}

void Rotator::__openRot()
{
    TUVO_TRACE_ENTRY;

    __closeRot();

    const RotProfile profile = RotProfilesManager::instance()->getCurProfile1();
    // A profile equal to a default-constructed one means no profile is selected.
    if (profile == RotProfile()) {
        reportOpenError(tr("No Rotator Profile selected"), QString());
        return;
    }

    qCDebug(lcRuntime) << "Opening profile name: " << profile.profile_name;

    // The driver is parented to this Rotator, so it is also deleted along with it.
    rotDriver = getDriver(profile);
    if (!rotDriver) {
        reportOpenError(tr("Initialization Error"), tr("Internal Error"));
        return;
    }

    // Direct connections run the relays on this thread, inside the driver's own call.
    // errorOccurredRelay and linkLostRelay therefore defer any deletion.
    connect(rotDriver, &GenericRotDrv::positioningChanged, this, &Rotator::positionChangedRelay,
            Qt::DirectConnection);
    connect(rotDriver, &GenericRotDrv::errorOccurred, this, &Rotator::errorOccurredRelay, Qt::DirectConnection);
    connect(rotDriver, &GenericRotDrv::rotIsReady, this, &Rotator::rotIsReadyRelay, Qt::DirectConnection);
    connect(rotDriver, &GenericRotDrv::linkLost, this, &Rotator::linkLostRelay, Qt::DirectConnection);

    if (!rotDriver->open()) {
        const QString error = rotDriver->lastError();
        reportOpenError(tr("Cannot open Rotator"), error);
        qWarning() << error;
        __closeRot();
    }
}

void Rotator::__closeRot()
{
    TUVO_TRACE_ENTRY;

    if (!rotDriver) {
        qCDebug(lcRuntime) << "Driver is not active";
        return;
    }
    // A failed attempt to open a lost link again tells the listeners nothing new.
    const bool quiet = reopening && !connectedFlag;
    delete rotDriver;
    rotDriver = nullptr;
    connectedFlag = false;
    if (!quiet)
        emit rotDisconnected();
}

GenericRotDrv *Rotator::getDriver(const RotProfile &profile)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profile.driver;

    switch (profile.driver) {
    case HAMLIB_DRIVER:
        return new HamlibRotDrv(profile, this);
    case PSTROTATOR_DRIVER:
        return new PSTRotDrv(profile, this);
    default:
        qWarning() << "Unsupported Rotator Driver " << profile.driver;
        return nullptr;
    }
}

void Rotator::positionChangedRelay(double newAzimuth, double newElevation)
{
    TUVO_TRACE_ENTRY;

    azimuth = newAzimuth;
    elevation = newElevation;
    emit positionChanged(newAzimuth, newElevation);
}

void Rotator::errorOccurredRelay(const QString &title, const QString &detail)
{
    TUVO_TRACE_ENTRY;

    // The driver reported from inside its own call: it goes once that call has returned.
    close();
    emit rotErrorPresent(title, detail);
}

void Rotator::linkLostRelay(const QString &title, const QString &detail)
{
    TUVO_TRACE_ENTRY;

    auto *driver = qobject_cast<GenericRotDrv *>(sender());
    // Only a link over the network can come back by itself; a rotator on a port of this
    // computer is reported as before.
    if (!driver || driver->profile().getPortType() != RotProfile::NETWORK_ATTACHED) {
        errorOccurredRelay(title, detail);
        return;
    }
    // The driver reported from inside its own call: it goes once that call has returned.
    const QPointer<GenericRotDrv> lost(driver);
    QMetaObject::invokeMethod(
        this,
        [this, lost, title, detail] {
            if (lost)
                linkLostImpl(lost, title, detail);
        },
        Qt::QueuedConnection);
}

void Rotator::rotIsReadyRelay()
{
    TUVO_TRACE_ENTRY;

    connectedFlag = true;
    emit rotConnected();
    // sendState is queued and makes the driver report its next reading even if unchanged, so
    // listeners get a first position.
    sendState();
}

#include "moc_rotator.cpp"
