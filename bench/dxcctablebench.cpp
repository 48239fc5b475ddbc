// tuvo-bench dxcctable FILE [--runs N] [--cty FILE]: imports an ADI log (as `tuvo-bench
// generate` writes one) into a fresh database, then times the band status table as a callsign
// keystroke runs it, from the call to every cell read: setDxcc for the entity with the most
// contacts and setDxCallsign for the busiest callsign, without and with a station profile
// (the own entity of most contacts). Beside them the reference: the same statement with the
// band names and the subject written into its text, read through the same model. Medians of N runs (default 11), in
// milliseconds; one JSON line. The exit code is not 0 only when the mode could not run.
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
#include "common/dxcctablereference.h"
#include "data/bandplan.h"
#include "models/dxcctablemodel.h"
#include "ui/dxcctablewidget.h"

namespace {

// Reads every cell as a repaint would: its text and its colour.
void readCells(const QAbstractItemModel *model)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(row, column);
            cell.data(Qt::DisplayRole);
            cell.data(Qt::BackgroundRole);
        }
    }
}

double medianMs(int runs, const std::function<void()> &call)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        call();
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    return median(times);
}

// The most frequent value of an expression over the contacts, with its count.
std::pair<QVariant, qint64> mostFrequent(const QString &expression, const QString &where)
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT %1, COUNT(*) FROM contacts WHERE %2 GROUP BY 1 ORDER BY 2 DESC LIMIT 1")
                        .arg(expression, where))
        || !query.next())
        return {QVariant(), 0};
    return {query.value(0), query.value(1).toLongLong()};
}

int runDxccTableBench(const QStringList &args)
{
    QTemporaryDir dir;
    const auto [exitCode, runs, contacts] = openBenchLog(dir, args, "dxcctable FILE [--runs N] [--cty FILE]", 11);
    if (exitCode != 0)
        return exitCode;

    const auto [entity, entityContacts] = mostFrequent(QStringLiteral("dxcc"), QStringLiteral("dxcc > 0"));
    const auto [callsign, callsignContacts] = mostFrequent(QStringLiteral("callsign"), QStringLiteral("callsign <> ''"));
    const auto [myDxcc, myDxccContacts] = mostFrequent(QStringLiteral("IFNULL(my_dxcc, 0)"), QStringLiteral("1 = 1"));
    if (entityContacts == 0 || callsignContacts == 0) {
        std::fprintf(stderr, "the log has no entity or no callsign to show\n");
        return 1;
    }
    const QList<Band> bands = BandPlan::bandsList(false, true);
    const Band highlighted = bands.isEmpty() ? Band() : bands.constFirst();

    DxccTableWidget table;
    // The table's own model, so that both read their cells alike.
    DxccTableModel reference;
    const int dxcc = entity.toInt();
    const QString call = callsign.toString();

    QJsonObject figures;
    const auto measure = [&](const QString &suffix, const QString &stationFilter) {
        figures.insert(QStringLiteral("setDxcc") + suffix + QStringLiteral("_ms"), medianMs(runs, [&] {
                           table.setDxcc(dxcc, highlighted);
                           readCells(table.model());
                       }));
        const int entityRows = table.model()->rowCount();
        figures.insert(QStringLiteral("setDxCallsign") + suffix + QStringLiteral("_ms"), medianMs(runs, [&] {
                           table.setDxCallsign(call, highlighted);
                           readCells(table.model());
                       }));
        const int callsignRows = table.model()->rowCount();
        figures.insert(QStringLiteral("reference_setDxcc") + suffix + QStringLiteral("_ms"), medianMs(runs, [&] {
                           reference.setQuery(dxccTablePlainStatement(bands, stationFilter, QStringLiteral("c.dxcc = %1").arg(dxcc)));
                           readCells(&reference);
                       }));
        const int referenceEntityRows = reference.rowCount();
        figures.insert(QStringLiteral("reference_setDxCallsign") + suffix + QStringLiteral("_ms"), medianMs(runs, [&] {
                           reference.setQuery(dxccTablePlainStatement(bands, stationFilter,
                                                                      QStringLiteral("c.callsign = ") + sqlQuoted(call.toUpper())));
                           readCells(&reference);
                       }));
        return entityRows > 0 && entityRows == referenceEntityRows && callsignRows == reference.rowCount();
    };

    useStationProfile(QString(), 0);
    bool ok = measure(QString(), QStringLiteral("1 = 1"));

    const int profileDxcc = myDxcc.toInt();
    ok = useStationProfile(QStringLiteral("bench"), profileDxcc)
         && measure(QStringLiteral("_profile"), QStringLiteral("1 = 1 AND c.my_dxcc = %1").arg(profileDxcc)) && ok;
    if (!ok) {
        std::fprintf(stderr, "the table and its reference differ: %s\n", qPrintable(reference.lastError().text()));
        return 1;
    }

    figures.insert(QStringLiteral("contacts"), contacts);
    figures.insert(QStringLiteral("runs"), runs);
    figures.insert(QStringLiteral("bands"), int(bands.size()));
    figures.insert(QStringLiteral("entity"), dxcc);
    figures.insert(QStringLiteral("entity_contacts"), entityContacts);
    figures.insert(QStringLiteral("callsign"), call);
    figures.insert(QStringLiteral("callsign_contacts"), callsignContacts);
    figures.insert(QStringLiteral("profile_dxcc"), profileDxcc);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(dxcctable, runDxccTableBench)
