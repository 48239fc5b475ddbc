// Packing the live log for a move and preparing a pack for import, against the real keyring and
// real files; the restart runs a small program that records its arguments.

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "app/apprestart.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "core/filecompressor.h"
#include "core/logdatabase.h"
#include "core/platformparametermanager.h"
#include "packfixture.h"
#include "secure/securetestutil.h"
#include "ui/databasetransfer.h"
#include "ui/loaddatabasedialog.h"

namespace {
// Keyring entry used throughout: init stores secret under storageKey and user, and initTestCase
// makes that pair the only configured user.
const QString storageKey = QStringLiteral("clublog");
const QString user = QStringLiteral("DL1ABC");
const QString secret = QStringLiteral("club secret");
const QString passphrase = QStringLiteral("move me");

// Reads one log_param value through the default database connection. An invalid QVariant means
// either the row is absent or the query failed; callers treat both as absent.
QVariant liveRow(const QString &name)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

} // namespace

// Drives the pack and unpack operations of DatabaseTransfer through their real dialogs, plus the
// pure restart argument function.
class TestDatabaseTransfer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void pack_data();
    void pack();
    void packPasswordDialogCancelled();

    void restartArguments_data();
    void restartArguments();
    void unpack_data();
    void unpack();
    void unpackCannotPlaceFile();

private:
    // init deletes this file, so each test sees only the output of its own restart.
    QString recorderOutput() const { return m_dir.filePath(QStringLiteral("restart-args")); }

    // The test log lives for the whole test case and is released in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_log;
    QTemporaryDir m_dir;
    QString m_recorder;
};

