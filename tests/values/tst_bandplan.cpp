/*
 * Tests BandPlan against a freshly migrated test database holding the seeded band and mode tables.
 * The frequency lookup serves results from a copy of the band table, so most tests change the
 * table, wrap changes in transactions or reopen the connection, then compare freq2Band with a
 * plain SQL lookup over many probe frequencies. cleanup restores the seeded rows from a snapshot
 * taken in initTestCase and reopens the connection when a test closed it. The rest checks lookup
 * by name, filtered band lists, the fixed band-mode ranges, the modes expected from them, the mode
 * groups and meta type registration.
 */
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <cmath>
#include <memory>

#include "app/startup.h"
#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "data/bandplan.h"

namespace {

// Runs one statement on the default connection; on failure it prints the statement and the
// database error, so the QVERIFY around it shows why. Multi-statement changes are split by the
// caller.
bool exec(const QString &statement)
{
    QSqlQuery query;
    if (!query.exec(statement)) {
        qWarning() << statement << query.lastError().text();
        return false;
    }
    return true;
}

// The band the table itself gives for a frequency, as a plain lookup statement sees it.
Band bandInTable(double freq)
{
    // BETWEEN includes both edges; when ranges overlap, the first row the table yields is taken.
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT name, start_freq, end_freq, sat_designator FROM bands "
                                 "WHERE :freq BETWEEN start_freq AND end_freq"));
    query.bindValue(QStringLiteral(":freq"), freq);
    if (!query.exec())
        return Band{QStringLiteral("<query failed>"), 0, 0, QString()};
    if (!query.next())
        return Band();
    return Band{query.value(0).toString(), query.value(1).toDouble(), query.value(2).toDouble(),
                query.value(3).toString()};
}

// Frequencies around every stored edge, inside every band and between bands.
QList<double> probeFrequencies()
{
    // Zero, a negative value and one far above every band cover the empty results.
    QList<double> probes{0.0, -1.0, 1e9};
    QSqlQuery query(QStringLiteral("SELECT start_freq, end_freq FROM bands"));
    while (query.next()) {
        for (int column = 0; column < 2; ++column) {
            // A NULL or text edge reads as 0.0 here, which only adds more probes around zero.
            const double edge = query.value(column).toDouble();
            // Each edge gets its two neighbouring doubles and points 0.001 away, so a lookup that
            // gets either side of an inclusive edge wrong is caught.
            probes << edge << std::nextafter(edge, -1e12) << std::nextafter(edge, 1e12) << edge - 0.001
                   << edge + 0.001;
        }
        // The midpoint of each row adds one probe well inside the band.
        probes << (query.value(0).toDouble() + query.value(1).toDouble()) / 2;
    }
    // A fixed seed gives the same 200 probes in [0, 500) on every run, so a failure can be
    // repeated.
    QRandomGenerator random(20260401);
    for (int i = 0; i < 200; ++i)
        probes << random.bounded(500.0);
    return probes;
}

QStringList names(const QList<Band> &bands)
{
    QStringList result;
    for (const Band &band : bands)
        result << band.name;
    return result;
}

} // namespace

// Runs against a new, migrated database with the seeded band and mode tables.
class TestBandPlan : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void freq2Band_data();
    void freq2Band();
    void freq2BandFollowsTableChanges_data();
    void freq2BandFollowsTableChanges();
    void freq2BandInsideTransactions();
    void freq2BandFirstUsedInsideRolledBackTransaction();
    void freq2BandOnNewConnection();
    void freq2BandWithoutTable();

    void bandName2Band_data();
    void bandName2Band();
    void bandsList_data();
    void bandsList();

    void bandModeTableIsOrderedAndComplete();
    void freq2BandMode_data();
    void freq2BandMode();
    void expectedMode_data();
    void expectedMode();
    void modeGroups_data();
    void modeGroups();
    void modeToModeGroup_data();
    void modeToModeGroup();
    void metaTypesRegistered();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestBandPlan::initTestCase()
{
    // The frequency sweeps would drown the output in trace lines.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false"));

    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The snapshot copies the seeded rows once, before any test changes them.
    QVERIFY(exec(QStringLiteral("CREATE TABLE bands_seeded AS SELECT * FROM bands")));
}

