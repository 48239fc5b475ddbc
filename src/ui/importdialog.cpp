/*
 * Collects an import file, its format, an optional date range and defaults for fields the file
 * lacks, then runs the import through a LogFormat engine and reports the result. The constructor
 * builds the form, fills the combos' data and only then selects the stored per-service QSL
 * choices, which the destructor writes back. The OK button leads to runImport, which opens the
 * file, builds the defaults map, disables the form and runs the engine under a write hold, then
 * shows counts and details in a box with an optional save. State is shared across calls: fileSize
 * feeds computeProgress, m_importing makes reject ignore Close while the engine runs, and
 * selectedStationProfile is set by stationProfileTextChanged and read by runImport.
 */
#include "ui/importdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QSqlRecord>
#include <QStringListModel>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/debuglog.h"
#include "core/loglocale.h"
#include "core/logparam.h"
#include "core/logwritehold.h"
#include "core/logwritetransaction.h"
#include "data/rigprofile.h"
#include "ui/component/screenfit.h"

TUVO_LOGGING_MODULE("tuvo.ui.importdialog")

namespace {

// Data of the "Custom..." item. qslSentStatusDefaultChanged and defaultsMap compare the common
// combo's data with it to show the four per-service combos and to take their values instead of the
// common one.
const QString customStatus = QStringLiteral("custom");

// Appended to the tool tips of the common QSL combo and of the four per-service combos.
QString legend()
{
    return ImportDialog::tr("<p><b>Queued</b> (ready), <b>No</b> (do not send), <b>Ignore</b> (do not track), "
                            "<b>Requested</b> (requested), <b>Yes</b> (already sent).");
}

// Tool tip of the QSL checkbox, and the start of the common combo's tool tip.
QString usedOnlyForMissing()
{
    return ImportDialog::tr("Used only for missing QSL_SENT, LOTW_QSL_SENT, EQSL_QSL_SENT, and DCL_QSL_SENT fields "
                            "where default is \"N\"; otherwise, the value from the input is used.");
}

// Selects the item whose data is value; false when no item has it.
bool selectByData(QComboBox *combo, const QString &value)
{
    // findData gives -1 when no item carries the value; the combo's current index is then left as
    // it was.
    const int index = combo->findData(value);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    return true;
}

// The message box lays its details out as a text document, about a second for 100,000 lines,
// which every large import would wait for although the details are mostly not looked at. The
// box gets the first lines, so that it has its "Show Details..." button; the whole text goes
// in when the details are first shown or the box is copied (Ctrl+C, on platforms whose boxes
// copy), so what the operator sees, copies and saves stays the same.
class DeferredDetails : public QObject
{
public:
    // Parented to the box, so it is deleted with it; runImport creates it with new and relies on
    // that. The loop leaves end at the newline that closes line number resultDetailLinesAtOnce.
    // For example, with that limit at 2 and details "a\nb\nc\n", end is 1 and then 3, so the box
    // first gets "a\nb\n".
    DeferredDetails(QMessageBox *box, const QString &details)
        : QObject(box)
        , m_box(box)
        , m_details(details)
    {
        qsizetype end = -1;
        for (qsizetype line = 0; line < ImportDialog::resultDetailLinesAtOnce; ++line) {
            end = details.indexOf(QLatin1Char('\n'), end + 1);
            // Stops early when no newline is left, or when the newline found is the text's last
            // character, so nothing would be left to defer.
            if (end < 0 || end + 1 == details.size())
                break;
        }
        // Text of no more lines than the limit goes in whole, and no filter is needed.
        if (end < 0 || end + 1 >= details.size()) {
            box->setDetailedText(details);
            return;
        }
        box->setDetailedText(details.left(end + 1));
        // The edit the box made for the shortened detailed text. If it cannot be found, the whole
        // text goes in at once, so no line is ever lost.
        m_edit = box->findChild<QTextEdit *>();
        if (!m_edit) {
            box->setDetailedText(details);
            return;
        }
        // The edit's Show event marks the details being opened; the box's key presses catch
        // Ctrl+C.
        m_edit->installEventFilter(this);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter returns what QObject::eventFilter returns, so the event still reaches the box
        // afterwards; the full text is therefore in place before the box's own copy handling reads
        // it.
        if (m_edit && ((watched == m_edit && event->type() == QEvent::Show)
                       || (watched == m_box && event->type() == QEvent::KeyPress
                           && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)))) {
            // Both filters come off and m_edit is cleared, so the full text is set only once and
            // later events pass straight through.
            m_edit->removeEventFilter(this);
            m_box->removeEventFilter(this);
            m_edit->setPlainText(m_details);
            m_edit = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The parent box, watched for the copy shortcut.
    QMessageBox *m_box;
    // Null when nothing is pending: either the text went in whole or the full text has already
    // been set.
    QTextEdit *m_edit = nullptr;
    // The full details, kept until they are first needed.
    const QString m_details;
};

} // namespace

ImportDialog::ImportDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Form>())
    , locale(std::make_unique<LogLocale>())
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    // The widgets must exist before anything below touches them, and the combos need their item
    // data before loadQslSentStatusCustomDefaults selects by data.
    buildForm();
    setupQslSentStatusComboData();

    ui->allCheckBox->setChecked(true);
    toggleAll();
    // Both date edits show the locale's short date format and start at today; they count only when
    // All is unchecked.
    const QString dateFormat = locale->formatDateShortWithYYYY();
    for (QDateEdit *edit : {ui->startDateEdit, ui->endDateEdit}) {
        edit->setDisplayFormat(dateFormat);
        edit->setDate(QDate::currentDate());
    }

    // The bar runs from 0 to 100, as percentages computed by computeProgress.
    ui->progressBar->setValue(0);
    ui->progressBar->setMinimum(0);
    ui->progressBar->setMaximum(100);

    // Sorted rig names; the combo shows the first one by default.
    QStringList rigNames = RigProfilesManager::instance()->profileNameList();
    rigNames.sort();
    ui->rigSelect->setModel(new QStringListModel(rigNames, ui->rigSelect));
    // Current text is empty only when there is no rig profile; the checkbox then stays unchecked.
    // Otherwise the current profile is selected when its name is in the list.
    if (!ui->rigSelect->currentText().isEmpty()) {
        ui->rigCheckBox->setChecked(true);
        ui->rigSelect->setCurrentText(RigProfilesManager::instance()->getCurProfile1().profile_name);
    }

    QStringList stationNames = StationProfilesManager::instance()->profileNameList();
    stationNames.sort();
    ui->profileSelect->setModel(new QStringListModel(stationNames, ui->profileSelect));
    // Same rule for station profiles: with at least one profile the box is checked and the current
    // profile selected.
    if (!ui->profileSelect->currentText().isEmpty()) {
        ui->profileSelect->setCurrentText(StationProfilesManager::instance()->getCurProfile1().profile_name);
        ui->profileCheckBox->setChecked(true);
    }
    // Setting a model emits no text change when the combo stays empty, and an unchanged
    // name emits none either: the profile copy and the tool tips are filled here once.
    stationProfileTextChanged(ui->profileSelect->currentText());
    rigProfileTextChanged(ui->rigSelect->currentText());
    // A checkbox left unchecked emits no stateChanged, so the enabled state of each combo and of
    // the comment edit is set here explicitly.
    toggleMyProfile();
    toggleMyRig();
    toggleComment();

    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("&Import"));

    // Order matters here. The stored per-service choices are selected first; then
    // qslSentStatusDefaultChanged, with the QSL checkbox still unchecked, disables the common
    // combo and hides the custom widget before the size is fitted.
    loadQslSentStatusCustomDefaults();
    qslSentStatusDefaultChanged(0);
    ui->optionBox->setHidden(true);
    updateWidgetSize();
}

