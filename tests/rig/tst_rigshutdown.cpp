// A rig worker whose thread hangs in Hamlib's open of a peer that never answers: the shutdown
// of the main window must not wait for it longer than its bound, and the open that ends later
// must harm nothing. A process of its own, because Hamlib keeps a shortened network time-out
// for the whole process once a rigctld session has ended.

#include <memory>

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/startup.h"
#include "common/testdatabase.h"
#include "rig/drivers/hamlibrigdrv.h"
#include "rig/righelpers.h"

using namespace RigTest;

class TestRigShutdown : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void shutdownOfAStuckOpen();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestRigShutdown::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    HamlibRigDrv::loadBackends();
}

void TestRigShutdown::cleanupTestCase()
{
    m_db.reset();
}

void TestRigShutdown::shutdownOfAStuckOpen()
{
    // A listener that takes the connection and never answers holds the rig thread in
    // Hamlib's open.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    selectProfile(rigctldProfile(QStringLiteral("Silent"), silent.serverPort()));

    RigOnThread worker;
    RigEventLog log(worker.rig);
    worker.rig->open();
    QVERIFY(silent.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> peer(silent.nextPendingConnection());
    QVERIFY(peer);

    QTest::ignoreMessage(QtWarningMsg, "Rig shutdown did not finish within 5000 ms");
    QElapsedTimer elapsed;
    elapsed.start();
    worker.rig->shutdown();
    // It gave up at its deadline, the open still stuck: it waited that long and not for the
    // open (a hang would show far beyond the deadline).
    const qint64 tookMs = elapsed.elapsed();
    QVERIFY2(tookMs >= 4900 && tookMs < 10 * 5000, qPrintable(QString::number(tookMs)));
    QVERIFY(!worker.rig->isRigConnected());
    QCoreApplication::processEvents();
    QCOMPARE(log.count(QStringLiteral("rigDisconnected")), 0);

    // The open fails once the peer goes; the shutdown that was left waiting runs after it.
    peer->abort();
    QTRY_COMPARE_WITH_TIMEOUT(log.count(QStringLiteral("rigDisconnected")), 1, 10000);
    QCOMPARE(log.named(QStringLiteral("rigErrorPresent")).first().args.value(0).toString(),
             QStringLiteral("Cannot open Rig"));
    QMetaObject::invokeMethod(worker.rig, [] {}, Qt::BlockingQueuedConnection);
    QVERIFY(!worker.rig->isRigConnected());
    QCOMPARE(log.count(QStringLiteral("rigConnected")), 0);

    // The worker still serves: a later open reaches the dummy.
    selectProfile(dummyProfile(QStringLiteral("After")));
    worker.rig->open();
    QTRY_COMPARE(log.count(QStringLiteral("rigConnected")), 1);
}

QTEST_MAIN(TestRigShutdown)
#include "tst_rigshutdown.moc"
