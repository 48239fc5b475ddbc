/*
 * Answers band and band-plan questions for a frequency or a mode. A lookup by frequency uses a
 * copy of the bands table held under a mutex and kept current through a TableWatch follower; when
 * the follower says the copy cannot answer, it queries the database directly. Lookups by name,
 * band lists and DXCC mode groups query the database each time. The IARU Region 1 mode plan is a
 * fixed sorted table searched by bisection. It is mapped to mode groups and expected log modes,
 * and handed out whole for the band-map example guide.
 */
#include "data/bandplan.h"

#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <limits>

#include "core/debuglog.h"
#include "core/sqlitehandle.h"
#include "core/tablewatch.h"

TUVO_LOGGING_MODULE("tuvo.data.bandplan")

namespace {

// IARU Region 1, sorted by start; each row covers [start, end).
constexpr std::array<BandPlan::BandModeRange, 102> r1Table = {{
    {0.1357, 0.1378, BandPlan::BAND_MODE_CW},
    {0.472, 0.475, BandPlan::BAND_MODE_CW},
    {0.475, 0.479, BandPlan::BAND_MODE_DIGITAL},
    {1.8, 1.838, BandPlan::BAND_MODE_CW},
    {1.838, 1.84, BandPlan::BAND_MODE_DIGITAL},
    {1.84, 1.843, BandPlan::BAND_MODE_FT8},
    {1.843, 2.0, BandPlan::BAND_MODE_LSB},
    {3.5, 3.57, BandPlan::BAND_MODE_CW},
    {3.57, 3.573, BandPlan::BAND_MODE_DIGITAL},
    {3.573, 3.576, BandPlan::BAND_MODE_FT8},
    {3.576, 3.579, BandPlan::BAND_MODE_FT4},
    {3.579, 3.6, BandPlan::BAND_MODE_DIGITAL},
    {3.6, 4.0, BandPlan::BAND_MODE_LSB},
    {5.3515, 5.356, BandPlan::BAND_MODE_CW},
    {5.356, 5.361, BandPlan::BAND_MODE_FT8},
    {5.361, 5.5, BandPlan::BAND_MODE_LSB},
    {7.0, 7.04, BandPlan::BAND_MODE_CW},
    {7.04, 7.047, BandPlan::BAND_MODE_DIGITAL},
    {7.047, 7.05, BandPlan::BAND_MODE_FT4},
    {7.05, 7.06, BandPlan::BAND_MODE_DIGITAL},
    {7.06, 7.074, BandPlan::BAND_MODE_LSB},
    {7.074, 7.077, BandPlan::BAND_MODE_FT8},
    {7.077, 7.3, BandPlan::BAND_MODE_LSB},
    {10.1, 10.13, BandPlan::BAND_MODE_CW},
    {10.13, 10.136, BandPlan::BAND_MODE_DIGITAL},
    {10.136, 10.139, BandPlan::BAND_MODE_FT8},
    {10.139, 10.14, BandPlan::BAND_MODE_DIGITAL},
    {10.14, 10.143, BandPlan::BAND_MODE_FT4},
    {10.143, 10.15, BandPlan::BAND_MODE_DIGITAL},
    {14.0, 14.07, BandPlan::BAND_MODE_CW},
    {14.07, 14.074, BandPlan::BAND_MODE_DIGITAL},
    {14.074, 14.08, BandPlan::BAND_MODE_FT8},
    {14.08, 14.083, BandPlan::BAND_MODE_FT4},
    {14.083, 14.099, BandPlan::BAND_MODE_DIGITAL},
    {14.099, 14.101, BandPlan::BAND_MODE_CW},
    {14.101, 14.35, BandPlan::BAND_MODE_USB},
    {18.068, 18.095, BandPlan::BAND_MODE_CW},
    {18.095, 18.1, BandPlan::BAND_MODE_DIGITAL},
    {18.1, 18.103, BandPlan::BAND_MODE_FT8},
    {18.103, 18.106, BandPlan::BAND_MODE_FT4},
    {18.106, 18.109, BandPlan::BAND_MODE_DIGITAL},
    {18.109, 18.111, BandPlan::BAND_MODE_CW},
    {18.111, 18.168, BandPlan::BAND_MODE_USB},
    {21.0, 21.07, BandPlan::BAND_MODE_CW},
    {21.07, 21.074, BandPlan::BAND_MODE_DIGITAL},
    {21.074, 21.077, BandPlan::BAND_MODE_FT8},
    {21.077, 21.14, BandPlan::BAND_MODE_DIGITAL},
    {21.14, 21.143, BandPlan::BAND_MODE_FT4},
    {21.143, 21.149, BandPlan::BAND_MODE_DIGITAL},
    {21.149, 21.151, BandPlan::BAND_MODE_CW},
    {21.151, 21.45, BandPlan::BAND_MODE_USB},
    {24.89, 24.915, BandPlan::BAND_MODE_CW},
    {24.915, 24.919, BandPlan::BAND_MODE_FT8},
    {24.919, 24.922, BandPlan::BAND_MODE_FT4},
    {24.922, 24.929, BandPlan::BAND_MODE_DIGITAL},
    {24.929, 24.931, BandPlan::BAND_MODE_CW},
    {24.931, 24.99, BandPlan::BAND_MODE_USB},
    {28.0, 28.07, BandPlan::BAND_MODE_CW},
    {28.07, 28.074, BandPlan::BAND_MODE_DIGITAL},
    {28.074, 28.077, BandPlan::BAND_MODE_FT8},
    {28.077, 28.18, BandPlan::BAND_MODE_DIGITAL},
    {28.18, 28.183, BandPlan::BAND_MODE_FT4},
    {28.183, 28.19, BandPlan::BAND_MODE_DIGITAL},
    {28.19, 28.225, BandPlan::BAND_MODE_CW},
    {28.225, 29.7, BandPlan::BAND_MODE_USB},
    {50.0, 50.1, BandPlan::BAND_MODE_CW},
    {50.1, 50.313, BandPlan::BAND_MODE_USB},
    {50.313, 50.318, BandPlan::BAND_MODE_FT8},
    {50.318, 50.321, BandPlan::BAND_MODE_FT4},
    {50.321, 50.4, BandPlan::BAND_MODE_DIGITAL},
    {50.4, 50.5, BandPlan::BAND_MODE_CW},
    {50.5, 54.0, BandPlan::BAND_MODE_PHONE},
    {70.0, 70.1, BandPlan::BAND_MODE_CW},
    {70.1, 70.102, BandPlan::BAND_MODE_FT8},
    {70.102, 70.5, BandPlan::BAND_MODE_USB},
    {144.0, 144.1, BandPlan::BAND_MODE_CW},
    {144.1, 144.12, BandPlan::BAND_MODE_USB},
    {144.12, 144.123, BandPlan::BAND_MODE_FT4},
    {144.123, 144.174, BandPlan::BAND_MODE_USB},
    {144.174, 144.176, BandPlan::BAND_MODE_FT8},
    {144.176, 144.36, BandPlan::BAND_MODE_USB},
    {144.36, 144.4, BandPlan::BAND_MODE_DIGITAL},
    {144.4, 144.491, BandPlan::BAND_MODE_CW},
    {144.491, 144.975, BandPlan::BAND_MODE_DIGITAL},
    {144.975, 148.0, BandPlan::BAND_MODE_USB},
    {222.0, 222.15, BandPlan::BAND_MODE_CW},
    {222.15, 225.0, BandPlan::BAND_MODE_USB},
    {430.0, 432.0, BandPlan::BAND_MODE_USB},
    {432.0, 432.065, BandPlan::BAND_MODE_CW},
    {432.065, 432.067, BandPlan::BAND_MODE_FT8},
    {432.067, 432.1, BandPlan::BAND_MODE_CW},
    {432.1, 440.0, BandPlan::BAND_MODE_USB},
    {902.0, 928.0, BandPlan::BAND_MODE_USB},
    {1240.0, 1296.15, BandPlan::BAND_MODE_USB},
    {1296.15, 1296.4, BandPlan::BAND_MODE_CW},
    {1296.4, 1300.0, BandPlan::BAND_MODE_PHONE},
    {10489.505, 10489.54, BandPlan::BAND_MODE_CW},
    {10489.54, 10489.58, BandPlan::BAND_MODE_FT8},
    {10489.58, 10489.65, BandPlan::BAND_MODE_DIGITAL},
    {10489.65, 10489.745, BandPlan::BAND_MODE_USB},
    {10489.755, 10489.85, BandPlan::BAND_MODE_USB},
    {10489.85, 10489.99, BandPlan::BAND_MODE_PHONE},
}};

// The column order here is what bandFromQuery reads by index; loadBandTable also reads columns 1
// and 2 again as the raw edges.
const QString bandColumns = QStringLiteral("SELECT name, start_freq, end_freq, sat_designator FROM bands ");

// Values are read by position: name, start, end, satellite designator.
Band bandFromQuery(const QSqlQuery &query)
{
    return Band{query.value(0).toString(), query.value(1).toDouble(), query.value(2).toDouble(),
                query.value(3).toString()};
}

// The band table as the lookup needs it. Every spot, decode and rig report asks for a band;
// a query for each of them would cost far more than the answer, so freq2Band keeps a copy,
// read through the default connection and following the table through a TableWatch. Inside
// a transaction that changed the table the lookup asks the database directly.
struct CachedBand
{
    Band band;
    // The edges as the database compares them: NULL matches nothing (NaN), and text sorts
    // above every number, so a text lower edge is never reached (NaN) and a text upper edge
    // is never passed (+inf).
    double low;
    double high;
};

TableWatch &bandTableWatch()
{
    // Only the columns a lookup returns or compares matter; last_seen_freq and enabled change
    // often and leave the copy valid. Lives for the process: SQLite keeps pointers to it.
    static TableWatch *watch = new TableWatch("bands", "the band table",
                                              {{"bands", "name, start_freq, end_freq, sat_designator"}});
    return *watch;
}

// Guards the copy, the driver pointer and the follower together. freq2Band holds it for the whole
// lookup, reload included, so no caller sees a half-loaded copy.
QMutex bandCacheLock;
QList<CachedBand> bandCache;           // guarded by bandCacheLock, in table order
// QPointer becomes null when the driver object is destroyed, which freq2Band checks before using
// it.
QPointer<QSqlDriver> bandCacheDriver;  // guarded by bandCacheLock: the default connection's

TableWatch::Follower &bandCacheFollower()  // guarded by bandCacheLock
{
    // Built on first use, always under bandCacheLock, from the single watch.
    static TableWatch::Follower follower(bandTableWatch());
    return follower;
}

// Only non-null integer and real values count as numbers. For example, a start_freq stored as the
// text "14.0" is not numeric and makes the lower edge NaN.
bool numeric(const QVariant &value)
{
    const int type = value.typeId();
    return !value.isNull() && (type == QMetaType::Double || type == QMetaType::LongLong
                               || type == QMetaType::Int);
}

// Reads the table in the order a plain scan of it yields rows, so that overlapping ranges
// resolve as the direct lookup resolves them.
bool loadBandTable(const QSqlDatabase &db, QList<CachedBand> &rows)
{
    QSqlQuery query(db);
    // Forward-only because each row is read once; the precision policy asks the driver for numeric
    // values as double.
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!query.prepare(bandColumns + QStringLiteral("ORDER BY rowid"))) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return false;
    }
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot execute select statement" << query.lastError().text();
        return false;
    }

    constexpr double noMatch = std::numeric_limits<double>::quiet_NaN();
    // rows is cleared only after the query ran, so a failed prepare or exec leaves it untouched;
    // freq2Band empties the copy itself in that case.
    rows.clear();
    while (query.next()) {
        const QVariant low = query.value(1);
        const QVariant high = query.value(2);
        // For example, a row whose end_freq is NULL gets high = NaN and never matches. An end_freq
        // holding text gets +inf, so every frequency at or above that row's start matches it.
        rows.append(CachedBand{
            bandFromQuery(query),
            numeric(low) ? low.toDouble() : noMatch,
            numeric(high) ? high.toDouble()
                          : (high.isNull() ? noMatch : std::numeric_limits<double>::infinity()),
        });
    }
    return true;
}

