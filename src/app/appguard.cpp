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
#include <sys/stat.h>
#include <unistd.h>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.appguard")

namespace {

enum class LockResult { Locked, HeldByAnother, Unsupported };

// Makes the folder and its missing parents; 0, or the errno of the step that failed, so that the
// operator hears the system's reason rather than a guess.
int makeFolder(const QString &dir)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(dir));
    for (qsizetype end = path.indexOf('/', 1);; end = path.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? path : path.left(end);
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (end < 0)
            return 0;
    }
}

// Opened close-on-exec: a program this copy starts (rigctld, the copy that takes over after a
// database import) must not inherit the descriptor, or the lock would outlive this copy in it.
// -1 with the system's reason in *error when the file cannot be made or opened; *fileFailed
// then tells a file that is there but refused (another account's, a folder in its place) from
// a folder where none can be made.
int openLockFile(const QString &path, QString *error, bool *fileFailed)
{
    *fileFailed = false;
    const QString dir = QFileInfo(path).path();
    if (const int rc = makeFolder(dir); rc != 0) {
        *error = QString::fromLocal8Bit(std::strerror(rc));
        qCWarning(lcRuntime).noquote() << "Cannot make the folder" << dir << "for the lock file -" << *error;
        return -1;
    }
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        struct stat status;
        *fileFailed = ::lstat(QFile::encodeName(path).constData(), &status) == 0;
        qCWarning(lcRuntime).noquote() << "Cannot open the lock file" << path << "-" << *error;
    }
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

QString AppGuard::lockDirectory() const
{
    return QFileInfo(lockPath).path();
}

bool AppGuard::isAnotherRunning()
{
    TUVO_TRACE_ENTRY;

    if (lockFd >= 0)
        return false;

    lockError.clear();
    const int fd = openLockFile(lockPath, &lockError, &lockFileFailed);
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

    lockError.clear();
    const int fd = openLockFile(lockPath, &lockError, &lockFileFailed);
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
