#ifndef UI_SETTINGS_ANTENNASETTINGSPAGE_H
#define UI_SETTINGS_ANTENNASETTINGSPAGE_H

#include "ui/settings/profilesettingspage.h"

class AntProfilesManager;
class QModelIndex;

// The Antennas tab of Equipment: the antenna profile editor.
class AntennaSettingsPage : public ProfileSettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    AntennaSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog);
    ~AntennaSettingsPage() override;

    void setup() override;
    void read() override;
    void add() override;
    void clearForm() override;

    void delAntProfile();
    void doubleClickAntProfile(const QModelIndex &index);

protected:
    bool filled() const override;

private:
    void refreshAntProfilesView();

    AntProfilesManager *antProfManager;
};

#endif // UI_SETTINGS_ANTENNASETTINGSPAGE_H
