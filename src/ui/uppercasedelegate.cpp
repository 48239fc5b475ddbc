/*
 * Gives cells a plain QLineEdit as their editor and writes its text back upper-cased in the edit
 * role, so a typed "dl1abc" is stored as "DL1ABC".
 */
#include "ui/uppercasedelegate.h"

#include <QLineEdit>

QWidget *UpperCaseDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)

    return new QLineEdit(parent);
}

void UpperCaseDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (!lineEdit)
        return;
    model->setData(index, lineEdit->text().toUpper(), Qt::EditRole);
}

#include "moc_uppercasedelegate.cpp"
