#ifndef CORE_SQLITEHANDLE_H
#define CORE_SQLITEHANDLE_H

class QSqlDatabase;
class QSqlDriver;
struct sqlite3;

// The SQLite connection behind a Qt connection of the QSQLITE driver, for the calls Qt does
// not offer (functions, collations, backups, statements of our own). Qt's driver links the
// same SQLite library as the program.

// False when the driver is none or not SQLite's; *handle may still be null when the
// connection is not open.
bool sqliteHandle(const QSqlDriver *driver, sqlite3 **handle);

// The handle of an open SQLite connection, or null.
sqlite3 *openSqliteHandle(const QSqlDriver *driver);
sqlite3 *openSqliteHandle(const QSqlDatabase &db);

#endif // CORE_SQLITEHANDLE_H
