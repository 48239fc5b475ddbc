/*
 * Drives the embedded world map page from C++ by turning each request into one JavaScript
 * statement, with its arguments written as compact JSON and handed to runJavaScript. Statements
 * wait in m_pendingScripts until finishLoading sees the first successful load. finishLoading then
 * runs the queue, the beacon data and the layer-control setup in a single call, restores the
 * stored layer switches and opens the web channel. The page calls back through the slots
 * registered as mapBridge, which check what the page sends before they emit signals or store
 * settings. kLayerRows ties each layer flag to its page global and its label, and every layer
 * lookup goes through it.
 */
#include "ui/mappagecontroller.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <charconv>
#include <cmath>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "data/ibpbeacon.h"
#include "ui/component/viewstatestore.h"
#include "ui/webenginepage.h"
#include "ui/webenginesupport.h"

TUVO_LOGGING_MODULE("tuvo.ui.mappagecontroller")

namespace {

// One row of the layer control: the flag that enables it, the name of its page global, and the
// untranslated label that tr() looks up.
struct LayerRow
{
    MapLayer::Layer flag;
    // This is also the settings key under which handleLayerSelectionChanged stores the layer's
    // switch.
    const char *key;
    const char *label;
};

// The layer control's order; the labels are translated in this class's context.
const LayerRow kLayerRows[] = {
    {MapLayer::Aurora, "auroraLayer", QT_TRANSLATE_NOOP("MapPageController", "Aurora")},
    {MapLayer::Beam, "antPathLayer", QT_TRANSLATE_NOOP("MapPageController", "Beam")},
    {MapLayer::Chat, "chatStationsLayer", QT_TRANSLATE_NOOP("MapPageController", "Chat")},
    {MapLayer::Grid, "maidenheadConfWorked", QT_TRANSLATE_NOOP("MapPageController", "Grid")},
    {MapLayer::GrayLine, "grayline", QT_TRANSLATE_NOOP("MapPageController", "Gray-Line")},
    {MapLayer::IBP, "IBPLayer", QT_TRANSLATE_NOOP("MapPageController", "IBP")},
    {MapLayer::MUF, "mufLayer", QT_TRANSLATE_NOOP("MapPageController", "MUF")},
    {MapLayer::WSJTX, "wsjtxStationsLayer", QT_TRANSLATE_NOOP("MapPageController", "WSJTX - CQ")},
    {MapLayer::Path, "pathLayer", QT_TRANSLATE_NOOP("MapPageController", "Path")},
};

// JSON objects keep their keys sorted, so the compact form is the statement's argument form.
QString compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QJsonObject coordinateJson(const MapCoordinate &coordinate)
{
    return QJsonObject{{QStringLiteral("lat"), coordinate.lat}, {QStringLiteral("lng"), coordinate.lng}};
}

QJsonObject pointJson(const MapPoint &point)
{
    // Uses the same keys, in the same sorted order, as PointListWriter, so the page sees a single
    // point and a list of points in the same form.
    return QJsonObject{{QStringLiteral("icon"), point.icon},
                       {QStringLiteral("label"), point.label},
                       {QStringLiteral("lat"), point.coordinate.lat},
                       {QStringLiteral("lng"), point.coordinate.lng}};
}

// A list of points is written directly rather than through QJsonObject: the statistics map
// sends a whole log's contacts at once. Same text as the compact QJsonDocument form: sorted
// keys, UTF-8 kept, the shortest exact number, null for what is no number. The writer grows its
// buffer once per point to that point's longest possible text, so the inner loops only store.
class PointListWriter
{
public:
    // Sized once for the whole list: the texts' lengths, the keys and numbers of a point, and
    // the room one point may ask for at the end, so that a whole log's list is never copied.
    explicit PointListWriter(const QList<MapPoint> &points)
    {
        qsizetype texts = 0, longest = 0;
        for (const MapPoint &point : points) {
            const qsizetype size = point.icon.size() + point.label.size();
            texts += size;
            longest = qMax(longest, size);
        }
        // Example: 1000 points, each with 30 characters of icon and label text and a longest of
        // 40, reserve 30000 + 80000 + 240 + 256 characters. begin still grows the buffer if
        // numbers or escapes need more.
        m_text.resize(texts + points.size() * 80 + longest * 6 + 256);
    }

