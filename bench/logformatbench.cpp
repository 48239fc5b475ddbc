// Import and export of whole logs:
//   tuvo-bench generate N FILE      a deterministic ADI log of N contacts that looks like a real one
//   tuvo-bench import FILE          imports an ADI or ADX file into a fresh database
//       --db PATH                   keeps the database it imported into as PATH
//       --log PATH                  keeps the import log as PATH
//       --vs-raw                    first inserts the file as rawinsert does, into a copy of the
//                                   fresh database, and prints both times and their ratio
//   tuvo-bench roundtrip FILE       imports, exports to ADI and ADX, imports each again, compares
//   tuvo-bench importpeak FILE      imports an ADI file, keeping the import log in memory as the
//                                   import dialog does, and prints the counts, the log's size and
//                                   the peak resident memory
//   tuvo-bench hostileimport [--records N] [--hostile-mb M]
//                                   runs importpeak, each in a process of its own, on a generated
//                                   log of N contacts (default 100000) and on M MB (default 50) of
//                                   broken tags "<A:>", and prints both peaks and their ratio
// import and roundtrip load the country file (--cty FILE, default the test fixture), check
// duplicates and fill missing DXCC entities. import also checks that contacts_autovalue holds
// what its trigger would have stored. Each prints one JSON line; the exit code is not 0 only
// when the mode could not run (unreadable file, database failure).
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include "benchregistry.h"
#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "data/data.h"
#include "logformat/logformat.h"
#include "rawinsertbench.h"

namespace {

// ---------------------------------------------------------------------------------------------
// generate

struct Entity
{
    const char *prefix;
    int dxcc;
    const char *country;
};

const Entity entities[] = {
    {"DL", 230, "Fed. Rep. of Germany"}, {"OK", 503, "Czech Republic"}, {"G", 223, "England"},
    {"F", 227, "France"}, {"I", 248, "Italy"}, {"EA", 281, "Spain"}, {"JA", 339, "Japan"},
    {"K", 291, "United States"}, {"W", 291, "United States"}, {"N", 291, "United States"},
    {"VE", 1, "Canada"}, {"VK", 150, "Australia"}, {"ZL", 170, "New Zealand"}, {"PY", 108, "Brazil"},
    {"LU", 100, "Argentina"}, {"UA", 54, "European Russia"}, {"UA9", 15, "Asiatic Russia"},
    {"SP", 269, "Poland"}, {"HA", 239, "Hungary"}, {"YU", 296, "Serbia"}, {"9A", 497, "Croatia"},
    {"S5", 499, "Slovenia"}, {"OH", 224, "Finland"}, {"SM", 284, "Sweden"}, {"LA", 266, "Norway"},
    {"OZ", 221, "Denmark"}, {"PA", 263, "Netherlands"}, {"ON", 209, "Belgium"}, {"HB9", 287, "Switzerland"},
    {"OE", 206, "Austria"}, {"CT", 272, "Portugal"}, {"EI", 245, "Ireland"}, {"GM", 279, "Scotland"},
    {"YO", 275, "Romania"}, {"LZ", 212, "Bulgaria"}, {"SV", 236, "Greece"}, {"UR", 288, "Ukraine"},
    {"ES", 52, "Estonia"}, {"YL", 145, "Latvia"}, {"LY", 146, "Lithuania"}, {"4X", 336, "Israel"},
    {"ZS", 462, "South Africa"}, {"VU", 324, "India"}, {"BY", 318, "China"}, {"HL", 137, "Republic of Korea"},
    {"9M2", 299, "West Malaysia"}, {"DU", 375, "Philippines"}, {"XE", 50, "Mexico"}, {"CE", 112, "Chile"},
    {"CX", 144, "Uruguay"}, {"KH6", 110, "Hawaii"}, {"KL7", 6, "Alaska"}, {"EA8", 29, "Canary Islands"},
    {"CT3", 256, "Madeira Islands"}, {"TF", 242, "Iceland"}, {"OY", 222, "Faroe Islands"},
    {"JT", 363, "Mongolia"}, {"5B", 215, "Cyprus"}, {"A6", 391, "United Arab Emirates"},
    {"VP8", 141, "Falkland Islands"}, {"ZD8", 205, "Ascension Island"}, {"3B8", 165, "Mauritius"},
};

struct BandRange
{
    const char *band;
    double low;
    double high;
};

const BandRange bands[] = {
    {"160m", 1.810, 1.990}, {"80m", 3.500, 3.790}, {"40m", 7.000, 7.190}, {"30m", 10.100, 10.145},
    {"20m", 14.000, 14.340}, {"17m", 18.068, 18.165}, {"15m", 21.000, 21.440}, {"12m", 24.890, 24.985},
    {"10m", 28.000, 29.690}, {"6m", 50.000, 53.900}, {"2m", 144.000, 145.990},
};

// Mode and submode as another program writes them: current names, some legacy ones.
const std::pair<const char *, const char *> modes[] = {
    {"CW", ""}, {"CW", ""}, {"SSB", "USB"}, {"SSB", "LSB"}, {"FT8", ""}, {"FT8", ""}, {"FT8", ""},
    {"MFSK", "FT4"}, {"RTTY", ""}, {"PSK31", ""}, {"FM", ""}, {"JT65", ""},
};

const char *const names[] = {"John", "Peter", "Ji\xC5\x99\xC3\xAD", "Fran\xC3\xA7ois", "J\xC3\xBCrgen",
                             "Mar\xC3\xAD" "a", "\xC5\x81ukasz", "S\xC3\xB8ren", "Zo\xC3\xAB",
                             "\xD0\xA1\xD0\xB5\xD1\x80\xD0\xB3\xD0\xB5\xD0\xB9", "\xE5\xA4\xAA\xE9\x83\x8E", "Ann"};
const char *const qths[] = {"Berlin", "Praha", "K\xC3\xB8" "benhavn", "M\xC3\xBCnchen", "Springfield",
                            "Sydney", "S\xC3\xA3o Paulo", "Krak\xC3\xB3w"};

class LogGenerator
{
public:
    explicit LogGenerator(int records)
        : m_random(20260401)
    {
        // Operators work the same stations again and again: a pool of a third as many calls.
        const int pool = std::max(10, records / 3);
        m_calls.reserve(pool);
        for (int i = 0; i < pool; ++i)
            m_calls << makeCall();
    }

