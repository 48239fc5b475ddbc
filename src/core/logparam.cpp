/*
 * Keeps the program's named settings as rows of the log_param table, with a typed getter and
 * setter for each. Every read and write goes through getParam, setParam, getKeys or deleteKeys,
 * which take one process-wide mutex and keep two caches: values read from the table, and keys
 * found without a value. The misses are checked against a watch on the settings table, so rows
 * added by other writers make them go; the store's own writes remove their keys from both caches
 * and then advance the watch. The typed accessors add defaults and conversions: lists as escaped
 * comma text, byte arrays as Base64, colours as "#AARRGGBB" text, status colours as JSON. No write
 * is tried while the log is open read-only.
 */
#include "core/logparam.h"

#include <QBuffer>
#include <QCache>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include "core/adifrecoveryconfig.h"
#include "core/debuglog.h"
#include "core/sqlitehandle.h"
#include "core/tablewatch.h"

TUVO_LOGGING_MODULE("tuvo.core.logparam")

namespace {

// Process-wide state of the store, created before main() runs. The lock is not recursive:
// no operation calls another while holding it.
QMutex storeLock;
// Values as the table returned them (text or bytes), never defaults; cost 1 per key.
QCache<QString, QVariant> valueCache(300);
// Keys found without a value (no row or NULL). They cost a query on every read otherwise,
// and many keys are never written. Kept apart so that misses never push values out.
QCache<QString, bool> missCache(300);

// A miss must not outlive a row that another writer adds (the SQL of a migration, the
// developer console, another connection): the cached misses follow the table. Guarded by
// storeLock.
TableWatch &settingsTableWatch()
{
    // Lives for the process: SQLite keeps pointers to it.
    static TableWatch *watch = new TableWatch("settings", "the settings table", {{"log_param", {}}});
    return *watch;
}

TableWatch::Follower &missFollower()
{
    // Built against the watch on first use and kept for the process. Only missesUsable and
    // storeWroteTable consult or advance it, and both run under storeLock.
    static TableWatch::Follower follower(settingsTableWatch());
    return follower;
}

sqlite3 *settingsConnection()
{
    // The driver is remembered between calls and looked up again only once it is destroyed (the
    // QPointer then reads null) or closed, so a reopened default connection is picked up. The
    // lookup passes false, so it never opens the connection itself.
    static QPointer<QSqlDriver> driver;
    if (!driver || !driver->isOpen())
        driver = QSqlDatabase::database(QSqlDatabase::defaultConnection, false).driver();
    return openSqliteHandle(driver.data());
}

// Whether the cached misses may answer, dropping them when the table changed other than
// through the store. Inside a transaction that changed the table none may (a rollback
// could take a row back). Call under storeLock.
bool missesUsable()
{
    // When the follower already counts as current, no handle is fetched and the misses answer as
    // they stand.
    if (missFollower().isCurrent())
        return true;
    sqlite3 *handle = settingsConnection();
    // Current: nothing changed that the misses do not already reflect. Reload: another writer
    // changed the table outside a transaction, so every miss is dropped and the follower is marked
    // as caught up, letting the cache fill again. Bypass: the change lies inside an open
    // transaction, so the misses are dropped and the caller must neither use the caches nor add to
    // them.
    switch (missFollower().check(handle)) {
    case TableWatch::Follower::Verdict::Current:
        return true;
    case TableWatch::Follower::Verdict::Reload:
        missCache.clear();
        missFollower().reloading(handle);
        return true;
    case TableWatch::Follower::Verdict::Bypass:
        missCache.clear();
        return false;
    }
    // Reached only if check() returns a value that none of the cases name; the caller then treats
    // the caches as unusable.
    return false;
}

// After a write of the store, which has taken care of the misses itself: the change it made
// needs no clearing. Not inside a transaction, which may still be rolled back. Call under
// storeLock.
void storeWroteTable()
{
    // sqlite3_get_autocommit is nonzero when no transaction is open. Inside one the follower is
    // not advanced, so the next check still sees the change and judges it once the transaction has
    // ended. Without a handle nothing is recorded.
    sqlite3 *handle = settingsConnection();
    if (handle && sqlite3_get_autocommit(handle))
        missFollower().reloading(handle);
}

// Lists go into one text: the items are joined by ',' and a '\' is put before any ',' or '\'
// inside an item. serializeStringList has a traced example.
const QChar listSeparator = QLatin1Char(',');
const QChar listEscape = QLatin1Char('\\');

const QString continentPattern = QStringLiteral("NOTHING|AF|AN|AS|EU|NA|OC|SA");
// "NOTHING|" and the band plan's four mode groups in their fixed order.
const QString modeGroupPattern = QStringLiteral("NOTHING|PHONE|CW|FTx|DIGITAL");
// Default server list of the DX-cluster panel, used while dxc/serverlist has no row.
const QString defaultDXCServer = QStringLiteral("hamqth.com:7300");
const QString defaultCloudlogEndpoint = QStringLiteral("http://localhost");
// The default of every "sent" status getter below: the new-contact form, imports and start-up
// recovery.
const QString defaultQslSent = QStringLiteral("Q");
// Kept as a constant because isLotwTQSLPathKey compares against the same text.
const QString tqslPathKey = QStringLiteral("services/lotw/callbook/tqsl");
// Read and removed only by the raw queries of getLegacyClubLogApiKey and
// removeLegacyClubLogApiKey, never through getParam.
const QString clubLogApiKeyKey = QStringLiteral("services/clublog/apikey");

// Keys with parameters are plain concatenations; the parameters are not escaped, so one that
// holds "/" makes a deeper key.
QString bandmapKey(const QString &widgetId, const QString &item)
{
    // bandmapKey("bm1", "spotaging") gives "bandmap/bm1/spotaging". A widget id "a/b" would give
    // "bandmap/a/b/spotaging", which getBandmapWidgetIds lists as "a".
    return QStringLiteral("bandmap/") + widgetId + QLatin1Char('/') + item;
}

// An empty band selects the one serial number shared by all bands.
QString contestSeqnoKey(const QString &band)
{
    // The per-band counters and the shared one all sit under "contest/seqnos/", so
    // removeContestSeqnos clears them together. Band "20m" gives "contest/seqnos/20m".
    return band.isEmpty() ? QStringLiteral("contest/seqnos/single")
                          : QStringLiteral("contest/seqnos/") + band;
}

// A log open read-only (a damaged one opened so, or one this account may not write) takes no
// setting: nothing is tried, so that the window's many saves of its state are not refused one
// by one.
bool logIsReadOnly()
{
    // sqlite3_db_readonly answers 1 for a read-only database, 0 for a writable one and -1 when
    // "main" is not a database of the handle; only 1 blocks writes. Without a handle the log
    // counts as writable here, and the query itself decides.
    sqlite3 *handle = openSqliteHandle(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    return handle && sqlite3_db_readonly(handle, "main") == 1;
}

// Removes the rows of key itself (when not null) and of every key that begins with prefix,
// compared exactly. The cache entries go first, so they are gone even if the delete fails.
bool deleteKeys(const QString &key, const QString &prefix)
{
    // Checked before the lock is taken and before the caches are touched, so a refused delete
    // leaves every cached value in place.
    if (logIsReadOnly()) {
        qCDebug(lcRuntime) << "Read-only log: nothing removed for" << key << prefix;
        return false;
    }

    qCDebug(lcRuntime) << "Waiting for mutex";
    QMutexLocker locker(&storeLock);
    qCDebug(lcRuntime) << "Using logparam";

    // Matching is exact and case-sensitive, like instr() below. removeParamTree("bandmap/bm1")
    // covers "bandmap/bm1" and "bandmap/bm1/20m/zoom", but not "bandmap/bm10/spotaging" or
    // "Bandmap/bm1".
    const auto covered = [&key, &prefix](const QString &cached) {
        return cached.startsWith(prefix) || (!key.isNull() && cached == key);
    };
    // Walks a snapshot of the keys, since entries are removed along the way.
    const QStringList values = valueCache.keys();
    for (const QString &cached : values)
        if (covered(cached))
            valueCache.remove(cached);
    // Called for its effect on the misses. If another writer changed the table since the last
    // check, that change is handled here first; otherwise storeWroteTable below would advance the
    // follower past it, and misses from before it could keep answering.
    missesUsable();  // changes by others first: the write below is accounted as the store's
    const QStringList misses = missCache.keys();
    for (const QString &cached : misses)
        if (covered(cached))
            missCache.remove(cached);

    // instr() compares exactly: no letter-case folding and no wildcards, unlike LIKE.
    QSqlQuery query;
    // A null key, which removeParamGroup passes, drops the equality clause, so only names that
    // begin with the prefix go. instr(name, prefix) = 1 means the prefix stands at the first
    // character.
    const bool prepared = key.isNull()
        ? query.prepare(QStringLiteral("DELETE FROM log_param WHERE instr(name, :group) = 1"))
        : query.prepare(QStringLiteral(
              "DELETE FROM log_param WHERE name = :key OR instr(name, :group) = 1"));
    if (!prepared) {
        qWarning() << "Cannot prepare delete parameter statement for" << prefix;
        return false;
    }
    if (!key.isNull())
        query.bindValue(QStringLiteral(":key"), key);
    query.bindValue(QStringLiteral(":group"), prefix);
    // The caches were already cleared above, so after a failed delete the next reads go to the
    // table and see whatever rows remain.
    if (!query.exec()) {
        qWarning() << "Cannot execute removeParamGroup statement for" << prefix << query.lastError().text();
        return false;
    }
    // Reached only after a successful delete, whose matching misses were removed above.
    storeWroteTable();
    return true;
}

} // namespace

LogParam::LogParam(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

// Both caches are emptied under the lock and the follower is left as it is, so the next read of
// any key queries the table.
void LogParam::clearCache()
{
    TUVO_TRACE_ENTRY;
    QMutexLocker locker(&storeLock);
    valueCache.clear();
    missCache.clear();
}

/* ---------------------------------------------------------------------------------------- */
/* The generic store                                                                        */
/* ---------------------------------------------------------------------------------------- */

QVariant LogParam::getParam(const QString &key, const QVariant &defaultValue)
{
    // Reads go cache first: a cached value answers at once, a cached miss answers with
    // defaultValue, and only otherwise is the table queried. defaultValue itself is never cached,
    // so callers may pass different defaults for the same key and each gets its own.
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key;

    qCDebug(lcRuntime) << "Waiting for mutex";
    QMutexLocker locker(&storeLock);
    qCDebug(lcRuntime) << "Using logparam";

    // Cached values are not compared with the watch. Apart from eviction, only this file's writes
    // and clearCache remove them.
    if (const QVariant *cached = valueCache.object(key)) {
        qCDebug(lcRuntime) << "GET:" << key << "Cached value: " << *cached;
        return *cached;
    }
    // Bypass means the table changed inside an open transaction. The query still runs, but its
    // result, value or miss, stays out of both caches.
    const bool cacheMiss = missesUsable();  // false: neither misses nor values are cached now
    if (cacheMiss && missCache.object(key)) {
        qCDebug(lcRuntime) << "GET:" << key << "Cached as not in DB - using default "
                           << defaultValue;
        return defaultValue;
    }

    QSqlQuery query;
    // A failed prepare or exec returns the default and caches nothing, so the next call asks the
    // table again.
    if (!query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :nam"))) {
        qWarning() << "GET - Cannot prepare select parameter statement for" << key;
        return defaultValue;
    }
    query.bindValue(QStringLiteral(":nam"), key);
    if (!query.exec()) {
        qWarning() << "GET - Cannot execute GetParam Select for" << key << "using default"
                   << defaultValue;
        return defaultValue;
    }

    // A NULL value counts like a missing row: the default is returned and a miss is cached.
    // Storing a null QString or a null QVariant therefore reads back as the default.
    if (query.next()) {
        const QVariant value = query.value(0);
        if (!value.isNull()) {
            // A value read inside a transaction that changed the table may still be rolled back.
            if (cacheMiss)
                valueCache.insert(key, new QVariant(value), 1);
            qCDebug(lcRuntime) << "GET:" << key << "DB value: " << value;
            return value;
        }
        qCDebug(lcRuntime) << "GET:" << key << "NULL value in DB - using default "
                           << defaultValue;
    } else {
        qCDebug(lcRuntime) << "GET:" << key << "Key not found in DB - using default "
                           << defaultValue;
    }
    // A miss saves one query on every later read of the key, until a write of it, a Reload or
    // clearCache removes it.
    if (cacheMiss)
        missCache.insert(key, new bool(true), 1);
    return defaultValue;
}

// The statement is prepared before the lock is taken; only its exec and the cache bookkeeping run
// under it, serialized with every read.
bool LogParam::setParam(const QString &key, const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key << value;

    // A read-only log refuses every write before any statement is built. The result is false,
    // logged at debug level only.
    if (logIsReadOnly()) {
        qCDebug(lcRuntime) << "Read-only log: not stored:" << key;
        return false;
    }
    QSqlQuery query;
    if (!query.prepare(QStringLiteral(
            "INSERT OR REPLACE INTO log_param (name, value) VALUES (:nam, :val)"))) {
        qWarning() << "Cannot prepare insert parameter statement for parameter" << key;
        return false;
    }
    query.bindValue(QStringLiteral(":nam"), key);
    // A null variant binds as NULL, which getParam reads as the default. A QByteArray binds as a
    // BLOB, as setByteArray relies on.
    query.bindValue(QStringLiteral(":val"), value);

    qCDebug(lcRuntime) << "Waiting for mutex";
    QMutexLocker locker(&storeLock);
    qCDebug(lcRuntime) << "Using logparam";

    missesUsable();  // changes by others first: the write below is accounted as the store's
    if (!query.exec()) {
        qWarning() << "SET - Cannot exec an insert parameter statement for" << key << query.lastError().text();
        return false;
    }
    // The next read fetches the new value from the table.
    valueCache.remove(key);
    // Dropping the miss matters when the key was cached as absent: without it, the new row would
    // stay hidden behind the miss until the next Reload or clearCache.
    missCache.remove(key);
    // Runs only after a successful exec, so a failed write leaves the follower where it was.
    storeWroteTable();
    qCDebug(lcRuntime) << "SET:" << key << "value" << value;
    return true;
}

// Goes through the list encoding: {"a,b", "c"} is stored as the text a\,b,c.
bool LogParam::setParam(const QString &key, const QStringList &list)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key << list;
    return setParam(key, QVariant(serializeStringList(list, listSeparator, listEscape)));
}

// The default is encoded too, so a missing key and a stored value take the same decoding path: the
// default {"x"} comes back as {"x"}.
QStringList LogParam::getParamStringList(const QString &key, const QStringList &defaultList)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key << defaultList;
    const QString defaultText = serializeStringList(defaultList, listSeparator, listEscape);
    return deserializeStringList(getParam(key, defaultText).toString(), listSeparator,
                                 listEscape);
}

