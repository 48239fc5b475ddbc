// The rotator worker on its own thread, as the program starts it, against real peers: a
// dummy rotator behind rotctld, a scripted rotctld-speaking server, and a loopback stand-in
// for PSTRotator. Profiles come from a real database.

#include <memory>

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <csignal>

#include <hamlib/rig.h>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/processsignal.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/threadcall.h"
#include "data/antprofile.h"
#include "data/rotprofile.h"
#include "rotator/drivers/genericrotdrv.h"
#include "rotator/drivers/hamlibrotdrv.h"
#include "rotator/drivers/pstrotdrv.h"
#include "rotator/rotator.h"
#include "rotator/rotatorpeers.h"

namespace {

// Drives the Rotator singleton on the worker thread that startRotThread creates, and checks what
// it emits. A listener object made fresh in init records every rotConnected, rotDisconnected,
// rotErrorPresent and rotReconnecting as text in m_events, and every positionChanged in
// m_positions. Commands go in through Rotator's own calls from the test thread. flushWorker waits
// until the worker has run everything queued so far, so a check that nothing more happened is only
// made once the worker is idle. Init sets Hamlib polls to fastPollMs (200 ms), so waits of three
// or five times it let several polls pass; cleanup resumes, closes and clears, so every test
// starts from no link and no current profile.
constexpr int fastPollMs = 200;
// Error report delay restored by init before each test; the hard errors in sequences must come
// long before it, so no row waits for it.
constexpr int defaultErrorReportMs = 15000;

// Builds a Hamlib profile for model 2, which driverTableQueries checks is network-only, aimed at a
// daemon on the loopback port given.
RotProfile hamlibNetworkProfile(const QString &name, quint16 port)
{
    RotProfile profile;
    profile.profile_name = name;
    profile.driver = Rotator::HAMLIB_DRIVER;
    profile.model = 2;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = port;
    // Serial settings of a network profile are not applied.
    profile.baudrate = 9600;
    profile.databits = 7;
    profile.stopbits = 2;
    profile.flowcontrol = QStringLiteral("Hardware");
    profile.parity = QStringLiteral("Even");
    return profile;
}

// Builds a PSTRotator profile; the driver takes its answers on the port above netport, so callers
// draw ports from freeUdpPortPair.
RotProfile pstProfile(const QString &name, const QString &host, quint16 port)
{
    RotProfile profile;
    profile.profile_name = name;
    profile.driver = Rotator::PSTROTATOR_DRIVER;
    profile.hostname = host;
    profile.netport = port;
    return profile;
}

// An empty name clears the current profile, which cleanup and the sequences row with "select"
// alone rely on.
void selectRotProfile(const QString &name)
{
    TUVO_STORED(RotProfilesManager::instance()->setCurProfile1(name));
}

// Every call uses the name Beam, so init's call with 0 takes back the offset of 10 that two tests
// set.
void selectAntennaOffset(double offset)
{
    AntProfile antenna;
    antenna.profile_name = QStringLiteral("Beam");
    antenna.azimuth_offset = offset;
    AntProfilesManager::instance()->addProfile(antenna.profile_name, antenna);
    TUVO_STORED(AntProfilesManager::instance()->setCurProfile1(antenna.profile_name));
}

// Runs everything queued on the worker thread so far.
bool flushWorker()
{
    // The 10 s limit turns a blocked worker into a failed check instead of a hung test.
    return invokeAndWait(Rotator::instance(), [] {}, 10000);
}

// The position the dummy rotator behind rotctld reports, asked over a connection of our own.
double rotctldAzimuth(quint16 port)
{
    // Asks the daemon on a connection separate from the driver's, so a check sees where the dummy
    // stands rather than what the worker reported.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    // No azimuth is -1000, so a failed connection never matches an expected value inside
    // QTRY_COMPARE.
    if (!socket.waitForConnected(2000))
        return -1000;
    socket.write("p\n");
    QByteArray answer;
    // rotctld answers p with azimuth and elevation on two lines; reading stops at the second
    // newline or after 2 s without data.
    while (answer.count('\n') < 2 && socket.waitForReadyRead(2000))
        answer += socket.readAll();
    // Keeps only the first line, the azimuth; an empty answer gives 0.
    return answer.split('\n').value(0).toDouble();
}

} // namespace

