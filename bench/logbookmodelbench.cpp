// tuvo-bench logbookmodel FILE [--runs N] [--cty FILE]: imports an ADI log (as `tuvo-bench
// generate` writes one) into a fresh database with the country file loaded, then times the logbook model: from select() to the first 256 rows,
// newest first, and from sort() to the first 256 rows by start time, mode/submode, frequency,
// name and country. Each figure is the median of N runs (default 5), in milliseconds, beside the
// same figure for the table model's own single statement ("reference"). Also the median time
// of one cell edit stored with its dependent columns. One JSON line; the exit code is not 0 only
// when the mode could not run.
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "benchlog.h"
#include "benchregistry.h"
#include "models/logbookmodel.h"

namespace {

// The logbook model reading its rows through the table model's own statement.
class ReferenceLogbookModel : public LogbookModel
{
public:
    using LogbookModel::LogbookModel;

protected:
    QString selectStatement() const override { return QSqlTableModel::selectStatement(); }
};

// Milliseconds from the call to the first 256 rows (or all, when fewer) being readable.
double firstRowsMs(LogbookModel &model, const std::function<void()> &call)
{
    QElapsedTimer timer;
    timer.start();
    call();
    const int rows = std::min(model.rowCount(), 256);
    for (int row = 0; row < rows; ++row)
        model.data(model.index(row, LogbookModel::COLUMN_CALLSIGN));
    return double(timer.nsecsElapsed()) / 1e6;
}

struct Figures
{
    double openMs = 0.0;
    QJsonObject sortMs;
    bool ok = true;
};

Figures measure(LogbookModel &model, int runs)
{
    static const std::pair<int, const char *> sortColumns[] = {
        {LogbookModel::COLUMN_START_TIME, "start_time"}, {LogbookModel::COLUMN_MODE_SUBMODE, "mode_submode"},
        {LogbookModel::COLUMN_FREQ, "freq"},             {LogbookModel::COLUMN_NAME, "name"},
        {LogbookModel::COLUMN_COUNTRY_INTL, "country_intl"}};

    Figures figures;
    QList<double> open;
    for (int run = 0; run < runs; ++run) {
        model.setSort(LogbookModel::COLUMN_START_TIME, Qt::DescendingOrder);
        open << firstRowsMs(model, [&model, &figures] { figures.ok = model.select() && figures.ok; });
    }
    figures.openMs = median(open);
    for (const auto &[column, name] : sortColumns) {
        QList<double> times;
        for (int run = 0; run < runs; ++run) {
            const Qt::SortOrder order = run % 2 ? Qt::DescendingOrder : Qt::AscendingOrder;
            times << firstRowsMs(model, [&model, column, order] { model.sort(column, order); });
            figures.ok = figures.ok && !model.lastError().isValid();
        }
        figures.sortMs.insert(QLatin1String(name), median(times));
    }
    return figures;
}

int runLogbookModelBench(const QStringList &args)
{
    QTemporaryDir dir;
    const auto [exitCode, runs, contacts] = openBenchLog(dir, args, "logbookmodel FILE [--runs N]");
    if (exitCode != 0)
        return exitCode;

    LogbookModel model(nullptr, QSqlDatabase::database());
    const Figures figures = measure(model, runs);
    ReferenceLogbookModel reference(nullptr, QSqlDatabase::database());
    const Figures referenceFigures = measure(reference, runs);
    if (!figures.ok || !referenceFigures.ok) {
        std::fprintf(stderr, "a statement failed: %s\n", qPrintable(model.lastError().text()));
        return 1;
    }

    // One cell edit with its dependent column, on a row in the middle of the first portion.
    model.setSort(LogbookModel::COLUMN_START_TIME, Qt::DescendingOrder);
    model.select();
    QList<double> edits;
    const int row = std::min(model.rowCount() - 1, 128);
    for (int run = 0; row >= 0 && run < std::max(runs, 10); ++run) {
        QElapsedTimer timer;
        timer.start();
        const bool stored = model.setData(model.index(row, LogbookModel::COLUMN_NAME_INTL),
                                          QStringLiteral("N\u00E1zev %1").arg(run));
        edits << double(timer.nsecsElapsed()) / 1e6;
        if (!stored) {
            std::fprintf(stderr, "an edit failed: %s\n", qPrintable(model.lastError().text()));
            return 1;
        }
    }

    printJson(QJsonObject{{QStringLiteral("contacts"), contacts},
                          {QStringLiteral("runs"), runs},
                          {QStringLiteral("open_ms"), figures.openMs},
                          {QStringLiteral("sort_ms"), figures.sortMs},
                          {QStringLiteral("reference_open_ms"), referenceFigures.openMs},
                          {QStringLiteral("reference_sort_ms"), referenceFigures.sortMs},
                          {QStringLiteral("edit_ms"), median(edits)},
                          {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return 0;
}

} // namespace

TUVO_BENCH_MODE(logbookmodel, runLogbookModelBench)