    // Room for needed more characters; the caller writes them and gives back the end.
    char16_t *begin(qsizetype needed)
    {
        // The buffer at least doubles when it grows, so many small requests stay cheap. Resizing
        // may move the buffer, so the pointer returned by one begin must be passed to end before
        // begin is called again.
        if (m_used + needed > m_text.size())
            m_text.resize(qMax(m_text.size() * 2, m_used + needed));
        return reinterpret_cast<char16_t *>(m_text.data()) + m_used;
    }
    // Records how far the caller wrote. out must point into the room returned by the last begin.
    void end(const char16_t *out) { m_used = out - reinterpret_cast<const char16_t *>(m_text.constData()); }

    // Widens each Latin-1 byte to one UTF-16 unit into room the caller has already reserved.
    static char16_t *ascii(char16_t *out, QLatin1StringView text)
    {
        for (const char c : text)
            *out++ = char16_t(uchar(c));
        return out;
    }

    // At most six characters per character (\u00XX), plus the quotes.
    static qsizetype stringRoom(const QString &text) { return text.size() * 6 + 2; }

    static char16_t *string(char16_t *out, const QString &text)
    {
        *out++ = u'"';
        const char16_t *in = reinterpret_cast<const char16_t *>(text.constData());
        const char16_t *const last = in + text.size();
        for (; in != last; ++in) {
            const char16_t u = *in;
            // Everything from the space upward, except the quote and the backslash, is copied
            // unchanged, surrogate halves included, so characters beyond the basic plane keep
            // their pair.
            if (u >= 0x20 && u != u'"' && u != u'\\') {
                *out++ = u;
                continue;
            }
            *out++ = u'\\';
            switch (u) {
            case u'"': *out++ = u'"'; break;
            case u'\\': *out++ = u'\\'; break;
            case u'\b': *out++ = u'b'; break;
            case u'\f': *out++ = u'f'; break;
            case u'\n': *out++ = u'n'; break;
            case u'\r': *out++ = u'r'; break;
            case u'\t': *out++ = u't'; break;
            default: {
                static const char16_t hex[] = u"0123456789abcdef";
                *out++ = u'u';
                *out++ = u'0';
                *out++ = u'0';
                *out++ = hex[(u >> 4) & 0xf];
                *out++ = hex[u & 0xf];
            }
            }
        }
        *out++ = u'"';
        return out;
    }

    // Holds the 20 characters of a signed 64-bit integer. A fixed form that does not fit makes
    // to_chars fail and falls through to the 'g' form.
    static constexpr qsizetype kNumberRoom = 40;

    static char16_t *number(char16_t *out, double value)
    {
        char buffer[kNumberRoom];
        // Qt's JSON keeps a whole number that fits a 64-bit integer as that integer ("100000",
        // not "1e+05"; "0" for -0).
        if (std::trunc(value) == value && value >= -9223372036854775808.0 && value < 9223372036854775808.0) {
            // Example: 100000.0 passes the check above and is written as 100000.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, qint64(value));
            return ascii(out, QLatin1StringView(buffer, result.ptr - buffer));
        }
        // Where the fixed form is what Qt's shortest 'g' form writes (checked over millions of
        // values), std::to_chars writes it without a locale or a temporary string.
        const double magnitude = std::fabs(value);
        // Example: 12.5 is not whole and lies in range, so it is written as 12.5. 123456.5 is
        // outside the range and goes on to the 'g' form.
        if (magnitude >= 1e-3 && magnitude < 1e5) {
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
            // If the buffer is too short, the value falls through to the 'g' form below.
            if (result.ec == std::errc())
                return ascii(out, QLatin1StringView(buffer, result.ptr - buffer));
        }
        // NaN fails every comparison above and the infinities fail the integer range check, so
        // both reach this point and are written as null.
        if (qIsFinite(value))
            return ascii(out, QLatin1StringView(QByteArray::number(value, 'g', QLocale::FloatingPointShortest)));
        return ascii(out, QLatin1StringView("null"));
    }

    // Reserves exactly the text's length, for the fixed pieces around a list.
    void ascii(QLatin1StringView text) { end(ascii(begin(text.size()), text)); }

