// The bridge to the map page against the real page: statements as the parameters category logs
// them and as the page shows them, the load sequence, layer sets and stored layer states, the
// calls from the page, and the page class's user agent, links and console.

#include <memory>

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "mappage/pagescript.h"
#include "ui/mappagecontroller.h"
#include "ui/webenginepage.h"

namespace {

// Each test drives a MapPageController in one of two ways. Some use no page and read the
// JavaScript statements it logs under the parameters category. Others attach it to a shown
// QWebEngineView and query the loaded page through evaluate. The TestDatabase and LogRecorder live
// for the whole run, and the log is emptied before every test so each one reads only its own
// lines. attachAndLoad is the shared path to a loaded page. Stored layer states are read and
// written through LogParam against the test database, and the link test swaps the desktop URL
// handlers for receivers that only record what they get.
const QString kParams = QStringLiteral("tuvo.ui.mappagecontroller.function.parameters");
// Category for what the controller runs itself while loading, such as the layer configuration and
// restoreTuvoLayerStates; loadSequence checks these lines apart from kParams.
const QString kRuntime = QStringLiteral("tuvo.ui.mappagecontroller.runtime");

using Operation = std::function<void(MapPageController &)>;

} // namespace

// Lets the std::function travel through QTest's data table as a column type, so argumentForms_data
// can store one operation per row.
Q_DECLARE_METATYPE(Operation)

class UrlReceiver : public QObject
{
    Q_OBJECT
public:
    // URLs handed to open, in delivery order; linksAndConsole counts them to see which scheme
    // reached which handler.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this by name when it is registered as a handler, so it must stay a
    // slot taking a const QUrl reference.
    void open(const QUrl &url) { urls << url; }
};

class TestMapPageController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // Each _data slot fills the table that the slot of the same name reads row by row through
    // QFETCH.
    void argumentForms_data();
    void argumentForms();
    void loadSequence();
    void layerSets_data();
    void layerSets();
    void layerStateStoredAndRestored();
    void storedStates_data();
    void storedStates();
    void beaconClicks_data();
    void beaconClicks();
    void callsignClicks();
    void linksAndConsole();

private:
    // Keeps only complete statements from the parameters category, in logged order.
    QStringList statements() const;
    // Returns the view's page once loaded has fired, or nullptr if it has not fired after 30
    // seconds.
    QWebEnginePage *attachAndLoad(MapPageController &controller, QWebEngineView &view, MapLayer::Layers layers);

    // Created once in initTestCase and released in cleanupTestCase, the recorder first.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
};

void TestMapPageController::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // If this fails, initTestCase fails and QTest runs none of the tests, since they all depend on
    // stored layer state or logging.
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
}

void TestMapPageController::cleanupTestCase()
{
    m_log.reset();
    m_db.reset();
}

void TestMapPageController::init()
{
    // Each test starts with an empty log, so statements() and matching() see only lines from that
    // test.
    m_log->clear();
}

// Statements are the parameter lines that end in ";" (the others are argument traces).
QStringList TestMapPageController::statements() const
{
    QStringList result;
    // A statement such as drawPath([]); passes the semicolon check; lines from other categories
    // are never looked at.
    for (const LogRecorder::Line &line : m_log->matching(kParams))
        if (line.message.endsWith(QLatin1Char(';')))
            result << line.message;
    return result;
}

QWebEnginePage *TestMapPageController::attachAndLoad(MapPageController &controller, QWebEngineView &view,
                                                    MapLayer::Layers layers)
{
    // The spy exists before attach, so a loaded emitted early is still counted.
    QSignalSpy loaded(&controller, &MapPageController::loaded);
    view.resize(800, 500);
    view.show();
    controller.attach(&view, layers);
    // On timeout callers get nullptr and fail at QVERIFY(page) rather than using a half-loaded
    // page.
    if (!loaded.wait(30000))
        return nullptr;
    return view.page();
}

