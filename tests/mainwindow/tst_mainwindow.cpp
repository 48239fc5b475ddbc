// The main window as it starts: its form, status bar, colour themes, station labels, alert
// indicators, extra band maps and the first-run settings, on a real database file.

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>

#include <cmath>
#include <memory>

#include "common/formtestsetup.h"
#include "common/dialoganswerer.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "link/spotalert.h"
#include "data/stationprofile.h"
#include "ui/alertwidget.h"
#include "data/bandplan.h"
#include "ui/bandmapwidget.h"
#include "ui/mainwindow.h"

namespace {

// Object names of the twelve docks the window is expected to build; form() checks that each holds
// a scroll area and that a fresh window shows only two of them.
const QStringList dockNames = {"clockDockWidget",   "mapDockWidget",          "dxDockWidget",
                               "wsjtxDockWidget",   "rotatorDockWidget",      "bandmapDockWidget",
                               "rigDockWidget",     "onlineMapDockWidget",    "cwConsoleDockWidget",
                               "chatDockWidget",    "profileImageDockWidget", "alertDockWidget"};

// True when the widget stands inside the picture with more than two colours in its area.
bool drawnOn(const QImage &image, QWidget *widget, QWidget *window)
{
    // The widget's top-left is mapped into the window's coordinates and clipped to the image, so
    // the pixel reads below never leave the picture; window must be an ancestor of widget for
    // mapTo to work.
    const QRect rect = QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()).intersected(image.rect());
    // A hidden widget, or one with less than a 4x4 patch left after clipping, counts as not drawn.
    if (!widget->isVisible() || rect.width() < 4 || rect.height() < 4)
        return false;
    // Every distinct pixel colour in the clipped area is collected, so the cost grows with width
    // times height.
    QSet<QRgb> colours;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y));
    }
    // One flat fill, or a fill with a single edge colour, gives at most two colours and so counts
    // as not drawn; content such as text or map tiles adds more.
    return colours.size() > 2;
}

// The contrast ratio of a text colour (its alpha laid over the background) against the background.
double contrast(const QColor &text, const QColor &background)
{
    // Turns an 8-bit sRGB channel into linear light, the relative-luminance formula used by WCAG
    // contrast checks.
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    // Weights the three linear channels into one relative luminance between 0 (black) and 1
    // (white).
    const auto luminance = [&channel](double r, double g, double b) {
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    // The text colour is blended over the background by its alpha first, so a half-transparent
    // black on white is measured as the grey it shows: each channel becomes 127.5, luminance about
    // 0.214, and the ratio 1.05 / 0.264, about 3.98.
    const double alpha = text.alphaF();
    const double r = text.red() * alpha + background.red() * (1 - alpha);
    const double g = text.green() * alpha + background.green() * (1 - alpha);
    const double b = text.blue() * alpha + background.blue() * (1 - alpha);
    const double fore = luminance(r, g, b);
    const double back = luminance(background.red(), background.green(), background.blue());
    // The brighter luminance always goes on top, so the ratio runs from 1 (same colour) up to 21
    // (black on white: 1.05 / 0.05), whichever argument is brighter.
    return (std::max(fore, back) + 0.05) / (std::min(fore, back) + 0.05);
}

// The icon is rendered at a fixed 16x16 and converted to one pixel format, so two icons can be
// compared pixel for pixel with QImage equality whatever format their sources gave.
QImage iconImage(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A closing window closes the log's connection, as the program's end does: open the same
// connection again. Replacing it would free the driver under the models of the windows that
// stay open.
bool reopenLog(TestDatabase &)
{
    // The second argument false fetches the default connection without opening it, so an already
    // open connection is kept as it is and an existing handle is never replaced.
    QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    if (db.isOpen())
        return true;
    return db.open() && LogDatabase::instance()->setConnectionPragmas()
           && LogDatabase::instance()->createSQLFunctions();
}

// Band and mode group are fixed to 20m and CW, so the indicator text the tests expect always ends
// in ", 20m, CW".
SpotAlert alertFor(int source, const QStringList &rules, const QString &callsign)
{
    SpotAlert alert;
    alert.source = source;
    alert.ruleNameList = rules;
    alert.spot.callsign = callsign;
    alert.spot.band = QStringLiteral("20m");
    alert.spot.modeGroupString = QStringLiteral("CW");
    return alert;
}

} // namespace

// QtTest runs the private slots in declaration order, and later slots use the window that
// firstRunWithoutStationProfile creates and the profile it stores, so that slot must stay first.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs before every test function, so each one starts with an empty record of answered
    // dialogs.
    void init();

    // Needs a database with no station profile, which only holds before any later slot adds one.
    void firstRunWithoutStationProfile();
    void form();
    void dockShownByWindowMenu_data();
    void dockShownByWindowMenu();
    void restoreStatePlacesDocksByName();
    void statusBarOrder();
    void actionsCheckedFromCode();
    void themeInit_data();
    void themeInit();
    void themeChangeEventFollowsNativeOnly_data();
    void themeChangeEventFollowsNativeOnly();
    void stationLabels_data();
    void stationLabels();
    void settingsDialog_data();
    void settingsDialog();
    void alertIndicator();
    void beepSwitchIsStored();
    void propagationText_data();
    void propagationText();
    void extraBandmaps();
    void delayedLayoutRestore_data();
    void delayedLayoutRestore();
    void deviceErrorTextIsEscaped();
    void screenshot();

private:
    // Searches m_window's whole object tree by object name and yields nullptr when nothing
    // matches.
    template<typename T>
    T *child(const char *name) const
    {
        return m_window->findChild<T *>(QString::fromLatin1(name));
    }

    // The test database for the whole run; it is released last in cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
    // The shared window created at the end of firstRunWithoutStationProfile and used by most later
    // slots.
    std::unique_ptr<MainWindow> m_window;
    // Answers each modal dialog the window opens and records it, so no test blocks on a dialog's
    // event loop.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestMainWindow::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // No club list download at start.
    QVERIFY(FormTestSetup::noClubListsAtStart());
    FormTestSetup::noPropagationDownloads();
    // The answerer exists before any window is built, so even the first window's dialogs are
    // caught.
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestMainWindow::cleanupTestCase()
{
    // The windows go before the answerer and the database, so the log's connection is closed while
    // the database still exists.
    m_window.reset();
    m_answerer.reset();
    m_db.reset();
}

void TestMainWindow::init()
{
    m_answerer->clear();
    // The default handler accepts any dialog; tests that need a rejection or another answer set
    // their own handler.
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->accept(); });
}

