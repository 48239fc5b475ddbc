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

#include "core/debuglog.h"
#include "core/loglocale.h"
#include "core/qsofiltermanager.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "logformat/adiformat.h"
#include "logformat/adxformat.h"
#include "logformat/cabrilloformat.h"
#include "logformat/csvformat.h"
#include "logformat/jsonformat.h"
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

void LogFormat::addReadProblem(ImportLogSeverity severity, const QString &text)
{
    m_readProblems.append({severity, text});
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

// A column without value: NULL, or a value whose text is empty.
bool isEmptyAt(const QSqlRecord &record, int index)
{
    if (index < 0)
        return true;
    const QVariant value = record.value(index);
    return value.isNull() || value.toString().isEmpty();
}

QString textAt(const QSqlRecord &record, int index)
{
    return index < 0 ? QString() : record.value(index).toString();
}

void setAt(QSqlRecord &record, int index, const QVariant &value)
{
    if (index >= 0)
        record.setValue(index, value);
}

// The entity's number and country (ASCII and as it is) always, its zones where the record has
// none.
void setEntityColumns(QSqlRecord &record, const DxccEntity &entity, int dxcc, int country, int countryIntl,
                      int ituz, int cqz)
{
    setAt(record, dxcc, entity.dxcc);
    setAt(record, country, Data::removeAccents(entity.country));
    setAt(record, countryIntl, entity.country);
    if (isEmptyAt(record, ituz))
        setAt(record, ituz, entity.ituz);
    if (isEmptyAt(record, cqz))
        setAt(record, cqz, entity.cqz);
}

// "yyyy-MM-dd hh:mm:ss" of a UTC time, as SQLite's datetime() reads it; the general
// formatter of QDateTime costs more than the duplicate query it feeds.
QString sqlDateTime(const QDateTime &utc)
{
    const QDate date = utc.date();
    const QTime time = utc.time();
    if (!date.isValid() || date.year() < 0 || date.year() > 9999)
        return utc.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    char text[20];
    const auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            text[at + i] = char('0' + value % 10);
            value /= 10;
        }
    };
    put(0, date.year(), 4);
    text[4] = '-';
    put(5, date.month(), 2);
    text[7] = '-';
    put(8, date.day(), 2);
    text[10] = ' ';
    put(11, time.hour(), 2);
    text[13] = ':';
    put(14, time.minute(), 2);
    text[16] = ':';
    put(17, time.second(), 2);
    return QString::fromLatin1(text, 19);
}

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

    int callsign, mode, band, freq, satName, startTime, dxcc, country, countryIntl, cont, ituz, cqz;
    int myDxcc, stationCallsign, myCountry, myCountryIntl, myItuZone, myCqZone;
    int pfx, gridsquare, myGridsquare, distance, altitude, sotaRef, myAltitude, mySotaRef;
};

// Everything one import run keeps besides the format's options.
struct LogFormat::ImportRun
{
    ImportRun(QTextStream &log, const StationProfile *profile, unsigned long *warnings,
              unsigned long *errors, const QSqlRecord &record)
        : log(log)
        , profile(profile)
        , warnings(warnings)
        , errors(errors)
        , columns(record)
    {
    }

    // A column the profile fills when the record leaves it empty.
    struct ProfileValue
    {
        int column;
        QString text;
    };

    QTextStream &log;
    const StationProfile *profile;
    unsigned long *warnings;
    unsigned long *errors;
    ImportColumns columns;
    unsigned long recordNo = 0;
    unsigned long inserted = 0;
    duplicateQSOBehaviour duplicateState = ASK_NEXT;
    QSqlQuery duplicateQuery;
    QSqlQuery insertQuery;
    bool inTransaction = false;
    QList<ProfileValue> profileValues;
    // Entities by number: the country tables do not change during a run.
    QHash<int, DxccEntity> entitiesOSKV;
    QHash<int, DxccEntity> entitiesClublog;
    // The log line's date of the last start time: records come in date order mostly.
    QDate lastLogDate;
    QString lastLogDateText;
    // What each column was bound to for the previous record: NULL or not.
    QList<bool> boundValue;

    const DxccEntity &entityOSKV(int dxcc)
    {
        auto it = entitiesOSKV.find(dxcc);
        if (it == entitiesOSKV.end())
            it = entitiesOSKV.insert(dxcc, Data::instance()->lookupDxccIDOSKV(dxcc));
        return it.value();
    }

