// The propagation downloads against a local server speaking each provider's format: what is
// requested, what a reply changes, which signals it gives, when values stop being current, the
// resends after failures and the DX-trend cycle.

#include <memory>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "common/filesizelimit.h"
#include "common/formtestsetup.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/memorypeak.h"
#include "common/scopedanswerlimits.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "propagation/propagationfixtures.h"
#include "service/propconditions.h"

using namespace PropagationFixtures;

namespace {

const QString kRuntime = QStringLiteral("tuvo.core.conditions.runtime");
const QString kBanner = QStringLiteral("/solar101vhf.php");
const QString kSolarXml = QStringLiteral("/solarxml.php");
const QString kAurora = QStringLiteral("/json/ovation_aurora_latest.json");
const QString kMuf = QStringLiteral("/api/stations.json?maxage=2700");
const QStringList kContinents = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};

QString dxTrendTarget(const QString &continent)
{
    return QStringLiteral("/v2/heatmap/%1/15").arg(continent);
}

using Point = GenericValueMap<double>::MapPoint;

QList<QList<double>> triples(const QList<Point> &points)
{
    QList<QList<double>> result;
    for (const Point &point : points)
        result << QList<double>{point.longitude, point.latitude, point.value};
    return result;
}

} // namespace

class TestPropConditions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void constructionRequests();
    void bannerStoredThroughTemporaryFile();
    void replyStatus_data();
    void replyStatus();
    void solarData_data();
    void solarData();
    void notNumbersKeepTheLastReading();
    void solarDataRejected_data();
    void solarDataRejected();
    void auroraPoints();
    void auroraBadJsonEmptiesTheMap();
    void mufPoints();
    void validity_data();
    void validity();
    void resendsAfterFailures();
    void dxTrendComplete();
    void dxTrendTimedOut();
    void dxTrendOnDestruction();
    void redirectedReplyMatchesNoAddress();
    void answersPastTheLimitsKeepTheValues_data();
    void answersPastTheLimitsKeepTheValues();

private:
    std::unique_ptr<PropConditions> make();
    QList<HttpFixtureServer::Request> requestsFor(const QString &target) const;
    void serve(const QString &target, const HttpFixtureServer::Reply &reply);
    // The resend and give-up lines of the target's failures.
    QList<LogRecorder::Line> failuresOf(const QString &target) const;

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<HttpFixtureServer> m_server;
    PropConditions::Schedule m_schedule;
    QDateTime m_now;
};

void TestPropConditions::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
}

void TestPropConditions::cleanupTestCase()
{
    m_log.reset();
    m_db.reset();
}

// Every endpoint at a closed port, where it fails at once and its resend lies beyond the test;
// serve() moves one to the local server.
void TestPropConditions::init()
{
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
    FormTestSetup::noPropagationDownloads();
    m_schedule = PropConditions::Schedule();
    m_schedule.retryStepMs = 60000;
    m_now = QDateTime::currentDateTime();
    m_schedule.now = [this] { return m_now; };
    QFile::remove(PropConditions::solarSummaryFile());
    m_log->clear();
}

void TestPropConditions::serve(const QString &target, const HttpFixtureServer::Reply &reply)
{
    m_server->setReply(target, reply);
    const QString root = m_server->url(QString());
    if (target == kBanner)
        QVERIFY(LogParam::setSolarBannerRootURL(root));
    else if (target == kSolarXml)
        QVERIFY(LogParam::setSolarDataRootURL(root + QLatin1Char('/')));   // a trailing slash is not doubled
    else if (target == kAurora)
        QVERIFY(LogParam::setAuroraForecastRootURL(root));
    else if (target == kMuf)
        QVERIFY(LogParam::setMufStationsRootURL(root));
    else if (target.startsWith(QLatin1String("/v2/heatmap/")))
        QVERIFY(LogParam::setDxTrendRootURL(root));
}

