// Sealing the stored credentials into the open log for a database move, and opening them again,
// against the real keyring.

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTest>

#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/passwordcipher.h"
#include "securetestutil.h"

namespace {

// Export and import use the same passphrase, so a container sealed by one test step opens in the
// next.
const QString passphrase = QStringLiteral("pack passphrase");

CredentialStore *store()
{
    return CredentialStore::instance();
}

// Returns an empty object when the stored container does not decrypt, so later lookups of
// "credentials" give an empty array.
QJsonObject openedDocument()
{
    QByteArray plain;
    if (!PasswordCipher::decrypt(passphrase, LogParam::getEncryptedPasswords(), plain))
        return {};
    return QJsonDocument::fromJson(plain).object();
}

// Seals a hand-made credential document as the export would store it.
bool storeDocument(const QByteArray &document)
{
    QByteArray sealed;
    return PasswordCipher::encrypt(passphrase, document, sealed) && LogParam::setEncryptedPasswords(sealed);
}

// Reads log_param through the default connection rather than LogParam, to see the bytes exactly as
// stored; a missing row gives a null QVariant.
QVariant rawRow(const QString &name)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

} // namespace

class TestCredentialExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void exportSealsConfiguredSecrets();
    void exportWithNothingStored();
    void exportsDifferEachTime();
    void import_data();
    void import();
    void wrongPassphraseWritesNothing();
    void replaceDeletesConfiguredUsersOnlyAfterOpening();

private:
    // Created in initTestCase and reset in cleanupTestCase; every test's database work runs while
    // it exists.
    std::unique_ptr<TestDatabase> m_db;
    DialogAnswerer *m_answerer = nullptr;
};

void TestCredentialExport::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    registerConfiguredUsersProvider();
    // Parented to the test object, so it is deleted along with it.
    m_answerer = new DialogAnswerer(this);
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

// Each test starts with no sealed container, no platform row and the same four configured
// services.
void TestCredentialExport::init()
{
    LogParam::clearCache();
    QVERIFY(LogParam::removeEncryptedPasswords());
    QVERIFY(LogParam::removeSourcePlatform());
    // The cases the export must tell apart: a user with a secret, a configured user with no
    // secret, and an entry with an empty user.
    configuredUsers() = {{QStringLiteral("LoTW"), QStringLiteral("op1")},
                    {QStringLiteral("eQSL"), QStringLiteral("op1")},   // configured, nothing stored
                    {QStringLiteral("QRZCOMAPI"), QStringLiteral("DL1ABC")},
                    {QStringLiteral("HRDLog"), QString()}};           // not configured
    m_answerer->clear();
}

// The keyring is real, so every pair any test stores is deleted here, keeping secrets from leaking
// into the next test or run.
void TestCredentialExport::cleanup()
{
    for (const auto &[key, user] : {qMakePair(QStringLiteral("LoTW"), QStringLiteral("op1")),
                                    qMakePair(QStringLiteral("LoTW"), QStringLiteral("op2")),
                                    qMakePair(QStringLiteral("QRZCOMAPI"), QStringLiteral("DL1ABC")),
                                    qMakePair(QStringLiteral("HRDLog"), QStringLiteral("old")),
                                    qMakePair(QStringLiteral("Clublog"), QStringLiteral("me@example.org"))})
        store()->deletePassword(key, user);
    // A test fails if any dialog was answered; the message is the text of the first one.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
}

void TestCredentialExport::cleanupTestCase()
{
    m_db.reset();
}

