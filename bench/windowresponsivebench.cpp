// tuvo-bench windowresponsive [--runs N]: how late the window's event loop answers while a
// device worker is stuck: a rig peer that accepts and never answers (Hamlib's open blocks the
// rig worker), a rigctld stopped with SIGSTOP while the rig is connected, a rotator peer that
// never answers, and rigctld paths whose "--version" never ends picked one after the other in
// the rigctld dialog. In each, the window makes 20 reads, one every 50 ms from its event loop,
// under an event-loop probe (a timer due every 10 ms; time the thread waited for a processor is
// not counted); the same probe on the idle event loop, for as long, is the reference. Per case,
// the medians of the worst lateness over N runs (default 3) and their ratio; the goal is under
// 100 ms. Each case also counts the runs in which its worker stayed stuck through all the reads:
// after the first rigctld session of the process Hamlib keeps a short network time-out, so the
// stopped rigctld's later runs find the worker between time-outs (that reads never wait for it
// is tst_windowresponsive's to check). The exit code is not 0 only when the mode could not run.
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>

#include "benchlog.h"
#include "benchregistry.h"
#include "app/startup.h"
#include "common/eventloopprobe.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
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

constexpr double goalMs = 100.0;
// The idle reference runs as long as the measured case, and at least this long: a hundred ticks.
constexpr qint64 minIdleMs = 1000;
constexpr int windowReads = 20;
constexpr int readIntervalMs = 50;
// Only a hang ends a wait.
constexpr int hangMs = 120000;

// What one case gave; ran is false when it could not be set up.
struct Measured
{
    bool ran = false;
    bool workerStuck = true;   // still stuck after the reads
    double worstMs = 0;
    double idleWorstMs = 0;
};

