// The statistics window in the wired main window: opened from Logbook > Statistics, refreshed by
// saved contacts only while it is shown, by the filter dialog's close and the colour theme, and
// closed with the main window.

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "common/webviewtestmain.h"
#include "mainwindowwiring/wiredwindow.h"
#include "ui/newcontactwidget.h"
#include "ui/statisticswidget.h"

namespace {

// Category under which the statistics widget records the statements it runs; refreshes() counts
// lines of it, and a check with no text counts every line of it.
const QString kStatements = QStringLiteral("tuvo.ui.statisticswidget.runtime");

// Inserts a fixed 20m CW contact with the given callsign on the default connection, then reads it
// back as the row with the highest id, so the record holds every column as stored, including the
// id the database assigned. On a failed insert it returns an empty record, which saveContact
// rejects.
QSqlRecord insertContact(const QString &callsign)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("INSERT INTO contacts (callsign, start_time, end_time, band, mode, freq, station_callsign) "
                                 "VALUES (?, '2024-05-01T10:00:00', '2024-05-01T10:01:00', '20m', 'CW', 14.025, 'OK1ABC')"));
    query.addBindValue(callsign);
    if (!query.exec())
        return {};
    QSqlQuery read;
    read.exec(QStringLiteral("SELECT * FROM contacts WHERE id = (SELECT MAX(id) FROM contacts)"));
    read.next();
    return read.record();
}

// Searches the top-level widgets because the statistics window has no parent, as madeHiddenAtStart
// checks. Returns the first StatisticsWidget found, or null once the main window has closed and
// deleted it.
StatisticsWidget *statisticsWindow()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (auto *stats = qobject_cast<StatisticsWidget *>(window))
            return stats;
    return nullptr;
}

} // namespace

// All test functions share one wired main window, set up once. Qt Test runs them in declared
// order, and they rely on it: openedFromTheMenu leaves the statistics window shown for
// savedContactRefreshesOnlyAShownWindow, and the later tests check that it is still visible.
class TestStatisticsMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void madeHiddenAtStart();
    void openedFromTheMenu();
    void savedContactRefreshesOnlyAShownWindow();
    void filterDialogCloseRefreshes();
    void themeReachesIt();
    void closedWithTheMainWindow();

private:
    // In these tests each refresh of the default "Year" chart records one statement containing
    // "WITH RECURSIVE", so this count stands for chart refreshes; init clears the log so each test
    // counts from zero.
    int refreshes() const { return int(m_wired.log->matching(kStatements, QStringLiteral("WITH RECURSIVE")).size()); }
    void saveContact(const QString &callsign);

    // Holds the main window, its dialog answerer and its log recorder for the whole run.
    WiredWindow m_wired;
};

void TestStatisticsMainWindow::initTestCase()
{
    QVERIFY(m_wired.setUp());
    m_wired.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_wired.window.get()));
}

void TestStatisticsMainWindow::cleanupTestCase()
{
    m_wired.tearDown();
}

void TestStatisticsMainWindow::init()
{
    // Each test starts on a reopened log, with no dialog answers and no recorded lines left over
    // from the previous test.
    QVERIFY(reopenLog());
    m_wired.answerer->clear();
    m_wired.log->clear();
}

void TestStatisticsMainWindow::saveContact(const QString &callsign)
{
    // The row is written here, and the signal below only announces it, so the main window's wiring
    // reacts as if the form had saved the contact.
    const QSqlRecord record = insertContact(callsign);
    QVERIFY(!record.isEmpty());
    auto *form = m_wired.window->findChild<NewContactWidget *>(QStringLiteral("newContactWidget"));
    QVERIFY(form);
    emit form->contactAdded(record);
}

void TestStatisticsMainWindow::madeHiddenAtStart()
{
    StatisticsWidget *stats = statisticsWindow();
    QVERIFY(stats);
    // No parent: it is a separate top-level window, not a child of the main window.
    QVERIFY(!stats->parent());
    QVERIFY(!stats->isVisible());
    // Nothing of it ran: no list, no chart, no web page.
    QVERIFY(!stats->findChild<QWidget *>(QStringLiteral("mapView")));
}

