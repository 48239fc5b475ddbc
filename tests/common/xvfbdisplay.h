#ifndef TESTS_XVFBDISPLAY_H
#define TESTS_XVFBDISPLAY_H

#include <QProcess>
#include <QString>
#include <QStringList>

// An X server (Xvfb) on a display number that no other X server of this machine uses while it
// runs, whichever network namespace either runs in and whichever test run started it.
//
// A display is taken as X servers take one: by creating its lock file /tmp/.X<n>-lock, which
// xvfb-run and every Xvfb given a display number respect. Xvfb's own choice (-displayfd alone)
// takes no lock and only sees the displays of its own network namespace, so two tests (one in a
// private network) could both run ":0", the second taking over the first one's socket file.
// The lock names this process; the server is stopped and the lock removed when the object goes.
class XvfbDisplay
{
public:
    XvfbDisplay() = default;
    ~XvfbDisplay();

    XvfbDisplay(const XvfbDisplay &) = delete;
    XvfbDisplay &operator=(const XvfbDisplay &) = delete;

    // Starts Xvfb with the arguments (besides the display) on the first free display from :100
    // on and waits until it accepts clients. False with errorString() otherwise.
    bool start(const QStringList &arguments = {QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("1280x1024x24")},
               int timeoutMs = 30000);
    // Ends the server (a termination signal, then a kill after graceMs) and gives up the display.
    void stop(int graceMs = 5000);

    bool isRunning() const { return m_xvfb.state() != QProcess::NotRunning; }
    // ":<n>"; empty until started.
    QString display() const { return m_display; }
    QString errorString() const { return m_error; }

private:
    // Creates the lock file of display n; false when it exists already.
    bool lockDisplay(int number);
    void unlockDisplay();
    // Starts the server on the locked display; false when it did not come up.
    bool startServer(int number, const QStringList &arguments, int timeoutMs);

    QProcess m_xvfb;
    QString m_lockPath;
    QString m_display;
    QString m_error;
};

#endif // TESTS_XVFBDISPLAY_H
