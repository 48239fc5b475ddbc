#include "service/eqsl/eqslqsldownloader.h"

#include <QSqlRecord>
#include <QTimer>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.service.eqsl.eqslqsldownloader")

namespace {
QString pendingPath;
QString pendingError;
}

EQSLQSLDownloader::EQSLQSLDownloader(QObject *parent)
    : QObject(parent)
{
}

void EQSLQSLDownloader::setPendingAnswer(const QString &path, const QString &error)
{
    pendingPath = path;
    pendingError = error;
}

void EQSLQSLDownloader::getQSLImage(const QSqlRecord &qso)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << qso.value(QStringLiteral("callsign"));

    m_aborted = false;
    const QString path = pendingPath;
    const QString error = pendingError.isEmpty() ? tr("eQSL is not available") : pendingError;
    QTimer::singleShot(0, this, [this, path, error] {
        if (m_aborted)
            return;
        if (!path.isEmpty())
            emit QSLImageFound(path);
        else
            emit QSLImageError(error);
    });
}

void EQSLQSLDownloader::abortDownload()
{
    TUVO_TRACE_ENTRY;
    m_aborted = true;
}
