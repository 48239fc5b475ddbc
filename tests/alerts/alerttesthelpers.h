/*
 * Shared builders for the alert tests: makeOpenRule resets a rule so it passes any spot, baseEntry
 * gives one fixed spot, and the two apply functions change named fields of either from a
 * QVariantMap test row. A test starts from the open rule and the base spot and narrows one field
 * at a time, so each row shows which single condition makes a rule match or miss. Unknown field
 * names stop the run with qFatal instead of being skipped.
 */
#ifndef TESTS_ALERTS_ALERTTESTHELPERS_H
#define TESTS_ALERTS_ALERTTESTHELPERS_H

#include <QDate>
#include <QStringList>
#include <QVariantMap>

#include "core/clubinfo.h"
#include "link/alertrule.h"
#include "link/wsjtxentry.h"

// A rule that lets every spot of both kinds through: enabled, both sources, every status,
// every list "*", any club, empty patterns, no zone, country or reference condition.
inline void makeOpenRule(AlertRule &rule, const QString &name)
{
    rule.ruleName = name;
    rule.enabled = true;
    rule.sourceMap = 3;
    rule.dxCallsign.clear();
    rule.dxCountry = 0;
    // The evaluator tests show source value 2 taking only WSJT-X spots, and the open rule also
    // fires on cluster spots with 3.
    rule.dxLogStatusMap = 127;
    rule.dxContinent = QStringLiteral("*");
    rule.dxComment.clear();
    rule.dxMember = QStringList{QStringLiteral("*")};
    rule.mode = QStringLiteral("*");
    rule.band = QStringLiteral("*");
    rule.spotterCountry = 0;
    rule.spotterContinent = QStringLiteral("*");
    rule.ituz = 0;
    rule.cqz = 0;
    rule.pota = rule.sota = rule.iota = rule.wwff = false;
}

// Field edits of a test row, by field name.
inline void applyRuleEdits(AlertRule &rule, const QVariantMap &edits)
{
    // QVariantMap iterates in key order; each key sets a different field, so that order does not
    // change the result.
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        const QString &key = it.key();
        const QVariant &v = it.value();
        // Keys mostly match the field names, but "source" sets sourceMap and "status" sets
        // dxLogStatusMap; "dxMember" splits on commas, e.g. "A,B" gives two list items, and an
        // empty string gives one empty item.
        if (key == u"enabled") rule.enabled = v.toBool();
        else if (key == u"source") rule.sourceMap = v.toInt();
        else if (key == u"dxCallsign") rule.dxCallsign = v.toString();
        else if (key == u"dxCountry") rule.dxCountry = v.toInt();
        else if (key == u"status") rule.dxLogStatusMap = v.toInt();
        else if (key == u"dxContinent") rule.dxContinent = v.toString();
        else if (key == u"dxComment") rule.dxComment = v.toString();
        else if (key == u"dxMember") rule.dxMember = v.toString().split(QLatin1Char(','));
        else if (key == u"mode") rule.mode = v.toString();
        else if (key == u"band") rule.band = v.toString();
        else if (key == u"spotterCountry") rule.spotterCountry = v.toInt();
        else if (key == u"spotterContinent") rule.spotterContinent = v.toString();
        else if (key == u"ituz") rule.ituz = v.toInt();
        else if (key == u"cqz") rule.cqz = v.toInt();
        else if (key == u"pota") rule.pota = v.toBool();
        else if (key == u"sota") rule.sota = v.toBool();
        else if (key == u"iota") rule.iota = v.toBool();
        else if (key == u"wwff") rule.wwff = v.toBool();
        else qFatal("unknown rule field %s", qPrintable(key));
    }
}

