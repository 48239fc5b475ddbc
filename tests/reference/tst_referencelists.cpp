/*
 * Checks that each reference list LOVDownloader can load (the CTY country file, Club Log XML,
 * POTA, SOTA and WWFF CSV, IOTA JSON, and the satellite and membership line lists) ends up in its
 * database tables as expected, and that a failed or cancelled load leaves the earlier rows
 * unchanged. Every test goes through load(), which writes the content to the source's cached file,
 * calls loadData and reads the success flag from the finished signal. One TestDatabase serves the
 * whole run, and init() resets the tables before each test. The helpers count(), rows(), fixture()
 * and reset() are called unqualified through ReferenceTables, and the expected rows are written as
 * fields joined by '|'.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include "common/testdatabase.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "service/lovdownloader.h"
#include "referencetables.h"

using namespace ReferenceTables;

// Failure tests follow one pattern: load a good fixture, load bad content, then check that the
// fixture's rows are still there.
class TestReferenceLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // Qt Test runs each slot ending in _data first and runs the slot of the same name once for
    // each row it adds.
    void ctyAliases_data();
    void ctyAliases();
    void ctyEntityValues();
    void ctyFailuresKeepOldRows_data();
    void ctyFailuresKeepOldRows();
    void ctyRealFileParsesCompletely();

    void clubLogCases();
    void clubLogFailuresKeepOldRows_data();
    void clubLogFailuresKeepOldRows();
    void clubLogRealFile();

    void csvLists_data();
    void csvLists();
    void csvFailuresKeepOldRows_data();
    void csvFailuresKeepOldRows();
    void csvBatches_data();
    void csvBatches();
    void csvCancelRollsBack();

    void iota();
    void iotaFailuresKeepOldRows_data();
    void iotaFailuresKeepOldRows();
    void lineLists();
    void lineListsRefuseEmptyInput_data();
    void lineListsRefuseEmptyInput();
    void lineListCancelRollsBack();

private:
    // Writes content as the list's cached file and loads it; the result of finished().
    bool load(LOVDownloader::SourceType type, const QByteArray &content, LOVDownloader *downloader = nullptr);

    // Created once in initTestCase and released in cleanupTestCase, so every test shares one
    // database and relies on init() to clear it.
    std::unique_ptr<TestDatabase> m_db;
};

void TestReferenceLists::initTestCase()
{
    // Built before any test runs; if the database is not valid, initTestCase fails and Qt Test
    // skips the whole run.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestReferenceLists::cleanupTestCase()
{
    m_db.reset();
}

void TestReferenceLists::init()
{
    // Starting each test from reset tables keeps one test's loaded rows out of the next test's
    // counts and comparisons.
    QVERIFY(reset());
}

bool TestReferenceLists::load(LOVDownloader::SourceType type, const QByteArray &content, LOVDownloader *downloader)
{
    // Used only when the caller passes no downloader; tests pass their own to spy on progress or
    // to connect abortRequest before loading.
    LOVDownloader own;
    LOVDownloader *d = downloader ? downloader : &own;
    // The source definition gives the cached file name here, and tests elsewhere also read the
    // target table name from it.
    const LOVDownloader::SourceDefinition source = d->source(type);
    // Truncate matters because the same file is rewritten by consecutive loads, and shorter
    // content must not leave the end of the earlier file behind.
    QFile file(LogDatabase::dataDir().filePath(source.fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    // Closing flushes the written bytes before loadData reads the file.
    file.close();

    // The spies are attached before loadData and checked right after it with no waiting, so the
    // test requires loadData to emit both signals before it returns.
    QSignalSpy finished(d, &LOVDownloader::finished);
    QSignalSpy size(d, &LOVDownloader::processingSize);
    d->loadData(source);
    // Anything other than exactly one finished and one processingSize signal counts as a failed
    // load, even if finished reported success.
    if (finished.count() != 1 || size.count() != 1)
        return false;
    // The first argument of finished is the success flag that every test compares against.
    return finished.at(0).at(0).toBool();
}

void TestReferenceLists::ctyAliases_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("entities");
    QTest::addColumn<QStringList>("prefixes");   // prefix|exact|dxcc|cqz|ituz in insertion order

    // The entity's own zones 5 and 8 are not copied to prefix rows: K gets 0|0, while the exact
    // call W1AW gets its (4) and [7] overrides and exact=1.
    QTest::newRow("whole call with zones") << QByteArray("K,United States,291,NA,5,8,37.53,91.67,5.0,K =W1AW(4)[7];\n")
                                           << 1 << QStringList{"K|0|291|0|0", "W1AW|1|291|4|7"};
    QTest::newRow("=CALL(5)[8]") << QByteArray("X,Y,1,EU,1,1,0,0,0,=CALL(5)[8];") << 1
                                 << QStringList{"CALL|1|1|5|8"};
    QTest::newRow("prefix without zones") << QByteArray("DL,Germany,230,EU,14,28,51.0,-10.0,-1.0,DL;\n") << 1
                                          << QStringList{"DL|0|230|0|0"};
    // The same text given as a prefix and then as an exact call keeps only the first form, so only
    // AB with exact=0 is stored.
    QTest::newRow("CALL then =CALL gives the first only")
        << QByteArray("X,Y,1,EU,1,1,0,0,0,AB =AB(3);\n") << 1 << QStringList{"AB|0|1|0|0"};
    // Two entities may list the same prefix; each line adds its own row, with dxcc 1 and dxcc 2.
    QTest::newRow("one prefix in two lines gives two rows")
        << QByteArray("X,Y,1,EU,1,1,0,0,0,AB;\nZ,W,2,EU,1,1,0,0,0,AB;\n") << 2
        << QStringList{"AB|0|1|0|0", "AB|0|2|0|0"};
    // A line starting with '*' adds neither an entity nor its prefixes, so TA1 is absent and only
    // TA is counted.
    QTest::newRow("* line adds nothing")
        << QByteArray("*TA1,European Turkey,390,EU,20,39,41.02,-28.97,-2.0,TA1;\nTA,Turkey,390,AS,20,39,39.18,-35.65,-2.0,TA;\n")
        << 1 << QStringList{"TA|0|390|0|0"};
    // Only lines of exactly ten comma-separated fields are used: the first line has nine, and
    // "Name, Inc" splits the second into eleven.
    QTest::newRow("9 and 11 fields skipped")
        << QByteArray("A,B,1,EU,1,1,0,0,0\nC,Name, Inc,2,EU,1,1,0,0,0,C;\nDL,Germany,230,EU,14,28,51.0,-10.0,-1.0,DL;\n")
        << 1 << QStringList{"DL|0|230|0|0"};
    // Lower-case "ab" and "AB{EU}" with a continent suffix do not match and are dropped, while AC
    // on the same line is still stored.
    QTest::newRow("parts that do not match skipped")
        << QByteArray("X,Y,1,EU,1,1,0,0,0,ab AB{EU} AC;\n") << 1 << QStringList{"AC|0|1|0|0"};
    QTest::newRow("blanks, tabs and semicolons separate")
        << QByteArray("X,Y,1,EU,1,1,0,0,0,AA\tAB  AC;AD;\r\n") << 1
        << QStringList{"AA|0|1|0|0", "AB|0|1|0|0", "AC|0|1|0|0", "AD|0|1|0|0"};
}

void TestReferenceLists::ctyAliases()
{
    QFETCH(QByteArray, content);
    QFETCH(int, entities);
    QFETCH(QStringList, prefixes);

    QVERIFY(load(LOVDownloader::CTY, content));
    QCOMPARE(count(QStringLiteral("dxcc_entities_oskv")), entities);
    QCOMPARE(rows(QStringLiteral("SELECT prefix, exact, dxcc, cqz, ituz FROM dxcc_prefixes_oskv ORDER BY rowid")),
             prefixes);
    // Prefix rows never receive continent or coordinates from the CTY file; those columns must
    // stay NULL in every case.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM dxcc_prefixes_oskv WHERE cont IS NOT NULL OR lat IS NOT NULL")),
             QStringList{"0"});
}

void TestReferenceLists::ctyEntityValues()
{
    // The second entity has a negative file longitude (75.5), which lets the test check that the
    // sign is flipped.
    QVERIFY(load(LOVDownloader::CTY, "1A,Sov Mil Order of Malta,246,EU,15,28,41.90,-12.43,-1.0,1A;\n"
                                     "TST,Test Land,999,NA,4,7,10.5,75.5,5.5,TST;\n"));
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("SELECT id, name, prefix, cont, cqz, ituz, lat, lon, tz,"
                                      " typeof(cqz) FROM dxcc_entities_oskv ORDER BY id")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 246);
    QCOMPARE(query.value(1).toString(), QStringLiteral("Sov Mil Order of Malta"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("1A"));
    QCOMPARE(query.value(3).toString(), QStringLiteral("EU"));
    QCOMPARE(query.value(4).toInt(), 15);
    QCOMPARE(query.value(5).toInt(), 28);
    // The expected value is 41.90 rounded through a float, so coordinates are stored with float
    // precision rather than as the exact decimal text.
    QCOMPARE(query.value(6).toDouble(), double(41.90f));
    // The file's -12.43 is stored as +12.43, and later TST's 75.5 is stored as -75.5, so the
    // file's longitude sign is inverted.
    QCOMPARE(query.value(7).toDouble(), double(12.43f));   // west positive in the file
    QCOMPARE(query.value(8).toDouble(), -1.0);
    // typeof() confirms that zones are stored as SQL integers, not as text.
    QCOMPARE(query.value(9).toString(), QStringLiteral("integer"));
    QVERIFY(query.next());
    QCOMPARE(query.value(7).toDouble(), -75.5);
    QCOMPARE(query.value(8).toDouble(), 5.5);
}

void TestReferenceLists::ctyFailuresKeepOldRows_data()
{
    QTest::addColumn<QByteArray>("content");

    // Two lines that share entity number 5 make the whole load fail instead of keeping the first
    // line.
    QTest::newRow("two lines with one entity number")
        << QByteArray("AA,One,5,EU,1,1,0,0,0,AA;\nAB,Two,5,EU,1,1,0,0,0,AB;\n");
    QTest::newRow("empty file") << QByteArray();
    // A typical error page has no line of ten fields, so nothing would be stored and the load must
    // report failure.
    QTest::newRow("no line of ten fields") << QByteArray("<html><body>Service unavailable</body></html>\n");
    // A file whose only line is a '*' line yields no entity, which counts as failure just like an
    // empty file.
    QTest::newRow("only * lines") << QByteArray("*TA1,European Turkey,390,EU,20,39,41.02,-28.97,-2.0,TA1;\n");
}

void TestReferenceLists::ctyFailuresKeepOldRows()
{
    QFETCH(QByteArray, content);

    // The good load leaves entity 1 with prefixes OLD and OLE; after each bad load both must still
    // be there, in the same row order.
    QVERIFY(load(LOVDownloader::CTY, "OLD,Old Land,1,EU,1,1,0,0,0,OLD OLE;\n"));
    QVERIFY(!load(LOVDownloader::CTY, content));
    QCOMPARE(rows(QStringLiteral("SELECT id, name FROM dxcc_entities_oskv")), QStringList{"1|Old Land"});
    QCOMPARE(rows(QStringLiteral("SELECT prefix FROM dxcc_prefixes_oskv ORDER BY rowid")),
             (QStringList{"OLD", "OLE"}));
}

void TestReferenceLists::ctyRealFileParsesCompletely()
{
    const QByteArray content = fixture(QStringLiteral("cty/cty.csv"));
    qlonglong expectedEntities = 0;
    // The expected count is every non-empty line that does not start with '*', which assumes each
    // such line holds one entity.
    for (const QByteArray &line : content.split('\n')) {
        if (!line.isEmpty() && !line.startsWith('*'))
            ++expectedEntities;
    }

    MessageLog log;
    // Debug level 4 is restored before any QVERIFY can return early, so a failed check never
    // leaves the level at 0 for later tests.
    applyDebugLevel(0);
    const bool loaded = load(LOVDownloader::CTY, content);
    applyDebugLevel(4);
    QVERIFY(loaded);
    // The log captured during the load must hold neither message, so every line of the real file
    // has to parse.
    QVERIFY(!log.contains(QStringLiteral("Invalid line in the input file")));
    QVERIFY(!log.contains(QStringLiteral("Failed to match")));
    QCOMPARE(count(QStringLiteral("dxcc_entities_oskv")), expectedEntities);
    QVERIFY(count(QStringLiteral("dxcc_prefixes_oskv")) > 1000);
    // An exact-call alias containing a slash must survive parsing; it belongs to entity 247.
    QCOMPARE(rows(QStringLiteral("SELECT exact, dxcc FROM dxcc_prefixes_oskv WHERE prefix = '9M2/PG5M'")),
             QStringList{"1|247"});
    // The shortest 'g' formatting of 12.43f is what the database returns for a float-rounded
    // value, so comparing text avoids floating-point noise.
    QCOMPARE(rows(QStringLiteral("SELECT name, lon FROM dxcc_entities_oskv WHERE id = 246")),
             QStringList{QStringLiteral("Sov Mil Order of Malta|")
                                 + QString::number(double(12.43f), 'g', QLocale::FloatingPointShortest)});
}

void TestReferenceLists::clubLogCases()
{
    QVERIFY(load(LOVDownloader::CLUBLOGCTY, fixture(QStringLiteral("reference/clublog_cases.xml"))));

    // Deleted flags, zones, continent, coordinates and validity dates come from the fixture;
    // entity 991 has no data for several of them, which yields 0 or NULL as shown.
    QCOMPARE(rows(QStringLiteral("SELECT id, name, prefix, deleted, cqz, ituz, cont, lon, lat, start, \"end\""
                                 " FROM dxcc_entities_clublog ORDER BY id")),
             (QStringList{"1|Canada|VE|0|5|9|NA|-80|45|NULL|NULL",
                          "990|OWN NAME|Q9|1|14|0|EU|-3.5|50.25|NULL|1999-12-31T23:59:59+00:00",
                          "991|ANOTHER|Q8|0|0|0|NULL|0|0|NULL|NULL"}));
    // Plain prefixes (exact=0) and call exceptions (exact=1) share one table; ituz is NULL in
    // every row, and continent and dates are NULL where the fixture gives none.
    QCOMPARE(rows(QStringLiteral("SELECT prefix, exact, dxcc, cqz, ituz, cont, lon, lat, start, \"end\""
                                 " FROM dxcc_prefixes_clublog ORDER BY rowid")),
             (QStringList{"Q9|0|990|14|NULL|EU|-3.5|50.25|1990-01-01T00:00:00+00:00|NULL",
                          "Q9X|0|991|15|NULL|EU|0|0|NULL|NULL",
                          "Q9/ZZ1A|1|991|16|NULL|NULL|1|2|NULL|2001-01-01T00:00:00+00:00",
                          "Q9ABC|1|990|14|NULL|NULL|0|0|NULL|NULL"}));
    // Zone exceptions are keyed by their record number and ordered by it; record 0 and record 7
    // are the fixture's two entries.
    QCOMPARE(rows(QStringLiteral("SELECT record, call, cqz, start, \"end\" FROM dxcc_zone_exceptions_clublog"
                                 " ORDER BY record")),
             (QStringList{"0|Q8AAA|6|NULL|NULL", "7|Q9ZZZ|5|2020-01-01T00:00:00+00:00|"}));
}

void TestReferenceLists::clubLogFailuresKeepOldRows_data()
{
    QTest::addColumn<QByteArray>("content");

    const QByteArray cases = fixture(QStringLiteral("reference/clublog_cases.xml"));
    QTest::newRow("no clublog element") << QByteArray("<?xml version=\"1.0\"?><other><entities/></other>");
    // The cut is 30 bytes past the opening <exceptions> tag, so the XML stops partway through the
    // exceptions section and cannot be read to the end.
    QTest::newRow("cut off in the middle") << cases.left(cases.indexOf("<exceptions>") + 30);
    // Taking the record attribute off record 7 leaves two zone exceptions without one, and the
    // load must then fail.
    QTest::newRow("two zone exceptions without record")
        << QByteArray(cases).replace("<zone_exception record=\"7\">", "<zone_exception>");
    QTest::newRow("no entities") << QByteArray("<clublog><prefixes/></clublog>");
    QTest::newRow("not XML") << QByteArray("Invalid API key");
}

void TestReferenceLists::clubLogFailuresKeepOldRows()
{
    QFETCH(QByteArray, content);

    QVERIFY(load(LOVDownloader::CLUBLOGCTY, fixture(QStringLiteral("reference/clublog_cases.xml"))));
    QVERIFY(!load(LOVDownloader::CLUBLOGCTY, content));
    // These are the fixture's row counts (3 entities, 4 prefixes, 2 zone exceptions), which each
    // bad load must leave unchanged.
    QCOMPARE(count(QStringLiteral("dxcc_entities_clublog")), 3);
    QCOMPARE(count(QStringLiteral("dxcc_prefixes_clublog")), 4);
    QCOMPARE(count(QStringLiteral("dxcc_zone_exceptions_clublog")), 2);
}

void TestReferenceLists::clubLogRealFile()
{
    // The real file is kept gzip-compressed and is unpacked by piping it through an external "gzip
    // -dc", so the test needs gzip on the PATH.
    QFile gz(QStringLiteral(TUVO_TEST_DATA_DIR "/clublog/cty-2026-04-01.xml.gz"));
    QVERIFY(gz.open(QIODevice::ReadOnly));
    QProcess gunzip;
    gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc")});
    QVERIFY(gunzip.waitForStarted());
    gunzip.write(gz.readAll());
    gunzip.closeWriteChannel();
    QVERIFY(gunzip.waitForFinished());
    const QByteArray xml = gunzip.readAllStandardOutput();
    // The size check catches a failed or empty decompression before the load runs.
    QVERIFY(xml.size() > 1000000);

    QVERIFY(load(LOVDownloader::CLUBLOGCTY, xml));
    // Entity elements are counted only between <entities> and </entities>, so the search covers
    // just that slice of the XML.
    const QByteArray entities = xml.mid(xml.indexOf("<entities>"), xml.indexOf("</entities>") - xml.indexOf("<entities>"));
    QCOMPARE(count(QStringLiteral("dxcc_entities_clublog")), entities.count("<entity>"));
    QCOMPARE(count(QStringLiteral("dxcc_zone_exceptions_clublog")), xml.count("<zone_exception "));
    // Both <prefix> and <exception> elements become rows in the prefix table, so the expected
    // count is the sum of the two.
    QCOMPARE(count(QStringLiteral("dxcc_prefixes_clublog")), xml.count("<prefix ") + xml.count("<exception "));
    // Entity 2 is marked deleted in the real file and must still be stored, with deleted=1.
    QCOMPARE(rows(QStringLiteral("SELECT prefix, deleted FROM dxcc_entities_clublog WHERE id = 2")),
             QStringList{"A1|1"});
}

void TestReferenceLists::csvLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("expected");

    // POTA columns are found by header name, quoted fields keep embedded quotes and surrounding
    // spaces, and an empty longitude stays text rather than real.
    QTest::newRow("POTA by column name, quoted, spaces kept, long row skipped")
        << int(LOVDownloader::POTADIRECTORY) << QStringLiteral("pota_parks.csv")
        << QStringLiteral("SELECT reference, name, active, entityID, locationDesc, latitude, longitude, grid,"
                          " typeof(active), typeof(longitude) FROM pota_directory ORDER BY reference")
        << QStringList{"K-0001|Acadia National Park|1|291|US-ME|44.31|-68.2034|FN54|integer|real",
                       "K-0002| Spaced Park |0|291|US-OH|39.1|-84.5|EM79|integer|real",
                       "VE-0001|Park with \"quote\"|1|1|CA-ON|45||FN25|integer|text"};
    // SOTA content starts with a title line before the header; an empty altm is stored as text,
    // while filled ones are integers.
    QTest::newRow("SOTA after its title line, empty number as text")
        << int(LOVDownloader::SOTASUMMITS) << QStringLiteral("sota_summits.csv")
        << QStringLiteral("SELECT summit_code, association_name, summit_name, altm, typeof(altm), altft, gridref1,"
                          " points, valid_from, valid_to FROM sota_summits ORDER BY summit_code")
        << QStringList{"3Y/BV-001|Bouvet Island|Olavtoppen|780|integer|2559|3.3558|10|01/02/2016|31/12/2099",
                       "G/LD-001|England|Scafell Pike|978|integer|3209|-3.2115|10|01/07/2002|31/12/2099",
                       "W7A/AW-001| United States of America |Humphreys Peak||text|12633|-111.6781|10|01/04/2009|31/12/2099"};
    // WWFF values are trimmed, and empty fields come back as empty strings.
    QTest::newRow("WWFF trimmed")
        << int(LOVDownloader::WWFFDIRECTORY) << QStringLiteral("wwff_directory.csv")
        << QStringLiteral("SELECT reference, status, name, program, dxcc, state, county, continent, iota,"
                          " iaruLocator, latitude, longitude, iucncat, valid_from, valid_to FROM wwff_directory"
                          " ORDER BY reference")
        << QStringList{"DLFF-0001|active|Nationalpark Bayerischer Wald|DLFF|DL|BY||EU||JN68NW|48.9|13.4|II|1999-01-01|",
                       "GFF-0001|active|Lake District National Park|GFF|G|||EU||IO84KK|54.45|-3.1|V||"};
}

void TestReferenceLists::csvLists()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QString, query);
    QFETCH(QStringList, expected);

    // Fixtures live under reference/ and are loaded through the type stored as int in the data
    // row.
    QVERIFY(load(LOVDownloader::SourceType(type), fixture(QStringLiteral("reference/") + file)));
    QCOMPARE(rows(query), expected);
}

void TestReferenceLists::csvFailuresKeepOldRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("content");

    const QByteArray pota = fixture(QStringLiteral("reference/pota_parks.csv"));
    QTest::newRow("POTA without grid") << int(LOVDownloader::POTADIRECTORY)
                                       << QByteArray(pota).replace("\"grid\"", "\"grid_square\"");
    QTest::newRow("POTA empty") << int(LOVDownloader::POTADIRECTORY) << QByteArray();
    // The header line alone gives zero data rows, which counts as failure.
    QTest::newRow("POTA header only") << int(LOVDownloader::POTADIRECTORY) << pota.left(pota.indexOf('\n') + 1);
    QTest::newRow("POTA quote never closed") << int(LOVDownloader::POTADIRECTORY)
                                             << pota + "\"Unclosed,K-0009,US,FN31,1,291,US-CT,1,2\n";
    QTest::newRow("POTA duplicate reference") << int(LOVDownloader::POTADIRECTORY)
                                              << pota + pota.mid(pota.indexOf('\n') + 1);
    QTest::newRow("SOTA without its title text")
        << int(LOVDownloader::SOTASUMMITS)
        << fixture(QStringLiteral("reference/sota_summits.csv")).replace("SOTA Summits List", "Summits");
    QTest::newRow("WWFF empty") << int(LOVDownloader::WWFFDIRECTORY) << QByteArray();
}

void TestReferenceLists::csvFailuresKeepOldRows()
{
    QFETCH(int, type);
    QFETCH(QByteArray, content);

    const auto sourceType = LOVDownloader::SourceType(type);
    // Types other than POTA and SOTA fall through to the WWFF fixture, which matches the three
    // types used in the data rows.
    const QString file = sourceType == LOVDownloader::POTADIRECTORY ? QStringLiteral("pota_parks.csv")
                         : sourceType == LOVDownloader::SOTASUMMITS ? QStringLiteral("sota_summits.csv")
                                                                    : QStringLiteral("wwff_directory.csv");
    QVERIFY(load(sourceType, fixture(QStringLiteral("reference/") + file)));
    LOVDownloader downloader;
    const QString table = downloader.source(sourceType).tableName;
    // A full snapshot of the table, ordered by its first column, shows any change the failed load
    // might make.
    const QStringList before = rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
    QVERIFY(!before.isEmpty());

    QVERIFY(!load(sourceType, content));
    QCOMPARE(rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table)), before);
}

void TestReferenceLists::csvBatches_data()
{
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<int>("duplicateAt");   // 0: none
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("progressReports");

    // The expected counts give one progress report for every complete 5000 rows: 5000 and 5001
    // rows give 1, and 12000 rows give 2.
    QTest::newRow("5000 rows: one batch, one report") << 5000 << 0 << true << 1;
    QTest::newRow("5001 rows: a last batch of one") << 5001 << 0 << true << 1;
    QTest::newRow("12000 rows") << 12000 << 0 << true << 2;
    // The duplicate at row 11000 comes after two full batches, so the earlier batches must be
    // rolled back too.
    QTest::newRow("duplicate in a later batch") << 12000 << 11000 << false << 2;
    QTest::newRow("duplicate in the last row") << 5001 << 5001 << false << 1;
}

void TestReferenceLists::csvBatches()
{
    QFETCH(int, rowCount);
    QFETCH(int, duplicateAt);
    QFETCH(bool, result);
    QFETCH(int, progressReports);

    // Loading the three-row fixture first lets a failed load be detected by those three rows still
    // being present.
    QVERIFY(load(LOVDownloader::POTADIRECTORY, fixture(QStringLiteral("reference/pota_parks.csv"))));

    QByteArray csv("reference,name,active,entityId,locationDesc,latitude,longitude,grid\n");
    for (int i = 1; i <= rowCount; ++i) {
        // The duplicate row reuses reference T-1 but keeps its own park name, so only the
        // reference collides.
        const int number = i == duplicateAt ? 1 : i;
        csv += "T-" + QByteArray::number(number) + ",Park " + QByteArray::number(i) + ",1,291,US-CT,41.5,-72.7,FN31\n";
    }

    LOVDownloader downloader;
    QSignalSpy progress(&downloader, &LOVDownloader::progress);
    QCOMPARE(load(LOVDownloader::POTADIRECTORY, csv, &downloader), result);
    QCOMPARE(progress.count(), progressReports);
    // The last progress value is a byte position within the generated file, so it can never exceed
    // its size.
    QVERIFY(progress.constLast().at(0).toLongLong() <= csv.size());
    if (result) {
        QCOMPARE(count(QStringLiteral("pota_directory")), rowCount);
        // The highest-numbered park being present shows that the final partial batch was written
        // too.
        QCOMPARE(rows(QStringLiteral("SELECT name FROM pota_directory WHERE reference = 'T-%1'").arg(rowCount)),
                 QStringList{QStringLiteral("Park %1").arg(rowCount)});
    } else {
        QCOMPARE(count(QStringLiteral("pota_directory")), 3);   // the fixture's rows
    }
}

void TestReferenceLists::csvCancelRollsBack()
{
    QVERIFY(load(LOVDownloader::POTADIRECTORY, fixture(QStringLiteral("reference/pota_parks.csv"))));
    QByteArray csv("reference,name,active,entityId,locationDesc,latitude,longitude,grid\n");
    for (int i = 1; i <= 12000; ++i)
        csv += "T-" + QByteArray::number(i) + ",Park,1,291,US-CT,41.5,-72.7,FN31\n";

    LOVDownloader downloader;
    // With abortRequest connected directly to progress, the first progress report after a full
    // batch cancels the load partway through the 12000 rows.
    connect(&downloader, &LOVDownloader::progress, &downloader, &LOVDownloader::abortRequest);
    QVERIFY(!load(LOVDownloader::POTADIRECTORY, csv, &downloader));
    // After the cancel, nothing from the earlier batches may remain; only the fixture's three
    // parks are left.
    QCOMPARE(count(QStringLiteral("pota_directory")), 3);
}

void TestReferenceLists::iota()
{
    QVERIFY(load(LOVDownloader::IOTALIST, fixture(QStringLiteral("reference/iota_groups.json"))));
    QCOMPARE(rows(QStringLiteral("SELECT iotaid, islandname FROM iota ORDER BY iotaid")),
             (QStringList{"AF-001|Agalega Islands", "EU-005|Great Britain", "OC-001|Australia"}));
}

void TestReferenceLists::iotaFailuresKeepOldRows_data()
{
    QTest::addColumn<QByteArray>("content");

    // A JSON object at the top level is refused; the list must be an array.
    QTest::newRow("object at the top") << QByteArray("{\"refno\": \"AF-002\", \"name\": \"x\"}");
    QTest::newRow("not JSON") << QByteArray("<html>");
    // An empty array would clear the table, so the load must fail and keep the old rows.
    QTest::newRow("empty array") << QByteArray("[]");
    QTest::newRow("duplicate refno")
        << QByteArray("[{\"refno\": \"AF-002\", \"name\": \"x\"}, {\"refno\": \"AF-002\", \"name\": \"y\"}]");
}

void TestReferenceLists::iotaFailuresKeepOldRows()
{
    QFETCH(QByteArray, content);

    QVERIFY(load(LOVDownloader::IOTALIST, fixture(QStringLiteral("reference/iota_groups.json"))));
    QVERIFY(!load(LOVDownloader::IOTALIST, content));
    // The IOTA fixture has three groups, and each bad input must leave all three.
    QCOMPARE(count(QStringLiteral("iota")), 3);
}

void TestReferenceLists::lineLists()
{
    QVERIFY(load(LOVDownloader::SATLIST, fixture(QStringLiteral("reference/satslist.csv"))));
    // Satellite numbers are stored as integers, and empty fields such as a missing beacon or
    // callsign come back as empty strings.
    QCOMPARE(rows(QStringLiteral("SELECT name, number, typeof(number), uplink, downlink, beacon, mode, callsign, status"
                                 " FROM sat_info ORDER BY rowid")),
             (QStringList{"AO-7|7530|integer|145.850-145.950|29.400-29.500|29.502|SSB CW||active",
                          "ISS|25544|integer|145.990|437.800|145.825|FM|RS0ISS|active",
                          "SO-50|27607|integer|145.850|436.795||FM||active"}));

    QVERIFY(load(LOVDownloader::MEMBERSHIPCONTENTLIST, fixture(QStringLiteral("reference/content.csv"))));
    // last_update stays text even when it holds only digits, while an empty value gives an empty
    // string.
    QCOMPARE(rows(QStringLiteral("SELECT short_desc, long_desc, filename, last_update, typeof(last_update),"
                                 " num_records FROM membership_directory ORDER BY rowid")),
             (QStringList{"AGCW|AGCW Members|agcw.csv|20260301|text|4200", "HSC|High Speed Club|hsc.csv||text|1800"}));
}

void TestReferenceLists::lineListsRefuseEmptyInput_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");

    QTest::newRow("satellites") << int(LOVDownloader::SATLIST) << QStringLiteral("satslist.csv")
                                << QStringLiteral("sat_info");
    QTest::newRow("club content") << int(LOVDownloader::MEMBERSHIPCONTENTLIST) << QStringLiteral("content.csv")
                                  << QStringLiteral("membership_directory");
}

void TestReferenceLists::lineListsRefuseEmptyInput()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(QString, table);

    const auto sourceType = LOVDownloader::SourceType(type);
    QVERIFY(load(sourceType, fixture(QStringLiteral("reference/") + file)));
    const qlonglong before = count(table);
    QVERIFY(!load(sourceType, QByteArray()));
    // A file whose lines have too few fields counts as empty and must not replace the table.
    QVERIFY(!load(sourceType, QByteArray("only;a;few\nfields\n")));
    QCOMPARE(count(table), before);
}

void TestReferenceLists::lineListCancelRollsBack()
{
    QVERIFY(load(LOVDownloader::SATLIST, fixture(QStringLiteral("reference/satslist.csv"))));
    LOVDownloader downloader;
    connect(&downloader, &LOVDownloader::progress, &downloader, &LOVDownloader::abortRequest);
    // Two well-formed eight-field lines are loaded with abortRequest tied to progress, and the
    // load must still return false.
    QVERIFY(!load(LOVDownloader::SATLIST, "NEW-1;1;2;3;4;5;6;7\nNEW-2;1;2;3;4;5;6;7\n", &downloader));
    // The fixture's satellites must remain in their original row order, so the cancelled load
    // neither deleted nor added any row.
    QCOMPARE(rows(QStringLiteral("SELECT name FROM sat_info ORDER BY rowid")), (QStringList{"AO-7", "ISS", "SO-50"}));
}

// No GUI application is needed; the moc include is required because the Q_OBJECT class is declared
// in this source file.
QTEST_GUILESS_MAIN(TestReferenceLists)
#include "tst_referencelists.moc"
