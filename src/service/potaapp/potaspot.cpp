#include "service/potaapp/potaspot.h"

#include <QJsonObject>
#include <QJsonValue>

#include "core/debuglog.h"
#include "data/callsign.h"

TUVO_LOGGING_MODULE("tuvo.service.potaapp.potaapp")

POTASpot POTASpot::fromJson(const QJsonObject &object)
{
    TUVO_TRACE_ENTRY;

    POTASpot spot;
    // The id comes as a number or as a numeric text.
    spot.spotId = object.value(QLatin1String("spotId")).toVariant().toULongLong();
    spot.activator = object.value(QLatin1String("activator")).toString().toUpper();
    const Callsign activatorCall(spot.activator);
    if (activatorCall.isValid())
        spot.activatorBase = activatorCall.getBase();

    // The frequency is a text in kHz; anything else is no frequency at all.
    const QJsonValue frequency = object.value(QLatin1String("frequency"));
    if (frequency.isString()) {
        bool ok = false;
        const double kHz = frequency.toString().toDouble(&ok);
        if (ok)
            spot.frequency = kHz / 1000.0;
    }

    spot.mode = object.value(QLatin1String("mode")).toString();
    spot.reference = object.value(QLatin1String("reference")).toString().toUpper();
    spot.parkName = object.value(QLatin1String("parkName")).toString();

    // The service writes its clock time without a zone; whatever zone a text names, its date
    // and clock time are kept and read as UTC.
    const QDateTime parsed = QDateTime::fromString(object.value(QLatin1String("spotTime")).toString(),
                                                   Qt::ISODate);
    if (parsed.isValid())
        spot.spotTime = QDateTime(parsed.date(), parsed.time(), Qt::UTC);

    spot.spotter = object.value(QLatin1String("spotter")).toString().toUpper();
    spot.comments = object.value(QLatin1String("comments")).toString();
    spot.source = object.value(QLatin1String("source")).toString();
    spot.name = object.value(QLatin1String("name")).toString();
    spot.locationDesc = object.value(QLatin1String("locationDesc")).toString();
    return spot;
}
