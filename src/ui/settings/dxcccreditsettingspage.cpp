/*
 * Shows and stores which kinds of confirmation count towards DXCC: read() sets the three check
 * boxes from LogParam, and write() writes each box back through its own setter.
 */
#include "ui/settings/dxcccreditsettingspage.h"
#include "ui_settingsdialog.h"

#include "core/logparam.h"

DxccCreditSettingsPage::DxccCreditSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog)
    : SettingsPage(ui, dialog, ui->othersTab)
{
}

DxccCreditSettingsPage::~DxccCreditSettingsPage() = default;

void DxccCreditSettingsPage::read()
{
    ui->dxccConfirmedByLotwCheckBox->setChecked(LogParam::getDxccConfirmedByLotw());
    ui->dxccConfirmedByPaperCheckBox->setChecked(LogParam::getDxccConfirmedByPaper());
    ui->dxccConfirmedByEqslCheckBox->setChecked(LogParam::getDxccConfirmedByEqsl());
}

bool DxccCreditSettingsPage::write(LogWriteTransaction &)
{
    // The && chain stops at the first setter that returns false, leaving the later flags
    // unwritten, and reports that failure to the caller.
    return LogParam::setDxccConfirmedByLotw(ui->dxccConfirmedByLotwCheckBox->isChecked())
           && LogParam::setDxccConfirmedByPaper(ui->dxccConfirmedByPaperCheckBox->isChecked())
           && LogParam::setDxccConfirmedByEqsl(ui->dxccConfirmedByEqslCheckBox->isChecked());
}
