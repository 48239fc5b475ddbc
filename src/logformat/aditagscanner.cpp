#include "logformat/aditagscanner.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>
#include <QStringDecoder>
#include <QTextStream>

#include <algorithm>
#include <climits>
#include <limits>

#include "core/debuglog.h"
#include "logformat/logformat.h"

// The scanner is the reading half of AdiFormat and logs under its module.
TUVO_LOGGING_MODULE("tuvo.logformat.adiformat")

namespace {

// Characters read from the stream at a time. Large enough that the per-chunk cost vanishes,
// small enough that the stream position stays a fair progress measure.
constexpr qint64 ChunkSize = 16 * 1024;
// At most this much is read from the stream at once (QTextStream takes an int).
constexpr qint64 MaxRead = 1 << 24;
// No value is longer than this, whatever its length says: the rest of the input is less.
constexpr qint64 MaxValue = std::numeric_limits<qsizetype>::max() / 4;
// A field tag looked for where a value's length ran into it: name, length and type fit.
constexpr qsizetype MaxTagLength = 80;

// At most this much of a field name or of a length's text is kept: no name or number is
// longer, and a "<" followed by megabytes without ":" or ">" must not fill the memory.
constexpr qsizetype MaxTagText = 1024;

// How much of skipped text a problem line quotes.
constexpr qsizetype QuoteLength = 40;

// A field name or text of the input as a problem line quotes it: at most QuoteLength
// characters, line breaks as blanks.
QString quoted(QStringView text)
{
    QString quote = text.left(QuoteLength).toString();
    quote.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text.size() > QuoteLength)
        quote += QStringLiteral("...");
    return quote;
}

bool isBlank(QChar c)
{
    return c.isSpace() || c.unicode() == 0;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isContinuationByte(QChar c)
{
    return c.unicode() >= 0x80 && c.unicode() <= 0xBF;
}

// Tags that end the data: what follows them is no log.
bool isEndOfData(const QString &lowerName)
{
    return lowerName == QLatin1String("eof") || lowerName == QLatin1String("app_lotw_eof");
}

// Fields ADIF defines for the header only; read before a first "<eor>" without "<eoh>",
// they are the header's all the same.
bool isHeaderOnlyField(const QString &lowerName)
{
    return lowerName == QLatin1String("adif_ver") || lowerName == QLatin1String("programid")
           || lowerName == QLatin1String("programversion") || lowerName == QLatin1String("created_timestamp")
           || (lowerName.startsWith(QLatin1String("userdef")) && lowerName.size() > 7
               && std::all_of(lowerName.cbegin() + 7, lowerName.cend(), isDigit));
}

// A decimal integer with optional sign and surrounding blanks, as QString::toLongLong reads
// it, without the conversions that make that slow.
qint64 parseLength(QStringView text, bool *ok)
{
    *ok = false;
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == QLatin1Char('+') || text.front() == QLatin1Char('-'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    if (text.isEmpty())
        return 0;
    qint64 value = 0;
    for (const QChar c : text) {
        if (!isDigit(c))
            return 0;
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return 0;
        value = value * 10 + (c.unicode() - u'0');
    }
    *ok = true;
    return negative ? -value : value;
}

} // namespace

AdiTagScanner::AdiTagScanner(QTextStream &stream, QMap<QString, QVariant> &headerFields)
    : m_stream(stream)
    , m_headerFields(headerFields)
{
}

void AdiTagScanner::reset()
{
    TUVO_TRACE_ENTRY;
    if (m_pos >= m_buffer.size()) {
        // Nothing read ahead: the stream may have gone back to its start.
        m_bufferStart += m_buffer.size();
        m_buffer.clear();
        m_pos = 0;
    }
    m_headerFields.clear();
    m_state = StartOfInput;
    m_phase = Undecided;
    m_markChecked = false;
    m_utf8Marked = false;
    m_waiting.clear();
    m_waitingIndex.clear();
    m_nextWaiting = 0;
    m_heldProblems.clear();
    m_heldCounts = {};
    m_heldNotes = 0;
    m_problems.clear();
    m_counts = {};
    m_notes = 0;
    m_fieldsInRecord = 0;
    m_stretch = StretchDone;
    m_cutLengths.clear();
    m_longValues.clear();
}

// A file that begins with the UTF-8 byte-order mark is read byte by byte all the same, so
// that a value that is no UTF-8 can be read as Latin-1 (the stream would make it U+FFFD);
// its lengths count characters. Other marks are left to the stream, which decodes them.
void AdiTagScanner::checkByteOrderMark()
{
    m_markChecked = true;
    QIODevice *device = m_stream.device();
    if (!device || !device->isOpen() || m_stream.encoding() != QStringConverter::Latin1 || device->pos() != 0
        || !m_buffer.isEmpty())
        return;
    if (device->peek(3) != QByteArrayView("\xEF\xBB\xBF"))
        return;
    m_stream.setAutoDetectUnicode(false);
    m_bufferStart += m_stream.read(3).size();
    m_utf8Marked = true;
}

bool AdiTagScanner::fill()
{
    if (m_pos < m_buffer.size())
        return true;
    if (!m_markChecked)
        checkByteOrderMark();
    m_bufferStart += m_buffer.size();
    m_buffer = m_stream.read(ChunkSize);
    m_pos = 0;
    return !m_buffer.isEmpty();
}

// Makes count characters from the current position readable in the buffer, reading on as
// needed; false when the input ends before (what there is stays readable). Positions in the
// buffer change, offsets from the current position do not.
bool AdiTagScanner::ensure(qsizetype count)
{
    if (available() >= count)
        return true;
    if (!m_markChecked)
        checkByteOrderMark();
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_bufferStart += m_pos;
        m_pos = 0;
    }
    while (m_buffer.size() < count) {
        const QString more = m_stream.read(std::clamp<qint64>(count - m_buffer.size(), ChunkSize, MaxRead));
        if (more.isEmpty())
            return false;
        m_buffer.append(more);
    }
    return true;
}

