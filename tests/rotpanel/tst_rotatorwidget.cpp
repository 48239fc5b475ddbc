// The rotator panel wired to the real rotator worker as the main window wires it. Requests
// reach a rotctld-speaking peer on loopback, which notes every turn it is asked for; the end
// to end case turns Hamlib's dummy rotator behind a real rotctld. Profiles live in a real
// database; the QSO bearing comes from a real QSO form.

#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>

#include <QAction>
#include <QComboBox>
#include <QGraphicsItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "app/startup.h"
#include "common/formtestsetup.h"
#include "common/peerprocess.h"
#include "common/screenshot.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "common/warningrecorder.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "rotator/drivers/hamlibrotdrv.h"
#include "rotator/rotator.h"
#include "rotator/rotatorpeers.h"
#include "ui/component/basedoublespinbox.h"
#include "ui/newcontactwidget.h"
#include "ui/rotatorwidget.h"

namespace {

// Handed to HamlibRotDrv::setIntervals once in initTestCase, before any rotator profile is opened,
// so every connection in the run uses it.
constexpr int pollMs = 200;
// The scripted peer's rotator stands here.
constexpr double peerAzimuth = 10.0;

// Builds a profile for the Hamlib driver that talks to a rotctld-style listener on loopback at the
// given port. The profile is only opened where a listener was started on that port; the fixed
// ports used in firstRotatorProfileBecomesCurrent are never opened.
RotProfile networkProfile(const QString &name, quint16 port)
{
    RotProfile profile;
    profile.profile_name = name;
    profile.driver = Rotator::HAMLIB_DRIVER;
    profile.model = 2;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = port;
    return profile;
}

// Captions and bearings are paired by index, button 1 taking the first of each. A bearing of -1
// marks a button not in use: in userButtons the caption "X" with -1 leaves the third button blank
// and disabled.
RotUsrButtonsProfile buttonProfile(const QString &name, const QStringList &texts, const QList<double> &bearings)
{
    RotUsrButtonsProfile profile;
    profile.profile_name = name;
    profile.shortDescs = texts;
    profile.values = bearings;
    return profile;
}

// Replaces every profile of a manager by the given ones; none current.
template<typename Manager, typename Profile>
void useProfiles(Manager *manager, const QList<Profile> &profiles)
{
    // The current name is cleared before the old profiles go and again after save(), so each test
    // starts with no current profile whatever save() or the manager's listeners chose meanwhile;
    // the panel is then left to choose one itself, as firstRotatorProfileBecomesCurrent expects.
    TUVO_STORED(manager->setCurProfile1(QString()));
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
    for (const Profile &profile : profiles)
        manager->addProfile(profile.profile_name, profile);
    TUVO_STORED(manager->save());
    TUVO_STORED(manager->setCurProfile1(QString()));
}

// An empty locator leaves no station profile at all; any other locator, valid or not, becomes the
// single current profile named Home.
void useStation(const QString &locator)
{
    if (locator.isEmpty()) {
        FormTestSetup::useStations({}, QString());
        return;
    }
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1TST");
    profile.locator = locator;
    FormTestSetup::useStations({profile}, profile.profile_name);
}

// The turns a peer was asked for, as (azimuth, elevation).
QList<QPair<double, double>> turns(const ScriptedRotctld &peer)
{
    // Only requests of the form "P <azimuth> <elevation>" count, in the order the peer received
    // them; position queries and other commands are skipped. For example "P 45 0" gives (45, 0),
    // while "P 45" is ignored because it has two parts.
    QList<QPair<double, double>> result;
    for (const QString &command : peer.commands) {
        const QStringList parts = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 3 && parts.at(0) == QLatin1String("P"))
            result.append({parts.at(1).toDouble(), parts.at(2).toDouble()});
    }
    return result;
}

// Item texts in the combo's display order, so a test can check which profile the panel lists
// first.
QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

} // namespace

// Each test builds its own panel with makePanel; the database, the QSO form and the rotator's
// worker thread live for the whole run.
class TestRotatorWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test: station JN89, no rotator or button profiles, an empty QSO bearing
    // and a fresh scripted peer listening on a new port.
    void init();
    // Runs after every test, closing the rotator and waiting for the worker before the panel and
    // the peers are destroyed.
    void cleanup();
    void cleanupTestCase();

    void startsDisconnected();
    void positionReports_data();
    void positionReports();
    void reportWithoutRequestWarns();
    void requestsReachTheRotator();
    void qsoPathWithoutBearingRequestsNothing();
    void userButtons();
    void arrowsStepThroughButtonProfiles();
    void withoutButtonProfileNoButtonIsInUse();
    void disconnectDisablesAndForgets();
    void firstRotatorProfileBecomesCurrent();
    void withoutStationLocator_data();
    void withoutStationLocator();
    void redrawKeepsTheRequest();
    void mapProjectedWhenFirstShown();
    void clicks_data();
    void clicks();
    void clicksThatRequestNothing();
    void qsoNeedleFollowsTheForm();
    void dummyRotatorFollowsAClick();

