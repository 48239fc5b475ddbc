// The start-up road, run for real: each scenario starts this executable again as a child that
// runs the program's start-up with a driver attached, which answers message boxes, closes the
// main window and reports what it saw on standard error.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <csignal>
#include <cstdio>

#include "app/startup.h"
#include "common/damagedlog.h"
#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "common/tuvoprocess.h"
#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/dbschemamigration.h"
#include "core/logparam.h"
#include "core/passwordcipher.h"
#include "cwkey/cwkeyer.h"
#include "data/data.h"
#include "rig/rig.h"
#include "rotator/rotator.h"
#include "ui/dxwidget.h"

namespace {

// ---- child side ----------------------------------------------------------------------

QSemaphore g_unblockRig;
QtMessageHandler g_programHandler = nullptr;

void report(const QString &line)
{
    std::fprintf(stderr, "DRIVER %s\n", qPrintable(line));
    std::fflush(stderr);
}

void chainedHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (g_programHandler)
        g_programHandler(type, context, msg);
    if (msg.contains(QLatin1String("thread did not stop within timeout"))) {
        report(QStringLiteral("TIMEOUT ") + msg);
        g_unblockRig.release();
    }
}

void watchThread(QObject *worker, const QString &name)
{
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
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QProgressDialog *>(watched))
                report(QStringLiteral("PROGRESS ") + dialog->labelText());
        }
        return false;
    }
};

void onMainWindowShown(QMainWindow *window, const QByteArray &scenario)
{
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
        report(probe.exec(QStringLiteral("INSERT INTO log_param (name, value) VALUES ('startup_probe', '1')"))
                   ? QStringLiteral("WRITE ok")
                   : QStringLiteral("WRITE refused"));
    }
    watchThread(CWKeyer::instance(), QStringLiteral("CWKeyer"));
    watchThread(Rotator::instance(), QStringLiteral("Rotator"));
    watchThread(Rig::instance(), QStringLiteral("Rig"));
    report(QStringLiteral("WINDOW"));
    if (scenario == "wait")
        return;   // stays up until the test signals the process
    if (scenario == "stuck") {
        g_programHandler = qInstallMessageHandler(chainedHandler);
        QMetaObject::invokeMethod(Rig::instance(), [] { g_unblockRig.acquire(); }, Qt::QueuedConnection);
    }
    QTimer::singleShot(50, window, &QWidget::close);
}

void installDriver()
{
    const QByteArray scenario = qgetenv("TUVO_STARTUP_SCENARIO");
    auto *answerer = new DialogAnswerer(qApp);
    const QByteArray button = qgetenv("TUVO_STARTUP_BUTTON");
    if (!button.isEmpty())
        answerer->setMessageBoxButton(QMessageBox::StandardButton(button.toInt()));
    answerer->setObserver([](const DialogAnswerer::Answered &box) {
        if (box.className == QLatin1String("QMessageBox"))
            report(QStringLiteral("BOX %1|%2").arg(box.title, box.text));
    });
    // The progress dialogs of the list refresh end by themselves; the settings a start without
    // station asks for are declined, as they would touch the lists of these bare logs.
    answerer->setDialogHandler([](QDialog *dialog) {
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
                poll->stop();
                onMainWindowShown(window, scenario);
                return;
            }
        }
    });
    poll->start();
}

int runChild(int argc, char *argv[])
{
    qAddPreRoutine([] { QTimer::singleShot(0, [] { installDriver(); }); });
    const int rc = runApplication(argc, argv);
    // A thread left running by the stuck scenario ends before the statics go.
    if (Rig::instance()->thread() && Rig::instance()->thread() != QThread::currentThread())
        Rig::instance()->thread()->wait(10000);
    return rc;
}

// ---- test side -----------------------------------------------------------------------

struct ChildResult
{
    int exitCode = -1;
    QStringList driverLines;
    QByteArray output;
};

