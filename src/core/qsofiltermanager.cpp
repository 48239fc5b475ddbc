#include "core/qsofiltermanager.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.qsofiltermanager")

QSOFilterManager *QSOFilterManager::instance()
{
    static QSOFilterManager manager;
    return &manager;
}

QString QSOFilterManager::getWhereClause(const QString &filterName, const QString &tablePrefix)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filterName << tablePrefix;

    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!tablePrefix.isEmpty() && !identifier.match(tablePrefix).hasMatch()) {
        qCWarning(lcRuntime) << "Not a table name:" << tablePrefix;
        return QString();
    }
    const QString columnPrefix = tablePrefix.isEmpty() ? QString() : tablePrefix + QLatin1Char('.');

    // The database builds the condition from its own tables: column names from the schema,
    // operators from the seeded operator table (only those known here), values through
    // quote(), which makes any text one SQL literal. An empty value is NULL: "IS (NULL)" for
    // equal and contains, "IS NOT (NULL)" for the others.
    const QString statement = QStringLiteral(
        "SELECT '(' || GROUP_CONCAT(' ' || COALESCE(:prefix, '') || c.name || ' ' || "
        "  CASE WHEN r.value IS NULL THEN "
        "         CASE WHEN o.sql_operator IN ('=', 'like') THEN 'IS' ELSE 'IS NOT' END "
        "       WHEN o.sql_operator = 'starts with' THEN 'like' "
        "       ELSE o.sql_operator END "
        "  || ' (' || "
        "  CASE WHEN r.value IS NULL THEN 'NULL' "
        "       WHEN o.sql_operator IN ('like', 'not like') THEN quote('%' || r.value || '%') "
        "       WHEN o.sql_operator = 'starts with' THEN quote(r.value || '%') "
        "       ELSE quote(r.value) END "
        "  || ') ', m.sql_operator) || ')' "
        "FROM qso_filters f, qso_filter_rules r, qso_filter_operators o, qso_filter_matching_types m, "
        "     PRAGMA_TABLE_INFO('contacts') c "
        "WHERE f.filter_name = :filterName "
        "      AND f.filter_name = r.filter_name "
        "      AND o.operator_id = r.operator_id "
        "      AND m.matching_id = f.matching_type "
        "      AND c.cid = r.table_field_index "
        "      AND o.sql_operator IN ('=', '<>', 'like', 'not like', '>', '<', 'starts with', 'regexp') "
        "      AND m.sql_operator IN ('AND', 'OR') "
        "      AND c.name NOT GLOB '*[^A-Za-z0-9_]*'");

    QSqlQuery query;
    if (!query.prepare(statement)) {
        qCWarning(lcRuntime) << "Cannot prepare select statement" << query.lastError().text();
        return QString();
    }
    query.bindValue(QStringLiteral(":prefix"), columnPrefix);
    query.bindValue(QStringLiteral(":filterName"), filterName);
    qCDebug(lcRuntime) << "User filter SQL: " << statement;
    if (!query.exec() || !query.next()) {
        qCDebug(lcRuntime) << "User filter error - " << query.lastError().text();
        return QString();
    }

    const QVariant condition = query.value(0);
    if (!condition.isNull())
        return QStringLiteral("( %1 )").arg(condition.toString());
    query.finish();

    // No rule gives NULL. A stored filter without rules has no condition: every contact passes.
    // A name that is not stored (a filter deleted since it was chosen) selects nothing, as a
    // filter that cannot be read does: an export must never widen to the whole log.
    QSqlQuery exists;
    if (!exists.prepare(QStringLiteral("SELECT 1 FROM qso_filters WHERE filter_name = :filterName"))) {
        qCWarning(lcRuntime) << "Cannot prepare select statement" << exists.lastError().text();
        return QString();
    }
    exists.bindValue(QStringLiteral(":filterName"), filterName);
    if (!exists.exec()) {
        qCDebug(lcRuntime) << "User filter error - " << exists.lastError().text();
        return QString();
    }
    if (exists.next())
        return QStringLiteral("(1 = 1)");
    qCWarning(lcRuntime) << "User filter not found - " << filterName << "- it selects no contact";
    return QStringLiteral("(1 = 0)");
}
