#ifndef UI_COMPONENT_CHECKBOXDELEGATE_H
#define UI_COMPONENT_CHECKBOXDELEGATE_H

#include <QItemDelegate>

// A boolean cell shown as "Enabled" or "Disabled" (the latter on the palette's dark brush) and
// edited by a check box: one click on the box stores the new value and closes the editor.
// The value is read and written in Qt::EditRole.
class CheckBoxDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit CheckBoxDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

public slots:
    // Connected to the editor's toggled(): commits and closes the editor that sent it.
    void setData(bool value);
};

#endif // UI_COMPONENT_CHECKBOXDELEGATE_H
