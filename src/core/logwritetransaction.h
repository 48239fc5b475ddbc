#ifndef CORE_LOGWRITETRANSACTION_H
#define CORE_LOGWRITETRANSACTION_H

#include <QString>

#include <functional>

class QSqlError;
struct sqlite3;

// One transaction on the default connection that stores a set of rows all or nothing.
//
// It begins only when the write lock can be had at once, so that the window never waits for
// another writer; the caller decides whether and when to try again. While it is open SQLite may
// commit nothing but its end: should SQLite roll it back by itself (a full disk, an I/O error),
// every later statement would otherwise be stored on its own, and a half-written set reported
// as saved.
//
// GUI thread only. Nothing that processes events (a message box, the credential store) may run
// while it is open: other code would write into it. The destructor rolls back what was not
// committed.
class LogWriteTransaction
{
public:
    enum class Begin
    {
        Started,
        Busy,   // another connection or program holds the write lock, or this connection is
                // inside another write (an import): try again later
        Failed  // the log cannot be written (read-only, not open)
    };

    // What became of a set of rows stored together by store().
    struct Outcome
    {
        bool stored = false;
        bool busy = false;  // another writer held the log, or another write was under way: nothing was tried
        QString errorText;  // SQLite's words, or why the write was not tried; empty when stored
        // When busy because of a write of this program's own: what it is, in the operator's
        // words ("the import"); empty when another program held the log.
        QString ownWriter;
        // Why nothing was stored, in the operator's words.
        QString reason() const;
    };

    // Marks a long write of this program's own (an import on a connection of its own) for as
    // long as it lives, so that a write refused meanwhile names it instead of another program.
    // what names it for the operator ("the import"). Any thread.
    class OwnWrite
    {
    public:
        explicit OwnWrite(const QString &what);
        ~OwnWrite();
        OwnWrite(const OwnWrite &) = delete;
        OwnWrite &operator=(const OwnWrite &) = delete;

    private:
        QString m_what;
    };
    // The own write under way (the latest begun), or an empty text.
    static QString ownWriteUnderWay();

    // Runs writes inside one transaction begun without waiting, then commits it: every row is
    // stored, or none (writes returned false, SQLite refused a row, or the commit failed). So one
    // action of the operator never waits for another writer, whatever number of values it
    // stores. writes must not process events; it may not open a transaction of its own.
    // Wait::ForLock waits for another writer once, as long as the connection's busy time-out, as
    // a single statement would: for rows that belong to a write that waits anyway (the contest
    // values stored with a contact).
    enum class Wait
    {
        Never,
        ForLock
    };
    static Outcome store(const std::function<bool()> &writes, Wait wait = Wait::Never);

    // Why SQLite refused a statement, in the operator's words: another writer holding the log
    // (this program's own write under way named as such), a log that takes no writes, or
    // SQLite's own text.
    static QString refusalReason(const QSqlError &error);

    LogWriteTransaction() = default;
    ~LogWriteTransaction();
    LogWriteTransaction(const LogWriteTransaction &) = delete;
    LogWriteTransaction &operator=(const LogWriteTransaction &) = delete;

    Begin begin(Wait wait = Wait::Never);
    // False when the commit failed or SQLite had ended the transaction before; nothing of it is
    // stored then.
    bool commit();
    void rollback();
    bool isActive() const { return m_handle != nullptr; }
    // SQLite's words for the last failure.
    QString errorText() const { return m_error; }
    // After Begin::Busy: the write of this program's own that held the log, in the operator's
    // words; empty when it was another program.
    QString ownWriter() const { return m_ownWriter; }

private:
    static int vetoCommit(void *transaction);
    static void noteRollback(void *transaction);
    void end();

    sqlite3 *m_handle = nullptr;
    bool m_committing = false;
    bool m_rolledBack = false;
    QString m_error;
    QString m_ownWriter;
};

#endif // CORE_LOGWRITETRANSACTION_H