private:
    // A panel wired to the worker and the profile managers as the main window wires it.
    void makePanel();
    // Opens the scripted peer's profile and waits for the panel to show its first report.
    bool connectToPeer();
    void disconnectRotator();
    // Finds a scene item by the name stored as its data(0); nullptr when the view has no scene or
    // no item carries that name.
    QGraphicsItem *needle(const char *name) const;
    // Clicks the map at a scene point, through the view as a person would.
    void clickMap(const QPointF &scenePoint, Qt::MouseButton button = Qt::LeftButton);
    // The bearing the QSO form shows, as the form writes it.
    void showQsoBearing(const QString &text);
    // Waits until the peer was asked for count turns in all.
    bool awaitTurns(int count);

    // Ends the whole run with qFatal instead of failing one test, because every later step of a
    // test would dereference the missing widget.
    template<typename T>
    T *child(const char *name) const
    {
        T *widget = m_panel->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }
    QGraphicsView *view() const { return child<QGraphicsView>("compassView"); }
    BaseDoubleSpinBox *headingBox() const { return child<BaseDoubleSpinBox>("gotoDoubleSpinBox"); }

    // Made once in initTestCase and reset last in cleanupTestCase, after the worker thread has
    // stopped.
    std::unique_ptr<TestDatabase> m_db;
    // Shared by every panel of the run; makePanel connects each new panel to it.
    std::unique_ptr<NewContactWidget> m_form;
    // Rebuilt by makePanel in each test and reset in cleanup, after the worker's last queued
    // signals have been delivered to it.
    std::unique_ptr<RotatorWidget> m_panel;
    // A new peer per test, answering "10 0" to position queries; its command log is what turns()
    // reads.
    std::unique_ptr<ScriptedRotctld> m_peer;
    // Only set by dummyRotatorFollowsAClick; reset in cleanup with the other peers.
    std::unique_ptr<PeerProcess> m_rotctld;
};

// The order matters: the profile managers are created on this thread before startRotThread, and
// the station JN89 is chosen before the form is created, so the form's bearings are computed from
// it.
void TestRotatorWidget::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    // Made on this thread, as the main window does, before the worker reads them.
    RotProfilesManager::instance();
    RotUsrButtonsProfilesManager::instance();
    StationProfilesManager::instance();
    startRotThread();
    QVERIFY(rotThread && rotThread->isRunning());
    // Set before any profile is opened, so the driver polls at pollMs from the first connection
    // on.
    HamlibRotDrv::setIntervals(pollMs, 15000);
    useStation(QStringLiteral("JN89"));
    // A single form for the run; tests change its grid or its bearing label instead of making new
    // forms.
    m_form = std::make_unique<NewContactWidget>();
}

void TestRotatorWidget::init()
{
    useStation(QStringLiteral("JN89"));
    useProfiles(RotProfilesManager::instance(), QList<RotProfile>());
    useProfiles(RotUsrButtonsProfilesManager::instance(), QList<RotUsrButtonsProfile>());
    // An empty label stops a bearing written by an earlier test from reaching the QSO actions of
    // this one.
    showQsoBearing(QString());
    // The scripted answer "10 0" is the position connectToPeer waits for as peerAzimuth.
    m_peer = std::make_unique<ScriptedRotctld>(QStringList{QStringLiteral("10 0")});
    QVERIFY(m_peer->listen());
}

void TestRotatorWidget::cleanup()
{
    Rotator::instance()->close();
    // The scripted peer answers on this thread: wait with the event loop running.
    auto flushed = std::make_shared<std::atomic<bool>>(false);
    // The lambda is queued on the Rotator's own thread, so it runs only after everything queued
    // there before it, the close included. The flag is atomic because the worker writes it while
    // this thread reads it, and is held by shared_ptr so the lambda still has it if the wait times
    // out first.
    QMetaObject::invokeMethod(Rotator::instance(), [flushed] { *flushed = true; }, Qt::QueuedConnection);
    QVERIFY(QTest::qWaitFor([flushed] { return flushed->load(); }, 15000));
    // The worker's last signals reach the panel before it goes.
    QCoreApplication::processEvents();
    // The panel goes before the peers, so nothing it still holds points at a peer that is already
    // gone.
    m_panel.reset();
    m_peer.reset();
    m_rotctld.reset();
}

void TestRotatorWidget::cleanupTestCase()
{
    // The form goes first; shutdown() comes before the thread is stopped, and the database goes
    // only after the worker can no longer read profiles.
    m_form.reset();
    Rotator::instance()->shutdown();
    stopWorkerThread(rotThread, QStringLiteral("Rotator"));
    m_db.reset();
}

// StationProfilesManager's profileChanged drives redrawMap, which is how useStation later in a
// test redraws the map around the new station.
void TestRotatorWidget::makePanel()
{
    m_panel = std::make_unique<RotatorWidget>();
    RotatorWidget *panel = m_panel.get();
    Rotator *rotator = Rotator::instance();
    connect(rotator, &Rotator::positionChanged, panel, &RotatorWidget::positionChanged);
    connect(rotator, &Rotator::rotConnected, panel, &RotatorWidget::rotConnected);
    connect(rotator, &Rotator::rotDisconnected, panel, &RotatorWidget::rotDisconnected);
    connect(RotProfilesManager::instance(), &ProfileSignalSlot::profileChanged, panel,
            &RotatorWidget::refreshRotProfileCombo);
    connect(StationProfilesManager::instance(), &ProfileSignalSlot::profileChanged, panel,
            &RotatorWidget::redrawMap);
    connect(m_form.get(), &NewContactWidget::newTarget, panel, &RotatorWidget::setQSOBearing);
    // Gives the panel the form whose bearing label the QSO actions read: in
    // requestsReachTheRotator the label "100.0° (LP: 280.0°)" turns the rotator to 100 by the
    // short path and to 280 by the long one.
    panel->registerContactWidget(m_form.get());
}

