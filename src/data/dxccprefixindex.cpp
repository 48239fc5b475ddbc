#include "data/dxccprefixindex.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.data.data")

namespace {

// Hands out values that never repeat in this process: the temporary triggers store one in
// temp.tuvo_dxcc_watch on every row change of the country tables. That row is part of the
// transaction, so a rollback restores an earlier value, which differs from the one the copy
// was loaded at just as a new change does.
std::atomic<qint64> nextGeneration{1};

void newGeneration(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_int64(context, nextGeneration.fetch_add(1, std::memory_order_relaxed));
}

sqlite3 *sqliteHandle(const QSqlDriver *driver)
{
    if (!driver || !driver->isOpen())
        return nullptr;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// SQL LIKE folds only the ASCII letters.
QString asciiUpper(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        *dst++ = (c >= u'a' && c <= u'z') ? QChar(c - 32) : ch;
    }
    return out;
}

} // namespace

DxccPrefixIndex::~DxccPrefixIndex() = default;

bool DxccPrefixIndex::attach(const QSqlDatabase &db)
{
    TUVO_TRACE_ENTRY;
    sqlite3 *handle = sqliteHandle(db.driver());
    if (!handle)
        return false;
    if (sqlite3_create_function(handle, "tuvo_dxcc_generation", 0, SQLITE_UTF8, nullptr,
                                newGeneration, nullptr, nullptr)
        != SQLITE_OK) {
        qCWarning(lcRuntime) << "Cannot register the country-table change function";
        return false;
    }

    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tuvo_dxcc_watch (generation INTEGER)"))
        || !query.exec(QStringLiteral("INSERT INTO temp.tuvo_dxcc_watch (generation)"
                                      " SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM temp.tuvo_dxcc_watch)"))) {
        qCWarning(lcRuntime) << "Cannot watch the country tables" << query.lastError().text();
        return false;
    }
    for (const char *table : {"dxcc_prefixes_oskv", "dxcc_entities_oskv"}) {
        for (const char *operation : {"INSERT", "UPDATE", "DELETE"}) {
            const QString sql = QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS tuvo_watch_%1_%2 "
                                               "AFTER %2 ON main.%1 BEGIN "
                                               "UPDATE tuvo_dxcc_watch SET generation = tuvo_dxcc_generation(); END")
                                    .arg(QLatin1String(table), QLatin1String(operation));
            if (!query.exec(sql)) {
                qCWarning(lcRuntime) << "Cannot watch the country tables" << query.lastError().text();
                return false;
            }
        }
    }

    // data_version changes when another connection commits; the triggers see only this one.
    m_watchQuery = QSqlQuery(db);
    if (!m_watchQuery.prepare(QStringLiteral("SELECT w.generation, v.data_version"
                                             " FROM temp.tuvo_dxcc_watch w, pragma_data_version() v")))
        return false;
    m_connectionName = db.connectionName();
    m_attached = true;
    m_loaded = false;
    return true;
}

bool DxccPrefixIndex::isStale()
{
    // The handle of the query's own driver: it is gone once the connection is closed.
    sqlite3 *handle = sqliteHandle(m_watchQuery.driver());
    if (!handle)
        return true;

    // Cheap signals first: no change of the tables on this connection and no commit seen by
    // it since the last exact look, and that look recent, mean the copy is current. The file
    // version moves only when this connection reads the file, so a commit by another
    // connection shows at once after any read here, and within exactCheckIntervalMs anyway.
    unsigned int fileVersion = 0;
    sqlite3_file_control(handle, "main", SQLITE_FCNTL_DATA_VERSION, &fileVersion);
    const qint64 changes = nextGeneration.load(std::memory_order_relaxed);
    if (m_loaded && !m_ownChangesOpen && changes == m_seenChanges && fileVersion == m_seenFileVersion
        && m_lastExactCheck.isValid() && m_lastExactCheck.elapsed() < exactCheckIntervalMs)
        return false;
    if (changes != m_seenChanges)
        m_ownChangesOpen = true;  // may still be rolled back: look again until it is settled
    m_seenChanges = changes;
    m_seenFileVersion = fileVersion;

    bool stale = !m_loaded;
    if (m_watchQuery.exec() && m_watchQuery.next()) {
        const qint64 generation = m_watchQuery.value(0).toLongLong();
        const qint64 version = m_watchQuery.value(1).toLongLong();
        if (generation != m_generation || version != m_dataVersion) {
            m_generation = generation;
            m_dataVersion = version;
            stale = true;
        }
    } else {
        stale = true;
    }
    m_watchQuery.finish();
    m_lastExactCheck.start();
    if (sqlite3_get_autocommit(handle))
        m_ownChangesOpen = false;  // committed or rolled back: what we just read is final
    return stale;
}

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
    m_loaded = true;
    m_usable = false;
    m_exact.clear();
    m_prefixes.clear();
    m_maxPrefixLength = 0;

    // The same columns and row filter as the country-file callsign query. Rows come in
    // descending order of the sort the query uses, so among rows with equal prefix text the
    // first one kept is the one the query returns first.
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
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
        // A wildcard would make LIKE match more than the beginning: leave those to SQL.
        if (prefix.contains(u'%') || prefix.contains(u'_'))
            return false;
        const QString key = asciiUpper(prefix);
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
    if (!m_attached)
        return result;
    if (isStale())
        load();
    if (!m_usable)
        return result;
    result.usable = true;

    if (const auto exact = m_exact.constFind(key); exact != m_exact.cend()) {
        result.found = true;
        result.match = *exact;
        return result;
    }

    // Among the matching prefixes the query takes the greatest text; with prefixes stored in
    // one letter case that is the longest, but compare to be exact.
    const QString upper = asciiUpper(key);
    const PrefixEntry *best = nullptr;
    for (qsizetype length = std::min<qsizetype>(upper.size(), m_maxPrefixLength); length > 0; --length) {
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
