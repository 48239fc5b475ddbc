// tuvo-bench dxcc [--cty FILE] [--compare]: uncached country-file DXCC lookups per second on a
// fixed, varied set of callsigns, with the real country file loaded into a fresh database.
// --compare also times the plain SQL query on a slice of the same set.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <cstdio>

#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "data/data.h"

namespace {

// Prefixes and whole calls of the loaded file with suffixes, host prefixes, lower case and
// calls of no entity: what spots, decodes and imports bring.
QStringList benchCallsigns(int count)
{
    QStringList prefixes;
    QStringList exactCalls;
    QSqlQuery query;
    query.exec(QStringLiteral("SELECT prefix, exact FROM dxcc_prefixes_oskv ORDER BY rowid"));
    while (query.next())
        (query.value(1).toInt() ? exactCalls : prefixes) << query.value(0).toString();
    if (prefixes.isEmpty() || exactCalls.isEmpty())
        return {};

    QRandomGenerator random(20260401);
    const auto pick = [&random](const QStringList &list) { return list.at(random.bounded(list.size())); };
    const auto letters = [&random](int n) {
        QString out;
        for (int i = 0; i < n; ++i)
            out += QChar(u'A' + random.bounded(26));
        return out;
    };
    static const QStringList suffixes = {"P", "MM", "QRP", "4", "0", "KH6", "M", "LH"};
    QStringList calls;
    calls.reserve(count);
    while (calls.size() < count) {
        const QString call = pick(prefixes) + QString::number(random.bounded(10)) + letters(1 + random.bounded(3));
        switch (random.bounded(8)) {
        case 0: calls << call + u'/' + pick(suffixes); break;
        case 1: calls << pick(prefixes) + u'/' + call; break;
        case 2: calls << call.toLower(); break;
        case 3: calls << pick(exactCalls); break;
        case 4: calls << QStringLiteral("Q") + letters(1) + QString::number(random.bounded(10)) + letters(2); break;
        default: calls << call; break;
        }
    }
    return calls;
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

    const QStringList calls = benchCallsigns(200000);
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
