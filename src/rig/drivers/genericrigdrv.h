#ifndef RIG_DRIVERS_GENERICRIGDRV_H
#define RIG_DRIVERS_GENERICRIGDRV_H

#include <QColor>
#include <QLatin1String>
#include <QList>
#include <QObject>
#include <QString>

#include "data/rigprofile.h"
#include "rig/rig.h"

struct DxSpot;

// What every rig back-end provides to the rig worker. A driver is made for one open of one
// profile, lives on the rig thread, and is only ever called while the worker holds its driver
// lock, so its operations never run concurrently. Frequencies are set in Hz; frequencies, RIT
// and XIT offsets are reported in MHz, power in W, passband in Hz and key speed in WPM.
//
// Every errorOccurred is fatal for the connection: the worker closes the rig. A driver must
// not emit it for conditions it can live with.
class GenericRigDrv : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("data/dxspot.h")
public:
    GenericRigDrv(const RigProfile &profile, QObject *parent = nullptr);
    ~GenericRigDrv() override;

    // The profile the driver was made for.
    RigProfile getCurrRigProfile() const;
    // Why the last operation (open above all) failed; empty for a fresh driver.
    QString lastError() const;

signals:
    void rigIsReady();
    void frequencyChanged(double vfoFreq, double ritFreq, double xitFreq);
    void txFrequencyChanged(double txFreq);
    void splitChanged(bool on);
    void pttChanged(bool on);
    void modeChanged(QString rawMode, QString mode, QString subMode, int width);
    void vfoChanged(QString vfoName);
    void powerChanged(double watts);
    void ritChanged(double offsetMHz);
    void xitChanged(double offsetMHz);
    void keySpeedChanged(unsigned int wpm);
    void errorOccurred(QString error, QString errorDetail);
    // The rig stopped answering for several reads in a row (not one late answer): the link is
    // gone. The worker opens the driver again on its own where the link can come back.
    void linkLost(QString error, QString errorDetail);
    // The rig told a new mode list after the driver became ready.
    void modesChanged();

public slots:
    // True when the rig is open; on false lastError() tells why.
    virtual bool open() = 0;
    // Answered from the driver's state, without asking the rig. The worker reads them on its
    // own thread when the rig is ready and on modesChanged, and publishes them to the window.
    virtual bool isMorseOverCatSupported() = 0;
    virtual QList<QString> getAvailableModes() = 0;
    // Sets the frequency of VFO1 through the one-argument form; other VFOs are left alone
    // unless a driver can set a split TX frequency.
    virtual void setFrequency(VFOID vfo, double freqHz);
    virtual void setFrequency(double freqHz) = 0;
    virtual void setSplit(bool on);
    virtual void setRawMode(const QString &rawMode) = 0;
    virtual void setMode(const QString &mode, const QString &submode, bool digiVariant) = 0;
    virtual void setPTT(bool on) = 0;
    virtual void setKeySpeed(qint16 wpm) = 0;
    virtual void syncKeySpeed(qint16 wpm) = 0;
    virtual void sendMorse(const QString &text) = 0;
    virtual void stopMorse() = 0;
    // Emits the whole known state again, so that new listeners catch up.
    virtual void sendState() = 0;
    virtual void stopTimers() = 0;
    virtual void sendDXSpot(const DxSpot &spot) = 0;

protected:
    // The colour a spot is marked with on the rig: the status colour it brought from the window
    // (DxSpot::statusColor), grey without one. Never read from the colour table here: that is
    // the window's, and the driver runs on the rig thread.
    static QColor spotColor(const DxSpot &spot);

    // One row of a driver's table from the rig's own mode name to the logbook's mode and submode.
    struct RawModeMapping
    {
        QLatin1String rawMode;
        QLatin1String mode;
        QLatin1String submode;
    };
    // Any name holding "CW" is CW; otherwise the row whose name matches whole, else no mode.
    template<std::size_t N>
    static QString modeFromTable(const QString &rawMode, QString &submode, const RawModeMapping (&table)[N])
    {
        return modeFromTable(rawMode, submode, table, N);
    }
    static QString modeFromTable(const QString &rawMode, QString &submode, const RawModeMapping *table,
                                 std::size_t count);

    RigProfile rigProfile;
    QString lastErrorText;
    bool opened = false;
};

#endif // RIG_DRIVERS_GENERICRIGDRV_H
