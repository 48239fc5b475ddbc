// tuvo-bench qsllabels [--labels N] [--contacts N] [--cards N] [--runs N]: the QSL label renderer
// on N generated labels of four lines (default 40,000, what a 100,000-contact log yields) on
// "Avery 3664": the median time of one page rendered at 150 dpi, and the whole PDF printed at
// 300 dpi with its time and peak memory. Beside it, as reference, a plain QPrinter PDF of the
// same page count with the same rectangles and texts drawn directly. Then the print dialog on a
// fresh log of --contacts generated contacts (default 100,000) under one station callsign, so
// that its default filter selects them all: shown to its first preview, a refresh, a preview
// update, the PDF of all labels and --cards card images (default 100). One JSON line; exit code
// 1 when a PDF, the log or the dialog fails.
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "benchregistry.h"
#include "data/stationprofile.h"
#include "ui/qslprintlabeldialog.h"
#include "ui/qslprintlabelrenderer.h"

namespace {

// Builds count labels of four rows each, with every field derived from the index so that each run
// draws the same texts; the list is empty when count is zero or less.
QList<QSLLabelData> generatedLabels(int count)
{
    static const char *const bands[] = {"160M", "80M", "40M", "20M", "15M", "10M", "6M"};
    static const char *const modes[] = {"SSB", "CW", "FT8", "FT4", "RTTY"};
    QList<QSLLabelData> labels;
    labels.reserve(count);
    for (int i = 0; i < count; ++i) {
        QSLLabelData label;
        // The callsign is Q, the last digit of i, X and then i in base 36 right-aligned in four
        // characters, all upper-cased; for i = 37 that is "Q7X", two spaces and "11".
        label.callsign = QStringLiteral("Q%1X%2").arg(i % 10).arg(i, 4, 36).toUpper();
        for (int r = 0; r < 4; ++r) {
            // Each row has its own running number n = i * 4 + r, so the fields change from row to
            // row as well as from label to label.
            const int n = i * 4 + r;
            // Month 1 + n % 12 and day 1 + n % 28 always make a valid date; hour n % 24 and minute
            // n % 60 are two digits each. For i = 1, r = 0, n = 4 gives "2025-05-05", "04:04",
            // 15M, RTTY and PSE, since PSE stands whenever n is not a multiple of three.
            label.rows << QSLLabelRow{QStringLiteral("2025-%1-%2").arg(1 + n % 12, 2, 10, QLatin1Char('0')).arg(1 + n % 28, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("%1:%2").arg(n % 24, 2, 10, QLatin1Char('0')).arg(n % 60, 2, 10, QLatin1Char('0')),
                                      QLatin1String(bands[n % 7]), QLatin1String(modes[n % 5]),
                                      n % 3 ? QStringLiteral("PSE") : QStringLiteral("TNX"), QString()};
        }
        labels << label;
    }
    return labels;
}

// The same sheet drawn without the renderer: outline, callsign, captions and lines per label.
bool plainPdf(const QString &path, const QList<QSLLabelData> &labels, int pages)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(300);
    // A4 portrait at 300 dpi with zero margins, so painter coordinates start at the paper's edge.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                      QPageLayout::Millimeter, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Device pixels per millimetre at 300 dpi, about 11.81; every position below is given in
    // millimetres and multiplied by this.
    const double unit = 300 / 25.4;
    QFont sans;
    sans.setPointSizeF(7);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(8);
    for (int page = 0; page < pages; ++page) {
        // The first page exists once the painter has begun, so only the later pages call newPage.
        if (page > 0 && !printer.newPage())
            return false;
        // 24 labels per page, in three columns of 70 mm and eight rows of 33.8 mm; when the labels
        // run out the loop stops, so the last page may be only partly filled.
        for (int p = 0; p < 24; ++p) {
            const int index = page * 24 + p;
            if (index >= labels.size())
                break;
            const QSLLabelData &label = labels.at(index);
            // Column p % 3 and row p / 3 place the label below a 4.3 mm top band; label p = 5
            // lands in column 2, row 1, that is 140 mm across and 38.1 mm down.
            const QRectF rect((p % 3) * 70 * unit, (4.3 + (p / 3) * 33.8) * unit, 70 * unit, 33.8 * unit);
            painter.setPen(Qt::black);
            painter.drawRect(rect);
            painter.setFont(sans);
            painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), 6 * unit), Qt::AlignCenter, label.callsign);
            const char *const captions[] = {"Date", "Time", "Band", "Mode", "QSL"};
            // Five caption columns, each 12 mm wide and 13 mm apart, start 2 mm in and sit 6 mm
            // below the label's top, under the callsign's 6 mm strip.
            for (int k = 0; k < 5; ++k)
                painter.drawText(QRectF(rect.left() + 2 * unit + k * 13 * unit, rect.top() + 6 * unit, 12 * unit, 3 * unit),
                                 Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(captions[k]));
            painter.setFont(mono);
            for (int r = 0; r < label.rows.size(); ++r) {
                const QSLLabelRow &row = label.rows.at(r);
                // Date, time, band, mode and QSL go into the five caption columns. Row r starts at
                // 9 + r * 3.5 mm, so the fourth row ends at 23 mm, inside the 33.8 mm label.
                const QString texts[] = {row.date, row.time, row.band, row.mode, row.qsl};
                for (int k = 0; k < 5; ++k)
                    painter.drawText(QRectF(rect.left() + 2 * unit + k * 13 * unit, rect.top() + (9 + r * 3.5) * unit,
                                            12 * unit, 3.5 * unit),
                                     Qt::AlignLeft | Qt::AlignVCenter, texts[k]);
            }
        }
    }
    return painter.end();
}

