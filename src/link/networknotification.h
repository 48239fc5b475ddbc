#ifndef LINK_NETWORKNOTIFICATION_H
#define LINK_NETWORKNOTIFICATION_H

#include <QAbstractSocket>
#include <QObject>
#include <QSqlRecord>

#include "data/toallspot.h"
#include "data/wcyspot.h"
#include "data/wwvspot.h"
#include "link/spotalert.h"
#include "rig/rig.h"

class HostsPortString;
class QUdpSocket;

// Tells other programs what happens in the log: each event becomes one JSON document sent as
// one UDP datagram to every address of its destination list in "log_param". It only sends;
// failures are ignored. A list is read at each event, and nothing is built while it is empty.
// The sending sockets listen nowhere beyond what the destinations need: on the loopback
// address while every destination is on this computer.
// GUI thread; the rig status arrives queued from the rig's thread.
class NetworkNotification : public QObject
{
    Q_OBJECT
public:
    explicit NetworkNotification(QObject *parent = nullptr);
    ~NetworkNotification() override;

    // The destinations of each kind of message; a save is false when the log refused the text.
    static QString getNotifQSOAdiAddrs();
    [[nodiscard]] static bool saveNotifQSOAdiAddrs(const QString &addresses);
    static QString getNotifDXSpotAddrs();
    [[nodiscard]] static bool saveNotifDXSpotAddrs(const QString &addresses);
    static QString getNotifWSJTXCQSpotAddrs();
    [[nodiscard]] static bool saveNotifWSJTXCQSpotAddrs(const QString &addresses);
    static QString getNotifSpotAlertAddrs();
    [[nodiscard]] static bool saveNotifSpotAlertAddrs(const QString &addresses);
    static QString getNotifRigStateAddrs();
    [[nodiscard]] static bool saveNotifRigStateAddrs(const QString &addresses);

public slots:
    void QSOInserted(const QSqlRecord &record);
    void QSOUpdated(const QSqlRecord &record);
    void QSODeleted(const QSqlRecord &record);
    void dxSpot(const DxSpot &spot);
    void wcySpot(const WCYSpot &spot);
    void wwvSpot(const WWVSpot &spot);
    void toAllSpot(const ToAllSpot &spot);
    void WSJTXCQSpot(const WsjtxEntry &entry);
    void spotAlert(const SpotAlert &alert);
    void rigStatus(const Rig::Status &status);

private:
    // Builds the message of type Msg from the event only when addresses has an entry.
    template<typename Msg, typename... Args>
    void notify(const QString &addresses, const Args &...args);
    void send(const QByteArray &data, const HostsPortString &dest);
    // The socket that sends to destinations of the family, bound to the loopback address when
    // every one of them is local, else to the family's any-address; rebound when that changes.
    QUdpSocket *senderFor(QAbstractSocket::NetworkLayerProtocol family, bool loopbackOnly);

    // One socket per address family, children of this object; made by the first send to it.
    QUdpSocket *m_ipv4Socket = nullptr;
    QUdpSocket *m_ipv6Socket = nullptr;
};

#endif // LINK_NETWORKNOTIFICATION_H
