#ifndef SERVICE_HRDLOG_HRDLOGBASE_H
#define SERVICE_HRDLOG_HRDLOGBASE_H

#include <QString>

// The HRDLog settings: the registered callsign and the on-air switch live in the log's settings,
// the upload code in the credential store under "HRDLog" with the registered callsign as user.
class HRDLogBase
{
public:
    static const QString SECURE_STORAGE_KEY;

    static QString getRegisteredCallsign();
    // Empty when no code is stored for the registered callsign.
    static QString getUploadCode();
    static bool getOnAirEnabled();
    static void saveOnAirEnabled(bool enabled);
    // Stores the code for the callsign; a code stored for another (case-sensitive) callsign
    // before is deleted, so no orphaned secret stays behind.
    static void saveUploadCode(const QString &callsign, const QString &code);
    // The address the on-air state is posted to.
    static QString getOnAirURL();
};

#endif // SERVICE_HRDLOG_HRDLOGBASE_H