bool TestRotatorWidget::connectToPeer()
{
    RotProfilesManager::instance()->addProfile(QStringLiteral("Peer"),
                                               networkProfile(QStringLiteral("Peer"), m_peer->port()));
    // False when the profile cannot be made current, so the caller's QVERIFY fails here instead of
    // at a later wait.
    if (!TUVO_STORED(RotProfilesManager::instance()->setCurProfile1(QStringLiteral("Peer"))))
        return false;
    Rotator::instance()->open();
    // The enabled Goto button is the sign that the panel received rotConnected; the second wait
    // then proves a first position report reached the heading box.
    if (!QTest::qWaitFor([this] { return child<QPushButton>("gotoButton")->isEnabled(); }, 10000))
        return false;
    return QTest::qWaitFor([this] { return headingBox()->value() == peerAzimuth; }, 10000);
}

void TestRotatorWidget::disconnectRotator()
{
    Rotator::instance()->close();
    // The disabled Goto button is the sign that the panel received rotDisconnected.
    QVERIFY(QTest::qWaitFor([this] { return !child<QPushButton>("gotoButton")->isEnabled(); }, 10000));
}

QGraphicsItem *TestRotatorWidget::needle(const char *name) const
{
    QGraphicsScene *scene = view()->scene();
    if (!scene)
        return nullptr;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (item->data(0).toString() == QLatin1String(name))
            return item;
    }
    return nullptr;
}

// mapFromScene rounds to a whole view pixel, so the scene point clicked may lie slightly off the
// one asked for unless the view has whole pixels per scene unit, as clicks() arranges with its
// 406-pixel view.
void TestRotatorWidget::clickMap(const QPointF &scenePoint, Qt::MouseButton button)
{
    const QPoint viewPoint = view()->mapFromScene(scenePoint);
    QTest::mouseClick(view()->viewport(), button, Qt::NoModifier, viewPoint);
}

void TestRotatorWidget::showQsoBearing(const QString &text)
{
    // Writes the form's label directly, in the form's own "SP° (LP: LP°)" text, instead of making
    // the form compute a bearing.
    FormTestSetup::child<QLabel>(*m_form, "bearingInfo")->setText(text);
}

bool TestRotatorWidget::awaitTurns(int count)
{
    // At least count turns within ten seconds; the tests then compare the whole list, so extra
    // turns still show up as a failure.
    return QTest::qWaitFor([this, count] { return turns(*m_peer).size() >= count; }, 10000);
}

void TestRotatorWidget::startsDisconnected()
{
    makePanel();
    // A red combo text marks no rotator connected; disconnectDisablesAndForgets checks green while
    // connected.
    QCOMPARE(child<QComboBox>("rotProfileCombo")->styleSheet(), QStringLiteral("QComboBox {color: red}"));
    for (const char *name : {"userButtonsProfileCombo", "gotoDoubleSpinBox", "gotoButton", "qsoBearingButton",
                             "userButton_1", "userButton_2", "userButton_3", "userButton_4"})
        QVERIFY2(!child<QWidget>(name)->isEnabled(), name);
    QVERIFY(child<QPushButton>("leftButton")->isHidden());
    QVERIFY(child<QPushButton>("rightButton")->isHidden());

    auto *qsoButton = child<QToolButton>("qsoBearingButton");
    QCOMPARE(qsoButton->defaultAction(), child<QAction>("actionQSO_SP"));
    QCOMPARE(qsoButton->menu()->actions(), (QList<QAction *>{child<QAction>("actionQSO_SP"),
                                                            child<QAction>("actionQSO_LP")}));
    // Headings are entered from 0 to 359.9 with one decimal.
    QCOMPARE(headingBox()->maximum(), 359.9);
    QCOMPARE(headingBox()->decimals(), 1);

    // The map with its circle, centre and three needles; only the map shows while no
    // rotator and no QSO report anything.
    QCOMPARE(view()->scene()->items().size(), 6);
    QVERIFY(!needle("azimuthNeedle")->isVisible());
    QVERIFY(!needle("requestedAzNeedle")->isVisible());
    QVERIFY(!needle("qsoBearingNeedle")->isVisible());

    // Every way to turn is ignored while disconnected.
    m_panel->setBearing(120);
    QVERIFY(!needle("requestedAzNeedle")->isVisible());
}

void TestRotatorWidget::positionReports_data()
{
    QTest::addColumn<double>("request");   // NaN: none
    QTest::addColumn<double>("report");
    QTest::addColumn<double>("needleAt");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("requestShown");

    const double none = qQNaN();
    QTest::newRow("negative report wraps") << none << -10.0 << 350.0 << "350.0°" << false;
    QTest::newRow("88.6 arrives at 90") << 90.0 << 88.6 << 88.6 << "88.6°" << false;
    QTest::newRow("87.4 is short of 90") << 90.0 << 87.4 << 87.4 << "87.4°" << true;
    QTest::newRow("92.4 arrives at 90") << 90.0 << 92.4 << 92.4 << "92.4°" << false;
    QTest::newRow("92.5 is past 90") << 90.0 << 92.5 << 92.5 << "92.5°" << true;
    QTest::newRow("359.6 arrives at 0.2") << 359.6 << 0.2 << 0.2 << "0.2°" << false;
    QTest::newRow("350 arrives at -10") << 350.0 << -10.0 << 350.0 << "350.0°" << false;
    QTest::newRow("0 arrives at 358.6") << 0.0 << 358.6 << 358.6 << "358.6°" << false;
    QTest::newRow("0 is not reached at 357.4") << 0.0 << 357.4 << 357.4 << "357.4°" << true;
    QTest::newRow("358 arrives at 0.4") << 358.0 << 0.4 << 0.4 << "0.4°" << false;
    QTest::newRow("358 is not reached at 0.5") << 358.0 << 0.5 << 0.5 << "0.5°" << true;
    QTest::newRow("1 arrives at -1.4") << 1.0 << -1.4 << 358.6 << "358.6°" << false;
    QTest::newRow("1 is not reached at -1.5") << 1.0 << -1.5 << 358.5 << "358.5°" << true;
    QTest::newRow("180 arrives at -179.4") << 180.0 << -179.4 << 180.6 << "180.6°" << false;
}

