#ifndef CORE_SQLITESTATEMENT_H
#define CORE_SQLITESTATEMENT_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;

// A statement prepared directly on the SQLite connection under a QSqlDatabase, for loops that
// run one statement many thousand times (an import of a whole log): binding and stepping cost
// a fraction of what QSqlQuery spends. Values are bound as Qt's SQLite driver binds them, so
// what is written here reads back through QSqlQuery unchanged. It works inside a transaction
// begun through the QSqlDatabase; finish it (or let it go) before that connection closes.
// Used on the connection's thread only.
class SqliteStatement
{
public:
    enum StepResult { Row, Done, Error };

    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // False when the connection is no open SQLite connection or the text does not compile;
    // errorText() says why.
    bool prepare(const QSqlDatabase &db, const QString &sql);
    bool isPrepared() const { return m_statement != nullptr; }
    int parameterCount() const;

    // Binds the 0-based parameter; the value is kept until it is replaced, so a value that
    // stays the same for the next execution need not be bound again.
    bool bind(int index, const QVariant &value);
    // The same for a named parameter (":name"); false when the statement has none of that name.
    bool bind(const QString &name, const QVariant &value);
    // One step: Row while rows come, Done at the end, Error on failure (errorText()).
    StepResult step();
    qint64 columnInt64(int column) const;
    int columnCount() const;
    bool isNull(int column) const;
    // A column of the current row as Qt's driver gives it: NULL as a null text, INTEGER as
    // qlonglong, REAL as double, TEXT as text, BLOB as bytes.
    QVariant columnValue(int column) const;
    // The same into value; a text that is ASCII goes into the text value holds, in the storage
    // it has, so that a loop reading column after column of row after row does not allocate.
    void readColumn(int column, QVariant &value) const;
    // Ready to run again; the bound values stay.
    void reset();
    void finish();

    QString errorText() const;
    // Whether the connection is inside a transaction: after some failures (a full disk, an
    // interrupt) SQLite rolls the whole transaction back by itself.
    bool inTransaction() const;

private:
    bool bindText(int index, const QString &text);

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
    QList<QByteArray> m_texts;  // the bound texts and blobs, which SQLite reads in place
    QStringEncoder m_encoder{QStringEncoder::Utf8};
};

#endif // CORE_SQLITESTATEMENT_H
