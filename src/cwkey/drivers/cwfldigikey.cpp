/*
 * Speaks XML-RPC over HTTP to fldigi. Every call builds a methodCall body, sends a POST on a new
 * TCP connection and reads the reply in blocking waits bounded by one deadline. open() checks the
 * method list before anything else and learns the abort and echo capabilities from it. sendText
 * keeps txStarted so that only the first text of a transmission clears the buffer and keys fldigi.
 * getEcho re-arms itself on a timer for as long as polls succeed and the key stays open. Every
 * failing call leaves its reason in lastErrorText, which keyError and lastError() then report.
 */
#include "cwkey/drivers/cwfldigikey.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDebug>
#include <QTcpSocket>
#include <QTimer>
#include <QXmlStreamWriter>

#include <atomic>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwfldigikey")

namespace {

// setTimings stores these atomically; each call or poll reads the current value once.
std::atomic<int> callTimeoutMs{10000};
std::atomic<int> echoPollMs{1000};

// fldigi's method list is the longest answer, some tens of kilobytes.
constexpr qsizetype maxReplyBytes = 4 * 1024 * 1024;

// TimedOut and Failed lead to different error texts in sendXMLRPCCall.
enum class Exchange
{
    Answered,
    TimedOut,
    Failed
};

// status stays 0 until parseHead reads a status line; error is filled only when the exchange
// fails.
struct HttpReply
{
    int status = 0;
    QByteArray statusLine;
    QByteArray body;
    QString error;
};

int remainingMs(const QDeadlineTimer &deadline)
{
    // Clamps to 0 so that an expired deadline makes the next wait return at once; a negative
    // timeout would make Qt's waits block without limit.
    return int(qMax<qint64>(0, deadline.remainingTime()));
}

QByteArray callBody(const QString &methodName, const QList<QPair<QString, QString>> *params)
{
    // Example: text.add_tx with ("string", "CQ") gives, after the XML declaration,
    // <methodCall><methodName>text.add_tx</methodName><params><param><value><string>CQ</string></value></param></params></methodCall>.
    // The writer escapes the text.
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(false);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("methodCall"));
    writer.writeTextElement(QStringLiteral("methodName"), methodName);
    // A null or empty list writes no params element.
    if (params && !params->isEmpty()) {
        writer.writeStartElement(QStringLiteral("params"));
        for (const auto &[type, value] : *params) {
            writer.writeStartElement(QStringLiteral("param"));
            writer.writeStartElement(QStringLiteral("value"));
            writer.writeTextElement(type, value);
            writer.writeEndElement();
            writer.writeEndElement();
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return xml.toUtf8();
}

// Reads the status code and the body length from the head of a reply; -1 as length when the
// body ends with the connection. False for a head that is not HTTP.
bool parseHead(const QByteArray &head, HttpReply &reply, qint64 &contentLength)
{
    // Splitting on '\n' and trimming also removes the '\r' of each line. "HTTP/1.1 200 OK" gives
    // status 200.
    const QList<QByteArray> lines = head.split('\n');
    reply.statusLine = lines.value(0).trimmed();
    const QList<QByteArray> status = reply.statusLine.split(' ');
    bool ok = false;
    reply.status = status.value(1).toInt(&ok);
    if (!status.value(0).startsWith("HTTP/") || !ok)
        return false;

    contentLength = -1;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // Header names are compared without regard to case; every other header is ignored.
        if (colon < 0 || lines.at(i).left(colon).trimmed().toLower() != "content-length")
            continue;
        contentLength = lines.at(i).mid(colon + 1).trimmed().toLongLong(&ok);
        // A length that is not a number, negative or above maxReplyBytes rejects the reply. When
        // there are several Content-Length lines, the last one wins.
        if (!ok || contentLength < 0 || contentLength > maxReplyBytes)
            return false;
    }
    return true;
}

// Sends the request on a fresh connection and reads the whole reply, blocking until the
// deadline. No events are delivered meanwhile.
Exchange exchange(QTcpSocket &socket, const QString &host, quint16 port, const QByteArray &request,
                  const QDeadlineTimer &deadline, HttpReply &reply)
{
    // Failures that come from the deadline or a socket timeout count as TimedOut. Any other
    // failure is Failed and carries the socket's error text.
    const auto waitFailed = [&socket, &deadline, &reply] {
        if (deadline.hasExpired() || socket.error() == QAbstractSocket::SocketTimeoutError)
            return Exchange::TimedOut;
        reply.error = socket.errorString();
        return Exchange::Failed;
    };

    socket.connectToHost(host, port);
    if (!socket.waitForConnected(remainingMs(deadline)))
        return waitFailed();
    socket.write(request);
    // One wait may flush only part of the request, so the loop waits until nothing is left to
    // write.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remainingMs(deadline)))
            return waitFailed();
    }

