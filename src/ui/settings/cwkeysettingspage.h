#ifndef UI_SETTINGS_CWKEYSETTINGSPAGE_H
#define UI_SETTINGS_CWKEYSETTINGSPAGE_H

#include "ui/settings/profilesettingspage.h"

class CWKeyProfilesManager;
class QModelIndex;
class RigProfilesManager;
class RigSettingsPage;

// The CW keyer profile editor of the CW Keyers tab of Equipment. Rig profiles may name a keyer:
// such a keyer is not deleted, and becomes "Morse over CAT" only when each of those rigs can
// send Morse. The rig page's keyer list follows every change.
class CWKeySettingsPage : public ProfileSettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    CWKeySettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, RigSettingsPage &rigPage);
    ~CWKeySettingsPage() override;

    // The port validator, the keyer model, key mode and sidetone combos.
    void setup() override;
    // Nothing before setup().
    void read() override;
    void add() override;
    void clearForm() override;

    void delCWKeyProfile();
    void doubleClickCWKeyProfile(const QModelIndex &index);
    void cwKeyChanged(int index);
    void cwModeChanged(int index);
    void cwKeyStackWidgetChanged(int index);

protected:
    bool filled() const override;

private:
    void refreshCWKeyProfilesView();
    // The rig profiles (in memory, sorted) whose assigned CW key is keyName.
    QStringList rigProfilesUsingCWKey(const QString &keyName) const;

    CWKeyProfilesManager *cwKeyProfManager;
    RigProfilesManager *rigProfManager;
    RigSettingsPage &rigPage;
};

#endif // UI_SETTINGS_CWKEYSETTINGSPAGE_H
