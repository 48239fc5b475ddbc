// The credential store with no Secret Service reachable: every failure is shown to the user,
// reads give an empty text and writes report failure.

#include <QApplication>
#include <QTest>

#include "common/dialoganswerer.h"
#include "core/credentialstore.h"

class TestCredentialStoreNoBus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void failuresAreShown_data();
    void failuresAreShown();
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

void TestCredentialStoreNoBus::failuresAreShown_data()
{
    QTest::addColumn<bool>("write");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("read") << false << "Cannot get a password for eQSL from the Credential Store<p>";
    QTest::newRow("write") << true << "Cannot save a password for eQSL to the Credential Store<p>";
}

void TestCredentialStoreNoBus::failuresAreShown()
{
    QFETCH(bool, write);
    QFETCH(QString, expectedText);
    CredentialStore *store = CredentialStore::instance();

    m_answerer->clear();
    if (write)
        QCOMPARE(store->savePassword(QStringLiteral("eQSL"), QStringLiteral("op1"), QStringLiteral("secret")), 1);
    else
        QCOMPARE(store->getPassword(QStringLiteral("eQSL"), QStringLiteral("op1")), QString());

    QCOMPARE(m_answerer->answered().size(), 1);
    const DialogAnswerer::Answered box = m_answerer->answered().at(0);
    QCOMPARE(box.title, QStringLiteral("Tuvo Critical"));
    QVERIFY2(box.text.startsWith(expectedText), qPrintable(box.text));
    QVERIFY(box.text.size() > expectedText.size());   // the store's own reason follows
    QVERIFY(!box.text.contains(QLatin1String("secret")));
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
