/*
 * Builds the DXCC submission list dialog and computes its list. The constructor lays out the
 * widgets through buildForm, fills the entity, user filter and band scope boxes and one check box
 * per band with their signals blocked, then runs refreshTable once. Every change of an option
 * lands in refreshTable, which reads the widgets, composes one SQL statement with two common table
 * expressions (the credit state of each slot and the ranked confirmed contacts) and loads its rows
 * into the query model. exportAsADIF reads the ids of the listed rows back from the hidden first
 * column and fetches the whole contacts for the export dialog.
 */
#include "ui/dxccsubmissiondialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

#include "core/debuglog.h"
#include "core/sqllistmodel.h"
#include "data/dxccentitysql.h"
#include "data/qsofiltermanager.h"
#include "data/sqltext.h"
#include "models/ownentitylist.h"
#include "ui/component/dateformatdelegate.h"
#include "ui/component/screenfit.h"
#include "ui/exportdialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.dxccsubmissiondialog")

namespace {

// The rows per slot are read from a scan of the whole log: walking the entity index for the
// grouping and the ranking read the rows at random and took four times as long on a large
// log. The rows are the same.
const char *const contactsSource = "contacts c NOT INDEXED";

// Tests whether credit is one whole entry of a comma-separated list column. Both sides are wrapped
// in commas, so a column holding "DXCC,DXCC_BAND" becomes ",DXCC,DXCC_BAND," and matches ",DXCC,"
// but not ",DXCC_MODE,". A NULL column becomes ",," and matches nothing.
QString creditTest(const QString &column, const QString &credit)
{
    return QStringLiteral("INSTR(',' || COALESCE(%1,'') || ',', ',%2,') > 0").arg(column, credit);
}

} // namespace

