#ifndef TESTS_RIGPANEL_SILENTPEER_H
#define TESTS_RIGPANEL_SILENTPEER_H

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include "common/peerprocess.h"

// Peers that leave a device worker stuck, for the tests and benchmarks of the window's thread.

// Accepts connections, reads what comes and never answers.
class SilentPeer : public QTcpServer
{
public:
    SilentPeer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                m_sockets << socket;
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { m_received += socket->readAll(); });
            }
        });
    }

    // Hangs up on every client.
    void hangUp()
    {
        for (QTcpSocket *socket : std::as_const(m_sockets))
            socket->abort();
        close();
    }

    QByteArray received() const { return m_received; }

private:
    QList<QTcpSocket *> m_sockets;
    QByteArray m_received;
};

// True when a request from a client waits unread in rigctld's socket: the client is waiting
// for an answer.
inline bool requestWaitsAt(quint16 port)
{
    for (const TcpSocketEntry &socket : tcpSockets()) {
        if (socket.established && socket.localPort == port && socket.receiveQueue > 0)
            return true;
    }
    return false;
}

#endif // TESTS_RIGPANEL_SILENTPEER_H
