/*
 * Tests MapWidget's projection between latitude, longitude and a 1200 x 600 scene, the dots and
 * great-circle line it draws for a target, and its night-side overlay. init pins UtcClock to
 * m_now, set to the March 2026 equinox at noon UTC, and selects a station at JO70FB; each test may
 * move m_now before building a widget, and cleanup clears the clock source. The static helpers
 * read MapWidget's m_drawnItems and m_nightOverlay directly, so item counts, drawing order and
 * per-pixel alpha can be checked. The screenshot test renders the shown panel and checks it for
 * picture colours, a dark night side and red line pixels.
 */
#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <limits>
#include <memory>

#include "../common/formtestsetup.h"
#include "../common/screenshot.h"
#include "../common/testdatabase.h"
#include "data/stationprofile.h"
#include "ui/mapwidget.h"
#include "ui/utcclock.h"

namespace {

// Quiet NaN fed to radToPoint and setTarget to check how undefined coordinates are handled.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// An empty locator installs no stations and no current station; any other locator installs one
// station "Home" at it and makes it current, so "XX" gives a current station whose locator is not
// valid.
void useLocator(const QString &locator)
{
    if (locator.isEmpty())
        FormTestSetup::useStations({}, QString());
    else
        FormTestSetup::useStations({FormTestSetup::stationAt(QStringLiteral("Home"), locator)}, QStringLiteral("Home"));
}

// Mean of red, green and blue over every pixel of area, from 0 for black to 255 for white; area
// must lie inside image.
double brightness(const QImage &image, const QRect &area)
{
    double sum = 0.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum += c.red() + c.green() + c.blue();
        }
    }
    // QRect's right and bottom are inclusive, so width times height is the pixel count the loops
    // visit: QRect(0, 0, 20, 80) runs x 0..19 and y 0..79, 1600 pixels.
    return sum / (3.0 * area.width() * area.height());
}

} // namespace

class MapWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void coordToPoint_data();
    void coordToPoint();
    void radToPointWithNaN();
    void pointToRadInvertsCoordToPoint();
    void targetWithNaNKeepsOwnDot();
    void targetWithoutOwnLocator_data();
    void targetWithoutOwnLocator();
    void lineAcrossDateLine();
    void lineBetweenEqualPoints();
    void overlayAtFixedInstants_data();
    void overlayAtFixedInstants();
    void nightAlpha_data();
    void nightAlpha();
    void minuteTimerRedrawsOverlayOnly();
    void hiddenMapDecodesNothing();
    void sceneTooSmallDrawsNoOverlayOrLine_data();
    void sceneTooSmallDrawsNoOverlayOrLine();
    void screenshot();

private:
    // Copy of the widget's list of items drawn for the target, in the order they were added.
    static QList<QGraphicsItem *> drawn(const MapWidget &map) { return map.m_drawnItems; }
    // Converted to an image so per-pixel alpha can be read; a pixmap not yet computed gives a null
    // image.
    static QImage overlay(const MapWidget &map) { return map.m_nightOverlay->pixmap().toImage(); }
    static QList<QGraphicsPathItem *> paths(const MapWidget &map);

    // Created once for the whole run in initTestCase, not per test.
    std::unique_ptr<TestDatabase> m_db;
    // The instant UtcClock reports; changing it moves time for every later clock read without
    // installing a new source.
    QDateTime m_now;
};

void MapWidgetTest::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void MapWidgetTest::init()
{
    m_now = QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC);
    // The lambda captures this and reads m_now on every call rather than copying the time once.
    UtcClock::setSource([this] { return m_now; });
    useLocator(QStringLiteral("JO70FB"));
}

void MapWidgetTest::cleanup()
{
    // Removes the lambda that captures this, so it is not left installed once the test object is
    // gone.
    UtcClock::setSource({});
}

QList<QGraphicsPathItem *> MapWidgetTest::paths(const MapWidget &map)
{
    QList<QGraphicsPathItem *> found;
    for (QGraphicsItem *item : map.m_drawnItems) {
        // qgraphicsitem_cast matches on the item's type(), so the ellipse dots are skipped and
        // only line pieces are collected.
        if (auto *path = qgraphicsitem_cast<QGraphicsPathItem *>(item))
            found << path;
    }
    return found;
}

