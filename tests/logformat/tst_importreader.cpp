#include <QTest>
#include <QThread>

#include <atomic>

#include "logformat/importreader.h"

// The reader thread of the import run: records in the order read with their problems and
// positions, the end record last, and a run that stops early (the transaction gone) neither
// hangs nor reads on.
class TestImportReader : public QObject
{
    Q_OBJECT
private slots:
    void recordsInOrder_data();
    void recordsInOrder();
    void stopEndsTheReading_data();
    void stopEndsTheReading();
};

namespace {

// A source of count records: record n holds column n % 7 with value n and, every tenth, a
// problem; the end record has a problem of its own.
struct CountingSource
{
    int count = 0;
    std::atomic<int> reads = 0;

    void read(ImportReader::Record &record)
    {
        const int n = reads.fetch_add(1) + 1;
        record.read = n <= count;
        if (!record.read) {
            record.problems.append({LogFormat::WARNING, QStringLiteral("rest")});
            return;
        }
        record.values.append({n % 7, n});
        record.position = n;
        if (n % 10 == 0)
            record.problems.append({LogFormat::ERROR, QString::number(n)});
    }
};

} // namespace

void TestImportReader::recordsInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("empty input") << 0;
    QTest::newRow("one record") << 1;
    QTest::newRow("less than a chunk") << 63;
    QTest::newRow("exactly a chunk") << 64;
    QTest::newRow("more than the chunks ahead") << 1000;
}

void TestImportReader::recordsInOrder()
{
    QFETCH(int, count);

    CountingSource source;
    source.count = count;
    ImportReader reader([&source](ImportReader::Record &record) { source.read(record); });
    ImportReader::Record record;
    for (int n = 1; n <= count; ++n) {
        QVERIFY(reader.next(record));
        QVERIFY(record.read);
        QCOMPARE(record.values.size(), 1);
        QCOMPARE(record.values.constFirst().column, n % 7);
        QCOMPARE(record.values.constFirst().value.toInt(), n);
        QCOMPARE(record.position, qint64(n));
        QCOMPARE(record.problems.size(), n % 10 == 0 ? 1 : 0);
    }
    QVERIFY(reader.next(record));
    QVERIFY(!record.read);
    QCOMPARE(record.problems.size(), 1);
    QCOMPARE(record.problems.constFirst().text, QStringLiteral("rest"));
    QVERIFY(!reader.next(record));
    QVERIFY(!reader.next(record));
    // Nothing is read after the end.
    QCOMPARE(source.reads.load(), count + 1);
}

void TestImportReader::stopEndsTheReading_data()
{
    QTest::addColumn<int>("taken");
    QTest::newRow("before any record is taken") << 0;
    QTest::newRow("in the first chunk") << 5;
    QTest::newRow("after several chunks") << 300;
}

void TestImportReader::stopEndsTheReading()
{
    QFETCH(int, taken);

    // Far more records than the reader holds ahead: it waits for the run until stopped.
    CountingSource source;
    source.count = 1000000;
    ImportReader reader([&source](ImportReader::Record &record) { source.read(record); });
    ImportReader::Record record;
    for (int n = 1; n <= taken; ++n)
        QVERIFY(reader.next(record));
    // Let the reader fill what it may hold.
    QTRY_VERIFY(source.reads.load() > taken + 64);
    QThread::msleep(20);
    const int held = source.reads.load();
    QVERIFY2(held < taken + 64 * 8, qPrintable(QString::number(held)));
    reader.stop();
    QVERIFY(source.reads.load() <= held + 1);
    QVERIFY(!reader.next(record));
    reader.stop();
}

QTEST_GUILESS_MAIN(TestImportReader)
#include "tst_importreader.moc"
