/*
 * Holds the state shared by every rotator driver (profile, last error text) and folds any azimuth
 * into one turn of the circle.
 */
#include "rotator/drivers/genericrotdrv.h"

#include <cmath>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.rot.driver.genericrotdrv")

GenericRotDrv::GenericRotDrv(const RotProfile &profile, QObject *parent)
    : QObject(parent)
    , rotProfile(profile)
{
    TUVO_TRACE_ENTRY;
}

GenericRotDrv::~GenericRotDrv() = default;

QString GenericRotDrv::lastError() const
{
    TUVO_TRACE_ENTRY;
    return lastErrorText;
}

double GenericRotDrv::normalizeAzimuth(double azimuth) const
{
    TUVO_TRACE_ENTRY;

    // std::fmod keeps the input's sign: -30 gives -30, shifted to 330 below; 725 gives 5 and needs
    // no shift.
    double normalized = std::fmod(azimuth, 360.0);
    if (normalized < 0)
        normalized += 360.0;
    // A remainder a hair below zero rounds up to exactly 360 when shifted.
    if (normalized >= 360.0)
        normalized = 0;
    qCDebug(lcParams) << "Input azimuth:" << azimuth << "Normalized azimuth:" << normalized;
    return normalized;
}

#include "moc_genericrotdrv.cpp"
