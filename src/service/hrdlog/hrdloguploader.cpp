#include "service/hrdlog/hrdloguploader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include "core/debuglog.h"
#include "data/data.h"

TUVO_LOGGING_MODULE("tuvo.core.hrdlog")

namespace {

const QString appName = QStringLiteral("Tuvo");
const char *const messageTypeProperty = "messageType";
const QString onAirMessageType = QStringLiteral("onAir");

// UTF-8, everything but letters, digits and "-._~" as %XX (upper-case hex).
QString percentEncoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

HRDLogUploader::HRDLogUploader(QObject *parent)
    : QObject(parent)
    , m_nam(new QNetworkAccessManager(this))
{
    TUVO_TRACE_ENTRY;
    connect(m_nam, &QNetworkAccessManager::finished, this, &HRDLogUploader::processReply);
}

HRDLogUploader::~HRDLogUploader()
{
    TUVO_TRACE_ENTRY;

    if (currentReply) {
        // The abort finishes the reply at once; nothing of this object may run for it now.
        disconnect(m_nam, nullptr, this, nullptr);
        currentReply->abort();
        currentReply->deleteLater();
        currentReply = nullptr;
    }
}

void HRDLogUploader::sendOnAir(double freqMHz, const QString &mode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freqMHz << mode;

    // Cut toward zero, not rounded: 14.0749999 MHz is 14074999 Hz. A negative or NaN
    // frequency (never reported by a rig) is sent as 0 rather than converted undefined.
    const quint64 freqHz = freqMHz > 0.0 ? static_cast<quint64>(freqMHz * 1000000.0) : 0;

    QUrlQuery form;
    // A null value would be written as a bare name without "="; every field is sent with one.
    const auto addField = [&form](const QString &name, const QString &value) {
        form.addQueryItem(name, value.isNull() ? QStringLiteral("") : value);
    };
    addField(QStringLiteral("Callsign"), percentEncoded(getRegisteredCallsign()));
    addField(QStringLiteral("Code"), percentEncoded(getUploadCode()));
    addField(QStringLiteral("App"), appName);
    addField(QStringLiteral("Frequency"), QString::number(freqHz));
    addField(QStringLiteral("Mode"), mode);
    addField(QStringLiteral("Radio"), QStringLiteral(" "));

    qCDebug(lcRuntime) << Data::safeQueryString(form);

    if (currentReply)
        qCWarning(lcRuntime) << "processing a new request but the previous one hasn't been completed yet !!!";

    QNetworkRequest request{QUrl(getOnAirURL())};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    currentReply = m_nam->post(request, form.toString(QUrl::FullyEncoded).toUtf8());
    currentReply->setProperty(messageTypeProperty, onAirMessageType);
}

void HRDLogUploader::abortRequest()
{
    TUVO_TRACE_ENTRY;

    cancelUpload = true;
    QNetworkReply *reply = currentReply;
    currentReply = nullptr;
    if (reply)
        reply->abort();   // reaches processReply as a cancellation, which reports nothing
}

void HRDLogUploader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    // Only the request in flight is forgotten: an older one overtaken by a newer post may
    // finish later, and the newer must still be abortable.
    if (reply == currentReply)
        currentReply = nullptr;
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        qCDebug(lcRuntime) << "HRDLog error URL " << reply->request().url().toString();
        qCDebug(lcRuntime) << "HRDLog error" << reply->errorString();
        qCDebug(lcRuntime) << "HRDLog HTTP Status Code" << status;
        if (reply->error() != QNetworkReply::OperationCanceledError)
            emit uploadError(reply->errorString());
        cancelUpload = true;
        return;
    }

    const QString messageType = reply->property(messageTypeProperty).toString();
    qCDebug(lcRuntime) << "Received Message Type: " << messageType;
    qCDebug(lcRuntime) << reply->readAll();
    // The on-air answer says nothing the station needs; the contact upload is not built here.
}
