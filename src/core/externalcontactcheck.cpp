/*
 * Checks a record passed in by another program on two fields only. The callsign must be present
 * and plausible, and start_time must be a valid time between 1930 and one day after now, judged in
 * UTC.
 */
#include "core/externalcontactcheck.h"

#include <QSqlRecord>

namespace {

// ADIF's earliest contact date.
const QDate earliestContact(1930, 1, 1);

} // namespace

QString ExternalContactCheck::refusal(const QSqlRecord &record, const QDateTime &now)
{
    const QString callsign = record.value(QStringLiteral("callsign")).toString();
    if (callsign.isEmpty())
        return QStringLiteral("no callsign");
    if (!isPlausibleCallsign(callsign))
        return QStringLiteral("callsign is not a callsign (%1 characters)").arg(callsign.size());

    const QVariant start = record.value(QStringLiteral("start_time"));
    QDateTime startTime = start.toDateTime();
    if (start.isNull() || !startTime.isValid())
        return QStringLiteral("no valid start time");
    // Compared as UTC: 1930-01-01 00:30 at UTC+1 becomes 1929-12-31 23:30 UTC and is refused.
    startTime = startTime.toUTC();
    // A day of grace for a sender whose clock runs ahead.
    if (startTime.date() < earliestContact || startTime > now.addDays(1))
        return QStringLiteral("start time %1 is no date of a contact")
            .arg(startTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return QString();
}

bool ExternalContactCheck::isPlausibleCallsign(const QString &callsign)
{
    if (callsign.isEmpty() || callsign.size() > maxCallsignLength)
        return false;
    bool letter = false;
    bool digit = false;
    for (const QChar c : callsign) {
        // Non-ASCII is refused first, since isLetter alone would accept letters of any script.
        if (c.unicode() >= 0x80)
            return false;
        if (c.isLetter())
            letter = true;
        else if (c.isDigit())
            digit = true;
        else if (c != QLatin1Char('/'))
            return false;
    }
    // "DL1ABC/P" passes; "QRP" (no digit) and "1234" (no letter) fail.
    return letter && digit;
}
