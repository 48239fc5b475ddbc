// The HamQTH and QRZ.com callbooks against a local server that plays their XML interfaces: the
// login and the lookup it queues, home callsigns, the answers' elements and aliases, the
// services' errors, refused and missing credentials, cancel, failed and silent servers; the
// passwords in a real Secret Service. No password, session id or key may show in the log (at
// full debug verbosity) or in a signal's text.

#include <functional>
#include <memory>

#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include "app/startup.h"
#include "callbook/callbookevents.h"
#include "common/callbookfixture.h"
#include "common/dialoganswerer.h"
#include "common/logrecorder.h"
#include "common/memorypeak.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "data/callsign.h"
#include "service/hamqth/hamqthcallbook.h"
#include "service/onlineservice.h"
#include "service/qrzcom/qrzcallbook.h"

namespace {

using Reply = HttpFixtureServer::Reply;
using Items = QList<QPair<QString, QString>>;
using Service = CallbookFixture::Service;
// Short names for the fixture's two services; the test rows carry them, and every service branch
// below compares against them.
constexpr Service HamQTH = CallbookFixture::HamQTH;
constexpr Service QRZ = CallbookFixture::QRZ;

// What differs between the two services for the behaviour they share.
struct Traits
{
    // The account that init registers with the fixture and also saves in the credential store, so
    // that each test starts with a login the server accepts.
    QString user;
    QString password;
    // The XML element that holds a record's callsign: "callsign" in HamQTH's answers and "call" in
    // QRZ.com's. checkElement and secondRequestWhileOneIsInFlight build records with it.
    QString callElement;
    // refusedPassword expects the error signal to carry exactly this text, so any change here must
    // match the fixture's refusal answer.
    QString refused;            // the service's text for a refused password
    QString expired;            // its text for a session it no longer knows
    QByteArray loginWithout;    // a login answer without a session
    QString withoutSession;     // the client's error for it
    // The station that init registers for this service; logIn looks it up, and most tests reuse it
    // after logging in.
    QString knownCallsign;
};

// Returns a reference to a function-local static, which is built once on the first call and shared
// by every test after that.
const Traits &traits(Service service)
{
    // A user name and a password with characters a query or form gives a meaning, and a blank.
    static const Traits hamqth{QStringLiteral("op+1@x"),
                               QStringLiteral("s3cret+x &=#%"),
                               QStringLiteral("callsign"),
                               QStringLiteral("Wrong user name or password"),
                               QStringLiteral("Session does not exist or expired"),
                               QByteArray("<HamQTH><session></session></HamQTH>"),
                               QStringLiteral("The login answer holds no session id"),
                               QStringLiteral("OK1ABC")};
    // QRZ.com's refused text ends in a blank; refusedPassword expects that blank to come through
    // in the error signal as it is.
    static const Traits qrz{QStringLiteral("ok1abc"),
                            QStringLiteral("a&b+c=d#e%f g"),
                            QStringLiteral("call"),
                            QStringLiteral("Username/password incorrect "),
                            QStringLiteral("Session Timeout"),
                            QByteArray("<QRZDatabase><Session><Count>1</Count></Session></QRZDatabase>"),
                            QStringLiteral("The login answer holds no key"),
                            QStringLiteral("W1ABC")};
    // Any service other than HamQTH gets QRZ.com's traits.
    return service == HamQTH ? hamqth : qrz;
}

// Saves through each service's own saveUsernamePassword; missingCredentials passes an empty user
// or password through here. A failed save is recorded by QVERIFY, which returns only from this
// helper, so the caller keeps running.
void saveAccount(Service service, const QString &user, const QString &password)
{
    if (service == HamQTH)
        QVERIFY(HamQTHBase::saveUsernamePassword(user, password));
    else
        QVERIFY(QRZBase::saveUsernamePassword(user, password));
}

// The service's answer with a station's record, as its lookup gives it.
QByteArray recordAnswer(Service service, const QString &session, const QByteArray &call, const QByteArray &more = {})
{
    // HamQTH's answer carries no session, so session is ignored for it. For QRZ.com the key
    // travels back in Session/Key: recordAnswer(QRZ, "k", "w1abc") gives
    // "<QRZDatabase><Callsign><call>w1abc</call></Callsign><Session><Key>k</Key></Session></QRZDatabase>".
    // The more argument is raw XML placed after the call element.
    if (service == HamQTH)
        return "<HamQTH><search><callsign>" + call + "</callsign>" + more + "</search></HamQTH>";
    return "<QRZDatabase><Callsign><call>" + call + "</call>" + more + "</Callsign><Session><Key>" + session.toUtf8()
           + "</Key></Session></QRZDatabase>";
}

// Adds one row per service under the column "service"; each shared test's _data slot uses it so
// the test body runs once for HamQTH and once for QRZ.com.
void addServiceRows()
{
    QTest::addColumn<Service>("service");
    QTest::newRow("HamQTH") << HamQTH;
    QTest::newRow("QRZ.com") << QRZ;
}

} // namespace

// Without these declarations, QTest::addColumn and QFETCH could not hold a Reply or a Service in
// the test data.
Q_DECLARE_METATYPE(HttpFixtureServer::Reply)
Q_DECLARE_METATYPE(CallbookFixture::Service)