void TestMainWindow::firstRunWithoutStationProfile()
{
    QVERIFY(StationProfilesManager::instance()->profileNameList().isEmpty());
    auto window = std::make_unique<MainWindow>();
    // With no profile, the name between the bold tags is empty, leaving only the colon; the
    // callsign and locator labels stay empty.
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("profileLabel"))->text(), QStringLiteral("<b>:</b>"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("callsignStatusLabel"))->text(), QString());
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("locatorLabel"))->text(), QString());

    QSignalSpy settings(window.get(), &MainWindow::settingsChanged);
    // The settings dialog the first show opens is cancelled, and a cancel must not emit
    // settingsChanged.
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    window->show();
    // Waits up to ten seconds for exactly one answered dialog.
    QVERIFY(m_answerer->waitForAnswered(1, 10000));
    QCOMPARE(m_answerer->answered().first().className, QStringLiteral("SettingsDialog"));
    QCOMPARE(settings.count(), 0);

    // Only the first show asks.
    window->hide();
    // The second show, after a hide, gets 200 ms to open a dialog; the count stays at one.
    window->show();
    QTest::qWait(200);
    QCOMPARE(m_answerer->answered().size(), 1);
    // Destroying the window closes the log's connection, so it is opened again before the profile
    // is saved.
    window.reset();
    QVERIFY(reopenLog(*m_db));

    StationProfile profile;
    profile.profile_name = QStringLiteral("Home");
    profile.callsign = QStringLiteral("OK1ABC");
    profile.locator = QStringLiteral("JO70AB");
    // The profile is added, saved and made current, so every window built from here on starts with
    // a station profile.
    StationProfilesManager::instance()->addProfile(profile.profile_name, profile);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(profile.profile_name));

    m_window = std::make_unique<MainWindow>();
    m_answerer->clear();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTest::qWait(100);
    // With a current profile, showing the shared window opens no dialog within the 100 ms wait.
    QCOMPARE(m_answerer->answered().size(), 0);
}

void TestMainWindow::form()
{
    QVERIFY(m_window);
    QCOMPARE(m_window->objectName(), QStringLiteral("MainWindow"));

    QStringList menus;
    for (QAction *action : m_window->menuBar()->actions())
        menus << action->menu()->objectName();
    QCOMPARE(menus, QStringList({"menuFile", "menuLogbook", "menuContest", "menuServices", "menuEquipment",
                                 "menuWindow", "menuHelp"}));
    // Every menu of the bar opens from the keyboard, each with a letter of its own.
    QSet<QChar> mnemonics;
    for (QAction *action : m_window->menuBar()->actions()) {
        const QString title = action->text();
        // Finds the first '&' followed by a character other than '&', so a doubled "&&" (a literal
        // ampersand) is not taken for a mnemonic; for "&File" the mark is at 0 and the letter 'f'.
        const qsizetype mark = title.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        QVERIFY2(mark >= 0, qPrintable(title));
        // Letters are lowercased, so "&File" and "&file" would count as the same mnemonic.
        const QChar letter = title.at(mark + 1).toLower();
        QVERIFY2(!mnemonics.contains(letter), qPrintable(title));
        mnemonics.insert(letter);
    }

    // Each dock holds its panel in a scroll area, so that it can shrink below the panel's size.
    const auto panelOf = [this](const char *dockName) -> QWidget * {
        // Yields nullptr unless the dock exists and its widget is a QScrollArea; otherwise it
        // yields the panel inside that scroll area.
        auto *dock = m_window->findChild<QDockWidget *>(QString::fromLatin1(dockName));
        auto *scroll = dock ? qobject_cast<QScrollArea *>(dock->widget()) : nullptr;
        return scroll ? scroll->widget() : nullptr;
    };
    for (const QString &name : dockNames)
        QVERIFY2(panelOf(name.toLatin1().constData()), qPrintable(name));
    // Two docks whose panel names do not follow the dock names are checked by name.
    QCOMPARE(panelOf("cwConsoleDockWidget")->objectName(), QStringLiteral("cwconsoleWidget"));
    QCOMPARE(panelOf("alertDockWidget")->objectName(), QStringLiteral("alertsWidget"));
    QVERIFY(child<QWidget>("logbookWidget") && child<QWidget>("newContactWidget"));

    // The form's own actions; panels may add changeable ones of their own.
    QStringList changeable;
    // Only actions parented directly to the window count, so actions that panels create under
    // their own widgets stay out of this list.
    for (QAction *action : m_window->findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
        // The flag is a dynamic property; an action without it gives an invalid value, which reads
        // as false.
        if (action->property("changeableshortcut").toBool())
            changeable << action->objectName();
    }
    // Both lists are sorted, so the comparison ignores the order in which the actions were
    // created.
    changeable.sort();
    QStringList expected = {"actionQuit", "actionServiceUpload", "actionServiceDownload", "actionNewContact",
                            "actionSaveContact", "actionSearchCallsign", "actionAddBandmapMark",
                            "actionBandSwitchDown", "actionBandSwitchUp", "actionUseNearestCallsign",
                            "actionCWSpeedUp", "actionCWSpeedDown", "actionCWProfileUp", "actionCWProfileDown",
                            "actionPTTOn"};
    expected.sort();
    QCOMPARE(changeable, expected);
    QStringList editable;
    for (QAction *action : m_window->getUserDefinedShortcutActionList())
        editable << action->objectName();
    // And one action of the logbook, the CW console and the DX cluster panel each.
    for (const char *name : {"actionDeleteContact", "actionHaltCW", "actionSearch"})
        QVERIFY2(editable.contains(QString::fromLatin1(name)), name);
    // The editable list must hold exactly the fifteen form actions' count plus these three, so an
    // extra panel action would also fail here.
    QCOMPARE(editable.size(), expected.size() + 3);

    // The shortcut actions work from a floating dock too, and PTT fires once while held.
    for (const char *name : {"actionSearchCallsign", "actionAddBandmapMark", "actionBandSwitchDown",
                             "actionBandSwitchUp", "actionUseNearestCallsign", "actionCWSpeedUp",
                             "actionCWSpeedDown", "actionCWProfileUp", "actionCWProfileDown", "actionPTTOn"}) {
        QAction *action = child<QAction>(name);
        // An application-wide context lets the key fire while a floating dock, a separate
        // top-level window, has the focus.
        QCOMPARE(action->shortcutContext(), Qt::ApplicationShortcut);
        // An action's shortcut is live only while the action is added to a widget, so each must be
        // in the window's own action list.
        QVERIFY2(m_window->actions().contains(action), name);
    }
    QVERIFY(!child<QAction>("actionPTTOn")->autoRepeat());
    QCOMPARE(child<QAction>("actionPTTOn")->shortcut(), QKeySequence(QStringLiteral("Alt+\\")));
    // The doubled ampersand shows one literal '&' in the menu instead of marking a mnemonic.
    QCOMPARE(child<QAction>("actionDupeEachBandMode")->text(), QStringLiteral("Each Band && Mode"));
    QVERIFY(!child<QAction>("actionContestStop")->isEnabled());
    QVERIFY(child<QToolBar>("toolBar")->isHidden());

    // The ten panels wait for the saved arrangement; clock and online map stand from the start.
    auto fresh = std::make_unique<MainWindow>();
    fresh->show();
    QVERIFY(QTest::qWaitForWindowExposed(fresh.get()));
    for (const QString &name : dockNames) {
        const bool shown = name == QLatin1String("clockDockWidget") || name == QLatin1String("onlineMapDockWidget");
        QVERIFY2(fresh->findChild<QDockWidget *>(name)->isVisible() == shown, qPrintable(name));
    }
    QVERIFY(!fresh->findChild<QToolBar *>(QStringLiteral("toolBar"))->isVisible());
    fresh.reset();
    // The fresh window's destruction closed the log's connection; it is opened again for the next
    // tests.
    QVERIFY(reopenLog(*m_db));
}

