/*
 * Stands in for a keyer by logging. open() always succeeds and announces the default speed. While
 * the key is closed, sends, speed changes and stops are accepted without logging or signals, and
 * lastError() is always empty.
 */
#include "cwkey/drivers/cwdummykey.h"

#include <QDebug>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwdummykey")

namespace {
constexpr int dummySpeedWPM = 25;
}

CWDummyKey::CWDummyKey(QObject *parent)
    : CWKey(IAMBIC_B, dummySpeedWPM, parent)
{
    TUVO_TRACE_ENTRY;

    // Speed is the only capability turned on, so stop and echo are reported as unavailable.
    canSetKeySpeed = true;
    printKeyCaps();
}

bool CWDummyKey::open()
{
    TUVO_TRACE_ENTRY;

    qInfo() << "Key is Connected";
    // Set before setWPM, which emits keyChangedWPMSpeed only while the key is open.
    isOpen = true;
    setWPM(static_cast<short>(defaultWPMSpeed));
    return true;
}

bool CWDummyKey::close()
{
    TUVO_TRACE_ENTRY;

    qInfo() << "Key is Disconnected";
    isOpen = false;
    return true;
}

bool CWDummyKey::sendText(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    if (isOpen)
        qInfo().noquote() << "Sending " + removeSpeedMacros(text);
    return true;
}

bool CWDummyKey::setWPM(const short wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    if (isOpen) {
        qInfo() << "Setting Speed " << wpm;
        // The requested speed is echoed unchanged, without the getMinWPM()..getMaxWPM() clamp.
        emit keyChangedWPMSpeed(wpm);
    }
    return true;
}

QString CWDummyKey::lastError()
{
    return QString();
}

bool CWDummyKey::immediatelyStop()
{
    TUVO_TRACE_ENTRY;

    if (isOpen)
        qInfo() << "immediately Stop";
    return true;
}

#include "moc_cwdummykey.cpp"
