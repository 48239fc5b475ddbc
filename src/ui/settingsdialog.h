// Not UI_SETTINGSDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_SETTINGSDIALOG_H_INCLUDED
#define UI_SETTINGSDIALOG_H_INCLUDED

#include <QColor>
#include <QDialog>
#include <QElapsedTimer>
#include <QSet>
#include <QList>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "core/loglocale.h"

struct AdifRecoveryConfig;
class QCompleter;
class QLineEdit;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QComboBox;
class QSpinBox;
class QCheckBox;
class QPushButton;
class QTimer;
class BoundedSpinBox;
class LogWriteTransaction;
struct TQSLVersion;
class QSqlTableModel;
class AntProfilesManager;
class QListView;
class CWKeyProfilesManager;
class CWShortcutProfilesManager;
class RigCaps;
class RigProfilesManager;
class RotProfilesManager;
class RotUsrButtonsProfilesManager;
class StationProfilesManager;

namespace Ui {
class SettingsDialog;
}

// The one modal dialog in which every setting is edited. It reads every stored value once when it
// opens and writes them all only when Save passes its checks. Written at the moment of the edit,
// and so kept after Cancel: the Bands and Modes cells, the danger-zone deletions. Shortcut edits
// change the main window's actions at once; the main window keeps or undoes them when the dialog
// closes. Profile edits change the process-wide managers at once, so every close that does not
// save puts back the profiles as they were when the dialog opened.
//
// Save stores the log's rows in one transaction, all or nothing, and the secrets that changed in
// the credential store around it. One save runs at a time: while it waits for the credential
// store or for another program's write lock, the dialog takes no input; a failure is said and
// the dialog stays open with what was typed.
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

private:
    void setupBandsModes();
    void setupNetworkValidators();
    void setupShortcutEditor();
    void rememberProfiles();
    void restoreProfilesUnlessSaved();
    bool askDangerous(const QString &title, const QString &text);
    static void warn(const QString &text);
    // Warns about the first box that holds a number outside its range, with the range, and
    // shows it; the boxes that are not in use (false) are left alone. True when one was refused.
    bool refuseOutOfRange(const QList<std::tuple<BoundedSpinBox *, QString, bool>> &boxes);
    // Empty required fields: marked "Must not be empty", the first one named in a warning.
    bool refuseEmpty(const QList<std::pair<QLineEdit *, QString>> &required);

    // A profile form filled in but never added: asks whether to add it, discard it or go back
    // to it, page by page. False when the save must stop.
    bool settleUnaddedProfiles();
    // Asks before an API key goes over plain http to another computer; false: not saved.
    bool confirmPlainHttpKey();
    // The operator's ways of leaving without saving (Cancel, Escape, the window's close button)
    // follow one rule: without any stored station profile they ask first. True: leave.
    bool mayLeaveWithoutSaving();

    // ---- Saving
    // A secret of the credential store as one service field holds it: the user name it is kept
    // under (typed, or fixed for a key of the program or of a logbook) and what the form showed
    // when it opened.
    struct SecretField
    {
        QString storageKey;
        QLineEdit *userEdit = nullptr; // null: fixedUser
        QString fixedUser;
        QLineEdit *secretEdit = nullptr;
        bool trimmed = false;
        void (*writeUser)(const QString &) = nullptr; // the log's setting of the user name
        QString loadedUser;
        QString loadedSecret;

        QString user() const;
        QString secret() const;
        bool changed() const { return user() != loadedUser || secret() != loadedSecret; }
    };
    struct SecretChange
    {
        QString storageKey;
        QString user;
        QString secret; // empty: the entry is removed
        QString previous; // what the entry held when the dialog opened, for putting it back
    };
    // What a save does in the credential store: writes before the log is written, removals
    // after it is committed.
    struct SecretPlan
    {
        QList<SecretChange> writes;
        QList<SecretChange> removals;
    };
    void setupSecretFields();
    void rememberLoadedSecrets();
    SecretPlan planSecrets() const;
    QList<std::pair<QString, QString>> qrzKeyRows() const;
    bool storeNewSecrets(const SecretPlan &plan);
    void undoNewSecrets(const SecretPlan &plan);
    void removeOldSecrets(const SecretPlan &plan);
    // The log's rows of the whole form, inside the transaction.
    bool writeLogRows();
    // Writes and commits in the started transaction, then finishes the save; false, with
    // everything put back, on failure.
    bool completeSave(LogWriteTransaction &transaction, const SecretPlan &plan);
    void startSaving();
    void tryWritingLog();
    void setSaving(bool on);
    void failSaving(const QString &reason);

    bool saving = false;
    SecretPlan savePlan;
    QElapsedTimer lockWait;
    QString saveFailure;
    QList<SecretField> secretFields;
    QList<std::pair<QString, QString>> loadedQrzKeys;
    // Whether a station profile was stored when the dialog opened: what a close without saving
    // leaves.
    bool stationProfileStored = false;
    // Removes each selected row of the view from its model and calls remover with the row's name;
    // the list is not rebuilt from the manager.
    static void removeSelectedProfiles(QListView *view,
                                       const std::function<void(const QString &)> &remover);

    StationProfilesManager *stationProfManager;
    RigProfilesManager *rigProfManager;
    RotProfilesManager *rotProfManager;
    AntProfilesManager *antProfManager;
    CWKeyProfilesManager *cwKeyProfManager;
    CWShortcutProfilesManager *cwShortcutProfManager;
    RotUsrButtonsProfilesManager *rotUsrButtonsProfManager;

    std::unique_ptr<Ui::SettingsDialog> ui;
    LogLocale locale;
    QSqlTableModel *modeTableModel = nullptr;
    QSqlTableModel *bandTableModel = nullptr;

    // Each puts one manager's profiles and current name back as they were at opening.
    std::vector<std::function<void()>> profileRestorers;
    bool settingsWritten = false;

    // ---- Station, antenna and "Startup ADI" pages
