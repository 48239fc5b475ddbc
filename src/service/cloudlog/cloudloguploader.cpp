/*
 * Uploads contacts to a Cloudlog or Wavelog server one at a time and reads the server's station
 * profiles. uploadQSOList reads the API key once into batchKey, queues the records and sends the
 * first one through uploadContact, which turns one record into ADIF and has uploadAdif post it as
 * JSON. processReply sorts answers by the message-type property set on each reply. An upload
 * answered "created" emits uploadedQSO and sends the next queued contact; any other answer ends
 * the batch through endBatch with one uploadError. Station-list answers from sendStationInfoReq
 * are merged into availableStationIDs, and lastKey lets maskedText hide the key in logged
 * addresses and answers.
 */
#include "service/cloudlog/cloudloguploader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTextStream>
#include <QUrl>

#include "core/debuglog.h"
#include "logformat/adiformat.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.cloudlog")

namespace {

const char *const messageTypeProperty = "messageType";
const char *const contactIdProperty = "contactID";
const QString uploadMessageType = QStringLiteral("uploadADIF");
const QString stationMessageType = QStringLiteral("getStationID");
const QString maskedKey = QStringLiteral("***MASKED***");

// Numbers, null and missing members all give a null QString, so a caller sees empty text.
QString jsonText(const QJsonObject &object, const QString &name)
{
    const QJsonValue value = object.value(name);
    return value.isString() ? value.toString() : QString();
}

} // namespace

CloudlogUploader::StationProfile CloudlogUploader::StationProfile::fromJson(const QJsonObject &object)
{
    StationProfile profile;
    // Only text counts: a station number sent as a JSON number is not read.
    profile.stationID = jsonText(object, QStringLiteral("station_id")).toInt();
    profile.profileName = jsonText(object, QStringLiteral("station_profile_name"));
    profile.gridsquare = jsonText(object, QStringLiteral("station_gridsquare"));
    profile.callsign = jsonText(object, QStringLiteral("station_callsign"));
    // Only the exact text "1" marks a profile active; "true" or a JSON number 1 leaves it
    // inactive.
    profile.active = jsonText(object, QStringLiteral("station_active")) == QLatin1String("1");
    return profile;
}

CloudlogUploader::CloudlogUploader(QObject *parent)
    : GenericQSOUploader(QStringList(), parent)
{
    TUVO_TRACE_ENTRY;
}

CloudlogUploader::~CloudlogUploader()
{
    TUVO_TRACE_ENTRY;
    // The base's destructor aborts what still runs, without reaching processReply.
}

QVariantMap CloudlogUploader::generateUploadConfigMap(uint stationID)
{
    // uploadQSOList reads this back with toUInt, so a map without "stationID" uploads to station
    // 0.
    return {{QStringLiteral("stationID"), stationID}};
}

QString CloudlogUploader::apiKey()
{
    // Within a batch, the key read at its start is reused, so each contact costs no further
    // credential-store read. Outside a batch, every call reads the store and keeps the result in
    // lastKey for masking.
    if (haveBatchKey)
        return batchKey;
    lastKey = getLogbookAPIKey();
    return lastKey;
}

QString CloudlogUploader::maskedText(const QString &text) const
{
    // No key has been read yet, so there is nothing to hide.
    if (lastKey.isEmpty())
        return text;
    QString result = text;
    // The encoded form is how the key appears in the station-info address, where it is a path
    // segment.
    result.replace(OnlineService::percentEncoded(lastKey), maskedKey);
    result.replace(lastKey, maskedKey);
    return result;
}

QByteArray CloudlogUploader::generateADIF(const QList<QSqlRecord> &qsos, QMap<QString, QString> *applTags)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << qsos.size();

    QByteArray data;
    QTextStream stream(&data, QIODevice::ReadWrite);
    AdiFormat adi(stream, true);
    for (const QSqlRecord &record : qsos)
        adi.exportContact(stripRecord(record), applTags);
    // Without the flush, text still buffered in the stream would be missing from the returned
    // bytes.
    stream.flush();
    return data;
}

