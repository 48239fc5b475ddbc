// The label and card renderer: counting and placing labels on sheets and cards, the card grid,
// raster pages and cards, the drawing of one label as recorded texts and rectangles, and the
// PDF it prints, read back by poppler's pdfinfo and pdftoppm.

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "qsllabels/recordingdevice.h"
#include "ui/qslprintlabelrenderer.h"

namespace {

// Builds a custom template with cols x rows labels of 50 x 30 mm on A4; every other field keeps
// LabelTemplate's default. filledPositions relies on exactly these label sizes to map a recorded
// text back to its place on the grid.
LabelTemplate gridTemplate(int cols, int rows)
{
    LabelTemplate t;
    t.name = QStringLiteral("grid");
    t.pageSize = QPageSize::A4;
    t.cols = cols;
    t.rows = rows;
    t.labelWidth = 50;
    t.labelHeight = 30;
    return t;
}

// Makes count labels with distinct callsigns (Q0AB, Q1AB, ...) and rowsEach QSO rows each. Row r's
// date string ends in 10 + r and its sixth string is X<r>, so tests can tell rows apart. For
// example, rowsEach 6 gives date endings 10 to 15 and sixth strings X0 to X5.
QList<QSLLabelData> makeLabels(int count, int rowsEach = 1)
{
    QList<QSLLabelData> labels;
    for (int i = 0; i < count; ++i) {
        QSLLabelData label;
        label.callsign = QStringLiteral("Q%1AB").arg(i);
        for (int r = 0; r < rowsEach; ++r)
            label.rows << QSLLabelRow{QStringLiteral("2025-07-%1").arg(10 + r), QStringLiteral("14:05"),
                                      QStringLiteral("20M"), QStringLiteral("SSB"), QStringLiteral("PSE"),
                                      QStringLiteral("X%1").arg(r)};
        labels << label;
    }
    return labels;
}

// The sheet positions (row-major) at which the page put a label, found from where each
// left-aligned "To Radio" text starts on the 50 x 30 mm grid of gridTemplate.
QList<int> filledPositions(const QSLPrintLabelRenderer &renderer, int page, int cols)
{
    // Device units are tenths of a millimetre, as drawOne's scaling by 10 shows, so the 50 x 30 mm
    // labels span 500 x 300 units.
    RecordingDevice device;
    QPainter painter(&device);
    renderer.drawPage(&painter, page);
    painter.end();
    QList<int> positions;
    for (const RecordingEngine::Text &text : device.engine.texts) {
        if (text.text != QLatin1String("To Radio"))
            continue;
        // "To Radio" starts at the 2 mm (20 unit) inset inside its label. Subtracting 20 and
        // dividing by the 500-unit label width gives the column; a text at x = 1520 is column 3.
        const int col = qRound((text.origin.x() - 20) / 500);
        // The row truncates instead of rounding because the text lies below its label's top edge;
        // y = 350 falls in row 1.
        const int row = int(text.origin.y() / 300);
        // Row-major index: on the 4-column grid, row 1 column 2 is position 6.
        positions << row * cols + col;
    }
    return positions;
}

// The natural column widths of the label table on the device (before any scaling).
QList<double> naturalWidths(const LabelStyleOptions &style, QPaintDevice *device)
{
    // Measures on the given device with the same fonts the label uses: a bold header at
    // fontSizeHeader and the system fixed font at fontSizeData. sixthColumn and tableScaledDown
    // expect the recorded caption positions to follow exactly from these widths.
    QFont header;
    header.setPointSizeF(style.fontSizeHeader);
    header.setWeight(QFont::Bold);
    QFont data = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    data.setPointSizeF(style.fontSizeData);
    const QFontMetricsF h(header, device);
    const QFontMetricsF d(data, device);
    QStringList samples = {"2025-07-26", "00:00", "160M", "SSB", "TNX"};
    QStringList captions = {style.hdrDate, style.hdrTime, style.hdrBand, style.hdrMode, style.hdrQsl};
    // The sixth column exists only when extraColumnHeader is non-empty; ten X characters are its
    // width sample.
    if (!style.extraColumnHeader.isEmpty()) {
        samples << "XXXXXXXXXX";
        captions << style.extraColumnHeader;
    }
    QList<double> widths;
    for (int i = 0; i < samples.size(); ++i)
        widths << std::max(d.horizontalAdvance(samples.at(i)), h.horizontalAdvance(captions.at(i)));
    return widths;
}

// Records one label drawn into a rectangle given in millimetres.
QList<RecordingEngine::Text> drawOne(const QSLPrintLabelRenderer &renderer, const QRectF &mm,
                                     const QSLLabelData &label, QList<RecordingEngine::Rect> *rects = nullptr)
{
    RecordingDevice device;
    QPainter painter(&device);
    // Millimetres become device units by a factor of 10; the rectangle (10, 20, 150, 40) mm
    // becomes (100, 200, 1500, 400).
    renderer.drawLabel(&painter, QRectF(mm.x() * 10, mm.y() * 10, mm.width() * 10, mm.height() * 10), label);
    painter.end();
    // Rectangles are copied out only when the caller passes a list, as tinyLabel does.
    if (rects)
        *rects = device.engine.rects;
    return device.engine.texts;
}

// Returns every recorded text equal to text, in drawing order. Tests count the results, so 0 means
// the text was not drawn and 2 means it was drawn twice.
QList<RecordingEngine::Text> withText(const QList<RecordingEngine::Text> &texts, const QString &text)
{
    QList<RecordingEngine::Text> found;
    for (const RecordingEngine::Text &t : texts)
        if (t.text == text)
            found << t;
    return found;
}

// The result is empty when the program is not on PATH; the PDF tests skip on that.
QString tool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

// Returns standard output, or an empty string when the program cannot start, does not finish
// within 30 s, or exits non-zero.
QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(tool(program), args);
    // An empty program path from tool() fails to start, and waitForFinished then returns false, so
    // a missing tool also yields an empty string here.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Page count and "W x H" in points as pdfinfo reports them.
std::pair<int, QString> pdfInfo(const QString &path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+ x [\\d.]+) pts")).match(info);
    // A missing "Pages:" line gives -1, which no expected count equals. A missing size gives an
    // empty string, whose split yields one part and fails the two-part check in pdfPagesAndSize.
    return {pages.hasMatch() ? pages.captured(1).toInt() : -1, size.captured(1)};
}

