/*
 * Static access to the HRDLog settings. The registered callsign and the on-air switch are read
 * from and written to the log's parameters, and the upload code comes from the credential store
 * under SECURE_STORAGE_KEY with the registered callsign as user. The site root is a stored setting
 * with a default.
 */
#include "service/hrdlog/hrdlogbase.h"

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/uploadedfields.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.hrdlog")

// Registers the credentials before main, wherever this base is linked.
template class SecureServiceBase<HRDLogBase>;

QString HRDLogBase::getRegisteredCallsign()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getHRDLogRegCallsign();
}

QString HRDLogBase::getUploadCode()
{
    TUVO_TRACE_ENTRY;
    return CredentialStore::instance()->getPassword(SECURE_STORAGE_KEY, getRegisteredCallsign());
}

bool HRDLogBase::getOnAirEnabled()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getHRDLogOnAir();
}

bool HRDLogBase::saveOnAirEnabled(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return LogParam::setHRDLogOnAir(enabled);
}

void HRDLogBase::saveUploadCode(const QString &callsign, const QString &code)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;   // never the code

    // The registered callsign from before the change is given as the old user, and the new
    // callsign is written through setHRDLogRegCallsign; saveAccount's result is not passed on.
    saveAccount(SECURE_STORAGE_KEY, getRegisteredCallsign(), callsign, code, &LogParam::setHRDLogRegCallsign);
}

QString HRDLogBase::getRootURL()
{
    // The second argument is the root used when none has been stored.
    return OnlineService::storedSiteRoot(QStringLiteral("services/hrdlog/rooturl"),
                                         QStringLiteral("https://robot.hrdlog.net"));
}

void HRDLogBase::setRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    OnlineService::storeSiteRoot(QStringLiteral("services/hrdlog/rooturl"), url);
}

const QStringList &HRDLogBase::uploadedFields()
{
    return UploadedFields::hrdLog();
}

void HRDLogBase::registerCredentials()
{
    CredentialRegistry::instance()->add(SECURE_STORAGE_KEY, [] {
        return QList<CredentialDescriptor>{{QString(SECURE_STORAGE_KEY), &HRDLogBase::getRegisteredCallsign}};
    });
}
