/*
 * Lays out and paints QSL address labels, either as a sheet of sticky labels placed by a
 * LabelTemplate or, in DirectCard mode, as a label area on each card with cards tiled on a page.
 * The setters only store state; pageCount and labelIndexAt then map labels onto page positions,
 * with skipped places taking the first positions. renderPage and renderDirectCard paint into white
 * images at a given dpi, and printAll sends every page to a QPrinter. Each page builds one
 * LabelMetrics and passes it to drawLabel, which draws the title line, captions, contact rows and
 * footer. Sizes are kept in millimetres and turned into device units through the device's logical
 * DPI.
 */
#include "ui/qslprintlabelrenderer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.qslprintlabelrenderer")

namespace {

// Label insets and spacing in millimetres, turned into device units for each device in
// labelMetrics.
constexpr double kInsetXMm = 2.0;
constexpr double kInsetYMm = 1.5;
constexpr double kColumnGapMm = 1.5;
constexpr double kCaptionExtraMm = 0.5;
constexpr double kLineExtraMm = 0.3;
// Every text cell is centred vertically; only its horizontal alignment differs.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int kRight = Qt::AlignRight | Qt::AlignVCenter;

// Solid black pen of width 0.5 in the painter's coordinates, for the optional frame around labels
// and cards.
QPen borderPen()
{
    return QPen(QBrush(Qt::black), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// An empty family keeps QFont's default family; the int weight is cast to QFont::Weight as it
// stands.
QFont familyFont(const QString &family, double pointSize, int weight)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// A blank user caption falls back to the built-in text, so a header never draws empty.
QString orDefault(const QString &text, const QString &fallback)
{
    return text.isEmpty() ? fallback : text;
}

} // namespace

// What every label drawn on one device at one width shares: fonts, line heights and the
// table's columns. Computed once per page, as all labels of a page are alike.
struct QSLPrintLabelRenderer::LabelMetrics
{
    QFont toRadioFont;
    QFont callsignFont;
    QFont headerFont;
    QFont dataFont;
    QFont footerFont;
    QColor textColor;
    QString toRadioText;
    QList<QString> captions;
    QList<double> columnWidths;
    double gap = 0;
    double titleHeight = 0;
    double captionHeight = 0;
    double lineHeight = 0;
    double footerHeight = 0;
    double insetX = 0;
    double insetY = 0;
};

QSLPrintLabelRenderer::QSLPrintLabelRenderer() = default;

void QSLPrintLabelRenderer::setTemplate(const LabelTemplate &value)
{
    qCDebug(lcParams) << value.name;
    labelTemplate = value;
}

void QSLPrintLabelRenderer::setLabels(const QList<QSLLabelData> &value)
{
    qCDebug(lcParams) << value.size();
    labels = value;
}

void QSLPrintLabelRenderer::setFooterLeft(const QString &text)
{
    qCDebug(lcParams) << text;
    footerLeft = text;
}

void QSLPrintLabelRenderer::setFooterRight(const QString &text)
{
    qCDebug(lcParams) << text;
    footerRight = text;
}

void QSLPrintLabelRenderer::setSkipLabels(int count)
{
    qCDebug(lcParams) << count;
    // A negative count is clamped to 0.
    skipLabels = std::max(0, count);
}

void QSLPrintLabelRenderer::setPrintBorders(bool on)
{
    qCDebug(lcParams) << on;
    printBorders = on;
}

void QSLPrintLabelRenderer::setStyleOptions(const LabelStyleOptions &options)
{
    styleOptions = options;
}

void QSLPrintLabelRenderer::setPrintMode(QSLPrintMode mode)
{
    printMode = mode;
}

void QSLPrintLabelRenderer::setPageSize(QPageSize::PageSizeId value)
{
    pageSize = value;
}

void QSLPrintLabelRenderer::setCardLayout(const QSLCardLayout &layout)
{
    cardLayout = layout;
}

void QSLPrintLabelRenderer::setCardBackgroundImage(const QImage &image)
{
    cardBackgroundImage = image;
}

int QSLPrintLabelRenderer::labelCount() const
{
    return int(labels.size());
}

int QSLPrintLabelRenderer::labelsPerPage() const
{
    // DirectCard counts the cards that fit the page, from directCardGrid; sheet mode uses the
    // template's grid.
    if (printMode == DirectCard) {
        const DirectCardGrid grid = directCardGrid();
        return grid.cols * grid.rows;
    }
    return labelTemplate.cols * labelTemplate.rows;
}

int QSLPrintLabelRenderer::pageCount() const
{
    const int perPage = labelsPerPage();
    // Skipped places alone make no page: there would be nothing on it to print.
    if (perPage <= 0 || labels.isEmpty())
        return 0;
    // Ceiling division over labels plus skipped places. Example: 22 labels, 3 skipped, 24 per page
    // gives (22 + 3 + 23) / 24 = 2 pages.
    return (labelCount() + skipLabels + perPage - 1) / perPage;
}

int QSLPrintLabelRenderer::labelIndexAt(int pageIndex, int position) const
{
    // A negative result is a skipped place left blank. Example: 24 per page and 3 skipped: page 0
    // position 0 gives -3, and page 1 position 0 gives label 21.
    return pageIndex * labelsPerPage() + position - skipLabels;
}

QSizeF QSLPrintLabelRenderer::pageSizeMm() const
{
    if (printMode == DirectCard)
        return directCardGrid().pageSize;
    QSizeF size = QPageSize(QPageSize::PageSizeId(pageSize)).size(QPageSize::Millimeter);
    // Orientation 1 is landscape, as printAll also reads it, so width and height swap.
    if (labelTemplate.orientation == 1)
        size.transpose();
    return size;
}

double QSLPrintLabelRenderer::mmToUnits(double mm, const QPaintDevice *device, bool vertical)
{
    const int dpi = vertical ? device->logicalDpiY() : device->logicalDpiX();
    // 25.4 mm per inch. Example: 10 mm at 300 dpi gives 118.1 units.
    return mm * dpi / 25.4;
}

QSizeF QSLPrintLabelRenderer::directCardPrintableSize(const QSizeF &page) const
{
    // cardPageMargin is kept on every side; a page smaller than both margins gives 0 rather than a
    // negative size.
    return QSizeF(std::max(0.0, page.width() - 2 * cardPageMargin),
                  std::max(0.0, page.height() - 2 * cardPageMargin));
}

int QSLPrintLabelRenderer::directCardCols(const QSizeF &printableSize, bool rotated) const
{
    const double cell = rotated ? cardLayout.cardHeight : cardLayout.cardWidth;
    // A card of zero or negative size fits no column, which also keeps the division below away
    // from a zero divisor.
    if (cell <= 0)
        return 0;
    // n cards need n * cell + (n - 1) * gap, so n = floor((width + gap) / (cell + gap)). Example:
    // 190 mm wide, 140 mm cards, 5 mm gap: 195 / 145 = 1.34, so 1 column.
    return int(std::floor((printableSize.width() + cardLayout.cardGap) / (cardLayout.cardGap + cell)));
}

int QSLPrintLabelRenderer::directCardRows(const QSizeF &printableSize, bool rotated) const
{
    // When rotated, the card's width runs down the page, so it becomes the row height.
    const double cell = rotated ? cardLayout.cardWidth : cardLayout.cardHeight;
    if (cell <= 0)
        return 0;
    return int(std::floor((printableSize.height() + cardLayout.cardGap) / (cardLayout.cardGap + cell)));
}

// Tries the page upright and turned, each with the card upright and turned, and keeps the grid
// with the most cards; on equal counts it keeps the one leaving less of the printable area empty.
// The comparisons are strict, so on an exact tie the earlier candidate stays, upright page and
// card first.
QSLPrintLabelRenderer::DirectCardGrid QSLPrintLabelRenderer::directCardGrid() const
{
    const QSizeF portrait = QPageSize(QPageSize::PageSizeId(pageSize)).size(QPageSize::Millimeter);
    const QSizeF landscape = portrait.transposed();
    struct Candidate
    {
        QSizeF page;
        int orientation;
        bool rotated;
    };
    const std::array<Candidate, 4> candidates = {{{portrait, 0, false},
                                                  {portrait, 0, true},
                                                  {landscape, 1, false},
                                                  {landscape, 1, true}}};

    DirectCardGrid best;
    // A candidate that fits no whole card never replaces this best, as its waste, the whole
    // printable area, is never below zero.
    double bestWaste = 0;   // of the empty best: a 0 x 0 printable area
    for (const Candidate &candidate : candidates) {
        const QSizeF printable = directCardPrintableSize(candidate.page);
        DirectCardGrid grid;
        grid.pageSize = candidate.page;
        grid.orientation = candidate.orientation;
        grid.rotated = candidate.rotated;
        grid.cellWidth = candidate.rotated ? cardLayout.cardHeight : cardLayout.cardWidth;
        grid.cellHeight = candidate.rotated ? cardLayout.cardWidth : cardLayout.cardHeight;
        grid.cols = directCardCols(printable, candidate.rotated);
        grid.rows = directCardRows(printable, candidate.rotated);
        // Width of n cells with n - 1 gaps between them; 0 when no cell fits.
        grid.gridWidth = grid.cols >= 1 ? (grid.cols - 1) * cardLayout.cardGap + grid.cols * grid.cellWidth : 0;
        grid.gridHeight = grid.rows >= 1 ? (grid.rows - 1) * cardLayout.cardGap + grid.rows * grid.cellHeight : 0;
        // Printable area left uncovered by the block of cards, the tie-breaker between candidates.
        const double waste = printable.width() * printable.height() - grid.gridWidth * grid.gridHeight;
        const int cards = grid.cols * grid.rows;
        const int bestCards = best.cols * best.rows;
        if (cards > bestCards || (cards == bestCards && waste < bestWaste)) {
            best = grid;
            bestWaste = waste;
        }
    }
    return best;
}

QImage QSLPrintLabelRenderer::blankImage(double widthMm, double heightMm, int dpi) const
{
    // Pixel size is rounded from millimetres. Example: a 148 mm side at 300 dpi is 1748.03, so
    // 1748 pixels.
    QImage image(int(std::lround(dpi * widthMm / 25.4)), int(std::lround(dpi * heightMm / 25.4)),
                 QImage::Format_ARGB32_Premultiplied);
    // The resolution is stored in the image too, so its physical size in millimetres can be read
    // back from the file.
    const int dotsPerMeter = int(std::lround(dpi * 1000.0 / 25.4));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage's pixels are uninitialised, so the white fill gives the page its paper colour.
    image.fill(Qt::white);
    return image;
}

QImage QSLPrintLabelRenderer::renderPage(int pageIndex, int dpi) const
{
    qCDebug(lcParams) << pageIndex << dpi;
    if (dpi <= 0) {
        qCWarning(lcRuntime) << "Invalid DPI" << dpi;
        return QImage();
    }
    // With no labels pageCount is 0, so every index is refused and a null image is returned.
    if (pageIndex < 0 || pageIndex >= pageCount()) {
        qCWarning(lcRuntime) << "Invalid page index" << pageIndex;
        return QImage();
    }
    const QSizeF size = pageSizeMm();
    QImage image = blankImage(size.width(), size.height(), dpi);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawPage(&painter, pageIndex);
    // The painter is ended before the image is returned so all painting has reached it.
    painter.end();
    return image;
}

// One card alone, upright at the image origin and sized to the card; unlike the page grid it is
// never rotated.
QImage QSLPrintLabelRenderer::renderDirectCard(int labelIndex, int dpi) const
{
    qCDebug(lcParams) << labelIndex << dpi;
    if (dpi <= 0) {
        qCWarning(lcRuntime) << "Invalid DPI" << dpi;
        return QImage();
    }
    if (labelIndex < 0 || labelIndex >= labelCount()) {
        qCWarning(lcRuntime) << "Invalid label index" << labelIndex;
        return QImage();
    }
    QImage image = blankImage(cardLayout.cardWidth, cardLayout.cardHeight, dpi);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    drawDirectCard(&painter, labels.at(labelIndex));
    painter.end();
    return image;
}

bool QSLPrintLabelRenderer::printAll(QPrinter *printer) const
{
    if (!printer) {
        qCWarning(lcRuntime) << "Null printer";
        return false;
    }
    const int pages = pageCount();
    if (pages <= 0) {
        qCWarning(lcRuntime) << "No pages to print";
        return false;
    }
    // The resolution is set first so mmToUnits, which reads the printer's logical DPI, converts at
    // that resolution.
    printer->setResolution(printResolution);
    const int orientation = printMode == DirectCard ? directCardGrid().orientation : labelTemplate.orientation;
    // Zero margins keep the drawn positions, which are measured from the page corner, from being
    // shifted by a further printer margin.
    const QPageLayout layout(QPageSize(QPageSize::PageSizeId(pageSize)),
                             orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
    printer->setPageLayout(layout);

    QPainter painter;
    if (!painter.begin(printer) || !painter.isActive()) {
        qCWarning(lcRuntime) << "Cannot begin painting on printer";
        return false;
    }
    for (int page = 0; page < pages; ++page) {
        // Every page after the first needs a new page first; on failure the painter is ended
        // before returning false.
        if (page > 0 && !printer->newPage()) {
            qCWarning(lcRuntime) << "Cannot start page" << page + 1 << "on printer";
            painter.end();
            return false;
        }
        drawPage(&painter, page);
    }
    if (!painter.end()) {
        qCWarning(lcRuntime) << "Cannot finish printing";
        return false;
    }
    return true;
}

QList<LabelTemplate> QSLPrintLabelRenderer::predefinedTemplates()
{
    // Built once on first call and handed out by value.
    static const QList<LabelTemplate> templates = {
        {QStringLiteral("Avery 3664"), 0, QPageSize::A4, 3, 8, 70, 33.8, 4.3, 0, 0, 0},
        {QStringLiteral("Avery 3422"), 0, QPageSize::A4, 3, 8, 70, 35, 8.5, 0, 0, 0},
        {QStringLiteral("Avery 3474"), 0, QPageSize::A4, 2, 12, 105, 24, 4.5, 0, 0, 0},
        {QStringLiteral("Avery 5160 / 8160"), 0, QPageSize::Letter, 3, 10, 66.7, 25.4, 12.7, 4.8, 3.2, 0},
        {QStringLiteral("Avery 5163 / 8163"), 0, QPageSize::Letter, 2, 5, 101.6, 50.8, 12.7, 4.762, 3.175, 0},
        {QStringLiteral("Avery L7160"), 0, QPageSize::A4, 3, 7, 63.5, 38.1, 15.15, 7.25, 2.54, 0},
        {QStringLiteral("Avery L7161"), 0, QPageSize::A4, 3, 5, 63.5, 46.6, 15.15, 7.25, 2.54, 0},
        {QStringLiteral("Avery 5164"), 0, QPageSize::Letter, 2, 3, 101.6, 84.67, 12.7, 4.762, 3.175, 0},
    };
    return templates;
}

void QSLPrintLabelRenderer::drawPage(QPainter *painter, int pageIndex) const
{
    qCDebug(lcParams) << pageIndex;
    // Both layouts share skipLabels and labelIndexAt, so a skip works alike in both modes.
    if (printMode == DirectCard)
        drawDirectCardPage(painter, pageIndex);
    else
        drawLabelSheetPage(painter, pageIndex);
}

void QSLPrintLabelRenderer::drawLabelSheetPage(QPainter *painter, int pageIndex) const
{
    if (!painter || !painter->device())
        return;
    const int perPage = labelsPerPage();
    // A template with no rows or columns draws nothing.
    if (perPage <= 0)
        return;
    const QPaintDevice *device = painter->device();
    const LabelTemplate &t = labelTemplate;
    const double width = mmToUnits(t.labelWidth, device, false);
    const double height = mmToUnits(t.labelHeight, device, true);
    // Every label on a sheet has the same width, so the fonts and columns are worked out once per
    // page.
    const LabelMetrics metrics = labelMetrics(device, width);
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c < t.cols; ++c) {
            const int index = labelIndexAt(pageIndex, r * t.cols + c);
            // Skipped places stay blank but still take their position.
            if (index < 0)
                continue;
            // Places are visited in label order, so the first index past the end means no later
            // place has a label either.
            if (index >= labels.size())
                return;
            // Place (r, c) starts at the margin plus c label widths and c horizontal gaps; rows
            // work the same way vertically.
            const QRectF rect(mmToUnits((t.hSpacing + t.labelWidth) * c + t.leftMargin, device, false),
                              mmToUnits((t.vSpacing + t.labelHeight) * r + t.topMargin, device, true), width,
                              height);
            drawLabel(painter, rect, labels.at(index), metrics);
        }
    }
}

void QSLPrintLabelRenderer::drawDirectCardPage(QPainter *painter, int pageIndex) const
{
    if (!painter || !painter->device())
        return;
    const DirectCardGrid grid = directCardGrid();
    if (grid.cols * grid.rows <= 0)
        return;
    const QPaintDevice *device = painter->device();
    const QSizeF printable = directCardPrintableSize(grid.pageSize);
    // The grid is centred in the printable area and then moved past the margin. Example: 190 mm
    // printable width and a 140 mm grid give 25 mm plus cardPageMargin.
    const double offsetX = std::max((printable.width() - grid.gridWidth) / 2, 0.0) + cardPageMargin;
    const double offsetY = std::max((printable.height() - grid.gridHeight) / 2, 0.0) + cardPageMargin;
    // The columns fit the label area on the card, not the whole card.
    const LabelMetrics metrics = labelMetrics(device, mmToUnits(cardLayout.labelWidth, device, false));
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) {
            const int index = labelIndexAt(pageIndex, r * grid.cols + c);
            if (index < 0)
                continue;
            if (index >= labels.size())
                return;
            const QRectF cell(mmToUnits(offsetX + c * (grid.cellWidth + cardLayout.cardGap), device, false),
                              mmToUnits(offsetY + r * (grid.cellHeight + cardLayout.cardGap), device, true),
                              mmToUnits(grid.cellWidth, device, false), mmToUnits(grid.cellHeight, device, true));
            // save and restore keep each card's translation and rotation from adding up over the
            // loop.
            painter->save();
            if (grid.rotated) {
                // Turning the card: the origin moves to the cell's top-right corner and rotates 90
                // degrees clockwise, so the card's width runs down the cell and its height across,
                // matching the swapped cell size.
                painter->translate(cell.left() + cell.width(), cell.top());
                painter->rotate(90);
            } else {
                painter->translate(cell.topLeft());
            }
            drawDirectCard(painter, labels.at(index), metrics);
            painter->restore();
        }
    }
}

