#ifndef LOGFORMAT_ADIFORMAT_H
#define LOGFORMAT_ADIFORMAT_H

#include <QDate>
#include <QHash>
#include <QMap>
#include <QString>
#include <QTime>
#include <QVariant>

#include "logformat/aditagscanner.h"
#include "logformat/logformat.h"

class QSqlRecord;

// ADIF in its tagged-text (ADI) form, both directions, and the ADIF knowledge every format
// shares: the field tables, field classification, value parsers and the import mapping from
// ADIF fields to the columns of "contacts".
//
// Reading: importNext reads one record from the stream (readContact) and maps it onto a
// "contacts" record (mapContact2SQLRecord). Writing: exportStart writes the header,
// exportContact one record; the field writer and the value formatters are virtual, so the
// derived formats keep the choice and order of fields and change how a field looks.
//
// The stream is read and written as Latin-1 so that ADI lengths count bytes; see the
// constructor. Written text is transliterated to ASCII.
class AdiFormat : public LogFormat
{
    Q_OBJECT

public:
    // The format code of a field table row; each selects one of the value formatters.
    enum OutputFormat {
        TEXT = 0,
        LOWER = 1,
        UPPER = 2,
        DATE = 3,
        TIME = 4,
        QSLSTATUS = 5
    };

    struct ExportFieldParams
    {
        QString adifName;     // written field name, lower case
        QString adifType;     // type indicator written after the length; empty: none
        int formatCode = TEXT;
        bool exported = false;
    };

    // For every column of "contacts" that leaves the program as a plain ADIF field (exact,
    // case-sensitive column name): how it is written. Other columns read as not exported.
    static const QHash<QString, ExportFieldParams> exportFieldTable;
    // Plain field name (also its column) to the column of its "_intl" twin, in key order.
    static const QMap<QString, QString> INTLFields;

    // How long a value of an ADIF field can sensibly be, in characters, and whether the field
    // is a key of the contact (its callsign, time, band, mode, frequency, locator ...). A value
    // beyond its limit is cut to it; a key value beyond it is no value of its kind, and its
    // record is refused. The table, with the reasons for each limit, is in adifieldtables.cpp.
    struct FieldLimit
    {
        int maxLength;
        bool key;
    };
    // The most characters free text (a comment, notes, a QSL message, an address) keeps; no
    // field holds more.
    static constexpr int FreeTextLength = 64 * 1024;
    // The limit of a field by its lower-case ADIF name; a name outside the table (application
    // and user-defined fields, unknown ones) is free text.
    static FieldLimit fieldLimit(const QString &adifName);
    // The same by a column of "contacts" (callsign is CALL, qsl_rdate QSLRDATE, ...).
    static FieldLimit columnLimit(const QString &column);
    // The warning for a value that was cut: names the field (ADIF name, any case) and the
    // length it had.
    static QString cutWarning(const QString &adifName, qint64 length, int maxLength);

    // Why a short value read for a field cannot be what it stands for (more characters than
    // maxLength, or control characters inside); empty when it can.
    static QString valueProblem(const QString &value, int maxLength);
    // Why a value of this many characters cannot be one of a field that holds maxLength at most.
    static QString lengthProblem(qint64 length, int maxLength);
    // Cuts the text to at most maxLength characters, never a character of two code units in two.
    static void cutText(QString &text, int maxLength);

    // textMode = true switches the stream device's line-end translation off (if it has a
    // device), so CR LF reach the reader as two characters and are written as given. The
    // stream's encoding becomes Latin-1 in any case; a byte-order mark is still honoured.
    AdiFormat(QTextStream &stream, bool textMode);
    ~AdiFormat() override;

    void importStart() override;
    bool importNext(QSqlRecord &record) override;
    void exportStart() override;
    void exportContact(const QSqlRecord &record, QMap<QString, QString> *extraFields = nullptr) override;

