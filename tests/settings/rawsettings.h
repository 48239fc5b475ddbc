#ifndef TESTS_SETTINGS_RAWSETTINGS_H
#define TESTS_SETTINGS_RAWSETTINGS_H

#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Reads and writes rows of log_param on the default connection directly, behind the back of
// the settings store and its cache.
namespace RawSettings {

// The first column of the row of key selected by sql; an invalid QVariant when there is none.
inline QVariant selectForKey(const QString &sql, const QString &key)
{
    QSqlQuery query;
    query.prepare(sql);
    query.bindValue(QStringLiteral(":name"), key);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

// The row's value as the driver returns it; an invalid QVariant when there is no row.
inline QVariant value(const QString &key)
{
    return selectForKey(QStringLiteral("SELECT value FROM log_param WHERE name = :name"), key);
}

// SQLite's storage class of the row's value ("text", "blob", "null" ...); empty without a row.
inline QString type(const QString &key)
{
    return selectForKey(QStringLiteral("SELECT typeof(value) FROM log_param WHERE name = :name"),
                        key)
        .toString();
}

inline bool exists(const QString &key)
{
    return !type(key).isEmpty();
}

inline bool write(const QString &key, const QVariant &value)
{
    QSqlQuery query;
    query.prepare(
        QStringLiteral("INSERT OR REPLACE INTO log_param (name, value) VALUES (:name, :value)"));
    query.bindValue(QStringLiteral(":name"), key);
    query.bindValue(QStringLiteral(":value"), value);
    return query.exec();
}

inline bool remove(const QString &key)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("DELETE FROM log_param WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), key);
    return query.exec();
}

inline int count()
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM log_param"));
    return query.next() ? query.value(0).toInt() : -1;
}

} // namespace RawSettings

#endif // TESTS_SETTINGS_RAWSETTINGS_H