// Lists the distinct first path segments found under prefix, straight from the table. The caches
// are neither read nor filled.
QStringList LogParam::getKeys(const QString &prefix)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << prefix;

    qCDebug(lcRuntime) << "Waiting for mutex";
    // The lock is held even though no cache is touched, so the query never runs alongside another
    // store operation.
    QMutexLocker locker(&storeLock);
    qCDebug(lcRuntime) << "Using logparam";

    // instr() compares exactly: no letter-case folding and no wildcards, unlike LIKE.
    QSqlQuery query;
    if (!query.prepare(
            QStringLiteral("SELECT name FROM log_param WHERE instr(name, :group) = 1"))) {
        qWarning() << "Cannot prepare select parameter statement for" << prefix
                   << query.lastError().text();
        return {};
    }
    query.bindValue(QStringLiteral(":group"), prefix);
    if (!query.exec()) {
        qWarning() << "Cannot execute getKeys select statement for" << prefix
                   << query.lastError().text();
        return {};
    }

    QSet<QString> sections;
    while (query.next()) {
        // With prefix "bandmap/", the names "bandmap/bm1/spotaging", "bandmap/bm1/20m/zoom" and
        // "bandmap/guide/enabled" give {"bm1", "guide"}. A name with no further '/' gives the
        // whole rest, because indexOf returns -1 and left(-1) keeps all. A name equal to the
        // prefix gives an empty section, which is skipped.
        const QString rest = query.value(0).toString().mid(prefix.size());
        const QString section = rest.left(rest.indexOf(QLatin1Char('/')));
        if (!section.isEmpty())
            sections.insert(section);
    }
    // Built from a QSet, so the order of the list is unspecified.
    return QStringList(sections.cbegin(), sections.cend());
}

// Removes every name that begins with prefix and no exact key; the prefix normally ends in '/'.
// "contest/seqnos/" removes "contest/seqnos/20m" and "contest/seqnos/single" but leaves
// "contest/seqnotype".
bool LogParam::removeParamGroup(const QString &prefix)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << prefix;
    return deleteKeys(QString(), prefix);
}

// Removes key itself and everything under key + "/". "dxc/trendContinent" removes that row and
// "dxc/trendContinent/x", but not "dxc/trendContinentOld".
bool LogParam::removeParamTree(const QString &key)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key;
    return deleteKeys(key, key + QLatin1Char('/'));
}

// Traced: {"a,b", "c\d"} gives a\,b,c\\d, because each ',' or '\' inside an item gets a '\' first.
// Both {} and {""} encode to the empty text, which decodes to {}.
QString LogParam::serializeStringList(const QStringList &list, QChar separator, QChar escape)
{
    // Never a null string: an empty list is stored as the empty text, not as NULL.
    QString text(QLatin1String(""));
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            text.append(separator);
        for (const QChar c : list.at(i)) {
            if (c == separator || c == escape)
                text.append(escape);
            text.append(c);
        }
    }
    return text;
}

// Reverses serializeStringList: a\,b,c gives {"a,b", "c"}, and "a," gives {"a", ""}. An empty text
// gives {} rather than {""}.
QStringList LogParam::deserializeStringList(const QString &text, QChar separator, QChar escape)
{
    QStringList list;
    if (text.isEmpty())
        return list;

    QString current;
    bool escaped = false;
    for (const QChar c : text) {
        // The character after an escape is taken as it is, even when it is neither separator nor
        // escape: a\xb decodes to "axb".
        if (escaped) {
            current.append(c);
            escaped = false;
        } else if (c == escape) {
            escaped = true;
        } else if (c == separator) {
            list.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    // A trailing lone escape character is dropped.
    list.append(current);
    return list;
}

// The row holds the Base64 text that setByteArray stored. A missing key defaults to empty bytes,
// which decode to empty bytes.
QByteArray LogParam::getByteArray(const QString &key)
{
    return QByteArray::fromBase64(getParam(key, QByteArray()).toByteArray());
}

bool LogParam::setByteArray(const QString &key, const QByteArray &bytes)
{
    // Bound as bytes, so the Base64 text lands in the row as a BLOB.
    return setParam(key, QVariant(bytes.toBase64()));
}

bool LogParam::setColor(const QString &key, const QColor &color, const QColor &fallback)
{
    // An invalid colour is replaced by the fallback, so the text stored is one QColor can parse;
    // Qt::white is stored as "#ffffffff".
    const QColor stored = color.isValid() ? color : fallback;
    return setParam(key, stored.name(QColor::HexArgb));
}

QColor LogParam::getColor(const QString &key, const QColor &fallback)
{
    // The fallback's own text is the default. A stored text that QColor cannot parse also yields
    // the fallback.
    const QColor color(getParam(key, fallback.name(QColor::HexArgb)).toString());
    return color.isValid() ? color : fallback;
}

// Log identity and automatic backup

QString LogParam::getLogId()
{
    TUVO_TRACE_ENTRY;
    // An unset id reads as empty text, since {} is a null QVariant.
    return getParam(QStringLiteral("logid"), {}).toString();
}

bool LogParam::setLogId(const QString &logId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << logId;
    // The id is a plain text row like any other setting; nothing here checks its form.
    return setParam(QStringLiteral("logid"), logId);
}

QDate LogParam::getLastBackupDate()
{
    TUVO_TRACE_ENTRY;
    // An unset key gives an invalid QDate, because a null QVariant converts to one; callers can
    // test it with isValid().
    return getParam(QStringLiteral("last_backup"), {}).toDate();
}

bool LogParam::setLastBackupDate(const QDate &date)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << date;
    return setParam(QStringLiteral("last_backup"), date);
}

// Contest mode

QString LogParam::getContestId()
{
    TUVO_TRACE_ENTRY;
    // Empty text while no contest is chosen.
    return getParam(QStringLiteral("contest/contestid"), {}).toString();
}

bool LogParam::setContestId(const QString &contestId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << contestId;
    return setParam(QStringLiteral("contest/contestid"), contestId);
}

QDateTime LogParam::getContestDupeDate()
{
    TUVO_TRACE_ENTRY;
    // An unset key reads as an invalid QDateTime.
    return getParam(QStringLiteral("contest/dupeDate"), {}).toDateTime();
}

bool LogParam::setContestDupeDate(const QDateTime &dateTime)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dateTime;
    return setParam(QStringLiteral("contest/dupeDate"), dateTime);
}

bool LogParam::removeContestDupeDate()
{
    TUVO_TRACE_ENTRY;
    // A tree removal: the row itself and anything under "contest/dupeDate/".
    return removeParamTree(QStringLiteral("contest/dupeDate"));
}

int LogParam::getContestDupeType()
{
    TUVO_TRACE_ENTRY;
    // 1 when unset. A stored text that is not a number reads as 0 through toInt, not as the
    // default.
    return getParam(QStringLiteral("contest/dupetype"), 1).toInt();
}

bool LogParam::setContestDupeType(const QVariant &type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type;
    // The variant is stored as given, so its type decides how the row holds it; getContestDupeType
    // reads it back with toInt.
    return setParam(QStringLiteral("contest/dupetype"), type);
}

QString LogParam::getContestFilter()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("contest/filter"), {}).toString();
}

bool LogParam::setContestFilter(const QString &filter)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filter;
    return setParam(QStringLiteral("contest/filter"), filter);
}

int LogParam::getContestLinkExchangeType()
{
    TUVO_TRACE_ENTRY;
    // -1 when unset, unlike the dupe and serial-number types, which default to 1.
    return getParam(QStringLiteral("contest/linkexchangetype"), -1).toInt();
}

bool LogParam::setContestLinkExchangeType(const QVariant &type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type;
    return setParam(QStringLiteral("contest/linkexchangetype"), type);
}

int LogParam::getContestSeqnoType()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("contest/seqnotype"), 1).toInt();
}

bool LogParam::setContestSeqnoType(const QVariant &type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type;
    return setParam(QStringLiteral("contest/seqnotype"), type);
}

int LogParam::getContestSeqno(const QString &band)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << band;
    // The empty band reads the shared counter, and every counter starts at 1 while unset.
    return getParam(contestSeqnoKey(band), 1).toInt();
}

bool LogParam::setContestSeqno(int number, const QString &band)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << number << band;
    // Writes only the counter that band selects; the counters of other bands stay as they are.
    return setParam(contestSeqnoKey(band), number);
}

bool LogParam::removeContestSeqnos()
{
    TUVO_TRACE_ENTRY;
    // The trailing slash matters: every per-band counter and the shared "single" one go, but
    // "contest/seqnotype" stays, since it does not begin with "contest/seqnos/".
    return removeParamGroup(QStringLiteral("contest/seqnos/"));
}

// Logbook panel

