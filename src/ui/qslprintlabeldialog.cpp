/*
 * Builds the dialog that turns a filtered set of contacts into labels on label sheets or into
 * directly printed QSL cards, previews them, prints them, exports a PDF or exports one JPEG per
 * card. The filter inputs feed buildWhereClause and bindWhereClause. buildLabels groups the
 * matching contacts by callsign into labels and keeps their ids. refreshData hands labels,
 * template and skip to the renderer, and updatePreview pushes the remaining style and layout
 * choices and renders one page. Inputs that change which contacts or rows appear call refreshData,
 * and purely visual ones call only updatePreview. Settings are read from the log when the dialog
 * opens and written back on destruction only when they differ from what was read; after a
 * successful output the operator may mark every contact on the labels as sent.
 */
#include "ui/qslprintlabeldialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "core/sqllistmodel.h"
#include "data/data.h"
#include "data/qsofiltermanager.h"
#include "data/stationprofile.h"
#include "ui/component/basedoublespinbox.h"
#include "ui/component/logbookfieldcombobox.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.qslprintlabeldialog")

namespace {

// Used as a maximum height, it undoes the collapse to zero height, so an expanded section can grow
// as tall as its contents.
constexpr int kNoLimit = 16777215;   // QWIDGETSIZE_MAX
// Resolution of the preview render. The image is scaled to the viewport afterwards, so this value
// sets sharpness, not on-screen size.
constexpr int kPreviewDpi = 150;
// Resolution of each exported card image, higher than the preview's so the files are fit to print.
constexpr int kCardImageDpi = 300;

// Indexes sectionButtons and sectionContents, and SectionCount sizes both arrays, so a new section
// has to be added before SectionCount and to every per-section array in setupForm.
enum Section
{
    FilterSection,
    CardSection,
    TemplateSection,
    OptionsSection,
    SectionCount
};

} // namespace

// The dialog's widgets, built in code. Owned by the dialog; the widgets by their Qt parents.
struct QSLPrintLabelForm
{
    QScrollArea *settingsScrollArea = nullptr;
    // One toggle button and one group box per Section, indexed by the enum.
    QToolButton *sectionButtons[SectionCount] = {};
    QGroupBox *sectionContents[SectionCount] = {};
    // The print mode group sits outside the collapsible sections and has no toggle button.
    QGroupBox *printModeSectionContent = nullptr;

    QCheckBox *dateRangeCheckBox = nullptr;
    QDateEdit *startDateEdit = nullptr;
    QDateEdit *endDateEdit = nullptr;
    QCheckBox *myCallsignCheckBox = nullptr;
    QComboBox *myCallsignComboBox = nullptr;
    QCheckBox *stationProfileCheckBox = nullptr;
    QComboBox *stationProfileComboBox = nullptr;
    QCheckBox *qslSentCheckBox = nullptr;
    QComboBox *qslSentComboBox = nullptr;
    QCheckBox *userFilterCheckBox = nullptr;
    QComboBox *userFilterComboBox = nullptr;

    QComboBox *printModeComboBox = nullptr;
    QComboBox *printPageSizeComboBox = nullptr;

    BaseDoubleSpinBox *cardWidthSpinBox = nullptr;
    BaseDoubleSpinBox *cardHeightSpinBox = nullptr;
    BaseDoubleSpinBox *cardGapSpinBox = nullptr;
    BaseDoubleSpinBox *cardLabelWidthSpinBox = nullptr;
    BaseDoubleSpinBox *cardLabelHeightSpinBox = nullptr;
    BaseDoubleSpinBox *cardLabelOffsetXSpinBox = nullptr;
    BaseDoubleSpinBox *cardLabelOffsetYSpinBox = nullptr;
    QCheckBox *cardLabelOpaqueBackgroundCheckBox = nullptr;
    QPushButton *cardLabelBackgroundColorButton = nullptr;
    QPushButton *selectCardBackgroundButton = nullptr;
    QPushButton *clearCardBackgroundButton = nullptr;

    QComboBox *templateComboBox = nullptr;
    QLabel *pageSizeLabel = nullptr;
    QComboBox *pageSizeComboBox = nullptr;
    QSpinBox *colsSpinBox = nullptr;
    QSpinBox *rowsSpinBox = nullptr;
    BaseDoubleSpinBox *labelWidthSpinBox = nullptr;
    BaseDoubleSpinBox *labelHeightSpinBox = nullptr;
    BaseDoubleSpinBox *leftMarginSpinBox = nullptr;
    BaseDoubleSpinBox *topMarginSpinBox = nullptr;
    BaseDoubleSpinBox *hSpacingSpinBox = nullptr;
    BaseDoubleSpinBox *vSpacingSpinBox = nullptr;

    QCheckBox *printBordersCheckBox = nullptr;
    QSpinBox *maxRowsSpinBox = nullptr;
    QLineEdit *footerLeftEdit = nullptr;
    QLineEdit *footerRightEdit = nullptr;
    QSpinBox *skipSpinBox = nullptr;
    QFontComboBox *sansFontComboBox = nullptr;
    QFontComboBox *monoFontComboBox = nullptr;
    QPushButton *labelTextColorButton = nullptr;
    BaseDoubleSpinBox *callsignSizeSpinBox = nullptr;
    BaseDoubleSpinBox *toRadioSizeSpinBox = nullptr;
    QLineEdit *toRadioTextEdit = nullptr;
    BaseDoubleSpinBox *headerSizeSpinBox = nullptr;
    BaseDoubleSpinBox *dataSizeSpinBox = nullptr;
    QLineEdit *hdrDateEdit = nullptr;
    QLineEdit *dateFormatEdit = nullptr;
    QLineEdit *hdrTimeEdit = nullptr;
    QLineEdit *hdrBandEdit = nullptr;
    QLineEdit *hdrModeEdit = nullptr;
    QLineEdit *hdrQslEdit = nullptr;
    QComboBox *extraColumnComboBox = nullptr;
    QLineEdit *columnHeaderEdit = nullptr;

    QScrollArea *previewScrollArea = nullptr;
    QLabel *previewLabel = nullptr;
    QSlider *zoomSlider = nullptr;
    QSpinBox *zoomSpinBox = nullptr;
    QPushButton *prevPageButton = nullptr;
    QLabel *pageLabel = nullptr;
    QPushButton *nextPageButton = nullptr;

    QLabel *statusLabel = nullptr;
    QPushButton *printButton = nullptr;
    QPushButton *exportPdfButton = nullptr;
    QPushButton *exportImagesButton = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

namespace {

// Sets the object name and returns the same pointer, so creating and naming a widget fit in one
// expression.
template<typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Every length and font-size box gets one decimal, half-unit steps, the given range and a unit
// suffix.
BaseDoubleSpinBox *lengthBox(QWidget *parent, const char *name, double min, double max, const QString &suffix)
{
    auto *box = named(new BaseDoubleSpinBox(parent), name);
    box->setDecimals(1);
    box->setSingleStep(0.5);
    box->setRange(min, max);
    box->setSuffix(suffix);
    return box;
}

QLabel *caption(QWidget *parent, const char *name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

QPushButton *iconButton(QWidget *parent, const char *name, const QString &text, const char *icon)
{
    auto *button = named(new QPushButton(QIcon::fromTheme(QLatin1String(icon)), text, parent), name);
    return button;
}

// Selects the entry whose data equals the value. When none matches, it falls back to the given
// index, and a negative fallback leaves the current entry as it is. Example: a stored print mode
// that matches no entry selects entry 0.
void selectByData(QComboBox *box, const QVariant &data, int fallback)
{
    const int index = box->findData(data);
    if (index >= 0)
        box->setCurrentIndex(index);
    else if (fallback >= 0)
        box->setCurrentIndex(fallback);
}

// A trimmed caption, or the renderer's default when nothing is left.
QString captionOr(const QLineEdit *edit, const QString &fallback)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() ? fallback : text;
}

// A stored start time as UTC. The log stores UTC with a "Z"; a time without an offset is UTC too,
// not the computer's local time.
QDateTime utcStart(const QVariant &value)
{
    // Tries ISO text with milliseconds first, as the log stores it; when that does not parse, the
    // variant's own conversion is used.
    QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        time = value.toDateTime();
    // A time without an offset comes out as local time. Relabelling it as UTC keeps its clock
    // fields, so a stored 14:05 stays 14:05 UTC instead of shifting by the computer's offset.
    if (time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time.toUTC();
}

} // namespace

QSLPrintLabelDialog::QSLPrintLabelDialog(QWidget *parent)
    : QDialog(parent)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;
    // ui has to exist before setupForm fills it.
    ui = new QSLPrintLabelForm;
    setupForm();

    // Every child widget is silenced while defaults and stored settings are filled in, so nothing
    // reacts to the form while it is only half filled. The list is taken once, so the same widgets
    // are unblocked at the end.
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        widget->blockSignals(true);

    // Only the filter section starts open. A section collapses by getting a zero maximum height,
    // not by being hidden.
    ui->sectionContents[TemplateSection]->setMaximumHeight(0);
    ui->sectionContents[OptionsSection]->setMaximumHeight(0);
    ui->sectionContents[CardSection]->setMaximumHeight(0);

    // The entries carry the print mode as data. currentPrintMode, selectByData and the stored
    // setting all use this data, not the position in the box.
    ui->printModeComboBox->addItem(tr("Label Sheet"), int(LabelSheet));
    ui->printModeComboBox->addItem(tr("QSL Card"), int(DirectCard));
    // The page size entries carry QPageSize ids as data, which currentOutputPageSize casts back.
    ui->printPageSizeComboBox->addItem(QStringLiteral("A4"), int(QPageSize::A4));
    ui->printPageSizeComboBox->addItem(QStringLiteral("Letter"), int(QPageSize::Letter));
    // The predefined templates come first, in the renderer's order, and Custom comes last. So an
    // index equal to the number of predefined templates means the custom fields, and loadSettings,
    // templateChanged, customTemplateFieldChanged and currentLabelTemplate all depend on this
    // order.
    for (const LabelTemplate &t : QSLPrintLabelRenderer::predefinedTemplates())
        ui->templateComboBox->addItem(t.name);
    ui->templateComboBox->addItem(tr("Custom"));
    ui->pageSizeComboBox->addItem(QStringLiteral("A4"), int(QPageSize::A4));
    ui->pageSizeComboBox->addItem(QStringLiteral("Letter"), int(QPageSize::Letter));
    // The custom page size row stays hidden; buildCustomTemplate takes its page size from the
    // print mode's page size box.
    ui->pageSizeLabel->hide();
    ui->pageSizeComboBox->hide();

    // Offers each station callsign in the log once, upper-cased, and then preselects the current
    // profile's callsign, also upper-cased.
    ui->myCallsignComboBox->setModel(new SqlListModel(
        QStringLiteral("SELECT DISTINCT UPPER(station_callsign) FROM contacts ORDER BY station_callsign"), QString(),
        ui->myCallsignComboBox));
    ui->myCallsignComboBox->setCurrentText(StationProfilesManager::instance()->getCurProfile1().callsign.toUpper());

    // Profile names are sorted. When the current profile's name is not in the list, indexOf gives
    // -1 and no profile is selected.
    QStringList profiles = StationProfilesManager::instance()->profileNameList();
    profiles.sort();
    ui->stationProfileComboBox->addItems(profiles);
    ui->stationProfileComboBox->setCurrentIndex(
        profiles.indexOf(StationProfilesManager::instance()->getCurProfile1().profile_name));

