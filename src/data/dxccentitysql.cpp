#include "data/dxccentitysql.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "core/debuglog.h"
#include "data/sqltext.h"

TUVO_LOGGING_MODULE("tuvo.data.dxccentitysql")

namespace {

// The entity numbers of the country file shipped with the program: every current entity.
QSet<int> currentEntities()
{
    QSet<int> ids;
    QFile file(QStringLiteral(":/res/data/cty.csv"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcRuntime) << "Cannot open the shipped country file";
        return ids;
    }
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().split(',');
        // A line whose prefix begins with "*" is no entity of its own.
        if (fields.size() >= 3 && !fields.at(0).startsWith('*'))
            ids.insert(fields.at(2).toInt());
    }
    return ids;
}

// The compiled-in entity list as one VALUES clause: (id, 'name', deleted) rows.
QString compiledInValues()
{
    QFile file(QStringLiteral(":/res/data/dxcc.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcRuntime) << "Cannot open the compiled-in entity list";
        return QString();
    }
    const QSet<int> current = currentEntities();
    QStringList rows;
    const QJsonArray entities = QJsonDocument::fromJson(file.readAll()).array();
    for (const QJsonValue &value : entities) {
        const QJsonObject entity = value.toObject();
        const int id = entity.value(QLatin1String("id")).toInt();
        if (id <= 0)
            continue;
        rows << QStringLiteral("(%1,'%2',%3)")
                    .arg(id)
                    .arg(sqlText(entity.value(QLatin1String("name")).toString()))
                    .arg(current.contains(id) ? 0 : 1);
    }
    return rows.isEmpty() ? QString() : QStringLiteral("VALUES ") + rows.join(u',');
}

} // namespace

QString DxccEntitySql::table(Names preferred)
{
    static const QString values = compiledInValues();

    const QString clubLog = QStringLiteral("SELECT id, name, prefix, deleted, cont FROM dxcc_entities_clublog");
    const QString countryFile = QStringLiteral("SELECT id, name, prefix, 0 AS deleted, cont FROM dxcc_entities_oskv");
    const bool clubLogFirst = preferred == Names::ClubLog;
    // A downloaded list is whole or empty: the other one stands in only while it is empty.
    QString sql = QStringLiteral("(") + (clubLogFirst ? clubLog : countryFile) + QStringLiteral(" UNION ALL ")
                  + (clubLogFirst ? countryFile : clubLog) + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM ")
                  + (clubLogFirst ? QStringLiteral("dxcc_entities_clublog") : QStringLiteral("dxcc_entities_oskv"))
                  + u')';
    // Club Log's list holds deleted entities too; without it the compiled-in list gives what the
    // country file lacks: the deleted entities, or every entity before any list was loaded.
    if (!values.isEmpty()) {
        sql += QStringLiteral(" UNION ALL SELECT column1, column2, NULL, column3, NULL FROM (") + values
               + QStringLiteral(") WHERE NOT EXISTS (SELECT 1 FROM dxcc_entities_clublog)"
                                " AND column1 NOT IN (SELECT id FROM dxcc_entities_oskv)");
    }
    return sql + u')';
}
