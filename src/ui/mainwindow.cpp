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