void TestRotatorWidget::positionReports()
{
    QFETCH(double, request);
    QFETCH(double, report);
    QFETCH(double, needleAt);
    QFETCH(QString, shown);
    QFETCH(bool, requestShown);

    makePanel();
    // Called directly, without the worker, so the test controls every report the panel sees.
    m_panel->rotConnected();
    QVERIFY(needle("azimuthNeedle")->isVisible());
    if (!std::isnan(request)) {
        m_panel->setBearing(request);
        QVERIFY(needle("requestedAzNeedle")->isVisible());
        QCOMPARE(needle("requestedAzNeedle")->rotation(), request);
    }
    // The report comes after the request, so the needle test sees the request already set.
    m_panel->positionChanged(report, 0);

    QCOMPARE(needle("azimuthNeedle")->rotation(), needleAt);
    QCOMPARE(headingBox()->text(), shown);
    QCOMPARE(needle("requestedAzNeedle")->isVisible(), requestShown);
}

void TestRotatorWidget::reportWithoutRequestWarns()
{
    makePanel();
    m_panel->rotConnected();
    WarningRecorder warnings;
    m_panel->positionChanged(42.0, 0);
    // With no request yet the panel's stored request is NaN, and each report compares against it
    // and warns once.
    QCOMPARE(warnings.matching({QStringLiteral("Invalid value in RotatorWidget::positionChanged: nan")}).size(), 1);
    // A request ends the warnings; a disconnect forgets it, and they come back.
    warnings.clear();
    m_panel->setBearing(50);
    m_panel->positionChanged(43.0, 0);
    QVERIFY(warnings.matching({QStringLiteral("Invalid value")}).isEmpty());
    // A disconnect clears the request, so after reconnecting the next report warns again.
    m_panel->rotDisconnected();
    m_panel->rotConnected();
    m_panel->positionChanged(44.0, 0);
    QCOMPARE(warnings.matching({QStringLiteral("Invalid value in RotatorWidget::positionChanged: nan")}).size(), 1);
}

void TestRotatorWidget::requestsReachTheRotator()
{
    makePanel();
    QVERIFY(connectToPeer());
    QGraphicsItem *requested = needle("requestedAzNeedle");

    // A report, even a negative one, is shown and requests nothing.
    m_panel->positionChanged(-10, 0);
    // A negative report is shown plus 360 and sends nothing to the peer; the exact list of turns
    // checked below proves it.
    QCOMPARE(headingBox()->text(), QStringLiteral("350.0°"));

    // Typing shows the request at once and turns nothing; Goto turns.
    headingBox()->selectAll();
    // Typing changes the request needle at once, but only the Goto button sends a turn: the list
    // holds a single entry after the click.
    QTest::keyClicks(headingBox(), QStringLiteral("45"));
    QCOMPARE(headingBox()->value(), 45.0);
    QVERIFY(requested->isVisible());
    QCOMPARE(requested->rotation(), 45.0);
    QTest::mouseClick(child<QPushButton>("gotoButton"), Qt::LeftButton);
    QVERIFY(awaitTurns(1));
    QCOMPARE(turns(*m_peer), (QList<QPair<double, double>>{{45.0, 0.0}}));

    // The QSO's short path, its long path, and the tool button remembers the last one.
    auto *qsoButton = child<QToolButton>("qsoBearingButton");
    showQsoBearing(QStringLiteral("100.0° (LP: 280.0°)"));
    child<QAction>("actionQSO_SP")->trigger();
    QVERIFY(awaitTurns(2));
    QCOMPARE(turns(*m_peer).at(1), (QPair<double, double>(100.0, 0.0)));
    QCOMPARE(requested->rotation(), 100.0);
    child<QAction>("actionQSO_LP")->trigger();
    QVERIFY(awaitTurns(3));
    QCOMPARE(turns(*m_peer).at(2), (QPair<double, double>(280.0, 0.0)));
    QCOMPARE(qsoButton->defaultAction(), child<QAction>("actionQSO_LP"));

    // Pressing the button runs the path used last.
    showQsoBearing(QStringLiteral("200.0° (LP: 20.0°)"));
    // Pressed near its left edge; the turn to 20, the long path of the new label, shows the button
    // ran the action used last.
    QTest::mouseClick(qsoButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, qsoButton->height() / 2));
    QVERIFY(awaitTurns(4));
    QCOMPARE(turns(*m_peer).at(3), (QPair<double, double>(20.0, 0.0)));
    child<QAction>("actionQSO_SP")->trigger();
    QVERIFY(awaitTurns(5));
    QCOMPARE(turns(*m_peer).at(4), (QPair<double, double>(200.0, 0.0)));
    QCOMPARE(qsoButton->defaultAction(), child<QAction>("actionQSO_SP"));

    // A beaming request from elsewhere (the chat) goes the same way.
    m_panel->setBearing(123.0);
    QVERIFY(awaitTurns(6));
    QCOMPARE(turns(*m_peer).at(5), (QPair<double, double>(123.0, 0.0)));
    // Exactly six: the typed value and the reports above added no turns of their own.
    QCOMPARE(turns(*m_peer).size(), 6);
}

