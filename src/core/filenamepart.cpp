/*
 * Turns free text into one file-name component: any piece that is exactly ".." between slashes or
 * backslashes refuses the whole text, and reserved or control characters become "_".
 */
#include "core/filenamepart.h"

#include <QStringList>

QString fileNamePart(const QString &text)
{
    for (const QString &segment : text.split(QLatin1Char('/'))) {
        for (const QString &piece : segment.split(QLatin1Char('\\'))) {
            if (piece == QLatin1String(".."))
                return QString();
        }
    }
    static const QString reserved = QStringLiteral("/\\<>:\"|?*");
    // A null input becomes a non-null empty string, so it stays distinct from the null refusal.
    QString part = text.isNull() ? QStringLiteral("") : text;
    for (QChar &c : part) {
        if (reserved.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    }
    return part;
}
