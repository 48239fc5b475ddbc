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
const char *const sentRecordsProperty = "sentRecords";

// A line of the answer as text: eQSL ends its lines with "<BR>" and wraps them in a page.
QString plainLine(const QString &line)
{
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    QString text = line;
    return text.remove(markup).trimmed();
}

// The rest of the line after the first "<word>: " of the answer, markup dropped, if there is
// one.
std::optional<QString> answerLine(const QString &body, const char *word)
{
    const QRegularExpression expression(QStringLiteral("%1: ([^\r\n]*)").arg(QLatin1String(word)));
    const QRegularExpressionMatch match = expression.match(body);
    if (!match.hasMatch())
        return std::nullopt;
    return plainLine(match.captured(1));
}

// eQSL's remarks on the file (its "Error: ", "Warning: " and "Caution: " lines) and its
// "Result: " line, in the answer's order, markup dropped: its own words for the user.
QStringList answerLines(const QString &body)
{
    static const QRegularExpression line(QStringLiteral("(?:Error|Warning|Caution|Result): [^\r\n]*"));
    QStringList lines;
    QRegularExpressionMatchIterator it = line.globalMatch(body);
    while (it.hasNext()) {
        const QString text = plainLine(it.next().captured(0));
        if (!text.isEmpty())
            lines << text;
    }
    return lines;
}

// The records of an ADIF text as this program writes them: one "<eor>" each.
qsizetype recordCount(const QByteArray &adif)
{
    static const QRegularExpression eor(QStringLiteral("<eor>"), QRegularExpression::CaseInsensitiveOption);
    qsizetype count = 0;
    QRegularExpressionMatchIterator it = eor.globalMatch(QString::fromLatin1(adif));
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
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

    QNetworkReply *reply = m_nam->post(OnlineService::request(QUrl(uploadUrl), QStringLiteral("eQSL"), OnlineService::AnswerKind::Page), multiPart);
    reply->setProperty(messageTypeProperty, uploadMessageType);
    reply->setProperty(sentRecordsProperty, recordCount(adif));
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

    const QByteArray answer = reply->readAll();
    qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(answer);
    const QString body = QString::fromUtf8(answer);

    // "Result: X out of Y records added": the batch is sent only when every record is on eQSL
    // now - added, or there already (a duplicate remarked in a warning). Anything less is the
    // service's refusal in its own words, and the upload dialog then marks nothing.
    static const QRegularExpression result(QStringLiteral("Result: (\\d+) out of (\\d+) records? added"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch figures = result.match(body);
    const QStringList words = answerLines(body);
    if (figures.hasMatch()) {
        const qlonglong added = figures.captured(1).toLongLong();
        const qlonglong total = figures.captured(2).toLongLong();
        const qlonglong sent = reply->property(sentRecordsProperty).toLongLong();
        qlonglong duplicates = 0;
        for (const QString &line : words) {
            // A remark, not a refusal, on a record eQSL holds already.
            const bool remark = line.startsWith(QLatin1String("Warning:")) || line.startsWith(QLatin1String("Caution:"));
            if (remark && line.contains(QLatin1String("duplicate"), Qt::CaseInsensitive))
                ++duplicates;
        }
        if (total == sent && added <= total && added + duplicates >= total) {
            emit uploadFinished();
            return;
        }
        qCInfo(lcRuntime) << "eQSL took" << added << "of" << total << "records," << sent << "were sent";
        emit uploadError(words.join(QLatin1Char('\n')));
    } else if (const auto error = answerLine(body, "Error")) {
        emit uploadError(*error);
    } else if (const auto caution = answerLine(body, "Caution")) {
        emit uploadError(*caution);
    } else if (const auto warning = answerLine(body, "Warning")) {
        // Remarks without the count: whether the records were taken is not known.
        emit uploadError(*warning);
    } else {
        qCInfo(lcRuntime).noquote() << "Unknown Reply " << OnlineService::answerForLog(answer);
        emit uploadError(tr("Unknown Reply from eQSL"));
    }
}

#include "moc_eqsluploader.cpp"
