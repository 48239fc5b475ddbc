/*
 * Helpers shared by the benchmark modes. They import an ADIF log into a fresh database with a
 * country file loaded, either from a file named on the command line or from one written first by
 * the generate mode. They also compute medians, percentiles and timings, seed test data (a station
 * profile, reference lists, a Club Log file, a contest), and gather lateness figures into JSON.
 * All database work goes through the default Qt connection that openFreshDatabase prepares, so
 * importBenchLog or importGeneratedLog must run before the seeding helpers.
 */
#include "benchlog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "benchregistry.h"
#include "common/stored.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "service/lovdownloader.h"
#include "common/ctyfileloader.h"
#include "data/data.h"
#include "data/stationprofile.h"
#include "logformat/logformat.h"

// Returns the number of contacts stored, or -1 on failure; every failure except empty args prints
// a line to standard error. The optional beforeLookups runs after the country file is loaded but
// before the first DXCC lookup, and returning false aborts the import.
qint64 importBenchLog(const QTemporaryDir &dir, const QStringList &args, const std::function<bool()> &beforeLookups)
{
    if (args.isEmpty())
        return -1;
    // Debug logging is silenced so that its output does not enter the timings.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QFile file(args.constFirst());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.constFirst()));
        return -1;
    }
    const QString cty = optionValue(args, QStringLiteral("--cty"),
                                    QStringLiteral(TUVO_SOURCE_DIR "/tests/data/cty/cty.csv"));
    if (!openFreshDatabase(dir))
        return -1;
    if (!CtyFileLoader::load(cty)) {
        std::fprintf(stderr, "cannot load the country file %s\n", qPrintable(cty));
        return -1;
    }
    if (beforeLookups && !beforeLookups())
        return -1;
    // Reads the country tables in, as the running program has long done before an import.
    Data::instance()->lookupDxcc(QStringLiteral("DL1ABC"));

    QTextStream stream(&file);
    std::unique_ptr<LogFormat> format(LogFormat::open(QStringLiteral("adi"), stream));
    format->setFillMissingDxcc(true);
    QString importLog;
    QTextStream importLogStream(&importLog);
    unsigned long warnings = 0, errors = 0;
    // A contact that fails to import only adds to errors, so a partial import still returns a
    // positive count.
    format->runImport(importLogStream, nullptr, &warnings, &errors);
    if (errors > 0)
        std::fprintf(stderr, "%lu contacts not imported\n", errors);
    // The result is the table's count, not the number of records read from the file.
    QSqlQuery count;
    if (!count.exec(QStringLiteral("SELECT COUNT(*) FROM contacts")) || !count.next()) {
        std::fprintf(stderr, "cannot count the contacts: %s\n", qPrintable(count.lastError().text()));
        return -1;
    }
    return count.value(0).toLongLong();
}

// The generated log lives in its own temporary directory, removed on return after the import. Only
// --cty is passed on from args; the others belong to the calling mode.
qint64 importGeneratedLog(const QTemporaryDir &dir, int contacts, const QStringList &args)
{
    QTemporaryDir logDir;
    const QString logPath = logDir.filePath(QStringLiteral("log.adi"));
    if (runModeQuietly(QStringLiteral("generate"), {QString::number(contacts), logPath}) != 0)
        return -1;
    QStringList importArgs{logPath};
    const QString cty = optionValue(args, QStringLiteral("--cty"));
    if (!cty.isEmpty())
        importArgs << QStringLiteral("--cty") << cty;
    return importBenchLog(dir, importArgs);
}

// Gives exitCode 2 with a usage line when no file is named, and 1 when the import fails. runs is
// never below 1: with --runs abc, toInt gives 0 and max raises it to 1.
BenchLog openBenchLog(const QTemporaryDir &dir, const QStringList &args, const char *usage, int defaultRuns)
{
    BenchLog log;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: tuvo-bench %s\n", usage);
        log.exitCode = 2;
        return log;
    }
    log.runs = std::max(1, optionValue(args, QStringLiteral("--runs"), QString::number(defaultRuns)).toInt());
    log.contacts = importBenchLog(dir, args);
    if (log.contacts < 0)
        log.exitCode = 1;
    return log;
}

