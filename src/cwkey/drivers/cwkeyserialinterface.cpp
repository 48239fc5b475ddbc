/*
 * Wraps a serial port for keyer drivers. The constructor sets the baud rate, 8 data bits, no
 * parity, no flow control and two stop bits; any setting that fails is only logged. The three
 * transfer methods share portLock, so only one of them uses the port at a time, and each returns
 * -1 while the port is closed. sendDataAndWait blocks until the port has taken every byte.
 * receiveDataAndWait collects a reply until the line stays quiet. writeAsyncData returns as soon
 * as Qt has queued the bytes.
 */
#include "cwkey/drivers/cwkeyserialinterface.h"

#include <QDebug>
#include <QMutexLocker>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwkey")

namespace {
// A reply counts as complete after 10 ms without new bytes.
constexpr int tailGapMs = 10;
}

CWKeySerialInterface::CWKeySerialInterface(const QString &portName, const int baudrate, const int timeout)
    : timeout(timeout)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << portName << baudrate << timeout;

    serial.setPortName(portName);
    if (!serial.setBaudRate(baudrate, QSerialPort::AllDirections))
        qCWarning(lcRuntime) << "Cannot set Baudrate for Serial port";
    if (!serial.setDataBits(QSerialPort::Data8))
        qCWarning(lcRuntime) << "Cannot set Data Bits for Serial port";
    if (!serial.setParity(QSerialPort::NoParity))
        qCWarning(lcRuntime) << "Cannot set Parity for Serial port";
    if (!serial.setFlowControl(QSerialPort::NoFlowControl))
        qCWarning(lcRuntime) << "Cannot set Flow Control for Serial port";
    if (!serial.setStopBits(QSerialPort::TwoStop))
        qCWarning(lcRuntime) << "Cannot set Stop Bits for Serial port";
}

qint64 CWKeySerialInterface::sendDataAndWait(const QByteArray &data)
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Waiting for Port Mutex";
    QMutexLocker locker(&portLock);

    if (!portIsOpen())
        return -1;

    qCDebug(lcRuntime) << "\t<<<<<< SND Sync: " << data;
    const qint64 written = writeToPort(data);
    if (written == -1)
        return -1;
    // Qt queues the bytes; they count as written only once the port took all of them.
    while (serial.bytesToWrite() > 0) {
        // timeout bounds each wait, not the whole send, so a long write may take several timeouts
        // in total.
        if (!serial.waitForBytesWritten(timeout)) {
            qCDebug(lcRuntime) << "Serial Port Timeout";
            return -1;
        }
    }
    // The count reported by write(); on a timeout, bytes may already have gone out even though -1
    // is returned.
    return written;
}

qint64 CWKeySerialInterface::receiveDataAndWait(QByteArray &data)
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Waiting for Port Mutex";
    QMutexLocker locker(&portLock);

    if (!portIsOpen())
        return -1;

    // A reply may already be buffered; waiting would then only wait for more.
    if (serial.bytesAvailable() == 0 && !serial.waitForReadyRead(timeout)) {
        qCDebug(lcRuntime) << "Serial Port Timeout";
        return -1;
    }
    data = serial.readAll();
    // Example: a reply arriving in pieces 5 ms apart is joined into one; a 10 ms pause ends it.
    while (serial.waitForReadyRead(tailGapMs))
        data += serial.readAll();
    qCDebug(lcRuntime) << "\t>>>>>> RCV Sync: " << data;
    return data.size();
}

qint64 CWKeySerialInterface::writeAsyncData(const QByteArray &data)
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "Waiting for Port Mutex";
    QMutexLocker locker(&portLock);

    if (!portIsOpen())
        return -1;

    qCDebug(lcRuntime) << "\t<<<<<< SND Async:" << data;
    // The bytes stay in Qt's buffer until the port's event processing or a later wait writes them
    // out.
    return writeToPort(data);
}

bool CWKeySerialInterface::portIsOpen()
{
    if (serial.isOpen())
        return true;
    qCDebug(lcRuntime) << "Serial port is not opened";
    return false;
}

qint64 CWKeySerialInterface::writeToPort(const QByteArray &data)
{
    const qint64 written = serial.write(data);
    if (written == -1)
        qCWarning(lcRuntime) << "Serial Port Error: " << serial.errorString() << serial.error();
    return written;
}
