/*
 * Static helpers shared by the LoTW classes: the account (the user name in the log's settings, the
 * password in the credential store keyed by SECURE_STORAGE_KEY and that user name), the site root,
 * where TQSL lies, its version, and its station locations. usableTQSLPath and getTQSLVersion fall
 * back to findTQSLPath when they have no usable path. getTQSLStationLocations chains
 * getTQSLStationDataPath into readTQSLStationLocations. The version time-out is one process-wide
 * value, so setTQSLVersionTimeoutMs changes every later getTQSLVersion call.
 */
#include "service/lotw/lotwbase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.lotw")

// Registers the credentials before main, wherever this base is linked.
template class SecureServiceBase<LotwBase>;

namespace {
// Used twice per getTQSLVersion call, once to start and once to finish, so with 10000 ms a call
// can block for up to about 20 s.
int g_versionTimeoutMs = 10000;
}

QString LotwBase::getUsername()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getLotwUsername();
}

QString LotwBase::getPasswd()
{
    TUVO_TRACE_ENTRY;
    // The password is looked up under the user name as it is now, so renaming the account without
    // saving a password finds nothing under the new name.
    return CredentialStore::instance()->getPassword(SECURE_STORAGE_KEY, getUsername());
}

void LotwBase::saveUsernamePassword(const QString &newUsername, const QString &newPassword)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newUsername;   // never the password

    // The old user name is read before the setter runs, so saveAccount still knows which entry it
    // replaces.
    saveAccount(SECURE_STORAGE_KEY, getUsername(), newUsername, newPassword, &LogParam::setLotwUsername);
}

QString LotwBase::getRootURL()
{
    return OnlineService::storedSiteRoot(QStringLiteral("services/lotw/rooturl"), QStringLiteral("https://lotw.arrl.org"));
}

void LotwBase::setRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    OnlineService::storeSiteRoot(QStringLiteral("services/lotw/rooturl"), url);
}

QString LotwBase::getTQSLPath(const QString &defaultPath)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultPath;
    return LogParam::getLotwTQSLPath(defaultPath);
}

bool LotwBase::saveTQSLPath(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;
    return LogParam::setLotwTQSLPath(path);
}

QString LotwBase::usableTQSLPath()
{
    TUVO_TRACE_ENTRY;

    // An empty default means an unset path comes back empty and goes to the search below.
    const QString stored = getTQSLPath(QString()).trimmed();
    const QFileInfo info(stored);
    // isFile rejects a folder (such as the file-system root the settings form offers by default),
    // and isExecutable rejects a file TQSL could not be run from.
    if (!stored.isEmpty() && info.isFile() && info.isExecutable())
        return stored;
    return findTQSLPath();
}

QString LotwBase::findTQSLPath()
{
    TUVO_TRACE_ENTRY;

    // Tried in this order; where these Windows places don't exist, the search falls through to the
    // executable search path.
    const QStringList candidates = {QStringLiteral("C:/Program Files/ARRL/TQSL/tqsl.exe"),
                                    QStringLiteral("C:/Program Files (x86)/ARRL/TQSL/tqsl.exe"),
                                    QDir::homePath() + QStringLiteral("/AppData/Local/Programs/TQSL/tqsl.exe")};
    for (const QString &candidate : candidates) {
        // Only existence is checked here, not whether the file can be run; getTQSLVersion finds
        // that out.
        if (QFileInfo::exists(candidate)) {
            qCDebug(lcRuntime) << "Found TQSL at:" << candidate;
            return candidate;
        }
    }

    const QString inPath = QStandardPaths::findExecutable(QStringLiteral("tqsl"));
    if (!inPath.isEmpty()) {
        qCDebug(lcRuntime) << "Found TQSL in PATH:" << inPath;
        return inPath;
    }

    qCWarning(lcRuntime) << "TQSL not found";
    return QString();
}

int LotwBase::tqslVersionTimeoutMs()
{
    return g_versionTimeoutMs;
}

void LotwBase::setTQSLVersionTimeoutMs(int timeoutMs)
{
    g_versionTimeoutMs = timeoutMs;
}

