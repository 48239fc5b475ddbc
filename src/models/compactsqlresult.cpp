#include "models/compactsqlresult.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <cstring>

#include <sqlite3.h>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.models.compactsqlresult")

namespace {

// A row is a sequence of cells, each a tag byte and its payload. A tag with the high bit set
// stands for that many (1 to 127) NULL texts in a row, the common case of a contact.
enum CellTag : quint8 {
    CellInteger = 1,   // 8 bytes, qlonglong
    CellReal,          // 8 bytes, double
    CellLatin1,        // length, then one byte per character
    CellUtf16,         // length in characters, then two bytes per character
    CellBytes,         // length, then the bytes
    CellEmptyText,     // an empty, not null text
    CellRare,          // 4 bytes: an index into the list of rare values
    CellTypedNull,     // 4 bytes: the type id of a NULL that is not a text
    CellNullRun = 0x80,
};

constexpr int maxNullRun = 0x7f;
constexpr qsizetype chunkBytes = 1 << 20;

void putLength(QByteArray &out, qsizetype length)
{
    auto value = quint64(length);
    while (value >= 0x80) {
        out.append(char(quint8(value) | 0x80));
        value >>= 7;
    }
    out.append(char(value));
}

qsizetype getLength(const char *&p)
{
    quint64 value = 0;
    int shift = 0;
    quint8 byte = 0;
    do {
        byte = quint8(*p++);
        value |= quint64(byte & 0x7f) << shift;
        shift += 7;
    } while (byte & 0x80);
    return qsizetype(value);
}

template <typename T>
void putRaw(QByteArray &out, T value)
{
    out.append(reinterpret_cast<const char *>(&value), sizeof(T));
}

template <typename T>
T getRaw(const char *p)
{
    T value;
    std::memcpy(&value, p, sizeof(T));
    return value;
}

// The start of the cell after the one at p (not a null run).
const char *skipCell(const char *p)
{
    switch (quint8(*p++)) {
    case CellInteger:
    case CellReal:
        return p + 8;
    case CellLatin1:
    case CellBytes: {
        const qsizetype length = getLength(p);
        return p + length;
    }
    case CellUtf16: {
        const qsizetype length = getLength(p);
        return p + 2 * length;
    }
    case CellRare:
    case CellTypedNull:
        return p + 4;
    case CellEmptyText:
    default:
        return p;
    }
}

} // namespace

CompactSqlResult::CompactSqlResult(const QSqlDatabase &db)
    : QSqlResult(db.driver())
    , m_source(db)
{
    m_source.setForwardOnly(true);
}

CompactSqlResult::~CompactSqlResult() = default;

bool CompactSqlResult::reset(const QString &query)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << query;

    m_rows.clear();
    m_chunks.clear();
    m_chunkFree = 0;
    m_chunkEnd = nullptr;
    m_rare.clear();
    m_unpackedRow = -1;
    m_sourceDone = true;
    setAt(QSql::BeforeFirstRow);

    m_source.setForwardOnly(true);
    if (!m_source.exec(query)) {
        setLastError(m_source.lastError());
        setActive(false);
        return false;
    }
    // Read before the first row, as a model reads a query's fields: names and types, no values.
    m_record = m_source.record();
    m_columns = m_record.count();
    m_cells.assign(size_t(m_columns), nullptr);
    m_sourceDone = !m_source.isSelect();
    // REAL read as double, as the driver reads it under these policies only.
    const QSql::NumericalPrecisionPolicy policy = m_source.numericalPrecisionPolicy();
    m_direct = sourceStatement() != nullptr
               && (policy == QSql::LowPrecisionDouble || policy == QSql::HighPrecision);
    setSelect(m_source.isSelect());
    setActive(true);
    setLastError(QSqlError());
    return true;
}

void CompactSqlResult::flushNullRun(int &nullRun, QByteArray &out)
{
    while (nullRun > 0) {
        const int run = std::min(nullRun, maxNullRun);
        out.append(char(CellNullRun | run));
        nullRun -= run;
    }
}

void CompactSqlResult::packText(QStringView text, QByteArray &out)
{
    if (text.isEmpty()) {
        out.append(char(CellEmptyText));
        return;
    }
    bool latin1 = true;
    for (const QChar c : text) {
        if (c.unicode() > 0xff) {
            latin1 = false;
            break;
        }
    }
    if (latin1) {
        out.append(char(CellLatin1));
        putLength(out, text.size());
        const qsizetype at = out.size();
        out.resize(at + text.size());
        char *dst = out.data() + at;
        for (const QChar c : text)
            *dst++ = char(c.unicode());
    } else {
        out.append(char(CellUtf16));
        putLength(out, text.size());
        out.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }
}

