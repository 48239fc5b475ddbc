/*
 * Runs the caller's writes through LogWriteTransaction::store, logs the state's name, and logs one
 * warning with the outcome's reason when they were not stored.
 */
#include "ui/component/viewstatestore.h"

#include "core/debuglog.h"
#include "core/logwritetransaction.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.viewstatestore")

bool ViewStateStore::store(const QString &what, const std::function<bool()> &writes)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << what;

    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(writes);
    if (!outcome.stored)
        qCWarning(lcRuntime) << "View state not stored:" << what << "-" << outcome.reason();
    return outcome.stored;
}
