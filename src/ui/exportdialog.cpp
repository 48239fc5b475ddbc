/*
 * Builds the contact export dialog in code and runs the export through a LogFormat chosen by its
 * untranslated id. Constructed with records, it writes just those and hides the filters.
 * Constructed without records, it writes the whole log through the filters the operator checks,
 * and a QSL run can then mark the written contacts as sent by id. The file goes through QSaveFile
 * and replaces the target only after a complete run; on failure, the park files a POTA format
 * created are removed. Column sets come from LogParam, edits to them are stored in a log write
 * transaction, and a refused write reloads the set and is reported.
 */
#include "ui/exportdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

#include "core/debuglog.h"
#include "core/loglocale.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "core/sqllistmodel.h"
#include "data/data.h"
#include "data/qsofiltermanager.h"
#include "data/stationprofile.h"
#include "logformat/logformat.h"
#include "logformat/potaadiformat.h"
#include "models/logbookmodel.h"
#include "ui/columnsettingdialog.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.exportdialog")

namespace {

using LM = LogbookModel;

// This is the item data of the POTA entry in typeSelect. exportFormatChanged and the column sets
// compare against it, never against the translated text.
const QString potaFormat = QStringLiteral("pota");

// The ids as a JSON array of [first, last] pairs, one for each run of consecutive ids, in
// ascending order; an id listed twice counts once.
QByteArray idRanges(QList<qlonglong> ids)
{
    // Sorting lets one pass join the runs. For ids 7, 3, 4, 4, 5 the sorted list 3, 4, 4, 5, 7
    // gives [[3,5],[7,7]]: the repeated 4 equals last and extends the run, while 7 is not last + 1
    // and starts a new pair.
    std::sort(ids.begin(), ids.end());
    // With no ids the loop never runs, and the result is "[]".
    QByteArray json("[");
    qsizetype i = 0;
    while (i < ids.size()) {
        const qlonglong first = ids.at(i);
        qlonglong last = first;
        // The inner loop leaves i at the first id that breaks the run, or at the end, and that id
        // starts the next run. Equal ids are absorbed, so a duplicate never opens a pair of its
        // own.
        while (++i < ids.size() && (ids.at(i) == last || ids.at(i) == last + 1))
            last = ids.at(i);
        // Before the first pair json holds only "[", so a comma goes before every pair but the
        // first.
        if (json.size() > 1)
            json.append(',');
        json.append('[').append(QByteArray::number(first)).append(',').append(QByteArray::number(last)).append(']');
    }
    json.append(']');
    return json;
}
// This is the item data of the QSL entry in exportTypeCombo, which isQslRun and exportTypeChanged
// compare against.
const QString qslType = QStringLiteral("qsl");

} // namespace

// The whole-log constructor delegates to the list constructor with no records. It then fills the
// filter combos, which only a whole-log export uses, and changes the window title.
ExportDialog::ExportDialog(QWidget *parent)
    : ExportDialog(QList<QSqlRecord>(), parent)
{
    TUVO_TRACE_ENTRY;
    completeWholeLogFilters();
}

// An empty qsos list means a whole-log export. A non-empty list is kept and passed to the format's
// runExport as the contacts to write.
ExportDialog::ExportDialog(const QList<QSqlRecord> &qsos, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Form>())
    , locale(std::make_unique<LogLocale>())
    , minColumns({LM::COLUMN_START_TIME, LM::COLUMN_CALLSIGN, LM::COLUMN_FREQ, LM::COLUMN_MODE, LM::COLUMN_SUBMODE})
    , model(std::make_unique<LogbookModel>())
    , qsos(qsos)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    // The QSL set is the minimal set plus both signal reports. The POTA set is fixed here;
    // exportedColumnsComboChanged takes it as it is, while the QSL set is only the default for the
    // stored one.
    qslColumns = minColumns;
    qslColumns << LM::COLUMN_RST_SENT << LM::COLUMN_RST_RCVD;
    potaColumns = {LM::COLUMN_START_TIME,  LM::COLUMN_CALLSIGN,   LM::COLUMN_OPERATOR, LM::COLUMN_STATION_CALLSIGN,
                   LM::COLUMN_FREQ,   LM::COLUMN_MODE,       LM::COLUMN_SUBMODE,  LM::COLUMN_MY_STATE,
                   LM::COLUMN_MY_COUNTRY,  LM::COLUMN_MY_POTA_REF, LM::COLUMN_POTA_REF, LM::COLUMN_MY_SIG,
                   LM::COLUMN_MY_SIG_INFO, LM::COLUMN_SIG,        LM::COLUMN_SIG_INFO};

    // buildForm creates every widget that the hiding and the fill functions below reach through
    // ui, so it has to come first.
    buildForm();
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("&Export"));

    // With a given list the filters and the extra sent statuses do not apply, so they are hidden.
    // adjustSize then shrinks the dialog to the widgets that remain.
    if (!qsos.isEmpty()) {
        for (QWidget *widget : {static_cast<QWidget *>(ui->filterGroup), static_cast<QWidget *>(ui->addlSentStatusCheckbox),
                                static_cast<QWidget *>(ui->addlSentStatusICheckBox),
                                static_cast<QWidget *>(ui->addlSentStatusNCheckBox),
                                static_cast<QWidget *>(ui->addlSentStatusAlreadySentCheckBox)})
            widget->setHidden(true);
        adjustSize();
    }

    // The connections already exist when these combos are filled, so each first item added emits
    // currentIndexChanged. Generic hides the QSL widgets, and All clears the column set.
    // typeSelect was filled before its connection, so the initial ADI choice runs no
    // exportFormatChanged.
    fillQSLSendViaCombo();
    fillExportTypeCombo();
    fillExportedColumnsCombo();
}

