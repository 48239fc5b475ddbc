/*
 * Drives a real tuvo process on a private X display for end-to-end tests. launch starts the
 * display and the program, either directly or under another account through setpriv. The later
 * steps query and steer the display with xdotool or ImageMagick's import, run by runOnDisplay, and
 * most of them poll until a deadline. The program's merged output accumulates in m_output through
 * output(), which every wait on text reads. findMainWindow stores the main window's id in
 * m_window, which focusing, clicking and windowNames need, so start or waitForMainWindow comes
 * first; most failing calls leave their reason in m_error.
 */
#include "common/tuvodesktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <pwd.h>
#include <unistd.h>


#include "common/testdatabase.h"
#include "common/tuvoprocess.h"
#include "data/stationprofile.h"

namespace {

// Pause of most wait loops, in milliseconds; each round also lets this process handle events for
// up to this long.
constexpr int windowPollMs = 100;
// A visible window at least this many pixels wide counts as the main window: 640 qualifies, 599
// does not.
constexpr int minimumMainWindowWidth = 600;

} // namespace

// With runAsUser set, the root always lands under /tmp, whatever TMPDIR says; launch later hands
// that whole tree to the account.
TuvoDesktop::TuvoDesktop(const QString &runAsUser)
    : m_runAsUser(runAsUser)
    , m_root(runAsUser.isEmpty() ? QDir::tempPath() + QStringLiteral("/tuvodesktop-XXXXXX")
                                 : QStringLiteral("/tmp/tuvodesktop-XXXXXX"))
{
    // Standard error joins standard output, so output() and waitForOutput see the program's log
    // and warnings as one stream.
    m_tuvo.setProcessChannelMode(QProcess::MergedChannels);
}

TuvoDesktop::~TuvoDesktop()
{
    // Ten seconds of grace after terminate before a kill; the display goes only after the program
    // whose windows live on it.
    stopProcess(m_tuvo, 10000);
    m_display.stop();
}

bool TuvoDesktop::start(const QStringList &arguments, const QStringList &extraEnvironment, int timeoutMs)
{
    // One deadline for both steps: 60000 ms with 20000 spent launching leaves about 40000 for the
    // window.
    QDeadlineTimer deadline(timeoutMs);
    return launch(arguments, extraEnvironment) && waitForMainWindow(int(deadline.remainingTime()));
}

