/*
 * Drives a WinKey through the serial base. Open runs a synchronous handshake with sendDataAndWait
 * and receiveDataAndWait. Only after that does it wire the port's signals to the slots and send
 * the rest of the setup without waiting. Three locks split the work: commandLock serialises the
 * public operations, writeBufferLock guards writeBuffer and xoffActive, and portLock guards the
 * port itself in the serial base and in handleReadyRead. Received bytes are sorted by their top
 * two bits into status, pot speed or echo, and every received byte and every bytesWritten tries to
 * move the buffered text on.
 */
#include "cwkey/drivers/cwwinkey.h"

#include <QDebug>
#include <QMutexLocker>
#include <QThread>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwwinkey")

namespace {

// Timeout in ms handed to the serial base for each synchronous write and read.
constexpr int serialWaitMs = 5000;
// Pause in ms after setting the modem lines, after the setup commands and before the port closes.
constexpr unsigned long settleMs = 200;
// The pot's lowest speed sits this far below the default speed: a default of 25 WPM gives 10 WPM.
constexpr int potSpanBelowDefault = 15;
constexpr unsigned char potRange = 0x1F;
// Version bytes from 20 up select the WK2 paths: the extra setup command in open, sidetone control
// and push-button status.
constexpr quint8 firstWK2Version = 20;
// Used when the configured frequency matches none of the ten codes; 4000 / 5 gives 800 Hz.
constexpr int defaultSidetoneCode = 5;

// First byte of the two-byte buffered speed command that sendText puts before each macro's speed
// value; tryAsyncWrite keeps the pair together.
constexpr unsigned char bufferedSpeedCommand = 0x1C;
// Status byte with only the top two bits set; it does nothing but clear the buffer-full state.
constexpr unsigned char idleStatus = 0xC0;

const char *const wrongWriteCount = "Unexpected size of write response or communication error";
const char *const wrongReadCount = "Unexpected size of response or communication error";

// Turns a list of byte values into a QByteArray, one char per value, in the given order.
QByteArray bytes(std::initializer_list<unsigned char> list)
{
    QByteArray ret;
    ret.reserve(qsizetype(list.size()));
    for (const unsigned char c : list)
        ret.append(char(c));
    return ret;
}

// The sidetone frequency of code n is 4000 / n Hz.
int sidetoneHz(int code)
{
    // Integer division: code 3 gives 1333 and code 7 gives 571; the callers pass only codes 1 to
    // 10.
    return 4000 / code;
}

} // namespace

// potMinWPM never drops below 1: a default of 10 WPM gives 10 - 15 = -5, so the minimum becomes 1.
CWWinKey::CWWinKey(const QString &portName, const qint32 baudrate, const CWKeyModeID mode,
                   const qint32 defaultSpeed, const bool paddleSwap, const bool paddleOnlySidetone,
                   const qint32 sidetoneFrequency, QObject *parent)
    : CWKey(mode, defaultSpeed, parent),
      CWKeySerialInterface(portName, baudrate, serialWaitMs),
      paddleSwap(paddleSwap),
      paddleOnlySidetone(paddleOnlySidetone),
      sidetoneFrequency(sidetoneFrequency),
      potMinWPM(defaultSpeed - potSpanBelowDefault > 0 ? defaultSpeed - potSpanBelowDefault : 1)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << portName << baudrate << int(mode) << defaultSpeed << paddleSwap << paddleOnlySidetone
                      << sidetoneFrequency;

    stopSendingCap = true;
    echoCharsCap = true;
    rigMustConnectedCap = false;
    canSetKeySpeed = true;
    printKeyCaps();
}

CWWinKey::~CWWinKey()
{
    // The port goes before the QObject part of this driver: it must not call back into it.
    disconnect(&serial, nullptr, this, nullptr);
}

// Codes 1 to 10 in order, so the list falls from 4000 Hz to 400 Hz; the Hz value is the one
// __setSidetone matches against.
QList<QPair<QString, qint32>> CWWinKey::getSidetoneFrequencyList()
{
    QList<QPair<QString, qint32>> ret;
    for (int code = 1; code <= 10; ++code)
        ret.append({tr("%1 Hz").arg(sidetoneHz(code)), sidetoneHz(code)});
    return ret;
}

