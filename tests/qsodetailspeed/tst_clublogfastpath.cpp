/*
 * Checks that the Club Log DXCC lookup gives the same answer with the fast in-memory path on as
 * with it off (the SQL query). initTestCase loads the country file, decompresses the bundled Club
 * Log XML and imports it through the downloader. realFileGivesTheQueryAnswers then checks hundreds
 * of callsign and date pairs against the real tables. handMadeRows and followsTableChanges replace
 * those tables with small rows built for single edge cases and edit them while lookups run.
 * countryFileEmptyPrefix runs the same two-way comparison on the country-file lookup.
 */
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimeZone>

#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "data/clublogprefixindex.h"
#include "data/data.h"
#include "service/lovdownloader.h"

// The dated Club Log lookup answered from the in-memory copy against the SQL query: the real
// Club Log file over many callsigns and dates (every kind of row, window bounds at many
// positions), then hand-made rows for what the real file lacks.
class TestClublogFastPath : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void realFileGivesTheQueryAnswers();
    void handMadeRows_data();
    void handMadeRows();
    void followsTableChanges();
    void countryFileEmptyPrefix();

private:
    static bool exec(const QString &sql);
    static QStringList column(const QString &sql);
    // Both paths for one case; false (with a message) when they differ.
    bool sameAnswer(const QString &call, const QDateTime &date, QString *message);
    bool loadHandMadeRows();

    // Owned by the test: created in initTestCase and deleted in cleanupTestCase, after m_data.
    TestDatabase *m_db = nullptr;
    Data *m_data = nullptr;
};

// Runs one statement on the default connection and prints the SQL and driver error when it fails,
// so callers can chain calls with && and stop at the first failure.
bool TestClublogFastPath::exec(const QString &sql)
{
    QSqlQuery query;
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

// Reads the first column of every result row as text; a failed query gives an empty list after the
// warning.
QStringList TestClublogFastPath::column(const QString &sql)
{
    QStringList values;
    QSqlQuery query;
    if (!query.exec(sql))
        qWarning() << sql << query.lastError().text();
    while (query.next())
        values << query.value(0).toString();
    return values;
}

void TestClublogFastPath::initTestCase()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->isValid());
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));

    QFile gz(QStringLiteral(TUVO_TEST_DATA_DIR "/clublog/cty-2026-04-01.xml.gz"));
    QVERIFY(gz.open(QIODevice::ReadOnly));
    // The compressed file is piped through an external `gzip -dc`, so a gzip program must be
    // startable from the test's environment.
    QProcess gunzip;
    gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc")});
    QVERIFY(gunzip.waitForStarted());
    gunzip.write(gz.readAll());
    gunzip.closeWriteChannel();
    QVERIFY(gunzip.waitForFinished());
    const QByteArray xml = gunzip.readAllStandardOutput();

    LOVDownloader downloader;
    const LOVDownloader::SourceDefinition source = downloader.source(LOVDownloader::CLUBLOGCTY);
    QFile file(LogDatabase::dataDir().filePath(source.fileName));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the bytes written with the size catches a short write before the downloader reads
    // the file.
    QCOMPARE(file.write(xml), xml.size());
    file.close();
    // The spy is attached before loadData, and its count is read straight after with no wait, so
    // the test relies on finished being emitted before loadData returns, with true as its first
    // argument.
    QSignalSpy finished(&downloader, &LOVDownloader::finished);
    downloader.loadData(source);
    QCOMPARE(finished.count(), 1);
    QVERIFY(finished.at(0).at(0).toBool());
    // More than 1000 prefix rows shows the real file was imported, not an empty or truncated one.
    QVERIFY(column(QStringLiteral("SELECT COUNT(*) FROM dxcc_prefixes_clublog")).value(0).toInt() > 1000);

    m_data = new Data;
    Data::setDxccLookupCacheEnabled(false);
}

void TestClublogFastPath::cleanupTestCase()
{
    delete m_data;
    delete m_db;
}

