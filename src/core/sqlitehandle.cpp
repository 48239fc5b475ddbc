/*
 * Reaches the raw sqlite3 pointer that the QSQLITE driver exposes through QSqlDriver::handle(),
 * checking the variant before dereferencing it.
 */
#include "core/sqlitehandle.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

bool sqliteHandle(const QSqlDriver *driver, sqlite3 **handle)
{
    *handle = nullptr;
    const QVariant variant = driver ? driver->handle() : QVariant();
    // The type-name check rejects other drivers, whose handle variants hold different pointer
    // types.
    if (!variant.isValid() || qstrcmp(variant.typeName(), "sqlite3*") != 0)
        return false;
    *handle = *static_cast<sqlite3 *const *>(variant.constData());
    return true;
}

sqlite3 *openSqliteHandle(const QSqlDriver *driver)
{
    sqlite3 *handle = nullptr;
    if (!driver || !driver->isOpen() || !sqliteHandle(driver, &handle))
        return nullptr;
    return handle;
}

sqlite3 *openSqliteHandle(const QSqlDatabase &db)
{
    return db.isOpen() ? openSqliteHandle(db.driver()) : nullptr;
}