    const DxccEntity &entityClublog(int dxcc)
    {
        auto it = entitiesClublog.find(dxcc);
        if (it == entitiesClublog.end())
            it = entitiesClublog.insert(dxcc, Data::instance()->lookupDxccIDClublog(dxcc));
        return it.value();
    }
};

unsigned long LogFormat::runImport(QTextStream &importLogStream, const StationProfile *defaultStationProfile,
                                   unsigned long *warnings, unsigned long *errors)
{
    TUVO_TRACE_ENTRY;

    m_lastError.clear();
    importStart();
    if (warnings)
        *warnings = 0;
    if (errors)
        *errors = 0;

    QSqlDatabase db = QSqlDatabase::database();
    // The working record: every column of "contacts" but "id", in table order.
    QSqlRecord record = db.record(QStringLiteral("contacts"));
    record.remove(record.indexOf(QStringLiteral("id")));
    ImportRun run(importLogStream, defaultStationProfile, warnings, errors, record);

    if (!run.duplicateQuery.prepare(QStringLiteral(
            "SELECT * FROM contacts WHERE callsign=upper(:callsign) AND upper(mode)=upper(:mode) "
            "AND upper(band)=upper(:band) AND COALESCE(sat_name, '') = COALESCE(:sat_name, '') "
            "AND ABS(JULIANDAY(start_time)-JULIANDAY(datetime(:startdate)))*24*60<30"))) {
        qCWarning(lcRuntime) << "cannot prepare Dup statement" << run.duplicateQuery.lastError().text();
        return failImport(run, tr("Cannot prepare the duplicate search") + QStringLiteral(" - ")
                                   + run.duplicateQuery.lastError().text());
    }

    if (!db.transaction()) {
        qCWarning(lcRuntime) << "cannot begin transaction" << db.lastError().text();
        return failImport(run, tr("Cannot begin a transaction") + QStringLiteral(" - ") + db.lastError().text());
    }
    run.inTransaction = true;

    const QString insertStatement
        = db.driver()->sqlStatement(QSqlDriver::InsertStatement, QStringLiteral("contacts"), record, true);
    if (record.isEmpty() || !run.insertQuery.prepare(insertStatement)) {
        qCWarning(lcRuntime) << "cannot prepare Insert statement" << run.insertQuery.lastError().text();
        return failImport(run, tr("Cannot insert to database") + QStringLiteral(" - ")
                                   + run.insertQuery.lastError().text());
    }
    run.boundValue.fill(true, record.count());  // bind every column for the first record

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

    while (true) {
        record.clearValues();
        const bool read = importNext(record);
        writeImportReadProblems(run, record);
        if (!read)
            break;
        if (processImportRecord(run, record))
            ++run.inserted;
    }

    if (!db.commit()) {
        const QString error = db.lastError().text();
        qCWarning(lcRuntime) << "cannot commit the import" << error;
        return failImport(run, tr("Cannot commit to database") + QStringLiteral(" - ") + error);
    }
    run.inTransaction = false;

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
        run.insertQuery.finish();
        run.duplicateQuery.finish();
        if (!QSqlDatabase::database().rollback())
            qCWarning(lcRuntime) << "cannot roll back the import" << QSqlDatabase::database().lastError().text();
        run.inTransaction = false;
    }
    m_lastError = message;
    run.log << tr("Error") << " - " << message << '\n';
    if (run.errors)
        ++*run.errors;
    return 0;
}

void LogFormat::writeImportReadProblems(ImportRun &run, const QSqlRecord &record)
{
    const QList<ReadProblem> problems = takeReadProblems();
    // They belong to the record just read (or cut off), which is not counted yet.
    for (const ReadProblem &problem : problems)
        writeImportLine(run, run.recordNo + 1, problem.severity, record, problem.text);
}

