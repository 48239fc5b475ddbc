/*
 * Owns the one open keying driver and funnels every request to it through queued calls and one
 * mutex. Public slots post their Impl twin to the object's thread, where it takes cwKeyLock and
 * opens, closes or drives the key. Once start() has run, a one-second timer reopens the key when
 * the selected profile differs from the open one. Driver signals are relayed as the keyer's own,
 * and the driver's capabilities are copied into atomics on each open and cleared on each close, so
 * queries never take the lock.
 */
#include "cwkey/cwkeyer.h"

#include <QMutexLocker>
#include <QThread>
#include <QTimer>

#include "core/debuglog.h"
#include "core/threadcall.h"
#include "cwkey/drivers/cwcatkey.h"
#include "cwkey/drivers/cwdaemonkey.h"
#include "cwkey/drivers/cwdummykey.h"
#include "cwkey/drivers/cwfldigikey.h"
#include "cwkey/drivers/cwwinkey.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.cwkeyer")

namespace {
// Shutdown from another thread waits 5000 ms; the timer ticks every 1000 ms; update() gives up on
// a busy key after 200 ms.
constexpr int shutdownTimeoutMs = 5000;
constexpr int updateIntervalMs = 1000;
constexpr int updateLockWaitMs = 200;
} // namespace

CWKeyer::CWKeyer(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

CWKeyer::~CWKeyer()
{
    if (!cwKey && !timer)
        return;
    // Driver and timer are touched only on the owner thread; from another thread this only warns,
    // and the children go with the QObject destructor.
    if (QThread::currentThread() == thread())
        shutdownImpl();
    else
        qCWarning(lcRuntime) << "Skipping CWKeyer shutdown from non-owner thread";
}

CWKeyer *CWKeyer::instance()
{
    // Built on first call and destroyed at process exit, where the destructor's thread check
    // decides whether it shuts down.
    static CWKeyer instance;
    return &instance;
}

void CWKeyer::start()
{
    TUVO_TRACE_ENTRY;

    // Made once; a later start() only restarts the 1000 ms period.
    if (!timer) {
        timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, &CWKeyer::update);
    }
    timer->start(updateIntervalMs);
}

void CWKeyer::update()
{
    qCDebug(lcRuntime) << "Waiting for cwkey mutex";
    // A driver call holding the lock past 200 ms turns this tick into a no-op; the repeating timer
    // brings the next one.
    if (!cwKeyLock.tryLock(updateLockWaitMs)) {
        qCDebug(lcRuntime) << "Waited too long";
        return;
    }

    qCDebug(lcRuntime) << "Updating key state";
    // Only an open key is followed: after a failed open cwKey is null, and the timer does not
    // retry.
    if (cwKey) {
        const CWKeyProfile profile = CWKeyProfilesManager::instance()->getCurProfile1();
        // Example: the operator picks another profile; within about a second this tick closes the
        // old driver and opens the new one.
        if (profile != connectedProfile) {
            qCDebug(lcRuntime) << "Reconnecting to a new CW Key - " << profile << "; Old - " << connectedProfile;
            __openCWKey();
        }
        // Restarting a running timer puts the next tick a full 1000 ms after this one, so a slow
        // reconnect is not followed at once by another check.
        if (timer)
            timer->start(updateIntervalMs);
    }
    cwKeyLock.unlock();
}

void CWKeyer::open()
{
    TUVO_TRACE_ENTRY;
    // Queued even on the keyer thread, so the key is not yet open when this returns; success shows
    // as cwKeyConnected, failure as cwKeyerError.
    QMetaObject::invokeMethod(this, &CWKeyer::openImpl, Qt::QueuedConnection);
}

void CWKeyer::close()
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, &CWKeyer::closeImpl, Qt::QueuedConnection);
}

void CWKeyer::shutdown()
{
    TUVO_TRACE_ENTRY;

    if (QThread::currentThread() == thread()) {
        shutdownImpl();
        return;
    }
    // A queued call would never run on a stopped thread, and invokeAndWait would then run it here,
    // on a thread that does not own the timer.
    const QThread *owner = thread();
    if (!owner || !owner->isRunning()) {
        qCWarning(lcRuntime) << "Cannot shut down CWKeyer because owner thread is not running";
        return;
    }
    // On timeout the queued shutdownImpl still runs later; it captures only this, and the instance
    // lives until exit.
    if (!invokeAndWait(this, [this] { shutdownImpl(); }, shutdownTimeoutMs))
        qCWarning(lcRuntime) << "CWKeyer shutdown did not finish within" << shutdownTimeoutMs << "ms";
}

