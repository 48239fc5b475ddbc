#ifndef LINK_DXCLUSTERCLIENT_H
#define LINK_DXCLUSTERCLIENT_H

#include <QAbstractSocket>
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

#include "data/toallspot.h"
#include "data/wcyspot.h"
#include "data/wwvspot.h"

class DxServerString;
class QElapsedTimer;
class QTcpSocket;

// One telnet-style connection to a DX-cluster server: connecting, the login dialogue (user name,
// password from the credential store or from the owner's prompt, the cluster software), the
// retries after a lost connection (three, reconnectInterval apart), TCP keep-alive, the reading
// of the server's text in bounded passes, the cutting into lines and the classification of each
// line into spots, solar reports and announcements. Shows nothing: what needs the operator
// (a password, a rejected login, a failed connection) goes out as a signal or through the
// password prompt, and the owner decides what to show.
//
// Thread of its creator only; signals are emitted synchronously from the socket's signals. A
// receiver may run an event loop of its own (a dialog): the client reads what arrives meanwhile
// afterwards, in order, and drops the rest of a read when the connection went away meanwhile.
class DxClusterClient : public QObject
{
    Q_OBJECT
public:
    // Where the login stands.
    enum LoginState
    {
        Disconnected = 0,
        Connecting = 1,
        Connected = 2,      // waiting for the login prompt
        UserSent = 3,
        PasswordSent = 4,
        LoggedIn = 5
    };
    // The cluster software of this connection.
    enum ClusterType
    {
        UnknownCluster = 0,
        DXSpider = 1,
        CCCluster = 2
    };

    // A cluster line is well under 100 bytes. A longer one (junk, or a server that sends no
    // line ends) is cut: its start goes to the console marked as cut, the rest up to the next
    // line end is dropped.
    static constexpr qsizetype maxLineBytes = 4 * 1024;
    // Each pass over the connection's text reads at most readChunkBytes and handles lines for
    // about receivePassMs, then lets the thread's event loop work; the rest follows in later
    // passes, queued to the event loop.
    static constexpr qsizetype readChunkBytes = 64 * 1024;
    static constexpr int receivePassMs = 20;
    // What the connection may hold that the client has not read; beyond it the server waits.
    static constexpr qsizetype socketBufferBytes = 256 * 1024;
    static constexpr int defaultReconnectIntervalMs = 10000;
    static constexpr int maxReconnectAttempts = 3;

    // What the operator answered when asked for the password.
    struct PasswordAnswer
    {
        bool accepted = false;   // false: cancelled, the connection is closed without a retry
        QString password;
        bool remember = false;   // store it in the credential store
    };
    // Asks the operator for the password of the user at peerName:peerPort. It may run an event
    // loop. Without a prompt, a password the credential store does not hold counts as cancelled.
    using PasswordPrompt = std::function<PasswordAnswer(const QString &peerName, quint16 peerPort, const QString &user)>;

    // One line for the console: a line of the server, or the kept start of a line that was cut.
    struct ConsoleLine
    {
        QString text;
        bool cut = false;
    };

    // What one line of the cluster is, tried in this order: a line that starts with "DX" is a
    // spot or, when it does not match, DxLine (no spot, but it completes a login); "WCY de",
    // "WWV de" and "To ALL de" lines are reports, or Other when they do not match; a listing
    // answer of SH/DX is a Listing; anything else is Other.
    struct Line
    {
        enum Kind
        {
            Other,
            Spot,
            DxLine,
            Wcy,
            Wwv,
            ToAll,
            Listing
        };
        Kind kind = Other;
        // Spot and Listing: the texts for the spot (frequency in kHz) and the spot's time: invalid
        // for a spot line (its reception), the answer's UTC time for a listing (invalid when it
        // does not parse).
        QString spotter;
        QString freqKHz;
        QString callsign;
        QString comment;
        QDateTime time;
        // The reports, stamped with the current UTC time; the sender's entity is not looked up.
        WCYSpot wcy;
        WWVSpot wwv;
        ToAllSpot toAll;
    };
    // The classification of one line, by itself; the expressions are built once per process.
    static Line parseLine(const QString &line);

    explicit DxClusterClient(QObject *parent = nullptr);
    ~DxClusterClient() override;

    void setPasswordPrompt(PasswordPrompt prompt);
    void setReconnectInterval(int intervalMs);

