/*
 * Draws cells as its base delegate does but never hands out an editor.
 */
#include "ui/component/readonlydelegate.h"

ReadOnlyDelegate::ReadOnlyDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *ReadOnlyDelegate::createEditor(QWidget *, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // With no editor, the view opens no edit on the cell.
    return nullptr;
}

#include "moc_readonlydelegate.cpp"
