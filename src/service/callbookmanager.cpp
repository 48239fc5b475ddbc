#include "service/callbookmanager.h"

#include <QCache>
#include <QList>
#include <QTimer>

#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "data/callsign.h"
#include "service/callbookanswercheck.h"
#include "service/genericcallbook.h"
#include "service/hamqth/hamqthcallbook.h"
#include "service/qrzcom/qrzcallbook.h"

TUVO_LOGGING_MODULE("tuvo.ui.callbookmanager")

namespace {

// Shared by every manager of the process; keys compare exactly. Each entry costs 1, so the
// least recently used of more than 100 callsigns goes first.
QCache<QString, CallbookResponseData> &queryCache()
{
    static QCache<QString, CallbookResponseData> cache(100);
    return cache;
}

} // namespace

CallbookManager::CallbookManager(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
    initCallbooks();
}

bool CallbookManager::isActive() const
{
    return primaryCallbookActive || secondaryCallbookActive;
}

GenericCallbook *CallbookManager::createCallbook(const QString &callbookName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callbookName;

    GenericCallbook *callbook = nullptr;
    if (callbookName == HamQTHCallbook::CALLBOOK_NAME)
        callbook = new HamQTHCallbook(this);
    else if (callbookName == QRZCallbook::CALLBOOK_NAME)
        callbook = new QRZCallbook(this);
    else
        return nullptr;

    // What a callbook answers is held to the checks of a typed value before it is cached or used.
    connect(callbook, &GenericCallbook::callsignResult, this, [this, callbook](const CallbookResponseData &data) {
        processCallsignResult(CallbookAnswerCheck::checked(data, callbook->getDisplayName()));
    });
    return callbook;
}

void CallbookManager::dropCallbooks()
{
    // The old clients go at once: a late answer of theirs must not reach the new cache.
    for (QPointer<GenericCallbook> *callbook : {&primaryCallbook, &secondaryCallbook}) {
        if (*callbook) {
            disconnect(*callbook, nullptr, this, nullptr);
            delete callbook->data();
        }
        callbook->clear();
    }
    primaryCallbookActive = false;
    secondaryCallbookActive = false;
}

void CallbookManager::initCallbooks()
{
    TUVO_TRACE_ENTRY;

    const bool wasActive = isActive();
    dropCallbooks();
    queryCache().clear();
    currentQueryCallsign.clear();
    ++clientsGeneration;
    primaryCallbook = createCallbook(LogParam::getPrimaryCallbook(GenericCallbook::CALLBOOK_NAME));
    secondaryCallbook = createCallbook(LogParam::getSecondaryCallbook(GenericCallbook::CALLBOOK_NAME));

    // A callbook chosen without a user name or a password is kept (its lookups end not found at
    // once) but counts as not set up: the window shows it so and asks for the account. The user
    // name decides now; the password is read after the current event, as reading it runs
    // events and this may run inside a window's constructor.
    if (primaryCallbook) {
        connect(primaryCallbook, &GenericCallbook::callsignNotFound, this,
                &CallbookManager::primaryCallbookCallsignNotFound);
        connect(primaryCallbook, &GenericCallbook::loginFailed, this, [this] { callbookLoginFailed(true); });
        connect(primaryCallbook, &GenericCallbook::lookupError, this,
                [this](const QString &error) { callbookLookupError(true, error); });
        primaryCallbookActive = !primaryCallbook->accountUser().isEmpty();
    }
    if (secondaryCallbook) {
        connect(secondaryCallbook, &GenericCallbook::callsignNotFound, this,
                &CallbookManager::secondaryCallbookCallsignNotFound);
        connect(secondaryCallbook, &GenericCallbook::loginFailed, this, [this] { callbookLoginFailed(false); });
        connect(secondaryCallbook, &GenericCallbook::lookupError, this,
                [this](const QString &error) { callbookLookupError(false, error); });
        secondaryCallbookActive = !secondaryCallbook->accountUser().isEmpty();
    }

    accountsUnchecked = isActive();
    accountsBeingRead = false;
    if (accountsUnchecked) {
        // One check for the clients made last, unless another is reading for them already.
        QTimer::singleShot(0, this, [this, generation = clientsGeneration] {
            if (generation == clientsGeneration && !accountsBeingRead)
                checkAccounts();
        });
    }
    if (isActive() != wasActive)
        emit activeChanged(isActive());
}