class TestCallbookClients : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each service's own requests and answers.
    void hamqthLoginThenLookup();
    void qrzLoginThenLookup();
    void qrzAsksHomeCallsign_data();
    void qrzAsksHomeCallsign();
    void hamqthElements_data();
    void hamqthElements();
    void qrzElements_data();
    void qrzElements();
    void qrzAlias_data();
    void qrzAlias();
    void qrzErrorBesideRecord();

    // What both do alike.
    void refusedPassword_data() { addServiceRows(); }
    void refusedPassword();
    void missingCredentials_data();
    void missingCredentials();
    void notFoundKeepsTheLogin_data() { addServiceRows(); }
    void notFoundKeepsTheLogin();
    void expiredSessionFailsOneLookup_data() { addServiceRows(); }
    void expiredSessionFailsOneLookup();
    void answerWithoutRecordOrError_data() { addServiceRows(); }
    void answerWithoutRecordOrError();
    void loginAnswerWithoutSession_data() { addServiceRows(); }
    void loginAnswerWithoutSession();
    void secondRequestWhileOneIsInFlight_data() { addServiceRows(); }
    void secondRequestWhileOneIsInFlight();
    void cancelReportsNothing_data() { addServiceRows(); }
    void cancelReportsNothing();
    void failures_data();
    void failures();
    void answerLimits_data();
    void answerLimits();

private:
    // Must run before a test touches m_client or m_events; it replaces both and sets the service
    // that requests() and logIn use.
    void use(Service service);
    // Leaves the client logged in and the recorder empty; the fixture has seen two requests (the
    // login and one lookup) by then.
    void logIn();
    // The fixture keeps a count of requests per service that grows across the whole test function,
    // so the request counts below include the ones logIn made.
    QList<HttpFixtureServer::Request> requests() const { return m_fixture->requests(m_service); }
    // Looks the station up with these elements in its record; the record, or an empty one.
    CallbookResponseData lookUp(const QString &callsign, const CallbookFixture::Elements &record);
    // Looks up K1XYZ with one element added to a minimal record, then requires that element's
    // field to hold expected and every other field except call to stay empty.
    void checkElement(const QString &element, const QString &text, const QString &field, const QString &expected);

    // m_db and m_log live for the whole run and are created in initTestCase; the members below
    // them are rebuilt for each test row by init and use.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<CallbookFixture> m_fixture;
    // Holds either HamQTHCallbook or QRZCallbook behind the common base; tests only go through the
    // base's calls and signals.
    std::unique_ptr<GenericCallbook> m_client;
    std::unique_ptr<CallbookEvents> m_events;
    // The service that requests(), logIn and checkElement refer to; use sets it.
    Service m_service = HamQTH;
};

// Runs once, before any test function.
void TestCallbookClients::initTestCase()
{
    // The credential store names its entries after the application.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    // Called before any object is created, ahead of the database and the recorder.
    registerMetaTypes();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // One recorder collects log lines for the whole run; init clears it so each test sees only its
    // own lines.
    m_log = std::make_unique<LogRecorder>();
}

// Runs before every test function, and before each row of a data-driven one, so each row gets a
// fresh server, fresh accounts and fresh stations.
void TestCallbookClients::init()
{
    // Created first, so that any dialog opened from here on is answered; cleanup then requires
    // that nothing was answered.
    m_answerer = std::make_unique<DialogAnswerer>();
    m_fixture = std::make_unique<CallbookFixture>();
    QVERIFY(m_fixture->start());
    // The fixture's account and the saved credentials start equal for both services.
    // refusedPassword changes only the fixture's side to provoke a refusal, and missingCredentials
    // changes only the store's side.
    for (Service service : {HamQTH, QRZ}) {
        m_fixture->setAccount(service, traits(service).user, traits(service).password);
        saveAccount(service, traits(service).user, traits(service).password);
    }
    // Element values are given in lower case; the results come back as "result:OK1ABC" and
    // "result:W1ABC", so the clients upper-case the callsign.
    m_fixture->addStation(HamQTH, QStringLiteral("OK1ABC"), {{"callsign", "ok1abc"}, {"nick", "Jan"}, {"qth", "Praha"}});
    // QRZ.com's addr2 holds the town; qrzLoginThenLookup expects it in the qth field as "Boston".
    m_fixture->addStation(QRZ, QStringLiteral("W1ABC"), {{"call", "w1abc"}, {"fname", "John"}, {"addr2", "Boston"}});
    // failures and answerLimits shorten this timeout; setting it to 60 s here and in cleanup keeps
    // a shortened value from reaching the next test.
    OnlineService::setTransferTimeoutMs(60000);
    m_log->clear();
}

// Runs after every test and row, even after a failed check, so the leak check below covers each
// test.
void TestCallbookClients::cleanup()
{
    // The client goes first, so anything it logs or signals while it is destroyed is still part of
    // the leak check.
    m_client.reset();
    // Nothing secret in any log line or signal text, whatever the test did.
    if (m_events) {
        // The + binds tighter than <<, so both services' session lists are joined first and then
        // the two passwords are appended. User names are not in the list, because the HamQTH login
        // address shows its user name in the clear.
        const QString leak = m_events->firstLeak(*m_log, m_fixture->sessions(HamQTH) + m_fixture->sessions(QRZ)
                                                             << traits(HamQTH).password << traits(QRZ).password);
        // On a leak, the failure message is the log line or signal text in which the secret
        // showed.
        QVERIFY2(leak.isEmpty(), qPrintable(leak));
    }
    // The recorder is dropped before the fixture, and the dialog check below runs only once both
    // are gone.
    m_events.reset();
    m_fixture.reset();
    // No credential store call may end in an error box.
    QVERIFY2(m_answerer->answered().isEmpty(), qPrintable(m_answerer->answered().value(0).text));
    m_answerer.reset();
    OnlineService::setTransferTimeoutMs(60000);
}

// Each test picks its service here; calling use again mid-test would start over with a new client
// and an empty recorder.
void TestCallbookClients::use(Service service)
{
    m_service = service;
    // The old recorder goes before the client is replaced, so the new recorder is connected only
    // to the new client.
    m_events.reset();
    if (service == HamQTH)
        m_client = std::make_unique<HamQTHCallbook>();
    else
        m_client = std::make_unique<QRZCallbook>();
    // The template constructor deduces Source as GenericCallbook, so the four signals are
    // connected through the base. connectLoginFailed picks the overload that matches loginFailed's
    // signature, which decides between recording "loginFailed" and "loginFailed:<name>".
    m_events = std::make_unique<CallbookEvents>(m_client.get());
}

