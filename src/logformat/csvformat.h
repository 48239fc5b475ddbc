#ifndef LOGFORMAT_CSVFORMAT_H
#define LOGFORMAT_CSVFORMAT_H

#include <QByteArray>
#include <QChar>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "logformat/adxformat.h"

// The contacts of an export as one CSV table: a header row naming every field that any
// record has, in code-unit order, and one row per contact. The fields and their values are
// those of the ADX walk, with dates as "yyyy-MM-dd" and times as "hh:mm:ss"; empty values are
// kept, so a column appears even when it is empty everywhere. Values holding the delimiter, a
// line break or a double quote are quoted.
//
// The table is buffered and written at the export end, when the header is known. A row is
// kept as its non-empty cells only, packed into one byte array, so a log of 100,000 contacts
// needs tens rather than hundreds of megabytes. One object serves one export.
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
    int columnId(const QString &name);

    QHash<QString, int> columns;       // every field name so far -> its id, in order of appearance
    QStringList columnNames;           // by id
    QList<QByteArray> rows;            // finished rows: (id, length, UTF-8 value) per non-empty cell
    QList<QString> currentRow;         // values of the record being written, by id
    QList<int> currentIds;             // ids set in the record being written
    QList<int> rowOfId;                // by id: the row that last set it
    QList<int> callIds;                // id of the n-th field call of the last record
    int callCount = 0;
    const QChar delimiter;
};

#endif // LOGFORMAT_CSVFORMAT_H