ExportDialog::~ExportDialog()
{
    TUVO_TRACE_ENTRY;
}

void ExportDialog::buildForm()
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(tr("Export Selected QSOs"));
    setModal(true);
    // The fixed starting size equals the minimum width, so the dialog never starts narrower than
    // its form.
    resize(465, 606);
    setMinimumWidth(465);

    // named sets the object name and hands the same pointer back, so creating, naming and storing
    // a widget fit one statement.
    auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto *layout = new QVBoxLayout(this);

    ui->groupBox = named(new QGroupBox(tr("File"), this), "groupBox");
    auto *fileLayout = new QHBoxLayout(ui->groupBox);
    ui->fileEdit = named(new QLineEdit(ui->groupBox), "fileEdit");
    ui->fileEdit->setReadOnly(true);
    // The file name is set only by browse, so the edit is read-only, takes focus only by click,
    // and is left out of the tab chain.
    ui->fileEdit->setFocusPolicy(Qt::ClickFocus);
    ui->browseButton = named(new QPushButton(QIcon::fromTheme(QStringLiteral("folder-open")), tr("Browse"), ui->groupBox),
                             "browseButton");
    ui->typeSelect = named(new QComboBox(ui->groupBox), "typeSelect");
    // The item data is the format's untranslated name: the engine is given that, and the
    // POTA rules test it, whatever a translation calls the format.
    ui->typeSelect->addItem(QStringLiteral("ADI"), QStringLiteral("adi"));
    ui->typeSelect->addItem(tr("ADX"), QStringLiteral("adx"));
    ui->typeSelect->addItem(tr("CSV"), QStringLiteral("csv"));
    ui->typeSelect->addItem(tr("JSON"), QStringLiteral("json"));
    ui->typeSelect->addItem(tr("POTA"), potaFormat);
    fileLayout->addWidget(ui->fileEdit);
    fileLayout->addWidget(ui->browseButton);
    fileLayout->addWidget(ui->typeSelect);
    layout->addWidget(ui->groupBox);

    // The settings row is a plain widget with zero margins, so its grid lines up with the group
    // boxes around it.
    ui->settingGroup = named(new QWidget(this), "settingGroup");
    auto *settingLayout = new QGridLayout(ui->settingGroup);
    settingLayout->setContentsMargins(0, 0, 0, 0);
    ui->label = named(new QLabel(tr("Export Type"), ui->settingGroup), "label");
    ui->exportTypeCombo = named(new QComboBox(ui->settingGroup), "exportTypeCombo");
    ui->exportedColumnsLabel = named(new QLabel(tr("Column set"), ui->settingGroup), "exportedColumnsLabel");
    ui->exportedColumnsCombo = named(new QComboBox(ui->settingGroup), "exportedColumnsCombo");
    ui->exportedColumnsCombo->setToolTip(
        tr("Select one of the pre-defined sets of columns or define your own set of columns"));
    ui->exportedColumnsButton = named(new QPushButton(tr("Edit"), ui->settingGroup), "exportedColumnsButton");
    ui->exportedColumnsButton->setToolTip(tr("Edit current set of columns"));
    ui->markAsSentCheckbox = named(new QCheckBox(tr("Mark exported QSOs As Sent"), ui->settingGroup), "markAsSentCheckbox");
    // Checked by default. The box matters only in a whole-log QSL run, where runExport reads it.
    ui->markAsSentCheckbox->setChecked(true);
    settingLayout->addWidget(ui->label, 0, 0);
    settingLayout->addWidget(ui->exportTypeCombo, 0, 1, 1, 2);
    settingLayout->addWidget(ui->exportedColumnsLabel, 1, 0);
    settingLayout->addWidget(ui->exportedColumnsCombo, 1, 1);
    settingLayout->addWidget(ui->exportedColumnsButton, 1, 2);
    settingLayout->addWidget(ui->markAsSentCheckbox, 2, 0, 1, 3);
    settingLayout->setColumnStretch(1, 1);
    layout->addWidget(ui->settingGroup);

    ui->filterGroup = named(new QGroupBox(tr("Filters"), this), "filterGroup");
    ui->filterGroup->setToolTip(tr("Export only QSOs that match the active filters"));
    auto *filterLayout = new QGridLayout(ui->filterGroup);

    const QString dateTip = tr("Export only QSOs that match the selected date range");
    ui->dateRangeCheckBox = named(new QCheckBox(tr("Date Range"), ui->filterGroup), "dateRangeCheckBox");
    ui->dateRangeCheckBox->setToolTip(dateTip);
    auto *dateRow = new QHBoxLayout;
    ui->startDateEdit = named(new QDateEdit(ui->filterGroup), "startDateEdit");
    ui->endDateLabel = named(new QLabel(QStringLiteral("-"), ui->filterGroup), "endDateLabel");
    ui->endDateEdit = named(new QDateEdit(ui->filterGroup), "endDateEdit");
    // The date edits stay disabled until toggleDateRange enables them with the Date Range box.
    for (QDateEdit *edit : {ui->startDateEdit, ui->endDateEdit}) {
        edit->setCalendarPopup(true);
        edit->setToolTip(dateTip);
        edit->setEnabled(false);
    }
    dateRow->addWidget(ui->startDateEdit);
    dateRow->addWidget(ui->endDateLabel);
    dateRow->addWidget(ui->endDateEdit);
    dateRow->addStretch();

    ui->myStationProfileCheckbox = named(new QCheckBox(tr("Station Profile"), ui->filterGroup), "myStationProfileCheckbox");
    ui->myStationProfileComboBox = named(new QComboBox(ui->filterGroup), "myStationProfileComboBox");
    const QString callTip = tr("Export only QSOs that match the selected My Callsign");
    ui->myCallsignCheckBox = named(new QCheckBox(tr("My Callsign"), ui->filterGroup), "myCallsignCheckBox");
    ui->myCallsignCheckBox->setToolTip(callTip);
    ui->myCallsignComboBox = named(new QComboBox(ui->filterGroup), "myCallsignComboBox");
    ui->myCallsignComboBox->setToolTip(callTip);
    const QString gridTip = tr("Export only QSOs that match the selected My Gridsquare");
    ui->myGridCheckBox = named(new QCheckBox(tr("My Gridsquare"), ui->filterGroup), "myGridCheckBox");
    ui->myGridCheckBox->setToolTip(gridTip);
    ui->myGridComboBox = named(new QComboBox(ui->filterGroup), "myGridComboBox");
    ui->myGridComboBox->setToolTip(gridTip);
    ui->userFilterCheckBox = named(new QCheckBox(tr("User Filter"), ui->filterGroup), "userFilterCheckBox");
    ui->userFilterComboBox = named(new QComboBox(ui->filterGroup), "userFilterComboBox");
    ui->userFilterComboBox->setToolTip(tr("Export QSOs that match the selected user QSO Filter"));
    const QString viaTip = tr("Export only QSOs that match the selected QSL Send Via value");
    ui->qslSendViaCheckbox = named(new QCheckBox(tr("QSL Send via"), ui->filterGroup), "qslSendViaCheckbox");
    ui->qslSendViaCheckbox->setToolTip(viaTip);
    ui->qslSendViaComboBox = named(new QComboBox(ui->filterGroup), "qslSendViaComboBox");
    ui->qslSendViaComboBox->setToolTip(viaTip);
    // Each filter combo stays disabled until its check box is checked, through the toggle slots
    // connected below.
    for (QComboBox *combo : {ui->myStationProfileComboBox, ui->myCallsignComboBox, ui->myGridComboBox,
                             ui->userFilterComboBox, ui->qslSendViaComboBox})
        combo->setEnabled(false);

    ui->addlSentStatusCheckbox = named(new QCheckBox(tr("Include Sent Status"), ui->filterGroup), "addlSentStatusCheckbox");
    ui->addlSentStatusCheckbox->setToolTip(tr("Include unusual QSO Sent statuses"));
    const QString usually = tr("Under normal circumstances this status means <b>%1</b>.<br/>However, it may sometimes be "
                               "wanted to ignore this setting when sending a QSL.");
    ui->addlSentStatusICheckBox = named(new QCheckBox(tr("\"Ignore\""), ui->filterGroup), "addlSentStatusICheckBox");
    ui->addlSentStatusICheckBox->setToolTip(usually.arg(tr("\"Ignore/Invalid\"")));
    ui->addlSentStatusNCheckBox = named(new QCheckBox(tr("\"No\""), ui->filterGroup), "addlSentStatusNCheckBox");
    ui->addlSentStatusNCheckBox->setToolTip(usually.arg(tr("\"do not send\"")));
    ui->addlSentStatusAlreadySentCheckBox
        = named(new QCheckBox(tr("Already Sent"), ui->filterGroup), "addlSentStatusAlreadySentCheckBox");
    ui->addlSentStatusAlreadySentCheckBox->setToolTip(tr("Resend already sent QSOs"));
    // The three extra statuses start checked but disabled. runExport passes each one only when
    // Include Sent Status is checked as well, so ticking that box alone turns on all three.
    for (QCheckBox *box : {ui->addlSentStatusICheckBox, ui->addlSentStatusNCheckBox, ui->addlSentStatusAlreadySentCheckBox}) {
        box->setChecked(true);
        box->setEnabled(false);
    }
    auto *statusColumn = new QGridLayout;
    statusColumn->addWidget(ui->addlSentStatusICheckBox, 0, 0);
    statusColumn->addWidget(ui->addlSentStatusNCheckBox, 0, 1);
    statusColumn->addWidget(ui->addlSentStatusAlreadySentCheckBox, 1, 0, 1, 2);

    filterLayout->addWidget(ui->dateRangeCheckBox, 0, 0);
    filterLayout->addLayout(dateRow, 0, 1);
    filterLayout->addWidget(ui->myStationProfileCheckbox, 1, 0);
    filterLayout->addWidget(ui->myStationProfileComboBox, 1, 1);
    filterLayout->addWidget(ui->myCallsignCheckBox, 2, 0);
    filterLayout->addWidget(ui->myCallsignComboBox, 2, 1);
    filterLayout->addWidget(ui->myGridCheckBox, 3, 0);
    filterLayout->addWidget(ui->myGridComboBox, 3, 1);
    filterLayout->addWidget(ui->userFilterCheckBox, 4, 0);
    filterLayout->addWidget(ui->userFilterComboBox, 4, 1);
    filterLayout->addWidget(ui->qslSendViaCheckbox, 5, 0);
    filterLayout->addWidget(ui->qslSendViaComboBox, 5, 1);
    filterLayout->addWidget(ui->addlSentStatusCheckbox, 6, 0);
    filterLayout->addLayout(statusColumn, 6, 1);
    filterLayout->setColumnStretch(1, 1);
    layout->addWidget(ui->filterGroup);

    layout->addStretch();
    ui->buttonBox = named(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, this), "buttonBox");
    layout->addWidget(ui->buttonBox);

    // OK runs the export instead of accepting at once. runExport calls accept only after a
    // finished export, so a failure keeps the dialog open with its settings.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &ExportDialog::runExport);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &ExportDialog::reject);
    connect(ui->browseButton, &QPushButton::clicked, this, &ExportDialog::browse);
    connect(ui->dateRangeCheckBox, &QCheckBox::stateChanged, this, &ExportDialog::toggleDateRange);
    connect(ui->myCallsignCheckBox, &QCheckBox::stateChanged, this, &ExportDialog::toggleMyCallsign);
    connect(ui->myGridCheckBox, &QCheckBox::stateChanged, this, &ExportDialog::toggleMyGridsquare);
    connect(ui->qslSendViaCheckbox, &QCheckBox::stateChanged, this, &ExportDialog::toggleQslSendVia);
    connect(ui->addlSentStatusCheckbox, &QCheckBox::stateChanged, this, &ExportDialog::toggleSentStatus);
    connect(ui->userFilterCheckBox, &QCheckBox::stateChanged, this, &ExportDialog::toggleUserFilter);
    connect(ui->myStationProfileCheckbox, &QCheckBox::stateChanged, this, &ExportDialog::toggleStationProfile);
    connect(ui->myCallsignComboBox, &QComboBox::currentTextChanged, this, &ExportDialog::myCallsignChanged);
    connect(ui->exportedColumnsButton, &QPushButton::clicked, this, &ExportDialog::showColumnsSetting);
    connect(ui->exportTypeCombo, &QComboBox::currentIndexChanged, this, &ExportDialog::exportTypeChanged);
    connect(ui->exportedColumnsCombo, &QComboBox::currentIndexChanged, this, &ExportDialog::exportedColumnsComboChanged);
    // The lambda hands over the item data of the new index, so exportFormatChanged tests the
    // untranslated format id.
    connect(ui->typeSelect, &QComboBox::currentIndexChanged, this,
            [this](int index) { exportFormatChanged(ui->typeSelect->itemData(index).toString()); });
    connect(ui->myStationProfileComboBox, &QComboBox::currentIndexChanged, this, &ExportDialog::onStationProfileChange);

    // setTabOrder links each widget to the next, which gives one chain in this order from the
    // browse button down to the last sent-status box.
    QWidget *order[] = {ui->browseButton,
                        ui->typeSelect,
                        ui->exportTypeCombo,
                        ui->exportedColumnsCombo,
                        ui->exportedColumnsButton,
                        ui->markAsSentCheckbox,
                        ui->dateRangeCheckBox,
                        ui->myStationProfileCheckbox,
                        ui->myStationProfileComboBox,
                        ui->myCallsignCheckBox,
                        ui->myCallsignComboBox,
                        ui->myGridCheckBox,
                        ui->myGridComboBox,
                        ui->userFilterCheckBox,
                        ui->userFilterComboBox,
                        ui->qslSendViaCheckbox,
                        ui->qslSendViaComboBox,
                        ui->addlSentStatusCheckbox,
                        ui->addlSentStatusICheckBox,
                        ui->addlSentStatusNCheckBox,
                        ui->addlSentStatusAlreadySentCheckBox};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void ExportDialog::completeWholeLogFilters()
{
    TUVO_TRACE_ENTRY;

    setWindowTitle(tr("Export QSOs"));

    // The callsigns are upper-cased and distinct, so callsigns that differ only in case show as
    // one entry.
    ui->myCallsignComboBox->setModel(new SqlListModel(
        QStringLiteral("SELECT DISTINCT UPPER(station_callsign) FROM contacts ORDER BY station_callsign"), QString(),
        ui->myCallsignComboBox));
    const StationProfile current = StationProfilesManager::instance()->getCurProfile1();
    // The current station profile's callsign is preselected when the log holds it. Otherwise the
    // combo stays on its first entry.
    const int callIndex = ui->myCallsignComboBox->findText(current.callsign.toUpper(), Qt::MatchExactly);
    if (callIndex >= 0)
        ui->myCallsignComboBox->setCurrentIndex(callIndex);
    // Called directly, so the grid list follows the shown callsign whether or not changing the
    // model and the index emitted currentTextChanged.
    myCallsignChanged(ui->myCallsignComboBox->currentText());

    const QString dateFormat = locale->formatDateShortWithYYYY();
    ui->startDateEdit->setDisplayFormat(dateFormat);
    ui->endDateEdit->setDisplayFormat(dateFormat);
    // The default range runs from today to tomorrow, and it applies only once Date Range is
    // checked.
    ui->startDateEdit->setDate(QDate::currentDate());
    ui->endDateEdit->setDate(QDate::currentDate().addDays(1));

    ui->userFilterComboBox->setModel(QSOFilterManager::QSOFilterModel(QString(), ui->userFilterComboBox));
    // With no user filter defined, the User Filter box stays disabled.
    ui->userFilterCheckBox->setEnabled(ui->userFilterComboBox->count() > 0);

    ui->myStationProfileComboBox->setModel(new SqlListModel(
        QStringLiteral("SELECT DISTINCT profile_name FROM station_profiles ORDER BY profile_name"), QString(),
        ui->myStationProfileComboBox));
    // findText returns -1 when the current profile's name is not in the table, and that leaves the
    // combo without a selection.
    ui->myStationProfileComboBox->setCurrentIndex(ui->myStationProfileComboBox->findText(current.profile_name, Qt::MatchExactly));
}

