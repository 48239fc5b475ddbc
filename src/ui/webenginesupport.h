#ifndef UI_WEBENGINESUPPORT_H
#define UI_WEBENGINESUPPORT_H

#include <QCoreApplication>
#include <QString>

class QLabel;
class QWidget;

// Whether this process may start the web engine at all. Run by the root user with the engine's
// sandbox on, the engine's helper refuses to start and takes the whole program down with it, so
// every web view asks here first and shows the reason in its place instead. Cheap: no engine
// code runs. GUI thread only.
class WebEngineSupport
{
    Q_DECLARE_TR_FUNCTIONS(WebEngineSupport)
public:
    // Empty when the web engine can run; else why it cannot, for the operator.
    static QString unavailableReason();
    // The reason as a centred, wrapped label for a panel's place (object name
    // "webEngineUnavailableLabel").
    static QLabel *makeNotice(QWidget *parent);
};

#endif // UI_WEBENGINESUPPORT_H
