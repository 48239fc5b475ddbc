/*
 * Moves machine-specific values across a database move: the TQSL program path in log_param, and
 * the port and program-path columns of the rig, rotator and CW-key profile tables. Before import,
 * getParameters and getProfileParameters read the current values from the incoming database. The
 * user fills newValue, and saveParametersToFile writes those choices as JSON. Later the load
 * methods read that file back, and the apply methods write it through the default connection;
 * applyFlatpakFixedPaths clears program paths when the program runs as a Flatpak. profilePortDefs
 * is the single list that both reading and writing use. Entries marked isExec are left out when
 * the current platform is Flatpak, and shown as a placeholder when the source platform was
 * Flatpak.
 */
#include "core/platformparametermanager.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/scopeddbconnection.h"

TUVO_LOGGING_MODULE("tuvo.core.platformparametermanager")

namespace {

// The profile columns that hold serial ports or program paths. These are the only cells the
// side file may change: the table and column names it carries are matched against this list.
struct ProfilePortDef
{
    // Table and column are pasted into SQL as quoted identifiers, so they must stay fixed
    // literals.
    const char *tableName;
    const char *columnName;
    // Untranslated source text, looked up at display time by translatedLabel.
    const char *label;
    // Marks a program path rather than a port; such paths are skipped or replaced around Flatpak.
    bool isExec;
};

// Matching is by the table and column pair: rig_profiles appears three times with different
// columns.
constexpr ProfilePortDef profilePortDefs[] = {
    {"rig_profiles", "port_pathname", QT_TRANSLATE_NOOP("PlatformParameterManager", "Rig"), false},
    {"rig_profiles", "ptt_port_pathname", QT_TRANSLATE_NOOP("PlatformParameterManager", "Rig PTT"), false},
    {"rig_profiles", "rigctld_path", QT_TRANSLATE_NOOP("PlatformParameterManager", "Rig rigctld"), true},
    {"rot_profiles", "port_pathname", QT_TRANSLATE_NOOP("PlatformParameterManager", "Rotator"), false},
    {"cwkey_profiles", "port_pathname", QT_TRANSLATE_NOOP("PlatformParameterManager", "CW Keyer"), false},
};

// The labels above, marked for translation where they are defined.
QString translatedLabel(const char *label)
{
    // The context must equal the one given to QT_TRANSLATE_NOOP above, or no translation is found.
    return QCoreApplication::translate("PlatformParameterManager", label);
}

QString flatpakPlaceholder()
{
    // Shown instead of a program path read from a Flatpak source.
    return QCoreApplication::translate("PlatformParameterManager", "(Flatpak internal path)");
}

bool currentIsFlatpak()
{
    return LogDatabase::currentPlatform() == LogDatabase::PLATFORM_LINUX_FLATPAK;
}

// Returns a pointer into the static array, which stays valid for the program's life; null when the
// pair is not listed.
const ProfilePortDef *findProfilePortDef(const QString &tableName, const QString &columnName)
{
    for (const ProfilePortDef &def : profilePortDefs) {
        if (tableName == QLatin1String(def.tableName) && columnName == QLatin1String(def.columnName))
            return &def;
    }
    return nullptr;
}

QString quotedIdentifier(const char *name)
{
    // Wraps the name in SQL identifier quotes; the listed names contain no quote character, so
    // nothing needs escaping.
    return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"');
}

// The root object of the side file; an empty object (after a logged reason) when it is missing
// or unreadable.
QJsonObject readSideFile(const QString &filePath)
{
    QFile file(filePath);
    if (!file.exists()) {
        qCDebug(lcRuntime) << "No parameters file found";
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcRuntime) << "Cannot open parameters file:" << filePath;
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcRuntime) << "JSON parse error:" << error.errorString();
        return {};
    }
    // A document whose top level is an array yields an empty object here, so callers then see no
    // entries.
    return doc.object();
}

} // namespace

// A single known setting, marked as a program path, so it is left out when the current platform is
// Flatpak.
QList<PlatformParameterManager::KnownParamDef> PlatformParameterManager::knownParameters()
{
    return {{QStringLiteral("services/lotw/callbook/tqsl"), QCoreApplication::translate("PlatformParameterManager", "TQSL Path"), true}};
}

