// tuvo-bench alerts [--contacts N] [--rules R] [--bursts B] [--cty FILE] [--trace]: a busy FT8 period
// against the alert rules. A generated log of N contacts (default 100000) is imported with the
// country file; R rules of every kind (default 50) are stored; B bursts (default 20) of 200 CQ
// decodes, sent by four programs at once, reach a real WSJT-X receiver on 127.0.0.1. The
// WSJT-X panel, shown offscreen, turns each into a CQ spot with its lookups (entity, status,
// dupe, clubs, POTA park, distance), lists those its filter passes in its sorted table and
// repaints it; the spot is evaluated, and the CQ spot and its alerts are notified to a
// listener on the loopback.
// Then the evaluator alone runs over the same spots, and the alert panel, shown with aging off,
// takes an alert per spot until it holds 2,000 rows and merges as many again (timed on their own,
// then once more with the events processed and the table painted after each); a saved contact
// then refreshes all its rows. One JSON line; the exit code is not 0
// only when the mode could not run. --trace writes each burst's time to standard error.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "common/stored.h"
#include "link/alertevaluator.h"
#include "link/alertrule.h"
#include "core/logparam.h"
#include "link/networknotification.h"
#include "link/wsjtxudpreceiver.h"
#include "data/data.h"
#include "ui/alertwidget.h"
#include "ui/wsjtxwidget.h"
#include "alerts/wsjtxtraffic.h"

namespace {

constexpr int burstSize = 200;
constexpr int programs = 4;

// Rules of every kind, each with one condition of its kind on spots of something new.
void storeRules(int count)
{
    const QStringList callPatterns{"^K", "^DL", "^JA", "^VK", "^PY", "0$", "[0-9]{2}", "^(F|G|I)[0-9]", "^UA", "/P$"};
    const QStringList commentPatterns{"JN", "CQ DX", "POTA", "^CQ [A-Z]{2} ", "IO9"};
    const QStringList bandLists{"NOTHING|20m|40m", "NOTHING|6m", "NOTHING|6mm|20m", "*", "NOTHING|160m|80m"};
    const QStringList modeLists{"NOTHING|FTx", "NOTHING|CW|DIGITAL", "NOTHING|PHONE"};
    const QStringList continentLists{"NOTHING|OC", "NOTHING|EU|AF", "NOTHING|SA", "NOTHING|NA|AS"};
    const QList<int> statusMaps{1, 2 | 4, 8, 16, 16 | 32, 6};
    const QStringList members{"AGCW,FOC", "HSC", "*,CWOPS"};
    const QList<int> countries{291, 230, 339, 150, 100, 503};

    for (int i = 0; i < count; ++i) {
        AlertRule rule;
        rule.ruleName = QStringLiteral("rule %1").arg(i, 3, 10, QLatin1Char('0'));
        rule.enabled = i % 17 != 16;
        rule.sourceMap = i % 11 == 10 ? 1 : 3;
        rule.dxCountry = 0;
        // What operators watch for: something new (entity, band, mode or slot).
        rule.dxLogStatusMap = 1 | 2 | 4 | 8;
        rule.dxContinent = rule.spotterContinent = rule.mode = rule.band = QStringLiteral("*");
        rule.dxMember = QStringList{QStringLiteral("*")};
        rule.spotterCountry = 0;
        const int round = i / 10;
        switch (i % 10) {
        case 0: rule.dxCallsign = callPatterns.at(round % callPatterns.size()); break;
        case 1: rule.dxComment = commentPatterns.at(round % commentPatterns.size()); break;
        case 2: rule.band = bandLists.at(round % bandLists.size()); break;
        case 3: rule.mode = modeLists.at(round % modeLists.size()); break;
        case 4:
            rule.dxContinent = continentLists.at(round % continentLists.size());
            rule.spotterContinent = QStringLiteral("NOTHING|EU");
            break;
        case 5: rule.dxLogStatusMap = statusMaps.at(round % statusMaps.size()); break;
        case 6: rule.dxMember = members.at(round % members.size()).split(QLatin1Char(',')); break;
        case 7:
            rule.cqz = 3 + round * 3;
            rule.ituz = round % 2 ? 0 : 6 + round * 5;
            break;
        case 8: rule.dxCountry = countries.at(round % countries.size()); break;
        case 9:
            rule.pota = true;
            rule.sota = round % 2;
            rule.dxComment = QStringLiteral("POTA");
            break;
        }
        rule.save();
    }
}

QString randomGrid(QRandomGenerator &random)
{
    QString grid;
    grid += QChar(u'A' + random.bounded(18));
    grid += QChar(u'A' + random.bounded(18));
    grid += QChar(u'0' + random.bounded(10));
    grid += QChar(u'0' + random.bounded(10));
    return grid;
}

// CQ messages as WSJT-X prints them, one callsign of the country file each.
QStringList cqMessages(int count)
{
    QRandomGenerator random(4242);
    QStringList messages;
    const QStringList calls = CtyFileLoader::variedCallsigns(count * 2, 77);
    for (const QString &raw : calls) {
        const QString call = raw.toUpper();
        if (call.contains(QLatin1Char(' ')) || call.size() > 11)
            continue;
        const int kind = random.bounded(10);
        const QString prefix = kind == 0 ? QStringLiteral("CQ DX ") : kind == 1 ? QStringLiteral("CQ POTA ") : QStringLiteral("CQ ");
        messages << prefix + call + QLatin1Char(' ') + randomGrid(random);
        if (messages.size() == count)
            break;
    }
    return messages;
}

QString programId(int program)
{
    return program == 0 ? QStringLiteral("WSJT-X") : QStringLiteral("WSJT-X - rx%1").arg(program);
}

// A notification listener on its own thread, so that nothing waits in a full socket buffer.
class Listener
{
public:
    Listener()
        : m_thread([this] { run(); })
    {
        while (m_port.load() == 0 && !m_failed.load())
            std::this_thread::yield();
    }
    ~Listener()
    {
        m_stop = true;
        m_thread.join();
    }
    quint16 port() const { return m_port.load(); }
    int received() const { return m_received.load(); }
    int alerts() const { return m_alerts.load(); }

private:
    void run()
    {
        QUdpSocket socket;
        if (!socket.bind(QHostAddress::LocalHost, 0)) {
            m_failed = true;
            return;
        }
        m_port = socket.localPort();
        QByteArray datagram;
        while (!m_stop.load()) {
            if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(20))
                continue;
            while (socket.hasPendingDatagrams()) {
                datagram.resize(int(socket.pendingDatagramSize()));
                socket.readDatagram(datagram.data(), datagram.size());
                ++m_received;
                if (datagram.contains("\"msgtype\":\"spotalert\""))
                    ++m_alerts;
            }
        }
    }

