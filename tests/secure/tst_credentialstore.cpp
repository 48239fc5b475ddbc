// The credential store against a real Secret Service (gnome-keyring on a private session bus),
// through QtKeychain; secret-tool reads the entries back as an independent client.

#include <QApplication>
#include <QProcess>
#include <QTest>

#include "app/startup.h"
#include "common/dialoganswerer.h"
#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "securetestutil.h"

namespace {

// Reads an entry with secret-tool by the attributes QtKeychain stores: the service as "server",
// the entry key as "user". Null when there is no such entry.
QString secretToolLookup(const QString &service, const QString &entryKey)
{
    // Runs secret-tool synchronously and waits up to ten seconds. A failed start, a timeout and a
    // nonzero exit all give a null QString, so to a caller a missing entry looks the same as a
    // tool that did not run. The whole output is decoded as UTF-8, which lets exact non-ASCII
    // secrets be compared.
    QProcess tool;
    tool.start(QStringLiteral("secret-tool"),
               {QStringLiteral("lookup"), QStringLiteral("server"), service, QStringLiteral("user"), entryKey});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

} // namespace

// The slots run in declaration order and share the CredentialStore singleton, the
// configuredUsers() list and one keyring. Each test therefore deletes what it saved, so the next
// test starts with no entries of its own.
class TestCredentialStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void entryNaming_data();
    void entryNaming();
    void guards_data();
    void guards();
    void missingEntryIsSilent();
    void usersOfOneKeyAreSeparate();
    void deleteAllRemovesOnlyConfiguredUsers();
    void registryKeepsOrderAndAsksEveryTime();
    void importPassphraseEntry();
    // Locks the keyring for good: keep it last.
    void lockedStoreShowsErrors();

private:
    // Created once with the test object as parent, cleared before each test and checked after it.
    // It records every box the store shows, which the tests use to prove that no box appeared.
    DialogAnswerer *m_answerer = nullptr;
};

void TestCredentialStore::initTestCase()
{
    // Entry names are built from the application name, so it must be set before the first store
    // call.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    // Lets the configuredUsers() list supply CredentialRegistry with extra descriptors, which
    // registryKeepsOrderAndAsksEveryTime and deleteAllPasswords rely on.
    registerConfiguredUsersProvider();
    // The store's error boxes, as the program's start sets them up.
    installLayerHandlers();
    m_answerer = new DialogAnswerer(this);
}

void TestCredentialStore::init()
{
    // Reset before every test because entryNaming switches the name, and a check that fails there
    // would leave the other name set for later tests.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    // Starts each test with an empty list, so the registry and deleteAllPasswords see only what
    // that test puts in.
    configuredUsers().clear();
    m_answerer->clear();
}

void TestCredentialStore::cleanup()
{
    // No store call of these tests may end in an error box.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
}

void TestCredentialStore::entryNaming_data()
{
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("otherAppName");

    // The second row swaps the two names, so each name is once the owner of the entry and once the
    // outsider.
    QTest::newRow("plain name") << "Tuvo" << "Tuvo-test";
    QTest::newRow("with a namespace") << "Tuvo-test" << "Tuvo";
}

void TestCredentialStore::entryNaming()
{
    QFETCH(QString, appName);
    QFETCH(QString, otherAppName);
    CredentialStore *store = CredentialStore::instance();

    QCoreApplication::setApplicationName(appName);
    // savePassword returns 0 on success and 1 on failure. The non-ASCII letter and the space check
    // that such secrets survive both the store and secret-tool's UTF-8 output.
    QCOMPARE(store->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("p\u00e4ss 1")), 0);
    QCOMPARE(store->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("p\u00e4ss 1"));
    // For appName "Tuvo", the service attribute is "Tuvo:LoTW" and the user attribute is
    // "Tuvo:LoTW:op1". The application name prefixes both, which is what keeps the namespaces
    // apart.
    QCOMPARE(secretToolLookup(appName + ":LoTW", appName + ":LoTW:op1"), QStringLiteral("p\u00e4ss 1"));

    // Another namespace does not see it.
    QCoreApplication::setApplicationName(otherAppName);
    // Under the other name the read must give a null string and no box (cleanup checks for boxes).
    QCOMPARE(store->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QString());

    // Overwriting replaces the secret.
    QCoreApplication::setApplicationName(appName);
    QCOMPARE(store->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("second")), 0);
    QCOMPARE(store->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("second"));

    // deletePassword returns nothing, so the deletion is confirmed by reading back through the
    // store and again through secret-tool.
    store->deletePassword(QStringLiteral("LoTW"), QStringLiteral("op1"));
    QCOMPARE(store->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QString());
    QCOMPARE(secretToolLookup(appName + ":LoTW", appName + ":LoTW:op1"), QString());
}

void TestCredentialStore::guards_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");

    // Each row leaves exactly one of the three arguments empty, and savePassword must refuse every
    // row with 1.
    QTest::newRow("empty storage key") << "" << "op1" << "new";
    QTest::newRow("empty user") << "Clublog" << "" << "new";
    QTest::newRow("empty password") << "Clublog" << "op1" << "";
}

