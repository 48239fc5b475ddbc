#ifndef SERVICE_GENERICVALUEMAP_H
#define SERVICE_GENERICVALUEMAP_H

#include <QList>

// Samples of a value over the globe, as a provider delivers them: no normalisation of the
// coordinates. Copied by value to the map consumers.
template<typename T>
class GenericValueMap
{
public:
    struct MapPoint
    {
        double longitude = 0.0;   // degrees, as given (may exceed 180)
        double latitude = 0.0;    // degrees
        T value{};
    };

    virtual ~GenericValueMap() = default;

    // Appends a sample unless ignoredValue is given and equals value exactly (0.0 == -0.0, a
    // NaN never matches): providers mark empty cells with such a value.
    virtual void addPoint(double longitude, double latitude, const T &value, const T *ignoredValue)
    {
        if (ignoredValue && value == *ignoredValue)
            return;
        points.append(MapPoint{longitude, latitude, value});
    }

    QList<MapPoint> points;
};

#endif // SERVICE_GENERICVALUEMAP_H