QList<LogRecorder::Line> TestPropConditions::failuresOf(const QString &target) const
{
    QList<LogRecorder::Line> result;
    for (const LogRecorder::Line &line : m_log->matching(kRuntime))
        if ((line.message.startsWith(QLatin1String("Scheduled URL request resend"))
             || line.message.startsWith(QLatin1String("Propagation - detected consecutive errors from")))
            && line.message.contains(target))
            result << line;
    return result;
}

void TestPropConditions::cleanup()
{
    m_server.reset();
}

std::unique_ptr<PropConditions> TestPropConditions::make()
{
    return std::make_unique<PropConditions>(m_schedule);
}

QList<HttpFixtureServer::Request> TestPropConditions::requestsFor(const QString &target) const
{
    QList<HttpFixtureServer::Request> result;
    for (const HttpFixtureServer::Request &request : m_server->requests())
        if (request.target == target.toUtf8())
            result << request;
    return result;
}

// Four downloads and one DX trend per continent, each saying who asks.
void TestPropConditions::constructionRequests()
{
    for (const QString &target : {kBanner, kSolarXml, kAurora, kMuf})
        serve(target, HttpFixtureServer::Reply{204, QByteArray(), false, {}, false});
    for (const QString &continent : kContinents)
        serve(dxTrendTarget(continent), HttpFixtureServer::Reply{204, QByteArray(), false, {}, false});
    auto conditions = make();
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 11, 10000);
    QStringList targets;
    for (const HttpFixtureServer::Request &request : m_server->requests()) {
        targets << QString::fromUtf8(request.target);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Tuvo/" TUVO_VERSION));
    }
    QStringList expected = {kBanner, kSolarXml, kAurora, kMuf};
    for (const QString &continent : kContinents)
        expected << dxTrendTarget(continent);
    targets.sort();
    expected.sort();
    QCOMPARE(targets, expected);
}

// The banner replaces the stored file whole; a write that fails leaves the previous one.
void TestPropConditions::bannerStoredThroughTemporaryFile()
{
    const QByteArray first("GIF89a first banner");
    serve(kBanner, ok(first));
    auto conditions = make();
    QSignalSpy updated(conditions.get(), &PropConditions::conditionsUpdated);
    QVERIFY(updated.wait(10000));
    QFile stored(PropConditions::solarSummaryFile());
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), first);
    stored.close();

    serve(kBanner, ok(QByteArray("GIF89a second banner, larger than the disk allows")));
    {
        FileSizeLimit limit(quint64(first.size()) + 4);
        QVERIFY(limit.isValid());
        conditions->update();
        QVERIFY(updated.wait(10000));
    }
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), first);
    QCOMPARE(QFile::exists(PropConditions::solarSummaryFile() + QStringLiteral(".new")), false);
}

void TestPropConditions::replyStatus_data()
{
    QTest::addColumn<QString>("root");   // empty: the local server
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("success");

    QTest::newRow("200") << QString() << 200 << true;
    QTest::newRow("204 without a body") << QString() << 204 << true;
    QTest::newRow("299") << QString() << 299 << true;
    QTest::newRow("300") << QString() << 300 << false;
    QTest::newRow("404") << QString() << 404 << false;
    QTest::newRow("500") << QString() << 500 << false;
    QTest::newRow("no status, no error") << QStringLiteral("data:text/plain,") << 0 << false;
    QTest::newRow("connection refused") << QStringLiteral("http://127.0.0.1:1") << 0 << false;
}

// Any 2xx status is a success (the banner gives only conditionsUpdated); an error, another
// status or none at all is a failure, which gives no signal and is resent.
void TestPropConditions::replyStatus()
{
    QFETCH(QString, root);
    QFETCH(int, status);
    QFETCH(bool, success);

    serve(kBanner, HttpFixtureServer::Reply{status, status == 204 ? QByteArray() : QByteArray("GIF89a"), false, {}, false});
    if (!root.isEmpty())
        QVERIFY(LogParam::setSolarBannerRootURL(root));
    auto conditions = make();
    QSignalSpy updated(conditions.get(), &PropConditions::conditionsUpdated);
    QTRY_VERIFY_WITH_TIMEOUT(!updated.isEmpty() || !failuresOf(kBanner).isEmpty(), 10000);
    QVERIFY(m_server->roundTrip());
    QCOMPARE(updated.size(), success ? 1 : 0);
    QCOMPARE(failuresOf(kBanner).size(), success ? 0 : 1);
    QCOMPARE(QFile::exists(PropConditions::solarSummaryFile()), success);
}

