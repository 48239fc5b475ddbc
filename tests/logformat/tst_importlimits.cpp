// Absurd files through the whole import, read from disk as the import dialog reads them: a
// record whose comment is 200 MB long comes in with the comment cut to what the field holds, the
// summary saying so, while neither the memory of the process nor the log file grows by the
// value; and a million records that are all refused are all counted, move the progress every
// thousand records read, and leave a few hundred lines in the summary and on standard error
// instead of a million.
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <memory>

#include "common/peakmemory.h"
#include "common/testdatabase.h"
#include "common/warningrecorder.h"
#include "logformat/adiformat.h"
#include "logformathelpers.h"

namespace {

struct Run
{
    unsigned long imported = 0;
    unsigned long warnings = 0;
    unsigned long errors = 0;
    QStringList lines;
    QList<qlonglong> positions;
};

// The file imported as the import dialog imports it (as a text file, with the station profile
// and the missing entities filled in).
Run importFile(const QString &path, const QString &format)
{
    Run run;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return run;
    QTextStream stream(&file);
    const std::unique_ptr<LogFormat> reader(LogFormat::open(format, stream));
    if (!reader)
        return run;
    reader->setFillMissingDxcc(true);
    QObject::connect(reader.get(), &LogFormat::importPosition, reader.get(),
                     [&run](qlonglong position) { run.positions << position; });
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.dxcc = 503;
    QString log;
    QTextStream logStream(&log);
    run.imported = reader->runImport(logStream, &profile, &run.warnings, &run.errors);
    run.lines = log.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

// A file of one contact whose comment has the given length: its text written a megabyte at a
// time, never held whole.
bool writeContact(const QString &path, const QString &format, const QByteArray &callsign, qint64 commentLength)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool adx = format == QLatin1String("adx");
    const QList<std::pair<QByteArray, QByteArray>> fields{
        {"CALL", callsign}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1200"}, {"BAND", "20m"}, {"MODE", "CW"}};
    QByteArray start = adx ? "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX><HEADER/><RECORDS><RECORD>"
                           : "Written by a test\n<EOH>\n";
    for (const auto &[name, value] : fields) {
        start += adx ? '<' + name + '>' + value + "</" + name + '>'
                     : '<' + name + ':' + QByteArray::number(value.size()) + '>' + value;
    }
    start += adx ? QByteArray("<COMMENT>") : "<COMMENT:" + QByteArray::number(commentLength) + '>';
    if (file.write(start) != start.size())
        return false;
    QByteArray piece(1024 * 1024, 'c');
    for (qsizetype i = 0; i < piece.size(); ++i)
        piece[i] = char('a' + i % 26);
    for (qint64 left = commentLength; left > 0; left -= piece.size()) {
        const QByteArray part = piece.left(qsizetype(std::min<qint64>(left, piece.size())));
        if (file.write(part) != part.size())
            return false;
    }
    const QByteArray end = adx ? "</COMMENT></RECORD></RECORDS></ADX>\n" : "<EOR>\n";
    return file.write(end) == end.size() && file.flush();
}

} // namespace

class TestImportLimits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void valueOf200MegabytesIsCutWhileRead_data();
    void valueOf200MegabytesIsCutWhileRead();
    void millionRefusalsAreCountedAndCapped();

private:
    std::unique_ptr<TestDatabase> m_db;
    QTemporaryDir m_dir;
};

void TestImportLimits::initTestCase()
{
    m_db = importTestDatabase();
    QVERIFY(m_db);
    QVERIFY(m_dir.isValid());
}

void TestImportLimits::cleanupTestCase()
{
    m_db.reset();
}

void TestImportLimits::valueOf200MegabytesIsCutWhileRead_data()
{
    QTest::addColumn<QString>("format");

    QTest::newRow("ADI") << "adi";
    QTest::newRow("ADX") << "adx";
}

