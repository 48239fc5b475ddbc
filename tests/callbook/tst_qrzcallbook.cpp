// The QRZ.com callbook against a local server that plays its XML interface: the login form and
// the lookup it queues, home callsigns of portable operations, the answer's elements and alias
// answers, the service's errors, refused and missing credentials, cancel, failed and silent
// servers; the password in a real Secret Service. No password or key may show in the log (at
// full debug verbosity) or in a signal's text.

#include <memory>

#include <QTest>

#include "callbook/callbookevents.h"
#include "common/callbookfixture.h"
#include "common/dialoganswerer.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "core/credentialstore.h"
#include "core/logparam.h"
#include "core/startup.h"
#include "data/callsign.h"
#include "service/onlineservice.h"
#include "service/qrzcom/qrzcallbook.h"

namespace {

using Reply = HttpFixtureServer::Reply;
using Items = QList<QPair<QString, QString>>;
// Every fixture call in this file addresses the QRZ.com part of the callbook fixture.
constexpr CallbookFixture::Service service = CallbookFixture::QRZ;

const QString user = QStringLiteral("ok1abc");
// Every character a form gives a meaning, and a blank.
const QString password = QStringLiteral("a&b+c=d#e%f g");

// Wraps content in the QRZDatabase root element for the replies that tests script themselves.
QByteArray qrz(const QByteArray &content)
{
    return "<?xml version=\"1.0\" ?><QRZDatabase version=\"1.34\">" + content + "</QRZDatabase>";
}

} // namespace

// Declared so that a Reply can be a column of failures_data.
Q_DECLARE_METATYPE(HttpFixtureServer::Reply)

class TestQRZCallbook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstLookupLogsInThenLooksUp();
    void homeCallsignOfPortableOperation_data();
    void homeCallsignOfPortableOperation();
    void elements_data();
    void elements();
    void aliasAnswer_data();
    void aliasAnswer();
    void notFoundWithKeyStaysLoggedIn();
    void expiredKeyFailsOneLookup();
    void otherServiceError();
    void refusedPassword();
    void missingCredentials_data();
    void missingCredentials();
    void answerWithoutRecordOrError();
    void loginAnswerWithoutKey();
    void cancelReportsNothing();
    void failures_data();
    void failures();

private:
    void makeClient();
    void logIn();
    QList<HttpFixtureServer::Request> requests() const { return m_fixture->requests(service); }
    // Returns the one result, or default data when no event comes within waitFor's time or the
    // event is not a result. Callers check the call to tell these cases apart.
    CallbookResponseData lookUp(const QString &callsign, const CallbookFixture::Elements &record);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<CallbookFixture> m_fixture;
    std::unique_ptr<QRZCallbook> m_client;
    std::unique_ptr<CallbookEvents> m_events;
};

void TestQRZCallbook::initTestCase()
{
    // The credential store names its entries after the application.
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    registerMetaTypes();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // The recorder lives for the whole class and is cleared in init, so each check sees only lines
    // from its own test.
    m_log = std::make_unique<LogRecorder>();
}

void TestQRZCallbook::init()
{
    m_answerer = std::make_unique<DialogAnswerer>();
    m_fixture = std::make_unique<CallbookFixture>();
    QVERIFY(m_fixture->start());
    // The account is set on the fixture server and, two lines below, in the application's own
    // storage. Tests that change one must change or restore the other.
    m_fixture->setAccount(service, user, password);
    // W1ABC is the station that logIn and most tests look up. Its addr2 arrives as the QTH.
    m_fixture->addStation(service, QStringLiteral("W1ABC"), {{"call", "w1abc"}, {"fname", "John"}, {"addr2", "Boston"}});
    QRZBase::saveUsernamePassword(user, password);
    // Restores the default timeout, which failures lowers.
    OnlineService::setTransferTimeoutMs(60000);
    m_log->clear();
    // Built after the log is cleared, so any lines the client writes while it is built are checked
    // too.
    makeClient();
}

void TestQRZCallbook::cleanup()
{
    // The client is destroyed before the check, so anything it logs while it shuts down is
    // included.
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

void TestQRZCallbook::makeClient()
{
    m_client = std::make_unique<QRZCallbook>();
    m_events = std::make_unique<CallbookEvents>(m_client.get());
}

void TestQRZCallbook::logIn()
{
    // The first query makes the client log in and then look up W1ABC. Afterwards the client holds
    // a key, and two requests are on the fixture, which later counts include. Only the events are
    // cleared.
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events.at(0), QStringLiteral("result:W1ABC"));
    m_events->clear();
}

