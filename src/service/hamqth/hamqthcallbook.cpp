/*
 * Looks up callsigns in the HamQTH XML service over a session id. queryCallsign sends a lookup at
 * once when a session id is held; otherwise it parks the callsign in queuedCallsign and logs in
 * first. processReply copies known answer elements into CallbookResponseData through the elements
 * table and stores any session_id it finds. It turns an error element into loginFailed,
 * callsignNotFound or lookupError, and after a successful login answer it resends the parked
 * callsign. incorrectLogin and lastSeenPassword are handed to mayLogIn, which decides whether a
 * login request goes out at all.
 */
#include "service/hamqth/hamqthcallbook.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.hamqth")

const QString HamQTHCallbook::CALLBOOK_NAME = QStringLiteral("hamqth");

namespace {

// Dynamic property holding the callsign a lookup asked for; login requests are sent with a null
// callsign and never get it, which is how processReply tells the two answers apart.
const char *const queryCallsignProperty = "queryCallsign";

struct Element
{
    // Member pointer into CallbookResponseData that receives the element's text.
    QString CallbookResponseData::*field;
    bool upper;
};

// Answer element to record field, and whether its text is upper-cased once it is plain text.
const QHash<QString, Element> &elements()
{
    using R = CallbookResponseData;
    // Built once on the first call as a function-local static and shared by every reply; QHash
    // matches the element names case-sensitively.
    static const QHash<QString, Element> table = {
        {QStringLiteral("callsign"), {&R::call, true}},    {QStringLiteral("nick"), {&R::nick, false}},
        {QStringLiteral("qth"), {&R::qth, false}},         {QStringLiteral("grid"), {&R::gridsquare, true}},
        {QStringLiteral("qsl_via"), {&R::qsl_via, true}},  {QStringLiteral("cq"), {&R::cqz, false}},
        {QStringLiteral("itu"), {&R::ituz, false}},        {QStringLiteral("dok"), {&R::dok, true}},
        {QStringLiteral("iota"), {&R::iota, true}},        {QStringLiteral("email"), {&R::email, false}},
        {QStringLiteral("adif"), {&R::dxcc, false}},       {QStringLiteral("adr_name"), {&R::name_fmt, false}},
        {QStringLiteral("adr_street1"), {&R::addr1, false}}, {QStringLiteral("us_state"), {&R::us_state, false}},
        {QStringLiteral("adr_zip"), {&R::zipcode, false}}, {QStringLiteral("country"), {&R::country, false}},
        {QStringLiteral("latitude"), {&R::latitude, false}}, {QStringLiteral("longitude"), {&R::longitude, false}},
        {QStringLiteral("county"), {&R::county, false}},   {QStringLiteral("lic_year"), {&R::licyear, false}},
        {QStringLiteral("utc_offset"), {&R::utcoffset, false}}, {QStringLiteral("eqsl"), {&R::eqsl, false}},
        {QStringLiteral("qsl"), {&R::pqsl, false}},        {QStringLiteral("birth_year"), {&R::born, false}},
        {QStringLiteral("lotw"), {&R::lotw, false}},       {QStringLiteral("web"), {&R::url, false}},
        {QStringLiteral("picture"), {&R::image_url, false}},
    };
    return table;
}

} // namespace

HamQTHCallbook::HamQTHCallbook(QObject *parent)
    : GenericCallbook(parent)
    , apiUrl(OnlineService::siteUrl(LogParam::getHamQTHCallbookRootURL(), QStringLiteral("/xml.php")).toString())
{
    TUVO_TRACE_ENTRY;
}

QString HamQTHCallbook::getDisplayName()
{
    return tr("HamQTH");
}

QString HamQTHCallbook::accountUser()
{
    return getUsername();
}

QString HamQTHCallbook::accountStorageKey() const
{
    return SECURE_STORAGE_KEY;
}

void HamQTHCallbook::queryCallsign(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    // No session yet: the callsign waits in queuedCallsign, replacing any callsign parked before,
    // until processReply sees the login answer.
    if (loginId.isEmpty()) {
        queuedCallsign = callsign;
        authenticate();
        return;
    }

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), OnlineService::queryValue(loginId));
    query.addQueryItem(QStringLiteral("callsign"), OnlineService::queryValue(callsign));
    query.addQueryItem(QStringLiteral("prg"), QStringLiteral("Tuvo"));
    QUrl url(apiUrl);
    url.setQuery(query);
    sendRequest(url, callsign);
    // Cleared only after sending, because the resend from processReply passes queuedCallsign
    // itself by reference; clearing it first would send an empty callsign.
    queuedCallsign.clear();
}

void HamQTHCallbook::abortQuery()
{
    TUVO_TRACE_ENTRY;

    cancelRequest(currentReply, queuedCallsign);
}

