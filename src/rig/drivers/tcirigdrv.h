#ifndef RIG_DRIVERS_TCIRIGDRV_H
#define RIG_DRIVERS_TCIRIGDRV_H

#include <QAbstractSocket>
#include <QHash>
#include <QMutex>
#include <QStringList>
#include <QWebSocket>

#include "rig/drivers/genericrigdrv.h"
#include "rig/rigcaps.h"

// A transceiver served by an SDR program's TCI server: a WebSocket client that sends text
// commands and learns the rig's state only from the server's notifications. Nothing is polled
// and no command waits for an answer; until the server says "ready" every command is dropped.
// One server may serve several transceivers: the profile's model (1 to 4) picks index 0 to 3.
//
// Lives on the rig thread; the socket's messages are handled there, outside the worker's
// driver lock. getAvailableModes() may run on another thread: the modulation list is guarded
// by modesLock.
class TCIRigDrv : public GenericRigDrv
{
    Q_OBJECT
public:
    TCIRigDrv(const RigProfile &profile, QObject *parent = nullptr);
    ~TCIRigDrv() override;

    // The driver table's functions; they touch no driver and run on the GUI thread.
    static QList<QPair<int, QString>> getModelList();
    static RigCaps getCaps(int model);

public slots:
    bool open() override;
    bool isMorseOverCatSupported() override;
    QList<QString> getAvailableModes() override;
    void setFrequency(VFOID vfo, double freqHz) override;
    void setFrequency(double freqHz) override;
    void setSplit(bool on) override;
    void setRawMode(const QString &rawMode) override;
    void setMode(const QString &mode, const QString &submode, bool digiVariant) override;
    void setPTT(bool on) override;
    void setKeySpeed(qint16 wpm) override;
    void syncKeySpeed(qint16 wpm) override;
    void sendMorse(const QString &text) override;
    void stopMorse() override;
    void sendState() override;
    void stopTimers() override;
    void sendDXSpot(const DxSpot &spot) override;

private slots:
    void onConnected();
    void onTextMessageReceived(const QString &message);
    void onSocketError(QAbstractSocket::SocketError error);

private:
    using ResponseParser = void (TCIRigDrv::*)(const QStringList &);

    // Frames one command: the upper-case name, ":" and the arguments joined with ",", then
    // ";". withIndex puts the transceiver index first.
    void sendCmd(const QString &cmd, bool withIndex = false, const QStringList &args = {});
    QString mode2RawMode(const QString &mode, const QString &submode, bool digiVariant) const;
    QString getModeNormalizedText(const QString &rawMode, QString &submode) const;
    bool modulationListed(const QString &name) const;
    // Receive frequency with RIT, Hz.
    double getRITFreq() const;
    void emitFrequencies();
    void emitRIT();
    void emitXIT();
    // The shared checks of a handler: enough arguments, then the profile switch, then (when
    // asked) the transceiver index.
    bool acceptArgs(const QStringList &args, int needed, bool enabled, bool indexed) const;

    void rspPROTOCOL(const QStringList &args);
    void rspREADY(const QStringList &args);
    void rspSTART(const QStringList &args);
    void rspSTOP(const QStringList &args);
    void rspRECEIVE_ONLY(const QStringList &args);
    void rspMODULATIONS_LIST(const QStringList &args);
    void rspVFO(const QStringList &args);
    void rspTRX(const QStringList &args);
    void rspMODULATION(const QStringList &args);
    void rspTUNE_DRIVE(const QStringList &args);
    void rspDRIVE(const QStringList &args);
    void rspRIT_OFFSET(const QStringList &args);
    void rspXIT_OFFSET(const QStringList &args);
    void rspCW_MACROS_SPEED(const QStringList &args);
    void rspRIT_ENABLE(const QStringList &args);
    void rspXIT_ENABLE(const QStringList &args);
    void rspSPLIT_ENABLE(const QStringList &args);

    QWebSocket socket;
    QString trxIndex;
    bool ready = false;
    bool receiveOnly = false;
    mutable QMutex modesLock;
    QStringList modulationsList;   // upper case, in arrival order; guarded by modesLock
    double currFreq = 0;           // Hz
    double currTXFreq = 0;         // MHz; 0 while split is off
    QString currModulation;        // as the server sent it
    double currRIT = 0;            // Hz
    double currXIT = 0;            // Hz
    bool ritEnabled = false;
    bool xitEnabled = false;
    bool splitEnabled = false;
    QHash<QString, ResponseParser> responseParsers;
};

#endif // RIG_DRIVERS_TCIRIGDRV_H
