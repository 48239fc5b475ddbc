/*
 * A scripted DX-cluster peer for tests: it listens on loopback, accepts connections and keeps only
 * the newest one as the client it talks to. Each accepted socket becomes m_client, and m_received
 * restarts from empty, so received() and send() always concern that latest socket while
 * m_connections counts every connection since construction. The wait helpers poll with
 * QTest::qWait, which runs the event loop, so accepts and reads are delivered while a test is
 * blocked on them.
 */
#include "dxcluster/clusterserver.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

ClusterServer::ClusterServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection; each one replaces the newest client, so with two queued
        // at once only the second stays m_client.
        while (QTcpSocket *client = m_server->nextPendingConnection()) {
            ++m_connections;
            m_client = client;
            m_received.clear();
            connect(client, &QTcpSocket::readyRead, this, [this, client] {
                // Sockets from earlier connections keep their readyRead handler, and this check
                // drops their bytes so they never mix into the newest client's text.
                if (client == m_client)
                    m_received += client->readAll();
            });
        }
    });
}

bool ClusterServer::listen()
{
    // Port 0 lets the system pick a free port, which port() then reads back.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 ClusterServer::port() const
{
    return m_server->serverPort();
}

QString ClusterServer::address(const QString &user) const
{
    return (user.isEmpty() ? QString() : user + QLatin1Char('@')) + QStringLiteral("127.0.0.1:") + QString::number(port());
}

namespace {

template<typename Condition>
bool waitFor(Condition condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        // qWait runs the event loop between checks; without it no connection or read could arrive
        // while waiting.
        QTest::qWait(10);
    }
    return true;
}

} // namespace

bool ClusterServer::waitForConnections(int count, int timeoutMs)
{
    // Also needs a live newest client, since the QPointer turns null once its socket is destroyed.
    return waitFor([this, count] { return m_connections >= count && m_client; }, timeoutMs);
}

bool ClusterServer::waitForReceived(const QByteArray &text, int timeoutMs)
{
    return waitFor([this, &text] { return m_received.contains(text); }, timeoutMs);
}

bool ClusterServer::send(const QByteArray &bytes)
{
    if (!m_client)
        return false;
    m_client->write(bytes);
    // flush() is false when nothing was written at that moment, so an empty send or an already
    // drained buffer still counts as success.
    return m_client->flush() || bytes.isEmpty() || m_client->bytesToWrite() == 0;
}

void ClusterServer::closeClient()
{
    if (m_client)
        m_client->close();
}

void ClusterServer::stopListening()
{
    m_server->close();
}
