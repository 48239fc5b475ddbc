#ifndef BENCH_BENCHLOGIMPORT_H
#define BENCH_BENCHLOGIMPORT_H

#include <QStringList>

class QTemporaryDir;

// Opens a fresh database in dir, loads the country file (--cty FILE in args, default the test
// fixture) and imports the ADI log named by the first argument, filling missing entities as the
// program does. Returns the number of stored contacts, or -1 (with a line on standard error)
// when the file, the database or the country file cannot be used.
qint64 importBenchLog(const QTemporaryDir &dir, const QStringList &args);

#endif // BENCH_BENCHLOGIMPORT_H
