/*
 * Drives LOVDownloader against a local HttpFixtureServer and one TestDatabase kept for the whole
 * run. Before each test, reset() empties the list tables, their settings and the data directory. A
 * fresh server then starts, every list's address is pointed at it and the Club Log key is saved
 * again. seed() puts a list in use the way a past update would: it caches a file, imports it
 * through loadData() and dates it. runUpdate() runs one update to its end and reduces its signals
 * to a number. Most tests end by comparing the cached file, the stored date and the table rows
 * with the values from before the update.
 */
#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "common/httpfixtureserver.h"
#include "common/memorypeak.h"
#include "common/scopedanswerlimits.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "service/clublog/clublogbase.h"
#include "service/lovdownloader.h"
#include "referencetables.h"

using namespace ReferenceTables;

namespace {

// Sent as the api query of the Club Log address, so Club Log targets in these tests end in "?api="
// plus this key. Several tests check that it never appears in a logged message.
const QString clubLogKey = QStringLiteral("0123456789abcdef0123456789abcdef01234567");

// Runs the system gzip writing to standard output. "-n" leaves out the file name and time stamp,
// so equal input gives equal bytes and compressed fixtures can be compared with cached files.
QByteArray gzip(const QByteArray &data)
{
    QProcess process;
    process.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-n")});
    process.waitForStarted();
    process.write(data);
    process.closeWriteChannel();
    process.waitForFinished();
    return process.readAllStandardOutput();
}

// "<missing>" cannot be mistaken for real content, not even for an empty file, so a test can tell
// that no cache file was written.
QByteArray readFile(const QString &name)
{
    QFile file(LogDatabase::dataDir().filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Truncates any earlier file. Returns true only when every byte was written.
bool writeFile(const QString &name, const QByteArray &content)
{
    QFile file(LogDatabase::dataDir().filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Sorting on the first two columns makes the row list independent of storage order, so before and
// after snapshots compare equal when nothing changed.
QStringList tableRows(const QString &table)
{
    return rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table));
}

// Local date, used for seeding dates; a date stored by a download is compared with todayUtc()
// instead.
QDate daysAgo(int days)
{
    return QDate::currentDate().addDays(-days);
}

QDate todayUtc()
{
    return QDateTime::currentDateTimeUtc().date();
}

// What a list is served as, where it is cached, and a good content for it.
struct ListCase
{
    // The kind of list, which selects the downloader's source definition.
    LOVDownloader::SourceType type;
    // Path the fixture server answers for this list; Club Log requests add the api query to it.
    QString target;
    // Set into the cache by seed() before the import, and later compared with the cache file to
    // show that nothing overwrote it.
    QByteArray goodContent;   // as served and as cached
};

// Club Log's list is XML: the generated entity elements go between this head and the tail below.
const QByteArray clubLogHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<clublog>\n<entities>\n";
const QByteArray clubLogTail = "</entities>\n</clublog>\n";

// One entity of a country list (CTY or CLUBLOGCTY) as its line; retired: marked deleted (Club Log).
QByteArray countryEntity(LOVDownloader::SourceType type, int id, bool retired = false)
{
    // For id 7 the CTY line is "P7,Land 7,7,EU,14,27,50.00,-10.00,-1.0,P7 =P7X;". The Club Log
    // form is an entity element with adif 7, name "LAND 7" and deleted set from retired. retired
    // has no effect on a CTY line.
    const QByteArray n = QByteArray::number(id);
    if (type == LOVDownloader::CTY)
        return "P" + n + ",Land " + n + "," + n + ",EU,14,27,50.00,-10.00,-1.0,P" + n + " =P" + n + "X;\n";
    return "<entity><adif>" + n + "</adif><name>LAND " + n + "</name><prefix>P" + n + "</prefix><deleted>"
           + (retired ? "true" : "false") + "</deleted><cqz>14</cqz><cont>EU</cont></entity>\n";
}

// A country list of these entities, in the form it is served in.
QByteArray countryList(LOVDownloader::SourceType type, const QList<int> &ids, const QList<int> &retired = {})
{
    // Only the Club Log form is wrapped in the XML head and tail; a CTY list is the bare lines.
    QByteArray list = type == LOVDownloader::CLUBLOGCTY ? clubLogHead : QByteArray();
    for (const int id : ids)
        list += countryEntity(type, id, retired.contains(id));
    if (type == LOVDownloader::CLUBLOGCTY)
        list += clubLogTail;
    return list;
}

// Both ends are included: range(1, 3) gives 1, 2, 3. A first above last gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids << id;
    return ids;
}

// A list of the kind with the given number of rows, each row its own line (the Club Log list:
// one entity a line), in the form the list is served in.
QByteArray listOfRows(LOVDownloader::SourceType type, int rows)
{
    // Both country forms delegate, one entity to a line, so rows here means entities.
    if (type == LOVDownloader::CTY || type == LOVDownloader::CLUBLOGCTY)
        return countryList(type, range(1, rows));

    QByteArray list;
    switch (type) {
    case LOVDownloader::SOTASUMMITS:
        // The SOTA list carries a title line before its header, as the real one does.
        list = "SOTA Summits List (Date=01/04/2026)\n"
               "SummitCode,AssociationName,RegionName,SummitName,AltM,AltFt,GridRef1,GridRef2,Longitude,Latitude,"
               "Points,BonusPoints,ValidFrom,ValidTo\n";
        break;
    case LOVDownloader::WWFFDIRECTORY:
        list = "reference,status,name,program,dxcc,state,county,continent,iota,iaruLocator,latitude,longitude,"
               "IUCNcat,validFrom,validTo\n";
        break;
    case LOVDownloader::POTADIRECTORY:
        list = "reference,name,active,entityId,locationDesc,latitude,longitude,grid\n";
        break;
    case LOVDownloader::IOTALIST:
        // IOTA is a JSON array, opened here and closed after the loop.
        list = "[\n";
        break;
    default:
        break;
    }
    for (int i = 1; i <= rows; ++i) {
        const QByteArray n = QByteArray::number(i);
        switch (type) {
        case LOVDownloader::SATLIST:
            // Satellites have no header line and use ';'. Each line holds eight fields, two of
            // them empty.
            list += "SAT-" + n + ";" + n + ";145.900;435.800;;FM;;active\n";
            break;
        case LOVDownloader::SOTASUMMITS:
            list += "XX/YY-" + n + ",Land,Region,Summit " + n + ",100,328,1.0,2.0,1.0,2.0,1,0,01/01/2000,31/12/2099\n";
            break;
        case LOVDownloader::WWFFDIRECTORY:
            list += "XXFF-" + n + ",active,Park " + n + ",XXFF,X,,,EU,,JO70,50.0,14.0,II,2000-01-01,\n";
            break;
        case LOVDownloader::POTADIRECTORY:
            list += "XX-" + n + ",Park " + n + ",1,291,US-ME,44.3,-68.2,FN54\n";
            break;
        case LOVDownloader::IOTALIST:
            // A comma goes before every element but the first, so the array stays valid JSON.
            list += QByteArray(i > 1 ? "," : "") + "{\"refno\": \"XX-" + n + "\", \"name\": \"Island " + n + "\"}\n";
            break;
        case LOVDownloader::MEMBERSHIPCONTENTLIST:
            // The club content list has no header line, one club to a line.
            list += "CLUB" + n + ",Club " + n + ",club" + n + ".csv,20260301,100\n";
            break;
        default:
            break;
        }
    }
    if (type == LOVDownloader::IOTALIST)
        list += "]\n";
    return list;
}

} // namespace

class TestLOVDownloader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void freshness_data();
    void freshness();
    void successfulDownloads_data();
    void successfulDownloads();
    void failuresLeaveFileDateAndTables_data();
    void failuresLeaveFileDateAndTables();
    void cancelDuringSlowBody();
    void unopenableCacheFinishesFalse();
    void cacheWriteFailureStoresNoDate();
    void listWithoutAddressIsSkipped_data();
    void listWithoutAddressIsSkipped();
    void clubLogKeyNeverLogged();
    void updateClearsAbortFlag();
    void implausibleListKeepsTheOneInUse_data();
    void implausibleListKeepsTheOneInUse();
    void failedCountryFileFallsBackToTheShippedCopy_data();
    void failedCountryFileFallsBackToTheShippedCopy();
    void answersPastTheLimitsKeepTheListInUse_data();
    void answersPastTheLimitsKeepTheListInUse();
    void countryListKeepsTheEntitiesInUse_data();
    void countryListKeepsTheEntitiesInUse();
    void countryFileCutAtALineEndKeepsTheListInUse();
    void forcedUpdateKeepsTheBoundOnRows_data();
    void forcedUpdateKeepsTheBoundOnRows();

private:
    ListCase listCase(LOVDownloader::SourceType type) const;
    // Caches the list's good content, imports it and dates it days ago.
    bool seed(const ListCase &list, int age);
    // Runs one update to its end; the finished() result, or -1 for noUpdate.
    int runUpdate(LOVDownloader &downloader, LOVDownloader::SourceType type, bool force = false);

