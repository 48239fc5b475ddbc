/*
 * Edits a cell whose edit-role value is a map of "mode" and "submode" texts, using a
 * ModeSubmodeEditor. setEditorData passes the two entries to the editor, and setModelData writes
 * the two boxes' current texts back as a new map. The delegate is installed as event filter on
 * both boxes when the editor is created, and eventFilter hands their events to
 * ModeSubmodeEditor::commitOnReturn.
 */
#include "ui/component/modesubmodedelegate.h"

#include <QComboBox>
#include <QVariantMap>

#include "ui/component/modesubmodeeditor.h"

ModeSubmodeDelegate::ModeSubmodeDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *ModeSubmodeDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    // true makes the mode box visible.
    auto *editor = new ModeSubmodeEditor(true, parent);
    // The boxes consume Return themselves; the delegate sees it first to commit.
    editor->installBoxFilter(const_cast<ModeSubmodeDelegate *>(this));
    return editor;
}

void ModeSubmodeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *modeSubmodeEditor = qobject_cast<ModeSubmodeEditor *>(editor);
    if (!modeSubmodeEditor)
        return;
    // A missing key yields an empty string.
    const QVariantMap pair = index.data(Qt::EditRole).toMap();
    modeSubmodeEditor->setModeSubmode(pair.value(QStringLiteral("mode")).toString(),
                                      pair.value(QStringLiteral("submode")).toString());
}

void ModeSubmodeDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    const auto *modeSubmodeEditor = qobject_cast<ModeSubmodeEditor *>(editor);
    if (!modeSubmodeEditor || !model)
        return;
    const QVariantMap pair{{QStringLiteral("mode"), modeSubmodeEditor->modeBox()->currentText()},
                           {QStringLiteral("submode"), modeSubmodeEditor->submodeBox()->currentText()}};
    model->setData(index, pair, Qt::EditRole);
}

bool ModeSubmodeDelegate::eventFilter(QObject *object, QEvent *event)
{
    // Events from anything other than a combo box go to the base delegate's filter.
    if (!qobject_cast<QComboBox *>(object))
        return QStyledItemDelegate::eventFilter(object, event);
    return ModeSubmodeEditor::commitOnReturn(this, object, event);
}

#include "moc_modesubmodedelegate.cpp"
