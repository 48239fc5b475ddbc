// The HamQTH callbook against a local server that plays its XML interface: the login and the
// lookup it queues, the answer's elements, the service's errors, refused and missing
// credentials, cancel, failed and silent servers; the password in a real Secret Service. No
// password or session id may show in the log (at full debug verbosity) or in a signal's text.

#include <memory>

#include <QNetworkReply>
#include <QTest>

#include "callbook/callbookevents.h"
#include "common/callbookfixture.h"
#include "common/dialoganswerer.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "core/startup.h"
#include "service/hamqth/hamqthcallbook.h"
#include "service/onlineservice.h"

namespace {

using Reply = HttpFixtureServer::Reply;
using Items = QList<QPair<QString, QString>>;
constexpr CallbookFixture::Service service = CallbookFixture::HamQTH;

// The user name and password carry characters that must be percent-encoded in a URL query (plus,
// at, space, ampersand, equals, hash, percent), so the login target shows whether each one is
// escaped.
const QString user = QStringLiteral("op+1@x");
const QString password = QStringLiteral("s3cret+x &=#%");

// Wraps content in the root element of a HamQTH XML answer, so scripted replies look like the
// service's own.
QByteArray hamqth(const QByteArray &content)
{
    return "<?xml version=\"1.0\"?><HamQTH version=\"2.8\">" + content + "</HamQTH>";
}

} // namespace

// Lets Reply be a QTest data column, which failures_data and QFETCH need.
Q_DECLARE_METATYPE(HttpFixtureServer::Reply)

class TestHamQTHCallbook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstLookupLogsInThenLooksUp();
    void elements_data();
    void elements();
    void refusedPassword();
    void missingCredentials_data();
    void missingCredentials();
    void notFoundKeepsTheLogin();
    void otherErrorLogsOut();
    void answerWithoutRecordOrError();
    void loginAnswerWithoutSession();
    void secondRequestWhileOneIsInFlight();
    void cancelReportsNothing();
    void failures_data();
    void failures();

private:
    void makeClient();
    QList<HttpFixtureServer::Request> requests() const { return m_fixture->requests(service); }

    // m_events watches m_client, so the two are always rebuilt together by makeClient.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<CallbookFixture> m_fixture;
    std::unique_ptr<HamQTHCallbook> m_client;
    std::unique_ptr<CallbookEvents> m_events;
};

void TestHamQTHCallbook::initTestCase()
{
    // The credential store names its entries after the application.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    // Registers the application's meta types before any client exists, as the application's
    // startup does.
    registerMetaTypes();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
}

void TestHamQTHCallbook::init()
{
    // Each test gets a fresh server, account and client, so sessions, scripts and request lists
    // never carry over from the test before.
    m_answerer = std::make_unique<DialogAnswerer>();
    m_fixture = std::make_unique<CallbookFixture>();
    QVERIFY(m_fixture->start());
    m_fixture->setAccount(service, user, password);
    m_fixture->addStation(service, QStringLiteral("OK1ABC"), {{"callsign", "ok1abc"}, {"nick", "Jan"}, {"qth", "Praha"}});
    // The fixture's account and the stored credentials match here; tests that refuse a login
    // change only one side.
    HamQTHBase::saveUsernamePassword(user, password);
    // failures shortens the timeout, and a failing QVERIFY there returns before its own reset, so
    // it is set again here and in cleanup.
    OnlineService::setTransferTimeoutMs(60000);
    // Clearing the log lets cleanup's leak check and the log searches see only this test's lines.
    m_log->clear();
    makeClient();
}

void TestHamQTHCallbook::cleanup()
{
    // The client goes first, so whatever it logs or emits while being destroyed is inside the leak
    // check below.
    m_client.reset();
    // Nothing secret in any log line or signal text, whatever the test did.
    const QString leak = m_events->firstLeak(*m_log, m_fixture->sessions(service) << password);
    QVERIFY2(leak.isEmpty(), qPrintable(leak));
    m_events.reset();
    m_fixture.reset();
    // No credential store call may end in an error box.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
    m_answerer.reset();
    OnlineService::setTransferTimeoutMs(60000);
}

