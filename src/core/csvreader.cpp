/*
 * Parses CSV held in memory. The constructor builds a 256-slot table of trim bytes, skips a UTF-8
 * byte order mark, reads records up to the header row and indexes the header names. readRow then
 * pulls records through readRecord, which moves m_pos and m_line along the shared buffer. Each
 * filled CsvRow points at the reader's name index, so it must not outlive its reader. Once m_error
 * is set, every later read returns at once.
 */
#include "core/csvreader.h"

#include <cstring>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.csvreader")

namespace {

// Empty fields are bound to SQL as text, so they must not be null strings.
QString fieldText(const char *begin, qsizetype length)
{
    static const QString empty = QStringLiteral("");
    return length > 0 ? QString::fromUtf8(begin, length) : empty;
}

} // namespace

CsvFormat &CsvFormat::setDelimiter(char delimiter)
{
    m_delimiter = delimiter;
    return *this;
}

CsvFormat &CsvFormat::setQuote(char quote)
{
    m_quote = quote;
    return *this;
}

CsvFormat &CsvFormat::setHeaderRow(int row)
{
    // A negative row is clamped to 0, so -2 makes the first record the header.
    m_headerRow = qMax(0, row);
    return *this;
}

CsvFormat &CsvFormat::setTrim(const QByteArray &characters)
{
    m_trim = characters;
    return *this;
}

QString CsvRow::field(const QString &column) const
{
    if (!m_index)
        return QString();
    const auto it = m_index->constFind(column);
    // After a failed readRow the fields are cleared but the index pointer stays, so this check
    // turns every lookup into a null text.
    if (it == m_index->constEnd() || *it >= m_fields.size())
        return QString();
    return m_fields.at(*it);
}

CsvReader::CsvReader(const QByteArray &data, const CsvFormat &format)
    : m_data(data)
    , m_format(format)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << data.size() << QChar::fromLatin1(format.delimiter())
                      << QChar::fromLatin1(format.quote()) << format.headerRow()
                      << format.trim();

    // The unsigned cast keeps bytes above 127 from indexing below the table.
    for (const char c : format.trim())
        m_trimTable[static_cast<unsigned char>(c)] = true;

    // A byte order mark would otherwise stick to the first column name.
    if (m_data.startsWith("\xEF\xBB\xBF"))
        m_pos = 3;

    QList<QString> fields;
    // Records 0 to headerRow are read and only the last is kept. With headerRow 2, two leading
    // records are dropped. Data that ends sooner leaves columnNames empty.
    for (int row = 0; row <= format.headerRow(); ++row) {
        if (readRecord(fields) != Record::Read)
            return;
    }
    m_columns = fields;
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns.at(i), i);   // a repeated name: the last one wins
}

bool CsvReader::isTrimChar(char c) const
{
    return m_trimTable[static_cast<unsigned char>(c)];
}

bool CsvReader::readRow(CsvRow &row)
{
    while (true) {
        if (readRecord(row.m_fields) != Record::Read)
            return false;
        // A blank line parses as one empty field and is skipped, even with a one-column header. A
        // field-count mismatch is dropped without an error.
        const bool blankLine = row.m_fields.size() == 1 && row.m_fields.constFirst().isEmpty();
        if (blankLine || row.m_fields.size() != m_columns.size())
            continue;
        row.m_index = &m_index;
        return true;
    }
}

CsvReader::Record CsvReader::readRecord(QList<QString> &fields)
{
    fields.clear();
    if (!m_error.isEmpty())
        return Record::Error;

    const char *data = m_data.constData();
    const qsizetype size = m_data.size();
    // Because the position is past the end, a final line break yields End, not an extra empty
    // record.
    if (m_pos >= size)
        return Record::End;

    const char delimiter = m_format.delimiter();
    const char quote = m_format.quote();
    const qsizetype recordStart = m_pos;
    const qsizetype recordLine = m_line;
    QByteArray quoted;
    qsizetype p = m_pos;

    // Scans an unquoted stretch up to a delimiter, LF, CR or the end of the data.
    const auto fieldEnd = [&](qsizetype from) {
        while (from < size && data[from] != delimiter && data[from] != '\n' && data[from] != '\r')
            ++from;
        return from;
    };

    while (true) {
        qsizetype q = p;
        while (q < size && isTrimChar(data[q]))
            ++q;

        if (q < size && data[q] == quote) {
            quoted.clear();
            ++q;
            while (true) {
                // Text up to the next quote is copied whole, line breaks included. Each LF inside
                // advances m_line, so later messages name the right line.
                const void *next = q < size ? std::memchr(data + q, quote, size_t(size - q)) : nullptr;
                if (!next) {
                    m_error = QStringLiteral("quoted field opened on line %1 is never closed").arg(m_line);
                    qCWarning(lcRuntime) << m_error;
                    return Record::Error;
                }
                const qsizetype at = static_cast<const char *>(next) - data;
                for (qsizetype i = q; i < at; ++i)
                    m_line += data[i] == '\n';
                quoted.append(data + q, at - q);
                // A doubled quote stands for one quote: "a""b" gives a"b. The length check here
                // stops a long run of pairs early; the check after the field then reports it.
                if (at + 1 < size && data[at + 1] == quote) {
                    quoted.append(quote);
                    q = at + 2;
                    if (q - recordStart > maxRowBytes)
                        break;
                    continue;
                }
                q = at + 1;
                break;
            }
            // Text between the closing quote and the delimiter is kept as it stands.
            const qsizetype end = fieldEnd(q);
            quoted.append(data + q, end - q);
            qsizetype b = 0;
            qsizetype e = quoted.size();
            // Trimming runs on the joined text, so with a space trim set " a " gives a.
            while (b < e && isTrimChar(quoted.at(b)))
                ++b;
            while (e > b && isTrimChar(quoted.at(e - 1)))
                --e;
            fields.append(fieldText(quoted.constData() + b, e - b));
            p = end;
        } else {
            const qsizetype end = fieldEnd(p);
            qsizetype b = p;
            qsizetype e = end;
            while (b < e && isTrimChar(data[b]))
                ++b;
            while (e > b && isTrimChar(data[e - 1]))
                --e;
            fields.append(fieldText(data + b, e - b));
            p = end;
        }

        if (p - recordStart > maxRowBytes) {
            m_error = QStringLiteral("row on line %1 is longer than %2 bytes").arg(recordLine).arg(maxRowBytes);
            qCWarning(lcRuntime) << m_error;
            return Record::Error;
        }
        // The last record may lack a line break. m_pos moves to the end so that the next call
        // returns End.
        if (p >= size) {
            m_pos = size;
            return Record::Read;
        }
        if (data[p] == delimiter) {
            ++p;
            continue;
        }
        // CR LF counts as one break, as does a lone CR or LF. "a\r\nb" moves p by two after a.
        p += (data[p] == '\r' && p + 1 < size && data[p + 1] == '\n') ? 2 : 1;
        ++m_line;
        m_pos = p;
        return Record::Read;
    }
}
