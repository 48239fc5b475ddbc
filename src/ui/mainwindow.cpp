#include "ui/mainwindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSplitter>
#include <QSqlDatabase>

#include "core/debuglog.h"
#include "cwkey/cwkeyer.h"
#include "rig/rig.h"
#include "rotator/rotator.h"
#include "ui/newcontactwidget.h"
#include "ui/shutdownawarewidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.mainwindow")

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    TUVO_TRACE_ENTRY;

    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Tuvo"));
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("centralSplitter"));
    auto *logbookPlaceholder = new QLabel(tr("Logbook"), splitter);
    logbookPlaceholder->setAlignment(Qt::AlignCenter);
    m_logbookArea = logbookPlaceholder;
    m_formArea = new NewContactWidget(splitter);
    splitter->addWidget(m_logbookArea);
    splitter->addWidget(m_formArea);
    setCentralWidget(splitter);
    resize(1024, 700);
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

void MainWindow::setLayoutGeometry()
{
    TUVO_TRACE_ENTRY;
}

void MainWindow::checkNewVersion()
{
    TUVO_TRACE_ENTRY;
}
