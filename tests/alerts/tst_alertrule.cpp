// Alert rules against a real database file: what a stored rule matches among cluster spots and
// WSJT-X CQ spots (one table for both kinds), and how rules are saved and loaded.
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "alerttesthelpers.h"
#include "common/testdatabase.h"
#include "data/dxspot.h"
#include "link/alertrule.h"

// Checks AlertRule against a database made once in initTestCase and shared by every slot; cleanup
// empties alert_rules after each slot and each data row of match, so every test starts with no
// stored rules.
class TestAlertRule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void match_data();
    void match();
    void unloadedRuleNeverMatches();
    void saveThenLoad();
    void saveOverwritesTheRowOfTheName();
    void oldRowWithoutZones();
    void emptyNameIsNotSaved();
    void loadOfMissingName();
    void debugText();

private:
    // Made in initTestCase rather than in the constructor, and kept until the test object goes, so
    // all slots use the same database file.
    std::unique_ptr<TestDatabase> m_db;
};

void TestAlertRule::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

// Without this, a rule saved by one row or slot would still be stored for the next, and the
// COUNT(*) checks in saveOverwritesTheRowOfTheName and emptyNameIsNotSaved would also count it.
void TestAlertRule::cleanup()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM alert_rules")));
}

// Each row edits an open rule and the base entry, then gives two expected results: one for the
// entry seen as a cluster DxSpot and one for it as a WSJT-X entry. Where the two differ, the kinds
// are treated differently: source bits, an empty band or continent, and which text the comment
// pattern searches.
void TestAlertRule::match_data()
{
    QTest::addColumn<QVariantMap>("ruleEdits");
    QTest::addColumn<QVariantMap>("spotEdits");
    QTest::addColumn<bool>("clusterMatches");
    QTest::addColumn<bool>("wsjtxMatches");

    using M = QVariantMap;
    QTest::newRow("open rule") << M{} << M{} << true << true;

    // The source is a bit map: 1 takes cluster spots, 2 takes WSJT-X spots, 3 takes both, and 0
    // takes neither, just as a disabled rule does.
    QTest::newRow("source 0") << M{{"source", 0}} << M{} << false << false;
    QTest::newRow("source 1 cluster only") << M{{"source", 1}} << M{} << true << false;
    QTest::newRow("source 2 WSJT-X only") << M{{"source", 2}} << M{} << false << true;
    QTest::newRow("source 3 both") << M{{"source", 3}} << M{} << true << true;
    QTest::newRow("disabled") << M{{"enabled", false}} << M{} << false << false;

    // A rule's status map and a spot's status are bit sets, and a spot matches when the two share
    // a bit: 2 & 6 = 2 and 4 & 6 = 4 match, while 8 & 6 = 0 and 16 & 32 = 0 do not.
    QTest::newRow("status 16 against worked") << M{{"status", 16}} << M{{"status", 16}} << true << true;
    QTest::newRow("status 16 against confirmed") << M{{"status", 16}} << M{{"status", 32}} << false << false;
    QTest::newRow("status 16 against new entity") << M{{"status", 16}} << M{{"status", 1}} << false << false;
    QTest::newRow("status 16 against unknown") << M{{"status", 16}} << M{{"status", 64}} << false << false;
    QTest::newRow("status map 0") << M{{"status", 0}} << M{} << false << false;
    QTest::newRow("new band against new band and mode") << M{{"status", 2}} << M{{"status", 6}} << true << true;
    QTest::newRow("new mode against new band and mode") << M{{"status", 4}} << M{{"status", 6}} << true << true;
    QTest::newRow("new slot against new band and mode") << M{{"status", 8}} << M{{"status", 6}} << false << false;

    // "NOTHING" alone and empty text select no mode, and "*" takes even a spot with an empty mode
    // group. The listed modes are compared with the mode group and not with the WSJT-X mode: a
    // lower-case ft8 in group DIGITAL fails CW|FTx but passes DIGITAL.
    QTest::newRow("mode NOTHING") << M{{"mode", "NOTHING"}} << M{} << false << false;
    QTest::newRow("mode empty") << M{{"mode", ""}} << M{} << false << false;
    QTest::newRow("mode * with empty group") << M{{"mode", "*"}} << M{{"modeGroup", ""}} << true << true;
    QTest::newRow("CW and FTx against FT4")
        << M{{"mode", "NOTHING|CW|FTx"}} << M{{"modeGroup", "FTx"}, {"wsjtxMode", "FT4"}} << true << true;
    QTest::newRow("CW and FTx against JT65")
        << M{{"mode", "NOTHING|CW|FTx"}} << M{{"modeGroup", "DIGITAL"}, {"wsjtxMode", "JT65"}} << false << false;
    QTest::newRow("CW and FTx against lower-case ft8")
        << M{{"mode", "NOTHING|CW|FTx"}} << M{{"modeGroup", "DIGITAL"}, {"wsjtxMode", "ft8"}} << false << false;
    QTest::newRow("DIGITAL against lower-case ft8")
        << M{{"mode", "NOTHING|DIGITAL"}} << M{{"modeGroup", "DIGITAL"}, {"wsjtxMode", "ft8"}} << true << true;
    QTest::newRow("CW against empty group")
        << M{{"mode", "NOTHING|CW"}} << M{{"modeGroup", ""}, {"wsjtxMode", "MSK144"}} << false << false;

    // Whole items only, wherever the item stands in the list.
    QTest::newRow("6mm alone against 6m") << M{{"band", "NOTHING|6mm"}} << M{{"band", "6m"}} << false << false;
    QTest::newRow("6mm first against 6m") << M{{"band", "NOTHING|6mm|20m"}} << M{{"band", "6m"}} << false << false;
    QTest::newRow("6mm inside against 6m") << M{{"band", "NOTHING|20m|6mm|2m"}} << M{{"band", "6m"}} << false << false;
    QTest::newRow("6m against 6mm") << M{{"band", "NOTHING|6m"}} << M{{"band", "6mm"}} << false << false;
    QTest::newRow("6m and 6mm against 6mm") << M{{"band", "NOTHING|6m|6mm"}} << M{{"band", "6mm"}} << true << true;
    QTest::newRow("6mm and 6m against 6m") << M{{"band", "NOTHING|6mm|6m"}} << M{{"band", "6m"}} << true << true;
    QTest::newRow("4mm against 4m") << M{{"band", "NOTHING|4mm"}} << M{{"band", "4m"}} << false << false;
    QTest::newRow("2mm against 2m") << M{{"band", "NOTHING|2mm|70cm"}} << M{{"band", "2m"}} << false << false;
    QTest::newRow("160m against 60m") << M{{"band", "NOTHING|160m"}} << M{{"band", "60m"}} << false << false;
    QTest::newRow("20m first of three") << M{{"band", "NOTHING|20m|40m|6m"}} << M{} << true << true;
    QTest::newRow("20m last of three") << M{{"band", "NOTHING|40m|6m|20m"}} << M{} << true << true;
    QTest::newRow("band NOTHING") << M{{"band", "NOTHING"}} << M{} << false << false;
    // An empty spot band fails a rule that lists bands for cluster spots, but passes it for WSJT-X
    // spots. "NOTHING" still refuses it for both kinds, and "*" accepts it for both.
    QTest::newRow("empty band against a list") << M{{"band", "NOTHING|20m"}} << M{{"band", ""}} << false << true;
    QTest::newRow("empty band against NOTHING") << M{{"band", "NOTHING"}} << M{{"band", ""}} << false << false;
    QTest::newRow("empty band against *") << M{{"band", "*"}} << M{{"band", ""}} << true << true;

    // Continents are compared by exact text, so "eu" is not EU. An empty DX continent behaves like
    // an empty band: the cluster spot fails and the WSJT-X spot passes.
    QTest::newRow("continent in list") << M{{"dxContinent", "NOTHING|AF|EU|OC"}} << M{} << true << true;
    QTest::newRow("continent lower case") << M{{"dxContinent", "NOTHING|EU"}} << M{{"dxCont", "eu"}} << false << false;
    QTest::newRow("continent not in list") << M{{"dxContinent", "NOTHING|OC"}} << M{} << false << false;
    QTest::newRow("empty continent") << M{{"dxContinent", "NOTHING|EU"}} << M{{"dxCont", ""}} << false << true;
    QTest::newRow("spotter continent in list") << M{{"spotterContinent", "NOTHING|NA"}} << M{} << true << true;
    QTest::newRow("spotter continent not in list") << M{{"spotterContinent", "NOTHING|EU"}} << M{} << false << false;

    // "*" alone accepts a spot with no club, even a null one. Empty text matches only a spot whose
    // club text is also empty. Inside a list, "*" does not widen it: "*,AGCW" needs an AGCW spot.
    // Otherwise one club shared by both lists is enough.
    QTest::newRow("members * with no club") << M{{"dxMember", "*"}} << M{{"members", QString()}} << true << true;
    QTest::newRow("members empty text") << M{{"dxMember", ""}} << M{{"members", "AGCW"}} << false << false;
    QTest::newRow("members empty text, empty club id") << M{{"dxMember", ""}} << M{{"members", ""}} << true << true;
    QTest::newRow("* among others") << M{{"dxMember", "*,AGCW"}} << M{{"members", "FOC"}} << false << false;
    QTest::newRow("* among others, listed club") << M{{"dxMember", "*,AGCW"}} << M{{"members", "AGCW"}} << true << true;
    QTest::newRow("one shared club") << M{{"dxMember", "AGCW,FOC"}} << M{{"members", "HSC,FOC"}} << true << true;
    QTest::newRow("club, spot of no club") << M{{"dxMember", "AGCW"}} << M{{"members", QString()}} << false << false;

    // Ticked reference flags are alternatives: a POTA spot passes a rule asking for POTA or SOTA.
    // A rule with no flag ticked accepts spots with or without a reference.
    QTest::newRow("POTA or SOTA, POTA spot") << M{{"pota", true}, {"sota", true}} << M{{"pota", true}} << true << true;
    QTest::newRow("POTA or SOTA, IOTA spot") << M{{"pota", true}, {"sota", true}} << M{{"iota", true}} << false << false;
    QTest::newRow("WWFF, WWFF spot") << M{{"wwff", true}} << M{{"wwff", true}} << true << true;
    QTest::newRow("IOTA, no reference") << M{{"iota", true}} << M{} << false << false;
    QTest::newRow("no flag, IOTA spot") << M{} << M{{"iota", true}} << true << true;

    // Zones and countries must equal the base entry's numbers. The debugText output shows those
    // numbers as CQ 15, ITU 28, country 503 and spotter country 291.
    QTest::newRow("ITU zone equal") << M{{"ituz", 28}} << M{} << true << true;
    QTest::newRow("ITU zone other") << M{{"ituz", 27}} << M{} << false << false;
    QTest::newRow("CQ zone equal") << M{{"cqz", 15}} << M{} << true << true;
    QTest::newRow("CQ zone other") << M{{"cqz", 16}} << M{} << false << false;
    QTest::newRow("country equal") << M{{"dxCountry", 503}} << M{} << true << true;
    QTest::newRow("country other") << M{{"dxCountry", 504}} << M{} << false << false;
    QTest::newRow("spotter country equal") << M{{"spotterCountry", 291}} << M{} << true << true;
    QTest::newRow("spotter country other") << M{{"spotterCountry", 1}} << M{} << false << false;

    // The callsign is a case-insensitive search that need not start at the beginning, so "k1a" and
    // "abc$" fit OK1ABC but "^K1" does not. A pattern that fails to compile matches nothing. The
    // comment pattern searches the cluster comment for cluster spots and the decoded message for
    // WSJT-X spots. Every condition must hold at once.
    QTest::newRow("callsign unanchored, other case") << M{{"dxCallsign", "k1a"}} << M{} << true << true;
    QTest::newRow("callsign anchored at start") << M{{"dxCallsign", "^K1"}} << M{} << false << false;
    QTest::newRow("callsign anchored at end") << M{{"dxCallsign", "abc$"}} << M{} << true << true;
    QTest::newRow("callsign pattern does not compile") << M{{"dxCallsign", "OK1[AB"}} << M{} << false << false;
    QTest::newRow("comment found in the cluster comment") << M{{"dxComment", "test"}} << M{} << true << false;
    QTest::newRow("comment found in the decoded message") << M{{"dxComment", "jn79"}} << M{} << false << true;
    QTest::newRow("comment pattern does not compile") << M{{"dxComment", "(CQ"}} << M{} << false << false;
    QTest::newRow("comment fits, callsign does not")
        << M{{"dxCallsign", "^DL"}, {"dxComment", "CQ"}} << M{} << false << false;
}