bool CWKeyer::canStopSending()
{
    return capStopSending.load();
}

bool CWKeyer::canEchoChar()
{
    return capEchoChar.load();
}

bool CWKeyer::rigMustConnected()
{
    return capRigMustConnected.load();
}

bool CWKeyer::canSetSpeed()
{
    return capSetSpeed.load();
}

void CWKeyer::setSpeed(const short wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;
    QMetaObject::invokeMethod(this, [this, wpm] { setSpeedImpl(wpm); }, Qt::QueuedConnection);
}

void CWKeyer::sendText(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;
    QMetaObject::invokeMethod(this, [this, text] { sendTextImpl(text); }, Qt::QueuedConnection);
}

void CWKeyer::immediatelyStop()
{
    TUVO_TRACE_ENTRY;
    QMetaObject::invokeMethod(this, &CWKeyer::immediatelyStopImpl, Qt::QueuedConnection);
}

void CWKeyer::openImpl()
{
    TUVO_TRACE_ENTRY;

    // The lock spans the whole close-and-reopen, so update() skips and queued commands wait until
    // the driver is open.
    QMutexLocker locker(&cwKeyLock);
    __openCWKey();
}

void CWKeyer::closeImpl()
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Waiting for cwkey mutex";
    QMutexLocker locker(&cwKeyLock);
    qCDebug(lcRuntime) << "Using Key";
    __closeCWKey();
}

void CWKeyer::shutdownImpl()
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Waiting for cwkey mutex";
    QMutexLocker locker(&cwKeyLock);
    qCDebug(lcRuntime) << "Using Key";
    __closeCWKey();
    stopTimerImplt();
}

void CWKeyer::setSpeedImpl(const qint16 wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    qCDebug(lcRuntime) << "Waiting for cwkey mutex";
    QMutexLocker locker(&cwKeyLock);
    qCDebug(lcRuntime) << "Using Key";
    if (cwKey)
        cwKey->setWPM(wpm);
}

void CWKeyer::sendTextImpl(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    qCDebug(lcRuntime) << "Waiting for cwkey mutex";
    QMutexLocker locker(&cwKeyLock);
    qCDebug(lcRuntime) << "Using Key";
    if (cwKey)
        cwKey->sendText(text);
}

void CWKeyer::immediatelyStopImpl()
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Waiting for cwkey mutex";
    QMutexLocker locker(&cwKeyLock);
    qCDebug(lcRuntime) << "Using Key";
    if (cwKey)
        cwKey->immediatelyStop();
}

void CWKeyer::stopTimerImplt()
{
    TUVO_TRACE_ENTRY;

    if (!timer)
        return;
    timer->stop();
    timer->deleteLater();
    // Nulled so that the destructor's early return and a later start() see no timer; start() then
    // makes a new one.
    timer = nullptr;
}

void CWKeyer::keyErrorHandler(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << error << errorDetail;

    emit cwKeyerError(error, errorDetail);
    // Queued: the driver call that reported the error still runs and holds cwKeyLock, and the
    // driver must not be deleted inside its own signal.
    close();
}

void CWKeyer::cwKeyWPMChangedHandler(int wpm)
{
    emit cwKeyWPMChanged(wpm);
}

void CWKeyer::cwKeyEchoTextHandler(const QString &text)
{
    emit cwKeyEchoText(text);
}

void CWKeyer::cwKeyHWButton1PressedHandler()
{
    emit cwKeyHWButton(1);
}

void CWKeyer::cwKeyHWButton2PressedHandler()
{
    emit cwKeyHWButton(2);
}

void CWKeyer::cwKeyHWButton3PressedHandler()
{
    emit cwKeyHWButton(3);
}

void CWKeyer::cwKeyHWButton4PressedHandler()
{
    emit cwKeyHWButton(4);
}

