#include "logformat/aditagscanner.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QTextStream>

#include <limits>

#include "core/debuglog.h"

// The scanner is the reading half of AdiFormat and logs under its module.
TUVO_LOGGING_MODULE("tuvo.logformat.adiformat")

namespace {

// Characters read from the stream at a time. Large enough that the per-chunk cost vanishes,
// small enough that the stream position stays a fair progress measure.
constexpr qint64 ChunkSize = 16 * 1024;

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
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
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
    m_headerFields.clear();
    m_state = StartOfInput;
    m_inHeader = false;
    m_missingEohNoted = false;
}

bool AdiTagScanner::fill()
{
    if (m_pos < m_buffer.size())
        return true;
    m_buffer = m_stream.read(ChunkSize);
    m_pos = 0;
    return !m_buffer.isEmpty();
}

bool AdiTagScanner::atEnd()
{
    return !fill();
}

QStringList AdiTagScanner::takeProblems()
{
    return std::exchange(m_problems, {});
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
    m_length = 0;
    m_badLengthNoted = false;
    m_state = FieldName;
}

void AdiTagScanner::takeLength(const QString &name)
{
    if (m_lengthText.isEmpty()) {
        // "<name:>" says nothing about its data; it reads as length 0.
        if (!m_inHeader) {
            m_problems << QCoreApplication::translate("LogFormat", "Field \"%1\" has no length; it was read empty")
                              .arg(quoted(name));
            m_badLengthNoted = true;
        }
        return;
    }
    bool ok = false;
    const qint64 length = parseLength(m_lengthText, &ok);
    m_length = ok ? length : 0;
    if ((!ok || length < 0) && !m_inHeader) {
        m_problems << QCoreApplication::translate("LogFormat", "Field \"%1\" has the length \"%2\", which is not "
                                                               "a number of characters; it was read empty")
                          .arg(quoted(name), quoted(m_lengthText));
        m_badLengthNoted = true;
    }
}

// '>' after a length: data follows, or the tag stands alone. True when readField returns.
bool AdiTagScanner::endOfTag(QString &value)
{
    if (m_length >= 1) {
        value.clear();
        m_state = FieldData;
        return false;
    }
    m_state = BetweenFields;
    value.clear();
    return !m_inHeader;
}

void AdiTagScanner::readData(QString &value, const QString &name)
{
    qint64 need = m_length;
    while (need > 0 && fill()) {
        const qsizetype take = qsizetype(qMin<qint64>(need, m_buffer.size() - m_pos));
        if (value.isEmpty())
            value = QStringView(m_buffer).mid(m_pos, take).toString();
        else
            value.append(QStringView(m_buffer).mid(m_pos, take));
        m_pos += take;
        need -= take;
    }
    if (need > 0 && !m_inHeader) {
        m_problems << QCoreApplication::translate("LogFormat",
                                                  "Field \"%1\" has the length %2, but the input ends after %3 "
                                                  "characters")
                          .arg(quoted(name))
                          .arg(m_length)
                          .arg(m_length - need);
    }
    decodeUtf8Bytes(value);
}

// A file written in UTF-8 without a byte-order mark is read byte by byte as Latin-1, so that
// lengths count bytes; a value whose bytes are valid UTF-8 with multi-byte sequences was
// meant as UTF-8. A Latin-1 value almost never is valid UTF-8, and stays as it is.
void AdiTagScanner::decodeUtf8Bytes(QString &value) const
{
    bool high = false;
    for (const QChar c : std::as_const(value)) {
        if (c.unicode() > 0xFF)
            return;
        high = high || c.unicode() >= 0x80;
    }
    if (!high || !m_stream.device() || m_stream.encoding() != QStringConverter::Latin1)
        return;

    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString decoded = decoder.decode(value.toLatin1());
    if (!decoder.hasError())
        value = std::move(decoded);
}

// Text between tags carries no data. Blanks and line breaks are normal there; anything else
// inside a record means a length or a tag went wrong, which the import log should show.
void AdiTagScanner::noteSkippedText(qsizetype from, qsizetype to)
{
    if (m_inHeader || m_skippedTextNoted || m_badLengthNoted)
        return;
    const QChar *data = m_buffer.constData();
    qsizetype first = from;
    while (first < to && isBlank(data[first]))
        ++first;
    if (first == to)
        return;
    m_skippedTextNoted = true;
    const QString quote = quoted(QStringView(m_buffer).mid(first, to - first)).trimmed();
    m_problems << QCoreApplication::translate("LogFormat", "Text outside any field was skipped: \"%1\"").arg(quote);
}

void AdiTagScanner::readField(QString &name, QString &value)
{
    TUVO_TRACE_ENTRY;

    while (fill()) {
        const QChar *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();

        switch (m_state) {
        case StartOfInput:
            // Any character but '<' first means the input begins with a header.
            if (data[m_pos] == QLatin1Char('<')) {
                m_inHeader = false;
                beginTag(name);
            } else {
                m_inHeader = true;
                m_state = BetweenFields;
            }
            ++m_pos;
            break;

        case BetweenFields: {
            const qsizetype open = m_buffer.indexOf(QLatin1Char('<'), m_pos);
            const qsizetype end = open < 0 ? size : open;
            noteSkippedText(m_pos, end);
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
            name.append(QStringView(data + m_pos, i - m_pos));
            m_pos = i;
            if (i == size)
                break;
            ++m_pos;
            if (data[i] == QLatin1Char(':')) {
                m_lengthText.resize(0);
                m_state = FieldLength;
                break;
            }
            // A bare tag: "<eoh>" closes the header, anything else is returned without data.
            m_state = BetweenFields;
            value.clear();
            if (m_inHeader && name.compare(QLatin1String("eoh"), Qt::CaseInsensitive) == 0) {
                m_inHeader = false;
                break;
            }
            if (m_inHeader && !m_missingEohNoted
                && name.compare(QLatin1String("eor"), Qt::CaseInsensitive) == 0) {
                m_missingEohNoted = true;
                m_problems << QCoreApplication::translate(
                    "LogFormat", "No <EOH> closes the header, so the fields before this <EOR> were read as "
                                 "header fields");
            }
            return;
        }

        case FieldLength: {
            qsizetype i = m_pos;
            while (i < size && data[i] != QLatin1Char(':') && data[i] != QLatin1Char('>'))
                ++i;
            m_lengthText.append(QStringView(data + m_pos, i - m_pos));
            m_pos = i;
            if (i == size)
                break;
            ++m_pos;
            takeLength(name);
            if (data[i] == QLatin1Char(':')) {
                m_state = FieldType;
                break;
            }
            if (endOfTag(value))
                return;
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
            if (endOfTag(value))
                return;
            break;
        }

        case FieldData:
            readData(value, name);
            m_state = BetweenFields;
            if (!m_inHeader)
                return;
            m_headerFields.insert(name.toLower(), value);
            break;
        }
    }
}

bool AdiTagScanner::readContact(QMap<QString, QVariant> &contact)
{
    TUVO_TRACE_ENTRY;

    m_skippedTextNoted = false;
    if (atEnd())
        return false;

    do {
        m_name.truncate(0);
        QString value;
        readField(m_name, value);
        const QString name = lowerName(m_name);
        if (name == QLatin1String("eor"))
            return true;
        if (!name.isEmpty())
            contact.insert(name, value);
    } while (!atEnd());

    if (!contact.isEmpty()) {
        m_problems << QCoreApplication::translate(
            "LogFormat", "The input ends inside a record: %n field(s) without <EOR> were not read", nullptr,
            int(contact.size()));
    }
    return false;
}