// Application name, configured user, test log and recorder script are set up once and shared by
// every test.
void TestDatabaseTransfer::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    registerConfiguredUsersProvider();
    configuredUsers() = {{storageKey, user}};
    m_log = std::make_unique<TestDatabase>();
    QVERIFY(m_log->isValid());

    m_recorder = m_dir.filePath(QStringLiteral("recorder.sh"));
    // The script prints each argument on its own line into a .tmp file and then renames it. The
    // test, which polls for the final name, therefore never reads a half-written list.
    QVERIFY(writeFile(m_recorder, QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                                      .arg(recorderOutput())
                                      .toUtf8()));
    // Owner execute permission is required so that restartApplication can launch the script.
    QVERIFY(QFile::setPermissions(m_recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestDatabaseTransfer::init()
{
    // The secret is stored again before each test because a successful pack may have deleted it.
    // Leftover pending import state and recorder output are cleared so rows cannot affect each
    // other.
    QCOMPARE(CredentialStore::instance()->savePassword(storageKey, user, secret), 0);
    CredentialStore::instance()->deleteImportPassphrase();
    QFile::remove(LogDatabase::pendingImportFilePath());
    QFile::remove(PlatformParameterManager::pendingParamsFilePath());
    QFile::remove(recorderOutput());
}

void TestDatabaseTransfer::cleanupTestCase()
{
    m_log.reset();
}

void TestDatabaseTransfer::pack_data()
{
    // The target is made relative to a fresh output directory in pack. The written column is what
    // must appear there.
    QTest::addColumn<QString>("target");        // typed into the save dialog; empty: cancelled
    QTest::addColumn<QString>("written");       // the pack's path; empty: none
    QTest::addColumn<bool>("deletePasswords");
    QTest::addColumn<QString>("tempDir");       // "bad": no file can be created in the temporary directory
    QTest::addColumn<QString>("message");

    // Extension rule traced by the rows: 'log' becomes 'log.dbe', 'log.DBE' stays as it is, and
    // 'log.db' becomes 'log.db.dbe'.
    QTest::newRow("done, extension appended") << "log" << "log.dbe" << false << "" << "Database successfully dumped to";
    QTest::newRow("done, upper-case extension kept")
        << "log.DBE" << "log.DBE" << false << "" << "Database successfully dumped to";
    QTest::newRow("done, other extension") << "log.db" << "log.db.dbe" << true << ""
                                           << "Database successfully dumped to";
    QTest::newRow("done, passwords deleted") << "gone.dbe" << "gone.dbe" << true << ""
                                             << "Database successfully dumped to";
    QTest::newRow("file dialog cancelled") << "" << "" << true << "" << "";
    // TMPDIR is pointed at /proc only while the file dialog is answered, so the password step is
    // unaffected.
    QTest::newRow("no temporary file") << "t.dbe" << "" << true << "bad" << "Failed to create temporary file.";
    // missing-dir does not exist in the output directory, so the gzip cannot be written. The
    // secret must survive even though deletePasswords is set.
    QTest::newRow("compression failed, passwords kept")
        << "missing-dir/x.dbe" << "" << true << "" << "Failed to compress the database.";
}

// Runs showDumpDB once per row. Afterwards it checks the window count and titles, the final
// message, that the live log holds neither transient row, that no temporary file leaked, and, on
// success, the pack contents and the keyring.
void TestDatabaseTransfer::pack()
{
    QFETCH(QString, target);
    QFETCH(QString, written);
    QFETCH(bool, deletePasswords);
    QFETCH(QString, tempDir);
    QFETCH(QString, message);

    QTemporaryDir out;
    // An empty typed path makes answerFileDialog cancel.
    const QString typed = target.isEmpty() ? QString() : out.filePath(target);
    // This snapshot is taken before the operation, so any temporary file it leaves shows up as a
    // difference.
    const QStringList tempBefore = tempFiles();

    DialogAnswerer answerer;
    answerer.setMessageBoxButton(QMessageBox::Ok);
    // The previous TMPDIR is kept so it can be restored after showDumpDB returns, whichever row
    // ran.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    bool rowsWhileChoosing = false;
    // Any dialog that is not a file dialog is treated as the password dialog.
    answerer.setDialogHandler([&](QDialog *shown) {
        // The file dialog opens after the password dialog. Checking here proves that nothing is
        // written to the live log before the target is known.
        if (qobject_cast<QFileDialog *>(shown)) {
            // A kill while the operator chooses must find nothing of the pack in the live log.
            rowsWhileChoosing = liveRow(QStringLiteral("security/encryptedpasswords")).isValid()
                                || liveRow(QStringLiteral("sourceplatform")).isValid();
            QCOMPARE(shown->windowTitle(), QStringLiteral("Pack Data & Settings"));
            if (tempDir == QLatin1String("bad"))
                qputenv("TMPDIR", "/proc");   // a directory no one can create files in, root included
            answerFileDialog(shown, typed);
            return;
        }
        // The same passphrase goes into both fields so the confirmation matches. The deletion box
        // follows the row, then Ok is clicked.
        shown->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(passphrase);
        shown->findChild<QLineEdit *>(QStringLiteral("confirmEdit"))->setText(passphrase);
        shown->findChild<QCheckBox *>(QStringLiteral("deletePasswordsCheckBox"))->setChecked(deletePasswords);
        shown->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    DatabaseTransfer::showDumpDB(nullptr);
    // Restored right after the call, so the bad TMPDIR cannot reach later rows or tests.
    qputenv("TMPDIR", oldTmp);

    // Password dialog, file dialog, then the one message unless cancelled.
    QCOMPARE(answerer.answered().size(), message.isEmpty() ? 2 : 3);
    // Each window of the operation is titled with the menu text as the menu shows it.
    for (const DialogAnswerer::Answered &seen : answerer.answered())
        QCOMPARE(seen.title, QStringLiteral("Pack Data & Settings"));
    if (!message.isEmpty()) {
        // Only the prefix is compared here because the success text ends with the target path,
        // which is checked exactly further down.
        QVERIFY2(answerer.answered().last().text.startsWith(message), qPrintable(answerer.answered().last().text));
    }

    QVERIFY2(!rowsWhileChoosing, "the sealed credentials were in the live log while the target was chosen");
    // On every path the live log keeps neither transient row, and no temporary file stays.
    QVERIFY(!liveRow(QStringLiteral("security/encryptedpasswords")).isValid());
    QVERIFY(!liveRow(QStringLiteral("sourceplatform")).isValid());
    QCOMPARE(tempFiles(), tempBefore);

    // Only files count. Every failure row must leave the output directory empty and the keyring
    // secret untouched, even with deletePasswords set.
    const QStringList left = QDir(out.path()).entryList(QDir::Files);
    if (written.isEmpty()) {
        QCOMPARE(left, QStringList());
        QCOMPARE(CredentialStore::instance()->getPassword(storageKey, user), secret);
        return;
    }
    // Exactly one file, with the expected name after the extension rule.
    QCOMPARE(left, QStringList{written});
    QCOMPARE(answerer.answered().last().text,
             QStringLiteral("Database successfully dumped to\n%1").arg(out.filePath(written)));

    // The pack is gzip of a database that holds both rows, sealing the stored secret.
    const QString unpacked = out.filePath(QStringLiteral("unpacked.db"));
    QVERIFY(FileCompressor::gunzipFile(out.filePath(written), unpacked));
    QCOMPARE(TestDatabase::storedSetting(unpacked, QStringLiteral("sourceplatform")).toString(), LogDatabase::currentPlatform());
    QVERIFY(!TestDatabase::storedSetting(unpacked, QStringLiteral("security/encryptedpasswords")).toByteArray().isEmpty());
    const DatabaseInfo info = LogDatabase::instance()->inspectDatabase(unpacked);
    QVERIFY(info.valid);
    QVERIFY(info.hasPasswords);

    // Only a completed pack with the box ticked removes the secret.
    QCOMPARE(CredentialStore::instance()->getPassword(storageKey, user), deletePasswords ? QString() : secret);
}

// Rejecting the first window, the password dialog, ends the operation: one window, no row written,
// secret kept.
void TestDatabaseTransfer::packPasswordDialogCancelled()
{
    DialogAnswerer answerer;
    answerer.setDialogHandler([](QDialog *shown) { shown->reject(); });
    DatabaseTransfer::showDumpDB(nullptr);
    QCOMPARE(answerer.answered().size(), 1);
    QVERIFY(!liveRow(QStringLiteral("sourceplatform")).isValid());
    QCOMPARE(CredentialStore::instance()->getPassword(storageKey, user), secret);
}

// Rows trace the rule: the program path is dropped, every exact --import-pending is removed, and
// one is appended. For example, {tuvo, --import-pending, -n, test, --import-pending} gives {-n,
// test, --import-pending}. "--import-pending=1" is not an exact match, so it stays.
void TestDatabaseTransfer::restartArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("program only") << QStringList{"/usr/bin/tuvo"} << QStringList{"--import-pending"};
    QTest::newRow("option kept before") << QStringList{"/usr/bin/tuvo", "--debug"}
                                        << QStringList{"--debug", "--import-pending"};
    QTest::newRow("pending moved to the end") << QStringList{"/usr/bin/tuvo", "--import-pending", "--debug"}
                                              << QStringList{"--debug", "--import-pending"};
    QTest::newRow("pending twice")
        << QStringList{"/usr/bin/tuvo", "--import-pending", "-n", "test", "--import-pending"}
        << QStringList{"-n", "test", "--import-pending"};
    QTest::newRow("similar option kept") << QStringList{"/usr/bin/tuvo", "--import-pending=1"}
                                         << QStringList{"--import-pending=1", "--import-pending"};
}

void TestDatabaseTransfer::restartArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, expected);
    QCOMPARE(AppRestart::restartArguments(arguments), expected);
}

// platformAccepted answers the platform settings dialog, which only a pack from another platform
// brings up. prepared is the expected outcome.
void TestDatabaseTransfer::unpack_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("sealedWith");    // the pack's passphrase; empty: no credentials
    QTest::addColumn<bool>("platformAccepted");
    QTest::addColumn<bool>("leftovers");        // an earlier unpack left its files
    QTest::addColumn<bool>("prepared");

    const QString here = LogDatabase::currentPlatform();
    QTest::newRow("same platform") << here << "" << true << false << true;
    QTest::newRow("same platform, credentials") << here << "pack pass" << true << false << true;
    QTest::newRow("same platform, old import replaced") << here << "" << true << true << true;
    QTest::newRow("other platform") << "Windows" << "pack pass" << true << false << true;
    QTest::newRow("other platform, old import replaced") << "Windows" << "" << true << true << true;
    // Cancelling the platform dialog must leave no import prepared, and earlier leftovers must
    // stay as they were.
    QTest::newRow("other platform, cancelled") << "Windows" << "pack pass" << false << false << false;
    QTest::newRow("other platform, cancelled, old import kept") << "Windows" << "" << false << true << false;
}