CallbookResponseData TestQRZCallbook::lookUp(const QString &callsign, const CallbookFixture::Elements &record)
{
    m_fixture->addStation(service, callsign, record);
    m_client->queryCallsign(callsign);
    if (!m_events->waitFor(1) || m_events->results.size() != 1)
        return {};
    return m_events->results.at(0);
}

void TestQRZCallbook::firstLookupLogsInThenLooksUp()
{
    QCOMPARE(m_client->getDisplayName(), QStringLiteral("QRZ.com"));
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:W1ABC")});
    QCOMPARE(m_events->results.at(0).qth, QStringLiteral("Boston"));

    // Exactly a login form, then the lookup of the queued callsign, both posted to one address.
    QCOMPARE(requests().size(), 2);
    const HttpFixtureServer::Request login = requests().at(0);
    QCOMPARE(login.method, QByteArray("POST"));
    QCOMPARE(login.target, QByteArray("/xml/current/"));
    QCOMPARE(login.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // Each form character of the password is percent-encoded and the blank becomes %20, so the raw
    // body is pinned down exactly.
    QCOMPARE(login.body, QByteArray("username=ok1abc&password=a%26b%2Bc%3Dd%23e%25f%20g&agent=Tuvo"));
    // Decoded again, the items give back the exact user name and password.
    QCOMPARE(CallbookFixture::items(service, login), (Items{{"username", user}, {"password", password}, {"agent", "Tuvo"}}));
    const HttpFixtureServer::Request lookup = requests().at(1);
    QCOMPARE(lookup.method, QByteArray("POST"));
    QCOMPARE(lookup.target, QByteArray("/xml/current/"));
    // The key the fixture issued is sent as s, ahead of the callsign.
    QCOMPARE(CallbookFixture::items(service, lookup), (Items{{"s", m_fixture->session(service)}, {"callsign", "W1ABC"}}));

    // The login is kept: the next callsign is one lookup.
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(requests().size(), 3);
    // The third request reused the one session.
    QCOMPARE(m_fixture->sessions(service).size(), 1);
}

void TestQRZCallbook::homeCallsignOfPortableOperation_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("sent");

    QTest::newRow("prefix and suffix") << "DL/W1ABC/P" << "W1ABC";
    QTest::newRow("suffix") << "W1ABC/M" << "W1ABC";
    QTest::newRow("home callsign") << "W1ABC" << "W1ABC";
    // Text that is not a callsign is sent unchanged. The test adds a station under that name so
    // that the lookup succeeds.
    QTest::newRow("no callsign: as typed") << "a&b" << "a&b";
}

void TestQRZCallbook::homeCallsignOfPortableOperation()
{
    QFETCH(QString, asked);
    QFETCH(QString, sent);

    logIn();
    m_fixture->addStation(service, QStringLiteral("a&b"), {{"call", "a&b"}});
    m_client->queryCallsign(asked);
    QVERIFY(m_events->waitFor(1));
    // Item 1 is the callsign; item 0 is the session key.
    QCOMPARE(CallbookFixture::items(service, requests().last()).value(1), (QPair<QString, QString>("callsign", sent)));
    // The answer is about the home callsign; what was asked is the property's.
    QCOMPARE(m_events->events.at(0), QStringLiteral("result:") + sent.toUpper());
}

void TestQRZCallbook::elements_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");

    // Each row holds an element, its text, the field it must fill and the value expected there.
    // The call and the grid are upper-cased; eqsl and lotw give Y only for exactly "1", so "Y", ""
    // and " 1" all give N; mqsl is copied as it is; and name_fmt goes through the HTML-to-text
    // conversion.
    const char *rows[][4] = {
        {"call", " w1abc ", "call", "W1ABC"},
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
        {"image", "https://example.org/w1abc.jpg", "image_url", "https://example.org/w1abc.jpg"},
        // Never filled by this callbook, and case matters in element names.
        {"dok", "B01", "dok", ""},
        {"Grid", "FN42", "gridsquare", ""},
    };
    for (const auto &row : rows)
        QTest::addRow("%s '%s'", row[0], row[1]) << row[0] << row[1] << row[2] << row[3];
}

