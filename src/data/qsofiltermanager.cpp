/*
 * Keeps named user QSO filters in qso_filters (name and matching type) and qso_filter_rules, lists
 * and reads them, and turns one into a SQL condition. A process-wide instance from instance()
 * holds three prepared write statements, which are prepared again when the default connection's
 * driver changes. save and remove run their steps through LogWriteTransaction::store via store(),
 * which clears m_lastError first and copies it into the outcome when a step refused.
 * getWhereClause lets the database build the condition text from the stored rules, the operator
 * and matching-type tables and the contacts schema; userFilterCondition wraps it so that it never
 * returns an empty string.
 */
#include "data/qsofiltermanager.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/debuglog.h"
#include "core/sqllistmodel.h"

TUVO_LOGGING_MODULE("tuvo.core.qsofiltermanager")

QSOFilterManager *QSOFilterManager::instance()
{
    // The instance is constructed on the first call. Its constructor prepares the write statements
    // on whatever the default connection is at that moment; later connection changes are handled
    // in writeFilter.
    static QSOFilterManager manager;
    return &manager;
}

QSOFilterManager::QSOFilterManager()
{
    TUVO_TRACE_ENTRY;
    prepareStatements();
}

// Replaces all three statements with fresh queries on the current default connection.
// statementsPrepared is set first and any prepare failure clears it, so it is true only when all
// three prepared.
void QSOFilterManager::prepareStatements()
{
    insertRuleStmt = std::make_unique<QSqlQuery>();
    insertFilterStmt = std::make_unique<QSqlQuery>();
    deleteFilterStmt = std::make_unique<QSqlQuery>();
    statementsPrepared = true;
    if (!insertRuleStmt->prepare(QStringLiteral(
            "INSERT INTO qso_filter_rules(filter_name, table_field_index, operator_id, value) "
            "VALUES (:filterName, :tableFieldIndex, :operatorID, :valueString)"))) {
        qCWarning(lcRuntime) << "Cannot prepare insertRuleStmt" << insertRuleStmt->lastError().text();
        statementsPrepared = false;
    }
    // The upsert keeps an existing filter row and only updates its matching type, so saving under
    // an existing name does not delete that row.
    if (!insertFilterStmt->prepare(QStringLiteral(
            "INSERT INTO qso_filters (filter_name, matching_type) VALUES (:filterName, :matchingType) "
            "ON CONFLICT(filter_name) DO UPDATE SET matching_type = :matchingType WHERE filter_name = :filterName"))) {
        qCWarning(lcRuntime) << "Cannot prepare insertFilterStmt" << insertFilterStmt->lastError().text();
        statementsPrepared = false;
    }
    // Deletes only the rules, not the filter row; writeFilter pairs it with the upsert to replace
    // the whole rule set.
    if (!deleteFilterStmt->prepare(QStringLiteral("DELETE FROM qso_filter_rules WHERE filter_name = :filterName"))) {
        qCWarning(lcRuntime) << "Cannot prepare deleteFilterStmt" << deleteFilterStmt->lastError().text();
        statementsPrepared = false;
    }
}

QSOFilterManager::~QSOFilterManager() = default;

// Builds a list model from this query with the given placeholder. The order uses the LOCALEAWARE
// collation, unlike getFilterList, which sorts by plain filter_name.
SqlListModel *QSOFilterManager::QSOFilterModel(const QString &placeholder, QObject *parent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << placeholder;

    return new SqlListModel(
        QStringLiteral("SELECT filter_name FROM qso_filters ORDER BY filter_name COLLATE LOCALEAWARE ASC"),
        placeholder, parent);
}