void HamQTHCallbook::authenticate()
{
    TUVO_TRACE_ENTRY;

    const QString username = getUsername();
    const QString password = getPasswd();
    if (!mayLogIn(username, password, incorrectLogin, lastSeenPassword, queuedCallsign))
        return;

    QUrlQuery query;
    query.addQueryItem(QStringLiteral("u"), OnlineService::percentEncoded(username));
    query.addQueryItem(QStringLiteral("p"), OnlineService::percentEncoded(password));
    QUrl url(apiUrl);
    url.setQuery(query);
    // A null callsign marks this request as a login, so sendRequest sets no queryCallsign property
    // on it.
    sendRequest(url, QString());
    // Recorded as the password last sent, for mayLogIn's next decision.
    lastSeenPassword = password;
    qCDebug(lcRuntime) << "Sent Auth message";
}

void HamQTHCallbook::sendRequest(const QUrl &url, const QString &callsign)
{
    // A reply still in flight is only logged; the new request goes out anyway and takes over
    // currentReply, so the older one can no longer be aborted.
    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";
    qCDebug(lcRuntime) << OnlineService::maskedAddress(url);

    currentReply = m_nam->get(OnlineService::request(url, QStringLiteral("HamQTH"), OnlineService::AnswerKind::Record));
    if (!callsign.isNull())
        currentReply->setProperty(queryCallsignProperty, callsign);
}

void HamQTHCallbook::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    // Only the request in flight is forgotten: an older one overtaken by a newer request may
    // finish later, and the newer must stay abortable.
    if (reply == currentReply)
        currentReply = nullptr;
    // deleteLater leaves the reply usable for the rest of this call, where its property and body
    // are still read.
    reply->deleteLater();

    if (replyFailed(reply, lcRuntime, QStringLiteral("HamQTH")))
        return;

    const QVariant askedFor = reply->property(queryCallsignProperty);
    const QByteArray body = reply->readAll();
    qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(OnlineService::maskedXml(body, {QStringLiteral("session_id")}));

    CallbookResponseData data;
    QXmlStreamReader xml(body);
    // Only start elements are looked at: known ones are copied, unknown ones skipped, and the
    // first error element ends the whole answer.
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();

        if (name == QLatin1String("error")) {
            // Whatever the error, a lookup waiting behind the login is dropped, not retried.
            queuedCallsign.clear();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // The exact service text selects the case: a refused login drops the session id, so a
            // later query has to pass mayLogIn to log in again.
            if (text == QLatin1String("Wrong user name or password")) {
                incorrectLogin = true;
                loginId.clear();
                emit loginFailed();
                emit lookupError(text);
            } else if (text == QLatin1String("Callsign not found")) {
                // The login stays valid.
                incorrectLogin = false;
                emit callsignNotFound(askedFor.toString());
            } else {
                // Any other error text also drops the session id, so the next queryCallsign logs
                // in afresh.
                qCWarning(lcRuntime) << "HamQTH Error - " << text;
                loginId.clear();
                emit lookupError(text);
            }
            return;
        }

        // Any start element other than error, the document's root included, clears incorrectLogin.
        incorrectLogin = false;
        if (name == QLatin1String("session_id")) {
            // A new session id replaces the old one; the loop goes on, since a login answer may
            // hold more elements.
            loginId = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            continue;
        }
        const auto element = elements().constFind(name);
        if (element == elements().constEnd())
            continue;
        // The references are decoded first: upper-cased, "&amp;" would no longer be one.
        QString text = htmlToPlainText(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        if (element->upper)
            text = text.toUpper();
        // Assigned through the member pointer; an element that appears twice keeps its last text.
        data.*(element->field) = text;
    }

    data.image_url = securePictureUrl(data.image_url);

    // An answer whose callsign element is empty or absent counts as holding no station.
    if (!data.call.isEmpty()) {
        emit callsignResult(data);
    } else if (askedFor.isValid()) {
        // A lookup answered with neither a station nor an error: without an answer the callsign
        // would stay pending for good.
        emit callsignNotFound(askedFor.toString());
        return;
    } else if (loginId.isEmpty() && !queuedCallsign.isEmpty()) {
        // A login answered without a session id: logging in again would only repeat it.
        qCWarning(lcRuntime) << "HamQTH login answer without a session id";
        queuedCallsign.clear();
        emit lookupError(tr("The login answer holds no session id"));
        return;
    }

    // Reached after a station record or a login answer with a session id; a callsign parked behind
    // the login is now looked up with that session.
    if (!queuedCallsign.isEmpty())
        queryCallsign(queuedCallsign);
}

#include "moc_hamqthcallbook.cpp"