    QString take()
    {
        // Drops the reserved room that was never written; the writer keeps an empty buffer
        // afterwards.
        m_text.truncate(m_used);
        return std::move(m_text);
    }

private:
    QString m_text;
    qsizetype m_used = 0;
};

void writePoints(PointListWriter &writer, const QList<MapPoint> &points)
{
    writer.ascii(QLatin1StringView("["));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const MapPoint &point = points.at(i);
        // One reservation covers the whole point: 48 characters for the key text, whose longest
        // form with its leading comma is 33, plus each string at its escaped maximum and room for
        // two numbers.
        char16_t *out = writer.begin(48 + PointListWriter::stringRoom(point.icon) + PointListWriter::stringRoom(point.label)
                                     + 2 * PointListWriter::kNumberRoom);
        // The comma goes only between points, so an empty list is written as [].
        out = PointListWriter::ascii(out, i > 0 ? QLatin1StringView(",{\"icon\":") : QLatin1StringView("{\"icon\":"));
        out = PointListWriter::string(out, point.icon);
        out = PointListWriter::ascii(out, QLatin1StringView(",\"label\":"));
        out = PointListWriter::string(out, point.label);
        out = PointListWriter::ascii(out, QLatin1StringView(",\"lat\":"));
        out = PointListWriter::number(out, point.coordinate.lat);
        out = PointListWriter::ascii(out, QLatin1StringView(",\"lng\":"));
        out = PointListWriter::number(out, point.coordinate.lng);
        out = PointListWriter::ascii(out, QLatin1StringView("}"));
        writer.end(out);
    }
    writer.ascii(QLatin1StringView("]"));
}

QString pointsJson(const QList<MapPoint> &points)
{
    PointListWriter writer(points);
    writePoints(writer, points);
    return writer.take();
}

// "function(points);" in one buffer: a whole log's list is not copied again by QString::arg.
QString pointsCall(const char *function, const QList<MapPoint> &points)
{
    PointListWriter writer(points);
    // The function name is written as Latin-1, and the callers pass fixed ASCII names.
    writer.ascii(QLatin1StringView(function));
    writer.ascii(QLatin1StringView("("));
    writePoints(writer, points);
    writer.ascii(QLatin1StringView(");"));
    return writer.take();
}

QString coordinatesJson(const QList<MapCoordinate> &points)
{
    QJsonArray array;
    for (const MapCoordinate &point : points)
        array.append(QJsonArray{point.lat, point.lng});
    return compact(array);
}

QString pathsJson(const QList<MapPath> &paths)
{
    QJsonArray array;
    for (const MapPath &path : paths)
        array.append(QJsonObject{{QStringLiteral("from"), coordinateJson(path.from)},
                                 {QStringLiteral("to"), coordinateJson(path.to)}});
    return compact(array);
}

QString number(double value)
{
    // Uses QString::arg's default 'g' formatting, not the shortest exact form that
    // PointListWriter::number writes.
    return QStringLiteral("%1").arg(value);
}

} // namespace

QString MapPageController::textLiteral(const QString &text)
{
    // Example: for the text abc the array text is ["abc"], seven characters long, and mid(1, 5)
    // leaves "abc" with its quotes. The escaping is done by Qt's JSON writer.
    const QString array = compact(QJsonArray{text});
    return array.mid(1, array.size() - 2);
}

QString MapPageController::layerKey(MapLayer::Layer layer)
{
    // Returns an empty string for a value that has no row, such as a combination of several flags.
    for (const LayerRow &row : kLayerRows)
        if (row.flag == layer)
            return QString::fromLatin1(row.key);
    return {};
}

MapPageController::MapPageController(const QString &mapId, QObject *parent)
    : QObject(parent)
    , m_mapId(mapId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mapId;
    // The public slots become callable from the page under this name once connectWebChannel has
    // set up the JavaScript side.
    m_channel.registerObject(QStringLiteral("mapBridge"), this);
}

MapPageController::~MapPageController()
{
    // m_view is a QPointer, so a view that has already been destroyed is skipped. The page is a
    // child of this controller and is destroyed with it, so it is first taken off any view still
    // showing it.
    if (m_page && m_view && m_view->page() == m_page)
        m_view->setPage(nullptr);
    if (m_page)
        m_page->setWebChannel(nullptr);
    m_channel.deregisterObject(this);
}

