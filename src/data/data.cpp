/*
 * Holds the program-wide reference data and lookups used when logging contacts. The constructor
 * fills the status colour table, loads the JSON resources and the IOTA, SOTA, WWFF and POTA code
 * lists, maps the time-zone data and prepares reusable queries. It also attaches the optional
 * prefix indexes and the DXCC status cache watch. Callsign lookups try a prefix index first and
 * fall back to prepared SQL, caching results per callsign. DXCC status answers are cached per
 * entity, station entity, band and mode, and the invalidate methods drop cached entries when
 * contacts change. Colour and text helpers for statuses, contest dupe counting and value
 * formatters complete it.
 */
#include "data/data.h"

#include <QCache>
#include <QColor>
#include <QCompleter>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPalette>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrlQuery>

#include <cmath>

#include "core/accentfolding.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/clublogprefixindex.h"
#include "data/dxccprefixindex.h"
#include "data/dxccstatuscachewatch.h"
#include "data/stationprofile.h"
#include "data/timezonelocator.h"

TUVO_LOGGING_MODULE("tuvo.data.data")

namespace {

// Returns an empty list when the resource cannot be opened or when its text is not a JSON array,
// so the loaders then add nothing.
QVariantList readJsonArray(const QString &resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array().toVariantList();
}

// Turns SQL NULL explicitly into a null QString, so a NULL column still gives one entry in the
// lists built from it.
QString sqlText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

// An empty text or one that is not ISO gives an invalid QDate.
QDate isoDate(const QVariant &value)
{
    return QDate::fromString(value.toString(), Qt::ISODate);
}

// Query item names whose values are secrets in the requests of the online services: passwords,
// upload codes, API and application keys, session keys and tokens (HamQTH sends its password
// as "p" and its session as "id"). Compared without case.
const QSet<QString> &secretQueryItems()
{
    // Every entry is lower case because safeQueryString lowers the key before this lookup; an
    // entry with an upper-case letter could never match.
    static const QSet<QString> items = {
        QStringLiteral("password"), QStringLiteral("passwd"),   QStringLiteral("pass"),
        QStringLiteral("pwd"),      QStringLiteral("code"),     QStringLiteral("key"),
        QStringLiteral("apikey"),   QStringLiteral("api_key"),  QStringLiteral("api"),
        QStringLiteral("token"),    QStringLiteral("access_token"), QStringLiteral("s"),
        QStringLiteral("session_id"), QStringLiteral("sessionid"), QStringLiteral("secret"),
        QStringLiteral("p"),        QStringLiteral("id"),
    };
    return items;
}

// The names of propagation_modes.json, for the translation files.
[[maybe_unused]] const char *const propagationModeNames[] = {
    QT_TRANSLATE_NOOP("Data", "Aircraft Scatter"), QT_TRANSLATE_NOOP("Data", "Aurora-E"),
    QT_TRANSLATE_NOOP("Data", "Aurora"), QT_TRANSLATE_NOOP("Data", "Back scatter"),
    QT_TRANSLATE_NOOP("Data", "EchoLink"), QT_TRANSLATE_NOOP("Data", "Earth-Moon-Earth"),
    QT_TRANSLATE_NOOP("Data", "Sporadic E"), QT_TRANSLATE_NOOP("Data", "F2 Reflection"),
    QT_TRANSLATE_NOOP("Data", "Field Aligned Irregularities"),
    QT_TRANSLATE_NOOP("Data", "Ground Wave"), QT_TRANSLATE_NOOP("Data", "Internet-assisted"),
    QT_TRANSLATE_NOOP("Data", "Ionoscatter"), QT_TRANSLATE_NOOP("Data", "IRLP"),
    QT_TRANSLATE_NOOP("Data", "Line of Sight"), QT_TRANSLATE_NOOP("Data", "Meteor scatter"),
    QT_TRANSLATE_NOOP("Data", "Terrestrial or atmospheric repeater or transponder"),
    QT_TRANSLATE_NOOP("Data", "Rain scatter"), QT_TRANSLATE_NOOP("Data", "Satellite"),
    QT_TRANSLATE_NOOP("Data", "Trans-equatorial"), QT_TRANSLATE_NOOP("Data", "Tropospheric ducting"),
};

} // namespace

