// The way an operator reaches the panel: the whole main window, Window → Wsjtx, a WSJT-X
// program on the loopback calling CQ, and "Filter..." in the table's context menu. Pictures of
// the dock and of the filter dialog catch a blank or missing table, colourless rows, a missing
// "Filtered" label and an empty dialog.

#include <memory>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include "alerts/wsjtxtraffic.h"
#include "common/formtestsetup.h"
#include "common/ctyfileloader.h"
#include "common/dialoganswerer.h"
#include "common/peerprocess.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "common/webviewtestmain.h"
#include "core/logparam.h"
#include "link/wsjtxudpreceiver.h"
#include "data/data.h"
#include "models/wsjtxtablemodel.h"
#include "ui/mainwindow.h"
#include "wsjtxpaneltesthelpers.h"

using namespace WsjtxPanelTest;

namespace {

// The pixels of the rectangle (within the picture) that have the colour.
int pixelsOf(const QImage &image, const QRect &rect, const QColor &colour)
{
    int count = 0;
    // Clipping to the picture keeps the loops off pixels outside a rectangle that only partly
    // overlaps it.
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // QColor built from a QRgb ignores alpha, and rgb() reports full alpha on both sides,
            // so only red, green and blue are compared.
            if (QColor(image.pixel(x, y)).rgb() == colour.rgb())
                ++count;
        }
    }
    return count;
}

int colourCount(const QImage &image, const QRect &rect)
{
    // Distinct values include alpha. A flat area yields one or two colours, while drawn text or
    // rows yield many.
    QSet<QRgb> colours;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

int reddishPixels(const QImage &image, const QRect &rect)
{
    int count = 0;
    const QRect area = rect.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel(image.pixel(x, y));
            // These thresholds accept any strong red, not one exact shade, so anti-aliased text
            // edges still count.
            if (pixel.red() > 150 && pixel.green() < 100 && pixel.blue() < 100)
                ++count;
        }
    }
    return count;
}

QRect rectIn(QWidget *widget, QWidget *top, const QRect &rect)
{
    // Only the top-left corner is mapped and the size is kept, so this assumes no scaling between
    // the widget and top.
    return QRect(widget->mapTo(top, rect.topLeft()), rect.size());
}

} // namespace

class TestWsjtxPanelWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void dockFillsFromWsjtx();
    void filterDialogFromTheContextMenu();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
    std::unique_ptr<MainWindow> m_window;
    // A free UDP port is chosen once. The receiver is configured with it and the program socket
    // sends to it.
    quint16 m_port = 0;
};

void TestWsjtxPanelWindow::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    // No club list or POTA download at start; a station, so no settings dialog on the first show.
    QVERIFY(FormTestSetup::noClubListsAtStart());
    QVERIFY(LogParam::setPotaActivatorSpotsURL(QStringLiteral("http://127.0.0.1:9/")));
    QVERIFY(useStation(homeStation()));
    // Germany worked on 20 m, so that the rows show two status colours.
    QVERIFY(exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, dxcc, my_dxcc)"
                                " VALUES ('DL9XYZ', '2026-01-01T10:00:00', '20m', 'FT8', 230, 503)")));
    // Weak stations are filtered out: the panel says so.
    QVERIFY(LogParam::setWsjtxFilterSNR(-20));

    // The port and other receiver settings are saved before the window is made, and the datagrams
    // below go to this port.
    m_port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(m_port));
    QVERIFY(WsjtxUDPReceiver::saveConfigMulticastJoin(false));
    QVERIFY(WsjtxUDPReceiver::saveConfigForwardAddresses(QString()));

    // The answerer is made before the window and kept for the whole case.
    // filterDialogFromTheContextMenu installs the handler that answers the filter dialog.
    m_answerer = std::make_unique<DialogAnswerer>();
    m_window = std::make_unique<MainWindow>();
    // A fixed window size keeps the saved pictures comparable between runs.
    m_window->resize(1200, 850);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestWsjtxPanelWindow::cleanupTestCase()
{
    // The window goes first, then the answerer, then the database.
    m_window.reset();
    m_answerer.reset();
    m_db.reset();
}

