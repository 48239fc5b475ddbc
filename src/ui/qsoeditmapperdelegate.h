#ifndef UI_QSOEDITMAPPERDELEGATE_H
#define UI_QSOEDITMAPPERDELEGATE_H

#include <QItemDelegate>

#include "core/loglocale.h"

// Moves values between the contact detail form and its one-row model, choosing the rule by the
// editor's object name: codes shown as texts, dates that may be empty, read-only status labels
// and the country pickers. Every other widget moves its user property.
//
// A widget that still shows what the last fill gave it writes the stored value back, not its
// reading: a code the combo does not list, a country the picker lacks or a frequency finer than
// the spin box shows survives a save of a contact whose fields the operator did not touch.
//
// Installed as event filter on every mapped widget by the mapper; reports Escape there. An
// Escape that reverts a change stops at the widget; one with nothing to revert goes on to the
// widget's window.
class QSOEditMapperDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit QSOEditMapperDelegate(QObject *parent = nullptr);

    bool eventFilter(QObject *object, QEvent *event) override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

    // What the widget shows now, in a form that compares equal exactly when it shows the same.
    static QVariant shownState(const QWidget *editor);

signals:
    void keyEscapePressed(QObject *editor);

private:
    void fillEditor(QWidget *editor, const QModelIndex &index) const;

    LogLocale locale;
};

#endif // UI_QSOEDITMAPPERDELEGATE_H
