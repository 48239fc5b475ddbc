#ifndef CORE_DBSCHEMAMIGRATION_H
#define CORE_DBSCHEMAMIGRATION_H

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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
    // False when the database is from a newer program, its version cannot be read or a step
    // failed; the database then stays at its last committed version.
    bool run(bool force = false);
    // The highest recorded version; 0 for an empty database; unreadableVersion when the schema
    // could not be read (a locked or unreadable file), which run() never takes for a version.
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
    // 34: settings from the old store into log_param; the old keys stay until step 35. False
    // when the table refused one of them.
    bool settings2DB();
    // 35: removes the settings moved by step 34 (and a few that went away) from the old store.
    bool removeSettings2DB();

    // The two triggers that keep contacts_autovalue.base_callsign (version 17).
    bool createTriggers();
    // Rebuilds update_contacts_upload_status from the current columns of contacts.
    bool refreshUploadStatusTrigger();

    // Refreshes the eight reference lists one after another, each behind a modal progress
    // dialog; a list that fails gets one warning box and the next list follows. Always true.
    // The refresh itself is the one of the program's start (Hooks::refreshLists): without it,
    // or in a process without widgets, nothing is refreshed.
    bool updateExternalResource(bool force);
    // Whether run() ends with updateExternalResource (on by default). Tests and tools that build
    // throwaway databases turn it off, so that they never reach the list providers.
    static void setListRefreshEnabled(bool enabled);
    // Turns the refresh off for good and ends one under way after its current list, without a
    // failure warning: the program was told to end while it starts.
    static void stopListRefresh();
    // Set by stopListRefresh: the refresh under way fetches no further list and warns of nothing.
    static bool isListRefreshStopped();

    // The weekly backup of every contact to the data directory (ContactBackup::backupAllQSOsToADX
    // through Hooks::backup). True when a backup was written or was not due, and when no backup
    // is installed; false when none could be written completely.
    static bool backupAllQSOsToADX(bool force);

    // The country of a callsign, as the steps that fill it in (15 and 26) store it.
    struct Entity
    {
        int dxcc = 0;   // 0: not known
        int ituz = 0;
        int cqz = 0;
        QString country;
    };

    // What an upgrade needs from the layers above the database: the backup writes the log
    // format, the refresh downloads and shows dialogs, the countries come from the reference
    // tables. The program's start sets them (installLayerHandlers, app/). Unset, run() writes no
    // backup and refreshes no list, and a step that must look up the country of a callsign fails,
    // which leaves the log at its last version.
    struct Hooks
    {
        std::function<bool(bool force)> backup;
        std::function<bool(bool force)> refreshLists;
        // The entity of each callsign, in their order.
        std::function<QList<Entity>(const QStringList &callsigns)> entities;
    };
    static void setHooks(Hooks hooks);

    static QString scriptPath(int version);

    static constexpr int latestVersion = 40;
    static constexpr int unreadableVersion = -1;

private:
    // The installed country lookup for the callsigns; empty (and logged) when none is installed
    // and a callsign is not empty, which fails the step.
    static QList<Entity> lookupEntities(const QStringList &callsigns);
};

#endif // CORE_DBSCHEMAMIGRATION_H
