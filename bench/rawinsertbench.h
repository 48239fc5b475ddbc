#ifndef BENCH_RAWINSERTBENCH_H
#define BENCH_RAWINSERTBENCH_H

#include <QString>

// What the plainest import of a file costs: the import's reader, one prepared INSERT per
// record, one transaction, no checks and no lookups, the autovalue trigger dropped.
struct RawInsertFigures
{
    bool ran = false;
    qint64 records = 0;
    qint64 inserted = 0;
    double seconds = 0.0;
    double cpuSeconds = 0.0;     // of all threads
    double runCpuSeconds = 0.0;  // of the thread that inserts
    QString error;
};

// Reads the ADI or ADX file at path and inserts its records into the contacts of the
// migrated database file dbFile, through a connection of its own.
RawInsertFigures rawInsertFile(const QString &path, const QString &dbFile);

#endif // BENCH_RAWINSERTBENCH_H
