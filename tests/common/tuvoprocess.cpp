#include "common/tuvoprocess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
