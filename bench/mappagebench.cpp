// tuvo-bench mappage [--points N] [--runs N]: the map page with the statistics of a large log
// (default 100,000 points, above the fast-marker threshold), offscreen. Medians of N runs
// (default 3): building the drawPoints statement, the controller's call that builds it and hands
// it to the page, the time from that call until the page has its fast marker layer, and the redraw after a pan at zoom 2, timed in
// the page.
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "benchregistry.h"
#include "mappage/pagescript.h"
#include "ui/mappagecontroller.h"

namespace {

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

int runMapPageBench(const QStringList &args)
{
    const int count = qMax(1, optionValue(args, QStringLiteral("--points"), QStringLiteral("100000")).toInt());
    const int runs = qMax(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    if (!openFreshDatabase(dir))
        return 1;

    // Contacts spread over the world, as a big log's statistics map shows them.
    QList<MapPoint> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        MapPoint point;
        point.label = QStringLiteral("OK%1ABC\n%2 km").arg(i % 10).arg(i % 20000);
        point.coordinate = {double((i * 37) % 17000) / 100.0 - 85.0, double((i * 53) % 36000) / 100.0 - 180.0};
        point.icon = (i % 3) ? QStringLiteral("greenIconSmall") : QStringLiteral("yellowIconSmall");
        points << point;
    }

    QWebEngineView view;
    view.resize(1200, 700);
    view.show();
    MapPageController controller(QStringLiteral("statistics"));
    QSignalSpy loaded(&controller, &MapPageController::loaded);
    controller.attach(&view, MapLayer::Grid | MapLayer::Path);
    if (!loaded.wait(60000)) {
        std::fprintf(stderr, "the map page did not load\n");
        return 1;
    }
    QWebEnginePage *page = view.page();

    // The statement alone: a controller without a page only builds and queues it.
    QList<double> statementMs, callMs, layerMs, panMs;
    for (int run = 0; run < runs; ++run) {
        MapPageController unattached(QStringLiteral("statistics"));
        QElapsedTimer timer;
        timer.start();
        unattached.drawPoints(points);
        statementMs << double(timer.nsecsElapsed()) / 1e6;
    }
    bool fastLayer = true;
    for (int run = 0; run < runs; ++run) {
        evaluate(page, QStringLiteral("drawPoints([]); map.setView([0, 0], 2, {animate: false}); true"));
        QElapsedTimer timer;
        timer.start();
        controller.drawPoints(points);
        callMs << double(timer.nsecsElapsed()) / 1e6;
        fastLayer = fastLayer && evaluate(page, QStringLiteral("fastMarkersLayer !== null")).toBool();
        layerMs << double(timer.nsecsElapsed()) / 1e6;
        // The pan is timed with the marker images in: before, a redraw skips the icons.
        QElapsedTimer images;
        images.start();
        while (!evaluate(page, QStringLiteral("Object.keys(fastImageCache).length > 0 && "
                                              "Object.values(fastImageCache).every(e => e.loaded)"))
                    .toBool()
               && images.elapsed() < 30000)
            QTest::qWait(50);
        const QVariant pan = evaluate(page, QStringLiteral("(function () { try { var t = performance.now();"
                                                           "map.panBy([300, 0], {animate: false}); return performance.now() - t; }"
                                                           "catch (e) { return String(e); } })()"));
        if (pan.typeId() == QMetaType::QString) {
            std::fprintf(stderr, "the pan failed: %s\n", qPrintable(pan.toString()));
            return 1;
        }
        panMs << pan.toDouble();
    }

    QJsonObject result;
    result[QStringLiteral("mode")] = QStringLiteral("mappage");
    result[QStringLiteral("points")] = count;
    result[QStringLiteral("runs")] = runs;
    result[QStringLiteral("fast_layer")] = fastLayer;
    result[QStringLiteral("statement_ms")] = median(statementMs);
    result[QStringLiteral("call_ms")] = median(callMs);
    result[QStringLiteral("fast_layer_drawn_ms")] = median(layerMs);
    result[QStringLiteral("pan_redraw_ms")] = median(panMs);
    printJson(result);
    return fastLayer ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(mappage, runMapPageBench)
