// Packing the live log onto a disk that is too small, made for real: the target, or the temporary
// folder where the log is copied first, lies on a tmpfs of the test's own mount namespace, sized
// below what goes there. Whatever part fits, the operator is told it failed, no file (or only the
// earlier pack of that name) is left, and the stored passwords stay in the real keyring even
// though their deletion was asked for.

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/privatemounts.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "packfixture.h"
#include "secure/securetestutil.h"
#include "ui/databasetransfer.h"

namespace {
const QString storageKey = QStringLiteral("clublog");
const QString user = QStringLiteral("DL1ABC");
const QString secret = QStringLiteral("club secret");
const QString passphrase = QStringLiteral("move me");
constexpr qint64 pageBytes = 4096;

// Runs the pack command, answering its dialogs: the passphrase with deletion of the stored
// passwords asked for, then target in the save dialog. Returns the texts of the message boxes.
QStringList pack(const QString &target)
{
    bool fileAnswered = false;
    DialogAnswerer answerer;
    // Yes to the save dialog's question whether to replace an existing file; the pack's own
    // boxes have OK alone, which the answerer then presses.
    answerer.setMessageBoxButton(QMessageBox::Yes);
    answerer.setDialogHandler([&](QDialog *shown) {
        if (qobject_cast<QFileDialog *>(shown)) {
            // Answered once, from the event loop: its question whether to replace the file
            // runs a loop of its own, in which the answerer must be free to answer it.
            if (!fileAnswered)
                QTimer::singleShot(0, shown, [shown, target] { answerFileDialog(shown, target); });
            fileAnswered = true;
            return;
        }
        shown->findChild<QLineEdit *>(QStringLiteral("passwordEdit"))->setText(passphrase);
        shown->findChild<QLineEdit *>(QStringLiteral("confirmEdit"))->setText(passphrase);
        shown->findChild<QCheckBox *>(QStringLiteral("deletePasswordsCheckBox"))->setChecked(true);
        shown->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    DatabaseTransfer::showDumpDB(nullptr);
    QStringList texts;
    for (const DialogAnswerer::Answered &seen : answerer.answered()) {
        if (seen.className == QLatin1String("QMessageBox") && !seen.text.contains(QLatin1String("already exists")))
            texts << seen.text;
    }
    return texts;
}
} // namespace

class TestPackFullDisk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void packDoesNotFit_data();
    void packDoesNotFit();
    void copyDoesNotFitInTheTemporaryFolder_data();
    void copyDoesNotFitInTheTemporaryFolder();

private:
    std::unique_ptr<TestDatabase> m_log;
    QTemporaryDir m_work;
    QString m_disk;
    qint64 m_packBytes = 0;
    int m_rows = 0;
};

void TestPackFullDisk::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    registerConfiguredUsersProvider();
    configuredUsers() = {{storageKey, user}};
    m_log = std::make_unique<TestDatabase>();
    QVERIFY(m_log->isValid());
    QVERIFY(m_work.isValid());
    QCOMPARE(CredentialStore::instance()->savePassword(storageKey, user, secret), 0);

    // The size of this log's pack on a disk with room: the rows below leave less room than that.
    const QString roomy = m_work.filePath(QStringLiteral("roomy.dbe"));
    QCOMPARE(pack(roomy).value(0), QStringLiteral("Database successfully dumped to\n%1").arg(roomy));
    QCOMPARE(CredentialStore::instance()->getPassword(storageKey, user), QString());
    m_packBytes = QFileInfo(roomy).size();
    QVERIFY2(m_packBytes > 8 * pageBytes, "the pack is too small to be cut at several places");
    qInfo("a pack of this log takes %lld bytes", m_packBytes);
}

void TestPackFullDisk::init()
{
    QCOMPARE(CredentialStore::instance()->savePassword(storageKey, user, secret), 0);
    m_disk = m_work.filePath(QStringLiteral("disk-%1").arg(++m_rows));
    QVERIFY(QDir().mkpath(m_disk));
}

void TestPackFullDisk::cleanup()
{
    unmountSmallDisk(m_disk);
}

void TestPackFullDisk::cleanupTestCase()
{
    CredentialStore::instance()->deletePassword(storageKey, user);
    m_log.reset();
}

void TestPackFullDisk::packDoesNotFit_data()
{
    QTest::addColumn<qint64>("missingBytes");   // at least this much of the pack does not fit
    QTest::addColumn<bool>("earlierPack");      // a pack of the same name is on the disk

    // The pack's size varies by a few hundred bytes from one pack to the next (the sealed
    // credentials carry random padding): the room left is counted in whole pages below that.
    QTest::newRow("all but its last bytes fit") << qint64(1024) << false;
    QTest::newRow("all but its last pages fit") << qint64(3 * pageBytes) << false;
    QTest::newRow("half of it fits") << qint64(-2) << false;
    QTest::newRow("nothing fits") << qint64(-1) << false;
    QTest::newRow("all but its last bytes fit, earlier pack kept") << qint64(1024) << true;
}