void CloudlogUploader::uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << qsos.size() << params;

    // An empty list finishes at once and sends no request.
    if (qsos.isEmpty()) {
        emit uploadFinished();
        return;
    }

    // Kept for the whole batch; processUploadAnswer sends every later contact to this same
    // station.
    currentStationID = params.value(QStringLiteral("stationID")).toUInt();
    cancelUpload = false;
    queuedContacts = qsos;

    // Read once for the whole batch: each read waits in an event loop of its own, in which the
    // operator can cancel.
    haveBatchKey = false;
    // haveBatchKey is cleared first so that apiKey reads the store instead of returning the
    // previous batch's key.
    batchKey = apiKey();
    if (cancelUpload) {
        endBatch(tr("Operation canceled"));
        return;
    }
    // From here on, every apiKey call in this batch returns batchKey.
    haveBatchKey = true;
    // Only the first record is sent; the rest wait in queuedContacts until the server has
    // confirmed the one before.
    uploadContact(queuedContacts.takeFirst(), currentStationID);
}

void CloudlogUploader::uploadContact(const QSqlRecord &record, uint stationID)
{
    TUVO_TRACE_ENTRY;

    const QByteArray adif = generateADIF({record});
    cancelUpload = false;
    uploadAdif(adif, stationID);
    // The contact id travels on the reply, so processUploadAnswer can report which contact the
    // server created.
    if (currentReply)
        currentReply->setProperty(contactIdProperty, record.value(QStringLiteral("id")));
}

void CloudlogUploader::uploadAdif(const QByteArray &data, uint stationID)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << stationID;

    QJsonObject body{
        {QStringLiteral("key"), apiKey()},
        {QStringLiteral("station_profile_id"), static_cast<qint64>(stationID)},
        {QStringLiteral("type"), QStringLiteral("adif")},
        {QStringLiteral("string"), QString::fromUtf8(data)},
    };
    // The logged copy carries the mask in place of the key; the request itself carries the real
    // one.
    QJsonObject logged = body;
    logged.insert(QStringLiteral("key"), maskedKey);
    qCDebug(lcRuntime) << "Request Json:" << QJsonDocument(logged).toJson(QJsonDocument::Indented);

    // Only one upload is tracked: the older reply still reaches processReply, but it is no longer
    // currentReply.
    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";

    // The endpoint is used as stored and "/api/qso" is appended to it, so a stored trailing slash
    // gives a doubled slash.
    QNetworkRequest request = OnlineService::request(QUrl(getAPIEndpoint() + QStringLiteral("/api/qso")), QStringLiteral("Wavelog"),
                                                     OnlineService::AnswerKind::Page);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    QNetworkReply *reply = m_nam->post(request, QJsonDocument(body).toJson(QJsonDocument::Indented));
    reply->setProperty(messageTypeProperty, uploadMessageType);
    currentReply = reply;
}

QVariantMap CloudlogUploader::parseResponse(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Malformed JSON and a valid document that is not an object (an array, say) both give an empty
    // map.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcRuntime) << "JSON parse error:" << error.errorString();
        return {};
    }
    return document.object().toVariantMap();
}

void CloudlogUploader::sendStationInfoReq()
{
    TUVO_TRACE_ENTRY;

    // The key is a path segment here: encoded, so that no character of it changes the address.
    const QString key = getLogbookAPIKey();
    // Stored so that the logged address, which carries the encoded key, is masked in processReply.
    lastKey = key;
    const QUrl url(getAPIEndpoint() + QStringLiteral("/api/station_info/") + OnlineService::percentEncoded(key));
    QNetworkReply *reply = m_nam->get(OnlineService::request(url, QStringLiteral("Wavelog"), OnlineService::AnswerKind::Page));
    // Not kept in currentReply: abortRequest leaves it running, and it can run beside an upload.
    reply->setProperty(messageTypeProperty, stationMessageType);
}

const QMap<uint, CloudlogUploader::StationProfile> &CloudlogUploader::getAvailableStationIDs() const
{
    return availableStationIDs;
}

void CloudlogUploader::abortRequest()
{
    TUVO_TRACE_ENTRY;

    // The flag stops processUploadAnswer from sending the next queued contact.
    cancelUpload = true;
    // The aborted upload still ends the batch with its cancel text; a station list goes on.
    QNetworkReply *reply = currentReply;
    // The tracked pointer is cleared before the abort, so it never names the reply being aborted.
    currentReply = nullptr;
    if (reply)
        OnlineService::abort(reply);
}

