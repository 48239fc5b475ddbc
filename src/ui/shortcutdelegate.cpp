/*
 * Edits a shortcut cell with a KeySequenceEdit recorder. createEditor connects the recorder's
 * finish and clear signals to commitAndCloseEditor, which makes the view pull the sequence through
 * setModelData and then close the editor; both data methods convert through
 * QKeySequence::NativeText, the form the model reads and writes.
 */
#include "ui/shortcutdelegate.h"

#include <QAbstractItemView>
#include <QKeySequence>

#include "ui/component/keysequenceedit.h"

QWidget *ShortcutDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                        const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)

    auto *editor = new KeySequenceEdit(parent);
    connect(editor, &KeySequenceEdit::editingFinished, this, &ShortcutDelegate::commitAndCloseEditor);
    connect(editor, &KeySequenceEdit::clearPress, this, &ShortcutDelegate::commitAndCloseEditor);
    return editor;
}

void ShortcutDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *sequenceEdit = qobject_cast<KeySequenceEdit *>(editor);
    if (!sequenceEdit)
        return;
    // Any signal the recorder emits while being loaded is blocked, so loading cannot reach
    // commitAndCloseEditor while the editor opens.
    const QSignalBlocker blocker(sequenceEdit);
    const QString text = index.model()->data(index, Qt::EditRole).toString();
    sequenceEdit->setKeySequence(QKeySequence(text, QKeySequence::NativeText));
}

void ShortcutDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *sequenceEdit = qobject_cast<KeySequenceEdit *>(editor);
    if (!sequenceEdit)
        return;
    // A cleared recorder gives an empty text, which the model takes as removing the shortcut.
    model->setData(index, sequenceEdit->keySequence().toString(QKeySequence::NativeText), Qt::EditRole);
}

void ShortcutDelegate::commitAndCloseEditor()
{
    auto *editor = qobject_cast<KeySequenceEdit *>(sender());
    if (!editor)
        return;
    // A recorder of a cell the view has moved away from has nothing left to commit.
    if (const auto *view = qobject_cast<QAbstractItemView *>(parent())) {
        if (view->indexWidget(view->currentIndex()) != editor)
            return;
    }
    // The view copies the value out through setModelData on commitData, before closeEditor lets it
    // destroy the editor.
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

#include "moc_shortcutdelegate.cpp"
