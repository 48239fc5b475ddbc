/*
 * Checks each value of a callbook answer by the kind of field it is and empties the ones that
 * fail. A fixed table pairs a member pointer of the answer with a name for the log and a kind.
 * checked copies the answer, walks the table, skips empty values and passes the rest to
 * checkedValue. checkedValue first rejects anything that is not plain text, then applies the check
 * of the kind: zone numbers, ranges, locator pattern, entity look-up or past dates. The entity
 * check queries the entity table on the default database connection.
 */
#include "service/callbookanswercheck.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "data/data.h"
#include "data/dxccentitysql.h"
#include "data/gridsquare.h"

TUVO_LOGGING_MODULE("tuvo.service.callbookanswercheck")

namespace {

using R = CallbookResponseData;

// Picks the check checkedValue applies after the plain-text test; Text needs nothing more.
enum class Kind
{
    Text,
    CqZone,
    ItuZone,
    Locator,
    Latitude,
    Longitude,
    Entity,
    Year,
    YearOrDate,
};

struct Field
{
    // A pointer to member, so checked reaches each field as result.*field.member and writes the
    // kept value back in place.
    QString R::*member;
    const char *name;
    Kind kind;
};

// Every field but the callsign, in the record's order.
constexpr Field fields[] = {
    {&R::nick, "nick", Kind::Text},           {&R::qth, "qth", Kind::Text},
    {&R::gridsquare, "gridsquare", Kind::Locator}, {&R::qsl_via, "qsl_via", Kind::Text},
    {&R::cqz, "cqz", Kind::CqZone},           {&R::ituz, "ituz", Kind::ItuZone},
    {&R::dok, "dok", Kind::Text},             {&R::iota, "iota", Kind::Text},
    {&R::email, "email", Kind::Text},         {&R::dxcc, "dxcc", Kind::Entity},
    {&R::name_fmt, "name_fmt", Kind::Text},   {&R::fname, "fname", Kind::Text},
    {&R::lname, "lname", Kind::Text},         {&R::addr1, "addr1", Kind::Text},
    {&R::us_state, "us_state", Kind::Text},   {&R::zipcode, "zipcode", Kind::Text},
    {&R::country, "country", Kind::Text},     {&R::latitude, "latitude", Kind::Latitude},
    {&R::longitude, "longitude", Kind::Longitude}, {&R::county, "county", Kind::Text},
    {&R::licyear, "licyear", Kind::YearOrDate}, {&R::utcoffset, "utcoffset", Kind::Text},
    {&R::eqsl, "eqsl", Kind::Text},           {&R::pqsl, "pqsl", Kind::Text},
    {&R::born, "born", Kind::Year},           {&R::lotw, "lotw", Kind::Text},
    {&R::url, "url", Kind::Text},             {&R::image_url, "image_url", Kind::Text},
};

// No control character, line or paragraph separator, object placeholder or half of a
// surrogate pair, and nothing a rich-text reader would take for a tag.
bool isPlainText(const QString &value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A complete surrogate pair is one character outside the Basic Multilingual Plane and
        // passes, so the low half is skipped with it. A lone half reaches the switch as
        // Other_Surrogate and fails.
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Other_Surrogate:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
        // This character's category is none of those above, so it needs a test of its own.
        if (c == QChar::ObjectReplacementCharacter)
            return false;
    }
    return !HtmlText::hasMarkup(value);
}

// A whole number written with digits only, within [minimum, maximum]; as a plain number, or
// null.
QString number(const QString &value, int minimum, int maximum)
{
    // The pattern rejects signs, spaces and decimals before toInt, and four digits keep the number
    // far from int overflow. "05" matches and comes back as "5"; "-3" and "5.0" fail.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (!digits.match(value).hasMatch())
        return QString();
    const int number = value.toInt();
    // Out of range gives a null string, which checkedValue and checked treat as a failure, unlike
    // an empty one.
    return number >= minimum && number <= maximum ? QString::number(number) : QString();
}

