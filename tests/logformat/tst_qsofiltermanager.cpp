/*
 * Checks the SQL condition QSOFilterManager builds from a filter stored in qso_filters and
 * qso_filter_rules. Each test writes rows through storeFilter, compares the returned text with an
 * expected string, and mostly also runs it against the contacts table. init empties filters and
 * contacts before each test, and the database is opened once in initTestCase. getWhereClause is
 * checked for its exact text and its table prefix. userFilterCondition is checked for the fallback
 * text it returns, the readable flag it sets and the warning it logs in the caller's category.
 */
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "data/qsofiltermanager.h"

// The SQL condition of a stored user filter: how each operator and value is written, how the
// rules are joined, and that no value or stored text can change what the statement does.
class TestQsoFilterManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void condition_data();
    void condition();
    void tableAlias_data();
    void tableAlias();
    void valueCannotChangeTheStatement();
    void searchedTextTakenLiterally_data();
    void searchedTextTakenLiterally();
    void unknownFilterSelectsNothing_data();
    void unknownFilterSelectsNothing();
    void userFilterCondition_data();
    void userFilterCondition();

private:
    // Created once in initTestCase and released in cleanupTestCase; it must be valid before any
    // test slot runs its queries.
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

// Stores filter "f" with rules written as "column|operator id|value" ("<null>" for no value,
// a number for a column index that is no column).
bool storeFilter(int matching, const QStringList &rules)
{
    // The filter row goes in first with a bound matching type; if that insert fails, no rule is
    // written and false is returned.
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO qso_filters (filter_name, matching_type) VALUES ('f', ?)"));
    query.addBindValue(matching);
    if (!query.exec())
        return false;
    for (const QString &rule : rules) {
        const QStringList parts = rule.split(QLatin1Char('|'));
        QSqlQuery cid;
        cid.prepare(QStringLiteral("SELECT cid FROM PRAGMA_TABLE_INFO('contacts') WHERE name = ?"));
        cid.addBindValue(parts.at(0));
        const int column = cid.exec() && cid.next() ? cid.value(0).toInt() : parts.at(0).toInt();
        // Every rule string needs three '|'-separated parts, since parts.at(1) and parts.at(2) are
        // read without a check.
        query.prepare(QStringLiteral("INSERT INTO qso_filter_rules (filter_name, table_field_index, operator_id, "
                                     "value) VALUES ('f', ?, ?, ?)"));
        query.addBindValue(column);
        query.addBindValue(parts.at(1).toInt());
        // The marker "<null>" binds a null QVariant, so the rule has no value at all; the expected
        // texts turn such a rule into IS (NULL) or IS NOT (NULL).
        query.addBindValue(parts.at(2) == QLatin1String("<null>") ? QVariant() : QVariant(parts.at(2)));
        if (!query.exec())
            return false;
    }
    return true;
}

// Runs the condition after WHERE on contacts aliased c, so it only proves the text parses and
// executes, not which rows it selects.
bool executes(const QString &condition)
{
    QSqlQuery query;
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM contacts c WHERE ") + condition);
}

} // namespace

void TestQsoFilterManager::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestQsoFilterManager::cleanupTestCase()
{
    m_db.reset();
}

// Removes stored filters, contacts and any operator row with an id above 7, such as the 8 added by
// valueCannotChangeTheStatement, so each test stores filter "f" on an empty log.
void TestQsoFilterManager::init()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM qso_filters")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM qso_filter_operators WHERE operator_id > 7")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
}

