/*
 * Keeps the program's single rig link. Public slots queue their work onto the thread that owns
 * Rig, where the Impl halves take driverLock and call the active GenericRigDrv. __openRig builds
 * the driver from the current profile, routing a serial Hamlib rig through a shared rigctld when
 * asked. connectDriver forwards the driver's signals into currentStatus and Rig's own signals, and
 * __closeRig tears everything down. A lost network link is closed and retried by a single-shot
 * timer until it returns or close() is called; connected, Morse and mode facts are published for
 * other threads through atomics and publishedLock.
 */
#include "rig/rig.h"

#include <QPointer>
#include <QThread>
#include <QTimer>

#include "core/debuglog.h"
#include "core/threadcall.h"
#include "data/data.h"
#include "data/dxspot.h"
#include "data/rigprofile.h"
#include "rig/drivers/flrigrigdrv.h"
#include "rig/drivers/genericrigdrv.h"
#include "rig/drivers/hamlibrigdrv.h"
#include "rig/rigctldmanager.h"
#include "rig/drivers/omnirigrigdrv.h"
#include "rig/drivers/omnirigv2rigdrv.h"
#include "rig/drivers/tcirigdrv.h"

TUVO_LOGGING_MODULE("tuvo.rig.rig")

namespace {

// How long shutdown() blocks the caller while waiting for the owner thread.
constexpr int shutdownTimeoutMs = 5000;
// Read each time the reconnect timer starts; being atomic, it can be written from another thread
// without a race.
std::atomic<int> reconnectIntervalMs{Rig::defaultReconnectIntervalMs};

// Every use of the driver lock says when it waits and when it got the lock.
class DriverLockGuard
{
public:
    explicit DriverLockGuard(QMutex &mutex)
        : m_mutex(mutex)
    {
        qCDebug(lcRuntime) << "Waiting for Rig mutex";
        m_mutex.lock();
        qCDebug(lcRuntime) << "Using Rig";
    }
    ~DriverLockGuard() { m_mutex.unlock(); }

    // Copying would unlock the mutex twice.
    DriverLockGuard(const DriverLockGuard &) = delete;
    DriverLockGuard &operator=(const DriverLockGuard &) = delete;

private:
    QMutex &m_mutex;
};

// A profile names its CW key unless the name is empty or the stored single blank.
bool namesCWKey(const QString &keyName)
{
    return !keyName.isEmpty() && keyName != QLatin1String(" ");
}

} // namespace

Rig::Rig(QObject *parent)
    : QObject(parent)
    , heartBeatTimer(new QTimer(this))
{
    TUVO_TRACE_ENTRY;

    // The interval is set here, but the heartbeat starts only in the rigIsReady handler.
    heartBeatTimer->setInterval(heartBeatInterval);
    reconnectTimer = new QTimer(this);
    // Single-shot: linkLostImpl and reconnectImpl restart it after each failed attempt, so
    // attempts never overlap.
    reconnectTimer->setSingleShot(true);
    connect(reconnectTimer, &QTimer::timeout, this, &Rig::reconnectImpl);

    // These static functions serve getDriverList, getModelList, getPTTTypeList and getRigCaps
    // without creating a driver. Only Hamlib has a PTT type list; the others pass nullptr, which
    // getPTTTypeList turns into an empty list.
    driverTable.insert(HAMLIB_DRIVER,
                       DriverEntry{HAMLIB_DRIVER, QStringLiteral("Hamlib"), &HamlibRigDrv::getModelList,
                                   &HamlibRigDrv::getCaps, &HamlibRigDrv::getPTTTypeList});
    driverTable.insert(OMNIRIG_DRIVER, DriverEntry{OMNIRIG_DRIVER, QStringLiteral("Omnirig v1"),
                                                   &OmnirigRigDrv::getModelList, &OmnirigRigDrv::getCaps, nullptr});
    driverTable.insert(OMNIRIGV2_DRIVER,
                       DriverEntry{OMNIRIGV2_DRIVER, QStringLiteral("Omnirig v2"), &OmnirigV2RigDrv::getModelList,
                                   &OmnirigV2RigDrv::getCaps, nullptr});
    driverTable.insert(TCI_DRIVER, DriverEntry{TCI_DRIVER, QStringLiteral("TCI"), &TCIRigDrv::getModelList,
                                               &TCIRigDrv::getCaps, nullptr});
    driverTable.insert(FLRIG_DRIVER, DriverEntry{FLRIG_DRIVER, QStringLiteral("FLRig"), &FlrigRigDrv::getModelList,
                                                 &FlrigRigDrv::getCaps, nullptr});

    connect(heartBeatTimer, &QTimer::timeout, this, &Rig::sendHeartBeat);
}

