// The service accounts (HamQTH, QRZ.com, LoTW, eQSL, Club Log) in a real Secret Service: saving under a new user
// name leaves no orphaned password behind, the QRZ.com logbook keys, and deleting all credentials
// reaches every entry of every service through the credential registry.

#include <memory>

#include <QTest>

#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "service/clublog/clublogbase.h"
#include "service/eqsl/eqslbase.h"
#include "service/hamqth/hamqthbase.h"
#include "service/lotw/lotwbase.h"
#include "service/qrzcom/qrzbase.h"

namespace {

QString stored(const QString &key, const QString &user)
{
    return CredentialStore::instance()->getPassword(key, user);
}

} // namespace

class TestServiceCredentials : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void newUserNameRemovesTheOldEntry_data();
    void newUserNameRemovesTheOldEntry();
    void qrzLogbookKeys();
    void deleteAllPasswords();

private:
    std::unique_ptr<TestDatabase> m_db;
    DialogAnswerer *m_answerer = nullptr;
};

// The answerer is created once with the test object as parent, so it collects dialogs during every
// test function; cleanup checks it after each one.
void TestServiceCredentials::initTestCase()
{
    // The credential store names its entries after the application.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    // Qt skips every test function when initTestCase fails, so an invalid database stops the whole
    // run here.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_answerer = new DialogAnswerer(this);
}

// cleanup runs after each test function and each data row, so a dialog raised anywhere is reported
// against the step that raised it; value(0) yields an empty entry instead of an out-of-range
// access when the list is empty.
void TestServiceCredentials::cleanup()
{
    // No credential store call may end in an error box.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
}

// Each row holds the key the service saves under; stored() reads the store directly by this key,
// so "QRZCOM" and "Clublog" must match the services' own keys exactly.
void TestServiceCredentials::newUserNameRemovesTheOldEntry_data()
{
    QTest::addColumn<QString>("key");

    QTest::newRow("HamQTH") << "HamQTH";
    QTest::newRow("QRZ.com") << "QRZCOM";
    QTest::newRow("LoTW") << "LoTW";
    QTest::newRow("eQSL") << "eQSL";
    QTest::newRow("Club Log") << "Clublog";
}

