// The callbook manager with the real HamQTH and QRZ.com clients against a local server that
// plays both services, the passwords in a real Secret Service: the shared cache (pending
// lookups, eviction, emptied by any manager), the primary and the secondary callbook, portable
// callsigns, late answers, silent servers, cancel and new settings, and both services' values
// held to the checks of typed values. No password or session may show in the log or a
// signal's text.

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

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
// Short names for the fixture's two services, passed to setAccount, addStation, script and
// requests throughout.
constexpr auto HamQTH = CallbookFixture::HamQTH;
constexpr auto QRZ = CallbookFixture::QRZ;

// Saved to the credential store once in initTestCase and given to the fixture's accounts in each
// init; cleanup fails the test if either shows up in the log or in any recorded signal text.
const QString hamqthPassword = QStringLiteral("hq-pass&+");
const QString qrzPassword = QStringLiteral("qz-pass =#");
// Appended to the primary's error text only when a secondary callbook is configured; with the
// secondary set to none, as in refusedLoginHandsOnAndDeactivates, the error ends without it.
const QString secondaryNote = QStringLiteral("\nThe secondary callbook will be used");

// What activeChanged told, in order.
QList<bool> states(const QSignalSpy &spy)
{
    // Reads the first argument of each emission as the new active state: one deactivation gives
    // {false}, and no emission gives an empty list, which several tests expect.
    QList<bool> told;
    for (const QList<QVariant> &arguments : spy)
        told.append(arguments.at(0).toBool());
    return told;
}

// Sets only call and qth, with qth "cached", so a result served from such a record can be told
// apart from a server answer; leastRecentlyUsedEvicted fills the cache with these through the
// static cacheResult.
CallbookResponseData answerFor(const QString &call)
{
    CallbookResponseData data;
    data.call = call;
    data.qth = QStringLiteral("cached");
    return data;
}

} // namespace

// Needed so data rows can carry Reply lists and Service values through QTest::addColumn and
// QFETCH.
Q_DECLARE_METATYPE(HttpFixtureServer::Reply)
Q_DECLARE_METATYPE(CallbookFixture::Service)

class TestCallbookManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noCallbook();
    void callbookWithoutAccountIsNotActive_data();
    void callbookWithoutAccountIsNotActive();
    void passwordsReadOnceAfterTheConstructor_data();
    void passwordsReadOnceAfterTheConstructor();
    void askedWhileTheCheckReads_data();
    void askedWhileTheCheckReads();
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
    void answerValuesChecked_data();
    void answerValuesChecked();

private:
    // Writes both callbook settings and then builds a new manager with its own event recorder, so
    // the settings must be set before the manager reads them.
    void configure(const QString &primary, const QString &secondary);
    // A fresh client's first lookup counts two requests here and each later server lookup one
    // more, as answeredAndCached shows with 2 and then 3.
    int requestCount(CallbookFixture::Service service) const { return int(m_fixture->requests(service).size()); }

    // Lives for the whole run; built once in initTestCase and checked for validity there.
    std::unique_ptr<TestDatabase> m_db;
    // Lives for the whole run but is cleared in init, so the key reads and warnings a test counts
    // come from that test.
    std::unique_ptr<LogRecorder> m_log;
    // Built anew for each test; cleanup fails the test if it answered any dialog.
    std::unique_ptr<DialogAnswerer> m_answerer;
    // A local server playing both services, started anew for each test with both accounts and one
    // station each.
    std::unique_ptr<CallbookFixture> m_fixture;
    std::unique_ptr<CallbookManager> m_manager;
    // Records the manager's signals as text such as "result:OK1ABC" or "notFound:K9ZZZ", plus the
    // result records; configure rebuilds it with each manager.
    std::unique_ptr<CallbookEvents> m_events;
};

// Everything here is shared by all tests: the database, the log recorder, and the two passwords
// stored under the user names hquser and qzuser that init gives the fixture.
void TestCallbookManager::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    registerMetaTypes();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
    // Only these two names get a password, so rows using "nopass" find none in the store and rows
    // using "" have no name to look up.
    QVERIFY(HamQTHBase::saveUsernamePassword(QStringLiteral("hquser"), hamqthPassword));
    QVERIFY(QRZBase::saveUsernamePassword(QStringLiteral("qzuser"), qrzPassword));
}

// Each test starts with a fresh server knowing OK1ABC on HamQTH and W1ABC on QRZ.com, the long
// transfer timeout, an empty log, and HamQTH as primary with QRZ.com as secondary.
void TestCallbookManager::init()
{
    m_answerer = std::make_unique<DialogAnswerer>();
    m_fixture = std::make_unique<CallbookFixture>();
    QVERIFY(m_fixture->start());
    m_fixture->setAccount(HamQTH, QStringLiteral("hquser"), hamqthPassword);
    m_fixture->setAccount(QRZ, QStringLiteral("qzuser"), qrzPassword);
    m_fixture->addStation(HamQTH, QStringLiteral("OK1ABC"), {{"callsign", "ok1abc"}, {"qth", "Praha"}});
    m_fixture->addStation(QRZ, QStringLiteral("W1ABC"), {{"call", "w1abc"}, {"addr2", "Boston"}});
    // A static setting shared by every client; silentServerEndsInError lowers it, so it is reset
    // both here and in cleanup.
    OnlineService::setTransferTimeoutMs(60000);
    m_log->clear();
    configure(QStringLiteral("hamqth"), QStringLiteral("qrzcom"));
}

