// The rig worker on its own thread, driving Hamlib's dummy rig in this process and a real
// rigctld on 127.0.0.1: connection, status records and heartbeat, closing, the roads that end
// in an error, commands that never leave, a shutdown that cannot wait for a stuck rig, and the
// model lists read while rigs open and close.

#include <functional>
#include <memory>

#include <QScopeGuard>
#include <QTest>

#include <hamlib/rig.h>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/queuedcallcounter.h"
#include "common/testdatabase.h"
#include "data/dxspot.h"
#include "rig/drivers/hamlibrigdrv.h"
#include "rig/righelpers.h"

using namespace RigTest;

using RigAction = std::function<void(Rig &)>;
// Registers the std::function wrapper as a metatype so guards_data can store one rig call per row
// in a QTest column. Each test selects a profile, starts a RigOnThread worker and attaches a
// RigEventLog before calling the rig. It then asserts on the order, count and arguments of the
// signals the log collected. The QTRY_ macros spin the event loop until queued signals from the
// worker thread arrive. The database and the Hamlib backends are set up once, before any test
// runs, and guards instead drives a driverless Rig on the test thread to count its queued calls
// directly.
Q_DECLARE_METATYPE(RigAction)

namespace {

// Looks only at rigStatusChanged events, never heartbeats, and returns true at the first status
// record the predicate accepts; an empty log gives false.
bool hasStatus(const RigEventLog &log, const std::function<bool(const Rig::Status &)> &test)
{
    for (const RigEventLog::Event &event : log.named(QStringLiteral("rigStatusChanged"))) {
        if (test(RigEventLog::status(event)))
            return true;
    }
    return false;
}

} // namespace

class TestRigWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void followsTheDummy();
    void cwKeyRequests_data();
    void cwKeyRequests();
    void openWhileReadyClosesFirst();
    void guards_data();
    void guards();
    void roadsToAnError_data();
    void roadsToAnError();
    void followsRigctld();
    void rigctldStopsWhilePolling();
    void modelListsWhileRigsOpen();

private:
    // Held through a pointer so it lives exactly from initTestCase until cleanupTestCase resets
    // it.
    std::unique_ptr<TestDatabase> m_db;
};

void TestRigWorker::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    HamlibRigDrv::loadBackends();
}

void TestRigWorker::cleanupTestCase()
{
    m_db.reset();
}

