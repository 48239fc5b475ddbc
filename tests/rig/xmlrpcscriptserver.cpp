/*
 * Runs a loopback XML-RPC stub for rig tests. The constructor hooks every accepted socket to
 * serve, which cuts the byte stream into HTTP requests by Content-Length and pulls out the method
 * name and typed parameters with regular expressions. It then records the call and answers it,
 * holds it or ignores it, according to the script stored for that method. Held calls wait in
 * m_held until releaseHeld answers them with whatever script the method has at that moment. listen
 * must succeed before port gives a usable number.
 */
#include "rig/xmlrpcscriptserver.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

namespace RigTest {

namespace {

// valueXml goes in verbatim with no escaping, so the caller passes a well-formed fragment such as
// "<i4>1</i4>". An empty payload yields "<value></value>", which is what a method without a script
// gets.
QByteArray valueResponse(const QByteArray &valueXml)
{
    return "<?xml version=\"1.0\"?>\n<methodResponse><params><param>\n\t<value>" + valueXml
           + "</value>\n</param></params></methodResponse>\n";
}

QByteArray faultResponse(const QByteArray &faultString)
{
    // The faultCode is always -1. The fault string is inserted unescaped as bare value text.
    return "<?xml version=\"1.0\"?>\n<methodResponse><fault>\n\t<value><struct><member><name>faultCode</name>"
           "<value><i4>-1</i4></value></member><member><name>faultString</name><value>"
           + faultString + "</value></member></struct></value>\n</fault></methodResponse>\n";
}

const QRegularExpression &methodPattern()
{
    // Built once, on the first call. It captures only text without a '<' between the tags.
    static const QRegularExpression pattern(QStringLiteral("<methodName>([^<]*)</methodName>"));
    return pattern;
}

const QRegularExpression &paramPattern()
{
    // The backreference makes the closing tag match the opening one: "<value><i4>7</i4></value>"
    // captures "i4" and "7". Values of any other type, or bare text with no typed element, do not
    // match and are left out of params.
    static const QRegularExpression pattern(QStringLiteral("<value><(i4|double|string)>([^<]*)</\\1></value>"));
    return pattern;
}

} // namespace

XmlRpcScriptServer::XmlRpcScriptServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, because one signal may stand for several.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            // readyRead may deliver part of a request or several requests at once; serve keeps
            // what it cannot use yet.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool XmlRpcScriptServer::listen()
{
    // Port 0 lets the system pick a free port, which port() reads back afterwards.
    return m_server->listen(QHostAddress::LocalHost, 0);
}

quint16 XmlRpcScriptServer::port() const
{
    return m_server->serverPort();
}

void XmlRpcScriptServer::setValue(const QString &method, const QByteArray &valueXml)
{
    // Replaces any earlier script for the method, whatever its kind.
    m_scripts.insert(method, {Kind::Value, valueXml});
}

void XmlRpcScriptServer::setFault(const QString &method, const QString &faultString)
{
    // Converted to UTF-8 and later inserted unescaped, so markup characters reach the client as
    // they stand.
    m_scripts.insert(method, {Kind::Fault, faultString.toUtf8()});
}

void XmlRpcScriptServer::setRawBody(const QString &method, const QByteArray &body)
{
    m_scripts.insert(method, {Kind::Raw, body});
}

void XmlRpcScriptServer::setSilent(const QString &method)
{
    m_scripts.insert(method, {Kind::Silent, {}});
}

void XmlRpcScriptServer::setHeld(const QString &method)
{
    // Holding is independent of the script; the script is looked up only when the call is
    // released.
    m_heldMethods.insert(method);
}

void XmlRpcScriptServer::releaseHeld(const QString &method)
{
    // Removed first, so calls that arrive after the release are answered at once.
    m_heldMethods.remove(method);
    // A method without a script gets the default Script, an empty value. A Silent script reaching
    // answer takes its default branch and is also sent as an empty value.
    const Script script = m_scripts.value(method);
    // takeAt removes the entry, so the index advances only past entries of other methods; held
    // calls are answered in arrival order.
    for (qsizetype i = 0; i < m_held.size();) {
        if (m_held.at(i).second != method) {
            ++i;
            continue;
        }
        QPointer<QTcpSocket> socket = m_held.takeAt(i).first;
        // A socket deleted after its disconnect leaves a null QPointer, and its call is dropped
        // without an answer.
        if (socket)
            answer(socket, script);
    }
}

QStringList XmlRpcScriptServer::methods() const
{
    // One entry per recorded call, duplicates kept, in arrival order.
    QStringList list;
    for (const Call &call : m_calls)
        list << call.method;
    return list;
}

int XmlRpcScriptServer::count(const QString &method) const
{
    // Rebuilds the whole list on each call and counts exact, case-sensitive matches.
    return int(methods().count(method));
}

QList<QStringList> XmlRpcScriptServer::paramsOf(const QString &method) const
{
    QList<QStringList> list;
    for (const Call &call : m_calls) {
        if (call.method == method)
            list << call.params;
    }
    return list;
}

void XmlRpcScriptServer::serve(QTcpSocket *socket)
{
    // Bytes left over from the previous readyRead are kept in the socket's "buffered" property, so
    // each connection carries its own partial request.
    QByteArray buffered = socket->property("buffered").toByteArray() + socket->readAll();
    // One connection may carry several requests, one after the other.
    for (;;) {
        // Nothing can be parsed until the blank line ending the header block has arrived.
        const qsizetype headEnd = buffered.indexOf("\r\n\r\n");
        if (headEnd < 0)
            break;
        qsizetype length = 0;
        // Lines are split on '\n' and trimmed, which also drops the '\r'. A missing or unreadable
        // Content-Length leaves the length at 0, and if the header repeats, the last one wins.
        for (const QByteArray &line : buffered.left(headEnd).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        // Example: with headEnd 100 and length 50, 154 bytes are needed; with fewer, the loop
        // waits for more data.
        if (buffered.size() < headEnd + 4 + length)
            break;

        Call call;
        call.body = buffered.mid(headEnd + 4, length);
        // Drops the consumed request so the next pass finds a pipelined one.
        buffered.remove(0, headEnd + 4 + length);

        // The client's processing instruction is not well-formed XML (flrig reads it all the
        // same), so the call is taken apart by pattern.
        const QString body = QString::fromUtf8(call.body);
        // With no match the method name is empty, and the call is still recorded and looked up
        // under "".
        call.method = methodPattern().match(body).captured(1);
        auto params = paramPattern().globalMatch(body);
        while (params.hasNext())
            call.params << params.next().captured(2);
        // Recorded before any answer is chosen, so held and silent calls also show up in calls(),
        // count and paramsOf.
        m_calls.append(call);
        // Emitted before the reply is written, so a directly connected slot that rescripts this
        // method changes this very answer.
        emit callReceived(call.method);

        if (m_heldMethods.contains(call.method)) {
            // A QPointer, so releaseHeld skips sockets deleted meanwhile.
            m_held.append({QPointer<QTcpSocket>(socket), call.method});
            continue;
        }
        const Script script = m_scripts.value(call.method);
        // No reply and the connection stays open; later buffered requests are still served.
        if (script.kind == Kind::Silent)
            continue;
        answer(socket, script);
    }
    // Saves the remainder, possibly a partial next request, for the next readyRead.
    socket->setProperty("buffered", buffered);
}

void XmlRpcScriptServer::answer(QTcpSocket *socket, const Script &script)
{
    QByteArray body;
    switch (script.kind) {
    case Kind::Fault:
        body = faultResponse(script.payload);
        break;
    case Kind::Raw:
        body = script.payload;
        break;
    default:
        // Kind::Value, and Kind::Silent when it arrives through releaseHeld.
        body = valueResponse(script.payload);
        break;
    }
    // Content-Length counts the body's bytes. The socket stays open so the client can send further
    // requests on it.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size())
                  + "\r\n\r\n" + body);
    // Counts replies written, including released held ones, but never silent calls.
    ++m_answered;
}

} // namespace RigTest