void CallbookManager::checkAccounts()
{
    TUVO_TRACE_ENTRY;

    // Also while another check is reading: that one may not come back before what needs the
    // answer now, as a read returns only once the events it ran (this call among them) have.
    if (!accountsUnchecked)
        return;
    accountsBeingRead = true;

    struct Account
    {
        bool primary;
        QString storageKey;
        QString user;
    };
    // Taken from the clients before the first read: a read runs events, and new settings may
    // replace the clients meanwhile, or the manager may go.
    QList<Account> accounts;
    if (primaryCallbook && primaryCallbookActive)
        accounts.append({true, primaryCallbook->accountStorageKey(), primaryCallbook->accountUser()});
    if (secondaryCallbook && secondaryCallbookActive)
        accounts.append({false, secondaryCallbook->accountStorageKey(), secondaryCallbook->accountUser()});

    const QPointer<CallbookManager> alive(this);
    const quint64 generation = clientsGeneration;
    for (const Account &account : std::as_const(accounts)) {
        const bool stored = !CredentialStore::instance()
                                 ->getPassword(account.storageKey, account.user, CredentialStore::FailureReport::LogOnly)
                                 .isEmpty();
        // New clients have a check of their own.
        if (!alive || generation != clientsGeneration)
            return;
        if (stored)
            continue;
        qCDebug(lcRuntime) << "No password stored for the" << (account.primary ? "primary" : "secondary")
                           << "callbook";
        deactivate(account.primary);
        if (!alive || generation != clientsGeneration)
            return;
    }
    accountsUnchecked = false;
    accountsBeingRead = false;
}

void CallbookManager::queryCallsign(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    // object() marks the entry most recently used.
    if (const CallbookResponseData *cached = queryCache().object(callsign)) {
        const CallbookResponseData answer = *cached;
        emit callsignResult(answer);
        return;
    }

    // The check runs events: the callsign is asked anew afterwards, as the settings then are.
    if (accountsUnchecked) {
        const QPointer<CallbookManager> alive(this);
        checkAccounts();
        if (alive)
            queryCallsign(callsign);
        return;
    }

    // The pending mark: asking again meanwhile answers with it and sends nothing.
    queryCache().insert(callsign, new CallbookResponseData, 1);

    if (primaryCallbook) {
        currentQueryCallsign = callsign;
        primaryCallbook->queryCallsign(callsign);
        return;
    }
    // A secondary alone is never asked.
    queryCache().remove(callsign);
    emit callsignNotFound(callsign);
}

void CallbookManager::abortQuery()
{
    TUVO_TRACE_ENTRY;

    queryCache().remove(currentQueryCallsign);
    if (primaryCallbook)
        primaryCallbook->abortQuery();
    if (secondaryCallbook)
        secondaryCallbook->abortQuery();
}

void CallbookManager::processCallsignResult(const CallbookResponseData &data)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << data.call;

    if (data.call.isEmpty())
        return;

    queryCache().insert(data.call, new CallbookResponseData(data), 1);
    if (data.call == currentQueryCallsign) {
        emit callsignResult(data);
        return;
    }

    const Callsign query(currentQueryCallsign);
    if (!query.isValid()) {
        qCDebug(lcRuntime) << "Query callsign is not valid " << currentQueryCallsign;
        return;
    }
    if (query.getBase() != data.call)
        return;   // a late answer about an earlier callsign: cached only

    qCDebug(lcRuntime) << "Partial match for result - forwarding limited set of information";
    const CallbookResponseData partial = data.operatorFieldsFor(currentQueryCallsign);
    queryCache().insert(currentQueryCallsign, new CallbookResponseData(partial), 1);
    emit callsignResult(partial);
}

void CallbookManager::primaryCallbookCallsignNotFound(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    queryCache().remove(callsign);
    if (callsign != currentQueryCallsign)
        return;

    if (secondaryCallbook) {
        qCDebug(lcRuntime) << "Callsign not found - primary - trying the secondary callbook";
        secondaryCallbook->queryCallsign(callsign);
        return;
    }
    emit callsignNotFound(callsign);
}

void CallbookManager::secondaryCallbookCallsignNotFound(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    queryCache().remove(callsign);
    if (callsign != currentQueryCallsign)
        return;

    qCDebug(lcRuntime) << "Callsign not found - secondary ";
    emit callsignNotFound(callsign);
}

void CallbookManager::callbookLoginFailed(bool primary)
{
    TUVO_TRACE_ENTRY;

    const QPointer<CallbookManager> alive(this);
    const QPointer<GenericCallbook> callbook = primary ? primaryCallbook : secondaryCallbook;
    deactivate(primary);
    if (alive && callbook)
        emit loginFailed(callbook->getDisplayName());
}

void CallbookManager::deactivate(bool primary)
{
    const bool wasActive = isActive();
    (primary ? primaryCallbookActive : secondaryCallbookActive) = false;
    if (wasActive && !isActive())
        emit activeChanged(false);
}

void CallbookManager::callbookLookupError(bool primary, const QString &error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << primary << error;

    GenericCallbook *callbook = primary ? primaryCallbook.data() : secondaryCallbook.data();
    if (!callbook)
        return;

    // Plain text throughout: the error is the service's text, and the boxes show it as it is.
    QString message = callbook->getDisplayName() + QStringLiteral(" - ") + error;
    if (primary && secondaryCallbook)
        message += QLatin1Char('\n') + tr("The secondary callbook will be used");
    emit lookupError(message);

    if (primary)
        primaryCallbookCallsignNotFound(currentQueryCallsign);
    else
        secondaryCallbookCallsignNotFound(currentQueryCallsign);
}

void CallbookManager::cacheResult(const QString &callsign, const CallbookResponseData &data)
{
    queryCache().insert(callsign, new CallbookResponseData(data), 1);
}

void CallbookManager::clearCache()
{
    queryCache().clear();
}

#include "moc_callbookmanager.cpp"
