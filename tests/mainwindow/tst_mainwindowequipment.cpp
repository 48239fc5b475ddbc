// The Equipment menu of the main window drives the real CW keyer and rotator on their own
// threads: a real cwdaemon, rotctld with its dummy rotator, and the error boxes answered as an
// operator would.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <memory>

#include "app/startup.h"
#include "common/blockedlog.h"
#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/threadcall.h"
#include "cwkey/cwkeyer.h"
#include "cwkey/drivers/cwkey.h"
#include "data/cwkeyprofile.h"
#include "data/rotprofile.h"
#include "rig/rig.h"
#include "rig/righelpers.h"
#include "rotator/drivers/hamlibrotdrv.h"
#include "rotator/rotator.h"
#include "settings/logwritelock.h"
#include "ui/mainwindow.h"
#include "ui/rotatorwidget.h"

namespace {

// Both daemon profiles point at the same cwdaemon port, so switching between them reconnects to
// the one live daemon; the third uses a host under the reserved .invalid domain, which never
// resolves, so opening it fails.
const QString daemonName = QStringLiteral("Daemon");
const QString otherDaemonName = QStringLiteral("Other daemon");
const QString nowhereName = QStringLiteral("Nowhere");
const QString rotatorName = QStringLiteral("Dummy rotator");

// Only the name, host and port vary between the profiles, so the tests can tell profiles apart
// only by name and by where they connect.
CWKeyProfile cwdaemonProfile(const QString &name, const QString &host, quint16 port)
{
    CWKeyProfile p;
    p.profile_name = name;
    p.model = CWKey::CWDAEMON_KEYER;
    p.default_speed = 20;
    p.key_mode = CWKey::IAMBIC_B;
    p.hostname = host;
    p.netport = port;
    p.sidetone_frequency = 800;
    return p;
}

} // namespace

// One database, one cwdaemon, one MainWindow and the three worker threads serve every test
// function; init returns the actions and current profiles to their off state between rows.
class TestMainWindowEquipment : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void equipmentActions_data();
    void equipmentActions();
    void cwKeyerAction_data();
    void cwKeyerAction();
    void rigRequestsCWKey_data();
    void rigRequestsCWKey();
    void rigRequestsCWKeyRefused_data();
    void rigRequestsCWKeyRefused();
    void lostRotctldReconnects();
    void rigAction_data();
    void rigAction();

private:
    // Returns nullptr when the window has no action of that name; callers dereference it directly.
    QAction *action(const QString &name) const;
    // Waits until every request queued to the keyer so far has run and its signals arrived.
    void settleKeyer();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<PeerProcess> m_cwdaemon;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<DialogAnswerer> m_answerer;
    // Context object for the keyer connections, so the lambdas that write m_keyEvents stay
    // connected for the whole test case.
    QObject m_listener;
    // Keyer signals in arrival order, as "connected:<profile>" or "disconnected"; init clears it,
    // so each row sees only its own events.
    QStringList m_keyEvents;
};

void TestMainWindowEquipment::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());

    // cwdaemon gets a free UDP port, and start returns only once the daemon is bound to it, so the
    // profiles below can connect at once.
    m_cwdaemon = std::make_unique<PeerProcess>();
    const quint16 keyPort = PeerProcess::freeUdpPort();
    QVERIFY(keyPort > 0);
    QVERIFY2(m_cwdaemon->start(QStringLiteral("cwdaemon"), {"-n", "-d", "null", "-x", "n", "-y", "i", "-p", "{port}"},
                               keyPort, PeerProcess::Readiness::UdpBound),
             qPrintable(m_cwdaemon->errorString()));

    // The profiles are saved before the window and threads exist.
    CWKeyProfilesManager *keys = CWKeyProfilesManager::instance();
    keys->addProfile(daemonName, cwdaemonProfile(daemonName, QStringLiteral("127.0.0.1"), keyPort));
    keys->addProfile(otherDaemonName, cwdaemonProfile(otherDaemonName, QStringLiteral("127.0.0.1"), keyPort));
    keys->addProfile(nowhereName, cwdaemonProfile(nowhereName, QStringLiteral("cwdaemon.invalid"), 6789));
    QVERIFY(keys->save());
    // Called only to create the manager instance before the worker threads start and the window is
    // built.
    RotProfilesManager::instance();

    RigProfilesManager::instance();
    // The worker threads must run before the MainWindow is constructed; the check covers the
    // global thread pointers these calls set.
    startRigThread();
    startRotThread();
    startCWKeyerThread();
    QVERIFY(rigThread && rotThread && cwKeyerThread);

    FormTestSetup::noPropagationDownloads();
    m_window = std::make_unique<MainWindow>();
    m_answerer = std::make_unique<DialogAnswerer>();
    CWKeyer *keyer = CWKeyer::instance();
    connect(keyer, &CWKeyer::cwKeyConnected, &m_listener, [this](const QString &name) { m_keyEvents << "connected:" + name; });
    connect(keyer, &CWKeyer::cwKeyDisconnected, &m_listener, [this] { m_keyEvents << QStringLiteral("disconnected"); });
}

