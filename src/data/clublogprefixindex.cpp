#include "data/clublogprefixindex.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "core/debuglog.h"
#include "data/dxccprefixindex.h"

TUVO_LOGGING_MODULE("tuvo.data.data")

namespace {

TableWatch &clublogTablesWatch()
{
    // Lives for the process: SQLite keeps pointers to it.
    static TableWatch *watch = new TableWatch(
        "dxcc_clublog", "the Club Log tables",
        {{"dxcc_prefixes_clublog", {}}, {"dxcc_entities_clublog", {}}, {"dxcc_zone_exceptions_clublog", {}}});
    return *watch;
}

// A text datetime() gives back unchanged: four-digit year, month, day, hours, minutes,
// seconds. The contact times of a valid QDateTime are of this form from year 1 to 9999.
bool isPlainDateTime(const QString &text)
{
    static const char pattern[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != qsizetype(sizeof(pattern) - 1))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (pattern[i] == 'd' ? (c < u'0' || c > u'9') : c != char16_t(pattern[i]))
            return false;
    }
    return true;
}

bool validAt(const QString &from, const QString &to, const QString &dateText)
{
    return from <= dateText && dateText <= to;
}

} // namespace

ClublogPrefixIndex::ClublogPrefixIndex()
    : WatchedTableCopy(clublogTablesWatch())
{
}

ClublogPrefixIndex::~ClublogPrefixIndex() = default;

bool ClublogPrefixIndex::load()
{
    TUVO_TRACE_ENTRY;
    ++m_loadCount;
    m_usable = false;
    m_exact.clear();
    m_prefixes.clear();
    m_zones.clear();
    m_maxPrefixLength = 0;

    // The first nine columns are those of the dated query without a zone exception; the date
    // bounds are the query's own expressions, so SQLite judges every stored date text.
    QSqlQuery query(QSqlDatabase::database(connectionName(), false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT e.id, e.name, e.prefix, e.cont,"
            " CASE WHEN (p.cqz != 0) THEN p.cqz ELSE e.cqz END AS cqz,"
            " CASE WHEN (p.ituz != 0) THEN p.ituz ELSE e.ituz END AS ituz,"
            " e.lat, e.lon, p.exact,"
            " p.prefix, typeof(p.prefix) = 'text', p.exact = 1, p.exact = 0,"
            " COALESCE(datetime(p.start), '0001-01-01 00:00:00'),"
            " COALESCE(datetime(p.end), '9999-12-31 23:59:59')"
            " FROM dxcc_prefixes_clublog p INNER JOIN dxcc_entities_clublog e ON (p.dxcc = e.id)"))) {
        qCWarning(lcRuntime) << "Cannot read the Club Log prefixes" << query.lastError().text();
        return false;
    }
    while (query.next()) {
        const bool exact = query.value(11).toInt() == 1;
        if (!exact && query.value(12).toInt() != 1)
            continue;  // neither kind: the query never matches it
        const QString prefix = query.value(9).toString();
        // Only text compares as the query does; a wildcard would make LIKE match more than
        // the beginning. Such tables are left to SQL until they change again.
        if (query.value(10).toInt() != 1 || (!exact && (prefix.contains(u'%') || prefix.contains(u'_')))) {
            m_exact.clear();
            m_prefixes.clear();
            return true;
        }
        Row row{prefix.toUtf8(), query.value(13).toString(), query.value(14).toString(),
                {DxccPrefixIndex::entityFromRow(query, false), query.value(8).toBool()}};
        if (exact) {
            m_exact[prefix].append(std::move(row));
        } else {
            const QString key = DxccPrefixIndex::likeFold(prefix);
            m_maxPrefixLength = std::max(m_maxPrefixLength, int(key.size()));
            m_prefixes[key].append(std::move(row));
        }
    }
    if (query.lastError().isValid()) {
        qCWarning(lcRuntime) << "Cannot read the Club Log prefixes" << query.lastError().text();
        return false;
    }

    QSqlQuery zones(QSqlDatabase::database(connectionName(), false));
    zones.setForwardOnly(true);
    if (!zones.exec(QStringLiteral(
            "SELECT call, typeof(call) = 'text', cqz,"
            " COALESCE(datetime(start), '0001-01-01 00:00:00'),"
            " COALESCE(datetime(end), '9999-12-31 23:59:59')"
            " FROM dxcc_zone_exceptions_clublog"))) {
        qCWarning(lcRuntime) << "Cannot read the Club Log zone exceptions" << zones.lastError().text();
        return false;
    }
    while (zones.next()) {
        if (zones.value(1).toInt() != 1) {
            m_exact.clear();
            m_prefixes.clear();
            m_zones.clear();
            return true;
        }
        m_zones[zones.value(0).toString()].append({zones.value(3).toString(), zones.value(4).toString(), zones.value(2)});
    }
    if (zones.lastError().isValid()) {
        qCWarning(lcRuntime) << "Cannot read the Club Log zone exceptions" << zones.lastError().text();
        return false;
    }
    m_usable = true;
    qCDebug(lcRuntime) << "Club Log tables loaded:" << m_exact.size() << "calls," << m_prefixes.size() << "prefixes,"
                       << m_zones.size() << "calls with zone exceptions";
    return true;
}