// Runs on every destruction, after an import or a plain close, so the per-service choices are
// offered again next time.
ImportDialog::~ImportDialog()
{
    TUVO_TRACE_ENTRY;
    saveQslSentStatusCustomDefaults();
}

void ImportDialog::buildForm()
{
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(tr("Import"));
    setModal(true);
    resize(560, 660);

    // Sets the object name and hands back the same pointer with its type, so each assignment below
    // keeps the widget's own class.
    auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto *layout = new QVBoxLayout(this);

    // File
    ui->groupBox_3 = named(new QGroupBox(tr("File"), this), "groupBox_3");
    auto *fileLayout = new QHBoxLayout(ui->groupBox_3);
    ui->fileEdit = named(new QLineEdit(ui->groupBox_3), "fileEdit");
    ui->fileEdit->setReadOnly(true);
    // The read-only path cannot be reached by Tab (it is not in the tab order below); the file is
    // picked with Browse.
    ui->fileEdit->setFocusPolicy(Qt::ClickFocus);
    ui->browseButton = named(new QPushButton(QIcon::fromTheme(QStringLiteral("folder-open")), tr("Browse"), ui->groupBox_3),
                             "browseButton");
    ui->typeSelect = named(new QComboBox(ui->groupBox_3), "typeSelect");
    // The item data is the format's untranslated name, which the engine is given.
    ui->typeSelect->addItem(QStringLiteral("ADI"), QStringLiteral("adi"));
    ui->typeSelect->addItem(tr("ADX"), QStringLiteral("adx"));
    fileLayout->addWidget(ui->fileEdit);
    fileLayout->addWidget(ui->browseButton);
    fileLayout->addWidget(ui->typeSelect);
    layout->addWidget(ui->groupBox_3);

    // Date range
    ui->groupBox = named(new QGroupBox(tr("Date Range"), this), "groupBox");
    auto *dateLayout = new QHBoxLayout(ui->groupBox);
    ui->allCheckBox = named(new QCheckBox(tr("All"), ui->groupBox), "allCheckBox");
    ui->allCheckBox->setToolTip(tr("Import all or only QSOs from the given period"));
    ui->startDateEdit = named(new QDateEdit(ui->groupBox), "startDateEdit");
    ui->startDateEdit->setCalendarPopup(true);
    ui->endDateLabel = named(new QLabel(QStringLiteral(" - "), ui->groupBox), "endDateLabel");
    ui->endDateEdit = named(new QDateEdit(ui->groupBox), "endDateEdit");
    ui->endDateEdit->setCalendarPopup(true);
    dateLayout->addWidget(ui->allCheckBox);
    dateLayout->addWidget(ui->startDateEdit);
    dateLayout->addWidget(ui->endDateLabel);
    dateLayout->addWidget(ui->endDateEdit);
    dateLayout->addStretch();
    layout->addWidget(ui->groupBox);

    // Defaults
    ui->groupBox_2 = named(new QGroupBox(tr("Defaults"), this), "groupBox_2");
    ui->groupBox_2->setToolTip(tr("The value is used when an input record does not contain the ADIF value"));
    auto *defaultsLayout = new QGridLayout(ui->groupBox_2);
    ui->defaultTextLabel = named(new QLabel(tr("Values are used only for fields that are missing in the import file. "
                                               "Existing values are preserved."),
                                            ui->groupBox_2),
                                 "defaultTextLabel");
    ui->defaultTextLabel->setWordWrap(true);
    ui->defaultQSLSentTextLabel
        = named(new QLabel(tr("<p>⚠ Missing QSL Sent fields are set to <b>\"N\"</b> (do not send) by default in ADIF."),
                           ui->groupBox_2),
                "defaultQSLSentTextLabel");
    ui->defaultQSLSentTextLabel->setWordWrap(true);
    ui->profileCheckBox = named(new QCheckBox(tr("My Profile"), ui->groupBox_2), "profileCheckBox");
    ui->profileSelect = named(new QComboBox(ui->groupBox_2), "profileSelect");
    ui->rigCheckBox = named(new QCheckBox(tr("My Rig"), ui->groupBox_2), "rigCheckBox");
    ui->rigSelect = named(new QComboBox(ui->groupBox_2), "rigSelect");
    ui->commentCheckBox = named(new QCheckBox(tr("Comment"), ui->groupBox_2), "commentCheckBox");
    ui->commentEdit = named(new QLineEdit(ui->groupBox_2), "commentEdit");
    ui->qslSentStatusCheckBox = named(new QCheckBox(tr("QSL Sent status"), ui->groupBox_2), "qslSentStatusCheckBox");
    ui->qslSentStatusCheckBox->setToolTip(usedOnlyForMissing());
    ui->qslSentStatusCombo = named(new QComboBox(ui->groupBox_2), "qslSentStatusCombo");
    ui->qslSentStatusCombo->setToolTip(usedOnlyForMissing() + legend());
    ui->qslSentStatusCustomWidget = named(new QWidget(ui->groupBox_2), "qslSentStatusCustomWidget");
    ui->qslSentStatusCustomWidget->setToolTip(
        tr("Used only when the imported ADIF record does not contain the selected field. Explicit ADIF values are kept."));
    // Two rows of label and combo pairs: paper and LoTW on top, eQSL and DCL below.
    auto *customLayout = new QGridLayout(ui->qslSentStatusCustomWidget);
    customLayout->setObjectName(QStringLiteral("qslSentStatusCustomLayout"));
    customLayout->setHorizontalSpacing(12);
    customLayout->setContentsMargins(0, 0, 0, 0);
    ui->qslSentStatusPaperCombo = named(new QComboBox(ui->qslSentStatusCustomWidget), "qslSentStatusPaperCombo");
    ui->qslSentStatusPaperCombo->setToolTip(tr("Default value for missing QSL_SENT.") + legend());
    ui->qslSentStatusLotwCombo = named(new QComboBox(ui->qslSentStatusCustomWidget), "qslSentStatusLotwCombo");
    ui->qslSentStatusLotwCombo->setToolTip(tr("Default value for missing LOTW_QSL_SENT. ") + legend());
    ui->qslSentStatusEqslCombo = named(new QComboBox(ui->qslSentStatusCustomWidget), "qslSentStatusEqslCombo");
    ui->qslSentStatusEqslCombo->setToolTip(tr("Default value for missing EQSL_QSL_SENT. ") + legend());
    ui->qslSentStatusDclCombo = named(new QComboBox(ui->qslSentStatusCustomWidget), "qslSentStatusDclCombo");
    ui->qslSentStatusDclCombo->setToolTip(tr("Default value for missing DCL_QSL_SENT. ") + legend());
    customLayout->addWidget(new QLabel(tr("Paper QSL"), ui->qslSentStatusCustomWidget), 0, 0);
    customLayout->addWidget(ui->qslSentStatusPaperCombo, 0, 1);
    customLayout->addWidget(new QLabel(tr("LoTW"), ui->qslSentStatusCustomWidget), 0, 2);
    customLayout->addWidget(ui->qslSentStatusLotwCombo, 0, 3);
    customLayout->addWidget(new QLabel(tr("eQSL"), ui->qslSentStatusCustomWidget), 1, 0);
    customLayout->addWidget(ui->qslSentStatusEqslCombo, 1, 1);
    customLayout->addWidget(new QLabel(tr("DCL"), ui->qslSentStatusCustomWidget), 1, 2);
    customLayout->addWidget(ui->qslSentStatusDclCombo, 1, 3);

    defaultsLayout->addWidget(ui->defaultTextLabel, 0, 0, 1, 2);
    defaultsLayout->addWidget(ui->defaultQSLSentTextLabel, 1, 0, 1, 2);
    defaultsLayout->addWidget(ui->profileCheckBox, 2, 0);
    defaultsLayout->addWidget(ui->profileSelect, 2, 1);
    defaultsLayout->addWidget(ui->rigCheckBox, 3, 0);
    defaultsLayout->addWidget(ui->rigSelect, 3, 1);
    defaultsLayout->addWidget(ui->commentCheckBox, 4, 0);
    defaultsLayout->addWidget(ui->commentEdit, 4, 1);
    defaultsLayout->addWidget(ui->qslSentStatusCheckBox, 5, 0);
    defaultsLayout->addWidget(ui->qslSentStatusCombo, 5, 1);
    // Sits under the common combo, in the second column; it is shown only for "Custom...".
    defaultsLayout->addWidget(ui->qslSentStatusCustomWidget, 6, 1);
    defaultsLayout->setColumnStretch(1, 1);
    layout->addWidget(ui->groupBox_2);

    // Options
    ui->optionBox = named(new QGroupBox(tr("Options"), this), "optionBox");
    auto *optionLayout = new QVBoxLayout(ui->optionBox);
    ui->label = named(new QLabel(tr("If DXCC is missing in the imported record, it will be resolved from the callsign."),
                                 ui->optionBox),
                      "label");
    ui->fillMissingDxccCheckBox
        = named(new QCheckBox(tr("Fill missing DXCC Entity Information"), ui->optionBox), "fillMissingDxccCheckBox");
    // The constructor hides the Options box, so while it is hidden the operator cannot clear this
    // and imports fill missing DXCC.
    ui->fillMissingDxccCheckBox->setChecked(true);
    optionLayout->addWidget(ui->label);
    optionLayout->addWidget(ui->fillMissingDxccCheckBox);
    layout->addWidget(ui->optionBox);

    layout->addStretch();
    ui->progressBar = named(new QProgressBar(this), "progressBar");
    layout->addWidget(ui->progressBar);
    ui->buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, this), "buttonBox");
    layout->addWidget(ui->buttonBox);

    // OK leads to runImport rather than accept. runImport accepts only after a finished run, so an
    // empty name, an unopenable file or an unknown format leaves the dialog open.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ImportDialog::runImport);
    // Goes to the reject override, which does nothing while an import runs.
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ImportDialog::reject);
    connect(ui->allCheckBox, &QCheckBox::stateChanged, this, &ImportDialog::toggleAll);
    connect(ui->browseButton, &QPushButton::clicked, this, &ImportDialog::browse);
    connect(ui->profileCheckBox, &QCheckBox::stateChanged, this, &ImportDialog::toggleMyProfile);
    connect(ui->profileSelect, &QComboBox::currentTextChanged, this, &ImportDialog::stationProfileTextChanged);
    connect(ui->rigCheckBox, &QCheckBox::stateChanged, this, &ImportDialog::toggleMyRig);
    connect(ui->rigSelect, &QComboBox::currentTextChanged, this, &ImportDialog::rigProfileTextChanged);
    connect(ui->commentCheckBox, &QCheckBox::stateChanged, this, &ImportDialog::toggleComment);
    connect(ui->commentEdit, &QLineEdit::textChanged, this, &ImportDialog::commentChanged);
    // Both signals reach the same slot, which ignores its int argument and reads the widgets'
    // state itself.
    connect(ui->qslSentStatusCheckBox, &QCheckBox::stateChanged, this, &ImportDialog::qslSentStatusDefaultChanged);
    connect(ui->qslSentStatusCombo, &QComboBox::currentIndexChanged, this, &ImportDialog::qslSentStatusDefaultChanged);

    // Consecutive pairs are chained with setTabOrder; the file edit and the date edits are left
    // out of the list.
    QWidget *order[] = {ui->browseButton,           ui->typeSelect,           ui->allCheckBox,
                        ui->profileCheckBox,        ui->profileSelect,        ui->rigCheckBox,
                        ui->rigSelect,              ui->commentCheckBox,      ui->commentEdit,
                        ui->qslSentStatusCheckBox,  ui->qslSentStatusCombo,   ui->qslSentStatusPaperCombo,
                        ui->qslSentStatusLotwCombo, ui->qslSentStatusEqslCombo, ui->qslSentStatusDclCombo,
                        ui->fillMissingDxccCheckBox};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ImportDialog::setupQslSentStatusComboData()
{
    TUVO_TRACE_ENTRY;

    // Clearing first means a second call does not add the items twice. The common combo offers no
    // "No" item, while each per-service combo offers all five values.
    ui->qslSentStatusCombo->clear();
    ui->qslSentStatusCombo->addItem(tr("Queued (ready to send)"), QStringLiteral("Q"));
    ui->qslSentStatusCombo->addItem(tr("Ignored (do not track)"), QStringLiteral("I"));
    ui->qslSentStatusCombo->addItem(tr("Requested (requested again)"), QStringLiteral("R"));
    ui->qslSentStatusCombo->addItem(tr("Yes (already sent)"), QStringLiteral("Y"));
    ui->qslSentStatusCombo->addItem(tr("Custom..."), customStatus);

    for (QComboBox *combo : {ui->qslSentStatusPaperCombo, ui->qslSentStatusLotwCombo, ui->qslSentStatusEqslCombo,
                             ui->qslSentStatusDclCombo}) {
        combo->clear();
        combo->addItem(tr("Queued"), QStringLiteral("Q"));
        combo->addItem(tr("Requested"), QStringLiteral("R"));
        combo->addItem(tr("Ignored"), QStringLiteral("I"));
        combo->addItem(tr("No"), QStringLiteral("N"));
        combo->addItem(tr("Yes"), QStringLiteral("Y"));
    }
}