void TestPropConditions::solarData_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("signalsInOrder");
    QTest::addColumn<QVariant>("flux");   // invalid: not current
    QTest::addColumn<QVariant>("aIndex");
    QTest::addColumn<QVariant>("kIndex");

    QTest::newRow("all three, padded")
        << "solardata.xml" << QStringList{"A", "K", "flux", "conditions"} << QVariant(152) << QVariant(7)
        << QVariant(2.33);
    QTest::newRow("only the K index") << "solardata-kindex.xml" << QStringList{"K", "conditions"} << QVariant()
                                      << QVariant() << QVariant(3.0);
    QTest::newRow("texts that are no numbers")
        << "solardata-notnumbers.xml" << QStringList{"conditions"} << QVariant() << QVariant() << QVariant();
}

// Each index present is read and announced, then the whole update; an index whose text is no
// number is no reading at all.
void TestPropConditions::solarData()
{
    QFETCH(QString, file);
    QFETCH(QStringList, signalsInOrder);
    QFETCH(QVariant, flux);
    QFETCH(QVariant, aIndex);
    QFETCH(QVariant, kIndex);

    serve(kSolarXml, ok(fixture(file)));
    auto conditions = make();
    QStringList seen;
    connect(conditions.get(), &PropConditions::AIndexUpdated, this, [&seen] { seen << "A"; });
    connect(conditions.get(), &PropConditions::KIndexUpdated, this, [&seen] { seen << "K"; });
    connect(conditions.get(), &PropConditions::fluxUpdated, this, [&seen] { seen << "flux"; });
    connect(conditions.get(), &PropConditions::conditionsUpdated, this, [&seen] { seen << "conditions"; });
    QTRY_VERIFY_WITH_TIMEOUT(seen.contains("conditions"), 10000);
    QCOMPARE(seen, signalsInOrder);

    QCOMPARE(conditions->isFluxValid(), flux.isValid());
    QCOMPARE(conditions->isAIndexValid(), aIndex.isValid());
    QCOMPARE(conditions->isKIndexValid(), kIndex.isValid());
    if (flux.isValid())
        QCOMPARE(conditions->getFlux(), flux.toInt());
    if (aIndex.isValid())
        QCOMPARE(conditions->getAIndex(), aIndex.toInt());
    if (kIndex.isValid())
        QCOMPARE(conditions->getKIndex(), kIndex.toDouble());
}

// A later document whose texts are no numbers leaves the values and their age as they were.
void TestPropConditions::notNumbersKeepTheLastReading()
{
    serve(kSolarXml, ok(fixture(QStringLiteral("solardata.xml"))));
    const QDateTime readAt = m_now;
    auto conditions = make();
    QSignalSpy updated(conditions.get(), &PropConditions::conditionsUpdated);
    QVERIFY(updated.wait(10000));

    m_now = readAt.addSecs(600);
    serve(kSolarXml, ok(fixture(QStringLiteral("solardata-notnumbers.xml"))));
    conditions->update();
    QVERIFY(updated.wait(10000));
    QCOMPARE(conditions->getFlux(), 152);
    QCOMPARE(conditions->getAIndex(), 7);
    QCOMPARE(conditions->getKIndex(), 2.33);
    m_now = readAt.addSecs(1199);
    QVERIFY(conditions->isFluxValid() && conditions->isAIndexValid() && conditions->isKIndexValid());
    m_now = readAt.addSecs(1200);
    QVERIFY(!conditions->isFluxValid() && !conditions->isAIndexValid() && !conditions->isKIndexValid());
}

