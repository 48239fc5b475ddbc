// Storing, reading, listing and removing named user filters on a migrated database: a save
// replaces a filter whole or not at all, whatever step of it fails, and a log that cannot be
// written refuses a save or a remove at once with the cause in the operator's words.

#include <memory>

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "common/testdatabase.h"
#include "common/unwritablelog.h"
#include "core/sqllistmodel.h"
#include "data/qsofiltermanager.h"
#include "models/modeltesthelpers.h"

namespace {

using ModelTest::exec;

// Builds one rule from a table column index, an operator id and a value; the tests pass a
// default-constructed QString as the value of a rule that is expected to be stored as NULL.
QSOFilterRule rule(int column, int op, const QString &value)
{
    QSOFilterRule r;
    r.tableFieldIndex = column;
    r.operatorId = op;
    r.value = value;
    return r;
}

// Builds a filter from its name, matching type and rules; every save in this file goes through it.
QSOFilter filter(const QString &name, int matching, const QList<QSOFilterRule> &rules)
{
    QSOFilter f;
    f.filterName = name;
    f.matchingType = matching;
    f.rules = rules;
    return f;
}

// The stored rules of a filter, sorted: the rules of a filter are a set.
QStringList storedRules(const QString &name)
{
    QStringList rules = ModelTest::storedFilterRules(name);
    // Sorting keeps duplicates, so a rule given twice must still appear twice in the compared
    // list.
    rules.sort();
    return rules;
}

// rowid and matching type of the filter row; {-1, -1} when there is none.
QPair<qint64, int> storedFilterRow(const QString &name)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT rowid, matching_type FROM qso_filters WHERE filter_name = ?"));
    query.addBindValue(name);
    // A failed query and a missing row both give {-1, -1}, so the comparison of a filter that is
    // gone fails rather than matching a real rowid.
    if (!query.exec() || !query.next())
        return {-1, -1};
    return {query.value(0).toLongLong(), query.value(1).toInt()};
}

int count(const QString &table)
{
    QSqlQuery query;
    // A failed query gives -1 instead of 0, so a table that is missing or renamed fails a count
    // comparison instead of reading as empty. The table name is concatenated, and only literal
    // names are passed.
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) && query.next() ? query.value(0).toInt() : -1;
}

// The version most tests store first, so that the next step can replace or remove it.
const QList<QSOFilterRule> oldRules = {rule(4, 0, QStringLiteral("20m")), rule(5, 1, QStringLiteral("FT8")),
                                       rule(3, 2, QStringLiteral("DL"))};
// The same three rules in the "column|operator|value" form, already in sorted order ("3|…" < "4|…"
// < "5|…"), so they compare directly with storedRules().
const QStringList oldStored = {QStringLiteral("3|2|DL"), QStringLiteral("4|0|20m"), QStringLiteral("5|1|FT8")};

} // namespace

class TestQsoFilterStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void saveNewAndReplace_data();
    void saveNewAndReplace();
    void failedSaveKeepsTheStoredVersion_data();
    void failedSaveKeepsTheStoredVersion();
    void saveAfterFailedPrepareWritesNothing();
    void removeCascades_data();
    void removeCascades();
    void unwritableLogRefusesAtOnce_data();
    void unwritableLogRefusesAtOnce();
    void getFilter_data();
    void getFilter();
    void listOrders();

private:
    // Created once in initTestCase() and shared by every test. Each test gets empty filter tables
    // from init().
    std::unique_ptr<TestDatabase> m_db;
};

void TestQsoFilterStore::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // If the database cannot be set up, initTestCase fails and no test function runs.
    QVERIFY(m_db->isValid());
}

void TestQsoFilterStore::cleanupTestCase()
{
    m_db.reset();
}

void TestQsoFilterStore::init()
{
    // Both tables are emptied before each test, so rowids, counts and filter lists only see what
    // that test saved.
    QVERIFY(exec(QStringLiteral("DELETE FROM qso_filters")));
    QVERIFY(exec(QStringLiteral("DELETE FROM qso_filter_rules")));
}