void TestMapPageController::argumentForms_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QStringList>("expected");

    // The label mixes a quote, a backslash, a newline and non-ASCII letters. The expected text
    // escapes the first three and keeps the letters as they are. Keys come out sorted as icon,
    // label, lat, lng, whatever order the MapPoint fields are in.
    const MapPoint tricky{QStringLiteral("A\"B\\C\nD Žluť 日本"), {50.5, 14.25}, QStringLiteral("yellowIcon")};
    // The second point shows an empty icon written as an empty quoted string, and whole-number
    // coordinates -1 and 2 written without a decimal point.
    QTest::newRow("points, label escaped, keys sorted")
        << Operation([=](MapPageController &c) { c.drawPoints({tricky, {QStringLiteral("X"), {-1, 2}, QString()}}); })
        << QStringList{QStringLiteral("drawPoints([{\"icon\":\"yellowIcon\",\"label\":\"A\\\"B\\\\C\\nD Žluť 日本\",\"lat\":50.5,"
                                      "\"lng\":14.25},{\"icon\":\"\",\"label\":\"X\",\"lat\":-1,\"lng\":2}]);")};
    {
        // The point list is written by hand for speed: the same text as Qt's compact JSON.
        const QList<MapPoint> odd{{QStringLiteral("tab\tbell\x01del\x7f/\u2028 \U0001F4E1"), {1e-05, 0.1 + 0.2}, QStringLiteral("a\"b")},
                                  {QString(), {-0.0, 179.99999999999997}, QString()},
                                  {QStringLiteral("x"), {qQNaN(), qInf()}, QStringLiteral("y")},
                                  // Either side of where numbers switch between fixed and exponent forms.
                                  {QString(), {1e-3, 0.00099}, QString()},
                                  {QString(), {-0.0010000000000000002, 99999.99999999999}, QString()},
                                  {QString(), {100000.0, -1e5}, QString()},
                                  {QString(), {12345.678, -85.0511287798}, QString()},
                                  {QString(), {1e21, 123456789.0}, QString()}};
        // The expected statement is built from QJsonDocument's compact form of the same points.
        // The controller's output must therefore agree with Qt for control characters, negative
        // zero, NaN, infinity and each number near the fixed and exponent boundary.
        QJsonArray array;
        for (const MapPoint &point : odd)
            array.append(QJsonObject{{"icon", point.icon}, {"label", point.label}, {"lat", point.coordinate.lat},
                                     {"lng", point.coordinate.lng}});
        QTest::newRow("points as Qt writes JSON")
            << Operation([=](MapPageController &c) { c.drawPoints(odd); })
            << QStringList{QStringLiteral("drawPoints(%1);").arg(QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)))};
    }
    // The second argument is a quoted string in which quote and backslash gain a backslash and the
    // newline becomes backslash-n, while the ellipsis is kept. The empty point list is written as
    // [].
    QTest::newRow("busy text escaped")
        << Operation([](MapPageController &c) { c.drawPointsBusy({}, QStringLiteral("Drawing \"all\"\\\nnow…")); })
        << QStringList{QStringLiteral("drawPointsBusy([], \"Drawing \\\"all\\\"\\\\\\nnow…\");")};
    // Home, chat and MUF points use the same object form as drawPoints. Only the function name
    // changes: home goes to drawPointsGroup2 and chat to drawPointsGroup3.
    QTest::newRow("home, chat, MUF")
        << Operation([](MapPageController &c) {
               const QList<MapPoint> one{{QStringLiteral("H"), {1, 2}, QStringLiteral("homeIcon")}};
               c.drawHomePoints(one);
               c.drawChatPoints(one);
               c.drawMuf(one);
           })
        << QStringList{QStringLiteral("drawPointsGroup2([{\"icon\":\"homeIcon\",\"label\":\"H\",\"lat\":1,\"lng\":2}]);"),
                       QStringLiteral("drawPointsGroup3([{\"icon\":\"homeIcon\",\"label\":\"H\",\"lat\":1,\"lng\":2}]);"),
                       QStringLiteral("drawMuf([{\"icon\":\"homeIcon\",\"label\":\"H\",\"lat\":1,\"lng\":2}]);")};
    // A path is an array of [lat,lng] pairs with no spaces. clearPath is logged as drawPath with
    // an empty array rather than as a call of its own.
    QTest::newRow("path and its clear form")
        << Operation([](MapPageController &c) {
               c.drawPath({{50, 14.5}, {-33.25, 151}});
               c.clearPath();
           })
        << QStringList{QStringLiteral("drawPath([[50,14.5],[-33.25,151]]);"), QStringLiteral("drawPath([]);")};
    // One path from (1,2) to (3,4.5), reused by all three calls below.
    const QList<MapPath> paths{{{1, 2}, {3, 4.5}}};
    // Each path is an object with from and to coordinates. An empty busy text still appears as an
    // empty quoted string, after an empty point array.
    QTest::newRow("short paths")
        << Operation([=](MapPageController &c) {
               c.drawShortPaths(paths);
               c.drawShortPathsBusy(paths, QStringLiteral("B"));
               c.drawPointsAndShortPathsBusy({}, paths, QString());
           })
        << QStringList{QStringLiteral("drawShortPaths([{\"from\":{\"lat\":1,\"lng\":2},\"to\":{\"lat\":3,\"lng\":4.5}}]);"),
                       QStringLiteral("drawShortPathsBusy([{\"from\":{\"lat\":1,\"lng\":2},\"to\":{\"lat\":3,\"lng\":4.5}}], \"B\");"),
                       QStringLiteral("drawPointsAndShortPathsBusy([], [{\"from\":{\"lat\":1,\"lng\":2},\"to\":{\"lat\":3,\"lng\":4.5}}], \"\");")};
    // drawAntPath takes a coordinate object and three numbers written as given, with 45.5 keeping
    // its fraction. clearAntPath sends an empty object and three zeros.
    QTest::newRow("beam numbers and its clear form")
        << Operation([](MapPageController &c) {
               c.drawAntPath({50, 14}, 3000, 45.5, 60);
               c.clearAntPath();
           })
        << QStringList{QStringLiteral("drawAntPath({\"lat\":50,\"lng\":14}, 3000, 45.5, 60);"), QStringLiteral("drawAntPath({}, 0, 0, 0);")};
    // The spot label's quote is escaped inside the object and both colours follow as quoted
    // strings. The JavaScript names spell WSJTX in upper case although the C++ methods do not.
    QTest::newRow("WSJT-X spot and clear")
        << Operation([](MapPageController &c) {
               c.addWsjtxSpot({QStringLiteral("K1\"A"), {1, 2}, QString()}, QStringLiteral("#ff0000"), QStringLiteral("#000000"));
               c.clearWsjtxSpots();
           })
        << QStringList{QStringLiteral("addWSJTXSpot({\"icon\":\"\",\"label\":\"K1\\\"A\",\"lat\":1,\"lng\":2}, \"#ff0000\", \"#000000\");"),
                       QStringLiteral("clearWSJTXSpots();")};
    // The zoom follows the point object as a bare integer.
    QTest::newRow("fly")
        << Operation([](MapPageController &c) { c.flyToPoint({QStringLiteral("P"), {1, 2}, QStringLiteral("yellowIcon")}, 6); })
        << QStringList{QStringLiteral("flyToPoint({\"icon\":\"yellowIcon\",\"label\":\"P\",\"lat\":1,\"lng\":2}, 6);")};
    // An empty bounds list produces no statement, so only the second call is expected. Its bounds
    // appear as nested pairs inside latLngBounds, and only the longitude of the centre is used,
    // with latitude fixed at 0.
    QTest::newRow("pan: empty runs nothing")
        << Operation([](MapPageController &c) {
               c.panToBoundsLongitudeCenter({});
               c.panToBoundsLongitudeCenter({{1, 2}, {3, 4}});
           })
        << QStringList{QStringLiteral("map.panTo([0, L.latLngBounds([[1,2],[3,4]]).getCenter().lng]);")};
    // Both grid lists go out as one statement made of two assignments. Clearing assigns two empty
    // arrays, and redraw is a separate statement.
    QTest::newRow("grids and their clear form")
        << Operation([](MapPageController &c) {
               c.setGridLayers({QStringLiteral("JN79"), QStringLiteral("JO70")}, {QStringLiteral("FN31")});
               c.clearGridLayers();
               c.redrawGridLayer();
           })
        << QStringList{QStringLiteral("grids_confirmed = [\"JN79\",\"JO70\"];grids_worked = [\"FN31\"];"),
                       QStringLiteral("grids_confirmed = [];grids_worked = [];"), QStringLiteral("maidenheadConfWorked.redraw();")};
    // A sample (65.5, -20, 42) becomes an object with sorted keys, count first, inside a literal
    // with max fixed at 100.
    QTest::newRow("aurora")
        << Operation([](MapPageController &c) { c.setAuroraData({{65.5, -20, 42}}); })
        << QStringList{QStringLiteral("auroraLayer.setData({max: 100, data:[{\"count\":42,\"lat\":65.5,\"lng\":-20}]});")};
    // An empty band still sends an empty quoted string rather than nothing.
    QTest::newRow("band")
        << Operation([](MapPageController &c) {
               c.setCurrentBand(QStringLiteral("20m"));
               c.setCurrentBand(QString());
           })
        << QStringList{QStringLiteral("setIbpCurrentBand(\"20m\");"), QStringLiteral("setIbpCurrentBand(\"\");")};
    // The theme call is guarded by typeof, so it does nothing on a page that does not define
    // setMapDarkMode.
    QTest::newRow("dark and light")
        << Operation([](MapPageController &c) {
               c.setDarkTheme(true);
               c.setDarkTheme(false);
           })
        << QStringList{QStringLiteral("if (typeof setMapDarkMode === \"function\") setMapDarkMode(true);"),
                       QStringLiteral("if (typeof setMapDarkMode === \"function\") setMapDarkMode(false);")};
    // The time goes out as whole milliseconds since the epoch in UTC. The 123 and 1 millisecond
    // parts must survive, and the second value shows a 14-digit number written in full, without an
    // exponent.
    QTest::newRow("exact milliseconds")
        << Operation([](MapPageController &c) {
               c.setStaticMapTime(QDateTime(QDate(2024, 1, 5), QTime(10, 0, 0, 123), Qt::UTC));
               c.setStaticMapTime(QDateTime(QDate(2286, 11, 20), QTime(17, 46, 40, 1), Qt::UTC));
           })
        << QStringList{QStringLiteral("setStaticMapTime(new Date(1704448800123));"),
                       QStringLiteral("setStaticMapTime(new Date(10000000000001));")};
    // The resize is deferred with a zero timeout and guarded by a check that map exists.
    QTest::newRow("size")
        << Operation([](MapPageController &c) { c.invalidateSize(); })
        << QStringList{QStringLiteral("if (typeof map !== 'undefined') setTimeout(function() { map.invalidateSize({pan: false, "
                                      "animate: false}); }, 0);")};
}

