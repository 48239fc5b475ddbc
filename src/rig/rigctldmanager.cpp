#include "rig/rigctldmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QThread>

#include "core/debuglog.h"
#include "data/rigprofile.h"
#include "rig/drivers/hamlibrigdrv.h"

#ifdef Q_OS_LINUX
#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>
#endif

TUVO_LOGGING_MODULE("tuvo.rig.rigctldmanager")

namespace {

// Rig model numbers differ between Hamlib major versions; the program is built on Hamlib 4.
constexpr int linkedHamlibMajor = 4;
constexpr int probeTimeoutMs = 500;
constexpr int processStartTimeoutMs = 5000;
constexpr int readyTimeoutMs = 5000;
constexpr int readyRetryMs = 100;
constexpr int probeSettleMs = 200;
constexpr int terminateTimeoutMs = 3000;
constexpr int killTimeoutMs = 1000;
// What of the daemon's last line goes into a message.
constexpr int maxKeptOutputChars = 300;

const QString loopbackAddress = QStringLiteral("127.0.0.1");

// What an argument list says about one rigctld option, read the way its option parser reads
// it: "-T 0.0.0.0", "-T0.0.0.0", a cluster such as "-vT 0.0.0.0", "--listen-addr 0.0.0.0",
// "--listen-addr=0.0.0.0" or an abbreviation of the long name.
struct OptionUse
{
    bool present = false;
    QStringList values;
};

OptionUse findOption(const QStringList &arguments, QChar letter, const QString &longName)
{
    // Short options whose value is the rest of the cluster or the next argument.
    static const QString takesValue = QStringLiteral("mrpdPDsctSTCMnWxA");

    OptionUse use;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument.startsWith(QLatin1String("--"))) {
            const QString name = argument.mid(2).section(QLatin1Char('='), 0, 0);
            if (name.isEmpty() || !longName.startsWith(name))
                continue;
            use.present = true;
            if (argument.contains(QLatin1Char('=')))
                use.values << argument.section(QLatin1Char('='), 1);
            else if (i + 1 < arguments.size())
                use.values << arguments.at(++i);
            continue;
        }
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        for (qsizetype c = 1; c < argument.size(); ++c) {
            const QChar option = argument.at(c);
            if (!takesValue.contains(option))
                continue;
            const QString rest = argument.mid(c + 1);
            const QString value = !rest.isEmpty() ? rest : (i + 1 < arguments.size() ? arguments.at(++i) : QString());
            if (option == letter) {
                use.present = true;
                use.values << value;
            }
            break;
        }
    }
    return use;
}

// The operator's extra arguments, split at blanks as rigctld receives them.
QStringList splitArguments(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.split(blanks, Qt::SkipEmptyParts);
}

bool holdsOption(const QStringList &arguments, QChar letter, const QString &longName)
{
    return findOption(arguments, letter, longName).present;
}

// Connects to the port on 127.0.0.1 and closes again; true when something accepted.
bool answersOnLoopback(quint16 port, int timeoutMs)
{
    QTcpSocket probe;
    probe.connectToHost(loopbackAddress, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    if (probe.waitForConnected(timeoutMs)) {
        probe.close();
        return true;
    }
    probe.abort();
    return false;
}

} // namespace