// Page 1 of the PDF at 100 dpi in grey, without smoothing so that hairlines stay whole pixels.
QImage pdfPage(const QString &path, const QString &dir)
{
    // With -singlefile and -gray, pdftoppm writes exactly prefix.pgm with no page number added. If
    // the run fails, the QImage is null, which callers check.
    const QString prefix = dir + QStringLiteral("/page");
    run(QStringLiteral("pdftoppm"),
        {"-r", "100", "-gray", "-aa", "no", "-aaVector", "no", "-f", "1", "-l", "1", "-singlefile", path, prefix});
    return QImage(prefix + QStringLiteral(".pgm"));
}

bool dark(const QImage &image, int x, int y)
{
    // Out-of-range coordinates count as light, so scans can run past the image edge without
    // reading outside it.
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 128;
}

// The first dark pixel of row y from the left, or of column x from the top, scanning from start.
int firstDarkInRow(const QImage &image, int y, int start)
{
    // Returns -1 when nothing is dark. The start argument lets callers jump past edges that belong
    // to earlier labels or cards.
    for (int x = start; x < image.width(); ++x)
        if (dark(image, x, y))
            return x;
    return -1;
}

int firstDarkInColumn(const QImage &image, int x, int start)
{
    for (int y = start; y < image.height(); ++y)
        if (dark(image, x, y))
            return y;
    return -1;
}

// Truncates toward zero: 4.3 mm is 16.93 px, which gives 16.
int mmToPx100(double mm)
{
    return int(mm * 100 / 25.4);
}

} // namespace

// Qt Test runs each private slot as a test; every foo_data() slot supplies the rows that foo()
// reads with QFETCH.
class TestQSLPrintLabelRenderer : public QObject
{
    Q_OBJECT
private slots:
    void counting_data();
    void counting();
    void predefinedTemplates();
    void directCardGrid_data();
    void directCardGrid();
    void cardTooLarge();
    void rasterPage();
    void rasterCard();
    void invalidDpiFirst();
    void defaultTexts();
    void sixthColumn_data();
    void sixthColumn();
    void tableScaledDown();
    void rowSlots();
    void tinyLabel();
    void invalidTextColour();
    void pdfPagesAndSize_data();
    void pdfPagesAndSize();
    void pdfLabelOutline_data();
    void pdfLabelOutline();
    void pdfCardOutlines();
    void pdfUnwritable();
};

