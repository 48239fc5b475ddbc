#include "service/eqsl/eqsluploader.h"

#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSqlField>
#include <QTemporaryFile>

#include <optional>

#include "core/debuglog.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.eqsl")

namespace {

const char *const messageTypeProperty = "messageType";
const QString uploadMessageType = QStringLiteral("uploadADIFFile");
const QString qslmsgField = QStringLiteral("qslmsg");
const QString commentField = QStringLiteral("comment");

// The rest of the line after the first "<word>: " of the answer, if there is one.
std::optional<QString> answerLine(const QString &body, const char *word)
{
    const QRegularExpression expression(QStringLiteral("%1: ([^\r\n]*)").arg(QLatin1String(word)));
    const QRegularExpressionMatch match = expression.match(body);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

EQSLUploader::EQSLUploader(QObject *parent)
    : GenericQSOUploader({QStringLiteral("start_time"), QStringLiteral("callsign"), QStringLiteral("mode"),
                          QStringLiteral("freq"), QStringLiteral("band"), QStringLiteral("prop_mode"),
                          QStringLiteral("rst_sent"), QStringLiteral("submode"), QStringLiteral("sat_mode"),
                          QStringLiteral("sat_name"), QStringLiteral("my_cnty"), QStringLiteral("my_gridsquare"),
                          qslmsgField, commentField},
                         parent)
    , uploadUrl(OnlineService::siteUrl(getRootURL(), QStringLiteral("/qslcard/ImportADIF.cfm")).toString())
{
    TUVO_TRACE_ENTRY;
}

EQSLUploader::~EQSLUploader()
{
    TUVO_TRACE_ENTRY;
    OnlineService::abandonReplies(m_nam, this);
    if (currentReply)
        currentReply->deleteLater();
}

void EQSLUploader::uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params)
{
    TUVO_TRACE_ENTRY;

    const QString nickname = params.value(QStringLiteral("qthprofile")).toString();
    commentAsMessage = params.value(QStringLiteral("commentasqslmsg"), false).toBool();
    messageDisabled = params.value(QStringLiteral("disableqslmsg"), false).toBool();
    qCDebug(lcParams) << qsos.size() << nickname << commentAsMessage << messageDisabled;

    QMap<QString, QString> extraFields;
    if (!nickname.isEmpty())
        extraFields.insert(QStringLiteral("app_eqsl_qth_nickname"), nickname);
    uploadAdif(generateADIF(qsos, extraFields.isEmpty() ? nullptr : &extraFields));
}

QSqlRecord EQSLUploader::stripRecord(const QSqlRecord &record)
{
    QSqlRecord stripped = GenericQSOUploader::stripRecord(record);

    if (messageDisabled) {
        stripped.remove(stripped.indexOf(qslmsgField));
    } else if (commentAsMessage) {
        // Also an empty comment: then no message goes at all.
        const QVariant comment = record.value(commentField);
        if (!stripped.contains(qslmsgField))
            stripped.append(QSqlField(qslmsgField, QMetaType(QMetaType::QString)));
        stripped.setValue(qslmsgField, comment);
    }
    stripped.remove(stripped.indexOf(commentField));
    return stripped;
}

void EQSLUploader::uploadAdif(const QByteArray &adif)
{
    TUVO_TRACE_ENTRY;

    const QString username = getUsername();
    const QString password = getPasswd();

    // eQSL takes the file under a name; the file itself goes as the part's body.
    QTemporaryFile file;
    if (!file.open() || file.write(adif) != adif.size() || !file.flush())
        qCWarning(lcRuntime) << "Cannot write the temporary ADIF file" << file.fileName() << file.errorString();
    const QString path = file.fileName();
    qCDebug(lcRuntime) << "ADIF file" << path;

    auto *multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->append(formPart("form-data; name=\"eqsl_user\"", username.toUtf8()));
    multiPart->append(formPart("form-data; name=\"eqsl_pswd\"", password.toUtf8()));
    QHttpPart filePart = formPart("form-data; name=\"Filename\"; filename=\"" + path.toUtf8() + '"', adif);
    filePart.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    multiPart->append(filePart);

    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";

    QNetworkReply *reply = m_nam->post(OnlineService::request(QUrl(uploadUrl)), multiPart);
    reply->setProperty(messageTypeProperty, uploadMessageType);
    multiPart->setParent(reply);
    currentReply = reply;
}

void EQSLUploader::abortRequest()
{
    TUVO_TRACE_ENTRY;
    // The aborted reply ends in processReply, which reports nothing for it.
    OnlineService::abortTracked(currentReply);
}

void EQSLUploader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    const OnlineService::ReplyStatus status = OnlineService::takeFinished(currentReply, reply);
    if (status.failed) {
        qCDebug(lcRuntime) << "eQSL error URL " << status.address;
        qCDebug(lcRuntime) << "eQSL error" << status.error;
        qCDebug(lcRuntime) << "HTTP Status Code" << status.httpStatus;
        if (!status.aborted)
            emit uploadError(status.error);
        return;
    }

    const QString messageType = reply->property(messageTypeProperty).toString();
    qCDebug(lcRuntime) << "Received Message Type: " << messageType;
    if (messageType != uploadMessageType)
        return;

    const QString body = QString::fromUtf8(reply->readAll());
    qCDebug(lcRuntime) << body;

    if (answerLine(body, "Result")) {
        emit uploadFinished();
    } else if (const auto error = answerLine(body, "Error")) {
        emit uploadError(*error);
    } else if (answerLine(body, "Warning")) {
        emit uploadFinished();
    } else if (const auto caution = answerLine(body, "Caution")) {
        emit uploadError(*caution);
    } else {
        qCInfo(lcRuntime) << "Unknown Reply " << body;
        emit uploadError(tr("Unknown Reply from eQSL"));
    }
}

#include "moc_eqsluploader.cpp"
