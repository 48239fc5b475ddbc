// The chat highlight rules on the real table: the JSON form and its round trip, the upsert,
// which rules a room's evaluator loads, and how a rule matches a message.

#include <QJsonDocument>
#include <QSqlQuery>
#include <QTest>

#include <memory>

#include "common/testdatabase.h"
#include "service/vhcchat/chathighlightevaluator.h"
#include "service/vhcchat/chathighlightrule.h"

using Conditions = QList<chatHighlightRule::Condition>;
// Lets the condition list be a QTest data column in match_data.
Q_DECLARE_METATYPE(Conditions)

namespace {

// An empty grid string yields a Gridsquare built from an empty string, which the tests use for
// messages without a locator.
VHCChatMsg message(const QString &sender, const QString &text, const QString &grid = QString())
{
    VHCChatMsg msg;
    msg.sender = sender;
    msg.message = text;
    msg.grid = Gridsquare(grid);
    return msg;
}

// Builds one condition from raw ints, so tests can also pass source and operator numbers that have
// no enum value.
chatHighlightRule::Condition condition(int source, int op, const QString &value)
{
    chatHighlightRule::Condition c;
    c.source = source;
    c.operatorId = op;
    c.value = value;
    return c;
}

// Saves a rule with the given fields and returns save()'s result. The operand defaults to Any and
// the condition list to empty.
bool saveRule(const QString &name, int room, bool enabled, const Conditions &conditions = {},
              int operand = chatHighlightRule::Any)
{
    chatHighlightRule rule;
    rule.ruleName = name;
    rule.roomId = room;
    rule.enabled = enabled;
    rule.ruleOperand = operand;
    rule.conditions = conditions;
    return rule.save();
}

// Builds a new evaluator for the room on each call, so it sees the rules currently in the table.
// Only the filled name list is returned; the boolean result is dropped.
QStringList matched(int room, const VHCChatMsg &msg)
{
    chatHighlightEvaluator evaluator(room);
    QStringList names;
    evaluator.shouldHighlight(msg, names);
    return names;
}

} // namespace

class TestChatHighlight : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void jsonRoundTrip();
    void fromJsonDefaultsAndTwice();
    void saveReplacesTheRow();
    void match_data();
    void match();
    void evaluatorLoadsItsRooms();
    void badJsonNeverMatches();
    void prefilledListCounts();

private:
    // Shared by all test functions; init() empties its rule table before each of them.
    std::unique_ptr<TestDatabase> m_db;
};

void TestChatHighlight::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

// Deletes every rule before each test function, so names like "rule" or "a" never carry over
// between functions or data rows.
void TestChatHighlight::init()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM chat_highlight_rules")));
}

