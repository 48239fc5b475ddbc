#include "core/dbschemamigration.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTextStream>

#include <memory>

#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "logformat/adxformat.h"
#include "service/clublog/clubloguploader.h"
#include "service/hrdlog/hrdlogbase.h"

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

// The reference lists of the start-up refresh, in their order, with the names shown.
struct RefreshedList
{
    LOVDownloader::SourceType type;
    const char *name;
};
const RefreshedList refreshedLists[] = {
    {LOVDownloader::CTY, QT_TRANSLATE_NOOP("DBSchemaMigration", "DXCC Entities")},
    {LOVDownloader::CLUBLOGCTY, QT_TRANSLATE_NOOP("DBSchemaMigration", "Clublog CTY.XML")},
    {LOVDownloader::SATLIST, QT_TRANSLATE_NOOP("DBSchemaMigration", "Sats Info")},
    {LOVDownloader::SOTASUMMITS, QT_TRANSLATE_NOOP("DBSchemaMigration", "SOTA Summits")},
    {LOVDownloader::WWFFDIRECTORY, QT_TRANSLATE_NOOP("DBSchemaMigration", "WWFF Records")},
    {LOVDownloader::IOTALIST, QT_TRANSLATE_NOOP("DBSchemaMigration", "IOTA Records")},
    {LOVDownloader::POTADIRECTORY, QT_TRANSLATE_NOOP("DBSchemaMigration", "POTA Records")},
    {LOVDownloader::MEMBERSHIPCONTENTLIST, QT_TRANSLATE_NOOP("DBSchemaMigration", "Membership Directory Records")},
};

// An unforced backup is due once the last one is this old.
constexpr int backupIntervalDays = 7;
// Older backups kept beside the new one.
constexpr qsizetype backupsKept = 10;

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

    const QString hrdlogChanged = changeConditions(HRDLogBase::uploadedFields()).join(QStringLiteral(" OR "));
    const QString clublogChanged = changeConditions(ClubLogUploader::uploadedFields).join(QStringLiteral(" OR "));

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

bool DBSchemaMigration::updateExternalResource(bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force;

    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCDebug(lcRuntime) << "No widgets - reference lists are not refreshed";
        return true;
    }

    LOVDownloader downloader;
    QProgressDialog dialog;

    connect(&downloader, &LOVDownloader::processingSize, &dialog,
            [&dialog](qlonglong size) { dialog.setMaximum(int(qMin<qlonglong>(size, INT_MAX))); });
    connect(&downloader, &LOVDownloader::progress, &dialog,
            [&dialog](qlonglong count) { dialog.setValue(int(qMin<qlonglong>(count, INT_MAX))); });
    connect(&downloader, &LOVDownloader::finished, &dialog, [&dialog](bool result) { dialog.done(result ? 1 : 0); });
    connect(&downloader, &LOVDownloader::noUpdate, &dialog, &QProgressDialog::cancel);
    connect(&dialog, &QProgressDialog::canceled, &downloader, &LOVDownloader::abortRequest);

    const int total = int(std::size(refreshedLists));
    // Stopped while it runs when the program is told to end: no further list is fetched.
    for (int step = 0; step < total && !listRefreshStopped; ++step)
        updateExternalResourceProgress(dialog, downloader, refreshedLists[step].type,
                                       QStringLiteral("(%1/%2)").arg(step + 1).arg(total), force);
    return true;
}

void DBSchemaMigration::updateExternalResourceProgress(QProgressDialog &dialog, LOVDownloader &downloader,
                                                       const LOVDownloader::SourceType &sourceType,
                                                       const QString &counter, bool force)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << sourceType << counter << force;

    dialog.reset();

    QString name = tr("List of Values");
    for (const RefreshedList &list : refreshedLists) {
        if (list.type == sourceType)
            name = tr(list.name);
    }

    dialog.setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    dialog.setLabelText(tr("Updating ") + name + QLatin1Char(' ') + counter + QStringLiteral(" ..."));
    dialog.setMinimum(0);
    dialog.setModal(true);
    dialog.show();

    // Returns at once: a list that needs no refresh has already cancelled the dialog; any
    // other ends the dialog's run below with the downloader's result.
    downloader.update(sourceType, force);
    if (dialog.wasCanceled()) {
        qCDebug(lcRuntime) << "Update was canceled";
        return;
    }

    if (dialog.exec() == 0 && !listRefreshStopped)
        QMessageBox::warning(nullptr, QMessageBox::tr("Tuvo Warning"), name + tr(" Update Failed"));
}

