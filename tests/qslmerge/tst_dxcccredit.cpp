/*
 * Checks the DXCC credit path: reading credits from an ADIF report and writing them into the
 * credit_granted column of stored contacts, on a TestDatabase that is built once for the whole
 * run. init empties the contacts table before every case, so each case sees only the contacts it
 * adds itself. runMerge, from the shared test utilities, feeds a whole report through
 * AdiFormat::runDXCCCreditImport and returns the one QSLMergeStat it reports. The data-driven
 * credits case adds contacts, runs the report, and then compares the entries that hold the row's
 * marker and each added contact's credit_granted. Other cases cover the mode-group mapping, the
 * reader on its own, a header without an award entity, and an update the database refuses.
 */
#include <QTest>

#include <memory>

#include "common/testdatabase.h"
#include "data/data.h"
#include "database/databasetestutil.h"
#include "qslmerge/qslmergetestutil.h"
#include "service/lotw/lotwdxcccreditdownloader.h"

// LoTW DXCC credits read from hand-made credit reports (tests/data/qslmerge) and added to the
// contacts of a real, migrated log. Each credit of lotw-credits.adi has a date and callsign of
// its own, and every case runs the whole report against a log holding only its own contacts.
class TestDxccCredit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void modeGroupFromLotw_data();
    void modeGroupFromLotw();
    void readCredits();
    void credits_data();
    void credits();
    void headerWithoutEntity();
    void failedUpdateLeavesOtherCandidates();

private:
    // Owns the test database from initTestCase until cleanupTestCase. Every case works on its
    // contacts table.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Builds a UTC time in January 2024. For example, utc(3, 23, 59) is 2024-01-03 23:59 UTC, one
// minute before the 4th begins.
QDateTime utc(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 1, day), QTime(hour, minute), Qt::UTC);
}

// A contact of the own station's award entity (230) on the day and hour.
QVariantMap credited(const QString &callsign, const QDateTime &start, const QVariantMap &more = {})
{
    // callsign and start_time are inserted after more is copied, so they always override the same
    // keys in more. Any column not given falls back to addContact's defaults: 20m, CW, dxcc 291
    // and my_dxcc 230.
    QVariantMap columns = more;
    columns.insert(QStringLiteral("callsign"), callsign);
    columns.insert(QStringLiteral("start_time"), start);
    return columns;
}

} // namespace

void TestDxccCredit::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Called only for its side effect of creating the Data singleton; the result is discarded.
    Data::instance();
}

