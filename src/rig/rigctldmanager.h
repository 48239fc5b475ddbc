#ifndef RIG_RIGCTLDMANAGER_H
#define RIG_RIGCTLDMANAGER_H

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

class RigProfile;

// A rigctld version as it answers "--version"; all -1 when none could be read.
struct RigctldVersion
{
    int major = -1;
    int minor = -1;
    int patch = -1;

    bool isRead() const { return major >= 0; }
};

// Runs Hamlib's rigctld as a child process so that other programs on this computer can share
// the rig that the worker then drives over loopback. The daemon listens on 127.0.0.1 only,
// unless the operator's extra arguments choose a listening address.
//
// Lives on the rig worker's thread; start() blocks that thread for a few seconds at most
// (version query, port probe, start-up, readiness). The static functions touch no member and
// may run on any thread; getVersion waits for the executable, so the window asks through
// RigctldVersionQuery instead.
//
// The daemon ends with this process: on Linux it gets SIGTERM when the thread that started it
// ends, so that a Tuvo that was killed leaves no daemon holding the port.
class RigctldManager : public QObject
{
    Q_OBJECT
public:
    explicit RigctldManager(QObject *parent = nullptr);
    ~RigctldManager() override;

    // True only when the daemon accepts TCP connections on the profile's rigctld port.
    // Failures are reported through errorOccurred, except a daemon that already runs (a
    // warning in the log, false, nothing emitted); a daemon that exits at once is reported
    // with its exit code and its last line of output.
    bool start(const RigProfile &profile);
    // Ends the daemon, if any; emits stopped unless its end was reported already.
    void stop();
    // The port of the last start (4532 before any).
    quint16 getPort() const;

    // The full path of a rigctld executable, or empty when there is none.
    static QString findRigctldPath();
    // Runs the executable with "--version" and waits for it (at most versionTimeoutMs and a
    // moment to end it); an empty path means the one findRigctldPath finds. Not for the
    // window's thread: RigctldVersionQuery asks without waiting.
    static RigctldVersion getVersion(const QString &path);
    // The version in what "--version" wrote to standard output; not read when there is none.
    static RigctldVersion parseVersion(const QByteArray &output);
    static constexpr int versionTimeoutMs = 2000;

signals:
    void started();
    void stopped();
    void errorOccurred(QString error);

private slots:
    void onProcessStarted();
    void onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void onProcessError(QProcess::ProcessError error);
    void onReadyReadStdout();
    void onReadyReadStderr();

private:
    friend class TestRigctldManager;

    QStringList buildArguments(const RigProfile &profile) const;
    bool waitForRigctldReady(int timeoutMs);
    void logOutput(const QByteArray &output, const char *prefix);

    QProcess *process = nullptr;
    QString lastOutputLine;   // the daemon's latest non-empty line of output
    quint16 port = 4532;
    bool stopping = false;
};

#endif // RIG_RIGCTLDMANAGER_H
