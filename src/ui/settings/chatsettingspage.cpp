/*
 * The Chat tab: setup() gives secrets the chat account's username and password edits, together
 * with the username setter. read() fills both edits from the chat service's stored values.
 */
#include "ui/settings/chatsettingspage.h"
#include "ui_settingsdialog.h"

#include "core/logparam.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/settings/settingssecrets.h"

ChatSettingsPage::ChatSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, SettingsSecrets &secrets)
    : SettingsPage(ui, dialog, ui->chatTab)
    , secrets(secrets)
{
}

ChatSettingsPage::~ChatSettingsPage() = default;

void ChatSettingsPage::setup()
{
    secrets.addAccount(VHCChat::credentialStorageKey, ui->vhcUsernameEdit, ui->vhcPasswordEdit,
                       &LogParam::setVHCChatUsername);
}

void ChatSettingsPage::read()
{
    ui->vhcUsernameEdit->setText(VHCChat::getUsername());
    ui->vhcPasswordEdit->setText(VHCChat::getPasswd());
}
