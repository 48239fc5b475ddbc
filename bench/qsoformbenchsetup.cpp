/*
 * Runs small SQL queries on the default connection to pick the callsigns and DXCC entity that the
 * QSO form benchmarks type, and provides a nearest-rank quantile for their timings.
 */
#include "qsoformbenchsetup.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cmath>

QString firstValue(const QString &statement)
{
    QSqlQuery query;
    // A failed statement and an empty result both give an empty string.
    if (!query.exec(statement) || !query.next())
        return QString();
    return query.value(0).toString();
}

int busiestEntity()
{
    return firstValue(QStringLiteral(
                          "SELECT dxcc FROM contacts WHERE dxcc > 0 GROUP BY dxcc ORDER BY COUNT(*) DESC LIMIT 1"))
        .toInt();
}

QStringList entityCallsigns(int entity, int limit)
{
    QStringList calls;
    QSqlQuery query;
    // Callsigns that contain '/' are excluded. The order among callsigns with the same count is
    // left to the database.
    query.prepare(QStringLiteral("SELECT callsign FROM contacts WHERE dxcc = ? AND callsign NOT LIKE '%/%'"
                                 " GROUP BY callsign ORDER BY COUNT(*) DESC LIMIT ?"));
    query.addBindValue(entity);
    query.addBindValue(limit);
    if (query.exec()) {
        while (query.next())
            calls << query.value(0).toString();
    }
    return calls;
}

double quantile(QList<double> values, double p)
{
    if (values.isEmpty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank: with 10 values, p = 0.5 gives index 4 and p = 0.95 gives ceil(9.5) - 1 = 9. A
    // p of 0 gives -1, which the max below raises to 0.
    const qsizetype index = std::min<qsizetype>(values.size() - 1, qsizetype(std::ceil(p * double(values.size()))) - 1);
    return values.at(std::max<qsizetype>(0, index));
}