    // Created once in initTestCase() and shared by every test. reset() in init() empties it
    // between tests.
    std::unique_ptr<TestDatabase> m_db;
    // Replaced before each test, so requests() holds only the current test's requests.
    std::unique_ptr<HttpFixtureServer> m_server;
};

void TestLOVDownloader::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestLOVDownloader::cleanupTestCase()
{
    m_db.reset();
}

void TestLOVDownloader::init()
{
    // Must run before the addresses are set, since it deletes every "LOV/" setting and the Club
    // Log key.
    QVERIFY(reset());
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());

    // keys is indexed by SourceType value, from 0 to CLUBLOGCTY. A new or reordered type needs its
    // key at the matching position, or the address is stored under another list's name.
    const QStringList keys = {"LOV/cty_url", "LOV/sat_url", "LOV/sotasummits_url", "LOV/wwffdirectory_url",
                              "LOV/iota_url", "LOV/pota_url", "LOV/membershipcontent_url", "LOV/clublogcty_url"};
    for (int type = 0; type <= LOVDownloader::CLUBLOGCTY; ++type)
        QVERIFY(LogParam::setLOVSourceUrl(keys.at(type), m_server->url(listCase(LOVDownloader::SourceType(type)).target)));
    // reset() removed the key; without it the Club Log update would be skipped as keyless.
    QVERIFY(ClubLogBase::saveApiKey(clubLogKey));
}

void TestLOVDownloader::cleanup()
{
    m_server.reset();
}

ListCase TestLOVDownloader::listCase(LOVDownloader::SourceType type) const
{
    switch (type) {
    case LOVDownloader::CTY:
        // The country file in use is a single "OLD" entity, so a seeded CTY table holds one row.
        // Several tests check for exactly that row count.
        return {type, QStringLiteral("/bigcty/cty.csv"), "OLD,Old Land,1,EU,1,1,0,0,0,OLD OLE;\n"};
    case LOVDownloader::SATLIST:
        return {type, QStringLiteral("/lists/satellites/satslist.csv"), fixture(QStringLiteral("reference/satslist.csv"))};
    case LOVDownloader::SOTASUMMITS:
        // SOTA, WWFF and POTA are served and cached gzipped, as their ".gz" targets show.
        return {type, QStringLiteral("/lists/SOTA/summitslist.csv.gz"),
                gzip(fixture(QStringLiteral("reference/sota_summits.csv")))};
    case LOVDownloader::WWFFDIRECTORY:
        return {type, QStringLiteral("/lists/WWFF/wwff_directory.csv.gz"),
                gzip(fixture(QStringLiteral("reference/wwff_directory.csv")))};
    case LOVDownloader::IOTALIST:
        return {type, QStringLiteral("/islands-on-the-air/downloads/download-file.html?path=groups.json"),
                fixture(QStringLiteral("reference/iota_groups.json"))};
    case LOVDownloader::POTADIRECTORY:
        return {type, QStringLiteral("/lists/POTA/all_parks_ext.csv.gz"),
                gzip(fixture(QStringLiteral("reference/pota_parks.csv")))};
    case LOVDownloader::MEMBERSHIPCONTENTLIST:
        return {type, QStringLiteral("/lists/content.csv"), fixture(QStringLiteral("reference/content.csv"))};
    case LOVDownloader::CLUBLOGCTY:
        return {type, QStringLiteral("/cty.php"), fixture(QStringLiteral("reference/clublog_cases.xml"))};
    case LOVDownloader::UNDEF:
        break;
    }
    // UNDEF and anything else give an empty case with no target or content.
    return {};
}

// The cache file is written first, so loadData() imports from it without any request. finished
// must already have fired once, with true, when loadData() returns; the spy is read without
// waiting. An age of 40 puts the date well past the seven-day freshness.
bool TestLOVDownloader::seed(const ListCase &list, int age)
{
    LOVDownloader downloader;
    const LOVDownloader::SourceDefinition source = downloader.source(list.type);
    if (!writeFile(source.fileName, list.goodContent))
        return false;
    QSignalSpy finished(&downloader, &LOVDownloader::finished);
    downloader.loadData(source);
    return finished.count() == 1 && finished.at(0).at(0).toBool()
           && LogParam::setLOVLastUpdate(source.lastUpdateKey, daysAgo(age));
}

// Return values: -1 when update() emitted only noUpdate before returning; -2 when any other signal
// came before it returned; -3 when finished does not come within 20 s, or noUpdate comes late;
// otherwise 1 or 0 from finished's argument. Tests compare with 1, 0 or -1, so -2 and -3 show up
// as mismatches.
int TestLOVDownloader::runUpdate(LOVDownloader &downloader, LOVDownloader::SourceType type, bool force)
{
    QSignalSpy finished(&downloader, &LOVDownloader::finished);
    QSignalSpy noUpdate(&downloader, &LOVDownloader::noUpdate);
    downloader.update(type, force);
    if (noUpdate.count() == 1 && finished.isEmpty())
        return -1;
    if (!noUpdate.isEmpty() || !finished.isEmpty())
        return -2;   // finished before update() returned
    if (!finished.wait(20000) || !noUpdate.isEmpty())
        return -3;
    return finished.at(0).at(0).toBool() ? 1 : 0;
}

