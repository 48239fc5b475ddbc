// The rotator panel's world map: the azimuthal-equidistant projection of a synthetic picture
// whose colours encode their own column and row, checked against the forward great-circle
// formulas; the transparent rim; the heading of a point of the map; the compiled-in picture.

#include <cmath>
#include <numbers>

#include <QTest>

#include "ui/azimuthmap.h"

namespace {

constexpr double pi = std::numbers::pi;
constexpr int mapSize = 1000;

// 1200 x 600 like the real picture; red and green hold the low bytes of column and row, blue
// their high bits.
QImage codedPicture(int width = 1200, int height = 600)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            image.setPixel(column, row,
                           qRgba(column & 0xff, row & 0xff, ((column >> 8) << 4) | (row >> 8), 255));
    }
    return image;
}

QPoint sourceOf(QRgb pixel)
{
    return QPoint(qRed(pixel) | ((qBlue(pixel) >> 4) << 8), qGreen(pixel) | ((qBlue(pixel) & 0xf) << 8));
}

// Where the line from the station through a map pixel ends, by the forward formulas of a great
// circle: heading and angular distance from the pixel's place on the map, then the
// destination's latitude and its longitude as the station's plus the difference (not brought
// back into -180..180, as the map's own formula leaves it). Gives the fractional column and
// row of an equirectangular picture of width x height, column 0 at 180 W and row 0 at 90 N.
QPointF expectedSource(double latitude, double longitude, int i, int j, int width, int height)
{
    const double x = (double(i) / mapSize - 0.5) * 2.0 * pi;
    const double y = (double(j) / mapSize - 0.5) * 2.0 * pi;
    const double distance = std::hypot(x, y);
    const double heading = std::atan2(x, -y);
    const double lat1 = latitude * pi / 180.0;
    const double lon1 = longitude * pi / 180.0;
    const double lat2 = std::asin(std::sin(lat1) * std::cos(distance)
                                  + std::cos(lat1) * std::sin(distance) * std::cos(heading));
    const double lon2 = lon1 + std::atan2(std::sin(heading) * std::sin(distance) * std::cos(lat1),
                                          std::cos(distance) - std::sin(lat1) * std::sin(lat2));
    return QPointF((lon2 + pi) / (2.0 * pi) * width, (pi / 2.0 - lat2) / pi * height);
}

// The picture cell of a fractional position as the map picks it: cut toward zero, then
// wrapped round. True when the position lies so near a cell's edge that rounding may put it
// either side.
bool cellOf(double position, int extent, int *cell)
{
    const int cut = static_cast<int>(std::trunc(position));
    *cell = (extent + cut % extent) % extent;
    return std::fabs(position - std::round(position)) < 1e-6;
}

} // namespace

class TestAzimuthMap : public QObject
{
    Q_OBJECT

private slots:
    void centreOfAStationOnTheEquator();
    void projectionFollowsTheGreatCircles_data();
    void projectionFollowsTheGreatCircles();
    void outsideTheDiscIsTransparent_data();
    void outsideTheDiscIsTransparent();
    void nullPictureGivesNullMap();
    void headingAt_data();
    void headingAt();
    void worldPictureAndReuse();
};

void TestAzimuthMap::centreOfAStationOnTheEquator()
{
    const QImage map = AzimuthMap::project(codedPicture(), 0.0, 0.0, mapSize);
    QCOMPARE(map.size(), QSize(mapSize, mapSize));
    QCOMPARE(sourceOf(map.pixel(500, 500)), QPoint(600, 300));
    // Straight north a quarter of the way round: the pole, the picture's top row.
    QCOMPARE(sourceOf(map.pixel(500, 250)), QPoint(600, 0));
}

void TestAzimuthMap::projectionFollowsTheGreatCircles_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QSize>("pictureSize");

    QTest::newRow("Fairbanks, 64.8 N 147.7 W") << 64.8375 << -147.7164 << QSize(1200, 600);
    QTest::newRow("Ushuaia, 54.8 S 68.3 W") << -54.8019 << -68.3030 << QSize(1200, 600);
    QTest::newRow("Svalbard, 78.2 N 15.6 E") << 78.2232 << 15.6267 << QSize(1200, 600);
    QTest::newRow("Prague on a smaller picture") << 50.0755 << 14.4378 << QSize(720, 360);
}

void TestAzimuthMap::projectionFollowsTheGreatCircles()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QSize, pictureSize);

    const QImage map = AzimuthMap::project(codedPicture(pictureSize.width(), pictureSize.height()), latitude,
                                           longitude, mapSize);
    int checked = 0;
    // A grid of pixels over the whole disc, the centre and the rim's neighbourhood included.
    for (int j = 3; j < mapSize; j += 37) {
        for (int i = 1; i < mapSize; i += 41) {
            const double dx = i - 500.0;
            const double dy = j - 500.0;
            if (dx * dx + dy * dy >= 499.0 * 499.0)
                continue;
            const QPointF expected = expectedSource(latitude, longitude, i, j, pictureSize.width(),
                                                    pictureSize.height());
            int column = 0;
            int row = 0;
            const bool columnOnEdge = cellOf(expected.x(), pictureSize.width(), &column);
            const bool rowOnEdge = cellOf(expected.y(), pictureSize.height(), &row);
            if (columnOnEdge || rowOnEdge)
                continue;
            const QPoint got = sourceOf(map.pixel(i, j));
            QVERIFY2(got == QPoint(column, row),
                     qPrintable(QStringLiteral("pixel (%1, %2): source (%3, %4), expected (%5, %6)")
                                    .arg(i).arg(j).arg(got.x()).arg(got.y()).arg(column).arg(row)));
            QCOMPARE(qAlpha(map.pixel(i, j)), 255);
            ++checked;
        }
    }
    QVERIFY(checked > 400);
}

