/*
 * Builds one JSON document from the export: writeSQLRecord calls writeField for each field of a
 * contact, and each field with a value goes into currentRecord. exportContact then turns that
 * object at once into indented text and keeps only the bytes. exportEnd writes the header, then
 * the kept texts in order, separated by commas.
 */
#include "logformat/jsonformat.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QSqlRecord>
#include <QTextStream>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.logformat.jsonformat")

JsonFormat::JsonFormat(QTextStream &stream)
    : AdxFormat(stream)
{
    TUVO_TRACE_ENTRY;
}

JsonFormat::~JsonFormat() = default;

bool JsonFormat::importNext(QSqlRecord &)
{
    TUVO_TRACE_ENTRY;
    // This format does not import; each record is reported as not read.
    return false;
}

void JsonFormat::exportStart()
{
    TUVO_TRACE_ENTRY;
    records.clear();
}

void JsonFormat::exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << record;

    // writeField inserts into this object, so it must start empty for each contact.
    currentRecord = QJsonObject();
    writeSQLRecord(record, extraFields);
    // The record's own document text, moved two levels in: its place inside "records".
    QByteArray text = QJsonDocument(currentRecord).toJson(QJsonDocument::Indented);
    // toJson ends with a line feed. Dropping it and indenting after each remaining line feed
    // shifts every line eight blanks, so that "{\n    \"call\"" becomes "        {\n
    // \"call\"".
    text.chop(1);
    text.replace('\n', "\n        ");
    records.append("        " + text);
}

void JsonFormat::writeField(const QString &name, bool exported, const QString &value, const QString &type)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name << exported << value << type;

    // Most fields of a contact are empty: nothing to classify or store.
    if (value.isEmpty() || !exported)
        return;
    const QString text = normalizeLineBreaks(value, isMultilineField(name, type), QStringLiteral("\n"));
    // A value that comes out empty after its line breaks are normalized is left out, as an empty
    // value is.
    if (!text.isEmpty())
        currentRecord.insert(name, text);
}

void JsonFormat::exportEnd()
{
    TUVO_TRACE_ENTRY;

    const QJsonObject header{
        {QStringLiteral("adif_ver"), adifVersion},
        {QStringLiteral("programid"), programId},
        {QStringLiteral("programversion"), QStringLiteral(TUVO_VERSION)},
        {QStringLiteral("created_timestamp"),
         QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd hhmmss"))}};
    // What QJsonDocument writes for {"header": header, "records": [...]}, one record at a time.
    QByteArray headerText = QJsonDocument(header).toJson(QJsonDocument::Indented);
    headerText.chop(1);
    headerText.replace('\n', "\n    ");
    stream << "{\n    \"header\": " << QString::fromUtf8(headerText) << ",\n    \"records\": [\n";
    for (qsizetype i = 0; i < records.size(); ++i) {
        stream << QString::fromUtf8(records.at(i));
        // Every record but the last gets a comma. With no records the array is written as "[\n
        // ]".
        stream << (i + 1 < records.size() ? ",\n" : "\n");
    }
    stream << "    ]\n}\n";
}

#include "moc_jsonformat.cpp"