// Each map pairs a stored code with its translated label, and the single blank " " key stands for
// an empty field. tr() runs only once, here, so the labels use the translation installed before
// the first instance() call. The query members are bound to the default connection, which
// QSqlDatabase::database(..., false) returns without opening it.
Data::Data(QObject *parent)
    : QObject(parent)
    , qslSentEnum({{QStringLiteral("Y"), tr("Yes")},
                   {QStringLiteral("N"), tr("No")},
                   {QStringLiteral("R"), tr("Requested")},
                   {QStringLiteral("Q"), tr("Queued")},
                   {QStringLiteral("I"), tr("Invalid")}})
    , qslViaEnum({{QStringLiteral("B"), tr("Bureau")},
                  {QStringLiteral("D"), tr("Direct")},
                  {QStringLiteral("E"), tr("Electronic")},
                  {QStringLiteral(" "), tr("Blank")}})
    , qslRcvdEnum({{QStringLiteral("Y"), tr("Yes")},
                   {QStringLiteral("N"), tr("No")},
                   {QStringLiteral("R"), tr("Requested")},
                   {QStringLiteral("I"), tr("Invalid")}})
    , uploadStatusEnum({{QStringLiteral("Y"), tr("Yes")},
                        {QStringLiteral("N"), tr("No")},
                        {QStringLiteral("M"), tr("Modified")},
                        {QStringLiteral(" "), tr("Blank")}})
    , antPathEnum({{QStringLiteral("G"), tr("Grayline")},
                   {QStringLiteral("O"), tr("Other")},
                   {QStringLiteral("S"), tr("Short Path")},
                   {QStringLiteral("L"), tr("Long Path")},
                   {QStringLiteral(" "), tr("Blank")}})
    , boolEnum({{QStringLiteral("Y"), tr("Yes")},
                {QStringLiteral("N"), tr("No")},
                {QStringLiteral(" "), tr("Blank")}})
    , qsoCompleteEnum({{QStringLiteral("Y"), tr("Yes")},
                       {QStringLiteral("N"), tr("No")},
                       {QStringLiteral("NIL"), tr("Not Heard")},
                       {QStringLiteral("?"), tr("Uncertain")},
                       {QStringLiteral(" "), tr("Blank")}})
    , morseKeyTypeEnum({{QStringLiteral("SK"), tr("Straight Key")},
                        {QStringLiteral("SS"), tr("Sideswiper")},
                        {QStringLiteral("BUG"), tr("Mechanical semi-automatic keyer or Bug")},
                        {QStringLiteral("FAB"), tr("Mechanical fully-automatic keyer or Bug")},
                        {QStringLiteral("SP"), tr("Single Paddle")},
                        {QStringLiteral("DP"), tr("Dual Paddle")},
                        {QStringLiteral("CPU"), tr("Computer Driven")},
                        {QStringLiteral(" "), tr("Blank")}})
    , downloadStatusEnum({{QStringLiteral("Y"), tr("Yes")},
                          {QStringLiteral("N"), tr("No")},
                          {QStringLiteral("I"), tr("Invalid")},
                          {QStringLiteral(" "), tr("Blank")}})
    , eqslAgEnum({{QStringLiteral("Y"), tr("Confirmed (AG)")},
                  {QStringLiteral("N"), tr("Confirmed (no AG)")},
                  {QStringLiteral("U"), tr("Unknown")},
                  {QStringLiteral(" "), tr("Blank")}})
    , m_queryDXCC(QSqlDatabase::database(QSqlDatabase::defaultConnection, false))
    , m_queryDXCCID(QSqlDatabase::database(QSqlDatabase::defaultConnection, false))
    , m_queryClublogDXCCID(QSqlDatabase::database(QSqlDatabase::defaultConnection, false))
    , m_queryClublogDXCC(QSqlDatabase::database(QSqlDatabase::defaultConnection, false))
    , m_querySOTA(QSqlDatabase::database(QSqlDatabase::defaultConnection, false))
    , m_queryWWFF(QSqlDatabase::database(QSqlDatabase::defaultConnection, false))
    , m_queryPOTA(QSqlDatabase::database(QSqlDatabase::defaultConnection, false))
{
    TUVO_TRACE_ENTRY;

    // Colours come first, so the shared table holds defaults and configured overrides before any
    // status is asked for.
    reloadQsoStatusColors();

    // Each loader handles its own failure: a missing resource or table leaves that map empty and
    // construction carries on.
    loadContests();
    loadPropagationModes();
    loadLegacyModes();
    loadDxccFlags();
    loadSatModes();
    loadIOTA();
    loadSOTA();
    loadWWFF();
    loadPOTA();
    loadTZ();

    // The result of each prepare() is kept, so a later lookup can return early with a warning
    // instead of running a broken statement. This query picks one row. An exact prefix equal to
    // the key wins; otherwise the longest pattern the key starts with wins, because prefix DESC
    // puts "K1" before "K" for K1ABC. A prefix-level zone of 0 falls back to the entity's zone.
    m_isDXCCQueryValid = m_queryDXCC.prepare(QStringLiteral(
        "SELECT     dxcc_entities_oskv.id,     dxcc_entities_oskv.name,     dxcc_entities_oskv.prefix,"
        "     dxcc_entities_oskv.cont,     CASE         WHEN (dxcc_prefixes_oskv.cqz != 0)"
        "         THEN dxcc_prefixes_oskv.cqz         ELSE dxcc_entities_oskv.cqz     END AS cqz,"
        "     CASE         WHEN (dxcc_prefixes_oskv.ituz != 0)         THEN dxcc_prefixes_oskv.ituz"
        "         ELSE dxcc_entities_oskv.ituz     END AS ituz ,     dxcc_entities_oskv.lat,"
        "     dxcc_entities_oskv.lon,     dxcc_entities_oskv.tz,     dxcc_prefixes_oskv.exact"
        " FROM dxcc_prefixes_oskv INNER JOIN dxcc_entities_oskv"
        " ON (dxcc_prefixes_oskv.dxcc = dxcc_entities_oskv.id)"
        " WHERE (dxcc_prefixes_oskv.prefix = :callsign and dxcc_prefixes_oskv.exact = true)"
        "     OR (dxcc_prefixes_oskv.exact = false and :callsign LIKE dxcc_prefixes_oskv.prefix || '%')"
        " ORDER BY dxcc_prefixes_oskv.exact DESC, dxcc_prefixes_oskv.prefix DESC LIMIT 1 "));
    // Bounds are compared through datetime(): the stored texts may carry a "T" and an offset,
    // and the contact time is bound as UTC text.
    m_isClublogDXCCQueryValid = m_queryClublogDXCC.prepare(QStringLiteral(
        "SELECT e.id,       e.name,       e.prefix,       e.cont,       COALESCE(z.cqz,"
        "                CASE  WHEN (p.cqz != 0) THEN p.cqz ELSE e.cqz END) AS cqz,"
        "       CASE WHEN z.cqz IS NOT NULL THEN NULL            WHEN (p.ituz != 0) THEN p.ituz"
        "            ELSE e.ituz END AS ituz,       e.lat,       e.lon,       p.exact"
        "  FROM dxcc_prefixes_clublog p   INNER JOIN dxcc_entities_clublog e ON (p.dxcc = e.id)"
        "    LEFT JOIN dxcc_zone_exceptions_clublog z ON ( z.call = :exactcall"
        " AND datetime(:dxccdate) BETWEEN COALESCE(datetime(z.start), '0001-01-01 00:00:00')"
        "                             AND COALESCE(datetime(z.end), '9999-12-31 23:59:59'))"
        "  WHERE ((p.prefix = :exactcall and p.exact = 1)"
        "      OR (p.exact = 0 and :modifiedcall LIKE p.prefix || '%'))"
        "     AND datetime(:dxccdate) BETWEEN COALESCE(datetime(p.start), '0001-01-01 00:00:00')"
        "                           AND COALESCE(datetime(p.end), '9999-12-31 23:59:59')"
        "  ORDER BY p.exact DESC, p.prefix DESC LIMIT 1"));
    // The two lookups by entity number differ in one column: the OSKV table has a tz column and
    // the Club Log table has none, which is why lookupDxccIDWith takes a withTz flag.
    m_isDXCCIDQueryValid = m_queryDXCCID.prepare(QStringLiteral(
        " SELECT dxcc_entities_oskv.id, dxcc_entities_oskv.name, dxcc_entities_oskv.prefix,"
        " dxcc_entities_oskv.cont,         dxcc_entities_oskv.cqz, dxcc_entities_oskv.ituz,"
        " dxcc_entities_oskv.lat, dxcc_entities_oskv.lon, dxcc_entities_oskv.tz "
        " FROM dxcc_entities_oskv  WHERE dxcc_entities_oskv.id = :dxccid"));
    m_isClublogDXCCIDQueryValid = m_queryClublogDXCCID.prepare(QStringLiteral(
        " SELECT c.id, c.name, c.prefix, c.cont,         c.cqz, c.ituz, c.lat, c.lon "
        " FROM dxcc_entities_clublog c  WHERE c.id = :dxccid"));

    // An index is built only when its SQL query prepared, because a lookup falls back to that
    // query whenever the index reports its result unusable. An index that fails to attach is
    // dropped, and every lookup then uses SQL.
    if (m_isDXCCQueryValid) {
        m_prefixIndex = std::make_unique<DxccPrefixIndex>();
        if (!m_prefixIndex->attach(QSqlDatabase::database(QSqlDatabase::defaultConnection, false)))
            m_prefixIndex.reset();
    }
    if (m_isClublogDXCCQueryValid) {
        m_clublogIndex = std::make_unique<ClublogPrefixIndex>();
        if (!m_clublogIndex->attach(QSqlDatabase::database(QSqlDatabase::defaultConnection, false)))
            m_clublogIndex.reset();
    }
    // Made with the object, before another connection to the log is opened (an import opens
    // its own), so that every such connection gets the watch as it opens.
    m_dxccStatusWatch = std::make_unique<DxccStatusCacheWatch>(m_dxccStatusCache);
    // If attaching fails, the watch is dropped; dxccStatus then treats the cache as unusable and
    // queries every time.
    if (!m_dxccStatusWatch->attach(QSqlDatabase::database(QSqlDatabase::defaultConnection, false)))
        m_dxccStatusWatch.reset();

    // The reference queries below are bound with the caller's code in upper case, so they find
    // only stored codes that are upper case.
    m_isSOTAQueryValid = m_querySOTA.prepare(QStringLiteral(
        "SELECT summit_code,       association_name,       region_name,       summit_name,"
        "       altm,       altft,       gridref1,       gridref2,       longitude,"
        "       latitude,       points,       bonus_points,       valid_from,       valid_to"
        " FROM sota_summits WHERE summit_code = :code"));
    m_isPOTAQueryValid = m_queryPOTA.prepare(QStringLiteral(
        "SELECT reference,       name,       active,       entityID,       locationDesc,"
        "       latitude,       longitude,       grid FROM pota_directory WHERE reference = :code"));
    m_isWWFFQueryValid = m_queryWWFF.prepare(QStringLiteral(
        "SELECT reference,       status,       name,       program,       dxcc,       state,"
        "       county,       continent,       iota,       iaruLocator,       latitude,"
        "       longitude,       iucncat,       valid_from,       valid_to"
        " FROM wwff_directory WHERE reference = :reference"));
}

Data::~Data()
{
    TUVO_TRACE_ENTRY;
}

// One Data object per process, built on the first call. The default database connection should
// already be set up by then, because the constructor loads tables and prepares queries on it.
Data *Data::instance()
{
    static Data data;
    return &data;
}

QString Data::debugFilename()
{
    return newDebugLogFileName();
}

// ---------------------------------------------------------------------------------------------
// JSON data files

void Data::loadContests()
{
    TUVO_TRACE_ENTRY;
    const QVariantList list = readJsonArray(QStringLiteral(":/res/data/contests.json"));
    for (const QVariant &item : list) {
        const QVariantMap map = item.toMap();
        // Each array element is expected to be an object with "id" and "name"; a missing key gives
        // an empty string.
        m_contests.insert(map.value(QStringLiteral("id")).toString(),
                          map.value(QStringLiteral("name")).toString());
    }
}

