/*
 * Sends each log, cluster, WSJT-X, alert and rig event as one compact JSON datagram over UDP.
 * Every slot reads its destination list from the log parameters at call time and passes it to
 * notify, which builds the message only when the list yields an address. send then sorts the
 * addresses by family and asks senderFor for one socket per family. Those two sockets are the only
 * state kept between events; each is rebound when its family's destinations move between
 * loopback-only and remote.
 */
#include "link/networknotification.h"

#include <QJsonDocument>
#include <QUdpSocket>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "data/hostsportstring.h"
#include "link/genericnotificationmsg.h"

TUVO_LOGGING_MODULE("tuvo.ui.networknotification")

NetworkNotification::NetworkNotification(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

NetworkNotification::~NetworkNotification() = default;

// The accessors pass straight through to LogParam and nothing is cached, so a saved list applies
// from the next event on.
QString NetworkNotification::getNotifQSOAdiAddrs() { return LogParam::getNetworkNotifQSOAdiAddrs(); }
bool NetworkNotification::saveNotifQSOAdiAddrs(const QString &addresses) { return LogParam::setNetworkNotifQSOAdiAddrs(addresses); }
QString NetworkNotification::getNotifDXSpotAddrs() { return LogParam::getNetworkNotifDXSpotAddrs(); }
bool NetworkNotification::saveNotifDXSpotAddrs(const QString &addresses) { return LogParam::setNetworkNotifDXSpotAddrs(addresses); }
QString NetworkNotification::getNotifWSJTXCQSpotAddrs() { return LogParam::getNetworkNotifWSJTXCQSpotAddrs(); }
bool NetworkNotification::saveNotifWSJTXCQSpotAddrs(const QString &addresses) { return LogParam::setNetworkNotifWSJTXCQSpotAddrs(addresses); }
QString NetworkNotification::getNotifSpotAlertAddrs() { return LogParam::getNetworkNotifSpotAlertAddrs(); }
bool NetworkNotification::saveNotifSpotAlertAddrs(const QString &addresses) { return LogParam::setNetworkNotifSpotAlertAddrs(addresses); }
QString NetworkNotification::getNotifRigStateAddrs() { return LogParam::getNetworkNotifRigStateAddrs(); }
bool NetworkNotification::saveNotifRigStateAddrs(const QString &addresses) { return LogParam::setNetworkNotifRigStateAddrs(addresses); }

template<typename Msg, typename... Args>
void NetworkNotification::notify(const QString &addresses, const Args &...args)
{
    const HostsPortString dest(addresses);
    // A list without addresses stops here, before the message is built, so for instance no ADIF
    // export runs while QSO notifications have no destinations.
    if (dest.getAddrList().isEmpty())
        return;
    // The message is a local object with no parent and is destroyed once its JSON has been sent.
    const Msg msg(args...);
    send(QJsonDocument(msg.getJson()).toJson(QJsonDocument::Compact), dest);
}

void NetworkNotification::QSOInserted(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "Inserted: " << record;
    // The three QSO slots share the QSO list and differ only in the operation written into the
    // message.
    notify<QSONotificationMsg>(getNotifQSOAdiAddrs(), record, QSONotificationMsg::INSERT);
}

void NetworkNotification::QSOUpdated(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "Updated: " << record;
    notify<QSONotificationMsg>(getNotifQSOAdiAddrs(), record, QSONotificationMsg::UPDATE);
}

void NetworkNotification::QSODeleted(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "Deleted: " << record;
    notify<QSONotificationMsg>(getNotifQSOAdiAddrs(), record, QSONotificationMsg::DELETE);
}

void NetworkNotification::dxSpot(const DxSpot &spot)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "DX Spot";
    notify<DXSpotNotificationMsg>(getNotifDXSpotAddrs(), spot);
}

void NetworkNotification::wcySpot(const WCYSpot &spot)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "WCY Spot";
    // WCY, WWV and To-ALL messages use the DX spot destinations; they have no list of their own.
    notify<WCYSpotNotificationMsg>(getNotifDXSpotAddrs(), spot);
}

void NetworkNotification::wwvSpot(const WWVSpot &spot)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "WWV Spot";
    notify<WWVSpotNotificationMsg>(getNotifDXSpotAddrs(), spot);
}