public:
    // The texts of the QSL-sent codes a start-up ADI row offers, both ways; an unknown code
    // reads as "Queued" and an unknown text as "Q".
    static QString qslSentStatusText(const QString &code);
    static QString qslSentStatusFromText(const QString &text);

private:
    void setupStationPages();
    void readStationPages();
    void writeStationPages();

    void clearStationProfileForm();
    void refreshStationProfilesView();
    void updateCountyCompleter(int dxcc);
    void selectStationCountry(int dxcc);
    void clearAntProfileForm();
    void refreshAntProfilesView();

    void setupAdifRecoveryTab();
    void fillAdifRecoveryQslSentCombos();
    void loadAdifRecoveryQslSentDefaults();
    void refreshAdifRecoveryProfileDelegate();
    void appendAdifRecoveryRow(const AdifRecoveryConfig &config);
    void updateAdifRecoveryPathState(QStandardItem *item);
    void checkAdifRecoveryRows();
    void adifRecoveryItemChanged(QStandardItem *item);
    void loadAdifRecoveryTable();
    QList<AdifRecoveryConfig> collectAdifRecoveryConfigs() const;
    void saveAdifRecoveryTable();

    QCompleter *iotaCompleter = nullptr;
    QCompleter *sotaCompleter = nullptr;
    QCompleter *wwffCompleter = nullptr;
    QCompleter *potaCompleter = nullptr;
    QCompleter *sigCompleter = nullptr;
    QCompleter *countyCompleter = nullptr;
    // Keep the three reference lookups from falling back on each other without end.
    bool sotaFallbackGuard = false;
    bool potaFallbackGuard = false;
    bool wwffFallbackGuard = false;

    QStandardItemModel *adifRecoveryModel = nullptr;
    // Read-position keys of the rows as loaded, and of the rows removed since.
    QSet<QString> adifRecoveryLoadedKeys;
    QSet<QString> adifRecoveryRemovedKeys;
    // Rigs, Rotators and CW Keyers pages
    void setupEquipmentPages();
    void readEquipmentPages();
    static void fillFlowControlCombo(QComboBox *combo);
    static void fillParityCombo(QComboBox *combo);
    static void fillDTRRTSCombo(QComboBox *combo);
    // The capabilities of the rig driver and model chosen on the rig page.
    RigCaps currentRigCaps() const;
    void refreshRigProfilesView();
    void refreshRigAssignedCWKeyCombo();
    void setUIBasedOnRigCaps(const RigCaps &caps);
    void updateRigShareEnabled();
    void clearRigProfileForm();
    void refreshRotProfilesView();
    void clearRotProfileForm();
    void refreshRotUsrButtonsProfilesView();
    void clearRotUsrButtonsProfileForm();
    void refreshCWKeyProfilesView();
    void clearCWKeyProfileForm();
    void refreshCWShortcutProfilesView();
    void clearCWShortcutProfileForm();
    // The rig profiles (in memory, sorted) whose assigned CW key is keyName.
    QStringList rigProfilesUsingCWKey(const QString &keyName) const;
    QList<QLineEdit *> rotUsrButtonLabelEdits() const;
    QList<QSpinBox *> rotUsrButtonBearingSpins() const;
    QList<QLineEdit *> cwShortcutLabelEdits() const;
    QList<QLineEdit *> cwShortcutMacroEdits() const;
    // rigctld of the rig profile being edited; not shown on the page.
    QString rigctldPath;
    QString rigctldArgs;
    // Counts the model changes, so that a driver change whose model list reset kept the
    // combo's row still applies the new model.
    int rigModelChanges = 0;
    int rotModelChanges = 0;
    // Look-up and service pages: status colours, band-map guide, callbook, QSL services, TQSL,
    // QRZ.com keys, clubs, Club Log key
private:
    struct QsoStatusColorDefinition
    {
        QString key;
        QString title;
        QString description;
    };

    void setupServicePages();
    void readServicePages();
    void writeServicePages();

    void setupQsoStatusColorsTable();
    static QList<QsoStatusColorDefinition> qsoStatusColorDefinitions();
    QList<QPushButton *> qsoStatusColorButtons() const;
    void loadQsoStatusColors();
    void saveQsoStatusColors() const;
    void chooseQsoStatusColor(QPushButton *button);
    QColor qsoStatusColorFromButton(const QPushButton *button) const;
    void setQsoStatusColorButton(QPushButton *button, const QColor &color) const;

    void refreshBandmapGuideCombo();

    void generateMembershipCheckboxes();
    // Asks TQSL for its version off the window's thread; the label changes when it answers.
    void updateTQSLVersionLabel();
    void generateQRZAPICallsignTable();
    // The table's callsigns, inside the save's transaction; their keys are stored around it.
    void saveQRZAPICallsignTable();
    void showTQSLVersion(const QString &path, bool autoDetected, const TQSLVersion &version);

    QTimer *tqslVersionTimer = nullptr;
    // Each TQSL question gets the next number; an answer to an older one is dropped.
    quint64 tqslVersionRequest = 0;
    QList<QCheckBox *> memberListCheckBoxes;
};

#endif // UI_SETTINGSDIALOG_H_INCLUDED
