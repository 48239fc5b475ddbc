#include "ui/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTimer>

#include "core/adifrecoverymanager.h"
#include "core/alertevaluator.h"
#include "core/apprestart.h"
#include "core/debuglog.h"
#include "core/membershipqe.h"
#include "core/networknotification.h"
#include "core/releasecheck.h"
#include "core/wsjtxudpreceiver.h"
#include "cwkey/cwkeyer.h"
#include "data/cwkeyprofile.h"
#include "data/stationprofile.h"
#include "rig/rig.h"
#include "rotator/rotator.h"
#include "ui/databasetransfer.h"
#include "ui/devtoolsdialog.h"
#include "ui/helpactions.h"
#include "ui/logbookwidget.h"
#include "ui/newcontactwidget.h"
#include "ui/qsofilterdialog.h"
#include "ui/shutdownawarewidget.h"
#include "ui/wsjtxwidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.mainwindow")

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    TUVO_TRACE_ENTRY;

    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Tuvo"));
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("centralSplitter"));
    auto *logbook = new LogbookWidget(splitter);
    m_logbookArea = logbook;
    m_formArea = new NewContactWidget(splitter);
    splitter->addWidget(m_logbookArea);
    splitter->addWidget(m_formArea);
    setCentralWidget(splitter);
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    createMenus();
    resize(1024, 700);

    m_networkNotification = std::make_unique<NetworkNotification>();
    m_alertEvaluator = std::make_unique<AlertEvaluator>();
    // The window shows an alert before the listeners hear of it.
    connect(m_alertEvaluator.get(), &AlertEvaluator::spotAlert, this, &MainWindow::processSpotAlert);
    connect(m_alertEvaluator.get(), &AlertEvaluator::spotAlert, m_networkNotification.get(),
            &NetworkNotification::spotAlert);
    // Queued from the rig's thread: on every change and at every heartbeat.
    connect(Rig::instance(), &Rig::rigStatusChanged, m_networkNotification.get(), &NetworkNotification::rigStatus);
    connect(Rig::instance(), &Rig::rigStatusHeartBeat, m_networkNotification.get(), &NetworkNotification::rigStatus);

    m_wsjtxWidget = new WsjtxWidget(this);
    m_wsjtxWidget->hide();
    connect(m_wsjtxWidget, &WsjtxWidget::CQSpot, m_alertEvaluator.get(), &AlertEvaluator::WSJTXCQSpot);
    connect(m_wsjtxWidget, &WsjtxWidget::CQSpot, m_networkNotification.get(), &NetworkNotification::WSJTXCQSpot);
    m_wsjtxReceiver = new WsjtxUDPReceiver(this);
    connect(m_wsjtxReceiver, &WsjtxUDPReceiver::statusReceived, m_wsjtxWidget, &WsjtxWidget::statusReceived);
    connect(m_wsjtxReceiver, &WsjtxUDPReceiver::decodeReceived, m_wsjtxWidget, &WsjtxWidget::decodeReceived);
    connectEquipment();

    refreshClubListsAtStart();
    setupStartupRecovery();
}

void MainWindow::refreshClubListsAtStart()
{
    TUVO_TRACE_ENTRY;

    // On a first run the operator has not chosen any list yet.
    if (StationProfilesManager::instance()->profileNameList().isEmpty())
        return;
    MembershipQE::instance()->updateLists();
}

void MainWindow::setupStartupRecovery()
{
    TUVO_TRACE_ENTRY;

    m_adifRecoveryManager = new AdifRecoveryManager(this);
    connect(m_adifRecoveryManager, &AdifRecoveryManager::contactsRecovered, static_cast<LogbookWidget *>(m_logbookArea),
            &LogbookWidget::updateTable);
    // Queued: the box opens from the event loop, after the recovery step that reported it returned.
    connect(m_adifRecoveryManager, &AdifRecoveryManager::problem, this, &MainWindow::showStartupAdiProblem,
            Qt::QueuedConnection);
    // Never runs once the manager is gone.
    QTimer::singleShot(10000, m_adifRecoveryManager, &AdifRecoveryManager::startStartupRecovery);
}

void MainWindow::showStartupAdiProblem(const QString &text)
{
    TUVO_TRACE_ENTRY;

    if (text.isEmpty())
        return;
    QMessageBox::warning(this, tr("Startup ADI"), text, QMessageBox::Ok);
}