void NetworkNotification::toAllSpot(const ToAllSpot &spot)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "ToALL Spot";
    notify<ToAllSpotNotificationMsg>(getNotifDXSpotAddrs(), spot);
}

void NetworkNotification::WSJTXCQSpot(const WsjtxEntry &entry)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "WSJTX CQ Spot";
    notify<WSJTXCQSpotNotificationMsg>(getNotifWSJTXCQSpotAddrs(), entry);
}

void NetworkNotification::spotAlert(const SpotAlert &alert)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "Usert Alert";
    notify<SpotAlertNotificationMsg>(getNotifSpotAlertAddrs(), alert);
}

void NetworkNotification::rigStatus(const Rig::Status &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "Rig Status";
    notify<RigStatusNotificationMsg>(getNotifRigStateAddrs(), status);
}

void NetworkNotification::send(const QByteArray &data, const HostsPortString &dest)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams).noquote() << QString::fromUtf8(data);

    if (data.isEmpty())
        return;

    const QList<HostPortAddress> addresses = dest.getAddrList();
    // Which families the list reaches, and whether only on this computer.
    bool ipv4 = false, ipv4Remote = false, ipv6 = false, ipv6Remote = false;
    for (const HostPortAddress &address : addresses) {
        if (address.isNull())
            continue;
        const bool ipv6Address = address.protocol() == QAbstractSocket::IPv6Protocol;
        (ipv6Address ? ipv6 : ipv4) = true;
        if (!address.isLoopback())
            (ipv6Address ? ipv6Remote : ipv4Remote) = true;
    }
    // A family without destinations is not asked for a socket, so any existing socket for it stays
    // as it was.
    QUdpSocket *ipv4Sender = ipv4 ? senderFor(QAbstractSocket::IPv4Protocol, !ipv4Remote) : nullptr;
    QUdpSocket *ipv6Sender = ipv6 ? senderFor(QAbstractSocket::IPv6Protocol, !ipv6Remote) : nullptr;

    for (const HostPortAddress &address : addresses) {
        // A host name is no address, and is never resolved: nothing goes to it.
        if (address.isNull())
            continue;
        qCDebug(lcRuntime) << "Sending to " << address;
        // A null sender means the bind failed. That family's destinations are skipped for this
        // event only, because senderFor tries again next time.
        QUdpSocket *sender = address.protocol() == QAbstractSocket::IPv6Protocol ? ipv6Sender : ipv4Sender;
        // No retry and no answer: a listener that is not there simply misses the event.
        if (sender)
            sender->writeDatagram(data, address, address.getPort());
    }
}

// Reuses the family's socket only while it is bound to exactly the wanted address; otherwise it
// replaces it. Binding to port 0 lets the system choose the source port, so a rebind can change
// the port listeners see datagrams come from.
QUdpSocket *NetworkNotification::senderFor(QAbstractSocket::NetworkLayerProtocol family, bool loopbackOnly)
{
    const bool ipv6 = family == QAbstractSocket::IPv6Protocol;
    // A reference to the member, so the replacement and the reset to null below update the
    // object's state.
    QUdpSocket *&socket = ipv6 ? m_ipv6Socket : m_ipv4Socket;
    const QHostAddress wanted = ipv6 ? (loopbackOnly ? QHostAddress(QHostAddress::LocalHostIPv6)
                                                     : QHostAddress(QHostAddress::AnyIPv6))
                                     : (loopbackOnly ? QHostAddress(QHostAddress::LocalHost)
                                                     : QHostAddress(QHostAddress::AnyIPv4));
    if (socket && socket->state() == QAbstractSocket::BoundState && socket->localAddress() == wanted)
        return socket;

    delete socket;
    socket = new QUdpSocket(this);
    // On failure the member is left null and the caller gets null, so the next send tries a fresh
    // bind.
    if (!socket->bind(wanted, 0)) {
        qCWarning(lcRuntime) << "Cannot bind the notification socket to" << wanted << socket->errorString();
        delete socket;
        socket = nullptr;
    }
    return socket;
}

#include "moc_networknotification.cpp"
