#ifndef SERVICE_QRZCOM_QRZUPLOADER_H
#define SERVICE_QRZCOM_QRZUPLOADER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include "service/genericqsouploader.h"
#include "service/qrzcom/qrzbase.h"

class QNetworkReply;

// Sends contacts to the operator's QRZ.com logbook, one contact (a small ADIF document) per
// request; the next one leaves only after QRZ.com confirmed the previous one. The API key is
// chosen per contact by its station callsign: an extra key listed for exactly that callsign,
// else the default key.
//
// GUI thread only.
class QRZUploader : public GenericQSOUploader, public QRZBase
{
    Q_OBJECT
public:
    explicit QRZUploader(QObject *parent = nullptr);
    ~QRZUploader() override;

    // params is not used.
    void uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params) override;
    void uploadContact(const QSqlRecord &record);
    QNetworkReply *actionInsert(const QString &key, const QByteArray &data, const QString &option);
    // The answer's "&"-separated name=value pairs; a value ends at a second "=".
    QMap<QString, QString> parseActionResponse(const QString &response) const;

public slots:
    // Stops the batch; the request in flight then reports nothing.
    void abortRequest() override;
    void processReply(QNetworkReply *reply) override;

private:
    // The API key for the station callsign, read once per batch and callsign.
    QString apiKeyFor(const QString &stationCallsign);
    void uploadNext();

    QPointer<QNetworkReply> currentReply;
    QList<QSqlRecord> queuedContacts;
    QStringList apiCallsigns;
    bool cancelUpload = false;
    const QString apiUrl;
    // Keys of the running batch, by the user name they are stored under.
    QHash<QString, QString> batchKeys;
};

#endif // SERVICE_QRZCOM_QRZUPLOADER_H
