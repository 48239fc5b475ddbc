// The list model behind combo boxes, over real queries on a migrated database: rows with and
// without placeholder, the user roles, failing queries, refreshing, long lists.

#include <memory>

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include "common/testdatabase.h"
#include "core/sqllistmodel.h"
#include "models/modeltesthelpers.h"

namespace {

using ModelTest::exec;

// Four query columns ordered by name, so the rows come as Alice, Bob, Carol although init gives
// them the ids 7, 3 and 9. The id therefore never matches the row number, and Carol's NULL note
// gives a NULL query column to read.
const char *const threeNames = "SELECT name, id, note, extra FROM list_rows ORDER BY name";

} // namespace

// One database serves the whole run. init puts list_rows back to the same three rows before every
// test and every data row, so a row added by one test is gone in the next.
class TestSqlListModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void rows_data();
    void rows();
    void roles_data();
    void roles();
    void headersAreEmpty();
    void newRowsOnlyAfterRefresh();
    void longListArrivesInPortions_data();
    void longListArrivesInPortions();
    void longListAnnouncedInPlace_data();
    void longListAnnouncedInPlace();

private:
    // Created in initTestCase and released in cleanupTestCase; the tables made there last until
    // then.
    std::unique_ptr<TestDatabase> m_db;
};

void TestSqlListModel::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(exec(QStringLiteral("CREATE TABLE list_rows (id INTEGER PRIMARY KEY, name TEXT, note TEXT, extra TEXT)")));
    QVERIFY(exec(QStringLiteral("CREATE TABLE many_rows (n INTEGER)")));
    // Fills many_rows with 1 to 700: the seed gives 1, and each step adds one while n is below
    // 700. The step from 699 makes 700, and the next step finds no row.
    QVERIFY(exec(QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 700) "
                                "INSERT INTO many_rows SELECT n FROM c")));
}

void TestSqlListModel::cleanupTestCase()
{
    m_db.reset();
}

void TestSqlListModel::init()
{
    // The same ids are written again each time, so this DELETE must succeed or the primary key
    // rejects the insert below.
    QVERIFY(exec(QStringLiteral("DELETE FROM list_rows")));
    QVERIFY(exec(QStringLiteral("INSERT INTO list_rows (id, name, note, extra) VALUES "
                                "(7, 'Alice', 'a', 'first'), (3, 'Bob', 'b', 'second'), (9, 'Carol', NULL, 'third')")));
}

// An empty placeholder means no extra first row. With one, it stands first even when the query
// gives nothing, fails in the database or is no SQL at all.
void TestSqlListModel::rows_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("three names") << threeNames << "" << QStringList{"Alice", "Bob", "Carol"};
    QTest::newRow("three names after a placeholder") << threeNames << "- all -" << QStringList{"- all -", "Alice", "Bob", "Carol"};
    QTest::newRow("no rows") << "SELECT name FROM list_rows WHERE id < 0" << "" << QStringList{};
    QTest::newRow("no rows, placeholder") << "SELECT name FROM list_rows WHERE id < 0" << "None" << QStringList{"None"};
    QTest::newRow("failing query") << "SELECT name FROM no_such_table" << "" << QStringList{};
    QTest::newRow("failing query, placeholder") << "SELECT name FROM no_such_table" << "None" << QStringList{"None"};
    QTest::newRow("not even SQL, placeholder") << "SELEKT ;" << "All" << QStringList{"All"};
}

void TestSqlListModel::rows()
{
    QFETCH(QString, query);
    QFETCH(QString, placeholder);
    QFETCH(QStringList, shown);

    SqlListModel model(query, placeholder);
    // Checks the model's consistency as a whole and reports through QTest, so a model that breaks
    // the item model rules fails this data row.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.data(model.index(row, 0)).toString();
    QCOMPARE(texts, shown);
    // The rows have no children: the model is a flat list.
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    if (!placeholder.isEmpty()) {
        // The placeholder row holds -1 as its query row under Qt::UserRole and no value for the
        // first query column.
        QCOMPARE(model.data(model.index(0, 0), Qt::UserRole), QVariant(-1));
        QVERIFY(!model.data(model.index(0, 0), Qt::UserRole + 1).isValid());
    }
}