// An empty list is returned both when there are no filters and when prepare or exec fails.
QStringList QSOFilterManager::getFilterList() const
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    if (!query.prepare(QStringLiteral("SELECT filter_name FROM qso_filters ORDER BY filter_name"))) {
        qCWarning(lcRuntime) << "Cannot prepare select statement" << query.lastError().text();
        return {};
    }
    if (!query.exec()) {
        qCInfo(lcRuntime) << "Cannot get filters names from DB" << query.lastError().text();
        return {};
    }
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// Joins each rule to its filter row, so matching_type repeats on every row and the last one read
// is kept. A failed prepare or exec returns a filter with an empty name. A name that is not
// stored, or a stored filter with no rules, returns that name with no rules and the default
// matchingType 0.
QSOFilter QSOFilterManager::getFilter(const QString &filterName) const
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filterName;

    QSOFilter filter;
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("SELECT matching_type, table_field_index, operator_id, value "
                                      "FROM qso_filter_rules r, qso_filters f "
                                      "WHERE f.filter_name = :filter       AND f.filter_name = r.filter_name"))) {
        qCWarning(lcRuntime) << "Cannot prepare select statement" << query.lastError().text();
        return filter;
    }
    query.bindValue(QStringLiteral(":filter"), filterName);
    if (!query.exec()) {
        qCDebug(lcRuntime) << "SQL execution error: " << query.lastError().text();
        return filter;
    }

    filter.filterName = filterName;
    while (query.next()) {
        filter.matchingType = query.value(0).toInt();
        QSOFilterRule rule;
        rule.tableFieldIndex = query.value(1).toInt();
        rule.operatorId = query.value(2).toInt();
        rule.value = query.value(3).toString();
        filter.rules.append(rule);
    }
    return filter;
}

LogWriteTransaction::Outcome QSOFilterManager::save(const QSOFilter &filter)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filter.filterName << filter.matchingType << filter.rules.size();

    // Runs writeFilter as the write step through store(), which fills errorText from m_lastError
    // when a step refused.
    return store([this, &filter] { return writeFilter(filter); });
}

// The steps run in this order: the filter row is upserted, its old rules are deleted, then
// filter.rules are inserted one by one. The stored rules therefore equal the given list,
// duplicates included. The first step that fails returns false, and the remaining steps are not
// run.
bool QSOFilterManager::writeFilter(const QSOFilter &filter)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filter.filterName << filter.matchingType << filter.rules.size();

    // The log opened anew (read-only, or writable again) is another connection: the statements
    // of the one that went would fail.
    if (statementsPrepared && insertRuleStmt->driver() != QSqlDatabase::database().driver())
        prepareStatements();
    // m_lastError is set here directly because failed() needs a query to read the error from.
    if (!statementsPrepared) {
        qCWarning(lcRuntime) << "Statements are not prepared - filter not saved";
        m_lastError = QStringLiteral("the filter statements could not be prepared");
        return false;
    }

    if (!replaceFilter(filter.filterName, filter.matchingType) || !deleteFilterRules(filter.filterName))
        return false;
    for (const QSOFilterRule &rule : filter.rules) {
        if (!insertFilterRule(filter.filterName, rule))
            return false;
    }
    return true;
}

LogWriteTransaction::Outcome QSOFilterManager::remove(const QString &filterName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filterName;

    // Uses the same store() wrapper as save, so errorText carries m_lastError when the delete step
    // refused.
    return store([this, &filterName] { return deleteFilter(filterName); });
}

// Deletes only the qso_filters row by name; an unknown name deletes nothing and still returns
// true.
bool QSOFilterManager::deleteFilter(const QString &filterName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filterName;

    QSqlQuery query;
    if (!query.prepare(QStringLiteral("DELETE FROM qso_filters WHERE filter_name = :filterName;")))
        return failed(query, "Cannot prepare delete statement");
    query.bindValue(QStringLiteral(":filterName"), filterName);
    if (!query.exec())
        return failed(query, "Cannot delete filter");
    return true;
}

// Keeps the reason for the caller's outcome, logs the driver's text and always returns false, so
// each step can end with return failed(...).
bool QSOFilterManager::failed(const QSqlQuery &query, const char *what)
{
    m_lastError = LogWriteTransaction::refusalReason(query.lastError());
    qCWarning(lcRuntime) << what << query.lastError().text();
    return false;
}