void TestServiceCredentials::newUserNameRemovesTheOldEntry()
{
    QFETCH(QString, key);

    // The final else covers the "QRZCOM" row; a QVERIFY inside the lambda returns only from the
    // lambda, so the test body keeps running after a failed save.
    const auto save = [key](const QString &user, const QString &password) {
        if (key == QLatin1String("HamQTH"))
            QVERIFY(HamQTHBase::saveUsernamePassword(user, password));
        else if (key == QLatin1String("LoTW"))
            QVERIFY(LotwBase::saveUsernamePassword(user, password));
        else if (key == QLatin1String("eQSL"))
            QVERIFY(EQSLBase::saveUsernamePassword(user, password));
        else if (key == QLatin1String("Clublog"))
            QVERIFY(ClubLogBase::saveUsernamePassword(user, password));
        else
            QVERIFY(QRZBase::saveUsernamePassword(user, password));
    };
    // Each service reads its password under its currently configured user name; QRZBase takes that
    // name as an argument, so getUsername() is passed in.
    const auto current = [key] {
        if (key == QLatin1String("HamQTH"))
            return HamQTHBase::getPasswd();
        if (key == QLatin1String("LoTW"))
            return LotwBase::getPasswd();
        if (key == QLatin1String("eQSL"))
            return EQSLBase::getPasswd();
        if (key == QLatin1String("Clublog"))
            return ClubLogBase::getPasswd();
        return QRZBase::getPasswd(QRZBase::getUsername());
    };
    // Club Log's account name is read through getEmail, which is why its row uses the same plain
    // strings as the other services.
    const auto user = [key] {
        if (key == QLatin1String("HamQTH"))
            return HamQTHBase::getUsername();
        if (key == QLatin1String("LoTW"))
            return LotwBase::getUsername();
        if (key == QLatin1String("eQSL"))
            return EQSLBase::getUsername();
        if (key == QLatin1String("Clublog"))
            return ClubLogBase::getEmail();
        return QRZBase::getUsername();
    };

    save(QStringLiteral("first"), QStringLiteral("pw-1"));
    QCOMPARE(user(), QStringLiteral("first"));
    QCOMPARE(current(), QStringLiteral("pw-1"));
    // The first save must update both the setting (user()) and the store entry under "first".
    QCOMPARE(stored(key, QStringLiteral("first")), QStringLiteral("pw-1"));

    // The same user name keeps its entry, with the new password.
    save(QStringLiteral("first"), QStringLiteral("pw-2"));
    QCOMPARE(stored(key, QStringLiteral("first")), QStringLiteral("pw-2"));

    // Another user name (case counts) takes the old entry away.
    save(QStringLiteral("First"), QStringLiteral("pw-3"));
    // "first" and "First" are separate entries: the old one must be gone, while current() finds
    // "pw-3" under the new name.
    QCOMPARE(stored(key, QStringLiteral("first")), QString());
    QCOMPARE(current(), QStringLiteral("pw-3"));

    // An empty password stores nothing, but the old entry still goes.
    save(QStringLiteral("second"), QString());
    // The "First" entry from the step before is removed even though nothing is written for
    // "second", so current() then finds no password at all.
    QCOMPARE(stored(key, QStringLiteral("First")), QString());
    QCOMPARE(user(), QStringLiteral("second"));
    QCOMPARE(current(), QString());

    // The user name is read trimmed from the settings.
    save(QStringLiteral("third"), QStringLiteral("pw-4"));
    // The setting is overwritten behind the service with padding; current() still returns "pw-4"
    // only if the lookup trims " third " to "third" before reading the store.
    if (key == QLatin1String("HamQTH"))
        QVERIFY(LogParam::setHamQTHUsername(QStringLiteral(" third ")));
    else if (key == QLatin1String("LoTW"))
        QVERIFY(LogParam::setLotwUsername(QStringLiteral(" third ")));
    else if (key == QLatin1String("eQSL"))
        QVERIFY(LogParam::setEqslUsername(QStringLiteral(" third ")));
    else if (key == QLatin1String("Clublog"))
        QVERIFY(LogParam::setClubLogRegEmail(QStringLiteral(" third ")));
    else
        QVERIFY(LogParam::setQRZUsername(QStringLiteral(" third ")));
    QCOMPARE(current(), QStringLiteral("pw-4"));
}

// QRZ logbook keys live under their own store key, one entry per callsign, with "logbookapi"
// holding the default key; each callsign's entry changes independently of the others.
void TestServiceCredentials::qrzLogbookKeys()
{
    const QString api = QStringLiteral("QRZCOMAPI");
    QCOMPARE(QRZBase::getInternalAPIUsername(), QStringLiteral("logbookapi"));
    QVERIFY(QRZBase::saveLogbookAPIKey(QStringLiteral("KEY-DEFAULT"), QRZBase::getInternalAPIUsername()));
    QVERIFY(QRZBase::saveLogbookAPIKey(QStringLiteral("KEY-1"), QStringLiteral("OK1ABC")));
    QCOMPARE(QRZBase::getLogbookAPIKey(QStringLiteral("logbookapi")), QStringLiteral("KEY-DEFAULT"));
    QCOMPARE(QRZBase::getLogbookAPIKey(QStringLiteral("OK1ABC")), QStringLiteral("KEY-1"));
    QVERIFY(QRZBase::saveLogbookAPIKey(QStringLiteral("KEY-2"), QStringLiteral("OK1ABC")));
    // A second save for the same callsign overwrites the entry with the new key.
    QCOMPARE(stored(api, QStringLiteral("OK1ABC")), QStringLiteral("KEY-2"));
    // An empty key removes the entry.
    QVERIFY(QRZBase::saveLogbookAPIKey(QString(), QStringLiteral("OK1ABC")));
    QCOMPARE(stored(api, QStringLiteral("OK1ABC")), QString());
    // Removing one callsign's key leaves the default entry in place.
    QCOMPARE(QRZBase::getLogbookAPIKey(QStringLiteral("logbookapi")), QStringLiteral("KEY-DEFAULT"));
    // Removes the default key so it does not remain in the real store after this test.
    QVERIFY(QRZBase::saveLogbookAPIKey(QString(), QRZBase::getInternalAPIUsername()));
}