    QByteArray header() const
    {
        return "Log exported for a benchmark\r\n<ADIF_VER:5>3.1.7\r\n<PROGRAMID:9>BenchLog1"
               "\r\n<PROGRAMVERSION:3>2.4\r\n<EOH>\r\n";
    }

    QByteArray record(int i)
    {
        m_out.clear();
        // Every 250th contact is logged twice, a few minutes apart.
        const bool again = i > 0 && i % 250 == 0;
        if (!again) {
            m_when = m_when.isValid() ? m_when.addSecs(60 + m_random.bounded(7200)) : QDateTime(QDate(2015, 1, 1), QTime(6, 0), Qt::UTC);
            m_call = m_calls.at(skewed(m_calls.size()));
            m_band = m_random.bounded(int(std::size(bands)));
            m_mode = m_random.bounded(int(std::size(modes)));
        }
        const QDateTime start = again ? m_when.addSecs(300) : m_when;
        const BandRange &band = bands[m_band];
        const auto &[mode, submode] = modes[m_mode];

        field("CALL", m_call.first);
        field("QSO_DATE", start.toString(QStringLiteral("yyyyMMdd")).toLatin1());
        field("TIME_ON", start.toString(QStringLiteral("hhmmss")).toLatin1());
        const QDateTime end = start.addSecs(30 + m_random.bounded(600));
        field("QSO_DATE_OFF", end.toString(QStringLiteral("yyyyMMdd")).toLatin1());
        field("TIME_OFF", end.toString(QStringLiteral("hhmmss")).toLatin1());
        // Some programs write only the frequency.
        if (m_random.bounded(20) != 0)
            field("BAND", band.band);
        field("FREQ", QByteArray::number(band.low + (band.high - band.low) * m_random.generateDouble(), 'f', 6));
        field("MODE", mode);
        if (*submode)
            field("SUBMODE", submode);
        const bool phone = qstrcmp(mode, "SSB") == 0 || qstrcmp(mode, "FM") == 0;
        const bool digital = !phone && qstrcmp(mode, "CW") != 0;
        field("RST_SENT", digital ? QByteArray::number(m_random.bounded(-20, 10)) : (phone ? "59" : "599"));
        field("RST_RCVD", digital ? QByteArray::number(m_random.bounded(-20, 10)) : (phone ? "57" : "579"));
        const Entity &entity = entities[m_call.second];
        if (m_random.bounded(5) < 3) {
            field("DXCC", QByteArray::number(entity.dxcc));
            field("COUNTRY", entity.country);
        }
        if (m_random.bounded(3) == 0)
            field("NAME", names[m_random.bounded(int(std::size(names)))]);
        if (m_random.bounded(4) == 0)
            field("QTH", qths[m_random.bounded(int(std::size(qths)))]);
        if (m_random.bounded(5) < 3)
            field("GRIDSQUARE", grid());
        field("STATION_CALLSIGN", m_random.bounded(10) == 0 ? "OK1XYZ/P" : "OK1XYZ");
        field("OPERATOR", "OK1XYZ");
        field("MY_GRIDSQUARE", "JN79US");
        field("TX_PWR", QByteArray::number(5 + 5 * m_random.bounded(20)));
        field("QSL_SENT", m_random.bounded(2) ? "Y" : "N");
        field("QSL_RCVD", m_random.bounded(4) ? "N" : "Y");
        field("LOTW_QSL_SENT", "Y");
        if (m_random.bounded(3) == 0) {
            field("LOTW_QSL_RCVD", "Y");
            field("LOTW_QSLRDATE", start.addDays(3 + m_random.bounded(300)).toString(QStringLiteral("yyyyMMdd")).toLatin1());
        }
        if (m_random.bounded(8) == 0)
            field("COMMENT", "tnx fer qso, gl es 73");
        if (m_random.bounded(40) == 0)
            field("NOTES", "Antenna: dipole\r\nWeather: rain");
        if (m_random.bounded(25) == 0) {
            field("CONTEST_ID", "CQ-WW-CW");
            field("SRX", QByteArray::number(1 + m_random.bounded(3000)));
            field("STX", QByteArray::number(1 + i % 3000));
        }
        field("APP_BENCHLOG_SERIAL", QByteArray::number(i));
        if (m_random.bounded(10) == 0)
            field("APP_BENCHLOG_POINTS", QByteArray::number(m_random.bounded(4)), "N");
        m_out += "<EOR>\r\n";
        return m_out;
    }

private:
    // Low indices more often: some stations are worked many times, most once or twice.
    int skewed(int size)
    {
        const double u = m_random.generateDouble();
        return std::min(size - 1, int(size * u * u));
    }

