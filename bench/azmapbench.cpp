// tuvo-bench azmap [--runs N]: what a redraw of the rotator panel's world map costs on the
// window's thread, as medians of N runs (default 7): decoding the world picture (once per
// process), the projection alone, a redraw for another station (projected anew) and a redraw
// for the same station (a theme or settings change: the last projection is reused).
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "benchregistry.h"
#include "common/stored.h"
#include "data/stationprofile.h"
#include "ui/azimuthmap.h"
#include "ui/rotatorwidget.h"

namespace {

// prepare runs before each timed body, outside the time.
double medianMs(int runs, const std::function<void(int)> &body, const std::function<void(int)> &prepare = {})
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        if (prepare)
            prepare(run);
        QElapsedTimer timer;
        timer.start();
        body(run);
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

StationProfile station(const QString &name, const QString &locator)
{
    StationProfile profile;
    profile.profile_name = name;
    profile.callsign = QStringLiteral("OK1TST");
    profile.locator = locator;
    return profile;
}

int runAzMapBench(const QStringList &args)
{
    const int runs = qMax(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("7")).toInt());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    if (!openFreshDatabase(dir))
        return 1;

    // Two stations far apart, so that every switch projects anew.
    StationProfilesManager *stations = StationProfilesManager::instance();
    const QList<StationProfile> profiles = {station(QStringLiteral("Prague"), QStringLiteral("JO70FB")),
                                            station(QStringLiteral("Sydney"), QStringLiteral("QF56OD"))};
    for (const StationProfile &profile : profiles)
        stations->addProfile(profile.profile_name, profile);
    if (!stations->save() || !stations->setCurProfile1(profiles.constFirst().profile_name)) {
        std::fprintf(stderr, "cannot store the station profiles\n");
        return 1;
    }

    QElapsedTimer loading;
    loading.start();
    const QImage picture = AzimuthMap::worldPicture();
    const double loadMs = double(loading.nsecsElapsed()) / 1e6;
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot read the world picture\n");
        return 1;
    }

    QImage projected;
    const double projectionMs = medianMs(runs, [&](int) { projected = AzimuthMap::project(picture, 50.1, 14.4, 1000); });
    qint64 discPixels = 0;
    for (int y = 0; y < projected.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(projected.constScanLine(y));
        for (int x = 0; x < projected.width(); ++x)
            discPixels += qAlpha(line[x]) != 0;
    }

    RotatorWidget panel;
    // Choosing the station writes the database; only the redraw that follows is timed.
    const double newPlaceMs = medianMs(
        runs, [&](int) { panel.redrawMap(); },
        [&](int run) { TUVO_STORED(stations->setCurProfile1(profiles.at((run + 1) % 2).profile_name)); });
    const double samePlaceMs = medianMs(runs, [&](int) { panel.redrawMap(); });

    QJsonObject result;
    result[QStringLiteral("mode")] = QStringLiteral("azmap");
    result[QStringLiteral("runs")] = runs;
    result[QStringLiteral("pixels")] = projected.width() * projected.height();
    result[QStringLiteral("disc_pixels")] = discPixels;
    result[QStringLiteral("picture_load_ms")] = loadMs;
    result[QStringLiteral("projection_ms")] = projectionMs;
    result[QStringLiteral("redraw_new_place_ms")] = newPlaceMs;
    result[QStringLiteral("redraw_same_place_ms")] = samePlaceMs;
    printJson(result);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(azmap, runAzMapBench)
