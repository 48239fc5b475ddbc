#ifndef DATA_GRIDSQUARE_H
#define DATA_GRIDSQUARE_H

#include <QString>

class LogLocale;
class QRegularExpression;

// A Maidenhead locator with its position. Built from a locator of 2, 4, 6 or 8 characters it
// holds the centre of that square; built from a position it holds that very position and its
// 6-character locator. Latitude and longitude are NaN while the value is not valid. Distances
// are kilometres on a sphere whose half circumference is 20016 km; bearings are degrees from
// true north, clockwise, in [0, 360). A plain value: copy freely, use on any thread.
class Gridsquare
{
public:
    Gridsquare();
    explicit Gridsquare(const QString &locator);
    Gridsquare(double latitude, double longitude);

    QString getGrid() const { return m_grid; }
    double getLatitude() const { return m_latitude; }
    double getLongitude() const { return m_longitude; }
    bool isValid() const { return m_valid; }

    // Each returns false, and 0 in the out-parameter, when this value or the other one is not
    // valid.
    bool distanceTo(double latitude, double longitude, double &distanceKm) const;
    bool distanceTo(const Gridsquare &other, double &distanceKm) const;
    bool bearingTo(double latitude, double longitude, double &bearingDeg) const;
    bool bearingTo(const Gridsquare &other, double &bearingDeg) const;

    // Kilometres in the operator's unit; unit receives "km" or "miles", translated.
    static double distance2localeUnitDistance(double km, QString &unit, const LogLocale &locale);
    // Factor from kilometres to the operator's unit.
    static double localeDistanceCoef(const LogLocale &locale);
    // What a map draws for a stored locator: longer locators fall back to their 8-character
    // square.
    static Gridsquare mapDisplayGrid(const QString &locator);

    // Locator of 2, 4, 6 or 8 characters, either case.
    static const QRegularExpression &gridRegEx();
    // Extension beyond 8 characters: two letters A-X, optionally two digits.
    static const QRegularExpression &gridExtRegEx();
    // Two or four comma-separated locators of 4 or 6 characters.
    static const QRegularExpression &gridVUCCRegEx();

private:
    QString m_grid;
    bool m_valid = false;
    double m_latitude;
    double m_longitude;
};

#endif // DATA_GRIDSQUARE_H
