// The start-up road, run for real: each scenario starts this executable again as a child that
// runs the program's start-up with a driver attached, which answers message boxes, closes the
// main window and reports what it saw on standard error. Here: a start and an end in order, the
// failures that stop a start, a second copy, the first start on a fresh machine and the choice
// of the translation.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "app/startup.h"
#include "common/httpfixtureserver.h"
#include "common/startupchild.h"
#include "common/testdatabase.h"
#include "core/credentialregistry.h"
#include "core/dbschemamigration.h"
#include "ui/dxwidget.h"

namespace {

// Reads a fixture from the test data folder; a missing file gives an empty array.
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
    void stuckWorkerThreadIsReported();
    void secondCopyIsRefusedEvenInAnotherNamespace();
    void credentialRegistryListsEveryService();
    void terminationSignalShutsDownInOrder();
    void firstStartOnFreshMachine();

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
    // Each scenario gets its own temporary home, so no two children share a data directory.
    QTemporaryDir home;
    QVERIFY(prepareDataDir(home.path()));
    StartupChild child(home.path(), "normal");
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    QVERIFY(boxes(result).isEmpty());
    // Cutting off the 8-character "STOPPED " prefix leaves only the worker names, in the order
    // they stopped.
    QStringList stopped;
    for (const QString &line : result.driverLines)
        if (line.startsWith(QLatin1String("STOPPED ")))
            stopped << line.mid(8);
    QCOMPARE(stopped, (QStringList{"CWKeyer", "Rotator", "Rig"}));
    // A clean start leaves the database file in the data directory.
    QVERIFY(QFile::exists(appDataDir(home.path()) + QStringLiteral("/tuvo.db")));
}

void TestStartup::failureRows_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("expectedBox");
    QTest::addColumn<int>("expectedExit");

    // Each row names a data-directory setup, the one box expected as title and text joined by a
    // bar, and the exit code; only the backup failure lets the start carry on to exit 0.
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
        // A pending import file that is not a database makes the import fail.
        QFile pending(dir + QStringLiteral("/tuvo.db.pending"));
        QVERIFY(pending.open(QIODevice::WriteOnly));
        pending.write("this is not a database");
    } else if (setup == QLatin1String("db-is-directory")) {
        // A directory standing where the database file belongs cannot be opened as a database.
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/tuvo.db")));
    } else if (setup == QLatin1String("backup-is-directory")) {
        // The database itself is prepared normally; only today's backup path is blocked by a
        // directory of that name.
        QVERIFY(prepareDataDir(home.path()));
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/tuvo_backup_%1.adx").arg(today)));
    } else if (setup == QLatin1String("future-version")) {
        // A schema version one above the newest known version cannot be migrated.
        QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"),
                              {"CREATE TABLE schema_versions (version INTEGER PRIMARY KEY, updated TEXT)",
                               QStringLiteral("INSERT INTO schema_versions VALUES (%1, datetime('now'))")
                                   .arg(DBSchemaMigration::latestVersion + 1)}));
    }

    StartupChild child(home.path(), "normal");
    const ChildResult result = child.finish();
    // Prints the tail of the child's output only on a mismatch, to show why the boxes differ.
    if (boxes(result) != QStringList{expectedBox})
        qWarning().noquote() << "child output:" << QString::fromUtf8(result.output.right(4000));
    QCOMPARE(boxes(result), QStringList{expectedBox});
    QCOMPARE(result.exitCode, expectedExit);
    // The main window appears exactly when the start succeeds.
    QCOMPARE(result.driverLines.contains(QStringLiteral("WINDOW")), expectedExit == 0);
}

