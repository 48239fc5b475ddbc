#ifndef SERVICE_VHCCHAT_VHCCHAT_H
#define SERVICE_VHCCHAT_VHCCHAT_H

#include <QLatin1String>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QAbstractSocket>

#include <functional>

#include "data/dxccentity.h"
#include "data/dxccstatus.h"
#include "data/gridsquare.h"
#include "service/secureservicebase.h"

class QTcpSocket;

// One chat line, or the whole answer to one command (sender empty, lines joined with "\n").
struct VHCChatMsg
{
    QString time;                  // UTC "hhmm" of the moment the line was handled
    QString sender;
    QString message;
    Gridsquare grid{QString()};    // the sender's locator from the user list; invalid when unknown
    QStringList highlightRules;    // filled by the room panel, empty when leaving the client
};

Q_DECLARE_METATYPE(VHCChatMsg)

// One user of a room, with what the log says about the callsign on the form's band and mode.
struct VHCUsersInfo
{
    QString callsign;              // without the parentheses the server may show
    Gridsquare grid{QString()};
    QString stationComment;
    DxccEntity dxcc;
    DxccStatus status = DxccStatus(0);
    quint64 dupeCount = 0;
};

Q_DECLARE_METATYPE(VHCUsersInfo)

// The client of one room of the chat service: one TCP connection, the login dialogue, the
// room's user list with DXCC statuses and dupe counts, and the lines the operator types. Lines
// sent while the answer to a command is being collected wait in a queue until the server's
// prompt ends that answer. GUI thread only. The password is kept in the credential store under
// "VHC" with the user name as user, and never written to the debug log.
class VHCChat : public QObject, public SecureServiceBase<VHCChat>
{
    Q_OBJECT
public:
    enum Command
    {
        NoCommand = 0,
        RoomChoiceCommand = 1,
        UserCommand = 2,
        ShowUsersCommand = 3,
        SetGridCommand = 4
    };
    Q_ENUM(Command)

    // The band and mode the QSO entry form shows, asked at each status and dupe count; GUI thread.
    using BandModeSource = std::function<void(QString &band, QString &mode)>;

    // The room number is the position in chatRooms plus one. contact gives the QSO entry form's
    // band and mode; it may be empty: users then get UnknownStatus and no dupe count.
    VHCChat(int roomIndex, const QString &username, const QString &password, BandModeSource contact,
            QObject *parent = nullptr);
    ~VHCChat() override;

    QList<VHCUsersInfo> getUsersList() const;
    // The first user with exactly this callsign, or an empty record.
    VHCUsersInfo getUserInfo(const QString &callsign) const;

    static QString getUsername();
    static QString getPasswd();
    // False when the log refused the user name (the secrets stay as they were) or the credential
    // store refused the password.
    [[nodiscard]] static bool saveUsernamePassword(const QString &newUsername, const QString &newPassword);
    static void registerCredentials();

    static const QStringList chatRooms;
    // Constant-initialised: the registration runs before main.
    static constexpr QLatin1String credentialStorageKey{"VHC"};

    // A line without a line end longer than this is handled as a line, so that a server that
    // never ends its lines cannot make the client keep its text without bound.
    static constexpr int maxPendingLineLength = 16 * 1024;

signals:
    void chatConnected();
    void chatDisconnected();
    void chatError(QString error);
    void chatMsg(VHCChatMsg msg);
    void usersListUpdated();

public slots:
    void connectChat();
    void disconnectChat();
    void sendMessage(const QString &message);
    void reloadStationProfile();
    void resetDupe();
    void recalculateDupe();
    void recalculateDxccStatus();
    void updateSpotsStatusWhenQSOAdded(const QSqlRecord &record);
    void updateSpotsStatusWhenQSODeleted(const QSqlRecord &record);
    void updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities);

    // The seconds between the end of one user-list answer and the next request (180).
    void setUserListRefreshInterval(quint16 seconds) { userListRefreshInterval = seconds; }

private slots:
    void receiveData();
    void socketConnected();
    void socketError(QAbstractSocket::SocketError socker_error);

private:
    void sendCommand(Command command, const QString &text);
    // A login answer: a plain line outside the command queue. A secret is not traced.
    void sendLoginLine(const QString &text, bool secret);
    void writeLine(const QString &text);
    void sendShowUsersCommand();
    void sendSetGridCommand();
    void finalizeShowUsersCommand(const QStringList &lines);
    QStringList joinLines(const QByteArray &data);
    // The form's band and mode group; false without a form.
    bool currentBandMode(QString &band, QString &modeGroup) const;

    int chatRoomIndex;
    QString username;
    QString password;
    QTcpSocket *socket = nullptr;
    Command currentCommand = NoCommand;
    QString unprocessedData;
    QStringList commandResponse;
    QList<VHCUsersInfo> userList;
    QList<QPair<Command, QString>> commandQueue;
    BandModeSource contact;
    QString chatServer;
    quint16 chatPort = 23000;
    quint16 userListRefreshInterval = 180;
    // One decoder per connection: a UTF-8 character split between two reads comes out whole.
    QStringDecoder decoder{QStringDecoder::Utf8};
};

extern template class SecureServiceBase<VHCChat>;

#endif // SERVICE_VHCCHAT_VHCCHAT_H
