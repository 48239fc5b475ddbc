/*
 * Tests callsign-to-DXCC lookup through `Data` on a `TestDatabase` loaded from a cty.csv country
 * file, with small hand-made Club Log tables filled in `initTestCase`. One `Data` object is
 * shared, and `init` turns the result cache and the fast in-memory path back on before each test,
 * because several tests switch them off. The lookups run on both the fast path and the query path,
 * and the two must give the same answers. Other tests change tables inside transactions or through
 * a second connection, then check that the in-memory copy follows commits and rollbacks and
 * reloads only when the DXCC tables change, using `TableWatch::reloadCount`. The dated Club Log
 * lookup is checked against validity windows and falls back to the country file outside them.
 */
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimeZone>

#include <memory>

#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/tablewatch.h"
#include "data/data.h"

// Callsign to DXCC entity on the real country file, and the dated Club Log lookup on small
// hand-made rows.
class TestDxccLookup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void lookupKey_data();
    void lookupKey();
    void countryFile_data();
    void countryFile();
    void lookupById();
    void foundCallsignsAreCachedUnknownOnesAreNot();
    void fastPathFollowsTableChanges();
    void fastPathFollowsOtherConnections();
    void fastPathGivesTheQueryAnswers();
    void fastPathSurvivesARollbackOfItsFirstUse_data();
    void fastPathSurvivesARollbackOfItsFirstUse();
    void fastPathIgnoresOtherTables();

    void clublogDated_data();
    void clublogDated();

private:
    // Runs SQL on the default connection and returns false after logging the statement and its
    // error, so `QVERIFY` can wrap it.
    static bool exec(const QString &sql);

    TestDatabase *m_db = nullptr;
    Data *m_data = nullptr;
};

bool TestDxccLookup::exec(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

void TestDxccLookup::initTestCase()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->isValid());
    // `TUVO_TEST_DATA_DIR` is a string-literal macro joined at compile time with the relative path
    // to the country file.
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));

    // Club Log rows: Canada's VE prefix valid 2004 to 2010 only, a whole-call exception for
    // 4U1UN and two CQ-zone exceptions of VE8ABC with different windows.
    QVERIFY(exec("DELETE FROM dxcc_zone_exceptions_clublog"));
    // Empties all three Club Log tables so that only the rows inserted below take part in the
    // dated tests.
    QVERIFY(exec("DELETE FROM dxcc_prefixes_clublog"));
    QVERIFY(exec("DELETE FROM dxcc_entities_clublog"));
    QVERIFY(exec("INSERT INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz, lat, lon)"
                 " VALUES (1, 'Canada', 'VE', 0, 'NA', 5, 9, 45.0, -80.0),"
                 " (291, 'United States', 'K', 0, 'NA', 5, 8, 37.5, -91.9),"
                 " (289, 'United Nations HQ', '4U1U', 0, 'NA', 5, 8, 40.8, -74.0)"));
    // `end` is quoted because END is an SQL keyword. A NULL start or end leaves that side of the
    // window open, so 'VE8' and 'K' are valid at any date.
    QVERIFY(exec("INSERT INTO dxcc_prefixes_clublog (prefix, exact, dxcc, cqz, cont, lat, lon, start, \"end\")"
                 " VALUES ('VE', 0, 1, 5, 'NA', 45.0, -80.0, '2004-01-01T00:00:00+00:00', '2010-12-31T23:59:59+00:00'),"
                 " ('VE8', 0, 1, 2, 'NA', 65.0, -110.0, NULL, NULL),"
                 " ('K', 0, 291, 5, 'NA', 37.5, -91.9, NULL, NULL),"
                 " ('4U1UN', 1, 289, 5, 'NA', 40.8, -74.0, '2000-01-01T00:00:00+00:00', NULL)"));
    // Both exceptions are for the same call and differ only in their window and CQ zone, so the
    // date decides which one applies.
    QVERIFY(exec("INSERT INTO dxcc_zone_exceptions_clublog (record, call, cqz, start, \"end\")"
                 " VALUES (1, 'VE8ABC', 1, '2003-07-30T00:00:00+00:00', '2003-07-31T23:59:59+00:00'),"
                 " (2, 'VE8ABC', 4, '2005-01-01T00:00:00+00:00', '2005-01-31T23:59:59+00:00')"));
    // `Data` is built after the tables are filled, and the fast path must be present or the
    // fast/query comparisons would test only one path.
    m_data = new Data;
    QVERIFY(m_data->hasFastDxccLookup());
}

