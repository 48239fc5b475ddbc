#include "data/timezonelocator.h"

#include <QtMath>
#include <cmath>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.data.data")

namespace {

constexpr double earthRadiusKm = 6371.0;
const QByteArray header = QByteArrayLiteral("# tuvo-timezones 1");

struct Vector
{
    double x, y, z;
};

Vector unitVector(double latitude, double longitude)
{
    const double lat = qDegreesToRadians(latitude);
    const double lon = qDegreesToRadians(longitude);
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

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
    return true;
}

} // namespace

std::unique_ptr<TimeZoneLocator> TimeZoneLocator::open(QByteArrayView table)
{
    TUVO_TRACE_ENTRY;
    if (!table.startsWith(header))
        return nullptr;

    std::unique_ptr<TimeZoneLocator> locator(new TimeZoneLocator);
    const QList<QByteArray> lines = table.toByteArray().split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.split(' ');
        bool latOk = false;
        bool lonOk = false;
        const double lat = fields.size() == 3 ? fields.at(0).toDouble(&latOk) : 0.0;
        const double lon = fields.size() == 3 ? fields.at(1).toDouble(&lonOk) : 0.0;
        if (!latOk || !lonOk || std::abs(lat) > 90.0 || std::abs(lon) > 180.0
            || !validZoneName(fields.at(2))) {
            qCWarning(lcRuntime) << "Invalid time-zone table line" << line;
            return nullptr;
        }
        const Vector v = unitVector(lat, lon);
        locator->m_places.append({v.x, v.y, v.z, QString::fromLatin1(fields.at(2))});
    }
    if (locator->m_places.isEmpty())
        return nullptr;
    return locator;
}

QString TimeZoneLocator::lookup(float latitude, float longitude) const
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90.0f
        || std::abs(longitude) > 180.0f)
        return QString();

    const Vector p = unitVector(latitude, longitude);
    const Place *nearest = nullptr;
    double best = -2.0;
    for (const Place &place : m_places) {
        const double dot = place.x * p.x + place.y * p.y + place.z * p.z;
        if (dot > best) {
            best = dot;
            nearest = &place;
        }
    }
    const double distanceKm = std::acos(std::clamp(best, -1.0, 1.0)) * earthRadiusKm;
    if (nearest && distanceKm <= seaDistanceKm)
        return nearest->zone;

    // Nautical zones: 15 degrees of longitude each; "Etc/GMT-2" is two hours east of UTC.
    const int hours = static_cast<int>(std::lround(longitude / 15.0f));
    if (hours == 0)
        return QStringLiteral("Etc/GMT");
    return QStringLiteral("Etc/GMT%1%2").arg(QChar(hours > 0 ? u'-' : u'+')).arg(std::abs(hours));
}
