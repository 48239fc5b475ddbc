/*
 * Runs fldigi's logging server. startListening() binds this object to the first address and an
 * ExtraListener child to each further one, and all of them hand connections to
 * incomingConnection(). Each accepted socket gets a Connection entry with its own
 * FldigiRequestFramer; the number open is capped at maxConnections, and each is timed out after
 * requestTimeoutMs. readClient() feeds arrivals to the framer. Once a request is whole,
 * processMethodCall() parses its body and either answers now or parks the answer in m_deferred
 * under a ticket. addRecord() emits addContact and then reads flags that the contactNotStored()
 * and contactDeferred() slots set only when they run during that emit; contactSettled() later
 * writes a parked answer.
 */
#include "link/fldigitcpserver.h"

#include <QSqlDatabase>
#include <QTcpSocket>
#include <QTimer>
#include <QXmlStreamWriter>

#include <utility>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "link/contactrecordbuilder.h"
#include "link/externalcontactcheck.h"
#include "link/fldigirequestparser.h"

TUVO_LOGGING_MODULE("tuvo.core.fldigi")

namespace {

// The one reply for every refusal and failure: a bare status line with no headers or body.
const QByteArray badRequest("HTTP/1.1 400 Internal Error\r\n");

// Bytes read from a connection at a time: with the request limit, what one connection can make
// the server hold.
constexpr qint64 readChunkBytes = 64 * 1024;

QString peerName(const QTcpSocket *socket)
{
    return QStringLiteral("%1 port %2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
}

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

// Listens on one more address for the server: a QTcpServer listens on one address only.
class FldigiTCPServer::ExtraListener : public QTcpServer
{
public:
    // The owner is also the QObject parent, so the listener is deleted with the server and m_owner
    // stays valid for as long as the listener lives.
    explicit ExtraListener(FldigiTCPServer *owner)
        : QTcpServer(owner)
        , m_owner(owner)
    {
    }

protected:
    // Accepted descriptors go to the owner, so connections on every address share one connection
    // table and one limit.
    void incomingConnection(qintptr socketDescriptor) override { m_owner->incomingConnection(socketDescriptor); }

private:
    FldigiTCPServer *m_owner;
};

// Listening starts here; a failure is not thrown but collected in m_listenError.
FldigiTCPServer::FldigiTCPServer(QObject *parent, quint16 port)
    : QTcpServer(parent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << port;

    startListening(port);
}

FldigiTCPServer::~FldigiTCPServer() = default;

QString FldigiTCPServer::getConfigListenAddress()
{
    return LogParam::getNetworkFldigiListenerAddr();
}

bool FldigiTCPServer::saveConfigListenAddress(const QString &address)
{
    return LogParam::setNetworkFldigiListenerAddr(address);
}

void FldigiTCPServer::startListening(quint16 port)
{
    TUVO_TRACE_ENTRY;

    // fldigi normally runs on the same computer: contacts from elsewhere only when asked for.
    const QList<QHostAddress> thisComputer{QHostAddress(QHostAddress::LocalHost),
                                           QHostAddress(QHostAddress::LocalHostIPv6)};
    const QString setting = getConfigListenAddress().trimmed();
    QList<QHostAddress> addresses = thisComputer;
    // "*" or "any" in any case gives one listener on every address. Other non-empty text must
    // parse as a single address; otherwise both loopback addresses stay.
    if (setting == QLatin1String("*") || setting.compare(QLatin1String("any"), Qt::CaseInsensitive) == 0) {
        addresses = {QHostAddress(QHostAddress::Any)};
    } else if (!setting.isEmpty()) {
        const QHostAddress address(setting);
        if (address.isNull())
            qCWarning(lcRuntime) << "Listen address" << setting << "is no address - listening on this computer only";
        else
            addresses = {address};
    }

    QStringList failures;
    for (const QHostAddress &address : std::as_const(addresses)) {
        QTcpServer *server = this;
        // The list holds either the two distinct loopback addresses or a single one, so only the
        // first address goes to this server itself, and each later one gets its own ExtraListener.
        if (address != addresses.first()) {
            server = new ExtraListener(this);
            m_extraListeners.append(server);
        }
        if (server->listen(address, port)) {
            qCDebug(lcRuntime) << "Listening on" << address << server->serverPort();
            // With port 0 the other addresses take the port the first one got.
            port = server->serverPort();
            continue;
        }
        qCWarning(lcRuntime) << "Cannot listen for fldigi on" << address << "port" << port << "-"
                             << server->errorString();
        // A computer without IPv6 has no ::1: that costs nothing as long as 127.0.0.1 works.
        if (server == this || server->serverError() == QAbstractSocket::AddressInUseError)
            failures << tr("Cannot listen on %1 port %2: %3").arg(address.toString()).arg(port).arg(server->errorString());
    }
    m_listenError = failures.join(QLatin1Char('\n'));
}

void FldigiTCPServer::incomingConnection(qintptr socketDescriptor)
{
    TUVO_TRACE_ENTRY;

    // The socket is a child of the server. Its signals are connected before the descriptor is
    // taken, so disconnected() reaches discardClient() on every later path.
    auto *socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::readyRead, this, &FldigiTCPServer::readClient);
    connect(socket, &QTcpSocket::disconnected, this, &FldigiTCPServer::discardClient);
    if (!socket->setSocketDescriptor(socketDescriptor, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        qCWarning(lcRuntime) << "Cannot take the connection" << socket->errorString();
        socket->deleteLater();
        return;
    }
    // Caps what Qt holds for the socket between reads; readClient() empties it each time.
    socket->setReadBufferSize(readChunkBytes);

    // Connections that never complete their request would pile up: the rest wait their turn
    // in fldigi, not here.
    if (m_connections.size() >= maxConnections) {
        // A refused socket never enters m_connections; its disconnected signal still ends in
        // discardClient().
        qCWarning(lcRuntime) << "Already" << maxConnections << "connections open - refused" << peerName(socket);
        socket->write(badRequest);
        closeClient(socket);
        return;
    }
    m_connections.insert(socket, Connection());
    // The entry goes when the socket object is destroyed, whichever path deletes it.
    connect(socket, &QObject::destroyed, this, [this, socket] { m_connections.remove(socket); });

    // A peer that never completes its request, or never takes its answer, would hold the
    // connection for ever.
    QTimer::singleShot(requestTimeoutMs, socket, [this, socket]() {
        // The socket is the timer's context, so the lambda does not run once the socket is gone.
        if (socket->state() == QAbstractSocket::UnconnectedState)
            return;
        const auto connection = m_connections.constFind(socket);
        // Unanswered requests get the 400 line. An answered socket still connected (a parked
        // deferred answer, or a peer not taking its reply) is aborted, and contactSettled() then
        // finds it no longer connected.
        if (connection != m_connections.cend() && !connection->answered) {
            qCWarning(lcRuntime) << "Request incomplete after" << requestTimeoutMs << "ms - refused";
            refuse(socket);
        } else {
            socket->abort();
        }
    });
}

void FldigiTCPServer::readClient()
{
    TUVO_TRACE_ENTRY;

    // sender() is the socket only when this runs from readyRead; a direct call gives null.
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket) {
        qCWarning(lcRuntime) << "socket is null";
        return;
    }

    // The request stays with its connection until it is whole: a body may come in a later
    // segment than the headers.
    const QByteArray bytes = socket->readAll();
    // readAll() runs before this check, so bytes after the answer are drained, not left in the
    // buffer.
    const auto connection = m_connections.find(socket);
    // One request a connection: whatever follows it is dropped.
    if (connection == m_connections.end() || connection->answered)
        return;

    switch (connection->request.append(bytes)) {
    case FldigiRequestFramer::State::Incomplete:
        return;
    case FldigiRequestFramer::State::Refused:
        qCWarning(lcRuntime) << "Request too long or malformed - refused";
        refuse(socket);
        return;
    case FldigiRequestFramer::State::Complete:
        break;
    }

    // Set before processing, so bytes arriving during a deferred wait are dropped.
    connection->answered = true;
    const QByteArray request = connection->request.request();
    // Closed only when the answer went out now; a deferred answer keeps the connection open for
    // contactSettled().
    if (processMethodCall(socket, FldigiRequestParser::requestBody(request)))
        closeClient(socket);
}

void FldigiTCPServer::discardClient()
{
    TUVO_TRACE_ENTRY;

    auto *socket = qobject_cast<QTcpSocket *>(sender());
    // deleteLater, because the socket is the sender of the signal being handled.
    if (socket)
        socket->deleteLater();
}

bool FldigiTCPServer::processMethodCall(QTcpSocket *socket, const QString &body)
{
    TUVO_TRACE_ENTRY;

    QString response;
    quint64 deferredTicket = 0;   // of the call whose response is the answer
    // Calls are handled in order and the last answering one decides the reply. Each one resets
    // deferredTicket, so a listMethods after a deferred add_record is answered at once, and that
    // ticket later finds no entry. Unknown methods and an add_record without ADIF are ignored; no
    // answer at all gives the 400 line.
    const QList<FldigiRequestParser::MethodCall> calls = FldigiRequestParser::parseMethodCalls(body);
    for (const FldigiRequestParser::MethodCall &call : calls) {
        if (call.methodName == FldigiRequestParser::addRecordMethod) {
            if (!call.parameter.isEmpty()) {
                deferredTicket = 0;
                response = addRecord(socket, call.parameter, &deferredTicket);
            }
        } else if (call.methodName == FldigiRequestParser::listMethodsMethod) {
            deferredTicket = 0;
            response = listMethods();
        }
    }

    qCDebug(lcRuntime).noquote() << response;
    if (deferredTicket != 0) {
        qCDebug(lcRuntime) << "The answer waits for the contact of ticket" << deferredTicket;
        // The reply built now waits with a QPointer to the socket and is sent only if the contact
        // is taken.
        m_deferred.insert(deferredTicket, {socket, response});
        return false;
    }
    writeResponse(socket, response);
    return true;
}

void FldigiTCPServer::writeResponse(QTcpSocket *socket, const QString &response)
{
    if (response.isEmpty()) {
        socket->write(badRequest);
        return;
    }
    const QByteArray bytes = response.toUtf8();
    // Content-Length counts UTF-8 bytes: 99 ASCII characters plus one "é" make 101.
    socket->write("HTTP/1.1 200 OK\r\n"
                  "Content-Type: text/xml; charset=utf-8\r\n"
                  "Content-Length: "
                  + QByteArray::number(bytes.size()) + "\r\n\r\n" + bytes);
}

QString FldigiTCPServer::addRecord(QTcpSocket *socket, const QString &param, quint64 *deferredTicket)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams).noquote() << param;

    // The success reply (an empty value) is built first and returned only if the contact is handed
    // over and not refused.
    QByteArray body;
    QXmlStreamWriter writer(&body);
    startResponse(writer);
    writer.writeEmptyElement(QStringLiteral("value"));
    writer.writeEndDocument();

    // A blank row of "contacts", without its id column, for readAdif() to fill.
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    record.remove(record.indexOf(QStringLiteral("id")));
    record.clearValues();

    const QString unreadable = ContactRecordBuilder::readAdif(param, record);
    // A refusal from ExternalContactCheck wins over an ADIF read problem; either one gives the 400
    // line, and nothing is emitted.
    QString refusal = ExternalContactCheck::refusal(record);
    if (refusal.isEmpty())
        refusal = unreadable;
    if (!refusal.isEmpty()) {
        qCWarning(lcRuntime).noquote() << "Contact from fldigi link at" << peerName(socket) << "refused -" << refusal;
        return QString();
    }

    // Reset before the emit and read right after it: the slots reach them only if they run during
    // the emit. std::exchange hands out the ticket and leaves 0 behind.
    m_contactNotStored = false;
    m_deferredTicket = 0;
    emit addContact(record);
    *deferredTicket = std::exchange(m_deferredTicket, 0);
    // A kept contact gets the 400 line now, even though the store may write it later.
    if (m_contactNotStored) {
        m_contactNotStored = false;
        qCWarning(lcRuntime) << "Contact" << record.value(QStringLiteral("callsign")).toString()
                             << "could not be stored - fldigi is told";
        return QString();
    }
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
    // Names exactly the two methods that processMethodCall() dispatches.
    writer.writeTextElement(QStringLiteral("value"), FldigiRequestParser::addRecordMethod);
    writer.writeTextElement(QStringLiteral("value"), FldigiRequestParser::listMethodsMethod);
    writer.writeEndDocument();
    return QString::fromUtf8(body);
}

