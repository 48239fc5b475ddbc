#include "ui/component/storerefusal.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/debuglog.h"
#include "models/immediatetablemodel.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.storerefusal")

void StoreRefusal::tell(QWidget *parent, const QString &what, const LogWriteTransaction::Outcome &outcome)
{
    tell(parent, what, outcome.reason());
}

void StoreRefusal::tell(QWidget *parent, const QString &what, const QString &reason)
{
    TUVO_TRACE_ENTRY;
    qCWarning(lcRuntime) << "Change not stored:" << what << "-" << reason;
    warnLater(parent, text(what, reason));
}

void StoreRefusal::warnLater(QWidget *parent, const QString &message)
{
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

void StoreRefusal::tellDialogKept(QWidget *dialog, const QString &what, const LogWriteTransaction::Outcome &outcome)
{
    TUVO_TRACE_ENTRY;
    qCWarning(lcRuntime) << "Dialog values not stored:" << what << "-" << outcome.reason();
    warnLater(dialog, dialogKeptText(what, outcome.reason()));
}

QString StoreRefusal::dialogKeptText(const QString &what, const QString &reason)
{
    return tr("The change of %1 was not stored: %2.<p>Nothing of it was stored. The dialog keeps what you chose: "
              "press OK again once the cause is gone, or Cancel.")
        .arg(what.toHtmlEscaped(), reason.toHtmlEscaped());
}

void StoreRefusal::tellTableEdit(QWidget *parent, const QString &rowName, const QString &reason)
{
    TUVO_TRACE_ENTRY;
    qCWarning(lcRuntime) << "Edit not stored:" << rowName << "-" << reason;
    warnLater(parent, tableEditText(rowName, reason));
}

QString StoreRefusal::tableEditText(const QString &rowName, const QString &reason)
{
    return tr("The change of %1 was not stored: %2.<p>The table shows what the log holds. Change it again once "
              "the cause is gone.")
        .arg(rowName.toHtmlEscaped(), reason.toHtmlEscaped());
}

void StoreRefusal::sayRefusedEdits(QWidget *parent, ImmediateTableModel *model, int nameColumn)
{
    QObject::connect(model, &ImmediateTableModel::editRefused, parent,
                     [parent, model, nameColumn](const QModelIndex &index, bool busy, const QString &errorText) {
                         LogWriteTransaction::Outcome outcome;
                         outcome.busy = busy;
                         outcome.errorText = errorText;
                         tellTableEdit(parent, model->index(index.row(), nameColumn).data().toString(),
                                       outcome.reason());
                     });
}
