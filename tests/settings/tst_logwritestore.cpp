// Several settings of one action stored together (LogWriteTransaction::store) on a real log
// file: all or none of them, refused at once while another writer holds the log or the log is
// read-only, and never a wait for the other writer.

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

#include "common/testdatabase.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "settings/logwritelock.h"

namespace {

// The four settings of the sets below, each with its row name and the value a set stores.
struct Setting
{
    QString name;
    QString storedValue;   // as the row holds it after the set
    std::function<bool()> write;
    std::function<QString()> read;   // through the store, as the program reads it
};

QList<Setting> settings()
{
    return {
        {QStringLiteral("dxc/lastserver"), QStringLiteral("dxc.example.org:7300"),
         [] { return LogParam::setDXCLastServer(QStringLiteral("dxc.example.org:7300")); },
         [] { return LogParam::getDXCLastServer(); }},
        {QStringLiteral("chat/selectedroom"), QStringLiteral("4"), [] { return LogParam::setChatSelectedRoom(4); },
         [] { return QString::number(LogParam::getChatSelectedRoom()); }},
        {QStringLiteral("cwconsole/sendword"), QStringLiteral("1"), [] { return LogParam::setCWConsoleSendWord(true); },
         [] { return QString::number(int(LogParam::getCWConsoleSendWord())); }},
        {QStringLiteral("map/tileurl"), QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png"),
         [] { return LogParam::setMapTileUrl(QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png")); },
         [] { return LogParam::getMapTileUrl(); }},
    };
}

// What the program reads for each setting before any set: its default.
const QStringList defaults{QString(), QStringLiteral("0"), QStringLiteral("0"), QString()};

// Every write of the set is tried, also after one was refused, so that a write SQLite would
// commit on its own after the transaction ended shows.
bool writeAll(int *tried = nullptr)
{
    bool all = true;
    for (const Setting &setting : settings()) {
        if (tried)
            ++*tried;
        all = setting.write() && all;
    }
    return all;
}

} // namespace

class TestLogWriteStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void allOrNothing_data();
    void allOrNothing();
    void refusedWithoutTrying_data();
    void refusedWithoutTrying();
    void neverWaitsForTheHolder();
    void waitsOnceWhenAsked();

private:
    // The rows of the set's settings, read on a connection of their own.
    QStringList storedRows() const;
    // What the program reads for the set's settings.
    static QStringList readValues();
    void reopen(LogDatabase::OpenMode mode);

    std::unique_ptr<TestDatabase> m_db;
};

void TestLogWriteStore::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestLogWriteStore::cleanupTestCase()
{
    m_db.reset();
    LogParam::clearCache();
}

void TestLogWriteStore::init()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM log_param")));
    LogParam::clearCache();
}

void TestLogWriteStore::cleanup()
{
    QSqlQuery query;
    query.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.refuse_setting"));
}

QStringList TestLogWriteStore::storedRows() const
{
    QStringList rows;
    for (const Setting &setting : settings()) {
        const QVariant value = TestDatabase::storedSetting(m_db->dbPath(), setting.name);
        if (!value.isNull())
            rows << setting.name + QLatin1Char('=') + value.toString();
    }
    return rows;
}

QStringList TestLogWriteStore::readValues()
{
    QStringList values;
    for (const Setting &setting : settings())
        values << setting.read();
    return values;
}

void TestLogWriteStore::reopen(LogDatabase::OpenMode mode)
{
    m_db->close();
    QVERIFY(LogDatabase::instance()->openDatabase(mode));
    LogParam::clearCache();
}

void TestLogWriteStore::allOrNothing_data()
{
    QTest::addColumn<int>("refused");      // the set's write the log refuses; -1: none
    QTest::addColumn<QString>("raise");    // how a trigger refuses it

    QTest::newRow("none refused") << -1 << QString();
    for (int position = 0; position < settings().size(); ++position) {
        // The statement fails, the transaction goes on.
        QTest::addRow("write %d refused", position + 1) << position << QStringLiteral("ABORT");
        // SQLite ends the transaction itself, as a full disk does.
        QTest::addRow("write %d ends the transaction", position + 1) << position << QStringLiteral("ROLLBACK");
    }
}

