#ifndef SERVICE_HRDLOG_HRDLOGUPLOADER_H
#define SERVICE_HRDLOG_HRDLOGUPLOADER_H

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include "service/genericqsouploader.h"
#include "service/hrdlog/hrdlogbase.h"

class QNetworkReply;

// Talks to the HRDLog online logbook: uploads contacts one request at a time (a contact changed
// since its upload goes as an update) and posts the station's on-air state (frequency and mode).
//
// GUI thread only. During a batch the next contact leaves only after the previous one was
// confirmed. An on-air post while another request still runs is sent all the same (with a
// warning) and takes its place as the request in flight.
class HRDLogUploader : public GenericQSOUploader, public HRDLogBase
{
    Q_OBJECT
public:
    explicit HRDLogUploader(QObject *parent = nullptr);
    // Aborts a request still in flight; it reports nothing.
    ~HRDLogUploader() override;

    // params is not used.
    void uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params) override;
    void uploadContact(const QSqlRecord &record);
    // Posts the new-entry form; an update also names the entry to replace (by the same ADIF).
    void uploadAdif(const QByteArray &data, const QVariant &contactID, bool update);

    // Posts the on-air form: frequency in MHz, the mode as given. Returns at once; a failure
    // comes back as uploadError. Whether on-air reporting is switched on is the caller's matter.
    void sendOnAir(double freqMHz, const QString &mode);

    // Whole hertz of a frequency in MHz, cut toward zero from the decimal text the number stands
    // for (14.0749999 is 14074999, 1.000028 is 1000028); 0 for a negative, NaN or absurd value.
    static quint64 hertz(double freqMHz);

public slots:
    // Stops the batch or the post in flight; it then reports nothing.
    void abortRequest() override;
    void processReply(QNetworkReply *reply) override;

private:
    // Sends the form to the address, tracks the reply and marks it with the message type.
    QNetworkReply *post(const QString &url, const QString &form, const QString &messageType);
    // The form's account fields: the batch's own during a batch (each credential read runs an
    // event loop, in which a cancel may arrive), else read now.
    QString formStart();
    void uploadNext();
    void processUploadAnswer(QNetworkReply *reply, const QByteArray &body);

    QPointer<QNetworkReply> currentReply;
    QList<QSqlRecord> queuedQSOs;
    bool cancelUpload = false;
    // Read from the site root when a batch starts; the rig panel's uploader, made before any
    // log is open, never reads it.
    QString newEntryUrl;
    // The account of the running batch; empty outside one.
    QString batchCallsign;
    QString batchCode;
    bool inBatch = false;
};

#endif // SERVICE_HRDLOG_HRDLOGUPLOADER_H
