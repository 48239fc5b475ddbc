#ifndef UI_SETTINGS_ROTATORBUTTONSSETTINGSPAGE_H
#define UI_SETTINGS_ROTATORBUTTONSSETTINGSPAGE_H

#include "ui/settings/profilesettingspage.h"

class QModelIndex;
class QSpinBox;
class RotUsrButtonsProfilesManager;

// The user-button profile editor of the Rotators tab of Equipment: four labelled bearings.
class RotatorButtonsSettingsPage : public ProfileSettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    RotatorButtonsSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog);
    ~RotatorButtonsSettingsPage() override;

    void setup() override;
    // Nothing before setup().
    void read() override;
    void add() override;
    void clearForm() override;

    void delRotUsrButtonsProfile();
    void doubleClickRotUsrButtonsProfile(const QModelIndex &index);

protected:
    bool filled() const override;

private:
    void refreshRotUsrButtonsProfilesView();
    QList<QLineEdit *> rotUsrButtonLabelEdits() const;
    QList<QSpinBox *> rotUsrButtonBearingSpins() const;

    RotUsrButtonsProfilesManager *rotUsrButtonsProfManager;
};

#endif // UI_SETTINGS_ROTATORBUTTONSSETTINGSPAGE_H
