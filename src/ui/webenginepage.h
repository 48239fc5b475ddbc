#ifndef UI_WEBENGINEPAGE_H
#define UI_WEBENGINEPAGE_H

#include <QWebEnginePage>

// The page of the map views: sends its own user agent (tiles included), opens clicked web
// links in the desktop browser instead of navigating away, copies console lines to the log.
// The map tile template of the settings reaches the page script as window.tuvoTileTemplate.
class WebEnginePage : public QWebEnginePage
{
    Q_OBJECT
public:
    explicit WebEnginePage(QObject *parent = nullptr);

    static QString userAgent();

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

#endif // UI_WEBENGINEPAGE_H
