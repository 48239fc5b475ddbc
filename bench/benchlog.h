#ifndef BENCH_BENCHLOG_H
#define BENCH_BENCHLOG_H

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>
#include <functional>

class QTemporaryDir;

// Helpers of the benchmarks that measure on an imported log.

// Turns debug output off, opens a fresh database in dir, loads the country file (--cty FILE in args, default the test
// fixture) and imports the ADI log named by the first argument, filling missing entities as the
// program does. Returns the number of stored contacts, or -1 (with a line on standard error)
// when the file, the database or the country file cannot be used. beforeLookups, when given,
// runs on the new database before the lookups first read it; false from it fails the import.
qint64 importBenchLog(const QTemporaryDir &dir, const QStringList &args,
                      const std::function<bool()> &beforeLookups = {});

// Writes a log of the given number of contacts as `tuvo-bench generate` does and imports it into
// dir as importBenchLog does, with the country file of "--cty FILE" in args when given. Returns
// the number of stored contacts, or -1 (with a line on standard error) when that fails.
qint64 importGeneratedLog(const QTemporaryDir &dir, int contacts, const QStringList &args);

// The start every mode "MODE FILE [--runs N] ..." shares: without arguments it prints "usage:
// tuvo-bench <usage>" and gives exit code 2; otherwise it reads --runs (at least 1, default
// defaultRuns) and imports the log into dir as importBenchLog does, exit code 1 when it cannot.
struct BenchLog
{
    int exitCode = 0; // not 0: the mode ends with it
    int runs = 0;
    qint64 contacts = -1;
};
BenchLog openBenchLog(const QTemporaryDir &dir, const QStringList &args, const char *usage, int defaultRuns = 5);

// The median of the values; 0 for none.
double median(QList<double> values);
// The value below which the share p (0 to 1) of the values lies (nearest rank); 0 for none.
double percentile(QList<double> values, double p);

// A figure over its reference; null where the reference is 0 and no ratio can be quoted.
QJsonValue ratioTo(double figure, double reference);

// The worst lateness of the event loop in several cases, each beside the same probe on the idle
// loop: per case the medians over the runs and their ratio, overall the worst case's, with the
// goal it is held to.
class LatenessFigures
{
public:
    explicit LatenessFigures(double goalMs)
        : m_goalMs(goalMs)
    {
    }
    // Adds the medians of one case's runs to its entry and returns the entry.
    QJsonObject addCase(QJsonObject entry, const QList<double> &worstMs, const QList<double> &idleWorstMs);
    // The overall figures, added to object.
    void addSummary(QJsonObject &object) const;

private:
    double m_goalMs;
    double m_worstMs = 0;
    double m_idleWorstMs = 0;
};

// The time of one call of run, in milliseconds.
double elapsedMs(const std::function<void()> &run);

// The machine's one-minute load average, quoted beside timings; -1 where it cannot be read.
double loadAverage();

// The median time of runs calls of run, in milliseconds.
double medianTimeMs(const std::function<void()> &run, int runs);

// The last tenth of the log becomes the running contest "BENCH-CONTEST" (dupes by band and
// mode, counted from its first contact), so that dupes are found; false when the log cannot be
// changed.
bool startBenchContest();

// The ids of the newest contacts (by start time), at most count of them; an empty list (with a
// line on standard error) when they cannot be read.
QList<quint64> newestContactIds(int count);

// Stores the station profile "bench" (OK1XYZ in JO70FD) and makes it the current one.
void addBenchStationProfile();

// Fills the reference lists with the given numbers of made-up summits ("S0/AB-000" ...), parks
// ("P0-0000" ...) and WWFF references ("W0FF-0000" ...). False, with a line on standard error,
// when that fails.
bool fillBenchReferences(int summits, int parks, int wwff);

// Imports the Club Log country file (XML, gzip-compressed or not) through the program's own
// import. False, with a line on standard error, when that fails.
bool loadBenchClublog(const QString &path);

#endif // BENCH_BENCHLOG_H