bool TestClublogFastPath::sameAnswer(const QString &call, const QDateTime &date, QString *message)
{
    // The query path runs first and the fast path second, so the flag is left on. Later direct
    // calls to lookupDxccClublog in handMadeRows and followsTableChanges therefore use the fast
    // path.
    m_data->setFastDxccLookupEnabled(false);
    const DxccEntity byQuery = m_data->lookupDxccClublog(call, date);
    m_data->setFastDxccLookupEnabled(true);
    const DxccEntity fast = m_data->lookupDxccClublog(call, date);
    // Equality of the whole DxccEntity decides the match; the message prints prefix, dxcc, cqz and
    // ituz of both answers.
    if (fast == byQuery)
        return true;
    *message = QStringLiteral("%1 at %2: %3 %4/%5/%6 vs query %7 %8/%9/%10")
                   .arg(call, date.toString(Qt::ISODate))
                   .arg(fast.prefix).arg(fast.dxcc).arg(fast.cqz).arg(fast.ituz)
                   .arg(byQuery.prefix).arg(byQuery.dxcc).arg(byQuery.cqz).arg(byQuery.ituz);
    return false;
}

void TestClublogFastPath::realFileGivesTheQueryAnswers()
{
    // A fixed seed makes the random dates, and so the case list, the same on every run.
    QRandomGenerator random(4711);
    const auto utc = [](const QString &text) { return QDateTime::fromString(text, Qt::ISODate).toUTC(); };
    const auto randomDate = [&random] {
        // The cast is needed because 86 * 365 * 86400 = 2,712,096,000 overflows a 32-bit int. The
        // range covers about 86 years from the start of 1945.
        return QDateTime(QDate(1945, 1, 1), QTime(0, 0), Qt::UTC).addSecs(random.bounded(qint64(86) * 365 * 86400));
    };

    struct Case
    {
        QString call;
        QDateTime date;
    };
    QList<Case> cases;

    // A window bound at many positions: one second before, on, and after the start and the
    // end of rows picked across the table, with a callsign each row matches.
    QSqlQuery windows;
    QVERIFY(windows.exec(QStringLiteral(
        "SELECT prefix, exact, start, \"end\" FROM dxcc_prefixes_clublog"
        " WHERE start IS NOT NULL OR \"end\" IS NOT NULL ORDER BY rowid")));
    QList<std::tuple<QString, bool, QString, QString>> dated;
    while (windows.next())
        dated.append({windows.value(0).toString(), windows.value(1).toBool(), windows.value(2).toString(),
                      windows.value(3).toString()});
    QVERIFY(dated.size() > 100);
    // Samples about 60 dated rows spread over the table. For example, 600 rows give a step of 10,
    // and each sampled row adds up to 2 bounds × 3 offsets = 6 cases.
    const qsizetype step = std::max<qsizetype>(1, dated.size() / 60);
    for (qsizetype i = 0; i < dated.size(); i += step) {
        const auto &[prefix, exact, start, end] = dated.at(i);
        // An exact row only matches the whole callsign. A prefix row gets "1AB" appended, so the
        // call starts with that prefix.
        const QString call = exact ? prefix : prefix + QStringLiteral("1AB");
        for (const QString &bound : {start, end}) {
            // A NULL bound reads back as an empty string and has no instant to probe.
            if (bound.isEmpty())
                continue;
            for (const int offset : {-1, 0, 1})
                cases.append({call, utc(bound).addSecs(offset)});
        }
    }
    // Zone exceptions the same way.
    QSqlQuery zones;
    QVERIFY(zones.exec(QStringLiteral("SELECT call, start, \"end\" FROM dxcc_zone_exceptions_clublog ORDER BY record")));
    QList<std::tuple<QString, QString, QString>> zoneRows;
    while (zones.next())
        zoneRows.append({zones.value(0).toString(), zones.value(1).toString(), zones.value(2).toString()});
    QVERIFY(zoneRows.size() > 50);
    // About 30 zone-exception rows are sampled the same way, and each also gets one random date.
    const qsizetype zoneStep = std::max<qsizetype>(1, zoneRows.size() / 30);
    for (qsizetype i = 0; i < zoneRows.size(); i += zoneStep) {
        const auto &[call, start, end] = zoneRows.at(i);
        for (const QString &bound : {start, end}) {
            if (bound.isEmpty())
                continue;
            for (const int offset : {-1, 0, 1})
                cases.append({call, utc(bound).addSecs(offset)});
        }
        cases.append({call, randomDate()});
    }
    // Traffic of every kind at random dates.
    const QStringList traffic = CtyFileLoader::variedCallsigns(200, 99);
    for (const QString &call : traffic)
        cases.append({call, randomDate()});
    // Dressed calls, dates at the ends of what a contact time can be, other time zones.
    for (const QString &call : {QStringLiteral("KG4AB"), QStringLiteral("KG4ABC"), QStringLiteral("w1abc/kh6"),
                                QStringLiteral("VP8/G3ABC"), QStringLiteral("4U1UN"), QStringLiteral("%"),
                                QStringLiteral("K_1"), QStringLiteral("Ö1ABC")}) {
        cases.append({call, QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)});
        cases.append({call, QDateTime(QDate(999, 12, 31), QTime(23, 59, 59), Qt::UTC)});
        cases.append({call, QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC)});
        cases.append({call, QDateTime(QDate(2001, 6, 1), QTime(1, 30), QTimeZone(7200))});
        cases.append({call, QDateTime()});
    }
    QVERIFY(cases.size() > 600);

    // The copy answers nearly all of them itself.
    ClublogPrefixIndex index;
    QVERIFY(index.attach(QSqlDatabase::database()));
    int answered = 0;
    int found = 0;
    for (const Case &c : std::as_const(cases)) {
        QString message;
        QVERIFY2(sameAnswer(c.call, c.date, &message), qPrintable(message));
        // The index takes the date as UTC text in "yyyy-MM-dd HH:mm:ss", and an empty string for
        // an invalid date; handMadeRows builds it the same way.
        const QString dateText = c.date.isValid() ? c.date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
        const ClublogPrefixIndex::Result result = index.lookup(c.call, Data::dxccLookupKey(c.call), dateText);
        answered += result.usable;
        found += result.found;
    }
    // Integer arithmetic: with 700 cases at least 693 must be answered by the copy.
    QVERIFY2(answered >= cases.size() * 99 / 100, qPrintable(QStringLiteral("%1 of %2").arg(answered).arg(cases.size())));
    QVERIFY(found > cases.size() / 2);
    // A single load over all the lookups shows the copy read the table once and reused it while
    // nothing changed.
    QCOMPARE(index.loadCount(), 1);
}