void CompactSqlResult::pack(const QVariant &value, int &nullRun, QByteArray &out)
{
    if (value.isNull() && value.typeId() == QMetaType::QString) {
        ++nullRun;
        return;
    }
    flushNullRun(nullRun, out);

    if (value.isNull()) {
        out.append(char(CellTypedNull));
        putRaw<qint32>(out, value.typeId());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::LongLong:
        out.append(char(CellInteger));
        putRaw<qlonglong>(out, *static_cast<const qlonglong *>(value.constData()));
        return;
    case QMetaType::Double:
        out.append(char(CellReal));
        putRaw<double>(out, *static_cast<const double *>(value.constData()));
        return;
    case QMetaType::QString: {
        const auto *text = static_cast<const QString *>(value.constData());
        if (text->isNull())
            break;
        packText(*text, out);
        return;
    }
    case QMetaType::QByteArray: {
        const auto *bytes = static_cast<const QByteArray *>(value.constData());
        if (bytes->isNull())
            break;
        out.append(char(CellBytes));
        putLength(out, bytes->size());
        out.append(*bytes);
        return;
    }
    default:
        break;
    }
    out.append(char(CellRare));
    putRaw<quint32>(out, quint32(m_rare.size()));
    m_rare.append(value);
}

// The values as Qt's SQLite driver converts them (NULL as a null text, INTEGER as qlonglong,
// REAL as double, TEXT through SQLite's UTF-16, BLOB as bytes, an empty one null), without
// making a QVariant of each.
void CompactSqlResult::packStatementRow(sqlite3_stmt *statement, QByteArray &out)
{
    int nullRun = 0;
    for (int field = 0; field < m_columns; ++field) {
        const int type = sqlite3_column_type(statement, field);
        if (type == SQLITE_NULL) {
            ++nullRun;
            continue;
        }
        flushNullRun(nullRun, out);
        switch (type) {
        case SQLITE_INTEGER:
            out.append(char(CellInteger));
            putRaw<qlonglong>(out, qlonglong(sqlite3_column_int64(statement, field)));
            break;
        case SQLITE_FLOAT:
            out.append(char(CellReal));
            putRaw<double>(out, sqlite3_column_double(statement, field));
            break;
        case SQLITE_BLOB: {
            const void *blob = sqlite3_column_blob(statement, field);
            const int size = sqlite3_column_bytes(statement, field);
            if (!blob || size <= 0) {
                pack(QVariant(QByteArray()), nullRun, out);
                break;
            }
            out.append(char(CellBytes));
            putLength(out, size);
            out.append(static_cast<const char *>(blob), size);
            break;
        }
        default: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, field));
            const int size = sqlite3_column_bytes(statement, field);
            bool ascii = text != nullptr;
            for (int i = 0; ascii && i < size; ++i)
                ascii = quint8(text[i]) < 0x80;
            if (ascii && size > 0) {
                out.append(char(CellLatin1));
                putLength(out, size);
                out.append(text, size);
            } else {
                // What the driver reads: SQLite's own UTF-16 of the text.
                const auto *wide = static_cast<const char16_t *>(sqlite3_column_text16(statement, field));
                const int units = sqlite3_column_bytes16(statement, field) / 2;
                if (!wide)
                    pack(QVariant(QString()), nullRun, out);
                else
                    packText(QStringView(wide, units), out);
            }
            break;
        }
        }
    }
    flushNullRun(nullRun, out);
}

sqlite3_stmt *CompactSqlResult::sourceStatement() const
{
    const QSqlResult *source = m_source.result();
    const QVariant handle = source ? source->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

const char *CompactSqlResult::store(const QByteArray &packed)
{
    const qsizetype size = packed.size();
    if (size > m_chunkFree) {
        // A row never spans two chunks; one larger than a chunk gets its own.
        const qsizetype bytes = std::max(size, chunkBytes);
        // Not zeroed: every byte handed out is written first.
        m_chunks.push_back(std::unique_ptr<char[]>(new char[size_t(bytes)]));
        m_chunkEnd = m_chunks.back().get();
        m_chunkFree = bytes;
    }
    char *at = m_chunkEnd;
    std::memcpy(at, packed.constData(), size_t(size));
    m_chunkEnd += size;
    m_chunkFree -= size;
    return at;
}

bool CompactSqlResult::readRow()
{
    if (m_sourceDone)
        return false;

    // The driver has stepped to the first row itself while it ran the statement, and gives
    // that one. The rest are read from the same statement directly: the driver's way makes
    // and drops a QVariant per cell, most of the time of a walk through a whole log.
    if (m_direct && !m_rows.empty()) {
        sqlite3_stmt *statement = sourceStatement();
        const int status = statement ? sqlite3_step(statement) : SQLITE_MISUSE;
        if (status == SQLITE_ROW) {
            m_packBuffer.clear();
            packStatementRow(statement, m_packBuffer);
            m_rows.push_back(store(m_packBuffer));
            return true;
        }
        m_sourceDone = true;
        if (status != SQLITE_DONE) {
            const QString reason = statement ? QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)))
                                             : QStringLiteral("the connection was closed");
            qCWarning(lcRuntime) << "Reading rows stopped -" << reason;
            setLastError(QSqlError(QStringLiteral("Unable to fetch row"), reason, QSqlError::ConnectionError,
                                   QString::number(status)));
        }
        m_source.finish();
        return false;
    }

    if (!m_source.next()) {
        m_sourceDone = true;
        if (m_source.lastError().isValid()) {
            qCWarning(lcRuntime) << "Reading rows stopped -" << m_source.lastError().text();
            setLastError(m_source.lastError());
        }
        // Done with the statement: it holds no read lock from here on.
        m_source.finish();
        return false;
    }
    m_rows.push_back(storeValues(m_source.record()));
    return true;
}

