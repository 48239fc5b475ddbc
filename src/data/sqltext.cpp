#include "data/sqltext.h"

QString sqlText(QString value)
{
    return value.replace(u'\'', QStringLiteral("''"));
}
