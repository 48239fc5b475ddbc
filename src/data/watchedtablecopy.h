#ifndef DATA_WATCHEDTABLECOPY_H
#define DATA_WATCHEDTABLECOPY_H

#include <QPointer>
#include <QSqlDriver>
#include <QString>

#include "core/tablewatch.h"

class QSqlDatabase;

// The part every in-memory copy of a few tables shares: the connection it is read through,
// and a TableWatch follower that has it read again after the tables changed. GUI thread only.
class WatchedTableCopy
{
public:
    explicit WatchedTableCopy(TableWatch &watch);
    virtual ~WatchedTableCopy();
    WatchedTableCopy(const WatchedTableCopy &) = delete;
    WatchedTableCopy &operator=(const WatchedTableCopy &) = delete;

    // Reads the tables through db from now on. False when db is no SQLite connection (then
    // the copy is never used).
    bool attach(const QSqlDatabase &db);

protected:
    // Reads the tables into the copy; false when they could not be read.
    virtual bool load() = 0;
    // Brings the copy up to date (load() when the tables changed). False when the copy must
    // not be used now: not attached, or inside a transaction that changed the tables.
    bool refresh();
    const QString &connectionName() const { return m_connectionName; }

private:
    sqlite3 *handle();

    QString m_connectionName;
    QPointer<QSqlDriver> m_driver;
    TableWatch::Follower m_follower;
    bool m_attached = false;
};

#endif // DATA_WATCHEDTABLECOPY_H
