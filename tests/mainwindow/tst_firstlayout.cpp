// The main window of a first start (no stored geometry or arrangement) on screens of
// 1280 x 720 and 1920 x 1080: it takes most of the screen, its dock column is wide enough for
// the clock and the map, and stays so when the window is made larger. Run offscreen on a
// platform configured with both screens side by side.

#include <QApplication>
#include <QDockWidget>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QScreen>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/formtestsetup.h"
#include "common/offscreenscreens.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "ui/mainwindow.h"

class TestFirstLayout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStart_data();
    void firstStart();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestFirstLayout::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    FormTestSetup::useHomeStation();
    QVERIFY(FormTestSetup::noClubListsAtStart());
    FormTestSetup::noPropagationDownloads();
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestFirstLayout::cleanupTestCase()
{
    m_answerer.reset();
    m_db.reset();
}

void TestFirstLayout::firstStart_data()
{
    QTest::addColumn<QSize>("size");

    QTest::newRow("1280 x 720") << QSize(1280, 720);
    QTest::newRow("1920 x 1080") << QSize(1920, 1080);
}

void TestFirstLayout::firstStart()
{
    QFETCH(QSize, size);

    // As on a first start: nothing stored.
    QVERIFY(LogParam::getMainWindowGeometry().isEmpty() && LogParam::getMainWindowState().isEmpty());
    QScreen *target = nullptr;
    for (QScreen *screen : QGuiApplication::screens())
        if (screen->size() == size)
            target = screen;
    QVERIFY(target);

    auto window = std::make_unique<MainWindow>();
    window->setScreen(target);
    window->move(target->geometry().topLeft());
    QSignalSpy applied(window.get(), &MainWindow::layoutApplied);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->setLayoutGeometry();
    QVERIFY2(applied.wait(10000), "the delayed layout was not applied");
    QCoreApplication::processEvents();

    const QRect available = target->availableGeometry();
    QVERIFY2(available.contains(window->geometry()), qPrintable(QStringLiteral("the window reaches off its screen: %1,%2 %3x%4").arg(window->x()).arg(window->y()).arg(window->width()).arg(window->height())));
    QVERIFY2(window->width() >= available.width() * 8 / 10 && window->height() >= available.height() * 8 / 10,
             qPrintable(QStringLiteral("window %1 x %2").arg(window->width()).arg(window->height())));

    auto *clockDock = window->findChild<QDockWidget *>(QStringLiteral("clockDockWidget"));
    auto *mapDock = window->findChild<QDockWidget *>(QStringLiteral("onlineMapDockWidget"));
    QVERIFY(clockDock && mapDock && clockDock->isVisible() && mapDock->isVisible());
    // The clock's time fits its view, as does the column beside a logbook that keeps most room.
    auto *clockView = clockDock->findChild<QGraphicsView *>(QStringLiteral("clockGraphicsView"));
    QVERIFY(clockView && clockView->scene());
    const auto fits = [&] {
        const QRectF time = clockView->scene()->itemsBoundingRect();
        return clockView->viewport()->width() >= time.width() && clockDock->width() >= 250
               && clockDock->width() <= window->width() / 2 && mapDock->width() == clockDock->width();
    };
    QVERIFY2(fits(), qPrintable(QStringLiteral("dock column %1 px, clock view %2 px")
                                     .arg(clockDock->width())
                                     .arg(clockView->viewport()->width())));

    // Made as large as the screen allows, the window keeps the column readable.
    window->resize(available.size());
    QTRY_VERIFY2(fits(), qPrintable(QStringLiteral("dock column %1 px after a resize").arg(clockDock->width())));

    // Gone without a close, so that nothing is stored for the next row; its end closes the
    // log's connection as the program's end does.
    window.reset();
    QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    QVERIFY(db.open() && LogDatabase::instance()->setConnectionPragmas() && LogDatabase::instance()->createSQLFunctions());
}

int main(int argc, char *argv[])
{
    // Two screens side by side on the offscreen platform.
    QTemporaryDir screens;
    if (!useOffscreenScreens(screens, R"({"screens": [
        {"name": "small", "x": 0, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96, "dpr": 1},
        {"name": "large", "x": 1280, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "dpr": 1}]})"))
        return 1;
    return runWebViewTest<TestFirstLayout>(argc, argv);
}

#include "tst_firstlayout.moc"
