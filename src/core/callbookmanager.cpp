#include "core/callbookmanager.h"

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.callbookmanager")

CallbookManager::CallbookManager(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

bool CallbookManager::isActive() const
{
    return false;
}

void CallbookManager::queryCallsign(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;

    emit callsignNotFound(callsign);
}

void CallbookManager::abortQuery()
{
    TUVO_TRACE_ENTRY;
}

void CallbookManager::initCallbooks()
{
    TUVO_TRACE_ENTRY;
}
