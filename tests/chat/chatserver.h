#ifndef TESTS_CHAT_CHATSERVER_H
#define TESTS_CHAT_CHATSERVER_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/peerprocess.h"

// The chat service on 127.0.0.1 (chatserver.py), scripted by the test: what it sends on a
// connection, what it answers to a line, split writes and closes; it records every line it
// receives with its line end. The waits run the event loop, so a client in the test's thread
// keeps working meanwhile.
class ChatServer
{
public:
    bool start();
    QString errorString() const { return m_error.isEmpty() ? m_peer.errorString() : m_error; }
    quint16 port() const { return m_peer.port(); }

    // The prompt line that ends every answer, as the service shows it.
    static QByteArray prompt(const QString &user, const QString &roomName, const QByteArray &time = "1200");

    bool greet(const QByteArray &bytes);
    // Whenever line (without its line end) arrives, bytes go back.
    bool on(const QByteArray &line, const QByteArray &bytes);
    bool send(const QByteArray &bytes);
    // Two writes with a pause between them, cut after cut bytes.
    bool split(const QByteArray &bytes, int cut);
    bool close();

    // The usual dialogue up to the room and its two first commands: login, password, the room
    // number, the welcome text, the locator command and the user list (lines of "/sh us").
    bool playLogin(const QString &user, const QByteArray &password, int room, const QList<QByteArray> &users,
                   const QByteArray &locatorCommand = "/set qra ");

    // Every line received so far, with its line end, oldest first.
    QList<QByteArray> received();
    // Waits (running the event loop) until the line (without line end) has arrived.
    bool waitForLine(const QByteArray &line, int timeoutMs = 5000);
    bool waitForClosed(int timeoutMs = 5000);
    bool isConnected();

private:
    bool command(const QByteArray &line);
    void pull(int waitMs);

    PeerProcess m_peer;
    QByteArray m_pending;
    QList<QByteArray> m_received;
    int m_acks = 0;
    int m_connections = 0;
    int m_closes = 0;
    QString m_error;
};

#endif // TESTS_CHAT_CHATSERVER_H