void MapPageController::attach(QWebEngineView *view, MapLayer::Layers layers)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << view << int(layers);

    // A null view changes nothing.
    if (!view)
        return;
    // The page, and with it the web engine, comes with the first view: a controller of a panel
    // that is never shown costs nothing.
    if (!m_page) {
        // An empty reason means the web engine can run.
        const QString reason = WebEngineSupport::unavailableReason();
        if (!reason.isEmpty()) {
            qCInfo(lcRuntime) << "No map page:" << reason;
            m_unavailable = true;
            // Queued statements could never run, so they are dropped when the flag is set.
            m_pendingScripts.clear();
            return;
        }
        m_page = new WebEnginePage(this);
    }
    // Leaving the previous view: its load signal stops reaching finishLoading and it stops showing
    // the page. Attaching the same view again also passes through here and is reconnected below.
    if (m_view) {
        disconnect(m_view, &QWebEngineView::loadFinished, this, &MapPageController::finishLoading);
        if (m_view->page() == m_page)
            m_view->setPage(nullptr);
    }
    m_view = view;
    m_layers = layers;
    // The channel is set before the page loads, ahead of connectWebChannel's use of
    // qt.webChannelTransport.
    m_page->setWebChannel(&m_channel);
    view->setPage(m_page);
    // UniqueConnection stops a view from calling finishLoading more than once per load.
    connect(view, &QWebEngineView::loadFinished, this, &MapPageController::finishLoading, Qt::UniqueConnection);
    // Every attach loads the page again, but finishLoading acts only on the first successful load.
    m_page->load(QUrl(QStringLiteral("qrc:/res/map/onlinemap.html")));
    view->setFocusPolicy(Qt::ClickFocus);
}

void MapPageController::runJavaScript(const QString &script)
{
    qCDebug(lcParams).noquote() << script;
    if (m_unavailable)
        return;
    // Until the first successful load, including before any attach while m_page is still null,
    // each statement joins the queue in call order.
    if (m_pageLoaded)
        m_page->runJavaScript(script, QWebEngineScript::MainWorld);
    else
        m_pendingScripts << script;
}

void MapPageController::finishLoading(bool ok)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << ok;

    // A failed load keeps the queue for a later successful one. Any load after the first success
    // is ignored.
    if (m_pageLoaded || !ok)
        return;
    m_pageLoaded = true;
    // The queued drawing statements come first, then the beacon data and the layer control, all
    // joined by newlines into one call.
    m_pendingScripts << generateIbpDataJS() << generateLayerControlJS(m_layers);
    m_page->runJavaScript(m_pendingScripts.join(QLatin1Char('\n')), QWebEngineScript::MainWorld);
    m_pendingScripts.clear();
    // Issued after the call that configures the layer control, so the page already has the layers
    // whose states are restored.
    restoreLayerControlStates();
    emit loaded();
}

QString MapPageController::generateIbpDataJS() const
{
    QJsonArray bands;
    for (const IBPBeacon::Band &band : IBPBeacon::bands())
        bands.append(QJsonObject{{QStringLiteral("frequency"), band.freq}, {QStringLiteral("name"), band.name}});
    QJsonArray beacons;
    // Beacons use the key lon, not lng as the point and coordinate helpers do.
    for (const IBPBeacon::Station &station : IBPBeacon::beacons())
        beacons.append(QJsonObject{{QStringLiteral("active"), station.active},
                                   {QStringLiteral("callsign"), station.callsign},
                                   {QStringLiteral("lat"), station.lat},
                                   {QStringLiteral("lon"), station.lon}});
    return QStringLiteral("configureIbpData(%1, %2);").arg(compact(bands), compact(beacons));
}

QString MapPageController::generateLayerControlJS(MapLayer::Layers layers) const
{
    QJsonArray array;
    // Only the layers passed to attach appear, in the table's order, each label translated in this
    // class's context.
    for (const LayerRow &row : kLayerRows)
        if (layers.testFlag(row.flag))
            array.append(QJsonObject{{QStringLiteral("key"), QString::fromLatin1(row.key)},
                                     {QStringLiteral("label"), tr(row.label)}});
    const QString json = compact(array);
    qCDebug(lcRuntime).noquote() << json;
    return QStringLiteral("configureLayerControl(%1);").arg(json);
}

void MapPageController::restoreLayerControlStates()
{
    TUVO_TRACE_ENTRY;

    QJsonArray array;
    // Every key stored for this map id is sent with its stored state. If none are stored, the page
    // receives an empty array.
    const QStringList keys = LogParam::getMapLayerStateKeys(m_mapId);
    for (const QString &key : keys) {
        const bool visible = LogParam::getMapLayerState(m_mapId, key);
        qCDebug(lcRuntime) << "key:" << key << "value:" << visible;
        array.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("visible"), visible}});
    }
    const QString script = QStringLiteral("restoreTuvoLayerStates(%1);").arg(compact(array));
    qCDebug(lcRuntime).noquote() << script;
    m_page->runJavaScript(script, QWebEngineScript::MainWorld);
    // The bridge is set up only after the stored states have been sent to the page.
    connectWebChannel();
}