// The record steps of the import run; true when the record was inserted.
bool LogFormat::processImportRecord(ImportRun &run, QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    const ImportColumns &c = run.columns;
    ++run.recordNo;

    if (isEmptyAt(record, c.band) && !isEmptyAt(record, c.freq))
        setAt(record, c.band, BandPlan::freq2Band(record.value(c.freq).toDouble()).name);

    const QDateTime startTime = c.startTime < 0 ? QDateTime() : record.value(c.startTime).toDateTime();
    const QString callsign = textAt(record, c.callsign);
    if (!startTime.isValid() || callsign.isEmpty() || isEmptyAt(record, c.band) || isEmptyAt(record, c.mode)) {
        qCWarning(lcRuntime) << "Import does not contain minimal set of fields (start_time, call, band, mode, "
                                "station_callsign)";
        qCDebug(lcRuntime) << record;
        writeImportLine(run, run.recordNo, ERROR, record,
                        tr("A minimal set of fields not present (start_time, call, band, mode, station_callsign)"));
        return false;
    }

    if (run.recordNo % 1000 == 0)
        emit importPosition(stream.pos());

    const QDateTime startUtc = startTime.toUTC();
    if (isDateRange() && !inDateRange(startUtc.date())) {
        writeImportLine(run, run.recordNo, WARNING, record, tr("Outside the selected Date Range"));
        return false;
    }

    if (run.duplicateState != ACCEPT_ALL) {
        QSqlQuery &dup = run.duplicateQuery;
        dup.bindValue(QStringLiteral(":callsign"), callsign);
        dup.bindValue(QStringLiteral(":mode"), record.value(c.mode));
        dup.bindValue(QStringLiteral(":band"), record.value(c.band));
        dup.bindValue(QStringLiteral(":sat_name"), c.satName < 0 ? QVariant() : record.value(c.satName));
        dup.bindValue(QStringLiteral(":startdate"), sqlDateTime(startUtc));
        if (!dup.exec()) {
            qCWarning(lcRuntime) << "Cannot exect DUP statement" << dup.lastError().text();
        } else if (dup.next()) {
            if (run.duplicateState != SKIP_ALL && duplicateQSOCallback) {
                QSqlRecord inLog = dup.record();
                run.duplicateState = duplicateQSOCallback(&record, &inLog);
            }
            if (run.duplicateState == SKIP_ONE || run.duplicateState == SKIP_ALL) {
                dup.finish();
                writeImportLine(run, run.recordNo, WARNING, record, tr("Duplicate"));
                return false;
            }
        }
        dup.finish();
    }

    // The contacted station's DXCC entity.
    Data *data = Data::instance();
    DxccEntity entity;
    const int dxcc = c.dxcc < 0 ? 0 : record.value(c.dxcc).toInt();
    bool entityKnown = true;
    if (dxcc != 0) {
        entity = run.entityOSKV(dxcc);
        if (entity.dxcc == 0)
            entity = run.entityClublog(dxcc);
        if (entity.dxcc == 0) {
            writeImportLine(run, run.recordNo, WARNING, record, tr("DXCC Info is missing"));
            entityKnown = false;
        }
    } else {
        if (fillMissingDxcc) {
            entity = data->lookupDxccOSKV(callsign);
            if (entity.dxcc == 0)
                entity = data->lookupDxccClublog(callsign, startTime);
        }
        if (entity.dxcc == 0) {
            writeImportLine(run, run.recordNo, ERROR, record, tr("DXCC Info is missing"));
            return false;
        }
    }
    if (entityKnown) {
        setEntityColumns(record, entity, c.dxcc, c.country, c.countryIntl, c.ituz, c.cqz);
        if (isEmptyAt(record, c.cont) && !entity.cont.isEmpty())
            setAt(record, c.cont, entity.cont);
    }

    // The own station.
    const auto fillMyDxcc = [&](const DxccEntity &own) {
        setEntityColumns(record, own, c.myDxcc, c.myCountry, c.myCountryIntl, c.myItuZone, c.myCqZone);
    };
    const auto myDxccFromCallsign = [&](const QString &stationCallsign) {
        const DxccEntity own = data->lookupDxcc(stationCallsign);
        if (own.dxcc != 0)
            fillMyDxcc(own);
        else
            writeImportLine(run, run.recordNo, WARNING, record, tr("Cannot find My DXCC Entity Info"));
    };
    const auto fillFromProfile = [&]() {
        for (const ImportRun::ProfileValue &value : std::as_const(run.profileValues)) {
            if (isEmptyAt(record, value.column))
                record.setValue(value.column, value.text);
        }
    };

    const int myDxcc = c.myDxcc < 0 ? 0 : record.value(c.myDxcc).toInt();
    const QString stationCallsign = textAt(record, c.stationCallsign);
    if (run.profile) {
        const bool profileCallsign = stationCallsign.isEmpty() || stationCallsign == run.profile->callsign;
        if (myDxcc == 0) {
            if (profileCallsign)
                fillFromProfile();
            else
                myDxccFromCallsign(stationCallsign);
        } else if (profileCallsign) {
            if (run.profile->dxcc != myDxcc) {
                writeImportLine(run, run.recordNo, ERROR, record, tr("no Station Callsign present"));
                return false;
            }
            fillFromProfile();
        } else {
            myDxccFromCallsign(stationCallsign);
        }
    } else {
        if (stationCallsign.isEmpty()) {
            writeImportLine(run, run.recordNo, ERROR, record, tr("no Station Callsign present"));
            return false;
        }
        const DxccEntity own = myDxcc != 0 ? run.entityOSKV(myDxcc) : data->lookupDxcc(stationCallsign);
        if (own.dxcc != 0)
            fillMyDxcc(own);
        else
            writeImportLine(run, run.recordNo, WARNING, record, tr("Cannot find My DXCC Entity Info"));
    }

    if (isEmptyAt(record, c.pfx)) {
        const QString prefix = Callsign(callsign).getWPXPrefix();
        if (!prefix.isEmpty())
            setAt(record, c.pfx, prefix);
    }

    if (!isEmptyAt(record, c.gridsquare) && !isEmptyAt(record, c.myGridsquare) && isEmptyAt(record, c.distance)) {
        const Gridsquare grid(textAt(record, c.gridsquare));
        const Gridsquare myGrid(textAt(record, c.myGridsquare));
        double distanceKm = 0.0;
        if (myGrid.distanceTo(grid, distanceKm))
            setAt(record, c.distance, distanceKm);
    }

    const auto altitudeFromSummit = [&](int refColumn, int altitudeColumn) {
        if (!isEmptyAt(record, altitudeColumn) || isEmptyAt(record, refColumn))
            return;
        const QString reference = textAt(record, refColumn);
        const SOTAEntity summit = data->lookupSOTA(reference);
        if (summit.summitCode.compare(reference, Qt::CaseInsensitive) == 0 && !summit.summitName.isEmpty())
            setAt(record, altitudeColumn, summit.altm);
    };
    altitudeFromSummit(c.sotaRef, c.altitude);
    altitudeFromSummit(c.mySotaRef, c.myAltitude);

    // Bound values stay between executions: a column is bound again only when it has a value
    // now or had one before. A contact fills few of the 180 columns, and every bind costs.
    QSqlQuery &insert = run.insertQuery;
    for (int i = 0; i < record.count(); ++i) {
        const QVariant value = record.value(i);
        const bool hasValue = !value.isNull();
        if (hasValue || run.boundValue.at(i)) {
            insert.bindValue(i, value);
            run.boundValue[i] = hasValue;
        }
    }
    if (!insert.exec()) {
        const QString error = insert.lastError().text();
        qCWarning(lcRuntime) << "Cannot insert a record to Contact Table - " << error;
        qCDebug(lcRuntime) << record;
        writeImportLine(run, run.recordNo, ERROR, record, tr("Cannot insert to database") + QStringLiteral(" - ") + error);
        return false;
    }
    writeImportLine(run, run.recordNo, INFO, record, tr("Imported"));
    return true;
}

