#ifndef RIG_DRIVERS_FLRIGRIGDRV_H
#define RIG_DRIVERS_FLRIGRIGDRV_H

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QUrl>
#include <QVariant>

#include "rig/drivers/genericrigdrv.h"
#include "rig/rigcaps.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QXmlStreamReader;

// A transceiver reached through flrig, which serves XML-RPC over HTTP. The driver learns the
// rig's mode list first, then follows each quantity in a poll chain of its own (request,
// answer, wait pollinterval, request again) and reports only changes. Every command is one
// call whose answer is only logged; the next poll shows its effect.
//
// Everything runs on the rig thread. getAvailableModes() may be called from another thread:
// the rig's mode list is guarded by modesLock, rebuilt aside and swapped in under it.
//
// Failures of the link (HTTP error, fault or unreadable answer to a poll, a time-out) are
// reported once per driver through errorOccurred and end the failed chain; a command that
// flrig refuses is only logged, since the link itself still works.
class FlrigRigDrv : public GenericRigDrv
{
    Q_OBJECT
public:
    // How one flrig mode name reads in the log.
    struct ModeMapping
    {
        QString mode;
        QString submode;
        bool isDigital = false;
    };

    FlrigRigDrv(const RigProfile &profile, QObject *parent = nullptr);
    ~FlrigRigDrv() override;

    // The driver table's functions; they touch no driver and run on the GUI thread.
    static QList<QPair<int, QString>> getModelList();
    static RigCaps getCaps(int model);

    // One methodCall document, byte for byte as it is posted. Integers go out as i4, doubles
    // with six decimals, everything else (booleans too) as string.
    static QByteArray xmlRpcRequest(const QString &method, const QVariantList &params);
    // The value of a methodResponse. ok is false for a fault (errorText its faultString, the
    // result the fault's structure), for malformed XML (the reader's error) and for an answer
    // without any value.
    static QVariant parseValueFromResponse(const QByteArray &body, bool *ok, QString &errorText);

    // The mode and submode (filled) of a flrig mode name, looked up in the full table; empty
    // for a name the table does not hold.
    QString getModeNormalizedText(const QString &rawMode, QString &submode) const;
    // The first of the rig's own modes, in the order the rig listed them, that maps to the
    // mode, submode and data variant; empty when the rig offers none.
    QString mode2RawMode(const QString &mode, const QString &submode, bool digiVariant) const;
    // Replaces the rig's mode list by the names the table knows, each once, in the rig's order.
    void updateAvailableModes(const QStringList &rigModes);
    // Calls still waiting for their answer.
    int pendingCallCount() const { return int(pendingTimers.size()); }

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

    void startRigStatePoll();
    void reqGET_MODES();
    void reqCWIO_SEND(bool on);
    void reqGET_VFO();
    void reqGET_MODE();
    void reqGET_BW();
    void reqGET_POWER();
    void reqGET_AB();
    void reqGET_PTT();
    void reqCWIO_GET_WPM();
    void reqGET_SPLIT();
    void reqGET_TX_FREQ();

private:
    using ResponseHandler = void (FlrigRigDrv::*)(const QVariant &);

    void rspGET_MODES(const QVariant &value);
    void rspGET_VFO(const QVariant &value);
    void rspGET_MODE(const QVariant &value);
    void rspGET_BW(const QVariant &value);
    void rspGET_POWER(const QVariant &value);
    void rspGET_AB(const QVariant &value);
    void rspGET_PTT(const QVariant &value);
    void rspCWIO_GET_WPM(const QVariant &value);
    void rspGET_SPLIT(const QVariant &value);
    void rspGET_TX_FREQ(const QVariant &value);

    void sendXmlRpcCommand(const QString &method, const QVariantList &params, bool reportTimeout);
    void handleXmlRpcResponse(QNetworkReply *reply, const QString &method);
    void handleError(const QString &title, const QString &text);
    // Re-requests one quantity pollinterval ms from now; the request dies with the driver.
    void rearm(void (FlrigRigDrv::*request)());
    void resetCachedState();

    static QVariant parseSingleValue(QXmlStreamReader &reader);
    static QVariantList parseArray(QXmlStreamReader &reader);
    static QVariantMap parseStruct(QXmlStreamReader &reader);

    void buildModeMappingHash();

    double currFreq = 0;        // MHz
    double currTxFreq = 0;      // MHz; 0 while split is off
    bool currSplit = false;
    QString currVFO;
    QString currRawMode;
    qint32 currBW = -1;         // Hz
    qint32 currKeySpeed = -1;   // WPM
    qint64 currPWR = -1;        // W
    quint8 currPTT = 255;       // 255 until the first answer

    bool rigReady = false;
    bool cwioSending = false;

    QHash<QString, ModeMapping> modeMappingHash;
    mutable QMutex modesLock;
    QList<QPair<QString, ModeMapping>> availableModes;   // guarded by modesLock

    QNetworkAccessManager *networkManager = nullptr;
    QUrl serverUrl;
    qint32 responseTimeout = 5000;   // ms
    QList<QTimer *> pendingTimers;
    QHash<QString, ResponseHandler> responseHandlers;
};

#endif // RIG_DRIVERS_FLRIGRIGDRV_H