bool AdiTagScanner::atEnd()
{
    if (m_phase != Undecided && m_nextWaiting < m_waiting.size())
        return false;
    if (m_phase == Ended)
        return true;
    return !fill();
}

QList<AdiTagScanner::Problem> AdiTagScanner::takeProblems()
{
    QList<Problem> problems = std::exchange(m_problems, {});
    for (int kind = 0; kind < ProblemKinds; ++kind) {
        if (m_counts.omitted[kind] > 0)
            problems.append({ProblemKind(kind), QString(), std::exchange(m_counts.omitted[kind], 0)});
    }
    return problems;
}

// Whether a problem of this kind still gets its line; once the input has had its share of
// them, it is only counted (and its text never made).
bool AdiTagScanner::takesProblem(ProblemKind kind)
{
    const bool held = m_phase == Undecided;
    const qint64 kept = m_counts.kept[kind] + (held ? m_heldCounts.kept[kind] : 0);
    if (kept < LogFormat::ImportLinesPerKind)
        return true;
    ++(held ? m_heldCounts : m_counts).omitted[kind];
    return false;
}

// A problem of the fields read so far: while they may be a header it waits for the decision.
void AdiTagScanner::addProblem(ProblemKind kind, const QString &text)
{
    const bool held = m_phase == Undecided;
    (held ? m_heldProblems : m_problems).append({kind, text});
    ++(held ? m_heldCounts : m_counts).kept[kind];
}

// A log repeats the same few dozen field names; each lower-case name is made once and shared
// by every record. The cache is bounded, so a file of endless distinct names cannot grow it.
QString AdiTagScanner::lowerName(const QString &name)
{
    constexpr qsizetype MaxCachedNames = 1024;
    const auto cached = m_lowerNames.constFind(name);
    if (cached != m_lowerNames.cend())
        return cached.value();
    const QString lower = name.toLower();
    if (m_lowerNames.size() < MaxCachedNames)
        m_lowerNames.insert(QString(name.constData(), name.size()), lower);
    return lower;
}

void AdiTagScanner::beginTag(QString &name)
{
    name.truncate(0);   // keeps the buffer of a reused name
    m_tagStart = consumed() - 1;
    m_fieldCut = -1;
    m_length = 0;
    m_badLengthNoted = false;
    m_state = FieldName;
}