void TestQRZCallbook::elements()
{
    QFETCH(QString, element);
    QFETCH(QString, text);
    QFETCH(QString, field);
    QFETCH(QString, expected);

    CallbookFixture::Elements station{{"call", "k1xyz"}};
    // The station always has a call. A row that tests call itself replaces it instead of adding a
    // second one.
    if (element == QLatin1String("call"))
        station = {{element, text}};
    else
        station.append({element, text});
    const CallbookResponseData data = lookUp(QStringLiteral("K1XYZ"), station);
    QVERIFY(!data.call.isEmpty());

    const QHash<QString, QString> fields = CallbookEvents::fields(data);
    QVERIFY(fields.contains(field));
    QCOMPARE(fields.value(field), expected);
    // An element fills its own field and no other; only the call is allowed to be set as well.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key() != field && it.key() != QLatin1String("call"))
            QVERIFY2(it.value().isEmpty(), qPrintable(it.key()));
    }
}

void TestQRZCallbook::aliasAnswer_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("xref");
    QTest::addColumn<bool>("alias");

    // It counts as an alias when xref matches the callsign asked, or its home callsign, whatever
    // the letter case. It does not count when xref names another station or is empty.
    QTest::newRow("xref is the callsign asked") << "KH6ABC" << "kh6abc" << true;
    QTest::newRow("asked in lower case") << "kh6abc" << "KH6ABC" << true;
    QTest::newRow("xref is the home callsign of the one asked") << "KH6ABC/P" << "KH6ABC" << true;
    QTest::newRow("xref names a third station") << "KH6ABC" << "KH6XYZ" << false;
    QTest::newRow("no xref") << "KH6ABC" << "" << false;
}

void TestQRZCallbook::aliasAnswer()
{
    QFETCH(QString, asked);
    QFETCH(QString, xref);
    QFETCH(bool, alias);

    logIn();
    CallbookFixture::Elements record{
        {"call", "w1abc"},         {"xref", xref},         {"nickname", "Johnny"},  {"qslmgr", "W1QSL"},
        {"email", "j@example.org"}, {"name_fmt", "John Smith"}, {"fname", "John"}, {"name", "Smith"},
        {"efdate", "1990"},        {"born", "1960"},       {"url", "https://example.org"}, {"image", "https://example.org/p.jpg"},
        {"addr1", "1 Main St"},    {"addr2", "Boston"},    {"state", "MA"},         {"zip", "02101"},
        {"country", "USA"},        {"lat", "42"},          {"lon", "-71"},          {"county", "Suffolk"},
        {"grid", "FN42"},          {"GMTOffset", "-5"},    {"eqsl", "1"},           {"mqsl", "1"},
        {"lotw", "1"},             {"cqzone", "5"},        {"ituzone", "8"},        {"iota", "NA-046"},
        {"dxcc", "291"}};
    // The record is stored under the home callsign of the query, and also under kh6abc. Its own
    // call is w1abc, so the answer is about another station.
    m_fixture->addStation(service, Callsign(asked).isValid() ? Callsign(asked).getBase() : asked, record);
    m_fixture->addStation(service, QStringLiteral("kh6abc"), record);
    m_client->queryCallsign(asked);
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->results.size(), 1);
    const CallbookResponseData data = m_events->results.at(0);

    // For an alias, the call is the one asked, exactly as typed, even in lower case. Otherwise it
    // is the call from the record.
    QCOMPARE(data.call, alias ? asked : QStringLiteral("W1ABC"));
    // The ten fields about the operator stay in either case.
    QCOMPARE(QStringList({data.nick, data.qsl_via, data.email, data.name_fmt, data.fname, data.lname, data.licyear,
                          data.born, data.url, data.image_url}),
             QStringList({"Johnny", "W1QSL", "j@example.org", "John Smith", "John", "Smith", "1990", "1960",
                          "https://example.org", "https://example.org/p.jpg"}));
    const QStringList place{data.addr1,    data.qth,      data.us_state, data.zipcode, data.country, data.latitude,
                            data.longitude, data.county,  data.gridsquare, data.utcoffset, data.eqsl, data.pqsl,
                            data.lotw,     data.cqz,      data.ituz,     data.iota,    data.dxcc};
    // For an alias, the 17 fields about place, zones and QSL services are emptied. Otherwise they
    // stay, as two samples show.
    if (alias) {
        for (const QString &value : place)
            QVERIFY2(value.isEmpty(), qPrintable(value));
    } else {
        QCOMPARE(data.gridsquare, QStringLiteral("FN42"));
        QCOMPARE(data.dxcc, QStringLiteral("291"));
    }
}

