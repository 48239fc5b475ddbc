#ifndef TESTS_TUVOPROCESS_H
#define TESTS_TUVOPROCESS_H

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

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

// Points every reference list the start downloads at address in the open log of this process
// (empty: the start downloads none of them). False when a setting was not stored.
bool pointReferenceLists(const QString &address);

// Readies the open log of this process for a started program: a current station profile
// "home" with the callsign and locator (so that no settings dialog opens first), and no address
// for any reference list (so that the start downloads nothing). False when a write fails.
bool prepareLogForProgram(const QString &callsign, const QString &locator);

// The real tuvo program (TUVO_BINARY) started offscreen on the caller's log, in the isolated
// environment, with its output (standard output and error) gathered. Killed by its pid when the
// object goes while it still runs.
class StartedTuvo
{
public:
    StartedTuvo() = default;
    ~StartedTuvo();
    StartedTuvo(const StartedTuvo &) = delete;
    StartedTuvo &operator=(const StartedTuvo &) = delete;

    // Sets a variable of its environment over the isolated one; before start.
    void setEnvironmentValue(const QString &name, const QString &value) { m_extraEnvironment.insert(name, value); }
    // Starts it with "--namespace" and the name, and waits until its main window is painted.
    // False with errorString() otherwise.
    bool start(const QString &programNamespace, int timeoutMs = 120000);
    // Sends a termination signal and waits: true when it ended normally with exit code 0.
    bool terminate(int timeoutMs = 30000);
    QByteArray output();
    QString errorString() const { return m_error; }

private:
    QTemporaryDir m_root;
    QProcessEnvironment m_extraEnvironment;
    QProcess m_process;
    QByteArray m_output;
    QString m_error;
};

#endif // TESTS_TUVOPROCESS_H
