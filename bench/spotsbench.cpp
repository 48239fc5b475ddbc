// tuvo-bench spots [--contacts N] [--spots S] [--cty FILE] [--cluster]: the DX-cluster panel at
// skimmer rates. A generated log of N contacts (default 100000) is imported with the country file, a
// contest runs over its last contacts and a local server serves a list of POTA activators.
// Then S generated spots (default 20000) go through DxWidget::processDxSpot with the default
// filters and de-duplication on: callsigns of the log and unknown ones, on every band, with
// mode keywords, references, split comments and some SH/DX times. Last, one search keystroke
// over the table. One JSON line with the spot rate, the median, 99th percentile and longest
// time per spot, the search time and the peak memory (every listed spot is kept); the exit code
// is not 0 only when the mode could not run. With --cluster the same spots also arrive as "DX de"
// lines from a loopback server through the panel's connection (line cutting, login steps,
// classification, console), beside a direct run of the same spots on a fresh panel: the ratio of
// the two times, and the console's size and the memory it took. Every panel is shown (offscreen)
// and paints between spots.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

#include "benchlog.h"
#include "clusterfeed.h"
#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "common/httpfixtureserver.h"
#include "common/stored.h"
#include "core/logparam.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "link/externalcontactcheck.h"
#include "models/searchfilterproxymodel.h"
#include "service/potaqe.h"
#include "ui/dxwidget.h"

