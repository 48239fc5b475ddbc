/*
 * Collects a Cabrillo log's header, categories and contact filters, and writes the matching
 * contacts to a file. The constructor builds the form, fills the category combos, sets defaults
 * and loads the templates and callsigns. Filter or date changes rebuild the callsign list, which
 * refills the operators and station fields and starts a delayed QSO count. The count and the
 * export use one WHERE clause from buildWhereClause, bound by whereBindings; resolveBandFilter
 * must run before both, because both read the band range it sets. accept checks the input, proves
 * the query, then streams the contacts through CabrilloFormat into a QSaveFile that is committed
 * only after a whole export.
 */
#include "ui/cabrilloexportdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>

#include "core/debuglog.h"
#include "data/bandplan.h"
#include "data/qsofiltermanager.h"
#include "data/stationprofile.h"
#include "ui/cabrillotemplatedialog.h"
#include "ui/component/screenfit.h"

TUVO_LOGGING_MODULE("tuvo.ui.cabrilloexportdialog")

namespace {

// Band categories that name no single band: they limit nothing.
bool isMultiBandCategory(const QString &value)
{
    // Any of these values makes resolveBandFilter add no frequency condition, so contacts on every
    // band are counted and exported.
    return value == QLatin1String("ALL") || value == QLatin1String("VHF-3-BAND")
           || value == QLatin1String("VHF-FM-ONLY") || value == QLatin1String("LIGHT");
}

// The band table's name of a Cabrillo band category that is not named as the band is.
QString bandNameOfCategory(const QString &value)
{
    // Only these four categories need a lookup; they map to the names the band table uses, e.g.
    // "432" becomes "70cm".
    static const QHash<QString, QString> names{{QStringLiteral("222"), QStringLiteral("1.25m")},
                                               {QStringLiteral("432"), QStringLiteral("70cm")},
                                               {QStringLiteral("902"), QStringLiteral("33cm")},
                                               {QStringLiteral("1.2G"), QStringLiteral("23cm")}};
    // Any other value is returned unchanged and looked up as a band name; a value the band table
    // does not know yields an empty band, and resolveBandFilter then sets no filter.
    return names.value(value, value);
}

// Each option shows its second member and carries its first as item data; the optional leading
// item has empty text and empty data, so buildHeaderData reads an empty string for a category left
// blank.
void fillOptions(QComboBox *combo, const QList<CabrilloOptions::Option> &options, bool leadingEmpty)
{
    if (leadingEmpty)
        combo->addItem(QString(), QString());
    for (const CabrilloOptions::Option &option : options)
        combo->addItem(option.second, option.first);
}

// Matches by item data, not by shown text; a value not in the combo leaves the current selection
// as it was.
void selectData(QComboBox *combo, const QString &value)
{
    const int index = combo->findData(value);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

} // namespace

CabrilloExportDialog::CabrilloExportDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Form>())
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    // Single-shot and restarted by scheduleQsoCountUpdate, so a burst of changes, such as stepping
    // a date, runs only one count query, 300 ms after the last change.
    qsoCountTimer = new QTimer(this);
    qsoCountTimer->setSingleShot(true);
    qsoCountTimer->setInterval(300);
    connect(qsoCountTimer, &QTimer::timeout, this, &CabrilloExportDialog::updateQsoCount);

    // Must come before fillOptions and selectData, because the combos and the button box are
    // created here.
    buildForm();
    ui->buttonBox->button(QDialogButtonBox::Ok)->setText(tr("&Export"));

    fillOptions(ui->catBandCombo, CabrilloFormat::bandOptions(), false);
    fillOptions(ui->catModeCombo, CabrilloFormat::modeOptions(), false);
    fillOptions(ui->catPowerCombo, CabrilloFormat::powerOptions(), false);
    fillOptions(ui->catOperatorCombo, CabrilloFormat::operatorOptions(), false);
    fillOptions(ui->catAssistedCombo, CabrilloFormat::assistedOptions(), false);
    fillOptions(ui->catStationCombo, CabrilloFormat::stationOptions(), true);
    fillOptions(ui->catTransmitterCombo, CabrilloFormat::transmitterOptions(), true);
    fillOptions(ui->catTimeCombo, CabrilloFormat::timeOptions(), true);
    fillOptions(ui->catOverlayCombo, CabrilloFormat::overlayOptions(), true);
    // Defaults are chosen by option data; a default missing from the list is ignored by
    // selectData.
    selectData(ui->catBandCombo, QStringLiteral("ALL"));
    selectData(ui->catModeCombo, QStringLiteral("CW"));
    selectData(ui->catPowerCombo, QStringLiteral("HIGH"));
    selectData(ui->catOperatorCombo, QStringLiteral("SINGLE-OP"));
    selectData(ui->catAssistedCombo, QStringLiteral("NON-ASSISTED"));

    // Only a multi-operator log has transmitters to tell apart.
    connect(ui->catOperatorCombo, &QComboBox::currentIndexChanged, this, [this] {
        // A transmitter ID only applies to multi-operator logs; other choices reset it to 0, so a
        // stale 1 is not passed to setTransmitterId on export.
        const bool multi = ui->catOperatorCombo->currentData().toString() == CabrilloFormat::OPERATOR_MULTI_OP;
        ui->transmitterIdSpin->setEnabled(multi);
        if (!multi)
            ui->transmitterIdSpin->setValue(0);
    });

    // The range ends today at 23:59 and starts two days earlier at 00:00, both in UTC; e.g. today
    // the 10th gives the 8th 00:00 to the 10th 23:59. Today is the local calendar date.
    const QDate today = QDate::currentDate();
    ui->startDateEdit->setDateTime(QDateTime(today.addDays(-2), QTime(0, 0), Qt::UTC));
    ui->endDateEdit->setDateTime(QDateTime(today, QTime(23, 59), Qt::UTC));

    // refreshCallsigns and buildWhereClause read the chosen filter by its name.
    ui->userFilterCombo->addItems(QSOFilterManager::instance()->getFilterList());

    // Adding the first template sets index 0, which fires templateChanged, so a template's default
    // mode can replace the CW default set above.
    loadTemplates();
    // Fills the callsign combo and, when it is not empty, calls callsignChanged for the first
    // callsign, which has the most contacts.
    refreshCallsigns();

    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    // The profile's callsign is chosen only if it has logged contacts; its text is uppercased
    // because the callsign list holds UPPER(station_callsign) values.
    if (!profile.callsign.isEmpty()) {
        const int index = ui->callsignCombo->findText(profile.callsign.toUpper(), Qt::MatchExactly);
        if (index >= 0)
            ui->callsignCombo->setCurrentIndex(index);
    }
}

