// tuvo-bench exportadi DB [--runs N] [--out FILE]: the whole log of DB (a database kept by
// "tuvo-bench import LOG --db DB") exported to ADI N times (default 3) as the export dialog
// writes it: a QTextStream on a QSaveFile, the filtered run with no filter. The log is copied
// first, so DB is not changed. --out keeps the last file as FILE. One JSON line with the
// median seconds and CPU seconds of one export.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include "benchlog.h"
#include "benchregistry.h"
#include "core/logdatabase.h"
#include "logformat/logformat.h"

namespace {

// Points the data directory into dir and opens a copy of the database at path there.
bool openCopiedDatabase(const QTemporaryDir &dir, const QString &path)
{
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary directory\n");
        return false;
    }
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    QDir().mkpath(LogDatabase::dataDir().path());
    if (!QFile::copy(path, LogDatabase::dbFilePath())) {
        std::fprintf(stderr, "cannot copy the database %s\n", qPrintable(path));
        return false;
    }
    if (!LogDatabase::instance()->openDatabase() || !LogDatabase::instance()->schemaVersionUpgrade(false)) {
        std::fprintf(stderr, "cannot open the database\n");
        return false;
    }
    return true;
}

// One export of the whole log to path; the number written, or -1.
long exportOnce(const QString &path)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return -1;
    QTextStream stream(&out);
    std::unique_ptr<LogFormat> format(LogFormat::open(QStringLiteral("adi"), stream));
    if (!format)
        return -1;
    const long count = format->runExport();
    if (count < 0) {
        std::fprintf(stderr, "the export failed: %s\n", qPrintable(format->lastError()));
        out.cancelWriting();
        return -1;
    }
    stream.flush();
    return out.commit() ? count : -1;
}

int runExportAdiBench(const QStringList &args)
{
    if (args.isEmpty() || args.constFirst().startsWith(QLatin1String("--"))) {
        std::fprintf(stderr, "usage: tuvo-bench exportadi DB [--runs N] [--out FILE]\n");
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    QTemporaryDir dir;
    if (!openCopiedDatabase(dir, args.constFirst()))
        return 1;

    const QString path = dir.filePath(QStringLiteral("export.adi"));
    QList<double> seconds;
    QList<double> cpu;
    long contacts = 0;
    for (int run = 0; run < runs; ++run) {
        const double cpuBefore = cpuSeconds(true);
        QElapsedTimer timer;
        timer.start();
        contacts = exportOnce(path);
        seconds << double(timer.nsecsElapsed()) / 1e9;
        cpu << cpuSeconds(true) - cpuBefore;
        if (contacts < 0)
            return 1;
    }
    const QString kept = optionValue(args, QStringLiteral("--out"));
    if (!kept.isEmpty()) {
        QFile::remove(kept);
        if (!QFile::copy(path, kept)) {
            std::fprintf(stderr, "cannot keep the file as %s\n", qPrintable(kept));
            return 1;
        }
    }
    printJson({{QStringLiteral("mode"), QStringLiteral("exportadi")},
               {QStringLiteral("contacts"), qint64(contacts)},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("export_seconds"), median(seconds)},
               {QStringLiteral("export_cpu_seconds"), median(cpu)},
               {QStringLiteral("bytes"), QFileInfo(path).size()},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return 0;
}

} // namespace

TUVO_BENCH_MODE(exportadi, runExportAdiBench)