// Tests change the band table and the connection; each starts from the seeded rows again.
void TestBandPlan::cleanup()
{
    // Some tests close the connection; it has to be open again before the restore.
    if (!QSqlDatabase::database().isOpen())
        QVERIFY(LogDatabase::instance()->openDatabase());
    // Deleting and copying back all rows restores ids, edges, names and flags; SELECT * fits
    // because the snapshot was made from this table and has the same columns in the same order.
    QVERIFY(exec(QStringLiteral("DELETE FROM bands")));
    QVERIFY(exec(QStringLiteral("INSERT INTO bands SELECT * FROM bands_seeded")));
}

void TestBandPlan::cleanupTestCase()
{
    m_db.reset();
}

void TestBandPlan::freq2Band_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<Band>("band");

    const Band band20{QStringLiteral("20m"), 14.0, 14.35, QString()};
    // Both edges belong to the band; the next double past either edge belongs to none.
    QTest::newRow("lower edge") << 14.0 << band20;
    QTest::newRow("inside") << 14.2 << band20;
    QTest::newRow("upper edge") << 14.35 << band20;
    QTest::newRow("just above the upper edge") << std::nextafter(14.35, 15.0) << Band();
    QTest::newRow("just below the lower edge") << std::nextafter(14.0, 13.0) << Band();
    QTest::newRow("with designator") << 145.0 << Band{QStringLiteral("2m"), 144.0, 148.0, QStringLiteral("V")};
    // A band missing from the enabled list is still found by frequency.
    QTest::newRow("disabled band") << 0.1365 << Band{QStringLiteral("2190m"), 0.136, 0.137, QString()};
    QTest::newRow("highest id between others") << 42.0 << Band{QStringLiteral("8m"), 40.0, 45.0, QString()};
    // The upper edge of the highest band is still inside it.
    QTest::newRow("top of the table") << 7500000.0 << Band{QStringLiteral("submm"), 300000.0, 7500000.0, QString()};
    QTest::newRow("between bands") << 3.0 << Band();
    QTest::newRow("zero") << 0.0 << Band();
    QTest::newRow("negative") << -14.2 << Band();
    QTest::newRow("NaN") << qQNaN() << Band();
}

void TestBandPlan::freq2Band()
{
    QFETCH(double, freq);

    QTEST(BandPlan::freq2Band(freq), "band");
    // Asked again, from the copy of the table.
    QTEST(BandPlan::freq2Band(freq), "band");
}

void TestBandPlan::freq2BandFollowsTableChanges_data()
{
    QTest::addColumn<QString>("change");

    // Each change touches a column the lookup returns, or adds or removes rows.
    QTest::newRow("edge moved") << QStringLiteral("UPDATE bands SET end_freq = 14.5 WHERE name = '20m'");
    QTest::newRow("band renamed") << QStringLiteral("UPDATE bands SET name = '20 m' WHERE name = '20m'");
    QTest::newRow("designator set") << QStringLiteral("UPDATE bands SET sat_designator = 'W' WHERE name = '20m'");
    QTest::newRow("band inserted in a gap") << QStringLiteral(
        "INSERT INTO bands (name, start_freq, end_freq, enabled) VALUES ('11m', 26.965, 27.405, 1)");
    // An overlap resolves to the row the table yields first, the lower id.
    QTest::newRow("overlapping band, higher id") << QStringLiteral(
        "INSERT INTO bands (id, name, start_freq, end_freq, enabled) VALUES (40, 'wide', 10.0, 30.0, 1)");
    QTest::newRow("overlapping band, lower id") << QStringLiteral(
        "UPDATE bands SET id = 0, start_freq = 13.0, end_freq = 15.0 WHERE name = '2190m'");
    QTest::newRow("band deleted") << QStringLiteral("DELETE FROM bands WHERE name = '20m'");
    // An empty table must give the default band everywhere, not what the copy held before.
    QTest::newRow("table emptied") << QStringLiteral("DELETE FROM bands");
    QTest::newRow("edges NULL") << QStringLiteral("UPDATE bands SET start_freq = NULL WHERE name = '40m'; "
                                                  "UPDATE bands SET end_freq = NULL WHERE name = '30m'");
    // Text sorts above every number: a text lower edge matches nothing, a text upper edge
    // matches everything above the lower one.
    QTest::newRow("edges text") << QStringLiteral("UPDATE bands SET start_freq = 'low' WHERE name = '40m'; "
                                                  "UPDATE bands SET end_freq = 'high' WHERE name = '1mm'");
}

