#include "service/potaapp/potaappactivatordownloader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "service/onlineservice.h"
#include "service/servicenetworkmanager.h"

TUVO_LOGGING_MODULE("tuvo.service.potaapp.potaapp")

namespace {

// Well below the refresh period, so that a stalled transfer ends on its own even when no
// further refresh comes.
constexpr int transferTimeoutMs = 30000;

} // namespace

PotaAppActivatorDownloader::PotaAppActivatorDownloader(QObject *parent)
    : QObject(parent)
    , m_nam(new ServiceNetworkManager(this))
    , m_apiUrl(LogParam::getPotaActivatorSpotsURL())
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << "Activator spots from" << m_apiUrl;

    connect(m_nam, &QNetworkAccessManager::finished,
            this, &PotaAppActivatorDownloader::processReply);
}

PotaAppActivatorDownloader::~PotaAppActivatorDownloader()
{
    TUVO_TRACE_ENTRY;
}

void PotaAppActivatorDownloader::updateActivators()
{
    TUVO_TRACE_ENTRY;

    if (!m_nam) {
        qCDebug(lcRuntime) << "The network is closed - no download";
        return;
    }
    if (m_currentReply) {
        qCWarning(lcRuntime) << "request is still running";
        abortRequest();
    }

    QNetworkRequest request = OnlineService::request(QUrl(m_apiUrl), QStringLiteral("POTA"),
                                                     OnlineService::AnswerKind::Page);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tuvo"));
    request.setTransferTimeout(transferTimeoutMs);
    m_currentReply = m_nam->get(request);
}

void PotaAppActivatorDownloader::abortRequest()
{
    TUVO_TRACE_ENTRY;

    QNetworkReply *reply = m_currentReply;
    m_currentReply = nullptr;
    if (reply)
        reply->abort();   // finishes the reply, which processReply then drops as failed
}

void PotaAppActivatorDownloader::closeNetwork()
{
    TUVO_TRACE_ENTRY;

    abortRequest();
    // The manager's destructor ends the thread its connections run on and waits for it; left
    // alone, that thread would live on into the process's exit handlers.
    delete m_nam;
    m_nam = nullptr;
}

void PotaAppActivatorDownloader::processReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;

    // Only the outstanding request is forgotten here: an aborted one may finish after its
    // successor was sent.
    if (reply == m_currentReply)
        m_currentReply = nullptr;
    reply->deleteLater();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        qCDebug(lcRuntime) << "POTA API error" << reply->errorString();
        qCDebug(lcRuntime) << "HTTP Status Code" << status;
        return;
    }

    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        qCDebug(lcRuntime) << "POTA API returned an empty list body";
        return;
    }

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray()) {
        qCWarning(lcRuntime) << "POTA JSON Error"
                             << (parseError.error != QJsonParseError::NoError
                                     ? parseError.errorString()
                                     : QStringLiteral("the document is not an array"));
        return;
    }

    QMultiHash<QString, POTASpot> spots;
    const QJsonArray array = doc.array();
    for (const QJsonValue &element : array) {
        if (!element.isObject())
            continue;
        const QJsonObject object = element.toObject();
        // Activators announce the end of an activation in the comment.
        if (object.value(QLatin1String("comments")).toString().toUpper().contains(QLatin1String("QRT"))) {
            qCDebug(lcRuntime) << "QRT - skipping";
            continue;
        }
        const POTASpot spot = POTASpot::fromJson(object);
        if (spot.activator.isEmpty() || spot.frequency <= 0.0 || spot.mode.isEmpty())
            continue;
        qCDebug(lcRuntime) << "Adding" << spot.activator << spot.frequency << spot.mode
                           << spot.reference << spot.comments;
        spots.insert(spot.activatorBase, spot);
    }

    {
        QMutexLocker locker(&m_activatorsMutex);
        m_activators.swap(spots);
    }
    spots.clear();   // the previous list goes outside the lock

    emit activatorsUpdated();
}

void PotaAppActivatorDownloader::swapActivators(QMultiHash<QString, POTASpot> &other)
{
    TUVO_TRACE_ENTRY;

    QMutexLocker locker(&m_activatorsMutex);
    m_activators.swap(other);
}

#include "moc_potaappactivatordownloader.cpp"
