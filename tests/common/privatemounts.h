#ifndef TESTS_PRIVATEMOUNTS_H
#define TESTS_PRIVATEMOUNTS_H

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// Gives the calling process a mount namespace of its own, so that a tmpfs it mounts (a small
// disk to fill up) is seen by nothing else and goes with the process. Call it first thing in
// main, before any thread starts. Without root a user namespace grants the right to mount; the
// process keeps its user and group ids in it, so that it still reaches its session bus and its
// files. False with the reason in *why.
inline bool enterPrivateMounts(QString *why)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            *why = QStringLiteral("unshare: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        const auto writeProc = [](const char *path, const QByteArray &text) {
            QFile file(QString::fromLatin1(path));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        if (!writeProc("/proc/self/setgroups", "deny")
            || !writeProc("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1")
            || !writeProc("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1")) {
            *why = QStringLiteral("cannot map the user into its namespace");
            return false;
        }
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        *why = QStringLiteral("private mounts: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

// A tmpfs of sizeBytes (rounded up to whole pages) on the directory path; false with the reason.
inline bool mountSmallDisk(const QString &path, qint64 sizeBytes, QString *why)
{
    const QByteArray options = "size=" + QByteArray::number(sizeBytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) != 0) {
        *why = QStringLiteral("mount tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

inline void unmountSmallDisk(const QString &path)
{
    ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
}

#endif // TESTS_PRIVATEMOUNTS_H
