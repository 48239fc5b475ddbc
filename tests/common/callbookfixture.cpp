/*
 * Plays both callbook services on one HttpFixtureServer, with one State per service indexed by the
 * Service value (account, stations, scripted replies, current and past sessions). The server
 * routes a request by path to answer(), which hands out the next scripted reply if there is one;
 * otherwise it decodes the request's items and lets hamqth() or qrz() play the login-then-lookup
 * exchange. newSession() numbers sessions from one counter shared by both services. start() must
 * succeed before the program's settings point at the server.
 */
#include "common/callbookfixture.h"

#include <QUrlQuery>

#include "common/stored.h"
#include "core/logparam.h"

namespace {

// Builds one element per pair in list order; only the text is escaped, the name goes in as given.
// Example: ("call", "A&B") gives <call>A&amp;B</call>.
QByteArray xmlElements(const CallbookFixture::Elements &elements)
{
    QByteArray xml;
    for (const auto &[name, text] : elements)
        xml += '<' + name.toUtf8() + '>' + text.toHtmlEscaped().toUtf8() + "</" + name.toUtf8() + '>';
    return xml;
}

QByteArray hamqthDocument(const QByteArray &content)
{
    return "<?xml version=\"1.0\"?>\n<HamQTH version=\"2.8\" xmlns=\"https://www.hamqth.com\">" + content + "</HamQTH>\n";
}

QByteArray qrzDocument(const QByteArray &content)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<QRZDatabase version=\"1.34\" xmlns=\"http://xmldata.qrz.com\">"
           + content + "</QRZDatabase>\n";
}

// Returns the first item with that name, or a null QString when none has it; hamqth() and qrz()
// test isNull() on a login field to tell whether the request is a login at all.
QString value(const QList<QPair<QString, QString>> &items, const QString &name)
{
    for (const auto &[key, text] : items) {
        if (key == name)
            return text;
    }
    return QString();
}

} // namespace

CallbookFixture::CallbookFixture()
{
    m_server.setHandler(path(HamQTH), [this](const HttpFixtureServer::Request &request) { return answer(HamQTH, request); });
    m_server.setHandler(path(QRZ), [this](const HttpFixtureServer::Request &request) { return answer(QRZ, request); });
}

CallbookFixture::~CallbookFixture()
{
    m_server.releaseStalled();
}

bool CallbookFixture::start()
{
    // When the server cannot listen, the callbook settings are left as they were.
    if (!m_server.listen())
        return false;
    TUVO_STORED(LogParam::setHamQTHCallbookRootURL(m_server.url(QString())));
    // A slash at the end of a root is not doubled.
    TUVO_STORED(LogParam::setQRZCallbookRootURL(m_server.url(QStringLiteral("/"))));
    return true;
}

QString CallbookFixture::path(Service service)
{
    // requests() matches these paths as prefixes of the request target, so a HamQTH target with a
    // query string still counts.
    return service == HamQTH ? QStringLiteral("/xml.php") : QStringLiteral("/xml/current/");
}

void CallbookFixture::setAccount(Service service, const QString &user, const QString &password)
{
    m_state[service].user = user;
    m_state[service].password = password;
}

void CallbookFixture::addStation(Service service, const QString &callsign, const Elements &elements)
{
    m_state[service].stations.insert(callsign, elements);
}

void CallbookFixture::script(Service service, const QList<HttpFixtureServer::Reply> &replies)
{
    m_state[service].scripted.append(replies);
}

void CallbookFixture::expireSessions(Service service)
{
    // Only the current session goes; allSessions keeps every id. Until the next login, each lookup
    // fails the session check in hamqth() or qrz().
    m_state[service].session.clear();
}

QList<HttpFixtureServer::Request> CallbookFixture::requests(Service service) const
{
    QList<HttpFixtureServer::Request> found;
    for (const HttpFixtureServer::Request &request : m_server.requests()) {
        // The target is compared as bytes with the path's UTF-8 form.
        if (request.target.startsWith(path(service).toUtf8()))
            found.append(request);
    }
    return found;
}