void FldigiTCPServer::contactNotStored()
{
    TUVO_TRACE_ENTRY;
    m_contactNotStored = true;
}

void FldigiTCPServer::contactDeferred(quint64 ticket)
{
    TUVO_TRACE_ENTRY;
    // addRecord() resets it before each emit, so a call outside one has no effect.
    m_deferredTicket = ticket;
}

void FldigiTCPServer::contactSettled(quint64 ticket, bool taken)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << ticket << taken;

    const auto waiting = m_deferred.constFind(ticket);
    if (waiting == m_deferred.cend())
        return;
    const Deferred deferred = *waiting;
    // Erased before the write, so a second settle for the same ticket does nothing.
    m_deferred.erase(waiting);
    // fldigi may have given up meanwhile.
    if (!deferred.socket || deferred.socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (!taken)
        qCWarning(lcRuntime) << "A contact that waited for the log could not be stored - fldigi is told";
    // When the contact is not taken, the parked success reply gives way to the 400 line.
    writeResponse(deferred.socket, taken ? deferred.response : QString());
    closeClient(deferred.socket);
}

void FldigiTCPServer::refuse(QTcpSocket *socket)
{
    const auto connection = m_connections.find(socket);
    // answered makes readClient() drop bytes that still arrive while the 400 line goes out.
    if (connection != m_connections.end())
        connection->answered = true;
    socket->write(badRequest);
    closeClient(socket);
}

void FldigiTCPServer::closeClient(QTcpSocket *socket)
{
    // Written data still goes out: the socket closes once its buffer is empty.
    socket->close();
    // If close() left it unconnected (nothing left to send), it is deleted now; otherwise
    // disconnected() reaches discardClient(), which deletes it.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

#include "moc_fldigitcpserver.cpp"