void ExportDialog::fillQSLSendViaCombo()
{
    TUVO_TRACE_ENTRY;

    const QMap<QString, QString> &via = Data::instance()->qslViaEnum;
    // The display text is the map value and the item data is the key; runExport passes the key to
    // setFilterSendVia. QMap yields its entries in key order.
    for (auto it = via.cbegin(); it != via.cend(); ++it)
        ui->qslSendViaComboBox->addItem(it.value(), it.key());
}

void ExportDialog::fillExportTypeCombo()
{
    TUVO_TRACE_ENTRY;

    ui->exportTypeCombo->addItem(tr("Generic"), QStringLiteral("generic"));
    // QSLs is offered only for a whole-log export, so a given list always exports as Generic and
    // is never marked as sent.
    if (qsos.isEmpty())
        ui->exportTypeCombo->addItem(tr("QSLs"), qslType);
}

void ExportDialog::fillExportedColumnsCombo()
{
    TUVO_TRACE_ENTRY;

    // All is the first item and the one selected at the start. For it exportedColumns stays empty,
    // and runExport then sets no field list on the format.
    ui->exportedColumnsCombo->addItem(tr("All"), QStringLiteral("all"));
    ui->exportedColumnsCombo->addItem(tr("Minimal"), QStringLiteral("min"));
    ui->exportedColumnsCombo->addItem(tr("POTA"), QStringLiteral("pota"));
    ui->exportedColumnsCombo->addItem(tr("QSL-specific"), QStringLiteral("qsl"));
    ui->exportedColumnsCombo->addItem(tr("Custom 1"), QStringLiteral("c1"));
    ui->exportedColumnsCombo->addItem(tr("Custom 2"), QStringLiteral("c2"));
    ui->exportedColumnsCombo->addItem(tr("Custom 3"), QStringLiteral("c3"));
}

