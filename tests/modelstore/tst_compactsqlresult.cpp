// The packed rows behind the logbook model: every value reads back as SQLite's driver gives it,
// at any position and in any order, and the logbook model on them shows, edits and counts as
// a plain table model over the same contacts.

#include <memory>

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTest>

#include "common/testdatabase.h"
#include "models/compactsqlresult.h"
#include "models/logbookmodel.h"

namespace {

using LM = LogbookModel;

// Runs one statement on the default connection. On failure it prints the statement with the
// database's error, so a failing setup shows why in the log.
bool exec(const QString &sql)
{
    QSqlQuery query;
    if (query.exec(sql))
        return true;
    qWarning() << sql << query.lastError().text();
    return false;
}

// Same type, same null-ness, same value; texts and bytes also the same null-ness inside.
QString difference(const QVariant &expected, const QVariant &actual)
{
    // The type is compared first, so an integer that comes back as a real or as text counts as a
    // difference even where the values would compare equal.
    if (expected.typeId() != actual.typeId())
        return QStringLiteral("type %1, expected %2").arg(actual.typeId()).arg(expected.typeId());
    if (expected.isNull() != actual.isNull())
        return QStringLiteral("null %1, expected %2").arg(actual.isNull()).arg(expected.isNull());
    // A null and an empty QString compare equal, so the null-ness of the text itself is checked on
    // its own; the same holds for byte arrays below.
    if (expected.typeId() == QMetaType::QString
        && expected.toString().isNull() != actual.toString().isNull())
        return QStringLiteral("null text %1").arg(actual.toString().isNull());
    if (expected.typeId() == QMetaType::QByteArray
        && expected.toByteArray().isNull() != actual.toByteArray().isNull())
        return QStringLiteral("null bytes %1").arg(actual.toByteArray().isNull());
    // An empty result means no difference. Values in the message are cut to 40 characters, as some
    // texts run to megabytes.
    if (expected != actual)
        return QStringLiteral("value %1, expected %2").arg(actual.toString().left(40), expected.toString().left(40));
    return QString();
}

// Replaces the contacts by n plain ones, a minute apart, the newest last.
bool plainContacts(int n)
{
    QSqlDatabase db = QSqlDatabase::database();
    // If the DELETE fails, no transaction is begun. Once one is begun, any failed insert rolls it
    // back, so either all contacts are new or the call reports false.
    if (!exec(QStringLiteral("DELETE FROM contacts")) || !db.transaction())
        return false;
    QSqlQuery insert;
    insert.prepare(QStringLiteral("INSERT INTO contacts (start_time, callsign, band, mode) VALUES (?, ?, '20m', 'CW')"));
    // Start times count from a fixed UTC moment, 60 seconds apart, in ISO form with milliseconds:
    // contact 2 starts at 00:02:00.000.
    const QDateTime first(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < n; ++i) {
        insert.addBindValue(first.addSecs(60 * i).toString(Qt::ISODateWithMs));
        // Callsigns OK1A0, OK1A1 and so on, one per contact.
        insert.addBindValue(QStringLiteral("OK1A%1").arg(i));
        if (!insert.exec()) {
            qWarning() << insert.lastError().text();
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

std::unique_ptr<QSqlQuery> packedQuery(const QString &statement)
{
    // The query works through a CompactSqlResult on the default connection instead of the driver's
    // own result. A failed statement is only logged, so callers check isActive or the rows.
    auto query = std::make_unique<QSqlQuery>(new CompactSqlResult(QSqlDatabase::database()));
    if (!query->exec(statement))
        qWarning() << statement << query->lastError().text();
    return query;
}

} // namespace

// Most tests compare against the plain driver: a QSqlQuery or a QSqlTableModel on the same
// connection and statement gives the expected result.
class TestCompactSqlResult : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void valuesAsTheDriverGives_data();
    void valuesAsTheDriverGives();
    void anyPositionInAnyOrder();
    void emptyAndFailingStatements();
    void replacedRowReadsItsNewValues();
    void closedConnectionEndsTheRows();

    void logbookModelShowsWhatATableModelShows_data();
    void logbookModelShowsWhatATableModelShows();
    void editedRowShowsWhatIsStored();
    void manyPendingEditsSubmitted();
    void insertedRowShiftsTheRows();
    void failedSelect();

private:
    // Created in initTestCase and released in cleanupTestCase; the packed table lives there for
    // the whole run.
    std::unique_ptr<TestDatabase> m_db;
};

void TestCompactSqlResult::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());