QString LogParam::getLogbookBandFilter()
{
    TUVO_TRACE_ENTRY;
    // The logbook filters all read as empty text while unset.
    return getParam(QStringLiteral("logbook/filter/band"), {}).toString();
}

bool LogParam::setLogbookBandFilter(const QString &filter)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filter;
    return setParam(QStringLiteral("logbook/filter/band"), filter);
}

QString LogParam::getLogbookClubFilter()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("logbook/filter/club"), {}).toString();
}

bool LogParam::setLogbookClubFilter(const QString &filter)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filter;
    return setParam(QStringLiteral("logbook/filter/club"), filter);
}

QString LogParam::getLogbookCountryFilter()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("logbook/filter/country"), {}).toString();
}

bool LogParam::setLogbookCountryFilter(const QString &filter)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filter;
    return setParam(QStringLiteral("logbook/filter/country"), filter);
}

QString LogParam::getLogbookModeFilter()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("logbook/filter/mode"), {}).toString();
}

bool LogParam::setLogbookModeFilter(const QString &filter)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filter;
    return setParam(QStringLiteral("logbook/filter/mode"), filter);
}

int LogParam::getLogbookSearchType(int defaultType)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultType;
    // The caller supplies the default, so the getter has no fixed default of its own.
    return getParam(QStringLiteral("logbook/filter/searchtype"), defaultType).toInt();
}

bool LogParam::setLogbookSearchType(int type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type;
    return setParam(QStringLiteral("logbook/filter/searchtype"), type);
}

QString LogParam::getLogbookUserFilter()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("logbook/filter/userfilter"), {}).toString();
}

bool LogParam::setLogbookUserFilter(const QString &filter)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filter;
    return setParam(QStringLiteral("logbook/filter/userfilter"), filter);
}

QByteArray LogParam::getLogbookMainTableState()
{
    TUVO_TRACE_ENTRY;
    // Stored as Base64 through setByteArray; empty bytes while unset.
    return getByteArray(QStringLiteral("logbook/maintablestate"));
}

bool LogParam::setLogbookMainTableState(const QByteArray &state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << state;
    return setByteArray(QStringLiteral("logbook/maintablestate"), state);
}

// Main window

bool LogParam::getMainWindowAlertBeep()
{
    TUVO_TRACE_ENTRY;
    // toBool reads a nonzero number as true, and a text as false only when it is empty, "0" or
    // "false" in any letter case.
    return getParam(QStringLiteral("mainwindow/alertbeep"), false).toBool();
}

bool LogParam::setMainWindowAlertBeep(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("mainwindow/alertbeep"), enabled);
}

QString LogParam::getMainWindowBandmapWidgets()
{
    TUVO_TRACE_ENTRY;
    // Kept as one text, which is not parsed here.
    return getParam(QStringLiteral("mainwindow/bandmapwidgets"), {}).toString();
}

bool LogParam::setMainWindowBandmapWidgets(const QString &widgets)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgets;
    return setParam(QStringLiteral("mainwindow/bandmapwidgets"), widgets);
}

bool LogParam::removeMainWindowBandmapWidgets()
{
    TUVO_TRACE_ENTRY;
    // Removes the row and any key beneath "mainwindow/bandmapwidgets/".
    return removeParamTree(QStringLiteral("mainwindow/bandmapwidgets"));
}

int LogParam::getMainWindowDarkMode()
{
    TUVO_TRACE_ENTRY;
    // 0 while unset.
    return getParam(QStringLiteral("mainwindow/darkmode"), 0).toInt();
}

bool LogParam::setMainWindowDarkMode(int mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode;
    return setParam(QStringLiteral("mainwindow/darkmode"), mode);
}

QByteArray LogParam::getMainWindowGeometry()
{
    TUVO_TRACE_ENTRY;
    // Geometry and state use the same Base64 storage as the other byte arrays; an unset key gives
    // empty bytes.
    return getByteArray(QStringLiteral("mainwindow/geometry"));
}

bool LogParam::setMainWindowGeometry(const QByteArray &geometry)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << geometry;
    return setByteArray(QStringLiteral("mainwindow/geometry"), geometry);
}

QByteArray LogParam::getMainWindowState()
{
    TUVO_TRACE_ENTRY;
    return getByteArray(QStringLiteral("mainwindow/state"));
}

bool LogParam::setMainWindowState(const QByteArray &state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << state;
    return setByteArray(QStringLiteral("mainwindow/state"), state);
}

// QSO-entry form

double LogParam::getNewContactFreq()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("newcontact/freq"), 3.5).toDouble();
}

bool LogParam::setNewContactFreq(double freqMHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freqMHz;
    return setParam(QStringLiteral("newcontact/freq"), freqMHz);
}

QString LogParam::getNewContactMode()
{
    TUVO_TRACE_ENTRY;
    // "CW" while unset.
    return getParam(QStringLiteral("newcontact/mode"), QStringLiteral("CW")).toString();
}

bool LogParam::setNewContactMode(const QString &mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode;
    return setParam(QStringLiteral("newcontact/mode"), mode);
}

QString LogParam::getNewContactSubmode()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("newcontact/submode"), {}).toString();
}

bool LogParam::setNewContactSubmode(const QString &submode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << submode;
    return setParam(QStringLiteral("newcontact/submode"), submode);
}

double LogParam::getNewContactPower()
{
    TUVO_TRACE_ENTRY;
    // 100.0 while unset.
    return getParam(QStringLiteral("newcontact/power"), 100.0).toDouble();
}

bool LogParam::setNewContactPower(double powerW)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << powerW;
    return setParam(QStringLiteral("newcontact/power"), powerW);
}

QString LogParam::getNewContactPropMode()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("newcontact/propmode"), {}).toString();
}

bool LogParam::setNewContactPropMode(const QString &propMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << propMode;
    return setParam(QStringLiteral("newcontact/propmode"), propMode);
}

QString LogParam::getNewContactSatName()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("newcontact/satname"), {}).toString();
}

bool LogParam::setNewContactSatName(const QString &satName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << satName;
    return setParam(QStringLiteral("newcontact/satname"), satName);
}

QString LogParam::getNewContactQSLVia()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("newcontact/qslvia"), {}).toString();
}

bool LogParam::setNewContactQSLVia(const QString &qslVia)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << qslVia;
    return setParam(QStringLiteral("newcontact/qslvia"), qslVia);
}

QString LogParam::getNewContactQslSent()
{
    TUVO_TRACE_ENTRY;
    // The form's three sent statuses all default to defaultQslSent.
    return getParam(QStringLiteral("newcontact/sqlsent"), defaultQslSent).toString();
}

bool LogParam::setNewContactQslSent(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("newcontact/sqlsent"), status);
}

QString LogParam::getNewContactLotwQslSent()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("newcontact/lotwsqlsent"), defaultQslSent).toString();
}

bool LogParam::setNewContactLotwQslSent(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("newcontact/lotwsqlsent"), status);
}

QString LogParam::getNewContactEqslQslSent()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("newcontact/eqslsqlsent"), defaultQslSent).toString();
}

bool LogParam::setNewContactEqslQslSent(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("newcontact/eqslsqlsent"), status);
}

int LogParam::getNewContactTabIndex()
{
    TUVO_TRACE_ENTRY;
    // 0 while unset.
    return getParam(QStringLiteral("newcontact/tabindex"), 0).toInt();
}

bool LogParam::setNewContactTabIndex(int index)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index;
    return setParam(QStringLiteral("newcontact/tabindex"), index);
}

bool LogParam::getNewContactTabsExpand()
{
    TUVO_TRACE_ENTRY;
    // true while unset, so the tabs start expanded.
    return getParam(QStringLiteral("newcontact/tabsexpand"), true).toBool();
}

bool LogParam::setNewContactTabsExpand(bool expand)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << expand;
    return setParam(QStringLiteral("newcontact/tabsexpand"), expand);
}

// DXCC confirmation rules

bool LogParam::getDxccConfirmedByLotw()
{
    TUVO_TRACE_ENTRY;
    // The first two confirmation rules default to on, the third to off.
    return getParam(QStringLiteral("others/dxccconfirmedbylotw"), true).toBool();
}

bool LogParam::setDxccConfirmedByLotw(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("others/dxccconfirmedbylotw"), enabled);
}

bool LogParam::getDxccConfirmedByPaper()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("others/dxccconfirmedbypaper"), true).toBool();
}

bool LogParam::setDxccConfirmedByPaper(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("others/dxccconfirmedbypaper"), enabled);
}

bool LogParam::getDxccConfirmedByEqsl()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("others/dxccconfirmedbyeqsl"), false).toBool();
}

bool LogParam::setDxccConfirmedByEqsl(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("others/dxccconfirmedbyeqsl"), enabled);
}

// Status colours: status name to colour text

QVariantMap LogParam::getQSOStatusColors()
{
    // The JSON is parsed from the raw value. An unset key gives empty bytes, which are no JSON
    // object, so the map comes back empty, as it does for damaged text.
    TUVO_TRACE_ENTRY;
    const QJsonDocument doc = QJsonDocument::fromJson(
        getParam(QStringLiteral("gui/qso_status_colors"), QByteArray()).toByteArray());
    QVariantMap colors;
    if (!doc.isObject())
        return colors;
    const QJsonObject object = doc.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        colors.insert(it.key(), it.value().toVariant().toString());
    return colors;
}

bool LogParam::setQSOStatusColors(const QVariantMap &colors)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << colors;
    QJsonObject object;
    // Each value is stored through toString(), so a variant with no text form is stored as an
    // empty string.
    for (auto it = colors.constBegin(); it != colors.constEnd(); ++it)
        object.insert(it.key(), it.value().toString());
    // Bound as bytes, so the JSON text lands in the row as a BLOB.
    return setParam(QStringLiteral("gui/qso_status_colors"),
             QVariant(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// Import and export

QString LogParam::getImportQslSentStatusPaper()
{
    TUVO_TRACE_ENTRY;
    // The four import sent statuses each default to defaultQslSent.
    return getParam(QStringLiteral("import/qsl_sent_status/paper"), defaultQslSent).toString();
}

bool LogParam::setImportQslSentStatusPaper(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("import/qsl_sent_status/paper"), status);
}

QString LogParam::getImportQslSentStatusLotw()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("import/qsl_sent_status/lotw"), defaultQslSent).toString();
}

bool LogParam::setImportQslSentStatusLotw(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("import/qsl_sent_status/lotw"), status);
}

QString LogParam::getImportQslSentStatusEqsl()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("import/qsl_sent_status/eqsl"), defaultQslSent).toString();
}

bool LogParam::setImportQslSentStatusEqsl(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("import/qsl_sent_status/eqsl"), status);
}

QString LogParam::getImportQslSentStatusDcl()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("import/qsl_sent_status/dcl"), defaultQslSent).toString();
}

bool LogParam::setImportQslSentStatusDcl(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("import/qsl_sent_status/dcl"), status);
}

QSet<int> LogParam::getExportAdiColumns(const QString &setName, const QSet<int> &defaultColumns)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << setName << defaultColumns;
    QStringList defaultList;
    for (const int column : defaultColumns)
        defaultList.append(QString::number(column));
    QSet<int> columns;
    const QStringList stored = getParamStringList(QStringLiteral("exportadi/") + setName,
                                                  defaultList);
    for (const QString &column : stored)
        columns.insert(column.toInt());
    return columns;
}

bool LogParam::setExportAdiColumns(const QString &setName, const QSet<int> &columns)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << setName << columns;
    QStringList list;
    // A QSet has no fixed order, so the same columns may be stored in any order; reading them back
    // into a set loses nothing.
    for (const int column : columns)
        list.append(QString::number(column));
    // The QStringList argument selects the list overload of setParam.
    return setParam(QStringLiteral("exportadi/") + setName, list);
}

// Start-up ADI recovery

