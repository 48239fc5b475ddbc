#ifndef ROTATOR_DRIVERS_HAMLIBROTDRV_H
#define ROTATOR_DRIVERS_HAMLIBROTDRV_H

#include <optional>

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include "rotator/drivers/genericrotdrv.h"
#include "rotator/drivers/rotcaps.h"

class QTimer;
struct rot_caps;
struct s_rot;

// Reaches a rotator through Hamlib, over a serial port or the network. Polls the position
// every 2 s (with the current antenna's azimuth offset added) and reports a failed poll at
// once, or, for failures that may pass (a feature not there, a rejected value ...), at the
// next tick of a 15 s error timer unless a good poll came first.
//
// Lives on the rotator worker's thread, except the static functions, which run on any thread.
class HamlibRotDrv : public GenericRotDrv
{
    Q_OBJECT
public:
    // Every rotator model Hamlib knows, in its order, as (model, "maker model (version)").
    static QList<QPair<int, QString>> getModelList();
    // Network-only exactly for Hamlib's network model 2; serial bits from the model's
    // description. The default RotCaps for a model Hamlib does not know.
    static RotCaps getCaps(int model);
    // Model-enumeration callback: appends one model to the QList<QPair<int, QString>> at data.
    static int addRig(const rot_caps *caps, void *data);

    // Hamlib's rotator model table is shared by the process and rebuilt by every load, so it
    // is loaded once, before anything reads it. Safe to call from any thread, any number of times.
    static void loadBackends();

    // Poll and error-report intervals of drivers created from now on; tests shorten them.
    static void setIntervals(int pollMs, int errorReportMs);

    // Hamlib's serial_handshake_e and serial_parity_e for a profile's texts (case ignored).
    static int stringToHamlibFlowControl(const QString &text);
    static int stringToHamlibParity(const QString &text);

    // The azimuth sent to a model with these limits for a requested bearing, the antenna
    // offset taken off; nothing when the model cannot turn in azimuth (maximum 0).
    static std::optional<double> azimuthToSend(double azimuth, double offset, float minAz, float maxAz);

    HamlibRotDrv(const RotProfile &profile, QObject *parent = nullptr);
    ~HamlibRotDrv() override;

    bool open() override;
    void sendState() override;
    void setPosition(double azimuth, double elevation) override;
    void stopTimers() override;
    std::optional<QPair<double, double>> unsentTurn() const override;

    // A rotator that does not answer (time-out, broken connection) may only be busy for a
    // moment: linkLost comes when this many polls failed so in a row.
    static constexpr int pollsBeforeLinkLost = 3;
    // Hamlib's wait for one answer of a rotator on the network; on a serial port the
    // rotator's own wait applies, of at least serialAnswerTimeoutMs.
    static constexpr int networkAnswerTimeoutMs = 3000;
    static constexpr int serialAnswerTimeoutMs = 5000;

private:
    void checkRotStateChange();
    void checkChanges();
    void checkAzEl();
    void checkErrorCounter();
    // True for success. A failure sets the last error; with emitError it is reported, at once
    // or through the error timer by its kind.
    bool isRotRespOK(int errorStatus, const QString &errorName, bool emitError);
    QString hamlibErrorString(int errorCode);
    void commandSleep();
    double antennaOffset() const;

    s_rot *rot = nullptr;           // Hamlib's handle; guarded by drvLock
    QTimer *pollTimer;
    QTimer *errorTimer;
    QMutex drvLock;
    bool forceSendState = false;
    QHash<QString, QString> postponedErrors;   // error title -> error text
    int unansweredPolls = 0;                   // failed polls in a row for want of an answer
    // A turn the rotator did not answer to, sent again after the next good poll.
    std::optional<QPair<double, double>> pendingTurn;
    int pollInterval;
    int errorReportInterval;
};

#endif // ROTATOR_DRIVERS_HAMLIBROTDRV_H
