// The cwdaemon key's datagrams, byte for byte, as a UDP listener on the loopback sees them.
#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

#include "core/debuglog.h"
#include "cwkey/drivers/cwdaemonkey.h"
#include "privatenetwork.h"

namespace {

const QByteArray endMark("--end of the row--");

// Prepends the ESC byte to a command, so esc("232") is ESC followed by "232". The rows build the
// expected control datagrams with it: "3" and the sidetone, "2" and the speed, and "4" for stop.
QByteArray esc(const char *command)
{
    return QByteArray("\x1b") + command;
}

} // namespace

// Each data row runs its steps against a CWDaemonKey that sends to m_listener's port. The row then
// compares the call results, the datagrams that arrive, the keyChangedWPMSpeed arguments and the
// keyError texts.
class TestCWDaemonKey : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void datagrams_data();
    void datagrams();
    void unresolvedHostReportsTheSocketError();

private:
    // Datagrams received until the end mark (or, when the key cannot send it, for a while).
    QByteArrayList received(CWDaemonKey &key);

    // Bound once for the whole case and shared by every row. datagrams() drains it first, so what
    // a previous row left behind is not counted.
    QUdpSocket m_listener;
};

void TestCWDaemonKey::initTestCase()
{
    applyDebugLevel(4);
    // Port 0 lets the system pick a free loopback port; localPort() later tells each key where to
    // send.
    QVERIFY(m_listener.bind(QHostAddress::LocalHost, 0));
}

QByteArrayList TestCWDaemonKey::received(CWDaemonKey &key)
{
    // Datagrams of one socket to one address keep their order on the loopback. A key whose
    // host did not resolve has no address to mark the end with.
    const bool marked = key.isSocketReady() && key.sendData(endMark) == endMark.size();
    QByteArrayList ret;
    // Five seconds when the mark was sent, so slow delivery still ends at the mark. Otherwise the
    // loop only gathers whatever arrives within 200 ms.
    QDeadlineTimer deadline(marked ? 5000 : 200);
    while (!deadline.hasExpired()) {
        // Waits in 50 ms slices so the deadline is checked often; continue goes back to that
        // check.
        if (!m_listener.hasPendingDatagrams() && !m_listener.waitForReadyRead(50))
            continue;
        const QByteArray data = m_listener.receiveDatagram().data();
        if (data == endMark)
            return ret;
        ret << data;
    }
    // A marked run that ran out of time gets a placeholder entry, so the comparison with the
    // expected list fails and shows why.
    if (marked)
        ret << QByteArray("(end mark missing)");
    return ret;
}

