#ifndef TESTS_REFERENCE_REFERENCETABLES_H
#define TESTS_REFERENCE_REFERENCETABLES_H

#include <QString>
#include <QVariant>

// Helpers for the reference-list tests on the default connection.
namespace ReferenceTables {

// Creates the settings and list tables where the migrated schema lacks them.
bool ensure();
qlonglong count(const QString &table);
// The first column of the first row of a query, or an invalid value.
QVariant value(const QString &sql);
bool setSetting(const QString &key, const QVariant &value);
QVariant setting(const QString &key);
bool exec(const QString &sql);

} // namespace ReferenceTables

#endif // TESTS_REFERENCE_REFERENCETABLES_H
