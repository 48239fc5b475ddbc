// The reader of a watched start-up ADI file: where it starts, which records it takes, when it
// refuses, and that it reports a file that no longer continues at its load point.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "common/peakmemory.h"
#include "logformat/adifrecoveryreaderworker.h"
#include "logformat/aditagscanner.h"
#include "recoverytestutil.h"

using namespace RecoveryTestUtil;

namespace {

// The chunk the reader reads at a time; rows below put tags across its border.
constexpr qint64 chunk = 256 * 1024;

// A record whose "<eor>" starts tagAt bytes behind the byte the reader seeks to (the one before
// the load point), padded by a comment.
QByteArray recordWithEndTagAt(qint64 tagAt)
{
    // "<COMMENT:nnnnnn>" is 16 bytes, and the reader starts one byte before the record.
    const qint64 padding = tagAt - 1 - 16;
    QByteArray record = "<COMMENT:" + QByteArray::number(padding) + '>' + QByteArray(padding, 'x') + "<eor>\n";
    Q_ASSERT(record.indexOf("<eor>") == tagAt - 1);
    return record;
}

} // namespace

class TestAdifRecoveryReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void readTail_data();
    void readTail();
    void latin1BytesStayBytes();
    void hugeTailOverTheCapIsRefusedWithLittleMemory();
    void valueLongerThanAnyFieldKeepsItsBeginning();

private:
    AdifRecoveryScanResult scan(const QString &path, qint64 offset, int maxContacts, int *emitted);

    QTemporaryDir m_dir;
};

void TestAdifRecoveryReader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false"));
}

AdifRecoveryScanResult TestAdifRecoveryReader::scan(const QString &path, qint64 offset, int maxContacts, int *emitted)
{
    AdifRecoveryConfig config;
    config.path = path;
    config.stationProfileName = QStringLiteral("Home");
    AdifRecoveryState state;
    state.path = path;
    state.offset = offset;

    AdifRecoveryReaderWorker worker;
    QSignalSpy spy(&worker, &AdifRecoveryReaderWorker::scanFinished);
    worker.readTail(config, state, maxContacts);
    *emitted = int(spy.size());
    return spy.isEmpty() ? AdifRecoveryScanResult() : spy.at(0).at(0).value<AdifRecoveryScanResult>();
}