QString PlatformParameterManager::pendingParamsFilePath()
{
    // The side file sits in the data directory beside the pending database.
    return LogDatabase::dataDir().filePath(QStringLiteral("tuvo.db.pending.params"));
}

QList<PlatformParameter> PlatformParameterManager::getParameters(const QString &dbPath,
                                                                 const QString &sourcePlatform)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dbPath << sourcePlatform;

    const QString current = LogDatabase::currentPlatform();
    const bool differs = sourcePlatform != current;
    const bool sourceIsFlatpak = sourcePlatform == LogDatabase::PLATFORM_LINUX_FLATPAK;
    qCDebug(lcRuntime) << "Source platform:" << sourcePlatform << "Current platform:" << current
                       << "Differs:" << differs;

    QList<PlatformParameter> result;
    // The incoming file is read through its own named connection, apart from the default
    // connection that the apply methods use.
    ScopedDbConnection connection(QStringLiteral("PlatformParamImport"), dbPath);
    if (!connection.open()) {
        qCWarning(lcRuntime) << "Cannot open import database:" << connection.errorText();
        return result;
    }

    QSqlQuery query(connection.database());
    // Prepared once and rebound for each key.
    query.prepare(QStringLiteral("SELECT value FROM log_param WHERE name = :name"));
    const QList<KnownParamDef> defs = knownParameters();
    for (const KnownParamDef &def : defs) {
        if (def.isExec && currentIsFlatpak()) {
            qCDebug(lcRuntime) << "Skipping" << def.key << "- target is Flatpak (fixed path)";
            continue;
        }
        PlatformParameter parameter;
        parameter.key = def.key;
        parameter.label = def.label;
        parameter.platformDiffers = differs;

        query.bindValue(QStringLiteral(":name"), def.key);
        // With no row, or a failed query, sourceValue stays empty, but the entry is still listed
        // so the user can supply a value.
        if (query.exec() && query.next())
            parameter.sourceValue = def.isExec && sourceIsFlatpak ? flatpakPlaceholder() : query.value(0).toString();
        result.append(parameter);
    }
    return result;
}

QList<ProfileParameter> PlatformParameterManager::getProfileParameters(const QString &dbPath,
                                                                       const QString &sourcePlatform)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << dbPath << sourcePlatform;

    const bool sourceIsFlatpak = sourcePlatform == LogDatabase::PLATFORM_LINUX_FLATPAK;
    QList<ProfileParameter> result;
    {
        ScopedDbConnection connection(QStringLiteral("ProfilePortParamImport"), dbPath);
        if (!connection.open()) {
            qCWarning(lcRuntime) << "Cannot open import database:" << connection.errorText();
            return result;
        }

        for (const ProfilePortDef &def : profilePortDefs) {
            if (def.isExec && currentIsFlatpak()) {
                qCDebug(lcRuntime) << "Skipping" << def.columnName << "- target is Flatpak (fixed path)";
                continue;
            }
            // Table and column come from the fixed list above, never from the file.
            QSqlQuery query(connection.database());
            // Example for the second entry: SELECT profile_name, "ptt_port_pathname" FROM
            // "rig_profiles" WHERE "ptt_port_pathname" IS NOT NULL AND "ptt_port_pathname" != ''.
            // Every %1 is replaced.
            const QString sql = QStringLiteral("SELECT profile_name, %1 FROM %2 WHERE %1 IS NOT NULL AND %1 != ''")
                                    .arg(quotedIdentifier(def.columnName), quotedIdentifier(def.tableName));
            // A table or column the incoming database lacks makes this query fail; that entry is
            // skipped and the others are still read.
            if (!query.exec(sql)) {
                qCDebug(lcRuntime) << "Query failed for" << def.tableName << ":" << query.lastError().text();
                continue;
            }
            while (query.next()) {
                ProfileParameter parameter;
                parameter.tableName = QLatin1String(def.tableName);
                parameter.profileName = query.value(0).toString();
                parameter.columnName = QLatin1String(def.columnName);
                // For example "Rig PTT: Shack", in the translated form of the label.
                parameter.label = QStringLiteral("%1: %2").arg(translatedLabel(def.label), parameter.profileName);
                parameter.sourceValue = def.isExec && sourceIsFlatpak ? flatpakPlaceholder()
                                                                      : query.value(1).toString();
                parameter.isExec = def.isExec;
                result.append(parameter);
            }
        }
    }
    qCDebug(lcRuntime) << "Found" << result.size() << "profile port parameters";
    return result;
}

