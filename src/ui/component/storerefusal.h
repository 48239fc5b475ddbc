#ifndef UI_COMPONENT_STOREREFUSAL_H
#define UI_COMPONENT_STOREREFUSAL_H

#include <QCoreApplication>
#include <QString>

#include "core/logwritetransaction.h"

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
};

#endif // UI_COMPONENT_STOREREFUSAL_H