void TestRigWorker::followsTheDummy()
{
    selectProfile(dummyProfile(QStringLiteral("Dummy"), 100));
    RigOnThread worker;
    RigEventLog log(worker.rig);

    worker.rig->open();
    // Waits for a status whose mode is FM, so the dummy has been read at least once since opening.
    QTRY_VERIFY(hasStatus(log, [](const Rig::Status &s) { return s.mode == QLatin1String("FM"); }));

    // Nothing about the rig's state before it is ready.
    const int connectedAt = log.indexOf(QStringLiteral("rigConnected"));
    QVERIFY(connectedAt >= 0);
    QVERIFY(log.indexOf(QStringLiteral("rigStatusChanged")) > connectedAt);
    const int heartbeatAt = log.indexOf(QStringLiteral("rigStatusHeartBeat"));
    // A heartbeat may not have fired yet, so -1 is accepted; if one did, it must come after
    // rigConnected.
    QVERIFY(heartbeatAt == -1 || heartbeatAt > connectedAt);
    QVERIFY(worker.rig->isRigConnected());

    QVERIFY(hasEvent(log, QStringLiteral("frequencyChanged"), {int(VFO1), 145.0, 145.0, 145.0}));
    QVERIFY(hasEvent(log, QStringLiteral("modeChanged"), {int(VFO1), "FM", "FM", "", 15000}));
    // One predicate checks every field, so a single record must hold all of these values at once,
    // not several records between them.
    QVERIFY(hasStatus(log, [](const Rig::Status &s) {
        return s.profile == QLatin1String("Dummy") && s.connected && s.freq == 145.0 && s.mode == QLatin1String("FM")
               && s.rawmode == QLatin1String("FM") && s.bandwidth == 15000 && s.vfo == QLatin1String("VFOA")
               && s.ptt == 255;
    }));

    // One heartbeat a second while ready, each the whole record.
    log.clear();
    // At one beat a second, 2.5 s gives two or three beats, depending on where the first tick
    // falls after clear().
    QTest::qWait(2500);
    const QList<RigEventLog::Event> beats = log.named(QStringLiteral("rigStatusHeartBeat"));
    QVERIFY2(beats.size() >= 2 && beats.size() <= 3, qPrintable(QString::number(beats.size())));
    for (const RigEventLog::Event &beat : beats) {
        const Rig::Status status = RigEventLog::status(beat);
        QCOMPARE(status.profile, QStringLiteral("Dummy"));
        QVERIFY(status.connected);
        QCOMPARE(status.freq, 145.0);
    }

    // Closing: one last record that still names the profile, then the disconnection.
    log.clear();
    worker.rig->close();
    // Waits for the single disconnection; exactly one status record must then come before it.
    QTRY_COMPARE(log.count(QStringLiteral("rigDisconnected")), 1);
    const int disconnectedAt = log.indexOf(QStringLiteral("rigDisconnected"));
    QCOMPARE(log.count(QStringLiteral("rigStatusChanged")), 1);
    const int lastStatusAt = log.indexOf(QStringLiteral("rigStatusChanged"));
    QVERIFY(lastStatusAt < disconnectedAt);
    // The index from indexOf points into the raw event list, so the record is read from there.
    const Rig::Status last = RigEventLog::status(log.events.at(lastStatusAt));
    QCOMPARE(last.profile, QStringLiteral("Dummy"));
    QVERIFY(!last.connected);
    QVERIFY(!worker.rig->isRigConnected());
    // No CW key requests accompany this close.
    QCOMPARE(log.count(QStringLiteral("rigCWKeyCloseRequest")), 0);

    log.clear();
    QTest::qWait(1500);
    // After closing, 1.5 s without a single event shows the heartbeat stopped, since at one a
    // second at least one beat would have landed.
    QVERIFY2(log.events.isEmpty(), qPrintable(log.names().join(QLatin1Char(' '))));

    // The record was reset: after reopening, the first status carries the frequency read
    // first and nothing of the old mode or PTT.
    worker.rig->open();
    // Only the first status is read, so the fields checked belong to the earliest record after
    // reopening.
    QTRY_VERIFY(log.count(QStringLiteral("rigStatusChanged")) > 0);
    const Rig::Status first = RigEventLog::status(log.named(QStringLiteral("rigStatusChanged")).first());
    QCOMPARE(first.profile, QStringLiteral("Dummy"));
    QCOMPARE(first.freq, 145.0);
    QVERIFY(first.mode.isEmpty());
    QVERIFY(first.rawmode.isEmpty());
    QCOMPARE(first.bandwidth, 0);
    // The VFO shows Curr here, not the VFOA reported before the close.
    QCOMPARE(first.vfo, QStringLiteral("Curr"));
    QCOMPARE(first.ptt, quint8(255));
}

void TestRigWorker::cwKeyRequests_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("requested");

    // Only an empty key or exactly one blank counts as no key; two blanks are still passed on as a
    // key name.
    QTest::newRow("a key profile") << "Paddle" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("the stored single blank") << " " << false;
    QTest::newRow("two blanks") << "  " << true;
}

// Opens and closes once per row. With no key there must be no requests at all; otherwise there is
// one open and one close, each carrying the key string unchanged.
void TestRigWorker::cwKeyRequests()
{
    QFETCH(QString, key);
    QFETCH(bool, requested);

    RigProfile profile = dummyProfile(QStringLiteral("Keyed"));
    profile.assigned_cw_key = key;
    selectProfile(profile);
    RigOnThread worker;
    RigEventLog log(worker.rig);

    worker.rig->open();
    QTRY_COMPARE(log.count(QStringLiteral("rigConnected")), 1);
    worker.rig->close();
    QTRY_COMPARE(log.count(QStringLiteral("rigDisconnected")), 1);

    const QList<RigEventLog::Event> opens = log.named(QStringLiteral("rigCWKeyOpenRequest"));
    const QList<RigEventLog::Event> closes = log.named(QStringLiteral("rigCWKeyCloseRequest"));
    QCOMPARE(opens.size(), requested ? 1 : 0);
    QCOMPARE(closes.size(), requested ? 1 : 0);
    if (!requested)
        return;
    QCOMPARE(opens.first().args, QVariantList{key});
    QCOMPARE(closes.first().args, QVariantList{key});
    // The key opens before the rig is reported and closes before its last status.
    QVERIFY(log.indexOf(QStringLiteral("rigCWKeyOpenRequest")) < log.indexOf(QStringLiteral("rigConnected")));
    const int closeAt = log.indexOf(QStringLiteral("rigCWKeyCloseRequest"));
    // indexOf finds the first status, but the record sent at close is the last one, so the loop
    // keeps the highest index.
    int lastStatusAt = -1;
    for (int i = 0; i < log.events.size(); ++i) {
        if (log.events.at(i).name == QLatin1String("rigStatusChanged"))
            lastStatusAt = i;
    }
    QVERIFY(closeAt < lastStatusAt);
    QVERIFY(lastStatusAt < log.indexOf(QStringLiteral("rigDisconnected")));
}