void TestStatisticsMainWindow::openedFromTheMenu()
{
    // The menu entry is found by object name; triggering it is the same path a user takes through
    // Logbook > Statistics.
    auto *action = m_wired.window->findChild<QAction *>(QStringLiteral("actionStatistics"));
    QVERIFY(action);
    action->trigger();
    StatisticsWidget *stats = statisticsWindow();
    QVERIFY(stats);
    QTRY_VERIFY(stats->isVisible());
    QCOMPARE(stats->windowTitle(), QStringLiteral("Statistics"));
    // Opening runs exactly one refresh, not one per filter list filled.
    QCOMPARE(refreshes(), 1);
}

void TestStatisticsMainWindow::savedContactRefreshesOnlyAShownWindow()
{
    StatisticsWidget *stats = statisticsWindow();
    QVERIFY(stats && stats->isVisible());
    saveContact(QStringLiteral("DL1AA"));
    // QTRY polls because the refresh caused by the saved contact may run after the signal returns.
    QTRY_COMPARE(refreshes(), 1);

    stats->hide();
    // Cleared after hiding, so that any line hiding itself records is not counted.
    m_wired.log->clear();
    saveContact(QStringLiteral("DL2BB"));
    // The 50 ms wait gives a queued refresh time to run; it must record no statement at all, not
    // merely no chart statement.
    QTest::qWait(50);
    QCOMPARE(int(m_wired.log->matching(kStatements).size()), 0);

    // What came while hidden is drawn at the next showing.
    m_wired.window->findChild<QAction *>(QStringLiteral("actionStatistics"))->trigger();
    QTRY_VERIFY(stats->isVisible());
    // The one contact saved while hidden costs one refresh at the next showing, not one per
    // pending change.
    QCOMPARE(refreshes(), 1);
}

void TestStatisticsMainWindow::filterDialogCloseRefreshes()
{
    // The handler rejects the filter dialog as soon as it opens; even a rejected close must
    // refresh the statistics window. The handler is reset at the end so that dialogs in later
    // tests are not rejected.
    m_wired.answerer->setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    m_wired.window->findChild<QAction *>(QStringLiteral("actionQSOFilters"))->trigger();
    QVERIFY(m_wired.answerer->waitForAnswered(1));
    QTRY_COMPARE(refreshes(), 1);
    m_wired.answerer->setDialogHandler({});
}

void TestStatisticsMainWindow::themeReachesIt()
{
    // The dark theme must reach both the statistics widget (its changeTheme is logged with the
    // parameters "1 true") and the map page, whose controller records the setMapDarkMode call.
    m_wired.window->findChild<QAction *>(QStringLiteral("actionThemeDark"))->trigger();
    QVERIFY(!m_wired.log->matching(QStringLiteral("tuvo.ui.statisticswidget.function.parameters"), QStringLiteral("1 true"))
                 .isEmpty());
    QVERIFY(!m_wired.log->matching(QStringLiteral("tuvo.ui.mappagecontroller.function.parameters"),
                                   QStringLiteral("if (typeof setMapDarkMode === \"function\") setMapDarkMode(true);"))
                 .isEmpty());
    // The native theme is restored so that the next test runs in the default look.
    m_wired.window->findChild<QAction *>(QStringLiteral("actionThemeNative"))->trigger();
}

void TestStatisticsMainWindow::closedWithTheMainWindow()
{
    // QPointer turns null when the widget is deleted, so the checks below tell a hidden window
    // apart from a deleted one.
    QPointer<StatisticsWidget> stats = statisticsWindow();
    QVERIFY(stats && stats->isVisible());
    m_wired.window->close();
    // Right after close the window is either already gone or no longer visible.
    QVERIFY(!stats || !stats->isVisible());
    // Deletion can come later than the close, so the pointer is polled until it clears.
    QTRY_VERIFY(!stats);

    // Another close of the main window finds it gone and skips it.
    m_wired.window->close();
    QVERIFY(!statisticsWindow());
}

TUVO_WEBVIEW_TEST_MAIN(TestStatisticsMainWindow)
#include "tst_statisticsmainwindow.moc"
