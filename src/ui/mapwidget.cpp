/*
 * Shows a world picture in a graphics view, with a night shade and city lights above it. It draws
 * a red dot for the own station and, on request, a red dot for a target joined to the station by a
 * great-circle line. coordToPoint and radToPoint map longitude linearly to x and latitude to y,
 * and pointToRad turns pixels back into radians for drawLine's interpolation. The scene size comes
 * from the picture's header in the constructor, while the picture, the first overlay and the
 * minute timer wait for the first show. Drawn dots and lines are kept in m_drawnItems, so clear
 * can remove them and draw the own station again.
 */
#include "ui/mapwidget.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/debuglog.h"
#include "data/gridsquare.h"
#include "data/stationprofile.h"
#include "ui/utcclock.h"

TUVO_LOGGING_MODULE("tuvo.ui.mapwidget")

namespace {

const char *const basePicture = ":/res/map/nasabluemarble.jpg";
const QColor lineColor(255, 0, 0, 255);
// The night overlay is recomputed once a minute through redraw.
constexpr int nightOverlayPeriodMs = 60000;
// With f growing by 0.005 each step, the 200 steps cover f from 0 to 0.995. The final lineTo in
// drawLine reaches the target.
constexpr int lineSteps = 200;

// The own station: the centre of the current station profile's locator (invalid without one).
Gridsquare ownStation()
{
    return Gridsquare::mapDisplayGrid(StationProfilesManager::instance()->getCurProfile1().locator);
}

// A vector is scaled to unit length only when it is noticeably off it, so that unit vectors
// keep their exact components.
void normalise(float &x, float &y, float &z)
{
    const float length = std::hypot(x, y, z);
    // A vector of near-zero length is left as it is rather than divided by almost nothing.
    if (std::fabs(length - 1.0f) > 1e-5f && length > 1e-5f) {
        x /= length;
        y /= length;
        z /= length;
    }
}

// The city-lights picture, decoded once per process: the overlay is recomputed every minute.
const QImage &cityLights()
{
    // Converted once to the overlay's format, so each drawImage can composite without converting.
    static const QImage lights = QImage(QStringLiteral(":/res/map/nasaearthlights.jpg"))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return lights;
}

} // namespace

MapWidget::MapWidget(QWidget *parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
{
    setScene(m_scene);
    setStyleSheet(QStringLiteral("background-color: transparent;"));

    // The scene takes the picture's size from its header; decoding it and computing the night
    // side wait for the first showing, so a hidden panel costs neither.
    m_base = m_scene->addPixmap(QPixmap());
    // An unreadable picture gives an invalid size, which leaves a scene that sceneTooSmall
    // rejects.
    m_scene->setSceneRect(QRectF(QPointF(0, 0), QImageReader(QString::fromLatin1(basePicture)).size()));

    // Added after the picture, so it lies above it.
    m_nightOverlay = m_scene->addPixmap(QPixmap());

    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    // Draws the own station's dot at once, since it does not need the decoded picture.
    clear();

    m_minuteTimer = new QTimer(this);
    m_minuteTimer->setInterval(nightOverlayPeriodMs);
    // The timer is started only by the first showEvent.
    connect(m_minuteTimer, &QTimer::timeout, this, &MapWidget::redraw);
}

void MapWidget::setTarget(double lat, double lon)
{
    qCDebug(lcParams) << "setTarget" << lat << lon;

    // Every call starts from just the own station's dot, and a NaN coordinate leaves the map at
    // that.
    clear();
    if (std::isnan(lat) || std::isnan(lon))
        return;

    const QPoint target = coordToPoint(lat, lon);
    drawPoint(target);

    const Gridsquare own = ownStation();
    if (own.isValid()) {
        qCDebug(lcRuntime) << "My QTH" << own.getLatitude() << own.getLongitude();
        const QPoint ownPoint = coordToPoint(own.getLatitude(), own.getLongitude());
        drawPoint(ownPoint);
        drawLine(ownPoint, target);
    }
}

void MapWidget::clear()
{
    TUVO_TRACE_ENTRY;

    // Each drawn item is taken out of the scene before it is deleted. The base picture and the
    // overlay are not in this list and stay.
    for (QGraphicsItem *item : std::as_const(m_drawnItems)) {
        m_scene->removeItem(item);
        delete item;
    }
    m_drawnItems.clear();

    const Gridsquare own = ownStation();
    if (own.isValid())
        drawPoint(coordToPoint(own.getLatitude(), own.getLongitude()));
}

void MapWidget::redraw()
{
    TUVO_TRACE_ENTRY;
    redrawNightOverlay();
}

void MapWidget::resizeEvent(QResizeEvent *event)
{
    // Keeps the whole scene visible, with its aspect ratio, at every widget size.
    fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio);
    QWidget::resizeEvent(event);
}

