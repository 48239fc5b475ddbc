/*
 * Draws a boolean cell as a text label and edits it with a check box whose first toggle both
 * commits the value and closes the editor. The value always goes through Qt::EditRole, and setData
 * is the slot that turns the editor's toggled signal into commitData and closeEditor.
 */
#include "ui/component/checkboxdelegate.h"

#include <QCheckBox>
#include <QPainter>
#include <QStyle>

CheckBoxDelegate::CheckBoxDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void CheckBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool enabled = index.data(Qt::EditRole).toBool();
    if (!enabled) {
        // The dark fill follows the view's state: a disabled widget takes the disabled colour
        // group, an inactive window the inactive one.
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                                   : QPalette::Inactive;
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Dark));
    }
    // The leading spaces indent the label; no check mark is painted outside editing.
    drawDisplay(painter, option, option.rect,
                QStringLiteral("     ") + (enabled ? tr("Enabled") : tr("Disabled")));
    drawFocus(painter, option, option.rect);
}

QWidget *CheckBoxDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &) const
{
    auto *editor = new QCheckBox(parent);
    // Joins the toggle to setData so one click ends the edit; setData finds this editor again
    // through sender().
    connect(editor, &QCheckBox::toggled, this, &CheckBoxDelegate::setData);
    return editor;
}

void CheckBoxDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *checkBox = qobject_cast<QCheckBox *>(editor);
    if (!checkBox)
        return;
    // Blocks toggled while the model value is loaded, else setting the check would commit and
    // close the editor at once.
    const QSignalBlocker blocker(checkBox);
    checkBox->setChecked(index.data(Qt::EditRole).toBool());
}

void CheckBoxDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *checkBox = qobject_cast<QCheckBox *>(editor))
        model->setData(index, QVariant(checkBox->isChecked()), Qt::EditRole);
}

void CheckBoxDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

// The toggled value is ignored: setModelData reads the box's state when commitData reaches the
// view.
void CheckBoxDelegate::setData(bool)
{
    if (auto *checkBox = qobject_cast<QCheckBox *>(sender())) {
        emit commitData(checkBox);
        emit closeEditor(checkBox);
    }
}

#include "moc_checkboxdelegate.cpp"
