#include "logformat/logformat.h"

#include <QFileDevice>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

#include "core/debuglog.h"
#include "core/loglocale.h"
#include "core/logwritetransaction.h"
#include "core/scopeddbconnection.h"
#include "core/sqlitestatement.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "data/qsofiltermanager.h"
#include "logformat/adiformat.h"
#include "logformat/adxformat.h"
#include "logformat/autovaluefiller.h"
#include "logformat/cabrilloformat.h"
#include "logformat/contactinserter.h"
#include "logformat/csvformat.h"
#include "logformat/importreader.h"
#include "logformat/jsonformat.h"
#include "logformat/loglinecap.h"
#include "logformat/potaadiformat.h"

TUVO_LOGGING_MODULE("tuvo.logformat.logformat")

LogFormat::LogFormat(QTextStream &stream)
    : stream(stream)
    , exportedFields({QStringLiteral("*")})
{
    TUVO_TRACE_ENTRY;
}

LogFormat::~LogFormat() = default;

LogFormat *LogFormat::open(const QString &type, QTextStream &stream)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type;

    const QString name = type.toLower();
    if (name == QLatin1String("adi"))
        return open(ADI, stream);
    if (name == QLatin1String("adx"))
        return open(ADX, stream);
    if (name == QLatin1String("json"))
        return open(JSON, stream);
    if (name == QLatin1String("csv"))
        return open(CSV, stream);
    if (name == QLatin1String("cabrillo"))
        return open(CABRILLO, stream);
    if (name == QLatin1String("pota"))
        return open(POTA, stream);
    return nullptr;
}

LogFormat *LogFormat::open(Type type, QTextStream &stream)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << type;

    switch (type) {
    case ADI:
        return new AdiFormat(stream, true);
    case ADX:
        return new AdxFormat(stream);
    case CABRILLO:
        return new CabrilloFormat(stream);
    case JSON:
        return new JsonFormat(stream);
    case CSV:
        return new CSVFormat(stream);
    case POTA:
        return new PotaAdiFormat(stream);
    }
    return nullptr;
}

void LogFormat::setDefaults(QMap<QString, QString> &defaults)
{
    TUVO_TRACE_ENTRY;
    this->defaults = &defaults;
}

void LogFormat::setCutValueLengths(const QHash<qint64, QHash<QString, qint64>> &lengths)
{
    TUVO_TRACE_ENTRY;
    cutValueLengths = lengths;
}

void LogFormat::setDuplicateQSOCallback(DuplicateQSOCallback callback)
{
    TUVO_TRACE_ENTRY;
    duplicateQSOCallback = callback;
}

void LogFormat::setFillMissingDxcc(bool fill)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << fill;
    fillMissingDxcc = fill;
}

void LogFormat::setFilterDateRange(const QDate &start, const QDate &end)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << start << end;
    filterStartDate = start;
    filterEndDate = end;
}

void LogFormat::setExportedFields(const QStringList &fields)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << fields;
    exportedFields = fields;
}

void LogFormat::setFilterMyCallsign(const QString &myCallsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << myCallsign;
    filterMyCallsign = myCallsign;
}

void LogFormat::setFilterMyGridsquare(const QString &myGridsquare)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << myGridsquare;
    filterMyGridsquare = myGridsquare;
}

void LogFormat::setFilterSendVia(const QString &value)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << value;
    filterSendVia = value;
}

void LogFormat::setFilterSentPaperQSL(bool includeNo, bool includeIgnore, bool includeAlreadySent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << includeNo << includeIgnore << includeAlreadySent;

    filterSentPaperQSL << QStringLiteral("'R'") << QStringLiteral("'Q'");
    if (includeNo)
        filterSentPaperQSL << QStringLiteral("'N'");
    if (includeIgnore)
        filterSentPaperQSL << QStringLiteral("'I'");
    if (includeAlreadySent)
        filterSentPaperQSL << QStringLiteral("'Y'");
}

void LogFormat::setFilterStationProfile(const StationProfile &profile)
{
    TUVO_TRACE_ENTRY;
    filterStationProfile = profile;
    filterStationProfileEnabled = true;
}

void LogFormat::setPotaOnly(bool potaOnly)
{
    TUVO_TRACE_ENTRY;
    this->potaOnly = potaOnly;
}

void LogFormat::setUserFilter(const QString &filterName)
{
    TUVO_TRACE_ENTRY;
    userFilter = filterName;
}

QList<LogFormat::ReadProblem> LogFormat::takeReadProblems()
{
    TUVO_TRACE_ENTRY;
    return std::exchange(m_readProblems, {});
}

void LogFormat::addReadProblem(ImportLogSeverity severity, const QString &text, bool wholeFile)
{
    ReadProblem problem;
    problem.severity = severity;
    problem.text = text;
    problem.wholeFile = wholeFile;
    m_readProblems.append(problem);
}

void LogFormat::addReadProblem(const ReadProblem &problem)
{
    m_readProblems.append(problem);
}

void LogFormat::clearReadProblems()
{
    m_readProblems.clear();
}

const LogLocale &LogFormat::locale()
{
    if (!m_locale)
        m_locale = std::make_unique<LogLocale>();
    return *m_locale;
}

// ---------------------------------------------------------------------------------------------
// Import and export runs

namespace {

// A column list of the export's SELECT: "*" or plain column names only, so that nothing but
// names reaches the statement text.
bool isPlainColumnList(const QStringList &fields)
{
    if (fields.size() == 1 && fields.constFirst() == QLatin1String("*"))
        return true;
    return std::all_of(fields.cbegin(), fields.cend(), [](const QString &name) {
        return !name.isEmpty() && !name.at(0).isDigit()
               && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
                      return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')
                             || c == u'_';
                  });
    });
}

// Connection settings for one large write transaction, for as long as the object lives: a
// page cache of 64 MiB (unless it is larger), or the pages of the table and its many indexes
// go out to the journal and are read back again and again; and statement journals in memory,
// or every insert (which can fail half-way through its indexes, triggers and foreign keys)
// writes its pages to a temporary file. Changing where temporary data lives drops the
// connection's temporary tables, so that happens only on a connection that has none.
class ImportPragmas
{
public:
    explicit ImportPragmas(const QSqlDatabase &db)
        : m_db(db)
    {
        QSqlQuery query(m_db);
        if (query.exec(QStringLiteral("PRAGMA cache_size")) && query.next()) {
            m_cacheSize = query.value(0).toLongLong();
            // Negative: KiB; positive: pages of (at most) 64 KiB.
            const qint64 cacheKiB = m_cacheSize < 0 ? -m_cacheSize : m_cacheSize * 64;
            if (cacheKiB < importCacheKiB)
                m_cacheChanged = query.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(importCacheKiB));
        }
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_temp_master")) && query.next()
            && query.value(0).toInt() == 0 && query.exec(QStringLiteral("PRAGMA temp_store")) && query.next()) {
            m_tempStore = query.value(0).toInt();
            if (m_tempStore != memoryTempStore)
                m_tempStoreChanged = query.exec(QStringLiteral("PRAGMA temp_store = %1").arg(memoryTempStore));
        }
    }
    ~ImportPragmas()
    {
        QSqlQuery query(m_db);
        if (m_cacheChanged && !query.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_cacheSize)))
            qCWarning(lcRuntime) << "Cannot restore the page cache size" << query.lastError().text();
        if (m_tempStoreChanged && !query.exec(QStringLiteral("PRAGMA temp_store = %1").arg(m_tempStore)))
            qCWarning(lcRuntime) << "Cannot restore the temporary store" << query.lastError().text();
    }

private:
    static constexpr qint64 importCacheKiB = 65536;
    static constexpr int memoryTempStore = 2;
    QSqlDatabase m_db;
    qint64 m_cacheSize = 0;
    int m_tempStore = 0;
    bool m_cacheChanged = false;
    bool m_tempStoreChanged = false;
};