void TestMainWindowEquipment::init()
{
    // Unchecking the actions closes any device the previous row left open; the current profiles
    // are then cleared.
    for (const char *name : {"actionConnectRig", "actionConnectCWKeyer", "actionConnectRotator"})
        action(QString::fromLatin1(name))->setChecked(false);
    QVERIFY(CWKeyProfilesManager::instance()->setCurProfile1(QString()));
    QVERIFY(RotProfilesManager::instance()->setCurProfile1(QString()));
    RigTest::selectNoProfile();
    // invokeAndWait runs an empty lambda on each worker thread with a 10 s limit; it returns only
    // after every earlier queued request has run. Keyer events from the closes above therefore
    // arrive before m_keyEvents is cleared.
    QVERIFY(invokeAndWait(Rig::instance(), [] {}, 10000));
    settleKeyer();
    QVERIFY(invokeAndWait(Rotator::instance(), [] {}, 10000));
    QCoreApplication::processEvents();
    m_keyEvents.clear();
    m_answerer->clear();
}

void TestMainWindowEquipment::cleanupTestCase()
{
    // The window shuts the devices down; their threads end after it.
    m_answerer.reset();
    m_window.reset();
    // The threads stop in reverse order of their start, after the window; the daemon and the
    // database go only when nothing uses them any more.
    stopWorkerThread(cwKeyerThread, QStringLiteral("CW Keyer"));
    stopWorkerThread(rotThread, QStringLiteral("Rotator"));
    stopWorkerThread(rigThread, QStringLiteral("Rig"));
    m_cwdaemon.reset();
    m_db.reset();
}

QAction *TestMainWindowEquipment::action(const QString &name) const
{
    return m_window->findChild<QAction *>(name);
}

void TestMainWindowEquipment::settleKeyer()
{
    // The no-op call drains the keyer thread's queue. sendPostedEvents then delivers the queued
    // signal calls to this thread, and processEvents runs whatever those calls post in turn.
    QVERIFY(invokeAndWait(CWKeyer::instance(), [] {}, 10000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void TestMainWindowEquipment::equipmentActions_data()
{
    // position is the action's index within the Equipment menu.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("rig") << 0 << "actionConnectRig" << "Connect R&ig";
    QTest::newRow("CW keyer") << 1 << "actionConnectCWKeyer" << "Connect &CW Keyer";
    QTest::newRow("rotator") << 2 << "actionConnectRotator" << "Connect R&otator";
}

void TestMainWindowEquipment::equipmentActions()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, text);

    auto *menu = m_window->menuBar()->findChild<QMenu *>(QStringLiteral("menuEquipment"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("&Equipment"));
    // Between the Service and the Window menus.
    const QList<QAction *> menus = m_window->menuBar()->actions();
    const qsizetype at = menus.indexOf(menu->menuAction());
    // Requiring a neighbour on each side keeps at - 1 and at + 1 in range for the two lookups
    // below.
    QVERIFY(at > 0 && at < menus.size() - 1);
    QCOMPARE(menus.at(at - 1)->menu()->objectName(), QStringLiteral("menuServices"));
    QCOMPARE(menus.at(at + 1)->menu()->objectName(), QStringLiteral("menuWindow"));

    // value() yields nullptr for a position past the end, which the next check reports.
    QAction *entry = menu->actions().value(position);
    QVERIFY(entry);
    QCOMPARE(entry->objectName(), name);
    QCOMPARE(entry->text(), text);
    QVERIFY(entry->isCheckable());
    QVERIFY(!entry->isChecked());
}

void TestMainWindowEquipment::cwKeyerAction_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("box");   // the warning box's text; empty: no box
    // Every open starts with a disconnect; the action going off after the box closes once more.

    QTest::newRow("cwdaemon profile opens") << daemonName << QStringList{"disconnected", "connected:" + daemonName}
                                            << QString();
    // Three disconnects against two for the no-profile row: the failed open adds one between the
    // opening disconnect and the one after the action goes off.
    QTest::newRow("host that does not resolve")
        << nowhereName << QStringList{"disconnected", "disconnected", "disconnected"}
        << "<b>CW Keyer Error:</b> Connection Error<p><b>Error Detail:</b> Cannot open the Keyer connection</p>";
    QTest::newRow("no profile selected")
        << QString() << QStringList{"disconnected", "disconnected"}
        << "<b>CW Keyer Error:</b> No CW Keyer Profile selected";
}

void TestMainWindowEquipment::cwKeyerAction()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, events);
    QFETCH(QString, box);

    // An empty name clears the current profile, as in init.
    QVERIFY(CWKeyProfilesManager::instance()->setCurProfile1(profile));
    QAction *connectKeyer = action(QStringLiteral("actionConnectCWKeyer"));
    connectKeyer->setChecked(true);

    if (box.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(m_keyEvents, events, 10000);
        QVERIFY(connectKeyer->isChecked());
        // The operator switches it off again: the key closes.
        connectKeyer->setChecked(false);
        // Exactly one event more than expected on opening: the close.
        QTRY_COMPARE_WITH_TIMEOUT(m_keyEvents.size(), events.size() + 1, 10000);
        QCOMPARE(m_keyEvents.last(), QStringLiteral("disconnected"));
    } else {
        QVERIFY(m_answerer->waitForAnswered(1, 10000));
        QCOMPARE(m_answerer->answered().first().title, QStringLiteral("Tuvo Warning"));
        QCOMPARE(m_answerer->answered().first().text, box);
        QTRY_VERIFY_WITH_TIMEOUT(!connectKeyer->isChecked(), 5000);
        settleKeyer();
        QCOMPARE(m_keyEvents, events);
    }
    // One box per error and nothing more after the action went off.
    settleKeyer();
    // The pause between two drains gives a late second box time to appear, so the count below
    // catches a duplicate.
    QTest::qWait(200);
    settleKeyer();
    QCOMPARE(m_answerer->answered().size(), box.isEmpty() ? 0 : 1);
}

