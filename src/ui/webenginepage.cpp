#include "ui/webenginepage.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMetaEnum>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "service/releasecheck.h"
#include "ui/mappagecontroller.h"

TUVO_LOGGING_MODULE("tuvo.ui.webenginepage")

namespace {

template<typename Enum>
QString enumName(Enum value)
{
    const char *key = QMetaEnum::fromType<Enum>().valueToKey(int(value));
    return key ? QString::fromLatin1(key) : QString::number(int(value));
}

} // namespace

WebEnginePage::WebEnginePage(QObject *parent)
    : QWebEnginePage(parent)
{
    TUVO_TRACE_ENTRY;
    profile()->setHttpUserAgent(userAgent());

    // The tile server is a setting (a private or offline server may stand in for the public
    // ones); the page script reads it while it builds the map, so it goes in before that.
    QWebEngineScript tileScript;
    tileScript.setName(QStringLiteral("tuvoTileTemplate"));
    tileScript.setInjectionPoint(QWebEngineScript::DocumentCreation);
    tileScript.setWorldId(QWebEngineScript::MainWorld);
    tileScript.setRunsOnSubFrames(false);
    tileScript.setSourceCode(QStringLiteral("window.tuvoTileTemplate = %1;")
                                 .arg(MapPageController::textLiteral(LogParam::getMapTileUrl())));
    scripts().insert(tileScript);
}

QString WebEnginePage::userAgent()
{
    return QStringLiteral("%1/%2 (+%3)")
        .arg(QCoreApplication::applicationName(), QStringLiteral(TUVO_VERSION), ReleaseCheck::repositoryWebUrl());
}

void WebEnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int,
                                             const QString &)
{
    qCDebug(lcRuntime).noquote() << QStringLiteral("level: %1; message: %2").arg(enumName(level), message);
}

bool WebEnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << url << enumName(type) << isMainFrame;

    if (isMainFrame && type == NavigationTypeLinkClicked) {
        // The page stays where it is; only web addresses go to the browser, since a link in a
        // map label may come from anyone on the air.
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            QDesktopServices::openUrl(url);
        else
            qCWarning(lcRuntime) << "Refused to open a link that is no web address:" << url.toDisplayString();
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

#include "moc_webenginepage.cpp"