bool CWWinKey::open()
{
    TUVO_TRACE_ENTRY;

    // Held for the whole open, so no other public operation can write between the handshake steps.
    QMutexLocker locker(&commandLock);

    // Ends any earlier session first, so each open starts from a closed port and cleared state.
    __close();

    qCDebug(lcRuntime) << "Opening Serial" << serial.portName();
    if (!serial.open(QIODevice::ReadWrite)) {
        qWarning().noquote().nospace() << "Cannot open " << serial.portName() << " Error code " << serial.error();
        return false;
    }
    qCDebug(lcRuntime) << "Serial port has been opened";

    // One byte at a time, so that a buffer-full report is seen before the next byte goes.
    serial.setReadBufferSize(1);
    // Some adapters power the keyer from DTR. Ports without modem lines refuse both; the
    // keyer then works without them.
    if (!serial.setDataTerminalReady(true))
        qCDebug(lcRuntime) << "Cannot raise DTR" << serial.errorString();
    if (!serial.setRequestToSend(false))
        qCDebug(lcRuntime) << "Cannot drop RTS" << serial.errorString();
    QThread::msleep(settleMs);

    qCDebug(lcRuntime) << "Echo Test";
    // The first reply byte must equal the last byte sent, 0xF1; any other reply is taken as a
    // device that is not a WinKey.
    if (sendDataAndWait(bytes({0x00, 0x04, 0xF1})) != 3)
        return openFailed(wrongWriteCount);
    QByteArray reply;
    // Fewer than one byte means a time-out or a closed port; openFailed closes the port again, so
    // the next open starts clean.
    if (receiveDataAndWait(reply) < 1)
        return openFailed(wrongReadCount);
    if (quint8(reply.at(0)) != 0xF1) {
        qWarning() << "Connected device is not the Winkey type";
        __close();
        // Set after __close, which clears lastErrorText, so that lastError reports this text
        // instead of the port's own.
        lastErrorText = tr("Connected device is not WinKey");
        return false;
    }
    qCDebug(lcRuntime) << "Echo Test OK";

    qCDebug(lcRuntime) << "Enabling Host Mode";
    if (sendDataAndWait(bytes({0x00, 0x02})) != 2)
        return openFailed(wrongWriteCount);
    if (receiveDataAndWait(reply) < 1)
        return openFailed(wrongReadCount);
    // The first byte of the host-mode reply is kept as the firmware version; it chooses the WK2
    // paths here, in __setSidetone and in handleStatusByte.
    winkeyVersion = quint8(reply.at(0));
    qCDebug(lcRuntime) << "Winkey version" << winkeyVersion;
    lastErrorText.clear();
    qCDebug(lcRuntime) << "Host Mode has been enabled";

    qCDebug(lcRuntime) << "Mode Setting";
    // No reply is read for the mode command.
    if (sendDataAndWait(bytes({0x0E, buildWKModeByte()})) != 2)
        return openFailed(wrongWriteCount);
    qCDebug(lcRuntime) << "Mode has been set";

    if (winkeyVersion >= firstWK2Version) {
        qCDebug(lcRuntime) << "WK2 PB Mode Setting";
        if (sendDataAndWait(bytes({0x00, 0x0B})) != 2)
            return openFailed(wrongWriteCount);
        qCDebug(lcRuntime) << "WK2 PB Mode has been set";
    }

    QThread::msleep(settleMs);
    // The slots are connected only after the synchronous exchange, so the handshake replies are
    // read above and not also dispatched as status or echo.
    connect(&serial, &QSerialPort::readyRead, this, &CWWinKey::handleReadyRead);
    connect(&serial, &QSerialPort::bytesWritten, this, &CWWinKey::handleBytesWritten);
    connect(&serial, &QSerialPort::errorOccurred, this, &CWWinKey::handleError);
    // Set before the setup helpers below, since each of them returns false without host mode.
    hostMode = true;

    // These go out with writeAsyncData, and open does not check their results: it reports success
    // once the handshake has passed.
    __sendStatusRequest();
    __setPOTRange();
    // Sidetone stays on for all keying unless paddleOnlySidetone is set; on WK1 this call sends
    // nothing.
    __setSidetone(!paddleOnlySidetone);
    // The keyer starts at the default speed; unlike setWPM, this emits no keyChangedWPMSpeed.
    __setWPM(static_cast<short>(defaultWPMSpeed));
    return true;
}

