#ifndef UI_SHORTCUTDELEGATE_H
#define UI_SHORTCUTDELEGATE_H

#include <QStyledItemDelegate>

// Edits a shortcut cell with a key-sequence recorder. The recorder opens empty, so the operator
// records the new sequence from scratch; its clear button clears the shortcut. Either commits
// and closes the editor.
class ShortcutDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private slots:
    void commitAndCloseEditor();
};

#endif // UI_SHORTCUTDELEGATE_H
