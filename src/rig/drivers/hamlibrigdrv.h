#ifndef RIG_DRIVERS_HAMLIBRIGDRV_H
#define RIG_DRIVERS_HAMLIBRIGDRV_H

#include <QHash>
#include <QMutex>
#include <QPair>

#include <optional>

#include <hamlib/rig.h>

#include "rig/drivers/genericrigdrv.h"
#include "rig/rigcaps.h"

class QTimer;

// A transceiver reached through the Hamlib rig library, serial or networked (a rigctld among
// them). Hamlib tells nothing by itself, so the driver reads the rig on a timer and reports
// only what changed since the last read, or everything after sendState().
//
// Inside the driver frequencies are in Hz; what it emits is in MHz (power in W). drvLock
// guards the Hamlib handle and the stored values: the poll and the destructor wait for it at
// most 200 ms, the commands without limit. Every command pauses the rig thread for 200 ms
// after it talked to the rig, which limits the command rate.
class HamlibRigDrv : public GenericRigDrv
{
    Q_OBJECT
public:
    HamlibRigDrv(const RigProfile &profile, QObject *parent = nullptr);
    ~HamlibRigDrv() override;

    // Loads Hamlib's backends into its model table, once per process. The table is shared by
    // the whole process and loading it again clears and refills it, which races with any
    // thread reading it: the start-up loads it before the rig thread runs, and every later
    // call changes nothing.
    static void loadBackends();

    // The driver table's functions; they touch no driver and run on the GUI thread.
    static QList<QPair<int, QString>> getModelList();
    static QList<QPair<QString, QString>> getPTTTypeList();
    static RigCaps getCaps(int model);

    // Whether the model talks over a serial port, so that serial settings apply to it; true for
    // a model Hamlib does not know, which gets the settings as before.
    static bool usesSerialPort(int model);
    // Whether the model's own configuration has a parameter of this name ("civaddr").
    static bool hasConfParam(int model, const char *name);

    static bool isCIVAddrRig(const struct rig_caps *caps);
    static bool isSmartSDRSliceRig(const struct rig_caps *caps);
    static int appendRigModel(const rig_model_t rigModel, rig_ptr_t data);

    static serial_handshake_e stringToHamlibFlowControl(const QString &text);
    static serial_parity_e stringToHamlibParity(const QString &text);
    static serial_control_state_e stringToHamlibSerialSignal(const QString &text);

    // The program's mode and submode of a Hamlib mode; both empty for a mode it does not log.
    static QPair<QString, QString> modeAndSubmode(rmode_t mode);
    // The Hamlib mode name that setMode() asks for: the submode, its data variant ("PKTUSB",
    // "PKTLSB") when asked for and offered by the rig, or the mode when there is no submode.
    static QString rawModeFor(const QString &mode, const QString &submode, bool digiVariant,
                              const QList<QString> &rigModes);
    // One spot command of a SmartSDR slice, ending in a line feed; sequence starts at 1.
    static QString spotCommand(quint32 sequence, const DxSpot &spot);

    // Tests one Hamlib result. A failure sets the last error; with emitError it is reported:
    // hard kinds at once through errorOccurred, soft kinds (a rig that refuses or lacks a
    // function) only when still pending at the next error-timer timeout. A success under the
    // same name withdraws a pending soft error. A rig that does not answer (time-out, broken
    // connection) may only be busy for a moment: such a failure is no error report; it ends
    // the poll cycle, and linkLost comes when pollsBeforeLinkLost cycles in a row ended so.
    static constexpr int pollsBeforeLinkLost = 3;
    // Hamlib's wait for one answer of a rig on the network (its network rig waits 10 s): a
    // daemon that stalls for longer than a few reads of this counts as lost.
    static constexpr int networkAnswerTimeoutMs = 3000;
    bool isRigRespOK(int errorStatus, const QString &errorName, bool emitError = true);
    QString hamlibErrorString(int errorStatus);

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

    // One poll cycle; the poll timer's slot.
    void checkRigStateChange();
    // Reports the first pending soft error; the error timer's slot.
    void checkErrorCounter();

private:
    void checkChanges();
    bool checkFreqChange();
    void checkPTTChange();
    bool checkModeChange();
    void checkVFOChange();
    void checkSplitChange();
    void checkPWRChange();
    void checkRITChange();
    void checkXITChange();
    void checkKeySpeedChange();
    // False, with a warning, without a Hamlib handle.
    bool rigActive() const;
    // Logs the step's "... is disabled" line when it is.
    static bool readEnabled(bool enabled, const char *disabledText);
    // The RIT or XIT step: the offset (Hz) is 0 while the function is off; a change is stored
    // in stored and reported through changed, then with the frequencies.
    void checkOffsetChange(setting_t function, bool enabled, const char *disabledText, const QString &functionError,
                           const QString &offsetError, double &stored, void (GenericRigDrv::*changed)(double));
    // The receive frequency with RIT, in Hz.
    double getRITFreq() const;
    void emitFrequencies();

    // The frame of every command: waits for drvLock, then runs fn when there is a handle.
    template<typename Fn>
    void command(Fn fn);
    vfo_t getTxVfo() const;
    void __setKeySpeed(short wpm);
    void __setMode(rmode_t mode);
    void commandSleep();
    // Writes text into a Hamlib port path, cut to what the field holds.
    static void setPortPath(char *pathname, const QString &text);
    // Sets one configuration token; the Hamlib result.
    int setConf(const char *name, const QByteArray &value);

    RIG *rig = nullptr;
    QTimer *pollTimer = nullptr;
    QTimer *errorTimer = nullptr;
    quint32 spotCounter = 0;
    bool forceSendState = false;
    bool currPTT = false;
    double currFreq = 0;             // Hz
    pbwidth_t currPBWidth = 0;       // Hz
    rmode_t currMode = RIG_MODE_NONE;
    vfo_t currVFO = 0;
    unsigned int currPWR = 0;        // mW
    double currRIT = 0;              // Hz
    double currXIT = 0;              // Hz
    unsigned int currKeySpeed = 0;   // WPM
    bool morseOverCat = false;
    bool currSplit = false;
    double currTXFreq = 0;           // Hz; 0 while split is off
    QMutex drvLock;
    QHash<QString, QString> errorBuffer;   // pending soft errors: name -> Hamlib's text
    int unansweredPolls = 0;               // poll cycles in a row that got no answer
    // The read of this poll cycle that got no answer: its error name and Hamlib's text.
    std::optional<QPair<QString, QString>> unanswered;
    QList<QString> modeList;               // Hamlib names of the rig's modes
};

#endif // RIG_DRIVERS_HAMLIBRIGDRV_H
