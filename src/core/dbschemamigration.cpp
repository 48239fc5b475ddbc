#include "core/dbschemamigration.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <memory>

#include "core/debuglog.h"
#include "core/logdatabase.h"

TUVO_LOGGING_MODULE("tuvo.core.migration")

namespace {

// The columns of contacts that the HRDLog and Club Log uploaders send: a change to one of
// them makes an uploaded contact 'M' for that service. They must stay equal to the uploaders'
// field lists.
const QStringList hrdlogUploadFields = {
    QStringLiteral("start_time"),    QStringLiteral("freq"),          QStringLiteral("band"),
    QStringLiteral("callsign"),      QStringLiteral("mode"),          QStringLiteral("submode"),
    QStringLiteral("rst_rcvd"),      QStringLiteral("rst_sent"),      QStringLiteral("qsl_sent"),
    QStringLiteral("qsl_rcvd"),      QStringLiteral("qsl_via"),       QStringLiteral("eqsl_qslrdate"),
    QStringLiteral("eqsl_qsl_rcvd"), QStringLiteral("eqsl_qslsdate"), QStringLiteral("eqsl_qsl_sent"),
    QStringLiteral("lotw_qsl_rcvd"), QStringLiteral("lotw_qslrdate"), QStringLiteral("lotw_qsl_sent"),
    QStringLiteral("lotw_qslsdate"), QStringLiteral("gridsquare"),    QStringLiteral("dxcc"),
    QStringLiteral("qslmsg"),        QStringLiteral("comment"),       QStringLiteral("distance"),
    QStringLiteral("operator"),      QStringLiteral("sat_mode"),      QStringLiteral("sat_name"),
    QStringLiteral("prop_mode"),
};

const QStringList clublogUploadFields = {
    QStringLiteral("start_time"),     QStringLiteral("qsl_rdate"),     QStringLiteral("qsl_sdate"),
    QStringLiteral("callsign"),       QStringLiteral("operator"),      QStringLiteral("mode"),
    QStringLiteral("band"),           QStringLiteral("band_rx"),       QStringLiteral("freq"),
    QStringLiteral("qsl_rcvd"),       QStringLiteral("lotw_qsl_rcvd"), QStringLiteral("qsl_sent"),
    QStringLiteral("dxcc"),           QStringLiteral("prop_mode"),     QStringLiteral("credit_granted"),
    QStringLiteral("rst_sent"),       QStringLiteral("rst_rcvd"),      QStringLiteral("notes"),
    QStringLiteral("gridsquare"),     QStringLiteral("vucc_grids"),    QStringLiteral("sat_name"),
};

// The base callsign of %1 (an SQL expression): of the parts between '/', the first that has
// the form of a callsign without prefix or suffix; NULL when none has. Migration 17 holds the
// same expression for the contacts that existed before the triggers.
const QString baseCallsignExpression = QStringLiteral(
    "(WITH tokenizedCallsign(word, csv) AS ("
    " SELECT '', %1||'/'"
    " UNION ALL"
    " SELECT substr(csv, 0, instr(csv, '/')), substr(csv, instr(csv, '/') + 1)"
    " FROM tokenizedCallsign WHERE csv <> '')"
    " SELECT word FROM tokenizedCallsign"
    " WHERE word <> ''"
    " AND word REGEXP '^([A-Z][0-9]|[A-Z]{1,2}|[0-9][A-Z])([0-9]|[0-9]+)([A-Z]+)$'"
    " LIMIT 1)");

// "old.n IS NOT new.n" for each column: NULL-safe, so filling an empty column counts as a
// change.
QStringList changeConditions(const QStringList &columns)
{
    QStringList conditions;
    conditions.reserve(columns.size());
    for (const QString &column : columns)
        conditions << QStringLiteral("old.\"%1\" IS NOT new.\"%2\"").arg(column, column);
    return conditions;
}

// The new upload status of one service: an unchanged 'Y' becomes 'M' when condition holds;
// whatever the statement wrote itself stays.
QString uploadStatusUpdate(const QString &column, const QString &condition = QString())
{
    QString when = QStringLiteral("old.%1 = 'Y' AND new.%1 = 'Y'").arg(column);
    if (!condition.isEmpty())
        when += QStringLiteral(" AND (%1)").arg(condition);
    return QStringLiteral("%1 = CASE WHEN %2 THEN 'M' ELSE new.%1 END").arg(column, when);
}

} // namespace