// Qt's test runner calls initTestCase once, init and cleanup around every slot and data row, and
// runs the slots in the order declared.
class TestRotator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void positionIsZeroBeforeAnyReport();
    void driverTableQueries();
    void sequences_data();
    void sequences();
    void hamlibReportsPositionOnConnectAndOnRequest();
    void hamlibTurnsWithAntennaOffset();
    void postponedHamlibErrors_data();
    void postponedHamlibErrors();
    void pstRotatorThroughWorker();
    void lostRotctldComesBackWithTheTurn();
    void shortStallChangesNothing();
    void longStallReconnectsAfterwards();
    void shutdownOnWorkerThreadClosesAtOnce();
    void shutdownWithStoppedThreadOnlyWarns();

private:
    // On a free port, or on the given one (a daemon started again).
    bool startRotctld(quint16 port = 0);
    // Starts rotctld with a dummy rotator and makes a network profile for it current.
    bool selectDummyRotator();

    // Database the profile managers store into, kept for the whole run.
    std::unique_ptr<TestDatabase> m_db;
    // The daemon of the current test; startRotctld replaces it and cleanup resets it after
    // resuming it.
    std::unique_ptr<PeerProcess> m_rotctld;
    // Context object of the connections made in init; resetting it in cleanup drops them, so one
    // test's lists never see another test's signals.
    std::unique_ptr<QObject> m_listener;
    QStringList m_events;                   // rotConnected, rotDisconnected, rotErrorPresent, rotReconnecting
    // Every positionChanged as (azimuth, elevation), in the order received.
    QList<QPair<double, double>> m_positions;
};

void TestRotator::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The managers are made on the GUI thread, as the main window does, before the worker
    // reads them.
    RotProfilesManager::instance();
    AntProfilesManager::instance();
    // startRotThread sets the global rotThread and moves the Rotator onto it, which the next two
    // checks confirm.
    startRotThread();
    QVERIFY(rotThread && rotThread->isRunning());
    QCOMPARE(Rotator::instance()->thread(), rotThread);
}

void TestRotator::init()
{
    // Restores fast polls and the default error delay, since postponedHamlibErrors sets its own.
    HamlibRotDrv::setIntervals(fastPollMs, defaultErrorReportMs);
    // Answer time after the poll's 200 ms of pauses, well before the next poll.
    PSTRotDrv::setIntervals(700, 250);
    // Zero offset, so positions read as the dummy reports them unless a test sets one.
    selectAntennaOffset(0);
    m_events.clear();
    m_positions.clear();
    m_listener = std::make_unique<QObject>();
    Rotator *rotator = Rotator::instance();
    // Rotator lives on the worker thread and the listener on this one, so these connections are
    // queued, and the lists only change while the test spins the event loop in QTRY or qWait.
    connect(rotator, &Rotator::rotConnected, m_listener.get(), [this] { m_events << QStringLiteral("connected"); });
    connect(rotator, &Rotator::rotDisconnected, m_listener.get(),
            [this] { m_events << QStringLiteral("disconnected"); });
    // Error and detail are both kept, as error:<error>|<detail>, so rows can compare the detail
    // text too.
    connect(rotator, &Rotator::rotErrorPresent, m_listener.get(),
            [this](const QString &error, const QString &detail) { m_events << QStringLiteral("error:%1|%2").arg(error, detail); });
    connect(rotator, &Rotator::rotReconnecting, m_listener.get(),
            [this] { m_events << QStringLiteral("reconnecting"); });
    connect(rotator, &Rotator::positionChanged, m_listener.get(),
            [this](double azimuth, double elevation) { m_positions.append({azimuth, elevation}); });
}

void TestRotator::cleanup()
{
    // Resumes a daemon a stall test left stopped before the rotator closes its link to it.
    if (m_rotctld && m_rotctld->pid() > 0)
        signalProcess(m_rotctld->pid(), SIGCONT);
    // lostRotctldComesBackWithTheTurn shortens the reconnect interval; later tests get the default
    // again.
    Rotator::setReconnectInterval(Rotator::defaultReconnectIntervalMs);
    Rotator::instance()->close();
    // The queued close has run on the worker before the listener and the daemon go.
    QVERIFY(flushWorker());
    m_listener.reset();
    m_rotctld.reset();
    // Leaves no current profile for the next test.
    selectRotProfile(QString());
}