void TestCWDaemonKey::datagrams_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("defaultSpeed");
    QTest::addColumn<int>("sidetone");
    // "open", "close", "stop", "wpm:N", "text:T", run in order.
    QTest::addColumn<QStringList>("steps");
    // One bool per step: the return value of that call.
    QTest::addColumn<QList<bool>>("results");
    // Datagrams in arrival order, without the end mark.
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<QList<int>>("speeds");
    // Each keyError as its two arguments joined with '|'.
    QTest::addColumn<QStringList>("errors");

    const QString local = QStringLiteral("127.0.0.1");
    const QString nowhere = QStringLiteral("cwdaemon.invalid");
    const QStringList none;

    QTest::newRow("sidetone at open")
        << local << 20 << 800 << QStringList{"open"} << QList<bool>{true} << QByteArrayList{esc("3800")}
        << QList<int>{} << none;
    QTest::newRow("each open sends the sidetone")
        << local << 20 << 600 << QStringList{"open", "open"} << QList<bool>{true, true}
        << QByteArrayList{esc("3600"), esc("3600")} << QList<int>{} << none;
    QTest::newRow("no sidetone at 0 Hz")
        << local << 20 << 0 << QStringList{"open"} << QList<bool>{true} << QByteArrayList{} << QList<int>{} << none;
    QTest::newRow("host that does not resolve")
        << nowhere << 20 << 800 << QStringList{"open"} << QList<bool>{false} << QByteArrayList{} << QList<int>{}
        << none;
    // The speed starts at 20 and "<+>" raises it by 5 to 25, sent as ESC "225" between the two
    // text parts. The trailing newline sends nothing.
    QTest::newRow("speed macro inside a text at 20 WPM")
        << local << 20 << 0 << QStringList{"open", "text:CQ<+>DE\n"} << QList<bool>{true, true}
        << QByteArrayList{"CQ", esc("225"), "DE"} << QList<int>{25} << none;
    // Each macro starts from the speed the one before left: 20 goes to 25, then "<-->" takes 25 to
    // 15.
    QTest::newRow("macros only")
        << local << 20 << 0 << QStringList{"open", "text:<+><-->"} << QList<bool>{true, true}
        << QByteArrayList{esc("225"), esc("215")} << QList<int>{25, 15} << none;
    // 25 + 20 × 5 = 125, clamped to cwdaemon's maximum of 60.
    QTest::newRow("twenty plus signs go as 60")
        << local << 25 << 0 << QStringList{"open", "text:<++++++++++++++++++++>CQ"} << QList<bool>{true, true}
        << QByteArrayList{esc("260"), "CQ"} << QList<int>{60} << none;
    QTest::newRow("mixed signs and empty brackets are keyed")
        << local << 20 << 0 << QStringList{"open", "text:A<+->B<>"} << QList<bool>{true, true}
        << QByteArrayList{"A<+->B<>"} << QList<int>{} << none;
    QTest::newRow("a lone newline sends nothing")
        << local << 20 << 0 << QStringList{"open", "text:\n"} << QList<bool>{true, true} << QByteArrayList{}
        << QList<int>{} << none;
    // ESC and the tab are stripped from text, so a text cannot smuggle in a control command; only
    // the "5" goes out.
    QTest::newRow("ESC 5 and a tab inside a text are not sent")
        << local << 20 << 0 << QStringList{"open", "text:CQ \x1b" "5\tDE", "text:\x1b" "5"}
        << QList<bool>{true, true, true} << QByteArrayList{"CQ 5DE", "5"} << QList<int>{} << none;
    // ö goes as the single Latin-1 byte 0xF6.
    QTest::newRow("Latin-1 text")
        << local << 20 << 0 << QStringList{"open", QString::fromUtf8("text:DE Jörg")} << QList<bool>{true, true}
        << QByteArrayList{"DE J\xf6rg"} << QList<int>{} << none;
    QTest::newRow("abort")
        << local << 20 << 0 << QStringList{"open", "stop"} << QList<bool>{true, true} << QByteArrayList{esc("4")}
        << QList<int>{} << none;
    QTest::newRow("speed")
        << local << 20 << 0 << QStringList{"open", "wpm:32"} << QList<bool>{true, true} << QByteArrayList{esc("232")}
        << QList<int>{32} << none;
    QTest::newRow("120 WPM goes as 60")
        << local << 20 << 0 << QStringList{"open", "wpm:120"} << QList<bool>{true, true}
        << QByteArrayList{esc("260")} << QList<int>{60} << none;
    QTest::newRow("0 WPM goes as 5")
        << local << 20 << 0 << QStringList{"open", "wpm:0"} << QList<bool>{true, true} << QByteArrayList{esc("25")}
        << QList<int>{5} << none;
    // After close, setWPM returns false, emits keyError and sends nothing.
    QTest::newRow("close then speed")
        << local << 20 << 0 << QStringList{"open", "close", "wpm:25"} << QList<bool>{true, true, false}
        << QByteArrayList{} << QList<int>{} << QStringList{"Cannot set Keyer Speed|Keyer is not connected"};
    QTest::newRow("text before open")
        << local << 20 << 0 << QStringList{"text:CQ"} << QList<bool>{false} << QByteArrayList{} << QList<int>{}
        << QStringList{"Cannot send Text|Keyer is not connected"};
    // An empty text succeeds with no error even though the key was never opened.
    QTest::newRow("empty text before open is no error")
        << local << 20 << 0 << QStringList{"text:"} << QList<bool>{true} << QByteArrayList{} << QList<int>{} << none;
    QTest::newRow("abort before open")
        << local << 20 << 0 << QStringList{"stop"} << QList<bool>{false} << QByteArrayList{} << QList<int>{}
        << QStringList{"Cannot stop Text Sending|Keyer is not connected"};
    QTest::newRow("nothing works after a failed open")
        << nowhere << 20 << 0 << QStringList{"open", "text:CQ", "wpm:20", "stop"}
        << QList<bool>{false, false, false, false} << QByteArrayList{} << QList<int>{}
        << QStringList{"Cannot send Text|Keyer is not connected", "Cannot set Keyer Speed|Keyer is not connected",
                       "Cannot stop Text Sending|Keyer is not connected"};
}

