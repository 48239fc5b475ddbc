// The map page itself, in the web engine the operator sees: a harness script stubs the bridge,
// freezes the clock and holds back the page's long timers so that a test can move time on.

#include <cmath>
#include <memory>
#include <utility>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "data/ibpbeacon.h"
#include "mappage/pagescript.h"
#include "ui/webenginepage.h"

namespace {

// Start of a three-minute beacon cycle: slot 0 of the schedule.
constexpr qint64 kCycleStart = 1767225600000;   // 2026-01-01T00:00:00Z

// Runs before the page script. Date stands still at tuvoTest.now until tuvoTest.advance moves
// it; timers of a second or more wait for advance as well, shorter ones (Leaflet's) run as usual.
const char kHarness[] = R"JS(
(function () {
    var RealDate = Date;
    var realSetTimeout = window.setTimeout, realSetInterval = window.setInterval;
    var test = window.tuvoTest = {now: %1, timers: [], calls: [], nextId: 1000000};
    function FakeDate() {
        if (!(this instanceof FakeDate))
            return new RealDate(test.now).toString();
        var args = Array.prototype.slice.call(arguments);
        return args.length ? new (Function.prototype.bind.apply(RealDate, [null].concat(args)))() : new RealDate(test.now);
    }
    FakeDate.now = function () { return test.now; };
    FakeDate.UTC = RealDate.UTC;
    FakeDate.parse = RealDate.parse;
    FakeDate.prototype = RealDate.prototype;
    window.Date = FakeDate;
    function hold(fn, delay, repeat) {
        var id = ++test.nextId;
        test.timers.push({id: id, fn: fn, due: test.now + delay, delay: delay, repeat: repeat});
        return id;
    }
    window.setTimeout = function (fn, delay) {
        return delay >= 1000 ? hold(fn, delay, false) : realSetTimeout.apply(window, arguments);
    };
    window.setInterval = function (fn, delay) {
        return delay >= 1000 ? hold(fn, delay, true) : realSetInterval.apply(window, arguments);
    };
    test.advance = function (ms) {
        var target = test.now + ms;
        for (;;) {
            var next = null;
            test.timers.forEach(function (t) { if (t.due <= target && (!next || t.due < next.due)) next = t; });
            if (!next)
                break;
            test.now = next.due;
            if (next.repeat)
                next.due += next.delay;
            else
                test.timers.splice(test.timers.indexOf(next), 1);
            next.fn();
        }
        test.now = target;
    };
    function record(name) {
        return function () { test.calls.push([name].concat(Array.prototype.slice.call(arguments))); };
    }
    test.bridge = {
        handleLayerSelectionChanged: record('handleLayerSelectionChanged'),
        chatCallsignClicked: record('chatCallsignClicked'),
        wsjtxCallsignClicked: record('wsjtxCallsignClicked'),
        IBPCallsignClicked: record('IBPCallsignClicked')
    };
})();
)JS";

QString json(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString ibpTables()
{
    QJsonArray bands, beacons;
    for (const IBPBeacon::Band &band : IBPBeacon::bands())
        bands.append(QJsonObject{{"frequency", band.freq}, {"name", band.name}});
    for (const IBPBeacon::Station &station : IBPBeacon::beacons())
        beacons.append(QJsonObject{{"active", station.active}, {"callsign", station.callsign}, {"lat", station.lat},
                                   {"lon", station.lon}});
    return json(bands) + QStringLiteral(", ") + json(beacons);
}

} // namespace

class TestMapPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void fastLayerAboveTheThreshold();
    void fastLayerClickOpensTheNearestIcon();
    void fastLayerDrawsAsTheCanvasWould();
    void beaconSchedule_data();
    void beaconSchedule();
    void beaconMirrorsAndClicks();
    void mufColours_data();
    void mufColours();
    void wsjtxSpotsFadeAndGo();
    void grayLineRestoredSilentlyAndStaticTime();
    void darkModeAndBack();
    void pathAndBeam();
    void auroraDataWhileHidden();
    void labelsAreText_data();
    void labelsAreText();
    void offlineNoticeAndServedTile();

private:
    QVariant js(const QString &script) { return evaluate(m_view->page(), script); }
    // A fresh page with its clock at now; reuse keeps an open page and only sets its clock (the
    // rows of one table share a page).
    bool openPage(qint64 now = kCycleStart + 1000, bool reuse = false);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QWebEngineView> m_view;
};

void TestMapPage::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestMapPage::cleanupTestCase()
{
    m_view.reset();
    m_db.reset();
}

void TestMapPage::init()
{
    QVERIFY(LogParam::setMapTileUrl(QString()));
}