    // One field, transliterated to ASCII with its line breaks made fit for the field; nothing
    // when not exported or empty.
    virtual void writeField(const QString &name, bool exported, const QString &value,
                            const QString &type = QString());
    // The fields of one contact in column order, then its times, the fields kept in its
    // "fields" JSON and extraFields (may be null).
    virtual void writeSQLRecord(const QSqlRecord &record, QMap<QString, QString> *extraFields);
    // The next record as lower-case field names to their texts; false at the end of the input.
    // Problems of the input are kept for takeReadProblems.
    virtual bool readContact(QMap<QString, QVariant> &contact);
    // Holds every value of the contact to its field's limit (fieldLimit): a read problem that
    // rejects the record for each key field whose value cannot be one (too long, or with control
    // characters), and a warning for each other value beyond its limit, which is cut to it.
    // cutLengths: the fields the reader already cut while reading, with the lengths they had.
    void limitValues(QMap<QString, QVariant> &contact, const QHash<QString, qint64> &cutLengths);
    // The NUL characters of every other value left out, the text after them kept, with a
    // read problem (a warning) that names the field: a NUL would end the text for every
    // reader that takes it as a C string, SQLite's own text functions among them.
    void dropNulCharacters(QMap<QString, QVariant> &contact);
    virtual QString toString(const QVariant &value);
    virtual QString toLower(const QVariant &value);
    virtual QString toUpper(const QVariant &value);
    virtual QString toDate(const QVariant &value);
    virtual QString toTime(const QVariant &value);
    virtual QString toQSLStatus(const QVariant &value);

    QString formatValue(int formatCode, const QVariant &value);

    // Reads the next field of a record into name (as written) and value; header fields on the
    // way go to headerFields. Both come back untouched at the end of the input.
    void readField(QString &name, QString &value);

    // One contact onto a record of "contacts" whose values the caller has cleared: "_intl"
    // twins and defaults first, then every known field to its column (a field the contact
    // lacks leaves its column without value, but an absent QSL status reads "N"), and what no
    // column takes as JSON into "fields". The contact keeps only the unmapped fields.
    void mapContact2SQLRecord(QMap<QString, QVariant> &contact, QSqlRecord &record);
    void contactFields2SQLRecord(QMap<QString, QVariant> &contact, QSqlRecord &record);

    // Field classification.
    static bool isValidFieldName(const QString &name);
    static bool isMultilineFieldName(const QString &name);
    static bool isMultilineField(const QString &name, const QString &type);
    static QString normalizeLineBreaks(const QString &text, bool multiline, const QString &lineBreak);

    // Value parsers: ADIF text to what the database keeps. A null QString means no value.
    static QDate parseDate(const QString &date);
    static QTime parseTime(const QString &time);
    static QString parseQslRcvd(const QString &value);
    static QString parseQslSent(const QString &value);
    static QString parseUploadStatus(const QString &value);
    static QString parseDownloadStatus(const QString &value);
    static QString parseEqslAg(const QString &value);
    static QString parseMorseKeyType(const QString &value);

    // Trims and upper-cases "gridsquare"; characters beyond the eighth go to "gridsquare_ext".
    static void normalizeGridFields(QSqlRecord &record);
    // Makes a plain field and its "_intl" twin consistent: an empty one takes the other's
    // text (the plain one transliterated to ASCII). Columns a record lacks are not written.
    static void preprocessINTLField(const QString &field, const QString &intlField,
                                    QMap<QString, QVariant> &contact);
    static void preprocessINTLField(const QString &field, const QString &intlField, QSqlRecord &record);
    static void preprocessINTLFields(QMap<QString, QVariant> &contact);
    static void preprocessINTLFields(QSqlRecord &record);

protected:
    bool exportReadsRecordValues() const override;
    // What the last mapping wrote (mapContact2SQLRecord).
    const QList<ImportedValue> *importedValues() const override;
    // Writes the contact's fields through writeSQLRecord with its locator normalised (the
    // caller's record is not changed): the first half of every exportContact.
    void writeContactFields(const QSqlRecord &record, QMap<QString, QString> *extraFields);
    // The value of a column of the record that writeSQLRecord is writing: during an export run
    // from the run's row (with the locator normalised), else read from the record. Null for a
    // position outside the record.
    QVariant columnValue(const QSqlRecord &record, int index) const;
    // The value of the row's column at index (within the row), the locator normalised.
    const QVariant &rowValue(const ExportRow &row, int index) const
    {
        if (index == m_rowGridIndex && m_rowGrid.isValid())
            return m_rowGrid;
        if (index == m_rowGridExtIndex && m_rowGridExt.isValid())
            return m_rowGridExt;
        return row.values.at(index);
    }
    // The export run's row when writeSQLRecord is writing it, else null.
    const ExportRow *rowBeingWritten(const QSqlRecord &record) const
    {
        return m_row && &record == m_row->record ? m_row : nullptr;
    }

