#ifndef DATA_TIMEZONELOCATOR_H
#define DATA_TIMEZONELOCATOR_H

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// Finds the IANA time zone of a position from a compact table of real zone borders
// (res/data/timezone21.bin, written by tools/gen-timezones.js): a grid of cells of 0.01
// degree, each holding the zone at its centre, stored row by row as runs. Where the borders
// name no zone (open sea) it answers the zone of the nearest principal location of
// zone1970.tab, and far from every location the nautical zone "Etc/GMT±N" of the longitude.
//
// The table, all numbers little-endian, each section starting at a multiple of 4:
//   header (64 bytes): "TUVOTZR1"; u32 rows, cols; i32 south edge, west edge (micro-degrees);
//     u32 cell size (micro-degrees), zone count, names offset, names size, location count,
//     locations offset, row index offset, runs offset, run count; 4 bytes of padding
//   names: zone names, each ended by NUL; zone number n (1-based) is the n-th name
//   locations (12 bytes each): i32 latitude, i32 longitude (micro-degrees), u16 zone number,
//     2 bytes of padding
//   row index: rows + 1 u32, the first run of each row (south to north) and the run count
//   runs (4 bytes each): u16 first column (west to east), u16 zone number (0: no zone)
class TimeZoneLocator
{
public:
    // Checks a table held in memory; null when the memory holds no valid table. The grid is
    // read in place: the memory must stay valid and unchanged while the locator lives.
    static std::unique_ptr<TimeZoneLocator> open(QByteArrayView table);

    // The IANA zone name at latitude/longitude (degrees, north and east positive); empty for
    // a position off the globe.
    QString lookup(float latitude, float longitude) const;

    // The zone names the table knows, in zone-number order.
    const QStringList &zoneNames() const { return m_zones; }

    // Beyond this distance from every principal location a position is taken as open sea.
    static constexpr double seaDistanceKm = 2000.0;

private:
    struct Place
    {
        double x, y, z;  // unit vector of the location
        int zone;        // index into m_zones
    };

    TimeZoneLocator() = default;
    QString nearestPlaceZone(float latitude, float longitude) const;

    const uchar *m_rowIndex = nullptr;  // inside the table
    const uchar *m_runs = nullptr;      // inside the table
    quint32 m_rows = 0;
    quint32 m_cols = 0;
    double m_southDeg = 0.0;
    double m_westDeg = 0.0;
    double m_cellDeg = 0.0;
    QStringList m_zones;
    QList<Place> m_places;
};

#endif // DATA_TIMEZONELOCATOR_H