// The first query on a new client triggers a login and then a lookup, so after this helper the
// session exists and requests() has two entries.
void TestCallbookClients::logIn()
{
    const QString known = traits(m_service).knownCallsign;
    m_client->queryCallsign(known);
    // A failed check here returns only from logIn; the test body goes on and usually fails at its
    // own next check.
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events.at(0), QStringLiteral("result:") + known);
    // Clearing the recorder makes the following tests count their events from index 0.
    m_events->clear();
}

// Returns an empty record when no event arrives within 15 s or when the first event is not a
// result; callers detect that through an empty call field.
CallbookResponseData TestCallbookClients::lookUp(const QString &callsign, const CallbookFixture::Elements &record)
{
    // Registers the station under the callsign as asked, so a client that sends the callsign
    // unchanged finds it.
    m_fixture->addStation(m_service, callsign, record);
    m_client->queryCallsign(callsign);
    if (!m_events->waitFor(1) || m_events->results.size() != 1)
        return {};
    return m_events->results.at(0);
}

// ---------------------------------------------------------------------------------------------
// Each service's own requests and answers

void TestCallbookClients::hamqthLoginThenLookup()
{
    use(HamQTH);
    QCOMPARE(m_client->getDisplayName(), QStringLiteral("HamQTH"));
    // HamQTH gets the portable callsign as typed, so the station is registered under the full
    // DL/OK1ABC/P.
    m_fixture->addStation(HamQTH, QStringLiteral("DL/OK1ABC/P"), {{"callsign", "dl/ok1abc/p"}, {"qth", "Berlin"}});

    m_client->queryCallsign(QStringLiteral("DL/OK1ABC/P"));
    QVERIFY(m_events->waitFor(1));
    // Comparing the whole list also proves that no error or loginFailed came along with the
    // result.
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:DL/OK1ABC/P")});
    QCOMPARE(m_events->results.at(0).qth, QStringLiteral("Berlin"));

    // Exactly a login, then the lookup of the queued callsign, sent unchanged.
    QCOMPARE(requests().size(), 2);
    const HttpFixtureServer::Request login = requests().at(0);
    QCOMPARE(login.method, QByteArray("GET"));
    // Each reserved character is percent-encoded: the user "op+1@x" becomes op%2B1%40x, and in the
    // password '+' becomes %2B, blank %20, '&' %26, '=' %3D, '#' %23 and '%' %25.
    QCOMPARE(login.target, QByteArray("/xml.php?u=op%2B1%40x&p=s3cret%2Bx%20%26%3D%23%25"));
    // items decodes the query again, so this checks that both values arrive unchanged after the
    // encoding shown above.
    QCOMPARE(CallbookFixture::items(HamQTH, login), (Items{{"u", traits(HamQTH).user}, {"p", traits(HamQTH).password}}));
    const HttpFixtureServer::Request lookup = requests().at(1);
    QCOMPARE(lookup.method, QByteArray("GET"));
    // The slashes of the callsign are sent unencoded, and the id is the session the fixture handed
    // out at the login.
    QCOMPARE(lookup.target, "/xml.php?id=" + m_fixture->session(HamQTH).toUtf8() + "&callsign=DL/OK1ABC/P&prg=Tuvo");

    // The login is kept: the next callsign is one lookup.
    m_client->queryCallsign(QStringLiteral("OK1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:OK1ABC"));
    // Three requests: the login, the first lookup and this one. The single session shows that no
    // second login took place.
    QCOMPARE(requests().size(), 3);
    QCOMPARE(m_fixture->sessions(HamQTH).size(), 1);
}

void TestCallbookClients::qrzLoginThenLookup()
{
    // Unlike HamQTH, QRZ.com gets both requests as POST forms; the checks below cover the method,
    // path, content type and body.
    use(QRZ);
    QCOMPARE(m_client->getDisplayName(), QStringLiteral("QRZ.com"));
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:W1ABC")});
    // The qth comes from the addr2 element of the record that init registered.
    QCOMPARE(m_events->results.at(0).qth, QStringLiteral("Boston"));

    // Exactly a login form, then the lookup of the queued callsign, both posted to one address;
    // the password arrives intact.
    QCOMPARE(requests().size(), 2);
    const HttpFixtureServer::Request login = requests().at(0);
    QCOMPARE(login.method, QByteArray("POST"));
    QCOMPARE(login.target, QByteArray("/xml/current/"));
    QCOMPARE(login.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // A blank in the password is encoded as %20 rather than '+', and '&' as %26; the form's own
    // separators stay bare, so "a&b+c=d#e%f g" cannot be mistaken for several fields.
    QCOMPARE(login.body, QByteArray("username=ok1abc&password=a%26b%2Bc%3Dd%23e%25f%20g&agent=Tuvo"));
    QCOMPARE(CallbookFixture::items(QRZ, login),
             (Items{{"username", traits(QRZ).user}, {"password", traits(QRZ).password}, {"agent", "Tuvo"}}));
    const HttpFixtureServer::Request lookup = requests().at(1);
    QCOMPARE(lookup.method, QByteArray("POST"));
    QCOMPARE(lookup.target, QByteArray("/xml/current/"));
    // The lookup sends the session key as "s" before the callsign, and carries no user name or
    // password.
    QCOMPARE(CallbookFixture::items(QRZ, lookup), (Items{{"s", m_fixture->session(QRZ)}, {"callsign", "W1ABC"}}));

    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(2));
    // The repeated lookup reuses the session: three requests, one session.
    QCOMPARE(requests().size(), 3);
    QCOMPARE(m_fixture->sessions(QRZ).size(), 1);
}

