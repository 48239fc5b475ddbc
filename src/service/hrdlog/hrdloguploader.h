#ifndef SERVICE_HRDLOG_HRDLOGUPLOADER_H
#define SERVICE_HRDLOG_HRDLOGUPLOADER_H

#include <QObject>
#include <QString>

#include "service/hrdlog/hrdlogbase.h"

class QNetworkAccessManager;
class QNetworkReply;

// Talks to the HRDLog online logbook. Posts the station's on-air state (frequency and mode);
// the contact upload is not here yet.
//
// GUI thread only; one request at a time is expected, a second one while the first still runs
// is sent all the same (with a warning) and takes its place as the request in flight.
class HRDLogUploader : public QObject, public HRDLogBase
{
    Q_OBJECT
public:
    explicit HRDLogUploader(QObject *parent = nullptr);
    // Aborts a request still in flight; it reports nothing.
    ~HRDLogUploader() override;

    // Posts the on-air form: frequency in MHz, the mode as given. Returns at once; a failure
    // comes back as uploadError. Whether on-air reporting is switched on is the caller's matter.
    void sendOnAir(double freqMHz, const QString &mode);

signals:
    void uploadedQSO(qulonglong contactId);
    void uploadFinished();
    // The reply's own error text: network error or HTTP status outside 200..299.
    void uploadError(QString message);

public slots:
    // Stops the request in flight; it then reports nothing.
    void abortRequest();
    void processReply(QNetworkReply *reply);

private:
    QNetworkAccessManager *m_nam;
    QNetworkReply *currentReply = nullptr;
    bool cancelUpload = false;
};

#endif // SERVICE_HRDLOG_HRDLOGUPLOADER_H