TQSLVersion LotwBase::getTQSLVersion(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    QString program = path.trimmed();
    if (program.isEmpty())
        program = findTQSLPath();
    if (program.isEmpty()) {
        qCDebug(lcRuntime) << "TQSL not found";
        // A default TQSLVersion: all three numbers -1, outcome NotFound.
        return {};
    }

    TQSLVersion failed;
    // A bare or relative name skips this check and is left for QProcess to resolve. An absolute
    // path that is missing returns NotFound, failed's default, without starting anything.
    if (QFileInfo(program).isAbsolute() && !QFileInfo::exists(program)) {
        qCDebug(lcRuntime) << "TQSL not found at" << program;
        return failed;
    }

    // Destroying the process object stops a TQSL that has not ended.
    QProcess process;
    // Merged so that a version line written to stderr is read as well.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, {QStringLiteral("--version")});
    if (!process.waitForStarted(g_versionTimeoutMs)) {
        qCDebug(lcRuntime) << "tqsl --version did not start:" << process.errorString();
        // A name without a folder that the search path does not know is simply not there.
        failed.outcome = QFileInfo::exists(program) ? TQSLVersion::Outcome::NotTQSL : TQSLVersion::Outcome::NotFound;
        return failed;
    }
    // A program that started but hangs gives NoAnswer. It is still running at this return and is
    // stopped when the process object goes out of scope.
    if (!process.waitForFinished(g_versionTimeoutMs)) {
        qCDebug(lcRuntime) << "tqsl --version timed out";
        failed.outcome = TQSLVersion::Outcome::NoAnswer;
        return failed;
    }

    // Read only after the program ended, so this holds the whole merged output.
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    qCDebug(lcRuntime) << "tqsl version output:" << output.left(300);

    // Not anchored, so text around the version is allowed. "TQSL Version 2.7.3 [build]" gives 2,
    // 7, 3, and a fourth number component would be ignored.
    static const QRegularExpression pattern(QStringLiteral("TQSL\\s+Version\\s+(\\d+)\\.(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(output);
    if (!match.hasMatch()) {
        qCDebug(lcRuntime) << "Failed to parse TQSL version from output:" << output.left(300);
        // Something that runs but does not print a TQSL version, such as another program at that
        // path.
        failed.outcome = TQSLVersion::Outcome::NotTQSL;
        return failed;
    }

    TQSLVersion version;
    version.outcome = TQSLVersion::Outcome::Found;
    version.major = match.captured(1).toInt();
    version.minor = match.captured(2).toInt();
    version.patch = match.captured(3).toInt();
    qCDebug(lcRuntime) << "Parsed TQSL version:" << version.major << version.minor << version.patch;
    return version;
}

QString LotwBase::getTQSLStationDataPath()
{
    TUVO_TRACE_ENTRY;

    // The middle candidate is a TrustedQSL folder beside this application's own data folder,
    // reached through "..". The first one that exists wins.
    const QStringList candidates = {
        QDir::homePath() + QStringLiteral("/.tqsl/station_data"),
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                        + QStringLiteral("/../TrustedQSL/station_data")),
        QDir::homePath() + QStringLiteral("/AppData/Roaming/TrustedQSL/station_data")};
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate)) {
            qCDebug(lcRuntime) << "Found TQSL station_data at:" << candidate;
            return candidate;
        }
    }
    qCDebug(lcRuntime) << "TQSL station_data not found";
    return QString();
}

QList<TQSLStationLocation> LotwBase::getTQSLStationLocations()
{
    TUVO_TRACE_ENTRY;

    const QString path = getTQSLStationDataPath();
    if (path.isEmpty())
        return {};
    return readTQSLStationLocations(path);
}

QList<TQSLStationLocation> LotwBase::readTQSLStationLocations(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    QList<TQSLStationLocation> locations;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcRuntime) << "Cannot open TQSL station_data:" << path;
        return locations;
    }

    QXmlStreamReader reader(&file);
    TQSLStationLocation location;
    // CALL and GRIDSQUARE count only inside a StationData element; the same names elsewhere in the
    // file are ignored.
    bool inStation = false;
    while (!reader.atEnd() && !reader.hasError()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = reader.name().toString();
            // Element names are matched in any case, so "stationdata" opens a location too.
            if (name.compare(QLatin1String("StationData"), Qt::CaseInsensitive) == 0) {
                // A fresh location, so a field missing from this station does not inherit the
                // previous station's value.
                location = TQSLStationLocation();
                location.name = reader.attributes().value(QLatin1String("name")).toString();
                inStation = true;
            } else if (inStation && name.compare(QLatin1String("CALL"), Qt::CaseInsensitive) == 0) {
                // Takes the text of nested elements too and moves on to the element's end. A
                // second CALL in the same station overwrites the first.
                location.callsign = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (inStation && name.compare(QLatin1String("GRIDSQUARE"), Qt::CaseInsensitive) == 0) {
                location.gridsquare = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (token == QXmlStreamReader::EndElement
                   && reader.name().compare(QLatin1String("StationData"), Qt::CaseInsensitive) == 0) {
            // Two locations with the same name are both kept.
            if (!location.name.isEmpty())
                locations.append(location);
            inStation = false;
        }
    }
    if (reader.hasError())
        qCDebug(lcRuntime) << "TQSL station_data error:" << reader.errorString();

    qCDebug(lcRuntime) << "TQSL locations count:" << locations.size();
    return locations;
}

void LotwBase::registerCredentials()
{
    // The registry gets a factory that describes one credential: this service's key and the
    // function that reads the current user name.
    CredentialRegistry::instance()->add(SECURE_STORAGE_KEY, [] {
        return QList<CredentialDescriptor>{{QString(SECURE_STORAGE_KEY), &LotwBase::getUsername}};
    });
}
