/*
 * Tests the dialog that unpacks a Tuvo pack, a gzip-compressed log database, before a restart.
 * Each test builds a pack into m_dir, hands it to LoadDatabaseDialog::loadFile and reads the
 * result through the widgets that LoadParts finds by object name: the status texts, whether Load
 * and the decrypt group are enabled, and the password field. The dialog's decompressed temporary
 * file is followed by comparing tempFiles() before and after, while the dialog is open and once it
 * is gone. The size limit of FileCompressorProgress and a file size cap through FileSizeLimit test
 * what happens when output is cut short.
 */
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/filesizelimit.h"
#include "common/testdatabase.h"
#include "core/dbschemamigration.h"
#include "core/filecompressor.h"
#include "core/logdatabase.h"
#include "ui/filecompressorprogress.h"
#include "packfixture.h"
#include "secure/securetestutil.h"
#include "ui/loaddatabasedialog.h"

class TestLoadDatabaseDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void withoutCredentials();
    void withCredentials();
    void invalidPacks_data();
    void invalidPacks();
    void foreignPlatform();
    void temporaryFileLifetime();
    void browseCancelKeepsPack();
    void bombStopsAtLimit();
    void temporaryDiskFull();
    void screenshot();

private:
    QString pack(const QString &name, const QStringList &statements);

    // Created in initTestCase and released in cleanupTestCase, so it lasts the whole run.
    std::unique_ptr<TestDatabase> m_log;
    // Holds every pack and raw file the tests write; names such as bad.dbe are rewritten by each
    // data row.
    QTemporaryDir m_dir;
};

namespace {
const QString goodPassphrase = QStringLiteral("correct horse");

// The pointers belong to the dialog and are valid only while it exists.
struct LoadParts
{
    explicit LoadParts(QDialog &dialog)
        : status(dialog.findChild<QLabel *>(QStringLiteral("statusLabel")))
        , passwordStatus(dialog.findChild<QLabel *>(QStringLiteral("passwordStatusLabel")))
        , password(dialog.findChild<QLineEdit *>(QStringLiteral("passwordEdit")))
        , file(dialog.findChild<QLineEdit *>(QStringLiteral("fileEdit")))
        , decrypt(dialog.findChild<QGroupBox *>(QStringLiteral("decryptGroup")))
        , browse(dialog.findChild<QPushButton *>(QStringLiteral("browseButton")))
    {
        // The Load button has no object name here, so it is found by its text, where the doubled
        // ampersand is a literal '&'; load stays null if no button carries that text.
        const auto buttons = dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->buttons();
        for (QAbstractButton *button : buttons) {
            if (button->text() == QStringLiteral("Load && Restart"))
                load = static_cast<QPushButton *>(button);
        }
    }
    QLabel *status;
    QLabel *passwordStatus;
    QLineEdit *password;
    QLineEdit *file;
    QGroupBox *decrypt;
    QPushButton *browse;
    QPushButton *load = nullptr;
};

// Builds the exact markup the dialog's labels show, so status comparisons are whole-string;
// changing the colour or mark on either side fails them.
QString failure(const QString &text)
{
    return QStringLiteral("<span style=\"color: red;\">✗ %1</span>").arg(text);
}

QString success(const QString &text)
{
    return QStringLiteral("<span style=\"color: green;\">✓ %1</span>").arg(text);
}
} // namespace

void TestLoadDatabaseDialog::initTestCase()
{
    m_log = std::make_unique<TestDatabase>();
    QVERIFY(m_log->isValid());
}

void TestLoadDatabaseDialog::cleanupTestCase()
{
    m_log.reset();
}

QString TestLoadDatabaseDialog::pack(const QString &name, const QStringList &statements)
{
    const QString path = m_dir.filePath(name);
    if (!makePack(path, statements))
        return {};
    return path;
}

void TestLoadDatabaseDialog::withoutCredentials()
{
    // A pack from this platform without a passphrase, so the dialog has no credentials to decrypt.
    const QString path = pack(QStringLiteral("plain.dbe"), packedOn(LogDatabase::currentPlatform()));
    QVERIFY(!path.isEmpty());

    LoadDatabaseDialog dialog;
    LoadParts parts(dialog);
    QVERIFY(parts.load);
    QCOMPARE(parts.status->text(), QStringLiteral("Status: No file selected"));
    QVERIFY(!parts.load->isEnabled());
    QVERIFY(!parts.decrypt->isEnabled());

    dialog.loadFile(path);
    QCOMPARE(parts.file->text(), path);
    QCOMPARE(parts.status->text(), success(QStringLiteral("Valid database")));
    QVERIFY(parts.load->isEnabled());
    QVERIFY(!parts.decrypt->isEnabled());
    QCOMPARE(parts.passwordStatus->text(), QStringLiteral("No encrypted credentials in database"));
    QVERIFY(!dialog.isDifferentPlatform());

    // exec() runs its own event loop; the zero-delay click fires once that loop runs, so the
    // accept comes from the Load button.
    QTimer::singleShot(0, parts.load, &QPushButton::click);
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.getPassword(), QString());
}