RigctldManager::RigctldManager(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

RigctldManager::~RigctldManager()
{
    TUVO_TRACE_ENTRY;

    if (thread() == QThread::currentThread()) {
        stop();
    } else if (process) {
        qCWarning(lcRuntime) << "Skipping rigctld shutdown from non-owner thread";
        // Its own thread may still be using it: it must not be deleted from here.
        process->setParent(nullptr);
        process = nullptr;
    }
}

quint16 RigctldManager::getPort() const
{
    return port;
}

QString RigctldManager::findRigctldPath()
{
    TUVO_TRACE_ENTRY;

    const QString bundled = QCoreApplication::applicationDirPath() + QStringLiteral("/rigctld.exe");
    if (QFile::exists(bundled)) {
        qCDebug(lcRuntime) << "Found bundled rigctld at:" << bundled;
        return bundled;
    }

    const QStringList candidates{
        QStringLiteral("C:/Program Files/Hamlib/bin/rigctld.exe"),
        QStringLiteral("C:/Program Files (x86)/Hamlib/bin/rigctld.exe"),
        QDir::homePath() + QStringLiteral("/AppData/Local/Hamlib/bin/rigctld.exe"),
        QStringLiteral("/usr/bin/rigctld"),
        QStringLiteral("/usr/local/bin/rigctld"),
        QStringLiteral("/opt/hamlib/bin/rigctld"),
    };
    for (const QString &candidate : candidates) {
        if (QFile::exists(candidate)) {
            qCDebug(lcRuntime) << "Found rigctld at:" << candidate;
            return candidate;
        }
    }

    const QString inPath = QStandardPaths::findExecutable(QStringLiteral("rigctld"));
    if (!inPath.isEmpty()) {
        qCDebug(lcRuntime) << "Found rigctld in PATH:" << inPath;
        return inPath;
    }

    qCWarning(lcRuntime) << "rigctld not found";
    return QString();
}

RigctldVersion RigctldManager::getVersion(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    const QString executable = path.isEmpty() ? findRigctldPath() : path;
    if (executable.isEmpty()) {
        qCDebug(lcRuntime) << "rigctld not found";
        return {};
    }

    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.start(executable, {QStringLiteral("--version")});
    if (!query.waitForFinished(versionTimeoutMs)) {
        qCDebug(lcRuntime) << "rigctld --version timed out";
        if (query.state() != QProcess::NotRunning) {
            query.kill();
            query.waitForFinished(killTimeoutMs);
        }
        return {};
    }
    return parseVersion(query.readAllStandardOutput());
}

RigctldVersion RigctldManager::parseVersion(const QByteArray &rawOutput)
{
    const QString output = QString::fromLocal8Bit(rawOutput).trimmed();
    static const QRegularExpression pattern(QStringLiteral("rigct\\S*\\s+\\S+\\s+(\\d+)\\.(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch match = pattern.match(output);
    if (!match.hasMatch()) {
        qCDebug(lcRuntime) << "Failed to parse version from output:" << output;
        return {};
    }

    RigctldVersion version;
    version.major = match.captured(1).toInt();
    version.minor = match.captured(2).toInt();
    version.patch = match.captured(3).toInt();
    qCDebug(lcRuntime) << "Parsed version:" << version.major << version.minor << version.patch;
    return version;
}

QStringList RigctldManager::buildArguments(const RigProfile &profile) const
{
    TUVO_TRACE_ENTRY;

    const QStringList extra = splitArguments(profile.rigctld_args);

    QStringList arguments{QStringLiteral("-m"), QString::number(profile.model), QStringLiteral("-t"),
                          QString::number(profile.rigctld_port)};

    // rigctld listens on every interface unless told otherwise, which would let anyone on the
    // network tune and key the transmitter. Sharing with the LAN stays possible on purpose.
    if (!holdsOption(extra, QLatin1Char('T'), QStringLiteral("listen-addr")))
        arguments << QStringLiteral("-T") << loopbackAddress;

    if (profile.getPortType() == RigProfile::SERIAL_ATTACHED) {
        arguments << QStringLiteral("-r") << profile.port_pathname;
        // Taken by every model, as the speed of a port it may not have.
        if (profile.baudrate != 0)
            arguments << QStringLiteral("-s") << QString::number(profile.baudrate);

        // A model without a serial port (Hamlib's dummy, rigs on USB or the network) refuses
        // every serial setting, and a model without a CI-V address refuses that: rigctld says
        // "Invalid parameter" and exits.
        const bool serialPort = HamlibRigDrv::usesSerialPort(profile.model);
        QStringList settings;
        if (profile.databits != 0)
            settings << QStringLiteral("data_bits=%1").arg(profile.databits);
        if (profile.stopbits > 0)
            settings << QStringLiteral("stop_bits=%1").arg(int(profile.stopbits));

        // rigctld takes only these spellings; any other text would make it exit at once, so a
        // value not listed here adds no option and the port keeps rigctld's default.
        const QString parity = profile.parity.toLower();
        if (parity == QLatin1String("even"))
            settings << QStringLiteral("serial_parity=Even");
        else if (parity == QLatin1String("odd"))
            settings << QStringLiteral("serial_parity=Odd");
        else if (parity == QLatin1String("mark"))
            settings << QStringLiteral("serial_parity=Mark");
        else if (parity == QLatin1String("space"))
            settings << QStringLiteral("serial_parity=Space");

        const QString handshake = profile.flowcontrol.toLower();
        if (handshake == QLatin1String("hardware"))
            settings << QStringLiteral("serial_handshake=Hardware");
        else if (handshake == QLatin1String("software"))
            settings << QStringLiteral("serial_handshake=XONXOFF");
        if (!serialPort)
            settings.clear();

        // In decimal: rigctld reads an unprefixed address as a decimal number.
        if (profile.civaddr >= 0 && HamlibRigDrv::hasConfParam(profile.model, "civaddr"))
            settings << QStringLiteral("civaddr=%1").arg(profile.civaddr);

        const auto signalState = [](const QString &text) {
            const QString lower = text.toLower();
            if (lower == QLatin1String("high"))
                return QStringLiteral("ON");
            if (lower == QLatin1String("low"))
                return QStringLiteral("OFF");
            return QString();
        };
        const QString dtr = signalState(profile.dtr);
        if (serialPort && !dtr.isEmpty())
            settings << QStringLiteral("dtr_state=%1").arg(dtr);
        const QString rts = signalState(profile.rts);
        if (serialPort && !rts.isEmpty())
            settings << QStringLiteral("rts_state=%1").arg(rts);

        for (const QString &setting : std::as_const(settings))
            arguments << QStringLiteral("-C") << setting;

        // Without them the daemon would key the rig its own way: a profile without PTT could
        // key through it, and DTR or RTS keying on a port of its own would never key.
        // rigctld knows the PTT types in capitals ("None" draws a warning).
        if (!profile.ptt_type.isEmpty() && !holdsOption(extra, QLatin1Char('P'), QStringLiteral("ptt-type")))
            arguments << QStringLiteral("-P") << profile.ptt_type.toUpper();
        if (!profile.ptt_port_pathname.isEmpty() && !holdsOption(extra, QLatin1Char('p'), QStringLiteral("ptt-file")))
            arguments << QStringLiteral("-p") << profile.ptt_port_pathname;
    }

    arguments << extra;

    qCDebug(lcRuntime) << arguments.join(QLatin1Char(' '));
    return arguments;
}

bool RigctldManager::start(const RigProfile &profile)
{
    TUVO_TRACE_ENTRY;

    if (process && process->state() != QProcess::NotRunning) {
        qCWarning(lcRuntime) << "rigctld is already running";
        return false;
    }

    QString path = profile.rigctld_path;
    if (path.isEmpty())
        path = findRigctldPath();
    if (path.isEmpty()) {
        qCWarning(lcRuntime) << "rigctld executable not found";
        emit errorOccurred(tr("rigctld executable not found. Please install Hamlib or specify the path in Advanced settings."));
        return false;
    }

    if (holdsOption(splitArguments(profile.rigctld_args), QLatin1Char('A'), QStringLiteral("password"))) {
        qCWarning(lcRuntime) << "rigctld arguments hold a password; not started";
        emit errorOccurred(tr("The additional rigctld arguments hold an access password (-A or --password), which "
                              "cannot work: Hamlib's network rig, through which Tuvo reaches the shared rigctld, "
                              "cannot send a password, and every user of this computer could read it in the "
                              "process list. Remove it from the rig profile's additional rigctld arguments."));
        return false;
    }

    qCDebug(lcRuntime) << "Using rigctld at:" << path;
    const RigctldVersion version = getVersion(path);
    if (version.isRead() && version.major < linkedHamlibMajor) {
        emit errorOccurred(tr("Hamlib major version mismatch: Tuvo was compiled with Hamlib %1 but rigctld reports "
                              "version %2.%3.%4. Rig model IDs are incompatible between major versions.")
                               .arg(linkedHamlibMajor)
                               .arg(version.major)
                               .arg(version.minor)
                               .arg(version.patch));
        return false;
    }

    port = profile.rigctld_port;
    if (answersOnLoopback(port, probeTimeoutMs)) {
        qCWarning(lcRuntime) << "Port" << port << "is already in use";
        emit errorOccurred(tr("Port %1 is already in use. Another rigctld or application may be running on this port.")
                               .arg(port));
        return false;
    }

    if (process) {
        // A daemon that ended by itself; its end was reported when it finished.
        process->disconnect(this);
        delete process;
    }
    process = new QProcess(this);
    process->setProcessChannelMode(QProcess::SeparateChannels);
    lastOutputLine.clear();
#ifdef Q_OS_LINUX
    // Ends the daemon when this program dies without stopping it (killed, crashed), so that
    // it does not keep the port from the next start. The signal comes when the forking thread
    // ends: the rig worker's, which outlives every daemon it starts.
    const pid_t parentPid = ::getpid();
    process->setChildProcessModifier([parentPid] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before the line above took effect.
        if (::getppid() != parentPid)
            ::_exit(1);
    });
#endif
    connect(process, &QProcess::started, this, &RigctldManager::onProcessStarted);
    connect(process, &QProcess::finished, this, &RigctldManager::onProcessFinished);
    connect(process, &QProcess::errorOccurred, this, &RigctldManager::onProcessError);
    connect(process, &QProcess::readyReadStandardOutput, this, &RigctldManager::onReadyReadStdout);
    connect(process, &QProcess::readyReadStandardError, this, &RigctldManager::onReadyReadStderr);

    const QStringList arguments = buildArguments(profile);
    qCDebug(lcRuntime) << "Starting rigctld with args:" << arguments.join(QLatin1Char(' '));
    process->start(path, arguments);

    if (!process->waitForStarted(processStartTimeoutMs)) {
        // onProcessError has reported why.
        qCDebug(lcRuntime) << "Failed to start rigctld";
        delete process;
        process = nullptr;
        return false;
    }

    if (!waitForRigctldReady(readyTimeoutMs)) {
        if (process && process->state() == QProcess::NotRunning && process->exitStatus() == QProcess::NormalExit) {
            // It refused its command line or the rig, and said why as its last words.
            onReadyReadStdout();
            onReadyReadStderr();
            const int exitCode = process->exitCode();
            const QString lastWords = lastOutputLine;
            qCWarning(lcRuntime) << "rigctld exited with code" << exitCode << lastWords;
            stop();
            emit errorOccurred(lastWords.isEmpty() ? tr("rigctld exited with code %1.").arg(exitCode)
                                                   : tr("rigctld exited with code %1: %2").arg(exitCode).arg(lastWords));
            return false;
        }
        qCDebug(lcRuntime) << "rigctld not responding on port" << port;
        stop();
        emit errorOccurred(tr("rigctld started but not responding on port %1.").arg(port));
        return false;
    }

    qCDebug(lcRuntime) << "rigctld started successfully on port" << port;
    emit started();
    return true;
}

bool RigctldManager::waitForRigctldReady(int timeoutMs)
{
    TUVO_TRACE_ENTRY;

    for (int elapsedMs = 0; elapsedMs < timeoutMs; elapsedMs += readyRetryMs) {
        if (answersOnLoopback(port, probeTimeoutMs)) {
            qCDebug(lcRuntime) << "rigctld is ready after" << elapsedMs << "ms";
            // rigctld can close the descriptor of a client that connects while it is still
            // closing an earlier one: let it finish with the probe before the rig connects.
            QThread::msleep(probeSettleMs);
            return true;
        }
        // The thread runs no event loop in here: let the process notice a daemon that ended.
        if (process)
            process->waitForFinished(0);
        if (process && process->state() == QProcess::NotRunning) {
            qCWarning(lcRuntime) << "rigctld process terminated unexpectedly";
            return false;
        }
        QThread::msleep(readyRetryMs);
    }
    return false;
}

void RigctldManager::stop()
{
    TUVO_TRACE_ENTRY;

    if (!process || stopping)
        return;

    stopping = true;
    QProcess *ending = process;
    process = nullptr;
    ending->disconnect(this);

    // A daemon that ended by itself was reported by onProcessFinished already.
    const bool wasRunning = ending->state() != QProcess::NotRunning;
    if (wasRunning) {
        qCDebug(lcRuntime) << "Stopping rigctld";
        ending->terminate();
        if (!ending->waitForFinished(terminateTimeoutMs)) {
            qCWarning(lcRuntime) << "rigctld did not terminate gracefully, killing";
            ending->kill();
            ending->waitForFinished(killTimeoutMs);
        }
    }

    delete ending;
    stopping = false;
    if (wasRunning)
        emit stopped();
}

void RigctldManager::onProcessStarted()
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << "rigctld process started";
}

void RigctldManager::onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << "rigctld process finished with exit code" << exitCode << "status" << exitStatus;

    if (!stopping)
        emit stopped();
}

