/*
 * Edits a submode cell through a ModeSubmodeEditor. createEditor builds the editor and routes its
 * combo boxes' events through this delegate. setEditorData fills it from the mode column of the
 * same row and the cell's own value. setModelData writes back the submode box's text. eventFilter
 * gives Return on a box to ModeSubmodeEditor::commitOnReturn.
 */
#include "ui/component/submodedelegate.h"

#include <QComboBox>

#include "models/logbookmodel.h"
#include "ui/component/modesubmodeeditor.h"

SubmodeDelegate::SubmodeDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *SubmodeDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new ModeSubmodeEditor(false, parent);
    // The boxes consume Return themselves; the delegate sees it first to commit.
    editor->installBoxFilter(const_cast<SubmodeDelegate *>(this));
    return editor;
}

void SubmodeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *modeSubmodeEditor = qobject_cast<ModeSubmodeEditor *>(editor);
    if (!modeSubmodeEditor || !index.model())
        return;
    const QString mode =
        index.model()->index(index.row(), LogbookModel::COLUMN_MODE).data(Qt::DisplayRole).toString();
    // The mode is read from the display role of the row's mode column, and the submode from the
    // edit role of this cell.
    modeSubmodeEditor->setModeSubmode(mode, index.data(Qt::EditRole).toString());
}

void SubmodeDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *modeSubmodeEditor = qobject_cast<ModeSubmodeEditor *>(editor);
    if (!modeSubmodeEditor || !model)
        return;
    const QString submode = modeSubmodeEditor->submodeBox()->currentText();
    // Reads the submode box's text, not its index, so the written value is whatever the box shows.
    model->setData(index, submode.isEmpty() ? QVariant() : QVariant(submode), Qt::EditRole);
}

bool SubmodeDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Only the combo boxes get the Return handling. Events for any other object go to the base
    // filter, which handles Tab, Escape and loss of focus for the editor.
    if (!qobject_cast<QComboBox *>(object))
        return QStyledItemDelegate::eventFilter(object, event);
    return ModeSubmodeEditor::commitOnReturn(this, object, event);
}

#include "moc_submodedelegate.cpp"
