/*
 * Routes notices and progress requests from code below the widgets to a single installed Handler,
 * kept in a function-local static. Without a handler, show() writes the title and text to the log
 * at the matching severity, and startProgress() returns null.
 */
#include "core/operatornotice.h"

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.core.operatornotice")

namespace {

std::unique_ptr<OperatorNotice::Handler> &installedHandler()
{
    static std::unique_ptr<OperatorNotice::Handler> handler;
    return handler;
}

} // namespace

void OperatorNotice::setHandler(std::unique_ptr<Handler> handler)
{
    // Assigning destroys the previous handler.
    installedHandler() = std::move(handler);
}

void OperatorNotice::show(Severity severity, const QString &title, const QString &text)
{
    if (Handler *handler = installedHandler().get()) {
        handler->show(severity, title, text);
        return;
    }
    switch (severity) {
    case Severity::Information:
        // noquote logs the title and text without added quotes or escapes.
        qCInfo(lcRuntime).noquote() << title << "-" << text;
        break;
    case Severity::Warning:
        qCWarning(lcRuntime).noquote() << title << "-" << text;
        break;
    case Severity::Critical:
        qCCritical(lcRuntime).noquote() << title << "-" << text;
        break;
    }
}

std::unique_ptr<OperatorNotice::Progress> OperatorNotice::startProgress(const QString &label, int minimum,
                                                                        int maximum)
{
    if (Handler *handler = installedHandler().get())
        return handler->startProgress(label, minimum, maximum);
    return nullptr;
}
