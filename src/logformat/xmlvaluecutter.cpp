#include "logformat/xmlvaluecutter.h"

#include <algorithm>
#include <cstring>

const QString XmlValueCutter::cutTarget = QStringLiteral("cut-length");

namespace {

// Read from the source at a time.
constexpr qint64 ReadSize = 64 * 1024;

// The size of the text without the UTF-8 character its end cuts in two and, in character data
// that may hold them, without an entity reference its end cuts in two.
qsizetype wholeEnd(const QByteArray &text, bool entities)
{
    qsizetype end = text.size();
    for (qsizetype lead = end - 1; lead >= 0 && end - lead <= 4; --lead) {
        const auto byte = static_cast<unsigned char>(text.at(lead));
        if ((byte & 0xC0) == 0x80)
            continue;
        const int needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (lead + needed > end)
            end = lead;
        break;
    }
    if (entities) {
        const QByteArrayView kept = QByteArrayView(text).first(end);
        const qsizetype reference = kept.lastIndexOf('&');
        if (reference >= 0 && kept.indexOf(';', reference) < 0)
            end = reference;
    }
    return end;
}

} // namespace

XmlValueCutter::XmlValueCutter(QIODevice *source, qint64 maxText, qint64 maxMarkup)
    : m_source(source)
    , m_maxText(maxText)
    , m_maxMarkup(maxMarkup)
{
}

XmlValueCutter::~XmlValueCutter() = default;

qint64 XmlValueCutter::bytesAvailable() const
{
    const qint64 queued = m_out.size() - m_outPos;
    const qint64 more = m_state == Ended ? 0 : m_source->bytesAvailable();
    return queued + more + QIODevice::bytesAvailable();
}

qint64 XmlValueCutter::readData(char *data, qint64 maxSize)
{
    // What a dropped run leaves no output for is read past at once: a read gives data, or the
    // end of the document.
    while (m_outPos >= m_out.size() && m_state != Ended) {
        m_out.clear();
        m_outPos = 0;
        const QByteArray input = m_source->read(ReadSize);
        if (input.isEmpty()) {
            if (m_state == Text || m_state == CData)
                flushText(QByteArray());
            m_state = Ended;
            break;
        }
        process(input);
    }
    const qint64 count = std::min<qint64>(maxSize, m_out.size() - m_outPos);
    if (count <= 0)
        return m_state == Ended ? -1 : 0;
    std::memcpy(data, m_out.constData() + m_outPos, size_t(count));
    m_outPos += count;
    return count;
}

qint64 XmlValueCutter::writeData(const char *, qint64)
{
    return -1;
}

void XmlValueCutter::process(const QByteArray &input)
{
    if (m_state == Start) {
        const auto first = static_cast<unsigned char>(input.at(0));
        const auto second = input.size() > 1 ? static_cast<unsigned char>(input.at(1)) : 1;
        const bool wide = (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF) || first == 0
                          || second == 0;
        m_state = wide ? PassThrough : Text;
    }
    const char *at = input.constData();
    const char *end = at + input.size();
    while (at < end) {
        switch (m_state) {
        case PassThrough:
            m_out.append(at, end - at);
            at = end;
            break;
        case Text:
            text(at, end);
            break;
        case CData:
            cdata(at, end);
            break;
        case TagOpen:
            tagOpen(at, end);
            break;
        case Markup:
        case Comment:
        case Instruction:
            markup(at, end);
            break;
        case Start:
        case Ended:
            at = end;
            break;
        }
    }
}

// Character data up to the next "<", which opens markup.
void XmlValueCutter::text(const char *&at, const char *end)
{
    const auto *open = static_cast<const char *>(std::memchr(at, '<', size_t(end - at)));
    const char *stop = open ? open : end;
    const qint64 count = stop - at;
    if (!m_dropping) {
        const qint64 room = m_maxText - m_text.size();
        m_text.append(at, qsizetype(std::min(count, room)));
        if (count > room) {
            m_dropping = true;
            m_text.truncate(wholeEnd(m_text, true));
        }
    }
    m_run += count;
    at = stop;
    if (!open)
        return;
    flushText(QByteArray());
    m_out += '<';
    ++at;
    m_markupRun = 1;
    m_opening.clear();
    m_state = TagOpen;
}

