#include "ui/mainwindow.h"

#include <QLabel>
#include <QSqlDatabase>

#include "core/debuglog.h"
#include "cwkey/cwkeyer.h"
#include "rig/rig.h"
#include "rotator/rotator.h"

TUVO_LOGGING_MODULE("tuvo.ui.mainwindow")

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    TUVO_TRACE_ENTRY;

    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Tuvo"));
    auto *placeholder = new QLabel(tr("Tuvo"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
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

void MainWindow::setLayoutGeometry()
{
    TUVO_TRACE_ENTRY;
}

void MainWindow::checkNewVersion()
{
    TUVO_TRACE_ENTRY;
}