    QByteArray letters(int count)
    {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += char('A' + m_random.bounded(26));
        return text;
    }

    QPair<QByteArray, int> makeCall()
    {
        const int index = m_random.bounded(int(std::size(entities)));
        const QByteArray prefix = entities[index].prefix;
        QByteArray call = prefix;
        if (!std::isdigit(static_cast<unsigned char>(prefix.back())))
            call += char('0' + m_random.bounded(10));
        call += letters(1 + m_random.bounded(3));
        const int kind = m_random.bounded(100);
        if (kind < 3)
            call += "/P";
        else if (kind < 4)
            call += "/MM";
        return {call, index};
    }

    QByteArray grid()
    {
        QByteArray text;
        text += char('A' + m_random.bounded(18));
        text += char('A' + m_random.bounded(18));
        text += char('0' + m_random.bounded(10));
        text += char('0' + m_random.bounded(10));
        if (m_random.bounded(2)) {
            text += char('a' + m_random.bounded(24));
            text += char('a' + m_random.bounded(24));
        }
        return text;
    }

    void field(const char *name, const QByteArray &value, const char *type = nullptr)
    {
        m_out += '<';
        m_out += name;
        m_out += ':';
        m_out += QByteArray::number(value.size());
        if (type) {
            m_out += ':';
            m_out += type;
        }
        m_out += '>';
        m_out += value;
        m_out += ' ';
    }

