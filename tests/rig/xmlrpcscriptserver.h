#ifndef TESTS_RIG_XMLRPCSCRIPTSERVER_H
#define TESTS_RIG_XMLRPCSCRIPTSERVER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

namespace RigTest {

// An XML-RPC server over HTTP/1.1 on 127.0.0.1, in the test's event loop, that answers each
// method as the test scripts it and records every call. A method without a script gets an
// empty value, as flrig answers its commands.
class XmlRpcScriptServer : public QObject
{
    Q_OBJECT
public:
    struct Call
    {
        QString method;
        QByteArray body;
        QStringList params;   // the text of each parameter's typed element
    };

    explicit XmlRpcScriptServer(QObject *parent = nullptr);

    bool listen();
    quint16 port() const;

    // The answer holds this XML inside its value element (e.g. "<i4>1</i4>" or "14070000").
    void setValue(const QString &method, const QByteArray &valueXml);
    void setFault(const QString &method, const QString &faultString);
    // The whole body, verbatim.
    void setRawBody(const QString &method, const QByteArray &body);
    // Never answers; the connection stays open.
    void setSilent(const QString &method);
    // Answers only when released, with the method's script.
    void setHeld(const QString &method);
    void releaseHeld(const QString &method);

    const QList<Call> &calls() const { return m_calls; }
    QStringList methods() const;
    int count(const QString &method) const;
    // The parameters of every call of a method, in order.
    QList<QStringList> paramsOf(const QString &method) const;
    int answered() const { return m_answered; }
    void clearCalls() { m_calls.clear(); }

signals:
    void callReceived(const QString &method);

private:
    enum class Kind
    {
        Value,
        Fault,
        Raw,
        Silent
    };
    struct Script
    {
        Kind kind = Kind::Value;
        QByteArray payload;
    };

    void serve(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Script &script);

    QTcpServer *m_server = nullptr;
    QHash<QString, Script> m_scripts;
    QList<Call> m_calls;
    QSet<QString> m_heldMethods;
    QList<QPair<QPointer<QTcpSocket>, QString>> m_held;   // sockets waiting for an answer
    int m_answered = 0;
};

} // namespace RigTest

#endif // TESTS_RIG_XMLRPCSCRIPTSERVER_H