    // Starts a connection to the server "[username@]hostname:port"; defaultUser logs in when the
    // text names no user. A connection still open is dropped first. False, with a warning, when
    // the text is no server: nothing else changes then.
    bool open(const QString &serverString, const QString &defaultUser);
    // Drops the connection. With tryReconnect, and fewer than maxReconnectAttempts retries since
    // text last arrived, reconnectDue follows after the interval. Emits disconnected.
    void close(bool tryReconnect);
    // The reaction to a socket error: retries a connection the server closed outside the login
    // exchange, a time-out, and any failure of a retry while retries remain; connectionFailed
    // when the operator should hear of it (a failure not retried, or the last retry failed;
    // never during the login exchange). Called by the socket; public for the owner's slot.
    void handleSocketError(QAbstractSocket::SocketError error);

    // Writes a command, Latin-1 and "\r\n", when the connection is open; nothing otherwise.
    void sendCommand(const QString &command);

    // The classification of a line that the login did not take: a line starting with "DX"
    // completes a login that sent the user name or the password; then the line's signal.
    void classifyLine(const QString &line);

    int loginState() const { return m_loginState; }
    int clusterType() const { return m_clusterType; }
    int reconnectAttempts() const { return m_reconnectAttempts; }
    // A connection is being made, or is made.
    bool isOpen() const;
    bool hasSocket() const { return m_socket != nullptr; }
    // Bytes of an unfinished line kept for the next read; never more than maxLineBytes.
    qsizetype pendingLineBytes() const;

public slots:
    // One reading pass; queues the next while text is left.
    void receive();

signals:
    void connected();
    // After every close; retrying when reconnectDue is to follow.
    void disconnected(bool retrying);
    // The retry interval is over: the owner opens the connection again, to the server it wants.
    void reconnectDue();
    void connectionFailed(QAbstractSocket::SocketError error);
    void clusterRecognised(int clusterType);
    // The login completed on software that takes the cluster commands.
    void commandsAvailable();
    void callsignRejected();
    // The server refused the password; the stored one was deleted.
    void passwordRejected();
    void passwordSent();
    // The lines of one reading pass that the login did not take, in order.
    void consoleLines(const QList<DxClusterClient::ConsoleLine> &lines);
    void spotReceived(const QString &spotter, const QString &freqKHz, const QString &callsign, const QString &comment,
                      const QDateTime &time);
    void wcyReceived(const WCYSpot &spot);
    void wwvReceived(const WWVSpot &spot);
    // The sender's entity is looked up.
    void toAllReceived(const ToAllSpot &spot);
    // A reading pass is over: readBytes came from the connection in it (at most readChunkBytes;
    // 0 when it only handled lines read before). Emitted last, after its lines' signals.
    void receivePassDone(qsizetype readBytes);

private:
    // What the login steps did with a line.
    enum class LoginStep
    {
        NotConsumed,
        Consumed,
        Aborted   // the connection went away: the rest of the read is dropped
    };

    void socketConnected();
    // The first line end in bytes at or after from; -1 for none.
    static qsizetype nextLineEnd(const QByteArray &bytes, qsizetype from);
    // Handles the whole lines of the inbox while the pass has time, and an unfinished line that
    // is too long or a login prompt. False when the connection went away meanwhile.
    bool handleInbox(const QElapsedTimer &pass, QList<ConsoleLine> &console);
    ConsoleLine cutLine(const QByteArray &start) const;
    bool processLine(const QString &line, QList<ConsoleLine> &console);
    LoginStep loginStep(const QString &line);
    LoginStep sendPassword();
    bool isConnectionGone() const;

    PasswordPrompt m_passwordPrompt;
    QTcpSocket *m_socket = nullptr;                // child; null while disconnected
    std::unique_ptr<DxServerString> m_server;      // the server of the current or last attempt
    int m_loginState = Disconnected;
    int m_clusterType = UnknownCluster;
    int m_reconnectAttempts = 0;                   // since text last arrived
    QTimer m_reconnectTimer;
    QByteArray m_inbox;                 // read and not yet handled: lines, then an unfinished one
    bool m_cuttingLine = false;         // dropping the rest of a line that was cut
    bool m_receiving = false;           // a receiver's event loop must not read in the middle of a read
    bool m_receivePassQueued = false;   // a later pass over the connection's text is queued
};

#endif // LINK_DXCLUSTERCLIENT_H