    QByteArray data;
    qsizetype bodyStart = -1;
    qint64 contentLength = -1;
    bool closed = false;
    // Data is gathered across reads. The head is parsed once, and the loop ends as soon as the
    // body is complete, or when the connection closes.
    forever {
        data += socket.readAll();
        if (data.size() > maxReplyBytes) {
            reply.error = QStringLiteral("The reply is larger than %1 bytes").arg(maxReplyBytes);
            return Exchange::Failed;
        }
        if (bodyStart < 0) {
            const qsizetype headEnd = data.indexOf("\r\n\r\n");
            if (headEnd >= 0) {
                if (!parseHead(data.left(headEnd), reply, contentLength)) {
                    reply.error = QStringLiteral("The reply is not HTTP");
                    return Exchange::Failed;
                }
                // The body begins after the blank line. A head of 120 bytes ends at index 120, so
                // the body starts at 124.
                bodyStart = headEnd + 4;
            }
        }
        if (bodyStart >= 0 && contentLength >= 0 && data.size() - bodyStart >= contentLength) {
            reply.body = data.mid(bodyStart, qsizetype(contentLength));
            return Exchange::Answered;
        }
        if (closed) {
            // After a close, a reply without Content-Length ends at the close. A reply shorter
            // than its length, or one with no complete head, fails.
            if (bodyStart >= 0 && contentLength < 0) {
                reply.body = data.mid(bodyStart);
                return Exchange::Answered;
            }
            reply.error = QStringLiteral("The connection closed before the reply was complete");
            return Exchange::Failed;
        }
        if (!socket.waitForReadyRead(remainingMs(deadline))) {
            if (socket.error() != QAbstractSocket::RemoteHostClosedError)
                return waitFailed();
            // Closing is noted rather than acted on at once; the next pass first takes the bytes
            // still buffered.
            closed = true;
        }
    }
}

} // namespace

CWFldigiKey::CWFldigiKey(const QString &hostName, const quint16 port, const CWKeyModeID mode,
                         const qint32 defaultSpeed, QObject *parent)
    : CWKey(mode, defaultSpeed, parent),
      hostName(hostName),
      port(port)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << hostName << port << int(mode) << defaultSpeed;
}

CWFldigiKey::~CWFldigiKey() = default;

void CWFldigiKey::setTimings(int callTimeout, int echoPoll)
{
    callTimeoutMs.store(callTimeout);
    echoPollMs.store(echoPoll);
}