void MapWidgetTest::coordToPoint_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QPoint>("point");

    // The rows fit x = (lon + 180) * 1200 / 360 and y = (90 - lat) * 600 / 180, about 3.33 pixels
    // per degree; for 45, 90: x = 270 * 10 / 3 = 900, y = 45 * 10 / 3 = 150.
    QTest::newRow("0, 0: centre") << 0.0 << 0.0 << QPoint(600, 300);
    QTest::newRow("90, -180: top left") << 90.0 << -180.0 << QPoint(0, 0);
    QTest::newRow("-90, 180: bottom right") << -90.0 << 180.0 << QPoint(1200, 600);
    QTest::newRow("45, 90") << 45.0 << 90.0 << QPoint(900, 150);
    // Truncated toward zero, not rounded.
    QTest::newRow("just short of a pixel") << 0.1 << -179.71 << QPoint(0, 299);
    // x = 380 * 10 / 3 = 1266.7 and y = -10 * 10 / 3 = -33.3, each truncated toward zero.
    QTest::newRow("outside the picture: no range check") << 100.0 << 200.0 << QPoint(1266, -33);
}

void MapWidgetTest::coordToPoint()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(QPoint, point);
    MapWidget map;
    QCOMPARE(map.coordToPoint(lat, lon), point);
    // The radian entry point must land on the same pixel as the degree one for the same angle.
    QCOMPARE(map.radToPoint(qDegreesToRadians(lat), qDegreesToRadians(lon)), point);
}

void MapWidgetTest::radToPointWithNaN()
{
    MapWidget map;
    // Any NaN input gives the origin pixel, the same pixel as 90 N 180 W.
    QCOMPARE(map.radToPoint(notANumber, 0.5), QPoint(0, 0));
    QCOMPARE(map.radToPoint(0.5, notANumber), QPoint(0, 0));
    QCOMPARE(map.radToPoint(notANumber, notANumber), QPoint(0, 0));
}

void MapWidgetTest::pointToRadInvertsCoordToPoint()
{
    MapWidget map;
    // One pixel spans 0.3 degrees each way, so a coordinate's pixel mapped back may be off by up
    // to that much; 1e-9 absorbs floating error.
    const double pixelLat = 180.0 / 600.0;
    const double pixelLon = 360.0 / 1200.0;
    // The odd steps sample pixels at uneven offsets, and the half-degree margin keeps the grid off
    // the poles and the date line.
    for (double lat = -89.5; lat <= 89.5; lat += 7.3) {
        for (double lon = -179.5; lon <= 179.5; lon += 11.7) {
            double latRad = 0.0;
            double lonRad = 0.0;
            map.pointToRad(map.coordToPoint(lat, lon), latRad, lonRad);
            QVERIFY2(std::fabs(qRadiansToDegrees(latRad) - lat) <= pixelLat + 1e-9
                         && std::fabs(qRadiansToDegrees(lonRad) - lon) <= pixelLon + 1e-9,
                     qPrintable(QStringLiteral("%1, %2 -> %3, %4")
                                    .arg(lat).arg(lon).arg(qRadiansToDegrees(latRad)).arg(qRadiansToDegrees(lonRad))));
        }
    }
    // The last column and row are the edges.
    double latRad = 0.0;
    double lonRad = 0.0;
    // The last pixel maps to exactly -90 and +180, which fits scaling by 599 and 1199 rather than
    // 600 and 1200: 90 - 599 * 180 / 599 = -90.
    map.pointToRad(QPoint(1199, 599), latRad, lonRad);
    QCOMPARE(latRad, -M_PI / 2);
    QCOMPARE(lonRad, M_PI);
}

void MapWidgetTest::targetWithNaNKeepsOwnDot()
{
    MapWidget map;
    map.setTarget(40.0, -120.0);
    // Own dot, target dot, own dot again, one line piece.
    QCOMPARE(drawn(map).size(), 4);

    // A NaN target removes the target dot and the line, leaving the own station's dot as the only
    // drawn item.
    map.setTarget(notANumber, 10.0);
    QCOMPARE(drawn(map).size(), 1);
    auto *dot = qgraphicsitem_cast<QGraphicsEllipseItem *>(drawn(map).constFirst());
    QVERIFY(dot);
    // JO70FB: 50.06 N, 14.46 E.
    QCOMPARE(dot->rect().center().toPoint(), map.coordToPoint(50.0625, 14.4583));
    QCOMPARE(map.scene()->items().size(), 3);   // the picture, the night side and the dot
}

void MapWidgetTest::targetWithoutOwnLocator_data()
{
    QTest::addColumn<QString>("locator");
    // Both rows leave no usable own position, so the widget starts with nothing drawn.
    QTest::newRow("no station profile") << QString();
    QTest::newRow("locator not valid") << QStringLiteral("XX");
}

