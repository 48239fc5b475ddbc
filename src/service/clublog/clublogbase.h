#ifndef SERVICE_CLUBLOG_CLUBLOGBASE_H
#define SERVICE_CLUBLOG_CLUBLOGBASE_H

#include <QString>

#include "service/secureservicebase.h"

// The Club Log account: the registered e-mail and the upload-immediately switch in the log's
// settings, the password in the credential store under "Clublog" with the e-mail as user, the
// program's application key (a setting, empty until set) and the site root of the service.
// Static only; GUI thread.
class ClubLogBase : public SecureServiceBase<ClubLogBase>
{
public:
    static constexpr QLatin1String SECURE_STORAGE_KEY{"Clublog"};

    static QString getEmail();
    // Empty when none is stored for the current e-mail.
    static QString getPasswd();
    static bool isUploadImmediatelyEnabled();
    static void saveUploadImmediatelyConfig(bool enable);
    // A password stored for another e-mail before is deleted; an empty password stores nothing.
    static void saveUsernamePassword(const QString &newEmail, const QString &newPassword);
    static void registerCredentials();

    // The key Club Log issues to the program, sent with every request; never logged.
    static QString getApiKey();

    // The public HTTPS host unless set otherwise (tests point it at 127.0.0.1).
    static QString getRootURL();
    static void setRootURL(const QString &url);
};

extern template class SecureServiceBase<ClubLogBase>;

#endif // SERVICE_CLUBLOG_CLUBLOGBASE_H