void TestCallbookManager::cleanup()
{
    // The manager goes first so that anything it logs or emits while being destroyed is still
    // covered by the leak check below.
    m_manager.reset();
    // Nothing secret in any log line or signal text, whatever the test did.
    const QString leak = m_events->firstLeak(*m_log, m_fixture->sessions(HamQTH) + m_fixture->sessions(QRZ)
                                                         << hamqthPassword << qrzPassword);
    QVERIFY2(leak.isEmpty(), qPrintable(leak));
    m_events.reset();
    m_fixture.reset();
    // A dialog answered during the test fails it, and its text is shown in the failure message.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
    m_answerer.reset();
    OnlineService::setTransferTimeoutMs(60000);
}

// The recorder holds the old manager's pointer, so it is dropped before that manager is replaced
// and only then rebuilt on the new one.
void TestCallbookManager::configure(const QString &primary, const QString &secondary)
{
    // A failed QVERIFY here returns from configure only; the calling test continues and is marked
    // failed.
    QVERIFY(LogParam::setPrimaryCallbook(primary));
    QVERIFY(LogParam::setSecondaryCallbook(secondary));
    m_events.reset();
    m_manager = std::make_unique<CallbookManager>();
    m_events = std::make_unique<CallbookEvents>(m_manager.get());
}

// Three names that select no callbook: "none", the capitalised "HamQTH" (the setting uses
// "hamqth") and an empty name; each leaves the manager inactive, and each lookup ends with a
// synchronous notFound and no request.
void TestCallbookManager::noCallbook()
{
    // Each manager stays until a later request has come by: one gone could send nothing more.
    std::vector<std::unique_ptr<CallbookManager>> asked;
    for (const QString &name : {QStringLiteral("none"), QStringLiteral("HamQTH"), QString()}) {
        configure(name, name);
        QVERIFY(!m_manager->isActive());
        m_manager->queryCallsign(QStringLiteral("OK1ABC"));
        // Compared straight after the call, so the notFound is emitted inside queryCallsign and
        // not from a later event.
        QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:OK1ABC")});
        asked.push_back(std::move(m_manager));
    }
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    // Three lookups by three managers, and the server saw none.
    QCOMPARE(m_fixture->server().requests().size(), 0);
}

void TestCallbookManager::callbookWithoutAccountIsNotActive_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("user");   // the stored user name; only hquser and qzuser have a password
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<bool>("active");
    // The lookup is asked before any event has run, so before the password check posted by the
    // constructor, or once that has run.
    QTest::addColumn<bool>("askedAtOnce");

    for (const auto &[name, user, callsign] :
         {std::tuple{"hamqth", "hquser", "OK1ABC"}, std::tuple{"qrzcom", "qzuser", "W1ABC"}}) {
        for (const bool atOnce : {false, true}) {
            const char *when = atOnce ? "asked at once" : "asked once checked";
            QTest::addRow("%s: user name and password, %s", name, when) << name << user << callsign << true << atOnce;
            QTest::addRow("%s: no user name, %s", name, when) << name << "" << callsign << false << atOnce;
            // "nopass" is a user name with no stored password, so the manager counts as active by
            // name until the password read says otherwise.
            QTest::addRow("%s: no password, %s", name, when) << name << "nopass" << callsign << false << atOnce;
        }
    }
}