    // 150 columns: a run of NULLs longer than one run tag holds.
    QStringList columns{QStringLiteral("k INTEGER PRIMARY KEY"), QStringLiteral("t TEXT"), QStringLiteral("i INTEGER"),
                        QStringLiteral("r REAL"), QStringLiteral("b BLOB"), QStringLiteral("n NUMERIC"),
                        QStringLiteral("u")};
    // Seven named columns and 143 text ones, c0 to c142, make 150 in all.
    for (int i = 0; i < 143; ++i)
        columns << QStringLiteral("c%1 TEXT").arg(i);
    QVERIFY(exec(QStringLiteral("CREATE TABLE packed (%1)").arg(columns.join(QStringLiteral(", ")))));
}

void TestCompactSqlResult::cleanupTestCase()
{
    m_db.reset();
}

void TestCompactSqlResult::valuesAsTheDriverGives_data()
{
    QTest::addColumn<QString>("values");   // for k, t, i, r, b, n, u, c0 and c142; the rest NULL

    // Each string fills the eight columns named in the test's INSERT, t to c142, while k numbers
    // itself; every other column stays NULL.
    QTest::newRow("all null") << "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL";
    // Empty text and an empty blob differ from NULL and must keep that difference.
    QTest::newRow("empty text and blob") << "'', NULL, NULL, X'', '', '', '', ''";
    QTest::newRow("plain text") << "'OK1ABC', 0, 0.0, X'00', 'abc', 'x', 'first', 'last'";
    QTest::newRow("accented text") << "'Škoda Žluťoučký kůň', 1, -1.5, NULL, NULL, 'àéîõü', NULL, 'ÿ'";
    QTest::newRow("wide text") << "'Москва 東京 😀', NULL, NULL, NULL, NULL, NULL, '😀', NULL";
    // Integer limits and large values land in columns of several declared types; whatever SQLite
    // stores, both results must read the same.
    QTest::newRow("integer limits") << "NULL, 9223372036854775807, -9223372036854775808, NULL, 123456789012, "
                                       "-0, NULL, NULL";
    // 1e308 near the largest double, 4.9e-324 the smallest subnormal, and negative zero.
    QTest::newRow("reals") << "NULL, NULL, 1e308, NULL, 3.25, 4.9e-324, -0.0, NULL";
    // Each value goes into a column of another declared type: a number in t, text in i, a blob in
    // r and a real in b.
    QTest::newRow("type differs from declaration") << "42, 'text in integer', X'ff00ff', 7.5, 12, NULL, NULL, 99";
    QTest::newRow("text of 200 characters") << "printf('%.200c', 'a'), NULL, NULL, NULL, NULL, NULL, NULL, NULL";
    // 20000 copies of a two-byte character, so the UTF-8 length differs from the character count.
    QTest::newRow("text of 20000 characters") << "replace(printf('%.20000c', 'x'), 'x', 'é'), NULL, NULL, NULL, NULL, NULL, NULL, NULL";
    QTest::newRow("text of 3 MB, more than a chunk")
        << "printf('%.3000000c', 'z'), NULL, NULL, NULL, NULL, NULL, NULL, printf('%.300c', 'y')";
    // A text with a zero character inside must keep both halves.
    QTest::newRow("text with a zero") << "'a' || char(0) || 'b', NULL, NULL, NULL, NULL, NULL, NULL, NULL";
}