    QRandomGenerator m_random;
    QList<QPair<QByteArray, int>> m_calls;
    QDateTime m_when;
    QPair<QByteArray, int> m_call;
    int m_band = 0;
    int m_mode = 0;
    QByteArray m_out;
};

int runGenerate(const QStringList &args)
{
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tuvo-bench generate N FILE\n");
        return 2;
    }
    bool ok = false;
    const int records = args.at(0).toInt(&ok);
    if (!ok || records < 0) {
        std::fprintf(stderr, "not a number of contacts: %s\n", qPrintable(args.at(0)));
        return 2;
    }
    QFile file(args.at(1));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    LogGenerator generator(records);
    bool written = file.write(generator.header()) >= 0;
    for (int i = 0; i < records && written; ++i)
        written = file.write(generator.record(i)) >= 0;
    written = written && file.flush();
    file.close();
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    printJson(QJsonObject{{QStringLiteral("records"), records},
                          {QStringLiteral("file"), args.at(1)},
                          {QStringLiteral("bytes"), QFileInfo(args.at(1)).size()}});
    return 0;
}

// ---------------------------------------------------------------------------------------------
// import and roundtrip

int duplicatesAsked = 0;

LogFormat::duplicateQSOBehaviour skipDuplicate(QSqlRecord *, QSqlRecord *)
{
    ++duplicatesAsked;
    return LogFormat::SKIP_ONE;
}

struct ImportFigures
{
    bool ran = false;
    qint64 records = 0;
    qint64 imported = 0;
    qint64 duplicates = 0;
    qint64 warnings = 0;
    qint64 errors = 0;
    double seconds = 0.0;
    double cpuSeconds = 0.0;  // of all threads
    double runCpuSeconds = 0.0;  // of the thread that checks and inserts
};

bool isAdx(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(256).trimmed();
    return start.startsWith("<?xml") || start.startsWith("<ADX");
}

