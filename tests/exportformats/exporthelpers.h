#ifndef TESTS_EXPORTFORMATS_EXPORTHELPERS_H
#define TESTS_EXPORTFORMATS_EXPORTHELPERS_H

#include <QFile>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

// Stores one contact with the given columns in the default database; its id, or -1.
inline qlonglong insertContact(const QVariantMap &columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("INSERT INTO contacts (%1) VALUES (%2)")
                           .arg(columns.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))))) {
        qWarning() << query.lastError().text();
        return -1;
    }
    for (const QVariant &value : columns)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << query.lastError().text();
        return -1;
    }
    return query.lastInsertId().toLongLong();
}

// Every stored contact as the export run reads it: all columns, by id.
inline QList<QSqlRecord> storedContacts()
{
    QList<QSqlRecord> records;
    QSqlQuery query;
    if (!query.exec(QStringLiteral("SELECT * FROM contacts ORDER BY id"))) {
        qWarning() << query.lastError().text();
        return records;
    }
    while (query.next())
        records.append(query.record());
    return records;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

#endif // TESTS_EXPORTFORMATS_EXPORTHELPERS_H