void MapWidget::showEvent(QShowEvent *event)
{
    // A null pixmap marks the first show, and only then are the picture decoded, the overlay
    // computed and the timer started.
    if (m_base->pixmap().isNull()) {
        m_base->setPixmap(QPixmap(QString::fromLatin1(basePicture)));
        redrawNightOverlay();
        m_minuteTimer->start();
    }
    fitInView(m_scene->sceneRect(), Qt::KeepAspectRatio);
    QWidget::showEvent(event);
}

QPoint MapWidget::coordToPoint(const double lat, const double lon) const
{
    const double width = m_scene->width();
    const double height = m_scene->height();
    // Example: in a 2000 by 1000 scene, latitude 45 and longitude 90 give x = 2000 * 270 / 360 =
    // 1500 and y = 500 - 500 * 0.5 = 250.
    const QPoint point(static_cast<int>(width * (lon + 180.0) / 360.0),
                       static_cast<int>(height / 2.0 - (height / 2.0) * (lat / 90.0)));
    qCDebug(lcRuntime) << "coordToPoint" << lat << lon << "->" << point;
    return point;
}

QPoint MapWidget::radToPoint(const double lat, const double lon) const
{
    if (std::isnan(lat) || std::isnan(lon)) {
        qCDebug(lcRuntime) << "radToPoint" << lat << lon << "-> no position";
        // A NaN coordinate has no position and maps to the top-left corner.
        return QPoint(0, 0);
    }
    const double width = m_scene->width();
    const double height = m_scene->height();
    const QPoint point(static_cast<int>(width * (lon + std::numbers::pi) / (2.0 * std::numbers::pi)),
                       static_cast<int>(height / 2.0 - (height / 2.0) * (2.0 * lat / std::numbers::pi)));
    qCDebug(lcRuntime) << "radToPoint" << lat << lon << "->" << point;
    return point;
}

void MapWidget::pointToRad(const QPoint &point, double &lat, double &lon) const
{
    const double width = m_scene->width();
    const double height = m_scene->height();
    // Divides by one less than the size, so the last row and column map to -pi/2 and pi. Example:
    // (0, 0) gives latitude pi/2 and longitude -pi.
    lat = std::numbers::pi / 2.0 - (point.y() / (height - 1.0)) * std::numbers::pi;
    lon = (point.x() / (width - 1.0)) * 2.0 * std::numbers::pi - std::numbers::pi;
    qCDebug(lcRuntime) << "pointToRad" << point << "->" << lat << lon;
}

void MapWidget::drawPoint(const QPoint &point)
{
    qCDebug(lcParams) << "drawPoint" << point;

    QGraphicsEllipseItem *dot = m_scene->addEllipse(point.x() - 2, point.y() - 2, 4, 4, QPen(lineColor, 1),
                                                    QBrush(lineColor, Qt::SolidPattern));
    m_drawnItems.append(dot);
}

void MapWidget::drawLine(const QPoint &from, const QPoint &to)
{
    qCDebug(lcParams) << "drawLine" << from << to;

    // The inverse projection divides by one pixel less than the scene's size.
    if (sceneTooSmall())
        return;

    const auto addPath = [this](const QPainterPath &path) {
        m_drawnItems.append(m_scene->addPath(path, QPen(lineColor), QBrush(lineColor, Qt::SolidPattern)));
    };

    QPainterPath path(from);
    double lat1 = 0.0;
    double lon1 = 0.0;
    double lat2 = 0.0;
    double lon2 = 0.0;
    pointToRad(from, lat1, lon1);
    pointToRad(to, lat2, lon2);

    const double halfLat = std::sin((lat1 - lat2) / 2.0);
    const double halfLon = std::sin((lon1 - lon2) / 2.0);
    // The central angle between the two ends, by the haversine formula, is used to interpolate
    // along the great circle.
    const double d = 2.0 * std::asin(std::sqrt(halfLat * halfLat + std::cos(lat1) * std::cos(lat2) * halfLon * halfLon));

    double prevLon = lon1;
    double f = 0.0;
    for (int step = 0; step < lineSteps; ++step) {
        // a and b weight the two end vectors so that the point lies a fraction f of the way along
        // the arc.
        const double a = std::sin((1.0 - f) * d) / std::sin(d);
        const double b = std::sin(f * d) / std::sin(d);
        const double x = a * std::cos(lat1) * std::cos(lon1) + b * std::cos(lat2) * std::cos(lon2);
        const double y = a * std::cos(lat1) * std::sin(lon1) + b * std::cos(lat2) * std::sin(lon2);
        const double z = a * std::sin(lat1) + b * std::sin(lat2);
        const double lat = std::atan2(z, std::sqrt(x * x + y * y));
        const double lon = std::atan2(y, x);

        // Equal end points leave no direction (sin d is 0); the step still counts.
        if (std::isnan(lat) || std::isnan(lon))
            continue;

        // A longitude jump of more than pi between steps means the arc crossed from pi to -pi or
        // back.
        if (std::fabs(prevLon - lon) > std::numbers::pi) {
            // The line crosses the date line: finish this piece at one edge, go on from the other.
            const double edge = prevLon > 0.0 ? std::numbers::pi : -std::numbers::pi;
            path.lineTo(radToPoint(lat, edge));
            path.closeSubpath();
            addPath(path);
            path.clear();
            path.moveTo(radToPoint(lat, -edge));
        }

        // Every segment is its own subpath, so the brush fills nothing and only strokes show.
        const QPoint p = radToPoint(lat, lon);
        path.lineTo(p);
        path.moveTo(p);
        prevLon = lon;
        f += 0.005;
    }
    path.lineTo(to);
    path.closeSubpath();
    addPath(path);
}

