#include "core/credentialstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>

#include <qt6keychain/keychain.h>

#include "core/credentialregistry.h"
#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.credentialstore")

namespace {

const QString importPassphraseKey = QStringLiteral("ImportPassphrase");
const QString importPassphraseUser = QStringLiteral("import");

QString serviceName(const QString &storageKey)
{
    return QCoreApplication::applicationName() + QLatin1Char(':') + storageKey;
}

// The job object takes the service name as the Latin-1 reading of its UTF-8 bytes (the same
// text for ASCII names), which is how entries have always been named.
QString jobServiceName(const QString &storageKey)
{
    return QString::fromLatin1(serviceName(storageKey).toUtf8());
}

// Starts the job and waits for it in a nested event loop. Auto-deletion is off: the caller owns
// the job on its stack.
void runJob(QKeychain::Job &job, const QString &storageKey, const QString &user)
{
    job.setAutoDelete(false);
    job.setKey(serviceName(storageKey) + QLatin1Char(':') + user);

    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    if (!finished)
        loop.exec();
}

void showStoreError(const QString &text, const QString &detail)
{
    QMessageBox::critical(nullptr, QMessageBox::tr("Tuvo Critical"), text + QStringLiteral("<p>") + detail);
}

} // namespace

CredentialStore::CredentialStore(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

CredentialStore *CredentialStore::instance()
{
    static CredentialStore store;
    return &store;
}

QString CredentialStore::getPassword(const QString &storageKey, const QString &user)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << storageKey << user;

    if (storageKey.isEmpty() || user.isEmpty())
        return QString();

    QKeychain::ReadPasswordJob job(jobServiceName(storageKey));
    runJob(job, storageKey, user);

    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        showStoreError(tr("Cannot get a password for %1 from the Credential Store").arg(storageKey),
                       job.errorString());
        qCDebug(lcRuntime) << "Cannot get a password. Error " << job.errorString();
        return QString();
    }
    return job.textData();
}

int CredentialStore::savePassword(const QString &storageKey, const QString &user, const QString &password)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << storageKey << user;

    if (storageKey.isEmpty() || user.isEmpty() || password.isEmpty())
        return 1;

    QKeychain::WritePasswordJob job(jobServiceName(storageKey));
    job.setTextData(password);
    runJob(job, storageKey, user);

    if (job.error() != QKeychain::NoError && job.error() != QKeychain::EntryNotFound) {
        showStoreError(tr("Cannot save a password for %1 to the Credential Store").arg(storageKey),
                       job.errorString());
        qCWarning(lcRuntime) << "Cannot save a password. Error " << job.errorString();
        return 1;
    }
    return 0;
}

void CredentialStore::deletePassword(const QString &storageKey, const QString &user)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << storageKey << user;

    if (storageKey.isEmpty() || user.isEmpty())
        return;

    QKeychain::DeletePasswordJob job(jobServiceName(storageKey));
    runJob(job, storageKey, user);
}

void CredentialStore::deleteAllPasswords()
{
    TUVO_TRACE_ENTRY;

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
