// tuvo-bench startup [--contacts N] [--runs R] [--backup] [--layout default|all] [--tuvo PATH]
// [--cty FILE]: the real program's start. A fresh database gets a station profile, N generated
// contacts (default 0), empty reference-list addresses (nothing is downloaded) and today's
// backup; then the tuvo binary (default: the one beside this program) is started R times
// (default 5) offscreen and timed from the process start until its main window has been painted
// (TUVO_STARTUP_TIMING makes it say so on standard output), and until it has been painted again
// with its dock arrangement applied; each copy is then ended with a termination signal.
// --layout default (the default) stores no arrangement, so the first start's docks show; all
// stores one with every dock shown, the online map's web view among them.
// --backup makes every start the day's first, which writes its backup of the whole log.
// Side by side, each run also times the same binary started with --version (the process, its
// libraries and the application object, no window) as the reference; the ratio of the medians
// is reported with the machine's load average before and after.
// One JSON line with the medians and the maxima; the exit code is not 0 only when the mode
// could not run or a copy did not come up.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QDockWidget>
#include <QJsonObject>
#include <QMainWindow>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/stored.h"
#include "common/tuvoprocess.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "logformat/contactbackup.h"

namespace {

// The addresses of every reference list: empty ones keep the start off the network.
const char *const listAddressKeys[] = {"LOV/cty_url", "LOV/clublogcty_url", "LOV/sat_url",
                                       "LOV/sotasummits_url", "LOV/wwffdirectory_url", "LOV/iota_url",
                                       "LOV/pota_url", "LOV/membershipcontent_url"};

bool prepareLog(const QTemporaryDir &dataDir, int contacts, const QStringList &args)
{
    QTemporaryDir logDir;
    const QString logPath = logDir.filePath(QStringLiteral("log.adi"));
    if (runModeQuietly(QStringLiteral("generate"), {QString::number(contacts), logPath}) != 0)
        return false;
    QStringList importArgs{logPath};
    const QString cty = optionValue(args, QStringLiteral("--cty"));
    if (!cty.isEmpty())
        importArgs << QStringLiteral("--cty") << cty;
    if (importBenchLog(dataDir, importArgs) < 0)
        return false;

    addBenchStationProfile();

    for (const char *key : listAddressKeys) {
        if (!LogParam::setLOVSourceUrl(QString::fromLatin1(key), QString())) {
            std::fprintf(stderr, "cannot store the list address %s\n", key);
            return false;
        }
    }
    if (!ContactBackup::backupAllQSOsToADX(true)) {
        std::fprintf(stderr, "cannot write today's backup\n");
        return false;
    }
    return true;
}

// The docks of the program's main window, by the names its stored arrangements use.
const char *const dockNames[] = {"clockDockWidget",       "mapDockWidget",     "dxDockWidget",
                                 "wsjtxDockWidget",       "rotatorDockWidget", "bandmapDockWidget",
                                 "rigDockWidget",         "onlineMapDockWidget", "cwConsoleDockWidget",
                                 "chatDockWidget",        "profileImageDockWidget", "alertDockWidget"};

// An arrangement with every dock shown in the right-hand column, as the program stores it: a
// window state finds its docks by their names.
bool storeEveryDockShown()
{
    QMainWindow window;
    window.setCentralWidget(new QWidget(&window));
    for (const char *name : dockNames) {
        auto *dock = new QDockWidget(&window);
        dock->setObjectName(QString::fromLatin1(name));
        dock->setWidget(new QWidget(dock));
        window.addDockWidget(Qt::RightDockWidgetArea, dock);
    }
    const QByteArray state = window.saveState(0);
    TUVO_STORED(LogParam::setMainWindowState(state));
    if (LogParam::getMainWindowState() != state) {
        std::fprintf(stderr, "cannot store the window state\n");
        return false;
    }
    return true;
}

// Milliseconds from the process start of "tuvo --version" to its end, or -1.
double timeReference(const QString &tuvo, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    QElapsedTimer timer;
    timer.start();
    process.start(tuvo, {QStringLiteral("--version")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        std::fprintf(stderr, "tuvo --version did not end cleanly\n");
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

// The last backup a week ago and no backup file of today make the next start the one of the
// day that writes it.
bool makeBackupDue()
{
    if (!LogParam::setLastBackupDate(QDate::currentDate().addDays(-7))) {
        std::fprintf(stderr, "cannot set the last backup date\n");
        return false;
    }
    const QDir dir = LogDatabase::dataDir();
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QStringList written = dir.entryList({QStringLiteral("tuvo_backup_%1*.adx").arg(today)}, QDir::Files);
    for (const QString &name : written) {
        if (!QFile::remove(dir.filePath(name))) {
            std::fprintf(stderr, "cannot remove the backup %s\n", qPrintable(name));
            return false;
        }
    }
    return true;
}

struct StartTimes
{
    double paintedMs = -1;   // first paint of the main window
    double layoutMs = -1;    // painted with the dock arrangement applied
};

// One start: milliseconds from the process start to its painted main window and to its painted
// arrangement; both -1 when it failed.
StartTimes timeOneStart(const QString &tuvo, const QProcessEnvironment &environment, const QString &errorFile)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(errorFile);
    // The namespace gives the copy this benchmark's application name, so both use one database.
    const QStringList arguments{QStringLiteral("--namespace"), QStringLiteral("bench")};

    QElapsedTimer timer;
    timer.start();
    process.start(tuvo, arguments);
    QByteArray output;
    StartTimes times;
    while (timer.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(100))
            continue;
        output += process.readAllStandardOutput();
        const double now = double(timer.nsecsElapsed()) / 1e6;
        if (times.paintedMs < 0 && output.contains(tuvoPaintedLine))
            times.paintedMs = now;
        if (output.contains(tuvoLayoutPaintedLine)) {
            times.layoutMs = now;
            break;
        }
    }
    const double ms = times.layoutMs < 0 ? -1 : times.paintedMs;

    process.terminate();
    if (!process.waitForFinished(30000)) {
        std::fprintf(stderr, "tuvo did not end after a termination signal\n");
        process.kill();
        process.waitForFinished(5000);
        return {};
    }
    if (ms < 0 || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "tuvo %s (exit code %d); its messages are in %s\n",
                     ms < 0 ? "showed no painted main window with its arrangement" : "did not end cleanly",
                     process.exitCode(), qPrintable(errorFile));
        return {};
    }
    return times;
}

int runStartupBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("0")).toInt();
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    const bool backup = args.contains(QStringLiteral("--backup"));
    const QString layout = optionValue(args, QStringLiteral("--layout"), QStringLiteral("default"));
    const QString tuvo = optionValue(args, QStringLiteral("--tuvo"),
                                     QCoreApplication::applicationDirPath() + QStringLiteral("/tuvo"));
    if (contacts < 0 || runs < 1 || (layout != QLatin1String("default") && layout != QLatin1String("all"))) {
        std::fprintf(stderr, "usage: tuvo-bench startup [--contacts N] [--runs R] [--backup] [--layout default|all] "
                             "[--tuvo PATH] [--cty FILE]\n");
        return 2;
    }
    if (!QFile::exists(tuvo)) {
        std::fprintf(stderr, "no tuvo program at %s\n", qPrintable(tuvo));
        return 1;
    }

    QTemporaryDir root;
    QTemporaryDir dataDir;
    if (!root.isValid() || !prepareLog(dataDir, contacts, args))
        return 1;
    if (layout == QLatin1String("all") && !storeEveryDockShown())
        return 1;
    const QProcessEnvironment environment = isolatedTuvoEnvironment(root);

    const double loadBefore = loadAverage();
    QList<double> startMs;
    QList<double> layoutMs;
    QList<double> referenceMs;
    QJsonArray each;
    for (int run = 0; run < runs; ++run) {
        if (backup && !makeBackupDue())
            return 1;
        const StartTimes times =
            timeOneStart(tuvo, environment, root.filePath(QStringLiteral("tuvo-%1.log").arg(run)));
        const double reference = timeReference(tuvo, environment);
        if (times.paintedMs < 0 || reference < 0) {
            root.setAutoRemove(false);
            return 1;
        }
        startMs << times.paintedMs;
        layoutMs << times.layoutMs;
        referenceMs << reference;
        each.append(qRound(times.paintedMs));
    }

    const double startMedian = median(startMs);
    const double referenceMedian = median(referenceMs);
    QJsonObject figures;
    figures.insert(QStringLiteral("contacts"), contacts);
    figures.insert(QStringLiteral("runs"), runs);
    figures.insert(QStringLiteral("backup"), backup);
    figures.insert(QStringLiteral("layout"), layout);
    figures.insert(QStringLiteral("median_ms"), startMedian);
    figures.insert(QStringLiteral("max_ms"), *std::max_element(startMs.cbegin(), startMs.cend()));
    figures.insert(QStringLiteral("starts_ms"), each);
    figures.insert(QStringLiteral("layout_median_ms"), median(layoutMs));
    figures.insert(QStringLiteral("reference_median_ms"), referenceMedian);
    figures.insert(QStringLiteral("ratio_to_reference"), referenceMedian > 0 ? startMedian / referenceMedian : -1.0);
    figures.insert(QStringLiteral("load_before"), loadBefore);
    figures.insert(QStringLiteral("load_after"), loadAverage());
    printJson(figures);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(startup, runStartupBench)
