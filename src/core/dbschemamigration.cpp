#include "core/dbschemamigration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>
#include <memory>

#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/operatornotice.h"
#include "core/uploadedfields.h"

TUVO_LOGGING_MODULE("tuvo.core.migration")

namespace {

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

bool listRefreshEnabled = true;
// Set when the program is told to end while it starts: the refresh under way fetches no further
// list and warns of nothing.
bool listRefreshStopped = false;

DBSchemaMigration::Hooks &hooks()
{
    static DBSchemaMigration::Hooks installed;
    return installed;
}

// Indexes no migration script holds, made after every migration run:
// - the own callsigns of the log and the locators used with each are listed whenever the export
//   dialog opens: this index answers that without reading every row of a large log;
// - the DXCC status of a spot or decode reads, per entity, only these columns: with them in one
//   index the first status of a busy entity reads the index instead of thousands of rows.
bool createLookupIndexes()
{
    static const char *const statements[] = {
        "CREATE INDEX IF NOT EXISTS contacts_station_callsign_idx "
        "ON contacts (station_callsign, my_gridsquare)",
        "CREATE INDEX IF NOT EXISTS contacts_dxcc_status_idx "
        "ON contacts (dxcc, band, mode, qsl_rcvd, lotw_qsl_rcvd, eqsl_qsl_rcvd, my_dxcc)",
    };
    for (const char *statement : statements) {
        QSqlQuery query;
        if (!query.exec(QString::fromLatin1(statement))) {
            qCCritical(lcRuntime) << "Cannot create a lookup index" << query.lastError().text();
            return false;
        }
    }
    return true;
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

    // The steps write settings in SQL, behind the store's back (step 36 rewrites one): what
    // the store cached before may be wrong after the run, whichever way it ends.
    const auto forgetCachedSettings = qScopeGuard([] { LogParam::clearCache(); });

    const int currentVersion = getVersion();
    if (currentVersion == unreadableVersion)
        return false;

    if (currentVersion == latestVersion) {
        qCDebug(lcRuntime) << "Database schema already up to date";
        // A log brought to this version before the indexes existed gets them now; they only
        // make lookups faster, so a log that cannot take them still opens.
        createLookupIndexes();
        if (listRefreshEnabled)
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
    std::unique_ptr<OperatorNotice::Progress> progress =
        OperatorNotice::startProgress(QStringLiteral("Migrating the database..."), currentVersion, latestVersion);
    const auto closeProgress = [&progress] { progress.reset(); };

    int version = currentVersion;
    while (version < latestVersion) {
        if (!migrate(version + 1) || getVersion() <= version) {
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
        if (version == unreadableVersion) {
            closeProgress();
            return false;
        }
    }

    if (!refreshUploadStatusTrigger()) {
        qCCritical(lcRuntime) << "Cannot refresh Upload Status Trigger";
        closeProgress();
        return false;
    }
    if (!createLookupIndexes()) {
        closeProgress();
        return false;
    }

    closeProgress();
    if (listRefreshEnabled)
        updateExternalResource(force);
    qCDebug(lcRuntime) << "Database migration successful";
    return true;
}

int DBSchemaMigration::getVersion()
{
    TUVO_TRACE_ENTRY;

    // A database without the table is a new one. One whose table cannot be read is not at
    // version 0: the steps from 1 on would run over a real log.
    QSqlQuery query;
    if (!query.exec(QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'schema_versions'"))
        || !query.next()) {
        qCCritical(lcRuntime) << "Cannot read the schema of the log:" << query.lastError().text();
        return unreadableVersion;
    }
    if (query.value(0).toInt() == 0) {
        qCDebug(lcRuntime) << "Database version 0: no schema yet";
        return 0;
    }
    if (!query.exec(QStringLiteral("SELECT version FROM schema_versions ORDER BY version DESC LIMIT 1"))) {
        qCCritical(lcRuntime) << "Cannot read the schema version of the log:" << query.lastError().text();
        return unreadableVersion;
    }
    int version = 0;
    if (query.next()) {
        version = query.value(0).toInt();
    } else if (query.lastError().isValid()) {
        qCCritical(lcRuntime) << "Cannot read the schema version of the log:" << query.lastError().text();
        return unreadableVersion;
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

    const QString hrdlogChanged = changeConditions(UploadedFields::hrdLog()).join(QStringLiteral(" OR "));
    const QString clublogChanged = changeConditions(UploadedFields::clubLog()).join(QStringLiteral(" OR "));

    // Only a status that is 'Y' can change, and a contact has none most of the time: the
    // inner update is then skipped, where it would write the whole row again unchanged (a QSL
    // run marks tens of thousands of contacts at once).
    const QString statement =
        QStringLiteral("CREATE TRIGGER update_contacts_upload_status AFTER UPDATE OF %1 ON contacts "
                       "WHEN (%2) BEGIN "
                       "UPDATE contacts SET %3, %4, %5, %6, %7 WHERE id = new.id AND 'Y' IN ("
                       "new.hrdlog_qso_upload_status, new.qrzcom_qso_upload_status, "
                       "new.hamlogeu_qso_upload_status, new.hamqth_qso_upload_status, "
                       "new.clublog_qso_upload_status); "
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

void DBSchemaMigration::setListRefreshEnabled(bool enabled)
{
    listRefreshEnabled = enabled;
}

void DBSchemaMigration::stopListRefresh()
{
    listRefreshEnabled = false;
    listRefreshStopped = true;
}

bool DBSchemaMigration::isListRefreshStopped()
{
    return listRefreshStopped;
}

void DBSchemaMigration::setHooks(Hooks installed)
{
    hooks() = std::move(installed);
}

bool DBSchemaMigration::updateExternalResource(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    if (!hooks().refreshLists) {
        qCDebug(lcRuntime) << "No list refresh installed - reference lists are not refreshed";
        return true;
    }
    return hooks().refreshLists(force);
}

bool DBSchemaMigration::backupAllQSOsToADX(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    if (!hooks().backup) {
        qCDebug(lcRuntime) << "No backup installed - none is written";
        return true;
    }
    return hooks().backup(force);
}

QList<DBSchemaMigration::Entity> DBSchemaMigration::lookupEntities(const QStringList &callsigns)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsigns;

    if (hooks().entities)
        return hooks().entities(callsigns);
    // An empty callsign has no country to look up.
    if (std::all_of(callsigns.cbegin(), callsigns.cend(), [](const QString &callsign) { return callsign.isEmpty(); }))
        return QList<Entity>(callsigns.size());
    qCCritical(lcRuntime) << "No country lookup installed - the step cannot fill in countries";
    return {};
}

#include "moc_dbschemamigration.cpp"
