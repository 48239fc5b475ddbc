#ifndef UI_SETTINGS_DXCCCREDITSETTINGSPAGE_H
#define UI_SETTINGS_DXCCCREDITSETTINGSPAGE_H

#include "ui/settings/settingspage.h"

// The Others tab of Sync && QSL: which confirmations (LoTW, paper, eQSL) count for DXCC.
class DxccCreditSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    DxccCreditSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog);
    ~DxccCreditSettingsPage() override;

    void read() override;
    bool write(LogWriteTransaction &transaction) override;

};

#endif // UI_SETTINGS_DXCCCREDITSETTINGSPAGE_H
