#ifndef SERVICE_HRDLOG_HRDLOGBASE_H
#define SERVICE_HRDLOG_HRDLOGBASE_H

#include <QLatin1String>
#include <QString>
#include <QStringList>

#include "service/secureservicebase.h"

// The HRDLog settings: the registered callsign and the on-air switch live in the log's settings,
// the upload code in the credential store under "HRDLog" with the registered callsign as user.
// Static only.
class HRDLogBase : public SecureServiceBase<HRDLogBase>
{
public:
    // Constant-initialised: the registration runs before main, in no fixed order with other
    // initialisations.
    static constexpr QLatin1String SECURE_STORAGE_KEY{"HRDLog"};

    static QString getRegisteredCallsign();
    // Empty when no code is stored for the registered callsign.
    static QString getUploadCode();
    static bool getOnAirEnabled();
    // False when the log refused it.
    [[nodiscard]] static bool saveOnAirEnabled(bool enabled);
    // Stores the code for the callsign; a code stored for another (case-sensitive) callsign
    // before is deleted, so no orphaned secret stays behind.
    static void saveUploadCode(const QString &callsign, const QString &code);

    // The service's site root; the new-entry and on-air paths are appended to it.
    static QString getRootURL();
    static void setRootURL(const QString &url);

    // The columns of contacts sent to HRDLog, in the order they are sent. The upload-status
    // trigger builds its HRDLog condition from the same list: a change to one of these columns
    // makes an uploaded contact 'M'.
    static const QStringList &uploadedFields();

    static void registerCredentials();
};

extern template class SecureServiceBase<HRDLogBase>;

#endif // SERVICE_HRDLOG_HRDLOGBASE_H