Rig::~Rig()
{
    TUVO_TRACE_ENTRY;

    if (activeDriver || rigctldManager) {
        // The driver and rigctld manager belong to the owner thread, so they are closed only
        // there.
        if (thread() == QThread::currentThread()) {
            __closeRig();
        } else {
            qCWarning(lcRuntime) << "Skipping Rig shutdown from non-owner thread";
            // The rig thread may still be inside the driver (a rig that never answered) or
            // starting rigctld: deleting them from here would pull them away under that
            // thread at exit.
            if (activeDriver)
                activeDriver->setParent(nullptr);
            if (rigctldManager)
                rigctldManager->setParent(nullptr);
        }
    }
}

Rig *Rig::instance()
{
    // A function-local static is created on the first call and destroyed at program exit, which
    // may happen off the owner thread.
    static Rig instance;
    return &instance;
}

bool Rig::isRigConnected() const
{
    TUVO_TRACE_ENTRY;
    // Set only in the rigIsReady handler and cleared in __closeRig.
    return connectedFlag.load();
}

bool Rig::isMorseOverCatSupported() const
{
    TUVO_TRACE_ENTRY;
    return morseOverCatFlag.load();
}

QList<QString> Rig::getAvailableRawModes() const
{
    TUVO_TRACE_ENTRY;

    // Returns a copy taken from the driver, so callers on any thread never touch the driver
    // itself.
    QMutexLocker locker(&publishedLock);
    return publishedRawModes;
}

void Rig::publishDriverFacts(GenericRigDrv *driver)
{
    // The driver's list is read outside publishedLock and swapped in under it; a null driver
    // clears both facts.
    const QList<QString> modes = driver ? driver->getAvailableModes() : QList<QString>();
    morseOverCatFlag = driver && driver->isMorseOverCatSupported();
    QMutexLocker locker(&publishedLock);
    publishedRawModes = modes;
}

QList<QPair<int, QString>> Rig::getDriverList() const
{
    TUVO_TRACE_ENTRY;

    QList<QPair<int, QString>> list;
    for (auto it = driverTable.cbegin(); it != driverTable.cend(); ++it)
        list.append({it.key(), it->name});
    return list;
}

Rig::ModelList Rig::getModelList(const DriverID &driver) const
{
    TUVO_TRACE_ENTRY;

    const DriverEntry entry = driverTable.value(driver);
    // A null function in the entry, as for an unknown driver's default entry, gives an empty
    // result.
    return entry.modelListFunction ? entry.modelListFunction() : ModelList();
}

Rig::PTTTypeList Rig::getPTTTypeList(const DriverID &driver) const
{
    TUVO_TRACE_ENTRY;

    const DriverEntry entry = driverTable.value(driver);
    return entry.pttTypeListFunction ? entry.pttTypeListFunction() : PTTTypeList();
}

RigCaps Rig::getRigCaps(const DriverID &driver, int model) const
{
    TUVO_TRACE_ENTRY;

    const DriverEntry entry = driverTable.value(driver);
    return entry.capsFunction ? entry.capsFunction(model) : RigCaps();
}

void Rig::setReconnectInterval(int intervalMs)
{
    // Takes effect the next time the reconnect timer starts; a pending attempt keeps its interval.
    reconnectIntervalMs = intervalMs;
}