void TestQRZCallbook::notFoundWithKeyStaysLoggedIn()
{
    logIn();
    m_client->queryCallsign(QStringLiteral("K9ZZZ"));
    QVERIFY(m_events->waitFor(1));
    // The short wait lets any further event arrive before the exact list is compared.
    QTest::qWait(50);
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:K9ZZZ")});
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:W1ABC"));
    // Four requests: two from logIn, the lookup that found nothing, and this one. The key was
    // kept.
    QCOMPARE(requests().size(), 4);
    QCOMPARE(m_fixture->sessions(service).size(), 1);
}

void TestQRZCallbook::expiredKeyFailsOneLookup()
{
    logIn();
    // The fixture forgets its keys, so the key the client holds is refused on its next use.
    m_fixture->expireSessions(service);
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(1));
    // The service's error text is reported once and also logged under the QRZ runtime category.
    QCOMPARE(m_events->events, QStringList{QStringLiteral("error:Session Timeout")});
    QVERIFY(!m_log->matching(QStringLiteral("tuvo.core.qrz.runtime"), QStringLiteral("QRZ Error - ")).isEmpty());

    // The next lookup logs in again; the failed one is not repeated.
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:W1ABC"));
    // Five requests: two from logIn, the refused lookup, a new login at index 3, and the lookup.
    // The refused lookup is not sent again.
    QCOMPARE(requests().size(), 5);
    QCOMPARE(CallbookFixture::items(service, requests().at(3)).value(0).first, QStringLiteral("username"));
}

void TestQRZCallbook::otherServiceError()
{
    logIn();
    // An error beside a key and a record: the error is told, the record still delivered.
    m_fixture->script(service, {Reply{200,
                                      qrz("<Callsign><call>w1abc</call></Callsign><Session><Error>Slow down</Error>"
                                          "<Key>" + m_fixture->session(service).toUtf8() + "</Key></Session>"),
                                      false, {}}});
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events, (QStringList{QStringLiteral("error:Slow down"), QStringLiteral("result:W1ABC")}));
}

void TestQRZCallbook::refusedPassword()
{
    // The server now expects a password other than the stored one.
    m_fixture->setAccount(service, user, QStringLiteral("another"));
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(2));
    QTest::qWait(50);
    QCOMPARE(m_events->events,
             (QStringList{QStringLiteral("loginFailed"), QStringLiteral("error:Username/password incorrect ")}));
    QCOMPARE(requests().size(), 1);

    // The refused password is not sent again, whatever the user name.
    m_events->clear();
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    // The notFound is compared right after the call with no wait, so it comes at once without a
    // request.
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:W1ABC")});
    // A new user name with the same refused password is not tried either.
    QRZBase::saveUsernamePassword(QStringLiteral("other"), password);
    m_client->queryCallsign(QStringLiteral("W1ABD"));
    QCOMPARE(m_events->events.last(), QStringLiteral("notFound:W1ABD"));
    QTest::qWait(100);
    // After the wait the request count is still one.
    QCOMPARE(requests().size(), 1);

    // A changed password is tried.
    m_fixture->setAccount(service, user, QStringLiteral("another"));
    QRZBase::saveUsernamePassword(user, QStringLiteral("another"));
    m_events->clear();
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events, QStringList{QStringLiteral("result:W1ABC")});
    QCOMPARE(requests().size(), 3);
    // Restores the stored password for the cleanup and for later tests.
    QRZBase::saveUsernamePassword(user, password);
}

void TestQRZCallbook::missingCredentials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("secret");

    QTest::newRow("no user name") << QString() << password;
    QTest::newRow("no password") << user << QString();
}

void TestQRZCallbook::missingCredentials()
{
    QFETCH(QString, name);
    QFETCH(QString, secret);

    // The stored password is removed first, so the case without a password does not find the one
    // saved in init.
    CredentialStore::instance()->deletePassword(QRZBase::SECURE_STORAGE_KEY, user);
    QRZBase::saveUsernamePassword(name, secret);
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    // Missing credentials give an immediate notFound, and no request is ever made.
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:W1ABC")});
    QTest::qWait(100);
    QVERIFY(requests().isEmpty());
    QRZBase::saveUsernamePassword(user, password);
}