Band findInCache(double freq)
{
    // The first row in table order that holds freq wins, and a NaN edge makes the comparison
    // false. Both edges are inclusive, like BETWEEN, so 14.35 matches a band from 14.0 to 14.35.
    for (const CachedBand &row : std::as_const(bandCache)) {
        if (freq >= row.low && freq <= row.high)
            return row.band;
    }
    return Band();
}

Band queryBandOfFreq(const QSqlDatabase &db, double freq)
{
    QSqlQuery query(db);
    // Used when the copy cannot answer; only the first row the database yields is returned.
    if (!query.prepare(bandColumns + QStringLiteral("WHERE :freq BETWEEN start_freq AND end_freq"))) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return Band();
    }
    query.bindValue(QStringLiteral(":freq"), freq);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot execute select statement" << query.lastError().text();
        return Band();
    }
    return query.next() ? bandFromQuery(query) : Band();
}

} // namespace

const QString BandPlan::MODE_GROUP_STRING_CW = QStringLiteral("CW");
const QString BandPlan::MODE_GROUP_STRING_DIGITAL = QStringLiteral("DIGITAL");
const QString BandPlan::MODE_GROUP_STRING_FTX = QStringLiteral("FTx");
const QString BandPlan::MODE_GROUP_STRING_PHONE = QStringLiteral("PHONE");