void Data::loadPropagationModes()
{
    TUVO_TRACE_ENTRY;
    const QVariantList list = readJsonArray(QStringLiteral(":/res/data/propagation_modes.json"));
    for (const QVariant &item : list) {
        const QVariantMap map = item.toMap();
        // The name goes through tr() when it is loaded, which is why propagationModeNames repeats
        // these texts for the translation tools. The map therefore holds translated names, and
        // propagationModeTextToID must be given translated text.
        m_propagationModes.insert(map.value(QStringLiteral("id")).toString(),
                                  tr(map.value(QStringLiteral("name")).toString().toUtf8().constData()));
    }
}

void Data::loadLegacyModes()
{
    TUVO_TRACE_ENTRY;
    QFile file(QStringLiteral(":/res/data/legacy_modes.json"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Unlike the other resources, this file is one JSON object keyed by legacy mode name; each
    // value gives the mode and submode that name maps to.
    const QVariantMap modes = QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
    for (auto it = modes.cbegin(); it != modes.cend(); ++it) {
        const QVariantMap value = it.value().toMap();
        m_legacyModes.insert(it.key(), {value.value(QStringLiteral("mode")).toString(),
                                        value.value(QStringLiteral("submode")).toString()});
    }
}

void Data::loadDxccFlags()
{
    TUVO_TRACE_ENTRY;
    const QVariantList list = readJsonArray(QStringLiteral(":/res/data/dxcc.json"));
    for (const QVariant &item : list) {
        const QVariantMap map = item.toMap();
        // The whole JSON object is kept for each entity id; dxccFlag later reads its "flag" entry.
        flags.insert(map.value(QStringLiteral("id")).toInt(), map);
    }
}

void Data::loadSatModes()
{
    TUVO_TRACE_ENTRY;
    const QVariantList list = readJsonArray(QStringLiteral(":/res/data/sat_modes.json"));
    for (const QVariant &item : list) {
        const QVariantMap map = item.toMap();
        m_satModes.insert(map.value(QStringLiteral("id")).toString(),
                          map.value(QStringLiteral("name")).toString());
    }
}

QStringList Data::contestList()
{
    TUVO_TRACE_ENTRY;
    QStringList list;
    QSqlQuery query(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    // Contest ids already in the log come first, in locale-aware order, and the ids from
    // contests.json follow. If the query fails, only the resource ids are returned, and an id
    // present in both sources appears twice.
    if (query.exec(QStringLiteral(
            "SELECT DISTINCT contest_id FROM contacts ORDER BY 1 COLLATE LOCALEAWARE ASC"))) {
        while (query.next())
            list << sqlText(query.value(0));
    }
    list << m_contests.keys();
    return list;
}

std::pair<QString, QString> Data::legacyMode(const QString &name) const
{
    // An unknown name gives a pair of empty strings.
    return m_legacyModes.value(name);
}

QStringList Data::submodesForMode(const QString &mode) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode;
    if (mode.isEmpty())
        return {};

    QSqlQuery query(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    if (!query.prepare(QStringLiteral("SELECT submodes FROM modes WHERE name = :mode")))
        return {};
    query.bindValue(QStringLiteral(":mode"), mode);
    if (!query.exec() || !query.next())
        return {};
    // The modes table stores each mode's submodes as a JSON array in text. An unknown mode, a
    // failed query or text that is not an array all give an empty list.
    const QJsonDocument doc = QJsonDocument::fromJson(query.value(0).toString().toUtf8());
    QStringList submodes;
    for (const QJsonValue &value : doc.array())
        submodes << value.toString();
    return submodes;
}

bool Data::isSubmodeForMode(const QString &mode, const QString &submode) const
{
    // An empty submode always passes. Any other submode costs a database query on each call.
    return submode.isEmpty() || submodesForMode(mode).contains(submode);
}

QStringList Data::propagationModesList() const
{
    // The leading empty string gives choosers a blank first entry, meaning no propagation mode.
    QStringList list{QString()};
    list << m_propagationModes.values();
    return list;
}

QString Data::propagationModeTextToID(const QString &text) const
{
    // A reverse search by value: it returns the first key whose name equals text, or an empty
    // string when there is none.
    return m_propagationModes.key(text);
}

QStringList Data::satModesList() const
{
    return m_satModes.values();
}

QString Data::satModeTextToID(const QString &text) const
{
    // The same reverse search by value as propagationModeTextToID, with the same empty result for
    // unknown text.
    return m_satModes.key(text);
}

// ---------------------------------------------------------------------------------------------
// DXCC entities

namespace {

// When this is false, lookupDxccOSKV neither reads nor fills the cache. Switching it off does not
// clear the cache, so older entries are served again once it is switched back on.
bool dxccLookupCacheEnabled = true;

QCache<QString, DxccEntity> &dxccLookupCache()
{
    // With a cost of 1 per entry, the limit is 1000 callsigns; beyond that, QCache discards the
    // entries used least recently.
    static QCache<QString, DxccEntity> cache(1000);
    return cache;
}

} // namespace

void Data::setDxccLookupCacheEnabled(bool enabled)
{
    dxccLookupCacheEnabled = enabled;
}

// Reduces a callsign to the text the prefix tables should match. A single-digit suffix moves the
// call to another area: for "W1AW/4" the key is the base prefix followed by "4". A longer suffix
// that is not one of the secondary suffixes names the entity itself, so "xxx/VP9" is looked up as
// "VP9". Anything else, an unparsable call included, is looked up as given.
QString Data::dxccLookupKey(const QString &callsign)
{
    const Callsign parsed(callsign);
    if (!parsed.isValid())
        return callsign;
    const QString suffix = parsed.getSuffix();
    if (suffix.size() == 1 && suffix.at(0) >= u'0' && suffix.at(0) <= u'9')
        return parsed.getBasePrefix() + suffix;
    if (suffix.size() > 1 && !Callsign::secondarySuffixes.contains(suffix))
        return suffix;
    return callsign;
}

QString Data::dxccFlag(int dxcc) const
{
    // An unknown entity, or one whose JSON has no flag or a null flag, gives an empty string.
    const auto it = flags.constFind(dxcc);
    if (it == flags.cend())
        return QString();
    const QVariant flag = it->value(QStringLiteral("flag"));
    return flag.isNull() ? QString() : flag.toString();
}

DxccEntity Data::applyKG4Rule(const DxccEntity &entity, bool exactMatch, const QString &callsign)
{
    // Only a non-exact match on the KG4 prefix is changed, and only when the base call is not
    // exactly five characters long. In that case the entity is replaced by the one looked up as id
    // 291, which always comes from the OSKV table, with its prefix shown as KG4. For example,
    // KG4ABC (six characters) is rewritten, while an exact-prefix row is returned as it is.
    if (exactMatch || entity.prefix != QLatin1String("KG4")
        || Callsign(callsign).getBase().size() == 5)
        return entity;
    // Only the 2x1 calls of the KG4 block are Guantanamo Bay; the others are US calls.
    DxccEntity usa = lookupDxccID(291);
    usa.prefix = QStringLiteral("KG4");
    return usa;
}

DxccEntity Data::lookupDxcc(const QString &callsign)
{
    // Always the OSKV path; the date-aware Club Log lookup is a separate method,
    // lookupDxccClublog.
    return lookupDxccOSKV(callsign);
}

DxccEntity Data::lookupDxccOSKV(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    if (callsign.isEmpty())
        return {};
    if (dxccLookupCacheEnabled) {
        // The cache key is the callsign exactly as given, not the reduced key, so "w1aw" and
        // "W1AW" take separate entries.
        if (const DxccEntity *cached = dxccLookupCache().object(callsign))
            return *cached;
    }
    if (!m_isDXCCQueryValid) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return {};
    }

    const QString key = dxccLookupKey(callsign);
    DxccPrefixIndex::Result result;
    // When the index is switched off or missing, result keeps its initial state, and its usable
    // flag decides whether the SQL below runs.
    if (m_fastDxccLookup && m_prefixIndex)
        result = m_prefixIndex->lookup(key);
    if (!result.usable) {
        m_queryDXCC.bindValue(QStringLiteral(":callsign"), key);
        if (!m_queryDXCC.exec()) {
            qCWarning(lcRuntime) << "Cannot execute Select statement" << m_queryDXCC.lastError()
                                 << m_queryDXCC.lastQuery();
            return {};
        }
        if (m_queryDXCC.next()) {
            result.found = true;
            result.match = DxccPrefixIndex::matchFromRow(m_queryDXCC);
        }
        // finish() releases the active result so that the same prepared statement can be bound and
        // run again on the next call.
        m_queryDXCC.finish();
    }
    if (!result.found)
        return {};  // not cached: the tables may learn it later

    DxccEntity entity = result.match.entity;
    // The flag comes from dxcc.json, not from the prefix tables.
    entity.flag = dxccFlag(entity.dxcc);
    entity = applyKG4Rule(entity, result.match.exact, callsign);
    if (dxccLookupCacheEnabled)
        dxccLookupCache().insert(callsign, new DxccEntity(entity), 1);
    return entity;
}

DxccEntity Data::lookupDxccClublog(const QString &callsign, const QDateTime &date)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign << date;

    if (callsign.isEmpty())
        return {};
    if (!m_isClublogDXCCQueryValid) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return {};
    }

    // The reduced key is matched against pattern prefixes, while the full callsign as given is
    // matched against exact prefixes and zone exceptions.
    const QString modifiedCall = dxccLookupKey(callsign);
    // Bound as UTC text, so 12:30 local time at UTC+2 is bound as 10:30:00 on the same day. An
    // invalid date binds an empty string.
    const QString dateText = date.isValid() ? date.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    ClublogPrefixIndex::Result result;
    if (m_fastDxccLookup && m_clublogIndex)
        result = m_clublogIndex->lookup(callsign, modifiedCall, dateText);
    if (!result.usable) {
        m_queryClublogDXCC.bindValue(QStringLiteral(":modifiedcall"), modifiedCall);
        m_queryClublogDXCC.bindValue(QStringLiteral(":exactcall"), callsign);
        m_queryClublogDXCC.bindValue(QStringLiteral(":dxccdate"), dateText);
        if (!m_queryClublogDXCC.exec()) {
            qCWarning(lcRuntime) << "Cannot execute Select statement" << m_queryClublogDXCC.lastError()
                                 << m_queryClublogDXCC.lastQuery();
            return {};
        }
        if (m_queryClublogDXCC.next()) {
            result.found = true;
            // Column 8 of the Club Log query is p.exact. entityFromRow is told that these rows
            // have no time-zone column.
            result.match = {DxccPrefixIndex::entityFromRow(m_queryClublogDXCC, false),
                            m_queryClublogDXCC.value(8).toBool()};
        }
        m_queryClublogDXCC.finish();
    }

    // The OSKV answer is always fetched: it is used when Club Log has no row, and it supplies the
    // ITU zone below.
    const DxccEntity countryFileEntity = lookupDxccOSKV(callsign);
    DxccEntity entity;
    if (result.found) {
        entity = result.match.entity;
        entity.flag = dxccFlag(entity.dxcc);
        entity = applyKG4Rule(entity, result.match.exact, callsign);
    } else {
        entity = countryFileEntity;
        qCDebug(lcRuntime) << "DXCC not found for " + modifiedCall + "; Using OSKV Info";
    }

    // When both sources agree on entity and CQ zone, the OSKV ITU zone replaces Club Log's;
    // otherwise Club Log's value stays, and the query leaves it NULL when a zone exception
    // applied. For example, the same entity with CQ 14 in both sources takes the ITU zone from
    // OSKV.
    const bool sameAsCountryFile = entity.dxcc == countryFileEntity.dxcc
                                   && entity.cqz == countryFileEntity.cqz;
    // This block only logs; the ITU zone is changed by the assignment after it.
    if (entity.ituz == 0) {
        qCDebug(lcRuntime) << "Zone exception, using OSKV Info Info to find ITUZ for " + callsign;
        if (sameAsCountryFile)
            qCDebug(lcRuntime) << "Fixing ITUZ for call" + callsign;
        else
            qCDebug(lcRuntime) << "not match" << callsign << entity.dxcc << countryFileEntity.dxcc
                               << entity.cqz << countryFileEntity.cqz;
    }
    if (sameAsCountryFile)
        entity.ituz = countryFileEntity.ituz;
    return entity;
}

