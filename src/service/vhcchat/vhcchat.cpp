/*
 * Runs one chat-room session over a TCP socket. connectChat opens the socket, and receiveData
 * turns each read into lines through joinLines. receiveData answers the login prompts and hands
 * each line to one of three paths: the room prompt, a chat message or part of a command's answer.
 * Commands pass through sendCommand, which keeps at most one in flight (currentCommand) and queues
 * the rest until the room prompt closes the pending answer. finalizeShowUsersCommand rebuilds the
 * user list, rates each user against the form's band and mode, and schedules the next request.
 * disconnectChat resets the socket, queue, buffers and decoder that these methods share.
 */
#include "service/vhcchat/vhcchat.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/tcpkeepalive.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "data/stationprofile.h"

TUVO_LOGGING_MODULE("tuvo.core.vhcchat")

// Registers the credentials before main, wherever the client is linked.
template class SecureServiceBase<VHCChat>;

// The room number the server expects is the position here plus one; room 2 is "144/432 MHz".
const QStringList VHCChat::chatRooms = {
    QStringLiteral("50/70 MHz"),
    QStringLiteral("144/432 MHz"),
    QStringLiteral("Microwave"),
    QStringLiteral("EME/JT65"),
    QStringLiteral("Low Band (160-80m)"),
    QStringLiteral("50 MHz IARU Region 3"),
    QStringLiteral("50 MHz IARU Region 2"),
    QStringLiteral("144/432 MHz IARU R 2"),
    QStringLiteral("144/432 MHz IARU R 3"),
    QStringLiteral("kHz (2000-630m)"),
    QStringLiteral("Warc (30,17,12m)"),
    QStringLiteral("28 MHz"),
    QStringLiteral("40 MHz"),
};

namespace {

// A chat line is "hhmmZ SENDER> TEXT". The sender (a callsign, often with a name) ends at the
// first "> ": the text may hold ">" of its own ("144.300 -> 144.310 >") and keeps the blank
// after the sender's ">". A line without any "> " ends its sender at the first ">".
// Shared by every room; the prompt expression holds the room's user and room name and is built
// per read.
bool splitChatLine(const QString &line, QString &sender, QString &message)
{
    // Tried first: the lazy sender group stops at the first ">" followed by a blank. For "1234Z
    // DL1ABC John> 144.300 -> 144.310 >" this gives sender "DL1ABC John" and message " 144.300 ->
    // 144.310 >". match() is unanchored, so the time may also appear later in the line.
    static const QRegularExpression withBlank(QStringLiteral("([0-9]{4})Z (.*?)>( .*)"));
    // Fallback for "1234Z DL1ABC>text", where no blank follows any ">". The sender then ends at
    // the first ">".
    static const QRegularExpression withoutBlank(QStringLiteral("([0-9]{4})Z (.*?)>(.*)"));
    QRegularExpressionMatch match = withBlank.match(line);
    if (!match.hasMatch())
        match = withoutBlank.match(line);
    if (!match.hasMatch())
        return false;
    // The message keeps its leading blank when the first pattern matched.
    sender = match.captured(2);
    message = match.captured(3);
    return true;
}

// Callsign of three or more non-blanks, blanks, a locator token, one blank, then the comment.
// Lines reach here trimmed, so a line with nothing after the locator has no blank to match and is
// skipped.
const QRegularExpression &userLineRegEx()
{
    static const QRegularExpression re(QStringLiteral("^(\\S{3,})\\s{1,}(\\S+)\\s(.*)$"));
    return re;
}

// Hours and minutes in UTC: 14:05 UTC gives "1405".
QString nowHHMM()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("hhmm"));
}

} // namespace

// Host and port are read from the settings once, here. A changed server setting takes effect only
// for a new object.
VHCChat::VHCChat(int roomIndex, const QString &username, const QString &password, BandModeSource contact,
                 QObject *parent)
    : QObject(parent),
      chatRoomIndex(roomIndex),
      username(username),
      password(password),
      contact(std::move(contact)),
      chatServer(LogParam::getVHCChatHost()),
      chatPort(LogParam::getVHCChatPort())
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << roomIndex << username << bool(this->contact);   // never the password
}

VHCChat::~VHCChat()
{
    TUVO_TRACE_ENTRY;
    // Also emits chatDisconnected, even when no connection was ever opened.
    disconnectChat();
}

QList<VHCUsersInfo> VHCChat::getUsersList() const
{
    return userList;
}

