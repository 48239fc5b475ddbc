#include "service/hrdlog/hrdloguploader.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include <cmath>

#include "core/debuglog.h"
#include "data/data.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.core.hrdlog")

namespace {

const QString appName = QStringLiteral("Tuvo");
const char *const messageTypeProperty = "messageType";
const char *const adifDataProperty = "ADIFData";
const char *const contactIdProperty = "contactID";
const char *const updateProperty = "hrdlogUpdate";
const QString onAirMessageType = QStringLiteral("onAir");
const QString uploadMessageType = QStringLiteral("uploadQSO");
const QString unknownContactText = QStringLiteral("Unable to find QSO");

// A null value would be written as a bare name without "="; every field is sent with one.
void addField(QUrlQuery &form, const QString &name, const QString &value)
{
    form.addQueryItem(name, value.isNull() ? QStringLiteral("") : value);
}

// Whether the answer is well-formed XML; *root becomes the name of its root element, and
// *errorText the text of its first "error" element below the root, staying null when there is
// none.
bool readAnswer(const QByteArray &body, QString *root, QString *errorText)
{
    QXmlStreamReader xml(body);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (depth == 0 && root->isEmpty())
                *root = xml.name().toString();
            ++depth;
            if (depth > 1 && errorText->isNull() && xml.name() == QLatin1String("error")) {
                *errorText = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (errorText->isNull())
                    *errorText = QStringLiteral("");
                --depth;   // readElementText consumed the end element
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return !xml.hasError();
}

} // namespace

HRDLogUploader::HRDLogUploader(QObject *parent)
    : GenericQSOUploader(uploadedFields(), parent)
{
    TUVO_TRACE_ENTRY;
}

HRDLogUploader::~HRDLogUploader()
{
    TUVO_TRACE_ENTRY;
    // The base's destructor aborts what still runs, without reaching processReply.
}

quint64 HRDLogUploader::hertz(double freqMHz)
{
    // Beyond this no frequency is meant (and the hertz would not fit).
    constexpr double largestMHz = 1e12;
    if (!(freqMHz > 0.0) || !std::isfinite(freqMHz) || freqMHz >= largestMHz)
        return 0;

    // freqMHz * 1e6 in binary is often a hair below the hertz the operator sees (1.000028 MHz
    // gives 1000027.9999...); the shortest text that reads back as the same number is the
    // frequency as it was meant, so the hertz are cut from that text.
    const QString text = QString::number(freqMHz, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = (point < 0 ? QString() : text.mid(point + 1)).leftJustified(6, QLatin1Char('0'), true);
    return whole.toULongLong() * 1000000ULL + fraction.toULongLong();
}

QString HRDLogUploader::formStart()
{
    if (!inBatch) {
        batchCallsign = getRegisteredCallsign();
        batchCode = getUploadCode();
    }
    QUrlQuery form;
    addField(form, QStringLiteral("Callsign"), OnlineService::percentEncoded(batchCallsign));
    addField(form, QStringLiteral("Code"), OnlineService::percentEncoded(batchCode));
    addField(form, QStringLiteral("App"), appName);
    return form.toString(QUrl::FullyEncoded);
}

QNetworkReply *HRDLogUploader::post(const QString &url, const QString &form, const QString &messageType)
{
    qCDebug(lcRuntime) << Data::safeQueryString(QUrlQuery(form));

    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";

    QNetworkRequest request = OnlineService::request(QUrl(url), QStringLiteral("HRDLog"), OnlineService::AnswerKind::Page);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = m_nam->post(request, form.toUtf8());
    reply->setProperty(messageTypeProperty, messageType);
    currentReply = reply;
    return reply;
}

void HRDLogUploader::uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params)
{
    TUVO_TRACE_ENTRY;
    Q_UNUSED(params);
    qCDebug(lcParams) << qsos.size();

    if (qsos.isEmpty()) {
        emit uploadFinished();
        return;
    }

    cancelUpload = false;
    queuedQSOs = qsos;
    newEntryUrl = OnlineService::siteUrl(getRootURL(), QStringLiteral("/NewEntry.aspx")).toString();
    // Read once for the whole batch: each read waits in an event loop of its own.
    inBatch = false;
    formStart();
    if (cancelUpload)   // aborted while the credentials were read
        return;
    inBatch = true;
    uploadNext();
}

void HRDLogUploader::uploadNext()
{
    uploadContact(queuedQSOs.takeFirst());
}

void HRDLogUploader::uploadContact(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    const QByteArray adif = generateADIF({record});
    cancelUpload = false;
    const bool update = record.value(QStringLiteral("hrdlog_qso_upload_status")).toString() == QLatin1String("M");
    uploadAdif(adif.trimmed(), record.value(QStringLiteral("id")), update);
}

void HRDLogUploader::uploadAdif(const QByteArray &data, const QVariant &contactID, bool update)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << contactID << update;