void TestHamQTHCallbook::makeClient()
{
    // A new client starts logged out, with no session and no refused password remembered.
    m_client = std::make_unique<HamQTHCallbook>();
    m_events = std::make_unique<CallbookEvents>(m_client.get());
}

void TestHamQTHCallbook::firstLookupLogsInThenLooksUp()
{
    QCOMPARE(m_client->getDisplayName(), QStringLiteral("HamQTH"));
    m_fixture->addStation(service, QStringLiteral("DL/OK1ABC/P"), {{"callsign", "dl/ok1abc/p"}, {"qth", "Berlin"}});

    // A callsign with a prefix and a suffix checks that the slashes reach the lookup as they are.
    m_client->queryCallsign(QStringLiteral("DL/OK1ABC/P"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:DL/OK1ABC/P")});
    QCOMPARE(m_events->results.at(0).qth, QStringLiteral("Berlin"));

    // Exactly a login, then the lookup of the queued callsign.
    QCOMPARE(requests().size(), 2);
    // Request 0 is the login; the lookup of the queued callsign follows only after the session id
    // arrives.
    const HttpFixtureServer::Request login = requests().at(0);
    QCOMPARE(login.method, QByteArray("GET"));
    // Worked example: "op+1@x" becomes "op%2B1%40x" and "s3cret+x &=#%" becomes
    // "s3cret%2Bx%20%26%3D%23%25"; a raw ampersand or hash here would cut the password short.
    QCOMPARE(login.target, QByteArray("/xml.php?u=op%2B1%40x&p=s3cret%2Bx%20%26%3D%23%25"));
    QCOMPARE(CallbookFixture::items(service, login), (Items{{"u", user}, {"p", password}}));
    const HttpFixtureServer::Request lookup = requests().at(1);
    QCOMPARE(lookup.method, QByteArray("GET"));
    QCOMPARE(lookup.target,
             "/xml.php?id=" + m_fixture->session(service).toUtf8() + "&callsign=DL/OK1ABC/P&prg=Tuvo");
    QCOMPARE(CallbookFixture::items(service, lookup),
             (Items{{"id", m_fixture->session(service)}, {"callsign", "DL/OK1ABC/P"}, {"prg", "Tuvo"}}));

    // The login is kept: the next callsign is one lookup.
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:OK1ABC"));
    QCOMPARE(requests().size(), 3);
    // Two lookups, one session: the second query reused the id instead of logging in again.
    QCOMPARE(m_fixture->sessions(service).size(), 1);
}

void TestHamQTHCallbook::elements_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // Each row gives the HamQTH element, its text as the service sends it, the result field it
    // should fill and the value expected there; for example " ok1abc " is trimmed and upper-cased
    // to "OK1ABC".
    const char *rows[][4] = {
        {"callsign", " ok1abc ", "call", "OK1ABC"},
        {"nick", "Jan", "nick", "Jan"},
        {"qth", "Praha", "qth", "Praha"},
        {"grid", "jo70fc", "gridsquare", "JO70FC"},
        {"qsl_via", "dl1abc", "qsl_via", "DL1ABC"},
        {"cq", "15", "cqz", "15"},
        {"itu", "28", "ituz", "28"},
        {"dok", "b01", "dok", "B01"},
        {"iota", "eu-001", "iota", "EU-001"},
        {"email", "Jan@Example.org", "email", "Jan@Example.org"},
        {"adif", "503", "dxcc", "503"},
        {"adr_name", "Jan Novak", "name_fmt", "Jan Novak"},
        {"adr_street1", "Dlouha 1", "addr1", "Dlouha 1"},
        {"us_state", "MA", "us_state", "MA"},
        {"adr_zip", "11000", "zipcode", "11000"},
        {"country", "Czech Republic", "country", "Czech Republic"},
        {"latitude", "50.08", "latitude", "50.08"},
        {"longitude", "14.42", "longitude", "14.42"},
        {"county", "Essex", "county", "Essex"},
        {"lic_year", "1990", "licyear", "1990"},
        {"utc_offset", "-1", "utcoffset", "-1"},
        {"eqsl", "Y", "eqsl", "Y"},
        {"qsl", "N", "pqsl", "N"},
        {"birth_year", "1970", "born", "1970"},
        {"lotw", "Y", "lotw", "Y"},
        {"web", "https://example.org", "url", "https://example.org"},
        {"picture", "https://example.org/p.jpg", "image_url", "https://example.org/p.jpg"},
        // Markup and entities of the value itself are read as HTML.
        {"nick", "  Tom &amp; <b>Jerry</b> ", "nick", "Tom & Jerry"},
        {"adr_name", "Ji&#345;&iacute;", "name_fmt", "Jiří"},
        // The picture comes over HTTPS; only a leading scheme is rewritten.
        {"picture", "http://example.org/p.jpg", "image_url", "https://example.org/p.jpg"},
        {"picture", "http://example.org/http/photo-http.jpg", "image_url", "https://example.org/http/photo-http.jpg"},
        {"picture", "ftp://example.org/http.jpg", "image_url", "ftp://example.org/http.jpg"},
        // Names HamQTH does not give in these fields, and elements it does not know.
        {"fname", "Jan", "fname", ""},
        {"name", "Novak", "lname", ""},
        {"unknown", "x", "qth", ""},
    };
    for (const auto &row : rows)
        QTest::addRow("%s %s", row[0], row[1]) << row[0] << row[1] << row[2] << row[3];
}

void TestHamQTHCallbook::elements()
{
    QFETCH(QString, element);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    CallbookFixture::Elements station{{"callsign", "ok2xyz"}};
    // Every station needs a callsign; when the row tests the callsign itself, it replaces the
    // default one instead of adding a second.
    if (element == QLatin1String("callsign"))
        station = {{element, text}};
    else
        station.append({element, text});
    // The text is sent as the service sends it: escaped once for XML.
    m_fixture->addStation(service, QStringLiteral("OK2XYZ"), station);

    m_client->queryCallsign(QStringLiteral("OK2XYZ"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->results.size(), 1);
    const CallbookResponseData data = m_events->results.at(0);
    const QHash<QString, QString> fields = CallbookEvents::fields(data);
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), expected);
    // Nothing else was filled.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // The call field is always filled from the callsign element, so only it may hold a value
        // besides the field under test.
        if (it.key() != field && it.key() != QLatin1String("call"))
            QVERIFY2(it.value().isEmpty(), qPrintable(it.key()));
    }
}

