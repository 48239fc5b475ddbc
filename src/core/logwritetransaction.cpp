/*
 * Stores a set of rows on the default connection's SQLite handle all or nothing, and turns
 * refusals into text for the operator. store() makes a local transaction; begin() takes the write
 * lock with BEGIN IMMEDIATE, by default without waiting; then the caller's writes run and commit()
 * follows, and every failing path ends in rollback(). While the transaction is open, a commit hook
 * vetoes any commit except the one commit() issues, and a rollback hook notes a rollback SQLite
 * made by itself. A mutex-guarded list of named own writes, kept by OwnWrite from any thread, lets
 * a busy refusal name this program's write.
 */
#include "core/logwritetransaction.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

#include <sqlite3.h>

#include "core/debuglog.h"
#include "core/sqlitehandle.h"

TUVO_LOGGING_MODULE("tuvo.core.logwritetransaction")

namespace {

// Row callback for sqlite3_exec that stores the first column as an int in out; a NULL value leaves
// the caller's default in place, and returning 0 lets exec go on.
int readInteger(void *out, int columns, char **values, char **)
{
    if (columns > 0 && values[0])
        *static_cast<int *>(out) = QByteArray(values[0]).toInt();
    return 0;
}

// The own writes under way, oldest first.
QMutex ownWritesLock;
// Nested or concurrent own writes append, so the latest one begun is the one reported.
QStringList ownWrites;

// An empty name means the holder is taken to be another program.
QString heldBy(const QString &ownWriter)
{
    if (ownWriter.isEmpty())
        return QCoreApplication::translate("LogWriteTransaction", "another program holds the log for writing");
    return QCoreApplication::translate("LogWriteTransaction", "%1 of this program is still writing to the log")
        .arg(ownWriter);
}

} // namespace

LogWriteTransaction::OwnWrite::OwnWrite(const QString &what)
    : m_what(what)
{
    const QMutexLocker locker(&ownWritesLock);
    ownWrites.append(m_what);
}

LogWriteTransaction::OwnWrite::~OwnWrite()
{
    const QMutexLocker locker(&ownWritesLock);
    // lastIndexOf removes the newest entry with this name, so two live OwnWrite objects with the
    // same name each remove one entry.
    ownWrites.removeAt(ownWrites.lastIndexOf(m_what));
}

QString LogWriteTransaction::ownWriteUnderWay()
{
    const QMutexLocker locker(&ownWritesLock);
    return ownWrites.isEmpty() ? QString() : ownWrites.constLast();
}

QString LogWriteTransaction::Outcome::reason() const
{
    // Busy wins over errorText, because a busy outcome also carries SQLite's text.
    if (busy)
        return heldBy(ownWriter);
    return errorText.isEmpty() ? QCoreApplication::translate("LogWriteTransaction", "the log refused a write")
                               : errorText;
}

QString LogWriteTransaction::refusalReason(const QSqlError &error)
{
    // SQLite's codes: SQLITE_BUSY and SQLITE_LOCKED, SQLITE_READONLY.
    const QString code = error.nativeErrorCode();
    if (code == QLatin1String("5") || code == QLatin1String("6"))
        return heldBy(ownWriteUnderWay());
    if (code == QLatin1String("8"))
        return QCoreApplication::translate("LogWriteTransaction", "the log file is read-only");
    // Otherwise the driver's database text is preferred, with Qt's combined text as the fallback
    // when it is empty.
    return error.databaseText().isEmpty() ? error.text() : error.databaseText();
}

LogWriteTransaction::Outcome LogWriteTransaction::store(const std::function<bool()> &writes, Wait wait)
{
    TUVO_TRACE_ENTRY;

    Outcome outcome;
    // Every early return leaves through the destructor, which rolls back whatever is still open.
    LogWriteTransaction transaction;
    const Begin begun = transaction.begin(wait);
    if (begun != Begin::Started) {
        outcome.busy = begun == Begin::Busy;
        outcome.errorText = transaction.errorText();
        outcome.ownWriter = transaction.ownWriter();
        qCWarning(lcRuntime) << "Not stored:" << outcome.errorText;
        return outcome;
    }
    if (!writes()) {
        transaction.rollback();
        // rollback() does not set m_error, and begin() cleared it, so this is usually empty and
        // reason() gives its general text.
        outcome.errorText = transaction.errorText();
        qCWarning(lcRuntime) << "Not stored: a write of the set was refused";
        return outcome;
    }
    if (!transaction.commit()) {
        // commit() has already rolled back on failure.
        outcome.errorText = transaction.errorText();
        return outcome;
    }
    outcome.stored = true;
    return outcome;
}

