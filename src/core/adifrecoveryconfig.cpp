/*
 * Converts watched-file configurations and saved load points to and from compact JSON, and derives
 * the key a load point is stored under. Both directions share the key constants above. Reading
 * tolerates any input by falling back to the struct defaults.
 */
#include "core/adifrecoveryconfig.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.adifrecovery")

namespace {

const QString keyEnabled = QStringLiteral("enabled");
const QString keyStationProfileName = QStringLiteral("stationProfileName");
const QString keyQslSentStatusDefault = QStringLiteral("qslSentStatusDefault");
const QString keyPath = QStringLiteral("path");
const QString keyOffset = QStringLiteral("offset");
const QString keyLastRecoveryAt = QStringLiteral("lastRecoveryAt");
const QString keyLastMessage = QStringLiteral("lastMessage");
// Used when reading a status that is not a string and when writing an empty one.
const QString defaultQslSentStatus = QStringLiteral("Q");

QString compactJson(const QJsonDocument &doc)
{
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

} // namespace

QList<AdifRecoveryConfig> adifRecoveryConfigsFromJson(const QString &json)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << json;

    QList<AdifRecoveryConfig> configs;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isArray())
        return configs;

    const QJsonArray array = doc.array();
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        AdifRecoveryConfig config;
        config.path = object.value(keyPath).toString();
        // Checked after trimming, but the path itself is kept untrimmed.
        if (config.path.trimmed().isEmpty())
            continue;
        const QJsonValue enabled = object.value(keyEnabled);
        // A missing or non-boolean value reads as true, matching the struct's default.
        config.enabled = enabled.isBool() ? enabled.toBool() : true;
        config.stationProfileName = object.value(keyStationProfileName).toString();
        const QJsonValue status = object.value(keyQslSentStatusDefault);
        // A missing or non-string value reads as "Q"; an empty string reads as empty, and writing
        // turns it into "Q".
        config.qslSentStatusDefault = status.isString() ? status.toString() : defaultQslSentStatus;
        configs.append(config);
    }
    return configs;
}

QString adifRecoveryConfigsToJson(const QList<AdifRecoveryConfig> &configs)
{
    TUVO_TRACE_ENTRY;

    QJsonArray array;
    for (const AdifRecoveryConfig &config : configs) {
        if (config.path.trimmed().isEmpty())
            continue;
        QJsonObject object;
        object.insert(keyEnabled, config.enabled);
        object.insert(keyStationProfileName, config.stationProfileName);
        object.insert(keyQslSentStatusDefault, config.qslSentStatusDefault.isEmpty()
                                                   ? defaultQslSentStatus
                                                   : config.qslSentStatusDefault);
        object.insert(keyPath, config.path);
        array.append(object);
    }
    return compactJson(QJsonDocument(array));
}

AdifRecoveryState adifRecoveryStateFromJson(const QString &json)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << json;

    AdifRecoveryState state;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        return state;

    const QJsonObject object = doc.object();
    state.path = object.value(keyPath).toString();
    const QJsonValue offset = object.value(keyOffset);
    // JSON numbers arrive as doubles. toInteger gives the exact value for a whole number and
    // otherwise falls back to the truncated double, so 12.7 reads as 12; a non-number leaves -1.
    if (offset.isDouble())
        state.offset = offset.toInteger(static_cast<qint64>(offset.toDouble()));
    // Text that is not an ISO date-time, including a missing key, gives an invalid QDateTime.
    state.lastRecoveryAt =
        QDateTime::fromString(object.value(keyLastRecoveryAt).toString(), Qt::ISODate);
    state.lastMessage = object.value(keyLastMessage).toString();
    return state;
}

QString adifRecoveryStateToJson(const AdifRecoveryState &state)
{
    TUVO_TRACE_ENTRY;

    QJsonObject object;
    object.insert(keyPath, state.path);
    object.insert(keyOffset, state.offset);
    // An invalid time is written as an empty string, which reads back as invalid.
    object.insert(keyLastRecoveryAt, state.lastRecoveryAt.isValid()
                                         ? state.lastRecoveryAt.toUTC().toString(Qt::ISODate)
                                         : QString());
    object.insert(keyLastMessage, state.lastMessage);
    return compactJson(QJsonDocument(object));
}

QString normalizeAdifRecoveryPath(const QString &path)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path;

    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so such a path stays absolute
    // with its links unresolved.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QString adifRecoveryStateKey(const QString &path, const QString &stationProfileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << path << stationProfileName;

    // The U+001F separator keeps path and profile name apart, so moving characters from one to the
    // other changes the identity.
    const QString identity = normalizeAdifRecoveryPath(path) + QChar(0x1F)
                             + stationProfileName.trimmed();
    return QString::fromLatin1(
        QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha256).toHex());
}
