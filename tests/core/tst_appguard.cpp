#include <QTest>

#include "core/appguard.h"

class TestAppGuard : public QObject
{
    Q_OBJECT
private slots:
    void keyHashes_data();
    void keyHashes();
    void secondGuardIsRefusedUntilRelease();
    void guardThatNeverHeldOnlyReleases();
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

QTEST_GUILESS_MAIN(TestAppGuard)
#include "tst_appguard.moc"