namespace {


QStringList logCallsigns(int count)
{
    QStringList calls;
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT callsign FROM contacts GROUP BY callsign ORDER BY COUNT(*) DESC LIMIT :count"));
    query.bindValue(QStringLiteral(":count"), count);
    if (query.exec()) {
        while (query.next())
            calls << query.value(0).toString();
    }
    return calls;
}

// Activators of the generated calls on fixed frequencies, as the POTA service lists them.
QByteArray activatorList(const QStringList &calls, const QList<double> &freqsKHz)
{
    QJsonArray list;
    for (int i = 0; i < calls.size(); ++i) {
        list.append(QJsonObject{{QStringLiteral("spotId"), i + 1},
                                {QStringLiteral("activator"), calls.at(i)},
                                {QStringLiteral("frequency"), QString::number(freqsKHz.at(i), 'f', 1)},
                                {QStringLiteral("mode"), QStringLiteral("CW")},
                                {QStringLiteral("reference"), QStringLiteral("US-%1").arg(i + 1, 4, 10, QLatin1Char('0'))}});
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

struct ClusterLine
{
    QString spotter;
    QString freqKHz;
    QString call;
    QString comment;
    QDateTime time;   // invalid for a "DX de" line
};

// The spot as a cluster sends it.
QByteArray dxDeLine(const ClusterLine &line)
{
    return QStringLiteral("DX de %1:  %2  %3  %4  1830Z\r\n")
        .arg(line.spotter, line.freqKHz, line.call, line.comment)
        .toUtf8();
}

// Time until the panel has announced count spots, in seconds; negative when they do not come.
double waitForSpots(const int &announced, int count, const QElapsedTimer &timer)
{
    while (announced < count) {
        if (timer.elapsed() > 600000)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// The same spots through the panel's connection, against a direct run on another panel.
bool runClusterComparison(const QList<ClusterLine> &lines, QJsonObject &figures)
{
    QTcpServer server;
    if (!listenAsOnlyCluster(server))
        return false;
    QByteArray stream;
    for (const ClusterLine &line : lines)
        stream += dxDeLine(line);

    double directSec = 0;
    {
        DxWidget direct;
        direct.resize(900, 600);
        direct.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (const ClusterLine &line : lines) {
            direct.processDxSpot(line.spotter, line.freqKHz, line.call, line.comment, QDateTime());
            QCoreApplication::processEvents();
        }
        directSec = double(timer.nsecsElapsed()) / 1e9;
    }

    DxWidget panel;
    panel.resize(900, 600);
    panel.show();
    int announced = 0;
    QObject::connect(&panel, &DxWidget::newSpot, &panel, [&announced] { ++announced; });
    QTcpSocket *client = connectPanel(panel, server);
    if (!client)
        return false;
    QElapsedTimer timer;
    timer.start();
    client->write(stream);
    const double clusterSec = waitForSpots(announced, int(lines.size()), timer);
    if (clusterSec < 0) {
        std::fprintf(stderr, "the cluster spots did not all arrive\n");
        return false;
    }
    // What the console holds: the heap it gives back when it is emptied (it is never trimmed).
    auto *console = panel.findChild<QPlainTextEdit *>(QStringLiteral("log"));
    const int consoleChars = console ? console->document()->characterCount() : 0;
    const double heapWithConsole = heapInUseMb();
    if (console)
        console->clear();
    figures.insert(QStringLiteral("console_heap_mb"), heapWithConsole - heapInUseMb());
    figures.insert(QStringLiteral("direct_dxde_s"), directSec);
    figures.insert(QStringLiteral("cluster_s"), clusterSec);
    figures.insert(QStringLiteral("cluster_spots_per_s"), double(lines.size()) / clusterSec);
    figures.insert(QStringLiteral("cluster_ratio"), clusterSec / directSec);
    figures.insert(QStringLiteral("cluster_bytes"), int(stream.size()));
    figures.insert(QStringLiteral("console_chars"), consoleChars);
    return true;
}

QList<ClusterLine> generateSpots(int count, const QStringList &logCalls, const QStringList &otherCalls,
                                 const QList<Band> &bands, const QStringList &activators,
                                 const QList<double> &activatorFreqs)
{
    static const QStringList comments{
        QString(), QStringLiteral("CW 24 dB 28 WPM CQ"), QStringLiteral("FT8 -12 dB 1234 Hz"), QStringLiteral("up 2"),
        QStringLiteral("QSX 14.030"), QStringLiteral("5 DN tnx"), QStringLiteral("POTA US-1234 ssb"),
        QStringLiteral("SOTA G/LD-001"), QStringLiteral("IOTA eu 5 rtty"), QStringLiteral("dlff-0123 cw"),
        QStringLiteral("tnx qso 73"), QStringLiteral("<FT4> JN89"), QStringLiteral("UP 1-3 pse"), QStringLiteral("USB")};
    QRandomGenerator random(20261214);
    const QDateTime shdx = QDateTime::currentDateTimeUtc().addSecs(-3600);
    QList<ClusterLine> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        ClusterLine line;
        line.spotter = otherCalls.at(random.bounded(int(otherCalls.size())));
        const int pick = random.bounded(100);
        if (pick < 2 && !activators.isEmpty()) {
            const int a = random.bounded(int(activators.size()));
            line.call = activators.at(a);
            line.freqKHz = QString::number(activatorFreqs.at(a), 'f', 1);
        } else {
            line.call = pick < 60 ? logCalls.at(random.bounded(int(logCalls.size())))
                                  : otherCalls.at(random.bounded(int(otherCalls.size())));
            const Band &band = bands.at(random.bounded(int(bands.size())));
            const double freqMHz = band.start + (band.end - band.start) * random.generateDouble();
            line.freqKHz = QString::number(freqMHz * 1000.0, 'f', 1);
        }
        line.comment = comments.at(random.bounded(int(comments.size())));
        if (random.bounded(10) == 0)
            line.time = shdx.addSecs(i);
        lines << line;
    }
    return lines;
}

int runSpotsBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    const int spotCount = optionValue(args, QStringLiteral("--spots"), QStringLiteral("20000")).toInt();
    if (contacts < 1 || spotCount < 1) {
        std::fprintf(stderr, "usage: tuvo-bench spots [--contacts N] [--spots S] [--cty FILE] [--cluster]\n");
        return 2;
    }

    QTemporaryDir dir;
    const qint64 stored = importGeneratedLog(dir, contacts, args);
    if (stored < 0)
        return 1;
    addBenchStationProfile();
    if (!startBenchContest()) {
        std::fprintf(stderr, "cannot start the contest\n");
        return 1;
    }

    const QStringList logCalls = logCallsigns(2000);
    // Spots name callsigns: the panel refuses a text that cannot be one.
    QStringList otherCalls = CtyFileLoader::variedCallsigns(4000, 7);
    otherCalls.removeIf([](const QString &call) { return !ExternalContactCheck::isPlausibleCallsign(call); });
    const QList<Band> bands = BandPlan::bandsList(false, true);
    if (logCalls.isEmpty() || bands.isEmpty()) {
        std::fprintf(stderr, "the log has no callsigns or no bands\n");
        return 1;
    }

    // Activators: callsigns of the log on fixed frequencies.
    QStringList activators;
    QList<double> activatorFreqs;
    for (int i = 0; i < 200 && i < logCalls.size(); ++i) {
        if (!Callsign(logCalls.at(i)).isValid())
            continue;
        activators << Callsign(logCalls.at(i)).getBase();
        activatorFreqs << 14000.0 + 10.0 * double(i % 30) + 0.5;
    }
    HttpFixtureServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "cannot start the activator server\n");
        return 1;
    }
    HttpFixtureServer::Reply reply;
    reply.body = activatorList(activators, activatorFreqs);
    server.setReply(QStringLiteral("/spot/activator"), reply);
    TUVO_STORED(LogParam::setPotaActivatorSpotsURL(server.url(QStringLiteral("/spot/activator"))));
    if (!activators.isEmpty()) {
        QElapsedTimer wait;
        wait.start();
        while (PotaQE::instance()->findReferenceId(Callsign(activators.constFirst()), activatorFreqs.constFirst() / 1000.0)
                   .reference.isEmpty()) {
            if (wait.elapsed() > 20000) {
                std::fprintf(stderr, "the activator list did not arrive\n");
                return 1;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }

    const QList<ClusterLine> lines = generateSpots(spotCount, logCalls, otherCalls, bands, activators, activatorFreqs);

    TUVO_STORED(LogParam::setDXCFilterDedup(true));
    // Shown (offscreen), as the operator has it: each spot's rows are laid out and painted.
    DxWidget widget;
    widget.resize(900, 600);
    widget.show();
    QCoreApplication::processEvents();
    int announced = 0, listed = 0;
    QObject::connect(&widget, &DxWidget::newSpot, &widget, [&announced] { ++announced; });
    QObject::connect(&widget, &DxWidget::newFilteredSpot, &widget, [&listed] { ++listed; });

    QList<double> perSpotMs;
    perSpotMs.reserve(lines.size());
    const double cpuBefore = cpuSeconds(true);
    QElapsedTimer total;
    total.start();
    for (const ClusterLine &line : lines) {
        QElapsedTimer one;
        one.start();
        widget.processDxSpot(line.spotter, line.freqKHz, line.call, line.comment, line.time);
        QCoreApplication::processEvents();
        perSpotMs << double(one.nsecsElapsed()) / 1e6;
    }
    const double totalSec = double(total.nsecsElapsed()) / 1e9;
    const double cpuSec = cpuSeconds(true) - cpuBefore;

    // One keystroke in the search field: every row is filtered again.
    auto *proxy = widget.findChild<SearchFilterProxyModel *>(QStringLiteral("searchProxy"));
    if (!proxy) {
        std::fprintf(stderr, "the panel has no search\n");
        return 1;
    }
    QElapsedTimer search;
    search.start();
    widget.setSearch(QStringLiteral("d"));
    const double searchMs = double(search.nsecsElapsed()) / 1e6;
    const int searchRows = proxy->rowCount();

    QJsonObject figures;
    figures.insert(QStringLiteral("contacts"), stored);
    figures.insert(QStringLiteral("spots"), int(lines.size()));
    figures.insert(QStringLiteral("announced"), announced);
    figures.insert(QStringLiteral("listed"), listed);
    figures.insert(QStringLiteral("spots_per_s"), double(lines.size()) / totalSec);
    figures.insert(QStringLiteral("cpu_spots_per_s"), cpuSec > 0 ? double(lines.size()) / cpuSec : 0.0);
    figures.insert(QStringLiteral("p50_spot_ms"), percentile(perSpotMs, 0.50));
    figures.insert(QStringLiteral("p99_spot_ms"), percentile(perSpotMs, 0.99));
    figures.insert(QStringLiteral("max_spot_ms"), percentile(perSpotMs, 1.0));
    figures.insert(QStringLiteral("search_ms"), searchMs);
    figures.insert(QStringLiteral("search_rows"), searchRows);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    if (args.contains(QStringLiteral("--cluster")) && !runClusterComparison(lines, figures))
        return 1;
    printJson(figures);
    return announced == lines.size() ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(spots, runSpotsBench)