// Plain pointers to the widgets made in buildForm; the widgets belong to the dialog through Qt's
// parent chain, so the struct only refers to them.
struct DXCCSubmissionDialog::Form
{
    QGroupBox *optionsGroupBox = nullptr;
    QFormLayout *optionsFormLayout = nullptr;
    QLabel *myEntityLabel = nullptr;
    QComboBox *myEntityComboBox = nullptr;
    QLabel *userFilterLabel = nullptr;
    QComboBox *userFilterComboBox = nullptr;
    QLabel *awardCategoryLabel = nullptr;
    QButtonGroup *buttonGroup = nullptr;
    QRadioButton *mixedRadioButton = nullptr;
    QRadioButton *cwRadioButton = nullptr;
    QRadioButton *phoneRadioButton = nullptr;
    QRadioButton *digitalRadioButton = nullptr;
    QLabel *confirmedByLabel = nullptr;
    QCheckBox *lotwCheckBox = nullptr;
    QCheckBox *paperCheckBox = nullptr;
    QLabel *showStatusLabel = nullptr;
    QCheckBox *showUnsubmittedCheckBox = nullptr;
    QCheckBox *showSubmittedCheckBox = nullptr;
    QCheckBox *showGrantedCheckBox = nullptr;
    QLabel *bandScopeLabel = nullptr;
    QComboBox *bandScopeComboBox = nullptr;
    QPushButton *fiveBandButton = nullptr;
    QPushButton *allBandsButton = nullptr;
    QLabel *bandsLabel = nullptr;
    QGridLayout *bandGroup = nullptr;
    QLabel *statusLabel = nullptr;
    QTableView *submissionTableView = nullptr;
    QPushButton *exportADIFButton = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

// buildForm must run first: it creates the boxes and also connects their signals, which is why the
// boxes are filled below with signals blocked.
DXCCSubmissionDialog::DXCCSubmissionDialog(QWidget *parent)
    : QDialog(parent),
      ui(std::make_unique<Form>()),
      m_model(new QSqlQueryModel(this))
{
    // Keeps the dialog's geometry on a visible screen.
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    // The bands of the 5-band scope, used both as the names compared in SQL and as the check box
    // preset for the custom scope.
    m_fiveBandPreset = {QStringLiteral("80m"), QStringLiteral("40m"), QStringLiteral("20m"), QStringLiteral("15m"),
                        QStringLiteral("10m")};
    buildForm();

    // The entity box shows column 1 of this model, while getSelectedEntity reads column 0 of the
    // same row.
    m_entityModel = createOwnEntityList(ui->myEntityComboBox);
    {
        // Blocked so that setting the model and the default row does not run refreshTable before
        // the band list below is read.
        const QSignalBlocker blocker(ui->myEntityComboBox);
        ui->myEntityComboBox->setModel(m_entityModel);
        ui->myEntityComboBox->setModelColumn(1);
        ui->myEntityComboBox->setCurrentIndex(defaultOwnEntityRow(m_entityModel));
    }
    {
        const QSignalBlocker blocker(ui->userFilterComboBox);
        ui->userFilterComboBox->setModel(QSOFilterManager::QSOFilterModel(tr("No User Filter"), ui->userFilterComboBox));
    }
    {
        // Adding the first item makes it current, which would otherwise fire onBandScopeChanged;
        // the item data is the scope that currentScope reads back.
        const QSignalBlocker blocker(ui->bandScopeComboBox);
        ui->bandScopeComboBox->addItem(QIcon(), tr("Any Band (Entity Level)"), int(SCOPE_ENTITY));
        ui->bandScopeComboBox->addItem(QIcon(), tr("5-Band DXCC (80/40/20/15/10m)"), int(SCOPE_FIVE_BAND));
        ui->bandScopeComboBox->addItem(QIcon(), tr("All DXCC Bands"), int(SCOPE_ALL_BANDS));
        ui->bandScopeComboBox->addItem(QIcon(), tr("Custom Band Selection"), int(SCOPE_CUSTOM));
    }

    // One check box per band, laid out in rows of m_bandsPerRow: with 14 per row, the band at
    // index 14 goes to row 1, column 0. Its text is the band name, which getSelectedBands and
    // selectBandPreset compare against.
    m_bands = BandPlan::bandsList(false, true);
    for (int i = 0; i < m_bands.size(); ++i) {
        const QString &name = m_bands.at(i).name;
        auto *box = new QCheckBox(name, this);
        box->setObjectName(QStringLiteral("bandCheckBox_") + name);
        box->setChecked(true);
        ui->bandGroup->addWidget(box, i / m_bandsPerRow, i % m_bandsPerRow);
        m_bandCheckBoxes << box;
        connect(box, &QCheckBox::stateChanged, this, &DXCCSubmissionDialog::refreshTable);
    }
    // The band boxes and preset buttons are shown only while the custom scope is chosen; the
    // default scope is the entity level.
    setBandControlsVisible(false);

    ui->submissionTableView->setModel(m_model);
    ui->submissionTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // A click on any category radio button recomputes the list.
    connect(ui->buttonGroup, &QButtonGroup::buttonClicked, this, &DXCCSubmissionDialog::refreshTable);
    ui->exportADIFButton->setEnabled(false);
    // Column 6 is the Date column of the statement in refreshTable (id, entity, prefix, callsign,
    // band, mode, date).
    ui->submissionTableView->setItemDelegateForColumn(6, new DateFormatDelegate(ui->submissionTableView));

    // The first list uses the defaults: entity level, Mixed, both confirmation sources, and
    // unsubmitted and submitted slots.
    refreshTable();
}

DXCCSubmissionDialog::~DXCCSubmissionDialog()
{
    TUVO_TRACE_ENTRY;
}

// Creates every widget of the form with fixed object names, stores them in ui and wires each
// option to its slot.
void DXCCSubmissionDialog::buildForm()
{
    setObjectName(QStringLiteral("DXCCSubmissionDialog"));
    setWindowTitle(tr("DXCC Submission List"));
    resize(803, 617);

    // Small factories that create a labelled widget with an object name in one call.
    const auto label = [](const QString &name, const QString &caption, QWidget *parent) {
        auto *result = new QLabel(caption, parent);
        result->setObjectName(name);
        return result;
    };
    const auto checkBox = [](const QString &name, const QString &caption, bool checked, QWidget *parent) {
        auto *box = new QCheckBox(caption, parent);
        box->setObjectName(name);
        box->setChecked(checked);
        return box;
    };

    // Top to bottom: options group, status line, table (the only part given stretch), then the
    // export and close row.
    auto *layout = new QVBoxLayout(this);
    ui->optionsGroupBox = new QGroupBox(tr("Options"), this);
    ui->optionsGroupBox->setObjectName(QStringLiteral("optionsGroupBox"));
    QGroupBox *group = ui->optionsGroupBox;
    ui->optionsFormLayout = new QFormLayout(group);
    ui->optionsFormLayout->setObjectName(QStringLiteral("optionsFormLayout"));

    ui->myEntityLabel = label(QStringLiteral("myEntityLabel"), tr("My DXCC Entity"), group);
    ui->myEntityComboBox = new QComboBox(group);
    ui->myEntityComboBox->setObjectName(QStringLiteral("myEntityComboBox"));
    ui->myEntityComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ui->userFilterLabel = label(QStringLiteral("userFilterLabel"), tr("User Filter"), group);
    ui->userFilterComboBox = new QComboBox(group);
    ui->userFilterComboBox->setObjectName(QStringLiteral("userFilterComboBox"));
    auto *entityRow = new QHBoxLayout;
    entityRow->addWidget(ui->myEntityComboBox);
    entityRow->addSpacing(20);
    entityRow->addWidget(ui->userFilterLabel);
    entityRow->addWidget(ui->userFilterComboBox);
    entityRow->addStretch();
    ui->optionsFormLayout->addRow(ui->myEntityLabel, entityRow);

    ui->awardCategoryLabel = label(QStringLiteral("awardCategoryLabel"), tr("Category"), group);
    // The button group is parented to the dialog rather than a widget; being exclusive, exactly
    // one category is checked at a time, Mixed by default.
    ui->buttonGroup = new QButtonGroup(this);
    ui->buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    ui->buttonGroup->setExclusive(true);
    auto *categoryRow = new QHBoxLayout;
    // Each category radio button is created, added to the exclusive group and placed in the
    // category row.
    const auto radio = [&](const QString &name, const QString &caption) {
        auto *button = new QRadioButton(caption, group);
        button->setObjectName(name);
        ui->buttonGroup->addButton(button);
        categoryRow->addWidget(button);
        return button;
    };
    ui->mixedRadioButton = radio(QStringLiteral("mixedRadioButton"), tr("Mixed"));
    ui->cwRadioButton = radio(QStringLiteral("cwRadioButton"), tr("CW"));
    ui->phoneRadioButton = radio(QStringLiteral("phoneRadioButton"), tr("Phone"));
    ui->digitalRadioButton = radio(QStringLiteral("digitalRadioButton"), tr("Digital"));
    ui->mixedRadioButton->setChecked(true);
    categoryRow->addStretch();
    ui->optionsFormLayout->addRow(ui->awardCategoryLabel, categoryRow);

    ui->confirmedByLabel = label(QStringLiteral("confirmedByLabel"), tr("Confirmed by"), group);
    ui->lotwCheckBox = checkBox(QStringLiteral("lotwCheckBox"), tr("LoTW"), true, group);
    ui->paperCheckBox = checkBox(QStringLiteral("paperCheckBox"), tr("Paper"), true, group);
    auto *confirmedRow = new QHBoxLayout;
    confirmedRow->addWidget(ui->lotwCheckBox);
    confirmedRow->addWidget(ui->paperCheckBox);
    confirmedRow->addStretch();
    ui->optionsFormLayout->addRow(ui->confirmedByLabel, confirmedRow);

    ui->showStatusLabel = label(QStringLiteral("showStatusLabel"), tr("Show"), group);
    ui->showUnsubmittedCheckBox = checkBox(QStringLiteral("showUnsubmittedCheckBox"), tr("Not Yet Submitted"), true, group);
    ui->showSubmittedCheckBox =
        checkBox(QStringLiteral("showSubmittedCheckBox"), tr("Submitted (Not Granted)"), true, group);
    ui->showGrantedCheckBox = checkBox(QStringLiteral("showGrantedCheckBox"), tr("Already Granted"), false, group);
    auto *showRow = new QHBoxLayout;
    showRow->addWidget(ui->showUnsubmittedCheckBox);
    showRow->addWidget(ui->showSubmittedCheckBox);
    showRow->addWidget(ui->showGrantedCheckBox);
    showRow->addStretch();
    ui->optionsFormLayout->addRow(ui->showStatusLabel, showRow);

    ui->bandScopeLabel = label(QStringLiteral("bandScopeLabel"), tr("Band Scope"), group);
    ui->bandScopeComboBox = new QComboBox(group);
    ui->bandScopeComboBox->setObjectName(QStringLiteral("bandScopeComboBox"));
    ui->fiveBandButton = new QPushButton(tr("5-Band DXCC"), group);
    ui->fiveBandButton->setObjectName(QStringLiteral("fiveBandButton"));
    ui->fiveBandButton->setToolTip(tr("Select 5-Band DXCC preset bands (80/40/20/15/10m)"));
    ui->allBandsButton = new QPushButton(tr("All DXCC Bands"), group);
    ui->allBandsButton->setObjectName(QStringLiteral("allBandsButton"));
    ui->allBandsButton->setToolTip(tr("Select all DXCC-eligible bands"));
    auto *scopeRow = new QHBoxLayout;
    scopeRow->addWidget(ui->bandScopeComboBox);
    scopeRow->addWidget(ui->fiveBandButton);
    scopeRow->addWidget(ui->allBandsButton);
    scopeRow->addStretch();
    ui->optionsFormLayout->addRow(ui->bandScopeLabel, scopeRow);

    ui->bandsLabel = label(QStringLiteral("bandsLabel"), tr("Bands"), group);
    // Left empty here; the constructor fills it with one check box per band once the band list is
    // read.
    ui->bandGroup = new QGridLayout;
    ui->bandGroup->setObjectName(QStringLiteral("bandGroup"));
    ui->optionsFormLayout->addRow(ui->bandsLabel, ui->bandGroup);
    layout->addWidget(group);

    // Replaced by updateStatusLabel on every refresh.
    ui->statusLabel =
        label(QStringLiteral("statusLabel"), tr("Select options above and the list will update automatically."), this);
    ui->statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(ui->statusLabel);

    ui->submissionTableView = new QTableView(this);
    QTableView *view = ui->submissionTableView;
    view->setObjectName(QStringLiteral("submissionTableView"));
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::ClickFocus);
    view->setAlternatingRowColors(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->horizontalHeader()->setCascadingSectionResizes(true);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setMinimumSectionSize(20);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->verticalHeader()->setHighlightSections(false);
    layout->addWidget(view, 1);

    ui->exportADIFButton = new QPushButton(QIcon::fromTheme(QStringLiteral("document-save-as")), tr("Export"), this);
    ui->exportADIFButton->setObjectName(QStringLiteral("exportADIFButton"));
    ui->exportADIFButton->setToolTip(tr("Export the contacts listed above to an ADIF file"));
    ui->buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    ui->buttonBox->setObjectName(QStringLiteral("buttonBox"));
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(ui->exportADIFButton);
    bottomRow->addWidget(ui->buttonBox);
    layout->addLayout(bottomRow);

    // These connections are made before the boxes have models or items, so the constructor blocks
    // their signals while it fills them.
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ui->myEntityComboBox, &QComboBox::currentIndexChanged, this, &DXCCSubmissionDialog::refreshTable);
    connect(ui->userFilterComboBox, &QComboBox::currentIndexChanged, this, &DXCCSubmissionDialog::refreshTable);
    // A band scope change goes through onBandScopeChanged, which also toggles the band controls
    // before refreshing.
    connect(ui->bandScopeComboBox, &QComboBox::currentIndexChanged, this, &DXCCSubmissionDialog::onBandScopeChanged);
    for (QCheckBox *box : {ui->lotwCheckBox, ui->paperCheckBox, ui->showUnsubmittedCheckBox, ui->showSubmittedCheckBox,
                           ui->showGrantedCheckBox})
        connect(box, &QCheckBox::stateChanged, this, &DXCCSubmissionDialog::refreshTable);
    connect(ui->fiveBandButton, &QPushButton::clicked, this, &DXCCSubmissionDialog::onFiveBandClicked);
    connect(ui->allBandsButton, &QPushButton::clicked, this, &DXCCSubmissionDialog::onAllBandsClicked);
    connect(ui->exportADIFButton, &QPushButton::clicked, this, &DXCCSubmissionDialog::exportAsADIF);
}