void TestDxccLookup::cleanupTestCase()
{
    delete m_data;
    delete m_db;
}

void TestDxccLookup::init()
{
    // Runs before every test function and data row, undoing the switches that earlier tests turned
    // off.
    Data::setDxccLookupCacheEnabled(true);
    m_data->setFastDxccLookupEnabled(true);
}

void TestDxccLookup::lookupKey_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("key");

    // A single-digit suffix replaces the call's digit area and upper-cases the key (W1ABC/4 gives
    // W4), while /P, /MM, /QRP, a single letter or a host prefix leave the call as passed.
    QTest::newRow("digit suffix") << "W1ABC/4" << "W4";
    QTest::newRow("digit suffix, lower case") << "w1abc/4" << "W4";
    QTest::newRow("portable") << "W1ABC/P" << "W1ABC/P";
    QTest::newRow("maritime") << "W1ABC/MM" << "W1ABC/MM";
    QTest::newRow("QRP") << "W1ABC/QRP" << "W1ABC/QRP";
    // A suffix that is itself a prefix becomes the key on its own.
    QTest::newRow("location suffix") << "W1ABC/KH6" << "KH6";
    QTest::newRow("letter suffix") << "W1ABC/X" << "W1ABC/X";
    QTest::newRow("host prefix") << "DL/W1ABC" << "DL/W1ABC";
    // Without a slash the call is returned unchanged, lower case included.
    QTest::newRow("lower case stays") << "ok1abc" << "ok1abc";
    QTest::newRow("not a callsign") << "3DA0RU" << "3DA0RU";
}

void TestDxccLookup::lookupKey()
{
    QFETCH(QString, callsign);
    QFETCH(QString, key);
    QCOMPARE(Data::dxccLookupKey(callsign), key);
}

void TestDxccLookup::countryFile_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<int>("dxcc");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("cqz");
    QTest::addColumn<int>("ituz");
    QTest::addColumn<QString>("flag");

    QTest::newRow("plain") << "OK1ABC" << 503 << "OK" << 15 << 28 << "CZ";
    QTest::newRow("prefix zones") << "VE2XYZ" << 1 << "VE" << 5 << 4 << "CA";
    QTest::newRow("prefix CQ and ITU zone") << "W0ABC" << 291 << "K" << 4 << 7 << "US";
    // W1ABC/0 becomes the key W0, so it gets the same zones 4 and 7 as W0ABC rather than those of
    // W1 calls.
    QTest::newRow("digit suffix /0") << "W1ABC/0" << 291 << "K" << 4 << 7 << "US";
    QTest::newRow("portable unchanged") << "W0ABC/P" << 291 << "K" << 4 << 7 << "US";
    QTest::newRow("maritime unchanged") << "DL1ABC/MM" << 230 << "DL" << 14 << 28 << "DE";
    QTest::newRow("location suffix") << "W1ABC/KH6" << 110 << "KH6" << 31 << 61 << "US";
    QTest::newRow("host prefix") << "DL/W1ABC" << 230 << "DL" << 14 << 28 << "DE";
    // The exact entry DX0JP overrides the DU prefix. DX0JPA is one letter longer, so it matches
    // only by prefix.
    QTest::newRow("exact beats prefix") << "DX0JP" << 247 << "1S" << 26 << 50 << "MY";
    QTest::newRow("prefix next to exact") << "DX0JPA" << 375 << "DU" << 27 << 50 << "PH";
    QTest::newRow("exact with own zone") << "W4A" << 291 << "K" << 5 << 8 << "US";
    // Exact entries match case-sensitively, so "dx0jp" falls through to the DU prefix. Prefix
    // matching ignores case, as the "ok1abc" row shows.
    QTest::newRow("exact is case-sensitive") << "dx0jp" << 375 << "DU" << 27 << 50 << "PH";
    QTest::newRow("prefix ignores case") << "ok1abc" << 503 << "OK" << 15 << 28 << "CZ";
    // These rows check that KG4 is resolved to entity 105 or 291 depending on the full call.
    QTest::newRow("KG4 2x1 stays") << "KG4AB" << 105 << "KG4" << 8 << 11 << "US";
    QTest::newRow("KG4 other calls are US") << "KG4ABC" << 291 << "KG4" << 5 << 8 << "US";
    QTest::newRow("KG4 exact row kept") << "KG4AC" << 105 << "KG4" << 8 << 11 << "US";
    // An unmatched or empty call gives dxcc 0, zero zones and empty strings.
    QTest::newRow("unknown") << "Q1ABC" << 0 << "" << 0 << 0 << "";
    QTest::newRow("empty") << "" << 0 << "" << 0 << 0 << "";
}