void LogFormat::writeImportLog(QTextStream &importLogStream, ImportLogSeverity severity, unsigned long *errors,
                               unsigned long *warnings, unsigned long recordNo, const QSqlRecord &record,
                               const QString &message)
{
    TUVO_TRACE_ENTRY;

    ImportRun run(importLogStream, nullptr, warnings, errors, record);
    writeImportLine(run, recordNo, severity, record, message);
}

void LogFormat::writeImportLine(ImportRun &run, unsigned long recordNo, ImportLogSeverity severity,
                                const QSqlRecord &record, const QString &message)
{
    const ImportColumns &c = run.columns;
    if (m_importLogDateFormat.isNull())
        m_importLogDateFormat = locale().formatDateShortWithYYYY();

    QString line;
    line.reserve(96);
    line.append(QLatin1String("[QSO#")).append(QString::number(recordNo)).append(QLatin1String("]: "));
    if (severity == WARNING) {
        line.append(tr("Warning")).append(QLatin1String(" - "));
        if (run.warnings)
            ++*run.warnings;
    } else if (severity == ERROR) {
        line.append(tr("Error")).append(QLatin1String(" - "));
        if (run.errors)
            ++*run.errors;
    }
    line.append(message);

    const QDateTime start = c.startTime < 0 ? QDateTime() : record.value(c.startTime).toDateTime();
    const QString callsign = textAt(record, c.callsign);
    const QString mode = textAt(record, c.mode);
    // A problem of the input found before any field of the record was read has no contact to
    // name.
    if (start.isValid() || !callsign.isEmpty() || !mode.isEmpty()) {
        const QDate date = start.toUTC().date();
        if (date != run.lastLogDate || run.lastLogDateText.isNull()) {
            run.lastLogDate = date;
            run.lastLogDateText = date.toString(m_importLogDateFormat);
        }
        line.append(QLatin1String(" (")).append(run.lastLogDateText).append(QLatin1String("; "));
        line.append(callsign).append(QLatin1String("; ")).append(mode).append(QLatin1Char(')'));
    }
    line.append(QLatin1Char('\n'));
    run.log << line;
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
    if (!userFilter.isEmpty())
        whereClause << QSOFilterManager::getWhereClause(userFilter, QString());

    return whereClause.join(QStringLiteral(" AND "));
}

