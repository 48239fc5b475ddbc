// tuvo-bench lotwentities FILE [--runs N] [--cty FILE]: imports an ADI log (as `tuvo-bench
// generate` writes one) into a fresh database and times the query of the station's own DXCC
// entities that the LoTW DXCC credit download offers, with the labels built from it. Contacts
// without an own entity get one first (every 50th another entity), so the whole log is in
// play. Median of N runs (default 11) in milliseconds; one JSON line. The exit code is not 0
// only when the mode could not run.
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "service/lotw/lotwownentities.h"

namespace {

int runLotwEntitiesBench(const QStringList &args)
{
    QTemporaryDir dir;
    const qint64 contacts = importBenchLog(dir, args);
    if (contacts < 0)
        return 1;
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("11")).toInt();

    QSqlQuery fill;
    if (!fill.exec(QStringLiteral("UPDATE contacts SET my_dxcc = CASE WHEN id % 50 = 0 THEN 230 ELSE 503 END, "
                                  "my_country_intl = CASE WHEN id % 50 = 0 THEN 'Germany' ELSE 'Czech Republic' END "
                                  "WHERE my_dxcc IS NULL OR my_dxcc <= 0"))) {
        std::fprintf(stderr, "cannot set own entities\n");
        return 1;
    }

    QList<double> times;
    qsizetype entities = 0;
    for (int run = 0; run < runs; ++run) {
        QList<LotwOwnEntities::Choice> choices;
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!LotwOwnEntities::load(&choices, &error)) {
            std::fprintf(stderr, "query failed: %s\n", qPrintable(error));
            return 1;
        }
        times << double(timer.nsecsElapsed()) / 1e6;
        entities = choices.size();
    }

    printJson({{QStringLiteral("mode"), QStringLiteral("lotwentities")},
               {QStringLiteral("contacts"), contacts},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("entities"), entities},
               {QStringLiteral("queryMs"), median(times)}});
    return 0;
}

} // namespace

TUVO_BENCH_MODE(lotwentities, runLotwEntitiesBench)