void MapWidgetTest::targetWithoutOwnLocator()
{
    QFETCH(QString, locator);
    useLocator(locator);
    MapWidget map;
    QVERIFY(drawn(map).isEmpty());
    // With no own station the target gets only a red 4 x 4 dot centred on its pixel and no line.
    map.setTarget(-33.9, 18.4);
    QCOMPARE(drawn(map).size(), 1);
    auto *dot = qgraphicsitem_cast<QGraphicsEllipseItem *>(drawn(map).constFirst());
    QVERIFY(dot);
    QCOMPARE(dot->rect(), QRectF(map.coordToPoint(-33.9, 18.4) - QPoint(2, 2), QSizeF(4, 4)));
    QCOMPARE(dot->brush().color(), QColor(255, 0, 0));
}

void MapWidgetTest::lineAcrossDateLine()
{
    // PM95: 35.5 N, 139 E, to 40 N 120 W across the Pacific.
    useLocator(QStringLiteral("PM95"));
    MapWidget map;
    map.setTarget(40.0, -120.0);

    // Own dot, target dot, own dot again, then the two pieces the line is cut into where it leaves
    // one side of the map and re-enters the other.
    const QList<QGraphicsItem *> items = drawn(map);
    QCOMPARE(items.size(), 5);
    const QList<QGraphicsPathItem *> pieces = paths(map);
    QCOMPARE(pieces.size(), 2);
    QCOMPARE(items.at(3), pieces.at(0));
    QCOMPARE(items.at(4), pieces.at(1));

    // The first piece ends at the right edge, the second starts at the left edge.
    const QPainterPath west = pieces.at(0)->path();
    const QPainterPath east = pieces.at(1)->path();
    // The western piece starts at the own station's pixel and runs to x 1200; the eastern one
    // restarts at x 0 and stays inside the picture.
    QCOMPARE(west.elementAt(0).x, double(map.coordToPoint(35.5, 139.0).x()));
    QCOMPARE(west.boundingRect().right(), 1200.0);
    QCOMPARE(east.elementAt(0).x, 0.0);
    QVERIFY(east.boundingRect().right() < 1200.0);
    QCOMPARE(west.boundingRect().left(), double(map.coordToPoint(35.5, 139.0).x()));
    QCOMPARE(east.currentPosition().toPoint(), east.elementAt(east.elementCount() - 1).operator QPointF().toPoint());
    // The path ends at the target.
    bool endsAtTarget = false;
    // Every element is tried, since after rounding to whole pixels any one of them may hit the
    // target pixel.
    for (int i = 0; i < east.elementCount(); ++i)
        endsAtTarget |= QPointF(east.elementAt(i)).toPoint() == map.coordToPoint(40.0, -120.0);
    QVERIFY(endsAtTarget);
    QCOMPARE(pieces.at(0)->pen().color(), QColor(255, 0, 0));
}

void MapWidgetTest::lineBetweenEqualPoints()
{
    MapWidget map;
    // The centre of JO70FB, the own station.
    map.setTarget(50.0625, 14.4583);
    // Even with target and station on one pixel, the three dots and a single line piece are drawn.
    QCOMPARE(drawn(map).size(), 4);
    const QList<QGraphicsPathItem *> pieces = paths(map);
    QCOMPARE(pieces.size(), 1);
    // Every step was skipped: the piece never leaves the station.
    const QPainterPath piece = pieces.constFirst()->path();
    QCOMPARE(piece.length(), 0.0);
    for (int i = 0; i < piece.elementCount(); ++i)
        QCOMPARE(QPointF(piece.elementAt(i)).toPoint(), map.coordToPoint(50.0625, 14.4583));
}

void MapWidgetTest::overlayAtFixedInstants_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<int>("alpha");

    const QDate equinox(2026, 3, 20);
    // Alpha 0 is day, 255 night; at the equinox at noon UTC the sun stands over 0 degrees
    // longitude, so the centre (x 600) is lit and x 2 near the date line is dark.
    QTest::newRow("centre at noon UTC: day") << QDateTime(equinox, QTime(12, 0), Qt::UTC) << QPoint(600, 300) << 0;
    QTest::newRow("centre at midnight UTC: night") << QDateTime(equinox, QTime(0, 0), Qt::UTC) << QPoint(600, 300) << 255;
    QTest::newRow("date line at noon UTC: night") << QDateTime(equinox, QTime(12, 0), Qt::UTC) << QPoint(2, 300) << 255;
    // At 18:00 UTC the sun stands over 90 W.
    QTest::newRow("90 W at 18:00 UTC: day") << QDateTime(equinox, QTime(18, 0), Qt::UTC) << QPoint(300, 300) << 0;
    QTest::newRow("90 E at 18:00 UTC: night") << QDateTime(equinox, QTime(18, 0), Qt::UTC) << QPoint(900, 300) << 255;
    // In June the north pole stays lit at midnight and at noon, in December it stays dark, and the
    // south pole shows the reverse.
    QTest::newRow("north pole, June solstice, midnight") << QDateTime(QDate(2026, 6, 21), QTime(0, 0), Qt::UTC) << QPoint(600, 0) << 0;
    QTest::newRow("north pole, June solstice, noon") << QDateTime(QDate(2026, 6, 21), QTime(12, 0), Qt::UTC) << QPoint(0, 0) << 0;
    QTest::newRow("north pole, December") << QDateTime(QDate(2026, 12, 21), QTime(12, 0), Qt::UTC) << QPoint(600, 0) << 255;
    QTest::newRow("south pole, December") << QDateTime(QDate(2026, 12, 21), QTime(0, 0), Qt::UTC) << QPoint(600, 599) << 0;
}

