#include "common/peerprocess.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

#include <csignal>
#include <sys/types.h>

PeerProcess::~PeerProcess()
{
    stop();
}

quint16 PeerProcess::freeTcpPort()
{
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
    // Lines read "sl local_address rem_address st ...": the local address ends in ":PORT" in
    // hexadecimal and state 0A is LISTEN.
    const QByteArray portHex = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine();
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            if (fields.size() > 3 && fields.at(1).endsWith(':' + portHex) && fields.at(3) == "0A")
                return true;
        }
    }
    return false;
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
        if (m_process.state() != QProcess::Running) {
            m_error = QStringLiteral("%1 ended early: %2").arg(program, QString::fromLocal8Bit(output()));
            return false;
        }
        switch (readiness) {
        case Readiness::Started:
            return true;
        case Readiness::OutputLine:
            m_process.waitForReadyRead(50);
            if (output().contains(readyText.toUtf8()))
                return true;
            break;
        case Readiness::TcpListen:
            if (isTcpListening(port))
                return true;
            m_process.waitForReadyRead(50);
            output();
            break;
        case Readiness::TcpConnect: {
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
    stop();
    return false;
}

void PeerProcess::stop(int graceMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    const qint64 id = m_process.processId();
    if (id > 0)
        ::kill(pid_t(id), SIGTERM);
    if (!m_process.waitForFinished(graceMs)) {
        if (id > 0)
            ::kill(pid_t(id), SIGKILL);
        m_process.waitForFinished(graceMs);
    }
    output();
}