void TestCompactSqlResult::valuesAsTheDriverGives()
{
    QFETCH(QString, values);

    QVERIFY(exec(QStringLiteral("DELETE FROM packed")));
    // The row of the case among plainer rows, so that it sits at many positions of a chunk.
    for (int i = 0; i < 40; ++i) {
        // i % 7 == 3 picks rows 3, 10, 17, 24, 31 and 38 for the case. The other rows carry their
        // number in t, i and r.
        QVERIFY(exec(QStringLiteral("INSERT INTO packed (t, i, r, b, n, u, c0, c142) VALUES (%1)")
                         .arg(i % 7 == 3 ? values : QStringLiteral("'row %1', %1, %1.5, NULL, NULL, NULL, NULL, NULL").arg(i))));
    }

    const QString statement = QStringLiteral("SELECT * FROM packed ORDER BY k");
    QSqlQuery plain;
    QVERIFY(plain.exec(statement));
    const std::unique_ptr<QSqlQuery> packed = packedQuery(statement);
    QVERIFY(packed->isActive());
    QVERIFY(packed->isSelect());
    // The record gives the field names and types; it must match before any row is read and again
    // at every row.
    QCOMPARE(packed->record(), plain.record());

    int rows = 0;
    while (plain.next()) {
        QVERIFY(packed->next());
        // Positions run in step: at() must agree on every row.
        QCOMPARE(packed->at(), plain.at());
        for (int field = 0; field < plain.record().count(); ++field) {
            const QString diff = difference(plain.value(field), packed->value(field));
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("row %1 field %2: %3").arg(rows).arg(field).arg(diff)));
            QCOMPARE(packed->isNull(field), plain.isNull(field));
        }
        QCOMPARE(packed->record(), plain.record());
        ++rows;
    }
    QCOMPARE(rows, 40);
    // After row 40 the packed query ends where the plain one did.
    QVERIFY(!packed->next());
}

void TestCompactSqlResult::anyPositionInAnyOrder()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM packed")));
    QVERIFY(QSqlDatabase::database().transaction());
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO packed (k, t, i, c70) VALUES (?, ?, ?, ?)")));
    // 3000 rows keyed 1 to 3000. t repeats a short text k % 9 times, so every ninth is empty; i is
    // NULL on every fifth row and c70 on every third.
    for (int k = 1; k <= 3000; ++k) {
        insert.addBindValue(k);
        insert.addBindValue(QStringLiteral("row %1 ").repeated(k % 9));
        insert.addBindValue(k % 5 ? QVariant(k * 7) : QVariant());
        insert.addBindValue(k % 3 ? QVariant(QStringLiteral("č%1").arg(k)) : QVariant());
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    QVERIFY(QSqlDatabase::database().commit());

    // Descending, so position r holds k = 3000 - r: position 0 holds 3000 and position 2999 holds
    // 1.
    const QString statement = QStringLiteral("SELECT k, t, i, c70 FROM packed ORDER BY k DESC");
    QSqlQuery plain;
    QVERIFY(plain.exec(statement));
    const std::unique_ptr<QSqlQuery> packed = packedQuery(statement);

    // Seeks both queries to the same row; they must succeed or fail together, and out of range
    // there are no values to compare. Returns the first difference found, or an empty text.
    const auto compareAt = [&plain, &packed](int row) {
        const bool expected = plain.seek(row);
        if (packed->seek(row) != expected)
            return QStringLiteral("seek %1").arg(row);
        if (!expected)
            return QString();
        for (int field = 0; field < 4; ++field) {
            const QString diff = difference(plain.value(field), packed->value(field));
            if (!diff.isEmpty())
                return QStringLiteral("row %1 field %2: %3").arg(row).arg(field).arg(diff);
        }
        return QString();
    };

    // Forward a little, far ahead, back to the start, beyond the end, then at random.
    QList<int> rows{0, 1, 2, 254, 255, 256, 1999, 5, 4, 2999, 3000, 2998, 0, -1, 1500, 1501, 1499};
    // A fixed seed repeats the same 300 rows each run. bounded(-5, 3010) gives -5 to 3009, so some
    // rows fall out of range at each end, like the listed 3000 and -1.
    QRandomGenerator random(26);
    for (int i = 0; i < 300; ++i)
        rows << random.bounded(-5, 3010);
    for (int row : std::as_const(rows)) {
        const QString diff = compareAt(row);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
    // last() still reaches the end after all the jumps, which holds k 1; first() goes back to k
    // 3000.
    QVERIFY(packed->last());
    QCOMPARE(packed->at(), 2999);
    QCOMPARE(packed->value(0).toInt(), 1);
    QVERIFY(packed->first());
    QCOMPARE(packed->value(0).toInt(), 3000);
    // size() gives -1, as QSqlQuery does when the size is not known.
    QCOMPARE(packed->size(), -1);
}

void TestCompactSqlResult::emptyAndFailingStatements()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM packed")));
    // An empty select still counts as active and keeps its two fields; only moving to a row fails.
    const std::unique_ptr<QSqlQuery> empty = packedQuery(QStringLiteral("SELECT k, t FROM packed"));
    QVERIFY(empty->isActive());
    QCOMPARE(empty->record().count(), 2);
    QVERIFY(!empty->next());
    QVERIFY(!empty->seek(0));
    QVERIFY(!empty->last());

    QSqlQuery failing(new CompactSqlResult(QSqlDatabase::database()));
    // A statement SQLite rejects: exec returns false, the error is kept and the query is not
    // active.
    QVERIFY(!failing.exec(QStringLiteral("SELECT no_such_column FROM packed")));
    QVERIFY(failing.lastError().isValid());
    QVERIFY(!failing.isActive());
    QVERIFY(!failing.next());
}

