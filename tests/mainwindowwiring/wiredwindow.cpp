/*
 * Builds the set-up the wired window tests share and releases it in reverse order: the recorder
 * and database first, then the device threads, the dialog answerer and the window. Two helpers
 * reopen the default log connection and build logging category names.
 */
#include "common/stored.h"
#include "wiredwindow.h"

#include <QSqlDatabase>

#include "app/startup.h"
#include "common/formtestsetup.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "cwkey/cwkeyer.h"
#include "rig/rig.h"
#include "rotator/rotator.h"

bool WiredWindow::setUp()
{
    log = std::make_unique<LogRecorder>();
    db = std::make_unique<TestDatabase>();
    if (!db->isValid())
        return false;
    TUVO_STORED(LogParam::setEnabledMemberlists({}));
    FormTestSetup::noPropagationDownloads();
    registerMetaTypes();
    startRigThread();
    startRotThread();
    startCWKeyerThread();
    // setUp returns false here, before any answerer or window is made, if any of the three device
    // threads is missing after its start call.
    if (!rigThread || !rotThread || !cwKeyerThread)
        return false;
    answerer = std::make_unique<DialogAnswerer>();
    window = std::make_unique<MainWindow>();
    return true;
}

void WiredWindow::tearDown()
{
    window.reset();
    answerer.reset();
    db.reset();
    log.reset();
}

bool reopenLog()
{
    QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    if (db.isOpen())
        return true;
    return db.open() && LogDatabase::instance()->setConnectionPragmas()
           && LogDatabase::instance()->createSQLFunctions();
}

QString cat(const char *module, const QString &suffix)
{
    return QStringLiteral("tuvo.") + QString::fromLatin1(module) + suffix;
}