// All rows use the 4 x 2 grid of 8 places. Skip 6 with 3 labels fills places 6 and 7, and the
// third label goes to place 0 of page 2. With no labels, no page is produced whatever the skip.
void TestQSLPrintLabelRenderer::counting_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("labelCount");
    QTest::addColumn<int>("skip");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QList<int>>("firstPage");
    QTest::addColumn<QList<int>>("lastPage");

    QTest::newRow("skip 5 fills 5 to 7") << 0 << 3 << 5 << 1 << QList<int>{5, 6, 7} << QList<int>{5, 6, 7};
    QTest::newRow("skip 6 spills onto page 2") << 0 << 3 << 6 << 2 << QList<int>{6, 7} << QList<int>{0};
    QTest::newRow("negative skip stored as 0") << 0 << 1 << -3 << 1 << QList<int>{0} << QList<int>{0};
    QTest::newRow("full sheets") << 0 << 16 << 0 << 2 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7}
                                 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("print mode 2 lays out sheets") << 2 << 3 << 5 << 1 << QList<int>{5, 6, 7} << QList<int>{5, 6, 7};
    QTest::newRow("no labels") << 0 << 0 << 0 << 0 << QList<int>{} << QList<int>{};
    QTest::newRow("skipped places alone print nothing") << 0 << 0 << 3 << 0 << QList<int>{} << QList<int>{};
}

void TestQSLPrintLabelRenderer::counting()
{
    QFETCH(int, mode);
    QFETCH(int, labelCount);
    QFETCH(int, skip);
    QFETCH(int, pages);
    QFETCH(QList<int>, firstPage);
    QFETCH(QList<int>, lastPage);

    QSLPrintLabelRenderer renderer;
    renderer.setTemplate(gridTemplate(4, 2));
    renderer.setPrintMode(QSLPrintMode(mode));
    renderer.setLabels(makeLabels(labelCount));
    renderer.setSkipLabels(skip);
    // The skip does not change the places per page. The expected page counts match ceil((skip +
    // labels) / 8) whenever there is at least one label: 6 + 3 = 9 gives 2 pages, and 16 labels
    // give 2.
    QCOMPARE(renderer.labelsPerPage(), 8);
    QCOMPARE(renderer.labelCount(), labelCount);
    QCOMPARE(renderer.pageCount(), pages);
    // With no pages there is nothing for drawPage to record, so the position checks stop here.
    if (pages == 0)
        return;
    QCOMPARE(filledPositions(renderer, 0, 4), firstPage);
    // For a single-page row, pages - 1 is 0, so both lists describe the same page.
    QCOMPARE(filledPositions(renderer, pages - 1, 4), lastPage);
}

// The predefined list is fixed in size and order. rasterPage, pdfPagesAndSize, pdfLabelOutline and
// pdfUnwritable all pick templates by index, so reordering the list breaks them as well as this
// test.
void TestQSLPrintLabelRenderer::predefinedTemplates()
{
    const QList<LabelTemplate> templates = QSLPrintLabelRenderer::predefinedTemplates();
    QCOMPARE(templates.size(), 8);
    QCOMPARE(templates.at(0).name, QStringLiteral("Avery 3664"));
    QCOMPARE(templates.at(3).name, QStringLiteral("Avery 5160 / 8160"));
    // pageSize is stored as an int, so it is compared with the int value of QPageSize::Letter.
    QCOMPARE(templates.at(3).pageSize, int(QPageSize::Letter));
    QCOMPARE(templates.at(4).leftMargin, 4.762);
    QCOMPARE(templates.at(7).labelHeight, 84.67);
}

// The expected sizes fit 90 x 140 mm cards with 2 mm gaps. Rotated on A4 they give 2 x 90 + 2 =
// 182 by 2 x 140 + 2 = 282. Upright on Letter, one card is 140 wide and two stacked cards are 2 x
// 90 + 2 = 182 high.
void TestQSLPrintLabelRenderer::directCardGrid_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<bool>("rotated");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("gridWidth");
    QTest::addColumn<double>("gridHeight");

    QTest::newRow("A4: portrait, rotated, 2 x 2") << int(QPageSize::A4) << true << 2 << 2 << 182.0 << 282.0;
    QTest::newRow("Letter: portrait, upright, 1 x 2") << int(QPageSize::Letter) << false << 1 << 2 << 140.0 << 182.0;
}

void TestQSLPrintLabelRenderer::directCardGrid()
{
    QFETCH(int, pageSize);
    QFETCH(bool, rotated);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(double, gridWidth);
    QFETCH(double, gridHeight);

    QSLPrintLabelRenderer renderer;
    renderer.setPrintMode(DirectCard);
    renderer.setPageSize(QPageSize::PageSizeId(pageSize));
    renderer.setLabels(makeLabels(5));
    const QSLPrintLabelRenderer::DirectCardGrid grid = renderer.directCardGrid();
    QCOMPARE(grid.orientation, 0);
    QCOMPARE(grid.rotated, rotated);
    QCOMPARE(grid.cols, cols);
    QCOMPARE(grid.rows, rows);
    QCOMPARE(grid.gridWidth, gridWidth);
    QCOMPARE(grid.gridHeight, gridHeight);
    QCOMPARE(grid.pageSize, QPageSize(QPageSize::PageSizeId(pageSize)).size(QPageSize::Millimeter));
    QCOMPARE(renderer.labelsPerPage(), cols * rows);
    // Ceiling division: 5 labels at 4 per page give 2 pages, and at 2 per page give 3 pages, which
    // matches the card rows of pdfPagesAndSize.
    QCOMPARE(renderer.pageCount(), (5 + cols * rows - 1) / (cols * rows));
    QCOMPARE(renderer.pageSizeMm(), grid.pageSize);
}

