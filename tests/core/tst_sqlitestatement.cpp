/*
 * Compares SqliteStatement, which prepares and steps statements directly on a Qt SQL connection,
 * against Qt's own QSqlQuery on one SQLite file. initTestCase opens the default connection to a
 * database in a temporary folder and creates table t, init empties t before each test, and
 * cleanupTestCase closes and removes the connection. Each test prepares a statement, binds values
 * by zero-based position, steps it and then reads the result back through QSqlQuery, so both sides
 * look at the same rows.
 */
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include "core/sqlitestatement.h"

// A statement prepared on the SQLite connection under a QSqlDatabase: what it binds reads back
// as what Qt's driver binds, and it runs inside the connection's transaction.
class TestSqliteStatement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void bindsAsTheDriverBinds_data();
    void bindsAsTheDriverBinds();
    void keptValuesAndRebinding();
    void errorsAndTransaction();
    void notAnSqliteConnection();

private:
    QTemporaryDir m_dir;
};

void TestSqliteStatement::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(m_dir.filePath(QStringLiteral("t.db")));
    QVERIFY(db.open());
    QSqlQuery query;
    // Columns driver and direct have no declared type, so each keeps the exact storage class its
    // bound value gives; n rejects NULL, which errorsAndTransaction relies on.
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, driver, direct, n TEXT NOT NULL DEFAULT 'x')")));
}

void TestSqliteStatement::cleanupTestCase()
{
    {
        // The handle has to go out of scope before removeDatabase, otherwise Qt warns that the
        // connection is still in use.
        QSqlDatabase db = QSqlDatabase::database();
        db.close();
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
}

void TestSqliteStatement::init()
{
    QSqlQuery query;
    // Each test starts with t empty, so id 1 is free and row counts start at zero.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM t")));
}

void TestSqliteStatement::bindsAsTheDriverBinds_data()
{
    QTest::addColumn<QVariant>("value");

    // The rows cover untyped, typed and empty nulls, integers of several widths, doubles, dates,
    // times, every kind of date-time and binary data, so each conversion rule gets compared.
    const QDate date(2024, 3, 5);
    QTest::newRow("ASCII text") << QVariant(QStringLiteral("DL1ABC"));
    QTest::newRow("non-ASCII text") << QVariant(QStringLiteral("Jiří Černý ✓ 太郎 😀"));
    QTest::newRow("empty text, not null") << QVariant(QStringLiteral(""));
    QTest::newRow("null text") << QVariant(QString());
    QTest::newRow("no value") << QVariant();
    // A null QVariant that still carries a type, unlike the untyped QVariant in the row above.
    QTest::newRow("null of a type") << QVariant(QMetaType::fromType<int>());
    QTest::newRow("int") << QVariant(-42);
    QTest::newRow("bool") << QVariant(true);
    // 2 to the 40th does not fit in 32 bits, so this row needs the 64-bit integer path.
    QTest::newRow("long long") << QVariant(Q_INT64_C(1) << 40);
    // 4000000000 lies above the signed 32-bit range.
    QTest::newRow("unsigned") << QVariant(4000000000u);
    QTest::newRow("double") << QVariant(14.074);
    QTest::newRow("date") << QVariant(date);
    QTest::newRow("time") << QVariant(QTime(1, 2, 3, 4));
    QTest::newRow("UTC date-time") << QVariant(QDateTime(date, QTime(23, 59, 58, 7), Qt::UTC));
    QTest::newRow("UTC date-time of year 1") << QVariant(QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC));
    QTest::newRow("date-time with an offset") << QVariant(QDateTime(date, QTime(12, 0), Qt::OffsetFromUTC, 3600));
    QTest::newRow("local date-time") << QVariant(QDateTime(date, QTime(12, 0)));
    QTest::newRow("invalid date-time") << QVariant(QDateTime());
    // Three bytes including a zero byte, so the value cannot be handled as a C string.
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xFF", 3));
}

void TestSqliteStatement::bindsAsTheDriverBinds()
{
    QFETCH(QVariant, value);

    QSqlQuery insert;
    // The same value goes into column driver through Qt's driver and into column direct through
    // SqliteStatement.
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO t (id, driver) VALUES (1, ?)")));
    insert.addBindValue(value);
    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));

    SqliteStatement statement;
    QVERIFY(statement.prepare(QSqlDatabase::database(), QStringLiteral("UPDATE t SET direct = ? WHERE id = 1")));
    QCOMPARE(statement.parameterCount(), 1);
    QVERIFY(statement.bind(0, value));
    QCOMPARE(statement.step(), SqliteStatement::Done);

    // typeof and quote expose the storage class and the exact stored form, so a match means the
    // very same SQLite value, not just one that converts back alike.
    QSqlQuery read(QStringLiteral("SELECT typeof(driver), quote(driver), typeof(direct), quote(direct) FROM t"));
    QVERIFY(read.next());
    QCOMPARE(read.value(2).toString(), read.value(0).toString());
    QCOMPARE(read.value(3).toString(), read.value(1).toString());
}

