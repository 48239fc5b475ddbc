// Every window and dialog the main window's menus open, opened the way the operator does it, on a
// real database file and a screen of 1280 x 720: each is photographed (the picture is kept when
// the test fails), must be drawn and not blank, must show its name, and must lie on the screen
// with its buttons drawn and in reach.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "common/ctyfileloader.h"
#include "common/formtestsetup.h"
#include "common/offscreenscreens.h"
#include "common/screenshot.h"
#include "dxcluster/clusterserver.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "ui/mainwindow.h"

namespace {

int colourCount(const QImage &image, const QRect &area, int step)
{
    QSet<QRgb> colours;
    const QRect rect = area.intersected(image.rect());
    for (int y = rect.top(); y <= rect.bottom(); y += step)
        for (int x = rect.left(); x <= rect.right(); x += step)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// A visible label of the widget whose text holds the name, drawn in the picture of the widget.
bool nameDrawn(QWidget *widget, const QImage &image, const QString &name)
{
    const QList<QLabel *> labels = widget->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->isVisible() || !label->text().contains(name))
            continue;
        const QRect area(label->mapTo(widget, QPoint(0, 0)), label->size());
        if (area.width() >= 4 && area.height() >= 4 && colourCount(image, area, 1) > 2)
            return true;
    }
    return false;
}

// The action stands in a menu of the window (the menu bar or a status-bar button's menu).
bool inWindowMenu(QAction *action, QWidget *window)
{
    const QList<QObject *> holders = action->associatedObjects();
    for (QObject *holder : holders) {
        auto *menu = qobject_cast<QMenu *>(holder);
        for (QWidget *up = menu; up; up = up->parentWidget()) {
            if (up == window)
                return true;
        }
    }
    return false;
}

} // namespace

class TestMenuWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void dialogs_data();
    void dialogs();
    void contactDetail();
    void panels_data();
    void panels();
    void windowEntriesShowTheirState_data();
    void windowEntriesShowTheirState();
    void dxClusterSpotsFromServer();

private:
    // What the watcher found of the first dialog that opened.
    struct Seen
    {
        QString className;
        QString title;
        QImage image;
        bool nameShown = false;
        QRect frame;                // on the desktop
        QRect available;            // of its screen
        QList<QRect> buttonBoxes;   // on the desktop, and in the picture
        QList<QRect> buttonBoxesDrawn;
    };
    void watchDialogs();
    // Opens a window with the call, as the operator does, and checks it as the table says.
    void checkOpened(const std::function<void()> &open, const QString &picture, const QString &className,
                     const QString &title, const QString &name);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MainWindow> m_window;
    QTimer m_watcher;
    QString m_expectedName;
    Seen m_seen;
};

void TestMenuWindows::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // No club list download at start, and no settings dialog on the first show.
    QVERIFY(LogParam::setEnabledMemberlists({}));
    QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"), QString()));
    FormTestSetup::noPropagationDownloads();
    StationProfile station;
    station.profile_name = QStringLiteral("Home");
    station.callsign = QStringLiteral("OK1ABC");
    station.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(station.profile_name));
    // An own entity for the LoTW credit download to offer.
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, end_time, band, mode, freq, "
                                      "station_callsign, my_dxcc, my_country_intl) VALUES ('W1AW', "
                                      "'2024-05-01T10:00:00', '2024-05-01T10:01:00', '20m', 'CW', 14.025, "
                                      "'OK1ABC', 503, 'Czech Republic')")));

    // Only loopback cluster servers; the country file places their spots.
    QVERIFY(LogParam::setDXCServerList({QStringLiteral("127.0.0.1:1")}));
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));

    m_window = std::make_unique<MainWindow>();
    m_window->resize(1100, 680);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_watcher.setInterval(20);
    connect(&m_watcher, &QTimer::timeout, this, &TestMenuWindows::watchDialogs);
}

void TestMenuWindows::cleanupTestCase()
{
    m_watcher.stop();
    m_window.reset();
    m_db.reset();
}