void QSLPrintLabelRenderer::drawDirectCard(QPainter *painter, const QSLLabelData &label) const
{
    if (!painter || !painter->device())
        return;
    const QPaintDevice *device = painter->device();
    // Works out the metrics on each call; drawDirectCardPage uses the other overload to share them
    // across a page.
    drawDirectCard(painter, label, labelMetrics(device, mmToUnits(cardLayout.labelWidth, device, false)));
}

// Draws in card-local coordinates starting at (0, 0); the caller has already moved the origin to
// the card.
void QSLPrintLabelRenderer::drawDirectCard(QPainter *painter, const QSLLabelData &label,
                                           const LabelMetrics &metrics) const
{
    if (!painter || !painter->device())
        return;
    const QPaintDevice *device = painter->device();
    const QRectF card(0, 0, mmToUnits(cardLayout.cardWidth, device, false),
                      mmToUnits(cardLayout.cardHeight, device, true));
    // The background image is stretched to the whole card.
    if (!cardBackgroundImage.isNull())
        painter->drawImage(card, cardBackgroundImage);
    if (printBorders) {
        painter->setPen(borderPen());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(card);
    }
    const QRectF labelRect(card.left() + mmToUnits(cardLayout.labelOffsetX, device, false),
                           card.top() + mmToUnits(cardLayout.labelOffsetY, device, true),
                           mmToUnits(cardLayout.labelWidth, device, false),
                           mmToUnits(cardLayout.labelHeight, device, true));
    // The opaque fill covers the background under the label so its text stays readable; drawLabel
    // then draws its own frame if borders are on.
    if (cardLayout.labelOpaqueBackground)
        painter->fillRect(labelRect, cardLayout.labelBackgroundColor);
    drawLabel(painter, labelRect, label, metrics);
}

