#ifndef CORE_DBSCHEMAMIGRATION_H
#define CORE_DBSCHEMAMIGRATION_H

#include <QObject>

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
    // The code step of version, run after its script inside the step's transaction.
    bool functionMigration(int version);

    // The two triggers that keep contacts_autovalue.base_callsign (version 17).
    bool createTriggers();
    // Rebuilds update_contacts_upload_status from the current columns of contacts.
    bool refreshUploadStatusTrigger();
    // Refreshes the reference lists after the schema is current. Always true.
    bool updateExternalResource(bool force);

    static bool backupAllQSOsToADX(bool force);

    static QString scriptPath(int version);

    static constexpr int latestVersion = 39;
};

#endif // CORE_DBSCHEMAMIGRATION_H