bool CWWinKey::close()
{
    TUVO_TRACE_ENTRY;

    QMutexLocker locker(&commandLock);
    return __close();
}

bool CWWinKey::sendText(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    QMutexLocker locker(&commandLock);

    if (!hostMode)
        return notInHostMode(tr("Cannot send Text to Rig"));

    // Plain text loses its control characters: bytes below 20h are the keyer's commands.
    QByteArray buffered;
    QList<short> speeds;
    // Plain runs and speed macros are appended in text order; a macro for 30 WPM becomes the bytes
    // 0x1C, 30 at its place.
    walkSpeedMacros(
        text, [&buffered](const QByteArray &plain) { buffered += plain; },
        [&buffered, &speeds](short wpm) {
            buffered += char(bufferedSpeedCommand);
            buffered += char(wpm);
            speeds << wpm;
        });
    {
        // The whole text joins the buffer in one step under writeBufferLock.
        QMutexLocker bufferLocker(&writeBufferLock);
        writeBuffer += buffered;
    }
    // Speed changes are announced when the text is buffered, not when the keyer reaches them, and
    // they are emitted outside writeBufferLock.
    for (const short wpm : speeds)
        emit keyChangedWPMSpeed(wpm);

    // Starts the flow; the rest of the buffer follows one unit per bytesWritten or received byte.
    tryAsyncWrite();
    return true;
}

bool CWWinKey::setWPM(const short wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    QMutexLocker locker(&commandLock);
    // The change is announced only when the speed command was fully written.
    if (!__setWPM(wpm))
        return false;
    emit keyChangedWPMSpeed(wpm);
    return true;
}

QString CWWinKey::lastError()
{
    // A text set during open takes precedence over the port's error text.
    return lastErrorText.isEmpty() ? serial.errorString() : lastErrorText;
}

bool CWWinKey::immediatelyStop()
{
    TUVO_TRACE_ENTRY;

    QMutexLocker locker(&commandLock);

    if (!hostMode)
        return notInHostMode(tr("Cannot stop Text Sending"));

    {
        QMutexLocker bufferLocker(&writeBufferLock);
        // The local buffer is emptied first, so no later trigger writes queued text after the
        // stop.
        writeBuffer.clear();
    }
    // Written directly instead of through the buffer, so it goes ahead of anything queued and even
    // while xoffActive is set.
    if (writeAsyncData(bytes({0x06, 0x01, 0x0A})) != 3)
        reportWrongCount();
    return true;
}

void CWWinKey::handleBytesWritten(qint64 count)
{
    qCDebug(lcParams) << count;
    // Each finished write is the trigger for the next unit of text.
    tryAsyncWrite();
}

void CWWinKey::handleError(QSerialPort::SerialPortError serialPortError)
{
    TUVO_TRACE_ENTRY;

    // A port whose device went away repeats its error on every turn of the event loop until
    // the keyer's close comes; the first report is the one that closes the key.
    if (serialPortError == QSerialPort::NoError || portErrorReported)
        return;
    portErrorReported = true;

    const QString text = serial.errorString();
    switch (serialPortError) {
    case QSerialPort::ReadError:
        qWarning().noquote() << "An I/O error occurred while reading: " << text;
        break;
    case QSerialPort::WriteError:
        qWarning().noquote() << "An I/O error occurred while writing: " << text;
        break;
    default:
        qWarning().noquote() << "An I/O error occurred: " << text;
        break;
    }
    // Reported once per session; portErrorReported is cleared only in __close.
    emit keyError(tr("Communication Error"), text);
}

void CWWinKey::handleReadyRead()
{
    QByteArray received;
    {
        QMutexLocker locker(&portLock);
        // Reads a single byte under portLock, the same lock the serial base's operations take.
        received = serial.read(1);
    }
    if (received.isEmpty()) {
        // Nothing to consume; only the write side may have waited for this trigger.
        tryAsyncWrite();
        return;
    }

    const unsigned char byte = static_cast<unsigned char>(received.at(0));
    // The top two bits choose the meaning: 11 (0xC0 to 0xFF) is status, 10 (0x80 to 0xBF) is a pot
    // speed, and anything below 0x80 is an echoed character. For example, 0x85 >> 6 is 2, so 0x85
    // goes to handlePotByte.
    switch (byte >> 6) {
    case 3:
        handleStatusByte(byte);
        break;
    case 2:
        handlePotByte(byte);
        break;
    default:
        emit keyEchoText(QString(QChar(byte)));
        break;
    }
    // Every received byte also lets the write side move on, since a status byte may have cleared
    // xoffActive.
    tryAsyncWrite();
}