void TestMainWindow::dockShownByWindowMenu_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dock");
    QTest::addColumn<bool>("toggles");

    // The Window menu's entries toggle their dock; the alert button's "Show Alerts" only shows.
    QTest::newRow("alerts") << "actionAlerts" << "alertDockWidget" << true;
    // The only row whose action is not checkable: it shows the alert dock but never hides it.
    QTest::newRow("show alerts") << "actionShowAlerts" << "alertDockWidget" << false;
    QTest::newRow("bandmap") << "actionBandmap" << "bandmapDockWidget" << true;
    QTest::newRow("clock") << "actionClock" << "clockDockWidget" << true;
    QTest::newRow("chat") << "actionChat" << "chatDockWidget" << true;
    QTest::newRow("CW console") << "actionCWConsole" << "cwConsoleDockWidget" << true;
    QTest::newRow("DX cluster") << "actionDXClusterWindow" << "dxDockWidget" << true;
    QTest::newRow("map") << "actionMapWindow" << "mapDockWidget" << true;
    QTest::newRow("profile image") << "actionProfileImage" << "profileImageDockWidget" << true;
    QTest::newRow("online map") << "actionOnlineMap" << "onlineMapDockWidget" << true;
    QTest::newRow("rig") << "actionRig" << "rigDockWidget" << true;
    QTest::newRow("rotator") << "actionRotator" << "rotatorDockWidget" << true;
    QTest::newRow("wsjtx") << "actionWsjtx" << "wsjtxDockWidget" << true;
}

void TestMainWindow::dockShownByWindowMenu()
{
    QFETCH(QString, action);
    QFETCH(QString, dock);
    QFETCH(bool, toggles);

    auto *target = m_window->findChild<QDockWidget *>(dock);
    auto *trigger = m_window->findChild<QAction *>(action);
    // isHidden is used for the saved state, because isVisible is also false whenever the window
    // itself is not shown.
    const bool wasShown = !target->isHidden();
    // Starts each row from a hidden dock, so the first trigger must show it.
    target->hide();
    QCOMPARE(trigger->isCheckable(), toggles);
    QVERIFY(!trigger->isChecked());
    trigger->trigger();
    QVERIFY(target->isVisible());
    QCOMPARE(trigger->isChecked(), toggles);
    // A second choice hides a toggled dock, and a third brings it back.
    trigger->trigger();
    // For a toggling action the second trigger hides the dock; for "Show Alerts" the dock stays
    // shown.
    QCOMPARE(target->isVisible(), !toggles);
    // A non-checkable action reads as unchecked throughout, so this holds for every row.
    QVERIFY(!trigger->isChecked());
    trigger->trigger();
    QVERIFY(target->isVisible());
    // The dock's own close button takes the check mark away.
    target->close();
    QVERIFY(!trigger->isChecked());
    // Restores the dock as it was; the check mark then follows visibility only for the toggling
    // actions.
    target->setVisible(wasShown);
    QCOMPARE(trigger->isChecked(), toggles && wasShown);
}