QList<AdifRecoveryConfig> LogParam::getAdifRecoveryConfigs()
{
    TUVO_TRACE_ENTRY;
    // The whole configuration list is one JSON text; an unset key passes empty text to
    // adifRecoveryConfigsFromJson.
    return adifRecoveryConfigsFromJson(
        getParam(QStringLiteral("adifrecovery/files"), {}).toString());
}

bool LogParam::setAdifRecoveryConfigs(const QList<AdifRecoveryConfig> &configs)
{
    TUVO_TRACE_ENTRY;
    return setParam(QStringLiteral("adifrecovery/files"), adifRecoveryConfigsToJson(configs));
}

AdifRecoveryState LogParam::getAdifRecoveryState(const QString &stateKey)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << stateKey;
    // Each state has a key of its own under "adifrecovery/state/", chosen by stateKey.
    return adifRecoveryStateFromJson(
        getParam(QStringLiteral("adifrecovery/state/") + stateKey, {}).toString());
}

bool LogParam::setAdifRecoveryState(const QString &stateKey, const AdifRecoveryState &state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << stateKey;
    return setParam(QStringLiteral("adifrecovery/state/") + stateKey, adifRecoveryStateToJson(state));
}

bool LogParam::removeAdifRecoveryState(const QString &stateKey)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << stateKey;
    // Removes the state's key and any key beneath it.
    return removeParamTree(QStringLiteral("adifrecovery/state/") + stateKey);
}

QString LogParam::getAdifRecoveryQslSentStatusPaper()
{
    TUVO_TRACE_ENTRY;
    // The four recovery sent statuses default to defaultQslSent, kept apart from the import ones.
    return getParam(QStringLiteral("adifrecovery/qsl_sent_status/paper"),
                    defaultQslSent).toString();
}

bool LogParam::setAdifRecoveryQslSentStatusPaper(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("adifrecovery/qsl_sent_status/paper"), status);
}

QString LogParam::getAdifRecoveryQslSentStatusLotw()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("adifrecovery/qsl_sent_status/lotw"),
                    defaultQslSent).toString();
}

bool LogParam::setAdifRecoveryQslSentStatusLotw(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("adifrecovery/qsl_sent_status/lotw"), status);
}

QString LogParam::getAdifRecoveryQslSentStatusEqsl()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("adifrecovery/qsl_sent_status/eqsl"),
                    defaultQslSent).toString();
}

bool LogParam::setAdifRecoveryQslSentStatusEqsl(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("adifrecovery/qsl_sent_status/eqsl"), status);
}

QString LogParam::getAdifRecoveryQslSentStatusDcl()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("adifrecovery/qsl_sent_status/dcl"), defaultQslSent).toString();
}

bool LogParam::setAdifRecoveryQslSentStatusDcl(const QString &status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status;
    return setParam(QStringLiteral("adifrecovery/qsl_sent_status/dcl"), status);
}

// Club lists

QStringList LogParam::getEnabledMemberlists()
{
    TUVO_TRACE_ENTRY;
    // Empty list while unset.
    return getParamStringList(QStringLiteral("memberlist/enabledlists"), {});
}

bool LogParam::setEnabledMemberlists(const QStringList &lists)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << lists;
    return setParam(QStringLiteral("memberlist/enabledlists"), lists);
}

// Reference-list dates

QDate LogParam::getLOVLastUpdate(const QString &key)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key;
    // key is the full parameter name, chosen by the caller; no prefix is added here.
    return getParam(key, {}).toDate();
}

bool LogParam::setLOVLastUpdate(const QString &key, const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key << value;
    // The variant's type decides how the row holds the value.
    return setParam(key, value);
}

// Reference-list addresses

QString LogParam::getLOVSourceUrl(const QString &key)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key;
    // Built once, on the first call. A key missing from this table defaults to empty text.
    static const QHash<QString, QString> defaults = {
        {QStringLiteral("LOV/cty_url"), QStringLiteral("https://www.country-files.com/bigcty/cty.csv")},
        {QStringLiteral("LOV/clublogcty_url"), QStringLiteral("https://cdn.clublog.org/cty.php")},
        {QStringLiteral("LOV/sotasummits_url"), QStringLiteral("https://storage.sota.org.uk/summitslist.csv")},
        {QStringLiteral("LOV/wwffdirectory_url"), QStringLiteral("https://wwff.co/wwff-data/wwff_directory.csv")},
        {QStringLiteral("LOV/iota_url"),
         QStringLiteral("https://www.iota-world.org/islands-on-the-air/downloads/download-file.html?path=groups.json")},
        {QStringLiteral("LOV/pota_url"), QStringLiteral("https://pota.app/all_parks_ext.csv")},
    };
    // Spaces around the address are trimmed, whether the text was stored or is the default.
    return getParam(key, defaults.value(key)).toString().trimmed();
}

bool LogParam::setLOVSourceUrl(const QString &key, const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key << url;
    // An empty address is a value (no download), not a return to the default; a null text
    // would be stored as NULL.
    return setParam(key, url.isNull() ? QStringLiteral("") : url);
}

// Credential pack

QByteArray LogParam::getEncryptedPasswords()
{
    TUVO_TRACE_ENTRY;
    // The container is kept as Base64, like the other byte arrays.
    return getByteArray(QStringLiteral("security/encryptedpasswords"));
}

bool LogParam::setEncryptedPasswords(const QByteArray &container)
{
    TUVO_TRACE_ENTRY;
    return setByteArray(QStringLiteral("security/encryptedpasswords"), container);
}

bool LogParam::removeEncryptedPasswords()
{
    TUVO_TRACE_ENTRY;
    // Removes the container's key and anything beneath it.
    return removeParamTree(QStringLiteral("security/encryptedpasswords"));
}

bool LogParam::setSourcePlatform(const QString &platform)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << platform;
    // A top-level key outside every group.
    return setParam(QStringLiteral("sourceplatform"), platform);
}

bool LogParam::removeSourcePlatform()
{
    TUVO_TRACE_ENTRY;
    // The same tree removal: the key and anything beneath "sourceplatform/".
    return removeParamTree(QStringLiteral("sourceplatform"));
}

// DX-cluster panel

bool LogParam::getDXCAutoconnect()
{
    TUVO_TRACE_ENTRY;
    // Both cluster switches default to off.
    return getParam(QStringLiteral("dxc/autoconnect"), false).toBool();
}

bool LogParam::setDXCAutoconnect(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("dxc/autoconnect"), enabled);
}

bool LogParam::getDXCKeepQSOs()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("dxc/keepqsos"), false).toBool();
}

bool LogParam::setDXCKeepQSOs(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("dxc/keepqsos"), enabled);
}

QString LogParam::getDXCLastServer()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("dxc/lastserver"), {}).toString();
}

bool LogParam::setDXCLastServer(const QString &server)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << server;
    return setParam(QStringLiteral("dxc/lastserver"), server);
}

QStringList LogParam::getDXCServerList()
{
    TUVO_TRACE_ENTRY;
    // A one-entry default list. A stored empty text decodes to an empty list, not to the default.
    return getParamStringList(QStringLiteral("dxc/serverlist"), QStringList{defaultDXCServer});
}

bool LogParam::setDXCServerList(const QStringList &servers)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << servers;
    return setParam(QStringLiteral("dxc/serverlist"), servers);
}

int LogParam::getDXCConsoleFontSize()
{
    TUVO_TRACE_ENTRY;
    // -1 while unset.
    return getParam(QStringLiteral("dxc/console/fontsize"), -1).toInt();
}

bool LogParam::setDXCConsoleFontSize(int size)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << size;
    return setParam(QStringLiteral("dxc/console/fontsize"), size);
}

QByteArray LogParam::getDXCDXTableState()
{
    TUVO_TRACE_ENTRY;
    // Each of the four cluster tables keeps its header state as Base64; empty bytes while unset.
    return getByteArray(QStringLiteral("dxc/dxtablestate"));
}

bool LogParam::setDXCDXTableState(const QByteArray &state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << state;
    return setByteArray(QStringLiteral("dxc/dxtablestate"), state);
}

QByteArray LogParam::getDXCToAllTableState()
{
    TUVO_TRACE_ENTRY;
    return getByteArray(QStringLiteral("dxc/toalltablestate"));
}

bool LogParam::setDXCToAllTableState(const QByteArray &state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << state;
    return setByteArray(QStringLiteral("dxc/toalltablestate"), state);
}

QByteArray LogParam::getDXCWCYTableState()
{
    TUVO_TRACE_ENTRY;
    return getByteArray(QStringLiteral("dxc/wcytablestate"));
}

bool LogParam::setDXCWCYTableState(const QByteArray &state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << state;
    return setByteArray(QStringLiteral("dxc/wcytablestate"), state);
}

QByteArray LogParam::getDXCWWVTableState()
{
    TUVO_TRACE_ENTRY;
    return getByteArray(QStringLiteral("dxc/wwvtablestate"));
}

bool LogParam::setDXCWWVTableState(const QByteArray &state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << state;
    return setByteArray(QStringLiteral("dxc/wwvtablestate"), state);
}

QString LogParam::getDXCTrendContinent(const QString &defaultContinent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultContinent;
    // The caller supplies the default.
    return getParam(QStringLiteral("dxc/trendContinent"), defaultContinent).toString();
}

bool LogParam::setDXCTrendContinent(const QString &continent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << continent;
    return setParam(QStringLiteral("dxc/trendContinent"), continent);
}

bool LogParam::removeDXCTrendContinent()
{
    TUVO_TRACE_ENTRY;
    // Removes the key and anything beneath it, so the next read gives the caller's default again.
    return removeParamTree(QStringLiteral("dxc/trendContinent"));
}

QStringList LogParam::getDXCFilterExcludedBands()
{
    TUVO_TRACE_ENTRY;
    // Empty list while unset, so no band is excluded.
    return getParamStringList(QStringLiteral("dxc/filter/excludedbands"), {});
}

bool LogParam::setDXCFilterExcludedBands(const QStringList &bands)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << bands;
    return setParam(QStringLiteral("dxc/filter/excludedbands"), bands);
}

QString LogParam::getDXCFilterDXContRegExp()
{
    TUVO_TRACE_ENTRY;
    // Both continent filters default to continentPattern.
    return getParam(QStringLiteral("dxc/filter/dx/contregexp"), continentPattern).toString();
}

bool LogParam::setDXCFilterDXContRegExp(const QString &pattern)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << pattern;
    return setParam(QStringLiteral("dxc/filter/dx/contregexp"), pattern);
}

QString LogParam::getDXCFilterSpotterContRegExp()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("dxc/filter/spotter/contregexp"), continentPattern).toString();
}

bool LogParam::setDXCFilterSpotterContRegExp(const QString &pattern)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << pattern;
    return setParam(QStringLiteral("dxc/filter/spotter/contregexp"), pattern);
}

QString LogParam::getDXCFilterDXModeRegExp()
{
    TUVO_TRACE_ENTRY;
    // The mode filter defaults to modeGroupPattern.
    return getParam(QStringLiteral("dxc/filter/dx/moderegexp"), modeGroupPattern).toString();
}

bool LogParam::setDXCFilterDXModeRegExp(const QString &pattern)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << pattern;
    return setParam(QStringLiteral("dxc/filter/dx/moderegexp"), pattern);
}

uint LogParam::getDXCFilterDXDxccStatus()
{
    TUVO_TRACE_ENTRY;
    // 63 while unset. A stored text that is not an unsigned number reads as 0 through toUInt.
    return getParam(QStringLiteral("dxc/filter/dx/dxccstatus"), 63u).toUInt();
}

bool LogParam::setDXCFilterDXDxccStatus(uint statusBits)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << statusBits;
    return setParam(QStringLiteral("dxc/filter/dx/dxccstatus"), statusBits);
}

QStringList LogParam::getDXCFilterDXMemberLists()
{
    TUVO_TRACE_ENTRY;
    return getParamStringList(QStringLiteral("dxc/filter/dx/memberlists"), {});
}