void TestAdifRecoveryReader::readTail_data()
{
    QTest::addColumn<QString>("file");          // "empty" path, "missing" file, or a file of fileContent
    QTest::addColumn<QByteArray>("fileContent");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<int>("maxContacts");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("nextOffset");      // -2: behind the content taken, or the file's size
    QTest::addColumn<int>("recordCount");
    QTest::addColumn<bool>("fileReset");
    QTest::addColumn<bool>("tooManyRecords");
    QTest::addColumn<QString>("message");       // "%1" stands for the path

    const QByteArray header = adiHeader();
    const qint64 loadPoint = header.size();
    const QByteArray r0 = adiRecord(0);
    const QByteArray r1 = adiRecord(1);
    const QByteArray half = adiRecord(2).left(30);
    const auto taken = [](const QByteArray &records) { return records.left(records.lastIndexOf('>') + 1); };

    QTest::newRow("empty path") << "empty" << QByteArray() << qint64(10) << 2000 << QByteArray() << qint64(10) << 0
                                << false << false << "Startup ADI filename is empty";
    QTest::newRow("missing file") << "missing" << QByteArray() << qint64(10) << 2000 << QByteArray() << qint64(10)
                                  << 0 << false << false << "Startup ADI file does not exist: %1";
    QTest::newRow("never initialised: load point at the end")
        << "file" << QByteArray(5000, 'x') << qint64(-1) << 2000 << QByteArray() << qint64(5000) << 0 << false
        << false << "Startup ADI initialized at the end of file";
    QTest::newRow("file shorter than the load point")
        << "file" << QByteArray(100, 'x') << qint64(4000) << 2000 << QByteArray() << qint64(100) << 0 << true
        << false << "Startup ADI file was reset; load point moved to the end";
    QTest::newRow("same size: nothing to do") << "file" << header + r0 << qint64(header.size() + r0.size()) << 2000
                                              << QByteArray() << qint64(header.size() + r0.size()) << 0 << false
                                              << false << "";
    QTest::newRow("two records and a half")
        << "file" << header + r0 + r1 + half << loadPoint << 2000 << taken(r0 + r1)
        << qint64(loadPoint + taken(r0 + r1).size()) << 2 << false << false << "";
    QTest::newRow("next start, behind the last end tag")
        << "file" << header + r0 + r1 << qint64(loadPoint + taken(r0).size()) << 2000 << taken(r1)
        << qint64(loadPoint + taken(r0 + r1).size()) << 1 << false << false << "";
    QTest::newRow("end tags in any letter case")
        << "file" << header + adiRecord(0, "<EOR>") + adiRecord(1, "<Eor>") + adiRecord(2, "<eOR>") << loadPoint
        << 2000 << taken(adiRecord(0, "<EOR>") + adiRecord(1, "<Eor>") + adiRecord(2, "<eOR>"))
        << qint64(-2) << 3 << false << false << "";
    QTest::newRow("blank lines before the next record")
        << "file" << header + "\r\n\r\n \t\n" + r0 << loadPoint << 2000 << taken(r0) << qint64(-2) << 1 << false
        << false << "";
    QTest::newRow("only blanks behind the load point: a record being written")
        << "file" << header + "\n\n   " << loadPoint << 2000 << QByteArray() << loadPoint << 0 << false << false
        << "";
    QTest::newRow("a record without its end tag yet") << "file" << header + half << loadPoint << 2000 << QByteArray()
                                                      << loadPoint << 0 << false << false << "";
    QTest::newRow("no tag at the load point: another file, reported")
        << "file" << header + "Another header\n<EOH>\n" + r0 << loadPoint << 2000 << QByteArray() << loadPoint << 0
        << false << false
        << "Startup ADI file %1 does not continue with an ADIF record at its load point; the load point was kept.";
    QTest::newRow("load point just behind a tag's <")
        << "file" << header + r0 << loadPoint + 1 << 2000 << taken(r0) << qint64(-2) << 1 << false << false << "";
    QTest::newRow("load point 0: from the start") << "file" << r0 + r1 << qint64(0) << 2000 << taken(r0 + r1)
                                                  << qint64(-2) << 2 << false << false << "";
    QTest::newRow("cap 2000, exactly 2000 records: all taken")
        << "file" << header + adiRecords(0, 2000) << loadPoint << 2000 << taken(adiRecords(0, 2000)) << qint64(-2)
        << 2000 << false << false << "";
    QTest::newRow("cap 2000, 2001 records: refused, load point to the end")
        << "file" << header + adiRecords(0, 2001) << loadPoint << 2000 << QByteArray() << qint64(-2) << 2001 << false
        << true << "Too many ADIF records for automatic recovery";
    QTest::newRow("cap 2000, 2001 records and a half: refused")
        << "file" << header + adiRecords(0, 2001) + half << loadPoint << 2000 << QByteArray() << qint64(-2) << 2001
        << false << true << "Too many ADIF records for automatic recovery";
    QTest::newRow("cap 0: no cap") << "file" << header + adiRecords(0, 2001) << loadPoint << 0
                                   << taken(adiRecords(0, 2001)) << qint64(-2) << 2001 << false << false << "";
    QTest::newRow("negative cap: no cap") << "file" << header + adiRecords(0, 30) << loadPoint << -1
                                          << taken(adiRecords(0, 30)) << qint64(-2) << 30 << false << false << "";
    QTest::newRow("cap 1, one record") << "file" << header + r0 << loadPoint << 1 << taken(r0) << qint64(-2) << 1
                                       << false << false << "";

    // An end tag inside a value ends no record: the field's length governs, as in the import.
    const QByteArray comment = "quoted <eor> in a comment, and <EOR> again";
    const QByteArray quoting = "<CALL:4>DL2B <QSO_DATE:8>20240115 <TIME_ON:4>1200 <BAND:3>20m <MODE:2>CW <COMMENT:"
                               + QByteArray::number(comment.size()) + '>' + comment + " <eor>\n";
    const qsizetype cut = quoting.indexOf(" in a comment");
    QTest::newRow("end tag inside a value of a record still being written")
        << "file" << header + r0 + quoting.left(cut) << loadPoint << 2000 << taken(r0)
        << qint64(loadPoint + taken(r0).size()) << 1 << false << false << "";
    QTest::newRow("end tag inside a value of a record being written, nothing before it")
        << "file" << header + quoting.left(cut) << loadPoint << 2000 << QByteArray() << loadPoint << 0 << false
        << false << "";
    QTest::newRow("end tag inside a value of a completed record")
        << "file" << header + r0 + quoting + r1 << loadPoint << 2000 << taken(r0 + quoting + r1) << qint64(-2) << 3
        << false << false << "";

    // Tags that a chunk border cuts: the "<" last in a chunk, and the border inside the tag. The
    // comment that pads the record is longer than any field holds: the content keeps only its
    // beginning.
    for (const qint64 shift : {-5, -4, -2, -1, 0, 1}) {
        const QByteArray big = recordWithEndTagAt(chunk + shift);
        const qsizetype value = big.indexOf('>') + 1;
        const QByteArray copied = "<COMMENT:" + QByteArray::number(AdiTagScanner::MaxKeptValue) + '>'
                                  + big.mid(value, AdiTagScanner::MaxKeptValue) + big.mid(big.indexOf("<eor>"));
        QTest::newRow(qPrintable(QStringLiteral("end tag %1 bytes from a chunk border").arg(shift)))
            << "file" << header + big + r0 << loadPoint << 2000 << taken(copied + r0)
            << qint64(loadPoint + taken(big + r0).size()) << 2 << false << false << "";
    }
    const QByteArray blanks(chunk + 10, ' ');
    QTest::newRow("blanks longer than a chunk before the record")
        << "file" << header + blanks + r0 << loadPoint << 2000 << taken(r0) << qint64(-2) << 1 << false << false << "";
}