void MapPageController::connectWebChannel()
{
    TUVO_TRACE_ENTRY;

    // Reads qwebchannel.js from Qt WebChannel's resource. Without it the page gets no bridge and
    // none of its calls reach the slots.
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcRuntime) << "Cannot read qwebchannel.js";
        return;
    }
    QString script = QString::fromUtf8(file.readAll());
    // The callback exposes the bridge as window.mapBridge and passes it to connectQtMapBridge only
    // if the page defines that function.
    script += QStringLiteral(" var webChannel = new QWebChannel(qt.webChannelTransport, function(channel) {"
                             "   window.mapBridge = channel.objects.mapBridge;"
                             "   if (window.connectQtMapBridge)"
                             "     window.connectQtMapBridge(window.mapBridge); });");
    m_page->runJavaScript(script, QWebEngineScript::MainWorld);
}

// ---- Drawing ----------------------------------------------------------------------------------

void MapPageController::drawPoints(const QList<MapPoint> &points)
{
    // pointsCall writes a whole log's points straight into one buffer.
    runJavaScript(pointsCall("drawPoints", points));
}

void MapPageController::drawPointsBusy(const QList<MapPoint> &points, const QString &busyText)
{
    // The busy variants format through QString::arg, which copies the point list's text once more.
    runJavaScript(QStringLiteral("drawPointsBusy(%1, %2);").arg(pointsJson(points), textLiteral(busyText)));
}

void MapPageController::drawHomePoints(const QList<MapPoint> &points)
{
    runJavaScript(pointsCall("drawPointsGroup2", points));
}

void MapPageController::drawChatPoints(const QList<MapPoint> &points)
{
    runJavaScript(pointsCall("drawPointsGroup3", points));
}

void MapPageController::drawMuf(const QList<MapPoint> &points)
{
    runJavaScript(pointsCall("drawMuf", points));
}

void MapPageController::drawPath(const QList<MapCoordinate> &points)
{
    runJavaScript(QStringLiteral("drawPath(%1);").arg(coordinatesJson(points)));
}

void MapPageController::clearPath()
{
    // An empty list produces drawPath([]);
    drawPath({});
}

void MapPageController::drawShortPaths(const QList<MapPath> &paths)
{
    runJavaScript(QStringLiteral("drawShortPaths(%1);").arg(pathsJson(paths)));
}

void MapPageController::drawShortPathsBusy(const QList<MapPath> &paths, const QString &busyText)
{
    runJavaScript(QStringLiteral("drawShortPathsBusy(%1, %2);").arg(pathsJson(paths), textLiteral(busyText)));
}

void MapPageController::drawPointsAndShortPathsBusy(const QList<MapPoint> &points, const QList<MapPath> &paths,
                                                    const QString &busyText)
{
    runJavaScript(QStringLiteral("drawPointsAndShortPathsBusy(%1, %2, %3);")
                      .arg(pointsJson(points), pathsJson(paths), textLiteral(busyText)));
}

void MapPageController::drawAntPath(const MapCoordinate &from, double distanceKm, double azimuth, double beamWidth)
{
    runJavaScript(QStringLiteral("drawAntPath(%1, %2, %3, %4);")
                      .arg(compact(coordinateJson(from)), number(distanceKm), number(azimuth), number(beamWidth)));
}

void MapPageController::clearAntPath()
{
    runJavaScript(QStringLiteral("drawAntPath({}, 0, 0, 0);"));
}

void MapPageController::addWsjtxSpot(const MapPoint &point, const QString &color, const QString &textColor)
{
    runJavaScript(QStringLiteral("addWSJTXSpot(%1, %2, %3);")
                      .arg(compact(pointJson(point)), textLiteral(color), textLiteral(textColor)));
}

void MapPageController::clearWsjtxSpots()
{
    runJavaScript(QStringLiteral("clearWSJTXSpots();"));
}

void MapPageController::flyToPoint(const MapPoint &point, int zoom)
{
    runJavaScript(QStringLiteral("flyToPoint(%1, %2);").arg(compact(pointJson(point))).arg(zoom));
}

void MapPageController::panToBoundsLongitudeCenter(const QList<MapCoordinate> &points)
{
    // Bounds of no coordinates have no centre, so nothing is sent.
    if (points.isEmpty())
        return;
    // Pans to latitude 0 at the longitude of the bounds' centre.
    runJavaScript(QStringLiteral("map.panTo([0, L.latLngBounds(%1).getCenter().lng]);").arg(coordinatesJson(points)));
}

