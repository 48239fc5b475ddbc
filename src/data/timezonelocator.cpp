/*
 * Validates a time-zone table held in memory and answers zone names for positions from it. open()
 * checks the header, each section's bounds, the zone names, the locations and every grid row. It
 * then keeps pointers into the table for the row index and runs, and copies the names and the
 * locations (as unit vectors) into lists. lookup() maps a position to a grid cell and
 * binary-searches that row's runs for the cell's zone. When the run carries no zone, it hands over
 * to nearestPlaceZone(), which picks the closest location by dot product or else returns a
 * nautical zone from the longitude.
 */
#include "data/timezonelocator.h"

#include <QtEndian>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.data.data")

namespace {

// Turns a central angle in radians into kilometres on the sphere.
constexpr double earthRadiusKm = 6371.0;
constexpr QByteArrayView magic("TUVOTZR1");
constexpr qsizetype headerSize = 64;
constexpr qsizetype placeSize = 12;
constexpr qsizetype runSize = 4;
// Micro-degrees per degree: -90000000 in the header is -90 degrees.
constexpr qint64 microDegrees = 1000000;

struct Vector
{
    double x, y, z;
};

// A point on the unit sphere: (0, 0) gives (1, 0, 0) and the north pole gives (0, 0, 1). The dot
// product of two such vectors is the cosine of their angle.
Vector unitVector(double latitude, double longitude)
{
    const double lat = qDegreesToRadians(latitude);
    const double lon = qDegreesToRadians(longitude);
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

// Accepts 1 to 64 letters, digits and "/_-+", but no leading "/" and no "..".
bool validZoneName(QByteArrayView name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                        || c == '/' || c == '_' || c == '-' || c == '+';
        if (!ok)
            return false;
    }
    return !name.startsWith('/') && !name.contains("..");
}

quint32 u32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}

qint32 i32(const uchar *p)
{
    return qFromLittleEndian<qint32>(p);
}

quint16 u16(const uchar *p)
{
    return qFromLittleEndian<quint16>(p);
}

// A section of count items of itemSize bytes at offset lies inside the table.
bool fits(qsizetype tableSize, quint64 offset, quint64 count, quint64 itemSize)
{
    return offset >= quint64(headerSize) && offset <= quint64(tableSize)
           && count <= (quint64(tableSize) - offset) / itemSize;
}

} // namespace

std::unique_ptr<TimeZoneLocator> TimeZoneLocator::open(QByteArrayView table)
{
    TUVO_TRACE_ENTRY;
    // A short table or a wrong signature gives null without a warning.
    if (table.size() < headerSize || !table.startsWith(magic))
        return nullptr;

    const auto *base = reinterpret_cast<const uchar *>(table.data());
    const quint32 rows = u32(base + 8);
    const quint32 cols = u32(base + 12);
    // Read as qint64 so the comparisons with -90 * microDegrees and the products rows * cell
    // cannot overflow. For example, cells of 10000 micro-degrees (0.01 degree) require exactly
    // 18000 rows and 36000 columns.
    const qint64 south = i32(base + 16);
    const qint64 west = i32(base + 20);
    const quint32 cell = u32(base + 24);
    const quint32 zoneCount = u32(base + 28);
    const quint32 namesOffset = u32(base + 32);
    const quint32 namesSize = u32(base + 36);
    const quint32 placeCount = u32(base + 40);
    const quint32 placesOffset = u32(base + 44);
    const quint32 rowIndexOffset = u32(base + 48);
    const quint32 runsOffset = u32(base + 52);
    const quint32 runCount = u32(base + 56);

    // The grid covers the whole globe; column numbers must fit their 16 bits.
    if (cell == 0 || rows == 0 || cols == 0 || cols > 65535 || zoneCount == 0 || zoneCount > 65535
        || south != -90 * microDegrees || west != -180 * microDegrees
        || qint64(rows) * cell != 180 * microDegrees || qint64(cols) * cell != 360 * microDegrees
        || !fits(table.size(), namesOffset, namesSize, 1)
        || !fits(table.size(), placesOffset, placeCount, placeSize)
        || !fits(table.size(), rowIndexOffset, quint64(rows) + 1, 4)
        || !fits(table.size(), runsOffset, runCount, runSize)) {
        qCWarning(lcRuntime) << "Invalid time-zone table header";
        return nullptr;
    }

    // Every early return below frees the partly built locator through the unique_ptr.
    std::unique_ptr<TimeZoneLocator> locator(new TimeZoneLocator);
    const QByteArrayView names = table.sliced(namesOffset, namesSize);
    if (!names.endsWith('\0'))
        return nullptr;
    // Dropping the final NUL and splitting turns "A\0B\0" into "A" and "B". Two NULs in a row
    // yield an empty name, which validZoneName rejects.
    const QList<QByteArray> nameList = names.chopped(1).toByteArray().split('\0');
    for (const QByteArray &name : nameList) {
        if (!validZoneName(name)) {
            qCWarning(lcRuntime) << "Invalid time-zone name" << name;
            return nullptr;
        }
        locator->m_zones.append(QString::fromLatin1(name));
    }
    // The split count must equal the header's zone count.
    if (quint32(locator->m_zones.size()) != zoneCount)
        return nullptr;

    for (quint32 i = 0; i < placeCount; ++i) {
        const uchar *p = base + placesOffset + i * placeSize;
        const double lat = double(i32(p)) / microDegrees;
        const double lon = double(i32(p + 4)) / microDegrees;
        const quint16 zone = u16(p + 8);
        // Location zone numbers are 1-based and must name a zone. They are stored 0-based as
        // m_zones indexes.
        if (std::abs(lat) > 90.0 || std::abs(lon) > 180.0 || zone == 0 || zone > zoneCount)
            return nullptr;
        const Vector v = unitVector(lat, lon);
        locator->m_places.append({v.x, v.y, v.z, zone - 1});
    }

    // Every row starts at column 0 with columns rising inside it, so a lookup needs no checks.
    const uchar *rowIndex = base + rowIndexOffset;
    const uchar *runs = base + runsOffset;
    // The row index must start at run 0 and end at the run count, so every row's range lies inside
    // the runs section.
    if (u32(rowIndex) != 0 || u32(rowIndex + quint64(rows) * 4) != runCount)
        return nullptr;
    for (quint32 row = 0; row < rows; ++row) {
        const quint32 first = u32(rowIndex + quint64(row) * 4);
        const quint32 end = u32(rowIndex + quint64(row + 1) * 4);
        // Each row needs at least one run, and its first run must start at column 0.
        if (end <= first || end > runCount || u16(runs + quint64(first) * runSize) != 0)
            return nullptr;
        quint32 previousColumn = 0;
        for (quint32 run = first; run < end; ++run) {
            const uchar *r = runs + quint64(run) * runSize;
            const quint16 column = u16(r);
            // A run's zone may be 0 (no zone), unlike a location's. Columns must rise strictly
            // inside the row.
            if ((run > first && column <= previousColumn) || column >= cols || u16(r + 2) > zoneCount)
                return nullptr;
            previousColumn = column;
        }
    }

    // Pointers into the caller's memory; nothing of the grid is copied.
    locator->m_rowIndex = rowIndex;
    locator->m_runs = runs;
    locator->m_rows = rows;
    locator->m_cols = cols;
    locator->m_southDeg = double(south) / microDegrees;
    locator->m_westDeg = double(west) / microDegrees;
    locator->m_cellDeg = double(cell) / microDegrees;
    return locator;
}