CabrilloExportDialog::~CabrilloExportDialog() = default;

void CabrilloExportDialog::buildForm()
{
    setObjectName(QStringLiteral("CabrilloExportDialog"));
    setWindowTitle(tr("Cabrillo Export"));
    resize(700, 691);

    // Returns the widget so a created widget can be named in the same statement.
    auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto *mainLayout = new QVBoxLayout(this);

    auto *fileLayout = new QHBoxLayout;
    fileLayout->setObjectName(QStringLiteral("fileLayout"));
    ui->fileLabel = new QLabel(tr("File:"), this);
    ui->fileEdit = new QLineEdit(this);
    ui->fileEdit->setReadOnly(true);
    ui->browseButton = new QPushButton(QIcon::fromTheme(QStringLiteral("folder-open")), tr("Browse"), this);
    named(ui->fileLabel, "fileLabel");
    named(ui->fileEdit, "fileEdit");
    named(ui->browseButton, "browseButton");
    fileLayout->addWidget(ui->fileLabel);
    fileLayout->addWidget(ui->fileEdit, 1);
    fileLayout->addWidget(ui->browseButton);
    mainLayout->addLayout(fileLayout);

    ui->contestGroup = new QGroupBox(tr("Contest"), this);
    named(ui->contestGroup, "contestGroup");
    auto *contestLayout = new QGridLayout(ui->contestGroup);
    ui->templateLabel = new QLabel(tr("Format Template:"), ui->contestGroup);
    ui->templateCombo = new QComboBox(ui->contestGroup);
    ui->manageTemplatesButton = new QPushButton(QIcon::fromTheme(QStringLiteral("preferences-system")), tr("Manage"),
                                                ui->contestGroup);
    ui->userFilterCheckBox = new QCheckBox(tr("User Filter:"), ui->contestGroup);
    ui->userFilterCombo = new QComboBox(ui->contestGroup);
    ui->userFilterCombo->setEnabled(false);
    ui->dateRangeCheckBox = new QCheckBox(tr("Date/Time:"), ui->contestGroup);
    ui->startDateEdit = new QDateTimeEdit(ui->contestGroup);
    ui->dateRangeSeparator = new QLabel(QStringLiteral(" - "), ui->contestGroup);
    ui->endDateEdit = new QDateTimeEdit(ui->contestGroup);
    ui->utcLabel = new QLabel(tr("UTC"), ui->contestGroup);
    // Both edits use UTC and stay disabled until the date range box is checked.
    for (QDateTimeEdit *edit : {ui->startDateEdit, ui->endDateEdit}) {
        edit->setCalendarPopup(true);
        edit->setTimeSpec(Qt::UTC);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
        edit->setEnabled(false);
    }
    named(ui->templateLabel, "templateLabel");
    named(ui->templateCombo, "templateCombo");
    named(ui->manageTemplatesButton, "manageTemplatesButton");
    named(ui->userFilterCheckBox, "userFilterCheckBox");
    named(ui->userFilterCombo, "userFilterCombo");
    named(ui->dateRangeCheckBox, "dateRangeCheckBox");
    named(ui->startDateEdit, "startDateEdit");
    named(ui->dateRangeSeparator, "dateRangeSeparator");
    named(ui->endDateEdit, "endDateEdit");
    named(ui->utcLabel, "utcLabel");
    contestLayout->addWidget(ui->templateLabel, 0, 0);
    contestLayout->addWidget(ui->templateCombo, 0, 1);
    contestLayout->addWidget(ui->manageTemplatesButton, 0, 2);
    contestLayout->addWidget(ui->userFilterCheckBox, 1, 0);
    contestLayout->addWidget(ui->userFilterCombo, 1, 1, 1, 2);
    contestLayout->addWidget(ui->dateRangeCheckBox, 2, 0);
    auto *dateLayout = new QHBoxLayout;
    dateLayout->addWidget(ui->startDateEdit);
    dateLayout->addWidget(ui->dateRangeSeparator);
    dateLayout->addWidget(ui->endDateEdit);
    dateLayout->addWidget(ui->utcLabel);
    dateLayout->addStretch();
    contestLayout->addLayout(dateLayout, 2, 1, 1, 2);
    contestLayout->setColumnStretch(1, 1);
    mainLayout->addWidget(ui->contestGroup);

    auto *groupsLayout = new QHBoxLayout;
    ui->stationCategoryGroup = new QGroupBox(tr("Station && Categories"), this);
    named(ui->stationCategoryGroup, "stationCategoryGroup");
    auto *stationLayout = new QFormLayout(ui->stationCategoryGroup);
    ui->callsignLabel = new QLabel(tr("Callsign:"), ui->stationCategoryGroup);
    ui->callsignCombo = new QComboBox(ui->stationCategoryGroup);
    ui->operatorsLabel = new QLabel(tr("Operators:"), ui->stationCategoryGroup);
    ui->operatorsEdit = new QLineEdit(ui->stationCategoryGroup);
    named(ui->callsignLabel, "callsignLabel");
    named(ui->callsignCombo, "callsignCombo");
    named(ui->operatorsLabel, "operatorsLabel");
    named(ui->operatorsEdit, "operatorsEdit");
    stationLayout->addRow(ui->callsignLabel, ui->callsignCombo);
    stationLayout->addRow(ui->operatorsLabel, ui->operatorsEdit);
    // Each entry points at the ui member, so the loop below creates each combo in place; the
    // constructor's fillOptions calls depend on these members being set.
    const struct
    {
        QComboBox **combo;
        const char *comboName;
        const char *labelName;
        QString caption;
    } categories[] = {
        {&ui->catBandCombo, "catBandCombo", "catBandLabel", tr("Band:")},
        {&ui->catModeCombo, "catModeCombo", "catModeLabel", tr("Mode:")},
        {&ui->catPowerCombo, "catPowerCombo", "catPowerLabel", tr("Power:")},
        {&ui->catOperatorCombo, "catOperatorCombo", "catOperatorLabel", tr("Operator:")},
        {&ui->catAssistedCombo, "catAssistedCombo", "catAssistedLabel", tr("Assisted:")},
        {&ui->catStationCombo, "catStationCombo", "catStationLabel", tr("Station:")},
        {&ui->catTransmitterCombo, "catTransmitterCombo", "catTransmitterLabel", tr("Transmitter:")},
        {&ui->catTimeCombo, "catTimeCombo", "catTimeLabel", tr("Time:")},
        {&ui->catOverlayCombo, "catOverlayCombo", "catOverlayLabel", tr("Overlay:")},
    };
    for (const auto &category : categories) {
        auto *label = new QLabel(category.caption, ui->stationCategoryGroup);
        *category.combo = new QComboBox(ui->stationCategoryGroup);
        named(label, category.labelName);
        named(*category.combo, category.comboName);
        stationLayout->addRow(label, *category.combo);
    }
    ui->transmitterIdLabel = new QLabel(tr("Transmitter ID:"), ui->stationCategoryGroup);
    ui->transmitterIdSpin = new QSpinBox(ui->stationCategoryGroup);
    // Only IDs 0 and 1 can be chosen; the field stays disabled until a multi-operator category is
    // picked.
    ui->transmitterIdSpin->setRange(0, 1);
    ui->transmitterIdSpin->setValue(0);
    ui->transmitterIdSpin->setEnabled(false);
    named(ui->transmitterIdLabel, "transmitterIdLabel");
    named(ui->transmitterIdSpin, "transmitterIdSpin");
    stationLayout->addRow(ui->transmitterIdLabel, ui->transmitterIdSpin);
    groupsLayout->addWidget(ui->stationCategoryGroup);

    ui->additionalGroup = new QGroupBox(tr("Additional"), this);
    named(ui->additionalGroup, "additionalGroup");
    auto *additionalLayout = new QFormLayout(ui->additionalGroup);
    auto addRow = [&](const char *labelName, const QString &caption, QWidget *field, const char *fieldName) {
        auto *label = new QLabel(caption, ui->additionalGroup);
        named(label, labelName);
        named(field, fieldName);
        additionalLayout->addRow(label, field);
    };
    ui->nameValue = new QLineEdit(ui->additionalGroup);
    ui->emailEdit = new QLineEdit(ui->additionalGroup);
    ui->addressEdit = new QPlainTextEdit(ui->additionalGroup);
    ui->addressEdit->setPlaceholderText(tr("Max 6 lines"));
    ui->addressEdit->setMaximumHeight(80);
    ui->gridLocatorEdit = new QLineEdit(ui->additionalGroup);
    ui->locationEdit = new QLineEdit(ui->additionalGroup);
    ui->clubEdit = new QLineEdit(ui->additionalGroup);
    ui->soapboxEdit = new QPlainTextEdit(ui->additionalGroup);
    ui->soapboxEdit->setMaximumHeight(60);
    ui->offtimeEdit = new QPlainTextEdit(ui->additionalGroup);
    ui->offtimeEdit->setMaximumHeight(60);
    ui->offtimeEdit->setToolTip(QStringLiteral("yyyy-mm-dd hhmm yyyy-mm-dd hhmm"));
    ui->offtimeEdit->setPlaceholderText(QStringLiteral("yyyy-mm-dd hhmm yyyy-mm-dd hhmm"));
    addRow("nameLabel", tr("Name:"), ui->nameValue, "nameValue");
    addRow("emailLabel", tr("Email:"), ui->emailEdit, "emailEdit");
    addRow("addressLabel", tr("Address:"), ui->addressEdit, "addressEdit");
    addRow("gridLocatorLabel", tr("Gridsquare"), ui->gridLocatorEdit, "gridLocatorEdit");
    addRow("locationLabel", tr("Location:"), ui->locationEdit, "locationEdit");
    addRow("clubLabel", tr("Club:"), ui->clubEdit, "clubEdit");
    addRow("soapboxLabel", tr("Soapbox:"), ui->soapboxEdit, "soapboxEdit");
    addRow("offtimeLabel", tr("Off-Time:"), ui->offtimeEdit, "offtimeEdit");
    groupsLayout->addWidget(ui->additionalGroup);
    mainLayout->addLayout(groupsLayout, 1);

    auto *bottomLayout = new QHBoxLayout;
    bottomLayout->setObjectName(QStringLiteral("bottomLayout"));
    ui->qsoCountLabel = new QLabel(tr("QSOs: ---"), this);
    named(ui->qsoCountLabel, "qsoCountLabel");
    QFont bold = ui->qsoCountLabel->font();
    bold.setWeight(QFont::Bold);
    ui->qsoCountLabel->setFont(bold);
    ui->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    named(ui->buttonBox, "buttonBox");
    bottomLayout->addWidget(ui->qsoCountLabel);
    bottomLayout->addStretch();
    bottomLayout->addWidget(ui->buttonBox);
    mainLayout->addLayout(bottomLayout);

    // Consecutive pairs are chained, so Tab runs through these widgets in this order.
    QWidget *order[] = {ui->fileEdit,          ui->browseButton,       ui->templateCombo,    ui->manageTemplatesButton,
                        ui->userFilterCheckBox, ui->userFilterCombo,   ui->dateRangeCheckBox, ui->startDateEdit,
                        ui->endDateEdit,       ui->callsignCombo,      ui->operatorsEdit,    ui->catBandCombo,
                        ui->catModeCombo,      ui->catPowerCombo,      ui->catOperatorCombo, ui->catAssistedCombo,
                        ui->catStationCombo,   ui->catTransmitterCombo, ui->catTimeCombo,    ui->catOverlayCombo,
                        ui->transmitterIdSpin, ui->nameValue,          ui->emailEdit,        ui->addressEdit,
                        ui->gridLocatorEdit,   ui->locationEdit,       ui->clubEdit,         ui->soapboxEdit,
                        ui->offtimeEdit};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Ok goes to the overridden accept, which keeps the dialog open on any error; Cancel closes it
    // directly.
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &CabrilloExportDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->browseButton, &QPushButton::clicked, this, &CabrilloExportDialog::browseFile);
    connect(ui->manageTemplatesButton, &QPushButton::clicked, this, &CabrilloExportDialog::manageTemplates);
    connect(ui->templateCombo, &QComboBox::currentIndexChanged, this, &CabrilloExportDialog::templateChanged);
    connect(ui->callsignCombo, &QComboBox::currentTextChanged, this, &CabrilloExportDialog::callsignChanged);
    // User filter and date changes rebuild the callsign list, since they change which callsigns
    // have contacts; band and mode changes below only recount.
    connect(ui->userFilterCheckBox, &QCheckBox::toggled, ui->userFilterCombo, &QWidget::setEnabled);
    connect(ui->userFilterCheckBox, &QCheckBox::toggled, this, &CabrilloExportDialog::refreshCallsigns);
    connect(ui->userFilterCombo, &QComboBox::currentTextChanged, this, &CabrilloExportDialog::refreshCallsigns);
    connect(ui->dateRangeCheckBox, &QCheckBox::toggled, ui->startDateEdit, &QWidget::setEnabled);
    connect(ui->dateRangeCheckBox, &QCheckBox::toggled, ui->endDateEdit, &QWidget::setEnabled);
    connect(ui->dateRangeCheckBox, &QCheckBox::toggled, this, &CabrilloExportDialog::refreshCallsigns);
    connect(ui->startDateEdit, &QDateTimeEdit::dateTimeChanged, this, &CabrilloExportDialog::refreshCallsigns);
    connect(ui->endDateEdit, &QDateTimeEdit::dateTimeChanged, this, &CabrilloExportDialog::refreshCallsigns);
    connect(ui->catBandCombo, &QComboBox::currentIndexChanged, this, &CabrilloExportDialog::scheduleQsoCountUpdate);
    connect(ui->catModeCombo, &QComboBox::currentIndexChanged, this, &CabrilloExportDialog::scheduleQsoCountUpdate);
}

