#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include "core/appguard.h"

class TestAppGuard : public QObject
{
    Q_OBJECT
private slots:
    void keyHashes_data();
    void keyHashes();
    void secondGuardIsRefusedUntilRelease();
    void guardThatNeverHeldOnlyReleases();
    void deadCopyWithoutKeyFileDoesNotBlock();
};

void TestAppGuard::keyHashes_data()
{
    QTest::addColumn<QString>("salt");
    QTest::addColumn<QString>("expected");
    QTest::newRow("semaphore") << "_memLockKey" << "81d06ae80bb7e8028be410e89d1d26e948d8c21e";
    QTest::newRow("segment") << "_sharedmemKey" << "05d25d882791bc6dafadc22c99b4dd588e8e26e2";
}

void TestAppGuard::keyHashes()
{
    QFETCH(QString, salt);
    QFETCH(QString, expected);
    QCOMPARE(AppGuard::generateKeyHash(QStringLiteral("Tuvo"), salt), expected);
}

void TestAppGuard::secondGuardIsRefusedUntilRelease()
{
    const QString key = QStringLiteral("TuvoGuardTest");
    AppGuard first(key);
    QVERIFY(first.tryToRun());
    QVERIFY(!first.isAnotherRunning());

    {
        AppGuard second(key);
        QVERIFY(second.isAnotherRunning());
        QVERIFY(!second.tryToRun());
    }
    // The refused guard's check must not have taken the segment from the first.
    {
        AppGuard third(key);
        QVERIFY(!third.tryToRun());
    }

    first.release();
    AppGuard fourth(key);
    QVERIFY(!fourth.isAnotherRunning());
    QVERIFY(fourth.tryToRun());
}

void TestAppGuard::guardThatNeverHeldOnlyReleases()
{
    const QString key = QStringLiteral("TuvoGuardIdle");
    {
        AppGuard idle(key);
        idle.release();
    }
    AppGuard next(key);
    QVERIFY(next.tryToRun());
}

// A copy killed while it ran leaves its segment behind; when the temporary directory is cleaned
// afterwards, the next start finds no key file, and the file it makes comes back on the same inode
// and so to the same segment key. Such a start must not be refused as a second copy.
void TestAppGuard::deadCopyWithoutKeyFileDoesNotBlock()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    const auto restore = qScopeGuard([&oldTmp] { qputenv("TMPDIR", oldTmp); });
    const QString key = QStringLiteral("TuvoGuardDeadCopy");

    for (int round = 0; round < 3; ++round) {
        const pid_t copy = fork();
        if (copy == 0) {
            AppGuard dying(key);
            _exit(dying.tryToRun() ? 0 : 1);   // ends without detaching, like a killed copy
        }
        QVERIFY(copy > 0);
        int status = 0;
        QCOMPARE(waitpid(copy, &status, 0), copy);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);

        const QDir dir(tmp.path());
        for (const QString &file : dir.entryList(QDir::Files))
            QVERIFY(QFile::remove(dir.filePath(file)));

        AppGuard next(key);
        QVERIFY2(next.tryToRun(), qPrintable(QStringLiteral("round %1").arg(round)));
        // The new holder still refuses a second copy.
        AppGuard second(key);
        QVERIFY(!second.tryToRun());
        next.release();
    }
}

QTEST_GUILESS_MAIN(TestAppGuard)
#include "tst_appguard.moc"
