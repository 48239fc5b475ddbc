#include "service/eqsl/eqslqsldownloader.h"

#include <QDir>
#include <QSaveFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include "core/debuglog.h"
#include "core/qslstorage.h"
#include "core/startup.h"

TUVO_LOGGING_MODULE("tuvo.service.eqsl.eqslqsldownloader")

namespace {
QString pendingPath;
QString pendingError;
int abortCalls = 0;

// The contact's stored eQSL card written to a file of its own, or an empty path.
QString storedCardFile(const QSqlRecord &qso)
{
    QSLStorage storage;
    const QStringList names = storage.getAvailableQSLNames(qso, QSLObject::EQSL);
    if (names.isEmpty() || !tempDir().isValid())
        return QString();
    const QSLObject card = storage.getQSL(qso, QSLObject::EQSL, names.first());
    QString name = names.first().section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("eqsl.jpg");
    const QString folder = QDir(tempDir().path()).filePath(QStringLiteral("eqsl-%1").arg(card.contactId));
    if (!QDir().mkpath(folder))
        return QString();
    QSaveFile file(QDir(folder).filePath(name));
    // Unbuffered: a write that stops short (a full disk) then shows in its count, where a
    // buffered one would be committed short without an error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(card.data) != card.data.size() || !file.commit())
        return QString();
    return file.fileName();
}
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
    const QString path = !pendingPath.isEmpty() || !pendingError.isEmpty() ? pendingPath : storedCardFile(qso);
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
    ++abortCalls;
}

int EQSLQSLDownloader::abortCount()
{
    return abortCalls;
}
