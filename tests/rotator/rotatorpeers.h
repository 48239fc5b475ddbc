#ifndef TESTS_ROTATOR_ROTATORPEERS_H
#define TESTS_ROTATOR_ROTATORPEERS_H

// Local peers for rotator tests: a stand-in for PSTRotator on loopback UDP, and a small
// server speaking rotctld's text protocol whose position answers a test scripts.

#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

// Two neighbouring UDP ports that are free on every local address. The driver sends to the
// first and listens on the second. The ports come from the system's ephemeral range, never a
// fixed number: test programs running at the same time would otherwise pick the same pair, one
// after the other, and read each other's datagrams.
inline quint16 freeUdpPortPair()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        QUdpSocket first;
        if (!first.bind(QHostAddress::Any, 0, QUdpSocket::DontShareAddress))
            continue;
        const quint16 port = first.localPort();
        if (port == 65535)
            continue;
        QUdpSocket second;
        if (second.bind(QHostAddress::Any, port + 1, QUdpSocket::DontShareAddress))
            return port;
    }
    return 0;
}

// Stands in for PSTRotator: receives the driver's texts on its port and, while answering,
// replies "AZ:<azimuth>" and "EL:<elevation>" to port + 1, as PSTRotator does.
class PstResponder
{
public:
    bool listen(quint16 port)
    {
        m_port = port;
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] { readAll(); });
        return m_socket.bind(QHostAddress::LocalHost, port);
    }

    // Sends one text to the driver's listening port, from the given local address.
    bool send(const QString &text, const QHostAddress &from = QHostAddress::LocalHost)
    {
        QUdpSocket socket;
        if (!socket.bind(from, 0))
            return false;
        return socket.writeDatagram(text.toUtf8(), QHostAddress::LocalHost, m_port + 1) == text.toUtf8().size();
    }

    bool answering = false;
    QString azimuth = QStringLiteral("0");
    QString elevation = QStringLiteral("0");
    QStringList received;

    int count(const QString &text) const { return int(received.count(text)); }

private:
    void readAll()
    {
        while (m_socket.hasPendingDatagrams()) {
            const QString text = QString::fromUtf8(m_socket.receiveDatagram().data());
            received << text;
            if (!answering)
                continue;
            if (text == QLatin1String("<PST>AZ?</PST>"))
                send(QStringLiteral("AZ:") + azimuth);
            else if (text == QLatin1String("<PST>EL?</PST>"))
                send(QStringLiteral("EL:") + elevation);
        }
    }

    QUdpSocket m_socket;
    quint16 m_port = 0;
};

// Speaks enough of rotctld's protocol for a network rotator to open and poll: the state dump,
// the position query answered from a script (its last answer repeats), and "RPRT 0" to
// anything else.
class ScriptedRotctld
{
public:
    // Each answer is either "RPRT <code>" or "<azimuth> <elevation>".
    explicit ScriptedRotctld(const QStringList &positionAnswers)
        : m_answers(positionAnswers)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection()) {
                QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] { serve(client); });
                QObject::connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }

    int positionQueries() const { return m_queries; }
    // Every line received other than the state dump and position queries, in order (such as
    // "P 45.000000 0.000000", a turn request).
    QStringList commands;
    // Time since the first position query; invalid before it.
    QElapsedTimer firstQuery;

private:
    void serve(QTcpSocket *client)
    {
        while (client->canReadLine()) {
            const QByteArray line = client->readLine().trimmed();
            if (line == "\\dump_state") {
                client->write("1\n1\nmin_az=-180.000000\nmax_az=450.000000\nmin_el=0.000000\nmax_el=90.000000\n"
                              "south_zero=0\nrot_type=AzEl\ndone\n");
            } else if (line == "p") {
                if (m_queries++ == 0)
                    firstQuery.start();
                const QString answer = m_answers.value(qMin(m_queries - 1, int(m_answers.size()) - 1));
                if (answer.startsWith(QLatin1String("RPRT")))
                    client->write(answer.toUtf8() + '\n');
                else
                    client->write(answer.split(QLatin1Char(' ')).join(QLatin1Char('\n')).toUtf8() + '\n');
            } else if (!line.isEmpty()) {
                commands << QString::fromUtf8(line);
                client->write("RPRT 0\n");
            }
        }
    }

    QTcpServer m_server;
    QStringList m_answers;
    int m_queries = 0;
};

#endif // TESTS_ROTATOR_ROTATORPEERS_H
