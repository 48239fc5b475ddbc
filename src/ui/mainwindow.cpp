#include "ui/mainwindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSplitter>
#include <QSqlDatabase>
#include <QStatusBar>

#include "core/alertevaluator.h"
#include "core/debuglog.h"
#include "core/networknotification.h"
#include "core/wsjtxudpreceiver.h"
#include "cwkey/cwkeyer.h"
#include "rig/rig.h"
#include "rotator/rotator.h"
#include "ui/logbookwidget.h"
#include "ui/newcontactwidget.h"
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
}
