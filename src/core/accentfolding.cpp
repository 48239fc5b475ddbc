/*
 * Folds text to printable ASCII one UTF-16 unit at a time: CR, LF and printable ASCII pass, other
 * control characters are dropped, and each unit from AccentTable::first up becomes its packed
 * ASCII text or '?'.
 */
#include "core/accentfolding.h"

#include "core/accenttable.h"

QString AccentFolding::removeAccents(const QString &text)
{
    if (text.isEmpty())
        return QString();

    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        if (code == u'\r' || code == u'\n') {
            out.append(ch);
        } else if (code < 32 || code == 127) {
            continue;  // other control characters are dropped
        } else if (code < 127) {
            out.append(ch);
        } else if (code > AccentTable::last) {
            out.append(u'?');
        } else {
            const qint32 offset = AccentTable::index[code - AccentTable::first];
            if (offset < 0) {
                out.append(u'?');
            } else {
                // Read as unsigned so that a length above 127 stays positive.
                const auto length = static_cast<unsigned char>(AccentTable::packed[offset]);
                out.append(QLatin1String(AccentTable::packed + offset + 1, length));
            }
        }
    }
    return out;
}
