#ifndef CORE_ADIFRECOVERYCONFIG_H
#define CORE_ADIFRECOVERYCONFIG_H

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

// One start-up ADI file that other programs append contacts to, as the operator configured it.
struct AdifRecoveryConfig
{
    bool enabled = true;
    // Station profile whose values fill missing station fields of the loaded contacts.
    QString stationProfileName;
    // QSL-sent status for loaded contacts that carry none, or "custom" for per-service values.
    QString qslSentStatusDefault = QStringLiteral("Q");
    QString path;

    bool operator==(const AdifRecoveryConfig &other) const = default;
};

// The saved load point of one watched file.
struct AdifRecoveryState
{
    // The file's path when the state was written.
    QString path;
    // Byte offset just after the last record taken; -1 until the file was first seen.
    qint64 offset = -1;
    // When the state was last written (UTC); invalid until then.
    QDateTime lastRecoveryAt;
    QString lastMessage;

    bool operator==(const AdifRecoveryState &other) const = default;
};

// The outcome of one scan of a watched file. A scan that leaves nextOffset at startOffset asks
// for no new load point; a message (translated) tells what the operator or the log should know.
struct AdifRecoveryScanResult
{
    QString stateKey;
    // The configured path.
    QString path;
    // The complete new records: from the first "<" at the load point to the end of the last "<eor>",
    // one character per byte (Latin-1), so that the byte lengths of the fields stay exact.
    QString content;
    qint64 startOffset = -1;
    // The load point to store when the scan is accepted.
    qint64 nextOffset = -1;
    qint64 fileSize = -1;
    int recordCount = 0;
    // The file was shorter than its load point.
    bool fileReset = false;
    // The tail holds more records than one start may take.
    bool tooManyRecords = false;
    QString message;
    // Values of content cut to their beginnings because their lengths said more than any field
    // holds: by record (counted from 1 in content), the lower-case field name and the length
    // the value had in the file.
    QHash<qint64, QHash<QString, qint64>> cutValueLengths;
};

Q_DECLARE_METATYPE(AdifRecoveryConfig)
Q_DECLARE_METATYPE(AdifRecoveryState)
Q_DECLARE_METATYPE(AdifRecoveryScanResult)

// The stored JSON forms (compact, keys in alphabetical order). Stateless, callable from any
// thread. Reading never fails: text that is not of the expected JSON shape reads as an empty
// list or a default state, and entries whose path is blank are dropped both ways.
QList<AdifRecoveryConfig> adifRecoveryConfigsFromJson(const QString &json);
QString adifRecoveryConfigsToJson(const QList<AdifRecoveryConfig> &configs);
AdifRecoveryState adifRecoveryStateFromJson(const QString &json);
QString adifRecoveryStateToJson(const AdifRecoveryState &state);

// The canonical path (links resolved) of an existing file, else the absolute path.
QString normalizeAdifRecoveryPath(const QString &path);

// The key under which a watched file's load point is stored: 64 lower-case hex digits of the
// SHA-256 of the normalised path, U+001F and the trimmed station profile name. The same file
// watched for two profiles has two load points; moving the file starts a new one.
QString adifRecoveryStateKey(const QString &path, const QString &stationProfileName);

#endif // CORE_ADIFRECOVERYCONFIG_H
