#ifndef TESTS_EXPORTFORMATS_EXPORTHELPERS_H
#define TESTS_EXPORTFORMATS_EXPORTHELPERS_H

#include <QFile>
#include <QList>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariantMap>

// insertContact, shared with the export-run tests.
#include "logformat/logformathelpers.h"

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
