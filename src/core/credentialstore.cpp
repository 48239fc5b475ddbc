/*
 * Secrets are read, written and deleted in the operating system's credential store through
 * QtKeychain, one blocking job per call, each entry named from the application name, a storage key
 * and a user. A failure meaning no store can be reached is kept as the unreachable reason and
 * announced through storeUnreachable; other failures may show a critical notice; a successful read
 * or write clears the reason. exportPasswords collects every registered secret into padded JSON,
 * encrypts it with a passphrase and stores it in the log database with the platform name;
 * importPasswords decrypts that and writes the entries back.
 */
#include "core/credentialstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <qt6keychain/keychain.h>

#include "core/credentialregistry.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "core/operatornotice.h"
#include "core/passwordcipher.h"

TUVO_LOGGING_MODULE("tuvo.core.credentialstore")

namespace {

// A fixed key and user, so the get, save and delete passphrase methods always reach the same
// entry.
const QString importPassphraseKey = QStringLiteral("ImportPassphrase");
const QString importPassphraseUser = QStringLiteral("import");

QString serviceName(const QString &storageKey)
{
    // Example: application "App" and key "Key" give "App:Key"; runJob then appends ":" and the
    // user for the entry key.
    return QCoreApplication::applicationName() + QLatin1Char(':') + storageKey;
}

// The job object takes the service name as the Latin-1 reading of its UTF-8 bytes (the same
// text for ASCII names), which is how entries have always been named.
QString jobServiceName(const QString &storageKey)
{
    // Example: a name holding "é" gives two Latin-1 characters, one for each of its two UTF-8
    // bytes.
    return QString::fromLatin1(serviceName(storageKey).toUtf8());
}

// Starts the job and waits for it in a nested event loop. Auto-deletion is off: the caller owns
// the job on its stack.
void runJob(QKeychain::Job &job, const QString &storageKey, const QString &user)
{
    // The job lives on the caller's stack; auto-deletion would let the library delete it after
    // finished.
    job.setAutoDelete(false);
    job.setKey(serviceName(storageKey) + QLatin1Char(':') + user);

    QEventLoop loop;
    // If the job finishes inside start(), quit() has already run before exec() and would not stop
    // it; the flag keeps the loop from waiting forever.
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    if (!finished)
        loop.exec();
}

// The credential document is padded with 128 to 512 random bytes so that its length tells
// little about the secrets inside.
constexpr int minPadding = 128;
// The modulo below yields 0 to 384, so the padding is 128 to 512 bytes.
constexpr int paddingSpread = 385;

void wipe(QByteArray &data)
{
    // OPENSSL_cleanse overwrites the bytes in a way the compiler may not remove as a dead store;
    // an empty buffer is left as it is.
    if (!data.isEmpty())
        OPENSSL_cleanse(data.data(), static_cast<size_t>(data.size()));
}

// One imported entry, held until the whole container has been read.
struct Credential
{
    QString storageKey;
    QString user;
    QString password;
};

void showStoreError(const QString &text, const QString &detail)
{
    // The title is translated in the "QMessageBox" context, so that context's existing translation
    // of the text applies.
    OperatorNotice::show(OperatorNotice::Severity::Critical,
                         QCoreApplication::translate("QMessageBox", "Tuvo Critical"),
                         text + QStringLiteral("\n\n") + detail);
}

// No store to talk to at all (no session bus, no Secret Service, no backend): unlike a locked
// or refused entry, nothing the operator answers in a box would change that, and a box per
// read would stop the start behind it.
bool cannotReachStore(QKeychain::Error error)
{
    // These three errors go to reportUnreachable whatever FailureReport was asked for; every other
    // error follows the report setting.
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
           || error == QKeychain::OtherError;
}

} // namespace