void ExportDialog::selectColumnSet(const QString &key)
{
    // An unknown key gives -1 and clears the selection. Before fillExportedColumnsCombo has run,
    // the combo is empty and the call has no effect.
    ui->exportedColumnsCombo->setCurrentIndex(ui->exportedColumnsCombo->findData(key));
}

bool ExportDialog::isQslRun() const
{
    return ui->exportTypeCombo->currentData().toString() == qslType;
}

void ExportDialog::myCallsignChanged(const QString &myCallsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << myCallsign;

    // SqlListModel takes a statement, not bound values: the callsign goes in as a quoted SQL
    // literal, every apostrophe doubled, so it cannot end the literal early.
    QString literal = myCallsign;
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    // The combo deletes its previous model, which it owns.
    ui->myGridComboBox->setModel(new SqlListModel(QStringLiteral("SELECT DISTINCT UPPER(my_gridsquare) FROM contacts "
                                                                 "WHERE station_callsign ='")
                                                      + literal + QStringLiteral("' ORDER BY my_gridsquare"),
                                                  QString(), ui->myGridComboBox));
}

void ExportDialog::exportTypeChanged(int index)
{
    TUVO_TRACE_ENTRY;

    // The QSL-only widgets are shown for a QSL run and hidden for any other type. The column set
    // switches to QSL-specific or All to match, and adjustSize refits the dialog after widgets
    // appear or vanish.
    const bool qsl = ui->exportTypeCombo->itemData(index).toString() == qslType;
    for (QWidget *widget :
         {static_cast<QWidget *>(ui->addlSentStatusCheckbox), static_cast<QWidget *>(ui->addlSentStatusICheckBox),
          static_cast<QWidget *>(ui->addlSentStatusNCheckBox), static_cast<QWidget *>(ui->addlSentStatusAlreadySentCheckBox),
          static_cast<QWidget *>(ui->qslSendViaCheckbox), static_cast<QWidget *>(ui->qslSendViaComboBox),
          static_cast<QWidget *>(ui->markAsSentCheckbox)})
        widget->setVisible(qsl);
    selectColumnSet(qsl ? QStringLiteral("qsl") : QStringLiteral("all"));
    adjustSize();
}

