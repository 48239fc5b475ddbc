#ifndef CWKEY_DRIVERS_CWKEYIPINTERFACE_H
#define CWKEY_DRIVERS_CWKEYIPINTERFACE_H

#include <QHostAddress>
#include <QtGlobal>

class QByteArray;
class QString;

// Second base of a key reached over the network: the endpoint, resolved once when the driver
// is built (on the keyer thread, which the lookup blocks).
class CWKeyIPInterface
{
public:
    CWKeyIPInterface(const QString &hostname, const quint16 port);

    // Bytes sent, or -1.
    virtual qint64 sendData(const QByteArray &data) = 0;
    virtual bool isSocketReady() = 0;

protected:
    // Drivers are deleted through CWKey, never through this interface.
    ~CWKeyIPInterface() = default;

    QHostAddress hostAddress;
    quint16 port;
    bool addressValid = false;   // false until the host name resolved
};

#endif // CWKEY_DRIVERS_CWKEYIPINTERFACE_H
