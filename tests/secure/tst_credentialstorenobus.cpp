// The credential store with no Secret Service reachable: reads give an empty text and writes
// report failure, without any box that would stop the caller; each failure is announced with
// the entry asked for and the store's reason, which stays readable until a call succeeds.

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "common/dialoganswerer.h"
#include "core/credentialstore.h"

class TestCredentialStoreNoBus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void failuresAreAnnounced_data();
    void failuresAreAnnounced();
    void deleteStaysSilent();
    void unaskedUseOnlyLogs_data();
    void unaskedUseOnlyLogs();

private:
    DialogAnswerer *m_answerer = nullptr;
};

void TestCredentialStoreNoBus::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"), "needs a process without a session bus");
    // With a display, D-Bus would autolaunch a bus and could activate a keyring on it.
    qunsetenv("DISPLAY");
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_answerer = new DialogAnswerer(this);
}

void TestCredentialStoreNoBus::failuresAreAnnounced_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("storageKey");

    QTest::newRow("read") << false << "eQSL";
    QTest::newRow("write") << true << "LoTW";
    QTest::newRow("read again") << false << "HamQTH";
}

void TestCredentialStoreNoBus::failuresAreAnnounced()
{
    QFETCH(bool, write);
    QFETCH(QString, storageKey);
    CredentialStore *store = CredentialStore::instance();

    m_answerer->clear();
    QSignalSpy unreachable(store, &CredentialStore::storeUnreachable);
    if (write)
        QCOMPARE(store->savePassword(storageKey, QStringLiteral("op1"), QStringLiteral("secret")), 1);
    else
        QCOMPARE(store->getPassword(storageKey, QStringLiteral("op1")), QString());

    // Nothing waits for an answer: no box at all, modal or not.
    QVERIFY(m_answerer->answered().isEmpty());
    QCOMPARE(unreachable.count(), 1);
    QCOMPARE(unreachable.first().at(0).toString(), storageKey);
    const QString reason = unreachable.first().at(1).toString();
    QVERIFY(!reason.isEmpty());
    QVERIFY(!reason.contains(QLatin1String("secret")));
    QCOMPARE(store->unreachableReason(), reason);
}

void TestCredentialStoreNoBus::deleteStaysSilent()
{
    m_answerer->clear();
    CredentialStore::instance()->deletePassword(QStringLiteral("eQSL"), QStringLiteral("op1"));
    CredentialStore::instance()->deleteImportPassphrase();
    QVERIFY(m_answerer->answered().isEmpty());
}

// What runs without the operator asking (a list refreshed at start) must not stop on a box.
void TestCredentialStoreNoBus::unaskedUseOnlyLogs_data()
{
    QTest::addColumn<bool>("write");
    QTest::newRow("read") << false;
    QTest::newRow("write") << true;
}

void TestCredentialStoreNoBus::unaskedUseOnlyLogs()
{
    QFETCH(bool, write);
    CredentialStore *store = CredentialStore::instance();
    const auto quietly = CredentialStore::FailureReport::LogOnly;

    m_answerer->clear();
    if (write)
        QCOMPARE(store->savePassword(QStringLiteral("ClublogAppKey"), QStringLiteral("application"),
                                     QStringLiteral("secret"), quietly),
                 1);
    else
        QCOMPARE(store->getPassword(QStringLiteral("ClublogAppKey"), QStringLiteral("application"), quietly), QString());
    QVERIFY(m_answerer->answered().isEmpty());
}

QTEST_MAIN(TestCredentialStoreNoBus)
#include "tst_credentialstorenobus.moc"
