/*
 * Converts between Maidenhead locators and positions and measures distance and bearing between
 * positions. The locator constructor checks each character pair against its range, adds field,
 * square, subsquare and extended steps, then moves to the centre of the smallest square given. The
 * position constructor keeps the exact position and derives a 6-character locator. Distance uses
 * the haversine formula with earthRadiusKm, bearing the initial great-circle course; both refuse
 * an invalid value. The validator patterns are compiled once and shared.
 */
#include "data/gridsquare.h"

#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/debuglog.h"
#include "core/loglocale.h"

TUVO_LOGGING_MODULE("tuvo.core.gridsquare")

namespace {

// Subsquares use all 24 letters; fields use only the first 18 (A-R), limited where they are read.
constexpr char locatorAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWX";
constexpr int locatorAlphabetSize = sizeof(locatorAlphabet) - 1;
constexpr double degToRad = 0.017453292519943295;
constexpr double radToDeg = 57.29577951308232;
// 20016 km / pi: half a great circle measures 20016 km.
constexpr double earthRadiusKm = 6371.290681854754;
constexpr double kmToMiles = 0.6213711922;

constexpr double nan() { return std::numeric_limits<double>::quiet_NaN(); }

QRegularExpression compiled(const QString &pattern)
{
    QRegularExpression re(pattern);
    re.optimize(); // compile now, before threads share it
    return re;
}

// Offset of c from base when it lies in [base, base + count), else -1.
int offset(QChar c, char base, int count)
{
    // 'C' against base 'A' gives 2; a character below the base gives a negative value and so -1.
    const int o = c.unicode() - static_cast<ushort>(base);
    return (o >= 0 && o < count) ? o : -1;
}

char alphabetAt(int index)
{
    // Positions just below a field edge can round up to the next field; stay on the grid.
    return locatorAlphabet[qBound(0, index, locatorAlphabetSize - 1)];
}

} // namespace

// The default value is invalid: NaN position, empty grid, m_valid false.
Gridsquare::Gridsquare()
    : m_latitude(nan())
    , m_longitude(nan())
{
}

Gridsquare::Gridsquare(const QString &locator)
    : Gridsquare()
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << locator;

    if (locator.isEmpty())
        return;

    // Upper-casing lets lower-case locators pass the range checks, and the stored grid is upper
    // case.
    const QString grid = locator.toUpper();
    const qsizetype length = grid.size();
    if (length != 2 && length != 4 && length != 6 && length != 8)
        return;

    // Pairs: field letters A-R, square digits, subsquare letters A-X, extended digits.
    static constexpr struct { char base; int count; } pairs[] = {{'A', 18}, {'0', 10}, {'A', 24}, {'0', 10}};
    // Only the first length entries are filled; pairs[i / 2] gives each character's range.
    int offsets[8];
    for (qsizetype i = 0; i < length; ++i) {
        offsets[i] = offset(grid.at(i), pairs[i / 2].base, pairs[i / 2].count);
        if (offsets[i] < 0)
            return;
    }

    // "JO62": J=9 gives lon 0, O=14 gives lat 50; 6 adds 12 and 2 adds 2; the 4-character centre
    // adds 1 and 0.5, giving 13.0 E, 52.5 N.
    double lon = 20.0 * offsets[0] - 180.0;
    double lat = 10.0 * offsets[1] - 90.0;
    if (length == 2) {
        lon += 10.0;
        lat += 5.0;
    } else {
        lon += 2.0 * offsets[2];
        lat += 1.0 * offsets[3];
        if (length == 4) {
            lon += 1.0;
            lat += 0.5;
        } else {
            // A subsquare spans 1/12 degree of longitude and 1/24 of latitude; the centre sits
            // half a step in.
            lon += offsets[4] * (1.0 / 12);
            lat += offsets[5] * (1.0 / 24);
            if (length == 6) {
                lon += 1.0 / 24;
                lat += 1.0 / 48;
            } else {
                // An extended square is a tenth of a subsquare: 1/120 by 1/240 degree, centred by
                // half of each.
                lon += offsets[6] * (1.0 / 120);
                lon += 1.0 / 240;
                lat += offsets[7] * (1.0 / 240);
                lat += 1.0 / 480;
            }
        }
    }

    m_grid = grid;
    m_latitude = lat;
    m_longitude = lon;
    m_valid = true;
}

Gridsquare::Gridsquare(double latitude, double longitude)
    : m_latitude(latitude)
    , m_longitude(longitude)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << latitude << longitude;

    // Infinities also fail here because their absolute value exceeds the limits; the poles and
    // longitude ±180 are excluded.
    if (std::isnan(latitude) || std::isnan(longitude) || std::fabs(latitude) >= 90.0
        || std::fabs(longitude) >= 180.0) {
        qCDebug(lcRuntime) << "Invalid Grid lat/lon" << latitude << longitude;
        m_latitude = nan();
        m_longitude = nan();
        return;
    }

    // Shifting makes u lie in [0, 360) and t in [0, 180), so integer truncation acts as floor.
    const double u = longitude + 180.0;
    const double t = latitude + 90.0;
    // 52.5 N, 13.0 E: u=193, t=142.5 give J, O, 6, 2, then (193 - 192) * 12 = 12 and 0.5 * 24 = 12
    // give M, M: "JO62MM".
    const char grid[] = {
        alphabetAt(static_cast<int>(u / 20)),
        alphabetAt(static_cast<int>(t / 10)),
        static_cast<char>('0' + qBound(0, static_cast<int>(std::fmod(u * 0.5, 10)), 9)),
        static_cast<char>('0' + qBound(0, static_cast<int>(std::fmod(t, 10)), 9)),
        alphabetAt(static_cast<int>((u - 2 * static_cast<int>(u * 0.5)) * 60 / 5)),
        alphabetAt(static_cast<int>((t - static_cast<int>(t)) * 60 / 2.5)),
    };
    // The array has no terminator, so sizeof is exactly the six characters.
    m_grid = QString::fromLatin1(grid, sizeof(grid));
    m_valid = true;
    qCDebug(lcRuntime) << m_grid;
}

