// tuvo-bench membership [--contacts N] [--members N] [--worked PERCENT] [--queries N]
// [--statuses N]: the club membership service on a large log: three generated member lists
// fetched from a local server and imported, the club lookup of every spot and decode, and the
// club status of a callsign that is in all three clubs, from the request to the answer (wall
// time, and the process's processor time, which a loaded machine does not stretch as much).
// --worked is the share of each list's members that are in the log (25 by default: with about
// three contacts per callsign, each club then covers 15 % of a log of 100,000).
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>

#include "benchregistry.h"
#include "common/httpfixtureserver.h"
#include "common/stored.h"
#include "core/logparam.h"
#include "service/membershipqe.h"

namespace {

const QStringList bands{QStringLiteral("160m"), QStringLiteral("80m"), QStringLiteral("40m"), QStringLiteral("20m"),
                        QStringLiteral("15m"),  QStringLiteral("10m")};
const QStringList modes{QStringLiteral("CW"), QStringLiteral("SSB"), QStringLiteral("FT8"), QStringLiteral("RTTY")};
const QStringList prefixes{QStringLiteral("OK"), QStringLiteral("DL"), QStringLiteral("G"),  QStringLiteral("F"),
                           QStringLiteral("SP"), QStringLiteral("K"),  QStringLiteral("JA"), QStringLiteral("VK")};
const QString inAllClubs = QStringLiteral("OK1ALL");

// The i-th of many distinct callsigns.
QString callsign(int i)
{
    return prefixes.at(i % prefixes.size()) + QString::number(i / prefixes.size() % 10)
           + QChar(u'A' + (i / 80) % 26) + QChar(u'A' + (i / 2080) % 26) + QChar(u'A' + (i / 54080) % 26);
}

bool fillLog(int contacts, int callsigns)
{
    QSqlDatabase db = QSqlDatabase::database();
    QRandomGenerator random(20260412);
    if (!db.transaction())
        return false;
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, qsl_rcvd, lotw_qsl_rcvd) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
    const QDateTime start(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < contacts; ++i) {
        const QString call = i % 500 == 0 ? inAllClubs : callsign(random.bounded(callsigns));
        query.addBindValue(random.bounded(10) == 0 ? call + QStringLiteral("/P") : call);
        query.addBindValue(start.addSecs(qint64(i) * 1800).toString(Qt::ISODate));
        query.addBindValue(bands.at(random.bounded(int(bands.size()))));
        query.addBindValue(modes.at(random.bounded(int(modes.size()))));
        query.addBindValue(random.bounded(4) == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        query.addBindValue(random.bounded(3) == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        if (!query.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

// A member list: the given share of its members from the log's callsigns, the others never worked.
QByteArray memberList(int club, int members, int callsigns, int workedPercent)
{
    QRandomGenerator random(club);
    QByteArray list = "#CLUB" + QByteArray::number(club) + " 3\ncallsign,id,from,to\n";
    list += inAllClubs.toLatin1() + ",1,20100101,20991231\n";
    for (int i = 1; i < members; ++i) {
        const bool worked = int(random.bounded(100)) < workedPercent;
        const int index = worked ? random.bounded(callsigns) : callsigns + club * members + i;
        list += callsign(index).toLatin1() + ',' + QByteArray::number(i + 1) + ",20100101,20991231\n";
    }
    return list;
}

double processCpuMs()
{
    struct rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3
           + usage.ru_stime.tv_usec / 1e3;
}

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

int runMembershipBench(const QStringList &args)
{
    const int contacts = optionValue(args, QStringLiteral("--contacts"), QStringLiteral("100000")).toInt();
    const int members = std::max(2, optionValue(args, QStringLiteral("--members"), QStringLiteral("20000")).toInt());
    const int queries = std::max(1, optionValue(args, QStringLiteral("--queries"), QStringLiteral("5000")).toInt());
    const int statuses = std::max(1, optionValue(args, QStringLiteral("--statuses"), QStringLiteral("21")).toInt());
    const int workedPercent = std::clamp(optionValue(args, QStringLiteral("--worked"), QStringLiteral("25")).toInt(), 0, 100);
    const int callsigns = std::max(100, contacts / 3);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    QTemporaryDir dir;
    if (!openFreshDatabase(dir) || !fillLog(contacts, callsigns))
        return 1;

    HttpFixtureServer server;
    if (!server.listen())
        return 1;
    TUVO_STORED(LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"), server.url(QStringLiteral("/lists/content.csv"))));
    QSqlQuery directory;
    directory.prepare(QStringLiteral("INSERT INTO membership_directory (short_desc, long_desc, filename, last_update, "
                                     "num_records) VALUES (?, ?, ?, '3', ?)"));
    for (int club = 1; club <= 3; ++club) {
        const QString id = QStringLiteral("CLUB%1").arg(club);
        directory.addBindValue(id);
        directory.addBindValue(id);
        directory.addBindValue(id.toLower() + QStringLiteral(".txt"));
        directory.addBindValue(members);
        if (!directory.exec())
            return 1;
        server.setReply(QStringLiteral("/lists/") + id.toLower() + QStringLiteral(".txt"),
                        {200, memberList(club, members, callsigns, workedPercent)});
    }

    MembershipQE service;

    // Each update fetches and imports one more list.
    QList<double> listMs;
    QStringList enabled;
    for (int club = 1; club <= 3; ++club) {
        enabled << QStringLiteral("CLUB%1").arg(club);
        TUVO_STORED(LogParam::setEnabledMemberlists(enabled));
        QElapsedTimer timer;
        timer.start();
        service.updateLists();
        while (service.isDownloading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        listMs << double(timer.nsecsElapsed()) / 1e6;
    }
    int stored = 0;
    {
        QSqlQuery count(QStringLiteral("SELECT COUNT(*) FROM membership"));
        stored = count.next() ? count.value(0).toInt() : -1;
    }

    // Spots and decodes: members, non-members, portable and foreign-prefixed calls.
    QList<double> queryUs;
    int found = 0;
    for (int i = 0; i < queries; ++i) {
        QString call = callsign((i * 7919) % (callsigns * 2));
        if (i % 5 == 0)
            call = QStringLiteral("DL/") + call;
        else if (i % 5 == 1)
            call += QStringLiteral("/P");
        QElapsedTimer timer;
        timer.start();
        found += int(service.query(call).size());
        queryUs << double(timer.nsecsElapsed()) / 1000.0;
    }

    // With the confirmation sources as set, and with eQSL alone counted: the log has no eQSL
    // confirmation, so each club's search for a confirmed slot runs through all the club's
    // contacts on the band in the mode group (the slowest answer).
    QSignalSpy answers(&service, &MembershipQE::clubStatusResult);
    int clubsAnswered = 0;
    const auto measure = [&](QList<double> &wallMs, QList<double> &cpuMs) {
        for (int i = 0; i < statuses; ++i) {
            QElapsedTimer timer;
            timer.start();
            const double cpuBefore = processCpuMs();
            service.asyncQueryDetails(inAllClubs, bands.at(i % bands.size()), modes.at(i % modes.size()));
            if (!answers.wait(10000))
                return false;
            wallMs << double(timer.nsecsElapsed()) / 1e6;
            cpuMs << processCpuMs() - cpuBefore;
            clubsAnswered = int(answers.takeFirst().at(1).value<QMap<QString, ClubStatusQuery::ClubInfo>>().size());
        }
        return true;
    };
    QList<double> statusMs;
    QList<double> statusCpuMs;
    QList<double> unconfirmedWallMs;
    QList<double> unconfirmedCpuMs;
    if (!measure(statusMs, statusCpuMs))
        return 1;
    TUVO_STORED(LogParam::setDxccConfirmedByLotw(false));
    TUVO_STORED(LogParam::setDxccConfirmedByPaper(false));
    TUVO_STORED(LogParam::setDxccConfirmedByEqsl(true));
    if (!measure(unconfirmedWallMs, unconfirmedCpuMs))
        return 1;

    printJson({{QStringLiteral("mode"), QStringLiteral("membership")},
               {QStringLiteral("contacts"), contacts},
               {QStringLiteral("membersPerList"), members},
               {QStringLiteral("workedPercent"), workedPercent},
               {QStringLiteral("membershipRows"), stored},
               {QStringLiteral("listFetchAndImportMsMedian"), median(listMs)},
               {QStringLiteral("listFetchAndImportMsMax"), *std::max_element(listMs.cbegin(), listMs.cend())},
               {QStringLiteral("queries"), queries},
               {QStringLiteral("queryClubsFound"), found},
               {QStringLiteral("queryUsMedian"), median(queryUs)},
               {QStringLiteral("statusRequests"), statuses},
               {QStringLiteral("statusClubs"), clubsAnswered},
               {QStringLiteral("statusMsMedian"), median(statusMs)},
               {QStringLiteral("statusCpuMsMedian"), median(statusCpuMs)},
               {QStringLiteral("statusUnconfirmedMsMedian"), median(unconfirmedWallMs)},
               {QStringLiteral("statusUnconfirmedMsMax"),
                *std::max_element(unconfirmedWallMs.cbegin(), unconfirmedWallMs.cend())},
               {QStringLiteral("statusUnconfirmedCpuMsMedian"), median(unconfirmedCpuMs)},
               {QStringLiteral("peakRssMb"), peakRssMb()}});
    return stored > 0 && clubsAnswered == 3 ? 0 : 1;
}

} // namespace

TUVO_BENCH_MODE(membership, runMembershipBench)
