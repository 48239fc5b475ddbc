/*
 * Connects to a DX cluster over TCP, answers its login prompts and turns the lines it sends into
 * spots, solar reports and announcements, emitted as signals. open() builds the server description
 * and a fresh socket, and socketConnected() moves m_loginState to Connected. From then on
 * receive() reads the socket in time-bounded passes into m_inbox, handleInbox() cuts whole lines
 * out of it, and processLine() gives each line first to loginStep(), then to classifyLine() and
 * parseLine(), and also collects it for the console. close() drops the socket and the server
 * description and, while attempts remain, starts the single-shot reconnect timer;
 * handleSocketError() decides whether to retry and whether to report. Every caller checks
 * isConnectionGone() after emitting a signal or prompting for a password, because a listener may
 * have closed the connection meanwhile.
 */
#include "link/dxclusterclient.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTcpSocket>

#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/tcpkeepalive.h"
#include "data/data.h"
#include "data/dxserverstring.h"

// The connection was the DX-cluster panel's own: its lines keep the panel's categories, so the
// operator's logging rules for the cluster still show them.
TUVO_LOGGING_MODULE("tuvo.ui.dxwidget")

namespace {

// Shared by parseLine's patterns, so that "dx de" matches as well as "DX de"; the startsWith tests
// in front of the patterns are still case-sensitive.
constexpr QRegularExpression::PatternOptions caseless = QRegularExpression::CaseInsensitiveOption;

// BEL, LF and CR each end a line, so "abc\r\n" gives "abc" and then an empty segment between CR
// and LF, which handleInbox skips.
bool isLineSeparator(char c)
{
    return c == '\a' || c == '\n' || c == '\r';
}

} // namespace

// The timer is single-shot: close() starts it once per failed attempt, and its timeout goes to
// reconnectDue.
DxClusterClient::DxClusterClient(QObject *parent)
    : QObject(parent)
{
    m_reconnectTimer.setInterval(defaultReconnectIntervalMs);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &DxClusterClient::reconnectDue);
}