void TestLOVDownloader::freshness_data()
{
    // 7 days is the bound: 6 days is fresh, 7 is stale. A future date counts as fresh.
    QTest::addColumn<int>("age");   // days; INT_MIN: no date stored
    QTest::addColumn<bool>("cached");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("force");
    QTest::addColumn<QString>("expected");

    QTest::newRow("fresh file, filled table") << 0 << true << true << false << "no update";
    QTest::newRow("6 days of 7: fresh") << 6 << true << true << false << "no update";
    QTest::newRow("7 days of 7: stale") << 7 << true << true << false << "download";
    QTest::newRow("date in the future: fresh") << -3 << true << true << false << "no update";
    QTest::newRow("no date") << INT_MIN << true << true << false << "download";
    // A fresh date does not help when the cache file is absent; the list is downloaded.
    QTest::newRow("no cached file") << 0 << false << true << false << "download";
    QTest::newRow("forced") << 0 << true << true << true << "download";
    // A fresh cache with an empty table is imported from the cache, with no request and no new
    // date.
    QTest::newRow("fresh file, empty table: from the cache") << 0 << true << false << false << "cache";
}

void TestLOVDownloader::freshness()
{
    QFETCH(int, age);
    QFETCH(bool, cached);
    QFETCH(bool, filled);
    QFETCH(bool, force);
    QFETCH(QString, expected);

    const QByteArray real = fixture(QStringLiteral("cty/cty.csv"));
    m_server->setReply(QStringLiteral("/bigcty/cty.csv"), {200, real, false});
    if (cached)
        QVERIFY(writeFile(QStringLiteral("cty.csv"), "CACHE,Cached Land,1,EU,1,1,0,0,0,CACHE;\n"));
    if (filled)
        QVERIFY(exec(QStringLiteral("INSERT INTO dxcc_entities_oskv (id, name) VALUES (9999, 'Sentinel')")));
    if (age != INT_MIN)
        QVERIFY(LogParam::setLOVLastUpdate(QStringLiteral("LOV/last_cty_update"), daysAgo(age)));
    // An import from the cache must leave this date as it was.
    const QDate dateBefore = LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update"));

    LOVDownloader downloader;
    QSignalSpy size(&downloader, &LOVDownloader::processingSize);
    const int result = runUpdate(downloader, LOVDownloader::CTY, force);
    QVERIFY(m_server->roundTrip());

    if (expected == QLatin1String("no update")) {
        QCOMPARE(result, -1);
        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(tableRows(QStringLiteral("dxcc_entities_oskv")), QStringList{"9999|Sentinel|NULL|NULL|NULL|NULL|NULL|NULL|NULL"});
    } else if (expected == QLatin1String("cache")) {
        // 1 rather than -2, so even an update that only reads the cache emits finished after
        // update() returns.
        QCOMPARE(result, 1);
        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(size.count(), 1);
        QCOMPARE(tableRows(QStringLiteral("dxcc_entities_oskv")).size(), 1);
        QVERIFY(tableRows(QStringLiteral("dxcc_entities_oskv")).constFirst().startsWith("1|Cached Land|CACHE"));
        QCOMPARE(LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update")), dateBefore);
    } else {
        QCOMPARE(result, 1);
        QCOMPARE(m_server->requests().size(), 1);
        // The real file holds 340 entities, and the download caches it byte for byte.
        QCOMPARE(count(QStringLiteral("dxcc_entities_oskv")), 340);
        QCOMPARE(readFile(QStringLiteral("cty.csv")), real);
        QCOMPARE(LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update")), todayUtc());
    }
}

void TestLOVDownloader::successfulDownloads_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("cached");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rows");

    const QByteArray pota = fixture(QStringLiteral("reference/pota_parks.csv"));
    const QByteArray clubLog = fixture(QStringLiteral("reference/clublog_cases.xml"));
    const QByteArray cty = fixture(QStringLiteral("cty/cty.csv"));
    QTest::newRow("country file") << int(LOVDownloader::CTY) << cty << cty << "dxcc_entities_oskv" << 340;
    // POTA is cached exactly as it came, compressed or not, while Club Log's gzip answer is cached
    // inflated. The two cases differ only in the cached column.
    QTest::newRow("POTA gzip, cached compressed") << int(LOVDownloader::POTADIRECTORY) << gzip(pota) << gzip(pota)
                                                  << "pota_directory" << 3;
    QTest::newRow("POTA plain, cached as it came") << int(LOVDownloader::POTADIRECTORY) << pota << pota
                                                   << "pota_directory" << 3;
    QTest::newRow("Club Log gzip, cached inflated") << int(LOVDownloader::CLUBLOGCTY) << gzip(clubLog) << clubLog
                                                    << "dxcc_entities_clublog" << 3;
    QTest::newRow("Club Log plain, cached as it came") << int(LOVDownloader::CLUBLOGCTY) << clubLog << clubLog
                                                       << "dxcc_entities_clublog" << 3;
    // The remaining types are served their good content. Expected rows are looked up by table
    // name; a table missing from the map would expect 0.
    for (const auto type : {LOVDownloader::SATLIST, LOVDownloader::SOTASUMMITS, LOVDownloader::WWFFDIRECTORY,
                            LOVDownloader::IOTALIST, LOVDownloader::MEMBERSHIPCONTENTLIST}) {
        const QByteArray content = listCase(type).goodContent;
        LOVDownloader downloader;
        const QString table = downloader.source(type).tableName;
        const int rows = QMap<QString, int>{{"sat_info", 3}, {"sota_summits", 3}, {"wwff_directory", 2},
                                            {"iota", 3}, {"membership_directory", 2}}.value(table);
        QTest::newRow(qPrintable(table)) << int(type) << content << content << table << rows;
    }
}

void TestLOVDownloader::successfulDownloads()
{
    QFETCH(int, type);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, cached);
    QFETCH(QString, table);
    QFETCH(int, rows);

    const ListCase list = listCase(LOVDownloader::SourceType(type));
    QString target = list.target;
    // The server matches the whole target, query included, so the Club Log reply is registered
    // under the keyed address.
    if (type == LOVDownloader::CLUBLOGCTY)
        target += QStringLiteral("?api=") + clubLogKey;
    m_server->setReply(target, {200, body, false});

    LOVDownloader downloader;
    const LOVDownloader::SourceDefinition source = downloader.source(list.type);
    QCOMPARE(runUpdate(downloader, list.type), 1);
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().constFirst().target, target.toUtf8());
    // The request must carry the program's own user agent.
    QCOMPARE(m_server->requests().constFirst().headers.value("user-agent"), QByteArray("Tuvo/0.51.0"));
    QCOMPARE(readFile(source.fileName), cached);
    QCOMPARE(count(table), rows);
    // A successful download stores today's UTC date.
    QCOMPARE(LogParam::getLOVLastUpdate(source.lastUpdateKey), todayUtc());
}