void TestPropConditions::solarDataRejected_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("warning");

    QTest::newRow("does not parse") << "solardata-broken.xml" << "Cannot parse response from ";
    QTest::newRow("no solardata") << "solar-nosolardata.xml" << "Cannot find solardata in ";
}

// A document that is not what the provider sends is reported and changes nothing, without even
// the general update.
void TestPropConditions::solarDataRejected()
{
    QFETCH(QString, file);
    QFETCH(QString, warning);

    serve(kSolarXml, ok(fixture(file)));
    auto conditions = make();
    QSignalSpy updated(conditions.get(), &PropConditions::conditionsUpdated);
    QSignalSpy kIndex(conditions.get(), &PropConditions::KIndexUpdated);
    QTRY_VERIFY_WITH_TIMEOUT(!m_log->matching(kRuntime, warning).isEmpty(), 10000);
    QVERIFY(m_log->matching(kRuntime, warning).constFirst().message.contains(m_server->url(kSolarXml)));
    QCOMPARE(updated.size(), 0);
    QCOMPARE(kIndex.size(), 0);
    QVERIFY(!conditions->isKIndexValid());
}

// Empty cells (value 0) and malformed ones are not kept; longitudes stay as given.
void TestPropConditions::auroraPoints()
{
    serve(kAurora, ok(fixture(QStringLiteral("aurora.json"))));
    auto conditions = make();
    QSignalSpy aurora(conditions.get(), &PropConditions::auroraMapUpdated);
    QSignalSpy updated(conditions.get(), &PropConditions::conditionsUpdated);
    QVERIFY(aurora.wait(10000));
    QTRY_COMPARE(updated.size(), 1);
    QCOMPARE(triples(conditions->getAuroraPoints()),
             (QList<QList<double>>{{350, 65, 4}, {10, 66, 10}, {200, 67, 10.5}}));
    QVERIFY(conditions->isAuroraMapValid());
}

// A document that does not parse empties the map and so makes it stale; the update still counts.
void TestPropConditions::auroraBadJsonEmptiesTheMap()
{
    serve(kAurora, ok(fixture(QStringLiteral("aurora.json"))));
    auto conditions = make();
    QSignalSpy aurora(conditions.get(), &PropConditions::auroraMapUpdated);
    QSignalSpy updated(conditions.get(), &PropConditions::conditionsUpdated);
    QVERIFY(aurora.wait(10000));
    QVERIFY(conditions->isAuroraMapValid());

    serve(kAurora, ok(QByteArray("{\"coordinates\": [[1, 2, 3]")));
    conditions->update();
    QTRY_COMPARE_WITH_TIMEOUT(updated.size(), 2, 10000);
    QCOMPARE(aurora.size(), 1);
    QVERIFY(conditions->getAuroraPoints().isEmpty());
    QVERIFY(!conditions->isAuroraMapValid());
}

// Coordinates come as text: a number reads as 0; a station without a MUF is not kept.
void TestPropConditions::mufPoints()
{
    serve(kMuf, ok(fixture(QStringLiteral("muf.json"))));
    auto conditions = make();
    QSignalSpy muf(conditions.get(), &PropConditions::mufMapUpdated);
    QVERIFY(muf.wait(10000));
    QCOMPARE(triples(conditions->getMufPoints()),
             (QList<QList<double>>{{-105.2, 40.1, 14.6}, {15.5, 49.9, 7.4}, {0, 35.7, 21.0}}));
    QVERIFY(conditions->isMufMapValid());
}