class Child
{
public:
    // button: the standard button the driver presses on message boxes (0: their escape or
    // default button).
    Child(const QString &dataHome, const QByteArray &scenario, const QStringList &args = {}, int button = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (button != 0)
            env.insert(QStringLiteral("TUVO_STARTUP_BUTTON"), QString::number(button));
        env.insert(QStringLiteral("TUVO_STARTUP_SCENARIO"), QString::fromLatin1(scenario));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QCoreApplication::applicationFilePath(), args);
    }

    bool waitForLine(const QString &prefix, int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            for (const QString &line : driverLines())
                if (line.startsWith(prefix))
                    return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(100);
        }
        return false;
    }

    // Runs this process's event loop meanwhile, so that a server of the test can answer.
    ChildResult finish(int timeoutMs = 40000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (m_process.state() != QProcess::NotRunning && !deadline.hasExpired())
            QTest::qWait(20);
        ChildResult result;
        result.exitCode = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
        result.driverLines = driverLines();
        result.output = m_output;
        return result;
    }

    QStringList driverLines()
    {
        m_output += m_process.readAll();
        QStringList lines;
        for (const QByteArray &line : m_output.split('\n'))
            if (line.startsWith("DRIVER "))
                lines << QString::fromUtf8(line.mid(7));
        return lines;
    }

    void kill(int signalNumber = SIGKILL)
    {
        ::kill(pid_t(m_process.processId()), signalNumber);
        if (signalNumber == SIGKILL)
            m_process.waitForFinished(5000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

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

// The first column of every row of sql in the database file at path; "<failed>" when the
// file does not open or the query fails.
QStringList databaseRows(const QString &path, const QString &sql)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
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

// The settings table with the reference-list addresses, as a database file holds it before its
// first migration; the migrations build the schema around it. The addresses lead below base,
// or nowhere when base is empty, which keeps a start away from the real list providers.
QStringList listAddressSettings(const QString &base, const QString &clubLogKey = QString())
{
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

// A data directory whose database file holds only settings that lead nowhere.
bool prepareDataDir(const QString &dataHome)
{
    const QString dir = appDataDir(dataHome);
    return QDir().mkpath(dir) && writeDatabase(dir + QStringLiteral("/tuvo.db"), listAddressSettings(QString()));
}

QByteArray testData(const QString &name)
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void normalStartStopsWorkersInOrder();
    void failureRows_data();
    void failureRows();
    void pendingImportSkipsOpenBackupAndMigration();
    void interruptedImportRestoresTheLog();
    void stuckWorkerThreadIsReported();
    void secondCopyIsRefusedEvenInAnotherNamespace();
    void credentialRegistryListsEveryService();
    void terminationSignalShutsDownInOrder();
    void firstStartOnFreshMachine();
    void damagedLogAtStart_data();
    void damagedLogAtStart();
    void interruptedExchangeSettles_data();
    void interruptedExchangeSettles();
    void packLeftoversRemovedAtStart();
    void passwordRestoreFailureSaysWhatHappened();

    void translationFileWinsOverSearch();
    void dataDirectoryTranslationBeatsResource();
    void resourceTranslationIsTheLastResort();

private:
    QString compileQm(const QString &tsName, const QString &outPath);
    QStringList installedTranslatorFiles();
    void resetTranslators();
};

void TestStartup::normalStartStopsWorkersInOrder()
{
    QTemporaryDir home;
    QVERIFY(prepareDataDir(home.path()));
    Child child(home.path(), "normal");
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QVERIFY(boxes(result).isEmpty());
    QStringList stopped;
    for (const QString &line : result.driverLines)
        if (line.startsWith(QLatin1String("STOPPED ")))
            stopped << line.mid(8);
    QCOMPARE(stopped, (QStringList{"CWKeyer", "Rotator", "Rig"}));
    QVERIFY(QFile::exists(appDataDir(home.path()) + QStringLiteral("/tuvo.db")));
}

void TestStartup::failureRows_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expectedBox");
    QTest::addColumn<int>("expectedExit");

    QTest::newRow("pending import fails") << "pending-garbage"
                                          << "Tuvo Error|Failed to process pending database import." << 1;
    QTest::newRow("database cannot be opened") << "db-is-directory"
                                               << "Tuvo Error|Could not connect to database." << 1;
    QTest::newRow("backup fails, start continues")
        << "backup-is-directory"
        << "Tuvo Error|Could not export a Tuvo database to ADIF as a backup.<p>Try to export your log to ADIF manually"
        << 0;
    QTest::newRow("migration fails") << "future-version" << "Tuvo Error|Database migration failed." << 1;
}

void TestStartup::failureRows()
{
    QFETCH(QString, setup);
    QFETCH(QString, expectedBox);
    QFETCH(int, expectedExit);

    QTemporaryDir home;
    const QString dir = appDataDir(home.path());
    QVERIFY(QDir().mkpath(dir));
    if (setup == QLatin1String("pending-garbage")) {
        QFile pending(dir + QStringLiteral("/tuvo.db.pending"));
        QVERIFY(pending.open(QIODevice::WriteOnly));
        pending.write("this is not a database");
    } else if (setup == QLatin1String("db-is-directory")) {
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/tuvo.db")));
    } else if (setup == QLatin1String("backup-is-directory")) {
        QVERIFY(prepareDataDir(home.path()));
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/tuvo_backup_%1.adx").arg(today)));
    } else if (setup == QLatin1String("future-version")) {
        QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"),
                              {"CREATE TABLE schema_versions (version INTEGER PRIMARY KEY, updated TEXT)",
                               QStringLiteral("INSERT INTO schema_versions VALUES (%1, datetime('now'))")
                                   .arg(DBSchemaMigration::latestVersion + 1)}));
    }

    Child child(home.path(), "normal");
    const ChildResult result = child.finish();
    if (boxes(result) != QStringList{expectedBox})
        qWarning().noquote() << "child output:" << QString::fromUtf8(result.output.right(4000));
    QCOMPARE(boxes(result), QStringList{expectedBox});
    QCOMPARE(result.exitCode, expectedExit);
    QCOMPARE(result.driverLines.contains(QStringLiteral("WINDOW")), expectedExit == 0);
}

