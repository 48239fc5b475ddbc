#ifndef CORE_DBSCHEMAMIGRATION_H
#define CORE_DBSCHEMAMIGRATION_H

#include <QObject>

// Brings the schema of the open database to the version this program knows. Stateless: every
// operation works on the default connection. Created on the stack for one run().
class DBSchemaMigration : public QObject
{
    Q_OBJECT
public:
    explicit DBSchemaMigration(QObject *parent = nullptr);

    bool run(bool force = false);
    int getVersion();

    static bool backupAllQSOsToADX(bool force);

    static constexpr int latestVersion = 39;
};

#endif // CORE_DBSCHEMAMIGRATION_H
