/*
 * Listens for WSJT-X protocol datagrams on a UDP port set by the stored settings, either bound on
 * all interfaces or joined to a multicast group. For each datagram with a valid header,
 * readPendingDatagrams remembers the sender as the peer, forwards the raw bytes to the configured
 * addresses, and emits status and decode records directly. Logged contacts, from both the
 * QSO-logged and the ADIF message, become partial "contacts" records handed to m_contactMerger.
 * Its recordReady signal reaches contactReady, which checks the record and emits addContact.
 * Replies and highlights go back from the listening socket to the last peer, and reloadSetting
 * must run again after the port, multicast or highlight settings change.
 */
#include "link/wsjtxudpreceiver.h"

#include <QColor>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QSqlDatabase>
#include <QUdpSocket>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "data/hostsportstring.h"
#include "link/contactrecordbuilder.h"
#include "link/externalcontactcheck.h"

TUVO_LOGGING_MODULE("tuvo.core.wsjtx")

namespace {

constexpr quint16 defaultPort = 2237;

// Every column of "contacts" but "id", each NULL.
QSqlRecord emptyContactRecord()
{
    // The column list comes from the default database connection's "contacts" table; the id column
    // is removed so the record never carries an id value.
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    record.remove(record.indexOf(QStringLiteral("id")));
    // All values are NULL, so a column that neither reader sets stays NULL rather than becoming an
    // empty string.
    record.clearValues();
    return record;
}

void setText(QSqlRecord &record, const char *column, const QString &value)
{
    // An empty text leaves the column NULL, keeping "no value" apart from an empty string.
    if (!value.isEmpty())
        record.setValue(QLatin1String(column), value);
}

// The program and address a logged contact came from, for the log.
QString senderName(const QString &id, const QNetworkDatagram &datagram)
{
    // The socket listens on IPv4 and IPv6 at once: an IPv4 sender comes as a mapped address.
    QHostAddress address = datagram.senderAddress();
    // toIPv4Address succeeds for a plain or a mapped IPv4 address, so the log shows the dotted
    // IPv4 form instead of the ::ffff: form.
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    if (isIPv4)
        address = QHostAddress(ipv4);
    return QStringLiteral("WSJT-X link program \"%1\" at %2 port %3")
        .arg(id.left(64), address.toString())
        .arg(datagram.senderPort());
}

void setDateTime(QSqlRecord &record, const char *column, const QDateTime &value)
{
    if (value.isValid())
        record.setValue(QLatin1String(column), value);
}

} // namespace

WsjtxUDPReceiver::WsjtxUDPReceiver(QObject *parent)
    : QObject(parent)
    , m_socket(new QUdpSocket(this))
{
    TUVO_TRACE_ENTRY;

    reloadSetting();
    connect(m_socket, &QUdpSocket::readyRead, this, &WsjtxUDPReceiver::readPendingDatagrams);
    connect(&m_contactMerger, &UpdatableSQLRecord::recordReady, this, &WsjtxUDPReceiver::contactReady);
}

WsjtxUDPReceiver::~WsjtxUDPReceiver() = default;

quint16 WsjtxUDPReceiver::getConfigPort()
{
    return quint16(LogParam::getNetworkWsjtxListenerPort(defaultPort));
}

// Savers only store the value. The port, multicast and highlight settings take effect at the next
// reloadSetting, while the forward list is read anew for every datagram.
bool WsjtxUDPReceiver::saveConfigPort(quint16 port)
{
    return LogParam::setNetworkWsjtxListenerPort(port);
}

QString WsjtxUDPReceiver::getConfigForwardAddresses()
{
    return LogParam::getNetworkWsjtxForwardAddrs();
}

bool WsjtxUDPReceiver::saveConfigForwardAddresses(const QString &addresses)
{
    return LogParam::setNetworkWsjtxForwardAddrs(addresses);
}

bool WsjtxUDPReceiver::getConfigMulticastJoin()
{
    return LogParam::getNetworkWsjtxMulticastJoin();
}

