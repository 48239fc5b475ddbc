// tuvo-bench qslmerge [--contacts N] [--confirmations M] [--credits K] [--runs R]: a LoTW report
// of M confirmations (default 50000) merged into a log of N contacts (default 100000), first as
// new confirmations and then downloaded again; then a LoTW credit report of K credits (default
// 5000). Each run builds a new database file; the figures are medians over R runs (default 3).
#include <QJsonArray>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "benchregistry.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "data/data.h"
#include "qslmergedata.h"

namespace {

// Credits for every seventh contact by its callsign, the last tenth of them for a call with a
// portable suffix that the log does not hold, so that the suffix steps run.
QByteArray creditReport(const QslBenchLog &shape, int credits)
{
    QByteArray out("ARRL Logbook of the World DXCC QSL Card Report\n<APP_LoTW_DXCCRECORD_ENTITY:3>230\n<eoh>\n");
    for (int k = 0; k < credits; ++k) {
        const int i = (7 * k) % shape.contacts;
        appendAdiField(out, "CALL", (k % 10 == 9 ? shape.callsign(i) + QStringLiteral("Q") : shape.callsign(i)).toLatin1());
        appendAdiField(out, "BAND", shape.band(i).toUpper().toLatin1());
        appendAdiField(out, "APP_LoTW_MODEGROUP", shape.mode(i) == QLatin1String("SSB") ? QByteArray("PHONE")
                                         : shape.mode(i) == QLatin1String("CW") ? QByteArray("CW")
                                                                                : QByteArray("DATA"));
        appendAdiField(out, "QSO_DATE", shape.start(i).toString(QStringLiteral("yyyyMMdd")).toLatin1());
        appendAdiField(out, "DXCC", QByteArray::number(shape.dxcc(i)));
        appendAdiField(out, "CREDIT_GRANTED", "DXCC,DXCC_BAND,DXCC_MODE");
        out += "<eor>\n";
    }
    out += "<APP_LoTW_EOF>\n";
    return out;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

int runQslMergeBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    const int confirmations = optionValue(args, QStringLiteral("--confirmations"), QStringLiteral("50000")).toInt();
    const int credits = optionValue(args, QStringLiteral("--credits"), QStringLiteral("5000")).toInt();
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    const QslBenchLog log{contacts, std::max(1, contacts / 4)};

    applyDebugLevel(4);
    const QByteArray report = lotwBenchReport(log, confirmations);
    const QByteArray creditBytes = creditReport(log, credits);

    QList<double> firstSeconds, againSeconds, creditSeconds;
    QJsonObject firstCounts, againCounts, creditCounts;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        if (!openFreshDatabase(dir) || !fillQslBenchLog(log)) {
            std::fprintf(stderr, "cannot build the log\n");
            return 1;
        }
        Data::instance()->clearDXCCStatusCache();

        QSLMergeStat stats;
        firstSeconds << timedQslMerge(report, false, stats);
        firstCounts = qslMergeCounts(stats);
        againSeconds << timedQslMerge(report, false, stats);
        againCounts = qslMergeCounts(stats);
        creditSeconds << timedQslMerge(creditBytes, true, stats);
        creditCounts = qslMergeCounts(stats);

        {
            QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    }

    const auto all = [](const QList<double> &values) {
        QJsonArray array;
        for (double value : values)
            array.append(value);
        return array;
    };
    printJson({{QStringLiteral("mode"), QStringLiteral("qslmerge")},
               {QStringLiteral("contacts"), log.contacts},
               {QStringLiteral("confirmations"), confirmations},
               {QStringLiteral("credits"), credits},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("new_median_s"), median(firstSeconds)},
               {QStringLiteral("new_all_s"), all(firstSeconds)},
               {QStringLiteral("new_counts"), firstCounts},
               {QStringLiteral("again_median_s"), median(againSeconds)},
               {QStringLiteral("again_all_s"), all(againSeconds)},
               {QStringLiteral("again_counts"), againCounts},
               {QStringLiteral("credits_median_s"), median(creditSeconds)},
               {QStringLiteral("credits_all_s"), all(creditSeconds)},
               {QStringLiteral("credits_counts"), creditCounts},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return firstCounts.value(QStringLiteral("new")).toInt() > 0 ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(qslmerge, runQslMergeBench)