// The content of a CDATA section up to its "]]>".
void XmlValueCutter::cdata(const char *&at, const char *end)
{
    while (at < end) {
        const char byte = *at++;
        if (byte == '>' && m_last[0] == ']' && m_last[1] == ']') {
            // The "]]" before the ">" ended the section; they were taken as content.
            if (m_dropping) {
                m_run -= 2;
                flushText(QByteArrayLiteral("]]>"));
            } else {
                m_text += '>';
                flushText(QByteArray());
            }
            m_state = Text;
            return;
        }
        if (m_dropping)
            ++m_run;
        else
            takeText(byte);
        m_last[0] = m_last[1];
        m_last[1] = byte;
    }
}

// One byte of a CDATA section: kept while the beginning has room, else the run is cut there.
void XmlValueCutter::takeText(char byte)
{
    ++m_run;
    if (m_text.size() < m_maxText) {
        m_text += byte;
        return;
    }
    m_dropping = true;
    m_text.truncate(wholeEnd(m_text, false));
}

void XmlValueCutter::flushText(const QByteArray &terminator)
{
    m_out += m_text;
    m_out += terminator;
    if (m_dropping)
        m_out += "<?" + cutTarget.toLatin1() + ' ' + QByteArray::number(m_run) + "?>";
    m_text.clear();
    m_run = 0;
    m_dropping = false;
}

// The bytes after "<" until the kind of markup is known: "<!--" a comment, "<![CDATA[" a CDATA
// section, "<?" a processing instruction, anything else a tag or a declaration.
void XmlValueCutter::tagOpen(const char *&at, const char *end)
{
    static const QByteArray comment = QByteArrayLiteral("!--");
    static const QByteArray cdataStart = QByteArrayLiteral("![CDATA[");
    while (at < end) {
        const char byte = *at;
        const QByteArray next = m_opening + byte;
        if (m_opening.isEmpty() && byte == '?') {
            markupByte(*at++);
            m_last[0] = m_last[1] = 0;
            m_state = Instruction;
            return;
        }
        if (!comment.startsWith(next) && !cdataStart.startsWith(next)) {
            m_quote = 0;
            m_brackets = 0;
            m_state = Markup;
            return;
        }
        m_opening = next;
        markupByte(*at++);
        if (m_state == Ended)
            return;
        if (m_opening == comment) {
            m_last[0] = m_last[1] = 0;
            m_state = Comment;
            return;
        }
        if (m_opening == cdataStart) {
            m_last[0] = m_last[1] = 0;
            m_state = CData;
            return;
        }
    }
}

// A tag or declaration up to its ">" (not one inside quotes or an internal subset), a comment
// up to "-->", a processing instruction up to "?>".
void XmlValueCutter::markup(const char *&at, const char *end)
{
    while (at < end) {
        const char byte = *at++;
        markupByte(byte);
        if (m_state == Ended)
            return;
        bool ends = false;
        if (m_state == Markup) {
            if (m_quote != 0) {
                if (byte == m_quote)
                    m_quote = 0;
            } else if (byte == '"' || byte == '\'') {
                m_quote = byte;
            } else if (byte == '[') {
                ++m_brackets;
            } else if (byte == ']' && m_brackets > 0) {
                --m_brackets;
            } else {
                ends = byte == '>' && m_brackets == 0;
            }
        } else if (m_state == Comment) {
            ends = byte == '>' && m_last[0] == '-' && m_last[1] == '-';
        } else {
            ends = byte == '>' && m_last[1] == '?';
        }
        m_last[0] = m_last[1];
        m_last[1] = byte;
        if (ends) {
            m_state = Text;
            return;
        }
    }
}

void XmlValueCutter::markupByte(char byte)
{
    if (++m_markupRun > m_maxMarkup) {
        m_state = Ended;
        return;
    }
    m_out += byte;
}