    std::atomic<quint16> m_port{0};
    std::atomic<bool> m_failed{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_received{0};
    std::atomic<int> m_alerts{0};
    std::thread m_thread;
};

struct PanelFigures
{
    int rows = 0;
    double insertP95Ms = 0;
    double mergeP95Ms = 0;
    double mergeEventsP95Ms = 0;
    double mergeEventsMaxMs = 0;
    double refreshMedianMs = 0;
    double refreshMaxMs = 0;
};

// The alert panel as the main window feeds it: every alert goes to addAlert, which also
// repaints the table. Spots are moved by 10 kHz per round through the list so that each makes
// a new row until the panel holds panelRows; the same alerts then merge into those rows.
PanelFigures runAlertPanel(const QList<WsjtxEntry> &spots)
{
    constexpr int panelRows = 2000;
    constexpr int refreshes = 20;
    PanelFigures figures;
    if (spots.isEmpty())
        return figures;

    TUVO_STORED(LogParam::setAlertAging(0));
    AlertWidget panel;
    panel.resize(900, 500);
    panel.show();

    QList<WsjtxEntry> stations;
    QSet<QString> callsigns;
    for (const WsjtxEntry &spot : spots) {
        if (!callsigns.contains(spot.callsign)) {
            callsigns.insert(spot.callsign);
            stations << spot;
        }
    }
    QList<SpotAlert> alerts;
    for (int i = 0; alerts.size() < panelRows; ++i) {
        SpotAlert alert;
        alert.source = i % 3 == 0 ? SpotAlert::DXSPOT : SpotAlert::WSJTXCQSPOT;
        alert.ruleNameList = {QStringLiteral("rule %1").arg(i % 7)};
        alert.spot = stations.at(i % stations.size());
        alert.spot.freq += 0.01 * double(i / stations.size());
        alerts << alert;
    }

    QList<double> insertMs, mergeMs;
    QElapsedTimer timer;
    for (QList<double> *times : {&insertMs, &mergeMs}) {
        for (const SpotAlert &alert : std::as_const(alerts)) {
            timer.start();
            panel.addAlert(alert);
            *times << double(timer.nsecsElapsed()) / 1e6;
        }
        QCoreApplication::processEvents();
    }
    figures.rows = panel.alertCount();
    figures.insertP95Ms = percentile(insertMs, 0.95);
    figures.mergeP95Ms = percentile(mergeMs, 0.95);
    // The same merges with the events processed after each, as alerts that arrive one by one:
    // every merge is laid out at once, and painted as the panel paints under a burst.
    QList<double> mergeEventsMs;
    for (const SpotAlert &alert : std::as_const(alerts)) {
        timer.start();
        panel.addAlert(alert);
        QCoreApplication::processEvents();
        mergeEventsMs << double(timer.nsecsElapsed()) / 1e6;
    }
    figures.mergeEventsP95Ms = percentile(mergeEventsMs, 0.95);
    figures.mergeEventsMaxMs = percentile(mergeEventsMs, 1.0);
    // A saved contact after the burst: the table paints again as it did before the burst.
    while (panel.alertRepaintsHeld())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    // A contact saved with the entity, band and callsign of rows of the panel.
    QList<double> refreshMs;
    for (int i = 0; i < refreshes; ++i) {
        const WsjtxEntry &spot = alerts.at(i % alerts.size()).spot;
        QSqlRecord record;
        for (const auto &[name, value] : {std::pair<QString, QVariant>{QStringLiteral("callsign"), spot.callsign},
                                          {QStringLiteral("dxcc"), spot.dxcc.dxcc},
                                          {QStringLiteral("band"), spot.band},
                                          {QStringLiteral("mode"), QStringLiteral("FT8")}}) {
            record.append(QSqlField(name, value.metaType()));
            record.setValue(name, value);
        }
        timer.start();
        panel.updateSpotsStatusWhenQSOAdded(record);
        QCoreApplication::processEvents();
        refreshMs << double(timer.nsecsElapsed()) / 1e6;
    }
    figures.refreshMedianMs = median(refreshMs);
    figures.refreshMaxMs = *std::max_element(refreshMs.cbegin(), refreshMs.cend());
    return figures;
}

int runAlertsBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    const int rules = optionValue(args, QStringLiteral("--rules"), QStringLiteral("50")).toInt();
    const int bursts = std::max(1, optionValue(args, QStringLiteral("--bursts"), QStringLiteral("20")).toInt());
    const bool trace = args.contains(QStringLiteral("--trace"));
    if (contacts < 0 || rules < 0) {
        std::fprintf(stderr, "usage: tuvo-bench alerts [--contacts N] [--rules R] [--bursts B] [--cty FILE]\n");
        return 2;
    }