void AdiTagScanner::takeLength(const QString &name)
{
    if (m_lengthText.isEmpty()) {
        // "<name:>" says nothing about its data; it reads as length 0.
        problem(NoLength, [&] {
            return QCoreApplication::translate("LogFormat", "Field \"%1\" has no length; it was read empty")
                .arg(quoted(name));
        });
        m_badLengthNoted = true;
        return;
    }
    bool ok = false;
    const qint64 length = parseLength(m_lengthText, &ok);
    m_length = ok ? length : 0;
    if (!ok || length < 0) {
        problem(BadLength, [&] {
            return QCoreApplication::translate("LogFormat", "Field \"%1\" has the length \"%2\", which is not "
                                                            "a number of characters; it was read empty")
                .arg(quoted(name), quoted(m_lengthText));
        });
        m_badLengthNoted = true;
    }
}

// '>' after a length: data follows, or the tag stands alone (NoTag until the data is read).
AdiTagScanner::TagKind AdiTagScanner::endOfTag(QString &value)
{
    value.clear();
    if (m_length >= 1) {
        m_state = FieldData;
        return NoTag;
    }
    m_state = BetweenFields;
    m_stretch = StretchOpen;
    ++m_fieldsInRecord;
    return EmptyField;
}

// The next tag of the input, with its data: a field (with or without data) or a bare tag.
// NoTag at the end of the input, with what was read of a cut tag in name.
AdiTagScanner::TagKind AdiTagScanner::scanTag(QString &name, QString &value)
{
    while (fill()) {
        const QChar *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();

        switch (m_state) {
        case StartOfInput:
            // Anything but '<' first is text before the first tag (a header's, mostly).
            if (data[m_pos] == QLatin1Char('<')) {
                ++m_pos;
                beginTag(name);
            } else {
                m_state = BetweenFields;
                m_stretch = StretchOpen;
            }
            break;

        case BetweenFields: {
            const qsizetype open = m_buffer.indexOf(QLatin1Char('<'), m_pos);
            const qsizetype end = open < 0 ? size : open;
            noteSkippedText(m_pos, end, open >= 0);
            m_pos = end;
            if (open >= 0) {
                ++m_pos;
                beginTag(name);
            }
            break;
        }

        case FieldName: {
            qsizetype i = m_pos;
            while (i < size && data[i] != QLatin1Char(':') && data[i] != QLatin1Char('>'))
                ++i;
            name.append(QStringView(data + m_pos, std::clamp<qsizetype>(MaxTagText - name.size(), 0, i - m_pos)));
            m_pos = i;
            if (i == size)
                break;
            ++m_pos;
            if (data[i] == QLatin1Char(':')) {
                m_lengthText.resize(0);
                m_state = FieldLength;
                break;
            }
            m_state = BetweenFields;
            m_stretch = StretchOpen;
            ++m_fieldsInRecord;
            value.clear();
            return BareTag;
        }

        case FieldLength: {
            qsizetype i = m_pos;
            while (i < size && data[i] != QLatin1Char(':') && data[i] != QLatin1Char('>'))
                ++i;
            m_lengthText.append(
                QStringView(data + m_pos, std::clamp<qsizetype>(MaxTagText - m_lengthText.size(), 0, i - m_pos)));
            m_pos = i;
            if (i == size)
                break;
            ++m_pos;
            takeLength(name);
            if (data[i] == QLatin1Char(':')) {
                m_state = FieldType;
                break;
            }
            if (endOfTag(value) == EmptyField)
                return EmptyField;
            break;
        }

        case FieldType: {
            // The type indicator is not used: skip to the end of the tag.
            const qsizetype close = m_buffer.indexOf(QLatin1Char('>'), m_pos);
            if (close < 0) {
                m_pos = size;
                break;
            }
            m_pos = close + 1;
            if (endOfTag(value) == EmptyField)
                return EmptyField;
            break;
        }

        case FieldData:
            readData(value, name);
            m_state = BetweenFields;
            m_stretch = StretchOpen;
            ++m_fieldsInRecord;
            return DataField;
        }
    }
    return NoTag;
}