LogWriteTransaction::Outcome QSOFilterManager::store(const std::function<bool()> &writes)
{
    // Cleared first so that a reason left from an earlier call never ends up in this outcome.
    m_lastError.clear();
    LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(writes);
    // Refused by a step: the transaction knows only that a write of the set failed.
    if (!outcome.stored && !outcome.busy && outcome.errorText.isEmpty())
        outcome.errorText = m_lastError;
    return outcome;
}

bool QSOFilterManager::replaceFilter(const QString &filterName, int matchingType)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filterName << matchingType;

    // The statement object is reused; each call rebinds both values before exec.
    insertFilterStmt->bindValue(QStringLiteral(":filterName"), filterName);
    insertFilterStmt->bindValue(QStringLiteral(":matchingType"), matchingType);
    if (!insertFilterStmt->exec())
        return failed(*insertFilterStmt, "Cannot store the filter");
    return true;
}

bool QSOFilterManager::deleteFilterRules(const QString &filterName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filterName;

    deleteFilterStmt->bindValue(QStringLiteral(":filterName"), filterName);
    if (!deleteFilterStmt->exec())
        return failed(*deleteFilterStmt, "Cannot delete the filter's rules");
    return true;
}

bool QSOFilterManager::insertFilterRule(const QString &filterName, const QSOFilterRule &rule)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filterName << rule.tableFieldIndex << rule.operatorId << rule.value;

    insertRuleStmt->bindValue(QStringLiteral(":filterName"), filterName);
    insertRuleStmt->bindValue(QStringLiteral(":tableFieldIndex"), rule.tableFieldIndex);
    insertRuleStmt->bindValue(QStringLiteral(":operatorID"), rule.operatorId);
    // An empty value is bound as a null QVariant, so it is stored as NULL, the case getWhereClause
    // tests with r.value IS NULL.
    insertRuleStmt->bindValue(QStringLiteral(":valueString"),
                              rule.value.isEmpty() ? QVariant() : QVariant(rule.value));
    if (!insertRuleStmt->exec())
        return failed(*insertRuleStmt, "Cannot store a rule of the filter");
    return true;
}