bool WsjtxUDPReceiver::saveConfigMulticastJoin(bool join)
{
    return LogParam::setNetworkWsjtxMulticastJoin(join);
}

QString WsjtxUDPReceiver::getConfigMulticastAddress()
{
    return LogParam::getNetworkWsjtxMulticastAddr();
}

bool WsjtxUDPReceiver::saveConfigMulticastAddress(const QString &address)
{
    return LogParam::setNetworkWsjtxMulticastAddr(address);
}

int WsjtxUDPReceiver::getConfigMulticastTTL()
{
    return LogParam::getNetworkWsjtxMulticastTTL();
}

bool WsjtxUDPReceiver::saveConfigMulticastTTL(int ttl)
{
    return LogParam::setNetworkWsjtxMulticastTTL(ttl);
}

bool WsjtxUDPReceiver::getConfigOutputColorCQSpot()
{
    return LogParam::getWsjtxOutputColorCQSpot();
}

bool WsjtxUDPReceiver::saveConfigOutputColorCQSpot(bool enabled)
{
    return LogParam::setWsjtxOutputColorCQSpot(enabled);
}

// Unknown modes keep 60 seconds. JT65 is matched as a substring, so "JT65A" also gives 60, and
// "FT4" gives 7.5.
float WsjtxUDPReceiver::modePeriodLength(const QString &mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode;

    float period = 60;
    if (mode == QLatin1String("FST4") || mode == QLatin1String("FT8") || mode == QLatin1String("MSK144"))
        period = 15;
    else if (mode == QLatin1String("FT4"))
        period = 7.5;
    else if (mode == QLatin1String("FT2"))
        period = 3.8f;
    else if (mode == QLatin1String("JT4") || mode == QLatin1String("JT9") || mode.contains(QLatin1String("JT65"))
             || mode == QLatin1String("QRA64") || mode == QLatin1String("ISCAT"))
        period = 60;
    else if (mode == QLatin1String("FST4W") || mode == QLatin1String("WSPR"))
        period = 120;

    qCDebug(lcRuntime) << "Period: " << period;
    return period;
}

void WsjtxUDPReceiver::reloadSetting()
{
    TUVO_TRACE_ENTRY;

    openPort();
    m_highlightOutput = getConfigOutputColorCQSpot();
}

void WsjtxUDPReceiver::openPort()
{
    TUVO_TRACE_ENTRY;

    // QUdpSocket refuses to bind a socket that is already bound, so the old binding is closed
    // first.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->close();
    // Cleared so that isOwnListener stops matching a group from the old binding, even when the new
    // bind fails.
    m_multicastGroup.clear();

    const quint16 port = getConfigPort();
    qCDebug(lcRuntime) << "Listen port" << port;
    const bool multicast = getConfigMulticastJoin();
    qCDebug(lcRuntime) << (multicast ? "Multicast" : "Unicast") << "enabled";

    if (!multicast) {
        // Unicast binds to Any, which covers IPv4 and IPv6, with the platform's default bind mode.
        if (m_socket->bind(QHostAddress::Any, port))
            qCDebug(lcRuntime) << "Listening on all interfaces";
        else
            qCWarning(lcRuntime) << "Cannot bind the Port for WSJTX" << m_socket->errorString();
        return;
    }

    // Multicast binds IPv4 only, with address sharing, so other listeners of the same group can
    // bind the same port.
    if (!m_socket->bind(QHostAddress::AnyIPv4, port,
                        QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        qCWarning(lcRuntime) << "Cannot bind the Port for WSJTX" << m_socket->errorString();
        return;
    }

    const QHostAddress group(getConfigMulticastAddress());
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        if (!iface.isValid())
            continue;
        const QNetworkInterface::InterfaceFlags flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) && !flags.testFlag(QNetworkInterface::CanMulticast))
            continue;
        // Each interface is joined separately, and the group is remembered once any single join
        // succeeds. A group address that does not parse fails every join.
        if (m_socket->joinMulticastGroup(group, iface)) {
            qCDebug(lcRuntime) << "Joined interface: " << iface.humanReadableName() << "; Address" << group;
            m_multicastGroup = group;
        } else {
            qCWarning(lcRuntime) << "Cannot join the Multicast address" << iface.humanReadableName()
                                 << "; Address" << group;
        }
    }
    // The TTL applies to multicast datagrams this socket sends.
    m_socket->setSocketOption(QAbstractSocket::MulticastTtlOption, getConfigMulticastTTL());
}

