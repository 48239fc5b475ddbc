// The alert panel in the real main window, driven the way the operator does it: the status-bar
// alert button's "Edit Rules" opens the rule list, "Add" the editor; the rule made there is
// loaded by the evaluator when the list closes, a CQ call from the test's WSJT-X program shows
// in Window -> Alerts and the status bar, and a double click sends the Reply back to it. The
// rule list, the editor and the panel with its row are photographed and must be drawn.
#include <QApplication>
#include <QtEndian>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

#include "alerts/wsjtxtraffic.h"
#include "common/ctyfileloader.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "link/wsjtxudpreceiver.h"
#include "ui/alertruledetail.h"
#include "ui/alertsettingdialog.h"
#include "ui/alertwidget.h"
#include "ui/mainwindow.h"

namespace {

int colourCount(const QImage &image, const QRect &area)
{
    QSet<QRgb> colours;
    const QRect rect = area.intersected(image.rect());
    for (int y = rect.top(); y <= rect.bottom(); y += 2)
        for (int x = rect.left(); x <= rect.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// The part of the picture a child widget covers has more than a background.
bool drawn(QWidget *top, const QImage &image, const char *name)
{
    auto *widget = top->findChild<QWidget *>(QLatin1String(name));
    if (!widget || !widget->isVisible())
        return false;
    const QRect area(widget->mapTo(top, QPoint(0, 0)), widget->size());
    return area.width() >= 4 && area.height() >= 4 && colourCount(image, area) > 2;
}

// The first message of the type that reaches the program; others (highlights) are skipped.
QByteArray receiveMessage(QUdpSocket &socket, quint32 type, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        while (socket.hasPendingDatagrams()) {
            QByteArray datagram(int(socket.pendingDatagramSize()), Qt::Uninitialized);
            socket.readDatagram(datagram.data(), datagram.size());
            if (datagram.size() >= 12 && qFromBigEndian<quint32>(datagram.constData() + 8) == type)
                return datagram;
        }
        socket.waitForReadyRead(20);
    }
    return {};
}

} // namespace

class TestAlertPanelWindow : public QObject
{
    Q_OBJECT

private slots:
    void ruleFromEditorRaisesAlertAndReply();
};

void TestAlertPanelWindow::ruleFromEditorRaisesAlertAndReply()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    QVERIFY(LogParam::setEnabledMemberlists({}));
    QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"), QString()));
    StationProfile station;
    station.profile_name = QStringLiteral("Home");
    station.callsign = QStringLiteral("OK1ABC");
    station.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(station.profile_name, station);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(station.profile_name));

    quint16 port = 0;
    {
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
        port = probe.localPort();
    }
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));

    MainWindow window;
    window.resize(1100, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The status-bar alert button's menu holds "Edit Rules".
    auto *alertButton = window.findChild<QPushButton *>(QStringLiteral("alertButton"));
    QVERIFY(alertButton && alertButton->menu());
    QAction *editRules = nullptr;
    for (QAction *action : alertButton->menu()->actions()) {
        if (action->text() == QLatin1String("Edit Rules"))
            editRules = action;
    }
    QVERIFY(editRules);

    // Answers the two dialogs from outside their event loops: the list opens the editor with
    // "Add", the editor makes the rule, the list is closed with OK.
    QImage listImage, listAfterImage, editorImage;
    bool addClicked = false, editorDone = false, listClosed = false;
    QTimer driver;
    driver.setInterval(20);
    connect(&driver, &QTimer::timeout, this, [&] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (auto *editor = qobject_cast<AlertRuleDetail *>(top); editor && !editorDone) {
                editorDone = true;
                editor->findChild<QLineEdit *>(QStringLiteral("ruleNameEdit"))->setText(QStringLiteral("Germany FTx"));
                editor->findChild<QGroupBox *>(QStringLiteral("modes"))->setChecked(true);
                editor->findChild<QCheckBox *>(QStringLiteral("ftxcheckbox"))->setChecked(true);
                editorImage = editor->grab().toImage();
                auto *ok = editor->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
                QTimer::singleShot(0, ok, &QPushButton::click);
                return;
            }
            auto *list = qobject_cast<AlertSettingDialog *>(top);
            if (!list || top->findChild<AlertRuleDetail *>())
                continue;
            if (!addClicked) {
                addClicked = true;
                listImage = list->grab().toImage();
                QTimer::singleShot(0, list->findChild<QPushButton *>(QStringLiteral("addRuleButton")),
                                   &QPushButton::click);
            } else if (editorDone && !listClosed) {
                listClosed = true;
                listAfterImage = list->grab().toImage();
                auto *ok = list->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
                QTimer::singleShot(0, ok, &QPushButton::click);
            }
        }
    });
    driver.start();
    editRules->trigger();
    driver.stop();
    QVERIFY(addClicked && editorDone && listClosed);

    {
        Screenshot shot(QStringLiteral("alert-rule-editor.png"));
        QVERIFY(shot.save(editorImage));
        QVERIFY(colourCount(editorImage, editorImage.rect()) >= 8);
    }
    {
        Screenshot shot(QStringLiteral("alert-rule-list.png"));
        QVERIFY(shot.save(listAfterImage));
        QVERIFY(colourCount(listAfterImage, listAfterImage.rect()) >= 8);
    }

    // The program calls CQ; the new rule, loaded when the list closed, takes it.
    QUdpSocket program;
    QVERIFY(program.bind(QHostAddress::LocalHost, 0));
    const QString id = QStringLiteral("WSJT-X");
    program.writeDatagram(ft8StatusDatagram(id), QHostAddress::LocalHost, port);
    program.writeDatagram(ft8DecodeDatagram(id, QStringLiteral("CQ DX DL1ABC JO62")), QHostAddress::LocalHost, port);

    auto *alertText = window.findChild<QPushButton *>(QStringLiteral("alertTextButton"));
    QTRY_COMPARE_WITH_TIMEOUT(alertText->text(), QStringLiteral("Germany FTx: DL1ABC, 20m, FTx"), 10000);
    QCOMPARE(alertButton->text(), QStringLiteral("1"));

    // Window -> Alerts shows the panel with the row.
    auto *dock = window.findChild<QDockWidget *>(QStringLiteral("alertDockWidget"));
    auto *showAlerts = window.findChild<QAction *>(QStringLiteral("actionAlerts"));
    QVERIFY(dock && showAlerts);
    dock->close();
    showAlerts->trigger();
    QTRY_VERIFY(dock->isVisible());
    auto *panel = dock->findChild<AlertWidget *>(QStringLiteral("alertsWidget"));
    auto *table = dock->findChild<QTableView *>(QStringLiteral("alertTableView"));
    QVERIFY(panel && table);
    QCOMPARE(panel->alertCount(), 1);
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("Germany FTx"));
    QCOMPARE(table->model()->index(0, 1).data().toString(), QStringLiteral("DL1ABC"));
    QCOMPARE(table->model()->index(0, 3).data().toString(), QStringLiteral("FTx"));
    QTest::qWait(50);
    {
        Screenshot shot(QStringLiteral("alert-panel-rows.png"));
        const QImage image = dock->grab().toImage();
        QVERIFY(shot.save(image));
        QVERIFY2(drawn(dock, image, "alertTableView"), "table not drawn");
        QVERIFY2(drawn(dock, image, "clearAlertOlderSpinBox"), "aging box not drawn");
        // The coloured callsign cell.
        const QRect cell = table->visualRect(table->model()->index(0, 1));
        const QRect area(table->viewport()->mapTo(dock, cell.topLeft()), cell.size());
        QVERIFY2(colourCount(image, area) > 2, "row not drawn");
    }

    // A double click answers the station through the program.
    emit table->doubleClicked(table->model()->index(0, 1));
    const QByteArray reply = receiveMessage(program, 4);
    const QByteArray expected = WsjtxWire().header(4, id).time(3723000).i32(-12).f64(0.3).u32(1234)
                                    .utf8(QStringLiteral("~")).utf8(QStringLiteral("CQ DX DL1ABC JO62"))
                                    .boolean(false).u8(0);
    QCOMPARE(reply.toHex(), expected.toHex());
}

QTEST_MAIN(TestAlertPanelWindow)

#include "tst_alertpanelwindow.moc"
