#ifndef TESTS_TUVOPROCESS_H
#define TESTS_TUVOPROCESS_H

#include <QByteArray>
#include <QProcessEnvironment>

class QTemporaryDir;

// The line a started tuvo program writes to standard output once its main window has been
// painted (with TUVO_STARTUP_TIMING set).
inline const QByteArray tuvoPaintedLine = QByteArrayLiteral("startup: main window painted");
// The line it writes once the window has been painted with its stored dock arrangement applied.
inline const QByteArray tuvoLayoutPaintedLine = QByteArrayLiteral("startup: layout painted");

// The environment for a copy of the real tuvo program started by a test or a benchmark: a
// private home, settings, caches and temporary files below root and no session bus, so that it
// meets neither the operator's program nor another copy; offscreen unless a platform is set;
// TUVO_STARTUP_TIMING set. XDG_DATA_HOME is kept as the caller has it: it points at the caller's
// database, and with it at the single-instance guard of that log.
QProcessEnvironment isolatedTuvoEnvironment(const QTemporaryDir &root);

#endif // TESTS_TUVOPROCESS_H