void TestAdifRecoveryReader::readTail()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, fileContent);
    QFETCH(qint64, offset);
    QFETCH(int, maxContacts);
    QFETCH(QByteArray, content);
    QFETCH(qint64, nextOffset);
    QFETCH(int, recordCount);
    QFETCH(bool, fileReset);
    QFETCH(bool, tooManyRecords);
    QFETCH(QString, message);

    QString path = m_dir.filePath(QStringLiteral("watched.adi"));
    if (file == QLatin1String("empty"))
        path = QStringLiteral("  ");
    else if (file == QLatin1String("missing"))
        path = m_dir.filePath(QStringLiteral("missing.adi"));
    else
        QVERIFY(writeFile(path, fileContent));
    if (nextOffset == -2)
        nextOffset = content.isEmpty() ? fileContent.size() : fileContent.lastIndexOf(content) + content.size();

    int emitted = 0;
    const AdifRecoveryScanResult result = scan(path, offset, maxContacts, &emitted);
    QCOMPARE(emitted, 1);
    QCOMPARE(result.path, path);
    QCOMPARE(result.stateKey, adifRecoveryStateKey(path, QStringLiteral("Home")));
    QCOMPARE(result.startOffset, offset);
    QCOMPARE(result.content.toLatin1(), content);
    QCOMPARE(result.nextOffset, nextOffset);
    QCOMPARE(result.recordCount, recordCount);
    QCOMPARE(result.fileReset, fileReset);
    QCOMPARE(result.tooManyRecords, tooManyRecords);
    QCOMPARE(result.message, message.contains(QLatin1String("%1")) ? message.arg(path) : message);
    QCOMPARE(result.fileSize, file == QLatin1String("file") ? qint64(fileContent.size()) : qint64(-1));
    // A taken tail begins with a record and ends with its end tag.
    if (!content.isEmpty()) {
        QVERIFY(result.content.startsWith(QLatin1Char('<')));
        QVERIFY(result.content.endsWith(QLatin1String("<eor>"), Qt::CaseInsensitive));
    }
}

