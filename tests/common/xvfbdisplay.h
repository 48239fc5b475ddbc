#ifndef TESTS_XVFBDISPLAY_H
#define TESTS_XVFBDISPLAY_H

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

// An X server (Xvfb) on a display number that no other X server of this machine uses while it
// runs, whichever network namespace either runs in and whichever test run started it.
//
// A display is taken as X servers take one: by its lock file /tmp/.X<n>-lock, which xvfb-run and
// every X server given a display number respect. The server is started on a number of its own
// and takes the lock itself, naming its own pid in it (Xvfb's own choice, -displayfd alone, takes
// no lock and only sees the displays of its own network namespace, so two tests, one in a private
// network, could both run ":0", the second taking over the first one's socket file).
//
// Nothing is left behind by a test that ends without its destructor (a time limit's abort, a
// kill): the server gets a termination signal as the test process goes, and ends as usual,
// removing its lock and socket. A lock that still names a process that has ended (a server that
// was killed outright) is taken over by the next start that finds it, and the dead socket that
// server left goes with it.
class XvfbDisplay
{
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();

    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    // Where start() begins to look for a free display: :100 unless set (a test of this class
    // keeps its displays apart from those of the tests running beside it).
    void setFirstDisplay(int number) { m_firstNumber = number; }
    // Starts Xvfb with the arguments (besides the display) on the first free display from there
    // on and waits until it accepts clients. False with errorString() otherwise.
    bool start(const QStringList &arguments = {QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x1024x24")},
               int timeoutMs = 30000);
    // Ends the server (a termination signal, then a kill after graceMs) and gives up the display.
    void stop(int graceMs = 5000);

    bool isRunning() const { return m_xvfb.state() != QProcess::NotRunning; }
    // ":<n>"; empty until started.
    QString display() const { return m_display; }
    qint64 serverPid() const { return m_xvfb.processId(); }
    QString errorString() const { return m_error; }

    // Removes the lock file of display number when the process it names has ended, and the
    // display's socket with it unless a server still answers there; false when there is no lock
    // left to remove or it is held (by a live process, or by another start that is looking at it
    // at the same moment). Used by start() on each number it tries, and by stop() after a kill.
    static bool removeStaleLock(int number);
    // The pid the lock file of display number names; 0 when there is none or it says none.
    static qint64 lockHolder(int number);

private:
    // Starts the server on display number; false when it did not take the display or did not
    // come up in time.
    bool startServer(int number, const QStringList &arguments, const QDeadlineTimer &deadline);

    QProcess m_xvfb;
    // Clear of the numbers Xvfb picks by itself (from :0 on) and of where xvfb-run -a starts (:99).
    int m_firstNumber = 100;
    int m_number = -1;
    QString m_display;
    QString m_error;
};

#endif // TESTS_XVFBDISPLAY_H
