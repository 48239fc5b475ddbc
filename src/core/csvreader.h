#ifndef CORE_CSVREADER_H
#define CORE_CSVREADER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The dialect of one CSV file: a single delimiter (never guessed), the quote character, the
// index of the header row (rows before it, such as a title line, are dropped) and the
// characters trimmed from both ends of every field. Rows whose field count differs from the
// header's are always skipped.
class CsvFormat
{
public:
    CsvFormat &setDelimiter(char delimiter);
    CsvFormat &setQuote(char quote);
    CsvFormat &setHeaderRow(int row);
    CsvFormat &setTrim(const QByteArray &characters);

    char delimiter() const { return m_delimiter; }
    char quote() const { return m_quote; }
    int headerRow() const { return m_headerRow; }
    const QByteArray &trim() const { return m_trim; }

private:
    char m_delimiter = ',';
    char m_quote = '"';
    int m_headerRow = 0;
    QByteArray m_trim;
};

// One data row of a CsvReader; fields are read by the header's column names.
class CsvRow
{
public:
    // The field as text (UTF-8 decoded, quotes resolved, trim characters removed); an empty
    // field is an empty, never a null, text. A name the header lacks gives a null text:
    // callers check the header (CsvReader::columnNames) first.
    QString field(const QString &column) const;
    qsizetype size() const { return m_fields.size(); }

private:
    friend class CsvReader;
    QList<QString> m_fields;
    const QHash<QString, qsizetype> *m_index = nullptr;
};

// Reads CSV rows from UTF-8 data held in memory, on the caller's thread. Records end at LF,
// CR LF or CR outside quotes; a quoted field may hold delimiters, line breaks and doubled
// quotes. Data that cannot be CSV (a quote never closed, a row longer than maxRowBytes) stops
// the reading with an error instead of yielding a damaged row.
class CsvReader
{
public:
    static constexpr qsizetype maxRowBytes = 10'000'000;

    CsvReader(const QByteArray &data, const CsvFormat &format);

    // The names of the header row; empty when the data has no header row.
    const QStringList &columnNames() const { return m_columns; }

    // Fills row with the next data row. False at the end of the data or on an error.
    bool readRow(CsvRow &row);

    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

private:
    enum class Record { Read, End, Error };
    Record readRecord(QList<QString> &fields);
    bool isTrimChar(char c) const;

    QByteArray m_data;
    CsvFormat m_format;
    qsizetype m_pos = 0;
    qsizetype m_line = 1;
    QStringList m_columns;
    QHash<QString, qsizetype> m_index;
    QString m_error;
    bool m_trimTable[256] = {};
};

#endif // CORE_CSVREADER_H