void TestDxccLookup::countryFile()
{
    QFETCH(QString, callsign);
    QFETCH(int, dxcc);
    QFETCH(QString, prefix);
    QFETCH(int, cqz);
    QFETCH(int, ituz);
    QFETCH(QString, flag);

    // Each row runs on the fast path and then on the query path. The cache is switched off inside
    // the loop so the second pass cannot be answered from the first pass's result.
    for (const bool fast : {true, false}) {
        m_data->setFastDxccLookupEnabled(fast);
        Data::setDxccLookupCacheEnabled(false);
        const DxccEntity entity = m_data->lookupDxcc(callsign);
        QCOMPARE(entity.dxcc, dxcc);
        QCOMPARE(entity.prefix, prefix);
        QCOMPARE(entity.cqz, cqz);
        QCOMPARE(entity.ituz, ituz);
        QCOMPARE(entity.flag, flag);
    }
}

void TestDxccLookup::lookupById()
{
    const DxccEntity czech = m_data->lookupDxccID(503);
    QCOMPARE(czech.country, QStringLiteral("Czech Republic"));
    QCOMPARE(czech.cont, QStringLiteral("EU"));
    // Longitude is stored east-positive, so the Czech Republic is about +16.
    QVERIFY(qAbs(czech.lon - 16.0) < 0.01);   // stored east-positive
    // The country-file entity has a time zone of -1, while the Club Log entity by ID below has 0.
    QCOMPARE(czech.tz, -1.0f);
    QCOMPARE(czech.flag, QStringLiteral("CZ"));
    // Id 0 and the unknown id 9999 both give a default-constructed entity.
    QCOMPARE(m_data->lookupDxccID(0), DxccEntity());
    QCOMPARE(m_data->lookupDxccID(9999), DxccEntity());

    const DxccEntity fromClublog = m_data->lookupDxccIDClublog(1);
    QCOMPARE(fromClublog.country, QStringLiteral("Canada"));
    QCOMPARE(fromClublog.tz, 0.0f);
    QCOMPARE(fromClublog.flag, QStringLiteral("CA"));
}

void TestDxccLookup::foundCallsignsAreCachedUnknownOnesAreNot()
{
    // The cache stays on from `init`, and the transaction lets the prefix edits below be undone at
    // the end.
    QSqlDatabase::database().transaction();
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK2CACHE")).dxcc, 503);
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("QX1NEW")).dxcc, 0);

    // After 'OK' is removed, OK2CACHE still resolves from the cache while the new OK2NEW does not.
    // QX1NEW was unknown before, so it was never cached, and it now finds the new 'QX' row.
    QVERIFY(exec("DELETE FROM dxcc_prefixes_oskv WHERE prefix = 'OK'"));
    QVERIFY(exec("INSERT INTO dxcc_prefixes_oskv (prefix, exact, dxcc, cqz, ituz) VALUES ('QX', 0, 503, 0, 0)"));
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK2CACHE")).dxcc, 503);   // from the cache
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK2NEW")).dxcc, 0);
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("QX1NEW")).dxcc, 503);     // was not cached
    // The rollback restores 'OK' and drops 'QX', so the cached OK2CACHE answer is correct again.
    QSqlDatabase::database().rollback();
}