void TestMapPage::cleanup()
{
    if (QTest::currentTestFailed())
        m_view.reset();
}

bool TestMapPage::openPage(qint64 now, bool reuse)
{
    if (reuse && m_view)
        return js(QStringLiteral("tuvoTest.now = %1; true").arg(now)).toBool();
    m_view = std::make_unique<QWebEngineView>();
    auto *page = new WebEnginePage(m_view.get());
    QWebEngineScript harness;
    harness.setName(QStringLiteral("harness"));
    harness.setInjectionPoint(QWebEngineScript::DocumentCreation);
    harness.setWorldId(QWebEngineScript::MainWorld);
    harness.setSourceCode(QString::fromUtf8(kHarness).arg(now));
    page->scripts().insert(harness);
    m_view->setPage(page);
    m_view->resize(900, 600);
    m_view->show();
    QSignalSpy loaded(m_view.get(), &QWebEngineView::loadFinished);
    m_view->load(QUrl(QStringLiteral("qrc:/res/map/onlinemap.html")));
    if (!loaded.wait(30000) || !loaded.first().first().toBool())
        return false;
    return js(QStringLiteral("typeof map === 'object' && typeof drawPoints === 'function'")).toBool()
        && js(QStringLiteral("connectQtMapBridge(tuvoTest.bridge); true")).toBool();
}

// Up to 2000 points are Leaflet markers; above, one canvas layer; a later short list drops it.
void TestMapPage::fastLayerAboveTheThreshold()
{
    QVERIFY(openPage());
    const QString points = QStringLiteral("Array.from({length: %1}, (_, i) => ({label: 'P' + i, lat: (i %% 160) - 80, "
                                          "lng: (i %% 340) - 170, icon: 'greenIconSmall'}))");
    QCOMPARE(js(QStringLiteral("drawPoints(%1); [markersLayer.getLayers().length, fastMarkersLayer === null]")
                    .arg(points.arg(2000).replace(QLatin1String("%%"), QLatin1String("%")))),
             QVariant(QVariantList{2000, true}));
    QCOMPARE(js(QStringLiteral("drawPoints(%1); [markersLayer.getLayers().length, fastMarkersLayer !== null, "
                               "document.querySelectorAll('canvas.tuvo-fast-markers').length]")
                    .arg(points.arg(2001).replace(QLatin1String("%%"), QLatin1String("%")))),
             QVariant(QVariantList{0, true, 1}));
    // The icons and their shadows reach the page's canvases once the images are in.
    QTRY_VERIFY_WITH_TIMEOUT(js(QStringLiteral(
                                 "['canvas.tuvo-fast-markers', 'canvas.tuvo-fast-marker-shadows'].every(function (selector) {"
                                 "    var c = document.querySelector(selector);"
                                 "    var d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
                                 "    for (var i = 3; i < d.length; i += 4) if (d[i] > 0) return true;"
                                 "    return false; })"))
                                 .toBool(),
                             15000);
    QCOMPARE(js(QStringLiteral("drawPoints([{label: 'A', lat: 1, lng: 2, icon: ''}]); [markersLayer.getLayers().length, "
                               "fastMarkersLayer === null, document.querySelectorAll('canvas.tuvo-fast-markers').length]")),
             QVariant(QVariantList{1, true, 0}));
}