// A 300 x 300 mm card gets no place on the page, so labelsPerPage is 0. Every output path must
// then refuse: rendering page 0, printing to a PDF, and printing to a null printer.
void TestQSLPrintLabelRenderer::cardTooLarge()
{
    QSLPrintLabelRenderer renderer;
    renderer.setPrintMode(DirectCard);
    QSLCardLayout layout;
    layout.cardWidth = 300;
    layout.cardHeight = 300;
    renderer.setCardLayout(layout);
    renderer.setLabels(makeLabels(3));
    QCOMPARE(renderer.labelsPerPage(), 0);
    QCOMPARE(renderer.pageCount(), 0);
    QVERIFY(!renderer.directCardGrid().pageSize.isValid());

    // The expected warning is registered before the call that emits it, and its text must match
    // exactly.
    QTest::ignoreMessage(QtWarningMsg, "Invalid page index 0");
    QVERIFY(renderer.renderPage(0, 150).isNull());

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("none.pdf")));
    QTest::ignoreMessage(QtWarningMsg, "No pages to print");
    QVERIFY(!renderer.printAll(&printer));
    // Refusing to print must not leave an empty PDF file behind.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("none.pdf"))));

    QTest::ignoreMessage(QtWarningMsg, "Null printer");
    QVERIFY(!renderer.printAll(nullptr));
}

