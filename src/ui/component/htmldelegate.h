#ifndef UI_COMPONENT_HTMLDELEGATE_H
#define UI_COMPONENT_HTMLDELEGATE_H

#include <QStyledItemDelegate>

// Paints a cell's display text as rich text; the model escapes what must show as plain text.
class HTMLDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

#endif // UI_COMPONENT_HTMLDELEGATE_H