// Two overlapping icons: the click goes to the one whose point is nearer; beside all: nothing.
void TestMapPage::fastLayerClickOpensTheNearestIcon()
{
    QVERIFY(openPage());
    QVERIFY(js(QStringLiteral(R"(
        var at = function (x, y) { return map.containerPointToLatLng([x, y]); };
        var a = at(400, 300), b = at(410, 300);
        window.list = [{label: 'NEAR-A', lat: a.lat, lng: a.lng, icon: 'greenIcon'},
                    {label: 'NEAR-B', lat: b.lat, lng: b.lng, icon: 'greenIcon'}];
        for (var i = 0; i < 2000; ++i)
            list.push({label: 'FAR', lat: -60, lng: -150 + (i % 10), icon: 'greenIcon'});
        drawPoints(list);
        fastMarkersLayer !== null)")).toBool());
    // Offsets from A's point; B's point lies 10 px to the right. An opened popup may pan the
    // map, so every click is placed from where A is now.
    const QString click = QStringLiteral(
        "map.closePopup(); var pa = map.latLngToContainerPoint([list[0].lat, list[0].lng]).add([%1, %2]);"
        "map.fire('click', {containerPoint: pa, latlng: map.containerPointToLatLng(pa)});"
        "var p = map._popup && map._popup.isOpen() ? map._popup.getElement().querySelector('.leaflet-popup-content') : null;"
        "p ? p.textContent : ''");
    // Inside both icons (A: x -12..13, y -41..0; B: x -2..23): the nearer point wins.
    QCOMPARE(js(click.arg(7).arg(-10)).toString(), QStringLiteral("NEAR-B"));
    QCOMPARE(js(click.arg(1).arg(-10)).toString(), QStringLiteral("NEAR-A"));
    // Inside A's icon only, at its corners.
    QCOMPARE(js(click.arg(-12).arg(-41)).toString(), QStringLiteral("NEAR-A"));
    QCOMPARE(js(click.arg(-3).arg(0)).toString(), QStringLiteral("NEAR-A"));
    // Beside every icon: just past the edges.
    QCOMPARE(js(click.arg(-13).arg(-20)).toString(), QString());
    QCOMPARE(js(click.arg(24).arg(-20)).toString(), QString());
    QCOMPARE(js(click.arg(5).arg(1)).toString(), QString());
    QCOMPARE(js(click.arg(5).arg(-42)).toString(), QString());
    QCOMPARE(js(click.arg(-300).arg(-200)).toString(), QString());
}

// The fast layer lays its icons and shadows over each other in script: the result must be what
// the canvas itself draws from the same scaled images, in list order, one shadow per position,
// also where dozens pile up, where icons are cut by the canvas's edges, and after pans, which
// move the last pixels and draw only the strips that come into view.
void TestMapPage::fastLayerDrawsAsTheCanvasWould()
{
    QVERIFY(openPage());
    QVERIFY(js(QStringLiteral(R"(
        var names = ['greenIconSmall', 'yellowIconSmall', 'greenIcon', 'yellowIcon', 'homeIcon', ''];
        var size = map.getSize();
        window.list = [];
        for (var i = 0; i < 2400; ++i) {
            // A dense cluster, a few exact repeats, and points on every edge of the view and beyond.
            var x = i % 4 === 0 ? (i * 37) % (size.x + 120) - 60 : 300 + (i * 13) % 90;
            var y = i % 4 === 0 ? (i * 53) % (size.y + 120) - 60 : 200 + (i * 7) % 70;
            var at = map.containerPointToLatLng([x, y]);
            list.push({label: 'P' + i, lat: at.lat, lng: at.lng, icon: names[i % names.length]});
        }
        drawPoints(list);
        fastMarkersLayer !== null)")).toBool());
    QTRY_VERIFY_WITH_TIMEOUT(js(QStringLiteral("Object.keys(fastImageCache).length >= 4 && "
                                               "Object.values(fastImageCache).every(e => e.loaded)"))
                                 .toBool(),
                             15000);
    // The reference: every marker drawn by the canvas, which cuts what lies outside.
    const QString compare = QStringLiteral(R"(
        (function () {
            var size = map.getSize();
            function canvas() { var c = document.createElement('canvas'); c.width = size.x; c.height = size.y; return c; }
            function sprite(url, w, h) {
                var c = offPageCanvas(w, h);
                c.getContext('2d').drawImage(fastImageCache[url].image, 0, 0, w, h);
                return c;
            }
            var shadows = canvas(), icons = canvas(), seen = new Set();
            var items = list.filter(function (p) { return mapIcons[p.icon]; }).map(function (p) {
                var o = mapIcons[p.icon].options;
                return {o: o, size: L.point(o.iconSize), anchor: L.point(o.iconAnchor),
                        pos: map.latLngToContainerPoint([p.lat, p.lng])};
            });
            items.forEach(function (d) {
                if (!d.o.shadowUrl)
                    return;
                var s = L.point(d.o.shadowSize), x = Math.round(d.pos.x - d.anchor.x), y = Math.round(d.pos.y - d.anchor.y);
                var key = [d.o.shadowUrl, s.x, s.y, x, y].join('|');
                if (seen.has(key))
                    return;
                seen.add(key);
                shadows.getContext('2d').drawImage(sprite(d.o.shadowUrl, s.x, s.y), x, y);
            });
            items.forEach(function (d) {
                icons.getContext('2d').drawImage(sprite(d.o.iconUrl, d.size.x, d.size.y),
                                                 Math.round(d.pos.x - d.anchor.x), Math.round(d.pos.y - d.anchor.y));
            });
            // Largest difference of premultiplied channels, and how many pixels show.
            function compare(expected, selector) {
                var page = document.querySelector(selector);
                var a = expected.getContext('2d').getImageData(0, 0, size.x, size.y).data;
                var b = page.getContext('2d').getImageData(0, 0, size.x, size.y).data;
                var worst = 0, shown = 0;
                for (var i = 0; i < a.length; i += 4) {
                    if (a[i + 3] > 0)
                        ++shown;
                    for (var c = 0; c < 4; ++c) {
                        var pa = c === 3 ? a[i + 3] : a[i + c] * a[i + 3] / 255;
                        var pb = c === 3 ? b[i + 3] : b[i + c] * b[i + 3] / 255;
                        worst = Math.max(worst, Math.abs(pa - pb));
                    }
                }
                return [Math.round(worst), shown];
            }
            return compare(shadows, 'canvas.tuvo-fast-marker-shadows').concat(compare(icons, 'canvas.tuvo-fast-markers'));
        })())");
    // Drawn with every image in; then pans along each axis, both at once, and away from every
    // point and back.
    const QList<std::pair<QString, bool>> moves{{QStringLiteral("fastMarkersLayer._redraw();"), true},
                                                {QStringLiteral("map.panBy([137, 0], {animate: false});"), true},
                                                {QStringLiteral("map.panBy([0, -61], {animate: false});"), true},
                                                {QStringLiteral("map.panBy([-250, 40], {animate: false});"), true},
                                                {QStringLiteral("map.panBy([5000, 0], {animate: false});"), false},
                                                {QStringLiteral("map.panBy([-5000, 0], {animate: false});"), true}};
    for (const auto &[move, drawn] : moves) {
        const QVariantList differences = js(move + compare).toList();
        QCOMPARE(differences.size(), 4);
        QVERIFY2((differences.at(1).toInt() > 1000 && differences.at(3).toInt() > 1000) == drawn, qPrintable(move));
        // The same blending: at most a step of rounding, were the canvas to round otherwise.
        QVERIFY2(differences.at(0).toInt() <= 2, qPrintable(QStringLiteral("shadows after ") + move));
        QVERIFY2(differences.at(2).toInt() <= 2, qPrintable(QStringLiteral("icons after ") + move));
    }
}

void TestMapPage::beaconSchedule_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("band");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("next");

    QTest::newRow("slot 0, 20m") << 0 << "20m" << 0 << 1;
    QTest::newRow("slot 0, 17m") << 0 << "17m" << 17 << 0;
    QTest::newRow("slot 1, 20m") << 1 << "20m" << 1 << 2;
    QTest::newRow("slot 1, 10m") << 1 << "10m" << 15 << 16;
    QTest::newRow("slot 17, 20m") << 17 << "20m" << 17 << 0;
    QTest::newRow("slot 18 wraps, 20m") << 18 << "20m" << 0 << 1;
}

// The beacon table's schedule: the current beacon yellow, the next one green.
void TestMapPage::beaconSchedule()
{
    QFETCH(int, slot);
    QFETCH(QString, band);
    QFETCH(int, current);
    QFETCH(int, next);

    QVERIFY(openPage(kCycleStart + qint64(slot) * 10000 + 5000, true));
    const QVariantList shown = js(QStringLiteral(
        "configureIbpData(%1); setIbpCurrentBand('%2');"
        "IBPLayer.getLayers().filter(m => m.getLatLng().lng >= -180 && m.getLatLng().lng <= 180)"
        "    .map(m => [m.getTooltip().getContent().textContent, m.getTooltip().getContent().style.backgroundColor])")
                                      .arg(ibpTables(), band)).toList();
    const auto &beacons = IBPBeacon::beacons();
    const auto colour = [&](int index, const QString &colour) {
        return beacons.at(index).active ? colour : QStringLiteral("red");
    };
    QCOMPARE(shown, QVariantList({QVariantList{beacons.at(current).callsign, colour(current, "rgb(255, 255, 51)")},
                                  QVariantList{beacons.at(next).callsign, colour(next, "rgb(26, 162, 96)")}}));

    // The next slot moves the band on by one beacon at the page's refresh.
    js(QStringLiteral("tuvoTest.advance(10000); true"));
    QTRY_COMPARE(js(QStringLiteral("IBPLayer.getLayers()[0].getTooltip().getContent().textContent")).toString(),
                 beacons.at((current + 1) % beacons.size()).callsign);
    // No band: no beacons.
    QCOMPARE(js(QStringLiteral("setIbpCurrentBand(''); IBPLayer.getLayers().length")).toInt(), 0);
}

// Each beacon has a mirror one world to the west (east when that would pass -360); a double
// click sends the beacon with the current band's frequency; an inactive beacon is red.
void TestMapPage::beaconMirrorsAndClicks()
{
    QVERIFY(openPage(kCycleStart + 1000));
    const QVariantList shown = js(QStringLiteral(
        "configureIbpData([{frequency: 14.1, name: '20m'}, {frequency: 18.11, name: '17m'}],"
        "    [{active: true, callsign: 'EAST', lat: 5, lon: 10}, {active: false, callsign: 'WEST', lat: 5, lon: -10}]);"
        "setIbpCurrentBand('20m');"
        "IBPLayer.getLayers().map(m => [m.getTooltip().getContent().textContent, m.getLatLng().lng,"
        "    m.getTooltip().getContent().style.backgroundColor])")).toList();
    QCOMPARE(shown, QVariantList({QVariantList{"EAST", 10, "rgb(255, 255, 51)"}, QVariantList{"EAST", -350, "rgb(255, 255, 51)"},
                                  QVariantList{"WEST", -10, "red"}, QVariantList{"WEST", 350, "red"}}));
    QCOMPARE(js(QStringLiteral("IBPLayer.getLayers()[1].fire('dblclick'); tuvoTest.calls")),
             QVariant(QVariantList{QVariantList{"IBPCallsignClicked", "EAST", 14.1}}));
    // A band that is no beacon band: nothing drawn, so nothing to click.
    QCOMPARE(js(QStringLiteral("setIbpCurrentBand('40m'); IBPLayer.getLayers().length")).toInt(), 0);
}

void TestMapPage::mufColours_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("colour");
    QTest::newRow("0") << "0" << "rgb(0, 131, 255)";
    QTest::newRow("12.5") << "12.5" << "rgb(127, 146, 127)";
    QTest::newRow("25") << "25" << "rgb(255, 162, 0)";
    QTest::newRow("50") << "50" << "rgb(255, 255, 0)";
}

void TestMapPage::mufColours()
{
    QFETCH(QString, label);
    QFETCH(QString, colour);
    QVERIFY(openPage(kCycleStart, true));
    QCOMPARE(js(QStringLiteral("map.addLayer(mufLayer); drawMuf([{label: '%1', lat: 10, lng: 20, icon: ''}]);"
                               "var t = mufLayer.getLayers()[0].getTooltip(); [t.getContent().textContent, "
                               "t.getContent().style.backgroundColor, t.getElement().classList.contains('muf-tooltip')]")
                    .arg(label)),
             QVariant(QVariantList{label, colour, true}));
}

// A spot fades at 30 and 45 s and is gone at 60 s; one that arrived while its layer was off
// shows unfaded when the layer comes on; clearing removes spots at once.
void TestMapPage::wsjtxSpotsFadeAndGo()
{
    QVERIFY(openPage());
    const QString state = QStringLiteral(
        "wsjtxStationsLayer.getLayers().map(m => [m.getLatLng().lng, m.getTooltip().getElement() ? "
        "m.getTooltip().getElement().className.split(' ').filter(c => c.startsWith('fade')).join(' ') : 'hidden'])");
    QCOMPARE(js(QStringLiteral("map.addLayer(wsjtxStationsLayer);"
                               "addWSJTXSpot({label: 'K1ABC', lat: 40, lng: 0, icon: ''}, '#112233', '#ffffff');") + state),
             QVariant(QVariantList{QVariantList{0, ""}, QVariantList{-360, ""}}));
    QCOMPARE(js(QStringLiteral("wsjtxStationsLayer.getLayers()[0].getTooltip().getContent().style.color")).toString(),
             QStringLiteral("rgb(255, 255, 255)"));
    QCOMPARE(js(QStringLiteral("tuvoTest.advance(29999);") + state),
             QVariant(QVariantList{QVariantList{0, ""}, QVariantList{-360, ""}}));
    QCOMPARE(js(QStringLiteral("tuvoTest.advance(1);") + state),
             QVariant(QVariantList{QVariantList{0, "fade-out75"}, QVariantList{-360, "fade-out75"}}));
    QCOMPARE(js(QStringLiteral("tuvoTest.advance(15000);") + state),
             QVariant(QVariantList{QVariantList{0, "fade-out75 fade-out50"}, QVariantList{-360, "fade-out75 fade-out50"}}));
    QCOMPARE(js(QStringLiteral("tuvoTest.advance(14999);") + state + QStringLiteral(".length")).toInt(), 2);
    QCOMPARE(js(QStringLiteral("tuvoTest.advance(1);") + state), QVariant(QVariantList{}));

    // Added while the layer is off: not shown; switched on after the fade times: unfaded.
    QCOMPARE(js(QStringLiteral("map.removeLayer(wsjtxStationsLayer);"
                               "addWSJTXSpot({label: 'DL2XYZ', lat: 50, lng: -20, icon: ''}, '#445566', '#000000');"
                               "JSON.stringify([map.hasLayer(wsjtxStationsLayer), wsjtxStationsLayer.getLayers().filter(m => m._map).length])")).toString(),
             QStringLiteral("[false,0]"));
    QCOMPARE(js(QStringLiteral("tuvoTest.advance(50000); map.addLayer(wsjtxStationsLayer);") + state),
             QVariant(QVariantList{QVariantList{-20, ""}, QVariantList{340, ""}}));
    QCOMPARE(js(QStringLiteral("tuvoTest.advance(10000);") + state), QVariant(QVariantList{}));

    // A double click sends the callsign; clearing takes faded and fresh spots at once.
    QCOMPARE(js(QStringLiteral("addWSJTXSpot({label: 'A1A', lat: 1, lng: 1}, '#000000', '#ffffff'); tuvoTest.advance(31000);"
                               "addWSJTXSpot({label: 'B2B', lat: 2, lng: 2}, '#000000', '#ffffff');"
                               "wsjtxStationsLayer.getLayers()[0].fire('dblclick'); clearWSJTXSpots();"
                               "[wsjtxStationsLayer.getLayers().length, tuvoTest.calls]")),
             QVariant(QVariantList{0, QVariantList{QVariantList{"wsjtxCallsignClicked", "A1A"}}}));
    QTRY_COMPARE(js(QStringLiteral("document.querySelectorAll('.wsjtx-tooltip').length")).toInt(), 0);
}

// Restoring the gray line puts it on the map and ticks it in the control without a report
// (the bridge is not connected at that point of a load); a static time holds the terminator.
void TestMapPage::grayLineRestoredSilentlyAndStaticTime()
{
    QVERIFY(openPage());
    QCOMPARE(js(QStringLiteral(
                 "window.mapBridge = null;"
                 "configureLayerControl([{key: 'maidenheadConfWorked', label: 'Grid'}, {key: 'grayline', label: 'Gray-Line'},"
                 "    {key: 'noSuchLayer', label: 'None'}]);"
                 "restoreTuvoLayerStates([{key: 'grayline', visible: true}, {key: 'noSuchLayer', visible: true}]);"
                 "connectQtMapBridge(tuvoTest.bridge);"
                 "var boxes = Array.from(document.querySelectorAll('.leaflet-control-layers-overlays label'));"
                 "[map.hasLayer(grayline), boxes.map(l => l.textContent.trim() + ':' + l.querySelector('input').checked), "
                 " tuvoTest.calls.length]")),
             QVariant(QVariantList{true, QVariantList{"Grid:true", "Gray-Line:true"}, 0}));
    // The operator unticks it: reported.
    QCOMPARE(js(QStringLiteral("document.querySelectorAll('.leaflet-control-layers-overlays input')[1].click();"
                               "[map.hasLayer(grayline), tuvoTest.calls]")),
             QVariant(QVariantList{false, QVariantList{QVariantList{"handleLayerSelectionChanged", "grayline", "off"}}}));

    // Following the clock: the minute refresh moves the terminator on.
    const qint64 start = kCycleStart + 1000;
    QCOMPARE(js(QStringLiteral("tuvoTest.advance(60000); grayline.getTime().getTime()")).toLongLong(), start + 60000);
    // Fixed: it stays.
    const qint64 fixed = 1704448800123;
    QCOMPARE(js(QStringLiteral("setStaticMapTime(new Date(%1)); tuvoTest.advance(180000); grayline.getTime().getTime()")
                    .arg(fixed)).toLongLong(),
             fixed);
}

// Dark mode inverts the tiles and lightens the twilight zones; light mode undoes both.
void TestMapPage::darkModeAndBack()
{
    QVERIFY(openPage());
    const QString state = QStringLiteral(
        "[document.body.classList.contains('tuvo-map-dark'), map.getPane('tilePane').style.filter,"
        " ['civil', 'nautical', 'astronomical'].map(n => { var o = grayline.getTerminator(n).options;"
        "     return [o.fillColor, o.fillOpacity, o.color, o.opacity, o.stroke, o.weight].join(' '); })]");
    const QVariant light{QVariantList{false, QString(),
                                      QVariantList{"#767676 0.14 #5f5f5f 0.18 true 1", "#626262 0.17 #555 0.16 true 1",
                                                   "#4e4e4e 0.2 #484848 0.14 true 1"}}};
    QCOMPARE(js(state), light);
    const QVariantList dark = js(QStringLiteral("setMapDarkMode(true);") + state).toList();
    QCOMPARE(dark.size(), 3);
    QCOMPARE(dark.at(0), QVariant(true));
    QCOMPARE(dark.at(1).toString().remove(QLatin1Char(' ')),
             QStringLiteral("invert(1) hue-rotate(180deg) brightness(1.42) contrast(0.7) saturate(0.62)").remove(QLatin1Char(' ')));
    QCOMPARE(dark.at(2), QVariant(QVariantList{"#c8c8c8 0.13 #d6d6d6 0.26 true 1", "#aeaeae 0.16 #c2c2c2 0.24 true 1",
                                               "#949494 0.19 #adadad 0.22 true 1"}));
    QCOMPARE(js(QStringLiteral("setMapDarkMode(false);") + state), light);
}

// The QSO path needs exactly two points and zooms to them; the beam ends where the great
// circle formula puts them, on a sphere of 6371 km.
void TestMapPage::pathAndBeam()
{
    QVERIFY(openPage());
    QCOMPARE(js(QStringLiteral("drawShortPaths([{from: {lat: 1, lng: 2}, to: {lat: 3, lng: 4}}]); shortPathsGeodesic.getLatLngs().flat().length > 0")),
             QVariant(true));
    QCOMPARE(js(QStringLiteral("var z = map.getZoom(); drawPath([[50, 14], [40, 10]]);"
                               "[geodesic.getLatLngs().flat().length > 0, shortPathsGeodesic.getLatLngs().flat().length,"
                               " map.getZoom() > z, map.getBounds().contains([50, 14]) && map.getBounds().contains([40, 10])]")),
             QVariant(QVariantList{true, 0, true, true}));
    QCOMPARE(js(QStringLiteral("drawPath([[50, 14], [40, 10], [30, 5]]); geodesic.getLatLngs().flat().length")).toInt(), 0);
    QCOMPARE(js(QStringLiteral("drawPath([[50, 14], [40, 10]]); drawPath([]); geodesic.getLatLngs().flat().length")).toInt(), 0);

    const double rad = M_PI / 180.0;
    const double lat1 = 50.0 * rad, lng1 = 14.0 * rad, delta = 3000.0 / 6371.0;
    QVariantList expected;
    for (const double azimuth : {45.5 - 30.0, 45.5 + 30.0}) {
        const double theta = azimuth * rad;
        const double lat2 = std::asin(std::sin(lat1) * std::cos(delta) + std::cos(lat1) * std::sin(delta) * std::cos(theta));
        const double lng2 = lng1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(lat1),
                                              std::cos(delta) - std::sin(lat1) * std::sin(lat2));
        expected << lat2 / rad << lng2 / rad;
    }
    const QVariantList ends = js(QStringLiteral(
        "var z = map.getZoom(), c = map.getCenter(); drawAntPath({lat: 50, lng: 14}, 3000, 45.5, 60);"
        "var e = [antGeodesic1, antGeodesic2].map(g => g.points.flat()[1]);"
        "[e[0].lat, e[0].lng, e[1].lat, e[1].lng, antGeodesic1.points.flat()[0].lat, map.getZoom() === z && map.getCenter().equals(c)]"))
                                   .toList();
    QCOMPARE(ends.size(), 6);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(std::abs(ends.at(i).toDouble() - expected.at(i).toDouble()) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(i).arg(ends.at(i).toDouble(), 0, 'g', 17).arg(expected.at(i).toDouble(), 0, 'g', 17)));
    QCOMPARE(ends.at(4).toDouble(), 50.0);
    QCOMPARE(ends.at(5), QVariant(true));
    QCOMPARE(js(QStringLiteral("drawAntPath({}, 0, 0, 0); antGeodesic1.getLatLngs().flat().length + antGeodesic2.getLatLngs().flat().length")).toInt(), 0);
}