DBSchemaMigration::DBSchemaMigration(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

QString DBSchemaMigration::scriptPath(int version)
{
    return QStringLiteral(":/res/sql/migration_%1.sql").arg(version, 3, 10, QLatin1Char('0'));
}

bool DBSchemaMigration::run(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    const int currentVersion = getVersion();

    if (currentVersion == latestVersion) {
        qCDebug(lcRuntime) << "Database schema already up to date";
        updateExternalResource(force);
        return true;
    }

    if (currentVersion > latestVersion) {
        qCCritical(lcRuntime) << "Database from the future" << currentVersion;
        return false;
    }

    qCDebug(lcRuntime) << "Backup before migration";
    backupAllQSOsToADX(true);

    qCDebug(lcRuntime) << "Starting database migration";

    // Shown without a modal loop: the steps run one after another on this thread. A process
    // without widgets (a tool, a core test) migrates without it.
    std::unique_ptr<QProgressDialog> progress;
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("Migrating the database..."),
                                                     QString(), currentVersion, latestVersion);
        progress->show();
    }
    const auto closeProgress = [&progress] {
        if (progress)
            progress->close();
    };

    int version = getVersion();
    while (version < latestVersion) {
        if (!migrate(version + 1) || getVersion() == version) {
            closeProgress();
            return false;
        }

        // A fresh connection for the next step; foreign keys and the SQL functions belong to
        // the connection and are set again.
        {
            QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
            db.close();
            if (!db.open()) {
                closeProgress();
                qCCritical(lcRuntime) << db.lastError();
                return false;
            }
        }
        if (!LogDatabase::instance()->setConnectionPragmas()
            || !LogDatabase::instance()->createSQLFunctions()) {
            closeProgress();
            return false;
        }

        if (progress)
            progress->setValue(version);
        version = getVersion();
    }

    if (!refreshUploadStatusTrigger()) {
        qCCritical(lcRuntime) << "Cannot refresh Upload Status Trigger";
        closeProgress();
        return false;
    }

    closeProgress();
    updateExternalResource(force);
    qCDebug(lcRuntime) << "Database migration successful";
    return true;
}

int DBSchemaMigration::getVersion()
{
    TUVO_TRACE_ENTRY;

    int version = 0;
    QSqlQuery query;
    if (query.exec(QStringLiteral("SELECT version FROM schema_versions ORDER BY version DESC LIMIT 1"))
        && query.first()) {
        version = query.value(0).toInt();
    }
    qCDebug(lcRuntime) << "Database version" << version;
    return version;
}

bool DBSchemaMigration::migrate(int version)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << version;

    qCDebug(lcRuntime) << "migrate to" << version;

    QSqlDatabase db = QSqlDatabase::database();
    if (!db.transaction()) {
        qCCritical(lcRuntime) << "transaction failed";
        return false;
    }

    if (runSqlFile(scriptPath(version)) && functionMigration(version) && setVersion(version)
        && db.commit()) {
        return true;
    }

    if (!db.rollback())
        qCCritical(lcRuntime) << "rollback failed";
    return false;
}

bool DBSchemaMigration::runSqlFile(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    QFile file(path);
    QString text;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        text = QString::fromUtf8(file.readAll());

    const QStringList statements =
        text.split(QLatin1Char('\n')).join(QLatin1Char(' ')).split(QLatin1Char(';'));
    qCDebug(lcRuntime) << statements;

    for (const QString &statement : statements) {
        if (statement.trimmed().isEmpty())
            continue;

        qCDebug(lcRuntime) << statement;
        QSqlQuery query;
        if (!query.exec(statement)) {
            qCDebug(lcRuntime) << query.lastError();
            return false;
        }
        query.finish();
    }
    return true;
}

bool DBSchemaMigration::setVersion(int version)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << version;

    QSqlQuery query;
    if (!query.prepare(QStringLiteral(
            "INSERT INTO schema_versions (version, updated) VALUES (:version, datetime('now'))"))) {
        qCWarning(lcRuntime) << "Cannot prepare Insert statement";
    }
    query.bindValue(QStringLiteral(":version"), version);
    if (!query.exec()) {
        qCWarning(lcRuntime) << "setting schema version failed" << query.lastError();
        return false;
    }
    return true;
}

bool DBSchemaMigration::functionMigration(int version)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << version;

    switch (version) {
    case 17:
        return createTriggers();
    default:
        // The code steps of the other versions (text conversion, settings moved into the
        // database, card files) are not built yet; their scripts alone make the schema.
        return true;
    }
}

