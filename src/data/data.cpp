#include "data/data.h"

#include <QDateTime>
#include <QDir>

#include "core/debuglog.h"
#include "core/logdatabase.h"

TUVO_LOGGING_MODULE("tuvo.data.data")

QString Data::debugFilename()
{
    return LogDatabase::dataDir().filePath(
        QStringLiteral("tuvo_debug_%1.log")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))));
}