// The fields read while undecided were the header (an "<eoh>" came) or belong to the first
// record: their problems and notes count then, and fields that only a header holds go to it.
void AdiTagScanner::decide(Phase phase, bool record)
{
    QList<Waiting> kept;
    for (Waiting &field : m_waiting) {
        const QString lower = lowerName(field.name);
        const bool header = record ? field.kind == DataField && isHeaderOnlyField(lower) : field.kind != BareTag;
        if (!header)
            kept.append(std::move(field));
        else if (field.kind == DataField)
            m_headerFields.insert(lower, field.value);
    }
    m_waiting = std::move(kept);
    m_waitingIndex.clear();
    m_nextWaiting = 0;

    if (record) {
        m_problems << m_heldProblems;
        for (int kind = 0; kind < ProblemKinds; ++kind) {
            m_counts.kept[kind] += m_heldCounts.kept[kind];
            m_counts.omitted[kind] += m_heldCounts.omitted[kind];
        }
        m_notes += m_heldNotes;
    } else {
        // Whatever was odd in the header does not concern the contacts.
        m_longValues.clear();
        m_fieldsInRecord = 0;
        m_skippedTextNoted = false;
        m_lengthFitNoted = false;
        m_encodingNoted = false;
    }
    m_heldProblems.clear();
    m_heldCounts = {};
    m_heldNotes = 0;
    m_phase = phase;
}

void AdiTagScanner::readField(QString &name, QString &value)
{
    TUVO_TRACE_ENTRY;

    m_lastCut = -1;
    while (true) {
        if (m_phase != Undecided && m_nextWaiting < m_waiting.size()) {
            Waiting &field = m_waiting[m_nextWaiting++];
            name = std::move(field.name);
            value = std::move(field.value);
            m_lastCut = field.cutLength;
            if (m_nextWaiting == m_waiting.size()) {
                m_waiting.clear();
                m_nextWaiting = 0;
            }
            return;
        }
        if (m_phase == Ended)
            return;

        if (m_phase == Records) {
            const TagKind kind = scanTag(name, value);
            if (kind == DataField)
                m_lastCut = m_fieldCut;
            if (kind == BareTag) {
                const QString lower = lowerName(name);
                if (lower == QLatin1String("eor")) {
                    m_fieldsInRecord = 0;
                } else if (isEndOfData(lower)) {
                    m_phase = Ended;
                    name.truncate(0);
                }
            }
            return;
        }

        // Undecided: the fields wait until an "<eoh>" or "<eor>" says what they are.
        QString fieldName, fieldValue;
        const TagKind kind = scanTag(fieldName, fieldValue);
        const QString lower = lowerName(fieldName);
        if (kind == NoTag) {
            // What the input ended in is a record without its end, as among the records.
            if (!fieldName.isEmpty())
                m_waiting.append({fieldName, QString(), EmptyField, -1});
            decide(Records, true);
        } else if (kind == BareTag && lower == QLatin1String("eoh")) {
            decide(Records, false);
        } else if (kind == BareTag && lower == QLatin1String("eor")) {
            m_waiting.append({fieldName, QString(), BareTag, -1});
            decide(Records, true);
            m_fieldsInRecord = 0;
        } else if (kind == BareTag && isEndOfData(lower)) {
            decide(Ended, true);
        } else {
            // One entry a name, the last value: as a header or a record keeps them.
            const qint64 cut = kind == DataField ? m_fieldCut : -1;
            const auto found = m_waitingIndex.constFind(lower);
            if (found != m_waitingIndex.cend()) {
                m_waiting[found.value()] = {fieldName, fieldValue, kind, cut};
            } else {
                m_waitingIndex.insert(lower, m_waiting.size());
                m_waiting.append({fieldName, fieldValue, kind, cut});
            }
        }
    }
}

bool AdiTagScanner::readContact(QMap<QString, QVariant> &contact)
{
    TUVO_TRACE_ENTRY;

    m_skippedTextNoted = false;
    m_lengthFitNoted = false;
    m_encodingNoted = false;
    m_cutLengths.clear();
    m_longValues.clear();
    if (atEnd())
        return false;

    do {
        m_name.truncate(0);
        QString value;
        readField(m_name, value);
        const QString name = lowerName(m_name);
        if (name == QLatin1String("eor"))
            return true;
        if (name.isEmpty())
            continue;
        contact.insert(name, value);
        // A later field of the name replaces the earlier one, cut or not.
        if (m_lastCut >= 0)
            m_cutLengths.insert(name, m_lastCut);
        else if (!m_cutLengths.isEmpty())
            m_cutLengths.remove(name);
    } while (!atEnd());

    if (!contact.isEmpty()) {
        problem(RecordCut, [&] {
            return QCoreApplication::translate("LogFormat",
                                               "The input ends inside a record: %n field(s) without <EOR> were not read",
                                               nullptr, int(contact.size()));
        });
    }
    return false;
}