// The connection an import writes through. Keeping statement journals in memory needs a
// connection without temporary tables, and the program's default connection has some (the
// caches of the band and country tables watch them through temporary triggers). So the run
// opens a connection of its own to the log's file, with the default connection's options and
// foreign keys on. That needs the write-ahead journal, with which readers on the default
// connection (a model that fetches lazily) do not keep the import from committing; a log
// without it, or that is no file, is written through the default connection.
class ImportConnection
{
public:
    ImportConnection()
    {
        const QSqlDatabase main = QSqlDatabase::database();
        const QString file = main.databaseName();
        QSqlQuery journal(main);
        const bool wal = journal.exec(QStringLiteral("PRAGMA journal_mode")) && journal.next()
                         && journal.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        journal.finish();
        if (wal && main.driverName() == QLatin1String("QSQLITE") && !file.isEmpty()
            && file != QLatin1String(":memory:") && !file.startsWith(QLatin1String("file:"))) {
            static int serial = 0;
            auto own = std::make_unique<ScopedDbConnection>(QStringLiteral("tuvo_import_%1").arg(++serial), file);
            own->database().setConnectOptions(main.connectOptions());
            QSqlQuery query(own->open() ? own->database() : QSqlDatabase());
            if (query.exec(QStringLiteral("PRAGMA foreign_keys = ON")) && query.exec(QStringLiteral("PRAGMA foreign_keys"))
                && query.next() && query.value(0).toInt() == 1)
                m_own = std::move(own);
            else
                qCWarning(lcRuntime) << "Cannot open a connection of its own for the import; using the default one";
        }
        m_db = m_own ? m_own->database() : main;
        m_pragmas = std::make_unique<ImportPragmas>(m_db);
    }
    ~ImportConnection()
    {
        m_pragmas.reset();
        m_db = QSqlDatabase();
        m_own.reset();
    }

    QSqlDatabase database() const { return m_db; }

private:
    std::unique_ptr<ScopedDbConnection> m_own;
    QSqlDatabase m_db;
    std::unique_ptr<ImportPragmas> m_pragmas;
};

} // namespace

// Positions of the columns the import run reads and writes, found once per run in the working
// record (a lookup by name searches all 180 columns).
struct LogFormat::ImportColumns
{
    explicit ImportColumns(const QSqlRecord &record)
    {
        const auto at = [&record](const char *name) { return record.indexOf(QLatin1String(name)); };
        callsign = at("callsign");
        mode = at("mode");
        band = at("band");
        freq = at("freq");
        bandRx = at("band_rx");
        freqRx = at("freq_rx");
        operatorCallsign = at("operator");
        satName = at("sat_name");
        startTime = at("start_time");
        dxcc = at("dxcc");
        country = at("country");
        countryIntl = at("country_intl");
        cont = at("cont");
        ituz = at("ituz");
        cqz = at("cqz");
        myDxcc = at("my_dxcc");
        stationCallsign = at("station_callsign");
        myCountry = at("my_country");
        myCountryIntl = at("my_country_intl");
        myItuZone = at("my_itu_zone");
        myCqZone = at("my_cq_zone");
        pfx = at("pfx");
        gridsquare = at("gridsquare");
        myGridsquare = at("my_gridsquare");
        distance = at("distance");
        altitude = at("altitude");
        sotaRef = at("sota_ref");
        myAltitude = at("my_altitude");
        mySotaRef = at("my_sota_ref");
    }

    int callsign, mode, band, freq, bandRx, freqRx, operatorCallsign, satName, startTime, dxcc, country, countryIntl,
        cont, ituz, cqz;
    int myDxcc, stationCallsign, myCountry, myCountryIntl, myItuZone, myCqZone;
    int pfx, gridsquare, myGridsquare, distance, altitude, sotaRef, myAltitude, mySotaRef;
};

// Everything one import run keeps besides the format's options.
struct LogFormat::ImportRun
{
    ImportRun(const QSqlDatabase &db, QTextStream &log, const StationProfile *profile, unsigned long *warnings,
              unsigned long *errors, const QSqlRecord &record)
        : db(db)
        , log(log)
        , profile(profile)
        , warnings(warnings)
        , errors(errors)
        , columns(record)
        , layout(record)
    {
        layout.clearValues();
    }

    // A column the profile fills when the record leaves it empty.
    struct ProfileValue
    {
        int column;
        QString text;
    };
    // A line of the import log held back while records before it wait for their insert; a
    // record's own last line is decided by the insert (recordNo set, text the contact part).
    struct HeldLine
    {
        unsigned long recordNo;
        QString text;
        QString kind;
        bool withoutCountryList;  // the record lacks entity details only the country list has
    };
    // A line of the import log, which is written to the caller's stream when the run ends: a
    // run that is rolled back then says so instead of listing contacts as imported.
    struct LogEntry
    {
        QString text;
        QString kind;  // empty: a line of its own kind
    };
    // An entity as the run writes it, its country name also without accents.
    struct Entity
    {
        DxccEntity entity;
        QString asciiCountry;
    };

    QSqlDatabase db;
    QTextStream &log;
    const StationProfile *profile;
    unsigned long *warnings;
    unsigned long *errors;
    ImportColumns columns;
    QSqlRecord layout;  // the record's columns, no values
    unsigned long recordNo = 0;
    qint64 position = -1;  // the stream's position after the current record, where the reader took it
    unsigned long inserted = 0;
    duplicateQSOBehaviour duplicateState = ASK_NEXT;
    // The duplicate search over the whole table, and over the contacts stored before the run
    // (id up to lastIdBefore): the run's own contacts need the table only when the inserter
    // says that one of them may match.
    SqliteStatement duplicateQuery;
    SqliteStatement earlierDuplicateQuery;
    QVariant lastIdBefore;  // null for an empty table
    bool lastIdKnown = false;
    std::unique_ptr<QSqlQuery> storedQuery;  // the stored duplicate, read for the question
    ContactInserter inserter;
    AutovalueFiller autovalue;
    bool inTransaction = false;
    QList<ProfileValue> profileValues;
    // Entities by number and the own station's by callsign: the country tables do not change
    // during a run.
    QHash<int, Entity> entitiesOSKV;
    QHash<int, Entity> entitiesClublog;
    QString ownCallsign;
    Entity ownEntity;
    // The log line's date of the last start time: records come in date order mostly.
    QDate lastLogDate;
    QString lastLogDateText;
    QList<HeldLine> heldLines;
    QList<LogEntry> entries;
    // The debug log's lines about single records, capped as the import log's are.
    LogLineCap debugLines{ImportLinesPerKind};
    // Per kind of line: how many were kept, and how many only counted once the kind had its share.
    QHash<QString, qint64> keptLines;
    QHash<QString, qint64> omittedLines;
    // The country list was empty when the run began: the records it failed are counted for
    // one notice instead of a line each.
    bool countryListEmpty = false;
    unsigned long rejectedWithoutCountryList = 0;
    unsigned long importedWithoutCountryList = 0;
    unsigned long lastRecordWithoutCountryList = 0;

    // A DXCC step that found no entity because the country list is missing: the record is noted
    // when it lacks a detail the list would have given (a name, a zone, the continent). It counts
    // for the notice, and as one warning, only once its contact is stored; a record that carries
    // its details (the program's own export) needs no word.
    void noteWithoutCountryList(std::initializer_list<std::initializer_list<int>> details)
    {
        for (const std::initializer_list<int> &alternatives : details) {
            if (std::all_of(alternatives.begin(), alternatives.end(), [this](int column) { return isEmpty(column); }))
                lastRecordWithoutCountryList = recordNo;
        }
    }
    bool currentWithoutCountryList() const { return lastRecordWithoutCountryList == recordNo && recordNo != 0; }

    // Whether a line of this kind is still kept; else it is only counted. Every contact
    // imported keeps its line: the log lists what came into the log.
    bool takesLine(const QString &kind)
    {
        if (kind == QLatin1String("Imported"))
            return true;
        qint64 &kept = keptLines[kind];
        if (kept < ImportLinesPerKind) {
            ++kept;
            return true;
        }
        ++omittedLines[kind];
        return false;
    }
    void countSeverity(ImportLogSeverity severity, qint64 count = 1)
    {
        if (severity == WARNING && warnings)
            *warnings += count;
        else if (severity == ERROR && errors)
            *errors += count;
    }
    // A finished line: behind the lines held for records that wait for their insert, if any.
    void append(const QString &kind, const QString &text)
    {
        if (heldLines.isEmpty())
            entries.append({text, kind});
        else
            heldLines.append({0, text, kind, false});
    }
    // The values of the current record by column, as the format and the run wrote them (a
    // QSqlRecord costs an allocation for every column read and written, and is made only when
    // one is asked for). present: the columns that may hold a value (some more than once), the
    // only ones bound and cleared.
    QList<QVariant> current;
    QList<int> present;
    QList<unsigned long> seen;  // per column: the record number that last took it