void ExportDialog::exportFormatChanged(const QString &format)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << format;

    // POTA forces the POTA column set and locks the export type, and any other format goes back to
    // All. The export type is only locked, not reset, so the type chosen before stays selected.
    const bool pota = format == potaFormat;
    selectColumnSet(pota ? QStringLiteral("pota") : QStringLiteral("all"));
    ui->exportTypeCombo->setEnabled(!pota);
}

void ExportDialog::exportedColumnsComboChanged(int index)
{
    TUVO_TRACE_ENTRY;

    // The set is cleared first, so All leaves it empty. Edit is disabled for All, since an empty
    // set means every field.
    const QString key = ui->exportedColumnsCombo->itemData(index).toString();
    exportedColumns.clear();
    if (key == QLatin1String("all")) {
        ui->exportedColumnsButton->setEnabled(false);
        return;
    }
    ui->exportedColumnsButton->setEnabled(true);
    // POTA takes the fixed set. qsl reads the set stored under its key, with the QSL set as
    // default. min and the custom keys read their stored sets, with the minimal set as default.
    if (key == QLatin1String("pota"))
        exportedColumns = potaColumns;
    else if (key == QLatin1String("qsl"))
        exportedColumns = LogParam::getExportAdiColumns(key, qslColumns);
    else
        exportedColumns = LogParam::getExportAdiColumns(key, minColumns);
}