// Runs inside the dialog's own event loop: photographs the first dialog shown, modal or not,
// and closes it.
void TestMenuWindows::watchDialogs()
{
    const QList<QWidget *> widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        auto *dialog = qobject_cast<QDialog *>(widget);
        // The statistics window is a top-level window of its own rather than a dialog.
        const bool ownWindow = widget->inherits("StatisticsWidget");
        if ((!dialog && !ownWindow) || !widget->isVisible())
            continue;
        if (m_seen.className.isEmpty()) {
            m_seen.className = QString::fromLatin1(widget->metaObject()->className());
            m_seen.title = widget->windowTitle();
            m_seen.image = widget->grab().toImage();
            m_seen.nameShown = m_expectedName.isEmpty() || nameDrawn(widget, m_seen.image, m_expectedName);
            m_seen.frame = widget->frameGeometry();
            m_seen.available = widget->screen()->availableGeometry();
            for (const QDialogButtonBox *box : widget->findChildren<QDialogButtonBox *>()) {
                if (!box->isVisible())
                    continue;
                m_seen.buttonBoxes << QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
                m_seen.buttonBoxesDrawn << QRect(box->mapTo(widget, QPoint(0, 0)), box->size());
            }
        }
        if (dialog)
            dialog->done(QDialog::Rejected);
        else
            widget->close();
    }
}

void TestMenuWindows::dialogs_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");   // a label that must be drawn; empty: the title is enough

    // File
    QTest::newRow("settings") << "actionSettings" << "SettingsDialog" << "Settings" << "Station";
    QTest::newRow("pack data") << "actionDumpDB" << "ExportPasswordDialog" << "Pack Data & Settings" << "";
    QTest::newRow("unpack data") << "actionLoadDB" << "LoadDatabaseDialog" << "Unpack Data & Settings" << "";
    // Logbook
    QTest::newRow("qso filters") << "actionQSOFilters" << "QSOFilterDialog" << "QSO Filters" << "";
    QTest::newRow("import") << "actionImport" << "ImportDialog" << "Import" << "";
    QTest::newRow("export") << "actionExport" << "ExportDialog" << "Export QSOs" << "";
    QTest::newRow("statistics") << "actionStatistics" << "StatisticsWidget" << "Statistics" << "My Callsign";
    QTest::newRow("awards") << "actionAwards" << "AwardsDialog" << "Awards" << "My DXCC Entity";
    QTest::newRow("dxcc submission") << "actionDXCCSubmission" << "DXCCSubmissionDialog" << "DXCC Submission List"
                                     << "My DXCC Entity";
    QTest::newRow("qsl gallery") << "actionQSLGallery" << "QSLGalleryDialog" << "QSL Card Gallery" << "Sort by:";
    QTest::newRow("print qsl labels") << "actionPrintQslLabels" << "QSLPrintLabelDialog"
                                      << "Print QSL Labels / Cards" << "Labels: 1 (1 pages)";
    // Contest
    QTest::newRow("cabrillo") << "actionExportCabrillo" << "CabrilloExportDialog" << "Cabrillo Export"
                              << "Format Template:";
    // Services
    QTest::newRow("upload") << "actionServiceUpload" << "UploadQSODialog" << "Upload QSOs" << "Include QSOs Status";
    QTest::newRow("download qsl") << "actionServiceDownload" << "DownloadQSLDialog" << "Download QSLs"
                                  << "eQSL QTH Profile";
    QTest::newRow("lotw dxcc credits") << "actionServiceDownloadLotwDXCCCredits" << "QInputDialog"
                                       << "LoTW DXCC Credits" << "Select the local DXCC entity";
    // Help
    QTest::newRow("developer tools") << "actionDeveloperTools" << "DevToolsDialog" << "Developer Tools" << "";
    QTest::newRow("about") << "actionAbout" << "QMessageBox" << "About" << "";
    // The activity button's menu in the status bar
    QTest::newRow("edit activities") << "actionActivitiesEdit" << "EditActivitiesDialog" << "Edit Activities" << "";
    // The alert button's menu in the status bar
    QTest::newRow("alert rules") << "actionEditAlertRules" << "AlertSettingDialog" << "Alerts Rules" << "";
}

