/*
 * Runs one statement forward-only on the default connection and gathers every row it returns,
 * column by column.
 */
#include "common/statementrows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

QList<QVariantList> statementRows(const QString &statement, bool *ok)
{
    QList<QVariantList> rows;
    QSqlQuery query;
    // Rows are read once, front to back, so the driver need not keep earlier ones.
    query.setForwardOnly(true);
    const bool ran = query.exec(statement);
    if (ok)
        *ok = ran;
    if (!ran) {
        qWarning("%s", qPrintable(query.lastError().text()));
        return rows;
    }
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < query.record().count(); ++column)
            row << query.value(column);
        rows << row;
    }
    return rows;
}
