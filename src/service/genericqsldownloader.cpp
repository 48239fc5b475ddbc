#include "service/genericqsldownloader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "core/debuglog.h"
#include "service/onlineservice.h"

TUVO_LOGGING_MODULE("tuvo.service.genericqsldownloader")

GenericQSLDownloader::GenericQSLDownloader(QObject *parent)
    : QObject(parent)
    , m_nam(new QNetworkAccessManager(this))
{
    TUVO_TRACE_ENTRY;
    connect(m_nam, &QNetworkAccessManager::finished, this, &GenericQSLDownloader::onNetworkReply);
}

GenericQSLDownloader::~GenericQSLDownloader()
{
    TUVO_TRACE_ENTRY;

    // The service part of this object is gone: an aborted reply must not reach processReply.
    OnlineService::abandonReplies(m_nam, this);
}

QNetworkAccessManager *GenericQSLDownloader::getNetworkAccessManager()
{
    return m_nam;
}

void GenericQSLDownloader::onNetworkReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;
    processReply(reply);
}
