/*
 * Runs the application's start in a child process and drives it from inside, so tests can watch a
 * whole start from outside. On the child side, runStartupChild registers a pre-routine that, once
 * the event loop runs, installs a dialog answerer, a progress reporter and a timer that polls for
 * the main window. Each observation goes to standard error as a line beginning "DRIVER ". The
 * scenario in TUVO_STARTUP_SCENARIO decides what happens once the window shows. On the test side,
 * StartupChild starts this same executable with that environment, the offscreen platform and its
 * own XDG_DATA_HOME, then reads the driver lines back from the merged output. The free functions
 * write and query the SQLite files such a start uses.
 */
#include "common/startupchild.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <cstdio>

#include "app/startup.h"
#include "common/dialoganswerer.h"
#include "core/dbschemamigration.h"
#include "cwkey/cwkeyer.h"
#include "data/data.h"
#include "rig/rig.h"
#include "rotator/rotator.h"

// ---- child side ----------------------------------------------------------------------

namespace {

// The semaphore starts at zero, so the acquire queued in the "stuck" scenario blocks until
// chainedHandler releases it.
QSemaphore g_unblockRig;
// This is the handler that was in place before chainedHandler; it is called first so that the
// program's own message handling goes on unchanged.
QtMessageHandler g_programHandler = nullptr;

void report(const QString &line)
{
    // Each line is flushed at once, so the parent sees it even if the child is killed soon after.
    std::fprintf(stderr, "DRIVER %s\n", qPrintable(line));
    std::fflush(stderr);
}

void chainedHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (g_programHandler)
        g_programHandler(type, context, msg);
    // When this text is logged, the test is told with a TIMEOUT line, and the rig's blocked call
    // is released so its thread can end.
    if (msg.contains(QLatin1String("thread did not stop within timeout"))) {
        report(QStringLiteral("TIMEOUT ") + msg);
        g_unblockRig.release();
    }
}

void watchThread(QObject *worker, const QString &name)
{
    // A direct connection runs the lambda in the thread that emits finished, as that thread ends,
    // and not through a queue.
    QObject::connect(
        worker->thread(), &QThread::finished, worker->thread(),
        [name] { report(QStringLiteral("STOPPED ") + name); }, Qt::DirectConnection);
}

// Reports the label of every progress dialog as it is shown.
class ProgressReporter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter is installed on the application, so it sees the Show event of every object;
        // it returns false so that no event is held back.
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QProgressDialog *>(watched))
                report(QStringLiteral("PROGRESS ") + dialog->labelText());
        }
        return false;
    }
};

void onMainWindowShown(QMainWindow *window, const QByteArray &scenario)
{
    // In "hold", WINDOW is reported before any thread is watched and the window is never closed.
    if (scenario == "hold") {
        report(QStringLiteral("WINDOW"));
        return;   // stays up until the test kills the process
    }
    if (scenario == "lookups") {
        // What the operator sees first: the country of a callsign, from the lists of this start.
        for (const QString &callsign : {QStringLiteral("DL1ABC"), QStringLiteral("JA1XYZ"), QStringLiteral("OK1ABC/P")}) {
            const DxccEntity entity = Data::instance()->lookupDxcc(callsign);
            report(QStringLiteral("LOOKUP %1 %2 %3").arg(callsign).arg(entity.dxcc).arg(entity.country));
        }
    }
    if (scenario == "write") {
        // Whether the log opened for writing takes a row.
        QSqlQuery probe;
        // The query runs on the default database connection.
        report(probe.exec(QStringLiteral("INSERT INTO log_param (name, value) VALUES ('startup_probe', '1')"))
                   ? QStringLiteral("WRITE ok")
                   : QStringLiteral("WRITE refused"));
    }
    // The watches are connected before WINDOW is reported, so once the test sees WINDOW, a STOPPED
    // line follows for each of these threads that finishes.
    watchThread(CWKeyer::instance(), QStringLiteral("CWKeyer"));
    watchThread(Rotator::instance(), QStringLiteral("Rotator"));
    watchThread(Rig::instance(), QStringLiteral("Rig"));
    report(QStringLiteral("WINDOW"));
    if (scenario == "wait")
        return;   // stays up until the test signals the process
    if (scenario == "stuck") {
        g_programHandler = qInstallMessageHandler(chainedHandler);
        // The lambda is queued to the rig object, so it runs in that object's thread and blocks it
        // on the semaphore.
        QMetaObject::invokeMethod(Rig::instance(), [] { g_unblockRig.acquire(); }, Qt::QueuedConnection);
    }
    // The window closes 50 ms later; because the window is the timer's context, the call is
    // dropped if the window has already been destroyed.
    QTimer::singleShot(50, window, &QWidget::close);
}

