// The main window with its WSJT-X link, alert evaluator and notifications, fed by a program
// that speaks WSJT-X's protocol on the loopback: a CQ call that a stored rule takes shows in the
// status bar and reaches the listeners of CQ spots and of alerts; the rig state reaches its own.
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QUdpSocket>

#include "alerttesthelpers.h"
#include "common/ctyfileloader.h"
#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "link/alertrule.h"
#include "link/networknotification.h"
#include "link/wsjtxudpreceiver.h"
#include "alerts/wsjtxtraffic.h"
#include "rig/rig.h"
#include "ui/mainwindow.h"

namespace {

// Reads datagrams until one of each wanted msgtype came, or the bound passed.
QHash<QString, QJsonObject> receive(QUdpSocket &socket, const QStringList &types, int timeoutMs = 10000)
{
    QHash<QString, QJsonObject> got;
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        while (socket.hasPendingDatagrams()) {
            QByteArray datagram(int(socket.pendingDatagramSize()), Qt::Uninitialized);
            socket.readDatagram(datagram.data(), datagram.size());
            const QJsonObject object = QJsonDocument::fromJson(datagram).object();
            got.insert(object.value(QStringLiteral("msgtype")).toString(), object);
        }
        bool all = true;
        for (const QString &type : types)
            all = all && got.contains(type);
        if (all)
            break;
        socket.waitForReadyRead(20);
    }
    return got;
}

} // namespace

class TestAlertWiring : public QObject
{
    Q_OBJECT

private slots:
    void cqCallRaisesAnAlert();
};

void TestAlertWiring::cqCallRaisesAnAlert()
{
    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));

    AlertRule rule;
    makeOpenRule(rule, QStringLiteral("Germany on FT8"));
    rule.dxCountry = 230;
    rule.mode = QStringLiteral("NOTHING|FTx");
    rule.band = QStringLiteral("NOTHING|20m");
    QVERIFY(rule.save());

    QUdpSocket spots, alerts, rigState;
    for (QUdpSocket *socket : {&spots, &alerts, &rigState})
        QVERIFY(socket->bind(QHostAddress::LocalHost, 0));
    QVERIFY(NetworkNotification::saveNotifWSJTXCQSpotAddrs(QStringLiteral("127.0.0.1:%1").arg(spots.localPort())));
    QVERIFY(NetworkNotification::saveNotifSpotAlertAddrs(QStringLiteral("127.0.0.1:%1").arg(alerts.localPort())));
    QVERIFY(NetworkNotification::saveNotifRigStateAddrs(QStringLiteral("127.0.0.1:%1").arg(rigState.localPort())));

    quint16 port = 0;
    {
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::LocalHost, 0));
        port = probe.localPort();
    }
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));

    // The log has no station profile: the settings asked for at the first show are declined.
    DialogAnswerer answerer;
    answerer.setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QUdpSocket program;
    const QString id = QStringLiteral("WSJT-X");
    program.writeDatagram(ft8StatusDatagram(id), QHostAddress::LocalHost, port);
    program.writeDatagram(ft8DecodeDatagram(id, QStringLiteral("CQ OK1ABC JN79")), QHostAddress::LocalHost, port);
    program.writeDatagram(ft8DecodeDatagram(id, QStringLiteral("CQ DX DL1ABC JO62")), QHostAddress::LocalHost, port);

    auto *alertText = window.findChild<QPushButton *>(QStringLiteral("alertTextButton"));
    QVERIFY(alertText);
    QTRY_COMPARE_WITH_TIMEOUT(alertText->text(),
                              QStringLiteral("Germany on FT8: DL1ABC, 20m, FTx"), 10000);

    const QHash<QString, QJsonObject> cq = receive(spots, {QStringLiteral("wsjtxcqspot")});
    QVERIFY(cq.contains(QStringLiteral("wsjtxcqspot")));
    const QHash<QString, QJsonObject> alert = receive(alerts, {QStringLiteral("spotalert")});
    QVERIFY(alert.contains(QStringLiteral("spotalert")));
    const QJsonObject data = alert.value(QStringLiteral("spotalert")).value(QStringLiteral("data")).toObject();
    QCOMPARE(data.value(QStringLiteral("rules")).toArray(), QJsonArray{QStringLiteral("Germany on FT8")});
    QCOMPARE(data.value(QStringLiteral("dx")).toObject().value(QStringLiteral("call")).toString(),
             QStringLiteral("DL1ABC"));
    QCOMPARE(data.value(QStringLiteral("dx")).toObject().value(QStringLiteral("dxcc")).toInt(), 230);
    QCOMPARE(data.value(QStringLiteral("band")).toString(), QStringLiteral("20m"));
    // One alert only: the Czech station called CQ first and no rule took it.
    QVERIFY(!alerts.hasPendingDatagrams());

    Rig::Status status;
    status.profile = QStringLiteral("bench rig");
    status.connected = true;
    emit Rig::instance()->rigStatusHeartBeat(status);
    const QHash<QString, QJsonObject> rig = receive(rigState, {QStringLiteral("rigstatus")});
    QVERIFY(rig.contains(QStringLiteral("rigstatus")));
    QCOMPARE(rig.value(QStringLiteral("rigstatus")).value(QStringLiteral("data")).toObject()
                 .value(QStringLiteral("profile")).toString(), QStringLiteral("bench rig"));

    // The status bar is a visible part of the window.
    QVERIFY(window.statusBar()->isVisible());
}

QTEST_MAIN(TestAlertWiring)

#include "tst_alertwiring.moc"