void TestBandPlan::freq2BandFollowsTableChanges()
{
    QFETCH(QString, change);

    // A lookup before the change makes sure the copy exists, so the probes prove it is refreshed,
    // not merely loaded late.
    QCOMPARE(BandPlan::freq2Band(14.2).name, QStringLiteral("20m"));
    // exec runs one statement, so combined changes are split at '; '.
    for (const QString &statement : change.split(QStringLiteral("; ")))
        QVERIFY(exec(statement));

    const QList<double> probes = probeFrequencies();
    // Every probe must agree with the plain SQL lookup; a failure prints the frequency with 17
    // significant digits, enough to tell neighbouring doubles apart.
    for (double freq : probes)
        QVERIFY2(BandPlan::freq2Band(freq) == bandInTable(freq), qPrintable(QString::number(freq, 'g', 17)));
}

void TestBandPlan::freq2BandInsideTransactions()
{
    // 14.4 lies above the seeded 20 m top of 14.35, so it starts outside every band.
    QCOMPARE(BandPlan::freq2Band(14.4).name, QString());

    // A change is seen at once inside its own transaction ...
    QVERIFY(exec(QStringLiteral("BEGIN")));
    QVERIFY(exec(QStringLiteral("UPDATE bands SET end_freq = 14.5 WHERE name = '20m'")));
    QCOMPARE(BandPlan::freq2Band(14.4).name, QStringLiteral("20m"));
    // The moved edge itself is returned, not only the name.
    QCOMPARE(BandPlan::freq2Band(14.4).end, 14.5);
    // ... and gone again after a rollback.
    QVERIFY(exec(QStringLiteral("ROLLBACK")));
    QCOMPARE(BandPlan::freq2Band(14.4).name, QString());
    // After the rollback the old edge of 14.35 is back.
    QCOMPARE(BandPlan::freq2Band(14.2).end, 14.35);

    // A committed one stays.
    QVERIFY(exec(QStringLiteral("BEGIN")));
    QVERIFY(exec(QStringLiteral("UPDATE bands SET end_freq = 14.5 WHERE name = '20m'")));
    QVERIFY(exec(QStringLiteral("COMMIT")));
    QCOMPARE(BandPlan::freq2Band(14.4).name, QStringLiteral("20m"));

    // Columns the lookup does not return leave the copy as it is.
    QVERIFY(exec(QStringLiteral("UPDATE bands SET enabled = 0, last_seen_freq = 14.1 WHERE name = '20m'")));
    // The band is still found at 14.4 with enabled set to 0, so the frequency lookup does not
    // filter on enabled.
    QCOMPARE(BandPlan::freq2Band(14.4).name, QStringLiteral("20m"));
}

void TestBandPlan::freq2BandFirstUsedInsideRolledBackTransaction()
{
    // Nothing set up by the lookup may vanish with a rollback it did not start. A new
    // connection has nothing set up yet.
    m_db->close();
    // A fresh connection, so the lookup sets itself up for the first time inside the open
    // transaction.
    QVERIFY(LogDatabase::instance()->openDatabase());
    QVERIFY(exec(QStringLiteral("BEGIN")));
    QCOMPARE(BandPlan::freq2Band(14.2).name, QStringLiteral("20m"));
    QVERIFY(exec(QStringLiteral("ROLLBACK")));
    QCOMPARE(BandPlan::freq2Band(14.2).name, QStringLiteral("20m"));

    QVERIFY(exec(QStringLiteral("UPDATE bands SET name = 'twenty' WHERE name = '20m'")));
    // A change after the rollback is still noticed, so whatever the lookup set up survived it.
    QCOMPARE(BandPlan::freq2Band(14.2).name, QStringLiteral("twenty"));
}

void TestBandPlan::freq2BandOnNewConnection()
{
    QCOMPARE(BandPlan::freq2Band(14.2).name, QStringLiteral("20m"));
    // Closed, so the change below comes through a separate connection while this one is down.
    m_db->close();

    // Another program changed the file while the connection was closed.
    {
        // A second, named connection to the same file; the block ends its query and handle before
        // removeDatabase, so none is left using the name.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_db->dbPath());
        QVERIFY(other.open());
        QSqlQuery query(other);
        QVERIFY(query.exec(QStringLiteral("UPDATE bands SET name = 'twenty' WHERE name = '20m'")));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));

    // Reopened: the lookup must not reuse the copy made before the close and has to read 'twenty'.
    QVERIFY(LogDatabase::instance()->openDatabase());
    QCOMPARE(BandPlan::freq2Band(14.2).name, QStringLiteral("twenty"));

    // The new connection is watched as well.
    QVERIFY(exec(QStringLiteral("UPDATE bands SET name = '20m' WHERE name = 'twenty'")));
    QCOMPARE(BandPlan::freq2Band(14.2).name, QStringLiteral("20m"));
}

