#include "app/signalwatcher.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.signalwatcher")

namespace {

// One record a signal: which, and the process that sent it.
struct Caught
{
    int signalNumber;
    pid_t sender;
};

int signalPipe[2] = {-1, -1};
// The deadline's thread waits on the first end; the handler writes to the second.
int deadlinePipe[2] = {-1, -1};
const int watchedSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Runs in signal context: only async-signal-safe calls.
void onSignal(int signalNumber, siginfo_t *info, void *)
{
    const Caught caught{signalNumber, info ? info->si_pid : 0};
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &caught, sizeof caught);
    const char byte = char(signalNumber);
    if (deadlinePipe[1] >= 0)
        [[maybe_unused]] const ssize_t told = ::write(deadlinePipe[1], &byte, 1);
}

// Waits for the first signal, then for the deadline, and ends the process. Only
// async-signal-safe calls once the time is up: the other threads may hold any lock. Returns
// (closing its end) when the watcher goes first.
void keepDeadline(int readEnd, int deadlineMs)
{
    char byte = 0;
    ssize_t got = 0;
    do {
        got = ::read(readEnd, &byte, 1);
    } while (got < 0 && errno == EINTR);
    if (got != 1) {
        ::close(readEnd);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(deadlineMs));
    static const char text[] = "The program did not end in time after a termination signal - ending now\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, sizeof(text) - 1);
    ::_exit(1);
}

} // namespace

SignalWatcher::SignalWatcher(QObject *parent, int deadlineMs)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << deadlineMs;

    if (deadlineMs > 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, deadlinePipe) == 0) {
        ::fcntl(deadlinePipe[1], F_SETFL, O_NONBLOCK);
        // Detached: once counting it must outlive this object and whatever runs after it.
        std::thread(keepDeadline, deadlinePipe[0], deadlineMs).detach();
        m_deadlineWatched = true;
    }

    // Datagrams: each read takes one whole record.
    if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
        qCWarning(lcRuntime) << "Cannot watch termination signals";
        return;
    }
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);

    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::readSignal);

    struct sigaction action = {};
    action.sa_sigaction = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (const int signalNumber : watchedSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

SignalWatcher::~SignalWatcher()
{
    for (const int signalNumber : watchedSignals)
        ::signal(signalNumber, SIG_DFL);
    // A deadline not yet counting is let go; one that is counting goes on.
    if (m_deadlineWatched) {
        ::shutdown(deadlinePipe[1], SHUT_WR);
        ::close(deadlinePipe[1]);
        deadlinePipe[0] = deadlinePipe[1] = -1;
    }
    if (signalPipe[0] >= 0) {
        ::close(signalPipe[0]);
        ::close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

void SignalWatcher::readSignal()
{
    Caught caught{};
    if (::read(signalPipe[0], &caught, sizeof caught) != ssize_t(sizeof caught))
        return;
    // Who asked is worth knowing when the program ended unexpectedly: the sender's pid, and
    // its name while it still runs.
    QString sender = QString::number(caught.sender);
    QFile command(QStringLiteral("/proc/%1/comm").arg(caught.sender));
    if (caught.sender > 0 && command.open(QIODevice::ReadOnly))
        sender += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(command.readAll().trimmed()));
    qCInfo(lcRuntime).noquote() << "Termination signal" << caught.signalNumber << "from process" << sender
                                << "- closing";
    emit terminationRequested(caught.signalNumber);
}

#include "moc_signalwatcher.cpp"
