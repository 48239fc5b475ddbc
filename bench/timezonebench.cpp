// tuvo-bench timezone [--iterations N]: what the time-zone table costs: opening it (checking
// every run), and one lookup in towns near borders, anywhere on the globe (mostly sea, where
// the principal locations answer) and on open sea, as medians of five runs; and the zones of
// those towns.
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "benchregistry.h"
#include "core/debuglog.h"
#include "data/timezonelocator.h"

namespace {

// Runs the body `calls` times in each of `runs` runs, turns each run into nanoseconds per call,
// sorts those and returns the element at index runs/2. For five runs that is index 2, the true
// median, so one run slowed by the system does not move the figure; with an even count it is the
// upper of the two middle values.
double medianNs(int runs, int calls, const std::function<void(int)> &body)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < calls; ++i)
            body(i);
        times << double(timer.nsecsElapsed()) / calls;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// One named point, latitude then longitude in degrees, in the order lookup takes them.
struct Place
{
    const char *name;
    float lat;
    float lon;
};

// Towns a few kilometres from a border, and for most of them one across it.
const Place borderTowns[] = {
    {"Vigo", 42.2406f, -8.7207f},          {"Badajoz", 38.8794f, -6.9707f},
    {"Elvas", 38.8807f, -7.1628f},         {"Gdansk", 54.3520f, 18.6466f},
    {"Kaliningrad", 54.7104f, 20.4522f},   {"Brest (France)", 48.3904f, -4.4861f},
    {"Brest (Belarus)", 52.0976f, 23.7341f}, {"Terespol", 52.0750f, 23.6160f},
    {"Uzhhorod", 48.6208f, 22.2879f},      {"Michalovce", 48.7543f, 21.9195f},
    {"Grodno", 53.6694f, 23.8131f},        {"Bialystok", 53.1325f, 23.1688f},
    {"El Paso", 31.7619f, -106.4850f},     {"Ciudad Juarez", 31.6904f, -106.4245f},
    {"Tijuana", 32.5149f, -117.0382f},     {"San Diego", 32.7157f, -117.1611f},
    {"Lakhdenpokhya", 61.5194f, 30.1928f}, {"Joensuu", 62.6010f, 29.7636f},
};

int runTimeZoneBench(const QStringList &args)
{
    const int iterations = optionValue(args, QStringLiteral("--iterations"), QStringLiteral("1000000")).toInt();
    applyDebugLevel(4);  // the program's default: no debug output

    QFile file(QStringLiteral(":/res/data/timezone21.bin"));
    // The map is tried only when the open succeeded. The mapped bytes stay valid while the QFile
    // lives, which is to the end of this function, so the table view below stays valid for every
    // lookup.
    const uchar *memory = file.open(QIODevice::ReadOnly) ? file.map(0, file.size()) : nullptr;
    if (!memory) {
        std::fprintf(stderr, "cannot map the time-zone table\n");
        return 1;
    }
    const QByteArrayView table(reinterpret_cast<const char *>(memory), file.size());
    // A null locator means open rejected the table's contents.
    std::unique_ptr<TimeZoneLocator> locator = TimeZoneLocator::open(table);
    if (!locator) {
        std::fprintf(stderr, "the time-zone table is refused\n");
        return 1;
    }
    // Each of the five one-call runs replaces the locator, so the lookups below use the last one
    // opened; dividing by 1000 gives microseconds.
    const double openUs = medianNs(5, 1, [&](int) { locator = TimeZoneLocator::open(table); }) / 1000.0;

    // Fixed random points anywhere, and those of them far out at sea.
    QRandomGenerator random(20260401);
    // 4096 points with latitude in [-85, 85) and longitude in [-180, 180). The fixed seed gives
    // the same points on every run, so results stay comparable.
    QList<std::pair<float, float>> anywhere;
    for (int i = 0; i < 4096; ++i)
        anywhere.append({float(random.bounded(170.0) - 85.0), float(random.bounded(360.0) - 180.0)});
    QList<std::pair<float, float>> sea;
    for (const auto &[lat, lon] : anywhere) {
        // A point whose zone starts with "Etc/GMT" is treated as open sea; this untimed pass only
        // sorts the points.
        if (locator->lookup(lat, lon).startsWith(QLatin1String("Etc/GMT")))
            sea.append({lat, lon});
    }
    QList<std::pair<float, float>> towns;
    for (const Place &town : borderTowns)
        towns.append({town.lat, town.lon});

    // Adding each result's size to a volatile keeps the lookups from being optimised away.
    volatile qsizetype sink = 0;
    const auto timeOver = [&](const QList<std::pair<float, float>> &points, int calls) {
        return medianNs(5, calls, [&](int i) {
            // The index wraps over the points; with the 18 towns, call 20 uses the town at index
            // 2.
            const auto &[lat, lon] = points.at(i % points.size());
            sink = sink + locator->lookup(lat, lon).size();
        });
    };
    // The sea and anywhere sets get a twentieth of the iterations, at least one: 1000000 gives
    // 50000.
    const int seaCalls = std::max(1, iterations / 20);

    QJsonObject zones;
    for (const Place &town : borderTowns)
        zones.insert(QString::fromLatin1(town.name), locator->lookup(town.lat, town.lon));

    QJsonObject result{{QStringLiteral("mode"), QStringLiteral("timezone")},
                       {QStringLiteral("table_bytes"), double(file.size())},
                       {QStringLiteral("zones"), locator->zoneNames().size()},
                       {QStringLiteral("open_us"), openUs},
                       {QStringLiteral("lookup_towns_ns"), timeOver(towns, iterations)},
                       {QStringLiteral("lookup_anywhere_ns"), timeOver(anywhere, seaCalls)},
                       {QStringLiteral("lookup_open_sea_ns"), sea.isEmpty() ? 0.0 : timeOver(sea, seaCalls)},
                       {QStringLiteral("towns"), zones},
                       {QStringLiteral("peak_rss_mb"), peakRssMb()}};
    printJson(result);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(timezone, runTimeZoneBench)
