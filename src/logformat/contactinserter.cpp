#include "logformat/contactinserter.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.logformat.contactinserter")

namespace {

// Records closer than this may be duplicates; the duplicate search uses 30 minutes.
constexpr qint64 pendingWindowMs = 31 * 60 * 1000;

} // namespace

bool ContactInserter::prepare(const QSqlDatabase &db, const QSqlRecord &columns, int batchSize)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << batchSize;

    m_columns = columns.count();
    m_batchSize = std::max(1, batchSize);
    m_pending.clear();
    m_mark.fill(0, m_columns);
    m_singleBound.clear();
    m_batchBound = QList<QList<int>>(m_batchSize);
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
    if (m_batchSize > 1) {
        const qsizetype values = single.lastIndexOf(QLatin1String("VALUES"));
        const QString row = single.mid(values + 6).trimmed();
        QStringList rows;
        for (int i = 0; i < m_batchSize; ++i)
            rows << row;
        if (values < 0 || !m_batch.prepare(db, single.left(values + 6) + QLatin1Char(' ') + rows.join(QStringLiteral(", ")))
            || m_batch.parameterCount() != m_columns * m_batchSize) {
            qCWarning(lcRuntime) << "Cannot prepare the batch insert; inserting one by one" << m_batch.errorText();
            m_batch.finish();
            m_batchSize = 1;
        }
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
    if (m_batchSize > 1) {
        const int slot = int(m_pending.size());
        bindValues(m_batch, slot * m_columns, m_batchBound[slot], values);
    }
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
    if (m_pending.size() < m_batchSize || m_batchSize == 1)
        return insertOneByOne(outcomes);

    const bool inserted = m_batch.step() == SqliteStatement::Done;
    const QString error = inserted ? QString() : m_batch.errorText();
    m_batch.reset();
    if (inserted) {
        for (const Pending &pending : std::as_const(m_pending))
            outcomes.append({pending.recordNo, true, QString()});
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
}