void TestCompactSqlResult::replacedRowReadsItsNewValues()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM packed")));
    QVERIFY(exec(QStringLiteral("INSERT INTO packed (k, t, i) VALUES (1, 'one', 1), (2, 'two', 2), (3, 'three', 3)")));
    // The result is kept aside because replaceRow is called on it, not through QSqlQuery.
    auto *result = new CompactSqlResult(QSqlDatabase::database());
    QSqlQuery packed(result);
    QVERIFY(packed.exec(QStringLiteral("SELECT k, t, i FROM packed ORDER BY k")));
    QVERIFY(packed.seek(1));
    QCOMPARE(packed.value(1).toString(), QStringLiteral("two"));

    QSqlRecord values = packed.record();
    // k is set as a qlonglong, as the driver gives INTEGER values. Field 2 becomes a null
    // string-typed variant, which must read back as NULL.
    values.setValue(0, 2LL);
    values.setValue(1, QStringLiteral("zwei ✓"));
    values.setValue(2, QVariant(QMetaType::fromType<QString>()));
    QVERIFY(result->replaceRow(1, values));
    // Still at row 1: the new values show at once, and again after moving away and back.
    QCOMPARE(packed.value(1).toString(), QStringLiteral("zwei ✓"));
    QVERIFY(packed.value(2).isNull());
    QVERIFY(packed.seek(2));
    QCOMPARE(packed.value(1).toString(), QStringLiteral("three"));
    QVERIFY(packed.seek(1));
    QCOMPARE(packed.value(1).toString(), QStringLiteral("zwei ✓"));
    QVERIFY(packed.seek(0));
    QCOMPARE(packed.value(1).toString(), QStringLiteral("one"));

    // Rows must be in range, 0 to 2 here, and the record must keep all its fields; a record with
    // one field removed is refused.
    QVERIFY(!result->replaceRow(5, values));
    QVERIFY(!result->replaceRow(-1, values));
    values.remove(2);
    QVERIFY(!result->replaceRow(0, values));
}

void TestCompactSqlResult::closedConnectionEndsTheRows()
{
    QVERIFY(exec(QStringLiteral("DELETE FROM packed")));
    // 2000 rows, with k from 1 to 2000 and t set to 'row k', so position p reads k = p + 1.
    QVERIFY(exec(QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 2000) "
                                "INSERT INTO packed (k, t) SELECT k, 'row ' || k FROM n")));
    const QString name = QStringLiteral("closed");
    {
        // A second connection to the same file under its own name, so that closing it leaves the
        // default connection open.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(m_db->dbPath());
        QVERIFY(other.open());
        QSqlQuery packed(new CompactSqlResult(other));
        QVERIFY(packed.exec(QStringLiteral("SELECT k, t FROM packed ORDER BY k")));
        // Reaching position 300 means at least 301 rows have been read before the connection
        // closes.
        QVERIFY(packed.seek(300));
        other.close();

        // The rows read stay; no more come, and the end says why.
        QVERIFY(packed.seek(5));
        QCOMPARE(packed.value(1).toString(), QStringLiteral("row 6"));
        // Nothing more comes past what was read: position 301 fails and lastError tells why, while
        // position 300 still reads 301.
        QVERIFY(!packed.seek(301));
        QVERIFY(packed.lastError().isValid());
        QVERIFY(packed.seek(300));
        QCOMPARE(packed.value(0).toInt(), 301);
    }
    // Removed only after the block has destroyed the query and the handle, as
    // QSqlDatabase::removeDatabase expects no copy still in use.
    QSqlDatabase::removeDatabase(name);
}

