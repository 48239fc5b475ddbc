/*
 * Shows the alert_rules table in a view limited to its name and state columns. The state is edited
 * in place, and rules are added, edited or removed through buttons and double clicks. Adding and
 * editing run AlertRuleDetail modally and then read the table again, so the view shows whatever
 * the editor stored. Removal goes straight through the model, and StoreRefusal reports a refused
 * write.
 */
#include "ui/alertsettingdialog.h"
#include "ui_alertsettingdialog.h"

#include <QHeaderView>
#include <QSqlError>

#include "core/debuglog.h"
#include "models/immediatetablemodel.h"
#include "ui/alertruledetail.h"
#include "ui/component/checkboxdelegate.h"
#include "ui/component/readonlydelegate.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.alertsettingdialog")

namespace {

constexpr int columnName = 0;
constexpr int columnEnabled = 1;
constexpr int nameColumnWidth = 300;

} // namespace

AlertSettingDialog::AlertSettingDialog(QWidget *parent)
    : QDialog(parent),
      m_ui(new Ui::AlertSettingDialog)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    m_ui->setupUi(this);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_ui->addRuleButton, &QPushButton::clicked, this, &AlertSettingDialog::addRule);
    connect(m_ui->editRuleButton, &QPushButton::clicked, this, &AlertSettingDialog::editRuleButton);
    connect(m_ui->removeRuleButton, &QPushButton::clicked, this, &AlertSettingDialog::removeRule);
    connect(m_ui->rulesTableView, &QTableView::doubleClicked, this, &AlertSettingDialog::editRule);

    // A ticked State is stored at once, without waiting for another writer; when the log does not
    // take it the cell shows the stored state again and a box says why.
    m_ruleTableModel = new ImmediateTableModel(this);
    m_ruleTableModel->setTable(QStringLiteral("alert_rules"));
    StoreRefusal::sayRefusedEdits(this, m_ruleTableModel, columnName);
    m_ruleTableModel->setHeaderData(columnName, Qt::Horizontal, tr("Name"), Qt::EditRole);
    m_ruleTableModel->setHeaderData(columnEnabled, Qt::Horizontal, tr("State"), Qt::EditRole);
    // The sort is set before select, so the first read already comes back ordered by name.
    m_ruleTableModel->setSort(columnName, Qt::AscendingOrder);
    m_ui->rulesTableView->setModel(m_ruleTableModel);

    // Every column is hidden first and only name and state are shown again, so any other column of
    // alert_rules stays out of view.
    for (int column = 0; column < m_ruleTableModel->columnCount(); ++column)
        m_ui->rulesTableView->hideColumn(column);
    m_ui->rulesTableView->showColumn(columnName);
    m_ui->rulesTableView->showColumn(columnEnabled);
    m_ui->rulesTableView->setColumnWidth(columnName, nameColumnWidth);
    m_ui->rulesTableView->horizontalHeader()->setStretchLastSection(true);

    // Names cannot be edited in the table; only the state cell acts as an editor.
    m_ui->rulesTableView->setItemDelegateForColumn(columnName, new ReadOnlyDelegate(m_ui->rulesTableView));
    m_ui->rulesTableView->setItemDelegateForColumn(columnEnabled, new CheckBoxDelegate(m_ui->rulesTableView));

    // A failed read leaves the table empty and is only logged.
    if (!m_ruleTableModel->select())
        qCWarning(lcRuntime) << "Cannot read the alert rules:" << m_ruleTableModel->lastError().text();
}

AlertSettingDialog::~AlertSettingDialog()
{
    delete m_ui;
}

void AlertSettingDialog::addRule()
{
    TUVO_TRACE_ENTRY;

    AlertRuleDetail dialog(QString(), this);
    dialog.exec();
    // The table is read again after the editor closes, whether it was accepted or cancelled.
    m_ruleTableModel->select();
}

void AlertSettingDialog::removeRule()
{
    TUVO_TRACE_ENTRY;

    const int row = m_ui->rulesTableView->currentIndex().row();
    if (row < 0)
        return;
    // The name is read before the row is removed, so a refusal message can name the rule.
    const QString ruleName = m_ruleTableModel->index(row, columnName).data().toString();

    const LogWriteTransaction::Outcome outcome = m_ruleTableModel->removeRowNow(row);
    if (!outcome.stored)
        StoreRefusal::tellTableEdit(this, ruleName, outcome.reason());
    // The selection is cleared whether or not the row was removed.
    m_ui->rulesTableView->clearSelection();
}

void AlertSettingDialog::editRule(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    // A double click on the State cell does not open the editor.
    if (index.column() != columnName)
        return;

    const QString ruleName = m_ruleTableModel->data(m_ruleTableModel->index(index.row(), columnName)).toString();
    qCDebug(lcParams) << ruleName;

    AlertRuleDetail dialog(ruleName, this);
    dialog.exec();
    m_ruleTableModel->select();
}

void AlertSettingDialog::editRuleButton()
{
    TUVO_TRACE_ENTRY;

    // Asking for the name column gives indexes that pass editRule's column check, and several
    // selected rows open one editor after another.
    const QModelIndexList selected = m_ui->rulesTableView->selectionModel()->selectedRows(columnName);
    for (const QModelIndex &index : selected)
        editRule(index);
}

#include "moc_alertsettingdialog.cpp"