Band BandPlan::freq2Band(double freq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freq;

    QMutexLocker locker(&bandCacheLock);
    TableWatch::Follower &follower = bandCacheFollower();
    // Fast path: while the follower is still current, the copy answers without touching the
    // database.
    if (follower.isCurrent())
        return findInCache(freq);

    // The default connection may have been closed, or removed and added again, since.
    if (!bandCacheDriver || !bandCacheDriver->isOpen())
        bandCacheDriver = QSqlDatabase::database().driver();
    sqlite3 *handle = openSqliteHandle(bandCacheDriver.data());
    // Current answers from the copy. Bypass asks the database directly and leaves the copy as it
    // is. Reload falls through to reading the table again.
    switch (follower.check(handle)) {
    case TableWatch::Follower::Verdict::Current:
        return findInCache(freq);
    case TableWatch::Follower::Verdict::Bypass:
        return queryBandOfFreq(QSqlDatabase::database(), freq);
    case TableWatch::Follower::Verdict::Reload:
        break;
    }
    follower.reloading(handle);
    if (!loadBandTable(QSqlDatabase::database(), bandCache)) {
        // On a failed read the copy is emptied, forget() is called on the follower, and this
        // lookup returns an empty Band.
        bandCache.clear();
        follower.forget();
        return Band();
    }
    return findInCache(freq);
}

