#ifndef TESTS_MEMORYPEAK_H
#define TESTS_MEMORYPEAK_H

#include <QFile>

#include "common/peakmemory.h"

// The resident set's high-water mark of this process in MiB, or a negative value where the
// kernel keeps none.
inline double memoryPeakMb()
{
    const qint64 kib = peakRssKiB();
    return kib < 0 ? -1 : double(kib) / 1024.0;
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
