#ifndef SERVICE_CLUBLOG_CLUBLOGUPLOADER_H
#define SERVICE_CLUBLOG_CLUBLOGUPLOADER_H

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include "service/clublog/clublogbase.h"
#include "service/genericqsouploader.h"

class QNetworkReply;

// Sends contacts to the Club Log online logbook: a batch as one ADIF file (the upload dialog),
// or one contact at a time as the operator logs, edits and deletes (the main window's
// instance, when upload immediately is on). An edit goes as a delete of the old entry and,
// once that is answered, an insert of the edited contact; an acknowledged insert marks the
// contact sent ('Y', today's UTC date), and an insert of an edit that fails or cannot be sent
// marks it modified ('M'), so that a batch sends it again - the only database writes of an
// uploader. An edit that changes nothing Club Log receives sends nothing.
//
// GUI thread only. Several requests may be in flight; each answer is matched to its contact
// by the properties of its own reply. The network error and the HTTP status decide; Club
// Log's text is not read, but a web page in its place counts as a failure.
class ClubLogUploader : public GenericQSOUploader, public ClubLogBase
{
    Q_OBJECT
public:
    enum OnlineUploadCommand
    {
        INSERT_QSO = 0,
        UPDATE_QSO = 1,
        DELETE_QSO = 2
    };

    // The contacts columns an upload carries; a change in one of them turns an uploaded
    // contact's Club Log status 'Y' into 'M' (UploadedFields::clubLog, from which the database
    // trigger is built).
    static const QStringList &uploadedFields;

    explicit ClubLogUploader(QObject *parent = nullptr);
    // Aborts what is in flight; nothing is reported for it.
    ~ClubLogUploader() override;

    // params: "clearFlag" (bool), "uploadCallsign" (text). Exactly one uploadFinished or
    // uploadError follows, none when aborted.
    void uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params) override;
    // Missing e-mail, password, callsign or application key: uploadError names them and
    // nothing is sent.
    void uploadAdif(const QByteArray &data, const QString &uploadCallsign, bool clearFlag);
    // Sends nothing while upload immediately is off or the account is incomplete.
    void sendRealtimeRequest(OnlineUploadCommand command, const QSqlRecord &record, const QString &uploadCallsign);
    static QString generateUploadCallsign(const QSqlRecord &record);

public slots:
    void abortRequest() override;
    void insertQSOImmediately(const QSqlRecord &record);
    // previous: the contact as it stood before this save; its callsign, start time and band
    // name the entry Club Log deletes. Empty: the edited record's own.
    void updateQSOImmediately(const QSqlRecord &record, const QSqlRecord &previous = QSqlRecord());
    void deleteQSOImmediately(const QSqlRecord &record);
    void processReply(QNetworkReply *reply) override;

private:
    friend class TestClubLogUploader;

    // The delete request of an update names the entry by deleteKey's callsign, start time and
    // band; everything else comes from record.
    // The reply posted, or null when nothing was sent (switch off, account incomplete).
    QNetworkReply *postRealtime(OnlineUploadCommand command, const QSqlRecord &record, const QSqlRecord &deleteKey,
                                const QString &uploadCallsign);
    // The contact's Club Log status 'Y' becomes 'M'.
    void markModified(const QVariant &contactId);
    // "clublog_qso_upload_status" neither empty nor 'N': Club Log may hold the contact.
    static bool mayBeOnClubLog(const QSqlRecord &record);

    const QString realtimeInsertUrl;
    const QString deleteUrl;
    const QString batchUploadUrl;
    QList<QNetworkReply *> activeReplies;
    QSqlQuery statusQuery;
    QSqlQuery modifiedQuery;
    // Contact id -> the record to insert again once the delete of its edit is answered.
    QHash<quint64, QSqlRecord> updatesInProgress;
    const QRegularExpression bandLetters;
};

#endif // SERVICE_CLUBLOG_CLUBLOGUPLOADER_H
