#include "service/lotw/lotwdxcccreditdownloader.h"

#include <QTimer>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "logformat/logformat.h"

TUVO_LOGGING_MODULE("tuvo.core.lotw")

namespace {
int abortCalls = 0;
} // namespace

LotwDXCCCreditDownloader::LotwDXCCCreditDownloader(QObject *parent)
    : QObject(parent)
{
    TUVO_TRACE_ENTRY;
}

QString LotwDXCCCreditDownloader::dxccModeGroupFromLotw(const QString &lotwMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << lotwMode;

    const QString mode = lotwMode.trimmed().toUpper();
    if (mode == QLatin1String("DATA") || mode == QLatin1String("IMAGE"))
        return QStringLiteral("DIGITAL");
    if (mode == QLatin1String("PHONE") || mode == QLatin1String("CW"))
        return mode;
    return QString();
}

void LotwDXCCCreditDownloader::downloadCredits(const QString &entity)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << entity;

    const QString error = LogParam::getLotwUsername().trimmed().isEmpty()
                              ? tr("LoTW is not configured properly")
                              : tr("The LoTW DXCC credit download is not available in this version");
    const quint64 generation = ++m_generation;
    QTimer::singleShot(0, this, [this, generation, error] {
        if (generation == m_generation)
            emit downloadFailed(error);
    });
}

void LotwDXCCCreditDownloader::abortDownload()
{
    TUVO_TRACE_ENTRY;
    ++m_generation;
    ++abortCalls;
}

int LotwDXCCCreditDownloader::abortCount()
{
    return abortCalls;
}