void TestMenuWindows::dialogs()
{
    QFETCH(QString, action);
    QFETCH(QString, className);
    QFETCH(QString, title);
    QFETCH(QString, name);

    auto *menuAction = m_window->findChild<QAction *>(action);
    QVERIFY(menuAction);
    QVERIFY2(inWindowMenu(menuAction, m_window.get()), "not in a menu of the window");
    QVERIFY(menuAction->isEnabled());

    QVERIFY(LogParam::setLotwUsername(QStringLiteral("ok1abc")));
    checkOpened([menuAction] { menuAction->trigger(); }, QStringLiteral("menu-%1.png").arg(action), className, title,
                name);
}

// The detail of a contact, opened by a double click on its row of the logbook.
void TestMenuWindows::contactDetail()
{
    auto *table = m_window->findChild<QTableView *>(QStringLiteral("contactTable"));
    QVERIFY(table && table->model()->rowCount() == 1);
    const QModelIndex callsign = table->model()->index(0, 0);
    checkOpened([table, callsign] { emit table->doubleClicked(callsign); }, QStringLiteral("dialog-qsodetail.png"),
                QStringLiteral("QSODetailDialog"), QStringLiteral("QSO Detail"), QStringLiteral("Callsign"));
}

void TestMenuWindows::checkOpened(const std::function<void()> &open, const QString &picture, const QString &className,
                                  const QString &title, const QString &name)
{
    Screenshot shot(picture);
    m_seen = Seen();
    m_expectedName = name;
    m_watcher.start();
    open();
    QTRY_VERIFY_WITH_TIMEOUT(!m_seen.className.isEmpty(), 10000);
    m_watcher.stop();

    QVERIFY(shot.save(m_seen.image));
    QCOMPARE(m_seen.className, className);
    QCOMPARE(m_seen.title, title);
    QVERIFY2(colourCount(m_seen.image, m_seen.image.rect(), 3) >= 8, "blank");
    QVERIFY2(m_seen.nameShown, qPrintable(name));

    // On the screen, title bar and buttons included, and the buttons drawn.
    const auto text = [](const QRect &rect) {
        return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    };
    QCOMPARE(m_seen.available, QRect(0, 0, 1280, 720));
    QVERIFY2(m_seen.available.contains(m_seen.frame), qPrintable(text(m_seen.frame)));
    for (int i = 0; i < m_seen.buttonBoxes.size(); ++i) {
        QVERIFY2(m_seen.available.contains(m_seen.buttonBoxes.at(i)), qPrintable(text(m_seen.buttonBoxes.at(i))));
        QVERIFY2(colourCount(m_seen.image, m_seen.buttonBoxesDrawn.at(i), 1) > 2, "buttons not drawn");
    }
    // Every dialog but the statistics window ends with its buttons.
    QVERIFY(!m_seen.buttonBoxes.isEmpty() || className == QLatin1String("StatisticsWidget"));
}