bool TuvoDesktop::launch(const QStringList &arguments, const QStringList &extraEnvironment)
{
    if (!m_root.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString binary = qEnvironmentVariable("TUVO_BINARY");
    if (binary.isEmpty()) {
        m_error = QStringLiteral("TUVO_BINARY names no program");
        return false;
    }
    // The display starts on the first launch and is reused by later ones; a m_screenSize of
    // 1280x1024 becomes the screen argument 1280x1024x24.
    if (!m_display.isRunning()
        && !m_display.start({QStringLiteral("-screen"), QStringLiteral("0"), m_screenSize + QStringLiteral("x24")})) {
        m_error = m_display.errorString();
        return false;
    }

    // The environment isolatedTuvoEnvironment builds for m_root, then pointed at the private
    // display through the xcb platform plugin.
    QProcessEnvironment environment = isolatedTuvoEnvironment(m_root);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), m_display.display());
    // Turns off Qt WebEngine's Chromium sandbox in the child.
    environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    // Each extra entry is NAME=VALUE split at the first '=', so "A=b=c" sets A to "b=c"; an entry
    // without '=' sets an empty value, and entries here override those above.
    for (const QString &assignment : extraEnvironment)
        environment.insert(assignment.section(QLatin1Char('='), 0, 0), assignment.section(QLatin1Char('='), 1));
    m_tuvo.setProcessEnvironment(environment);
    if (m_runAsUser.isEmpty()) {
        m_tuvo.start(binary, arguments);
    } else {
        // Its home, settings and temporary files become the account's own; setpriv replaces
        // itself with tuvo, so the process id stays tuvo's.
        const passwd *account = ::getpwnam(m_runAsUser.toLocal8Bit().constData());
        if (!account) {
            m_error = QStringLiteral("no account ") + m_runAsUser;
            return false;
        }
        // The program's own libraries sit in the build folder, which the account may not be
        // allowed to enter; it loads copies from its own folder instead.
        const QString libraries = m_root.filePath(QStringLiteral("lib"));
        if (!QDir().mkpath(libraries)) {
            m_error = QStringLiteral("cannot make ") + libraries;
            return false;
        }
        const QDir buildDir = QFileInfo(binary).absoluteDir();
        // A library already copied by an earlier launch on the same root is kept, since
        // QFile::copy refuses to overwrite an existing file.
        for (const QString &name : buildDir.entryList({QStringLiteral("libtuvo*.so*")}, QDir::Files)) {
            if (!QFile::exists(libraries + QLatin1Char('/') + name)
                && !QFile::copy(buildDir.filePath(name), libraries + QLatin1Char('/') + name)) {
                m_error = QStringLiteral("cannot copy %1 to %2").arg(name, libraries);
                return false;
            }
        }
        // The environment is set again because the earlier setProcessEnvironment took its own
        // copy, without LD_LIBRARY_PATH.
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries);
        m_tuvo.setProcessEnvironment(environment);
        // Collects the root and everything below it, hidden entries included, so the account owns
        // every file the launch prepared.
        QDirIterator entries(m_root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        QStringList owned{m_root.path()};
        while (entries.hasNext())
            owned << entries.next();
        for (const QString &path : std::as_const(owned)) {
            // Changing the owner needs the rights to do so, as a rule those of root; the first
            // refused path ends the launch.
            if (::chown(QFile::encodeName(path).constData(), account->pw_uid, account->pw_gid) != 0) {
                m_error = QStringLiteral("cannot give %1 to %2").arg(path, m_runAsUser);
                return false;
            }
        }
        // setpriv sets the real and effective user and group ids to the account's and drops the
        // supplementary groups before executing the binary with the test's arguments.
        m_tuvo.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=%1").arg(account->pw_uid),
                                                            QStringLiteral("--regid=%1").arg(account->pw_gid),
                                                            QStringLiteral("--clear-groups"), binary}
                                                    + arguments);
    }
    // This only confirms that the program was executed; whether a window appears is left to
    // waitForMainWindow.
    if (!m_tuvo.waitForStarted(30000)) {
        m_error = QStringLiteral("tuvo did not start: ") + m_tuvo.errorString();
        return false;
    }
    return true;
}

bool TuvoDesktop::waitForMainWindow(int timeoutMs, const QStringList &boxTitles)
{
    QDeadlineTimer deadline(timeoutMs);
    // Waits for tuvoPaintedLine in the output before searching the display, reading the pipe each
    // round; an exit or the deadline ends the wait with everything tuvo said.
    while (!output().contains(tuvoPaintedLine)) {
        if (deadline.hasExpired() || !isRunning()) {
            m_error = QStringLiteral("no painted main window; tuvo said:\n") + QString::fromLocal8Bit(output());
            return false;
        }
        // Listed boxes are answered on every round, so a question during start-up cannot stall the
        // wait.
        if (!boxTitles.isEmpty())
            answerBoxes(boxTitles);
        // The event loop and the pipe each get up to windowPollMs, so one round may last about
        // twice that.
        QCoreApplication::processEvents(QEventLoop::AllEvents, windowPollMs);
        m_tuvo.waitForReadyRead(windowPollMs);
    }
    // The window search gets what is left of the deadline but at least 5000 ms: 1200 ms left still
    // gives it 5000.
    return findMainWindow(int(qMax<qint64>(deadline.remainingTime(), 5000)));
}

