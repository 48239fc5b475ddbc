/*
 * Loads, saves and evaluates one alert rule held as a row of alert_rules. load reads the columns
 * by name into the public fields and compiles the callsign and comment patterns
 * case-insensitively; save writes the same columns back, keyed by rule name. Both match overloads
 * first run matchCommon, a chain of tests on source, country, zones, award flags, log status, list
 * texts and clubs that stops at the first failure, and then matchPatterns on the callsign and the
 * comment or decoded message. A rule matches only after a successful load and only while enabled.
 */
#include "link/alertrule.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "core/debuglog.h"
#include "data/bandplan.h"
#include "data/dxspot.h"
#include "link/spotalert.h"
#include "link/wsjtxentry.h"

// The rules belong to the evaluator's log.
TUVO_LOGGING_MODULE("tuvo.ui.alertevaluator")

namespace {

// Selects every value, both as a whole list text and as the single club item.
const QString anyValue = QStringLiteral("*");

// Whether a list text ("*" or "NOTHING|item|item...") selects value. Items are compared
// whole: a plain substring search would let "|6m" fire inside "NOTHING|6mm". An empty value
// passes any list that holds an item unless emptyFails.
bool listSelects(const QString &list, const QString &value, bool emptyFails)
{
    if (list == anyValue)
        return true;
    // An empty value is judged by the list alone: "NOTHING" passes nothing, "NOTHING|20m" passes
    // unless emptyFails.
    if (value.isEmpty())
        return !emptyFails && list.contains(QLatin1Char('|'));
    const qsizetype length = value.size();
    qsizetype from = 0;
    // Example: value "6m" in "NOTHING|6m|20m" is found at 8, with '|' at 7 and at 10, so true; in
    // "NOTHING|6mm" it is found at 8 but followed by 'm', the search resumes at 9, finds nothing
    // and returns false.
    while ((from = list.indexOf(value, from)) >= 0) {
        const qsizetype end = from + length;
        // A hit at position 0 never counts, because it is not preceded by '|'.
        if (from > 0 && list.at(from - 1) == QLatin1Char('|')
            && (end == list.size() || list.at(end) == QLatin1Char('|')))
            return true;
        // Moving on by a single place also finds occurrences that overlap the rejected one.
        ++from;
    }
    return false;
}

bool patternFinds(const QRegularExpression &re, const QString &text)
{
    // A pattern that does not compile never matches; asking it would only log a warning.
    if (!re.isValid())
        return false;
    // An empty pattern places no restriction, so a rule without a callsign or comment pattern
    // passes this step.
    if (re.pattern().isEmpty())
        return true;
    return re.match(text).hasMatch();
}

} // namespace

AlertRule::AlertRule(QObject *parent)
    : QObject(parent)
{
}

bool AlertRule::load(const QString &name)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name;

    QSqlQuery query;
    if (!query.prepare(QStringLiteral(
            "SELECT rule_name, enabled, source, dx_callsign, dx_country, dx_logstatus, dx_continent, "
            "spot_comment, mode, band, spotter_country, spotter_continent, dx_member, ituz, cqz, "
            "pota, sota, iota, wwff FROM alert_rules WHERE rule_name = :rule"))) {
        qWarning() << "Cannot prepare select statement";
        return false;
    }
    query.bindValue(QStringLiteral(":rule"), name);
    if (!query.exec()) {
        qCDebug(lcRuntime) << "SQL execution error: " << query.lastError().text();
        return false;
    }
    if (!query.next()) {
        qCDebug(lcRuntime) << "Rule: " << name << " does not exist";
        return false;
    }

    // Every field is assigned only after the row was found, so every failure above leaves the rule
    // unchanged.
    const QSqlRecord record = query.record();
    // Columns are found by name in the result, so the reads below do not depend on their order in
    // the SELECT.
    const auto value = [&](const char *column) { return query.value(record.indexOf(QLatin1String(column))); };

    ruleName = name;
    enabled = value("enabled").toBool();
    sourceMap = value("source").toInt();
    dxCallsign = value("dx_callsign").toString();
    dxCountry = value("dx_country").toInt();
    dxLogStatusMap = value("dx_logstatus").toInt();
    dxContinent = value("dx_continent").toString();
    dxComment = value("spot_comment").toString();
    mode = value("mode").toString();
    band = value("band").toString();
    spotterCountry = value("spotter_country").toInt();
    spotterContinent = value("spotter_continent").toString();
    // KeepEmptyParts turns an empty text into one empty item rather than an empty list, so only
    // the single item "*" switches the club test off.
    dxMember = value("dx_member").toString().split(QLatin1Char(','), Qt::KeepEmptyParts, Qt::CaseSensitive);
    ituz = value("ituz").toInt();
    cqz = value("cqz").toInt();
    pota = value("pota").toBool();
    sota = value("sota").toBool();
    iota = value("iota").toBool();
    wwff = value("wwff").toBool();

    // The set serves the lookups in matchCommon; the list keeps the stored order for save and
    // toString.
    dxMemberSet = QSet<QString>(dxMember.cbegin(), dxMember.cend());
    dxCallsignRE.setPattern(dxCallsign);
    dxCallsignRE.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    // optimize compiles each pattern now instead of on its first match; an invalid pattern is
    // caught later by patternFinds.
    dxCallsignRE.optimize();
    dxCommentRE.setPattern(dxComment);
    dxCommentRE.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    dxCommentRE.optimize();

    // Only a complete load makes the rule valid; a default-constructed rule matches nothing.
    valid = true;
    qCDebug(lcRuntime).noquote().nospace() << "Rule: " << ruleName << " was loaded";
    return true;
}