bool Gridsquare::distanceTo(double latitude, double longitude, double &distanceKm) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << latitude << longitude;

    // Only finiteness of the other point is checked, not its range.
    if (!m_valid || !std::isfinite(latitude) || !std::isfinite(longitude)) {
        distanceKm = 0;
        return false;
    }

    const double dLat = (latitude - m_latitude) * degToRad;
    const double dLon = (longitude - m_longitude) * degToRad;
    const double sinLat = std::sin(dLat / 2);
    const double sinLon = std::sin(dLon / 2);
    // Rounding can carry the haversine just past 1 near the antipode, where sqrt(1 - a)
    // would give NaN.
    const double a = std::clamp(sinLat * sinLat
                                    + std::cos(m_latitude * degToRad) * std::cos(latitude * degToRad)
                                          * sinLon * sinLon,
                                0.0, 1.0);
    // The central angle times the radius; at the antipode a is 1, the angle is pi, giving 20016
    // km.
    distanceKm = 2 * std::atan2(std::sqrt(a), std::sqrt(1 - a)) * earthRadiusKm;
    return true;
}

bool Gridsquare::distanceTo(const Gridsquare &other, double &distanceKm) const
{
    TUVO_TRACE_ENTRY;

    if (!other.isValid()) {
        distanceKm = 0;
        return false;
    }
    return distanceTo(other.m_latitude, other.m_longitude, distanceKm);
}

bool Gridsquare::bearingTo(double latitude, double longitude, double &bearingDeg) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << latitude << longitude;

    if (!m_valid || !std::isfinite(latitude) || !std::isfinite(longitude)) {
        bearingDeg = 0;
        return false;
    }

    const double lat1 = m_latitude * degToRad;
    const double lat2 = latitude * degToRad;
    const double dLon = (longitude - m_longitude) * degToRad;
    const double y = std::sin(dLon) * std::cos(lat2);
    const double x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    // atan2 yields (-180, 180]; adding 360 and taking the remainder maps e.g. -90 to 270.
    bearingDeg = std::fmod(std::atan2(y, x) * radToDeg + 360, 360);
    return true;
}

bool Gridsquare::bearingTo(const Gridsquare &other, double &bearingDeg) const
{
    TUVO_TRACE_ENTRY;

    if (!other.isValid()) {
        bearingDeg = 0;
        return false;
    }
    return bearingTo(other.m_latitude, other.m_longitude, bearingDeg);
}

double Gridsquare::distance2localeUnitDistance(double km, QString &unit, const LogLocale &locale)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << km;

    // The unit is set on every call, "km" first and replaced only for non-metric locales.
    unit = QObject::tr("km");
    if (locale.getUseMetricFormat())
        return km;

    unit = QObject::tr("miles");
    // Shares its factor with localeDistanceCoef: 100 km gives about 62.14 miles.
    return km * localeDistanceCoef(locale);
}

double Gridsquare::localeDistanceCoef(const LogLocale &locale)
{
    TUVO_TRACE_ENTRY;
    return locale.getUseMetricFormat() ? 1.0 : kmToMiles;
}

Gridsquare Gridsquare::mapDisplayGrid(const QString &locator)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << locator;

    Gridsquare grid(locator);
    // Only locators of 9 or more characters fall back: "JO62MM12AB" is drawn as "JO62MM12"; a
    // shorter invalid one is returned invalid.
    if (grid.isValid() || locator.size() < 9)
        return grid;
    return Gridsquare(locator.left(8));
}

const QRegularExpression &Gridsquare::gridRegEx()
{
    static const QRegularExpression regEx = compiled(QStringLiteral(
        "^[A-Ra-r]{2}(?:[0-9]{2}|[0-9]{2}[A-Xa-x]{2}|[0-9]{2}[A-Xa-x]{2}[0-9]{2})?$"));
    return regEx;
}

const QRegularExpression &Gridsquare::gridExtRegEx()
{
    static const QRegularExpression regEx = compiled(QStringLiteral("^[A-Xa-x]{2}?([0-9]{2})?$"));
    return regEx;
}

const QRegularExpression &Gridsquare::gridVUCCRegEx()
{
    // Whitespace is allowed after each comma but not before; three locators match neither
    // alternative.
    static const QRegularExpression regEx = compiled(QStringLiteral(
        "^[A-Ra-r]{2}(?:[0-9]{2}|[0-9]{2}[A-Xa-x]{2}),[ ]*[A-Ra-r]{2}(?:[0-9]{2}|[0-9]{2}[A-Xa-x]{2})$"
        "|^[A-Ra-r]{2}(?:[0-9]{2}|[0-9]{2}[A-Xa-x]{2}),[ ]*[A-Ra-r]{2}(?:[0-9]{2}|[0-9]{2}[A-Xa-x]{2})"
        ",[ ]*[A-Ra-r]{2}(?:[0-9]{2}|[0-9]{2}[A-Xa-x]{2}),[ ]*[A-Ra-r]{2}(?:[0-9]{2}|[0-9]{2}[A-Xa-x]{2})$"));
    return regEx;
}
