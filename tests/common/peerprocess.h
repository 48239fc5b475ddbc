#ifndef TESTS_PEERPROCESS_H
#define TESTS_PEERPROCESS_H

#include <QProcess>
#include <QString>
#include <QStringList>

// One TCP socket of this machine as /proc/net/tcp and /proc/net/tcp6 list it.
struct TcpSocketEntry
{
    QString localAddress;   // "127.0.0.1", "0.0.0.0", "::", ...
    quint16 localPort = 0;
    QString remoteAddress;
    quint16 remotePort = 0;
    bool listening = false;
    bool established = false;
    quint32 receiveQueue = 0;   // bytes arrived that the owner has not read yet
};
QList<TcpSocketEntry> tcpSockets();

// A real peer program (rigctld, cwdaemon, a small Python server ...) started by a test on a
// free loopback port and stopped by its pid. "{port}" in the arguments is replaced by the port.
class PeerProcess
{
public:
    enum class Readiness
    {
        TcpConnect,     // ready when 127.0.0.1:port accepts a connection
        TcpListen,      // ready when a socket listens on the port; nothing connects to it
        OutputLine,     // ready when standard output or error shows readyText
        UdpBound,       // ready when the kernel lists a UDP socket bound to the port
        Started         // ready once the process runs
    };

    PeerProcess() = default;
    ~PeerProcess();

    PeerProcess(const PeerProcess &) = delete;
    PeerProcess &operator=(const PeerProcess &) = delete;

    static quint16 freeTcpPort();
    static quint16 freeUdpPort();
    // True when the kernel lists a TCP socket listening on the port (IPv4 or IPv6).
    static bool isTcpListening(quint16 port);
    // True when the kernel lists a UDP socket bound to the port (IPv4 or IPv6). Read from the
    // kernel's tables rather than by binding the port, which could take it from the peer.
    static bool isUdpBound(quint16 port);

    // Starts the program; false (with the reason in errorString()) when it could not be started
    // or did not become ready in time.
    bool start(const QString &program, const QStringList &arguments, quint16 port = 0,
               Readiness readiness = Readiness::TcpConnect, int timeoutMs = 10000,
               const QString &readyText = QString());
    // SIGTERM, then SIGKILL after a grace period.
    void stop(int graceMs = 3000);

    quint16 port() const { return m_port; }
    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString errorString() const { return m_error; }
    // Everything the peer wrote so far (standard output and error merged).
    QByteArray output();
    QProcess &process() { return m_process; }

private:
    QProcess m_process;
    QByteArray m_output;
    quint16 m_port = 0;
    QString m_error;
};

#endif // TESTS_PEERPROCESS_H
