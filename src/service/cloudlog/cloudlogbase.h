#ifndef SERVICE_CLOUDLOG_CLOUDLOGBASE_H
#define SERVICE_CLOUDLOG_CLOUDLOGBASE_H

#include <QLatin1String>
#include <QString>

#include "service/secureservicebase.h"

// The Cloudlog/Wavelog server: its base address in the log's settings, the API key in the
// credential store under "Cloudlog" with the user "logbookapi". Static only.
class CloudlogBase : public SecureServiceBase<CloudlogBase>
{
public:
    // Constant-initialised: the registration runs before main, in no fixed order with other
    // initialisations.
    static constexpr QLatin1String SECURE_STORAGE_KEY{"Cloudlog"};

    // Used exactly as stored: the API paths are appended to it.
    static QString getAPIEndpoint();
    // False when the log refused it.
    [[nodiscard]] static bool setAPIEndpoint(const QString &endpoint);
    // Empty when none is stored.
    static QString getLogbookAPIKey();
    // Replaces the key; an empty key removes it.
    static void saveLogbookAPIKey(const QString &key);

    static void registerCredentials();
    // The fixed user name the key is stored under.
    static QString apiKeyUser();
};

extern template class SecureServiceBase<CloudlogBase>;

#endif // SERVICE_CLOUDLOG_CLOUDLOGBASE_H