void MainWindow::createMenus()
{
    const auto addAction = [this](QMenu *menu, const QString &name, const QString &text, const QString &icon,
                                  void (MainWindow::*slot)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(name);
        if (!icon.isEmpty())
            action->setIcon(QIcon::fromTheme(icon));
        connect(action, &QAction::triggered, this, slot);
        menu->addAction(action);
        return action;
    };

    QMenu *fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->setObjectName(QStringLiteral("menuFile"));
    addAction(fileMenu, QStringLiteral("actionDumpDB"), tr("Pack Data && Settings"), QString(),
              &MainWindow::showDumpDB);
    addAction(fileMenu, QStringLiteral("actionLoadDB"), tr("Unpack Data && Settings"), QString(),
              &MainWindow::showLoadDB);

    QMenu *logbookMenu = menuBar()->addMenu(tr("&Logbook"));
    logbookMenu->setObjectName(QStringLiteral("menuLogbook"));
    QAction *filters = addAction(logbookMenu, QStringLiteral("actionQSOFilters"), tr("QSO &Filters"), QString(),
                                 &MainWindow::QSOFilterSetting);
    filters->setIcon(QIcon(QStringLiteral(":/icons/filter_list-24px.svg")));

    QMenu *equipmentMenu = menuBar()->addMenu(tr("&Equipment"));
    equipmentMenu->setObjectName(QStringLiteral("menuEquipment"));
    createEquipmentMenu(equipmentMenu);

    QMenu *helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->setObjectName(QStringLiteral("menuHelp"));
    addAction(helpMenu, QStringLiteral("actionWikiHelp"), tr("&Wiki"), QStringLiteral("help"),
              &MainWindow::showWikiHelp);
    addAction(helpMenu, QStringLiteral("actionReportBug"), tr("Report &Bug..."), QString(),
              &MainWindow::showReportBug);
    addAction(helpMenu, QStringLiteral("actionMailingList"), tr("Mailing List..."), QString(),
              &MainWindow::showMailingList);
    helpMenu->addSeparator();
    addAction(helpMenu, QStringLiteral("actionWhatsNew"), tr("What's New"), QString(), &MainWindow::showWhatsNew);
    helpMenu->addSeparator();
    QAction *devTools = addAction(helpMenu, QStringLiteral("actionDeveloperTools"), tr("Developer Tools"),
                                  QStringLiteral("applications-science"), &MainWindow::showDevTools);
    devTools->setToolTip(tr("Run custom read-only SQL queries against the logbook database"));
    QAction *about = addAction(helpMenu, QStringLiteral("actionAbout"), tr("&About"), QStringLiteral("help-about"),
                               &MainWindow::showAbout);
    about->setMenuRole(QAction::AboutRole);
}

void MainWindow::createEquipmentMenu(QMenu *menu)
{
    const auto addToggle = [this, menu](const QString &name, const QString &text, void (MainWindow::*slot)()) {
        auto *action = new QAction(text, this);
        action->setObjectName(name);
        action->setCheckable(true);
        // Every change of the check state, by the operator or from code, opens or closes the device.
        connect(action, &QAction::toggled, this, slot);
        menu->addAction(action);
        return action;
    };
    m_actionConnectRig = addToggle(QStringLiteral("actionConnectRig"), tr("Connect R&ig"), &MainWindow::rigConnect);
    m_actionConnectCWKeyer = addToggle(QStringLiteral("actionConnectCWKeyer"), tr("Connect &CW Keyer"),
                                       &MainWindow::cwKeyerConnect);
    m_actionConnectRotator = addToggle(QStringLiteral("actionConnectRotator"), tr("Connect R&otator"),
                                       &MainWindow::rotConnect);
}

void MainWindow::connectEquipment()
{
    // The devices signal from their own threads: these arrive queued on the GUI thread.
    connect(Rig::instance(), &Rig::rigErrorPresent, this, &MainWindow::rigErrorHandler);
    connect(Rig::instance(), &Rig::rigCWKeyOpenRequest, this, &MainWindow::cwKeyerConnectProfile);
    connect(Rig::instance(), &Rig::rigCWKeyCloseRequest, this, &MainWindow::cwKeyerDisconnectProfile);
    connect(Rotator::instance(), &Rotator::rotErrorPresent, this, &MainWindow::rotErrorHandler);
    connect(CWKeyer::instance(), &CWKeyer::cwKeyerError, this, &MainWindow::cwKeyerErrorHandler);
}

void MainWindow::rigConnect()
{
    TUVO_TRACE_ENTRY;
    if (m_actionConnectRig->isChecked())
        Rig::instance()->open();
    else
        Rig::instance()->close();
}

void MainWindow::rotConnect()
{
    TUVO_TRACE_ENTRY;
    if (m_actionConnectRotator->isChecked())
        Rotator::instance()->open();
    else
        Rotator::instance()->close();
}

void MainWindow::cwKeyerConnect()
{
    TUVO_TRACE_ENTRY;
    if (m_actionConnectCWKeyer->isChecked())
        CWKeyer::instance()->open();
    else
        CWKeyer::instance()->close();
}

void MainWindow::cwKeyerConnectProfile(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    if (profileName.isEmpty() || profileName == QLatin1String(" "))
        return;
    CWKeyProfilesManager *profiles = CWKeyProfilesManager::instance();
    if (profiles->getProfile(profileName) == CWKeyProfile()) {
        qCWarning(lcRuntime) << "Rig request unknown CW Key Profile";
        return;
    }
    // The profile is made current before the action goes on: switching the action on first would
    // open the previous profile (or none, with an error box that switches the keyer off again).
    profiles->setCurProfile1(profileName);
    if (m_actionConnectCWKeyer->isChecked())
        cwKeyerConnect();
    else
        m_actionConnectCWKeyer->setChecked(true);
}