void TestCallbookManager::callbookWithoutAccountIsNotActive()
{
    QFETCH(QString, name);
    QFETCH(QString, user);
    QFETCH(QString, callsign);
    QFETCH(bool, active);
    QFETCH(bool, askedAtOnce);

    const bool hamqth = name == QLatin1String("hamqth");
    // Puts the user name back at scope exit, even after a failed check, since later tests rely on
    // hquser and qzuser.
    const auto restore = qScopeGuard([hamqth] {
        QVERIFY(hamqth ? LogParam::setHamQTHUsername(QStringLiteral("hquser"))
                       : LogParam::setQRZUsername(QStringLiteral("qzuser")));
    });
    QVERIFY(hamqth ? LogParam::setHamQTHUsername(user) : LogParam::setQRZUsername(user));
    // Only a user name without its password changes the state once the password is read.
    const QList<bool> change = user.isEmpty() || active ? QList<bool>() : QList<bool>{false};

    configure(name, QStringLiteral("none"));
    QSignalSpy changed(m_manager.get(), &CallbookManager::activeChanged);
    // The user name decides at once; the password is not read inside the constructor.
    QCOMPARE(m_manager->isActive(), !user.isEmpty());
    if (!askedAtOnce) {
        QCoreApplication::processEvents();   // runs the check the constructor posted
        QCOMPARE(states(changed), change);
        QCOMPARE(m_manager->isActive(), active);
    }

    // Not set up, the lookup ends at once without a request: asked before the check, it runs
    // the check first.
    m_manager->queryCallsign(callsign);
    QCOMPARE(m_manager->isActive(), active);
    QCOMPARE(states(changed), change);
    // Only an active callbook reaches the server, so only then is the answer awaited with waitFor.
    if (active) {
        QVERIFY(m_events->waitFor(1));
        QCOMPARE(m_events->events, QStringList{QStringLiteral("result:") + callsign});
    } else {
        QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:") + callsign});
        // Before the zero request count is read, this round trip gives any queued request the
        // chance to arrive.
        QVERIFY(m_fixture->server().roundTripAfterStoreRead());
        QCOMPARE(m_fixture->server().requests().size(), 0);
    }
    // A lookup asked before the check ran leaves the same state changes as one asked after it,
    // with no second emission.
    QCOMPARE(states(changed), change);

    // The same callbook as secondary, behind none: active only with its account.
    configure(QStringLiteral("none"), name);
    QSignalSpy secondaryChanged(m_manager.get(), &CallbookManager::activeChanged);
    QCOMPARE(m_manager->isActive(), !user.isEmpty());
    // checkAccounts runs the check straight away, before the posted one could run; processEvents
    // runs the posted one. Both paths must end in the same state changes.
    if (askedAtOnce) {
        m_manager->checkAccounts();
    } else {
        QCoreApplication::processEvents();
    }
    QCOMPARE(states(secondaryChanged), change);
    QCOMPARE(m_manager->isActive(), active);
}

void TestCallbookManager::passwordsReadOnceAfterTheConstructor_data()
{
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("secondary");
    QTest::addColumn<QString>("hamqthUser");   // only hquser has a password stored
    QTest::addColumn<bool>("activeByName");    // before the passwords are read
    // Keys are "HamQTH" and "QRZCOM", listed in the order primary then secondary.
    QTest::addColumn<QStringList>("reads");    // the credential store's keys read, in order
    QTest::addColumn<bool>("active");

    const QString hq = QStringLiteral("HamQTH");
    const QString qrz = QStringLiteral("QRZCOM");
    QTest::newRow("HamQTH and QRZ.com with their passwords")
        << "hamqth" << "qrzcom" << "hquser" << true << QStringList{hq, qrz} << true;
    QTest::newRow("HamQTH without its password, QRZ.com with")
        << "hamqth" << "qrzcom" << "nopass" << true << QStringList{hq, qrz} << true;
    QTest::newRow("QRZ.com, HamQTH without its password")
        << "qrzcom" << "hamqth" << "nopass" << true << QStringList{qrz, hq} << true;
    // The user name makes the manager active at first; reading finds no password and it ends
    // inactive, since no secondary is set.
    QTest::newRow("HamQTH alone without its password") << "hamqth" << "none" << "nopass" << true << QStringList{hq}
                                                       << false;
    // With an empty HamQTH user name only QRZCOM is read, yet the manager is active by name
    // because QRZ.com still has its user.
    QTest::newRow("HamQTH without a user name, QRZ.com")
        << "hamqth" << "qrzcom" << "" << true << QStringList{qrz} << true;
    QTest::newRow("HamQTH alone without a user name") << "hamqth" << "none" << "" << false << QStringList{} << false;
    // No callbook chosen: nothing is read even though a HamQTH account exists.
    QTest::newRow("no callbook") << "none" << "none" << "hquser" << false << QStringList{} << false;
}

