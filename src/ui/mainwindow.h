// Not UI_MAINWINDOW_H: the header uic generates from the form guards itself with that.
#ifndef UI_MAINWINDOW_H_INCLUDED
#define UI_MAINWINDOW_H_INCLUDED

#include <QDateTime>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AdifRecoveryManager;
class AlertEvaluator;
class ClubLogUploader;
class FldigiTCPServer;
class MainLayoutProfile;
class NetworkNotification;
class PropConditions;
class QAction;
class QActionGroup;
class QLabel;
class QMessageBox;
class QPushButton;
class QSOFilter;
class StationProfile;
class StatisticsWidget;
class WsjtxUDPReceiver;
struct SpotAlert;
Q_MOC_INCLUDE("link/spotalert.h")

namespace Ui {
class MainWindow;
}

// The one main window: the logbook above the QSO entry form, the panels in docks, the menus and
// the status bar with the activity, station, contest, propagation, alert and theme indicators.
// Everything here runs on the GUI thread; the rig, rotator and keyer signal from their own
// threads and arrive queued.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Asks for the program to start again and import the prepared database pack
    // (restartRequested); the program's start restarts it and quits.
    void restartApplication();

    // Closes the window for a termination signal (a logout, a service stop): nothing is asked,
    // since nobody may be there to answer and a kill follows soon; what can be kept is kept. A
    // question about quitting that is open is answered so.
    void closeForTermination();

    // Applies colour theme 0 (native), 1 (dark) or 2 (light) to the whole application and
    // remembers it for the next start (a log line when the log does not take it).
    void themeInit(int themeMode);
    // The operator's choice of theme: stored first; when the log does not take it the stored
    // theme stays and a box says why.
    void chooseTheme(int themeMode);
    void setDarkTheme();
    void setLightTheme();
    // Installs the style's own palette; true when that palette is a dark one.
    bool setNativeTheme();

    // The station callsign in lower case, with the operator in brackets when another one works it.
    QString stationCallsignStatus(const StationProfile &profile) const;

    // The actions whose shortcut the operator may change.
    QList<QAction *> getUserDefinedShortcutActionList() const;
    // The texts of the shortcuts set in code (shortcut objects, then buttons), duplicates kept:
    // the settings dialog tests a new shortcut against them.
    QStringList getBuiltInStaticShortcutList() const;
    void restoreUserDefinedShortcuts();
    void saveUserDefinedShortcuts();

    // Extra band maps: each shows one band in a floating dock named after its id.
    void openNonVfoBandmaps(const QList<std::pair<QString, QString>> &bandmaps);
    // (widget id, band name) of every extra band map that is visible, oldest first.
    QList<std::pair<QString, QString>> getNonVfoBandmapsParams() const;
    void clearNonVfoBandmaps();

    // The rich text of the propagation label; a missing value reads "N/A" with no colour.
    // The logbook filter of a running contest: its contacts from the start on.
    static QSOFilter createContestFilter(const QString &contestID, const QDateTime &date);

    static QString propagationText(std::optional<double> kIndex, std::optional<int> flux,
                                   std::optional<int> aIndex);

signals:
    void settingsChanged();
    void themeChanged(int themeMode, bool isDark);
    void altBackslash(bool active);
    void manualMode(bool);
    void contestStopped();
    void dupeTypeChanged();
    // The stored arrangement of docks and the theme were applied after the window was placed.
    void layoutApplied();
    // A database pack was prepared for import: the program is to start again (AppRestart).
    void restartRequested();

