#ifndef UI_COMPONENT_TEXTBOXDELEGATE_H
#define UI_COMPONENT_TEXTBOXDELEGATE_H

#include <QItemDelegate>

// Notes: shown on one line (line breaks and runs of blanks as one blank), edited as plain
// multi-line text in an editor that may reach over the neighbouring cells.
class TextBoxDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit TextBoxDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};

#endif // UI_COMPONENT_TEXTBOXDELEGATE_H