CredentialStore::CredentialStore(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

CredentialStore *CredentialStore::instance()
{
    // Function-local static: one instance for the process, built on the first call.
    static CredentialStore store;
    return &store;
}

QString CredentialStore::unreachableReason() const
{
    return m_unreachableReason;
}

void CredentialStore::reportUnreachable(const QString &storageKey, const QString &reason)
{
    // An empty reason is replaced by a generic text, so unreachableReason is never empty right
    // after a report.
    m_unreachableReason = reason.isEmpty() ? tr("No credential store is available") : reason;
    emit storeUnreachable(storageKey, m_unreachableReason);
}

QString CredentialStore::getPassword(const QString &storageKey, const QString &user, FailureReport report)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << storageKey << user;

    // Returns the same empty text a missing entry or a failed read gives, without asking the
    // store.
    if (storageKey.isEmpty() || user.isEmpty())
        return QString();

    QKeychain::ReadPasswordJob job(jobServiceName(storageKey));
    runJob(job, storageKey, user);

    // EntryNotFound counts as success: the empty textData is returned and the unreachable reason
    // is cleared.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        qCDebug(lcRuntime) << "Cannot get a password. Error " << job.errorString();
        if (cannotReachStore(job.error()))
            reportUnreachable(storageKey, job.errorString());
        else if (report == FailureReport::MessageBox)
            showStoreError(tr("Cannot get a password for %1 from the Credential Store").arg(storageKey),
                           job.errorString());
        return QString();
    }
    m_unreachableReason.clear();
    return job.textData();
}

int CredentialStore::savePassword(const QString &storageKey, const QString &user, const QString &password,
                                  FailureReport report)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << storageKey << user;

    // 0 means written, 1 means not; an empty password is never written.
    if (storageKey.isEmpty() || user.isEmpty() || password.isEmpty())
        return 1;

    QKeychain::WritePasswordJob job(jobServiceName(storageKey));
    job.setTextData(password);
    runJob(job, storageKey, user);

    // As on reading, EntryNotFound is not treated as a failure.
    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        qCWarning(lcRuntime) << "Cannot save a password. Error " << job.errorString();
        if (cannotReachStore(job.error()))
            reportUnreachable(storageKey, job.errorString());
        else if (report == FailureReport::MessageBox)
            showStoreError(tr("Cannot save a password for %1 to the Credential Store").arg(storageKey),
                           job.errorString());
        return 1;
    }
    m_unreachableReason.clear();
    return 0;
}

void CredentialStore::deletePassword(const QString &storageKey, const QString &user)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << storageKey << user;

    if (storageKey.isEmpty() || user.isEmpty())
        return;

    QKeychain::DeletePasswordJob job(jobServiceName(storageKey));
    // The job's error is not checked: a failed delete shows nothing and leaves the unreachable
    // reason unchanged.
    runJob(job, storageKey, user);
}

void CredentialStore::deleteAllPasswords()
{
    TUVO_TRACE_ENTRY;

    // Each provider is asked for the user configured now, so only the entries of current users are
    // deleted; a descriptor without a provider or with an empty user is skipped.
    const QList<CredentialDescriptor> descriptors = CredentialRegistry::instance()->allDescriptors();
    for (const CredentialDescriptor &descriptor : descriptors) {
        const QString user = descriptor.usernameProvider ? descriptor.usernameProvider() : QString();
        if (!user.isEmpty())
            deletePassword(descriptor.storageKey, user);
    }
}

QString CredentialStore::getImportPassphrase()
{
    TUVO_TRACE_ENTRY;
    return getPassword(importPassphraseKey, importPassphraseUser);
}

bool CredentialStore::saveImportPassphrase(const QString &passphrase)
{
    TUVO_TRACE_ENTRY;
    return savePassword(importPassphraseKey, importPassphraseUser, passphrase) == 0;
}

void CredentialStore::deleteImportPassphrase()
{
    TUVO_TRACE_ENTRY;
    deletePassword(importPassphraseKey, importPassphraseUser);
}

