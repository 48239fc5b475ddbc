#ifndef UI_SETTINGS_CALLBOOKSETTINGSPAGE_H
#define UI_SETTINGS_CALLBOOKSETTINGSPAGE_H

#include "ui/settings/settingspage.h"

class SettingsSecrets;
class StationProfilesManager;

// The Callbook tab: the primary and secondary callbook, their accounts and the web look-up
// address. The secondary offers the callbook the primary is not.
class CallbookSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    // The HamQTH and QRZ.com accounts are added to secrets.
    CallbookSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, SettingsSecrets &secrets);
    ~CallbookSettingsPage() override;

    void setup() override;
    void read() override;
    bool write(LogWriteTransaction &transaction) override;

    void primaryCallbookChanged(int index);
    void secondaryCallbookChanged(int index);
    // Opens the look-up address for the current station's callsign in the web browser.
    void testWebLookupURL();

private:
    SettingsSecrets &secrets;
    StationProfilesManager *stationProfManager;
};

#endif // UI_SETTINGS_CALLBOOKSETTINGSPAGE_H
