/*
 * Shows the stored highlight rules in a table bound directly to chat_highlight_rules, with every
 * column hidden except the name and the enabled state. Adding and editing open the rule editor
 * modally and call select() afterwards, so the list shows whatever the editor stored. Removing
 * goes through removeRowNow and reports a refused write. Rows are located through the rule_name
 * field index, looked up each time it is needed.
 */
#include "ui/vhchighlightersettingdialog.h"
#include "ui_vhchighlightersettingdialog.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "core/debuglog.h"
#include "models/immediatetablemodel.h"
#include "ui/component/checkboxdelegate.h"
#include "ui/component/screenfit.h"
#include "ui/component/storerefusal.h"
#include "ui/vhchighlightruledetail.h"

TUVO_LOGGING_MODULE("tuvo.ui.vhchighlightersettingdialog")

namespace {

// Pixel width given to the name column; the state column keeps its default.
constexpr int nameColumnWidth = 300;

} // namespace

VHCHighlighterSettingDialog::VHCHighlighterSettingDialog(QWidget *parent)
    : QDialog(parent),
      ui(new Ui::VHCHighlighterSettingDialog)
{
    ScreenFit::keepOnScreen(this);
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    connect(ui->rulesView, &QTableView::doubleClicked, this, &VHCHighlighterSettingDialog::editRule);
    connect(ui->removeRuleButton, &QPushButton::clicked, this, &VHCHighlighterSettingDialog::removeRule);
    connect(ui->editRuleButton, &QPushButton::clicked, this, &VHCHighlighterSettingDialog::editRuleButton);
    connect(ui->addRuleButton, &QPushButton::clicked, this, &VHCHighlighterSettingDialog::addRule);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    rulesModel = new ImmediateTableModel(this);
    rulesModel->setTable(QStringLiteral("chat_highlight_rules"));
    const int nameColumn = rulesModel->fieldIndex(QStringLiteral("rule_name"));
    const int enabledColumn = rulesModel->fieldIndex(QStringLiteral("enabled"));
    rulesModel->setHeaderData(nameColumn, Qt::Horizontal, tr("Name"), Qt::EditRole);
    rulesModel->setHeaderData(enabledColumn, Qt::Horizontal, tr("State"), Qt::EditRole);

    ui->rulesView->setModel(rulesModel);
    // Hiding every column and then showing two keeps any other field of the table out of view,
    // whatever the column count.
    for (int column = 0; column < rulesModel->columnCount(); ++column)
        ui->rulesView->hideColumn(column);
    ui->rulesView->showColumn(nameColumn);
    ui->rulesView->showColumn(enabledColumn);
    ui->rulesView->setColumnWidth(nameColumn, nameColumnWidth);
    // The check-box delegate is parented to the view, which frees it.
    ui->rulesView->setItemDelegateForColumn(enabledColumn, new CheckBoxDelegate(ui->rulesView));

    // Rows are read once the view is set up; adding and editing call select() again to re-read
    // them.
    rulesModel->select();
}

VHCHighlighterSettingDialog::~VHCHighlighterSettingDialog()
{
    delete ui;
}

void VHCHighlighterSettingDialog::addRule()
{
    TUVO_TRACE_ENTRY;

    // An empty name opens the editor on a new rule.
    VHCHighlightRuleDetail dialog(QString(), this);
    dialog.exec();
    // Re-read after the editor closes, whether it was accepted or cancelled.
    rulesModel->select();
}

void VHCHighlighterSettingDialog::removeRule()
{
    TUVO_TRACE_ENTRY;

    const QModelIndex current = ui->rulesView->currentIndex();
    if (current.isValid()) {
        // The name is read before the row goes, so that a refusal can still name the rule.
        const QString ruleName =
            rulesModel->index(current.row(), rulesModel->fieldIndex(QStringLiteral("rule_name"))).data().toString();
        // The row goes from the table at once, in a write that does not wait for another writer.
        const LogWriteTransaction::Outcome outcome = rulesModel->removeRowNow(current.row());
        if (!outcome.stored)
            StoreRefusal::tellTableEdit(this, ruleName, outcome.reason());
    }
    ui->rulesView->clearSelection();
}

void VHCHighlighterSettingDialog::editRule(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    // The name comes from the rule_name column of the clicked row, whichever column was clicked.
    const QString ruleName =
        rulesModel->index(index.row(), rulesModel->fieldIndex(QStringLiteral("rule_name"))).data(Qt::DisplayRole).toString();
    qCDebug(lcParams) << ruleName;

    VHCHighlightRuleDetail dialog(ruleName, this);
    dialog.exec();
    rulesModel->select();
}

void VHCHighlighterSettingDialog::editRuleButton()
{
    TUVO_TRACE_ENTRY;

    // selectedRows gives one index per fully selected row, in the rule_name column; each opens its
    // own editor in turn, so a multi-row selection edits the rules one after another.
    const QModelIndexList selected =
        ui->rulesView->selectionModel()->selectedRows(rulesModel->fieldIndex(QStringLiteral("rule_name")));
    for (const QModelIndex &index : selected)
        editRule(index);
}

#include "moc_vhchighlightersettingdialog.cpp"