void TestAdifRecoveryReader::latin1BytesStayBytes()
{
    QFile fixture(QStringLiteral(TUVO_TEST_DATA_DIR "/recovery/latin1.adi"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    const qint64 loadPoint = bytes.indexOf("<EOH>") + 5;

    int emitted = 0;
    const AdifRecoveryScanResult result = scan(fixture.fileName(), loadPoint, 2000, &emitted);
    QCOMPARE(emitted, 1);
    QCOMPARE(result.recordCount, 2);
    const QByteArray expected = bytes.mid(loadPoint).trimmed();
    // One character per byte, of the same code: the field lengths in bytes stay right.
    QCOMPARE(result.content.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(result.content.at(i).unicode(), ushort(uchar(expected.at(i))));
    QVERIFY(result.content.contains(QStringLiteral("<NAME:12>J\u00fcrgen M\u00fc\u00dfig <EOR>")));
    QCOMPARE(result.nextOffset, qint64(bytes.size() - 2));
}

void TestAdifRecoveryReader::hugeTailOverTheCapIsRefusedWithLittleMemory()
{
    // 2001 records and then 200 MB more (a hole, so that the test writes little): the whole tail
    // is far larger than the memory the reader may take for it.
    const QString path = m_dir.filePath(QStringLiteral("huge.adi"));
    const QByteArray header = adiHeader();
    QVERIFY(writeFile(path, header + adiRecords(0, 2001)));
    const qint64 size = 200 * 1024 * 1024;
    {
        QFile file(path);
        QVERIFY(file.resize(size));
    }

    const qint64 before = peakRssKiB();
    QVERIFY(before > 0);
    int emitted = 0;
    const AdifRecoveryScanResult result = scan(path, header.size(), 2000, &emitted);
    const qint64 growthKiB = peakRssKiB() - before;

    QCOMPARE(emitted, 1);
    QVERIFY(result.tooManyRecords);
    QCOMPARE(result.recordCount, 2001);
    QCOMPARE(result.nextOffset, size);
    QVERIFY(result.content.isEmpty());
    QVERIFY2(growthKiB < 16 * 1024, qPrintable(QStringLiteral("peak memory grew by %1 KiB").arg(growthKiB)));

    // Under the cap, only the records taken are held: a 200 MB tail without an end tag.
    const QString blank = m_dir.filePath(QStringLiteral("blank.adi"));
    QVERIFY(writeFile(blank, header + adiRecord(0) + "<COMMENT:9999999999>"));
    {
        QFile file(blank);
        QVERIFY(file.resize(size));
    }
    const qint64 beforeBlank = peakRssKiB();
    const AdifRecoveryScanResult partial = scan(blank, header.size(), 2000, &emitted);
    QCOMPARE(partial.recordCount, 1);
    QCOMPARE(partial.content.toLatin1(), adiRecord(0).trimmed());
    QVERIFY2(peakRssKiB() - beforeBlank < 16 * 1024, "a tail without end tags was held in memory");
}

// A value whose length says more than any field holds (a comment of 200 MB, with a UTF-8
// character across the place where the import would cut it) keeps only that beginning in the
// content, its tag rewritten to its length; the length it had comes with the record's number.
// The rest of the tail is as the file holds it, and the value is never held whole.
void TestAdifRecoveryReader::valueLongerThanAnyFieldKeepsItsBeginning()
{
    const QString path = m_dir.filePath(QStringLiteral("longvalue.adi"));
    const QByteArray header = adiHeader();
    const qint64 length = 200LL * 1024 * 1024;
    const qint64 kept = AdiTagScanner::MaxKeptValue;
    // "é" is two bytes; the last one of the kept bytes would be its first.
    const QByteArray beginning = QByteArray(kept - 1, 'x') + "\xC3\xA9";
    const QByteArray second = adiRecord(1, "<eor>", " <Comment:" + QByteArray::number(length) + '>' + beginning);
    const qsizetype valueEnd = second.indexOf(beginning) + beginning.size();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(header + adiRecord(0) + second.left(valueEnd)) > 0);
        // The rest of the value is a hole the file system fills with NUL bytes.
        QVERIFY(file.seek(header.size() + adiRecord(0).size() + valueEnd - beginning.size() + length));
        QVERIFY(file.write(" <eor>\n" + adiRecord(2)) > 0);
    }

    const qint64 before = peakRssKiB();
    int emitted = 0;
    const AdifRecoveryScanResult result = scan(path, header.size(), 2000, &emitted);
    QCOMPARE(emitted, 1);
    QCOMPARE(result.message, QString());
    QCOMPARE(result.recordCount, 3);
    QCOMPARE(result.nextOffset, QFileInfo(path).size() - 1);
    const QByteArray expected = adiRecord(0) + second.left(second.indexOf("<Comment:")) + "<Comment:"
                                + QByteArray::number(kept - 1) + '>' + QByteArray(kept - 1, 'x') + " <eor>\n"
                                + adiRecord(2).trimmed();
    QCOMPARE(result.content.toLatin1(), expected);
    QCOMPARE(result.cutValueLengths, (QHash<qint64, QHash<QString, qint64>>{{2, {{QStringLiteral("comment"), length}}}}));
    QVERIFY2(peakRssKiB() - before < 16 * 1024, "the long value was held in memory");
}

QTEST_GUILESS_MAIN(TestAdifRecoveryReader)
#include "tst_adifrecoveryreader.moc"
