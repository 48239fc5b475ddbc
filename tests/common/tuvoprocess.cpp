#include "common/tuvoprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/logparam.h"
#include "data/stationprofile.h"

QProcessEnvironment isolatedTuvoEnvironment(const QTemporaryDir &root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const auto directory = [&root](const QString &name) {
        const QString path = root.filePath(name);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    };
    environment.insert(QStringLiteral("HOME"), directory(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), directory(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), directory(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), directory(QStringLiteral("run")));
    environment.insert(QStringLiteral("TMPDIR"), directory(QStringLiteral("tmp")));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TUVO_STARTUP_TIMING"), QStringLiteral("1"));
    return environment;
}

bool prepareLogForProgram(const QString &callsign, const QString &locator)
{
    StationProfile station;
    station.profile_name = QStringLiteral("home");
    station.callsign = callsign;
    station.locator = locator;
    StationProfilesManager *stations = StationProfilesManager::instance();
    stations->addProfile(station.profile_name, station);
    if (!stations->save())
        return false;
    stations->setCurProfile1(station.profile_name);
    for (const char *key : {"LOV/cty_url", "LOV/clublogcty_url", "LOV/sat_url", "LOV/sotasummits_url",
                            "LOV/wwffdirectory_url", "LOV/iota_url", "LOV/pota_url", "LOV/membershipcontent_url"}) {
        if (!LogParam::setLOVSourceUrl(QString::fromLatin1(key), QString()))
            return false;
    }
    return true;
}