void TestCompactSqlResult::logbookModelShowsWhatATableModelShows_data()
{
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("filter");

    // Sort column and order go to both models alike; the order is stored as an int and cast back
    // to Qt::SortOrder.
    QTest::newRow("newest first") << int(LM::COLUMN_START_TIME) << int(Qt::DescendingOrder) << QString();
    // Sorted by SQLite itself: the model reads the rows by id in that order.
    QTest::newRow("by callsign") << int(LM::COLUMN_CALLSIGN) << int(Qt::AscendingOrder) << QString();
    QTest::newRow("by name, filtered") << int(LM::COLUMN_NAME_INTL) << int(Qt::DescendingOrder)
                                       << QStringLiteral("band = '20m'");
}

void TestCompactSqlResult::logbookModelShowsWhatATableModelShows()
{
    QFETCH(int, sortColumn);
    QFETCH(int, order);
    QFETCH(QString, filter);

    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(QSqlDatabase::database().transaction());
    QSqlQuery insert;
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO contacts (start_time, end_time, callsign, band, mode, "
                                          "freq, name_intl, name, cqz, notes_intl, distance) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")));
    const QDateTime first(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
    // 1200 contacts, 61 seconds apart, with NULLs at different strides: end time on every fourth
    // contact, names on every fifth and distance on every sixth, while a two-line note appears
    // only on every seventh.
    for (int i = 0; i < 1200; ++i) {
        const QDateTime start = first.addSecs(61 * i);
        insert.addBindValue(start.toString(Qt::ISODateWithMs));
        insert.addBindValue(i % 4 ? QVariant(start.addSecs(30).toString(Qt::ISODateWithMs)) : QVariant());
        // The digit repeats every 10 contacts and the letter every 26, so the same callsign comes
        // back every 130 contacts.
        insert.addBindValue(QStringLiteral("OK%1X%2").arg(i % 10).arg(QChar(u'A' + i % 26)));
        insert.addBindValue(i % 3 ? QStringLiteral("20m") : QStringLiteral("40m"));
        insert.addBindValue(i % 2 ? QStringLiteral("CW") : QStringLiteral("SSB"));
        // Freq is 7.01 on the 40m contacts and on 20m varies by one millionth per contact.
        insert.addBindValue(i % 3 ? 14.025 + i / 1e6 : 7.01);
        insert.addBindValue(i % 5 ? QVariant(QStringLiteral("Jiří %1").arg(i % 37)) : QVariant());
        insert.addBindValue(i % 5 ? QVariant(QStringLiteral("Jiri %1").arg(i % 37)) : QVariant());
        insert.addBindValue(i % 40);
        insert.addBindValue(i % 7 ? QVariant() : QVariant(QStringLiteral("a note\nof two lines")));
        insert.addBindValue(i % 6 ? QVariant(1234.5 + i) : QVariant());
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }
    QVERIFY(QSqlDatabase::database().commit());

    QSqlTableModel plain(nullptr, QSqlDatabase::database());
    plain.setTable(QStringLiteral("contacts"));
    plain.setSort(sortColumn, Qt::SortOrder(order));
    plain.setFilter(filter);
    QVERIFY(plain.select());
    // The plain model is read to the end so that every row can be compared.
    while (plain.canFetchMore())
        plain.fetchMore();

    LogbookModel model(nullptr, QSqlDatabase::database());
    model.setSort(sortColumn, Qt::SortOrder(order));
    model.setFilter(filter);
    QVERIFY(model.select());
    // As the table model: the first block at once, the rest as asked.
    QCOMPARE(model.rowCount(), std::min(256, plain.rowCount()));
    while (model.canFetchMore())
        model.fetchMore();
    // Attached once every row is there: Qt 6.4's tester fetches more from inside the
    // announcement of rows fetched by someone else and then counts the rows wrong.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), plain.rowCount());
    // The same fields in the same order and with the same types.
    QCOMPARE(model.record(), plain.record());
    for (int row = 0; row < plain.rowCount(); ++row) {
        for (int column = 0; column < plain.columnCount(); ++column) {
            // EditRole gives the stored value on both, and difference also checks that types and
            // null text agree.
            const QVariant expected = plain.data(plain.index(row, column), Qt::EditRole);
            const QString diff = difference(expected, model.data(model.index(row, column), Qt::EditRole));
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("row %1 column %2: %3").arg(row).arg(column).arg(diff)));
        }
    }
    // A whole row read as a record, deep among the rows fetched in portions, matches as well.
    QCOMPARE(model.record(700), plain.record(700));
}