// Only entries with a non-empty newValue are written, and label and sourceValue are dropped, so
// the file holds just what apply needs.
bool PlatformParameterManager::saveParametersToFile(const QList<PlatformParameter> &parameters,
                                                    const QList<ProfileParameter> &profileParameters,
                                                    const QString &filePath)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << parameters.size() << profileParameters.size() << filePath;

    QJsonArray params;
    for (const PlatformParameter &parameter : parameters) {
        if (!parameter.newValue.isEmpty())
            params.append(QJsonObject{{QStringLiteral("key"), parameter.key},
                                      {QStringLiteral("newValue"), parameter.newValue}});
    }
    QJsonArray ports;
    for (const ProfileParameter &parameter : profileParameters) {
        if (!parameter.newValue.isEmpty())
            ports.append(QJsonObject{{QStringLiteral("tableName"), parameter.tableName},
                                     {QStringLiteral("profileName"), parameter.profileName},
                                     {QStringLiteral("columnName"), parameter.columnName},
                                     {QStringLiteral("newValue"), parameter.newValue},
                                     {QStringLiteral("isExec"), parameter.isExec}});
    }

    if (params.isEmpty() && ports.isEmpty()) {
        qCDebug(lcRuntime) << "No parameters to save";
        // An older file would be applied to the next import, which did not ask for it.
        if (QFile::exists(filePath) && !QFile::remove(filePath)) {
            qCWarning(lcRuntime) << "Cannot remove an older parameters file:" << filePath;
            return false;
        }
        return true;
    }

    // QSaveFile writes to a temporary file and replaces filePath only on commit, so a failed save
    // leaves the earlier file whole.
    QSaveFile file(filePath);
    // Unbuffered, so that the write below meets the disk and a short one shows at once.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        qCWarning(lcRuntime) << "Cannot open file for writing:" << filePath;
        return false;
    }
    const QJsonObject root{{QStringLiteral("parameters"), params}, {QStringLiteral("profilePorts"), ports}};
    // For example {"parameters":[{"key":"...","newValue":"..."}],"profilePorts":[]}; either array
    // may be empty, but not both.
    const QByteArray content = QJsonDocument(root).toJson(QJsonDocument::Compact);
    // A write that stops short (a full disk) leaves no error the commit sees: the earlier
    // file must then stay in place.
    if (file.write(content) != content.size()) {
        qCWarning(lcRuntime) << "Cannot write parameters file:" << filePath << file.errorString();
        // Discards the temporary file so that the target stays untouched.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qCWarning(lcRuntime) << "Cannot write parameters file:" << filePath << file.errorString();
        return false;
    }
    qCDebug(lcRuntime) << "Saved" << params.size() << "params and" << ports.size() << "profile ports to" << filePath;
    return true;
}

QList<PlatformParameter> PlatformParameterManager::loadParametersFromFile(const QString &filePath)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filePath;

    QList<PlatformParameter> result;
    // A missing file, unreadable JSON or an absent key all give an empty array, and so an empty
    // list.
    const QJsonArray array = readSideFile(filePath).value(QStringLiteral("parameters")).toArray();
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        PlatformParameter parameter;
        // Absent fields become empty strings; an empty newValue is later skipped by
        // applyParameters.
        parameter.key = object.value(QStringLiteral("key")).toString();
        parameter.newValue = object.value(QStringLiteral("newValue")).toString();
        result.append(parameter);
    }
    qCDebug(lcRuntime) << "Loaded" << result.size() << "parameters from" << filePath;
    return result;
}

