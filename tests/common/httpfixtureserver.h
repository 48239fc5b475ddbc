#ifndef TESTS_HTTPFIXTURESERVER_H
#define TESTS_HTTPFIXTURESERVER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 in the test's own event loop. Each request target
// (path and query) gets a prepared reply, or else the handler of its path (the target up to
// "?") makes one from the request, so that one address can answer a login, then a lookup, or a
// sequence of posts; other targets get 404. Every request is recorded with its method, headers
// and body.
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
        // Reads the request and never answers: the client's timeout or abort ends it.
        bool silent = false;
        // After the body, this many filler bytes ("x"), made and written as the client takes
        // them, so that a huge answer costs the server no memory; -1: no end (the answer has
        // no Content-Length and ends only when the client goes).
        qint64 fillerBytes = 0;
        // With filler: one byte every dripMs, a peer that trickles.
        int dripMs = 0;
        // Announces the whole body, sends its first half and closes the connection.
        bool cut = false;
        // Sends no Content-Length: the answer ends where the connection is closed.
        bool unannounced = false;
    };
    struct Request
    {
        QByteArray target;
        QHash<QByteArray, QByteArray> headers;   // names in lower case
        QByteArray method;
        QByteArray body;   // as many bytes as the Content-Length header announced
    };

    using Handler = std::function<Reply(const Request &request)>;

    explicit HttpFixtureServer(QObject *parent = nullptr);

    bool listen();
    QString url(const QString &target) const;
    void setReply(const QString &target, const Reply &reply);
    void setHandler(const QString &path, const Handler &handler);
    const QList<Request> &requests() const { return m_requests; }
    // Sends the rest of every stalled reply whose client is still connected, then closes.
    void releaseStalled();
    // Sends a request of its own, through a client of its own, and waits for the answer: a
    // request some client sent before this call reaches the server first, as the server takes
    // connections in the order they come. A check that nothing more was asked ends here, where
    // such a request would have come, rather than after a fixed time. This request is neither
    // recorded nor signalled. False when no answer came in timeoutMs.
    bool roundTrip(int timeoutMs = 30000);
    // The same where the clients under test read their password or key from the credential
    // store before they send: a read of the store first. The read runs events, and a read those
    // events start finishes before it returns, so a request sent after one has gone first.
    bool roundTripAfterStoreRead(int timeoutMs = 30000);

signals:
    void requestReceived();

private:
    void serve(QTcpSocket *socket);
    void sendFiller(QTcpSocket *socket, qint64 fillerBytes, int dripMs);

    QTcpServer *m_server = nullptr;
    QHash<QByteArray, Reply> m_replies;
    QHash<QByteArray, Handler> m_handlers;
    QList<Request> m_requests;
    QList<QPair<QPointer<QTcpSocket>, QByteArray>> m_stalled;   // socket, body still to send
};

#endif // TESTS_HTTPFIXTURESERVER_H