void TestCallbookManager::passwordsReadOnceAfterTheConstructor()
{
    QFETCH(QString, primary);
    QFETCH(QString, secondary);
    QFETCH(QString, hamqthUser);
    QFETCH(bool, activeByName);
    QFETCH(QStringList, reads);
    QFETCH(bool, active);

    // Restores hquser at scope exit, however the checks end.
    const auto restore = qScopeGuard([] { QVERIFY(LogParam::setHamQTHUsername(QStringLiteral("hquser"))); });
    QVERIFY(LogParam::setHamQTHUsername(hamqthUser));
    QVERIFY(LogParam::setPrimaryCallbook(primary));
    QVERIFY(LogParam::setSecondaryCallbook(secondary));

    // An event posted before the manager is built runs inside its constructor if that runs an
    // event loop, as a read of the credential store does.
    QObject context;
    bool earlierEventRan = false;
    QTimer::singleShot(0, &context, [&earlierEventRan] { earlierEventRan = true; });
    m_log->clear();
    m_events.reset();
    m_manager = std::make_unique<CallbookManager>();
    m_events = std::make_unique<CallbookEvents>(m_manager.get());
    // Still false, so the constructor ran no event loop; the empty key list below confirms no
    // store read happened inside it.
    QVERIFY(!earlierEventRan);
    QCOMPARE(CallbookEvents::credentialStoreKeys(*m_log), QStringList());
    QCOMPARE(m_manager->isActive(), activeByName);
    // New settings before any event ran: the check still due covers the new clients.
    m_manager->initCallbooks();
    QVERIFY(!earlierEventRan);
    QCOMPARE(CallbookEvents::credentialStoreKeys(*m_log), QStringList());

    // Once events run, each chosen callbook with a user name has its password read once.
    QTRY_VERIFY(earlierEventRan);
    // Each key once, e.g. {"QRZCOM", "HamQTH"} when QRZ.com is primary; the initCallbooks call
    // before the events ran did not add a second read.
    QTRY_COMPARE(CallbookEvents::credentialStoreKeys(*m_log), reads);
    QTRY_COMPARE(m_manager->isActive(), active);
    QCoreApplication::processEvents();
    // With the check already done, a further checkAccounts reads nothing again and keeps the
    // state.
    m_manager->checkAccounts();
    QCOMPARE(CallbookEvents::credentialStoreKeys(*m_log), reads);
    QCOMPARE(m_manager->isActive(), active);
    // Account checks by themselves emit none of the lookup signals the recorder keeps.
    QVERIFY(m_events->events.isEmpty());
}

void TestCallbookManager::askedWhileTheCheckReads_data()
{
    QTest::addColumn<QString>("user");   // the HamQTH user name; only hquser has a password stored
    QTest::addColumn<bool>("lookup");    // a lookup asks, or checkAccounts (Update from Callbook)
    QTest::addColumn<bool>("active");

    QTest::newRow("no password, checkAccounts") << "nopass" << false << false;
    QTest::newRow("no password, lookup") << "nopass" << true << false;
    QTest::newRow("password, checkAccounts") << "hquser" << false << true;
    QTest::newRow("password, lookup") << "hquser" << true << true;
}

// The check's read runs events, and what the operator does meanwhile runs inside it: the
// check's answer comes back only after that has returned, so whatever needs it then reads
// for itself.
void TestCallbookManager::askedWhileTheCheckReads()
{
    QFETCH(QString, user);
    QFETCH(bool, lookup);
    QFETCH(bool, active);

    const auto restore = qScopeGuard([] { QVERIFY(LogParam::setHamQTHUsername(QStringLiteral("hquser"))); });
    QVERIFY(LogParam::setHamQTHUsername(user));
    configure(QStringLiteral("hamqth"), QStringLiteral("none"));
    QSignalSpy changed(m_manager.get(), &CallbookManager::activeChanged);
    m_log->clear();

    // Posted after the constructor's check, so delivered inside its read.
    struct Seen
    {
        bool ran = false;
        QStringList readsBefore;
        bool activeBefore = false;
        bool activeAfter = false;
        QStringList events;
    } seen;
    // The manager is the context object, so Qt drops the callback if the manager is destroyed
    // before the timer fires.
    QTimer::singleShot(0, m_manager.get(), [this, lookup, &seen] {
        seen.readsBefore = CallbookEvents::credentialStoreKeys(*m_log);
        seen.activeBefore = m_manager->isActive();
        if (lookup)
            m_manager->queryCallsign(QStringLiteral("OK1ABC"));
        else
            m_manager->checkAccounts();
        seen.activeAfter = m_manager->isActive();
        seen.events = m_events->events;
        seen.ran = true;
    });
    QTRY_VERIFY(seen.ran);
    QCOMPARE(seen.readsBefore, QStringList{QStringLiteral("HamQTH")});   // the check's, still running
    // Still active inside the handler, because the check that is reading has not yet come back
    // with its answer.
    QVERIFY(seen.activeBefore);
    // Already decided before the handler returns: the lookup or checkAccounts read the password
    // itself instead of waiting for the outer read.
    QCOMPARE(seen.activeAfter, active);
    // Exactly one deactivation for "nopass": the outer check's late answer emits nothing further.
    QCOMPARE(states(changed), active ? QList<bool>() : QList<bool>{false});

    if (lookup && active) {
        QVERIFY(m_events->waitFor(1));
        QCOMPARE(m_events->events, QStringList{QStringLiteral("result:OK1ABC")});
    } else if (lookup) {
        QCOMPARE(seen.events, QStringList{QStringLiteral("notFound:OK1ABC")});
    }
    // The check that was reading comes to the same answer; nothing is read again afterwards.
    QCoreApplication::processEvents();
    const QStringList reads = CallbookEvents::credentialStoreKeys(*m_log);
    m_manager->checkAccounts();
    QCOMPARE(CallbookEvents::credentialStoreKeys(*m_log), reads);
    QCOMPARE(m_manager->isActive(), active);
    QCOMPARE(states(changed), active ? QList<bool>() : QList<bool>{false});
    if (!active) {
        // An inactive manager sent nothing, checked after a round trip.
        QVERIFY(m_fixture->server().roundTripAfterStoreRead());
        QCOMPARE(m_fixture->server().requests().size(), 0);
    }
}

