#ifndef RIG_DRIVERS_OMNIRIGRIGDRV_H
#define RIG_DRIVERS_OMNIRIGRIGDRV_H

#include <atomic>
#include <functional>

#include <QMap>
#include <QUuid>

#include "rig/drivers/genericrigdrv.h"
#include "rig/drivers/omnirigcom.h"
#include "rig/rigcaps.h"

class QLoggingCategory;
class QTimer;

// A transceiver owned by OmniRig (version 1 of its server, two rigs), a Windows program that
// offers its rigs as a COM automation server. Nothing is polled: the server's events say
// what changed, and the event's parameter bits are the new state for mode, PTT, split and
// VFO; frequencies and the RIT offset are read back. Commands write the rig object's
// properties and pause the rig thread for 200 ms. The rig counts as lost when it has not been
// online for 10 s since the first status that said otherwise.
//
// One thread: the driver is made, used and deleted on the rig thread, which is the COM
// apartment that receives the server's events. Frequencies are whole Hz inside, MHz outside.
class OmnirigRigDrv : public GenericRigDrv
{
    Q_OBJECT
public:
    OmnirigRigDrv(const RigProfile &profile, QObject *parent = nullptr);
    ~OmnirigRigDrv() override;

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

    // The server's events, for the rig of that number; other rigs are ignored.
    void rigTypeChange(int rigID);
    void rigStatusChange(int rigID);
    void rigParamsChange(int rigID, int params);

protected:
    // What tells the server versions apart at construction.
    struct ServerVersion
    {
        QUuid clsid;
        QUuid iidOmniRigX;
        const QLoggingCategory &(*runtime)();
        const QLoggingCategory &(*params)();
        const QLoggingCategory &(*entered)();
        const char *trContext;
    };

    // Opens COM and fills the tables; the most derived constructor then calls connectServer.
    OmnirigRigDrv(const RigProfile &profile, const ServerVersion &version, QObject *parent);

    // Creates the server and subscribes a sink of this driver to its events. Without a server
    // lastErrorText says why; a failed subscription is only logged.
    template<class Driver, class Server, class Events>
    void connectServer(Driver *self);

    // The server's rig of that number; InvalidArgument for a number the server lacks.
    virtual OmniRigCom::HResult getRigObject(int model, OmniRigCom::IRigX **rigObject);
    // Writes the split TX frequency to the VFO not in use (A when txIsA).
    virtual void writeTxFrequency(bool txIsA, qint32 freqHz);

    QString trText(const char *text) const;

    OmniRigCom::IOmniRigXBase *server = nullptr;
    OmniRigCom::IRigX *rig = nullptr;
    std::atomic<qint32> writeableParams{0};
    const ServerVersion m_version;

private:
    void __rigTypeChange(int rigID);
    void checkChanges(int params, bool force);
    void checkSplitChange(int params, bool force);
    bool checkFreqChange(int params, bool force);
    bool checkModeChange(int params, bool force);
    void checkPTTChange(int params, bool force);
    void checkVFOChange(int params, bool force);
    void checkRITChange(int params, bool force);
    void emitDisconnect();
    QString getModeNormalizedText(const QString &rawMode, QString &submode) const;
    // Receive frequency with RIT, Hz.
    double getRITFreq() const;
    void emitFrequencies();
    // The lowest mode bit of that name; 0 when the table has none.
    int modeBit(const QString &rawMode) const;
    // False, with a warning, without a rig object.
    bool rigActive() const;
    // A frequency in whole Hz, or false (logged) when it does not fit the server's 32 bits.
    bool toServerFreq(double freqHz, qint32 &freq) const;
    void commandSleep();

    OmniRigCom::IDispatchX *sink = nullptr;
    std::function<void()> detachSink;
    OmniRigCom::IConnectionPoint *connectionPoint = nullptr;
    quint32 adviseCookie = 0;
    bool comInitialized = false;
    qint32 readableParams = 0;
    QTimer *offlineTimer = nullptr;
    QMap<int, QString> modeTable;   // mode bit -> raw mode name

    quint32 currFreq = 0;     // Hz
    quint32 currTXFreq = 0;   // Hz; 0 while split is off
    qint32 currRIT = 0;       // Hz
    bool currPTT = false;
    bool currSplit = false;
    QString currRawMode;
    QString currVFO;
};

#endif // RIG_DRIVERS_OMNIRIGRIGDRV_H
