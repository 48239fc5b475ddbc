#ifndef SERVICE_SERVICENETWORKMANAGER_H
#define SERVICE_SERVICENETWORKMANAGER_H

#include <QNetworkAccessManager>

// The network access manager of every online-service client: each reply it makes is held to
// the size and overall time that its request's kind of answer allows (OnlineService::guard),
// so that no service can fill the memory or keep a request open for ever.
//
// Lives on the thread of its owner, like any network access manager.
class ServiceNetworkManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    explicit ServiceNetworkManager(QObject *parent = nullptr);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;
};

#endif // SERVICE_SERVICENETWORKMANAGER_H
