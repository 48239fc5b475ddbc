/*
 * Starts real peer programs for tests and reads the kernel's socket tables under /proc/net to see
 * which ports are bound or listening. procAddress and socketTable turn the text rows of tcp, tcp6,
 * udp and udp6 into fields, addresses and ports, and tcpSockets and isUdpBound build on them.
 * PeerProcess::start launches the program with its standard output and error merged, then polls
 * the chosen readiness test until it holds, the process ends or the deadline passes. output() adds
 * whatever has arrived to m_output, so text read during start stays available for the error
 * message. stop() sends SIGTERM and then SIGKILL, and the destructor calls it.
 */
#include "common/peerprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QPair>
#include <QtEndian>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>
#include <csignal>
#include <tuple>
#include <sys/types.h>

namespace {

// "0100007F:11D4": the address bytes as 32-bit words read in host byte order, then the port.
QPair<QString, quint16> procAddress(const QByteArray &field)
{
    // An address field without exactly one colon yields an empty address and port 0.
    const QList<QByteArray> parts = field.split(':');
    if (parts.size() != 2)
        return {};
    QByteArray bytes;
    for (int word = 0; word + 8 <= parts.at(0).size(); word += 8) {
        const quint32 value = quint32(parts.at(0).mid(word, 8).toUInt(nullptr, 16));
        bytes.append(reinterpret_cast<const char *>(&value), 4);
    }
    QHostAddress address;
    if (bytes.size() == 4)
        address.setAddress(qFromBigEndian<quint32>(bytes.constData()));
    else if (bytes.size() == 16)
        address.setAddress(reinterpret_cast<const quint8 *>(bytes.constData()));
    return {address.toString(), quint16(parts.at(1).toUInt(nullptr, 16))};
}

// The rows of the kernel's socket table of a protocol ("tcp", "udp"), IPv4 then IPv6, each
// split into its fields; without the headings.
QList<QList<QByteArray>> socketTable(const char *protocol)
{
    QList<QList<QByteArray>> rows;
    // The IPv4 file is read before the IPv6 one, and a file that cannot be opened is skipped, for
    // instance when there is no IPv6.
    for (const QString &suffix : {QString(), QStringLiteral("6")}) {
        QFile file(QStringLiteral("/proc/net/") + QLatin1String(protocol) + suffix);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine();   // the heading
        while (!file.atEnd())
            rows << file.readLine().simplified().split(' ');
    }
    return rows;
}

} // namespace

QList<TcpSocketEntry> tcpSockets()
{
    QList<TcpSocketEntry> sockets;
    for (const QList<QByteArray> &fields : socketTable("tcp")) {
        if (fields.size() < 4)
            continue;
        TcpSocketEntry entry;
        std::tie(entry.localAddress, entry.localPort) = procAddress(fields.at(1));
        std::tie(entry.remoteAddress, entry.remotePort) = procAddress(fields.at(2));
        // The fourth field is the kernel's socket state in hex: 0A means listening and 01 means
        // established.
        entry.listening = fields.at(3) == "0A";
        entry.established = fields.at(3) == "01";
        if (fields.size() > 4)
            entry.receiveQueue = fields.at(4).split(':').value(1).toUInt(nullptr, 16);
        sockets << entry;
    }
    return sockets;
}

PeerProcess::~PeerProcess()
{
    stop();
}

quint16 PeerProcess::freeTcpPort()
{
    // The server is closed when it goes out of scope on return, so the port is free again for the
    // peer to take, but it is not held for it.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

quint16 PeerProcess::freeUdpPort()
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::LocalHost, 0))
        return 0;
    return socket.localPort();
}

bool PeerProcess::isTcpListening(quint16 port)
{
    for (const TcpSocketEntry &entry : tcpSockets()) {
        if (entry.listening && entry.localPort == port)
            return true;
    }
    return false;
}

bool PeerProcess::isUdpBound(quint16 port)
{
    const QList<QList<QByteArray>> rows = socketTable("udp");
    return std::any_of(rows.cbegin(), rows.cend(), [port](const QList<QByteArray> &fields) {
        // Any row whose local port matches counts, whatever the local address.
        return fields.size() > 1 && procAddress(fields.at(1)).second == port;
    });
}

QByteArray PeerProcess::output()
{
    m_output += m_process.readAll();
    return m_output;
}

bool PeerProcess::start(const QString &program, const QStringList &arguments, quint16 port,
                        Readiness readiness, int timeoutMs, const QString &readyText)
{
    m_port = port;
    QStringList args;
    for (const QString &arg : arguments)
        args << QString(arg).replace(QStringLiteral("{port}"), QString::number(port));

    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, args);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString());
        return false;
    }

    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // The process state is checked before each readiness test, so a peer that has exited fails
        // at once with its output instead of waiting for the deadline.
        if (m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("%1 ended early: %2").arg(program, QString::fromLocal8Bit(output()));
            return false;
        }
        switch (readiness) {
        case Readiness::Started:
            return true;
        case Readiness::OutputLine:
            // The ready text is searched for in everything gathered so far, so a line split across
            // two reads still matches.
            m_process.waitForReadyRead(50);
            if (output().contains(readyText.toUtf8()))
                return true;
            break;
        case Readiness::UdpBound:
            if (isUdpBound(port))
                return true;
            // The output is drained even while waiting on the socket table, so what the peer
            // printed is there for the error text.
            m_process.waitForReadyRead(50);
            output();
            break;
        case Readiness::TcpListen:
            if (isTcpListening(port))
                return true;
            m_process.waitForReadyRead(50);
            output();
            break;
        case Readiness::TcpConnect: {
            // This probe really connects, so the peer sees one connection that closes at once;
            // TcpListen avoids this.
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(200)) {
                probe.disconnectFromHost();
                return true;
            }
            QTest::qWait(50);
            break;
        }
        }
    }
    m_error = QStringLiteral("%1 was not ready within %2 ms: %3")
                  .arg(program)
                  .arg(timeoutMs)
                  .arg(QString::fromLocal8Bit(output()));
    // A peer that does not become ready is stopped, so it does not outlive the failed start.
    stop();
    return false;
}

void PeerProcess::stop(int graceMs)
{
    // A process that never ran or has already ended is left alone, which makes the destructor's
    // call harmless.
    if (m_process.state() == QProcess::NotRunning)
        return;
    const qint64 id = m_process.processId();
    if (id > 0)
        ::kill(pid_t(id), SIGTERM);
    // Each wait may take up to graceMs, so with the default of 3000 ms stop() can take up to about
    // 6 s in all.
    if (!m_process.waitForFinished(graceMs)) {
        if (id > 0)
            ::kill(pid_t(id), SIGKILL);
        m_process.waitForFinished(graceMs);
    }
    // Whatever the peer wrote before it ended is collected here.
    output();
}