void TestCallbookManager::primaryNoneAnswersAtOnceWhileActive()
{
    configure(QStringLiteral("none"), QStringLiteral("hamqth"));
    QVERIFY(m_manager->isActive());
    for (int i = 0; i < 3; ++i) {
        m_manager->queryCallsign(QStringLiteral("OK1ABC"));
        // Each call adds exactly one event before it returns.
        QCOMPARE(m_events->events.size(), i + 1);
        QCOMPARE(m_events->events.last(), QStringLiteral("notFound:OK1ABC"));
    }
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(m_fixture->server().requests().size(), 0);
}

void TestCallbookManager::answeredAndCached()
{
    QVERIFY(m_manager->isActive());
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:OK1ABC")});
    QCOMPARE(m_events->results.at(0).qth, QStringLiteral("Praha"));
    // Two requests for this client's first lookup.
    QCOMPARE(requestCount(HamQTH), 2);

    // Again, from the cache: before the call returns, nothing sent. Keys mind case.
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    // Counted straight after the call: the cached answer is emitted synchronously.
    QCOMPARE(m_events->events.size(), 2);
    QCOMPARE(m_events->results.at(1).qth, QStringLiteral("Praha"));
    // The lower-case callsign misses the cache, so it waits for the server and costs a third
    // request.
    m_manager->queryCallsign(QStringLiteral("ok1abc"));
    QVERIFY(m_events->waitFor(3));
    QCOMPARE(requestCount(HamQTH), 3);
}

void TestCallbookManager::lookupInFlightAnsweredAtOnce()
{
    // With this scripted reply the first lookup stays in flight, leaving its pending mark in the
    // cache.
    m_fixture->script(HamQTH, {Reply{200, QByteArray(), false, {}, true}});
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    // Waits until the request has reached the server, so the pending mark exists before the second
    // ask.
    QTRY_COMPARE(requestCount(HamQTH), 1);

    // The second ask gets the empty pending record at once and sends nothing.
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    // The pending record has no call, so the recorded event is "result:" with an empty callsign.
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:")});
    QVERIFY(m_events->results.at(0).call.isEmpty());
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(requestCount(HamQTH), 1);
    // Ends the lookup still in flight before cleanup; abortEmitsNothing shows that this emits
    // nothing.
    m_manager->abortQuery();
}

void TestCallbookManager::leastRecentlyUsedEvicted()
{
    // With no callbook, only the cache can answer; cacheResult is static and writes into the cache
    // all managers share.
    configure(QStringLiteral("none"), QStringLiteral("none"));
    // Fills the cache with 100 entries, OK1A the oldest and OK100A the newest.
    for (int i = 1; i <= 100; ++i)
        CallbookManager::cacheResult(QStringLiteral("OK%1A").arg(i), answerFor(QStringLiteral("OK%1A").arg(i)));
    // Asking for the oldest makes it the most recently used.
    m_manager->queryCallsign(QStringLiteral("OK1A"));
    QCOMPARE(m_events->events.last(), QStringLiteral("result:OK1A"));

    // Before this insert the order from oldest is OK2A, OK3A, …, OK100A, OK1A; adding OK101A
    // pushes out OK2A, the oldest, and keeps 100 entries.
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
    // Still one event right after the call: the cache no longer answers synchronously.
    QCOMPARE(otherEvents.events.size(), 1);
    QVERIFY(otherEvents.waitFor(2));
    QCOMPARE(otherEvents.events.at(1), QStringLiteral("result:OK1ABC"));
    // Four HamQTH requests: two for the first manager's lookup and two for the other manager's own
    // client asking anew.
    QCOMPARE(requestCount(HamQTH), 4);
}

void TestCallbookManager::secondaryAskedOnce_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QList<Reply>>("primaryReplies");
    QTest::addColumn<QList<Reply>>("secondaryReplies");
    QTest::addColumn<QStringList>("expected");
    // QRZ.com requests: two for a full lookup, one when its first scripted reply fails, none when
    // the primary knows the callsign.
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
    // Each failure is reported, then notFound; with a 500 as its first reply QRZ.com stops after
    // one request.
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

    // The expected error texts quote the full request URL, so %1 becomes the fixture's base URL
    // here.
    for (QString &event : expected)
        event.replace(QStringLiteral("%1"), m_fixture->server().url(QString()));
    m_fixture->script(HamQTH, primaryReplies);
    m_fixture->script(QRZ, secondaryReplies);
    m_manager->queryCallsign(callsign);
    // Waits for exactly the expected number of events; the round trip after it lets any extra
    // event arrive before the comparison.
    QVERIFY(m_events->waitFor(int(expected.size())));
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(m_events->events, expected);
    QCOMPARE(requestCount(QRZ), secondaryRequests);
}

