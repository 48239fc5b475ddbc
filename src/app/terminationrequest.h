#ifndef APP_TERMINATIONREQUEST_H
#define APP_TERMINATIONREQUEST_H

#include <QObject>

class QTimer;
class QWidget;

// A request to end the program that does not come through its own Quit: a termination signal,
// a session's logout. Once made it stays made for the rest of the run.
//
// Nobody may be at the desk to close what holds the window's thread, so from the request on the
// modal dialogs and the popup menus are ended as the operator's Escape or Cancel ends them, the
// open ones at once and every one that opens later; settled() says when none is left, which is
// where the caller leaves its event loop and closes the window as Quit does. (The bound on the
// time all this may take belongs to SignalWatcher.)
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

    // Remembers the request and ends what is open. Later calls do nothing.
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
    bool m_requested = false;
    bool m_settled = false;
};

#endif // APP_TERMINATIONREQUEST_H