void ExportDialog::showColumnsSetting()
{
    TUVO_TRACE_ENTRY;

    ColumnSettingDialog dialog(model.get(), exportedColumns, this,
                               {LM::COLUMN_ID, LM::COLUMN_MODE_SUBMODE});
    connect(&dialog, &ColumnSettingGenericDialog::columnChanged, this, &ExportDialog::exportedColumnStateChanged);
    // Every toggle of the chooser ("Select All" gives dozens) is one change, stored once.
    const QSet<int> shown = exportedColumns;
    // While the chooser runs, choosingColumns makes each toggle only update exportedColumns.
    // Afterwards the set is compared with the copy taken before and stored once if it differs.
    choosingColumns = true;
    dialog.exec();
    choosingColumns = false;
    if (exportedColumns != shown)
        storeColumnSet();
}

void ExportDialog::exportedColumnStateChanged(int index, bool state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index << state;

    if (state)
        exportedColumns.insert(index);
    else
        exportedColumns.remove(index);
    // A change made outside the chooser is stored at once.
    if (!choosingColumns)
        storeColumnSet();
}

void ExportDialog::storeColumnSet()
{
    TUVO_TRACE_ENTRY;

    // The set is stored under the key of the current column-set entry.
    const QString key = ui->exportedColumnsCombo->currentData().toString();
    const LogWriteTransaction::Outcome outcome =
        LogWriteTransaction::store([this, &key] { return LogParam::setExportAdiColumns(key, exportedColumns); });
    if (outcome.stored)
        return;
    // A refused write reloads the set for the current key, so the dialog drops the changes that
    // were not stored before the operator is told.
    exportedColumnsComboChanged(ui->exportedColumnsCombo->currentIndex());
    StoreRefusal::tell(this, tr("the column set"), outcome);
}

void ExportDialog::toggleDateRange()
{
    const bool checked = ui->dateRangeCheckBox->isChecked();
    ui->startDateEdit->setEnabled(checked);
    ui->endDateEdit->setEnabled(checked);
}

void ExportDialog::toggleMyCallsign()
{
    const bool checked = ui->myCallsignCheckBox->isChecked();
    ui->myCallsignComboBox->setEnabled(checked);
    // My Callsign and My Gridsquare exclude the station profile filter. Checking either one
    // unchecks the profile, and toggleStationProfile does the reverse.
    if (checked)
        ui->myStationProfileCheckbox->setChecked(false);
}

void ExportDialog::toggleMyGridsquare()
{
    const bool checked = ui->myGridCheckBox->isChecked();
    ui->myGridComboBox->setEnabled(checked);
    if (checked)
        ui->myStationProfileCheckbox->setChecked(false);
}

void ExportDialog::toggleStationProfile()
{
    const bool checked = ui->myStationProfileCheckbox->isChecked();
    ui->myStationProfileComboBox->setEnabled(checked);
    // Unchecking My Callsign and My Gridsquare runs their own toggles, which disable their combos.
    if (checked) {
        ui->myCallsignCheckBox->setChecked(false);
        ui->myGridCheckBox->setChecked(false);
    }
    // The tooltip is refreshed on uncheck as well as on check.
    onStationProfileChange();
}

void ExportDialog::toggleQslSendVia()
{
    ui->qslSendViaComboBox->setEnabled(ui->qslSendViaCheckbox->isChecked());
}

void ExportDialog::toggleSentStatus()
{
    const bool checked = ui->addlSentStatusCheckbox->isChecked();
    for (QCheckBox *box : {ui->addlSentStatusICheckBox, ui->addlSentStatusNCheckBox, ui->addlSentStatusAlreadySentCheckBox})
        box->setEnabled(checked);
}

void ExportDialog::toggleUserFilter()
{
    ui->userFilterComboBox->setEnabled(ui->userFilterCheckBox->isChecked());
}

void ExportDialog::onStationProfileChange()
{
    TUVO_TRACE_ENTRY;

    // When unchecked, the combo has no tooltip. When checked, it names the chosen profile's
    // details as HTML.
    if (!ui->myStationProfileCheckbox->isChecked()) {
        ui->myStationProfileComboBox->setToolTip(QString());
        return;
    }
    const StationProfile profile
        = StationProfilesManager::instance()->getProfile(ui->myStationProfileComboBox->currentText());
    ui->myStationProfileComboBox->setToolTip(tr("Export only QSOs matching this station profile") + QStringLiteral("<br/>")
                                             + profile.toHTMLString());
}