void TestStartup::pendingImportSkipsOpenBackupAndMigration()
{
    QTemporaryDir home;
    const QString dir = appDataDir(home.path());
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"), {"CREATE TABLE marker (name TEXT)",
                                                             "INSERT INTO marker VALUES ('old')"}));
    // The imported file is at the current schema version, so the import road has no migration
    // to do and with it no forced backup before migrating.
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db.pending"),
                          QStringList{"CREATE TABLE marker (name TEXT)", "INSERT INTO marker VALUES ('imported')",
                                      "CREATE TABLE schema_versions (version INTEGER PRIMARY KEY, updated TEXT)",
                                      QStringLiteral("INSERT INTO schema_versions VALUES (%1, datetime('now'))")
                                          .arg(DBSchemaMigration::latestVersion)}
                              + listAddressSettings(QString())));

    // Without --import-pending too: the pending file alone decides.
    Child child(home.path(), "normal", {QStringLiteral("--force-update")});
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QVERIFY(boxes(result).isEmpty());
    QVERIFY(!QFile::exists(dir + QStringLiteral("/tuvo.db.pending")));
    // The backup of the normal road did not run.
    QVERIFY(QDir(dir).entryList({QStringLiteral("tuvo_backup_*")}).isEmpty());

    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db"), QStringLiteral("SELECT name FROM marker")),
             QStringList{QStringLiteral("imported")});
}

// A start after the program stopped in the middle of an import opens the log from before it.
void TestStartup::interruptedImportRestoresTheLog()
{
    QTemporaryDir home;
    const QString dir = appDataDir(home.path());
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db.before-import-20240105120000000"),
                          QStringList{"CREATE TABLE marker (name TEXT)", "INSERT INTO marker VALUES ('old')"}
                              + listAddressSettings(QString())));
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"), {"CREATE TABLE marker (name TEXT)",
                                                             "INSERT INTO marker VALUES ('half-imported')"}));
    QFile params(dir + QStringLiteral("/tuvo.db.pending.params"));
    QVERIFY(params.open(QIODevice::WriteOnly));
    QVERIFY(params.write("{\"parameters\": [], \"profilePorts\": []}") > 0);
    params.close();

    Child child(home.path(), "normal");
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QVERIFY(boxes(result).isEmpty());
    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db"), QStringLiteral("SELECT name FROM marker")),
             QStringList{QStringLiteral("old")});
    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db.pending.failed"), QStringLiteral("SELECT name FROM marker")),
             QStringList{QStringLiteral("half-imported")});
    QVERIFY(QDir(dir).entryList({QStringLiteral("*before-import*")}).isEmpty());
    QVERIFY(!QFile::exists(params.fileName()));
}

void TestStartup::stuckWorkerThreadIsReported()
{
    QTemporaryDir home;
    QVERIFY(prepareDataDir(home.path()));
    Child child(home.path(), "stuck");
    const ChildResult result = child.finish(60000);
    QStringList order;
    for (const QString &line : result.driverLines) {
        if (line.startsWith(QLatin1String("STOPPED ")) || line.startsWith(QLatin1String("TIMEOUT ")))
            order << line;
    }
    QVERIFY2(order.size() >= 3, qPrintable(order.join(QLatin1Char(';'))));
    QCOMPARE(order.at(0), QStringLiteral("STOPPED CWKeyer"));
    QCOMPARE(order.at(1), QStringLiteral("STOPPED Rotator"));
    QVERIFY2(order.at(2).startsWith(QLatin1String("TIMEOUT ")), qPrintable(order.at(2)));
    QVERIFY(order.at(2).contains(QLatin1String("Rig")));
    QVERIFY(result.output.contains("Rig shutdown did not finish within 5000 ms"));
}