AdiTagScanner::Counting AdiTagScanner::counting() const
{
    if (m_utf8Marked)
        return Utf8Characters;
    if (m_stream.device() && m_stream.encoding() == QStringConverter::Latin1)
        return Bytes;
    return Characters;
}

// The offset after count units of value text from offset from: characters of the buffer, or
// UTF-8 characters of a buffer of bytes (a byte that begins no character counts as one). With
// lineFeedsTwice a line feed not after a carriage return counts two, and -1 comes back when
// the count cannot end exactly. complete is false when the input ends first; read (may be
// null) gets the units counted.
qsizetype AdiTagScanner::advance(qsizetype from, qint64 count, bool utf8, bool lineFeedsTwice, bool *complete,
                                 qint64 *read)
{
    *complete = true;
    if (!utf8 && !lineFeedsTwice) {
        const qint64 wanted = std::min<qint64>(from + count, MaxValue);
        if (!ensure(qsizetype(wanted)) || wanted < from + count) {
            *complete = false;
            const qsizetype end = std::max(from, available());
            if (read)
                *read = end - from;
            return end;
        }
        if (read)
            *read = count;
        return qsizetype(wanted);
    }

    qsizetype offset = from;
    qint64 counted = 0;
    while (counted < count) {
        ensure(offset + 4);
        if (offset >= available()) {
            *complete = false;
            break;
        }
        const bool lineFeed = at(offset) == QLatin1Char('\n')
                              && !(offset > from && at(offset - 1) == QLatin1Char('\r'));
        counted += lineFeedsTwice && lineFeed ? 2 : 1;
        offset = utf8 ? utf8CharacterEnd(offset) : offset + 1;
    }
    if (read)
        *read = counted;
    return counted > count ? -1 : offset;
}

// The end of the UTF-8 character that begins at offset of a buffer of bytes; offset + 1 when
// the byte begins none (or its character is cut by the end of the input).
qsizetype AdiTagScanner::utf8CharacterEnd(qsizetype offset)
{
    unsigned low = 0, high = 0;
    const int length = utf8SequenceLength(at(offset).unicode(), &low, &high);
    if (length < 2)
        return offset + 1;
    ensure(offset + length);
    if (offset + length > available())
        return offset + 1;
    for (int i = 1; i < length; ++i) {
        const char16_t c = at(offset + i).unicode();
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return offset + 1;
    }
    return offset + length;
}

int AdiTagScanner::utf8SequenceLength(unsigned lead, unsigned *secondLow, unsigned *secondHigh)
{
    *secondLow = 0x80;
    *secondHigh = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    if (lead == 0xE0)
        *secondLow = 0xA0;
    else if (lead == 0xED)
        *secondHigh = 0x9F;
    else if (lead == 0xF0)
        *secondLow = 0x90;
    else if (lead == 0xF4)
        *secondHigh = 0x8F;
    return lead < 0xE0 ? 2 : (lead < 0xF0 ? 3 : 4);
}

// Where the UTF-8 character that the byte before end belongs to may begin: that byte, or the
// lead byte up to three bytes before it.
qsizetype AdiTagScanner::characterStart(qsizetype end)
{
    qsizetype start = end - 1;
    while (start > 0 && end - start < 4 && isContinuationByte(at(start)))
        --start;
    return start;
}

// Whether a value of bytes ending at end stops inside a UTF-8 character that goes on after
// it; characterEnd (may be null) gets where that character ends.
bool AdiTagScanner::cutsCharacter(qsizetype end, qsizetype *characterEnd)
{
    if (end <= 0 || at(end - 1).unicode() < 0x80)
        return false;
    const qsizetype start = characterStart(end);
    const qsizetype full = utf8CharacterEnd(start);
    if (full <= end)
        return false;
    if (characterEnd)
        *characterEnd = full;
    return true;
}