// Every operation's statement, exactly, as it is queued before the page exists.
void TestMapPageController::argumentForms()
{
    QFETCH(Operation, operation);
    QFETCH(QStringList, expected);
    // With no view attached, every statement stays queued, but it is still logged under the
    // parameters category when it is given.
    MapPageController controller(QStringLiteral("onlinemap"));
    // Cleared again after construction, so only the operation's own statements are compared.
    m_log->clear();
    operation(controller);
    // The comparison is exact and ordered, so a missing, extra or reordered statement fails the
    // row.
    QCOMPARE(statements(), expected);
}

// Statements given before attach and during the load reach the page once, in order, before its
// configuration; loaded comes after everything was handed over; a second load sends nothing.
void TestMapPageController::loadSequence()
{
    MapPageController controller(QStringLiteral("qsodetail"));
    // Queued before attach. When it runs, ibpBands and layerControl show whether the configuration
    // has run yet, and the expected first entry [0, true] says it has not.
    controller.runJavaScript(QStringLiteral("var tuvoSeen = [[ibpBands.length, layerControl === null]];"));
    // Two markers queued before attach. The later push of markersLayer's size must read 2, which
    // shows they were drawn before that statement.
    controller.drawPoints({{QStringLiteral("A"), {1, 2}, QString()}, {QStringLiteral("B"), {3, 4}, QString()}});
    QWebEngineView view;
    QSignalSpy loaded(&controller, &MapPageController::loaded);
    // Number of log lines at the moment loaded fires, later used to show the restore was logged
    // before it.
    int logLinesAtLoaded = -1;
    connect(&controller, &MapPageController::loaded, this, [&] { logLinesAtLoaded = int(m_log->lines().size()); });
    view.resize(800, 500);
    view.show();
    controller.attach(&view, MapLayer::Grid | MapLayer::GrayLine | MapLayer::Path);
    // Given while the page is still loading and after drawPoints, so it is queued behind the
    // markers.
    controller.runJavaScript(QStringLiteral("tuvoSeen.push(markersLayer.getLayers().length);"));
    QVERIFY(loaded.wait(30000));
    // Exactly one loaded for the first load, although statements arrived both before and during
    // it.
    QCOMPARE(loaded.size(), 1);
    // Run after loaded, so it must see five IBP bands and a layer control, the configured state.
    controller.runJavaScript(QStringLiteral("tuvoSeen.push([ibpBands.length, layerControl !== null]);"));

    // The three entries are the snapshots from before configuration, after the queued markers, and
    // after loaded.
    QCOMPARE(evaluate(view.page(), QStringLiteral("tuvoSeen")),
             QVariant(QVariantList{QVariantList{0, true}, 2, QVariantList{5, true}}));
    // The bridge arrives through the channel script.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(view.page(), QStringLiteral("window.mapBridge !== null && "
                                                                  "typeof window.mapBridge.IBPCallsignClicked === 'function'"))
                                 .toBool(),
                             10000);

    QString why;
    // The queued statements must appear in the order given, then the layer configuration and the
    // state restore under the runtime category. why receives the reason for any mismatch.
    QVERIFY2(m_log->inOrder({{kParams, QStringLiteral("var tuvoSeen")},
                             {kParams, QStringLiteral("drawPoints(")},
                             {kParams, QStringLiteral("tuvoSeen.push(markersLayer")},
                             {kRuntime, QStringLiteral("[{\"key\":\"maidenheadConfWorked\"")},
                             {kRuntime, QStringLiteral("restoreTuvoLayerStates(")}},
                            &why),
             qPrintable(why));
    const QList<LogRecorder::Line> lines = m_log->lines();
    // The loop keeps the last matching index. It must fall before logLinesAtLoaded, so the restore
    // was logged before loaded was emitted.
    int restoreLine = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).category == kRuntime && lines.at(i).message.startsWith(QLatin1String("restoreTuvoLayerStates(")))
            restoreLine = i;
    QVERIFY(restoreLine >= 0 && restoreLine < logLinesAtLoaded);

    // A second load of the same view: no configuration, no layer states, no second loaded.
    m_log->clear();
    // Attaching the same view again reloads it. Only loadFinished is awaited because loaded must
    // not come a second time.
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    controller.attach(&view, MapLayer::Grid);
    QVERIFY(finished.wait(30000));
    // The new page has no layer control, no IBP bands and no tuvoSeen, so neither configuration
    // nor old statements were replayed.
    QCOMPARE(evaluate(view.page(), QStringLiteral("[layerControl === null, ibpBands.length, typeof tuvoSeen]")),
             QVariant(QVariantList{true, 0, "undefined"}));
    QCOMPARE(loaded.size(), 1);
    QVERIFY(m_log->matching(kRuntime, QStringLiteral("restoreTuvoLayerStates(")).isEmpty());
}

