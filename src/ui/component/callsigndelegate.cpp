/*
 * Paints each cell with the standard styled-delegate options, then changes only the font weight to
 * bold.
 */
#include "ui/component/callsigndelegate.h"

CallsignDelegate::CallsignDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void CallsignDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->font.setWeight(QFont::Bold);
}

#include "moc_callsigndelegate.cpp"
