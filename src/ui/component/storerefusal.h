#ifndef UI_COMPONENT_STOREREFUSAL_H
#define UI_COMPONENT_STOREREFUSAL_H

#include <QCoreApplication>
#include <QString>

#include "core/logwritetransaction.h"

class ImmediateTableModel;
class QWidget;

// Tells the operator that a change made in a window was not stored. The caller has already put
// the stored value back on screen; the warning ("Tuvo Warning") opens over parent once the
// current event has ended, so that no box runs events inside an editor, a click or a model's
// signal. Window thread only.
class StoreRefusal
{
    Q_DECLARE_TR_FUNCTIONS(StoreRefusal)

public:
    // what names the change for the operator ("the bandmap guide"); it is shown as plain text.
    static void tell(QWidget *parent, const QString &what, const LogWriteTransaction::Outcome &outcome);
    // The same with the reason already in words.
    static void tell(QWidget *parent, const QString &what, const QString &reason);
    // The text of the warning, rich text with what and reason escaped.
    static QString text(const QString &what, const QString &reason);

    // A dialog's OK whose values the log did not take: the dialog stays open with them, for OK
    // again or Cancel. what names the values (plain text).
    static void tellDialogKept(QWidget *dialog, const QString &what, const LogWriteTransaction::Outcome &outcome);
    static QString dialogKeptText(const QString &what, const QString &reason);

    // An edit of a table's row that the log did not take: the table shows the stored value
    // again. rowName names the row for the operator; it is shown as plain text.
    static void tellTableEdit(QWidget *parent, const QString &rowName, const QString &reason);
    static QString tableEditText(const QString &rowName, const QString &reason);
    // Each edit of the model that the log did not take is told over parent, naming the row by
    // its text in nameColumn, once the edit has ended.
    static void sayRefusedEdits(QWidget *parent, ImmediateTableModel *model, int nameColumn);

private:
    // A warning over parent once the current event has ended; none when parent went meanwhile.
    static void warnLater(QWidget *parent, const QString &message);
};

#endif // UI_COMPONENT_STOREREFUSAL_H
