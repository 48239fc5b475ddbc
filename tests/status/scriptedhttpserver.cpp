/*
 * Answers local test clients from a script: onNewConnection wires each socket, onReadyRead buffers
 * bytes until the request head ends, then counts the request, calls the hook and writes the chosen
 * reply. Per-socket state lives in dynamic properties.
 */
#include "status/scriptedhttpserver.h"

#include <QTcpSocket>

ScriptedHttpServer::ScriptedHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::onNewConnection);
}

bool ScriptedHttpServer::listen()
{
    // Port 0 lets the system pick a free port, which url() reads back.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString ScriptedHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void ScriptedHttpServer::onNewConnection()
{
    // Drains every pending connection, since one signal can stand for several.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        socket->setProperty("answered", false);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // A never() answer leaves answered false, so the client closing it counts as
            // abandoned.
            if (socket->property("requested").toBool() && !socket->property("answered").toBool())
                ++m_abandoned;
            socket->deleteLater();
        });
    }
}

void ScriptedHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    // After the first head, later bytes are only buffered, so each connection yields one request.
    if (headEnd < 0 || socket->property("requested").toBool()) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("requested", true);
    m_lastHead = buffer.left(headEnd);
    ++m_requests;
    if (m_hook)
        m_hook(m_requests);

    // With two answers, request 3 uses index min(3,2)-1 = 1, the last; an empty script gives 200
    // with an empty body.
    const Answer answer = m_script.isEmpty()
                              ? Answer()
                              : m_script.at(std::min<qsizetype>(m_requests, m_script.size()) - 1);
    if (answer.never)
        return;

    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Scripted\r\n"
                       "Content-Type: application/json\r\n"
                       "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n"
                       "Connection: close\r\n\r\n" + answer.body;
    socket->setProperty("answered", true);
    socket->write(reply);
    socket->disconnectFromHost();
}
