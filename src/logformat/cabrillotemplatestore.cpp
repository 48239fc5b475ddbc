/*
 * Reads the Cabrillo templates and their QSO-line columns from the tables cabrillo_templates and
 * cabrillo_template_columns with QSqlQuery on the default connection. templateList and
 * templateInfo select the same four columns in the same order and share templateFromRow to turn a
 * row into a TemplateInfo. Every failure ends in an empty list or a default TemplateInfo, never an
 * error value, so callers can tell failure only by emptiness or an id of -1.
 */
#include "logformat/cabrillotemplatestore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.logformat.cabrilloformat")

namespace {

// Reads by position, not by name: indexes 0 to 3 must match the order of the SELECT lists in
// templateList and templateInfo.
CabrilloTemplateStore::TemplateInfo templateFromRow(const QSqlQuery &query)
{
    CabrilloTemplateStore::TemplateInfo info;
    info.id = query.value(0).toInt();
    info.name = query.value(1).toString();
    info.contestNameForHeader = query.value(2).toString();
    info.defaultCategoryMode = query.value(3).toString();
    return info;
}

} // namespace

QList<CabrilloTemplateStore::TemplateInfo> CabrilloTemplateStore::templateList()
{
    TUVO_TRACE_ENTRY;

    QList<TemplateInfo> templates;
    QSqlQuery query;
    // A failed query gives an empty list with no warning, the same result as an empty table.
    if (!query.exec(QStringLiteral("SELECT id, name, contest_name_for_header, default_category_mode "
                                   "FROM cabrillo_templates ORDER BY name")))
        return templates;
    while (query.next())
        templates.append(templateFromRow(query));
    return templates;
}

CabrilloTemplateStore::TemplateInfo CabrilloTemplateStore::templateInfo(int templateId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << templateId;

    QSqlQuery query;
    if (!query.prepare(QStringLiteral("SELECT id, name, contest_name_for_header, default_category_mode "
                                      "FROM cabrillo_templates WHERE id = :id"))) {
        qCWarning(lcRuntime) << "Cannot prepare template query -" << query.lastError().text();
        return TemplateInfo();
    }
    query.bindValue(QStringLiteral(":id"), templateId);
    // An unknown id is no error for exec: the query runs and next() finds no row, so a missing
    // template and a failed query both return the default TemplateInfo with id -1.
    if (!query.exec() || !query.next()) {
        qCWarning(lcRuntime) << "Template not found:" << templateId;
        return TemplateInfo();
    }
    return templateFromRow(query);
}

QList<CabrilloTemplateStore::ColumnDef> CabrilloTemplateStore::loadTemplateColumns(int templateId)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << templateId;

    QList<ColumnDef> columns;
    QSqlQuery query;
    if (!query.prepare(QStringLiteral("SELECT position, db_field, width, formatter, label "
                                      "FROM cabrillo_template_columns WHERE template_id = :tid "
                                      "ORDER BY position"))) {
        qCWarning(lcRuntime) << "Cannot prepare template column query -" << query.lastError().text();
        return columns;
    }
    query.bindValue(QStringLiteral(":tid"), templateId);
    // An id without columns passes exec and yields an empty list without any warning.
    if (!query.exec()) {
        qCWarning(lcRuntime) << "Cannot read template columns -" << query.lastError().text();
        return columns;
    }
    while (query.next()) {
        ColumnDef column;
        column.position = query.value(0).toInt();
        column.dbField = query.value(1).toString();
        column.width = query.value(2).toInt();
        column.formatter = query.value(3).toString();
        column.label = query.value(4).toString();
        columns.append(column);
    }
    return columns;
}
