#include "core/htmltext.h"

#include <QStringList>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

#include "core/htmlentitytable.h"

namespace {

// The longest reference worth looking at: "&thetasym;" and "&#x10FFFF;" are ten characters.
constexpr qsizetype longestReference = 12;

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool isAsciiAlnum(QChar c)
{
    return isAsciiLetter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool opensTag(const QString &html, qsizetype at)
{
    if (at + 1 >= html.size())
        return false;
    const QChar next = html.at(at + 1);
    return isAsciiLetter(next) || next == QLatin1Char('/') || next == QLatin1Char('!') || next == QLatin1Char('?');
}

// White space as HTML collapses it, with the no-break space shown as a plain blank.
bool isBlank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == 0xA0;
}

// Elements that begin or end a line: they part the words on either side.
bool isBlockElement(const QString &name)
{
    static const QStringList blocks{
        QStringLiteral("address"), QStringLiteral("blockquote"), QStringLiteral("br"),  QStringLiteral("center"),
        QStringLiteral("dd"),      QStringLiteral("div"),        QStringLiteral("dl"),  QStringLiteral("dt"),
        QStringLiteral("h1"),      QStringLiteral("h2"),         QStringLiteral("h3"),  QStringLiteral("h4"),
        QStringLiteral("h5"),      QStringLiteral("h6"),         QStringLiteral("hr"),  QStringLiteral("li"),
        QStringLiteral("ol"),      QStringLiteral("p"),          QStringLiteral("pre"), QStringLiteral("table"),
        QStringLiteral("td"),      QStringLiteral("th"),         QStringLiteral("tr"),  QStringLiteral("ul"),
    };
    return blocks.contains(name);
}

// The end of the tag that starts at at ('<'): the index after its '>', or the text's size when
// it is never closed. A quoted attribute value may hold a '>'.
qsizetype tagEnd(const QString &html, qsizetype at)
{
    QChar quote;
    QChar previous;
    for (qsizetype i = at + 1; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if ((c == QLatin1Char('"') || c == QLatin1Char('\'')) && previous == QLatin1Char('=')) {
            quote = c;
        } else if (c == QLatin1Char('>')) {
            return i + 1;
        }
        if (!c.isSpace())
            previous = c;
    }
    return html.size();
}

// The lower-case name of the tag at at, and whether it closes an element.
QString tagName(const QString &html, qsizetype at, bool *closing)
{
    qsizetype i = at + 1;
    *closing = i < html.size() && html.at(i) == QLatin1Char('/');
    if (*closing)
        ++i;
    const qsizetype start = i;
    while (i < html.size() && isAsciiAlnum(html.at(i)))
        ++i;
    return html.mid(start, i - start).toLower();
}

// The character of a reference that starts at at ('&'), with the reference's length; false
// when there is none: the '&' is then text.
bool decodeReference(const QString &html, qsizetype at, char32_t *character, qsizetype *length)
{
    // Only as far as the longest reference: a text of many '&' and no ';' stays one pass.
    const qsizetype offset = QStringView(html).mid(at + 1, longestReference).indexOf(QLatin1Char(';'));
    if (offset < 0)
        return false;
    const qsizetype semicolon = at + 1 + offset;
    const QString body = html.mid(at + 1, semicolon - at - 1);
    if (body.isEmpty())
        return false;
    *length = semicolon - at + 1;

    if (body.at(0) == QLatin1Char('#')) {
        const bool hex = body.size() > 1 && (body.at(1) == QLatin1Char('x') || body.at(1) == QLatin1Char('X'));
        const QString digits = body.mid(hex ? 2 : 1);
        if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), [hex](QChar c) {
                return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                       || (hex && ((c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                                   || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))));
            }))
            return false;
        bool ok = false;
        const uint value = digits.toUInt(&ok, hex ? 16 : 10);
        // No character 0, no surrogate halves, nothing beyond Unicode: those stay text.
        if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        *character = value;
        return true;
    }

    if (!std::all_of(body.cbegin(), body.cend(), isAsciiAlnum))
        return false;
    const QByteArray name = body.toLatin1();
    const HtmlEntityTable::Entry *end = HtmlEntityTable::entries + HtmlEntityTable::entryCount;
    const HtmlEntityTable::Entry *found = std::lower_bound(
        HtmlEntityTable::entries, end, name.constData(),
        [](const HtmlEntityTable::Entry &entry, const char *wanted) { return std::strcmp(entry.name, wanted) < 0; });
    if (found == end || std::strcmp(found->name, name.constData()) != 0)
        return false;
    *character = found->character;
    return true;
}

} // namespace

QString HtmlText::toPlainText(const QString &html)
{
    QString text;
    text.reserve(html.size());
    bool blank = false;   // white space seen since the last character written
    const auto put = [&text, &blank](char32_t character) {
        if (isBlank(character)) {
            blank = true;
            return;
        }
        if (blank && !text.isEmpty())
            text += QLatin1Char(' ');
        blank = false;
        if (QChar::requiresSurrogates(character)) {
            text += QChar(QChar::highSurrogate(character));
            text += QChar(QChar::lowSurrogate(character));
        } else {
            text += QChar(char16_t(character));
        }
    };

    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<') && html.mid(i, 4) == QLatin1String("<!--")) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        if (c == QLatin1Char('<') && opensTag(html, i)) {
            bool closing = false;
            const QString name = tagName(html, i, &closing);
            i = tagEnd(html, i);
            if (isBlockElement(name))
                blank = true;
            if (!closing && (name == QLatin1String("script") || name == QLatin1String("style"))) {
                // Their content is never shown.
                const qsizetype end = html.indexOf(QStringLiteral("</") + name, i, Qt::CaseInsensitive);
                i = end < 0 ? html.size() : tagEnd(html, end);
            }
            continue;
        }
        char32_t character = 0;
        qsizetype length = 0;
        if (c == QLatin1Char('&') && decodeReference(html, i, &character, &length)) {
            put(character);
            i += length;
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < html.size() && html.at(i + 1).isLowSurrogate()) {
            put(QChar::surrogateToUcs4(c, html.at(i + 1)));
            i += 2;
            continue;
        }
        put(c.unicode());
        ++i;
    }
    return text.trimmed();
}

bool HtmlText::hasMarkup(const QString &text)
{
    // The first opener decides: any later '>' closes it. One pass, whatever the text.
    const qsizetype close = text.lastIndexOf(QLatin1Char('>'));
    for (qsizetype i = 0; i < close; ++i) {
        if (text.at(i) == QLatin1Char('<') && opensTag(text, i))
            return true;
    }
    return false;
}

QString HtmlText::plainToolTip(const QString &text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}