void LogFormat::bindWhereClause(QSqlQuery &query)
{
    TUVO_TRACE_ENTRY;

    // The day's first and last second as text: SQLite's datetime() reads it as it reads the
    // stored start times, and no local-time conversion can make a day start at a time that
    // does not exist (a midnight skipped by a clock change).
    if (isDateRange()) {
        query.bindValue(QStringLiteral(":start_date"),
                        filterStartDate.toString(Qt::ISODate) + QStringLiteral(" 00:00:00"));
        query.bindValue(QStringLiteral(":end_date"), filterEndDate.toString(Qt::ISODate) + QStringLiteral(" 23:59:59"));
    }
    if (!filterMyCallsign.isEmpty())
        query.bindValue(QStringLiteral(":stationCallsign"), filterMyCallsign);
    if (!filterMyGridsquare.isEmpty())
        query.bindValue(QStringLiteral(":myGridsquare"), filterMyGridsquare);
    if (!filterSendVia.isEmpty() && filterSendVia != QLatin1String(" "))
        query.bindValue(QStringLiteral(":qsl_sent_via"), filterSendVia);
    if (filterStationProfileEnabled)
        query.bindValue(QStringLiteral(":stationProfileName"), filterStationProfile.profile_name);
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

QString LogFormat::outputError() const
{
    return QString();
}

long LogFormat::runExport()
{
    TUVO_TRACE_ENTRY;

    m_lastError.clear();
    exportStart();

    if (!isPlainColumnList(exportedFields)) {
        qCWarning(lcRuntime) << "Cannot prepare select statement - not a column list:" << exportedFields;
        return failExport(tr("Unknown column in the list of exported fields"));
    }
    const QString where = getWhereClause();

    // The total for the progress: counting costs one pass of the index, where positioning a
    // query on its last row would make the driver keep every row in memory.
    QSqlQuery countQuery;
    if (!countQuery.prepare(QStringLiteral("SELECT COUNT(*) FROM contacts WHERE %1").arg(where))) {
        qCWarning(lcRuntime) << "Cannot prepare select statement" << countQuery.lastError().text();
        return failExport(tr("Cannot select the contacts") + QStringLiteral(" - ") + countQuery.lastError().text());
    }
    bindWhereClause(countQuery);
    if (!countQuery.exec() || !countQuery.next()) {
        qCWarning(lcRuntime) << "Cannot execute select statement" << countQuery.lastError().text();
        return failExport(tr("Cannot select the contacts") + QStringLiteral(" - ") + countQuery.lastError().text());
    }
    const qint64 total = countQuery.value(0).toLongLong();
    countQuery.finish();

    QSqlQuery query;
    query.setForwardOnly(true);
    const QString statement = QStringLiteral("SELECT %1 FROM contacts WHERE %2 ORDER BY start_time ASC")
                                  .arg(exportedFields.join(QStringLiteral(", ")), where);
    qCDebug(lcRuntime) << statement;
    if (!query.prepare(statement)) {
        qCWarning(lcRuntime) << "Cannot prepare select statement" << query.lastError().text();
        return failExport(tr("Cannot select the contacts") + QStringLiteral(" - ") + query.lastError().text());
    }
    bindWhereClause(query);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot execute select statement" << query.lastError().text();
        return failExport(tr("Cannot select the contacts") + QStringLiteral(" - ") + query.lastError().text());
    }

    // One record, refilled for every row: its fields are laid out once.
    QSqlRecord record = query.record();
    const int columns = record.count();
    long written = 0;
    while (query.next()) {
        for (int i = 0; i < columns; ++i)
            record.setValue(i, query.value(i));
        exportContact(record);
        ++written;
        if (written % 100 == 0) {
            const QString error = exportOutputError();
            if (!error.isEmpty())
                return failExport(error);
            emit exportProgress(float(std::min<qint64>(100, 100 * qint64(written) / std::max<qint64>(total, 1))));
        }
    }
    if (query.lastError().isValid()) {
        qCWarning(lcRuntime) << "Cannot read the selected contacts" << query.lastError().text();
        return failExport(tr("Cannot select the contacts") + QStringLiteral(" - ") + query.lastError().text());
    }
    query.finish();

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