void TestBandPlan::freq2BandWithoutTable()
{
    QCOMPARE(BandPlan::freq2Band(14.2).name, QStringLiteral("20m"));
    // TestDatabase(false) builds a database without migrations, so the bands table the lookups
    // query is not there.
    m_db->close();
    {
        const TestDatabase unmigrated(false);
        QVERIFY(unmigrated.isValid());

        // The first lookup warns twice, once because it cannot watch the table and once because
        // its select cannot be prepared; both warnings are expected.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot watch the band table")));
        QTest::ignoreMessage(QtWarningMsg, "Cannot prepare Select statement");
        // All three lookups fall back to an empty result: the default Band or an empty list.
        QCOMPARE(BandPlan::freq2Band(14.2), Band());

        QTest::ignoreMessage(QtWarningMsg, "Cannot prepare Select statement");
        QCOMPARE(BandPlan::bandsList(false, true), QList<Band>());
        QTest::ignoreMessage(QtWarningMsg, "Cannot prepare Select statement");
        QCOMPARE(BandPlan::bandName2Band(QStringLiteral("20m")), Band());
    }
}

void TestBandPlan::bandName2Band_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Band>("band");

    QTest::newRow("stored name") << QStringLiteral("70cm") << Band{QStringLiteral("70cm"), 420.0, 450.0, QStringLiteral("U")};
    // The argument is matched regardless of case, and the band keeps its stored name.
    QTest::newRow("upper-case argument") << QStringLiteral("20M") << Band{QStringLiteral("20m"), 14.0, 14.35, QString()};
    QTest::newRow("unknown name") << QStringLiteral("11m") << Band();
    QTest::newRow("empty name") << QString() << Band();
}

void TestBandPlan::bandName2Band()
{
    QFETCH(QString, name);
    QTEST(BandPlan::bandName2Band(name), "band");
}

void TestBandPlan::bandsList_data()
{
    QTest::addColumn<bool>("onlyDxcc");
    QTest::addColumn<bool>("onlyEnabled");
    QTest::addColumn<QStringList>("bands");

    // The full list runs from the lowest band upwards, the order bandsList returns.
    const QStringList all{"2190m", "630m", "560m", "160m", "80m", "60m", "40m", "30m", "20m", "17m", "15m",
                          "12m", "10m", "8m", "6m", "4m", "2m", "1.25m", "70cm", "33cm", "23cm", "13cm",
                          "9cm", "6cm", "3cm", "1.25cm", "6mm", "4mm", "2.5mm", "2mm", "1mm", "submm"};
    QTest::newRow("enabled bands") << false << true
                                   << QStringList{"160m", "80m", "60m", "40m", "30m", "20m", "17m", "15m",
                                                  "12m", "10m", "6m", "4m", "2m", "70cm"};
    QTest::newRow("all bands") << false << false << all;
    // The DXCC list holds some bands that are not enabled, such as 23cm, 13cm and 3cm; both
    // filters together keep only bands in both lists.
    QTest::newRow("DXCC bands") << true << false
                                << QStringList{"160m", "80m", "40m", "30m", "20m", "17m", "15m", "12m",
                                               "10m", "6m", "2m", "70cm", "23cm", "13cm", "3cm"};
    QTest::newRow("enabled DXCC bands") << true << true
                                        << QStringList{"160m", "80m", "40m", "30m", "20m", "17m", "15m",
                                                       "12m", "10m", "6m", "2m", "70cm"};
}

void TestBandPlan::bandsList()
{
    QFETCH(bool, onlyDxcc);
    QFETCH(bool, onlyEnabled);

    const QList<Band> bands = BandPlan::bandsList(onlyDxcc, onlyEnabled);
    // names() reduces the list to band names, so both order and membership are compared.
    QTEST(names(bands), "bands");
    // The first band in the list equals the one found by its name, so both paths read the same
    // edges and designator.
    QCOMPARE(bands.first(), BandPlan::bandName2Band(bands.first().name));
}

