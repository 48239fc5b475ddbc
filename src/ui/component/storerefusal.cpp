#include "ui/component/storerefusal.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.storerefusal")

void StoreRefusal::tell(QWidget *parent, const QString &what, const LogWriteTransaction::Outcome &outcome)
{
    tell(parent, what, outcome.reason());
}

void StoreRefusal::tell(QWidget *parent, const QString &what, const QString &reason)
{
    TUVO_TRACE_ENTRY;
    qCWarning(lcRuntime) << "Change not stored:" << what << "-" << reason;

    const QString message = text(what, reason);
    const QPointer<QWidget> owner(parent);
    QTimer::singleShot(0, qApp, [owner, hadOwner = parent != nullptr, message] {
        // A window that went meanwhile takes its change with it: nothing is left to tell about.
        if (hadOwner && !owner)
            return;
        QMessageBox::warning(owner.data(), tr("Tuvo Warning"), message);
    });
}

QString StoreRefusal::text(const QString &what, const QString &reason)
{
    return tr("The change of %1 was not stored: %2.<p>The window shows what the log holds. Change it again "
              "once the cause is gone.")
        .arg(what.toHtmlEscaped(), reason.toHtmlEscaped());
}