    QTemporaryDir dir;
    const qint64 stored = importGeneratedLog(dir, contacts, args);
    if (stored < 0)
        return 1;

    storeRules(rules);
    addBenchStationProfile();
    // The panel asks the POTA spot cache of every CQ; no service is asked here.
    TUVO_STORED(LogParam::setPotaActivatorSpotsURL(QStringLiteral("http://127.0.0.1:9/")));

    Listener listener;
    if (listener.port() == 0) {
        std::fprintf(stderr, "cannot bind the notification listener\n");
        return 1;
    }
    const QString listenerEntry = QStringLiteral("127.0.0.1:%1").arg(listener.port());
    TUVO_STORED(NetworkNotification::saveNotifWSJTXCQSpotAddrs(listenerEntry));
    TUVO_STORED(NetworkNotification::saveNotifSpotAlertAddrs(listenerEntry));

    quint16 receiverPort = 0;
    {
        QUdpSocket probe;
        if (!probe.bind(QHostAddress::LocalHost, 0)) {
            std::fprintf(stderr, "no free UDP port\n");
            return 1;
        }
        receiverPort = probe.localPort();
    }
    TUVO_STORED(WsjtxUDPReceiver::saveConfigPort(receiverPort));
    TUVO_STORED(WsjtxUDPReceiver::saveConfigMulticastJoin(false));
    TUVO_STORED(WsjtxUDPReceiver::saveConfigForwardAddresses(QString()));