void TestBandPlan::bandModeTableIsOrderedAndComplete()
{
    const QList<BandPlan::BandModeRange> ranges = BandPlan::r1BandModeRanges();
    // The count pins the table size; each row must be non-empty and start no earlier than the
    // previous one ends, so rows may touch but never overlap.
    QCOMPARE(ranges.size(), 102);
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        const BandPlan::BandModeRange &range = ranges.at(i);
        QVERIFY(range.start < range.end);
        if (i > 0)
            QVERIFY(ranges.at(i - 1).end <= range.start);
        // No row maps to UNKNOWN or FT2.
        QVERIFY(range.mode != BandPlan::BAND_MODE_UNKNOWN && range.mode != BandPlan::BAND_MODE_FT2);
        // The search finds every row from its start and its middle; its end belongs elsewhere.
        QCOMPARE(BandPlan::freq2BandMode(range.start), range.mode);
        QCOMPARE(BandPlan::freq2BandMode((range.start + range.end) / 2), range.mode);
        // nextafter(end, 0.0) is the last double below the end, still inside the row because each
        // row is half-open.
        QCOMPARE(BandPlan::freq2BandMode(std::nextafter(range.end, 0.0)), range.mode);
    }
}

void TestBandPlan::freq2BandMode_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<BandPlan::BandPlanMode>("mode");

    // 14.07 opens a digital row and 14.069999 lies in the CW row below it, so a start is
    // inclusive.
    QTest::newRow("start of a row belongs to it") << 14.07 << BandPlan::BAND_MODE_DIGITAL;
    QTest::newRow("just below it") << 14.069999 << BandPlan::BAND_MODE_CW;
    // 14.35 ends the last 20 m row and falls outside it; any frequency in no row gives PHONE, as
    // the rows below show.
    QTest::newRow("band top is outside") << 14.35 << BandPlan::BAND_MODE_PHONE;
    QTest::newRow("gap inside 3 cm") << 10489.75 << BandPlan::BAND_MODE_PHONE;
    QTest::newRow("below the table") << 0.1 << BandPlan::BAND_MODE_PHONE;
    QTest::newRow("between bands") << 3.0 << BandPlan::BAND_MODE_PHONE;
    QTest::newRow("above the table") << 10489.99 << BandPlan::BAND_MODE_PHONE;
    QTest::newRow("60 m FT8") << 5.357 << BandPlan::BAND_MODE_FT8;
    QTest::newRow("60 m phone") << 5.4 << BandPlan::BAND_MODE_LSB;
    QTest::newRow("6 m phone row") << 50.6 << BandPlan::BAND_MODE_PHONE;
    QTest::newRow("first row") << 0.1357 << BandPlan::BAND_MODE_CW;
}

void TestBandPlan::freq2BandMode()
{
    QFETCH(double, freq);
    QTEST(BandPlan::freq2BandMode(freq), "mode");
}

void TestBandPlan::expectedMode_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");

    // FT8 needs no submode, while FT4 is expected as MFSK with submode FT4.
    QTest::newRow("FT8") << 7.075 << QStringLiteral("FT8") << QString();
    QTest::newRow("FT4") << 14.081 << QStringLiteral("MFSK") << QStringLiteral("FT4");
    QTest::newRow("CW beacon segment") << 14.1 << QStringLiteral("CW") << QString();
    // A digital row is expected as SSB on USB.
    QTest::newRow("digital") << 14.09 << QStringLiteral("SSB") << QStringLiteral("USB");
    QTest::newRow("USB") << 14.2 << QStringLiteral("SSB") << QStringLiteral("USB");
    QTest::newRow("LSB") << 3.7 << QStringLiteral("SSB") << QStringLiteral("LSB");
    QTest::newRow("70 cm") << 433.0 << QStringLiteral("SSB") << QStringLiteral("USB");
    // An empty mode means the caller keeps its own; the submode is cleared in these rows too.
    QTest::newRow("outside: mode stays") << 2.5 << QString() << QString();
    QTest::newRow("phone row: mode stays") << 50.6 << QString() << QString();
}

void TestBandPlan::expectedMode()
{
    QFETCH(double, freq);

    // The submode starts with other text, so each row proves it is overwritten, even with an empty
    // value.
    QString submode = QStringLiteral("passed in");
    QTEST(BandPlan::freq2ExpectedMode(freq, submode), "mode");
    QTEST(submode, "submode");
}

