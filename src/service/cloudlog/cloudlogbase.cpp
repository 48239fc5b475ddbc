/*
 * Keeps the Cloudlog endpoint in the log parameters and the logbook API key in the credential
 * store under SECURE_STORAGE_KEY, with apiKeyUser as the fixed user name. It also registers that
 * credential with the credential registry.
 */
#include "service/cloudlog/cloudlogbase.h"

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"

TUVO_LOGGING_MODULE("tuvo.core.cloudlog")

// Registers the credentials before main, wherever this base is linked.
template class SecureServiceBase<CloudlogBase>;

QString CloudlogBase::apiKeyUser()
{
    return QStringLiteral("logbookapi");
}

QString CloudlogBase::getAPIEndpoint()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getCloudlogEndpoint();
}

bool CloudlogBase::setAPIEndpoint(const QString &endpoint)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << endpoint;
    return LogParam::setCloudlogEndpoint(endpoint);
}

QString CloudlogBase::getLogbookAPIKey()
{
    TUVO_TRACE_ENTRY;
    return CredentialStore::instance()->getPassword(SECURE_STORAGE_KEY, apiKeyUser());
}

void CloudlogBase::saveLogbookAPIKey(const QString &key)
{
    TUVO_TRACE_ENTRY;   // never the key

    // Deletes before saving, so an empty key clears the stored one and saves nothing.
    CredentialStore::instance()->deletePassword(SECURE_STORAGE_KEY, apiKeyUser());
    if (!key.isEmpty())
        CredentialStore::instance()->savePassword(SECURE_STORAGE_KEY, apiKeyUser(), key);
}

void CloudlogBase::registerCredentials()
{
    // The descriptor names apiKeyUser itself, so the registry sees the same user name that
    // getLogbookAPIKey and saveLogbookAPIKey use.
    CredentialRegistry::instance()->add(SECURE_STORAGE_KEY, [] {
        return QList<CredentialDescriptor>{{QString(SECURE_STORAGE_KEY), &CloudlogBase::apiKeyUser}};
    });
}