// A CQ call from OK1ABC (entity 503, EU, CQ 15, ITU 28) on 20 m, spotted from the USA, new
// entity. The WSJT-X entry carries the same spot, decoded in FT8.
inline WsjtxEntry baseEntry()
{
    WsjtxEntry e;
    // dateTime and receivedTime hold the same UTC instant; the evaluator test checks that a
    // cluster alert keeps the first and drops the second.
    e.dateTime = QDateTime(QDate(2026, 5, 1), QTime(12, 30, 15), Qt::UTC);
    e.callsign = QStringLiteral("OK1ABC");
    e.freq = 14.07451;
    e.band = QStringLiteral("20m");
    e.modeGroupString = QStringLiteral("CW");
    e.spotter = QStringLiteral("W1AW");
    e.comment = QStringLiteral("CQ TEST up 2");
    e.dxcc.country = QStringLiteral("Czech Republic");
    e.dxcc.prefix = QStringLiteral("OK");
    // Rule fields such as dxCountry 503 or a dxContinent containing EU are matched against these
    // values.
    e.dxcc.dxcc = 503;
    e.dxcc.cont = QStringLiteral("EU");
    e.dxcc.cqz = 15;
    e.dxcc.ituz = 28;
    e.dxcc.tz = 1.0f;
    e.dxcc_spotter.country = QStringLiteral("United States");
    e.dxcc_spotter.prefix = QStringLiteral("K");
    e.dxcc_spotter.dxcc = 291;
    e.dxcc_spotter.cont = QStringLiteral("NA");
    e.dxcc_spotter.cqz = 5;
    e.dxcc_spotter.ituz = 8;
    e.dxcc_spotter.tz = -5.0f;
    e.status = DxccStatus::NewEntity;
    // The decode fields, grid, distance, receivedTime and mode form the WSJT-X part, which a
    // cluster alert carries empty.
    e.decode.message = QStringLiteral("CQ OK1ABC JN79");
    e.decode.mode = QStringLiteral("~");
    e.grid = QStringLiteral("JN79");
    e.distance = 812.5;
    e.receivedTime = QDateTime(QDate(2026, 5, 1), QTime(12, 30, 15), Qt::UTC);
    e.mode = QStringLiteral("FT8");
    return e;
}

inline QList<ClubInfo> clubs(const QString &ids)
{
    QList<ClubInfo> list;
    // A null string gives no clubs, while an empty non-null string splits into one empty id and so
    // yields one club.
    if (ids.isNull())
        return list;
    for (const QString &id : ids.split(QLatin1Char(',')))
        list << ClubInfo(QStringLiteral("OK1ABC"), QStringLiteral("1"), QDate(), QDate(), id);
    return list;
}

// Spot edits of a test row; "wsjtxMode" and "message" change only the WSJT-X part.
inline void applySpotEdits(WsjtxEntry &e, const QVariantMap &edits)
{
    for (auto it = edits.cbegin(); it != edits.cend(); ++it) {
        const QString &key = it.key();
        const QVariant &v = it.value();
        // "modeGroup" sets modeGroupString and "wsjtxMode" sets mode; "members" goes through
        // clubs(), and "dxCont" or "spotterCont" change only the continent, leaving entity numbers
        // and zones as baseEntry set them.
        if (key == u"callsign") e.callsign = v.toString();
        else if (key == u"band") e.band = v.toString();
        else if (key == u"modeGroup") e.modeGroupString = v.toString();
        else if (key == u"wsjtxMode") e.mode = v.toString();
        else if (key == u"comment") e.comment = v.toString();
        else if (key == u"message") e.decode.message = v.toString();
        else if (key == u"status") e.status = DxccStatus(v.toInt());
        else if (key == u"dxCont") e.dxcc.cont = v.toString();
        else if (key == u"spotterCont") e.dxcc_spotter.cont = v.toString();
        else if (key == u"members") e.dxMemberList = clubs(v.toString());
        else if (key == u"pota") e.containsPOTA = v.toBool();
        else if (key == u"sota") e.containsSOTA = v.toBool();
        else if (key == u"iota") e.containsIOTA = v.toBool();
        else if (key == u"wwff") e.containsWWFF = v.toBool();
        else qFatal("unknown spot field %s", qPrintable(key));
    }
}

#endif // TESTS_ALERTS_ALERTTESTHELPERS_H
