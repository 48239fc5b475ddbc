#ifndef TESTS_MEMORYPEAK_H
#define TESTS_MEMORYPEAK_H

#include <QFile>

// The resident set's high-water mark of this process in MiB, or a negative value where the
// kernel keeps none.
inline double memoryPeakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Starts the high-water mark again at the present size, which it returns: what a step then
// adds to the peak is memoryPeakMb() less this.
inline double resetMemoryPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    return memoryPeakMb();
}

#endif // TESTS_MEMORYPEAK_H