void installDriver()
{
    const QByteArray scenario = qgetenv("TUVO_STARTUP_SCENARIO");
    auto *answerer = new DialogAnswerer(qApp);
    const QByteArray button = qgetenv("TUVO_STARTUP_BUTTON");
    // The variable holds the numeric value of a StandardButton; when it is unset, the answerer
    // keeps its own choice.
    if (!button.isEmpty())
        answerer->setMessageBoxButton(QMessageBox::StandardButton(button.toInt()));
    answerer->setObserver([](const DialogAnswerer::Answered &box) {
        if (box.className == QLatin1String("QMessageBox"))
            report(QStringLiteral("BOX %1|%2").arg(box.title, box.text));
    });
    // The progress dialogs of the list refresh end by themselves; the settings a start without
    // station asks for are declined, as they would touch the lists of these bare logs.
    answerer->setDialogHandler([](QDialog *dialog) {
        // The settings dialog is rejected, progress dialogs are left to close by themselves, and
        // every other dialog is accepted.
        if (dialog->objectName() == QLatin1String("SettingsDialog"))
            dialog->reject();
        else if (!qobject_cast<QProgressDialog *>(dialog))
            dialog->accept();
    });
    qApp->installEventFilter(new ProgressReporter(qApp));
    auto *poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, scenario] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<QMainWindow *>(widget);
            if (window && window->isVisible()) {
                // Polling stops before the scenario runs, so the window is handled only once.
                poll->stop();
                onMainWindowShown(window, scenario);
                return;
            }
        }
    });
    poll->start();
}

} // namespace

int runStartupChild(int argc, char *argv[])
{
    // A pre-routine runs when the application object is constructed, and the zero-length timer
    // then defers installDriver until the event loop runs.
    qAddPreRoutine([] { QTimer::singleShot(0, [] { installDriver(); }); });
    const int rc = runApplication(argc, argv);
    // A thread left running by the stuck scenario ends before the statics go.
    if (Rig::instance()->thread() && Rig::instance()->thread() != QThread::currentThread())
        Rig::instance()->thread()->wait(10000);
    return rc;
}

// ---- test side -----------------------------------------------------------------------

StartupChild::StartupChild(const QString &dataHome, const QByteArray &scenario, const QStringList &args, int button)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A button of 0 leaves the variable unset.
    if (button != 0)
        env.insert(QStringLiteral("TUVO_STARTUP_BUTTON"), QString::number(button));
    env.insert(QStringLiteral("TUVO_STARTUP_SCENARIO"), QString::fromLatin1(scenario));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The child is this same executable, started with the given arguments.
    m_process.start(QCoreApplication::applicationFilePath(), args);
}

bool StartupChild::waitForLine(const QString &prefix, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // All driver lines gathered so far are searched, so a line read during an earlier wait
        // matches again.
        for (const QString &line : driverLines())
            if (line.startsWith(prefix))
                return true;
        // A child that has ended without the line ends the wait at once rather than at the
        // deadline.
        if (m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(100);
    }
    return false;
}

ChildResult StartupChild::finish(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // qWait keeps this process's event loop running while it waits.
    while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
        QTest::qWait(20);
    ChildResult result;
    // A crash or a kill by a signal gives -1, so it cannot be confused with an exit code.
    result.exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    result.driverLines = driverLines();
    result.output = m_output;
    return result;
}

