/*
 * Holds the profile and last error shared by every rig driver, and gives the defaults a driver may
 * keep. A VFO-specific frequency reaches the one-argument setter only for VFO1, and split is only
 * logged. A table lookup turns a rig's own mode name into the logbook's mode and submode.
 */
#include "rig/drivers/genericrigdrv.h"

#include "core/debuglog.h"
#include "data/dxspot.h"

TUVO_LOGGING_MODULE("tuvo.core.rig.driver.genericrigdrv")

GenericRigDrv::GenericRigDrv(const RigProfile &profile, QObject *parent)
    : QObject(parent)
    , rigProfile(profile)
{
    TUVO_TRACE_ENTRY;
}

GenericRigDrv::~GenericRigDrv()
{
    TUVO_TRACE_ENTRY;
}

RigProfile GenericRigDrv::getCurrRigProfile() const
{
    TUVO_TRACE_ENTRY;
    return rigProfile;
}

QString GenericRigDrv::lastError() const
{
    TUVO_TRACE_ENTRY;
    return lastErrorText;
}

void GenericRigDrv::setFrequency(VFOID vfo, double freqHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfo << freqHz;

    // Any other VFO is dropped here; a driver that can set a TX frequency overrides this.
    if (vfo == VFO1)
        setFrequency(freqHz);
}

void GenericRigDrv::setSplit(bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;
}

QColor GenericRigDrv::spotColor(const DxSpot &spot)
{
    return spot.statusColor.isValid() ? spot.statusColor : QColor(187, 194, 195, 255);
}

QString GenericRigDrv::modeFromTable(const QString &rawMode, QString &submode, const RawModeMapping *table,
                                     std::size_t count)
{
    // Cleared first, so no rig mode name leaves a stale submode behind; for example "CWR" returns
    // "CW" before the table is searched.
    submode = QString();
    if (rawMode.contains(QLatin1String("CW")))
        return QStringLiteral("CW");
    for (std::size_t i = 0; i < count; ++i) {
        if (rawMode == table[i].rawMode) {
            submode = table[i].submode;
            return table[i].mode;
        }
    }
    return QString();
}

#include "moc_genericrigdrv.cpp"
