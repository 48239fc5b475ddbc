#ifndef UI_UPPERCASEDELEGATE_H
#define UI_UPPERCASEDELEGATE_H

#include <QStyledItemDelegate>

// Edits a cell in a plain line edit and writes the text in upper case (callsigns).
class UpperCaseDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

#endif // UI_UPPERCASEDELEGATE_H