bool CredentialStore::exportPasswords(const QString &passphrase, QString *notStoredReason)
{
    TUVO_TRACE_ENTRY;

    QJsonArray credentials;
    const QList<CredentialDescriptor> descriptors = CredentialRegistry::instance()->allDescriptors();
    for (const CredentialDescriptor &descriptor : descriptors) {
        const QString user = descriptor.usernameProvider ? descriptor.usernameProvider() : QString();
        // An empty user, a missing entry or a failed read all give an empty password, and that
        // secret is left out of the export.
        const QString password = getPassword(descriptor.storageKey, user);
        if (password.isEmpty())
            continue;
        credentials.append(QJsonObject{{QStringLiteral("storagekey"), descriptor.storageKey},
                                       {QStringLiteral("username"), user},
                                       {QStringLiteral("password"), password}});
    }
    qCDebug(lcRuntime) << "Exporting" << credentials.size() << "credentials";

    unsigned char lengthBytes[2];
    if (RAND_bytes(lengthBytes, sizeof(lengthBytes)) != 1) {
        qCWarning(lcRuntime) << "RAND_bytes failed for padding length";
        return false;
    }
    // Two random bytes give 0 to 65535. Example: bytes 1 and 2 give 258, 258 % 385 is 258, so 386
    // padding bytes.
    const int paddingSize = minPadding + (lengthBytes[0] * 256 + lengthBytes[1]) % paddingSpread;
    // Left uninitialised because RAND_bytes overwrites every byte next.
    QByteArray padding(paddingSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(padding.data()), paddingSize) != 1) {
        qCWarning(lcRuntime) << "RAND_bytes failed for padding data";
        return false;
    }

    // The padding goes in as Base64 text, so the document grows by about four thirds of the
    // padding length.
    QByteArray document = QJsonDocument(QJsonObject{{QStringLiteral("credentials"), credentials},
                                                    {QStringLiteral("padding"),
                                                     QString::fromLatin1(padding.toBase64())}})
                              .toJson(QJsonDocument::Compact);
    QByteArray sealed;
    const bool encrypted = PasswordCipher::encrypt(passphrase, document, sealed);
    // The plaintext is wiped at once, whether encryption succeeded or not.
    wipe(document);
    if (!encrypted) {
        qCWarning(lcRuntime) << "Password encryption failed";
        return false;
    }

    // Both rows or neither: a container without its platform would be read as this platform's.
    const QString platform = LogDatabase::currentPlatform();
    // With &&, a failed first write skips the second, and the lambda reports failure to the
    // transaction.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(
        [&] { return LogParam::setEncryptedPasswords(sealed) && LogParam::setSourcePlatform(platform); });
    if (!outcome.stored) {
        qCWarning(lcRuntime) << "Cannot store the encrypted passwords:" << outcome.errorText;
        // Optional; written only when the rows were not stored.
        if (notStoredReason)
            *notStoredReason = outcome.reason();
        return false;
    }
    return true;
}

bool CredentialStore::importPasswords(const QString &passphrase, ImportMode mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << int(mode);

    // Nothing stored yet: returns false without touching the credential store.
    const QByteArray sealed = LogParam::getEncryptedPasswords();
    if (sealed.isEmpty()) {
        qCWarning(lcRuntime) << "No encrypted passwords found";
        return false;
    }
    QByteArray document;
    // A wrong passphrase or damaged data stops here, before any stored entry is deleted.
    if (!PasswordCipher::decrypt(passphrase, sealed, document)) {
        qCWarning(lcRuntime) << "Password decryption failed";
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(document, &error);
    // Once parsed, the decrypted bytes are no longer needed and are wiped before the result is
    // checked.
    wipe(document);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcRuntime) << "JSON parse error:" << error.errorString();
        return false;
    }

    QList<Credential> credentials;
    // A missing or non-array "credentials" value reads as an empty array, so such a container
    // imports nothing yet still returns true.
    const QJsonArray array = doc.object().value(QStringLiteral("credentials")).toArray();
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        credentials.append({object.value(QStringLiteral("storagekey")).toString(),
                            object.value(QStringLiteral("username")).toString(),
                            object.value(QStringLiteral("password")).toString()});
    }

    // Only now that the container has opened may the stored entries go.
    if (mode == ImportMode::ReplaceConfigured)
        deleteAllPasswords();

    // Counts only for the log: true below means the container opened, not that every entry was
    // written.
    int written = 0;
    for (const Credential &credential : std::as_const(credentials)) {
        // Entries with any empty field are skipped; savePassword would refuse them with 1 anyway.
        if (credential.storageKey.isEmpty() || credential.user.isEmpty() || credential.password.isEmpty())
            continue;
        if (savePassword(credential.storageKey, credential.user, credential.password) == 0)
            ++written;
    }
    qCDebug(lcRuntime) << "Imported" << written << "of" << credentials.size() << "credentials";
    return true;
}

#include "moc_credentialstore.cpp"