// A second open while connected must first end the running session, with the key close, a final
// status and the disconnection, and only then open again.
void TestRigWorker::openWhileReadyClosesFirst()
{
    RigProfile profile = dummyProfile(QStringLiteral("Twice"), 100);
    profile.assigned_cw_key = QStringLiteral("Paddle");
    selectProfile(profile);
    RigOnThread worker;
    RigEventLog log(worker.rig);

    worker.rig->open();
    QTRY_VERIFY(log.count(QStringLiteral("rigStatusChanged")) > 0);
    // Cleared once the first session is ready, so the log holds only what the second open caused.
    log.clear();

    worker.rig->open();
    QTRY_COMPARE(log.count(QStringLiteral("rigConnected")), 1);
    QStringList order = log.names();
    // Heartbeats may fall anywhere in the sequence, so they are removed before comparing the
    // order.
    order.removeAll(QStringLiteral("rigStatusHeartBeat"));
    // Only the first five names are compared; status records of the new session may follow them.
    QCOMPARE(order.mid(0, 5), (QStringList{"rigCWKeyCloseRequest", "rigStatusChanged", "rigDisconnected",
                                           "rigCWKeyOpenRequest", "rigConnected"}));
    // The first status here is the old session's final record, hence not connected.
    QVERIFY(!RigEventLog::status(log.named(QStringLiteral("rigStatusChanged")).first()).connected);
    QVERIFY(worker.rig->isRigConnected());
}

// queued is how many queued calls a method posts: zero where the input is rejected before queuing
// (frequency zero or below, mode and submode both empty, empty raw mode, empty Morse), one
// otherwise.
void TestRigWorker::guards_data()
{
    QTest::addColumn<RigAction>("call");
    QTest::addColumn<int>("queued");

    QTest::newRow("frequency 0") << RigAction([](Rig &r) { r.setFrequency(0); }) << 0;
    QTest::newRow("negative frequency") << RigAction([](Rig &r) { r.setFrequency(VFO1, -7000000); }) << 0;
    QTest::newRow("TX frequency 0") << RigAction([](Rig &r) { r.setFrequency(VFO2, 0); }) << 0;
    QTest::newRow("frequency") << RigAction([](Rig &r) { r.setFrequency(14074000); }) << 1;
    QTest::newRow("TX frequency") << RigAction([](Rig &r) { r.setFrequency(VFO2, 14076000); }) << 1;
    QTest::newRow("mode and submode empty") << RigAction([](Rig &r) { r.setMode(QString(), QString()); }) << 0;
    // Either a mode or a submode on its own is enough to queue the call.
    QTest::newRow("submode only") << RigAction([](Rig &r) { r.setMode(QString(), QStringLiteral("USB")); }) << 1;
    QTest::newRow("mode only") << RigAction([](Rig &r) { r.setMode(QStringLiteral("CW"), QString(), true); }) << 1;
    QTest::newRow("empty raw mode") << RigAction([](Rig &r) { r.setRawMode(QString()); }) << 0;
    QTest::newRow("raw mode") << RigAction([](Rig &r) { r.setRawMode(QStringLiteral("PKTUSB")); }) << 1;
    QTest::newRow("empty Morse") << RigAction([](Rig &r) { r.sendMorse(QString()); }) << 0;
    QTest::newRow("Morse") << RigAction([](Rig &r) { r.sendMorse(QStringLiteral("CQ")); }) << 1;
    // Unlike the single-blank CW key, a single blank is real Morse text and is queued.
    QTest::newRow("a blank is Morse text") << RigAction([](Rig &r) { r.sendMorse(QStringLiteral(" ")); }) << 1;
    QTest::newRow("split") << RigAction([](Rig &r) { r.setSplit(true); }) << 1;
    QTest::newRow("PTT") << RigAction([](Rig &r) { r.setPTT(true); }) << 1;
    QTest::newRow("key speed") << RigAction([](Rig &r) { r.setKeySpeed(25); }) << 1;
    QTest::newRow("key speed sync") << RigAction([](Rig &r) { r.syncKeySpeed(25); }) << 1;
    QTest::newRow("stop Morse") << RigAction([](Rig &r) { r.stopMorse(); }) << 1;
    QTest::newRow("send state") << RigAction([](Rig &r) { r.sendState(); }) << 1;
    QTest::newRow("DX spot") << RigAction([](Rig &r) { r.sendDXSpot(DxSpot()); }) << 1;
    QTest::newRow("close") << RigAction([](Rig &r) { r.close(); }) << 1;
    QTest::newRow("stop timer") << RigAction([](Rig &r) { r.stopTimer(); }) << 1;
}