void CompactSqlResult::finishReading()
{
    if (m_sourceDone)
        return;
    m_sourceDone = true;
    m_source.finish();
}

const char *CompactSqlResult::storeValues(const QSqlRecord &values)
{
    m_packBuffer.clear();
    int nullRun = 0;
    for (int field = 0; field < m_columns; ++field)
        pack(values.value(field), nullRun, m_packBuffer);
    flushNullRun(nullRun, m_packBuffer);
    return store(m_packBuffer);
}

bool CompactSqlResult::replaceRow(int row, const QSqlRecord &values)
{
    if (row < 0 || row >= rowsRead() || values.count() != m_columns)
        return false;
    // The old bytes stay where they are until the rows go: edits are few.
    m_rows[size_t(row)] = storeValues(values);
    if (m_unpackedRow == row)
        m_unpackedRow = -1;
    return true;
}

void CompactSqlResult::unpackRow(int row) const
{
    if (m_unpackedRow == row)
        return;
    const char *p = m_rows[size_t(row)];
    int field = 0;
    while (field < m_columns) {
        const auto tag = quint8(*p);
        if (tag & CellNullRun) {
            const int run = tag & maxNullRun;
            for (int i = 0; i < run && field < m_columns; ++i)
                m_cells[size_t(field++)] = nullptr;
            ++p;
        } else {
            m_cells[size_t(field++)] = p;
            p = skipCell(p);
        }
    }
    m_unpackedRow = row;
}

QVariant CompactSqlResult::cellValue(int field) const
{
    const char *p = m_cells[size_t(field)];
    if (!p)
        return QVariant(QMetaType::fromType<QString>());
    switch (quint8(*p++)) {
    case CellInteger:
        return QVariant(getRaw<qlonglong>(p));
    case CellReal:
        return QVariant(getRaw<double>(p));
    case CellLatin1: {
        const qsizetype length = getLength(p);
        return QVariant(QString::fromLatin1(p, length));
    }
    case CellUtf16: {
        const qsizetype length = getLength(p);
        QString text(length, Qt::Uninitialized);
        std::memcpy(text.data(), p, size_t(length) * 2);
        return QVariant(text);
    }
    case CellBytes: {
        const qsizetype length = getLength(p);
        return QVariant(QByteArray(p, length));
    }
    case CellEmptyText:
        return QVariant(QString::fromLatin1("", 0));
    case CellRare:
        return m_rare.value(qsizetype(getRaw<quint32>(p)));
    case CellTypedNull:
        return QVariant(QMetaType(getRaw<qint32>(p)));
    default:
        return QVariant();
    }
}

QVariant CompactSqlResult::value(int row, int field) const
{
    if (row < 0 || row >= rowsRead() || field < 0 || field >= m_columns)
        return QVariant();
    unpackRow(row);
    return cellValue(field);
}

QVariant CompactSqlResult::data(int field)
{
    return value(at(), field);
}

bool CompactSqlResult::isNull(int field)
{
    const int row = at();
    if (row < 0 || row >= rowsRead() || field < 0 || field >= m_columns)
        return true;
    unpackRow(row);
    const char *p = m_cells[size_t(field)];
    return !p || quint8(*p) == CellTypedNull;
}

bool CompactSqlResult::fetch(int index)
{
    if (index < 0)
        return false;
    while (index >= rowsRead()) {
        if (!readRow())
            return false;
    }
    setAt(index);
    return true;
}

bool CompactSqlResult::fetchFirst()
{
    return fetch(0);
}

bool CompactSqlResult::fetchLast()
{
    while (readRow()) {
    }
    if (m_rows.empty())
        return false;
    setAt(rowsRead() - 1);
    return true;
}

int CompactSqlResult::size()
{
    // As SQLite's own result: the size is known only once all rows are read.
    return -1;
}

int CompactSqlResult::numRowsAffected()
{
    return 0;
}

QSqlRecord CompactSqlResult::record() const
{
    return m_record;
}
