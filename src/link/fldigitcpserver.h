#ifndef LINK_FLDIGITCPSERVER_H
#define LINK_FLDIGITCPSERVER_H

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QTcpServer>

#include "link/fldigirequestframer.h"

class QTcpSocket;

// The logging server that fldigi hands its contacts to: XML-RPC over HTTP, one call per
// connection. "log.add_record" turns the ADIF of one contact into a "contacts" record, emitted
// at once (addContact) before the answer goes out; "system.listMethods" names the two methods.
// Anything else gets the 400 line. A connection is closed after its one answer.
//
// It listens on this computer only (127.0.0.1 and ::1) unless the stored listen address names
// another (a station that runs fldigi on a second computer). A record that is no contact (no
// valid start, a callsign that is none) and a contact that the log could not store
// (contactNotStored, called while addContact is being handled) get the 400 line, so that fldigi
// tells its operator. A contact that waits for the log (contactDeferred, another program holds its
// write lock) is answered once it is stored or kept (contactSettled).
//
// A request is collected until its headers and Content-Length bytes are in, each arrival costing
// only its own bytes; one that grows beyond 1 MiB or is still incomplete after 10 s gets the 400
// line and is closed. At most maxConnections are open at once; one more gets the 400 line at
// once. GUI thread only; the default database connection gives the columns of a contact.
// Failures are logged, never shown; a port that cannot be listened on is kept in listenError().
class FldigiTCPServer : public QTcpServer
{
    Q_OBJECT
public:
    explicit FldigiTCPServer(QObject *parent = nullptr, quint16 port = 8421);
    ~FldigiTCPServer() override;

    static constexpr int requestTimeoutMs = 10000;
    static constexpr int maxConnections = 16;

    // The stored listen address: empty for this computer only, "*" for every address, or one
    // address of this computer. Takes effect at the next start. The save is false when the log
    // refused it.
    static QString getConfigListenAddress();
    [[nodiscard]] static bool saveConfigListenAddress(const QString &address);

    // Why the server does not listen (or not on every address it should); empty when it does.
    QString listenError() const { return m_listenError; }

signals:
    void addContact(QSqlRecord record);

public slots:
    void readClient();
    void discardClient();
    // The contact of the addContact being handled could not be stored.
    void contactNotStored();
    // The contact of the addContact being handled waits for the log: its answer waits for
    // contactSettled with the same ticket.
    void contactDeferred(quint64 ticket);
    // The waiting contact of ticket is stored (taken) or kept: fldigi hears so now.
    void contactSettled(quint64 ticket, bool taken);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    class ExtraListener;
    struct Connection
    {
        FldigiRequestFramer request;
        bool answered = false;   // answered or refused: later bytes are dropped
    };

    void startListening(quint16 port);
    // Answers the call; false when the answer waits for a contact (the connection stays open).
    bool processMethodCall(QTcpSocket *socket, const QString &body);
    // The response body; empty for the 400 line. *deferredTicket is set when the contact waits.
    QString addRecord(QTcpSocket *socket, const QString &param, quint64 *deferredTicket);
    // The 200 response with the body, or the 400 line for an empty one.
    void writeResponse(QTcpSocket *socket, const QString &response);
    QString listMethods();
    // Sends the 400 line and closes the connection.
    void refuse(QTcpSocket *socket);
    void closeClient(QTcpSocket *socket);

    QList<QTcpServer *> m_extraListeners;                // children: ::1 beside 127.0.0.1
    QHash<QTcpSocket *, Connection> m_connections;       // every open connection
    struct Deferred
    {
        QPointer<QTcpSocket> socket;
        QString response;
    };

    QString m_listenError;
    bool m_contactNotStored = false;
    quint64 m_deferredTicket = 0;             // set by contactDeferred while addContact is handled
    QHash<quint64, Deferred> m_deferred;      // answers waiting for their contact, by ticket
};

#endif // LINK_FLDIGITCPSERVER_H