DxccEntity Data::lookupDxccID(const int dxccID)
{
    // Id lookups always use the OSKV tables.
    return lookupDxccIDOSKV(dxccID);
}

DxccEntity Data::lookupDxccIDOSKV(const int dxccID)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dxccID;
    return lookupDxccIDWith(m_queryDXCCID, m_isDXCCIDQueryValid, true, dxccID);
}

DxccEntity Data::lookupDxccIDClublog(const int dxccID)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dxccID;
    return lookupDxccIDWith(m_queryClublogDXCCID, m_isClublogDXCCIDQueryValid, false, dxccID);
}

// Shared body of the two id lookups. An unknown id gives a default entity without a flag; an
// unprepared query or a failed exec gives the same empty result.
DxccEntity Data::lookupDxccIDWith(QSqlQuery &query, bool prepared, bool withTz, int dxccID)
{
    if (!prepared) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return {};
    }
    query.bindValue(QStringLiteral(":dxccid"), dxccID);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot execte Select statement" << query.lastError();
        return {};
    }
    DxccEntity entity;
    if (query.next()) {
        entity = DxccPrefixIndex::entityFromRow(query, withTz);  // Club Log has no offset
        entity.flag = dxccFlag(entity.dxcc);
    }
    // Releases the result so that the prepared query can be bound again.
    query.finish();
    return entity;
}

// ---------------------------------------------------------------------------------------------
// Reference lists