void TestChatHighlight::jsonRoundTrip()
{
    chatHighlightRule rule;
    // A default rule has room -1, operand Any and is not valid. fromJsonDefaultsAndTwice relies on
    // these defaults to tell "unchanged" apart from "defaulted by JSON".
    QCOMPARE(rule.roomId, -1);
    QCOMPARE(rule.ruleOperand, int(chatHighlightRule::Any));
    QVERIFY(!rule.isValid);

    // The embedded quotes check that the name is escaped in the JSON, as "\\\"6m\\\"" in the
    // expected text.
    rule.ruleName = QStringLiteral("Skeds \"6m\"");
    rule.enabled = true;
    rule.roomId = 3;
    rule.ruleOperand = chatHighlightRule::All;
    rule.conditions = {condition(chatHighlightRule::Sender, chatHighlightRule::StartWith, QStringLiteral("ok1")),
                       condition(chatHighlightRule::Grid, chatHighlightRule::Contains, QStringLiteral("JN"))};
    // The expected text shows the number each enum is written as: All is 0, StartWith is 1,
    // Contains is 0, Sender is 0 and Grid is 2. Keys appear in alphabetical order with four-space
    // indentation.
    const QByteArray json = rule.toJson();
    // Indented, keys sorted.
    QCOMPARE(json, QByteArray("{\n"
                              "    \"conditions\": [\n"
                              "        {\n"
                              "            \"operatorid\": 1,\n"
                              "            \"source\": 0,\n"
                              "            \"value\": \"ok1\"\n"
                              "        },\n"
                              "        {\n"
                              "            \"operatorid\": 0,\n"
                              "            \"source\": 2,\n"
                              "            \"value\": \"JN\"\n"
                              "        }\n"
                              "    ],\n"
                              "    \"enabled\": true,\n"
                              "    \"operand\": 0,\n"
                              "    \"roomId\": 3,\n"
                              "    \"rulename\": \"Skeds \\\"6m\\\"\"\n"
                              "}\n"));

    // Saves under the rule's name. Loading that name and serializing again must give
    // byte-identical JSON.
    QVERIFY(rule.save());
    chatHighlightRule loaded;
    QVERIFY(loaded.load(rule.ruleName));
    QVERIFY(loaded.isValid);
    QCOMPARE(loaded.toJson(), json);
    // A name with no row makes load() return false.
    QVERIFY(!chatHighlightRule().load(QStringLiteral("no such rule")));

    // The table's own columns agree with the definition.
    QSqlQuery query(QStringLiteral("SELECT room_id, enabled, rule_definition FROM chat_highlight_rules"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 3);
    QCOMPARE(query.value(1).toInt(), 1);
    QCOMPARE(query.value(2).toByteArray(), json);
}

void TestChatHighlight::fromJsonDefaultsAndTwice()
{
    chatHighlightRule rule;
    // A null document is ignored, so the defaults checked above stay, including isValid false.
    rule.fromJson(QJsonDocument());   // null: nothing changes
    QVERIFY(!rule.isValid);
    QCOMPARE(rule.roomId, -1);

    const QJsonDocument document = QJsonDocument::fromJson(
        R"({"rulename":"r","enabled":true,"conditions":[{"source":1,"value":"sked"},{}]})");
    rule.fromJson(document);
    QVERIFY(rule.isValid);
    // A missing roomId gives 0, not the constructor's -1, so the parsed rule applies to every
    // room.
    QCOMPARE(rule.roomId, 0);                                // every room
    // A missing operand gives All, although the constructor's default is Any.
    QCOMPARE(rule.ruleOperand, int(chatHighlightRule::All));
    QCOMPARE(rule.conditions.size(), 2);
    // A missing operatorid means Contains. In the empty object a missing source means Sender and a
    // missing value means an empty string.
    QCOMPARE(rule.conditions.at(0).operatorId, int(chatHighlightRule::Contains));
    QCOMPARE(rule.conditions.at(1).source, int(chatHighlightRule::Sender));
    QCOMPARE(rule.conditions.at(1).value, QString());
    // Parsing into the same rule again appends the conditions instead of replacing them: 2 + 2
    // gives 4.
    rule.fromJson(document);
    QCOMPARE(rule.conditions.size(), 4);
}

void TestChatHighlight::saveReplacesTheRow()
{
    // A rule with an empty name is refused and writes no row.
    QVERIFY(!saveRule(QString(), 1, true));   // no name, no row
    QVERIFY(saveRule(QStringLiteral("a"), 1, true, {condition(0, 0, QStringLiteral("x"))}));
    QVERIFY(saveRule(QStringLiteral("b"), 2, false));
    // Saving "a" again replaces its row: room 5 and disabled, with only the new condition, not the
    // old and new together.
    QVERIFY(saveRule(QStringLiteral("a"), 5, false, {condition(1, 1, QStringLiteral("y"))}));

    QSqlQuery query(QStringLiteral("SELECT rule_name, room_id, enabled FROM chat_highlight_rules ORDER BY rule_name"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("a"));
    QCOMPARE(query.value(1).toInt(), 5);
    QCOMPARE(query.value(2).toInt(), 0);
    QVERIFY(query.next());
    // Exactly two rows remain, "a" and "b", so the second save of "a" did not add a row.
    QVERIFY(!query.next());

    chatHighlightRule a;
    QVERIFY(a.load(QStringLiteral("a")));
    QCOMPARE(a.conditions.size(), 1);
    QCOMPARE(a.conditions.at(0).value, QStringLiteral("y"));
    // Names come back sorted and include disabled rules such as "b".
    QCOMPARE(chatHighlightEvaluator::getAllRuleNames(), QStringList({"a", "b"}));
}

void TestChatHighlight::match_data()
{
    // Every data row is checked against the same message, built in match().
    QTest::addColumn<int>("operand");
    QTest::addColumn<Conditions>("conditions");
    QTest::addColumn<bool>("expected");

    using R = chatHighlightRule;
    // The message: OK1ABC in JN79 writes "Sked on 50.313 tonight".
    QTest::newRow("contains, any case") << int(R::Any) << Conditions{condition(R::Message, R::Contains, "SKED ON")} << true;
    // The dots are taken literally, so "50.3.3" does not match "50.313".
    QTest::newRow("contains is not a pattern") << int(R::Any) << Conditions{condition(R::Message, R::Contains, "50.3.3")} << false;
    QTest::newRow("starts with, any case") << int(R::Any) << Conditions{condition(R::Sender, R::StartWith, "ok1")} << true;
    // StartWith checks only the start: "ABC" occurs in OK1ABC but not at its beginning.
    QTest::newRow("starts with, elsewhere") << int(R::Any) << Conditions{condition(R::Sender, R::StartWith, "ABC")} << false;
    QTest::newRow("grid") << int(R::Any) << Conditions{condition(R::Grid, R::StartWith, "jn7")} << true;
    // An empty value is contained in any text, even in an empty grid field.
    QTest::newRow("empty value contains") << int(R::Any) << Conditions{condition(R::Grid, R::Contains, "")} << true;
    // A rule without conditions matches nothing, whatever its operand.
    QTest::newRow("no conditions") << int(R::Any) << Conditions{} << false;
    // A source number outside the enum matches nothing, and so does an operator number outside the
    // enum in the next row.
    QTest::newRow("unknown source") << int(R::Any) << Conditions{condition(7, R::Contains, "a")} << false;
    QTest::newRow("unknown operator") << int(R::Any) << Conditions{condition(R::Message, 9, "Sked")} << false;
    const Conditions oneTrueOneFalse{condition(R::Sender, R::Contains, "1ABC"), condition(R::Message, R::Contains, "FT8")};
    QTest::newRow("all, one false") << int(R::All) << oneTrueOneFalse << false;
    QTest::newRow("any, one true") << int(R::Any) << oneTrueOneFalse << true;
    QTest::newRow("all, both true") << int(R::All)
                                    << Conditions{condition(R::Sender, R::Contains, "1ABC"), condition(R::Message, R::Contains, "tonight")}
                                    << true;
    // With All, the order of the conditions makes no difference to the result.
    QTest::newRow("all, false first") << int(R::All) << Conditions{oneTrueOneFalse.at(1), oneTrueOneFalse.at(0)} << false;
    // Any other operand keeps the first condition's outcome.
    QTest::newRow("unknown operand") << 5 << Conditions{oneTrueOneFalse.at(1), oneTrueOneFalse.at(0)} << false;
}

void TestChatHighlight::match()
{
    QFETCH(int, operand);
    QFETCH(Conditions, conditions);
    QFETCH(bool, expected);

    // The rule is saved for room 0 and then loaded back, so match() runs on what the table returns
    // rather than on the rule built in memory.
    QVERIFY(saveRule(QStringLiteral("rule"), 0, true, conditions, operand));
    chatHighlightRule rule;
    QVERIFY(rule.load(QStringLiteral("rule")));
    const VHCChatMsg msg = message(QStringLiteral("OK1ABC"), QStringLiteral("Sked on 50.313 tonight"), QStringLiteral("JN79"));
    // Room 4 is arbitrary; a room 0 rule is expected to apply to any room.
    QCOMPARE(rule.match(4, msg), expected);

    // Off, or for another room, it never matches.
    rule.enabled = false;
    QVERIFY(!rule.match(4, msg));
    rule.enabled = true;
    // Changing the room only in memory narrows the rule to room 3. The message's room 4 then no
    // longer matches, while room 3 gives the data row's result.
    rule.roomId = 3;
    QVERIFY(!rule.match(4, msg));
    QCOMPARE(rule.match(3, msg), expected);
}

void TestChatHighlight::evaluatorLoadsItsRooms()
{
    // Contains with an empty value matches every message, so in this test only the room and the
    // enabled flag decide.
    const Conditions any{condition(chatHighlightRule::Message, chatHighlightRule::Contains, QString())};
    QVERIFY(saveRule(QStringLiteral("all rooms"), 0, true, any));
    QVERIFY(saveRule(QStringLiteral("room 3"), 3, true, any));
    QVERIFY(saveRule(QStringLiteral("room 3 off"), 3, false, any));
    QVERIFY(saveRule(QStringLiteral("room 13"), 13, true, any));
    // Saved without a room: -1, which no evaluator loads.
    chatHighlightRule noRoom;
    noRoom.ruleName = QStringLiteral("no room");
    noRoom.enabled = true;
    noRoom.conditions = any;
    QVERIFY(noRoom.save());

    const VHCChatMsg msg = message(QStringLiteral("OK1ABC"), QStringLiteral("hi"));
    // Room 3 gets the all-rooms rule and its enabled room 3 rule. The disabled one and "room 13"
    // are left out. The list is sorted first because the test does not rely on the evaluator's
    // order.
    QStringList three = matched(3, msg);
    three.sort();
    QCOMPARE(three, QStringList({"all rooms", "room 3"}));
    QCOMPARE(matched(1, msg), QStringList({"all rooms"}));
    // Room 13 does not pick up "room 3", and room 3 did not pick up "room 13", so rooms are
    // compared as whole numbers.
    QStringList thirteen = matched(13, msg);
    thirteen.sort();
    QCOMPARE(thirteen, QStringList({"all rooms", "room 13"}));
    // Unlike the evaluators, the name list has every rule, disabled or roomless. It is sorted as
    // text, so "room 13" comes before "room 3".
    QCOMPARE(chatHighlightEvaluator::getAllRuleNames(),
             QStringList({"all rooms", "no room", "room 13", "room 3", "room 3 off"}));

    // Edits reach an evaluator at its next load only.
    chatHighlightEvaluator evaluator(1);
    QVERIFY(saveRule(QStringLiteral("room 1"), 1, true, any));
    QStringList names;
    QVERIFY(evaluator.shouldHighlight(msg, names));
    QCOMPARE(names, QStringList({"all rooms"}));
    evaluator.loadRules();
    names.clear();
    evaluator.shouldHighlight(msg, names);
    names.sort();
    QCOMPARE(names, QStringList({"all rooms", "room 1"}));
    // After clearRules() the evaluator has no rules, so nothing matches and shouldHighlight
    // returns false.
    evaluator.clearRules();
    names.clear();
    QVERIFY(!evaluator.shouldHighlight(msg, names));
}

void TestChatHighlight::badJsonNeverMatches()
{
    QSqlQuery query;
    // Inserts a row directly with truncated JSON; the columns are, in order, name, room, enabled
    // and definition.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO chat_highlight_rules VALUES ('broken', 0, 1, '{\"rulename\": ')")));
    chatHighlightRule rule;
    // load() reports that the row was found even though its JSON does not parse; the failure shows
    // only in isValid.
    QVERIFY(rule.load(QStringLiteral("broken")));   // the row exists
    QVERIFY(!rule.isValid);
    QVERIFY(!rule.match(0, message(QStringLiteral("A"), QStringLiteral("B"))));
    // The broken rule is enabled for all rooms, so room 2's evaluator loads it, yet it adds no
    // name.
    QCOMPARE(matched(2, message(QStringLiteral("A"), QStringLiteral("B"))), QStringList());
}

void TestChatHighlight::prefilledListCounts()
{
    // The table is empty here, so this evaluator has no rules.
    chatHighlightEvaluator evaluator(2);
    QStringList names{QStringLiteral("earlier")};
    // Returns true although no rule matched, because the list it was given is already non-empty.
    // The list itself is left as it was.
    QVERIFY(evaluator.shouldHighlight(message(QStringLiteral("A"), QStringLiteral("B")), names));
    QCOMPARE(names, QStringList({"earlier"}));
}

QTEST_MAIN(TestChatHighlight)
#include "tst_chathighlight.moc"
