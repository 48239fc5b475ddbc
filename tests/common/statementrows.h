#ifndef TESTS_COMMON_STATEMENTROWS_H
#define TESTS_COMMON_STATEMENTROWS_H

#include <QList>
#include <QString>
#include <QVariantList>

// Every row of a statement run on the default connection, each as its column values in order.
// When the statement fails: no rows, false in *ok and a warning with the driver's text.
QList<QVariantList> statementRows(const QString &statement, bool *ok = nullptr);

#endif // TESTS_COMMON_STATEMENTROWS_H