// The rule goes through a save and a load so that matching uses the stored row. Only a loaded rule
// is valid, and an unloaded rule never matches.
void TestAlertRule::match()
{
    QFETCH(QVariantMap, ruleEdits);
    QFETCH(QVariantMap, spotEdits);
    QFETCH(bool, clusterMatches);
    QFETCH(bool, wsjtxMatches);

    AlertRule stored;
    makeOpenRule(stored, QStringLiteral("row rule"));
    applyRuleEdits(stored, ruleEdits);
    QVERIFY(stored.save());

    AlertRule rule;
    QVERIFY(rule.load(QStringLiteral("row rule")));
    QVERIFY(rule.isValid());

    WsjtxEntry entry = baseEntry();
    applySpotEdits(entry, spotEdits);
    // Copying the entry into a plain DxSpot keeps only its DxSpot part, so the cluster overload of
    // match sees the same data as the WSJT-X one.
    const DxSpot cluster = entry;
    QCOMPARE(rule.match(cluster), clusterMatches);
    QCOMPARE(rule.match(entry), wsjtxMatches);
}

// A default rule has both countries at -1 and is not valid. Filling its fields with makeOpenRule
// does not make it valid, so neither overload matches. The cast picks the DxSpot overload.
void TestAlertRule::unloadedRuleNeverMatches()
{
    AlertRule rule;
    QVERIFY(!rule.isValid());
    QCOMPARE(rule.dxCountry, -1);
    QCOMPARE(rule.spotterCountry, -1);
    makeOpenRule(rule, QStringLiteral("never loaded"));
    const WsjtxEntry entry = baseEntry();
    QVERIFY(!rule.match(static_cast<const DxSpot &>(entry)));
    QVERIFY(!rule.match(entry));
}