bool waitFor(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(hangMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// The window's reads from its event loop under the probe, then the idle reference.
bool readUnderProbe(const std::function<void()> &read, Measured &measured)
{
    EventLoopProbe probe;
    int reads = 0;
    QTimer reader;
    reader.setInterval(readIntervalMs);
    QObject::connect(&reader, &QTimer::timeout, &reader, [&] {
        read();
        ++reads;
    });
    QElapsedTimer took;
    took.start();
    probe.start();
    reader.start();
    const bool done = waitFor([&reads] { return reads >= windowReads; });
    probe.stop();
    reader.stop();
    measured.worstMs = probe.worstLatenessMs();
    measured.idleWorstMs = EventLoopProbe::idleWorstLatenessMs(std::max<qint64>(took.elapsed(), minIdleMs));
    return done;
}

// A marker queued to the worker: still false afterwards means the worker was busy all along.
std::shared_ptr<std::atomic<bool>> markWorker(QObject *worker)
{
    auto ran = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(worker, [ran] { *ran = true; }, Qt::QueuedConnection);
    return ran;
}

// What the window reads of the rig worker: the panel's profiles, the modes, CW over CAT (the CW
// console asks at every rig connect).
void readRig(RigWidget &panel)
{
    panel.refreshRigProfileCombo();
    Rig::instance()->getAvailableRawModes();
    Rig::instance()->isMorseOverCatSupported();
}

Measured silentRigPeer()
{
    Measured measured;
    SilentPeer peer;
    if (!peer.listen(QHostAddress::LocalHost))
        return measured;
    selectProfile(rigctldProfile(QStringLiteral("Silent"), peer.serverPort()));
    RigWidget panel;
    wirePanelAsTheWindowDoes(&panel);
    Rig::instance()->open();
    if (!waitFor([&peer] { return !peer.received().isEmpty(); }))
        return measured;
    const auto workerFree = markWorker(Rig::instance());
    measured.ran = readUnderProbe([&panel] { readRig(panel); }, measured);
    measured.workerStuck = !*workerFree;
    peer.hangUp();
    measured.ran = waitFor([&workerFree] { return workerFree->load(); }) && measured.ran;
    return measured;
}

Measured stoppedRigctld()
{
    Measured measured;
    PeerProcess rigctld;
    if (!startRigctld(rigctld)) {
        std::fprintf(stderr, "cannot start rigctld: %s\n", qPrintable(rigctld.errorString()));
        return measured;
    }
    selectProfile(rigctldProfile(QStringLiteral("Stopped"), rigctld.port(), 100));
    RigWidget panel;
    wirePanelAsTheWindowDoes(&panel);
    auto *modes = panel.findChild<QComboBox *>(QStringLiteral("modeComboBox"));
    Rig::instance()->open();
    if (!modes || !waitFor([modes] { return Rig::instance()->isRigConnected() && modes->count() > 0; }))
        return measured;

    ::kill(pid_t(rigctld.pid()), SIGSTOP);
    const auto resume = qScopeGuard([&rigctld] { ::kill(pid_t(rigctld.pid()), SIGCONT); });
    if (!waitFor([&rigctld] { return requestWaitsAt(rigctld.port()); }))
        return measured;
    const auto workerFree = markWorker(Rig::instance());
    measured.ran = readUnderProbe([&panel] { readRig(panel); }, measured);
    measured.workerStuck = !*workerFree;
    ::kill(pid_t(rigctld.pid()), SIGCONT);
    Rig::instance()->close();
    measured.ran = waitFor([&workerFree] { return workerFree->load() && !Rig::instance()->isRigConnected(); })
                   && measured.ran;
    return measured;
}

Measured silentRotatorPeer()
{
    Measured measured;
    SilentPeer peer;
    if (!peer.listen(QHostAddress::LocalHost))
        return measured;
    RotProfile profile;
    profile.profile_name = QStringLiteral("Silent");
    profile.driver = Rotator::HAMLIB_DRIVER;
    profile.model = 2;   // Hamlib's network rotator: rotctld
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = peer.serverPort();
    RotProfilesManager::instance()->addProfile(profile.profile_name, profile);
    if (!RotProfilesManager::instance()->setCurProfile1(profile.profile_name))
        return measured;
    Rotator::instance()->open();
    if (!waitFor([&peer] { return !peer.received().isEmpty(); }))
        return measured;
    const auto workerFree = markWorker(Rotator::instance());
    measured.ran = readUnderProbe(
        [] {
            Rotator::instance()->getAzimuth();
            Rotator::instance()->getElevation();
        },
        measured);
    measured.workerStuck = !*workerFree;
    peer.hangUp();
    measured.ran = waitFor([&workerFree] { return workerFree->load(); }) && measured.ran;
    return measured;
}

Measured rigctldVersionThatNeverEnds(const QTemporaryDir &dir)
{
    Measured measured;
    const QString hanging = dir.filePath(QStringLiteral("rigctld-hangs"));
    {
        QFile script(hanging);
        if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\nexec sleep 600\n") < 0)
            return measured;
    }
    QFile::setPermissions(hanging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString answering = writeFakeRigctld(dir.path(), QStringLiteral("rigctld"),
                                               QStringLiteral("rigctl Hamlib 4.5.4 Jan 10 01:31:41Z 2023 SHA=921cc5"));
    RigctldAdvancedDialog dialog;
    int presets = 0;
    measured.ran = readUnderProbe(
        [&] {
            // The operator picks paths one after the other; the last one answers.
            dialog.setRigctldPath(++presets < windowReads ? hanging : answering);
        },
        measured);
    return measured;
}

int runWindowResponsiveBench(const QStringList &args)
{
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt();
    if (runs < 1) {
        std::fprintf(stderr, "usage: tuvo-bench windowresponsive [--runs N]\n");
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    TestDatabase db;
    QTemporaryDir dir;
    if (!db.isValid() || !dir.isValid()) {
        std::fprintf(stderr, "cannot open the log\n");
        return 1;
    }
    registerMetaTypes();
    createProfileManagers();
    startRigThread();
    startRotThread();
    const auto stop = qScopeGuard([] {
        Rig::instance()->shutdown();
        Rotator::instance()->shutdown();
        stopWorkerThread(rotThread, QStringLiteral("Rotator"));
        stopWorkerThread(rigThread, QStringLiteral("Rig"));
    });

    const QList<std::pair<QString, std::function<Measured()>>> cases{
        {QStringLiteral("silent_rig_peer"), silentRigPeer},
        {QStringLiteral("stopped_rigctld"), stoppedRigctld},
        {QStringLiteral("silent_rotator_peer"), silentRotatorPeer},
        {QStringLiteral("rigctld_version_never_ends"), [&dir] { return rigctldVersionThatNeverEnds(dir); }},
    };
    QJsonArray results;
    LatenessFigures lateness(goalMs);
    int failed = 0;
    for (const auto &[name, run] : cases) {
        QList<double> worst;
        QList<double> idle;
        int stuckRuns = 0;
        for (int i = 0; i < runs; ++i) {
            const Measured measured = run();
            if (!measured.ran) {
                std::fprintf(stderr, "%s: could not run\n", qPrintable(name));
                ++failed;
                break;
            }
            stuckRuns += measured.workerStuck ? 1 : 0;
            worst << measured.worstMs;
            idle << measured.idleWorstMs;
        }
        results.append(lateness.addCase(
            {{QStringLiteral("case"), name}, {QStringLiteral("worker_stuck_runs"), stuckRuns}}, worst, idle));
    }

    QJsonObject figures{
        {QStringLiteral("mode"), QStringLiteral("windowresponsive")},
        {QStringLiteral("runs"), runs},
        {QStringLiteral("cases"), results},
        {QStringLiteral("cases_not_run"), failed},
    };
    lateness.addSummary(figures);
    printJson(figures);
    return failed == 0 ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(windowresponsive, runWindowResponsiveBench)