void TestCredentialStore::guards()
{
    QFETCH(QString, key);
    QFETCH(QString, user);
    QFETCH(QString, password);
    CredentialStore *store = CredentialStore::instance();

    // Entries that exactly the empty argument would address if it were passed through.
    QCOMPARE(store->savePassword(QStringLiteral("Clublog"), QStringLiteral("op1"), QStringLiteral("kept")), 0);
    // Makes sure nothing is already stored at the address an empty user would form, so a leftover
    // entry cannot hide a fault.
    QCOMPARE(secretToolLookup(QStringLiteral("Tuvo:Clublog"), QStringLiteral("Tuvo:Clublog:")), QString());

    QCOMPARE(store->savePassword(key, user, password), 1);
    // The refused save must leave the real entry under the same key and user untouched.
    QCOMPARE(store->getPassword(QStringLiteral("Clublog"), QStringLiteral("op1")), QStringLiteral("kept"));
    // An empty password only matters when saving. With an empty key or user, reading must also
    // give nothing, and deleting must remove nothing and show no box.
    if (key.isEmpty() || user.isEmpty()) {
        QCOMPARE(store->getPassword(key, user), QString());
        store->deletePassword(key, user);
        QCOMPARE(store->getPassword(QStringLiteral("Clublog"), QStringLiteral("op1")), QStringLiteral("kept"));
    }
    // Removes the entry saved for this row, since every row saves it again.
    store->deletePassword(QStringLiteral("Clublog"), QStringLiteral("op1"));
}

void TestCredentialStore::missingEntryIsSilent()
{
    CredentialStore *store = CredentialStore::instance();
    // An unknown entry reads as a null string, and deleting it is not treated as an error.
    QCOMPARE(store->getPassword(QStringLiteral("eQSL"), QStringLiteral("nobody")), QString());
    store->deletePassword(QStringLiteral("eQSL"), QStringLiteral("nobody"));
    // cleanup() checks that no box was shown.
}

void TestCredentialStore::usersOfOneKeyAreSeparate()
{
    CredentialStore *store = CredentialStore::instance();
    // Two users under one key become two entries that differ only in the user attribute.
    QCOMPARE(store->savePassword(QStringLiteral("QRZCOMAPI"), QStringLiteral("A"), QStringLiteral("key-a")), 0);
    QCOMPARE(store->savePassword(QStringLiteral("QRZCOMAPI"), QStringLiteral("B"), QStringLiteral("key-b")), 0);
    QCOMPARE(secretToolLookup(QStringLiteral("Tuvo:QRZCOMAPI"), QStringLiteral("Tuvo:QRZCOMAPI:A")),
             QStringLiteral("key-a"));
    QCOMPARE(secretToolLookup(QStringLiteral("Tuvo:QRZCOMAPI"), QStringLiteral("Tuvo:QRZCOMAPI:B")),
             QStringLiteral("key-b"));

    // Deleting user A must not touch user B's entry under the same key.
    store->deletePassword(QStringLiteral("QRZCOMAPI"), QStringLiteral("A"));
    QCOMPARE(store->getPassword(QStringLiteral("QRZCOMAPI"), QStringLiteral("A")), QString());
    QCOMPARE(store->getPassword(QStringLiteral("QRZCOMAPI"), QStringLiteral("B")), QStringLiteral("key-b"));
    store->deletePassword(QStringLiteral("QRZCOMAPI"), QStringLiteral("B"));
}

void TestCredentialStore::deleteAllRemovesOnlyConfiguredUsers()
{
    CredentialStore *store = CredentialStore::instance();
    QCOMPARE(store->savePassword(QStringLiteral("HamQTH"), QStringLiteral("now"), QStringLiteral("1")), 0);
    QCOMPARE(store->savePassword(QStringLiteral("HamQTH"), QStringLiteral("before"), QStringLiteral("2")), 0);
    QCOMPARE(store->savePassword(QStringLiteral("VHC"), QStringLiteral("chat"), QStringLiteral("3")), 0);
    // The import passphrase is saved so the test can check that deleteAllPasswords leaves it
    // alone.
    QVERIFY(store->saveImportPassphrase(QStringLiteral("pass phrase")));

    // Pairs of storage key and user. The last two rows, one with an empty user and one with an
    // empty key, must be passed over without a box or a deletion.
    configuredUsers() = {{QStringLiteral("HamQTH"), QStringLiteral("now")},
                    {QStringLiteral("VHC"), QStringLiteral("chat")},
                    {QStringLiteral("HRDLog"), QString()},   // not configured: skipped
                    {QString(), QStringLiteral("orphan")}};
    // Deletes only the pairs named in the list, so the unlisted user "before" must survive.
    store->deleteAllPasswords();

    QCOMPARE(store->getPassword(QStringLiteral("HamQTH"), QStringLiteral("now")), QString());
    QCOMPARE(store->getPassword(QStringLiteral("VHC"), QStringLiteral("chat")), QString());
    QCOMPARE(store->getPassword(QStringLiteral("HamQTH"), QStringLiteral("before")), QStringLiteral("2"));
    QCOMPARE(store->getImportPassphrase(), QStringLiteral("pass phrase"));

    store->deletePassword(QStringLiteral("HamQTH"), QStringLiteral("before"));
    store->deleteImportPassphrase();
    QCOMPARE(store->getImportPassphrase(), QString());
}

