#ifndef CWKEY_DRIVERS_CWKEYUDPINTERFACE_H
#define CWKEY_DRIVERS_CWKEYUDPINTERFACE_H

#include <QUdpSocket>

#include "cwkey/drivers/cwkeyipinterface.h"

// Second base of a key that takes one UDP datagram per command. The socket belongs to the
// thread that builds the driver (the keyer thread).
class CWKeyUDPInterface : public CWKeyIPInterface
{
public:
    CWKeyUDPInterface(const QString &hostname, const quint16 port);

    // One datagram to the resolved endpoint; bytes sent, or -1.
    qint64 sendData(const QByteArray &data) override;
    // Whether the host name resolved.
    bool isSocketReady() override;

protected:
    ~CWKeyUDPInterface() = default;

    QUdpSocket udpSocket;
};

#endif // CWKEY_DRIVERS_CWKEYUDPINTERFACE_H
