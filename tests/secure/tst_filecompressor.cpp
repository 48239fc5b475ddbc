// gzip in memory and file to file, checked against the gzip tool in both directions.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "common/filesizelimit.h"
#include "core/filecompressor.h"
#include "ui/filecompressorprogress.h"
#include "securetestutil.h"

namespace {

// Pipes input through the gzip tool's stdin and returns its whole stdout. A failed start, a
// timeout after 60 s or a nonzero exit gives empty bytes, so callers check for non-empty output
// where that matters.
QByteArray gzipTool(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(QStringLiteral("gzip"), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// Random bytes barely compress, so gzip output of them is larger than the input.
QByteArray randomBytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (char &c : data)
        c = char(QRandomGenerator::global()->bounded(256));
    return data;
}

// Repeats one short record in ten variants, so the data compresses strongly. truncate cuts it to
// exactly size bytes, even in the middle of a record.
QByteArray textBytes(qsizetype size)
{
    QByteArray data;
    for (int i = 0; data.size() < size; ++i)
        data += "<CALL:5>DL" + QByteArray::number(i % 10) + "ABC <BAND:3>20M <EOR>\n";
    data.truncate(size);
    return data;
}

// Gives empty bytes if the file cannot be opened, so a missing file and an empty one look the same
// here; the tests use QFile::exists where the difference matters.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test gets a new temporary directory, because several tests compare the full list of files
// in it.
class TestFileCompressor : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void roundTripWithGzipTool_data();
    void roundTripWithGzipTool();
    void progressCounts();
    void onlyFirstMemberIsRead();

    void brokenInput_data();
    void brokenInput();
    void memoryLimit();
    void diskFull_data();
    void diskFull();

    void callbackCancels_data();
    void callbackCancels();
    void closingTheDialogCancels();
    void destinationDirectoryMissing();
    void sourceMissing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestFileCompressor::init()
{
    // Replacing the pointer deletes the previous directory together with its files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestFileCompressor::roundTripWithGzipTool_data()
{
    QTest::addColumn<QByteArray>("content");

    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("one line") << QByteArray("DL1ABC 14.074 FT8\n");
    // progressCounts shows that files are read in chunks of 65536 bytes. These rows hit exactly
    // one chunk and one byte beyond it.
    QTest::newRow("exactly one chunk") << textBytes(65536);
    QTest::newRow("one chunk and a byte") << textBytes(65537);
    QTest::newRow("incompressible, several chunks") << randomBytes(300000);
    QTest::newRow("log text, 2 MB") << textBytes(2 * 1024 * 1024);
}

void TestFileCompressor::roundTripWithGzipTool()
{
    QFETCH(QByteArray, content);

    QVERIFY(writeFile(path("source.db"), content));

    // Ours -> gzip tool.
    QVERIFY(FileCompressor::gzipFile(path("source.db"), path("pack.dbe")));
    const QByteArray packed = readFile(path("pack.dbe"));
    // A gzip stream starts with its two magic bytes, followed by the method byte for deflate.
    QCOMPARE(packed.left(3), QByteArray("\x1f\x8b\x08"));
    QCOMPARE(gzipTool({QStringLiteral("-dc")}, packed), content);

    // gzip tool -> ours, from a file and in memory.
    const QByteArray toolPacked = gzipTool({QStringLiteral("-c")}, content);
    QVERIFY(!toolPacked.isEmpty());
    QVERIFY(writeFile(path("tool.gz"), toolPacked));
    // An existing destination must be replaced by the unpacked content.
    QVERIFY(writeFile(path("out.db"), "an older file that must be replaced"));
    QVERIFY(FileCompressor::gunzipFile(path("tool.gz"), path("out.db")));
    QCOMPARE(readFile(path("out.db")), content);
    QCOMPARE(FileCompressor::gunzip(toolPacked), content);
}

void TestFileCompressor::progressCounts()
{
    const QByteArray content = textBytes(200000);
    QVERIFY(writeFile(path("source.db"), content));
    QList<QPair<qint64, qint64>> calls;
    const auto record = [&calls](qint64 done, qint64 total) {
        calls.append({done, total});
        return true;
    };

    QVERIFY(FileCompressor::gzipFile(path("source.db"), path("pack.dbe"), record));
    // 200000 bytes in 65536-byte chunks report 65536, 131072, 196608 and 200000 as the running
    // count, always against a total of 200000.
    QCOMPARE(calls.size(), 4);   // 3 full chunks and the rest
    QCOMPARE(calls.first(), qMakePair(qint64(65536), qint64(200000)));
    QCOMPARE(calls.last(), qMakePair(qint64(200000), qint64(200000)));

    // Decompression counts the compressed source.
    calls.clear();
    const qint64 packedSize = QFileInfo(path("pack.dbe")).size();
    QVERIFY(FileCompressor::gunzipFile(path("pack.dbe"), path("out.db"), record));
    // When unpacking, the count is in compressed bytes read, so it ends at the size of the packed
    // file.
    QCOMPARE(calls.last(), qMakePair(packedSize, packedSize));

    calls.clear();
    QVERIFY(writeFile(path("empty.db"), QByteArray()));
    QVERIFY(FileCompressor::gzipFile(path("empty.db"), path("empty.dbe"), record));
    // An empty source still gets exactly one call, with 0 of 0.
    QCOMPARE(calls, (QList<QPair<qint64, qint64>>{{0, 0}}));
}

void TestFileCompressor::onlyFirstMemberIsRead()
{
    const QByteArray first = textBytes(100000);
    // Two complete gzip members written one after the other.
    const QByteArray both = gzipTool({QStringLiteral("-c")}, first) + gzipTool({QStringLiteral("-c")}, "second member");
    QCOMPARE(gzipTool({QStringLiteral("-dc")}, both), first + "second member");   // the tool reads both

    QVERIFY(writeFile(path("two.gz"), both));
    // Only the first member is unpacked, and the trailing member is ignored without failing.
    QVERIFY(FileCompressor::gunzipFile(path("two.gz"), path("out.db")));
    QCOMPARE(readFile(path("out.db")), first);
    QCOMPARE(FileCompressor::gunzip(both), first);
}

void TestFileCompressor::brokenInput_data()
{
    QTest::addColumn<QByteArray>("data");

    // Text followed by random bytes gives a long stream, so the cuts and flipped bits below land
    // inside real deflate data.
    const QByteArray content = textBytes(300000) + randomBytes(100000);
    const QByteArray packed = gzipTool({QStringLiteral("-c")}, content);
    QByteArray corrupt = packed;
    corrupt[packed.size() / 2] = char(corrupt.at(packed.size() / 2) ^ 0x55);
    QByteArray badCrc = packed;
    // The gzip trailer is the CRC32 followed by the length, 4 bytes each, so the byte at size
    // minus 6 lies inside the CRC.
    badCrc[packed.size() - 6] = char(badCrc.at(packed.size() - 6) ^ 0x01);

    QTest::newRow("cut in the middle") << packed.left(packed.size() / 2);
    QTest::newRow("trailer missing") << packed.left(packed.size() - 8);
    QTest::newRow("one trailer byte missing") << packed.left(packed.size() - 1);
    QTest::newRow("header only") << packed.left(10);
    QTest::newRow("corrupt deflate data") << corrupt;
    QTest::newRow("wrong checksum") << badCrc;
    // qCompress puts a 4-byte length in front of a zlib stream; mid(4) drops it and leaves a valid
    // zlib stream that has no gzip header.
    QTest::newRow("zlib wrapper, not gzip") << qCompress(content).mid(4);
    QTest::newRow("not compressed") << content;
}

void TestFileCompressor::brokenInput()
{
    QFETCH(QByteArray, data);

    QCOMPARE(FileCompressor::gunzip(data), QByteArray());

    QVERIFY(writeFile(path("broken.dbe"), data));
    QVERIFY(writeFile(path("out.db"), "an older file"));
    QVERIFY(!FileCompressor::gunzipFile(path("broken.dbe"), path("out.db")));
    // The file that was there stays as it was, and nothing is left beside it.
    QCOMPARE(readFile(path("out.db")), QByteArray("an older file"));
    // A failed unpack leaves no temporary file behind; entryList returns the names sorted.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), (QStringList{"broken.dbe", "out.db"}));
}

void TestFileCompressor::diskFull_data()
{
    QTest::addColumn<bool>("compress");
    QTest::addColumn<qint64>("missing");        // bytes of the complete output that do not fit
    QTest::addColumn<bool>("earlierFile");      // a file of the destination's name exists before

    // A full disk cuts the output at any point: in its last bytes, still in the write buffer
    // when the file is closed, in the middle, or at once.
    const qint64 shorts[] = {1, 10, 100, 1000, 4096, 10000, 16384, 40000, 100000};
    for (const bool compress : {true, false}) {
        for (const qint64 missing : shorts) {
            QTest::addRow("%s, %lld byte(s) short", compress ? "compress" : "decompress", missing)
                << compress << missing << false;
        }
        // missing of -1 sets a limit of 0, so not even the first byte fits.
        QTest::addRow("%s, nothing fits", compress ? "compress" : "decompress") << compress << qint64(-1) << false;
        QTest::addRow("%s, 1 byte short, earlier file kept", compress ? "compress" : "decompress")
            << compress << qint64(1) << true;
        QTest::addRow("%s, 5000 bytes short, earlier file kept", compress ? "compress" : "decompress")
            << compress << qint64(5000) << true;
    }
}

void TestFileCompressor::diskFull()
{
    QFETCH(bool, compress);
    QFETCH(qint64, missing);
    QFETCH(bool, earlierFile);

    // Packing random bytes gives more than it reads; unpacking text gives far more than it
    // reads: either way only the output meets the limit. Both sizes leave a last block small
    // enough to wait in the write buffer until the file is closed.
    const QByteArray content = compress ? randomBytes(4 * 65536 + 100) : textBytes(2 * 1024 * 1024 + 5000);
    QVERIFY(writeFile(path("source"), compress ? content : gzipTool({QStringLiteral("-c")}, content)));
    const auto run = [&](const QString &dest) {
        return compress ? FileCompressor::gzipFile(path("source"), dest)
                        : FileCompressor::gunzipFile(path("source"), dest);
    };
    // A run without a limit measures the size of the complete output; that file is then removed.
    QVERIFY(run(path("complete")));
    const qint64 completeSize = QFileInfo(path("complete")).size();
    QVERIFY(QFile::remove(path("complete")));
    const QByteArray earlier = "an earlier pack of the same name";
    if (earlierFile)
        QVERIFY(writeFile(path("out"), earlier));

    bool ok = true;
    {
        // The limit lasts only for this block, so the call after it has room again. It is
        // completeSize minus missing; for example, a missing of 1000 lets everything through
        // except the last 1000 bytes.
        const FileSizeLimit limit(rlim_t(missing < 0 ? 0 : completeSize - missing));
        QVERIFY(limit.isValid());
        // Either warning may be the one printed, depending on where the write fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^(Write error|Cannot write dest file)")));
        ok = run(path("out"));
    }
    QVERIFY2(!ok, "a cut-short output was reported as complete");
    // An earlier file of the same name must survive unchanged, so the output may replace it only
    // once it is complete.
    if (earlierFile)
        QCOMPARE(readFile(path("out")), earlier);
    else
        QVERIFY(!QFile::exists(path("out")));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             earlierFile ? (QStringList{"out", "source"}) : QStringList{"source"});

    // With room again the same call writes the whole file.
    QVERIFY(run(path("out")));
    QCOMPARE(QFileInfo(path("out")).size(), completeSize);
}

void TestFileCompressor::memoryLimit()
{
    // 50 MB of zeros pack into about 50 kB: the shape of a decompression bomb.
    const QByteArray zeros(50 * 1024 * 1024, '\0');
    const QByteArray packed = gzipTool({QStringLiteral("-c")}, zeros);
    QVERIFY(packed.size() < 100000);

    // The second argument caps the output size. Both one MiB and one byte fewer than the content
    // fail, while exactly the content's size succeeds, so the cap is inclusive.
    QCOMPARE(FileCompressor::gunzip(packed, 1024 * 1024), QByteArray());
    QCOMPARE(FileCompressor::gunzip(packed, zeros.size() - 1), QByteArray());
    QCOMPARE(FileCompressor::gunzip(packed, zeros.size()), zeros);
    // Without a cap, 50 MB are unpacked in full.
    QCOMPARE(FileCompressor::gunzip(packed), zeros);
    QCOMPARE(FileCompressor::gunzip(QByteArray()), QByteArray());
}

void TestFileCompressor::callbackCancels_data()
{
    QTest::addColumn<bool>("compress");
    QTest::addColumn<int>("cancelAtCall");

    QTest::newRow("compress, first chunk") << true << 1;
    // 300000 bytes make four full chunks plus a fifth of 37856 bytes, so call 5 is the last chunk.
    QTest::newRow("compress, last chunk") << true << 5;
    QTest::newRow("decompress, first chunk") << false << 1;
}

void TestFileCompressor::callbackCancels()
{
    QFETCH(bool, compress);
    QFETCH(int, cancelAtCall);

    const QByteArray content = randomBytes(300000);   // 5 chunks
    QVERIFY(writeFile(path("source.db"), content));
    QVERIFY(writeFile(path("source.dbe"), gzipTool({QStringLiteral("-c")}, content)));

    int calls = 0;
    // Returning false cancels. With cancelAtCall 1, the very first call already returns false.
    const auto cancelAt = [&calls, cancelAtCall](qint64, qint64) { return ++calls < cancelAtCall; };
    const bool ok = compress ? FileCompressor::gzipFile(path("source.db"), path("out"), cancelAt)
                             : FileCompressor::gunzipFile(path("source.dbe"), path("out"), cancelAt);
    QVERIFY(!ok);
    // No further call follows the one that returned false.
    QCOMPARE(calls, cancelAtCall);
    // The partly written output is removed after cancelling.
    QVERIFY(!QFile::exists(path("out")));
}

void TestFileCompressor::closingTheDialogCancels()
{
    // 2 MB of random bytes give enough chunks for the dialog to process events before the work
    // ends.
    QVERIFY(writeFile(path("source.db"), randomBytes(2 * 1024 * 1024)));
    QWidget parent;
    parent.show();

    // The dialog processes events after every chunk; close it at the first chance.
    bool sawDialog = false;
    QTimer closer;
    closer.setInterval(0);
    // A zero-interval timer fires whenever the event loop runs, which here means inside the
    // dialog's event processing after a chunk.
    connect(&closer, &QTimer::timeout, &parent, [&] {
        if (auto *dialog = parent.findChild<QProgressDialog *>()) {
            sawDialog = true;
            dialog->cancel();
        }
    });
    closer.start();

    QVERIFY(!FileCompressorProgress::gzipFileWithProgress(path("source.db"), path("pack.dbe"), &parent,
                                                  QStringLiteral("Compressing database...")));
    closer.stop();
    QVERIFY(sawDialog);
    // After cancelling, no packed file is left, and the dialog has been deleted.
    QVERIFY(!QFile::exists(path("pack.dbe")));
    QVERIFY(!parent.findChild<QProgressDialog *>());

    // Left alone, the same call packs the file.
    QVERIFY(FileCompressorProgress::gzipFileWithProgress(path("source.db"), path("pack.dbe"), &parent,
                                                 QStringLiteral("Compressing database...")));
    // The same dialog path unpacks the file again, and the result must match the source byte for
    // byte.
    QVERIFY(FileCompressorProgress::gunzipFileWithProgress(path("pack.dbe"), path("back.db"), &parent,
                                                   QStringLiteral("Decompressing database...")));
    QCOMPARE(readFile(path("back.db")), readFile(path("source.db")));
}

void TestFileCompressor::destinationDirectoryMissing()
{
    QVERIFY(writeFile(path("source.db"), "data"));
    const QString dest = path("no/such/dir/pack.dbe");
    // The warning must name the destination path that could not be created.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^Cannot create dest file: .*no/such/dir/pack.dbe")));
    QVERIFY(!FileCompressor::gzipFile(path("source.db"), dest));
    QVERIFY(!QFile::exists(dest));
}

void TestFileCompressor::sourceMissing()
{
    // A missing source must fail before any destination file is created.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot open source file: ")));
    QVERIFY(!FileCompressor::gunzipFile(path("missing.dbe"), path("out.db")));
    QVERIFY(!QFile::exists(path("out.db")));
}

QTEST_MAIN(TestFileCompressor)
#include "tst_filecompressor.moc"