// Each row gives the callsign typed and the callsign QRZ.com should receive. A text that is not a
// callsign is sent as typed.
void TestCallbookClients::qrzAsksHomeCallsign_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("sent");

    QTest::newRow("prefix and suffix") << "DL/W1ABC/P" << "W1ABC";
    QTest::newRow("suffix") << "W1ABC/M" << "W1ABC";
    QTest::newRow("home callsign") << "W1ABC" << "W1ABC";
    QTest::newRow("no callsign: as typed") << "a&b" << "a&b";
}

void TestCallbookClients::qrzAsksHomeCallsign()
{
    QFETCH(QString, asked);
    QFETCH(QString, sent);

    use(QRZ);
    logIn();
    // Registered so that the row "no callsign" finds a record for the text sent as typed.
    m_fixture->addStation(QRZ, QStringLiteral("a&b"), {{"call", "a&b"}});
    m_client->queryCallsign(asked);
    QVERIFY(m_events->waitFor(1));
    // The second form item is the callsign, after the session key "s".
    QCOMPARE(CallbookFixture::items(QRZ, requests().last()).value(1), (QPair<QString, QString>("callsign", sent)));
    // The answer is about the home callsign (the manager makes it one about what was asked).
    QCOMPARE(m_events->events.at(0), QStringLiteral("result:") + sent.toUpper());

    // Not found: told for the callsign as it was asked.
    m_client->queryCallsign(QStringLiteral("DL/K9ZZZ/P"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(CallbookFixture::items(QRZ, requests().last()).value(1), (QPair<QString, QString>("callsign", "K9ZZZ")));
    QCOMPARE(m_events->events.at(1), QStringLiteral("notFound:DL/K9ZZZ/P"));
}

// The record always holds the call element "k1xyz", so that a result arrives. When the element
// under test is the call element itself, it replaces that entry instead of adding a second one.
void TestCallbookClients::checkElement(const QString &element, const QString &text, const QString &field,
                                       const QString &expected)
{
    const QString callElement = traits(m_service).callElement;
    CallbookFixture::Elements station{{callElement, "k1xyz"}};
    if (element == callElement)
        station = {{element, text}};
    else
        station.append({element, text});
    // The text is sent as the service sends it: escaped once for XML.
    const CallbookResponseData data = lookUp(QStringLiteral("K1XYZ"), station);
    // An empty call means lookUp got no result; the check stops here, before the field
    // comparisons.
    QVERIFY(!data.call.isEmpty());

    const QHash<QString, QString> fields = CallbookEvents::fields(data);
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), expected);
    // Nothing else was filled.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // call is skipped because the call element always fills it.
        if (it.key() != field && it.key() != QLatin1String("call"))
            QVERIFY2(it.value().isEmpty(), qPrintable(it.key()));
    }
}

// Each row is the element, its text as sent, the field of CallbookEvents::fields it should fill,
// and the value expected there. An empty expected means the field must stay empty.
void TestCallbookClients::hamqthElements_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // Take the row for "  Tom &amp; <b>Jerry</b> ". The fixture escapes the text once for XML, so
    // parsing gives back "  Tom &amp; <b>Jerry</b> ". The client then reads that as HTML and trims
    // it, which gives "Tom & Jerry".
    const char *rows[][4] = {
        {"callsign", " k1xyz ", "call", "K1XYZ"},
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
        // References are decoded before a value is upper-cased: "&AMP;" would be none.
        {"qsl_via", "ja1aaa &amp; ja1bbb", "qsl_via", "JA1AAA & JA1BBB"},
        {"dok", "&eacute;t&eacute;", "dok", "ÉTÉ"},
        {"callsign", "k1x&#121;z", "call", "K1XYZ"},
        // The picture comes over HTTPS; only a leading scheme is rewritten.
        {"picture", "http://example.org/p.jpg", "image_url", "https://example.org/p.jpg"},
        {"picture", "http://example.org/http/photo-http.jpg", "image_url", "https://example.org/http/photo-http.jpg"},
        {"picture", "ftp://example.org/http.jpg", "image_url", "ftp://example.org/http.jpg"},
        // Names HamQTH does not give in these fields, and elements it does not know.
        {"fname", "Jan", "fname", ""},
        {"name", "Novak", "lname", ""},
        {"unknown", "x", "qth", ""},
    };
    // Row names take the form "grid 'jo70fc'", which names the element and the text being tested.
    for (const auto &row : rows)
        QTest::addRow("%s '%s'", row[0], row[1]) << row[0] << row[1] << row[2] << row[3];
}

// Every row runs on a fresh client and server, because init runs before each row.
void TestCallbookClients::hamqthElements()
{
    QFETCH(QString, element);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    use(HamQTH);
    checkElement(element, text, field, expected);
}