// HamQTH items come from the query string after the first "?", QRZ items from the POST body. Each
// pair splits at its first "=", a pair without "=" gets a null text, empty pieces from "&&" are
// dropped, and key and text are then percent-decoded. Example: body "callsign=K1ABC&s=x+y" gives
// ("callsign", "K1ABC") and ("s", "x y").
QList<QPair<QString, QString>> CallbookFixture::items(Service service, const HttpFixtureServer::Request &request)
{
    QString encoded;
    if (service == HamQTH) {
        const qsizetype mark = request.target.indexOf('?');
        encoded = mark < 0 ? QString() : QString::fromLatin1(request.target.mid(mark + 1));
    } else {
        // A URL-encoded form: "+" stands for a blank.
        encoded = QString::fromLatin1(request.body).replace(QLatin1Char('+'), QStringLiteral("%20"));
    }
    QList<QPair<QString, QString>> result;
    const QStringList pairs = encoded.split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        const QString key = equals < 0 ? pair : pair.left(equals);
        const QString text = equals < 0 ? QString() : pair.mid(equals + 1);
        result.append({QUrl::fromPercentEncoding(key.toLatin1()), QUrl::fromPercentEncoding(text.toLatin1())});
    }
    return result;
}

QString CallbookFixture::newSession(Service service)
{
    State &state = m_state[service];
    // Example: if the third session of the fixture's life is a QRZ one, it reads
    // "qz-session-3-c0ffee"; the shared count keeps the two services from ever handing out the
    // same id.
    state.session = QStringLiteral("%1-session-%2-c0ffee").arg(service == HamQTH ? "hq" : "qz").arg(++m_sessionCount);
    state.allSessions.append(state.session);
    return state.session;
}

HttpFixtureServer::Reply CallbookFixture::answer(Service service, const HttpFixtureServer::Request &request)
{
    State &state = m_state[service];
    // A scripted reply is used once and wins over the protocol, even for a login.
    if (!state.scripted.isEmpty())
        return state.scripted.takeFirst();
    const QList<QPair<QString, QString>> query = items(service, request);
    return service == HamQTH ? hamqth(query) : qrz(query);
}

HttpFixtureServer::Reply CallbookFixture::hamqth(const QList<QPair<QString, QString>> &query)
{
    State &state = m_state[HamQTH];
    const auto error = [](const QByteArray &text) {
        return HttpFixtureServer::Reply{200, hamqthDocument("<session><error>" + text + "</error></session>"), false, {}};
    };

    // Any request that carries "u" is a login. No account set, a wrong user or a wrong password
    // gives the error; otherwise a fresh session replaces the current one.
    if (!value(query, QStringLiteral("u")).isNull()) {
        if (state.user.isEmpty() || value(query, QStringLiteral("u")) != state.user
            || value(query, QStringLiteral("p")) != state.password)
            return error("Wrong user name or password");
        return {200, hamqthDocument("<session><session_id>" + newSession(HamQTH).toUtf8() + "</session_id></session>"), false, {}};
    }

    // Only the latest session is accepted, so each login makes every earlier id fail.
    if (state.session.isEmpty() || value(query, QStringLiteral("id")) != state.session)
        return error("Session does not exist or expired");
    // The callsign is looked up exactly as sent, case included.
    const auto station = state.stations.constFind(value(query, QStringLiteral("callsign")));
    if (station == state.stations.constEnd())
        return error("Callsign not found");
    return {200, hamqthDocument("<search>" + xmlElements(*station) + "</search>"), false, {}};
}

HttpFixtureServer::Reply CallbookFixture::qrz(const QList<QPair<QString, QString>> &form)
{
    State &state = m_state[QRZ];
    const auto session = [](const QByteArray &content) {
        // Every QRZ session answer wraps its content in a Session element that ends with a fixed
        // Count.
        return HttpFixtureServer::Reply{200, qrzDocument("<Session>" + content + "<Count>42</Count></Session>"), false, {}};
    };

    if (!value(form, QStringLiteral("username")).isNull()) {
        if (state.user.isEmpty() || value(form, QStringLiteral("username")) != state.user
            || value(form, QStringLiteral("password")) != state.password)
            return session("<Error>Username/password incorrect </Error>");
        return session("<Key>" + newSession(QRZ).toUtf8() + "</Key>");
    }

    if (state.session.isEmpty() || value(form, QStringLiteral("s")) != state.session)
        return session("<Error>Session Timeout</Error>");
    const QString callsign = value(form, QStringLiteral("callsign"));
    const QByteArray key = "<Key>" + state.session.toUtf8() + "</Key>";
    const auto station = state.stations.constFind(callsign);
    // A not-found answer still carries the current key beside the error.
    if (station == state.stations.constEnd())
        return session("<Error>Not found: " + callsign.toUtf8() + "</Error>" + key);
    // A found record comes in a Callsign element followed by a Session holding the key; unlike the
    // other answers, it has no Count.
    return {200, qrzDocument("<Callsign>" + xmlElements(*station) + "</Callsign><Session>" + key + "</Session>"), false, {}};
}
