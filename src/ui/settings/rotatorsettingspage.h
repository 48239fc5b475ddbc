#ifndef UI_SETTINGS_ROTATORSETTINGSPAGE_H
#define UI_SETTINGS_ROTATORSETTINGSPAGE_H

#include "ui/settings/profilesettingspage.h"

class QModelIndex;
class RotProfilesManager;

// The rotator profile editor of the Rotators tab of Equipment: serial or network port, driver
// and model.
class RotatorSettingsPage : public ProfileSettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    RotatorSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog);
    ~RotatorSettingsPage() override;

    // The port validator, the driver, model and serial combos.
    void setup() override;
    // Nothing before setup().
    void read() override;
    void add() override;
    void clearForm() override;

    void delRotProfile();
    void doubleClickRotProfile(const QModelIndex &index);
    void rotChanged(int index);
    void rotInterfaceChanged(int index);
    void rotPortTypeChanged(int index);
    void rotStackWidgetChanged(int index);

protected:
    bool filled() const override;

private:
    void refreshRotProfilesView();

    RotProfilesManager *rotProfManager;
    // Counts the model changes, so that a driver change whose model list reset kept the
    // combo's row still applies the new model.
    int rotModelChanges = 0;
};

#endif // UI_SETTINGS_ROTATORSETTINGSPAGE_H