QString TuvoDesktop::windowTitle(const QString &window)
{
    // Empty when xdotool fails, since runOnDisplay then returns a null array.
    return QString::fromUtf8(runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window}))
        .trimmed();
}

int TuvoDesktop::answerBoxes(const QStringList &titles)
{
    int answered = 0;
    // Each visible tuvo window whose title matches a listed one exactly gets the focus and one
    // Return press; a window whose focus or key press fails is skipped and not counted.
    for (const QString &window : visibleWindows()) {
        const QString title = windowTitle(window);
        if (!titles.contains(title))
            continue;
        // Without a window manager the keyboard goes where the input focus is set.
        if (runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window})
                .isNull()
            || !sendKeys({QStringLiteral("Return")}))
            continue;
        // m_answered keeps every answered title, in order, across calls; the return value counts
        // this call only.
        m_answered << title;
        ++answered;
    }
    return answered;
}

bool TuvoDesktop::waitWhileWindowShows(const QString &title, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // An exit of tuvo ends in failure, even though the window is then gone as well.
    while (isRunning()) {
        const QStringList windows = visibleWindows();
        // Succeeds as soon as no visible window carries exactly this title, at once when none
        // shows from the start.
        if (std::none_of(windows.cbegin(), windows.cend(),
                         [this, &title](const QString &window) { return windowTitle(window) == title; }))
            return true;
        // The deadline is checked after a look, so a zero timeout still looks once.
        if (deadline.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, windowPollMs);
        QThread::msleep(windowPollMs);
    }
    m_error = QStringLiteral("the window titled \"%1\" stayed").arg(title);
    return false;
}

bool TuvoDesktop::focusWindow(const QString &title, int timeoutMs, const QStringList &boxTitles)
{
    QDeadlineTimer deadline(timeoutMs);
    // The deadline is checked first, so an expired one looks at no window; a match that refuses
    // the focus is tried again next round.
    while (!deadline.hasExpired() && isRunning()) {
        for (const QString &window : visibleWindows()) {
            if (windowTitle(window) == title
                && !runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window})
                        .isNull())
                return true;
        }
        if (!boxTitles.isEmpty())
            answerBoxes(boxTitles);
        QCoreApplication::processEvents(QEventLoop::AllEvents, windowPollMs);
        QThread::msleep(windowPollMs);
    }
    m_error = QStringLiteral("no window titled \"%1\"; tuvo said:\n%2").arg(title, QString::fromLocal8Bit(output()));
    return false;
}

QStringList TuvoDesktop::visibleWindows()
{
    // Only mapped windows of tuvo's process id count; xdotool prints one id per line and fails
    // when none match, which leaves the list empty.
    const QByteArray ids = runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"),
                                                                   QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                                                   QString::number(tuvoPid())});
    QStringList windows;
    // Blank pieces, such as the one after the final newline or the whole null answer of a failure,
    // are dropped.
    for (const QByteArray &id : ids.split('\n')) {
        if (!id.trimmed().isEmpty())
            windows << QString::fromLatin1(id.trimmed());
    }
    return windows;
}

// countIsRight sees the number of visible tuvo windows; timeout or exit return false without
// touching m_error, so callers write the message.
bool TuvoDesktop::waitForVisibleWindows(const std::function<bool(int)> &countIsRight, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!countIsRight(int(visibleWindows().size()))) {
        if (deadline.hasExpired() || !isRunning())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, windowPollMs);
        QThread::msleep(windowPollMs);
    }
    return true;
}

QStringList TuvoDesktop::windowNames()
{
    QStringList windows = visibleWindows();
    // The main window's title comes first when it still shows; the others keep xdotool's order.
    if (windows.removeAll(m_window) > 0)
        windows.prepend(m_window);
    QStringList names;
    for (const QString &id : std::as_const(windows))
        names << windowTitle(id);
    return names;
}