void TestRotator::cleanupTestCase()
{
    // Shut down from the test thread while the worker still runs; stopWorkerThread then ends the
    // thread and clears rotThread, as the check after it shows.
    Rotator::instance()->shutdown();
    stopWorkerThread(rotThread, QStringLiteral("Rotator"));
    QVERIFY(!rotThread);
}

bool TestRotator::selectDummyRotator()
{
    if (!startRotctld())
        return false;
    // The port comes from the daemon, since startRotctld may have picked a free one.
    RotProfilesManager::instance()->addProfile(QStringLiteral("Dummy"),
                                               hamlibNetworkProfile(QStringLiteral("Dummy"), m_rotctld->port()));
    selectRotProfile(QStringLiteral("Dummy"));
    return true;
}

bool TestRotator::startRotctld(quint16 port)
{
    m_rotctld = std::make_unique<PeerProcess>();
    // Zero picks a free TCP port; a given port restarts the daemon where an existing profile
    // already points.
    if (port == 0)
        port = PeerProcess::freeTcpPort();
    // rotctld runs model 1, the dummy, on loopback; PeerProcess is told the daemon is ready once
    // its TCP port listens.
    if (!m_rotctld->start(QStringLiteral("rotctld"),
                          {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                           QStringLiteral("-t"), QStringLiteral("{port}")},
                          port, PeerProcess::Readiness::TcpListen)) {
        qWarning().noquote() << m_rotctld->errorString();
        return false;
    }
    return true;
}

// Must run before any test opens the rotator, since the last position stays readable after a
// close; Qt runs slots in declaration order.
void TestRotator::positionIsZeroBeforeAnyReport()
{
    QCOMPARE(Rotator::instance()->getAzimuth(), 0.0);
    QCOMPARE(Rotator::instance()->getElevation(), 0.0);
    QVERIFY(!Rotator::instance()->isRotConnected());
}

void TestRotator::driverTableQueries()
{
    const Rotator *rotator = Rotator::instance();
    using List = QList<QPair<int, QString>>;

    QCOMPARE(rotator->getDriverList(), (List{{1, QStringLiteral("Hamlib")}, {2, QStringLiteral("PSTRotator")}}));

    QCOMPARE(rotator->getModelList(Rotator::HAMLIB_DRIVER), HamlibRotDrv::getModelList());
    QVERIFY(rotator->getModelList(Rotator::HAMLIB_DRIVER).size() > 2);
    QCOMPARE(rotator->getModelList(Rotator::PSTROTATOR_DRIVER), (List{{1, QStringLiteral("Rot 1")}}));
    // Ids 0 and 3 lie outside the driver table and give empty model lists.
    QCOMPARE(rotator->getModelList(static_cast<Rotator::DriverID>(3)), List());
    QCOMPARE(rotator->getModelList(static_cast<Rotator::DriverID>(0)), List());

    QVERIFY(rotator->getRotCaps(Rotator::HAMLIB_DRIVER, 2).isNetworkOnly);
    QVERIFY(!rotator->getRotCaps(Rotator::HAMLIB_DRIVER, 1).isNetworkOnly);
    // RotCaps holds network-only, data bits and stop bits, the fields capabilities compares one by
    // one.
    QVERIFY(rotator->getRotCaps(Rotator::PSTROTATOR_DRIVER, 1) == RotCaps(true, 8, 1));
    // An unknown driver gives the default caps for every model, even ones Hamlib knows.
    for (const int model : {0, 1, 2, 601})
        QVERIFY(rotator->getRotCaps(static_cast<Rotator::DriverID>(3), model) == RotCaps(false, 8, 1));
}