// Returns hertz by mode, ignoring submode: SSB gives 2500 whether USB or LSB, and an unknown mode
// gets 6000, the same as AM.
int Rig::getNormalBandwidth(const QString &mode, const QString &submode)
{
    TUVO_TRACE_ENTRY;
    Q_UNUSED(submode)

    if (mode == QLatin1String("CW"))
        return 1000;
    if (mode == QLatin1String("SSB") || mode == QLatin1String("PSK") || mode == QLatin1String("MFSK")
        || mode == QLatin1String("FT8") || mode == QLatin1String("SSTV"))
        return 2500;
    if (mode == QLatin1String("AM"))
        return 6000;
    if (mode == QLatin1String("RTTY"))
        return 2400;
    if (mode == QLatin1String("FM"))
        return 12500;
    return 6000;
}

// Drivers are children of Rig; returns null for an unknown driver ID, which __openRig reports as
// an initialization error.
GenericRigDrv *Rig::getDriver(const RigProfile &profile)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << "Driver" << profile.driver;

    switch (profile.driver) {
    case HAMLIB_DRIVER:
        return new HamlibRigDrv(profile, this);
    case OMNIRIG_DRIVER:
        return new OmnirigRigDrv(profile, this);
    case OMNIRIGV2_DRIVER:
        return new OmnirigV2RigDrv(profile, this);
    case TCI_DRIVER:
        return new TCIRigDrv(profile, this);
    case FLRIG_DRIVER:
        return new FlrigRigDrv(profile, this);
    default:
        qCWarning(lcRuntime) << "Unsupported Rig Driver " << profile.driver;
        return nullptr;
    }
}

// ---- Public slots: queue the worker-thread half

void Rig::start()
{
    TUVO_TRACE_ENTRY;
}

void Rig::open()
{
    TUVO_TRACE_ENTRY;
    // Queued even on the owner thread, so the work runs from its event loop after the caller
    // returns, in the order the calls were made.
    QMetaObject::invokeMethod(this, &Rig::openImpl, Qt::QueuedConnection);
}

void Rig::close()
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, &Rig::closeImpl, Qt::QueuedConnection);
}

void Rig::shutdown()
{
    TUVO_TRACE_ENTRY;

    // On the owner thread the shutdown runs directly; otherwise the caller blocks until the owner
    // runs shutdownImpl or shutdownTimeoutMs pass.
    QThread *owner = thread();
    if (owner == QThread::currentThread()) {
        shutdownImpl();
        return;
    }
    // A thread that is not running would never run the queued call, so waiting could only time
    // out.
    if (!owner || !owner->isRunning()) {
        qCWarning(lcRuntime) << "Cannot shut down Rig because owner thread is not running";
        return;
    }
    // The queued call holds nothing of this stack frame, so it may finish after we gave up.
    if (!invokeAndWait(this, [this] { shutdownImpl(); }, shutdownTimeoutMs))
        qCWarning(lcRuntime) << "Rig shutdown did not finish within" << shutdownTimeoutMs << "ms";
}

void Rig::stopTimer()
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, &Rig::stopTimerImplt, Qt::QueuedConnection);
}

void Rig::setFrequency(double freqHz)
{
    TUVO_TRACE_ENTRY;
    setFrequency(VFO1, freqHz);
}

void Rig::setFrequency(VFOID vfo, double freqHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfo << freqHz;

    // Zero and negative frequencies are dropped before queuing.
    if (freqHz <= 0)
        return;
    // Invoked by name, so VFOID must be a registered metatype for the queued argument.
    QMetaObject::invokeMethod(this, "setVFOFrequencyImpl", Qt::QueuedConnection, Q_ARG(VFOID, vfo),
                              Q_ARG(double, freqHz));
}

void Rig::setSplit(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    QMetaObject::invokeMethod(this, "setSplitImpl", Qt::QueuedConnection, Q_ARG(bool, on));
}

void Rig::setRawMode(const QString &rawMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rawMode;

    if (rawMode.isEmpty())
        return;
    QMetaObject::invokeMethod(this, "setRawModeImpl", Qt::QueuedConnection, Q_ARG(QString, rawMode));
}