void TestCWDaemonKey::datagrams()
{
    QFETCH(QString, host);
    QFETCH(int, defaultSpeed);
    QFETCH(int, sidetone);
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, results);
    QFETCH(QByteArrayList, expected);
    QFETCH(QList<int>, speeds);
    QFETCH(QStringList, errors);

    // Drops any datagrams that arrived after the previous row's end mark.
    while (m_listener.hasPendingDatagrams())
        m_listener.receiveDatagram();

    CWDaemonKey key(host, m_listener.localPort(), CWKey::IAMBIC_B, defaultSpeed, sidetone);
    QSignalSpy speedSpy(&key, &CWKey::keyChangedWPMSpeed);
    QSignalSpy errorSpy(&key, &CWKey::keyError);

    QList<bool> got;
    // Each step's return value is recorded; an unknown step name fails the row.
    for (const QString &step : steps) {
        if (step == QLatin1String("open"))
            got << key.open();
        else if (step == QLatin1String("close"))
            got << key.close();
        else if (step == QLatin1String("stop"))
            got << key.immediatelyStop();
        else if (step.startsWith(QLatin1String("wpm:")))
            got << key.setWPM(short(step.mid(4).toInt()));
        else if (step.startsWith(QLatin1String("text:")))
            got << key.sendText(step.mid(5));
        else
            QFAIL(qPrintable(step));
    }
    QCOMPARE(got, results);
    // Read only after all steps, so the end mark that received() sends comes after every datagram
    // the steps caused.
    QCOMPARE(received(key), expected);

    QList<int> gotSpeeds;
    for (const QList<QVariant> &args : speedSpy)
        gotSpeeds << args.at(0).toInt();
    QCOMPARE(gotSpeeds, speeds);

    QStringList gotErrors;
    for (const QList<QVariant> &args : errorSpy)
        gotErrors << args.at(0).toString() + QLatin1Char('|') + args.at(1).toString();
    QCOMPARE(gotErrors, errors);
    // lastError is only checked when an error is expected, since it keeps the last failure's text.
    if (!errors.isEmpty())
        QCOMPARE(key.lastError(), QStringLiteral("Keyer is not connected"));
}

void TestCWDaemonKey::unresolvedHostReportsTheSocketError()
{
    CWDaemonKey key(QStringLiteral("cwdaemon.invalid"), m_listener.localPort(), CWKey::IAMBIC_B, 20, 800);
    // The test expects the lookup's outcome to be known right after construction, before any open.
    QVERIFY(!key.isSocketReady());
    QVERIFY(!key.open());
    // No text of its own: the keyer logs the socket's.
    QCOMPARE(key.lastError(), QUdpSocket().errorString());
}

TUVO_PRIVATE_NETWORK_TEST_MAIN(TestCWDaemonKey)
#include "tst_cwdaemonkey.moc"
