#ifndef DATA_IBPBEACON_H
#define DATA_IBPBEACON_H

#include <QList>
#include <QString>

// The five bands and eighteen stations of the International Beacon Project, constant tables
// built on first use. Their order is the schedule: time runs in ten-second slots from the Unix
// epoch, a cycle of 18 slots starts at every full three minutes of UTC, and in slot n the
// station (18 + n - b) mod 18 transmits on band b. Safe on any thread.
class IBPBeacon
{
public:
    struct Band
    {
        QString name;  // as in the band table, "20m"
        double freq;   // MHz
    };

    struct Station
    {
        QString callsign;
        double lat;    // degrees, north positive
        double lon;    // degrees, east positive
        bool active;   // false while the beacon is off the air
    };

    static const QList<Band> &bands();
    static const QList<Station> &beacons();

    // Index into beacons() of the station on band index bandIndex at the given instant, and of
    // the one that follows it.
    static int transmittingStation(int bandIndex, qint64 msecsSinceEpoch);
    static int nextStation(int bandIndex, qint64 msecsSinceEpoch);
};

#endif // DATA_IBPBEACON_H