    const Entity &entity(QHash<int, Entity> &cache, int dxcc, bool clublog)
    {
        auto it = cache.find(dxcc);
        if (it == cache.end()) {
            const DxccEntity found = clublog ? Data::instance()->lookupDxccIDClublog(dxcc)
                                             : Data::instance()->lookupDxccIDOSKV(dxcc);
            it = cache.insert(dxcc, {found, Data::removeAccents(found.country)});
        }
        return it.value();
    }

    // The current record's value of a column; null for a column the record lacks.
    QVariant value(int index) const { return index < 0 ? QVariant() : current.at(index); }
    QString text(int index) const { return index < 0 ? QString() : current.at(index).toString(); }
    bool isEmpty(int index) const
    {
        if (index < 0)
            return true;
        const QVariant &v = current.at(index);
        return v.isNull() || v.toString().isEmpty();
    }

    void set(int index, const QVariant &value)
    {
        if (index < 0)
            return;
        current[index] = value;
        present.append(index);
    }

    // Takes the values a format's importNext wrote (a null value for a column it emptied).
    void load(QList<ImportedValue> &&values)
    {
        for (ImportedValue &written : values) {
            current[written.column] = std::move(written.value);
            present.append(written.column);
        }
        values.clear();
    }

    // Takes every column of the record.
    void load(const QSqlRecord &record)
    {
        for (int column = 0; column < record.count(); ++column) {
            current[column] = record.value(column);
            present.append(column);
        }
    }

    // The current record as a QSqlRecord: a column without value is null, as in a record whose
    // values were cleared.
    QSqlRecord record() const
    {
        QSqlRecord made = layout;
        for (const int column : std::as_const(present)) {
            const QVariant &value = current.at(column);
            if (value.isValid())
                made.setValue(column, value);
            else
                made.setNull(column);
        }
        return made;
    }

    // Empties what the record held.
    void clear()
    {
        for (const int column : std::as_const(present))
            current[column] = QVariant();
        present.clear();
    }

    // What the duplicate search compares of the current record, and whether the insert stores
    // it as it stands: texts as texts, the start as a UTC time kept to the millisecond.
    ContactInserter::DuplicateKey duplicateKey() const
    {
        const auto isText = [this](int column) { return value(column).typeId() == QMetaType::QString; };
        const QVariant start = value(columns.startTime);
        const QDateTime startTime = start.toDateTime();
        ContactInserter::DuplicateKey key{text(columns.callsign).toUpper(), text(columns.mode), text(columns.band),
                                          text(columns.satName), startTime.toUTC()};
        key.stored = isText(columns.callsign) && isText(columns.mode) && isText(columns.band)
                     && (!value(columns.satName).isValid() || isText(columns.satName))
                     && start.typeId() == QMetaType::QDateTime && startTime.timeSpec() == Qt::UTC
                     && startTime.date().year() >= 1 && startTime.date().year() <= 9999;
        return key;
    }

    // The entity's number and country (ASCII and as it is) always, its zones where the record
    // has none.
    void setEntity(const Entity &found, int dxcc, int country, int countryIntl, int ituz, int cqz)
    {
        set(dxcc, found.entity.dxcc);
        set(country, found.asciiCountry);
        set(countryIntl, found.entity.country);
        if (isEmpty(ituz))
            set(ituz, found.entity.ituz);
        if (isEmpty(cqz))
            set(cqz, found.entity.cqz);
    }
};

unsigned long LogFormat::runImport(QTextStream &importLogStream, const StationProfile *defaultStationProfile,
                                   unsigned long *warnings, unsigned long *errors)
{
    TUVO_TRACE_ENTRY;

    m_lastError.clear();
    m_importNotices.clear();
    m_recordsRead = 0;
    importStart();
    if (warnings)
        *warnings = 0;
    if (errors)
        *errors = 0;

    // While the run holds the log, a change the window cannot store names the import as the
    // writer, not another program.
    const LogWriteTransaction::OwnWrite ownWrite(tr("the import"));
    // Declared first, so that it closes after everything that uses it.
    const ImportConnection connection;
    const QSqlDatabase db = connection.database();
    // The working record: every column of "contacts" but "id", in table order.
    QSqlRecord record = db.record(QStringLiteral("contacts"));
    record.remove(record.indexOf(QStringLiteral("id")));
    ImportRun run(db, importLogStream, defaultStationProfile, warnings, errors, record);

    // The statements run for every record: they go to SQLite directly, which costs a fraction
    // of QSqlQuery's binding. The duplicate search gives only the id; the whole stored contact
    // is read only when the duplicate question is asked. A contact without a band (its frequency
    // lies in none) matches one without a band, so that a file imported twice is found again.
    const QString duplicateSearch = QStringLiteral(
        "SELECT id FROM contacts WHERE callsign=upper(?) AND upper(mode)=upper(?) "
        "AND upper(COALESCE(band, ''))=upper(COALESCE(?, '')) AND COALESCE(sat_name, '') = COALESCE(?, '') "
        "AND ABS(unixepoch(start_time)-unixepoch(datetime(?)))<1800");
    if (!run.duplicateQuery.prepare(db, duplicateSearch)) {
        qCWarning(lcRuntime) << "cannot prepare Dup statement" << run.duplicateQuery.errorText();
        return failImport(run, tr("Cannot prepare the duplicate search") + QStringLiteral(" - ")
                                   + run.duplicateQuery.errorText());
    }

    // One transaction writes the whole file; the write lock is taken at once, so that a log
    // another connection is writing to fails here and not at every record.
    {
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            qCWarning(lcRuntime) << "cannot begin transaction" << begin.lastError().text();
            return failImport(run, tr("Cannot begin a transaction") + QStringLiteral(" - ") + begin.lastError().text());
        }
    }
    run.inTransaction = true;
    // The run stores the contacts' base callsigns itself, at a fraction of the trigger's cost.
    run.autovalue.begin(db);

    // With the write lock held, every contact with a larger id is one the run inserts. The
    // search for earlier ones reads the callsign index up to that id (index order is id order
    // within a callsign, so it finds what the whole search would find first among them).
    {
        QSqlQuery last(db);
        run.lastIdKnown = run.earlierDuplicateQuery.prepare(db, duplicateSearch + QStringLiteral(" AND id <= ?"))
                          && last.exec(QStringLiteral("SELECT MAX(id) FROM contacts")) && last.next();
        if (run.lastIdKnown)
            run.lastIdBefore = last.value(0);
    }

    if (!run.inserter.prepare(db, record)) {
        qCWarning(lcRuntime) << "cannot prepare Insert statement" << run.inserter.errorText();
        return failImport(run, tr("Cannot insert to database") + QStringLiteral(" - ") + run.inserter.errorText());
    }
    run.seen.fill(0, record.count());
    run.current.resize(record.count());

    // Without the country list (a first start offline: it could not be downloaded) no record
    // can get its entity; that is said once, not on a line for every record.
    {
        QSqlQuery countries(db);
        run.countryListEmpty = countries.exec(QStringLiteral(
                                   "SELECT EXISTS (SELECT 1 FROM dxcc_prefixes_oskv) "
                                   "OR EXISTS (SELECT 1 FROM dxcc_prefixes_clublog)"))
                               && countries.next() && !countries.value(0).toBool();
    }

    if (defaultStationProfile) {
        const StationProfile &profile = *defaultStationProfile;
        const struct
        {
            const char *column;
            QString value;
            bool ascii;
        } fills[] = {
            {"my_dxcc", QString::number(profile.dxcc), false},
            {"station_callsign", profile.callsign, false},
            {"my_gridsquare", profile.locator, false},
            {"my_name", profile.operator_name, true},
            {"my_name_intl", profile.operator_name, false},
            {"operator", profile.operator_callsign, false},
            {"my_city_intl", profile.qth_name, false},
            {"my_city", profile.qth_name, true},
            {"my_iota", profile.iota, false},
            {"my_pota_ref", profile.pota, false},
            {"my_sota_ref", profile.sota, false},
            {"my_sig_intl", profile.sig, false},
            {"my_sig", profile.sig, true},
            {"my_sig_info_intl", profile.sig_info, false},
            {"my_sig_info", profile.sig_info, true},
            {"my_vucc_grids", profile.vucc, false},
            {"my_itu_zone", QString::number(profile.ituz), false},
            {"my_cq_zone", QString::number(profile.cqz), false},
            {"my_country_intl", profile.country, false},
            {"my_country", profile.country, true},
            {"my_cnty", profile.county, true},
            {"my_darc_dok", profile.darc_dok, true},
        };
        for (const auto &fill : fills) {
            const int column = record.indexOf(QLatin1String(fill.column));
            if (column >= 0 && !fill.value.isEmpty())
                run.profileValues.append({column, fill.ascii ? Data::removeAccents(fill.value) : fill.value});
        }
    }

    // The format reads the file on a thread of its own, a few records ahead; it has the stream
    // and a record of its own until the reader stops. The country data it may read is made here.
    Data::instance();
    record.clearValues();
    ImportReader reader([this, record, count = 0UL](ImportReader::Record &read) mutable {
        read.read = importNext(record);
        if (read.read) {
            if (const QList<ImportedValue> *imported = importedValues()) {
                read.values = *imported;
            } else {
                read.values.reserve(record.count());
                for (int column = 0; column < record.count(); ++column)
                    read.values.append({column, record.value(column)});
            }
            // Only what this record filled needs clearing.
            for (const ImportedValue &value : std::as_const(read.values))
                record.setNull(value.column);
            if (++count % 1000 == 0)
                read.position = stream.pos();
        }
        read.problems = takeReadProblems();
    });
    bool transaction = true;
    ImportReader::Record read;
    while (transaction && reader.next(read)) {
        if (read.read)
            run.load(std::move(read.values));
        writeImportReadProblems(run, read.problems);
        if (!read.read)
            break;
        run.position = read.position;
        // Progress counts every record read, whatever becomes of it, so that a file of records
        // that are all refused moves the bar (and lets the window repaint) as often as any.
        if (++m_recordsRead % 1000 == 0)
            emit importPosition(run.position);
        // A value that cannot be what its field holds: its line (written above) rejected it.
        const bool rejected = std::any_of(read.problems.cbegin(), read.problems.cend(),
                                          [](const ReadProblem &problem) { return problem.rejectsRecord; });
        if (rejected)
            ++run.recordNo;
        else
            transaction = processImportRecord(run);
        run.clear();
    }
    reader.stop();
    transaction = transaction && flushImport(run);
    run.inserter.finish();
    run.duplicateQuery.finish();
    run.earlierDuplicateQuery.finish();
    run.storedQuery.reset();
    if (!transaction) {
        qCWarning(lcRuntime) << "the database ended the import transaction";
        return failImport(run, tr("Cannot insert to database") + QStringLiteral(" - ")
                                   + tr("the database rolled the import back"));
    }

    if (!run.autovalue.end()) {
        return failImport(run, tr("Cannot insert to database") + QStringLiteral(" - ")
                                   + tr("the base callsigns of the contacts could not be stored"));
    }
    QSqlDatabase writer = db;
    if (!writer.commit()) {
        const QString error = writer.lastError().text();
        qCWarning(lcRuntime) << "cannot commit the import" << error;
        return failImport(run, tr("Cannot commit to database") + QStringLiteral(" - ") + error);
    }
    run.inTransaction = false;

    writeImportLogEntries(run);
    emit importPosition(stream.pos());
    emit finished(int(run.inserted));
    importEnd();
    return run.inserted;
}

