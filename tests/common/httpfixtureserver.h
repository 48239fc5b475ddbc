#ifndef TESTS_HTTPFIXTURESERVER_H
#define TESTS_HTTPFIXTURESERVER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 in the test's own event loop. Each request target
// (path and query) gets a prepared reply; unknown targets get 404. Every request is recorded
// with its method, headers and body.
class HttpFixtureServer : public QObject
{
    Q_OBJECT
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
        // Sends the headers and the first half of the body, then nothing more until
        // releaseStalled().
        bool stall = false;
        // Extra header lines, e.g. a Location for a redirect.
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    struct Request
    {
        QByteArray target;
        QHash<QByteArray, QByteArray> headers;   // names in lower case
        QByteArray method;
        QByteArray body;   // as many bytes as the Content-Length header announced
    };

    explicit HttpFixtureServer(QObject *parent = nullptr);

    bool listen();
    QString url(const QString &target) const;
    void setReply(const QString &target, const Reply &reply);
    const QList<Request> &requests() const { return m_requests; }
    // Sends the rest of every stalled reply whose client is still connected, then closes.
    void releaseStalled();

signals:
    void requestReceived();

private:
    void serve(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    QHash<QByteArray, Reply> m_replies;
    QList<Request> m_requests;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_stalled;   // socket, body still to send
};

#endif // TESTS_HTTPFIXTURESERVER_H