// Same four columns as hamqthElements_data. Here eqsl and lotw become "Y" only for exactly "1";
// "0", "Y", an empty text and " 1" all give "N". mqsl is passed through as is.
void TestCallbookClients::qrzElements_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // efdate is copied whole into licyear, so a full date such as 1990-01-01 arrives unchanged.
    const char *rows[][4] = {
        {"call", " k1xyz ", "call", "K1XYZ"},
        {"dxcc", "291", "dxcc", "291"},
        {"fname", "John", "fname", "John"},
        {"name", "Smith", "lname", "Smith"},
        {"addr1", "1 Main St", "addr1", "1 Main St"},
        {"addr2", "Boston", "qth", "Boston"},
        {"state", "MA", "us_state", "MA"},
        {"zip", "02101", "zipcode", "02101"},
        {"country", "United States", "country", "United States"},
        {"lat", "42.36", "latitude", "42.36"},
        {"lon", "-71.06", "longitude", "-71.06"},
        {"county", "Suffolk", "county", "Suffolk"},
        {"grid", "fn42li", "gridsquare", "FN42LI"},
        {"efdate", "1990-01-01", "licyear", "1990-01-01"},
        {"qslmgr", "via bureau", "qsl_via", "via bureau"},
        {"email", "John@Example.org", "email", "John@Example.org"},
        {"GMTOffset", "-5", "utcoffset", "-5"},
        {"eqsl", "1", "eqsl", "Y"},
        {"eqsl", "0", "eqsl", "N"},
        {"eqsl", "Y", "eqsl", "N"},
        {"eqsl", "", "eqsl", "N"},
        {"eqsl", " 1", "eqsl", "N"},
        {"mqsl", "1", "pqsl", "1"},
        {"cqzone", "5", "cqz", "5"},
        {"ituzone", "8", "ituz", "8"},
        {"born", "1960", "born", "1960"},
        {"lotw", "1", "lotw", "Y"},
        {"lotw", "0", "lotw", "N"},
        {"lotw", "Y", "lotw", "N"},
        {"lotw", "", "lotw", "N"},
        {"iota", "NA-046", "iota", "NA-046"},
        {"nickname", "Johnny", "nick", "Johnny"},
        {"url", "https://example.org", "url", "https://example.org"},
        {"name_fmt", "John &amp; <i>Jane</i> Smith", "name_fmt", "John & Jane Smith"},
        // References are decoded before a value is upper-cased.
        {"grid", "fn42&#108;i", "gridsquare", "FN42LI"},
        {"call", "k1x&#121;z", "call", "K1XYZ"},
        {"image", "https://example.org/w1abc.jpg", "image_url", "https://example.org/w1abc.jpg"},
        // The picture comes over HTTPS, as HamQTH's does; only a leading scheme is rewritten.
        {"image", "http://example.org/http/w1abc.jpg", "image_url", "https://example.org/http/w1abc.jpg"},
        {"image", "HTTP://example.org/w1abc.jpg", "image_url", "https://example.org/w1abc.jpg"},
        // Never filled by this callbook, and case matters in element names.
        {"dok", "B01", "dok", ""},
        {"Grid", "FN42", "gridsquare", ""},
    };
    for (const auto &row : rows)
        QTest::addRow("%s '%s'", row[0], row[1]) << row[0] << row[1] << row[2] << row[3];
}

// Uses the same checkElement as HamQTH, with QRZ.com's "call" element holding the base record's
// callsign.
void TestCallbookClients::qrzElements()
{
    QFETCH(QString, element);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    use(QRZ);
    checkElement(element, text, field, expected);
}

// alias is expected when xref, compared without case, equals the callsign asked or the home
// callsign of the one asked.
void TestCallbookClients::qrzAlias_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("xref");
    QTest::addColumn<bool>("alias");

    QTest::newRow("xref is the callsign asked") << "KH6ABC" << "kh6abc" << true;
    QTest::newRow("asked in lower case") << "kh6abc" << "KH6ABC" << true;
    QTest::newRow("xref is the home callsign of the one asked") << "KH6ABC/P" << "KH6ABC" << true;
    QTest::newRow("xref names a third station") << "KH6ABC" << "KH6XYZ" << false;
    QTest::newRow("no xref") << "KH6ABC" << "" << false;
}

// The record names W1ABC but carries an xref, and it is registered under the callsign that the
// query sends.
void TestCallbookClients::qrzAlias()
{
    QFETCH(QString, asked);
    QFETCH(QString, xref);
    QFETCH(bool, alias);

    use(QRZ);
    logIn();
    // Every element QRZ.com maps is filled, so that the checks below can tell cleared fields from
    // fields that were never set.
    CallbookFixture::Elements record{
        {"call", "w1abc"},         {"xref", xref},         {"nickname", "Johnny"},  {"qslmgr", "W1QSL"},
        {"email", "j@example.org"}, {"name_fmt", "John Smith"}, {"fname", "John"}, {"name", "Smith"},
        {"efdate", "1990"},        {"born", "1960"},       {"url", "https://example.org"}, {"image", "https://example.org/p.jpg"},
        {"addr1", "1 Main St"},    {"addr2", "Boston"},    {"state", "MA"},         {"zip", "02101"},
        {"country", "USA"},        {"lat", "42"},          {"lon", "-71"},          {"county", "Suffolk"},
        {"grid", "FN42"},          {"GMTOffset", "-5"},    {"eqsl", "1"},           {"mqsl", "1"},
        {"lotw", "1"},             {"cqzone", "5"},        {"ituzone", "8"},        {"iota", "NA-046"},
        {"dxcc", "291"}};
    // For a valid callsign the record is registered under Callsign::getBase of what was asked, and
    // otherwise under the text as asked.
    m_fixture->addStation(QRZ, Callsign(asked).isValid() ? Callsign(asked).getBase() : asked, record);
    m_fixture->addStation(QRZ, QStringLiteral("kh6abc"), record);
    m_client->queryCallsign(asked);
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->results.size(), 1);
    const CallbookResponseData data = m_events->results.at(0);

    // On an alias the result is named as asked, keeping its case and suffix, such as "kh6abc" or
    // "KH6ABC/P". Otherwise it takes the record's own callsign, upper-cased to W1ABC.
    QCOMPARE(data.call, alias ? asked : QStringLiteral("W1ABC"));
    // The ten fields about the operator stay in either case.
    QCOMPARE(QStringList({data.nick, data.qsl_via, data.email, data.name_fmt, data.fname, data.lname, data.licyear,
                          data.born, data.url, data.image_url}),
             QStringList({"Johnny", "W1QSL", "j@example.org", "John Smith", "John", "Smith", "1990", "1960",
                          "https://example.org", "https://example.org/p.jpg"}));
    // Seventeen fields: on an alias each of them must come back empty.
    const QStringList place{data.addr1,    data.qth,      data.us_state, data.zipcode, data.country, data.latitude,
                            data.longitude, data.county,  data.gridsquare, data.utcoffset, data.eqsl, data.pqsl,
                            data.lotw,     data.cqz,      data.ituz,     data.iota,    data.dxcc};
    if (alias) {
        for (const QString &value : place)
            QVERIFY2(value.isEmpty(), qPrintable(value));
    } else {
        // Without an alias, two of those fields are spot-checked to show they were kept.
        QCOMPARE(data.gridsquare, QStringLiteral("FN42"));
        QCOMPARE(data.dxcc, QStringLiteral("291"));
    }
}

