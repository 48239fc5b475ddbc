// tuvo-bench spotmemory [--contacts N] [--hours H] [--rate R] [--cty FILE]: memory of the
// DX-cluster panel and the band map under a skimmer feed left connected for hours. A generated
// log of N contacts (default 2000) is imported; a loopback server then sends R "DX de" lines a
// second (default 100) for H simulated hours (default 2), a minute of lines per write, to a
// shown panel whose listed spots go to the band map that follows the rig, as in the main window.
// The feed runs as fast as the panel takes it; the band map's clock moves a minute per write.
// Every ten simulated minutes the resident memory and the heap in use are sampled. One JSON line
// with the samples, the growth over the last simulated hour, and what the spot table, the
// console and the band map hold at the end; the exit code is not 0 only when the mode could not
// run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

#include "benchlog.h"
#include "clusterfeed.h"
#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "data/bandplan.h"
#include "link/externalcontactcheck.h"
#include "ui/bandmapwidget.h"
#include "ui/dxwidget.h"

namespace {

// One minute of a skimmer feed: calls from a large pool on every band, in 100 Hz steps.
QByteArray minuteOfLines(QRandomGenerator &random, int count, const QStringList &calls, const QStringList &spotters,
                         const QList<Band> &bands, const QDateTime &time)
{
    static const QStringList comments{QStringLiteral("CW 24 dB 28 WPM CQ"), QStringLiteral("FT8 -12 dB 1234 Hz"),
                                      QStringLiteral("CW 11 dB 22 WPM CQ"), QStringLiteral("RTTY 15 dB 45 BPS CQ"),
                                      QStringLiteral("up 2"), QStringLiteral("tnx qso 73")};
    const QString hhmm = time.toString(QStringLiteral("hhmm"));
    QByteArray lines;
    lines.reserve(count * 80);
    for (int i = 0; i < count; ++i) {
        const Band &band = bands.at(random.bounded(int(bands.size())));
        const qint64 steps = qint64((band.end - band.start) * 10000.0);
        const double freqKHz = (band.start + double(random.bounded(steps + 1)) / 10000.0) * 1000.0;
        lines += QStringLiteral("DX de %1-#:  %2  %3  %4  %5Z\r\n")
                     .arg(spotters.at(random.bounded(int(spotters.size()))), QString::number(freqKHz, 'f', 1),
                          calls.at(random.bounded(int(calls.size()))),
                          comments.at(random.bounded(int(comments.size()))), hhmm)
                     .toLatin1();
    }
    return lines;
}

int runSpotMemoryBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("2000")).toInt();
    const double hours = optionValue(args, QStringLiteral("--hours"), QStringLiteral("2")).toDouble();
    const int rate = optionValue(args, QStringLiteral("--rate"), QStringLiteral("100")).toInt();
    const int minutes = int(hours * 60.0 + 0.5);
    if (contacts < 1 || minutes < 1 || rate < 1) {
        std::fprintf(stderr, "usage: tuvo-bench spotmemory [--contacts N] [--hours H] [--rate R] [--cty FILE]\n");
        return 2;
    }

    QTemporaryDir dir;
    if (importGeneratedLog(dir, contacts, args) < 0)
        return 1;
    addBenchStationProfile();

    // Spots name callsigns: the panel refuses a text that cannot be one.
    const auto plausible = [](QStringList calls) {
        calls.removeIf([](const QString &call) { return !ExternalContactCheck::isPlausibleCallsign(call); });
        return calls;
    };
    const QStringList calls = plausible(CtyFileLoader::variedCallsigns(20000, 11));
    const QStringList spotters = plausible(CtyFileLoader::variedCallsigns(300, 12));
    const QList<Band> bands = BandPlan::bandsList(false, true);
    if (calls.isEmpty() || spotters.isEmpty() || bands.isEmpty()) {
        std::fprintf(stderr, "no callsigns or no bands\n");
        return 1;
    }

    QTcpServer server;
    if (!listenAsOnlyCluster(server))
        return 1;

    QDateTime simulated = QDateTime::currentDateTimeUtc();
    BandmapWidget::setClock([&simulated] { return simulated; });

    BandmapWidget bandmap;
    bandmap.resize(290, 700);
    bandmap.show();
    DxWidget panel;
    panel.resize(900, 600);
    panel.show();
    QCoreApplication::processEvents();
    bandmap.updateTunedFrequency(VFO1, 14.1, 14.1, 14.1);
    QObject::connect(&panel, &DxWidget::newFilteredSpot, &bandmap, &BandmapWidget::addSpot);
    qint64 announced = 0;
    QObject::connect(&panel, &DxWidget::newSpot, &panel, [&announced] { ++announced; });

    QTcpSocket *client = connectPanel(panel, server);
    if (!client)
        return 1;

    QRandomGenerator random(2026);
    QJsonArray samples;
    QList<double> rssByTenMinutes;
    QElapsedTimer wall;
    wall.start();
    qint64 sent = 0;
    for (int minute = 1; minute <= minutes; ++minute) {
        client->write(minuteOfLines(random, rate * 60, calls, spotters, bands, simulated));
        sent += rate * 60;
        QElapsedTimer wait;
        wait.start();
        while (announced < sent) {
            if (wait.elapsed() > 600000) {
                std::fprintf(stderr, "the panel took no spots for 10 minutes\n");
                return 1;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        simulated = simulated.addSecs(60);
        if (minute % 10 == 0 || minute == minutes) {
            QCoreApplication::processEvents();
            const double rss = currentRssMb();
            rssByTenMinutes << rss;
            samples.append(QJsonObject{{QStringLiteral("minute"), minute},
                                       {QStringLiteral("rss_mb"), rss},
                                       {QStringLiteral("heap_mb"), heapInUseMb()}});
        }
    }
    const double wallSec = double(wall.nsecsElapsed()) / 1e9;

    // Growth over the last simulated hour (or the whole run when it is shorter).
    const qsizetype hourSamples = qMin<qsizetype>(6, rssByTenMinutes.size() - 1);
    const double lastHourGrowth = hourSamples > 0 ? rssByTenMinutes.last() - rssByTenMinutes.at(rssByTenMinutes.size() - 1 - hourSamples)
                                                  : 0.0;
    auto *table = panel.findChild<QAbstractItemModel *>(QStringLiteral("dxTableModel"));
    auto *console = panel.findChild<QPlainTextEdit *>(QStringLiteral("log"));

    QJsonObject figures;
    figures.insert(QStringLiteral("simulated_minutes"), minutes);
    figures.insert(QStringLiteral("spots"), sent);
    figures.insert(QStringLiteral("announced"), announced);
    figures.insert(QStringLiteral("wall_s"), wallSec);
    figures.insert(QStringLiteral("table_rows"), table ? table->rowCount() : -1);
    figures.insert(QStringLiteral("console_blocks"), console ? console->document()->blockCount() : -1);
    figures.insert(QStringLiteral("console_chars"), console ? console->document()->characterCount() : -1);
    figures.insert(QStringLiteral("bandmap_spots"), int(BandmapWidget::spots().size()));
    figures.insert(QStringLiteral("rss_end_mb"), rssByTenMinutes.isEmpty() ? 0.0 : rssByTenMinutes.last());
    figures.insert(QStringLiteral("last_hour_growth_mb"), lastHourGrowth);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    figures.insert(QStringLiteral("samples"), samples);
    BandmapWidget::setClock({});
    printJson(figures);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(spotmemory, runSpotMemoryBench)