LogWriteTransaction::~LogWriteTransaction()
{
    // No effect after a commit or a failed begin, since m_handle is null then.
    rollback();
}

LogWriteTransaction::Begin LogWriteTransaction::begin(Wait wait)
{
    TUVO_TRACE_ENTRY;

    m_error.clear();
    m_ownWriter.clear();
    // A second begin() on an open transaction returns Started without touching it.
    if (m_handle)
        return Begin::Started;
    sqlite3 *handle = openSqliteHandle(QSqlDatabase::database(QSqlDatabase::defaultConnection, false));
    if (!handle) {
        m_error = QStringLiteral("the log is not open");
        return Begin::Failed;
    }
    // sqlite3_db_readonly returns 1 only for a read-only database; -1 (no such database) falls
    // through.
    if (sqlite3_db_readonly(handle, "main") == 1) {
        m_error = QStringLiteral("the log file is read-only");
        return Begin::Failed;
    }
    // Autocommit off means a transaction is already open on this same connection.
    if (!sqlite3_get_autocommit(handle)) {
        // A transaction on this program's own connection: one of its own writes.
        m_error = QStringLiteral("another write of the log is under way");
        m_ownWriter = ownWriteUnderWay();
        if (m_ownWriter.isEmpty())
            m_ownWriter = QCoreApplication::translate("LogWriteTransaction", "another change");
        return Begin::Busy;
    }

    // Unless asked to wait, the connection's own wait for the lock is put aside for this one
    // statement.
    int previousWaitMs = 0;
    if (wait == Wait::Never) {
        sqlite3_exec(handle, "PRAGMA busy_timeout", &readInteger, &previousWaitMs, nullptr);
        sqlite3_busy_timeout(handle, 0);
    }
    const int rc = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const QString error = QString::fromUtf8(sqlite3_errmsg(handle));
    if (wait == Wait::Never)
        sqlite3_busy_timeout(handle, previousWaitMs);

    // Busy leaves m_handle null, so the destructor has nothing to do.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        m_error = error;
        m_ownWriter = ownWriteUnderWay();
        return Begin::Busy;
    }
    if (rc != SQLITE_OK) {
        m_error = error;
        qCWarning(lcRuntime) << "Cannot begin a write of the log:" << error;
        return Begin::Failed;
    }

    // The handle is set only once BEGIN has succeeded; commit(), rollback() and isActive() treat
    // it as the open flag.
    m_handle = handle;
    m_committing = false;
    m_rolledBack = false;
    sqlite3_commit_hook(handle, &LogWriteTransaction::vetoCommit, this);
    sqlite3_rollback_hook(handle, &LogWriteTransaction::noteRollback, this);
    return Begin::Started;
}

bool LogWriteTransaction::commit()
{
    TUVO_TRACE_ENTRY;

    if (!m_handle)
        return false;
    // Autocommit back on means SQLite already ended the transaction, for instance after vetoCommit
    // turned a stray COMMIT into a rollback; rollback() then only removes the hooks.
    if (m_rolledBack || sqlite3_get_autocommit(m_handle)) {
        m_error = QStringLiteral("the log refused a write and SQLite ended the transaction");
        qCWarning(lcRuntime) << "Not committed:" << m_error;
        rollback();
        return false;
    }
    // Raised just around this COMMIT so vetoCommit lets it through and no other.
    m_committing = true;
    const int rc = sqlite3_exec(m_handle, "COMMIT", nullptr, nullptr, nullptr);
    m_committing = false;
    if (rc != SQLITE_OK) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_handle));
        qCWarning(lcRuntime) << "Cannot commit a write of the log:" << m_error;
        // A failed COMMIT can leave the transaction open; rollback() issues ROLLBACK only while
        // autocommit is still off.
        rollback();
        return false;
    }
    end();
    return true;
}

void LogWriteTransaction::rollback()
{
    if (!m_handle)
        return;
    if (!sqlite3_get_autocommit(m_handle))
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    end();
}

void LogWriteTransaction::end()
{
    // The hooks carry this as their argument, so they must not outlive the object.
    sqlite3_commit_hook(m_handle, nullptr, nullptr);
    sqlite3_rollback_hook(m_handle, nullptr, nullptr);
    m_handle = nullptr;
}

// A commit hook that returns non-zero makes SQLite roll back instead of committing.
int LogWriteTransaction::vetoCommit(void *transaction)
{
    // Any commit but the transaction's own end turns into a rollback.
    return static_cast<LogWriteTransaction *>(transaction)->m_committing ? 0 : 1;
}

void LogWriteTransaction::noteRollback(void *transaction)
{
    static_cast<LogWriteTransaction *>(transaction)->m_rolledBack = true;
}
