#ifndef SERVICE_HAMQTH_HAMQTHBASE_H
#define SERVICE_HAMQTH_HAMQTHBASE_H

#include <QString>

#include "service/secureservicebase.h"

// The HamQTH account: the user name in the log's settings, the password in the credential
// store under "HamQTH" with the user name as user. Static only.
class HamQTHBase : public SecureServiceBase<HamQTHBase>
{
public:
    // Constant-initialised: the registration runs before main, in no fixed order with other
    // initialisations.
    static constexpr QLatin1String SECURE_STORAGE_KEY{"HamQTH"};

    static QString getUsername();
    // Empty when none is stored for the current user name.
    static QString getPasswd();
    // A password stored for another user name before is deleted, so that no orphaned secret
    // stays behind; an empty password stores nothing. False when the log refused the user name
    // (the secrets stay as they were) or the credential store refused the password.
    [[nodiscard]] static bool saveUsernamePassword(const QString &newUsername, const QString &newPassword);
    static void registerCredentials();
};

extern template class SecureServiceBase<HamQTHBase>;

#endif // SERVICE_HAMQTH_HAMQTHBASE_H