    WsjtxUDPReceiver receiver;
    AlertEvaluator evaluator;
    NetworkNotification notification;
    int alerts = 0;
    QObject::connect(&evaluator, &AlertEvaluator::spotAlert, &notification, &NetworkNotification::spotAlert);
    QObject::connect(&evaluator, &AlertEvaluator::spotAlert, &evaluator, [&alerts] { ++alerts; });

    // The WSJT-X panel makes the spots, then the evaluator and the notifications hear of them.
    // It is shown, so that its table is laid out and painted as the decodes come in.
    WsjtxWidget panel;
    panel.resize(900, 500);
    panel.show();
    auto *table = panel.findChild<QTableView *>(QStringLiteral("tableView"));
    int filteredSpots = 0;
    QObject::connect(&panel, &WsjtxWidget::filteredCQSpot, &panel, [&filteredSpots] { ++filteredSpots; });
    QObject::connect(&receiver, &WsjtxUDPReceiver::statusReceived, &panel, &WsjtxWidget::statusReceived);
    QObject::connect(&receiver, &WsjtxUDPReceiver::decodeReceived, &panel, &WsjtxWidget::decodeReceived);
    QObject::connect(&panel, &WsjtxWidget::CQSpot, &evaluator, &AlertEvaluator::WSJTXCQSpot);
    QObject::connect(&panel, &WsjtxWidget::CQSpot, &notification, &NetworkNotification::WSJTXCQSpot);
    int cqSpots = 0;
    QList<WsjtxEntry> entries;
    QObject::connect(&panel, &WsjtxWidget::CQSpot, &panel, [&](const WsjtxEntry &entry) {
        ++cqSpots;
        if (entries.size() < 20000)
            entries << entry;
    });
    // Counted after the panel has handled the decode.
    int decodes = 0;
    int statuses = 0;
    QObject::connect(&receiver, &WsjtxUDPReceiver::decodeReceived, &receiver, [&decodes] { ++decodes; });
    QObject::connect(&receiver, &WsjtxUDPReceiver::statusReceived, &receiver, [&statuses] { ++statuses; });