void Rig::setMode(const QString &mode, const QString &submode, bool digiVariant)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode << submode << digiVariant;

    // Dropped only when both are empty; a mode with no submode still goes through.
    if (mode.isEmpty() && submode.isEmpty())
        return;
    QMetaObject::invokeMethod(this, "setModeImpl", Qt::QueuedConnection, Q_ARG(QString, mode),
                              Q_ARG(QString, submode), Q_ARG(bool, digiVariant));
}

void Rig::setPTT(bool on)
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, "setPTTImpl", Qt::QueuedConnection, Q_ARG(bool, on));
}

void Rig::setKeySpeed(qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, "setKeySpeedImpl", Qt::QueuedConnection, Q_ARG(qint16, wpm));
}

void Rig::syncKeySpeed(qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, "syncKeySpeedImpl", Qt::QueuedConnection, Q_ARG(qint16, wpm));
}

void Rig::sendMorse(const QString &text)
{
    TUVO_TRACE_ENTRY;

    if (text.isEmpty())
        return;
    QMetaObject::invokeMethod(this, "sendMorseImpl", Qt::QueuedConnection, Q_ARG(QString, text));
}

void Rig::stopMorse()
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, "stopMorseImpl", Qt::QueuedConnection);
}

void Rig::sendState()
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, "sendStateImpl", Qt::QueuedConnection);
}

void Rig::sendDXSpot(DxSpot spot)
{
    TUVO_TRACE_ENTRY;
    // The colour is computed on the caller's thread, before the spot is queued.
    QMetaObject::invokeMethod(this, "sendDXSpotImpl", Qt::QueuedConnection, Q_ARG(DxSpot, withStatusColor(spot)));
}

DxSpot Rig::withStatusColor(DxSpot spot)
{
    // The arguments are the status, whether the spot is a dupe, and an invalid default colour.
    spot.statusColor = Data::statusToColor(spot.status, spot.dupeCount != 0, QColor());
    return spot;
}

// ---- Worker-thread halves

template<typename Fn>
void Rig::withDriver(Fn fn)
{
    // Holds driverLock for the whole driver call and skips the call when no driver is open, so
    // commands sent between a close and an open are lost, not kept.
    DriverLockGuard guard(driverLock);
    if (activeDriver)
        fn(activeDriver);
}

void Rig::openImpl()
{
    TUVO_TRACE_ENTRY;

    DriverLockGuard guard(driverLock);
    // An explicit open cancels any pending reconnect attempt.
    reconnectTimer->stop();
    __openRig();
}

void Rig::closeImpl()
{
    TUVO_TRACE_ENTRY;

    DriverLockGuard guard(driverLock);
    if (reconnectTimer->isActive()) {
        // The operator gave up on a lost link: no more attempts, and the panels stop waiting.
        reconnectTimer->stop();
        // With no driver left after a loss, __closeRig below returns early, so rigDisconnected is
        // sent here instead.
        if (!activeDriver)
            emit rigDisconnected();
    }
    __closeRig();
}

void Rig::linkLostImpl(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << error << errorDetail;

    DriverLockGuard guard(driverLock);
    // A second loss report after the close finds no driver and does nothing.
    if (!activeDriver)
        return;
    qCWarning(lcRuntime) << "Link to the rig lost:" << error << errorDetail;
    __closeRig();
    // __closeRig above already emitted rigDisconnected, because reopening is false here; this then
    // tells the listeners a retry is coming.
    emit rigReconnecting(error, errorDetail);
    reconnectTimer->start(reconnectIntervalMs);
}

void Rig::reconnectImpl()
{
    TUVO_TRACE_ENTRY;

    DriverLockGuard guard(driverLock);
    if (activeDriver)
        return;
    qCDebug(lcRuntime) << "Opening the lost link again";
    // reopening makes reportOpenError only log, and it makes __closeRig quiet for an attempt that
    // never became ready.
    reopening = true;
    __openRig();
    reopening = false;
    // If open failed and the driver was closed again, the next attempt is scheduled.
    if (!activeDriver)
        reconnectTimer->start(reconnectIntervalMs);
}