// Returns the stored filter as one parenthesised condition, or an empty string when the prefix is
// rejected or a query fails. Example: prefix "c" and one AND rule on column band with operator "="
// and value "20m". The database yields "( c.band = ('20m') )", which is returned as "( ( c.band =
// ('20m') ) )". With OR and a second rule on mode, GROUP_CONCAT puts OR between the two pieces.
QString QSOFilterManager::getWhereClause(const QString &filterName, const QString &tablePrefix)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filterName << tablePrefix;

    // The prefix goes into the condition text, so it must be one plain identifier: "c" passes,
    // while "c.x" or "c;" returns an empty string.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!tablePrefix.isEmpty() && !identifier.match(tablePrefix).hasMatch()) {
        qCWarning(lcRuntime) << "Not a table name:" << tablePrefix;
        return QString();
    }
    // Column names get the prefix and a dot; with no prefix they stand bare.
    const QString columnPrefix = tablePrefix.isEmpty() ? QString() : tablePrefix + QLatin1Char('.');

    // The database builds the condition from its own tables: column names from the schema,
    // operators from the seeded operator table (only those known here), values through
    // quote(), which makes any text one SQL literal. An empty value is NULL: "IS (NULL)" for
    // equal and contains, "IS NOT (NULL)" for the others. In the patterns of contains and
    // starts with the value is taken literally: its "\", "%" and "_" are escaped with "\".
    const QString literalValue =
        QStringLiteral("replace(replace(replace(r.value, '\\', '\\\\'), '%', '\\%'), '_', '\\_')");
    // QString::arg fills both %1 places with literalValue; the other % signs are followed by a
    // quote, so arg leaves them alone. c.cid is the column's position in contacts, matched against
    // tableFieldIndex. Worked example: a contains rule with value 50%_x becomes the pattern
    // '%50\%\_x%' ESCAPE '\', which matches those characters literally. The GLOB line keeps only
    // column names made of letters, digits and underscores.
    const QString statement = QStringLiteral(
        "SELECT '(' || GROUP_CONCAT(' ' || COALESCE(:prefix, '') || c.name || ' ' || "
        "  CASE WHEN r.value IS NULL THEN "
        "         CASE WHEN o.sql_operator IN ('=', 'like') THEN 'IS' ELSE 'IS NOT' END "
        "       WHEN o.sql_operator = 'starts with' THEN 'like' "
        "       ELSE o.sql_operator END "
        "  || ' (' || "
        "  CASE WHEN r.value IS NULL THEN 'NULL' "
        "       WHEN o.sql_operator IN ('like', 'not like') THEN quote('%' || %1 || '%') "
        "       WHEN o.sql_operator = 'starts with' THEN quote(%1 || '%') "
        "       ELSE quote(r.value) END "
        "  || ') ' || "
        "  CASE WHEN r.value IS NOT NULL AND o.sql_operator IN ('like', 'not like', 'starts with') "
        "       THEN 'ESCAPE ''\\'' ' ELSE '' END, m.sql_operator) || ')' "
        "FROM qso_filters f, qso_filter_rules r, qso_filter_operators o, qso_filter_matching_types m, "
        "     PRAGMA_TABLE_INFO('contacts') c "
        "WHERE f.filter_name = :filterName "
        "      AND f.filter_name = r.filter_name "
        "      AND o.operator_id = r.operator_id "
        "      AND m.matching_id = f.matching_type "
        "      AND c.cid = r.table_field_index "
        "      AND o.sql_operator IN ('=', '<>', 'like', 'not like', '>', '<', 'starts with', 'regexp') "
        "      AND m.sql_operator IN ('AND', 'OR') "
        "      AND c.name NOT GLOB '*[^A-Za-z0-9_]*'")
                                  .arg(literalValue);

    QSqlQuery query;
    if (!query.prepare(statement)) {
        qCWarning(lcRuntime) << "Cannot prepare select statement" << query.lastError().text();
        return QString();
    }
    // An empty prefix may reach SQLite as NULL, which COALESCE(:prefix, '') turns into nothing.
    query.bindValue(QStringLiteral(":prefix"), columnPrefix);
    query.bindValue(QStringLiteral(":filterName"), filterName);
    qCDebug(lcRuntime) << "User filter SQL: " << statement;
    // The aggregate yields one row even when no rule joins, so a missing row or a failed exec
    // means an error and returns an empty string.
    if (!query.exec() || !query.next()) {
        qCDebug(lcRuntime) << "User filter error - " << query.lastError().text();
        return QString();
    }

    const QVariant condition = query.value(0);
    // GROUP_CONCAT over no rows is NULL, and concatenating NULL stays NULL, so a non-null value
    // means at least one rule joined.
    if (!condition.isNull())
        return QStringLiteral("( %1 )").arg(condition.toString());
    // finish() releases the first result before the existence query runs.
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

// readable, when given, is false only when getWhereClause returned empty, that is, for a rejected
// prefix or a failed query. An unknown filter name already comes back as "(1 = 0)" and so counts
// as readable.
QString QSOFilterManager::userFilterCondition(const QString &filterName, const QString &tablePrefix,
                                              const QLoggingCategory &category, bool *readable)
{
    const QString clause = getWhereClause(filterName, tablePrefix);
    if (readable)
        *readable = !clause.isEmpty();
    if (!clause.isEmpty())
        return clause;
    // A bare "AND" would break the caller's statement and empty its view without a word; what
    // the filter would have left out must not be taken in either.
    qCWarning(category) << "Cannot read the user filter" << filterName << "- no contact is selected";
    return QStringLiteral("(1 = 0)");
}

#include "moc_qsofiltermanager.cpp"
