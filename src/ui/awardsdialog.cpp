/*
 * Offers the award tables in a form built in code. Award objects come from createAwardList, and
 * each one creates its own widget in the stacked widget the first time it is selected. Every
 * control is connected to refreshTable, which builds AwardFilterParams from the controls and
 * passes them to the current award's updateData. The constructor fills its combo boxes with
 * signals blocked and then refreshes once. A double click on an award's table view asks the award
 * for the cell's condition and re-emits it as awardConditionSelected.
 */
#include "ui/awardsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "awards/awardkinds.h"
#include "core/debuglog.h"
#include "core/sqllistmodel.h"
#include "data/qsofiltermanager.h"
#include "models/ownentitylist.h"
#include "ui/component/screenfit.h"

TUVO_LOGGING_MODULE("tuvo.ui.awardsdialog")

namespace {

// Helpers that create a widget with its object name set, so the code-built form can still be found
// by name.
QCheckBox *checkBox(const QString &name, const QString &caption, bool checked, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

QLabel *label(const QString &name, const QString &caption, QWidget *parent)
{
    auto *result = new QLabel(caption, parent);
    result->setObjectName(name);
    return result;
}

} // namespace

AwardsDialog::AwardsDialog(QWidget *parent)
    : QDialog(parent)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    // Must come first: it creates the widgets used below and connects them to refreshTable, which
    // is why the fills that follow block signals.
    buildForm();

    m_entityModel = createOwnEntityList(this);
    {
        // Keeps refreshTable from running on a half-filled dialog while the entity model is
        // installed.
        const QSignalBlocker blocker(m_myEntityComboBox);
        m_myEntityComboBox->setModel(m_entityModel);
        // The box shows column 1, while getSelectedEntity reads column 0 of the same row.
        m_myEntityComboBox->setModelColumn(1);
        m_myEntityComboBox->setCurrentIndex(defaultOwnEntityRow(m_entityModel));
    }

    // The dialog owns these objects and deletes them in its destructor.
    for (BandTableAward *award : createAwardList())
        m_awards << award;
    {
        const QSignalBlocker blocker(m_awardComboBox);
        // Items are added in m_awards order, so currentAward can turn a box index straight into a
        // list index.
        for (const AwardDefinition *award : std::as_const(m_awards))
            m_awardComboBox->addItem(QIcon(), award->getTitle(), award->getKey());
    }
    {
        const QSignalBlocker blocker(m_userFilterComboBox);
        // Row 0 is "No User Filter", and buildFilterParams treats it as no filter.
        m_userFilterComboBox->setModel(QSOFilterManager::QSOFilterModel(tr("No User Filter"), m_userFilterComboBox));
    }
    connect(m_rulesPushButton, &QPushButton::clicked, this, &AwardsDialog::openRulesUrl);

    // The single refresh after the blocked fills; the argument is ignored.
    refreshTable(0);
}

AwardsDialog::~AwardsDialog()
{
    TUVO_TRACE_ENTRY;
    // Frees the award objects; the widgets they created were added to the stacked widget.
    qDeleteAll(m_awards);
}

