/*
 * Keys Morse through the rig's own CAT Morse commands instead of a keying device. open() checks
 * that the rig is connected and supports CAT Morse, sets the default speed and subscribes to the
 * rig's speed reports. Each later command is checked again by requestAllowed under m_commandLock,
 * and a refusal is reported through keyError.
 */
#include "cwkey/drivers/cwcatkey.h"

#include <QDebug>
#include <QMutexLocker>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwcatkey")

CWCatKey::CWCatKey(CWKeyModeID mode, int defaultSpeed, QObject *parent)
    : CWKey(mode, defaultSpeed, parent)
{
    TUVO_TRACE_ENTRY;
}

CWCatKey::~CWCatKey()
{
    // Deleting the key removes its connection to the rig's speed signal as well.
    TUVO_TRACE_ENTRY;
}

bool CWCatKey::open()
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Waiting for Command Mutex";
    QMutexLocker locker(&m_commandLock);

    // Dropping any earlier speed connection first keeps a repeated open() from connecting the
    // rig's signal twice.
    __close();

    Rig *rig = Rig::instance();
    if (!rig->isRigConnected()) {
        qWarning() << "Rig is not connected";
        m_lastErrorText = tr("No Rig is connected");
        __close();
        return false;
    }
    if (!rig->isMorseOverCatSupported()) {
        qWarning() << "Rig does not support Morse over CAT";
        m_lastErrorText = tr("Rig does not support Morse over CAT");
        __close();
        return false;
    }

    rig->setKeySpeed(qint16(defaultWPMSpeed));

    stopSendingCap = true;
    rigMustConnectedCap = true;
    canSetKeySpeed = true;
    printKeyCaps();
    m_isOpen = true;
    m_lastErrorText.clear();

    // The rig lives on its own thread: its reports arrive queued on the keyer thread.
    connect(rig, &Rig::keySpeedChanged, this, &CWCatKey::rigKeySpeedChanged);
    return true;
}

// Only clears m_isOpen; the rig's speed signal stays connected until the next open() or the key's
// deletion.
bool CWCatKey::close()
{
    TUVO_TRACE_ENTRY;

    QMutexLocker locker(&m_commandLock);
    m_isOpen = false;
    return true;
}

bool CWCatKey::sendText(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    QMutexLocker locker(&m_commandLock);
    if (!requestAllowed(true, tr("Cannot send Text to Rig"), "Cannot send"))
        return false;
    Rig::instance()->sendMorse(text);
    return true;
}

bool CWCatKey::setWPM(const short wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    QMutexLocker locker(&m_commandLock);
    // A rig without CAT Morse may still take a keyer speed for its own paddle keyer.
    if (!requestAllowed(false, tr("Cannot set Keyer Speed"), "Cannot set WPM"))
        return false;
    Rig::instance()->setKeySpeed(qint16(wpm));
    return true;
}

QString CWCatKey::lastError()
{
    return m_lastErrorText;
}

bool CWCatKey::immediatelyStop()
{
    TUVO_TRACE_ENTRY;

    QMutexLocker locker(&m_commandLock);
    if (!requestAllowed(true, tr("Cannot stop Text Sending"), "Cannot stop"))
        return false;
    Rig::instance()->stopMorse();
    return true;
}

// The VFO is dropped; only the speed is passed on.
void CWCatKey::rigKeySpeedChanged(VFOID vfo, unsigned int wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfo << wpm;

    emit keyChangedWPMSpeed(int(wpm));
}

// Checks run in order and the first failure wins: an open key on a disconnected rig reports "Rig
// is not connected" even when CAT Morse is also missing.
bool CWCatKey::requestAllowed(bool needsMorse, const QString &title, const char *debugMessage)
{
    QString reason;
    if (!m_isOpen)
        reason = tr("Keyer is not connected");
    else if (!Rig::instance()->isRigConnected())
        reason = tr("Rig is not connected");
    else if (needsMorse && !Rig::instance()->isMorseOverCatSupported())
        reason = tr("Rig does not support Morse over CAT");
    if (reason.isEmpty())
        return true;

    qCDebug(lcRuntime) << debugMessage << "-" << reason;
    // Emitted while the caller still holds m_commandLock.
    emit keyError(title, reason);
    return false;
}

// The caller holds m_commandLock; with no such connection, disconnect returns false and changes
// nothing, so this works before any open.
void CWCatKey::__close()
{
    disconnect(Rig::instance(), &Rig::keySpeedChanged, this, &CWCatKey::rigKeySpeedChanged);
    m_isOpen = false;
}

#include "moc_cwcatkey.cpp"