void TestMenuWindows::panels_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dock");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("name");   // a label of the panel that must be drawn; empty: drawn is enough
    QTest::addColumn<QString>("part");   // a child widget of the panel that must be drawn; empty: none

    // An alert table, empty until a rule takes a spot: the aging label and the table are drawn.
    QTest::newRow("alerts") << "actionAlerts" << "alertDockWidget" << "alertsWidget" << "Clear older than"
                            << "alertTableView";
    // The label of the spot aging beside the map's scale.
    QTest::newRow("bandmap") << "actionBandmap" << "bandmapDockWidget" << "bandmapWidget" << "Clear older"
                             << "graphicsView";
    // The caption under the sunrise time; the time itself is drawn in the graphics view.
    QTest::newRow("clock") << "actionClock" << "clockDockWidget" << "clockWidget" << "Sunrise"
                           << "clockGraphicsView";
    QTest::newRow("chat") << "actionChat" << "chatDockWidget" << "chatWidget" << "Chat" << "";
    // The label of the console's send line.
    QTest::newRow("cw console") << "actionCWConsole" << "cwConsoleDockWidget" << "cwconsoleWidget" << "CW" << "";
    QTest::newRow("dx cluster") << "actionDXClusterWindow" << "dxDockWidget" << "dxWidget" << "" << "dxTable";
    // A picture without labels: the panel itself must be drawn.
    QTest::newRow("map") << "actionMapWindow" << "mapDockWidget" << "mapWidget" << "" << "";
    // Empty until a callbook sends a picture: its dock is looked at.
    QTest::newRow("profile image") << "actionProfileImage" << "profileImageDockWidget" << "" << "" << "";
    // The map page without labels of its own: the page (its layer control, the tile notice) must be drawn.
    QTest::newRow("online map") << "actionOnlineMap" << "onlineMapDockWidget" << "onlineMapWidget" << "" << "";
    QTest::newRow("rig") << "actionRig" << "rigDockWidget" << "rigWidget" << "" << "";
    QTest::newRow("rotator") << "actionRotator" << "rotatorDockWidget" << "rotatorWidget" << "Az:" << "";
    // A station table, empty until WSJT-X speaks: its header is what is drawn.
    QTest::newRow("wsjtx") << "actionWsjtx" << "wsjtxDockWidget" << "wsjtxWidget" << "" << "";
}

void TestMenuWindows::panels()
{
    QFETCH(QString, action);
    QFETCH(QString, dock);
    QFETCH(QString, panel);
    QFETCH(QString, name);
    QFETCH(QString, part);

    auto *menuAction = m_window->findChild<QAction *>(action);
    auto *dockWidget = m_window->findChild<QDockWidget *>(dock);
    QVERIFY(menuAction && dockWidget);
    QVERIFY2(inWindowMenu(menuAction, m_window.get()), "not in a menu of the window");

    dockWidget->close();
    menuAction->trigger();
    QTRY_VERIFY(dockWidget->isVisible());

    // A panel may paint after it is shown (a web page renders in its own process when loaded):
    // the dock is grabbed until the panel shows more than a background, within a deadline.
    QWidget *widget = panel.isEmpty() ? nullptr : dockWidget->findChild<QWidget *>(panel);
    QVERIFY2(panel.isEmpty() || widget, qPrintable(panel));
    const auto panelArea = [&] {
        return widget ? QRect(widget->mapTo(dockWidget, QPoint(0, 0)), widget->size()) : QRect();
    };
    QImage image;
    const auto drawn = [&] {
        image = dockWidget->grab().toImage();
        return colourCount(image, image.rect(), 1) > 2
               && (!widget || colourCount(image, panelArea(), 1) > 2);
    };
    const bool painted = QTest::qWaitFor(drawn, 30000);
    Screenshot shot(QStringLiteral("panel-%1.png").arg(dock));
    QVERIFY(shot.save(image));
    QVERIFY2(colourCount(image, image.rect(), 1) > 2, "blank dock after 30 s");
    if (widget) {
        QVERIFY(widget->isVisible());
        QVERIFY2(panelArea().width() >= 4 && panelArea().height() >= 4, "no room");
        QVERIFY2(painted, "blank panel after 30 s");
    }
    if (!name.isEmpty())
        QVERIFY2(nameDrawn(dockWidget, image, name), qPrintable(name));
    if (!part.isEmpty()) {
        auto *partWidget = dockWidget->findChild<QWidget *>(part);
        QVERIFY2(partWidget && partWidget->isVisible(), qPrintable(part));
        const QRect area(partWidget->mapTo(dockWidget, QPoint(0, 0)), partWidget->size());
        QVERIFY2(area.width() >= 40 && area.height() >= 20, "no room");
        QVERIFY2(colourCount(image, area, 1) > 2, qPrintable(part + QStringLiteral(" not drawn")));
    }
    dockWidget->close();
}

void TestMenuWindows::windowEntriesShowTheirState_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dock");
    QTest::newRow("dx cluster") << "actionDXClusterWindow" << "dxDockWidget";
    QTest::newRow("map") << "actionMapWindow" << "mapDockWidget";
}