void TestDxccLookup::fastPathFollowsTableChanges()
{
    // With the cache off, every lookup uses the fast path. Edits inside the open transaction show
    // at once, and the rollback brings back the old name.
    Data::setDxccLookupCacheEnabled(false);
    QSqlDatabase::database().transaction();
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK1ABC")).cqz, 15);
    QVERIFY(exec("UPDATE dxcc_prefixes_oskv SET cqz = 16 WHERE prefix = 'OK'"));
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK1ABC")).cqz, 16);
    QVERIFY(exec("UPDATE dxcc_entities_oskv SET name = 'Czechia' WHERE id = 503"));
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK1ABC")).country, QStringLiteral("Czechia"));
    QSqlDatabase::database().rollback();
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK1ABC")).country, QStringLiteral("Czech Republic"));
}

void TestDxccLookup::fastPathFollowsOtherConnections()
{
    Data::setDxccLookupCacheEnabled(false);
    // 'QY' is unknown until the other connection inserts it.
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("QY1ABC")).dxcc, 0);
    {
        // The connection and query live in this scope so they are destroyed before
        // `removeDatabase`, which would otherwise find the connection still in use.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_db->dbPath());
        QVERIFY(other.open());
        QSqlQuery query(other);
        QVERIFY(query.exec("INSERT INTO dxcc_prefixes_oskv (prefix, exact, dxcc, cqz, ituz) VALUES ('QY', 0, 503, 0, 0)"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // Seen at once after this connection reads the file, and within a short time in any case.
    QTRY_COMPARE_WITH_TIMEOUT(m_data->lookupDxcc(QStringLiteral("QY1ABC")).dxcc, 503, 1000);
    // A change made on the test's own connection is expected at once, without any wait.
    QVERIFY(exec("DELETE FROM dxcc_prefixes_oskv WHERE prefix = 'QY'"));
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("QY1ABC")).dxcc, 0);
}

void TestDxccLookup::fastPathGivesTheQueryAnswers()
{
    Data::setDxccLookupCacheEnabled(false);
    // Generated calls plus 16 hand-picked edge cases: KG4 variants, one-character calls, SQL
    // wildcard characters, non-ASCII letters and a leading '='. That makes 5016 calls.
    QStringList calls = CtyFileLoader::variedCallsigns(5000, 4711);
    calls << "KG4AB" << "KG4ABC" << "KG4A" << "kg4abc" << "KG4AB/P" << "W1AW/KG4" << "KG44WW"
          << "Q" << "1" << "/" << "%" << "_1ABC" << "K_1" << "Ö1ABC" << "ok1ab\u00e9" << "=DX0JP";
    QCOMPARE(calls.size(), 5016);
    int found = 0;
    for (const QString &call : calls) {
        // The query answer is computed first and the fast answer second for the same call, with
        // the cache off, so both paths really run.
        m_data->setFastDxccLookupEnabled(false);
        const DxccEntity byQuery = m_data->lookupDxcc(call);
        m_data->setFastDxccLookupEnabled(true);
        const DxccEntity fast = m_data->lookupDxcc(call);
        QVERIFY2(fast == byQuery, qPrintable(QStringLiteral("%1: %2/%3 vs query %4/%5")
                                                 .arg(call).arg(fast.dxcc).arg(fast.cqz)
                                                 .arg(byQuery.dxcc).arg(byQuery.cqz)));
        found += fast.dxcc != 0;
    }
    // Requiring more than half the calls to be found stops two paths that both return empty
    // entities from passing.
    QVERIFY(found > calls.size() / 2);
}

void TestDxccLookup::fastPathSurvivesARollbackOfItsFirstUse_data()
{
    QTest::addColumn<bool>("newFile");
    QTest::newRow("new log file") << true;
    QTest::newRow("log file seen before, connection opened again") << false;
}

