// The main window with every panel shown, on a 1280x720 screen, in each colour theme: the
// window fits the screen, and the one-colour icons of the form and the logbook stand out from
// the buttons they sit on.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

#include <memory>

#include "common/formtestsetup.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "models/logbookmodel.h"
#include "ui/mainwindow.h"

namespace {

const QStringList dockNames = {"clockDockWidget",   "mapDockWidget",          "dxDockWidget",
                               "wsjtxDockWidget",   "rotatorDockWidget",      "bandmapDockWidget",
                               "rigDockWidget",     "onlineMapDockWidget",    "cwConsoleDockWidget",
                               "chatDockWidget",    "profileImageDockWidget", "alertDockWidget"};

const QSize smallScreen(1280, 720);
const QString longFilterName = QStringLiteral("Contacts of the summer field day from the hill");

int luminance(QRgb pixel)
{
    return (qRed(pixel) * 299 + qGreen(pixel) * 587 + qBlue(pixel) * 114) / 1000;
}

// The icon's pixels against the button's background: the button is drawn once with its icon
// and once with a blank icon of the same size (so nothing else moves); the pixels that differ
// are the icon's, and those whose brightness stands far from the background behind them are
// the ones an eye can see.
struct IconContrast
{
    int iconPixels = 0;
    int visiblePixels = 0;
};

IconContrast iconContrast(QAbstractButton *button)
{
    const QImage with = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QIcon icon = button->icon();
    QPixmap blank(button->iconSize());
    blank.fill(Qt::transparent);
    button->setIcon(QIcon(blank));
    const QImage without = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    button->setIcon(icon);

    IconContrast result;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            ++result.iconPixels;
            if (qAbs(luminance(with.pixel(x, y)) - luminance(without.pixel(x, y))) >= 60)
                ++result.visiblePixels;
        }
    }
    return result;
}

} // namespace

class TestMainWindowScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPanelOnSmallScreen_data();
    void everyPanelOnSmallScreen();

private:
    std::unique_ptr<TestDatabase> m_db;
    // One window through all themes: the icons must follow a change of theme.
    std::unique_ptr<MainWindow> m_window;
};

void TestMainWindowScreens::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // No club list download, and no settings dialog on the first show.
    QVERIFY(FormTestSetup::noClubListsAtStart());
    FormTestSetup::noPropagationDownloads();
    StationProfile station;
    station.profile_name = QStringLiteral("Home");
    station.callsign = QStringLiteral("OK1ABC");
    station.locator = QStringLiteral("JO70FD");
    FormTestSetup::useStations({station}, station.profile_name);
    // A contact for the logbook's columns, and a user filter with a long name, chosen.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, end_time, band, mode, freq) "
                                      "VALUES ('W1AW', '2024-09-28T23:58:59', '2024-09-28T23:59:59', '20m', "
                                      "'CW', 14.025)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO qso_filters (filter_name, matching_type) VALUES ('%1', 0)")
                           .arg(longFilterName)));
    QVERIFY(LogParam::setLogbookUserFilter(longFilterName));

    m_window = std::make_unique<MainWindow>();
    for (const QString &name : dockNames) {
        auto *dock = m_window->findChild<QDockWidget *>(name);
        QVERIFY2(dock, qPrintable(name));
        dock->show();
    }
    m_window->resize(smallScreen);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMainWindowScreens::cleanupTestCase()
{
    m_window.reset();
    m_db.reset();
}

void TestMainWindowScreens::everyPanelOnSmallScreen_data()
{
    QTest::addColumn<QString>("theme");

    QTest::newRow("native") << "actionThemeNative";
    QTest::newRow("light") << "actionThemeLight";
    QTest::newRow("dark") << "actionThemeDark";
}

void TestMainWindowScreens::everyPanelOnSmallScreen()
{
    QFETCH(QString, theme);

    MainWindow &window = *m_window;
    auto *themeAction = window.findChild<QAction *>(theme);
    QVERIFY(themeAction);
    themeAction->trigger();
    window.resize(smallScreen);
    // The new palette and the layout arrive as posted events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    Screenshot shot(QStringLiteral("screens-%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(shot.save(image));

    // The whole window fits the screen.
    QVERIFY2(window.minimumSizeHint().height() <= smallScreen.height(),
             qPrintable(QString::number(window.minimumSizeHint().height())));
    QVERIFY2(window.height() <= smallScreen.height(), qPrintable(QString::number(window.height())));
    QVERIFY2(window.width() <= smallScreen.width(), qPrintable(QString::number(window.width())));
    for (const QString &name : dockNames) {
        auto *dock = window.findChild<QDockWidget *>(name);
        QVERIFY2(dock->isVisible(), qPrintable(name));
        const QRect placed(dock->mapTo(&window, QPoint(0, 0)), dock->size());
        QVERIFY2(window.rect().contains(placed), qPrintable(name));
    }

    // Time on is no narrower than what it shows.
    auto *table = window.findChild<QTableView *>(QStringLiteral("contactTable"));
    QVERIFY(table && table->model() && table->model()->rowCount() == 1);
    const int timeOnWidth = table->horizontalHeader()->sectionSize(LogbookModel::COLUMN_START_TIME);
    // QTableView hides the view's public size hint of a column.
    const int timeOnNeeds = static_cast<QAbstractItemView *>(table)->sizeHintForColumn(LogbookModel::COLUMN_START_TIME);
    QVERIFY2(timeOnWidth >= timeOnNeeds, qPrintable(QStringLiteral("%1 < %2").arg(timeOnWidth).arg(timeOnNeeds)));

    // The long filter name is drawn shortened inside its button, the whole name in its tool tip.
    auto *filterBox = window.findChild<QWidget *>(QStringLiteral("userSelectFilter"));
    QVERIFY(filterBox);
    auto *filterButton = filterBox->findChild<QPushButton *>();
    QVERIFY(filterButton);
    QCOMPARE(filterButton->text(), longFilterName);
    QVERIFY(filterButton->fontMetrics().horizontalAdvance(longFilterName) > filterButton->width());
    QCOMPARE(filterButton->toolTip(), longFilterName);

    // Each one-colour icon stands out from its button.
    QList<QAbstractButton *> buttons;
    for (const char *name : {"startTimerButton", "stopTimerButton", "webLookupButton", "searchTypeButton"}) {
        auto *button = window.findChild<QAbstractButton *>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        buttons << button;
    }
    auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("qsoTabs"));
    QVERIFY(tabs);
    auto *collapse = qobject_cast<QAbstractButton *>(tabs->cornerWidget(Qt::TopLeftCorner));
    QVERIFY(collapse);
    buttons << collapse;
    for (QAbstractButton *button : std::as_const(buttons)) {
        const QString name = button->objectName().isEmpty() ? QStringLiteral("tab collapse") : button->objectName();
        QVERIFY2(button->isVisible() && button->width() > 8 && button->height() > 8, qPrintable(name));
        const IconContrast contrast = iconContrast(button);
        QVERIFY2(contrast.iconPixels > 0, qPrintable(name + QStringLiteral(": no icon drawn")));
        QVERIFY2(contrast.visiblePixels >= 10 && contrast.visiblePixels * 4 >= contrast.iconPixels,
                 qPrintable(QStringLiteral("%1: %2 of %3 icon pixels stand out")
                                .arg(name)
                                .arg(contrast.visiblePixels)
                                .arg(contrast.iconPixels)));
    }
}

TUVO_WEBVIEW_TEST_MAIN(TestMainWindowScreens)

#include "tst_mainwindowscreens.moc"