// A stored value matching no item's data, such as an empty or unknown one, falls back to "Q". For
// example, a stored "X" makes findData return -1, and the combo then shows Queued.
void ImportDialog::loadQslSentStatusCustomDefaults()
{
    TUVO_TRACE_ENTRY;

    const std::pair<QComboBox *, QString> stored[] = {
        {ui->qslSentStatusPaperCombo, LogParam::getImportQslSentStatusPaper()},
        {ui->qslSentStatusLotwCombo, LogParam::getImportQslSentStatusLotw()},
        {ui->qslSentStatusEqslCombo, LogParam::getImportQslSentStatusEqsl()},
        {ui->qslSentStatusDclCombo, LogParam::getImportQslSentStatusDcl()},
    };
    for (const auto &[combo, value] : stored) {
        if (!selectByData(combo, value))
            selectByData(combo, QStringLiteral("Q"));
    }
}

void ImportDialog::saveQslSentStatusCustomDefaults() const
{
    TUVO_TRACE_ENTRY;

    // Only the choice the next opening offers: an import takes its defaults from the form.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([this] {
        // The && chain stops at the first setter that returns false; the outcome then reports not
        // stored, and the reason is logged.
        return LogParam::setImportQslSentStatusPaper(ui->qslSentStatusPaperCombo->currentData().toString())
               && LogParam::setImportQslSentStatusLotw(ui->qslSentStatusLotwCombo->currentData().toString())
               && LogParam::setImportQslSentStatusEqsl(ui->qslSentStatusEqslCombo->currentData().toString())
               && LogParam::setImportQslSentStatusDcl(ui->qslSentStatusDclCombo->currentData().toString());
    });
    if (!outcome.stored)
        qCWarning(lcRuntime) << "The QSL sent defaults were not remembered:" << outcome.reason();
}