void CWKeyer::__openCWKey()
{
    TUVO_TRACE_ENTRY;

    // Any open key goes first, which emits cwKeyDisconnected even when the reopen then fails.
    __closeCWKey();

    const CWKeyProfile profile = CWKeyProfilesManager::instance()->getCurProfile1();
    if (profile == CWKeyProfile()) {
        emit cwKeyerError(tr("No CW Keyer Profile selected"), QString());
        return;
    }

    qCDebug(lcRuntime) << "Opening profile name: " << profile.profile_name;

    cwKey = createDriver(profile);
    if (!cwKey) {
        emit cwKeyerError(tr("Initialization Error"), tr("Internal Error"));
        return;
    }

    // A driver that fails to open is closed and deleted at once, leaving cwKey null and
    // connectedProfile empty.
    if (!cwKey->open()) {
        emit cwKeyerError(tr("Connection Error"), tr("Cannot open the Keyer connection"));
        qWarning().noquote() << "Cannot open the Keyer connection:" << cwKey->lastError();
        __closeCWKey();
        return;
    }

    // Connected only after a successful open, so a failed open reports through its return value
    // and lastError(), not through keyError.
    connect(cwKey, &CWKey::keyError, this, &CWKeyer::keyErrorHandler);
    connect(cwKey, &CWKey::keyChangedWPMSpeed, this, &CWKeyer::cwKeyWPMChangedHandler);
    connect(cwKey, &CWKey::keyEchoText, this, &CWKeyer::cwKeyEchoTextHandler);
    connect(cwKey, &CWKey::keyHWButton1Pressed, this, &CWKeyer::cwKeyHWButton1PressedHandler);
    connect(cwKey, &CWKey::keyHWButton2Pressed, this, &CWKeyer::cwKeyHWButton2PressedHandler);
    connect(cwKey, &CWKey::keyHWButton3Pressed, this, &CWKeyer::cwKeyHWButton3PressedHandler);
    connect(cwKey, &CWKey::keyHWButton4Pressed, this, &CWKeyer::cwKeyHWButton4PressedHandler);

    // Some drivers learn their capabilities only in open().
    publishCaps(cwKey->canStopSending(), cwKey->canEchoChar(), cwKey->rigMustConnected(), cwKey->canSetSpeed());
    connectedProfile = profile;
    emit cwKeyConnected(profile.profile_name);
}

void CWKeyer::__closeCWKey()
{
    TUVO_TRACE_ENTRY;

    connectedProfile = CWKeyProfile();
    if (cwKey) {
        // Caps go false before the driver closes, so queries stop promising features of a key that
        // is going away.
        publishCaps(false, false, false, false);
        cwKey->close();
        delete cwKey;
        cwKey = nullptr;
    }
    emit cwKeyDisconnected();
}

CWKey *CWKeyer::createDriver(const CWKeyProfile &profile)
{
    // Each driver gets only the profile fields its constructor takes; an unknown model yields
    // null, which __openCWKey reports as an initialization error.
    switch (profile.model) {
    case CWKey::DUMMY_KEYER:
        return new CWDummyKey(this);
    case CWKey::WINKEY_KEYER:
        return new CWWinKey(profile.port_pathname, qint32(profile.baudrate), profile.key_mode, profile.default_speed,
                            profile.paddle_swap, profile.paddle_only_sidetone, profile.sidetone_frequency, this);
    case CWKey::MORSEOVERCAT_KEYER:
        return new CWCatKey(profile.key_mode, profile.default_speed, this);
    case CWKey::CWDAEMON_KEYER:
        return new CWDaemonKey(profile.hostname, profile.netport, profile.key_mode, profile.default_speed,
                               profile.sidetone_frequency, this);
    case CWKey::FLDIGI_KEYER:
        return new CWFldigiKey(profile.hostname, profile.netport, profile.key_mode, profile.default_speed, this);
    default:
        qWarning().nospace() << "Unsupported Key Model " << int(profile.model);
        return nullptr;
    }
}

void CWKeyer::publishCaps(bool canStop, bool canEcho, bool needsRig, bool canSetKeySpeed)
{
    // Four separate stores: a query racing an open or close may see some old flags and some new
    // ones.
    capStopSending.store(canStop);
    capEchoChar.store(canEcho);
    capRigMustConnected.store(needsRig);
    capSetSpeed.store(canSetKeySpeed);
}

#include "moc_cwkeyer.cpp"