// Matching 0 joins the rules with AND and 1 with OR. As the expected texts show, operator ids 0 to
// 7 become =, <>, like, not like, >, <, a starts-with like and regexp. A rule without a value
// gives IS (NULL) for 0 and 2 but IS NOT (NULL) for 4 and 6. A rule on column 999 is skipped, and
// "(1 = 1)" is returned when no rule remains.
void TestQsoFilterManager::condition_data()
{
    QTest::addColumn<int>("matching");
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QString>("condition");

    QTest::newRow("AND of equal and not equal")
        << 0 << QStringList{"band|0|20m", "mode|1|FT8"} << "( ( band = ('20m') AND mode <> ('FT8') ) )";
    QTest::newRow("OR of three: the blanks come from the conditions")
        << 1 << QStringList{"band|0|20m", "band|0|40m", "band|0|80m"}
        << "( ( band = ('20m') OR band = ('40m') OR band = ('80m') ) )";
    QTest::newRow("contains") << 0 << QStringList{"callsign|2|DL"} << "( ( callsign like ('%DL%') ESCAPE '\\' ) )";
    QTest::newRow("not contains") << 0 << QStringList{"callsign|3|DL"}
                                  << "( ( callsign not like ('%DL%') ESCAPE '\\' ) )";
    QTest::newRow("starts with") << 0 << QStringList{"callsign|6|DL"} << "( ( callsign like ('DL%') ESCAPE '\\' ) )";
    QTest::newRow("wildcards and the escape character in a contains value")
        << 0 << QStringList{"callsign|2|D_1%\\"} << "( ( callsign like ('%D\\_1\\%\\\\%') ESCAPE '\\' ) )";
    QTest::newRow("greater and less") << 0 << QStringList{"freq|4|14.0", "freq|5|15"}
                                      << "( ( freq > ('14.0') AND freq < ('15') ) )";
    QTest::newRow("regexp") << 0 << QStringList{"callsign|7|^DL"} << "( ( callsign regexp ('^DL') ) )";
    // Each apostrophe is doubled inside the quoted literal, so rock'n'roll stays one string.
    QTest::newRow("apostrophe in a contains value")
        << 0 << QStringList{"name|2|rock'n'roll"} << "( ( name like ('%rock''n''roll%') ESCAPE '\\' ) )";
    QTest::newRow("no value, equal") << 0 << QStringList{"name|0|<null>"} << "( ( name IS (NULL) ) )";
    QTest::newRow("no value, contains") << 0 << QStringList{"name|2|<null>"} << "( ( name IS (NULL) ) )";
    QTest::newRow("no value, greater than") << 0 << QStringList{"name|4|<null>"} << "( ( name IS NOT (NULL) ) )";
    QTest::newRow("no value, starts with") << 0 << QStringList{"name|6|<null>"} << "( ( name IS NOT (NULL) ) )";
    QTest::newRow("rule on no column drops out")
        << 0 << QStringList{"999|0|x", "band|0|20m"} << "( ( band = ('20m') ) )";
    QTest::newRow("no rule: every contact") << 0 << QStringList() << "(1 = 1)";
    QTest::newRow("only rules that drop out: every contact") << 1 << QStringList{"999|0|x"} << "(1 = 1)";
}

// Stores the row's filter and checks the exact text getWhereClause builds with no prefix. It then
// runs that text, so a condition that compares equal but is not valid SQL still fails.
void TestQsoFilterManager::condition()
{
    QFETCH(int, matching);
    QFETCH(QStringList, rules);
    QFETCH(QString, condition);

    QVERIFY(storeFilter(matching, rules));
    const QString actual = QSOFilterManager::getWhereClause(QStringLiteral("f"), QString());
    QCOMPARE(actual, condition);
    QVERIFY(executes(actual));
}

// The prefix is written before every column with a dot. One that is not an identifier, like this
// one that closes a parenthesis, makes getWhereClause return an empty string instead.
void TestQsoFilterManager::tableAlias_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("condition");

    QTest::newRow("alias") << "c" << "( ( c.band = ('20m') ) )";
    QTest::newRow("table name") << "contacts" << "( ( contacts.band = ('20m') ) )";
    QTest::newRow("not an identifier: no condition") << "c) OR (1=1" << "";
}

// Only the text is compared; an empty condition is not run, since nothing would follow WHERE.
void TestQsoFilterManager::tableAlias()
{
    QFETCH(QString, prefix);
    QFETCH(QString, condition);

    QVERIFY(storeFilter(0, {QStringLiteral("band|0|20m")}));
    QCOMPARE(QSOFilterManager::getWhereClause(QStringLiteral("f"), prefix), condition);
}

// A value is only ever a literal, and an operator text that is no operator is not written.
void TestQsoFilterManager::valueCannotChangeTheStatement()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, name) VALUES "
                                      "('DL1A', '2024-01-01T00:00:00.000Z', '20m', 'CW', 'a')")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO qso_filter_operators (operator_id, sql_operator) "
                                      "VALUES (8, '= name OR 1 =')")));
    // The first value tries to close its literal early, and the second rule uses operator 8, whose
    // stored text is no operator.
    QVERIFY(storeFilter(0, {QStringLiteral("name|0|x') OR ('1'='1"), QStringLiteral("callsign|8|1")}));

    const QString condition = QSOFilterManager::getWhereClause(QStringLiteral("f"), QString());
    // Only the name rule remains, with its apostrophes doubled so the whole input stays one
    // literal; the rule with operator 8 is left out instead of written.
    QCOMPARE(condition, QStringLiteral("( ( name = ('x'') OR (''1''=''1') ) )"));
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE ") + condition));
    QVERIFY(query.next());
    // The one contact has name 'a', so the literal comparison counts nothing, whereas a condition
    // the value had rewritten would count it.
    QCOMPARE(query.value(0).toInt(), 0);
}