void TestLOVDownloader::failuresLeaveFileDateAndTables_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");   // 0: nothing listens at the address
    QTest::addColumn<QByteArray>("body");

    // repeated(1) yields the same bytes, so this is the gzipped fixture as is.
    const QByteArray pota = gzip(fixture(QStringLiteral("reference/pota_parks.csv")).repeated(1));
    QByteArray corrupt = pota;
    // Flipping every bit of the middle byte breaks the compressed stream but leaves its length
    // unchanged.
    corrupt[corrupt.size() / 2] = char(~corrupt.at(corrupt.size() / 2));
    const QByteArray clubLog = gzip(fixture(QStringLiteral("reference/clublog_cases.xml")));

    QTest::newRow("404") << int(LOVDownloader::CTY) << 404 << QByteArray("not here");
    QTest::newRow("500") << int(LOVDownloader::CTY) << 500 << QByteArray();
    QTest::newRow("connection refused") << int(LOVDownloader::CTY) << 0 << QByteArray();
    QTest::newRow("empty 200 reply") << int(LOVDownloader::CTY) << 200 << QByteArray();
    QTest::newRow("HTML page in a 200 reply") << int(LOVDownloader::CTY) << 200
                                              << QByteArray("<html><body>Maintenance</body></html>\n");
    QTest::newRow("header-only CSV")
        << int(LOVDownloader::POTADIRECTORY) << 200
        << QByteArray("reference,name,active,entityId,locationDesc,latitude,longitude,grid\n");
    // Dropping the last nine bytes removes the eight-byte gzip trailer and one byte of data.
    QTest::newRow("truncated gzip") << int(LOVDownloader::POTADIRECTORY) << 200 << pota.left(pota.size() - 9);
    QTest::newRow("corrupt gzip") << int(LOVDownloader::POTADIRECTORY) << 200 << corrupt;
    QTest::newRow("Club Log truncated gzip") << int(LOVDownloader::CLUBLOGCTY) << 200 << clubLog.left(clubLog.size() / 2);
    QTest::newRow("Club Log 403") << int(LOVDownloader::CLUBLOGCTY) << 403 << QByteArray("Invalid API key");
    QTest::newRow("IOTA not an array") << int(LOVDownloader::IOTALIST) << 200 << QByteArray("{}");
    // "<html>" has no line of eight ';' fields, so it holds no satellite.
    QTest::newRow("satellites without a line of 8 fields") << int(LOVDownloader::SATLIST) << 200
                                                           << QByteArray("<html>\n");
}

void TestLOVDownloader::failuresLeaveFileDateAndTables()
{
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    const ListCase list = listCase(LOVDownloader::SourceType(type));
    // The seeded list must outlive the failure: same file, a date 40 days back, same rows.
    QVERIFY(seed(list, 40));
    QString target = list.target;
    if (type == LOVDownloader::CLUBLOGCTY)
        target += QStringLiteral("?api=") + clubLogKey;
    m_server->setReply(target, {status, body, false});
    // A second server lends its address. It is destroyed at the end of this block, before the
    // update runs, so the CTY address leads to a port where it no longer listens. Only the CTY
    // address is changed, the one type the data pairs with status 0.
    if (status == 0) {
        HttpFixtureServer closed;
        QVERIFY(closed.listen());
        QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/cty_url"), closed.url(list.target)));
    }

    LOVDownloader downloader;
    const LOVDownloader::SourceDefinition source = downloader.source(list.type);
    const QStringList rowsBefore = tableRows(source.tableName);
    // A seeded table with rows, so "unchanged" below means the list in use survived.
    QVERIFY(!rowsBefore.isEmpty());

    QCOMPARE(runUpdate(downloader, list.type), 0);
    QCOMPARE(readFile(source.fileName), list.goodContent);
    QCOMPARE(LogParam::getLOVLastUpdate(source.lastUpdateKey), daysAgo(40));
    QCOMPARE(tableRows(source.tableName), rowsBefore);
}

