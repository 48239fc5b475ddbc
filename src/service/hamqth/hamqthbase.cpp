/*
 * Static access to the HamQTH account. The user name comes from the log's parameters and the
 * password from the credential store under SECURE_STORAGE_KEY. Saving goes through the base's
 * saveAccount.
 */
#include "service/hamqth/hamqthbase.h"

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"

TUVO_LOGGING_MODULE("tuvo.core.hamqth")

// Registers the credentials before main, wherever this base is linked.
template class SecureServiceBase<HamQTHBase>;

QString HamQTHBase::getUsername()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getHamQTHUsername();
}

QString HamQTHBase::getPasswd()
{
    TUVO_TRACE_ENTRY;
    // The password is looked up under the current user name, so once the name changes the secret
    // stored under the old one is no longer found.
    return CredentialStore::instance()->getPassword(SECURE_STORAGE_KEY, getUsername());
}

bool HamQTHBase::saveUsernamePassword(const QString &newUsername, const QString &newPassword)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newUsername;   // never the password

    return saveAccount(SECURE_STORAGE_KEY, getUsername(), newUsername, newPassword, &LogParam::setHamQTHUsername);
}

void HamQTHBase::registerCredentials()
{
    CredentialRegistry::instance()->add(SECURE_STORAGE_KEY, [] {
        return QList<CredentialDescriptor>{{QString(SECURE_STORAGE_KEY), &HamQTHBase::getUsername}};
    });
}
