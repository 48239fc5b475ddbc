#ifndef TESTS_DXCLUSTER_CLUSTERSERVER_H
#define TESTS_DXCLUSTER_CLUSTERSERVER_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A scripted DX-cluster server on 127.0.0.1 in the test's own event loop: it takes connections,
// records what each client sent, and sends or closes when the test says so.
class ClusterServer : public QObject
{
    Q_OBJECT
public:
    explicit ClusterServer(QObject *parent = nullptr);

    bool listen();
    quint16 port() const;
    // "127.0.0.1:port", with "user@" in front when given.
    QString address(const QString &user = QString()) const;

    // Waits for the count-th connection since the start (1 for the first).
    bool waitForConnections(int count, int timeoutMs = 10000);
    int connections() const { return m_connections; }
    // Everything the newest client sent.
    QByteArray received() const { return m_received; }
    bool waitForReceived(const QByteArray &text, int timeoutMs = 10000);

    // To the newest client; false when there is none.
    bool send(const QByteArray &bytes);
    void closeClient();
    void stopListening();

private:
    QTcpServer *m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    QByteArray m_received;
    int m_connections = 0;
};

#endif // TESTS_DXCLUSTER_CLUSTERSERVER_H
