#ifndef CORE_DBSCHEMAMIGRATION_H
#define CORE_DBSCHEMAMIGRATION_H

#include <QObject>

#include "core/lovdownloader.h"

class QDate;
class QProgressDialog;
class QSqlQuery;

// Brings the schema of the open database to the version this program knows. Stateless: every
// operation works on the default connection, on the GUI thread. Created on the stack for one
// run().
//
// The schema grows in numbered steps. Step v runs the compiled-in script
// ":/res/sql/migration_<v, three digits>.sql" and the code step of v inside one transaction
// and records v in schema_versions: a step is committed whole or not at all.
class DBSchemaMigration : public QObject
{
    Q_OBJECT
public:
    explicit DBSchemaMigration(QObject *parent = nullptr);

    // The whole upgrade, then the reference-list refresh (force fetches every list anew).
    // False when the database is from a newer program or a step failed; the database then
    // stays at its last committed version.
    bool run(bool force = false);
    // The highest recorded version; 0 for an empty database.
    int getVersion();
    // Applies the one step of version.
    bool migrate(int version);
    // Executes one script: the text is cut into statements at every ';' (so a script holds no
    // ';' inside a literal or trigger body, and no "--" comments), blank parts are skipped.
    bool runSqlFile(const QString &path);
    bool setVersion(int version);
    // The code step of version, run after its script inside the step's transaction. False
    // rolls the step back. Steps that move or remove settings of the operating system's
    // settings store (QSettings) cannot be rolled back there.
    bool functionMigration(int version);

    // Code steps. Each works on the schema its version's script left.
    // 4: the plain twins of the "_intl" text columns of contacts, without accents.
    bool fixIntlFields();
    // The plain text for column: its own value, or else that of its "_intl" twin, without
    // accents; a row where both are empty keeps what it had.
    QString fixIntlField(const QSqlQuery &query, const QString &columnName, const QString &columnNameIntl);
    // 6: a new random log id.
    bool insertUUID();
    // 15: the own station's entity, zones and country where a contact lacks them.
    bool fillMyDXCC();
    // 23: paper card files of the old card folder into contacts_qsl_cards. The files stay.
    bool importQSLCards2DB();
    // 26: entity, zones and country of the station profiles from their callsigns.
    bool fillCQITUZStationProfiles();
    // 28: drops two old settings.
    bool resetConfigs();
    // 29: the selected profile of each kind, from the old settings into the selected columns.
    bool profiles2DB();
    // Marks profileName as the one selected row of table; with a name that no row has, none is.
    bool setSelectedProfile(const QString &tableName, const QString &profileName);
    // 34: settings from the old store into log_param; the old keys stay until step 35.
    bool settings2DB();
    // 35: removes the settings moved by step 34 (and a few that went away) from the old store.
    bool removeSettings2DB();

    // The two triggers that keep contacts_autovalue.base_callsign (version 17).
    bool createTriggers();
    // Rebuilds update_contacts_upload_status from the current columns of contacts.
    bool refreshUploadStatusTrigger();

    // Refreshes the eight reference lists one after another, each behind a modal progress
    // dialog; a list that fails gets one warning box and the next list follows. Always true.
    // A process without widgets has no dialogs to show and refreshes nothing.
    bool updateExternalResource(bool force);
    // One list of the refresh; counter is the "(n/8)" text of the label.
    void updateExternalResourceProgress(QProgressDialog &dialog, LOVDownloader &downloader,
                                        const LOVDownloader::SourceType &sourceType, const QString &counter,
                                        bool force);
    // Whether run() ends with updateExternalResource (on by default). Tests and tools that build
    // throwaway databases turn it off, so that they never reach the list providers.
    static void setListRefreshEnabled(bool enabled);
    // Turns the refresh off for good and ends one under way after its current list, without a
    // failure warning: the program was told to end while it starts.
    static void stopListRefresh();

    // Writes every contact to "tuvo_backup_<today as yyyyMMdd>.adx" in the data directory when
    // forced, when the last backup is 7 days old or more (or there is none) and no backup of
    // today exists; then removes the oldest backups until 10 besides today's remain and stores
    // today as the last backup date. True when a backup was written or was not due; false when
    // none could be written completely, which leaves the older backups and the date alone.
    // While the log is damaged (LogDatabase::isDamaged) nothing is written or removed: a backup
    // of a damaged log could replace today's good one, and the rotation would drop older ones.
    static bool backupAllQSOsToADX(bool force);
    // The same with the date taken as today.
    static bool backupAllQSOsToADX(bool force, const QDate &today);
    // The names of the automatic backups in the data directory, oldest first.
    static QStringList backupFileNames();

    static QString scriptPath(int version);

    static constexpr int latestVersion = 40;
};

#endif // CORE_DBSCHEMAMIGRATION_H