void TestQsoFilterStore::cleanup()
{
    // Undoes what single tests change: the German default locale of listOrders, the refusing
    // trigger and the deferred foreign keys of failedSaveKeepsTheStoredVersion. QtTest calls
    // cleanup() after a failed test too, so a failure does not leak these into later tests.
    QLocale::setDefault(QLocale::system());
    QVERIFY(exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_rule")));
    QVERIFY(exec(QStringLiteral("PRAGMA defer_foreign_keys = OFF")));
}

void TestQsoFilterStore::saveNewAndReplace_data()
{
    // Rules and matching type of the second save of "f", and the rules expected in storage
    // afterwards.
    QTest::addColumn<QList<QSOFilterRule>>("rules");
    QTest::addColumn<int>("matching");
    QTest::addColumn<QStringList>("stored");

    QTest::newRow("fewer rules, other type") << QList<QSOFilterRule>{rule(4, 0, QStringLiteral("40m"))} << 1
                                             << QStringList{QStringLiteral("4|0|40m")};
    QTest::newRow("no rules") << QList<QSOFilterRule>() << 0 << QStringList();
    // The null value is expected as "<null>", the duplicate rule is stored twice, and the
    // apostrophes are stored as written.
    QTest::newRow("empty value is NULL, same rule twice")
        << QList<QSOFilterRule>{rule(10, 0, QString()), rule(10, 0, QString()), rule(3, 2, QStringLiteral("rock'n'roll"))}
        << 1 << QStringList{QStringLiteral("10|0|<null>"), QStringLiteral("10|0|<null>"), QStringLiteral("3|2|rock'n'roll")};
    // Adds one rule to the old ones. Its expected form "1|4|…" sorts first once the test sorts the
    // list.
    QTest::newRow("more rules, same type")
        << QList<QSOFilterRule>(oldRules) + QList<QSOFilterRule>{rule(1, 4, QStringLiteral("2024-05-01T12:00:00"))} << 0
        << QStringList(oldStored) + QStringList{QStringLiteral("1|4|2024-05-01T12:00:00")};
}

// The first save creates; a later one replaces the rules and the type in the same row.
void TestQsoFilterStore::saveNewAndReplace()
{
    QFETCH(QList<QSOFilterRule>, rules);
    QFETCH(int, matching);
    QFETCH(QStringList, stored);

    QSOFilterManager *manager = QSOFilterManager::instance();
    // "other" is saved first so the test can check that replacing "f" leaves another filter's
    // rules untouched.
    QVERIFY(manager->save(filter(QStringLiteral("other"), 0, {rule(4, 0, QStringLiteral("2m"))})).stored);
    QVERIFY(manager->save(filter(QStringLiteral("f"), 0, oldRules)).stored);
    QCOMPARE(storedRules(QStringLiteral("f")), oldStored);
    // Kept so that the comparison below proves the replacement updated this row rather than
    // inserting a new one.
    const qint64 rowid = storedFilterRow(QStringLiteral("f")).first;

    QVERIFY(manager->save(filter(QStringLiteral("f"), matching, rules)).stored);
    stored.sort();
    QCOMPARE(storedRules(QStringLiteral("f")), stored);
    QCOMPARE(storedFilterRow(QStringLiteral("f")), qMakePair(rowid, matching));
    QCOMPARE(storedRules(QStringLiteral("other")), QStringList{QStringLiteral("4|0|2m")});
    // Two rows exactly: "other" and a single "f", with no second row added by the replacement.
    QCOMPARE(count(QStringLiteral("qso_filters")), 2);
}

void TestQsoFilterStore::failedSaveKeepsTheStoredVersion_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QList<QSOFilterRule>>("rules");
    QTest::addColumn<QString>("reason");   // of the outcome

    // Aborts the insertion of any rule whose value is 'refused', so the save fails partway through
    // writing the rules.
    const QString trigger = QStringLiteral("CREATE TRIGGER refuse_rule BEFORE INSERT ON qso_filter_rules "
                                           "WHEN NEW.value = 'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The refused rule comes first, before any new rule is written.
    QTest::newRow("first rule refused")
        << trigger << QList<QSOFilterRule>{rule(4, 0, QStringLiteral("refused")), rule(5, 0, "CW")} << "refused";
    // The refused rule comes last, so the two rules already inserted by this save must be undone
    // as well.
    QTest::newRow("last rule refused")
        << trigger << QList<QSOFilterRule>{rule(4, 0, "40m"), rule(5, 0, "CW"), rule(6, 0, QStringLiteral("refused"))}
        << "refused";
    // Checked only at the end: the commit itself fails.
    QTest::newRow("commit fails") << QStringLiteral("PRAGMA defer_foreign_keys = ON")
                                  << QList<QSOFilterRule>{rule(4, 0, "40m"), rule(5, 99, "CW")}
                                  << "FOREIGN KEY constraint failed";
}

void TestQsoFilterStore::failedSaveKeepsTheStoredVersion()
{
    QFETCH(QString, setup);
    QFETCH(QList<QSOFilterRule>, rules);
    QFETCH(QString, reason);

    QSOFilterManager *manager = QSOFilterManager::instance();
    // Saved with type 1 so that the check below sees that the failed save, which asks for type 0,
    // did not change the type.
    QVERIFY(manager->save(filter(QStringLiteral("f"), 1, oldRules)).stored);
    // Run after the first save, so only the second save meets the trigger or the deferred check.
    QVERIFY(exec(setup));

    // Only the commit-failure case logs a warning; a trigger refusal is expected to log none.
    if (setup.startsWith(QLatin1String("PRAGMA")))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot commit a write of the log")));
    const LogWriteTransaction::Outcome outcome = manager->save(filter(QStringLiteral("f"), 0, rules));
    QVERIFY(!outcome.stored);
    // busy stays false: the failure comes from the data, not from another writer holding the log.
    QVERIFY(!outcome.busy);
    QCOMPARE(outcome.reason(), reason);
    QCOMPARE(storedRules(QStringLiteral("f")), oldStored);
    QCOMPARE(storedFilterRow(QStringLiteral("f")).second, 1);

    // Nothing is left open: the next save stands on its own.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_rule")));
    QVERIFY(manager->save(filter(QStringLiteral("f"), 0, {rule(4, 0, QStringLiteral("6m"))})).stored);
    // rollback() returns false when no transaction is active, which shows that the failed save
    // left none open.
    QVERIFY(QSqlDatabase::database().rollback() == false);
    QCOMPARE(storedRules(QStringLiteral("f")), QStringList{QStringLiteral("4|0|6m")});
    QCOMPARE(storedFilterRow(QStringLiteral("f")).second, 0);
}

void TestQsoFilterStore::saveAfterFailedPrepareWritesNothing()
{
    // Renaming the rules table before the constructor runs makes the statements that name it fail
    // to prepare. The two expected warnings are insertRuleStmt and deleteFilterStmt.
    QVERIFY(exec(QStringLiteral("ALTER TABLE qso_filter_rules RENAME TO qso_filter_rules_away")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot prepare insertRuleStmt")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot prepare deleteFilterStmt")));
    // A separate manager, not the shared instance, so only this one holds the unprepared
    // statements.
    QSOFilterManager broken;
    // The table is restored at once, so the later failure comes only from the unprepared
    // statements and not from the schema.
    QVERIFY(exec(QStringLiteral("ALTER TABLE qso_filter_rules_away RENAME TO qso_filter_rules")));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not prepared")));
    // The save is refused with a "not prepared" warning, and neither the filter row nor any rule
    // is written.
    QVERIFY(!broken.save(filter(QStringLiteral("f"), 1, oldRules)).stored);
    QCOMPARE(count(QStringLiteral("qso_filters")), 0);
    QCOMPARE(count(QStringLiteral("qso_filter_rules")), 0);
    // Reading needs none of the prepared statements.
    QVERIFY(QSOFilterManager::instance()->save(filter(QStringLiteral("f"), 1, oldRules)).stored);
    // The list shows the filter written through the shared instance, which confirms that listing
    // does not depend on the broken statements.
    QCOMPARE(broken.getFilterList(), QStringList{QStringLiteral("f")});
}

