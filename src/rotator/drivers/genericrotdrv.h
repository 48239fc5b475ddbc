#ifndef ROTATOR_DRIVERS_GENERICROTDRV_H
#define ROTATOR_DRIVERS_GENERICROTDRV_H

#include <optional>

#include <QObject>
#include <QPair>
#include <QString>

#include "data/rotprofile.h"

// The base of every rotator driver. The rotator worker creates one driver on its own thread
// from the selected profile, calls the four operations there under its mutex and listens to
// the three signals, which the driver emits on that thread. Angles are degrees.
class GenericRotDrv : public QObject
{
    Q_OBJECT
public:
    GenericRotDrv(const RotProfile &profile, QObject *parent = nullptr);
    ~GenericRotDrv() override;

    // True when the rotator is open and polled; otherwise lastError() says why.
    virtual bool open() = 0;
    // The next poll reports the position even when it has not changed.
    virtual void sendState() = 0;
    virtual void setPosition(double azimuth, double elevation) = 0;
    virtual void stopTimers() = 0;

    QString lastError() const;
    const RotProfile &profile() const { return rotProfile; }
    // A turn that the rotator did not take because it did not answer: the worker sends it
    // again once the rotator is back. Nothing by default.
    virtual std::optional<QPair<double, double>> unsentTurn() const { return std::nullopt; }
    // Brings any azimuth into 0 (inclusive) .. 360 (exclusive).
    double normalizeAzimuth(double azimuth) const;

signals:
    // The rotator is open and its position is being polled.
    void rotIsReady();
    void positioningChanged(double azimuth, double elevation);
    // A failure while open, for the user; the worker closes the driver on it.
    void errorOccurred(const QString &title, const QString &detail);
    // The rotator stopped answering for several polls in a row: the link is gone. The worker
    // opens the driver again on its own where the link can come back.
    void linkLost(const QString &title, const QString &detail);

protected:
    RotProfile rotProfile;
    QString lastErrorText;
    bool opened = false;
    double azimuth = 0;     // last reported through positioningChanged
    double elevation = 0;
};

#endif // ROTATOR_DRIVERS_GENERICROTDRV_H