void TestStartup::stuckWorkerThreadIsReported()
{
    QTemporaryDir home;
    QVERIFY(prepareDataDir(home.path()));
    StartupChild child(home.path(), "stuck");
    const ChildResult result = child.finish();
    QStringList order;
    // Stop and timeout lines go into one list, so their relative order is kept.
    for (const QString &line : result.driverLines) {
        if (line.startsWith(QLatin1String("STOPPED ")) || line.startsWith(QLatin1String("TIMEOUT ")))
            order << line;
    }
    QVERIFY2(order.size() >= 3, qPrintable(order.join(QLatin1Char(';'))));
    // The first two workers stop normally, then the Rig times out and the log states the 5000 ms
    // limit.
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
    // Clears the descriptor again, so later tests see the registry without it.
    DxWidget::setCredentialDescriptors({});
    for (const char *key : {"HamQTH", "QRZCOM", "QRZCOMAPI", "HRDLog", "Clublog", "Cloudlog", "VHC", "DXCdx.example.org:7300"})
        QVERIFY2(keys.contains(QLatin1String(key)), key);
    // Each of these keys appears exactly once, so no service was registered twice.
    QCOMPARE(keys.count(QStringLiteral("HamQTH")), 1);
    QCOMPARE(keys.count(QStringLiteral("QRZCOM")), 1);
}

void TestStartup::secondCopyIsRefusedEvenInAnotherNamespace()
{
    QTemporaryDir homeA;
    QVERIFY(prepareDataDir(homeA.path()));
    // The "hold" child keeps running with its window open while the second copy tries to start.
    StartupChild first(homeA.path(), "hold");
    QVERIFY(first.waitForLine(QStringLiteral("WINDOW")));

    // The same user's data home: another namespace has a log of its own there, and is refused.
    StartupChild second(homeA.path(), "normal", {QStringLiteral("--namespace"), QStringLiteral("other")});
    const ChildResult refused = second.finish();
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(boxes(refused), QStringList{QStringLiteral("Tuvo Error|Tuvo is already running")});
    // The first copy is still running after the refusal.
    QVERIFY(first.driverLines().contains(QStringLiteral("WINDOW")));

    // Once the holding copy is killed, a third start goes through without any box.
    first.kill();
    StartupChild third(homeA.path(), "normal");
    const ChildResult started = third.finish();
    QCOMPARE(started.exitCode, 0);
    QVERIFY(boxes(started).isEmpty());
}

void TestStartup::terminationSignalShutsDownInOrder()
{
    QTemporaryDir home;
    QVERIFY(prepareDataDir(home.path()));
    // The "wait" child keeps its window open until it gets a signal.
    StartupChild child(home.path(), "wait");
    QVERIFY(child.waitForLine(QStringLiteral("WINDOW")));
    // SIGTERM goes to the child, which must still stop its workers in order and exit with 0.
    child.kill(SIGTERM);
    const ChildResult result = child.finish();
    QCOMPARE(result.exitCode, 0);
    // The log names who sent the signal: this test.
    const QByteArray said = "Termination signal 15 from process " + QByteArray::number(QCoreApplication::applicationPid());
    QVERIFY2(result.output.contains(said), result.output.right(4000).constData());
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
    // A 40-character application key that the cty.php download must carry and that afterwards has
    // to turn up in the credential store.
    const QString clubLogKey = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    HttpFixtureServer server;
    QVERIFY(server.listen());
    // Each path on the local server maps to a fixture file; the order of this list is also the
    // order in which the requests must arrive.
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
    // The database holds only settings that point the list downloads at the server's base address,
    // plus the key.
    QVERIFY(writeDatabase(dir + QStringLiteral("/tuvo.db"), listAddressSettings(server.url(QString()), clubLogKey)));

    StartupChild child(home.path(), "lookups");
    // The larger limit given to finish covers the download and import of all eight lists.
    const ChildResult result = child.finish(400000);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(boxes(result), QStringList());

    QStringList requested;
    for (const HttpFixtureServer::Request &request : server.requests())
        requested << QString::fromLatin1(request.target);
    // Every list is requested exactly once, in the order listed above.
    QCOMPARE(requested, targets);
    // The progress lines count from 1 to 8 in the same order as the requests.
    QCOMPARE(result.driverLines.filter(QRegularExpression(QStringLiteral("^PROGRESS Updating"))),
             (QStringList{"PROGRESS Updating DXCC Entities (1/8) ...", "PROGRESS Updating Clublog CTY.XML (2/8) ...",
                          "PROGRESS Updating Sats Info (3/8) ...", "PROGRESS Updating SOTA Summits (4/8) ...",
                          "PROGRESS Updating WWFF Records (5/8) ...", "PROGRESS Updating IOTA Records (6/8) ...",
                          "PROGRESS Updating POTA Records (7/8) ...",
                          "PROGRESS Updating Membership Directory Records (8/8) ..."}));
    // Each lookup line gives a call, a numeric entity code and the entity name, all of which must
    // come from the imported lists.
    QCOMPARE(result.driverLines.filter(QRegularExpression(QStringLiteral("^LOOKUP "))),
             (QStringList{"LOOKUP DL1ABC 230 Fed. Rep. of Germany", "LOOKUP JA1XYZ 339 Japan",
                          "LOOKUP OK1ABC/P 503 Czech Republic"}));

    // The backup of the empty log: a whole ADX document without records.
    const QString backup =
        dir + QStringLiteral("/tuvo_backup_%1.adx").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // xmllint with --noout only parses the backup, so exit code 0 means it is well-formed XML.
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), backup});
    QVERIFY(xmllint.waitForFinished(30000));
    QCOMPARE(xmllint.exitCode(), 0);
    QFile backupFile(backup);
    QVERIFY(backupFile.open(QIODevice::ReadOnly));
    const QByteArray document = backupFile.readAll();
    QVERIFY(document.contains("<ADX>"));
    QVERIFY(!document.contains("<RECORD>"));
    // One row per schema version from 1 up to the latest, so the count equals latestVersion.
    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db"),
                          QStringLiteral("SELECT count(*) || '|' || min(version) || '|' || max(version) FROM schema_versions")),
             QStringList{QStringLiteral("%1|1|%1").arg(DBSchemaMigration::latestVersion)});

    // The Club Log application key an earlier version kept in clear served the download and
    // then moved to the credential store: no copy is left in the log, which a pack would carry.
    QCOMPARE(databaseRows(dir + QStringLiteral("/tuvo.db"),
                          QStringLiteral("SELECT count(*) FROM log_param WHERE name = 'services/clublog/apikey'")),
             QStringList{QStringLiteral("0")});
    // The key must now sit in the system secret store under the program's server and user
    // attributes, and its output must be the key exactly.
    QProcess lookup;
    lookup.start(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("server"),
                                                 QStringLiteral("Tuvo:ClublogAppKey"), QStringLiteral("user"),
                                                 QStringLiteral("Tuvo:ClublogAppKey:application")});
    QVERIFY(lookup.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(lookup.readAllStandardOutput()), clubLogKey);
}