void TestLOVDownloader::cancelDuringSlowBody()
{
    const ListCase list = listCase(LOVDownloader::CTY);
    QVERIFY(seed(list, 40));
    // The third field set to true serves the body slowly, leaving time to cancel mid-transfer.
    m_server->setReply(list.target, {200, fixture(QStringLiteral("cty/cty.csv")), true});

    LOVDownloader downloader;
    QSignalSpy finished(&downloader, &LOVDownloader::finished);
    QSignalSpy received(m_server.get(), &HttpFixtureServer::requestReceived);
    downloader.update(LOVDownloader::CTY, false);
    // The request has reached the server but nothing has finished, so the abort below lands during
    // the transfer.
    QVERIFY(received.wait(5000));
    QVERIFY(m_server->roundTrip());
    QVERIFY(finished.isEmpty());

    downloader.abortRequest();
    // finished may come within abortRequest() itself or afterwards; either way exactly once, with
    // false.
    QVERIFY(!finished.isEmpty() || finished.wait(5000));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(readFile(QStringLiteral("cty.csv")), list.goodContent);
    QCOMPARE(LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update")), daysAgo(40));
    // Still the single "OLD" row from seed().
    QCOMPARE(tableRows(QStringLiteral("dxcc_entities_oskv")).size(), 1);
}

void TestLOVDownloader::unopenableCacheFinishesFalse()
{
    // A directory where the cached file belongs exists but cannot be read.
    QVERIFY(LogDatabase::dataDir().mkdir(QStringLiteral("cty.csv")));
    // Today's date makes the list fresh, so the update reads the cache; that fails on a directory,
    // without any request.
    QVERIFY(LogParam::setLOVLastUpdate(QStringLiteral("LOV/last_cty_update"), daysAgo(0)));

    LOVDownloader downloader;
    QCOMPARE(runUpdate(downloader, LOVDownloader::CTY), 0);
    QVERIFY(m_server->requests().isEmpty());
}

void TestLOVDownloader::cacheWriteFailureStoresNoDate()
{
    const ListCase list = listCase(LOVDownloader::POTADIRECTORY);
    QVERIFY(seed(list, 40));
    // The seeded cache file is swapped for a directory of the same name, so saving the downloaded
    // answer fails. The update then reports 0 and keeps the 40-day-old date.
    QVERIFY(QFile::remove(LogDatabase::dataDir().filePath(QStringLiteral("all_parks_ext.csv.gz"))));
    QVERIFY(LogDatabase::dataDir().mkdir(QStringLiteral("all_parks_ext.csv.gz")));
    m_server->setReply(list.target, {200, list.goodContent, false});

    LOVDownloader downloader;
    QCOMPARE(runUpdate(downloader, LOVDownloader::POTADIRECTORY), 0);
    QCOMPARE(LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_pota_update")), daysAgo(40));
}

void TestLOVDownloader::listWithoutAddressIsSkipped_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("key");   // the setting removed or emptied
    QTest::addColumn<bool>("remove");

    QTest::newRow("satellites by default") << int(LOVDownloader::SATLIST) << "LOV/sat_url" << true;
    QTest::newRow("club content by default") << int(LOVDownloader::MEMBERSHIPCONTENTLIST)
                                             << "LOV/membershipcontent_url" << true;
    QTest::newRow("country file emptied") << int(LOVDownloader::CTY) << "LOV/cty_url" << false;
    // The key lives in the credential store: "remove" empties it there.
    QTest::newRow("Club Log without key") << int(LOVDownloader::CLUBLOGCTY) << "" << true;
}

void TestLOVDownloader::listWithoutAddressIsSkipped()
{
    QFETCH(int, type);
    QFETCH(QString, key);
    QFETCH(bool, remove);

    // Three ways to lose an address. Emptying the Club Log key, deleting the setting (LogParam's
    // cache is cleared so the deleted value is not read from it), or storing an empty address.
    if (remove && key.isEmpty()) {
        QVERIFY(ClubLogBase::saveApiKey(QString()));
    } else if (remove) {
        QVERIFY(exec(QStringLiteral("DELETE FROM log_param WHERE name = '%1'").arg(key)));
        LogParam::clearCache();
    } else {
        QVERIFY(LogParam::setLOVSourceUrl(key, QString()));
    }

    MessageLog log;
    LOVDownloader downloader;
    // -1: noUpdate alone, emitted before update() returned.
    QCOMPARE(runUpdate(downloader, LOVDownloader::SourceType(type)), -1);
    QVERIFY(m_server->roundTrip());
    QVERIFY(m_server->requests().isEmpty());
    // Without the Club Log application key the line names the missing key.
    const QString reason = type == LOVDownloader::CLUBLOGCTY ? QStringLiteral("Club Log application key is not set")
                                                             : QStringLiteral("No address configured");
    QVERIFY2(log.contains(reason), qPrintable(reason));
}

void TestLOVDownloader::clubLogKeyNeverLogged()
{
    const QString target = QStringLiteral("/cty.php?api=") + clubLogKey;
    // Level 0 lets every debug line through, so a key leaked at any level would be caught. Level 4
    // is set back before the checks that follow.
    applyDebugLevel(0);   // everything the debug log can hold
    MessageLog log;
    {
        LOVDownloader downloader;
        m_server->setReply(target, {404, QByteArray("no"), false});
        // Forced twice, through a failing 404 answer and then a successful gzip answer, so both
        // paths are checked for the key.
        QCOMPARE(runUpdate(downloader, LOVDownloader::CLUBLOGCTY, true), 0);
        m_server->setReply(target, {200, gzip(fixture(QStringLiteral("reference/clublog_cases.xml"))), false});
        QCOMPARE(runUpdate(downloader, LOVDownloader::CLUBLOGCTY, true), 1);
    }
    applyDebugLevel(4);

    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(m_server->requests().constLast().target, target.toUtf8());
    // The address does appear in the log, with the key masked.
    QVERIFY(log.contains(QStringLiteral("api=***MASKED***")));
    for (const QString &message : log.messages())
        QVERIFY2(!message.contains(clubLogKey), qPrintable(message));
}

void TestLOVDownloader::updateClearsAbortFlag()
{
    const ListCase list = listCase(LOVDownloader::POTADIRECTORY);
    m_server->setReply(list.target, {200, list.goodContent, false});

    LOVDownloader downloader;
    // An abort with nothing running must not carry over: the following update still completes and
    // imports the three parks.
    downloader.abortRequest();
    QCOMPARE(runUpdate(downloader, LOVDownloader::POTADIRECTORY), 1);
    QCOMPARE(count(QStringLiteral("pota_directory")), 3);
}

// A list far shorter or far longer than the one in use, or a line list cut inside a line, is
// taken for a cut-short transfer or a wrong answer: the list in use, its cached file and its date
// stay, so the next start tries again; a forced update too. Lists that changed by a few rows are
// taken; a forced update also takes a country list that lacks entities in use.
void TestLOVDownloader::implausibleListKeepsTheOneInUse_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("servedRows");
    QTest::addColumn<QString>("cut");   // "": whole; "line": cut inside the last line
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("taken");

    // With 400 in use, fewest is 400 * 3 / 4 - 10 = 290. most is the larger of 800 and 1400, so
    // 1400.
    constexpr int inUse = 400;
    const QList<std::pair<int, const char *>> types{
        {LOVDownloader::CTY, "country file"},       {LOVDownloader::SATLIST, "satellites"},
        {LOVDownloader::SOTASUMMITS, "SOTA"},        {LOVDownloader::WWFFDIRECTORY, "WWFF"},
        {LOVDownloader::IOTALIST, "IOTA"},           {LOVDownloader::POTADIRECTORY, "POTA"},
        {LOVDownloader::MEMBERSHIPCONTENTLIST, "club content"}, {LOVDownloader::CLUBLOGCTY, "Club Log"}};
    for (const auto &[type, name] : types) {
        // The bounds: at least three quarters less ten rows, at most twice the rows in use or a
        // thousand more, whichever is more.
        const int fewest = inUse * 3 / 4 - 10;
        const int most = std::max(inUse * 2, inUse + 1000);
        // A country list must also keep all but two of the entities in use.
        const bool country = type == LOVDownloader::CTY || type == LOVDownloader::CLUBLOGCTY;
        // Served rows are entities 1 to rows. Unforced, 200, 289, 1401 and 4000 are refused. A
        // country list also needs at least 398 rows, so 290 and 390 are refused for it while taken
        // for other lists. 450 and 1400 are taken by all.
        for (const int rows : {inUse / 2, fewest - 1, fewest, inUse - 10, inUse + 50, most, most + 1, inUse * 10}) {
            const bool taken = rows >= fewest && rows <= most && (!country || rows >= inUse - 2);
            QTest::addRow("%s, %d rows", name, rows) << type << rows << QString() << false << taken;
        }
        // Forced, the entity rule drops: 290 and 390 are taken for every kind, while 200, 289 and
        // 1401 are still refused.
        for (const int rows : {inUse / 2, fewest - 1, fewest, inUse - 10, most, most + 1}) {
            const bool taken = rows >= fewest && rows <= most;
            QTest::addRow("%s, %d rows, forced", name, rows) << type << rows << QString() << true << taken;
        }
        // Lines are only cut for the line-based lists; the JSON and XML lists are left out.
        if (type != LOVDownloader::IOTALIST && type != LOVDownloader::CLUBLOGCTY) {
            QTest::addRow("%s, cut inside the last line", name) << type << inUse << "line" << false << false;
            QTest::addRow("%s, cut inside the last line, forced", name) << type << inUse << "line" << true << false;
        }
    }
}

void TestLOVDownloader::implausibleListKeepsTheOneInUse()
{
    QFETCH(int, type);
    QFETCH(int, servedRows);
    QFETCH(QString, cut);
    QFETCH(bool, force);
    QFETCH(bool, taken);

    constexpr int inUse = 400;
    ListCase list = listCase(LOVDownloader::SourceType(type));
    // The list in use becomes 400 generated rows. The count check below confirms that each
    // generated line makes one row.
    list.goodContent = listOfRows(list.type, inUse);
    QVERIFY(seed(list, 40));
    LOVDownloader downloader;
    const LOVDownloader::SourceDefinition source = downloader.source(list.type);
    QCOMPARE(count(source.tableName), inUse);

    QByteArray served = listOfRows(list.type, servedRows);
    // Chopping three bytes removes the final line end and two characters, leaving the last line
    // unfinished.
    if (cut == QLatin1String("line"))
        served.chop(3);
    QString target = list.target;
    if (type == LOVDownloader::CLUBLOGCTY)
        target += QStringLiteral("?api=") + clubLogKey;
    m_server->setReply(target, {200, served, false});

    QCOMPARE(runUpdate(downloader, list.type, force), taken ? 1 : 0);
    QCOMPARE(m_server->requests().size(), 1);
    if (taken) {
        QCOMPARE(count(source.tableName), servedRows);
        QCOMPARE(readFile(source.fileName), served);
        QCOMPARE(LogParam::getLOVLastUpdate(source.lastUpdateKey), todayUtc());
    } else {
        QCOMPARE(count(source.tableName), inUse);
        QCOMPARE(readFile(source.fileName), list.goodContent);
        QCOMPARE(LogParam::getLOVLastUpdate(source.lastUpdateKey), daysAgo(40));
    }
}