void CabrilloExportDialog::loadTemplates()
{
    TUVO_TRACE_ENTRY;

    // After the clear the combo is empty and its index is -1; templateChanged ignores that index.
    ui->templateCombo->clear();
    const QList<CabrilloFormat::TemplateInfo> templates = CabrilloFormat::templateList();
    for (const CabrilloFormat::TemplateInfo &info : templates)
        ui->templateCombo->addItem(info.name, info.id);
}

void CabrilloExportDialog::templateChanged(int index)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index;

    // -1 arrives while the combo is cleared or empty.
    if (index < 0)
        return;
    const CabrilloFormat::TemplateInfo info = CabrilloFormat::templateInfo(ui->templateCombo->itemData(index).toInt());
    // An empty default keeps the user's mode choice; otherwise the template's mode replaces it, if
    // it is in the list.
    if (!info.defaultCategoryMode.isEmpty())
        selectData(ui->catModeCombo, info.defaultCategoryMode);
}

void CabrilloExportDialog::manageTemplates()
{
    TUVO_TRACE_ENTRY;

    // The template is remembered by id so it can be chosen again after the list is reloaded.
    const QVariant chosen = ui->templateCombo->currentData();
    CabrilloTemplateDialog dialog(this);
    // -1 is passed when no template is chosen.
    dialog.selectTemplate(chosen.isValid() ? chosen.toInt() : -1);
    if (dialog.exec() != QDialog::Accepted)
        return;
    loadTemplates();
    // If the remembered template no longer exists, the first reloaded template stays current.
    if (chosen.isValid()) {
        const int index = ui->templateCombo->findData(chosen);
        if (index >= 0)
            ui->templateCombo->setCurrentIndex(index);
    }
}

