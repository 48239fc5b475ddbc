/*
 * Shows the log's modes table in the Modes tab through a model that writes each edit at once.
 * setup() builds the model, names the visible columns, gives each edited column its delegate and
 * then loads the rows.
 */
#include "ui/settings/modessettingspage.h"
#include "ui_settingsdialog.h"

#include <QHeaderView>
#include <QSqlError>

#include "core/debuglog.h"
#include "models/immediatetablemodel.h"
#include "ui/component/checkboxdelegate.h"
#include "ui/component/comboformatdelegate.h"
#include "ui/component/readonlydelegate.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// The column order of the modes table as the model reads it; each value indexes both the model's
// and the view's columns.
enum ModesColumn
{
    MODE_ID,
    MODE_NAME,
    MODE_SUBMODES,
    MODE_RPRT,
    MODE_DXCC,
    MODE_ENABLED
};

} // namespace

ModesSettingsPage::ModesSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog)
    : SettingsPage(ui, dialog, ui->modesTab)
{
}

ModesSettingsPage::~ModesSettingsPage() = default;

void ModesSettingsPage::setup()
{
    modeTableModel = new ImmediateTableModel(ui->modeTableView);
    modeTableModel->setTable(QStringLiteral("modes"));
    sayRefusedEdits(modeTableModel, MODE_NAME);
    modeTableModel->setSort(MODE_NAME, Qt::AscendingOrder);
    modeTableModel->setHeaderData(MODE_NAME, Qt::Horizontal, tr("Name"));
    modeTableModel->setHeaderData(MODE_RPRT, Qt::Horizontal, tr("Report"));
    modeTableModel->setHeaderData(MODE_DXCC, Qt::Horizontal, tr("DXCC"));
    modeTableModel->setHeaderData(MODE_ENABLED, Qt::Horizontal, tr("State"));
    ui->modeTableView->setModel(modeTableModel);
    // The id and submodes stay in the model but are never shown.
    ui->modeTableView->hideColumn(MODE_ID);
    ui->modeTableView->hideColumn(MODE_SUBMODES);
    ui->modeTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Names cannot be edited here, and the DXCC column offers only the three listed groups.
    ui->modeTableView->setItemDelegateForColumn(MODE_NAME, new ReadOnlyDelegate(ui->modeTableView));
    ui->modeTableView->setItemDelegateForColumn(
        MODE_DXCC,
        new ComboFormatDelegate(QStringList{QStringLiteral("CW"), QStringLiteral("PHONE"), QStringLiteral("DIGITAL")},
                                ui->modeTableView));
    ui->modeTableView->setItemDelegateForColumn(MODE_ENABLED, new CheckBoxDelegate(ui->modeTableView));
    // A failed read leaves the table empty and is only logged; setup still finishes.
    if (!modeTableModel->select())
        qCWarning(lcRuntime) << "Cannot read the modes:" << modeTableModel->lastError().text();
}