// While the country tables are empty, a country file that cannot be had is replaced by the copy
// shipped with the program; no date is stored and nothing is cached, so the next start downloads
// again, and the list downloaded then replaces the copy.
void TestLOVDownloader::failedCountryFileFallsBackToTheShippedCopy_data()
{
    QTest::addColumn<int>("status");   // 0: nothing listens at the address
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("filled");   // the tables held a list before

    QTest::newRow("connection refused") << 0 << QByteArray() << false;
    QTest::newRow("404") << 404 << QByteArray("not here") << false;
    QTest::newRow("HTML page in a 200 reply") << 200 << QByteArray("<html><body>Maintenance</body></html>\n") << false;
    QTest::newRow("cut inside a line") << 200 << fixture(QStringLiteral("cty/cty.csv")).left(5000) << false;
    QTest::newRow("404, tables filled") << 404 << QByteArray("not here") << true;
}

void TestLOVDownloader::failedCountryFileFallsBackToTheShippedCopy()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, filled);

    const ListCase list = listCase(LOVDownloader::CTY);
    // Filled, the tables hold the one "OLD" entity. The shipped copy is used only while the tables
    // are empty.
    if (filled)
        QVERIFY(seed(list, 40));
    if (status == 0) {
        // A free port with nothing listening gives a refused connection.
        const quint16 closedPort = PeerProcess::freeTcpPort();
        QVERIFY(closedPort > 0);
        QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/cty_url"),
                                          QStringLiteral("http://127.0.0.1:%1").arg(closedPort) + list.target));
    } else {
        m_server->setReply(list.target, {status, body, false});
    }
    const QDate dateBefore = LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update"));

    {
        LOVDownloader downloader;
        // 0 even when the shipped copy fills the tables: the download itself failed.
        QCOMPARE(runUpdate(downloader, LOVDownloader::CTY), 0);
    }
    // No date is stored either way; with empty tables the date stays unset, so the next update
    // downloads again.
    QCOMPARE(LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update")), dateBefore);
    if (filled) {
        QCOMPARE(tableRows(QStringLiteral("dxcc_entities_oskv")).size(), 1);
        QCOMPARE(readFile(QStringLiteral("cty.csv")), list.goodContent);
        return;
    }
    // The shipped copy is not cached: no cache file exists. Its 340 entities and over 5000
    // prefixes are in the tables.
    QCOMPARE(readFile(QStringLiteral("cty.csv")), QByteArray("<missing>"));
    QCOMPARE(count(QStringLiteral("dxcc_entities_oskv")), 340);
    QVERIFY(count(QStringLiteral("dxcc_prefixes_oskv")) > 5000);
    QCOMPARE(value(QStringLiteral("SELECT name || '|' || cqz || '|' || ituz FROM dxcc_entities_oskv WHERE id = 230"))
                 .toString(),
             QStringLiteral("Fed. Rep. of Germany|14|28"));

    // The next start reaches the provider: its list replaces the shipped one.
    const QByteArray provided =
        fixture(QStringLiteral("cty/cty.csv")).replace("Fed. Rep. of Germany", "Germany as provided");
    // A date was never stored, so the next update downloads without force, and the provider's list
    // replaces the shipped one.
    QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/cty_url"), m_server->url(list.target)));
    m_server->setReply(list.target, {200, provided, false});
    LOVDownloader next;
    QCOMPARE(runUpdate(next, LOVDownloader::CTY), 1);
    QCOMPARE(count(QStringLiteral("dxcc_entities_oskv")), 340);
    QCOMPARE(value(QStringLiteral("SELECT name FROM dxcc_entities_oskv WHERE id = 230")).toString(),
             QStringLiteral("Germany as provided"));
    QCOMPARE(readFile(QStringLiteral("cty.csv")), provided);
    QCOMPARE(LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update")), todayUtc());
}

// Lets Reply be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(HttpFixtureServer::Reply)

// An answer that does not end, trickles on, is larger than a list may be (announced or not) or
// breaks off is a failed download: the list in use, its file and its date stay, and an answer
// stopped past a limit says which. An answer within the limit is taken, up to the limit's byte.
void TestLOVDownloader::answersPastTheLimitsKeepTheListInUse_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<HttpFixtureServer::Reply>("reply");   // its body: the list served
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("message");                  // the warning logged; empty: none

    const QByteArray cty = fixture(QStringLiteral("cty/cty.csv"));
    const QString tooLarge = QStringLiteral("The answer of cty.csv is larger than");
    const auto announced = [&cty] { return HttpFixtureServer::Reply{200, cty}; };
    const auto unannounced = [&cty] {
        HttpFixtureServer::Reply reply{200, cty};
        reply.unannounced = true;
        return reply;
    };
    const int country = int(LOVDownloader::CTY);
    const qint64 size = cty.size();
    constexpr qint64 fourMiB = 4 * 1024 * 1024;

    // A limit 100000, 1 or 0 bytes above the size lets the answer in: an answer of exactly the
    // limit is still taken.
    for (const qint64 above : {qint64(100000), qint64(1), qint64(0)}) {
        QTest::addRow("announced, limit %lld above the size", above) << country << announced() << size + above << true
                                                                     << "";
        QTest::addRow("not announced, limit %lld above the size", above)
            << country << unannounced() << size + above << true << "";
    }
    // A limit 1 byte, 2 bytes, half the size or size - 1 bytes below the size (the last leaves a
    // limit of one byte) refuses the answer, whether the length is announced or not.
    for (const qint64 below : {qint64(1), qint64(2), size / 2, size - 1}) {
        QTest::addRow("announced, limit %lld below the size", below)
            << country << announced() << size - below << false << tooLarge;
        QTest::addRow("not announced, limit %lld below the size", below)
            << country << unannounced() << size - below << false << tooLarge;
    }

    // fillerBytes -1 adds filler after the first 1000 bytes without end.
    HttpFixtureServer::Reply endless{200, cty.left(1000)};
    endless.fillerBytes = -1;
    QTest::newRow("endless") << country << endless << fourMiB << false << tooLarge;
    HttpFixtureServer::Reply oversized{200, cty.left(1000)};
    // 16 * 4 MiB = 64 MiB of filler, announced, against a 4 MiB limit.
    oversized.fillerBytes = 16 * fourMiB;
    QTest::newRow("64 MiB announced") << country << oversized << fourMiB << false << tooLarge;
    HttpFixtureServer::Reply trickle{200, cty.left(1000)};
    // 100000 filler bytes dripped every 20 ms cannot arrive within the 1.5 s overall time that the
    // test sets for dripping answers.
    trickle.fillerBytes = 100000;
    trickle.dripMs = 20;
    QTest::newRow("trickling past the overall time")
        << country << trickle << fourMiB << false << "cty.csv did not complete its answer within 1.5 s";
    HttpFixtureServer::Reply broken{200, cty};
    // A transfer broken off is a failure but not a limit, so no "previous list is kept" warning is
    // expected.
    broken.cut = true;
    QTest::newRow("cut in transfer") << country << broken << fourMiB << false << "";

    HttpFixtureServer::Reply clubLog{200, gzip(fixture(QStringLiteral("reference/clublog_cases.xml")))};
    clubLog.fillerBytes = -1;
    QTest::newRow("Club Log endless") << int(LOVDownloader::CLUBLOGCTY) << clubLog << fourMiB << false
                                      << "The answer of clublog_cty.xml is larger than";
    HttpFixtureServer::Reply pota{200, gzip(fixture(QStringLiteral("reference/pota_parks.csv")))};
    // 2 MiB of unannounced filler against a limit of 1 MiB (4 MiB / 4).
    pota.fillerBytes = 2 * 1024 * 1024;
    pota.unannounced = true;
    QTest::newRow("POTA list 2 MiB past its end, not announced")
        << int(LOVDownloader::POTADIRECTORY) << pota << fourMiB / 4 << false
        << "The answer of all_parks_ext.csv.gz is larger than";
}

