#ifndef UI_SETTINGS_CLUBSSETTINGSPAGE_H
#define UI_SETTINGS_CLUBSSETTINGSPAGE_H

#include <QList>

#include "ui/settings/settingspage.h"

class QCheckBox;

// The Clubs tab: one box per downloaded club membership list, checked for the lists in use.
class ClubsSettingsPage : public SettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    ClubsSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog);
    ~ClubsSettingsPage() override;

    // The boxes, checked as stored; a note instead while no list was downloaded.
    void setup() override;
    bool write(LogWriteTransaction &transaction) override;

private:
    void generateMembershipCheckboxes();

    QList<QCheckBox *> memberListCheckBoxes;
};

#endif // UI_SETTINGS_CLUBSSETTINGSPAGE_H