void TestRigWorker::guards()
{
    QFETCH(RigAction, call);
    QFETCH(int, queued);

    // A worker on this thread: its queued calls are delivered here, one event each.
    Rig rig;
    RigEventLog log(&rig);
    QueuedCallCounter counter;
    // The filter counts each queued call event as it reaches the rig.
    rig.installEventFilter(&counter);

    call(rig);
    // Delivers only the MetaCall events posted to this rig, so the count holds exactly what
    // call(rig) queued.
    QCoreApplication::sendPostedEvents(&rig, QEvent::MetaCall);
    QCOMPARE(counter.count, queued);
    // Without a driver every command is dropped.
    QVERIFY2(log.events.isEmpty(), qPrintable(log.names().join(QLatin1Char(' '))));
    QVERIFY(!rig.isRigConnected());
    QVERIFY(!rig.isMorseOverCatSupported());
    QVERIFY(rig.getAvailableRawModes().isEmpty());
}

void TestRigWorker::roadsToAnError_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("driver");
    QTest::addColumn<bool>("closedPort");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("disconnected");

    // detail is the second argument of rigErrorPresent; disconnected tells whether a
    // rigDisconnected must follow the error.
    QTest::newRow("no profile selected") << false << 1 << false << "No Rig Profile selected" << "" << false;
    QTest::newRow("driver 0") << true << 0 << false << "Initialization Error" << "Internal Error" << false;
    // Driver numbers outside the valid range fail at initialization and end without any
    // disconnection.
    QTest::newRow("driver past the last (6)") << true << 6 << false << "Initialization Error" << "Internal Error"
                                              << false;
    // No OmniRig server on this system: the driver exists, its open fails.
    QTest::newRow("OmniRig not installed") << true << int(Rig::OMNIRIGV2_DRIVER) << false << "Cannot open Rig"
                                           << "Initialization Error" << true;
    // The expected detail is Hamlib's own text for an I/O error, taken from rigerror2 rather than
    // written out.
    QTest::newRow("closed port") << true << 1 << true << "Cannot open Rig"
                                 << QString::fromLocal8Bit(rigerror2(-RIG_EIO)) << true;
}

void TestRigWorker::roadsToAnError()
{
    QFETCH(bool, selected);
    QFETCH(int, driver);
    QFETCH(bool, closedPort);
    QFETCH(QString, error);
    QFETCH(QString, detail);
    QFETCH(bool, disconnected);

    // The closed-port row uses a rigctld profile on a free port where no daemon listens; all other
    // rows use the dummy.
    RigProfile profile = closedPort ? rigctldProfile(QStringLiteral("Nobody"), PeerProcess::freeTcpPort())
                                    : dummyProfile(QStringLiteral("Road"));
    // The driver number is overridden after the profile is built, so driver rows keep the dummy
    // profile with the row's driver.
    profile.driver = driver;
    if (selected)
        selectProfile(profile);
    else
        selectNoProfile();

    RigOnThread worker;
    RigEventLog log(worker.rig);
    worker.rig->open();
    QTRY_COMPARE(log.count(QStringLiteral("rigErrorPresent")), 1);
    // Anything that follows the error has come by the time a later queued call returns.
    worker.rig->sendState();
    // sendState is queued behind whatever open posted. The blocking empty call returns once the
    // worker has handled both, and processEvents then delivers the signals they sent back to this
    // thread.
    QMetaObject::invokeMethod(worker.rig, [] {}, Qt::BlockingQueuedConnection);
    QCoreApplication::processEvents();

    QCOMPARE(log.named(QStringLiteral("rigErrorPresent")).first().args, (QVariantList{error, detail}));
    QCOMPARE(log.count(QStringLiteral("rigDisconnected")), disconnected ? 1 : 0);
    if (disconnected)
        QVERIFY(log.indexOf(QStringLiteral("rigErrorPresent")) < log.indexOf(QStringLiteral("rigDisconnected")));
    QCOMPARE(log.count(QStringLiteral("rigConnected")), 0);
    QCOMPARE(log.count(QStringLiteral("rigStatusChanged")), 0);
    QVERIFY(!worker.rig->isRigConnected());
}

