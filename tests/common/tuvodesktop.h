#ifndef TESTS_TUVODESKTOP_H
#define TESTS_TUVODESKTOP_H

#include <functional>

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "common/xvfbdisplay.h"

// The real tuvo program on an X display of its own (Xvfb), driven as an operator drives it:
// keyboard input through xdotool into its main window and its menus. What it does is read
// from its peers, the database file and its output (standard output and error merged).
//
// The database is the caller's: tuvo runs with isolatedTuvoEnvironment, so XDG_DATA_HOME and
// the namespace argument decide which file it opens. The display is one no other X server of the
// machine uses (XvfbDisplay), so that no key of a test reaches another test's program, whichever
// test run either belongs to. Everything started is stopped by its pid when the object goes.
class TuvoDesktop
{
public:
    // runAsUser: the account tuvo runs as (started through setpriv); its private directories
    // then lie below /tmp and belong to that account. Empty: the caller's own.
    explicit TuvoDesktop(const QString &runAsUser = QString());
    ~TuvoDesktop();

    TuvoDesktop(const TuvoDesktop &) = delete;
    TuvoDesktop &operator=(const TuvoDesktop &) = delete;

    // The size of the display's screen, "WIDTHxHEIGHT"; set before start. Default 1280x1024.
    void setScreenSize(const QString &size) { m_screenSize = size; }

    // Starts Xvfb, then tuvo (the program TUVO_BINARY names) with the arguments, and waits
    // until its main window has been painted and mapped. False with errorString() otherwise.
    bool start(const QStringList &arguments, const QStringList &extraEnvironment = {}, int timeoutMs = 120000);
    // The two halves of start(): Xvfb and tuvo started; then the wait for the main window,
    // pressing Return meanwhile in every window whose title is one of boxTitles (the boxes a
    // start may show before its main window).
    bool launch(const QStringList &arguments, const QStringList &extraEnvironment = {});
    bool waitForMainWindow(int timeoutMs, const QStringList &boxTitles = {});
    // Presses Return once in each window of the program titled as one of titles that shows
    // now; how many. Every title answered is kept in answeredBoxes().
    int answerBoxes(const QStringList &titles);
    QStringList answeredBoxes() const { return m_answered; }
    // Waits until a window of the program with this title shows and gives it the keyboard,
    // answering boxes titled as one of boxTitles meanwhile.
    bool focusWindow(const QString &title, int timeoutMs, const QStringList &boxTitles = {});
    // Waits until no window of the program with this title shows (a dialog closed).
    bool waitWhileWindowShows(const QString &title, int timeoutMs);
    // Waits until tuvo ends by itself, pressing Return meanwhile in every window titled as one of
    // boxTitles: its exit code, or -1 when it crashed or still runs after timeoutMs.
    int waitForExit(int timeoutMs, const QStringList &boxTitles = {});
    // Ends tuvo with a termination signal as a desktop would, waits for it, then ends Xvfb.
    // The exit code, or -1 when it had to be killed or crashed.
    int stop(int timeoutMs = 30000);

    // Key chords in xdotool's names ("alt+e", "i", "Return"), sent one after the other to the
    // window that has the keyboard (the main window is focused first, once, by start).
    bool sendKeys(const QStringList &keys);
    // Opens a menu of the main window's menu bar by its mnemonic chord ("alt+e"), waits until
    // it shows, then picks an entry by its mnemonic key ("c") and waits until it closes.
    bool chooseFromMenu(const QString &menuChord, const QString &entryKey, int timeoutMs = 30000);
    // The same for an entry without a mnemonic: the keys walk to it ("Down", ..., "Return").
    bool chooseFromMenu(const QString &menuChord, const QStringList &entryKeys, int timeoutMs = 30000);
    // Opens a menu by its chord, waits until it shows, picks an entry by its mnemonic key and
    // waits until a window whose title matches the pattern shows: the dialog the entry opens.
    bool openFromMenu(const QString &menuChord, const QString &entryKey, const QString &titlePattern,
                      int timeoutMs = 30000);
    // Waits until a window of tuvo whose title matches the pattern (xdotool's: an extended
    // regular expression, any letter case) is shown and gives it the keyboard, or (shown false)
    // waits until none is.
    bool waitForWindow(const QString &titlePattern, int timeoutMs = 30000, bool shown = true);
    // Types the text into the window that has the keyboard.
    bool typeText(const QString &text);
    // Gives the keyboard back to the main window (after a dialog closed, say).
    bool focusMainWindow();
    // Clicks the left mouse button at a point of the main window given as fractions of its
    // width and height (for a widget the keyboard's focus chain does not reach).
    bool clickInMainWindow(double xFraction, double yFraction);

