/*
 * Helpers for the membership tests that run SQL on the default Qt database connection. exec
 * prepares a statement and binds positional values; addMember and clearMembership are built on it,
 * while rows flattens a query's result to text for comparison.
 */
#ifndef TESTS_MEMBERSHIP_MEMBERSHIPTESTUTIL_H
#define TESTS_MEMBERSHIP_MEMBERSHIPTESTUTIL_H

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace MembershipTestUtil {

// Values bind to the ? placeholders in list order; a failed prepare or exec logs the statement
// with the driver's error and returns false, so callers wrap it in QVERIFY.
inline bool exec(const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query;
    if (!query.prepare(statement)) {
        qWarning() << statement << query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning() << statement << query.lastError().text();
        return false;
    }
    return true;
}

inline bool addMember(const QString &clubId, const QString &callsign, const QString &memberId,
                      const QString &validFrom = QStringLiteral("20000101"),
                      const QString &validTo = QStringLiteral("20991231"))
{
    // The bound list follows the column list, so clubId goes last although it is the first
    // parameter.
    return exec(QStringLiteral("INSERT INTO membership (callsign, member_id, valid_from, valid_to, clubid) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {callsign, memberId, validFrom, validTo, clubId});
}

// Each row as "col1|col2|..." (NULL as "<null>"), in the statement's order.
inline QStringList rows(const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query;
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    // A failed query yields one "error: ..." entry, so a comparison against expected rows fails
    // and shows the error.
    if (!query.exec())
        return {QStringLiteral("error: ") + query.lastError().text()};
    QStringList result;
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << (query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        result << columns.join(QLatin1Char('|'));
    }
    return result;
}

inline bool clearMembership()
{
    // && stops at the first failed delete and leaves the later tables untouched.
    return exec(QStringLiteral("DELETE FROM membership")) && exec(QStringLiteral("DELETE FROM membership_versions"))
           && exec(QStringLiteral("DELETE FROM membership_directory"));
}

} // namespace MembershipTestUtil

#endif // TESTS_MEMBERSHIP_MEMBERSHIPTESTUTIL_H
