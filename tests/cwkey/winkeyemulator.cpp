/*
 * Runs a scripted WinKey keyer behind a pseudo-terminal pair so a driver under test can talk to it
 * as if it were a serial device. start() has socat link two ptys into a temporary directory, waits
 * until both links exist, then runs the Python script on the far end and waits for it to print
 * "ready". Commands go to the script's stdin as text lines ("reset", "send", "quit"). Its stdout
 * comes back as lines ("ready", "ok", and rx/tx/sent lines carrying hex bytes and a time in ms).
 * pull() is the only reader of that output, and every query calls it first so it sees the latest
 * lines. All waits block against deadlines; nothing here depends on the Qt event loop.
 */
#include "winkeyemulator.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

#include "python3.h"

namespace {
// One deadline of this length covers both the wait for socat's links and the wait for "ready"
// together; waitForStarted() gets its own separate allowance of the same length.
constexpr int startTimeoutMs = 10000;
// Bounds each wait for a command to be written and for its answer ("ok" or a new "sent" line).
constexpr int sendTimeoutMs = 5000;
} // namespace


// The script is killed rather than sent "quit", and socat is stopped only afterwards, so the pair
// outlives the process that holds its far end.
WinKeyEmulator::~WinKeyEmulator()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    m_socat.stop();
}

// Meant to be called once; on any false return, m_error holds the reason.
bool WinKeyEmulator::start(const Options &options)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return false;
    }
    // Kept as a member because portName() hands it to the driver and reset() reopens it; the far
    // path only ever goes to the script.
    m_nearPath = m_dir.filePath(QStringLiteral("near"));
    const QString farPath = m_dir.filePath(QStringLiteral("far"));
    // socat may return before it creates the links, which is why the loop below polls for both
    // files.
    if (!m_socat.start(QStringLiteral("socat"),
                       {QStringLiteral("pty,raw,echo=0,link=%1").arg(m_nearPath),
                        QStringLiteral("pty,raw,echo=0,link=%1").arg(farPath)},
                       0, PeerProcess::Readiness::Started)) {
        m_error = m_socat.errorString();
        return false;
    }
    QDeadlineTimer deadline(startTimeoutMs);
    while (!(QFile::exists(m_nearPath) && QFile::exists(farPath))) {
        if (deadline.hasExpired()) {
            // socat's own output is attached because it is the only clue when the links never
            // appear.
            m_error = QStringLiteral("socat made no pair: ") + QString::fromLocal8Bit(m_socat.output());
            return false;
        }
        QThread::msleep(10);
    }
    // Resolves the link to the real pts device now, because the link disappears when socat stops
    // and deviceName() must still answer after that.
    m_nearDevice = QFileInfo(m_nearPath).canonicalFilePath();

    QStringList args{QStringLiteral(WINKEY_EMULATOR), QStringLiteral("--port"), farPath, QStringLiteral("--version"),
                     QString::number(options.version)};
    // An empty echoAnswer leaves out the flag, so the script uses its own default.
    if (!options.echoAnswer.isEmpty())
        args << QStringLiteral("--echo-answer") << options.echoAnswer;
    if (options.silentHostOpen)
        args << QStringLiteral("--silent-host-open");
    // stderr goes straight to the test's stderr, which keeps stdout free for the protocol lines
    // pull() parses.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(python3Program(), args);
    if (!m_process.waitForStarted(startTimeoutMs)) {
        m_error = QStringLiteral("cannot start the emulator: ") + m_process.errorString();
        return false;
    }
    // Ends on "ready", on the shared deadline, or when the script exits early; each pass waits at
    // most 50 ms for output.
    while (!m_ready && !deadline.hasExpired() && m_process.state() != QProcess::NotRunning)
        pull(50);
    if (!m_ready)
        m_error = QStringLiteral("the emulator did not start");
    return m_ready;
}

