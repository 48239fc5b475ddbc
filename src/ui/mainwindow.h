#ifndef UI_MAINWINDOW_H
#define UI_MAINWINDOW_H

#include <QMainWindow>
#include <memory>

class AdifRecoveryManager;
class AlertEvaluator;
class QAction;
class QMenu;
class NetworkNotification;
class WsjtxUDPReceiver;
class WsjtxWidget;
struct SpotAlert;
Q_MOC_INCLUDE("core/spotalert.h")

// The one main window: creates the panels and docks and wires them to the services.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Restores the window geometry and the dock arrangement.
    void setLayoutGeometry();
    // Starts a background query for a newer release and returns at once.
    void checkNewVersion();
    // Starts the program again to import the prepared database pack, and quits.
    void restartApplication();

public slots:
    void showDumpDB();
    void showLoadDB();
    void showDevTools();
    void showAbout();
    void showWhatsNew();
    void showWikiHelp();
    void showMailingList();
    void showReportBug();
    void showUpdateDialog(const QString &newVersion, const QString &repoName);
    void QSOFilterSetting();

public slots:
    // Equipment: the check state of each connect action is the device's wanted state; these
    // read it and queue the open or close to the device's thread.
    void rigConnect();
    void rotConnect();
    void cwKeyerConnect();
    // The rig asks for its CW key profile to be opened or closed.
    void cwKeyerConnectProfile(const QString &profileName);
    void cwKeyerDisconnectProfile(const QString &profileName);
    // One box per device error, then the device is switched off through its action.
    void rigErrorHandler(const QString &error, const QString &errorDetail);
    void rotErrorHandler(const QString &error, const QString &errorDetail);
    void cwKeyerErrorHandler(const QString &error, const QString &errorDetail);

public slots:
    // Shows the alert's rules and spot in the status bar.
    void processSpotAlert(const SpotAlert &alert);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createEquipmentMenu(QMenu *menu);
    void connectEquipment();
    // The club member lists are refreshed at start, unless no station profile exists yet.
    void refreshClubListsAtStart();
    // The start-up ADI recovery runs 10 s after construction; its problems open a warning box.
    void setupStartupRecovery();
    void showStartupAdiProblem(const QString &text);

    // The central area: the logbook above, the QSO entry form below.
    QWidget *m_logbookArea = nullptr;
    QWidget *m_formArea = nullptr;
    // Both live as long as the window; the evaluator, which feeds the notifications, goes first.
    std::unique_ptr<NetworkNotification> m_networkNotification;
    std::unique_ptr<AlertEvaluator> m_alertEvaluator;
    WsjtxWidget *m_wsjtxWidget = nullptr;
    WsjtxUDPReceiver *m_wsjtxReceiver = nullptr;
    QAction *m_actionConnectRig = nullptr;
    QAction *m_actionConnectCWKeyer = nullptr;
    QAction *m_actionConnectRotator = nullptr;
    AdifRecoveryManager *m_adifRecoveryManager = nullptr;
};

#endif // UI_MAINWINDOW_H