void TestLOVDownloader::answersPastTheLimitsKeepTheListInUse()
{
    QFETCH(int, type);
    QFETCH(HttpFixtureServer::Reply, reply);
    QFETCH(qint64, limit);
    QFETCH(bool, taken);
    QFETCH(QString, message);

    // The overall time is short only where the answer trickles: elsewhere it would catch a slow
    // machine, not a fault.
    const ScopedAnswerLimits limits(OnlineService::AnswerKind::ReferenceList, limit, reply.dripMs > 0 ? 1500 : 0);

    // The list in use: the real country file, or a list of the kind.
    ListCase list = listCase(LOVDownloader::SourceType(type));
    // The list in use names entity 230 "Germany in use", so a taken answer is seen replacing it
    // with the real name.
    if (list.type == LOVDownloader::CTY)
        list.goodContent = fixture(QStringLiteral("cty/cty.csv")).replace("Fed. Rep. of Germany", "Germany in use");
    QVERIFY(seed(list, 40));
    QString target = list.target;
    if (list.type == LOVDownloader::CLUBLOGCTY)
        target += QStringLiteral("?api=") + clubLogKey;
    m_server->setReply(target, reply);

    LOVDownloader downloader;
    const LOVDownloader::SourceDefinition source = downloader.source(list.type);
    const QStringList rowsBefore = tableRows(source.tableName);
    MessageLog log;
    // A negative start means the peak cannot be measured, and the memory check at the end is
    // skipped.
    const double startMb = resetMemoryPeak();
    QCOMPARE(runUpdate(downloader, list.type), taken ? 1 : 0);
    const double peakMb = memoryPeakMb();

    if (taken) {
        QCOMPARE(readFile(source.fileName), reply.body);
        QCOMPARE(LogParam::getLOVLastUpdate(source.lastUpdateKey), todayUtc());
        // Only country rows are taken, so the country table is the one to check.
        QCOMPARE(value(QStringLiteral("SELECT name FROM dxcc_entities_oskv WHERE id = 230")).toString(),
                 QStringLiteral("Fed. Rep. of Germany"));
    } else {
        QCOMPARE(readFile(source.fileName), list.goodContent);
        QCOMPARE(LogParam::getLOVLastUpdate(source.lastUpdateKey), daysAgo(40));
        QCOMPARE(tableRows(source.tableName), rowsBefore);
    }
    // Exactly one "previous list is kept" warning naming the cause when a message is expected, and
    // none otherwise.
    const QStringList warnings = log.messages().filter(QStringLiteral(" - the previous list is kept"));
    if (message.isEmpty()) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));
    } else {
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings.constFirst().contains(message), qPrintable(warnings.constFirst()));
    }
    for (const QString &line : log.messages())
        QVERIFY2(!line.contains(clubLogKey), qPrintable(line));
    // Held to the limit as it arrived, not to the end of what the server would send.
    if (startMb >= 0 && reply.fillerBytes != 0)
        QVERIFY2(peakMb - startMb < 64, qPrintable(QStringLiteral("the peak grew by %1 MiB").arg(peakMb - startMb)));
}

// A country list that lacks more than two of the entities in use is taken for one cut short
// (real updates add or retire one entity at a time), wherever the entities are missing; only a
// forced update takes it, and logs the loss. Club Log keeps retired entities marked deleted:
// retiring counts as losing, and an entity retired already may go.
void TestLOVDownloader::countryListKeepsTheEntitiesInUse_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("retiredInUse");   // Club Log entities marked deleted in the list in use
    QTest::addColumn<QList<int>>("served");
    QTest::addColumn<QList<int>>("retiredServed");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("taken");

    // In use: entities 1 to 400.
    const auto without = [](const QList<int> &lost) {
        QList<int> ids = range(1, 400);
        for (const int id : lost)
            ids.removeAll(id);
        return ids;
    };
    for (const int type : {int(LOVDownloader::CTY), int(LOVDownloader::CLUBLOGCTY)}) {
        const char *name = type == LOVDownloader::CTY ? "country file" : "Club Log";
        // Entities 1 to 402: nothing lost, two added, taken.
        QTest::addRow("%s: all kept, two added", name) << type << QList<int>() << range(1, 402) << QList<int>() << false << true;
        for (const auto &[where, lost] : QList<std::pair<const char *, QList<int>>>{
                 {"at the start", {1, 2, 3}}, {"in the middle", {200, 201, 202}}, {"at the end", {398, 399, 400}},
                 {"spread", {1, 200, 400}}}) {
            // One or two lost are taken wherever they sit; three lost are refused at the start,
            // middle, end or spread out.
            QTest::addRow("%s: one lost %s", name, where)
                << type << QList<int>() << without(lost.mid(0, 1)) << QList<int>() << false << true;
            QTest::addRow("%s: two lost %s", name, where)
                << type << QList<int>() << without(lost.mid(0, 2)) << QList<int>() << false << true;
            QTest::addRow("%s: three lost %s", name, where)
                << type << QList<int>() << without(lost) << QList<int>() << false << false;
        }
        // 400 entities served, yet three in use are lacking, so a row count alone would not refuse
        // it.
        QTest::addRow("%s: three lost, three others added", name)
            << type << QList<int>() << without({10, 20, 30}) + QList<int>{401, 402, 403} << QList<int>() << false << false;
        QTest::addRow("%s: two lost, two others added", name)
            << type << QList<int>() << without({10, 20}) + QList<int>{401, 402} << QList<int>() << false << true;
        // range(1, 370) lacks 30 entities but has 370 rows, above the 290 bound. Only the force
        // takes it.
        QTest::addRow("%s: thirty lost", name) << type << QList<int>() << range(1, 370) << QList<int>() << false << false;
        QTest::addRow("%s: thirty lost, forced", name) << type << QList<int>() << range(1, 370) << QList<int>() << true << true;
    }
    const int clubLog = int(LOVDownloader::CLUBLOGCTY);
    // Marking entities deleted counts as losing them: two retired is taken, three is refused.
    QTest::newRow("Club Log: two retired") << clubLog << QList<int>() << range(1, 400) << QList<int>{5, 6} << false << true;
    QTest::newRow("Club Log: three retired") << clubLog << QList<int>() << range(1, 400) << QList<int>{5, 6, 7} << false
                                             << false;
    // Entities 1 to 5 were already retired in use, so their absence from the served list costs
    // nothing.
    QTest::newRow("Club Log: five retired before, gone now")
        << clubLog << QList<int>{1, 2, 3, 4, 5} << range(6, 400) << QList<int>() << false << true;
}