void TestMapPageController::layerSets_data()
{
    // The layers column is a plain int so rows can give the flag value directly; the test casts it
    // to MapLayer::Layers.
    QTest::addColumn<QString>("mapId");
    QTest::addColumn<int>("layers");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("keys");

    // Labels and keys are listed in the same order, so each label sits at the same index as its
    // storage key.
    QTest::newRow("online map") << "onlinemap" << 255
                                << QStringList{"Aurora", "Beam", "Chat", "Grid", "Gray-Line", "IBP", "MUF", "WSJTX - CQ"}
                                << QStringList{"auroraLayer", "antPathLayer", "chatStationsLayer", "maidenheadConfWorked",
                                               "grayline", "IBPLayer", "mufLayer", "wsjtxStationsLayer"};
    QTest::newRow("QSO detail") << "qsodetail" << 259 << QStringList{"Grid", "Gray-Line", "Path"}
                                << QStringList{"maidenheadConfWorked", "grayline", "pathLayer"};
    QTest::newRow("statistics") << "statistics" << 257 << QStringList{"Grid", "Path"}
                                << QStringList{"maidenheadConfWorked", "pathLayer"};
    // A zero layer set gives an empty control and no keys, even on the statistics map.
    QTest::newRow("none") << "statistics" << 0 << QStringList() << QStringList();
}

