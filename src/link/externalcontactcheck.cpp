/*
 * Checks a record that another program handed over before it may be stored, and names the first
 * thing that rules it out, tested in a fixed order: callsign, start time, band or frequency, then
 * mode. Any text from the sender that goes into a reason first passes through visible(). The mode
 * lookup reads the modes table on the default connection and does not open that connection.
 */
#include "link/externalcontactcheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/bandplan.h"

namespace {

// ADIF's earliest contact date.
const QDate earliestContact(1930, 1, 1);

// A text from the sender as the log line shows it: cut short, and every character that is not
// printable ASCII (a tab, a replacement character) written as \uXXXX, so that it can be seen.
QString visible(const QString &text)
{
    // The cut counts the sender's characters before escaping, so the result can be longer than 32
    // (a tab alone becomes six characters).
    constexpr qsizetype shown = 32;
    QString out;
    for (const QChar c : text.left(shown)) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
        else
            out += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
    }
    if (text.size() > shown)
        out += QStringLiteral("...");
    return out;
}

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
    // Converted first so that the date and the one-day bound are both judged in UTC.
    startTime = startTime.toUTC();
    // A day of grace for a sender whose clock runs ahead.
    if (startTime.date() < earliestContact || startTime > now.addDays(1))
        return QStringLiteral("start time %1 is no date of a contact")
            .arg(startTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));

    const QString band = record.value(QStringLiteral("band")).toString().trimmed();
    const double freq = record.value(QStringLiteral("freq")).toDouble();
    // Either is enough: a band the plan names, or a positive frequency the plan maps to a band
    // (band "" with 14.074 passes when the plan covers it).
    const bool bandKnown = !band.isEmpty() && !BandPlan::bandName2Band(band).name.isEmpty();
    if (!bandKnown && (freq <= 0 || BandPlan::freq2Band(freq).name.isEmpty())) {
        // Only when both are absent does it say so; otherwise the refusal quotes what was sent.
        if (band.isEmpty() && freq <= 0)
            return QStringLiteral("no band and no frequency");
        return QStringLiteral("no band known for band \"%1\" and frequency %2 MHz").arg(visible(band)).arg(freq);
    }

    const QString mode = record.value(QStringLiteral("mode")).toString();
    if (mode.isEmpty())
        return QStringLiteral("no mode");
    if (!isKnownMode(mode))
        return QStringLiteral("mode \"%1\" is no known mode or submode").arg(visible(mode));
    return QString();
}

bool ExternalContactCheck::isKnownMode(const QString &mode)
{
    const QString name = mode.toUpper();
    if (name.trimmed().isEmpty())
        return false;
    // A connection that is not open, or a failed query, makes every mode unknown.
    QSqlQuery query(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    if (!query.exec(QStringLiteral("SELECT name, submodes FROM modes")))
        return false;
    while (query.next()) {
        if (query.value(0).toString().toUpper() == name)
            return true;
        // Invalid JSON or a non-array gives an empty array, so only the mode's own name can match.
        const QJsonArray submodes = QJsonDocument::fromJson(query.value(1).toString().toUtf8()).array();
        for (const QJsonValue &submode : submodes) {
            if (submode.toString().toUpper() == name)
                return true;
        }
    }
    return false;
}

bool ExternalContactCheck::isPlausibleCallsign(const QString &callsign)
{
    if (callsign.isEmpty() || callsign.size() > maxCallsignLength)
        return false;
    bool letter = false;
    bool digit = false;
    for (const QChar c : callsign) {
        // Tested before isLetter(), which would also accept non-Latin letters and digits.
        if (c.unicode() >= 0x80)
            return false;
        if (c.isLetter())
            letter = true;
        else if (c.isDigit())
            digit = true;
        else if (c != QLatin1Char('/'))
            return false;
    }
    // "DL1ABC" passes, while "QRP" and "1234" both fail.
    return letter && digit;
}
