#ifndef SERVICE_EQSL_EQSLUPLOADER_H
#define SERVICE_EQSL_EQSLUPLOADER_H

#include <QPointer>

#include "service/eqsl/eqslbase.h"
#include "service/genericqsouploader.h"

class QNetworkReply;

// Sends a batch of contacts to eQSL as one ADIF file, so that cards are issued for them. The
// outcome is one uploadFinished or uploadError for the whole batch (none when aborted):
// uploadFinished only when eQSL's "Result: X out of Y records added" counts every record sent
// as added (or as a duplicate it holds already), uploadError with eQSL's own lines otherwise.
// uploadedQSO is never emitted - the upload dialog marks the batch.
//
// GUI thread only; one request at a time is tracked.
class EQSLUploader : public GenericQSOUploader, public EQSLBase
{
    Q_OBJECT
public:
    explicit EQSLUploader(QObject *parent = nullptr);
    ~EQSLUploader() override;

    // params: "qthprofile" (the eQSL QTH nickname, added to every record when not empty),
    // "commentasqslmsg" and "disableqslmsg" (bool; the second wins).
    void uploadQSOList(const QList<QSqlRecord> &qsos, const QVariantMap &params) override;
    // The eQSL fields only; "qslmsg" dropped or replaced by the comment as the flags say; the
    // comment itself never goes.
    QSqlRecord stripRecord(const QSqlRecord &record) override;
    // Posts the file; the temporary copy named in the form is gone when this returns.
    void uploadAdif(const QByteArray &adif);

public slots:
    void abortRequest() override;
    void processReply(QNetworkReply *reply) override;

private:
    const QString uploadUrl;
    QPointer<QNetworkReply> currentReply;
    bool commentAsMessage = false;
    bool messageDisabled = true;
};

#endif // SERVICE_EQSL_EQSLUPLOADER_H