void TestImportLimits::valueOf200MegabytesIsCutWhileRead()
{
    QFETCH(QString, format);
    const qint64 limit = AdiFormat::FreeTextLength;
    const qint64 huge = 200LL * 1024 * 1024;

    // The baseline: the same contact with a comment as long as the field holds, imported the
    // same way, twice (the first run also warms up what every run needs).
    const QString fitting = m_dir.filePath(QStringLiteral("fitting.") + format);
    for (const QByteArray &callsign : {QByteArray("DL1AA"), QByteArray("DL1AB")}) {
        QVERIFY(writeContact(fitting, format, callsign, limit));
        const Run run = importFile(fitting, format);
        QCOMPARE(int(run.imported), 1);
        QCOMPARE(int(run.warnings + run.errors), 0);
    }
    const QString path = m_dir.filePath(QStringLiteral("huge.") + format);
    QVERIFY(writeContact(path, format, "DL1AC", huge));
    const qint64 logBefore = logFileSize(m_db->dbPath());
    const qint64 peakBefore = peakRssKiB();
    QVERIFY(peakBefore > 0);

    const Run run = importFile(path, format);

    const qint64 peakGrowthKiB = peakRssKiB() - peakBefore;
    const qint64 logGrowth = logFileSize(m_db->dbPath()) - logBefore;
    QFile::remove(path);

    QCOMPARE(int(run.imported), 1);
    QCOMPARE(int(run.warnings), 1);
    QCOMPARE(int(run.errors), 0);
    QCOMPARE(run.lines,
             QStringList({QStringLiteral("[QSO#1]: Warning - The field COMMENT has %L1 characters, more than the %L2 it "
                                         "can hold; the rest of it was left out (2024-01-05; DL1AC; CW)")
                              .arg(huge)
                              .arg(limit),
                          QStringLiteral("[QSO#1]: Imported (2024-01-05; DL1AC; CW)")}));
    QSqlQuery stored;
    QVERIFY(stored.exec(QStringLiteral("SELECT length(comment), substr(comment, 1, 30), length(comment_intl) "
                                       "FROM contacts WHERE callsign = 'DL1AC'")));
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toLongLong(), limit);
    QCOMPARE(stored.value(1).toString(), QStringLiteral("abcdefghijklmnopqrstuvwxyzabcd"));
    QCOMPARE(stored.value(2).toLongLong(), limit);
    // The comment and its international twin, and no more.
    QVERIFY2(logGrowth < 2 * 1024 * 1024, qPrintable(QStringLiteral("the log grew by %1 bytes").arg(logGrowth)));
    // What was kept of the value, in UTF-16, four times over at most: the rest was never held.
    const qint64 boundKiB = 4 * limit * 2 / 1024;
    QVERIFY2(peakGrowthKiB < boundKiB,
             qPrintable(QStringLiteral("peak memory grew by %1 KiB, bound %2 KiB").arg(peakGrowthKiB).arg(boundKiB)));
}

void TestImportLimits::millionRefusalsAreCountedAndCapped()
{
    // Two kinds of refusal in turn: a record without its time, band and mode, and one whose band
    // cannot be one. Written a few thousand records at a time.
    const int records = 1000000;
    const QString path = m_dir.filePath(QStringLiteral("refusals.adi"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray pair = "<CALL:5>DL1AB<EOR>\n<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1200<MODE:2>CW"
                                "<BAND:17>20m              <EOR>\n";
        const QByteArray block = pair.repeated(2500);
        for (int written = 0; written < records; written += 5000)
            QVERIFY(file.write(block) == block.size());
    }
    const qint64 size = QFileInfo(path).size();

    WarningRecorder warnings;
    const Run run = importFile(path, QStringLiteral("adi"));
    QFile::remove(path);

    QCOMPARE(int(run.imported), 0);
    QCOMPARE(int(run.errors), records);
    QCOMPARE(int(run.warnings), 0);

    // Progress for every thousand records read, moving on each time, then the end.
    QCOMPARE(run.positions.size(), records / 1000 + 1);
    for (int i = 1; i < run.positions.size() - 1; ++i)
        QVERIFY2(run.positions.at(i) > run.positions.at(i - 1), qPrintable(QString::number(i)));
    QCOMPARE(run.positions.constLast(), size);

    // The summary: the first lines of each kind, then how many more.
    const int cap = LogFormat::ImportLinesPerKind;
    QCOMPARE(run.lines.size(), 2 * (cap + 1));
    QCOMPARE(run.lines.filter(QStringLiteral("A minimal set of fields not present (start_time, band, mode)")).size(),
             cap);
    QCOMPARE(run.lines.filter(QStringLiteral("The field BAND cannot be what it stands for")).size(), cap);
    QCOMPARE(run.lines.filter(QStringLiteral("… and %L1 more like this").arg(records / 2 - cap)).size(), 2);

    // Standard error: the same cap, and the count of the rest.
    QCOMPARE(warnings.matching({QStringLiteral("Import does not contain minimal set of fields")}).size(), cap);
    QCOMPARE(warnings.matching({QStringLiteral("... and %1 more like this (minimal fields)").arg(records / 2 - cap)})
                 .size(),
             1);
    QCOMPARE(warnings.matching({QString()}).size(), cap + 1);
}

QTEST_GUILESS_MAIN(TestImportLimits)
#include "tst_importlimits.moc"
