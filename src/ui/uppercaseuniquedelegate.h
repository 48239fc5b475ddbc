#ifndef UI_UPPERCASEUNIQUEDELEGATE_H
#define UI_UPPERCASEUNIQUEDELEGATE_H

#include "ui/uppercasedelegate.h"

// An upper-case cell whose value no other row of its column may hold: a duplicate is refused
// with a warning and the cell keeps its value.
class UpperCaseUniqueDelegate : public UpperCaseDelegate
{
    Q_OBJECT
public:
    using UpperCaseDelegate::UpperCaseDelegate;

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

#endif // UI_UPPERCASEUNIQUEDELEGATE_H
