// Not UI_SETTINGSDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_SETTINGSDIALOG_H_INCLUDED
#define UI_SETTINGSDIALOG_H_INCLUDED

#include <QDialog>
#include <memory>

class QModelIndex;

namespace Ui {
class SettingsDialog;
}

// Hosts the settings form until the dialog's logic is built. The form reaches the slots below
// through its own connections (by signature); each of them only writes a debug line. Save
// accepts and Cancel rejects, so the dialog shown at a first start can be left; nothing is read
// or stored. Escape and the window's close control reject through QDialog's own handling.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

public slots:
    // The button box
    void save();
    void cancelled();

    // Station page
    void addStationProfile();
    void deleteStationProfile();
    void doubleClickStationProfile(const QModelIndex &index);
    void stationCallsignChanged();
    void adjustLocatorTextColor();
    void adjustVUCCLocatorTextColor();
    void adjustOperatorTextColor();
    void sotaChanged(const QString &text);
    void sotaEditFinished();
    void wwffChanged(const QString &text);
    void wwffEditFinished();
    void potaChanged(const QString &text);
    void potaEditFinished();

    // Antennas page
    void addAntProfile();
    void delAntProfile();
    void doubleClickAntProfile(const QModelIndex &index);

    // CW Keyers page
    void addCWKeyProfile();
    void delCWKeyProfile();
    void doubleClickCWKeyProfile(const QModelIndex &index);
    void cwKeyChanged(int index);
    void cwModeChanged(int index);
    void cwKeyStackWidgetChanged(int index);
    void adjustCWKeyCOMPortTextColor();
    void addCWShortcutProfile();
    void delCWShortcutProfile();
    void doubleClickCWShortcutProfile(const QModelIndex &index);

    // Rigs page
    void addRigProfile();
    void delRigProfile();
    void doubleClickRigProfile(const QModelIndex &index);
    void rigChanged(int index);
    void rigInterfaceChanged(int index);
    void rigShareChanged(int value);
    void rigPortTypeChanged(int index);
    void rigStackWidgetChanged(int index);
    void adjustRigCOMPortTextColor();
    void rigGetFreqChanged(int state);
    void rigRXOffsetChanged(int state);
    void rigTXOffsetChanged(int state);
    void assignedKeyChanged(int index);
    void rigFlowControlChanged(int index);
    void rigPTTTypeChanged(int index);
    void showRigctldAdvanced();

    // Rotators page
    void rotStackWidgetChanged(int index);
    void rotChanged(int index);
    void doubleClickRotProfile(const QModelIndex &index);
    void addRotProfile();
    void delRotProfile();
    void adjustRotCOMPortTextColor();
    void rotPortTypeChanged(int index);
    void rotInterfaceChanged(int index);
    void addRotUsrButtonsProfile();
    void delRotUsrButtonsProfile();
    void doubleClickRotUsrButtonsProfile(const QModelIndex &index);

    // Callbook page
    void primaryCallbookChanged(int index);
    void secondaryCallbookChanged(int index);
    void testWebLookupURL();

    // Sync & QSL pages
    void clublogSettingChanged();
    void hrdlogSettingChanged();
    void tqslPathBrowse();
    void tqslAutoDetect();
    void qrzAddCallsignAPIKey();
    void qrzDelCallsignAPIKey();
    void addAdifRecoveryFile();
    void removeAdifRecoveryFile();

    // Bands page
    void editBandmapGuide();
    void bandmapGuideChanged(int index);

    // Network page
    void joinMulticastChanged(int state);
    void adjustWSJTXMulticastAddrTextColor();

    // GUI page
    void updateDateFormatResult();
    void restoreDefaultQsoStatusColors();

    // Danger Zone page
    void onDeleteAllQSOs();
    void onDeleteAllPasswords();

private:
    std::unique_ptr<Ui::SettingsDialog> m_ui;
};

#endif // UI_SETTINGSDIALOG_H_INCLUDED