// The reply below is scripted after logIn, so it answers the next lookup.
void TestCallbookClients::qrzErrorBesideRecord()
{
    use(QRZ);
    logIn();
    // An error beside a key and a record: the error is told, the record still delivered.
    const QString session = m_fixture->session(QRZ);
    // The error element is spliced in before the Key, so the answer still carries a valid session
    // and a full record.
    m_fixture->script(QRZ, {Reply{200, recordAnswer(QRZ, session, "w1abc", "").replace("<Key>", "<Error>Slow down</Error><Key>"),
                                  false, {}}});
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(2));
    // The error is reported before the result, and both come from the one answer.
    QCOMPARE(m_events->events, (QStringList{QStringLiteral("error:Slow down"), QStringLiteral("result:W1ABC")}));
    // The error is also logged under the QRZ.com runtime category, with the prefix "QRZ Error - ".
    QVERIFY(!m_log->matching(QStringLiteral("tuvo.core.qrz.runtime"), QStringLiteral("QRZ Error - ")).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// What both do alike

void TestCallbookClients::refusedPassword()
{
    // The fixture and the store hold the same pair after init, so changing one side is enough to
    // get a refusal.
    QFETCH(Service, service);
    use(service);
    const Traits &t = traits(service);
    const QString known = t.knownCallsign;

    // Only the server's copy changes; the client still sends the saved password, so the server
    // refuses it.
    m_fixture->setAccount(service, t.user, QStringLiteral("another"));
    m_client->queryCallsign(known);
    // Two events are expected: loginFailed, followed by the service's refusal text as an error.
    QVERIFY(m_events->waitFor(2));
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    // A bare "loginFailed" means the client's signal takes no name; the QString overload in
    // CallbookEvents would have recorded "loginFailed:" followed by the name.
    QCOMPARE(m_events->events, (QStringList{QStringLiteral("loginFailed"), QStringLiteral("error:") + t.refused}));
    // One request, the login; the lookup queued behind it is dropped, not sent.
    QCOMPARE(requests().size(), 1);

    // The refused password is not sent again: answered at once, nothing sent; a new user name
    // with the same password does not lift that.
    m_events->clear();
    m_client->queryCallsign(known);
    // Compared without waiting: the not-found answer is emitted within queryCallsign itself, with
    // no request sent.
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:") + known});
    saveAccount(service, QStringLiteral("other"), t.password);
    m_client->queryCallsign(QStringLiteral("K1XYZ"));
    // The new user name comes with the same refused password, so the answer is again not found and
    // nothing is sent.
    QCOMPARE(m_events->events.last(), QStringLiteral("notFound:K1XYZ"));
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(requests().size(), 1);

    // A changed password is tried.
    m_fixture->setAccount(service, t.user, QStringLiteral("another"));
    saveAccount(service, t.user, QStringLiteral("another"));
    m_events->clear();
    m_client->queryCallsign(known);
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:") + known});
    // Three requests in total: the refused login, the new login and its lookup.
    QCOMPARE(requests().size(), 3);
}

void TestCallbookClients::missingCredentials_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<bool>("withUser");

    QTest::newRow("HamQTH: no user name") << HamQTH << false;
    QTest::newRow("HamQTH: no password") << HamQTH << true;
    QTest::newRow("QRZ.com: no user name") << QRZ << false;
    QTest::newRow("QRZ.com: no password") << QRZ << true;
}

void TestCallbookClients::missingCredentials()
{
    QFETCH(Service, service);
    QFETCH(bool, withUser);

    use(service);
    const Traits &t = traits(service);
    // The password saved by init is deleted under the user's name first, so the row without a
    // password really has none stored.
    CredentialStore::instance()->deletePassword(service == HamQTH ? QString(HamQTHBase::SECURE_STORAGE_KEY)
                                                                  : QString(QRZBase::SECURE_STORAGE_KEY),
                                                t.user);
    // withUser true saves the user name with an empty password; false saves an empty user name
    // with the password.
    saveAccount(service, withUser ? t.user : QString(), withUser ? QString() : t.password);
    m_client->queryCallsign(t.knownCallsign);
    // Compared without waiting: missing credentials give a not-found answer at once, and the
    // request list stays empty.
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:") + t.knownCallsign});
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QVERIFY(requests().isEmpty());
}

void TestCallbookClients::notFoundKeepsTheLogin()
{
    QFETCH(Service, service);
    use(service);
    logIn();
    m_client->queryCallsign(QStringLiteral("K9ZZZ"));
    QVERIFY(m_events->waitFor(1));
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:K9ZZZ")});
    m_client->queryCallsign(traits(service).knownCallsign);
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:") + traits(service).knownCallsign);
    // Four requests: the two from logIn, the not-found lookup and this one. The one session shows
    // that a not-found answer does not end the login.
    QCOMPARE(requests().size(), 4);
    QCOMPARE(m_fixture->sessions(service).size(), 1);
}

void TestCallbookClients::expiredSessionFailsOneLookup()
{
    QFETCH(Service, service);
    use(service);
    logIn();

    // An expired login fails that lookup; the next one logs in again, the failed one is not
    // repeated.
    m_fixture->expireSessions(service);
    const QString known = traits(service).knownCallsign;
    m_client->queryCallsign(known);
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("error:") + traits(service).expired});
    m_client->queryCallsign(known);
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:") + known);
    // Five requests: logIn's two, the failed lookup, a new login and the lookup. Request 3 is that
    // new login, which its first item name "u" or "username" shows.
    QCOMPARE(requests().size(), 5);
    const QString loginItem = service == HamQTH ? QStringLiteral("u") : QStringLiteral("username");
    // value(0) is the first query or form item, which differs between the two services' login
    // requests.
    QCOMPARE(CallbookFixture::items(service, requests().at(3)).value(0).first, loginItem);
}