// Aurora data given while the layer is off (as at start) is drawn once the layer is switched on.
void TestMapPage::auroraDataWhileHidden()
{
    QVERIFY(openPage());
    QCOMPARE(js(QStringLiteral("auroraLayer.setData({max: 100, data: [{count: 80, lat: 65, lng: -20}, {count: 40, lat: 70, lng: 10}]});"
                               "[map.hasLayer(auroraLayer), document.querySelectorAll('canvas.heatmap-canvas').length]")),
             QVariant(QVariantList{false, 0}));
    QCOMPARE(js(QStringLiteral("map.addLayer(auroraLayer); [auroraLayer._data.length, document.querySelectorAll('canvas.heatmap-canvas').length]")),
             QVariant(QVariantList{2, 1}));
}

void TestMapPage::labelsAreText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");   // innerText: a line break reads as a line feed
    QTest::newRow("image with a handler")
        << "<img src=x onerror=\"window.tuvoRan = 1\">" << "<img src=x onerror=\"window.tuvoRan = 1\">";
    QTest::newRow("script element") << "K1<script>window.tuvoRan = 2</script>" << "K1<script>window.tuvoRan = 2</script>";
    QTest::newRow("entity") << "&lt;b&gt;" << "&lt;b&gt;";
    QTest::newRow("line feed") << "W1AW\n1234 km" << "W1AW\n1234 km";
    QTest::newRow("quotes and backslash") << "O'K \"X\" \\" << "O'K \"X\" \\";
}

