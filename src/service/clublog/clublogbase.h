#ifndef SERVICE_CLUBLOG_CLUBLOGBASE_H
#define SERVICE_CLUBLOG_CLUBLOGBASE_H

#include <QString>

#include "service/secureservicebase.h"

// The Club Log account: the registered e-mail and the upload-immediately switch in the log's
// settings, the password in the credential store under "Clublog" with the e-mail as user, the
// program's application key (in the credential store too, under "ClublogAppKey" with the user
// "application"; empty until set) and the site root of the service. Static only; GUI thread.
class ClubLogBase : public SecureServiceBase<ClubLogBase>
{
public:
    static constexpr QLatin1String SECURE_STORAGE_KEY{"Clublog"};

    static QString getEmail();
    // Empty when none is stored for the current e-mail.
    static QString getPasswd();
    static bool isUploadImmediatelyEnabled();
    // False when the log refused it.
    [[nodiscard]] static bool saveUploadImmediatelyConfig(bool enable);
    // A password stored for another e-mail before is deleted; an empty password stores nothing.
    static void saveUsernamePassword(const QString &newEmail, const QString &newPassword);
    static void registerCredentials();

    static constexpr QLatin1String APP_KEY_STORAGE_KEY{"ClublogAppKey"};
    static QString appKeyUser();

    // The key Club Log issues to the program, sent with every request; never logged. A key
    // that earlier versions kept in clear in the log's settings is read from there as long as
    // it could not be moved to the credential store.
    static QString getApiKey(CredentialStore::FailureReport report = CredentialStore::FailureReport::MessageBox);
    // Stores the key trimmed; an empty one removes it. False when the store refused it.
    static bool saveApiKey(const QString &key,
                           CredentialStore::FailureReport report = CredentialStore::FailureReport::MessageBox);
    // Moves a key kept in clear in the log's settings into the credential store and removes the
    // setting; run at every start, it does something only while such a setting exists. A key
    // already in the store wins over the old setting. A store that fails is only logged: the
    // setting then stays and serves. False when a setting is left behind.
    static bool moveClearApiKeyToCredentialStore();

    // The public HTTPS host unless set otherwise (tests point it at 127.0.0.1).
    static QString getRootURL();
    static void setRootURL(const QString &url);
};

extern template class SecureServiceBase<ClubLogBase>;

#endif // SERVICE_CLUBLOG_CLUBLOGBASE_H