bool TuvoDesktop::waitForMoreWindows(int count, int timeoutMs)
{
    // count is the number to exceed: 2 waits for a third visible window.
    if (waitForVisibleWindows([count](int now) { return now > count; }, timeoutMs))
        return true;
    m_error = QStringLiteral("no window opened; shown: ") + windowNames().join(QStringLiteral(", "));
    return false;
}

bool TuvoDesktop::findMainWindow(int timeoutMs)
{
    // The splash screen and tool windows are small; the main window is the large one.
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && isRunning()) {
        for (const QString &id : visibleWindows()) {
            // getwindowgeometry --shell prints lines such as WIDTH=800; the first window in
            // xdotool's order that is wide enough is taken.
            const QByteArray geometry = runOnDisplay(
                QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
            static const QRegularExpression widthLine(QStringLiteral("WIDTH=(\\d+)"));
            const QRegularExpressionMatch width = widthLine.match(QString::fromLatin1(geometry));
            if (width.hasMatch() && width.captured(1).toInt() >= minimumMainWindowWidth) {
                // Kept for focusing, clicking and windowNames.
                m_window = id;
                return focusMainWindow();
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, windowPollMs);
        QThread::msleep(windowPollMs);
    }
    m_error = QStringLiteral("no main window on %1; tuvo said:\n%2").arg(display(), QString::fromLocal8Bit(output()));
    return false;
}

bool TuvoDesktop::focusMainWindow()
{
    if (m_window.isEmpty()) {
        m_error = QStringLiteral("no main window");
        return false;
    }
    // There is no window manager: the keyboard goes where the input focus is set.
    if (runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), m_window})
            .isNull()) {
        m_error = QStringLiteral("cannot focus the main window");
        return false;
    }
    return true;
}

bool TuvoDesktop::clickInMainWindow(double xFraction, double yFraction)
{
    const QString geometry = QString::fromLatin1(
        runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), m_window}));
    static const QRegularExpression widthLine(QStringLiteral("WIDTH=(\\d+)"));
    static const QRegularExpression heightLine(QStringLiteral("HEIGHT=(\\d+)"));
    const QRegularExpressionMatch width = widthLine.match(geometry);
    const QRegularExpressionMatch height = heightLine.match(geometry);
    // m_window is checked after the query, as an empty id only makes xdotool fail and leaves no
    // size to match.
    if (m_window.isEmpty() || !width.hasMatch() || !height.hasMatch()) {
        m_error = QStringLiteral("no geometry of the main window");
        return false;
    }
    // Fractions of the window size, rounded: 0.5 and 0.25 in an 800x600 window give the point
    // 400,150 from its top-left corner.
    const QString x = QString::number(qRound(width.captured(1).toInt() * xFraction));
    const QString y = QString::number(qRound(height.captured(1).toInt() * yFraction));
    // Move and click run as one xdotool chain, so the press lands where the pointer was just put.
    if (runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), m_window, x, y,
                                                 QStringLiteral("click"), QStringLiteral("1")})
            .isNull()) {
        m_error = QStringLiteral("xdotool click failed at %1,%2").arg(x, y);
        return false;
    }
    return true;
}

bool TuvoDesktop::sendKeys(const QStringList &keys)
{
    // Keys go to the focused window 100 ms apart; each entry is one xdotool key name or chord,
    // such as ctrl+s.
    QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100")};
    arguments << keys;
    if (runOnDisplay(QStringLiteral("xdotool"), arguments).isNull()) {
        m_error = QStringLiteral("xdotool key failed: ") + keys.join(QLatin1Char(' '));
        return false;
    }
    return true;
}

bool TuvoDesktop::chooseFromMenu(const QString &menuChord, const QString &entryKey, int timeoutMs)
{
    // The one-key form of the list overload.
    return chooseFromMenu(menuChord, QStringList{entryKey}, timeoutMs);
}