void TestQSLPrintLabelRenderer::rasterPage()
{
    QSLPrintLabelRenderer renderer;
    renderer.setTemplate(QSLPrintLabelRenderer::predefinedTemplates().at(0));
    renderer.setLabels(makeLabels(30, 4));
    const QImage page = renderer.renderPage(0, 150);
    // A4 at 150 dpi: 210 x 150 / 25.4 = 1240.2 and 297 x 150 / 25.4 = 1754.0 pixels. 150 dpi is
    // 150 / 0.0254 = 5905.5, stored as 5906 dots per metre.
    QCOMPARE(page.size(), QSize(1240, 1754));
    QCOMPARE(page.format(), QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(page.dotsPerMeterX(), 5906);
    QCOMPARE(page.dotsPerMeterY(), 5906);
    // Above the first row (4.3 mm) and right of the third column (210 mm) nothing is drawn.
    QCOMPARE(page.pixel(0, 0), qRgb(255, 255, 255));
    // 10 px at 150 dpi is 1.7 mm, still inside the empty band above the first label row.
    QCOMPARE(page.pixel(600, 10), qRgb(255, 255, 255));
    int darkPixels = 0;
    // Sampling every second pixel in both directions covers a quarter of the page; more than 1000
    // dark samples means text was drawn.
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            darkPixels += qGray(page.pixel(x, y)) < 128;
    QVERIFY2(darkPixels > 1000, "the labels' texts are missing");

    QTest::ignoreMessage(QtWarningMsg, "Invalid page index 2");
    // The 30 labels fill page 0 and spill onto page 1, so index 2 is the first page out of range.
    QVERIFY(renderer.renderPage(2, 150).isNull());
    QTest::ignoreMessage(QtWarningMsg, "Invalid page index -1");
    QVERIFY(renderer.renderPage(-1, 150).isNull());
}

// In card mode the skip of 3 does not shift card indices. Indices 0 and 1 address the two labels,
// and index 2 is rejected as an invalid label index.
void TestQSLPrintLabelRenderer::rasterCard()
{
    QSLPrintLabelRenderer renderer;
    renderer.setPrintMode(DirectCard);
    renderer.setLabels(makeLabels(2));
    renderer.setSkipLabels(3);
    QImage background(10, 10, QImage::Format_RGB32);
    background.fill(Qt::red);
    renderer.setCardBackgroundImage(background);

    for (int index : {0, 1}) {
        const QImage card = renderer.renderDirectCard(index, 300);
        // 140 x 90 mm at 300 dpi: 140 x 300 / 25.4 = 1653.5 rounds to 1654, and 90 mm gives 1063.
        // 300 dpi is 11811 dots per metre.
        QCOMPARE(card.size(), QSize(1654, 1063));   // landscape although the page rotates its cards
        QCOMPARE(card.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(card.dotsPerMeterX(), 11811);
        // The background stretches over the whole card; the label keeps its white fill.
        QCOMPARE(card.pixel(1650, 1060), qRgb(255, 0, 0));
        // The 10 x 10 background is scaled to the card size, so both corners come out red.
        QCOMPARE(card.pixel(3, 3), qRgb(255, 0, 0));
        QCOMPARE(card.pixel(70, 70), qRgb(255, 255, 255));   // 5 mm in: the label's corner
    }
    QTest::ignoreMessage(QtWarningMsg, "Invalid label index 2");
    QVERIFY(renderer.renderDirectCard(2, 300).isNull());
}

// Page 99 and label index 1 are also out of range, yet only the DPI warning is expected. This
// shows the DPI is checked before the index.
void TestQSLPrintLabelRenderer::invalidDpiFirst()
{
    QSLPrintLabelRenderer renderer;
    renderer.setTemplate(gridTemplate(4, 2));
    renderer.setLabels(makeLabels(1));
    QTest::ignoreMessage(QtWarningMsg, "Invalid DPI 0");
    QVERIFY(renderer.renderPage(99, 0).isNull());
    QTest::ignoreMessage(QtWarningMsg, "Invalid DPI -5");
    QVERIFY(renderer.renderDirectCard(1, -5).isNull());
}

// With the style's texts cleared, each default caption and "To Radio" must still appear exactly
// once, along with the callsign and the right footer.
void TestQSLPrintLabelRenderer::defaultTexts()
{
    QSLPrintLabelRenderer renderer;
    LabelStyleOptions style;
    style.toRadioText.clear();
    style.hdrDate.clear();
    style.hdrTime.clear();
    style.hdrBand.clear();
    style.hdrMode.clear();
    style.hdrQsl.clear();
    renderer.setStyleOptions(style);
    renderer.setFooterRight(QStringLiteral("TNX & 73"));
    const QList<RecordingEngine::Text> texts = drawOne(renderer, QRectF(0, 0, 100, 40), makeLabels(1).first());
    for (const char *expected : {"To Radio", "Date", "Time", "Band", "Mode", "QSL", "Q0AB", "TNX & 73"})
        QCOMPARE(withText(texts, QLatin1String(expected)).size(), 1);
    // The sixth string of a row is not printed without a caption, and an empty footer not at all.
    QVERIFY(withText(texts, QStringLiteral("X0")).isEmpty());
    // The left footer is never set, and no empty string may be drawn for it.
    QVERIFY(withText(texts, QString()).isEmpty());
}

void TestQSLPrintLabelRenderer::sixthColumn_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("columns");
    QTest::newRow("five columns, four gaps") << QString() << 5;
    QTest::newRow("six columns, five gaps") << QStringLiteral("Note") << 6;
}

void TestQSLPrintLabelRenderer::sixthColumn()
{
    QFETCH(QString, header);
    QFETCH(int, columns);

    QSLPrintLabelRenderer renderer;
    LabelStyleOptions style;
    style.extraColumnHeader = header;
    renderer.setStyleOptions(style);
    // The label starts at 10 mm, i.e. 100 units, so the first caption belongs at 120. At 150 mm
    // the label is wide enough that the table keeps its natural widths.
    const QList<RecordingEngine::Text> texts = drawOne(renderer, QRectF(10, 20, 150, 40), makeLabels(1).first());

    QStringList captions = {"Date", "Time", "Band", "Mode", "QSL"};
    if (!header.isEmpty())
        captions << header;
    // A device of the same type gives the same font metrics as the one drawOne recorded on.
    RecordingDevice device;
    const QList<double> widths = naturalWidths(style, &device);
    QCOMPARE(widths.size(), columns);
    double x = 100 + 20;   // label left plus the 2 mm inset
    int gaps = 0;
    for (int k = 0; k < captions.size(); ++k) {
        const QList<RecordingEngine::Text> caption = withText(texts, captions.at(k));
        QCOMPARE(caption.size(), 1);
        QVERIFY2(qAbs(caption.first().origin.x() - x) < 0.01, qPrintable(captions.at(k)));
        if (k > 0)
            ++gaps;
        // Each caption starts one column width plus 15 units after the previous one; the last
        // column gets no gap after it.
        x += widths.at(k) + 15;   // 1.5 mm gap
    }
    QCOMPARE(gaps, columns - 1);
    QCOMPARE(withText(texts, QStringLiteral("X0")).size(), header.isEmpty() ? 0 : 1);
}

void TestQSLPrintLabelRenderer::tableScaledDown()
{
    QSLPrintLabelRenderer renderer;
    LabelStyleOptions style;
    style.extraColumnHeader = QStringLiteral("Note");
    renderer.setStyleOptions(style);
    RecordingDevice device;
    const QList<double> widths = naturalWidths(style, &device);
    // Six columns have five 15-unit gaps, so the natural table width is the sum of the widths plus
    // 75.
    double natural = 5 * 15;
    for (double w : widths)
        natural += w;
    const double inner = natural / 2;   // half the table's width: scaled by one half
    // The 40 units are the 2 mm insets on both sides. If the natural width were 1000 units, the
    // inner width would be 500 and the label 54 mm wide.
    const double labelMm = (inner + 40) / 10;
    const QList<RecordingEngine::Text> texts = drawOne(renderer, QRectF(0, 0, labelMm, 40), makeLabels(1).first());

    // Here the factor is 0.5, and both column widths and gaps are multiplied by it.
    const double factor = inner / natural;
    double x = 20;
    const QStringList captions = {"Date", "Time", "Band", "Mode", "QSL", "Note"};
    for (int k = 0; k < captions.size(); ++k) {
        const QList<RecordingEngine::Text> caption = withText(texts, captions.at(k));
        QCOMPARE(caption.size(), 1);
        QVERIFY2(qAbs(caption.first().origin.x() - x) < 0.01, qPrintable(captions.at(k)));
        x += (widths.at(k) + 15) * factor;
    }
    // Widths and gaps shrink alike, so the table ends exactly at the inner right edge.
    QVERIFY(qAbs(x - 15 * factor - (20 + inner)) < 0.01);
}

void TestQSLPrintLabelRenderer::rowSlots()
{
    QSLPrintLabelRenderer renderer;
    renderer.setFooterLeft(QStringLiteral("left"));
    renderer.setFooterRight(QStringLiteral("right"));
    const QRectF rect(0, 0, 100, 50);

    // A 100 x 50 mm label given six rows shows only the first four, in order (date endings 10 to
    // 13).
    const QList<RecordingEngine::Text> six = drawOne(renderer, rect, makeLabels(1, 6).first());
    QStringList dates;
    for (const RecordingEngine::Text &t : six)
        if (t.text.startsWith(QLatin1String("2025-07-")))
            dates << t.text;
    QCOMPARE(dates, QStringList({"2025-07-10", "2025-07-11", "2025-07-12", "2025-07-13"}));

    const QList<RecordingEngine::Text> one = drawOne(renderer, rect, makeLabels(1, 1).first());
    // A single row is still drawn in full; its time string appears once.
    QCOMPARE(withText(one, QStringLiteral("14:05")).size(), 1);
    // The footers sit at the inner bottom edge (48.5 mm) whatever the number of lines.
    for (const QString &footer : {QStringLiteral("left"), QStringLiteral("right")}) {
        const QList<RecordingEngine::Text> withSix = withText(six, footer);
        const QList<RecordingEngine::Text> withOne = withText(one, footer);
        QCOMPARE(withSix.size(), 1);
        QCOMPARE(withOne.size(), 1);
        QCOMPARE(withOne.first().origin.y(), withSix.first().origin.y());
        // 485 units is 48.5 mm, i.e. 1.5 mm above the label's 50 mm bottom. The footer origin must
        // lie above it and within three line heights.
        QVERIFY(withOne.first().origin.y() < 485);
        QVERIFY(withOne.first().origin.y() > 485 - QFontMetricsF(withOne.first().font).height() * 3);
    }
    // With a 100 mm label, x = 500 is its middle, so the right footer starts in the right half.
    QVERIFY(withText(one, QStringLiteral("right")).first().origin.x() > 500);
    QCOMPARE(withText(one, QStringLiteral("left")).first().origin.x(), 20.0);
}

// A 3.9 mm wide label leaves no room once the 2 mm insets on each side (4 mm in all) are taken
// away. So no text is drawn, only the border: one unfilled outline in device units.
void TestQSLPrintLabelRenderer::tinyLabel()
{
    QSLPrintLabelRenderer renderer;
    renderer.setPrintBorders(true);
    QList<RecordingEngine::Rect> rects;
    const QList<RecordingEngine::Text> texts =
        drawOne(renderer, QRectF(10, 10, 3.9, 20), makeLabels(1).first(), &rects);
    QVERIFY(texts.isEmpty());
    QCOMPARE(rects.size(), 1);
    QCOMPARE(rects.first().rect, QRectF(100, 100, 39, 200));
    QVERIFY(rects.first().outlined);
    QVERIFY(!rects.first().filled);
}

void TestQSLPrintLabelRenderer::invalidTextColour()
{
    QSLPrintLabelRenderer renderer;
    LabelStyleOptions style;
    // A default-constructed QColor is invalid. Every text must then fall back to black, while a
    // valid colour is used unchanged.
    style.textColor = QColor();
    renderer.setStyleOptions(style);
    const QList<RecordingEngine::Text> texts = drawOne(renderer, QRectF(0, 0, 100, 40), makeLabels(1).first());
    QVERIFY(!texts.isEmpty());
    for (const RecordingEngine::Text &text : texts)
        QCOMPARE(text.color, QColor(Qt::black));

    style.textColor = QColor(10, 20, 200);
    renderer.setStyleOptions(style);
    for (const RecordingEngine::Text &text : drawOne(renderer, QRectF(0, 0, 100, 40), makeLabels(1).first()))
        QCOMPARE(text.color, QColor(10, 20, 200));
}

void TestQSLPrintLabelRenderer::pdfPagesAndSize_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("templateIndex");   // -1: a landscape custom grid
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<int>("labelCount");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("size");

    // Sizes are in points: A4 is 595.28 x 841.89 and Letter is 612 x 792. The paper follows
    // setPageSize, not the template, as the A4 template printed on Letter shows.
    QTest::newRow("Avery 3664 on A4") << 0 << 0 << int(QPageSize::A4) << 50 << 3 << "595.28 x 841.89";
    QTest::newRow("Avery 5160 on Letter") << 0 << 3 << int(QPageSize::Letter) << 31 << 2 << "612 x 792";
    QTest::newRow("A4 grid printed on Letter") << 0 << 0 << int(QPageSize::Letter) << 24 << 1 << "612 x 792";
    // Orientation 1 swaps the A4 sides. The 4 x 2 grid holds 8 labels, so 9 labels need 2 pages.
    QTest::newRow("landscape grid") << 0 << -1 << int(QPageSize::A4) << 9 << 2 << "841.89 x 595.28";
    QTest::newRow("cards on A4") << 1 << 0 << int(QPageSize::A4) << 5 << 2 << "595.28 x 841.89";
    QTest::newRow("cards on Letter") << 1 << 0 << int(QPageSize::Letter) << 5 << 3 << "612 x 792";
}