namespace {

// A failing QCOMPARE returns only from this helper, and the calling test goes on to its next line.
// isValid is not compared.
void compareRules(const AlertRule &a, const AlertRule &b)
{
    QCOMPARE(a.ruleName, b.ruleName);
    QCOMPARE(a.enabled, b.enabled);
    QCOMPARE(a.sourceMap, b.sourceMap);
    QCOMPARE(a.dxCallsign, b.dxCallsign);
    QCOMPARE(a.dxCountry, b.dxCountry);
    QCOMPARE(a.dxLogStatusMap, b.dxLogStatusMap);
    QCOMPARE(a.dxContinent, b.dxContinent);
    QCOMPARE(a.dxComment, b.dxComment);
    QCOMPARE(a.dxMember, b.dxMember);
    QCOMPARE(a.mode, b.mode);
    QCOMPARE(a.band, b.band);
    QCOMPARE(a.spotterCountry, b.spotterCountry);
    QCOMPARE(a.spotterContinent, b.spotterContinent);
    QCOMPARE(a.ituz, b.ituz);
    QCOMPARE(a.cqz, b.cqz);
    QCOMPARE(a.pota, b.pota);
    QCOMPARE(a.sota, b.sota);
    QCOMPARE(a.iota, b.iota);
    QCOMPARE(a.wwff, b.wwff);
}

} // namespace