void TestStartup::credentialRegistryListsEveryService()
{
    // This program links the application as the real one does, and uses none of the services
    // itself: each one's credentials were registered before main all the same, so deleting and
    // exporting all credentials reaches them.
    DxWidget::setCredentialDescriptors({{QStringLiteral("DXCdx.example.org:7300"), [] { return QStringLiteral("OK1ABC"); }}});
    QStringList keys;
    for (const CredentialDescriptor &descriptor : CredentialRegistry::instance()->allDescriptors())
        keys << descriptor.storageKey;
    DxWidget::setCredentialDescriptors({});
    for (const char *key : {"HamQTH", "QRZCOM", "QRZCOMAPI", "HRDLog", "Clublog", "Cloudlog", "VHC", "DXCdx.example.org:7300"})
        QVERIFY2(keys.contains(QLatin1String(key)), key);
    QCOMPARE(keys.count(QStringLiteral("HamQTH")), 1);
    QCOMPARE(keys.count(QStringLiteral("QRZCOM")), 1);
}

void TestStartup::secondCopyIsRefusedEvenInAnotherNamespace()
{
    QTemporaryDir homeA;
    QVERIFY(prepareDataDir(homeA.path()));
    Child first(homeA.path(), "hold");
    QVERIFY(first.waitForLine(QStringLiteral("WINDOW")));

    // The same user's data home: another namespace has a log of its own there, and is refused.
    Child second(homeA.path(), "normal", {QStringLiteral("--namespace"), QStringLiteral("other")});
    const ChildResult refused = second.finish();
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(boxes(refused), QStringList{QStringLiteral("Tuvo Error|Tuvo is already running")});
    QVERIFY(first.driverLines().contains(QStringLiteral("WINDOW")));

    first.kill();
    Child third(homeA.path(), "normal");
    const ChildResult started = third.finish();
    QCOMPARE(started.exitCode, 0);
    QVERIFY(boxes(started).isEmpty());
}

void TestStartup::terminationSignalShutsDownInOrder()
{
    QTemporaryDir home;
    QVERIFY(prepareDataDir(home.path()));
    Child child(home.path(), "wait");
    QVERIFY(child.waitForLine(QStringLiteral("WINDOW")));
    child.kill(SIGTERM);
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QStringList stopped;
    for (const QString &line : result.driverLines)
        if (line.startsWith(QLatin1String("STOPPED ")))
            stopped << line.mid(8);
    QCOMPARE(stopped, (QStringList{"CWKeyer", "Rotator", "Rig"}));
    // The guard leaves nothing in the temporary directory, where a cleaner could remove it.
    QCOMPARE(QDir::temp().entryList({QStringLiteral("qipc_sharedmemory_*")}, QDir::Files), QStringList());
}