bool WinKeyEmulator::reset(const Options &options)
{
    // After closeDevice() the script has quit and socat has stopped, so a reset is refused.
    if (m_process.state() != QProcess::Running || !m_socat.isRunning())
        return false;
    // Progress is detected by counting "ok" lines, so the count is taken before the command is
    // written.
    const int before = m_acks;
    // With version 23, no echo answer and silentHostOpen false, this writes "reset 23 - 0"; the
    // "-" keeps all three fields present when echoAnswer is empty.
    m_process.write(QStringLiteral("reset %1 %2 %3\n")
                        .arg(options.version)
                        .arg(options.echoAnswer.isEmpty() ? QStringLiteral("-") : options.echoAnswer)
                        .arg(options.silentHostOpen ? 1 : 0)
                        .toLatin1());
    m_process.waitForBytesWritten(sendTimeoutMs);
    QDeadlineTimer deadline(sendTimeoutMs);
    while (m_acks == before && !deadline.hasExpired())
        pull(20);
    if (m_acks == before)
        return false;

    // Drains whatever the old keyer left waiting at the host's end. The fd is non-blocking so the
    // loop stops at the first read that returns 0 or -1 (nothing left); O_NOCTTY keeps the pty
    // from becoming the test's controlling terminal.
    const int fd = ::open(QFile::encodeName(m_nearPath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    char buf[256];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
    ::close(fd);
    // Collects any lines already printed before the clear. This clear also drops "sent" events, so
    // sentTime() numbering starts again at zero.
    pull(0);
    m_events.clear();
    return true;
}

// Bytes travel as space-separated hex, so {0x02, 0x10} becomes "send 02 10". Success means a new
// "sent" line arrived within the timeout, not merely that the command was written.
bool WinKeyEmulator::send(const QByteArray &bytes)
{
    const int before = sentCount();
    m_process.write("send " + bytes.toHex(' ') + '\n');
    m_process.waitForBytesWritten(sendTimeoutMs);
    QDeadlineTimer deadline(sendTimeoutMs);
    while (sentCount() == before && !deadline.hasExpired())
        pull(20);
    return sentCount() > before;
}

QByteArray WinKeyEmulator::received()
{
    pull(0);
    QByteArray ret;
    for (const Event &e : std::as_const(m_events))
        if (e.fromHost)
            ret += e.bytes;
    return ret;
}

// Has one entry per rx line, not per byte; it matches received() byte for byte only when every rx
// line carries a single byte.
QList<double> WinKeyEmulator::receivedTimes()
{
    pull(0);
    QList<double> ret;
    for (const Event &e : std::as_const(m_events))
        if (e.fromHost)
            ret << e.ms;
    return ret;
}

// n counts send() calls from zero since the last reset(). seen++ == n compares before
// incrementing, so n = 1 matches the second "sent" event. Returns -1 when fewer than n + 1 sends
// have been seen.
double WinKeyEmulator::sentTime(int n)
{
    pull(0);
    int seen = 0;
    for (const Event &e : std::as_const(m_events))
        if (e.commanded && seen++ == n)
            return e.ms;
    return -1;
}

void WinKeyEmulator::clearReceived()
{
    pull(0);
    // Removes only rx events; "sent" events stay, so sentTime() indices are unaffected.
    m_events.removeIf([](const Event &e) { return e.fromHost; });
}

void WinKeyEmulator::closeDevice()
{
    // Once the script exits, reset() refuses to run, and the next pull() just drains the output
    // left behind.
    m_process.write("quit\n");
    m_process.waitForFinished(sendTimeoutMs);
    // socat keeps the pair while one end is open; without it the host's end hangs up.
    m_socat.stop();
}

// With waitMs 0 this only collects output that has already arrived. The wait is skipped once the
// process has stopped, so output left after exit is still read without blocking.
void WinKeyEmulator::pull(int waitMs)
{
    if (m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(waitMs);
    // Output can end in the middle of a line; the incomplete tail stays in m_pending until its
    // newline arrives.
    m_pending += m_process.readAllStandardOutput();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        // For "rx 0a 15 12.5" the words are the tag, the byte words "0a" and "15", and the time
        // "12.5".
        const QList<QByteArray> words = m_pending.left(end).trimmed().split(' ');
        m_pending.remove(0, end + 1);
        if (words.value(0) == "ready") {
            m_ready = true;
        } else if (words.value(0) == "ok") {
            ++m_acks;
        } else if (words.size() >= 3 && (words.at(0) == "rx" || words.at(0) == "tx" || words.at(0) == "sent")) {
            // At least three words are needed: a tag, one byte and a time. Shorter lines and
            // unknown tags are dropped. tx lines are stored with both flags false, so none of the
            // queries here return them.
            Event e;
            e.fromHost = words.at(0) == "rx";
            e.commanded = words.at(0) == "sent";
            // Every word between the tag and the last one is a byte in hex; a word that does not
            // parse becomes 0.
            for (qsizetype i = 1; i + 1 < words.size(); ++i)
                e.bytes += char(words.at(i).toInt(nullptr, 16));
            // The last word is the time in ms; a value that does not parse gives 0.
            e.ms = words.last().toDouble();
            m_events << e;
        }
    }
}

// Scans every event each time; it drops to zero after reset() but not after clearReceived().
int WinKeyEmulator::sentCount() const
{
    int n = 0;
    for (const Event &e : m_events)
        n += e.commanded ? 1 : 0;
    return n;
}
