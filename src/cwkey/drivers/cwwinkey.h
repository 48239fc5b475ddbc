#ifndef CWKEY_DRIVERS_CWWINKEY_H
#define CWKEY_DRIVERS_CWWINKEY_H

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include "cwkey/drivers/cwkey.h"
#include "cwkey/drivers/cwkeyserialinterface.h"

// Keys CW through a WinKey (WK1, WK2 and later) on a serial port in host mode. Text waits in
// a write buffer and leaves one byte per trigger (the first write of sendText, each
// bytesWritten, each received byte), so that the keyer's buffer-full status stops the flow
// at the next byte. Bytes from the keyer become echo text, speed changes and push buttons.
//
// Lives on the keyer thread. No operation runs the event loop: the port's signals arrive only
// between operations, never inside one that holds a lock (the keyer's or the command lock).
class CWWinKey : public CWKey, public CWKeySerialInterface
{
    Q_OBJECT
public:
    CWWinKey(const QString &portName, const qint32 baudrate, const CWKeyModeID mode, const qint32 defaultSpeed,
             const bool paddleSwap, const bool paddleOnlySidetone, const qint32 sidetoneFrequency,
             QObject *parent = nullptr);
    ~CWWinKey() override;

    // The keyer's sidetone frequencies: translated label and Hz, highest first.
    static QList<QPair<QString, qint32>> getSidetoneFrequencyList();

    // Opens the port, proves a WinKey answers, enters host mode and sets the keyer up.
    bool open() override;
    // Leaves host mode and closes the port; always true.
    bool close() override;
    // Buffers the text (speed macros become buffered speed commands) and starts writing.
    bool sendText(const QString &text) override;
    bool setWPM(const short wpm) override;
    QString lastError() override;
    // Drops the buffered text and clears the keyer's own buffer; true once host mode is on,
    // even when the command could not be written.
    bool immediatelyStop() override;

private slots:
    void handleBytesWritten(qint64 count);
    void handleError(QSerialPort::SerialPortError serialPortError);
    void handleReadyRead();

private:
    // The caller holds commandLock.
    bool __close();
    bool __sendStatusRequest();
    bool __setPOTRange();
    bool __setSidetone(const bool sidetoneOn);
    bool __setWPM(const short wpm);
    unsigned char buildWKModeByte() const;
    // Writes the head of the write buffer unless the keyer reported it is full.
    void tryAsyncWrite();

    // Logs the failed open step, closes and returns false. The caller holds commandLock.
    bool openFailed(const char *reason);
    bool notInHostMode(const QString &error);
    void reportWrongCount();
    void handleStatusByte(unsigned char byte);
    void handlePotByte(unsigned char byte);

    bool hostMode = false;
    bool xoffActive = false;
    bool paddleSwap;
    bool paddleOnlySidetone;
    qint32 sidetoneFrequency;   // Hz
    QMutex writeBufferLock;
    QMutex commandLock;
    QByteArray writeBuffer;     // oldest first
    qint32 potMinWPM;
    QString lastErrorText;
    quint8 winkeyVersion = 0;   // firmware version; 0 while closed, 20 or more for WK2 and later
    bool portErrorReported = false;   // until the next close
};

#endif // CWKEY_DRIVERS_CWWINKEY_H
