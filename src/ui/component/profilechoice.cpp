#include "ui/component/profilechoice.h"

#include "core/debuglog.h"
#include "ui/component/storerefusal.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.profilechoice")

LogWriteTransaction::Outcome ProfileChoice::writable()
{
    // Begun and rolled back at once: it only asks whether another writer holds the log now.
    LogWriteTransaction probe;
    LogWriteTransaction::Outcome outcome;
    if (probe.begin() == LogWriteTransaction::Begin::Busy) {
        outcome.busy = true;
        outcome.errorText = probe.errorText();
    }
    return outcome;
}

void ProfileChoice::refuse(QWidget *parent, const QString &what, const QString &name,
                           const LogWriteTransaction::Outcome &outcome)
{
    qCWarning(lcRuntime) << "Profile not made current:" << what << name;
    StoreRefusal::tell(parent, tr("%1 to %2").arg(what, name), outcome);
}