void TestCallbookManager::refusedLoginHandsOnAndDeactivates()
{
    // The server now expects another password than the one stored, so HamQTH's login is refused.
    m_fixture->setAccount(HamQTH, QStringLiteral("hquser"), QStringLiteral("changed"));
    m_manager->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(3));
    QCOMPARE(m_events->events, (QStringList{QStringLiteral("loginFailed:HamQTH"),
                                            QStringLiteral("error:HamQTH - Wrong user name or password") + secondaryNote,
                                            QStringLiteral("result:W1ABC")}));
    // The secondary's full lookup costs two requests.
    QCOMPARE(requestCount(QRZ), 2);
    // The secondary is still there.
    QVERIFY(m_manager->isActive());

    // The refused primary answers at once without a request; the secondary is asked.
    m_manager->queryCallsign(QStringLiteral("W1ABD"));
    QVERIFY(m_events->waitFor(4));
    QCOMPARE(m_events->events.at(3), QStringLiteral("notFound:W1ABD"));
    // HamQTH's count stays at one: after the refusal no further login or lookup is sent.
    QCOMPARE(requestCount(HamQTH), 1);

    // Without a secondary the manager turns inactive.
    configure(QStringLiteral("hamqth"), QStringLiteral("none"));
    QVERIFY(m_manager->isActive());
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(3));
    QCOMPARE(m_events->events, (QStringList{QStringLiteral("loginFailed:HamQTH"),
                                            QStringLiteral("error:HamQTH - Wrong user name or password"),
                                            QStringLiteral("notFound:OK1ABC")}));
    // Inactive once the only configured callbook has refused the login.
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
    // The personal fields of the home record are carried into the portable callsign's answer.
    QCOMPARE(QStringList({partial.nick, partial.name_fmt, partial.email, partial.licyear, partial.image_url}),
             QStringList({"Jan", "Jan Novak", "j@example.org", "1990", "https://example.org/p.jpg"}));
    // The qth, locator, entity and CQ zone are left empty in the portable callsign's answer.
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
    // Two requests: one to start the client, one for OK2XYZ.
    m_manager->queryCallsign(QStringLiteral("OK2XYZ"));
    QVERIFY(m_events->waitFor(1));
    m_events->clear();

    // OK1ABC's answer stalls; meanwhile OK2XYZ is asked anew.
    m_fixture->script(HamQTH, {Reply{200, QByteArray("<HamQTH><search><callsign>ok1abc</callsign><qth>Late</qth></search></HamQTH>"),
                                     true, {}}});
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    // The third request is OK1ABC's, held back by the script until releaseStalled.
    QTRY_COMPARE(requestCount(HamQTH), 3);
    // Emptying the cache also drops OK1ABC's pending mark, so the next ask for OK2XYZ goes to the
    // server as the fourth request.
    CallbookManager::clearCache();
    m_manager->queryCallsign(QStringLiteral("OK2XYZ"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:OK2XYZ")});

    // The late answer, once the client has read it (its log line shows it), is in the cache and
    // has said nothing.
    const auto lateAnswerRead = [this] {
        // The HamQTH client logs the answer body under this category, so the late qth marks that
        // the answer has been read.
        const QList<LogRecorder::Line> lines = m_log->matching(QStringLiteral("tuvo.core.hamqth.runtime"));
        return std::any_of(lines.cbegin(), lines.cend(),
                           [](const LogRecorder::Line &line) { return line.message.contains(QLatin1String("<qth>Late</qth>")); });
    };
    m_fixture->server().releaseStalled();
    QTRY_VERIFY(lateAnswerRead());
    // Still one event: the late answer emitted nothing.
    QCOMPARE(m_events->events.size(), 1);
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    // Answered synchronously from the cache with qth "Late", and the request count stays at four.
    QCOMPARE(m_events->events.size(), 2);
    QCOMPARE(m_events->results.at(1).qth, QStringLiteral("Late"));
    QCOMPARE(requestCount(HamQTH), 4);
}

void TestCallbookManager::silentServerEndsInError()
{
    configure(QStringLiteral("hamqth"), QStringLiteral("none"));
    // Short enough for the scripted silence to end in a timeout within the wait below.
    OnlineService::setTransferTimeoutMs(800);
    m_fixture->script(HamQTH, {Reply{200, QByteArray(), false, {}, true}});
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(2));
    QVERIFY2(m_events->events.at(0).startsWith(QStringLiteral("error:HamQTH - No answer from ")), qPrintable(m_events->events.at(0)));
    // After the timeout error the lookup still ends with notFound.
    QCOMPARE(m_events->events.at(1), QStringLiteral("notFound:OK1ABC"));
    // A timeout does not deactivate the manager, unlike a refused login.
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
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    // Nothing recorded, even after a round trip.
    QCOMPARE(m_events->events, QStringList());
    // The secondary is not asked after an abort either.
    QCOMPARE(requestCount(QRZ), 0);

    // The pending mark went with it.
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:OK1ABC")});
}

