#ifndef LOGFORMAT_ADITAGSCANNER_H
#define LOGFORMAT_ADITAGSCANNER_H

#include <QHash>
#include <QList>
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
// Files from other programs are read as they were meant:
// - the fields before the first "<eor>" are a header when an "<eoh>" closes them, and the
//   first record when the "<eor>" comes first, whatever the first character of the input;
// - "<eof>" and "<app_lotw_eof>" end the data;
// - a length counted in characters where the file holds bytes (or the other way round), or
//   counted with CR LF line ends where only LF were written, is read to where the next field
//   begins, with one problem line for the record; a character is never cut in two;
// - comments after values ("// ...") and text between records are no problem: they are only
//   counted (skippedNotes).
//
// The stream is read ahead in chunks, so the stream's own position runs ahead of the field
// being parsed by up to one chunk. Values cost one allocation each, tags none of their own.
// No value is held longer than MaxKeptValue: a length beyond it keeps the value's beginning,
// the rest is passed over as it is read, and the value counts as cut (cutLengths).
// A stream over a device is expected to decode Latin-1, so that lengths count bytes; a value
// whose bytes form UTF-8 is then decoded as UTF-8. A file that begins with the UTF-8
// byte-order mark is read the same way, but its lengths count UTF-8 characters and a value
// that is no UTF-8 is reported. Used on the caller's thread only.
class AdiTagScanner
{
public:
    // The kinds of problem lines; each kind is written up to LogFormat::ImportLinesPerKind times.
    enum ProblemKind {
        NoLength,
        BadLength,
        InputEnds,
        LengthDoesNotFit,
        NotUtf8,
        TextSkipped,
        RecordCut,
        ProblemKinds
    };
    // A problem line, or (empty text) a number of further problems of its kind that were only
    // counted: repeats is the number of problems the entry stands for beyond its own line.
    struct Problem
    {
        ProblemKind kind;
        QString text;
        qint64 repeats = 0;
    };

    // The most units (characters, or bytes of a file) of a value that are read and kept.
    static constexpr qint64 MaxKeptValue = 64 * 1024;

    // A value whose length said more than MaxKeptValue, where it stood in the stream (offsets
    // as consumed() counts them): its tag, its data and the end of its data.
    struct LongValue
    {
        QString name;  // as written
        qint64 tagStart = 0;
        qint64 dataStart = 0;
        qint64 dataEnd = 0;
        qint64 length = 0;  // as the tag said
    };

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

    // A scanner that only finds where records end (the start-up recovery) keeps no long value:
    // a value longer than a chunk of the stream is passed over as it is read, and reads as
    // empty, so that memory stays small whatever a length says. Such a value whose length does
    // not fit is not read up to the next field as a kept one is. Default: values are kept.
    void setKeepValues(bool keep) { m_keepValues = keep; }

    // True when no field is left: none waiting, none in the stream, or the data has ended.
    bool atEnd();

    // The next field of a record: its name as written and its text. A tag without data
    // (such as "<eor>") and a field of length 0 give an empty value. Header fields on the way
    // are stored in the header map. At the end of the input it returns what it holds; at an
    // end-of-data tag it returns an empty name.
    void readField(QString &name, QString &value);

    // The fields of the next record, by lower-case name (a later field of the same name
    // replaces an earlier one). True when the record ended with "<eor>"; false at the end of
    // the data, when the fields read since the last "<eor>" are not a record.
    bool readContact(QMap<QString, QVariant> &contact);

    // The fields of the record readContact returned last that were cut while being read, by
    // lower-case name, with the lengths they had (units read, or what the tag said when the
    // value was passed over).
    const QHash<QString, qint64> &cutLengths() const { return m_cutLengths; }
    // The values of that record (any field, also one a later field of its name replaced) whose
    // lengths said more than MaxKeptValue, in the order read.
    const QList<LongValue> &longValues() const { return m_longValues; }

    // Problem lines (translated, for the import log) gathered since the last call, followed by
    // one entry without text for each kind whose further problems were only counted.
    QList<Problem> takeProblems();

    // Stretches of text between the fields of the data that were skipped without a problem
    // line: comments after values and text between records (the header's text not counted).
    qsizetype skippedNotes() const { return m_notes; }

    // The number of bytes of the UTF-8 sequence that a byte begins, with the range its second
    // byte must lie in (which rules out overlong forms, surrogates and code points past
    // U+10FFFF); 1 for an ASCII byte, 0 for a byte that begins none.
    static int utf8SequenceLength(unsigned lead, unsigned *secondLow, unsigned *secondHigh);

    // Characters taken from the stream since construction up to where scanning stands (just
    // behind the "<eor>" of a record that readContact returned): bytes, for a device read as
    // Latin-1.
    qint64 consumed() const { return m_bufferStart + m_pos; }