void AwardsDialog::buildForm()
{
    setObjectName(QStringLiteral("AwardsDialog"));
    setWindowTitle(tr("Awards"));
    resize(1016, 702);

    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("awardGroupBox"));
    auto *form = new QFormLayout(group);

    m_awardComboBox = new QComboBox(group);
    m_awardComboBox->setObjectName(QStringLiteral("awardComboBox"));
    m_rulesPushButton = new QPushButton(tr("🌐 Rules"), group);
    m_rulesPushButton->setObjectName(QStringLiteral("rulesPushButton"));
    m_myEntityLabel = label(QStringLiteral("myEntityLabel"), tr("My DXCC Entity"), group);
    m_myEntityComboBox = new QComboBox(group);
    m_myEntityComboBox->setObjectName(QStringLiteral("myEntityComboBox"));
    m_myEntityComboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *userFilterLabel = label(QStringLiteral("userFilterLabel"), tr("User Filter"), group);
    m_userFilterComboBox = new QComboBox(group);
    m_userFilterComboBox->setObjectName(QStringLiteral("userFilterComboBox"));
    auto *awardRow = new QHBoxLayout;
    awardRow->addWidget(m_awardComboBox);
    awardRow->addWidget(m_rulesPushButton);
    awardRow->addSpacing(20);
    awardRow->addWidget(m_myEntityLabel);
    awardRow->addWidget(m_myEntityComboBox);
    awardRow->addSpacing(20);
    awardRow->addWidget(userFilterLabel);
    awardRow->addWidget(m_userFilterComboBox);
    awardRow->addStretch();
    form->addRow(label(QStringLiteral("awardNameLabel"), tr("Award"), group), awardRow);

    m_lotwCheckBox = checkBox(QStringLiteral("lotwCheckBox"), tr("LoTW"), true, group);
    m_eqslCheckBox = checkBox(QStringLiteral("eqslCheckBox"), tr("eQSL"), true, group);
    m_paperCheckBox = checkBox(QStringLiteral("paperCheckBox"), tr("Paper"), true, group);
    auto *confirmedRow = new QHBoxLayout;
    confirmedRow->addWidget(m_lotwCheckBox);
    confirmedRow->addWidget(m_eqslCheckBox);
    confirmedRow->addWidget(m_paperCheckBox);
    confirmedRow->addStretch();
    form->addRow(label(QStringLiteral("confirmedLabel"), tr("Confirmed by"), group), confirmedRow);

    m_cwCheckBox = checkBox(QStringLiteral("cwCheckBox"), tr("CW"), true, group);
    m_phoneCheckBox = checkBox(QStringLiteral("phoneCheckBox"), tr("Phone"), true, group);
    m_digiCheckBox = checkBox(QStringLiteral("digiCheckBox"), tr("Digi"), true, group);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(m_cwCheckBox);
    modeRow->addWidget(m_phoneCheckBox);
    modeRow->addWidget(m_digiCheckBox);
    modeRow->addStretch();
    form->addRow(label(QStringLiteral("modelabel"), tr("Mode"), group), modeRow);

    m_notWorkedLabel = label(QStringLiteral("notWorkedLabel"), tr("Show"), group);
    m_notWorkedCheckBox = checkBox(QStringLiteral("notWorkedCheckBox"), tr("Not-Worked Only"), false, group);
    m_notConfirmedCheckBox = checkBox(QStringLiteral("notConfirmedCheckBox"), tr("Not-Confirmed Only"), false, group);
    auto *showRow = new QHBoxLayout;
    showRow->addWidget(m_notWorkedCheckBox);
    showRow->addWidget(m_notConfirmedCheckBox);
    showRow->addStretch();
    form->addRow(m_notWorkedLabel, showRow);
    layout->addWidget(group);

    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_stackedWidget, 1);
    layout->addWidget(label(QStringLiteral("label"), tr("Double-click a row/cell to show QSOs"), this));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Each widget is linked to the next, so Tab moves through the form in the order listed.
    const QList<QWidget *> tabOrder = {m_awardComboBox, m_rulesPushButton,  m_myEntityComboBox,  m_userFilterComboBox,
                                       m_lotwCheckBox,  m_eqslCheckBox,     m_paperCheckBox,     m_cwCheckBox,
                                       m_phoneCheckBox, m_digiCheckBox,     m_notWorkedCheckBox, m_notConfirmedCheckBox};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    connect(m_awardComboBox, &QComboBox::currentIndexChanged, this, &AwardsDialog::refreshTable);
    connect(m_myEntityComboBox, &QComboBox::currentIndexChanged, this, &AwardsDialog::refreshTable);
    // Every check box triggers a refresh; refreshTable ignores the state value it receives.
    for (QCheckBox *box : {m_eqslCheckBox, m_lotwCheckBox, m_paperCheckBox, m_cwCheckBox, m_phoneCheckBox,
                           m_digiCheckBox, m_notWorkedCheckBox, m_notConfirmedCheckBox})
        connect(box, &QCheckBox::stateChanged, this, &AwardsDialog::refreshTable);
    connect(m_userFilterComboBox, &QComboBox::currentIndexChanged, this, &AwardsDialog::refreshTable);
}

AwardDefinition *AwardsDialog::currentAward() const
{
    const int index = m_awardComboBox->currentIndex();
    // The index is bounds-checked, so an empty box (index -1) gives null.
    return index >= 0 && index < m_awards.size() ? m_awards.at(index) : nullptr;
}

void AwardsDialog::refreshTable(int)
{
    TUVO_TRACE_ENTRY;

    AwardDefinition *award = currentAward();
    if (!award)
        return;
    setEntityInputEnabled(award->isEntityInputEnabled());
    setNotWorkedEnabled(award->isNotWorkedEnabled());
    updateRulesButton(award);
    // An award's widget is created only on first use. createWidget must leave award->widget set,
    // because setCurrentWidget uses it next. Only table views get the double-click connection.
    if (!award->widget) {
        QWidget *widget = award->createWidget(m_stackedWidget);
        m_stackedWidget->addWidget(widget);
        if (auto *view = qobject_cast<QTableView *>(widget))
            connect(view, &QTableView::doubleClicked, this, &AwardsDialog::cellDoubleClicked);
    }
    m_stackedWidget->setCurrentWidget(award->widget);
    // Recomputes the data on every call, even when the award itself has not changed.
    award->updateData(buildFilterParams());
}

