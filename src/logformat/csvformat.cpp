/*
 * Buffers every exported contact and writes one CSV table at the end, because the header needs the
 * names of all fields over all records. Each field name gets a stable id from columnId, which also
 * caches ids by call position. exportContact packs a record's non-empty values into a byte row,
 * and exportEnd sorts the names into the header and unpacks each row into its cells, quoting as
 * CSV needs. Dates and times take the ADIF forms with separators added.
 */
#include "logformat/csvformat.h"

#include <QSqlRecord>
#include <QTextStream>

#include <algorithm>
#include <numeric>
#include <cstring>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.logformat.csvformat")

namespace {

// Raw bytes in native order; readInt copies them back with memcpy, so a value needs no alignment
// inside the row.
void appendInt(QByteArray &bytes, qint32 value)
{
    bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
}

qint32 readInt(const char *data)
{
    qint32 value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

} // namespace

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

    // callCount restarts so that columnId's call-order cache lines up with this record's first
    // field again.
    callCount = 0;
    writeSQLRecord(record, extraFields);

    // The row is a sequence of id, UTF-8 byte length and bytes, for non-empty values only; each
    // value is cleared after packing so the next record starts from empty cells.
    QByteArray row;
    for (const int id : std::as_const(currentIds)) {
        QString &value = currentRow[id];
        if (!value.isEmpty()) {
            const QByteArray utf8 = value.toUtf8();
            appendInt(row, id);
            appendInt(row, qint32(utf8.size()));
            row.append(utf8);
            value.clear();
        }
    }
    currentIds.clear();
    rows.append(row);
}

int CSVFormat::columnId(const QString &name)
{
    // The walk makes the same calls in the same order for every record of an export: the
    // id of the n-th call is nearly always the one of the record before.
    if (callCount < callIds.size()) {
        const int id = callIds.at(callCount);
        if (columnNames.at(id) == name)
            return id;
    }
    // A new name gets the next id, and currentRow and rowOfId grow with it; rowOfId starts at -1
    // so the first use in any record counts as new.
    auto found = columns.constFind(name);
    if (found == columns.cend()) {
        found = columns.insert(name, int(columnNames.size()));
        columnNames.append(name);
        currentRow.append(QString());
        rowOfId.append(-1);
    }
    // The slot of this call position is overwritten, so a record whose calls come in another order
    // moves the cache to that order.
    if (callCount < callIds.size())
        callIds[callCount] = found.value();
    else
        callIds.append(found.value());
    return found.value();
}

void CSVFormat::writeField(const QString &name, bool exported, const QString &value, const QString &type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name << exported << value << type;

    if (!exported)
        return;
    // A field named twice in one record keeps the later value.
    const int id = columnId(name);
    ++callCount;
    // rows.size() is the index of the record being written, since its row is appended only at the
    // end of exportContact: in the first record a new id holds -1, differs from 0 and is listed
    // once, and a later call with the same name only replaces the value.
    if (rowOfId.at(id) != rows.size()) {
        rowOfId[id] = int(rows.size());
        currentIds.append(id);
    }
    currentRow[id] = value;
}

QString CSVFormat::csvStringValue(const QString &value) const
{
    TUVO_TRACE_ENTRY;
    QString text = value;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // Quotes are doubled before the test, so a value with a quote is wrapped as well: a"b becomes
    // "a""b".
    if (text.contains(delimiter) || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))
        || text.contains(QLatin1Char('"')))
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

void CSVFormat::exportEnd()
{
    TUVO_TRACE_ENTRY;

    // Header order: the names in code-unit order.
    QList<int> order(columnNames.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [this](int a, int b) { return columnNames.at(a) < columnNames.at(b); });
    // position maps an id to its column: with call as id 0 and band as id 1, order is 1, 0, so
    // band goes to column 0 and call to column 1.
    QList<int> position(columnNames.size());
    QStringList header;
    for (int i = 0; i < order.size(); ++i) {
        position[order.at(i)] = i;
        header << columnNames.at(order.at(i));
    }
    stream << header.join(delimiter) << '\n';

    QStringList cells(header.size());
    for (const QByteArray &row : std::as_const(rows)) {
        const char *data = row.constData();
        const char *end = data + row.size();
        while (data < end) {
            const int id = readInt(data);
            const qint32 length = readInt(data + sizeof(qint32));
            data += 2 * sizeof(qint32);
            cells[position.at(id)] = csvStringValue(QString::fromUtf8(data, length));
            data += length;
        }
        stream << cells.join(delimiter) << '\n';
        // Emptied so that fields missing from the next record stay blank.
        std::fill(cells.begin(), cells.end(), QString());
    }
}

QString CSVFormat::toDate(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    // The ADIF form, "yyyyMMdd", read the same way and spelt with dashes.
    QString text = AdiFormat::toDate(value);
    // Inserting at 6 before 4 keeps the second index valid: 12345678 becomes 1234-56-78; any other
    // length, such as an empty value, passes unchanged.
    if (text.size() == 8)
        text.insert(6, QLatin1Char('-')).insert(4, QLatin1Char('-'));
    return text;
}

QString CSVFormat::toTime(const QVariant &value)
{
    TUVO_TRACE_ENTRY;
    QString text = AdiFormat::toTime(value);
    // Same order of inserts: 123456 becomes 12:34:56.
    if (text.size() == 6)
        text.insert(4, QLatin1Char(':')).insert(2, QLatin1Char(':'));
    return text;
}

#include "moc_csvformat.cpp"