void ClublogPrefixIndex::collect(const QList<Row> &list, const QString &dateText, QList<const Row *> &best)
{
    for (const Row &row : list) {
        if (!validAt(row.from, row.to, dateText))
            continue;
        if (!best.isEmpty()) {
            const QByteArray &current = best.constFirst()->storedPrefix;
            if (row.storedPrefix < current)
                continue;
            if (current < row.storedPrefix)
                best.clear();
        }
        best.append(&row);
    }
}

ClublogPrefixIndex::Result ClublogPrefixIndex::lookup(const QString &exactCall, const QString &key,
                                                      const QString &dateText)
{
    Result result;
    if (!refresh() || !m_usable)
        return result;

    // datetime() of NULL or of an empty text is NULL, which lies in no window.
    if (dateText.isEmpty()) {
        result.usable = true;
        return result;
    }
    if (!isPlainDateTime(dateText))
        return result;

    // Whole-call rows sort before prefix rows; among prefix rows the greatest stored text wins.
    QList<const Row *> best;
    if (const auto exact = m_exact.constFind(exactCall); exact != m_exact.cend())
        collect(*exact, dateText, best);
    if (best.isEmpty()) {
        const QString upper = DxccPrefixIndex::likeFold(key);
        for (qsizetype length = std::min<qsizetype>(upper.size(), m_maxPrefixLength); length >= 0; --length) {
            const auto it = m_prefixes.constFind(upper.left(length));
            if (it != m_prefixes.cend())
                collect(*it, dateText, best);
        }
    }
    result.usable = true;
    if (best.isEmpty())
        return result;

    // Every zone exception valid at the date joins every row.
    QList<const ZoneException *> zones;
    if (const auto it = m_zones.constFind(exactCall); it != m_zones.cend()) {
        for (const ZoneException &zone : *it) {
            if (validAt(zone.from, zone.to, dateText))
                zones.append(&zone);
        }
    }
    bool first = true;
    for (const Row *row : std::as_const(best)) {
        const qsizetype variants = zones.isEmpty() ? 1 : zones.size();
        for (qsizetype i = 0; i < variants; ++i) {
            Match match = row->match;
            if (!zones.isEmpty()) {
                match.entity.cqz = zones.at(i)->cqz.toInt();
                match.entity.ituz = 0;
            }
            if (first) {
                result.match = match;
                first = false;
            } else if (!(match.entity == result.match.entity) || match.exact != result.match.exact) {
                // The query's answer would depend on the order of its rows.
                result.usable = false;
                return result;
            }
        }
    }
    result.found = true;
    return result;
}
