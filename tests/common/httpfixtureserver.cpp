/*
 * Serves canned HTTP replies on a loopback port for client tests. Each accepted socket runs
 * serve() on every readyRead. serve() buffers input in a socket property until the head and the
 * announced body are complete, records the request, and answers from the exact-target replies,
 * then from the path handlers, else with 404. Replies can be cut, stalled until releaseStalled(),
 * or followed by filler bytes written as the client drains them. roundTrip() lets a test wait
 * until the server's event loop has answered a request of its own.
 */
#include "common/httpfixtureserver.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include "core/credentialstore.h"

namespace {

// The target of roundTrip()'s own request; no client under test asks for it.
const QByteArray roundTripTarget = QByteArrayLiteral("/.fixture-round-trip");

} // namespace

HttpFixtureServer::HttpFixtureServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this]() {
        // One newConnection signal may stand for several connections, so every pending one is
        // taken.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool HttpFixtureServer::listen()
{
    // Port 0 lets the system choose a free port, which url() reads back.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QString HttpFixtureServer::url(const QString &target) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->serverPort()).arg(target);
}

void HttpFixtureServer::setReply(const QString &target, const Reply &reply)
{
    // Keyed by the full target, query included, so it must match the request target byte for byte;
    // setting the same target again replaces the reply.
    m_replies.insert(target.toUtf8(), reply);
}

void HttpFixtureServer::setHandler(const QString &path, const Handler &handler)
{
    // Handlers are keyed by path without the query and are consulted only when no exact-target
    // reply matches.
    m_handlers.insert(path.toUtf8(), handler);
}

void HttpFixtureServer::serve(QTcpSocket *socket)
{
    // One request may arrive over several readyRead calls, so its bytes accumulate in the socket's
    // buffered property.
    QByteArray buffered = socket->property("buffered").toByteArray() + socket->readAll();
    const qsizetype headEnd = buffered.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        socket->setProperty("buffered", buffered);
        return;
    }

    // Lines are split on \n, so each keeps its \r, which trimmed() removes below.
    const QList<QByteArray> lines = buffered.left(headEnd).split('\n');
    Request request;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // colon > 0 skips lines without a name; names are lowercased, so lookups use lowercase
        // keys.
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // A posted body may come in later segments than the head.
    const qsizetype bodyLength = request.headers.value("content-length").toLongLong();
    // A head ending at offset 100 with content-length 10 needs at least 114 bytes buffered; a
    // missing header counts as 0.
    if (buffered.size() - (headEnd + 4) < bodyLength) {
        socket->setProperty("buffered", buffered);
        return;
    }
    socket->setProperty("buffered", QByteArray());
    request.body = buffered.mid(headEnd + 4, bodyLength);
    // roundTrip's own request is answered with 204 and is neither recorded nor signalled.
    if (request.target == roundTripTarget) {
        socket->write("HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    m_requests.append(request);

    // The answer used when neither map matches.
    Reply reply{404, QByteArray("not found"), false, {}};
    const qsizetype queryStart = request.target.indexOf('?');
    const QByteArray path = queryStart < 0 ? request.target : request.target.left(queryStart);
    if (const auto it = m_replies.constFind(request.target); it != m_replies.constEnd())
        reply = *it;
    else if (const auto handler = m_handlers.constFind(path); handler != m_handlers.constEnd())
        reply = (*handler)(request);
    // A silent reply writes nothing and leaves the connection open, but still signals the request.
    if (reply.silent) {
        emit requestReceived();
        return;
    }
    // Every status other than 200 gets the reason phrase Error.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status)
                      + (reply.status == 200 ? " OK" : " Error") + "\r\n"
                      + "Content-Type: application/octet-stream\r\n";
    // The length counts body plus filler, so a 10-byte body with 100 filler bytes announces 110.
    // Negative filler, meaning an endless stream, or unannounced sends no length.
    if (reply.fillerBytes >= 0 && !reply.unannounced)
        head += "Content-Length: " + QByteArray::number(reply.body.size() + reply.fillerBytes) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    // Filler takes precedence over cut and stall.
    if (reply.fillerBytes != 0) {
        socket->write(head + reply.body);
        sendFiller(socket, reply.fillerBytes, reply.dripMs);
    } else if (reply.cut) {
        // Only the first half is sent before closing: 9 bytes of a 19-byte body.
        socket->write(head + reply.body.left(reply.body.size() / 2));
        socket->disconnectFromHost();
    } else if (reply.stall) {
        const qsizetype half = reply.body.size() / 2;
        socket->write(head + reply.body.left(half));
        // The socket stays open, and the second half waits until releaseStalled().
        m_stalled.append({socket, reply.body.mid(half)});
    } else {
        socket->write(head + reply.body);
        socket->disconnectFromHost();
    }
    emit requestReceived();
}

void HttpFixtureServer::releaseStalled()
{
    for (const auto &[socket, rest] : std::as_const(m_stalled)) {
        // Sockets gone or closed by the client in the meantime are skipped.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            continue;
        socket->write(rest);
        socket->disconnectFromHost();
    }
    m_stalled.clear();
}

bool HttpFixtureServer::roundTrip(int timeoutMs)
{
    // isFinished can turn true only while qWaitFor runs this thread's event loop, which also lets
    // serve() answer.
    QNetworkAccessManager client;
    QNetworkReply *reply = client.get(QNetworkRequest(QUrl(url(QString::fromLatin1(roundTripTarget)))));
    const bool answered = QTest::qWaitFor([reply] { return reply->isFinished(); }, timeoutMs);
    const bool ok = answered && reply->error() == QNetworkReply::NoError;
    // After a timeout the request is still pending, so it is aborted before the reply is deleted.
    reply->abort();
    delete reply;
    return ok;
}

bool HttpFixtureServer::roundTripAfterStoreRead(int timeoutMs)
{
    // An entry no client stores: the store is asked all the same.
    CredentialStore::instance()->getPassword(QStringLiteral("HttpFixtureServer"), QStringLiteral("round trip"),
                                             CredentialStore::FailureReport::LogOnly);
    // The store is read first, so the round trip can answer only after that read has returned.
    return roundTrip(timeoutMs);
}

void HttpFixtureServer::sendFiller(QTcpSocket *socket, qint64 fillerBytes, int dripMs)
{
    // Shared by the callbacks that outlive this call; it counts the bytes still to send.
    auto remaining = std::make_shared<qint64>(fillerBytes);   // negative: no end
    if (dripMs > 0) {
        auto *drip = new QTimer(socket);
        // One byte per tick. A positive count closes the socket after the last byte; a negative
        // count drips until the peer leaves.
        connect(drip, &QTimer::timeout, socket, [socket, remaining] {
            if (*remaining == 0)
                return;
            socket->write("x");
            if (*remaining > 0 && --*remaining == 0)
                socket->disconnectFromHost();
        });
        drip->start(dripMs);
        return;
    }
    // Kept a little ahead of the client: what it does not take stays unmade.
    const auto pump = [socket, remaining] {
        constexpr qint64 chunk = 64 * 1024;
        static const QByteArray filler(chunk, 'x');
        while (*remaining != 0 && socket->state() == QAbstractSocket::ConnectedState
               && socket->bytesToWrite() < 4 * chunk) {
            // 100000 bytes remaining are sent as 65536 and then 34464, after which the socket
            // closes.
            const qint64 size = *remaining < 0 ? chunk : std::min(chunk, *remaining);
            socket->write(filler.constData(), size);
            if (*remaining > 0 && (*remaining -= size) == 0)
                socket->disconnectFromHost();
        }
    };
    // Each write the client drains tops the buffer up again.
    connect(socket, &QTcpSocket::bytesWritten, socket, pump);
    // The first call fills the socket at once, since no bytesWritten would otherwise arrive.
    pump();
}
