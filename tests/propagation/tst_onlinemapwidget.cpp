// The online map panel on the real map page, offscreen: what it draws for a QSO target, the
// antenna beam, aurora and MUF from downloads of a local server, the IBP band, chat users and
// WSJT-X spots, and a beacon double click tuning Hamlib's dummy rig behind rigctld.

#include <cmath>
#include <limits>
#include <memory>
#include <tuple>

#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

#include <unistd.h>

#include "mappage/pagescript.h"
#include "common/formtestsetup.h"
#include "common/httpfixtureserver.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "service/propconditions.h"
#include "app/startup.h"
#include "core/threadcall.h"
#include "data/antprofile.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "propagation/propagationfixtures.h"
#include "rig/righelpers.h"
#include "ui/onlinemapwidget.h"

using namespace PropagationFixtures;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// [number of beam lines, length in km, azimuth in degrees] of the drawn beam; [0] without one.
const char *kBeamState = R"(
(function () {
    var a = antGeodesic1.points.flat(), b = antGeodesic2.points.flat();
    if (a.length < 2 || b.length < 2) return [0];
    function bearing(p, q) {
        var r = Math.PI / 180, dl = (q.lng - p.lng) * r;
        var y = Math.sin(dl) * Math.cos(q.lat * r);
        var x = Math.cos(p.lat * r) * Math.sin(q.lat * r) - Math.sin(p.lat * r) * Math.cos(q.lat * r) * Math.cos(dl);
        return (Math.atan2(y, x) / r + 360) % 360;
    }
    function mean(x, y) {   // of two directions, across north too
        var r = Math.PI / 180;
        return (Math.atan2(Math.sin(x * r) + Math.sin(y * r), Math.cos(x * r) + Math.cos(y * r)) / r + 360) % 360;
    }
    var from = a[0];
    return [2, L.latLng(from).distanceTo(L.latLng(a[a.length - 1])) / 1000,
            mean(bearing(from, a[a.length - 1]), bearing(from, b[b.length - 1])),
            from.lat, from.lng];
})())";

} // namespace

class TestOnlineMapWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void targetPath();
    void beamOnlyWhileConnected();
    void auroraAndMufFromDownloads();
    void staleOrMissingConditions();
    void ibpBand_data();
    void ibpBand();
    void chatUsersAndCallsignClicks();
    void wsjtxSpots();
    void darkTheme();
    void saysWhyWithoutWebEngine();
    void beaconTunesTheRig();

private:
    QVariant js(const QString &script) { return evaluate(m_panel->page(), script); }
    QVariantList beam() { return js(QString::fromLatin1(kBeamState)).toList(); }
    // Conditions with the aurora and MUF fixtures downloaded from the local server.
    std::unique_ptr<PropConditions> downloadedConditions();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<HttpFixtureServer> m_server;
    std::unique_ptr<OnlineMapWidget> m_panel;
    Gridsquare m_home{QStringLiteral("JN89")};
};

void TestOnlineMapWidget::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    FormTestSetup::useHomeStation();
    AntProfile antenna;
    antenna.profile_name = QStringLiteral("Yagi");
    antenna.azimuth_beamwidth = 60.0;
    AntProfilesManager::instance()->addProfile(antenna.profile_name, antenna);
    QVERIFY(AntProfilesManager::instance()->save());
    QVERIFY(AntProfilesManager::instance()->setCurProfile1(antenna.profile_name));

    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    serveTiles(*m_server, QColor(170, 211, 223));
    const QString root = m_server->url(QString());
    for (auto *set : {&LogParam::setSolarBannerRootURL, &LogParam::setSolarDataRootURL,
                      &LogParam::setAuroraForecastRootURL, &LogParam::setMufStationsRootURL,
                      &LogParam::setDxTrendRootURL})
        set(root);
    for (const char *target : {"/solar101vhf.php", "/solarxml.php"})
        m_server->setReply(QString::fromLatin1(target), silent());
    for (const QString &continent : Data::getContinentList())
        m_server->setReply(QStringLiteral("/v2/heatmap/%1/15").arg(continent), silent());
    QVERIFY(LogParam::setNewContactFreq(3.5));
}

void TestOnlineMapWidget::cleanupTestCase()
{
    m_server.reset();
    m_db.reset();
}

