#ifndef LOGFORMAT_CONTACTINSERTER_H
#define LOGFORMAT_CONTACTINSERTER_H

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <vector>

#include "core/sqlitestatement.h"

class QSqlRecord;

// What became of one record given to ContactInserter.
struct ContactInsertOutcome
{
    unsigned long recordNo = 0;
    bool inserted = false;
    QString error;  // the database's text, when not inserted
};

// Inserts the records of an import into "contacts" inside the caller's transaction, several
// to one statement. Every statement that can fail half-way (and an insert into a table with a
// trigger, foreign keys and many indexes can) keeps an undo copy of each page it changes; one
// statement for several records keeps one copy where one for each record would keep many.
// A batch that fails is inserted again record by record, so that each record fails or
// succeeds on its own, as if inserted alone.
//
// Queued records are not in the table yet: the caller asks pendingMayMatch before it looks for
// duplicates there, and flushes when it says yes. Records inserted are noted in a filter of
// fixed size, so that the caller can leave them out of its duplicate search when
// insertedMayMatch says no. Outcomes come in the order the records were added. Used on the
// connection's thread only.
class ContactInserter
{
public:
    // One column of a record that holds a value.
    struct Value
    {
        int column;
        QVariant value;
    };
    // What the duplicate search compares. stored: the record's callsign, mode, band and
    // satellite are stored as these texts (the callsign before upper-casing), or no satellite,
    // and the start as this UTC time to the millisecond; only then can insertedMayMatch know it.
    struct DuplicateKey
    {
        QString callsign;  // upper case
        QString mode;
        QString band;
        QString satName;
        QDateTime start;
        bool stored = false;
    };
    using Outcome = ContactInsertOutcome;

    // columns: the record layout (every column of "contacts" but "id", in table order).
    bool prepare(const QSqlDatabase &db, const QSqlRecord &columns, int batchSize = 16);
    QString errorText() const { return m_error; }

    bool hasPending() const { return !m_pending.isEmpty(); }
    // Whether a queued record could be a duplicate of a contact with this key (same callsign,
    // band, mode and satellite, ignoring case; start within 31 minutes): a superset of what
    // the duplicate search would find among them.
    bool pendingMayMatch(const DuplicateKey &key) const;
    // The same for the records this inserter has inserted: false only when none of them can be
    // found by a search that compares the callsign, mode and band in ASCII upper case, the
    // satellite as it is (none as empty) and the start within 30 minutes. Yes now and then for
    // records that do not match, and always once a record was inserted whose key was not stored.
    bool insertedMayMatch(const DuplicateKey &key) const;

    // Queues one record: the columns that hold a value. A full batch is inserted at once, its
    // outcomes appended to outcomes. False when the transaction is gone (see flush).
    bool add(unsigned long recordNo, QList<Value> values, DuplicateKey key, QList<Outcome> &outcomes);
    // Inserts every queued record; their outcomes are appended to outcomes. False when the
    // database rolled the whole transaction back after a failure: the caller must stop, as
    // anything written now would be committed record by record.
    bool flush(QList<Outcome> &outcomes);
    // Statements end; the inserter cannot be used again.
    void finish();

private:
    struct Pending
    {
        unsigned long recordNo;
        QList<Value> values;
        DuplicateKey key;
    };

    bool prepareBatch();
    void bindValues(SqliteStatement &statement, int offset, QList<int> &bound, const QList<Value> &values);
    bool insertOneByOne(QList<Outcome> &outcomes);
    void noteInserted(const DuplicateKey &key);

    SqliteStatement m_single;
    SqliteStatement m_batch;  // prepared with the first full batch
    QSqlDatabase m_db;
    QString m_singleSql;
    int m_columns = 0;
    int m_batchSize = 1;
    QList<Pending> m_pending;
    // Per statement slot: the columns bound to a value, so that only they need a NULL later.
    QList<int> m_singleBound;
    QList<QList<int>> m_batchBound;
    QList<unsigned> m_mark;
    unsigned m_stamp = 0;
    // The inserted records' keys, each by its start's time slot: a Bloom filter (no false no),
    // made once a few hundred were inserted, the hashes and slots of the first in a list until
    // then. False once a record without a stored key was inserted.
    std::vector<quint64> m_insertedBits;
    QList<std::pair<size_t, qint64>> m_fewInserted;
    bool m_insertedKnown = true;
    QString m_error;
};

#endif // LOGFORMAT_CONTACTINSERTER_H
