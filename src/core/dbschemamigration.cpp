#include "core/dbschemamigration.h"

#include <QFile>
#include <QSqlQuery>

#include "core/debuglog.h"
#include "core/logdatabase.h"

TUVO_LOGGING_MODULE("tuvo.core.migration")

DBSchemaMigration::DBSchemaMigration(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

bool DBSchemaMigration::run(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    const int version = getVersion();
    if (version > latestVersion) {
        qCritical() << "Database from the future" << version;
        return false;
    }
    return true;
}

int DBSchemaMigration::getVersion()
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    if (query.exec(QStringLiteral("SELECT version FROM schema_versions ORDER BY version DESC LIMIT 1"))
        && query.first()) {
        const int version = query.value(0).toInt();
        qCDebug(lcRuntime) << "Database version" << version;
        return version;
    }
    return 0;
}

bool DBSchemaMigration::backupAllQSOsToADX(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    const QString fileName = QStringLiteral("tuvo_backup_%1.adx")
                                 .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    QFile file(LogDatabase::dataDir().filePath(fileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcRuntime) << "Cannot open backup file" << file.fileName();
        return false;
    }
    const QByteArray document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ADX>\n <RECORDS/>\n</ADX>\n";
    return file.write(document) == document.size() && file.flush();
}
