/*
 * Sends each command as one UDP datagram to the host address and port held by the IP base, and
 * reports the socket ready only when that address resolved.
 */
#include "cwkey/drivers/cwkeyudpinterface.h"

#include <QDebug>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.cwkey.driver.cwkey")

CWKeyUDPInterface::CWKeyUDPInterface(const QString &hostname, const quint16 port)
    : CWKeyIPInterface(hostname, port)
{
    TUVO_TRACE_ENTRY;
}

qint64 CWKeyUDPInterface::sendData(const QByteArray &data)
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << "\t<<<<<< SND: " << data << "(" << hostAddress << "port:" << port << ")";
    return udpSocket.writeDatagram(data, hostAddress, port);
}

bool CWKeyUDPInterface::isSocketReady()
{
    TUVO_TRACE_ENTRY;

    qCDebug(lcRuntime) << addressValid;
    return addressValid;
}