// Linear search, comparing the whole text with the callsign exactly, case included. receiveData
// calls it for each chat line to attach the sender's locator.
VHCUsersInfo VHCChat::getUserInfo(const QString &callsign) const
{
    for (const VHCUsersInfo &user : userList) {
        if (user.callsign == callsign)
            return user;
    }
    return VHCUsersInfo();
}

// Static: it reads the stored setting, not this object's username.
QString VHCChat::getUsername()
{
    TUVO_TRACE_ENTRY;
    return LogParam::getVHCChatUsername();
}

QString VHCChat::getPasswd()
{
    TUVO_TRACE_ENTRY;
    // The password is looked up under the "VHC" key with the stored user name as account.
    return CredentialStore::instance()->getPassword(credentialStorageKey, getUsername());
}

bool VHCChat::saveUsernamePassword(const QString &newUsername, const QString &newPassword)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << newUsername;   // never the password

    // The stored name is passed as the current account, together with the setter that writes the
    // new name to the settings.
    return saveAccount(credentialStorageKey, getUsername(), newUsername, newPassword, &LogParam::setVHCChatUsername);
}

void VHCChat::registerCredentials()
{
    // The factory lists a single descriptor: the "VHC" key, with getUsername giving its account.
    CredentialRegistry::instance()->add(credentialStorageKey, [] {
        return QList<CredentialDescriptor>{{QString(credentialStorageKey), &VHCChat::getUsername}};
    });
}