void TestStartup::firstStartOnFreshMachine()
{
    const QString clubLogKey = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    HttpFixtureServer server;
    QVERIFY(server.listen());
    const std::pair<QString, QString> lists[] = {
        {"/cty.csv", "cty/cty.csv"},
        {"/cty.php?api=" + clubLogKey, "reference/clublog_cases.xml"},
        {"/satslist.csv", "reference/satslist.csv"},
        {"/summitslist.csv", "reference/sota_summits.csv"},
        {"/wwff.csv", "reference/wwff_directory.csv"},
        {"/groups.json", "reference/iota_groups.json"},
        {"/parks.csv", "reference/pota_parks.csv"},
        {"/content.csv", "reference/content.csv"},
    };
    QStringList targets;
    for (const auto &[target, fixture] : lists) {
        server.setReply(target, {200, testData(fixture), false});
        targets << target;
    }

    // Nothing in the data directory but the list addresses, which lead to the local server.
    QTemporaryDir home;
    const QString dir = appDataDir(home.path());
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"), listAddressSettings(server.url(QString()), clubLogKey)));

    Child child(home.path(), "lookups");
    const ChildResult result = child.finish(120000);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(boxes(result), QStringList());

    QStringList requested;
    for (const HttpFixtureServer::Request &request : server.requests())
        requested << QString::fromLatin1(request.target);
    QCOMPARE(requested, targets);
    QCOMPARE(result.driverLines.filter(QRegularExpression(QStringLiteral("^PROGRESS Updating"))),
             (QStringList{"PROGRESS Updating DXCC Entities (1/8) ...", "PROGRESS Updating Clublog CTY.XML (2/8) ...",
                          "PROGRESS Updating Sats Info (3/8) ...", "PROGRESS Updating SOTA Summits (4/8) ...",
                          "PROGRESS Updating WWFF Records (5/8) ...", "PROGRESS Updating IOTA Records (6/8) ...",
                          "PROGRESS Updating POTA Records (7/8) ...",
                          "PROGRESS Updating Membership Directory Records (8/8) ..."}));
    QCOMPARE(result.driverLines.filter(QRegularExpression(QStringLiteral("^LOOKUP "))),
             (QStringList{"LOOKUP DL1ABC 230 Fed. Rep. of Germany", "LOOKUP JA1XYZ 339 Japan",
                          "LOOKUP OK1ABC/P 503 Czech Republic"}));

    // The backup of the empty log: a whole ADX document without records.
    const QString backup =
        dir + QStringLiteral("/tuvo_backup_%1.adx").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), backup});
    QVERIFY(xmllint.waitForFinished(30000));
    QCOMPARE(xmllint.exitCode(), 0);
    QFile backupFile(backup);
    QVERIFY(backupFile.open(QIODevice::ReadOnly));
    const QByteArray document = backupFile.readAll();
    QVERIFY(document.contains("<ADX>"));
    QVERIFY(!document.contains("<RECORD>"));
    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db"),
                          QStringLiteral("SELECT count(*) || '|' || min(version) || '|' || max(version) FROM schema_versions")),
             QStringList{QStringLiteral("%1|1|%1").arg(DBSchemaMigration::latestVersion)});

    // The Club Log application key an earlier version kept in clear served the download and
    // then moved to the credential store: no copy is left in the log, which a pack would carry.
    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db"),
                          QStringLiteral("SELECT count(*) FROM log_param WHERE name = 'services/clublog/apikey'")),
             QStringList{QStringLiteral("0")});
    QProcess lookup;
    lookup.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("server"),
                                                 QStringLiteral("Tuvo:ClublogAppKey"), QStringLiteral("user"),
                                                 QStringLiteral("Tuvo:ClublogAppKey:application")});
    QVERIFY(lookup.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(lookup.readAllStandardOutput()), clubLogKey);
}

namespace {

// A migrated log with contacts in the data directory below dataHome, its list addresses empty
// and its last backup eight days ago, so that a start would write a backup and rotate.
bool prepareMigratedLog(const QString &dataHome)
{
    QString source;
    QTemporaryDir keep;
    {
        TestDatabase log;
        if (!log.isValid())
            return false;
        QSqlQuery insert;
        for (int i = 0; i < 30; ++i) {
            if (!insert.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode) VALUES "
                                            "('OK%1ABC', '2024-05-01T10:%2:00', '20m', 'CW')")
                                 .arg(i)
                                 .arg(i, 2, 10, QLatin1Char('0'))))
                return false;
        }
        if (!pointReferenceLists(QString()))
            return false;
        if (!LogParam::setLastBackupDate(QDate::currentDate().addDays(-8)))
            return false;
        FormTestSetup::noPropagationDownloads();
        insert.finish();
        log.close();
        source = keep.filePath(QStringLiteral("tuvo.db"));
        if (!QFile::copy(log.dbPath(), source))
            return false;
    }
    const QString dir = appDataDir(dataHome);
    return QDir().mkpath(dir) && QFile::copy(source, dir + QStringLiteral("/tuvo.db"));
}

} // namespace

// A log whose file was damaged: the start says so, where the file and its backups are, keeps
// every backup, and opens the log as the operator chooses.
void TestStartup::damagedLogAtStart_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("expectedExit");
    QTest::addColumn<QString>("expectedWrite");   // empty: no main window

    QTest::newRow("read-only, the default answer") << 0 << 0 << "WRITE refused";
    QTest::newRow("open anyway") << int(QMessageBox::Ignore) << 0 << "WRITE ok";
    QTest::newRow("quit") << int(QMessageBox::Close) << 1 << QString();
}