// Builds a pack, runs showLoadDB through its dialogs, then checks which dialogs appeared, the
// pending files, the import passphrase, and the recorded restart arguments.
void TestDatabaseTransfer::unpack()
{
    QFETCH(QString, platform);
    QFETCH(QString, sealedWith);
    QFETCH(bool, platformAccepted);
    QFETCH(bool, leftovers);
    QFETCH(bool, prepared);

    QTemporaryDir work;
    // Besides the platform and optional credentials, the pack holds a tqsl path. For a foreign
    // pack, the test expects it to be the only parameter saved.
    QStringList statements = packedOn(platform, sealedWith);
    statements << QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES "
                                 "('services/lotw/callbook/tqsl', 'C:/TrustedQSL/tqsl.exe')");
    const QString packPath = work.filePath(QStringLiteral("move.dbe"));
    QVERIFY(makePack(packPath, statements));

    const QString pendingPath = LogDatabase::pendingImportFilePath();
    const QString paramsPath = PlatformParameterManager::pendingParamsFilePath();
    // Leftovers simulate an import prepared earlier: a pending file, a parameter file and a stored
    // passphrase.
    if (leftovers) {
        QVERIFY(writeFile(pendingPath, "old pending"));
        QVERIFY(writeFile(paramsPath, "{\"parameters\":[]}"));
        QVERIFY(CredentialStore::instance()->saveImportPassphrase(QStringLiteral("old pass")));
    }
    const QStringList tempBefore = tempFiles();

    DialogAnswerer answerer;
    QStringList shown;
    answerer.setDialogHandler([&](QDialog *dialog) {
        // Class names are recorded in order, so the test checks both which dialogs appeared and
        // their sequence.
        shown << QString::fromLatin1(dialog->metaObject()->className());
        if (auto *load = qobject_cast<LoadDatabaseDialog *>(dialog)) {
            // The pack is loaded directly rather than through a file dialog. An empty passphrase
            // is typed for packs without credentials.
            load->loadFile(packPath);
            load->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(sealedWith);
            load->accept();
            return;
        }
        if (!platformAccepted) {
            dialog->reject();
            return;
        }
        auto *table = dialog->findChild<QTableWidget *>(QStringLiteral("settingsTable"));
        // The new value is typed into the edit inside column 1 of the first table row. The test
        // later expects it as the saved newValue.
        table->cellWidget(0, 1)->findChild<QLineEdit *>(QStringLiteral("lineEdit_0"))->setText(QStringLiteral("/usr/bin/tqsl"));
        dialog->accept();
    });
    int restarts = 0;
    // The restart callback counts calls and launches the recorder script in place of the real
    // program.
    DatabaseTransfer::showLoadDB(nullptr, [&] {
        ++restarts;
        AppRestart::restartApplication(m_recorder);
    });

    // The platform dialog appears only when the pack's platform differs from this one.
    const bool foreign = platform != LogDatabase::currentPlatform();
    const QStringList expectedDialogs = foreign ? QStringList{"LoadDatabaseDialog", "PlatformSettingsDialog"}
                                                : QStringList{"LoadDatabaseDialog"};
    QCOMPARE(shown, expectedDialogs);
    QCOMPARE(answerer.answered().size(), shown.size());
    // No temporary file may remain, whether the import was prepared or cancelled.
    QCOMPARE(tempFiles(), tempBefore);

    if (!prepared) {
        QCOMPARE(restarts, 0);
        // An earlier prepared import stays as it was.
        QCOMPARE(QFile::exists(pendingPath), leftovers);
        QCOMPARE(QFile::exists(paramsPath), leftovers);
        QCOMPARE(CredentialStore::instance()->getImportPassphrase(), leftovers ? QStringLiteral("old pass") : QString());
        return;
    }

    // Exactly one restart. The pending file is the pack's database with the pack's platform, and
    // the parameter file exists only for a foreign pack.
    QCOMPARE(restarts, 1);
    QCOMPARE(LogDatabase::instance()->inspectDatabase(pendingPath).platform, platform);
    QCOMPARE(QFile::exists(paramsPath), foreign);
    if (foreign) {
        const QList<PlatformParameter> saved = PlatformParameterManager::loadParametersFromFile(paramsPath);
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.at(0).newValue, QStringLiteral("/usr/bin/tqsl"));
    }
    // The stored import passphrase is the one typed, replacing any old one. It is empty when the
    // pack had no credentials.
    QCOMPARE(CredentialStore::instance()->getImportPassphrase(), sealedWith);

    // The script runs as a separate process, so the test waits up to 10000 ms for its output file.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recorderOutput()), 10000);
    QFile recorded(recorderOutput());
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    // One argument per line. The last must be --import-pending, and it must appear only once.
    const QStringList args = QString::fromUtf8(recorded.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!args.isEmpty());
    QCOMPARE(args.last(), QStringLiteral("--import-pending"));
    QCOMPARE(args.count(QStringLiteral("--import-pending")), 1);
}