void VHCChat::connectChat()
{
    TUVO_TRACE_ENTRY;

    // Reconnecting first tears the old socket down, which also emits chatDisconnected.
    if (socket)
        disconnectChat();

    // Without a reset, a UTF-8 sequence cut off by the old connection would be joined to the new
    // connection's first bytes.
    decoder.resetState();
    // Parented to this object. Its three signals drive all further steps of the session.
    socket = new QTcpSocket(this);
    connect(socket, &QTcpSocket::readyRead, this, &VHCChat::receiveData);
    connect(socket, &QTcpSocket::connected, this, &VHCChat::socketConnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &VHCChat::socketError);

    qCDebug(lcRuntime) << "Connecting to" << chatServer << chatPort;
    socket->connectToHost(chatServer, chatPort, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}

void VHCChat::disconnectChat()
{
    TUVO_TRACE_ENTRY;

    if (socket) {
        // Disconnecting the signals first keeps close() from calling back into this object.
        // deleteLater is needed because this may run inside one of the socket's own slots.
        socket->disconnect();
        socket->close();
        socket->deleteLater();
        socket = nullptr;
    }
    // A reconnect starts with no command in flight, an empty queue and no partial line.
    currentCommand = NoCommand;
    commandQueue.clear();
    unprocessedData.clear();
    commandResponse.clear();
    decoder.resetState();
    emit chatDisconnected();
}

void VHCChat::socketConnected()
{
    TUVO_TRACE_ENTRY;

    // Ignores a connected signal that arrives after disconnectChat has dropped the socket.
    if (!socket) {
        qCWarning(lcRuntime) << "Socket is not opened";
        return;
    }
    // The error code is only logged; the session goes on without keep-alive.
    if (int error = 0; !enableTcpKeepAlive(socket->socketDescriptor(), &error))
        qCWarning(lcRuntime) << "setsockopt(TCP keep-alive) failed with err#" << error;

    unprocessedData.clear();
    commandResponse.clear();
}

void VHCChat::socketError(QAbstractSocket::SocketError socker_error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << socker_error;

    QString error;
    // For a refused connection or an unknown host, the socket object is kept and only chatError is
    // sent. A later connectChat replaces it.
    bool disconnect = true;
    switch (socker_error) {
    case QAbstractSocket::ConnectionRefusedError:
        error = tr("Connection Refused");
        disconnect = false;
        break;
    case QAbstractSocket::RemoteHostClosedError:
        error = tr("Host closed the connection");
        break;
    case QAbstractSocket::HostNotFoundError:
        error = tr("Host not found");
        disconnect = false;
        break;
    case QAbstractSocket::SocketTimeoutError:
        error = tr("Timeout");
        break;
    case QAbstractSocket::NetworkError:
        error = tr("Network Error");
        break;
    default:
        error = tr("Internal Error");
    }

    qCWarning(lcRuntime) << "Chat socket error" << socker_error << error;
    // The teardown comes before chatError, so listeners see chatDisconnected first.
    if (disconnect)
        disconnectChat();
    emit chatError(error);
}

// NUL bytes are dropped and the rest is decoded. Text is then split at each "\n", and trimmed()
// removes the "\r" of a CRLF. A read of "abc\r\nde" gives ["abc"] and leaves "de" pending.
QStringList VHCChat::joinLines(const QByteArray &data)
{
    QByteArray bytes(data);
    bytes.replace('\0', QByteArray());
    unprocessedData += decoder.decode(bytes);

    QStringList lines;
    qsizetype start = 0;
    qsizetype lineFeed;
    while ((lineFeed = unprocessedData.indexOf(QLatin1Char('\n'), start)) >= 0) {
        lines << unprocessedData.mid(start, lineFeed - start).trimmed();
        start = lineFeed + 1;
    }
    // Only the consumed prefix goes; the unfinished tail waits for the next read.
    unprocessedData.remove(0, start);

    // A server that never ends its text gets it handled in pieces.
    while (unprocessedData.size() >= maxPendingLineLength) {
        // With 40000 characters pending and no line end, two pieces of 16384 characters are
        // returned and 7232 remain.
        lines << unprocessedData.left(maxPendingLineLength).trimmed();
        unprocessedData.remove(0, maxPendingLineLength);
    }
    return lines;
}

void VHCChat::receiveData()
{
    TUVO_TRACE_ENTRY;

    if (!socket)
        return;

    // value() gives an empty room name when the room number falls outside the list.
    const QString roomName = chatRooms.value(chatRoomIndex - 1);
    // Both names are text to match, not a pattern: a user name with "+" or "(" still finds
    // its prompt.
    const QRegularExpression promptRegEx(QStringLiteral("([0-9]{4})Z ") + QRegularExpression::escape(username.toUpper())
                                         + QLatin1Char(' ') + QRegularExpression::escape(roomName)
                                         + QStringLiteral(" chat>(.*)"));

    const QStringList lines = joinLines(socket->readAll());

    for (const QString &line : lines) {
        qCDebug(lcRuntime) << "Processing Line" << line << "CMD" << int(currentCommand);

        if (line.isEmpty())
            continue;

        // Each login answer returns at once, so any later lines of the same read are not handled.
        if (line.startsWith(QLatin1String("Login:"))) {
            sendLoginLine(username, false);
            return;
        }
        if (line.startsWith(QLatin1String("Password:"))) {
            sendLoginLine(password, true);
            return;
        }
        if (line.startsWith(QLatin1String("Your choice           :"))) {
            // Sent as a command, so that the first room prompt completes it and triggers the
            // welcome steps below.
            sendCommand(RoomChoiceCommand, QString::number(chatRoomIndex));
            return;
        }
        // The error is reported before teardown. disconnectChat then emits chatDisconnected.
        if (line.startsWith(QLatin1String("Unknown user"))) {
            emit chatError(tr("Unknown User"));
            disconnectChat();
            return;
        }
        if (line.startsWith(QLatin1String("Wrong password!"))) {
            emit chatError(tr("Invalid password"));
            disconnectChat();
            return;
        }

        // Tested before splitChatLine because the prompt also has the "hhmmZ ... >" shape.
        // Otherwise it would read as a message from "DL1ABC 144/432 MHz chat".
        if (promptRegEx.match(line).hasMatch()) {
            qCDebug(lcRuntime) << "CMD" << int(currentCommand) << " - End Detected";

            VHCChatMsg msg;
            msg.time = nowHHMM();

            switch (currentCommand) {
            // currentCommand is still RoomChoiceCommand here, so both requests below are queued.
            // The reset at the end of this branch then sends the grid command, and the user list
            // waits for the grid command's prompt.
            case RoomChoiceCommand:
                emit chatConnected();
                msg.message = commandResponse.join(QLatin1Char('\n'));
                emit chatMsg(msg);
                sendSetGridCommand();
                sendShowUsersCommand();
                break;
            case UserCommand:
            case SetGridCommand:
                msg.message = commandResponse.join(QLatin1Char('\n'));
                emit chatMsg(msg);
                break;
            case ShowUsersCommand:
                finalizeShowUsersCommand(commandResponse);
                break;
            case NoCommand:
                break;
            }

            // A slot of the signals above may have closed the connection.
            if (!socket)
                return;

            // Only now can the next queued command go out, since sendCommand queues while a
            // command is set.
            currentCommand = NoCommand;
            commandResponse.clear();

            if (!commandQueue.isEmpty()) {
                const QPair<Command, QString> next = commandQueue.takeFirst();
                sendCommand(next.first, next.second);
            }
            continue;
        }

        QString sender;
        QString text;
        // A message from any user, the operator's own included. Its locator comes from the last
        // user-list answer.
        if (splitChatLine(line, sender, text)) {
            VHCChatMsg msg;
            msg.time = nowHHMM();
            msg.sender = sender;
            msg.message = text;
            msg.grid = getUserInfo(msg.sender).grid;
            emit chatMsg(msg);
            if (!socket)
                return;
            continue;
        }

        // Lines between a command and its prompt form its answer. Lines outside any command that
        // are neither prompts nor messages are dropped.
        if (currentCommand != NoCommand)
            commandResponse << line;
    }
}

// The list is rebuilt from scratch on each answer. A line that does not match the pattern is left
// out, not kept from the previous list.
void VHCChat::finalizeShowUsersCommand(const QStringList &lines)
{
    TUVO_TRACE_ENTRY;

    userList.clear();

    QString band;
    QString modeGroup;
    // The form is asked once for the whole list. Without a form, every user gets UnknownStatus and
    // a dupe count of 0.
    const bool withForm = currentBandMode(band, modeGroup);
    Data *data = Data::instance();

    for (const QString &line : lines) {
        const QRegularExpressionMatch match = userLineRegEx().match(line);
        if (!match.hasMatch()) {
            qCDebug(lcRuntime) << "Record does not match the pattern" << line;
            continue;
        }
        VHCUsersInfo user;
        // Parentheses are removed wherever they appear: "(DL1ABC)" becomes "DL1ABC".
        user.callsign = match.captured(1).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        user.grid = Gridsquare(match.captured(2));
        user.stationComment = match.captured(3);
        user.dxcc = data->lookupDxcc(user.callsign);
        if (withForm) {
            user.status = data->dxccStatus(user.dxcc.dxcc, band, modeGroup);
            user.dupeCount = Data::countDupe(user.callsign, band, modeGroup);
        } else {
            user.status = DxccStatus::UnknownStatus;
            user.dupeCount = 0;
        }
        userList.append(user);
    }

    emit usersListUpdated();

    // 180 seconds gives 180000 ms. The interval is read when each answer ends, so a new setting
    // applies from the next schedule. The context object stops the timer with this object.
    QTimer::singleShot(int(userListRefreshInterval) * 1000, this, [this] {
        qCDebug(lcRuntime) << "Updating User List";
        sendShowUsersCommand();
    });
}

// At most one command is in flight; anything sent meanwhile, plain text included, waits in
// first-in order. Plain text sent while the line is free is written at once, and currentCommand
// stays NoCommand.
void VHCChat::sendCommand(Command command, const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << int(command) << text;

    if (currentCommand != NoCommand) {
        qCDebug(lcRuntime) << "Storing: " << text;
        commandQueue.append(qMakePair(command, text));
        return;
    }
    currentCommand = command;
    qCDebug(lcRuntime) << "Sending: " << text;
    writeLine(text);
}

void VHCChat::sendLoginLine(const QString &text, bool secret)
{
    TUVO_TRACE_ENTRY;

    // Sent as it stands: a password that begins with "/" is not a command, and none is refused.
    qCDebug(lcRuntime) << "Sending: " << (secret ? QStringLiteral("***MASKED***") : text);
    // Written directly, never queued, because the login comes before any room prompt.
    writeLine(text);
}

void VHCChat::writeLine(const QString &text)
{
    // A write without an open socket is dropped without notice.
    if (!socket || !socket->isOpen())
        return;
    // Characters outside Latin-1 become "?" in toLatin1.
    socket->write(text.toLatin1() + "\r\n");
}

void VHCChat::sendMessage(const QString &message)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << message;

    if (message.isEmpty())
        return;

    // The check ignores case, so "/CHAT 3" is refused as well.
    if (message.startsWith(QLatin1String("/chat"), Qt::CaseInsensitive)) {
        emit chatError(QStringLiteral("Changing chat is not supported"));
        return;
    }
    // A "/" command's answer is collected until the prompt and shown as one message.
    sendCommand(message.startsWith(QLatin1Char('/')) ? UserCommand : NoCommand, message);
}