void WsjtxUDPReceiver::readPendingDatagrams()
{
    TUVO_TRACE_ENTRY;

    // Drains every queued datagram in one readyRead; an invalid datagram ends this round.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid())
            break;
        const QByteArray data = datagram.data();
        qCDebug(lcRuntime) << "Received from" << datagram.senderAddress();

        const WsjtxMessage::Header header = WsjtxMessage::readHeader(data);
        if (!header.valid) {
            // Anyone can send to the port: only a sender speaking the protocol becomes the
            // peer that replies and highlights go to.
            qCDebug(lcRuntime) << "Invalid wsjtx magic";
            continue;
        }
        // Replaced by every valid sender, so replies and highlights go to whichever program spoke
        // last.
        m_peerAddress = datagram.senderAddress();
        m_peerPort = quint16(datagram.senderPort());

        qCDebug(lcRuntime) << "WSJT mtype << " << header.type << " schema " << header.schema;
        // Every valid datagram is forwarded before it is read, whatever its type, unknown types
        // included.
        forwardDatagram(data);

        switch (header.type) {
        case WsjtxMessage::Status: {
            const WsjtxStatus status = WsjtxMessage::readStatus(data);
            qCDebug(lcRuntime).noquote() << status.toString();
            emit statusReceived(status);
            break;
        }
        case WsjtxMessage::Decode: {
            const WsjtxDecode decode = WsjtxMessage::readDecode(data);
            qCDebug(lcRuntime).noquote() << decode.toString();
            emit decodeReceived(decode);
            break;
        }
        case WsjtxMessage::QSOLogged: {
            const WsjtxLog log = WsjtxMessage::readLog(data);
            if (WsjtxMessage::isJTDX(log.id))
                qCDebug(lcRuntime) << "JTDX detected - adding Timezone information";
            qCDebug(lcRuntime).noquote() << log.toString();
            // Overwritten by each logged message; refusal warnings in contactReady name this last
            // sender.
            m_contactSender = senderName(log.id, datagram);
            insertContact(log);
            break;
        }
        case WsjtxMessage::LoggedADIF: {
            const WsjtxLogADIF log = WsjtxMessage::readLogADIF(data);
            qCDebug(lcRuntime).noquote() << log.toString();
            m_contactSender = senderName(log.id, datagram);
            insertContact(log);
            break;
        }
        default:
            break;
        }
    }
}

