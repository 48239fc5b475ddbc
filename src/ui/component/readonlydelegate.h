#ifndef UI_COMPONENT_READONLYDELEGATE_H
#define UI_COMPONENT_READONLYDELEGATE_H

#include <QStyledItemDelegate>

// Draws a cell as usual and offers no editor, so that an editable model's column cannot be
// changed in place.
class ReadOnlyDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ReadOnlyDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
};

#endif // UI_COMPONENT_READONLYDELEGATE_H
