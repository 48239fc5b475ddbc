/*
 * Keeps the eQSL account: the user name is read from and saved to the log's settings, the password
 * lives in the credential store under "eQSL" with that user name, and the site root is read from
 * stored settings with the public host as default.
 */
#include "service/eqsl/eqslbase.h"

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.eqsl")

// Registers the credentials before main, wherever this base is linked.
template class SecureServiceBase<EQSLBase>;

QString EQSLBase::getUsername()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getEqslUsername();
}

QString EQSLBase::getPasswd()
{
    TUVO_TRACE_ENTRY;
    // Looked up under the current user name, so the result follows whatever name the settings hold
    // now.
    return CredentialStore::instance()->getPassword(SECURE_STORAGE_KEY, getUsername());
}

bool EQSLBase::saveUsernamePassword(const QString &newUsername, const QString &newPassword)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newUsername;   // never the password

    // The current user name is handed over together with the new pair, so saveAccount knows which
    // stored entry the new one replaces.
    return saveAccount(SECURE_STORAGE_KEY, getUsername(), newUsername, newPassword, &LogParam::setEqslUsername);
}

void EQSLBase::registerCredentials()
{
    CredentialRegistry::instance()->add(SECURE_STORAGE_KEY, [] {
        return QList<CredentialDescriptor>{{QString(SECURE_STORAGE_KEY), &EQSLBase::getUsername}};
    });
}

QString EQSLBase::getRootURL()
{
    return OnlineService::storedSiteRoot(QStringLiteral("services/eqsl/rooturl"), QStringLiteral("https://www.eqsl.cc"));
}

void EQSLBase::setRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    OnlineService::storeSiteRoot(QStringLiteral("services/eqsl/rooturl"), url);
}
