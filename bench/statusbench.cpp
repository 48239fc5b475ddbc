// tuvo-bench dxccstatus [--contacts N] [--calls N]: the per-spot status work on a large log:
// a DXCC status that the cache does not hold (the query), one it holds, a dupe count under
// each dupe rule, and the band-map guide read of every band-map redraw.
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>

#include "benchregistry.h"
#include "common/stored.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "data/bandmapguide.h"
#include "data/data.h"

namespace {

// Nine bands; every query below picks one by its index modulo the list's size, so the same i
// always asks the same band.
const QStringList bands{QStringLiteral("160m"), QStringLiteral("80m"), QStringLiteral("40m"),
                        QStringLiteral("30m"),  QStringLiteral("20m"), QStringLiteral("17m"),
                        QStringLiteral("15m"),  QStringLiteral("12m"), QStringLiteral("10m")};
// The modes stored in the contacts, while the status and dupe queries below are asked with the
// groups in modeGroups.
const QStringList modes{QStringLiteral("CW"), QStringLiteral("SSB"), QStringLiteral("FT8"),
                        QStringLiteral("RTTY"), QStringLiteral("MFSK")};
const QStringList modeGroups{QStringLiteral("CW"), QStringLiteral("PHONE"), QStringLiteral("DIGITAL"),
                             QStringLiteral("FTx")};
// Entity numbers run from 1 to this count, both in the generated log and in the queries.
constexpr int entities = 340;
// Every tenth generated contact carries this contest id, and it is stored as the current contest
// before the dupe counts.
const QString contestId = QStringLiteral("BENCH-TEST");

// Inserts all contacts in one transaction through one prepared query; a failed insert rolls back
// everything and returns false.
bool fillLog(int contacts)
{
    QSqlDatabase db = QSqlDatabase::database();
    // A fixed seed makes every run fill the same log, so results stay comparable.
    QRandomGenerator random(20260401);
    if (!db.transaction())
        return false;
    QSqlQuery query;
    query.prepare(QStringLiteral(
        "INSERT INTO contacts (callsign, start_time, band, mode, dxcc, my_dxcc, qsl_rcvd,"
        " lotw_qsl_rcvd, contest_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDateTime start(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < contacts; ++i) {
        // Popular entities get most contacts, as in a real log.
        const int entity = 1 + int(std::pow(random.generateDouble(), 3.0) * entities);
        // Calls repeat across the log: i = 2005 with entity 12 gives X12X5, the same call as i = 5
        // with entity 12.
        query.addBindValue(QStringLiteral("X%1X%2").arg(entity).arg(i % 2000));
        // Contacts are 2400 s apart, so 100000 contacts span about 7.6 years from the start date.
        query.addBindValue(start.addSecs(qint64(i) * 2400).toString(Qt::ISODate));
        query.addBindValue(bands.at(random.bounded(int(bands.size()))));
        query.addBindValue(modes.at(random.bounded(int(modes.size()))));
        query.addBindValue(entity);
        // The same entity number as the station profile inserted in runStatusBench.
        query.addBindValue(503);
        // About one contact in four has a paper QSL received and one in three a LoTW confirmation.
        query.addBindValue(random.bounded(4) == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        query.addBindValue(random.bounded(3) == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        query.addBindValue(i % 10 == 0 ? QVariant(contestId) : QVariant());
        if (!query.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// Total nanoseconds divided by 1000 and by the count: 2000 calls taking 50 ms give 25 µs per call.
// The count must not be zero.
template<typename Call>
double microsecondsPerCall(int calls, Call call)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i)
        call(i);
    return double(timer.nsecsElapsed()) / 1000.0 / calls;
}

int runStatusBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    // At least one call, so the per-call division never divides by zero.
    const int calls = std::max(1, optionValue(args, QStringLiteral("--calls"), QStringLiteral("2000")).toInt());
    // Debug messages are silenced so that their output is not part of the timings.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    QTemporaryDir dir;
    if (!openFreshDatabase(dir) || !fillLog(contacts))
        return 1;
    {
        QSqlQuery query;
        if (!query.exec(QStringLiteral("INSERT INTO station_profiles (profile_name, callsign, locator,"
                                       " dxcc, selected) VALUES ('home', 'OK1TST', 'JO70', 503, 1)")))
            return 1;
    }

    double missUs = 0.0;
    double hitUs = 0.0;
    {
        Data data;
        // Steps through the entities by 7, the bands by i and the mode groups by every third i.
        const auto ask = [&data](int i) {
            data.dxccStatus(1 + (i * 7) % entities, bands.at(i % bands.size()),
                            modeGroups.at((i / 3) % modeGroups.size()));
        };
        // Clearing the cache before each call makes every call a query; the clearing itself is
        // inside the timed time.
        missUs = microsecondsPerCall(calls, [&](int i) {
            data.clearDXCCStatusCache();
            ask(i);
        });
        // Loads the cache with the first 50 keys, so each of the 20-fold calls that follow asks
        // one of them again.
        data.clearDXCCStatusCache();
        for (int i = 0; i < 50; ++i)
            ask(i);
        hitUs = microsecondsPerCall(calls * 20, [&](int i) { ask(i % 50); });
    }

    TUVO_STORED(LogParam::setContestId(contestId));
    TUVO_STORED(LogParam::setContestDupeDate(QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC)));
    QJsonObject dupeUs;
    for (int rule = 1; rule <= 3; ++rule) {
        TUVO_STORED(LogParam::setContestDupeType(rule));
        dupeUs.insert(QStringLiteral("rule%1").arg(rule), microsecondsPerCall(calls, [](int i) {
            Data::countDupe(QStringLiteral("X%1X%2").arg(1 + i % entities).arg(i % 2000),
                            bands.at(i % bands.size()), modeGroups.at(i % modeGroups.size()));
        }));
    }

    // Two stored profiles give currentProfile something to read on each of its calls.
    TUVO_STORED(BandmapGuide::saveProfiles({BandmapGuide::exampleProfile(), BandmapGuide::exampleProfile()}));
    const double guideUs = microsecondsPerCall(calls * 10, [](int) { BandmapGuide::currentProfile(); });

    printJson({{QStringLiteral("mode"), QStringLiteral("dxccstatus")},
               {QStringLiteral("contacts"), contacts},
               {QStringLiteral("calls"), calls},
               {QStringLiteral("statusUncachedUsPerCall"), missUs},
               {QStringLiteral("statusCachedUsPerCall"), hitUs},
               {QStringLiteral("countDupeUsPerCall"), dupeUs},
               {QStringLiteral("guideCurrentProfileUsPerCall"), guideUs},
               {QStringLiteral("peakRssMb"), peakRssMb()}});
    {
        // Fetched without opening it; closing here, then dropping this handle at the end of the
        // block, lets removeDatabase find the connection no longer in use.
        QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
    return 0;
}

} // namespace

// Registers runStatusBench as the mode named dxccstatus.
TUVO_BENCH_MODE(dxccstatus, runStatusBench)