void TestMainWindow::restoreStatePlacesDocksByName()
{
    auto *rig = child<QDockWidget>("rigDockWidget");
    auto *clock = child<QDockWidget>("clockDockWidget");
    rig->show();
    clock->hide();
    // Version 0 is stored inside the state, and restoreState below must pass the same version or
    // it refuses the data.
    const QByteArray state = m_window->saveState(0);

    auto other = std::make_unique<MainWindow>();
    other->show();
    QVERIFY(QTest::qWaitForWindowExposed(other.get()));
    // QMainWindow places docks by their object names, so a second window with the same names takes
    // on the rig shown and the clock hidden.
    QVERIFY(other->restoreState(state, 0));
    QVERIFY(other->findChild<QDockWidget *>(QStringLiteral("rigDockWidget"))->isVisible());
    QVERIFY(!other->findChild<QDockWidget *>(QStringLiteral("clockDockWidget"))->isVisible());
    other.reset();
    // The other window's destruction closed the log's connection; after reopening it, the shared
    // window's docks are put back as they were.
    QVERIFY(reopenLog(*m_db));
    rig->hide();
    clock->show();
}

void TestMainWindow::statusBarOrder()
{
    QStatusBar *bar = m_window->statusBar();
    QStringList order;
    for (QWidget *w : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!w->objectName().isEmpty())
            order << w->objectName();
    }
    // Normal widgets left to right, then the permanent ones at the right end.
    const QStringList names = {"activityButton", "profileLabel",    "callsignStatusLabel", "locatorLabel",
                               "contestLabel",   "conditionsLabel", "alertTextButton",     "alertButton",
                               "themeButton"};
    // Starts below any real position, so the first widget passes at x 0; equal positions are
    // allowed.
    int lastX = -1;
    for (const QString &name : names) {
        auto *w = bar->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        // The contest label shows only while a contest runs.
        if (w->isHidden())
            continue;
        const int x = w->mapTo(bar, QPoint(0, 0)).x();
        QVERIFY2(x >= lastX, qPrintable(name));
        lastX = x;
    }
    // With no alert, the count button reads "0" and the text button holds a single space.
    QCOMPARE(bar->findChild<QPushButton *>(QStringLiteral("alertButton"))->text(), QStringLiteral("0"));
    QCOMPARE(bar->findChild<QPushButton *>(QStringLiteral("alertTextButton"))->text(), QStringLiteral(" "));
    QCOMPARE(bar->findChild<QPushButton *>(QStringLiteral("themeButton"))->toolTip(), QStringLiteral("Color Theme"));
    QVERIFY(bar->findChild<QPushButton *>(QStringLiteral("themeButton"))->isEnabled());
    // The activity button starts on the activity named "Classic".
    QCOMPARE(bar->findChild<QPushButton *>(QStringLiteral("activityButton"))->text(), QStringLiteral("Classic"));
}

void TestMainWindow::actionsCheckedFromCode()
{
    QSignalSpy manual(m_window.get(), &MainWindow::manualMode);
    QAction *action = child<QAction>("actionManualContact");
    // setChecked from code emits toggled but not triggered, and no manualMode signal may come of
    // it.
    action->setChecked(true);
    QCOMPARE(manual.count(), 0);
    // Unchecked again first, so the next trigger flips the action to checked and the signal
    // carries true.
    action->setChecked(false);
    action->trigger();
    QCOMPARE(manual.count(), 1);
    QCOMPARE(manual.first().first().toBool(), true);
    // A second trigger flips it back, and the signal carries false.
    action->trigger();
    QCOMPARE(manual.count(), 2);
    QCOMPARE(manual.last().first().toBool(), false);

    QSignalSpy ptt(m_window.get(), &MainWindow::altBackslash);
    // One trigger of the PTT action emits altBackslash once, with true.
    child<QAction>("actionPTTOn")->trigger();
    QCOMPARE(ptt.count(), 1);
    QCOMPARE(ptt.first().first().toBool(), true);
}

void TestMainWindow::themeInit_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("isDark");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("disabledText");

    // The native row expects the style's own standard palette, whatever platform style is active.
    const QColor nativeWindow = QApplication::style()->standardPalette().color(QPalette::Window);
    const QColor nativeDisabled =
        QApplication::style()->standardPalette().color(QPalette::Disabled, QPalette::Text);
    QTest::newRow("native") << 0 << "actionThemeNative" << false << nativeWindow << nativeDisabled;
    // Mode 1 is the dark theme and mode 2 the light one; these are the window and disabled-text
    // colours each must set.
    QTest::newRow("dark") << 1 << "actionThemeDark" << true << QColor(45, 45, 45) << QColor(127, 127, 127);
    QTest::newRow("light") << 2 << "actionThemeLight" << false << QColor(239, 239, 239) << QColor(190, 190, 190);
    // Unknown: stored and announced, palette and check marks left as the light theme made them.
    QTest::newRow("unsupported 3") << 3 << "actionThemeLight" << false << QColor(239, 239, 239)
                                   << QColor(190, 190, 190);
}