void TestRigWorker::followsRigctld()
{
    PeerProcess rigctld;
    QVERIFY2(startRigctld(rigctld, true), qPrintable(rigctld.errorString()));
    selectProfile(rigctldProfile(QStringLiteral("Shared"), rigctld.port()));
    RigOnThread worker;
    RigEventLog log(worker.rig);

    worker.rig->open();
    QTRY_VERIFY(hasEvent(log, QStringLiteral("frequencyChanged"), {int(VFO1), 145.0, 145.0, 145.0}));
    QTRY_VERIFY(hasEvent(log, QStringLiteral("pttChanged"), {int(VFO1), false}));

    worker.rig->setFrequency(14074000);
    // 14074000 Hz is reported as 14.074 MHz.
    QTRY_VERIFY(hasEvent(log, QStringLiteral("frequencyChanged"), {int(VFO1), 14.074, 14.074, 14.074}));
    worker.rig->setMode(QStringLiteral("SSB"), QStringLiteral("USB"));
    QTRY_VERIFY(hasStatus(log, [](const Rig::Status &s) {
        return s.mode == QLatin1String("SSB") && s.submode == QLatin1String("USB") && s.rawmode == QLatin1String("USB");
    }));
    // Hamlib leaves split alone while the rig transmits, so split comes before PTT.
    worker.rig->setSplit(true);
    worker.rig->setFrequency(VFO2, 14076000);
    QTRY_VERIFY(hasEvent(log, QStringLiteral("splitChanged"), {int(VFO1), true}));
    QTRY_VERIFY(hasEvent(log, QStringLiteral("frequencyChanged"), {int(VFO2), 14.076, 14.076, 14.076}));
    // Split, the TX frequency and the unchanged RX frequency must all appear together in one
    // status record.
    QTRY_VERIFY(hasStatus(log, [](const Rig::Status &s) { return s.split && s.txFreq == 14.076 && s.freq == 14.074; }));

    // Tuning to the frequency just read sends nothing; the PTT command after it shows that
    // the rig thread has passed it.
    const qsizetype mark = rigctld.output().size();
    worker.rig->setFrequency(14074000);
    worker.rig->setPTT(true);
    QTRY_VERIFY(rigctld.output().mid(mark).contains("set_ptt ptt=1"));
    // Commands reach the rig in order, so once set_ptt appeared, a missing set_freq line means the
    // repeated frequency was never sent.
    QVERIFY2(!rigctld.output().mid(mark).contains("rig_set_freq called"), rigctld.output().mid(mark).constData());
    QTRY_VERIFY(hasEvent(log, QStringLiteral("pttChanged"), {int(VFO1), true}));
    QTRY_VERIFY(hasStatus(log, [](const Rig::Status &s) { return s.ptt == 1; }));

    // A new frequency does reach the rig.
    worker.rig->setFrequency(14075000);
    // The search still starts at mark, so this set_freq comes from the new frequency.
    QTRY_VERIFY(rigctld.output().mid(mark).contains("rig_set_freq called"));
}

