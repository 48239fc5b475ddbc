/*
 * Registers benchmark modes by name in one map and gives them shared helpers: JSON output, memory
 * and CPU figures, option lookup, a fresh database in a temporary directory, and a way to run
 * another mode with its output discarded. Modes join the registry through static initializers, so
 * they exist before main runs.
 */
#include "benchregistry.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include "core/logdatabase.h"

QMap<QString, BenchMode> &BenchRegistry::modes()
{
    // A function-local static is built on first use, so registrations from other files' static
    // initializers find it ready whatever their order.
    static QMap<QString, BenchMode> registry;
    return registry;
}

bool BenchRegistry::add(const QString &name, BenchMode mode)
{
    // A second mode of the same name replaces the first; the true return lets the macro bind the
    // call to a static bool.
    modes().insert(name, std::move(mode));
    return true;
}

void printJson(const QJsonObject &object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact);
    std::fprintf(stdout, "%s\n", line.constData());
    std::fflush(stdout);
}

double peakRssMb()
{
    struct rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

double currentRssMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0.0;
    // The second field counts resident pages; 2560 pages of 4096 bytes give 10 MiB.
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

double heapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    // Heap in use is arena bytes in use plus bytes in separately mapped blocks.
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

QString optionValue(const QStringList &args, const QString &option, const QString &fallback)
{
    const qsizetype at = args.indexOf(option);
    // An option given as the last argument has no value and yields fallback.
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

bool openFreshDatabase(const QTemporaryDir &dir)
{
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary directory\n");
        return false;
    }
    // The data home is set before dataDir() and the database are used, so they can see the
    // temporary directory.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    QDir().mkpath(LogDatabase::dataDir().path());
    if (!LogDatabase::instance()->openDatabase() || !LogDatabase::instance()->schemaVersionUpgrade(false)) {
        std::fprintf(stderr, "cannot create the database\n");
        return false;
    }
    return true;
}

double cpuSeconds(bool thisThread)
{
    struct rusage usage{};
    getrusage(thisThread ? RUSAGE_THREAD : RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed apart so the fractions are not dropped.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int runModeQuietly(const QString &mode, const QStringList &args)
{
    // Flushing first keeps earlier output on the real standard output; the flush after the call
    // sends the mode's own buffered output to /dev/null before the descriptor is restored.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    const int rc = BenchRegistry::modes().value(mode)(args);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(null);
    close(saved);
    return rc;
}
