#ifndef LOGFORMAT_JSONFORMAT_H
#define LOGFORMAT_JSONFORMAT_H

#include <QByteArray>
#include <QJsonObject>
#include <QList>

#include "logformat/adxformat.h"

// The contacts of an export as one JSON document: {"header": {...}, "records": [...]}, each
// record an object of the fields of the ADX walk that have a value, all as strings, keyed by
// their lower-case ADIF names (kept and extra fields as stored). Multi-line fields keep their
// lines joined by line feeds; other fields lose their line breaks.
//
// The records are buffered and the document written at the export end, in the indented form
// of QJsonDocument (four blanks a level, keys sorted). Each record is kept as its finished
// text rather than as a JSON object, which takes a fraction of the memory. Export only.
class JsonFormat : public AdxFormat
{
    Q_OBJECT

public:
    explicit JsonFormat(QTextStream &stream);
    ~JsonFormat() override;

    bool importNext(QSqlRecord &record) override;
    void exportStart() override;
    void exportEnd() override;
    void exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields = nullptr) override;
    void writeField(const QString &name, bool exported, const QString &value,
                    const QString &type = QString()) override;

private:
    QList<QByteArray> records;      // each record's text, indented for its place in the array
    QJsonObject currentRecord;
};

#endif // LOGFORMAT_JSONFORMAT_H
