// tuvo-bench gallery [--contacts N] [--cards N] [--scans N] [--pdfs N] [--kb N] [--scan-kb N]
// [--runs N] [--cty FILE]: the QSL card gallery, offscreen, on a generated log (default 100,000
// contacts) with N cards (default 5000) on the newest contacts: JPEGs of about --kb KB (100),
// --scans JPEG scans of about --scan-kb KB (200 of 2048) on the very newest, so that the first
// screen holds them, and --pdfs small PDFs (50) among the rest. Times building the dialog with
// its first list, the first screen's thumbnails (newest first: the scans; oldest first: the
// small JPEGs), one search pass and one thumbnail run per scroll step; the resident memory of
// the freshly opened dialog and after scrolling through every card. Milliseconds and MiB; one
// JSON line. The exit code is not 0 only when the mode could not run.
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "benchcards.h"
#include "benchlog.h"
#include "benchregistry.h"
#include "data/qslstorage.h"
#include "ui/qslgallerydialog.h"

// Reaches the gallery's parts that a measurement needs.
class GalleryBench
{
public:
    static QListWidget *list(QSLGalleryDialog &dialog) { return dialog.findChild<QListWidget *>(QStringLiteral("cardListWidget")); }
    static void loadThumbnails(QSLGalleryDialog &dialog) { dialog.loadVisibleThumbnails(); }
    static void search(QSLGalleryDialog &dialog, const QString &text)
    {
        const QSignalBlocker blocker(dialog.findChild<QLineEdit *>(QStringLiteral("searchEdit")));
        dialog.findChild<QLineEdit *>(QStringLiteral("searchEdit"))->setText(text);
        dialog.applySearchFilter();
    }
    static QPixmap thumbnail(QSLGalleryDialog &dialog, const QByteArray &data, const QString &name)
    {
        return dialog.createThumbnail(data, name);
    }
    static void sortBy(QSLGalleryDialog &dialog, int entry) { dialog.findChild<QComboBox *>(QStringLiteral("sortCombo"))->setCurrentIndex(entry); }
};

namespace {

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A photo-like JPEG of about the given size: soft colour fields with grain, its pixel size
// adjusted until the file comes near the target.
QByteArray jpegOfSize(int kilobytes, quint32 seed)
{
    QRandomGenerator generator(seed);
    double scale = std::sqrt(kilobytes / 100.0);
    QByteArray bytes;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const QSize size(qMax(32, int(900 * scale)), qMax(24, int(600 * scale)));
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        for (int band = 0; band < 12; ++band)
            painter.fillRect(QRect(0, band * size.height() / 12, size.width(), size.height() / 12 + 1),
                             QColor::fromHsv(int(generator.bounded(360)), 120, 200));
        painter.end();
        for (int y = 0; y < size.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                const int grain = int(generator.bounded(40)) - 20;
                const QRgb p = line[x];
                line[x] = qRgb(qBound(0, qRed(p) + grain, 255), qBound(0, qGreen(p) + grain, 255),
                               qBound(0, qBlue(p) + grain, 255));
            }
        }
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 85);
        const double ratio = double(kilobytes * 1024) / double(qMax<qsizetype>(1, bytes.size()));
        if (ratio > 0.85 && ratio < 1.15)
            break;
        scale *= std::sqrt(ratio);
    }
    return bytes;
}

QByteArray smallPdf(int i)
{
    return QStringLiteral("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n%% card %1\ntrailer << /Root 1 0 R >>\n%%EOF\n")
        .arg(i)
        .toLatin1();
}

int runGalleryBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    const int cards = optionValue(args, QStringLiteral("--cards"), QStringLiteral("5000")).toInt();
    const int scans = optionValue(args, QStringLiteral("--scans"), QStringLiteral("200")).toInt();
    const int pdfs = optionValue(args, QStringLiteral("--pdfs"), QStringLiteral("50")).toInt();
    const int kilobytes = optionValue(args, QStringLiteral("--kb"), QStringLiteral("100")).toInt();
    const int scanKilobytes = optionValue(args, QStringLiteral("--scan-kb"), QStringLiteral("2048")).toInt();
    const int runs = optionValue(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt();
    if (contacts < 1 || cards < 1 || scans < 0 || pdfs < 0 || scans + pdfs > cards || kilobytes < 1
        || scanKilobytes < 1 || runs < 1) {
        std::fprintf(stderr, "usage: tuvo-bench gallery [--contacts N] [--cards N] [--scans N] [--pdfs N] [--kb N] "
                             "[--scan-kb N] [--runs N] [--cty FILE]\n");
        return 2;
    }

    QTemporaryDir dir;
    const qint64 stored = importGeneratedLog(dir, contacts, args);
    if (stored <= 0)
        return 1;

    const QList<quint64> ids = newestContactIds(cards);
    if (ids.size() < cards) {
        std::fprintf(stderr, "the log has fewer contacts than cards\n");
        return 1;
    }

    QList<QByteArray> photos;
    for (quint32 seed = 1; seed <= 8; ++seed)
        photos << jpegOfSize(kilobytes, seed);
    QList<QByteArray> scanBytes;
    if (scans > 0) {
        for (quint32 seed = 101; seed <= 102; ++seed)
            scanBytes << jpegOfSize(scanKilobytes, seed);
    }

    // Scans on the newest contacts; PDFs spread among the others.
    const int pdfEvery = pdfs > 0 ? qMax(1, (cards - scans) / pdfs) : 0;
    int pdfCount = 0;
    qint64 storedBytes = 0;
    QSLStorage storage;
    const bool storedAll = storeBenchCards(storage, ids, cards, [&](int i, QSLObject &card) {
        if (i < scans) {
            card.name = QStringLiteral("scan-%1.jpg").arg(i);
            card.data = scanBytes.at(i % scanBytes.size());
        } else if (pdfEvery > 0 && pdfCount < pdfs && (i - scans) % pdfEvery == pdfEvery - 1) {
            card.name = QStringLiteral("card-%1.pdf").arg(i);
            card.data = smallPdf(i);
            ++pdfCount;
        } else {
            card.name = QStringLiteral("card-%1.jpg").arg(i);
            card.data = photos.at(i % photos.size());
        }
        storedBytes += card.data.size();
    });
    if (!storedAll)
        return 1;

    QJsonObject figures;
    QElapsedTimer timer;
    QList<double> queryTimes;
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        storage.getGalleryItems();
        queryTimes << msSince(timer);
    }
    figures.insert(QStringLiteral("list_query_ms"), median(queryTimes));
    const double rssBefore = currentRssMb();

    // CPU time of this thread beside the wall-clock time: on a busy machine the first tells
    // what the work costs.
    double cpu = cpuSeconds(true);
    timer.restart();
    auto dialog = std::make_unique<QSLGalleryDialog>();
    figures.insert(QStringLiteral("dialog_ms"), msSince(timer));
    figures.insert(QStringLiteral("dialog_cpu_ms"), (cpuSeconds(true) - cpu) * 1000.0);
    QListWidget *list = GalleryBench::list(*dialog);
    if (list->count() != cards) {
        std::fprintf(stderr, "the gallery lists %d of %d cards\n", int(list->count()), cards);
        return 1;
    }
    dialog->show();
    cpu = cpuSeconds(true);
    timer.restart();
    GalleryBench::loadThumbnails(*dialog);
    figures.insert(QStringLiteral("first_screen_ms"), msSince(timer));
    figures.insert(QStringLiteral("first_screen_cpu_ms"), (cpuSeconds(true) - cpu) * 1000.0);
    int firstScreenCards = 0;
    for (int row = 0; row < list->count(); ++row)
        firstScreenCards += list->item(row)->data(QSLGalleryDialog::ThumbnailLoadedRole).toBool();
    figures.insert(QStringLiteral("first_screen_cards"), firstScreenCards);
    // One scan's parts: its bytes from the store, and its thumbnail.
    if (scans > 0) {
        QList<double> readTimes;
        QList<double> thumbnailTimes;
        for (int i = 0; i < qMin(scans, 10); ++i) {
            timer.restart();
            const QByteArray scan = storage.getQSLData(ids.at(i), i % 2, QStringLiteral("scan-%1.jpg").arg(i));
            readTimes << msSince(timer);
            timer.restart();
            GalleryBench::thumbnail(*dialog, scan, QStringLiteral("scan.jpg"));
            thumbnailTimes << msSince(timer);
        }
        figures.insert(QStringLiteral("scan_read_ms"), median(readTimes));
        figures.insert(QStringLiteral("scan_thumbnail_ms"), median(thumbnailTimes));
    }
    QCoreApplication::processEvents();
    const double rssOpen = currentRssMb();
    const double heapOpen = heapInUseMb();

    const QStringList needles = {QStringLiteral("1"), QStringLiteral(" ab "), QStringLiteral("K"), QStringLiteral("ZZ9"),
                                 QString()};
    QList<double> searchTimes;
    for (int run = 0; run < runs; ++run) {
        for (const QString &needle : needles) {
            timer.restart();
            GalleryBench::search(*dialog, needle);
            searchTimes << msSince(timer);
        }
    }
    figures.insert(QStringLiteral("search_ms"), median(searchTimes));
    figures.insert(QStringLiteral("search_max_ms"), percentile(searchTimes, 1.0));

    // Scrolling through every card, one viewport at a time, as the debounced loader would.
    QScrollBar *scrollBar = list->verticalScrollBar();
    const int step = qMax(1, list->viewport()->height());
    QList<double> scrollTimes;
    double rssPeak = rssOpen;
    for (int value = 0; value <= scrollBar->maximum() + step; value += step) {
        scrollBar->setValue(value);
        timer.restart();
        GalleryBench::loadThumbnails(*dialog);
        scrollTimes << msSince(timer);
        QCoreApplication::processEvents();
        rssPeak = qMax(rssPeak, currentRssMb());
    }
    const double rssScrolled = currentRssMb();
    figures.insert(QStringLiteral("scroll_step_ms"), median(scrollTimes));
    figures.insert(QStringLiteral("scroll_step_p95_ms"), percentile(scrollTimes, 0.95));
    figures.insert(QStringLiteral("scroll_steps"), scrollTimes.size());

    // The first screen of small JPEGs: oldest first.
    timer.restart();
    GalleryBench::sortBy(*dialog, 1);
    figures.insert(QStringLiteral("rebuild_ms"), msSince(timer));
    scrollBar->setValue(0);
    timer.restart();
    GalleryBench::loadThumbnails(*dialog);
    figures.insert(QStringLiteral("first_screen_jpeg_ms"), msSince(timer));

    figures.insert(QStringLiteral("rss_before_dialog_mb"), rssBefore);
    figures.insert(QStringLiteral("rss_open_mb"), rssOpen);
    figures.insert(QStringLiteral("rss_scrolled_mb"), rssScrolled);
    figures.insert(QStringLiteral("rss_growth_mb"), rssScrolled - rssOpen);
    figures.insert(QStringLiteral("rss_peak_growth_mb"), rssPeak - rssOpen);
    figures.insert(QStringLiteral("heap_growth_mb"), heapInUseMb() - heapOpen);
    dialog.reset();

    figures.insert(QStringLiteral("contacts"), stored);
    figures.insert(QStringLiteral("cards"), cards);
    figures.insert(QStringLiteral("scans"), scans);
    figures.insert(QStringLiteral("pdfs"), pdfCount);
    figures.insert(QStringLiteral("card_kb"), photos.isEmpty() ? 0 : int(photos.first().size() / 1024));
    figures.insert(QStringLiteral("scan_kb"), scanBytes.isEmpty() ? 0 : int(scanBytes.first().size() / 1024));
    figures.insert(QStringLiteral("stored_mb"), double(storedBytes) / (1024.0 * 1024.0));
    figures.insert(QStringLiteral("runs"), runs);
    printJson(figures);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(gallery, runGalleryBench)
