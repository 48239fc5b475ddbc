#ifndef RIG_RIGCTLDVERSIONQUERY_H
#define RIG_RIGCTLDVERSIONQUERY_H

#include <QObject>
#include <QString>

#include "rig/rigctldmanager.h"

class QProcess;
class QTimer;

// Asks a rigctld executable for its version without waiting for it: "--version" runs as a
// child process and the answer comes back through finished(), at most 2000 ms later (a
// program that says nothing by then is ended and counts as no version).
//
// For the window's thread, which must never wait on an outside program. A new start() drops
// the query under way; its answer never arrives.
class RigctldVersionQuery : public QObject
{
    Q_OBJECT
public:
    explicit RigctldVersionQuery(QObject *parent = nullptr);
    ~RigctldVersionQuery() override;

    void start(const QString &executable);
    // Drops the query under way, if any: no answer comes for it.
    void cancel();
    bool isRunning() const;

signals:
    // The version read from the executable; not read (all -1) when it could not be run, gave
    // no version line or did not answer in time.
    void finished(const QString &executable, const RigctldVersion &version);

private:
    void finish(const RigctldVersion &version);
    void dropProcess();

    QProcess *m_process = nullptr;
    QTimer *m_timeout = nullptr;
    QString m_executable;
};

#endif // RIG_RIGCTLDVERSIONQUERY_H