// The import the import dialog runs: the current station profile, missing entities filled,
// every duplicate asked about (and skipped). The import log goes to a file beside.
ImportFigures importFile(const QString &path, const QString &logPath)
{
    ImportFigures figures;
    QFile file(path);
    QFile log(logPath);
    if (!file.open(QIODevice::ReadOnly) || !log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return figures;
    QTextStream stream(&file);
    std::unique_ptr<LogFormat> format(LogFormat::open(isAdx(path) ? QStringLiteral("adx") : QStringLiteral("adi"), stream));
    format->setFillMissingDxcc(true);
    format->setDuplicateQSOCallback(&skipDuplicate);
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JN79US");
    profile.operator_name = QStringLiteral("Jiří");
    profile.dxcc = 503;
    profile.cqz = 15;
    profile.ituz = 28;
    profile.country = QStringLiteral("Czech Republic");

    QTextStream logStream(&log);
    unsigned long warnings = 0, errors = 0;
    duplicatesAsked = 0;
    QElapsedTimer timer;
    timer.start();
    const double cpuBefore = cpuSeconds();
    const double runCpuBefore = cpuSeconds(true);
    figures.imported = qint64(format->runImport(logStream, &profile, &warnings, &errors));
    logStream.flush();
    figures.seconds = double(timer.nsecsElapsed()) / 1e9;
    figures.cpuSeconds = cpuSeconds() - cpuBefore;
    figures.runCpuSeconds = cpuSeconds(true) - runCpuBefore;
    figures.warnings = qint64(warnings);
    figures.errors = qint64(errors);
    figures.duplicates = duplicatesAsked;
    log.close();

    // Records read: the number of the last record named in the log.
    if (log.open(QIODevice::ReadOnly)) {
        while (!log.atEnd()) {
            const QByteArray line = log.readLine();
            if (line.startsWith("[QSO#"))
                figures.records = std::max(figures.records, line.mid(5, line.indexOf(']') - 5).toLongLong());
        }
    }
    figures.ran = true;
    return figures;
}

QJsonObject importJson(const ImportFigures &figures)
{
    return QJsonObject{{QStringLiteral("records"), figures.records},
                       {QStringLiteral("imported"), figures.imported},
                       {QStringLiteral("duplicates"), figures.duplicates},
                       {QStringLiteral("warnings"), figures.warnings},
                       {QStringLiteral("errors"), figures.errors},
                       {QStringLiteral("seconds"), figures.seconds},
                       {QStringLiteral("cpu_seconds"), figures.cpuSeconds},
                       {QStringLiteral("run_cpu_seconds"), figures.runCpuSeconds},
                       {QStringLiteral("per_second"), figures.seconds > 0 ? double(figures.imported) / figures.seconds : 0.0}};
}

// A fresh database in a temporary directory with the country file loaded.
std::unique_ptr<TestDatabase> openDatabase(const QStringList &args)
{
    const QString cty = optionValue(args, QStringLiteral("--cty"),
                                    QStringLiteral(TUVO_SOURCE_DIR "/tests/data/cty/cty.csv"));
    auto db = std::make_unique<TestDatabase>();
    if (!db->isValid() || !CtyFileLoader::load(cty)) {
        std::fprintf(stderr, "cannot create the database or load the country file %s\n", qPrintable(cty));
        return nullptr;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    // Reads the reference tables and builds the in-memory copy of the country tables, as the
    // running program has done long before an import.
    Data::instance()->lookupDxcc(QStringLiteral("DL1ABC"));
    return db;
}

bool readable(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return true;
    std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
    return false;
}

// The first argument that is neither an option nor an option's value.
QString fileArgument(const QStringList &args)
{
    static const QStringList withValue{QStringLiteral("--cty"), QStringLiteral("--db"), QStringLiteral("--log")};
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (withValue.contains(args.at(i)))
            ++i;
        else if (!args.at(i).startsWith(QLatin1String("--")))
            return args.at(i);
    }
    return QString();
}

// The number of contacts whose contacts_autovalue row differs from what the insert trigger
// stores for their callsign, or -1 when that cannot be told: the callsigns are inserted again
// in a transaction that is rolled back, and the trigger's rows for them compared.
qint64 autovalueDifferences(QString &error)
{
    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction()) {
        error = db.lastError().text();
        return -1;
    }
    QSqlQuery query(db);
    qint64 differing = -1;
    if (query.exec(QStringLiteral("SELECT COALESCE(MAX(id), 0) FROM contacts")) && query.next()) {
        const qint64 lastId = query.value(0).toLongLong();
        query.finish();
        if (query.exec(QStringLiteral("INSERT INTO contacts (callsign) SELECT callsign FROM contacts ORDER BY id"))
            && query.prepare(QStringLiteral(
                "WITH original AS (SELECT id, callsign, ROW_NUMBER() OVER (ORDER BY id) AS k FROM contacts "
                "WHERE id <= :last) "
                "SELECT COUNT(*) FROM original o LEFT JOIN contacts n ON n.id = :last + o.k "
                "LEFT JOIN contacts_autovalue ao ON ao.contactid = o.id "
                "LEFT JOIN contacts_autovalue an ON an.contactid = n.id "
                "WHERE ao.contactid IS NULL OR an.contactid IS NULL OR n.callsign IS NOT o.callsign "
                "OR an.base_callsign IS NOT ao.base_callsign"))) {
            query.bindValue(QStringLiteral(":last"), lastId);
            if (query.exec() && query.next())
                differing = query.value(0).toLongLong();
        }
    }
    if (differing < 0)
        error = query.lastError().text();
    query.finish();
    db.rollback();
    return differing;
}

// The file read once, so that both runs of a comparison find it in the page cache.
void readThrough(const QString &path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.read(1 << 20).isEmpty()) {
        }
    }
}

// A copy of the default connection's database at path (an existing file there is replaced).
bool copyDatabase(const QString &path, QString &error)
{
    QFile::remove(path);
    QSqlQuery query;
    query.prepare(QStringLiteral("VACUUM INTO ?"));
    query.addBindValue(path);
    if (query.exec())
        return true;
    error = query.lastError().text();
    return false;
}

