#ifndef SERVICE_CALLBOOKMANAGER_H
#define SERVICE_CALLBOOKMANAGER_H

#include <QObject>
#include <QPointer>
#include <QString>

#include "service/callbookresponsedata.h"

class GenericCallbook;

// The one way the program looks a callsign up: asks the primary callbook of the settings, the
// secondary when the primary does not know the callsign or fails, and keeps the answers of the
// last 100 callsigns for the whole process, shared by every manager. While a lookup is in
// flight its callsign is cached as an empty record, so asking again answers at once with it.
// A client's answer passes CallbookAnswerCheck before it is cached or emitted: every user of a
// manager gets the same checked values.
//
// Whether a chosen callbook has a password stored is read from the credential store, which runs
// events while it waits. So a manager can be built anywhere (inside a window's constructor
// too): it decides from the user names at once and reads the passwords after the current
// event, or earlier when a lookup or checkAccounts needs them before a check has come back;
// once one has, not again until initCallbooks.
//
// GUI thread only; every signal is emitted directly, some of them before queryCallsign returns.
class CallbookManager : public QObject
{
    Q_OBJECT
public:
    explicit CallbookManager(QObject *parent = nullptr);

    // A callbook is configured with a user name and a password and has not refused its login.
    // Until the passwords are checked, a user name counts: activeChanged tells when the check
    // finds none.
    bool isActive() const;

    // Answers from the cache at once (callsignResult before it returns), otherwise asks the
    // primary callbook; without one, callsignNotFound at once. Reads the passwords first while
    // no check has come back (see checkAccounts).
    void queryCallsign(const QString &callsign);

    // Tests: put an answer into the shared cache under the callsign, or empty it.
    static void cacheResult(const QString &callsign, const CallbookResponseData &data);
    static void clearCache();

public slots:
    // Makes the clients anew from the settings, with an empty cache for every manager. Reads
    // nothing from the credential store: the passwords are checked after the current event.
    void initCallbooks();
    // Reads the passwords of the callbooks chosen with a user name now, unless a check has
    // already found them (failures only logged, no box); afterwards isActive() holds until the
    // settings or a refused login change it. Runs events while the store answers: the manager
    // may be gone when it returns.
    void checkAccounts();
    // Cancels the lookup in progress; it then reports nothing.
    void abortQuery();

    void primaryCallbookCallsignNotFound(const QString &callsign);
    void secondaryCallbookCallsignNotFound(const QString &callsign);
    // An answer of a client, already checked.
    void processCallsignResult(const CallbookResponseData &data);

signals:
    // The display name of the callbook that refused the login.
    void loginFailed(QString callbookString);
    // The answer for the callsign asked last (or the empty record of one still in flight).
    void callsignResult(CallbookResponseData data);
    void callsignNotFound(QString callsign);
    // A message for the user, in plain text: the callbook's name, " - " and what went wrong.
    void lookupError(QString error);
    // isActive() changed: new settings, a callbook found without its password, or a refused
    // login (emitted before loginFailed).
    void activeChanged(bool active);

private:
    GenericCallbook *createCallbook(const QString &callbookName);
    void dropCallbooks();
    void callbookLoginFailed(bool primary);
    void callbookLookupError(bool primary, const QString &error);
    void deactivate(bool primary);

    QPointer<GenericCallbook> primaryCallbook;
    bool primaryCallbookActive = false;
    QPointer<GenericCallbook> secondaryCallbook;
    bool secondaryCallbookActive = false;
    QString currentQueryCallsign;
    // The passwords of the clients made last are not known yet; a check is reading them.
    bool accountsUnchecked = false;
    bool accountsBeingRead = false;
    // Counts initCallbooks: a password read that outlived its clients is not used.
    quint64 clientsGeneration = 0;
};

#endif // SERVICE_CALLBOOKMANAGER_H