void MapWidgetTest::overlayAtFixedInstants()
{
    QFETCH(QDateTime, now);
    QFETCH(QPoint, pixel);
    QFETCH(int, alpha);

    m_now = now;
    MapWidget map;
    // The overlay is computed only once the widget is shown, so show comes before reading it.
    map.show();
    const QImage image = overlay(map);
    QCOMPARE(image.size(), QSize(1200, 600));
    QCOMPARE(image.pixelColor(pixel).alpha(), alpha);
}

void MapWidgetTest::nightAlpha_data()
{
    QTest::addColumn<float>("dot");
    QTest::addColumn<int>("alpha");

    // Up to -0.1 the night is fully opaque, from 0 upward fully clear, and values in between get
    // partial alpha: -0.05 gives 25.
    QTest::newRow("-1: midnight") << -1.0f << 255;
    QTest::newRow("-0.1: edge of night") << -0.1f << 255;
    QTest::newRow("-0.05: twilight") << -0.05f << 25;
    QTest::newRow("0: terminator") << 0.0f << 0;
    QTest::newRow("0.05") << 0.05f << 0;
    QTest::newRow("0.1") << 0.1f << 0;
    QTest::newRow("1: noon") << 1.0f << 0;
}

void MapWidgetTest::nightAlpha()
{
    QFETCH(float, dot);
    QFETCH(int, alpha);
    QCOMPARE(MapWidget::nightAlpha(dot), alpha);
}

void MapWidgetTest::minuteTimerRedrawsOverlayOnly()
{
    // Midnight UTC puts the centre pixel in the night, so its alpha starts at 255 before the timer
    // is tested.
    m_now = QDateTime(QDate(2026, 3, 20), QTime(0, 0), Qt::UTC);
    MapWidget map;
    map.show();
    map.setTarget(40.0, -120.0);
    const QList<QGraphicsItem *> before = drawn(map);
    QCOMPARE(overlay(map).pixelColor(600, 300).alpha(), 255);

    // The first QTimer child of the widget, which must tick once a minute and repeat.
    QTimer *timer = map.findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 60000);
    QVERIFY(timer->isActive() && !timer->isSingleShot());

    m_now = QDateTime(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC);
    QSignalSpy ticks(timer, &QTimer::timeout);
    // m_now is already noon, so the tick that a 1 ms interval brings on reads the new time;
    // stopping afterwards keeps further ticks from running.
    timer->setInterval(1);
    QVERIFY(ticks.wait(5000));
    timer->stop();
    QCOMPARE(overlay(map).pixelColor(600, 300).alpha(), 0);
    // The tick rebuilt the overlay only: the drawn dots and line are the very same item pointers
    // as before.
    QCOMPARE(drawn(map), before);
}

// A panel that is never shown decodes no picture, computes no night side and keeps no timer,
// yet places the dots and the line; its first showing makes the rest.
void MapWidgetTest::hiddenMapDecodesNothing()
{
    m_now = QDateTime(QDate(2026, 3, 20), QTime(0, 0), Qt::UTC);
    MapWidget map;
    map.setTarget(40.0, -120.0);
    // The scene rect is set without showing, so dots and line can be placed before any painting.
    QCOMPARE(map.scene()->sceneRect(), QRectF(0, 0, 1200, 600));
    QCOMPARE(paths(map).size(), 1);
    QVERIFY(map.m_nightOverlay->pixmap().isNull());
    const auto pictures = [&map] {
        int count = 0;
        for (QGraphicsItem *item : map.scene()->items()) {
            // Counts pixmap items whose pixmap is loaded, so the world picture and the night
            // overlay each add one once computed.
            auto *pixmap = dynamic_cast<QGraphicsPixmapItem *>(item);
            count += pixmap && !pixmap->pixmap().isNull();
        }
        return count;
    };
    QCOMPARE(pictures(), 0);
    QTimer *timer = map.findChild<QTimer *>();
    QVERIFY(timer && !timer->isActive());

    map.show();
    // Showing decodes the picture and computes the overlay (2), and starts the minute timer.
    QCOMPARE(pictures(), 2);
    QCOMPARE(overlay(map).pixelColor(600, 300).alpha(), 255);
    QVERIFY(timer->isActive());
}