void ImportDialog::updateWidgetSize()
{
    // Deferred to the event loop so that visibility changes made just before have reached the
    // layout. activate refreshes sizeHint. The width never shrinks, while the height follows the
    // hint, so hiding the custom widget makes the dialog shorter again.
    QTimer::singleShot(0, this, [this] {
        if (layout())
            layout()->activate();
        const QSize hint = sizeHint();
        resize(std::max(width(), hint.width()), hint.height());
    });
}

void ImportDialog::browse()
{
    TUVO_TRACE_ENTRY;

    // The start folder is, in order, the chosen file, the last folder remembered, or the home
    // folder.
    QString start = ui->fileEdit->text();
    if (start.isEmpty())
        start = QSettings().value(QStringLiteral("import/last_path"), QDir::homePath()).toString();
    const QString type = ui->typeSelect->currentData().toString();
    // For the "adi" item this gives "ADI(*.adi)".
    const QString filter = type.toUpper() + QStringLiteral("(*.") + type.toLower() + QStringLiteral(")");
    const QString fileName = QFileDialog::getOpenFileName(this, tr("Select File"), start, filter);
    // Cancel gives an empty name, and then neither the field nor the remembered folder changes.
    if (fileName.isEmpty())
        return;
    QSettings().setValue(QStringLiteral("import/last_path"), QFileInfo(fileName).path());
    ui->fileEdit->setText(fileName);
}

