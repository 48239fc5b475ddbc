#include "service/lotw/lotwdxcccreditdownloader.h"

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.lotw")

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
