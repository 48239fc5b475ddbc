/*
 * Prepares the shared state the QSO form tests run against: the default database connection opened
 * by TestDatabase, the data service, the station, rig and layout profile managers, and LogParam
 * settings. openLog comes first, because the other helpers run queries on the connection it opens.
 * startEmpty and the use* helpers then reset that state for each test case. The serve* helpers
 * start local HttpFixtureServer instances and point download addresses at them; each server lives
 * only as long as the pointer returned for it.
 */
#include "common/formtestsetup.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QTest>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "common/ctyfileloader.h"
#include "common/httpfixtureserver.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "data/stationprofile.h"
#include "service/potaqe.h"

namespace FormTestSetup {

std::unique_ptr<TestDatabase> openLog(const QStringList &beforeData)
{
    auto db = std::make_unique<TestDatabase>();
    if (!db->isValid()) {
        qWarning() << "the test log cannot be opened";
        return nullptr;
    }
    if (!CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv"))) {
        qWarning() << "the country file cannot be loaded";
        return nullptr;
    }
    // These statements run before Data::instance(), so the data service already sees their rows at
    // its start. A failing statement returns null, which also destroys the log just opened.
    for (const QString &statement : beforeData) {
        if (!exec(statement))
            return nullptr;
    }
    if (!Data::instance()) {
        qWarning() << "the data service does not start";
        return nullptr;
    }
    // Callsigns ask the POTA spot cache, which then starts its downloads: no service here.
    TUVO_STORED(LogParam::setPotaActivatorSpotsURL(QStringLiteral("http://127.0.0.1:1/spot/activator")));
    return db;
}

std::unique_ptr<HttpFixtureServer> serveActivators()
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/pota/activators.json"));
    auto server = std::make_unique<HttpFixtureServer>();
    HttpFixtureServer::Reply reply;
    // A missing or empty fixture file leaves the body empty, which is handled like a failed
    // listen.
    reply.body = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (reply.body.isEmpty() || !server->listen()) {
        qWarning() << "the activator list cannot be served";
        return nullptr;
    }
    server->setReply(QStringLiteral("/spot/activator"), reply);
    // url() carries the port that listen() picked, so this must follow a successful listen.
    TUVO_STORED(LogParam::setPotaActivatorSpotsURL(server->url(QStringLiteral("/spot/activator"))));
    // K1ABC on 14.244 MHz is found only after the cache has fetched and parsed the served list.
    const auto known = [] {
        return !PotaQE::instance()->findReferenceId(Callsign(QStringLiteral("K1ABC")), 14.244).reference.isEmpty();
    };
    // Polls every 20 ms while the event loop keeps running, so the download can complete; gives up
    // after 10 seconds.
    QDeadlineTimer deadline(10000);
    while (!known() && !deadline.hasExpired())
        QTest::qWait(20);
    // Asked again after the loop to tell an expired deadline apart from a found reference.
    if (!known()) {
        qWarning() << "the activator list did not arrive";
        return nullptr;
    }
    return server;
}

std::unique_ptr<HttpFixtureServer> serveSolarData()
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/propagation/solardata-noaindex.xml"));
    auto server = std::make_unique<HttpFixtureServer>();
    HttpFixtureServer::Reply reply;
    reply.body = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (reply.body.isEmpty() || !server->listen()) {
        qWarning() << "the solar data cannot be served";
        return nullptr;
    }
    server->setReply(QStringLiteral("/solarxml.php"), reply);
    // Every propagation source is first pointed at the closed port, then only the solar data root
    // is moved to this server, so these two steps must stay in this order.
    noPropagationDownloads();
    TUVO_STORED(LogParam::setSolarDataRootURL(server->url(QString())));
    return server;
}

StationProfile stationInBrno(const QString &callsign, const QString &locator, const QString &operatorCall)
{
    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = callsign;
    profile.locator = locator;
    profile.operator_callsign = operatorCall;
    profile.operator_name = QStringLiteral("Jana");
    profile.qth_name = QStringLiteral("Brno");
    profile.dxcc = 503;
    profile.country = QStringLiteral("Czech Republic");
    profile.cqz = 15;
    profile.ituz = 28;
    profile.sota = QStringLiteral("ok/jm-001");
    return profile;
}

QSqlRecord externalContact(const QString &callsign, const QDateTime &start, const QVariant &freq,
                           const QVariant &band, const QString &mode)
{
    // Starting from the table's own record gives the result every column of contacts; the ones not
    // set below stay null.
    QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
    record.setValue(QStringLiteral("callsign"), callsign);
    record.setValue(QStringLiteral("start_time"), start);
    record.setValue(QStringLiteral("end_time"), start.addSecs(60));
    record.setValue(QStringLiteral("freq"), freq);
    record.setValue(QStringLiteral("band"), band);
    record.setValue(QStringLiteral("mode"), mode);
    return record;
}

