// tuvo-bench logparam [--reads N]: cost of one settings read, as the DXCC status lookups pay
// it for every incoming spot: a stored key (a cache hit), a key that was never written, and
// for comparison a read that has to go to the table.

#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "benchregistry.h"
#include "common/stored.h"
#include "core/logparam.h"

namespace {

template<typename Read>
double nanosecondsPerRead(int reads, Read read)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < reads; ++i)
        read();
    return double(timer.nsecsElapsed()) / reads;
}

int runLogParamBench(const QStringList &args)
{
    const int reads = optionValue(args, QStringLiteral("--reads"), QStringLiteral("200000")).toInt();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    QTemporaryDir dir;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
        db.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
        if (!dir.isValid() || !db.open())
            return 1;
        // The settings table alone, as the schema makes it: nothing else takes part in a read.
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
            || !query.exec(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS log_param (name TEXT PRIMARY KEY, value TEXT)")))
            return 1;
    }
    // A settings table of realistic size: a few hundred keys.
    for (int i = 0; i < 300; ++i)
        TUVO_STORED(LogParam::setContestSeqno(i, QStringLiteral("band%1").arg(i)));
    TUVO_STORED(LogParam::setDxccConfirmedByLotw(false));

    volatile bool sink = false;
    const double hitNs = nanosecondsPerRead(reads, [&] { sink = LogParam::getDxccConfirmedByLotw(); });
    const double missNs = nanosecondsPerRead(reads, [&] { sink = LogParam::getDxccConfirmedByEqsl(); });
    const int tableReads = qMax(1, reads / 20);
    const double tableNs = nanosecondsPerRead(tableReads, [&] {
        LogParam::clearCache();
        sink = LogParam::getDxccConfirmedByEqsl();
    });
    const double writeNs = nanosecondsPerRead(tableReads, [&] {
        TUVO_STORED(LogParam::setDxccConfirmedByPaper(!sink));
    });

    printJson({{QStringLiteral("mode"), QStringLiteral("logparam")},
               {QStringLiteral("reads"), reads},
               {QStringLiteral("storedKeyNsPerRead"), hitNs},
               {QStringLiteral("neverWrittenKeyNsPerRead"), missNs},
               {QStringLiteral("tableReadNsPerRead"), tableNs},
               {QStringLiteral("writeNs"), writeNs},
               {QStringLiteral("peakRssMb"), peakRssMb()}});
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(logparam, runLogParamBench)
