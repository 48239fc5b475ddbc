/*
 * Creates each reply as QNetworkAccessManager does, then passes it to OnlineService::guard before
 * returning it.
 */
#include "service/servicenetworkmanager.h"

#include <QNetworkReply>

#include "service/onlineservice.h"

ServiceNetworkManager::ServiceNetworkManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
}

QNetworkReply *ServiceNetworkManager::createRequest(Operation op, const QNetworkRequest &request,
                                                    QIODevice *outgoingData)
{
    QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, outgoingData);
    // get, post and the other request calls all go through createRequest, so no reply skips the
    // guard.
    OnlineService::guard(reply);
    return reply;
}

#include "moc_servicenetworkmanager.cpp"
