// The callbook manager with the real HamQTH and QRZ.com clients against a local server that
// plays both services, the passwords in a real Secret Service: the shared cache (pending
// lookups, eviction, emptied by any manager), the primary and the secondary callbook, portable
// callsigns, late answers, silent servers, cancel and new settings. No password or session
// may show in the log or a signal's text.

#include <memory>

#include <QTest>

#include "app/startup.h"
#include "callbook/callbookevents.h"
#include "common/callbookfixture.h"
#include "common/dialoganswerer.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "service/callbookmanager.h"
#include "service/hamqth/hamqthbase.h"
#include "service/onlineservice.h"
#include "service/qrzcom/qrzbase.h"

namespace {

using Reply = HttpFixtureServer::Reply;
constexpr auto HamQTH = CallbookFixture::HamQTH;
constexpr auto QRZ = CallbookFixture::QRZ;

const QString hamqthPassword = QStringLiteral("hq-pass&+");
const QString qrzPassword = QStringLiteral("qz-pass =#");
const QString secondaryNote = QStringLiteral("\nThe secondary callbook will be used");

CallbookResponseData answerFor(const QString &call)
{
    CallbookResponseData data;
    data.call = call;
    data.qth = QStringLiteral("cached");
    return data;
}

} // namespace

Q_DECLARE_METATYPE(HttpFixtureServer::Reply)

class TestCallbookManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noCallbook();
    void primaryNoneAnswersAtOnceWhileActive();
    void answeredAndCached();
    void lookupInFlightAnsweredAtOnce();
    void leastRecentlyUsedEvicted();
    void initCallbooksEmptiesEveryManager();
    void secondaryAskedOnce_data();
    void secondaryAskedOnce();
    void refusedLoginHandsOnAndDeactivates();
    void portablePartialMatch();
    void lateAnswerOnlyRefreshesTheCache();
    void silentServerEndsInError();
    void abortEmitsNothing();
    void newSettingsDropTheOldClients();

private:
    void configure(const QString &primary, const QString &secondary);
    int requestCount(CallbookFixture::Service service) const { return int(m_fixture->requests(service).size()); }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<CallbookFixture> m_fixture;
    std::unique_ptr<CallbookManager> m_manager;
    std::unique_ptr<CallbookEvents> m_events;
};

void TestCallbookManager::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    registerMetaTypes();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
    HamQTHBase::saveUsernamePassword(QStringLiteral("hquser"), hamqthPassword);
    QRZBase::saveUsernamePassword(QStringLiteral("qzuser"), qrzPassword);
}

void TestCallbookManager::init()
{
    m_answerer = std::make_unique<DialogAnswerer>();
    m_fixture = std::make_unique<CallbookFixture>();
    QVERIFY(m_fixture->start());
    m_fixture->setAccount(HamQTH, QStringLiteral("hquser"), hamqthPassword);
    m_fixture->setAccount(QRZ, QStringLiteral("qzuser"), qrzPassword);
    m_fixture->addStation(HamQTH, QStringLiteral("OK1ABC"), {{"callsign", "ok1abc"}, {"qth", "Praha"}});
    m_fixture->addStation(QRZ, QStringLiteral("W1ABC"), {{"call", "w1abc"}, {"addr2", "Boston"}});
    OnlineService::setTransferTimeoutMs(60000);
    m_log->clear();
    configure(QStringLiteral("hamqth"), QStringLiteral("qrzcom"));
}

void TestCallbookManager::cleanup()
{
    m_manager.reset();
    // Nothing secret in any log line or signal text, whatever the test did.
    const QString leak = m_events->firstLeak(*m_log, m_fixture->sessions(HamQTH) + m_fixture->sessions(QRZ)
                                                         << hamqthPassword << qrzPassword);
    QVERIFY2(leak.isEmpty(), qPrintable(leak));
    m_events.reset();
    m_fixture.reset();
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
    m_answerer.reset();
    OnlineService::setTransferTimeoutMs(60000);
}

void TestCallbookManager::configure(const QString &primary, const QString &secondary)
{
    LogParam::setPrimaryCallbook(primary);
    LogParam::setSecondaryCallbook(secondary);
    m_events.reset();
    m_manager = std::make_unique<CallbookManager>();
    m_events = std::make_unique<CallbookEvents>(m_manager.get());
}