void ImportDialog::toggleAll()
{
    const bool range = !ui->allCheckBox->isChecked();
    ui->startDateEdit->setEnabled(range);
    ui->endDateEdit->setEnabled(range);
}

void ImportDialog::toggleComment()
{
    ui->commentEdit->setEnabled(ui->commentCheckBox->isChecked());
    // Refreshes the tool tips to match the current text.
    commentChanged(ui->commentEdit->text());
}

void ImportDialog::toggleMyProfile()
{
    ui->profileSelect->setEnabled(ui->profileCheckBox->isChecked());
}

void ImportDialog::toggleMyRig()
{
    ui->rigSelect->setEnabled(ui->rigCheckBox->isChecked());
}

void ImportDialog::commentChanged(const QString &comment)
{
    // The comment is HTML-escaped, so typed text such as "<b>" shows literally in the rich-text
    // tool tip.
    const QString tip = tr("The value is used when an input record does not contain the ADIF value")
                        + QStringLiteral("<br/><b>") + tr("Comment") + QStringLiteral(":</b> ") + comment.toHtmlEscaped()
                        + QStringLiteral("<br/>");
    ui->commentEdit->setToolTip(tip);
    ui->commentCheckBox->setToolTip(tip);
}

void ImportDialog::stationProfileTextChanged(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    // Keeps a copy that runImport hands to the engine when My Profile is checked. The constructor
    // calls this with an empty name when no station profile exists.
    selectedStationProfile = StationProfilesManager::instance()->getProfile(profileName);
    const QString tip = tr("The values below will be used when an input record does not contain the ADIF values")
                        + QStringLiteral("<br/>") + selectedStationProfile.toHTMLString();
    ui->profileSelect->setToolTip(tip);
    ui->profileCheckBox->setToolTip(tip);
}

