// Not UI_SETTINGSDIALOG_H: the header uic generates from the form guards itself with that.
#ifndef UI_SETTINGSDIALOG_H_INCLUDED
#define UI_SETTINGSDIALOG_H_INCLUDED

#include <QColor>
#include <QDialog>
#include <QList>
#include <functional>
#include <memory>
#include <vector>

#include "core/loglocale.h"

class QCheckBox;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTimer;
struct TQSLVersion;
class QSqlTableModel;
class AntProfilesManager;
class QListView;
class CWKeyProfilesManager;
class CWShortcutProfilesManager;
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
class SettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget *parent = nullptr);
    ~SettingsDialog() override;

    // Fills the whole form from the stores; run once by the constructor.
    void readSettings();
    // Stores the whole form; run only by save() once its checks pass.
    void writeSettings();
    // Red text while the edit's validator refuses its input, the normal text colour otherwise.
    void setValidationResultColor(QLineEdit *edit);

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
    void saveQRZAPICallsignTable();
    void showTQSLVersion(const QString &path, bool autoDetected, const TQSLVersion &version);

    QTimer *tqslVersionTimer = nullptr;
    // Each TQSL question gets the next number; an answer to an older one is dropped.
    quint64 tqslVersionRequest = 0;
    QList<QCheckBox *> memberListCheckBoxes;
};

#endif // UI_SETTINGSDIALOG_H_INCLUDED
