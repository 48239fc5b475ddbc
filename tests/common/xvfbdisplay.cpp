#include "common/xvfbdisplay.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QStandardPaths>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Clear of the numbers Xvfb picks by itself (from :0 on) and of where xvfb-run -a starts (:99).
constexpr int firstDisplay = 100;
constexpr int lastDisplay = 999;

QByteArray lockPath(int number)
{
    return "/tmp/.X" + QByteArray::number(number) + "-lock";
}

} // namespace

XvfbDisplay::~XvfbDisplay()
{
    stop();
}

bool XvfbDisplay::start(const QStringList &arguments, int timeoutMs)
{
    if (isRunning())
        return true;
    m_error.clear();
    QDeadlineTimer deadline(timeoutMs);
    for (int number = firstDisplay; number <= lastDisplay && !deadline.hasExpired(); ++number) {
        if (!lockDisplay(number))
            continue;
        if (startServer(number, arguments, int(deadline.remainingTime())))
            return true;
        // A server that takes no lock holds the number in this network: on to the next one.
        unlockDisplay();
    }
    if (m_error.isEmpty())
        m_error = QStringLiteral("no free display from :%1 to :%2").arg(firstDisplay).arg(lastDisplay);
    return false;
}

bool XvfbDisplay::lockDisplay(int number)
{
    // As X servers do it: the whole file is written under another name, then linked to the
    // lock's name, which fails when the lock exists. A server that read a half-written lock
    // would take it for a stale one and remove it.
    QByteArray temporary = "/tmp/.tuvo-xlock-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        m_error = QStringLiteral("cannot make a file in /tmp");
        return false;
    }
    const QByteArray pid = QByteArray::number(qint64(::getpid())).rightJustified(10, ' ') + '\n';
    const bool written = ::write(fd, pid.constData(), size_t(pid.size())) == pid.size() && ::fchmod(fd, 0444) == 0;
    ::close(fd);
    const QByteArray lock = lockPath(number);
    const bool locked = written && ::link(temporary.constData(), lock.constData()) == 0;
    ::unlink(temporary.constData());
    if (locked)
        m_lockPath = QString::fromLatin1(lock);
    return locked;
}

void XvfbDisplay::unlockDisplay()
{
    if (!m_lockPath.isEmpty())
        ::unlink(m_lockPath.toLatin1().constData());
    m_lockPath.clear();
}

bool XvfbDisplay::startServer(int number, const QStringList &arguments, int timeoutMs)
{
    // With a display number and -displayfd the server takes no lock of its own (this object
    // holds it) and writes the number to its standard output once it accepts clients.
    const QString display = QStringLiteral(":%1").arg(number);
    // A test may have emptied its search path: the system's folder then.
    QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"), {QStringLiteral("/usr/bin")});
    m_xvfb.setProcessChannelMode(QProcess::SeparateChannels);
    m_xvfb.setStandardErrorFile(QProcess::nullDevice());
    m_xvfb.start(program, QStringList{display, QStringLiteral("-displayfd"), QStringLiteral("1"),
                                      QStringLiteral("-nolisten"), QStringLiteral("tcp")}
                              + arguments);
    if (!m_xvfb.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_xvfb.errorString();
        return false;
    }
    QByteArray said;
    QDeadlineTimer deadline(timeoutMs);
    while (!said.contains('\n') && !deadline.hasExpired() && m_xvfb.state() == QProcess::Running) {
        m_xvfb.waitForReadyRead(100);
        said += m_xvfb.readAllStandardOutput();
    }
    if (said.trimmed() != QByteArray::number(number)) {
        m_error = QStringLiteral("Xvfb did not come up on %1").arg(display);
        stop();
        return false;
    }
    m_display = display;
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
    // The server is gone: its number may go to the next one.
    if (m_xvfb.state() == QProcess::NotRunning)
        unlockDisplay();
    m_display.clear();
}