void MapWidgetTest::sceneTooSmallDrawsNoOverlayOrLine_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<bool>("drawn");

    // A side of one pixel leaves the per-pixel steps a zero divisor, so neither overlay nor line
    // is made; 2 x 2 is the smallest that draws.
    QTest::newRow("1 x 600") << QSizeF(1, 600) << false;
    QTest::newRow("1200 x 1") << QSizeF(1200, 1) << false;
    QTest::newRow("2 x 2") << QSizeF(2, 2) << true;
}

void MapWidgetTest::sceneTooSmallDrawsNoOverlayOrLine()
{
    QFETCH(QSizeF, size);
    QFETCH(bool, drawn);

    MapWidget map;
    map.scene()->setSceneRect(QRectF(QPointF(0, 0), size));
    // Called directly so the overlay is rebuilt for the new scene rect without showing the widget.
    map.redraw();
    map.setTarget(40.0, -120.0);
    // The per-pixel steps divide by one pixel less than the size.
    QCOMPARE(!map.m_nightOverlay->pixmap().isNull(), drawn);
    QCOMPARE(!paths(map).isEmpty(), drawn);
    // The three dots stay.
    QCOMPARE(this->drawn(map).size() - paths(map).size(), 3);
}

void MapWidgetTest::screenshot()
{
    // 12:00 UTC at the equinox: Europe and Africa in daylight, the Pacific in the night.
    useLocator(QStringLiteral("JO70FB"));
    MapWidget map;
    // Slightly larger than the 1200 x 600 scene, so the whole picture fits in the view.
    map.resize(1202, 602);
    map.show();
    // Waits until the window is exposed, so grab renders painted content.
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    // New York.
    map.setTarget(40.7, -74.0);

    Screenshot shot(QStringLiteral("map-panel.png"), Screenshot::Keep::Always);
    const QImage image = map.grab().toImage();
    QVERIFY(shot.save(image));

    // Maps a coordinate through its scene pixel into view coordinates, the coordinates of the
    // grabbed image.
    const auto toImage = [&map](double lat, double lon) {
        return map.mapFromScene(QPointF(map.coordToPoint(lat, lon)));
    };

    // The picture: many colours over the day side.
    QSet<QRgb> colours;
    const QPoint africa = toImage(10.0, 20.0);
    // Every second pixel of an 80 x 80 square around 10 N 20 E; masking with 0xf0f0f0 keeps the
    // top four bits of each channel, so near-identical shades count once and more than 30 values
    // means a picture, not a flat fill.
    for (int y = africa.y() - 40; y < africa.y() + 40; y += 2) {
        for (int x = africa.x() - 40; x < africa.x() + 40; x += 2)
            colours.insert(image.pixel(x, y) & 0xf0f0f0);
    }
    QVERIFY2(colours.size() > 30, "no world picture");

    // The night side: the Pacific at noon UTC is far darker than the Atlantic.
    const QPoint pacific = toImage(0.0, 175.0);
    const QPoint atlantic = toImage(0.0, -20.0);
    // 20 x 80 strips centred on each point; the night strip must average less than half the day
    // strip's brightness.
    const double night = brightness(image, QRect(pacific - QPoint(10, 40), QSize(20, 80)));
    const double day = brightness(image, QRect(atlantic - QPoint(10, 40), QSize(20, 80)));
    QVERIFY2(night * 2.0 < day, qPrintable(QStringLiteral("night %1 day %2").arg(night).arg(day)));

    // The line: red pixels along the great circle over the North Atlantic.
    int red = 0;
    const QPoint from = toImage(50.0625, 14.4583);
    const QPoint to = toImage(40.7, -74.0);
    // From 60 pixels above the higher station down to the lower one, and between them with 10
    // pixels spared at each end so the dots are not counted as line.
    for (int y = std::min(from.y(), to.y()) - 60; y <= std::max(from.y(), to.y()); ++y) {
        for (int x = to.x() + 10; x <= from.x() - 10; ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    QVERIFY2(red > 100, qPrintable(QStringLiteral("red pixels: %1").arg(red)));
}

QTEST_MAIN(MapWidgetTest)
#include "tst_mapwidget.moc"