void TestQsoFilterManager::searchedTextTakenLiterally_data()
{
    QTest::addColumn<int>("operatorId");   // 2 contains, 3 not contains, 6 starts with
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("names");   // of the contacts selected, in id order

    // Contains % selects only the three names holding a literal percent sign; an unescaped %%%
    // pattern would match all nine.
    QTest::newRow("contains %") << 2 << "%" << QStringList{"50% off", "\\%", "x_%"};
    QTest::newRow("contains _") << 2 << "_" << QStringList{"a_b", "x_%"};
    QTest::newRow("contains a_b, not axb") << 2 << "a_b" << QStringList{"a_b"};
    QTest::newRow("contains a backslash") << 2 << "\\" << QStringList{"c\\d", "\\%"};
    QTest::newRow("contains backslash and %") << 2 << "\\%" << QStringList{"\\%"};
    QTest::newRow("contains an apostrophe") << 2 << "'" << QStringList{"o'neil"};
    QTest::newRow("contains a double quote") << 2 << "\"" << QStringList{"say \"hi\""};
    // SQLite's LIKE ignores ASCII letter case, so OFF finds both names with off.
    QTest::newRow("contains plain text, any case") << 2 << "OFF" << QStringList{"50% off", "50 off"};
    // Not contains % keeps the six names without a percent sign.
    QTest::newRow("not contains %") << 3 << "%"
                                    << QStringList{"a_b", "axb", "c\\d", "o'neil", "say \"hi\"", "50 off"};
    QTest::newRow("starts with x_") << 6 << "x_" << QStringList{"x_%"};
    // No name begins with a percent sign, so nothing is selected; an unescaped % would select
    // every contact.
    QTest::newRow("starts with %") << 6 << "%" << QStringList{};
}

// The stored value of a contains or starts-with rule is text, not a pattern: "%" and "_" find
// those characters, as the operator reads them in the filter dialog.
void TestQsoFilterManager::searchedTextTakenLiterally()
{
    QFETCH(int, operatorId);
    QFETCH(QString, value);
    QFETCH(QStringList, names);

    QSqlQuery query;
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, name) "
                                         "VALUES ('DL1A', '2024-01-01T00:00:00.000Z', '20m', 'CW', ?)")));
    // Nine contacts are inserted in this order, one per name, so the expected lists follow id
    // order.
    for (const char *name : {"50% off", "a_b", "axb", "c\\d", "\\%", "o'neil", "say \"hi\"", "50 off", "x_%"}) {
        query.addBindValue(QString::fromLatin1(name));
        QVERIFY(query.exec());
    }
    // The value is placed with arg, so a value containing '|' would split into extra parts; none
    // of these rows has one.
    QVERIFY(storeFilter(0, {QStringLiteral("name|%1|%2").arg(operatorId).arg(value)}));

    const QString condition = QSOFilterManager::getWhereClause(QStringLiteral("f"), QString());
    // ORDER BY id makes the list comparable to the expected one whatever order the database would
    // return.
    QVERIFY(query.exec(QStringLiteral("SELECT name FROM contacts WHERE ") + condition + QStringLiteral(" ORDER BY id")));
    QStringList selected;
    while (query.next())
        selected << query.value(0).toString();
    QCOMPARE(selected, names);
}

// Each name must yield the no-contact condition. The "other letter case" row shows the lookup does
// not match F to the stored f.
void TestQsoFilterManager::unknownFilterSelectsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("never stored") << "nonexistent";
    QTest::newRow("deleted with its rules") << "f";
    QTest::newRow("other letter case") << "F";
    QTest::newRow("empty name") << "";
}

// A filter chosen once and deleted since must not widen an export to the whole log.
void TestQsoFilterManager::unknownFilterSelectsNothing()
{
    QFETCH(QString, name);

    QVERIFY(storeFilter(0, {QStringLiteral("band|0|20m")}));
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode) VALUES "
                                      "('DL1A', '2024-01-01T00:00:00.000Z', '20m', 'CW')")));
    // Only this row removes the filter row before the call; the other rows look up a name that was
    // never stored.
    if (name == QLatin1String("f"))
        QVERIFY(query.exec(QStringLiteral("DELETE FROM qso_filters WHERE filter_name = 'f'")));

    // The manager's warning is registered as expected; QTest fails the test if it is not emitted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^User filter not found")));
    const QString condition = QSOFilterManager::getWhereClause(name, QString());
    // (1 = 0) is false for every row, so a statement built on it selects no contact instead of all
    // of them.
    QCOMPARE(condition, QStringLiteral("(1 = 0)"));
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE ") + condition));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 0);
}