void TestMainWindow::themeInit()
{
    QFETCH(int, mode);
    QFETCH(QString, checked);
    QFETCH(bool, isDark);
    QFETCH(QColor, window);
    QFETCH(QColor, disabledText);

    // Row 3 applies the light theme first, so the colours and check marks it expects come from
    // that theme whichever row ran before it.
    if (mode == 3)
        m_window->themeInit(2);
    // The style sheet is cleared first, so the check below shows that themeInit sets it again
    // itself.
    qApp->setStyleSheet(QString());
    QSignalSpy changed(m_window.get(), &MainWindow::themeChanged);
    m_window->themeInit(mode);

    // Even the unknown mode 3 is stored as given.
    QCOMPARE(LogParam::getMainWindowDarkMode(), mode);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toInt(), mode);
    // The signal carries the mode first and whether the theme is dark second.
    QCOMPARE(changed.first().at(1).toBool(), isDark);
    QCOMPARE(QApplication::palette().color(QPalette::Active, QPalette::Window), window);
    QCOMPARE(QApplication::palette().color(QPalette::Disabled, QPalette::Text), disabledText);
    // Exactly one theme action is checked: the one the row names.
    for (const char *name : {"actionThemeNative", "actionThemeLight", "actionThemeDark"})
        QCOMPARE(child<QAction>(name)->isChecked(), checked == QLatin1String(name));
    QVERIFY(qApp->styleSheet().contains(QStringLiteral("QLineEdit#callsignEdit")));
    const QString icon = isDark ? QStringLiteral(":/icons/color-palette-dark.svg")
                                : QStringLiteral(":/icons/color-palette-light.svg");
    // The palette icon on the theme button follows the theme: the dark icon for dark, the light
    // icon otherwise.
    QCOMPARE(iconImage(child<QPushButton>("themeButton")->icon()), iconImage(QIcon(icon)));

    // A hint inside an empty field ("Must not be empty") stays readable, enabled or not.
    QLineEdit field;
    field.setPlaceholderText(QStringLiteral("Must not be empty"));
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Disabled}) {
        const QPalette palette = field.palette();
        const double ratio = contrast(palette.color(group, QPalette::PlaceholderText), palette.color(group, QPalette::Base));
        // The ratio must reach 3:1 in both groups; a half-transparent black placeholder on white,
        // for example, measures about 3.98:1.
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("placeholder contrast %1:1 in group %2").arg(ratio).arg(int(group))));
    }

    // The same theme again is applied again.
    m_window->themeInit(mode);
    // themeInit does not skip a repeat, so the same mode emits themeChanged a second time.
    QCOMPARE(changed.count(), 2);
}

void TestMainWindow::themeChangeEventFollowsNativeOnly_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("emitted");

    QTest::newRow("native") << 0 << 1;
    QTest::newRow("dark") << 1 << 0;
    QTest::newRow("light") << 2 << 0;
}

void TestMainWindow::themeChangeEventFollowsNativeOnly()
{
    QFETCH(int, mode);
    QFETCH(int, emitted);

    // The theme is set before the spy exists, so the spy counts only what the event causes.
    m_window->themeInit(mode);
    QSignalSpy changed(m_window.get(), &MainWindow::themeChanged);
    // A synthetic ThemeChange event, the kind the system sends when its colour scheme changes.
    QEvent event(QEvent::ThemeChange);
    QApplication::sendEvent(m_window.get(), &event);
    QCOMPARE(changed.count(), emitted);
    if (emitted)
        QCOMPARE(changed.first().at(0).toInt(), 0);
    // The event never changes the stored mode.
    QCOMPARE(LogParam::getMainWindowDarkMode(), mode);
}

void TestMainWindow::stationLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QString>("operatorCallsign");
    QTest::addColumn<QString>("profileText");
    QTest::addColumn<QString>("callsignText");

    // The profile label is the name in bold with a colon, and the callsign label shows the
    // callsign in lower case.
    QTest::newRow("no operator") << "Home" << "OK1ABC" << "" << "<b>Home:</b>" << "ok1abc";
    // An operator equal to the station callsign adds nothing.
    QTest::newRow("operator is the station") << "Home" << "OK1ABC" << "OK1ABC" << "<b>Home:</b>" << "ok1abc";
    // A different operator is appended as " [op: ...]", in lower case.
    QTest::newRow("other operator") << "Club" << "OK1KHL" << "OK1ABC" << "<b>Club:</b>" << "ok1khl [op: ok1abc]";
    QTest::newRow("operator differs in case only")
        << "Home" << "OK1ABC" << "ok1abc" << "<b>Home:</b>" << "ok1abc [op: ok1abc]";
    QTest::newRow("markup in the name") << "<i>Field</i> & Day" << "OK1ABC" << ""
                                        << "<b>&lt;i&gt;Field&lt;/i&gt; &amp; Day:</b>" << "ok1abc";
}

void TestMainWindow::stationLabels()
{
    QFETCH(QString, name);
    QFETCH(QString, callsign);
    QFETCH(QString, operatorCallsign);
    QFETCH(QString, profileText);
    QFETCH(QString, callsignText);

    StationProfile profile;
    profile.profile_name = name;
    profile.callsign = callsign;
    profile.operator_callsign = operatorCallsign;
    // The locator is stored in upper case and must appear in lower case on its label.
    profile.locator = QStringLiteral("JN79XX");
    StationProfilesManager::instance()->addProfile(name, profile);
    QVERIFY(StationProfilesManager::instance()->save());
    // The manager's change signal refreshes the labels.
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(name));
    QCOMPARE(child<QLabel>("profileLabel")->text(), profileText);
    QCOMPARE(child<QLabel>("callsignStatusLabel")->text(), callsignText);
    QCOMPARE(child<QLabel>("locatorLabel")->text(), QStringLiteral("jn79xx"));
    // The window's own method yields the same text as the callsign label.
    QCOMPARE(m_window->stationCallsignStatus(profile), callsignText);
    // The "Home" profile stored by the first test is made current again for the tests that follow.
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(QStringLiteral("Home")));
}