void TestCredentialExport::exportSealsConfiguredSecrets()
{
    QCOMPARE(store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("lotw \u00e9")), 0);
    QCOMPARE(store()->savePassword(QStringLiteral("QRZCOMAPI"), QStringLiteral("DL1ABC"), QStringLiteral("api")), 0);
    // HRDLog's secret belongs to "old", not to the configured empty user, so it must not be
    // exported.
    QCOMPARE(store()->savePassword(QStringLiteral("HRDLog"), QStringLiteral("old"), QStringLiteral("unused")), 0);

    QVERIFY(store()->exportPasswords(passphrase));

    // The row holds the Base64 of the container text, and the platform row is written.
    const QByteArray row = rawRow(QStringLiteral("security/encryptedpasswords")).toByteArray();
    // Decoding twice reaches the container itself, whose first four bytes are its marker.
    QCOMPARE(QByteArray::fromBase64(QByteArray::fromBase64(row)).left(4), QByteArray("PMGR"));
    QCOMPARE(rawRow(QStringLiteral("sourceplatform")).toString(), LogDatabase::currentPlatform());
    // Neither secret may appear as plain text in the stored row.
    QVERIFY(!row.contains("lotw") && !row.contains("api"));

    const QJsonObject document = openedDocument();
    const QJsonArray credentials = document.value(QStringLiteral("credentials")).toArray();
    QCOMPARE(credentials.size(), 2);   // in registration order; no entry for a missing secret
    QCOMPARE(credentials.at(0).toObject(),
             (QJsonObject{{"storagekey", "LoTW"}, {"username", "op1"}, {"password", "lotw \u00e9"}}));
    QCOMPARE(credentials.at(1).toObject(),
             (QJsonObject{{"storagekey", "QRZCOMAPI"}, {"username", "DL1ABC"}, {"password", "api"}}));
}

// Even with no secrets, the document keeps an empty credentials array and a Base64 padding member.
void TestCredentialExport::exportWithNothingStored()
{
    QVERIFY(store()->exportPasswords(passphrase));
    const QJsonObject document = openedDocument();
    QVERIFY(document.value(QStringLiteral("credentials")).isArray());
    QVERIFY(document.value(QStringLiteral("credentials")).toArray().isEmpty());
    const QByteArray padding = QByteArray::fromBase64(document.value(QStringLiteral("padding")).toString().toLatin1());
    // The padding decodes to between 128 and 512 bytes.
    QVERIFY2(padding.size() >= 128 && padding.size() <= 512, QByteArray::number(padding.size()).constData());
}

void TestCredentialExport::exportsDifferEachTime()
{
    QCOMPARE(store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("same")), 0);
    QSet<QByteArray> containers;
    QSet<int> lengths;
    // The same single secret is exported four times in a row.
    for (int i = 0; i < 4; ++i) {
        QVERIFY(store()->exportPasswords(passphrase));
        const QByteArray sealed = LogParam::getEncryptedPasswords();
        containers.insert(sealed);
        lengths.insert(int(sealed.size()));
    }
    // Every container differs, although the input and the passphrase are the same.
    QCOMPARE(containers.size(), 4);
    // The padding length is drawn anew: four equal lengths would be a 1 in 385^3 chance.
    QVERIFY(lengths.size() > 1);
}

// Each row seals a hand-written document and imports it with the default mode.
void TestCredentialExport::import_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("lotwOp1");   // what LoTW/op1 holds afterwards (it held "before")
    QTest::addColumn<QString>("lotwOp2");

    QTest::newRow("two entries")
        << QByteArray(R"({"credentials":[{"storagekey":"LoTW","username":"op1","password":"new1"},)"
                      R"({"storagekey":"LoTW","username":"op2","password":"new2"}],"padding":"AAAA"})")
        << true << "new1" << "new2";
    QTest::newRow("empty password skipped, others imported")
        << QByteArray(R"({"credentials":[{"storagekey":"LoTW","username":"op1","password":""},)"
                      R"({"storagekey":"LoTW","username":"op2","password":"new2"}]})")
        << true << "before" << "new2";
    // Missing padding is accepted; op2 was never stored, so it reads back empty.
    QTest::newRow("no padding member")
        << QByteArray(R"({"credentials":[{"storagekey":"LoTW","username":"op1","password":"new1"}]})") << true
        << "new1" << "";
    // An entry whose password is a number, and an element that is not an object, are both skipped;
    // the import still succeeds.
    QTest::newRow("members of the wrong type")
        << QByteArray(R"({"credentials":[{"storagekey":"LoTW","username":"op1","password":5},"text"]})") << true
        << "before" << "";
    // A document without a credentials array counts as success and changes nothing.
    QTest::newRow("no credentials member") << QByteArray(R"({"padding":"AAAA"})") << true << "before" << "";
    // Only text that fails to parse makes the import fail, and LoTW/op1 keeps "before".
    QTest::newRow("not JSON") << QByteArray("credentials: none") << false << "before" << "";
}