void TestLOVDownloader::countryListKeepsTheEntitiesInUse()
{
    QFETCH(int, type);
    QFETCH(QList<int>, retiredInUse);
    QFETCH(QList<int>, served);
    QFETCH(QList<int>, retiredServed);
    QFETCH(bool, force);
    QFETCH(bool, taken);

    ListCase list = listCase(LOVDownloader::SourceType(type));
    list.goodContent = countryList(list.type, range(1, 400), retiredInUse);
    QVERIFY(seed(list, 40));
    LOVDownloader downloader;
    const LOVDownloader::SourceDefinition source = downloader.source(list.type);
    const QStringList rowsBefore = tableRows(source.tableName);

    const QByteArray content = countryList(list.type, served, retiredServed);
    QString target = list.target;
    if (list.type == LOVDownloader::CLUBLOGCTY)
        target += QStringLiteral("?api=") + clubLogKey;
    m_server->setReply(target, {200, content});

    MessageLog log;
    QCOMPARE(runUpdate(downloader, list.type, force), taken ? 1 : 0);
    if (taken) {
        // Retired entities remain rows, so the table holds one row per served entity.
        QCOMPARE(count(source.tableName), qlonglong(served.size()));
        QCOMPARE(readFile(source.fileName), content);
        QCOMPARE(LogParam::getLOVLastUpdate(source.lastUpdateKey), todayUtc());
        // Taken under force, the loss is still logged.
        QCOMPARE(log.contains(QStringLiteral("entities in use")), force);
        QCOMPARE(log.contains(QStringLiteral("taken, the update was forced")), force);
    } else {
        QCOMPARE(tableRows(source.tableName), rowsBefore);
        QCOMPARE(readFile(source.fileName), list.goodContent);
        QCOMPARE(LogParam::getLOVLastUpdate(source.lastUpdateKey), daysAgo(40));
        QVERIFY(log.contains(QStringLiteral("entities in use")));
    }
}

// The first nine tenths of the real country file, ended at a line end and announced with its
// true length: every entity after the cut would be gone (VK, ZL, ZS ...), and nothing would
// fetch the list again for a week. It is refused; the list in use, its prefixes, its file and
// its date stay.
void TestLOVDownloader::countryFileCutAtALineEndKeepsTheListInUse()
{
    const QByteArray whole = fixture(QStringLiteral("cty/cty.csv"));
    // 9/10 of the file, then cut back to just after the last line end, so no line is broken. E.g.
    // if the last newline before the cut is at index 999, truncate keeps 1000 bytes.
    QByteArray cut = whole.left(whole.size() * 9 / 10);
    cut.truncate(cut.lastIndexOf('\n') + 1);
    QVERIFY(cut.endsWith('\n') && cut.size() < whole.size());

    ListCase list = listCase(LOVDownloader::CTY);
    list.goodContent = whole;
    QVERIFY(seed(list, 40));
    QCOMPARE(count(QStringLiteral("dxcc_entities_oskv")), 340);
    // The prefix count must match afterwards, showing the prefixes table was not partly replaced.
    const qlonglong prefixes = count(QStringLiteral("dxcc_prefixes_oskv"));
    m_server->setReply(list.target, {200, cut});

    MessageLog log;
    LOVDownloader downloader;
    QCOMPARE(runUpdate(downloader, LOVDownloader::CTY), 0);
    QCOMPARE(count(QStringLiteral("dxcc_entities_oskv")), 340);
    QCOMPARE(count(QStringLiteral("dxcc_prefixes_oskv")), prefixes);
    QCOMPARE(value(QStringLiteral("SELECT name FROM dxcc_entities_oskv WHERE id = 150")).toString(),
             QStringLiteral("Australia"));
    QCOMPARE(readFile(QStringLiteral("cty.csv")), whole);
    QCOMPARE(LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update")), daysAgo(40));
    // The cut file lacks 76 of the 340 entities in use, so it is refused although it ends cleanly.
    QVERIFY2(log.contains(QStringLiteral("The new list lacks 76 of the 340 entities in use")),
             qPrintable(log.messages().filter(QStringLiteral("lacks")).join(u'\n')));
}

// A forced update fetches the country file whatever its age, and is held to the bound on its
// rows: the first lines of the real file, ended at a line end, are refused like a broken
// download (the list in use, its prefixes, its file and its date stay, and finished(false) gets
// the operator's warning box). The whole file is taken; so is one that keeps enough rows but
// lacks entities in use, with a warning in the log.
void TestLOVDownloader::forcedUpdateKeepsTheBoundOnRows_data()
{
    QTest::addColumn<int>("lines");   // of the real file served; 0: all of it
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("logged");

    // 340 entities in use: at least 245 (three quarters less ten) must come.
    QTest::newRow("first 31 lines") << 31 << false << "The new list holds 30 rows against 340 in use";
    QTest::newRow("first line") << 1 << false << "The new list holds 1 rows against 340 in use";
    QTest::newRow("first 249 lines: 244 entities") << 249 << false << "The new list holds 244 rows against 340 in use";
    // 340 * 3 / 4 - 10 = 245 rows is the floor. 250 lines give 245 entities and are taken under
    // force, lacking 340 - 245 = 95.
    QTest::newRow("first 250 lines: 245 entities") << 250 << true
                                                   << "The new list lacks 95 of the 340 entities in use";
    QTest::newRow("the whole file") << 0 << true << "";
}

void TestLOVDownloader::forcedUpdateKeepsTheBoundOnRows()
{
    QFETCH(int, lines);
    QFETCH(bool, taken);
    QFETCH(QString, logged);

    const QByteArray whole = fixture(QStringLiteral("cty/cty.csv"));
    QByteArray served = whole;
    if (lines > 0) {
        // After the loop, end sits just past the lines-th line end, so truncate keeps whole lines.
        qsizetype end = 0;
        for (int line = 0; line < lines; ++line)
            end = served.indexOf('\n', end) + 1;
        served.truncate(end);
    }
    // The rename marks served content, so a taken list is seen replacing the entity name at id
    // 230.
    served.replace("Fed. Rep. of Germany", "Germany as served");
    ListCase list = listCase(LOVDownloader::CTY);
    list.goodContent = whole;
    // A date one day old is fresh, so only the force makes the request.
    QVERIFY(seed(list, 1));   // fresh: only the force fetches it
    const QStringList entitiesBefore = tableRows(QStringLiteral("dxcc_entities_oskv"));
    const qlonglong prefixes = count(QStringLiteral("dxcc_prefixes_oskv"));
    m_server->setReply(list.target, {200, served});

    MessageLog log;
    LOVDownloader downloader;
    QCOMPARE(runUpdate(downloader, LOVDownloader::CTY, true), taken ? 1 : 0);
    QCOMPARE(m_server->requests().size(), 1);
    if (taken) {
        QCOMPARE(value(QStringLiteral("SELECT name FROM dxcc_entities_oskv WHERE id = 230")).toString(),
                 QStringLiteral("Germany as served"));
        QCOMPARE(readFile(QStringLiteral("cty.csv")), served);
        QCOMPARE(LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update")), todayUtc());
    } else {
        QCOMPARE(tableRows(QStringLiteral("dxcc_entities_oskv")), entitiesBefore);
        QCOMPARE(count(QStringLiteral("dxcc_prefixes_oskv")), prefixes);
        QCOMPARE(readFile(QStringLiteral("cty.csv")), whole);
        QCOMPARE(LogParam::getLOVLastUpdate(QStringLiteral("LOV/last_cty_update")), daysAgo(1));
    }
    // The whole file must pass without a refusal and without any lack logged.
    if (logged.isEmpty())
        QVERIFY2(!log.contains(QStringLiteral("the previous list is kept")) && !log.contains(QStringLiteral("lacks")),
                 qPrintable(log.messages().join(u'\n')));
    else
        QVERIFY2(log.contains(logged), qPrintable(log.messages().filter(QStringLiteral("list")).join(u'\n')));
}

QTEST_MAIN(TestLOVDownloader)
#include "tst_lovdownloader.moc"
