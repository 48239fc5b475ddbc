/*
 * Tells of a profile choice the log did not store, both in the runtime log and to the operator.
 */
#include "ui/component/profilechoice.h"

#include "core/debuglog.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.profilechoice")

void ProfileChoice::refuse(QWidget *parent, const QString &what, const QString &name,
                           const LogWriteTransaction::Outcome &outcome)
{
    qCWarning(lcRuntime) << "Profile not made current:" << what << name;
    // The operator reads, e.g., "Station to Home" with the outcome's reason.
    StoreRefusal::tell(parent, tr("%1 to %2").arg(what, name), outcome);
}
