#ifndef UI_QSLPRINTLABELRENDERER_H
#define UI_QSLPRINTLABELRENDERER_H

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;
class QPaintDevice;
class QPrinter;

// Where the labels go. Only DirectCard (1) selects cards; any other value prints label sheets.
enum QSLPrintMode : int
{
    LabelSheet = 0,
    DirectCard = 1,
};

// The grid of one label sheet. Lengths in millimetres from the paper's edges; orientation is
// QPageLayout's (0 portrait, 1 landscape), pageSize a QPageSize::PageSizeId.
struct LabelTemplate
{
    QString name;
    int orientation = 0;
    int pageSize = 0;
    int cols = 0;
    int rows = 0;
    double labelWidth = 0;
    double labelHeight = 0;
    double topMargin = 0;
    double leftMargin = 0;
    double hSpacing = 0;
    double vSpacing = 0;
};

// One contact line of a label, printed as given.
struct QSLLabelRow
{
    QString date;
    QString time;
    QString band;
    QString mode;
    QString qsl;
    QString extra;   // printed only when the style names a sixth column
};

// One label: the station the card is for and its contact lines in print order.
struct QSLLabelData
{
    QString callsign;
    QList<QSLLabelRow> rows;
};

// Typography of a label; sizes in points. Empty texts print their defaults.
struct LabelStyleOptions
{
    QString sansFont;   // empty: the application's default family
    QString monoFont;   // empty: the system fixed-pitch font
    QColor textColor = Qt::black;   // invalid prints black
    double fontSizeToRadio = 7.5;
    double fontSizeCallsign = 14.0;
    double fontSizeHeader = 7.0;
    double fontSizeData = 8.0;
    QString extraColumnHeader;   // empty: no sixth column
    int maxRows = 4;
    QString toRadioText = QStringLiteral("To Radio");
    QString hdrDate = QStringLiteral("Date");
    QString hdrTime = QStringLiteral("Time");
    QString hdrBand = QStringLiteral("Band");
    QString hdrMode = QStringLiteral("Mode");
    QString hdrQsl = QStringLiteral("QSL");
};

// Geometry of printing straight onto blank cards, in millimetres.
struct QSLCardLayout
{
    double cardWidth = 140;
    double cardHeight = 90;
    double cardGap = 2;
    double labelWidth = 70;
    double labelHeight = 35;
    double labelOffsetX = 5;
    double labelOffsetY = 5;
    bool labelOpaqueBackground = true;
    QColor labelBackgroundColor = Qt::white;
};

// Lays out and draws the address labels of outgoing QSL cards, on label sheets or on blank
// cards, as a page image, a card image or printed pages. A plain value class for the GUI thread:
// it reads no settings and no database, and computes every count and grid afresh from its
// current state. Lengths are millimetres, converted through the painted device's logical
// resolution; the painter is never scaled.
class QSLPrintLabelRenderer
{
public:
    // How the cards sit on one printed page in direct-card mode; lengths in millimetres.
    struct DirectCardGrid
    {
        QSizeF pageSize;   // in the chosen orientation; invalid when no card fits
        int orientation = 0;
        bool rotated = false;   // cards turned by 90 degrees
        int cols = 0;
        int rows = 0;
        double cellWidth = 0;    // along the page width, as placed
        double cellHeight = 0;   // along the page height, as placed
        double gridWidth = 0;
        double gridHeight = 0;
    };

    QSLPrintLabelRenderer();

    void setTemplate(const LabelTemplate &labelTemplate);
    void setLabels(const QList<QSLLabelData> &labels);
    void setFooterLeft(const QString &text);
    void setFooterRight(const QString &text);
    void setSkipLabels(int count);   // negative stores 0
    void setPrintBorders(bool on);
    void setStyleOptions(const LabelStyleOptions &options);
    void setPrintMode(QSLPrintMode mode);
    void setPageSize(QPageSize::PageSizeId pageSize);
    void setCardLayout(const QSLCardLayout &layout);
    void setCardBackgroundImage(const QImage &image);

    int labelCount() const;
    int pageCount() const;
    int labelsPerPage() const;
    QSizeF pageSizeMm() const;
    DirectCardGrid directCardGrid() const;

    // Null image (and a warning) for a dpi of 0 or less or an index out of range.
    QImage renderPage(int pageIndex, int dpi) const;
    QImage renderDirectCard(int labelIndex, int dpi) const;
    // Every page at 300 dpi with zero margins. False, with a warning, when there is no printer
    // or nothing to print, or when the printer refuses to paint or to start a page; the caller
    // must then not treat the contacts as printed.
    bool printAll(QPrinter *printer) const;

    static QList<LabelTemplate> predefinedTemplates();

    void drawPage(QPainter *painter, int pageIndex) const;
    void drawLabel(QPainter *painter, const QRectF &rect, const QSLLabelData &label) const;

private:
    struct LabelMetrics;

    static double mmToUnits(double mm, const QPaintDevice *device, bool vertical);
    int directCardCols(const QSizeF &printableSize, bool rotated) const;
    int directCardRows(const QSizeF &printableSize, bool rotated) const;
    QSizeF directCardPrintableSize(const QSizeF &pageSize) const;
    QImage blankImage(double widthMm, double heightMm, int dpi) const;

    void drawLabelSheetPage(QPainter *painter, int pageIndex) const;
    void drawDirectCardPage(QPainter *painter, int pageIndex) const;
    void drawDirectCard(QPainter *painter, const QSLLabelData &label) const;
    void drawDirectCard(QPainter *painter, const QSLLabelData &label, const LabelMetrics &metrics) const;
    LabelMetrics labelMetrics(const QPaintDevice *device, double innerWidth) const;
    void drawLabel(QPainter *painter, const QRectF &rect, const QSLLabelData &label,
                   const LabelMetrics &metrics) const;
    // Index into labels of place position on page; negative: leave it empty.
    int labelIndexAt(int pageIndex, int position) const;

    LabelTemplate labelTemplate;
    QList<QSLLabelData> labels;
    QString footerLeft;
    QString footerRight;
    int skipLabels = 0;
    bool printBorders = false;
    LabelStyleOptions styleOptions;
    QSLPrintMode printMode = LabelSheet;
    int pageSize = QPageSize::A4;
    QSLCardLayout cardLayout;
    QImage cardBackgroundImage;
    int printResolution = 300;
    double cardPageMargin = 5.0;
};

#endif // UI_QSLPRINTLABELRENDERER_H
