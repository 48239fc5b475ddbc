// tuvo-bench values [--iterations N]: per-call cost of the value lookups that run for every
// keystroke, spot and rig report: callsign parsing, locator maths and the band lookups.
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

#include "benchregistry.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/gridsquare.h"

namespace {

// A new, migrated database in a throwaway data directory on the default connection.
bool openScratchDatabase(const QTemporaryDir &dir)
{
    // An invalid temporary directory fails before the environment is changed.
    if (!dir.isValid())
        return false;
    // Set before the data directory and the database are asked for, so that both resolve inside
    // the throwaway directory.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    // Creates the data directory and its parents before the database is opened in it.
    QDir().mkpath(LogDatabase::dataDir().path());
    if (!LogDatabase::instance()->openDatabase() || !LogDatabase::instance()->schemaVersionUpgrade(false))
        return false;
    // Success also needs the bands table that the migration creates, since the direct query below
    // reads it.
    return QSqlDatabase::database().tables().contains(QStringLiteral("bands"));
}

// Median over five runs of the nanoseconds one call of body takes.
double medianNsPerCall(int iterations, const std::function<void(int)> &body)
{
    QList<double> runs;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < iterations; ++i)
            body(i);
        runs << double(timer.nsecsElapsed()) / iterations;
    }
    std::sort(runs.begin(), runs.end());
    // Index 2 of the five sorted runs is the median; per-call times 40, 41, 90, 42, 43 sort to 40,
    // 41, 42, 43, 90 and give 42, ignoring the outlier.
    return runs.at(2);
}

int runValuesBench(const QStringList &args)
{
    const int iterations = optionValue(args, QStringLiteral("--iterations"), QStringLiteral("200000")).toInt();
    volatile qsizetype sink = 0;
    applyDebugLevel(4); // the program's default: no debug output

    // The eight callsigns mix lowercase, prefixes, suffixes and a digit first, and call i uses
    // entry i % 8.
    const QStringList calls{QStringLiteral("OK1ABC"), QStringLiteral("dl/ok1abc/p"), QStringLiteral("W1AW/KH6"),
                            QStringLiteral("VE3/W1AW"), QStringLiteral("9A1AA"), QStringLiteral("KH6/W1AW/P"),
                            QStringLiteral("2E0ABC/MM"), QStringLiteral("3DA0RU")};
    const double callsign = medianNsPerCall(iterations, [&](int i) {
        const Callsign parsed(calls.at(i % calls.size()));
        sink = sink + parsed.getWPXPrefix().size();
    });

    const QStringList locators{QStringLiteral("JN79"), QStringLiteral("fn31pr"), QStringLiteral("JO70FC55"),
                               QStringLiteral("RR99XX")};
    // The home square is parsed once, outside the timing; each call parses only the other square.
    const Gridsquare home(QStringLiteral("JN79MM"));
    const double grid = medianNsPerCall(iterations, [&](int i) {
        const Gridsquare other(locators.at(i % locators.size()));
        double km = 0;
        double bearing = 0;
        home.distanceTo(other, km);
        home.bearingTo(other, bearing);
        // The sum is truncated only to feed the sink.
        sink = sink + qsizetype(km + bearing);
    });

    const double bandMode = medianNsPerCall(iterations, [&](int i) {
        // The frequency sweeps from 1.8 to 51.75 in steps of 0.05; for example, i = 250 gives
        // 14.3.
        sink = sink + BandPlan::freq2BandMode(1.8 + (i % 1000) * 0.05);
    });

    QJsonObject result{{QStringLiteral("mode"), QStringLiteral("values")},
                       {QStringLiteral("iterations"), iterations},
                       {QStringLiteral("callsignNs"), callsign},
                       {QStringLiteral("gridDistanceBearingNs"), grid},
                       {QStringLiteral("freq2BandModeNs"), bandMode}};

    const QTemporaryDir dataDir;
    // freq2Band and the direct query are timed only when the scratch database opens; otherwise
    // their keys are absent from the output.
    if (openScratchDatabase(dataDir)) {
        const double freq2Band = medianNsPerCall(iterations, [&](int i) {
            sink = sink + BandPlan::freq2Band(1.8 + (i % 1000) * 0.05).name.size();
        });
        // What one lookup costs when it asks the database each time.
        const int queryIterations = std::max(1, iterations / 20);
        // Each call prepares, binds and runs the query anew, so its cost includes preparation. It
        // gets a twentieth of the iterations, at least one.
        const double query = medianNsPerCall(queryIterations, [&](int i) {
            QSqlQuery q;
            q.prepare(QStringLiteral("SELECT name, start_freq, end_freq, sat_designator FROM bands "
                                     "WHERE :freq BETWEEN start_freq AND end_freq"));
            q.bindValue(QStringLiteral(":freq"), 1.8 + (i % 1000) * 0.05);
            q.exec();
            // A frequency that falls outside every band adds nothing.
            sink = sink + (q.next() ? q.value(0).toString().size() : 0);
        });
        result.insert(QStringLiteral("freq2BandNs"), freq2Band);
        result.insert(QStringLiteral("bandQueryNs"), query);
    }

    printJson(result);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(values, runValuesBench)