// Ends a run that cannot go on: nothing of it stays in the database, and the import log and
// the error count say why, so that no caller takes the run for one that found nothing.
unsigned long LogFormat::failImport(ImportRun &run, const QString &message)
{
    TUVO_TRACE_ENTRY;

    if (run.inTransaction) {
        run.inserter.finish();
        run.duplicateQuery.finish();
        run.earlierDuplicateQuery.finish();
        run.storedQuery.reset();
        if (!run.db.rollback())
            qCWarning(lcRuntime) << "cannot roll back the import" << run.db.lastError().text();
        run.inTransaction = false;
    }
    // Lines held back for records that were waiting: they were not imported.
    QList<ImportRun::HeldLine> held;
    held.swap(run.heldLines);
    for (const ImportRun::HeldLine &line : std::as_const(held)) {
        if (line.recordNo == 0) {
            run.entries.append({line.text, line.kind});
            continue;
        }
        const QString kind = QStringLiteral("insert error");
        run.countSeverity(ERROR);
        if (run.takesLine(kind)) {
            run.entries.append({importLine(line.recordNo,
                                           severityPrefix(ERROR) + tr("Cannot insert to database")
                                               + QStringLiteral(" - ") + message,
                                           line.text),
                                kind});
        }
    }
    m_lastError = message;
    run.countSeverity(ERROR);
    run.inserted = 0;
    // Nothing was stored: no contact lacks its details.
    if (run.warnings)
        *run.warnings -= std::min(*run.warnings, run.importedWithoutCountryList);
    run.importedWithoutCountryList = 0;
    // Every contact listed as imported was rolled back with the rest: the log says at its top
    // that nothing was kept, and lists none as imported.
    run.entries.removeIf([](const ImportRun::LogEntry &entry) { return entry.kind == QLatin1String("Imported"); });
    run.omittedLines.remove(QStringLiteral("Imported"));
    run.entries.prepend({severityPrefix(ERROR) + message + QStringLiteral(" - ")
                             + tr("nothing was imported: the import was rolled back, and the log is as it was "
                                  "before it")
                             + QLatin1Char('\n'),
                         QString()});
    writeImportLogEntries(run);
    return 0;
}

// The notices of the run, then its lines; after the last line kept of a kind that had more,
// how many more there were.
void LogFormat::writeImportLogEntries(ImportRun &run)
{
    m_importNotices.clear();
    if (run.rejectedWithoutCountryList > 0 || run.importedWithoutCountryList > 0) {
        QString notice = tr("The country list is empty: it could not be downloaded, and the import needs it to "
                            "find the DXCC entity of each contact.");
        if (run.rejectedWithoutCountryList > 0) {
            notice += QLatin1Char(' ')
                      + tr("%n contact(s) without a DXCC entity number were not imported; import the file again "
                           "once the list has been downloaded.",
                           nullptr, int(std::min<unsigned long>(run.rejectedWithoutCountryList, INT_MAX)));
        }
        if (run.importedWithoutCountryList > 0) {
            notice += QLatin1Char(' ')
                      + tr("%n contact(s) were imported without the details of their DXCC entities.",
                           nullptr, int(std::min<unsigned long>(run.importedWithoutCountryList, INT_MAX)));
        }
        m_importNotices << notice;
        // An error where contacts were left out, a warning where all came in.
        run.log << severityPrefix(run.rejectedWithoutCountryList > 0 ? ERROR : WARNING) << notice << '\n';
    }

    QHash<QString, qsizetype> lastOfKind;
    if (!run.omittedLines.isEmpty()) {
        for (qsizetype i = 0; i < run.entries.size(); ++i) {
            if (!run.entries.at(i).kind.isEmpty())
                lastOfKind.insert(run.entries.at(i).kind, i);
        }
    }
    QStringList unplaced;
    for (auto it = run.omittedLines.cbegin(); it != run.omittedLines.cend(); ++it) {
        if (!lastOfKind.contains(it.key()))
            unplaced << tr("… and %L1 more like this").arg(it.value()) + QLatin1Char('\n');
    }
    for (qsizetype i = 0; i < run.entries.size(); ++i) {
        const ImportRun::LogEntry &entry = run.entries.at(i);
        run.log << entry.text;
        if (!entry.kind.isEmpty() && lastOfKind.value(entry.kind, -1) == i) {
            const qint64 more = run.omittedLines.value(entry.kind);
            if (more > 0)
                run.log << tr("… and %L1 more like this").arg(more) << '\n';
        }
    }
    for (const QString &line : std::as_const(unplaced))
        run.log << line;
    run.entries.clear();
    run.omittedLines.clear();
    for (const QString &line : run.debugLines.takeOmittedLines())
        qCWarning(lcRuntime).noquote() << line;
}

void LogFormat::writeImportReadProblems(ImportRun &run, const QList<ReadProblem> &problems)
{
    // They belong to the record just read (or cut off), which is not counted yet, or to the
    // file as a whole.
    for (const ReadProblem &problem : problems) {
        const QString kind = problem.kind.isEmpty() ? problem.text : problem.kind;
        if (problem.repeats > 0) {
            // Problems the reader only counted: they count, and the log says how many.
            run.countSeverity(problem.severity, problem.repeats);
            run.omittedLines[kind] += problem.repeats;
        }
        if (problem.text.isEmpty())
            continue;
        if (!problem.wholeFile) {
            writeImportLine(run, run.recordNo + 1, problem.severity, problem.text, kind);
            continue;
        }
        run.countSeverity(problem.severity);
        if (run.takesLine(kind))
            run.append(kind, importLine(0, severityPrefix(problem.severity) + problem.text, QString()));
    }
}