void TestRotator::sequences_data()
{
    // Steps: "select <profile>" ("select" alone: none), "open", "close", "sendState",
    // "setPosition", "stop rotctld", "await <event>" (waits for one more of that event).
    // Profiles: Dummy and Dummy2 (rotctld with a dummy rotator), Dead (nothing listens),
    // NoDriver (driver 0), PstSilent, PstBusy (its answer port is taken), PstIPv6 (host ::1).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("no profile selected") << QStringList{"select", "open"}
                                         << QStringList{"error:No Rotator Profile selected|"};
    QTest::newRow("driver 0") << QStringList{"select NoDriver", "open"}
                              << QStringList{"error:Initialization Error|Internal Error"};
    // Dead points at a free TCP port where nothing listens.
    QTest::newRow("rotctld not running") << QStringList{"select Dead", "open"}
                                         << QStringList{"error:Cannot open Rotator|IO error", "disconnected"};
    // The second open first closes the live link, hence one disconnected, then fails on Dead and
    // reports a second one.
    QTest::newRow("open while connected closes first")
        << QStringList{"select Dummy", "open", "await connected", "select Dead", "open"}
        << QStringList{"connected", "disconnected", "error:Cannot open Rotator|IO error", "disconnected"};
    QTest::newRow("reopen another profile")
        << QStringList{"select Dummy", "open", "await connected", "select Dummy2", "open", "await connected"}
        << QStringList{"connected", "disconnected", "connected"};
    // The second close reports nothing; only an open link gives disconnected.
    QTest::newRow("close twice") << QStringList{"select Dummy", "open", "await connected", "close", "close"}
                                 << QStringList{"connected", "disconnected"};
    QTest::newRow("close while closed") << QStringList{"select Dummy", "close"} << QStringList{};
    // A lost link raises no error, only disconnected followed by reconnecting.
    QTest::newRow("lost rotctld") << QStringList{"select Dummy", "open", "await connected", "stop rotctld"}
                                  << QStringList{"connected", "disconnected", "reconnecting"};
    QTest::newRow("commands while closed") << QStringList{"select Dummy", "setPosition", "sendState"}
                                           << QStringList{};
    // PstBusy's answer port, busyPort+1, is held by the test's own socket, so the driver cannot
    // bind it; {busy} becomes busyPort in the expected text.
    QTest::newRow("PSTRotator answer port in use") << QStringList{"select PstBusy", "open"}
                                                   << QStringList{"error:Cannot open Rotator|Cannot bind a port {busy}",
                                                                  "disconnected"};
    QTest::newRow("PSTRotator host without IPv4") << QStringList{"select PstIPv6", "open"}
                                                  << QStringList{"error:Cannot open Rotator|No IPv4 Address for ::1",
                                                                 "disconnected"};
    // Opening succeeds without any answer; the first unanswered poll reports the timeout, and the
    // worker then closes.
    QTest::newRow("PSTRotator silent") << QStringList{"select PstSilent", "open"}
                                       << QStringList{"connected", "error:Error Occurred|Operation Timeout",
                                                      "disconnected"};
}

