#ifndef SERVICE_POTAAPP_POTASPOT_H
#define SERVICE_POTAAPP_POTASPOT_H

#include <QDateTime>
#include <QMetaType>
#include <QString>

class QJsonObject;

// One spot of a POTA activator as the POTA service lists it. The default spot (id 0, empty
// texts, frequency 0, null time) stands for "no spot".
class POTASpot
{
public:
    // A spot from one element of the service's list; keys that are missing keep their default.
    static POTASpot fromJson(const QJsonObject &object);

    quint64 spotId = 0;
    QString activator;       // upper case, as spotted
    QString activatorBase;   // base callsign of activator; empty when that is no callsign
    double frequency = 0.0;  // MHz
    QString mode;
    QString reference;       // park reference, upper case
    QString parkName;
    QDateTime spotTime;      // the service's clock time, taken as UTC
    QString spotter;         // upper case
    QString comments;
    QString source;
    QString name;
    QString locationDesc;
};

Q_DECLARE_METATYPE(POTASpot)

#endif // SERVICE_POTAAPP_POTASPOT_H