void TestSqlListModel::roles_data()
{
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    // Qt::UserRole gives the query row, counted from 0 after any placeholder, and Qt::UserRole + k
    // gives the k-th query column counted from 1, on any column of the index. Example: Bob is row
    // 1 without a placeholder, and user + 2 reads the second query column, id, giving 3.
    const int user = Qt::UserRole;
    QTest::newRow("first name") << "" << 0 << 0 << int(Qt::DisplayRole) << QVariant("Alice");
    QTest::newRow("query row of the first") << "" << 0 << 0 << user << QVariant(0);
    QTest::newRow("first query column of the first") << "" << 0 << 0 << user + 1 << QVariant("Alice");
    QTest::newRow("second query column, on any column") << "" << 1 << 2 << user + 2 << QVariant("3");
    QTest::newRow("fourth query column through column 0") << "" << 2 << 0 << user + 4 << QVariant("third");
    QTest::newRow("NULL in a query column") << "" << 2 << 0 << user + 3 << QVariant();
    QTest::newRow("beyond the query columns") << "" << 0 << 0 << user + 5 << QVariant();
    // Display of columns 1 and 2 shows the query column at the same 0-based position, id and note.
    // Column 3 is a valid index that shows and holds nothing.
    QTest::newRow("column 1 shows the second query column") << "" << 1 << 1 << int(Qt::DisplayRole) << QVariant("3");
    QTest::newRow("column 2 shows the third query column") << "" << 0 << 2 << int(Qt::DisplayRole) << QVariant("a");
    QTest::newRow("column 3 shows nothing") << "" << 0 << 3 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("column 3 has no user role") << "" << 0 << 3 << user << QVariant();
    QTest::newRow("column 3 has no query column") << "" << 0 << 3 << user + 1 << QVariant();
    QTest::newRow("edit role is empty") << "" << 0 << 0 << int(Qt::EditRole) << QVariant();
    QTest::newRow("tool tip is empty") << "" << 0 << 0 << int(Qt::ToolTipRole) << QVariant();
    QTest::newRow("decoration is empty") << "" << 0 << 0 << int(Qt::DecorationRole) << QVariant();
    // A placeholder reads the same in every column and shifts the query rows down by one, so Alice
    // is row 1 but keeps query row 0.
    QTest::newRow("placeholder shown") << "Any" << 0 << 0 << int(Qt::DisplayRole) << QVariant("Any");
    QTest::newRow("placeholder in column 1") << "Any" << 0 << 1 << int(Qt::DisplayRole) << QVariant("Any");
    QTest::newRow("placeholder query row") << "Any" << 0 << 0 << user << QVariant(-1);
    QTest::newRow("placeholder has no query column") << "Any" << 0 << 0 << user + 2 << QVariant();
    QTest::newRow("first name after the placeholder") << "Any" << 1 << 0 << int(Qt::DisplayRole) << QVariant("Alice");
    QTest::newRow("its query row") << "Any" << 1 << 0 << user << QVariant(0);
    QTest::newRow("last row's fourth column") << "Any" << 3 << 0 << user + 4 << QVariant("third");
}

void TestSqlListModel::roles()
{
    QFETCH(QString, placeholder);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    SqlListModel model(QString::fromLatin1(threeNames), placeholder);
    const QModelIndex index = model.index(row, column);
    QVERIFY(index.isValid());
    const QVariant actual = model.data(index, role);
    // Null-ness is compared first. An invalid expected value ends the check there, so those data
    // rows only ask that nothing is returned.
    QCOMPARE(actual.isNull(), expected.isNull());
    // Compared as text, so the id 3 matches whether the model gives it as a number or as text.
    if (expected.isValid())
        QCOMPARE(actual.toString(), expected.toString());
    // The query row must also read as the same integer, not only the same text.
    if (role == Qt::UserRole && expected.isValid())
        QCOMPARE(actual.toInt(), expected.toInt());
}

// No header text in either orientation, for all four columns and for the placeholder row at
// section 0.
void TestSqlListModel::headersAreEmpty()
{
    SqlListModel model(QString::fromLatin1(threeNames), QStringLiteral("Any"));
    for (int section = 0; section < 4; ++section) {
        QVERIFY(!model.headerData(section, Qt::Horizontal).isValid());
        QVERIFY(!model.headerData(section, Qt::Vertical).isValid());
    }
}

