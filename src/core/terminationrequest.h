#ifndef CORE_TERMINATIONREQUEST_H
#define CORE_TERMINATIONREQUEST_H

#include <QObject>

class QTimer;
class QWidget;

// A request to end the program that does not come through its own Quit: a termination signal,
// a session's logout. Once made it stays made for the rest of the run.
//
// Nobody may be at the desk to close what holds the window's thread, so from the request on the
// modal dialogs and the popup menus are ended as the operator's Escape or Cancel ends them, the
// open ones at once and every one that opens later; settled() says when none is left, which is
// where the caller leaves its event loop and closes the window as Quit does. A logout follows its
// SIGTERM with SIGKILL a few seconds later: with a deadline set, the process ends by itself that
// long after the request, whatever still holds it then.
//
// Window's thread only, except isRequested().
class TerminationRequest : public QObject
{
    Q_OBJECT
public:
    explicit TerminationRequest(QObject *parent = nullptr);
    ~TerminationRequest() override;

    // Whether a request was made in this process, by any object of this class. Any thread.
    static bool isRequested();

    // Milliseconds from the request to the forced end of the process (exit code 1, a line on
    // standard error); 0, the default, for none. Set before request().
    void setDeadline(int deadlineMs) { m_deadlineMs = deadlineMs; }

    // Remembers the request, ends what is open and arms the deadline. Later calls do nothing.
    void request();

    // Ends one modal dialog or popup as the operator would without choosing anything: a message
    // box through its Escape (its escape button, or a rejection when it has none), a progress
    // dialog through its Cancel, any other dialog by rejection, other widgets by closing them.
    static void dismiss(QWidget *widget);

signals:
    // Once after request(), as soon as no modal dialog or popup is open.
    void settled();

private:
    void dismissOpen();

    QTimer *m_timer = nullptr;
    int m_deadlineMs = 0;
    bool m_requested = false;
    bool m_settled = false;
};

#endif // CORE_TERMINATIONREQUEST_H
