/*
 * Callsign queries are answered first from a process-wide result cache keyed by callsign, then
 * from one process-wide StandIn record that setStandInAnswer fills and every manager reads. A
 * cache hit or a NotFound answer is emitted before queryCallsign returns. Any other answer is
 * queued on the event loop and carries the generation number taken when the query was made, so
 * abortQuery or a newer query on the same manager drops it. Both records are function-local
 * statics, built on first use.
 */
#include "core/callbookmanager.h"

#include <QTimer>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.callbookmanager")

namespace {

// Built on first call and shared by every CallbookManager; entries stay until clearCache removes
// them all.
QHash<QString, CallbookResponseData> &resultCache()
{
    static QHash<QString, CallbookResponseData> cache;
    return cache;
}

// answer starts as NotFound, so until setStandInAnswer runs every uncached callsign is reported
// not found at once; known maps a queried callsign to its answer for Later; aborts counts
// abortQuery calls; active is what isActive returns.
struct StandIn
{
    CallbookManager::StandInAnswer answer = CallbookManager::StandInAnswer::NotFound;
    QString text;
    QHash<QString, CallbookResponseData> known;
    int aborts = 0;
    bool active = false;
};

StandIn &standIn()
{
    static StandIn state;
    return state;
}

} // namespace

CallbookManager::CallbookManager(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

bool CallbookManager::isActive() const
{
    return standIn().active;
}

void CallbookManager::queryCallsign(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    // Raised before the cache check, so even a cache hit cancels an answer still queued for an
    // earlier query. Example: query A under Later queues generation 1; query B hits the cache and
    // raises it to 2; A's lambda then sees 1 != 2 and emits nothing.
    const quint64 generation = ++m_queryGeneration;
    const auto cached = resultCache().constFind(callsign);
    if (cached != resultCache().constEnd()) {
        emit callsignResult(cached.value());
        return;
    }

    const StandIn &state = standIn();
    if (state.answer == StandInAnswer::NotFound) {
        emit callsignNotFound(callsign);
        return;
    }
    // Everything the queued lambda needs is copied by value here, so a setStandInAnswer after this
    // call cannot change an answer already queued.
    const StandInAnswer answer = state.answer;
    const QString text = state.text;
    const auto known = state.known.constFind(callsign);
    const bool found = known != state.known.constEnd();
    const CallbookResponseData data = found ? known.value() : CallbookResponseData();
    // With this as the context object, the lambda runs on a later event-loop pass and never runs
    // if the manager is destroyed first.
    QTimer::singleShot(0, this, [this, generation, answer, text, found, data, callsign] {
        if (generation != m_queryGeneration)
            return;
        switch (answer) {
        case StandInAnswer::Later:
            if (found)
                emit callsignResult(data);
            else
                emit callsignNotFound(callsign);
            break;
        case StandInAnswer::LoginFailed:
            emit loginFailed(text);
            break;
        case StandInAnswer::Error:
            emit lookupError(text);
            break;
        // NotFound was answered synchronously above, so no queued answer reaches this case.
        case StandInAnswer::NotFound:
            break;
        }
    });
}

void CallbookManager::abortQuery()
{
    TUVO_TRACE_ENTRY;
    // Any lambda queued before this compares its own generation with the new value and returns
    // without emitting.
    ++m_queryGeneration;
    ++standIn().aborts;
}

void CallbookManager::cacheResult(const QString &callsign, const CallbookResponseData &data)
{
    resultCache().insert(callsign, data);
}

void CallbookManager::clearCache()
{
    resultCache().clear();
}

void CallbookManager::setStandInAnswer(StandInAnswer answer, const QString &text,
                                       const QHash<QString, CallbookResponseData> &known)
{
    StandIn &state = standIn();
    state.answer = answer;
    state.text = text;
    state.known = known;
}

int CallbookManager::abortCount()
{
    return standIn().aborts;
}

void CallbookManager::setStandInActive(bool active)
{
    standIn().active = active;
}

void CallbookManager::initCallbooks()
{
    TUVO_TRACE_ENTRY;
}