void Rig::shutdownImpl()
{
    TUVO_TRACE_ENTRY;

    // Each call takes and releases driverLock in turn, so the lock is never held across both. The
    // driver is gone by the time stopTimerImplt runs, so only the heartbeat is stopped.
    closeImpl();
    stopTimerImplt();
}

void Rig::stopTimerImplt()
{
    TUVO_TRACE_ENTRY;

    DriverLockGuard guard(driverLock);
    heartBeatTimer->stop();
    if (activeDriver)
        activeDriver->stopTimers();
}

void Rig::setVFOFrequencyImpl(VFOID vfo, double freqHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfo << freqHz;

    withDriver([&](GenericRigDrv *driver) { driver->setFrequency(vfo, freqHz); });
}

void Rig::setSplitImpl(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    withDriver([&](GenericRigDrv *driver) { driver->setSplit(on); });
}

void Rig::setRawModeImpl(const QString &rawMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rawMode;

    withDriver([&](GenericRigDrv *driver) { driver->setRawMode(rawMode); });
}

void Rig::setModeImpl(const QString &mode, const QString &submode, bool digiVariant)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode << submode << digiVariant;

    withDriver([&](GenericRigDrv *driver) { driver->setMode(mode, submode, digiVariant); });
}

void Rig::setPTTImpl(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    withDriver([&](GenericRigDrv *driver) { driver->setPTT(on); });
}

void Rig::setKeySpeedImpl(qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    withDriver([&](GenericRigDrv *driver) { driver->setKeySpeed(wpm); });
}

void Rig::syncKeySpeedImpl(qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    withDriver([&](GenericRigDrv *driver) { driver->syncKeySpeed(wpm); });
}

void Rig::sendMorseImpl(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    withDriver([&](GenericRigDrv *driver) { driver->sendMorse(text); });
}

void Rig::stopMorseImpl()
{
    TUVO_TRACE_ENTRY;

    withDriver([](GenericRigDrv *driver) { driver->stopMorse(); });
}

void Rig::sendStateImpl()
{
    TUVO_TRACE_ENTRY;

    withDriver([](GenericRigDrv *driver) { driver->sendState(); });
}

void Rig::sendDXSpotImpl(const DxSpot &spot)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << spot.callsign << spot.freq;

    withDriver([&](GenericRigDrv *driver) { driver->sendDXSpot(spot); });
}

void Rig::sendHeartBeat()
{
    TUVO_TRACE_ENTRY;

    // Sent only while connected with a named profile; the timer runs from rigIsReady until
    // __closeRig.
    if (currentStatus.connected && !currentStatus.profile.isEmpty())
        emit rigStatusHeartBeat(currentStatus);
}

// ---- Opening and closing

