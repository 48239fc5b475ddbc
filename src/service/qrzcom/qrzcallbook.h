#ifndef SERVICE_QRZCOM_QRZCALLBOOK_H
#define SERVICE_QRZCOM_QRZCALLBOOK_H

#include <QString>

#include "service/genericcallbook.h"
#include "service/qrzcom/qrzbase.h"

class QUrlQuery;

// The QRZ.com XML callbook. Logs in with the account's user name and password for a key,
// which every answer replaces (an answer without one logs out); a portable or prefixed callsign
// is asked as its home callsign. A password the service refused is not sent again until it
// changes: lookups meanwhile end at once as not found, without a request.
//
// GUI thread only; one request is tracked at a time (a second one is sent all the same).
class QRZCallbook : public GenericCallbook, public QRZBase
{
    Q_OBJECT
public:
    static const QString CALLBOOK_NAME;

    explicit QRZCallbook(QObject *parent = nullptr);

    QString getDisplayName() override;
    QString accountUser() override;
    QString accountStorageKey() const override;
    void processReply(QNetworkReply *reply) override;

public slots:
    void queryCallsign(const QString &callsign) override;
    void abortQuery() override;

private:
    void authenticate();
    void post(const QUrlQuery &form, const QString &messageType, const QString &callsign);

    QString loginKey;
    QString queuedCallsign;
    bool incorrectLogin = false;
    QString lastSeenPassword;
    QNetworkReply *currentReply = nullptr;
    QString apiUrl;
};

#endif // SERVICE_QRZCOM_QRZCALLBOOK_H