public slots:
    void rigErrorHandler(const QString &error, const QString &errorDetail);
    void rotErrorHandler(const QString &error, const QString &errorDetail);
    void cwKeyerErrorHandler(const QString &error, const QString &errorDetail);
    void stationProfileChanged();
    // Restores the window geometry and the dock arrangement.
    void setLayoutGeometry();
    void setSimplyLayoutGeometry();
    // Starts a background query for a newer release and returns at once.
    void checkNewVersion();
    // Equipment: the check state of each connect action is the device's wanted state; these
    // read it and queue the open or close to the device's thread.
    void rigConnect();
    void rotConnect();
    void cwKeyerConnect();
    // The rig asks for its CW key profile to be opened or closed.
    void cwKeyerConnectProfile(const QString &profileName);
    void cwKeyerDisconnectProfile(const QString &profileName);
    void showSettings();
    void showStatistics();
    void importLog();
    void exportLog();
    void showAwards();
    void showDXCCSubmission();
    void showAbout();
    void showWhatsNew();
    void showWikiHelp();
    void showMailingList();
    void showReportBug();
    void showAlerts();
    void clearAlerts();
    void conditionsUpdated();
    void QSOFilterSetting();
    void alertRuleSetting();
    void processSpotAlert(const SpotAlert &alert);
    void clearAlertEvent();
    void beepSettingAlerts();
    void shortcutALTBackslash();
    void setManualContact(bool);
    void showEditLayout();
    void showServiceUpload();
    void showServiceDownloadQSL();
    void showServiceDownloadLotwDXCCCredits();
    void showDumpDB();
    void showLoadDB();
    void showQSLGallery();
    void showDevTools();
    void printQslLabels();
    void saveProfileLayoutGeometry();
    void setEquipmentKeepOptions(bool);
    void saveContestMenuSeqnoType(QAction *action);
    void saveContestMenuDupeType(QAction *action);
    void saveContestMenuLinkExchangeType(QAction *action);
    void startContest(const QString &contestID, const QDateTime &date);
    void stopContest();
    void exportCabrillo();
    void setContestMode(const QString &contestID);
    void handleActivityChange(const QString &name);
    void openNonVfoBandmap(const QString &widgetID, const QString &bandName);
    void showUpdateDialog(const QString &newVersion, const QString &repoName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Menu dialogs: the awards dialog, modeless, filtering the log while it is open; the LoTW
    // DXCC credit download for an own entity the operator picks, behind a progress dialog.
    void openAwardsDialog();
    void startLotwDXCCCreditDownload();

private:
    void restoreContestMenuSeqnoType();
    void restoreContestMenuDupeType();
    void restoreContestMenuLinkExchange();
    void setupActivitiesMenu();
    // The operator's choice in the Activity menu, stored in one write or told why not; the menu
    // then shows the activity in use.
    void chooseActivity(const QString &name);
    // The Activity menu ticks, and its button names, the activity in use as stored.
    void showActivityInUse();
    void connectPanels();
    void showClublogUploadError(const QString &message);
    // The credential store cannot be reached: one notice that does not block, then a status-bar
    // line for each feature that asks (storageKey empty: only the notice).
    void showCredentialStoreUnreachable(const QString &storageKey, const QString &reason);
    // A link to another program that cannot listen (its port taken): shown in the status bar.
    void showListenerError(const QString &link, const QString &error);
    // Unkeys the transmitter once when the PTT shortcut keyed it.
    void releasePTT();
    // The window's arrangement, its extra band maps and every panel's own state, written on
    // closing inside the close's one transaction; false when a value was not stored.
    bool storeWindowState();
    // Removes the stored settings of band-map windows no layout holds any more, and names them
    // in orphans; false when a removal was not stored.
    bool removeOrphanBandmapSettings(QSet<QString> &orphans);
    // Stores the choice of an entry of an exclusive menu group; when the log does not take it,
    // the entry of the stored value (stored()) is ticked again, a box names what, and false is
    // returned.
    bool storeMenuChoice(QActionGroup *group, const QString &what, const std::function<bool()> &write,
                         const std::function<int()> &stored);
    // After a layout is placed the dock arrangement and theme follow 500 ms later, once the
    // window has its final size.
    void armDelayedRestore(const QByteArray &state, int themeMode, bool followProfiles);
    // The first start, with no stored geometry or arrangement: most of the screen for the
    // window, and a column of docks wide enough to read.
    void placeOnScreen();
    void giveDocksRoom();
    void showStartupAdiProblem(const QString &text);
    // False when the operator keeps the program running because contacts from other programs
    // that exist only in memory would be lost (see NewContactWidget::externalContactsOnlyInMemory).
    bool mayQuitLosingContacts();

    std::unique_ptr<Ui::MainWindow> ui;
    QLabel *conditionsLabel = nullptr;
    QLabel *profileLabel = nullptr;
    QLabel *callsignStatusLabel = nullptr;
    QLabel *locatorLabel = nullptr;
    QLabel *contestLabel = nullptr;
    QPushButton *alertButton = nullptr;
    QPushButton *alertTextButton = nullptr;
    QPushButton *themeButton = nullptr;
    // Both live as long as the window; the evaluator, which feeds the notifications, goes first.
    std::unique_ptr<NetworkNotification> networkNotification;
    std::unique_ptr<AlertEvaluator> alertEvaluator;
    bool isFusionStyle = true;
    AdifRecoveryManager *adifRecoveryManager = nullptr;
    WsjtxUDPReceiver *wsjtx = nullptr;
    FldigiTCPServer *fldigi = nullptr;
    ClubLogUploader *clublogRT = nullptr;
    // Without a parent: deleted later by the destructor.
    PropConditions *conditions = nullptr;
    // A top-level window of its own, without a parent: closed and released by closeEvent (the
    // destructor releases it when the window goes without being closed).
    StatisticsWidget *stats = nullptr;
    bool pttKeyedByShortcut = false;
    QActionGroup *seqGroup = nullptr;
    QActionGroup *dupeGroup = nullptr;
    QActionGroup *linkExchangeGroup = nullptr;
    QPushButton *activityButton = nullptr;
    QMetaObject::Connection alertTextButtonConnection;
    bool showSettingsOnFirstShow = false;
    bool layoutProfilesFollowed = false;
    bool credentialNoticeShown = false;
    bool closingForTermination = false;
    QPointer<QMessageBox> quitQuestion;   // open while the operator is asked about quitting
};

#endif // UI_MAINWINDOW_H_INCLUDED
