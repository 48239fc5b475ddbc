#ifndef UI_MAPPAGECONTROLLER_H
#define UI_MAPPAGECONTROLLER_H

#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QWebEngineView;

namespace MapLayer {
enum Layer
{
    Grid = 1,
    GrayLine = 2,
    Aurora = 4,
    MUF = 8,
    IBP = 16,
    Beam = 32,
    Chat = 64,
    WsjtxCQ = 128,
    Path = 256,
};
Q_DECLARE_FLAGS(Layers, Layer)
} // namespace MapLayer
Q_DECLARE_OPERATORS_FOR_FLAGS(MapLayer::Layers)

struct MapCoordinate
{
    double lat = 0.0;
    double lng = 0.0;
};

struct MapPoint
{
    QString label;   // HTML on the page
    double lat = 0.0;
    double lng = 0.0;
    QString icon;
};

struct MapPath
{
    MapCoordinate from;
    MapCoordinate to;
};

// Drives one embedded map page. Until the map pages exist it loads nothing: it keeps the script
// of every call in order (scripts()) and reports the page loaded once attached.
class MapPageController : public QObject
{
    Q_OBJECT
public:
    MapPageController(const QString &mapId, QObject *parent = nullptr);

    void attach(QWebEngineView *view, MapLayer::Layers layers);
    void drawPoints(const QList<MapPoint> &points);
    void drawHomePoints(const QList<MapPoint> &points);
    void drawShortPaths(const QList<MapPath> &paths);
    void flyToPoint(const MapPoint &point, int zoom);
    void clearGridLayers();
    void redrawGridLayer();
    void setDarkTheme(bool dark);
    void setStaticMapTime(const QDateTime &time);

    QString mapId() const { return m_mapId; }
    // The scripts the page would have run, oldest first.
    const QStringList &scripts() const { return m_scripts; }
    void clearScripts() { m_scripts.clear(); }

signals:
    void loaded(bool ok);

private:
    QString m_mapId;
    QStringList m_scripts;
};

#endif // UI_MAPPAGECONTROLLER_H
