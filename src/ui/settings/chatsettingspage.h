#ifndef UI_SETTINGS_CHATSETTINGSPAGE_H
#define UI_SETTINGS_CHATSETTINGSPAGE_H

#include "ui/settings/settingspage.h"

class SettingsSecrets;

// The Chat tab: the chat service's account.
class ChatSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    // The account is added to secrets, which also stores it.
    ChatSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, SettingsSecrets &secrets);
    ~ChatSettingsPage() override;

    void setup() override;
    void read() override;

private:
    SettingsSecrets &secrets;
};

#endif // UI_SETTINGS_CHATSETTINGSPAGE_H