double secondsOf(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// A fresh log of count contacts under OK1XYZ, about 2.5 contacts a station (40,000 labels of
// four lines from 100,000 contacts), with the station profile of that callsign current.
bool generatedLog(const QTemporaryDir &dir, int count)
{
    if (!openFreshDatabase(dir))
        return false;
    // The profile is stored and made current with the same callsign and locator that the contacts
    // get below; if any of these steps fails, the log is not built.
    StationProfile station;
    station.profile_name = QStringLiteral("bench");
    station.callsign = QStringLiteral("OK1XYZ");
    station.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    if (!StationProfilesManager::instance()->save()
        || !StationProfilesManager::instance()->setCurProfile1(station.profile_name))
        return false;

    static const char *const bands[] = {"160m", "80m", "40m", "20m", "15m", "10m"};
    static const char *const modes[][2] = {{"SSB", "USB"}, {"CW", ""}, {"MFSK", "FT4"}, {"FT8", ""}};
    QSqlDatabase db = QSqlDatabase::database();
    // All inserts run in one transaction through one prepared statement, and the first failing
    // insert rolls everything back, so no partial log is committed.
    db.transaction();
    QSqlQuery insert;
    insert.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, submode, qsl_rcvd, "
                                  "station_callsign, my_gridsquare) VALUES (:call, :start, :band, :mode, :submode, "
                                  ":qsl, 'OK1XYZ', 'JO70FD')"));
    const QDateTime first(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        // 7919 is prime and shares no factor with 40,000, the modulus when count is 100,000. So i
        // walks through all 40,000 stations before any repeats, and each station gets two or three
        // contacts. The max(1, …) keeps the modulus at one or more for counts below three.
        const int station = (i * 7919) % std::max(1, count * 2 / 5);
        // Same callsign pattern as in generatedLabels, but not upper-cased here.
        insert.bindValue(QStringLiteral(":call"), QStringLiteral("Q%1X%2").arg(station % 10).arg(station, 4, 36));
        // Contacts are 3000 s apart from 2015-01-01 00:00 UTC; the product is taken in 64 bits
        // because i * 3000 would exceed int beyond about 715,000 contacts.
        insert.bindValue(QStringLiteral(":start"), first.addSecs(qint64(i) * 3000).toString(Qt::ISODateWithMs));
        insert.bindValue(QStringLiteral(":band"), QLatin1String(bands[i % 6]));
        insert.bindValue(QStringLiteral(":mode"), QLatin1String(modes[i % 4][0]));
        insert.bindValue(QStringLiteral(":submode"), QLatin1String(modes[i % 4][1]));
        // Every third contact (i = 0, 3, 6, …) is stored as received (Y), the others as N.
        insert.bindValue(QStringLiteral(":qsl"), i % 3 ? QStringLiteral("N") : QStringLiteral("Y"));
        if (!insert.exec()) {
            std::fprintf(stderr, "cannot store a contact: %s\n", qPrintable(insert.lastError().text()));
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// The dialog's figures into figures; false when it built no labels or an output failed.
bool dialogFigures(QJsonObject &figures, const QTemporaryDir &dir, int contacts, int cards, int runs)
{
    QElapsedTimer timer;
    timer.start();
    if (!generatedLog(dir, contacts))
        return false;
    figures.insert(QStringLiteral("log_generate_s"), secondsOf(timer));

    timer.restart();
    QSLPrintLabelDialog dialog;
    dialog.setModal(false);
    dialog.show();
    // Events are processed until the dialog holds labels or 60 s pass. The recorded time covers
    // this whole wait, and at the deadline the empty list makes the function return false below.
    while (dialog.currentLabels().isEmpty() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    figures.insert(QStringLiteral("dialog_first_preview_s"), secondsOf(timer));
    const qsizetype labels = dialog.currentLabels().size();
    figures.insert(QStringLiteral("dialog_labels"), labels);
    if (labels == 0)
        return false;

    QList<double> refresh;
    QList<double> preview;
    for (int run = 0; run < runs; ++run) {
        timer.restart();
        dialog.refreshData();
        refresh << secondsOf(timer);
        timer.restart();
        dialog.updatePreview();
        preview << secondsOf(timer) * 1000;
    }
    // The median is the element at size / 2 of the sorted list, the upper middle one for an even
    // count. runs is at least one, so the lists are never empty.
    std::sort(refresh.begin(), refresh.end());
    std::sort(preview.begin(), preview.end());
    figures.insert(QStringLiteral("dialog_refresh_s"), refresh.at(refresh.size() / 2));
    figures.insert(QStringLiteral("dialog_update_preview_ms"), preview.at(preview.size() / 2));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("dialog.pdf")));
    timer.restart();
    const bool printed = dialog.labelRenderer().printAll(&printer);
    figures.insert(QStringLiteral("dialog_pdf_s"), secondsOf(timer));
    figures.insert(QStringLiteral("dialog_pdf_pages"), dialog.labelRenderer().pageCount());

    // Card images as the dialog writes them: rendered at 300 dpi, saved as JPG of quality 95.
    auto *mode = dialog.findChild<QComboBox *>(QStringLiteral("printModeComboBox"));
    // Selects the combo box entry whose data is DirectCard before any card is rendered.
    mode->setCurrentIndex(mode->findData(int(DirectCard)));
    // No more cards than the dialog has labels; with 40,000 labels and --cards 100, 100 images are
    // written.
    const int count = std::min<int>(cards, int(dialog.currentLabels().size()));
    timer.restart();
    bool saved = true;
    for (int i = 0; i < count; ++i) {
        const QImage card = dialog.labelRenderer().renderDirectCard(i, 300);
        // Once a save fails, saved stays false and && skips the later saves, though the later
        // cards are still rendered. Each file name comes from the label and its index.
        saved = saved && card.save(dir.filePath(QSLPrintLabelDialog::imageExportFileName(dialog.currentLabels().at(i), i)),
                                   "JPG", 95);
    }
    figures.insert(QStringLiteral("dialog_card_images_s"), secondsOf(timer));
    figures.insert(QStringLiteral("dialog_card_images"), count);
    return printed && saved;
}

int runQslLabelsBench(const QStringList &args)
{
    // --labels and --runs below one become one, so there is at least one label and one timed page.
    const int count = std::max(1, optionValue(args, QStringLiteral("--labels"), QStringLiteral("40000")).toInt());
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("10")).toInt());
    // The per-page trace would be measured along with the drawing.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false"));
    QTemporaryDir dir;
    QJsonObject figures;

    QSLPrintLabelRenderer renderer;
    // The first predefined template fixes the sheet; pageCount follows from it and from the label
    // count.
    renderer.setTemplate(QSLPrintLabelRenderer::predefinedTemplates().at(0));
    renderer.setFooterRight(QStringLiteral("TNX & 73"));
    renderer.setLabels(generatedLabels(count));
    const int pages = renderer.pageCount();

    QList<double> pageTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // The page index steps by 7919 modulo the page count, spreading the timed pages over the
        // document instead of repeating one page; with 100 pages, run 1 renders page 19.
        const QImage image = renderer.renderPage((run * 7919) % pages, 150);
        pageTimes << double(timer.nsecsElapsed()) / 1e6;
        if (image.isNull())
            return 1;
    }
    std::sort(pageTimes.begin(), pageTimes.end());
    figures.insert(QStringLiteral("render_page_150dpi_ms"), pageTimes.at(pageTimes.size() / 2));

    // Printing memory is reported as the peak resident size minus the resident size just before
    // printing.
    const double rssBefore = currentRssMb();
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QElapsedTimer timer;
    timer.start();
    const bool printed = renderer.printAll(&printer);
    figures.insert(QStringLiteral("print_all_s"), double(timer.nsecsElapsed()) / 1e9);
    figures.insert(QStringLiteral("print_all_peak_above_start_mb"), peakRssMb() - rssBefore);
    figures.insert(QStringLiteral("print_all_pdf_mb"), double(QFileInfo(pdf).size()) / 1e6);

    const QString reference = dir.filePath(QStringLiteral("plain.pdf"));
    const double rssBeforePlain = currentRssMb();
    timer.restart();
    // When the renderer holds labels, the list is generated again for the reference, inside its
    // timed span. The reference gets the renderer's page count, so both files have the same number
    // of pages.
    const bool plain = plainPdf(reference, renderer.labelCount() ? generatedLabels(count) : QList<QSLLabelData>(), pages);
    figures.insert(QStringLiteral("plain_pdf_s"), double(timer.nsecsElapsed()) / 1e9);
    figures.insert(QStringLiteral("plain_pdf_rss_growth_mb"), currentRssMb() - rssBeforePlain);
    figures.insert(QStringLiteral("labels"), count);
    figures.insert(QStringLiteral("pages"), pages);
    figures.insert(QStringLiteral("runs"), runs);

    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    const int cards = std::max(1, optionValue(args, QStringLiteral("--cards"), QStringLiteral("100")).toInt());
    // A --contacts of zero or less skips the dialog and counts as success; the dialog writes into
    // the same dir as the PDFs above.
    const bool dialogOk = contacts <= 0 || dialogFigures(figures, dir, contacts, cards, runs);
    figures.insert(QStringLiteral("contacts"), contacts);
    // The figures are printed before the failure check, so a failed run still reports what it
    // measured.
    printJson(figures);
    if (!printed || !plain || !dialogOk) {
        std::fprintf(stderr, "a PDF, the log or the dialog failed\n");
        return 1;
    }
    return 0;
}

} // namespace

TUVO_BENCH_MODE(qsllabels, runQslLabelsBench)