void CabrilloExportDialog::browseFile()
{
    TUVO_TRACE_ENTRY;

    // Starts at the chosen file, else at the folder kept in the settings, else at the home folder.
    QString start = ui->fileEdit->text();
    if (start.isEmpty())
        start = QSettings().value(QStringLiteral("export/last_path"), QDir::homePath()).toString();
    const QString fileName = QFileDialog::getSaveFileName(
        this, QString(), start, tr("Cabrillo Files (*.log);;CBR Files (*.cbr);;All Files (*)"));
    if (fileName.isEmpty())
        return;
    // Keeps the folder only, for the next browse.
    QSettings().setValue(QStringLiteral("export/last_path"), QFileInfo(fileName).path());
    ui->fileEdit->setText(fileName);
}

void CabrilloExportDialog::callsignChanged(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    // The operators field is reset to the callsign, replacing whatever was typed there.
    ui->operatorsEdit->setText(callsign);
    loadStationProfile(callsign);
    scheduleQsoCountUpdate();
}

void CabrilloExportDialog::refreshCallsigns()
{
    TUVO_TRACE_ENTRY;

    // blockSignals returns the previous state, which is restored below; without the block, clear
    // and each addItem would call callsignChanged and reload the profile once for every item.
    const bool blocked = ui->callsignCombo->blockSignals(true);
    const QString previous = ui->callsignCombo->currentText();
    ui->callsignCombo->clear();

    // The always-true first condition keeps the joined text a valid WHERE when no filter is on,
    // since the query appends more AND terms after it.
    QStringList conditions{QStringLiteral("1 = 1")};
    const bool userFilter = ui->userFilterCheckBox->isChecked() && !ui->userFilterCombo->currentText().isEmpty();
    if (userFilter)
        conditions << QSOFilterManager::userFilterCondition(ui->userFilterCombo->currentText(), QString(), lcRuntime());
    const bool dateRange = ui->dateRangeCheckBox->isChecked();
    if (dateRange)
        conditions << QStringLiteral("(datetime(start_time) BETWEEN datetime(:start_date) AND datetime(:end_date))");

    QSqlQuery query(QSqlDatabase::database());
    // Empty and null callsigns are left out; callsigns are grouped case-insensitively and sorted
    // by contact count, so index 0 is the busiest callsign.
    if (query.prepare(QStringLiteral("SELECT UPPER(station_callsign) as cs, COUNT(*) as cnt FROM contacts WHERE %1 "
                                     "AND station_callsign IS NOT NULL AND station_callsign != '' GROUP BY cs "
                                     "ORDER BY cnt DESC")
                          .arg(conditions.join(QStringLiteral(" AND "))))) {
        if (dateRange) {
            query.bindValue(QStringLiteral(":start_date"), sqlDateTime(ui->startDateEdit->dateTime()));
            query.bindValue(QStringLiteral(":end_date"), endDateTime());
        }
        if (query.exec()) {
            while (query.next())
                ui->callsignCombo->addItem(query.value(0).toString());
        } else {
            // A failing query leaves the combo empty; accept then refuses to export.
            qCWarning(lcRuntime) << query.lastError().text();
        }
    }

    // The previous callsign is chosen again if it is still in the list; otherwise the busiest one
    // stays current.
    if (!previous.isEmpty()) {
        const int index = ui->callsignCombo->findText(previous, Qt::MatchExactly);
        if (index >= 0)
            ui->callsignCombo->setCurrentIndex(index);
    }
    ui->callsignCombo->blockSignals(blocked);
    // Called by hand because signals were blocked; with an empty list the operators, name, address
    // and grid fields keep their old text.
    if (ui->callsignCombo->count() > 0)
        callsignChanged(ui->callsignCombo->currentText());
    // Also covers the empty list; the single-shot timer merges this with the call made by
    // callsignChanged.
    scheduleQsoCountUpdate();
}