bool TestClublogFastPath::loadHandMadeRows()
{
    // Empties all three Club Log tables and inserts rows that each exercise one case; the && chain
    // stops at the first statement that fails.
    return exec("DELETE FROM dxcc_zone_exceptions_clublog") && exec("DELETE FROM dxcc_prefixes_clublog")
           && exec("DELETE FROM dxcc_entities_clublog")
           && exec("INSERT INTO dxcc_entities_clublog (id, name, prefix, deleted, cont, cqz, ituz, lat, lon) VALUES"
                   " (1, 'Canada', 'VE', 0, 'NA', 5, 9, 45.0, -80.0),"
                   " (291, 'United States', 'K', 0, 'NA', 5, 8, 37.5, -91.9),"
                   " (230, 'Germany', 'DL', 0, 'EU', 14, 28, 51.0, 10.0),"
                   " (503, 'Czech Republic', 'OK', 0, 'EU', 15, 28, 50.0, 16.0)")
           // QA: two case forms, the lower one sorts after; QB: two entities in one window
           // (the query's pick is its own); QC: 'T' and offset bounds, text datetime() cannot
           // read (an open bound), an empty end; QD and QD1: exact call against prefix; the
           // prefix rows of OK ends a second apart; an empty prefix catches the rest.
           && exec("INSERT INTO dxcc_prefixes_clublog (prefix, exact, dxcc, cqz, ituz, start, \"end\") VALUES"
                   " ('QA', 0, 1, 0, 0, NULL, NULL), ('qa', 0, 230, 0, 0, NULL, NULL),"
                   " ('QB', 0, 1, 0, 0, '2000-01-01 00:00:00', '2000-12-31 23:59:59'),"
                   " ('QB', 0, 230, 0, 0, '2000-06-01 00:00:00', '2001-12-31 23:59:59'),"
                   " ('QC', 0, 503, 16, 29, '2010-01-01T02:00:00+02:00', 'not a date'),"
                   " ('QC', 0, 230, 0, 0, 'garbage', '2009-12-31T23:59:59Z'),"
                   " ('QE', 0, 291, 3, 0, '2015-01-01T00:00:00+00:00', ''),"
                   " ('QD1ABC', 1, 230, 0, 0, '2020-01-01T00:00:00+00:00', NULL),"
                   " ('QD', 0, 503, 0, 0, NULL, NULL),"
                   " ('OK', 0, 503, 0, 0, NULL, '2019-12-31T23:59:59+00:00'),"
                   " ('OK', 0, 230, 0, 0, '2020-01-01T00:00:00+00:00', NULL),"
                   " ('', 0, 291, 0, 0, '1990-01-01 00:00:00', NULL)")
           // QZ1A: two exceptions at once with one zone; QZ1B: two with different zones.
           && exec("INSERT INTO dxcc_zone_exceptions_clublog (record, call, cqz, start, \"end\") VALUES"
                   " (1, 'QA1ZZ', 3, '2005-01-01T00:00:00+00:00', '2005-01-31T23:59:59+00:00'),"
                   " (2, 'QZ1A', 4, NULL, NULL), (3, 'QZ1A', 4, '2000-01-01 00:00:00', NULL),"
                   " (4, 'QZ1B', 4, NULL, NULL), (5, 'QZ1B', 6, '2000-01-01 00:00:00', NULL)")
           && exec("INSERT INTO dxcc_prefixes_clublog (prefix, exact, dxcc, cqz, ituz) VALUES"
                   " ('QZ', 0, 1, 0, 0)");
}