void TestWsjtxPanelWindow::dockFillsFromWsjtx()
{
    auto *action = m_window->findChild<QAction *>(QStringLiteral("actionWsjtx"));
    auto *dock = m_window->findChild<QDockWidget *>(QStringLiteral("wsjtxDockWidget"));
    auto *windowMenu = m_window->findChild<QMenu *>(QStringLiteral("menuWindow"));
    QVERIFY(action && dock && windowMenu);
    QVERIFY(windowMenu->actions().contains(action));

    // Closing first means the dock can only become visible again through the action.
    dock->close();
    action->trigger();
    QTRY_VERIFY(dock->isVisible());
    // Floating at a fixed size gives the grabbed picture a known size, independent of the main
    // window's layout.
    dock->setFloating(true);
    dock->resize(760, 320);
    auto *view = dock->findChild<QTableView *>(QStringLiteral("tableView"));
    auto *label = dock->findChild<QLabel *>(QStringLiteral("filteredLabel"));
    QVERIFY(view && label);
    // The label shows because initTestCase stored an SNR filter of -20.
    QVERIFY(label->isVisible());

    QUdpSocket program;
    // Port 0 lets the system pick a free source port for the program.
    QVERIFY(program.bind(QHostAddress::LocalHost, 0));
    const QString id = QStringLiteral("WSJT-X");
    program.writeDatagram(ft8StatusDatagram(id), QHostAddress::LocalHost, m_port);
    // There are five calls but only four rows, because Q1ABC belongs to no entity.
    const QStringList calls{"CQ DL1ABC JO62", "CQ DX K1ABC FN42", "CQ JA1XYZ PM95", "CQ VK2ABC QF56", "CQ Q1ABC FN42"};
    for (const QString &message : calls)
        program.writeDatagram(ft8DecodeDatagram(id, message, 43215000, 1200), QHostAddress::LocalHost, m_port);
    // The station of no entity is not listed.
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 4, 10000);
    // Waiting until the viewport is on screen, plus a short pause, lets the rows be painted before
    // grab() copies them.
    QTRY_VERIFY_WITH_TIMEOUT(!view->viewport()->visibleRegion().isEmpty(), 5000);
    QTest::qWait(50);

    Screenshot shot(QStringLiteral("wsjtxpanel-dock.png"));
    const QImage image = dock->grab().toImage();
    QVERIFY(shot.save(image));

    const QRect labelArea = rectIn(label, dock, label->rect());
    // Ten reddish pixels is enough for the label text, while a missing or colourless label gives
    // none.
    QVERIFY2(reddishPixels(image, labelArea) >= 10, "no red \"Filtered\" label");
    const QRect tableArea = rectIn(view, dock, view->rect());
    // Eight distinct colours separates a drawn table from a blank or single-colour area.
    QVERIFY2(colourCount(image, tableArea) >= 8, "blank table");

    // Every row's callsign cell is painted in its status colour, and its text is drawn.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex callsign = view->model()->index(row, WsjtxTableModel::ColumnCallsign);
        const QString name = callsign.data().toString();
        const QColor colour = callsign.data(Qt::BackgroundRole).value<QColor>();
        const QRect cell = rectIn(view->viewport(), dock, view->visualRect(callsign));
        QVERIFY2(cell.height() >= 8 && cell.width() >= 20, qPrintable(name));
        // DL1ABC is Worked because of the DL9XYZ contact inserted in initTestCase. The other
        // listed stations are new entities.
        const DxccStatus expected = name == QLatin1String("DL1ABC") ? DxccStatus::Worked : DxccStatus::NewEntity;
        QCOMPARE(colour, Data::statusToColor(expected, false, QColor(Qt::transparent)));
        // At least a third of the cell must be exactly the background colour, and three or more
        // colours show that text is drawn over it.
        QVERIFY2(pixelsOf(image, cell, colour) >= cell.width() * cell.height() / 3, qPrintable(name));
        QVERIFY2(colourCount(image, cell) >= 3, qPrintable(name + QStringLiteral(": no text")));
    }
}

// This test uses the dock, table and four rows left by dockFillsFromWsjtx, so it must run after
// it.
void TestWsjtxPanelWindow::filterDialogFromTheContextMenu()
{
    auto *dock = m_window->findChild<QDockWidget *>(QStringLiteral("wsjtxDockWidget"));
    auto *view = dock->findChild<QTableView *>(QStringLiteral("tableView"));
    QVERIFY(view && view->isVisible());

    QString dialogClass;
    QString dialogTitle;
    QImage dialogImage;
    QStringList dialogLabels;
    m_answerer->setDialogHandler([&](QDialog *dialog) {
        dialogClass = QString::fromLatin1(dialog->metaObject()->className());
        dialogTitle = dialog->windowTitle();
        dialogImage = dialog->grab().toImage();
        // Most widgets have no "text" or "title" property, so those calls add empty strings. The
        // contains() checks below ignore them.
        for (const QWidget *widget : dialog->findChildren<QWidget *>()) {
            if (widget->isVisible())
                dialogLabels << widget->property("text").toString() << widget->property("title").toString();
        }
        // The picture and texts are taken before reject() closes the dialog.
        dialog->reject();
    });

    // The right click opens the table's menu; the operator picks its first entry.
    QStringList menuTexts;
    // The timer polls for the popup while the menu is open, because the test cannot act on the
    // menu until sendEvent returns.
    QTimer picker;
    picker.setInterval(20);
    connect(&picker, &QTimer::timeout, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        picker.stop();
        for (QAction *action : menu->actions())
            menuTexts << action->text();
        // The click lands at the centre of the first action, which the menuTexts check below shows
        // is "Filter...".
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().constFirst()).center());
    });
    picker.start();
    const QPoint pos = view->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view->viewport(), &event);
    // Stopping again covers the case where no popup ever appeared.
    picker.stop();

    QCOMPARE(menuTexts, (QStringList{"Filter...", "Column Visibility..."}));
    // The retry covers a dialog that opens only after the menu has closed.
    QTRY_COMPARE_WITH_TIMEOUT(dialogClass, QStringLiteral("WsjtxFilterDialog"), 10000);
    QCOMPARE(dialogTitle, QStringLiteral("WSJTX Filters"));
    Screenshot shot(QStringLiteral("wsjtxpanel-filterdialog.png"));
    QVERIFY(shot.save(dialogImage));
    // 200 pixels each way is the smallest picture accepted as a laid-out dialog.
    QVERIFY2(dialogImage.width() >= 200 && dialogImage.height() >= 200, "no room");
    QVERIFY2(colourCount(dialogImage, dialogImage.rect()) >= 8, "blank dialog");
    for (const char *text : {"Log Status", "Continent", "New Entity", "Europe", "Distance more than", "SNR better than"})
        QVERIFY2(dialogLabels.contains(QString::fromLatin1(text)), text);
    // Cancelled: the table keeps its rows.
    QCOMPARE(view->model()->rowCount(), 4);
}

// The web-view test main is used in place of QTEST_MAIN to start this test.
TUVO_WEBVIEW_TEST_MAIN(TestWsjtxPanelWindow)
#include "tst_wsjtxpanelwindow.moc"