// The page's layer control offers the map's layers, in the control order.
void TestMapPageController::layerSets()
{
    QFETCH(QString, mapId);
    QFETCH(int, layers);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, keys);

    MapPageController controller(mapId);
    QWebEngineView view;
    QWebEnginePage *page = attachAndLoad(controller, view, MapLayer::Layers(layers));
    QVERIFY(page);
    // Reads the names from the Leaflet control's internal layer list, in the order the control
    // shows them.
    QCOMPARE(evaluate(page, QStringLiteral("layerControl._layers.map(l => l.name)")).toStringList(), labels);
    // The storage keys must follow the same order as the labels above.
    QCOMPARE(evaluate(page, QStringLiteral("Array.from(tuvoLayerStateKeys.values())")).toStringList(), keys);
}

// A layer the operator switches in the page is stored and comes back at the next load.
void TestMapPageController::layerStateStoredAndRestored()
{
    // Precondition: the test database holds no stored aurora state for the online map before this
    // test.
    QVERIFY(!LogParam::getMapLayerState(QStringLiteral("onlinemap"), QStringLiteral("auroraLayer")));
    {
        // Kept in its own scope, so the first view and controller are destroyed before the second
        // load.
        MapPageController controller(QStringLiteral("onlinemap"));
        QWebEngineView view;
        QWebEnginePage *page = attachAndLoad(controller, view, MapLayer::Layers(255));
        QVERIFY(page);
        // Waits until the page reports its layer-state bridge connected, so the click below
        // reaches the controller.
        QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, QStringLiteral("window.mapBridge !== null && tuvoLayerStateBridgeConnected")).toBool(), 10000);
        // Aurora starts hidden, so the click turns it on.
        QCOMPARE(evaluate(page, QStringLiteral("map.hasLayer(auroraLayer)")), QVariant(false));
        // Finds the overlay checkbox by its visible label and clicks it as the operator would. The
        // trailing true gives evaluate a value to return.
        QVERIFY(evaluate(page, QStringLiteral("Array.from(document.querySelectorAll('.leaflet-control-layers-overlays label'))"
                                              ".find(l => l.textContent.trim() === 'Aurora').querySelector('input').click(); true"))
                    .toBool());
        // The state reaches the database through the bridge, so it is polled for instead of read
        // at once.
        QTRY_VERIFY_WITH_TIMEOUT(LogParam::getMapLayerState(QStringLiteral("onlinemap"), QStringLiteral("auroraLayer")), 10000);
    }
    MapPageController controller(QStringLiteral("onlinemap"));
    QWebEngineView view;
    QWebEnginePage *page = attachAndLoad(controller, view, MapLayer::Layers(255));
    QVERIFY(page);
    // Aurora comes back on, while gray-line, never switched, stays off.
    QCOMPARE(evaluate(page, QStringLiteral("[map.hasLayer(auroraLayer), map.hasLayer(grayline)]")),
             QVariant(QVariantList{true, false}));
    // The control shows it ticked.
    QCOMPARE(evaluate(page, QStringLiteral("Array.from(document.querySelectorAll('.leaflet-control-layers-overlays label'))"
                                           ".find(l => l.textContent.trim() === 'Aurora').querySelector('input').checked")),
             QVariant(true));
}

