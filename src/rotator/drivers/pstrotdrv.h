#ifndef ROTATOR_DRIVERS_PSTROTDRV_H
#define ROTATOR_DRIVERS_PSTROTDRV_H

#include <QHostAddress>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>

#include "rotator/drivers/genericrotdrv.h"
#include "rotator/drivers/rotcaps.h"

class QTimer;
class QUdpSocket;

// Reaches PSTRotator over UDP: asks for azimuth and elevation every second on the profile's
// port, reads the answers on that port + 1 (only from PSTRotator's own address) and reports
// a poll left unanswered for 700 ms as an error. Positions pass as PSTRotator gives and takes
// them: no antenna offset, no normalisation, no limits.
//
// Lives on the rotator worker's thread, except the static functions.
class PSTRotDrv : public GenericRotDrv
{
    Q_OBJECT
public:
    static QList<QPair<int, QString>> getModelList();
    static RotCaps getCaps(int model);

    // Poll interval and answer time of drivers created from now on; tests shorten them.
    static void setIntervals(int pollMs, int answerTimeoutMs);

    PSTRotDrv(const RotProfile &profile, QObject *parent = nullptr);
    ~PSTRotDrv() override;

    bool open() override;
    void sendState() override;
    void setPosition(double azimuth, double elevation) override;
    void stopTimers() override;

public slots:
    void checkRotStateChange();

private:
    void readPendingDatagrams();
    void answerTimedOut();
    // Sends one text from a socket of its own, then pauses for the controller.
    void sendCommand(const QString &text);

    bool forceSendState = false;
    QTimer *pollTimer;
    QTimer *answerTimer;
    QUdpSocket *receiveSocket;
    QMutex drvLock;
    QHostAddress rotatorAddress;
    int pollInterval;
    int answerTimeout;
};

#endif // ROTATOR_DRIVERS_PSTROTDRV_H
