/*
 * Checks and splits a cluster server string of the form "[user@]host:port", where host is an IPv4
 * address or a host name. One pattern, built once, checks the form, and portOf checks the port
 * range; a string counts as valid only when both agree. The constructor fills the username,
 * hostname and port only for a valid string, using the default username when no "user@" is given.
 * getPasswordStorageKey joins hostname and port, and gives an empty key for an invalid string.
 */
#include "data/dxserverstring.h"

#include <QRegularExpression>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.dxserverstring")

namespace {

const QRegularExpression &sharedServerStringRegEx()
{
    // Built and optimised once on first use, and then shared by every check and by
    // serverStringRegEx.
    static const QRegularExpression regEx = [] {
        QRegularExpression re(
            QStringLiteral("^([a-z0-9\\-._~%!$&'()*+,;=]+@)?(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}"
                           "(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?):([0-9]{1,5})$"
                           "|^([a-z0-9\\-._~%!$&'()*+,;=]+@)?(([a-zA-Z0-9]|[a-zA-Z0-9][a-zA-Z0-9\\-]*[a-zA-Z0-9])\\.)*"
                           "([A-Za-z]|[A-Za-z][A-Za-z0-9\\-]*[A-Za-z0-9]):([0-9]{1,5})$"),
            QRegularExpression::CaseInsensitiveOption);
        re.optimize();
        return re;
    }();
    return regEx;
}

// The port after the last ':' when it lies in 1..65535, else 0. The pattern has already made
// sure it is one to five digits.
int portOf(const QString &serverString)
{
    // "ops@cluster:7300" gives 7300 after the last ':'; "cluster:70000" gives 70000, which is out
    // of range and so returns 0.
    const int port = QStringView(serverString).mid(serverString.lastIndexOf(QLatin1Char(':')) + 1).toInt();
    return (port >= 1 && port <= 65535) ? port : 0;
}

} // namespace

DxServerString::DxServerString(const QString &serverString, const QString &defaultUsername)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << serverString << defaultUsername;

    if (!isValidServerString(serverString))
        return;

    const QStringList parts = serverString.split(QLatin1Char(':'));
    const QString &userHost = parts.at(0);
    // The user part may hold no ':', so parts.at(0) is the whole "user@host". For "ops@cluster"
    // the username is "ops" and the hostname is "cluster".
    const qsizetype at = userHost.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        m_username = userHost.left(at);
        m_hostname = userHost.mid(at + 1);
    } else {
        m_username = defaultUsername;
        m_hostname = userHost;
    }
    m_port = portOf(serverString);
    m_valid = true;
}

QString DxServerString::getPasswordStorageKey() const
{
    TUVO_TRACE_ENTRY;

    if (!m_valid)
        return QString();
    // The username plays no part: "ops@cluster:7300" and "cluster:7300" both give "cluster:7300".
    return m_hostname + QLatin1Char(':') + QString::number(m_port);
}

bool DxServerString::isValidServerString(const QString &serverString)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << serverString;

    // A 16-bit socket port would wrap larger numbers onto another server's port.
    const bool valid = sharedServerStringRegEx().match(serverString).hasMatch() && portOf(serverString) != 0;
    qCDebug(lcRuntime) << "valid:" << valid;
    return valid;
}

QRegularExpression DxServerString::serverStringRegEx()
{
    return sharedServerStringRegEx();
}
