/*
 * Shows and edits date cells, reading stored values through toDate and writing them back as
 * "yyyy-MM-dd" text. The editor's minimum date doubles as the blank marker: a cell without a valid
 * date opens at that minimum, and saving the minimum stores a null value. Display and editor both
 * use the LogLocale short date format with a four-digit year.
 */
#include "ui/component/dateformatdelegate.h"

#include <QCoreApplication>
#include <QDateEdit>

#include "core/debuglog.h"
#include "core/loglocale.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.dateformatdelegate")

DateFormatDelegate::DateFormatDelegate(QObject *parent)
    : QStyledItemDelegate(parent),
      m_locale(std::make_unique<LogLocale>())
{
}

DateFormatDelegate::~DateFormatDelegate() = default;

QDate DateFormatDelegate::toDate(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // A date-time counts by its UTC date, which can differ from the local calendar date.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toUTC().date();
    const QString text = value.toString().trimmed();
    // The first ten characters give the date; a text of ten characters or fewer returns just this,
    // invalid when it is not ISO.
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (text.size() <= 10)
        return date;
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    // When the longer text is no valid ISO date-time, the date from its first ten characters is
    // kept.
    if (!dateTime.isValid())
        return date;
    // A text without a zone is read as UTC rather than local time, so its date stays as written.
    if (dateTime.timeSpec() == Qt::LocalTime)
        dateTime.setTimeSpec(Qt::UTC);
    return dateTime.toUTC().date();
}

QWidget *DateFormatDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    TUVO_TRACE_ENTRY;

    auto *editor = new QDateEdit(parent);
    // UTC matches toDate, which reduces date-times to their UTC date.
    editor->setTimeSpec(Qt::UTC);
    editor->setMinimumDate(QDate(1900, 1, 1));
    // The minimum date reads "Blank", the marker that setModelData maps to a null value.
    editor->setSpecialValueText(QCoreApplication::translate("QStyledItemDelegate", "Blank"));
    editor->setDisplayFormat(m_locale->formatDateShortWithYYYY());
    return editor;
}

void DateFormatDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *dateEdit = qobject_cast<QDateEdit *>(editor);
    if (!dateEdit)
        return;
    const QDate date = toDate(index.data(Qt::EditRole));
    // An empty or unreadable value opens at the minimum, so it shows as Blank.
    dateEdit->setDate(date.isValid() ? date : dateEdit->minimumDate());
}

void DateFormatDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    TUVO_TRACE_ENTRY;

    auto *dateEdit = qobject_cast<QDateEdit *>(editor);
    if (!dateEdit || !model)
        return;
    // Takes in text still being typed before date() is read.
    dateEdit->interpretText();
    if (dateEdit->date() == dateEdit->minimumDate()) {
        model->setData(index, QVariant(), Qt::EditRole);
        return;
    }
    model->setData(index, dateEdit->date().toString(QStringLiteral("yyyy-MM-dd")), Qt::EditRole);
}

void DateFormatDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

QString DateFormatDelegate::displayText(const QVariant &value, const QLocale &) const
{
    const QDate date = toDate(value);
    if (!date.isValid())
        return QString();
    // The locale argument of the view is ignored; the LogLocale format is used instead.
    return m_locale->toString(date, m_locale->formatDateShortWithYYYY());
}