// Whether a value ending at end is followed by what follows a value in a sound file: blanks,
// then a tag, a comment or the end of the input.
bool AdiTagScanner::endsAtField(qsizetype end)
{
    qsizetype offset = end;
    while (true) {
        ensure(offset + 2);
        if (offset >= available())
            return true;
        const QChar c = at(offset);
        if (isBlank(c)) {
            ++offset;
            continue;
        }
        if (c == QLatin1Char('<'))
            return true;
        return c == QLatin1Char('/') && offset + 1 < available() && at(offset + 1) == QLatin1Char('/');
    }
}

// "<name:length>" or "<name:length:type>" at offset, with a name of letters, digits and '_'.
bool AdiTagScanner::isFieldTagAt(qsizetype offset)
{
    ensure(offset + MaxTagLength);
    const qsizetype limit = std::min(available(), offset + MaxTagLength);
    qsizetype i = offset + 1;
    if (i >= limit || !isAsciiLetter(at(i)))
        return false;
    while (i < limit && (isAsciiLetter(at(i)) || isDigit(at(i)) || at(i) == QLatin1Char('_')))
        ++i;
    if (i >= limit || at(i) != QLatin1Char(':'))
        return false;
    const qsizetype digitsFrom = ++i;
    while (i < limit && isDigit(at(i)))
        ++i;
    if (i == digitsFrom || i >= limit)
        return false;
    if (at(i) == QLatin1Char(':')) {
        const qsizetype typeFrom = ++i;
        while (i < limit && isAsciiLetter(at(i)))
            ++i;
        if (i == typeFrom || i >= limit)
            return false;
    }
    return at(i) == QLatin1Char('>');
}

// The offset of the first field tag that begins inside a value ending at end; -1 for none.
qsizetype AdiTagScanner::fieldTagWithin(qsizetype end)
{
    qsizetype offset = 0;
    while (offset < end) {
        const qsizetype open = m_buffer.indexOf(QLatin1Char('<'), m_pos + offset);
        if (open < 0 || open - m_pos >= end)
            return -1;
        offset = open - m_pos;
        if (isFieldTagAt(offset))
            return offset;
        ++offset;
    }
    return -1;
}

// A value's length that does not lead to the next field (it ends in text, or inside a
// character): the reading that does, if there is one. Some programs count characters where
// the file holds bytes (or bytes where a marked file counts characters), some count CR LF
// where they write LF, so that the value runs into the next field's tag; failing all, a
// character cut in two is read whole.
qsizetype AdiTagScanner::fittingEnd(qsizetype end, qint64 length, Counting how, const QString &name)
{
    const bool bytes = how != Characters;
    qsizetype fitted = -1;
    bool complete = true;
    if (bytes) {
        const qsizetype other = advance(0, length, how == Bytes, false, &complete, nullptr);
        if (complete && other != end && endsAtField(other) && !cutsCharacter(other, nullptr))
            fitted = other;
    }
    if (fitted < 0) {
        const qsizetype tag = fieldTagWithin(end);
        if (tag >= 0) {
            const qsizetype crlf = advance(0, length, how == Utf8Characters, true, &complete, nullptr);
            if (complete && crlf >= 0 && crlf <= tag && endsAtField(crlf)) {
                fitted = crlf;
            } else {
                // The blanks before the tag separate the fields.
                fitted = tag;
                while (fitted > 0 && isBlank(at(fitted - 1)))
                    --fitted;
            }
        }
    }
    qsizetype characterEnd = 0;
    if (fitted < 0 && bytes && cutsCharacter(end, &characterEnd))
        fitted = characterEnd;
    if (fitted < 0)
        return end;
    if (!m_lengthFitNoted) {
        m_lengthFitNoted = true;
        problem(LengthDoesNotFit, [&] {
            return QCoreApplication::translate("LogFormat", "Field \"%1\" has a length that does not fit its value; "
                                                            "the value was read up to the next field")
                .arg(quoted(name));
        });
    }
    return fitted;
}

