/*
 * Wraps one sqlite3_stmt prepared on the handle that openSqliteHandle() returns, binding Qt values
 * as text, blob, integer, real or NULL and reading columns back as variants. prepare() sizes
 * m_texts to the parameter count. Every text and blob is bound with SQLITE_STATIC from its slot in
 * m_texts, so each buffer must stay unchanged until that parameter is rebound or the statement is
 * finished. The order of calls is prepare, then bind, step and read, then reset to run again with
 * the same bindings. finish() or the destructor finalizes the statement before dropping the
 * buffers.
 */
#include "core/sqlitestatement.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QUuid>

#include <sqlite3.h>

#include "core/debuglog.h"
#include "core/sqlitehandle.h"

TUVO_LOGGING_MODULE("tuvo.core.sqlitestatement")

namespace {

// What Qt's SQL layer counts as NULL.
bool isNullValue(const QVariant &value)
{
    // Besides an empty QVariant, a null string, byte array, date or UUID also counts as NULL, as
    // does an invalid date-time or time. All of these bind as SQL NULL rather than as empty text.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(value.constData())->isValid();
    case QMetaType::QDate:
        return static_cast<const QDate *>(value.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(value.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid *>(value.constData())->isNull();
    default:
        return false;
    }
}

// A date-time as Qt's driver writes it (Qt::ISODateWithMs); the common UTC case without
// QDateTime's general formatter, which costs more than the insert it feeds.
QString isoDateTime(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    // Non-UTC times, and years that do not fit four digits, take the general formatter. Only UTC
    // in years 1 to 9999 fits the fixed 24-character layout.
    if (dateTime.timeSpec() != Qt::UTC || date.year() < 1 || date.year() > 9999)
        return dateTime.toString(Qt::ISODateWithMs);
    const QTime time = dateTime.time();
    char text[24];
    // put writes value as exactly width digits, right to left and zero-padded. Year 987 with width
    // 4 gives 0987, and msec 5 with width 3 gives 005.
    const auto put = [&text](int at, int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            text[at + i] = char('0' + value % 10);
            value /= 10;
        }
    };
    put(0, date.year(), 4);
    text[4] = '-';
    put(5, date.month(), 2);
    text[7] = '-';
    put(8, date.day(), 2);
    text[10] = 'T';
    put(11, time.hour(), 2);
    text[13] = ':';
    put(14, time.minute(), 2);
    text[16] = ':';
    put(17, time.second(), 2);
    text[19] = '.';
    put(20, time.msec(), 3);
    text[23] = 'Z';
    // The buffer holds ASCII only, so the Latin-1 conversion is exact.
    return QString::fromLatin1(text, 24);
}

} // namespace

SqliteStatement::~SqliteStatement()
{
    finish();
}

bool SqliteStatement::prepare(const QSqlDatabase &db, const QString &sql)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sql;

    // Finishing first drops any earlier statement and its buffers, so the same object can be
    // prepared again.
    finish();
    m_db = openSqliteHandle(db);
    if (!m_db)
        return false;
    // The length is in bytes: size() counts UTF-16 units of two bytes each. Passing it means
    // SQLite does not scan for a terminator.
    if (sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * sizeof(QChar)), &m_statement, nullptr) != SQLITE_OK) {
        qCWarning(lcRuntime) << "Cannot prepare statement" << errorText();
        // SQLite may leave a pointer set on failure, and finalizing a null pointer does nothing.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return false;
    }
    // There is one buffer slot per parameter, and bind() rejects any index beyond them.
    m_texts.resize(sqlite3_bind_parameter_count(m_statement));
    return true;
}

int SqliteStatement::parameterCount() const
{
    return int(m_texts.size());
}

