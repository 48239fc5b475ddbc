#ifndef DATA_HOSTSPORTSTRING_H
#define DATA_HOSTSPORTSTRING_H

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class QRegularExpression;

// An address with a UDP/TCP port. Equal when address and port are equal.
class HostPortAddress : public QHostAddress
{
public:
    // A text that is no address gives a null address; the value still stands.
    HostPortAddress(const QString &address, quint16 port);
    HostPortAddress(const QHostAddress &address, quint16 port);

    quint16 getPort() const { return m_port; }

    bool operator==(const HostPortAddress &other) const;
    bool operator!=(const HostPortAddress &other) const { return !(*this == other); }

private:
    quint16 m_port;
};

// A list of "address:port" entries separated by single spaces, parsed in the constructor.
// Entries that are not an address and a port in 1..65535 are dropped (and logged).
class HostsPortString : public QObject
{
    Q_OBJECT
public:
    explicit HostsPortString(const QString &addressList, QObject *parent = nullptr);

    QList<HostPortAddress> getAddrList() const { return m_addrList; }
    // Whether an entry names this machine (any local interface, or 0.0.0.0) with this port.
    bool hasLocalIPWithPort(int port) const;

    // Validator pattern: one or more dotted IPv4 addresses, each with ":port".
    static QRegularExpression hostsPortRegEx();

private:
    QList<HostPortAddress> m_addrList;
};

#endif // DATA_HOSTSPORTSTRING_H