void TestRotator::sequences()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    // A fresh daemon for each row; Dummy and Dummy2 both point at it.
    QVERIFY(startRotctld());
    const quint16 busyPort = freeUdpPortPair();
    QUdpSocket busy;
    // Holds the port above PstBusy's netport for the whole row.
    QVERIFY(busy.bind(QHostAddress::Any, busyPort + 1));

    RotProfilesManager *profiles = RotProfilesManager::instance();
    // All profiles are added again for each row with fresh ports; RotProfile{name} leaves
    // NoDriver's driver at 0.
    const QList<RotProfile> all{
        hamlibNetworkProfile(QStringLiteral("Dummy"), m_rotctld->port()),
        hamlibNetworkProfile(QStringLiteral("Dummy2"), m_rotctld->port()),
        hamlibNetworkProfile(QStringLiteral("Dead"), PeerProcess::freeTcpPort()),
        RotProfile{QStringLiteral("NoDriver")},
        pstProfile(QStringLiteral("PstSilent"), QStringLiteral("127.0.0.1"), freeUdpPortPair()),
        pstProfile(QStringLiteral("PstBusy"), QStringLiteral("127.0.0.1"), busyPort),
        pstProfile(QStringLiteral("PstIPv6"), QStringLiteral("::1"), freeUdpPortPair()),
    };
    for (const RotProfile &profile : all)
        profiles->addProfile(profile.profile_name, profile);
    // The busy port is only known now, so the placeholder is filled here.
    expected.replaceInStrings(QStringLiteral("{busy}"), QString::number(busyPort));

    // Counts awaits per event, so a second "await connected" waits for a second connected rather
    // than seeing the first again.
    QHash<QString, int> awaited;
    for (const QString &step : std::as_const(steps)) {
        // mid(7) drops "select " and its space; for "select" alone it gives an empty name,
        // clearing the selection.
        if (step.startsWith(QLatin1String("select")))
            selectRotProfile(step.mid(7));
        else if (step == QLatin1String("open"))
            Rotator::instance()->open();
        else if (step == QLatin1String("close"))
            Rotator::instance()->close();
        else if (step == QLatin1String("sendState"))
            Rotator::instance()->sendState();
        else if (step == QLatin1String("setPosition"))
            Rotator::instance()->setPosition(90, 0);
        else if (step == QLatin1String("stop rotctld"))
            m_rotctld->stop();
        else if (step.startsWith(QLatin1String("await "))) {
            const QString event = step.mid(6);
            // For two "await connected" steps, wanted is 1 and then 2.
            const int wanted = ++awaited[event];
            QTRY_VERIFY_WITH_TIMEOUT(m_events.count(event) >= wanted, 10000);
        } else {
            // A misspelt step fails the row instead of being skipped.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    // A hard error comes at once, long before the error timer's 15 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_events, expected, 10000);
    // Nothing more follows: a few more polls go by.
    QVERIFY(flushWorker());
    // Three polls at 200 ms pass; the second flush catches anything they queued.
    QTest::qWait(3 * fastPollMs);
    QVERIFY(flushWorker());
    QCOMPARE(m_events, expected);
    // Connected exactly when the row ends on connected, and then the Rotator owns one driver as a
    // child, none otherwise.
    const bool connected = !expected.isEmpty() && expected.last() == QLatin1String("connected");
    QCOMPARE(Rotator::instance()->isRotConnected(), connected);
    QCOMPARE(Rotator::instance()->findChildren<GenericRotDrv *>().size(), connected ? 1 : 0);
    // Rows that never connected must report no position, even when setPosition or sendState was
    // asked.
    if (!steps.contains(QStringLiteral("await connected")))
        QVERIFY(m_positions.isEmpty());
}

void TestRotator::hamlibReportsPositionOnConnectAndOnRequest()
{
    QVERIFY(selectDummyRotator());

    Rotator::instance()->open();
    QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, 10000);
    QVERIFY(Rotator::instance()->isRotConnected());
    // The dummy rests at north, the driver's initial position: reported all the same, as the
    // worker asks for the state on connecting.
    QTRY_COMPARE_WITH_TIMEOUT(m_positions.size(), 1, 5000);
    QCOMPARE(m_positions.first(), qMakePair(0.0, 0.0));

    // Unchanged positions are not reported again ...
    QTest::qWait(5 * fastPollMs);
    QCOMPARE(m_positions.size(), 1);
    // ... unless asked for, and then once.
    Rotator::instance()->sendState();
    // sendState is queued to the worker and brings one more report of north.
    QTRY_COMPARE_WITH_TIMEOUT(m_positions.size(), 2, 5000);
    QTest::qWait(5 * fastPollMs);
    QCOMPARE(m_positions.size(), 2);
    QCOMPARE(m_positions.last(), qMakePair(0.0, 0.0));
}