bool TuvoDesktop::openMenu(const QString &menuChord, int timeoutMs, int *windowsBefore)
{
    // A menu is a window of its own while it is open.
    const int before = int(visibleWindows().size());
    *windowsBefore = before;
    if (!sendKeys({menuChord}))
        return false;
    if (!waitForVisibleWindows([before](int count) { return count > before; }, timeoutMs)) {
        m_error = QStringLiteral("no menu opened with ") + menuChord;
        return false;
    }
    return true;
}

bool TuvoDesktop::chooseFromMenu(const QString &menuChord, const QStringList &entryKeys, int timeoutMs)
{
    int before = 0;
    if (!openMenu(menuChord, timeoutMs, &before))
        return false;
    if (!sendKeys(entryKeys))
        return false;
    // Closed means back to at most the earlier count, so an entry that opens a window of its own
    // fails here; openFromMenu serves those.
    if (!waitForVisibleWindows([before](int count) { return count <= before; }, timeoutMs)) {
        m_error = QStringLiteral("the menu stayed open after ") + entryKeys.join(QLatin1Char(' '));
        return false;
    }
    return true;
}

bool TuvoDesktop::openFromMenu(const QString &menuChord, const QString &entryKey, const QString &titlePattern,
                               int timeoutMs)
{
    int before = 0;
    // Waits for a window matching titlePattern instead of the menu closing, and that window gets
    // the focus.
    return openMenu(menuChord, timeoutMs, &before) && sendKeys({entryKey}) && waitForWindow(titlePattern, timeoutMs);
}

bool TuvoDesktop::waitForWindow(const QString &titlePattern, int timeoutMs, bool shown)
{
    QDeadlineTimer deadline(timeoutMs);
    while (isRunning()) {
        // With --all the window must have tuvo's process id and a name matching the regular
        // expression titlePattern, so ^Import$ takes only that exact title.
        const QByteArray ids = runOnDisplay(QStringLiteral("xdotool"),
                                            {QStringLiteral("search"), QStringLiteral("--all"),
                                             QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                             QString::number(tuvoPid()), QStringLiteral("--name"), titlePattern});
        // xdotool ends with an error when it finds nothing. Without a window manager the
        // keyboard stays where it was until the new window takes it: it is given to it here.
        if (ids.trimmed().isEmpty() != shown) {
            if (!shown)
                return true;
            // Of several matches the last one listed gets the focus.
            const QString id = QString::fromLatin1(ids.trimmed().split('\n').constLast());
            return !runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id})
                        .isNull();
        }
        // On timeout the message names the windows still matching, which tells which one failed to
        // go.
        if (deadline.hasExpired()) {
            QStringList names;
            for (const QByteArray &id : ids.trimmed().split('\n'))
                names << QString::fromUtf8(runOnDisplay(QStringLiteral("xdotool"),
                                                        {QStringLiteral("getwindowname"), QString::fromLatin1(id)})
                                               .trimmed());
            m_error = QStringLiteral("no window \"%1\" %2 (%3)")
                          .arg(titlePattern, shown ? QStringLiteral("showed") : QStringLiteral("went"),
                               names.join(QStringLiteral(", ")));
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, windowPollMs);
        QThread::msleep(windowPollMs);
    }
    m_error = QStringLiteral("tuvo ended while waiting for the window \"%1\"").arg(titlePattern);
    return false;
}

bool TuvoDesktop::typeText(const QString &text)
{
    // Types the text as keystrokes 50 ms apart into the focused window, the way a path reaches a
    // file dialog.
    if (runOnDisplay(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"),
                                                 QStringLiteral("50"), text})
            .isNull()) {
        m_error = QStringLiteral("xdotool type failed");
        return false;
    }
    return true;
}

bool TuvoDesktop::waitForOutput(const QByteArray &text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!output().contains(text)) {
        // Looks once more on timeout or exit, so text read in that last call still counts.
        if (deadline.hasExpired() || !isRunning())
            return output().contains(text);
        // Shorter polls than windowPollMs, since only the pipe is watched here.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        m_tuvo.waitForReadyRead(20);
    }
    return true;
}

