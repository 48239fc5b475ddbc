/*
 * Tests the reference-data lookups of Data against a TestDatabase that initTestCase seeds with a
 * few POTA, SOTA, WWFF, IOTA and contact rows. Single-reference lookups read the database at call
 * time, while the ID lists are fixed when Data is constructed, so Data is created only after every
 * fixture insert. cleanupTestCase deletes Data before the database it reads. The county completer
 * test compares against live counts of the subdivision table, and the submode checks are
 * table-driven.
 */
#include <QAbstractItemModel>
#include <QCompleter>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "common/testdatabase.h"
#include "data/data.h"

// Reference lookups, key lists, value lists and mode questions on a migrated database with a
// few fixture rows.
class TestReferences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void instanceIsShared();
    void lookupPota();
    void lookupSota();
    void lookupWwff();
    void keyListsAreTakenAtConstruction();
    void countyCompleter();
    void sigAndContestLists();
    void submodes_data();
    void submodes();

private:
    // Runs one statement through a QSqlQuery on the default connection; on failure it logs the
    // statement with the driver's error and returns false, so a failing QVERIFY in initTestCase
    // shows which insert broke.
    static bool exec(const char *sql);

    // Created before m_data and deleted after it, because Data reads this database.
    TestDatabase *m_db = nullptr;
    Data *m_data = nullptr;
};

bool TestReferences::exec(const char *sql)
{
    QSqlQuery query;
    if (!query.exec(QString::fromUtf8(sql))) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

void TestReferences::initTestCase()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->isValid());
    // The second park is stored in lower case and marked inactive so that lookupPota can show that
    // an exact match after upper-casing misses it.
    QVERIFY(exec("INSERT INTO pota_directory (reference, name, active, entityID, locationDesc, latitude, longitude, grid)"
                 " VALUES ('K-0001', 'Acadia National Park', 1, 291, 'US-ME', 44.31, -68.2, 'FN54vh'),"
                 " ('k-0002', 'lower-case stored', 0, 291, 'US-ME', 0, 0, '')"));
    QVERIFY(exec("INSERT INTO sota_summits (summit_code, association_name, region_name, summit_name, altm, altft,"
                 " gridref1, gridref2, longitude, latitude, points, bonus_points, valid_from, valid_to)"
                 " VALUES ('OK/JC-001', 'Czech Republic', 'Jihocesky', 'Plechy', 1378, 4521, 13.86, 48.77,"
                 " 13.86, 48.77, 10, 3, '2002-01-01', ''),"
                 " ('OK/JC-002', 'Czech Republic', 'Jihocesky', 'Smrcina', 1338, 4389, 0, 0, 0, 0, 10, 3,"
                 " '2002-01-01', '2031-12-31')"));
    QVERIFY(exec("INSERT INTO wwff_directory (reference, status, name, program, dxcc, state, county, continent,"
                 " iota, iaruLocator, latitude, longitude, iucncat, valid_from, valid_to)"
                 " VALUES ('OKFF-0001', 'active', 'Adrspassko-teplicke skaly', 'OKFF', 'OK', '', '', 'EU',"
                 " '', 'JO70RO', 50.6, 16.1, 'IV', '1991-01-01', '')"));
    QVERIFY(exec("INSERT INTO iota (iotaid, islandname) VALUES ('EU-001', 'Dodecanese'), ('AF-001', 'Agalega')"));
    // One contact has NULL contest and sig, and two share the same contest and sig, so the list
    // tests can see how empty values and repeats are reported.
    QVERIFY(exec("INSERT INTO contacts (callsign, contest_id, sig_intl) VALUES"
                 " ('OK1A', NULL, NULL), ('OK1B', 'CQ-WW-CW', 'WAB'), ('OK1C', 'CQ-WW-CW', 'WAB')"));
    // Built last so that its key lists include the rows inserted above.
    m_data = new Data;
}

void TestReferences::cleanupTestCase()
{
    delete m_data;
    delete m_db;
}

void TestReferences::instanceIsShared()
{
    QCOMPARE(Data::instance(), Data::instance());
}

void TestReferences::lookupPota()
{
    // A lower-case argument still finds the upper-case stored row 'K-0001'.
    const POTAEntity park = m_data->lookupPOTA(QStringLiteral("k-0001"));
    QCOMPARE(park.reference, QStringLiteral("K-0001"));
    QCOMPARE(park.name, QStringLiteral("Acadia National Park"));
    QVERIFY(park.active);
    QCOMPARE(park.entityID, qint16(291));
    QCOMPARE(park.grid, QStringLiteral("FN54vh"));
    QCOMPARE(park.longitude, -68.2);
    // The argument is upper-cased and compared exactly: a lower-case stored row is not found.
    QCOMPARE(m_data->lookupPOTA(QStringLiteral("k-0002")).reference, QString());
    // An unknown reference returns a default entity whose reference is empty, rather than failing.
    QCOMPARE(m_data->lookupPOTA(QStringLiteral("K-9999")).reference, QString());
}

void TestReferences::lookupSota()
{
    const SOTAEntity summit = m_data->lookupSOTA(QStringLiteral("ok/jc-001"));
    QCOMPARE(summit.summitName, QStringLiteral("Plechy"));
    QCOMPARE(summit.altm, 1378);
    QCOMPARE(summit.points, qint16(10));
    QCOMPARE(summit.bonusPoints, qint16(3));
    QCOMPARE(summit.validFrom, QDate(2002, 1, 1));
    // valid_to stored as '' becomes an invalid QDate, while a filled date such as '2031-12-31' is
    // parsed, as the next line checks.
    QVERIFY(!summit.validTo.isValid());
    QCOMPARE(m_data->lookupSOTA(QStringLiteral("OK/JC-002")).validTo, QDate(2031, 12, 31));
}