void TestMainWindowEquipment::rigRequestsCWKey_data()
{
    QTest::addColumn<QStringList>("requests");   // "open <name>" or "close <name>", emitted by the rig
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("lastEvent");   // empty: the keyer was never asked anything

    // These rows expect the action to stay off, no profile to be current and the keyer never to be
    // asked anything.
    QTest::newRow("open blank") << QStringList{"open  "} << false << QString() << QString();
    QTest::newRow("open empty") << QStringList{"open "} << false << QString() << QString();
    QTest::newRow("open unknown") << QStringList{"open Nobody"} << false << QString() << QString();
    // The rig's request opens its profile alone, with no error from the profile current before.
    QTest::newRow("open known") << QStringList{"open " + daemonName} << true << daemonName
                                << "connected:" + daemonName;
    // A close naming any profile but the current one leaves the key open on daemonName.
    QTest::newRow("close another profile") << QStringList{"open " + daemonName, "close " + otherDaemonName} << true
                                           << daemonName << "connected:" + daemonName;
    QTest::newRow("close unknown") << QStringList{"open " + daemonName, "close Nobody"} << true << daemonName
                                   << "connected:" + daemonName;
    QTest::newRow("close blank") << QStringList{"open " + daemonName, "close  "} << true << daemonName
                                 << "connected:" + daemonName;
    // Only a close naming the open profile turns the action off.
    QTest::newRow("close its own") << QStringList{"open " + daemonName, "close " + daemonName} << false << daemonName
                                   << "disconnected";
    // A second open switches to the new profile and reconnects on it.
    QTest::newRow("open another while open")
        << QStringList{"open " + daemonName, "open " + otherDaemonName} << true << otherDaemonName
        << "connected:" + otherDaemonName;
}

void TestMainWindowEquipment::rigRequestsCWKey()
{
    QFETCH(QStringList, requests);
    QFETCH(bool, checked);
    QFETCH(QString, current);
    QFETCH(QString, lastEvent);

    for (const QString &request : std::as_const(requests)) {
        // Everything after the first space is the name: "open  " gives " ", "open " gives an empty
        // string, "close Nobody" gives "Nobody".
        const QString name = request.section(QLatin1Char(' '), 1);
        if (request.startsWith(QLatin1String("open")))
            emit Rig::instance()->rigCWKeyOpenRequest(name);
        else
            emit Rig::instance()->rigCWKeyCloseRequest(name);
        // Each request is drained before the next, so a close acts on the state the previous open
        // left.
        settleKeyer();
    }

    QCOMPARE(action(QStringLiteral("actionConnectCWKeyer"))->isChecked(), checked);
    QCOMPARE(CWKeyProfilesManager::instance()->getCurProfile1().profile_name, current);
    if (lastEvent.isEmpty())
        QCOMPARE(m_keyEvents, QStringList());
    else
        QTRY_COMPARE_WITH_TIMEOUT(m_keyEvents.value(m_keyEvents.size() - 1), lastEvent, 10000);
    // No row may raise a box.
    QCOMPARE(m_answerer->answered().size(), 0);
}