void TestStartup::damagedLogAtStart()
{
    QFETCH(int, button);
    QFETCH(int, expectedExit);
    QFETCH(QString, expectedWrite);

    QTemporaryDir home;
    QVERIFY(prepareMigratedLog(home.path()));
    const QString dir = appDataDir(home.path());
    const QString dbPath = dir + QStringLiteral("/tuvo.db");
    QStringList backups;
    for (int days = 20; days > 8; --days) {
        backups << QStringLiteral("tuvo_backup_%1.adx")
                       .arg(QDate::currentDate().addDays(-days).toString(QStringLiteral("yyyyMMdd")));
        QFile file(dir + QLatin1Char('/') + backups.last());
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("good backup") > 0);
    }
    QVERIFY(damageDatabasePage(dbPath, QStringLiteral("contacts"), QStringLiteral("leaf"), 8, 8));
    const QByteArray damaged = fileHash(dbPath);

    Child child(home.path(), "write", {}, button);
    const ChildResult result = child.finish();
    if (result.exitCode != expectedExit)
        qWarning().noquote() << "child output:" << QString::fromUtf8(result.output.right(4000));

    const QStringList shown = boxes(result);
    QCOMPARE(shown.size(), 1);
    const QString box = shown.constFirst();
    QVERIFY2(box.startsWith(QLatin1String("Tuvo Error|<b>The log file is damaged.</b>")), qPrintable(box));
    QVERIFY2(box.contains(QDir::toNativeSeparators(dbPath)), qPrintable(box));
    QVERIFY2(box.contains(QStringLiteral("The last good backups are in %1:").arg(QDir::toNativeSeparators(dir))),
             qPrintable(box));
    // The newest first.
    QVERIFY2(box.contains(backups.at(11) + QStringLiteral("<br>") + backups.at(10)), qPrintable(box));

    QCOMPARE(result.exitCode, expectedExit);
    QCOMPARE(result.driverLines.contains(QStringLiteral("WINDOW")), !expectedWrite.isEmpty());
    if (!expectedWrite.isEmpty())
        QVERIFY2(result.driverLines.contains(expectedWrite), qPrintable(result.driverLines.join(QLatin1Char(';'))));

    // Every backup stays as it was, and none of the damaged log is added.
    QStringList found = QDir(dir).entryList({QStringLiteral("tuvo_backup_*")}, QDir::Files, QDir::Name);
    QCOMPARE(found, backups);
    for (const QString &name : std::as_const(backups)) {
        QFile file(dir + QLatin1Char('/') + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("good backup"));
    }
    // Read-only or quit: not a byte of the damaged file changed.
    if (expectedWrite != QLatin1String("WRITE ok"))
        QCOMPARE(fileHash(dbPath), damaged);
}

namespace {

// A log as an unpack leaves it to be imported: at the current schema version, with the rows of
// a pack, holding one marker row named name.
QStringList packedLog(const QString &name)
{
    return QStringList{QStringLiteral("CREATE TABLE marker (name TEXT)"),
                       QStringLiteral("INSERT INTO marker VALUES ('%1')").arg(name),
                       QStringLiteral("CREATE TABLE schema_versions (version INTEGER PRIMARY KEY, updated TEXT)"),
                       QStringLiteral("INSERT INTO schema_versions VALUES (%1, datetime('now'))")
                           .arg(DBSchemaMigration::latestVersion)}
           + listAddressSettings(QString())
           + QStringList{QStringLiteral("INSERT INTO log_param VALUES ('sourceplatform', 'Linux')")};
}

const QString keptLogName = QStringLiteral("tuvo.db.before-import-20240105120000000");

} // namespace

// The exchange of the log for an imported one, stopped by a kill at each of its steps (the files
// as the kill leaves them, made by hand): two starts later the newest complete log is in use,
// and nothing of the exchange is left over.
void TestStartup::interruptedExchangeSettles_data()
{
    QTest::addColumn<QString>("dbFile");        // what is in tuvo.db: old, imported, half, none
    QTest::addColumn<bool>("keptOld");          // the old log set aside under its time
    QTest::addColumn<bool>("pending");          // the unpacked log still waiting as tuvo.db.pending
    QTest::addColumn<QString>("record");        // the record of the exchange; empty: none
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<bool>("failedKept");       // the half-imported log kept as tuvo.db.pending.failed

    const QString swapping = QStringLiteral("swapping\n") + keptLogName;
    QTest::newRow("recorded, nothing moved yet") << "old" << false << true << swapping << "imported" << false;
    QTest::newRow("old log set aside, pending not moved in") << "none" << true << true << swapping << "imported"
                                                             << false;
    QTest::newRow("pending moved in, not yet recorded") << "imported" << true << false << swapping << "imported"
                                                        << false;
    QTest::newRow("imported log being set up") << "half" << true << false << QStringLiteral("importing\n") + keptLogName
                                               << "old" << true;
    QTest::newRow("import complete, old log not yet removed")
        << "imported" << true << false << QStringLiteral("done\n") + keptLogName << "imported" << false;
    QTest::newRow("first import on this machine being set up")
        << "half" << false << false << QStringLiteral("importing\n") << "half" << false;
    QTest::newRow("record naming no step") << "old" << false << false << "left by something else" << "old" << false;
    // What an older version leaves when killed between its two moves: no record at all.
    QTest::newRow("unrecorded, stopped between the two moves") << "none" << true << true << QString() << "imported"
                                                               << false;
}