bool CWFldigiKey::open()
{
    TUVO_TRACE_ENTRY;

    // Returning here keeps a second open from starting a second echo poll chain.
    if (isOpen)
        return true;

    QByteArray response;
    // sendXMLRPCCall has already set lastErrorText for this failure.
    if (!sendXMLRPCCall(QStringLiteral("fldigi.list"), response)) {
        qCDebug(lcRuntime) << "Connection error";
        return false;
    }

    // The method names are looked for as substrings of the raw reply body.
    if (!response.contains("fldigi.list") || !response.contains("text.add_tx") || !response.contains("text.clear_tx")
        || !response.contains("main.tx")) {
        qCDebug(lcRuntime) << "Connection checks failed";
        lastErrorText = tr("Connected device is not FLDigi");
        return false;
    }

    qCDebug(lcRuntime) << "Connection check OK";
    // Capabilities are only ever switched on here; close() does not reset them.
    if (response.contains("main.abort")) {
        qCDebug(lcRuntime) << "Enabling stopSendingCap";
        stopSendingCap = true;
    }
    if (response.contains("tx.get_data")) {
        qCDebug(lcRuntime) << "Enabling echoCharsCap";
        echoCharsCap = true;
    }
    printKeyCaps();
    // isOpen must be set before getEcho, which returns at once while the key is closed.
    isOpen = true;
    getEcho();
    return true;
}

bool CWFldigiKey::close()
{
    TUVO_TRACE_ENTRY;

    // A poll that is already armed still fires, but then returns because the key is closed, which
    // ends the chain.
    isOpen = false;
    lastErrorText.clear();
    return true;
}

bool CWFldigiKey::sendText(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;

    if (text.isEmpty())
        return true;
    if (!isOpen)
        return notConnected(tr("Cannot send Text to FLDigi"));

    QByteArray response;
    // Only the first text of a transmission clears fldigi's buffer and switches it to transmit.
    // Later texts append to what is already queued.
    if (!txStarted) {
        if (!sendXMLRPCCall(QStringLiteral("text.clear_tx"), response))
            return callFailed(tr("Cannot send the Clear command to FLDigi"));
        if (!sendXMLRPCCall(QStringLiteral("main.tx"), response))
            return callFailed(tr("Cannot send the TX command to FLDigi"));
        txStarted = true;
    }

    QString txText = removeSpeedMacros(text);
    // Every newline is replaced. Resetting txStarted makes the next text clear the buffer and
    // transmit again.
    if (txText.contains(QLatin1Char('\n'))) {
        txText.replace(QLatin1Char('\n'), rxMarker);
        txStarted = false;
    }

    const QList<QPair<QString, QString>> params{{QStringLiteral("string"), txText}};
    if (!sendXMLRPCCall(QStringLiteral("text.add_tx"), response, &params)) {
        // After a failed append, the next text starts over with the clear and transmit calls.
        txStarted = false;
        return callFailed(tr("Cannot send the Text command to FLDigi"));
    }
    return true;
}

bool CWFldigiKey::setWPM(const short wpm)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << wpm;
    return true;
}

QString CWFldigiKey::lastError()
{
    return lastErrorText;
}

bool CWFldigiKey::immediatelyStop()
{
    TUVO_TRACE_ENTRY;

    // Checked before the open state: without the abort capability, a stop is accepted even while
    // closed.
    if (!stopSendingCap) {
        qCDebug(lcRuntime) << "STOP is not supported by FLDigi";
        return true;
    }
    if (!isOpen)
        return notConnected(tr("Cannot send the Stop command to FLDigi"));

    QByteArray response;
    // Abort first, then empty the buffer. The second call runs only when the first succeeded.
    if (!sendXMLRPCCall(QStringLiteral("main.abort"), response))
        return callFailed(tr("Cannot send the Abort command to FLDigi"));
    if (!sendXMLRPCCall(QStringLiteral("text.clear_tx"), response))
        return callFailed(tr("Cannot send the Clear command to FLDigi"));
    return true;
}