void TestMainWindowEquipment::rigRequestsCWKeyRefused_data()
{
    QTest::addColumn<bool>("keyerOpen");   // with the daemon's profile
    QTest::newRow("keyer closed") << false;
    QTest::newRow("keyer open with another profile") << true;
}

// The rig asks for its CW key while another program holds the log: the switch of the profile is
// refused at once, and the keyer opens neither the profile in use nor the one asked for; it stays
// as it was, and one box says why. Once the log is free the same request opens the key.
void TestMainWindowEquipment::rigRequestsCWKeyRefused()
{
    QFETCH(bool, keyerOpen);

    QAction *connectKeyer = action(QStringLiteral("actionConnectCWKeyer"));
    CWKeyProfilesManager *keys = CWKeyProfilesManager::instance();
    // In this row the keyer is already open on daemonName before the log is blocked.
    if (keyerOpen) {
        QVERIFY(keys->setCurProfile1(daemonName));
        connectKeyer->setChecked(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_keyEvents.value(m_keyEvents.size() - 1), "connected:" + daemonName, 10000);
    }
    // The state before the blocked request; after it, profile, action and events must be exactly
    // as here.
    const QString inUse = keys->getCurProfile1().profile_name;
    const QStringList keyEvents = m_keyEvents;

    // BlockedLog holds the log's write lock as another program would, until release.
    BlockedLog log(*m_db);
    QVERIFY2(log.block(BlockedLog::Cause::OtherProgram), qPrintable(log.errorString()));
    emit Rig::instance()->rigCWKeyOpenRequest(otherDaemonName);
    QVERIFY(m_answerer->waitForAnswered(1, 10000));
    settleKeyer();
    // Said while the other program still holds the log: nothing waited for it.
    QVERIFY(LogWriteLock::isHeld(m_db->dbPath()));
    QCOMPARE(m_answerer->answered().first().title, QStringLiteral("Tuvo Warning"));
    // The box must carry the reason BlockedLog gives for that cause.
    QVERIFY2(m_answerer->answered().first().text.contains(BlockedLog::reason(BlockedLog::Cause::OtherProgram)),
             qPrintable(m_answerer->answered().first().text));
    QCOMPARE(keys->getCurProfile1().profile_name, inUse);
    QCOMPARE(connectKeyer->isChecked(), keyerOpen);
    QCOMPARE(m_keyEvents, keyEvents);

    QVERIFY2(log.release(), qPrintable(log.errorString()));
    // The same request, now with the log free.
    emit Rig::instance()->rigCWKeyOpenRequest(otherDaemonName);
    settleKeyer();
    QTRY_COMPARE_WITH_TIMEOUT(m_keyEvents.value(m_keyEvents.size() - 1), "connected:" + otherDaemonName, 10000);
    QCOMPARE(keys->getCurProfile1().profile_name, otherDaemonName);
    QVERIFY(connectKeyer->isChecked());
    // Still one box: the successful open adds none.
    QCOMPARE(m_answerer->answered().size(), 1);
}