void CabrilloExportDialog::loadStationProfile(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    // Cleared first, so a callsign with no profile shows empty fields instead of the previous
    // station's data.
    ui->nameValue->clear();
    ui->addressEdit->clear();
    ui->gridLocatorEdit->clear();
    if (callsign.isEmpty())
        return;
    const StationProfile profile = StationProfilesManager::instance()->findByCallsign(callsign);
    // A profile with an empty callsign is taken as no match.
    if (profile.callsign.isEmpty())
        return;
    ui->nameValue->setText(profile.operator_name);
    ui->addressEdit->setPlainText(profile.qth_name);
    ui->gridLocatorEdit->setText(profile.locator);
}

void CabrilloExportDialog::resolveBandFilter()
{
    TUVO_TRACE_ENTRY;

    // Reset on every call, so a multi-band or unknown category drops a range kept from an earlier
    // band choice.
    bandFilterActive = false;
    const QString value = ui->catBandCombo->currentData().toString();
    if (isMultiBandCategory(value))
        return;
    const Band band = BandPlan::bandName2Band(bandNameOfCategory(value));
    if (band.name.isEmpty())
        return;
    bandStartFreq = band.start;
    bandEndFreq = band.end;
    bandFilterActive = true;
}

QString CabrilloExportDialog::buildWhereClause() const
{
    // The callsign always restricts the contacts, compared without regard to case.
    QStringList conditions{QStringLiteral("UPPER(station_callsign) = UPPER(:callsign)")};
    if (ui->dateRangeCheckBox->isChecked())
        conditions << QStringLiteral(
            "(datetime(start_time) BETWEEN datetime(:export_start_date) AND datetime(:export_end_date))");
    if (ui->userFilterCheckBox->isChecked() && !ui->userFilterCombo->currentText().isEmpty())
        conditions << QSOFilterManager::userFilterCondition(ui->userFilterCombo->currentText(), QString(), lcRuntime());
    // Inclusive on both edges, using the band table's start and end.
    if (bandFilterActive)
        conditions << QStringLiteral("freq BETWEEN :band_start_freq AND :band_end_freq");
    const QString mode = ui->catModeCombo->currentData().toString();
    // DIGI takes every mode that the modes table marks DIGITAL; MIXED adds no mode condition; any
    // other value must equal the contact's mode in any case, e.g. CW matches "cw".
    if (mode == QLatin1String("DIGI"))
        conditions << QStringLiteral("mode IN (SELECT name FROM modes WHERE dxcc = 'DIGITAL')");
    else if (mode != QLatin1String("MIXED"))
        conditions << QStringLiteral("UPPER(mode) = UPPER(:export_mode)");
    return conditions.join(QStringLiteral(" AND "));
}