void MainWindow::cwKeyerDisconnectProfile(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    if (profileName.isEmpty() || profileName == QLatin1String(" "))
        return;
    CWKeyProfilesManager *profiles = CWKeyProfilesManager::instance();
    const CWKeyProfile profile = profiles->getProfile(profileName);
    if (profile == CWKeyProfile()) {
        qCWarning(lcRuntime) << "Rig requests an unknown CW Key Profile";
        return;
    }
    // A keyer the operator opened with another profile stays open.
    if (!(profile == profiles->getCurProfile1()))
        return;
    m_actionConnectCWKeyer->setChecked(false);
    cwKeyerConnect();
}

namespace {

// A modal box without parent: it shows even while the main window is hidden or minimised.
void showDeviceError(const QString &prefix, const QString &error, const QString &errorDetail)
{
    QMessageBox box(QMessageBox::Warning, QObject::tr("Tuvo Warning"),
                    prefix + error + QStringLiteral("<p>") + QObject::tr("<b>Error Detail:</b> ") + errorDetail
                        + QStringLiteral("</p>"),
                    QMessageBox::Ok);
    box.exec();
}

} // namespace

void MainWindow::rigErrorHandler(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    showDeviceError(tr("<b>Rig Error:</b> "), error, errorDetail);
    m_actionConnectRig->setChecked(false);
}

void MainWindow::rotErrorHandler(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    showDeviceError(tr("<b>Rotator Error:</b> "), error, errorDetail);
    m_actionConnectRotator->setChecked(false);
}

void MainWindow::cwKeyerErrorHandler(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    showDeviceError(tr("<b>CW Keyer Error:</b> "), error, errorDetail);
    m_actionConnectCWKeyer->setChecked(false);
}

void MainWindow::QSOFilterSetting()
{
    // The logbook's user-filter selector refreshes itself once the search and filter boxes exist.
    QSOFilterDialog dialog(this);
    dialog.exec();
}

MainWindow::~MainWindow()
{
    TUVO_TRACE_ENTRY;

    QObject::disconnect(CWKeyer::instance(), nullptr, nullptr, nullptr);
    QObject::disconnect(Rotator::instance(), nullptr, nullptr, nullptr);
    QObject::disconnect(Rig::instance(), nullptr, nullptr, nullptr);

    CWKeyer::instance()->shutdown();
    Rotator::instance()->shutdown();
    Rig::instance()->shutdown();

    QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    TUVO_TRACE_ENTRY;

    // Every panel that keeps state of its own saves it now, nested ones included.
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (auto *aware = dynamic_cast<ShutdownAwareWidget *>(widget))
            aware->finalizeBeforeAppExit();
    }
    event->accept();
}

void MainWindow::processSpotAlert(const SpotAlert &alert)
{
    TUVO_TRACE_ENTRY;

    statusBar()->showMessage(alert.ruleNameList.join(QStringLiteral(", ")) + QStringLiteral(": ")
                             + alert.spot.callsign + QStringLiteral(", ") + alert.spot.band + QStringLiteral(", ")
                             + alert.spot.modeGroupString);
}

void MainWindow::setLayoutGeometry()
{
    TUVO_TRACE_ENTRY;
}

void MainWindow::checkNewVersion()
{
    TUVO_TRACE_ENTRY;

    ReleaseCheck::checkNewVersion(this, [this](const QString &newVersion, const QString &repoName) {
        showUpdateDialog(newVersion, repoName);
    });
}

void MainWindow::restartApplication()
{
    TUVO_TRACE_ENTRY;
    AppRestart::restartApplication();
}

void MainWindow::showDumpDB()
{
    TUVO_TRACE_ENTRY;
    DatabaseTransfer::showDumpDB(this);
}

void MainWindow::showLoadDB()
{
    TUVO_TRACE_ENTRY;
    DatabaseTransfer::showLoadDB(this, [this] { restartApplication(); });
}

void MainWindow::showDevTools()
{
    TUVO_TRACE_ENTRY;
    DevToolsDialog dialog(this);
    dialog.exec();
}

void MainWindow::showAbout()
{
    TUVO_TRACE_ENTRY;
    HelpActions::showAbout(this);
}

void MainWindow::showWhatsNew()
{
    TUVO_TRACE_ENTRY;
    HelpActions::showWhatsNew();
}

void MainWindow::showWikiHelp()
{
    TUVO_TRACE_ENTRY;
    HelpActions::showWikiHelp();
}

void MainWindow::showMailingList()
{
    TUVO_TRACE_ENTRY;
    HelpActions::showMailingList();
}

void MainWindow::showReportBug()
{
    TUVO_TRACE_ENTRY;
    HelpActions::showReportBug();
}

void MainWindow::showUpdateDialog(const QString &newVersion, const QString &repoName)
{
    TUVO_TRACE_ENTRY;
    HelpActions::showUpdateDialog(newVersion, repoName);
}