void TestCredentialExport::import()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, result);
    QFETCH(QString, lotwOp1);
    QFETCH(QString, lotwOp2);

    // Every row starts with LoTW/op1 holding "before"; cleanup removes op1 and op2 between rows.
    QCOMPARE(store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("before")), 0);
    QVERIFY(storeDocument(document));
    QCOMPARE(store()->importPasswords(passphrase), result);
    QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), lotwOp1);
    QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("op2")), lotwOp2);
}

// A wrong passphrase or a missing container must fail before anything is written, even in
// ReplaceConfigured mode, which can delete configured secrets.
void TestCredentialExport::wrongPassphraseWritesNothing()
{
    QCOMPARE(store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("exported")), 0);
    QVERIFY(store()->exportPasswords(passphrase));
    QCOMPARE(store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("changed")), 0);

    QVERIFY(!store()->importPasswords(QStringLiteral("not the passphrase"),
                                      CredentialStore::ImportMode::ReplaceConfigured));
    QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("changed"));

    // With the row removed there is nothing to open, so the import fails again.
    QVERIFY(LogParam::removeEncryptedPasswords());
    QVERIFY(!store()->importPasswords(passphrase, CredentialStore::ImportMode::ReplaceConfigured));
    QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("changed"));

    // The right passphrase on a fresh export brings the exported secret back.
    QCOMPARE(store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("exported")), 0);
    QVERIFY(store()->exportPasswords(passphrase));
    QCOMPARE(store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("changed")), 0);
    // The default mode overwrites op1 with the exported value.
    QVERIFY(store()->importPasswords(passphrase));
    QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("exported"));
}

// ReplaceConfigured restores what the container holds and removes secrets of configured users that
// it does not hold.
void TestCredentialExport::replaceDeletesConfiguredUsersOnlyAfterOpening()
{
    // The container holds LoTW only; QRZ's configured user has a stale key, Club Log a user
    // nobody configures.
    QCOMPARE(store()->savePassword(QStringLiteral("LoTW"), QStringLiteral("op1"), QStringLiteral("exported")), 0);
    QVERIFY(store()->exportPasswords(passphrase));
    QCOMPARE(store()->savePassword(QStringLiteral("QRZCOMAPI"), QStringLiteral("DL1ABC"), QStringLiteral("stale")), 0);
    QCOMPARE(store()->savePassword(QStringLiteral("Clublog"), QStringLiteral("me@example.org"),
                                   QStringLiteral("other")), 0);

    // The container has to open before anything is deleted.
    QVERIFY(store()->importPasswords(passphrase, CredentialStore::ImportMode::ReplaceConfigured));
    QCOMPARE(store()->getPassword(QStringLiteral("LoTW"), QStringLiteral("op1")), QStringLiteral("exported"));
    // QRZ's user is configured but absent from the container, so its stale secret is deleted.
    QCOMPARE(store()->getPassword(QStringLiteral("QRZCOMAPI"), QStringLiteral("DL1ABC")), QString());
    // Club Log is not among the configured users, so its secret is left untouched.
    QCOMPARE(store()->getPassword(QStringLiteral("Clublog"), QStringLiteral("me@example.org")),
             QStringLiteral("other"));
}

QTEST_MAIN(TestCredentialExport)
#include "tst_credentialexport.moc"
