#ifndef TESTS_RIG_RIGHELPERS_H
#define TESTS_RIG_RIGHELPERS_H

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantList>

#include "common/peerprocess.h"
#include "data/rigprofile.h"
#include "rig/rig.h"

class GenericRigDrv;
class PeerProcess;

namespace RigTest {

// A Hamlib profile of the in-process dummy rig: serial, no PTT type, no CI-V address, every
// read on. Its poll interval is long enough that a test drives the polls itself.
RigProfile dummyProfile(const QString &name, quint32 pollIntervalMs = 3600000);
// A Hamlib profile of a rigctld on 127.0.0.1.
RigProfile rigctldProfile(const QString &name, quint16 port, quint32 pollIntervalMs = 100);
// Stores the profile and makes it the selected one.
void selectProfile(const RigProfile &profile);
// Clears the selection.
void selectNoProfile();

// Starts "rigctld -m 1" with PTT over CAT on a free loopback port (or on the given one, to
// bring a daemon back); verbose logs every call the rig gets.
bool startRigctld(PeerProcess &peer, bool verbose = false, quint16 port = 0);

// The output lines of "rigctl -m 2" with the command, run against the rigctld on 127.0.0.1:port.
QStringList rigctl(quint16 port, const QStringList &command);

// A stand-in for rigctld at dir/name: "--version" prints versionLine (nothing when empty) and,
// when countFile is given, appends a line to it; any other call runs the real rigctld.
QString writeFakeRigctld(const QString &dir, const QString &name, const QString &versionLine,
                         const QString &countFile = QString());
// Lines in a file; 0 when it does not exist.
int lineCount(const QString &path);
// Pids of the running child processes with that command name of this process, or of the
// process parent when it is given.
QList<qint64> childProcesses(const QString &name, qint64 parent = 0);
// Local addresses that listen on the TCP port.
QStringList tcpListeners(quint16 port);

// Everything a worker emits, in the order it emitted it, collected on the test thread.
class RigEventLog : public QObject
{
    Q_OBJECT
public:
    struct Event
    {
        QString name;
        QVariantList args;
    };

    explicit RigEventLog(Rig *rig, QObject *parent = nullptr);

    QList<Event> events;

    QStringList names() const;
    int count(const QString &name) const;
    // Index of the first event of that name at or after from; -1 when none.
    int indexOf(const QString &name, int from = 0) const;
    QList<Event> named(const QString &name) const;
    // The status of a "rigStatusChanged" or "rigStatusHeartBeat" event.
    static Rig::Status status(const Event &event);
    void clear() { events.clear(); }

private:
    void add(const QString &name, const QVariantList &args = {});
};

// Whether the log holds an event of that name with exactly these arguments.
bool hasEvent(const RigEventLog &log, const QString &name, const QVariantList &args);

// Every signal of one driver, in the order it emitted them, each as one line such as
// "modeChanged(USB,SSB,USB,0)"; numbers with up to twelve significant digits.
class DriverEventLog : public QObject
{
    Q_OBJECT
public:
    explicit DriverEventLog(GenericRigDrv *driver, QObject *parent = nullptr);

    QStringList lines;

    int count(const QString &name) const;
    // The lines of one signal.
    QStringList named(const QString &name) const;
    void clear() { lines.clear(); }

private:
    void add(const QString &name, const QVariantList &args = {});
};

// A worker on a thread of its own, shut down and brought back to the test thread at the end.
class RigOnThread
{
public:
    RigOnThread();
    ~RigOnThread();

    RigOnThread(const RigOnThread &) = delete;
    RigOnThread &operator=(const RigOnThread &) = delete;

    Rig *rig = nullptr;
    QThread thread;
};

// Hamlib's debug lines of this process while an object of this class lives (Hamlib logs
// every call it gets at its trace level).
class HamlibTrace
{
public:
    HamlibTrace();
    ~HamlibTrace();

    QStringList lines() const;
    bool contains(const QString &text) const;
    void clear();
    void append(const QString &text);

private:
    mutable QMutex m_mutex;
    QString m_text;
};

} // namespace RigTest

#endif // TESTS_RIG_RIGHELPERS_H