// Fills every kind of entry the registry covers: one password per service, the default QRZ logbook
// key and the keys of the callsigns listed in setLogbookAPIAddlCallsigns. "OK9OLD" gets a key but
// is not listed, so it shows what the registry cannot reach.
void TestServiceCredentials::deleteAllPasswords()
{
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("hq"), QStringLiteral("pw-hq")));
    QVERIFY(QRZBase::saveUsernamePassword(QStringLiteral("qz"), QStringLiteral("pw-qz")));
    QVERIFY(LotwBase::saveUsernamePassword(QStringLiteral("lw"), QStringLiteral("pw-lw")));
    QVERIFY(EQSLBase::saveUsernamePassword(QStringLiteral("eq"), QStringLiteral("pw-eq")));
    QVERIFY(ClubLogBase::saveUsernamePassword(QStringLiteral("cl@example.org"), QStringLiteral("pw-cl")));
    QVERIFY(QRZBase::saveLogbookAPIKey(QStringLiteral("KEY-DEFAULT"), QRZBase::getInternalAPIUsername()));
    QVERIFY(QRZBase::setLogbookAPIAddlCallsigns({QStringLiteral("OK1ABC"), QStringLiteral("OK1ABC/P")}));
    QVERIFY(QRZBase::saveLogbookAPIKey(QStringLiteral("KEY-1"), QStringLiteral("OK1ABC")));
    QVERIFY(QRZBase::saveLogbookAPIKey(QStringLiteral("KEY-2"), QStringLiteral("OK1ABC/P")));
    // A key of a callsign no longer listed is not the registry's to know.
    QVERIFY(QRZBase::saveLogbookAPIKey(QStringLiteral("KEY-3"), QStringLiteral("OK9OLD")));

    // This single call must clear every entry checked below, reaching the QRZ callsign keys
    // through the list set above.
    CredentialStore::instance()->deleteAllPasswords();

    QCOMPARE(stored(QStringLiteral("HamQTH"), QStringLiteral("hq")), QString());
    QCOMPARE(stored(QStringLiteral("QRZCOM"), QStringLiteral("qz")), QString());
    QCOMPARE(stored(QStringLiteral("LoTW"), QStringLiteral("lw")), QString());
    QCOMPARE(stored(QStringLiteral("eQSL"), QStringLiteral("eq")), QString());
    QCOMPARE(stored(QStringLiteral("Clublog"), QStringLiteral("cl@example.org")), QString());
    for (const QString &user : {QStringLiteral("logbookapi"), QStringLiteral("OK1ABC"), QStringLiteral("OK1ABC/P")})
        QCOMPARE(stored(QStringLiteral("QRZCOMAPI"), user), QString());
    // The unlisted callsign's key survives, since deletion reaches only the names the registry
    // knows.
    QCOMPARE(stored(QStringLiteral("QRZCOMAPI"), QStringLiteral("OK9OLD")), QStringLiteral("KEY-3"));
    // The accounts' settings stay.
    QCOMPARE(HamQTHBase::getUsername(), QStringLiteral("hq"));
    QCOMPARE(QRZBase::getUsername(), QStringLiteral("qz"));
}

QTEST_MAIN(TestServiceCredentials)
#include "tst_servicecredentials.moc"