bool WsjtxUDPReceiver::isOwnListener(const QHostAddress &address, quint16 port) const
{
    if (m_socket->state() != QAbstractSocket::BoundState || port != m_socket->localPort())
        return false;
    if (address.isLoopback() || address.isEqual(QHostAddress::AnyIPv4)
        || address.isEqual(QHostAddress::AnyIPv6))
        return true;
    if (!m_multicastGroup.isNull() && address.isEqual(m_multicastGroup))
        return true;
    const QList<QHostAddress> own = QNetworkInterface::allAddresses();
    for (const QHostAddress &ownAddress : own) {
        // Mapped and plain IPv4 forms compare equal, so either form of an interface address
        // matches.
        if (address.isEqual(ownAddress, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    }
    return false;
}

void WsjtxUDPReceiver::forwardDatagram(const QByteArray &datagram)
{
    TUVO_TRACE_ENTRY;

    // Read from the settings on every datagram; an empty list forwards nothing.
    const QString addresses = getConfigForwardAddresses();
    if (addresses.isEmpty())
        return;

    const HostsPortString hosts(addresses);
    const QList<HostPortAddress> targets = hosts.getAddrList();
    for (const HostPortAddress &target : targets) {
        // A target that is this very socket would send every datagram round for ever.
        if (isOwnListener(target, target.getPort())) {
            // Warns once per distinct list: the same list keeps skipping silently, while an edited
            // list that still loops warns again.
            if (m_warnedForwardList != addresses) {
                qCWarning(lcRuntime) << "Forwarding address is the WSJTX listening port itself - skipping"
                                     << target << target.getPort();
                m_warnedForwardList = addresses;
            }
            continue;
        }
        // A fresh, unbound socket is used for each target, so forwarded copies leave from a
        // temporary port rather than the listening one.
        QUdpSocket forwarder;
        qCDebug(lcRuntime) << "Sending to " << target << target.getPort();
        forwarder.writeDatagram(datagram, target, target.getPort());
    }
}

void WsjtxUDPReceiver::insertContact(WsjtxLog log)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams).noquote() << log.toString();

    QSqlRecord record = emptyContactRecord();

    // txFreq is in Hz and the column is in MHz, so 14074000 Hz is stored as 14.074; the band comes
    // from that MHz value.
    const double freq = double(log.txFreq) / 1000000.0;
    record.setValue(QStringLiteral("freq"), freq);
    record.setValue(QStringLiteral("band"), BandPlan::freq2Band(freq).name);

    setText(record, "callsign", log.dxCall);
    setText(record, "rst_rcvd", log.rprtRcvd);
    setText(record, "rst_sent", log.rprtSent);
    // Two forms are kept: the accent-free one in name and the original in name_intl.
    if (!log.name.isEmpty()) {
        record.setValue(QStringLiteral("name"), Data::removeAccents(log.name));
        record.setValue(QStringLiteral("name_intl"), log.name);
    }
    setText(record, "gridsquare", log.dxGrid);
    if (!log.mode.isEmpty()) {
        // The upper-cased mode is looked up in the legacy-mode table. A hit stores the returned
        // mode and submode pair; a miss stores the mode as sent, with an empty but non-NULL
        // submode.
        const QString mode = log.mode.toUpper();
        const std::pair<QString, QString> legacy = Data::instance()->legacyMode(mode);
        if (!legacy.first.isEmpty()) {
            record.setValue(QStringLiteral("mode"), legacy.first);
            record.setValue(QStringLiteral("submode"), legacy.second);
        } else {
            record.setValue(QStringLiteral("mode"), mode);
            record.setValue(QStringLiteral("submode"), QStringLiteral(""));
        }
    }
    setDateTime(record, "start_time", log.timeOn);
    setDateTime(record, "end_time", log.timeOff);
    if (!log.comments.isEmpty()) {
        record.setValue(QStringLiteral("comment"), Data::removeAccents(log.comments));
        record.setValue(QStringLiteral("comment_intl"), log.comments);
    }
    setText(record, "stx_string", log.exchSent);
    setText(record, "srx_string", log.exchRcvd);
    setText(record, "prop_mode", log.propMode);
    setText(record, "tx_pwr", log.txPwr);
    if (!log.opCall.isEmpty())
        record.setValue(QStringLiteral("operator"), Data::removeAccents(log.opCall));
    setText(record, "my_gridsquare", log.myGrid);
    setText(record, "station_callsign", log.myCall);

    m_contactMerger.updateRecord(record);
}

void WsjtxUDPReceiver::insertContact(WsjtxLogADIF log)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams).noquote() << log.toString();

    QSqlRecord record = emptyContactRecord();
    // readAdif fills the record; a non-empty result is the refusal reason, and the contact goes no
    // further.
    const QString refusal = ContactRecordBuilder::readAdif(log.logAdif, record);
    if (!refusal.isEmpty()) {
        qCWarning(lcRuntime).noquote() << "Contact from" << m_contactSender << "refused -" << refusal;
        return;
    }

    // The sending program's QSL-sent flags say nothing about this log's own uploads.
    for (const char *column : {"qsl_sent", "lotw_qsl_sent", "eqsl_qsl_sent"})
        record.remove(record.indexOf(QLatin1String(column)));

    m_contactMerger.updateRecord(record);
}