void TestCallbookClients::answerWithoutRecordOrError()
{
    QFETCH(Service, service);
    use(service);
    logIn();

    // Without an answer the callsign would stay pending: reported as not found.
    const QByteArray empty = service == HamQTH ? QByteArray("<HamQTH><search></search></HamQTH>")
                                               : "<QRZDatabase><Session><Key>" + m_fixture->session(QRZ).toUtf8()
                                                     + "</Key></Session></QRZDatabase>";
    // The script replaces only the next answer for this service; answers after it come from the
    // fixture's stations again.
    m_fixture->script(service, {Reply{200, empty, false, {}}});
    m_client->queryCallsign(QStringLiteral("K2ABC"));
    QVERIFY(m_events->waitFor(1));
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:K2ABC")});
}

// No logIn here, so the scripted reply answers the login itself.
void TestCallbookClients::loginAnswerWithoutSession()
{
    QFETCH(Service, service);
    use(service);

    // Logging in again would get the same answer for ever: one error, one request.
    m_fixture->script(service, {Reply{200, traits(service).loginWithout, false, {}}});
    const QString known = traits(service).knownCallsign;
    m_client->queryCallsign(known);
    QVERIFY(m_events->waitFor(1));
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(m_events->events, QStringList{QStringLiteral("error:") + traits(service).withoutSession});
    // One request: the queued lookup is not sent after a login answer without a session.
    QCOMPARE(requests().size(), 1);

    // The next lookup logs in afresh.
    m_client->queryCallsign(known);
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:") + known);
}

void TestCallbookClients::secondRequestWhileOneIsInFlight()
{
    QFETCH(Service, service);
    use(service);
    logIn();
    const QString callElement = traits(service).callElement;
    m_fixture->addStation(service, QStringLiteral("K2ABC"), {{callElement, "k2abc"}});

    // The first lookup's answer stalls halfway; the second is sent all the same and both are
    // answered.
    const QString known = traits(service).knownCallsign;
    // The third Reply value is true here, and per the comment above, this answer stalls halfway.
    m_fixture->script(service, {Reply{200, recordAnswer(service, m_fixture->session(service), known.toUtf8()), true, {}}});
    m_client->queryCallsign(known);
    // Three requests: logIn's two and the stalled lookup, which is now in flight.
    QTRY_COMPARE(requests().size(), 3);
    m_client->queryCallsign(QStringLiteral("K2ABC"));
    const QString category = service == HamQTH ? QStringLiteral("tuvo.core.hamqth.runtime") : QStringLiteral("tuvo.core.qrz.runtime");
    // The client logs this warning when a new query starts before the previous one has finished.
    QVERIFY(!m_log->matching(category, QStringLiteral("processing a new request but the previous one hasn't been completed yet !!!"))
                 .isEmpty());
    // The second lookup is answered first, while the first one's answer is still held.
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events.at(0), QStringLiteral("result:K2ABC"));
    // Releasing the stalled answer lets the first lookup finish; it arrives as the second event.
    m_fixture->server().releaseStalled();
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:") + known);
}

void TestCallbookClients::cancelReportsNothing()
{
    QFETCH(Service, service);
    use(service);
    // Per the comments below and in failures_data, a reply with this fifth value true gets no
    // answer from the server.
    const Reply silent{200, QByteArray(), false, {}, true};
    const QString known = traits(service).knownCallsign;

    // The login is cancelled: the lookup queued behind it is not sent later either.
    m_fixture->script(service, {silent});
    m_client->queryCallsign(known);
    // One request: the login, which is still in flight when it is cancelled.
    QTRY_COMPARE(requests().size(), 1);
    m_client->abortQuery();
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(m_events->events, QStringList());

    // Logged in, then the lookup is cancelled.
    logIn();
    m_fixture->script(service, {silent});
    m_client->queryCallsign(known);
    // Four requests: the cancelled login, logIn's two, and this lookup.
    QTRY_COMPARE(requests().size(), 4);
    m_client->abortQuery();
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(m_events->events, QStringList());
    // Cancelling with nothing in flight is harmless.
    m_client->abortQuery();

    // Destroyed with a request in flight: nothing more is reported.
    m_fixture->script(service, {silent});
    m_client->queryCallsign(known);
    // Five requests; the lookup sent last is in flight when the client is destroyed.
    QTRY_COMPARE(requests().size(), 5);
    // m_client is now empty; cleanup's reset of it does nothing, and its leak check still runs
    // against m_events.
    m_client.reset();
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    QCOMPARE(m_events->events, QStringList());
}

