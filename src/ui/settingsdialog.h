// Not UI_SETTINGSDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_SETTINGSDIALOG_H_INCLUDED
#define UI_SETTINGSDIALOG_H_INCLUDED

#include <QDialog>
#include <QElapsedTimer>
#include <memory>
#include <vector>

#include "core/loglocale.h"

class AntennaSettingsPage;
class BandsSettingsPage;
class CallbookSettingsPage;
class ChatSettingsPage;
class ClubsSettingsPage;
class CWKeySettingsPage;
class CWShortcutSettingsPage;
class DxccCreditSettingsPage;
class GuiSettingsPage;
class LogbookServicesSettingsPage;
class LogWriteTransaction;
class LotwSettingsPage;
class ModesSettingsPage;
class NetworkSettingsPage;
class ProfileSettingsPage;
class QLineEdit;
class QModelIndex;
class RigSettingsPage;
class RotatorButtonsSettingsPage;
class RotatorSettingsPage;
class SettingsPage;
class SettingsSecrets;
class StartupAdiSettingsPage;
class StationProfilesManager;
class StationSettingsPage;

namespace Ui {
class SettingsDialog;
}

// The one modal dialog in which every setting is edited. It reads every stored value once when it
// opens and writes them all only when Save passes its checks. Written at the moment of the edit,
// and so kept after Cancel: the Bands and Modes cells (an edit the log refuses goes back in its
// cell, and a box says why), the danger-zone deletions. Shortcut edits
// change the main window's actions at once; the main window keeps or undoes them when the dialog
// closes. Profile edits change the process-wide managers at once, so every close that does not
// save puts back the profiles as they were when the dialog opened.
//
// Save stores the log's rows in one transaction, all or nothing, and the secrets that changed in
// the credential store around it. One save runs at a time: while it waits for the credential
// store or for another program's write lock, the dialog takes no input; a failure is said and
// the dialog stays open with what was typed.
//
// The logic of each page lives in a page object (ui/settings/): the dialog builds the form, owns
// the pages, decides the order in which they are set up, read, checked, written and put back,
// and runs the save. Its slots, connected by the form, hand each event to its page.
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

    // Fills the whole form from the stores; run once by the constructor.
    void readSettings();
    // Stores the whole form without waiting for another writer of the log; run by save() once
    // its checks pass. False when anything could not be stored: then the log holds what it held
    // before, the secrets the form changed are put back, and the failure is logged.
    bool writeSettings();
    // Red text while the edit's validator refuses its input, the normal text colour otherwise.
    void setValidationResultColor(QLineEdit *edit);

    // Refused while a save is under way, which ends the dialog itself.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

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

public:
    // The texts of the QSL-sent codes a start-up ADI row offers, both ways; an unknown code
    // reads as "Queued" and an unknown text as "Q".
    static QString qslSentStatusText(const QString &code);
    static QString qslSentStatusFromText(const QString &text);

private:
    // Makes every page; none of them touches the form yet.
    void createPages();
    std::vector<SettingsPage *> pagesInTabOrder() const;
    // The order in which the profile tables are written and announced.
    std::vector<ProfileSettingsPage *> profilePagesInSaveOrder() const;
    void restoreProfilesUnlessSaved();
    bool askDangerous(const QString &title, const QString &text);
    static void warn(const QString &text);

    // A profile form filled in but never added: asks whether to add it, discard it or go back
    // to it, page by page. False when the save must stop.
    bool settleUnaddedProfiles();
    // Asks before an API key goes over plain http to another computer; false: not saved.
    bool confirmPlainHttpKey();
    // The operator's ways of leaving without saving (Cancel, Escape, the window's close button)
    // follow one rule: without any stored station profile they ask first. True: leave.
    bool mayLeaveWithoutSaving();

    // ---- Saving
    // The log's rows of the whole form, inside the transaction.
    bool writeLogRows(LogWriteTransaction &transaction);
    // Writes and commits in the started transaction, then finishes the save; false, with
    // everything put back, on failure.
    bool completeSave(LogWriteTransaction &transaction);
    void startSaving();
    void tryWritingLog();
    void setSaving(bool on);
    void failSaving(const QString &reason);

    bool saving = false;
    QElapsedTimer lockWait;
    QString saveFailure;
    // Whether a station profile was stored when the dialog opened: what a close without saving
    // leaves.
    bool stationProfileStored = false;
    bool settingsWritten = false;

    StationProfilesManager *stationProfManager;
    std::unique_ptr<Ui::SettingsDialog> ui;
    LogLocale locale;
    std::unique_ptr<SettingsSecrets> secrets;

    // The pages, in the order of the form's tabs.
    std::unique_ptr<StationSettingsPage> stationPage;
    std::unique_ptr<AntennaSettingsPage> antennaPage;
    std::unique_ptr<CWKeySettingsPage> cwKeyPage;
    std::unique_ptr<CWShortcutSettingsPage> cwShortcutPage;
    std::unique_ptr<RigSettingsPage> rigPage;
    std::unique_ptr<RotatorSettingsPage> rotatorPage;
    std::unique_ptr<RotatorButtonsSettingsPage> rotatorButtonsPage;
    std::unique_ptr<CallbookSettingsPage> callbookPage;
    std::unique_ptr<ClubsSettingsPage> clubsPage;
    std::unique_ptr<LogbookServicesSettingsPage> logbookServicesPage;
    std::unique_ptr<LotwSettingsPage> lotwPage;
    std::unique_ptr<StartupAdiSettingsPage> startupAdiPage;
    std::unique_ptr<DxccCreditSettingsPage> dxccCreditPage;
    std::unique_ptr<ChatSettingsPage> chatPage;
    std::unique_ptr<BandsSettingsPage> bandsPage;
    std::unique_ptr<ModesSettingsPage> modesPage;
    std::unique_ptr<NetworkSettingsPage> networkPage;
    std::unique_ptr<GuiSettingsPage> guiPage;
    // The seven profile editors in the order of their tabs.
    std::vector<ProfileSettingsPage *> profilePages;
};

#endif // UI_SETTINGSDIALOG_H_INCLUDED