void TestMainWindow::settingsDialog_data()
{
    QTest::addColumn<bool>("accept");

    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void TestMainWindow::settingsDialog()
{
    QFETCH(bool, accept);

    QAction *quit = child<QAction>("actionQuit");
    const QKeySequence stored = quit->shortcut();
    // The handler changes a live shortcut the way the settings dialog's editor does, then accepts
    // or cancels according to the row.
    m_answerer->setDialogHandler([accept, quit](QDialog *dialog) {
        // What the dialog's shortcut editor does to a live action.
        quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Q")));
        accept ? dialog->accept() : dialog->reject();
    });
    QSignalSpy changed(m_window.get(), &MainWindow::settingsChanged);
    // The dialog is modal, so once trigger returns the answerer has handled it.
    child<QAction>("actionSettings")->trigger();
    QCOMPARE(m_answerer->answered().size(), 1);
    QCOMPARE(changed.count(), accept ? 1 : 0);
    // Cancelling puts the shortcut the action had before the dialog back; accepting keeps the
    // edit.
    QCOMPARE(quit->shortcut(), accept ? QKeySequence(QStringLiteral("Ctrl+Alt+Q")) : stored);

    // An accepted edit is what a new window restores.
    auto other = std::make_unique<MainWindow>();
    // A window built now reads the stored shortcuts, so it has the edit only if the dialog was
    // accepted.
    QCOMPARE(other->findChild<QAction *>(QStringLiteral("actionQuit"))->shortcut(), quit->shortcut());
    other.reset();
    QVERIFY(reopenLog(*m_db));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    // Ctrl+Q is set and saved again, so later windows start from that shortcut.
    m_window->saveUserDefinedShortcuts();
}

void TestMainWindow::alertIndicator()
{
    auto *count = child<QPushButton>("alertButton");
    auto *text = child<QPushButton>("alertTextButton");
    auto *panel = child<AlertWidget>("alertsWidget");

    // The text is the rule names joined by ", ", then ": ", the callsign, band and mode group.
    m_window->processSpotAlert(alertFor(SpotAlert::DXSPOT, {"DX", "CW rule"}, QStringLiteral("JA1XYZ")));
    QCOMPARE(count->text(), QStringLiteral("1"));
    QCOMPARE(text->text(), QStringLiteral("DX, CW rule: JA1XYZ, 20m, CW"));
    // The latest alert wins.
    m_window->processSpotAlert(alertFor(SpotAlert::WSJTXCQSPOT, {}, QStringLiteral("VK2ABC")));
    QCOMPARE(count->text(), QStringLiteral("2"));
    // An alert without rules leaves the text starting with ": "; the count button shows the total
    // number of alerts, here 2.
    QCOMPARE(text->text(), QStringLiteral(": VK2ABC, 20m, CW"));
    QCOMPARE(panel->alertCount(), 2);

    // Clearing empties the panel and puts both buttons back to "0" and a single space.
    child<QAction>("actionClearAlerts")->trigger();
    QCOMPARE(panel->alertCount(), 0);
    QCOMPARE(count->text(), QStringLiteral("0"));
    QCOMPARE(text->text(), QStringLiteral(" "));
    // A press now has no alert to act on.
    QTest::mouseClick(text, Qt::LeftButton);
    // The text stays a single space after the click.
    QCOMPARE(text->text(), QStringLiteral(" "));
}

void TestMainWindow::beepSwitchIsStored()
{
    QAction *beep = child<QAction>("actionBeepSettingAlert");
    // The action's check mark mirrors the stored beep setting from the start.
    QCOMPARE(beep->isChecked(), LogParam::getMainWindowAlertBeep());
    beep->trigger();
    // Each trigger flips the action and stores the new state at once.
    QCOMPARE(LogParam::getMainWindowAlertBeep(), beep->isChecked());
    beep->trigger();
    QCOMPARE(LogParam::getMainWindowAlertBeep(), beep->isChecked());
    // After two flips the action is unchecked again, so the stored setting must be off when this
    // test starts.
    QVERIFY(!beep->isChecked());
}

void TestMainWindow::propagationText_data()
{
    QTest::addColumn<double>("k");
    QTest::addColumn<int>("flux");
    QTest::addColumn<int>("a");
    QTest::addColumn<QString>("expected");

    // One template for all rows: each value is coloured by its own range and printed in bold, and
    // an invalid value gets no colour and "N/A".
    const QString f = QStringLiteral(
        "SFI <b style='color: %1'>%2</b> A <b style='color: %3'>%4</b> K <b style='color: %5'>%6</b>");
    // Negative stands for "not valid".
    QTest::newRow("nothing valid") << -1.0 << -1 << -1 << f.arg("", "N/A", "", "N/A", "", "N/A");
    // SFI below 100 is red; A up to 26 and K up to 3.4 are green, and a K of 0.0 prints as "0".
    QTest::newRow("K 0, flux 99, A 0") << 0.0 << 99 << 0 << f.arg("red", "99", "green", "0", "green", "0");
    QTest::newRow("K 3.4, flux 100, A 26") << 3.4 << 100 << 26 << f.arg("orange", "100", "green", "26", "green", "3.4");
    // SFI from 100 to 199, A from 27 to 47 and K from 3.5 to 4.4 are orange.
    QTest::newRow("K 3.5, flux 199, A 27") << 3.5 << 199 << 27 << f.arg("orange", "199", "orange", "27", "orange", "3.5");
    QTest::newRow("K 4.4, flux 200, A 47") << 4.4 << 200 << 47 << f.arg("green", "200", "orange", "47", "orange", "4.4");
    // SFI from 200 is green, while A from 48 and K from 4.5 are red.
    QTest::newRow("K 4.5, flux 201, A 48") << 4.5 << 201 << 48 << f.arg("green", "201", "red", "48", "red", "4.5");
    // Each value is judged on its own, so a valid K is coloured even when flux and A are missing.
    QTest::newRow("K 9, only K valid") << 9.0 << -1 << -1 << f.arg("", "N/A", "", "N/A", "red", "9");
    // K prints with two significant digits, so 3.33 shows as "3.3" and is still green.
    QTest::newRow("K 3.33 in two digits") << 3.33 << -1 << -1 << f.arg("", "N/A", "", "N/A", "green", "3.3");
}

void TestMainWindow::propagationText()
{
    QFETCH(double, k);
    QFETCH(int, flux);
    QFETCH(int, a);
    QFETCH(QString, expected);

    // The lambda is generic, so it turns both the double K and the int values into empty optionals
    // when negative.
    const auto valid = [](auto value) { return value < 0 ? std::nullopt : std::optional(value); };
    QCOMPARE(MainWindow::propagationText(valid(k), valid(flux), valid(a)), expected);
}

void TestMainWindow::extraBandmaps()
{
    auto window = std::make_unique<MainWindow>();
    // A large window leaves room for the floating docks to sit around its centre.
    window->resize(1800, 1000);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto *vfoDock = window->findChild<QDockWidget *>(QStringLiteral("bandmapDockWidget"));
    vfoDock->show();
    // The VFO band map dock is given a known size, 320 wide and 400 high, and the 50 ms wait lets
    // the layout apply it.
    window->resizeDocks({vfoDock}, {320}, Qt::Horizontal);
    window->resizeDocks({vfoDock}, {400}, Qt::Vertical);
    QTest::qWait(50);
    // The dock's actual size after layout is what each new band map dock must copy.
    const QSize vfoSize = vfoDock->size();
    // The band maps other than the VFO one are counted in a list shared by the whole class, so it
    // must be empty before this test opens any.
    QCOMPARE(BandmapWidget::nonVfoBandmaps().size(), 0);
    QVERIFY(window->getNonVfoBandmapsParams().isEmpty());

    // One band map names a real band, the other a band that matches none.
    window->openNonVfoBandmaps({{QStringLiteral("bandmap1"), QStringLiteral("20m")},
                                {QStringLiteral("bandmap2"), QStringLiteral("no such band")}});
    // Each band map's dock is named after its id with "-dock" appended.
    auto *dock1 = window->findChild<QDockWidget *>(QStringLiteral("bandmap1-dock"));
    auto *dock2 = window->findChild<QDockWidget *>(QStringLiteral("bandmap2-dock"));
    QVERIFY(dock1 && dock2);
    for (QDockWidget *dock : {dock1, dock2}) {
        QVERIFY(dock->isFloating());
        QVERIFY(dock->isVisible());
        // A new dock takes the VFO band map dock's size.
        QCOMPARE(dock->size(), vfoSize);
        // Placed centred by its (empty) size hint, then grown from there: it starts at the
        // window's centre, give or take a frame.
        QVERIFY(dock->geometry().adjusted(-20, -20, 20, 20).contains(window->geometry().center()));
    }
    // A band name that names no band shows the band the rig is on.
    const QString rigBand =
        BandPlan::freq2Band(window->findChild<BandmapWidget *>(QStringLiteral("bandmapWidget"))->rxFreq()).name;
    QVERIFY(!rigBand.isEmpty());
    // The parameters list the band maps in the order they were opened, with the band each one
    // actually shows.
    QCOMPARE(window->getNonVfoBandmapsParams(),
             (QList<std::pair<QString, QString>>{{"bandmap1", "20m"}, {"bandmap2", rigBand}}));

    // The same id again: the same dock in its place, still one band map for it.
    dock1->move(dock1->pos() + QPoint(17, 9));
    const QPoint placed = dock1->pos();
    dock1->close();
    // Closing a dock drops its band map from the parameters.
    QCOMPARE(window->getNonVfoBandmapsParams().size(), 1);
    window->openNonVfoBandmap(QStringLiteral("bandmap1"), QStringLiteral("40m"));
    // Reopening an id reuses its dock, so there is still one dock with that name.
    QCOMPARE(window->findChildren<QDockWidget *>(QStringLiteral("bandmap1-dock")).size(), 1);
    QCOMPARE(dock1->pos(), placed);
    QCOMPARE(BandmapWidget::nonVfoBandmaps().size(), 2);
    QCOMPARE(window->getNonVfoBandmapsParams(),
             (QList<std::pair<QString, QString>>{{"bandmap2", rigBand}, {"bandmap1", "40m"}}));

    window->clearNonVfoBandmaps();
    // The band maps are gone only once the event loop has run, so the count is polled until it
    // reaches zero.
    QTRY_COMPARE(BandmapWidget::nonVfoBandmaps().size(), 0);
    QVERIFY(window->getNonVfoBandmapsParams().isEmpty());
    // The empty docks stay, hidden, for the same ids.
    QVERIFY(window->findChild<QDockWidget *>(QStringLiteral("bandmap1-dock"))->isHidden());
    QVERIFY(window->findChild<QDockWidget *>(QStringLiteral("bandmap2-dock"))->isHidden());
    // A second clear runs with no band maps open.
    window->clearNonVfoBandmaps();
    // Destroying the window closes the log's connection, which is opened again.
    window.reset();
    QVERIFY(reopenLog(*m_db));
}

void TestMainWindow::delayedLayoutRestore_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("applied");

    QTest::newRow("Fusion, dark stored") << "Fusion" << 1 << 1;
    QTest::newRow("Fusion, light stored") << "Fusion" << 2 << 2;
    QTest::newRow("Fusion, native stored") << "Fusion" << 0 << 0;
    // Under a non-Fusion style any stored theme is applied as native, mode 0.
    QTest::newRow("Windows style, dark stored") << "Windows" << 1 << 0;
    QTest::newRow("Windows style, light stored") << "Windows" << 2 << 0;
}

