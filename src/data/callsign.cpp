/*
 * Splits a callsign into host prefix, base, base prefix, number and suffix with one shared regular
 * expression, then derives the WPX prefix from those parts. The constructor fills every field
 * once, and getWPXPrefix only reads them afterwards.
 */
#include "data/callsign.h"

#include <QRegularExpression>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.callsign")

namespace {

// Compiled once and shared: every keystroke in the callsign field and every spot parses one.
const QRegularExpression &sharedCallsignRegEx()
{
    static const QRegularExpression regEx = [] {
        QRegularExpression re(Callsign::callsignRegExString(),
                              QRegularExpression::CaseInsensitiveOption);
        re.optimize(); // compile now, before threads share it
        return re;
    }();
    return regEx;
}

} // namespace

const QStringList Callsign::secondarySuffixes = {
    QStringLiteral("A"), QStringLiteral("AM"), QStringLiteral("M"),
    QStringLiteral("MM"), QStringLiteral("P"), QStringLiteral("QRP"),
    QStringLiteral("R"), QStringLiteral("B"), QStringLiteral("LGT"),
};

Callsign::Callsign(const QString &callsign, QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    // Upper-casing first makes every captured part upper case, even though the pattern itself
    // ignores case.
    const QString upper = callsign.toUpper();
    const QRegularExpressionMatch match = sharedCallsignRegEx().match(upper);
    // On no match every part stays empty and m_valid stays false.
    if (!match.hasMatch())
        return;

    m_valid = true;
    // Group 1 is the host with its slash, 6 the letters after the number and 7 the suffix with its
    // slash; only 2, 3, 4, 5 and 8 are kept. "DL/OK1ABC" gives host DL, base OK1ABC, prefix OK,
    // number 1.
    m_hostPrefix = match.captured(2);
    m_base = match.captured(3);
    m_basePrefix = match.captured(4);
    m_basePrefixNumber = match.captured(5);
    m_suffix = match.captured(8);

    qCDebug(lcRuntime) << "Host:" << m_hostPrefix << "Base:" << m_base << "Suffix:" << m_suffix;
}

QString Callsign::callsignRegExString()
{
    return QStringLiteral("^(([A-Z0-9]+)[\\/])?(([A-Z][0-9]|[A-Z]{1,2}|[0-9][A-Z])([0-9]|[0-9]+)([A-Z]+))([\\/]([A-Z0-9]+))?");
}

QRegularExpression Callsign::callsignRegEx()
{
    // A copy shares the compiled pattern.
    return sharedCallsignRegEx();
}

QString Callsign::getWPXPrefix() const
{
    TUVO_TRACE_ENTRY;

    if (!m_valid)
        return QString();

    if (m_hostPrefix.isEmpty() && m_suffix.isEmpty())
        return m_basePrefix + m_basePrefixNumber;

    // A host prefix wins over any suffix: "DL/OK1ABC" gives "DL0", and a host ending in a digit is
    // returned unchanged.
    if (!m_hostPrefix.isEmpty()) {
        if (m_hostPrefix.back().isDigit())
            return m_hostPrefix;
        return m_hostPrefix + QLatin1Char('0');
    }

    // Only a suffix.
    if (m_suffix.size() == 1) {
        // A single digit replaces the number, so "OK1ABC/3" gives "OK3"; a single letter such as
        // /P keeps "OK1".
        if (m_suffix.front().isDigit())
            return m_basePrefix + m_suffix;
        return m_basePrefix + m_basePrefixNumber;
    }

    if (secondarySuffixes.contains(m_suffix))
        return m_basePrefix + m_basePrefixNumber;

    // A suffix made only of digits, such as "/12", keeps the base prefix and number.
    bool isNumber = false;
    m_suffix.toInt(&isNumber, 10);
    if (isNumber)
        return m_basePrefix + m_basePrefixNumber;

    // Any other suffix counts as a location prefix, with "0" added when it ends in a letter.
    if (m_suffix.back().isDigit())
        return m_suffix;

    return m_suffix + QLatin1Char('0');
}

#include "moc_callsign.cpp"
