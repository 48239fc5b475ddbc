/*
 * Scripts a chat server run as a Python process through one-line commands on its standard input,
 * while a client under test talks to it over TCP on a free port. Each scripting call writes one
 * command, with raw bytes hex-encoded, and then waits until the process acknowledges it with "ok".
 * pull() turns the process output into counters of acks, connections and closes and a list of
 * received client lines. Every wait calls pull() and runs the event loop, so a client in the same
 * thread makes progress meanwhile. start() must succeed before any other call.
 */
#include "chatserver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include "service/vhcchat/vhcchat.h"

namespace {

// Bounds both the write of one command and the wait for its "ok".
constexpr int commandTimeoutMs = 5000;

QString python3Program()
{
    // A bare "python3" is left to the usual PATH lookup when the absolute path is missing.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                            : QStringLiteral("python3");
}

} // namespace

bool ChatServer::start()
{
    // The process gets 10000 ms to print its "listening" readiness line on the port picked by
    // freeTcpPort.
    return m_peer.start(python3Program(), {QStringLiteral(CHAT_SERVER), QStringLiteral("--port"), "{port}"},
                        PeerProcess::freeTcpPort(), PeerProcess::Readiness::OutputLine, 10000,
                        QStringLiteral("listening"));
}

QByteArray ChatServer::prompt(const QString &user, const QString &roomName, const QByteArray &time)
{
    // For example, user "OK1ABC" in room "first" with the default time gives "1200Z OK1ABC first
    // chat>\r\n".
    return time + "Z " + user.toLatin1() + ' ' + roomName.toLatin1() + " chat>\r\n";
}

bool ChatServer::greet(const QByteArray &bytes)
{
    // Hex encoding keeps CR, LF and spaces from breaking the one-line command; "ab" is sent as
    // "6162".
    return command("greet " + bytes.toHex());
}

bool ChatServer::on(const QByteArray &line, const QByteArray &bytes)
{
    return command("on " + line.toHex() + ' ' + bytes.toHex());
}

bool ChatServer::send(const QByteArray &bytes)
{
    return command("send " + bytes.toHex());
}

bool ChatServer::split(const QByteArray &bytes, int cut)
{
    return command("split " + bytes.toHex() + ' ' + QByteArray::number(cut));
}

bool ChatServer::close()
{
    return command("close");
}

bool ChatServer::playLogin(const QString &user, const QByteArray &password, int room, const QList<QByteArray> &users,
                           const QByteArray &locatorCommand)
{
    // Rooms are numbered from 1; an out-of-range number yields an empty room name.
    const QString roomName = VHCChat::chatRooms.value(room - 1);
    // The prompt shows the user name in upper case, as the service does.
    const QByteArray promptLine = prompt(user.toUpper(), roomName);
    QByteArray userAnswer;
    for (const QByteArray &line : users)
        userAnswer += line + "\r\n";
    // && stops at the first command the server does not acknowledge; the on() answers form the
    // dialogue in the order a client goes through it.
    return greet("Welcome to the chat\r\nLogin:\r\n") && on(user.toLatin1(), "Password:\r\n")
           && on(password, "Rooms:\r\n 1 - first\r\nYour choice           :\r\n")
           && on(QByteArray::number(room), "Hello " + user.toLatin1() + "\r\nHave a nice day\r\n" + promptLine)
           && on(locatorCommand, "QRA set\r\n" + promptLine) && on("/sh us", userAnswer + promptLine);
}

QList<QByteArray> ChatServer::received()
{
    pull(0);
    return m_received;
}

bool ChatServer::waitForLine(const QByteArray &line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        pull(0);
        // Every received line is scanned on each pass, so a line that arrived before the call also
        // counts.
        for (const QByteArray &received : std::as_const(m_received)) {
            QByteArray bare = received;
            while (bare.endsWith('\n') || bare.endsWith('\r'))
                bare.chop(1);
            if (bare == line)
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_peer.process().waitForReadyRead(10);
    }
}

bool ChatServer::waitForClosed(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (true) {
        pull(0);
        // At least one connection is required, so before any client has connected this waits until
        // the timeout and returns false.
        if (m_closes >= m_connections && m_connections > 0)
            return true;
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        m_peer.process().waitForReadyRead(10);
    }
}

bool ChatServer::isConnected()
{
    pull(0);
    return m_connections > m_closes;
}

bool ChatServer::command(const QByteArray &line)
{
    // Success means the ack count rose during this command, whatever it was before.
    const int before = m_acks;
    m_peer.process().write(line + '\n');
    m_peer.process().waitForBytesWritten(commandTimeoutMs);
    QDeadlineTimer deadline(commandTimeoutMs);
    // The client runs meanwhile: the two parts of a split write reach it apart.
    while (m_acks == before && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pull(10);
    }
    if (m_acks == before)
        m_error = QStringLiteral("the server did not take: ") + QString::fromLatin1(line.left(60));
    return m_acks > before;
}

void ChatServer::pull(int waitMs)
{
    // After the process has ended there is no wait, but readAll still drains what it left behind.
    if (m_peer.isRunning() && waitMs > 0)
        m_peer.process().waitForReadyRead(waitMs);
    m_pending += m_peer.process().readAll();
    qsizetype end;
    // A trailing part without a newline stays in m_pending until the rest arrives; lines of any
    // other form are ignored.
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        m_pending.remove(0, end + 1);
        if (line == "ok")
            ++m_acks;
        else if (line == "connected")
            ++m_connections;
        else if (line == "closed")
            ++m_closes;
        else if (line.startsWith("recv "))
            m_received << QByteArray::fromHex(line.mid(5));
    }
}
