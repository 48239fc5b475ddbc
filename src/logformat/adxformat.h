#ifndef LOGFORMAT_ADXFORMAT_H
#define LOGFORMAT_ADXFORMAT_H

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>

#include "logformat/adiformat.h"

class QSqlRecord;
class QXmlStreamReader;
class QXmlStreamWriter;
class XmlValueCutter;

// ADX, the XML form of ADIF. The choice, order and formatting of the fields and the mapping
// onto "contacts" are AdiFormat's; this class adds the document around them. The XML writer
// and reader work on the stream's device (or, for a stream over a string, on the string), so
// text goes out as UTF-8 without transliteration, and the "_intl" columns are fields of their
// own.
//
// Export: exportStart (declaration, ADX, HEADER, RECORDS), exportContact per contact (one
// RECORD), exportEnd (closes the document). Import: importStart finds RECORDS, readContact
// reads one RECORD; XML that is not well formed ends the import with an error problem that
// names the line and column, and the record it cut is not delivered.
class AdxFormat : public AdiFormat
{
    Q_OBJECT

public:
    // Keeps the device's text mode as the caller opened it; the stream encodes UTF-8.
    explicit AdxFormat(QTextStream &stream);
    ~AdxFormat() override;

    void importStart() override;
    void importEnd() override;
    void exportStart() override;
    void exportEnd() override;
    void exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields = nullptr) override;

    // One field as an element named as the field in upper case; an application field
    // ("app_<program>_<name>") as an APP element. Nothing when not exported or empty.
    void writeField(const QString &name, bool exported, const QString &value,
                    const QString &type = QString()) override;
    // AdiFormat's record walk, then the "_intl" columns.
    void writeSQLRecord(const QSqlRecord &record, QMap<QString, QString> *extraFields) override;
    bool readContact(QMap<QString, QVariant> &contact) override;

    // True when the name has the form of an application field, whether or not anything was
    // written.
    bool writeAppField(const QString &name, bool exported, const QString &value, const QString &type);

protected:
    QString outputError() const override;

private:
    void noteReaderError();
    void noteExternalEntities();
    QString readElementText(qint64 &length);
    void noteCut(const QString &key, const QString &text, qint64 length);

    std::unique_ptr<QXmlStreamWriter> writer;
    // What the reader reads of a device: no value longer than the longest field holds.
    std::unique_ptr<XmlValueCutter> m_input;
    std::unique_ptr<QXmlStreamReader> reader;
    bool m_writeFailed = false;
    bool m_readerErrorNoted = false;
    bool m_recordsFound = false;
    // Problems found by importStart, handed out with the first record read.
    QList<ReadProblem> m_startProblems;
    // Column positions of the "_intl" twins in the last record written, and the export run's
    // layout they belong to (0: checked by name).
    QList<int> m_intlColumns;
    quint64 m_intlLayoutId = 0;
};

#endif // LOGFORMAT_ADXFORMAT_H