QStringList DBSchemaMigration::backupFileNames()
{
    static const QRegularExpression backupName(QStringLiteral("^tuvo_backup_\\d{8}(\\d{6})?\\.adx$"));
    QStringList names = LogDatabase::dataDir().entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)
                            .filter(backupName);
    // In character order the names sort by their dates.
    names.sort();
    return names;
}

bool DBSchemaMigration::backupAllQSOsToADX(bool force)
{
    return backupAllQSOsToADX(force, QDate::currentDate());
}

bool DBSchemaMigration::backupAllQSOsToADX(bool force, const QDate &today)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << force << today;

    if (LogDatabase::instance()->isDamaged()) {
        qCWarning(lcRuntime) << "The log is damaged: no backup is written and none is removed";
        return false;
    }

    // A database before its first migration has neither settings nor contacts yet: no last
    // date to read or store, and an empty log to back up.
    const QStringList tables = QSqlDatabase::database().tables();
    const bool hasSettings = tables.contains(QStringLiteral("log_param"));
    const QDate lastBackup = hasSettings ? LogParam::getLastBackupDate() : QDate();
    qCDebug(lcRuntime) << "The last backup date" << lastBackup;
    qCDebug(lcRuntime) << "Force" << force;

    if (!force && lastBackup.isValid() && lastBackup.addDays(backupIntervalDays) > today) {
        qCDebug(lcRuntime) << "Backup skipped";
        return true;
    }

    const QDir dir = LogDatabase::dataDir();
    const QString fileName = QStringLiteral("tuvo_backup_%1.adx").arg(today.toString(QStringLiteral("yyyyMMdd")));
    const QString path = dir.filePath(fileName);

    const QStringList backups = backupFileNames();
    qCDebug(lcRuntime) << backups;

    if (!force && backups.contains(fileName)) {
        qCDebug(lcRuntime).noquote() << "Backup for today already exists: " + fileName;
        return true;
    }

    // The backup is written beside its final name and takes that name only once it is
    // complete, so that a failed backup neither leaves a short file nor replaces a good one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qCWarning(lcRuntime).noquote() << "Cannot open backup file " + path + " for writing";
        return false;
    }

    qCDebug(lcRuntime).noquote() << "Exporting a Database backup to " + path;
    {
        QTextStream stream(&file);
        AdxFormat adx(stream);
        const long written = tables.contains(QStringLiteral("contacts")) ? adx.runExport()
                                                                          : adx.runExport(QList<QSqlRecord>());
        stream.flush();
        if (written < 0 || stream.status() != QTextStream::Ok) {
            qCWarning(lcRuntime).noquote() << "Cannot export the contacts to " + path + " - " + adx.lastError();
            file.cancelWriting();
            return false;
        }
        qCDebug(lcRuntime) << written << "contacts exported";
    }
    if (!file.commit()) {
        qCWarning(lcRuntime).noquote() << "Cannot write backup file " + path + " - " + file.errorString();
        return false;
    }

    // Only now that a good backup exists: the oldest go until backupsKept remain. The one just
    // written is never among them, whatever the other names say.
    if (backups.size() >= backupsKept) {
        qsizetype remaining = backups.size();
        for (const QString &old : std::as_const(backups)) {
            if (remaining <= backupsKept)
                break;
            if (old == fileName)
                continue;
            const QString oldPath = dir.absoluteFilePath(old);
            qCDebug(lcRuntime).noquote() << "Removing old backup file: " + oldPath;
            if (!QFile::remove(oldPath))
                qCWarning(lcRuntime).noquote() << "Failed to remove old backup file: " + oldPath;
            --remaining;
        }
    }

    if (hasSettings)
        LogParam::setLastBackupDate(today);
    qCDebug(lcRuntime) << "Database backup finished";
    return true;
}

#include "moc_dbschemamigration.cpp"
