/*
 * Uploads a batch of contacts to QRZ.com one at a time. uploadQSOList queues the records and sends
 * the first one, and uploadContact picks the API key and builds a one-contact ADIF. actionInsert
 * posts the form, and processReply reads the answer, reports the contact and sends the next queued
 * one. currentReply tracks the request in flight, cancelUpload stops the chain between contacts,
 * and batchKeys keeps the keys of the running batch.
 */
#include "service/qrzcom/qrzuploader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include "core/debuglog.h"
#include "data/data.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.qrz")

namespace {

// Each reply carries these properties: the request's kind and the database id of the contact it
// sent.
const char *const messageTypeProperty = "messageType";
const char *const contactIdProperty = "contactID";
const QString insertMessageType = QStringLiteral("actionsInsert");

} // namespace

QRZUploader::QRZUploader(QObject *parent)
    : GenericQSOUploader(QStringList(), parent)
    , apiUrl(OnlineService::siteUrl(getLogbookRootURL(), QStringLiteral("/api")).toString())
{
    TUVO_TRACE_ENTRY;
}

QRZUploader::~QRZUploader()
{
    TUVO_TRACE_ENTRY;
    // The base's destructor aborts what still runs, without reaching processReply.
}

void QRZUploader::uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params)
{
    TUVO_TRACE_ENTRY;
    Q_UNUSED(params);
    qCDebug(lcParams) << qsos.size();

    // An empty batch finishes at once, since uploadNext would otherwise take from an empty list.
    if (qsos.isEmpty()) {
        emit uploadFinished();
        return;
    }

    cancelUpload = false;
    queuedContacts = qsos;
    apiCallsigns = getLogbookAPIAddlCallsigns();
    batchKeys.clear();   // a key changed since the last batch is read anew
    uploadNext();
}

void QRZUploader::uploadNext()
{
    // Callers keep the queue non-empty here: uploadQSOList returns early on an empty batch, and
    // processReply checks the queue first.
    uploadContact(queuedContacts.takeFirst());
}

QString QRZUploader::apiKeyFor(const QString &stationCallsign)
{
    // The match is exact and case-sensitive. With "OK1ABC" listed, station "OK1ABC" uses its own
    // key, while "ok1abc" or "OK1ABC/P" falls back to the default user's key.
    const QString user = apiCallsigns.contains(stationCallsign, Qt::CaseSensitive) ? stationCallsign
                                                                                  : getInternalAPIUsername();
    const auto cached = batchKeys.constFind(user);
    if (cached != batchKeys.constEnd())
        return cached.value();
    // A listed callsign without a stored key gives an empty key, which QRZ.com then refuses.
    const QString key = getLogbookAPIKey(user);
    // Empty keys are cached too, so a missing key is read only once per batch.
    batchKeys.insert(user, key);
    return key;
}

void QRZUploader::uploadContact(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    const QByteArray adif = generateADIF({record});
    // The flag is cleared first, so the check after the key read sees only a cancel made during
    // that read.
    cancelUpload = false;

    QString stationCallsign = record.value(QStringLiteral("station_callsign")).toString();
    // A record without a station callsign is keyed by its operator field instead.
    if (stationCallsign.isEmpty())
        stationCallsign = record.value(QStringLiteral("operator")).toString();
    qCDebug(lcRuntime) << "Using station Callsign" << stationCallsign;

    const QString key = apiKeyFor(stationCallsign);
    // The key read may wait in an event loop, in which the operator can cancel.
    if (cancelUpload)
        return;

    // The contact has already left the queue. The id is attached right after the post starts, and
    // processReply runs only from the event loop, so the id is in place before the answer is read.
    QNetworkReply *reply = actionInsert(key, adif, QStringLiteral("REPLACE"));
    reply->setProperty(contactIdProperty, record.value(QStringLiteral("id")));
}

