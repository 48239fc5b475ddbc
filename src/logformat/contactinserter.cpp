#include "logformat/contactinserter.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <array>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.logformat.contactinserter")

namespace {

// Records closer than this may be duplicates; the duplicate search uses 30 minutes.
constexpr qint64 pendingWindowMs = 31 * 60 * 1000;

// The filter of inserted keys: 2^24 bits (2 MiB), three bits a key. A key is noted in the time
// slot of its start; slots are longer than the window, so a search looks in three of them.
constexpr int filterBitsLog2 = 24;
constexpr int filterProbes = 3;
constexpr qint64 filterSlotMs = 32 * 60 * 1000;
// Keys kept in a plain list before the filter is made.
constexpr qsizetype fewInsertedMax = 256;

// ASCII upper case, as the database's upper() makes it; other characters stay.
QString asciiUpper(const QString &text)
{
    QString upper = text;
    for (qsizetype i = 0; i < upper.size(); ++i) {
        const char16_t c = upper.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            upper[i] = QChar(char16_t(c - u'a' + u'A'));
    }
    return upper;
}

// The hash of a key's texts, the same for every record the search finds equal to it.
size_t keyHash(const ContactInserter::DuplicateKey &key)
{
    return qHashMulti(0, asciiUpper(key.callsign), asciiUpper(key.mode), asciiUpper(key.band), key.satName);
}

qint64 timeSlot(const QDateTime &start)
{
    const qint64 ms = start.toMSecsSinceEpoch();
    return ms >= 0 ? ms / filterSlotMs : -((-ms + filterSlotMs - 1) / filterSlotMs);
}

// The bit positions of a key hash in a slot.
std::array<quint64, filterProbes> filterPositions(size_t hash, qint64 slot)
{
    const quint64 mixed = quint64(qHashMulti(0, quint64(hash), slot));
    const quint64 first = mixed;
    const quint64 step = (mixed >> 32) | 1;
    std::array<quint64, filterProbes> positions;
    for (int i = 0; i < filterProbes; ++i)
        positions[i] = (first + quint64(i) * step) & ((quint64(1) << filterBitsLog2) - 1);
    return positions;
}

} // namespace

bool ContactInserter::prepare(const QSqlDatabase &db, const QSqlRecord &columns, int batchSize)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << batchSize;

    m_columns = columns.count();
    m_batchSize = std::max(1, batchSize);
    m_pending.clear();
    m_insertedBits = {};
    m_fewInserted.clear();
    m_insertedKnown = true;
    m_mark.fill(0, m_columns);
    m_singleBound.clear();
    m_batchBound = QList<QList<int>>(m_batchSize);
    m_batch.finish();
    if (m_columns == 0 || !db.driver()) {
        m_error = QStringLiteral("No columns to insert");
        return false;
    }

    // The driver's own statement for one record, quoting as it quotes; more rows repeat its
    // list of placeholders.
    const QString single = db.driver()->sqlStatement(QSqlDriver::InsertStatement, QStringLiteral("contacts"),
                                                     columns, true);
    if (!m_single.prepare(db, single) || m_single.parameterCount() != m_columns) {
        m_error = m_single.errorText();
        return false;
    }
    m_db = db;
    m_singleSql = single;
    return true;
}

// The statement for a whole batch, made when the first batch is full: compiling thousands of
// placeholders costs more than a short import's inserts.
bool ContactInserter::prepareBatch()
{
    if (m_batch.isPrepared())
        return true;
    const qsizetype values = m_singleSql.lastIndexOf(QLatin1String("VALUES"));
    const QString row = m_singleSql.mid(values + 6).trimmed();
    QStringList rows;
    for (int i = 0; i < m_batchSize; ++i)
        rows << row;
    if (values < 0
        || !m_batch.prepare(m_db, m_singleSql.left(values + 6) + QLatin1Char(' ') + rows.join(QStringLiteral(", ")))
        || m_batch.parameterCount() != m_columns * m_batchSize) {
        qCWarning(lcRuntime) << "Cannot prepare the batch insert; inserting one by one" << m_batch.errorText();
        m_batch.finish();
        m_batchSize = 1;
        return false;
    }
    return true;
}

bool ContactInserter::pendingMayMatch(const DuplicateKey &key) const
{
    for (const Pending &pending : m_pending) {
        const DuplicateKey &other = pending.key;
        if (other.callsign.compare(key.callsign, Qt::CaseInsensitive) == 0
            && other.mode.compare(key.mode, Qt::CaseInsensitive) == 0
            && other.band.compare(key.band, Qt::CaseInsensitive) == 0 && other.satName == key.satName
            && std::abs(other.start.toMSecsSinceEpoch() - key.start.toMSecsSinceEpoch()) <= pendingWindowMs)
            return true;
    }
    return false;
}