void Rig::__openRig()
{
    TUVO_TRACE_ENTRY;

    // Any previous driver is closed first, so at most one driver exists at a time.
    __closeRig();

    const RigProfile profile = RigProfilesManager::instance()->getCurProfile1();
    // A profile equal to a default-built one means none is selected.
    if (profile == RigProfile()) {
        reportOpenError(tr("No Rig Profile selected"), QString());
        return;
    }

    qCDebug(lcRuntime) << "Opening profile name: " << profile.profile_name;

    RigProfile working = profile;
    // Only a serial Hamlib rig with sharing on goes through rigctld; the driver then reaches it
    // over the loopback address as a network rig.
    if (profile.share_rigctld && profile.driver == HAMLIB_DRIVER
        && profile.getPortType() == RigProfile::SERIAL_ATTACHED) {
        qCDebug(lcRuntime) << "Starting rigctld for rig sharing";
        // Made on first need. Its errors go through reportOpenError, so during reopening they are
        // only logged.
        if (!rigctldManager) {
            rigctldManager = new RigctldManager(this);
            connect(rigctldManager, &RigctldManager::errorOccurred, this,
                    [this](const QString &error) { reportOpenError(tr("Rigctld Error"), error); });
        }
        // A failed start leaves no driver, so reconnectImpl schedules another attempt.
        if (!rigctldManager->start(profile))
            return;

        // The daemon owns the serial port now; the driver reaches the rig through it.
        working.hostname = QStringLiteral("127.0.0.1");
        working.netport = rigctldManager->getPort();
        working.port_pathname.clear();
        working.model = HAMLIB_NETRIGCTL_MODEL;
        qCDebug(lcRuntime) << "Connecting to rigctld at" << working.hostname << ":" << working.netport;
    }

    // Uses the working copy, so a shared rigctld counts as network-attached both here and in the
    // linkLost handler.
    activeDriver = getDriver(working);
    if (!activeDriver) {
        reportOpenError(tr("Initialization Error"), tr("Internal Error"));
        return;
    }

    // Signals are connected before open(), so anything the driver emits while opening is already
    // handled.
    connectDriver(working);

    if (!activeDriver->open()) {
        // The error text is read before __closeRig deletes the driver. A true result from open()
        // may only mean the attempt started; TCI, for instance, announces readiness later through
        // rigIsReady.
        const QString detail = activeDriver->lastError();
        reportOpenError(tr("Cannot open Rig"), detail);
        qCWarning(lcRuntime) << detail;
        __closeRig();
    }
}

void Rig::reportOpenError(const QString &error, const QString &errorDetail)
{
    // The listeners know that the link is being opened again; each failed attempt only goes
    // to the log.
    if (reopening)
        qCWarning(lcRuntime) << "Still no link:" << error << errorDetail;
    else
        emit rigErrorPresent(error, errorDetail);
}