void TestReferences::lookupWwff()
{
    const WWFFEntity reference = m_data->lookupWWFF(QStringLiteral("okff-0001"));
    QCOMPARE(reference.reference, QStringLiteral("OKFF-0001"));
    QCOMPARE(reference.iaruLocator, QStringLiteral("JO70RO"));
    QCOMPARE(reference.iucncat, QStringLiteral("IV"));
    QCOMPARE(reference.validFrom, QDate(1991, 1, 1));
    QVERIFY(!reference.validTo.isValid());
}

void TestReferences::keyListsAreTakenAtConstruction()
{
    // The IOTA list starts with AF-001 although EU-001 was inserted first; the POTA list keeps
    // 'k-0002' exactly as stored.
    QCOMPARE(m_data->iotaIDList(), (QStringList{"AF-001", "EU-001"}));
    QCOMPARE(m_data->iotaName(QStringLiteral("EU-001")), QStringLiteral("Dodecanese"));
    QCOMPARE(m_data->sotaIDList(), (QStringList{"OK/JC-001", "OK/JC-002"}));
    QCOMPARE(m_data->potaIDList(), (QStringList{"K-0001", "k-0002"}));

    // A row added after construction is found by lookupWWFF but is absent from wwffIDList. It is
    // deleted again so later tests see the original fixture.
    QVERIFY(exec("INSERT INTO wwff_directory (reference, name) VALUES ('OKFF-0002', 'new')"));
    QCOMPARE(m_data->lookupWWFF(QStringLiteral("OKFF-0002")).name, QStringLiteral("new"));
    QCOMPARE(m_data->wwffIDList(), QStringList{"OKFF-0001"});
    QVERIFY(exec("DELETE FROM wwff_directory WHERE reference = 'OKFF-0002'"));
}

void TestReferences::countyCompleter()
{
    const auto count = [](const char *where) {
        QSqlQuery query;
        query.exec(QStringLiteral("SELECT count(*) FROM adif_enum_secondary_subdivision ") + QLatin1String(where));
        // Returns -1 when the count query yields no row, which can never equal a model's row
        // count.
        return query.next() ? query.value(0).toInt() : -1;
    };
    QVERIFY(count("WHERE dxcc = 6") > 0);

    // The completer is filtered by entity, and its first row shows that entries read
    // "prefix,name".
    QCompleter *alaska = Data::createCountyCompleter(6, this);
    QVERIFY(alaska);
    QCOMPARE(alaska->caseSensitivity(), Qt::CaseInsensitive);
    QCOMPARE(alaska->filterMode(), Qt::MatchStartsWith);
    QCOMPARE(alaska->model()->rowCount(), count("WHERE dxcc = 6"));
    QCOMPARE(alaska->model()->index(0, 0).data().toString(), QStringLiteral("AK,Aleutians East"));

    // Entity 0 selects every row of the table instead of filtering.
    QCompleter *all = Data::createCountyCompleter(0, this);
    QVERIFY(all);
    QCOMPARE(all->model()->rowCount(), count(""));
    // An entity with no rows gives nullptr, not an empty completer.
    QCOMPARE(Data::createCountyCompleter(223, this), nullptr);   // England: no counties listed
}

void TestReferences::sigAndContestLists()
{
    // The contact with a NULL sig contributes an empty string; the list is sorted here because its
    // order is not asserted.
    QStringList sigs = m_data->sigIDList();
    sigs.sort();
    QCOMPARE(sigs, (QStringList{"", "WAB"}));

    // An empty entry comes first, then the contacts' contest ID, then 256 further names. CQ-WW-CW
    // appears twice, so the two sources are not merged to remove duplicates.
    const QStringList contests = m_data->contestList();
    QCOMPARE(contests.at(0), QString());
    QCOMPARE(contests.at(1), QStringLiteral("CQ-WW-CW"));
    QCOMPARE(contests.size(), 2 + 256);
    QCOMPARE(contests.count(QStringLiteral("CQ-WW-CW")), 2);
}

void TestReferences::submodes_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");
    QTest::addColumn<bool>("valid");

    // An empty submode is accepted for any mode, but a non-empty one must be listed for that exact
    // mode and match its case.
    QTest::newRow("empty submode fits every mode") << "SSB" << "" << true;
    QTest::newRow("listed submode") << "SSB" << "USB" << true;
    QTest::newRow("case-sensitive") << "SSB" << "usb" << false;
    QTest::newRow("other mode's submode") << "CW" << "USB" << false;
    QTest::newRow("unknown mode") << "NOSUCH" << "USB" << false;
    QTest::newRow("empty mode") << "" << "USB" << false;
}

void TestReferences::submodes()
{
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    QFETCH(bool, valid);
    QCOMPARE(m_data->isSubmodeForMode(mode, submode), valid);
    // These checks do not depend on the data row and repeat for each row: SSB lists LSB and USB,
    // and an empty mode lists nothing.
    QCOMPARE(m_data->submodesForMode(QStringLiteral("SSB")), (QStringList{"LSB", "USB"}));
    QVERIFY(m_data->submodesForMode(QString()).isEmpty());
}

QTEST_MAIN(TestReferences)
#include "tst_references.moc"