void TestMainWindowEquipment::lostRotctldReconnects()
{
    // Polls fast so that the lost peer shows at once; the error timer stays long.
    HamlibRotDrv::setIntervals(200, 15000);
    // Fast reconnect attempts keep the test short; the scope guard restores the default on every
    // exit, including a failed check.
    Rotator::setReconnectInterval(300);
    const auto restore = qScopeGuard([] { Rotator::setReconnectInterval(Rotator::defaultReconnectIntervalMs); });
    const QStringList rotctldArgs{QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"),
                                  QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QStringLiteral("{port}")};
    auto rotctld = std::make_unique<PeerProcess>();
    QVERIFY2(rotctld->start(QStringLiteral("rotctld"), rotctldArgs, PeerProcess::freeTcpPort(),
                            PeerProcess::Readiness::TcpListen),
             qPrintable(rotctld->errorString()));
    // The port is kept so the restarted daemon listens where the profile points.
    const quint16 port = rotctld->port();
    RotProfile profile;
    profile.profile_name = rotatorName;
    profile.driver = Rotator::HAMLIB_DRIVER;
    profile.model = 2;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = port;
    // The profile is added to the manager only and becomes current at once.
    RotProfilesManager::instance()->addProfile(rotatorName, profile);
    QVERIFY(RotProfilesManager::instance()->setCurProfile1(rotatorName));

    QAction *connectRotator = action(QStringLiteral("actionConnectRotator"));
    auto *panel = m_window->findChild<RotatorWidget *>();
    QVERIFY(panel);
    auto *linkState = panel->findChild<QLabel *>(QStringLiteral("linkStateLabel"));
    QVERIFY(linkState);
    connectRotator->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(Rotator::instance()->isRotConnected(), 10000);
    // The link label is hidden while the rotator is connected.
    QVERIFY(linkState->isHidden());

    // The daemon goes: no box, the action stays on and the panel says it reconnects.
    rotctld->stop();
    QTRY_VERIFY_WITH_TIMEOUT(!linkState->isHidden(), 10000);
    QCOMPARE(linkState->text(), QStringLiteral("Reconnecting..."));
    QVERIFY(connectRotator->isChecked());
    QVERIFY(!Rotator::instance()->isRotConnected());

    // It is back: so is the rotator, by itself.
    rotctld = std::make_unique<PeerProcess>();
    QVERIFY2(rotctld->start(QStringLiteral("rotctld"), rotctldArgs, port, PeerProcess::Readiness::TcpListen),
             qPrintable(rotctld->errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(Rotator::instance()->isRotConnected(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(linkState->isHidden(), 5000);
    QVERIFY(connectRotator->isChecked());
    // Drains the rotator thread so no late error box is missed by the count below.
    QVERIFY(invokeAndWait(Rotator::instance(), [] {}, 10000));
    QCoreApplication::processEvents();
    QCOMPARE(m_answerer->answered().size(), 0);
}

void TestMainWindowEquipment::rigAction_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("selectDummy");
    QTest::addColumn<QString>("box");   // empty: the device connects

    // Only this row selects a profile and expects a connection; the other two expect one warning
    // box with exactly the given text.
    QTest::newRow("dummy rig connects") << "rig" << true << QString();
    // A failure without a detail shows no empty detail line.
    QTest::newRow("no rig profile selected") << "rig" << false << "<b>Rig Error:</b> No Rig Profile selected";
    QTest::newRow("no rotator profile selected")
        << "rotator" << false << "<b>Rotator Error:</b> No Rotator Profile selected";
}

void TestMainWindowEquipment::rigAction()
{
    QFETCH(QString, device);
    QFETCH(bool, selectDummy);
    QFETCH(QString, box);

    const bool rig = device == QLatin1String("rig");
    if (selectDummy) {
        // A dummy rig profile made current, so connecting needs no hardware.
        RigTest::selectProfile(RigTest::dummyProfile(QStringLiteral("Dummy rig")));
    } else if (rig) {
        // The rig panel makes the first profile current when none is, so none may exist.
        for (const QString &name : RigProfilesManager::instance()->profileNameList())
            RigProfilesManager::instance()->removeProfile(name);
    } else {
        // With every rotator profile removed, none can be current when the action goes on.
        for (const QString &name : RotProfilesManager::instance()->profileNameList())
            RotProfilesManager::instance()->removeProfile(name);
    }
    QAction *connectAction = action(rig ? QStringLiteral("actionConnectRig") : QStringLiteral("actionConnectRotator"));
    // The worker whose queue is drained at the end, so its last signals and any box arrive before
    // the count.
    QObject *worker = rig ? static_cast<QObject *>(Rig::instance()) : static_cast<QObject *>(Rotator::instance());
    connectAction->setChecked(true);

    if (box.isEmpty()) {
        // Only the rig row reaches this branch, so the rig's connection state is what is polled.
        QTRY_VERIFY_WITH_TIMEOUT(Rig::instance()->isRigConnected(), 10000);
        connectAction->setChecked(false);
        QTRY_VERIFY_WITH_TIMEOUT(!Rig::instance()->isRigConnected(), 10000);
    } else {
        QVERIFY(m_answerer->waitForAnswered(1, 10000));
        QCOMPARE(m_answerer->answered().first().title, QStringLiteral("Tuvo Warning"));
        QCOMPARE(m_answerer->answered().first().text, box);
        // After the error box the action goes off by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!connectAction->isChecked(), 5000);
    }
    QVERIFY(invokeAndWait(worker, [] {}, 10000));
    QCoreApplication::processEvents();
    QCOMPARE(m_answerer->answered().size(), box.isEmpty() ? 0 : 1);
}

QTEST_MAIN(TestMainWindowEquipment)
#include "tst_mainwindowequipment.moc"
