#include "service/clublog/clublogbase.h"

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.clublog")

// Registers the credentials before main, wherever this base is linked.
template class SecureServiceBase<ClubLogBase>;

namespace {

const QString rootUrlKey = QStringLiteral("services/clublog/rooturl");

} // namespace

QString ClubLogBase::getEmail()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getClubLogRegEmail();
}

QString ClubLogBase::getPasswd()
{
    TUVO_TRACE_ENTRY;
    return CredentialStore::instance()->getPassword(SECURE_STORAGE_KEY, getEmail());
}

bool ClubLogBase::isUploadImmediatelyEnabled()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getClubLogUploadImmediately();
}

void ClubLogBase::saveUploadImmediatelyConfig(bool enable)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enable;
    LogParam::setClubLogUploadImmediately(enable);
}

void ClubLogBase::saveUsernamePassword(const QString &newEmail, const QString &newPassword)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newEmail;   // never the password

    saveAccount(SECURE_STORAGE_KEY, getEmail(), newEmail, newPassword, &LogParam::setClubLogRegEmail);
}

void ClubLogBase::registerCredentials()
{
    CredentialRegistry::instance()->add(SECURE_STORAGE_KEY, [] {
        return QList<CredentialDescriptor>{{QString(SECURE_STORAGE_KEY), &ClubLogBase::getEmail}};
    });
}

QString ClubLogBase::getApiKey()
{
    return LogParam::getClubLogApiKey();
}

QString ClubLogBase::getRootURL()
{
    return OnlineService::storedSiteRoot(rootUrlKey, QStringLiteral("https://clublog.org"));
}

void ClubLogBase::setRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    OnlineService::storeSiteRoot(rootUrlKey, url);
}