void TestCallbookManager::noCallbook()
{
    for (const QString &name : {QStringLiteral("none"), QStringLiteral("HamQTH"), QString()}) {
        configure(name, name);
        QVERIFY(!m_manager->isActive());
        m_manager->queryCallsign(QStringLiteral("OK1ABC"));
        QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:OK1ABC")});
    }
    QTest::qWait(50);
    QCOMPARE(m_fixture->server().requests().size(), 0);
}

void TestCallbookManager::primaryNoneAnswersAtOnceWhileActive()
{
    configure(QStringLiteral("none"), QStringLiteral("hamqth"));
    QVERIFY(m_manager->isActive());
    for (int i = 0; i < 3; ++i) {
        m_manager->queryCallsign(QStringLiteral("OK1ABC"));
        QCOMPARE(m_events->events.size(), i + 1);
        QCOMPARE(m_events->events.last(), QStringLiteral("notFound:OK1ABC"));
    }
    QTest::qWait(50);
    QCOMPARE(m_fixture->server().requests().size(), 0);
}

void TestCallbookManager::answeredAndCached()
{
    QVERIFY(m_manager->isActive());
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:OK1ABC")});
    QCOMPARE(m_events->results.at(0).qth, QStringLiteral("Praha"));
    QCOMPARE(requestCount(HamQTH), 2);

    // Again, from the cache: before the call returns, nothing sent. Keys mind case.
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QCOMPARE(m_events->events.size(), 2);
    QCOMPARE(m_events->results.at(1).qth, QStringLiteral("Praha"));
    m_manager->queryCallsign(QStringLiteral("ok1abc"));
    QVERIFY(m_events->waitFor(3));
    QCOMPARE(requestCount(HamQTH), 3);
}

void TestCallbookManager::lookupInFlightAnsweredAtOnce()
{
    m_fixture->script(HamQTH, {Reply{200, QByteArray(), false, {}, true}});
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QTRY_COMPARE(requestCount(HamQTH), 1);

    // The second ask gets the empty pending record at once and sends nothing.
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:")});
    QVERIFY(m_events->results.at(0).call.isEmpty());
    QTest::qWait(100);
    QCOMPARE(requestCount(HamQTH), 1);
    m_manager->abortQuery();
}

void TestCallbookManager::leastRecentlyUsedEvicted()
{
    configure(QStringLiteral("none"), QStringLiteral("none"));
    for (int i = 1; i <= 100; ++i)
        CallbookManager::cacheResult(QStringLiteral("OK%1A").arg(i), answerFor(QStringLiteral("OK%1A").arg(i)));
    // Asking for the oldest makes it the most recently used.
    m_manager->queryCallsign(QStringLiteral("OK1A"));
    QCOMPARE(m_events->events.last(), QStringLiteral("result:OK1A"));

    CallbookManager::cacheResult(QStringLiteral("OK101A"), answerFor(QStringLiteral("OK101A")));
    // OK2A went; asking for it comes last, as its pending mark takes a place of its own.
    const QStringList expected{QStringLiteral("result:OK1A"), QStringLiteral("result:OK3A"),
                               QStringLiteral("result:OK100A"), QStringLiteral("result:OK101A"),
                               QStringLiteral("notFound:OK2A")};
    m_events->clear();
    for (const QString &event : expected)
        m_manager->queryCallsign(event.mid(event.indexOf(QLatin1Char(':')) + 1));
    QCOMPARE(m_events->events, expected);
}

void TestCallbookManager::initCallbooksEmptiesEveryManager()
{
    CallbookManager other;
    CallbookEvents otherEvents(&other);
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));
    // Shared: the other manager has the answer at once.
    other.queryCallsign(QStringLiteral("OK1ABC"));
    QCOMPARE(otherEvents.events, QStringList{QStringLiteral("result:OK1ABC")});

    m_manager->initCallbooks();
    other.queryCallsign(QStringLiteral("OK1ABC"));
    QCOMPARE(otherEvents.events.size(), 1);
    QVERIFY(otherEvents.waitFor(2));
    QCOMPARE(otherEvents.events.at(1), QStringLiteral("result:OK1ABC"));
    QCOMPARE(requestCount(HamQTH), 4);
}