bool LogParam::setDXCFilterDXMemberLists(const QStringList &lists)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << lists;
    return setParam(QStringLiteral("dxc/filter/dx/memberlists"), lists);
}

bool LogParam::getDXCFilterDedup()
{
    TUVO_TRACE_ENTRY;
    // false while unset.
    return getParam(QStringLiteral("dxc/filter/dedup"), false).toBool();
}

bool LogParam::setDXCFilterDedup(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("dxc/filter/dedup"), enabled);
}

int LogParam::getDXCFilterDedupFreq(int defaultFreq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultFreq;
    // The caller supplies the default, as for the dedup time below.
    return getParam(QStringLiteral("dxc/filter/dedupfreq"), defaultFreq).toInt();
}

bool LogParam::setDXCFilterDedupFreq(int freq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freq;
    return setParam(QStringLiteral("dxc/filter/dedupfreq"), freq);
}

int LogParam::getDXCFilterDedupTime(int defaultTime)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultTime;
    return getParam(QStringLiteral("dxc/filter/deduptime"), defaultTime).toInt();
}

bool LogParam::setDXCFilterDedupTime(int time)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << time;
    return setParam(QStringLiteral("dxc/filter/deduptime"), time);
}

// Band-map panels, keyed by the panel's widget id

int LogParam::getBandmapSpotAging(const QString &widgetId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId;
    // Every key of a panel lies under "bandmap/<widgetId>/". 0 while unset.
    return getParam(bandmapKey(widgetId, QStringLiteral("spotaging")), 0).toInt();
}

bool LogParam::setBandmapSpotAging(const QString &widgetId, int aging)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId << aging;
    return setParam(bandmapKey(widgetId, QStringLiteral("spotaging")), aging);
}

bool LogParam::getBandmapCenterRX(const QString &widgetId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId;
    // Centering and both show flags default to true.
    return getParam(bandmapKey(widgetId, QStringLiteral("centerrx")), true).toBool();
}

bool LogParam::setBandmapCenterRX(const QString &widgetId, bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId << enabled;
    return setParam(bandmapKey(widgetId, QStringLiteral("centerrx")), enabled);
}

bool LogParam::getBandmapShowEmergency(const QString &widgetId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId;
    return getParam(bandmapKey(widgetId, QStringLiteral("showemergency")), true).toBool();
}

bool LogParam::setBandmapShowEmergency(const QString &widgetId, bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId << enabled;
    return setParam(bandmapKey(widgetId, QStringLiteral("showemergency")), enabled);
}

bool LogParam::getBandmapShowIBP(const QString &widgetId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId;
    return getParam(bandmapKey(widgetId, QStringLiteral("showibp")), true).toBool();
}

bool LogParam::setBandmapShowIBP(const QString &widgetId, bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId << enabled;
    return setParam(bandmapKey(widgetId, QStringLiteral("showibp")), enabled);
}

double LogParam::getBandmapScrollFreq(const QString &widgetId, const QString &band)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId << band;
    // The band becomes a path segment: widget "bm1" and band "20m" give
    // "bandmap/bm1/20m/scrollfreq". 0.0 while unset.
    return getParam(bandmapKey(widgetId, band + QStringLiteral("/scrollfreq")), 0.0).toDouble();
}

bool LogParam::setBandmapScrollFreq(const QString &widgetId, const QString &band, double freqMHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId << band << freqMHz;
    return setParam(bandmapKey(widgetId, band + QStringLiteral("/scrollfreq")), freqMHz);
}

QVariant LogParam::getBandmapZoom(const QString &widgetId, const QString &band,
                                  const QVariant &defaultZoom)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId << band << defaultZoom;
    // Returns the raw variant, or the caller's default while unset, and leaves the conversion to
    // the caller.
    return getParam(bandmapKey(widgetId, band + QStringLiteral("/zoom")), defaultZoom);
}

bool LogParam::setBandmapZoom(const QString &widgetId, const QString &band, const QVariant &zoom)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId << band << zoom;
    return setParam(bandmapKey(widgetId, band + QStringLiteral("/zoom")), zoom);
}

QStringList LogParam::getBandmapWidgetIds()
{
    TUVO_TRACE_ENTRY;
    // Each panel's keys sit under "bandmap/<id>/", so the first path segments there are the panel
    // ids.
    QStringList ids = getKeys(QStringLiteral("bandmap/"));
    // The guide's keys live beside the panels' under "bandmap/".
    ids.removeAll(QStringLiteral("guide"));
    return ids;
}

bool LogParam::removeBandmapWidget(const QString &widgetId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetId;
    // The panel's own subtree only: removing "bm1" must leave "bm10" alone.
    return removeParamTree(QStringLiteral("bandmap/") + widgetId);
}

// Band-map guide

bool LogParam::getBandmapGuideEnabled()
{
    TUVO_TRACE_ENTRY;
    // The guide's keys sit under "bandmap/guide/", beside the panels'. false while unset.
    return getParam(QStringLiteral("bandmap/guide/enabled"), false).toBool();
}

bool LogParam::setBandmapGuideEnabled(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("bandmap/guide/enabled"), enabled);
}

QString LogParam::getBandmapGuideCurrentProfile()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("bandmap/guide/currentprofile"), {}).toString();
}

bool LogParam::setBandmapGuideCurrentProfile(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;
    return setParam(QStringLiteral("bandmap/guide/currentprofile"), profileName);
}

QString LogParam::getBandmapGuideProfiles()
{
    TUVO_TRACE_ENTRY;
    // The profiles are kept as one text; its form is the caller's.
    return getParam(QStringLiteral("bandmap/guide/profiles"), {}).toString();
}

bool LogParam::setBandmapGuideProfiles(const QString &profiles)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profiles;
    return setParam(QStringLiteral("bandmap/guide/profiles"), profiles);
}

// Alert panel

int LogParam::getAlertAging()
{
    TUVO_TRACE_ENTRY;
    // 0 while unset.
    return getParam(QStringLiteral("alert/aging"), 0).toInt();
}

bool LogParam::setAlertAging(int aging)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << aging;
    return setParam(QStringLiteral("alert/aging"), aging);
}

QByteArray LogParam::getAlertWidgetState()
{
    TUVO_TRACE_ENTRY;
    // Base64, like the other panel states.
    return getByteArray(QStringLiteral("alert/widgetstate"));
}

bool LogParam::setAlertWidgetState(const QByteArray &state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << state;
    return setByteArray(QStringLiteral("alert/widgetstate"), state);
}

// WSJT-X panel

QString LogParam::getWsjtxFilterContRegExp()
{
    TUVO_TRACE_ENTRY;
    // Defaults to continentPattern, like the cluster filters.
    return getParam(QStringLiteral("wsjtx/filter/contregexp"), continentPattern).toString();
}

bool LogParam::setWsjtxFilterContRegExp(const QString &pattern)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << pattern;
    return setParam(QStringLiteral("wsjtx/filter/contregexp"), pattern);
}

int LogParam::getWsjtxFilterDistance()
{
    TUVO_TRACE_ENTRY;
    // 0 while unset.
    return getParam(QStringLiteral("wsjtx/filter/distance"), 0).toInt();
}

bool LogParam::setWsjtxFilterDistance(int distance)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << distance;
    return setParam(QStringLiteral("wsjtx/filter/distance"), distance);
}

uint LogParam::getWsjtxFilterDxccStatus()
{
    TUVO_TRACE_ENTRY;
    // 63 while unset, the same default as the cluster's status filter.
    return getParam(QStringLiteral("wsjtx/filter/dxccstatus"), 63u).toUInt();
}

bool LogParam::setWsjtxFilterDxccStatus(uint statusBits)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << statusBits;
    return setParam(QStringLiteral("wsjtx/filter/dxccstatus"), statusBits);
}

int LogParam::getWsjtxFilterSNR()
{
    TUVO_TRACE_ENTRY;
    // -41 while unset.
    return getParam(QStringLiteral("wsjtx/filter/snr"), -41).toInt();
}

bool LogParam::setWsjtxFilterSNR(int snr)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << snr;
    return setParam(QStringLiteral("wsjtx/filter/snr"), snr);
}

QStringList LogParam::getWsjtxFilterMemberLists()
{
    TUVO_TRACE_ENTRY;
    return getParamStringList(QStringLiteral("wsjtx/filter/memberlists"), {});
}

bool LogParam::setWsjtxFilterMemberLists(const QStringList &lists)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << lists;
    return setParam(QStringLiteral("wsjtx/filter/memberlists"), lists);
}

bool LogParam::getWsjtxOutputColorCQSpot()
{
    TUVO_TRACE_ENTRY;
    // false while unset.
    return getParam(QStringLiteral("wsjtx/output/colorcqspot"), false).toBool();
}

bool LogParam::setWsjtxOutputColorCQSpot(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("wsjtx/output/colorcqspot"), enabled);
}

QByteArray LogParam::getWsjtxWidgetState()
{
    TUVO_TRACE_ENTRY;
    return getByteArray(QStringLiteral("wsjtx/widgetstate"));
}

bool LogParam::setWsjtxWidgetState(const QByteArray &state)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << state;
    return setByteArray(QStringLiteral("wsjtx/widgetstate"), state);
}

// Network link and notifications

QString LogParam::getNetworkFldigiListenerAddr()
{
    TUVO_TRACE_ENTRY;
    // A null default reads the same as {}: toString gives empty text.
    return getParam(QStringLiteral("network/listener/fldigi/addr"), QString()).toString();
}

bool LogParam::setNetworkFldigiListenerAddr(const QString &address)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << address;
    return setParam(QStringLiteral("network/listener/fldigi/addr"), address);
}

int LogParam::getNetworkWsjtxListenerPort(int defaultPort)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultPort;
    // The caller supplies the default port.
    return getParam(QStringLiteral("network/listener/wsjtx/port"), defaultPort).toInt();
}

bool LogParam::setNetworkWsjtxListenerPort(int port)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << port;
    return setParam(QStringLiteral("network/listener/wsjtx/port"), port);
}

bool LogParam::getNetworkWsjtxMulticastJoin()
{
    TUVO_TRACE_ENTRY;
    // false while unset.
    return getParam(QStringLiteral("network/listener/wsjtx/multicast/join"), false).toBool();
}

bool LogParam::setNetworkWsjtxMulticastJoin(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("network/listener/wsjtx/multicast/join"), enabled);
}

QString LogParam::getNetworkWsjtxMulticastAddr()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("network/listener/wsjtx/multicast/addr"), {}).toString();
}

bool LogParam::setNetworkWsjtxMulticastAddr(const QString &address)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << address;
    return setParam(QStringLiteral("network/listener/wsjtx/multicast/addr"), address);
}

int LogParam::getNetworkWsjtxMulticastTTL()
{
    TUVO_TRACE_ENTRY;
    // 0 while unset.
    return getParam(QStringLiteral("network/listener/wsjtx/multicast/ttl"), 0).toInt();
}

bool LogParam::setNetworkWsjtxMulticastTTL(int ttl)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << ttl;
    return setParam(QStringLiteral("network/listener/wsjtx/multicast/ttl"), ttl);
}

QString LogParam::getNetworkWsjtxForwardAddrs()
{
    TUVO_TRACE_ENTRY;
    // Each address list is kept as one text; splitting it is the caller's work.
    return getParam(QStringLiteral("network/forwarder/wsjtx/addrs"), {}).toString();
}

bool LogParam::setNetworkWsjtxForwardAddrs(const QString &addresses)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << addresses;
    return setParam(QStringLiteral("network/forwarder/wsjtx/addrs"), addresses);
}

QString LogParam::getNetworkNotifQSOAdiAddrs()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("network/notif/log/qso/addrs"), {}).toString();
}