// Labels from the air and from other programs are text in every place the page shows them.
void TestMapPage::labelsAreText()
{
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QVERIFY(openPage());
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{label}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    const QVariantList result = js(QStringLiteral(
        "var label = %1; var point = {label: label, lat: 20, lng: 30, icon: 'yellowIcon'};"
        "map.addLayer(mufLayer); map.addLayer(wsjtxStationsLayer);"
        "drawPoints([point]); drawPointsGroup2([point]); drawPointsGroup3([point]); drawMuf([point]);"
        "addWSJTXSpot(point, '#000000', '#ffffff');"
        "markersLayer.getLayers()[0].openPopup();"
        "var texts = [document.querySelector('.leaflet-popup-content').innerText];"
        "document.querySelectorAll('.chat-tooltip, .wsjtx-tooltip, .muf-tooltip').forEach(t => texts.push(t.innerText));"
        "[texts, document.querySelectorAll('.leaflet-popup-content br, .leaflet-tooltip br').length,"
        " document.querySelectorAll('.leaflet-popup-content *, .leaflet-tooltip *').length -"
        " document.querySelectorAll('.leaflet-popup-content span, .leaflet-popup-content br, .leaflet-tooltip div,"
        "     .leaflet-tooltip span, .leaflet-tooltip br').length]").arg(literal)).toList();
    QCOMPARE(result.size(), 3);
    QVariantList expectedTexts;
    for (int i = 0; i < 5; ++i)   // the popup, the chat label, the spot with its mirror, the MUF label
        expectedTexts << shown;
    QCOMPARE(result.at(0).toList(), expectedTexts);
    const int lineBreaks = label.count(QLatin1Char('\n'));
    QCOMPARE(result.at(1).toInt(), 5 * lineBreaks);
    QCOMPARE(result.at(2).toInt(), 0);   // no element of the label's own
    QTest::qWait(200);   // an image error or a script would have run by now
    QCOMPARE(js(QStringLiteral("typeof window.tuvoRan")).toString(), QStringLiteral("undefined"));
}