void TestClublogFastPath::handMadeRows_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<int>("dxcc");
    QTest::addColumn<int>("cqz");
    QTest::addColumn<int>("ituz");
    QTest::addColumn<bool>("answeredByCopy");

    const auto utc = [](const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); };
    QTest::newRow("lower-case prefix sorts after upper") << "QA1AB" << utc("2020-01-01T00:00:00Z") << 230 << 14 << 28 << true;
    QTest::newRow("lower-case call, same rows") << "qa1ab" << utc("2020-01-01T00:00:00Z") << 230 << 14 << 28 << true;
    QTest::newRow("one window") << "QB1AB" << utc("2000-05-31T23:59:59Z") << 1 << 5 << 9 << true;
    // A dxcc of -1 means only agreement with the query and the usable flag are checked.
    // answeredByCopy false means the copy must decline and leave the case to the query.
    QTest::newRow("overlap left to the query") << "QB1AB" << utc("2000-06-01T00:00:00Z") << -1 << -1 << -1 << false;
    QTest::newRow("overlap, last second") << "QB1AB" << utc("2000-12-31T23:59:59Z") << -1 << -1 << -1 << false;
    QTest::newRow("after the overlap") << "QB1AB" << utc("2001-01-01T00:00:00Z") << 230 << 14 << 28 << true;
    QTest::newRow("offset start, second before") << "QC1AB" << utc("2009-12-31T23:59:59Z") << 230 << 14 << 28 << true;
    QTest::newRow("offset start, first second") << "QC1AB" << utc("2010-01-01T00:00:00Z") << 503 << 16 << 29 << true;
    QTest::newRow("unreadable end is open") << "QC1AB" << utc("2030-01-01T00:00:00Z") << 503 << 16 << 29 << true;
    // The expected values show a row's zero zone giving way to the entity's: QE has cqz 3 and ituz
    // 0 and expects 291/3/8.
    QTest::newRow("empty end is open") << "QE1AB" << utc("2030-01-01T00:00:00Z") << 291 << 3 << 8 << true;
    // One second before QE's 2015 start, the call falls through to the empty prefix row (291,
    // valid from 1990), whose zero zones give the entity's 5/8.
    QTest::newRow("before the start: empty prefix") << "QE1AB" << utc("2014-12-31T23:59:59Z") << 291 << 5 << 8 << true;
    QTest::newRow("exact call in its window") << "QD1ABC" << utc("2020-01-01T00:00:00Z") << 230 << 14 << 28 << true;
    QTest::newRow("exact call before it") << "QD1ABC" << utc("2019-12-31T23:59:59Z") << 503 << 15 << 28 << true;
    QTest::newRow("exact is case-sensitive") << "qd1abc" << utc("2020-01-01T00:00:00Z") << 503 << 15 << 28 << true;
    QTest::newRow("prefix end") << "OK1ABC" << utc("2019-12-31T23:59:59Z") << 503 << 15 << 28 << true;
    QTest::newRow("next prefix start") << "OK1ABC" << utc("2020-01-01T00:00:00Z") << 230 << 14 << 28 << true;
    QTest::newRow("empty prefix catches the rest") << "QQ1ABC" << utc("2020-01-01T00:00:00Z") << 291 << 5 << 8 << true;
    // Before 1990 no Club Log row matches, and the expected answer is all zeros.
    QTest::newRow("before the empty prefix: country file") << "QQ1ABC" << utc("1989-12-31T23:59:59Z") << 0 << 0 << 0 << true;
    QTest::newRow("zone exception") << "QA1ZZ" << utc("2005-01-15T00:00:00Z") << 230 << 3 << 0 << true;
    QTest::newRow("zone exception, second after") << "QA1ZZ" << utc("2005-02-01T00:00:00Z") << 230 << 14 << 28 << true;
    // Both QZ1A exceptions apply in 2005 and both name zone 4, so the answer is still clear.
    // QZ1B's exceptions name zones 4 and 6, so that case is left to the query.
    QTest::newRow("two exceptions, one zone") << "QZ1A" << utc("2005-02-01T00:00:00Z") << 1 << 4 << 0 << true;
    QTest::newRow("two exceptions, two zones") << "QZ1B" << utc("2005-02-01T00:00:00Z") << -1 << -1 << -1 << false;
    QTest::newRow("one of them before its start") << "QZ1B" << utc("1999-12-31T23:59:59Z") << 1 << 4 << 0 << true;
    QTest::newRow("invalid date") << "QA1AB" << QDateTime() << 0 << 0 << 0 << true;
}

