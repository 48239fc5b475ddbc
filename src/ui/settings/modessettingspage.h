#ifndef UI_SETTINGS_MODESSETTINGSPAGE_H
#define UI_SETTINGS_MODESSETTINGSPAGE_H

#include "ui/settings/settingspage.h"

class ImmediateTableModel;

// The Modes tab: the table of modes, each cell written to the log as soon as it is edited, and
// so kept also when the dialog is cancelled. An edit the log does not take goes back to the
// stored value, and a box says why.
class ModesSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    ModesSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog);
    ~ModesSettingsPage() override;

    void setup() override;

private:
    // Parented to its view.
    ImmediateTableModel *modeTableModel = nullptr;
};

#endif // UI_SETTINGS_MODESSETTINGSPAGE_H