void Data::loadIOTA()
{
    TUVO_TRACE_ENTRY;
    // IOTA maps each reference to its island name. The SOTA, WWFF and POTA loaders below store
    // codes with empty values, so those maps serve only as sets of known references.
    QSqlQuery query(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    if (!query.exec(QStringLiteral("SELECT iotaid, islandname FROM iota")))
        return;
    while (query.next())
        m_iotaRef.insert(query.value(0).toString(), query.value(1).toString());
}

void Data::loadSOTA()
{
    TUVO_TRACE_ENTRY;
    QSqlQuery query(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    if (!query.exec(QStringLiteral("SELECT summit_code FROM sota_summits")))
        return;
    while (query.next())
        m_sotaRef.insert(query.value(0).toString(), QString());
}

void Data::loadWWFF()
{
    TUVO_TRACE_ENTRY;
    QSqlQuery query(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    if (!query.exec(QStringLiteral("SELECT reference FROM wwff_directory")))
        return;
    while (query.next())
        m_wwffRef.insert(query.value(0).toString(), QString());
}

void Data::loadPOTA()
{
    TUVO_TRACE_ENTRY;
    QSqlQuery query(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    if (!query.exec(QStringLiteral("SELECT reference FROM pota_directory")))
        return;
    while (query.next())
        m_potaRef.insert(query.value(0).toString(), QString());
}

POTAEntity Data::lookupPOTA(const QString &reference)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << reference;

    POTAEntity entity;
    // An unprepared query, a failed exec and an unknown reference all return the same default
    // entity.
    if (!m_isPOTAQueryValid) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return entity;
    }
    // The reference is upper-cased first, so "k-0001" finds K-0001.
    m_queryPOTA.bindValue(QStringLiteral(":code"), reference.toUpper());
    if (!m_queryPOTA.exec()) {
        qCWarning(lcRuntime) << "Cannot execte Select statement" << m_queryPOTA.lastError();
        return entity;
    }
    if (m_queryPOTA.next()) {
        entity.reference = m_queryPOTA.value(0).toString();
        entity.name = m_queryPOTA.value(1).toString();
        entity.active = m_queryPOTA.value(2).toBool();
        // Narrowed to qint16, so the stored number has to fit in 16 signed bits.
        entity.entityID = static_cast<qint16>(m_queryPOTA.value(3).toInt());
        entity.locationDesc = m_queryPOTA.value(4).toString();
        entity.latitude = m_queryPOTA.value(5).toDouble();
        entity.longitude = m_queryPOTA.value(6).toDouble();
        entity.grid = m_queryPOTA.value(7).toString();
    }
    m_queryPOTA.finish();
    return entity;
}

SOTAEntity Data::lookupSOTA(const QString &summitCode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << summitCode;

    SOTAEntity entity;
    if (!m_isSOTAQueryValid) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return entity;
    }
    // The summit code is upper-cased first, as the POTA reference is.
    m_querySOTA.bindValue(QStringLiteral(":code"), summitCode.toUpper());
    if (!m_querySOTA.exec()) {
        qCWarning(lcRuntime) << "Cannot execte Select statement" << m_querySOTA.lastError();
        return entity;
    }
    if (m_querySOTA.next()) {
        entity.summitCode = m_querySOTA.value(0).toString();
        entity.associationName = m_querySOTA.value(1).toString();
        entity.regionName = m_querySOTA.value(2).toString();
        entity.summitName = m_querySOTA.value(3).toString();
        entity.altm = m_querySOTA.value(4).toInt();
        entity.altft = m_querySOTA.value(5).toInt();
        entity.gridref1 = m_querySOTA.value(6).toDouble();
        entity.gridref2 = m_querySOTA.value(7).toDouble();
        // Columns 8 and 9 hold longitude and then latitude, the reverse of the POTA and WWFF
        // queries.
        entity.longitude = m_querySOTA.value(8).toDouble();
        entity.latitude = m_querySOTA.value(9).toDouble();
        // Points and bonus points are narrowed to qint16.
        entity.points = static_cast<qint16>(m_querySOTA.value(10).toInt());
        entity.bonusPoints = static_cast<qint16>(m_querySOTA.value(11).toInt());
        // The validity dates are ISO texts; an empty one gives an invalid QDate.
        entity.validFrom = isoDate(m_querySOTA.value(12));
        entity.validTo = isoDate(m_querySOTA.value(13));
    }
    m_querySOTA.finish();
    return entity;
}

WWFFEntity Data::lookupWWFF(const QString &reference)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << reference;

    WWFFEntity entity;
    if (!m_isWWFFQueryValid) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return entity;
    }
    m_queryWWFF.bindValue(QStringLiteral(":reference"), reference.toUpper());
    if (!m_queryWWFF.exec()) {
        qCWarning(lcRuntime) << "Cannot execte Select statement" << m_queryWWFF.lastError();
        return entity;
    }
    if (m_queryWWFF.next()) {
        entity.reference = m_queryWWFF.value(0).toString();
        entity.status = m_queryWWFF.value(1).toString();
        entity.name = m_queryWWFF.value(2).toString();
        entity.program = m_queryWWFF.value(3).toString();
        // The entity number is kept as text in this record.
        entity.dxcc = m_queryWWFF.value(4).toString();
        entity.state = m_queryWWFF.value(5).toString();
        entity.county = m_queryWWFF.value(6).toString();
        entity.continent = m_queryWWFF.value(7).toString();
        entity.iota = m_queryWWFF.value(8).toString();
        entity.iaruLocator = m_queryWWFF.value(9).toString();
        entity.latitude = m_queryWWFF.value(10).toDouble();
        entity.longitude = m_queryWWFF.value(11).toDouble();
        entity.iucncat = m_queryWWFF.value(12).toString();
        entity.validFrom = isoDate(m_queryWWFF.value(13));
        entity.validTo = isoDate(m_queryWWFF.value(14));
    }
    m_queryWWFF.finish();
    return entity;
}

// ---------------------------------------------------------------------------------------------
// Time zones

void Data::loadTZ()
{
    TUVO_TRACE_ENTRY;
    // Stored uncompressed in the resources, so mapping it costs no copy; the memory is part of
    // the program image and stays valid after the file object is gone, as the locator needs.
    QFile file(QStringLiteral(":/res/data/timezone21.bin"));
    // A failed open and a failed map both end with a null pointer and are handled alike.
    const uchar *memory = file.open(QIODevice::ReadOnly) ? file.map(0, file.size()) : nullptr;
    if (!memory) {
        qCWarning(lcRuntime) << "Cannot map TZ File to memory";
        return;
    }
    // The memory passed in is read-only resource data. If open() returns null, getIANATimeZone
    // gives an empty zone for every position.
    m_tzDatabase = TimeZoneLocator::open(
        QByteArrayView(reinterpret_cast<const char *>(memory), file.size()));
    if (!m_tzDatabase)
        qCWarning(lcRuntime) << "Cannot open TZ Database";
}

QString Data::getIANATimeZone(double latitude, double longitude)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << latitude << longitude;

    QString zone;
    // The coordinates are narrowed to float for the locator; with no database loaded, zone stays
    // empty.
    if (m_tzDatabase)
        zone = m_tzDatabase->lookup(static_cast<float>(latitude), static_cast<float>(longitude));
    qCDebug(lcRuntime) << zone;
    return zone;
}

// ---------------------------------------------------------------------------------------------
// Value lists

QCompleter *Data::createCountyCompleter(int dxcc, QObject *parent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dxcc;

    QSqlQuery query(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    // A dxcc of 0 means no entity filter, so every subdivision code is offered.
    if (dxcc != 0) {
        query.prepare(QStringLiteral("SELECT code FROM adif_enum_secondary_subdivision "
                                     "WHERE dxcc = :dxcc ORDER BY code"));
        query.bindValue(QStringLiteral(":dxcc"), dxcc);
    } else {
        query.prepare(QStringLiteral("SELECT code FROM adif_enum_secondary_subdivision ORDER BY code"));
    }
    if (!query.exec()) {
        qCWarning(lcRuntime) << query.lastError().text();
        return nullptr;
    }
    QStringList codes;
    while (query.next())
        codes << query.value(0).toString();
    // Returns nullptr when the query fails or when there are no codes, so callers must check the
    // result. Otherwise the completer belongs to parent through the QObject tree.
    if (codes.isEmpty())
        return nullptr;

    auto *completer = new QCompleter(codes, parent);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchStartsWith);
    // This setting tells the completer the list is already sorted with case, so it can use binary
    // search; the ORDER BY code above is what supplies that order.
    completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
    return completer;
}

const QStringList &Data::getContinentList()
{
    // The seven continent codes are built once and returned by reference.
    static const QStringList continents = {
        QStringLiteral("AF"), QStringLiteral("AN"), QStringLiteral("AS"), QStringLiteral("EU"),
        QStringLiteral("NA"), QStringLiteral("OC"), QStringLiteral("SA")};
    return continents;
}

