/*
 * Turns the current station profile and the cluster server list into entries for the credential
 * registry. Each server string is parsed with the default user, and it is kept only when it yields
 * both a storage key and a user name.
 */
#include "ui/dxclustercredentials.h"

#include "core/credentialregistry.h"
#include "core/debuglog.h"
#include "data/callsign.h"
#include "data/dxserverstring.h"
#include "data/stationprofile.h"
#include "ui/dxwidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.dxclustercredentials")

QString DxClusterCredentials::defaultUser()
{
    const Callsign callsign(StationProfilesManager::instance()->getCurProfile1().callsign);
    return callsign.isValid() ? callsign.getBase().toLower() : QString();
}

void DxClusterCredentials::refreshDescriptorCache(const QList<QString> &servers, const QString &defaultUser)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << servers << defaultUser;

    QList<CredentialDescriptor> descriptors;
    for (const QString &server : servers) {
        const DxServerString parsed(server, defaultUser);
        const QString key = parsed.getPasswordStorageKey();
        const QString user = parsed.getUsername();
        // A string that yields no key or no user never reaches the registry. The lambda captures
        // the user by value, so the entry does not depend on the parsed string that is gone after
        // this loop.
        if (parsed.isValid() && !key.isEmpty() && !user.isEmpty())
            descriptors.append({key, [user] { return user; }});
    }
    DxWidget::setCredentialDescriptors(descriptors);
}