Band BandPlan::bandName2Band(const QString &name)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name;

    QSqlQuery query;
    if (!query.prepare(bandColumns + QStringLiteral("WHERE name = :name LIMIT 1"))) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return Band();
    }
    // The name is lowered before matching, so "20M" and "20m" look up the same row; LIMIT 1 takes
    // the first match.
    query.bindValue(QStringLiteral(":name"), name.toLower());
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot execute select statement" << query.lastError().text();
        return Band();
    }
    return query.next() ? bandFromQuery(query) : Band();
}

QList<Band> BandPlan::bandsList(bool onlyDxccBands, bool onlyEnabled)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << onlyDxccBands << onlyEnabled;

    // WHERE 1 = 1 lets every optional filter start with AND.
    QString statement = bandColumns + QStringLiteral("WHERE 1 = 1 ");
    if (onlyEnabled)
        statement += QStringLiteral("AND enabled = 1 ");
    if (onlyDxccBands) {
        // One probe frequency inside each band that counts for DXCC.
        static const char *const probes[] = {"3.6", "7.1", "10.1", "14.1", "18.1", "21.1", "24.9",
                                             "28.1", "50.1", "145.1", "421.1", "1241.0", "2301.0",
                                             "10001.0"};
        // The filter becomes AND ((1.9 between start_freq and end_freq) OR (3.6 between …) … OR
        // (10001.0 between …)), so a band is kept when it holds any of these 15 frequencies.
        statement += QStringLiteral("AND ((1.9 between start_freq and end_freq)");
        for (const char *probe : probes) {
            statement += QStringLiteral("       OR (") + QLatin1String(probe)
                         + QStringLiteral(" between start_freq and end_freq)");
        }
        statement += QStringLiteral(") ");
    }
    // Sorted by lower edge; rows with equal lower edges come in whatever order the database gives.
    statement += QStringLiteral("ORDER BY start_freq ");
    qCDebug(lcRuntime) << statement;

    QList<Band> bands;
    QSqlQuery query;
    if (!query.prepare(statement)) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return bands;
    }
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot execute select statement" << query.lastError().text();
        return bands;
    }
    while (query.next())
        bands.append(bandFromQuery(query));
    return bands;
}

BandPlan::BandPlanMode BandPlan::freq2BandMode(double freq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freq;

    // Bisection over the table sorted by start. For 14.076, the search narrows until the row
    // {14.074, 14.08} holds it, and FT8 is returned. A frequency in a gap between rows, such as
    // 14.5, or beyond either end leaves the loop with low > high.
    int low = 0;
    int high = static_cast<int>(r1Table.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const BandModeRange &range = r1Table[middle];
        if (freq < range.start)
            high = middle - 1;
        else if (freq >= range.end)
            low = middle + 1;
        else
            return range.mode;
    }
    // Anything outside every row, gaps included, counts as PHONE; this function never returns
    // BAND_MODE_UNKNOWN.
    return BAND_MODE_PHONE;
}

QString BandPlan::bandMode2BandModeGroupString(BandPlanMode bandPlanMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << bandPlanMode;

    // FT8, FT4 and FT2 form their own FTx group here, unlike the band-map example guide, where
    // they join DIGITAL.
    switch (bandPlanMode) {
    case BAND_MODE_CW:
        return MODE_GROUP_STRING_CW;
    case BAND_MODE_DIGITAL:
        return MODE_GROUP_STRING_DIGITAL;
    case BAND_MODE_FT8:
    case BAND_MODE_FT4:
    case BAND_MODE_FT2:
        return MODE_GROUP_STRING_FTX;
    case BAND_MODE_LSB:
    case BAND_MODE_USB:
    case BAND_MODE_PHONE:
        return MODE_GROUP_STRING_PHONE;
    // UNKNOWN gives an empty string.
    case BAND_MODE_UNKNOWN:
        break;
    }
    return QString();
}

