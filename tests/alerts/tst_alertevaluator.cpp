// The alert evaluator over rules stored in a real database file: one alert per spot naming
// every matching rule, the source of each rule, what a cluster alert carries, and when edits
// of the rule table take effect.
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "alerttesthelpers.h"
#include "common/testdatabase.h"
#include "data/dxspot.h"
#include "link/alertevaluator.h"
#include "link/alertrule.h"

// Each test stores rules through AlertRule::save, builds a fresh evaluator and records its
// spotAlert signals with a QSignalSpy; cleanup empties the table between tests.
class TestAlertEvaluator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void noRulesNoAlert();
    void oneAlertNamesEveryMatchingRule();
    void sourceOfTheRule();
    void clusterAlertCarriesAnEmptyWsjtxPart();
    void editsActAfterReload();
    void unreadableRuleTable();

private:
    static void storeRule(const QString &name, const QVariantMap &edits = {});
    static QStringList storedOrder();

    // Created once in initTestCase and kept for the whole run; the QSqlQuery objects below use the
    // default connection.
    std::unique_ptr<TestDatabase> m_db;
};

void TestAlertEvaluator::initTestCase()
{
    // QSignalSpy stores each signal argument in a QVariant, so SpotAlert must be a registered meta
    // type before any spy is made; value<SpotAlert>() reads it back.
    qRegisterMetaType<SpotAlert>("SpotAlert");
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestAlertEvaluator::cleanup()
{
    QSqlQuery query;
    // Runs after every test function, so rules stored by one test never reach the next.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM alert_rules")));
}

void TestAlertEvaluator::storeRule(const QString &name, const QVariantMap &edits)
{
    AlertRule rule;
    makeOpenRule(rule, name);
    applyRuleEdits(rule, edits);
    QVERIFY(rule.save());
}

// The order in which the evaluator reads the names: the table's own.
QStringList TestAlertEvaluator::storedOrder()
{
    QStringList names;
    QSqlQuery query;
    // With no ORDER BY, rows come in the table's own order, which the alert's list is compared
    // against; a failed query gives an empty list.
    if (query.exec(QStringLiteral("SELECT rule_name FROM alert_rules")))
        while (query.next())
            names << query.value(0).toString();
    return names;
}

void TestAlertEvaluator::noRulesNoAlert()
{
    AlertEvaluator evaluator;
    QSignalSpy spy(&evaluator, &AlertEvaluator::spotAlert);
    const WsjtxEntry entry = baseEntry();
    evaluator.dxSpot(entry);
    evaluator.WSJTXCQSpot(entry);
    QCOMPARE(spy.count(), 0);
}

void TestAlertEvaluator::oneAlertNamesEveryMatchingRule()
{
    storeRule(QStringLiteral("zulu new one"));
    // "NOTHING|6m" cannot match the base spot's 20m band, and the next rule is disabled, so three
    // of the five rules match.
    storeRule(QStringLiteral("6 m only"), {{"band", "NOTHING|6m"}});
    storeRule(QStringLiteral("alpha Czech"), {{"dxCountry", 503}});
    storeRule(QStringLiteral("mike switched off"), {{"enabled", false}});
    storeRule(QStringLiteral("bravo EU"), {{"dxContinent", "NOTHING|EU"}});

    QStringList expected;
    // The expected names follow the stored order rather than insertion or alphabetical order,
    // since one alert lists its rules in the order they were read.
    for (const QString &name : storedOrder()) {
        if (name != u"6 m only" && name != u"mike switched off")
            expected << name;
    }
    QCOMPARE(expected.size(), 3);

    AlertEvaluator evaluator;
    QSignalSpy spy(&evaluator, &AlertEvaluator::spotAlert);
    const WsjtxEntry entry = baseEntry();

    evaluator.dxSpot(entry);
    QCOMPARE(spy.count(), 1);
    auto alert = spy.takeFirst().at(0).value<SpotAlert>();
    QCOMPARE(alert.source, int(SpotAlert::DXSPOT));
    QCOMPARE(alert.ruleNameList, expected);

    // The WSJT-X entry point raises its own single alert, with the same rule list and the WSJT-X
    // fields kept.
    evaluator.WSJTXCQSpot(entry);
    QCOMPARE(spy.count(), 1);
    alert = spy.takeFirst().at(0).value<SpotAlert>();
    QCOMPARE(alert.source, int(SpotAlert::WSJTXCQSPOT));
    QCOMPARE(alert.ruleNameList, expected);
    QCOMPARE(alert.spot.decode.message, entry.decode.message);
    QCOMPARE(alert.spot.mode, entry.mode);
    QCOMPARE(alert.spot.grid, entry.grid);
    QCOMPARE(alert.spot.receivedTime, entry.receivedTime);

    // A spot no rule takes raises nothing.
    WsjtxEntry elsewhere = entry;
    // Changing continent and entity to AF and 1 fails "alpha Czech" and "bravo EU"; "zulu new one"
    // has no such condition and still matches.
    elsewhere.dxcc.cont = QStringLiteral("AF");
    elsewhere.dxcc.dxcc = 1;
    elsewhere.callsign = QStringLiteral("ZS1A");
    evaluator.dxSpot(elsewhere);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).value<SpotAlert>().ruleNameList, QStringList{QStringLiteral("zulu new one")});
}