void TestQSLPrintLabelRenderer::pdfPagesAndSize()
{
    if (tool(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    QFETCH(int, mode);
    QFETCH(int, templateIndex);
    QFETCH(int, pageSize);
    QFETCH(int, labelCount);
    QFETCH(int, pages);
    QFETCH(QString, size);

    QSLPrintLabelRenderer renderer;
    LabelTemplate t = templateIndex >= 0 ? QSLPrintLabelRenderer::predefinedTemplates().at(templateIndex)
                                         : gridTemplate(4, 2);
    // Only the custom grid is turned landscape; predefined templates keep their own orientation.
    if (templateIndex < 0)
        t.orientation = 1;
    renderer.setTemplate(t);
    renderer.setPrintMode(QSLPrintMode(mode));
    renderer.setPageSize(QPageSize::PageSizeId(pageSize));
    renderer.setLabels(makeLabels(labelCount, 4));
    QCOMPARE(renderer.pageCount(), pages);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY(renderer.printAll(&printer));
    const auto [pdfPages, pdfSize] = pdfInfo(path);
    QCOMPARE(pdfPages, pages);
    // Qt's PDF writer gives the page box in whole points (A4: 595 x 842).
    const QStringList got = pdfSize.split(QStringLiteral(" x "));
    const QStringList want = size.split(QStringLiteral(" x "));
    QCOMPARE(got.size(), 2);
    // Each side may differ by half a point, so 842 printed by Qt matches the expected 841.89.
    QVERIFY2(qAbs(got.at(0).toDouble() - want.at(0).toDouble()) <= 0.5
                 && qAbs(got.at(1).toDouble() - want.at(1).toDouble()) <= 0.5,
             qPrintable(pdfSize));
}

void TestQSLPrintLabelRenderer::pdfLabelOutline_data()
{
    QTest::addColumn<int>("templateIndex");
    // Row names give the template's left and top margins, which the test locates in the rendered
    // PDF.
    QTest::newRow("Avery 3664: flush left, 4.3 mm down") << 0;
    QTest::newRow("Avery L7160: 7.25 mm in, 15.15 mm down") << 5;
    QTest::newRow("Avery 5163: 4.762 mm in, 12.7 mm down") << 4;
}

void TestQSLPrintLabelRenderer::pdfLabelOutline()
{
    if (tool(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QFETCH(int, templateIndex);
    const LabelTemplate t = QSLPrintLabelRenderer::predefinedTemplates().at(templateIndex);

    QSLPrintLabelRenderer renderer;
    renderer.setTemplate(t);
    // The page size is taken from the template so the sheet's margins fall where they are
    // measured.
    renderer.setPageSize(QPageSize::PageSizeId(t.pageSize));
    renderer.setPrintBorders(true);
    renderer.setLabels(makeLabels(2));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("labels.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY(renderer.printAll(&printer));
    const QImage page = pdfPage(path, dir.path());
    QVERIFY(!page.isNull());

    // Through the label's lower half (below its texts' left edges) and its right quarter.
    const int midY = mmToPx100(t.topMargin + t.labelHeight * 0.8);
    const int midX = mmToPx100(t.leftMargin + t.labelWidth * 0.9);
    const int left = firstDarkInRow(page, midY, 0);
    const int top = firstDarkInColumn(page, midX, 0);
    QVERIFY2(qAbs(left - t.leftMargin * 100 / 25.4) <= 1, qPrintable(QString::number(left)));
    QVERIFY2(qAbs(top - t.topMargin * 100 / 25.4) <= 1, qPrintable(QString::number(top)));
    // The second label starts one label width and spacing to the right.
    const int second = firstDarkInRow(page, midY, mmToPx100(t.leftMargin + t.labelWidth + t.hSpacing * 0.5) - 2);
    QVERIFY2(qAbs(second - (t.leftMargin + t.labelWidth + t.hSpacing) * 100 / 25.4) <= 1.5,
             qPrintable(QString::number(second)));
}

// With borders on, the test checks the default card grid on the page. The block offsets match a
// 182 x 282 mm block centred on A4: (210 - 182) / 2 = 14 mm and (297 - 282) / 2 = 7.5 mm.
void TestQSLPrintLabelRenderer::pdfCardOutlines()
{
    if (tool(QStringLiteral("pdftoppm")).isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QSLPrintLabelRenderer renderer;
    renderer.setPrintMode(DirectCard);
    renderer.setPrintBorders(true);
    renderer.setLabels(makeLabels(4));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QVERIFY(renderer.printAll(&printer));
    const QImage page = pdfPage(path, dir.path());
    QVERIFY(!page.isNull());

    // Rotated cards of 90 x 140 mm, the block 14 mm from the left and 7.5 mm from the top, 2 mm
    // apart. Each card's left and top edges are looked for past the previous card's far edge;
    // the scan lines run through the card's lower left, clear of the label near its top right.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
            // The card pitch is the card size plus the 2 mm gap: 90 + 2 = 92 across and 140 + 2 =
            // 142 down.
            const double leftMm = 14 + c * 92;
            const double topMm = 7.5 + r * 142;
            // Scans start 1.5 mm before the expected edge, which lies inside the 2 mm gap and so
            // past the previous card's far edge.
            const int left = firstDarkInRow(page, mmToPx100(topMm + 120), mmToPx100(leftMm - 1.5));
            const int top = firstDarkInColumn(page, mmToPx100(leftMm + 20), mmToPx100(topMm - 1.5));
            QVERIFY2(qAbs(left - leftMm * 100 / 25.4) <= 1, qPrintable(QStringLiteral("card %1,%2 left %3").arg(c).arg(r).arg(left)));
            QVERIFY2(qAbs(top - topMm * 100 / 25.4) <= 1, qPrintable(QStringLiteral("card %1,%2 top %3").arg(c).arg(r).arg(top)));
        }
    }
    // The label outline of the first card: turned with the card, so it lies 5 mm below the
    // card's top and 5 mm left of the card's right edge (at 104 mm), 35 mm wide on the page.
    const int labelTop = firstDarkInColumn(page, mmToPx100(104 - 20), mmToPx100(7.5 + 1));
    QVERIFY2(qAbs(labelTop - 12.5 * 100 / 25.4) <= 1, qPrintable(QString::number(labelTop)));
    const int labelLeft = firstDarkInRow(page, mmToPx100(7.5 + 60), mmToPx100(14 + 1));
    QVERIFY2(qAbs(labelLeft - 64 * 100 / 25.4) <= 1, qPrintable(QString::number(labelLeft)));
}

// The output path is inside a folder that does not exist, so painting cannot begin and printAll
// must return false with a warning.
void TestQSLPrintLabelRenderer::pdfUnwritable()
{
    QSLPrintLabelRenderer renderer;
    renderer.setTemplate(QSLPrintLabelRenderer::predefinedTemplates().at(0));
    renderer.setLabels(makeLabels(3));
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/labels.pdf")));
    QTest::ignoreMessage(QtWarningMsg, "Cannot begin painting on printer");
    QVERIFY(!renderer.printAll(&printer));
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestQSLPrintLabelRenderer)
#include "tst_qslprintlabelrenderer.moc"
