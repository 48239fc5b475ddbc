#ifndef BENCH_BENCHREGISTRY_H
#define BENCH_BENCHREGISTRY_H

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

// A benchmark mode: gets the arguments after the mode name; returns the process exit code.
// Results go to standard output as one JSON line (printJson).
using BenchMode = std::function<int(const QStringList &args)>;

class BenchRegistry
{
public:
    static QMap<QString, BenchMode> &modes();
    static bool add(const QString &name, BenchMode mode);
};

// At file scope of a mode's source: TUVO_BENCH_MODE(dxcc, runDxccBench)
#define TUVO_BENCH_MODE(name, function) \
    static const bool registered_##name = BenchRegistry::add(QStringLiteral(#name), function);

void printJson(const QJsonObject &object);
// Peak resident set size of this process in MiB.
double peakRssMb();
// Resident set size of this process now, in MiB; 0 when it cannot be read.
double currentRssMb();
// Heap in use now, in MiB, freed blocks not counted.
double heapInUseMb();
class QTemporaryDir;
// Points the data directory into dir and opens a new, migrated database there on the default
// connection. False (with a line on standard error) when that fails.
bool openFreshDatabase(const QTemporaryDir &dir);

// User and system seconds this process has spent so far, all its threads together; with
// thisThread, the calling thread's alone.
double cpuSeconds(bool thisThread = false);

// The value following option (for example "--cty") in args, or fallback.
QString optionValue(const QStringList &args, const QString &option, const QString &fallback = QString());

// Runs another mode with its JSON line thrown away, so that the calling mode prints one line.
int runModeQuietly(const QString &mode, const QStringList &args);

#endif // BENCH_BENCHREGISTRY_H
