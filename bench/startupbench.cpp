// tuvo-bench startup [--contacts N] [--runs R] [--backup] [--tuvo PATH] [--cty FILE]: the real
// program's start. A fresh database gets a station profile, N generated contacts (default 0),
// empty reference-list addresses (nothing is downloaded) and today's backup; then the tuvo
// binary (default: the one beside this program) is started R times (default 5) offscreen and
// timed from the process start until its main window has been painted (TUVO_STARTUP_TIMING
// makes it say so on standard output); each copy is then ended with a termination signal.
// --backup makes every start the day's first, which writes its backup of the whole log.
// One JSON line with the median and the maximum; the exit code is not 0 only when the mode
// could not run or a copy did not come up.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/tuvoprocess.h"
#include "core/dbschemamigration.h"
#include "core/logdatabase.h"
#include "core/logparam.h"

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
    if (!DBSchemaMigration::backupAllQSOsToADX(true)) {
        std::fprintf(stderr, "cannot write today's backup\n");
        return false;
    }
    return true;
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

// One start: milliseconds from the process start to its painted main window, or -1.
double timeOneStart(const QString &tuvo, const QProcessEnvironment &environment, const QString &errorFile)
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
    double ms = -1;
    while (timer.elapsed() < 60000 && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(100))
            continue;
        output += process.readAllStandardOutput();
        if (output.contains(tuvoPaintedLine)) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }

    process.terminate();
    if (!process.waitForFinished(30000)) {
        std::fprintf(stderr, "tuvo did not end after a termination signal\n");
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    if (ms < 0 || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "tuvo %s (exit code %d); its messages are in %s\n",
                     ms < 0 ? "showed no painted main window" : "did not end cleanly",
                     process.exitCode(), qPrintable(errorFile));
        return -1;
    }
    return ms;
}

int runStartupBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("0")).toInt();
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    const bool backup = args.contains(QStringLiteral("--backup"));
    const QString tuvo = optionValue(args, QStringLiteral("--tuvo"),
                                     QCoreApplication::applicationDirPath() + QStringLiteral("/tuvo"));
    if (contacts < 0 || runs < 1) {
        std::fprintf(stderr, "usage: tuvo-bench startup [--contacts N] [--runs R] [--backup] [--tuvo PATH] [--cty FILE]\n");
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
    const QProcessEnvironment environment = isolatedTuvoEnvironment(root);

    QList<double> startMs;
    QJsonArray each;
    for (int run = 0; run < runs; ++run) {
        if (backup && !makeBackupDue())
            return 1;
        const double ms = timeOneStart(tuvo, environment, root.filePath(QStringLiteral("tuvo-%1.log").arg(run)));
        if (ms < 0) {
            root.setAutoRemove(false);
            return 1;
        }
        startMs << ms;
        each.append(qRound(ms));
    }

    QJsonObject figures;
    figures.insert(QStringLiteral("contacts"), contacts);
    figures.insert(QStringLiteral("runs"), runs);
    figures.insert(QStringLiteral("backup"), backup);
    figures.insert(QStringLiteral("median_ms"), median(startMs));
    figures.insert(QStringLiteral("max_ms"), *std::max_element(startMs.cbegin(), startMs.cend()));
    figures.insert(QStringLiteral("starts_ms"), each);
    printJson(figures);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(startup, runStartupBench)
