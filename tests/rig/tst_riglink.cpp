// The rig worker against a real rigctld that stalls, as a busy or swapped-out daemon does:
// stopped with SIGSTOP and let go with SIGCONT. A short stall is only a late reading; a long one
// loses the link, which the worker opens again by itself once the daemon answers, with the
// program's real time-outs and intervals.
#include <csignal>
#include <memory>

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/processsignal.h"
#include "common/testdatabase.h"
#include "rig/drivers/hamlibrigdrv.h"
#include "rig/righelpers.h"

using namespace RigTest;

namespace {

constexpr quint32 pollIntervalMs = 200;

// The events that show the link's state to the operator.
QStringList linkEvents(const RigEventLog &log)
{
    static const QStringList shown{QStringLiteral("rigConnected"), QStringLiteral("rigDisconnected"),
                                   QStringLiteral("rigReconnecting"), QStringLiteral("rigErrorPresent")};
    QStringList events;
    for (const QString &name : log.names()) {
        if (shown.contains(name))
            events << name;
    }
    return events;
}

} // namespace

class TestRigLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void shortStallIsALateReading();
    void longStallReconnectsAfterwards();

private:
    // Starts rigctld and a worker that follows it; false when either does not come up.
    bool connectRig();
    void setStopped(bool stopped);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<PeerProcess> m_rigctld;
    std::unique_ptr<RigOnThread> m_worker;
    std::unique_ptr<RigEventLog> m_log;
};

void TestRigLink::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    HamlibRigDrv::loadBackends();
}

void TestRigLink::cleanup()
{
    if (m_rigctld)
        setStopped(false);
    m_log.reset();
    m_worker.reset();
    m_rigctld.reset();
}

void TestRigLink::setStopped(bool stopped)
{
    QCOMPARE(signalProcess(m_rigctld->pid(), stopped ? SIGSTOP : SIGCONT), 0);
}

bool TestRigLink::connectRig()
{
    m_rigctld = std::make_unique<PeerProcess>();
    if (!startRigctld(*m_rigctld)) {
        qWarning().noquote() << m_rigctld->errorString();
        return false;
    }
    selectProfile(rigctldProfile(QStringLiteral("Stalling"), m_rigctld->port(), pollIntervalMs));
    m_worker = std::make_unique<RigOnThread>();
    m_log = std::make_unique<RigEventLog>(m_worker->rig);
    m_worker->rig->open();
    QElapsedTimer wait;
    wait.start();
    while (!hasEvent(*m_log, QStringLiteral("frequencyChanged"), {int(VFO1), 145.0, 145.0, 145.0})) {
        if (wait.hasExpired(10000))
            return false;
        QTest::qWait(20);
    }
    return true;
}

void TestRigLink::shortStallIsALateReading()
{
    QVERIFY(connectRig());

    // Two seconds: within what a busy daemon may take for an answer.
    setStopped(true);
    QTest::qWait(2000);
    setStopped(false);

    // The rig is followed as before: a new frequency on the daemon's side is read.
    rigctl(m_rigctld->port(), {QStringLiteral("F"), QStringLiteral("14074000")});
    QTRY_VERIFY_WITH_TIMEOUT(hasEvent(*m_log, QStringLiteral("frequencyChanged"), {int(VFO1), 14.074, 14.074, 14.074}),
                             15000);
    QCOMPARE(linkEvents(*m_log), QStringList{"rigConnected"});
    QVERIFY(m_worker->rig->isRigConnected());
}

void TestRigLink::longStallReconnectsAfterwards()
{
    QVERIFY(connectRig());

    // A stall of 20 s (or as long as it takes the link to count as lost).
    QElapsedTimer stall;
    stall.start();
    setStopped(true);
    QTRY_COMPARE_WITH_TIMEOUT(m_log->count(QStringLiteral("rigReconnecting")), 1, 60000);
    QCOMPARE(linkEvents(*m_log), (QStringList{"rigConnected", "rigDisconnected", "rigReconnecting"}));
    QVERIFY(!m_worker->rig->isRigConnected());
    QTRY_VERIFY_WITH_TIMEOUT(stall.elapsed() >= 20000, 25000);
    setStopped(false);

    // Back by itself, following the rig again.
    QTRY_COMPARE_WITH_TIMEOUT(m_log->count(QStringLiteral("rigConnected")), 2, 30000);
    QCOMPARE(linkEvents(*m_log), (QStringList{"rigConnected", "rigDisconnected", "rigReconnecting", "rigConnected"}));
    rigctl(m_rigctld->port(), {QStringLiteral("F"), QStringLiteral("7030000")});
    QTRY_VERIFY_WITH_TIMEOUT(hasEvent(*m_log, QStringLiteral("frequencyChanged"), {int(VFO1), 7.03, 7.03, 7.03}), 15000);
}

QTEST_GUILESS_MAIN(TestRigLink)
#include "tst_riglink.moc"