// Without a tile server the page says so and draws everything else; a tile that arrives takes
// the notice away. The tile request carries the program's user agent.
void TestMapPage::offlineNoticeAndServedTile()
{
    QVERIFY(openPage());
    QTRY_VERIFY_WITH_TIMEOUT(!js(QStringLiteral("document.getElementById('tileNotice').classList.contains('hidden')")).toBool(), 15000);
    QCOMPARE(js(QStringLiteral("getComputedStyle(document.getElementById('tileNotice')).display !== 'none' &&"
                               "document.getElementById('tileNotice').textContent")).toString(),
             QStringLiteral("Map background unavailable offline"));
    QCOMPARE(js(QStringLiteral("drawPoints([{label: 'A', lat: 1, lng: 2, icon: 'yellowIcon'}]);"
                               "document.querySelectorAll('.leaflet-marker-icon').length")).toInt(), 1);

    HttpFixtureServer server;
    QVERIFY(server.listen());
    serveTiles(server, QColor(0x8a, 0xb4, 0xd8));
    QVERIFY(openPage());
    QTRY_VERIFY_WITH_TIMEOUT(js(QStringLiteral("document.querySelectorAll('.leaflet-tile-loaded').length")).toInt() > 0, 15000);
    QVERIFY(js(QStringLiteral("document.getElementById('tileNotice').classList.contains('hidden')")).toBool());
    QVERIFY(!server.requests().isEmpty());
    QCOMPARE(QString::fromUtf8(server.requests().first().headers.value("user-agent")), WebEnginePage::userAgent());
    QVERIFY(WebEnginePage::userAgent().endsWith(QLatin1String("/0.51.0 (+https://github.com/tuvo-logbook/tuvo)")));
}

TUVO_WEBVIEW_TEST_MAIN(TestMapPage)
#include "tst_mappage.moc"