void ImportDialog::rigProfileTextChanged(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    const QString tip = tr("The values below will be used when an input record does not contain the ADIF values")
                        + QStringLiteral("<br/>") + RigProfilesManager::instance()->getProfile(profileName).toHTMLString();
    ui->rigSelect->setToolTip(tip);
    ui->rigCheckBox->setToolTip(tip);
}

void ImportDialog::qslSentStatusDefaultChanged(int)
{
    const bool checked = ui->qslSentStatusCheckBox->isChecked();
    ui->qslSentStatusCombo->setEnabled(checked);
    // The per-service combos show only while the checkbox is checked and "Custom..." is selected.
    ui->qslSentStatusCustomWidget->setVisible(checked && ui->qslSentStatusCombo->currentData().toString() == customStatus);
    updateWidgetSize();
}

void ImportDialog::computeProgress(qlonglong position)
{
    // The engine reports -1 for a position it could not take, and a text stream may read
    // past what the file's size said at the start (a file still growing).
    if (fileSize <= 0)
        return;
    // The percentage is truncated and clamped. Position 2,500 of 10,000 gives 25; 9,999 gives 99;
    // -1 gives a negative value, shown as 0; a position past the start size shows 100.
    const qint64 percent = std::clamp<qint64>(qint64(position) * 100 / fileSize, 0, 100);
    ui->progressBar->setValue(int(percent));
    // The import runs synchronously on this thread, so processing events here repaints the bar; it
    // also delivers clicks and keys, which reject and the disabled widgets hold off.
    QCoreApplication::processEvents();
}

void ImportDialog::reject()
{
    // Close and Escape, delivered through processEvents during a run, are ignored until the engine
    // returns.
    if (m_importing)
        return;
    QDialog::reject();
}

// Keys appear only for the checked groups. For example, with the common choice "Q", all four QSL
// keys get "Q"; with "Custom..." each key takes its own combo's value. The station profile is not
// in this map: it goes to the engine separately.
QMap<QString, QString> ImportDialog::defaultsMap() const
{
    QMap<QString, QString> defaults;
    if (ui->rigCheckBox->isChecked())
        defaults.insert(QStringLiteral("my_rig_intl"), ui->rigSelect->currentText());
    if (ui->commentCheckBox->isChecked())
        defaults.insert(QStringLiteral("comment_intl"), ui->commentEdit->text());
    if (ui->qslSentStatusCheckBox->isChecked()) {
        const QString common = ui->qslSentStatusCombo->currentData().toString();
        const bool custom = common == customStatus;
        defaults.insert(QStringLiteral("qsl_sent"), custom ? ui->qslSentStatusPaperCombo->currentData().toString() : common);
        defaults.insert(QStringLiteral("lotw_qsl_sent"),
                        custom ? ui->qslSentStatusLotwCombo->currentData().toString() : common);
        defaults.insert(QStringLiteral("eqsl_qsl_sent"),
                        custom ? ui->qslSentStatusEqslCombo->currentData().toString() : common);
        defaults.insert(QStringLiteral("dcl_qsl_sent"), custom ? ui->qslSentStatusDclCombo->currentData().toString() : common);
    }
    return defaults;
}

