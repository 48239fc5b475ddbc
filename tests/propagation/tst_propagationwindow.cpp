// The whole main window with its propagation downloads from a local server: the status bar,
// the record of a saved contact, the cluster panel's trend and the online map dock, opened from
// the Window menu with a QSO target, Hamlib's dummy rotator behind rotctld and chat users. The
// picture of the dock is kept.

#include <memory>

#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>

#include "app/startup.h"
#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/peerprocess.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "core/threadcall.h"
#include "data/antprofile.h"
#include "data/data.h"
#include "data/rotprofile.h"
#include "mappage/pagescript.h"
#include "propagation/propagationfixtures.h"
#include "rotator/rotator.h"
#include "service/propconditions.h"
#include "ui/mainwindow.h"
#include "ui/newcontactwidget.h"
#include "ui/onlinemapwidget.h"

using namespace PropagationFixtures;

namespace {

// Pixels within a small distance of the colour.
int pixelsNear(const QImage &image, const QColor &colour, int tolerance = 40)
{
    // A pixel counts when the summed absolute differences of its red, green and blue channels are
    // strictly below the tolerance. For example, against magenta (255,0,255) with tolerance 40, a
    // pixel (200,20,240) differs by 55+20+15=90 and is not counted.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < tolerance)
                ++count;
        }
    return count;
}

} // namespace

// Runs in one MainWindow shared by all three slots, so each slot starts from the state the
// previous one left. The map slot puts the dock back and disconnects the rotator before it ends.
class TestPropagationWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void statusBarContactAndClusterPanel();
    void onlineMapDockPicture();
    void answerPastTheLimitInTheStatusBar();

private:
    // Runs the script in the map's page and returns its value. The page must already exist, so
    // onlineMapDockPicture waits for m_map->page() before its first call.
    QVariant js(const QString &script) { return evaluate(m_map->page(), script); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<HttpFixtureServer> m_server;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<MainWindow> m_window;
    OnlineMapWidget *m_map = nullptr;
    // Served as the banner and later compared byte for byte with the summary file that
    // PropConditions stores.
    const QByteArray m_banner = QByteArray("GIF89a the banner of the local server");
};

// The local server's replies and every propagation root URL are set before the MainWindow is
// built, so its first downloads reach the local server. The antenna profile gives the beam a 50°
// width. The rotator thread must run before the window exists.
void TestPropagationWindow::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
    QVERIFY(FormTestSetup::noClubListsAtStart());
    FormTestSetup::useHomeStation();
    AntProfile antenna;
    antenna.profile_name = QStringLiteral("Yagi");
    antenna.azimuth_beamwidth = 50.0;
    AntProfilesManager::instance()->addProfile(antenna.profile_name, antenna);
    QVERIFY(AntProfilesManager::instance()->save());
    QVERIFY(AntProfilesManager::instance()->setCurProfile1(antenna.profile_name));
    m_log = std::make_unique<LogRecorder>();

    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    // The tile colour here is the one that tilesShown later looks for in the grabbed picture.
    serveTiles(*m_server, QColor(170, 211, 223));
    m_server->setReply(QStringLiteral("/solar101vhf.php"), ok(m_banner));
    m_server->setReply(QStringLiteral("/solarxml.php"), ok(fixture(QStringLiteral("solardata.xml"))));
    m_server->setReply(QStringLiteral("/json/ovation_aurora_latest.json"), ok(fixture(QStringLiteral("aurora.json"))));
    m_server->setReply(QStringLiteral("/api/stations.json?maxage=2700"), ok(fixture(QStringLiteral("muf.json"))));
    // Gives one heatmap reply per continent that Data lists, so a DX-trend cycle gets all its
    // answers.
    for (const QString &continent : Data::getContinentList())
        m_server->setReply(QStringLiteral("/v2/heatmap/%1/15").arg(continent),
                           ok(fixture(QStringLiteral("dxtrend-%1.json").arg(continent))));
    // An empty path gives the server root, which all five providers share.
    const QString root = m_server->url(QString());
    QVERIFY(LogParam::setSolarBannerRootURL(root));
    QVERIFY(LogParam::setSolarDataRootURL(root));
    QVERIFY(LogParam::setAuroraForecastRootURL(root));
    QVERIFY(LogParam::setMufStationsRootURL(root));
    QVERIFY(LogParam::setDxTrendRootURL(root));

    registerMetaTypes();
    RotProfilesManager::instance();
    startRotThread();
    QVERIFY(rotThread);
    m_answerer = std::make_unique<DialogAnswerer>();
    // Every dialog the window opens is rejected, so none of them blocks the test.
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->reject(); });

    m_window = std::make_unique<MainWindow>();
    m_window->resize(1280, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The online map is found by its object name. A missing widget fails here, before any test
    // slot uses m_map.
    m_map = m_window->findChild<OnlineMapWidget *>(QStringLiteral("onlineMapWidget"));
    QVERIFY(m_map);
}