void TestHamQTHCallbook::refusedPassword()
{
    // The server now expects a different password than the one stored, so the login is refused.
    m_fixture->setAccount(service, user, QStringLiteral("another"));
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(2));
    // A refused login reports two events: loginFailed, then an error carrying the service's text.
    QCOMPARE(m_events->events,
             (QStringList{QStringLiteral("loginFailed"), QStringLiteral("error:Wrong user name or password")}));
    QCOMPARE(requests().size(), 1);

    // The refused password is not sent again: answered at once, nothing sent.
    m_events->clear();
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    // Compared straight after the call, with no wait: the answer is emitted at once, without a
    // request.
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:OK1ABC")});
    // A new user name with the same password does not lift it either.
    HamQTHBase::saveUsernamePassword(QStringLiteral("other"), password);
    m_client->queryCallsign(QStringLiteral("OK1ABD"));
    QCOMPARE(m_events->events.last(), QStringLiteral("notFound:OK1ABD"));
    // The pause gives any stray request time to reach the server before the count is checked.
    QTest::qWait(100);
    QCOMPARE(requests().size(), 1);

    // A changed password is tried.
    m_fixture->setAccount(service, user, QStringLiteral("another"));
    HamQTHBase::saveUsernamePassword(user, QStringLiteral("another"));
    m_events->clear();
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:OK1ABC")});
    // Both sides now hold the new password: the third request is a fresh login and the fourth the
    // lookup, but the old refused login also counts, giving 3 in all.
    QCOMPARE(requests().size(), 3);
    // Restores the stored password that init and the other tests expect.
    HamQTHBase::saveUsernamePassword(user, password);
}

void TestHamQTHCallbook::missingCredentials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("secret");

    // Each row leaves one half of the credentials empty.
    QTest::newRow("no user name") << QString() << password;
    QTest::newRow("no password") << user << QString();
}

