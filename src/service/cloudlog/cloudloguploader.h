#ifndef SERVICE_CLOUDLOG_CLOUDLOGUPLOADER_H
#define SERVICE_CLOUDLOG_CLOUDLOGUPLOADER_H

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include "service/cloudlog/cloudlogbase.h"
#include "service/genericqsouploader.h"

class QNetworkReply;
class QUrl;

// Sends contacts to a Cloudlog or Wavelog server through its JSON API, one contact per request
// into the chosen server-side station profile; the next one leaves only after the server
// answered "created". Also fetches the server's station profiles for the upload dialog.
//
// GUI thread only. A station-list request may run beside an upload; only the upload is tracked.
class CloudlogUploader : public GenericQSOUploader, public CloudlogBase
{
    Q_OBJECT
public:
    // One station profile as the server lists it (not the program's own station profile).
    struct StationProfile
    {
        int stationID = 0;
        QString profileName;
        QString gridsquare;
        QString callsign;
        bool active = false;

        static StationProfile fromJson(const QJsonObject &object);
    };

    explicit CloudlogUploader(QObject *parent = nullptr);
    ~CloudlogUploader() override;

    // The configuration map uploadQSOList takes: "stationID" holding the station number.
    static QVariantMap generateUploadConfigMap(uint stationID);

    void uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params) override;
    void uploadAdif(const QByteArray &data, uint stationID);
    // The records' ADIF without a header: each contact's fields and its end-of-record mark.
    QByteArray generateADIF(const QList<QSqlRecord> &qsos, QMap<QString, QString> *applTags = nullptr) override;
    // The answer's JSON object as a map; empty (with a warning) when it is none.
    QVariantMap parseResponse(const QByteArray &data);

    void sendStationInfoReq();
    // Every station profile any station-list answer named, by station number.
    const QMap<uint, StationProfile> &getAvailableStationIDs() const;

public slots:
    void uploadContact(const QSqlRecord &record, uint stationID);
    // Stops the batch: the upload in flight ends it with one uploadError (the cancel's text).
    void abortRequest() override;
    void processReply(QNetworkReply *reply) override;

signals:
    void stationIDsUpdated();

private:
    QString apiKey();
    // The text with the API key, plain or percent-encoded, masked.
    QString maskedText(const QString &text) const;
    void endBatch(const QString &error);
    void processUploadAnswer(QNetworkReply *reply, int status, const QByteArray &body);
    void processStationList(int status, const QByteArray &body);

    QMap<uint, StationProfile> availableStationIDs;
    QPointer<QNetworkReply> currentReply;
    QList<QSqlRecord> queuedContacts;
    bool cancelUpload = false;
    uint currentStationID = 0;
    // The key of the running batch, read once; and the last key used, for masking log lines.
    QString batchKey;
    bool haveBatchKey = false;
    QString lastKey;
};

#endif // SERVICE_CLOUDLOG_CLOUDLOGUPLOADER_H
