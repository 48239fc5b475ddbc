#ifndef TESTS_PEAKMEMORY_H
#define TESTS_PEAKMEMORY_H

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

// The peak resident memory (the kernel's high-water mark) of a process in KiB: of this one
// without a pid. -1 when it cannot be read.
inline qint64 peakRssKiB(qint64 pid = 0)
{
    QFile status(pid > 0 ? QStringLiteral("/proc/%1/status").arg(pid) : QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The bytes a log takes on disk: its file and its write-ahead journal.
inline qint64 logFileSize(const QString &dbPath)
{
    return QFileInfo(dbPath).size() + QFileInfo(dbPath + QStringLiteral("-wal")).size();
}

#endif // TESTS_PEAKMEMORY_H