// The Window menu's entries with an image draw it, and draw it differently while their panel
// shows: an image the resources lack leaves an empty place with no state to see.
void TestMenuWindows::windowEntriesShowTheirState()
{
    QFETCH(QString, action);
    QFETCH(QString, dock);

    auto *entry = m_window->findChild<QAction *>(action);
    auto *dockWidget = m_window->findChild<QDockWidget *>(dock);
    auto *menu = m_window->findChild<QMenu *>(QStringLiteral("menuWindow"));
    QVERIFY(entry && dockWidget && menu && entry->isCheckable());
    const QImage image = entry->icon().pixmap(16).toImage();
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    QVERIFY2(drawn >= 16, "the entry's image is empty");

    menu->popup(m_window->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    const auto row = [&] { return menu->grab(menu->actionGeometry(entry)).toImage(); };
    dockWidget->show();
    QTRY_VERIFY(entry->isChecked());
    const QImage shown = row();
    dockWidget->close();
    QTRY_VERIFY(!entry->isChecked());
    const QImage hidden = row();
    menu->hide();
    Screenshot shot(QStringLiteral("menu-window-%1.png").arg(action));
    QVERIFY(shot.save(shown));
    QVERIFY2(shown != hidden, "the entry looks the same with its panel shown and hidden");
    QVERIFY2(colourCount(hidden, hidden.rect(), 1) > 2, "blank entry");
}

void TestMenuWindows::dxClusterSpotsFromServer()
{
    ClusterServer server;
    QVERIFY(server.listen());
    auto *menuAction = m_window->findChild<QAction *>(QStringLiteral("actionDXClusterWindow"));
    auto *dockWidget = m_window->findChild<QDockWidget *>(QStringLiteral("dxDockWidget"));
    QVERIFY(menuAction && dockWidget);
    dockWidget->close();
    menuAction->trigger();
    QTRY_VERIFY(dockWidget->isVisible());

    // The operator types the server and connects.
    auto *servers = dockWidget->findChild<QComboBox *>(QStringLiteral("serverSelect"));
    auto *connectButton = dockWidget->findChild<QPushButton *>(QStringLiteral("connectButton"));
    auto *table = dockWidget->findChild<QTableView *>(QStringLiteral("dxTable"));
    QVERIFY(servers && connectButton && table);
    servers->setEditText(server.address());
    QTest::mouseClick(connectButton, Qt::LeftButton);
    QVERIFY(server.waitForConnections(1));
    QVERIFY(server.send("Please enter your call: "));
    QVERIFY(server.waitForReceived("ok1abc\r\n"));
    QVERIFY(server.send("Hello OK1ABC, this is DXSpider\r\n"
                        "DX de W3LPL:     14025.0  JA1ABC       CW 22 dB 28 WPM CQ      1830Z\r\n"
                        "DX de DL8LAS-#:   7012.0  VK2ABC       CW 11 dB 24 WPM CQ      1830Z\r\n"
                        "DX de OK1XYZ:    14250.0  ZS6ABC       59 tnx qso              1831Z\r\n"));
    QTRY_COMPARE_WITH_TIMEOUT(table->model()->rowCount(), 3, 10000);
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("ZS6ABC"));
    QCOMPARE(connectButton->text(), QStringLiteral("Disconnect"));

    // The page combo and the server combo in green belong to the picture.
    auto *pages = dockWidget->findChild<QComboBox *>(QStringLiteral("viewModeCombo"));
    QVERIFY(pages && pages->isVisible());
    QCOMPARE(pages->currentText(), QStringLiteral("Spots"));
    QVERIFY(servers->styleSheet().contains(QLatin1String("green")));

    Screenshot shot(QStringLiteral("panel-dxcluster-spots.png"), Screenshot::Keep::Always);
    const QImage image = dockWidget->grab().toImage();
    QVERIFY(shot.save(image));
    const QRect area(table->mapTo(dockWidget, QPoint(0, 0)), table->size());
    QVERIFY2(colourCount(image, area, 1) > 4, "no spots drawn");
    const auto greenText = [&image](const QRect &rect) {
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.green() > colour.red() + 60 && colour.green() > colour.blue() + 60)
                    return true;
            }
        return false;
    };
    QVERIFY2(greenText(QRect(servers->mapTo(dockWidget, QPoint(0, 0)), servers->size())), "server not in green");
    QVERIFY2(colourCount(image, QRect(pages->mapTo(dockWidget, QPoint(0, 0)), pages->size()), 1) > 2,
             "page combo not drawn");
    // Each spot's callsign cell is drawn on its status colour.
    int colouredCells = 0;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex cell = table->model()->index(row, 1);
        const QColor status = cell.data(Qt::BackgroundRole).value<QColor>();
        const QRect rect = table->visualRect(cell);
        const QPoint probe = table->viewport()->mapTo(dockWidget, QPoint(rect.left() + 1, rect.center().y()));
        if (status.alpha() == 255 && image.pixelColor(probe).rgb() == status.rgb())
            ++colouredCells;
    }
    QVERIFY2(colouredCells > 0, "no coloured callsign cell");

    // The spot table's context menu opens the filter dialog.
    QAction *filter = nullptr;
    for (QAction *action : table->actions()) {
        if (action->objectName() == QLatin1String("actionFilter"))
            filter = action;
    }
    QVERIFY(filter && filter->text() == QLatin1String("Filter..."));
    {
        Screenshot filterShot(QStringLiteral("dialog-dxfilter.png"), Screenshot::Keep::Always);
        m_seen = Seen();
        m_expectedName.clear();
        m_watcher.start();
        filter->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!m_seen.className.isEmpty(), 10000);
        m_watcher.stop();
        QVERIFY(filterShot.save(m_seen.image));
        QCOMPARE(m_seen.className, QStringLiteral("DxFilterDialog"));
        QCOMPARE(m_seen.title, QStringLiteral("DX Cluster Filters"));
        QVERIFY2(colourCount(m_seen.image, m_seen.image.rect(), 3) >= 8, "blank filter dialog");
    }
    QCOMPARE(table->model()->rowCount(), 3);   // Cancel changed no filter

    // Ctrl+D typed in the QSO form opens the search with the form's callsign; a double click on
    // the one row left tunes the form to that spot.
    auto *form = m_window->findChild<QWidget *>(QStringLiteral("newContactWidget"));
    auto *callsign = form ? form->findChild<QLineEdit *>(QStringLiteral("callsignEdit")) : nullptr;
    auto *search = dockWidget->findChild<QLineEdit *>(QStringLiteral("searchEdit"));
    QVERIFY(callsign && search);
    QVERIFY(search->isHidden());
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    callsign->setFocus();
    QTest::keyClicks(callsign, QStringLiteral("vk2"));
    QTest::keyClick(callsign, Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(!search->isHidden());
    QCOMPARE(search->text(), QStringLiteral("VK2"));
    QCOMPARE(table->model()->rowCount(), 1);
    // The table's double click, as the view reports it for the row shown.
    auto *panel = dockWidget->findChild<QWidget *>(QStringLiteral("dxWidget"));
    QVERIFY(panel);
    emit table->doubleClicked(table->model()->index(0, 2));
    auto *frequency = form->findChild<QDoubleSpinBox *>(QStringLiteral("freqRXEdit"));
    QVERIFY(frequency);
    QTRY_COMPARE(qRound(frequency->value() * 1000), 7012);   // VK2ABC's spot, not the first row's
    QTest::keyClick(callsign, Qt::Key_D, Qt::ControlModifier);
    QTRY_VERIFY(search->isHidden());
    QCOMPARE(table->model()->rowCount(), 3);
    callsign->clear();

    QTest::mouseClick(connectButton, Qt::LeftButton);
    QCOMPARE(connectButton->text(), QStringLiteral("Connect"));
    dockWidget->close();
}

int main(int argc, char *argv[])
{
    // The smallest screen the program is made for: every window opened must fit it.
    QTemporaryDir screens;
    if (!useOffscreenScreens(screens, R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1280,
                                          "height": 720, "logicalDpi": 96, "dpr": 1}]})"))
        return 1;
    return runWebViewTest<TestMenuWindows>(argc, argv);
}

#include "tst_menuwindows.moc"
