/*
 * Reads and writes the Club Log account: the e-mail and the upload switch through LogParam, the
 * password and the application key through CredentialStore, and the site root through
 * OnlineService. The password is stored under the current e-mail, so getPasswd follows getEmail.
 * The application key has the fixed user from appKeyUser, and getApiKey falls back to a legacy
 * clear setting that moveClearApiKeyToCredentialStore migrates.
 */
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
    // Changing the stored e-mail changes which password is read.
    return CredentialStore::instance()->getPassword(SECURE_STORAGE_KEY, getEmail());
}

bool ClubLogBase::isUploadImmediatelyEnabled()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getClubLogUploadImmediately();
}

bool ClubLogBase::saveUploadImmediatelyConfig(bool enable)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enable;
    return LogParam::setClubLogUploadImmediately(enable);
}

void ClubLogBase::saveUsernamePassword(const QString &newEmail, const QString &newPassword)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newEmail;   // never the password

    // The current e-mail is passed as the old user, and the setter writes the new e-mail to the
    // log.
    saveAccount(SECURE_STORAGE_KEY, getEmail(), newEmail, newPassword, &LogParam::setClubLogRegEmail);
}

void ClubLogBase::registerCredentials()
{
    // The application key travels with the account: deleting all passwords and a packed log
    // reach it too.
    CredentialRegistry::instance()->add(SECURE_STORAGE_KEY, [] {
        // The password's user is a function, so the e-mail is read only when the registry calls
        // it.
        return QList<CredentialDescriptor>{{QString(SECURE_STORAGE_KEY), &ClubLogBase::getEmail},
                                           {QString(APP_KEY_STORAGE_KEY), &ClubLogBase::appKeyUser}};
    });
}

QString ClubLogBase::appKeyUser()
{
    return QStringLiteral("application");
}

QString ClubLogBase::getApiKey(CredentialStore::FailureReport report)
{
    TUVO_TRACE_ENTRY;
    // Trimmed, so a whitespace-only stored key counts as empty and the legacy setting is used.
    const QString key = CredentialStore::instance()->getPassword(APP_KEY_STORAGE_KEY, appKeyUser(), report).trimmed();
    return key.isEmpty() ? LogParam::getLegacyClubLogApiKey() : key;
}

bool ClubLogBase::saveApiKey(const QString &key, CredentialStore::FailureReport report)
{
    TUVO_TRACE_ENTRY;   // never the key

    const QString trimmed = key.trimmed();
    // An empty key removes the stored one and always reports success.
    if (trimmed.isEmpty()) {
        CredentialStore::instance()->deletePassword(APP_KEY_STORAGE_KEY, appKeyUser());
        return true;
    }
    // savePassword reports success as 0.
    return CredentialStore::instance()->savePassword(APP_KEY_STORAGE_KEY, appKeyUser(), trimmed, report) == 0;
}

bool ClubLogBase::moveClearApiKeyToCredentialStore()
{
    TUVO_TRACE_ENTRY;

    const QString clear = LogParam::getLegacyClubLogApiKey();
    if (clear.isEmpty())
        return true;
    // At start, under the splash screen: a store that fails is logged, not shown.
    const auto quietly = CredentialStore::FailureReport::LogOnly;
    const QString stored = CredentialStore::instance()->getPassword(APP_KEY_STORAGE_KEY, appKeyUser(), quietly);
    // A key already in the store is kept, the clear one is discarded, and the setting is still
    // removed.
    if (stored.isEmpty() && !saveApiKey(clear, quietly)) {
        qCWarning(lcRuntime) << "The Club Log application key stays in the settings: the credential store refused it";
        return false;
    }
    qCInfo(lcRuntime) << "The Club Log application key moved to the credential store";
    return LogParam::removeLegacyClubLogApiKey();
}

QString ClubLogBase::getRootURL()
{
    // The public host is the default when no root is stored.
    return OnlineService::storedSiteRoot(rootUrlKey, QStringLiteral("https://clublog.org"));
}

void ClubLogBase::setRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    OnlineService::storeSiteRoot(rootUrlKey, url);
}
