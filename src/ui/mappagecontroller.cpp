#include "ui/mappagecontroller.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.mappagecontroller")

namespace {

QJsonArray pointsJson(const QList<MapPoint> &points)
{
    QJsonArray array;
    for (const MapPoint &point : points)
        array.append(QJsonObject{{"label", point.label}, {"lat", point.lat}, {"lng", point.lng}, {"icon", point.icon}});
    return array;
}

QString compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

MapPageController::MapPageController(const QString &mapId, QObject *parent)
    : QObject(parent)
    , m_mapId(mapId)
{
}

void MapPageController::attach(QWebEngineView *, MapLayer::Layers layers)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << m_mapId << int(layers);
    QTimer::singleShot(0, this, [this]() { emit loaded(true); });
}

void MapPageController::drawPoints(const QList<MapPoint> &points)
{
    m_scripts << QStringLiteral("drawPoints(%1);").arg(compact(pointsJson(points)));
}

void MapPageController::drawHomePoints(const QList<MapPoint> &points)
{
    m_scripts << QStringLiteral("drawPointsGroup2(%1);").arg(compact(pointsJson(points)));
}

void MapPageController::drawShortPaths(const QList<MapPath> &paths)
{
    QJsonArray array;
    for (const MapPath &path : paths)
        array.append(QJsonObject{{"from", QJsonObject{{"lat", path.from.lat}, {"lng", path.from.lng}}},
                                 {"to", QJsonObject{{"lat", path.to.lat}, {"lng", path.to.lng}}}});
    m_scripts << QStringLiteral("drawShortPaths(%1);").arg(compact(array));
}

void MapPageController::flyToPoint(const MapPoint &point, int zoom)
{
    const QString json = QString::fromUtf8(
        QJsonDocument(pointsJson({point}).first().toObject()).toJson(QJsonDocument::Compact));
    m_scripts << QStringLiteral("flyToPoint(%1, %2);").arg(json).arg(zoom);
}

void MapPageController::clearGridLayers()
{
    m_scripts << QStringLiteral("grids_confirmed = %1;grids_worked = %2;").arg(QStringLiteral("[]"), QStringLiteral("[]"));
}

void MapPageController::redrawGridLayer()
{
    m_scripts << QStringLiteral("maidenheadConfWorked.redraw();");
}

void MapPageController::setDarkTheme(bool dark)
{
    m_scripts << QStringLiteral("setMapDarkMode(%1);").arg(dark ? QStringLiteral("true") : QStringLiteral("false"));
}

void MapPageController::setStaticMapTime(const QDateTime &time)
{
    m_scripts << QStringLiteral("setStaticMapTime(new Date(%1));").arg(time.toMSecsSinceEpoch());
}