QString TimeZoneLocator::lookup(float latitude, float longitude) const
{
    // NaN and infinity fail isfinite and also give an empty name.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90.0f
        || std::abs(longitude) > 180.0f)
        return QString();

    // The poles and the antimeridian fall into the last row and the first column.
    const quint32 row = std::min<quint32>(
        m_rows - 1, quint32(std::max(0.0, std::floor((double(latitude) - m_southDeg) / m_cellDeg))));
    // With 0.01-degree cells, latitude 90 gives row 18000, clamped to 17999, and longitude 180
    // gives column 36000, wrapped to 0.
    quint32 column = quint32(std::max(0.0, std::floor((double(longitude) - m_westDeg) / m_cellDeg)));
    if (column >= m_cols)
        column = 0;

    // The last run of the row that starts at or before the column.
    quint32 low = u32(m_rowIndex + quint64(row) * 4);
    quint32 high = u32(m_rowIndex + quint64(row + 1) * 4);
    // Invariant: run low starts at or before the column, since each row's first run starts at
    // column 0, and run high lies past it. With runs starting at columns 0, 500 and 900, column
    // 700 ends on the run at 500.
    while (high - low > 1) {
        const quint32 middle = low + (high - low) / 2;
        if (u16(m_runs + quint64(middle) * runSize) <= column)
            low = middle;
        else
            high = middle;
    }
    const quint16 zone = u16(m_runs + quint64(low) * runSize + 2);
    // Zone numbers are 1-based; 0 means the borders name no zone here.
    if (zone != 0)
        return m_zones.at(zone - 1);
    return nearestPlaceZone(latitude, longitude);
}

QString TimeZoneLocator::nearestPlaceZone(float latitude, float longitude) const
{
    const Vector p = unitVector(latitude, longitude);
    const Place *nearest = nullptr;
    // Below any possible dot product, so the first location is always taken. With no locations it
    // stays -2 and nearest stays null.
    double best = -2.0;
    for (const Place &place : m_places) {
        const double dot = place.x * p.x + place.y * p.y + place.z * p.z;
        if (dot > best) {
            best = dot;
            nearest = &place;
        }
    }
    // The clamp keeps rounding just above 1 inside acos's domain. A best dot of 0.95 gives about
    // 0.3176 rad, or 2023 km, which counts as sea. With no locations, -2 clamps to -1 and the
    // distance becomes about 20015 km.
    const double distanceKm = std::acos(std::clamp(best, -1.0, 1.0)) * earthRadiusKm;
    if (nearest && distanceKm <= seaDistanceKm)
        return m_zones.at(nearest->zone);

    // Nautical zones: 15 degrees of longitude each; "Etc/GMT-2" is two hours east of UTC.
    const int hours = static_cast<int>(std::lround(longitude / 15.0f));
    if (hours == 0)
        return QStringLiteral("Etc/GMT");
    return QStringLiteral("Etc/GMT%1%2").arg(QChar(hours > 0 ? u'-' : u'+')).arg(std::abs(hours));
}