bool LogParam::setNetworkNotifQSOAdiAddrs(const QString &addresses)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << addresses;
    return setParam(QStringLiteral("network/notif/log/qso/addrs"), addresses);
}

QString LogParam::getNetworkNotifDXSpotAddrs()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("network/notif/dxc/spot/addrs"), {}).toString();
}

bool LogParam::setNetworkNotifDXSpotAddrs(const QString &addresses)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << addresses;
    return setParam(QStringLiteral("network/notif/dxc/spot/addrs"), addresses);
}

QString LogParam::getNetworkNotifWSJTXCQSpotAddrs()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("network/notif/wsjtx/cqspot/addrs"), {}).toString();
}

bool LogParam::setNetworkNotifWSJTXCQSpotAddrs(const QString &addresses)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << addresses;
    return setParam(QStringLiteral("network/notif/wsjtx/cqspot/addrs"), addresses);
}

QString LogParam::getNetworkNotifSpotAlertAddrs()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("network/notif/alerts/spot/addrs"), {}).toString();
}

bool LogParam::setNetworkNotifSpotAlertAddrs(const QString &addresses)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << addresses;
    return setParam(QStringLiteral("network/notif/alerts/spot/addrs"), addresses);
}

QString LogParam::getNetworkNotifRigStateAddrs()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("network/notif/rig/state/addrs"), {}).toString();
}

bool LogParam::setNetworkNotifRigStateAddrs(const QString &addresses)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << addresses;
    return setParam(QStringLiteral("network/notif/rig/state/addrs"), addresses);
}

// Chat panel and CW console

int LogParam::getChatSelectedRoom()
{
    TUVO_TRACE_ENTRY;
    // 0 while unset.
    return getParam(QStringLiteral("chat/selectedroom"), 0).toInt();
}

bool LogParam::setChatSelectedRoom(int room)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << room;
    return setParam(QStringLiteral("chat/selectedroom"), room);
}

bool LogParam::getCWConsoleSendWord()
{
    TUVO_TRACE_ENTRY;
    // false while unset.
    return getParam(QStringLiteral("cwconsole/sendword"), false).toBool();
}

bool LogParam::setCWConsoleSendWord(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("cwconsole/sendword"), enabled);
}

// Map page layers

bool LogParam::getMapLayerState(const QString &mapId, const QString &layer)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mapId << layer;
    // The key has no fixed root: mapId "map" and layer "grid" give "map/layerstate/grid". false
    // while unset.
    return getParam(mapId + QStringLiteral("/layerstate/") + layer, false).toBool();
}

bool LogParam::setMapLayerState(const QString &mapId, const QString &layer, bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mapId << layer << enabled;
    return setParam(mapId + QStringLiteral("/layerstate/") + layer, enabled);
}

QStringList LogParam::getMapLayerStateKeys(const QString &mapId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mapId;
    // getKeys on "<mapId>/layerstate/" lists the layers that have a stored state.
    return getKeys(mapId + QStringLiteral("/layerstate/"));
}

QString LogParam::getMapTileUrl()
{
    TUVO_TRACE_ENTRY;
    // Trimmed on read and on write, so surrounding spaces never reach the map; empty while unset.
    return getParam(QStringLiteral("map/tileurl"), QString()).toString().trimmed();
}

bool LogParam::setMapTileUrl(const QString &urlTemplate)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << urlTemplate;
    return setParam(QStringLiteral("map/tileurl"), urlTemplate.trimmed());
}

// Service accounts (passwords live in the credential store, not here)

QString LogParam::getLotwUsername()
{
    TUVO_TRACE_ENTRY;
    // Account names are trimmed on read only; the setters store what they are given.
    return getParam(QStringLiteral("services/lotw/callbook/username"), {}).toString().trimmed();
}

bool LogParam::setLotwUsername(const QString &username)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << username;
    return setParam(QStringLiteral("services/lotw/callbook/username"), username);
}

QString LogParam::getLotwTQSLPath(const QString &defaultPath)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultPath;
    // The caller supplies the default; the result is trimmed.
    return getParam(tqslPathKey, defaultPath).toString().trimmed();
}

bool LogParam::setLotwTQSLPath(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;
    return setParam(tqslPathKey, path);
}

bool LogParam::isLotwTQSLPathKey(const QString &key)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << key;
    // The comparison ignores letter case: "SERVICES/LOTW/CALLBOOK/TQSL" matches as well.
    return key.compare(tqslPathKey, Qt::CaseInsensitive) == 0;
}

QString LogParam::getEqslUsername()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("services/eqsl/logbook/username"), {}).toString().trimmed();
}

bool LogParam::setEqslUsername(const QString &username)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << username;
    return setParam(QStringLiteral("services/eqsl/logbook/username"), username);
}

QString LogParam::getClubLogRegEmail()
{
    TUVO_TRACE_ENTRY;
    // Trimmed on read, like the account names.
    return getParam(QStringLiteral("services/clublog/logbook/regemail"), {}).toString().trimmed();
}

bool LogParam::setClubLogRegEmail(const QString &email)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << email;
    return setParam(QStringLiteral("services/clublog/logbook/regemail"), email);
}

bool LogParam::getClubLogUploadImmediately()
{
    TUVO_TRACE_ENTRY;
    // false while unset.
    return getParam(QStringLiteral("services/clublog/logbook/uploadimmediately"), false).toBool();
}

bool LogParam::setClubLogUploadImmediately(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("services/clublog/logbook/uploadimmediately"), enabled);
}

// The generic store logs every value it reads, so the key goes past it, and past its cache,
// which only the generic store fills.
QString LogParam::getLegacyClubLogApiKey()
{
    TUVO_TRACE_ENTRY;
    QSqlQuery query;
    // Prepared before the lock; only the exec and the read run under it.
    if (!query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :nam")))
        return QString();
    query.bindValue(QStringLiteral(":nam"), clubLogApiKeyKey);
    QMutexLocker locker(&storeLock);
    // A missing row gives empty text, and a NULL value also gives empty text through toString.
    if (!query.exec() || !query.next())
        return QString();
    return query.value(0).toString().trimmed();
}

bool LogParam::removeLegacyClubLogApiKey()
{
    TUVO_TRACE_ENTRY;
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("DELETE FROM log_param WHERE name = :nam")))
        return false;
    query.bindValue(QStringLiteral(":nam"), clubLogApiKeyKey);
    QMutexLocker locker(&storeLock);
    // Both cache entries go before the delete, so none of them survives it, whether it succeeds or
    // fails.
    valueCache.remove(clubLogApiKeyKey);
    missCache.remove(clubLogApiKeyKey);
    if (!query.exec()) {
        qWarning() << "Cannot remove" << clubLogApiKeyKey << query.lastError().text();
        return false;
    }
    return true;
}

QString LogParam::getQRZUsername()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("services/qrzcom/callbook/username"), {}).toString().trimmed();
}

bool LogParam::setQRZUsername(const QString &username)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << username;
    return setParam(QStringLiteral("services/qrzcom/callbook/username"), username);
}

QStringList LogParam::getQRZLogbookAPICallsigns()
{
    TUVO_TRACE_ENTRY;
    // Empty list while unset.
    return getParamStringList(QStringLiteral("services/qrzcom/logbook/apicallsigns"), {});
}

bool LogParam::setQRZLogbookAPICallsigns(const QStringList &callsigns)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsigns;
    return setParam(QStringLiteral("services/qrzcom/logbook/apicallsigns"), callsigns);
}

QString LogParam::getHamQTHUsername()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("services/hamqth/callbook/username"), {}).toString().trimmed();
}

bool LogParam::setHamQTHUsername(const QString &username)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << username;
    return setParam(QStringLiteral("services/hamqth/callbook/username"), username);
}

QString LogParam::getHamQTHCallbookRootURL()
{
    TUVO_TRACE_ENTRY;
    // Each callbook root address has a fixed default while unset and is returned as stored,
    // without trimming.
    return getParam(QStringLiteral("services/hamqth/callbook/rooturl"), QStringLiteral("https://www.hamqth.com"))
        .toString();
}

bool LogParam::setHamQTHCallbookRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    return setParam(QStringLiteral("services/hamqth/callbook/rooturl"), url);
}

QString LogParam::getQRZCallbookRootURL()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("services/qrzcom/callbook/rooturl"), QStringLiteral("https://xmldata.qrz.com"))
        .toString();
}

bool LogParam::setQRZCallbookRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    return setParam(QStringLiteral("services/qrzcom/callbook/rooturl"), url);
}

QString LogParam::getHRDLogRegCallsign()
{
    TUVO_TRACE_ENTRY;
    // Trimmed on read.
    return getParam(QStringLiteral("services/hrdlog/logbook/regcallsign"),
                    {}).toString().trimmed();
}

bool LogParam::setHRDLogRegCallsign(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;
    return setParam(QStringLiteral("services/hrdlog/logbook/regcallsign"), callsign);
}

bool LogParam::getHRDLogOnAir()
{
    TUVO_TRACE_ENTRY;
    // false while unset.
    return getParam(QStringLiteral("services/hrdlog/logbook/onair"), false).toBool();
}

bool LogParam::setHRDLogOnAir(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("services/hrdlog/logbook/onair"), enabled);
}

QString LogParam::getCloudlogEndpoint()
{
    TUVO_TRACE_ENTRY;
    // defaultCloudlogEndpoint while unset.
    return getParam(QStringLiteral("services/cloudlog/logbook/endpoint"),
                    defaultCloudlogEndpoint).toString();
}

bool LogParam::setCloudlogEndpoint(const QString &endpoint)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << endpoint;
    return setParam(QStringLiteral("services/cloudlog/logbook/endpoint"), endpoint);
}

uint LogParam::getCloudlogStationId()
{
    TUVO_TRACE_ENTRY;
    // 0 while unset.
    return getParam(QStringLiteral("services/cloudlog/logbook/stationid"), 0u).toUInt();
}

bool LogParam::setCloudlogStationId(uint stationId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << stationId;
    return setParam(QStringLiteral("services/cloudlog/logbook/stationid"), stationId);
}

QString LogParam::getVHCChatUsername()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("services/vhc/chat/username"), {}).toString().trimmed();
}

bool LogParam::setVHCChatUsername(const QString &username)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << username;
    return setParam(QStringLiteral("services/vhc/chat/username"), username);
}

QString LogParam::getVHCChatHost()
{
    TUVO_TRACE_ENTRY;
    // A fixed host while unset.
    return getParam(QStringLiteral("services/vhc/chat/host"), QStringLiteral("chat.vhcnet.org")).toString();
}

bool LogParam::setVHCChatHost(const QString &host)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << host;
    return setParam(QStringLiteral("services/vhc/chat/host"), host);
}

quint16 LogParam::getVHCChatPort()
{
    TUVO_TRACE_ENTRY;
    bool ok = false;
    // ok turns false for text that is not an unsigned number. With the range test below, a stored
    // "70000", "0" or "abc" each gives 23000.
    const uint port = getParam(QStringLiteral("services/vhc/chat/port"), 23000u).toUInt(&ok);
    // A damaged value falls back to the service's port rather than to a port no one serves.
    return ok && port > 0 && port <= 65535 ? quint16(port) : quint16(23000);
}

bool LogParam::setVHCChatPort(quint16 port)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << port;
    // Stored as uint, so the getter's toUInt reads it back unchanged.
    return setParam(QStringLiteral("services/vhc/chat/port"), uint(port));
}

QString LogParam::getPotaActivatorSpotsURL()
{
    TUVO_TRACE_ENTRY;
    // A fixed address while unset.
    return getParam(QStringLiteral("services/potaapp/spot/activatorurl"),
                    QStringLiteral("https://api.pota.app/spot/activator"))
        .toString();
}

bool LogParam::setPotaActivatorSpotsURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    return setParam(QStringLiteral("services/potaapp/spot/activatorurl"), url);
}

