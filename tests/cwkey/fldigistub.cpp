/*
 * Drives the stub process through its standard input and reads its standard output one line at a
 * time. Each command waits for one more "ok" line, and each "call" line becomes one entry of the
 * call list. pull is the only reader, and command, calls and clearCalls all go through it, so acks
 * and calls are counted in the order the stub printed them. A line that has not ended yet waits in
 * m_pending for the next read.
 */
#include "fldigistub.h"

#include "python3.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace {
// Bounds both the write of one command and the wait for the stub's "ok".
constexpr int commandTimeoutMs = 5000;
}

bool FldigiStub::start(const QStringList &commands, quint16 port)
{
    // With port 0 a free TCP port is taken from PeerProcess.
    if (!m_peer.start(python3Program(), {QStringLiteral(FLDIGI_STUB), QStringLiteral("--port"), "{port}"},
                      port ? port : PeerProcess::freeTcpPort()))
        return false;
    for (const QString &line : commands) {
        // Commands go one at a time. The first one the stub does not acknowledge stops the rest
        // and is named in the error.
        if (!command(line)) {
            m_error = QStringLiteral("the stub did not take: ") + line;
            return false;
        }
    }
    return true;
}

bool FldigiStub::command(const QString &line)
{
    // Counts acks instead of matching them to commands. This works because each command is sent
    // and waited for before the next.
    const int before = m_acks;
    m_peer.process().write(line.toUtf8() + '\n');
    m_peer.process().waitForBytesWritten(commandTimeoutMs);
    QDeadlineTimer deadline(commandTimeoutMs);
    // Polls in 20 ms slices until the count moves or 5 s pass.
    while (m_acks == before && !deadline.hasExpired())
        pull(20);
    return m_acks > before;
}

QStringList FldigiStub::calls()
{
    // A zero wait takes only what has already arrived.
    pull(0);
    return m_calls;
}

void FldigiStub::clearCalls()
{
    // Reads first, so calls the stub has already printed are dropped too and do not appear after
    // the clear.
    pull(0);
    m_calls.clear();
}

void FldigiStub::pull(int waitMs)
{
    // A stopped process is not waited for, but the output it left is still read.
    if (m_peer.isRunning())
        m_peer.process().waitForReadyRead(waitMs);
    m_pending += m_peer.process().readAll();
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        // Only whole lines are handled. A tail without a line feed stays in m_pending.
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (line == "ok") {
            ++m_acks;
        } else if (line.startsWith("call ")) {
            // The line reads "call <method> <JSON array>": "call main.tx [1,"a"]" gives space 12,
            // name "main.tx" and the entry "main.tx:1:a". Without a space, indexOf gives -1, the
            // name runs to the end, the whole line fails as JSON, and the empty array adds
            // nothing.
            const qsizetype space = line.indexOf(' ', 5);
            QString call = QString::fromUtf8(line.mid(5, space - 5));
            const QJsonArray params = QJsonDocument::fromJson(line.mid(space + 1)).array();
            for (const QJsonValue &p : params)
                call += QLatin1Char(':') + p.toVariant().toString();
            m_calls << call;
        }
    }
}