// Mixed does not drop the mode condition: it still limits contacts to modes whose group is CW,
// PHONE or DIGITAL.
QString DXCCSubmissionDialog::buildModeGroupFilter() const
{
    if (ui->cwRadioButton->isChecked())
        return QStringLiteral("m.dxcc = 'CW'");
    if (ui->phoneRadioButton->isChecked())
        return QStringLiteral("m.dxcc = 'PHONE'");
    if (ui->digitalRadioButton->isChecked())
        return QStringLiteral("m.dxcc = 'DIGITAL'");
    return QStringLiteral("m.dxcc IN ('CW', 'PHONE', 'DIGITAL')");
}

// Before any item is added the current data is invalid and converts to 0, that is, SCOPE_ENTITY.
DXCCSubmissionDialog::DXCCBandScope DXCCSubmissionDialog::currentScope() const
{
    return DXCCBandScope(ui->bandScopeComboBox->currentData(Qt::UserRole).toInt());
}

QStringList DXCCSubmissionDialog::getSelectedBands(DXCCBandScope scope) const
{
    QStringList bands;
    switch (scope) {
    case SCOPE_FIVE_BAND:
        bands = m_fiveBandPreset;
        break;
    case SCOPE_ALL_BANDS:
        for (const Band &band : m_bands)
            bands << band.name;
        break;
    // The custom scope takes the checked boxes in band-list order, by their text.
    case SCOPE_CUSTOM:
        for (const QCheckBox *box : m_bandCheckBoxes) {
            if (box->isChecked())
                bands << box->text();
        }
        break;
    default:
        break;
    }
    return bands;
}

