#ifndef TESTS_PROCESSSIGNAL_H
#define TESTS_PROCESSSIGNAL_H

#include <QtGlobal>

#include <cerrno>
#include <csignal>

// Sends signalNumber to the one process pid. A process that has ended or never started has the
// pid 0, and kill() would take 0 (or a negative number) for this test's whole process group:
// the test runner and every test it runs at the same time. Such a pid fails with ESRCH instead.
inline int signalProcess(qint64 pid, int signalNumber)
{
    if (pid <= 0) {
        errno = ESRCH;
        return -1;
    }
    return ::kill(pid_t(pid), signalNumber);
}

#endif // TESTS_PROCESSSIGNAL_H