void TestPropConditions::validity_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QList<int>>("validAtSecs");   // ages at which the check holds
    QTest::addColumn<QList<int>>("staleAtSecs");

    const QList<int> valid = {0, 1, 600, 1198, 1199};
    const QList<int> stale = {1200, 1201, 3600};
    QTest::newRow("flux") << "flux" << fixture(QStringLiteral("solardata.xml")) << valid << stale;
    QTest::newRow("A index") << "A" << fixture(QStringLiteral("solardata.xml")) << valid << stale;
    QTest::newRow("K index") << "K" << fixture(QStringLiteral("solardata.xml")) << valid << stale;
    QTest::newRow("aurora") << "aurora" << fixture(QStringLiteral("aurora.json")) << valid << stale;
    QTest::newRow("muf") << "muf" << fixture(QStringLiteral("muf.json")) << valid << stale;
    QTest::newRow("aurora of zero cells") << "aurora" << QByteArray("{\"coordinates\": [[1, 2, 0], [3, 4, 0]]}")
                                          << QList<int>() << QList<int>{0, 1, 1199};
    QTest::newRow("muf of no stations") << "muf" << QByteArray("[]") << QList<int>() << QList<int>{0, 1199};
}

// A value is current for less than 1200 s after it was read; a map also needs a point.
void TestPropConditions::validity()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, body);
    QFETCH(QList<int>, validAtSecs);
    QFETCH(QList<int>, staleAtSecs);

    const bool solar = what == QLatin1String("flux") || what == QLatin1String("A") || what == QLatin1String("K");
    serve(solar ? kSolarXml : what == QLatin1String("aurora") ? kAurora : kMuf, ok(body));
    const QDateTime readAt = m_now;
    auto conditions = make();
    QSignalSpy updated(conditions.get(), &PropConditions::conditionsUpdated);
    QVERIFY(updated.wait(10000));

    const auto check = [&] {
        if (what == QLatin1String("flux"))
            return conditions->isFluxValid();
        if (what == QLatin1String("A"))
            return conditions->isAIndexValid();
        if (what == QLatin1String("K"))
            return conditions->isKIndexValid();
        if (what == QLatin1String("aurora"))
            return conditions->isAuroraMapValid();
        return conditions->isMufMapValid();
    };
    for (int secs : validAtSecs) {
        m_now = readAt.addSecs(secs);
        QVERIFY2(check(), qPrintable(QString::number(secs)));
    }
    for (int secs : staleAtSecs) {
        m_now = readAt.addSecs(secs);
        QVERIFY2(!check(), qPrintable(QString::number(secs)));
    }
}

// A failing address is asked again after one, two and three steps, then no more; a success
// starts the count anew.
void TestPropConditions::resendsAfterFailures()
{
    m_schedule.retryStepMs = 400;
    QList<qint64> arrivals;
    QElapsedTimer clock;
    clock.start();
    bool answer = false;
    // Under a root of its own, so that the handler and not the silent default answers.
    QVERIFY(LogParam::setSolarDataRootURL(m_server->url(QStringLiteral("/retry"))));
    m_server->setHandler(QStringLiteral("/retry") + kSolarXml, [&](const HttpFixtureServer::Request &) {
        arrivals << clock.elapsed();
        return answer ? ok(fixture(QStringLiteral("solardata.xml"))) : HttpFixtureServer::Reply{503, "busy", false, {}, false};
    });

    auto conditions = make();
    // The resends come 0.4, 0.8 and 1.2 s apart; the wait only catches a hang.
    QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 4, 10 * 6 * m_schedule.retryStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_log->matching(kRuntime, "Propagation - detected consecutive errors from").isEmpty(), 5000);
    for (int n = 1; n <= 3; ++n) {
        const qint64 gap = arrivals.at(n) - arrivals.at(n - 1);
        QVERIFY2(gap >= n * m_schedule.retryStepMs - 50, qPrintable(QStringLiteral("resend %1 after %2 ms").arg(n).arg(gap)));
    }
    QTest::qWait(5 * m_schedule.retryStepMs);
    QCOMPARE(arrivals.size(), 4);

    // The periodic update still asks; its success resets the count.
    answer = true;
    QSignalSpy flux(conditions.get(), &PropConditions::fluxUpdated);
    conditions->update();
    QVERIFY(flux.wait(10000));
    answer = false;
    conditions->update();
    QTRY_COMPARE_WITH_TIMEOUT(arrivals.size(), 7, 10000);   // the failure and its first resend
}

