#ifndef MODELS_COMPACTSQLRESULT_H
#define MODELS_COMPACTSQLRESULT_H

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>

#include <memory>
#include <vector>

class QSqlDatabase;
struct sqlite3_stmt;

// The rows of one SELECT for a QSqlQuery that a QSqlQueryModel holds: it reads the statement
// forward only, as far as the model asks, and keeps each row read as a few packed bytes (a run
// of NULL cells one byte, a text its characters) instead of one QVariant per cell as the
// driver's own result does. A log of 100,000 contacts with 181 columns then fits in tens of
// megabytes rather than hundreds and is freed in a moment. On SQLite the rows after the first
// are read from the driver's statement directly. Values read back exactly as the driver gives
// them (type, null-ness), so a model sees no difference.
//
// Give it to QSqlQuery(QSqlResult *) and exec() the statement on that query. Used on the
// connection's thread only.
class CompactSqlResult : public QSqlResult
{
public:
    explicit CompactSqlResult(const QSqlDatabase &db);
    ~CompactSqlResult() override;

    // The rows read so far.
    int rowsRead() const { return int(m_rows.size()); }
    // Stores new values for a row already read (a contact changed since); the fields must be
    // those of the statement, in its order. False for a row not read yet.
    bool replaceRow(int row, const QSqlRecord &values);
    // The value a row already read holds, without moving the position; invalid for a row not
    // read yet.
    QVariant value(int row, int field) const;
    // Reads no more rows: the statement is finished, so that it holds no read transaction (a
    // reader that shows only the first rows of a long result lets the log's journal be
    // checkpointed). The rows read so far stay and are served as before.
    void finishReading();

protected:
    QVariant data(int field) override;
    bool isNull(int field) override;
    bool reset(const QString &query) override;
    bool fetch(int index) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;

private:
    bool readRow();
    const char *store(const QByteArray &packed);
    const char *storeValues(const QSqlRecord &values);
    void pack(const QVariant &value, int &nullRun, QByteArray &out);
    static void packText(QStringView text, QByteArray &out);
    void packStatementRow(sqlite3_stmt *statement, QByteArray &out);
    sqlite3_stmt *sourceStatement() const;
    static void flushNullRun(int &nullRun, QByteArray &out);
    void unpackRow(int row) const;
    QVariant cellValue(int field) const;

    QSqlQuery m_source;
    QSqlRecord m_record;
    int m_columns = 0;
    bool m_sourceDone = true;
    bool m_direct = false;   // rows after the first read from SQLite's statement itself

    std::vector<const char *> m_rows;              // the packed bytes of each row read
    std::vector<std::unique_ptr<char[]>> m_chunks; // where those bytes live
    qsizetype m_chunkFree = 0;
    char *m_chunkEnd = nullptr;
    QList<QVariant> m_rare;                        // values of types a database seldom gives
    QByteArray m_packBuffer;

    // Where each cell of the last row unpacked starts (null for a NULL text).
    mutable std::vector<const char *> m_cells;
    mutable int m_unpackedRow = -1;
};

#endif // MODELS_COMPACTSQLRESULT_H