void TestAzimuthMap::outsideTheDiscIsTransparent_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("equator") << 0.0 << 0.0;
    QTest::newRow("far north and west") << 71.3 << -156.8;
}

void TestAzimuthMap::outsideTheDiscIsTransparent()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);

    const QImage map = AzimuthMap::project(codedPicture(), latitude, longitude, mapSize);
    QCOMPARE(map.format(), QImage::Format_ARGB32);
    for (const QPoint &corner : {QPoint(0, 0), QPoint(999, 0), QPoint(0, 999), QPoint(999, 999)})
        QCOMPARE(map.pixel(corner), qRgba(0, 0, 0, 0));
    // Every pixel, the rim at every position round it: beyond 500 pixels from the centre
    // nothing, inside it the picture. Pixels exactly 500 away may go either way.
    int transparent = 0;
    for (int j = 0; j < mapSize; ++j) {
        for (int i = 0; i < mapSize; ++i) {
            const int squared = (i - 500) * (i - 500) + (j - 500) * (j - 500);
            const QRgb pixel = map.pixel(i, j);
            if (squared > 500 * 500) {
                if (pixel != qRgba(0, 0, 0, 0))
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) outside the disc is drawn").arg(i).arg(j)));
                ++transparent;
            } else if (squared < 500 * 500 && qAlpha(pixel) != 255) {
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) inside the disc is not drawn").arg(i).arg(j)));
            }
        }
    }
    // The square less the inscribed circle: 1 - pi/4 of it.
    QVERIFY(std::abs(transparent - int(1000000 * (1 - pi / 4))) < 2000);
}

void TestAzimuthMap::nullPictureGivesNullMap()
{
    QVERIFY(AzimuthMap::project(QImage(), 50.0, 14.0, mapSize).isNull());
}

void TestAzimuthMap::headingAt_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("heading");   // NaN: no heading

    const double nothing = qQNaN();
    QTest::newRow("north") << QPointF(0, -50) << 0.0;
    QTest::newRow("east") << QPointF(50, 0) << 90.0;
    QTest::newRow("south") << QPointF(0, 50) << 180.0;
    QTest::newRow("west") << QPointF(-50, 0) << 270.0;
    QTest::newRow("outside the circle") << QPointF(150, 0) << nothing;
    QTest::newRow("on the rim") << QPointF(100, 0) << 90.0;
    QTest::newRow("just beyond the rim") << QPointF(100.001, 0) << nothing;
    QTest::newRow("beyond the rim diagonally") << QPointF(70.8, -70.8) << nothing;
    QTest::newRow("inside the rim diagonally") << QPointF(70.7, -70.7) << 45.0;
    // Round to whole degrees, halves up; just left of north is 360, not 0.
    const auto at = [](double degrees) {
        const double radians = degrees * std::numbers::pi / 180.0;
        return QPointF(60.0 * std::sin(radians), -60.0 * std::cos(radians));
    };
    QTest::newRow("just left of north") << QPointF(-0.1, -50) << 360.0;
    QTest::newRow("359.4") << at(359.4) << 359.0;
    QTest::newRow("359.6") << at(359.6) << 360.0;
    QTest::newRow("0.4") << at(0.4) << 0.0;
    QTest::newRow("0.6") << at(0.6) << 1.0;
    QTest::newRow("19.6") << at(19.6) << 20.0;
    QTest::newRow("89.4") << at(89.4) << 89.0;
    QTest::newRow("180.6") << at(180.6) << 181.0;
    QTest::newRow("269.5 and a hair") << at(269.5001) << 270.0;
}

void TestAzimuthMap::headingAt()
{
    QFETCH(QPointF, point);
    QFETCH(double, heading);

    const double got = AzimuthMap::headingAt(point, 100.0);
    if (std::isnan(heading)) {
        QVERIFY2(std::isnan(got), qPrintable(QString::number(got)));
    } else {
        QCOMPARE(got, heading);
        QVERIFY(!std::signbit(got));
    }
}

void TestAzimuthMap::worldPictureAndReuse()
{
    const QImage picture = AzimuthMap::worldPicture();
    QCOMPARE(picture.size(), QSize(1200, 600));
    // Row 0 is the Arctic, row 300 the equator: ice is bright, the Pacific west of Ecuador dark.
    QVERIFY(qGray(picture.pixel(600, 2)) > 150);
    QVERIFY(qBlue(picture.pixel(260, 300)) > qRed(picture.pixel(260, 300)));

    AzimuthMap map(200);
    const QPixmap first = map.pixmapFor(50.0, 14.0);
    QCOMPARE(first.size(), QSize(200, 200));
    QCOMPARE(map.pixmapFor(50.0, 14.0).cacheKey(), first.cacheKey());
    const QPixmap elsewhere = map.pixmapFor(-33.9, 18.4);
    QVERIFY(elsewhere.cacheKey() != first.cacheKey());
    QCOMPARE(elsewhere.toImage(),
             QPixmap::fromImage(AzimuthMap::project(picture, -33.9, 18.4, 200)).toImage());
}

QTEST_MAIN(TestAzimuthMap)

#include "tst_azimuthmap.moc"
