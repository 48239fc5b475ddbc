// The window's thread keeps answering while a device worker is stuck: a rig or rotator peer
// that accepts and never answers (Hamlib's open then blocks its worker for about 20 s), a
// rigctld stopped with SIGSTOP while the rig is connected (every read then waits for Hamlib's
// time-outs), and a rigctld whose "--version" never ends. Meanwhile the window reads what it
// reads from the workers, from its event loop, and every read is answered while the worker is
// still stuck: none waits for it. (How late the event loop answers meanwhile is a figure of
// tuvo-bench windowresponsive.)

#include <atomic>
#include <functional>
#include <memory>

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/processsignal.h"
#include "common/testdatabase.h"
#include "core/threadcall.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "rig/rig.h"
#include "rig/righelpers.h"
#include "rigpanel/rigpanelwiring.h"
#include "rigpanel/silentpeer.h"
#include "rotator/rotator.h"
#include "ui/rigctldadvanceddialog.h"
#include "ui/rigwidget.h"

using namespace RigTest;

namespace {

// Reads the window makes while a worker is stuck, one every readIntervalMs.
constexpr int windowReads = 20;
constexpr int readIntervalMs = 50;

} // namespace

class TestWindowResponsive : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void silentRigPeer();
    void stoppedRigctld();
    void silentRotatorPeer();
    void rigctldVersionThatNeverEnds();

private:
    // Makes windowReads reads, one every readIntervalMs, from the window's event loop; false
    // when they did not all finish within two minutes.
    bool readFromTheEventLoop(const std::function<void()> &read);
    // A marker queued to the worker: still false afterwards means the worker was busy all along.
    std::shared_ptr<std::atomic<bool>> markWorker(QObject *worker);

    std::unique_ptr<TestDatabase> m_db;
};

void TestWindowResponsive::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    createProfileManagers();
    startRigThread();
    startRotThread();
    QVERIFY(rigThread && rotThread);
}

void TestWindowResponsive::cleanupTestCase()
{
    Rig::instance()->shutdown();
    Rotator::instance()->shutdown();
    stopWorkerThread(rotThread, QStringLiteral("Rotator"));
    stopWorkerThread(rigThread, QStringLiteral("Rig"));
    m_db.reset();
}

bool TestWindowResponsive::readFromTheEventLoop(const std::function<void()> &read)
{
    int reads = 0;
    QTimer reader;
    reader.setInterval(readIntervalMs);
    connect(&reader, &QTimer::timeout, this, [&] {
        read();
        ++reads;
    });
    reader.start();
    // Without the fault this takes a second; with it, each read may wait for a worker.
    QDeadlineTimer deadline(120000);
    while (reads < windowReads && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, readIntervalMs);
    reader.stop();
    return reads == windowReads;
}

std::shared_ptr<std::atomic<bool>> TestWindowResponsive::markWorker(QObject *worker)
{
    auto ran = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(worker, [ran] { *ran = true; }, Qt::QueuedConnection);
    return ran;
}

void TestWindowResponsive::silentRigPeer()
{
    SilentPeer peer;
    QVERIFY(peer.listen(QHostAddress::LocalHost));
    selectProfile(rigctldProfile(QStringLiteral("Silent"), peer.serverPort()));
    RigWidget panel;
    wirePanelAsTheWindowDoes(&panel);

    Rig::instance()->open();
    // The worker's open has asked and waits for the answer.
    QTRY_VERIFY_WITH_TIMEOUT(!peer.received().isEmpty(), 10000);
    const auto workerFree = markWorker(Rig::instance());

    QVERIFY(readFromTheEventLoop([&panel] {
        panel.refreshRigProfileCombo();
        Rig::instance()->getAvailableRawModes();
        Rig::instance()->isMorseOverCatSupported();
    }));
    QVERIFY2(!*workerFree, "the rig worker was not stuck while the window read");
    QVERIFY(panel.findChild<QComboBox *>(QStringLiteral("modeComboBox"))->count() == 0);

    // Hung up on, the open fails and the worker is free again.
    peer.hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(*workerFree, 60000);
    QVERIFY(!Rig::instance()->isRigConnected());
}

