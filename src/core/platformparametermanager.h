#ifndef CORE_PLATFORMPARAMETERMANAGER_H
#define CORE_PLATFORMPARAMETERMANAGER_H

#include <QList>
#include <QString>

// A setting whose value names something on the machine where it was made (a program path),
// offered for adjustment when a database moves to another machine. An empty newValue leaves
// the setting unchanged.
struct PlatformParameter
{
    QString key;
    QString label;
    QString sourceValue;
    QString newValue;
    bool platformDiffers = false;
};

// One port or program-path cell of a rig, rotator or CW-key profile, offered the same way.
struct ProfileParameter
{
    QString tableName;
    QString profileName;
    QString columnName;
    QString label;
    QString sourceValue;
    QString newValue;
    bool isExec = false;
};

// Carries machine-specific settings across a database move: reads them from the database about
// to be imported, keeps the values the user chose in a side file beside the pending database,
// and writes them into the imported database after the restart. GUI thread only.
class PlatformParameterManager
{
public:
    struct KnownParamDef
    {
        QString key;
        QString label;
        bool isExec = false;
    };

    static QList<PlatformParameter> getParameters(const QString &dbPath, const QString &sourcePlatform);
    static QList<ProfileParameter> getProfileParameters(const QString &dbPath, const QString &sourcePlatform);

    // Writes the entries that have a new value; with none, writes nothing and removes an older
    // file at filePath, so that it cannot be applied by mistake.
    static bool saveParametersToFile(const QList<PlatformParameter> &parameters,
                                     const QList<ProfileParameter> &profileParameters, const QString &filePath);
    static QList<PlatformParameter> loadParametersFromFile(const QString &filePath);
    static QList<ProfileParameter> loadProfileParametersFromFile(const QString &filePath);

    // Write into the open database on the default connection. Only the known settings and the
    // known profile columns are written; anything else in the side file is ignored.
    static void applyParameters(const QList<PlatformParameter> &parameters);
    static void applyProfileParameters(const QList<ProfileParameter> &profileParameters);
    static void applyFlatpakFixedPaths();

    static QString pendingParamsFilePath();

private:
    static QList<KnownParamDef> knownParameters();
};

#endif // CORE_PLATFORMPARAMETERMANAGER_H