void VHCChat::sendShowUsersCommand()
{
    TUVO_TRACE_ENTRY;
    sendCommand(ShowUsersCommand, QStringLiteral("/sh us"));
}

void VHCChat::sendSetGridCommand()
{
    TUVO_TRACE_ENTRY;
    // The locator comes from the current station profile at the time the command is sent.
    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    sendCommand(SetGridCommand, QStringLiteral("/set qra ") + profile.locator);
}

void VHCChat::reloadStationProfile()
{
    TUVO_TRACE_ENTRY;
    sendSetGridCommand();
}

// contact fills in the band and mode; the mode is reduced to its DXCC mode group.
bool VHCChat::currentBandMode(QString &band, QString &modeGroup) const
{
    if (!contact)
        return false;
    QString mode;
    contact(band, mode);
    modeGroup = BandPlan::modeToDXCCModeGroup(mode);
    return true;
}

// Zeroes the counts without asking the log.
void VHCChat::resetDupe()
{
    TUVO_TRACE_ENTRY;
    for (VHCUsersInfo &user : userList)
        user.dupeCount = 0;
    emit usersListUpdated();
}

// Without a form nothing changes and no signal is sent.
void VHCChat::recalculateDupe()
{
    TUVO_TRACE_ENTRY;

    QString band;
    QString modeGroup;
    if (!currentBandMode(band, modeGroup))
        return;
    for (VHCUsersInfo &user : userList)
        user.dupeCount = Data::countDupe(user.callsign, band, modeGroup);
    emit usersListUpdated();
}