void TestQsoFilterStore::removeCascades_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("left");

    // Removing matches the exact name: "G" leaves "g", and a name that contains quotes and SQL
    // text matches no filter.
    QTest::newRow("stored") << "f" << QStringList{QStringLiteral("F"), QStringLiteral("g")};
    QTest::newRow("unknown") << "nope" << QStringList{QStringLiteral("F"), QStringLiteral("f"), QStringLiteral("g")};
    QTest::newRow("other letter case") << "G" << QStringList{QStringLiteral("F"), QStringLiteral("f"), QStringLiteral("g")};
    QTest::newRow("apostrophe") << "f' OR '1'='1" << QStringList{QStringLiteral("F"), QStringLiteral("f"), QStringLiteral("g")};
}

void TestQsoFilterStore::removeCascades()
{
    QFETCH(QString, name);
    QFETCH(QStringList, left);

    QSOFilterManager *manager = QSOFilterManager::instance();
    // "f" and "F" differ only in letter case, and each gets the three old rules.
    for (const QString &stored : {QStringLiteral("f"), QStringLiteral("F"), QStringLiteral("g")})
        QVERIFY(manager->save(filter(stored, 0, oldRules)).stored);

    // Removing an unknown name still reports stored.
    QVERIFY(manager->remove(name).stored);
    QCOMPARE(manager->getFilterList(), left);
    // The rules of a removed filter go with it. For the "stored" row, 2 filters left × 3 rules = 6
    // rule rows.
    QCOMPARE(count(QStringLiteral("qso_filter_rules")), left.size() * oldRules.size());
    for (const QString &stored : left)
        QCOMPARE(storedRules(stored), oldStored);
}