int runImportBench(const QStringList &args)
{
    const QString path = fileArgument(args);
    if (path.isEmpty() || !readable(path))
        return 1;
    const std::unique_ptr<TestDatabase> db = openDatabase(args);
    if (!db)
        return 1;
    QJsonObject result;
    QString error;

    RawInsertFigures raw;
    if (args.contains(QStringLiteral("--vs-raw"))) {
        const QString rawDb = db->dataDir() + QStringLiteral("/raw.db");
        if (!copyDatabase(rawDb, error)) {
            std::fprintf(stderr, "cannot copy the database: %s\n", qPrintable(error));
            return 1;
        }
        readThrough(path);
        raw = rawInsertFile(path, rawDb);
        if (!raw.ran) {
            std::fprintf(stderr, "the raw insert failed: %s\n", qPrintable(raw.error));
            return 1;
        }
        QFile::remove(rawDb);
    }

    const QString logPath = optionValue(args, QStringLiteral("--log"), db->dataDir() + QStringLiteral("/import.log"));
    const ImportFigures figures = importFile(path, logPath);
    if (!figures.ran) {
        std::fprintf(stderr, "cannot write the import log %s\n", qPrintable(logPath));
        return 1;
    }
    result = importJson(figures);
    if (raw.ran) {
        result.insert(QStringLiteral("raw_inserted"), raw.inserted);
        result.insert(QStringLiteral("raw_seconds"), raw.seconds);
        result.insert(QStringLiteral("raw_cpu_seconds"), raw.cpuSeconds);
        result.insert(QStringLiteral("raw_run_cpu_seconds"), raw.runCpuSeconds);
        result.insert(QStringLiteral("ratio"), raw.seconds > 0 ? figures.seconds / raw.seconds : 0.0);
    }

    const qint64 differing = autovalueDifferences(error);
    if (differing < 0) {
        std::fprintf(stderr, "cannot compare the base callsigns: %s\n", qPrintable(error));
        return 1;
    }
    result.insert(QStringLiteral("autovalue_equal"), differing == 0);

    const QString keptDb = optionValue(args, QStringLiteral("--db"));
    if (!keptDb.isEmpty()) {
        if (!copyDatabase(keptDb, error)) {
            std::fprintf(stderr, "cannot keep the database as %s: %s\n", qPrintable(keptDb), qPrintable(error));
            return 1;
        }
        result.insert(QStringLiteral("db"), keptDb);
    }
    if (args.contains(QStringLiteral("--log")))
        result.insert(QStringLiteral("log"), logPath);
    result.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(result);
    return 0;
}

int runImportPeak(const QStringList &args)
{
    const QString path = args.value(0);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "usage: tuvo-bench importpeak FILE (cannot read %s)\n", qPrintable(path));
        return 1;
    }
    const std::unique_ptr<TestDatabase> db = openDatabase(args);
    if (!db)
        return 1;

    QTextStream stream(&file);
    std::unique_ptr<LogFormat> format(LogFormat::open(QStringLiteral("adi"), stream));
    format->setFillMissingDxcc(true);
    format->setDuplicateQSOCallback(&skipDuplicate);
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.dxcc = 503;

    // As the import dialog does: the whole log in one text.
    QString details;
    QTextStream detailsStream(&details, QIODevice::ReadWrite);
    unsigned long warnings = 0, errors = 0;
    QElapsedTimer timer;
    timer.start();
    const unsigned long imported = format->runImport(detailsStream, &profile, &warnings, &errors);
    detailsStream.flush();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    printJson(QJsonObject{{QStringLiteral("file_bytes"), file.size()},
                          {QStringLiteral("records_read"), qint64(format->importedRecordsRead())},
                          {QStringLiteral("imported"), qint64(imported)},
                          {QStringLiteral("warnings"), qint64(warnings)},
                          {QStringLiteral("errors"), qint64(errors)},
                          {QStringLiteral("log_chars"), details.size()},
                          {QStringLiteral("log_lines"), details.count(QLatin1Char('\n'))},
                          {QStringLiteral("seconds"), seconds},
                          {QStringLiteral("peak_rss_mb"), peakRssMb()}});
    return 0;
}

// importpeak on a file, in a process of its own so that its peak is its own; null on failure.
QJsonObject importPeakOf(const QString &path, const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("importpeak"), path};
    const QString cty = optionValue(args, QStringLiteral("--cty"));
    if (!cty.isEmpty())
        arguments << QStringLiteral("--cty") << cty;
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QJsonObject();
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    return QJsonDocument::fromJson(lines.constLast()).object();
}