// The rotator is closed first. The empty call then waits up to 10 s for the rotator's thread to
// run it, which happens only after the work queued before it. The window goes before the rotator
// thread is stopped, and the server outlives the window's downloads.
void TestPropagationWindow::cleanupTestCase()
{
    Rotator::instance()->close();
    QVERIFY(invokeAndWait(Rotator::instance(), [] {}, 10000));
    m_window.reset();
    stopWorkerThread(rotThread, QStringLiteral("Rotator"));
    m_answerer.reset();
    m_server.reset();
    m_log.reset();
    m_db.reset();
}

// Flux, A and K reach the status bar (the banner as its tool tip), a saved contact and the
// cluster panel the trend.
void TestPropagationWindow::statusBarContactAndClusterPanel()
{
    auto *label = m_window->findChild<QLabel *>(QStringLiteral("conditionsLabel"));
    QVERIFY(label);
    // The values come from solardata.xml: SFI 152, A 7 and K 2.33. The label shows K with one
    // decimal, as 2.3.
    QTRY_COMPARE_WITH_TIMEOUT(label->text(),
                              QStringLiteral("SFI <b style='color: orange'>152</b> A <b style='color: green'>7</b> "
                                             "K <b style='color: green'>2.3</b>"),
                              10000);
    // The tool tip shows the stored banner file as an image. The file is written separately, so
    // its existence is awaited below.
    QCOMPARE(label->toolTip(), QStringLiteral("<img src='%1'>").arg(PropConditions::solarSummaryFile()));
    QFile banner(PropConditions::solarSummaryFile());
    QTRY_VERIFY(banner.exists());
    QVERIFY(banner.open(QIODevice::ReadOnly));
    QCOMPARE(banner.readAll(), m_banner);

    // Waits until the cluster panel logs a setDxTrend call with this text, which shows that the
    // finished trend reached it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_log->matching(QStringLiteral("tuvo.ui.dxwidget.function.parameters"),
                                              QStringLiteral("setDxTrend 7"))
                                  .isEmpty(),
                             10000);

    auto *callsign = FormTestSetup::child<QLineEdit>(*m_window, "callsignEdit");
    callsign->setFocus();
    // Entering a callsign and pressing Return saves the contact. The row is polled because it may
    // appear later.
    QTest::keyClicks(callsign, QStringLiteral("OK2XYZ"));
    QTest::keyClick(callsign, Qt::Key_Return);
    QSqlQuery query;
    QTRY_VERIFY(query.exec(QStringLiteral("SELECT sfi, k_index, a_index FROM contacts WHERE callsign = 'OK2XYZ'"))
                && query.next());
    QCOMPARE(query.value(0).toInt(), 152);
    // The database keeps the unrounded K of 2.33, while the status bar shows 2.3.
    QCOMPARE(query.value(1).toDouble(), 2.33);
    QCOMPARE(query.value(2).toInt(), 7);
}

