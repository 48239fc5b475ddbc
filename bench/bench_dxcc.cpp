// tuvo-bench dxcc [--cty FILE] [--compare]: uncached country-file DXCC lookups per second on a
// fixed, varied set of callsigns, with the real country file loaded into a fresh database.
// --compare also times the plain SQL query on a slice of the same set.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cstdio>

#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "data/data.h"

namespace {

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
    result.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(result);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(dxcc, runDxccBench)