void AdiTagScanner::readData(QString &value, const QString &name)
{
    const Counting how = counting();
    if (!m_keepValues && how != Utf8Characters && m_length > ChunkSize) {
        skipData(value, name);
        return;
    }
    if (m_length > MaxKeptValue) {
        readLongData(value, name, how);
        return;
    }
    bool complete = true;
    qint64 read = 0;
    qsizetype end = advance(0, m_length, how == Utf8Characters, false, &complete, &read);
    if (!complete) {
        inputEndsInValue(name, read, recordEndsIn(end), how);
    } else if (!endsAtField(end) || (how != Characters && cutsCharacter(end, nullptr))) {
        end = fittingEnd(end, m_length, how, name);
    }
    value = QStringView(m_buffer).mid(m_pos, end).toString();
    m_pos += end;
    decodeValue(value, name, how);
}

// The value took the rest of the input: the line says how much that was, and how many records
// it held as far as their end tags show.
void AdiTagScanner::inputEndsInValue(const QString &name, qint64 read, qint64 recordEnds, Counting how)
{
    problem(InputEnds, [&] {
        const QLocale locale;
        // Counted apart: the translation tools' parser stalls on a template call among the
        // arguments of a translated text.
        const int records = int(std::min<qint64>(recordEnds, INT_MAX));
        const QString skipped = how == Bytes
                                    ? QCoreApplication::translate("LogFormat", "%1 bytes").arg(locale.toString(read))
                                    : QCoreApplication::translate("LogFormat", "%1 characters")
                                          .arg(locale.toString(read));
        return QCoreApplication::translate("LogFormat",
                                           "Field \"%1\" has the length %2, but the input ends after %3 "
                                           "characters: the rest of the input (%4, holding %n record end(s)) "
                                           "was skipped as its value",
                                           nullptr, records)
            .arg(quoted(name))
            .arg(m_length)
            .arg(read)
            .arg(skipped);
    });
}

// The record end tags that begin in the first end units of what is left to scan. Long values
// are searched through: each "<" is looked at, not every character.
qsizetype AdiTagScanner::recordEndsIn(qsizetype end)
{
    // A tag may run past the end.
    ensure(end + 4);
    const QStringView text = QStringView(m_buffer).mid(m_pos, std::min(available(), end + 4));
    qsizetype records = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('<')); at >= 0 && at < end; at = text.indexOf(QLatin1Char('<'), at + 1)) {
        if (text.mid(at + 1, 4).compare(QLatin1String("eor>"), Qt::CaseInsensitive) == 0)
            ++records;
    }
    return records;
}

// Passes over count units of value text (characters of the buffer, or UTF-8 characters of a
// buffer of bytes) as they are read, holding no more than a chunk or two of them. Returns the
// units passed over, fewer when the input ends first; recordEnds (may be null) gets the record
// end tags among them added.
qint64 AdiTagScanner::skipUnits(qint64 count, bool utf8, qint64 *recordEnds)
{
    qint64 skipped = 0;
    while (skipped < count && ensure(1)) {
        qsizetype end = 0;
        if (utf8) {
            while (skipped < count && end < ChunkSize && (end < available() || ensure(end + 1))) {
                end = utf8CharacterEnd(end);
                ++skipped;
            }
        } else {
            end = qsizetype(std::min<qint64>(count - skipped, available()));
            skipped += end;
        }
        if (recordEnds)
            *recordEnds += recordEndsIn(end);
        m_pos += end;
    }
    return skipped;
}

// A value whose length says more than any field holds: its first MaxKeptValue units are read
// (a character is never cut in two), the rest is passed over as it is read, so that memory
// stays small whatever the length says. Such a length is taken as written: it is not held
// against where the next field begins, as a count a little off is.
void AdiTagScanner::readLongData(QString &value, const QString &name, Counting how)
{
    const qint64 dataStart = consumed();
    bool complete = true;
    qint64 kept = 0;
    qsizetype end = advance(0, MaxKeptValue, how == Utf8Characters, false, &complete, &kept);
    if (complete && how == Bytes && cutsCharacter(end, nullptr)) {
        end = characterStart(end);
        kept = end;
    } else if (complete && how == Characters && end > 0 && at(end - 1).isHighSurrogate()) {
        --end;
        --kept;
    }
    value = QStringView(m_buffer).mid(m_pos, end).toString();
    qint64 recordEnds = recordEndsIn(end);
    m_pos += end;
    const qint64 read = kept + (complete ? skipUnits(m_length - kept, how == Utf8Characters, &recordEnds) : 0);
    if (read < m_length)
        inputEndsInValue(name, read, recordEnds, how);
    m_fieldCut = read;
    m_longValues.append({name, m_tagStart, dataStart, consumed(), m_length});
    decodeValue(value, name, how);
}