    populateQSLSentCombo();

    ui->userFilterComboBox->setModel(QSOFilterManager::QSOFilterModel(QString(), ui->userFilterComboBox));
    // The user filter can only be turned on when at least one saved filter exists.
    ui->userFilterCheckBox->setEnabled(ui->userFilterComboBox->count() > 0);

    ui->monoFontComboBox->setFontFilters(QFontComboBox::MonospacedFonts);
    populateExtraColumnCombo();

    // The default range is the last year up to today. The range filter itself stays off until its
    // box is checked.
    ui->startDateEdit->setDisplayFormat(locale.formatDateShortWithYYYY());
    ui->endDateEdit->setDisplayFormat(locale.formatDateShortWithYYYY());
    ui->startDateEdit->setDate(QDate::currentDate().addYears(-1));
    ui->endDateEdit->setDate(QDate::currentDate());

    // The section buttons are connected before the signals are unblocked, so a section only
    // follows its button once the constructor ends. updatePrintModeUi sets the arrows and heights
    // it needs by itself.
    for (int section : {int(FilterSection), int(CardSection), int(TemplateSection), int(OptionsSection)})
        connect(ui->sectionButtons[section], &QToolButton::toggled, this,
                [this, section](bool checked) { setSectionExpanded(section, checked); });

    // Settings are loaded before connectForm and while signals are blocked, so filling the widgets
    // triggers no refresh. That is why loadSettings repeats the template and print mode work that
    // those slots would otherwise do.
    loadSettings();
    connectForm();

    for (QWidget *widget : widgets)
        widget->blockSignals(false);

    // The first query and render are deferred to the event loop, so they run once, after the
    // constructor has returned and with every input final.
    QTimer::singleShot(0, this, &QSLPrintLabelDialog::refreshData);

