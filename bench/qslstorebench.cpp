// tuvo-bench qslstore FILE [--cards N] [--kb N] [--runs N] [--cty FILE]: imports an ADI log (as
// `tuvo-bench generate` writes one) into a fresh database, stores N cards (default 5000) of the
// given size (default 100 KB) on the newest contacts, alternating paper and eQSL, then times the
// gallery's filter values, each gallery list and reading one card's bytes. Medians in
// milliseconds; one JSON line. The exit code is not 0 only when the mode could not run.
#include <QElapsedTimer>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "benchcards.h"
#include "benchlog.h"
#include "benchregistry.h"
#include "data/qslstorage.h"

namespace {

// Calls function runs times and returns the median wall time in milliseconds. The function's
// result is discarded.
template<typename Function> double medianMs(int runs, Function function)
{
    QList<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        function();
        times << double(timer.nsecsElapsed()) / 1e6;
    }
    return median(times);
}

int runQslStoreBench(const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tuvo-bench qslstore FILE [--cards N] [--kb N] [--runs N] [--cty FILE]\n");
        return 2;
    }
    // A missing or non-numeric value converts to 0, and the max turns that into 1.
    const int cards = std::max(1, optionValue(args, QStringLiteral("--cards"), QStringLiteral("5000")).toInt());
    const int kilobytes = std::max(1, optionValue(args, QStringLiteral("--kb"), QStringLiteral("100")).toInt());
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("10")).toInt());

    QTemporaryDir dir;
    const qint64 contacts = importBenchLog(dir, args);
    if (contacts <= 0)
        return 1;

    // This may return fewer ids than cards, which is why the reads further down take the index
    // modulo ids.size().
    const QList<quint64> ids = newestContactIds(cards);
    if (ids.isEmpty())
        return 1;

    // A fixed seed of 42 makes every run store the same payload.
    QByteArray bytes(kilobytes * 1024, Qt::Uninitialized);
    QRandomGenerator generator(42);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));

    QSLStorage storage;
    if (!storeBenchCards(storage, ids, cards, [&bytes](int i, QSLObject &card) {
            card.name = QStringLiteral("card-%1.jpg").arg(i);
            // Setting the first byte to the card's index (its low eight bits) makes consecutive
            // cards differ in content. All cards still have the same size.
            bytes[0] = char(i);
            card.data = bytes;
        }))
        return 1;

    // Each gallery filter is timed with the first value of its list. The year is the greatest key
    // in yearMonths and the month is the first entry under it. An empty list gives an empty
    // string, or 0 for the DXCC.
    const QSLStorage::FilterValues values = storage.getDistinctFilterValues();
    const QString band = values.bands.value(0);
    const QString mode = values.modes.value(0);
    const QString continent = values.continents.value(0);
    const int dxcc = values.countries.isEmpty() ? 0 : values.countries.first();
    const QString year = values.yearMonths.isEmpty() ? QString() : values.yearMonths.lastKey();
    const QString month = year.isEmpty() ? QString() : values.yearMonths.value(year).value(0);

    QJsonObject figures;
    qsizetype listed = 0;
    figures.insert(QStringLiteral("filter_values_ms"), medianMs(runs, [&] { storage.getDistinctFilterValues(); }));
    // Only the unfiltered list keeps its result. Its size is checked against cards after all the
    // timings.
    figures.insert(QStringLiteral("all_ms"), medianMs(runs, [&] { listed = storage.getGalleryItems().size(); }));
    figures.insert(QStringLiteral("band_ms"), medianMs(runs, [&] { storage.getGalleryItemsByBand(band); }));
    figures.insert(QStringLiteral("mode_ms"), medianMs(runs, [&] { storage.getGalleryItemsByMode(mode); }));
    figures.insert(QStringLiteral("continent_ms"), medianMs(runs, [&] { storage.getGalleryItemsByContinent(continent); }));
    figures.insert(QStringLiteral("dxcc_ms"), medianMs(runs, [&] { storage.getGalleryItemsByDxcc(dxcc); }));
    figures.insert(QStringLiteral("year_ms"), medianMs(runs, [&] { storage.getGalleryItemsByYear(year); }));
    figures.insert(QStringLiteral("year_month_ms"),
                   medianMs(runs, [&] { storage.getGalleryItemsByYearMonth(year, month); }));
    figures.insert(QStringLiteral("favorites_ms"), medianMs(runs, [&] { storage.getGalleryItemsFavorite(); }));
    int next = 0;
    bool bytesOk = true;
    // Reads are done at least 50 times. Stepping by 7919 spreads them over the cards: with 5000
    // cards, next = 0, 1, 2 reads cards 0, 2919 and 838. The name card-i.jpg and the parity
    // argument must match how card i was stored.
    figures.insert(QStringLiteral("card_bytes_ms"), medianMs(std::max(runs, 50), [&] {
                       const int i = (next++ * 7919) % cards;
                       const QByteArray read = storage.getQSLData(ids.at(i % ids.size()), i % 2,
                                                                  QStringLiteral("card-%1.jpg").arg(i));
                       // Only the size is compared, and one mismatch spoils the whole run.
                       bytesOk = bytesOk && read.size() == bytes.size();
                   }));
    // A short listing or a wrong size ends with exit code 1 and no JSON output.
    if (!bytesOk || listed != cards) {
        std::fprintf(stderr, "the store did not give back what was stored (%lld of %d listed)\n",
                     static_cast<long long>(listed), cards);
        return 1;
    }
    figures.insert(QStringLiteral("contacts"), contacts);
    figures.insert(QStringLiteral("cards"), cards);
    figures.insert(QStringLiteral("card_kb"), kilobytes);
    figures.insert(QStringLiteral("runs"), runs);
    figures.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(figures);
    return 0;
}

} // namespace

// Registers runQslStoreBench as the qslstore mode.
TUVO_BENCH_MODE(qslstore, runQslStoreBench)