// Inserts the records waiting in the inserter and writes the lines held back for them, each
// record's last line now that its insert is decided. False when the transaction is gone.
bool LogFormat::flushImport(ImportRun &run)
{
    QList<ContactInserter::Outcome> outcomes;
    const bool transaction = run.inserter.flush(outcomes);
    resolveHeldLines(run, outcomes);
    return transaction;
}

void LogFormat::resolveHeldLines(ImportRun &run, const QList<ContactInserter::Outcome> &outcomes)
{
    if (outcomes.isEmpty())
        return;
    qsizetype next = 0;
    QList<ImportRun::HeldLine> held;
    held.swap(run.heldLines);
    for (const ImportRun::HeldLine &line : std::as_const(held)) {
        if (line.recordNo == 0) {
            run.entries.append({line.text, line.kind});
            continue;
        }
        // Outcomes come in the order the records were held.
        const ContactInserter::Outcome *outcome = next < outcomes.size() ? &outcomes.at(next++) : nullptr;
        if (outcome && outcome->inserted) {
            ++run.inserted;
            if (line.withoutCountryList) {
                ++run.importedWithoutCountryList;
                run.countSeverity(WARNING);
            }
            const QString kind = QStringLiteral("Imported");
            if (run.takesLine(kind))
                run.entries.append({importLine(line.recordNo, tr("Imported"), line.text), kind});
        } else {
            const QString error = outcome ? outcome->error : QString();
            if (run.debugLines.admit(QStringLiteral("insert error")))
                qCWarning(lcRuntime) << "Cannot insert a record to Contact Table - " << error;
            const QString kind = QStringLiteral("insert error");
            run.countSeverity(ERROR);
            if (run.takesLine(kind)) {
                run.entries.append({importLine(line.recordNo,
                                               severityPrefix(ERROR) + tr("Cannot insert to database")
                                                   + QStringLiteral(" - ") + error,
                                               line.text),
                                    kind});
            }
        }
    }
}

// Some programs write the frequency in Hz. A value that the record's band does not hold, but
// holds when read as Hz, was meant so; without a band, a value that no band holds does, and so
// does one that only the sub-millimetre band holds, where the bands up to 40 m land when read
// as MHz. Such a value is stored in MHz, with a warning.
void LogFormat::frequencyInHz(ImportRun &run, int freqColumn, int bandColumn)
{
    // Below this no amateur band lies in Hz, and every value is taken for MHz as it stands.
    constexpr double lowestInHz = 100000.0;
    // The lowest edge of the sub-millimetre band.
    constexpr double submillimetreMHz = 300000.0;
    if (run.isEmpty(freqColumn))
        return;
    const QString text = run.text(freqColumn);
    // Most values have fewer than six digits before the point: no need to read them as numbers.
    const QStringView digits = QStringView(text).trimmed();
    const qsizetype first = digits.startsWith(u'+') ? 1 : 0;
    qsizetype whole = first;
    while (whole < digits.size() && digits.at(whole) >= u'0' && digits.at(whole) <= u'9')
        ++whole;
    if (whole - first < 6 && !digits.contains(u'e', Qt::CaseInsensitive))
        return;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || value < lowestInHz)
        return;
    const double mhz = value / 1e6;
    const Band inHz = BandPlan::freq2Band(mhz);
    if (inHz.name.isEmpty() || inHz.start >= submillimetreMHz)
        return;
    const Band asIs = BandPlan::freq2Band(value);
    const QString band = run.text(bandColumn);
    const bool meantInHz = band.isEmpty()
                               ? asIs.name.isEmpty() || asIs.start >= submillimetreMHz
                               : asIs.name.compare(band, Qt::CaseInsensitive) != 0
                                     && inHz.name.compare(band, Qt::CaseInsensitive) == 0;
    if (!meantInHz)
        return;
    run.set(freqColumn, mhz);
    writeImportLine(run, run.recordNo, WARNING,
                    tr("The frequency %1 was read as Hz and stored as %2 MHz")
                        .arg(text.simplified(), QString::number(mhz, 'g', 15)),
                    QStringLiteral("frequency in Hz"));
}

// A frequency as a record may hold it: a number of MHz, 0 or more (the form's range starts at 0).
bool LogFormat::isFrequency(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0.0;
}