QString LogParam::getSolarBannerRootURL()
{
    TUVO_TRACE_ENTRY;
    // The solar banner and the solar data addresses share one default root.
    return getParam(QStringLiteral("services/propagation/solarbanner/rooturl"), QStringLiteral("https://www.hamqsl.com")).toString();
}

bool LogParam::setSolarBannerRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    return setParam(QStringLiteral("services/propagation/solarbanner/rooturl"), url);
}

QString LogParam::getSolarDataRootURL()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("services/propagation/solardata/rooturl"), QStringLiteral("https://www.hamqsl.com")).toString();
}

bool LogParam::setSolarDataRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    return setParam(QStringLiteral("services/propagation/solardata/rooturl"), url);
}

QString LogParam::getAuroraForecastRootURL()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("services/propagation/aurora/rooturl"), QStringLiteral("https://services.swpc.noaa.gov")).toString();
}

bool LogParam::setAuroraForecastRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    return setParam(QStringLiteral("services/propagation/aurora/rooturl"), url);
}

QString LogParam::getMufStationsRootURL()
{
    TUVO_TRACE_ENTRY;
    // Like the other propagation roots, returned as stored, without trimming.
    return getParam(QStringLiteral("services/propagation/muf/rooturl"), QStringLiteral("https://prop.kc2g.com")).toString();
}

bool LogParam::setMufStationsRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    return setParam(QStringLiteral("services/propagation/muf/rooturl"), url);
}

QString LogParam::getDxTrendRootURL()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("services/propagation/dxtrend/rooturl"), QStringLiteral("https://www.dxheat.com")).toString();
}

bool LogParam::setDxTrendRootURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    return setParam(QStringLiteral("services/propagation/dxtrend/rooturl"), url);
}

// Callbooks

QString LogParam::getPrimaryCallbook(const QString &defaultCallbook)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultCallbook;
    // The caller supplies the default; the callbook names are stored as given.
    return getParam(QStringLiteral("callbook/primary"), defaultCallbook).toString();
}

bool LogParam::setPrimaryCallbook(const QString &callbook)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callbook;
    return setParam(QStringLiteral("callbook/primary"), callbook);
}

QString LogParam::getSecondaryCallbook(const QString &defaultCallbook)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultCallbook;
    return getParam(QStringLiteral("callbook/secondary"), defaultCallbook).toString();
}

bool LogParam::setSecondaryCallbook(const QString &callbook)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callbook;
    return setParam(QStringLiteral("callbook/secondary"), callbook);
}

QString LogParam::getCallbookWebLookupURL(const QString &defaultUrl)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultUrl;
    return getParam(QStringLiteral("callbook/weblookupurl"), defaultUrl).toString();
}

bool LogParam::setCallbookWebLookupURL(const QString &url)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url;
    return setParam(QStringLiteral("callbook/weblookupurl"), url);
}

// Upload dialog; service is "clublog", "eqsl", "lotw", "hrdlog", "qrzcom" or "wavelog"

bool LogParam::getUploadQSOEnabled(const QString &service)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << service;
    // The service becomes a path segment: "eqsl" gives "uploadqso/eqsl/enabled". false while
    // unset.
    const QString key = QStringLiteral("uploadqso/") + service + QStringLiteral("/enabled");
    return getParam(key, false).toBool();
}

bool LogParam::setUploadQSOEnabled(const QString &service, bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << service << enabled;
    return setParam(QStringLiteral("uploadqso/") + service + QStringLiteral("/enabled"), enabled);
}

int LogParam::getUploadQSOFilterType()
{
    TUVO_TRACE_ENTRY;
    // 0 while unset.
    return getParam(QStringLiteral("uploadqso/filtertype"), 0).toInt();
}

bool LogParam::setUploadQSOFilterType(int type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type;
    return setParam(QStringLiteral("uploadqso/filtertype"), type);
}

QString LogParam::getUploadQSOLastCall()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("uploadqso/lastcall"), {}).toString();
}

bool LogParam::setUploadQSOLastCall(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;
    return setParam(QStringLiteral("uploadqso/lastcall"), callsign);
}

QString LogParam::getUploadQSOLotwLastLocation()
{
    TUVO_TRACE_ENTRY;
    // Empty text while unset.
    return getParam(QStringLiteral("uploadqso/lotw/last_location"), {}).toString();
}

bool LogParam::setUploadQSOLotwLastLocation(const QString &location)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << location;
    return setParam(QStringLiteral("uploadqso/lotw/last_location"), location);
}

QString LogParam::getUploadQSOEqslLastQTHProfile()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("uploadqso/eqsl/last_QTHProfile"), {}).toString();
}

bool LogParam::setUploadQSOEqslLastQTHProfile(const QString &profile)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profile;
    return setParam(QStringLiteral("uploadqso/eqsl/last_QTHProfile"), profile);
}

bool LogParam::getUploadQSOEqslLastCheckComment()
{
    TUVO_TRACE_ENTRY;
    // Both remembered check boxes default to unchecked.
    return getParam(QStringLiteral("uploadqso/eqsl/last_checkcomment"), false).toBool();
}

bool LogParam::setUploadQSOEqslLastCheckComment(bool checked)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << checked;
    return setParam(QStringLiteral("uploadqso/eqsl/last_checkcomment"), checked);
}

bool LogParam::getUploadQSOEqslLastCheckQSLsMsg()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("uploadqso/eqsl/last_checkqslsmsg"), false).toBool();
}

bool LogParam::setUploadQSOEqslLastCheckQSLsMsg(bool checked)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << checked;
    return setParam(QStringLiteral("uploadqso/eqsl/last_checkqslsmsg"), checked);
}

// Download dialog; service is "lotw" or "eqsl"

bool LogParam::getDownloadQSLEnabled(const QString &service)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << service;
    // Key "downloadqsl/<service>/enabled"; false while unset.
    const QString key = QStringLiteral("downloadqsl/") + service + QStringLiteral("/enabled");
    return getParam(key, false).toBool();
}

bool LogParam::setDownloadQSLEnabled(const QString &service, bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << service << enabled;
    return setParam(QStringLiteral("downloadqsl/") + service + QStringLiteral("/enabled"), enabled);
}

QDate LogParam::getDownloadQSLLastDate(const QString &service)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << service;
    const QString key = QStringLiteral("downloadqsl/") + service + QStringLiteral("/lastdate");
    // Unset gives 1 January 1900, a valid date, rather than an invalid one.
    return getParam(key, QDate(1900, 1, 1)).toDate();
}

bool LogParam::setDownloadQSLLastDate(const QString &service, const QDate &date)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << service << date;
    return setParam(QStringLiteral("downloadqsl/") + service + QStringLiteral("/lastdate"), date);
}

bool LogParam::getDownloadQSLQsoQsl(const QString &service)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << service;
    const QString key = QStringLiteral("downloadqsl/") + service + QStringLiteral("/qsoqsl");
    // true while unset.
    return getParam(key, true).toBool();
}

bool LogParam::setDownloadQSLQsoQsl(const QString &service, bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << service << enabled;
    return setParam(QStringLiteral("downloadqsl/") + service + QStringLiteral("/qsoqsl"), enabled);
}

QString LogParam::getDownloadQSLLotwLastMyCallsign()
{
    TUVO_TRACE_ENTRY;
    // Empty text while unset.
    return getParam(QStringLiteral("downloadqsl/lotw/lastmycallsign"), {}).toString();
}

bool LogParam::setDownloadQSLLotwLastMyCallsign(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;
    return setParam(QStringLiteral("downloadqsl/lotw/lastmycallsign"), callsign);
}

QString LogParam::getDownloadQSLEqslLastQTHProfile()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("downloadqsl/eqsl/lastqthprofile"), {}).toString();
}

bool LogParam::setDownloadQSLEqslLastQTHProfile(const QString &profile)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profile;
    return setParam(QStringLiteral("downloadqsl/eqsl/lastqthprofile"), profile);
}

// QSL labels and cards: page layout and printing

int LogParam::getQSLLabelTemplate()
{
    TUVO_TRACE_ENTRY;
    // 0 while unset.
    return getParam(QStringLiteral("qsllabel/template"), 0).toInt();
}

bool LogParam::setQSLLabelTemplate(int labelTemplate)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << labelTemplate;
    return setParam(QStringLiteral("qsllabel/template"), labelTemplate);
}

int LogParam::getQSLLabelPrintMode()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/print_mode"), 0).toInt();
}

bool LogParam::setQSLLabelPrintMode(int mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode;
    return setParam(QStringLiteral("qsllabel/print_mode"), mode);
}

int LogParam::getQSLLabelPageSize()
{
    TUVO_TRACE_ENTRY;
    // 7 while unset.
    return getParam(QStringLiteral("qsllabel/page_size"), 7).toInt();
}

bool LogParam::setQSLLabelPageSize(int pageSize)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << pageSize;
    return setParam(QStringLiteral("qsllabel/page_size"), pageSize);
}

int LogParam::getQSLLabelSkip()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/skip"), 0).toInt();
}

bool LogParam::setQSLLabelSkip(int skip)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << skip;
    return setParam(QStringLiteral("qsllabel/skip"), skip);
}

int LogParam::getQSLLabelMaxRows()
{
    TUVO_TRACE_ENTRY;
    // 4 while unset.
    return getParam(QStringLiteral("qsllabel/max_rows"), 4).toInt();
}

bool LogParam::setQSLLabelMaxRows(int rows)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rows;
    return setParam(QStringLiteral("qsllabel/max_rows"), rows);
}

bool LogParam::getQSLLabelPrintBorders()
{
    TUVO_TRACE_ENTRY;
    // false while unset.
    return getParam(QStringLiteral("qsllabel/print_borders"), false).toBool();
}

bool LogParam::setQSLLabelPrintBorders(bool enabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << enabled;
    return setParam(QStringLiteral("qsllabel/print_borders"), enabled);
}

int LogParam::getQSLLabelZoom()
{
    TUVO_TRACE_ENTRY;
    // 100 while unset.
    return getParam(QStringLiteral("qsllabel/zoom"), 100).toInt();
}

bool LogParam::setQSLLabelZoom(int zoom)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << zoom;
    return setParam(QStringLiteral("qsllabel/zoom"), zoom);
}

QString LogParam::getQSLLabelImageExportPath(const QString &defaultPath)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << defaultPath;
    // An empty stored path counts as unset, so the caller's default applies in both cases.
    const QString path = getParam(QStringLiteral("qsllabel/image_export_path"), {}).toString();
    return path.isEmpty() ? defaultPath : path;
}

bool LogParam::setQSLLabelImageExportPath(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;
    return setParam(QStringLiteral("qsllabel/image_export_path"), path);
}

// QSL labels and cards: custom label sheet

int LogParam::getQSLLabelCustomPageSize()
{
    TUVO_TRACE_ENTRY;
    // 0 while unset.
    return getParam(QStringLiteral("qsllabel/custom_pagesize"), 0).toInt();
}

bool LogParam::setQSLLabelCustomPageSize(int pageSize)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << pageSize;
    return setParam(QStringLiteral("qsllabel/custom_pagesize"), pageSize);
}

int LogParam::getQSLLabelCustomCols()
{
    TUVO_TRACE_ENTRY;
    // The custom sheet defaults to 3 columns by 8 rows of 70.0 by 35.0 labels, with zero margins
    // and spacing.
    return getParam(QStringLiteral("qsllabel/custom_cols"), 3).toInt();
}

bool LogParam::setQSLLabelCustomCols(int cols)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << cols;
    return setParam(QStringLiteral("qsllabel/custom_cols"), cols);
}

int LogParam::getQSLLabelCustomRows()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/custom_rows"), 8).toInt();
}

bool LogParam::setQSLLabelCustomRows(int rows)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rows;
    return setParam(QStringLiteral("qsllabel/custom_rows"), rows);
}

