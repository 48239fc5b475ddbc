/*
 * Shows a distance cell in the locale's unit with a fixed number of decimals and edits it through
 * the shared unit spin box helpers. The display converts the stored number with Gridsquare at
 * every call, while the editor is loaded with the stored number unconverted.
 */
#include "ui/component/distanceformatdelegate.h"

#include <QDoubleSpinBox>

#include "core/debuglog.h"
#include "core/loglocale.h"
#include "data/gridsquare.h"
#include "ui/component/unitformatdelegate.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.distanceformatdelegate")

DistanceFormatDelegate::DistanceFormatDelegate(int precision, double step, QObject *parent)
    : QStyledItemDelegate(parent),
      m_precision(precision),
      m_step(step),
      m_locale(std::make_unique<LogLocale>())
{
}

DistanceFormatDelegate::~DistanceFormatDelegate() = default;

QString DistanceFormatDelegate::displayText(const QVariant &value, const QLocale &) const
{
    // Values that isEmptyUnitText judges empty show nothing rather than a converted zero.
    if (isEmptyUnitText(value))
        return QString();
    QString unit;
    const double distance = Gridsquare::distance2localeUnitDistance(value.toDouble(), unit, *m_locale);
    // Precision 2 turns a converted 3.14159 into "3.14", followed by a space and the unit text.
    return QStringLiteral("%1 %2").arg(QString::number(distance, 'f', m_precision), unit);
}

void DistanceFormatDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Left-aligns the text whatever alignment the model supplies.
    option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
}

QWidget *DistanceFormatDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    TUVO_TRACE_ENTRY;
    // Precision and step come from the constructor; the spin box itself is built by the shared
    // helper.
    return createUnitSpinBox(parent, m_precision, m_step);
}

void DistanceFormatDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *spinBox = qobject_cast<QDoubleSpinBox *>(editor))
        spinBox->setValue(index.data(Qt::EditRole).toDouble());
}

void DistanceFormatDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    TUVO_TRACE_ENTRY;
    writeUnitSpinBox(editor, model, index);
}

void DistanceFormatDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                  const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

#include "moc_distanceformatdelegate.cpp"
