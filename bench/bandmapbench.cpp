// tuvo-bench bandmap [--contacts N] [--spots S] [--runs R] [--cty FILE]: the band map in a
// contest. A generated log of N contacts (default 100000) is imported; S spots (default 20000,
// a tenth of them on 20 m) of the log's entities go into the VFO window on 20 m, offscreen, on a
// frozen clock so that no spot rebuilds the labels by itself. Measured, as medians of R runs:
// one label rebuild; a whole redraw at zoom 6; the densest scale (80 m, zoom 6); the same label
// rebuild with two extra windows open on 20 m; the upkeep after a stored contact (rebuild
// included); recalculateDxccStatus after the status cache was cleared; and the time of one
// addSpot without a rebuild. One JSON line; the exit code is not 0 only when the mode could not
// run or drew a wrong number of labels.
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "benchlog.h"
#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "common/stored.h"
#include "core/logparam.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "ui/bandmapwidget.h"

namespace {

QList<int> logEntities()
{
    QList<int> entities;
    QSqlQuery query;
    if (query.exec(QStringLiteral("SELECT DISTINCT dxcc FROM contacts WHERE dxcc IS NOT NULL AND dxcc > 0"))) {
        while (query.next())
            entities << query.value(0).toInt();
    }
    return entities;
}

QList<DxSpot> generateSpots(int count, const QStringList &calls, const QList<int> &entities, const QDateTime &now)
{
    QRandomGenerator random(72);
    const QList<Band> bands = BandPlan::bandsList(true, true);
    const Band twenty = BandPlan::bandName2Band(QStringLiteral("20m"));
    const QStringList groups = {QStringLiteral("CW"), QStringLiteral("PHONE"), QStringLiteral("DIGITAL"),
                                QStringLiteral("FTx")};
    const DxccStatus statuses[] = {DxccStatus::NewEntity, DxccStatus::NewBand, DxccStatus::NewMode,
                                   DxccStatus::NewBandMode, DxccStatus::NewSlot, DxccStatus::Worked,
                                   DxccStatus::Confirmed};
    QList<DxSpot> spots;
    spots.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Band band = i % 10 == 0 ? twenty : bands.at(random.bounded(int(bands.size())));
        DxSpot spot;
        // Whole 100 Hz steps, as skimmers report them.
        const qint64 steps = qint64((band.end - band.start) * 10000.0);
        spot.freq = band.start + double(random.bounded(steps + 1)) / 10000.0;
        spot.band = band.name;
        spot.callsign = calls.at(random.bounded(int(calls.size())));
        spot.spotter = QStringLiteral("SK%1IM").arg(i % 9);
        spot.comment = QStringLiteral("CQ %1 dB %2 WPM").arg(random.bounded(40)).arg(random.bounded(15, 40));
        spot.modeGroupString = groups.at(random.bounded(int(groups.size())));
        spot.bandPlanMode = BandPlan::freq2BandMode(spot.freq);
        spot.dateTime = now;
        spot.dxcc.dxcc = entities.at(random.bounded(int(entities.size())));
        spot.status = statuses[random.bounded(7)];
        spots << spot;
    }
    return spots;
}

QSqlRecord contactRecord(const DxSpot &spot)
{
    QSqlRecord record;
    const auto add = [&record](const QString &name, const QVariant &value) {
        record.append(QSqlField(name, value.metaType()));
        record.setValue(name, value);
    };
    add(QStringLiteral("callsign"), spot.callsign);
    add(QStringLiteral("dxcc"), spot.dxcc.dxcc);
    add(QStringLiteral("band"), spot.band);
    add(QStringLiteral("mode"), QStringLiteral("CW"));
    return record;
}


int runBandmapBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    const int spotCount = optionValue(args, QStringLiteral("--spots"), QStringLiteral("20000")).toInt();
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    if (contacts < 1 || spotCount < 10 || runs < 1) {
        std::fprintf(stderr, "usage: tuvo-bench bandmap [--contacts N] [--spots S] [--runs R] [--cty FILE]\n");
        return 2;
    }

    QTemporaryDir dir;
    const qint64 stored = importGeneratedLog(dir, contacts, args);
    if (stored < 0)
        return 1;
    const QList<int> entities = logEntities();
    QStringList calls = CtyFileLoader::variedCallsigns(4000, 72);
    if (entities.isEmpty() || calls.isEmpty()) {
        std::fprintf(stderr, "the log has no entities\n");
        return 1;
    }

    // A frozen clock: every spot arrives within the second after the first rebuild.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    BandmapWidget::setClock([now] { return now; });
    const QList<DxSpot> spots = generateSpots(spotCount, calls, entities, now);

    BandmapWidget vfo;
    vfo.resize(290, 700);
    vfo.show();
    QCoreApplication::processEvents();
    vfo.updateTunedFrequency(VFO1, 14.1, 14.1, 14.1);
    vfo.setZoom(0);
    vfo.updateStations();

    QList<double> addUs;
    addUs.reserve(spots.size());
    for (const DxSpot &spot : spots) {
        QElapsedTimer one;
        one.start();
        vfo.addSpot(spot);
        addUs << double(one.nsecsElapsed()) / 1e3;
    }
    const unsigned int pending = vfo.pendingSpots();

    const Band twenty = BandPlan::bandName2Band(QStringLiteral("20m"));
    int bandSpots = 0;
    for (auto it = BandmapWidget::spots().lowerBound(twenty.start);
         it != BandmapWidget::spots().cend() && it.key() <= twenty.end; ++it)
        ++bandSpots;

    const double rebuildMs = medianTimeMs([&vfo] { vfo.updateStations(); }, runs);
    const int labels = int(vfo.spotTexts().size());

    vfo.setZoom(6);
    const double updateZoom6Ms = medianTimeMs([&vfo] { vfo.update(); }, runs);

    const DxSpot worked = spots.at(0);
    const double upkeepMs = medianTimeMs([&vfo, &worked] { vfo.updateSpotsStatusWhenQSOAdded(contactRecord(worked)); }, runs);

    const double recalcMs = medianTimeMs(
        [&vfo] {
            Data::instance()->clearDXCCStatusCache();
            vfo.recalculateDxccStatus();
        },
        1);

    vfo.setZoom(0);
    double rebuild3Ms = 0;
    {
        BandmapWidget first(QStringLiteral("bandmap1"), twenty);
        BandmapWidget second(QStringLiteral("bandmap2"), twenty);
        for (BandmapWidget *extra : {&first, &second}) {
            extra->resize(290, 700);
            extra->show();
            QObject::connect(&vfo, &BandmapWidget::spotsUpdated, extra, &BandmapWidget::updateStations);
        }
        QCoreApplication::processEvents();
        rebuild3Ms = medianTimeMs([&vfo] { vfo.updateStations(); }, runs);
    }

    // The densest scale: 80 m at zoom 6 in an extra window (5,000 ticks).
    TUVO_STORED(LogParam::setBandmapZoom(QStringLiteral("bandmap3"), QStringLiteral("80m"), 6));
    BandmapWidget dense(QStringLiteral("bandmap3"), BandPlan::bandName2Band(QStringLiteral("80m")));
    const double denseMs = medianTimeMs([&dense] { dense.update(); }, runs);

    BandmapWidget::setClock({});

    QJsonObject figures;
    figures.insert(QStringLiteral("contacts"), stored);
    figures.insert(QStringLiteral("spots"), int(BandmapWidget::spots().size()));
    figures.insert(QStringLiteral("band_spots"), bandSpots);
    figures.insert(QStringLiteral("labels"), labels);
    figures.insert(QStringLiteral("pending"), int(pending));
    figures.insert(QStringLiteral("rebuild_ms"), rebuildMs);
    figures.insert(QStringLiteral("update_zoom6_ms"), updateZoom6Ms);
    figures.insert(QStringLiteral("dense_scale_ms"), denseMs);
    figures.insert(QStringLiteral("rebuild_3windows_ms"), rebuild3Ms);
    figures.insert(QStringLiteral("add_spot_median_us"), median(addUs));
    figures.insert(QStringLiteral("add_spot_max_us"), *std::max_element(addUs.cbegin(), addUs.cend()));
    figures.insert(QStringLiteral("upkeep_ms"), upkeepMs);
    figures.insert(QStringLiteral("recalc_status_ms"), recalcMs);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return labels == bandSpots ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(bandmap, runBandmapBench)