void ImportDialog::runImport()
{
    TUVO_TRACE_ENTRY;

    const QString fileName = ui->fileEdit->text();
    if (fileName.isEmpty()) {
        // Nothing is imported and the dialog stays open, so a file can still be chosen.
        QMessageBox::warning(nullptr, tr("Tuvo Warning"), tr("Filename is empty"), QMessageBox::Ok);
        return;
    }

    // A missing, unreadable or wrong kind of file is said so; the operator can pick another.
    QFile file(fileName);
    const QFileInfo info(fileName);
    QString openError;
    // A directory gets its own message; any other failure shows the file's own error string.
    if (info.isDir())
        openError = tr("It is a directory");
    else if (!file.open(QFile::ReadOnly | QFile::Text))
        openError = file.errorString();
    if (!openError.isEmpty()) {
        qCWarning(lcRuntime) << "Cannot open the file to import" << fileName << openError;
        QMessageBox::critical(nullptr, tr("Tuvo Error"),
                              tr("Cannot open the file %1: %2").arg(QDir::toNativeSeparators(fileName), openError));
        return;
    }
    QTextStream in(&file);
    // Size at the start of the run, read by computeProgress and by the empty-file warning below.
    fileSize = file.size();

    // The engine keeps a reference to the map for the whole run.
    QMap<QString, QString> defaults = defaultsMap();

    const QString formatId = ui->typeSelect->currentData().toString();
    // A null result means no format has this id; the error box follows and the dialog stays open.
    std::unique_ptr<LogFormat> format(LogFormat::open(formatId, in));
    if (!format) {
        qCCritical(lcRuntime) << "unknown log format";
        QMessageBox::critical(nullptr, tr("Tuvo Error"), tr("Unknown log format %1").arg(ui->typeSelect->currentText()));
        return;
    }

    format->setDefaults(defaults);
    format->setFillMissingDxcc(ui->fillMissingDxccCheckBox->isChecked());
    if (!ui->allCheckBox->isChecked())
        format->setFilterDateRange(ui->startDateEdit->date(), ui->endDateEdit->date());
    // Each duplicate the engine meets is put to the operator through showDuplicateDialog, whose
    // answer tells it what to do.
    format->setDuplicateQSOCallback(&ImportDialog::showDuplicateDialog);
    connect(format.get(), &LogFormat::importPosition, this, &ImportDialog::computeProgress);

    // Every input and both buttons are disabled, so events run during the import cannot change the
    // form or start a second run. They are never re-enabled, because the dialog is accepted at the
    // end.
    for (QWidget *widget : {static_cast<QWidget *>(ui->buttonBox), static_cast<QWidget *>(ui->fileEdit),
                            static_cast<QWidget *>(ui->typeSelect), static_cast<QWidget *>(ui->browseButton),
                            static_cast<QWidget *>(ui->startDateEdit), static_cast<QWidget *>(ui->endDateEdit),
                            static_cast<QWidget *>(ui->allCheckBox), static_cast<QWidget *>(ui->profileCheckBox),
                            static_cast<QWidget *>(ui->profileSelect), static_cast<QWidget *>(ui->rigCheckBox),
                            static_cast<QWidget *>(ui->rigSelect), static_cast<QWidget *>(ui->commentCheckBox),
                            static_cast<QWidget *>(ui->commentEdit), static_cast<QWidget *>(ui->qslSentStatusCheckBox),
                            static_cast<QWidget *>(ui->qslSentStatusCombo), ui->qslSentStatusCustomWidget,
                            static_cast<QWidget *>(ui->fillMissingDxccCheckBox)})
        widget->setEnabled(false);

    // Collects the engine's text about individual records; the same text fills the details and the
    // saved file.
    QString details;
    QTextStream detailsStream(&details, QIODevice::ReadWrite);
    unsigned long warnings = 0;
    unsigned long errors = 0;

    // A default-constructed profile, as with no station profile at all, counts as no profile even
    // when the box is checked.
    const bool withProfile = ui->profileCheckBox->isChecked() && selectedStationProfile != StationProfile();
    unsigned long count = 0;
    {
        // Events run while the transaction is open (progress, duplicate questions): writers
        // they start must wait for the commit instead of failing on the locked log.
        const LogWriteHold::Scope hold;
        m_importing = true;
        count = format->runImport(detailsStream, withProfile ? &selectedStationProfile : nullptr, &warnings, &errors);
        m_importing = false;
    }
    // A file in which the reader found no record at all would otherwise end as "0 imported,
    // 0 warnings, 0 errors", as if it held nothing to import.
    if (format->importedRecordsRead() == 0 && format->lastError().isEmpty()) {
        detailsStream << tr("Warning") << " - "
                      << (fileSize == 0 ? tr("The file is empty")
                                        : tr("No contact could be read from the file as %1").arg(ui->typeSelect->currentText()))
                      << '\n';
        ++warnings;
    }
    // Flushed so that details holds every line before the box and the save read it.
    detailsStream.flush();
    // The bar ends at 100 whatever the last position reported.
    ui->progressBar->setValue(100);

    QMessageBox box;
    box.setWindowTitle(tr("Import Result"));
    box.setIcon(QMessageBox::Information);
    // What concerns the whole import (an empty country list, say) comes before the counts.
    QString notices;
    // Each notice is escaped, because the box text is rich text.
    for (const QString &notice : format->importNotices())
        notices += QStringLiteral("<p>") + notice.toHtmlEscaped() + QStringLiteral("</p>");
    box.setText(notices + resultText(count, warnings, errors));
    // Owned by the stack box and deleted with it when runImport returns.
    new DeferredDetails(&box, details);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    QPushButton *saveButton = nullptr;
    // A save button appears only when there are details to save.
    if (!details.isEmpty())
        saveButton = box.addButton(tr("Save Details..."), QMessageBox::ActionRole);
    // A 500-pixel spacer across every column widens the box; qobject_cast skips this when the
    // box's layout is not a grid.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        grid->addItem(new QSpacerItem(500, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
    // The save dialog comes only after the result box has closed, and only if its save button was
    // the one pressed.
    if (saveButton && box.clickedButton() == saveButton)
        saveImportDetails(details, fileName, int(count), warnings, errors);

    // The engine goes before the details are logged and before accept closes the dialog. Accept
    // follows every finished run, with or without errors.
    format.reset();
    qCDebug(lcRuntime).noquote() << details;
    accept();
}