void TestRotatorWidget::qsoPathWithoutBearingRequestsNothing()
{
    makePanel();
    QVERIFY(connectToPeer());
    showQsoBearing(QString());
    child<QAction>("actionQSO_SP")->trigger();
    child<QAction>("actionQSO_LP")->trigger();
    // A NaN bearing, from the chat or elsewhere, is ignored like the QSO actions with an empty
    // label.
    m_panel->setBearing(qQNaN());
    QVERIFY(!needle("requestedAzNeedle")->isVisible());
    // Something that does turn, to know the ones before have had their chance.
    m_panel->setBearing(33.0);
    QVERIFY(awaitTurns(1));
    QCOMPARE(turns(*m_peer), (QList<QPair<double, double>>{{33.0, 0.0}}));
}

void TestRotatorWidget::userButtons()
{
    useProfiles(RotUsrButtonsProfilesManager::instance(),
                QList<RotUsrButtonsProfile>{buttonProfile(QStringLiteral("Contest"), {"N", "E", "X", "W"},
                                                          {0.0, 90.0, -1.0, 270.0})});
    makePanel();
    QVERIFY(connectToPeer());
    QCOMPARE(child<QComboBox>("userButtonsProfileCombo")->currentText(), QStringLiteral("Contest"));

    // The third caption is empty although its text is "X", because its bearing of -1 puts it out
    // of use.
    const QStringList captions{"N", "E", "", "W"};
    const QList<bool> enabled{true, true, false, true};
    for (int i = 0; i < 4; ++i) {
        auto *button = child<QPushButton>(qPrintable(QStringLiteral("userButton_%1").arg(i + 1)));
        QCOMPARE(button->text(), captions.at(i));
        QCOMPARE(button->isEnabled(), enabled.at(i));
    }
    // One profile: no arrows.
    QVERIFY(child<QPushButton>("leftButton")->isHidden());

    // Called as a slot directly, with the button not in use; the exact list below shows it sent
    // nothing.
    m_panel->userButton3();   // not in use
    QTest::mouseClick(child<QPushButton>("userButton_2"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>("userButton_1"), Qt::LeftButton);
    QVERIFY(awaitTurns(2));
    // The turns arrive in the order the buttons were clicked.
    QCOMPARE(turns(*m_peer), (QList<QPair<double, double>>{{90.0, 0.0}, {0.0, 0.0}}));
}

void TestRotatorWidget::arrowsStepThroughButtonProfiles()
{
    useProfiles(RotUsrButtonsProfilesManager::instance(),
                QList<RotUsrButtonsProfile>{
                    buttonProfile(QStringLiteral("A DX"), {"JA", "VK", "W", "ZS"}, {30.0, 80.0, 300.0, 170.0}),
                    buttonProfile(QStringLiteral("B Local"), {"OK", "DL", "", ""}, {20.0, 290.0, -1.0, -1.0})});
    makePanel();
    auto *combo = child<QComboBox>("userButtonsProfileCombo");
    QCOMPARE(comboItems(combo), (QStringList{"A DX", "B Local"}));
    QCOMPARE(combo->currentText(), QStringLiteral("A DX"));
    // Hidden while disconnected even with two profiles; the arrows only show once connected.
    QVERIFY(child<QPushButton>("leftButton")->isHidden());

    QVERIFY(connectToPeer());
    QVERIFY(!child<QPushButton>("leftButton")->isHidden());
    QVERIFY(!child<QPushButton>("rightButton")->isHidden());
    // Counts one change per arrow click: three clicks below give three signals.
    QSignalSpy changed(m_panel.get(), &RotatorWidget::rotUserButtonChanged);

    // Left of the first is the last.
    QTest::mouseClick(child<QPushButton>("leftButton"), Qt::LeftButton);
    QCOMPARE(combo->currentText(), QStringLiteral("B Local"));
    QCOMPARE(RotUsrButtonsProfilesManager::instance()->getCurProfile1().profile_name, QStringLiteral("B Local"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(child<QPushButton>("userButton_1")->text(), QStringLiteral("OK"));
    QCOMPARE(child<QPushButton>("userButton_2")->text(), QStringLiteral("DL"));
    QCOMPARE(child<QPushButton>("userButton_3")->text(), QString());
    // Right of the last is the first.
    QTest::mouseClick(child<QPushButton>("rightButton"), Qt::LeftButton);
    QCOMPARE(combo->currentText(), QStringLiteral("A DX"));
    QCOMPARE(child<QPushButton>("userButton_3")->text(), QStringLiteral("W"));
    QTest::mouseClick(child<QPushButton>("rightButton"), Qt::LeftButton);
    QCOMPARE(combo->currentText(), QStringLiteral("B Local"));
    QCOMPARE(changed.size(), 3);

    // The buttons read the profile afresh: the second profile's first button.
    QTest::mouseClick(child<QPushButton>("userButton_1"), Qt::LeftButton);
    QVERIFY(awaitTurns(1));
    QCOMPARE(turns(*m_peer), (QList<QPair<double, double>>{{20.0, 0.0}}));
}

void TestRotatorWidget::withoutButtonProfileNoButtonIsInUse()
{
    makePanel();
    QVERIFY(connectToPeer());
    for (const char *name : {"userButton_1", "userButton_2", "userButton_3", "userButton_4"}) {
        QVERIFY2(!child<QPushButton>(name)->isEnabled(), name);
        QCOMPARE(child<QPushButton>(name)->text(), QString());
    }
    // With no button profile neither the slot nor a reload of the settings brings button 1 into
    // use; the later turn to 12 is then the only one.
    m_panel->userButton1();
    m_panel->reloadSettings();
    QVERIFY(!child<QPushButton>("userButton_1")->isEnabled());
    m_panel->setBearing(12.0);
    QVERIFY(awaitTurns(1));
    QCOMPARE(turns(*m_peer), (QList<QPair<double, double>>{{12.0, 0.0}}));
}

void TestRotatorWidget::disconnectDisablesAndForgets()
{
    // Two profiles, so the arrows would show while connected and their hiding after the disconnect
    // is meaningful.
    useProfiles(RotUsrButtonsProfilesManager::instance(),
                QList<RotUsrButtonsProfile>{buttonProfile(QStringLiteral("A"), {"1", "2", "3", "4"}, {1, 2, 3, 4}),
                                            buttonProfile(QStringLiteral("B"), {"5", "6", "7", "8"}, {5, 6, 7, 8})});
    makePanel();
    QVERIFY(connectToPeer());
    QCOMPARE(child<QComboBox>("rotProfileCombo")->styleSheet(), QStringLiteral("QComboBox {color: green}"));
    m_panel->setBearing(200);
    QVERIFY(needle("azimuthNeedle")->isVisible());
    QVERIFY(needle("requestedAzNeedle")->isVisible());

    disconnectRotator();
    QCOMPARE(child<QComboBox>("rotProfileCombo")->styleSheet(), QStringLiteral("QComboBox {color: red}"));
    for (const char *name : {"userButtonsProfileCombo", "gotoDoubleSpinBox", "gotoButton", "qsoBearingButton",
                             "userButton_1", "userButton_2", "userButton_3", "userButton_4"})
        QVERIFY2(!child<QWidget>(name)->isEnabled(), name);
    QVERIFY(child<QPushButton>("leftButton")->isHidden());
    QVERIFY(child<QPushButton>("rightButton")->isHidden());
    QVERIFY(!needle("azimuthNeedle")->isVisible());
    QVERIFY(!needle("requestedAzNeedle")->isVisible());
    // The request is gone: a redraw does not bring its needle back.
    m_panel->redrawMap();
    QVERIFY(!needle("requestedAzNeedle")->isVisible());
    QVERIFY(!needle("azimuthNeedle")->isVisible());
}

void TestRotatorWidget::firstRotatorProfileBecomesCurrent()
{
    // Nothing listens on these ports; this test only checks the combo and the current profile and
    // never opens the rotator.
    useProfiles(RotProfilesManager::instance(),
                QList<RotProfile>{networkProfile(QStringLiteral("Mast"), 4533),
                                  networkProfile(QStringLiteral("Attic"), 4534)});
    makePanel();
    auto *combo = child<QComboBox>("rotProfileCombo");
    // Attic is listed before Mast although Mast was added first, and the panel makes the first
    // listed profile current.
    QCOMPARE(comboItems(combo), (QStringList{"Attic", "Mast"}));
    QCOMPARE(combo->currentText(), QStringLiteral("Attic"));
    QCOMPARE(RotProfilesManager::instance()->getCurProfile1().profile_name, QStringLiteral("Attic"));

    // The operator's choice in the combo is announced; a refresh that finds a current profile
    // announces nothing.
    QSignalSpy changed(m_panel.get(), &RotatorWidget::rotProfileChanged);
    // A choice in the combo makes that profile current in the manager and is announced once.
    combo->setCurrentText(QStringLiteral("Mast"));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(RotProfilesManager::instance()->getCurProfile1().profile_name, QStringLiteral("Mast"));
    m_panel->reloadSettings();
    QCOMPARE(changed.size(), 1);

    // The current profile is deleted in the settings: the first one left takes over.
    RotProfilesManager::instance()->removeProfile(QStringLiteral("Mast"));
    // save() emits profileChanged, which reaches refreshRotProfileCombo; finding the current
    // profile gone it makes Attic current and announces that as the second change.
    QVERIFY(RotProfilesManager::instance()->save());
    QCOMPARE(changed.size(), 2);
    QCOMPARE(RotProfilesManager::instance()->getCurProfile1().profile_name, QStringLiteral("Attic"));
    QCOMPARE(comboItems(combo), (QStringList{"Attic"}));
    QCOMPARE(combo->currentText(), QStringLiteral("Attic"));
}

// The projected world picture is the costly part: a hidden panel has the scene with an empty
// picture, and gets the projection around the station at its first showing.
void TestRotatorWidget::mapProjectedWhenFirstShown()
{
    makePanel();
    // Looks the map up by type, as it carries no name in data(0) like the needles do.
    const auto picture = [this]() -> QGraphicsPixmapItem * {
        for (QGraphicsItem *item : view()->scene()->items())
            if (auto *pixmap = dynamic_cast<QGraphicsPixmapItem *>(item))
                return pixmap;
        return nullptr;
    };
    QCOMPARE(view()->scene()->items().size(), 6);
    QVERIFY(picture());
    // The hidden panel has a scene with six items but an empty picture; a redraw while hidden
    // keeps it empty.
    QVERIFY(picture()->pixmap().isNull());
    m_panel->redrawMap();
    QVERIFY(picture()->pixmap().isNull());

    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    // The projection is 1000 by 1000 pixels whatever the size of the view.
    QCOMPARE(picture()->pixmap().size(), QSize(1000, 1000));
    // Shown, a new station draws its projection at once.
    useStation(QStringLiteral("JO70"));
    QVERIFY(picture());
    QCOMPARE(picture()->pixmap().size(), QSize(1000, 1000));
}

void TestRotatorWidget::withoutStationLocator_data()
{
    QTest::addColumn<QString>("locator");
    QTest::newRow("no station profile") << QString();
    QTest::newRow("invalid locator") << QStringLiteral("XX99");
}

void TestRotatorWidget::withoutStationLocator()
{
    QFETCH(QString, locator);

    useStation(locator);
    makePanel();
    QVERIFY(view()->scene());
    // Without a usable locator the scene exists but holds no items at all, not even the needles.
    QVERIFY(view()->scene()->items().isEmpty());

    QVERIFY(connectToPeer());
    m_panel->positionChanged(120, 0);
    m_panel->setBearing(77);
    showQsoBearing(QStringLiteral("45.0° (LP: 225.0°)"));
    m_panel->setQSOBearing(qQNaN(), qQNaN());
    m_panel->redrawMap();
    QVERIFY(view()->scene()->items().isEmpty());
    // The heading box still follows reports without a map.
    QCOMPARE(headingBox()->value(), 120.0);
    // Turning still works without a map.
    QVERIFY(awaitTurns(1));
    QCOMPARE(turns(*m_peer), (QList<QPair<double, double>>{{77.0, 0.0}}));

    // A station with a locator: the map and the rotator's needles come back.
    useStation(QStringLiteral("JO70"));
    // The position and the request given while no map was drawn were kept: the needles come back
    // at 120 and 77.
    QCOMPARE(view()->scene()->items().size(), 6);
    QVERIFY(needle("azimuthNeedle")->isVisible());
    QCOMPARE(needle("azimuthNeedle")->rotation(), 120.0);
    QVERIFY(needle("requestedAzNeedle")->isVisible());
    QCOMPARE(needle("requestedAzNeedle")->rotation(), 77.0);
    // The form forgot its partner with the old station; a new one shows.
    showQsoBearing(QStringLiteral("45.0° (LP: 225.0°)"));
    // Both arguments are NaN, yet the needle ends at 45, the short path written in the form's
    // label.
    m_panel->setQSOBearing(qQNaN(), qQNaN());
    QVERIFY(needle("qsoBearingNeedle")->isVisible());
    QCOMPARE(needle("qsoBearingNeedle")->rotation(), 45.0);
}

void TestRotatorWidget::redrawKeepsTheRequest()
{
    makePanel();
    // Shown, so that the map is projected.
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    m_panel->rotConnected();
    m_panel->setBearing(90);
    // 89 is within 2.5 degrees of the request of 90, so the request needle hides.
    m_panel->positionChanged(89.0, 0);
    QVERIFY(!needle("requestedAzNeedle")->isVisible());

    // A redraw brings the request needle back at 90 although the rotator has arrived; the request
    // itself is kept.
    m_panel->redrawMap();
    QVERIFY(needle("requestedAzNeedle")->isVisible());
    QCOMPARE(needle("requestedAzNeedle")->rotation(), 90.0);
    QVERIFY(needle("azimuthNeedle")->isVisible());
    QCOMPARE(needle("azimuthNeedle")->rotation(), 89.0);
    // The theme or a setting changes again: the same map, not projected anew.
    const qint64 mapKey = [this] {
        for (QGraphicsItem *item : view()->scene()->items()) {
            if (auto *pixmap = qgraphicsitem_cast<QGraphicsPixmapItem *>(item))
                return pixmap->pixmap().cacheKey();
        }
        return qint64(0);
    }();
    QVERIFY(mapKey != 0);
    m_panel->redrawMap();
    bool sameMap = false;
    for (QGraphicsItem *item : view()->scene()->items()) {
        if (auto *pixmap = qgraphicsitem_cast<QGraphicsPixmapItem *>(item))
            sameMap = pixmap->pixmap().cacheKey() == mapKey;
    }
    // An equal cache key shows the second redraw reused the projected picture.
    QVERIFY(sameMap);

    m_panel->rotDisconnected();
    m_panel->redrawMap();
    // After a disconnect a redraw leaves the azimuth needle hidden.
    QVERIFY(!needle("azimuthNeedle")->isVisible());
}

void TestRotatorWidget::clicks_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<double>("heading");

    QTest::newRow("north") << QPointF(0, -50) << 0.0;
    QTest::newRow("east") << QPointF(50, 0) << 90.0;
    QTest::newRow("south") << QPointF(0, 50) << 180.0;
    QTest::newRow("west") << QPointF(-50, 0) << 270.0;
    // The heading is taken round to whole degrees, halves up: here atan2 gives about -0.36
    // degrees, which becomes 359.64 after adding 360 and rounds up to 360, not 0.
    QTest::newRow("just left of north") << QPointF(-0.5, -80) << 360.0;
    // (65, -65) lies about 91.9 units from the centre, inside the radius of 100, at 45 degrees.
    QTest::newRow("north-east near the rim") << QPointF(65, -65) << 45.0;
}

void TestRotatorWidget::clicks()
{
    QFETCH(QPointF, point);
    QFETCH(double, heading);

    makePanel();
    // A view of 406 pixels fits the map's 201 scene units (its circle and pen) at exactly two
    // pixels a unit, so that a point of the scene is a whole pixel of the view.
    view()->setFixedSize(406, 406);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    Screenshot shot(QStringLiteral("rotator-click-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    // Proves each data point maps to a whole view pixel and back unchanged, so the click lands
    // exactly on it.
    QCOMPARE(view()->mapToScene(view()->mapFromScene(point)), point);

    QVERIFY(connectToPeer());
    clickMap(point);
    QVERIFY(shot.save(m_panel->grab().toImage()));
    QVERIFY(needle("requestedAzNeedle")->isVisible());
    // The needle keeps the heading as the click gave it, 360 included.
    QCOMPARE(needle("requestedAzNeedle")->rotation(), heading);
    // The driver brings a request of 360 into the rotator's range.
    QVERIFY(awaitTurns(1));
    QCOMPARE(turns(*m_peer), (QList<QPair<double, double>>{{std::fmod(heading, 360.0), 0.0}}));
}

void TestRotatorWidget::clicksThatRequestNothing()
{
    makePanel();
    view()->setFixedSize(406, 406);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));

    // Disconnected, any click is ignored.
    clickMap(QPointF(50, 0));
    QVERIFY(!needle("requestedAzNeedle")->isVisible());

    QVERIFY(connectToPeer());
    clickMap(QPointF(100.5, 10));       // just outside the circle, inside the view
    clickMap(QPointF(0, -50), Qt::RightButton);
    QVERIFY(!needle("requestedAzNeedle")->isVisible());
    // A click that does turn; the exact list of one turn shows that the clicks before it sent
    // nothing.
    clickMap(QPointF(-50, 0));
    QVERIFY(awaitTurns(1));
    QCOMPARE(turns(*m_peer), (QList<QPair<double, double>>{{270.0, 0.0}}));
}

void TestRotatorWidget::qsoNeedleFollowsTheForm()
{
    makePanel();
    QGraphicsItem *qsoNeedle = needle("qsoBearingNeedle");
    // Changing the form's grid makes the form compute the bearing and announce the new target
    // through newTarget.
    auto *grid = FormTestSetup::child<QLineEdit>(*m_form, "gridEdit");

    // Sydney from JN89: the form computes the bearing and announces the new target.
    grid->setText(QStringLiteral("QF56"));
    QVERIFY(!std::isnan(m_form->getQSOBearing()));
    QTRY_VERIFY(qsoNeedle->isVisible());
    QCOMPARE(qsoNeedle->rotation(), m_form->getQSOBearing());
    // A bearing between 45 and 90 degrees from JN89 to QF56; FN31 below lies between 270 and 320.
    QVERIFY(qsoNeedle->rotation() > 45 && qsoNeedle->rotation() < 90);

    // The needle does not depend on the rotator.
    QVERIFY(!child<QPushButton>("gotoButton")->isEnabled());

    grid->setText(QStringLiteral("FN31"));
    QTRY_COMPARE(qsoNeedle->rotation(), m_form->getQSOBearing());
    QVERIFY(qsoNeedle->rotation() > 270 && qsoNeedle->rotation() < 320);

    // No partner, no bearing, no needle.
    grid->clear();
    // Clearing the grid alone is not enough; resetContact brings the form's bearing back to NaN.
    m_form->resetContact();
    QVERIFY(std::isnan(m_form->getQSOBearing()));
    QTRY_VERIFY(!qsoNeedle->isVisible());
}

void TestRotatorWidget::dummyRotatorFollowsAClick()
{
    m_rotctld = std::make_unique<PeerProcess>();
    // rotctld is run with the arguments shown on a free loopback port; when it cannot start, the
    // failure message carries the process's errorString.
    QVERIFY2(m_rotctld->start(QStringLiteral("rotctld"),
                              {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                               QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QStringLiteral("{port}")},
                              PeerProcess::freeTcpPort(), PeerProcess::Readiness::TcpListen),
             qPrintable(m_rotctld->errorString()));
    RotProfilesManager::instance()->addProfile(QStringLiteral("Dummy"),
                                               networkProfile(QStringLiteral("Dummy"), m_rotctld->port()));
    QVERIFY(RotProfilesManager::instance()->setCurProfile1(QStringLiteral("Dummy")));

    makePanel();
    view()->setFixedSize(406, 406);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    Screenshot shot(QStringLiteral("rotator-dummy.png"));
    QList<double> seen;
    // Records every position report the worker emits, in order, with the panel as the connection's
    // context.
    connect(Rotator::instance(), &Rotator::positionChanged, m_panel.get(),
            [&seen](double azimuth, double) { seen << azimuth; });

    Rotator::instance()->open();
    QTRY_VERIFY_WITH_TIMEOUT(child<QPushButton>("gotoButton")->isEnabled(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 10000);
    // The first report is 0, where the rotctld rotator starts.
    QCOMPARE(seen.constFirst(), 0.0);

    // A click 20 degrees east of north.
    const double radians = 20.0 * std::numbers::pi / 180.0;
    // A point 60 units from the centre: about (20.5, -56.4). At two view pixels a unit, rounding
    // the click to a pixel moves it by well under half a degree, so the heading still rounds to
    // 20.
    clickMap(QPointF(60.0 * std::sin(radians), -60.0 * std::cos(radians)));
    QGraphicsItem *requested = needle("requestedAzNeedle");
    QVERIFY(requested->isVisible());
    QCOMPARE(requested->rotation(), 20.0);

    // The dummy turns at about 6 degrees a second; the amber needle follows each report, the
    // white one goes when the rotator is there.
    QTRY_VERIFY_WITH_TIMEOUT(!requested->isVisible(), 20000);
    QVERIFY(shot.save(m_panel->grab().toImage()));
    const double arrived = seen.constLast();
    // The request needle hides within 2.5 degrees of 20, so the last report when it goes lies
    // between 17.5 and 22.5.
    QVERIFY2(arrived >= 17.5 && arrived <= 22.5, qPrintable(QString::number(arrived)));
    QCOMPARE(needle("azimuthNeedle")->rotation(), arrived);
    int onTheWay = 0;
    for (double azimuth : seen)
        onTheWay += azimuth > 0.5 && azimuth < 17.5;
    QVERIFY2(onTheWay >= 2, "no reports on the way");
    // After the request needle goes, the rotator still settles on exactly 20, and the azimuth
    // needle follows it there.
    QTRY_COMPARE_WITH_TIMEOUT(needle("azimuthNeedle")->rotation(), 20.0, 10000);
    QCOMPARE(headingBox()->text(), QStringLiteral("20.0°"));
}

QTEST_MAIN(TestRotatorWidget)

#include "tst_rotatorwidget.moc"