void TestMainWindow::delayedLayoutRestore()
{
    QFETCH(QString, style);
    QFETCH(int, stored);
    QFETCH(int, applied);

    // As at the program's start: no style sheet yet, which would stand in front of the style.
    qApp->setStyleSheet(QString());
    // The style is chosen before the window is built, since the theme button's state is fixed in
    // the constructor.
    QApplication::setStyle(style);
    auto window = std::make_unique<MainWindow>();
    auto *themeButton = window->findChild<QPushButton *>(QStringLiteral("themeButton"));
    const bool fusion = style == QLatin1String("Fusion");
    // The theme button works only under Fusion; otherwise it is disabled and its tooltip says why.
    QCOMPARE(themeButton->isEnabled(), fusion);
    QCOMPARE(themeButton->toolTip(), fusion ? QStringLiteral("Color Theme")
                                            : QStringLiteral("Not enabled for non-Fusion style"));

    // A saved arrangement with the rig panel shown and the clock closed.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->findChild<QDockWidget *>(QStringLiteral("rigDockWidget"))->show();
    window->findChild<QDockWidget *>(QStringLiteral("clockDockWidget"))->hide();
    // The state, the geometry and the theme are stored as the saved arrangement the next window
    // restores.
    QVERIFY(LogParam::setMainWindowState(window->saveState(0)));
    QVERIFY(LogParam::setMainWindowGeometry(window->saveGeometry()));
    QVERIFY(LogParam::setMainWindowDarkMode(stored));
    window.reset();
    // The log's connection closed with the window and is opened again before the next window reads
    // the stored settings.
    QVERIFY(reopenLog(*m_db));

    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QSignalSpy themes(window.get(), &MainWindow::themeChanged);
    // Only schedules the restore: right after the call no theme is announced and the rig dock is
    // still hidden.
    window->setLayoutGeometry();
    // The arrangement and the theme follow half a second later.
    QCOMPARE(themes.count(), 0);
    QVERIFY(!window->findChild<QDockWidget *>(QStringLiteral("rigDockWidget"))->isVisible());
    // Polls for up to five seconds until the delayed restore emits the theme once.
    QTRY_COMPARE_WITH_TIMEOUT(themes.count(), 1, 5000);
    QCOMPARE(themes.first().first().toInt(), applied);
    QVERIFY(window->findChild<QDockWidget *>(QStringLiteral("rigDockWidget"))->isVisible());
    QVERIFY(!window->findChild<QDockWidget *>(QStringLiteral("clockDockWidget"))->isVisible());
    // The stored mode is overwritten with the mode actually applied, so a non-Fusion style leaves
    // 0 stored.
    QCOMPARE(LogParam::getMainWindowDarkMode(), applied);

    window.reset();
    QVERIFY(reopenLog(*m_db));
    // Fusion, an empty saved state and the native theme are put back, so later windows do not
    // restore this test's arrangement.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QVERIFY(LogParam::setMainWindowState(QByteArray()));
    QVERIFY(LogParam::setMainWindowDarkMode(0));
}

