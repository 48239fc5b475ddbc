/*
 * Serves fldigi's XML-RPC logging calls over HTTP. incomingConnection wraps each connection in a
 * server-owned QTcpSocket and arms a refusal timer. readClient waits until FldigiRequestParser
 * frames a whole request, then processMethodCall answers it through addRecord or listMethods, and
 * closeClient shuts the socket. The only per-connection state is the "answered" property, set
 * before any answer goes out, which silences both the timer and later bytes.
 */
#include "core/fldigitcpserver.h"

#include <QSqlDatabase>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>
#include <QXmlStreamWriter>

#include "core/debuglog.h"
#include "core/fldigirequestparser.h"
#include "logformat/adiformat.h"

TUVO_LOGGING_MODULE("tuvo.core.fldigi")

namespace {

const QByteArray badRequest("HTTP/1.1 400 Internal Error\r\n");

// Marks a connection that has had its answer, so that late bytes are not read as a request.
const char answeredProperty[] = "answered";

// A method response up to its one "param" element, without line breaks or indentation.
void startResponse(QXmlStreamWriter &writer)
{
    writer.setAutoFormatting(false);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("methodResponse"));
    writer.writeStartElement(QStringLiteral("params"));
    writer.writeStartElement(QStringLiteral("param"));
}

} // namespace

FldigiTCPServer::FldigiTCPServer(QObject *parent, quint16 port)
    : QTcpServer(parent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << port;

    listen(QHostAddress::Any, port);
}

void FldigiTCPServer::incomingConnection(qintptr socketDescriptor)
{
    TUVO_TRACE_ENTRY;

    // Parented to the server, so sockets still open are deleted with it.
    auto *socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::readyRead, this, &FldigiTCPServer::readClient);
    connect(socket, &QTcpSocket::disconnected, this, &FldigiTCPServer::discardClient);
    if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qCWarning(lcRuntime) << "Cannot take the connection" << socket->errorString();
        socket->deleteLater();
        return;
    }

    // A peer that never completes its request would hold the connection for ever.
    QTimer::singleShot(requestTimeoutMs, socket, [this, socket]() {
        if (socket->property(answeredProperty).toBool())
            return;
        qCWarning(lcRuntime) << "Request incomplete after" << requestTimeoutMs << "ms - refused";
        refuse(socket);
    });
}

void FldigiTCPServer::readClient()
{
    TUVO_TRACE_ENTRY;

    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket) {
        qCWarning(lcRuntime) << "socket is null";
        return;
    }
    if (socket->property(answeredProperty).toBool()) {
        // One request a connection; whatever follows it is dropped.
        socket->readAll();
        return;
    }

    // The request stays in the socket's buffer until it is whole: a body may come in a later
    // segment than the headers.
    qsizetype length = 0;
    // peek leaves the bytes queued, so each readyRead frames everything received so far; on
    // Complete, length gives the size of the framed request.
    switch (FldigiRequestParser::frame(socket->peek(socket->bytesAvailable()), &length)) {
    case FldigiRequestParser::Framing::Incomplete:
        return;
    case FldigiRequestParser::Framing::Refused:
        qCWarning(lcRuntime) << "Request too long or malformed - refused";
        refuse(socket);
        return;
    case FldigiRequestParser::Framing::Complete:
        break;
    }

    // Only the framed bytes are taken; anything past them stays buffered and is dropped by the
    // answered branch if more data arrives.
    const QByteArray request = socket->read(length);
    // Set before the answer is built, so the timeout lambda no longer refuses this connection.
    socket->setProperty(answeredProperty, true);
    processMethodCall(socket, FldigiRequestParser::requestBody(request));
    closeClient(socket);
}

void FldigiTCPServer::discardClient()
{
    TUVO_TRACE_ENTRY;

    // sender() is null when the slot is called directly rather than through a signal; nothing is
    // deleted then.
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (socket)
        socket->deleteLater();
}

void FldigiTCPServer::processMethodCall(QTcpSocket *socket, const QString &body)
{
    TUVO_TRACE_ENTRY;

    QString response;
    // Calls are taken in order, and a later recognised call replaces an earlier one's response;
    // add_record with an empty parameter adds nothing and leaves the response as it was.
    const QList<FldigiRequestParser::MethodCall> calls = FldigiRequestParser::parseMethodCalls(body);
    for (const FldigiRequestParser::MethodCall &call : calls) {
        if (call.methodName == FldigiRequestParser::addRecordMethod) {
            if (!call.parameter.isEmpty())
                response = addRecord(call.parameter);
        } else if (call.methodName == FldigiRequestParser::listMethodsMethod) {
            response = listMethods();
        }
    }

    qCDebug(lcRuntime).noquote() << response;
    // With no recognised call, or only empty add_record calls, the bare 400 status line is sent.
    if (response.isEmpty()) {
        socket->write(badRequest);
        return;
    }
    const QByteArray bytes = response.toUtf8();
    // Content-Length counts UTF-8 bytes, not QString characters: a body holding "ü" is one byte
    // longer than its character count.
    socket->write("HTTP/1.1 200 OK\r\n"
                  "Content-Type: text/xml; charset=utf-8\r\n"
                  "Content-Length: "
                  + QByteArray::number(bytes.size()) + "\r\n\r\n" + bytes);
}

QString FldigiTCPServer::addRecord(const QString &param)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams).noquote() << param;

    QByteArray body;
    QXmlStreamWriter writer(&body);
    // The answer is always an empty value, built before the record is parsed, so it does not
    // depend on the import.
    startResponse(writer);
    writer.writeEmptyElement(QStringLiteral("value"));
    writer.writeEndDocument();

    // Fields come from the "contacts" table of the default connection; the id field is removed and
    // all values cleared, so only what the ADIF supplies is set.
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    record.remove(record.indexOf(QStringLiteral("id")));
    record.clearValues();

    // Copied because QTextStream reads through a pointer to a non-const string.
    QString adif = param;
    QTextStream stream(&adif, QIODevice::ReadOnly);
    AdiFormat format(stream, true);
    format.importNext(record);

    emit addContact(record);
    return QString::fromUtf8(body);
}

QString FldigiTCPServer::listMethods()
{
    TUVO_TRACE_ENTRY;

    QByteArray body;
    QXmlStreamWriter writer(&body);
    startResponse(writer);
    writer.writeStartElement(QStringLiteral("value"));
    writer.writeStartElement(QStringLiteral("array"));
    writer.writeStartElement(QStringLiteral("data"));
    writer.writeTextElement(QStringLiteral("value"), FldigiRequestParser::addRecordMethod);
    writer.writeTextElement(QStringLiteral("value"), FldigiRequestParser::listMethodsMethod);
    writer.writeEndDocument();
    return QString::fromUtf8(body);
}

void FldigiTCPServer::refuse(QTcpSocket *socket)
{
    // Marked so that the pending timer and any later readyRead leave this socket alone.
    socket->setProperty(answeredProperty, true);
    socket->write(badRequest);
    closeClient(socket);
}

void FldigiTCPServer::closeClient(QTcpSocket *socket)
{
    // Written data still goes out: the socket closes once its buffer is empty.
    socket->close();
    // When nothing was left to send, the socket is already unconnected and is deleted here;
    // otherwise the disconnected signal, through discardClient, deletes it later.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}