QSqlRecord storedRow(const QString &where)
{
    QSqlQuery query;
    // ORDER BY id DESC puts the newest matching row first. A query error and no match both give an
    // empty record.
    if (!query.exec(QStringLiteral("SELECT * FROM contacts WHERE ") + where + QStringLiteral(" ORDER BY id DESC"))
        || !query.next())
        return QSqlRecord();
    return query.record();
}

bool exec(const QString &statement)
{
    QSqlQuery query;
    if (!query.exec(statement)) {
        qWarning() << statement << query.lastError().text();
        return false;
    }
    return true;
}

QString textOf(const QSqlRecord &record, const char *name)
{
    const QVariant value = record.value(QLatin1String(name));
    // A field missing from the record yields an invalid QVariant, which also counts as null here.
    return value.isNull() ? QString() : value.toString();
}

bool startEmpty()
{
    // The trigger is dropped so that a test installing refuse_contacts cannot make inserts fail in
    // later cases.
    if (!exec(QStringLiteral("DELETE FROM contacts")) || !exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_contacts")))
        return false;
    TUVO_STORED(LogParam::setContestId(QString()));
    TUVO_STORED(LogParam::removeContestDupeDate());
    // The cached statuses describe contacts just deleted, so they are cleared too.
    Data::instance()->clearDXCCStatusCache();
    return true;
}

void useStations(const QList<StationProfile> &profiles, const QString &current)
{
    StationProfilesManager *manager = StationProfilesManager::instance();
    // The selection is cleared before the profiles are removed, so no removed profile stays
    // current.
    TUVO_STORED(manager->setCurProfile1(QString()));
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
    for (const StationProfile &profile : profiles)
        manager->addProfile(profile.profile_name, profile);
    // The table refuses a profile without callsign or locator; the form reads the manager.
    static_cast<void>(manager->save());
    // Selection comes after the save, so current is looked up among the stored profiles; an empty
    // current leaves none selected.
    TUVO_STORED(manager->setCurProfile1(current));
}

bool noClubListsAtStart()
{
    TUVO_STORED(LogParam::setEnabledMemberlists({}));
    // Only the address step decides the result; the member list step is wrapped in TUVO_STORED
    // instead.
    return LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"), QString());
}

void noPropagationDownloads()
{
    // Port 1 on the loopback address, where nothing listens, makes each download fail without
    // resolving a host name.
    const QString closed = QStringLiteral("http://127.0.0.1:1");
    // QVERIFY returns from this function at the first failure and records it in the running test,
    // so later addresses stay unchanged.
    QVERIFY(LogParam::setSolarBannerRootURL(closed));
    QVERIFY(LogParam::setSolarDataRootURL(closed));
    QVERIFY(LogParam::setAuroraForecastRootURL(closed));
    QVERIFY(LogParam::setMufStationsRootURL(closed));
    QVERIFY(LogParam::setDxTrendRootURL(closed));
}

StationProfile stationAt(const QString &name, const QString &locator)
{
    StationProfile profile;
    profile.profile_name = name;
    // Only the callsign and locator are set, the two fields the station table requires.
    profile.callsign = QStringLiteral("OK1TST");
    profile.locator = locator;
    return profile;
}

void useHomeStation()
{
    useStations({stationAt(QStringLiteral("Home"), QStringLiteral("JN89"))}, QStringLiteral("Home"));
}

bool useRigs(const QList<RigProfile> &profiles, const QString &current)
{
    RigProfilesManager *manager = RigProfilesManager::instance();
    // Unlike useStations, the results of clearing, saving and selecting are kept and reported
    // together; removals are not checked.
    const bool cleared = manager->setCurProfile1(QString());
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
    for (const RigProfile &profile : profiles)
        manager->addProfile(profile.profile_name, profile);
    const bool saved = manager->save();
    const bool selected = manager->setCurProfile1(current);
    return cleared && saved && selected;
}

void useClassicLayout()
{
    MainLayoutProfilesManager *manager = MainLayoutProfilesManager::instance();
    TUVO_STORED(manager->setCurProfile1(QString()));
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
}

void useLayout(const QList<int> &rowA)
{
    MainLayoutProfilesManager *manager = MainLayoutProfilesManager::instance();
    // Starts from the classic layout, so every row other than row_A keeps its classic fields.
    MainLayoutProfile layout = MainLayoutProfile::getClassicLayout();
    layout.profile_name = QStringLiteral("form");
    layout.row_A = rowA;
    manager->addProfile(layout.profile_name, layout);
    TUVO_STORED(manager->setCurProfile1(layout.profile_name));
}

} // namespace FormTestSetup
