/*
 * Escapes text for SQL string literals and LIKE patterns.
 */
#include "data/sqltext.h"

QString sqlText(QString value)
{
    return value.replace(u'\'', QStringLiteral("''"));
}

QString sqlLikeLiteral(QString text)
{
    // Backslashes go first; otherwise the escapes added for % and _ would be doubled again.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'%', QStringLiteral("\\%"));
    text.replace(u'_', QStringLiteral("\\_"));
    return text;
}
