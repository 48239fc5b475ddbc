#ifndef CORE_CALLBOOKMANAGER_H
#define CORE_CALLBOOKMANAGER_H

#include <QObject>
#include <QString>

#include "core/callbookresponsedata.h"

// Callsign lookups in the configured callbooks. Until the callbook clients exist no callbook
// is configured: the manager is inactive and every query is answered with callsignNotFound at
// once, as a manager without callbooks does.
class CallbookManager : public QObject
{
    Q_OBJECT
public:
    explicit CallbookManager(QObject *parent = nullptr);

    // True when a primary or secondary callbook is configured.
    bool isActive() const;

    void queryCallsign(const QString &callsign);
    void abortQuery();

public slots:
    // Re-creates the callbook clients from the settings.
    void initCallbooks();

signals:
    void callsignResult(CallbookResponseData data);
    void callsignNotFound(QString callsign);
    // The display name of the callbook whose login failed.
    void loginFailed(QString callbookString);
    void lookupError(QString error);
};

#endif // CORE_CALLBOOKMANAGER_H