void Rig::connectDriver(const RigProfile &profile)
{
    // The raw pointer is captured so the handlers can compare it with activeDriver after a reopen.
    GenericRigDrv *driver = activeDriver;

    // Driver and worker share the thread, so each handler runs as a direct call, possibly
    // while an Impl slot holds the driver lock: none of them may take it.
    connect(driver, &GenericRigDrv::frequencyChanged, this, [this](double vfoFreq, double ritFreq, double xitFreq) {
        currentStatus.freq = vfoFreq;
        emit frequencyChanged(VFO1, vfoFreq, ritFreq, xitFreq);
        // emitRigStatusChanged sends nothing until the rigIsReady handler has set the profile
        // name.
        emitRigStatusChanged();
    });
    connect(driver, &GenericRigDrv::txFrequencyChanged, this, [this](double txFreq) {
        currentStatus.txFreq = txFreq;
        // The TX frequency goes out as VFO2, with the same value in all three places.
        emit frequencyChanged(VFO2, txFreq, txFreq, txFreq);
        emitRigStatusChanged();
    });
    connect(driver, &GenericRigDrv::splitChanged, this, [this](bool on) {
        currentStatus.split = on;
        emit splitChanged(VFO1, on);
        emitRigStatusChanged();
    });
    connect(driver, &GenericRigDrv::pttChanged, this, [this](bool on) {
        currentStatus.ptt = on ? 1 : 0;
        emit pttChanged(VFO1, on);
        emitRigStatusChanged();
    });
    connect(driver, &GenericRigDrv::modeChanged, this,
            [this](const QString &rawMode, const QString &mode, const QString &subMode, int width) {
                currentStatus.rawmode = rawMode;
                currentStatus.mode = mode;
                currentStatus.submode = subMode;
                currentStatus.bandwidth = width;
                emit modeChanged(VFO1, rawMode, mode, subMode, width);
                emitRigStatusChanged();
            });
    connect(driver, &GenericRigDrv::vfoChanged, this, [this](const QString &vfoName) {
        currentStatus.vfo = vfoName;
        emit vfoChanged(VFO1, vfoName);
        emitRigStatusChanged();
    });
    connect(driver, &GenericRigDrv::powerChanged, this, [this](double watts) {
        currentStatus.power = watts;
        emit powerChanged(VFO1, watts);
        emitRigStatusChanged();
    });
    connect(driver, &GenericRigDrv::ritChanged, this, [this](double offset) {
        currentStatus.rit = offset;
        emit ritChanged(VFO1, offset);
        emitRigStatusChanged();
    });
    connect(driver, &GenericRigDrv::xitChanged, this, [this](double offset) {
        currentStatus.xit = offset;
        emit xitChanged(VFO1, offset);
        emitRigStatusChanged();
    });
    connect(driver, &GenericRigDrv::keySpeedChanged, this, [this](unsigned int wpm) {
        currentStatus.keySpeed = quint16(wpm);
        emit keySpeedChanged(VFO1, wpm);
        emitRigStatusChanged();
    });
    connect(driver, &GenericRigDrv::errorOccurred, this, [this](const QString &error, const QString &detail) {
        // May run inside a slot that holds the driver lock: close through the queue.
        close();
        emit rigErrorPresent(error, detail);
    });
    connect(driver, &GenericRigDrv::linkLost, this, [this, driver, profile](const QString &error, const QString &detail) {
        // Only a link over the network (a daemon, this program's shared rigctld included) can
        // come back by itself; a rig on a port of this computer is reported as before.
        if (profile.getPortType() != RigProfile::NETWORK_ATTACHED) {
            close();
            emit rigErrorPresent(error, detail);
            return;
        }
        // May run inside a slot that holds the driver lock: close through the queue.
        const QPointer<GenericRigDrv> lost(driver);
        QMetaObject::invokeMethod(
            this,
            [this, lost, error, detail] {
                if (lost && lost == activeDriver)
                    linkLostImpl(error, detail);
            },
            Qt::QueuedConnection);
    });
    // Each change to the driver's mode list is copied out for other threads.
    connect(driver, &GenericRigDrv::modesChanged, this, [this, driver] { publishDriverFacts(driver); });
    connect(driver, &GenericRigDrv::rigIsReady, this, [this, driver, profile] {
        // Before the rig is announced: the window reads the mode list when it hears of it.
        publishDriverFacts(driver);
        connectedFlag = true;
        if (namesCWKey(profile.assigned_cw_key))
            emit rigCWKeyOpenRequest(profile.assigned_cw_key);
        currentStatus.profile = profile.profile_name;
        currentStatus.connected = true;
        heartBeatTimer->start(heartBeatInterval);
        emit rigConnected();
        // Queued, so the state query runs after this handler and any slot holding driverLock have
        // returned.
        sendState();
    });
}

void Rig::__closeRig()
{
    TUVO_TRACE_ENTRY;

    if (!activeDriver) {
        qCDebug(lcRuntime) << "Driver is not active";
        return;
    }

    // A failed attempt to open a lost link again tells the listeners nothing new: they heard
    // of the loss already.
    const bool quiet = reopening && !connectedFlag;
    // The profile is read now, while the driver still exists.
    const RigProfile profile = activeDriver->getCurrRigProfile();
    if (!quiet && namesCWKey(profile.assigned_cw_key))
        emit rigCWKeyCloseRequest(profile.assigned_cw_key);

    currentStatus.connected = false;
    heartBeatTimer->stop();
    // connected=false is announced while the profile name is still set; after the reset below,
    // emitRigStatusChanged would send nothing.
    emitRigStatusChanged();

    currentStatus = Status();

    // The driver's destructor runs here, on the owner thread; for TCI it closes the socket.
    delete activeDriver;
    activeDriver = nullptr;
    connectedFlag = false;
    publishDriverFacts(nullptr);

    if (rigctldManager) {
        qCDebug(lcRuntime) << "Stopping rigctld";
        // rigctld is stopped only when a driver is closed, so every close with an open driver ends
        // the sharing.
        rigctldManager->stop();
        delete rigctldManager;
        rigctldManager = nullptr;
    }

    if (!quiet)
        emit rigDisconnected();
}

void Rig::emitRigStatusChanged()
{
    if (!currentStatus.profile.isEmpty())
        emit rigStatusChanged(currentStatus);
}

#include "moc_rig.cpp"