    const QString adifVersion = QStringLiteral("3.1.7");
    const QString programId = QStringLiteral("Tuvo");
    // Header fields of the input by lower-case name; a later one replaces an earlier one.
    QMap<QString, QVariant> headerFields;
    // The fields of the record readContact read last that were cut while being read (their
    // lengths said more than any field holds), with the lengths they had; readContact sets it.
    QHash<QString, qint64> readCutLengths;

private:
    int columnIndex(const QSqlRecord &record, int slot, const QString &column);
    bool isCreditReport(const QMap<QString, QVariant> &contact) const;
    void writeStartEnd(const QVariant &value, const QString &dateName, const QString &timeName);
    // writeField's writing of an exported field (not virtual).
    void appendField(const QString &name, QStringView value, const QString &type);
    // The plain ADI format's writeSQLRecord of the export run's row.
    void writeRowDirect(const ExportRow &row, QMap<QString, QString> *extraFields);
    void appendValue(const ExportFieldParams &params, const QVariant &value);
    void writeKeptFields(const QVariant &keptJson, QMap<QString, QString> *extraFields);

    // What the writer found each column of the last record to be, by position.
    struct WriteColumn
    {
        QString name;
        const ExportFieldParams *row = nullptr;
        int rule = -1;
    };

    AdiTagScanner m_scanner;
    qint64 m_contactsRead = 0;  // by importNext since importStart
    bool m_endReported = false; // the end of the input was reported (importStart resets)
    QString m_fieldBuffer;  // writeField's line, kept for its capacity
    QString m_recordBuffer; // the fields of the record exportContact is writing
    bool m_bufferRecord = false;
    QList<WriteColumn> m_writeLayout;
    // writeRowDirect's view of the run's layout: the exported valid columns, and where the
    // start, the end and the kept fields are (-1: none).
    struct DirectColumn
    {
        int index;
        const ExportFieldParams *params;
    };
    QList<DirectColumn> m_directColumns;
    quint64 m_directLayoutId = 0;
    int m_directStart = -1;
    int m_directEnd = -1;
    int m_directFields = -1;
    quint64 m_writeLayoutId = 0;  // the export run's layout m_writeLayout holds; 0: checked by name
    // The export run's row being written (writeContactFields to writeSQLRecord), its locator
    // columns normalised (read in place of the row's values where set), and where the locator
    // columns are in its layout. The row's values are read where they are: a copy of the list
    // would copy every column of every contact.
    const ExportRow *m_row = nullptr;
    QVariant m_rowGrid;
    QVariant m_rowGridExt;
    quint64 m_rowLayoutId = 0;
    int m_rowGridIndex = -1;
    int m_rowGridExtIndex = -1;
    // Column position of each import mapping target in the last record mapped; checked by
    // name on use, so a record of another layout is found anew.
    QList<int> m_columnIndex;
    QList<ImportedValue> m_mappedValues;

public:
    // The next credit of a LoTW DXCC credit report: texts trimmed, call, mode, mode group,
    // propagation and credits upper case, band lower case; the award entity from the header.
    // A value longer than its field holds leaves a read problem that names the field (see
    // limitValues). False when no complete record is left.
    bool importNextDXCCCredit(DXCCCreditRecord &record) override;
};

#endif // LOGFORMAT_ADIFORMAT_H