void TestQsoFilterStore::unwritableLogRefusesAtOnce_data()
{
    QTest::addColumn<QString>("fault");   // "lock": another connection holds the log; "read-only"
    QTest::addColumn<bool>("removing");   // the filter removed, else saved changed

    QTest::newRow("save, held by another") << "lock" << false;
    QTest::newRow("save, read-only log") << "read-only" << false;
    QTest::newRow("remove, held by another") << "lock" << true;
    QTest::newRow("remove, read-only log") << "read-only" << true;
}

// Refused before any step is tried, never after waiting for the other writer, with the cause in
// the operator's words; the stored filter stays as it was, and the same change is stored once
// the cause is gone.
void TestQsoFilterStore::unwritableLogRefusesAtOnce()
{
    QFETCH(QString, fault);
    QFETCH(bool, removing);

    QVERIFY(QSOFilterManager::instance()->save(filter(QStringLiteral("f"), 1, oldRules)).stored);
    // The same change is tried while the log is broken and again after it is freed.
    const auto change = [removing] {
        QSOFilterManager *manager = QSOFilterManager::instance();
        return removing ? manager->remove(QStringLiteral("f"))
                        : manager->save(filter(QStringLiteral("f"), 0, {rule(4, 0, QStringLiteral("6m"))}));
    };
    {
        // The block limits the lifetime of broken; the retry below runs after it is destroyed.
        UnwritableLog broken(*m_db, UnwritableLog::fromName(fault));
        QVERIFY(broken.begin());
        const LogWriteTransaction::Outcome outcome = change();
        QVERIFY(!outcome.stored);
        // busy is true only when another connection holds the log, not when the log is read-only.
        QCOMPARE(outcome.busy, fault == QLatin1String("lock"));
        QCOMPARE(outcome.reason(), broken.reason());
        QCOMPARE(storedRules(QStringLiteral("f")), oldStored);
        QCOMPARE(storedFilterRow(QStringLiteral("f")).second, 1);
    }
    // Succeeds unchanged once the fault is gone. With removing, no rules and no filter row remain;
    // otherwise exactly one row holds the single new rule.
    QVERIFY(change().stored);
    QCOMPARE(storedRules(QStringLiteral("f")), removing ? QStringList() : QStringList{QStringLiteral("4|0|6m")});
    QCOMPARE(count(QStringLiteral("qso_filters")), removing ? 0 : 1);
}