    ReaderState state() const { return m_state; }
    // True while the fields read may still be the header.
    bool inHeader() const { return m_phase == Undecided; }

private:
    // Where the scanner stands in the data: before the first "<eoh>" or "<eor>" (the fields
    // read may be a header or the first record), among the records, or after an end tag.
    enum Phase { Undecided, Records, Ended };
    // What a scanned tag was.
    enum TagKind { NoTag, BareTag, EmptyField, DataField };
    // How the lengths of values are counted: in characters of the stream (a string), in
    // bytes (a file read as Latin-1), in UTF-8 characters (a file with the UTF-8 mark).
    enum Counting { Characters, Bytes, Utf8Characters };
    // A skipped stretch of text: not looked at yet, ending in a '/' that may begin a
    // comment, or decided.
    enum Stretch { StretchOpen, StretchSlash, StretchDone };
    // A field read before it is known whether it belongs to the header or the first record.
    struct Waiting
    {
        QString name;
        QString value;
        TagKind kind;
        qint64 cutLength;  // -1: not cut
    };

    bool fill();
    bool ensure(qsizetype count);
    void checkByteOrderMark();
    QChar at(qsizetype offset) const { return m_buffer.at(m_pos + offset); }
    qsizetype available() const { return m_buffer.size() - m_pos; }

    QString lowerName(const QString &name);
    bool takesProblem(ProblemKind kind);
    template <typename Text>
    void problem(ProblemKind kind, Text text)
    {
        if (takesProblem(kind))
            addProblem(kind, text());
    }
    void addProblem(ProblemKind kind, const QString &text);
    void beginTag(QString &name);
    void takeLength(const QString &name);
    TagKind endOfTag(QString &value);
    TagKind scanTag(QString &name, QString &value);
    void decide(Phase phase, bool record);
    void readData(QString &value, const QString &name);
    void readLongData(QString &value, const QString &name, Counting how);
    void skipData(QString &value, const QString &name);
    qint64 skipUnits(qint64 count, bool utf8, qint64 *recordEnds);
    qsizetype recordEndsIn(qsizetype end);
    void inputEndsInValue(const QString &name, qint64 read, qint64 recordEnds, Counting how);
    Counting counting() const;
    qsizetype advance(qsizetype from, qint64 count, bool utf8, bool lineFeedsTwice, bool *complete, qint64 *read);
    qsizetype utf8CharacterEnd(qsizetype offset);
    qsizetype characterStart(qsizetype end);
    bool cutsCharacter(qsizetype end, qsizetype *characterEnd);
    bool endsAtField(qsizetype end);
    qsizetype fieldTagWithin(qsizetype end);
    bool isFieldTagAt(qsizetype offset);
    qsizetype fittingEnd(qsizetype end, qint64 length, Counting how, const QString &name);
    void noteSkippedText(qsizetype from, qsizetype to, bool ends);
    void classifyStretch(qsizetype first, qsizetype to, bool comment);
    void decodeValue(QString &value, const QString &name, Counting how);

    QTextStream &m_stream;
    QMap<QString, QVariant> &m_headerFields;
    QString m_buffer;
    qsizetype m_pos = 0;
    qint64 m_bufferStart = 0;             // characters of the stream before m_buffer
    bool m_markChecked = false;
    bool m_utf8Marked = false;            // the input began with the UTF-8 byte-order mark
    bool m_keepValues = true;

    ReaderState m_state = StartOfInput;
    Phase m_phase = Undecided;
    qint64 m_length = 0;
    qint64 m_tagStart = 0;                // where the tag being scanned began
    qint64 m_fieldCut = -1;               // the field being scanned was cut: its length
    qint64 m_lastCut = -1;                // the same for the field readField returned
    QHash<QString, qint64> m_cutLengths;  // of the record readContact is reading
    QList<LongValue> m_longValues;        // the same
    QString m_lengthText;
    QString m_name;                       // reused by readContact
    QHash<QString, QString> m_lowerNames; // field name as written -> lower case

    // Fields read while undecided (one per lower-case name, the last value), then handed out
    // by readField from m_nextWaiting on.
    QList<Waiting> m_waiting;
    QHash<QString, qsizetype> m_waitingIndex;
    qsizetype m_nextWaiting = 0;
    // Lines kept and problems only counted, by kind.
    struct ProblemCounts
    {
        qint64 kept[ProblemKinds] = {};
        qint64 omitted[ProblemKinds] = {};
    };
    // Problems and notes found while undecided: the first record's, or dropped with the header.
    QList<Problem> m_heldProblems;
    ProblemCounts m_heldCounts;
    qsizetype m_heldNotes = 0;

    QList<Problem> m_problems;
    ProblemCounts m_counts;
    qsizetype m_notes = 0;
    qsizetype m_fieldsInRecord = 0;       // tags since the last "<eor>" or "<eoh>"
    Stretch m_stretch = StretchDone;
    bool m_skippedTextNoted = false;      // once per record
    bool m_lengthFitNoted = false;        // once per record
    bool m_encodingNoted = false;         // once per record
    bool m_badLengthNoted = false;        // the data after a bad length is noted with it
};

#endif // LOGFORMAT_ADITAGSCANNER_H
