#ifndef UI_SETTINGS_BANDSSETTINGSPAGE_H
#define UI_SETTINGS_BANDSSETTINGSPAGE_H

#include "ui/settings/settingspage.h"

class ImmediateTableModel;

// The Bands tab: the table of bands and the band-map guide. Both are written the moment they
// change, and so kept also when the dialog is cancelled; every band map follows the guide. A
// cell edit the log does not take goes back to the stored value, and a box says why.
class BandsSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    BandsSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog);
    ~BandsSettingsPage() override;

    void setup() override;

    void editBandmapGuide();
    void bandmapGuideChanged(int index);

private:
    // The guides as stored; a stored guide that is gone gives way to the first one.
    void refreshBandmapGuideCombo();

    // Parented to its view.
    ImmediateTableModel *bandTableModel = nullptr;
};

#endif // UI_SETTINGS_BANDSSETTINGSPAGE_H