void TestCallbookManager::newSettingsDropTheOldClients()
{
    // The HamQTH reply is held until releaseStalled, so the old client still has its first request
    // open when the settings change.
    m_fixture->script(HamQTH, {Reply{200, QByteArray("<HamQTH><session><session_id>x</session_id></session></HamQTH>"), true, {}}});
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    QTRY_COMPARE(requestCount(HamQTH), 1);

    // The old client goes at once: its late answer reaches neither the signals nor the cache.
    QVERIFY(LogParam::setPrimaryCallbook(QStringLiteral("qrzcom")));
    QVERIFY(LogParam::setSecondaryCallbook(QStringLiteral("none")));
    // Replaces the clients with QRZ.com alone and empties the shared cache.
    m_manager->initCallbooks();
    m_fixture->server().releaseStalled();
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(m_events->events, QStringList());
    // Still one HamQTH request: the released answer led the old client to send nothing more.
    QCOMPARE(requestCount(HamQTH), 1);

    m_manager->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:W1ABC")});
    // Not from the cache: asked for, it is looked up anew.
    m_manager->queryCallsign(QStringLiteral("OK1ABC"));
    // Still one event right after the call: with the cache emptied, the lookup goes to the server.
    QCOMPARE(m_events->events.size(), 1);
    QVERIFY(m_events->waitFor(2));
    // QRZ.com, now the only callbook, was given only W1ABC, so OK1ABC is not found.
    QCOMPARE(m_events->events.at(1), QStringLiteral("notFound:OK1ABC"));
}

void TestCallbookManager::answerValuesChecked_data()
{
    QTest::addColumn<CallbookFixture::Service>("service");
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("warned");

    // A field and its element in each service's answer.
    const QHash<QString, QPair<QString, QString>> elements{
        {"cqz", {"cq", "cqzone"}},           {"ituz", {"itu", "ituzone"}},   {"gridsquare", {"grid", "grid"}},
        {"latitude", {"latitude", "lat"}},   {"longitude", {"longitude", "lon"}}, {"dxcc", {"adif", "dxcc"}},
        {"licyear", {"lic_year", "efdate"}}, {"born", {"birth_year", "born"}}, {"name_fmt", {"adr_name", "name_fmt"}},
        {"nick", {"nick", "nickname"}},      {"qth", {"qth", "addr2"}},
    };
    // Row name, field, text as the service sends it (escaped once for XML by the fixture),
    // value of the answer; "" marks a value left out.
    const char *rows[][4] = {
        {"CQ zone letters", "cqz", "abc", ""},
        {"CQ zone 999", "cqz", "999", ""},
        {"CQ zone 0", "cqz", "0", ""},
        {"CQ zone 1", "cqz", "1", "1"},
        {"CQ zone 40", "cqz", "40", "40"},
        {"CQ zone 41", "cqz", "41", ""},
        {"CQ zone -1", "cqz", "-1", ""},
        {"CQ zone 1.5", "cqz", "1.5", ""},
        {"CQ zone with a leading zero", "cqz", "05", "5"},
        {"CQ zone in markup", "cqz", "<b>14</b>", "14"},
        {"ITU zone letters", "ituz", "abc", ""},
        {"ITU zone 999", "ituz", "999", ""},
        {"ITU zone 0", "ituz", "0", ""},
        {"ITU zone 1", "ituz", "1", "1"},
        {"ITU zone 90", "ituz", "90", "90"},
        {"ITU zone 91", "ituz", "91", ""},
        {"locator NOTAGRID", "gridsquare", "NOTAGRID", ""},
        {"locator in markup, no subsquare ZZ", "gridsquare", "<b>JJ00</b>ZZ", ""},
        {"locator JJ00ZZ", "gridsquare", "JJ00ZZ", ""},
        {"locator of 3 characters", "gridsquare", "JO6", ""},
        {"locator of 10 characters", "gridsquare", "JO62QM12AB", ""},
        {"locator in markup", "gridsquare", "<b>JJ00</b>AA", "JJ00AA"},
        {"locator in lower case", "gridsquare", "jo62qm", "JO62QM"},
        {"locator of 8 characters", "gridsquare", "JO62QM12", "JO62QM12"},
        {"latitude 90.5", "latitude", "90.5", ""},
        {"latitude -91", "latitude", "-91", ""},
        {"latitude in words", "latitude", "north", ""},
        {"latitude nan", "latitude", "nan", ""},
        {"latitude -90", "latitude", "-90", "-90"},
        {"latitude 50.08", "latitude", "50.08", "50.08"},
        {"longitude 180.01", "longitude", "180.01", ""},
        {"longitude -181", "longitude", "-181", ""},
        {"longitude inf", "longitude", "inf", ""},
        {"longitude -180", "longitude", "-180", "-180"},
        {"entity unknown", "dxcc", "999", ""},
        {"entity deleted", "dxcc", "81", ""},
        {"entity letters", "dxcc", "abc", ""},
        {"entity 503", "dxcc", "503", "503"},
        {"licence year", "licyear", "1990", "1990"},
        {"licence date", "licyear", "1990-01-01", "1990-01-01"},
        {"licence date of zeros", "licyear", "0000-00-00", ""},
        {"licence date 30 February", "licyear", "1990-02-30", ""},
        {"licence year to come", "licyear", "2999", ""},
        {"licence date to come", "licyear", "2999-01-01", ""},
        {"licence year 1899", "licyear", "1899", ""},
        {"birth year", "born", "1970", "1970"},
        {"birth year to come", "born", "3000", ""},
        {"birth year of two digits", "born", "70", ""},
        {"name with a picture", "name_fmt", "Hans<img src='file:///etc/hostname'> Meier", "Hans Meier"},
        {"name with a line break", "name_fmt", "Hans<br>Meier", "Hans Meier"},
        {"name with a control character reference", "name_fmt", "Hans&#1;Meier", ""},
        {"name with a C1 control character", "name_fmt", "Hans\u0085Meier", ""},
        {"name with a line separator", "name_fmt", "Hans\u2028Meier", ""},
        {"name with escaped markup", "name_fmt", "&lt;b&gt;Hans&lt;/b&gt;", ""},
        {"nick with DEL", "nick", "Jan&#x7f;", ""},
        {"QTH with a placeholder character", "qth", "Praha&#xFFFC;", ""},
        {"QTH in paragraphs", "qth", "<p>Praha</p><p>1</p>", "Praha 1"},
    };
    // Each row is added once for HamQTH and once for QRZ.com, using that service's element name;
    // for example the cqz row sends "cq" to HamQTH and "cqzone" to QRZ.com.
    for (const CallbookFixture::Service service : {HamQTH, QRZ}) {
        for (const auto &row : rows) {
            const QPair<QString, QString> element = elements.value(QLatin1String(row[1]));
            // A value left out is expected to leave one warning line; a kept value, e.g. "05"
            // turned into "5", leaves none.
            const bool warned = QByteArray(row[3]).isEmpty();
            QTest::addRow("%s: %s", service == HamQTH ? "HamQTH" : "QRZ.com", row[0])
                << service << (service == HamQTH ? element.first : element.second) << QString::fromUtf8(row[2])
                << QString::fromLatin1(row[1]) << QString::fromUtf8(row[3]) << warned;
        }
        // The services' "no entity": left out, but no fault.
        QTest::addRow("%s: entity 0", service == HamQTH ? "HamQTH" : "QRZ.com")
            << service << QString::fromLatin1(service == HamQTH ? "adif" : "dxcc") << QStringLiteral("0")
            << QStringLiteral("dxcc") << QString() << false;
    }
}