void AwardsDialog::setEntityInputEnabled(bool enabled)
{
    m_myEntityComboBox->setVisible(enabled);
    m_myEntityLabel->setVisible(enabled);
}

void AwardsDialog::setNotWorkedEnabled(bool enabled)
{
    // A hidden box is also unchecked, so a filter the operator cannot see never applies; blocking
    // signals stops each uncheck from triggering a refresh.
    for (QCheckBox *box : {m_notWorkedCheckBox, m_notConfirmedCheckBox}) {
        const QSignalBlocker blocker(box);
        box->setVisible(enabled);
        box->setChecked(enabled && box->isChecked());
    }
    m_notWorkedLabel->setVisible(enabled);
}

void AwardsDialog::updateRulesButton(const AwardDefinition *award)
{
    const QString url = award ? award->getRulesUrl() : QString();
    // An award without a rules URL disables the button; otherwise the tooltip shows the URL.
    m_rulesPushButton->setEnabled(!url.isEmpty());
    m_rulesPushButton->setToolTip(url);
}

void AwardsDialog::openRulesUrl() const
{
    TUVO_TRACE_ENTRY;

    const AwardDefinition *award = currentAward();
    if (!award || award->getRulesUrl().isEmpty())
        return;
    // Tolerant parsing accepts a URL string that is not strictly encoded.
    QDesktopServices::openUrl(QUrl(award->getRulesUrl(), QUrl::TolerantMode));
}

QString AwardsDialog::getSelectedEntity() const
{
    // With no current row, index -1 gives an invalid index and an empty string.
    const QString entity =
        m_myEntityComboBox->model()->index(m_myEntityComboBox->currentIndex(), 0).data().toString();
    qCDebug(lcRuntime) << "Selected own entity" << entity;
    return entity;
}

AwardFilterParams AwardsDialog::buildFilterParams() const
{
    AwardFilterParams params;
    params.myEntity = getSelectedEntity();

    // 'NONE' is always present, so the list is never empty: with CW and Digi checked it holds
    // 'NONE', 'CW' and 'DIGITAL', as quoted SQL literals.
    params.modeGroups << QStringLiteral("'NONE'");
    if (m_cwCheckBox->isChecked())
        params.modeGroups << QStringLiteral("'CW'");
    if (m_phoneCheckBox->isChecked())
        params.modeGroups << QStringLiteral("'PHONE'");
    if (m_digiCheckBox->isChecked())
        params.modeGroups << QStringLiteral("'DIGITAL'");

    // eQSL before LoTW, whatever the order of the boxes.
    params.confirmedConditions << QStringLiteral("1=2 ");
    // After the never-true 1=2 seed, each checked box adds its received-flag condition; with none
    // checked, only the seed remains.
    if (m_eqslCheckBox->isChecked())
        params.confirmedConditions << QStringLiteral(" eqsl_qsl_rcvd = 'Y' ");
    if (m_lotwCheckBox->isChecked())
        params.confirmedConditions << QStringLiteral(" lotw_qsl_rcvd = 'Y' ");
    if (m_paperCheckBox->isChecked())
        params.confirmedConditions << QStringLiteral(" qsl_rcvd = 'Y' ");

    params.notWorked = m_notWorkedCheckBox->isChecked();
    params.notConfirmed = m_notConfirmedCheckBox->isChecked();

    // Index 0 is the "No User Filter" row. The "AND " prefix lets the condition be appended to an
    // existing condition.
    if (m_userFilterComboBox->currentIndex() > 0) {
        params.userFilter = QStringLiteral("AND ")
                            + QSOFilterManager::userFilterCondition(m_userFilterComboBox->currentText(), QString(),
                                                                    lcRuntime());
    }
    return params;
}

void AwardsDialog::cellDoubleClicked(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    const AwardDefinition *award = currentAward();
    if (!award)
        return;
    // The award decides what the clicked cell stands for; an invalid result emits nothing.
    const AwardDefinition::ConditionResult result = award->getConditionSelected(index);
    if (result.valid)
        emit awardConditionSelected(result.country, result.band, result.condition);
}

#include "moc_awardsdialog.cpp"
