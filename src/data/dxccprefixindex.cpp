#include "data/dxccprefixindex.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.data.data")

namespace {

TableWatch &countryTablesWatch()
{
    // Lives for the process: SQLite keeps pointers to it.
    static TableWatch *watch = new TableWatch("dxcc_country", "the country tables",
                                              {{"dxcc_prefixes_oskv", {}}, {"dxcc_entities_oskv", {}}});
    return *watch;
}

} // namespace

QString DxccPrefixIndex::likeFold(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        *dst++ = (c >= u'a' && c <= u'z') ? QChar(c - 32) : ch;
    }
    return out;
}

DxccPrefixIndex::DxccPrefixIndex()
    : WatchedTableCopy(countryTablesWatch())
{
}

DxccPrefixIndex::~DxccPrefixIndex() = default;

DxccEntity DxccPrefixIndex::entityFromRow(const QSqlQuery &query, bool withTz)
{
    DxccEntity entity;
    entity.dxcc = query.value(0).toInt();
    entity.country = query.value(1).toString();
    entity.prefix = query.value(2).toString();
    entity.cont = query.value(3).toString();
    entity.cqz = query.value(4).toInt();
    entity.ituz = query.value(5).toInt();
    entity.lat = query.value(6).toDouble();
    entity.lon = query.value(7).toDouble();
    if (withTz)
        entity.tz = query.value(8).toFloat();
    return entity;
}

DxccPrefixIndex::Match DxccPrefixIndex::matchFromRow(const QSqlQuery &query)
{
    return {entityFromRow(query, true), query.value(9).toBool()};
}

bool DxccPrefixIndex::load()
{
    TUVO_TRACE_ENTRY;
    ++m_loadCount;
    m_usable = false;
    m_exact.clear();
    m_prefixes.clear();
    m_maxPrefixLength = 0;

    // The same columns and row filter as the country-file callsign query. Rows come in
    // descending order of the sort the query uses, so among rows with equal prefix text the
    // first one kept is the one the query returns first.
    QSqlQuery query(QSqlDatabase::database(connectionName(), false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "SELECT dxcc_entities_oskv.id, dxcc_entities_oskv.name, dxcc_entities_oskv.prefix,"
            " dxcc_entities_oskv.cont,"
            " CASE WHEN (dxcc_prefixes_oskv.cqz != 0) THEN dxcc_prefixes_oskv.cqz"
            "      ELSE dxcc_entities_oskv.cqz END AS cqz,"
            " CASE WHEN (dxcc_prefixes_oskv.ituz != 0) THEN dxcc_prefixes_oskv.ituz"
            "      ELSE dxcc_entities_oskv.ituz END AS ituz,"
            " dxcc_entities_oskv.lat, dxcc_entities_oskv.lon, dxcc_entities_oskv.tz,"
            " dxcc_prefixes_oskv.exact, dxcc_prefixes_oskv.prefix"
            " FROM dxcc_prefixes_oskv INNER JOIN dxcc_entities_oskv"
            " ON (dxcc_prefixes_oskv.dxcc = dxcc_entities_oskv.id)"
            " WHERE dxcc_prefixes_oskv.exact = true OR dxcc_prefixes_oskv.exact = false"
            " ORDER BY dxcc_prefixes_oskv.exact DESC, dxcc_prefixes_oskv.prefix DESC"))) {
        qCWarning(lcRuntime) << "Cannot read the country tables" << query.lastError().text();
        return false;
    }

    while (query.next()) {
        const QString prefix = query.value(10).toString();
        const Match match = matchFromRow(query);
        if (match.exact) {
            if (!m_exact.contains(prefix))
                m_exact.insert(prefix, match);
            continue;
        }
        // A wildcard would make LIKE match more than the beginning: leave those to SQL
        // until the tables change again.
        if (prefix.contains(u'%') || prefix.contains(u'_')) {
            m_exact.clear();
            m_prefixes.clear();
            return true;
        }
        const QString key = likeFold(prefix);
        const QByteArray stored = prefix.toUtf8();
        auto it = m_prefixes.find(key);
        if (it == m_prefixes.end())
            m_prefixes.insert(key, {stored, match});
        else if (stored > it->storedPrefix)
            *it = {stored, match};
        m_maxPrefixLength = std::max(m_maxPrefixLength, int(key.size()));
    }
    m_usable = true;
    qCDebug(lcRuntime) << "Country tables loaded:" << m_exact.size() << "exact," << m_prefixes.size()
                       << "prefixes";
    return true;
}

DxccPrefixIndex::Result DxccPrefixIndex::lookup(const QString &key)
{
    Result result;
    if (!refresh() || !m_usable)
        return result;
    result.usable = true;

    if (const auto exact = m_exact.constFind(key); exact != m_exact.cend()) {
        result.found = true;
        result.match = *exact;
        return result;
    }

    // Among the matching prefixes the query takes the greatest text; with prefixes stored in
    // one letter case that is the longest, but compare to be exact.
    const QString upper = likeFold(key);
    const PrefixEntry *best = nullptr;
    for (qsizetype length = std::min<qsizetype>(upper.size(), m_maxPrefixLength); length >= 0; --length) {
        const auto it = m_prefixes.constFind(upper.left(length));
        if (it == m_prefixes.cend())
            continue;
        if (!best || it->storedPrefix > best->storedPrefix)
            best = &*it;
    }
    if (best) {
        result.found = true;
        result.match = best->match;
    }
    return result;
}