void TestMapPageController::storedStates_data()
{
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QVariant>("state");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("visible");

    // QVariant columns let rows pass values other than text, such as a boolean state or a null
    // key.
    QTest::newRow("ON") << QVariant("grayline") << QVariant("ON") << true << true;
    QTest::newRow("On") << QVariant("grayline") << QVariant("On") << true << true;
    QTest::newRow("on") << QVariant("pathLayer") << QVariant("on") << true << true;
    QTest::newRow("off") << QVariant("grayline") << QVariant("off") << true << false;
    QTest::newRow("empty") << QVariant("grayline") << QVariant("") << true << false;
    QTest::newRow("other text") << QVariant("grayline") << QVariant("yes") << true << false;
    // A boolean true is not the text on, so it is stored as hidden.
    QTest::newRow("true as a value") << QVariant("grayline") << QVariant(true) << true << false;
    // A key outside this map's layer set is refused: nothing is written and the existing states
    // stay as they were.
    QTest::newRow("foreign key") << QVariant("../../logid") << QVariant("on") << false << false;
    // auroraLayer belongs to the online map's set but not to the QSO detail set attached below.
    QTest::newRow("layer of another map") << QVariant("auroraLayer") << QVariant("on") << false << false;
    // A null key is refused like a foreign one.
    QTest::newRow("no key") << QVariant() << QVariant("on") << false << false;
}

