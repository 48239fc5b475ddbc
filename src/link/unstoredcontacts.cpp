/*
 * Keeps a queue of contact records in memory and mirrors it in a JSON file. The file is an array
 * of objects, each with a "completed" flag and a "fields" object mapping column names to values.
 * load rebuilds the queue against the caller's columns; append, removeFirst and replaceFirst touch
 * memory only, so the caller must call save after each change for the file to follow. m_unreadable
 * carries a failed load over to the next save, which then moves the file aside instead of
 * overwriting it.
 */
#include "link/unstoredcontacts.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlField>

#include "core/debuglog.h"
#include "core/logdatabase.h"

TUVO_LOGGING_MODULE("tuvo.core.unstoredcontacts")

namespace {

const QString completedKey = QStringLiteral("completed");
const QString fieldsKey = QStringLiteral("fields");
const QString dateTimeKey = QStringLiteral("datetime");
const QString dateKey = QStringLiteral("date");

// A kept file above this size is no list of a few contacts.
constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

// Dates and date-times are wrapped in an object under their own key, so fromJson can tell them
// from plain text; date-times are stored in UTC with milliseconds. Every integer type goes out as
// a long long, and any other type as its text.
QJsonValue toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return QJsonObject{{dateTimeKey, value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QDate:
        return QJsonObject{{dateKey, value.toDate().toString(Qt::ISODate)}};
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QJsonValue(value.toDouble());
    case QMetaType::Bool:
        return QJsonValue(value.toBool());
    default:
        return QJsonValue(value.toString());
    }
}

QVariant fromJson(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        if (object.contains(dateTimeKey))
            return QDateTime::fromString(object.value(dateTimeKey).toString(), Qt::ISODateWithMs);
        if (object.contains(dateKey))
            return QDate::fromString(object.value(dateKey).toString(), Qt::ISODate);
        // An object with neither key reads as a null value.
        return QVariant();
    }
    return value.toVariant();
}

} // namespace

QString UnstoredContacts::defaultFilePath()
{
    return QFileInfo(LogDatabase::dbFilePath()).dir().filePath(QStringLiteral("unstored-contacts.json"));
}

UnstoredContacts::UnstoredContacts(const QString &filePath)
    : m_filePath(filePath)
{
}

bool UnstoredContacts::load(const QSqlRecord &columns)
{
    TUVO_TRACE_ENTRY;

    // Cleared first, so a failed load leaves no entries from an earlier one.
    m_entries.clear();
    m_unreadable = false;
    QFile file(m_filePath);
    if (!file.exists())
        return true;

    QJsonParseError parseError;
    QJsonDocument document;
    // A file that cannot be opened, or is over the size limit, is marked as a parse error so it
    // takes the same failure path without being read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFileBytes)
        parseError.error = QJsonParseError::IllegalValue;
    else
        document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray()) {
        qCWarning(lcRuntime) << "Cannot read the contacts kept in" << m_filePath << "-" << parseError.errorString();
        m_unreadable = true;
        return false;
    }

    const QJsonArray list = document.array();
    // An element that is not an object reads as an empty one, giving a contact with every value
    // null and completed false.
    for (const QJsonValue &item : list) {
        const QJsonObject object = item.toObject();
        const QJsonObject fields = object.value(fieldsKey).toObject();
        Entry entry;
        entry.completed = object.value(completedKey).toBool();
        // Each entry starts as a value-free copy of the columns. Field names the columns lack are
        // skipped by indexOf, and columns the file lacks stay null.
        entry.record = columns;
        entry.record.clearValues();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const int index = entry.record.indexOf(it.key());
            if (index >= 0)
                entry.record.setValue(index, fromJson(it.value()));
        }
        m_entries.append(entry);
    }
    qCDebug(lcRuntime) << m_entries.size() << "kept contacts read from" << m_filePath;
    return true;
}

void UnstoredContacts::append(const Entry &entry)
{
    m_entries.append(entry);
}

void UnstoredContacts::removeFirst()
{
    if (!m_entries.isEmpty())
        m_entries.removeFirst();
}

void UnstoredContacts::replaceFirst(const Entry &entry)
{
    if (!m_entries.isEmpty())
        m_entries.first() = entry;
}

bool UnstoredContacts::save(QString *error)
{
    TUVO_TRACE_ENTRY;

    // A file that could not be read is the operator's: it is moved aside, never overwritten.
    if (m_unreadable && QFile::exists(m_filePath)) {
        const QString aside = m_filePath + QStringLiteral(".unreadable");
        // QFile::rename does not replace an existing file, so an older set-aside copy is removed
        // first.
        QFile::remove(aside);
        if (!QFile::rename(m_filePath, aside)) {
            if (error)
                *error = QStringLiteral("cannot move %1 aside").arg(m_filePath);
            return false;
        }
        // Cleared only after a successful move, so a failed move is tried again at the next save.
        m_unreadable = false;
    }

    if (m_entries.isEmpty()) {
        if (QFile::exists(m_filePath) && !QFile::remove(m_filePath)) {
            if (error)
                *error = QStringLiteral("cannot remove %1").arg(m_filePath);
            return false;
        }
        return true;
    }

    QJsonArray list;
    for (const Entry &entry : std::as_const(m_entries)) {
        QJsonObject fields;
        for (int i = 0; i < entry.record.count(); ++i) {
            // Null values are left out; after load a missing field stays null, so nulls survive
            // the round trip.
            if (!entry.record.isNull(i))
                fields.insert(entry.record.fieldName(i), toJson(entry.record.value(i)));
        }
        list.append(QJsonObject{{completedKey, entry.completed}, {fieldsKey, fields}});
    }

    // Unbuffered: a full disk shows at the write itself (the commit of a buffered file can miss it
    // and leave an empty file).
    const QByteArray bytes = QJsonDocument(list).toJson(QJsonDocument::Compact);
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        const QString reason = file.errorString();
        qCWarning(lcRuntime) << "Cannot write the kept contacts to" << m_filePath << "-" << reason;
        if (error)
            *error = reason;
        return false;
    }
    return true;
}