    // The names (titles) of tuvo's windows that are mapped now, the main window's first.
    QStringList windowNames();
    // Waits until tuvo has more mapped windows than count (a menu or a dialog opened).
    bool waitForMoreWindows(int count, int timeoutMs);
    int windowCount() { return int(visibleWindows().size()); }
    // The X ids of tuvo's mapped windows.
    QStringList windowIds() { return visibleWindows(); }
    // The X id of the main window, once start() has found it.
    QString mainWindow() const { return m_window; }

    // Waits, running the caller's event loop, until tuvo's output holds the text.
    bool waitForOutput(const QByteArray &text, int timeoutMs);
    QByteArray output();
    qint64 tuvoPid() const { return m_tuvo.processId(); }
    bool isRunning() const { return m_tuvo.state() != QProcess::NotRunning; }
    QString display() const { return m_display.display(); }
    // A picture of the whole screen (for a failing test to keep).
    bool screenshot(const QString &path);
    // A picture of one of tuvo's windows (its X id) as the screen shows it now; null on failure.
    QImage windowPicture(const QString &window);
    // A picture of the window once it has settled within area (in the window's own pixels; the
    // whole window when empty): two pictures one after the other alike there. Null after
    // timeoutMs.
    QImage settledWindowPicture(const QString &window, const QRect &area, int timeoutMs);
    // Waits until the window's picture differs from before within area and has settled there:
    // what a click changes, once it is painted. The settled picture, or null after timeoutMs.
    QImage waitForPictureChange(const QString &window, const QImage &before, const QRect &area, int timeoutMs);
    // When the running test function failed: keeps a picture of the screen as
    // screenshots/FUNCTION.png beside the test program and prints the program's last output.
    void keepEvidenceOfFailure();
    QString errorString() const { return m_error; }
    // Runs an X client on the display; its standard output, or a null array on failure.
    QByteArray runOnDisplay(const QString &program, const QStringList &arguments, int timeoutMs = 10000);

private:
    // Opens a menu of the main window by its chord and waits until it shows; windowsBefore gets
    // the number of windows shown before it.
    bool openMenu(const QString &menuChord, int timeoutMs, int *windowsBefore);
    bool findMainWindow(int timeoutMs);
    // The program's windows that are mapped now.
    QStringList visibleWindows();
    bool waitForVisibleWindows(const std::function<bool(int)> &countIsRight, int timeoutMs);
    QString windowTitle(const QString &window);
    void stopProcess(QProcess &process, int graceMs);
    // The settled picture of the window whose area differs from unlike's (any, when null).
    QImage settledPictureUnlike(const QString &window, const QImage &unlike, const QRect &area, int timeoutMs);

    QString m_runAsUser;
    QTemporaryDir m_root;
    XvfbDisplay m_display;
    QProcess m_tuvo;
    QByteArray m_output;
    QString m_screenSize = QStringLiteral("1280x1024");
    QString m_window;
    QString m_error;
    QStringList m_answered;
};

class TestDatabase;

// The test's log (open on the default connection) as a desktop run wants it: a station, so that
// no first-run settings open, and no reference list to fetch. False when a step fails.
bool prepareDesktopLog(TestDatabase &database);

// A new folder below parent to give the program as XDG_CONFIG_HOME: its settings file (of the
// program run with --namespace programNamespace) points the release check at feedUrl, a server
// of the test, so that no start asks the internet.
QString releaseFeedConfigHome(const QString &parent, const QString &programNamespace, const QString &feedUrl);

// Logbook > Import, then Browse (the dialog's first button) and the file's name typed into the
// file dialog: the Import dialog shows again with the file chosen and has the keyboard. False
// when a step fails (the desktop's errorString() says which).
bool chooseFileToImport(TuvoDesktop &desktop, const QString &path);

#endif // TESTS_TUVODESKTOP_H