// A set is stored whole or not at all, wherever in it the log refuses a write: the rows and what
// the program reads stay as they were, and no write after the refused one is stored on its own.
void TestLogWriteStore::allOrNothing()
{
    QFETCH(int, refused);
    QFETCH(QString, raise);

    if (refused >= 0) {
        QSqlQuery trigger;
        QVERIFY2(trigger.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_setting BEFORE INSERT ON main.log_param "
                                             "WHEN NEW.name = '%1' BEGIN SELECT RAISE(%2, 'refused'); END")
                                  .arg(settings().at(refused).name, raise)),
                 qPrintable(trigger.lastError().text()));
    }
    QCOMPARE(readValues(), defaults);

    int tried = 0;
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([&tried] { return writeAll(&tried); });

    QCOMPARE(tried, int(settings().size()));
    QCOMPARE(outcome.stored, refused < 0);
    QVERIFY(!outcome.busy);
    if (refused < 0) {
        QStringList all;
        for (const Setting &setting : settings())
            all << setting.name + QLatin1Char('=') + setting.storedValue;
        QCOMPARE(storedRows(), all);
        QCOMPARE(readValues(), QStringList({QStringLiteral("dxc.example.org:7300"), QStringLiteral("4"),
                                            QStringLiteral("1"), QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png")}));
    } else {
        QVERIFY(!outcome.reason().isEmpty());
        QCOMPARE(storedRows(), QStringList());
        QCOMPARE(readValues(), defaults);
    }

    // The connection writes as before: a write of its own is stored.
    QVERIFY(LogParam::setContestId(QStringLiteral("CQ-WW-CW")));
    QCOMPARE(TestDatabase::storedSetting(m_db->dbPath(), QStringLiteral("contest/contestid")).toString(),
             QStringLiteral("CQ-WW-CW"));
}

void TestLogWriteStore::refusedWithoutTrying_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QString>("reason");   // empty: SQLite's words

    const QString otherProgram = QStringLiteral("another program holds the log for writing");
    QTest::newRow("another program holds the log") << "program" << true << otherProgram;
    QTest::newRow("another thread holds the log") << "thread" << true << otherProgram;
    QTest::newRow("this program's import holds the log")
        << "import" << true << "the import of this program is still writing to the log";
    QTest::newRow("a write of this connection is under way")
        << "own transaction" << true << "another change of this program is still writing to the log";
    QTest::newRow("read-only log") << "read-only" << false << QString();
}

// While the log cannot be written the set is refused before any of it is tried, with the
// cause; the holder still holds the log when the answer comes. Once the cause is gone the same
// set is stored.
void TestLogWriteStore::refusedWithoutTrying()
{
    QFETCH(QString, cause);
    QFETCH(bool, busy);
    QFETCH(QString, reason);

    // An import writes on a connection of its own, as another thread's holds the log here.
    std::unique_ptr<LogWriteTransaction::OwnWrite> import;
    if (cause == QLatin1String("import"))
        import = std::make_unique<LogWriteTransaction::OwnWrite>(QStringLiteral("the import"));
    std::unique_ptr<LogWriteLock> lock;
    if (cause == QLatin1String("program") || cause == QLatin1String("thread") || cause == QLatin1String("import")) {
        lock = std::make_unique<LogWriteLock>(cause == QLatin1String("program") ? LogWriteLock::Holder::OtherProgram
                                                                                : LogWriteLock::Holder::OtherThread,
                                              m_db->dbPath());
        QVERIFY2(lock->hold(), qPrintable(lock->errorText()));
    } else if (cause == QLatin1String("own transaction")) {
        QVERIFY(QSqlDatabase::database().transaction());
    } else {
        reopen(LogDatabase::OpenMode::ReadOnly);
    }

    int tried = 0;
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([&tried] { return writeAll(&tried); });

    QCOMPARE(tried, 0);
    QVERIFY(!outcome.stored);
    QCOMPARE(outcome.busy, busy);
    QVERIFY(!outcome.errorText.isEmpty());
    QCOMPARE(outcome.reason(), reason.isEmpty() ? outcome.errorText : reason);
    if (lock)
        QVERIFY(LogWriteLock::isHeld(m_db->dbPath()));
    QCOMPARE(storedRows(), QStringList());
    QCOMPARE(readValues(), defaults);

    if (lock) {
        lock->release();
        import.reset();
    } else if (cause == QLatin1String("own transaction"))
        QVERIFY(QSqlDatabase::database().rollback());
    else
        reopen(LogDatabase::OpenMode::ReadWrite);

    QVERIFY(LogWriteTransaction::store([] { return writeAll(); }).stored);
    QCOMPARE(storedRows().size(), settings().size());
}

// The set is refused while the holder still holds the log, even when the connection itself
// would wait for a lock far longer than the holder keeps it: the holder lets go only after the
// answer. (The holder gives up by itself after two minutes: only a store that waited for it
// would see that, and then store the set after it.)
void TestLogWriteStore::neverWaitsForTheHolder()
{
    QSqlQuery pragma;
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA busy_timeout = 600000")));

    LogWriteLock lock(LogWriteLock::Holder::OtherThread, m_db->dbPath());
    QVERIFY2(lock.hold(), qPrintable(lock.errorText()));

    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([] { return writeAll(); });
    lock.note(QStringLiteral("set answered"));
    lock.release();

    QCOMPARE(lock.events(), QStringList({QStringLiteral("set answered"), QStringLiteral("holder let go")}));
    QVERIFY(outcome.busy);
    QVERIFY(!outcome.stored);
    QCOMPARE(storedRows(), QStringList());
    // The connection's own wait is kept for its other writes.
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA busy_timeout")) && pragma.next());
    QCOMPARE(pragma.value(0).toInt(), 600000);
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA busy_timeout = 5000")));
}

// Asked to wait, the set waits for the holder as a single statement would, as long as the
// connection's busy time-out, and is stored once the holder lets go: the holder gives up by
// itself after a moment, well inside the connection's wait, and the answer comes after it.
void TestLogWriteStore::waitsOnceWhenAsked()
{
    QSqlQuery pragma;
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA busy_timeout = 600000")));
    const auto restoreWait = qScopeGuard([] { QSqlQuery().exec(QStringLiteral("PRAGMA busy_timeout = 5000")); });

    LogWriteLock lock(LogWriteLock::Holder::OtherThread, m_db->dbPath(), 300);
    QVERIFY2(lock.hold(), qPrintable(lock.errorText()));

    const LogWriteTransaction::Outcome outcome =
        LogWriteTransaction::store([] { return writeAll(); }, LogWriteTransaction::Wait::ForLock);
    lock.note(QStringLiteral("set answered"));
    lock.release();

    QCOMPARE(lock.events(), QStringList({QStringLiteral("holder let go"), QStringLiteral("set answered")}));
    QVERIFY2(outcome.stored, qPrintable(outcome.reason()));
    QCOMPARE(storedRows().size(), 4);
    QVERIFY(pragma.exec(QStringLiteral("PRAGMA busy_timeout")) && pragma.next());
    QCOMPARE(pragma.value(0).toInt(), 600000);
}

QTEST_GUILESS_MAIN(TestLogWriteStore)
#include "tst_logwritestore.moc"
