#include "common/xvfbdisplay.h"

#include <QByteArray>
#include <QFile>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// How many numbers from the first are tried.
constexpr int displaysTried = 900;

QByteArray lockPath(int number)
{
    return "/tmp/.X" + QByteArray::number(number) + "-lock";
}

QByteArray socketPath(int number)
{
    return "/tmp/.X11-unix/X" + QByteArray::number(number);
}

// True when the socket file at path refuses a connection: no process listens on it any more.
// False when one does, when there is none, or when it cannot be told.
bool socketDead(const QByteArray &path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
                         && errno == ECONNREFUSED;
    ::close(fd);
    return refused;
}

// The pid an X server's lock file names: ten digits, right-aligned, and a line end. 0 when the
// text is anything else (a file being written by a server that does not write it whole first
// looks like this too, so it is never taken for a stale one).
qint64 pidOfLockText(const QByteArray &text)
{
    if (text.size() != 11 || !text.endsWith('\n'))
        return 0;
    bool ok = false;
    const qint64 pid = text.trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

bool processEnded(qint64 pid)
{
    // Never 0 or a negative number: kill() would take them for process groups.
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// True once an X server answers a connection on the socket of display number: the reply to a
// connection set-up, which a server sends only once it serves clients.
bool serverAnswers(int number, const QDeadlineTimer &deadline)
{
    QLocalSocket socket;
    socket.connectToServer(QString::fromLatin1(socketPath(number)));
    if (!socket.waitForConnected(int(qMin<qint64>(deadline.remainingTime(), 5000))))
        return false;
    // Little-endian, protocol 11.0, no authorisation.
    static const char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    socket.write(setup, sizeof setup);
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState && !deadline.hasExpired())
        socket.waitForReadyRead(100);
    // 1: the connection is accepted; 0 or 2: refused, but a server that answers at all serves.
    return socket.bytesAvailable() >= 1;
}

} // namespace

XvfbDisplay::~XvfbDisplay()
{
    stop();
}

qint64 XvfbDisplay::lockHolder(int number)
{
    QFile lock(QString::fromLatin1(lockPath(number)));
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    return pidOfLockText(lock.read(64));
}

bool XvfbDisplay::removeStaleLock(int number)
{
    const QByteArray path = lockPath(number);
    // Several starts may find the same stale lock at once. Each looks at it only while it holds
    // the file's own flock, and removes it only if the name still leads to that very file: so
    // the lock one of them removed is never mistaken for the one a server made in its place.
    for (int look = 0; look < 3; ++look) {
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        const auto closeFile = qScopeGuard([fd] { ::close(fd); });
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return false;   // another start is looking at it
        struct stat opened = {};
        struct stat named = {};
        if (::fstat(fd, &opened) != 0)
            return false;
        if (::stat(path.constData(), &named) != 0 || named.st_ino != opened.st_ino || named.st_dev != opened.st_dev)
            continue;   // removed or replaced meanwhile: look at what is there now
        char text[64];
        const ssize_t got = ::pread(fd, text, sizeof text, 0);
        if (got <= 0 || !processEnded(pidOfLockText(QByteArray(text, int(got)))))
            return false;
        // The killed server left its socket too. It goes first, while the stale lock still
        // keeps the number from the starts of this class; one that still answers is a live
        // server's that took the display without a lock, and stays.
        const QByteArray socket = socketPath(number);
        if (socketDead(socket))
            ::unlink(socket.constData());
        return ::unlink(path.constData()) == 0;
    }
    return false;
}

bool XvfbDisplay::start(const QStringList &arguments, int timeoutMs)
{
    if (isRunning())
        return true;
    m_error.clear();
    const QDeadlineTimer deadline(timeoutMs);
    const int last = m_firstNumber + displaysTried - 1;
    for (int number = m_firstNumber; number <= last && !deadline.hasExpired(); ++number) {
        // A lock left by a server that was killed outright is taken over; a held one is passed.
        removeStaleLock(number);
        if (QFile::exists(QString::fromLatin1(lockPath(number))))
            continue;
        if (startServer(number, arguments, deadline))
            return true;
    }
    if (m_error.isEmpty())
        m_error = QStringLiteral("no free display from :%1 to :%2").arg(m_firstNumber).arg(last);
    return false;
}

bool XvfbDisplay::startServer(int number, const QStringList &arguments, const QDeadlineTimer &deadline)
{
    const QString display = QStringLiteral(":%1").arg(number);
    // A test may have emptied its search path: the system's folder then.
    QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"), {QStringLiteral("/usr/bin")});
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb.setStandardOutputFile(QProcess::nullDevice());
    m_xvfb.setStandardErrorFile(QProcess::nullDevice());
    // The server ends with the thread that starts it, the test's main thread: when the test ends
    // without stopping it (an abort, a kill), it gets the signal it ends on cleanly, lock and
    // socket removed. A test already gone before the request took effect ends it at once.
    const pid_t starter = ::getpid();
    m_xvfb.setChildProcessModifier([starter] {
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != starter)
            ::_exit(127);
    });
    // With a display number and no -displayfd the server takes the display's lock itself and
    // fails at once when it is held. Without -noreset the server resets whenever its last client
    // goes (the check below that it answers, a screenshot, a program between two starts): a
    // program connecting meanwhile is dropped and ends with "could not connect to display".
    m_xvfb.start(program, QStringList{display, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                      QStringLiteral("-noreset")}
                              + arguments);
    if (!m_xvfb.waitForStarted(int(qMax<qint64>(deadline.remainingTime(), 1000)))) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_xvfb.errorString();
        return false;
    }
    // Up when the lock names this server (the socket then is its own) and it answers a client.
    const qint64 pid = m_xvfb.processId();
    bool up = false;
    while (!up && !deadline.hasExpired() && m_xvfb.state() == QProcess::Running) {
        up = lockHolder(number) == pid && serverAnswers(number, deadline);
        if (!up)
            m_xvfb.waitForFinished(50);
    }
    if (!up) {
        // Ended: another server holds the display, or one that takes no lock its socket; or
        // Xvfb cannot run at all, which the error says if no display is found.
        if (m_xvfb.state() == QProcess::NotRunning) {
            if (processEnded(lockHolder(number)) || lockHolder(number) == 0)
                m_error = QStringLiteral("Xvfb ended on %1 before it came up, exit code %2")
                              .arg(display).arg(m_xvfb.exitCode());
            return false;
        }
        m_error = QStringLiteral("Xvfb did not come up on %1").arg(display);
        m_number = number;
        stop();
        return false;
    }
    m_number = number;
    m_display = display;
    m_error.clear();
    return true;
}

void XvfbDisplay::stop(int graceMs)
{
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        if (!m_xvfb.waitForFinished(graceMs)) {
            m_xvfb.kill();
            m_xvfb.waitForFinished(5000);
        }
    }
    // A server that had to be killed left its lock naming it: the number goes free all the same.
    if (m_number >= 0 && m_xvfb.state() == QProcess::NotRunning)
        removeStaleLock(m_number);
    m_number = -1;
    m_display.clear();
}
