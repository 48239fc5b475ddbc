/*
 * Base of the contact uploaders: it owns a network access manager whose finished replies all go
 * through onNetworkReply to the subclass's processReply. It also builds what the subclasses send,
 * ADIF text and multipart form parts. generateADIF writes a header, then one entry per record,
 * each first cut down by stripRecord to the columns named in uploadFields. The destructor detaches
 * the pending replies before the subclass part of the object is gone.
 */
#include "service/genericqsouploader.h"

#include <QHttpPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlField>
#include <QTextStream>

#include "core/debuglog.h"
#include "logformat/adiformat.h"
#include "service/onlineservice.h"
#include "service/servicenetworkmanager.h"

TUVO_LOGGING_MODULE("tuvo.service.genericqsouploader")

GenericQSOUploader::GenericQSOUploader(const QStringList &uploadFields, QObject *parent)
    : QObject(parent)
    , m_nam(new ServiceNetworkManager(this))
    , uploadFields(uploadFields)
{
    TUVO_TRACE_ENTRY;
    connect(m_nam, &QNetworkAccessManager::finished, this, &GenericQSOUploader::onNetworkReply);
}

GenericQSOUploader::~GenericQSOUploader()
{
    TUVO_TRACE_ENTRY;

    // The service part of this object is gone: an aborted reply must not reach processReply.
    OnlineService::abandonReplies(m_nam, this);
}

QByteArray GenericQSOUploader::generateADIF(const QList<QSqlRecord> &qsos, QMap<QString, QString> *applTags)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << qsos.size();

    QByteArray data;
    QTextStream stream(&data, QIODevice::ReadWrite);
    AdiFormat adi(stream, true);
    adi.exportStart();
    for (const QSqlRecord &record : qsos)
        adi.exportContact(stripRecord(record), applTags);
    // The flush moves the text still buffered in the QTextStream into data before it is returned;
    // without it the tail of the last entry could be missing.
    stream.flush();
    return data;
}

QSqlRecord GenericQSOUploader::stripRecord(const QSqlRecord &record)
{
    if (uploadFields.isEmpty())
        return record;

    QSqlRecord stripped;
    for (int i = 0; i < record.count(); ++i) {
        // Column names are compared case-sensitively: with uploadFields holding "call", a column
        // named "CALL" is dropped.
        if (uploadFields.contains(record.fieldName(i), Qt::CaseSensitive))
            stripped.append(record.field(i));
    }
    return stripped;
}

QHttpPart GenericQSOUploader::formPart(const QByteArray &disposition, const QByteArray &body)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
    part.setBody(body);
    return part;
}

void GenericQSOUploader::onNetworkReply(QNetworkReply *reply)
{
    TUVO_TRACE_ENTRY;
    processReply(reply);
}

#include "moc_genericqsouploader.cpp"
