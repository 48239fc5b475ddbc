#include "service/hrdlog/hrdlogbase.h"

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"

TUVO_LOGGING_MODULE("tuvo.core.hrdlog")

const QString HRDLogBase::SECURE_STORAGE_KEY = QStringLiteral("HRDLog");

namespace {

// Declared once, so that deleting and exporting all credentials includes the upload code.
const bool credentialsRegistered = [] {
    CredentialRegistry::instance()->add([] {
        return QList<CredentialDescriptor>{
            {HRDLogBase::SECURE_STORAGE_KEY, &HRDLogBase::getRegisteredCallsign}};
    });
    return true;
}();

} // namespace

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

void HRDLogBase::saveOnAirEnabled(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    LogParam::setHRDLogOnAir(enabled);
}

void HRDLogBase::saveUploadCode(const QString &callsign, const QString &code)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;   // never the code

    const QString oldCallsign = getRegisteredCallsign();
    if (oldCallsign != callsign)
        CredentialStore::instance()->deletePassword(SECURE_STORAGE_KEY, oldCallsign);
    LogParam::setHRDLogRegCallsign(callsign);
    CredentialStore::instance()->savePassword(SECURE_STORAGE_KEY, callsign, code);
}

QString HRDLogBase::getOnAirURL()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getHRDLogOnAirURL();
}