void RigctldManager::onProcessError(QProcess::ProcessError error)
{
    TUVO_TRACE_ENTRY;

    QString message;
    switch (error) {
    case QProcess::FailedToStart:
        message = tr("Failed to start rigctld: %1 %2")
                      .arg(process ? process->program() : QString(),
                           process ? process->arguments().join(QLatin1Char(' ')) : QString());
        break;
    case QProcess::Crashed:
        message = tr("rigctld crashed.");
        break;
    case QProcess::Timedout:
        message = tr("rigctld timed out.");
        break;
    case QProcess::ReadError:
        message = tr("Read error with rigctld.");
        break;
    case QProcess::WriteError:
        message = tr("Write error with rigctld.");
        break;
    default:
        message = tr("Unknown rigctld error.");
        break;
    }

    qCDebug(lcRuntime) << "rigctld process error:" << message;
    if (!stopping)
        emit errorOccurred(message);
}

void RigctldManager::onReadyReadStdout()
{
    if (process)
        logOutput(process->readAllStandardOutput(), "rigctld:");
}

void RigctldManager::onReadyReadStderr()
{
    if (process)
        logOutput(process->readAllStandardError(), "rigctld stderr:");
}

void RigctldManager::logOutput(const QByteArray &output, const char *prefix)
{
    // Written to the log; only the last line is kept, to tell why a daemon ended.
    const QList<QByteArray> lines = output.split('\n');
    for (const QByteArray &line : lines) {
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (!text.isEmpty()) {
            qCDebug(lcRuntime) << prefix << text;
            lastOutputLine = text.left(maxKeptOutputChars);
        }
    }
}

#include "moc_rigctldmanager.cpp"
