#ifndef UI_SETTINGS_CWSHORTCUTSETTINGSPAGE_H
#define UI_SETTINGS_CWSHORTCUTSETTINGSPAGE_H

#include "ui/settings/profilesettingspage.h"

class CWShortcutProfilesManager;
class QModelIndex;

// The CW shortcut profile editor of the CW Keyers tab of Equipment: a label and a macro for
// each of the keys F1 to F7.
class CWShortcutSettingsPage : public ProfileSettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    CWShortcutSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog);
    ~CWShortcutSettingsPage() override;

    void setup() override;
    // Nothing before setup().
    void read() override;
    void add() override;
    void clearForm() override;

    void delCWShortcutProfile();
    void doubleClickCWShortcutProfile(const QModelIndex &index);

protected:
    bool filled() const override;

private:
    void refreshCWShortcutProfilesView();
    QList<QLineEdit *> cwShortcutLabelEdits() const;
    QList<QLineEdit *> cwShortcutMacroEdits() const;

    CWShortcutProfilesManager *cwShortcutProfManager;
};

#endif // UI_SETTINGS_CWSHORTCUTSETTINGSPAGE_H
