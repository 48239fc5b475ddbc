// The CW console as the operator reaches it: the main window's Window menu entry opens its dock,
// and the seven macro buttons show the stored shortcut profile's labels. The picture of the dock
// is kept when the test fails.

#include <memory>

#include <QAction>
#include <QDockWidget>
#include <QImage>
#include <QMenu>
#include <QSet>
#include <QTest>

#include "common/formtestsetup.h"
#include "common/dialoganswerer.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "data/cwshortcutprofile.h"
#include "data/stationprofile.h"
#include "ui/component/repeatbutton.h"
#include "ui/mainwindow.h"

namespace {

const QStringList labels = {"CQ", "Call", "Rpt", "Name", "QTH", "73", "QRZ"};

// Rows of the area whose pixels are not all of one or two colours: a filled or graded face has
// one colour a row, drawn text has many.
int inkedRows(const QImage &image, const QRect &area)
{
    int rows = 0;
    const QRect rect = area.intersected(image.rect());
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        QSet<QRgb> colours;
        for (int x = rect.left(); x <= rect.right(); ++x)
            colours.insert(image.pixel(x, y));
        rows += colours.size() > 2 ? 1 : 0;
    }
    return rows;
}

} // namespace

class TestCWConsoleWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void windowMenuShowsTheConsole();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<MainWindow> m_window;
};

void TestCWConsoleWindow::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // No club list download at start.
    QVERIFY(FormTestSetup::noClubListsAtStart());
    m_answerer = std::make_unique<DialogAnswerer>();
    m_answerer->setDialogHandler([](QDialog *dialog) { dialog->reject(); });

    StationProfile station;
    station.profile_name = QStringLiteral("Home");
    station.callsign = QStringLiteral("OK1ABC");
    station.locator = QStringLiteral("JO70FD");
    FormTestSetup::useStations({station}, station.profile_name);

    CWShortcutProfile shortcuts;
    shortcuts.profile_name = QStringLiteral("Contest");
    for (int i = 0; i < CWShortcutProfile::macroCount; ++i) {
        shortcuts.shortDescs[i] = labels.at(i);
        shortcuts.macros[i] = QStringLiteral("macro %1").arg(i + 1);
    }
    CWShortcutProfilesManager::instance()->addProfile(shortcuts.profile_name, shortcuts);
    QVERIFY(CWShortcutProfilesManager::instance()->save());
    QVERIFY(CWShortcutProfilesManager::instance()->setCurProfile1(shortcuts.profile_name));

    m_window = std::make_unique<MainWindow>();
    m_window->resize(1100, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestCWConsoleWindow::cleanupTestCase()
{
    m_window.reset();
    m_answerer.reset();
    m_db.reset();
}

void TestCWConsoleWindow::windowMenuShowsTheConsole()
{
    auto *action = m_window->findChild<QAction *>(QStringLiteral("actionCWConsole"));
    auto *dock = m_window->findChild<QDockWidget *>(QStringLiteral("cwConsoleDockWidget"));
    QVERIFY(action && dock);
    bool inMenu = false;
    for (QObject *holder : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(holder))
            inMenu = inMenu || menu->title().remove(QLatin1Char('&')) == QLatin1String("Window");
    }
    QVERIFY2(inMenu, "not in the Window menu");

    dock->close();
    action->trigger();
    QTRY_VERIFY(dock->isVisible());
    QTest::qWait(100);

    // No row is wider than the seven macro buttons of at most 50 pixels with their spacing:
    // the console fits beside the form on a small screen.
    auto *console = dock->findChild<QWidget *>(QStringLiteral("cwconsoleWidget"));
    QVERIFY(console);
    QVERIFY2(console->minimumSizeHint().width() <= 7 * 50 + 6 * 2 + 2 * 2,
             qPrintable(QString::number(console->minimumSizeHint().width())));

    // The panel itself: a narrow dock shows it through a scroll area.
    Screenshot shot(QStringLiteral("cwconsole-dock.png"));
    const QImage image = console->grab().toImage();
    QVERIFY(shot.save(image));
    for (int n = 1; n <= CWShortcutProfile::macroCount; ++n) {
        auto *button = dock->findChild<RepeatButton *>(QStringLiteral("macroButton%1").arg(n));
        QVERIFY(button);
        QCOMPARE(button->text(), QStringLiteral("F%1\n%2").arg(n).arg(labels.at(n - 1)));
        QCOMPARE(button->toolTip(), QStringLiteral("macro %1").arg(n));
        QVERIFY2(button->isVisible() && button->width() >= 20 && button->height() >= 20,
                 qPrintable(QStringLiteral("F%1 %2x%3").arg(n).arg(button->width()).arg(button->height())));
        // Both lines of the caption are drawn inside the face.
        const QRect face = QRect(button->mapTo(console, QPoint(0, 0)), button->size()).adjusted(3, 3, -3, -3);
        QVERIFY2(inkedRows(image, face) >= 10, qPrintable(QStringLiteral("F%1").arg(n)));
    }
}

TUVO_WEBVIEW_TEST_MAIN(TestCWConsoleWindow)

#include "tst_cwconsolewindow.moc"