void TestPackFullDisk::packDoesNotFit()
{
    QFETCH(qint64, missingBytes);
    QFETCH(bool, earlierPack);

    qint64 room = 0;
    if (missingBytes == -1)
        room = pageBytes;   // a tmpfs of size 0 would have no limit at all
    else if (missingBytes == -2)
        room = m_packBytes / 2 / pageBytes * pageBytes;
    else
        room = (m_packBytes - missingBytes) / pageBytes * pageBytes;
    QByteArray earlier;
    if (earlierPack) {
        earlier = QByteArray(int(3 * pageBytes), Qt::Uninitialized);
        for (char &c : earlier)
            c = char(QRandomGenerator::global()->bounded(256));
    }
    QString why;
    QVERIFY2(mountSmallDisk(m_disk, room + earlier.size(), &why), qPrintable(why));
    const QString target = QDir(m_disk).filePath(QStringLiteral("log.dbe"));
    if (earlierPack)
        QVERIFY(writeFile(target, earlier));
    const QStringList tempBefore = tempFiles();

    const QStringList boxes = pack(target);

    QCOMPARE(boxes, QStringList{QStringLiteral("Failed to compress the database.")});
    QCOMPARE(CredentialStore::instance()->getPassword(storageKey, user), secret);
    QCOMPARE(QDir(m_disk).entryList(QDir::Files | QDir::Hidden),
             earlierPack ? QStringList{QStringLiteral("log.dbe")} : QStringList());
    if (earlierPack) {
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY2(kept.readAll() == earlier, "the earlier pack was changed");
    }
    QVERIFY(!TestDatabase::storedSetting(m_log->dbPath(), QStringLiteral("security/encryptedpasswords")).isValid());
    QVERIFY(!TestDatabase::storedSetting(m_log->dbPath(), QStringLiteral("sourceplatform")).isValid());
    QCOMPARE(tempFiles(), tempBefore);
}

void TestPackFullDisk::copyDoesNotFitInTheTemporaryFolder_data()
{
    QTest::addColumn<int>("roomPercent");   // of the log's size; 0: a single page

    QTest::newRow("one page fits") << 0;
    QTest::newRow("a quarter of the log fits") << 25;
    QTest::newRow("half of the log fits") << 50;
    QTest::newRow("all but its last pages fit") << 99;
}

void TestPackFullDisk::copyDoesNotFitInTheTemporaryFolder()
{
    QFETCH(int, roomPercent);

    QSqlQuery size;
    QVERIFY(size.exec(QStringLiteral("SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()"))
            && size.next());
    const qint64 logBytes = size.value(0).toLongLong();
    size.finish();
    QVERIFY2(logBytes > 8 * pageBytes, "the log is too small to be cut at several places");
    const qint64 room = roomPercent == 0 ? pageBytes
                                         : qMax(pageBytes, logBytes * roomPercent / 100 / pageBytes * pageBytes);
    QVERIFY(room < logBytes);
    QString why;
    QVERIFY2(mountSmallDisk(m_disk, room, &why), qPrintable(why));
    const QString target = m_work.filePath(QStringLiteral("pack-%1.dbe").arg(m_rows));

    QStringList boxes;
    {
        const QByteArray oldTmpDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_disk));
        const auto restore = qScopeGuard([&oldTmpDir] { qputenv("TMPDIR", oldTmpDir); });
        QCOMPARE(QDir::tempPath(), m_disk);
        boxes = pack(target);
        QCOMPARE(tempFiles(), QStringList());
    }

    QCOMPARE(boxes, QStringList{QStringLiteral("Failed to dump the database.")});
    QVERIFY(!QFile::exists(target));
    QCOMPARE(CredentialStore::instance()->getPassword(storageKey, user), secret);
    QVERIFY(!TestDatabase::storedSetting(m_log->dbPath(), QStringLiteral("security/encryptedpasswords")).isValid());
    QVERIFY(!TestDatabase::storedSetting(m_log->dbPath(), QStringLiteral("sourceplatform")).isValid());
}

int main(int argc, char *argv[])
{
    QString why;
    if (!enterPrivateMounts(&why)) {
        qCritical("cannot make a mount namespace: %s", qPrintable(why));
        return 1;
    }
    QApplication app(argc, argv);
    TestPackFullDisk test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_packfulldisk.moc"
