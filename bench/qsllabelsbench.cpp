// tuvo-bench qsllabels [--labels N] [--runs N]: the QSL label renderer on N generated labels of
// four lines (default 40,000, what a 100,000-contact log yields) on "Avery 3664": the median
// time of one page rendered at 150 dpi, and the whole PDF printed at 300 dpi with its time and
// peak memory. Beside it, as reference, a plain QPrinter PDF of the same page count with the
// same rectangles and texts drawn directly. One JSON line; exit code 1 when a PDF fails.
#include <QElapsedTimer>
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
#include "core/qslprintlabelrenderer.h"

namespace {

QList<QSLLabelData> generatedLabels(int count)
{
    static const char *const bands[] = {"160M", "80M", "40M", "20M", "15M", "10M", "6M"};
    static const char *const modes[] = {"SSB", "CW", "FT8", "FT4", "RTTY"};
    QList<QSLLabelData> labels;
    labels.reserve(count);
    for (int i = 0; i < count; ++i) {
        QSLLabelData label;
        label.callsign = QStringLiteral("Q%1X%2").arg(i % 10).arg(i, 4, 36).toUpper();
        for (int r = 0; r < 4; ++r) {
            const int n = i * 4 + r;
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
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                      QPageLayout::Millimeter, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double unit = 300 / 25.4;
    QFont sans;
    sans.setPointSizeF(7);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(8);
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !printer.newPage())
            return false;
        for (int p = 0; p < 24; ++p) {
            const int index = page * 24 + p;
            if (index >= labels.size())
                break;
            const QSLLabelData &label = labels.at(index);
            const QRectF rect((p % 3) * 70 * unit, (4.3 + (p / 3) * 33.8) * unit, 70 * unit, 33.8 * unit);
            painter.setPen(Qt::black);
            painter.drawRect(rect);
            painter.setFont(sans);
            painter.drawText(QRectF(rect.left(), rect.top(), rect.width(), 6 * unit), Qt::AlignCenter, label.callsign);
            const char *const captions[] = {"Date", "Time", "Band", "Mode", "QSL"};
            for (int k = 0; k < 5; ++k)
                painter.drawText(QRectF(rect.left() + 2 * unit + k * 13 * unit, rect.top() + 6 * unit, 12 * unit, 3 * unit),
                                 Qt::AlignLeft | Qt::AlignVCenter, QLatin1String(captions[k]));
            painter.setFont(mono);
            for (int r = 0; r < label.rows.size(); ++r) {
                const QSLLabelRow &row = label.rows.at(r);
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

int runQslLabelsBench(const QStringList &args)
{
    const int count = std::max(1, optionValue(args, QStringLiteral("--labels"), QStringLiteral("40000")).toInt());
    const int runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QStringLiteral("10")).toInt());
    // The per-page trace would be measured along with the drawing.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false"));
    QTemporaryDir dir;
    QJsonObject figures;

    QSLPrintLabelRenderer renderer;
    renderer.setTemplate(QSLPrintLabelRenderer::predefinedTemplates().at(0));
    renderer.setFooterRight(QStringLiteral("TNX & 73"));
    renderer.setLabels(generatedLabels(count));
    const int pages = renderer.pageCount();

    QList<double> pageTimes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QImage image = renderer.renderPage((run * 7919) % pages, 150);
        pageTimes << double(timer.nsecsElapsed()) / 1e6;
        if (image.isNull())
            return 1;
    }
    std::sort(pageTimes.begin(), pageTimes.end());
    figures.insert(QStringLiteral("render_page_150dpi_ms"), pageTimes.at(pageTimes.size() / 2));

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
    const bool plain = plainPdf(reference, renderer.labelCount() ? generatedLabels(count) : QList<QSLLabelData>(), pages);
    figures.insert(QStringLiteral("plain_pdf_s"), double(timer.nsecsElapsed()) / 1e9);
    figures.insert(QStringLiteral("plain_pdf_rss_growth_mb"), currentRssMb() - rssBeforePlain);
    figures.insert(QStringLiteral("labels"), count);
    figures.insert(QStringLiteral("pages"), pages);
    figures.insert(QStringLiteral("runs"), runs);
    printJson(figures);
    if (!printed || !plain) {
        std::fprintf(stderr, "a PDF could not be written\n");
        return 1;
    }
    return 0;
}

} // namespace

TUVO_BENCH_MODE(qsllabels, runQslLabelsBench)