bool AlertRule::save()
{
    TUVO_TRACE_ENTRY;

    if (ruleName.isEmpty()) {
        qCDebug(lcRuntime) << "rule name is empty - do not save";
        return false;
    }

    QSqlQuery query;
    // ON CONFLICT(rule_name) makes the insert update the existing row of that name, so save serves
    // both new and edited rules; SQLite accepts this only when rule_name carries a unique
    // constraint.
    if (!query.prepare(QStringLiteral(
            "INSERT INTO alert_rules(rule_name, enabled, source, dx_callsign, dx_country, dx_logstatus, "
            "dx_continent, spot_comment, mode, band, spotter_country, spotter_continent, dx_member, ituz, "
            "cqz, pota, sota, iota, wwff)  VALUES (:ruleName, :enabled, :source, :dxCallsign, :dxCountry, "
            ":dxLogstatus, :dxContinent, :spotComment, :mode, :band, :spotterCountry, :spotterContinent, "
            ":dxMember, :ituz, :cqz, :pota, :sota, :iota, :wwff)  ON CONFLICT(rule_name) DO UPDATE SET "
            "enabled = :enabled, source = :source, dx_callsign =:dxCallsign, dx_country = :dxCountry, "
            "dx_logstatus = :dxLogstatus, dx_continent = :dxContinent, spot_comment = :spotComment, "
            "mode = :mode, band = :band, spotter_country = :spotterCountry, spotter_continent = "
            ":spotterContinent, dx_member = :dxMember, ituz = :ituz, cqz = :cqz, pota = :pota, "
            "sota = :sota, iota = :iota, wwff = :wwff  WHERE rule_name = :ruleName"))) {
        qWarning() << "Cannot prepare insert/update Alert Rule statement" << query.lastError();
        return false;
    }

    query.bindValue(QStringLiteral(":ruleName"), ruleName);
    query.bindValue(QStringLiteral(":enabled"), enabled);
    query.bindValue(QStringLiteral(":source"), sourceMap);
    query.bindValue(QStringLiteral(":dxCallsign"), dxCallsign);
    query.bindValue(QStringLiteral(":dxCountry"), dxCountry);
    query.bindValue(QStringLiteral(":dxLogstatus"), dxLogStatusMap);
    query.bindValue(QStringLiteral(":dxContinent"), dxContinent);
    // The clubs go back as the comma-joined text that load splits again.
    query.bindValue(QStringLiteral(":dxMember"), dxMember.join(QLatin1Char(',')));
    query.bindValue(QStringLiteral(":spotComment"), dxComment);
    query.bindValue(QStringLiteral(":mode"), mode);
    query.bindValue(QStringLiteral(":band"), band);
    query.bindValue(QStringLiteral(":spotterCountry"), spotterCountry);
    query.bindValue(QStringLiteral(":spotterContinent"), spotterContinent);
    query.bindValue(QStringLiteral(":cqz"), cqz);
    query.bindValue(QStringLiteral(":ituz"), ituz);
    query.bindValue(QStringLiteral(":pota"), pota);
    query.bindValue(QStringLiteral(":sota"), sota);
    query.bindValue(QStringLiteral(":iota"), iota);
    query.bindValue(QStringLiteral(":wwff"), wwff);

    if (!query.exec()) {
        qCDebug(lcRuntime) << "Cannot Update Alert Rules - " << query.lastError().text();
        return false;
    }
    return true;
}

bool AlertRule::isValid() const
{
    return valid;
}