QStringList Data::sigIDList()
{
    TUVO_TRACE_ENTRY;
    QStringList list;
    QSqlQuery query(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    // The sig_intl values found in the log, in whatever order the database returns them; a NULL
    // value becomes a null entry.
    if (!query.exec(QStringLiteral("SELECT DISTINCT sig_intl FROM contacts")))
        return list;
    while (query.next())
        list << sqlText(query.value(0));
    return list;
}

// ---------------------------------------------------------------------------------------------
// Text and frequency forms

QString Data::removeAccents(const QString &text)
{
    return AccentFolding::removeAccents(text);
}

QString Data::safeQueryString(const QUrlQuery &query)
{
    static const QString masked = QStringLiteral("***MASKED***");
    QUrlQuery safe;
    // Read encoded, so that each value is written as it was sent: decoded, an escaped "+" would
    // come back as a plain one, which reads as a blank.
    const auto items = query.queryItems(QUrl::FullyEncoded);
    // Every key is kept, and only the values of listed names are replaced, so
    // "call=TEST&password=x" becomes "call=TEST&password=***MASKED***".
    for (const auto &[key, value] : items)
        safe.addQueryItem(key, secretQueryItems().contains(key.toLower()) ? masked : value);
    return safe.toString(QUrl::FullyEncoded);
}

double Data::MHz2UserFriendlyFreq(double freqMHz, QString &unit, unsigned char &decimals)
{
    // The unit is chosen by size. Below 0.001 MHz, negative values included, the value is given in
    // Hz with no decimals; below 1 MHz in kHz; from 1000 MHz in GHz; otherwise in MHz. All but Hz
    // use three decimals, so 0.4725 MHz gives 472.5 kHz and 2400 MHz gives 2.4 GHz.
    if (freqMHz < 0.001) {
        unit = tr("Hz");
        decimals = 0;
        return freqMHz * 1000000.0;
    }
    if (freqMHz < 1.0) {
        unit = tr("kHz");
        decimals = 3;
        return freqMHz * 1000.0;
    }
    if (freqMHz >= 1000.0) {
        unit = tr("GHz");
        decimals = 3;
        return freqMHz / 1000.0;
    }
    unit = tr("MHz");
    decimals = 3;
    return freqMHz;
}

// ---------------------------------------------------------------------------------------------
// DXCC status and contest dupes

namespace {

// The mode groups of the mode table, which a caller may pass instead of a mode.
bool isDxccModeGroup(const QString &mode)
{
    return mode == BandPlan::MODE_GROUP_STRING_CW || mode == BandPlan::MODE_GROUP_STRING_PHONE
           || mode == BandPlan::MODE_GROUP_STRING_DIGITAL;
}

// The mode as the mode table knows it: FT8, FT4 and FT2 are digital modes.
QString queryMode(const QString &mode)
{
    return mode == BandPlan::MODE_GROUP_STRING_FTX ? BandPlan::MODE_GROUP_STRING_DIGITAL : mode;
}

// SQL giving the mode group of :mode.
QString modeGroupExpression(const QString &mode, bool trailingBlank)
{
    // A group name is compared as :mode directly; a real mode name is turned into its group by the
    // subquery on the modes table. The two texts differ only in a trailing space.
    if (isDxccModeGroup(queryMode(mode)))
        return QStringLiteral(":mode");
    return trailingBlank ? QStringLiteral("(SELECT modes.dxcc FROM modes WHERE modes.name = :mode LIMIT 1) ")
                         : QStringLiteral("(SELECT modes.dxcc FROM modes WHERE modes.name = :mode LIMIT 1)");
}

enum class DupeChange { Added, Deleted };

// A row's dupe count after a contact of its callsign was saved or deleted, by the dupe rule.
quint64 adjustDupeCount(quint64 count, const QString &band, const QString &mode,
                        const QString &qsoBand, const QString &qsoMode, DupeChange change)
{
    // Outside a contest, nothing changes. Rule 1 counts every contact of the call, rule 2 only
    // those on the same band, and rule 3 those on the same band and mode, where modes are compared
    // as exact strings. Any other rule leaves the count as it is: for example, under rule 2 a row
    // on 20m goes from 3 to 4 when a 20m contact is added.
    if (LogParam::getContestId().isEmpty())
        return count;

    bool counts = false;
    switch (LogParam::getContestDupeType()) {
    case 1:
        counts = true;
        break;
    case 2:
        counts = band == qsoBand;
        break;
    case 3:
        counts = band == qsoBand && mode == qsoMode;
        break;
    default:
        break;
    }
    if (!counts)
        return count;
    if (change == DupeChange::Added)
        return count + 1;
    // Deleting at a count of 0 stays at 0 instead of wrapping around to the largest quint64.
    return count > 0 ? count - 1 : 0;
}

} // namespace

DxccStatus Data::dxccStatus(int dxcc, const QString &band, const QString &mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dxcc << band << mode;

    const int myDxcc = currentStationDxcc();
    const DxccStatusCacheKey key{dxcc, myDxcc, band, mode};
    // One flag decides both reading and storing, so a status computed while the watch reports the
    // cache unusable is not stored.
    const bool cacheUsable = m_dxccStatusWatch && m_dxccStatusWatch->cacheUsable();
    if (cacheUsable) {
        if (const DxccStatus *cached = m_dxccStatusCache.object(key))
            return *cached;
    }

    const QString modeExpression = modeGroupExpression(mode, true);

    // "0=1" is always false, so when no confirmation source is enabled the confirmed column stays
    // NULL and Worked is the best status possible. Each enabled source adds an OR term.
    QStringList confirmedBy{QStringLiteral("0=1")};
    if (LogParam::getDxccConfirmedByLotw())
        confirmedBy << QStringLiteral("all_dxcc_qsos.lotw_qsl_rcvd = 'Y'");
    if (LogParam::getDxccConfirmedByPaper())
        confirmedBy << QStringLiteral("all_dxcc_qsos.qsl_rcvd = 'Y'");
    if (LogParam::getDxccConfirmedByEqsl())
        confirmedBy << QStringLiteral("all_dxcc_qsos.eqsl_qsl_rcvd = 'Y'");

    // Only contacts made from the station's own entity count, when it has one.
    const QString stationFilter =
        myDxcc != 0 ? QStringLiteral(" AND my_dxcc = %1").arg(myDxcc) : QString();

    // The CTE collects this entity's distinct mode, band and QSL rows. Each output column is 1 or
    // NULL, in turn: any contact, one on this band, one in this mode group, one in the group on
    // this band, and a confirmed one among the last. %2, %3 and %4 receive the same mode-group
    // expression.
    const QString statement = QStringLiteral(
        "WITH all_dxcc_qsos AS (SELECT DISTINCT contacts.mode, contacts.band,"
        "                                        contacts.qsl_rcvd, contacts.lotw_qsl_rcvd, contacts.eqsl_qsl_rcvd"
        "                        FROM contacts"
        "                        WHERE dxcc = :dxcc %1)"
        "   SELECT (SELECT 1 FROM all_dxcc_qsos LIMIT 1) as entity,"
        "         (SELECT 1 FROM all_dxcc_qsos WHERE band = :band LIMIT 1) as band, "
        "         (SELECT 1 FROM all_dxcc_qsos INNER JOIN modes ON (modes.name = all_dxcc_qsos.mode)"
        "           WHERE modes.dxcc = %2 LIMIT 1) as mode, "
        "         (SELECT 1 FROM all_dxcc_qsos INNER JOIN modes ON (modes.name = all_dxcc_qsos.mode)"
        "           WHERE modes.dxcc = %3 AND all_dxcc_qsos.band = :band LIMIT 1) as slot, "
        "         (SELECT 1 FROM all_dxcc_qsos INNER JOIN modes ON (modes.name = all_dxcc_qsos.mode)"
        "           WHERE modes.dxcc = %4 AND all_dxcc_qsos.band = :band"
        "                 AND (%5) LIMIT 1) as confirmed")
        .arg(stationFilter, modeExpression, modeExpression, modeExpression,
             confirmedBy.join(QStringLiteral(" OR ")));

    QSqlQuery query;
    if (!query.prepare(statement)) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement" << query.lastError().text();
        // A failed prepare or exec returns UnknownStatus without storing anything in the cache.
        return DxccStatus::UnknownStatus;
    }
    query.bindValue(QStringLiteral(":dxcc"), dxcc);
    query.bindValue(QStringLiteral(":band"), band);
    query.bindValue(QStringLiteral(":mode"), queryMode(mode));
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot execute Select statement" << query.lastError().text();
        return DxccStatus::UnknownStatus;
    }

    DxccStatus status = DxccStatus::UnknownStatus;
    if (query.next()) {
        // The status is decided by the first column that is missing. For example, if the entity
        // was worked on 20m CW and 40m SSB and the question is 20m SSB, the band and the phone
        // group both exist but never together, so the status is NewSlot.
        const auto has = [&query](int column) { return !query.value(column).isNull(); };
        if (!has(0))
            status = DxccStatus::NewEntity;
        else if (!has(1))
            status = has(2) ? DxccStatus::NewBand : DxccStatus::NewBandMode;
        else if (!has(2))
            status = DxccStatus::NewMode;
        else if (!has(3))
            status = DxccStatus::NewSlot;
        else if (!has(4))
            status = DxccStatus::Worked;
        else
            status = DxccStatus::Confirmed;
    }

    if (cacheUsable)
        m_dxccStatusCache.insert(key, new DxccStatus(status));
    return status;
}

