// The main window with its WSJT-X link on the loopback: a contact that the program logs is stored
// once in the real log, also when its datagram comes twice and when the window closes while the
// contact still waits in the merge window.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUdpSocket>

#include "common/ctyfileloader.h"
#include "common/dialoganswerer.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "digital/wsjtxwire.h"
#include "link/wsjtxudpreceiver.h"
#include "ui/mainwindow.h"

namespace {

constexpr qint64 jd20240315 = 2460385;
constexpr quint32 ms123456 = (12 * 3600 + 34 * 60 + 56) * 1000;
constexpr quint32 ms124015 = (12 * 3600 + 40 * 60 + 15) * 1000;

QByteArray logDatagram(const QString &call)
{
    return WsjtxWire().header(5, "WSJT-X").dateTime(jd20240315, ms124015, 1).utf8(call).utf8("JO62QM")
        .u64(14074500).utf8("FT8").utf8("-10").utf8("-12").utf8("100").utf8("tnx 73")
        .utf8("Juergen").dateTime(jd20240315, ms123456, 1).utf8("").utf8("OK1XYZ").utf8("JO70FD")
        .utf8("").utf8("").utf8("");
}

int storedCount(const QString &call)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT count(*) FROM contacts WHERE callsign = :call"));
    query.bindValue(QStringLiteral(":call"), call);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

class TestWsjtxContactWiring : public QObject
{
    Q_OBJECT

private slots:
    void loggedContactIsStoredOnce_data();
    void loggedContactIsStoredOnce();
};

void TestWsjtxContactWiring::loggedContactIsStoredOnce_data()
{
    QTest::addColumn<int>("sends");
    QTest::addColumn<int>("closeAfterMs");

    // -1: the window stays open past the merge window.
    QTest::newRow("once") << 1 << -1;
    QTest::newRow("datagram twice") << 2 << -1;
    QTest::newRow("window closes 100 ms later") << 1 << 100;
    QTest::newRow("twice, window closes 100 ms later") << 2 << 100;
}

void TestWsjtxContactWiring::loggedContactIsStoredOnce()
{
    QFETCH(int, sends);
    QFETCH(int, closeAfterMs);

    TestDatabase db;
    QVERIFY(db.isValid());
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    const quint16 port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));

    // The log has no station profile: the settings asked for at the first show are declined.
    DialogAnswerer answerer;
    answerer.setDialogHandler([](QDialog *dialog) { dialog->reject(); });
    auto window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    const QString call = QStringLiteral("DL1ABC");
    QUdpSocket program;
    for (int i = 0; i < sends; ++i)
        program.writeDatagram(logDatagram(call), QHostAddress::LocalHost, port);

    if (closeAfterMs >= 0) {
        QTest::qWait(closeAfterMs);
        window->close();
        window.reset();
        // The window closes the log's connection when it goes: read the file again.
        QVERIFY(QSqlDatabase::database().isOpen());
        QCOMPARE(storedCount(call), 1);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(storedCount(call), 1, 5000);
        // Nothing more arrives once the merge window has passed.
        QTest::qWait(800);
        QCOMPARE(storedCount(call), 1);
    }

    QSqlQuery query(QStringLiteral("SELECT mode, band, gridsquare, dxcc FROM contacts"));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("FT8"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("20m"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("JO62QM"));
    QCOMPARE(query.value(3).toInt(), 230);
}

QTEST_MAIN(TestWsjtxContactWiring)

#include "tst_wsjtxcontactwiring.moc"
