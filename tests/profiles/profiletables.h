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

inline const QStringList &allTables()
{
    static const QStringList tables{
        QStringLiteral("station_profiles"),    QStringLiteral("rig_profiles"),
        QStringLiteral("rot_profiles"),        QStringLiteral("ant_profiles"),
        QStringLiteral("cwkey_profiles"),      QStringLiteral("cwshortcut_profiles"),
        QStringLiteral("rot_user_buttons_profiles"), QStringLiteral("main_layout_profiles"),
        QStringLiteral("activity_profiles")};
    return tables;
}

// Keeps the rows a new database starts with, so that one migrated database serves a whole
// test program: restoreAll() before each test puts every profile table back as it was.
inline void snapshotAll()
{
    for (const QString &table : allTables())
        exec(QStringLiteral("CREATE TEMP TABLE seed_%1 AS SELECT * FROM %1").arg(table));
}

inline void restoreAll()
{
    for (const QString &table : allTables()) {
        exec(QStringLiteral("DELETE FROM %1").arg(table));
        exec(QStringLiteral("INSERT INTO %1 SELECT * FROM seed_%1").arg(table));
    }
}

} // namespace ProfileTables

#endif // TESTS_PROFILES_PROFILETABLES_H