// Every field is set to a value the loader could not produce by default; sota and iota stay false.
// For example, the status map 1 | 2 | 8 is 11.
void TestAlertRule::saveThenLoad()
{
    AlertRule rule;
    rule.ruleName = QStringLiteral("POTA in Oceania");
    rule.enabled = true;
    rule.sourceMap = 2;
    rule.dxCallsign = QStringLiteral("^VK[0-9]");
    rule.dxCountry = 150;
    rule.dxLogStatusMap = 1 | 2 | 8;
    rule.dxContinent = QStringLiteral("NOTHING|OC");
    rule.dxComment = QStringLiteral("pota|park");
    rule.dxMember = QStringList{QStringLiteral("AGCW"), QStringLiteral("FOC")};
    rule.mode = QStringLiteral("NOTHING|CW|FTx");
    rule.band = QStringLiteral("NOTHING|20m|6m");
    rule.spotterCountry = 291;
    rule.spotterContinent = QStringLiteral("NOTHING|NA|EU");
    rule.ituz = 59;
    rule.cqz = 30;
    rule.pota = true;
    rule.wwff = true;
    QVERIFY(rule.save());
    // Saving does not make a rule usable.
    QVERIFY(!rule.isValid());

    AlertRule loaded;
    QVERIFY(loaded.load(rule.ruleName));
    QVERIFY(loaded.isValid());
    compareRules(loaded, rule);

    // A name with quotes is a value, not SQL.
    AlertRule quoted;
    // The name holds a quote, a semicolon and an SQL comment sign. Loading it back intact, with
    // alert_rules still usable by later tests, shows the name is bound as a value.
    makeOpenRule(quoted, QStringLiteral("x'); DROP TABLE alert_rules; --"));
    QVERIFY(quoted.save());
    AlertRule quotedLoaded;
    QVERIFY(quotedLoaded.load(quoted.ruleName));
    compareRules(quotedLoaded, quoted);
}