void TestQRZCallbook::answerWithoutRecordOrError()
{
    logIn();
    // Without an answer the callsign would stay pending: reported as not found.
    m_fixture->script(service, {Reply{200, qrz("<Session><Key>" + m_fixture->session(service).toUtf8() + "</Key></Session>"),
                                      false, {}}});
    m_client->queryCallsign(QStringLiteral("W2ABC"));
    QVERIFY(m_events->waitFor(1));
    QTest::qWait(100);
    QCOMPARE(m_events->events, QStringList{QStringLiteral("notFound:W2ABC")});
}

void TestQRZCallbook::loginAnswerWithoutKey()
{
    // Logging in again would get the same answer for ever: one error, one request.
    m_fixture->script(service, {Reply{200, qrz("<Session><Count>1</Count></Session>"), false, {}}});
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(1));
    QTest::qWait(200);
    QCOMPARE(m_events->events, QStringList{QStringLiteral("error:The login answer holds no key")});
    // Only one request: the client does not log in again by itself.
    QCOMPARE(requests().size(), 1);

    m_client->queryCallsign(QStringLiteral("W1ABC"));
    // With the script used up, the next query logs in and finds the station.
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:W1ABC"));
}

void TestQRZCallbook::cancelReportsNothing()
{
    // This reply never answers, so the login request stays in flight.
    m_fixture->script(service, {Reply{200, QByteArray(), false, {}, true}});
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    // Waits until the request has reached the server before aborting it.
    QTRY_COMPARE(requests().size(), 1);
    m_client->abortQuery();
    QTest::qWait(200);
    QCOMPARE(m_events->events, QStringList());

    logIn();
    m_fixture->script(service, {Reply{200, QByteArray(), false, {}, true}});
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    // Four requests: the aborted login, logIn's two, and this lookup.
    QTRY_COMPARE(requests().size(), 4);
    m_client->abortQuery();
    QTest::qWait(200);
    QCOMPARE(m_events->events, QStringList());

    // Destroyed with a request in flight: nothing more is reported.
    m_fixture->script(service, {Reply{200, QByteArray(), false, {}, true}});
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QTRY_COMPARE(requests().size(), 5);
    // The client is destroyed while a lookup is in flight.
    m_client.reset();
    QTest::qWait(100);
    QCOMPARE(m_events->events, QStringList());
}

void TestQRZCallbook::failures_data()
{
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("errorStart");

    // A server error with an HTML body, and a reply that never comes.
    const Reply serverError{500, QByteArray("<html>boom</html>"), false, {}};
    const Reply silent{200, QByteArray(), false, {}, true};
    QTest::newRow("login: HTTP 500") << false << serverError << "Error transferring http://127.0.0.1:";
    QTest::newRow("lookup: HTTP 500") << true << serverError << "Error transferring http://127.0.0.1:";
    QTest::newRow("login: no answer") << false << silent << "No answer from http://127.0.0.1:";
    QTest::newRow("lookup: no answer") << true << silent << "No answer from http://127.0.0.1:";
}

void TestQRZCallbook::failures()
{
    QFETCH(bool, loggedIn);
    QFETCH(Reply, reply);
    QFETCH(QString, errorStart);

    if (loggedIn)
        logIn();
    // The timeout is lowered to 800 ms so that the silent reply fails quickly.
    OnlineService::setTransferTimeoutMs(800);
    m_fixture->script(service, {reply});
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(1));
    QCOMPARE(m_events->events.size(), 1);
    const QString event = m_events->events.at(0);
    // Exactly one event, an error whose text begins as the row expects. The address it quotes must
    // include the request path.
    QVERIFY2(event.startsWith(QStringLiteral("error:") + errorStart), qPrintable(event));
    QVERIFY2(event.contains(QStringLiteral("/xml/current/")), qPrintable(event));

    OnlineService::setTransferTimeoutMs(60000);
    // With the default timeout back and the script used up, the next query gets a result, whether
    // the failed request was the login or the lookup.
    m_client->queryCallsign(QStringLiteral("W1ABC"));
    QVERIFY(m_events->waitFor(2));
    QCOMPARE(m_events->events.at(1), QStringLiteral("result:W1ABC"));
}

QTEST_MAIN(TestQRZCallbook)
#include "tst_qrzcallbook.moc"