// The Club Log parser and the import on a log without a write-ahead journal roll back on
// failure. When such a transaction saw the first lookup, the lookups after it must still come
// from the in-memory copy, not from a reload of the country tables each.
void TestDxccLookup::fastPathSurvivesARollbackOfItsFirstUse()
{
    QFETCH(bool, newFile);

    // Only the "new log file" row creates a separate database; the other row reopens the test's
    // own log file.
    std::unique_ptr<TestDatabase> fresh;
    if (newFile) {
        fresh = std::make_unique<TestDatabase>();
        QVERIFY(fresh->isValid());
        QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    } else {
        m_db->close();
        QVERIFY(LogDatabase::instance()->openDatabase());
    }
    Data::setDxccLookupCacheEnabled(false);

    // The transaction starts before this `Data` exists, so its first lookup, and the loading of
    // its copy, happen inside a transaction that is then rolled back.
    QVERIFY(QSqlDatabase::database().transaction());
    auto data = std::make_unique<Data>();
    QVERIFY(data->hasFastDxccLookup());
    QCOMPARE(data->lookupDxcc(QStringLiteral("OK1ABC")).dxcc, 503);
    // The deletion inside the transaction is seen by the fast path.
    QVERIFY(exec("DELETE FROM dxcc_prefixes_oskv WHERE prefix = 'OK'"));
    QCOMPARE(data->lookupDxcc(QStringLiteral("OK1ABC")).dxcc, 0);
    QVERIFY(QSqlDatabase::database().rollback());

    // After the rollback, 1000 lookups may trigger at most one reload of the country tables, not
    // one per lookup.
    const quint64 before = TableWatch::reloadCount();
    const QStringList calls = CtyFileLoader::variedCallsigns(1000, 99);
    for (const QString &call : calls)
        data->lookupDxcc(call);
    // The rollback brought 'OK' back, and the copy reflects it.
    QCOMPARE(data->lookupDxcc(QStringLiteral("OK1ABC")).dxcc, 503);
    QVERIFY2(TableWatch::reloadCount() - before <= 1, qPrintable(QString::number(TableWatch::reloadCount() - before)));

    // And the copy still follows the tables.
    QVERIFY(exec("UPDATE dxcc_entities_oskv SET name = 'Czechia' WHERE id = 503"));
    QCOMPARE(data->lookupDxcc(QStringLiteral("OK1ABC")).country, QStringLiteral("Czechia"));
    QVERIFY(exec("UPDATE dxcc_entities_oskv SET name = 'Czech Republic' WHERE id = 503"));
    QCOMPARE(data->lookupDxcc(QStringLiteral("OK1ABC")).country, QStringLiteral("Czech Republic"));
    // The local `Data` goes first, while its connection still exists.
    data.reset();
    if (newFile) {
        fresh.reset();  // points the data directory back at the test's log
        QVERIFY(LogDatabase::instance()->openDatabase());
    }
    // The statements of the test's lookup object belonged to the connection closed above.
    delete m_data;
    // A fresh `Data` is built on the reopened connection for the tests that follow.
    m_data = new Data;
}

// Commits to other tables, on this connection or another, leave the copy as it is.
void TestDxccLookup::fastPathIgnoresOtherTables()
{
    Data::setDxccLookupCacheEnabled(false);
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK1ABC")).dxcc, 503);
    // With no changes for two check intervals, the answer stays the same.
    QTest::qWait(2 * TableWatch::checkIntervalMs);
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK1ABC")).dxcc, 503);

    // Writes to `log_param` on the other connection and to `contacts` on this one must cause no
    // reload at all.
    const quint64 before = TableWatch::reloadCount();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_db->dbPath());
        QVERIFY(other.open());
        QSqlQuery query(other);
        for (int i = 0; i < 5; ++i) {
            // INSERT OR REPLACE lets each round overwrite the same 'x' row.
            QVERIFY(query.exec(QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES ('x', '%1')").arg(i)));
            QVERIFY(exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode) "
                                        "VALUES ('DL%1AB', '2024-01-05T12:00:00.000Z', '20m', 'CW')").arg(i)));
            // 20 lookups follow each write, then a wait just over one check interval gives the
            // watcher a check in every round.
            for (int j = 0; j < 20; ++j)
                QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK1ABC")).dxcc, 503);
            QTest::qWait(TableWatch::checkIntervalMs + 10);
        }
        // Removes the rows written above so the log is left as it was found.
        QVERIFY(query.exec(QStringLiteral("DELETE FROM log_param WHERE name = 'x'")));
        QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("OK1ABC")).dxcc, 503);
    // The count must be exactly unchanged, not merely small.
    QCOMPARE(TableWatch::reloadCount(), before);
}