namespace {
// A category of the test's own, passed to userFilterCondition so that warnings written there can
// be told apart from the manager's by category name.
Q_LOGGING_CATEGORY(lcCaller, "tuvo.test.caller.runtime")
}

// unreadable renames the operator table during the call, and readable is the flag the call must
// set. selected is the count the returned condition must give on the one 20m contact.
void TestQsoFilterManager::userFilterCondition_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("unreadable");   // the operator table is away while the condition is built
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("ownWarning");   // of the manager itself
    QTest::addColumn<int>("selected");

    QTest::newRow("readable") << "f" << "" << false << "( ( band = ('20m') ) )" << true << "" << 1;
    QTest::newRow("readable, with the table's name") << "f" << "contacts" << false
                                                     << "( ( contacts.band = ('20m') ) )" << true << "" << 1;
    // A filter row without rules is readable and selects every contact, unlike a filter that is
    // not stored.
    QTest::newRow("stored without rules") << "empty" << "" << false << "(1 = 1)" << true << "" << 1;
    QTest::newRow("not stored") << "gone" << "" << false << "(1 = 0)" << true << "User filter not found" << 0;
    QTest::newRow("rules cannot be read") << "f" << "" << true << "(1 = 0)" << false << "Cannot prepare" << 0;
    // "c;" is no table name, so the result counts as unreadable; unlike getWhereClause, the
    // guarded call returns (1 = 0) rather than an empty string.
    QTest::newRow("prefix that is no name") << "f" << "c;" << false << "(1 = 0)" << false << "Not a table name" << 0;
}

// The guarded condition: what the filter selects, or nothing with a warning in the caller's
// category, never an empty text that would break the caller's statement.
void TestQsoFilterManager::userFilterCondition()
{
    QFETCH(QString, name);
    QFETCH(QString, prefix);
    QFETCH(bool, unreadable);
    QFETCH(QString, condition);
    QFETCH(bool, readable);
    QFETCH(QString, ownWarning);
    QFETCH(int, selected);

    QVERIFY(storeFilter(0, {QStringLiteral("band|0|20m")}));
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("INSERT INTO qso_filters (filter_name, matching_type) VALUES ('empty', 0)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode) VALUES "
                                      "('DL1A', '2024-01-01T00:00:00.000Z', '20m', 'CW')")));
    // Expected warnings are registered before the call: the manager's own one by its first words,
    // and for unreadable rows the one logged in the caller's category.
    if (!ownWarning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1Char('^') + ownWarning));
    if (!readable)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot read the user filter")));

    // The recorder exists before the call so it captures lines written to lcCaller. The operator
    // table is renamed back before any comparison, so a failed QCOMPARE cannot leave it away for
    // later tests.
    LogRecorder log;
    if (unreadable)
        QVERIFY(query.exec(QStringLiteral("ALTER TABLE qso_filter_operators RENAME TO qso_filter_operators_away")));
    // The flag starts opposite to the expected value, so the comparison below fails unless
    // userFilterCondition writes it.
    bool wasReadable = !readable;
    const QString actual = QSOFilterManager::userFilterCondition(name, prefix, lcCaller(), &wasReadable);
    if (unreadable)
        QVERIFY(query.exec(QStringLiteral("ALTER TABLE qso_filter_operators_away RENAME TO qso_filter_operators")));

    QCOMPARE(actual, condition);
    QCOMPARE(wasReadable, readable);
    const QList<LogRecorder::Line> warned = log.matching(QStringLiteral("tuvo.test.caller.runtime"));
    // The caller's category gets exactly one line when the filter is unreadable and none
    // otherwise, and that line quotes the filter name.
    QCOMPARE(warned.size(), readable ? 0 : 1);
    if (!readable)
        QCOMPARE(warned.constFirst().message, QStringLiteral("Cannot read the user filter \"%1\" - no contact is selected").arg(name));
    // The returned text is run in every case, showing that even the fallback is a complete
    // expression after WHERE.
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE ") + actual));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), selected);
}

QTEST_GUILESS_MAIN(TestQsoFilterManager)
#include "tst_qsofiltermanager.moc"