void TestWindowResponsive::stoppedRigctld()
{
    PeerProcess rigctld;
    QVERIFY2(startRigctld(rigctld), qPrintable(rigctld.errorString()));
    selectProfile(rigctldProfile(QStringLiteral("Stopped"), rigctld.port(), 100));
    RigWidget panel;
    wirePanelAsTheWindowDoes(&panel);
    auto *modes = panel.findChild<QComboBox *>(QStringLiteral("modeComboBox"));

    Rig::instance()->open();
    QTRY_VERIFY_WITH_TIMEOUT(Rig::instance()->isRigConnected(), 20000);
    // The list the rig gave when it became ready.
    QTRY_VERIFY_WITH_TIMEOUT(modes->count() > 0, 10000);
    const QStringList rigModes = Rig::instance()->getAvailableRawModes();
    QVERIFY2(rigModes.contains(QStringLiteral("USB")), qPrintable(rigModes.join(' ')));

    signalProcess(rigctld.pid(), SIGSTOP);
    const auto resume = qScopeGuard([&rigctld] { signalProcess(rigctld.pid(), SIGCONT); });
    // The next poll has asked and waits for its answer.
    QTRY_VERIFY_WITH_TIMEOUT(requestWaitsAt(rigctld.port()), 10000);
    const auto workerFree = markWorker(Rig::instance());

    QStringList seen;
    bool morse = false;
    QVERIFY(readFromTheEventLoop([&] {
        panel.refreshRigProfileCombo();
        seen = Rig::instance()->getAvailableRawModes();
        // The CW console asks this at every rig connect.
        morse = Rig::instance()->isMorseOverCatSupported();
    }));
    QVERIFY2(!*workerFree, "the rig worker was not stuck while the window read");
    QCOMPARE(seen, rigModes);
    QVERIFY(morse);

    signalProcess(rigctld.pid(), SIGCONT);
    QTRY_VERIFY_WITH_TIMEOUT(*workerFree, 60000);
    Rig::instance()->close();
    QTRY_VERIFY_WITH_TIMEOUT(!Rig::instance()->isRigConnected(), 20000);
    QVERIFY(invokeAndWait(Rig::instance(), [] {}, 30000));
    QVERIFY(Rig::instance()->getAvailableRawModes().isEmpty());
}

void TestWindowResponsive::silentRotatorPeer()
{
    SilentPeer peer;
    QVERIFY(peer.listen(QHostAddress::LocalHost));
    RotProfile profile;
    profile.profile_name = QStringLiteral("Silent");
    profile.driver = Rotator::HAMLIB_DRIVER;
    profile.model = 2;   // Hamlib's network rotator: rotctld
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = peer.serverPort();
    RotProfilesManager::instance()->addProfile(profile.profile_name, profile);
    QVERIFY(RotProfilesManager::instance()->setCurProfile1(profile.profile_name));

    Rotator::instance()->open();
    QTRY_VERIFY_WITH_TIMEOUT(!peer.received().isEmpty(), 10000);
    const auto workerFree = markWorker(Rotator::instance());

    // What saving a contact reads.
    QVERIFY(readFromTheEventLoop([] {
        Rotator::instance()->getAzimuth();
        Rotator::instance()->getElevation();
    }));
    QVERIFY2(!*workerFree, "the rotator worker was not stuck while the window read");

    peer.hangUp();
    QTRY_VERIFY_WITH_TIMEOUT(*workerFree, 60000);
}

void TestWindowResponsive::rigctldVersionThatNeverEnds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString hanging = dir.filePath(QStringLiteral("rigctld-hangs"));
    {
        QFile script(hanging);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec sleep 600\n");
    }
    QVERIFY(QFile::setPermissions(hanging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString answering = writeFakeRigctld(dir.path(), QStringLiteral("rigctld"),
                                               QStringLiteral("rigctl Hamlib 4.5.4 Jan 10 01:31:41Z 2023 SHA=921cc5"));

    RigctldAdvancedDialog dialog;
    auto *version = dialog.findChild<QLabel *>(QStringLiteral("versionValueLabel"));
    QVERIFY(version);
    int presets = 0;
    QStringList shownOnReturn;
    QVERIFY(readFromTheEventLoop([&] {
        // The operator picks paths one after the other; the last one answers.
        dialog.setRigctldPath(++presets < windowReads ? hanging : answering);
        shownOnReturn << version->text();
    }));
    // No pick waited for its answer: each is still being checked when the call returns.
    QCOMPARE(shownOnReturn, QStringList(windowReads, QStringLiteral("Checking...")));
    QTRY_COMPARE(version->text(), QStringLiteral("<span style=\"color: green;\">✓ 4.5.4</span>"));

    // One that never ends shows as not found once its time (2 s) is up.
    dialog.setRigctldPath(hanging);
    QTRY_COMPARE_WITH_TIMEOUT(version->text(), QStringLiteral("<span style=\"color: red;\">✗ Not found</span>"), 10 * 2000);
}

QTEST_MAIN(TestWindowResponsive)
#include "tst_windowresponsive.moc"