void TestDxccLookup::clublogDated_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<int>("dxcc");
    QTest::addColumn<int>("cqz");
    QTest::addColumn<int>("ituz");
    QTest::addColumn<QString>("country");

    // Parses ISO text and converts the result to UTC for the data rows.
    const auto utc = [](const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); };
    // Club Log's zone 5 is not the country file's 4, so the ITU zone stays the entity's.
    QTest::newRow("inside window") << "VE3ABC" << utc("2006-06-01T12:00:00Z") << 1 << 5 << 9 << "Canada";
    // Both window bounds are inclusive: the first and last seconds still get Club Log's zones.
    QTest::newRow("first second of window") << "VE3ABC" << utc("2004-01-01T00:00:00Z") << 1 << 5 << 9 << "Canada";
    QTest::newRow("last second of window") << "VE3ABC" << utc("2010-12-31T23:59:59Z") << 1 << 5 << 9 << "Canada";
    // Outside every window: the country file answers, with its own name and zones.
    QTest::newRow("second before window") << "VE3ABC" << utc("2003-12-31T23:59:59Z") << 1 << 4 << 4 << "Canada";
    QTest::newRow("second after window") << "VE3ABC" << utc("2011-01-01T00:00:00Z") << 1 << 4 << 4 << "Canada";
    // 00:30 at UTC+1 is 23:30 UTC on 2010-12-31, inside the window, so the date is compared in UTC
    // and Club Log answers.
    QTest::newRow("window in another time zone")
        << "VE3ABC" << QDateTime(QDate(2011, 1, 1), QTime(0, 30), QTimeZone(3600)) << 1 << 5 << 9 << "Canada";
    // The exact '4U1UN' row matches the whole call and has no end, so a 2020 date is valid.
    QTest::newRow("exact call against call as passed") << "4U1UN" << utc("2020-01-01T00:00:00Z") << 289 << 5 << 8 << "United Nations HQ";
    // This date falls inside exception 1 (CQ zone 1). The exception matches the country file's
    // zone, so the country file's ITU zone 3 is kept.
    QTest::newRow("zone exception, agrees with country file") << "VE8ABC" << utc("2003-07-31T23:59:59Z") << 1 << 1 << 3 << "Canada";
    // Exception 2 gives CQ zone 4, which differs from the country file, and the ITU zone comes
    // back as 0.
    QTest::newRow("zone exception, differs from country file") << "VE8ABC" << utc("2005-01-15T00:00:00Z") << 1 << 4 << 0 << "Canada";
    // Outside both exception windows, the undated 'VE8' row gives CQ zone 2, and the ITU zone is
    // the entity's 9.
    QTest::newRow("no zone exception outside its window") << "VE8ABC" << utc("2005-02-01T00:00:00Z") << 1 << 2 << 9 << "Canada";
    // K1ABC/0 becomes the key K0, which matches the undated Club Log 'K' row with zones 5 and 8.
    QTest::newRow("digit suffix key") << "K1ABC/0" << utc("2020-01-01T00:00:00Z") << 291 << 5 << 8 << "United States";
    // W0 has no Club Log prefix, so the country file answers with zones 4 and 7.
    QTest::newRow("no Club Log prefix: country file") << "W1ABC/0" << utc("2020-01-01T00:00:00Z") << 291 << 4 << 7 << "United States";
    // An invalid date skips Club Log, and W1ABC gets the country file's zones 5 and 8.
    QTest::newRow("invalid date: country file") << "W1ABC" << QDateTime() << 291 << 5 << 8 << "United States";
    QTest::newRow("empty") << "" << utc("2020-01-01T00:00:00Z") << 0 << 0 << 0 << "";
}

void TestDxccLookup::clublogDated()
{
    QFETCH(QString, callsign);
    QFETCH(QDateTime, date);
    QFETCH(int, dxcc);
    QFETCH(int, cqz);
    QFETCH(int, ituz);
    QFETCH(QString, country);

    const DxccEntity entity = m_data->lookupDxccClublog(callsign, date);
    QCOMPARE(entity.dxcc, dxcc);
    QCOMPARE(entity.cqz, cqz);
    QCOMPARE(entity.ituz, ituz);
    QCOMPARE(entity.country, country);
}

QTEST_GUILESS_MAIN(TestDxccLookup)
#include "tst_dxcclookup.moc"
