#ifndef CORE_TABLEWATCH_H
#define CORE_TABLEWATCH_H

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <atomic>

struct sqlite3;
struct sqlite3_api_routines;
struct sqlite3_context;
struct sqlite3_value;

// Tells a copy of a few tables kept in memory when the tables changed, cheaply enough to be
// asked on every read of the copy.
//
// Temporary triggers on the tables call a function of ours on every row change, which moves
// the watch's generation number. The triggers are created on the connection a copy is read
// through, and only outside a transaction: a rollback would drop them again and leave every
// later read loading the copy anew. Every other connection this process opens to the same
// file gets them as it opens, so its changes count too, and nothing else done on other
// connections (their commits to other tables) costs a reload. A rolled-back change has moved
// the generation as well, so the copy is read once more after it; a change made by another
// connection shows once that connection has committed it (within checkIntervalMs).
//
// A watch lives for the rest of the process, since SQLite keeps pointers to it: make it with
// new and never delete it.
class TableWatch
{
public:
    struct Table
    {
        QByteArray name;
        QByteArray updateColumns;  // "a, b": only updates of these columns count; empty: all
    };

    // name: letters, digits and "_"; it names the SQL function and the triggers. what: the
    // tables in words, for the log ("the band table").
    TableWatch(const QByteArray &name, const char *what, const QList<Table> &tables);
    TableWatch(const TableWatch &) = delete;
    TableWatch &operator=(const TableWatch &) = delete;

    // How often a follower makes sure that the triggers are still there (a dropped table takes
    // them along) and, after a change by another connection, whether it has been committed.
    // Between these looks a check costs a few loads and compares.
    static constexpr qint64 checkIntervalMs = 50;

    // Reloads so far of all followers of all watches (for tests and benchmarks).
    static quint64 reloadCount();

    // One copy of the watched tables, read through one connection on that connection's thread.
    class Follower
    {
    public:
        explicit Follower(TableWatch &watch) : m_watch(watch) {}

        enum class Verdict {
            Current,  // the copy may be used
            Reload,   // call reloading(), then read the tables into the copy
            Bypass,   // no copy can be kept now: read the tables themselves
        };
        // True when the copy may be used without a look at the connection: nothing changed
        // since the last full check, which is recent. Costs a few loads and a clock reading.
        // (A connection that closes moves the generation, so the copy's connection is open.)
        bool isCurrent() const;
        // handle: the open connection the copy is read through (null gives Bypass). Bypass
        // inside a transaction that changed the tables, or when the triggers cannot be
        // created (yet).
        Verdict check(sqlite3 *handle);
        // Marks the copy as taken now; call before reading the tables.
        void reloading(sqlite3 *handle);
        // The copy could not be read: the next check asks for a reload.
        void forget() { m_loaded = false; }

    private:
        TableWatch &m_watch;
        bool m_loaded = false;
        quint64 m_generation = 0;
        sqlite3 *m_handle = nullptr;     // the connection the copy was read through
        quint64 m_connection = 0;        // and its serial
        quint64 m_foreignChanges = 0;    // changes by other connections, at the last reload
        bool m_everLoaded = false;
        bool m_awaitForeignCommit = false;
        qint64 m_dataVersion = -1;
        QElapsedTimer m_lastLook;        // of the last full check
    };

private:
    struct Binding;  // the watch on one connection

    // The serial of the connection when the watch is on it (installing it outside a
    // transaction); 0 when it is not.
    quint64 ensure(sqlite3 *handle);
    Binding *install(sqlite3 *handle);
    bool createTriggers(sqlite3 *handle);
    int triggerCount(sqlite3 *handle) const;
    // Row changes made on connections other than handle's: all of them, and those of the
    // connections still open.
    quint64 foreignChanges(sqlite3 *handle);
    quint64 openForeignChanges(sqlite3 *handle);

    static void changed(sqlite3_context *context, int, sqlite3_value **);
    static void connectionClosed(void *binding);
    static int installOnOpen(sqlite3 *handle, char **, const sqlite3_api_routines *);

    QByteArray m_function;
    const char *m_what;
    QList<QByteArray> m_triggers;        // CREATE statements
    QByteArray m_triggerPattern;         // GLOB of their names
    std::atomic<quint64> m_generation{1};
    std::atomic<quint64> m_changes{0};   // row changes seen on all connections
    QMutex m_lock;
    QHash<sqlite3 *, Binding *> m_bindings;  // guarded by m_lock
};

#endif // CORE_TABLEWATCH_H