// With no current row (index -1) the model index is invalid and the result is an empty string.
QString DXCCSubmissionDialog::getSelectedEntity() const
{
    return ui->myEntityComboBox->model()->index(ui->myEntityComboBox->currentIndex(), 0).data().toString();
}

// Each box's signals are blocked, so setting many boxes does not trigger one refresh per box; the
// caller refreshes once afterwards.
void DXCCSubmissionDialog::selectBandPreset(const QStringList &bands)
{
    for (QCheckBox *box : std::as_const(m_bandCheckBoxes)) {
        const QSignalBlocker blocker(box);
        box->setChecked(bands.contains(box->text(), Qt::CaseInsensitive));
    }
}

// Only widget items of the grid are toggled; the grid holds nothing else.
void DXCCSubmissionDialog::setBandControlsVisible(bool visible)
{
    for (int i = 0; i < ui->bandGroup->count(); ++i) {
        if (QWidget *widget = ui->bandGroup->itemAt(i)->widget())
            widget->setVisible(visible);
    }
    ui->bandsLabel->setVisible(visible);
    ui->fiveBandButton->setVisible(visible);
    ui->allBandsButton->setVisible(visible);
}

void DXCCSubmissionDialog::emptyList(const QStringList &bands, DXCCBandScope scope)
{
    // An empty query string clears both rows and columns without touching the database.
    m_model->setQuery(QString());
    updateStatusLabel(0, bands, scope);
}

