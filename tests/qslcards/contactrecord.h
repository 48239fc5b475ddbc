#ifndef TESTS_QSLCARDS_CONTACTRECORD_H
#define TESTS_QSLCARDS_CONTACTRECORD_H

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

// The stored row of one contact on the default connection, as the logbook hands it to the
// dialogs; an empty record when there is none.
inline QSqlRecord contactRecord(int id)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM contacts WHERE id = :id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec() || !query.next())
        return QSqlRecord();
    return query.record();
}

#endif // TESTS_QSLCARDS_CONTACTRECORD_H