void WsjtxUDPReceiver::contactReady(QSqlRecord record)
{
    TUVO_TRACE_ENTRY;

    // Checked once the two messages of a contact have met: either may lack what the other has.
    QString refusal = ExternalContactCheck::refusal(record);
    // limitValues runs only when the external check has passed, and either non-empty reason stops
    // the contact before addContact.
    if (refusal.isEmpty())
        refusal = ContactRecordBuilder::limitValues(record);
    if (!refusal.isEmpty()) {
        qCWarning(lcRuntime).noquote() << "Contact from" << m_contactSender << "refused -" << refusal;
        return;
    }
    emit addContact(record);
}

void WsjtxUDPReceiver::flushPendingContact()
{
    TUVO_TRACE_ENTRY;
    m_contactMerger.emitStoreRecord();
}

void WsjtxUDPReceiver::sendReply(WsjtxEntry entry)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams).noquote() << entry.decode.toString();
    qCDebug(lcRuntime) << "Sending to" << m_peerAddress;
    // A null address means no valid datagram has arrived since start-up.
    if (m_peerAddress.isNull())
        return;   // nobody has spoken to us yet

    // Sent from the listening socket, so the peer sees the reply come from the port it sends to.
    m_socket->writeDatagram(WsjtxMessage::replyMessage(entry.decode), m_peerAddress, m_peerPort);
}

void WsjtxUDPReceiver::sendHighlightCallsign(WsjtxEntry entry)
{
    TUVO_TRACE_ENTRY;

    // The status colour is looked up with an invalid default; an invalid or fully transparent
    // colour is sent as two invalid colours instead.
    const QColor background = Data::statusToColor(entry.status, false, QColor());
    if (background.isValid() && background.alpha() != 0)
        sendHighlightCallsignColor(entry, Data::textColorForBackground(background, QColor(), QColor()),
                                   background, true);
    else
        sendHighlightCallsignColor(entry, QColor(), QColor(), true);
}

void WsjtxUDPReceiver::sendClearHighlightCallsign(WsjtxEntry entry)
{
    TUVO_TRACE_ENTRY;
    sendHighlightCallsignColor(entry, QColor(), QColor(), true);
}

void WsjtxUDPReceiver::sendClearAllHighlightCallsign()
{
    TUVO_TRACE_ENTRY;

    // A default entry has an empty decode id, so the message carries an empty id text, and
    // highlightLast is false here.
    WsjtxEntry entry;
    entry.callsign = QStringLiteral("CLEARALL!");
    sendHighlightCallsignColor(entry, QColor(), QColor(), false);
}

void WsjtxUDPReceiver::sendHighlightCallsignColor(const WsjtxEntry &entry, const QColor &fgColor,
                                                  const QColor &bgColor, bool highlightLast)
{
    TUVO_TRACE_ENTRY;

    // The flag comes from the settings read at the last reloadSetting; when it is off, even clears
    // are not sent.
    if (!m_highlightOutput) {
        qCDebug(lcRuntime) << "HighlightCallsign is disabled";
        return;
    }

    qCDebug(lcParams).noquote() << entry.decode.toString() << fgColor.name(QColor::HexArgb)
                                << bgColor.name(QColor::HexArgb) << highlightLast;
    qCDebug(lcRuntime) << "Sending to" << m_peerAddress;
    if (m_peerAddress.isNull())
        return;

    // The colour order swaps here: this method takes foreground first, while the message builder
    // takes background first.
    m_socket->writeDatagram(WsjtxMessage::highlightCallsignMessage(entry.decode.id, entry.callsign, bgColor,
                                                                   fgColor, highlightLast),
                            m_peerAddress, m_peerPort);
}

#include "moc_wsjtxudpreceiver.cpp"