// Composes and runs the list statement. slot_credits gives, for every slot of the own entity,
// whether any contact carries the submitted or granted credit of the chosen type, whatever its
// confirmation. ranked numbers the confirmed contacts of each slot. The final select keeps rank 1
// and filters it on the chosen credit states.
void DXCCSubmissionDialog::refreshTable()
{
    TUVO_TRACE_ENTRY;

    // Without bands there are no band check boxes and no band list, so nothing is computed and the
    // previous list stays.
    if (m_bands.isEmpty())
        return;

    const DXCCBandScope scope = currentScope();
    const bool mixed = ui->mixedRadioButton->isChecked();
    const QStringList bands = getSelectedBands(scope);
    const QString modeGroup = buildModeGroupFilter();

    QStringList confirmations;
    if (ui->lotwCheckBox->isChecked())
        confirmations << QStringLiteral("c.lotw_qsl_rcvd = 'Y'");
    if (ui->paperCheckBox->isChecked())
        confirmations << QStringLiteral("c.qsl_rcvd = 'Y'");
    // With neither LoTW nor paper chosen no contact can qualify, so the list is emptied without
    // running a statement.
    if (confirmations.isEmpty()) {
        emptyList(bands, scope);
        return;
    }
    const QString confirmed = confirmations.join(QStringLiteral(" OR "));

    QString bandCondition;
    if (scope != SCOPE_ENTITY) {
        // A band scope with no bands, such as the custom scope with every box cleared, also gives
        // an empty list.
        if (bands.isEmpty()) {
            emptyList(bands, scope);
            return;
        }
        QStringList quoted;
        for (const QString &band : bands)
            quoted << QStringLiteral("'%1'").arg(sqlText(band));
        bandCondition = QStringLiteral("AND c.band IN (%1)").arg(quoted.join(u','));
    }

    const QString entity = sqlText(getSelectedEntity());

    QString userFilter;
    // Row 0 of the filter box is "No User Filter"; any later row names a saved filter.
    if (ui->userFilterComboBox->currentIndex() > 0) {
        const QString filterName = ui->userFilterComboBox->currentText();
        // Qualified with the contacts' alias: the mode table joined beside them also has "id",
        // "name" and "dxcc", and a filter on one of those would be ambiguous and fail.
        userFilter = QStringLiteral("AND ")
                     + QSOFilterManager::userFilterCondition(filterName, QStringLiteral("c"), lcRuntime());
    }

    // The credit type follows from scope and category: any band scope gives DXCC_BAND, the entity
    // level with Mixed gives DXCC, and the entity level with CW, Phone or Digital gives DXCC_MODE.
    const QString credit = scope != SCOPE_ENTITY ? QStringLiteral("DXCC_BAND")
                           : mixed               ? QStringLiteral("DXCC")
                                                 : QStringLiteral("DXCC_MODE");
    // A slot is an entity, or an entity and band pair when a band scope is chosen.
    const QString slotColumns = scope != SCOPE_ENTITY ? QStringLiteral("c.dxcc, c.band") : QStringLiteral("c.dxcc");
    // Only the per-mode entity credit limits slot_credits to the chosen mode group; in a band
    // scope the credit state of a slot is read from all its contacts, whatever their mode.
    const QString slotModeCondition =
        scope != SCOPE_ENTITY || mixed ? QString() : QStringLiteral("AND (") + modeGroup + QStringLiteral(") ");
    const QString source = QString::fromLatin1(contactsSource);

    // MAX over the 0/1 tests makes a slot count as submitted or granted as soon as one of its
    // contacts has that credit entry, confirmed or not.
    const QString slotCTE = QStringLiteral("slot_credits AS (   SELECT ") + slotColumns
                            + QStringLiteral(",     MAX(CASE WHEN ") + creditTest(QStringLiteral("c.credit_submitted"), credit)
                            + QStringLiteral(" THEN 1 ELSE 0 END) AS slot_submitted,     MAX(CASE WHEN ")
                            + creditTest(QStringLiteral("c.credit_granted"), credit)
                            + QStringLiteral(" THEN 1 ELSE 0 END) AS slot_granted   FROM ") + source
                            + QStringLiteral("   INNER JOIN modes m ON c.mode = m.name   WHERE c.my_dxcc = '") + entity
                            + QStringLiteral("'     AND c.dxcc IS NOT NULL     ") + slotModeCondition
                            + QStringLiteral("    ") + bandCondition + QStringLiteral("     ") + userFilter
                            + QStringLiteral("   GROUP BY ") + slotColumns + QStringLiteral(" ) ");

    const QString partition =
        scope != SCOPE_ENTITY ? QStringLiteral("PARTITION BY c.dxcc, c.band") : QStringLiteral("PARTITION BY c.dxcc");
    // Within each slot, LoTW-confirmed contacts rank first, then paper-confirmed ones, then the
    // newest; an older LoTW contact thus beats a newer paper-only one and gets rn = 1.
    const QString rankedCTE =
        QStringLiteral("ranked AS (   SELECT     c.id, c.callsign, c.band, c.mode, c.start_time, c.dxcc,     "
                       "c.lotw_qsl_rcvd, c.qsl_rcvd,     ROW_NUMBER() OVER (       ")
        + partition
        + QStringLiteral("       ORDER BY         CASE WHEN c.lotw_qsl_rcvd = 'Y' THEN 0 ELSE 1 END,         "
                         "CASE WHEN c.qsl_rcvd       = 'Y' THEN 0 ELSE 1 END,         c.start_time DESC     ) AS rn   FROM ")
        + source + QStringLiteral("   INNER JOIN modes m ON c.mode = m.name   WHERE c.my_dxcc = '") + entity
        + QStringLiteral("'     AND c.dxcc IS NOT NULL     AND (") + confirmed + QStringLiteral(")     AND (") + modeGroup
        + QStringLiteral(")     ") + bandCondition + QStringLiteral("     ") + userFilter + QStringLiteral(" ) ");

    // The join key matches the slot columns of slot_credits, so each ranked contact finds its own
    // slot's credit state.
    const QString join = scope != SCOPE_ENTITY ? QStringLiteral("sc.dxcc = bc.dxcc AND sc.band = bc.band")
                                               : QStringLiteral("sc.dxcc = bc.dxcc");

    // The three states split the slots: never submitted, submitted but not granted, and granted
    // whether or not submitted. A slot with both flags set is listed only when "Already Granted"
    // is checked.
    QStringList states;
    if (ui->showUnsubmittedCheckBox->isChecked())
        states << QStringLiteral("(sc.slot_submitted = 0 AND sc.slot_granted = 0)");
    if (ui->showSubmittedCheckBox->isChecked())
        states << QStringLiteral("(sc.slot_submitted = 1 AND sc.slot_granted = 0)");
    if (ui->showGrantedCheckBox->isChecked())
        states << QStringLiteral("(sc.slot_granted = 1)");
    // With no state checked no slot can be shown, so the list is emptied without running a
    // statement.
    if (states.isEmpty()) {
        emptyList(bands, scope);
        return;
    }
    const QString stateTest = QStringLiteral("(") + states.join(QStringLiteral(" OR ")) + QStringLiteral(")");

    // The headers are column aliases between apostrophes: a translation holding one must not
    // end the alias.
    const auto header = [](const QString &text) { return sqlText(text); };
    // Column 0 is the contact id, hidden in the view and read back by exportAsADIF; rows are
    // sorted by entity name, then band.
    const QString statement =
        QStringLiteral("WITH ") + slotCTE + QStringLiteral(", ") + rankedCTE
        + QStringLiteral("SELECT   bc.id,   translate_to_locale(e.name)  AS '") + header(tr("Entity"))
        + QStringLiteral("',   e.prefix AS '") + header(tr("Prefix")) + QStringLiteral("',   bc.callsign AS '")
        + header(tr("Callsign")) + QStringLiteral("',   bc.band  AS '") + header(tr("Band")) + QStringLiteral("',   bc.mode  AS '")
        + header(tr("Mode")) + QStringLiteral("',   strftime('%Y-%m-%d', bc.start_time) AS '") + header(tr("Date"))
        + QStringLiteral("',   CASE WHEN bc.lotw_qsl_rcvd = 'Y' THEN 'Y' ELSE '' END AS '") + header(tr("LoTW"))
        + QStringLiteral("',   CASE WHEN bc.qsl_rcvd      = 'Y' THEN 'Y' ELSE '' END AS '") + header(tr("Paper"))
        + QStringLiteral("',   CASE WHEN sc.slot_submitted = 1   THEN 'Y' ELSE '' END AS '") + header(tr("Submitted"))
        + QStringLiteral("',   CASE WHEN sc.slot_granted   = 1   THEN 'Y' ELSE '' END AS '") + header(tr("Granted"))
        + QStringLiteral("'  FROM ranked bc INNER JOIN ") + DxccEntitySql::table()
        + QStringLiteral(" e ON bc.dxcc = e.id INNER JOIN slot_credits sc ON ")
        + join + QStringLiteral(" WHERE bc.rn = 1   AND ") + stateTest
        + QStringLiteral(" ORDER BY e.name COLLATE LOCALEAWARE ASC, bc.band ASC ");

    qCDebug(lcRuntime).noquote() << "DXCC Submission SQL:" << statement;
    m_model->setQuery(statement, QSqlDatabase::database());
    if (m_model->lastError().isValid())
        qCWarning(lcRuntime) << "DXCC Submission query error:" << m_model->lastError().text();
    // The query model fetches rows in batches; fetching everything makes rowCount the full count
    // for the status line and the export.
    while (m_model->canFetchMore())
        m_model->fetchMore();
    // Setting a new query resets the columns, so the id column has to be hidden again after each
    // refresh.
    ui->submissionTableView->hideColumn(0);

    const int rows = m_model->rowCount();
    // Export is offered only when at least one row is listed.
    ui->exportADIFButton->setEnabled(rows > 0);
    updateStatusLabel(rows, bands, scope);
}

