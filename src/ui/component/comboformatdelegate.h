#ifndef UI_COMPONENT_COMBOFORMATDELEGATE_H
#define UI_COMPONENT_COMBOFORMATDELEGATE_H

#include <QMap>
#include <QStringList>
#include <QStyledItemDelegate>

class SqlListModel;

// A cell chosen from a list: the rows of an SqlListModel, fixed texts, or a code list (code ->
// text, the code stored). The entry made of one blank stores no value.
class ComboFormatDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The model is not owned.
    explicit ComboFormatDelegate(SqlListModel *model, QObject *parent = nullptr);
    explicit ComboFormatDelegate(const QStringList &list, QObject *parent = nullptr);
    explicit ComboFormatDelegate(const QMap<QString, QString> &map, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    SqlListModel *m_listModel = nullptr;
    QStringList m_itemList;
    QMap<QString, QString> m_valueMap;
};

#endif // UI_COMPONENT_COMBOFORMATDELEGATE_H