// A second save under the same name replaces the stored row instead of adding one. The query shows
// a single row holding the second values, with enabled stored as 0.
void TestAlertRule::saveOverwritesTheRowOfTheName()
{
    AlertRule rule;
    makeOpenRule(rule, QStringLiteral("club"));
    QVERIFY(rule.save());
    rule.enabled = false;
    rule.dxMember = QStringList{QStringLiteral("HSC")};
    rule.band = QStringLiteral("NOTHING|40m");
    rule.cqz = 14;
    QVERIFY(rule.save());

    QSqlQuery query;
    // With exactly one row in the table, the plain columns beside COUNT(*) come from that row.
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*), dx_member, band, cqz, enabled FROM alert_rules")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    QCOMPARE(query.value(1).toString(), QStringLiteral("HSC"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("NOTHING|40m"));
    QCOMPARE(query.value(3).toInt(), 14);
    QCOMPARE(query.value(4).toInt(), 0);

    AlertRule loaded;
    QVERIFY(loaded.load(QStringLiteral("club")));
    compareRules(loaded, rule);
}

// NULL zones load as 0, and a zone of 0 accepts any zone. The loop checks CQ zones 1, 15 and 40
// against ITU zones 11, 25 and 50.
void TestAlertRule::oldRowWithoutZones()
{
    // A row written before the zones existed: NULL zones, default flags and members.
    QSqlQuery query;
    // The column list leaves out the member and reference-flag columns, so the row takes the
    // table's defaults for them; those load as members "*" and all flags off.
    QVERIFY2(query.exec(QStringLiteral(
                 "INSERT INTO alert_rules(rule_name, enabled, source, dx_callsign, dx_country, dx_logstatus, "
                 "dx_continent, spot_comment, mode, band, spotter_country, spotter_continent, ituz, cqz) "
                 "VALUES ('old', 1, 3, '', 0, 127, '*', '', '*', '*', 0, '*', NULL, NULL)")),
             qPrintable(query.lastError().text()));

    AlertRule rule;
    QVERIFY(rule.load(QStringLiteral("old")));
    QCOMPARE(rule.ituz, 0);
    QCOMPARE(rule.cqz, 0);
    QCOMPARE(rule.dxMember, QStringList{QStringLiteral("*")});
    QVERIFY(!rule.pota && !rule.sota && !rule.iota && !rule.wwff);

    for (int zone : {1, 15, 40}) {
        WsjtxEntry entry = baseEntry();
        entry.dxcc.cqz = zone;
        entry.dxcc.ituz = zone + 10;
        QVERIFY(rule.match(static_cast<const DxSpot &>(entry)));
        QVERIFY(rule.match(entry));
    }
}

