// The panel between a real WSJT-X receiver and a program that speaks WSJT-X's protocol on the
// loopback, wired as the main window wires them: the program's CQ calls fill the table, the
// stations listed come back to it as highlights in their status colours, and a double click
// on a row sends it a Reply to that station's decode.

#include <memory>

#include <QColor>
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QUdpSocket>

#include "alerts/wsjtxtraffic.h"
#include "app/startup.h"
#include "common/ctyfileloader.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/data.h"
#include "digital/wsjtxwire.h"
#include "link/wsjtxudpreceiver.h"
#include "wsjtxpaneltesthelpers.h"

using namespace WsjtxPanelTest;

namespace {

const QString programId = QStringLiteral("WSJT-X");

// The WSJT-X program: sends from a socket of its own and reads what comes back to it.
class Program
{
public:
    Program() { m_socket.bind(QHostAddress::LocalHost, 0); }

    void send(const QByteArray &datagram, quint16 port)
    {
        m_socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
    }
    // Datagrams until count came or the bound passed; the receiver runs meanwhile.
    QByteArrayList receive(int count, int timeoutMs = 10000)
    {
        QByteArrayList got;
        QDeadlineTimer deadline(timeoutMs);
        while (got.size() < count && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            while (m_socket.hasPendingDatagrams())
                got << m_socket.receiveDatagram().data();
        }
        return got;
    }
    // Whatever arrives within waitMs.
    QByteArrayList receiveFor(int waitMs)
    {
        return receive(1 << 20, waitMs);
    }

private:
    QUdpSocket m_socket;
};

QByteArray highlight(const QString &callsign, DxccStatus status)
{
    const QColor background = Data::statusToColor(status, false, QColor());
    const QColor text = Data::textColorForBackground(background, QColor(), QColor());
    return WsjtxWire().header(13, programId).utf8(callsign)
        .rgb(background.red(), background.green(), background.blue(), background.alpha())
        .rgb(text.red(), text.green(), text.blue(), text.alpha()).boolean(true);
}

QByteArray clearHighlight(const QString &callsign)
{
    return WsjtxWire().header(13, programId).utf8(callsign).invalidColor().invalidColor().boolean(true);
}

QByteArray clearAll()
{
    return WsjtxWire().header(13, QString()).utf8(QStringLiteral("CLEARALL!")).invalidColor().invalidColor()
        .boolean(false);
}

QByteArray replyTo(const QString &message, quint32 msOfDay, quint32 deltaFrequency)
{
    return WsjtxWire().header(4, programId).time(msOfDay).i32(-12).f64(0.3).u32(deltaFrequency)
        .utf8(QStringLiteral("~")).utf8(message).boolean(false).u8(0);
}

QStringList hex(const QByteArrayList &datagrams)
{
    QStringList result;
    for (const QByteArray &datagram : datagrams)
        result << QString::fromLatin1(datagram.toHex(' '));
    return result;
}

} // namespace

class TestWsjtxPanelWire : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void tableFillsHighlightsAndReplies();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestWsjtxPanelWire::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    registerMetaTypes();
    QVERIFY(useStation(homeStation()));
    // No POTA service on this machine: the spot list stays empty.
    QVERIFY(LogParam::setPotaActivatorSpotsURL(QStringLiteral("http://127.0.0.1:9/")));
    // Germany worked on 20 m: its stations are highlighted in the colour of a worked slot.
    QVERIFY(exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, dxcc, my_dxcc)"
                                " VALUES ('DL9XYZ', '2026-01-01T10:00:00', '20m', 'FT8', 230, 503)")));
}

void TestWsjtxPanelWire::cleanupTestCase()
{
    m_db.reset();
}

void TestWsjtxPanelWire::tableFillsHighlightsAndReplies()
{
    const quint16 port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));
    QVERIFY(WsjtxUDPReceiver::saveConfigMulticastJoin(false));
    QVERIFY(WsjtxUDPReceiver::saveConfigForwardAddresses(QString()));
    QVERIFY(WsjtxUDPReceiver::saveConfigOutputColorCQSpot(true));
    WsjtxUDPReceiver receiver;
    WsjtxWidget panel;
    connect(&receiver, &WsjtxUDPReceiver::statusReceived, &panel, &WsjtxWidget::statusReceived);
    connect(&receiver, &WsjtxUDPReceiver::decodeReceived, &panel, &WsjtxWidget::decodeReceived);
    connect(&panel, &WsjtxWidget::filteredCQSpot, &receiver, &WsjtxUDPReceiver::sendHighlightCallsign);
    connect(&panel, &WsjtxWidget::updatedCQSpot, &receiver, &WsjtxUDPReceiver::sendClearHighlightCallsign);
    connect(&panel, &WsjtxWidget::spotsCleared, &receiver, &WsjtxUDPReceiver::sendClearAllHighlightCallsign);
    connect(&panel, &WsjtxWidget::reply, &receiver, &WsjtxUDPReceiver::sendReply);
    panel.resize(700, 300);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *view = panel.findChild<QTableView *>(QStringLiteral("tableView"));
    QVERIFY(view);

    Program program;
    program.send(ft8StatusDatagram(programId), port);
    // A new dial frequency and a new mode: WSJT-X drops its highlights twice.
    QCOMPARE(hex(program.receive(2)), hex({clearAll(), clearAll()}));

    program.send(ft8DecodeDatagram(programId, QStringLiteral("CQ DL1ABC JO62"), 43215000, 1200), port);
    program.send(ft8DecodeDatagram(programId, QStringLiteral("CQ DX K1ABC FN42"), 43215000, 1700), port);
    program.send(ft8DecodeDatagram(programId, QStringLiteral("CQ Q1ABC FN42"), 43215000, 2100), port);
    QTRY_COMPARE_WITH_TIMEOUT(view->model()->rowCount(), 2, 10000);
    // Each listed station in its status colour; the station of no entity is not listed.
    QCOMPARE(hex(program.receive(2)),
             hex({highlight(QStringLiteral("DL1ABC"), DxccStatus::Worked),
                  highlight(QStringLiteral("K1ABC"), DxccStatus::NewEntity)}));
    QVERIFY(program.receiveFor(300).isEmpty());

    // The operator double-clicks the row that shows K1ABC, wherever the sort put it.
    int row = -1;
    for (int i = 0; i < view->model()->rowCount(); ++i) {
        if (view->model()->index(i, 0).data().toString() == QLatin1String("K1ABC"))
            row = i;
    }
    QVERIFY(row >= 0);
    const QRect cell = view->visualRect(view->model()->index(row, 2));
    doubleClick(view->viewport(), cell.center());
    QCOMPARE(hex(program.receive(1)), hex({replyTo(QStringLiteral("CQ DX K1ABC FN42"), 43215000, 1700)}));

    // The station answers someone else: its row is refreshed, highlighted, then its highlight goes.
    program.send(ft8DecodeDatagram(programId, QStringLiteral("OK1TUV DL1ABC R-05"), 43230000, 1200), port);
    QCOMPARE(hex(program.receive(2)),
             hex({highlight(QStringLiteral("DL1ABC"), DxccStatus::Worked), clearHighlight(QStringLiteral("DL1ABC"))}));
    QCOMPARE(view->model()->rowCount(), 2);
}

QTEST_MAIN(TestWsjtxPanelWire)
#include "tst_wsjtxpanelwire.moc"