void TestCallbookManager::secondaryAskedOnce_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QList<Reply>>("primaryReplies");
    QTest::addColumn<QList<Reply>>("secondaryReplies");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("secondaryRequests");

    const Reply error500{500, QByteArray("boom"), false, {}};
    QTest::newRow("primary does not know it, secondary does")
        << "W1ABC" << QList<Reply>() << QList<Reply>() << QStringList{"result:W1ABC"} << 2;
    QTest::newRow("neither knows it") << "K9ZZZ" << QList<Reply>() << QList<Reply>() << QStringList{"notFound:K9ZZZ"} << 2;
    QTest::newRow("primary fails, secondary knows it")
        << "W1ABC" << QList<Reply>{error500} << QList<Reply>()
        << QStringList{"error:HamQTH - Error transferring %1/xml.php?u=hquser&p=***MASKED*** - server replied: 500 Error"
                       + secondaryNote,
                       "result:W1ABC"}
        << 2;
    QTest::newRow("both fail") << "W1ABC" << QList<Reply>{error500} << QList<Reply>{error500}
                               << QStringList{"error:HamQTH - Error transferring %1/xml.php?u=hquser&p=***MASKED*** - "
                                              "server replied: 500 Error"
                                                  + secondaryNote,
                                              "error:QRZ.com - Error transferring %1/xml/current/ - server replied: 500 Error",
                                              "notFound:W1ABC"}
                               << 1;
    QTest::newRow("primary knows it") << "OK1ABC" << QList<Reply>() << QList<Reply>() << QStringList{"result:OK1ABC"}
                                      << 0;
}

void TestCallbookManager::secondaryAskedOnce()
{
    QFETCH(QString, callsign);
    QFETCH(QList<Reply>, primaryReplies);
    QFETCH(QList<Reply>, secondaryReplies);
    QFETCH(QStringList, expected);
    QFETCH(int, secondaryRequests);

    for (QString &event : expected)
        event.replace(QStringLiteral("%1"), m_fixture->server().url(QString()));
    m_fixture->script(HamQTH, primaryReplies);
    m_fixture->script(QRZ, secondaryReplies);
    m_manager->queryCallsign(callsign);
    QVERIFY(m_events->waitFor(int(expected.size())));
    QTest::qWait(100);
    QCOMPARE(m_events->events, expected);
    QCOMPARE(requestCount(QRZ), secondaryRequests);
}

void TestCallbookManager::refusedLoginHandsOnAndDeactivates()
{
    m_fixture->setAccount(HamQTH, QStringLiteral("hquser"), QStringLiteral("changed"));
    m_manager->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(3));
    QCOMPARE(m_events->events, (QStringList{QStringLiteral("loginFailed:HamQTH"),
                                            QStringLiteral("error:HamQTH - Wrong user name or password") + secondaryNote,
                                            QStringLiteral("result:W1ABC")}));
    QCOMPARE(requestCount(QRZ), 2);
    // The secondary is still there.
    QVERIFY(m_manager->isActive());

    // The refused primary answers at once without a request; the secondary is asked.
    m_manager->queryCallsign(QStringLiteral("W1ABD"));
    QVERIFY(m_events->waitFor(4));
    QCOMPARE(m_events->events.at(3), QStringLiteral("notFound:W1ABD"));
    QCOMPARE(requestCount(HamQTH), 1);

    // Without a secondary the manager turns inactive.
    configure(QStringLiteral("hamqth"), QStringLiteral("none"));
    QVERIFY(m_manager->isActive());
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(3));
    QCOMPARE(m_events->events, (QStringList{QStringLiteral("loginFailed:HamQTH"),
                                            QStringLiteral("error:HamQTH - Wrong user name or password"),
                                            QStringLiteral("notFound:OK1ABC")}));
    QVERIFY(!m_manager->isActive());
}