QByteArray TuvoDesktop::output()
{
    // Everything tuvo has said stays in m_output, so each wait searches from the start and earlier
    // text still matches later.
    m_output += m_tuvo.readAll();
    return m_output;
}

bool TuvoDesktop::screenshot(const QString &path)
{
    // Grabs the whole root window of the private display into path.
    return !runOnDisplay(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}).isNull();
}

QImage TuvoDesktop::windowPicture(const QString &window)
{
    // A file named by the window id inside the root, removed once loaded, so repeated grabs leave
    // nothing behind.
    const QString path = m_root.filePath(QStringLiteral("window-%1.png").arg(window));
    if (runOnDisplay(QStringLiteral("import"), {QStringLiteral("-window"), window, path}).isNull()) {
        m_error = QStringLiteral("no picture of the window ") + window;
        return QImage();
    }
    QImage picture(path);
    QFile::remove(path);
    return picture;
}

QImage TuvoDesktop::settledWindowPicture(const QString &window, const QRect &area, int timeoutMs)
{
    return settledPictureUnlike(window, QImage(), area, timeoutMs);
}

QImage TuvoDesktop::waitForPictureChange(const QString &window, const QImage &before, const QRect &area,
                                         int timeoutMs)
{
    return settledPictureUnlike(window, before, area, timeoutMs);
}

QImage TuvoDesktop::settledPictureUnlike(const QString &window, const QImage &unlike, const QRect &area,
                                         int timeoutMs)
{
    // The compared part of the reference: area, or all of it when area is empty; a null reference
    // asks only for a steady picture.
    const QImage unchanged = unlike.isNull() ? QImage() : unlike.copy(area.isEmpty() ? unlike.rect() : area);
    QDeadlineTimer deadline(timeoutMs);
    QImage previous;
    while (isRunning()) {
        const QImage picture = windowPicture(window);
        const QImage now = picture.copy(area.isEmpty() ? picture.rect() : area);
        // Returns the whole picture once two grabs in a row show the same area and that area
        // differs from any reference: frames A, B, B give B after the third grab.
        if (!picture.isNull() && now == previous && (unchanged.isNull() || now != unchanged))
            return picture;
        previous = now;
        if (deadline.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, windowPollMs);
    }
    m_error = unlike.isNull() ? QStringLiteral("the picture of the window %1 did not settle").arg(window)
                              : QStringLiteral("the picture of the window %1 did not change").arg(window);
    return QImage();
}

void TuvoDesktop::keepEvidenceOfFailure()
{
    // Only after a failed check; the screenshot goes under screenshots beside the test executable,
    // named after the test function, and the last 20000 bytes of output go to the warning.
    if (!QTest::currentTestFailed())
        return;
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots/")
                         + QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).path());
    screenshot(path);
    qWarning("kept %s; tuvo said:\n%s", qPrintable(path), output().right(20000).constData());
}