void ExportDialog::browse()
{
    TUVO_TRACE_ENTRY;

    // The dialog starts at the current file name, else at the last directory stored in QSettings,
    // else at the home directory. A cancelled file dialog returns an empty name and changes
    // nothing.
    QString start = ui->fileEdit->text();
    if (start.isEmpty())
        start = QSettings().value(QStringLiteral("export/last_path"), QDir::homePath()).toString();
    const QString fileName = QFileDialog::getSaveFileName(this, QString(), start);
    if (fileName.isEmpty())
        return;
    // Only the directory is stored, and the next browse starts there.
    QSettings().setValue(QStringLiteral("export/last_path"), QFileInfo(fileName).path());
    ui->fileEdit->setText(fileName);
}

void ExportDialog::runExport()
{
    TUVO_TRACE_ENTRY;

    const QString fileName = ui->fileEdit->text();
    if (fileName.isEmpty()) {
        // An empty name can only mean that browse was never used, because the edit is read-only.
        QMessageBox::warning(nullptr, tr("Tuvo Warning"), tr("Filename is empty"));
        return;
    }

    // Written beside the chosen file and put in its place only after a whole export: a failed
    // or cancelled run leaves an earlier file of that name as it was.
    QSaveFile out(fileName);
    // An open failure is reported with the native path and the device's error text, and nothing is
    // written.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(lcRuntime) << "Cannot open the export file" << fileName << out.errorString();
        QMessageBox::critical(nullptr, tr("Tuvo Error"),
                              tr("Cannot write to the file") + QStringLiteral("\n") + QDir::toNativeSeparators(fileName)
                                  + QStringLiteral(": ") + out.errorString());
        return;
    }
    QTextStream stream(&out);

    const QString formatId = ui->typeSelect->currentData().toString();
    // The format gets the untranslated id and writes into the stream over the save file. A null
    // format means the id is unknown, and cancelWriting drops the temporary file.
    std::unique_ptr<LogFormat> format(LogFormat::open(formatId, stream));
    if (!format) {
        qCCritical(lcRuntime) << "unknown log format";
        out.cancelWriting();
        QMessageBox::critical(nullptr, tr("Tuvo Error"), tr("Unknown log format %1").arg(ui->typeSelect->currentText()));
        return;
    }
    auto *pota = qobject_cast<PotaAdiFormat *>(format.get());
    // Only a PotaAdiFormat is set to POTA only and is given the canonical directory of the export
    // file.
    if (pota) {
        format->setPotaOnly(true);
        pota->setExportDirectory(QFileInfo(fileName).absoluteDir().canonicalPath());
    }

    // Filters apply only to a whole-log export; a given list is written as it is.
    const bool listMode = !qsos.isEmpty();
    if (!listMode) {
        if (ui->dateRangeCheckBox->isChecked())
            format->setFilterDateRange(ui->startDateEdit->date(), ui->endDateEdit->date());
        if (ui->myStationProfileCheckbox->isChecked())
            format->setFilterStationProfile(
                StationProfilesManager::instance()->getProfile(ui->myStationProfileComboBox->currentText()));
        if (ui->myCallsignCheckBox->isChecked())
            format->setFilterMyCallsign(ui->myCallsignComboBox->currentText());
        if (ui->myGridCheckBox->isChecked())
            format->setFilterMyGridsquare(ui->myGridComboBox->currentText());
        if (ui->userFilterCheckBox->isChecked())
            format->setUserFilter(ui->userFilterComboBox->currentText());
        if (isQslRun()) {
            if (ui->qslSendViaCheckbox->isChecked())
                format->setFilterSendVia(ui->qslSendViaComboBox->currentData().toString());
            // Each extra status goes to the format only when Include Sent Status is checked too.
            // With it unchecked, the format gets false for all three, in the order No, Ignore,
            // Already Sent.
            const bool extra = ui->addlSentStatusCheckbox->isChecked();
            format->setFilterSentPaperQSL(extra && ui->addlSentStatusNCheckBox->isChecked(),
                                          extra && ui->addlSentStatusICheckBox->isChecked(),
                                          extra && ui->addlSentStatusAlreadySentCheckBox->isChecked());
        }
    }

    // An empty set, which is All, leaves the field list unset. The columns are sorted so the
    // fields follow the model's column order, and a column the model's record has no name for is
    // skipped.
    if (!exportedColumns.isEmpty()) {
        QList<int> columns(exportedColumns.cbegin(), exportedColumns.cend());
        std::sort(columns.begin(), columns.end());
        QStringList fields;
        const QSqlRecord layout = model->record();
        for (int column : std::as_const(columns)) {
            const QString name = layout.fieldName(column);
            if (!name.isEmpty())
                fields << name;
        }
        format->setExportedFields(fields);
    }

    // Marking happens only in a whole-log QSL run with the box checked. Only then does the format
    // collect the ids of the contacts it writes.
    const bool mark = !listMode && isQslRun() && ui->markAsSentCheckbox->isChecked();
    format->setCollectExportedIds(mark);

    QProgressDialog progress(tr("Exporting..."), tr("Cancel"), 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    // A minimum duration of 0 shows the dialog at once, even for a short export.
    progress.setMinimumDuration(0);
    // The progress dialog processes events in setValue: a Cancel clicked there stops the run
    // at this step.
    LogFormat *running = format.get();
    connect(running, &LogFormat::exportProgress, &progress, [&progress, running](float value) {
        progress.setValue(int(value));
        if (progress.wasCanceled())
            running->cancelExport();
    });
    // A click on Cancel reaches the format both ways: through wasCanceled after a progress step,
    // and directly through the canceled signal.
    connect(&progress, &QProgressDialog::canceled, running, &LogFormat::cancelExport);

    // A negative count means the run did not finish, through an error or a cancel. A list run and
    // a whole-log run report in the same way.
    const long count = listMode ? format->runExport(qsos) : format->runExport();
    // Closing the progress dialog emits canceled: the run is over by then.
    QObject::disconnect(&progress, nullptr, running, nullptr);
    progress.close();

    // The park files are closed by destroying the format, which takes its list of them along:
    // the names are read first.
    auto dropFormatAndParkFiles = [&format, pota] {
        const QStringList created = pota ? pota->createdFiles() : QStringList();
        format.reset();
        for (const QString &path : created) {
            if (!QFile::remove(path))
                qCWarning(lcRuntime) << "Cannot remove the park file of a failed export" << path;
        }
    };

    // The cancel state and the error are read here, before dropFormatAndParkFiles destroys the
    // format. On a cancel nothing is shown; only an error gets a box.
    if (count < 0) {
        const bool cancelled = format->exportCancelled();
        const QString error = format->lastError();
        qCWarning(lcRuntime) << "The export did not finish" << (cancelled ? "(cancelled)" : "") << error;
        // The temporary file is dropped before the park files are removed, so neither the target
        // nor a park file of this run is left behind.
        out.cancelWriting();
        dropFormatAndParkFiles();
        if (!cancelled) {
            // The reason may name what the contacts hold (a park reference, say).
            QMessageBox box(QMessageBox::Critical, tr("Tuvo Error"), tr("The export failed: %1").arg(error),
                            QMessageBox::Ok);
            box.setTextFormat(Qt::PlainText);
            box.exec();
        }
        return;
    }

    // The stream is flushed into the save file before commit, so text still buffered in
    // QTextStream reaches the file that replaces the target.
    stream.flush();
    if (!out.commit()) {
        qCWarning(lcRuntime) << "Cannot save the export file" << fileName << out.errorString();
        dropFormatAndParkFiles();
        QMessageBox::critical(nullptr, tr("Tuvo Error"),
                              tr("The export failed: %1").arg(tr("Cannot write to the file") + QStringLiteral(" - ")
                                                              + out.errorString()));
        return;
    }

    // Marking runs only after the file is in place and at least one contact was written. The
    // format still exists here, because markQSOAsSent reads its collected ids. A failed mark
    // leaves the file exported and only warns.
    if (mark && count >= 1 && !markQSOAsSent(format.get()))
        QMessageBox::warning(this, tr("Tuvo Error"), tr("Cannot mark exported QSOs as Sent"));

    // The format is destroyed here on success, so a POTA format closes its park files before the
    // dialog reports and closes.
    format.reset();

    // A POTA list export is reported without a count. Otherwise %n gives the count with the
    // translation's plural forms.
    const QString text = pota && listMode ? tr("Exported.") : tr("Exported %n contact(s).", nullptr, int(count));
    QMessageBox::information(nullptr, tr("Tuvo Information"), text);
    accept();
}

