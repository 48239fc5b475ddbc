#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/sqlitehandle.h"
#include "core/tablewatch.h"

// A copy of a table kept in memory follows the table through a TableWatch, on a real log file:
// changes on its own connection and on others, transactions, rollbacks, tables dropped and made
// again, and nothing else.
class TestTableWatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void followsChangesOfTheWatchedColumns();
    void transactionsAndRollbacks();
    void firstUseInsideARolledBackTransaction();
    void otherConnections();
    void tableDroppedAndMadeAgain();
    void connectionsToOtherFilesOpenAsBefore();

private:
    std::unique_ptr<TestDatabase> m_db;
};

namespace {

bool exec(const QString &sql, const QSqlDatabase &db = QSqlDatabase::database())
{
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

TableWatch &watch()
{
    static TableWatch *watch = new TableWatch("test_pairs", "the test table", {{"pairs", "a"}});
    return *watch;
}

// The copy: the column a of the table, read through the default connection.
struct Copy
{
    TableWatch::Follower follower{watch()};
    QList<int> values;
    int loads = 0;
    bool bypassed = false;

    QList<int> read()
    {
        sqlite3 *handle = openSqliteHandle(QSqlDatabase::database());
        bypassed = false;
        switch (follower.check(handle)) {
        case TableWatch::Follower::Verdict::Current:
            return values;
        case TableWatch::Follower::Verdict::Bypass:
            bypassed = true;
            return query();
        case TableWatch::Follower::Verdict::Reload:
            break;
        }
        follower.reloading(handle);
        ++loads;
        values = query();
        return values;
    }

    static QList<int> query()
    {
        QList<int> list;
        QSqlQuery select(QStringLiteral("SELECT a FROM pairs ORDER BY rowid"));
        while (select.next())
            list << select.value(0).toInt();
        return list;
    }
};

} // namespace

void TestTableWatch::init()
{
    m_db = std::make_unique<TestDatabase>(false);
    QVERIFY(m_db->isValid());
    QVERIFY(exec(QStringLiteral("CREATE TABLE pairs (a INTEGER, b TEXT)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO pairs VALUES (1, 'x'), (2, 'y')")));
}

void TestTableWatch::cleanup()
{
    m_db.reset();
}

void TestTableWatch::followsChangesOfTheWatchedColumns()
{
    Copy copy;
    QCOMPARE(copy.read(), (QList<int>{1, 2}));
    QCOMPARE(copy.loads, 1);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(copy.read(), (QList<int>{1, 2}));
    QCOMPARE(copy.loads, 1);

    QVERIFY(exec(QStringLiteral("INSERT INTO pairs VALUES (3, 'z')")));
    QCOMPARE(copy.read(), (QList<int>{1, 2, 3}));
    QVERIFY(exec(QStringLiteral("UPDATE pairs SET a = 4 WHERE a = 3")));
    QCOMPARE(copy.read(), (QList<int>{1, 2, 4}));
    QVERIFY(exec(QStringLiteral("DELETE FROM pairs WHERE a = 4")));
    QCOMPARE(copy.read(), (QList<int>{1, 2}));
    QCOMPARE(copy.loads, 4);

    // A column the copy does not hold changes nothing.
    QVERIFY(exec(QStringLiteral("UPDATE pairs SET b = 'w'")));
    QCOMPARE(copy.read(), (QList<int>{1, 2}));
    QCOMPARE(copy.loads, 4);
}

void TestTableWatch::transactionsAndRollbacks()
{
    Copy copy;
    QCOMPARE(copy.read(), (QList<int>{1, 2}));

    // A transaction that does not touch the table keeps the copy.
    QVERIFY(exec(QStringLiteral("BEGIN")));
    QVERIFY(exec(QStringLiteral("CREATE TABLE other (x)")));
    QCOMPARE(copy.read(), (QList<int>{1, 2}));
    QVERIFY(!copy.bypassed);
    // A change is read at once inside its transaction, from the table itself ...
    QVERIFY(exec(QStringLiteral("INSERT INTO pairs VALUES (3, 'z')")));
    QCOMPARE(copy.read(), (QList<int>{1, 2, 3}));
    QVERIFY(copy.bypassed);
    // ... and is gone after the rollback, which costs one load.
    QVERIFY(exec(QStringLiteral("ROLLBACK")));
    QCOMPARE(copy.read(), (QList<int>{1, 2}));
    QCOMPARE(copy.loads, 2);
    QCOMPARE(copy.read(), (QList<int>{1, 2}));
    QCOMPARE(copy.loads, 2);

    // A committed one stays.
    QVERIFY(exec(QStringLiteral("BEGIN")));
    QVERIFY(exec(QStringLiteral("INSERT INTO pairs VALUES (5, 'v')")));
    QVERIFY(exec(QStringLiteral("COMMIT")));
    QCOMPARE(copy.read(), (QList<int>{1, 2, 5}));
    QCOMPARE(copy.loads, 3);
}

// Nothing the watch sets up may vanish with a rollback it did not start: afterwards every read
// would load the copy again.
void TestTableWatch::firstUseInsideARolledBackTransaction()
{
    for (int round = 0; round < 2; ++round) {
        // Round 0: a file no watch has seen; round 1: a connection opened again to a file seen.
        if (round == 1) {
            m_db->close();
            QVERIFY(LogDatabase::instance()->openDatabase());
        }
        Copy copy;
        QVERIFY(exec(QStringLiteral("BEGIN")));
        QCOMPARE(copy.read(), (QList<int>{1, 2}));
        QVERIFY(exec(QStringLiteral("ROLLBACK")));

        for (int i = 0; i < 1000; ++i)
            QCOMPARE(copy.read(), (QList<int>{1, 2}));
        QVERIFY2(copy.loads <= 1, qPrintable(QString::number(copy.loads)));
        QVERIFY(exec(QStringLiteral("INSERT INTO pairs VALUES (%1, 'r')").arg(10 + round)));
        QCOMPARE(copy.read().constLast(), 10 + round);
        QVERIFY(exec(QStringLiteral("DELETE FROM pairs WHERE a = %1").arg(10 + round)));
        QCOMPARE(copy.read(), (QList<int>{1, 2}));
    }
}

void TestTableWatch::otherConnections()
{
    Copy copy;
    QCOMPARE(copy.read(), (QList<int>{1, 2}));
    QTest::qWait(2 * TableWatch::checkIntervalMs);
    QCOMPARE(copy.read(), (QList<int>{1, 2}));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(m_db->dbPath());
        QVERIFY(other.open());

        // Commits to other tables cost no load.
        QVERIFY(exec(QStringLiteral("CREATE TABLE elsewhere (x)"), other));
        for (int i = 0; i < 5; ++i) {
            QVERIFY(exec(QStringLiteral("INSERT INTO elsewhere VALUES (%1)").arg(i), other));
            QCOMPARE(copy.read(), (QList<int>{1, 2}));
            QTest::qWait(TableWatch::checkIntervalMs + 10);
        }
        QCOMPARE(copy.loads, 1);

        // A change of the table shows once it is committed, though the copy was read while
        // the change was still open.
        QVERIFY(exec(QStringLiteral("BEGIN"), other));
        QVERIFY(exec(QStringLiteral("INSERT INTO pairs VALUES (7, 'o')"), other));
        QCOMPARE(copy.read(), (QList<int>{1, 2}));
        QVERIFY(exec(QStringLiteral("COMMIT"), other));
        QTRY_COMPARE_WITH_TIMEOUT(copy.read(), (QList<int>{1, 2, 7}), 1000);
        // Autocommitted changes too.
        QVERIFY(exec(QStringLiteral("DELETE FROM pairs WHERE a = 7"), other));
        QTRY_COMPARE_WITH_TIMEOUT(copy.read(), (QList<int>{1, 2}), 1000);
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

// Dropping the table drops its triggers: the watch notices within its check interval, sets
// them up again and the copy is read anew.
void TestTableWatch::tableDroppedAndMadeAgain()
{
    Copy copy;
    QCOMPARE(copy.read(), (QList<int>{1, 2}));
    QVERIFY(exec(QStringLiteral("DROP TABLE pairs")));
    QVERIFY(exec(QStringLiteral("CREATE TABLE pairs (a INTEGER, b TEXT)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO pairs VALUES (8, 'n')")));
    QTRY_COMPARE_WITH_TIMEOUT(copy.read(), QList<int>{8}, 1000);
    QVERIFY(exec(QStringLiteral("INSERT INTO pairs VALUES (9, 'm')")));
    QCOMPARE(copy.read(), (QList<int>{8, 9}));
}

// Every connection this process opens to a watched file gets the watch as it opens: opening
// one must work also when the file holds no such table yet or is no database at all.
void TestTableWatch::connectionsToOtherFilesOpenAsBefore()
{
    Copy copy;
    QCOMPARE(copy.read(), (QList<int>{1, 2}));
    const QString path = m_db->dbPath();
    m_db->close();
    for (const QByteArray &content : {QByteArray(), QByteArray(4096, 'x')}) {
        QVERIFY(QFile::remove(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reopened"));
            db.setDatabaseName(path);
            QVERIFY2(db.open(), qPrintable(db.lastError().text()));
            QSqlQuery query(db);
            QCOMPARE(query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")), content.isEmpty());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reopened"));
    }
    QVERIFY(QFile::remove(path));
    QVERIFY(LogDatabase::instance()->openDatabase());
    // A log without the table: the copy cannot be kept, and that is said once.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot watch the test table")));
    QSqlQuery query;
    QVERIFY(!query.exec(QStringLiteral("SELECT a FROM pairs")));
    sqlite3 *handle = openSqliteHandle(QSqlDatabase::database());
    QCOMPARE(copy.follower.check(handle), TableWatch::Follower::Verdict::Bypass);
    QTest::qWait(2 * TableWatch::checkIntervalMs);
    QCOMPARE(copy.follower.check(handle), TableWatch::Follower::Verdict::Bypass);
}

QTEST_GUILESS_MAIN(TestTableWatch)
#include "tst_tablewatch.moc"