double LogParam::getQSLLabelCustomLabelWidth()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/custom_labelwidth"), 70.0).toDouble();
}

bool LogParam::setQSLLabelCustomLabelWidth(double width)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << width;
    return setParam(QStringLiteral("qsllabel/custom_labelwidth"), width);
}

double LogParam::getQSLLabelCustomLabelHeight()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/custom_labelheight"), 35.0).toDouble();
}

bool LogParam::setQSLLabelCustomLabelHeight(double height)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << height;
    return setParam(QStringLiteral("qsllabel/custom_labelheight"), height);
}

double LogParam::getQSLLabelCustomTopMargin()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/custom_topmargin"), 0.0).toDouble();
}

bool LogParam::setQSLLabelCustomTopMargin(double margin)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << margin;
    return setParam(QStringLiteral("qsllabel/custom_topmargin"), margin);
}

double LogParam::getQSLLabelCustomLeftMargin()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/custom_leftmargin"), 0.0).toDouble();
}

bool LogParam::setQSLLabelCustomLeftMargin(double margin)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << margin;
    return setParam(QStringLiteral("qsllabel/custom_leftmargin"), margin);
}

double LogParam::getQSLLabelCustomHSpacing()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/custom_hspacing"), 0.0).toDouble();
}

bool LogParam::setQSLLabelCustomHSpacing(double spacing)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << spacing;
    return setParam(QStringLiteral("qsllabel/custom_hspacing"), spacing);
}

double LogParam::getQSLLabelCustomVSpacing()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/custom_vspacing"), 0.0).toDouble();
}

bool LogParam::setQSLLabelCustomVSpacing(double spacing)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << spacing;
    return setParam(QStringLiteral("qsllabel/custom_vspacing"), spacing);
}

// QSL labels and cards: card

double LogParam::getQSLLabelCardWidth()
{
    TUVO_TRACE_ENTRY;
    // The card defaults to 140.0 by 90.0 with a gap of 2.0, and a 70.0 by 35.0 label offset by 5.0
    // on each axis.
    return getParam(QStringLiteral("qsllabel/card_width"), 140.0).toDouble();
}

bool LogParam::setQSLLabelCardWidth(double width)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << width;
    return setParam(QStringLiteral("qsllabel/card_width"), width);
}

double LogParam::getQSLLabelCardHeight()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/card_height"), 90.0).toDouble();
}

bool LogParam::setQSLLabelCardHeight(double height)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << height;
    return setParam(QStringLiteral("qsllabel/card_height"), height);
}

double LogParam::getQSLLabelCardGap()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/card_gap"), 2.0).toDouble();
}

bool LogParam::setQSLLabelCardGap(double gap)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << gap;
    return setParam(QStringLiteral("qsllabel/card_gap"), gap);
}

double LogParam::getQSLLabelCardLabelWidth()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/card_label_width"), 70.0).toDouble();
}

bool LogParam::setQSLLabelCardLabelWidth(double width)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << width;
    return setParam(QStringLiteral("qsllabel/card_label_width"), width);
}

double LogParam::getQSLLabelCardLabelHeight()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/card_label_height"), 35.0).toDouble();
}

bool LogParam::setQSLLabelCardLabelHeight(double height)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << height;
    return setParam(QStringLiteral("qsllabel/card_label_height"), height);
}

double LogParam::getQSLLabelCardLabelOffsetX()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/card_label_offset_x"), 5.0).toDouble();
}

bool LogParam::setQSLLabelCardLabelOffsetX(double offset)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << offset;
    return setParam(QStringLiteral("qsllabel/card_label_offset_x"), offset);
}

double LogParam::getQSLLabelCardLabelOffsetY()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/card_label_offset_y"), 5.0).toDouble();
}

bool LogParam::setQSLLabelCardLabelOffsetY(double offset)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << offset;
    return setParam(QStringLiteral("qsllabel/card_label_offset_y"), offset);
}

bool LogParam::getQSLLabelCardLabelOpaqueBackground()
{
    TUVO_TRACE_ENTRY;
    // true while unset.
    return getParam(QStringLiteral("qsllabel/card_label_opaque_background"), true).toBool();
}

bool LogParam::setQSLLabelCardLabelOpaqueBackground(bool opaque)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << opaque;
    return setParam(QStringLiteral("qsllabel/card_label_opaque_background"), opaque);
}

QColor LogParam::getQSLLabelCardLabelBackgroundColor()
{
    TUVO_TRACE_ENTRY;
    // White while unset or unreadable, through getColor.
    return getColor(QStringLiteral("qsllabel/card_label_background_color"), Qt::white);
}

bool LogParam::setQSLLabelCardLabelBackgroundColor(const QColor &color)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << color;
    // An invalid colour is stored as white.
    return setColor(QStringLiteral("qsllabel/card_label_background_color"), color, Qt::white);
}

QImage LogParam::getQSLLabelCardBackgroundImage()
{
    TUVO_TRACE_ENTRY;
    // The image is one Base64 PNG text. An unset or NULL row gives empty text, and so a null
    // image.
    const QString text =
        getParam(QStringLiteral("qsllabel/card_background_image"), {}).toString();
    if (text.isEmpty())
        return QImage();
    // QImage::fromData finds the format from the data itself; bytes it cannot decode give a null
    // image.
    return QImage::fromData(QByteArray::fromBase64(text.toLatin1()));
}

bool LogParam::setQSLLabelCardBackgroundImage(const QImage &image)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << image.size();
    const QString key = QStringLiteral("qsllabel/card_background_image");
    if (image.isNull()) {
        // A null text: the row holds NULL and the getter sees no image.
        return setParam(key, QString());
    }
    // Encoded in memory: the buffer writes into png.
    QByteArray png;
    QBuffer buffer(&png);
    // When encoding fails nothing is written, and the stored image stays as it was.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        qCWarning(lcRuntime) << "Cannot encode the QSL card background image";
        return false;
    }
    // Stored as text, not as a BLOB like the values of setByteArray; the getter reads it back with
    // toString and toLatin1.
    return setParam(key, QString::fromLatin1(png.toBase64()));
}

// QSL labels and cards: label text

QString LogParam::getQSLLabelDateFormat()
{
    TUVO_TRACE_ENTRY;
    // "yyyy-MM-dd" while unset.
    return getParam(QStringLiteral("qsllabel/date_format"),
                    QStringLiteral("yyyy-MM-dd")).toString();
}

bool LogParam::setQSLLabelDateFormat(const QString &format)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << format;
    return setParam(QStringLiteral("qsllabel/date_format"), format);
}

QString LogParam::getQSLLabelHdrDate()
{
    TUVO_TRACE_ENTRY;
    // The column headers all default to empty text.
    return getParam(QStringLiteral("qsllabel/hdr_date"), {}).toString();
}

bool LogParam::setQSLLabelHdrDate(const QString &header)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << header;
    return setParam(QStringLiteral("qsllabel/hdr_date"), header);
}

QString LogParam::getQSLLabelHdrTime()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/hdr_time"), {}).toString();
}

bool LogParam::setQSLLabelHdrTime(const QString &header)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << header;
    return setParam(QStringLiteral("qsllabel/hdr_time"), header);
}

QString LogParam::getQSLLabelHdrBand()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/hdr_band"), {}).toString();
}

bool LogParam::setQSLLabelHdrBand(const QString &header)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << header;
    return setParam(QStringLiteral("qsllabel/hdr_band"), header);
}

QString LogParam::getQSLLabelHdrMode()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/hdr_mode"), {}).toString();
}

bool LogParam::setQSLLabelHdrMode(const QString &header)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << header;
    return setParam(QStringLiteral("qsllabel/hdr_mode"), header);
}

QString LogParam::getQSLLabelHdrQSL()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/hdr_qsl"), {}).toString();
}

bool LogParam::setQSLLabelHdrQSL(const QString &header)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << header;
    return setParam(QStringLiteral("qsllabel/hdr_qsl"), header);
}

QString LogParam::getQSLLabelExtraColumn()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/extra_column"), {}).toString();
}

bool LogParam::setQSLLabelExtraColumn(const QString &column)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << column;
    return setParam(QStringLiteral("qsllabel/extra_column"), column);
}

QString LogParam::getQSLLabelExtraColumnHeader()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/extra_column_header"), {}).toString();
}

bool LogParam::setQSLLabelExtraColumnHeader(const QString &header)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << header;
    return setParam(QStringLiteral("qsllabel/extra_column_header"), header);
}

QString LogParam::getQSLLabelToRadioText()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/to_radio_text"), {}).toString();
}

bool LogParam::setQSLLabelToRadioText(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;
    return setParam(QStringLiteral("qsllabel/to_radio_text"), text);
}

QString LogParam::getQSLLabelFooterLeft()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/footerleft"), {}).toString();
}

bool LogParam::setQSLLabelFooterLeft(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;
    return setParam(QStringLiteral("qsllabel/footerleft"), text);
}

QString LogParam::getQSLLabelFooterRight()
{
    TUVO_TRACE_ENTRY;
    // The only label text with a text of its own while unset.
    return getParam(QStringLiteral("qsllabel/footerright"), QStringLiteral("TNX & 73")).toString();
}

bool LogParam::setQSLLabelFooterRight(const QString &text)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << text;
    return setParam(QStringLiteral("qsllabel/footerright"), text);
}

QString LogParam::getQSLLabelSansFont()
{
    TUVO_TRACE_ENTRY;
    // The font names default to empty text.
    return getParam(QStringLiteral("qsllabel/sans_font"), {}).toString();
}

bool LogParam::setQSLLabelSansFont(const QString &font)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << font;
    return setParam(QStringLiteral("qsllabel/sans_font"), font);
}

QString LogParam::getQSLLabelMonoFont()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/mono_font"), {}).toString();
}

bool LogParam::setQSLLabelMonoFont(const QString &font)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << font;
    return setParam(QStringLiteral("qsllabel/mono_font"), font);
}

double LogParam::getQSLLabelFontSizeCallsign()
{
    TUVO_TRACE_ENTRY;
    // Font sizes while unset: 14.0 for the callsign, 7.0 for headers, 8.0 for data and 7.5 for the
    // recipient line.
    return getParam(QStringLiteral("qsllabel/font_size_callsign"), 14.0).toDouble();
}

bool LogParam::setQSLLabelFontSizeCallsign(double size)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << size;
    return setParam(QStringLiteral("qsllabel/font_size_callsign"), size);
}

double LogParam::getQSLLabelFontSizeHeader()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/font_size_header"), 7.0).toDouble();
}

bool LogParam::setQSLLabelFontSizeHeader(double size)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << size;
    return setParam(QStringLiteral("qsllabel/font_size_header"), size);
}

double LogParam::getQSLLabelFontSizeData()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/font_size_data"), 8.0).toDouble();
}

bool LogParam::setQSLLabelFontSizeData(double size)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << size;
    return setParam(QStringLiteral("qsllabel/font_size_data"), size);
}

double LogParam::getQSLLabelFontSizeToRadio()
{
    TUVO_TRACE_ENTRY;
    return getParam(QStringLiteral("qsllabel/font_size_to_radio"), 7.5).toDouble();
}

bool LogParam::setQSLLabelFontSizeToRadio(double size)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << size;
    return setParam(QStringLiteral("qsllabel/font_size_to_radio"), size);
}

QColor LogParam::getQSLLabelTextColor()
{
    TUVO_TRACE_ENTRY;
    // Black while unset or unreadable.
    return getColor(QStringLiteral("qsllabel/text_color"), Qt::black);
}

bool LogParam::setQSLLabelTextColor(const QColor &color)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << color;
    // An invalid colour is stored as black.
    return setColor(QStringLiteral("qsllabel/text_color"), color, Qt::black);
}

#include "moc_logparam.cpp"
