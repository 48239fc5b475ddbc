/*
 * Looks up callsigns in the QRZ.com XML interface. A lookup without a session key is parked in
 * queuedCallsign and triggers a login, whose answer stores the key and re-runs the parked lookup.
 * Every request is a form POST whose reply carries its message type, and the asked callsign, as
 * properties; processReply reads the XML once, fills the result record through a table and emits a
 * result, a not-found or an error. Each answer replaces the key, so an answer without one sends
 * the next lookup through a login again. A refused login sets incorrectLogin, which mayLogIn
 * weighs together with the last password tried.
 */
#include "service/qrzcom/qrzcallbook.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "data/callsign.h"
#include "data/data.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.qrz")

const QString QRZCallbook::CALLBOOK_NAME = QStringLiteral("qrzcom");

namespace {

// Names of the dynamic properties that carry the message type and the asked callsign from post to
// processReply.
const char *const messageTypeProperty = "messageType";
const char *const queryCallsignProperty = "queryCallsign";
const QString loginMessage = QStringLiteral("authenticate");
const QString lookupMessage = QStringLiteral("callsignInfoQuery");

// Answer element to record field, and whether its text is upper-cased once it is plain text
// (upper-cased, "&amp;" would no longer be a reference); "eqsl", "lotw", "Key" and "xref" are
// read apart.
const QHash<QString, std::pair<QString CallbookResponseData::*, bool>> &elements()
{
    using R = CallbookResponseData;
    // Built once, on the first call. The element "name" fills lname and "addr2" fills qth; only
    // "call" and "grid" are upper-cased.
    static const QHash<QString, std::pair<QString R::*, bool>> table = {
        {QStringLiteral("call"), {&R::call, true}},        {QStringLiteral("dxcc"), {&R::dxcc, false}},
        {QStringLiteral("fname"), {&R::fname, false}},     {QStringLiteral("name"), {&R::lname, false}},
        {QStringLiteral("addr1"), {&R::addr1, false}},     {QStringLiteral("addr2"), {&R::qth, false}},
        {QStringLiteral("state"), {&R::us_state, false}},  {QStringLiteral("zip"), {&R::zipcode, false}},
        {QStringLiteral("country"), {&R::country, false}}, {QStringLiteral("lat"), {&R::latitude, false}},
        {QStringLiteral("lon"), {&R::longitude, false}},   {QStringLiteral("county"), {&R::county, false}},
        {QStringLiteral("grid"), {&R::gridsquare, true}},  {QStringLiteral("efdate"), {&R::licyear, false}},
        {QStringLiteral("qslmgr"), {&R::qsl_via, false}},  {QStringLiteral("email"), {&R::email, false}},
        {QStringLiteral("GMTOffset"), {&R::utcoffset, false}}, {QStringLiteral("mqsl"), {&R::pqsl, false}},
        {QStringLiteral("cqzone"), {&R::cqz, false}},      {QStringLiteral("ituzone"), {&R::ituz, false}},
        {QStringLiteral("born"), {&R::born, false}},       {QStringLiteral("iota"), {&R::iota, false}},
        {QStringLiteral("nickname"), {&R::nick, false}},   {QStringLiteral("url"), {&R::url, false}},
        {QStringLiteral("name_fmt"), {&R::name_fmt, false}}, {QStringLiteral("image"), {&R::image_url, false}},
    };
    return table;
}

QString yesNo(const QString &raw)
{
    // Only the exact text "1" is yes; any other text, an empty element included, gives "N".
    return raw == QLatin1String("1") ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

QRZCallbook::QRZCallbook(QObject *parent)
    : GenericCallbook(parent)
    , apiUrl(OnlineService::siteUrl(LogParam::getQRZCallbookRootURL(), QStringLiteral("/xml/current/")).toString())
{
    TUVO_TRACE_ENTRY;
}

QString QRZCallbook::getDisplayName()
{
    return tr("QRZ.com");
}

QString QRZCallbook::accountUser()
{
    return getUsername();
}

QString QRZCallbook::accountStorageKey() const
{
    return SECURE_STORAGE_KEY;
}

void QRZCallbook::queryCallsign(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    // Only the newest callsign waits: a second lookup before the login answers replaces the first.
    if (loginKey.isEmpty()) {
        queuedCallsign = callsign;
        authenticate();
        return;
    }

    // A portable or foreign operation is asked as its home callsign.
    const Callsign parsed(callsign);
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("s"), OnlineService::queryValue(loginKey));
    // A callsign that does not parse is sent as typed; the reply still carries the callsign as
    // asked, so the signals name that one.
    form.addQueryItem(QStringLiteral("callsign"), OnlineService::queryValue(parsed.isValid() ? parsed.getBase() : callsign));
    post(form, lookupMessage, callsign);
    // Cleared once posted, so the answer does not start the same lookup again.
    queuedCallsign.clear();
}

void QRZCallbook::abortQuery()
{
    TUVO_TRACE_ENTRY;

    cancelRequest(currentReply, queuedCallsign);
}

void QRZCallbook::authenticate()
{
    TUVO_TRACE_ENTRY;

    const QString username = getUsername();
    const QString password = getPasswd(username);
    // Only the password counts: a new user name alone does not lift a refusal.
    if (!mayLogIn(username, password, incorrectLogin, lastSeenPassword, queuedCallsign))
        return;

    QUrlQuery form;
    form.addQueryItem(QStringLiteral("username"), OnlineService::percentEncoded(username));
    form.addQueryItem(QStringLiteral("password"), OnlineService::percentEncoded(password));
    form.addQueryItem(QStringLiteral("agent"), QStringLiteral("Tuvo"));
    post(form, loginMessage, QString());
    // Recorded only after the login went out, so the next attempt can tell whether the password
    // has changed since.
    lastSeenPassword = password;
}

void QRZCallbook::post(const QUrlQuery &form, const QString &messageType, const QString &callsign)
{
    // The earlier request is not aborted; currentReply simply moves to the newer one.
    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";
    qCDebug(lcRuntime) << apiUrl << Data::safeQueryString(form);

    QNetworkRequest request = OnlineService::request(QUrl(apiUrl), QStringLiteral("QRZ.com"), OnlineService::AnswerKind::Record);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    currentReply = m_nam->post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    currentReply->setProperty(messageTypeProperty, messageType);
    // A login passes a null string and carries no callsign property, so its askedFor reads empty.
    if (!callsign.isNull())
        currentReply->setProperty(queryCallsignProperty, callsign);
}

void QRZCallbook::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    // Only the request in flight is forgotten: an older one overtaken by a newer request may
    // finish later, and the newer must stay abortable.
    if (reply == currentReply)
        currentReply = nullptr;
    reply->deleteLater();

