#include "core/tablewatch.h"

#include <QMutexLocker>
#include <QSet>
#include <sqlite3.h>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.tablewatch")

struct TableWatch::Binding
{
    TableWatch *watch;
    sqlite3 *handle;
    quint64 serial;
    std::atomic<quint64> changes{0};
    std::atomic<bool> followed{false};  // a follower reads through this connection
    // Used on the connection's own thread only:
    bool complete = false;  // all triggers were there at the last check
    bool warned = false;
};

namespace {

std::atomic<quint64> nextSerial{1};
std::atomic<quint64> reloads{0};

// Every watch, and the files that some follower reads: connections opened later to one of
// these files get the watches as they open.
QMutex &registryLock()
{
    static QMutex lock;
    return lock;
}

QList<TableWatch *> &watches()
{
    static QList<TableWatch *> list;
    return list;
}

QSet<QByteArray> &watchedFiles()
{
    static QSet<QByteArray> files;
    return files;
}

QByteArray mainFile(sqlite3 *handle)
{
    const char *file = sqlite3_db_filename(handle, "main");
    return file ? QByteArray(file) : QByteArray();
}

qint64 dataVersion(sqlite3 *handle)
{
    sqlite3_stmt *statement = nullptr;
    qint64 version = -1;
    if (sqlite3_prepare_v2(handle, "PRAGMA data_version", -1, &statement, nullptr) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

} // namespace

TableWatch::TableWatch(const QByteArray &name, const char *what, const QList<Table> &tables)
    : m_function("tuvo_watch_" + name)
    , m_what(what)
    , m_triggerPattern("tuvo_watch_" + name + "_*")
{
    for (const Table &table : tables) {
        for (const char *operation : {"INSERT", "UPDATE", "DELETE"}) {
            QByteArray event = operation;
            if (event == "UPDATE" && !table.updateColumns.isEmpty())
                event += " OF " + table.updateColumns;
            m_triggers << "CREATE TEMP TRIGGER IF NOT EXISTS " + m_function + "_" + table.name + "_"
                              + QByteArray(operation).toLower() + " AFTER " + event + " ON main."
                              + table.name + " BEGIN SELECT " + m_function + "(); END";
        }
    }

    QMutexLocker locker(&registryLock());
    if (watches().isEmpty())
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&TableWatch::installOnOpen));
    watches().append(this);
}

quint64 TableWatch::reloadCount()
{
    return reloads.load(std::memory_order_relaxed);
}

void TableWatch::changed(sqlite3_context *context, int, sqlite3_value **)
{
    auto *binding = static_cast<Binding *>(sqlite3_user_data(context));
    binding->changes.fetch_add(1, std::memory_order_relaxed);
    binding->watch->m_changes.fetch_add(1, std::memory_order_relaxed);
    binding->watch->m_generation.fetch_add(1, std::memory_order_acq_rel);
    sqlite3_result_null(context);
}

void TableWatch::connectionClosed(void *data)
{
    auto *binding = static_cast<Binding *>(data);
    {
        QMutexLocker locker(&binding->watch->m_lock);
        if (binding->watch->m_bindings.value(binding->handle) == binding)
            binding->watch->m_bindings.remove(binding->handle);
    }
    // A connection opened later may get the same address: its followers must look again.
    if (binding->followed.load(std::memory_order_acquire))
        binding->watch->m_generation.fetch_add(1, std::memory_order_acq_rel);
    delete binding;
}

int TableWatch::installOnOpen(sqlite3 *handle, char **, const sqlite3_api_routines *)
{
    QList<TableWatch *> all;
    {
        QMutexLocker locker(&registryLock());
        if (!watchedFiles().contains(mainFile(handle)))
            return SQLITE_OK;
        all = watches();
    }
    for (TableWatch *watch : std::as_const(all))
        watch->install(handle);
    // SQLite fails the open when the last call on the connection failed (a table that does
    // not exist yet): an empty statement leaves it without an error.
    sqlite3_exec(handle, "", nullptr, nullptr, nullptr);
    return SQLITE_OK;
}

TableWatch::Binding *TableWatch::install(sqlite3 *handle)
{
    Binding *binding = nullptr;
    {
        QMutexLocker locker(&m_lock);
        binding = m_bindings.value(handle);
    }
    if (!binding) {
        auto *fresh = new Binding{this, handle, nextSerial.fetch_add(1), {}, {}, false, false};

        // On failure SQLite calls connectionClosed, which deletes the binding.
        if (sqlite3_create_function_v2(handle, m_function.constData(), 0, SQLITE_UTF8, fresh,
                                       &TableWatch::changed, nullptr, nullptr,
                                       &TableWatch::connectionClosed)
            != SQLITE_OK)
            return nullptr;
        QMutexLocker locker(&m_lock);
        m_bindings.insert(handle, fresh);
        binding = fresh;
    }
    createTriggers(handle);
    return binding;
}