bool inRange(const QString &value, double limit)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) && number >= -limit && number <= limit;
}

// A current entity of the log's entity list: a station heard today lies in no deleted one.
bool isCurrentEntity(int id)
{
    // A default QSqlQuery runs on the default connection.
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("SELECT 1 FROM ") + DxccEntitySql::table()
                       + QStringLiteral(" WHERE id = :id AND deleted = 0"))) {
        qCWarning(lcRuntime) << "Cannot prepare the entity look-up -" << query.lastError().text();
        // A look-up that cannot run counts as not current, so the value is emptied rather than
        // kept unchecked.
        return false;
    }
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot look the entity up -" << query.lastError().text();
        return false;
    }
    return query.next();
}

// A year or a day from 1900 to today (UTC).
bool isPastYear(int year)
{
    // The upper bound is the current UTC year, so it moves with the clock.
    return year >= 1900 && year <= QDateTime::currentDateTimeUtc().date().year();
}

bool isYear(const QString &value)
{
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    return year.match(value).hasMatch() && isPastYear(value.toInt());
}

bool isYearOrDate(const QString &value)
{
    if (isYear(value))
        return true;
    static const QRegularExpression isoDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    if (!isoDate.match(value).hasMatch())
        return false;
    // The pattern only fixes the shape; fromString rejects an impossible day, such as month 13 or
    // day 31 of a 30-day month.
    const QDate date = QDate::fromString(value, Qt::ISODate);
    // A later day of the current year passes the year test, so the date is also compared with
    // today.
    return date.isValid() && isPastYear(date.year()) && date <= QDateTime::currentDateTimeUtc().date();
}

// The value as it may be used, or null when it fails its check. Entity 0 is the services' "no
// entity" (maritime mobile, say): empty, but not a fault.
QString checkedValue(const QString &value, Kind kind)
{
    // Runs before the kind's check, so even a Text field holding a control character is emptied.
    if (!isPlainText(value))
        return QString();
    switch (kind) {
    case Kind::Text:
        return value;
    case Kind::CqZone:
        return number(value, Data::getCQZMin(), Data::getCQZMax());
    case Kind::ItuZone:
        return number(value, Data::getITUZMin(), Data::getITUZMax());
    case Kind::Locator:
        return Gridsquare::gridRegEx().match(value).hasMatch() ? value : QString();
    case Kind::Latitude:
        return inRange(value, 90.0) ? value : QString();
    case Kind::Longitude:
        return inRange(value, 180.0) ? value : QString();
    case Kind::Entity: {
        // An empty but non-null string, so checked empties the value without a warning. "00" does
        // not match here; number gives 0, out of range, and it warns.
        if (value == QLatin1String("0"))
            return QStringLiteral("");
        const QString id = number(value, 1, 9999);
        // The normalised id is kept: "0291" comes back as "291".
        return !id.isNull() && isCurrentEntity(id.toInt()) ? id : QString();
    }
    case Kind::Year:
        return isYear(value) ? value : QString();
    case Kind::YearOrDate:
        return isYearOrDate(value) ? value : QString();
    }
    // Reached only for a value outside the enum; null, so the field is emptied.
    return QString();
}

} // namespace

CallbookResponseData CallbookAnswerCheck::checked(const CallbookResponseData &answer, const QString &service)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << answer.call << service;

    // A copy, so call and any member missing from the table pass unchanged.
    CallbookResponseData result = answer;
    for (const Field &field : fields) {
        QString &value = result.*field.member;
        // Empty values are neither checked nor logged.
        if (value.isEmpty())
            continue;
        const QString kept = checkedValue(value, field.kind);
        if (kept.isNull()) {
            // The value is the service's; quoted, so a control character shows as an escape.
            qCWarning(lcRuntime) << "Left out an invalid callbook value - service" << service << "callsign"
                                 << answer.call << "field" << field.name << "value" << value.left(80);
        }
        // Writes through the reference into result, so the next field sees the updated copy.
        value = kept.isNull() ? QString() : kept;
    }
    return result;
}