void TestCompactSqlResult::editedRowShowsWhatIsStored()
{
    // 600 contacts, more than two portions of 256.
    QVERIFY(plainContacts(600));
    // Something the database changes by itself when a contact is stored.
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER stamp_comment AFTER UPDATE OF name_intl ON contacts "
                                "BEGIN UPDATE contacts SET comment = 'seen ' || NEW.name_intl WHERE id = NEW.id; END")));

    LogbookModel model(nullptr, QSqlDatabase::database());
    QVERIFY(model.select());
    while (model.rowCount() < 600 && model.canFetchMore())
        model.fetchMore();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Rows in the first block, at its edge, in later blocks, and the last.
    for (int row : {0, 1, 255, 256, 300, 511, 512, 599}) {
        // The first portion holds 256 rows, so 255 is its last row and 256 the first after it.
        const qlonglong id = model.data(model.index(row, LM::COLUMN_ID)).toLongLong();
        const QString name = QStringLiteral("Name %1").arg(row);
        changed.clear();
        // With QSqlTableModel's default OnFieldChange, setData stores at once. The trigger then
        // writes the comment, and the model must show that too, not only the value it was given.
        QVERIFY(model.setData(model.index(row, LM::COLUMN_NAME_INTL), name));
        QVERIFY(changed.count() > 0);
        QCOMPARE(model.data(model.index(row, LM::COLUMN_ID)).toLongLong(), id);
        QCOMPARE(model.data(model.index(row, LM::COLUMN_NAME_INTL)).toString(), name);
        QCOMPARE(model.data(model.index(row, LM::COLUMN_COMMENT)).toString(), QStringLiteral("seen ") + name);
        QCOMPARE(model.record(row).value(QStringLiteral("comment")).toString(), QStringLiteral("seen ") + name);
        // After each edit nothing waits for a submit. The id stays the same, so the row was not
        // replaced by another.
        QVERIFY(!model.isDirty());
    }
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model.rowCount(), 600);
    // The neighbours are untouched.
    QVERIFY(model.data(model.index(2, LM::COLUMN_NAME_INTL)).isNull());
    QVERIFY(model.data(model.index(257, LM::COLUMN_COMMENT)).isNull());

    // A contact deleted behind the model's back shows as gone when its row is read again.
    const qlonglong gone = model.data(model.index(10, LM::COLUMN_ID)).toLongLong();
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts WHERE id = %1").arg(gone)));
    // selectRow reads row 10 again; with its contact gone, the vertical header marks it with '!'.
    QVERIFY(model.selectRow(10));
    QCOMPARE(model.headerData(10, Qt::Vertical).toString(), QStringLiteral("!"));
    // Dropped so that later tests that edit contacts don't fire it.
    QVERIFY(exec(QStringLiteral("DROP TRIGGER temp.stamp_comment")));
}