// The record steps of the import run; false when the transaction is gone.
bool LogFormat::processImportRecord(ImportRun &run)
{
    TUVO_TRACE_ENTRY;

    const ImportColumns &c = run.columns;
    ++run.recordNo;

    frequencyInHz(run, c.freq, c.band);
    frequencyInHz(run, c.freqRx, c.bandRx);
    if (run.isEmpty(c.band) && !run.isEmpty(c.freq))
        run.set(c.band, BandPlan::freq2Band(run.value(c.freq).toDouble()).name);

    const QDateTime startTime = run.value(c.startTime).toDateTime();
    const QString callsign = run.text(c.callsign);
    const QString mode = run.text(c.mode);
    const QString band = run.text(c.band);
    // ADIF asks for a band or a frequency. A frequency that lies in no band (a value in kHz typed
    // into the form, a band the band table lacks) is kept as it was stored, without a band: the
    // log holds such contacts, and its own export must bring them back.
    const bool withoutBand = band.isEmpty() && isFrequency(run.text(c.freq));
    if (!startTime.isValid() || callsign.isEmpty() || (band.isEmpty() && !withoutBand) || mode.isEmpty()) {
        // The line names what is missing, not the whole set.
        QStringList missing;
        if (!startTime.isValid())
            missing << QStringLiteral("start_time");
        if (callsign.isEmpty())
            missing << QStringLiteral("call");
        if (band.isEmpty() && !withoutBand)
            missing << QStringLiteral("band");
        if (mode.isEmpty())
            missing << QStringLiteral("mode");
        const QString names = missing.join(QStringLiteral(", "));
        if (run.debugLines.admit(QStringLiteral("minimal fields")))
            qCWarning(lcRuntime) << "Import does not contain minimal set of fields" << names;
        qCDebug(lcRuntime) << run.record();
        writeImportLine(run, run.recordNo, ERROR, tr("A minimal set of fields not present (%1)").arg(names),
                        QStringLiteral("minimal fields"));
        return true;
    }
    if (withoutBand)
        writeImportLine(run, run.recordNo, WARNING,
                        tr("The frequency %1 MHz lies in no band; the contact is kept without a band")
                            .arg(run.text(c.freq).simplified()),
                        QStringLiteral("no band"));

    const QDateTime startUtc = startTime.toUTC();
    if (isDateRange() && !inDateRange(startUtc.date())) {
        writeImportLine(run, run.recordNo, WARNING, tr("Outside the selected Date Range"));
        return true;
    }

    ContactInserter::DuplicateKey key = run.duplicateKey();
    if (run.duplicateState != ACCEPT_ALL) {
        // Records still waiting for their insert are not in the table the search reads.
        if (run.inserter.pendingMayMatch(key) && !flushImport(run))
            return false;
        const auto search = [&](SqliteStatement &dup, qint64 &storedId) {
            dup.bind(0, callsign);
            dup.bind(1, mode);
            dup.bind(2, band);
            dup.bind(3, run.value(c.satName));
            dup.bind(4, startUtc);  // datetime() reads the ISO text to the second
            if (&dup == &run.earlierDuplicateQuery)
                dup.bind(5, run.lastIdBefore);
            const SqliteStatement::StepResult found = dup.step();
            storedId = found == SqliteStatement::Row ? dup.columnInt64(0) : 0;
            if (found == SqliteStatement::Error && run.debugLines.admit(QStringLiteral("duplicate search")))
                qCWarning(lcRuntime) << "Cannot exect DUP statement" << dup.errorText();
            dup.reset();
            return found == SqliteStatement::Row;
        };
        qint64 storedId = 0;
        // A log empty before the run has no earlier contact to search.
        const bool earlier = run.lastIdKnown && !run.lastIdBefore.isNull();
        const bool found = (earlier && search(run.earlierDuplicateQuery, storedId))
                           || ((!run.lastIdKnown || run.inserter.insertedMayMatch(key))
                               && search(run.duplicateQuery, storedId));
        if (found) {
            if (run.duplicateState != SKIP_ALL && duplicateQSOCallback) {
                if (!run.storedQuery) {
                    run.storedQuery = std::make_unique<QSqlQuery>(run.db);
                    run.storedQuery->prepare(QStringLiteral("SELECT * FROM contacts WHERE id = :id"));
                }
                QSqlQuery &stored = *run.storedQuery;
                stored.bindValue(QStringLiteral(":id"), storedId);
                QSqlRecord inLog;
                if (stored.exec() && stored.next())
                    inLog = stored.record();
                stored.finish();
                QSqlRecord imported = run.record();
                run.duplicateState = duplicateQSOCallback(&imported, &inLog);
                // The question had the record: it may have changed any column.
                run.load(imported);
                key = run.duplicateKey();
            }
            if (run.duplicateState == SKIP_ONE || run.duplicateState == SKIP_ALL) {
                writeImportLine(run, run.recordNo, WARNING, tr("Duplicate"));
                return true;
            }
        }
    }

    // The contacted station's DXCC entity.
    Data *data = Data::instance();
    const auto entityOfCallsign = [&] {
        DxccEntity entity = data->lookupDxccOSKV(callsign);
        if (entity.dxcc == 0)
            entity = data->lookupDxccClublog(callsign, startTime);
        return entity;
    };
    const int dxcc = run.value(c.dxcc).toInt();
    if (dxcc != 0) {
        const ImportRun::Entity *found = &run.entity(run.entitiesOSKV, dxcc, false);
        if (found->entity.dxcc == 0)
            found = &run.entity(run.entitiesClublog, dxcc, true);
        if (found->entity.dxcc == 0 && run.countryListEmpty) {
            run.noteWithoutCountryList({{c.country, c.countryIntl}, {c.cqz}, {c.ituz}, {c.cont}});
        } else if (found->entity.dxcc == 0) {
            writeImportLine(run, run.recordNo, WARNING, tr("DXCC Info is missing"));
        } else {
            // Zones the record lacks come from the callsign's prefix when it lies in the same
            // entity (the USA spans three CQ zones), as for a record without a DXCC number;
            // the entity's own zones only otherwise.
            if (run.isEmpty(c.ituz) || run.isEmpty(c.cqz)) {
                const DxccEntity byCallsign = entityOfCallsign();
                if (byCallsign.dxcc == dxcc) {
                    if (run.isEmpty(c.ituz) && byCallsign.ituz != 0)
                        run.set(c.ituz, byCallsign.ituz);
                    if (run.isEmpty(c.cqz) && byCallsign.cqz != 0)
                        run.set(c.cqz, byCallsign.cqz);
                }
            }
            run.setEntity(*found, c.dxcc, c.country, c.countryIntl, c.ituz, c.cqz);
            if (run.isEmpty(c.cont) && !found->entity.cont.isEmpty())
                run.set(c.cont, found->entity.cont);
        }
    } else {
        DxccEntity entity;
        if (fillMissingDxcc)
            entity = entityOfCallsign();
        if (entity.dxcc == 0 && run.countryListEmpty) {
            // Every record would get the same line: the notice at the top says it once.
            run.countSeverity(ERROR);
            ++run.rejectedWithoutCountryList;
            return true;
        }
        if (entity.dxcc == 0) {
            writeImportLine(run, run.recordNo, ERROR, tr("DXCC Info is missing"));
            return true;
        }
        run.setEntity({entity, Data::removeAccents(entity.country)}, c.dxcc, c.country, c.countryIntl,
                      c.ituz, c.cqz);
        if (run.isEmpty(c.cont) && !entity.cont.isEmpty())
            run.set(c.cont, entity.cont);
    }

    // The own station.
    const auto fillMyDxcc = [&](const ImportRun::Entity &own) {
        run.setEntity(own, c.myDxcc, c.myCountry, c.myCountryIntl, c.myItuZone, c.myCqZone);
    };
    const auto myDxccFromCallsign = [&](const QString &stationCallsign) {
        if (stationCallsign != run.ownCallsign || run.ownCallsign.isNull()) {
            const DxccEntity own = data->lookupDxcc(stationCallsign);
            run.ownCallsign = stationCallsign;
            run.ownEntity = {own, Data::removeAccents(own.country)};
        }
        if (run.ownEntity.entity.dxcc != 0)
            fillMyDxcc(run.ownEntity);
        else if (run.countryListEmpty)
            run.noteWithoutCountryList({{c.myCountry, c.myCountryIntl}, {c.myCqZone}, {c.myItuZone}});
        else
            writeImportLine(run, run.recordNo, WARNING, tr("Cannot find My DXCC Entity Info"));
    };
    const auto fillFromProfile = [&]() {
        for (const ImportRun::ProfileValue &value : std::as_const(run.profileValues)) {
            if (run.isEmpty(value.column))
                run.set(value.column, value.text);
        }
    };

    // ADIF: without a station callsign, the operator's is the logging station's.
    if (run.isEmpty(c.stationCallsign) && !run.isEmpty(c.operatorCallsign))
        run.set(c.stationCallsign, run.text(c.operatorCallsign).trimmed().toUpper());

    const int myDxcc = run.value(c.myDxcc).toInt();
    const QString stationCallsign = run.text(c.stationCallsign);
    if (run.profile) {
        const bool profileCallsign = stationCallsign.isEmpty() || stationCallsign == run.profile->callsign;
        if (myDxcc == 0) {
            if (profileCallsign)
                fillFromProfile();
            else
                myDxccFromCallsign(stationCallsign);
        } else if (profileCallsign) {
            if (run.profile->dxcc != myDxcc) {
                writeImportLine(run, run.recordNo, ERROR, tr("no Station Callsign present"));
                return true;
            }
            fillFromProfile();
        } else {
            myDxccFromCallsign(stationCallsign);
        }
    } else if (stationCallsign.isEmpty()) {
        writeImportLine(run, run.recordNo, ERROR, tr("no Station Callsign present"));
        return true;
    } else if (myDxcc != 0) {
        const ImportRun::Entity &own = run.entity(run.entitiesOSKV, myDxcc, false);
        if (own.entity.dxcc != 0)
            fillMyDxcc(own);
        else if (run.countryListEmpty)
            run.noteWithoutCountryList({{c.myCountry, c.myCountryIntl}, {c.myCqZone}, {c.myItuZone}});
        else
            writeImportLine(run, run.recordNo, WARNING, tr("Cannot find My DXCC Entity Info"));
    } else {
        myDxccFromCallsign(stationCallsign);
    }

    if (run.isEmpty(c.pfx)) {
        const QString prefix = Callsign(callsign).getWPXPrefix();
        if (!prefix.isEmpty())
            run.set(c.pfx, prefix);
    }

    if (!run.isEmpty(c.gridsquare) && !run.isEmpty(c.myGridsquare) && run.isEmpty(c.distance)) {
        const Gridsquare grid(run.text(c.gridsquare));
        const Gridsquare myGrid(run.text(c.myGridsquare));
        double distanceKm = 0.0;
        if (myGrid.distanceTo(grid, distanceKm))
            run.set(c.distance, distanceKm);
    }

    const auto altitudeFromSummit = [&](int refColumn, int altitudeColumn) {
        if (!run.isEmpty(altitudeColumn) || run.isEmpty(refColumn))
            return;
        const QString reference = run.text(refColumn);
        const SOTAEntity summit = data->lookupSOTA(reference);
        if (summit.summitCode.compare(reference, Qt::CaseInsensitive) == 0 && !summit.summitName.isEmpty())
            run.set(altitudeColumn, summit.altm);
    };
    altitudeFromSummit(c.sotaRef, c.altitude);
    altitudeFromSummit(c.mySotaRef, c.myAltitude);

    // The columns that hold a value: a contact fills few of the 180.
    QList<ContactInserter::Value> values;
    values.reserve(run.present.size());
    const unsigned long stamp = run.recordNo;
    for (const int column : std::as_const(run.present)) {
        if (run.seen.at(column) == stamp)
            continue;
        run.seen[column] = stamp;
        const QVariant &value = run.current.at(column);
        if (!value.isNull())
            values.append({column, value});
    }

    // The record's last line waits for its insert, with every line after it.
    run.heldLines.append({run.recordNo, importLineContact(run), QString(), run.currentWithoutCountryList()});
    QList<ContactInserter::Outcome> outcomes;
    const bool transaction = run.inserter.add(run.recordNo, std::move(values), std::move(key), outcomes);
    resolveHeldLines(run, outcomes);
    return transaction;
}