void TestRotator::hamlibTurnsWithAntennaOffset()
{
    QVERIFY(selectDummyRotator());
    // The antenna points 10 degrees right of what the rotator reads.
    selectAntennaOffset(10);

    Rotator::instance()->open();
    QTRY_COMPARE_WITH_TIMEOUT(m_positions.size(), 1, 10000);
    // The dummy at 0 reads as 0 + 10 = 10 with the offset added.
    QCOMPARE(m_positions.first(), qMakePair(10.0, 0.0));

    Rotator::instance()->setPosition(15, 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_positions.last(), qMakePair(15.0, 0.0), 10000);
    // The target of 15 reaches the rotator as 15 - 10 = 5, read back from the daemon itself.
    QCOMPARE(rotctldAzimuth(m_rotctld->port()), 5.0);
    // Every report on the way lies between the start and the target.
    for (const auto &position : std::as_const(m_positions))
        QVERIFY2(position.first >= 10.0 && position.first <= 15.0, qPrintable(QString::number(position.first)));

    Rotator::instance()->close();
    // close is queued to the worker, so its disconnected is awaited with QTRY's default timeout.
    QTRY_COMPARE(m_events.count(QStringLiteral("disconnected")), 1);
    QVERIFY(!Rotator::instance()->isRotConnected());
    // The last report stays readable after the close.
    QCOMPARE(Rotator::instance()->getAzimuth(), m_positions.last().first);
    QCOMPARE(Rotator::instance()->getElevation(), m_positions.last().second);
}

void TestRotator::postponedHamlibErrors_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("reported");

    // answers is what ScriptedRotctld plays back for position queries; rows with a single error
    // reply expect it reported, rows ending on a position do not.
    QTest::newRow("not implemented, kept failing") << QStringList{"RPRT -4"} << true;
    QTest::newRow("rejected, kept failing") << QStringList{"RPRT -9"} << true;
    // A failure followed by a good reading within the error delay never reaches the operator.
    QTest::newRow("not implemented, then a position") << QStringList{"RPRT -4", "20.00 0.00"} << false;
    QTest::newRow("rejected twice, then a position") << QStringList{"RPRT -9", "RPRT -9", "20.00 0.00"} << false;
}

void TestRotator::postponedHamlibErrors()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, reported);

    constexpr int errorReportMs = 800;
    // 800 ms error delay, so a report comes within a few polls rather than after 15 s.
    HamlibRotDrv::setIntervals(fastPollMs, errorReportMs);
    ScriptedRotctld server(answers);
    QVERIFY(server.listen());
    RotProfilesManager::instance()->addProfile(QStringLiteral("Scripted"),
                                               hamlibNetworkProfile(QStringLiteral("Scripted"), server.port()));
    selectRotProfile(QStringLiteral("Scripted"));

    Rotator::instance()->open();
    QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, 10000);
    // The server's firstQuery clock starts at the first position query, and the report time is
    // measured against it.
    QTRY_VERIFY(server.positionQueries() >= 1);

    if (reported) {
        // The detail is Hamlib's own message for the code after "RPRT ": mid(5) of "RPRT -4" is
        // -4.
        const QString expectedText = QString::fromLocal8Bit(rigerror2(answers.first().mid(5).toInt())).trimmed();
        // Allows 10 × 800 ms = 8 s for the report.
        QTRY_VERIFY_WITH_TIMEOUT(m_events.size() > 1, 10 * errorReportMs);
        const qint64 sinceFirstFailure = server.firstQuery.elapsed();
        QCOMPARE(m_events.mid(0, 2), (QStringList{"connected", "error:Get Position Error|" + expectedText}));
        // Not at the failing poll: at the error timer's tick, which started with it.
        QVERIFY2(sinceFirstFailure >= errorReportMs - 100, qPrintable(QString::number(sinceFirstFailure)));
        // After the report the worker closes the link, which completes the three events.
        QTRY_COMPARE(m_events.last(), QStringLiteral("disconnected"));
        QCOMPARE(m_events.size(), 3);
    } else {
        // 2 × 800 + 300 = 1900 ms, more than two error delays, so a postponed error would have
        // come by now.
        QTest::qWait(2 * errorReportMs + 300);
        QCOMPARE(m_events, QStringList{"connected"});
        QVERIFY(!m_positions.isEmpty());
        QCOMPARE(m_positions.last(), qMakePair(20.0, 0.0));
        QVERIFY(Rotator::instance()->isRotConnected());
    }
}