// values is taken by value, so sorting leaves the caller's list alone. An even count averages the
// two middle values: {4, 1, 3, 2} gives 2.5. An empty list gives 0.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2.0;
}

// Nearest rank: index ceil(p·n)−1, clamped into range. For n = 10 and p = 0.95, ceil(9.5) = 10
// gives index 9, the largest value. p = 0 gives −1, clamped to 0.
double percentile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype index = qsizetype(std::ceil(p * double(values.size()))) - 1;
    return values.at(std::clamp<qsizetype>(index, 0, values.size() - 1));
}

// Newest first by start_time. The list is shorter than count when the log is smaller, and empty
// (with a line on standard error) when the query fails.
QList<quint64> newestContactIds(int count)
{
    QList<quint64> ids;
    QSqlQuery newest;
    newest.prepare(QStringLiteral("SELECT id FROM contacts ORDER BY start_time DESC LIMIT :n"));
    newest.bindValue(QStringLiteral(":n"), count);
    if (!newest.exec()) {
        std::fprintf(stderr, "cannot read the contacts: %s\n", qPrintable(newest.lastError().text()));
        return ids;
    }
    while (newest.next())
        ids << newest.value(0).toULongLong();
    return ids;
}

void addBenchStationProfile()
{
    StationProfile profile;
    profile.profile_name = QStringLiteral("bench");
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(profile.profile_name, profile);
    TUVO_STORED(StationProfilesManager::instance()->save());
    TUVO_STORED(StationProfilesManager::instance()->setCurProfile1(profile.profile_name));
}

// All three lists go in one transaction, and the loops stop at the first failed insert, which
// rolls everything back. Codes are distinct per index: summit 1234 becomes S1/AB-234, park 12345
// becomes P1-2345.
bool fillBenchReferences(int summits, int parks, int wwff)
{
    QSqlDatabase db = QSqlDatabase::database();
    db.transaction();
    QSqlQuery query;
    bool ok = query.prepare(QStringLiteral("INSERT INTO sota_summits (summit_code, summit_name, altm) VALUES (?, ?, ?)"));
    for (int i = 0; ok && i < summits; ++i) {
        query.addBindValue(QStringLiteral("S%1/AB-%2").arg(i / 1000).arg(i % 1000, 3, 10, QLatin1Char('0')));
        query.addBindValue(QStringLiteral("Summit %1").arg(i));
        query.addBindValue(500 + i % 3000);
        ok = query.exec();
    }
    // The same query object is prepared again for each table; ok short-circuits the prepare once
    // an earlier insert has failed.
    ok = ok && query.prepare(QStringLiteral("INSERT INTO pota_directory (reference, name) VALUES (?, ?)"));
    for (int i = 0; ok && i < parks; ++i) {
        query.addBindValue(QStringLiteral("P%1-%2").arg(i / 10000).arg(i % 10000, 4, 10, QLatin1Char('0')));
        query.addBindValue(QStringLiteral("Park %1").arg(i));
        ok = query.exec();
    }
    ok = ok && query.prepare(QStringLiteral("INSERT INTO wwff_directory (reference, name) VALUES (?, ?)"));
    for (int i = 0; ok && i < wwff; ++i) {
        query.addBindValue(QStringLiteral("W%1FF-%2").arg(i / 10000).arg(i % 10000, 4, 10, QLatin1Char('0')));
        query.addBindValue(QStringLiteral("Area %1").arg(i));
        ok = query.exec();
    }
    if (!ok) {
        std::fprintf(stderr, "cannot fill the reference lists: %s\n", qPrintable(query.lastError().text()));
        db.rollback();
        return false;
    }
    return db.commit();
}