// Each column is as wide as the wider of a sample of its longest expected content in the data font
// and its caption in the header font. If the columns and gaps are wider than the label's inner
// width, every column and the gap shrink by the same factor.
QSLPrintLabelRenderer::LabelMetrics QSLPrintLabelRenderer::labelMetrics(const QPaintDevice *device,
                                                                        double labelWidth) const
{
    const LabelStyleOptions &style = styleOptions;
    // QPaintDevice's metric queries are const in spirit but not declared so.
    QPaintDevice *paintDevice = const_cast<QPaintDevice *>(device);
    LabelMetrics m;
    m.toRadioFont = familyFont(style.sansFont, style.fontSizeToRadio, QFont::Normal);
    m.callsignFont = familyFont(style.sansFont, style.fontSizeCallsign, QFont::Bold);
    m.headerFont = familyFont(style.sansFont, style.fontSizeHeader, QFont::Bold);
    // An empty monospace name uses the system's fixed-pitch font.
    m.dataFont = style.monoFont.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(style.monoFont);
    m.dataFont.setPointSizeF(style.fontSizeData);
    // The footer uses the header size at normal weight.
    m.footerFont = familyFont(style.sansFont, style.fontSizeHeader, QFont::Normal);
    m.textColor = style.textColor.isValid() ? style.textColor : QColor(Qt::black);
    m.toRadioText = orDefault(style.toRadioText, QStringLiteral("To Radio"));
    m.captions = {orDefault(style.hdrDate, QStringLiteral("Date")), orDefault(style.hdrTime, QStringLiteral("Time")),
                  orDefault(style.hdrBand, QStringLiteral("Band")), orDefault(style.hdrMode, QStringLiteral("Mode")),
                  orDefault(style.hdrQsl, QStringLiteral("QSL"))};
    // Widths are measured on these samples, not on the actual contacts, so every label on a page
    // gets the same columns.
    QList<QString> samples = {QStringLiteral("2025-07-26"), QStringLiteral("00:00"), QStringLiteral("160M"),
                              QStringLiteral("SSB"), QStringLiteral("TNX")};
    // The sixth column exists only with a header, and captions and samples grow together so index
    // i is valid in both.
    if (!style.extraColumnHeader.isEmpty()) {
        m.captions << style.extraColumnHeader;
        samples << QStringLiteral("XXXXXXXXXX");
    }

    const QFontMetricsF toRadio(m.toRadioFont, paintDevice);
    const QFontMetricsF callsign(m.callsignFont, paintDevice);
    const QFontMetricsF header(m.headerFont, paintDevice);
    const QFontMetricsF data(m.dataFont, paintDevice);
    const QFontMetricsF footer(m.footerFont, paintDevice);

    m.insetX = mmToUnits(kInsetXMm, device, false);
    m.insetY = mmToUnits(kInsetYMm, device, true);
    // "To Radio" and the callsign share one line, so the taller font sets its height.
    m.titleHeight = std::max(toRadio.height(), callsign.height());
    m.captionHeight = header.height() + mmToUnits(kCaptionExtraMm, device, true);
    m.lineHeight = data.height() + mmToUnits(kLineExtraMm, device, true);
    m.footerHeight = footer.height();

    m.gap = mmToUnits(kColumnGapMm, device, false);
    // n columns have n - 1 gaps between them.
    double total = m.gap * (m.captions.size() - 1);
    for (qsizetype i = 0; i < m.captions.size(); ++i) {
        const double width = std::max(data.horizontalAdvance(samples.at(i)), header.horizontalAdvance(m.captions.at(i)));
        m.columnWidths << width;
        total += width;
    }
    const double innerWidth = labelWidth - 2 * m.insetX;
    // Example: columns and gaps totalling 80 units on a 60-unit inner width scale by 0.75. A label
    // with no inner width at all keeps its widths unscaled.
    if (total > innerWidth && total > 0 && innerWidth > 0) {
        const double factor = innerWidth / total;
        for (double &width : m.columnWidths)
            width *= factor;
        m.gap *= factor;
    }
    return m;
}

