/*
 * Shows and edits stored timestamps in UTC. toUtc turns a stored value, either a QDateTime or ISO
 * text, into a UTC QDateTime and returns an invalid one for a null or unreadable value.
 * displayText and setEditorData both go through toUtc. The editor is a QDateTimeEdit fixed to UTC.
 * Its special "Blank" text stands for the minimum date, which setModelData writes as a null value.
 * The display and edit format comes from the owned LogLocale.
 */
#include "ui/component/timestampformatdelegate.h"

#include <QCoreApplication>
#include <QDateTimeEdit>

#include "core/debuglog.h"
#include "core/loglocale.h"

TUVO_LOGGING_MODULE("tuvo.ui.component.timestampformatdelegate")

TimestampFormatDelegate::TimestampFormatDelegate(QObject *parent)
    : QStyledItemDelegate(parent),
      m_locale(std::make_unique<LogLocale>())
{
}

TimestampFormatDelegate::~TimestampFormatDelegate() = default;

// A QDateTime value only needs converting. Any other value is read as text, with a blank at index
// 10 between date and time replaced by "T" so Qt::ISODateWithMs can parse it.
QDateTime TimestampFormatDelegate::toUtc(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toUTC();
    QString text = value.toString().trimmed();
    if (text.size() > 10 && text.at(10) == u' ')
        text[10] = u'T';
    QDateTime dateTime = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dateTime.isValid())
        return {};
    // Stored times are UTC; a text without a zone must not be read as local time.
    if (dateTime.timeSpec() == Qt::LocalTime)
        dateTime.setTimeSpec(Qt::UTC);
    // Text carrying an offset keeps that offset until this call converts it to UTC.
    return dateTime.toUTC();
}

QString TimestampFormatDelegate::format() const
{
    // The short date with a four-digit year, a blank, then the long time without a zone. The
    // editor's display format and the shown text both use this.
    return m_locale->formatDateShortWithYYYY() + u' ' + m_locale->formatTimeLongWithoutTZ();
}

QString TimestampFormatDelegate::displayText(const QVariant &value, const QLocale &) const
{
    const QDateTime dateTime = toUtc(value);
    if (!dateTime.isValid())
        return QString();
    return m_locale->toString(dateTime, format());
}

QWidget *TimestampFormatDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                               const QModelIndex &) const
{
    TUVO_TRACE_ENTRY;

    auto *editor = new QDateTimeEdit(parent);
    editor->setTimeSpec(Qt::UTC);
    // The editor's start value before setEditorData runs; it stays when the cell holds no valid
    // time.
    editor->setDateTime(QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
    // QDateTimeEdit shows this text instead of the value when the value equals the minimum.
    editor->setSpecialValueText(QCoreApplication::translate("QStyledItemDelegate", "Blank"));
    editor->setDisplayFormat(format());
    return editor;
}

void TimestampFormatDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *dateTimeEdit = qobject_cast<QDateTimeEdit *>(editor);
    if (!dateTimeEdit)
        return;
    const QDateTime dateTime = toUtc(index.data(Qt::EditRole));
    if (dateTime.isValid())
        dateTimeEdit->setDateTime(dateTime);
}

void TimestampFormatDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    TUVO_TRACE_ENTRY;

    auto *dateTimeEdit = qobject_cast<QDateTimeEdit *>(editor);
    if (!dateTimeEdit || !model)
        return;
    // Commits text still being typed, so the date and time read below include it.
    dateTimeEdit->interpretText();
    // Only the date is compared, so any time on the minimum date is written as a null value.
    if (dateTimeEdit->date() == dateTimeEdit->minimumDate()) {
        model->setData(index, QVariant(), Qt::EditRole);
        return;
    }
    QDateTime dateTime = dateTimeEdit->dateTime();
    // Marks the value as UTC even if the editor's QDateTime came back with another spec, so the
    // model gets a UTC time.
    dateTime.setTimeSpec(Qt::UTC);
    model->setData(index, dateTime, Qt::EditRole);
}

void TimestampFormatDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                   const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

#include "moc_timestampformatdelegate.cpp"