QStringList StartupChild::driverLines()
{
    m_output += m_process.readAll();
    QStringList lines;
    // All the output is parsed again on each call, and the seven characters of "DRIVER " are cut
    // from each matching line.
    for (const QByteArray &line : m_output.split('\n'))
        if (line.startsWith("DRIVER "))
            lines << QString::fromUtf8(line.mid(7));
    return lines;
}

void StartupChild::kill(int signalNumber)
{
    // A child that has ended has no pid (0), and kill(0) would signal every process of this
    // process group: the test runner and every test it runs at the same time.
    const qint64 pid = m_process.processId();
    if (pid <= 0)
        return;
    ::kill(pid_t(pid), signalNumber);
    // Only a kill is waited for, up to 5 s, so that finish() sees an ended process; other signals
    // return at once, since the child may handle them.
    if (signalNumber == SIGKILL)
        m_process.waitForFinished(5000);
}

QString appDataDir(const QString &dataHome)
{
    return dataHome + QStringLiteral("/vivodada/Tuvo");
}

QStringList boxes(const ChildResult &result)
{
    QStringList out;
    for (const QString &line : result.driverLines)
        if (line.startsWith(QLatin1String("BOX ")))
            out << line.mid(4);
    return out;
}

bool writeDatabase(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        // A named connection keeps the default one untouched, and the inner scope destroys the
        // database and query objects before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString &statement : statements)
            ok = ok && query.exec(statement);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return ok;
}

QStringList databaseRows(const QString &path, const QString &sql)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            // A failed query gives a single "<failed>" row, which tells it apart from a query that
            // returns no rows. Only the first column of each row is read.
            if (!query.exec(sql))
                rows << QStringLiteral("<failed>");
            while (query.next())
                rows << query.value(0).toString();
        } else {
            rows << QStringLiteral("<failed>");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return rows;
}

QStringList listAddressSettings(const QString &base, const QString &clubLogKey)
{
    // Each of the eight list addresses is base followed by its path; for the base "B", the first
    // key gets "B/cty.csv". An empty base stores empty values instead.
    QStringList statements{QStringLiteral("CREATE TABLE log_param (name TEXT PRIMARY KEY, value TEXT)")};
    const std::pair<const char *, const char *> addresses[] = {
        {"LOV/cty_url", "/cty.csv"},           {"LOV/clublogcty_url", "/cty.php"},
        {"LOV/sat_url", "/satslist.csv"},      {"LOV/sotasummits_url", "/summitslist.csv"},
        {"LOV/wwffdirectory_url", "/wwff.csv"}, {"LOV/iota_url", "/groups.json"},
        {"LOV/pota_url", "/parks.csv"},        {"LOV/membershipcontent_url", "/content.csv"},
    };
    for (const auto &[key, path] : addresses) {
        statements << QStringLiteral("INSERT INTO log_param VALUES ('%1', '%2')")
                          .arg(QLatin1String(key), base.isEmpty() ? QString() : base + QLatin1String(path));
    }
    if (!clubLogKey.isEmpty())
        statements << QStringLiteral("INSERT INTO log_param VALUES ('services/clublog/apikey', '%1')").arg(clubLogKey);
    return statements;
}

bool prepareDataDir(const QString &dataHome)
{
    const QString dir = appDataDir(dataHome);
    // The data directory is created, and then a log with empty list addresses is written in it.
    return QDir().mkpath(dir) && writeDatabase(dir + QStringLiteral("/tuvo.db"), listAddressSettings(QString()));
}

QStringList packedLog(const QString &name)
{
    // The marker table records which log this is, and schema_versions records
    // DBSchemaMigration::latestVersion as its version.
    return QStringList{QStringLiteral("CREATE TABLE marker (name TEXT)"),
                       QStringLiteral("INSERT INTO marker VALUES ('%1')").arg(name),
                       QStringLiteral("CREATE TABLE schema_versions (version INTEGER PRIMARY KEY, updated TEXT)"),
                       QStringLiteral("INSERT INTO schema_versions VALUES (%1, datetime('now'))")
                           .arg(DBSchemaMigration::latestVersion)}
           + listAddressSettings(QString())
           + QStringList{QStringLiteral("INSERT INTO log_param VALUES ('sourceplatform', 'Linux')")};
}