bool SqliteStatement::bind(int index, const QVariant &value)
{
    if (!m_statement || index < 0 || index >= m_texts.size())
        return false;
    // SQLite numbers its parameters from 1.
    const int parameter = index + 1;
    if (isNullValue(value))
        return sqlite3_bind_null(m_statement, parameter) == SQLITE_OK;

    switch (value.typeId()) {
    case QMetaType::QString:
        return bindText(index, *static_cast<const QString *>(value.constData()));
    case QMetaType::QByteArray:
        // The bytes are copied into the slot because SQLITE_STATIC makes SQLite read them in place
        // until the next bind or finalize.
        m_texts[index] = *static_cast<const QByteArray *>(value.constData());
        return sqlite3_bind_blob(m_statement, parameter, m_texts.at(index).constData(), int(m_texts.at(index).size()),
                                 SQLITE_STATIC)
               == SQLITE_OK;
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(m_statement, parameter, value.toInt()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(m_statement, parameter, value.toDouble()) == SQLITE_OK;
    // UInt can exceed the range of int, so it is bound as a 64-bit integer, like LongLong.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(m_statement, parameter, value.toLongLong()) == SQLITE_OK;
    case QMetaType::QDateTime:
        return bindText(index, isoDateTime(*static_cast<const QDateTime *>(value.constData())));
    case QMetaType::QTime:
        return bindText(index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    default:
        // Any other type is stored in its QVariant::toString() form.
        return bindText(index, value.toString());
    }
}

bool SqliteStatement::bind(const QString &name, const QVariant &value)
{
    if (!m_statement)
        return false;
    // The name must include its prefix, as in ":call". An unknown name gives index 0, which
    // becomes -1 here, and bind(int) rejects it.
    return bind(sqlite3_bind_parameter_index(m_statement, name.toUtf8().constData()) - 1, value);
}

// UTF-8, the database's own encoding: handing SQLite UTF-16 makes it convert every value
// itself, at several times the cost.
bool SqliteStatement::bindText(int index, const QString &text)
{
    // Into the parameter's own buffer, which keeps its capacity from one record to the next.
    QByteArray &bytes = m_texts[index];
    // Each UTF-16 unit encodes to at most three UTF-8 bytes, and a surrogate pair encodes to four
    // bytes from two units, so three times the size always suffices. For "é", one unit, the buffer
    // is 3 bytes and is truncated to 2.
    bytes.resize(text.size() * 3);
    char *end = m_encoder.appendToBuffer(bytes.data(), text);
    bytes.truncate(end - bytes.constData());
    return sqlite3_bind_text(m_statement, index + 1, bytes.constData(), int(bytes.size()), SQLITE_STATIC) == SQLITE_OK;
}

SqliteStatement::StepResult SqliteStatement::step()
{
    if (!m_statement)
        return Error;
    // Every result other than a row or the end, SQLITE_BUSY included, counts as Error; errorText()
    // then holds SQLite's message.
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return Row;
    case SQLITE_DONE:
        return Done;
    default:
        return Error;
    }
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement, column) : 0;
}

int SqliteStatement::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

bool SqliteStatement::isNull(int column) const
{
    return !m_statement || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QVariant SqliteStatement::columnValue(int column) const
{
    if (!m_statement)
        return QVariant();
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        // A null QString variant rather than an empty QVariant, so a NULL column still reports the
        // text type.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_statement, column));
    case SQLITE_BLOB: {
        const char *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
        return QVariant(QByteArray(bytes, sqlite3_column_bytes(m_statement, column)));
    }
    default: {
        // The text as the database keeps it (UTF-8); asking for UTF-16 makes SQLite convert it.
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column)));
    }
    }
}

void SqliteStatement::readColumn(int column, QVariant &value) const
{
    // The fast path runs only when value already holds a non-null QString and the column is stored
    // as text. Anything else, or an empty text, goes through columnValue().
    if (m_statement && value.typeId() == QMetaType::QString && !value.isNull()
        && sqlite3_column_type(m_statement, column) == SQLITE_TEXT) {
        const auto *text = reinterpret_cast<const unsigned char *>(sqlite3_column_text(m_statement, column));
        const int bytes = sqlite3_column_bytes(m_statement, column);
        if (text && bytes > 0) {
            // QVariant::data() detaches a shared value first, and resize() reuses the string's own
            // allocation when its capacity allows.
            auto *target = static_cast<QString *>(value.data());
            target->resize(bytes);
            QChar *out = target->data();
            int i = 0;
            // Each ASCII byte is one UTF-16 unit, so bytes are copied one to one. For "abc" all
            // three are copied and the function returns.
            while (i < bytes && text[i] < 0x80) {
                out[i] = QChar(char16_t(text[i]));
                ++i;
            }
            // A non-ASCII byte stops the copy partway through, and columnValue() below replaces
            // the partly written string with the full decode.
            if (i == bytes)
                return;
        }
    }
    value = columnValue(column);
}

void SqliteStatement::reset()
{
    // Bindings survive the reset, so the SQLITE_STATIC buffers in m_texts must stay valid in the
    // meantime.
    if (m_statement)
        sqlite3_reset(m_statement);
}

void SqliteStatement::finish()
{
    // Finalize before clearing m_texts, since the statement may still point into those buffers.
    if (m_statement)
        sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_texts.clear();
}

QString SqliteStatement::errorText() const
{
    if (!m_db)
        return QStringLiteral("No SQLite connection");
    // The message is that of the connection's latest call, so read it right after the failure,
    // before anything else runs on the same connection.
    return QString::fromUtf16(static_cast<const char16_t *>(sqlite3_errmsg16(m_db)));
}

bool SqliteStatement::inTransaction() const
{
    // Autocommit off means an explicit transaction is open. Autocommit turns back on when SQLite
    // rolls a transaction back by itself.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}
