#ifndef TESTS_SECURETESTUTIL_H
#define TESTS_SECURETESTUTIL_H

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Writes data to path, replacing the file.
bool writeFile(const QString &path, const QByteArray &data);

// Runs the statements on a connection of its own to the database file (created if missing);
// false, with a warning, at the first that fails.
bool makeDatabase(const QString &path, const QStringList &statements);

// The (storage key, user name) pairs that the test services report as configured; a test
// changes the list, the provider reads it on every call.
QList<QPair<QString, QString>> &configuredUsers();
// Registers the provider of configuredUsers() once per program.
void registerConfiguredUsersProvider();

#endif // TESTS_SECURETESTUTIL_H