    // The reply is only scheduled for deletion, so it can still be read below until control
    // returns to the event loop.
    if (replyFailed(reply, lcRuntime, QStringLiteral("QRZ.com")))
        return;

    const QString messageType = reply->property(messageTypeProperty).toString();
    qCDebug(lcRuntime) << "Received Message Type: " << messageType;
    // An answer to any other message type is dropped unread.
    if (messageType != lookupMessage && messageType != loginMessage)
        return;

    const QByteArray body = reply->readAll();
    qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(OnlineService::maskedXml(body, {QStringLiteral("Key")}));

    const QString askedFor = reply->property(queryCallsignProperty).toString();
    CallbookResponseData data;
    QString xref;
    bool errorReported = false;
    // Every answer replaces the key: one without a "Key" leaves the client logged out.
    loginKey.clear();

    QXmlStreamReader xml(body);
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();

        // Any error element ends a parked lookup. A refused login stops the parse at once; "Not
        // found:" counts as a login that worked and reports the asked callsign; other text goes
        // out as a lookup error. Parsing goes on after those two, so a Key in the same answer is
        // still read.
        if (name == QLatin1String("Error")) {
            queuedCallsign.clear();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            errorReported = true;
            if (text.contains(QLatin1String("Username/password incorrect"))) {
                incorrectLogin = true;
                emit loginFailed();
                emit lookupError(text);
                return;
            }
            if (text.contains(QLatin1String("Not found:"))) {
                incorrectLogin = false;
                emit callsignNotFound(askedFor);
            } else {
                qCInfo(lcRuntime) << "QRZ Error - " << text;
                emit lookupError(text);
            }
            continue;
        }

        // Any element other than an error shows that the session was accepted.
        incorrectLogin = false;
        if (name == QLatin1String("Key")) {
            loginKey = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (name == QLatin1String("xref")) {
            xref = htmlToPlainText(xml.readElementText(QXmlStreamReader::IncludeChildElements)).toUpper();
        } else if (name == QLatin1String("eqsl")) {
            data.eqsl = yesNo(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == QLatin1String("lotw")) {
            data.lotw = yesNo(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (const auto element = elements().constFind(name); element != elements().constEnd()) {
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            const QString plain = htmlToPlainText(text);
            data.*(element->first) = element->second ? plain.toUpper() : plain;
        }
    }

    // An answer that describes the asked callsign only as an alias of another station keeps
    // only what describes the operator.
    const QString upper = askedFor.toUpper();
    const Callsign parsed(upper);
    const QString base = parsed.isValid() ? parsed.getBase() : upper;
    if (!data.call.isEmpty() && !xref.isEmpty() && (xref == upper || xref == base))
        data = data.operatorFieldsFor(askedFor);
    data.image_url = securePictureUrl(data.image_url);

    // A station answer is emitted even when the same answer also held an error element.
    if (!data.call.isEmpty()) {
        emit callsignResult(data);
    } else if (!errorReported && messageType == lookupMessage) {
        // A lookup answered with neither a station nor an error: without an answer the callsign
        // would stay pending for good.
        emit callsignNotFound(askedFor);
        return;
    } else if (!errorReported && loginKey.isEmpty() && !queuedCallsign.isEmpty()) {
        // A login answered without a key: logging in again would only repeat it.
        qCWarning(lcRuntime) << "QRZ.com login answer without a key";
        queuedCallsign.clear();
        emit lookupError(tr("The login answer holds no key"));
        return;
    }

    // The parked lookup runs now; if this answer carried no key, queryCallsign logs in first.
    if (!queuedCallsign.isEmpty())
        queryCallsign(queuedCallsign);
}

#include "moc_qrzcallbook.cpp"
