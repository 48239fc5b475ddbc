#ifndef SERVICE_GENERICQSLDOWNLOADER_H
#define SERVICE_GENERICQSLDOWNLOADER_H

#include <QDate>
#include <QObject>
#include <QString>

#include "logformat/logformat.h"

class QNetworkAccessManager;
class QNetworkReply;

// A confirmation downloader of one online service: fetches the confirmations, merges them into
// the log and reports the merge's statistics. Every reply of its own network access manager
// reaches processReply.
//
// GUI thread only.
class GenericQSLDownloader : public QObject
{
    Q_OBJECT
public:
    explicit GenericQSLDownloader(QObject *parent = nullptr);
    ~GenericQSLDownloader() override;

    // Starts a download. With qsoSinceFlag false the date selects the confirmations received
    // since then, with true the contacts instead; text is the station callsign or QTH nickname,
    // as the service needs.
    virtual void receiveQSL(const QDate &start, bool qsoSinceFlag, const QString &text) = 0;

public slots:
    virtual void abortDownload() = 0;
    virtual void processReply(QNetworkReply *reply) = 0;
    // For further requests of the same service, such as card images.
    QNetworkAccessManager *getNetworkAccessManager();
    void onNetworkReply(QNetworkReply *reply);

signals:
    // Progress of the running download, in the unit its service states.
    void receiveQSLProgress(qulonglong value);
    // The data transfer began.
    void receiveQSLStarted();
    void receiveQSLComplete(QSLMergeStat stats);
    void receiveQSLFailed(QString error);

protected:
    QNetworkAccessManager *m_nam;
};

#endif // SERVICE_GENERICQSLDOWNLOADER_H
