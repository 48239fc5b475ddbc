#ifndef LINK_WSJTXUDPRECEIVER_H
#define LINK_WSJTXUDPRECEIVER_H

#include <QHostAddress>
#include <QObject>
#include <QSqlRecord>
#include <QString>

#include "data/updatablesqlrecord.h"
#include "link/wsjtxentry.h"
#include "link/wsjtxmessage.h"

class QColor;
class QUdpSocket;

// The station's end of the WSJT-X link: one UDP port, unicast or in a multicast group. Every
// datagram with the protocol's magic is copied unchanged to the forwarding addresses; Status
// and Decode messages go out as records for the WSJT-X panel; the two messages of a logged
// contact become one "contacts" record (addContact), joined within 500 ms; a joined record
// without a valid start or with a callsign that is none is refused with a warning. Replies and
// highlight requests go to the sender of the last valid datagram.
//
// GUI thread only; the default database connection gives the columns of a contact. Failures
// of the link are logged, never shown. A contact still waiting for its merge window when the
// object is destroyed is lost: the main window calls flushPendingContact while it closes.
class WsjtxUDPReceiver : public QObject
{
    Q_OBJECT
public:
    explicit WsjtxUDPReceiver(QObject *parent = nullptr);
    ~WsjtxUDPReceiver() override;

    // The settings, read and stored in the log; new values take effect at reloadSetting. A save
    // is false when the log refused the value.
    static quint16 getConfigPort();
    [[nodiscard]] static bool saveConfigPort(quint16 port);
    static QString getConfigForwardAddresses();
    [[nodiscard]] static bool saveConfigForwardAddresses(const QString &addresses);
    static bool getConfigMulticastJoin();
    [[nodiscard]] static bool saveConfigMulticastJoin(bool join);
    static QString getConfigMulticastAddress();
    [[nodiscard]] static bool saveConfigMulticastAddress(const QString &address);
    static int getConfigMulticastTTL();
    [[nodiscard]] static bool saveConfigMulticastTTL(int ttl);
    static bool getConfigOutputColorCQSpot();
    [[nodiscard]] static bool saveConfigOutputColorCQSpot(bool enabled);

    // Seconds of one transmit/receive period of a mode; names compare case-sensitively, and any
    // name containing "JT65" is JT65. Unknown modes get 60.
    static float modePeriodLength(const QString &mode);

signals:
    void statusReceived(WsjtxStatus status);
    void decodeReceived(WsjtxDecode decode);
    // A logged contact: the columns of "contacts" without "id".
    void addContact(QSqlRecord record);

public slots:
    void readPendingDatagrams();
    void reloadSetting();
    void insertContact(WsjtxLog log);
    void insertContact(WsjtxLogADIF log);
    void contactReady(QSqlRecord record);
    // Sends a contact still inside its merge window now (addContact); nothing when none waits.
    void flushPendingContact();
    void sendReply(WsjtxEntry entry);
    void sendHighlightCallsign(WsjtxEntry entry);
    void sendClearHighlightCallsign(WsjtxEntry entry);
    void sendClearAllHighlightCallsign();

private:
    void openPort();
    void forwardDatagram(const QByteArray &datagram);
    void sendHighlightCallsignColor(const WsjtxEntry &entry, const QColor &fgColor,
                                    const QColor &bgColor, bool highlightLast);
    // Whether a forwarding target would hand the datagram straight back to this socket.
    bool isOwnListener(const QHostAddress &address, quint16 port) const;

    QUdpSocket *m_socket = nullptr;      // child of this object
    QHostAddress m_peerAddress;          // sender of the last valid datagram; null until then
    quint16 m_peerPort = 0;
    bool m_highlightOutput = false;      // send highlight requests at all
    QHostAddress m_multicastGroup;       // the group joined; null in unicast
    QString m_warnedForwardList;         // the forwarding list last warned about
    QString m_contactSender;             // who sent the last logged contact, for warnings
    UpdatableSQLRecord m_contactMerger{500};
};

#endif // LINK_WSJTXUDPRECEIVER_H
