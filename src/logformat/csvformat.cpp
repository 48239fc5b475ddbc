#include "logformat/csvformat.h"

#include <QSqlRecord>
#include <QTextStream>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.logformat.csvformat")

CSVFormat::CSVFormat(QTextStream &stream)
    : AdxFormat(stream)
    , delimiter(QLatin1Char(','))
{
    TUVO_TRACE_ENTRY;
}

CSVFormat::~CSVFormat() = default;

void CSVFormat::exportStart()
{
    TUVO_TRACE_ENTRY;
}

void CSVFormat::exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << record;

    currentRow.clear();
    writeSQLRecord(record, extraFields);
    rows.append(currentRow);
}

void CSVFormat::writeField(const QString &name, bool exported, const QString &value, const QString &type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name << exported << value << type;

    if (!exported)
        return;
    columns.insert(name, 0);
    currentRow.insert(name, csvStringValue(value));
}

QString CSVFormat::csvStringValue(const QString &value) const
{
    TUVO_TRACE_ENTRY;
    QString text = value;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    if (text.contains(delimiter) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.contains(QLatin1Char('"')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

void CSVFormat::exportEnd()
{
    TUVO_TRACE_ENTRY;

    const QStringList names = columns.keys();
    stream << names.join(delimiter) << '\n';
    QStringList cells;
    for (const QHash<QString, QString> &row : std::as_const(rows)) {
        cells.clear();
        for (const QString &name : names)
            cells << row.value(name);
        stream << cells.join(delimiter) << '\n';
    }
}

QString CSVFormat::toDate(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    // The ADIF form, "yyyyMMdd", read the same way and spelt with dashes.
    QString text = AdiFormat::toDate(value);
    if (text.size() == 8)
        text.insert(6, QLatin1Char('-')).insert(4, QLatin1Char('-'));
    return text;
}

QString CSVFormat::toTime(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    QString text = AdiFormat::toTime(value);
    if (text.size() == 6)
        text.insert(4, QLatin1Char(':')).insert(2, QLatin1Char(':'));
    return text;
}
