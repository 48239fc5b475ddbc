#ifndef TESTS_STATUS_SCRIPTEDHTTPSERVER_H
#define TESTS_STATUS_SCRIPTEDHTTPSERVER_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 standing in for a web service. Each request gets the
// next answer of the script; the last answer repeats once the script is used up. Runs on the
// thread that created it.
class ScriptedHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        bool never = false;   // keep the connection open and answer nothing
    };

    explicit ScriptedHttpServer(QObject *parent = nullptr);

    bool listen();
    // Later connections are refused; open ones stay.
    void stopListening() { m_server.close(); }
    QString url(const QString &path) const;

    void setScript(const QList<Answer> &answers) { m_script = answers; }
    // Called with the request's number (1 for the first) before it is answered.
    void setRequestHook(std::function<void(int)> hook) { m_hook = std::move(hook); }

    int requestCount() const { return m_requests; }
    // Unanswered connections that the client closed.
    int abandonedCount() const { return m_abandoned; }
    QByteArray lastRequestHead() const { return m_lastHead; }

    static Answer ok(const QByteArray &body) { return Answer{200, body, false}; }
    static Answer status(int code) { return Answer{code, QByteArray("{}"), false}; }
    static Answer never() { return Answer{200, {}, true}; }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);

    QTcpServer m_server;
    QList<Answer> m_script;
    std::function<void(int)> m_hook;
    int m_requests = 0;
    int m_abandoned = 0;
    QByteArray m_lastHead;
};

#endif // TESTS_STATUS_SCRIPTEDHTTPSERVER_H