void TestAlertEvaluator::sourceOfTheRule()
{
    storeRule(QStringLiteral("WSJT-X only"), {{"source", 2}});
    AlertEvaluator evaluator;
    QSignalSpy spy(&evaluator, &AlertEvaluator::spotAlert);
    const WsjtxEntry entry = baseEntry();
    // Three cluster spots against a WSJT-X-only rule (source 2) raise nothing.
    for (int i = 0; i < 3; ++i)
        evaluator.dxSpot(entry);
    QCOMPARE(spy.count(), 0);
    evaluator.WSJTXCQSpot(entry);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<SpotAlert>().ruleNameList, QStringList{QStringLiteral("WSJT-X only")});
}

void TestAlertEvaluator::clusterAlertCarriesAnEmptyWsjtxPart()
{
    storeRule(QStringLiteral("any"));
    AlertEvaluator evaluator;
    QSignalSpy spy(&evaluator, &AlertEvaluator::spotAlert);

    // A cluster spot that arrives as the DxSpot part of a full entry: only that part travels.
    const WsjtxEntry entry = baseEntry();
    evaluator.dxSpot(entry);
    QCOMPARE(spy.count(), 1);
    const auto alert = spy.at(0).at(0).value<SpotAlert>();
    QCOMPARE(alert.source, int(SpotAlert::DXSPOT));
    QVERIFY(alert.spot.mode.isEmpty());
    QVERIFY(alert.spot.decode.message.isEmpty());
    QVERIFY(!alert.spot.decode.time.isValid());
    QVERIFY(alert.spot.grid.isEmpty());
    QCOMPARE(alert.spot.distance, 0.0);
    QVERIFY(alert.spot.receivedTime.isNull());
    QCOMPARE(alert.spot.callsign, entry.callsign);
    QCOMPARE(alert.spot.freq, entry.freq);
    QCOMPARE(alert.spot.comment, entry.comment);
    QCOMPARE(alert.spot.band, entry.band);
    QCOMPARE(alert.spot.dxcc, entry.dxcc);
    QCOMPARE(alert.spot.dxcc_spotter, entry.dxcc_spotter);
    // Compared as whole seconds since the epoch, so only the instant must agree, not the full
    // QDateTime.
    QCOMPARE(alert.spot.dateTime.toSecsSinceEpoch(), entry.dateTime.toSecsSinceEpoch());
}

void TestAlertEvaluator::editsActAfterReload()
{
    storeRule(QStringLiteral("first"));
    storeRule(QStringLiteral("second"));
    // The evaluator reads the rules when constructed: with no loadRules call it already matches
    // "first" and "second".
    AlertEvaluator evaluator;
    QSignalSpy spy(&evaluator, &AlertEvaluator::spotAlert);
    const WsjtxEntry entry = baseEntry();

    // The table changes under the evaluator: the old rules still act.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("UPDATE alert_rules SET band = 'NOTHING|6m' WHERE rule_name = 'first'")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM alert_rules WHERE rule_name = 'second'")));
    storeRule(QStringLiteral("third"));
    evaluator.dxSpot(entry);
    QCOMPARE(spy.count(), 1);
    QStringList names = spy.takeFirst().at(0).value<SpotAlert>().ruleNameList;
    // Sorted because this check is about which names appear, not their order.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));

    // After loadRules the updated band drops "first", the deleted "second" is gone and the new
    // "third" matches.
    evaluator.loadRules();
    evaluator.dxSpot(entry);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).value<SpotAlert>().ruleNameList, QStringList{QStringLiteral("third")});

    // After clearRules no spot raises an alert.
    evaluator.clearRules();
    evaluator.dxSpot(entry);
    QCOMPARE(spy.count(), 0);
}

void TestAlertEvaluator::unreadableRuleTable()
{
    storeRule(QStringLiteral("kept"));
    AlertEvaluator evaluator;
    QSignalSpy spy(&evaluator, &AlertEvaluator::spotAlert);
    const WsjtxEntry entry = baseEntry();

    QSqlQuery query;
    // Renaming the table makes the reload query fail.
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE alert_rules RENAME TO alert_rules_away")));
    // A failed reload leaves the evaluator with no rules: the earlier "kept" no longer matches.
    evaluator.loadRules();
    QVERIFY(query.exec(QStringLiteral("ALTER TABLE alert_rules_away RENAME TO alert_rules")));
    // The table is back, but nothing is loaded until the next good reload.
    evaluator.dxSpot(entry);
    evaluator.WSJTXCQSpot(entry);
    QCOMPARE(spy.count(), 0);

    // With the table restored, this reload picks up "kept" again and cluster spots alert once
    // more.
    evaluator.loadRules();
    evaluator.dxSpot(entry);
    QCOMPARE(spy.count(), 1);
}

// Runs under QCoreApplication; the moc include below is needed for the Q_OBJECT class declared in
// this .cpp.
QTEST_GUILESS_MAIN(TestAlertEvaluator)

#include "tst_alertevaluator.moc"