// A rule with an empty name is refused by save, and no row is written.
void TestAlertRule::emptyNameIsNotSaved()
{
    AlertRule rule;
    makeOpenRule(rule, QString());
    QVERIFY(!rule.save());
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM alert_rules")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 0);
}

// A failed load leaves the rule invalid and its name empty.
void TestAlertRule::loadOfMissingName()
{
    AlertRule rule;
    QVERIFY(!rule.load(QStringLiteral("no such rule")));
    QVERIFY(!rule.isValid());
    QVERIFY(rule.ruleName.isEmpty());
}

// Compares the exact text toString gives for a loaded rule. The maps print in binary (2 as 0b10, 6
// as 0b110), and fields the test leaves untouched show makeOpenRule's values, such as "*" and 0.
void TestAlertRule::debugText()
{
    AlertRule stored;
    makeOpenRule(stored, QStringLiteral("six"));
    stored.sourceMap = 2;
    stored.dxLogStatusMap = 6;
    stored.dxMember = QStringList{QStringLiteral("AGCW"), QStringLiteral("FOC")};
    stored.band = QStringLiteral("NOTHING|6m");
    stored.pota = true;
    QVERIFY(stored.save());
    AlertRule rule;
    QVERIFY(rule.load(QStringLiteral("six")));
    QCOMPARE(rule.toString(),
             QStringLiteral("AlerRule: (Rule Name: six; isValid: 1; Enabled: 1; SourceMap: 0b10; dxCallsign: ; "
                            "CQZ: 0; ITUZ: 0; POTA: true; SOTA: false; IOTA: false; WWFF: false; "
                            "dxMember: AGCW, FOC; dxCountry: 0; dxLogStatusMap: 0b110; dxComment: ; mode: *; "
                            "band: NOTHING|6m; spotterCountry: 0; spotterContinent: *; )"));

    // The cast asks for the entry's text through its DxSpot view. The frequency prints as given,
    // and absent references print as empty text with "present: false".
    WsjtxEntry entry = baseEntry();
    entry.freqTX = 14.0265;
    entry.dxMemberList = clubs(QStringLiteral("AGCW,FOC"));
    entry.potaRef = QStringLiteral("OK-0123");
    entry.containsPOTA = true;
    QCOMPARE(static_cast<const DxSpot &>(entry).toString(),
             QStringLiteral("DxSpot Country: 503 CQZ: 15 ITUZ: 28 Status: 1 ModeGroup: CW Band: 20m "
                            "spotter Country: 291 Continent: EU Spotter Continent: NA Callsign: OK1ABC "
                            "FreqTX: 14.0265 Message: CQ TEST up 2 DX Member: AGCW, FOC POTA: OK-0123 "
                            "POTA present: true SOTA:  SOTA present: false WWFF:  WWFF present: false "
                            "IOTA:  IOTA present: false "));
}

// The tests need no widgets, so a QCoreApplication event loop is enough.
QTEST_GUILESS_MAIN(TestAlertRule)

#include "tst_alertrule.moc"