void QSLPrintLabelRenderer::drawLabel(QPainter *painter, const QRectF &rect, const QSLLabelData &label) const
{
    if (!painter || !painter->device())
        return;
    drawLabel(painter, rect, label, labelMetrics(painter->device(), rect.width()));
}

// Draws from the top down: frame, title line, captions, contact rows, then a footer pinned to the
// bottom edge.
void QSLPrintLabelRenderer::drawLabel(QPainter *painter, const QRectF &rect, const QSLLabelData &label,
                                      const LabelMetrics &m) const
{
    if (!painter || !painter->device())
        return;
    if (printBorders) {
        painter->setPen(borderPen());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect);
    }
    const QRectF inner = rect.adjusted(m.insetX, m.insetY, -m.insetX, -m.insetY);
    // A label smaller than its insets gets only its frame.
    if (inner.width() <= 0 || inner.height() <= 0)
        return;

    painter->setPen(m.textColor);

    // The "To Radio" text goes to the left and the callsign is centred in the same rectangle.
    const QRectF title(inner.left(), inner.top(), inner.width(), m.titleHeight);
    painter->setFont(m.toRadioFont);
    painter->drawText(title, kLeft, m.toRadioText);
    painter->setFont(m.callsignFont);
    painter->drawText(title, kCentre, label.callsign);

    // Left edges of the columns, each after the previous column's width and one gap.
    QList<double> columnX;
    double x = inner.left();
    for (double width : m.columnWidths) {
        columnX << x;
        x += width + m.gap;
    }

    const double captionTop = inner.top() + m.titleHeight;
    painter->setFont(m.headerFont);
    for (qsizetype k = 0; k < m.captions.size(); ++k)
        painter->drawText(QRectF(columnX.at(k), captionTop, m.columnWidths.at(k), m.captionHeight), kLeft,
                          m.captions.at(k));

    painter->setFont(m.dataFont);
    // Whether row.extra is drawn follows the caption count, so the rows never index past columnX
    // or columnWidths.
    const bool sixColumns = m.captions.size() > 5;
    // At most maxRows contacts are drawn, and fewer when the label holds fewer.
    const int slotCount = styleOptions.maxRows;
    for (int i = 0; i < slotCount && i < label.rows.size(); ++i) {
        const QSLLabelRow &row = label.rows.at(i);
        const double top = captionTop + m.captionHeight + i * m.lineHeight;
        const QString texts[] = {row.date, row.time, row.band, row.mode, row.qsl, row.extra};
        const int columns = sixColumns ? 6 : 5;
        for (int k = 0; k < columns; ++k)
            painter->drawText(QRectF(columnX.at(k), top, m.columnWidths.at(k), m.lineHeight), kLeft, texts[k]);
    }

    // The footer sits on the inner bottom edge, with its left and right texts sharing one line.
    const QRectF footer(inner.left(), inner.bottom() - m.footerHeight, inner.width(), m.footerHeight);
    painter->setFont(m.footerFont);
    if (!footerLeft.isEmpty())
        painter->drawText(footer, kLeft, footerLeft);
    if (!footerRight.isEmpty())
        painter->drawText(footer, kRight, footerRight);
}
