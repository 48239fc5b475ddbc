#ifndef SERVICE_EQSL_EQSLBASE_H
#define SERVICE_EQSL_EQSLBASE_H

#include <QString>

#include "service/secureservicebase.h"

// The eQSL account: the user name in the log's settings (empty: eQSL is not configured), the
// password in the credential store under "eQSL" with the user name as user; and the site root
// of the eQSL web site. Static only; GUI thread.
class EQSLBase : public SecureServiceBase<EQSLBase>
{
public:
    static constexpr QLatin1String SECURE_STORAGE_KEY{"eQSL"};

    static QString getUsername();
    // Empty when none is stored for the current user name.
    static QString getPasswd();
    // A password stored for another user name before is deleted; an empty password stores
    // nothing. False when the log refused the user name (the secrets stay as they were) or the
    // credential store refused the password.
    [[nodiscard]] static bool saveUsernamePassword(const QString &newUsername, const QString &newPassword);
    static void registerCredentials();

    // The public HTTPS host unless set otherwise (tests and the local stand-in server point it
    // at 127.0.0.1).
    static QString getRootURL();
    static void setRootURL(const QString &url);
};

extern template class SecureServiceBase<EQSLBase>;

#endif // SERVICE_EQSL_EQSLBASE_H
