// tuvo-bench dxcc [--cty FILE] [--compare] [--after-rollback]: uncached country-file DXCC
// lookups per second on a fixed, varied set of callsigns, with the real country file loaded
// into a fresh database. --compare also times the plain SQL query on a slice of the same set.
// --after-rollback also times 1,000 lookups of a lookup object whose first use fell into a
// transaction that was rolled back (as a failed country-file import or import run does),
// beside 1,000 of one made outside any transaction, each on a connection opened anew; both
// as medians of 15 rounds, with the number of times the country tables were read afterwards.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>

#include <QSqlDatabase>

#include <algorithm>
#include <cstdio>

#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/tablewatch.h"
#include "data/data.h"

namespace {

// Lookups per second of a lookup object made on a connection opened anew, after its first
// lookup (inside a transaction rolled back when rollback is set); median of rounds, with the
// reads of the country tables during the timed lookups.
double freshObjectRate(TestDatabase &db, const QStringList &calls, bool rollback, qint64 &reloads)
{
    QList<double> rates;
    reloads = 0;
    for (int round = 0; round < 15; ++round) {
        db.close();
        if (!LogDatabase::instance()->openDatabase())
            return 0.0;
        if (rollback)
            QSqlDatabase::database().transaction();
        Data data;
        data.lookupDxcc(QStringLiteral("OK1ABC"));
        if (rollback)
            QSqlDatabase::database().rollback();
        data.lookupDxcc(QStringLiteral("DL1ABC"));  // the copy read once more, outside
        const quint64 before = TableWatch::reloadCount();
        QElapsedTimer timer;
        timer.start();
        for (const QString &call : calls)
            data.lookupDxcc(call);
        rates << double(calls.size()) * 1e9 / double(timer.nsecsElapsed());
        reloads += qint64(TableWatch::reloadCount() - before);
    }
    std::sort(rates.begin(), rates.end());
    return rates.at(rates.size() / 2);
}

double lookupsPerSecond(Data &data, const QStringList &calls, qint64 &found, double &seconds)
{
    QElapsedTimer timer;
    timer.start();
    found = 0;
    for (const QString &call : calls)
        found += data.lookupDxcc(call).dxcc != 0;
    seconds = double(timer.nsecsElapsed()) / 1e9;
    return double(calls.size()) / seconds;
}

int runDxccBench(const QStringList &args)
{
    const QString cty = optionValue(args, QStringLiteral("--cty"),
                                    QStringLiteral(TUVO_SOURCE_DIR "/tests/data/cty/cty.csv"));
    TestDatabase db;
    if (!db.isValid() || !CtyFileLoader::load(cty)) {
        std::fprintf(stderr, "cannot load the country file %s\n", qPrintable(cty));
        return 1;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    Data::setDxccLookupCacheEnabled(false);

    const QStringList calls = CtyFileLoader::variedCallsigns(200000, 20260401);
    if (calls.isEmpty()) {
        std::fprintf(stderr, "the country file holds no prefixes\n");
        return 1;
    }
    QJsonObject result;
    {
        Data data;
        data.lookupDxcc(calls.constFirst());  // builds the in-memory copy
        qint64 found = 0;
        double seconds = 0.0;
        const double perSecond = lookupsPerSecond(data, calls, found, seconds);
        result.insert(QStringLiteral("lookups"), calls.size());
        result.insert(QStringLiteral("found"), found);
        result.insert(QStringLiteral("seconds"), seconds);
        result.insert(QStringLiteral("per_second"), qRound64(perSecond));

        if (args.contains(QStringLiteral("--compare"))) {
            data.setFastDxccLookupEnabled(false);
            const QStringList slice = calls.mid(0, 2000);
            const double queryPerSecond = lookupsPerSecond(data, slice, found, seconds);
            result.insert(QStringLiteral("query_per_second"), qRound64(queryPerSecond));
        }
    }
    if (args.contains(QStringLiteral("--after-rollback"))) {
        const QStringList thousand = calls.mid(0, 1000);
        qint64 plainReloads = 0;
        qint64 rolledBackReloads = 0;
        const double plain = freshObjectRate(db, thousand, false, plainReloads);
        const double rolledBack = freshObjectRate(db, thousand, true, rolledBackReloads);
        result.insert(QStringLiteral("thousand_per_second"), qRound64(plain));
        result.insert(QStringLiteral("after_rollback_per_second"), qRound64(rolledBack));
        result.insert(QStringLiteral("after_rollback_ratio"), plain > 0 ? rolledBack / plain : 0.0);
        result.insert(QStringLiteral("reloads"), plainReloads);
        result.insert(QStringLiteral("after_rollback_reloads"), rolledBackReloads);
        if (rolledBackReloads > 0) {
            std::fprintf(stderr, "the country tables were read %lld times after the rollback\n",
                         static_cast<long long>(rolledBackReloads));
            printJson(result);
            return 2;
        }
    }
    result.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(result);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(dxcc, runDxccBench)
