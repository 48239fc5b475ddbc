#include "app/appguard.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.appguard")

namespace {

enum class LockResult { Locked, HeldByAnother, Unsupported };

// Opened close-on-exec: a program this copy starts (rigctld, the copy that takes over after a
// database import) must not inherit the descriptor, or the lock would outlive this copy in it.
int openLockFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        qCWarning(lcRuntime).noquote() << "Cannot open the lock file" << path << "-" << std::strerror(errno);
    return fd;
}

LockResult lockExclusively(int fd, const QString &path)
{
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0)
        return LockResult::Locked;
    if (errno == EWOULDBLOCK)
        return LockResult::HeldByAnother;
    // A file system that has no locks (some network or user-space ones) cannot tell; the copy
    // runs rather than never starting there.
    qCWarning(lcRuntime).noquote() << "Cannot lock" << path << "-" << std::strerror(errno)
                                   << "- running without the single-instance guard";
    return LockResult::Unsupported;
}

} // namespace

AppGuard::AppGuard(const QString &key)
    : key(key)
    , lockPath(lockFilePath(key))
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key << lockPath;
}

AppGuard::~AppGuard()
{
    TUVO_TRACE_ENTRY;
    release();
}

QString AppGuard::lockFilePath(const QString &key)
{
    // The organisation's folder holds the data directory of each namespace (Tuvo, Tuvo-<name>),
    // so the lock lies beside them all and follows the data home that locates the log.
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString organisation = QCoreApplication::organizationName();
    if (!organisation.isEmpty())
        dir += QLatin1Char('/') + organisation;
    return dir + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(key)) + QStringLiteral(".lock");
}

bool AppGuard::isAnotherRunning()
{
    TUVO_TRACE_ENTRY;

    if (lockFd >= 0)
        return false;

    const int fd = openLockFile(lockPath);
    if (fd < 0)
        return false;
    const bool isRunning = lockExclusively(fd, lockPath) == LockResult::HeldByAnother;
    ::close(fd);
    if (isRunning)
        qCInfo(lcRuntime).noquote() << "Another copy holds" << lockPath;
    return isRunning;
}

bool AppGuard::tryToRun()
{
    TUVO_TRACE_ENTRY;

    if (lockFd >= 0)
        return true;

    const int fd = openLockFile(lockPath);
    if (fd < 0)
        return false;
    if (lockExclusively(fd, lockPath) == LockResult::HeldByAnother) {
        qCInfo(lcRuntime).noquote() << "Another copy holds" << lockPath;
        ::close(fd);
        return false;
    }
    lockFd = fd;
    return true;
}

void AppGuard::release()
{
    TUVO_TRACE_ENTRY;

    // Closing the only descriptor of the open file gives its lock up. The file stays: removing
    // it could let a copy that has just opened it lock a file that the next one no longer finds.
    if (lockFd >= 0) {
        ::close(lockFd);
        lockFd = -1;
    }
}

QString AppGuard::generateKeyHash(const QString &key, const QString &salt)
{
    QByteArray data;
    data.append(key.toUtf8());
    data.append(salt.toUtf8());
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}
