// tuvo-bench nightoverlay [--runs N]: what one minute's redraw of the image map's night side
// costs on the window's thread (per-pixel sun angle over the built-in 1200 x 600 picture, the
// city lights painted in, the pixmap set), as the best and the median of N runs (default 7).
// Each run is at another instant, so that no two redraws draw the same night side.
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "benchregistry.h"
#include "ui/mapwidget.h"
#include "ui/utcclock.h"

namespace {

int runNightOverlayBench(const QStringList &args)
{
    const int runs = qMax(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("7")).toInt());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    if (!openFreshDatabase(dir))
        return 1;

    QDateTime instant(QDate(2026, 3, 20), QTime(0, 0), Qt::UTC);
    UtcClock::setSource([&instant] { return instant; });

    // The constructor draws the first night side, decoding both pictures on the way.
    QElapsedTimer first;
    first.start();
    MapWidget map;
    const double constructionMs = double(first.nsecsElapsed()) / 1e6;

    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        instant = instant.addSecs(3 * 3600 + 60);
        QElapsedTimer timer;
        timer.start();
        map.redraw();
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    UtcClock::setSource({});
    std::sort(times.begin(), times.end());

    QJsonObject result;
    result[QStringLiteral("mode")] = QStringLiteral("nightoverlay");
    result[QStringLiteral("runs")] = runs;
    result[QStringLiteral("pixels")] = 1200 * 600;
    result[QStringLiteral("construction_ms")] = constructionMs;
    result[QStringLiteral("redraw_best_ms")] = times.constFirst();
    result[QStringLiteral("redraw_median_ms")] = times.at(times.size() / 2);
    printJson(result);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(nightoverlay, runNightOverlayBench)