bool AlertRule::matchCommon(const DxSpot &spot, int sourceBit, const QString &modeGroup, bool emptyFails) const
{
    // Every failed test logs the rule name once and returns false through this helper.
    const auto fail = [this]() {
        qCDebug(lcRuntime) << "Rule name:" << ruleName << "- result false";
        return false;
    };

    if (!isValid() || !enabled)
        return fail();
    // sourceBit is the caller's SpotAlert source, used as a mask against the rule's bits.
    if (!(sourceMap & sourceBit))
        return fail();
    // For country and zones a rule value of 0 skips the test; any other value must equal the
    // spot's own.
    if (dxCountry != 0 && dxCountry != spot.dxcc.dxcc)
        return fail();
    if (ituz != 0 && ituz != spot.dxcc.ituz)
        return fail();
    if (cqz != 0 && cqz != spot.dxcc.cqz)
        return fail();
    // The award flags are alternatives: with pota and sota set, a spot carrying either passes;
    // with no flag set the test is skipped.
    if ((pota || sota || iota || wwff)
        && !((pota && spot.containsPOTA) || (sota && spot.containsSOTA) || (iota && spot.containsIOTA)
             || (wwff && spot.containsWWFF)))
        return fail();
    // The spot's log status is taken as a bit that must be among the rule's status bits; a map of
    // 0 passes no spot.
    if (!(int(spot.status) & dxLogStatusMap))
        return fail();
    // The mode test compares the caller's mode group, not the spot's exact mode, against the list.
    if (!listSelects(mode, modeGroup, emptyFails))
        return fail();
    if (!listSelects(band, spot.band, emptyFails))
        return fail();
    if (spotterCountry != 0 && spotterCountry != spot.dxcc_spotter.dxcc)
        return fail();
    if (!listSelects(dxContinent, spot.dxcc.cont, emptyFails))
        return fail();
    if (!listSelects(spotterContinent, spot.dxcc_spotter.cont, emptyFails))
        return fail();
    // Unless the list is just "*", at least one club of the spot must be in the rule's set, so a
    // spot without clubs fails.
    if (!(dxMember.size() == 1 && dxMember.constFirst() == anyValue)) {
        bool shared = false;
        for (const ClubInfo &member : spot.dxMemberList) {
            if (dxMemberSet.contains(member.getClubID())) {
                shared = true;
                break;
            }
        }
        if (!shared)
            return fail();
    }

    qCDebug(lcRuntime) << "Rule match - phase 1 - OK";
    qCDebug(lcRuntime) << "Callsign RE" << dxCallsignRE.pattern();
    qCDebug(lcRuntime) << "Comment RE" << dxCommentRE.pattern();
    return true;
}

bool AlertRule::matchPatterns(const QString &callsign, const QString &comment) const
{
    // The comment pattern runs only after the callsign pattern found something.
    return patternFinds(dxCallsignRE, callsign) && patternFinds(dxCommentRE, comment);
}

bool AlertRule::match(const DxSpot &spot) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams).noquote() << spot.toString();

    // An empty band, mode group or continent of a cluster spot passes no list.
    if (!matchCommon(spot, SpotAlert::DXSPOT, spot.modeGroupString, true))
        return false;
    const bool ret = matchPatterns(spot.callsign, spot.comment);
    qCDebug(lcRuntime) << "Rule name:" << ruleName << "- result" << ret;
    return ret;
}

bool AlertRule::match(const WsjtxEntry &spot) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams).noquote() << spot.toString();

    // FT-type modes count as the FTX group and every other WSJT-X mode as the digital group.
    const QString &modeGroup = BandPlan::isFTxMode(spot.mode) ? BandPlan::MODE_GROUP_STRING_FTX
                                                              : BandPlan::MODE_GROUP_STRING_DIGITAL;
    // A WSJT-X entry may lack a band or continent; it then passes every list with an item.
    if (!matchCommon(spot, SpotAlert::WSJTXCQSPOT, modeGroup, false))
        return false;
    // For WSJT-X the comment pattern is run on the decoded message text.
    const bool ret = matchPatterns(spot.callsign, spot.decode.message);
    qCDebug(lcRuntime).noquote().nospace() << "Rule name: " << ruleName << " - result " << ret;
    return ret;
}

// One line for debug logs; bit maps are written in binary, e.g. a sourceMap of 3 as "0b11".
QString AlertRule::toString() const
{
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    const QStringList parts{
        QStringLiteral("Rule Name: ") + ruleName,
        QStringLiteral("isValid: ") + QString::number(isValid() ? 1 : 0),
        QStringLiteral("Enabled: ") + QString::number(enabled ? 1 : 0),
        QStringLiteral("SourceMap: 0b") + QString::number(sourceMap, 2),
        QStringLiteral("dxCallsign: ") + dxCallsign,
        QStringLiteral("CQZ: ") + QString::number(cqz),
        QStringLiteral("ITUZ: ") + QString::number(ituz),
        QStringLiteral("POTA: ") + flag(pota),
        QStringLiteral("SOTA: ") + flag(sota),
        QStringLiteral("IOTA: ") + flag(iota),
        QStringLiteral("WWFF: ") + flag(wwff),
        QStringLiteral("dxMember: ") + dxMember.join(QStringLiteral(", ")),
        QStringLiteral("dxCountry: ") + QString::number(dxCountry),
        QStringLiteral("dxLogStatusMap: 0b") + QString::number(dxLogStatusMap, 2),
        QStringLiteral("dxComment: ") + dxComment,
        QStringLiteral("mode: ") + mode,
        QStringLiteral("band: ") + band,
        QStringLiteral("spotterCountry: ") + QString::number(spotterCountry),
        QStringLiteral("spotterContinent: ") + spotterContinent,
    };
    QString text = QStringLiteral("AlerRule: (");
    for (const QString &part : parts)
        text += part + QStringLiteral("; ");
    return text + QLatin1Char(')');
}

QDebug operator<<(QDebug debug, const AlertRule &rule)
{
    // The saver restores the stream's quoting and spacing once the operator returns.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << rule.toString();
    return debug;
}

#include "moc_alertrule.cpp"