CabrilloExportDialog::Bindings CabrilloExportDialog::whereBindings() const
{
    // Must add exactly the placeholders buildWhereClause wrote, under the same tests: a
    // placeholder left unbound, or one bound that is not in the text, would make the query fail or
    // return the wrong rows.
    Bindings bindings{{QStringLiteral(":callsign"), ui->callsignCombo->currentText()}};
    if (ui->dateRangeCheckBox->isChecked()) {
        bindings.append({QStringLiteral(":export_start_date"), sqlDateTime(ui->startDateEdit->dateTime())});
        bindings.append({QStringLiteral(":export_end_date"), endDateTime()});
    }
    if (bandFilterActive) {
        bindings.append({QStringLiteral(":band_start_freq"), bandStartFreq});
        bindings.append({QStringLiteral(":band_end_freq"), bandEndFreq});
    }
    const QString mode = ui->catModeCombo->currentData().toString();
    // DIGI and MIXED write no :export_mode placeholder, so none is bound for them.
    if (mode != QLatin1String("MIXED") && mode != QLatin1String("DIGI"))
        bindings.append({QStringLiteral(":export_mode"), mode});
    return bindings;
}

void CabrilloExportDialog::bindWhereClause(QSqlQuery &query) const
{
    const Bindings bindings = whereBindings();
    // whereBindings is reused, so the count and the export bind the same values.
    for (const auto &[placeholder, value] : bindings)
        query.bindValue(placeholder, value);
}