QString ImportDialog::resultText(unsigned long count, unsigned long warnings, unsigned long errors)
{
    // Each %n picks the plural form for its count; the counts are cast to int for tr.
    return tr("<b>Imported</b>: %n contact(s)", nullptr, int(count)) + QStringLiteral("<br/>")
           + tr("<b>Warning(s)</b>: %n", nullptr, int(warnings)) + QStringLiteral("<br/>")
           + tr("<b>Error(s)</b>: %n", nullptr, int(errors));
}

// Shows both contacts and maps the pressed button to the engine's behaviour. For example, No to
// All gives SKIP_ALL. Any other result, such as closing the box, gives ASK_NEXT.
LogFormat::duplicateQSOBehaviour ImportDialog::showDuplicateDialog(QSqlRecord *imported, QSqlRecord *inLog)
{
    TUVO_TRACE_ENTRY;

    // The values come from the file and the log: shown as text, never as markup.
    auto contact = [](const QSqlRecord *record) {
        // A missing record shows as empty text.
        if (!record)
            return QString();
        return (record->value(QStringLiteral("start_time")).toString() + QLatin1Char(' ')
                + record->value(QStringLiteral("callsign")).toString())
            .toHtmlEscaped();
    };
    const QString inLogText = QStringLiteral("<p><b>") + tr("In-Log QSO:") + QStringLiteral("</b></p><p>") + contact(inLog)
                              + QStringLiteral("</p>");
    const QString importingText = QStringLiteral("<p><b>") + tr("Importing:") + QStringLiteral("</b></p><p>")
                                  + contact(imported) + QStringLiteral("<p> ");

    QMessageBox box(QMessageBox::Question, tr("Duplicate QSO"),
                    tr("<p>Do you want to import duplicate QSO?</p>%1 %2").arg(inLogText, importingText),
                    QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll);
    // The question includes the two contact blocks as markup, so rich text is forced.
    box.setTextFormat(Qt::RichText);
    const int answer = box.exec();

    LogFormat::duplicateQSOBehaviour behaviour = LogFormat::ASK_NEXT;
    switch (answer) {
    case QMessageBox::Yes:
        behaviour = LogFormat::ACCEPT_ONE;
        break;
    case QMessageBox::YesToAll:
        behaviour = LogFormat::ACCEPT_ALL;
        break;
    case QMessageBox::No:
        behaviour = LogFormat::SKIP_ONE;
        break;
    case QMessageBox::NoToAll:
        behaviour = LogFormat::SKIP_ALL;
        break;
    default:
        break;
    }
    qCDebug(lcRuntime) << "ret: " << behaviour;
    return behaviour;
}

void ImportDialog::saveImportDetails(const QString &importLogRecords, const QString &fileName, int count,
                                     unsigned long warnings, unsigned long errors)
{
    TUVO_TRACE_ENTRY;

    QSettings settings;
    // Uses its own remembered folder, kept apart from the import file's.
    const QString start = settings.value(QStringLiteral("import/last_path_importdetails"), QDir::homePath()).toString();
    const QString saveName = QFileDialog::getSaveFileName(this, tr("Save to File"), start, QStringLiteral("TXT (*.txt)"));
    // Cancel writes nothing and leaves the remembered folder unchanged.
    if (saveName.isEmpty())
        return;

    QFile out(saveName);
    if (!out.open(QFile::WriteOnly | QFile::Text)) {
        qCWarning(lcRuntime) << "Cannot save the import details" << saveName << out.errorString();
        QMessageBox::critical(nullptr, tr("Tuvo Error"),
                              tr("Cannot save the details to %1: %2").arg(QDir::toNativeSeparators(saveName), out.errorString()));
        return;
    }
    // The time is taken in UTC, and the line is labelled UTC to match.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QTextStream stream(&out);
    stream << tr("Tuvo Import Summary") << "\n\n";
    stream << tr("Import date") << ": " << now.date().toString(locale->formatDateShortWithYYYY()) << ' '
           << locale->toString(now.time(), locale->formatTimeLongWithoutTZ()) << " UTC\n";
    stream << tr("Imported file") << ": " << fileName << "\n\n";
    stream << tr("Imported: %n contact(s)", nullptr, count) << '\n';
    stream << tr("Warning(s): %n", nullptr, int(warnings)) << '\n';
    stream << tr("Error(s): %n", nullptr, int(errors)) << "\n\n";
    stream << tr("Details") << ":\n" << importLogRecords;
    stream.flush();
    // Write errors show up only after the flush, in the stream's status or in the file's error.
    // Then the box shows the file's error and the folder is not remembered.
    if (stream.status() != QTextStream::Ok || !out.flush() || out.error() != QFileDevice::NoError) {
        qCWarning(lcRuntime) << "Cannot write the import details" << saveName << out.errorString();
        QMessageBox::critical(nullptr, tr("Tuvo Error"),
                              tr("Cannot save the details to %1: %2").arg(QDir::toNativeSeparators(saveName), out.errorString()));
        return;
    }
    out.close();
    // The folder is remembered only after a complete write.
    settings.setValue(QStringLiteral("import/last_path_importdetails"), QFileInfo(saveName).path());
}

#include "moc_importdialog.cpp"