void TestRigWorker::rigctldStopsWhilePolling()
{
    // Shortens the reconnect interval to 300 ms; the scope guard restores the default even when a
    // QVERIFY returns early.
    Rig::setReconnectInterval(300);
    const auto restore = qScopeGuard([] { Rig::setReconnectInterval(Rig::defaultReconnectIntervalMs); });
    // Held through unique_ptr so the daemon can be replaced by a fresh process on the same port.
    auto rigctld = std::make_unique<PeerProcess>();
    QVERIFY2(startRigctld(*rigctld), qPrintable(rigctld->errorString()));
    // Kept so each restarted daemon listens where the profile points.
    const quint16 port = rigctld->port();
    selectProfile(rigctldProfile(QStringLiteral("Going"), port));
    RigOnThread worker;
    RigEventLog log(worker.rig);

    worker.rig->open();
    QTRY_VERIFY(log.count(QStringLiteral("rigStatusChanged")) > 0);

    // The daemon goes: the link counts as lost, and the worker tries again, without a report.
    rigctld->stop();
    // The long timeout leaves time for the lost link to be noticed.
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("rigReconnecting")), 1, 20000);
    QVERIFY(log.indexOf(QStringLiteral("rigDisconnected")) >= 0);
    QVERIFY(log.indexOf(QStringLiteral("rigDisconnected")) < log.indexOf(QStringLiteral("rigReconnecting")));
    QVERIFY(!worker.rig->isRigConnected());
    const RigEventLog::Event lost = log.named(QStringLiteral("rigReconnecting")).first();
    // The reconnect report carries a title ending in Error and a non-empty detail.
    QVERIFY(lost.args.at(0).toString().endsWith(QLatin1String("Error")));
    QVERIFY(!lost.args.at(1).toString().isEmpty());
    // Attempts without a daemon tell nothing.
    log.clear();
    // Four reconnect intervals of 300 ms pass, with no daemon to answer any of the attempts.
    QTest::qWait(4 * 300);
    QVERIFY2(log.events.isEmpty(), qPrintable(log.names().join(QLatin1Char(' '))));

    // It is back on its port: so is the rig, by itself.
    rigctld = std::make_unique<PeerProcess>();
    QVERIFY2(startRigctld(*rigctld, false, port), qPrintable(rigctld->errorString()));
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("rigConnected")), 1, 20000);
    QTRY_VERIFY(hasEvent(log, QStringLiteral("frequencyChanged"), {int(VFO1), 145.0, 145.0, 145.0}));
    // Coming back by itself raises no error.
    QCOMPARE(log.count(QStringLiteral("rigErrorPresent")), 0);

    // Closed by the operator while it waits for the daemon: it stays closed.
    rigctld->stop();
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("rigReconnecting")), 1, 20000);
    worker.rig->close();
    // Waits until rigDisconnected is the latest event, so the close has been handled.
    QTRY_COMPARE(log.names().constLast(), QStringLiteral("rigDisconnected"));
    rigctld = std::make_unique<PeerProcess>();
    QVERIFY2(startRigctld(*rigctld, false, port), qPrintable(rigctld->errorString()));
    log.clear();
    // Another four intervals with the daemon back: a closed rig makes no attempt to reconnect.
    QTest::qWait(4 * 300);
    QVERIFY2(log.events.isEmpty(), qPrintable(log.names().join(QLatin1Char(' '))));
    QVERIFY(!worker.rig->isRigConnected());
}

// A second Rig on the test thread reads the model list and the dummy's caps while the worker opens
// the dummy repeatedly; every answer must match the reference taken before any open.
void TestRigWorker::modelListsWhileRigsOpen()
{
    Rig gui;
    const Rig::ModelList reference = gui.getModelList(Rig::HAMLIB_DRIVER);
    // Bounds the reference from below, so an empty or barely filled list fails here and not in the
    // comparisons.
    QVERIFY(reference.size() > 200);

    selectProfile(dummyProfile(QStringLiteral("Loop")));
    RigOnThread worker;
    RigEventLog log(worker.rig);
    constexpr int opens = 25;
    // Each open after the first closes the previous session first, so 25 opens give 25 connections
    // and 24 disconnections.
    for (int i = 0; i < opens; ++i)
        worker.rig->open();

    int reads = 0;
    while (log.count(QStringLiteral("rigConnected")) < opens) {
        QCOMPARE(gui.getModelList(Rig::HAMLIB_DRIVER), reference);
        QCOMPARE(gui.getRigCaps(Rig::HAMLIB_DRIVER, HAMLIB_DUMMY_MODEL).canGetFreq, true);
        ++reads;
        // Lets the worker's queued signals reach the log, so the loop can end.
        QCoreApplication::processEvents();
        // Caps the loop so a worker that never finishes fails the test instead of hanging it.
        QVERIFY2(reads < 100000, "the worker did not open the rig in time");
    }
    // At least one read must have overlapped the opens.
    QVERIFY(reads > 0);
    QCOMPARE(log.count(QStringLiteral("rigDisconnected")), opens - 1);
}

QTEST_MAIN(TestRigWorker)
#include "tst_rigworker.moc"
