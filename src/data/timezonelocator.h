#ifndef DATA_TIMEZONELOCATOR_H
#define DATA_TIMEZONELOCATOR_H

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <memory>

// Finds the IANA time zone of a position from a compact table of the zones' principal
// locations (res/data/timezones.tab, generated from tzdata's zone1970.tab): the zone of the
// nearest location on the sphere. Where even the nearest location is far away (open sea), it
// answers the nautical zone "Etc/GMT±N" of the longitude instead.
//
// It cannot see borders: near a border, or in a country whose zones have locations far from
// the point, the nearest location may belong to the neighbouring zone.
class TimeZoneLocator
{
public:
    // Parses a table held in memory; null when the memory holds no valid table. The memory
    // is not kept after open() returns.
    static std::unique_ptr<TimeZoneLocator> open(QByteArrayView table);

    // The IANA zone name at latitude/longitude (degrees, north and east positive); empty for
    // a position off the globe.
    QString lookup(float latitude, float longitude) const;

    qsizetype size() const { return m_places.size(); }

    // Beyond this distance from every principal location a position is taken as open sea.
    static constexpr double seaDistanceKm = 2000.0;

private:
    struct Place
    {
        double x, y, z;  // unit vector of the location
        QString zone;
    };

    TimeZoneLocator() = default;

    QList<Place> m_places;
};

#endif // DATA_TIMEZONELOCATOR_H