void TestLoadDatabaseDialog::withCredentials()
{
    const QString path = pack(QStringLiteral("sealed.dbe"), packedOn(LogDatabase::currentPlatform(), goodPassphrase));
    QVERIFY(!path.isEmpty());

    LoadDatabaseDialog dialog;
    LoadParts parts(dialog);
    dialog.loadFile(path);
    QVERIFY(parts.decrypt->isEnabled());
    QCOMPARE(parts.passwordStatus->text(), QStringLiteral("Password required to import credentials"));
    QVERIFY(!parts.load->isEnabled());

    // Any typed text enables Load; the password is checked only when Load is clicked.
    QTest::keyClicks(parts.password, QStringLiteral("wrong horse"));
    QVERIFY(parts.load->isEnabled());
    // Shown so isVisible() can tell that a wrong password keeps the dialog open rather than
    // closing it.
    dialog.show();
    parts.load->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(parts.passwordStatus->text(), failure(QStringLiteral("Invalid password")));
    QCOMPARE(parts.password->text(), QString());
    QVERIFY(!parts.load->isEnabled());

    // Typing again replaces the failure.
    QTest::keyClicks(parts.password, goodPassphrase);
    QCOMPARE(parts.passwordStatus->text(), QStringLiteral("Password required to import credentials"));
    QVERIFY(parts.load->isEnabled());
    parts.load->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.getPassword(), goodPassphrase);
}

void TestLoadDatabaseDialog::invalidPacks_data()
{
    // kind selects how invalidPacks builds the file; tempFileKept is true where decompression
    // succeeded but validation failed, leaving one decompressed file while the dialog is open.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("tempFileKept");

    const QStringList packed = packedOn(QStringLiteral("Windows"));
    // A valid pack; the failure comes only from the unwritable TMPDIR set in invalidPacks.
    QTest::newRow("no temporary file") << "notemp" << packed << "Cannot create temporary file" << false;
    QTest::newRow("not gzip") << "plain" << QStringList() << "Cannot decompress database file" << false;
    QTest::newRow("truncated gzip") << "truncated" << packed << "Cannot decompress database file" << false;
    // 5000 'x' bytes decompress fine but are no database, so the temporary file exists.
    QTest::newRow("gzip of garbage") << "garbage" << QStringList() << "Not a valid Tuvo database" << true;
    QTest::newRow("no schema_versions") << "pack" << (QStringList(packed) << "DROP TABLE schema_versions")
                                        << "Not a valid Tuvo database" << true;
    // latestVersion + 1 is the smallest version the dialog must refuse.
    QTest::newRow("one version too new")
        << "pack"
        << (QStringList(packed) << QStringLiteral("INSERT INTO schema_versions (version, updated) VALUES (%1, datetime('now'))")
                                       .arg(DBSchemaMigration::latestVersion + 1))
        << "Database version too new (requires newer Tuvo version)" << true;
    // Built from no statements at all, unlike the packedOn rows.
    QTest::newRow("no sourceplatform") << "pack" << QStringList() << "Database is not Tuvo Export file" << true;
    QTest::newRow("empty sourceplatform")
        << "pack" << QStringList{"INSERT INTO log_param (name, value) VALUES ('sourceplatform', '')"}
        << "Database is not Tuvo Export file" << true;
}

void TestLoadDatabaseDialog::invalidPacks()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, statements);
    QFETCH(QString, error);
    QFETCH(bool, tempFileKept);

    const QString path = m_dir.filePath(QStringLiteral("bad.dbe"));
    // Clears the previous row's bad.dbe before a new one is written.
    QFile::remove(path);
    if (kind == QLatin1String("plain")) {
        QVERIFY(writeFile(path, "SQLite format 3\0 but not compressed"));
    } else if (kind == QLatin1String("garbage")) {
        const QString raw = m_dir.filePath(QStringLiteral("raw"));
        QVERIFY(writeFile(raw, QByteArray(5000, 'x')));
        QVERIFY(FileCompressor::gzipFile(raw, path));
    } else {
        QVERIFY(makePack(path, statements));
        if (kind == QLatin1String("truncated")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Halving the file ends the gzip stream early, so decompression fails.
            QVERIFY(file.resize(file.size() / 2));
        }
    }

    const QStringList before = tempFiles();
    {
        LoadDatabaseDialog dialog;
        LoadParts parts(dialog);
        // A previous text in the field goes with a failure.
        parts.password->setText(QStringLiteral("left over"));
        // TMPDIR is restored right after loadFile, so only that load sees /proc and the temporary
        // file counts below read the usual directory.
        const QByteArray tempDir = qgetenv("TMPDIR");
        if (kind == QLatin1String("notemp"))
            qputenv("TMPDIR", "/proc");   // no one can create files there, root included
        dialog.loadFile(path);
        qputenv("TMPDIR", tempDir);
        QCOMPARE(parts.status->text(), failure(error));
        QVERIFY(!parts.load->isEnabled());
        QVERIFY(!parts.decrypt->isEnabled());
        QCOMPARE(parts.password->text(), QString());
        QVERIFY(!dialog.isDifferentPlatform());
        // Rows that decompressed keep exactly one extra file while the dialog lives.
        QCOMPARE(tempFiles().size(), before.size() + (tempFileKept ? 1 : 0));
    }
    // Once the dialog is destroyed, no temporary file of any row remains.
    QCOMPARE(tempFiles(), before);
}

