#ifndef UI_COMPONENT_SUBMODEDELEGATE_H
#define UI_COMPONENT_SUBMODEDELEGATE_H

#include <QStyledItemDelegate>

// Edits the logbook's submode column in a submode box listing the submodes of the row's mode
// (read from the mode column of the same row). An empty choice is written as no value, which
// the model stores as NULL. Return or Enter on the closed box commits and closes the editor.
class SubmodeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SubmodeDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

#endif // UI_COMPONENT_SUBMODEDELEGATE_H