void TestDxccCredit::init()
{
    // Both steps run before every case: the table starts empty, and the temp trigger that
    // failedUpdateLeavesOtherCandidates creates is dropped, so a refused update never reaches a
    // later case.
    QVERIFY(execSql(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(execSql(QStringLiteral("DROP TRIGGER IF EXISTS temp.refuse_update")));
}

void TestDxccCredit::cleanupTestCase()
{
    m_db.reset();
}

void TestDxccCredit::modeGroupFromLotw_data()
{
    QTest::addColumn<QString>("lotw");
    QTest::addColumn<QString>("group");

    // The rows show that the mapping ignores case and surrounding blanks or tabs. DATA and IMAGE
    // give DIGITAL, while PHONE and CW keep their names. Anything else gives an empty group,
    // including a mode such as FT8, DIGITAL itself and an empty text.
    QTest::newRow("DATA") << "DATA" << "DIGITAL";
    QTest::newRow("image, any case and blanks") << " image " << "DIGITAL";
    QTest::newRow("PHONE") << "Phone" << "PHONE";
    QTest::newRow("CW") << "cw\t" << "CW";
    QTest::newRow("a mode, not a group") << "FT8" << "";
    QTest::newRow("DIGITAL is no LoTW name") << "DIGITAL" << "";
    QTest::newRow("empty") << "" << "";
}

void TestDxccCredit::modeGroupFromLotw()
{
    QFETCH(QString, lotw);
    QFETCH(QString, group);
    QCOMPARE(LotwDXCCCreditDownloader::dxccModeGroupFromLotw(lotw), group);
}

// The reader gives every credit of the report with its texts trimmed and in the case the
// matching expects, and the award entity of the header with each.
void TestDxccCredit::readCredits()
{
    // Reads the fixture with the reader alone, without any merge.
    QByteArray data = fixture(QStringLiteral("lotw-credits.adi"));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QTextStream stream(&buffer);
    AdiFormat format(stream, true);
    // importStart must come first. The award entity that every record carries comes from the
    // header, which this call consumes.
    format.importStart();

    QList<LogFormat::DXCCCreditRecord> credits;
    LogFormat::DXCCCreditRecord record;
    while (format.importNextDXCCCredit(record)) {
        credits.append(record);
        // The record is reset after each call, so no field of one credit can carry over into the
        // next through the reused object. The empty date and credits checked at index 12 depend on
        // this.
        record = LogFormat::DXCCCreditRecord();
    }
    // The count includes the malformed W1MIS credit, so the reader skips no credit even when its
    // required fields are missing.
    QCOMPARE(credits.size(), 17);

    const LogFormat::DXCCCreditRecord &first = credits.at(0);
    QCOMPARE(first.call, QStringLiteral("W1DAY"));
    QCOMPARE(first.band, QStringLiteral("20m"));
    QCOMPARE(first.dxcc, QStringLiteral("291"));
    QCOMPARE(first.mode, QStringLiteral("CW"));
    QCOMPARE(first.modeGroup, QStringLiteral("CW"));
    QCOMPARE(first.creditGranted, QStringLiteral("DXCC,DXCC_BAND"));
    QCOMPARE(first.awardEntity, QStringLiteral("230"));
    QCOMPARE(first.qsoDate, QDate(2024, 1, 5));
    QVERIFY(first.propMode.isEmpty());

    // The mode group from APP_LoTW_MODE when the report has no APP_LoTW_MODEGROUP.
    QCOMPARE(credits.at(4).call, QStringLiteral("JA1DG"));
    QCOMPARE(credits.at(4).modeGroup, QStringLiteral("DATA"));
    QVERIFY(credits.at(4).mode.isEmpty());

    // A credit without QSO_DATE and CREDIT_GRANTED is still returned, with an invalid date and
    // empty credits. This lets the merge report it as an error (see the "date and credits missing"
    // row).
    const LogFormat::DXCCCreditRecord &missing = credits.at(12);
    QCOMPARE(missing.call, QStringLiteral("W1MIS"));
    QVERIFY(!missing.qsoDate.isValid());
    QVERIFY(missing.creditGranted.isEmpty());
    QCOMPARE(missing.awardEntity, QStringLiteral("230"));
    QCOMPARE(credits.at(16).propMode, QStringLiteral("SAT"));
}

// In each row, contacts are listed in insertion order and creditsAfter is indexed the same way.
// entries must equal, in order, what entriesWith gives for the marker: new entries first, then
// updated, unmatched and error.
void TestDxccCredit::credits_data()
{
    QTest::addColumn<QVariantList>("contacts");    // column overrides of each contact of the log
    QTest::addColumn<QStringList>("creditsAfter"); // credit_granted of each contact after the run ("" none)
    QTest::addColumn<QString>("marker");           // what the entries of the case contain
    QTest::addColumn<QStringList>("entries");      // "list: entry"

    // The credit is dated 2024-01-05. Contacts from 2024-01-04 00:00 through 2024-01-06 23:59 take
    // it, while 23:59 on the 3rd and 00:00 on the 7th do not. When several contacts match, each
    // gets its own updated entry naming its start.
    QTest::newRow("one UTC day either side")
        << QVariantList{credited("W1DAY", utc(3, 23, 59)), credited("W1DAY", utc(4, 0)),
                        credited("W1DAY", utc(5, 12)), credited("W1DAY", utc(6, 23, 59)),
                        credited("W1DAY", utc(7, 0))}
        << QStringList{"", "DXCC,DXCC_BAND", "DXCC,DXCC_BAND", "DXCC,DXCC_BAND", ""} << "; W1DAY; "
        << QStringList{
               "updated: 2024-01-05; W1DAY; 20m; matched QSO: 2024-01-04 00:00:00, credit_granted: DXCC,DXCC_BAND",
               "updated: 2024-01-05; W1DAY; 20m; matched QSO: 2024-01-05 12:00:00, credit_granted: DXCC,DXCC_BAND",
               "updated: 2024-01-05; W1DAY; 20m; matched QSO: 2024-01-06 23:59:00, credit_granted: DXCC,DXCC_BAND"};
    // The stored DXCC is replaced by the granted DXCC,DXCC_BAND. With a single candidate, the
    // entry names no matched QSO.
    QTest::newRow("granted credits follow the stored ones")
        << QVariantList{credited("W1MRG", utc(10, 12), {{"credit_granted", "DXCC"}})}
        << QStringList{"DXCC,DXCC_BAND"} << "; W1MRG; "
        << QStringList{"updated: 2024-01-10; W1MRG; 20m; credit_granted: DXCC,DXCC_BAND"};
    // The stored dxcc_band,dxcc already covers every granted credit when case and order are
    // ignored. The text is therefore left exactly as stored and no entry is made.
    QTest::newRow("every credit already there, any case and order")
        << QVariantList{credited("W1ALL", utc(11, 12), {{"credit_granted", "dxcc_band,dxcc"}})}
        << QStringList{"dxcc_band,dxcc"} << "; W1ALL; " << QStringList{};
    // The stored text, which contains a blank after the comma, is kept unchanged and produces no
    // entry.
    QTest::newRow("equal once the stored list is normalised")
        << QVariantList{credited("W1NRM", utc(12, 12), {{"credit_granted", "DXCC, DXCC_MODE"}})}
        << QStringList{"DXCC, DXCC_MODE"} << "; W1NRM; " << QStringList{};
    // The JA1DG credit has mode group DATA and no mode (see readCredits). Of the two contacts on
    // the 13th, the FT8 one takes it and the SSB one, an hour later, keeps no credit.
    QTest::newRow("mode group DATA: FT8 before SSB")
        << QVariantList{credited("JA1DG", utc(13, 12), {{"mode", "FT8"}, {"dxcc", 339}}),
                        credited("JA1DG", utc(13, 13), {{"mode", "SSB"}, {"dxcc", 339}})}
        << QStringList{"DXCC", ""} << "; JA1DG; "
        << QStringList{"updated: 2024-01-13; JA1DG; 20m; credit_granted: DXCC"};
    // When the SSB contact is the only one, it still receives DXCC.
    QTest::newRow("mode group DATA: SSB without mode")
        << QVariantList{credited("JA1DG", utc(13, 13), {{"mode", "SSB"}, {"dxcc", 339}})} << QStringList{"DXCC"}
        << "; JA1DG; " << QStringList{"updated: 2024-01-13; JA1DG; 20m; credit_granted: DXCC"};
    // K1AB/P takes the K1AB credit. K1ABC begins with K1AB but is not matched.
    QTest::newRow("the call with a portable suffix, not a longer call")
        << QVariantList{credited("K1AB/P", utc(14, 12)), credited("K1ABC", utc(14, 12))} << QStringList{"DXCC", ""}
        << "; K1AB; " << QStringList{"updated: 2024-01-14; K1AB; 20m; credit_granted: DXCC"};
    // The exact call wins, and K1AB/P an hour later is left without credit, so there is only one
    // updated entry.
    QTest::newRow("the exact call first")
        << QVariantList{credited("K1AB", utc(14, 12)), credited("K1AB/P", utc(14, 13))} << QStringList{"DXCC", ""}
        << "; K1AB; " << QStringList{"updated: 2024-01-14; K1AB; 20m; credit_granted: DXCC"};
    // A stored call in lower case still matches.
    QTest::newRow("the exact call in another case in the suffix step")
        << QVariantList{credited("k1ab", utc(14, 12))} << QStringList{"DXCC"} << "; K1AB; "
        << QStringList{"updated: 2024-01-14; K1AB; 20m; credit_granted: DXCC"};
    // Only K1_B/P matches. K1XB/P would also match if _ were treated as a LIKE wildcard.
    QTest::newRow("underscore is literal")
        << QVariantList{credited("K1XB/P", utc(15, 12)), credited("K1_B/P", utc(15, 12))} << QStringList{"", "DXCC"}
        << "; K1_B; " << QStringList{"updated: 2024-01-15; K1_B; 20m; credit_granted: DXCC"};
    // K1XYZB/M would match K1%B only if % were a wildcard, so the credit stays unmatched.
    QTest::newRow("percent is literal")
        << QVariantList{credited("K1XYZB/M", utc(16, 12))} << QStringList{""} << "; K1%B; "
        << QStringList{"unmatched: 2024-01-16; K1%B; 20m; no matching QSO"};
    // The W6SAT credit names only 20m, and a contact with prop_mode SAT does not take it.
    QTest::newRow("no satellite credit for a satellite contact")
        << QVariantList{credited("W6SAT", utc(17, 12), {{"prop_mode", "SAT"}})} << QStringList{""} << "; W6SAT; "
        << QStringList{"unmatched: 2024-01-17; W6SAT; 20m; no matching QSO"};
    // prop_mode is compared ignoring case, so "sat" takes the 20m/SAT credit. The TR contact and
    // the contact without a prop mode keep no credit.
    QTest::newRow("satellite credit only for satellite contacts")
        << QVariantList{credited("W6SAX", utc(18, 12), {{"prop_mode", "sat"}}),
                        credited("W6SAX", utc(18, 12), {{"prop_mode", "TR"}}), credited("W6SAX", utc(18, 13))}
        << QStringList{"DXCC,DXCC_SATELLITE", "", ""} << "; W6SAX; "
        << QStringList{"updated: 2024-01-18; W6SAX; 20m/SAT; credit_granted: DXCC,DXCC_SATELLITE"};
    // A credit shown with "-" as its call is matched on entity alone. The dxcc 1 contact from own
    // entity 230 takes it. The dxcc 227 contact, and the dxcc 1 contact logged from own entity
    // 291, do not.
    QTest::newRow("entity only")
        << QVariantList{credited("VE1ENT", utc(19, 12), {{"dxcc", 1}}), credited("F1ENT", utc(19, 12), {{"dxcc", 227}}),
                        credited("VE2ENT", utc(19, 12), {{"dxcc", 1}, {"my_dxcc", 291}})}
        << QStringList{"DXCC", "", ""} << "2024-01-19; -; "
        << QStringList{"updated: 2024-01-19; -; 20m; credit_granted: DXCC"};
    // The entry shows 6 where a callsign would stand, and the contact of entity 6 is credited.
    QTest::newRow("entity number as the call")
        << QVariantList{credited("KL7ENT", utc(20, 12), {{"dxcc", 6}})} << QStringList{"DXCC"} << "2024-01-20; 6; "
        << QStringList{"updated: 2024-01-20; 6; 20m; credit_granted: DXCC"};
    // No contacts are needed for this row. The error names both missing fields and shows "-" in
    // place of the date.
    QTest::newRow("date and credits missing")
        << QVariantList{} << QStringList{} << "; W1MIS; "
        << QStringList{"error: -; W1MIS; 20m; missing QSO_DATE, missing CREDIT_GRANTED"};
    // The band differs (40m stored, 20m in the credit), so the credit is unmatched.
    QTest::newRow("no matching contact")
        << QVariantList{credited("W1NON", utc(21, 12), {{"band", "40m"}})} << QStringList{""} << "; W1NON; "
        << QStringList{"unmatched: 2024-01-21; W1NON; 20m; no matching QSO"};
    // my_dxcc 291 differs from the header's award entity 230, so the credit is unmatched (compare
    // headerWithoutEntity).
    QTest::newRow("contact of another own entity")
        << QVariantList{credited("W1OWN", utc(23, 12), {{"my_dxcc", 291}})} << QStringList{""} << "; W1OWN; "
        << QStringList{"unmatched: 2024-01-23; W1OWN; 20m; no matching QSO"};
    // The credit has a propagation mode but no band. Its entry shows SAT where the band would be,
    // and nothing matches.
    QTest::newRow("propagation without band")
        << QVariantList{} << QStringList{} << "; W1NOE; "
        << QStringList{"unmatched: 2024-01-24; W1NOE; SAT; no matching QSO"};
}

void TestDxccCredit::credits()
{
    QFETCH(QVariantList, contacts);
    QFETCH(QStringList, creditsAfter);
    QFETCH(QString, marker);
    QFETCH(QStringList, entries);

    // ids keeps the insertion order, so creditsAfter.at(i) applies to the i-th contact added.
    QList<qlonglong> ids;
    for (const QVariant &columns : std::as_const(contacts)) {
        ids.append(addContact(columns.toMap()));
        // addContact returns -1 on a failed insert, and the row stops here.
        QVERIFY(ids.constLast() > 0);
    }

    // Every row runs the same whole report, so downloadedQSOs is always 17 and no credit ever
    // counts as a new QSL. Only the marker isolates the row's own entries.
    const QSLMergeStat stats = runMerge(fixture(QStringLiteral("lotw-credits.adi")), MergeRun::Credits);
    QCOMPARE(stats.downloadedQSOs, 17);
    QVERIFY(stats.newQSLs.isEmpty());
    QCOMPARE(entriesWith(stats, marker), entries);
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(contactValue(ids.at(i), QStringLiteral("credit_granted")).toString(), creditsAfter.at(i));
}

// Without the award entity in the header, the own station's entity is not compared.
void TestDxccCredit::headerWithoutEntity()
{
    // Here the own entity 291 is logged. The same contact stays unmatched in the credits row
    // "contact of another own entity", where the header names 230; here it is updated.
    const qlonglong id = addContact(credited(QStringLiteral("W1OWN"), utc(23, 12), {{"my_dxcc", 291}}));
    QVERIFY(id > 0);
    const QSLMergeStat stats = runMerge(fixture(QStringLiteral("lotw-credits-no-entity.adi")), MergeRun::Credits);
    QCOMPARE(stats.updatedQSOs, QStringList{QStringLiteral("2024-01-23; W1OWN; 20m; credit_granted: DXCC")});
    QCOMPARE(contactValue(id, QStringLiteral("credit_granted")).toString(), QStringLiteral("DXCC"));
}

// A candidate the database refuses is a failure naming its id and the database's words; the
// other candidates of the credit still get it, and the run's writes are committed.
void TestDxccCredit::failedUpdateLeavesOtherCandidates()
{
    // Both contacts share the call and the day, so both are candidates for the W1BAD credit of the
    // 22nd.
    const qlonglong refused = addContact(credited(QStringLiteral("W1BAD"), utc(22, 12)));
    const qlonglong other = addContact(credited(QStringLiteral("W1BAD"), utc(22, 13)));
    QVERIFY(refused > 0 && other > 0);
    // The temp trigger aborts any UPDATE of the first contact only, selected by id. init drops it
    // again before the next case.
    QVERIFY(execSql(QStringLiteral("CREATE TEMP TRIGGER refuse_update BEFORE UPDATE ON contacts WHEN OLD.id = %1 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END")
                        .arg(refused)));

    const QSLMergeStat stats = runMerge(fixture(QStringLiteral("lotw-credits.adi")), MergeRun::Credits);
    const QStringList found = entriesWith(stats, QStringLiteral("; W1BAD; "));
    // The updated entry for the 13:00 contact comes first because entriesWith lists updated before
    // error, not because of the order in which the contacts were tried.
    QCOMPARE(found.size(), 2);
    QVERIFY2(found.at(0).startsWith(
                 QStringLiteral("updated: 2024-01-22; W1BAD; 20m; matched QSO: 2024-01-22 13:00:00, credit_granted: DXCC")),
             qPrintable(found.at(0)));
    QVERIFY2(found.at(1).startsWith(QStringLiteral("error: 2024-01-22; W1BAD; 20m; cannot update QSO %1: refused by the test")
                                        .arg(refused)),
             qPrintable(found.at(1)));

    bool ok = false;
    // sqliteCli reads the database file as another reader. The refused contact still has a NULL
    // credit_granted, shown as "-", and the other contact has DXCC, so the run's other write was
    // committed.
    QCOMPARE(sqliteCli(m_db->dbPath(), QStringLiteral("SELECT ifnull(credit_granted, '-') FROM contacts ORDER BY id"),
                       &ok),
             (QStringList{QStringLiteral("-"), QStringLiteral("DXCC")}));
    QVERIFY(ok);
}

QTEST_MAIN(TestDxccCredit)
#include "tst_dxcccredit.moc"
