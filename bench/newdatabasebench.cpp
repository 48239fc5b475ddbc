// newdatabase [--runs N]: time to create a new database file and migrate it to the current
// schema, as the first start of the program does.
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>

#include "benchregistry.h"
#include "core/logdatabase.h"

namespace {

// Each run makes a database in its own temporary directory, times the open plus the schema
// upgrade, then drops the connection so the next run starts from a new file.
int runNewDatabaseBench(const QStringList &args)
{
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("7")).toInt());
    QList<double> millis;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        if (!dir.isValid())
            return 1;
        // Points the data directory at this run's temporary directory and creates it before the
        // timer starts, so making the directory is not timed.
        qputenv("XDG_DATA_HOME", dir.path().toUtf8());
        QDir().mkpath(LogDatabase::dataDir().path());

        QElapsedTimer timer;
        timer.start();
        // The && skips the upgrade when opening fails; a false result still closes and removes the
        // connection before the mode exits with 1.
        const bool ok = LogDatabase::instance()->openDatabase()
                        && LogDatabase::instance()->schemaVersionUpgrade(false);
        millis << double(timer.nsecsElapsed()) / 1e6;

        {
            // The false argument fetches the connection without opening it. The block ends the
            // handle's life before removeDatabase is called.
            QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
        if (!ok)
            return 1;
    }

    // The sorted copy gives the median (index 3 of 7 runs), the minimum and the maximum, while
    // all_ms keeps the runs in their order.
    QList<double> sorted = millis;
    std::sort(sorted.begin(), sorted.end());
    QJsonArray all;
    for (double ms : millis)
        all.append(ms);
    printJson({{QStringLiteral("mode"), QStringLiteral("newdatabase")},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("median_ms"), sorted.at(sorted.size() / 2)},
               {QStringLiteral("min_ms"), sorted.constFirst()},
               {QStringLiteral("max_ms"), sorted.constLast()},
               {QStringLiteral("all_ms"), all},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return 0;
}

} // namespace

TUVO_BENCH_MODE(newdatabase, runNewDatabaseBench)