bool ContactInserter::insertedMayMatch(const DuplicateKey &key) const
{
    if (!m_insertedKnown || !key.stored)
        return true;
    const size_t hash = keyHash(key);
    const qint64 slot = timeSlot(key.start);
    if (m_insertedBits.empty()) {
        return std::any_of(m_fewInserted.cbegin(), m_fewInserted.cend(), [hash, slot](const auto &inserted) {
            return inserted.first == hash && std::abs(inserted.second - slot) <= 1;
        });
    }
    for (qint64 near = slot - 1; near <= slot + 1; ++near) {
        bool all = true;
        for (const quint64 position : filterPositions(hash, near))
            all = all && (m_insertedBits[position >> 6] >> (position & 63) & 1);
        if (all)
            return true;
    }
    return false;
}

void ContactInserter::noteInserted(const DuplicateKey &key)
{
    if (!m_insertedKnown)
        return;
    if (!key.stored) {
        m_insertedKnown = false;
        m_insertedBits = {};
        m_fewInserted.clear();
        return;
    }
    const auto setBits = [this](size_t hash, qint64 slot) {
        for (const quint64 position : filterPositions(hash, slot))
            m_insertedBits[position >> 6] |= quint64(1) << (position & 63);
    };
    const size_t hash = keyHash(key);
    const qint64 slot = timeSlot(key.start);
    // A short import keeps its few keys in a list: the filter is worth its size only later.
    if (m_insertedBits.empty()) {
        if (m_fewInserted.size() < fewInsertedMax) {
            m_fewInserted.append({hash, slot});
            return;
        }
        m_insertedBits.assign((size_t(1) << filterBitsLog2) / 64, 0);
        for (const auto &[fewHash, fewSlot] : std::as_const(m_fewInserted))
            setBits(fewHash, fewSlot);
        m_fewInserted.clear();
    }
    setBits(hash, slot);
}

void ContactInserter::bindValues(SqliteStatement &statement, int offset, QList<int> &bound, const QList<Value> &values)
{
    ++m_stamp;
    for (const Value &value : values)
        m_mark[value.column] = m_stamp;
    // A column that held a value for the record bound before and has none now.
    for (const int column : std::as_const(bound)) {
        if (m_mark.at(column) != m_stamp)
            statement.bind(offset + column, QVariant());
    }
    bound.clear();
    for (const Value &value : values) {
        statement.bind(offset + value.column, value.value);
        bound.append(value.column);
    }
}

bool ContactInserter::add(unsigned long recordNo, QList<Value> values, DuplicateKey key, QList<Outcome> &outcomes)
{
    m_pending.append({recordNo, std::move(values), std::move(key)});
    if (m_pending.size() < m_batchSize)
        return true;
    return flush(outcomes);
}

bool ContactInserter::flush(QList<Outcome> &outcomes)
{
    TUVO_TRACE_ENTRY;

    if (m_pending.isEmpty())
        return true;
    if (m_pending.size() < m_batchSize || m_batchSize == 1 || !prepareBatch())
        return insertOneByOne(outcomes);
    for (int slot = 0; slot < m_batchSize; ++slot)
        bindValues(m_batch, slot * m_columns, m_batchBound[slot], m_pending.at(slot).values);

    const bool inserted = m_batch.step() == SqliteStatement::Done;
    const QString error = inserted ? QString() : m_batch.errorText();
    m_batch.reset();
    if (inserted) {
        for (const Pending &pending : std::as_const(m_pending)) {
            noteInserted(pending.key);
            outcomes.append({pending.recordNo, true, QString()});
        }
        m_pending.clear();
        return true;
    }
    // The failed statement undid its own changes; which record failed shows one by one.
    qCDebug(lcRuntime) << "Batch insert failed, inserting one by one:" << error;
    if (!m_batch.inTransaction()) {
        for (const Pending &pending : std::as_const(m_pending))
            outcomes.append({pending.recordNo, false, error});
        m_pending.clear();
        return false;
    }
    return insertOneByOne(outcomes);
}

bool ContactInserter::insertOneByOne(QList<Outcome> &outcomes)
{
    bool transaction = true;
    for (const Pending &pending : std::as_const(m_pending)) {
        if (!transaction) {
            outcomes.append({pending.recordNo, false, m_error});
            continue;
        }
        bindValues(m_single, 0, m_singleBound, pending.values);
        const bool inserted = m_single.step() == SqliteStatement::Done;
        const QString error = inserted ? QString() : m_single.errorText();
        m_single.reset();
        if (inserted)
            noteInserted(pending.key);
        outcomes.append({pending.recordNo, inserted, error});
        if (!inserted && !m_single.inTransaction()) {
            m_error = error;
            transaction = false;
        }
    }
    m_pending.clear();
    return transaction;
}

void ContactInserter::finish()
{
    m_single.finish();
    m_batch.finish();
    m_pending.clear();
    m_db = QSqlDatabase();
}