// "on" in any case is shown, anything else hidden; only this map's layers are stored.
void TestMapPageController::storedStates()
{
    QFETCH(QVariant, key);
    QFETCH(QVariant, state);
    QFETCH(bool, stored);
    QFETCH(bool, visible);

    const QString mapId = QStringLiteral("qsodetail");
    MapPageController controller(mapId);
    controller.attach(nullptr, MapLayer::Grid | MapLayer::GrayLine | MapLayer::Path);   // ignored
    QWebEngineView view;
    // This attach sets the layer set that keys are checked against. No load is awaited because the
    // handler is called directly.
    controller.attach(&view, MapLayer::Grid | MapLayer::GrayLine | MapLayer::Path);
    // Both states start opposite to the expected visibility, so a stored row must actually change
    // its value.
    QVERIFY(LogParam::setMapLayerState(mapId, QStringLiteral("grayline"), !visible));
    QVERIFY(LogParam::setMapLayerState(mapId, QStringLiteral("pathLayer"), !visible));
    // Key list kept so a refused row can be shown to have added no key.
    const QStringList before = LogParam::getMapLayerStateKeys(mapId);
    controller.handleLayerSelectionChanged(key, state);
    if (stored) {
        // A stored row reads back as its visibility; for example, state on turns a prior false
        // into true.
        QCOMPARE(LogParam::getMapLayerState(mapId, key.toString()), visible);
    } else {
        QCOMPARE(LogParam::getMapLayerStateKeys(mapId), before);
        // A refused row leaves the gray-line state it was given above untouched.
        QCOMPARE(LogParam::getMapLayerState(mapId, QStringLiteral("grayline")), !visible);
    }
}

void TestMapPageController::beaconClicks_data()
{
    QTest::addColumn<QVariant>("freq");
    QTest::addColumn<bool>("emitted");
    QTest::addColumn<double>("freqMHz");

    // The frequency may arrive as text or as a number. Both forms of a beacon frequency are
    // accepted and reported in MHz.
    QTest::newRow("14.1 as text") << QVariant("14.1") << true << 14.1;
    QTest::newRow("14.1") << QVariant(14.1) << true << 14.1;
    QTest::newRow("28.2") << QVariant(28.2) << true << 28.2;
    QTest::newRow("18.11 as text") << QVariant("18.11") << true << 18.11;
    // 7.0 falls on no beacon band, so nothing is emitted.
    QTest::newRow("7.0, no beacon band") << QVariant(7.0) << false << 0.0;
    // 14.0 is refused while 14.1 is accepted, so being on the same band is not enough.
    QTest::newRow("14.0") << QVariant(14.0) << false << 0.0;
    QTest::newRow("large") << QVariant(1e12) << false << 0.0;
    // Text that is not a plain number is refused rather than partly read.
    QTest::newRow("text") << QVariant("14.1; rm") << false << 0.0;
    QTest::newRow("empty") << QVariant() << false << 0.0;
}

// A beacon click tunes the rig: only a beacon band's frequency gets through.
void TestMapPageController::beaconClicks()
{
    QFETCH(QVariant, freq);
    QFETCH(bool, emitted);
    QFETCH(double, freqMHz);

    MapPageController controller(QStringLiteral("onlinemap"));
    QSignalSpy pressed(&controller, &MapPageController::IBPPressed);
    // Called directly with no page, in the same way the bridge would call it.
    controller.IBPCallsignClicked(QVariant("4U1UN"), freq);
    QCOMPARE(pressed.size(), emitted ? 1 : 0);
    if (emitted) {
        QCOMPARE(pressed.first().at(0).toString(), QStringLiteral("4U1UN"));
        QCOMPARE(pressed.first().at(1).toDouble(), freqMHz);
    }
}