    // Dragging with the left button pans the preview. The event filter catches Ctrl+wheel on the
    // same viewport for zooming.
    QScroller::grabGesture(ui->previewScrollArea->viewport(), QScroller::LeftMouseButtonGesture);
    ui->previewScrollArea->viewport()->installEventFilter(this);
    connect(ui->exportImagesButton, &QPushButton::clicked, this, &QSLPrintLabelDialog::exportCardImages);
}

QSLPrintLabelDialog::~QSLPrintLabelDialog()
{
    TUVO_TRACE_ENTRY;
    // Has to run before ui is deleted, because it reads the widgets to compare and store them.
    saveSettings();
    delete ui;
}

void QSLPrintLabelDialog::setupForm()
{
    setObjectName(QStringLiteral("QSLPrintLabelDialog"));
    setWindowTitle(tr("Print QSL Labels / Cards"));
    resize(1108, 700);
    setModal(true);

    auto *top = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    top->addLayout(columns, 1);

    // The left column holds the settings in a scroll area whose vertical bar is always shown and
    // whose horizontal bar is off. Its minimum width is set from the contents at the end of
    // setupForm.
    ui->settingsScrollArea = named(new QScrollArea(this), "settingsScrollArea");
    ui->settingsScrollArea->setFrameShape(QFrame::NoFrame);
    ui->settingsScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ui->settingsScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->settingsScrollArea->setWidgetResizable(true);
    auto *settings = named(new QWidget(ui->settingsScrollArea), "settingsScrollAreaContents");
    auto *settingsLayout = new QVBoxLayout(settings);
    ui->settingsScrollArea->setWidget(settings);
    columns->addWidget(ui->settingsScrollArea, 0);

    // Object names and titles per section, in Section order; all three arrays have to keep that
    // order.
    const char *const buttonNames[SectionCount] = {"filterSectionButton", "cardSectionButton", "templateSectionButton",
                                                   "printOptionsSectionButton"};
    const char *const contentNames[SectionCount] = {"filterSectionContent", "cardSectionContent",
                                                    "templateSectionContent", "printOptionsSectionContent"};
    const QString titles[SectionCount] = {tr("Filter"), tr("QSL Card"), tr("Label Template"), tr("Label Appearance")};
    QFormLayout *forms[SectionCount] = {};
    // Each section gets a toggle button, a flat group box and a form layout. The layouts are
    // attached only after all rows have been added.
    for (int s = 0; s < SectionCount; ++s) {
        auto *button = named(new QToolButton(settings), buttonNames[s]);
        button->setText(titles[s]);
        button->setCheckable(true);
        // The filter starts checked with a down arrow and the others unchecked with a right arrow,
        // which matches the heights set in the constructor.
        button->setChecked(s == FilterSection);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setArrowType(s == FilterSection ? Qt::DownArrow : Qt::RightArrow);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *content = named(new QGroupBox(settings), contentNames[s]);
        content->setFlat(true);
        ui->sectionButtons[s] = button;
        ui->sectionContents[s] = content;
        forms[s] = new QFormLayout;
    }

    // Filter
    QWidget *filter = ui->sectionContents[FilterSection];
    auto *filterLayout = forms[FilterSection];
    ui->dateRangeCheckBox = named(new QCheckBox(tr("Date Range"), filter), "dateRangeCheckBox");
    ui->startDateEdit = named(new QDateEdit(filter), "startDateEdit");
    ui->endDateEdit = named(new QDateEdit(filter), "endDateEdit");
    // The date edits stay disabled until the Date Range box is checked; toggleDateRange switches
    // them.
    for (QDateEdit *edit : {ui->startDateEdit, ui->endDateEdit}) {
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
    }
    auto *dates = new QHBoxLayout;
    dates->addWidget(ui->startDateEdit);
    dates->addWidget(ui->endDateEdit);
    filterLayout->addRow(ui->dateRangeCheckBox, dates);
    ui->myCallsignCheckBox = named(new QCheckBox(tr("My Callsign"), filter), "myCallsignCheckBox");
    // The callsign filter is on by default. The profile, QSL-sent and user filters start off, with
    // their boxes disabled.
    ui->myCallsignCheckBox->setChecked(true);
    ui->myCallsignComboBox = named(new QComboBox(filter), "myCallsignComboBox");
    filterLayout->addRow(ui->myCallsignCheckBox, ui->myCallsignComboBox);
    ui->stationProfileCheckBox = named(new QCheckBox(tr("Station Profile"), filter), "stationProfileCheckBox");
    ui->stationProfileComboBox = named(new QComboBox(filter), "stationProfileComboBox");
    ui->stationProfileComboBox->setEnabled(false);
    filterLayout->addRow(ui->stationProfileCheckBox, ui->stationProfileComboBox);
    ui->qslSentCheckBox = named(new QCheckBox(tr("QSL Sent"), filter), "qslSentCheckBox");
    ui->qslSentComboBox = named(new QComboBox(filter), "qslSentComboBox");
    ui->qslSentComboBox->setEnabled(false);
    filterLayout->addRow(ui->qslSentCheckBox, ui->qslSentComboBox);
    ui->userFilterCheckBox = named(new QCheckBox(tr("User Filter"), filter), "userFilterCheckBox");
    ui->userFilterComboBox = named(new QComboBox(filter), "userFilterComboBox");
    ui->userFilterComboBox->setEnabled(false);
    filterLayout->addRow(ui->userFilterCheckBox, ui->userFilterComboBox);

    // Print mode: always shown
    ui->printModeSectionContent = named(new QGroupBox(tr("Print Mode"), settings), "printModeSectionContent");
    auto *modeLayout = new QFormLayout(ui->printModeSectionContent);
    ui->printModeComboBox = named(new QComboBox(ui->printModeSectionContent), "printModeComboBox");
    modeLayout->addRow(caption(ui->printModeSectionContent, "printModeLabel", tr("Mode:")), ui->printModeComboBox);
    ui->printPageSizeComboBox = named(new QComboBox(ui->printModeSectionContent), "printPageSizeComboBox");
    modeLayout->addRow(caption(ui->printModeSectionContent, "printPageSizeLabel", tr("Page Size:")),
                       ui->printPageSizeComboBox);

    // QSL card
    QWidget *card = ui->sectionContents[CardSection];
    auto *cardLayout = forms[CardSection];
    const QString mm = QStringLiteral(" mm");
    // Card sizes are in millimetres. The defaults below are a 140 by 90 card with a 2 mm gap and a
    // 70 by 35 label offset 5 mm on each axis.
    ui->cardWidthSpinBox = lengthBox(card, "cardWidthSpinBox", 50, 300, mm);
    ui->cardHeightSpinBox = lengthBox(card, "cardHeightSpinBox", 50, 300, mm);
    ui->cardGapSpinBox = lengthBox(card, "cardGapSpinBox", 0, 20, mm);
    ui->cardLabelWidthSpinBox = lengthBox(card, "cardLabelWidthSpinBox", 10, 300, mm);
    ui->cardLabelHeightSpinBox = lengthBox(card, "cardLabelHeightSpinBox", 10, 300, mm);
    ui->cardLabelOffsetXSpinBox = lengthBox(card, "cardLabelOffsetXSpinBox", -300, 300, mm);
    ui->cardLabelOffsetYSpinBox = lengthBox(card, "cardLabelOffsetYSpinBox", -300, 300, mm);
    ui->cardWidthSpinBox->setValue(140);
    ui->cardHeightSpinBox->setValue(90);
    ui->cardGapSpinBox->setValue(2);
    ui->cardLabelWidthSpinBox->setValue(70);
    ui->cardLabelHeightSpinBox->setValue(35);
    ui->cardLabelOffsetXSpinBox->setValue(5);
    ui->cardLabelOffsetYSpinBox->setValue(5);
    cardLayout->addRow(caption(card, "cardWidthLabel", tr("Card Width:")), ui->cardWidthSpinBox);
    cardLayout->addRow(caption(card, "cardHeightLabel", tr("Card Height:")), ui->cardHeightSpinBox);
    cardLayout->addRow(caption(card, "cardGapLabel", tr("Card Gap:")), ui->cardGapSpinBox);
    cardLayout->addRow(caption(card, "cardLabelWidthLabel", tr("Label Width:")), ui->cardLabelWidthSpinBox);
    cardLayout->addRow(caption(card, "cardLabelHeightLabel", tr("Label Height:")), ui->cardLabelHeightSpinBox);
    cardLayout->addRow(caption(card, "cardLabelOffsetXLabel", tr("Label X Offset:")), ui->cardLabelOffsetXSpinBox);
    cardLayout->addRow(caption(card, "cardLabelOffsetYLabel", tr("Label Y Offset:")), ui->cardLabelOffsetYSpinBox);
    // Fill under label is on by default. Its colour button is enabled only while the box is
    // checked, as updateCardLabelBackgroundColorUi sets it.
    ui->cardLabelOpaqueBackgroundCheckBox =
        named(new QCheckBox(tr("Fill under label"), card), "cardLabelOpaqueBackgroundCheckBox");
    ui->cardLabelOpaqueBackgroundCheckBox->setChecked(true);
    ui->cardLabelBackgroundColorButton = named(new QPushButton(tr("Color"), card), "cardLabelBackgroundColorButton");
    auto *fill = new QHBoxLayout;
    fill->addWidget(ui->cardLabelOpaqueBackgroundCheckBox);
    fill->addWidget(ui->cardLabelBackgroundColorButton);
    cardLayout->addRow(caption(card, "cardLabelBackgroundLabel", tr("Label Background:")), fill);
    // Clear is enabled only while a background image is set, as updateCardBackgroundUi sets it.
    ui->selectCardBackgroundButton = iconButton(card, "selectCardBackgroundButton", tr("Browse"), "folder-open");
    ui->clearCardBackgroundButton = iconButton(card, "clearCardBackgroundButton", tr("Clear"), "edit-delete");
    auto *background = new QHBoxLayout;
    background->addWidget(ui->selectCardBackgroundButton);
    background->addWidget(ui->clearCardBackgroundButton);
    cardLayout->addRow(caption(card, "cardBackgroundImageLabel", tr("Background Image:")), background);

    // Label template
    QWidget *templ = ui->sectionContents[TemplateSection];
    auto *templateLayout = forms[TemplateSection];
    ui->templateComboBox = named(new QComboBox(templ), "templateComboBox");
    // The template choice spans the whole row. The fields below show a predefined template's
    // values read-only, or take custom values when Custom is chosen.
    templateLayout->addRow(ui->templateComboBox);
    ui->pageSizeLabel = caption(templ, "pageSizeLabel", tr("Page Size:"));
    ui->pageSizeComboBox = named(new QComboBox(templ), "pageSizeComboBox");
    templateLayout->addRow(ui->pageSizeLabel, ui->pageSizeComboBox);
    ui->colsSpinBox = named(new QSpinBox(templ), "colsSpinBox");
    ui->colsSpinBox->setRange(1, 10);
    ui->rowsSpinBox = named(new QSpinBox(templ), "rowsSpinBox");
    ui->rowsSpinBox->setRange(1, 20);
    ui->labelWidthSpinBox = lengthBox(templ, "labelWidthSpinBox", 10, 300, mm);
    ui->labelHeightSpinBox = lengthBox(templ, "labelHeightSpinBox", 10, 300, mm);
    ui->leftMarginSpinBox = lengthBox(templ, "leftMarginSpinBox", 0, 100, mm);
    ui->topMarginSpinBox = lengthBox(templ, "topMarginSpinBox", 0, 100, mm);
    ui->hSpacingSpinBox = lengthBox(templ, "hSpacingSpinBox", 0, 50, mm);
    ui->vSpacingSpinBox = lengthBox(templ, "vSpacingSpinBox", 0, 50, mm);
    templateLayout->addRow(caption(templ, "colsLabel", tr("Columns:")), ui->colsSpinBox);
    templateLayout->addRow(caption(templ, "rowsLabel", tr("Rows:")), ui->rowsSpinBox);
    templateLayout->addRow(caption(templ, "labelWidthLabel", tr("Label Width:")), ui->labelWidthSpinBox);
    templateLayout->addRow(caption(templ, "labelHeightLabel", tr("Label Height:")), ui->labelHeightSpinBox);
    templateLayout->addRow(caption(templ, "leftMarginLabel", tr("Left Margin:")), ui->leftMarginSpinBox);
    templateLayout->addRow(caption(templ, "topMarginLabel", tr("Top Margin:")), ui->topMarginSpinBox);
    templateLayout->addRow(caption(templ, "hSpacingLabel", tr("H Spacing:")), ui->hSpacingSpinBox);
    templateLayout->addRow(caption(templ, "vSpacingLabel", tr("V Spacing:")), ui->vSpacingSpinBox);
    // These fields stay disabled until Custom is chosen; loadSettings and templateChanged switch
    // them through setTemplateFieldsEnabled.
    for (QWidget *field : std::initializer_list<QWidget *>{
             ui->pageSizeComboBox, ui->colsSpinBox, ui->rowsSpinBox, ui->labelWidthSpinBox, ui->labelHeightSpinBox,
             ui->leftMarginSpinBox, ui->topMarginSpinBox, ui->hSpacingSpinBox, ui->vSpacingSpinBox})
        field->setEnabled(false);

    // Label appearance
    QWidget *options = ui->sectionContents[OptionsSection];
    auto *optionsLayout = forms[OptionsSection];
    const QString pt = QStringLiteral(" pt");
    ui->printBordersCheckBox = named(new QCheckBox(tr("Print Label Borders"), options), "printBordersCheckBox");
    optionsLayout->addRow(ui->printBordersCheckBox);
    ui->maxRowsSpinBox = named(new QSpinBox(options), "maxRowsSpinBox");
    // QSOs per label, four by default. buildLabels splits one callsign's contacts into labels of
    // at most this many rows.
    ui->maxRowsSpinBox->setRange(1, 10);
    ui->maxRowsSpinBox->setValue(4);
    optionsLayout->addRow(caption(options, "maxRowsLabel", tr("QSOs per Label:")), ui->maxRowsSpinBox);
    ui->footerLeftEdit = named(new QLineEdit(options), "footerLeftEdit");
    optionsLayout->addRow(caption(options, "footerLeftLabel", tr("Footer Left Text:")), ui->footerLeftEdit);
    ui->footerRightEdit = named(new QLineEdit(options), "footerRightEdit");
    optionsLayout->addRow(caption(options, "footerRightLabel", tr("Footer Right Text:")), ui->footerRightEdit);
    ui->skipSpinBox = named(new QSpinBox(options), "skipSpinBox");
    // Handed to the renderer as its skip count, by refreshData and skipChanged.
    ui->skipSpinBox->setRange(0, 99);
    optionsLayout->addRow(caption(options, "skipLabelsLabel", tr("Skip Label:")), ui->skipSpinBox);
    ui->sansFontComboBox = named(new QFontComboBox(options), "sansFontComboBox");
    ui->monoFontComboBox = named(new QFontComboBox(options), "monoFontComboBox");
    // The font boxes are not editable, so only installed families can be chosen, and the minimum
    // contents length keeps them readable in the narrow column.
    for (QFontComboBox *box : {ui->sansFontComboBox, ui->monoFontComboBox}) {
        box->setEditable(false);
        box->setMinimumContentsLength(16);
    }
    ui->sansFontComboBox->setCurrentFont(QFont(QStringLiteral("Ubuntu Sans")));
    ui->monoFontComboBox->setCurrentFont(QFont(QStringLiteral("Andale Mono")));
    optionsLayout->addRow(caption(options, "sansFontLabel", tr("Sans Font:")), ui->sansFontComboBox);
    optionsLayout->addRow(caption(options, "monoFontLabel", tr("Mono Font:")), ui->monoFontComboBox);
    ui->labelTextColorButton = named(new QPushButton(tr("Color"), options), "labelTextColorButton");
    optionsLayout->addRow(caption(options, "labelTextColorLabel", tr("Text Color:")), ui->labelTextColorButton);
    // Font sizes are in points and use the same one-decimal boxes as the lengths.
    ui->callsignSizeSpinBox = lengthBox(options, "callsignSizeSpinBox", 4, 72, pt);
    ui->callsignSizeSpinBox->setValue(14);
    optionsLayout->addRow(caption(options, "callsignSizeLabel", tr("Callsign Size:")), ui->callsignSizeSpinBox);
    ui->toRadioSizeSpinBox = lengthBox(options, "toRadioSizeSpinBox", 4, 72, pt);
    ui->toRadioSizeSpinBox->setValue(7.5);
    optionsLayout->addRow(caption(options, "toRadioSizeLabel", tr("\"To Radio\" Size:")), ui->toRadioSizeSpinBox);
    ui->toRadioTextEdit = named(new QLineEdit(options), "toRadioTextEdit");
    optionsLayout->addRow(caption(options, "toRadioTextLabel", tr("\"To Radio\" Text:")), ui->toRadioTextEdit);
    ui->headerSizeSpinBox = lengthBox(options, "headerSizeSpinBox", 4, 72, pt);
    ui->headerSizeSpinBox->setValue(7);
    optionsLayout->addRow(caption(options, "headerSizeLabel", tr("Header Size:")), ui->headerSizeSpinBox);
    ui->dataSizeSpinBox = lengthBox(options, "dataSizeSpinBox", 4, 72, pt);
    ui->dataSizeSpinBox->setValue(8);
    optionsLayout->addRow(caption(options, "dataSizeLabel", tr("Data Size:")), ui->dataSizeSpinBox);
    ui->hdrDateEdit = named(new QLineEdit(options), "hdrDateEdit");
    optionsLayout->addRow(caption(options, "hdrDateLabel", tr("Date Header Text:")), ui->hdrDateEdit);
    ui->dateFormatEdit = named(new QLineEdit(options), "dateFormatEdit");
    optionsLayout->addRow(caption(options, "dateFormatLabel", tr("Date Format:")), ui->dateFormatEdit);
    ui->hdrTimeEdit = named(new QLineEdit(options), "hdrTimeEdit");
    optionsLayout->addRow(caption(options, "hdrTimeLabel", tr("Time Header Text:")), ui->hdrTimeEdit);
    ui->hdrBandEdit = named(new QLineEdit(options), "hdrBandEdit");
    optionsLayout->addRow(caption(options, "hdrBandLabel", tr("Band Header Text:")), ui->hdrBandEdit);
    ui->hdrModeEdit = named(new QLineEdit(options), "hdrModeEdit");
    optionsLayout->addRow(caption(options, "hdrModeLabel", tr("Mode Header Text:")), ui->hdrModeEdit);
    ui->hdrQslEdit = named(new QLineEdit(options), "hdrQslEdit");
    optionsLayout->addRow(caption(options, "hdrQslLabel", tr("QSL Header Text:")), ui->hdrQslEdit);
    ui->extraColumnComboBox = named(new QComboBox(options), "extraColumnComboBox");
    optionsLayout->addRow(caption(options, "extraColumnLabel", tr("Extra Column:")), ui->extraColumnComboBox);
    ui->columnHeaderEdit = named(new QLineEdit(options), "columnHeaderEdit");
    // This is only a placeholder. An empty header falls back to the column's shown name in
    // buildStyleOptions.
    ui->columnHeaderEdit->setPlaceholderText(tr("(DB column name)"));
    optionsLayout->addRow(caption(options, "columnHeaderLabel", tr("Extra Column Text")), ui->columnHeaderEdit);

    // The layouts are set now, after every row has been added. The settings column puts Print Mode
    // right after the filter section and before the three other sections.
    for (int s = 0; s < SectionCount; ++s)
        ui->sectionContents[s]->setLayout(forms[s]);
    settingsLayout->addWidget(ui->sectionButtons[FilterSection]);
    settingsLayout->addWidget(ui->sectionContents[FilterSection]);
    settingsLayout->addWidget(ui->printModeSectionContent);
    for (int s : {int(CardSection), int(TemplateSection), int(OptionsSection)}) {
        settingsLayout->addWidget(ui->sectionButtons[s]);
        settingsLayout->addWidget(ui->sectionContents[s]);
    }
    settingsLayout->addStretch(1);
    // The extra 24 px leave room for the vertical bar, which is always shown, since there is no
    // horizontal bar to scroll to hidden fields.
    ui->settingsScrollArea->setMinimumWidth(settings->sizeHint().width() + 24);

    // Preview column
    auto *preview = new QVBoxLayout;
    // The preview column takes all the stretch, so the settings column keeps its width when the
    // dialog is resized.
    columns->addLayout(preview, 1);
    ui->previewScrollArea = named(new QScrollArea(this), "previewScrollArea");
    ui->previewScrollArea->setWidgetResizable(true);
    // The same label shows either the message for no matching QSOs or the page image;
    // updatePreview switches between them.
    ui->previewLabel = named(new QLabel(tr("No matching QSOs found"), ui->previewScrollArea), "previewLabel");
    ui->previewLabel->setAlignment(Qt::AlignCenter);
    ui->previewScrollArea->setWidget(ui->previewLabel);
    preview->addWidget(ui->previewScrollArea, 1);
    auto *zoomRow = new QHBoxLayout;
    zoomRow->addWidget(caption(this, "zoomLabel", QStringLiteral("Zoom:")));
    ui->zoomSlider = named(new QSlider(Qt::Horizontal, this), "zoomSlider");
    // The slider and the spin box share the 25 to 200 percent range, and connectForm keeps them in
    // step.
    ui->zoomSlider->setRange(25, 200);
    ui->zoomSlider->setTickPosition(QSlider::TicksBelow);
    ui->zoomSlider->setTickInterval(25);
    ui->zoomSpinBox = named(new QSpinBox(this), "zoomSpinBox");
    ui->zoomSpinBox->setRange(25, 200);
    ui->zoomSpinBox->setSuffix(QStringLiteral(" %"));
    zoomRow->addWidget(ui->zoomSlider, 1);
    zoomRow->addWidget(ui->zoomSpinBox);
    preview->addLayout(zoomRow);
    auto *pageRow = new QHBoxLayout;
    pageRow->addStretch(1);
    ui->prevPageButton = named(new QPushButton(QStringLiteral("<"), this), "prevPageButton");
    ui->pageLabel = caption(this, "pageLabel", tr("Page 0 of 0"));
    ui->pageLabel->setAlignment(Qt::AlignCenter);
    ui->nextPageButton = named(new QPushButton(QStringLiteral(">"), this), "nextPageButton");
    // The page buttons stay disabled until updatePageNavigation finds pages to move to.
    for (QPushButton *button : {ui->prevPageButton, ui->nextPageButton}) {
        button->setEnabled(false);
        button->setMaximumWidth(32);
    }
    pageRow->addWidget(ui->prevPageButton);
    pageRow->addWidget(ui->pageLabel);
    pageRow->addWidget(ui->nextPageButton);
    pageRow->addStretch(1);
    preview->addLayout(pageRow);

    // Button row
    auto *buttons = new QHBoxLayout;
    top->addLayout(buttons);
    ui->statusLabel = caption(this, "statusLabel", tr("Labels: 0 (0 pages)"));
    buttons->addWidget(ui->statusLabel, 1);
    ui->printButton = iconButton(this, "printButton", tr("Print"), "document-print");
    ui->exportPdfButton = iconButton(this, "exportPdfButton", tr("Export as PDF"), "document-save-as");
    ui->exportImagesButton = iconButton(this, "exportImagesButton", tr("Export as Images"), "image-x-generic");
    // The output buttons are disabled until labels exist. With autoDefault off, pressing Enter in
    // a field does not press one of them.
    for (QPushButton *button : {ui->printButton, ui->exportPdfButton, ui->exportImagesButton}) {
        button->setEnabled(false);
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    // Close emits rejected, which connectForm routes to reject.
    ui->buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Close, this), "buttonBox");
    buttons->addWidget(ui->buttonBox);
}

