/*
 * Shows numbers as fixed-decimal text followed by a unit and edits them in a BaseDoubleSpinBox.
 * The free functions are shared by both unit delegates. createUnitSpinBox sets the decimals and
 * step, with a minimum of one step below zero labelled "Empty". writeUnitSpinBox writes that label
 * back as a null value and any other value as a number. displayText shows an empty string value as
 * an empty cell.
 */
#include "ui/component/unitformatdelegate.h"

#include "core/debuglog.h"
#include "ui/component/basedoublespinbox.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.unitformatdelegate")

namespace {
// Compared against the spin box text in writeUnitSpinBox, so the special value text and this check
// must stay the same string.
const QString emptyText = QStringLiteral("Empty");
}

bool isEmptyUnitText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

QWidget *createUnitSpinBox(QWidget *parent, int precision, double step)
{
    auto *editor = new BaseDoubleSpinBox(parent);
    editor->setDecimals(precision);
    // For example, with a step of 0.001 the minimum is −0.001, which the spin box shows as
    // "Empty".
    editor->setRange(-step, 1e12);
    editor->setSingleStep(step);
    editor->setSpecialValueText(emptyText);
    return editor;
}

void writeUnitSpinBox(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index)
{
    auto *spinBox = qobject_cast<QDoubleSpinBox *>(editor);
    if (!spinBox || !model)
        return;
    // Checked before interpretText, because the special text is not a number.
    if (spinBox->text() == emptyText) {
        model->setData(index, QVariant(), Qt::EditRole);
        return;
    }
    spinBox->interpretText();
    model->setData(index, spinBox->value(), Qt::EditRole);
}

UnitFormatDelegate::UnitFormatDelegate(const QString &unit, int precision, double step, QObject *parent)
    : QStyledItemDelegate(parent),
      m_unit(unit),
      m_precision(precision),
      m_step(step)
{
}

QString UnitFormatDelegate::displayText(const QVariant &value, const QLocale &) const
{
    if (isEmptyUnitText(value))
        return QString();
    // For example, 100 with precision 3 and unit "W" gives "100.000 W". A non-numeric value
    // converts to 0.
    return QStringLiteral("%1 %2").arg(QString::number(value.toDouble(), 'f', m_precision), m_unit);
}

void UnitFormatDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Left-aligns the cell, where the base delegate would align numbers to the right.
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

QWidget *UnitFormatDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    TUVO_TRACE_ENTRY;
    return createUnitSpinBox(parent, m_precision, m_step);
}

void UnitFormatDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *spinBox = qobject_cast<QDoubleSpinBox *>(editor))
        spinBox->setValue(index.data(Qt::EditRole).toDouble());
}

void UnitFormatDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    TUVO_TRACE_ENTRY;
    writeUnitSpinBox(editor, model, index);
}

void UnitFormatDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

#include "moc_unitformatdelegate.cpp"