void TestStartup::interruptedExchangeSettles()
{
    QFETCH(QString, dbFile);
    QFETCH(bool, keptOld);
    QFETCH(bool, pending);
    QFETCH(QString, record);
    QFETCH(QString, inUse);
    QFETCH(bool, failedKept);

    QTemporaryDir home;
    const QString dir = appDataDir(home.path());
    QVERIFY(QDir().mkpath(dir));
    const QStringList oldLog = QStringList{QStringLiteral("CREATE TABLE marker (name TEXT)"),
                                           QStringLiteral("INSERT INTO marker VALUES ('old')")}
                               + listAddressSettings(QString());
    if (dbFile == QLatin1String("old"))
        QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"), oldLog));
    else if (dbFile != QLatin1String("none"))
        QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"), packedLog(dbFile)));
    if (keptOld)
        QVERIFY(writeDatabase(dir + QLatin1Char('/') + keptLogName, oldLog));
    if (pending)
        QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db.pending"), packedLog(QStringLiteral("imported"))));
    if (!record.isEmpty()) {
        QFile state(dir + QStringLiteral("/tuvo.db.import-state"));
        QVERIFY(state.open(QIODevice::WriteOnly));
        QVERIFY(state.write(record.toUtf8() + '\n') > 0);
    }

    for (const char *start : {"first start", "second start"}) {
        Child child(home.path(), "normal");
        const ChildResult result = child.finish();
        if (result.exitCode != 0 || !boxes(result).isEmpty())
            qWarning().noquote() << start << "output:" << QString::fromUtf8(result.output.right(4000));
        QVERIFY2(boxes(result).isEmpty(), start);
        QVERIFY2(result.exitCode == 0, start);
        QVERIFY2(databaseRows(dir + QStringLiteral("/tuvo.db"), QStringLiteral("SELECT name FROM marker"))
                     == QStringList{inUse},
                 start);
    }
    QStringList leftOver = QDir(dir).entryList({QStringLiteral("tuvo.db.*")}, QDir::Files);
    leftOver.removeIf([](const QString &name) { return name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm")); });
    QCOMPARE(leftOver, failedKept ? QStringList{QStringLiteral("tuvo.db.pending.failed")} : QStringList());
    if (failedKept) {
        QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db.pending.failed"), QStringLiteral("SELECT name FROM marker")),
                 QStringList{QStringLiteral("half")});
    }
}

// A kill during a pack left the sealed credentials and the platform name in the live log: the
// next start removes them.
void TestStartup::packLeftoversRemovedAtStart()
{
    QTemporaryDir home;
    QVERIFY(prepareMigratedLog(home.path()));
    const QString dbPath = appDataDir(home.path()) + QStringLiteral("/tuvo.db");
    QVERIFY(writeDatabase(dbPath, {"INSERT INTO log_param (name, value) VALUES ('security/encryptedpasswords', 'UE1HUg==')",
                                   "INSERT INTO log_param (name, value) VALUES ('sourceplatform', 'Linux')"}));

    Child child(home.path(), "normal");
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(databaseRows(dbPath, QStringLiteral("SELECT name FROM log_param WHERE name IN "
                                                 "('security/encryptedpasswords', 'sourceplatform')")),
             QStringList());
}

// The passphrase kept by the unpack does not open the packed passwords: the import goes on, the
// passwords stored on this computer stay, and the warning says so.
void TestStartup::passwordRestoreFailureSaysWhatHappened()
{
    QTemporaryDir home;
    const QString dir = appDataDir(home.path());
    QVERIFY(QDir().mkpath(dir));
    QByteArray sealed;
    QVERIFY(PasswordCipher::encrypt(QStringLiteral("pack pass"), QByteArrayLiteral("{\"credentials\":[],\"padding\":\"\"}"),
                                    sealed));
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db.pending"),
                          packedLog(QStringLiteral("imported"))
                              << QStringLiteral("INSERT INTO log_param VALUES ('security/encryptedpasswords', '%1')")
                                     .arg(QString::fromLatin1(sealed.toBase64()))));

    // The child runs as "Tuvo", and so reads and writes the credentials of that name.
    const QString ownName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    const auto restoreName = qScopeGuard([&ownName] { QCoreApplication::setApplicationName(ownName); });
    CredentialStore *store = CredentialStore::instance();
    QVERIFY(store->saveImportPassphrase(QStringLiteral("not the pack's passphrase")));
    QCOMPARE(store->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("stored here")), 0);
    const auto forget = qScopeGuard([store] {
        store->deletePassword(QStringLiteral("LoTW"), QStringLiteral("op1"));
        store->deleteImportPassphrase();
    });

    Child child(home.path(), "normal");
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(boxes(result),
             QStringList{QStringLiteral("Tuvo Warning|The database was imported successfully, but the passwords packed "
                                        "with it could not be restored (decryption failed or the data is corrupted). "
                                        "The passwords stored on this computer were left as they were; enter any that "
                                        "are missing in Settings.")});
    QCOMPARE(store->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("stored here"));
    QCOMPARE(store->getImportPassphrase(), QString());
    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db"), QStringLiteral("SELECT name FROM marker")),
             QStringList{QStringLiteral("imported")});
}