bool ExportDialog::markQSOAsSent(LogFormat *format)
{
    TUVO_TRACE_ENTRY;

    // A null format returns false, and runExport then shows the warning.
    if (!format)
        return false;

    // Exactly the contacts written, by id: a contact stored while the export ran may match the
    // filters, but it is not in the file. One statement, so all are marked or none. 'now' is
    // UTC already (no 'utc' modifier, which would shift it by the local offset). The ids go in
    // as runs of consecutive ids, each updated as one range of the table: a whole log is then
    // one pass over the table, not a lookup per contact.
    const QString statement = QStringLiteral(
        "UPDATE contacts SET qsl_sent='Y', qsl_sdate = strftime('%Y-%m-%d', 'now') "
        "FROM (SELECT json_extract(value, '$[0]') AS first_id, json_extract(value, '$[1]') AS last_id "
        "FROM json_each(:ranges)) AS marked WHERE contacts.id BETWEEN marked.first_id AND marked.last_id");
    qCDebug(lcRuntime) << statement;

    // With ids 3, 4, 5 and 7 the bound text is [[3,5],[7,7]]. json_each gives two rows, so the
    // update sets contacts 3 to 5 and contact 7.
    const QByteArray ranges = idRanges(format->exportedIds());

    // The update runs on the default database connection, the same one the combo models read from.
    QSqlQuery query(QSqlDatabase::database());
    if (!query.prepare(statement)) {
        qCWarning(lcRuntime) << "Cannot mark exported QSO as Sent - prepare error " << query.lastError().text();
        return false;
    }
    // The ranges hold only digits, brackets, commas and possibly minus signs, so reading them as
    // Latin-1 keeps them intact.
    query.bindValue(QStringLiteral(":ranges"), QString::fromLatin1(ranges));
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot mark exported QSO as Sent - execute error " << query.lastError().text();
        return false;
    }
    // true also when no row fell inside the ranges.
    return true;
}

#include "moc_exportdialog.cpp"
