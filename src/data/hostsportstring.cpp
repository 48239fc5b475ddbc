#include "data/hostsportstring.h"

#include <QNetworkInterface>
#include <QRegularExpression>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.hostsportstring")

HostPortAddress::HostPortAddress(const QString &address, quint16 port)
    : QHostAddress(address)
    , m_port(port)
{
}

HostPortAddress::HostPortAddress(const QHostAddress &address, quint16 port)
    : QHostAddress(address)
    , m_port(port)
{
}

bool HostPortAddress::operator==(const HostPortAddress &other) const
{
    // Same address on another port is a different entry.
    return QHostAddress::operator==(other) && m_port == other.m_port;
}

HostsPortString::HostsPortString(const QString &addressList, QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << addressList;

    if (addressList.isEmpty())
        return;

    // Empty parts from doubled blanks are kept; they fail the colon check below and are skipped
    // with a log line.
    const QStringList entries = addressList.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (const QString &entry : entries) {
        qCDebug(lcRuntime).noquote().nospace() << "Processing address " << entry;

        const QStringList parts = entry.split(QLatin1Char(':'), Qt::KeepEmptyParts);
        // An address containing colons of its own splits into more than two parts and is skipped.
        if (parts.size() != 2) {
            qCInfo(lcRuntime).noquote().nospace() << "Malformed address " << entry << " - skipping";
            continue;
        }

        bool ok = false;
        const uint port = parts.at(1).toUInt(&ok, 10);
        // Port 0 is no destination, and a 16-bit socket port would wrap larger numbers onto
        // another port.
        if (!ok || port == 0 || port > 65535) {
            qCInfo(lcRuntime).noquote().nospace()
                << "Malformed port " << parts.at(1) << " for address " << entry << " - skipping";
            continue;
        }

        qCDebug(lcRuntime).noquote() << "Adding address" << entry;
        // The address text itself is not checked here, only the port.
        m_addrList.append(HostPortAddress(parts.at(0), static_cast<quint16>(port)));
    }
}

bool HostsPortString::hasLocalIPWithPort(int port) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << port;

    QList<QHostAddress> myAddresses = QNetworkInterface::allAddresses();
    myAddresses.append(QHostAddress(QStringLiteral("0.0.0.0")));
    qCDebug(lcRuntime) << "My IPs:" << myAddresses;

    for (const QHostAddress &address : std::as_const(myAddresses)) {
        if (m_addrList.contains(HostPortAddress(address, static_cast<quint16>(port))))
            return true;
    }
    return false;
}

QRegularExpression HostsPortString::hostsPortRegEx()
{
    // The port is what the parser takes: one to five digits (leading zeros allowed) giving
    // 1 to 65535, and all of the digits that follow the colon.
    static const QRegularExpression regEx = [] {
        // Each entry is a dotted IPv4 address with four octets 0-255, a colon and a port,
        // optionally followed by whitespace; one or more entries fill the whole text.
        QRegularExpression re(QStringLiteral(
            "^((((25[0-5]|(2[0-4]|1[0-9]|[1-9]|)[0-9])\\.?\\b){4}):"
            "(?=[0-9]{1,5}(?![0-9]))0*(6553[0-5]|655[0-2][0-9]|65[0-4][0-9]{2}|6[0-4][0-9]{3}"
            "|[1-5][0-9]{4}|[1-9][0-9]{0,3})(?![0-9])\\s*)+$"));
        // Compiled once now rather than on first match.
        re.optimize();
        return re;
    }();
    return regEx;
}

#include "moc_hostsportstring.cpp"