QNetworkReply *QRZUploader::actionInsert(const QString &key, const QByteArray &data, const QString &option)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << option;

    QUrlQuery form;
    // Encoded in full like every secret in a form: a "+" would otherwise arrive as a blank.
    // A null value would be written as a bare name without "=".
    form.addQueryItem(QStringLiteral("KEY"), OnlineService::percentEncoded(key) + QStringLiteral(""));
    form.addQueryItem(QStringLiteral("ACTION"), QStringLiteral("INSERT"));
    form.addQueryItem(QStringLiteral("OPTION"), option);
    // Encoded in full, so that "&", "=" and "+" of the contact's texts do not break the form.
    form.addQueryItem(QStringLiteral("ADIF"), OnlineService::percentEncoded(QString::fromUtf8(data.trimmed())));

    qCDebug(lcRuntime) << Data::safeQueryString(form);

    // currentReply is a QPointer, so a deleted reply no longer counts as pending. A second request
    // is still sent and becomes the tracked one.
    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";

    QNetworkRequest request = OnlineService::request(QUrl(apiUrl), QStringLiteral("QRZ.com"), OnlineService::AnswerKind::Record);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setRawHeader("User-Agent", QStringLiteral("Tuvo/%1").arg(QStringLiteral(TUVO_VERSION)).toUtf8());
    QNetworkReply *reply = m_nam->post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    currentReply = reply;
    reply->setProperty(messageTypeProperty, insertMessageType);
    return reply;
}

QMap<QString, QString> QRZUploader::parseActionResponse(const QString &response) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << response;

    QMap<QString, QString> data;
    // For example, "RESULT=OK&LOGID=42&COUNT=1" gives RESULT→OK, LOGID→42 and COUNT→1. A piece
    // without "=" maps to an empty value, and a repeated name keeps its last value.
    const QStringList pairs = response.split(QLatin1Char('&'));
    for (const QString &pair : pairs) {
        const QStringList parts = pair.split(QLatin1Char('='));
        if (parts.size() < 2)
            data.insert(pair, QString());
        else
            data.insert(parts.at(0), parts.at(1));
    }
    return data;
}

void QRZUploader::abortRequest()
{
    TUVO_TRACE_ENTRY;

    // Setting the flag before aborting keeps processReply from sending the next contact.
    cancelUpload = true;
    OnlineService::abortTracked(currentReply);   // reaches processReply as a cancel, which reports nothing
}

void QRZUploader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    const OnlineService::ReplyStatus status = OnlineService::takeFinished(currentReply, reply);
    // A failed or aborted request stops the batch, and the remaining queue is left as it is. Only
    // a real failure is reported.
    if (status.failed) {
        qCDebug(lcRuntime) << "QRZ.com error URL " << status.address;
        qCDebug(lcRuntime) << "QRZ.com error" << (status.aborted ? reply->errorString() : status.error);
        qCDebug(lcRuntime) << "HTTP Status Code" << status.httpStatus;
        cancelUpload = true;
        if (!status.aborted)
            emit uploadError(status.error);
        return;
    }

    const QString messageType = reply->property(messageTypeProperty).toString();
    qCDebug(lcRuntime) << "Received Message Type: " << messageType;
    if (messageType != insertMessageType)
        return;

    const QByteArray answer = reply->readAll();
    qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(answer);
    const QString response = QString::fromUtf8(answer);
    const QMap<QString, QString> data = parseActionResponse(response);
    // An answer without RESULT counts as FAILED, so an empty or unreadable body ends as an error.
    const QString result = data.value(QStringLiteral("RESULT"), QStringLiteral("FAILED"));

    // "OK" and "REPLACE" both mean the contact was stored. Any other result stops the chain with
    // QRZ.com's reason.
    if (result != QLatin1String("OK") && result != QLatin1String("REPLACE")) {
        const QString reason = data.value(QStringLiteral("REASON"));
        cancelUpload = false;
        emit uploadError(reason.isEmpty() ? tr("General Error") : reason);
        return;
    }

    const QVariant contactID = reply->property(contactIdProperty);
    qCDebug(lcRuntime) << "Confirmed Upload for QSO Id " << contactID;
    // A missing or non-numeric id is reported as 0.
    emit uploadedQSO(contactID.toULongLong());
    // The last confirmed contact ends the batch even if a cancel came meanwhile. Otherwise a
    // cancel stops the chain without any signal.
    if (queuedContacts.isEmpty()) {
        cancelUpload = false;
        emit uploadFinished();
    } else if (!cancelUpload) {
        uploadNext();
    }
}

#include "moc_qrzuploader.cpp"