bool Data::isDxccStatusCached(int dxcc, const QString &band, const QString &mode) const
{
    // This checks only whether an entry is present for the current station entity; it does not ask
    // whether the watch reports the cache usable.
    return m_dxccStatusCache.contains(DxccStatusCacheKey{dxcc, currentStationDxcc(), band, mode});
}

DxccStatus Data::dxccNewStatusWhenQSOAdded(const DxccStatus &oldStatus, const int dxcc,
                                           const QString &band, const QString &mode,
                                           const int qsoDxcc, const QString &qsoBand,
                                           const QString &qsoMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << static_cast<int>(oldStatus) << dxcc << band << mode << qsoDxcc << qsoBand
                      << qsoMode;

    // Predicts a shown row's status after a contact is saved, without running a query. Only a
    // contact of the same entity can change the status.
    if (dxcc != qsoDxcc)
        return oldStatus;

    const bool sameBand = band == qsoBand;
    const bool sameMode = mode == qsoMode;
    // A contact in the same band and mode raises the status to at least Worked; the test uses the
    // enum's numeric order, so Confirmed is kept.
    if (sameBand && sameMode)
        return static_cast<int>(oldStatus) >= static_cast<int>(DxccStatus::Worked) ? oldStatus
                                                                                   : DxccStatus::Worked;

    // Band and mode are compared as exact strings, not as mode groups. For example, an old
    // NewBandMode for 15m FT8 with a contact added on 15m SSB becomes NewMode.
    switch (oldStatus) {
    case DxccStatus::NewEntity:
    case DxccStatus::NewBandMode:
        if (sameBand)
            return DxccStatus::NewMode;
        return sameMode ? DxccStatus::NewBand : DxccStatus::NewBandMode;
    case DxccStatus::NewBand:
        return sameBand ? DxccStatus::NewSlot : DxccStatus::NewBand;
    case DxccStatus::NewMode:
        return sameMode ? DxccStatus::NewSlot : DxccStatus::NewMode;
    case DxccStatus::NewSlot:
    case DxccStatus::Worked:
    case DxccStatus::Confirmed:
        return oldStatus;
    case DxccStatus::UnknownStatus:
        break;
    }
    return DxccStatus::UnknownStatus;
}

quint64 Data::countDupe(const QString &callsign, const QString &band, const QString &mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign << band << mode;

    const int rule = LogParam::getContestDupeType();
    const QString contestId = LogParam::getContestId();
    const QDateTime dupeDate = LogParam::getContestDupeDate();
    // Rule 4, a missing call or contest, and an invalid dupe date all give 0 straight away. Rule 0
    // still counts every contest contact of the call, whatever its date.
    if (callsign.isEmpty() || contestId.isEmpty() || rule == 4 || !dupeDate.isValid())
        return 0;

    QStringList conditions{QStringLiteral("callsign = :callsign"),
                           QStringLiteral("contest_id = :contestid")};
    // Conditions add up by rule: from rule 1 the start time must be at or after the dupe date,
    // from rule 2 the band must match, and from rule 3 the mode group must match too.
    if (rule > 0)
        conditions << QStringLiteral("datetime(start_time) >= datetime(:date)");
    if (rule > 1)
        conditions << QStringLiteral("band = :band");
    // Only the rules that compare mode groups look into the mode table: under the others a
    // contact in a mode the table does not know is still a dupe.
    const bool byModeGroup = rule >= 3;
    if (byModeGroup)
        conditions << QStringLiteral("m.dxcc = ") + modeGroupExpression(mode, false);

    const QString statement =
        (byModeGroup ? QStringLiteral("SELECT COUNT(1) FROM contacts c INNER JOIN modes m ON (m.name = c.mode) WHERE %1 ")
                     : QStringLiteral("SELECT COUNT(1) FROM contacts c WHERE %1 "))
            .arg(conditions.join(QStringLiteral(" AND ")));

    QSqlQuery query;
    if (!query.prepare(statement)) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement" << statement;
        return 0;
    }
    // Each bind below mirrors a condition added above, so only placeholders present in the
    // statement are bound.
    query.bindValue(QStringLiteral(":callsign"), callsign);
    query.bindValue(QStringLiteral(":contestid"), contestId);
    // Start times are stored in UTC: a start given in local time is compared as the same
    // instant, not as the same clock reading.
    if (rule > 0)
        query.bindValue(QStringLiteral(":date"), dupeDate.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (rule > 1)
        query.bindValue(QStringLiteral(":band"), band);
    if (byModeGroup)
        query.bindValue(QStringLiteral(":mode"), queryMode(mode));
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot execute Select statement" << query.lastError().text()
                             << query.lastQuery();
        return 0;
    }
    // COUNT returns a single row; 0 is returned if no row comes back.
    return query.next() ? query.value(0).toULongLong() : 0;
}

quint64 Data::dupeNewCountWhenQSOAdded(quint64 count, const QString &band, const QString &mode,
                                       const QString &qsoBand, const QString &qsoMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << count << band << mode << qsoBand << qsoMode;

    // Both count wrappers share adjustDupeCount; only the direction of the change differs.
    return adjustDupeCount(count, band, mode, qsoBand, qsoMode, DupeChange::Added);
}

quint64 Data::dupeNewCountWhenQSODelected(quint64 count, const QString &band, const QString &mode,
                                          const QString &qsoBand, const QString &qsoMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << count << band << mode << qsoBand << qsoMode;

    if (count == 0)
        return 0;
    return adjustDupeCount(count, band, mode, qsoBand, qsoMode, DupeChange::Deleted);
}

void Data::invalidateDXCCStatusCache(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    // Drops every cached status for the contact's entity under the current station entity,
    // whatever the band and mode; entries for other station entities stay.
    removeCachedStatuses(record.value(QStringLiteral("dxcc")).toInt(), currentStationDxcc());
}

void Data::invalidateSetOfDXCCStatusCache(const QSet<uint> &entities)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << entities;

    const int myDxcc = currentStationDxcc();
    // The station entity is read once and used for every entity in the set.
    for (const uint dxcc : entities)
        removeCachedStatuses(static_cast<int>(dxcc), myDxcc);
}

void Data::clearDXCCStatusCache()
{
    TUVO_TRACE_ENTRY;

    m_dxccStatusCache.clear();
}

void Data::removeCachedStatuses(int dxcc, int myDxcc)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dxcc << myDxcc;

    // keys() returns a copy, so removing entries inside the loop does not disturb the iteration.
    const QList<DxccStatusCacheKey> keys = m_dxccStatusCache.keys();
    for (const DxccStatusCacheKey &key : keys) {
        if (key.dxcc == dxcc && key.myDxcc == myDxcc)
            m_dxccStatusCache.remove(key);
    }
}

int Data::currentStationDxcc()
{
    // The currently selected station profile supplies the entity. A value of 0 turns off the
    // station filter in dxccStatus.
    return StationProfilesManager::instance()->getCurProfile1().dxcc;
}

// ---------------------------------------------------------------------------------------------
// Status texts and colours

namespace {

// The names under which the status colours are stored in the configuration map and looked up in
// defaultStatusColor.
const QString colorNameNewEntity = QStringLiteral("newEntity");
const QString colorNameNewBandMode = QStringLiteral("newBandMode");
const QString colorNameNewSlot = QStringLiteral("newSlot");
const QString colorNameWorked = QStringLiteral("worked");
const QString colorNameConfirmed = QStringLiteral("confirmed");
const QString colorNameDupe = QStringLiteral("dupe");

// The one table of status colours: built-in colours overridden by the stored ones.
struct StatusColorTable
{
    QHash<int, QRgb> colors;   // status value -> colour; a status without an entry has none
    QRgb dupeColor = 0;

    // Starts with the built-in colours, so the table is usable before any configuration is read.
    StatusColorTable() { reset(); }

    // A colour that is invalid or fully transparent leaves the status without a colour.
    void setColor(DxccStatus status, const QColor &color)
    {
        if (color.isValid() && color.alpha() > 0)
            colors.insert(static_cast<int>(status), color.rgba());
        else
            colors.remove(static_cast<int>(status));
    }

