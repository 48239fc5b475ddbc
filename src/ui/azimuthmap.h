#ifndef UI_AZIMUTHMAP_H
#define UI_AZIMUTHMAP_H

#include <QImage>
#include <QPixmap>
#include <QPointF>

// The world as a beam heading sees it: an azimuthal-equidistant projection of an
// equirectangular world picture, centred on the station, north up. A straight line from the
// centre is a great-circle path, its angle from the top is the heading, and the rim of the
// disc is the antipode.
//
// GUI thread only (it hands out pixmaps). One projection costs about a million trigonometric
// evaluations, so pixmapFor() keeps the last one and computes again only for another place.
class AzimuthMap
{
public:
    // size: width and height of the projected picture, in pixels.
    explicit AzimuthMap(int size);

    // The compiled-in world picture, 1200 x 600 pixels, column 0 at 180 W and row 0 at 90 N;
    // decoded on the first call and kept. A null image when the resource cannot be read.
    static QImage worldPicture();

    // The projection of source (equirectangular, any size) centred on latitude and longitude
    // (degrees, north and east positive): size x size pixels in ARGB32, fully transparent
    // outside the inscribed circle. A null image for a null source.
    static QImage project(const QImage &source, double latitude, double longitude, int size);

    // The heading a point of the map scene stands for: degrees clockwise from up, rounded to a
    // whole degree, in 0..360 (a point just left of up gives 360). NaN when the point lies
    // farther than radius from the centre. Scene y grows downward.
    static double headingAt(const QPointF &scenePoint, double radius);

    // The world picture projected for the place, as a pixmap; the last one is reused while the
    // place stays the same. A null pixmap when the world picture is missing.
    QPixmap pixmapFor(double latitude, double longitude);

    int size() const { return m_size; }

private:
    int m_size;
    bool m_cached = false;
    double m_cachedLatitude = 0;
    double m_cachedLongitude = 0;
    QPixmap m_cachedPixmap;
};

#endif // UI_AZIMUTHMAP_H
