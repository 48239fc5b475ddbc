#ifndef UI_SETTINGS_BANDSSETTINGSPAGE_H
#define UI_SETTINGS_BANDSSETTINGSPAGE_H

#include "ui/settings/settingspage.h"

class ImmediateTableModel;

// The Bands tab: the table of bands and the band-map guide. Both are written the moment they
// change, and so kept also when the dialog is cancelled; every band map follows the guide. A
// cell edit or a guide choice the log does not take goes back to the stored value, and a box
// says why.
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
    // Stores the guide put in place of a stored one that is gone; a log line when not stored.
    static void mendStoredGuide(bool enabled, const QString &profileId);

    // Parented to its view.
    ImmediateTableModel *bandTableModel = nullptr;
};

#endif // UI_SETTINGS_BANDSSETTINGSPAGE_H