void TestCallbookManager::answerValuesChecked()
{
    QFETCH(CallbookFixture::Service, service);
    QFETCH(QString, element);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(bool, warned);

    // Only the service under test is configured, so the answer comes from it alone.
    configure(service == HamQTH ? QStringLiteral("hamqth") : QStringLiteral("qrzcom"), QStringLiteral("none"));
    // A station whose only odd value is the one under test; its country shows that the rest of the
    // answer is kept when that value is dropped.
    m_fixture->addStation(service, QStringLiteral("K1XYZ"),
                          {{service == HamQTH ? "callsign" : "call", "k1xyz"}, {"country", "Valid Land"}, {element, text}});
    m_log->clear();
    m_manager->queryCallsign(QStringLiteral("K1XYZ"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:K1XYZ")});
    const QHash<QString, QString> fields = CallbookEvents::fields(m_events->results.at(0));
    QCOMPARE(fields.value(field), expected);
    // No object replacement character survives in the checked value.
    QVERIFY(!fields.value(field).contains(QChar::ObjectReplacementCharacter));
    // The rest of the answer is used.
    QCOMPARE(fields.value(QStringLiteral("country")), QStringLiteral("Valid Land"));

    // One line names the field and the service.
    const QList<LogRecorder::Line> lines = m_log->matching(QStringLiteral("tuvo.service.callbookanswercheck.runtime"));
    QCOMPARE(lines.size(), warned ? 1 : 0);
    if (warned) {
        QVERIFY2(lines.at(0).message.contains(QStringLiteral(" field %1 ").arg(field)), qPrintable(lines.at(0).message));
        const QString name = service == HamQTH ? QStringLiteral("\"HamQTH\"") : QStringLiteral("\"QRZ.com\"");
        QVERIFY2(lines.at(0).message.contains(name), qPrintable(lines.at(0).message));
    }

    // The cache holds the checked answer.
    m_manager->queryCallsign(QStringLiteral("K1XYZ"));
    QCOMPARE(m_events->results.size(), 2);
    QCOMPARE(CallbookEvents::fields(m_events->results.at(1)).value(field), expected);
    // A cache hit logs no new warning: the value was checked once, when the answer was stored.
    QCOMPARE(m_log->matching(QStringLiteral("tuvo.service.callbookanswercheck.runtime")).size(), lines.size());
}

QTEST_MAIN(TestCallbookManager)
#include "tst_callbookmanager.moc"