int TuvoDesktop::waitForExit(int timeoutMs, const QStringList &boxTitles)
{
    QDeadlineTimer deadline(timeoutMs);
    while (isRunning() && !deadline.hasExpired()) {
        if (!boxTitles.isEmpty())
            answerBoxes(boxTitles);
        QCoreApplication::processEvents(QEventLoop::AllEvents, windowPollMs);
        m_tuvo.waitForFinished(windowPollMs);
    }
    // Reads the last output, so later checks see what tuvo wrote before it ended.
    output();
    // -1 when tuvo still runs at the deadline or ended by a crash or signal; otherwise its exit
    // code, such as 0.
    if (isRunning() || m_tuvo.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_tuvo.exitCode();
}

int TuvoDesktop::stop(int timeoutMs)
{
    int result = -1;
    if (isRunning()) {
        // terminate sends SIGTERM, letting tuvo close down by itself; the output is read on every
        // round so none is lost.
        m_tuvo.terminate();
        QDeadlineTimer deadline(timeoutMs);
        while (isRunning() && !deadline.hasExpired()) {
            output();
            m_tuvo.waitForFinished(50);
            QCoreApplication::processEvents();
        }
        output();
        if (!isRunning() && m_tuvo.exitStatus() == QProcess::NormalExit)
            result = m_tuvo.exitCode();
    }
    // Kills at once whatever is left, then shuts the display down; result stays -1 when tuvo was
    // not running or did not end normally.
    stopProcess(m_tuvo, 0);
    m_display.stop();
    return result;
}

QByteArray TuvoDesktop::runOnDisplay(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display());
    client.setProcessEnvironment(environment);
    // Standard error is discarded; only standard output comes back.
    client.setStandardErrorFile(QProcess::nullDevice());
    client.start(program, arguments);
    // A client that outlives timeoutMs is killed and counts as failed.
    if (!client.waitForFinished(timeoutMs)) {
        client.kill();
        client.waitForFinished(1000);
        return QByteArray();
    }
    // A null array means failure: timeout, crash or a non-zero exit, which xdotool search also
    // gives when nothing matches.
    if (client.exitStatus() != QProcess::NormalExit || client.exitCode() != 0)
        return QByteArray();
    QByteArray said = client.readAllStandardOutput();
    // Success without output becomes an empty but non-null array, so callers tell it from failure
    // by isNull().
    return said.isNull() ? QByteArray("") : said;
}

void TuvoDesktop::stopProcess(QProcess &process, int graceMs)
{
    // A grace of 0 skips terminate and kills directly; after the kill it waits at most five
    // seconds.
    if (process.state() == QProcess::NotRunning)
        return;
    if (graceMs > 0) {
        process.terminate();
        if (process.waitForFinished(graceMs))
            return;
    }
    process.kill();
    process.waitForFinished(5000);
}

bool prepareDesktopLog(TestDatabase &database)
{
    // Needs an open test database; stores one station profile named home, makes it current, then
    // calls pointReferenceLists with an empty base.
    if (!database.isValid())
        return false;
    StationProfile station;
    station.profile_name = QStringLiteral("home");
    station.callsign = QStringLiteral("OK1XYZ");
    station.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    if (!StationProfilesManager::instance()->save() || !StationProfilesManager::instance()->setCurProfile1(station.profile_name))
        return false;
    return pointReferenceLists(QString());
}

QString releaseFeedConfigHome(const QString &parent, const QString &programNamespace, const QString &feedUrl)
{
    // Each call makes the next numbered home under parent: with two folders already there, the new
    // one is parent/3, so earlier homes keep their settings.
    const QString home = parent + QLatin1Char('/')
                         + QString::number(QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() + 1);
    QSettings settings(home + QStringLiteral("/vivodada/Tuvo-") + programNamespace + QStringLiteral(".conf"),
                       QSettings::IniFormat);
    // Only releasefeed/baseurl is written, and synced to disk before the home is returned.
    settings.setValue(QStringLiteral("releasefeed/baseurl"), feedUrl);
    settings.sync();
    return home;
}

bool chooseFileToImport(TuvoDesktop &desktop, const QString &path)
{
    // Menu alt+l and entry i open Import; space on its focused control must bring up Select File,
    // where the typed path and Return choose the file; then Select File must go and Import take
    // the focus again. The first failing step stops the rest.
    return desktop.openFromMenu(QStringLiteral("alt+l"), QStringLiteral("i"), QStringLiteral("^Import$"))
           && desktop.sendKeys({QStringLiteral("space")}) && desktop.waitForWindow(QStringLiteral("^Select File$"))
           && desktop.typeText(path) && desktop.sendKeys({QStringLiteral("Return")})
           && desktop.waitForWindow(QStringLiteral("^Select File$"), 30000, false)
           && desktop.waitForWindow(QStringLiteral("^Import$"));
}
