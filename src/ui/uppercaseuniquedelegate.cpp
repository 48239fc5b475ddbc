/*
 * Writes a cell's text upper-cased unless another row under the same parent already holds that
 * exact value in the same column.
 */
#include "ui/uppercaseuniquedelegate.h"

#include <QLineEdit>
#include <QMessageBox>

void UpperCaseUniqueDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                           const QModelIndex &index) const
{
    const auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    if (!lineEdit)
        return;

    const QString value = lineEdit->text().toUpper();
    const int rows = model->rowCount(index.parent());
    for (int row = 0; row < rows; ++row) {
        // The edited row is skipped, so committing a cell's own unchanged value is not refused as
        // a duplicate.
        if (row == index.row())
            continue;
        if (model->data(model->index(row, index.column(), index.parent()), Qt::EditRole).toString() == value) {
            QMessageBox::warning(nullptr, QStringLiteral("Duplicate value"), QStringLiteral("The value must be unique."));
            return;
        }
    }
    model->setData(index, value, Qt::EditRole);
}

#include "moc_uppercaseuniquedelegate.cpp"