void LogFormat::writeImportLog(QTextStream &importLogStream, ImportLogSeverity severity, unsigned long *errors,
                               unsigned long *warnings, unsigned long recordNo, const QSqlRecord &record,
                               const QString &message)
{
    TUVO_TRACE_ENTRY;

    ImportRun run(QSqlDatabase::database(), importLogStream, nullptr, warnings, errors, record);
    run.current.resize(record.count());
    run.load(record);
    writeImportLine(run, recordNo, severity, message);
    writeImportLogEntries(run);
}

// A line about the current record (kept to the end of the run, behind records that wait for
// their insert); of each kind only the first lines are kept, the rest counted.
void LogFormat::writeImportLine(ImportRun &run, unsigned long recordNo, ImportLogSeverity severity,
                                const QString &message, const QString &kind)
{
    const QString &lineKind = kind.isEmpty() ? message : kind;
    run.countSeverity(severity);
    if (!run.takesLine(lineKind))
        return;
    run.append(lineKind, importLine(recordNo, severityPrefix(severity) + message, importLineContact(run)));
}

QString LogFormat::severityPrefix(ImportLogSeverity severity)
{
    if (severity == WARNING)
        return tr("Warning") + QStringLiteral(" - ");
    if (severity == ERROR)
        return tr("Error") + QStringLiteral(" - ");
    return QString();
}

// "[QSO#n]: " (none for record 0: a line about the whole file), the message (with its severity
// before it) and the contact part.
QString LogFormat::importLine(unsigned long recordNo, const QString &message, const QString &contact)
{
    QString line;
    line.reserve(48 + message.size() + contact.size());
    if (recordNo != 0)
        line.append(QLatin1String("[QSO#")).append(QString::number(recordNo)).append(QLatin1String("]: "));
    line.append(message).append(contact).append(QLatin1Char('\n'));
    return line;
}

// " (date; callsign; mode)" of the current record, in the operator's date format; empty for a
// problem of the input found before any field of the record was read.
QString LogFormat::importLineContact(ImportRun &run)
{
    const ImportColumns &c = run.columns;
    const QDateTime start = run.value(c.startTime).toDateTime();
    const QString callsign = run.text(c.callsign);
    const QString mode = run.text(c.mode);
    if (!start.isValid() && callsign.isEmpty() && mode.isEmpty())
        return QString();
    if (m_importLogDateFormat.isNull())
        m_importLogDateFormat = locale().formatDateShortWithYYYY();
    const QDate date = start.toUTC().date();
    if (date != run.lastLogDate || run.lastLogDateText.isNull()) {
        run.lastLogDate = date;
        run.lastLogDateText = date.toString(m_importLogDateFormat);
    }
    // A record's line stays one short line, whatever its callsign or mode hold.
    constexpr qsizetype MaxShown = 32;
    const auto shown = [](const QString &text) {
        QString part = text.size() > MaxShown ? text.left(MaxShown) + QStringLiteral("…") : text;
        for (QChar &c : part) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = QLatin1Char(' ');
        }
        return part;
    };
    QString contact;
    contact.reserve(8 + run.lastLogDateText.size() + callsign.size() + mode.size());
    contact.append(QLatin1String(" (")).append(run.lastLogDateText).append(QLatin1String("; "));
    contact.append(shown(callsign)).append(QLatin1String("; ")).append(shown(mode)).append(QLatin1Char(')'));
    return contact;
}

QString LogFormat::getWhereClause()
{
    TUVO_TRACE_ENTRY;

    whereClause.clear();
    whereClause << QStringLiteral("1 = 1");
    if (isDateRange())
        whereClause << QStringLiteral("(datetime(start_time) BETWEEN datetime(:start_date) AND datetime(:end_date))");
    if (!filterMyCallsign.isEmpty())
        whereClause << QStringLiteral("upper(station_callsign) = upper(:stationCallsign)");
    if (!filterMyGridsquare.isEmpty())
        whereClause << QStringLiteral("upper(my_gridsquare) = upper(:myGridsquare)");
    if (!filterSentPaperQSL.isEmpty())
        whereClause << QStringLiteral("upper(qsl_sent) in  (%1)").arg(filterSentPaperQSL.join(QStringLiteral(", ")));
    if (!filterSendVia.isEmpty()) {
        whereClause << (filterSendVia == QLatin1String(" ") ? QStringLiteral("qsl_sent_via is NULL")
                                                             : QStringLiteral("upper(qsl_sent_via) = upper(:qsl_sent_via)"));
    }
    if (potaOnly) {
        whereClause << QStringLiteral("(my_pota_ref is not NULL OR pota_ref is not NULL OR lower(sig)='pota' OR "
                                      "lower(my_sig)='pota')");
    }
    if (filterStationProfileEnabled) {
        whereClause << QStringLiteral("EXISTS (SELECT 1 FROM station_profiles WHERE station_profiles.profile_name = "
                                      ":stationProfileName AND %1)")
                           .arg(filterStationProfile.getContactInnerJoin());
    }
    userFilterReadable = true;
    if (!userFilter.isEmpty())
        whereClause << QSOFilterManager::userFilterCondition(userFilter, QString(), lcRuntime(), &userFilterReadable);

    return whereClause.join(QStringLiteral(" AND "));
}

void LogFormat::bindWhereClause(QSqlQuery &query)
{
    TUVO_TRACE_ENTRY;

    const QList<std::pair<QString, QVariant>> bindings = whereBindings();
    for (const auto &[placeholder, value] : bindings)
        query.bindValue(placeholder, value);
}

QList<std::pair<QString, QVariant>> LogFormat::whereBindings()
{
    QList<std::pair<QString, QVariant>> bindings;
    // The day's first and last second as text: SQLite's datetime() reads it as it reads the
    // stored start times, and no local-time conversion can make a day start at a time that
    // does not exist (a midnight skipped by a clock change).
    if (isDateRange()) {
        bindings.append({QStringLiteral(":start_date"), filterStartDate.toString(Qt::ISODate) + QStringLiteral(" 00:00:00")});
        bindings.append({QStringLiteral(":end_date"), filterEndDate.toString(Qt::ISODate) + QStringLiteral(" 23:59:59")});
    }
    if (!filterMyCallsign.isEmpty())
        bindings.append({QStringLiteral(":stationCallsign"), filterMyCallsign});
    if (!filterMyGridsquare.isEmpty())
        bindings.append({QStringLiteral(":myGridsquare"), filterMyGridsquare});
    if (!filterSendVia.isEmpty() && filterSendVia != QLatin1String(" "))
        bindings.append({QStringLiteral(":qsl_sent_via"), filterSendVia});
    if (filterStationProfileEnabled)
        bindings.append({QStringLiteral(":stationProfileName"), filterStationProfile.profile_name});
    return bindings;
}

bool LogFormat::isDateRange()
{
    TUVO_TRACE_ENTRY;
    return filterStartDate.isValid() && filterEndDate.isValid();
}

bool LogFormat::inDateRange(const QDate &date)
{
    TUVO_TRACE_ENTRY;
    return filterStartDate <= date && date <= filterEndDate;
}

QString LogFormat::lastError() const
{
    return m_lastError;
}

void LogFormat::cancelExport()
{
    TUVO_TRACE_ENTRY;
    m_exportCancelled = true;
}

void LogFormat::setCollectExportedIds(bool collect)
{
    TUVO_TRACE_ENTRY;
    m_collectExportedIds = collect;
}

const LogFormat::ExportRow *LogFormat::exportRow(const QSqlRecord &record) const
{
    return m_exportRow.record && m_exportRow.record == &record ? &m_exportRow : nullptr;
}

bool LogFormat::exportReadsRecordValues() const
{
    return true;
}

QString LogFormat::outputError() const
{
    return QString();
}

const QList<LogFormat::ImportedValue> *LogFormat::importedValues() const
{
    return nullptr;
}

long LogFormat::runExport()
{
    TUVO_TRACE_ENTRY;
    return runSelectExport(nullptr, {});
}

long LogFormat::runExport(const QString &whereClause, const QList<std::pair<QString, QVariant>> &bindings)
{
    TUVO_TRACE_ENTRY;
    return runSelectExport(&whereClause, bindings);
}

