#ifndef SERVICE_QRZCOM_QRZBASE_H
#define SERVICE_QRZCOM_QRZBASE_H

#include <QString>
#include <QStringList>

#include "service/secureservicebase.h"

// The QRZ.com account: the callbook user name in the log's settings and its password in the
// credential store under "QRZCOM"; the logbook API keys under "QRZCOMAPI", the default one with
// the user "logbookapi", each extra one with the station callsign it belongs to (listed in the
// settings). Static only.
class QRZBase : public SecureServiceBase<QRZBase>
{
public:
    // Constant-initialised: the registration runs before main, in no fixed order with other
    // initialisations.
    static constexpr QLatin1String SECURE_STORAGE_KEY{"QRZCOM"};
    static constexpr QLatin1String SECURE_STORAGE_API_KEY{"QRZCOMAPI"};

    static QString getUsername();
    // Empty when none is stored for the user.
    static QString getPasswd(const QString &user);
    // A password stored for another user name before is deleted; an empty password stores nothing.
    static void saveUsernamePassword(const QString &newUsername, const QString &newPassword);

    static QString getInternalAPIUsername();
    // The key of the user: the internal API user name or a station callsign; empty when none.
    static QString getLogbookAPIKey(const QString &user);
    // Replaces the user's key; an empty key removes it.
    static void saveLogbookAPIKey(const QString &key, const QString &user);
    static QStringList getLogbookAPIAddlCallsigns();
    // False when the log refused it.
    [[nodiscard]] static bool setLogbookAPIAddlCallsigns(const QStringList &callsigns);

    // The logbook API's site root; "/api" is appended to it.
    static QString getLogbookRootURL();
    static void setLogbookRootURL(const QString &url);

    static void registerCredentials();
};

extern template class SecureServiceBase<QRZBase>;

#endif // SERVICE_QRZCOM_QRZBASE_H