// A bound value stays for the next run; a bound text outlives the variant it came from.
void TestSqliteStatement::keptValuesAndRebinding()
{
    SqliteStatement statement;
    QVERIFY(statement.prepare(QSqlDatabase::database(), QStringLiteral("INSERT INTO t (id, driver, direct) VALUES (?, ?, ?)")));
    {
        const QString text = QStringLiteral("first value, long enough to leave the stack") + QString::number(1);
        QVERIFY(statement.bind(1, text));
        QVERIFY(statement.bind(2, QStringLiteral("kept")));
    }
    // Only position 0 changes on each run; positions 1 and 2 keep their earlier bindings across
    // step and reset, and the third run rebinds position 1.
    for (int id = 1; id <= 3; ++id) {
        QVERIFY(statement.bind(0, id));
        if (id == 3)
            QVERIFY(statement.bind(1, QStringLiteral("short")));
        QCOMPARE(statement.step(), SqliteStatement::Done);
        // Readies the statement for the next run while keeping the bound values.
        statement.reset();
    }
    // Rows joined in id order: the long text bound inside the closed scope must come back intact
    // in rows 1 and 2.
    QSqlQuery read(QStringLiteral("SELECT group_concat(driver || '/' || direct, '|') FROM (SELECT * FROM t ORDER BY id)"));
    QVERIFY(read.next());
    QCOMPARE(read.value(0).toString(), QStringLiteral("first value, long enough to leave the stack1/kept|"
                                                      "first value, long enough to leave the stack1/kept|short/kept"));
}

void TestSqliteStatement::errorsAndTransaction()
{
    QSqlDatabase db = QSqlDatabase::database();
    SqliteStatement statement;
    // Preparing against a missing table fails, and errorText names the table.
    QVERIFY(!statement.prepare(db, QStringLiteral("INSERT INTO no_such_table VALUES (1)")));
    QVERIFY(statement.errorText().contains(QLatin1String("no_such_table")));
    QVERIFY(!statement.isPrepared());
    // Stepping a statement that failed to prepare reports Error.
    QCOMPARE(statement.step(), SqliteStatement::Error);

    QVERIFY(statement.prepare(db, QStringLiteral("INSERT INTO t (id, n) VALUES (?, ?)")));
    QVERIFY(!statement.inTransaction());
    QVERIFY(db.transaction());
    // inTransaction follows the connection and turns true once Qt's transaction has begun.
    QVERIFY(statement.inTransaction());
    QVERIFY(statement.bind(0, 1));
    QVERIFY(statement.bind(1, QVariant()));
    // NULL for column n breaks its NOT NULL rule, so the step fails.
    QCOMPARE(statement.step(), SqliteStatement::Error);
    QVERIFY(statement.errorText().contains(QLatin1String("NOT NULL")));
    statement.reset();
    QVERIFY(statement.inTransaction());  // the failed statement alone was undone
    // Position 0 still holds id 1 from before, so only n needs a new binding.
    QVERIFY(statement.bind(1, QStringLiteral("y")));
    QCOMPARE(statement.step(), SqliteStatement::Done);
    statement.finish();
    QVERIFY(db.rollback());
    QSqlQuery count(QStringLiteral("SELECT COUNT(*) FROM t"));
    QVERIFY(count.next());
    // The rollback also undoes the insert that succeeded, leaving t empty.
    QCOMPARE(count.value(0).toInt(), 0);
    // After finish the statement accepts no more bindings.
    QVERIFY(!statement.bind(0, 1));  // finished
}

void TestSqliteStatement::notAnSqliteConnection()
{
    SqliteStatement statement;
    // A default QSqlDatabase has no SQLite handle underneath, so prepare fails and leaves a
    // message in errorText.
    QVERIFY(!statement.prepare(QSqlDatabase(), QStringLiteral("SELECT 1")));
    QVERIFY(!statement.errorText().isEmpty());
}

QTEST_GUILESS_MAIN(TestSqliteStatement)
#include "tst_sqlitestatement.moc"
