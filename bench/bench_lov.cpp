// tuvo-bench lov [--rows N] [--runs R]: imports a generated SOTA summit list of N rows
// (150,000 by default, gzip-compressed like the cached file) R times into a fresh database and
// prints the time and peak memory of each import.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "benchregistry.h"
#include "core/filecompressor.h"
#include "core/logdatabase.h"
#include "service/lovdownloader.h"

namespace {

// Builds the CSV text: a title line, the 17-column header, then one synthetic summit per row. Row
// i gets code BN/XX- plus i padded to six digits (row 42 is BN/XX-000042), so codes are distinct.
// The region field is quoted because it contains a comma, which keeps each row at 17 fields.
QByteArray summitList(int rows)
{
    QByteArray csv("SOTA Summits List (Date=01/04/2026)\r\n"
                   "SummitCode,AssociationName,RegionName,SummitName,AltM,AltFt,GridRef1,GridRef2,Longitude,"
                   "Latitude,Points,BonusPoints,ValidFrom,ValidTo,ActivationCount,ActivationDate,ActivationCall\r\n");
    // About 170 bytes per row, a rough size, so the appends do not reallocate over and over.
    csv.reserve(qsizetype(rows) * 170);
    for (int i = 0; i < rows; ++i) {
        const QByteArray code = "BN/XX-" + QByteArray::number(i).rightJustified(6, '0');
        csv += code + ",Benchland,\"Region " + QByteArray::number(i % 400) + ", North\",Summit number "
               + QByteArray::number(i) + "," + QByteArray::number(200 + i % 4000) + ","
               + QByteArray::number(656 + i % 13000) + ",-3." + QByteArray::number(i % 10000) + ",54."
               + QByteArray::number(i % 9999) + ",-3." + QByteArray::number(i % 10000) + ",54."
               + QByteArray::number(i % 9999) + "," + QByteArray::number(1 + i % 10) + ",3,01/07/2002,31/12/2099,"
               + QByteArray::number(i % 50) + ",01/01/2025,N0CALL\r\n";
    }
    return csv;
}

int runLovBench(const QStringList &args)
{
    const int rows = optionValue(args, QStringLiteral("--rows"), QStringLiteral("150000")).toInt();
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt();

    QTemporaryDir dir;
    // Set before the data directory is first resolved, so that directory and the database fall
    // under the temporary directory wherever Qt's standard paths honour XDG_DATA_HOME.
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    QDir().mkpath(LogDatabase::dataDir().path());
    if (!LogDatabase::instance()->openDatabase() || !LogDatabase::instance()->schemaVersionUpgrade(false))
        return 1;

    // The list is written plain and then gzipped under the file name of the downloader's SOTA
    // source, so each loadData below finds it as an already cached download. probe only supplies
    // that name.
    const QByteArray csv = summitList(rows);
    qint64 gzipBytes = 0;
    {
        LOVDownloader probe;
        const QString cached = LogDatabase::dataDir().filePath(probe.source(LOVDownloader::SOTASUMMITS).fileName);
        const QString plain = dir.filePath(QStringLiteral("summitslist.csv"));
        QFile file(plain);
        if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
            return 1;
        file.close();
        if (!FileCompressor::gzipFile(plain, cached))
            return 1;
        gzipBytes = QFileInfo(cached).size();
    }

    // Peak memory once the CSV text exists, as the base for the per-run figures.
    const double baselineMb = peakRssMb();
    QJsonArray results;
    for (int run = 0; run < runs; ++run) {
        LOVDownloader downloader;
        // Stays −1 if finished never fires during loadData; otherwise the lambda stores 1 or 0.
        int result = -1;
        QObject::connect(&downloader, &LOVDownloader::finished, &downloader, [&result](bool ok) { result = ok; });
        QElapsedTimer timer;
        timer.start();
        // Only the work loadData finishes before returning is timed, and ok is true only if
        // finished fired within it.
        downloader.loadData(downloader.source(LOVDownloader::SOTASUMMITS));
        const double seconds = double(timer.nsecsElapsed()) / 1e9;

        // Every run imports into the same database, so this count shows the table size after that
        // run's import.
        QSqlQuery count(QStringLiteral("SELECT COUNT(*) FROM sota_summits"));
        count.next();
        results.append(QJsonObject{{"seconds", seconds},
                                   {"ok", result == 1},
                                   {"rows", count.value(0).toLongLong()},
                                   {"peak_rss_mb", peakRssMb()}});
    }
    printJson(QJsonObject{{"mode", "lov"},
                          {"list", "SOTA summits"},
                          {"rows", rows},
                          {"csv_bytes", csv.size()},
                          {"gzip_bytes", gzipBytes},
                          {"peak_rss_before_mb", baselineMb},
                          {"runs", results}});
    return 0;
}

} // namespace

TUVO_BENCH_MODE(lov, runLovBench)
