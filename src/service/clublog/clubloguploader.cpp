#include "service/clublog/clubloguploader.h"

#include <QDateTime>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

#include "core/debuglog.h"
#include "core/uploadedfields.h"
#include "data/data.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.clublog")

namespace {

const char *const messageTypeProperty = "messageType";
const char *const uploadCallsignProperty = "uploadCallsign";
const char *const contactIdProperty = "contactID";
const char *const dxcallProperty = "dxcall";
// An insert that follows the delete of an edit: the contact is not on Club Log until it lands.
const char *const reinsertProperty = "reinsert";

const QString batchMessageType = QStringLiteral("uploadADIFFile");
const QString insertMessageType = QStringLiteral("realtimeInsert");
const QString updateMessageType = QStringLiteral("realtimeUpdate");
const QString deleteMessageType = QStringLiteral("realtimeDelete");

// A stored start time as Club Log names it: UTC, "yyyy-MM-dd hh:mm:ss". The log keeps UTC, so
// a text without a zone is UTC, not the local time of this machine.
QString utcStartText(const QVariant &value)
{
    QDateTime start = value.toDateTime();
    if (start.timeSpec() == Qt::LocalTime && value.typeId() != QMetaType::QDateTime)
        start.setTimeSpec(Qt::UTC);
    return start.toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Club Log answers in plain text. A web page in its place (a proxy's login, an error page
// served with 200) says nothing about the upload, which must then count as failed.
bool isWebPage(const QByteArray &body)
{
    const QByteArray head = body.left(1024).trimmed().toLower();
    return head.startsWith('<') || head.contains("<html") || head.contains("<body");
}

} // namespace

const QStringList &ClubLogUploader::uploadedFields = UploadedFields::clubLog();

ClubLogUploader::ClubLogUploader(QObject *parent)
    : GenericQSOUploader(uploadedFields, parent)
    , realtimeInsertUrl(OnlineService::siteUrl(getRootURL(), QStringLiteral("/realtime.php")).toString())
    , deleteUrl(OnlineService::siteUrl(getRootURL(), QStringLiteral("/delete.php")).toString())
    , batchUploadUrl(OnlineService::siteUrl(getRootURL(), QStringLiteral("/putlogs.php")).toString())
    , bandLetters(QStringLiteral("[a-zA-Z]"))
{
    TUVO_TRACE_ENTRY;

    // Today's date in UTC: 'now' is UTC already (a further 'utc' modifier would shift it by the
    // local offset once more).
    if (!statusQuery.prepare(QStringLiteral("UPDATE contacts SET clublog_qso_upload_status='Y', "
                                            "clublog_qso_upload_date = strftime('%Y-%m-%d','now') "
                                            "WHERE id = :id AND callsign = :callsign")))
        qCWarning(lcRuntime) << "Update statement is not prepared" << statusQuery.lastError().text();
    // A contact whose edit removed it from Club Log without putting it back: the next batch
    // upload sends it again.
    if (!modifiedQuery.prepare(QStringLiteral("UPDATE contacts SET clublog_qso_upload_status='M' "
                                              "WHERE id = :id AND clublog_qso_upload_status = 'Y'")))
        qCWarning(lcRuntime) << "Update statement is not prepared" << modifiedQuery.lastError().text();
}

ClubLogUploader::~ClubLogUploader()
{
    TUVO_TRACE_ENTRY;

    // Their answers must not reach processReply any more.
    OnlineService::abandonReplies(m_nam, this);
    for (QNetworkReply *reply : std::as_const(activeReplies))
        reply->deleteLater();
    activeReplies.clear();
}

void ClubLogUploader::uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params)
{
    TUVO_TRACE_ENTRY;

    const bool clearFlag = params.value(QStringLiteral("clearFlag"), false).toBool();
    const QString uploadCallsign = params.value(QStringLiteral("uploadCallsign")).toString();
    uploadAdif(generateADIF(qsos), uploadCallsign, clearFlag);
}

void ClubLogUploader::uploadAdif(const QByteArray &data, const QString &uploadCallsign, bool clearFlag)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << data;

    const QString email = getEmail();
    const QString password = getPasswd();
    const QString apiKey = getApiKey();

    // A caller waits for an answer: tell it what is missing rather than sending nothing.
    QStringList missing;
    if (email.isEmpty())
        missing << tr("registered e-mail");
    if (password.isEmpty())
        missing << tr("password");
    if (uploadCallsign.isEmpty())
        missing << tr("upload callsign");
    if (apiKey.isEmpty())
        missing << tr("application key");
    if (!missing.isEmpty()) {
        qCDebug(lcRuntime) << "Clublog batch not sent, missing:" << missing;
        emit uploadError(tr("Clublog Operation for Callsign %1 failed.\n%2")
                             .arg(uploadCallsign, tr("Not set: %1").arg(missing.join(QStringLiteral(", ")))));
        return;
    }

    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->append(formPart("form-data; name=\"email\"", email.toUtf8()));
    multiPart->append(formPart("form-data; name=\"password\"", password.toUtf8()));
    multiPart->append(formPart("form-data; name=\"callsign\"", uploadCallsign.toUtf8()));
    multiPart->append(formPart("form-data; name=\"clear\"", clearFlag ? "1" : "0"));
    multiPart->append(formPart("form-data; name=\"api\"", apiKey.toUtf8()));
    QHttpPart file = formPart("form-data; name=\"file\"; filename=\"clublog.adi\"", data);
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    multiPart->append(file);

