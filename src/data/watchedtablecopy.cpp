/*
 * Keeps an in-memory copy of some tables in step with the database. attach records the connection
 * name and driver; the subclass calls refresh before each use, which asks the TableWatch follower
 * for a verdict and runs the subclass's load() only when it says to reload.
 */
#include "data/watchedtablecopy.h"

#include <QSqlDatabase>

#include "core/debuglog.h"
#include "core/sqlitehandle.h"

TUVO_LOGGING_MODULE("tuvo.data.data")

WatchedTableCopy::WatchedTableCopy(TableWatch &watch)
    : m_follower(watch)
{
}

WatchedTableCopy::~WatchedTableCopy() = default;

bool WatchedTableCopy::attach(const QSqlDatabase &db)
{
    TUVO_TRACE_ENTRY;
    sqlite3 *handle = nullptr;
    if (!sqliteHandle(db.driver(), &handle))
        return false;
    m_connectionName = db.connectionName();
    m_driver = db.driver();
    m_attached = true;
    // Any earlier state of the follower belongs to the previous connection, so it is dropped.
    m_follower.forget();
    return true;
}

sqlite3 *WatchedTableCopy::handle()
{
    // The connection may have been closed and opened again, even replaced.
    if (!m_driver || !m_driver->isOpen())
        m_driver = QSqlDatabase::database(m_connectionName, false).driver();
    return openSqliteHandle(m_driver.data());
}

bool WatchedTableCopy::refresh()
{
    if (!m_attached)
        return false;
    if (m_follower.isCurrent())
        return true;
    sqlite3 *connection = handle();
    switch (m_follower.check(connection)) {
    case TableWatch::Follower::Verdict::Bypass:
        // The copy is left as it is; false tells the caller not to use it now.
        return false;
    case TableWatch::Follower::Verdict::Reload:
        m_follower.reloading(connection);
        if (!load())
            m_follower.forget();
        break;
    case TableWatch::Follower::Verdict::Current:
        break;
    }
    return true;
}