// Window → Online Map: the path to the target, the beam of the connected rotator, aurora, MUF
// labels and chat users, all drawn on the local tiles.
void TestPropagationWindow::onlineMapDockPicture()
{
    // rotctld runs on a free TCP port, which replaces {port} in its arguments. The test goes on
    // only once the port listens, and a failure reports the process error.
    PeerProcess rotctld;
    QVERIFY2(rotctld.start(QStringLiteral("rotctld"),
                           {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                            QStringLiteral("-t"), QStringLiteral("{port}")},
                           PeerProcess::freeTcpPort(), PeerProcess::Readiness::TcpListen),
             qPrintable(rotctld.errorString()));
    // The profile points the Hamlib driver at rotctld's host and port and is made current before
    // the connect action is checked.
    RotProfile profile;
    profile.profile_name = QStringLiteral("Dummy");
    profile.driver = Rotator::HAMLIB_DRIVER;
    profile.model = 2;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = rotctld.port();
    RotProfilesManager::instance()->addProfile(profile.profile_name, profile);
    QVERIFY(RotProfilesManager::instance()->save());
    QVERIFY(RotProfilesManager::instance()->setCurProfile1(profile.profile_name));

    auto *dock = m_window->findChild<QDockWidget *>(QStringLiteral("onlineMapDockWidget"));
    auto *action = m_window->findChild<QAction *>(QStringLiteral("actionOnlineMap"));
    QVERIFY(dock && action);
    // Closing the dock first makes the trigger the step that opens it.
    dock->close();
    action->trigger();
    QTRY_VERIFY(dock->isVisible());
    // Floating at a fixed size keeps the grabbed picture independent of the main window's layout.
    dock->setFloating(true);
    dock->resize(900, 600);

    FormTestSetup::child<QAction>(*m_window, "actionConnectRotator")->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(Rotator::instance()->isRotConnected(), 10000);
    // An azimuth of 135° gives the beam that is drawn in orange and checked below.
    Rotator::instance()->setPosition(135.0, 0.0);
    auto *form = m_window->findChild<NewContactWidget *>(QStringLiteral("newContactWidget"));
    QVERIFY(form);
    // The target is sent through the form's signal, as a QSO entry would send it, and gives the
    // magenta path.
    emit form->newTarget(40.7, -74.0);
    m_map->drawChatUsers({chatUser(QStringLiteral("OK1CHAT"), QStringLiteral("JO70")),
                          chatUser(QStringLiteral("G4CHAT"), QStringLiteral("IO91"))});
    // The operator switches the two layers on once the page is there.
    QTRY_VERIFY_WITH_TIMEOUT(m_map->page(), 30000);
    // Scripts can only run once the map object exists and the bridge to the application is set.
    QTRY_VERIFY_WITH_TIMEOUT(js(QStringLiteral("typeof map !== 'undefined' && window.mapBridge !== null")).toBool(), 30000);
    // The trailing 0 makes the script return a plain number instead of a layer object.
    js(QStringLiteral("map.addLayer(auroraLayer); map.addLayer(mufLayer); 0"));

    // The beam geodesic holds two points while the rotator is connected; it drops to zero after
    // the disconnect below.
    QTRY_VERIFY_WITH_TIMEOUT(js(QStringLiteral("antGeodesic1.points.flat().length === 2")).toBool(), 15000);
    QTRY_VERIFY(js(QStringLiteral("geodesic.getLatLngs().flat().length > 0")).toBool());
    QTRY_COMPARE(js(QStringLiteral("auroraLayer._data.length")).toInt(), 2);
    QTRY_COMPARE(js(QStringLiteral("mufLayer.getLayers().length")).toInt(), 6);
    QTRY_COMPARE(js(QStringLiteral("chatStationsLayer.getLayers().length")).toInt(), 2);
    // The MUF and chat labels are in the page, shown.
    QTRY_COMPARE(js(QStringLiteral("document.querySelectorAll('.muf-tooltip').length")).toInt(), 6);
    QTRY_COMPARE(js(QStringLiteral("Array.from(document.querySelectorAll('.leaflet-tooltip'))"
                                   ".filter(t => t.textContent === 'OK1CHAT' || t.textContent === 'G4CHAT').length"))
                     .toInt(),
                 2);
    // The flight to the own station at load ends; the view frames the path again.
    js(QStringLiteral("map.stop(); 0"));
    // After map.stop() cancels the flight, the same target makes the view fit the path again.
    emit form->newTarget(40.7, -74.0);
    // The tiles fade in and the last frame reaches the view when the page has painted, which a slow
    // machine does later: look again until the tiles cover the view, a hang caught at the timeout.
    QImage image;
    // The tiles count as shown when more than a quarter of the grabbed pixels lie within 6 of the
    // tile colour; a 900×600 grab, for example, needs over 135000. The image is kept for the
    // checks below.
    const auto tilesShown = [this, &image] {
        image = m_map->grab().toImage();
        return pixelsNear(image, QColor(170, 211, 223), 6) > image.width() * image.height() / 4;
    };
    QTRY_VERIFY_WITH_TIMEOUT(tilesShown(), 30000);
    // Keep::Always keeps the picture whatever the outcome.
    Screenshot shot(QStringLiteral("onlinemap-dock.png"), Screenshot::Keep::Always);
    QVERIFY(shot.save(image));
    // The same test is repeated on the saved image, so a blank view fails with its own message.
    QVERIFY2(tilesShown(), "no local tiles: a blank view");
    // The path and beam each need more than 30 pixels near their colour, using the default
    // tolerance of 40.
    QVERIFY2(pixelsNear(image, QColor(255, 0, 255)) > 30, "no path");
    QVERIFY2(pixelsNear(image, QColor(255, 165, 0)) > 30, "no beam");

    // After the disconnect, the beam's points must be removed from the page.
    FormTestSetup::child<QAction>(*m_window, "actionConnectRotator")->setChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(js(QStringLiteral("antGeodesic1.points.flat().length === 0")).toBool(), 10000);
    // The dock is docked again and closed, so later slots see the window without it.
    dock->setFloating(false);
    dock->close();
}