void TestCallbookManager::portablePartialMatch()
{
    // HamQTH answers a portable callsign with its home callsign's record.
    m_fixture->addStation(HamQTH, QStringLiteral("DL/OK1ABC/P"),
                          {{"callsign", "ok1abc"}, {"nick", "Jan"}, {"adr_name", "Jan Novak"}, {"email", "j@example.org"},
                           {"qth", "Praha"}, {"grid", "JO70"}, {"adif", "503"}, {"cq", "15"}, {"lic_year", "1990"},
                           {"picture", "https://example.org/p.jpg"}});
    m_manager->queryCallsign(QStringLiteral("DL/OK1ABC/P"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:DL/OK1ABC/P")});
    const CallbookResponseData partial = m_events->results.at(0);
    QCOMPARE(QStringList({partial.nick, partial.name_fmt, partial.email, partial.licyear, partial.image_url}),
             QStringList({"Jan", "Jan Novak", "j@example.org", "1990", "https://example.org/p.jpg"}));
    QCOMPARE(QStringList({partial.qth, partial.gridsquare, partial.dxcc, partial.cqz}), QStringList({"", "", "", ""}));

    // Both entries are cached: the portable one as sent, the home callsign in full.
    const int sent = requestCount(HamQTH);
    m_manager->queryCallsign(QStringLiteral("DL/OK1ABC/P"));
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QCOMPARE(m_events->events.size(), 3);
    QCOMPARE(m_events->results.at(1).call, QStringLiteral("DL/OK1ABC/P"));
    QVERIFY(m_events->results.at(1).qth.isEmpty());
    QCOMPARE(m_events->results.at(2).qth, QStringLiteral("Praha"));
    QCOMPARE(requestCount(HamQTH), sent);
}

void TestCallbookManager::lateAnswerOnlyRefreshesTheCache()
{
    m_fixture->addStation(HamQTH, QStringLiteral("OK2XYZ"), {{"callsign", "ok2xyz"}});
    m_manager->queryCallsign(QStringLiteral("OK2XYZ"));
    QVERIFY(m_events->waitFor(1));
    m_events->clear();

    // OK1ABC's answer stalls; meanwhile OK2XYZ is asked anew.
    m_fixture->script(HamQTH, {Reply{200, QByteArray("<HamQTH><search><callsign>ok1abc</callsign><qth>Late</qth></search></HamQTH>"),
                                     true, {}}});
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QTRY_COMPARE(requestCount(HamQTH), 3);
    CallbookManager::clearCache();
    m_manager->queryCallsign(QStringLiteral("OK2XYZ"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:OK2XYZ")});

    m_fixture->server().releaseStalled();
    QTest::qWait(300);
    QCOMPARE(m_events->events.size(), 1);
    // The late answer went into the cache.
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QCOMPARE(m_events->events.size(), 2);
    QCOMPARE(m_events->results.at(1).qth, QStringLiteral("Late"));
    QCOMPARE(requestCount(HamQTH), 4);
}

void TestCallbookManager::silentServerEndsInError()
{
    configure(QStringLiteral("hamqth"), QStringLiteral("none"));
    OnlineService::setTransferTimeoutMs(800);
    m_fixture->script(HamQTH, {Reply{200, QByteArray(), false, {}, true}});
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(2));
    QVERIFY2(m_events->events.at(0).startsWith(QStringLiteral("error:HamQTH - No answer from ")), qPrintable(m_events->events.at(0)));
    QCOMPARE(m_events->events.at(1), QStringLiteral("notFound:OK1ABC"));
    QVERIFY(m_manager->isActive());

    // Not left pending: asked again, it is looked up.
    OnlineService::setTransferTimeoutMs(60000);
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(3));
    QCOMPARE(m_events->events.at(2), QStringLiteral("result:OK1ABC"));
}

void TestCallbookManager::abortEmitsNothing()
{
    m_fixture->script(HamQTH, {Reply{200, QByteArray(), false, {}, true}});
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QTRY_COMPARE(requestCount(HamQTH), 1);
    m_manager->abortQuery();
    QTest::qWait(200);
    QCOMPARE(m_events->events, QStringList());
    QCOMPARE(requestCount(QRZ), 0);

    // The pending mark went with it.
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:OK1ABC")});
}

void TestCallbookManager::newSettingsDropTheOldClients()
{
    m_fixture->script(HamQTH, {Reply{200, QByteArray("<HamQTH><session><session_id>x</session_id></session></HamQTH>"), true, {}}});
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QTRY_COMPARE(requestCount(HamQTH), 1);

    // The old client goes at once: its late answer reaches neither the signals nor the cache.
    LogParam::setPrimaryCallbook(QStringLiteral("qrzcom"));
    LogParam::setSecondaryCallbook(QStringLiteral("none"));
    m_manager->initCallbooks();
    m_fixture->server().releaseStalled();
    QTest::qWait(300);
    QCOMPARE(m_events->events, QStringList());
    QCOMPARE(requestCount(HamQTH), 1);

    m_manager->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:W1ABC")});
}

QTEST_MAIN(TestCallbookManager)
#include "tst_callbookmanager.moc"