void TestRotator::pstRotatorThroughWorker()
{
    const quint16 port = freeUdpPortPair();
    PstResponder responder;
    QVERIFY(responder.listen(port));
    responder.answering = true;
    responder.azimuth = QStringLiteral("187.5");
    responder.elevation = QStringLiteral("0");
    RotProfilesManager::instance()->addProfile(QStringLiteral("PST"),
                                               pstProfile(QStringLiteral("PST"), QStringLiteral("localhost"), port));
    selectRotProfile(QStringLiteral("PST"));

    Rotator::instance()->open();
    QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_positions.isEmpty(), 5000);
    QCOMPARE(m_positions.last(), qMakePair(187.5, 0.0));
    QCOMPARE(Rotator::instance()->getAzimuth(), 187.5);

    // Heading and request pass unchanged; no antenna offset applies to PSTRotator.
    selectAntennaOffset(10);
    responder.received.clear();
    // Goes out with one decimal, 123.44 as 123.4, and no offset subtracted.
    Rotator::instance()->setPosition(123.44, 0);
    QTRY_VERIFY(responder.received.contains(
        QStringLiteral("<PST><TRACK>0</TRACK><AZIMUTH>123.4</AZIMUTH><ELEVATION>0.0</ELEVATION></PST>")));
    // The responder then reports the new heading, which comes back through the worker.
    responder.azimuth = QStringLiteral("123.4");
    QTRY_COMPARE_WITH_TIMEOUT(m_positions.last(), qMakePair(123.4, 0.0), 5000);

    // Answers stop: one error, then the worker closes.
    responder.answering = false;
    QTRY_COMPARE_WITH_TIMEOUT(m_events, (QStringList{"connected", "error:Error Occurred|Operation Timeout", "disconnected"}),
                              5000);
    QVERIFY(!Rotator::instance()->isRotConnected());
    // The last heading stays readable after the close.
    QCOMPARE(Rotator::instance()->getAzimuth(), 123.4);
}

void TestRotator::lostRotctldComesBackWithTheTurn()
{
    // Attempts every 300 ms, so the 3 × 300 ms waits below cover several of them.
    Rotator::setReconnectInterval(300);
    QVERIFY(selectDummyRotator());
    // Kept to restart the daemon where the profile points.
    const quint16 port = m_rotctld->port();
    Rotator::instance()->open();
    QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, 10000);

    // The daemon goes: the link is lost and no box comes, only the reconnection.
    m_rotctld->stop();
    QTRY_COMPARE_WITH_TIMEOUT(m_events, (QStringList{"connected", "disconnected", "reconnecting"}), 10000);
    QVERIFY(!Rotator::instance()->isRotConnected());
    // A turn asked while it is away waits; attempts without a daemon tell nothing.
    Rotator::instance()->setPosition(12, 0);
    QVERIFY(flushWorker());
    QTest::qWait(3 * 300);
    QVERIFY(flushWorker());
    QCOMPARE(m_events, (QStringList{"connected", "disconnected", "reconnecting"}));

    // It is back on its port: the rotator opens again by itself and takes the turn.
    QVERIFY(startRotctld(port));
    QTRY_COMPARE_WITH_TIMEOUT(m_events.last(), QStringLiteral("connected"), 10000);
    QCOMPARE(m_events.count(QStringLiteral("connected")), 2);
    // The turn to 12 asked during the outage reaches the daemon once the link is back, read from
    // the daemon directly.
    QTRY_COMPARE_WITH_TIMEOUT(rotctldAzimuth(port), 12.0, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_positions.isEmpty() && m_positions.last() == qMakePair(12.0, 0.0), 10000);

    // Closed by the operator while reconnecting: no more attempts.
    m_rotctld->stop();
    QTRY_COMPARE_WITH_TIMEOUT(m_events.last(), QStringLiteral("reconnecting"), 10000);
    Rotator::instance()->close();
    QVERIFY(flushWorker());
    QTRY_COMPARE(m_events.last(), QStringLiteral("disconnected"));
    // A daemon back on the port after the close must not bring the link back.
    QVERIFY(startRotctld(port));
    QTest::qWait(3 * 300);
    QVERIFY(flushWorker());
    QCOMPARE(m_events.last(), QStringLiteral("disconnected"));
    QVERIFY(!Rotator::instance()->isRotConnected());
}

