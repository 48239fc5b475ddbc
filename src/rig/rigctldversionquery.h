#ifndef RIG_RIGCTLDVERSIONQUERY_H
#define RIG_RIGCTLDVERSIONQUERY_H

#include <QObject>
#include <QString>

#include "rig/rigctldmanager.h"

class QThread;

// Asks a rigctld executable for its version without waiting for it: "--version" runs as a
// child process, started and watched on a thread of the query's own, and the answer comes
// back through finished(), at most 2000 ms later (a program that says nothing by then is ended
// and counts as no version).
//
// For the window's thread, which must never wait on an outside program, nor on starting one on
// a busy machine. A new start() or cancel() ends the run under way; its answer never arrives.
// The destructor ends a run under way and waits for its thread, which takes no longer than
// ending a process.
class RigctldVersionQuery : public QObject
{
    Q_OBJECT
public:
    explicit RigctldVersionQuery(QObject *parent = nullptr);
    ~RigctldVersionQuery() override;

    void start(const QString &executable);
    void cancel();

signals:
    // The version read from the executable; not read (all -1) when it could not be run, gave
    // no version line or did not answer in time.
    void finished(const QString &executable, const RigctldVersion &version);

private:
    class Runner;

    void deliver(quint64 generation, const QString &executable, const RigctldVersion &version);

    QThread *m_thread;
    Runner *m_runner;
    quint64 m_generation = 0;
};

#endif // RIG_RIGCTLDVERSIONQUERY_H