QString CabrilloExportDialog::sqlDateTime(const QDateTime &value)
{
    // Converts to UTC and drops milliseconds, matching the text form that SQLite's datetime()
    // compares.
    return value.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The edits show minutes: the end minute is included whole, so a contact logged at 23:59:30
// is inside a range that ends at 23:59.
QString CabrilloExportDialog::endDateTime() const
{
    QDateTime end = ui->endDateEdit->dateTime().toUTC();
    end.setTime(QTime(end.time().hour(), end.time().minute(), 59));
    return sqlDateTime(end);
}

void CabrilloExportDialog::scheduleQsoCountUpdate()
{
    // Restarting a running timer delays the count again instead of queueing a second one.
    qsoCountTimer->start();
}

void CabrilloExportDialog::updateQsoCount()
{
    TUVO_TRACE_ENTRY;

    // No callsign means no query; the count is shown as 0.
    if (ui->callsignCombo->currentText().isEmpty()) {
        ui->qsoCountLabel->setText(tr("QSO(s): %1").arg(0));
        return;
    }
    // Resolved again here because the band category may have changed since the last count.
    resolveBandFilter();
    const QString statement = QStringLiteral("SELECT COUNT(*) FROM contacts WHERE %1").arg(buildWhereClause());
    qCDebug(lcRuntime) << statement;
    QSqlQuery query(QSqlDatabase::database());
    if (!query.prepare(statement)) {
        ui->qsoCountLabel->setText(tr("QSOs: ?"));
        return;
    }
    bindWhereClause(query);
    // A failed run or a missing result row shows "?" instead of a number.
    if (!query.exec() || !query.next()) {
        ui->qsoCountLabel->setText(tr("QSOs: ?"));
        return;
    }
    ui->qsoCountLabel->setText(tr("QSO(s): %1").arg(query.value(0).toLongLong()));
}

CabrilloFormat::HeaderData CabrilloExportDialog::buildHeaderData() const
{
    CabrilloFormat::HeaderData data;
    data.callsign = ui->callsignCombo->currentText();
    data.name = ui->nameValue->text();
    data.email = ui->emailEdit->text();
    data.operators = ui->operatorsEdit->text();
    // Multi-line fields are trimmed, so blank leading or trailing lines are not passed to the
    // header.
    data.address = ui->addressEdit->toPlainText().trimmed();
    data.gridLocator = ui->gridLocatorEdit->text();
    data.categoryOperator = ui->catOperatorCombo->currentData().toString();
    data.categoryBand = ui->catBandCombo->currentData().toString();
    data.categoryPower = ui->catPowerCombo->currentData().toString();
    data.categoryMode = ui->catModeCombo->currentData().toString();
    data.categoryAssisted = ui->catAssistedCombo->currentData().toString();
    data.categoryStation = ui->catStationCombo->currentData().toString();
    data.categoryTransmitter = ui->catTransmitterCombo->currentData().toString();
    data.categoryTime = ui->catTimeCombo->currentData().toString();
    data.categoryOverlay = ui->catOverlayCombo->currentData().toString();
    data.location = ui->locationEdit->text();
    data.club = ui->clubEdit->text();
    data.offtime = ui->offtimeEdit->toPlainText().trimmed();
    data.soapbox = ui->soapboxEdit->toPlainText().trimmed();
    return data;
}

void CabrilloExportDialog::accept()
{
    TUVO_TRACE_ENTRY;

    // Template, file and callsign are checked in that order; a failing check keeps the dialog open
    // with a warning.
    if (ui->templateCombo->currentIndex() < 0) {
        QMessageBox::warning(this, tr("Tuvo Warning"), tr("Please select a contest template."));
        return;
    }
    const QString fileName = ui->fileEdit->text();
    if (fileName.isEmpty()) {
        QMessageBox::warning(this, tr("Tuvo Warning"), tr("Please select an output file."));
        return;
    }
    if (ui->callsignCombo->currentText().isEmpty()) {
        QMessageBox::warning(this, tr("Tuvo Warning"), tr("No callsign available. Check your filters."));
        return;
    }

    // Must run before buildWhereClause and whereBindings, which both read the band range it sets.
    resolveBandFilter();
    const QString where = buildWhereClause();
    const QString statement = QStringLiteral("SELECT * FROM contacts WHERE %1 ORDER BY start_time ASC").arg(where);
    qCDebug(lcRuntime) << statement;
    {
        // Proves the statement before anything is written; the rows are then streamed by the
        // writer from the same condition, one at a time, never held all at once.
        QSqlQuery query(QSqlDatabase::database());
        // Forward-only, so the test run does not cache rows for scrolling back; the query is
        // dropped at the end of this block, before the file is opened.
        query.setForwardOnly(true);
        if (!query.prepare(statement)) {
            qCWarning(lcRuntime) << "Failed to prepare export query:" << query.lastError().text();
            QMessageBox::critical(this, tr("Tuvo Error"), tr("Failed to prepare export query."));
            return;
        }
        bindWhereClause(query);
        if (!query.exec()) {
            qCWarning(lcRuntime) << "Failed to execute export query:" << query.lastError().text();
            QMessageBox::critical(this, tr("Tuvo Error"), tr("Failed to query QSOs for export."));
            return;
        }
    }

    // Written beside the chosen file and put in its place only after a whole export: a failed
    // run leaves an earlier file of that name as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(lcRuntime) << "Cannot open the export file" << fileName << file.errorString();
        QMessageBox::critical(this, tr("Tuvo Error"), tr("Cannot open file %1 for writing.").arg(fileName));
        return;
    }
    QTextStream stream(&file);
    // The format writes into the stream, which writes into the save file, so nothing reaches the
    // chosen name before commit.
    CabrilloFormat format(stream);
    format.setTemplateId(ui->templateCombo->currentData().toInt());
    format.setHeaderData(buildHeaderData());
    format.setTransmitterId(ui->transmitterIdSpin->value());

    // Runs from 0 to 100 with no cancel button, so the export cannot be stopped midway; a minimum
    // duration of 0 shows it at once, and window modality blocks this dialog meanwhile.
    QProgressDialog progress(tr("Exporting Cabrillo..."), QString(), 0, 100, this);
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Progress is truncated to a whole percent, e.g. 42.7 shows as 42.
    connect(&format, &LogFormat::exportProgress, &progress, [&progress](float value) { progress.setValue(int(value)); });

    // A negative count means the export failed; otherwise it is the number of contacts written.
    const long count = format.runExport(where, whereBindings());
    progress.close();

    if (count < 0) {
        // Discards the partly written file; an existing file of that name stays as it was.
        file.cancelWriting();
        QMessageBox::critical(this, tr("Tuvo Error"), tr("The export failed: %1").arg(format.lastError()));
        return;
    }
    // Pushes the stream's buffered text into the file first; committing without it could save a
    // truncated log.
    stream.flush();
    if (!file.commit()) {
        qCWarning(lcRuntime) << "Cannot save the export file" << fileName << file.errorString();
        QMessageBox::critical(this, tr("Tuvo Error"),
                              tr("The export failed: %1").arg(tr("Cannot write to the file") + QStringLiteral(" - ")
                                                              + file.errorString()));
        return;
    }

    // %n picks the singular or plural text from the count.
    QMessageBox::information(this, tr("Tuvo Information"), tr("Exported %n QSO(s) to Cabrillo file.", nullptr, int(count)));
    // The dialog closes only here, after the file has been committed.
    QDialog::accept();
}

#include "moc_cabrilloexportdialog.cpp"