void TestRotator::shortStallChangesNothing()
{
    QVERIFY(selectDummyRotator());
    Rotator::instance()->open();
    QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_positions.size(), 1, 5000);

    // The daemon stops for 2 s, well within the time a busy rotator may take.
    QCOMPARE(signalProcess(m_rotctld->pid(), SIGSTOP), 0);
    QTest::qWait(2000);
    QCOMPARE(signalProcess(m_rotctld->pid(), SIGCONT), 0);

    // Nothing to see but a late reading: the rotator still turns and reports.
    Rotator::instance()->setPosition(6, 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_positions.last() == qMakePair(6.0, 0.0), 15000);
    // No disconnect, error or reconnect came of the stall.
    QCOMPARE(m_events, QStringList{"connected"});
    QVERIFY(Rotator::instance()->isRotConnected());
}

void TestRotator::longStallReconnectsAfterwards()
{
    QVERIFY(selectDummyRotator());
    const quint16 port = m_rotctld->port();
    Rotator::instance()->open();
    QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, 10000);

    // A stall of 20 s (or as long as it takes the link to count as lost).
    QElapsedTimer stall;
    stall.start();
    QCOMPARE(signalProcess(m_rotctld->pid(), SIGSTOP), 0);
    // Up to 60 s for the stopped daemon to count as lost.
    QTRY_COMPARE_WITH_TIMEOUT(m_events, (QStringList{"connected", "disconnected", "reconnecting"}), 60000);
    QVERIFY(!Rotator::instance()->isRotConnected());
    // A turn asked meanwhile is sent when the rotator is back.
    Rotator::instance()->setPosition(12, 0);
    // Keeps the daemon stopped until 20 s have passed since the stall began, however soon the loss
    // was seen.
    QTRY_VERIFY_WITH_TIMEOUT(stall.elapsed() >= 20000, 25000);
    QCOMPARE(signalProcess(m_rotctld->pid(), SIGCONT), 0);

    // Once resumed, the reconnect attempts find it; the turn asked during the stall then reaches
    // it.
    QTRY_COMPARE_WITH_TIMEOUT(m_events.last(), QStringLiteral("connected"), 30000);
    QCOMPARE(m_events, (QStringList{"connected", "disconnected", "reconnecting", "connected"}));
    QTRY_COMPARE_WITH_TIMEOUT(rotctldAzimuth(port), 12.0, 20000);
}

void TestRotator::shutdownOnWorkerThreadClosesAtOnce()
{
    QVERIFY(selectDummyRotator());
    Rotator::instance()->open();
    QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{"connected"}, 10000);

    bool connectedAfter = true;
    int driversAfter = -1;
    // The lambda runs on the worker thread, so shutdown happens there and its effects are read
    // before any other queued work.
    QVERIFY(invokeAndWait(
        Rotator::instance(),
        [&] {
            Rotator::instance()->shutdown();
            connectedAfter = Rotator::instance()->isRotConnected();
            driversAfter = int(Rotator::instance()->findChildren<GenericRotDrv *>().size());
        },
        10000));
    // Right after shutdown on its own thread: no link and no driver child.
    QVERIFY(!connectedAfter);
    QCOMPARE(driversAfter, 0);
    // disconnected still arrives, queued to the test thread.
    QTRY_COMPARE(m_events, (QStringList{"connected", "disconnected"}));
}

void TestRotator::shutdownWithStoppedThreadOnlyWarns()
{
    // Ends the worker's event loop; the thread object itself stays.
    rotThread->quit();
    QVERIFY(rotThread->wait(5000));

    // With the owner thread stopped, shutdown from this thread only warns and returns; the exact
    // warning text is checked.
    QTest::ignoreMessage(QtWarningMsg, "Cannot shut down Rotator because owner thread is not running");
    Rotator::instance()->shutdown();

    // The worker takes queued calls again once its thread runs.
    rotThread->start();
    // Proves the restarted thread runs queued calls again, so cleanupTestCase can shut the worker
    // down.
    QVERIFY(flushWorker());
}

// A QCoreApplication is all the sockets, timers and threads need.
QTEST_GUILESS_MAIN(TestRotator)
#include "tst_rotator.moc"
