#ifndef LOGFORMAT_ADITAGSCANNER_H
#define LOGFORMAT_ADITAGSCANNER_H

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTextStream;

// Reads ADI text (an optional header, then records of "<name:length[:type]>data" fields
// closed by "<eor>") from a text stream, one field or one record at a time. It copes with
// anything: wrong, zero, negative or absurd lengths, cut input, text between tags, any case
// of the end tags. Malformed input gives what the grammar makes of it plus a problem line
// (takeProblems), never a read past the end.
//
// The stream is read ahead in chunks, so the stream's own position runs ahead of the field
// being parsed by up to one chunk. Values cost one allocation each, tags none of their own.
// A stream over a device is expected to decode Latin-1, so that lengths count bytes; a value
// whose bytes form UTF-8 is then decoded as UTF-8. Used on the caller's thread only.
class AdiTagScanner
{
public:
    enum ReaderState {
        StartOfInput = 0,
        BetweenFields = 1,
        FieldName = 2,
        FieldLength = 3,
        FieldType = 4,
        FieldData = 5
    };

    // Header fields go to headerFields (lower-case name to text), which must outlive the scanner.
    AdiTagScanner(QTextStream &stream, QMap<QString, QVariant> &headerFields);

    // Back to the start of the input: header emptied, no header seen yet. Text already read
    // ahead from the stream stays and is scanned next.
    void reset();

    // True when no character is left, neither read ahead nor in the stream.
    bool atEnd();

    // The next field of a record: its name as written and its text. A tag without data
    // (such as "<eor>") and a field of length 0 give an empty value. Header fields on the way
    // are stored in the header map. At the end of the input it returns what it holds.
    void readField(QString &name, QString &value);

    // The fields of the next record, by lower-case name (a later field of the same name
    // replaces an earlier one). True when the record ended with "<eor>"; false at the end of
    // the input, when the fields read since the last "<eor>" are not a record.
    bool readContact(QMap<QString, QVariant> &contact);

    // Problem lines (translated, for the import log) gathered since the last call.
    QStringList takeProblems();

    ReaderState state() const { return m_state; }
    bool inHeader() const { return m_inHeader; }

private:
    bool fill();
    QString lowerName(const QString &name);
    void beginTag(QString &name);
    void takeLength(const QString &name);
    bool endOfTag(QString &value);
    void readData(QString &value, const QString &name);
    void noteSkippedText(qsizetype from, qsizetype to);
    void decodeUtf8Bytes(QString &value) const;

    QTextStream &m_stream;
    QMap<QString, QVariant> &m_headerFields;
    QString m_buffer;
    qsizetype m_pos = 0;

    ReaderState m_state = StartOfInput;
    bool m_inHeader = false;
    qint64 m_length = 0;
    QString m_lengthText;
    QString m_name;                       // reused by readContact
    QHash<QString, QString> m_lowerNames; // field name as written -> lower case

    QStringList m_problems;
    bool m_skippedTextNoted = false;      // once per record
    bool m_badLengthNoted = false;        // the data after a bad length is noted with it
    bool m_missingEohNoted = false;
};

#endif // LOGFORMAT_ADITAGSCANNER_H