    if (!activeReplies.isEmpty())
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";

    QNetworkReply *reply = m_nam->post(OnlineService::request(QUrl(batchUploadUrl), QStringLiteral("Clublog"), OnlineService::AnswerKind::Page), multiPart);
    reply->setProperty(messageTypeProperty, batchMessageType);
    reply->setProperty(uploadCallsignProperty, uploadCallsign);
    multiPart->setParent(reply);
    activeReplies.append(reply);
}

void ClubLogUploader::sendRealtimeRequest(OnlineUploadCommand command, const QSqlRecord &record,
                                          const QString &uploadCallsign)
{
    postRealtime(command, record, record, uploadCallsign);
}

QNetworkReply *ClubLogUploader::postRealtime(OnlineUploadCommand command, const QSqlRecord &record,
                                             const QSqlRecord &deleteKey, const QString &uploadCallsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << command << uploadCallsign;

    if (!isUploadImmediatelyEnabled()) {
        qCDebug(lcRuntime) << "Instant Upload is disabled, no action";
        return nullptr;
    }

    const QString email = getEmail();
    const QString password = getPasswd();
    const QString apiKey = getApiKey();
    if (email.isEmpty() || uploadCallsign.isEmpty() || password.isEmpty() || apiKey.isEmpty()) {
        qCDebug(lcRuntime) << "Clublog account incomplete or no station callsign - nothing sent";
        return nullptr;
    }

    QUrlQuery form;
    // A null value would be written as a bare name without "=".
    const auto addItem = [&form](const QString &name, const QString &value) {
        form.addQueryItem(name, value.isNull() ? QStringLiteral("") : value);
    };
    // Encoded in full first, so that "&", "+" and "=" reach Club Log as typed.
    addItem(QStringLiteral("email"), OnlineService::percentEncoded(email));
    addItem(QStringLiteral("callsign"), OnlineService::percentEncoded(uploadCallsign));
    addItem(QStringLiteral("password"), OnlineService::percentEncoded(password));
    addItem(QStringLiteral("api"), OnlineService::percentEncoded(apiKey));

    QString target;
    switch (command) {
    case INSERT_QSO: {
        target = realtimeInsertUrl;
        const QString adif = QString::fromUtf8(generateADIF({record})).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
        addItem(QStringLiteral("adif"), OnlineService::percentEncoded(adif));
        break;
    }
    case UPDATE_QSO:
    case DELETE_QSO:
        target = deleteUrl;
        addItem(QStringLiteral("dxcall"), OnlineService::queryValue(deleteKey.value(QStringLiteral("callsign")).toString()));
        addItem(QStringLiteral("datetime"), utcStartText(deleteKey.value(QStringLiteral("start_time"))));
        addItem(QStringLiteral("bandid"), deleteKey.value(QStringLiteral("band")).toString().remove(bandLetters));
        break;
    default:
        qCWarning(lcRuntime) << "Unsupported RT Command" << command;
        return nullptr;
    }

    qCDebug(lcRuntime) << Data::safeQueryString(form);

    QNetworkRequest request = OnlineService::request(QUrl(target), QStringLiteral("Clublog"), OnlineService::AnswerKind::Record);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = m_nam->post(request, form.toString(QUrl::FullyEncoded).toUtf8());

    const QVariant contactId = record.value(QStringLiteral("id"));
    reply->setProperty(uploadCallsignProperty, uploadCallsign);
    reply->setProperty(contactIdProperty, contactId);
    switch (command) {
    case INSERT_QSO:
        reply->setProperty(messageTypeProperty, insertMessageType);
        reply->setProperty(dxcallProperty, record.value(QStringLiteral("callsign")));
        break;
    case UPDATE_QSO:
        reply->setProperty(messageTypeProperty, updateMessageType);
        updatesInProgress.insert(contactId.toULongLong(), record);
        break;
    default:
        reply->setProperty(messageTypeProperty, deleteMessageType);
        break;
    }
    activeReplies.append(reply);
    return reply;
}

QString ClubLogUploader::generateUploadCallsign(const QSqlRecord &record)
{
    return record.value(QStringLiteral("station_callsign")).toString();
}

bool ClubLogUploader::mayBeOnClubLog(const QSqlRecord &record)
{
    const QString status = record.value(QStringLiteral("clublog_qso_upload_status")).toString();
    if (status.isEmpty() || status == QLatin1String("N")) {
        qCDebug(lcRuntime) << "QSO would not be uploaded to Clublog - nothing to do";
        return false;
    }
    return true;
}