bool loadBenchClublog(const QString &path)
{
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the Club Log file %s\n", qPrintable(path));
        return false;
    }
    QByteArray xml = input.readAll();
    // Input that begins with the gzip magic bytes is piped through an external gzip -dc. The wait
    // is limited to 60 seconds, and a timeout or a nonzero exit fails the load.
    if (xml.startsWith("\x1f\x8b")) {
        QProcess gunzip;
        gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc")});
        gunzip.write(xml);
        gunzip.closeWriteChannel();
        if (!gunzip.waitForFinished(60000) || gunzip.exitCode() != 0) {
            std::fprintf(stderr, "cannot uncompress the Club Log file %s\n", qPrintable(path));
            return false;
        }
        xml = gunzip.readAllStandardOutput();
    }
    LOVDownloader downloader;
    const LOVDownloader::SourceDefinition source = downloader.source(LOVDownloader::CLUBLOGCTY);
    // The XML is written under the Club Log source's file name in the data directory, truncating
    // any older file, so loadData reads it as a cached download.
    QFile file(LogDatabase::dataDir().filePath(source.fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(xml) != xml.size())
        return false;
    file.close();
    // The spy is attached before loadData, and exactly one finished signal with true as its
    // argument must arrive during that call.
    QSignalSpy finished(&downloader, &LOVDownloader::finished);
    downloader.loadData(source);
    if (finished.count() != 1 || !finished.at(0).at(0).toBool()) {
        std::fprintf(stderr, "the Club Log file %s did not import\n", qPrintable(path));
        return false;
    }
    return true;
}

// Null instead of infinity or NaN when the reference is zero or negative, because JSON cannot hold
// those numbers.
QJsonValue ratioTo(double figure, double reference)
{
    return reference > 0 ? QJsonValue(figure / reference) : QJsonValue(QJsonValue::Null);
}

// Each case records the medians of its worst-lateness samples. The object keeps the largest median
// over all cases for addSummary.
QJsonObject LatenessFigures::addCase(QJsonObject entry, const QList<double> &worstMs, const QList<double> &idleWorstMs)
{
    const double worst = median(worstMs);
    const double idle = median(idleWorstMs);
    m_worstMs = qMax(m_worstMs, worst);
    m_idleWorstMs = qMax(m_idleWorstMs, idle);
    entry.insert(QStringLiteral("worst_lateness_median_ms"), worst);
    entry.insert(QStringLiteral("idle_worst_lateness_median_ms"), idle);
    entry.insert(QStringLiteral("ratio_to_idle"), ratioTo(worst, idle));
    return entry;
}

void LatenessFigures::addSummary(QJsonObject &object) const
{
    object.insert(QStringLiteral("worst_lateness_ms"), m_worstMs);
    object.insert(QStringLiteral("idle_worst_lateness_ms"), m_idleWorstMs);
    object.insert(QStringLiteral("ratio_to_idle"), ratioTo(m_worstMs, m_idleWorstMs));
    object.insert(QStringLiteral("goal_ms"), m_goalMs);
    // Strictly below the goal; a worst lateness equal to the goal does not count.
    object.insert(QStringLiteral("within_goal"), m_worstMs < m_goalMs);
    object.insert(QStringLiteral("load_average"), loadAverage());
}

double elapsedMs(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// With runs ≤ 0 nothing runs, and median of the empty list gives 0.
double medianTimeMs(const std::function<void()> &run, int runs)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times << elapsedMs(run);
    return median(times);
}

bool startBenchContest()
{
    const QString contestId = QStringLiteral("BENCH-CONTEST");
    QSqlQuery query;
    // Tags the newest tenth by id. With MAX(id) = 1000 the subquery gives 1000 − 100 = 900, so ids
    // 901 to 1000 join the contest (integer division).
    query.prepare(QStringLiteral("UPDATE contacts SET contest_id = :contest WHERE id > (SELECT MAX(id) - MAX(id) / 10 FROM contacts)"));
    query.bindValue(QStringLiteral(":contest"), contestId);
    if (!query.exec())
        return false;
    query.prepare(QStringLiteral("SELECT MIN(start_time) FROM contacts WHERE contest_id = :contest"));
    query.bindValue(QStringLiteral(":contest"), contestId);
    if (!query.exec() || !query.next())
        return false;
    TUVO_STORED(LogParam::setContestId(contestId));
    TUVO_STORED(LogParam::setContestDupeType(3));
    // The dupe date is one second before the earliest tagged contact, so every tagged contact
    // falls after it.
    TUVO_STORED(LogParam::setContestDupeDate(QDateTime::fromString(query.value(0).toString(), Qt::ISODate).addSecs(-1)));
    return true;
}

double loadAverage()
{
    // The first field of /proc/loadavg is the one-minute load average; −1 where the file cannot be
    // opened, as off Linux.
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readLine().split(' ').value(0).toDouble();
}