    const QString adif = OnlineService::percentEncoded(QString::fromUtf8(data.trimmed()));
    QUrlQuery fields;
    addField(fields, QStringLiteral("ADIFData"), adif);
    if (update) {
        addField(fields, QStringLiteral("ADIFKey"), adif);
        addField(fields, QStringLiteral("Cmd"), QStringLiteral("UPDATE"));
    }
    const QString form = formStart() + QLatin1Char('&') + fields.toString(QUrl::FullyEncoded);

    if (!inBatch)
        newEntryUrl = OnlineService::siteUrl(getRootURL(), QStringLiteral("/NewEntry.aspx")).toString();
    QNetworkReply *reply = post(newEntryUrl, form, uploadMessageType);
    reply->setProperty(adifDataProperty, data);
    reply->setProperty(contactIdProperty, contactID);
    reply->setProperty(updateProperty, update);
}

void HRDLogUploader::sendOnAir(double freqMHz, const QString &mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freqMHz << mode;

    QUrlQuery fields;
    addField(fields, QStringLiteral("Frequency"), QString::number(hertz(freqMHz)));
    addField(fields, QStringLiteral("Mode"), mode);
    addField(fields, QStringLiteral("Radio"), QStringLiteral(" "));
    const QString form = formStart() + QLatin1Char('&') + fields.toString(QUrl::FullyEncoded);
    post(OnlineService::siteUrl(getRootURL(), QStringLiteral("/OnAir.aspx")).toString(), form, onAirMessageType);
}

void HRDLogUploader::abortRequest()
{
    TUVO_TRACE_ENTRY;

    cancelUpload = true;
    inBatch = false;
    OnlineService::abortTracked(currentReply);   // reaches processReply as a cancel, which reports nothing
}

void HRDLogUploader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    // Only the request in flight is forgotten: an older one overtaken by a newer post may
    // finish later, and the newer must still be abortable.
    const OnlineService::ReplyStatus status = OnlineService::takeFinished(currentReply, reply);
    if (status.failed) {
        qCDebug(lcRuntime) << "HRDLog error URL " << status.address;
        qCDebug(lcRuntime) << "HRDLog error" << (status.aborted ? reply->errorString() : status.error);
        qCDebug(lcRuntime) << "HRDLog HTTP Status Code" << status.httpStatus;
        cancelUpload = true;
        if (!status.aborted) {
            if (reply->property(messageTypeProperty).toString() == uploadMessageType)
                inBatch = false;
            emit uploadError(status.error);
        }
        return;
    }

    const QString messageType = reply->property(messageTypeProperty).toString();
    qCDebug(lcRuntime) << "Received Message Type: " << messageType;
    const QByteArray body = reply->readAll();
    qCDebug(lcRuntime).noquote() << OnlineService::answerForLog(body);

    // The on-air answer says nothing the station needs.
    if (messageType == uploadMessageType)
        processUploadAnswer(reply, body);
}

void HRDLogUploader::processUploadAnswer(QNetworkReply *reply, const QByteArray &body)
{
    const QVariant contactID = reply->property(contactIdProperty);

    QString root;
    QString errorText;
    if (!readAnswer(body, &root, &errorText)) {
        qCWarning(lcRuntime) << "Failed to parse XML document from HRDLog";
        cancelUpload = true;
        inBatch = false;
        emit uploadError(tr("Response message malformed"));
        return;
    }
    // HRDLog answers in an "HRDLog" document; any other (an XHTML page served with 200) says
    // nothing about the contact.
    if (root.compare(QLatin1String("HRDLog"), Qt::CaseInsensitive) != 0) {
        qCWarning(lcRuntime) << "HRDLog answer with the root element" << root;
        cancelUpload = true;
        inBatch = false;
        emit uploadError(tr("The answer is not HRDLog's answer"));
        return;
    }

    if (!errorText.isNull()) {
        qCDebug(lcRuntime) << "XML contains an error element:" << errorText;
        // An update of a contact HRDLog does not know goes again as a new entry, once: a new
        // entry answered the same way would otherwise be re-posted for ever.
        if (errorText.contains(unknownContactText) && reply->property(updateProperty).toBool()) {
            uploadAdif(reply->property(adifDataProperty).toByteArray(), contactID, false);
            return;
        }
        cancelUpload = true;
        inBatch = false;
        emit uploadError(errorText);
        return;
    }

    qCDebug(lcRuntime) << "Confirmed Upload for QSO Id " << contactID;
    emit uploadedQSO(contactID.toULongLong());
    if (queuedQSOs.isEmpty()) {
        cancelUpload = false;
        inBatch = false;
        emit uploadFinished();
    } else if (!cancelUpload) {
        uploadNext();
    }
}

#include "moc_hrdloguploader.cpp"