void TestHamQTHCallbook::missingCredentials()
{
    QFETCH(QString, name);
    QFETCH(QString, secret);

    // The password stored for the usual user is removed first, so the "no password" row really has
    // none to fall back on.
    CredentialStore::instance()->deletePassword(HamQTHBase::SECURE_STORAGE_KEY, user);
    HamQTHBase::saveUsernamePassword(name, secret);
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    // Missing credentials are answered at once as not found, never with an error or a request.
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:OK1ABC")});
    QTest::qWait(100);
    QVERIFY(requests().isEmpty());
    HamQTHBase::saveUsernamePassword(user, password);
}

void TestHamQTHCallbook::notFoundKeepsTheLogin()
{
    m_client->queryCallsign(QStringLiteral("OK9ZZZ"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:OK9ZZZ")});
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:OK1ABC"));
    // Login, failed lookup, lookup: a service "not found" answer leaves the session in use.
    QCOMPARE(requests().size(), 3);
    QCOMPARE(m_fixture->sessions(service).size(), 1);
}

void TestHamQTHCallbook::otherErrorLogsOut()
{
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));

    // An expired login fails that lookup; the next one logs in again.
    m_fixture->expireSessions(service);
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("error:Session does not exist or expired"));
    // The service's error is logged under the HamQTH runtime category, as well as emitted.
    QVERIFY(!m_log->matching(QStringLiteral("tuvo.core.hamqth.runtime"), QStringLiteral("HamQTH Error - ")).isEmpty());

    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(3));
    QCOMPARE(m_events->events.at(2), QStringLiteral("result:OK1ABC"));
    // Login, lookup, failed lookup, then a new login (request 3, whose first item is the user
    // name) and its lookup: five requests.
    QCOMPARE(requests().size(), 5);
    QCOMPARE(CallbookFixture::items(service, requests().at(3)).value(0).first, QStringLiteral("u"));
}

void TestHamQTHCallbook::answerWithoutRecordOrError()
{
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));

    // Without an answer the callsign would stay pending: reported as not found.
    m_fixture->script(service, {Reply{200, hamqth("<search></search>"), false, {}}});
    m_client->queryCallsign(QStringLiteral("OK2ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("notFound:OK2ABC"));
    QTest::qWait(100);
    // The pause checks that only the one not-found event comes, not a second report later.
    QCOMPARE(m_events->events.size(), 2);
}

void TestHamQTHCallbook::loginAnswerWithoutSession()
{
    // Logging in again would get the same answer for ever: one error, one request.
    m_fixture->script(service, {Reply{200, hamqth("<session></session>"), false, {}}});
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("error:The login answer holds no session id")});
    QTest::qWait(200);
    // Still one request after the pause: the client did not log in again on its own.
    QCOMPARE(requests().size(), 1);
    QCOMPARE(m_events->events.size(), 1);

    // The next lookup logs in afresh.
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:OK1ABC"));
}

void TestHamQTHCallbook::secondRequestWhileOneIsInFlight()
{
    m_fixture->addStation(service, QStringLiteral("OK2ABC"), {{"callsign", "ok2abc"}});
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));

    // The first lookup's answer stalls halfway; the second is sent all the same.
    const QString session = m_fixture->session(service);
    // The third request's answer stalls until released, keeping the lookup of OK1ABC in flight.
    m_fixture->script(service, {Reply{200, hamqth("<search><callsign>ok1abc</callsign></search>"), true, {}}});
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QTRY_COMPARE(requests().size(), 3);
    m_client->queryCallsign(QStringLiteral("OK2ABC"));
    // Sending while one request is still open only logs a warning; it does not block or drop the
    // new lookup.
    QVERIFY(!m_log->matching(QStringLiteral("tuvo.core.hamqth.runtime"),
                             QStringLiteral("processing a new request but the previous one hasn't been completed yet !!!"))
                 .isEmpty());
    QVERIFY(m_events->waitFor(2));
    // The second lookup is answered first, while the first one is still held by the server.
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:OK2ABC"));
    m_fixture->server().releaseStalled();
    QVERIFY(m_events->waitFor(3));
    QCOMPARE(m_events->events.at(2), QStringLiteral("result:OK1ABC"));
    // Both answers came under the same session; the overlap caused no new login.
    QCOMPARE(m_fixture->session(service), session);
}

