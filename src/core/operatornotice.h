#ifndef CORE_OPERATORNOTICE_H
#define CORE_OPERATORNOTICE_H

#include <QString>

#include <memory>

// How code below the widgets tells the operator something at once: a modal box with a title and
// a text, or a progress indicator while the GUI thread works through steps without an event loop
// of its own. The program's start installs the handler that shows them (boxes and progress
// dialogs, app/); without one (tools, tests without windows) a notice goes to the log only and
// no progress is shown. GUI thread only.
class OperatorNotice
{
public:
    enum class Severity
    {
        Information,
        Warning,
        Critical
    };

    // A progress indicator that stays up until it is destroyed.
    class Progress
    {
    public:
        virtual ~Progress() = default;
        virtual void setValue(int value) = 0;
    };

    class Handler
    {
    public:
        virtual ~Handler() = default;
        // Returns once the operator has seen the notice (a modal box is closed). The text is plain
        // text, line breaks included, shown as it is written: never markup.
        virtual void show(Severity severity, const QString &title, const QString &text) = 0;
        // Null when nothing can be shown.
        virtual std::unique_ptr<Progress> startProgress(const QString &label, int minimum, int maximum) = 0;
    };

    // Replaces the handler; null removes it.
    static void setHandler(std::unique_ptr<Handler> handler);

    static void show(Severity severity, const QString &title, const QString &text);
    // Null without a handler, or when the handler cannot show one.
    static std::unique_ptr<Progress> startProgress(const QString &label, int minimum, int maximum);
};

#endif // CORE_OPERATORNOTICE_H