// Describes the list in one line: 12 rows in the 5-band scope with CW give "12 band-slot entries —
// DXCC CW / 5-band"; a single row uses "entry".
void DXCCSubmissionDialog::updateStatusLabel(int count, const QStringList &bands, DXCCBandScope scope)
{
    QString mode = tr("Mixed");
    if (ui->cwRadioButton->isChecked())
        mode = tr("CW");
    else if (ui->phoneRadioButton->isChecked())
        mode = tr("Phone");
    else if (ui->digitalRadioButton->isChecked())
        mode = tr("Digital");

    QString scopeWords;
    switch (scope) {
    case SCOPE_ENTITY:
        scopeWords = tr("any band");
        break;
    case SCOPE_FIVE_BAND:
        scopeWords = tr("5-band");
        break;
    case SCOPE_ALL_BANDS:
        scopeWords = tr("all bands");
        break;
    case SCOPE_CUSTOM:
        // The custom scope reports how many bands are checked, for example "3 selected band(s)".
        scopeWords = tr("%1 selected band(s)").arg(bands.size());
        break;
    }

    // With no rows the category and scope words are not used; a fixed message is shown instead.
    if (count == 0) {
        ui->statusLabel->setText(tr("No contacts match the selected criteria."));
        return;
    }
    ui->statusLabel->setText(tr("%1 %2 %3 \u2014 DXCC %4 / %5")
                                 .arg(QString::number(count),
                                      scope != SCOPE_ENTITY ? tr("band-slot") : tr("entity"),
                                      count == 1 ? tr("entry") : tr("entries"), mode, scopeWords));
}