void QSLPrintLabelDialog::connectForm()
{
    // Each filter check box enables its inputs and then rebuilds the labels.
    connect(ui->dateRangeCheckBox, &QCheckBox::toggled, this, &QSLPrintLabelDialog::toggleDateRange);
    connect(ui->myCallsignCheckBox, &QCheckBox::toggled, this, &QSLPrintLabelDialog::toggleMyCallsign);
    connect(ui->stationProfileCheckBox, &QCheckBox::toggled, this, &QSLPrintLabelDialog::toggleStationProfile);
    connect(ui->qslSentCheckBox, &QCheckBox::toggled, this, &QSLPrintLabelDialog::toggleQslSent);
    connect(ui->userFilterCheckBox, &QCheckBox::toggled, this, &QSLPrintLabelDialog::toggleUserFilter);
    // Inputs that change which contacts are chosen, how their rows read or how they are grouped
    // call refreshData, which runs the query again.
    for (QDateEdit *edit : {ui->startDateEdit, ui->endDateEdit})
        connect(edit, &QDateEdit::dateChanged, this, &QSLPrintLabelDialog::refreshData);
    for (QComboBox *box :
         {ui->myCallsignComboBox, ui->stationProfileComboBox, ui->qslSentComboBox, ui->userFilterComboBox})
        connect(box, &QComboBox::currentTextChanged, this, &QSLPrintLabelDialog::refreshData);
    connect(ui->dateFormatEdit, &QLineEdit::textChanged, this, &QSLPrintLabelDialog::refreshData);
    connect(ui->maxRowsSpinBox, &QSpinBox::valueChanged, this, &QSLPrintLabelDialog::refreshData);
    for (QComboBox *box : {ui->extraColumnComboBox, ui->printPageSizeComboBox})
        connect(box, &QComboBox::currentIndexChanged, this, &QSLPrintLabelDialog::refreshData);
    // Captions, borders, fonts and sizes only change the drawing, so they call updatePreview,
    // which pushes the style again without a query.
    for (QLineEdit *edit : {ui->footerLeftEdit, ui->footerRightEdit, ui->columnHeaderEdit, ui->toRadioTextEdit,
                            ui->hdrDateEdit, ui->hdrTimeEdit, ui->hdrBandEdit, ui->hdrModeEdit, ui->hdrQslEdit})
        connect(edit, &QLineEdit::textChanged, this, &QSLPrintLabelDialog::updatePreview);
    connect(ui->printBordersCheckBox, &QCheckBox::toggled, this, &QSLPrintLabelDialog::updatePreview);
    for (QFontComboBox *box : {ui->sansFontComboBox, ui->monoFontComboBox})
        connect(box, &QFontComboBox::currentFontChanged, this, &QSLPrintLabelDialog::updatePreview);
    for (BaseDoubleSpinBox *box :
         {ui->toRadioSizeSpinBox, ui->callsignSizeSpinBox, ui->headerSizeSpinBox, ui->dataSizeSpinBox})
        connect(box, &BaseDoubleSpinBox::valueChanged, this, &QSLPrintLabelDialog::updatePreview);
    connect(ui->templateComboBox, &QComboBox::currentIndexChanged, this, &QSLPrintLabelDialog::templateChanged);
    connect(ui->skipSpinBox, &QSpinBox::valueChanged, this, &QSLPrintLabelDialog::skipChanged);
    connect(ui->zoomSpinBox, &QSpinBox::valueChanged, this, &QSLPrintLabelDialog::zoomChanged);
    connect(ui->prevPageButton, &QPushButton::clicked, this, &QSLPrintLabelDialog::prevPage);
    connect(ui->nextPageButton, &QPushButton::clicked, this, &QSLPrintLabelDialog::nextPage);
    connect(ui->printButton, &QPushButton::clicked, this, &QSLPrintLabelDialog::print);
    connect(ui->exportPdfButton, &QPushButton::clicked, this, &QSLPrintLabelDialog::exportPdf);
    connect(ui->labelTextColorButton, &QPushButton::clicked, this, &QSLPrintLabelDialog::selectLabelTextColor);
    connect(ui->cardLabelBackgroundColorButton, &QPushButton::clicked, this,
            &QSLPrintLabelDialog::selectCardLabelBackgroundColor);
    connect(ui->selectCardBackgroundButton, &QPushButton::clicked, this,
            &QSLPrintLabelDialog::selectCardBackgroundImage);
    connect(ui->clearCardBackgroundButton, &QPushButton::clicked, this,
            &QSLPrintLabelDialog::clearCardBackgroundImage);
    // The custom template fields are connected all the time, but customTemplateFieldChanged acts
    // only while Custom is chosen.
    connect(ui->pageSizeComboBox, &QComboBox::currentIndexChanged, this,
            &QSLPrintLabelDialog::customTemplateFieldChanged);
    for (QSpinBox *box : {ui->colsSpinBox, ui->rowsSpinBox})
        connect(box, &QSpinBox::valueChanged, this, &QSLPrintLabelDialog::customTemplateFieldChanged);
    for (BaseDoubleSpinBox *box : {ui->labelWidthSpinBox, ui->labelHeightSpinBox, ui->leftMarginSpinBox,
                                   ui->topMarginSpinBox, ui->hSpacingSpinBox, ui->vSpacingSpinBox})
        connect(box, &BaseDoubleSpinBox::valueChanged, this, &QSLPrintLabelDialog::customTemplateFieldChanged);
    connect(ui->printModeComboBox, &QComboBox::currentIndexChanged, this, &QSLPrintLabelDialog::printModeChanged);
    // The card sizes feed the renderer's layout and may change the page count, so they rebuild
    // through cardLayoutChanged.
    for (BaseDoubleSpinBox *box :
         {ui->cardWidthSpinBox, ui->cardHeightSpinBox, ui->cardGapSpinBox, ui->cardLabelWidthSpinBox,
          ui->cardLabelHeightSpinBox, ui->cardLabelOffsetXSpinBox, ui->cardLabelOffsetYSpinBox})
        connect(box, &BaseDoubleSpinBox::valueChanged, this, &QSLPrintLabelDialog::cardLayoutChanged);
    connect(ui->cardLabelOpaqueBackgroundCheckBox, &QCheckBox::toggled, this,
            &QSLPrintLabelDialog::cardLayoutChanged);
    // The two-way link does not loop, because setValue with the current value emits nothing.
    connect(ui->zoomSlider, &QSlider::valueChanged, ui->zoomSpinBox, &QSpinBox::setValue);
    connect(ui->zoomSpinBox, &QSpinBox::valueChanged, ui->zoomSlider, &QSlider::setValue);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void QSLPrintLabelDialog::setSectionExpanded(int section, bool expanded)
{
    // Collapsing by maximum height keeps the widgets in the layout, and kNoLimit lets the section
    // grow back to its full size.
    ui->sectionButtons[section]->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
    ui->sectionContents[section]->setMaximumHeight(expanded ? kNoLimit : 0);
}

// ---- settings ----

void QSLPrintLabelDialog::loadSettings()
{
    TUVO_TRACE_ENTRY;
    // A stored index outside the box's entries leaves the first template chosen.
    const int templateIndex = LogParam::getQSLLabelTemplate();
    if (templateIndex >= 0 && templateIndex < ui->templateComboBox->count())
        ui->templateComboBox->setCurrentIndex(templateIndex);
    ui->footerLeftEdit->setText(LogParam::getQSLLabelFooterLeft());
    ui->footerRightEdit->setText(LogParam::getQSLLabelFooterRight());
    ui->skipSpinBox->setValue(LogParam::getQSLLabelSkip());
    zoom = LogParam::getQSLLabelZoom();
    // Both zoom widgets are set, because the link between them is made later, in connectForm.
    ui->zoomSlider->setValue(zoom);
    ui->zoomSpinBox->setValue(zoom);
    zoom = ui->zoomSpinBox->value();   // a stored zoom out of range is clamped like the box
    // Falls back to the first mode and the first page size when the stored data matches no entry.
    selectByData(ui->printModeComboBox, LogParam::getQSLLabelPrintMode(), 0);
    selectByData(ui->printPageSizeComboBox, LogParam::getQSLLabelPageSize(), 0);
    ui->printBordersCheckBox->setChecked(LogParam::getQSLLabelPrintBorders());
    ui->dateFormatEdit->setText(LogParam::getQSLLabelDateFormat());
    // An empty stored font name keeps the default family set in setupForm.
    const QString sans = LogParam::getQSLLabelSansFont();
    if (!sans.isEmpty())
        ui->sansFontComboBox->setCurrentFont(QFont(sans));
    const QString mono = LogParam::getQSLLabelMonoFont();
    if (!mono.isEmpty())
        ui->monoFontComboBox->setCurrentFont(QFont(mono));
    // The stored colour may be invalid; the button then shows black, as updateLabelTextColorUi
    // does for an invalid colour.
    labelTextColor = LogParam::getQSLLabelTextColor();
    updateLabelTextColorUi();
    selectByData(ui->extraColumnComboBox, LogParam::getQSLLabelExtraColumn(), 0);
    ui->columnHeaderEdit->setText(LogParam::getQSLLabelExtraColumnHeader());
    ui->toRadioTextEdit->setText(LogParam::getQSLLabelToRadioText());
    ui->hdrDateEdit->setText(LogParam::getQSLLabelHdrDate());
    ui->hdrTimeEdit->setText(LogParam::getQSLLabelHdrTime());
    ui->hdrBandEdit->setText(LogParam::getQSLLabelHdrBand());
    ui->hdrModeEdit->setText(LogParam::getQSLLabelHdrMode());
    ui->hdrQslEdit->setText(LogParam::getQSLLabelHdrQSL());
    ui->maxRowsSpinBox->setValue(LogParam::getQSLLabelMaxRows());
    ui->toRadioSizeSpinBox->setValue(LogParam::getQSLLabelFontSizeToRadio());
    ui->callsignSizeSpinBox->setValue(LogParam::getQSLLabelFontSizeCallsign());
    ui->headerSizeSpinBox->setValue(LogParam::getQSLLabelFontSizeHeader());
    ui->dataSizeSpinBox->setValue(LogParam::getQSLLabelFontSizeData());
    // A stored custom page size outside the entries leaves the box as it is.
    const int customPageSize = LogParam::getQSLLabelCustomPageSize();
    if (customPageSize >= 0 && customPageSize < ui->pageSizeComboBox->count())
        ui->pageSizeComboBox->setCurrentIndex(customPageSize);
    ui->colsSpinBox->setValue(LogParam::getQSLLabelCustomCols());
    ui->rowsSpinBox->setValue(LogParam::getQSLLabelCustomRows());
    ui->labelWidthSpinBox->setValue(LogParam::getQSLLabelCustomLabelWidth());
    ui->labelHeightSpinBox->setValue(LogParam::getQSLLabelCustomLabelHeight());
    ui->leftMarginSpinBox->setValue(LogParam::getQSLLabelCustomLeftMargin());
    ui->topMarginSpinBox->setValue(LogParam::getQSLLabelCustomTopMargin());
    ui->hSpacingSpinBox->setValue(LogParam::getQSLLabelCustomHSpacing());
    ui->vSpacingSpinBox->setValue(LogParam::getQSLLabelCustomVSpacing());
    ui->cardWidthSpinBox->setValue(LogParam::getQSLLabelCardWidth());
    ui->cardHeightSpinBox->setValue(LogParam::getQSLLabelCardHeight());
    ui->cardGapSpinBox->setValue(LogParam::getQSLLabelCardGap());
    ui->cardLabelWidthSpinBox->setValue(LogParam::getQSLLabelCardLabelWidth());
    ui->cardLabelHeightSpinBox->setValue(LogParam::getQSLLabelCardLabelHeight());
    ui->cardLabelOffsetXSpinBox->setValue(LogParam::getQSLLabelCardLabelOffsetX());
    ui->cardLabelOffsetYSpinBox->setValue(LogParam::getQSLLabelCardLabelOffsetY());
    ui->cardLabelOpaqueBackgroundCheckBox->setChecked(LogParam::getQSLLabelCardLabelOpaqueBackground());
    cardLabelBackgroundColor = LogParam::getQSLLabelCardLabelBackgroundColor();
    updateCardLabelBackgroundColorUi();
    cardBackgroundImage = LogParam::getQSLLabelCardBackgroundImage();
    updateCardBackgroundUi();

    // templateChanged does not run, since signals are blocked, so its work on the fields is
    // repeated here; the output page size is left as it was stored.
    const QList<LabelTemplate> templates = QSLPrintLabelRenderer::predefinedTemplates();
    if (templateIndex >= 0 && templateIndex < templates.size()) {
        populateTemplateFields(templates.at(templateIndex));
        setTemplateFieldsEnabled(false);
    } else {
        setTemplateFieldsEnabled(true);
    }
    updatePrintModeUi();

    // The snapshot is taken after everything has been loaded, so the clamping and fallbacks done
    // while loading are not seen as changes when saveSettings compares.
    loadedLayout = layoutSettings();
    loadedZoom = zoom;
}

QVariantList QSLPrintLabelDialog::layoutSettings() const
{
    // Every input of the print mode and of the three setting sections by its user property (a
    // text, a value, a checked state, a current entry), then what lives in members; the filter
    // section holds nothing that is stored.
    QVariantList values{labelTextColor, cardLabelBackgroundColor, cardBackgroundImage};
    for (const QWidget *section : {static_cast<QWidget *>(ui->printModeSectionContent),
                                   static_cast<QWidget *>(ui->sectionContents[CardSection]),
                                   static_cast<QWidget *>(ui->sectionContents[TemplateSection]),
                                   static_cast<QWidget *>(ui->sectionContents[OptionsSection])}) {
        // Both snapshots walk the same widgets in the same way, so they can be compared as lists,
        // value for value.
        for (const QWidget *widget : section->findChildren<QWidget *>()) {
            // The editor inside a spin box holds what its box holds, or text still being typed.
            if (qobject_cast<const QAbstractSpinBox *>(widget->parentWidget())
                || qobject_cast<const QComboBox *>(widget->parentWidget()))
                continue;
            // Widgets without a user property add nothing to the list.
            const QMetaProperty property = widget->metaObject()->userProperty();
            if (property.isValid())
                values << property.read(widget);
        }
    }
    return values;
}

void QSLPrintLabelDialog::saveSettings()
{
    TUVO_TRACE_ENTRY;

    // A dialog closed without a change writes nothing, and so has nothing to report when the log
    // cannot be written.
    const bool layoutChanged = layoutSettings() != loadedLayout;
    if (!layoutChanged && zoom == loadedZoom)
        return;

    // writeSettings returns false at the first setter that fails, and store reports that in its
    // outcome.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([this] { return writeSettings(); });
    if (outcome.stored)
        return;
    // The dialog is going: the operator hears of a layout that was not kept over the window
    // that opened it; the zoom of the preview is only a view.
    if (layoutChanged)
        StoreRefusal::tell(parentWidget(), tr("the label and card settings"), outcome);
    else
        qCWarning(lcRuntime) << "The preview zoom was not stored:" << outcome.reason();
}

bool QSLPrintLabelDialog::writeSettings() const
{
    // The && chain stops at the first setter that returns false, so the settings after it are not
    // attempted in that run.
    return LogParam::setQSLLabelTemplate(ui->templateComboBox->currentIndex())
           && LogParam::setQSLLabelFooterLeft(ui->footerLeftEdit->text())
           && LogParam::setQSLLabelFooterRight(ui->footerRightEdit->text())
           && LogParam::setQSLLabelSkip(ui->skipSpinBox->value())
           && LogParam::setQSLLabelZoom(zoom)
           && LogParam::setQSLLabelPrintMode(ui->printModeComboBox->currentData().toInt())
           && LogParam::setQSLLabelPageSize(ui->printPageSizeComboBox->currentData().toInt())
           && LogParam::setQSLLabelPrintBorders(ui->printBordersCheckBox->isChecked())
           && LogParam::setQSLLabelDateFormat(ui->dateFormatEdit->text())
           && LogParam::setQSLLabelSansFont(ui->sansFontComboBox->currentFont().family())
           && LogParam::setQSLLabelMonoFont(ui->monoFontComboBox->currentFont().family())
           && LogParam::setQSLLabelTextColor(labelTextColor)
           && LogParam::setQSLLabelExtraColumn(ui->extraColumnComboBox->currentData().toString())
           && LogParam::setQSLLabelExtraColumnHeader(ui->columnHeaderEdit->text())
           && LogParam::setQSLLabelToRadioText(ui->toRadioTextEdit->text())
           && LogParam::setQSLLabelHdrDate(ui->hdrDateEdit->text())
           && LogParam::setQSLLabelHdrTime(ui->hdrTimeEdit->text())
           && LogParam::setQSLLabelHdrBand(ui->hdrBandEdit->text())
           && LogParam::setQSLLabelHdrMode(ui->hdrModeEdit->text())
           && LogParam::setQSLLabelHdrQSL(ui->hdrQslEdit->text())
           && LogParam::setQSLLabelMaxRows(ui->maxRowsSpinBox->value())
           && LogParam::setQSLLabelFontSizeToRadio(ui->toRadioSizeSpinBox->value())
           && LogParam::setQSLLabelFontSizeCallsign(ui->callsignSizeSpinBox->value())
           && LogParam::setQSLLabelFontSizeHeader(ui->headerSizeSpinBox->value())
           && LogParam::setQSLLabelFontSizeData(ui->dataSizeSpinBox->value())
           && LogParam::setQSLLabelCustomPageSize(ui->pageSizeComboBox->currentIndex())
           && LogParam::setQSLLabelCustomCols(ui->colsSpinBox->value())
           && LogParam::setQSLLabelCustomRows(ui->rowsSpinBox->value())
           && LogParam::setQSLLabelCustomLabelWidth(ui->labelWidthSpinBox->value())
           && LogParam::setQSLLabelCustomLabelHeight(ui->labelHeightSpinBox->value())
           && LogParam::setQSLLabelCustomLeftMargin(ui->leftMarginSpinBox->value())
           && LogParam::setQSLLabelCustomTopMargin(ui->topMarginSpinBox->value())
           && LogParam::setQSLLabelCustomHSpacing(ui->hSpacingSpinBox->value())
           && LogParam::setQSLLabelCustomVSpacing(ui->vSpacingSpinBox->value())
           && LogParam::setQSLLabelCardWidth(ui->cardWidthSpinBox->value())
           && LogParam::setQSLLabelCardHeight(ui->cardHeightSpinBox->value())
           && LogParam::setQSLLabelCardGap(ui->cardGapSpinBox->value())
           && LogParam::setQSLLabelCardLabelWidth(ui->cardLabelWidthSpinBox->value())
           && LogParam::setQSLLabelCardLabelHeight(ui->cardLabelHeightSpinBox->value())
           && LogParam::setQSLLabelCardLabelOffsetX(ui->cardLabelOffsetXSpinBox->value())
           && LogParam::setQSLLabelCardLabelOffsetY(ui->cardLabelOffsetYSpinBox->value())
           && LogParam::setQSLLabelCardLabelOpaqueBackground(ui->cardLabelOpaqueBackgroundCheckBox->isChecked())
           && LogParam::setQSLLabelCardLabelBackgroundColor(cardLabelBackgroundColor)
           && LogParam::setQSLLabelCardBackgroundImage(cardBackgroundImage);
}

void QSLPrintLabelDialog::populateQSLSentCombo()
{
    // The shown text is the enum's value and the item data is its key; bindWhereClause binds the
    // key.
    const QMap<QString, QString> &codes = Data::instance()->qslSentEnum;
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        ui->qslSentComboBox->addItem(it.value(), it.key());
    // Preselects the entry whose code is Q, or the first entry when there is none.
    const int queued = ui->qslSentComboBox->findData(QStringLiteral("Q"));
    ui->qslSentComboBox->setCurrentIndex(queued >= 0 ? queued : 0);
}

void QSLPrintLabelDialog::populateExtraColumnCombo()
{
    // The entries carry contacts' column names as data, which buildLabels appends to its query as
    // a quoted identifier.
    LogbookFieldComboBox::populateFields(ui->extraColumnComboBox, true, 2, tr("Empty"));
}

// ---- filters ----

void QSLPrintLabelDialog::toggleDateRange()
{
    const bool on = ui->dateRangeCheckBox->isChecked();
    ui->startDateEdit->setEnabled(on);
    ui->endDateEdit->setEnabled(on);
    refreshData();
}

void QSLPrintLabelDialog::toggleMyCallsign()
{
    // My Callsign and Station Profile exclude each other: turning this one on clears and disables
    // the profile filter.
    const bool on = ui->myCallsignCheckBox->isChecked();
    ui->myCallsignComboBox->setEnabled(on);
    if (on) {
        // The other box's own slot would build the labels once more for the same outcome.
        const QSignalBlocker blocker(ui->stationProfileCheckBox);
        ui->stationProfileCheckBox->setChecked(false);
        ui->stationProfileComboBox->setEnabled(false);
        ui->stationProfileComboBox->setToolTip(QString());
    }
    refreshData();
}

void QSLPrintLabelDialog::toggleStationProfile()
{
    const bool on = ui->stationProfileCheckBox->isChecked();
    ui->stationProfileComboBox->setEnabled(on);
    if (on) {
        // The tooltip shows the profile that contacts are matched against, and is cleared again
        // when the filter goes off.
        const StationProfile profile =
            StationProfilesManager::instance()->getProfile(ui->stationProfileComboBox->currentText());
        ui->stationProfileComboBox->setToolTip(tr("QSOs matching this station profile") + QStringLiteral("<br/>")
                                               + profile.toHTMLString());
        // Blocked so that toggleMyCallsign does not run and rebuild the labels a second time.
        const QSignalBlocker blocker(ui->myCallsignCheckBox);
        ui->myCallsignCheckBox->setChecked(false);
        ui->myCallsignComboBox->setEnabled(false);
    } else {
        ui->stationProfileComboBox->setToolTip(QString());
    }
    refreshData();
}

void QSLPrintLabelDialog::toggleQslSent()
{
    ui->qslSentComboBox->setEnabled(ui->qslSentCheckBox->isChecked());
    refreshData();
}

void QSLPrintLabelDialog::toggleUserFilter()
{
    ui->userFilterComboBox->setEnabled(ui->userFilterCheckBox->isChecked());
    refreshData();
}

// ---- contact selection and labels ----

void QSLPrintLabelDialog::refreshData()
{
    TUVO_TRACE_ENTRY;
    // The order matters: the labels are rebuilt first and then handed to the renderer with the
    // template and skip. The page is reset because the new page count may be smaller than the page
    // shown before.
    buildLabels();
    renderer.setTemplate(currentLabelTemplate());
    renderer.setLabels(labels);
    renderer.setSkipLabels(ui->skipSpinBox->value());
    currentPage = 0;
    updatePreview();
}

QString QSLPrintLabelDialog::buildWhereClause() const
{
    // A condition that is always true, so the join is never empty and WHERE is always followed by
    // a valid expression.
    QStringList conditions{QStringLiteral("1 = 1")};
    // Each placeholder condition here has a matching bind under the same check in bindWhereClause.
    // A placeholder with no bound value, or a bind with no placeholder, makes the query fail, so
    // the two methods have to be changed together.
    if (ui->dateRangeCheckBox->isChecked())
        conditions << QStringLiteral("(datetime(start_time) BETWEEN datetime(:start_date) AND datetime(:end_date))");
    if (ui->myCallsignCheckBox->isChecked())
        conditions << QStringLiteral("upper(station_callsign) = upper(:stationCallsign)");
    if (ui->stationProfileCheckBox->isChecked()) {
        const StationProfile profile =
            StationProfilesManager::instance()->getProfile(ui->stationProfileComboBox->currentText());
        // The text from getContactInnerJoin is inserted into the SQL as it is, tying the named
        // profile to each contact.
        conditions << QStringLiteral("EXISTS (SELECT 1 FROM station_profiles WHERE station_profiles.profile_name = "
                                     ":stationProfileName AND %1)")
                          .arg(profile.getContactInnerJoin());
    }
    if (ui->qslSentCheckBox->isChecked())
        conditions << QStringLiteral("upper(qsl_sent) = upper(:qslSent)");
    if (ui->userFilterCheckBox->isChecked()) {
        // Without its condition the labels, and then the marking, would cover the whole log.
        conditions << QSOFilterManager::userFilterCondition(ui->userFilterComboBox->currentText(), QString(),
                                                            lcRuntime());
    }
    return conditions.join(QStringLiteral(" AND "));
}

void QSLPrintLabelDialog::bindWhereClause(QSqlQuery &query) const
{
    if (ui->dateRangeCheckBox->isChecked()) {
        // From the start of the first day to the end of the last day, so both end dates are
        // included.
        query.bindValue(QStringLiteral(":start_date"), ui->startDateEdit->date().startOfDay());
        query.bindValue(QStringLiteral(":end_date"), ui->endDateEdit->date().endOfDay());
    }
    if (ui->myCallsignCheckBox->isChecked())
        query.bindValue(QStringLiteral(":stationCallsign"), ui->myCallsignComboBox->currentText());
    if (ui->stationProfileCheckBox->isChecked())
        query.bindValue(QStringLiteral(":stationProfileName"), ui->stationProfileComboBox->currentText());
    if (ui->qslSentCheckBox->isChecked())
        query.bindValue(QStringLiteral(":qslSent"), ui->qslSentComboBox->currentData().toString());
}

void QSLPrintLabelDialog::buildLabels()
{
    TUVO_TRACE_ENTRY;
    // Cleared first, so a failing query leaves no labels and no ids, and the preview then shows
    // its no-QSOs message.
    labels.clear();
    contactIds.clear();

    const QString where = buildWhereClause();
    // An empty date format falls back to yyyy-MM-dd.
    QString dateFormat = ui->dateFormatEdit->text().trimmed();
    if (dateFormat.isEmpty())
        dateFormat = QStringLiteral("yyyy-MM-dd");
    const int maxRows = ui->maxRowsSpinBox->value();
    const QString extraColumn = ui->extraColumnComboBox->currentData().toString();
    // The column comes from the box's own list of contacts' columns, never from typed text; it
    // is quoted as an identifier all the same.
    QString extra;
    if (!extraColumn.isEmpty()) {
        // Doubling embedded quotes and wrapping the name in quotes keeps it a single identifier.
        QString quoted = extraColumn;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        extra = QStringLiteral(", \"%1\"").arg(quoted);
    }

    QSqlQuery query;
    // Forward-only is enough, since the rows are read once, in order.
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT start_time, callsign, band, mode, submode, qsl_rcvd, lotw_qsl_rcvd, "
                                      "eqsl_qsl_rcvd, dcl_qsl_rcvd, id%1 FROM contacts WHERE %2 "
                                      "ORDER BY callsign COLLATE NOCASE ASC, start_time ASC")
                           .arg(extra, where))) {
        qCWarning(lcRuntime) << "Cannot prepare QSL label query" << query.lastError().text();
        return;
    }
    bindWhereClause(query);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot execute QSL label query" << query.lastError().text();
        return;
    }

    // pending is the callsign of the label being filled, and rows holds its contacts that are not
    // yet on a label.
    QString pending;
    QList<QSLLabelRow> rows;
    // Emits the remaining rows of pending as labels of at most maxRows rows each.
    auto flush = [&] {
        while (!rows.isEmpty()) {
            const qsizetype take = std::min<qsizetype>(maxRows, rows.size());
            labels << QSLLabelData{pending, rows.mid(0, take)};
            rows.remove(0, take);
        }
    };
    const QString yes = QStringLiteral("Y");
    while (query.next()) {
        // Upper-cased, so callsigns that differ only in case share their labels.
        const QString callsign = query.value(1).toString().toUpper();
        const QDateTime start = utcStart(query.value(0));
        QSLLabelRow row;
        row.date = start.toString(dateFormat);
        row.time = start.toString(QStringLiteral("HH:mm"));
        row.band = query.value(2).toString().toUpper();
        const QString mode = query.value(3).toString().toUpper();
        const QString submode = query.value(4).toString().toUpper();
        // Example: mode SSB with submode USB prints SSB, mode MFSK with submode FT4 prints FT4,
        // and a contact with no submode prints its mode.
        if (mode == QLatin1String("SSB") && (submode == QLatin1String("USB") || submode == QLatin1String("LSB")))
            row.mode = mode;
        else
            row.mode = submode.isEmpty() ? mode : submode;
        bool confirmed = false;
        // Columns 5 to 8 are the four received-confirmation fields. Any one of them equal to Y
        // makes the row TNX, otherwise it is PSE.
        for (int column = 5; column <= 8 && !confirmed; ++column)
            confirmed = query.value(column).toString().toUpper() == yes;
        row.qsl = confirmed ? QStringLiteral("TNX") : QStringLiteral("PSE");
        if (!extraColumn.isEmpty())
            row.extra = query.value(10).toString();
        // One id per contact, in label order; askAndMarkQslSent marks exactly these ids.
        contactIds << query.value(9).toLongLong();

        // A new callsign closes the labels of the previous one.
        if (callsign != pending) {
            flush();
            pending = callsign;
        }
        rows << row;
        // Example with maxRows 4 and six contacts of one callsign: the fourth closes a label here,
        // and the last two are flushed at the next callsign or at the end, giving labels of 4 and
        // 2.
        if (rows.size() == maxRows) {
            labels << QSLLabelData{pending, rows};
            rows.clear();
        }
    }
    // Emits the labels of the last callsign, which no change of callsign closed.
    flush();
    qCDebug(lcRuntime) << "QSL labels built:" << labels.size() << "labels of" << contactIds.size() << "QSOs";
}