void TestCallbookClients::failures_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<bool>("loggedIn");   // the failing request is the lookup, else the login
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("error");   // %1: the server's address

    const Reply serverError{500, QByteArray("<html>boom</html>"), false, {}};
    const Reply silent{200, QByteArray(), false, {}, true};
    // %1 is the server's address and %2 the path. Rows call arg("%1", path), which puts the
    // literal "%1" back and fills %2: transferError.arg("%1", qrz) gives "Error transferring
    // %1/xml/current/ - server replied: 500 Error". failures then fills %1.
    const QString transferError = QStringLiteral("Error transferring %1%2 - server replied: 500 Error");
    // 0.8 s matches the 800 ms transfer timeout that failures sets before its lookup.
    const QString noAnswer = QStringLiteral("No answer from %1%2 within 0.8 s");
    // The address is named, its secret masked.
    const QString hamqthLogin = QStringLiteral("/xml.php?u=op%2B1%40x&p=***MASKED***");
    const QString hamqthLookup = QStringLiteral("/xml.php?id=***MASKED***&callsign=OK1ABC&prg=Tuvo");
    const QString qrz = QStringLiteral("/xml/current/");
    QTest::newRow("HamQTH login: HTTP 500") << HamQTH << false << serverError << transferError.arg("%1", hamqthLogin);
    QTest::newRow("HamQTH lookup: HTTP 500") << HamQTH << true << serverError << transferError.arg("%1", hamqthLookup);
    QTest::newRow("HamQTH login: no answer") << HamQTH << false << silent << noAnswer.arg("%1", hamqthLogin);
    QTest::newRow("HamQTH lookup: no answer") << HamQTH << true << silent << noAnswer.arg("%1", hamqthLookup);
    // A login answer that is not XML is reported like one without a session, with no address to
    // fill in.
    QTest::newRow("HamQTH login: answer is not XML") << HamQTH << false << Reply{200, QByteArray("<<<"), false, {}}
                                                     << "The login answer holds no session id";
    // QRZ.com posts every request to one path, so its login and lookup errors name the same
    // address.
    QTest::newRow("QRZ.com login: HTTP 500") << QRZ << false << serverError << transferError.arg("%1", qrz);
    QTest::newRow("QRZ.com lookup: HTTP 500") << QRZ << true << serverError << transferError.arg("%1", qrz);
    QTest::newRow("QRZ.com login: no answer") << QRZ << false << silent << noAnswer.arg("%1", qrz);
    QTest::newRow("QRZ.com lookup: no answer") << QRZ << true << silent << noAnswer.arg("%1", qrz);
}

void TestCallbookClients::failures()
{
    QFETCH(Service, service);
    QFETCH(bool, loggedIn);
    QFETCH(Reply, reply);
    QFETCH(QString, error);

    use(service);
    if (loggedIn)
        logIn();
    // The short timeout is set after logIn, so only the scripted request runs under it.
    OnlineService::setTransferTimeoutMs(800);
    m_fixture->script(service, {reply});
    const QString known = traits(service).knownCallsign;
    m_client->queryCallsign(known);
    QVERIFY(m_events->waitFor(1));
    QVERIFY(m_fixture->server().roundTripAfterStoreRead());
    // Only the rows built from the two templates still hold %1; the no-session row is compared as
    // it stands.
    if (error.contains(QLatin1String("%1")))
        error = error.arg(m_fixture->server().url(QString()));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("error:") + error});

    // The state stays: the next lookup works.
    OnlineService::setTransferTimeoutMs(60000);
    m_client->queryCallsign(known);
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:") + known);
}

void TestCallbookClients::answerLimits_data()
{
    QTest::addColumn<Service>("service");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("error");   // what the error says after the service's name

    for (Service service : {HamQTH, QRZ}) {
        // A record whose name field never ends.
        const QByteArray head = service == HamQTH ? QByteArray("<HamQTH><search><callsign>OK1ABC</callsign><nick>")
                                                  : QByteArray("<QRZDatabase><Callsign><call>W1ABC</call><fname>");
        const char *name = service == HamQTH ? "HamQTH" : "QRZ.com";
        // 64 * 1024 * 1024 is 67,108,864 bytes, the "64 MB" of the row name; -1 in the same
        // position makes the answer endless.
        Reply huge{200, head, false, {}, false, 64 * 1024 * 1024};
        Reply endless{200, head, false, {}, false, -1};
        Reply trickle{200, head, false, {}, false, -1, 50};
        // The expected texts are substrings: both the oversized and the endless answers must be
        // reported as larger than a limit.
        QTest::addRow("%s: 64 MB answer", name) << service << huge << "larger than";
        QTest::addRow("%s: endless answer", name) << service << endless << "larger than";
        QTest::addRow("%s: answer trickling for ever", name) << service << trickle << "did not complete its answer";
    }
}

// logIn runs before the limits are shortened, so the login itself is not affected.
void TestCallbookClients::answerLimits()
{
    QFETCH(Service, service);
    QFETCH(Reply, reply);
    QFETCH(QString, error);

    use(service);
    logIn();
    // The overall limit of a callbook answer, shortened for the trickle.
    const int overallMs = OnlineService::overallTimeoutMs(OnlineService::AnswerKind::Record);
    OnlineService::setOverallTimeoutMs(OnlineService::AnswerKind::Record, 2000);
    // The guard restores the saved limit when the function returns, including the early return of
    // a failed QVERIFY.
    const auto restore = qScopeGuard([overallMs] {
        OnlineService::setOverallTimeoutMs(OnlineService::AnswerKind::Record, overallMs);
    });
    m_fixture->script(service, {reply});
    // Cleared so that the line-length check below sees only this lookup's lines.
    m_log->clear();

    const double startMb = resetMemoryPeak();
    const QString known = traits(service).knownCallsign;
    m_client->queryCallsign(known);
    // Waits 60 s rather than the default 15 s.
    QVERIFY2(m_events->waitFor(1, 60000), "no answer to a lookup that got an oversized or endless answer");
    const double peakMb = memoryPeakMb();

    // One error that names the service; nothing of the answer taken as a record.
    QCOMPARE(m_events->events.size(), 1);
    const QString event = m_events->events.at(0);
    // The error must start as an error event and name the service by its display name.
    QVERIFY2(event.startsWith(QStringLiteral("error:")) && event.contains(m_client->getDisplayName()), qPrintable(event));
    QVERIFY2(event.contains(error), qPrintable(event));
    // A negative start value skips the growth check.
    if (startMb >= 0) {
        QVERIFY2(peakMb - startMb < 100, qPrintable(QStringLiteral("the peak grew by %1 MiB").arg(peakMb - startMb)));
    }
    // No log line holds more than the head of an answer.
    for (const LogRecorder::Line &line : m_log->lines())
        QVERIFY2(line.message.size() < 2000, qPrintable(line.message.left(200)));

    // The client goes on: the next lookup is answered.
    m_client->queryCallsign(known);
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:") + known);
}

// QTEST_MAIN creates the application and runs every private slot in order; the moc include is
// needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestCallbookClients)
#include "tst_callbookclients.moc"
