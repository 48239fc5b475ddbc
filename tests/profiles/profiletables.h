#ifndef TESTS_PROFILES_PROFILETABLES_H
#define TESTS_PROFILES_PROFILETABLES_H

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTest>

// Reads profile tables behind the managers' backs, on the default connection.
namespace ProfileTables {

// "name=selected" for every row in name order, selected shown as 1 or NULL.
inline QStringList selectionRows(const QString &table)
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT profile_name, selected FROM %1 ORDER BY profile_name").arg(table)))
        qWarning() << "test query failed" << query.lastError().text();
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString() + QLatin1Char('=')
                    + (query.value(1).isNull() ? QStringLiteral("NULL") : query.value(1).toString());
    return rows;
}

inline void exec(const QString &sql)
{
    QSqlQuery query;
    QVERIFY2(query.exec(sql), qPrintable(sql + QLatin1String(": ") + query.lastError().text()));
}

} // namespace ProfileTables

#endif // TESTS_PROFILES_PROFILETABLES_H
