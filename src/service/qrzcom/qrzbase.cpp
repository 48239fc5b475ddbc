/*
 * Reads and stores the QRZ.com account through the log's settings and the credential store, and
 * gives the credential registry a function that lists every stored entry the account owns.
 */
#include "service/qrzcom/qrzbase.h"

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.qrz")

// Registers the credentials before main, wherever this base is linked.
template class SecureServiceBase<QRZBase>;

QString QRZBase::getUsername()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getQRZUsername();
}

QString QRZBase::getPasswd(const QString &user)
{
    TUVO_TRACE_ENTRY;
    return CredentialStore::instance()->getPassword(SECURE_STORAGE_KEY, user);
}

void QRZBase::saveUsernamePassword(const QString &newUsername, const QString &newPassword)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newUsername;   // never the password

    saveAccount(SECURE_STORAGE_KEY, getUsername(), newUsername, newPassword, &LogParam::setQRZUsername);
}

QString QRZBase::getInternalAPIUsername()
{
    // A fixed user name: the credential-store user under which the default logbook API key lives.
    return QStringLiteral("logbookapi");
}

QString QRZBase::getLogbookAPIKey(const QString &user)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << user;
    return CredentialStore::instance()->getPassword(SECURE_STORAGE_API_KEY, user);
}

void QRZBase::saveLogbookAPIKey(const QString &key, const QString &user)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << user;   // never the key

    CredentialStore::instance()->deletePassword(SECURE_STORAGE_API_KEY, user);
    if (!key.isEmpty())
        CredentialStore::instance()->savePassword(SECURE_STORAGE_API_KEY, user, key);
}

QStringList QRZBase::getLogbookAPIAddlCallsigns()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getQRZLogbookAPICallsigns();
}

bool QRZBase::setLogbookAPIAddlCallsigns(const QStringList &callsigns)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsigns;
    return LogParam::setQRZLogbookAPICallsigns(callsigns);
}

QString QRZBase::getLogbookRootURL()
{
    return OnlineService::storedSiteRoot(QStringLiteral("services/qrzcom/logbook/rooturl"),
                                         QStringLiteral("https://logbook.qrz.com"));
}

void QRZBase::setLogbookRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    OnlineService::storeSiteRoot(QStringLiteral("services/qrzcom/logbook/rooturl"), url);
}

void QRZBase::registerCredentials()
{
    // The registry keeps a function, not a list; each call reads the extra callsigns from the
    // settings again, so a callsign added later is covered.
    CredentialRegistry::instance()->add(SECURE_STORAGE_KEY, [] {
        // The user names are read now, so the list names the current account and callsigns.
        QList<CredentialDescriptor> descriptors{
            {QString(SECURE_STORAGE_KEY), &QRZBase::getUsername},
            {QString(SECURE_STORAGE_API_KEY), &QRZBase::getInternalAPIUsername},
        };
        const QStringList callsigns = getLogbookAPIAddlCallsigns();
        for (const QString &callsign : callsigns)
            descriptors.append({QString(SECURE_STORAGE_API_KEY), [callsign] { return callsign; }});
        return descriptors;
    });
}
