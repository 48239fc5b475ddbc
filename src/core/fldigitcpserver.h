#ifndef CORE_FLDIGITCPSERVER_H
#define CORE_FLDIGITCPSERVER_H

#include <QSqlRecord>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// The logging server that fldigi hands its contacts to: XML-RPC over HTTP, one call per
// connection. "log.add_record" turns the ADIF of one contact into a "contacts" record, emitted
// at once (addContact) before the answer goes out; "system.listMethods" names the two methods.
// Anything else gets the 400 line. A connection is closed after its one answer.
//
// A request is collected until its headers and Content-Length bytes are in; one that grows
// beyond 1 MiB or is still incomplete after 10 s gets the 400 line and is closed. GUI thread
// only; the default database connection gives the columns of a contact. Failures are logged,
// never shown.
class FldigiTCPServer : public QTcpServer
{
    Q_OBJECT
public:
    // Listens on every address at once; a port in use leaves it deaf, silently.
    explicit FldigiTCPServer(QObject *parent = nullptr, quint16 port = 8421);

    static constexpr int requestTimeoutMs = 10000;

signals:
    void addContact(QSqlRecord record);

public slots:
    void readClient();
    void discardClient();

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void processMethodCall(QTcpSocket *socket, const QString &body);
    QString addRecord(const QString &param);
    QString listMethods();
    // Sends the 400 line and closes the connection.
    void refuse(QTcpSocket *socket);
    void closeClient(QTcpSocket *socket);
};

#endif // CORE_FLDIGITCPSERVER_H