void VHCChat::recalculateDxccStatus()
{
    TUVO_TRACE_ENTRY;

    QString band;
    QString modeGroup;
    if (!currentBandMode(band, modeGroup))
        return;
    Data *data = Data::instance();
    for (VHCUsersInfo &user : userList)
        user.status = data->dxccStatus(user.dxcc.dxcc, band, modeGroup);
    emit usersListUpdated();
}

// Every user's status is revised against the form's band and mode. Only the user whose callsign
// matches exactly gets a new dupe count.
void VHCChat::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    QString band;
    QString modeGroup;
    if (!currentBandMode(band, modeGroup))
        return;

    const int qsoDxcc = record.value(QStringLiteral("dxcc")).toInt();
    const QString qsoBand = record.value(QStringLiteral("band")).toString();
    const QString qsoModeGroup = BandPlan::modeToDXCCModeGroup(record.value(QStringLiteral("mode")).toString());
    const QString qsoCallsign = record.value(QStringLiteral("callsign")).toString();

    for (VHCUsersInfo &user : userList) {
        user.status = Data::dxccNewStatusWhenQSOAdded(user.status, user.dxcc.dxcc, band, modeGroup, qsoDxcc, qsoBand,
                                                      qsoModeGroup);
        if (user.callsign == qsoCallsign)
            user.dupeCount = Data::dupeNewCountWhenQSOAdded(user.dupeCount, band, modeGroup, qsoBand, qsoModeGroup);
    }
    emit usersListUpdated();
}

void VHCChat::updateSpotsStatusWhenQSODeleted(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    QString band;
    QString modeGroup;
    if (!currentBandMode(band, modeGroup))
        return;

    const QString qsoBand = record.value(QStringLiteral("band")).toString();
    const QString qsoModeGroup = BandPlan::modeToDXCCModeGroup(record.value(QStringLiteral("mode")).toString());
    const QString qsoCallsign = record.value(QStringLiteral("callsign")).toString();

    // The panel shows the lowered counts with the next list update.
    for (VHCUsersInfo &user : userList) {
        // A count of 0 cannot fall further, so those users are skipped.
        if (user.dupeCount != 0 && user.callsign == qsoCallsign)
            user.dupeCount = Data::dupeNewCountWhenQSODelected(user.dupeCount, band, modeGroup, qsoBand, qsoModeGroup);
    }
}

void VHCChat::updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities)
{
    TUVO_TRACE_ENTRY;

    // An empty set returns at once, without asking the form and without a signal.
    if (entities.isEmpty())
        return;
    QString band;
    QString modeGroup;
    if (!currentBandMode(band, modeGroup))
        return;

    Data *data = Data::instance();
    for (VHCUsersInfo &user : userList) {
        // Only users of the named entities are rated again from the log.
        if (entities.contains(uint(user.dxcc.dxcc)))
            user.status = data->dxccStatus(user.dxcc.dxcc, band, modeGroup);
    }
    emit usersListUpdated();
}

#include "moc_vhcchat.cpp"