DxClusterClient::~DxClusterClient()
{
    // Quietly: the owner may be half destroyed by now.
    if (m_socket) {
        // Disconnecting first keeps the abort from calling handleSocketError and close() during
        // destruction; the socket is a child of this object and is deleted with it.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void DxClusterClient::setPasswordPrompt(PasswordPrompt prompt)
{
    // sendPassword calls this only when the credential store has no password for the server; with
    // no prompt set it uses a default-constructed answer.
    m_passwordPrompt = std::move(prompt);
}

void DxClusterClient::setReconnectInterval(int intervalMs)
{
    m_reconnectTimer.setInterval(intervalMs);
}

bool DxClusterClient::isOpen() const
{
    // False while there is no socket, so sendCommand() drops commands before open() and after
    // close().
    return m_socket && m_socket->isOpen();
}

bool DxClusterClient::isConnectionGone() const
{
    // close() clears both pointers, so after any signal or prompt that may have run close(), a
    // true answer means m_socket and m_server must not be touched.
    return !m_socket || !m_server;
}

// ---- Connection

bool DxClusterClient::open(const QString &serverString, const QString &defaultUser)
{
    TUVO_TRACE_ENTRY;

    // An unparsable server string returns false before the current socket is touched.
    m_server = std::make_unique<DxServerString>(serverString, defaultUser);
    if (!m_server->isValid()) {
        qWarning() << "DX Server address is not valid";
        return false;
    }
    qCDebug(lcRuntime) << "username:" << m_server->getUsername() << "host:" << m_server->getHostname()
                       << "port:" << m_server->getPort();

    if (m_socket) {   // a retry that overlaps a connection still open
        // Disconnected first so that the old socket's abort cannot reach handleSocketError and
        // close the attempt being started; deleteLater because this may run from within one of the
        // old socket's own signals.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    m_socket = new QTcpSocket(this);
    m_socket->setObjectName(QStringLiteral("clusterSocket"));
    // What the client has not read yet stays with the server beyond this.
    m_socket->setReadBufferSize(socketBufferBytes);
    // Bytes and a half-dropped line of the previous connection must not be taken as the start of
    // this one.
    m_inbox.clear();
    m_cuttingLine = false;
    connect(m_socket, &QTcpSocket::readyRead, this, &DxClusterClient::receive);
    connect(m_socket, &QTcpSocket::connected, this, &DxClusterClient::socketConnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &DxClusterClient::handleSocketError);

    // The connection is made asynchronously: the outcome arrives as socketConnected() or
    // handleSocketError().
    m_socket->connectToHost(m_server->getHostname(), quint16(m_server->getPort()), QIODevice::ReadWrite,
                            QAbstractSocket::AnyIPProtocol);
    m_loginState = Connecting;
    return true;
}

void DxClusterClient::socketConnected()
{
    TUVO_TRACE_ENTRY;

    if (!m_socket) {
        qWarning() << "Socket is not opened";
        return;
    }
    // A failure to set keep-alive is only logged; the connection carries on without it.
    if (int error = 0; !enableTcpKeepAlive(m_socket->socketDescriptor(), &error))
        qWarning() << "setsockopt(TCP keep-alive) failed with err#" << error;
    // From Connected on, loginStep() watches lines for the login prompt and the CC Cluster banner.
    m_loginState = Connected;
    emit connected();
}

void DxClusterClient::close(bool tryReconnect)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << tryReconnect;

    m_reconnectTimer.stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_inbox.clear();
    m_cuttingLine = false;

    // With a maximum of 3, for example, failures count the attempts 1, 2 and 3; the fourth failure
    // finds 3 and does not retry, and the count starts over at 0.
    const bool retrying = tryReconnect && m_reconnectAttempts < maxReconnectAttempts;
    if (retrying) {
        ++m_reconnectAttempts;
        m_reconnectTimer.start();
    } else {
        m_reconnectAttempts = 0;
    }
    m_loginState = Disconnected;
    m_clusterType = UnknownCluster;
    // Resetting the server makes isConnectionGone() true, which every caller checks after this
    // point.
    m_server.reset();
    // Emitted last, once the state is Disconnected, so a listener that reopens finds nothing of
    // the old connection left.
    emit disconnected(retrying);
}

void DxClusterClient::handleSocketError(QAbstractSocket::SocketError error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << error;

    // Other errors retry only while a reconnect series is running; receive() sets the count back
    // to 0 as soon as data arrives.
    bool reconnect = m_reconnectAttempts > 0;
    if (error == QAbstractSocket::RemoteHostClosedError)
        reconnect = m_loginState != UserSent && m_loginState != PasswordSent;
    else if (error == QAbstractSocket::SocketTimeoutError)
        reconnect = true;
    qInfo() << "Detailed Error: " << error;

    const bool duringLogin = m_loginState == UserSent || m_loginState == PasswordSent;
    // Decided before the close, which counts the attempt.
    const bool report = !duringLogin && (!reconnect || m_reconnectAttempts == maxReconnectAttempts);
    close(reconnect);
    if (report)
        emit connectionFailed(error);
}

void DxClusterClient::sendCommand(const QString &command)
{
    if (isOpen())
        m_socket->write(command.toLatin1() + "\r\n");
}

// ---- Reading

void DxClusterClient::receive()
{
    TUVO_TRACE_ENTRY;

    // Cleared first so that this pass may queue the next one; any pass shows the link works, so
    // the failed-attempt count starts over.
    m_receivePassQueued = false;
    m_reconnectAttempts = 0;
    if (isConnectionGone()) {
        qCDebug(lcRuntime) << "socket or connection string is null";
        return;
    }
    // A password prompt or the key store answers in an event loop of its own, which delivers
    // the next readyRead here: the running call reads it afterwards, in order.
    if (m_receiving)
        return;
    // The flag is restored on every return, including the early ones below.
    const QScopedValueRollback<bool> guard(m_receiving, true);

    // One pass reads at most one chunk and handles lines for a bounded time, then lets the
    // thread work; what is left waits for the next pass. A server that sends megabytes, with
    // or without line ends, never holds the thread for long.
    QElapsedTimer pass;
    pass.start();
    QList<ConsoleLine> console;
    bool connectionKept = true;
    qsizetype readBytes = 0;
    // A new chunk is read only when no whole line is left, so buffered lines are drained first and
    // m_inbox holds at most about one chunk plus an unfinished line.
    if (nextLineEnd(m_inbox, 0) < 0) {
        const QByteArray data = m_socket->read(readChunkBytes);
        readBytes = data.size();
        m_inbox += data;
    }
    // Nothing read and no whole line means only a partial line waits: it stays as it is.
    if (readBytes > 0 || nextLineEnd(m_inbox, 0) >= 0)
        connectionKept = handleInbox(pass, console);
    if (!console.isEmpty())
        emit consoleLines(console);

    // Further work is queued as a new pass instead of looped here, so other events run between
    // passes; m_receivePassQueued keeps readyRead and this call from stacking passes.
    const bool more = connectionKept && !isConnectionGone()
                      && (m_socket->bytesAvailable() > 0 || nextLineEnd(m_inbox, 0) >= 0);
    if (more && !m_receivePassQueued) {
        m_receivePassQueued = true;
        QMetaObject::invokeMethod(this, &DxClusterClient::receive, Qt::QueuedConnection);
    }
    // Zero when the pass only worked on buffered lines.
    emit receivePassDone(readBytes);
}

qsizetype DxClusterClient::nextLineEnd(const QByteArray &bytes, qsizetype from)
{
    // Returns the index of the first separator at or after "from", or -1 when there is none.
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (isLineSeparator(bytes.at(i)))
            return i;
    }
    return -1;
}

qsizetype DxClusterClient::pendingLineBytes() const
{
    // Counts the bytes after the last separator: "ab\ncd" gives 5 - 1 - 2 = 2, an inbox without
    // separator gives its whole size, an empty one 0.
    qsizetype last = m_inbox.size() - 1;
    while (last >= 0 && !isLineSeparator(m_inbox.at(last)))
        --last;
    return m_inbox.size() - 1 - last;
}

bool DxClusterClient::handleInbox(const QElapsedTimer &pass, QList<ConsoleLine> &console)
{
    // Only whole lines are handled; the bytes after the last separator wait for the next read,
    // so that neither a line nor a UTF-8 character cut by the network is taken apart.
    qsizetype start = 0;
    bool connectionKept = true;
    // Stops when no separator is left, when processLine reports the connection gone, or when the
    // pass's time has run out; the time is checked after each line, so each pass handles at least
    // one.
    while (connectionKept) {
        const qsizetype end = nextLineEnd(m_inbox, start);
        if (end < 0)
            break;
        if (m_cuttingLine) {
            // The end of a line that was cut: its rest is dropped.
            m_cuttingLine = false;
        } else if (end - start > maxLineBytes) {
            console << cutLine(m_inbox.mid(start, maxLineBytes));
        } else if (end > start) {
            connectionKept = processLine(QString::fromUtf8(m_inbox.constData() + start, end - start), console);
        }
        start = end + 1;
        if (pass.hasExpired(receivePassMs))
            break;
    }
    // Handled bytes are removed once, not line by line, so the buffer is shifted only once per
    // pass.
    m_inbox.remove(0, start);
    if (!connectionKept)
        return false;
    if (nextLineEnd(m_inbox, 0) >= 0)
        return !isConnectionGone();   // more whole lines for the next pass

    // An unfinished line: a server that never ends it must not grow the buffer, and what it
    // sends before the next line end is no line of the cluster.
    if (m_cuttingLine) {
        m_inbox.clear();
    } else if (m_inbox.size() > maxLineBytes) {
        // The line is cut now and m_cuttingLine drops the rest up to the next separator, in this
        // branch or in the loop above.
        console << cutLine(m_inbox.left(maxLineBytes));
        m_inbox.clear();
        m_cuttingLine = true;
    } else if (!m_inbox.isEmpty() && m_loginState >= Connected && m_loginState <= PasswordSent) {
        // Login prompts end without a line end: the login steps see an unfinished line at once.
        switch (loginStep(QString::fromUtf8(m_inbox))) {
        case LoginStep::Consumed:
            m_inbox.clear();
            break;
        case LoginStep::Aborted:
            m_inbox.clear();
            return false;
        case LoginStep::NotConsumed:
            break;
        }
    }
    return !isConnectionGone();
}

DxClusterClient::ConsoleLine DxClusterClient::cutLine(const QByteArray &start) const
{
    qCWarning(lcRuntime) << "A line longer than" << maxLineBytes << "bytes was cut";
    // The true flag marks the console line as cut.
    return {QString::fromUtf8(start), true};
}

bool DxClusterClient::processLine(const QString &line, QList<ConsoleLine> &console)
{
    qCDebug(lcRuntime) << m_loginState << line;

    // Not reached from handleInbox, which skips empty segments itself.
    if (line.isEmpty())
        return true;
    // Lines the login steps consume are not shown on the console; a false return stops
    // handleInbox's loop.
    switch (loginStep(line)) {
    case LoginStep::Consumed:
        return !isConnectionGone();
    case LoginStep::Aborted:
        return false;
    case LoginStep::NotConsumed:
        break;
    }
    classifyLine(line);
    console << ConsoleLine{line, false};
    return !isConnectionGone();
}

// ---- Login

DxClusterClient::LoginStep DxClusterClient::loginStep(const QString &line)
{
    // Unlike the other tests this pattern is case-sensitive; it matches "enter your call:" and
    // "enter your callsign:" anywhere in the line.
    static const QRegularExpression enterCall(QStringLiteral("enter your call(sign)?:"));

    if (m_loginState == Connected) {
        // Each username sent moves the state to UserSent, so the username is sent once.
        if (line.startsWith(QLatin1String("login"), Qt::CaseInsensitive) || enterCall.match(line).hasMatch()) {
            m_socket->write((m_server->getUsername() + QStringLiteral("\r\n")).toUtf8());
            m_loginState = UserSent;
            qCDebug(lcRuntime) << "Login sent";
            return LoginStep::Consumed;
        }
        // The CC Cluster banner only records the cluster type; the state stays Connected, waiting
        // for the login prompt.
        if (line.contains(QLatin1String("Running CC Cluster software"), Qt::CaseInsensitive)) {
            m_clusterType = CCCluster;
            qCDebug(lcRuntime) << "CC Cluster Detected";
            emit clusterRecognised(m_clusterType);
            return LoginStep::Consumed;
        }
    }
    if (m_loginState == UserSent) {
        if (line.contains(QLatin1String("is an invalid callsign"))) {
            // A listener may close the connection on this signal, which the answer then reports as
            // Aborted.
            emit callsignRejected();
            return isConnectionGone() ? LoginStep::Aborted : LoginStep::Consumed;
        }
        if (line.startsWith(QLatin1String("password"), Qt::CaseInsensitive))
            return sendPassword();
    }
    // Deleting the stored password makes the next login ask for it again instead of sending the
    // rejected one.
    if (m_loginState == PasswordSent && line.startsWith(QLatin1String("sorry"), Qt::CaseInsensitive)) {
        if (m_server->isValid())
            CredentialStore::instance()->deletePassword(m_server->getPasswordStorageKey(), m_server->getUsername());
        emit passwordRejected();
        return isConnectionGone() ? LoginStep::Aborted : LoginStep::Consumed;
    }
    if (m_loginState == UserSent || m_loginState == PasswordSent) {
        if (line.contains(QLatin1String("dxspider"), Qt::CaseInsensitive)) {
            m_loginState = LoggedIn;
            m_clusterType = DXSpider;
            qCDebug(lcRuntime) << "dxspider Detected";
            emit clusterRecognised(m_clusterType);
            emit commandsAvailable();
            return LoginStep::Consumed;
        }
        // A CC Cluster counts as logged in on the first line after the username or password that
        // is none of the above; that line still goes on to the console.
        if (m_clusterType == CCCluster) {
            m_loginState = LoggedIn;
            emit commandsAvailable();
        }
    }
    return LoginStep::NotConsumed;
}

DxClusterClient::LoginStep DxClusterClient::sendPassword()
{
    // The credential store and the prompt may each run an event loop in which the connection
    // closes, hence a check after each of them.
    QString password;
    if (m_server->isValid())
        password = CredentialStore::instance()->getPassword(m_server->getPasswordStorageKey(), m_server->getUsername());
    if (isConnectionGone())
        return LoginStep::Aborted;

    if (password.isEmpty()) {
        const PasswordAnswer answer = m_passwordPrompt
                                          ? m_passwordPrompt(m_socket->peerName(), m_socket->peerPort(),
                                                             m_server->getUsername())
                                          : PasswordAnswer();
        if (!answer.accepted) {
            // A declined prompt closes without reconnecting.
            close(false);
            return LoginStep::Aborted;
        }
        if (isConnectionGone())
            return LoginStep::Aborted;
        password = answer.password;
        // Only a non-empty password is stored; an empty one that was accepted is still sent, as a
        // bare line end.
        if (answer.remember && !password.isEmpty() && m_server->isValid()) {
            CredentialStore::instance()->savePassword(m_server->getPasswordStorageKey(), m_server->getUsername(),
                                                      password);
            if (isConnectionGone())
                return LoginStep::Aborted;
        }
    }

    m_socket->write((password + QStringLiteral("\r\n")).toUtf8());
    m_loginState = PasswordSent;
    qCDebug(lcRuntime) << "Password sent";
    emit passwordSent();
    return LoginStep::Consumed;
}

// ---- Line protocol

DxClusterClient::Line DxClusterClient::parseLine(const QString &text)
{
    // "DX de K1ABC-#: 14025.0 DL1XYZ ..." gives spotter K1ABC, frequency 14025.0 and callsign
    // DL1XYZ; the comment is the text up to the four-digit time with its Z.
    static const QRegularExpression spotLine(
        QStringLiteral(R"(^DX de ([a-zA-Z0-9\/]+).*:\s+([0-9|.]+)\s+([a-zA-Z0-9\/]+)[^\s]*\s+(.*)\s+(\d{4}Z))"), caseless);
    static const QRegularExpression wcyLine(
        QStringLiteral(R"(^(WCY de) +([A-Z0-9\-#]*) +<(\d{2})> *: +K=(\d{1,3}) expK=(\d{1,3}) A=(\d{1,3}) R=(\d{1,3}) SFI=(\d{1,3}) SA=([a-zA-Z]{1,3}) GMF=([a-zA-Z]{1,3}) Au=([a-zA-Z]{2}) *$)"),
        caseless);
    static const QRegularExpression wwvLine(
        QStringLiteral(R"(^(WWV de) +([A-Z0-9\-#]*) +<(\d{2})Z?> *: *SFI=(\d{1,3}), A=(\d{1,3}), K=(\d{1,3}), (.*\b) *-> *(.*\b) *$)"),
        caseless);
    static const QRegularExpression toAllLine(QStringLiteral(R"(^(To ALL de) +([A-Z0-9\-#]*)\s?(<(\d{4})Z>)?[ :]+(.*)?$)"),
                                              caseless);
    static const QRegularExpression listingLine(
        QStringLiteral(R"(^\s{0,8}([0-9|.]+)\s+([a-zA-Z0-9\/]+)[^\s]*\s+(.*)\s+(\d{4}Z) (.*)<([a-zA-Z0-9\/]+)>$)"), caseless);

    Line line;
    // A line that starts with "DX" but does not match counts as DxLine: it still ends the login in
    // classifyLine, yet gives no spot.
    if (text.startsWith(QLatin1String("DX"))) {
        const QRegularExpressionMatch match = spotLine.match(text);
        line.kind = match.hasMatch() ? Line::Spot : Line::DxLine;
        if (match.hasMatch()) {
            line.spotter = match.captured(1);
            line.freqKHz = match.captured(2);
            line.callsign = match.captured(3);
            line.comment = match.captured(4);
        }
        return line;
    }
    if (text.startsWith(QLatin1String("WCY de"))) {
        const QRegularExpressionMatch match = wcyLine.match(text);
        // A line with the prefix that does not match keeps the Line as constructed.
        if (!match.hasMatch())
            return line;
        line.kind = Line::Wcy;
        // Stamped with the time of reception; the hour in angle brackets is not used.
        line.wcy.time = QDateTime::currentDateTimeUtc();
        // At most three digits are captured, so each index fits an unsigned short.
        line.wcy.K = match.captured(4).toUShort();
        line.wcy.expK = match.captured(5).toUShort();
        line.wcy.A = match.captured(6).toUShort();
        line.wcy.R = match.captured(7).toUShort();
        line.wcy.SFI = match.captured(8).toUShort();
        line.wcy.SA = match.captured(9);
        line.wcy.GMF = match.captured(10);
        line.wcy.Au = match.captured(11);
        return line;
    }
    if (text.startsWith(QLatin1String("WWV de"))) {
        const QRegularExpressionMatch match = wwvLine.match(text);
        if (!match.hasMatch())
            return line;
        line.kind = Line::Wwv;
        line.wwv.time = QDateTime::currentDateTimeUtc();
        line.wwv.SFI = match.captured(4).toUShort();
        line.wwv.A = match.captured(5).toUShort();
        line.wwv.K = match.captured(6).toUShort();
        line.wwv.info1 = match.captured(7);
        line.wwv.info2 = match.captured(8);
        return line;
    }
    if (text.startsWith(QLatin1String("To ALL de"))) {
        const QRegularExpressionMatch match = toAllLine.match(text);
        if (!match.hasMatch())
            return line;
        line.kind = Line::ToAll;
        line.toAll.time = QDateTime::currentDateTimeUtc();
        // The time in angle brackets is optional and not used; the message is what follows the
        // spaces or colons.
        line.toAll.spotter = match.captured(2);
        line.toAll.message = match.captured(5);
        return line;
    }
    // A listing line: frequency, callsign, date, four-digit time with Z, comment, then the spotter
    // in angle brackets at the very end.
    const QRegularExpressionMatch match = listingLine.match(text);
    if (match.hasMatch()) {
        line.kind = Line::Listing;
        line.freqKHz = match.captured(1);
        line.callsign = match.captured(2);
        line.comment = match.captured(5);
        line.spotter = match.captured(6);
        // The answer's time is UTC clock time; a text that does not parse gives an invalid
        // time, and the spot is stamped with its reception.
        line.time = QDateTime::fromString(match.captured(3) + QLatin1Char(' ') + match.captured(4),
                                          QStringLiteral("d-MMM-yyyy hhmm'Z'"));
        if (line.time.isValid())
            line.time.setTimeSpec(Qt::UTC);
    }
    return line;
}

void DxClusterClient::classifyLine(const QString &text)
{
    const Line line = parseLine(text);
    switch (line.kind) {
    case Line::Spot:
    case Line::DxLine:
        // A cluster that sends spots has accepted the login, whatever the prompts looked like.
        if (m_loginState == UserSent || m_loginState == PasswordSent)
            m_loginState = LoggedIn;
        if (line.kind == Line::Spot)
            emit spotReceived(line.spotter, line.freqKHz, line.callsign, line.comment, QDateTime());
        break;
    case Line::Listing:
        emit spotReceived(line.spotter, line.freqKHz, line.callsign, line.comment, line.time);
        break;
    case Line::Wcy:
        emit wcyReceived(line.wcy);
        break;
    case Line::Wwv:
        emit wwvReceived(line.wwv);
        break;
    case Line::ToAll: {
        ToAllSpot spot = line.toAll;
        // The spotter's entity is looked up from its callsign before the announcement is emitted.
        spot.dxcc_spotter = Data::instance()->lookupDxcc(spot.spotter);
        emit toAllReceived(spot);
        break;
    }
    case Line::Other:
        break;
    }
}

#include "moc_dxclusterclient.cpp"
