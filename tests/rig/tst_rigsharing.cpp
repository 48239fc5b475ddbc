// The rig worker sharing a serial rig through a rigctld it starts itself: Hamlib's dummy rig
// behind the real rigctld, driven over loopback, keyed through the daemon, and a start that is
// refused and tried again at the next open.

#include <csignal>
#include <memory>

#include <QTcpServer>
#include <QTest>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/processsignal.h"
#include "common/testdatabase.h"
#include "rig/drivers/hamlibrigdrv.h"
#include "rig/righelpers.h"

using namespace RigTest;

namespace {

// A shared serial profile of the dummy rig as the settings dialog makes it, 8N1 included: the
// dummy has no serial port, so its serial settings must not reach the daemon.
RigProfile sharedDummyProfile(const QString &name, quint16 rigctldPort)
{
    RigProfile profile = dummyProfile(name, 100);
    profile.port_pathname = QStringLiteral("/dev/null");
    profile.baudrate = 9600;
    profile.databits = 8;
    profile.stopbits = 1;
    profile.parity = QStringLiteral("no");
    profile.flowcontrol = QStringLiteral("none");
    profile.ptt_type = QStringLiteral("RIG");
    profile.share_rigctld = true;
    profile.rigctld_port = rigctldPort;
    return profile;
}

} // namespace

class TestRigSharing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void drivesTheRigThroughRigctld();
    void refusedStartIsTriedAgain();
    void unsharedProfilesStartNoDaemon_data();
    void unsharedProfilesStartNoDaemon();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestRigSharing::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    HamlibRigDrv::loadBackends();
}

void TestRigSharing::cleanupTestCase()
{
    m_db.reset();
}

void TestRigSharing::drivesTheRigThroughRigctld()
{
    const quint16 port = PeerProcess::freeTcpPort();
    selectProfile(sharedDummyProfile(QStringLiteral("Shared"), port));
    RigOnThread worker;
    RigEventLog log(worker.rig);
    HamlibTrace trace;

    worker.rig->open();
    QTRY_VERIFY_WITH_TIMEOUT(hasEvent(log, QStringLiteral("frequencyChanged"), {int(VFO1), 145.0, 145.0, 145.0}), 10000);
    QCOMPARE(log.count(QStringLiteral("rigErrorPresent")), 0);

    // The daemon is ours, listens on loopback only, and the driver talks to it as Hamlib's
    // network rig instead of opening the serial port.
    const QList<qint64> daemons = childProcesses(QStringLiteral("rigctld"));
    QCOMPARE(daemons.size(), 1);
    QCOMPARE(tcpListeners(port), QStringList{"127.0.0.1"});
    QVERIFY2(trace.contains(QStringLiteral("rig_init: rig_model=Hamlib NET rigctl")),
             qPrintable(trace.lines().join(QLatin1Char('\n'))));
    bool connected = false;
    for (const TcpSocketEntry &socket : tcpSockets()) {
        connected = connected
                    || (socket.established && socket.remoteAddress == QLatin1String("127.0.0.1")
                        && socket.remotePort == port);
    }
    QVERIFY(connected);

    // The profile's PTT type reached the daemon: the dummy keys only with PTT over CAT.
    worker.rig->setPTT(true);
    QTRY_VERIFY(hasEvent(log, QStringLiteral("pttChanged"), {int(VFO1), true}));
    worker.rig->setPTT(false);
    QTRY_VERIFY(log.indexOf(QStringLiteral("pttChanged"), log.indexOf(QStringLiteral("pttChanged")) + 1) >= 0);
    QTRY_VERIFY(RigEventLog::status(log.named(QStringLiteral("rigStatusChanged")).last()).ptt == 0);
    QCOMPARE(log.count(QStringLiteral("rigErrorPresent")), 0);

    // Closing the rig ends the daemon.
    worker.rig->close();
    QTRY_COMPARE(log.count(QStringLiteral("rigDisconnected")), 1);
    QTRY_VERIFY(signalProcess(daemons.first(), 0) != 0);
    QVERIFY(childProcesses(QStringLiteral("rigctld")).isEmpty());
    QCOMPARE(log.count(QStringLiteral("rigErrorPresent")), 0);
}

void TestRigSharing::refusedStartIsTriedAgain()
{
    const quint16 port = PeerProcess::freeTcpPort();
    selectProfile(sharedDummyProfile(QStringLiteral("Busy port"), port));
    auto taken = std::make_unique<QTcpServer>();
    QVERIFY(taken->listen(QHostAddress::LocalHost, port));

    RigOnThread worker;
    RigEventLog log(worker.rig);

    worker.rig->open();
    QTRY_COMPARE(log.count(QStringLiteral("rigErrorPresent")), 1);
    QCOMPARE(log.named(QStringLiteral("rigErrorPresent")).first().args,
             (QVariantList{QStringLiteral("Rigctld Error"),
                           QStringLiteral("Port %1 is already in use. Another rigctld or application may be running "
                                          "on this port.")
                               .arg(port)}));
    // No driver was made: nothing connected, nothing to disconnect.
    QTest::qWait(300);
    QCOMPARE(log.names(), QStringList{"rigErrorPresent"});
    QVERIFY(!worker.rig->isRigConnected());
    QVERIFY(childProcesses(QStringLiteral("rigctld")).isEmpty());

    // Once the port is free the next open starts the daemon.
    taken.reset();
    log.clear();
    worker.rig->open();
    QTRY_VERIFY_WITH_TIMEOUT(hasEvent(log, QStringLiteral("frequencyChanged"), {int(VFO1), 145.0, 145.0, 145.0}), 10000);
    QCOMPARE(log.count(QStringLiteral("rigErrorPresent")), 0);
    QCOMPARE(childProcesses(QStringLiteral("rigctld")).size(), 1);
}

void TestRigSharing::unsharedProfilesStartNoDaemon_data()
{
    QTest::addColumn<bool>("share");
    QTest::addColumn<bool>("network");

    QTest::newRow("serial, sharing off") << false << false;
    QTest::newRow("network, sharing on") << true << true;
}

void TestRigSharing::unsharedProfilesStartNoDaemon()
{
    QFETCH(bool, share);
    QFETCH(bool, network);

    // The network case is a rigctld of the test's own, reached directly.
    PeerProcess peer;
    RigProfile profile = dummyProfile(QStringLiteral("Unshared"), 100);
    if (network) {
        QVERIFY2(startRigctld(peer), qPrintable(peer.errorString()));
        profile = rigctldProfile(QStringLiteral("Unshared"), peer.port());
    }
    profile.share_rigctld = share;
    profile.rigctld_port = PeerProcess::freeTcpPort();
    selectProfile(profile);
    const QList<qint64> before = childProcesses(QStringLiteral("rigctld"));

    RigOnThread worker;
    RigEventLog log(worker.rig);
    worker.rig->open();
    QTRY_VERIFY(hasEvent(log, QStringLiteral("frequencyChanged"), {int(VFO1), 145.0, 145.0, 145.0}));
    QCOMPARE(childProcesses(QStringLiteral("rigctld")), before);
    QVERIFY(tcpListeners(profile.rigctld_port).isEmpty());
}

QTEST_GUILESS_MAIN(TestRigSharing)
#include "tst_rigsharing.moc"