// Seven answers within the time limit give one trend holding every continent.
void TestPropConditions::dxTrendComplete()
{
    for (const QString &continent : kContinents)
        serve(dxTrendTarget(continent), ok(fixture(QStringLiteral("dxtrend-%1.json").arg(continent))));
    auto conditions = make();
    QSignalSpy finalized(conditions.get(), &PropConditions::dxTrendFinalized);
    QVERIFY(finalized.wait(10000));
    QTest::qWait(200);
    QCOMPARE(finalized.size(), 1);
    const auto trend = finalized.first().first().value<PropConditions::DxTrend>();
    QStringList keys = trend.keys();
    keys.sort();
    QCOMPARE(keys, kContinents);
    QCOMPARE(trend.value("EU").value("NA").value("20m"), 15);
    QCOMPARE(trend.value("EU").value("NA").value("40m"), 3);
    QCOMPARE(trend.value("EU").value("EU").value("15m"), 1);
    QCOMPARE(trend.value("SA").value("SA").value("15m"), 1);
}

// One continent missing at the time limit: it is aborted and the cycle ends with nothing.
void TestPropConditions::dxTrendTimedOut()
{
    m_schedule.dxTrendTimeoutMs = 1500;
    for (const QString &continent : kContinents)
        serve(dxTrendTarget(continent), continent == QLatin1String("OC")
                                            ? silent()
                                            : ok(fixture(QStringLiteral("dxtrend-%1.json").arg(continent))));
    auto conditions = make();
    QSignalSpy finalized(conditions.get(), &PropConditions::dxTrendFinalized);
    QSignalSpy updated(conditions.get(), &PropConditions::conditionsUpdated);
    QTRY_COMPARE_WITH_TIMEOUT(updated.size(), 6, 10000);
    QCOMPARE(finalized.size(), 0);
    QVERIFY(finalized.wait(10000));
    QCOMPARE(finalized.size(), 1);
    QVERIFY(finalized.first().first().value<PropConditions::DxTrend>().isEmpty());
    // The aborted request failed and waits for its resend.
    QTRY_COMPARE(failuresOf(QStringLiteral("/OC/15")).size(), 1);
}

// An object that goes away ends its cycle with an empty trend.
void TestPropConditions::dxTrendOnDestruction()
{
    for (const QString &continent : kContinents)
        serve(dxTrendTarget(continent), silent());
    auto conditions = make();
    // The network layer opens six connections to one server at a time; the seventh waits.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->requests().size(), 6, 10000);
    QSignalSpy finalized(conditions.get(), &PropConditions::dxTrendFinalized);
    conditions.reset();
    QCOMPARE(finalized.size(), 1);
    QVERIFY(finalized.first().first().value<PropConditions::DxTrend>().isEmpty());
}

// A reply reports the address it ended at: after a redirect it is none of the four downloads,
// so it only counts as an update.
void TestPropConditions::redirectedReplyMatchesNoAddress()
{
    serve(kSolarXml, HttpFixtureServer::Reply{302, QByteArray(), false,
                                                           {{"Location", "/moved/solarxml.php"}}, false});
    m_server->setReply(QStringLiteral("/moved/solarxml.php"), ok(fixture(QStringLiteral("solardata.xml"))));
    auto conditions = make();
    QSignalSpy updated(conditions.get(), &PropConditions::conditionsUpdated);
    QSignalSpy flux(conditions.get(), &PropConditions::fluxUpdated);
    QVERIFY(updated.wait(10000));
    QCOMPARE(requestsFor(QStringLiteral("/moved/solarxml.php")).size(), 1);
    QCOMPARE(flux.size(), 0);
    QVERIFY(!conditions->isFluxValid());
}

Q_DECLARE_METATYPE(HttpFixtureServer::Reply)