QString TestStartup::compileQm(const QString &tsName, const QString &outPath)
{
    const QString ts = QStringLiteral(TUVO_TEST_DATA_DIR "/i18n/") + tsName;
    QDir().mkpath(QFileInfo(outPath).path());
    QProcess lrelease;
    lrelease.start(QStringLiteral(LRELEASE_BINARY), {QStringLiteral("-silent"), ts, QStringLiteral("-qm"), outPath});
    if (!lrelease.waitForFinished(30000) || lrelease.exitCode() != 0)
        return {};
    return outPath;
}

QStringList TestStartup::installedTranslatorFiles()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList files;
    for (QTranslator *translator : qApp->findChildren<QTranslator *>())
        files << translator->filePath();
    return files;
}

void TestStartup::resetTranslators()
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TestStartup::translationFileWinsOverSearch()
{
    QTemporaryDir home;
    TestDatabase::useDataDir(home.path());
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QVERIFY(!compileQm(QStringLiteral("probe_datadir.ts"), dataDir + QStringLiteral("/i18n/tuvo_de.qm")).isEmpty());
    const QString external = compileQm(QStringLiteral("probe_external.ts"), home.path() + QStringLiteral("/ext.qm"));
    QVERIFY(!external.isEmpty());

    resetTranslators();
    setupTranslator(qApp, QStringLiteral("de"), external);
    QCOMPARE(QCoreApplication::translate("Probe", "hello"), QStringLiteral("from-external"));
    const QStringList files = installedTranslatorFiles();
    QVERIFY(files.contains(external));
    QVERIFY(!files.contains(dataDir + QStringLiteral("/i18n/tuvo_de.qm")));
    QVERIFY(!files.contains(QStringLiteral(":/i18n/tuvo_de.qm")));
    resetTranslators();
}

void TestStartup::dataDirectoryTranslationBeatsResource()
{
    QTemporaryDir home;
    TestDatabase::useDataDir(home.path());
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QString qm = compileQm(QStringLiteral("probe_datadir.ts"), dataDir + QStringLiteral("/i18n/tuvo_de.qm"));
    QVERIFY(!qm.isEmpty());

    resetTranslators();
    // A missing external file falls through to the search; "de_AT" is cut back to "de".
    setupTranslator(qApp, QStringLiteral("de_AT"), home.path() + QStringLiteral("/missing.qm"));
    QCOMPARE(QCoreApplication::translate("Probe", "hello"), QStringLiteral("from-datadir"));
    QVERIFY(installedTranslatorFiles().contains(qm));
    resetTranslators();
}

void TestStartup::resourceTranslationIsTheLastResort()
{
    QTemporaryDir home;
    TestDatabase::useDataDir(home.path());
    resetTranslators();
    setupTranslator(qApp, QStringLiteral("de"), QString());
    QVERIFY(installedTranslatorFiles().contains(QStringLiteral(":/i18n/tuvo_de.qm")));
    QCOMPARE(QCoreApplication::translate("Probe", "hello"), QStringLiteral("hello"));
    resetTranslators();
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("TUVO_STARTUP_SCENARIO"))
        return runChild(argc, argv);

    QApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
