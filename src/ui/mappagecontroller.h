#ifndef UI_MAPPAGECONTROLLER_H
#define UI_MAPPAGECONTROLLER_H

#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWebChannel>

class QWebEngineView;
class WebEnginePage;

namespace MapLayer {
// Layers the page's layer control can switch; each has the key of its page global.
enum Layer
{
    Grid = 1,
    GrayLine = 2,
    Aurora = 4,
    MUF = 8,
    IBP = 16,
    Beam = 32,
    Chat = 64,
    WSJTX = 128,
    Path = 256,
};
Q_DECLARE_FLAGS(Layers, Layer)
} // namespace MapLayer
Q_DECLARE_OPERATORS_FOR_FLAGS(MapLayer::Layers)

struct MapCoordinate
{
    double lat = 0.0;   // degrees, north positive
    double lng = 0.0;   // degrees, east positive
};

struct MapPoint
{
    QString label;              // plain text; a line feed shows as a line break
    MapCoordinate coordinate;
    QString icon;               // a name of the page's icons, empty for the default marker
};

struct MapPath
{
    MapCoordinate from;
    MapCoordinate to;
};

struct MapHeatPoint
{
    double lat = 0.0;
    double lng = 0.0;
    double count = 0.0;   // intensity, 0 to 100
};

// The one way into the embedded world map page (res/map/onlinemap.html). Every drawing request
// becomes one JavaScript statement; statements given before the page has loaded wait, in call
// order, and run at the first successful load, followed by the page's configuration. The page
// talks back through the web channel object "mapBridge", whose calls come out as signals. Layer
// switches are kept per map id in the settings store. GUI thread only.
class MapPageController : public QObject
{
    Q_OBJECT
public:
    explicit MapPageController(const QString &mapId, QObject *parent = nullptr);
    ~MapPageController() override;

    // Shows the page in view (not owned) and loads it; the layer control offers layers. Where
    // the web engine cannot run (WebEngineSupport) nothing is loaded and statements are dropped;
    // the caller shows the reason in the view's place.
    void attach(QWebEngineView *view, MapLayer::Layers layers);
    void runJavaScript(const QString &script);

    void drawPoints(const QList<MapPoint> &points);
    void drawPointsBusy(const QList<MapPoint> &points, const QString &busyText);
    void drawHomePoints(const QList<MapPoint> &points);
    void drawChatPoints(const QList<MapPoint> &points);
    void drawMuf(const QList<MapPoint> &points);
    void drawPath(const QList<MapCoordinate> &points);
    void clearPath();
    void drawShortPaths(const QList<MapPath> &paths);
    void drawShortPathsBusy(const QList<MapPath> &paths, const QString &busyText);
    void drawPointsAndShortPathsBusy(const QList<MapPoint> &points, const QList<MapPath> &paths,
                                     const QString &busyText);
    void drawAntPath(const MapCoordinate &from, double distanceKm, double azimuth, double beamWidth);
    void clearAntPath();
    void addWsjtxSpot(const MapPoint &point, const QString &color, const QString &textColor);
    void clearWsjtxSpots();
    void flyToPoint(const MapPoint &point, int zoom);
    void panToBoundsLongitudeCenter(const QList<MapCoordinate> &points);
    void setGridLayers(const QStringList &confirmed, const QStringList &worked);
    void clearGridLayers();
    void redrawGridLayer();
    void setAuroraData(const QList<MapHeatPoint> &points);
    void setCurrentBand(const QString &bandName);
    void setDarkTheme(bool dark);
    void setStaticMapTime(const QDateTime &time);
    void invalidateSize();

    QString mapId() const { return m_mapId; }

    // The key of a layer's page global.
    static QString layerKey(MapLayer::Layer layer);
    // A text as a JavaScript string literal (JSON-escaped, with its quotes).
    static QString textLiteral(const QString &text);

public slots:
    // Called by the page through the web channel.
    void handleLayerSelectionChanged(const QVariant &key, const QVariant &state);
    void chatCallsignClicked(const QVariant &callsign);
    void wsjtxCallsignClicked(const QVariant &callsign);
    void IBPCallsignClicked(const QVariant &callsign, const QVariant &freq);

signals:
    void loaded();
    void chatCallsignPressed(const QString &callsign);
    void wsjtxCallsignPressed(const QString &callsign);
    void IBPPressed(const QString &callsign, double freqMHz);

private:
    void finishLoading(bool ok);
    QString generateIbpDataJS() const;
    QString generateLayerControlJS(MapLayer::Layers layers) const;
    void restoreLayerControlStates();
    void connectWebChannel();

    const QString m_mapId;
    WebEnginePage *m_page = nullptr;   // child of this controller, made by the first attach
    bool m_unavailable = false;        // the web engine cannot run: statements are dropped
    QPointer<QWebEngineView> m_view;   // never owned
    bool m_pageLoaded = false;
    QStringList m_pendingScripts;
    QWebChannel m_channel;
    MapLayer::Layers m_layers;
};

#endif // UI_MAPPAGECONTROLLER_H