// An aurora grid that does not end is stopped at the size limit of propagation data and told in
// the status bar, once; the next update of the same address still answers.
void TestPropagationWindow::answerPastTheLimitInTheStatusBar()
{
    auto *conditions = m_window->findChild<PropConditions *>(QStringLiteral("propConditions"));
    QVERIFY(conditions);
    // A current aurora map must exist first, so the check after the failure can show that it
    // survived.
    QTRY_VERIFY_WITH_TIMEOUT(conditions->isAuroraMapValid(), 60000);
    // Every status bar message is recorded; toldMessages keeps only those with the propagation
    // failure prefix.
    QSignalSpy messages(m_window->statusBar(), &QStatusBar::messageChanged);
    QSignalSpy aurora(conditions, &PropConditions::auroraMapUpdated);
    const auto toldMessages = [&messages] {
        QStringList told;
        for (const QList<QVariant> &message : std::as_const(messages))
            if (message.constFirst().toString().startsWith(QLatin1String("Propagation data not updated: ")))
                told << message.constFirst().toString();
        return told;
    };

    // The body starts like the aurora JSON, and a filler of -1 makes the answer not end, as the
    // heading describes.
    HttpFixtureServer::Reply endless = ok(QByteArray("{\"Forecast Time\": "));
    endless.fillerBytes = -1;
    m_server->setReply(QStringLiteral("/json/ovation_aurora_latest.json"), endless);
    conditions->update();
    // The window's limit, shown in the message, is 8 MiB.
    QTRY_COMPARE_WITH_TIMEOUT(toldMessages().size(), 1, 60000);
    QVERIFY2(toldMessages().constFirst().startsWith(
                 QStringLiteral("Propagation data not updated: The answer of 127.0.0.1 is larger than 8 MiB")),
             qPrintable(toldMessages().constFirst()));
    // The map read earlier is still current after the failed download.
    QVERIFY(conditions->isAuroraMapValid());

    // With the good grid served again, the update emits auroraMapUpdated and adds no further
    // failure message, so the count stays at one.
    m_server->setReply(QStringLiteral("/json/ovation_aurora_latest.json"), ok(fixture(QStringLiteral("aurora.json"))));
    conditions->update();
    QTRY_COMPARE_WITH_TIMEOUT(aurora.size(), 1, 60000);
    QCOMPARE(toldMessages().size(), 1);
}

TUVO_WEBVIEW_TEST_MAIN(TestPropagationWindow)
#include "tst_propagationwindow.moc"