void CloudlogUploader::endBatch(const QString &error)
{
    // Every piece of batch state is reset, so the next uploadQSOList starts afresh, and the batch
    // reports exactly one uploadError.
    cancelUpload = false;
    haveBatchKey = false;
    queuedContacts.clear();
    emit uploadError(error);
}

void CloudlogUploader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    // Only the tracked upload is dropped from tracking; a station-list reply leaves currentReply
    // as it is.
    if (reply == currentReply)
        currentReply = nullptr;
    // deleteLater keeps the reply usable for the rest of this method.
    reply->deleteLater();

    // A transfer with no HTTP answer (network failure or abort) gives 0 here.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString messageType = reply->property(messageTypeProperty).toString();
    const QByteArray body = reply->readAll();
    qCDebug(lcRuntime) << "Received Message Type: " << messageType;
    qCDebug(lcRuntime) << "HTTP Code" << status;
    qCDebug(lcRuntime) << "Cloudlog URL" << maskedText(reply->request().url().toString());
    qCDebug(lcRuntime).noquote() << "Response:" << OnlineService::answerForLog(maskedText(QString::fromUtf8(body)).toUtf8());

    // A reply with neither message type is logged and otherwise ignored.
    if (messageType == uploadMessageType)
        processUploadAnswer(reply, status, body);
    else if (messageType == stationMessageType)
        processStationList(status, body);
}

void CloudlogUploader::processUploadAnswer(QNetworkReply *reply, int status, const QByteArray &body)
{
    // A transfer stopped for its size or time says so; Qt's own text would read "cancelled".
    const QString stopped = reply->error() == QNetworkReply::OperationCanceledError
                                ? OnlineService::replyStatus(reply).error
                                : QString();
    const QString errorText = stopped.isEmpty() ? maskedText(reply->errorString()) : stopped;

    // Both 201 and 400 carry a JSON answer with "status" and "messages"; a 400 ends the batch with
    // the server's own message when it gives one.
    if (status == 201 || status == 400) {
        const QVariantMap answer = parseResponse(body);
        const QString statusText = answer.value(QStringLiteral("status")).toString();
        const QStringList messages = answer.value(QStringLiteral("messages")).toStringList();
        // The first message is used, or the second when the first is empty: ["", "Duplicate"]
        // gives "Duplicate". value(0) on an empty list gives empty text.
        QString message = messages.value(0);
        if (message.isEmpty() && messages.size() >= 2)
            message = messages.at(1);

        // Only the status text "created" counts as success, even when the HTTP code is 201.
        if (statusText == QLatin1String("created")) {
            const QVariant contactID = reply->property(contactIdProperty);
            qCDebug(lcRuntime) << "Confirmed Upload for QSO Id " << contactID;
            emit uploadedQSO(contactID.toULongLong());
            // The last contact is confirmed: the batch state is reset and the batch finishes.
            if (queuedContacts.isEmpty()) {
                cancelUpload = false;
                haveBatchKey = false;
                emit uploadFinished();
            } else if (!cancelUpload) {
                uploadContact(queuedContacts.takeFirst(), currentStationID);
            }
            return;
        }
        endBatch(message.isEmpty() ? errorText : message);
        return;
    }

    // A 401 is reported as a refused key, whatever the body says.
    if (status == 401) {
        endBatch(tr("Invalid API Key"));
        return;
    }

    // Any other code, including 0 for an aborted or failed transfer, ends the batch with
    // errorText.
    qCWarning(lcRuntime) << "Unexpected HTTP status code:" << status;
    endBatch(errorText);
}

void CloudlogUploader::processStationList(int status, const QByteArray &body)
{
    // A failed request leaves the list as it is and emits nothing.
    if (status != 200)
        return;

    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Entries are only ever added, so profiles from earlier answers stay, and a repeated station
    // number overwrites its entry. A profile whose "station_id" is not numeric text is filed under
    // 0.
    if (document.isArray()) {
        const QJsonArray stations = document.array();
        for (const QJsonValue &value : stations) {
            if (!value.isObject())
                continue;
            const StationProfile profile = StationProfile::fromJson(value.toObject());
            availableStationIDs.insert(static_cast<uint>(profile.stationID), profile);
        }
    }
    // Emitted even when the answer was not an array.
    emit stationIDsUpdated();
}

#include "moc_cloudloguploader.cpp"
