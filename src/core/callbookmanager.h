#ifndef CORE_CALLBOOKMANAGER_H
#define CORE_CALLBOOKMANAGER_H

#include <QHash>
#include <QObject>
#include <QString>

#include "core/callbookresponsedata.h"

// Callsign lookups in the configured callbooks. Until the callbook clients exist no callbook
// is configured: the manager is inactive and a query that misses the process-wide result cache
// is answered with callsignNotFound at once, as a manager without callbooks does.
//
// Until then tests make every manager answer as a configured callbook would, through
// setStandInAnswer, report one configured through setStandInActive, and fill the result cache
// through cacheResult.
class CallbookManager : public QObject
{
    Q_OBJECT
public:
    // How a query that misses the cache is answered (tests).
    enum class StandInAnswer
    {
        NotFound,      // callsignNotFound at once: no callbook configured
        Later,         // after the call returns: callsignResult with the known answer, else callsignNotFound
        LoginFailed,   // after the call returns: loginFailed with the text
        Error,         // after the call returns: lookupError with the text
    };

    explicit CallbookManager(QObject *parent = nullptr);

    // True when a primary or secondary callbook is configured.
    bool isActive() const;

    // Answers from the result cache at once (callsignResult before it returns); otherwise asks
    // the callbook.
    void queryCallsign(const QString &callsign);
    // Drops the answer of the running query.
    void abortQuery();

    // The result cache shared by every manager of the process, by the callsign queried.
    static void cacheResult(const QString &callsign, const CallbookResponseData &data);
    static void clearCache();

    // Tests: how every manager answers from now on; for Later the answers the callbook knows
    // (by the callsign queried), for LoginFailed the callbook's name, for Error the error text.
    static void setStandInAnswer(StandInAnswer answer, const QString &text = QString(),
                                 const QHash<QString, CallbookResponseData> &known = {});
    // Tests: how often abortQuery ran in this process.
    static int abortCount();
    // Tests: whether every manager reports a configured callbook (isActive).
    static void setStandInActive(bool active);

public slots:
    // Re-creates the callbook clients from the settings.
    void initCallbooks();

signals:
    void callsignResult(CallbookResponseData data);
    void callsignNotFound(QString callsign);
    // The display name of the callbook whose login failed.
    void loginFailed(QString callbookString);
    void lookupError(QString error);

private:
    // Raised by abortQuery and by every query: an answer queued before that is dropped.
    quint64 m_queryGeneration = 0;
};

#endif // CORE_CALLBOOKMANAGER_H