void MapPageController::setGridLayers(const QStringList &confirmed, const QStringList &worked)
{
    // Only assigns the two page globals. The Grid layer, whose page global is
    // maidenheadConfWorked, is redrawn separately by redrawGridLayer.
    runJavaScript(QStringLiteral("grids_confirmed = %1;grids_worked = %2;")
                      .arg(compact(QJsonArray::fromStringList(confirmed)), compact(QJsonArray::fromStringList(worked))));
}

void MapPageController::clearGridLayers()
{
    setGridLayers({}, {});
}

void MapPageController::redrawGridLayer()
{
    runJavaScript(QStringLiteral("maidenheadConfWorked.redraw();"));
}

void MapPageController::setAuroraData(const QList<MapHeatPoint> &points)
{
    QJsonArray array;
    for (const MapHeatPoint &point : points)
        array.append(QJsonObject{{QStringLiteral("count"), point.count},
                                 {QStringLiteral("lat"), point.lat},
                                 {QStringLiteral("lng"), point.lng}});
    // max 100 matches the 0 to 100 intensity range of MapHeatPoint::count.
    runJavaScript(QStringLiteral("auroraLayer.setData({max: 100, data:%1});").arg(compact(array)));
}

void MapPageController::setCurrentBand(const QString &bandName)
{
    runJavaScript(QStringLiteral("setIbpCurrentBand(%1);").arg(textLiteral(bandName)));
}

void MapPageController::setDarkTheme(bool dark)
{
    // The typeof guard lets a page without setMapDarkMode ignore the statement.
    runJavaScript(dark ? QStringLiteral("if (typeof setMapDarkMode === \"function\") setMapDarkMode(true);")
                       : QStringLiteral("if (typeof setMapDarkMode === \"function\") setMapDarkMode(false);"));
}

void MapPageController::setStaticMapTime(const QDateTime &time)
{
    // Milliseconds since the epoch, the number a JavaScript Date constructor takes.
    runJavaScript(QStringLiteral("setStaticMapTime(new Date(%1));").arg(time.toMSecsSinceEpoch()));
}

void MapPageController::invalidateSize()
{
    // setTimeout with 0 runs the size check after the current script has finished, and the guard
    // skips it while the page has no map.
    runJavaScript(QStringLiteral("if (typeof map !== 'undefined') setTimeout(function() { map.invalidateSize({pan: "
                                 "false, animate: false}); }, 0);"));
}

// ---- Calls from the page ----------------------------------------------------------------------

void MapPageController::handleLayerSelectionChanged(const QVariant &key, const QVariant &state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key << state;

    // Only this map's layers: the page is not trusted to name settings keys.
    const QString layer = key.toString();
    bool known = false;
    // There is no break: known becomes true once any row among this map's layers has the key.
    for (const LayerRow &row : kLayerRows)
        known = known || (m_layers.testFlag(row.flag) && layer == QLatin1String(row.key));
    if (!known) {
        qCWarning(lcRuntime) << "Layer state of an unknown layer ignored:" << layer;
        return;
    }
    // The page shows the layer as chosen; the choice is remembered for the next opening.
    const bool on = state.toString().toLower() == QLatin1String("on");
    // ON and on both store true; every other state, 1 included, stores false. The switch is stored
    // under the layer's page-global name for this map id.
    ViewStateStore::store(QStringLiteral("map layer ") + layer,
                          [this, &layer, on] { return LogParam::setMapLayerState(m_mapId, layer, on); });
}

void MapPageController::chatCallsignClicked(const QVariant &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;
    emit chatCallsignPressed(callsign.toString());
}

void MapPageController::wsjtxCallsignClicked(const QVariant &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;
    emit wsjtxCallsignPressed(callsign.toString());
}

void MapPageController::IBPCallsignClicked(const QVariant &callsign, const QVariant &freq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign << freq;

    // The frequency goes on to tuning the rig: only a beacon band's frequency is accepted.
    bool ok = false;
    // A frequency that is not a number leaves ok false, so no band can match.
    const double freqMHz = freq.toDouble(&ok);
    bool isBeaconBand = false;
    for (const IBPBeacon::Band &band : IBPBeacon::bands())
        isBeaconBand = isBeaconBand || (ok && qFuzzyCompare(band.freq, freqMHz));
    if (!isBeaconBand) {
        qCWarning(lcRuntime) << "Beacon click with a frequency of no beacon band ignored:" << freq;
        return;
    }
    // The emitted frequency is the value parsed from the page, not the band's own number.
    emit IBPPressed(callsign.toString(), freqMHz);
}

#include "moc_mappagecontroller.cpp"
