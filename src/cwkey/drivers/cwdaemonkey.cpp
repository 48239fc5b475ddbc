/*
 * Turns the CWKey calls into datagrams for cwdaemon. Text is sent as plain datagrams, and each
 * speed macro inside it becomes a speed command at its place in the text. Sidetone, speed and stop
 * go as commands built from escapeChar, a command letter and a decimal value. open() takes its
 * readiness from the socket, and while the key is closed every request except empty text fails
 * through notConnected.
 */
#include "cwkey/drivers/cwdaemonkey.h"

#include <QDebug>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwdaemonkey")

namespace {
// Also the upper clamp in applySpeedMacro, because getMaxWPM() is virtual: at 55 WPM, "<++>" gives
// 60, not 65.
constexpr short daemonMaxWPM = 60;
}

CWDaemonKey::CWDaemonKey(const QString &hostname, const quint16 port, const CWKeyModeID mode,
                         const int defaultSpeed, const int sidetoneFrequency, QObject *parent)
    : CWKey(mode, defaultSpeed, parent),
      CWKeyUDPInterface(hostname, port),
      sidetoneFrequency(sidetoneFrequency)
{
    TUVO_TRACE_ENTRY;

    // Stop and speed are the only capabilities; echo stays off, since nothing comes back from the
    // daemon.
    stopSendingCap = true;
    canSetKeySpeed = true;
    printKeyCaps();
}

bool CWDaemonKey::open()
{
    TUVO_TRACE_ENTRY;

    isOpen = isSocketReady();
    // A sidetone of 0 or less sends nothing. For 800 Hz the datagram is the escape, '3' and "800".
    if (isOpen && sidetoneFrequency > 0)
        sendData((QString(escapeChar) + QLatin1Char('3') + QString::number(sidetoneFrequency)).toLatin1());
    return isOpen;
}

bool CWDaemonKey::close()
{
    TUVO_TRACE_ENTRY;

    isOpen = false;
    return true;
}

bool CWDaemonKey::sendText(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    if (text.isEmpty())
        return true;
    // Empty text is accepted even while closed, before this check.
    if (!isOpen)
        return notConnected(tr("Cannot send Text"));

    // Speed macros are sent in place. For example, "CQ<+>DE" at 20 WPM sends "CQ", then the speed
    // command for 25, then "DE". applySpeedMacro has already moved currentWPM, so setWPM only
    // repeats the same value.
    walkSpeedMacros(text, [this](const QByteArray &plain) { sendData(plain); }, [this](short wpm) { setWPM(wpm); });
    return true;
}

bool CWDaemonKey::setWPM(const short wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    if (!isOpen)
        return notConnected(tr("Cannot set Keyer Speed"));

    // Example: with getMinWPM() 5 and getMaxWPM() 60, a request for 80 is sent and announced as
    // 60.
    currentWPM = qBound(getMinWPM(), wpm, getMaxWPM());
    const QByteArray command = (QString(escapeChar) + QLatin1Char('2') + QString::number(currentWPM)).toLatin1();
    // The new speed is announced before the datagram goes out, so it is reported even when sending
    // fails.
    emit keyChangedWPMSpeed(currentWPM);
    return sendData(command) > 0;
}

QString CWDaemonKey::lastError()
{
    // The driver's own error text wins; otherwise the socket's error string is reported.
    return lastErrorText.isEmpty() ? udpSocket.errorString() : lastErrorText;
}

bool CWDaemonKey::immediatelyStop()
{
    TUVO_TRACE_ENTRY;

    if (!isOpen)
        return notConnected(tr("Cannot stop Text Sending"));

    return sendData((QString(escapeChar) + QLatin1Char('4')).toLatin1()) > 0;
}

short CWDaemonKey::getMaxWPM()
{
    return daemonMaxWPM;
}

// Returns false so that callers can return its result directly.
bool CWDaemonKey::notConnected(const QString &error)
{
    qCWarning(lcRuntime) << "Key is not connected";
    lastErrorText = tr("Keyer is not connected");
    emit keyError(error, lastErrorText);
    return false;
}

#include "moc_cwdaemonkey.cpp"