void TestLoadDatabaseDialog::foreignPlatform()
{
    const QString path = pack(QStringLiteral("windows.dbe"), packedOn(QStringLiteral("Windows")));
    LoadDatabaseDialog dialog;
    LoadParts parts(dialog);
    dialog.loadFile(path);
    // A foreign pack is still valid: the success line is followed by an orange warning naming its
    // platform, and Load stays enabled.
    QCOMPARE(parts.status->text(),
             success(QStringLiteral("Valid database"))
                 + QStringLiteral("<br><span style=\"color: orange;\">⚠ Different platform (Windows)</span>"));
    QVERIFY(dialog.isDifferentPlatform());
    QVERIFY(parts.load->isEnabled());
}

void TestLoadDatabaseDialog::temporaryFileLifetime()
{
    const QString first = pack(QStringLiteral("first.dbe"), packedOn(QStringLiteral("Windows")));
    const QString second = pack(QStringLiteral("second.dbe"), packedOn(LogDatabase::currentPlatform()));
    const QStringList before = tempFiles();

    // Cancelled: the temporary file goes with the dialog.
    {
        LoadDatabaseDialog dialog;
        dialog.loadFile(first);
        QCOMPARE(tempFiles().size(), before.size() + 1);
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    }
    QCOMPARE(tempFiles(), before);

    // A second pick replaces the first pick's file; the same pack again gets a new file.
    QString taken;
    {
        LoadDatabaseDialog dialog;
        dialog.loadFile(first);
        const QStringList firstFiles = tempFiles();
        QCOMPARE(firstFiles.size(), before.size() + 1);
        // Picking another pack replaces the first one's file: the count stays before + 1, but the
        // list differs.
        dialog.loadFile(second);
        QCOMPARE(tempFiles().size(), before.size() + 1);
        QVERIFY(tempFiles() != firstFiles);
        QVERIFY(!dialog.isDifferentPlatform());
        dialog.loadFile(second);
        QCOMPARE(tempFiles().size(), before.size() + 1);

        // Hands the decompressed file to the caller, so the dialog no longer removes it; no
        // database connection named LoadDatabaseDialogImport may stay open.
        taken = dialog.takeDecompressedFile();
        QVERIFY(QFile::exists(taken));
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("LoadDatabaseDialogImport")));
    }
    // Taken: it survives the dialog, and it is the decompressed pack.
    QVERIFY(QFile::exists(taken));
    // The taken file is the second pack's database, which carries this platform.
    QCOMPARE(LogDatabase::instance()->inspectDatabase(taken).platform, LogDatabase::currentPlatform());
    // The taken file is now the caller's to remove; after that the directory matches the first
    // snapshot.
    QVERIFY(QFile::remove(taken));
    QCOMPARE(tempFiles(), before);
}

void TestLoadDatabaseDialog::browseCancelKeepsPack()
{
    const QString first = pack(QStringLiteral("browse1.dbe"), packedOn(QStringLiteral("Windows")));
    const QString second = pack(QStringLiteral("browse2.dbe"), packedOn(LogDatabase::currentPlatform()));

    LoadDatabaseDialog dialog;
    LoadParts parts(dialog);
    DialogAnswerer answerer;
    QString answer = first;
    QString title;
    // Each file dialog is answered with the current value of answer; an empty answer cancels it.
    answerer.setDialogHandler([&](QDialog *shown) {
        title = shown->windowTitle();
        answerFileDialog(shown, answer);
    });
    parts.browse->click();
    QCOMPARE(title, QStringLiteral("Select Database File"));
    QCOMPARE(parts.file->text(), first);
    QVERIFY(dialog.isDifferentPlatform());

    answer.clear();
    parts.browse->click();
    // The second, cancelled dialog left the first pack, its platform and the enabled Load button
    // in place.
    QCOMPARE(answerer.answered().size(), 2);
    QCOMPARE(parts.file->text(), first);
    QVERIFY(dialog.isDifferentPlatform());
    QVERIFY(parts.load->isEnabled());

    answer = second;
    parts.browse->click();
    QCOMPARE(parts.file->text(), second);
    QVERIFY(!dialog.isDifferentPlatform());
}