// A pending path that cannot be replaced must make preparation fail without a restart, without a
// parameter file or passphrase left behind, and without temporary files.
void TestDatabaseTransfer::unpackCannotPlaceFile()
{
    QTemporaryDir work;
    const QString packPath = work.filePath(QStringLiteral("move.dbe"));
    QVERIFY(makePack(packPath, packedOn(QStringLiteral("Windows"), QStringLiteral("pack pass"))));

    // A directory with content where the pending file belongs: it can be neither removed nor
    // replaced.
    const QString pendingPath = LogDatabase::pendingImportFilePath();
    // mkpath makes pendingPath a directory with a child, so it is not empty.
    QVERIFY(QDir().mkpath(pendingPath + QStringLiteral("/keep")));
    const QStringList tempBefore = tempFiles();

    DialogAnswerer answerer;
    answerer.setDialogHandler([&](QDialog *dialog) {
        if (auto *load = qobject_cast<LoadDatabaseDialog *>(dialog)) {
            load->loadFile(packPath);
            load->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(QStringLiteral("pack pass"));
            load->accept();
            return;
        }
        // Here lineEdit_0 is searched across the whole dialog instead of inside the table cell.
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit_0"))->setText(QStringLiteral("/usr/bin/tqsl"));
        dialog->accept();
    });
    int restarts = 0;
    // The callback only counts, so nothing is launched if preparation wrongly succeeds.
    DatabaseTransfer::showLoadDB(nullptr, [&] { ++restarts; });

    QCOMPARE(restarts, 0);
    // Three windows: the load dialog, the platform dialog, and the error message that ends the
    // operation.
    QCOMPARE(answerer.answered().size(), 3);
    QCOMPARE(answerer.answered().last().title, QStringLiteral("Unpack Data & Settings"));
    QCOMPARE(answerer.answered().last().text, QStringLiteral("Failed to prepare database for import."));
    QVERIFY(!QFile::exists(PlatformParameterManager::pendingParamsFilePath()));
    QCOMPARE(CredentialStore::instance()->getImportPassphrase(), QString());
    QCOMPARE(tempFiles(), tempBefore);
    // The blocking directory is still there after the failure. It is removed here so later runs
    // start without it.
    QVERIFY(QFileInfo(pendingPath).isDir());
    QVERIFY(QDir(pendingPath).removeRecursively());
}

QTEST_MAIN(TestDatabaseTransfer)
#include "tst_databasetransfer.moc"
