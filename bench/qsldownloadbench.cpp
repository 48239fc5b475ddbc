// tuvo-bench qsldownload [--contacts N] [--confirmations M] [--runs R]: the LoTW confirmation
// download end to end. The log of N contacts (default 100000) and the LoTW report of M
// confirmations (default 50000) are those of `tuvo-bench qslmerge`. A local server in this
// process serves the report on 127.0.0.1 as LoTW's report page; the LoTW downloader fetches it
// and merges it, timed from receiveQSL to receiveQSLComplete. Beside it, on a log built the same
// way, the plain merge of the same report runs in the same process, in alternating order. Each
// run builds new database files; the figures are medians over R runs (default 3). The peak
// memory of each side is the growth of the resident set over what the process held before it.
// One JSON line; the exit code is not 0 when the mode could not run or the two sides disagree.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/httpfixtureserver.h"
#include "core/debuglog.h"
#include "data/data.h"
#include "qslmergedata.h"
#include "service/lotw/lotwbase.h"
#include "service/lotw/lotwqsldownloader.h"

namespace {

// Peak resident memory is measured per side: freed heap goes back to the system first, so
// that one side does not run in pages the other left behind, then the kernel's high-water mark
// starts again at the present size.
double startMemoryPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return currentRssMb();
}

// The high-water mark of the resident set (VmHWM) in MiB; 0 when it cannot be read.
double memoryPeakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0.0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0.0;
}

struct SideFigures
{
    double seconds = -1;   // negative: the side failed
    double peakMb = 0;
    QJsonObject counts;
    int progressReports = 0;
};

bool openLog(const QTemporaryDir &dir, const QslBenchLog &log)
{
    if (!openFreshDatabase(dir) || !fillQslBenchLog(log)) {
        std::fprintf(stderr, "cannot build the log\n");
        return false;
    }
    Data::instance()->clearDXCCStatusCache();
    return true;
}

void closeLog()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
}

SideFigures runMerge(const QslBenchLog &log, const QByteArray &report)
{
    SideFigures figures;
    QTemporaryDir dir;
    if (!openLog(dir, log))
        return figures;
    const double before = startMemoryPeak();
    QSLMergeStat stats;
    figures.seconds = timedQslMerge(report, false, stats);
    figures.peakMb = memoryPeakMb() - before;
    figures.counts = qslMergeCounts(stats);
    closeLog();
    return figures;
}

SideFigures runDownload(const QslBenchLog &log, const HttpFixtureServer &server)
{
    SideFigures figures;
    QTemporaryDir dir;
    if (!openLog(dir, log))
        return figures;
    // No account is stored: the password is never looked up, and the local server does not ask.
    LotwBase::setRootURL(server.url(QString()));

    const double before = startMemoryPeak();
    {
        LotwQSLDownloader downloader;
        QEventLoop loop;
        QSLMergeStat stats;
        bool complete = false;
        QObject::connect(&downloader, &GenericQSLDownloader::receiveQSLProgress, &loop,
                         [&figures] { ++figures.progressReports; });
        QObject::connect(&downloader, &GenericQSLDownloader::receiveQSLComplete, &loop,
                         [&](const QSLMergeStat &result) {
                             stats = result;
                             complete = true;
                             loop.quit();
                         });
        QObject::connect(&downloader, &GenericQSLDownloader::receiveQSLFailed, &loop, [&loop](const QString &error) {
            std::fprintf(stderr, "the download failed: %s\n", qPrintable(error));
            loop.quit();
        });
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);

        QElapsedTimer timer;
        timer.start();
        downloader.receiveQSL(QDate(2000, 1, 1), false, QStringLiteral("OK1XYZ"));
        if (!complete)
            loop.exec();
        if (complete) {
            figures.seconds = double(timer.nsecsElapsed()) / 1e9;
            figures.counts = qslMergeCounts(stats);
        }
    }
    figures.peakMb = memoryPeakMb() - before;
    closeLog();
    return figures;
}

QJsonArray all(const QList<double> &values)
{
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

int runQslDownloadBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    const int confirmations = optionValue(args, QStringLiteral("--confirmations"), QStringLiteral("50000")).toInt();
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("3")).toInt());
    if (contacts < 1 || confirmations < 1) {
        std::fprintf(stderr, "usage: tuvo-bench qsldownload [--contacts N] [--confirmations M] [--runs R]\n");
        return 2;
    }
    const QslBenchLog log{contacts, std::max(1, contacts / 4)};

    applyDebugLevel(4);
    const QByteArray report = lotwBenchReport(log, confirmations);

    HttpFixtureServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "cannot start the LoTW server\n");
        return 1;
    }
    server.setHandler(QStringLiteral("/lotwuser/lotwreport.adi"), [&report](const HttpFixtureServer::Request &) {
        HttpFixtureServer::Reply reply;
        reply.body = report;
        return reply;
    });

    QList<double> mergeSeconds, downloadSeconds, ratios, mergePeaks, downloadPeaks;
    QJsonObject mergeCounts, downloadCounts;
    int progressReports = 0;
    for (int run = 0; run < runs; ++run) {
        // Alternating order, so that neither side always runs on a warmer process.
        SideFigures merge, download;
        if (run % 2 == 0) {
            merge = runMerge(log, report);
            download = runDownload(log, server);
        } else {
            download = runDownload(log, server);
            merge = runMerge(log, report);
        }
        if (merge.seconds < 0 || download.seconds < 0)
            return 1;
        mergeSeconds << merge.seconds;
        downloadSeconds << download.seconds;
        ratios << download.seconds / merge.seconds;
        mergePeaks << merge.peakMb;
        downloadPeaks << download.peakMb;
        mergeCounts = merge.counts;
        downloadCounts = download.counts;
        progressReports = download.progressReports;
    }

    const double bodyMb = double(report.size()) / (1024.0 * 1024.0);
    const double mergePeak = median(mergePeaks);
    const double downloadPeak = median(downloadPeaks);
    printJson({{QStringLiteral("mode"), QStringLiteral("qsldownload")},
               {QStringLiteral("contacts"), log.contacts},
               {QStringLiteral("confirmations"), confirmations},
               {QStringLiteral("runs"), runs},
               {QStringLiteral("body_bytes"), double(report.size())},
               {QStringLiteral("merge_median_s"), median(mergeSeconds)},
               {QStringLiteral("merge_all_s"), all(mergeSeconds)},
               {QStringLiteral("download_median_s"), median(downloadSeconds)},
               {QStringLiteral("download_all_s"), all(downloadSeconds)},
               {QStringLiteral("ratio_median"), median(ratios)},
               {QStringLiteral("ratio_all"), all(ratios)},
               {QStringLiteral("merge_peak_mb"), mergePeak},
               {QStringLiteral("download_peak_mb"), downloadPeak},
               {QStringLiteral("memory_limit_mb"), mergePeak + 3 * bodyMb},
               {QStringLiteral("progress_reports"), progressReports},
               {QStringLiteral("merge_counts"), mergeCounts},
               {QStringLiteral("download_counts"), downloadCounts},
               {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    const bool agree = mergeCounts == downloadCounts && mergeCounts.value(QStringLiteral("new")).toInt() > 0;
    if (!agree)
        std::fprintf(stderr, "the download and the merge disagree\n");
    return agree ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(qsldownload, runQslDownloadBench)