void TestOnlineMapWidget::init()
{
    m_panel = std::make_unique<OnlineMapWidget>();
    m_panel->resize(800, 500);
    m_panel->show();
    // The view and its page come after the panel's first paint.
    QTRY_VERIFY_WITH_TIMEOUT(m_panel->page(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(js(QStringLiteral("typeof map !== 'undefined' && window.mapBridge !== null")).toBool(),
                             30000);
}

void TestOnlineMapWidget::cleanup()
{
    m_panel.reset();
}

std::unique_ptr<PropConditions> TestOnlineMapWidget::downloadedConditions()
{
    m_server->setReply(QStringLiteral("/json/ovation_aurora_latest.json"),
                       ok(fixture(QStringLiteral("aurora.json"))));
    m_server->setReply(QStringLiteral("/api/stations.json?maxage=2700"),
                       ok(fixture(QStringLiteral("muf.json"))));
    auto conditions = std::make_unique<PropConditions>();
    QSignalSpy aurora(conditions.get(), &PropConditions::auroraMapUpdated);
    QSignalSpy muf(conditions.get(), &PropConditions::mufMapUpdated);
    if (!QTest::qWaitFor([&] { return !aurora.isEmpty() && !muf.isEmpty(); }, 10000))
        return nullptr;
    return conditions;
}

// The great circle to the target from the own locator; a NaN clears it and redraws the beam at
// the stored azimuth.
void TestOnlineMapWidget::targetPath()
{
    m_panel->rotConnected();
    m_panel->antPositionChanged(120.0, 5.0);
    m_panel->setTarget(40.0, -74.0);
    QTRY_VERIFY(js(QStringLiteral("geodesic.getLatLngs().flat().length > 0")).toBool());
    QCOMPARE(js(QStringLiteral("var p = geodesic.points.flat(); [p[0].lat, p[0].lng, p[p.length - 1].lat, p[p.length - 1].lng]")),
             QVariant(QVariantList{m_home.getLatitude(), m_home.getLongitude(), 40.0, -74.0}));

    m_panel->antPositionChanged(200.0, 0.0);
    m_panel->setTarget(kNaN, 14.0);
    QCOMPARE(js(QStringLiteral("geodesic.getLatLngs().flat().length")).toInt(), 0);
    const QVariantList drawn = beam();
    QCOMPARE(drawn.value(0).toInt(), 2);
    QVERIFY2(std::abs(drawn.value(2).toDouble() - 200.0) < 0.5, qPrintable(drawn.value(2).toString()));

    m_panel->setTarget(40.0, -74.0);
    m_panel->setTarget(50.0, kNaN);
    QCOMPARE(js(QStringLiteral("geodesic.getLatLngs().flat().length")).toInt(), 0);
}

// Position reports draw the beam only while the rotator is connected, 3000 km long without a
// QSO distance, from the own station and as wide as the antenna; a disconnect clears it for good.
void TestOnlineMapWidget::beamOnlyWhileConnected()
{
    m_panel->antPositionChanged(120.0, 0.0);
    QCOMPARE(beam().value(0).toInt(), 0);

    m_panel->rotConnected();
    m_panel->setTarget(40.0, -74.0);   // redraws at the stored position: none was stored
    QCOMPARE(beam().value(0).toInt(), 2);
    QVERIFY2(std::abs(beam().value(2).toDouble()) < 0.5 || std::abs(beam().value(2).toDouble() - 360.0) < 0.5,
             qPrintable(beam().value(2).toString()));

    m_panel->antPositionChanged(90.0, 10.0);
    const QVariantList drawn = beam();
    QCOMPARE(drawn.value(0).toInt(), 2);
    QVERIFY2(std::abs(drawn.value(1).toDouble() - 3000.0) < 30.0, qPrintable(drawn.value(1).toString()));
    QVERIFY2(std::abs(drawn.value(2).toDouble() - 90.0) < 0.5, qPrintable(drawn.value(2).toString()));
    QCOMPARE(drawn.value(3).toDouble(), m_home.getLatitude());
    QCOMPARE(drawn.value(4).toDouble(), m_home.getLongitude());
    QVERIFY(js(QStringLiteral("var a = antGeodesic1.points.flat(), b = antGeodesic2.points.flat();"
                              "Math.abs(L.latLng(a[0]).distanceTo(a[a.length - 1]) - L.latLng(b[0]).distanceTo(b[b.length - 1])) < 1"))
                .toBool());

    m_panel->rotDisconnected();
    QCOMPARE(beam().value(0).toInt(), 0);
    m_panel->setTarget(45.0, 10.0);
    m_panel->flyToMyQTH();
    m_panel->antPositionChanged(100.0, 0.0);
    QCOMPARE(beam().value(0).toInt(), 0);

    // Reconnected: the stored position (90°, kept across the disconnect) comes back with the next target.
    m_panel->rotConnected();
    m_panel->setTarget(45.0, 10.0);
    QVERIFY2(std::abs(beam().value(2).toDouble() - 90.0) < 0.5, qPrintable(beam().value(2).toString()));
    m_panel->rotDisconnected();
}

// Aurora above 10 as heat points at their longitude and 360° west; every MUF station labelled
// with its value rounded, twice.
void TestOnlineMapWidget::auroraAndMufFromDownloads()
{
    auto conditions = downloadedConditions();
    QVERIFY(conditions);
    m_panel->assignPropConditions(conditions.get());
    QCOMPARE(js(QStringLiteral("auroraLayer._data.length")).toInt(), 0);   // nothing until an update

    m_panel->auroraDataUpdate();
    m_panel->mufDataUpdate();
    QCOMPARE(js(QStringLiteral("JSON.stringify(auroraLayer._data.map(d => [d.latlng.lat, d.latlng.lng, d.count])"
                               ".sort((a, b) => a[1] - b[1]))"))
                 .toString(),
             QStringLiteral("[[67,-160,10.5],[67,200,10.5]]"));
    const QVariantList labels =
        js(QStringLiteral("mufLayer.getLayers().map(m => [m.getTooltip().getContent().textContent,"
                          " m.getLatLng().lat, m.getLatLng().lng])"))
            .toList();
    const QList<std::tuple<QString, double, double>> expected = {
        {"15", 40.1, -105.2}, {"15", 40.1, -465.2}, {"7", 49.9, 15.5},
        {"7", 49.9, -344.5},  {"21", 35.7, 0.0},    {"21", 35.7, -360.0}};
    QCOMPARE(labels.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QVariantList label = labels.at(i).toList();
        const auto &[text, lat, lng] = expected.at(i);
        QCOMPARE(label.value(0).toString(), text);
        QVERIFY2(std::abs(label.value(1).toDouble() - lat) < 1e-9 && std::abs(label.value(2).toDouble() - lng) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2, %3").arg(text).arg(label.value(1).toDouble()).arg(label.value(2).toDouble())));
    }
}

// Without conditions nothing happens; conditions that are not current empty both layers.
void TestOnlineMapWidget::staleOrMissingConditions()
{
    js(QStringLiteral("auroraLayer.setData({max: 100, data: [{count: 50, lat: 60, lng: 10}]});"
                      "drawMuf([{label: '9', lat: 10, lng: 20, icon: ''}]); 0"));
    m_panel->auroraDataUpdate();
    m_panel->mufDataUpdate();
    QCOMPARE(js(QStringLiteral("[auroraLayer._data.length, mufLayer.getLayers().length]")), QVariant(QVariantList{1, 1}));

    // Nothing has arrived yet: not current.
    m_server->setReply(QStringLiteral("/json/ovation_aurora_latest.json"), silent());
    m_server->setReply(QStringLiteral("/api/stations.json?maxage=2700"), silent());
    PropConditions conditions;
    m_panel->assignPropConditions(&conditions);
    m_panel->auroraDataUpdate();
    m_panel->mufDataUpdate();
    QCOMPARE(js(QStringLiteral("[auroraLayer._data.length, mufLayer.getLayers().length]")), QVariant(QVariantList{0, 0}));
}

void TestOnlineMapWidget::ibpBand_data()
{
    QTest::addColumn<int>("vfo");
    QTest::addColumn<QList<double>>("freqs");   // VFO, receive, transmit (MHz)
    QTest::addColumn<QString>("band");
    QTest::addColumn<bool>("beacons");   // the band has IBP beacons

    QTest::newRow("receive frequency decides") << int(VFO1) << QList<double>{14.074, 14.075, 14.074} << "20m" << true;
    QTest::newRow("17 m") << int(VFO1) << QList<double>{18.110, 18.110, 18.110} << "17m" << true;
    QTest::newRow("receive in 15 m, VFO in 20 m") << int(VFO1) << QList<double>{14.1, 21.15, 14.1} << "15m" << true;
    QTest::newRow("40 m: no beacons") << int(VFO1) << QList<double>{7.0, 7.0, 7.0} << "40m" << false;
    QTest::newRow("transmit VFO ignored") << int(VFO2) << QList<double>{14.074, 14.075, 14.074} << "80m" << false;
    QTest::newRow("outside every band") << int(VFO1) << QList<double>{5.0, 5.0, 5.0} << "" << false;
}

// The panel starts on the band of the form's last frequency; reports of the receive VFO move it.
void TestOnlineMapWidget::ibpBand()
{
    QFETCH(int, vfo);
    QFETCH(QList<double>, freqs);
    QFETCH(QString, band);
    QFETCH(bool, beacons);

    QCOMPARE(js(QStringLiteral("ibpCurrentBand")).toString(), QStringLiteral("80m"));
    m_panel->setIBPBand(VFOID(vfo), freqs.at(0), freqs.at(1), freqs.at(2));
    QCOMPARE(js(QStringLiteral("ibpCurrentBand")).toString(), band);
    QCOMPARE(js(QStringLiteral("IBPLayer.getLayers().length > 0")).toBool(), beacons);
}

// Users with a locator become points with their callsign; a double click names the callsign.
void TestOnlineMapWidget::chatUsersAndCallsignClicks()
{
    QSignalSpy chat(m_panel.get(), &OnlineMapWidget::chatCallsignPressed);
    m_panel->drawChatUsers({chatUser(QStringLiteral("OK1CHAT"), QStringLiteral("JO70")),
                            chatUser(QStringLiteral("DL0NOLOC"), QString()),
                            chatUser(QStringLiteral("G4BAD"), QStringLiteral("ZZ99"))});
    const Gridsquare jo70(QStringLiteral("JO70"));
    QCOMPARE(js(QStringLiteral("JSON.stringify(chatStationsLayer.getLayers().map(m => [m.getTooltip().getContent().textContent,"
                               " m.getLatLng().lat, m.getLatLng().lng]))"))
                 .toString(),
             QStringLiteral("[[\"OK1CHAT\",%1,%2]]").arg(jo70.getLatitude()).arg(jo70.getLongitude()));
    js(QStringLiteral("chatStationsLayer.getLayers()[0].fire('dblclick'); 0"));
    QTRY_COMPARE_WITH_TIMEOUT(chat.size(), 1, 10000);
    QCOMPARE(chat.first().first().toString(), QStringLiteral("OK1CHAT"));

    m_panel->drawChatUsers({});
    QCOMPARE(js(QStringLiteral("chatStationsLayer.getLayers().length")).toInt(), 0);
}

// A spot is drawn at its locator (a long one at its first eight characters) in its status
// colour; one without a locator is left out; clearing removes them all.
void TestOnlineMapWidget::wsjtxSpots()
{
    QSignalSpy pressed(m_panel.get(), &OnlineMapWidget::wsjtxCallsignPressed);
    WsjtxEntry spot;
    spot.callsign = QStringLiteral("K1ABC");
    spot.grid = QStringLiteral("FN31PR12AB");
    spot.status = DxccStatus::NewEntity;
    WsjtxEntry noGrid;
    noGrid.callsign = QStringLiteral("K2NONE");
    WsjtxEntry badGrid;
    badGrid.callsign = QStringLiteral("K3BAD");
    badGrid.grid = QStringLiteral("ZZ99");
    m_panel->drawWSJTXSpot(noGrid);
    m_panel->drawWSJTXSpot(badGrid);
    m_panel->drawWSJTXSpot(spot);

    const Gridsquare square(QStringLiteral("FN31PR12"));
    QVERIFY(square.isValid());
    const QVariantList markers =
        js(QStringLiteral("wsjtxStationsLayer.getLayers().map(m => [m.getTooltip().getContent().textContent,"
                          " m.getLatLng().lat, m.getLatLng().lng, m.getTooltip().getContent().style.backgroundColor])"))
            .toList();
    QCOMPARE(markers.size(), 2);   // at its longitude and mirrored
    const QVariantList first = markers.first().toList();
    QCOMPARE(first.value(0).toString(), QStringLiteral("K1ABC"));
    QCOMPARE(first.value(1).toDouble(), square.getLatitude());
    QCOMPARE(first.value(2).toDouble(), square.getLongitude());
    const QColor background = Data::statusToColor(DxccStatus::NewEntity, false, QColor(Qt::white));
    QCOMPARE(first.value(3).toString(), QStringLiteral("rgb(%1, %2, %3)").arg(background.red()).arg(background.green()).arg(background.blue()));

    js(QStringLiteral("wsjtxStationsLayer.getLayers()[0].fire('dblclick'); 0"));
    QTRY_COMPARE_WITH_TIMEOUT(pressed.size(), 1, 10000);
    QCOMPARE(pressed.first().first().toString(), QStringLiteral("K1ABC"));

    m_panel->clearWSJTXSpots();
    QCOMPARE(js(QStringLiteral("wsjtxStationsLayer.getLayers().length")).toInt(), 0);
}

// Run by root without the web engine's sandbox switch the engine would refuse and end the
// program: the panel makes no web view and shows why instead, and drawing still does no harm.
void TestOnlineMapWidget::saysWhyWithoutWebEngine()
{
    if (geteuid() != 0)
        QSKIP("the web engine refuses only the root user");
    const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const auto restore = qScopeGuard([&saved] { qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved); });

    OnlineMapWidget panel;
    panel.resize(600, 400);
    panel.show();
    QTRY_VERIFY_WITH_TIMEOUT(panel.findChild<QLabel *>(QStringLiteral("webEngineUnavailableLabel")), 10000);
    const QLabel *notice = panel.findChild<QLabel *>(QStringLiteral("webEngineUnavailableLabel"));
    // The panel's layout shows a widget added to a shown panel from the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(notice->isVisible(), 10000);
    QVERIFY2(notice->text().contains(QLatin1String("QTWEBENGINE_DISABLE_SANDBOX=1")), qPrintable(notice->text()));
    QVERIFY(!panel.findChild<QWebEngineView *>());
    QVERIFY(!panel.page());
    panel.setTarget(40.0, -74.0);
    panel.drawChatUsers({});
    panel.flyToMyQTH();
    QVERIFY(!panel.findChild<QWebEngineView *>());
}

void TestOnlineMapWidget::darkTheme()
{
    m_panel->changeTheme(2, true);
    QCOMPARE(js(QStringLiteral("document.body.classList.contains('tuvo-map-dark')")).toBool(), true);
    m_panel->changeTheme(1, false);
    QCOMPARE(js(QStringLiteral("document.body.classList.contains('tuvo-map-dark')")).toBool(), false);
}

// A double click on a beacon while 17 m is current tunes the rig to the beacon in CW.
void TestOnlineMapWidget::beaconTunesTheRig()
{
    using namespace RigTest;
    PeerProcess rigctld;
    QVERIFY2(startRigctld(rigctld), qPrintable(rigctld.errorString()));
    selectProfile(rigctldProfile(QStringLiteral("Beacons"), rigctld.port()));
    startRigThread();
    Rig::instance()->open();
    QTRY_VERIFY_WITH_TIMEOUT(Rig::instance()->isRigConnected(), 10000);

    m_panel->setIBPBand(VFO1, 18.11, 18.11, 18.11);
    QTRY_VERIFY(js(QStringLiteral("IBPLayer.getLayers().length > 0")).toBool());
    js(QStringLiteral("IBPLayer.getLayers()[0].fire('dblclick'); 0"));

    QTRY_COMPARE_WITH_TIMEOUT(rigctl(rigctld.port(), {QStringLiteral("f")}).value(0), QStringLiteral("18110000"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(rigctl(rigctld.port(), {QStringLiteral("m")}).value(0), QStringLiteral("CW"), 10000);

    Rig::instance()->close();
    QVERIFY(invokeAndWait(Rig::instance(), [] {}, 10000));
    Rig::instance()->shutdown();
    stopWorkerThread(rigThread, QStringLiteral("Rig"));
    selectNoProfile();
}

TUVO_WEBVIEW_TEST_MAIN(TestOnlineMapWidget)
#include "tst_onlinemapwidget.moc"