QString BandPlan::freq2BandModeGroupString(double freq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freq;

    return bandMode2BandModeGroupString(freq2BandMode(freq));
}

QString BandPlan::bandPlanMode2ExpectedMode(BandPlanMode bandPlanMode, QString &submode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << bandPlanMode;

    // submode is reset first, so the cases that set none leave it empty.
    submode = QString();
    switch (bandPlanMode) {
    case BAND_MODE_CW:
        return QStringLiteral("CW");
    // FT8 is returned as a mode of its own, while FT4 is returned as MFSK with submode FT4.
    case BAND_MODE_FT8:
        return QStringLiteral("FT8");
    case BAND_MODE_FT4:
        submode = QStringLiteral("FT4");
        return QStringLiteral("MFSK");
    case BAND_MODE_LSB:
        submode = QStringLiteral("LSB");
        return QStringLiteral("SSB");
    // Digital sub-bands and FT2 are worked in the rig's USB (data) mode.
    case BAND_MODE_DIGITAL:
    case BAND_MODE_FT2:
    case BAND_MODE_USB:
        submode = QStringLiteral("USB");
        return QStringLiteral("SSB");
    case BAND_MODE_UNKNOWN:
    // PHONE, which also stands for frequencies outside the table, and UNKNOWN give an empty mode
    // and submode; no side band is chosen.
    case BAND_MODE_PHONE:
        break;
    }
    return QString();
}

QString BandPlan::freq2ExpectedMode(double freq, QString &submode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freq;

    return bandPlanMode2ExpectedMode(freq2BandMode(freq), submode);
}

QString BandPlan::lotwModeToDXCCModeGroup(const QString &lotwMode)
{
    // Case and surrounding spaces are ignored: " data " and "Image" both give DIGITAL. Any text
    // other than DATA, IMAGE, PHONE or CW gives an empty string.
    const QString mode = lotwMode.trimmed().toUpper();
    if (mode == QLatin1String("DATA") || mode == QLatin1String("IMAGE"))
        return MODE_GROUP_STRING_DIGITAL;
    if (mode == MODE_GROUP_STRING_PHONE || mode == MODE_GROUP_STRING_CW)
        return mode;
    return QString();
}

QString BandPlan::modeToDXCCModeGroup(const QString &mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode;

    // An empty mode returns at once without a query.
    if (mode.isEmpty())
        return QString();

    QSqlQuery query;
    if (!query.prepare(QStringLiteral("SELECT modes.dxcc FROM modes WHERE modes.name = :mode LIMIT 1"))) {
        qCWarning(lcRuntime) << "Cannot prepare Select statement";
        return QString();
    }
    query.bindValue(QStringLiteral(":mode"), mode);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot execute select statement" << query.lastError().text();
        return QString();
    }
    // The modes table's dxcc column is returned as stored; a mode not in the table gives an empty
    // string.
    return query.next() ? query.value(0).toString() : QString();
}

QString BandPlan::modeToModeGroup(const QString &mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << mode;

    // FT8, FT4 and FT2 are matched by exact, case-sensitive name before the modes table is asked,
    // so they give FTx rather than their DXCC group.
    return isFTxMode(mode) ? MODE_GROUP_STRING_FTX : modeToDXCCModeGroup(mode);
}

bool BandPlan::isFTxMode(const QString &mode)
{
    return mode == QLatin1String("FT8") || mode == QLatin1String("FT4") || mode == QLatin1String("FT2");
}

bool BandPlan::isFTxBandMode(BandPlanMode bandPlanMode)
{
    // The unsigned subtraction makes this true exactly for the values 3, 4 and 5: a value below 3
    // wraps around to a large unsigned number and fails the test.
    return static_cast<unsigned>(bandPlanMode) - 3u < 3u;
}

QList<BandPlan::BandModeRange> BandPlan::r1BandModeRanges()
{
    TUVO_TRACE_ENTRY;

    QList<BandModeRange> ranges;
    // A copy of the whole fixed table in start order, which callers may change without affecting
    // lookups.
    ranges.reserve(static_cast<qsizetype>(r1Table.size()));
    for (const BandModeRange &range : r1Table)
        ranges.append(range);
    return ranges;
}
