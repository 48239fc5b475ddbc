#ifndef UI_COMPONENT_MODESUBMODEDELEGATE_H
#define UI_COMPONENT_MODESUBMODEDELEGATE_H

#include <QStyledItemDelegate>

// Edits the logbook's mode/submode column, whose edit-role value is a map with the texts
// "mode" and "submode", in a mode box and a submode box. Return or Enter on a closed box
// commits and closes the editor; whether the pair is acceptable is the model's decision.
class ModeSubmodeDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ModeSubmodeDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};

#endif // UI_COMPONENT_MODESUBMODEDELEGATE_H