    {
        QUdpSocket program;
        for (int i = 0; i < programs; ++i)
            program.writeDatagram(ft8StatusDatagram(programId(i)), QHostAddress::LocalHost, receiverPort);
        QElapsedTimer timer;
        timer.start();
        while (statuses < programs && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (statuses < programs) {
            std::fprintf(stderr, "the WSJT-X receiver does not answer on port %u\n", unsigned(receiverPort));
            return 1;
        }
    }

    const QStringList messages = cqMessages(burstSize * 5);
    if (messages.size() < burstSize) {
        std::fprintf(stderr, "the country file gives too few callsigns\n");
        return 1;
    }

    QList<double> burstMs;
    int sent = 0;
    qint64 busyNs = 0;
    for (int burst = 0; burst < bursts; ++burst) {
        QList<QByteArray> datagrams[programs];
        for (int i = 0; i < burstSize; ++i) {
            const QString &message = messages.at((burst * burstSize + i) % messages.size());
            const int program = i % programs;
            datagrams[program] << ft8DecodeDatagram(programId(program), message, quint32(burst * 15000),
                                                 quint32(200 + i * 13));
        }
        const int target = decodes + burstSize;
        QElapsedTimer timer;
        timer.start();
        std::thread senders([&datagrams, receiverPort] {
            std::vector<std::thread> each;
            for (int program = 0; program < programs; ++program) {
                each.emplace_back([&datagrams, program, receiverPort] {
                    QUdpSocket socket;
                    for (const QByteArray &datagram : std::as_const(datagrams[program]))
                        socket.writeDatagram(datagram, QHostAddress::LocalHost, receiverPort);
                });
            }
            for (std::thread &thread : each)
                thread.join();
        });
        while (decodes < target && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        const qint64 ns = timer.nsecsElapsed();
        senders.join();
        sent += burstSize;
        busyNs += ns;
        burstMs << double(ns) / 1e6;
        if (trace)
            std::fprintf(stderr, "burst %d: %.1f ms\n", burst, double(ns) / 1e6);
        // Whatever straggles in belongs to this burst, not the next.
        QElapsedTimer settle;
        settle.start();
        while (decodes < target && settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }

    const int expectedNotifications = cqSpots + alerts;
    QElapsedTimer drain;
    drain.start();
    while (listener.received() < expectedNotifications && drain.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // The evaluator alone, over the spots the bursts made, and over their cluster parts.
    int evaluatorAlerts = 0;
    QObject::disconnect(&evaluator, &AlertEvaluator::spotAlert, nullptr, nullptr);
    QObject::connect(&evaluator, &AlertEvaluator::spotAlert, &evaluator, [&evaluatorAlerts] { ++evaluatorAlerts; });
    QList<WsjtxEntry> spots;
    while (!entries.isEmpty() && spots.size() < 20000)
        spots << entries;
    QList<DxSpot> clusterSpots(spots.cbegin(), spots.cend());
    QElapsedTimer evalTimer;
    evalTimer.start();
    for (const WsjtxEntry &spot : std::as_const(spots))
        evaluator.WSJTXCQSpot(spot);
    const double wsjtxSeconds = double(evalTimer.nsecsElapsed()) / 1e9;
    evalTimer.restart();
    for (const DxSpot &spot : std::as_const(clusterSpots))
        evaluator.dxSpot(spot);
    const double clusterSeconds = double(evalTimer.nsecsElapsed()) / 1e9;

    const PanelFigures panelFigures = runAlertPanel(spots);

    QJsonObject figures;
    figures.insert(QStringLiteral("contacts"), stored);
    figures.insert(QStringLiteral("rules"), rules);
    figures.insert(QStringLiteral("bursts"), bursts);
    figures.insert(QStringLiteral("decodes_sent"), sent);
    figures.insert(QStringLiteral("decodes"), decodes);
    figures.insert(QStringLiteral("cq_spots"), cqSpots);
    figures.insert(QStringLiteral("filtered_spots"), filteredSpots);
    figures.insert(QStringLiteral("table_rows"), table ? table->model()->rowCount() : -1);
    figures.insert(QStringLiteral("alerts"), alerts);
    figures.insert(QStringLiteral("notifications_expected"), expectedNotifications);
    figures.insert(QStringLiteral("notifications_received"), listener.received());
    figures.insert(QStringLiteral("alert_notifications_received"), listener.alerts());
    figures.insert(QStringLiteral("p95_burst_ms"), percentile(burstMs, 0.95));
    figures.insert(QStringLiteral("median_burst_ms"), median(burstMs));
    // The first burst asks the log for the status of every entity it meets; later ones mostly
    // find it cached.
    figures.insert(QStringLiteral("first_burst_ms"), burstMs.constFirst());
    figures.insert(QStringLiteral("max_burst_ms"), *std::max_element(burstMs.cbegin(), burstMs.cend()));
    figures.insert(QStringLiteral("decodes_per_s"), busyNs > 0 ? double(decodes) / (double(busyNs) / 1e9) : 0.0);
    figures.insert(QStringLiteral("evaluator_spots"), int(spots.size()));
    figures.insert(QStringLiteral("evaluator_spots_per_s"), wsjtxSeconds > 0 ? double(spots.size()) / wsjtxSeconds : 0.0);
    figures.insert(QStringLiteral("evaluator_cluster_spots_per_s"),
                   clusterSeconds > 0 ? double(clusterSpots.size()) / clusterSeconds : 0.0);
    figures.insert(QStringLiteral("evaluator_alerts"), evaluatorAlerts);
    figures.insert(QStringLiteral("panel_rows"), panelFigures.rows);
    figures.insert(QStringLiteral("panel_insert_p95_ms"), panelFigures.insertP95Ms);
    figures.insert(QStringLiteral("panel_merge_p95_ms"), panelFigures.mergeP95Ms);
    figures.insert(QStringLiteral("panel_merge_painted_p95_ms"), panelFigures.mergeEventsP95Ms);
    figures.insert(QStringLiteral("panel_merge_painted_max_ms"), panelFigures.mergeEventsMaxMs);
    figures.insert(QStringLiteral("panel_contact_refresh_median_ms"), panelFigures.refreshMedianMs);
    figures.insert(QStringLiteral("panel_contact_refresh_max_ms"), panelFigures.refreshMaxMs);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(alerts, runAlertsBench)