// A long value that is not kept: read through chunk by chunk, never held whole.
void AdiTagScanner::skipData(QString &value, const QString &name)
{
    value.clear();
    const qint64 dataStart = consumed();
    const qint64 left = m_length - skipUnits(m_length, false, nullptr);
    if (m_length > MaxKeptValue) {
        m_fieldCut = m_length - left;
        m_longValues.append({name, m_tagStart, dataStart, consumed(), m_length});
    }
    if (left > 0) {
        problem(InputEnds, [&] {
            return QCoreApplication::translate("LogFormat",
                                               "Field \"%1\" has the length %2, but the input ends after %3 characters")
                .arg(quoted(name))
                .arg(m_length)
                .arg(m_length - left);
        });
    }
}

// A file read byte by byte: a value whose bytes are valid UTF-8 with multi-byte sequences
// was meant as UTF-8. A Latin-1 value almost never is valid UTF-8, and stays as it is; that is
// a guess, so a problem line names the field (in a file marked as UTF-8, once a record).
void AdiTagScanner::decodeValue(QString &value, const QString &name, Counting how)
{
    if (how == Characters)
        return;
    bool high = false;
    for (const QChar c : std::as_const(value)) {
        if (c.unicode() > 0xFF)
            return;
        high = high || c.unicode() >= 0x80;
    }
    if (!high)
        return;

    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = decoder.decode(value.toLatin1());
    if (!decoder.hasError()) {
        value = std::move(decoded);
    } else if (how == Utf8Characters && !m_encodingNoted) {
        m_encodingNoted = true;
        problem(NotUtf8, [&] {
            return QCoreApplication::translate("LogFormat", "Field \"%1\" is not UTF-8 as the file says it is; it "
                                                            "was read as Latin-1")
                .arg(quoted(name));
        });
    } else if (how == Bytes) {
        problem(NotUtf8, [&] {
            return QCoreApplication::translate("LogFormat", "Field \"%1\" is not UTF-8; it was read as Latin-1")
                .arg(quoted(name));
        });
    }
}

// Text between tags carries no data. Blanks and line breaks are normal there, and so are
// comments after values ("// ...") and text between records: those are only counted.
// Anything else inside a record means a length or a tag went wrong, which the import log
// should show. A stretch of text may come in parts, as the buffer is refilled.
void AdiTagScanner::noteSkippedText(qsizetype from, qsizetype to, bool ends)
{
    if (m_stretch == StretchDone)
        return;
    const QChar *data = m_buffer.constData();
    if (m_stretch == StretchSlash) {
        // The last part ended in '/': a second one makes a comment.
        classifyStretch(from, to, from < to && data[from] == QLatin1Char('/'));
        return;
    }
    qsizetype first = from;
    while (first < to && isBlank(data[first]))
        ++first;
    if (first == to)
        return;
    if (data[first] == QLatin1Char('/') && first + 1 == to && !ends) {
        m_stretch = StretchSlash;
        return;
    }
    const bool comment = data[first] == QLatin1Char('/') && first + 1 < to && data[first + 1] == QLatin1Char('/');
    classifyStretch(first, to, comment);
}

void AdiTagScanner::classifyStretch(qsizetype first, qsizetype to, bool comment)
{
    m_stretch = StretchDone;
    if (m_fieldsInRecord == 0 || comment) {
        if (m_phase == Undecided)
            ++m_heldNotes;
        else
            ++m_notes;
        return;
    }
    if (m_skippedTextNoted || m_badLengthNoted)
        return;
    m_skippedTextNoted = true;
    problem(TextSkipped, [&] {
        const QString quote = quoted(QStringView(m_buffer).mid(first, to - first)).trimmed();
        return QCoreApplication::translate("LogFormat", "Text outside any field was skipped: \"%1\"").arg(quote);
    });
}
