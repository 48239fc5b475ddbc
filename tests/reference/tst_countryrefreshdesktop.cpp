// The built tuvo program on a display of its own, started on a log whose country list is due for
// its weekly refresh, against a local server that sends the first nine tenths of the country
// file, ended at a line end and announced with its true length. The program refuses it: a
// warning box at the start and a log line say so, and the list in use, its cached file and its
// date stay, so that the next start tries again. Started with "-f" (force update) on a log whose
// list is fresh, it fetches the list all the same, refuses the first 31 lines of the file the
// same way (its box names the cause), and takes the whole file.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/scopeddbconnection.h"
#include "reference/referencetables.h"
#include "service/lovdownloader.h"

using namespace ReferenceTables;

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("countryrefresh");
const QString ctyTarget = QStringLiteral("/bigcty/cty.csv");

// The country list of the log at dbPath as "entities|prefixes|entity 150's name", read on a
// connection of its own.
QString storedCountryList(const QString &dbPath)
{
    ScopedDbConnection connection(QStringLiteral("countryrefresh-reader"), dbPath);
    if (!connection.open())
        return connection.errorText();
    QSqlQuery query(connection.database());
    if (!query.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM dxcc_entities_oskv) || '|'"
                                   " || (SELECT COUNT(*) FROM dxcc_prefixes_oskv) || '|'"
                                   " || (SELECT name FROM dxcc_entities_oskv WHERE id = 150)"))
        || !query.next())
        return QStringLiteral("cannot read the country list");
    return query.value(0).toString();
}

} // namespace

class TestCountryRefreshDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cutCountryFileKeepsTheListInUse();
    void forcedUpdate_data();
    void forcedUpdate();

private:
    // The log of database: the whole country file cached and imported, dated refreshed, fetched
    // from server's address. No other list has an address.
    static bool prepareCountryList(TestDatabase &database, const HttpFixtureServer &server, const QDate &refreshed);
};

bool TestCountryRefreshDesktop::prepareCountryList(TestDatabase &database, const HttpFixtureServer &server,
                                                   const QDate &refreshed)
{
    const QByteArray whole = fixture(QStringLiteral("cty/cty.csv"));
    if (!prepareDesktopLog(database))
        return false;
    QFile cached(LogDatabase::dataDir().filePath(QStringLiteral("cty.csv")));
    if (!cached.open(QIODevice::WriteOnly) || cached.write(whole) != whole.size())
        return false;
    cached.close();
    LOVDownloader downloader;
    QSignalSpy finished(&downloader, &LOVDownloader::finished);
    downloader.loadData(downloader.source(LOVDownloader::CTY));
    return finished.count() == 1 && finished.at(0).at(0).toBool()
           && LogParam::setLOVLastUpdate(QStringLiteral("LOV/last_cty_update"), refreshed)
           && LogParam::setLOVSourceUrl(QStringLiteral("LOV/cty_url"), server.url(ctyTarget));
}

void TestCountryRefreshDesktop::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestCountryRefreshDesktop::cutCountryFileKeepsTheListInUse()
{
    const QByteArray whole = fixture(QStringLiteral("cty/cty.csv"));
    QByteArray cut = whole.left(whole.size() * 9 / 10);
    cut.truncate(cut.lastIndexOf('\n') + 1);

    // The list in use: the whole country file, cached and imported eight days ago, so that the
    // start refreshes it. No other list has an address.
    TestDatabase database;
    QVERIFY(prepareDesktopLog(database));
    {
        QFile cached(LogDatabase::dataDir().filePath(QStringLiteral("cty.csv")));
        QVERIFY(cached.open(QIODevice::WriteOnly) && cached.write(whole) == whole.size());
    }
    {
        LOVDownloader downloader;
        QSignalSpy finished(&downloader, &LOVDownloader::finished);
        downloader.loadData(downloader.source(LOVDownloader::CTY));
        QCOMPARE(finished.count(), 1);
        QVERIFY(finished.at(0).at(0).toBool());
    }
    const QDate refreshed = QDate::currentDate().addDays(-8);
    QVERIFY(LogParam::setLOVLastUpdate(QStringLiteral("LOV/last_cty_update"), refreshed));
    HttpFixtureServer server;
    QVERIFY(server.listen());
    server.setReply(ctyTarget, {200, cut});
    QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/cty_url"), server.url(ctyTarget)));
    const QString dbPath = database.dbPath();
    const QString inUse = storedCountryList(dbPath);
    QVERIFY2(inUse.startsWith(QLatin1String("340|")) && inUse.endsWith(QLatin1String("|Australia")), qPrintable(inUse));
    database.close();

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.launch({QStringLiteral("--namespace"), programNamespace}), qPrintable(desktop.errorString()));
    // The start shows the box of the failed list and goes on to its main window.
    QVERIFY2(desktop.waitForMainWindow(120000, {QStringLiteral("Tuvo Warning")}), qPrintable(desktop.errorString()));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(desktop.answeredBoxes(), QStringList{QStringLiteral("Tuvo Warning")});
    QVERIFY2(desktop.output().contains("The new list lacks 76 of the 340 entities in use"),
             desktop.output().right(3000).constData());
    QCOMPARE(desktop.stop(), 0);

    QCOMPARE(storedCountryList(dbPath), inUse);
    QCOMPARE(TestDatabase::storedSetting(dbPath, QStringLiteral("LOV/last_cty_update")).toDate(), refreshed);
    QFile cached(LogDatabase::dataDir().filePath(QStringLiteral("cty.csv")));
    QVERIFY(cached.open(QIODevice::ReadOnly));
    QCOMPARE(cached.readAll(), whole);
}