// An aurora grid that does not end, trickles on, is larger than propagation data may be
// (announced or not) or breaks off is a failed download: the map in use stays current, and an
// answer stopped past a limit is told once, not at every resend or update, until the address
// answers again.
void TestPropConditions::answersPastTheLimitsKeepTheValues_data()
{
    QTest::addColumn<HttpFixtureServer::Reply>("reply");
    QTest::addColumn<int>("overallMs");   // the overall time of propagation data; 0: as it is
    QTest::addColumn<QString>("error");   // the status line; empty: none

    const QByteArray grid = fixture(QStringLiteral("aurora.json"));
    const QString tooLarge = QStringLiteral("Propagation data not updated: The answer of 127.0.0.1 is larger than 1 MiB");
    HttpFixtureServer::Reply endless = ok(grid.left(100));
    endless.fillerBytes = -1;
    QTest::newRow("endless") << endless << 0 << tooLarge;
    HttpFixtureServer::Reply announced = ok(grid.left(100));
    announced.fillerBytes = 64 * 1024 * 1024;
    QTest::newRow("64 MiB announced") << announced << 0 << tooLarge;
    HttpFixtureServer::Reply unannounced = ok(grid.left(100));
    unannounced.fillerBytes = 3 * 1024 * 1024;
    unannounced.unannounced = true;
    QTest::newRow("3 MiB not announced") << unannounced << 0 << tooLarge;
    HttpFixtureServer::Reply trickle = ok(grid.left(100));
    trickle.fillerBytes = 100000;
    trickle.dripMs = 20;
    QTest::newRow("trickling past the overall time")
        << trickle << 1500 << QStringLiteral("Propagation data not updated: 127.0.0.1 did not complete its answer within 1.5 s");
    HttpFixtureServer::Reply broken = ok(grid);
    broken.cut = true;
    QTest::newRow("broken off in transfer") << broken << 0 << QString();
}

void TestPropConditions::answersPastTheLimitsKeepTheValues()
{
    QFETCH(HttpFixtureServer::Reply, reply);
    QFETCH(int, overallMs);
    QFETCH(QString, error);

    const ScopedAnswerLimits limits(OnlineService::AnswerKind::Propagation, 1024 * 1024, overallMs);

    serve(kAurora, ok(fixture(QStringLiteral("aurora.json"))));
    auto conditions = make();
    QSignalSpy aurora(conditions.get(), &PropConditions::auroraMapUpdated);
    QSignalSpy errors(conditions.get(), &PropConditions::errorOccurred);
    QVERIFY(aurora.wait(10000));
    const QList<QList<double>> inUse = triples(conditions->getAuroraPoints());
    QCOMPARE(inUse.size(), 3);

    // Two updates that fail alike.
    serve(kAurora, reply);
    const double startMb = resetMemoryPeak();
    for (int round = 1; round <= 2; ++round) {
        conditions->update();
        QTRY_COMPARE_WITH_TIMEOUT(failuresOf(kAurora).size(), round, 20000);
    }
    const double peakMb = memoryPeakMb();
    QCOMPARE(aurora.size(), 1);
    QCOMPARE(triples(conditions->getAuroraPoints()), inUse);
    QVERIFY(conditions->isAuroraMapValid());
    QCOMPARE(errors.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) {
        QVERIFY2(errors.constFirst().constFirst().toString().startsWith(error),
                 qPrintable(errors.constFirst().constFirst().toString()));
    }
    if (startMb >= 0 && reply.fillerBytes != 0)
        QVERIFY2(peakMb - startMb < 64, qPrintable(QStringLiteral("the peak grew by %1 MiB").arg(peakMb - startMb)));

    // Once the address answered, the next such answer is told again.
    serve(kAurora, ok(fixture(QStringLiteral("aurora.json"))));
    conditions->update();
    QTRY_COMPARE_WITH_TIMEOUT(aurora.size(), 2, 10000);
    serve(kAurora, reply);
    conditions->update();
    QTRY_COMPARE_WITH_TIMEOUT(failuresOf(kAurora).size(), 3, 20000);
    QCOMPARE(errors.size(), error.isEmpty() ? 0 : 2);
}

QTEST_GUILESS_MAIN(TestPropConditions)
#include "tst_propconditions.moc"
