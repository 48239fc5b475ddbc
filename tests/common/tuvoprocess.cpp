/*
 * Sets up a private environment for a started copy of tuvo, readies the open log so that such a
 * start opens no settings dialog and downloads nothing, and runs the program as StartedTuvo.
 * start() launches TUVO_BINARY with its output channels merged, then polls until the painted line
 * appears. output() appends whatever is readable to m_output, so every caller, terminate included,
 * sees the whole transcript so far.
 */
#include "common/tuvoprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/logparam.h"
#include "data/stationprofile.h"

QProcessEnvironment isolatedTuvoEnvironment(const QTemporaryDir &root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each folder is created below root and left open to its owner alone (0700), the mode the XDG
    // rules ask of XDG_RUNTIME_DIR.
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
    // A platform the caller already set is kept, so a run on a real display overrides offscreen.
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
    // Short-circuit order: the profile is only made current once save() succeeded.
    if (!stations->save() || !stations->setCurProfile1(station.profile_name))
        return false;
    return pointReferenceLists(QString());
}

bool pointReferenceLists(const QString &address)
{
    // Stops at the first key not stored; keys before it keep the new address.
    for (const char *key : {"LOV/cty_url", "LOV/clublogcty_url", "LOV/sat_url", "LOV/sotasummits_url",
                            "LOV/wwffdirectory_url", "LOV/iota_url", "LOV/pota_url", "LOV/membershipcontent_url"}) {
        if (!LogParam::setLOVSourceUrl(QString::fromLatin1(key), address))
            return false;
    }
    return true;
}

StartedTuvo::~StartedTuvo()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool StartedTuvo::start(const QString &programNamespace, int timeoutMs)
{
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    QProcessEnvironment environment = isolatedTuvoEnvironment(m_root);
    // Inserted after the isolated values, so a caller's setEnvironmentValue wins over the same
    // name.
    environment.insert(m_extraEnvironment);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(qEnvironmentVariable("TUVO_BINARY"), {QStringLiteral("--namespace"), programNamespace});
    if (!m_process.waitForStarted(30000)) {
        m_error = QStringLiteral("tuvo did not start: ") + m_process.errorString();
        return false;
    }
    QDeadlineTimer deadline(timeoutMs);
    // Each pass runs events for up to 20 ms and waits up to 20 ms for output. The deadline and the
    // process state are therefore checked about every 40 ms, and a tuvo that ends before painting
    // fails at once.
    while (!output().contains(tuvoPaintedLine)) {
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("no painted main window; tuvo said:\n") + QString::fromLocal8Bit(output());
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_process.waitForReadyRead(20);
    }
    return true;
}

bool StartedTuvo::terminate(int timeoutMs)
{
    m_process.terminate();
    const bool ended = m_process.waitForFinished(timeoutMs);
    // Drains the last output into m_output before any message quotes it.
    output();
    if (!ended) {
        m_error = QStringLiteral("tuvo did not end within %1 ms of a termination signal").arg(timeoutMs);
        return false;
    }
    // A crash and a nonzero exit code both fail; the message quotes only the last 5000 bytes of
    // output.
    if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
        m_error = QStringLiteral("tuvo ended with %1; it said:\n%2")
                      .arg(m_process.exitCode())
                      .arg(QString::fromLocal8Bit(m_output.right(5000)));
        return false;
    }
    return true;
}

QByteArray StartedTuvo::output()
{
    // readAll() consumes QProcess's buffer, so only this accumulation keeps earlier text for later
    // calls.
    m_output += m_process.readAll();
    return m_output;
}