void TestClublogFastPath::handMadeRows()
{
    QFETCH(QString, callsign);
    QFETCH(QDateTime, date);
    QFETCH(int, dxcc);
    QFETCH(int, cqz);
    QFETCH(int, ituz);
    QFETCH(bool, answeredByCopy);

    // The rows are loaded only in the first data row. Later rows depend on running after it in
    // order, so running one later tag alone would test against the real file.
    if (QTest::currentDataTag() == QByteArrayLiteral("lower-case prefix sorts after upper"))
        QVERIFY(loadHandMadeRows());

    QString message;
    QVERIFY2(sameAnswer(callsign, date, &message), qPrintable(message));
    const DxccEntity entity = m_data->lookupDxccClublog(callsign, date);
    if (dxcc >= 0) {
        // The country file answers where no Club Log row does; it knows none of the Q calls.
        QCOMPARE(entity.dxcc, dxcc);
        QCOMPARE(entity.cqz, cqz);
        QCOMPARE(entity.ituz, ituz);
    }

    ClublogPrefixIndex index;
    QVERIFY(index.attach(QSqlDatabase::database()));
    const QString dateText = date.isValid() ? date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    // A fresh index each time, so a stale copy from an earlier row cannot decide the usable flag.
    QCOMPARE(index.lookup(callsign, Data::dxccLookupKey(callsign), dateText).usable, answeredByCopy);
}