void TestLoadDatabaseDialog::bombStopsAtLimit()
{
    // A small pack that would expand far beyond its limit: the output stops there, and nothing
    // of it stays.
    const QString raw = m_dir.filePath(QStringLiteral("zeros"));
    // 8 MiB of zeros compress to under 100 KiB, so a small file expands far.
    QVERIFY(writeFile(raw, QByteArray(8 * 1024 * 1024, '\0')));
    const QString packed = m_dir.filePath(QStringLiteral("zeros.gz"));
    QVERIFY(FileCompressor::gzipFile(raw, packed));
    QVERIFY(QFileInfo(packed).size() < 100 * 1024);

    const QString out = m_dir.filePath(QStringLiteral("out"));
    // Every limit below the full 8388608 bytes fails, with values on both sides of 65536 and one
    // byte short, 8388607; no output file may be left behind.
    for (const qint64 limit : {0LL, 1LL, 65535LL, 65536LL, 65537LL, 1024LL * 1024, 8LL * 1024 * 1024 - 1}) {
        QVERIFY2(!FileCompressorProgress::gunzipFileWithProgress(packed, out, nullptr, QStringLiteral("x"), limit),
                 qPrintable(QString::number(limit)));
        QVERIFY(!QFile::exists(out));
    }
    // Limits at or above the unpacked size pass, and -1 passes too, each giving all 8388608 bytes.
    for (const qint64 limit : {8LL * 1024 * 1024, 8LL * 1024 * 1024 + 1, -1LL}) {
        QVERIFY2(FileCompressorProgress::gunzipFileWithProgress(packed, out, nullptr, QStringLiteral("x"), limit),
                 qPrintable(QString::number(limit)));
        QCOMPARE(QFileInfo(out).size(), 8LL * 1024 * 1024);
    }
}

// The unpacked log does not fit into the temporary directory (its disk full): cut anywhere,
// in its last bytes too, it is never taken for a loadable log, and nothing of it stays.
void TestLoadDatabaseDialog::temporaryDiskFull()
{
    const QString path = pack(QStringLiteral("full.dbe"), packedOn(LogDatabase::currentPlatform()));
    QVERIFY(!path.isEmpty());
    const QString whole = m_dir.filePath(QStringLiteral("whole.db"));
    // Unpacks the same pack once only to learn its full size for the cuts below.
    QVERIFY(FileCompressor::gunzipFile(path, whole));
    const qint64 unpackedSize = QFileInfo(whole).size();
    QVERIFY(QFile::remove(whole));

    // Each cut caps the file at unpackedSize - missing bytes; missing 1 means only the last byte
    // cannot be written.
    for (const qint64 missing : {1LL, 100LL, 4096LL, 5000LL, 70000LL, unpackedSize / 2}) {
        const QStringList before = tempFiles();
        LoadDatabaseDialog dialog;
        LoadParts parts(dialog);
        {
            // The cap lives only in this block, so the checks after it run without it.
            const FileSizeLimit limit(rlim_t(unpackedSize - missing));
            QVERIFY(limit.isValid());
            dialog.loadFile(path);
        }
        QVERIFY2(parts.status->text() == failure(QStringLiteral("Cannot decompress database file")),
                 qPrintable(QStringLiteral("%1 bytes short: %2").arg(missing).arg(parts.status->text())));
        QVERIFY(!parts.load->isEnabled());
        // Nothing stays even while the dialog is still alive.
        QCOMPARE(tempFiles(), before);
    }
}

void TestLoadDatabaseDialog::screenshot()
{
    // A foreign pack with a passphrase, so the shot shows both the platform warning and the
    // enabled decrypt group.
    const QString path = pack(QStringLiteral("shot.dbe"), packedOn(QStringLiteral("Windows"), goodPassphrase));
    LoadDatabaseDialog dialog;
    dialog.loadFile(path);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QString saved;
    QVERIFY2(grabNotBlank(&dialog, QStringLiteral(TUVO_SCREENSHOT_DIR), QStringLiteral("loaddatabasedialog.png"), &saved),
             qPrintable(saved));
    LoadParts parts(dialog);
    QVERIFY(parts.status->isVisible());
    QVERIFY(parts.decrypt->isEnabled());
    // No empty band between the last group and the buttons.
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    // Pixels between the decrypt group's bottom edge and the button box's top edge; at most 24
    // passes.
    const int gap = buttons->geometry().top() - parts.decrypt->geometry().bottom();
    QVERIFY2(gap <= 24, qPrintable(QString::number(gap)));
}

QTEST_MAIN(TestLoadDatabaseDialog)
#include "tst_loaddatabasedialog.moc"