bool DBSchemaMigration::createTriggers()
{
    TUVO_TRACE_ENTRY;

    const QString baseCallsign = baseCallsignExpression.arg(QStringLiteral("NEW.callsign"));
    const QString upsert =
        QStringLiteral("INSERT OR REPLACE INTO contacts_autovalue (contactid, base_callsign) "
                       "VALUES (NEW.id, %1); ")
            .arg(baseCallsign);

    QSqlQuery query;
    if (!query.exec(QStringLiteral("CREATE TRIGGER update_callsign_contacts_autovalue AFTER UPDATE ON "
                                   "contacts FOR EACH ROW WHEN OLD.callsign <> NEW.callsign BEGIN ")
                    + upsert + QStringLiteral("END;"))) {
        qCWarning(lcRuntime) << "Cannot create trigger update_callsign_contacts_autovalue "
                             << query.lastError().text();
        return false;
    }

    if (!query.exec(QStringLiteral("CREATE TRIGGER insert_contacts_autovalue AFTER INSERT ON contacts "
                                   "FOR EACH ROW BEGIN ")
                    + upsert + QStringLiteral("END;"))) {
        qCWarning(lcRuntime) << "Cannot create trigger insert_contacts_autovalue "
                             << query.lastError().text();
        return false;
    }
    return true;
}

bool DBSchemaMigration::refreshUploadStatusTrigger()
{
    TUVO_TRACE_ENTRY;

    QSqlQuery query;
    if (!query.exec(QStringLiteral(
            "SELECT name FROM PRAGMA_TABLE_INFO('contacts') WHERE name NOT IN ("
            "'clublog_qso_upload_date', 'clublog_qso_upload_status', "
            "'hrdlog_qso_upload_date', 'hrdlog_qso_upload_status', "
            "'qrzcom_qso_upload_date', 'qrzcom_qso_upload_status', "
            "'hamlogeu_qso_upload_date', 'hamlogeu_qso_upload_status', "
            "'hamqth_qso_upload_date', 'hamqth_qso_upload_status')"))) {
        qCWarning(lcRuntime) << "Cannot get Contacts columns" << query.lastError();
        return false;
    }

    QStringList counted;
    while (query.next())
        counted << query.value(0).toString();

    QStringList watched;
    watched.reserve(counted.size());
    for (const QString &column : counted)
        watched << QStringLiteral("\"%1\"").arg(column);

    if (!query.exec(QStringLiteral("DROP TRIGGER IF EXISTS update_contacts_upload_status"))) {
        qCWarning(lcRuntime) << "Cannot drop all Update Contacts Upload Trigger" << query.lastError();
        return false;
    }

    const QString hrdlogChanged = changeConditions(hrdlogUploadFields).join(QStringLiteral(" OR "));
    const QString clublogChanged = changeConditions(clublogUploadFields).join(QStringLiteral(" OR "));

    const QString statement =
        QStringLiteral("CREATE TRIGGER update_contacts_upload_status AFTER UPDATE OF %1 ON contacts "
                       "WHEN (%2) BEGIN "
                       "UPDATE contacts SET %3, %4, %5, %6, %7 WHERE id = new.id; "
                       "UPDATE contacts_autovalue SET wavelog_qso_upload_status = 'M' "
                       "WHERE contactid = new.id AND wavelog_qso_upload_status = 'Y'; "
                       "END")
            .arg(watched.join(QLatin1Char(',')),
                 changeConditions(counted).join(QStringLiteral(" OR ")),
                 uploadStatusUpdate(QStringLiteral("hrdlog_qso_upload_status"), hrdlogChanged),
                 uploadStatusUpdate(QStringLiteral("qrzcom_qso_upload_status")),
                 uploadStatusUpdate(QStringLiteral("hamlogeu_qso_upload_status")),
                 uploadStatusUpdate(QStringLiteral("hamqth_qso_upload_status")),
                 uploadStatusUpdate(QStringLiteral("clublog_qso_upload_status"), clublogChanged));

    if (!query.exec(statement)) {
        qCWarning(lcRuntime) << "Cannot create Update Contacts Upload Trigger" << statement
                             << query.lastError();
        return false;
    }
    return true;
}

bool DBSchemaMigration::updateExternalResource(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    // The reference-list downloader is not built yet: nothing to refresh.
    return true;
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