int runHostileImport(const QStringList &args)
{
    bool ok = false;
    const int records = optionValue(args, QStringLiteral("--records"), QStringLiteral("100000")).toInt(&ok);
    const int hostileMb = optionValue(args, QStringLiteral("--hostile-mb"), QStringLiteral("50")).toInt();
    if (!ok || records < 1 || hostileMb < 1) {
        std::fprintf(stderr, "usage: tuvo-bench hostileimport [--records N] [--hostile-mb M]\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString clean = dir.filePath(QStringLiteral("clean.adi"));
    const QString hostile = dir.filePath(QStringLiteral("hostile.adi"));
    if (!dir.isValid() || runModeQuietly(QStringLiteral("generate"), {QString::number(records), clean}) != 0) {
        std::fprintf(stderr, "cannot generate the clean log\n");
        return 1;
    }
    QFile out(hostile);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(hostile));
        return 1;
    }
    const QByteArray megabyte = QByteArray("<A:>").repeated(1024 * 1024 / 4);
    for (int i = 0; i < hostileMb; ++i) {
        if (out.write(megabyte) != megabyte.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(hostile));
            return 1;
        }
    }
    out.close();

    const QJsonObject cleanFigures = importPeakOf(clean, args);
    const QJsonObject hostileFigures = importPeakOf(hostile, args);
    if (cleanFigures.isEmpty() || hostileFigures.isEmpty()) {
        std::fprintf(stderr, "an import did not run\n");
        return 1;
    }
    const double cleanPeak = cleanFigures.value(QStringLiteral("peak_rss_mb")).toDouble();
    const double hostilePeak = hostileFigures.value(QStringLiteral("peak_rss_mb")).toDouble();
    printJson(QJsonObject{{QStringLiteral("clean"), cleanFigures},
                          {QStringLiteral("hostile"), hostileFigures},
                          {QStringLiteral("peak_ratio"), cleanPeak > 0 ? hostilePeak / cleanPeak : 0.0}});
    return 0;
}

// Writes the whole log; the seconds spent, or a negative number when the export failed.
double exportFile(const QString &type, const QString &path, qint64 &written)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1.0;
    QTextStream stream(&file);
    std::unique_ptr<LogFormat> format(LogFormat::open(type, stream));
    QElapsedTimer timer;
    timer.start();
    written = format->runExport();
    stream.flush();
    file.close();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    return written < 0 || file.error() != QFileDevice::NoError ? -1.0 : seconds;
}

// A column's value as compared: numbers to 14 digits; line breaks as one line feed (ADX writes them so); application
// fields by their values alone, since ADX adds the type "M" that an ADI file left out; with
// ascii, texts as ADI can hold them.
QString comparable(const QString &column, const QVariant &value, bool ascii)
{
    if (value.isNull())
        return QStringLiteral("<null>");
    // SQLite's reading of a decimal text may differ from the number written in the last bit.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 14);
    if (column != QLatin1String("fields")) {
        QString text = ascii ? Data::removeAccents(value.toString()) : value.toString();
        return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    }
    QJsonObject object = QJsonDocument::fromJson(value.toString().toUtf8()).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isObject())
            it.value() = it.value().toObject().value(QLatin1String("value"));
    }
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Compares the contacts with the saved copy, row by row in import order. Returns the number of
// contacts that differ (a missing or extra contact counts as one); the first difference goes to
// firstDifference.
qint64 compareWithOriginal(bool withIntl, QString &firstDifference)
{
    QSqlQuery columnsQuery(QStringLiteral("SELECT name FROM PRAGMA_TABLE_INFO('contacts') WHERE name <> 'id'"));
    QStringList columns;
    while (columnsQuery.next()) {
        const QString name = columnsQuery.value(0).toString();
        if (withIntl || !name.endsWith(QLatin1String("_intl")))
            columns << name;
    }
    QStringList quoted;
    for (const QString &column : std::as_const(columns))
        quoted << QLatin1Char('"') + column + QLatin1Char('"');
    const QString select = QStringLiteral("SELECT %1 FROM %2 ORDER BY start_time, id").arg(quoted.join(QStringLiteral(", ")));
    QSqlQuery original;
    QSqlQuery current;
    original.setForwardOnly(true);
    current.setForwardOnly(true);
    if (!original.exec(select.arg(QStringLiteral("original_contacts"))) || !current.exec(select.arg(QStringLiteral("contacts")))) {
        firstDifference = original.lastError().text() + current.lastError().text();
        return -1;
    }
    qint64 differing = 0;
    while (true) {
        const bool left = original.next();
        const bool right = current.next();
        if (!left && !right)
            break;
        if (left != right) {
            ++differing;
            if (firstDifference.isEmpty())
                firstDifference = left ? QStringLiteral("contact missing") : QStringLiteral("contact added");
            continue;
        }
        for (int i = 0; i < columns.size(); ++i) {
            const QString a = comparable(columns.at(i), original.value(i), !withIntl);
            const QString b = comparable(columns.at(i), current.value(i), !withIntl);
            if (a != b) {
                ++differing;
                if (firstDifference.isEmpty())
                    firstDifference = QStringLiteral("%1: %2 / %3").arg(columns.at(i), a, b);
                break;
            }
        }
    }
    return differing;
}