void TestBandPlan::modeGroups_data()
{
    // The column is an int so that values outside the enumeration can be cast in.
    QTest::addColumn<int>("bandPlanMode");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("expectedMode");
    QTest::addColumn<QString>("expectedSubmode");
    QTest::addColumn<bool>("ftx");

    QTest::newRow("unknown") << 0 << QString() << QString() << QString() << false;
    QTest::newRow("CW") << 1 << QStringLiteral("CW") << QStringLiteral("CW") << QString() << false;
    QTest::newRow("digital") << 2 << QStringLiteral("DIGITAL") << QStringLiteral("SSB") << QStringLiteral("USB") << false;
    QTest::newRow("FT8") << 3 << QStringLiteral("FTx") << QStringLiteral("FT8") << QString() << true;
    QTest::newRow("FT4") << 4 << QStringLiteral("FTx") << QStringLiteral("MFSK") << QStringLiteral("FT4") << true;
    // FT2 belongs to the FTx group but expects SSB on USB, unlike FT8 and FT4.
    QTest::newRow("FT2") << 5 << QStringLiteral("FTx") << QStringLiteral("SSB") << QStringLiteral("USB") << true;
    QTest::newRow("LSB") << 6 << QStringLiteral("PHONE") << QStringLiteral("SSB") << QStringLiteral("LSB") << false;
    QTest::newRow("USB") << 7 << QStringLiteral("PHONE") << QStringLiteral("SSB") << QStringLiteral("USB") << false;
    // Plain phone has a group but no expected mode.
    QTest::newRow("phone") << 8 << QStringLiteral("PHONE") << QString() << QString() << false;
    // Values outside the enumeration give empty texts and are not FTx.
    QTest::newRow("beyond the enumeration") << 9 << QString() << QString() << QString() << false;
    QTest::newRow("negative") << -1 << QString() << QString() << QString() << false;
}

void TestBandPlan::modeGroups()
{
    QFETCH(int, bandPlanMode);
    const auto mode = static_cast<BandPlan::BandPlanMode>(bandPlanMode);

    QTEST(BandPlan::bandMode2BandModeGroupString(mode), "group");
    QString submode = QStringLiteral("passed in");
    QTEST(BandPlan::bandPlanMode2ExpectedMode(mode, submode), "expectedMode");
    QTEST(submode, "expectedSubmode");
    QTEST(BandPlan::isFTxBandMode(mode), "ftx");
}

void TestBandPlan::modeToModeGroup_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("dxccGroup");

    // FT8 falls in FTx for modeToModeGroup but in DIGITAL for the DXCC group.
    QTest::newRow("FT8 is FTx although filed as digital") << QStringLiteral("FT8") << QStringLiteral("FTx")
                                                          << QStringLiteral("DIGITAL");
    // Modes that have no DXCC group still get FTx from modeToModeGroup.
    QTest::newRow("FT4 (not in the table)") << QStringLiteral("FT4") << QStringLiteral("FTx") << QString();
    QTest::newRow("FT2") << QStringLiteral("FT2") << QStringLiteral("FTx") << QString();
    QTest::newRow("SSB") << QStringLiteral("SSB") << QStringLiteral("PHONE") << QStringLiteral("PHONE");
    QTest::newRow("CW") << QStringLiteral("CW") << QStringLiteral("CW") << QStringLiteral("CW");
    // MFSK, the mode FT4 is expected under, stays DIGITAL in both.
    QTest::newRow("MFSK stays digital") << QStringLiteral("MFSK") << QStringLiteral("DIGITAL") << QStringLiteral("DIGITAL");
    QTest::newRow("empty") << QString() << QString() << QString();
    // Names are matched exactly: lower case or a trailing blank finds no group.
    QTest::newRow("lower case") << QStringLiteral("ft8") << QString() << QString();
    QTest::newRow("trailing blank") << QStringLiteral("FT8 ") << QString() << QString();
}

void TestBandPlan::modeToModeGroup()
{
    QFETCH(QString, mode);

    QTEST(BandPlan::modeToModeGroup(mode), "group");
    QTEST(BandPlan::modeToDXCCModeGroup(mode), "dxccGroup");
}

void TestBandPlan::metaTypesRegistered()
{
    registerMetaTypes();
    // After registerMetaTypes, looking each type up by name must give the same QMetaType as the
    // compile-time type.
    QCOMPARE(QMetaType::fromName("Band"), QMetaType::fromType<Band>());
    QCOMPARE(QMetaType::fromName("BandPlan::BandPlanMode"), QMetaType::fromType<BandPlan::BandPlanMode>());
}

QTEST_GUILESS_MAIN(TestBandPlan)
#include "tst_bandplan.moc"