void DXCCSubmissionDialog::onBandScopeChanged(int)
{
    TUVO_TRACE_ENTRY;
    // The band check boxes and preset buttons are visible only in the custom scope.
    setBandControlsVisible(currentScope() == SCOPE_CUSTOM);
    refreshTable();
}

// Switches to the custom scope with the combo's signal blocked, so onBandScopeChanged does not
// refresh with the old boxes; it then shows the controls, checks the preset and refreshes once.
void DXCCSubmissionDialog::onFiveBandClicked()
{
    TUVO_TRACE_ENTRY;
    {
        const QSignalBlocker blocker(ui->bandScopeComboBox);
        ui->bandScopeComboBox->setCurrentIndex(ui->bandScopeComboBox->findData(int(SCOPE_CUSTOM)));
    }
    setBandControlsVisible(true);
    selectBandPreset(m_fiveBandPreset);
    refreshTable();
}

// Checks every band box while keeping the current scope; the button is shown only in the custom
// scope, where the boxes decide the bands.
void DXCCSubmissionDialog::onAllBandsClicked()
{
    TUVO_TRACE_ENTRY;
    for (QCheckBox *box : std::as_const(m_bandCheckBoxes)) {
        const QSignalBlocker blocker(box);
        box->setChecked(true);
    }
    refreshTable();
}

