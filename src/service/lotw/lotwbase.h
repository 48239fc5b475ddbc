#ifndef SERVICE_LOTW_LOTWBASE_H
#define SERVICE_LOTW_LOTWBASE_H

#include <QList>
#include <QMetaType>
#include <QString>

#include "service/secureservicebase.h"

// The installed TQSL's version; all three -1 when none could be read, and then outcome says why.
struct TQSLVersion
{
    enum class Outcome
    {
        NotFound,   // no path given or found, or nothing at that path
        NoAnswer,   // the program did not end within the time-out
        NotTQSL,    // the program could not start or did not answer with a TQSL version
        Found,
    };
    int major = -1;
    int minor = -1;
    int patch = -1;
    Outcome outcome = Outcome::NotFound;
};

// One station location the operator defined in TQSL.
struct TQSLStationLocation
{
    QString name;
    QString callsign;
    QString gridsquare;
};

// What every LoTW class shares: the LoTW account (user name in the log's settings, password in
// the credential store under "LoTW"), where the external TQSL program lies, its version and its
// station locations. Static only; GUI thread.
class LotwBase : public SecureServiceBase<LotwBase>
{
public:
    static constexpr QLatin1String SECURE_STORAGE_KEY{"LoTW"};

    static QString getUsername();
    // Empty when none is stored for the current user name.
    static QString getPasswd();
    // A password stored for another user name before is deleted; an empty password stores
    // nothing.
    static void saveUsernamePassword(const QString &newUsername, const QString &newPassword);

    // The LoTW web site's root (scheme and host): the public HTTPS host unless set otherwise
    // (tests and the local stand-in server point it at 127.0.0.1).
    static QString getRootURL();
    static void setRootURL(const QString &url);

    // The stored path, trimmed; defaultPath when none is stored (a stored empty text stays empty).
    static QString getTQSLPath(const QString &defaultPath);
    // False when the log refused it.
    [[nodiscard]] static bool saveTQSLPath(const QString &path);
    // The stored path when it names an executable file, else what findTQSLPath finds: a stored
    // empty text or a folder (the settings form's default is the file-system root) still finds
    // the TQSL the settings show. Empty when there is none.
    static QString usableTQSLPath();

    // A TQSL executable from the Windows install folders, then "tqsl" in the executable search
    // path; empty (with a warning) when there is none.
    static QString findTQSLPath();

    // Runs "tqsl --version" and waits at most tqslVersionTimeoutMs for it: blocks the caller.
    static TQSLVersion getTQSLVersion(const QString &path);
    // 10 s: TQSL needs about 2 s on its first start, and longer on a busy machine; the settings
    // ask it off the window's thread, so waiting costs the operator nothing.
    static int tqslVersionTimeoutMs();
    static void setTQSLVersionTimeoutMs(int timeoutMs);

    // ~/.tqsl/station_data (where TQSL keeps it on Linux), then the Windows places; empty when
    // none exists.
    static QString getTQSLStationDataPath();
    // The locations of the station-data file in file order; those without a name are left out.
    // An XML error ends the reading and keeps the locations completed before it.
    static QList<TQSLStationLocation> getTQSLStationLocations();
    // The same, from the named file.
    static QList<TQSLStationLocation> readTQSLStationLocations(const QString &path);

    static void registerCredentials();
};

extern template class SecureServiceBase<LotwBase>;

Q_DECLARE_METATYPE(TQSLVersion)
Q_DECLARE_METATYPE(TQSLStationLocation)

#endif // SERVICE_LOTW_LOTWBASE_H