void QSLPrintLabelDialog::askAndMarkQslSent()
{
    TUVO_TRACE_ENTRY;
    // The question defaults to No, so dismissing it marks nothing.
    if (QMessageBox::question(this, tr("Mark as Sent"), tr("Mark printed/exported QSOs as sent?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;

    // Exactly the contacts on the labels: a contact logged since the last refresh got no label.
    // The date is today's in UTC, like the log's own times.
    QSqlDatabase db = QSqlDatabase::database();
    QString error;
    // All updates run in one transaction. The first failure breaks the loop and everything is
    // rolled back, so the contacts are marked all or none.
    if (!db.transaction()) {
        error = db.lastError().text();
    } else {
        QSqlQuery query(db);
        if (!query.prepare(QStringLiteral("UPDATE contacts SET qsl_sent = 'Y', qsl_sdate = strftime('%Y-%m-%d', 'now') "
                                          "WHERE id = :id"))) {
            qCWarning(lcRuntime) << "Cannot prepare mark-sent query" << query.lastError().text();
            error = query.lastError().text();
        } else {
            // The statement is prepared once and only the id is bound again for each contact.
            for (qlonglong id : std::as_const(contactIds)) {
                query.bindValue(QStringLiteral(":id"), id);
                if (!query.exec()) {
                    qCWarning(lcRuntime) << "Cannot execute mark-sent query" << query.lastError().text();
                    error = query.lastError().text();
                    break;
                }
            }
        }
        // Commits only when every update succeeded; a failed commit is rolled back as well.
        if (error.isEmpty() && !db.commit())
            error = db.lastError().text();
        if (!error.isEmpty())
            db.rollback();
    }
    if (!error.isEmpty()) {
        qCWarning(lcRuntime) << "Cannot mark the printed QSOs as sent" << error;
        QMessageBox::warning(this, tr("Mark as Sent"),
                             tr("The QSOs could not be marked as sent; none was changed.") + QStringLiteral("\n\n")
                                 + error);
    }
}

// ---- widgets to records ----

QSLPrintMode QSLPrintLabelDialog::currentPrintMode() const
{
    // Reads the entry's data, so the cast matches the enum values added in the constructor.
    return QSLPrintMode(ui->printModeComboBox->currentData().toInt());
}

QPageSize::PageSizeId QSLPrintLabelDialog::currentOutputPageSize() const
{
    return QPageSize::PageSizeId(ui->printPageSizeComboBox->currentData().toInt());
}

LabelTemplate QSLPrintLabelDialog::currentLabelTemplate() const
{
    const QList<LabelTemplate> templates = QSLPrintLabelRenderer::predefinedTemplates();
    const int index = ui->templateComboBox->currentIndex();
    // An index within the predefined templates returns that template; the Custom entry, past their
    // end, builds one from the fields.
    if (index >= 0 && index < templates.size())
        return templates.at(index);
    return buildCustomTemplate();
}

QSLCardLayout QSLPrintLabelDialog::buildCardLayout() const
{
    QSLCardLayout layout;
    layout.cardWidth = ui->cardWidthSpinBox->value();
    layout.cardHeight = ui->cardHeightSpinBox->value();
    layout.cardGap = ui->cardGapSpinBox->value();
    layout.labelWidth = ui->cardLabelWidthSpinBox->value();
    layout.labelHeight = ui->cardLabelHeightSpinBox->value();
    layout.labelOffsetX = ui->cardLabelOffsetXSpinBox->value();
    layout.labelOffsetY = ui->cardLabelOffsetYSpinBox->value();
    layout.labelOpaqueBackground = ui->cardLabelOpaqueBackgroundCheckBox->isChecked();
    layout.labelBackgroundColor = cardLabelBackgroundColor;
    return layout;
}

LabelTemplate QSLPrintLabelDialog::buildCustomTemplate() const
{
    LabelTemplate t;
    t.name = tr("Custom");
    t.orientation = 0;
    // The custom template takes the page size of the print mode's box, not the hidden one in the
    // template section.
    t.pageSize = currentOutputPageSize();
    t.cols = ui->colsSpinBox->value();
    t.rows = ui->rowsSpinBox->value();
    t.labelWidth = ui->labelWidthSpinBox->value();
    t.labelHeight = ui->labelHeightSpinBox->value();
    t.topMargin = ui->topMarginSpinBox->value();
    t.leftMargin = ui->leftMarginSpinBox->value();
    t.hSpacing = ui->hSpacingSpinBox->value();
    t.vSpacing = ui->vSpacingSpinBox->value();
    return t;
}

LabelStyleOptions QSLPrintLabelDialog::buildStyleOptions() const
{
    LabelStyleOptions style;
    style.sansFont = ui->sansFontComboBox->currentFont().family();
    style.monoFont = ui->monoFontComboBox->currentFont().family();
    style.textColor = labelTextColor;
    style.fontSizeToRadio = ui->toRadioSizeSpinBox->value();
    style.fontSizeCallsign = ui->callsignSizeSpinBox->value();
    style.fontSizeHeader = ui->headerSizeSpinBox->value();
    style.fontSizeData = ui->dataSizeSpinBox->value();
    // An extra column header is set only when an entry past the first is chosen and has a name. An
    // empty header text falls back to that name.
    if (ui->extraColumnComboBox->currentIndex() > 0 && !ui->extraColumnComboBox->currentText().isEmpty())
        style.extraColumnHeader = captionOr(ui->columnHeaderEdit, ui->extraColumnComboBox->currentText());
    style.maxRows = ui->maxRowsSpinBox->value();
    // Each caption passes the default already in style as its fallback, so an empty edit keeps the
    // renderer's own caption.
    style.toRadioText = captionOr(ui->toRadioTextEdit, style.toRadioText);
    style.hdrDate = captionOr(ui->hdrDateEdit, style.hdrDate);
    style.hdrTime = captionOr(ui->hdrTimeEdit, style.hdrTime);
    style.hdrBand = captionOr(ui->hdrBandEdit, style.hdrBand);
    style.hdrMode = captionOr(ui->hdrModeEdit, style.hdrMode);
    style.hdrQsl = captionOr(ui->hdrQslEdit, style.hdrQsl);
    return style;
}

QString QSLPrintLabelDialog::buttonContrastTextColor(const QColor &color)
{
    // Example: white, with lightness 255, gets black text, and navy 0,0,128, with lightness 64,
    // gets white text.
    return color.lightness() >= 128 ? QStringLiteral("black") : QStringLiteral("white");
}

// ---- templates, print mode, card layout ----

void QSLPrintLabelDialog::updateRendererOptions()
{
    // Pushes every choice that needs no query. It is called before each preview and each output,
    // so the renderer matches the widgets at that moment.
    renderer.setPrintMode(currentPrintMode());
    renderer.setPageSize(currentOutputPageSize());
    renderer.setFooterLeft(ui->footerLeftEdit->text());
    renderer.setFooterRight(ui->footerRightEdit->text());
    renderer.setPrintBorders(ui->printBordersCheckBox->isChecked());
    renderer.setCardLayout(buildCardLayout());
    renderer.setCardBackgroundImage(cardBackgroundImage);
    renderer.setStyleOptions(buildStyleOptions());
}

void QSLPrintLabelDialog::templateChanged(int index)
{
    const QList<LabelTemplate> templates = QSLPrintLabelRenderer::predefinedTemplates();
    if (index >= 0 && index < templates.size()) {
        const LabelTemplate &t = templates.at(index);
        populateTemplateFields(t);
        // A predefined template also sets the output page size. The box is blocked so that
        // refreshData runs only once, at the end.
        const int page = ui->printPageSizeComboBox->findData(t.pageSize);
        if (page >= 0) {
            const QSignalBlocker blocker(ui->printPageSizeComboBox);
            ui->printPageSizeComboBox->setCurrentIndex(page);
        }
        setTemplateFieldsEnabled(false);
    } else {
        // Custom keeps the field values as they are and only makes them editable.
        setTemplateFieldsEnabled(true);
    }
    refreshData();
}

void QSLPrintLabelDialog::populateTemplateFields(const LabelTemplate &t)
{
    // Blocked so that filling the fields does not call customTemplateFieldChanged once per field.
    const QSignalBlocker b1(ui->pageSizeComboBox), b2(ui->colsSpinBox), b3(ui->rowsSpinBox),
        b4(ui->labelWidthSpinBox), b5(ui->labelHeightSpinBox), b6(ui->leftMarginSpinBox), b7(ui->topMarginSpinBox),
        b8(ui->hSpacingSpinBox), b9(ui->vSpacingSpinBox);
    // A page size that is not in the box leaves the box as it is.
    const int page = ui->pageSizeComboBox->findData(t.pageSize);
    if (page >= 0)
        ui->pageSizeComboBox->setCurrentIndex(page);
    ui->colsSpinBox->setValue(t.cols);
    ui->rowsSpinBox->setValue(t.rows);
    ui->labelWidthSpinBox->setValue(t.labelWidth);
    ui->labelHeightSpinBox->setValue(t.labelHeight);
    ui->leftMarginSpinBox->setValue(t.leftMargin);
    ui->topMarginSpinBox->setValue(t.topMargin);
    ui->hSpacingSpinBox->setValue(t.hSpacing);
    ui->vSpacingSpinBox->setValue(t.vSpacing);
}

void QSLPrintLabelDialog::setTemplateFieldsEnabled(bool enabled)
{
    for (QWidget *field : std::initializer_list<QWidget *>{
             ui->pageSizeComboBox, ui->colsSpinBox, ui->rowsSpinBox, ui->labelWidthSpinBox, ui->labelHeightSpinBox,
             ui->leftMarginSpinBox, ui->topMarginSpinBox, ui->hSpacingSpinBox, ui->vSpacingSpinBox})
        field->setEnabled(enabled);
}

void QSLPrintLabelDialog::customTemplateFieldChanged()
{
    const int index = ui->templateComboBox->currentIndex();
    // While a predefined template is chosen, edits to the fields have no effect, and only Custom
    // reads them.
    if (index >= 0 && index < QSLPrintLabelRenderer::predefinedTemplates().size())
        return;
    refreshData();
}

void QSLPrintLabelDialog::printModeChanged(int)
{
    updatePrintModeUi();
    refreshData();
}

void QSLPrintLabelDialog::updatePrintModeUi()
{
    // Label sheets use the template section and direct cards use the card section. The unused
    // section is disabled and collapsed.
    const bool direct = currentPrintMode() == DirectCard;
    QToolButton *templateButton = ui->sectionButtons[TemplateSection];
    QToolButton *cardButton = ui->sectionButtons[CardSection];
    templateButton->setEnabled(!direct);
    ui->sectionContents[TemplateSection]->setEnabled(!direct);
    cardButton->setEnabled(direct);
    ui->sectionContents[CardSection]->setEnabled(direct);
    {
        // The checked states are set with signals blocked, so setSectionExpanded does not run; the
        // arrows and heights are set just below instead.
        const QSignalBlocker b1(templateButton), b2(cardButton);
        templateButton->setChecked(!direct);
        cardButton->setChecked(direct);
    }
    templateButton->setArrowType(templateButton->isChecked() ? Qt::DownArrow : Qt::RightArrow);
    cardButton->setArrowType(cardButton->isChecked() ? Qt::DownArrow : Qt::RightArrow);
    ui->exportImagesButton->setVisible(direct);
    // A disabled section is collapsed whatever its button says, and an enabled one follows its
    // button.
    ui->sectionContents[TemplateSection]->setMaximumHeight(direct || !templateButton->isChecked() ? 0 : kNoLimit);
    ui->sectionContents[CardSection]->setMaximumHeight(direct && cardButton->isChecked() ? kNoLimit : 0);
}

void QSLPrintLabelDialog::cardLayoutChanged()
{
    // The opaque-background box enables or disables the colour button, so the button is refreshed
    // before the labels are rebuilt.
    updateCardLabelBackgroundColorUi();
    refreshData();
}

void QSLPrintLabelDialog::selectCardLabelBackgroundColor()
{
    // An invalid colour starts the picker at white. Cancelling returns an invalid colour, and then
    // nothing changes.
    const QColor start = cardLabelBackgroundColor.isValid() ? cardLabelBackgroundColor : QColor(Qt::white);
    const QColor chosen = QColorDialog::getColor(start, this, tr("Select Label Background Color"),
                                                 QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    cardLabelBackgroundColor = chosen;
    updateCardLabelBackgroundColorUi();
    // Only the drawing changed, so updatePreview is enough and no query runs.
    updatePreview();
}

void QSLPrintLabelDialog::selectLabelTextColor()
{
    const QColor start = labelTextColor.isValid() ? labelTextColor : QColor(Qt::black);
    const QColor chosen = QColorDialog::getColor(start, this, tr("Select Label Text Color"),
                                                 QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return;
    labelTextColor = chosen;
    updateLabelTextColorUi();
    updatePreview();
}

void QSLPrintLabelDialog::updateCardLabelBackgroundColorUi()
{
    const QColor color = cardLabelBackgroundColor.isValid() ? cardLabelBackgroundColor : QColor(Qt::white);
    ui->cardLabelBackgroundColorButton->setEnabled(ui->cardLabelOpaqueBackgroundCheckBox->isChecked());
    // The button is painted in the chosen colour with contrasting text, and an invalid colour
    // shows as white.
    ui->cardLabelBackgroundColorButton->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                                                          .arg(color.name(QColor::HexArgb), buttonContrastTextColor(color)));
}

void QSLPrintLabelDialog::updateLabelTextColorUi()
{
    const QColor color = labelTextColor.isValid() ? labelTextColor : QColor(Qt::black);
    ui->labelTextColorButton->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                                                .arg(color.name(QColor::HexArgb), buttonContrastTextColor(color)));
}

void QSLPrintLabelDialog::selectCardBackgroundImage()
{
    const QString title = tr("Select QSL Card Background");
    const QString path =
        QFileDialog::getOpenFileName(this, title, QDir::homePath(), tr("Images (*.png *.jpg *.jpeg *.bmp)"));
    if (path.isEmpty())
        return;
    // The file is read in full and then decoded from its bytes. An unreadable file or undecodable
    // data gives a warning and keeps the previous image.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, title, tr("Cannot read selected image file."));
        return;
    }
    const QImage image = QImage::fromData(file.readAll());
    if (image.isNull()) {
        QMessageBox::warning(this, title, tr("Selected file is not a valid image."));
        return;
    }
    // The image is held in memory and stored with the settings by writeSettings.
    cardBackgroundImage = image;
    updateCardBackgroundUi();
    updatePreview();
}

void QSLPrintLabelDialog::clearCardBackgroundImage()
{
    cardBackgroundImage = QImage();
    updateCardBackgroundUi();
    updatePreview();
}

void QSLPrintLabelDialog::updateCardBackgroundUi()
{
    ui->clearCardBackgroundButton->setEnabled(!cardBackgroundImage.isNull());
}

// ---- preview ----

void QSLPrintLabelDialog::updatePreview()
{
    updateRendererOptions();
    const int pages = renderer.pageCount();
    const int count = renderer.labelCount();
    const bool direct = currentPrintMode() == DirectCard;
    // The outputs need at least one label, and image export also needs direct card mode.
    ui->printButton->setEnabled(count > 0);
    ui->exportPdfButton->setEnabled(count > 0);
    ui->exportImagesButton->setEnabled(count > 0 && direct);
    ui->statusLabel->setText((direct ? tr("Cards: %1 (%2 pages)") : tr("Labels: %1 (%2 pages)")).arg(count).arg(pages));
    updatePageNavigation();

    // Only a page that exists is rendered. With no pages, or a page past the end, the empty
    // message is shown instead.
    if (pages > 0 && currentPage < pages) {
        const QImage image = renderer.renderPage(currentPage, kPreviewDpi);
        // Example: a viewport 810 px wide at zoom 50 gives (810 - 10) * 50 / 100 = 400 px, in
        // integer arithmetic. A width of zero or less, before layout, leaves the image at its
        // rendered size.
        const int width = ui->previewScrollArea->viewport()->width() - 10;
        QPixmap pixmap = QPixmap::fromImage(image);
        if (width > 0)
            pixmap = pixmap.scaledToWidth(width * zoom / 100, Qt::SmoothTransformation);
        ui->previewLabel->setPixmap(pixmap);
    } else {
        ui->previewLabel->clear();
        ui->previewLabel->setText(tr("No matching QSOs found"));
    }
    // The alignment is set again after setPixmap or setText, so both an image and the message stay
    // centred.
    ui->previewLabel->setAlignment(Qt::AlignCenter);
}

void QSLPrintLabelDialog::updatePageNavigation()
{
    const int pages = renderer.pageCount();
    ui->prevPageButton->setEnabled(currentPage > 0);
    ui->nextPageButton->setEnabled(pages > 0 && currentPage < pages - 1);
    // Pages are shown counting from 1, while currentPage counts from 0.
    ui->pageLabel->setText(pages < 1 ? tr("Page 0 of 0") : tr("Page %1 of %2").arg(currentPage + 1).arg(pages));
}

void QSLPrintLabelDialog::prevPage()
{
    if (currentPage <= 0)
        return;
    --currentPage;
    updatePreview();
}

void QSLPrintLabelDialog::nextPage()
{
    const int pages = renderer.pageCount();
    if (pages <= 0 || currentPage >= pages - 1)
        return;
    ++currentPage;
    updatePreview();
}

void QSLPrintLabelDialog::skipChanged(int value)
{
    // Only the skip changes, so the labels are not rebuilt. A negative value is raised to 0.
    renderer.setSkipLabels(std::max(0, value));
    updatePreview();
}

void QSLPrintLabelDialog::zoomChanged(int value)
{
    zoom = value;
    updatePreview();
}

bool QSLPrintLabelDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->previewScrollArea->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // Steps of 5 go through the spin box, which clamps to 25 to 200 and drives zoomChanged
            // and the slider. The event is consumed, so the preview does not scroll as well.
            ui->zoomSpinBox->setValue(wheel->angleDelta().y() > 0 ? zoom + 5 : zoom - 5);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void QSLPrintLabelDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The preview is scaled to the viewport's width, so it is rendered again at the new size.
    updatePreview();
}

// ---- outputs ----

void QSLPrintLabelDialog::finishPrinting(bool printed, const QString &title, const QString &what)
{
    // A failed output says so and never offers to mark the contacts as sent.
    if (!printed) {
        QMessageBox::warning(this, title, what + QStringLiteral("\n\n") + tr("QSOs were not marked as sent."));
        return;
    }
    askAndMarkQslSent();
}

void QSLPrintLabelDialog::print()
{
    TUVO_TRACE_ENTRY;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog returns without printing and without asking.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Refreshed right before printing, so the output matches the widgets even if the preview was
    // not redrawn.
    updateRendererOptions();
    const bool printed = renderer.printAll(&printer);
    finishPrinting(printed, tr("Print"), tr("The labels could not be printed."));
}

void QSLPrintLabelDialog::exportPdf()
{
    TUVO_TRACE_ENTRY;
    QSettings settings;
    // The last PDF folder is kept in QSettings, apart from the log's own settings.
    const QString start =
        settings.value(QStringLiteral("qsllabel/last_pdf_path"), QDir::homePath()).toString();
    const QString path = QFileDialog::getSaveFileName(this, tr("Export PDF"), start, tr("PDF Files (*.pdf)"));
    if (path.isEmpty())
        return;
    settings.setValue(QStringLiteral("qsllabel/last_pdf_path"), QFileInfo(path).absolutePath());

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    updateRendererOptions();
    // The export counts as written only when printAll succeeds and the file is not empty.
    const bool printed = renderer.printAll(&printer) && QFileInfo(path).size() > 0;
    finishPrinting(printed, tr("Export PDF"), tr("The PDF file %1 could not be written.").arg(path));
}

void QSLPrintLabelDialog::exportCardImages()
{
    TUVO_TRACE_ENTRY;
    // Runs only in direct card mode with at least one label.
    if (currentPrintMode() != DirectCard || labels.isEmpty())
        return;
    const QString title = tr("Export QSL Card Images");
    const QString folder = QFileDialog::getExistingDirectory(
        this, title, LogParam::getQSLLabelImageExportPath(QDir::homePath()), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // Only the folder offered next time: the images are written all the same.
    const LogWriteTransaction::Outcome remembered =
        LogWriteTransaction::store([&folder] { return LogParam::setQSLLabelImageExportPath(folder); });
    // Failing to remember the folder is only logged and does not stop the export.
    if (!remembered.stored)
        qCWarning(lcRuntime) << "The image folder was not remembered:" << remembered.reason();
    updateRendererOptions();

    const QDir dir(folder);
    QStringList names;
    bool exists = false;
    // All names are worked out first, so the overwrite question is asked once for the whole set.
    for (int i = 0; i < labels.size(); ++i) {
        names << imageExportFileName(labels.at(i), i);
        exists = exists || dir.exists(names.last());
    }
    // Answering No stops the export before any file is written.
    if (exists
        && QMessageBox::question(this, title, tr("Some image files already exist. Overwrite them?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;

    int saved = 0;
    QStringList failed;
    for (int i = 0; i < labels.size(); ++i) {
        // Each card is rendered at 300 dpi and saved as a JPEG of quality 95. A null image or a
        // failed save goes on the failure list and the loop goes on with the next card.
        const QImage image = renderer.renderDirectCard(i, kCardImageDpi);
        const QString path = dir.filePath(names.at(i));
        if (image.isNull()) {
            failed << names.at(i);
            continue;
        }
        if (!image.save(path, "JPG", 95)) {
            qCWarning(lcRuntime) << "Cannot save QSL card image" << path;
            failed << names.at(i);
            continue;
        }
        ++saved;
    }
    // Marking is offered only when every image was saved. Any failure lists the file names in the
    // details and leaves the contacts unmarked.
    if (failed.isEmpty()) {
        QMessageBox::information(this, title, tr("Exported %n QSL card image(s).", nullptr, saved));
        askAndMarkQslSent();
        return;
    }
    QMessageBox box(QMessageBox::Warning, title,
                    tr("Exported %1 of %2 QSL card images.").arg(saved).arg(labels.size()), QMessageBox::Ok, this);
    box.setInformativeText(tr("QSOs were not marked as sent."));
    box.setDetailedText(failed.join(QLatin1Char('\n')));
    box.exec();
}

// The name is built from the callsign and the first row's date and time, cleaned to letters,
// digits, '_' and '-', and prefixed with the 1-based index padded to three digits. The prefix
// keeps apart the names of two labels of one callsign.
QString QSLPrintLabelDialog::imageExportFileName(const QSLLabelData &label, int index)
{
    QString base = label.callsign.trimmed().toUpper();
    if (base.isEmpty())
        base = QStringLiteral("qsl_card");
    if (!label.rows.isEmpty()) {
        const QSLLabelRow &first = label.rows.first();
        if (!first.date.isEmpty())
            base += QLatin1Char('_') + first.date;
        if (!first.time.isEmpty())
            base += QLatin1Char('_') + first.time;
    }
    QString cleaned;
    for (const QChar c : std::as_const(base)) {
        // Spaces, '/', ':' and '.' become '_', and any other character is dropped.
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-'))
            cleaned += c;
        else if (c.isSpace() || c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('.'))
            cleaned += QLatin1Char('_');
    }
    // Example: K1ABC/P with time 14:05 and no date becomes K1ABC_P_14_05, and as the first label
    // 001_K1ABC_P_14_05.jpg.
    while (cleaned.contains(QStringLiteral("__")))
        cleaned.replace(QStringLiteral("__"), QStringLiteral("_"));
    cleaned = cleaned.trimmed();
    if (cleaned.startsWith(QLatin1Char('_')))
        cleaned.remove(0, 1);
    if (cleaned.endsWith(QLatin1Char('_')))
        cleaned.chop(1);
    // A name with nothing left after cleaning becomes qsl_card.
    if (cleaned.isEmpty())
        cleaned = QStringLiteral("qsl_card");
    // An index past 999 simply gets more digits than the padding.
    return QStringLiteral("%1_%2.jpg").arg(index + 1, 3, 10, QLatin1Char('0')).arg(cleaned);
}

#include "moc_qslprintlabeldialog.cpp"