bool CWWinKey::__close()
{
    TUVO_TRACE_ENTRY;

    {
        QMutexLocker bufferLocker(&writeBufferLock);
        qCDebug(lcRuntime) << "Clearing Buffer";
        writeBuffer.clear();
        qCDebug(lcRuntime) << "Buffered has been cleared";
    }

    if (serial.isOpen()) {
        // Disconnected before the closing writes, so their bytesWritten and any replies no longer
        // reach the slots.
        disconnect(&serial, nullptr, this, nullptr);
        // The leaving commands go only to a keyer in host mode; their failures are logged and the
        // close goes on.
        if (hostMode) {
            qCDebug(lcRuntime) << "Clearing Buffer";
            if (sendDataAndWait(bytes({0x06, 0x01, 0x0A})) != 3)
                qWarning() << wrongWriteCount;
            qCDebug(lcRuntime) << "Disabling Host Mode";
            if (sendDataAndWait(bytes({0x00, 0x03})) != 2)
                qWarning() << wrongWriteCount;
            qCDebug(lcRuntime) << "Host Mode has been disabled";
        }
        QThread::msleep(settleMs);
        serial.setDataTerminalReady(false);
        serial.close();
    } else {
        qCDebug(lcRuntime) << "Port is already closed";
    }

    // Session state returns to its closed values whether or not the port was open; xoffActive is
    // reset under writeBufferLock, like every other access to it.
    hostMode = false;
    {
        QMutexLocker bufferLocker(&writeBufferLock);
        xoffActive = false;
    }
    winkeyVersion = 0;
    lastErrorText.clear();
    portErrorReported = false;
    return true;
}

bool CWWinKey::__sendStatusRequest()
{
    TUVO_TRACE_ENTRY;

    if (!hostMode) {
        qCWarning(lcRuntime) << "Key is not in Host Mode";
        return false;
    }
    if (writeAsyncData(bytes({0x15})) != 1)
        reportWrongCount();
    return true;
}

bool CWWinKey::__setPOTRange()
{
    TUVO_TRACE_ENTRY;

    if (!hostMode) {
        qCWarning(lcRuntime) << "Key is not in Host Mode";
        return false;
    }
    // Without a default speed the keyer keeps the pot range it has.
    if (defaultWPMSpeed <= 0)
        return false;
    // Sends min speed and range 31 as given; with a default of 25 WPM, the keyer gets 10 and 31.
    if (writeAsyncData(bytes({0x05, static_cast<unsigned char>(potMinWPM), potRange, 0xFF})) != 4)
        reportWrongCount();
    return true;
}

bool CWWinKey::__setSidetone(const bool sidetoneOn)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sidetoneOn;

    if (!hostMode) {
        qCWarning(lcRuntime) << "Key is not in Host Mode";
        return false;
    }
    if (winkeyVersion < firstWK2Version) {
        qCDebug(lcRuntime) << "Sidetone control not supported on WK1";
        return false;
    }

    // Looks for the code whose 4000 / n equals the configured Hz exactly: 800 gives code 5, while
    // 750 matches none and keeps the default 5.
    int code = defaultSidetoneCode;
    for (int n = 1; n <= 10; ++n) {
        if (sidetoneHz(n) == sidetoneFrequency) {
            code = n;
            break;
        }
    }
    // The code goes in the low four bits; with paddle-only sidetone, 800 Hz becomes 0x85.
    unsigned char value = static_cast<unsigned char>(code & 0x0F);
    if (!sidetoneOn)
        value |= 0x80;   // sidetone only while the paddles key
    if (writeAsyncData(bytes({0x01, value})) != 2) {
        reportWrongCount();
        return false;
    }
    return true;
}

bool CWWinKey::__setWPM(const short wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;

    if (!hostMode)
        return notInHostMode(tr("Cannot set Keyer Speed"));

    // Only the low byte of wpm is sent, and currentWPM changes only after both bytes were written.
    if (writeAsyncData(bytes({0x02, static_cast<unsigned char>(wpm & 0xFF)})) != 2) {
        reportWrongCount();
        return false;
    }
    currentWPM = wpm;
    return true;
}