void DXCCSubmissionDialog::exportAsADIF()
{
    TUVO_TRACE_ENTRY;

    // The ids come from the list's own statement; only numbers go into the contact query.
    QStringList ids;
    // Rows whose id does not convert to a number are skipped, so only numbers go into the IN list
    // below.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        bool ok = false;
        const qlonglong id = m_model->index(row, 0).data().toLongLong(&ok);
        if (ok)
            ids << QString::number(id);
    }
    if (ids.isEmpty()) {
        QMessageBox::information(this, tr("Export ADIF"), tr("No contacts to export."), QMessageBox::Ok);
        return;
    }

    QSqlQuery query;
    // Whole contact records are fetched by id, oldest first, since the list itself holds only the
    // columns shown.
    if (!query.exec(QStringLiteral("SELECT * FROM contacts WHERE id IN (%1) ORDER BY start_time ASC")
                        .arg(ids.join(u',')))) {
        qCWarning(lcRuntime) << "DXCC export fetch error:" << query.lastError().text();
        QMessageBox::critical(this, tr("Export ADIF"), tr("Failed to retrieve contact records."), QMessageBox::Ok);
        return;
    }
    QList<QSqlRecord> records;
    while (query.next())
        records << query.record();
    // If none of the ids match a contact any more, nothing is exported and no message is shown.
    if (records.isEmpty())
        return;

    // The records go to the export dialog, which runs modally over this one.
    ExportDialog dialog(records, this);
    dialog.setWindowTitle(tr("Export DXCC Submission List as ADIF"));
    dialog.exec();
}

#include "moc_dxccsubmissiondialog.cpp"