void TestHamQTHCallbook::cancelReportsNothing()
{
    // A server that never answers: the login hangs until it is cancelled.
    m_fixture->script(service, {Reply{200, QByteArray(), false, {}, true}});
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QTRY_COMPARE(requests().size(), 1);
    m_client->abortQuery();
    QTest::qWait(200);
    QCOMPARE(m_events->events, QStringList());
    // A cancelled request emits nothing but writes one log line.
    QVERIFY(m_log->matching(QStringLiteral("tuvo.core.hamqth.runtime"), QStringLiteral("HamQTH error URL")).size() == 1);

    // Logged in, then the lookup is cancelled.
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));
    m_fixture->script(service, {Reply{200, QByteArray(), false, {}, true}});
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    // Request 2 is the new login, 3 its lookup, and 4 the silent lookup that is cancelled.
    QTRY_COMPARE(requests().size(), 4);
    m_client->abortQuery();
    QTest::qWait(200);
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:OK1ABC")});

    // Cancelling with nothing in flight is harmless.
    m_client->abortQuery();
    // Destroyed with a request in flight: nothing more is reported.
    m_fixture->script(service, {Reply{200, QByteArray(), false, {}, true}});
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QTRY_COMPARE(requests().size(), 5);
    // Destroying the client with request 5 open must emit no further event through m_events.
    m_client.reset();
    QTest::qWait(100);
    QCOMPARE(m_events->events.size(), 1);
}

void TestHamQTHCallbook::failures_data()
{
    QTest::addColumn<bool>("loggedIn");   // the failing request is the lookup, else the login
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("errorStart");

    // Reply fields as used here: the HTTP status, the body, whether it stalls, one more field, and
    // whether the server stays silent.
    const Reply serverError{500, QByteArray("<html>boom</html>"), false, {}};
    const Reply silent{200, QByteArray(), false, {}, true};
    // The expected texts stop before the port, which changes from run to run.
    QTest::newRow("login: HTTP 500") << false << serverError << "Error transferring http://127.0.0.1:";
    QTest::newRow("lookup: HTTP 500") << true << serverError << "Error transferring http://127.0.0.1:";
    QTest::newRow("login: no answer") << false << silent << "No answer from http://127.0.0.1:";
    QTest::newRow("lookup: no answer") << true << silent << "No answer from http://127.0.0.1:";
    // A body that is not XML yields no session id, so it ends as the same error as an empty
    // session element.
    QTest::newRow("login: answer is not XML") << false << Reply{200, QByteArray("<<<"), false, {}}
                                              << "The login answer holds no session id";
}

void TestHamQTHCallbook::failures()
{
    QFETCH(bool, loggedIn);
    QFETCH(Reply, reply);
    QFETCH(QString, errorStart);

    // For lookup rows a login is done first, so the scripted reply hits the lookup and not the
    // login.
    if (loggedIn) {
        m_client->queryCallsign(QStringLiteral("OK1ABC"));
        QVERIFY(m_events->waitFor(1));
        m_events->clear();
    }
    // A short timeout makes the silent rows fail within the test instead of waiting a minute.
    OnlineService::setTransferTimeoutMs(800);
    m_fixture->script(service, {reply});
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events.size(), 1);
    const QString event = m_events->events.at(0);
    QVERIFY2(event.startsWith(QStringLiteral("error:") + errorStart), qPrintable(event));
    if (reply.status == 500) {
        // For HTTP 500 the error ends with the status line the server gave.
        QVERIFY2(event.endsWith(QStringLiteral(" - server replied: 500 Error")), qPrintable(event));
        // The address is named, its secret masked.
        QVERIFY2(event.contains(loggedIn ? QStringLiteral("id=***MASKED***&callsign=OK1ABC&prg=Tuvo")
                                         : QStringLiteral("u=op%2B1%40x&p=***MASKED***")),
                 qPrintable(event));
    }
    // The state stays: the next lookup works.
    OnlineService::setTransferTimeoutMs(60000);
    // After any failure the next lookup still succeeds, with or without logging in again.
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:OK1ABC"));
}

QTEST_MAIN(TestHamQTHCallbook)
#include "tst_hamqthcallbook.moc"