// With the fast path on, each change to a prefix, entity or zone-exception row must show in the
// very next lookup. The values are traced from loadHandMadeRows: QD1ABC starts at 230 in 2020.
void TestClublogFastPath::followsTableChanges()
{
    QVERIFY(loadHandMadeRows());
    const QDateTime date = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    QCOMPARE(m_data->lookupDxccClublog(QStringLiteral("QD1ABC"), date).dxcc, 230);
    QVERIFY(exec("UPDATE dxcc_prefixes_clublog SET dxcc = 291 WHERE prefix = 'QD1ABC'"));
    QCOMPARE(m_data->lookupDxccClublog(QStringLiteral("QD1ABC"), date).dxcc, 291);
    // Entity 291 has its cqz raised to 7, and the QD1ABC row's zero cqz now takes it.
    QVERIFY(exec("UPDATE dxcc_entities_clublog SET cqz = 7 WHERE id = 291"));
    QCOMPARE(m_data->lookupDxccClublog(QStringLiteral("QD1ABC"), date).cqz, 7);
    // A zone exception with no bounds applies at every date and overrides the 7 with 2.
    QVERIFY(exec("INSERT INTO dxcc_zone_exceptions_clublog (record, call, cqz) VALUES (9, 'QD1ABC', 2)"));
    QCOMPARE(m_data->lookupDxccClublog(QStringLiteral("QD1ABC"), date).cqz, 2);

    // A wildcard in a prefix leaves every answer to the query; it matches by it.
    QVERIFY(exec("INSERT INTO dxcc_prefixes_clublog (prefix, exact, dxcc, cqz, ituz) VALUES ('Q_X', 0, 503, 0, 0)"));
    QString message;
    QVERIFY2(sameAnswer(QStringLiteral("QYXABC"), date, &message), qPrintable(message));
    // 'Q_X' matches QYXABC because '_' stands for any one character in the query's match.
    QCOMPARE(m_data->lookupDxccClublog(QStringLiteral("QYXABC"), date).dxcc, 503);
    ClublogPrefixIndex index;
    QVERIFY(index.attach(QSqlDatabase::database()));
    // After the wildcard row, a new index declines even a call the wildcard does not touch.
    QVERIFY(!index.lookup(QStringLiteral("QD1ABC"), QStringLiteral("QD1ABC"), QStringLiteral("2020-01-01 00:00:00")).usable);
}

// An empty prefix of the country file matches every callsign, after every longer one.
void TestClublogFastPath::countryFileEmptyPrefix()
{
    // Added to the country-file prefix table and removed at the end, so later tests see the table
    // as it was.
    QVERIFY(exec("INSERT INTO dxcc_prefixes_oskv (prefix, exact, dxcc, cqz, ituz) VALUES ('', 0, 503, 0, 0)"));
    for (const QString &call : {QStringLiteral("QQ1ABC"), QStringLiteral("OK1ABC"), QStringLiteral("W1AW")}) {
        m_data->setFastDxccLookupEnabled(false);
        const DxccEntity byQuery = m_data->lookupDxcc(call);
        m_data->setFastDxccLookupEnabled(true);
        QCOMPARE(m_data->lookupDxcc(call), byQuery);
        QVERIFY(byQuery.dxcc != 0);
    }
    // QQ1ABC matches no other prefix and gets the empty prefix's 503. W1AW keeps 291 because its
    // longer prefix is preferred.
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("QQ1ABC")).dxcc, 503);
    QCOMPARE(m_data->lookupDxcc(QStringLiteral("W1AW")).dxcc, 291);
    QVERIFY(exec("DELETE FROM dxcc_prefixes_oskv WHERE prefix = ''"));
}

// Runs the tests with a non-GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(TestClublogFastPath)
#include "tst_clublogfastpath.moc"