void TestSqlListModel::newRowsOnlyAfterRefresh()
{
    SqlListModel model(QString::fromLatin1(threeNames), QStringLiteral("Any"));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QCOMPARE(model.rowCount(), 4);

    // Inserted after the model has read its query: the row count and row 1 stay as they were.
    QVERIFY(exec(QStringLiteral("INSERT INTO list_rows (id, name) VALUES (1, 'Aaron')")));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("Alice"));

    // refresh reads the query again under one modelReset. Aaron sorts before Alice, so he lands at
    // row 1 right after the placeholder, with his id 1 in the second query column.
    model.refresh();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("Any"));
    QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("Aaron"));
    QCOMPARE(model.data(model.index(1, 0), Qt::UserRole + 2).toString(), QStringLiteral("1"));
}

void TestSqlListModel::longListArrivesInPortions_data()
{
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("without placeholder") << "";
    QTest::newRow("with placeholder") << "Any";
}

void TestSqlListModel::longListArrivesInPortions()
{
    QFETCH(QString, placeholder);
    // The placeholder takes row 0 and pushes every query row down by one.
    const int offset = placeholder.isEmpty() ? 0 : 1;

    SqlListModel model(QStringLiteral("SELECT n FROM many_rows ORDER BY n"), placeholder);
    // Not all 700 rows arrive at once, and the model reports that more can be fetched.
    QVERIFY(model.rowCount() < 700 + offset);
    QVERIFY(model.canFetchMore(QModelIndex()));

    // An entry held on the last row of each portion stays on that entry and row.
    QList<std::pair<QPersistentModelIndex, int>> held;
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    while (model.canFetchMore(QModelIndex())) {
        const int before = model.rowCount();
        const QModelIndex last = model.index(before - 1, 0);
        // Keeps a persistent index on the last row before each fetch, together with the number
        // shown there.
        held.append({QPersistentModelIndex(last), model.data(last).toInt()});
        model.fetchMore(QModelIndex());
        QVERIFY(model.rowCount() > before);
        // rowsInserted carries parent, first and last. The announcement must cover exactly the
        // rows just added, from the old count to the new last row.
        const QList<QVariant> announced = inserted.takeLast();
        QCOMPARE(announced.at(1).toInt(), before);
        QCOMPARE(announced.at(2).toInt(), model.rowCount() - 1);
    }
    QCOMPARE(model.rowCount(), 700 + offset);
    for (int row = offset; row < model.rowCount(); ++row) {
        // Row r shows r - offset + 1 and has query row r - offset. With a placeholder, row 1 shows
        // 1 at query row 0, and row 700 shows 700 at query row 699.
        QCOMPARE(model.data(model.index(row, 0)).toInt(), row - offset + 1);
        QCOMPARE(model.data(model.index(row, 0), Qt::UserRole).toInt(), row - offset);
    }
    // One entry is held per fetch, so at least two means the list came in three or more portions.
    QVERIFY(held.size() >= 2);
    for (const auto &[index, value] : held) {
        QVERIFY(index.isValid());
        QCOMPARE(index.data().toInt(), value);
        // Appending below must not move the held rows: the entry showing value v stays at row v -
        // 1 + offset.
        QCOMPARE(index.row(), value - 1 + offset);
    }
}

void TestSqlListModel::longListAnnouncedInPlace_data()
{
    // The same two cases, with and without a placeholder.
    longListArrivesInPortions_data();
}

void TestSqlListModel::longListAnnouncedInPlace()
{
    QFETCH(QString, placeholder);
    const int offset = placeholder.isEmpty() ? 0 : 1;

    // The tester fetches every portion itself and checks each announcement against the rows
    // around it. (Made after the model: Qt 6.4's tester trips over its own fetching inside a
    // reset announcement.)
    SqlListModel model(QStringLiteral("SELECT n FROM many_rows ORDER BY n"), placeholder);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Right after the tester is attached, every row is there: 700 plus any placeholder, the last
    // showing 700, and row 256 with query row 256 - offset.
    QCOMPARE(model.rowCount(), 700 + offset);
    QCOMPARE(model.data(model.index(700 + offset - 1, 0)).toInt(), 700);
    QCOMPARE(model.data(model.index(256, 0), Qt::UserRole).toInt(), 256 - offset);
}

QTEST_MAIN(TestSqlListModel)
#include "tst_sqllistmodel.moc"