void TestMainWindow::deviceErrorTextIsEscaped()
{
    m_answerer->clear();
    // Both the error text and its detail are HTML-escaped before they go into the warning's rich
    // text.
    m_window->rigErrorHandler(QStringLiteral("<i>Port</i> busy"), QStringLiteral("a < b & c"));
    QCOMPARE(m_answerer->answered().size(), 1);
    QCOMPARE(m_answerer->answered().first().title, QStringLiteral("Tuvo Warning"));
    QCOMPARE(m_answerer->answered().first().text,
             QStringLiteral("<b>Rig Error:</b> &lt;i&gt;Port&lt;/i&gt; busy<p><b>Error Detail:</b> a &lt; b &amp; c</p>"));
    // After the error the rig's connect action is unchecked.
    QVERIFY(!m_window->findChild<QAction *>(QStringLiteral("actionConnectRig"))->isChecked());
}

void TestMainWindow::screenshot()
{
    // The query below uses the default connection, so it must be open.
    QVERIFY(reopenLog(*m_db));
    QSqlQuery query;
    // Four contacts on 20m CW give the logbook rows to draw in the screenshot.
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, end_time, band, mode, freq) "
                                         "VALUES (?, ?, ?, '20m', 'CW', 14.025)")));
    for (const char *call : {"W1AW", "JA1XYZ", "VK2ABC", "G4ABC"}) {
        query.addBindValue(QString::fromLatin1(call));
        query.addBindValue(QStringLiteral("2024-05-01T10:00:00"));
        query.addBindValue(QStringLiteral("2024-05-01T10:01:00"));
        QVERIFY(query.exec());
    }
    auto window = std::make_unique<MainWindow>();
    window->resize(1100, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(200);
    // The online map's page loads in the web engine after the window is shown.
    auto *onlineMap = window->findChild<QWidget *>(QStringLiteral("onlineMapWidget"));
    QVERIFY(onlineMap);
    // Grabs the window repeatedly for up to 30 seconds until the online map area shows more than
    // two colours, that is, until the page has drawn something.
    QTRY_VERIFY_WITH_TIMEOUT(drawnOn(window->grab().toImage(), onlineMap, window.get()), 30000);

    Screenshot shot(QStringLiteral("mainwindow.png"));
    const QImage image = window->grab().toImage();
    // The picture is saved only once the map has drawn, and each named widget must then appear in
    // that same picture.
    QVERIFY(shot.save(image));
    for (const char *name : {"logbookWidget", "newContactWidget", "statusBar", "clockWidget", "onlineMapWidget",
                             "profileLabel", "themeButton", "menuBar"}) {
        auto *widget = window->findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY2(widget && drawnOn(image, widget, window.get()), name);
    }
    // The logbook sits above the form.
    QVERIFY(window->findChild<QWidget *>(QStringLiteral("logbookWidget"))->geometry().bottom()
            <= window->findChild<QWidget *>(QStringLiteral("newContactWidget"))->geometry().top());
}

TUVO_WEBVIEW_TEST_MAIN(TestMainWindow)

#include "tst_mainwindow.moc"
