#ifndef TESTS_DATABASETESTUTIL_H
#define TESTS_DATABASETESTUTIL_H

#include <QString>
#include <QStringList>
#include <QVariantList>

// Runs the sqlite3 command-line tool on a database file, an independent reader of what the
// program wrote: one output line per row, values separated by '|'. *ok is false when the tool
// fails or reports an error.
QStringList sqliteCli(const QString &dbPath, const QString &sql, bool *ok = nullptr);

// The non-empty lines of a fixture file below tests/data/database.
QStringList fixtureLines(const QString &name);

// Applies the migration steps above the current version up to version, without the runner's
// reconnects (as an older program would have left the file).
bool migrateTo(int version);

// Executes sql on the default connection; false (with a warning) when it fails.
bool execSql(const QString &sql);

// The values of the first row that sql yields on the default connection (empty list: no row).
QVariantList firstRow(const QString &sql);
QVariant scalar(const QString &sql);

#endif // TESTS_DATABASETESTUTIL_H