    void reset()
    {
        // NewBand, NewMode and NewBandMode share a single colour name. Confirmed gets the invalid
        // default, so it has no entry until one is configured. dupeColor is assigned directly,
        // bypassing setColor, which keeps its partly transparent default.
        colors.clear();
        dupeColor = Data::defaultStatusColor(colorNameDupe).rgba();
        setColor(DxccStatus::NewEntity, Data::defaultStatusColor(colorNameNewEntity));
        for (const DxccStatus status : {DxccStatus::NewBand, DxccStatus::NewMode, DxccStatus::NewBandMode})
            setColor(status, Data::defaultStatusColor(colorNameNewBandMode));
        setColor(DxccStatus::NewSlot, Data::defaultStatusColor(colorNameNewSlot));
        setColor(DxccStatus::Worked, Data::defaultStatusColor(colorNameWorked));
        setColor(DxccStatus::Confirmed, Data::defaultStatusColor(colorNameConfirmed));
    }
};

StatusColorTable &statusColorTable()
{
    // A single table is shared by all callers and is built on first use.
    static StatusColorTable table;
    return table;
}

// WCAG 2 relative luminance.
double relativeLuminance(const QColor &color)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        // Converts an sRGB channel to linear light, with the 0.04045 threshold. Pure white gives a
        // luminance of 1.0 and pure black 0.0.
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.red()) + 0.7152 * linear(color.green())
           + 0.0722 * linear(color.blue());
}

double contrastRatio(double luminanceA, double luminanceB)
{
    // The lighter luminance goes on top, so the ratio runs from 1 (equal colours) to 21 (black
    // against white: 1.05 / 0.05).
    return (std::max(luminanceA, luminanceB) + 0.05) / (std::min(luminanceA, luminanceB) + 0.05);
}

} // namespace

QString Data::statusToText(const DxccStatus &status)
{
    switch (status) {
    case DxccStatus::NewEntity:
        return tr("New Entity");
    case DxccStatus::NewBand:
        return tr("New Band");
    case DxccStatus::NewMode:
        return tr("New Mode");
    case DxccStatus::NewBandMode:
        return tr("New Band&Mode");
    case DxccStatus::NewSlot:
        return tr("New Slot");
    case DxccStatus::Worked:
        return tr("Worked");
    case DxccStatus::Confirmed:
        return tr("Confirmed");
    case DxccStatus::UnknownStatus:
        break;
    }
    // The fallback text is not translated.
    return QStringLiteral("Unknown");
}

QColor Data::statusToColor(const DxccStatus &status, bool isDupe, const QColor &defaultColor)
{
    const StatusColorTable &table = statusColorTable();
    // A dupe takes precedence over every status.
    if (isDupe)
        return QColor::fromRgba(table.dupeColor);
    const auto it = table.colors.constFind(static_cast<int>(status));
    // A status with no entry returns defaultColor; that is always the case for UnknownStatus, and
    // for Confirmed unless a colour is configured for it.
    return it != table.colors.cend() ? QColor::fromRgba(*it) : defaultColor;
}

QColor Data::defaultStatusColor(const QString &name)
{
    if (name == colorNameNewEntity)
        return QColor(255, 58, 9, 255);
    if (name == colorNameNewBandMode)
        return QColor(76, 200, 80, 255);
    if (name == colorNameNewSlot)
        return QColor(30, 180, 230, 255);
    if (name == colorNameWorked)
        return QColor(255, 165, 0, 255);
    // The dupe default is the only one with partial alpha (100 of 255), so it tints what lies
    // below it instead of covering it.
    if (name == colorNameDupe)
        return QColor(109, 109, 109, 100);
    return QColor();   // "confirmed" is not coloured by default
}

QColor Data::qsoStatusColorFromConfig(const QVariantMap &stored, const QString &name)
{
    // Accepts any text QColor can parse, such as colour names or "#rrggbb". Blank or unparsable
    // text gives an invalid colour, which means the built-in colour is kept.
    const QString text = stored.value(name).toString().trimmed();
    if (text.isEmpty())
        return QColor();
    const QColor color(text);
    return color.isValid() ? color : QColor();
}

void Data::applyConfiguredStatusColor(const QVariantMap &stored, const QString &name,
                                      DxccStatus status)
{
    const QColor color = qsoStatusColorFromConfig(stored, name);
    // Only a valid stored colour is applied. A valid colour with alpha 0 still reaches setColor,
    // which then removes the status's colour.
    if (color.isValid())
        statusColorTable().setColor(status, color);
}

void Data::applyConfiguredBandModeStatusColor(const QVariantMap &stored)
{
    const QColor color = qsoStatusColorFromConfig(stored, colorNameNewBandMode);
    if (!color.isValid())
        return;
    for (const DxccStatus status : {DxccStatus::NewBand, DxccStatus::NewMode, DxccStatus::NewBandMode})
        statusColorTable().setColor(status, color);
}

void Data::reloadQsoStatusColors()
{
    TUVO_TRACE_ENTRY;

    StatusColorTable &table = statusColorTable();
    // Resetting first means a colour removed from the configuration falls back to its default
    // instead of keeping a value from an earlier load.
    table.reset();

    const QVariantMap stored = LogParam::getQSOStatusColors();
    const QColor dupe = qsoStatusColorFromConfig(stored, colorNameDupe);
    // The dupe colour is assigned directly, so even a fully transparent stored colour is used as
    // it is.
    if (dupe.isValid())
        table.dupeColor = dupe.rgba();
    applyConfiguredStatusColor(stored, colorNameNewEntity, DxccStatus::NewEntity);
    applyConfiguredBandModeStatusColor(stored);
    applyConfiguredStatusColor(stored, colorNameNewSlot, DxccStatus::NewSlot);
    applyConfiguredStatusColor(stored, colorNameWorked, DxccStatus::Worked);
    applyConfiguredStatusColor(stored, colorNameConfirmed, DxccStatus::Confirmed);
}

QString Data::colorToHTMLColor(const QColor &color)
{
    // HexRgb drops the alpha and gives "#rrggbb".
    return color.name(QColor::HexRgb);
}

QColor Data::textColorForBackground(const QColor &background, const QColor &defaultTextColor,
                                    const QColor &baseColor)
{
    // An invalid or fully transparent background keeps the normal text colour.
    if (!background.isValid() || background.alpha() == 0)
        return defaultTextColor.isValid() ? defaultTextColor : QGuiApplication::palette().color(QPalette::Text);

    const QColor base = baseColor.isValid() ? baseColor : QGuiApplication::palette().color(QPalette::Base);

    QColor effective = background;
    // A translucent background is first blended over base. The default dupe colour (109,109,109 at
    // alpha 100) over white gives (255*155 + 109*100) / 255 = 197 per channel.
    if (background.alpha() != 255) {
        const int alpha = background.alpha();
        const auto blend = [alpha](int under, int over) { return (under * (255 - alpha) + over * alpha) / 255; };
        effective = QColor(blend(base.red(), background.red()), blend(base.green(), background.green()),
                           blend(base.blue(), background.blue()), 255);
    }

    // The choice depends on the background only, once it is laid over one base.
    static QHash<QRgb, QColor> cache;
    static QRgb cacheBase = 0;
    // The cache holds answers for one base colour only; a different base clears it.
    if (base.rgba() != cacheBase) {
        cache.clear();
        cacheBase = base.rgba();
    } else if (const auto it = cache.constFind(effective.rgba()); it != cache.cend()) {
        return *it;
    }

    static const QColor darkText(17, 17, 17);
    static const QColor lightText(240, 240, 240);
    const double luminance = relativeLuminance(effective);
    // Light text wins ties. For grey 197 the luminance is about 0.56: dark text gives a ratio of
    // about 10.9 and light text about 1.7, so dark text is chosen.
    const QColor chosen = contrastRatio(relativeLuminance(lightText), luminance)
                                  >= contrastRatio(relativeLuminance(darkText), luminance)
                              ? lightText
                              : darkText;
    // Grows by one entry for each distinct effective background until the base colour changes.
    cache.insert(effective.rgba(), chosen);
    return chosen;
}

#include "moc_data.cpp"