void TestCompactSqlResult::manyPendingEditsSubmitted()
{
    QVERIFY(plainContacts(1500));
    LogbookModel model(nullptr, QSqlDatabase::database());
    QVERIFY(model.select());
    while (model.canFetchMore())
        model.fetchMore();
    // No tester here: it checks every cell of the model on each of the thousand changes.

    model.setEditStrategy(QSqlTableModel::OnManualSubmit);
    // Under OnManualSubmit, the 1200 edits on rows 100 to 1299 wait in the model. The row count
    // must stay 1500 throughout, and the ids are kept to check the stored rows.
    QList<qlonglong> ids;
    for (int row = 100; row < 1300; ++row) {
        ids << model.data(model.index(row, LM::COLUMN_ID)).toLongLong();
        QVERIFY(model.setData(model.index(row, LM::COLUMN_QTH_INTL), QStringLiteral("Brno")));
        QCOMPARE(model.rowCount(), 1500);
    }
    QVERIFY(model.isDirty());
    QCOMPARE(model.data(model.index(1299, LM::COLUMN_QTH_INTL)).toString(), QStringLiteral("Brno"));
    // An edit of qth_intl reads back in qth as well, here and in the database below.
    QCOMPARE(model.data(model.index(1299, LM::COLUMN_QTH)).toString(), QStringLiteral("Brno"));
    QVERIFY(model.data(model.index(1300, LM::COLUMN_QTH_INTL)).isNull());
    // submitAll writes all 1200 rows inside one transaction, committed once.
    QVERIFY(QSqlDatabase::database().transaction());
    QVERIFY2(model.submitAll(), qPrintable(model.lastError().text()));
    QVERIFY(QSqlDatabase::database().commit());
    // Back to the default strategy.
    model.setEditStrategy(QSqlTableModel::OnFieldChange);

    QSqlQuery stored;
    QVERIFY(stored.exec(QStringLiteral("SELECT id FROM contacts WHERE qth_intl = 'Brno' AND qth = 'Brno' ORDER BY id")));
    QList<qlonglong> storedIds;
    while (stored.next())
        storedIds << stored.value(0).toLongLong();
    // The ids were taken in row order; sorting them matches the ORDER BY id of the stored rows.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(storedIds, ids);
}

void TestCompactSqlResult::insertedRowShiftsTheRows()
{
    QVERIFY(plainContacts(300));
    LogbookModel model(nullptr, QSqlDatabase::database());
    QVERIFY(model.select());
    while (model.canFetchMore())
        model.fetchMore();
    auto tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Manual submit keeps inserted rows pending, so revertAll can take them back.
    model.setEditStrategy(QSqlTableModel::OnManualSubmit);
    const int loaded = model.rowCount();
    const QString firstCall = model.data(model.index(0, LM::COLUMN_CALLSIGN)).toString();
    const QString lastCall = model.data(model.index(loaded - 1, LM::COLUMN_CALLSIGN)).toString();

    // Two new rows at the top show NULL, and each loaded row moves down by two: the last goes from
    // loaded - 1 to loaded + 1.
    QVERIFY(model.insertRows(0, 2));
    QCOMPARE(model.rowCount(), loaded + 2);
    QVERIFY(model.data(model.index(0, LM::COLUMN_CALLSIGN)).isNull());
    QCOMPARE(model.data(model.index(2, LM::COLUMN_CALLSIGN)).toString(), firstCall);
    QCOMPARE(model.data(model.index(loaded + 1, LM::COLUMN_CALLSIGN)).toString(), lastCall);
    QCOMPARE(model.record(2).value(QStringLiteral("callsign")).toString(), firstCall);

    // revertAll drops both pending rows, and the loaded rows move back.
    model.revertAll();
    QCOMPARE(model.rowCount(), loaded);
    QCOMPARE(model.data(model.index(0, LM::COLUMN_CALLSIGN)).toString(), firstCall);

    // After the next select the rows are the query's again.
    tester.reset();
    // The tester is already detached when the model selects and fetches again.
    QVERIFY(model.select());
    while (model.canFetchMore())
        model.fetchMore();
    QCOMPARE(model.rowCount(), loaded);
    QCOMPARE(model.data(model.index(loaded - 1, LM::COLUMN_CALLSIGN)).toString(), lastCall);
}

void TestCompactSqlResult::failedSelect()
{
    // At least one contact, whatever earlier tests left, so the first select has rows.
    QVERIFY(exec(QStringLiteral("INSERT INTO contacts (start_time, callsign) VALUES ('2024-02-02T10:00:00.000Z', 'OK2B')")));
    LogbookModel model(nullptr, QSqlDatabase::database());
    QVERIFY(model.select());
    QVERIFY(model.rowCount() > 0);
    model.setFilter(QStringLiteral("no_such_column = 1"));
    // An unknown column in the filter makes select fail, keep the error and show no rows; clearing
    // the filter brings the rows back.
    QVERIFY(!model.select());
    QVERIFY(model.lastError().isValid());
    QCOMPARE(model.rowCount(), 0);
    model.setFilter(QString());
    QVERIFY(model.select());
    QVERIFY(model.rowCount() > 0);
}

QTEST_MAIN(TestCompactSqlResult)
#include "tst_compactsqlresult.moc"
