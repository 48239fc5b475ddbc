#include "core/genericcallbook.h"

#include "core/logparam.h"

QString GenericCallbook::getWebLookupURL(const QString &callsign, const QString &urlTemplate, bool replace)
{
    QString url = urlTemplate.isEmpty()
                      ? LogParam::getCallbookWebLookupURL(QStringLiteral("https://www.qrz.com/lookup/<DXCALL>"))
                      : urlTemplate;
    if (replace)
        url.replace(QStringLiteral("<DXCALL>"), callsign, Qt::CaseSensitive);
    return url;
}
