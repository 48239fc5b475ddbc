// tuvo-bench clusterflood [--runs N]: how late the window's event loop answers while the
// DX-cluster panel, shown (offscreen), takes floods from a loopback server: 1 MB without a line
// end, 8 MB in one write, 64 KB of random bytes and 10,000 short lines in one write, each
// followed by a spot, and then shows its console page. An event-loop probe (a timer due every
// 10 ms; time the thread waited for a processor is not counted) gives the worst lateness of each
// flood; the same probe on the idle event loop of the same panel, for as long as the flood took,
// is the reference. Per flood, the medians over N runs (default 5) and their ratio; the goal is
// a worst lateness under 100 ms. Every payload is built before the first probe starts. The exit
// code is not 0 when the mode could not run or a flood was not taken whole (its spot not
// announced, its bytes not all read, an unfinished line left); never because of a figure.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "benchlog.h"
#include "benchregistry.h"
#include "clusterfeed.h"
#include "common/eventloopprobe.h"
#include "common/formtestsetup.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "link/dxclusterclient.h"
#include "ui/dxwidget.h"

namespace {

constexpr double goalMs = 100.0;
// The idle reference runs as long as the measured case, and at least this long: a hundred ticks.
constexpr qint64 minIdleMs = 1000;
// Only a hang ends a wait: the floods take seconds.
constexpr int floodLimitMs = 600000;

const QByteArray spotLine("DX de OK1XYZ:     14025.0  JA1ABC       cq      1830Z\r\n");
const QByteArray warmUpLine("DX de OK1XYZ:      7025.0  W1AW         cq      1829Z\r\n");

struct Flood
{
    QString name;
    QByteArray payload;   // the flood, its line end and the spot
};

QList<Flood> floods()
{
    QByteArray random(64 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(107);
    for (char &byte : random)
        byte = char(generator.bounded(256));
    QByteArray lines;
    for (int i = 0; i < 10000; ++i)
        lines += "line " + QByteArray::number(i) + " of the flood\r\n";
    const QList<std::pair<QString, QByteArray>> parts{
        {QStringLiteral("1mb_no_line_end"), QByteArray(1024 * 1024, 'x')},
        {QStringLiteral("8mb_one_write"), QByteArray(8 * 1024 * 1024, 'y')},
        {QStringLiteral("64kb_random"), random},
        {QStringLiteral("10000_lines"), lines},
    };
    QList<Flood> list;
    for (const auto &[name, flood] : parts)
        list << Flood{name, flood + "\r\n" + spotLine};
    return list;
}

struct Measured
{
    bool whole = false;
    double worstMs = 0;
    double idleWorstMs = 0;
    double seconds = 0;
    int passes = 0;
};

int tableRows(const DxWidget &panel)
{
    const auto *model = panel.findChild<QAbstractItemModel *>(QStringLiteral("dxTableModel"));
    return model ? model->rowCount() : -1;
}

bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer wait;
    wait.start();
    while (!done()) {
        if (wait.elapsed() > floodLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// One flood on a fresh panel, then the idle reference on the same panel.
Measured measure(QTcpServer &server, const Flood &flood)
{
    Measured measured;
    DxWidget panel;
    panel.resize(900, 600);
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        return measured;
    std::unique_ptr<QTcpSocket> peer(connectPanel(panel, server));
    if (!peer)
        return measured;

    // What the panel does once (lookups prepared, fonts loaded, the console first shown) is done
    // before the probe starts.
    auto *pages = panel.findChild<QComboBox *>(QStringLiteral("viewModeCombo"));
    auto *console = panel.findChild<QPlainTextEdit *>(QStringLiteral("log"));
    auto *client = panel.findChild<DxClusterClient *>(QStringLiteral("clusterClient"));
    if (!pages || !console || !client)
        return measured;
    peer->write(warmUpLine);
    if (!waitUntil([&panel] { return tableRows(panel) == 1; }))
        return measured;
    pages->setCurrentIndex(4);
    console->repaint();
    console->clear();
    pages->setCurrentIndex(0);

    int spots = 0;
    QObject::connect(&panel, &DxWidget::newSpot, &panel, [&spots](const DxSpot &spot) {
        spots += spot.callsign == QLatin1String("JA1ABC") ? 1 : 0;
    });
    qsizetype readBytes = 0;
    QObject::connect(client, &DxClusterClient::receivePassDone, &panel, [&](qsizetype bytes) {
        readBytes += bytes;
        ++measured.passes;
    });

    EventLoopProbe probe;
    QElapsedTimer took;
    took.start();
    probe.start();
    peer->write(flood.payload);
    const bool arrived = waitUntil([&] { return spots == 1 && readBytes == flood.payload.size(); });
    pages->setCurrentIndex(4);
    console->repaint();
    probe.stop();
    measured.seconds = double(took.nsecsElapsed()) / 1e9;
    measured.worstMs = probe.worstLatenessMs();
    measured.whole = arrived && panel.pendingLineBytes() == 0 && tableRows(panel) == 2;
    if (!measured.whole) {
        std::fprintf(stderr, "%s: spot %d, %lld of %lld bytes read, %lld bytes of a line left\n",
                     qPrintable(flood.name), spots, qlonglong(readBytes), qlonglong(flood.payload.size()),
                     qlonglong(panel.pendingLineBytes()));
        return measured;
    }

    measured.idleWorstMs = EventLoopProbe::idleWorstLatenessMs(std::max<qint64>(took.elapsed(), minIdleMs));
    return measured;
}

int runClusterFloodBench(const QStringList &args)
{
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    if (runs < 1) {
        std::fprintf(stderr, "usage: tuvo-bench clusterflood [--runs N]\n");
        return 2;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    const std::unique_ptr<TestDatabase> db = FormTestSetup::openLog();
    if (!db || !FormTestSetup::startEmpty()) {
        std::fprintf(stderr, "cannot open the log\n");
        return 1;
    }
    StationProfile station;
    station.profile_name = QStringLiteral("Cluster");
    station.callsign = QStringLiteral("OK1TST");
    station.locator = QStringLiteral("JO62");
    FormTestSetup::useStations({station}, station.profile_name);
    QTcpServer server;
    if (!listenAsOnlyCluster(server))
        return 1;
    TUVO_STORED(LogParam::setDXCLastServer(QString()));
    TUVO_STORED(LogParam::setDXCAutoconnect(false));
    TUVO_STORED(LogParam::setDXCKeepQSOs(false));

    const QList<Flood> list = floods();
    QJsonArray results;
    LatenessFigures lateness(goalMs);
    int broken = 0;
    for (const Flood &flood : list) {
        QList<double> worst;
        QList<double> idle;
        QList<double> seconds;
        QList<double> passes;
        for (int run = 0; run < runs; ++run) {
            const Measured measured = measure(server, flood);
            if (!measured.whole) {
                ++broken;
                break;
            }
            worst << measured.worstMs;
            idle << measured.idleWorstMs;
            seconds << measured.seconds;
            passes << measured.passes;
        }
        results.append(lateness.addCase({{QStringLiteral("flood"), flood.name},
                                         {QStringLiteral("bytes"), double(flood.payload.size())},
                                         {QStringLiteral("seconds_median"), median(seconds)},
                                         {QStringLiteral("passes_median"), median(passes)}},
                                        worst, idle));
    }

    QJsonObject figures{
        {QStringLiteral("mode"), QStringLiteral("clusterflood")},
        {QStringLiteral("runs"), runs},
        {QStringLiteral("floods"), results},
        {QStringLiteral("not_taken_whole"), broken},
    };
    lateness.addSummary(figures);
    printJson(figures);
    return broken == 0 ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(clusterflood, runClusterFloodBench)
