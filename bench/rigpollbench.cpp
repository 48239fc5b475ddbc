// tuvo-bench rigpoll [--cycles N] [--reports N]: what following a rig costs. One full poll
// cycle of the Hamlib driver with every read on (change detection and signals included, as
// after sendState) on the in-process dummy rig and on a "rigctld -m 1" started on loopback;
// and the rig worker's cost per forwarded report (store, signal, status record, queued to
// another thread). Medians in milliseconds per cycle, microseconds per report.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "benchregistry.h"
#include "app/startup.h"
#include "common/peerprocess.h"
#include "data/rigprofile.h"
#include "rig/drivers/hamlibrigdrv.h"
#include "rig/rig.h"

namespace {

// Builds a profile for the Hamlib dummy model with its own poll timer set to an hour, so no
// automatic poll lands in the timed cycles; reads switches every get_ flag together, and
// workerReportUs passes false so all of them are off there.
RigProfile benchProfile(bool reads)
{
    RigProfile profile;
    profile.profile_name = QStringLiteral("Bench");
    profile.driver = Rig::HAMLIB_DRIVER;
    profile.model = HAMLIB_DUMMY_MODEL;
    profile.ptt_type = QStringLiteral("None");
    profile.civaddr = -1;
    profile.pollinterval = 3600000;   // the bench drives every cycle itself
    profile.assigned_cw_key = QStringLiteral(" ");
    profile.get_freq = profile.get_mode = profile.get_vfo = profile.get_pwr = reads;
    profile.get_rit = profile.get_xit = profile.get_ptt = profile.get_key_speed = reads;
    profile.get_split = reads;
    return profile;
}

// Takes the vector by value so sorting leaves the caller's copy alone; an odd count gives the
// middle value, an even one the mean of the two middle ones, e.g. {1, 3, 5, 7} gives (3 + 5) / 2 =
// 4; an empty vector gives 0.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// Median milliseconds of one forced poll cycle; -1 when the rig does not open.
double pollCycleMs(const RigProfile &profile, int cycles, int *signalsPerCycle)
{
    HamlibRigDrv driver(profile);
    if (!driver.open()) {
        std::fprintf(stderr, "cannot open the rig: %s\n", qPrintable(driver.lastError()));
        return -1.0;
    }
    int emitted = 0;
    QObject counter;
    const auto count = [&emitted] { ++emitted; };
    QObject::connect(&driver, &GenericRigDrv::frequencyChanged, &counter, count);
    QObject::connect(&driver, &GenericRigDrv::txFrequencyChanged, &counter, count);
    QObject::connect(&driver, &GenericRigDrv::splitChanged, &counter, count);
    QObject::connect(&driver, &GenericRigDrv::pttChanged, &counter, count);
    QObject::connect(&driver, &GenericRigDrv::modeChanged, &counter, count);
    QObject::connect(&driver, &GenericRigDrv::vfoChanged, &counter, count);
    QObject::connect(&driver, &GenericRigDrv::powerChanged, &counter, count);
    QObject::connect(&driver, &GenericRigDrv::ritChanged, &counter, count);
    QObject::connect(&driver, &GenericRigDrv::xitChanged, &counter, count);
    QObject::connect(&driver, &GenericRigDrv::keySpeedChanged, &counter, count);

    // Ten untimed warm-up cycles absorb the first reads and the change signals of the initial
    // state, and emitted is reset afterwards, so signalsPerCycle counts only the timed cycles.
    for (int i = 0; i < 10; ++i) {
        driver.sendState();
        driver.checkRigStateChange();
    }

    std::vector<double> times;
    times.reserve(size_t(cycles));
    emitted = 0;
    QElapsedTimer timer;
    for (int i = 0; i < cycles; ++i) {
        timer.start();
        driver.sendState();
        driver.checkRigStateChange();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    *signalsPerCycle = cycles ? emitted / cycles : 0;
    return median(times);
}

// Microseconds per driver report forwarded by a worker on its own thread to a receiver here.
double workerReportUs(int reports)
{
    // The temporary directory must outlive the worker, since the fresh database lives in it until
    // this function returns.
    QTemporaryDir dir;
    if (!openFreshDatabase(dir))
        return -1.0;
    registerMetaTypes();
    RigProfilesManager *profiles = RigProfilesManager::instance();
    profiles->addProfile(QStringLiteral("Bench"), benchProfile(false));
    if (!profiles->setCurProfile1(QStringLiteral("Bench")))
        return -1.0;

    // The Rig is moved before the thread starts, so its slots and the driver it creates run on
    // that thread and reports reach the receiver here through queued connections.
    QThread thread;
    auto *rig = new Rig;
    rig->moveToThread(&thread);
    thread.start();

    QEventLoop loop;
    int statuses = 0;
    int target = 0;
    QObject receiver;
    QObject::connect(rig, &Rig::rigConnected, &receiver, [&loop] { loop.quit(); });
    QObject::connect(rig, &Rig::rigStatusChanged, &receiver, [&](const Rig::Status &) {
        // target stays 0 while the rig opens, so status records sent during opening never end the
        // loop; each round sets it to reports before emitting.
        if (++statuses == target)
            loop.quit();
    });
    // The 20-second single shot ends the wait for rigConnected if the rig never connects;
    // isRigConnected is checked afterwards instead of trusting the quit.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    rig->open();
    loop.exec();

    GenericRigDrv *driver = rig->findChild<GenericRigDrv *>();
    double result = -1.0;
    if (driver && rig->isRigConnected()) {
        std::vector<double> perReport;
        for (int round = 0; round < 5; ++round) {
            statuses = 0;
            target = reports;
            QElapsedTimer timer;
            timer.start();
            // The lambda runs on the driver's thread and emits every report there in one go; the
            // loop here returns once the receiver has counted reports status records.
            QMetaObject::invokeMethod(driver, [driver, reports] {
                for (int i = 0; i < reports; ++i)
                    emit driver->frequencyChanged(14.0 + i * 1e-6, 14.0, 14.0);
            });
            loop.exec();
            // Only rounds whose status count reached reports are kept; e.g. 100000 reports in 250
            // ms give 2.5 µs per report.
            if (statuses == reports)
                perReport.push_back(double(timer.nsecsElapsed()) / 1000.0 / reports);
        }
        result = median(perReport);
    } else {
        std::fprintf(stderr, "the worker did not open the dummy rig\n");
    }

    rig->shutdown();
    // moveToThread has to be called from the object's current thread, so the move back is queued
    // onto the worker and blocks until done; afterwards the thread can stop and the Rig can be
    // deleted from here.
    QMetaObject::invokeMethod(rig, [rig] { rig->moveToThread(QCoreApplication::instance()->thread()); },
                              Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    delete rig;
    return result;
}

int runRigPollBench(const QStringList &args)
{
    // Both counts are clamped to at least 1, so a non-numeric value, which toInt turns into 0,
    // still runs one cycle or report.
    const int cycles = std::max(1, optionValue(args, QStringLiteral("--cycles"), QStringLiteral("2000")).toInt());
    const int reports = std::max(1, optionValue(args, QStringLiteral("--reports"), QStringLiteral("100000")).toInt());
    // Debug output is switched off so that formatting and writing log lines are not part of the
    // timings.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    HamlibRigDrv::loadBackends();

    int inProcessSignals = 0;
    const double inProcessMs = pollCycleMs(benchProfile(true), cycles, &inProcessSignals);

    // Ready once it listens: a probe connection just before the rig's own can cost the rig its
    // connection, as rigctld may close a client that connects while another one leaves.
    PeerProcess rigctld;
    double rigctldMs = -1.0;
    int rigctldSignals = 0;
    // Readiness waits until rigctld listens rather than probing it with a connection, for the
    // reason given above.
    if (rigctld.start(QStringLiteral("rigctld"),
                      {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                       QStringLiteral("-t"), QStringLiteral("{port}"), QStringLiteral("-P"), QStringLiteral("RIG")},
                      PeerProcess::freeTcpPort(), PeerProcess::Readiness::TcpListen)) {
        const quint16 port = rigctld.port();
        RigProfile profile = benchProfile(true);
        profile.model = HAMLIB_NETRIGCTL_MODEL;
        profile.hostname = QStringLiteral("127.0.0.1");
        profile.netport = port;
        // Over rigctld only a quarter of the cycles run, at least one: 2000 cycles give 500, the
        // same figure printed as rigctld_cycles.
        rigctldMs = pollCycleMs(profile, std::max(1, cycles / 4), &rigctldSignals);
    } else {
        std::fprintf(stderr, "cannot start rigctld\n");
    }
    // stop is called whether or not start succeeded.
    rigctld.stop();

    const double reportUs = workerReportUs(reports);

    printJson({{QStringLiteral("mode"), QStringLiteral("rigpoll")},
               {QStringLiteral("cycles"), cycles},
               {QStringLiteral("inprocess_cycle_ms"), inProcessMs},
               {QStringLiteral("inprocess_signals_per_cycle"), inProcessSignals},
               {QStringLiteral("rigctld_cycles"), std::max(1, cycles / 4)},
               {QStringLiteral("rigctld_cycle_ms"), rigctldMs},
               {QStringLiteral("rigctld_signals_per_cycle"), rigctldSignals},
               {QStringLiteral("reports"), reports},
               {QStringLiteral("worker_report_us"), reportUs}});
    // Any measurement that returned -1 (rig not opened, rigctld not started, worker not connected)
    // makes the exit code 1.
    return inProcessMs < 0 || rigctldMs < 0 || reportUs < 0 ? 1 : 0;
}

} // namespace

TUVO_BENCH_MODE(rigpoll, runRigPollBench)