void CWFldigiKey::getEcho()
{
    TUVO_TRACE_ENTRY;

    if (!echoCharsCap) {
        qCDebug(lcRuntime) << "Echo Char is not supported by FLDigi";
        return;
    }
    if (!isOpen) {
        qCDebug(lcRuntime) << "Key is not connected";
        return;
    }

    QByteArray response;
    if (!sendXMLRPCCall(QStringLiteral("tx.get_data"), response)) {
        qWarning() << "Cannot receive the TX Data from FLDigi";
        // lastErrorText comes from the failed call. Returning without re-arming stops polling
        // until the next open.
        emit keyError(tr("Cannot receive data from FLDigi"), lastErrorText);
        return;
    }

    const QByteArray open("<base64>");
    const qsizetype start = response.indexOf(open);
    const qsizetype end = response.indexOf("</base64>");
    // A reply without a base64 block also ends the polling.
    if (start < 0 || end < 0 || end < start) {
        qCDebug(lcRuntime) << "based64 block not found";
        return;
    }
    // The text between the tags is base64; after decoding it is read as UTF-8. An empty block
    // emits an empty string.
    const QByteArray block = response.mid(start + open.size(), end - start - open.size());
    emit keyEchoText(QString::fromUtf8(QByteArray::fromBase64(block)));
    // Re-armed only after a complete poll. Because the timer is tied to this object, it is dropped
    // if the key is deleted first.
    QTimer::singleShot(echoPollMs.load(), this, &CWFldigiKey::getEcho);
}

bool CWFldigiKey::sendXMLRPCCall(const QString &methodName, QByteArray &response,
                                 const QList<QPair<QString, QString>> *params)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << methodName;

    // A timeout or transport failure leaves response empty; a fault leaves the body in it.
    response.clear();

    const int limitMs = callTimeoutMs.load();
    // One deadline covers connecting, writing and reading together.
    const QDeadlineTimer deadline(limitMs);
    const QByteArray body = callBody(methodName, params);
    // An IPv6 literal needs brackets in the Host header: "::1" with port 7362 gives "Host:
    // [::1]:7362".
    const QByteArray host = hostName.contains(QLatin1Char(':')) ? '[' + hostName.toUtf8() + ']' : hostName.toUtf8();
    // Connection: close lets exchange treat the close as the end of a reply that has no
    // Content-Length.
    const QByteArray request = "POST /RPC HTTP/1.1\r\nHost: " + host + ':' + QByteArray::number(port)
                               + "\r\nUser-Agent: Tuvo\r\nContent-Type: application/xml\r\nContent-Length: "
                               + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;

    // Each call has its own socket. abort() drops it without waiting for a graceful close.
    QTcpSocket socket;
    HttpReply reply;
    const Exchange result = exchange(socket, hostName, port, request, deadline, reply);
    socket.abort();

    if (result == Exchange::TimedOut) {
        qWarning() << "XMLRPC Call Timeout" << limitMs << "ms";
        lastErrorText = tr("FLDigi connection timeout");
        return false;
    }
    // Any status outside 200..299 counts as a connection error, as does status 0 from a head that
    // was never parsed.
    if (result == Exchange::Failed || reply.status < 200 || reply.status > 299) {
        qWarning().noquote() << "XMLRPC Call Reply Error"
                             << (result == Exchange::Failed ? reply.error : QString::fromLatin1(reply.statusLine));
        qCDebug(lcRuntime) << "HTTP Status Code" << reply.status;
        lastErrorText = tr("FLDigi connection error");
        return false;
    }

    response = reply.body;
    // A fault is found by substring, in a body that already arrived with status 2xx.
    if (response.contains("<fault>")) {
        qWarning() << "XMLRPC Call Logical Error" << response;
        lastErrorText = tr("FLDigi command error");
        return false;
    }
    return true;
}

bool CWFldigiKey::notConnected(const QString &error)
{
    qCWarning(lcRuntime) << "Key is not connected";
    lastErrorText = tr("Keyer is not connected");
    emit keyError(error, lastErrorText);
    return false;
}

// Reports the reason that sendXMLRPCCall left in lastErrorText.
bool CWFldigiKey::callFailed(const QString &error)
{
    emit keyError(error, lastErrorText);
    return false;
}

#include "moc_cwfldigikey.cpp"
