/*
 * Edits a cell in a non-editable combo box filled from one of three sources chosen by the
 * constructor: a shared list model, a fixed string list or a code-to-text map. setEditorData uses
 * the first source that is set, in that order, and preselects the entry matching the cell's
 * display text; setModelData stores the chosen text, or the code for a map, and turns the
 * single-space entry into a null value.
 */
#include "ui/component/comboformatdelegate.h"

#include <QComboBox>

#include "core/debuglog.h"
#include "core/sqllistmodel.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.comboformatdelegate")

ComboFormatDelegate::ComboFormatDelegate(SqlListModel *model, QObject *parent)
    : QStyledItemDelegate(parent),
      m_listModel(model)
{
}

ComboFormatDelegate::ComboFormatDelegate(const QStringList &list, QObject *parent)
    : QStyledItemDelegate(parent),
      m_itemList(list)
{
}

ComboFormatDelegate::ComboFormatDelegate(const QMap<QString, QString> &map, QObject *parent)
    : QStyledItemDelegate(parent),
      m_valueMap(map)
{
}

QWidget *ComboFormatDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    TUVO_TRACE_ENTRY;

    auto *editor = new QComboBox(parent);
    editor->setEditable(false);
    return editor;
}

void ComboFormatDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    TUVO_TRACE_ENTRY;

    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo)
        return;
    combo->clear();
    const QString shown = index.data(Qt::DisplayRole).toString();

    if (m_listModel) {
        combo->setModel(m_listModel);
        const int found = combo->findText(shown, Qt::MatchExactly);
        // Without a matching text the combo keeps its default current item.
        if (found >= 0)
            combo->setCurrentIndex(found);
        return;
    }
    if (!m_itemList.isEmpty()) {
        combo->addItems(m_itemList);
        const int found = combo->findText(shown, Qt::MatchExactly);
        if (found >= 0)
            combo->setCurrentIndex(found);
        return;
    }
    for (auto it = m_valueMap.cbegin(); it != m_valueMap.cend(); ++it)
        combo->addItem(it.value(), it.key());
    // The codes sit in Qt::UserRole, so the cell's display text is looked up among the codes; with
    // no match the first entry is chosen.
    const int found = combo->findData(shown, Qt::UserRole, Qt::MatchExactly);
    combo->setCurrentIndex(found >= 0 ? found : 0);
}

void ComboFormatDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    TUVO_TRACE_ENTRY;

    auto *combo = qobject_cast<QComboBox *>(editor);
    if (!combo || !model)
        return;
    // A map stores its code, the other sources their visible text.
    const QString value = !m_valueMap.isEmpty() ? combo->currentData(Qt::UserRole).toString() : combo->currentText();
    qCDebug(lcParams) << value;
    // A single space marks the blank entry and stores a null QVariant, clearing the field.
    model->setData(index, value == QLatin1String(" ") ? QVariant() : QVariant(value), Qt::EditRole);
}

void ComboFormatDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                               const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

#include "moc_comboformatdelegate.cpp"