void MapWidget::redrawNightOverlay()
{
    TUVO_TRACE_ENTRY;

    if (sceneTooSmall()) {
        m_nightOverlay->setPixmap(QPixmap());
        return;
    }

    const QDateTime now = UtcClock::now();
    const QDate date = now.date();
    const int seconds = now.time().msecsSinceStartOfDay() / 1000;
    const int dayOfYear = date.dayOfYear();
    const int daysInYear = date.daysInYear();
    const int dayOfJune21 = QDate(date.year(), 6, 21).dayOfYear();

    constexpr float twoPi = 2.0f * std::numbers::pi_v<float>;
    // Offset by 12 hours, so that at 12:00 UTC the angle is 0 and the sun lies over longitude 0,
    // the middle column.
    const float hourAngle = float((seconds + 43200) % 86400) / 86400.0f * twoPi;
    float sunX = std::cos(hourAngle);
    float sunY = -std::sin(hourAngle);
    // The declination is 23.5 degrees on June 21 and follows a cosine down to -23.5 half a year
    // later, converted to radians. Its tangent as z gives the sun's direction that latitude once
    // the vector is normalised.
    float sunZ = std::tan(23.5f * std::cos(twoPi * float(dayOfYear - dayOfJune21) / float(daysInYear)) / 360.0f * twoPi);
    normalise(sunX, sunY, sunZ);

    const int width = static_cast<int>(m_scene->width());
    const int height = static_cast<int>(m_scene->height());
    // Black with alpha is the same word premultiplied or not; premultiplied paints fastest.
    QImage overlay(width, height, QImage::Format_ARGB32_Premultiplied);

    // The per-pixel sines and cosines depend on the row or the column only.
    std::vector<float> cosPhi(width);
    std::vector<float> sinPhi(width);
    for (int j = 0; j < width; ++j) {
        // phi runs from -pi at the left column to pi at the right. The width - 1 divisor is why
        // sceneTooSmall must be checked first.
        const float phi = float(j) / float(width - 1) * twoPi - std::numbers::pi_v<float>;
        cosPhi[j] = std::cos(phi);
        sinPhi[j] = std::sin(phi);
    }

    for (int i = 0; i < height; ++i) {
        // theta is the angle from the north pole: 0 on the top row and pi on the bottom row.
        const float theta = float(i) / float(height - 1) * std::numbers::pi_v<float>;
        const float sinTheta = std::sin(theta);
        const float cosTheta = std::cos(theta);
        auto *line = reinterpret_cast<QRgb *>(overlay.scanLine(i));
        for (int j = 0; j < width; ++j) {
            float nx = cosPhi[j] * sinTheta;
            float ny = sinPhi[j] * sinTheta;
            float nz = cosTheta;
            normalise(nx, ny, nz);
            // A positive dot product faces the sun and a negative one faces away from it.
            const float dot = nx * sunX + ny * sunY + nz * sunZ;
            line[j] = qRgba(0, 0, 0, nightAlpha(dot));
        }
    }

    // The lights show where the overlay is dark; its alpha stays.
    QPainter painter(&overlay);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.drawImage(0, 0, cityLights());
    painter.end();

    m_nightOverlay->setPixmap(QPixmap::fromImage(overlay));
}

int MapWidget::nightAlpha(float dot)
{
    if (dot <= -0.1f)
        return 255;
    if (dot >= 0.1f)
        return 0;
    // Between -0.1 and 0.1 the alpha follows an eighth-power ramp. At dot 0, fade is 0.5 and alpha
    // is 0. At dot -0.05, fade is 0.75 and alpha is 25.
    const float fade = 1.0f - 5.0f * (dot + 0.1f);
    const float fade2 = fade * fade;
    const float fade4 = fade2 * fade2;
    return static_cast<int>(255.0f * fade4 * fade4);
}

bool MapWidget::sceneTooSmall() const
{
    // Two pixels is the least that the width - 1 and height - 1 divisions in pointToRad and the
    // overlay need.
    return m_scene->width() < 2.0 || m_scene->height() < 2.0;
}

#include "moc_mapwidget.cpp"