QList<ProfileParameter> PlatformParameterManager::loadProfileParametersFromFile(const QString &filePath)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << filePath;

    QList<ProfileParameter> result;
    const QJsonArray array = readSideFile(filePath).value(QStringLiteral("profilePorts")).toArray();
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        ProfileParameter parameter;
        parameter.tableName = object.value(QStringLiteral("tableName")).toString();
        parameter.profileName = object.value(QStringLiteral("profileName")).toString();
        parameter.columnName = object.value(QStringLiteral("columnName")).toString();
        parameter.newValue = object.value(QStringLiteral("newValue")).toString();
        // False when the field is absent or not a boolean.
        parameter.isExec = object.value(QStringLiteral("isExec")).toBool(false);
        result.append(parameter);
    }
    qCDebug(lcRuntime) << "Loaded" << result.size() << "profile port parameters from" << filePath;
    return result;
}

// Entries without a new value are skipped, and only the TQSL path key is stored; other keys are
// logged as applied but have no effect.
void PlatformParameterManager::applyParameters(const QList<PlatformParameter> &parameters)
{
    TUVO_TRACE_ENTRY;

    for (const PlatformParameter &parameter : parameters) {
        if (parameter.newValue.isEmpty())
            continue;
        qCDebug(lcRuntime) << "Applying parameter:" << parameter.key << "=" << parameter.newValue;
        // The signing tool's path is the only setting that can be carried over.
        if (LogParam::isLotwTQSLPathKey(parameter.key) && !LogParam::setLotwTQSLPath(parameter.newValue))
            qCWarning(lcRuntime) << "Cannot store the parameter" << parameter.key;
    }
}

void PlatformParameterManager::applyProfileParameters(const QList<ProfileParameter> &profileParameters)
{
    TUVO_TRACE_ENTRY;

    for (const ProfileParameter &parameter : profileParameters) {
        if (parameter.newValue.isEmpty())
            continue;
        qCDebug(lcRuntime) << "Applying profile port parameter:" << parameter.tableName << parameter.profileName
                           << parameter.columnName << "=" << parameter.newValue;

        // The SQL below takes its names from def, never from the file's text, so only listed
        // columns can be changed.
        const ProfilePortDef *def = findProfilePortDef(parameter.tableName, parameter.columnName);
        if (!def) {
            qCWarning(lcRuntime) << "Ignoring unknown profile column:" << parameter.tableName
                                 << parameter.columnName;
            continue;
        }
        // A QSqlQuery built without a database runs on the default connection.
        QSqlQuery query;
        if (!query.prepare(QStringLiteral("UPDATE %1 SET %2 = :value WHERE profile_name = :profile")
                               .arg(quotedIdentifier(def->tableName), quotedIdentifier(def->columnName)))) {
            qCWarning(lcRuntime) << "Cannot prepare update query:" << query.lastError().text();
            continue;
        }
        query.bindValue(QStringLiteral(":value"), parameter.newValue);
        query.bindValue(QStringLiteral(":profile"), parameter.profileName);
        // An unknown profile name matches no row: the update succeeds, changes nothing and logs no
        // warning.
        if (!query.exec())
            qCWarning(lcRuntime) << "Cannot update profile port:" << query.lastError().text();
    }
}

// On a Flatpak target, program paths carried over from elsewhere are replaced by fixed ones: the
// TQSL path becomes empty and rigctld_path becomes NULL in every rig profile. This matches
// getParameters and getProfileParameters, which offer no program paths there.
void PlatformParameterManager::applyFlatpakFixedPaths()
{
    TUVO_TRACE_ENTRY;

    if (!currentIsFlatpak()) {
        qCDebug(lcRuntime) << "Not Flatpak target, skipping fixed paths";
        return;
    }
    qCDebug(lcRuntime) << "Applying Flatpak fixed paths";
    if (!LogParam::setLotwTQSLPath(QStringLiteral("")))
        qCWarning(lcRuntime) << "Cannot clear the TQSL path";

    QSqlQuery query;
    if (query.exec(QStringLiteral("UPDATE rig_profiles SET rigctld_path = NULL")))
        qCDebug(lcRuntime) << "Cleared rigctld_path in all rig profiles";
    else
        qCWarning(lcRuntime) << "Failed to clear rigctld_path:" << query.lastError().text();
}
