#ifndef LOGFORMAT_CSVFORMAT_H
#define LOGFORMAT_CSVFORMAT_H

#include <QChar>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include "logformat/adxformat.h"

// The contacts of an export as one CSV table: a header row naming every field that any
// record has, in code-unit order, and one row per contact. The fields and their values are
// those of the ADX walk, with dates as "yyyy-MM-dd" and times as "hh:mm:ss"; empty values are
// kept, so a column appears even when it is empty everywhere. Values holding the delimiter, a
// line break or a double quote are quoted.
//
// The table is buffered and written at the export end, when the header is known. One object
// serves one export.
class CSVFormat : public AdxFormat
{
    Q_OBJECT

public:
    explicit CSVFormat(QTextStream &stream);
    ~CSVFormat() override;

    void exportStart() override;
    void exportEnd() override;
    void exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields = nullptr) override;
    void writeField(const QString &name, bool exported, const QString &value,
                    const QString &type = QString()) override;
    QString toDate(const QVariant &value) override;
    QString toTime(const QVariant &value) override;

    QString csvStringValue(const QString &value) const;

private:
    QMap<QString, int> columns;                  // every field name so far (a sorted set)
    QList<QHash<QString, QString>> rows;
    QHash<QString, QString> currentRow;          // field name -> quoted value
    const QChar delimiter;
};

#endif // LOGFORMAT_CSVFORMAT_H
