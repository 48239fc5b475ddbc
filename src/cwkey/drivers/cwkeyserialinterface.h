#ifndef CWKEY_DRIVERS_CWKEYSERIALINTERFACE_H
#define CWKEY_DRIVERS_CWKEYSERIALINTERFACE_H

#include <QMutex>
#include <QSerialPort>

class QByteArray;
class QString;

// Second base of a key on a serial port: 8 data bits, no parity, 2 stop bits, no flow
// control. The driver opens and closes serial; the operations here only read and write it,
// each under portLock (not recursive: never call them while holding it).
class CWKeySerialInterface
{
public:
    CWKeySerialInterface(const QString &portName, const int baudrate, const int timeout);

    // Writes data and waits up to timeout ms until it is written: bytes written, or -1
    // (port closed, failed write, time-out).
    virtual qint64 sendDataAndWait(const QByteArray &data);
    // Waits up to timeout ms for a reply, then keeps reading while more arrives within 10 ms:
    // size of data, or -1 (port closed, nothing arrived).
    virtual qint64 receiveDataAndWait(QByteArray &data);
    // Writes without waiting: the port's write result (-1 also for a closed port).
    virtual qint64 writeAsyncData(const QByteArray &data);

protected:
    ~CWKeySerialInterface() = default;

    QSerialPort serial;
    int timeout;   // ms
    QMutex portLock;

private:
    // The caller holds portLock.
    bool portIsOpen();
    qint64 writeToPort(const QByteArray &data);
};

#endif // CWKEY_DRIVERS_CWKEYSERIALINTERFACE_H