void TestQsoFilterStore::getFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("matching");
    QTest::addColumn<QStringList>("rules");

    // The NULL value reads back as an empty string, giving "10|0|", which sorts before "4|…". The
    // "|" inside the regex value does not disturb the sort.
    QTest::newRow("stored, OR, a NULL value") << "f" << 1 << QStringList{"10|0|", "4|0|20m", "4|7|^(20|40)m$"};
    QTest::newRow("stored without rules: type 0") << "empty" << 0 << QStringList();
    QTest::newRow("unknown: the name, type 0") << "nope" << 0 << QStringList();
    // The lookup is case-sensitive, so "F" is treated like an unknown name.
    QTest::newRow("other letter case: unknown") << "F" << 0 << QStringList();
}

void TestQsoFilterStore::getFilter()
{
    QFETCH(QString, name);
    QFETCH(int, matching);
    QFETCH(QStringList, rules);

    QSOFilterManager *manager = QSOFilterManager::instance();
    QVERIFY(manager->save(filter(QStringLiteral("f"), 1,
                                 {rule(4, 0, "20m"), rule(10, 0, QString()), rule(4, 7, "^(20|40)m$")})).stored);
    // Saved with type 1 and no rules, yet the row above expects type 0 when it is read back.
    QVERIFY(manager->save(filter(QStringLiteral("empty"), 1, {})).stored);

    const QSOFilter read = manager->getFilter(name);
    // For an unknown name the returned filter still carries the requested name.
    QCOMPARE(read.filterName, name);
    QCOMPARE(read.matchingType, matching);
    QStringList readRules;
    for (const QSOFilterRule &r : read.rules)
        readRules << QStringLiteral("%1|%2|%3").arg(r.tableFieldIndex).arg(r.operatorId).arg(r.value);
    readRules.sort();
    QCOMPARE(readRules, rules);
}

// The plain list goes by character codes; the model by the user's language, placeholder first.
void TestQsoFilterStore::listOrders()
{
    // With German collation, "Ärger" sorts between "alpha" and "beta" in the model.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QSOFilterManager *manager = QSOFilterManager::instance();
    const QStringList names = {QStringLiteral("beta"), QStringLiteral("Zulu"), QStringLiteral("Ärger"),
                               QStringLiteral("alpha")};
    for (const QString &name : names)
        QVERIFY(manager->save(filter(name, 0, {})).stored);

    // By character code, "Z" (0x5A) comes before lowercase letters, and "Ä" (0xC4) comes after
    // every ASCII letter.
    QCOMPARE(manager->getFilterList(), (QStringList{QStringLiteral("Zulu"), QStringLiteral("alpha"),
                                                    QStringLiteral("beta"), QStringLiteral("Ärger")}));

    QObject owner;
    // An empty placeholder is expected to add no extra row.
    for (const QString &placeholder : {QStringLiteral("No User Filter"), QString()}) {
        // The model is given owner as its parent, so owner deletes it when the function returns.
        SqlListModel *model = QSOFilterManager::QSOFilterModel(placeholder, &owner);
        QCOMPARE(model->parent(), &owner);
        // Checks the model's structural consistency, reporting any breach as a QtTest failure.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList listed;
        for (int row = 0; row < model->rowCount(); ++row)
            listed << model->index(row, 0).data().toString();
        QStringList expected{QStringLiteral("alpha"), QStringLiteral("Ärger"), QStringLiteral("beta"),
                             QStringLiteral("Zulu")};
        if (!placeholder.isEmpty())
            expected.prepend(placeholder);
        QCOMPARE(listed, expected);
    }
}

// Runs the tests with a QCoreApplication only; nothing in them needs a GUI.
QTEST_GUILESS_MAIN(TestQsoFilterStore)
#include "tst_qsofilterstore.moc"