bool emptyContacts()
{
    QSqlQuery query;
    return query.exec(QStringLiteral("DELETE FROM contacts")) && query.exec(QStringLiteral("VACUUM"));
}

int runRoundtripBench(const QStringList &args)
{
    if (args.isEmpty() || !readable(args.constFirst()))
        return 1;
    const std::unique_ptr<TestDatabase> db = openDatabase(args);
    if (!db)
        return 1;
    const QString dir = db->dataDir();
    const ImportFigures first = importFile(args.constFirst(), dir + QStringLiteral("/import.log"));
    if (!first.ran)
        return 1;
    QJsonObject result{{QStringLiteral("records"), first.records},
                       {QStringLiteral("imported"), first.imported},
                       {QStringLiteral("import_seconds"), first.seconds}};

    // The lookup object stays bound to the database it was made on, so the re-imports go into
    // the same database with its contacts emptied, the imported ones kept aside for comparing.
    QSqlQuery query;
    if (!query.exec(QStringLiteral("CREATE TABLE original_contacts AS SELECT * FROM contacts"))) {
        std::fprintf(stderr, "cannot keep the imported contacts: %s\n", qPrintable(query.lastError().text()));
        return 1;
    }

    // Both exports from the imported contacts, then each file into the emptied table.
    const QStringList types{QStringLiteral("adi"), QStringLiteral("adx")};
    for (const QString &type : types) {
        const QString path = dir + QStringLiteral("/export.") + type;
        qint64 written = 0;
        const double exportSeconds = exportFile(type, path, written);
        if (exportSeconds < 0) {
            std::fprintf(stderr, "cannot export to %s\n", qPrintable(path));
            return 1;
        }
        result.insert(type + QStringLiteral("_exported"), written);
        result.insert(type + QStringLiteral("_bytes"), QFileInfo(path).size());
        result.insert(type + QStringLiteral("_export_seconds"), exportSeconds);
        result.insert(type + QStringLiteral("_export_per_second"), exportSeconds > 0 ? double(written) / exportSeconds : 0.0);
    }
    bool equal = true;
    for (const QString &type : types) {
        const QString path = dir + QStringLiteral("/export.") + type;
        if (!emptyContacts()) {
            std::fprintf(stderr, "cannot empty the contacts\n");
            return 1;
        }
        const ImportFigures again = importFile(path, dir + QStringLiteral("/reimport-") + type + QStringLiteral(".log"));
        if (!again.ran)
            return 1;
        QString firstDifference;
        // ADI carries ASCII only: the "_intl" twins come back as the ASCII text, and so does any
        // other text that held more.
        const bool adx = type == QLatin1String("adx");
        const qint64 differing = compareWithOriginal(adx, firstDifference);
        equal = equal && differing == 0;
        result.insert(type + QStringLiteral("_import_seconds"), again.seconds);
        result.insert(type + QStringLiteral("_imported"), again.imported);
        result.insert(type + QStringLiteral("_equal"), differing == 0);
        result.insert(type + QStringLiteral("_differing"), differing);
        if (!firstDifference.isEmpty())
            result.insert(type + QStringLiteral("_first_difference"), firstDifference);
    }
    result.insert(QStringLiteral("equal"), equal);
    result.insert(QStringLiteral("peak_rss_mb"), peakRssMb());
    printJson(result);
    return 0;
}

} // namespace

TUVO_BENCH_MODE(generate, runGenerate)
TUVO_BENCH_MODE(import, runImportBench)
TUVO_BENCH_MODE(roundtrip, runRoundtripBench)
TUVO_BENCH_MODE(importpeak, runImportPeak)
TUVO_BENCH_MODE(hostileimport, runHostileImport)