void ClubLogUploader::insertQSOImmediately(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "insertQSOImmediately" << record.value(QStringLiteral("id")).toULongLong();

    sendRealtimeRequest(INSERT_QSO, record, generateUploadCallsign(record));
}

void ClubLogUploader::updateQSOImmediately(const QSqlRecord &record, const QSqlRecord &previous)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "updateQSOImmediately" << record.value(QStringLiteral("id")).toULongLong();

    if (!mayBeOnClubLog(record))
        return;
    // What Club Log holds is what it received: an edit of anything else (a name, a comment)
    // leaves its entry as it is, and deleting and inserting it again could only lose it.
    if (!previous.isEmpty() && generateADIF({record}) == generateADIF({previous})) {
        qCDebug(lcRuntime) << "No field Club Log receives has changed - nothing to do";
        return;
    }
    // Club Log knows the entry by the values it was uploaded with: an edit of the callsign,
    // start time or band must delete the old entry, not look for the new one.
    postRealtime(UPDATE_QSO, record, previous.isEmpty() ? record : previous, generateUploadCallsign(record));
}

void ClubLogUploader::deleteQSOImmediately(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "deleteQSOImmediately" << record.value(QStringLiteral("id")).toULongLong();

    if (!mayBeOnClubLog(record))
        return;
    sendRealtimeRequest(DELETE_QSO, record, generateUploadCallsign(record));
}

void ClubLogUploader::abortRequest()
{
    TUVO_TRACE_ENTRY;

    // The aborted replies come back through processReply, which drops them silently.
    const QList<QNetworkReply *> replies = activeReplies;
    activeReplies.clear();
    for (QNetworkReply *reply : replies)
        OnlineService::abort(reply);
    updatesInProgress.clear();
}

void ClubLogUploader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    activeReplies.removeAll(reply);
    reply->deleteLater();

    OnlineService::ReplyStatus status = OnlineService::replyStatus(reply);
    if (!status.failed) {
        const QByteArray body = reply->readAll();
        qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(body);
        if (isWebPage(body)) {
            status.failed = true;
            status.error = tr("The answer is a web page, not Club Log's answer");
        }
    }
    if (status.failed) {
        qCDebug(lcRuntime) << "Clublog error URL " << status.address;
        qCDebug(lcRuntime) << "Clublog error" << status.error;
        qCDebug(lcRuntime) << "HTTP Status Code" << status.httpStatus;
        if (status.aborted)
            return;
        if (reply->property(reinsertProperty).toBool())
            markModified(reply->property(contactIdProperty));
        // Shown as plain text: the reason goes on a line of its own.
        emit uploadError(tr("Clublog Operation for Callsign %1 failed.\n%2")
                             .arg(reply->property(uploadCallsignProperty).toString(), status.error));
        return;
    }

    const QString messageType = reply->property(messageTypeProperty).toString();
    qCDebug(lcRuntime) << "Received Message Type: " << messageType;

    if (messageType == batchMessageType) {
        emit uploadFinished();
    } else if (messageType == insertMessageType) {
        statusQuery.bindValue(QStringLiteral(":id"), reply->property(contactIdProperty));
        statusQuery.bindValue(QStringLiteral(":callsign"), reply->property(dxcallProperty));
        if (statusQuery.exec())
            emit uploadedQSO(reply->property(contactIdProperty).toULongLong());
        else
            qCWarning(lcRuntime) << "RT Response: SQL Error" << statusQuery.lastError().text();
    } else if (messageType == updateMessageType) {
        const quint64 id = reply->property(contactIdProperty).toULongLong();
        const auto stored = updatesInProgress.constFind(id);
        if (stored == updatesInProgress.cend()) {
            qCWarning(lcRuntime) << "Cannot find record for update in Update In-Progress Table";
            return;
        }
        const QSqlRecord record = stored.value();
        updatesInProgress.erase(stored);
        // The old entry is gone from Club Log: unless the edited one lands there, the contact
        // counts as modified.
        QNetworkReply *insert = postRealtime(INSERT_QSO, record, record, reply->property(uploadCallsignProperty).toString());
        if (insert)
            insert->setProperty(reinsertProperty, true);
        else
            markModified(record.value(QStringLiteral("id")));
    } else if (messageType != deleteMessageType) {
        qCWarning(lcRuntime) << "Unrecognized Clublog response" << messageType;
    }
}

void ClubLogUploader::markModified(const QVariant &contactId)
{
    qCDebug(lcRuntime) << "Contact" << contactId << "is not on Club Log: marked modified";
    modifiedQuery.bindValue(QStringLiteral(":id"), contactId);
    if (!modifiedQuery.exec())
        qCWarning(lcRuntime) << "Cannot mark a contact modified for Club Log" << modifiedQuery.lastError().text();
}

#include "moc_clubloguploader.cpp"
