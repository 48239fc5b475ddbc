#ifndef SERVICE_HAMQTH_HAMQTHCALLBOOK_H
#define SERVICE_HAMQTH_HAMQTHCALLBOOK_H

#include <QString>

#include "service/genericcallbook.h"
#include "service/hamqth/hamqthbase.h"

// The HamQTH XML callbook. Logs in with the account's user name and password for a session
// id, keeps it for later lookups and logs in again once the service drops it. A password the
// service refused is not sent again until it changes: lookups meanwhile end at once as not
// found, without a request.
//
// GUI thread only; one request is tracked at a time (a second one is sent all the same).
class HamQTHCallbook : public GenericCallbook, public HamQTHBase
{
    Q_OBJECT
public:
    static const QString CALLBOOK_NAME;

    explicit HamQTHCallbook(QObject *parent = nullptr);

    QString getDisplayName() override;
    QString accountUser() override;
    QString accountStorageKey() const override;
    void processReply(QNetworkReply *reply) override;

public slots:
    void queryCallsign(const QString &callsign) override;
    void abortQuery() override;

private:
    void authenticate();
    void sendRequest(const QUrl &url, const QString &callsign);

    QString apiUrl;
    QString loginId;
    QString queuedCallsign;
    bool incorrectLogin = false;
    QString lastSeenPassword;
    QNetworkReply *currentReply = nullptr;
};

#endif // SERVICE_HAMQTH_HAMQTHCALLBOOK_H