long LogFormat::runSelectExport(const QString *whereClause, const QList<std::pair<QString, QVariant>> &givenBindings)
{
    TUVO_TRACE_ENTRY;

    m_lastError.clear();
    m_exportCancelled = false;
    m_exportedIds.clear();
    exportStart();

    if (!isPlainColumnList(exportedFields)) {
        qCWarning(lcRuntime) << "Cannot prepare select statement - not a column list:" << exportedFields;
        return failExport(tr("Unknown column in the list of exported fields"));
    }
    const QString where = whereClause ? *whereClause : getWhereClause();
    // A filter that cannot be read selects nothing: an empty file would pass for the export.
    if (!whereClause && !userFilterReadable)
        return failExport(tr("Cannot read the user filter %1").arg(userFilter));
    const QList<std::pair<QString, QVariant>> bindings = whereClause ? givenBindings : whereBindings();
    const QSqlDatabase db = QSqlDatabase::database();
    const QString columns = exportedFields.join(QStringLiteral(", "));

    // The total for the progress: counting costs one pass of the index, where positioning a
    // query on its last row would make the driver keep every row in memory.
    QSqlQuery countQuery(db);
    if (!countQuery.prepare(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE %1").arg(where))) {
        qCWarning(lcRuntime) << "Cannot prepare select statement" << countQuery.lastError().text();
        return failExport(tr("Cannot select the contacts") + QStringLiteral(" - ") + countQuery.lastError().text());
    }
    for (const auto &[placeholder, value] : bindings)
        countQuery.bindValue(placeholder, value);
    if (!countQuery.exec() || !countQuery.next()) {
        qCWarning(lcRuntime) << "Cannot execute select statement" << countQuery.lastError().text();
        return failExport(tr("Cannot select the contacts") + QStringLiteral(" - ") + countQuery.lastError().text());
    }
    const qint64 total = countQuery.value(0).toLongLong();
    countQuery.finish();

    // The record handed to the format, laid out as the driver lays out a row of the statement.
    QSqlQuery layoutQuery(db);
    if (!layoutQuery.exec(QStringLiteral("SELECT %1 FROM contacts WHERE 0").arg(columns))) {
        qCWarning(lcRuntime) << "Cannot prepare select statement" << layoutQuery.lastError().text();
        return failExport(tr("Cannot select the contacts") + QStringLiteral(" - ") + layoutQuery.lastError().text());
    }
    QSqlRecord record = layoutQuery.record();
    layoutQuery.finish();

    // The rows are read one at a time straight from SQLite: the driver's row buffer costs more
    // than the writers.
    // The id, when collected, is read from one column after the record's.
    const QString statement
        = QStringLiteral("SELECT %1%2 FROM contacts WHERE %3 ORDER BY start_time ASC")
              .arg(columns, m_collectExportedIds ? QStringLiteral(", id") : QString(), where);
    qCDebug(lcRuntime) << statement;
    SqliteStatement select;
    const int selectColumns = record.count() + (m_collectExportedIds ? 1 : 0);
    if (!select.prepare(db, statement) || select.columnCount() != selectColumns) {
        qCWarning(lcRuntime) << "Cannot prepare select statement" << select.errorText();
        return failExport(tr("Cannot select the contacts") + QStringLiteral(" - ") + select.errorText());
    }
    for (const auto &[placeholder, value] : bindings)
        select.bind(placeholder, value);

    static std::atomic<quint64> layouts = 0;
    const int count = record.count();
    m_exportRow = ExportRow();
    m_exportRow.layoutId = ++layouts;
    m_exportRow.values.resize(count);
    for (int i = 0; i < count; ++i) {
        const QSqlField field = record.field(i);
        m_exportRow.names << field.name();
        m_exportRow.valid << field.isValid();
    }
    // Per column: whether the row holds a value; a column that holds none now and held none
    // before needs no write to the row (or the record).
    m_exportRow.hasValue = QList<bool>(count, true);
    bool *held = m_exportRow.hasValue.data();
    for (QVariant &value : m_exportRow.values)
        value = QVariant(QMetaType::fromType<QString>());

    const bool syncRecord = exportReadsRecordValues();
    QVariant *values = m_exportRow.values.data();  // not resized, and read only, during the run
    long written = 0;
    SqliteStatement::StepResult step;
    while ((step = select.step()) == SqliteStatement::Row) {
        for (int i = 0; i < count; ++i) {
            // Most columns are NULL row after row: nothing to do for them.
            if (!held[i] && select.isNull(i))
                continue;
            QVariant &value = values[i];
            select.readColumn(i, value);
            const bool hasValue = !value.isNull();
            if (syncRecord)
                record.setValue(i, value);
            held[i] = hasValue;
        }
        m_exportRow.record = &record;
        exportContact(record);
        m_exportRow.record = nullptr;
        if (m_collectExportedIds)
            m_exportedIds.append(select.columnInt64(count));
        ++written;
        if (written % 100 == 0) {
            const QString error = exportOutputError();
            if (!error.isEmpty())
                return failExport(error);
            emit exportProgress(float(std::min<qint64>(100, 100 * qint64(written) / std::max<qint64>(total, 1))));
            if (m_exportCancelled)
                return failExport(tr("The export was cancelled"));
        }
    }
    if (step == SqliteStatement::Error) {
        qCWarning(lcRuntime) << "Cannot read the selected contacts" << select.errorText();
        return failExport(tr("Cannot select the contacts") + QStringLiteral(" - ") + select.errorText());
    }
    select.finish();
    m_exportRow = ExportRow();

    exportEnd();
    const QString error = exportOutputError();
    if (!error.isEmpty())
        return failExport(error);
    emit exportProgress(100.0f);
    return written;
}

long LogFormat::runExport(const QList<QSqlRecord> &selectedQSOs)
{
    TUVO_TRACE_ENTRY;

    m_lastError.clear();
    m_exportCancelled = false;
    m_exportedIds.clear();
    exportStart();

    const bool allFields = exportedFields.isEmpty() || exportedFields.constFirst() == QLatin1String("*");
    const qsizetype total = selectedQSOs.size();
    long written = 0;
    for (const QSqlRecord &contact : selectedQSOs) {
        if (allFields) {
            exportContact(contact);
        } else {
            QSqlRecord subset;
            for (const QString &name : std::as_const(exportedFields))
                subset.append(contact.field(name));
            exportContact(subset);
        }
        ++written;
        if (written % 10 == 0) {
            const QString error = exportOutputError();
            if (!error.isEmpty())
                return failExport(error);
            emit exportProgress(float(100 * qint64(written) / total));
            if (m_exportCancelled)
                return failExport(tr("The export was cancelled"));
        }
    }

    exportEnd();
    const QString error = exportOutputError();
    if (!error.isEmpty())
        return failExport(error);
    emit exportProgress(100.0f);
    emit finished(int(written));
    return written;
}

QString LogFormat::exportOutputError()
{
    stream.flush();
    if (stream.status() == QTextStream::WriteFailed) {
        const QString detail = stream.device() ? stream.device()->errorString() : QString();
        return tr("Cannot write the exported file") + (detail.isEmpty() ? QString() : QStringLiteral(" - ") + detail);
    }
    // A file flushes its own buffer only now and then: what it could not write shows here.
    if (auto *file = qobject_cast<QFileDevice *>(stream.device())) {
        if (file->error() != QFileDevice::NoError || !file->flush())
            return tr("Cannot write the exported file") + QStringLiteral(" - ") + file->errorString();
    }
    return outputError();
}

// Ends an export that cannot go on; what the format wrote so far stays in the stream, so the
// caller must not take the output for a whole file.
long LogFormat::failExport(const QString &message)
{
    TUVO_TRACE_ENTRY;
    qCWarning(lcRuntime) << "Export failed:" << message;
    m_lastError = message;
    return -1;
}

void LogFormat::importStart()
{
    TUVO_TRACE_ENTRY;
}

void LogFormat::importEnd()
{
    TUVO_TRACE_ENTRY;
}

bool LogFormat::importNext(QSqlRecord &)
{
    TUVO_TRACE_ENTRY;
    return false;
}

void LogFormat::exportStart()
{
    TUVO_TRACE_ENTRY;
}

void LogFormat::exportEnd()
{
    TUVO_TRACE_ENTRY;
}

void LogFormat::exportContact(const QSqlRecord &, QMap<QString, QString> *)
{
    TUVO_TRACE_ENTRY;
}

bool LogFormat::importNextDXCCCredit(DXCCCreditRecord &)
{
    TUVO_TRACE_ENTRY;
    return false;
}

#include "moc_logformat.cpp"