unsigned char CWWinKey::buildWKModeByte() const
{
    // Bit 7: paddle watchdog off; bits 5-4: keying mode.
    unsigned char mode;
    // Any mode not listed falls to 0x80. For example, IAMBIC_A with paddleSwap gives 0x90 | 0x08 |
    // 0x04 = 0x9C.
    switch (keyMode) {
    case SINGLE_PADDLE:
        mode = 0xB0;
        break;
    case IAMBIC_A:
        mode = 0x90;
        break;
    case ULTIMATE:
        mode = 0xA0;
        break;
    default:
        mode = 0x80;
        break;
    }
    if (paddleSwap)
        mode |= 0x08;
    mode |= 0x04;   // echo every keyed character back
    return mode;
}

void CWWinKey::tryAsyncWrite()
{
    QMutexLocker locker(&writeBufferLock);

    // Nothing moves while the keyer reports its buffer as full; the next status byte that lacks
    // that flag lets the flow go on.
    if (writeBuffer.isEmpty() || xoffActive) {
        qCDebug(lcRuntime) << "Skipping write call";
        return;
    }

    // A buffered speed change leaves with its value: a command written between the two (a
    // speed from the pot, a stop) would be taken as the value and upset the keyer.
    const qsizetype unit =
        (static_cast<unsigned char>(writeBuffer.at(0)) == bufferedSpeedCommand && writeBuffer.size() > 1) ? 2 : 1;
    // On a failed write (-1), nothing is removed and the same unit is tried on the next trigger; a
    // short write removes only what went out.
    const qint64 written = writeAsyncData(writeBuffer.left(unit));
    if (written != unit)
        reportWrongCount();
    if (written > 0)
        writeBuffer.remove(0, qsizetype(written));
}

bool CWWinKey::openFailed(const char *reason)
{
    // Returns false, so that open can return this result directly.
    qWarning() << reason;
    __close();
    return false;
}

bool CWWinKey::notInHostMode(const QString &error)
{
    // Both the caller's message and the reason go to keyError, and the caller gets false.
    qCWarning(lcRuntime) << "Key is not in Host Mode";
    emit keyError(error, tr("Keyer is not connected"));
    return false;
}

void CWWinKey::reportWrongCount()
{
    // Only logs; each caller decides whether the failure changes its own result.
    qWarning() << wrongWriteCount;
    qCDebug(lcRuntime) << lastError();
}

void CWWinKey::handleStatusByte(unsigned char byte)
{
    {
        // Any status byte ends the buffer-full state; it is set again below if this byte still
        // reports it.
        QMutexLocker locker(&writeBufferLock);
        xoffActive = false;
    }
    if (byte == idleStatus)
        return;

    // On WK2 and later, bit 3 marks push-button status, with buttons 1 to 3 in bits 0 to 2 and
    // button 4 in bit 4. Such a byte is not read for the buffer-full flag.
    if (winkeyVersion >= firstWK2Version && (byte & 0x08)) {
        if (byte & 0x01)
            emit keyHWButton1Pressed();
        if (byte & 0x02)
            emit keyHWButton2Pressed();
        if (byte & 0x04)
            emit keyHWButton3Pressed();
        if (byte & 0x10)
            emit keyHWButton4Pressed();
        return;
    }

    // On WK1, bit 3 is only logged.
    if (byte & 0x01) {
        qCDebug(lcRuntime) << "\t\tBuffer 2/3 full";
        QMutexLocker locker(&writeBufferLock);
        xoffActive = true;
    }
    if (byte & 0x02)
        qCDebug(lcRuntime) << "\t\tBrk-in";
    if (byte & 0x04)
        qCDebug(lcRuntime) << "\t\tKey Busy";
    if (byte & 0x08)
        qCDebug(lcRuntime) << "\t\tTunning";
}

void CWWinKey::handlePotByte(unsigned char byte)
{
    // The pot spans 31 WPM above its minimum, which passes the highest speed when the
    // default speed is above 68.
    const int potWPM = potMinWPM + (byte & 0x7F);
    // With potMinWPM 10, the byte 0x85 gives 10 + 5 = 15 WPM, which is then bounded by the key's
    // speed limits. setWPM takes commandLock, sends the speed and announces it.
    setWPM(static_cast<short>(qBound(int(getMinWPM()), potWPM, int(getMaxWPM()))));
}

#include "moc_cwwinkey.cpp"