QString TestStartup::compileQm(const QString &tsName, const QString &outPath)
{
    // Builds a .qm file from a test .ts file with lrelease; it returns the output path, or an
    // empty string when lrelease fails or takes longer than 30 seconds.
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
    // Runs pending deferred deletions first, so translators already scheduled for deletion are not
    // counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList files;
    // Only translators parented to the application object are found.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>())
        files << translator->filePath();
    return files;
}

void TestStartup::resetTranslators()
{
    // Removes and deletes every translator child of the application, so each test starts with no
    // translation installed.
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

void TestStartup::translationFileWinsOverSearch()
{
    QTemporaryDir home;
    TestDatabase::useDataDir(home.path());
    // These names shape the AppLocalDataLocation path where the data-directory translation is
    // placed.
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Two candidates are made: one in the data directory's i18n folder and one passed as an
    // explicit file.
    QVERIFY(!compileQm(QStringLiteral("probe_datadir.ts"), dataDir + QStringLiteral("/i18n/tuvo_de.qm")).isEmpty());
    const QString external = compileQm(QStringLiteral("probe_external.ts"), home.path() + QStringLiteral("/ext.qm"));
    QVERIFY(!external.isEmpty());

    resetTranslators();
    // With an explicit file that exists, only that file is installed, and neither the
    // data-directory nor the resource translation is.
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
    // With no external file and no data-directory copy in the fresh home, the resource file is
    // installed; it has no translation for the Probe string, so the string comes back unchanged.
    setupTranslator(qApp, QStringLiteral("de"), QString());
    QVERIFY(installedTranslatorFiles().contains(QStringLiteral(":/i18n/tuvo_de.qm")));
    QCOMPARE(QCoreApplication::translate("Probe", "hello"), QStringLiteral("hello"));
    resetTranslators();
}

TUVO_STARTUP_TEST_MAIN(TestStartup)

#include "tst_startup.moc"