bool TableWatch::createTriggers(sqlite3 *handle)
{
    for (const QByteArray &statement : std::as_const(m_triggers)) {
        if (sqlite3_exec(handle, statement.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

int TableWatch::triggerCount(sqlite3 *handle) const
{
    sqlite3_stmt *statement = nullptr;
    int count = -1;
    if (sqlite3_prepare_v2(handle,
                           "SELECT count(*) FROM sqlite_temp_master WHERE type = 'trigger' AND name GLOB ?",
                           -1, &statement, nullptr)
            == SQLITE_OK
        && sqlite3_bind_text(statement, 1, m_triggerPattern.constData(), -1, SQLITE_STATIC) == SQLITE_OK
        && sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return count;
}

quint64 TableWatch::ensure(sqlite3 *handle)
{
    if (const QByteArray file = mainFile(handle); !file.isEmpty()) {
        QMutexLocker locker(&registryLock());
        watchedFiles().insert(file);
    }

    Binding *binding = nullptr;
    {
        QMutexLocker locker(&m_lock);
        binding = m_bindings.value(handle);
    }
    const bool outsideTransaction = sqlite3_get_autocommit(handle) != 0;
    if (!binding) {
        if (!outsideTransaction)
            return 0;
        binding = install(handle);
        if (!binding)
            return 0;
    }
    binding->followed.store(true, std::memory_order_release);

    binding->complete = triggerCount(handle) == m_triggers.size();
    // Never made, or gone with a dropped table: make them again, but not inside a transaction
    // that could take them back. A copy taken meanwhile may have missed changes.
    if (!binding->complete && outsideTransaction) {
        binding->complete = createTriggers(handle);
        if (binding->complete)
            m_generation.fetch_add(1, std::memory_order_acq_rel);
        else if (!binding->warned)
            qCWarning(lcRuntime).noquote() << "Cannot watch" << m_what << "-" << sqlite3_errmsg(handle);
        binding->warned = !binding->complete;
    }
    return binding->complete ? binding->serial : 0;
}

quint64 TableWatch::foreignChanges(sqlite3 *handle)
{
    QMutexLocker locker(&m_lock);
    const Binding *own = m_bindings.value(handle);
    return m_changes.load(std::memory_order_acquire)
           - (own ? own->changes.load(std::memory_order_relaxed) : 0);
}

quint64 TableWatch::openForeignChanges(sqlite3 *handle)
{
    QMutexLocker locker(&m_lock);
    quint64 changes = 0;
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it) {
        if (it.key() != handle)
            changes += it.value()->changes.load(std::memory_order_relaxed);
    }
    return changes;
}

bool TableWatch::Follower::isCurrent() const
{
    return m_loaded && m_watch.m_generation.load(std::memory_order_acquire) == m_generation
           && m_lastLook.isValid() && m_lastLook.elapsed() < checkIntervalMs;
}

TableWatch::Follower::Verdict TableWatch::Follower::check(sqlite3 *handle)
{
    if (!handle)
        return Verdict::Bypass;
    if (handle == m_handle && isCurrent())
        return Verdict::Current;

    const quint64 connection = m_watch.ensure(handle);
    if (connection == 0) {
        m_lastLook.invalidate();
        return Verdict::Bypass;
    }
    m_lastLook.start();
    if (m_loaded && connection == m_connection
        && m_watch.m_generation.load(std::memory_order_acquire) == m_generation) {
        // Another connection changed the tables before the copy was read. It holds the write
        // lock until its transaction ends, so the next commit this connection sees is that
        // one (or comes after it).
        if (!m_awaitForeignCommit || dataVersion(handle) == m_dataVersion)
            return Verdict::Current;
    }
    return sqlite3_get_autocommit(handle) ? Verdict::Reload : Verdict::Bypass;
}

void TableWatch::Follower::reloading(sqlite3 *handle)
{
    reloads.fetch_add(1, std::memory_order_relaxed);
    m_connection = handle ? m_watch.ensure(handle) : 0;
    m_handle = handle;
    m_generation = m_watch.m_generation.load(std::memory_order_acquire);
    // A change by another connection read before it was committed shows with its commit.
    // Before the first copy, only connections still open can hold such a change.
    const quint64 foreign = handle ? m_watch.foreignChanges(handle) : 0;
    m_awaitForeignCommit = m_everLoaded ? foreign != m_foreignChanges
                                        : handle && m_watch.openForeignChanges(handle) > 0;
    m_foreignChanges = foreign;
    m_everLoaded = true;
    m_dataVersion = handle ? dataVersion(handle) : -1;
    m_lastLook.start();
    m_loaded = m_connection != 0;
}
