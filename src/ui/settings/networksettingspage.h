#ifndef UI_SETTINGS_NETWORKSETTINGSPAGE_H
#define UI_SETTINGS_NETWORKSETTINGSPAGE_H

#include "ui/settings/settingspage.h"

// The Network tab: where WSJT-X reaches this program and where its raw packets go on, and the
// listeners of the notifications. Save refuses a port or TTL out of range, a multicast join
// without a multicast address, and a forward to this computer's own receiving port.
class NetworkSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    NetworkSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog);
    ~NetworkSettingsPage() override;

    // The address validators; the multicast fields start hidden.
    void setup() override;
    void read() override;
    QString validate() override;
    bool write(LogWriteTransaction &transaction) override;

    // Shows the multicast fields while state is not 0.
    void joinMulticastChanged(int state);

};

#endif // UI_SETTINGS_NETWORKSETTINGSPAGE_H
