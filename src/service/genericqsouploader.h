#ifndef SERVICE_GENERICQSOUPLOADER_H
#define SERVICE_GENERICQSOUPLOADER_H

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

class QHttpPart;
class QNetworkAccessManager;
class QNetworkReply;

// A contact uploader of one online service. Every reply of its own network access manager
// reaches processReply. uploadFields names the contacts columns the service takes (empty: all).
//
// GUI thread only.
class GenericQSOUploader : public QObject
{
    Q_OBJECT
public:
    explicit GenericQSOUploader(const QStringList &uploadFields, QObject *parent = nullptr);
    ~GenericQSOUploader() override;

    // Uploads the contacts rows; params carries the choices the upload dialog made for the service.
    virtual void uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params) = 0;

public slots:
    // Stops the upload; an aborted request reports nothing.
    virtual void abortRequest() = 0;

public:
    // The ADIF header, then each record stripped (stripRecord) with the application-defined
    // fields appended; no trailer.
    virtual QByteArray generateADIF(const QList<QSqlRecord> &qsos, QMap<QString, QString> *applTags = nullptr);
    // The record with only the columns of uploadFields, in the record's own order; a copy of it
    // when uploadFields is empty.
    virtual QSqlRecord stripRecord(const QSqlRecord &record);

public slots:
    virtual void processReply(QNetworkReply *reply) = 0;
    void onNetworkReply(QNetworkReply *reply);

signals:
    // The whole list was handled.
    void uploadFinished();
    // The upload stops with this text.
    void uploadError(QString error);
    // The service accepted the contact with this id.
    void uploadedQSO(qulonglong contactId);

protected:
    // One part of a multipart/form-data upload, with exactly this Content-Disposition value.
    static QHttpPart formPart(const QByteArray &disposition, const QByteArray &body);

    QNetworkAccessManager *m_nam;
    const QStringList uploadFields;
};

#endif // SERVICE_GENERICQSOUPLOADER_H
