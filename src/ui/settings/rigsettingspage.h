#ifndef UI_SETTINGS_RIGSETTINGSPAGE_H
#define UI_SETTINGS_RIGSETTINGSPAGE_H

#include "ui/settings/profilesettingspage.h"

class CWKeyProfilesManager;
class QModelIndex;
class RigCaps;
class RigProfilesManager;

// The Rigs tab of Equipment: the rig profile editor. The chosen driver and model decide which
// ports and readings the form offers; a CW keyer that sends through the rig is offered only
// for a rig that can send Morse.
class RigSettingsPage : public ProfileSettingsPage
{
    // The dialog's texts, translated as one.
    Q_DECLARE_TR_FUNCTIONS(SettingsDialog)

public:
    RigSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog);
    ~RigSettingsPage() override;

    // The port validators, the port, driver, model and serial combos.
    void setup() override;
    // Nothing before setup().
    void read() override;
    void add() override;
    void clearForm() override;

    void delRigProfile();
    void doubleClickRigProfile(const QModelIndex &index);
    void rigChanged(int index);
    void rigInterfaceChanged(int index);
    void rigShareChanged(int value);
    void rigPortTypeChanged(int index);
    void rigStackWidgetChanged(int index);
    void rigGetFreqChanged(int state);
    void rigRXOffsetChanged(int state);
    void rigTXOffsetChanged(int state);
    void assignedKeyChanged(int index);
    void rigFlowControlChanged(int index);
    void rigPTTTypeChanged(int index);
    void showRigctldAdvanced();
    // The CW keyers a rig of the chosen model can carry; the choice stays when still offered.
    void refreshRigAssignedCWKeyCombo();

protected:
    bool filled() const override;

private:
    // The capabilities of the rig driver and model chosen on the page.
    RigCaps currentRigCaps() const;
    void refreshRigProfilesView();
    void setUIBasedOnRigCaps(const RigCaps &caps);
    void updateRigShareEnabled();

    RigProfilesManager *rigProfManager;
    CWKeyProfilesManager *cwKeyProfManager;
    // rigctld of the rig profile being edited; not shown on the page.
    QString rigctldPath;
    QString rigctldArgs;
    // Counts the model changes, so that a driver change whose model list reset kept the
    // combo's row still applies the new model.
    int rigModelChanges = 0;
};

#endif // UI_SETTINGS_RIGSETTINGSPAGE_H