void TestCredentialStore::registryKeepsOrderAndAsksEveryTime()
{
    // The program's services register before main, so their entries come before this test's.
    configuredUsers().clear();
    // Counted while the test list is empty, so mid(builtIn) below cuts off exactly the program's
    // own descriptors.
    const qsizetype builtIn = CredentialRegistry::instance()->allDescriptors().size();
    configuredUsers() = {{QStringLiteral("Cloudlog"), QStringLiteral("logbookapi")},
                    {QStringLiteral("Cloudlog"), QStringLiteral("logbookapi")}};
    // The registry is asked again after the list changed, so it must read configuredUsers() on
    // each call rather than keep an earlier copy. A duplicated pair shows up twice.
    QList<CredentialDescriptor> descriptors = CredentialRegistry::instance()->allDescriptors().mid(builtIn);
    QCOMPARE(descriptors.size(), 2);   // no de-duplication
    QCOMPARE(descriptors.at(0).storageKey, QStringLiteral("Cloudlog"));

    configuredUsers() = {{QStringLiteral("LoTW"), QStringLiteral("a")}, {QStringLiteral("eQSL"), QStringLiteral("b")}};
    descriptors = CredentialRegistry::instance()->allDescriptors().mid(builtIn);
    QCOMPARE(descriptors.size(), 2);
    QCOMPARE(descriptors.at(0).storageKey, QStringLiteral("LoTW"));
    // usernameProvider is called on demand and must return the user of the second row, "b".
    QCOMPARE(descriptors.at(1).usernameProvider(), QStringLiteral("b"));
}

void TestCredentialStore::importPassphraseEntry()
{
    CredentialStore *store = CredentialStore::instance();
    // Starts empty because deleteAllRemovesOnlyConfiguredUsers removed the passphrase at its end.
    QCOMPARE(store->getImportPassphrase(), QString());
    // An empty passphrase is refused with false, and cleanup confirms that no box was shown.
    QVERIFY(!store->saveImportPassphrase(QString()));
    QVERIFY(store->saveImportPassphrase(QStringLiteral("\u00e9t\u00e9 2026")));
    // The passphrase is stored as an ordinary entry with the key "ImportPassphrase" and the fixed
    // user "import".
    QCOMPARE(secretToolLookup(QStringLiteral("Tuvo:ImportPassphrase"), QStringLiteral("Tuvo:ImportPassphrase:import")),
             QStringLiteral("\u00e9t\u00e9 2026"));
    QCOMPARE(store->getImportPassphrase(), QStringLiteral("\u00e9t\u00e9 2026"));
    store->deleteImportPassphrase();
    QCOMPARE(store->getImportPassphrase(), QString());
}

void TestCredentialStore::lockedStoreShowsErrors()
{
    CredentialStore *store = CredentialStore::instance();
    // Saved while the keyring is still unlocked, so the save after locking is an attempt to
    // overwrite an existing entry.
    QCOMPARE(store->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("before")), 0);

    // Without a prompter (no display) the locked collection cannot be unlocked again.
    QProcess lock;
    // Calls the Secret Service Lock method on the login collection over the session bus.
    lock.start(QStringLiteral("dbus-send"),
               {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
    QVERIFY(lock.waitForFinished(10000));
    QCOMPARE(lock.exitCode(), 0);

    // Once the collection is locked, the save must fail with 1 and raise exactly one box.
    QCOMPARE(store->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("after")), 1);
    QCOMPARE(m_answerer->answered().size(), 1);
    QCOMPARE(m_answerer->answered().at(0).title, QStringLiteral("Tuvo Critical"));
    QVERIFY2(m_answerer->answered().at(0).text.startsWith(
                 QStringLiteral("Cannot save a password for LoTW to the Credential Store\n\n")),
             qPrintable(m_answerer->answered().at(0).text));
    // The box must not repeat the secret that was being saved.
    QVERIFY(!m_answerer->answered().at(0).text.contains(QLatin1String("after")));
    // The keyring's words are shown as they are.
    QCOMPARE(m_answerer->answered().at(0).textFormat, Qt::PlainText);

    // A locked entry reads as missing.
    m_answerer->clear();
    // Clearing the answerer first means cleanup judges only this read, which must give a null
    // string and show no box.
    QCOMPARE(store->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QString());
}

QTEST_MAIN(TestCredentialStore)
#include "tst_credentialstore.moc"