void TestCountryRefreshDesktop::forcedUpdate_data()
{
    QTest::addColumn<int>("lines");   // of the real file served; 0: all of it
    QTest::addColumn<bool>("taken");

    QTest::newRow("first 31 lines") << 31 << false;
    QTest::newRow("the whole file") << 0 << true;
}

void TestCountryRefreshDesktop::forcedUpdate()
{
    QFETCH(int, lines);
    QFETCH(bool, taken);

    const QByteArray whole = fixture(QStringLiteral("cty/cty.csv"));
    QByteArray served = whole;
    if (lines > 0) {
        qsizetype end = 0;
        for (int line = 0; line < lines; ++line)
            end = served.indexOf('\n', end) + 1;
        served.truncate(end);
    }
    served.replace("Australia", "Australia as served");

    // Refreshed yesterday: only the force fetches it.
    TestDatabase database;
    HttpFixtureServer server;
    QVERIFY(server.listen());
    server.setReply(ctyTarget, {200, served});
    const QDate refreshed = QDate::currentDate().addDays(-1);
    QVERIFY(prepareCountryList(database, server, refreshed));
    const QString dbPath = database.dbPath();
    const QString inUse = storedCountryList(dbPath);
    QVERIFY2(inUse.startsWith(QLatin1String("340|")) && inUse.endsWith(QLatin1String("|Australia")), qPrintable(inUse));
    database.close();

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
    QVERIFY2(desktop.launch({QStringLiteral("--namespace"), programNamespace, QStringLiteral("-f")}),
             qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForMainWindow(120000, {QStringLiteral("Tuvo Warning")}), qPrintable(desktop.errorString()));
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(desktop.stop(), 0);

    QFile cached(LogDatabase::dataDir().filePath(QStringLiteral("cty.csv")));
    QVERIFY(cached.open(QIODevice::ReadOnly));
    if (taken) {
        QCOMPARE(desktop.answeredBoxes(), QStringList{});
        const QString stored = storedCountryList(dbPath);
        QVERIFY2(stored.startsWith(QLatin1String("340|")) && stored.endsWith(QLatin1String("|Australia as served")),
                 qPrintable(stored));
        QCOMPARE(TestDatabase::storedSetting(dbPath, QStringLiteral("LOV/last_cty_update")).toDate(),
                 QDateTime::currentDateTimeUtc().date());
        QCOMPARE(cached.readAll(), served);
        return;
    }
    // Told like a broken download, the cause in the box; nothing changed.
    QCOMPARE(desktop.answeredBoxes(), QStringList{QStringLiteral("Tuvo Warning")});
    QVERIFY2(desktop.output().contains("The new list holds 30 rows against 340 in use"),
             desktop.output().right(3000).constData());
    QVERIFY2(desktop.output().contains("failed - the operator is warned: The new list was refused: it holds 30 rows "
                                       "against 340 in use. The list in use is kept."),
             desktop.output().right(3000).constData());
    QCOMPARE(storedCountryList(dbPath), inUse);
    QCOMPARE(TestDatabase::storedSetting(dbPath, QStringLiteral("LOV/last_cty_update")).toDate(), refreshed);
    QCOMPARE(cached.readAll(), whole);
}

QTEST_MAIN(TestCountryRefreshDesktop)
#include "tst_countryrefreshdesktop.moc"