// The page's double clicks arrive through the real channel as the controller's signals.
void TestMapPageController::callsignClicks()
{
    MapPageController controller(QStringLiteral("onlinemap"));
    QWebEngineView view;
    QWebEnginePage *page = attachAndLoad(controller, view, MapLayer::Layers(255));
    QVERIFY(page);
    // Waits for the channel to publish mapBridge; before that, clicks in the page could not reach
    // the controller.
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, QStringLiteral("window.mapBridge !== null")).toBool(), 10000);
    QSignalSpy chat(&controller, &MapPageController::chatCallsignPressed);
    QSignalSpy wsjtx(&controller, &MapPageController::wsjtxCallsignPressed);
    QSignalSpy ibp(&controller, &MapPageController::IBPPressed);
    // A chat point, a spot and the 15m band each give one marker in their layer for the clicks
    // below.
    controller.drawChatPoints({{QStringLiteral("OK1CHAT"), {50, 14}, QString()}});
    controller.addWsjtxSpot({QStringLiteral("DL1SPOT"), {51, 10}, QString()}, QStringLiteral("#ff0000"), QStringLiteral("#ffffff"));
    controller.setCurrentBand(QStringLiteral("15m"));
    // Each layer's first marker gets a synthetic dblclick in one script, with IBP fired last.
    controller.runJavaScript(QStringLiteral("chatStationsLayer.getLayers()[0].fire('dblclick');"
                                            "wsjtxStationsLayer.getLayers()[0].fire('dblclick');"
                                            "IBPLayer.getLayers()[0].fire('dblclick');"));
    // Once the last signal, IBP, has arrived, the chat and WSJTX signals are expected to be there
    // already.
    QTRY_COMPARE_WITH_TIMEOUT(ibp.size(), 1, 10000);
    QCOMPARE(chat.size(), 1);
    QCOMPARE(chat.first().first().toString(), QStringLiteral("OK1CHAT"));
    QCOMPARE(wsjtx.size(), 1);
    QCOMPARE(wsjtx.first().first().toString(), QStringLiteral("DL1SPOT"));
    // The 15m beacon's click is reported as 21.15 MHz.
    QCOMPARE(ibp.first().at(1).toDouble(), 21.15);
}

// A clicked web link goes to the desktop browser and the page stays; other schemes go nowhere;
// console lines reach the runtime category.
void TestMapPageController::linksAndConsole()
{
    UrlReceiver https;
    UrlReceiver file;
    // Registered by slot name, so QDesktopServices::openUrl calls open on these receivers instead
    // of the system handler.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &https, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &file, "open");
    QWebEngineView view;
    // WebEnginePage is used on its own, without a controller, to test link and console handling;
    // the view is its parent.
    auto *page = new WebEnginePage(&view);
    view.setPage(page);
    view.resize(400, 300);
    view.show();
    QSignalSpy finished(&view, &QWebEngineView::loadFinished);
    // setHtml uses this base, and page->url() is later compared with it to show that no click
    // navigated.
    const QUrl base(QStringLiteral("qrc:/res/map/onlinemap.html"));
    page->setHtml(QStringLiteral("<html><body><a id='web' href='https://example.org/qsl?call=K1ABC'>web</a>"
                                 "<a id='file' href='file:///etc/passwd'>file</a></body></html>"),
                  base);
    QVERIFY(finished.wait(30000));
    finished.clear();
    // The trailing true gives evaluate a plain value to return.
    evaluate(page, QStringLiteral("document.getElementById('web').click(); true"));
    QTRY_COMPARE_WITH_TIMEOUT(https.urls.size(), 1, 10000);
    QCOMPARE(https.urls.first(), QUrl(QStringLiteral("https://example.org/qsl?call=K1ABC")));
    evaluate(page, QStringLiteral("document.getElementById('file').click(); true"));
    // Nothing is expected to arrive, so a fixed wait is used instead of polling before the file
    // receiver is checked.
    QTest::qWait(300);
    QCOMPARE(file.urls.size(), 0);
    // The page stayed where it was.
    QCOMPARE(page->url(), base);
    QCOMPARE(evaluate(page, QStringLiteral("document.getElementById('web') !== null")), QVariant(true));

    // Cleared so that only the two console lines below are counted.
    m_log->clear();
    evaluate(page, QStringLiteral("console.log('hello map'); console.error('bad map'); true"));
    // Console output goes to the page's own runtime category, not the controller's, and the wait
    // polls until both lines arrive.
    QTRY_COMPARE_WITH_TIMEOUT(m_log->matching(QStringLiteral("tuvo.ui.webenginepage.runtime"), QStringLiteral("level: ")).size(), 2, 5000);
    const auto lines = m_log->matching(QStringLiteral("tuvo.ui.webenginepage.runtime"), QStringLiteral("level: "));
    // Each line names the Qt console level, info for console.log and error for console.error,
    // followed by the message.
    QCOMPARE(lines.at(0).message, QStringLiteral("level: InfoMessageLevel; message: hello map"));
    QCOMPARE(lines.at(1).message, QStringLiteral("level: ErrorMessageLevel; message: bad map"));
    // Handlers are removed before the receivers go out of scope at the end of the test.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TUVO_WEBVIEW_TEST_MAIN(TestMapPageController)
#include "tst_mappagecontroller.moc"
