// The WSJT-X receiver on real UDP sockets, inside a network namespace of the test's own that
// holds only a loopback interface carrying multicast: forwarding (udp_daemon of the WSJT-X
// package is one of the targets and decodes what it gets), the peer that replies and
// highlights go to, multicast, and the contacts that leave the merge window.
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTest>
#include <QUdpSocket>
#include <memory>

#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/debuglog.h"
#include "data/data.h"
#include "link/wsjtxudpreceiver.h"
#include "../cwkey/privatenetwork.h"
#include "loopbackmulticast.h"
#include "wsjtxwire.h"

namespace {

constexpr qint64 jd20240315 = 2460385;
// Milliseconds since midnight for 12:34:56, the time on: 45,296,000.
constexpr quint32 ms123456 = (12 * 3600 + 34 * 60 + 56) * 1000;
// Milliseconds since midnight for 12:40:15, the time off: 45,615,000.
constexpr quint32 ms124015 = (12 * 3600 + 40 * 60 + 15) * 1000;

// A full status datagram with the given ID; sync uses the ID "sync" to pick its own status out
// from any others.
QByteArray statusDatagram(const QString &id)
{
    return WsjtxWire().header(1, id).u64(14074000).utf8("FT8").utf8("DL1ABC").utf8("-10").utf8("FT8")
        .boolean(false).boolean(false).boolean(true).i32(1500).i32(1500).utf8("OK1XYZ").utf8("JO70")
        .utf8("JO62").boolean(false).utf8("").boolean(false).u8(0).u32(0).u32(15).utf8("Default").utf8("");
}

// A WSJT-X decode carrying the given message; the WsjtxWire chain converts to QByteArray on
// return.
QByteArray decodeDatagram(const QString &message)
{
    return WsjtxWire().header(2, "WSJT-X").boolean(true).time(3723000).i32(-12).f64(0.3).u32(1234)
        .utf8("~").utf8(message).boolean(false).boolean(false);
}

// The defaults make one FT8 contact with DL1ABC on 14,074,500 Hz; a row changes one field to get
// its variant.
struct LogFields
{
    QString id = QStringLiteral("WSJT-X");
    QString call = QStringLiteral("DL1ABC");
    QString mode = QStringLiteral("FT8");
    quint64 freqHz = 14074500;
    // Time kind 1, which the contact rows expect as UTC; 0 sends local time.
    qint8 timeSpec = 1;
    QString name = QStringLiteral("Jürgen");
};

// As in the message test, the time off comes first and the time on follows the name. The grids,
// operator and own call go out lower case, and the exchange fields are empty.
QByteArray logDatagram(const LogFields &f)
{
    return WsjtxWire().header(5, f.id).dateTime(jd20240315, ms124015, f.timeSpec).utf8(f.call).utf8("jo62qm")
        .u64(f.freqHz).utf8(f.mode).utf8("-10").utf8("-12").utf8("100").utf8("tnx fer QSO – 73")
        .utf8(f.name).dateTime(jd20240315, ms123456, f.timeSpec).utf8("ok1op").utf8("ok1xyz").utf8("jo70fd")
        .utf8("").utf8("").utf8("");
}

// A type 12 datagram from WSJT-X carrying the ADIF as a length-prefixed text.
QByteArray adifDatagram(const QString &adif)
{
    return WsjtxWire().header(12, "WSJT-X").utf8(adif);
}

// The first arg fills %1 with the call's length, and the second fills %2 and %3 with the call and
// the mode fields: "DL1ABC" gives <call:6>DL1ABC. The state, srx and QSL-sent fields are what the
// contact rows check the merge against.
QString wsjtxAdif(const QString &call, const QString &modeFields)
{
    return QStringLiteral("\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n<call:%1>%2 <gridsquare:4>JO62 %3"
                          "<rst_sent:3>-11 <rst_rcvd:3>-12 <qso_date:8>20240315 <time_on:6>123456 "
                          "<qso_date_off:8>20240315 <time_off:6>124015 <band:3>20m <freq:9>14.074500 "
                          "<station_callsign:6>OK1XYZ <my_gridsquare:6>JO70FD <state:2>BY <srx:2>17 "
                          "<qsl_sent:1>Y <lotw_qsl_sent:1>Y <eqsl_qsl_sent:1>Y <EOR>")
        .arg(call.size())
        .arg(call, modeFields);
}

// A UDP socket on the loopback that the test talks to the receiver with.
class Peer
{
public:
    // Port 0 lets the system pick a free port; port() reads it back so the receiver can be told
    // where to forward.
    Peer() { m_socket.bind(QHostAddress::LocalHost, 0); }

    void send(const QByteArray &datagram, quint16 port)
    {
        m_socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
    }
    // Everything that arrives within waitMs.
    QByteArrayList received(int waitMs = 300)
    {
        // Always waits the full waitMs, even after datagrams have come, so an empty result means
        // nothing arrived in that span.
        QByteArrayList ret;
        QDeadlineTimer deadline(waitMs);
        while (!deadline.hasExpired()) {
            // Waits at most 20 ms at a time so the deadline is checked often; with nothing pending
            // it just loops again.
            if (!m_socket.hasPendingDatagrams() && !m_socket.waitForReadyRead(20))
                continue;
            ret << m_socket.receiveDatagram().data();
        }
        return ret;
    }
    quint16 port() const { return m_socket.localPort(); }
    QUdpSocket &socket() { return m_socket; }

private:
    QUdpSocket m_socket;
};

// The receiver's socket is found among its child objects; the tests check its state, port and
// options through it.
QUdpSocket *socketOf(WsjtxUDPReceiver &receiver)
{
    return receiver.findChild<QUdpSocket *>();
}

} // namespace

using Datagrams = QList<QByteArray>;
using Records = QList<QVariantMap>;

class TestWsjtxUDPReceiver : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    // Must stay first among the tests. Slots run in declaration order, and every later test stores
    // a port of its own, which then stays saved.
    void listensOnPort2237ByDefault();
    void forwarding();
    void repliesAndHighlightsGoToTheLastValidSender_data();
    void repliesAndHighlightsGoToTheLastValidSender();
    void peerChangesOnlyWithValidDatagrams();
    void reloadSettingRebinds();
    void multicast_data();
    void multicast();
    void modePeriodLength_data();
    void modePeriodLength();
    void contacts_data();
    void contacts();
    void flushSendsThePendingContactAtOnce();
    void destructionDropsThePendingContact();
    void replayTool();

private:
    // Processes everything the peer sent before: the receiver handles one socket's datagrams
    // in order, so a status answered means all earlier ones were read.
    bool sync(WsjtxUDPReceiver &receiver, Peer &peer, quint16 port);

    // One test database serves the whole run; it is created before any receiver.
    std::unique_ptr<TestDatabase> m_db;
};

void TestWsjtxUDPReceiver::initTestCase()
{
    applyDebugLevel(4);
    // The database and Data::instance() must exist before the first receiver is made, and a
    // failure here stops the whole run.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(Data::instance());
}

void TestWsjtxUDPReceiver::init()
{
    // Runs before each test and switches off multicast, forwarding and highlight output so no test
    // inherits another's settings; the port is not reset, so each test saves its own.
    QVERIFY(WsjtxUDPReceiver::saveConfigMulticastJoin(false));
    QVERIFY(WsjtxUDPReceiver::saveConfigForwardAddresses(QString()));
    QVERIFY(WsjtxUDPReceiver::saveConfigOutputColorCQSpot(false));
}

bool TestWsjtxUDPReceiver::sync(WsjtxUDPReceiver &receiver, Peer &peer, quint16 port)
{
    // The spy is made before the status is sent so its signal cannot be missed.
    QSignalSpy spy(&receiver, &WsjtxUDPReceiver::statusReceived);
    peer.send(statusDatagram(QStringLiteral("sync")), port);
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        // Earlier statuses may still be arriving, so every status caught so far is checked for the
        // ID "sync", not only the latest.
        for (const QList<QVariant> &arguments : std::as_const(spy)) {
            if (arguments.at(0).value<WsjtxStatus>().id == QLatin1String("sync"))
                return true;
        }
        // Returns on the next signal or after 50 ms, so the loop gives up after 5 s and reports
        // failure.
        spy.wait(50);
    }
    return false;
}

void TestWsjtxUDPReceiver::listensOnPort2237ByDefault()
{
    // Runs first: nothing has stored a port yet. The namespace keeps the port free.
    WsjtxUDPReceiver receiver;
    // Built with no stored port, the receiver binds 2237.
    QCOMPARE(socketOf(receiver)->state(), QAbstractSocket::BoundState);
    QCOMPARE(socketOf(receiver)->localPort(), quint16(2237));

    QSignalSpy spy(&receiver, &WsjtxUDPReceiver::statusReceived);
    Peer peer;
    // The DE call read back below shows the datagram was parsed, not only received.
    peer.send(statusDatagram(QStringLiteral("WSJT-X")), 2237);
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.first().at(0).value<WsjtxStatus>().deCall, QStringLiteral("OK1XYZ"));
}

void TestWsjtxUDPReceiver::forwarding()
{
    // Two free ports: one for the receiver, one for the daemon.
    const quint16 port = PeerProcess::freeUdpPort();
    const quint16 daemonPort = PeerProcess::freeUdpPort();
    PeerProcess daemon;
    QVERIFY2(daemon.start(QStringLiteral("udp_daemon"), {QStringLiteral("-p"), QStringLiteral("{port}")},
                          daemonPort, PeerProcess::Readiness::Started),
             qPrintable(daemon.errorString()));
    // The daemon says nothing until it hears a program: probe until it does.
    Peer prober;
    // Sends a heartbeat with the ID "probe" every 100 ms, for up to 10 s, until the daemon's
    // output names it.
    QDeadlineTimer ready(10000);
    while (!daemon.output().contains("probe") && !ready.hasExpired()) {
        prober.send(WsjtxWire().header(0, "probe").u32(3).utf8("1").utf8(""), daemonPort);
        QTest::qWait(100);
    }
    QVERIFY2(daemon.output().contains("probe"), daemon.output().constData());

    Peer listener;
    // The port and the forward list are saved before the receiver is built, so it starts with
    // them.
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));
    // Two targets, an item without port, and two items that name this listener itself.
    QVERIFY(WsjtxUDPReceiver::saveConfigForwardAddresses(QStringLiteral("127.0.0.1:%1 127.0.0.1:%2 127.0.0.1 "
                                                                "127.0.0.1:%3 0.0.0.0:%3")
                                                     .arg(listener.port())
                                                     .arg(daemonPort)
                                                     .arg(port)));
    WsjtxUDPReceiver receiver;
    QSignalSpy statuses(&receiver, &WsjtxUDPReceiver::statusReceived);
    QSignalSpy decodes(&receiver, &WsjtxUDPReceiver::decodeReceived);
    QSignalSpy contacts(&receiver, &WsjtxUDPReceiver::addContact);

    // One datagram of each kind: heartbeat, status, decode, a type 3 with one byte, a logged QSO,
    // its ADIF and an unknown type 99.
    const Datagrams valid{
        WsjtxWire().header(0, "WSJT-X").u32(3).utf8("2.6.1").utf8(""),
        statusDatagram(QStringLiteral("WSJT-X")),
        decodeDatagram(QStringLiteral("CQ DL1ABC JO62")),
        WsjtxWire().header(3, "WSJT-X").u8(0),
        logDatagram(LogFields()),
        adifDatagram(wsjtxAdif(QStringLiteral("DL1ABC"), QStringLiteral("<mode:3>FT8 "))),
        WsjtxWire().header(99, "WSJT-X").utf8("unknown"),
    };
    Peer program;
    // QTest fails the test if this warning is never printed, so it proves the items naming the
    // listening port itself were noticed.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("listening port itself")));
    for (const QByteArray &datagram : valid) {
        program.send(datagram, port);
        // Each valid datagram is followed by one with another magic, which must be neither read
        // nor forwarded.
        program.send(WsjtxWire().header(1, "WSJT-X", 3, 0x12345678).data(), port);
    }
    // Once the sync status is answered, every datagram sent before it has been read and forwarded.
    QVERIFY(sync(receiver, program, port));

    // Byte-identical, in order, wrong magic left out; the sync status came last.
    QByteArrayList got = listener.received();
    // One copy of each valid datagram plus the sync status; a forward to the receiver's own port
    // would have sent more round.
    QCOMPARE(got.size(), valid.size() + 1);
    got.removeLast();
    // The same bytes in the same order as sent.
    QCOMPARE(got, QByteArrayList(valid));

    // Types 0, 3 and unknown ones are forwarded only.
    QCOMPARE(statuses.count(), 2);
    // Exactly one decode, the one in the list.
    QCOMPARE(decodes.count(), 1);
    QCOMPARE(decodes.first().at(0).value<WsjtxDecode>().message, QStringLiteral("CQ DL1ABC JO62"));
    // The log and its ADIF leave as one contact only after the merge window, hence the wait.
    QVERIFY(contacts.wait(3000));
    // One contact: the log and the ADIF for the same call were merged.
    QCOMPARE(contacts.count(), 1);

    // The daemon decoded what it was sent.
    QDeadlineTimer decoded(5000);
    // The daemon's output grows as it prints; this waits up to 5 s for the last line it is
    // expected to report.
    while (!daemon.output().contains("Logged DL1ABC") && !decoded.hasExpired())
        QTest::qWait(50);
    const QByteArray output = daemon.output();
    QVERIFY2(output.contains("Dial frequency changed to 14074000"), output.constData());
    QVERIFY2(output.contains("Decoded CQ DL1ABC JO62"), output.constData());
    // The grid is lower case here because the forwarded bytes are the ones sent; only the
    // receiver's own record upper-cases it.
    QVERIFY2(output.contains("Logged DL1ABC grid: jo62qm"), output.constData());
    // The ADIF text, forwarded unchanged, also shows in the daemon's output.
    QVERIFY2(output.contains("<call:6>DL1ABC"), output.constData());
    daemon.stop();
}

void TestWsjtxUDPReceiver::repliesAndHighlightsGoToTheLastValidSender_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("highlightOutput");
    QTest::addColumn<QByteArray>("expected");   // empty: nothing is sent

    const QByteArray reply = cqReply();

    // The background colour for a new DXCC entity and the text colour picked for it; both must be
    // valid for the expected bytes to mean anything.
    const QColor newEntity = Data::statusToColor(DxccStatus::NewEntity, false, QColor());
    QVERIFY(newEntity.isValid());
    const QColor text = Data::textColorForBackground(newEntity, QColor(), QColor());
    QVERIFY(text.isValid());
    // The highlight: type 13 from WSJT-X with the call, then the background and text colours with
    // alpha, then the flag true.
    const QByteArray highlight = WsjtxWire().header(13, "WSJT-X").utf8("DL1ABC")
                                     .rgb(newEntity.red(), newEntity.green(), newEntity.blue(), newEntity.alpha())
                                     .rgb(text.red(), text.green(), text.blue(), text.alpha()).boolean(true);
    // The clearing form: both colours invalid and the flag true.
    const QByteArray cleared = WsjtxWire().header(13, "WSJT-X").utf8("DL1ABC").invalidColor().invalidColor()
                                   .boolean(true);
    // Clear all: an empty ID, the call "CLEARALL!", invalid colours and the flag false.
    const QByteArray clearAll = WsjtxWire().header(13, "").utf8("CLEARALL!").invalidColor().invalidColor()
                                    .boolean(false);

    // Replies go out whatever the highlight setting; highlight, clear and clear-all messages go
    // out only when highlight output is on.
    for (const bool on : {false, true}) {
        const char *state = on ? "highlights on" : "highlights off";
        QTest::addRow("reply, %s", state) << "reply" << on << reply;
        QTest::addRow("highlight, %s", state) << "highlight" << on << (on ? highlight : QByteArray());
        QTest::addRow("status without colour, %s", state) << "unknown" << on << (on ? cleared : QByteArray());
        QTest::addRow("clear, %s", state) << "clear" << on << (on ? cleared : QByteArray());
        QTest::addRow("clear all, %s", state) << "clearall" << on << (on ? clearAll : QByteArray());
    }
}

void TestWsjtxUDPReceiver::repliesAndHighlightsGoToTheLastValidSender()
{
    QFETCH(QString, request);
    QFETCH(bool, highlightOutput);
    QFETCH(QByteArray, expected);

    const quint16 port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));
    QVERIFY(WsjtxUDPReceiver::saveConfigOutputColorCQSpot(highlightOutput));
    // Built after the port and the highlight setting are saved.
    WsjtxUDPReceiver receiver;

    WsjtxEntry entry;
    entry.callsign = QStringLiteral("DL1ABC");
    // NewEntity selects the colours computed in the data function.
    entry.status = DxccStatus::NewEntity;
    entry.decode = cqDecode();

    // Before anyone spoke, requests go nowhere.
    receiver.sendReply(entry);

    Peer program;
    // A valid status makes the program the peer that replies and highlights go to.
    QVERIFY(sync(receiver, program, port));
    if (request == QLatin1String("reply")) {
        receiver.sendReply(entry);
    } else if (request == QLatin1String("highlight")) {
        receiver.sendHighlightCallsign(entry);
    } else if (request == QLatin1String("unknown")) {
        // UnknownStatus has no colour, so the highlight request goes out in the clearing form.
        entry.status = DxccStatus::UnknownStatus;
        receiver.sendHighlightCallsign(entry);
    } else if (request == QLatin1String("clear")) {
        receiver.sendClearHighlightCallsign(entry);
    } else {
        receiver.sendClearAllHighlightCallsign();
    }

    // For the reply rows, exactly one datagram also shows that the request made before any peer
    // was neither held back nor sent later.
    const QByteArrayList got = program.received();
    QCOMPARE(got.size(), expected.isEmpty() ? 0 : 1);
    if (!expected.isEmpty())
        QCOMPARE(got.first().toHex(' '), expected.toHex(' '));
}

void TestWsjtxUDPReceiver::peerChangesOnlyWithValidDatagrams()
{
    const quint16 port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));
    WsjtxUDPReceiver receiver;
    // A status with another magic, whose sender must never become the peer.
    const QByteArray wrongMagic = WsjtxWire().header(1, "WSJT-X", 3, 0xCAFEBABE);
    WsjtxEntry entry;
    entry.decode.message = QStringLiteral("CQ DL1ABC JO62");

    Peer stranger;
    Peer program;
    Peer other;

    // A stranger's datagram does not make it the peer, first or later.
    stranger.send(wrongMagic, port);
    QVERIFY(sync(receiver, program, port));
    // Once the program is the peer, more invalid datagrams from the stranger must not replace it.
    stranger.send(wrongMagic, port);
    stranger.send(wrongMagic, port);
    // Gives the receiver time to read the stranger's datagrams before the reply is sent.
    QTest::qWait(100);
    receiver.sendReply(entry);
    // The program gets exactly one reply and the stranger none.
    QCOMPARE(program.received().size(), 1);
    QCOMPARE(stranger.received(100).size(), 0);

    // The last valid sender is the peer.
    QVERIFY(sync(receiver, other, port));
    // The reply now goes to the other peer only.
    receiver.sendReply(entry);
    QCOMPARE(other.received().size(), 1);
    QCOMPARE(program.received(100).size(), 0);
}

void TestWsjtxUDPReceiver::reloadSettingRebinds()
{
    const quint16 first = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(first));
    WsjtxUDPReceiver receiver;
    Peer program;
    // The program becomes the peer through the first port.
    QVERIFY(sync(receiver, program, first));

    const quint16 second = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(second));
    // Rebinds the socket to the port saved just before.
    receiver.reloadSetting();
    QCOMPARE(socketOf(receiver)->localPort(), second);

    QSignalSpy spy(&receiver, &WsjtxUDPReceiver::statusReceived);
    // Sent to the old port, which no longer listens, so it must never be read.
    program.send(statusDatagram(QStringLiteral("old port")), first);
    QVERIFY(sync(receiver, program, second));
    // Only the sync status on the new port was counted; the one sent to the old port never
    // arrived.
    QCOMPARE(spy.count(), 1);

    // The peer stays what it was.
    WsjtxEntry entry;
    // A default entry still yields a reply, and it goes to the program.
    receiver.sendReply(entry);
    QCOMPARE(program.received().size(), 1);
}

void TestWsjtxUDPReceiver::multicast_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("ttl");
    QTest::addColumn<bool>("joins");

    // An address in the multicast range, joined on the namespace's loopback; each row uses a
    // different TTL so the check can tell the value was set.
    QTest::newRow("group joined on the loopback") << "239.255.45.1" << 3 << true;
    // An empty address, which cannot be joined.
    QTest::newRow("no group address") << "" << 5 << false;
    // A unicast address, not a group.
    QTest::newRow("an address that is no group") << "127.0.0.1" << 1 << false;
    // A host name, which is not taken as an address.
    QTest::newRow("a text that is no address") << "wsjtx.local" << 2 << false;
}

void TestWsjtxUDPReceiver::multicast()
{
    QFETCH(QString, group);
    QFETCH(int, ttl);
    QFETCH(bool, joins);

    const quint16 port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));
    // Joining is on in every row; only the address decides whether it works.
    QVERIFY(WsjtxUDPReceiver::saveConfigMulticastJoin(true));
    QVERIFY(WsjtxUDPReceiver::saveConfigMulticastAddress(group));
    QVERIFY(WsjtxUDPReceiver::saveConfigMulticastTTL(ttl));
    // A forward to the group and this port would come straight back.
    QVERIFY(WsjtxUDPReceiver::saveConfigForwardAddresses(QStringLiteral("%1:%2").arg(group).arg(port)));

    // Rows that join expect the self-forward warning, because the forward names the listening
    // port; rows that cannot join expect the join warning. A row fails if its expected warning is
    // never printed.
    if (joins)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("listening port itself")));
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot join the Multicast address")));
    WsjtxUDPReceiver receiver;
    QUdpSocket *socket = socketOf(receiver);
    QCOMPARE(socket->state(), QAbstractSocket::BoundState);
    // The TTL comes from the saved value whether or not the join worked.
    QCOMPARE(socket->socketOption(QAbstractSocket::MulticastTtlOption).toInt(), ttl);

    // Unicast still reaches the shared port.
    Peer program;
    // Whatever happened with the group, the port still takes unicast datagrams.
    QVERIFY(sync(receiver, program, port));
    if (!joins)
        return;

    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress::AnyIPv4, 0));
    // The datagram to the group goes out on the loopback, the namespace's only interface.
    sender.setMulticastInterface(QNetworkInterface::interfaceFromName(QStringLiteral("lo")));
    QSignalSpy spy(&receiver, &WsjtxUDPReceiver::decodeReceived);
    sender.writeDatagram(decodeDatagram(QStringLiteral("CQ DL1ABC JO62")), QHostAddress(group), port);
    // The decode arrives through the group.
    QVERIFY(spy.wait(5000));
    // Not sent round again: one decode only.
    QTest::qWait(200);
    // Still one after 200 ms: the forward to the group and the listening port was not sent, so
    // nothing came round a second time.
    QCOMPARE(spy.count(), 1);
}

void TestWsjtxUDPReceiver::modePeriodLength_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<float>("seconds");

    // The rows set out the rules by example: FT8, FST4 and MSK144 take 15 s, FT4 7.5 s, FT2 3.8 s,
    // FST4W and WSPR 120 s, and a name containing JT65 takes 60 s.
    QTest::newRow("FT8") << "FT8" << 15.0f;
    // Lower case does not match FT8, and neither does a trailing blank; both fall to 60 s, as does
    // an empty mode.
    QTest::newRow("ft8 (case-sensitive)") << "ft8" << 60.0f;
    QTest::newRow("FST4") << "FST4" << 15.0f;
    QTest::newRow("MSK144") << "MSK144" << 15.0f;
    QTest::newRow("FT4") << "FT4" << 7.5f;
    QTest::newRow("FT2") << "FT2" << 3.8f;
    QTest::newRow("JT4") << "JT4" << 60.0f;
    QTest::newRow("JT9") << "JT9" << 60.0f;
    QTest::newRow("JT9+JT65 (contains JT65)") << "JT9+JT65" << 60.0f;
    QTest::newRow("JT65A (contains JT65)") << "JT65A" << 60.0f;
    QTest::newRow("QRA64") << "QRA64" << 60.0f;
    QTest::newRow("ISCAT") << "ISCAT" << 60.0f;
    QTest::newRow("FST4W") << "FST4W" << 120.0f;
    QTest::newRow("WSPR") << "WSPR" << 120.0f;
    QTest::newRow("FT8 with a blank") << "FT8 " << 60.0f;
    QTest::newRow("empty") << "" << 60.0f;
    QTest::newRow("Q65") << "Q65" << 60.0f;
}

void TestWsjtxUDPReceiver::modePeriodLength()
{
    QFETCH(QString, mode);
    QFETCH(float, seconds);
    // QCOMPARE compares floats fuzzily, so 3.8f and 7.5f match the computed period.
    QCOMPARE(WsjtxUDPReceiver::modePeriodLength(mode), seconds);
}

void TestWsjtxUDPReceiver::contacts_data()
{
    QTest::addColumn<Datagrams>("datagrams");
    QTest::addColumn<QList<int>>("gapsMs");        // before each datagram
    QTest::addColumn<int>("atOnce");               // records out before the last merge window ends
    QTest::addColumn<Records>("expected");         // a subset of each record's columns

    // An invalid QVariant in an expected record means the column must be null.
    const QVariant null;
    LogFields jtdx;
    // Unlike the message test's ID, this one has a space after JTDX; the times are sent as local
    // time.
    jtdx.id = QStringLiteral("JTDX v2.2.159");
    jtdx.timeSpec = 0;
    LogFields ft4;
    ft4.mode = QStringLiteral("FT4");
    LogFields other;
    other.call = QStringLiteral("OK2ABC");
    LogFields silent;
    // Frequency 0, from which no band can be derived.
    silent.freqHz = 0;

    // The record made from the log datagram alone: calls and grids upper-cased, 14,074,500 Hz as
    // 14.0745 MHz with band 20m, the name in ASCII as Jurgen with the original in name_intl, and a
    // submode that is empty but not null.
    const QVariantMap logged{
        {"callsign", "DL1ABC"}, {"mode", "FT8"}, {"submode", ""}, {"freq", 14.0745}, {"band", "20m"},
        {"rst_sent", "-10"}, {"rst_rcvd", "-12"}, {"name", "Jurgen"}, {"name_intl", "Jürgen"},
        {"comment_intl", "tnx fer QSO – 73"}, {"gridsquare", "JO62QM"}, {"operator", "OK1OP"},
        {"station_callsign", "OK1XYZ"}, {"my_gridsquare", "JO70FD"}, {"tx_pwr", "100"},
        {"start_time", QDateTime(QDate(2024, 3, 15), QTime(12, 34, 56), Qt::UTC)},
        {"end_time", QDateTime(QDate(2024, 3, 15), QTime(12, 40, 15), Qt::UTC)},
    };
    // What only the ADIF carries, and the QSL-sent flags it must not bring.
    const QVariantMap fromAdif{{"state", "BY"}, {"srx", 17}, {"qsl_sent", null}, {"lotw_qsl_sent", null},
                               {"eqsl_qsl_sent", null}};
    QVariantMap merged = logged;
    // insert overwrites the keys merged already holds with the ADIF's values.
    merged.insert(fromAdif);

    // The log comes first, so its value wins where both parts carry one: rst_sent stays -10 though
    // the ADIF says -11.
    QTest::newRow("QSO logged, then its ADIF 200 ms later")
        << Datagrams{logDatagram(LogFields()), adifDatagram(wsjtxAdif("DL1ABC", "<mode:3>FT8 "))}
        << QList<int>{0, 200} << 0 << Records{merged};

    // The same parts, with the ADIF first; the three changes below follow from that order.
    QVariantMap adifFirst = merged;
    adifFirst.insert("rst_sent", "-11");   // the first part's value stays
    adifFirst.insert("gridsquare", "JO62");
    adifFirst.insert("submode", null);      // an empty text fills nothing
    QTest::newRow("ADIF first, then the QSO logged")
        << Datagrams{adifDatagram(wsjtxAdif("DL1ABC", "<mode:3>FT8 ")), logDatagram(LogFields())}
        << QList<int>{0, 200} << 0 << Records{adifFirst};

    // The ADIF names the mode MFSK with submode FT4, and the record takes both, even though the
    // log came first with FT4 as its mode.
    QVariantMap ft4Merged = merged;
    ft4Merged.insert("mode", "MFSK");
    ft4Merged.insert("submode", "FT4");
    QTest::newRow("FT4 as MFSK with a submode")
        << Datagrams{logDatagram(ft4), adifDatagram(wsjtxAdif("DL1ABC", "<mode:4>MFSK <submode:3>FT4 "))}
        << QList<int>{0, 100} << 0 << Records{ft4Merged};

    // A second log for another call, sent at once: the first contact leaves when the second
    // arrives (atOnce 1), and the second leaves after the window.
    QVariantMap otherCall = logged;
    otherCall.insert("callsign", "OK2ABC");
    QTest::newRow("another callsign sends the pending contact at once")
        << Datagrams{logDatagram(LogFields()), logDatagram(other)} << QList<int>{0, 0} << 1
        << Records{logged, otherCall};

    // Without a band it could never be found again as a duplicate: refused.
    QTest::newRow("no frequency, no band") << Datagrams{logDatagram(silent)} << QList<int>{0} << 0 << Records{};

    // A JTDX log sent in local time gives the same UTC times as the UTC default.
    QVariantMap jtdxTimes = logged;
    QTest::newRow("JTDX times are UTC") << Datagrams{logDatagram(jtdx)} << QList<int>{0} << 0 << Records{jtdxTimes};

    // No contact: refused (the refusals have a test of their own with the log).
    QTest::newRow("ADIF without a record") << Datagrams{adifDatagram("<adif_ver:5>3.1.0 <EOH>")} << QList<int>{0}
                                           << 0 << Records{};

    // Values longer than their fields hold, as the file import holds them: cut, or the record
    // refused for a key value.
    const auto letters = [](int length) {
        // Cycles through A to Z: letters(28) is the alphabet followed by "AB".
        QString text;
        while (text.size() < length)
            text += QChar(char16_t(u'A' + text.size() % 26));
        return text;
    };
    // The name is 2,000 letters long; the record holds its first 1,024 in both name and name_intl.
    LogFields longName;
    longName.name = letters(2000);
    QVariantMap cutName = logged;
    cutName.insert("name", letters(1024));
    cutName.insert("name_intl", letters(1024));
    QTest::newRow("QSO logged with a name of 2,000 characters") << Datagrams{logDatagram(longName)} << QList<int>{0}
                                                                << 0 << Records{cutName};
    // Only the ADIF carries the county: 1,000 letters come back as the first 64, next to the call
    // and the state.
    const QVariantMap cutCounty{{"callsign", "DL1ABC"}, {"cnty", letters(64)}, {"state", "BY"}};
    QTest::newRow("ADIF with a county of 1,000 characters")
        << Datagrams{adifDatagram(wsjtxAdif("DL1ABC", QStringLiteral("<mode:3>FT8 <cnty:1000>%1 ").arg(letters(1000))))}
        << QList<int>{0} << 0 << Records{cutCounty};
    // A submode of 33 letters is not cut; the whole record is refused.
    QTest::newRow("ADIF with a submode of 33 characters")
        << Datagrams{adifDatagram(wsjtxAdif("DL1ABC", QStringLiteral("<mode:3>FT8 <submode:33>%1 ").arg(letters(33))))}
        << QList<int>{0} << 0 << Records{};
}

void TestWsjtxUDPReceiver::contacts()
{
    QFETCH(Datagrams, datagrams);
    QFETCH(QList<int>, gapsMs);
    QFETCH(int, atOnce);
    QFETCH(Records, expected);

    const quint16 port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));
    WsjtxUDPReceiver receiver;
    QElapsedTimer clock;
    QList<qint64> emittedAt;
    QList<QSqlRecord> records;
    // Notes when each contact leaves, measured on the same clock as the sends.
    connect(&receiver, &WsjtxUDPReceiver::addContact, this, [&](const QSqlRecord &record) {
        emittedAt << clock.elapsed();
        records << record;
    });

    Peer program;
    clock.start();
    qint64 lastSent = 0;
    for (int i = 0; i < datagrams.size(); ++i) {
        // A gap of 0 sends right after the previous datagram.
        if (gapsMs.at(i) > 0)
            QTest::qWait(gapsMs.at(i));
        // The time of the last send, the earliest moment the last merge window can start.
        lastSent = clock.elapsed();
        program.send(datagrams.at(i), port);
    }
    // Waits up to 5 s for the expected count; with no record expected it passes at once.
    QTRY_COMPARE_WITH_TIMEOUT(records.size(), expected.size(), 5000);
    // 700 ms is longer than the 500 ms window, so a late, extra or wrongly accepted record shows
    // up before the count is checked again.
    QTest::qWait(700);
    QCOMPARE(records.size(), expected.size());

    for (int i = 0; i < records.size(); ++i) {
        if (i < atOnce) {
            // Sent with the part that came after it, not held for the merge interval: the record
            // held after it leaves a merge interval later (coarse timers may fire 5 % early).
            QVERIFY(records.size() > atOnce);
            // 475 ms is the 500 ms interval less the 5 % a coarse timer may fire early.
            QVERIFY2(emittedAt.at(atOnce) - emittedAt.at(i) >= 475,
                     qPrintable(QString::number(emittedAt.at(atOnce) - emittedAt.at(i))));
        } else {
            // 500 ms after the last part arrived, and so after it was sent.
            QVERIFY2(emittedAt.at(i) >= lastSent + 500, qPrintable(QString::number(emittedAt.at(i) - lastSent)));
        }
        // The record must not carry an id column.
        QVERIFY(!records.at(i).contains(QStringLiteral("id")));
        const QVariantMap &fields = expected.at(i);
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            const QVariant actual = records.at(i).value(it.key());
            // An invalid expected value requires null.
            if (!it.value().isValid()) {
                QVERIFY2(actual.isNull(), qPrintable(it.key() + QLatin1String(": ") + actual.toString()));
                continue;
            }
            // Any other expected value requires a non-null value.
            QVERIFY2(!actual.isNull(), qPrintable(it.key()));
            if (it.value().typeId() == QMetaType::QDateTime) {
                // Same clock values and UTC, not only the same instant.
                const QDateTime time = actual.toDateTime();
                QCOMPARE(time.timeSpec(), Qt::UTC);
                // Whole seconds since the epoch are compared once the kind has been checked.
                QCOMPARE(time.toSecsSinceEpoch(), it.value().toDateTime().toSecsSinceEpoch());
                continue;
            }
            // Both sides go through QString::number, so the text "14.074500" and the double
            // 14.0745 both become "14.0745".
            if (it.value().typeId() == QMetaType::Double) {
                // The ADIF reader leaves a frequency as its text.
                QCOMPARE(it.key() + QLatin1Char('=') + QString::number(actual.toDouble()),
                         it.key() + QLatin1Char('=') + QString::number(it.value().toDouble()));
                continue;
            }
            // The key goes into both sides so a failing comparison names its column.
            QCOMPARE(it.key() + QLatin1Char('=') + actual.toString(),
                     it.key() + QLatin1Char('=') + it.value().toString());
        }
    }
}

void TestWsjtxUDPReceiver::flushSendsThePendingContactAtOnce()
{
    const quint16 port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));
    WsjtxUDPReceiver receiver;
    QSignalSpy spy(&receiver, &WsjtxUDPReceiver::addContact);

    // Nothing waits: nothing leaves.
    receiver.flushPendingContact();
    QCOMPARE(spy.count(), 0);

    Peer program;
    program.send(logDatagram(LogFields()), port);
    // Once sync is answered, the log has been read and its contact is pending.
    QVERIFY(sync(receiver, program, port));
    // The contact is held for the merge window, so nothing has been sent yet.
    QCOMPARE(spy.count(), 0);
    receiver.flushPendingContact();
    // The flush emits before it returns, without running the event loop.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().at(0).value<QSqlRecord>().value("callsign").toString(), QStringLiteral("DL1ABC"));
    QTest::qWait(700);
    // Nothing more after the 500 ms window has passed: the flushed contact is no longer pending.
    QCOMPARE(spy.count(), 1);
}

void TestWsjtxUDPReceiver::destructionDropsThePendingContact()
{
    const quint16 port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));
    int count = 0;
    {
        // The receiver lives only inside this block.
        WsjtxUDPReceiver receiver;
        connect(&receiver, &WsjtxUDPReceiver::addContact, this, [&count] { ++count; });
        Peer program;
        program.send(logDatagram(LogFields()), port);
        // The log has been read, so its contact is pending when the block ends and the receiver is
        // destroyed.
        QVERIFY(sync(receiver, program, port));
    }
    QTest::qWait(700);
    // The pending contact is emitted neither by the destruction nor by any timer afterwards.
    QCOMPARE(count, 0);
}

void TestWsjtxUDPReceiver::replayTool()
{
    const quint16 port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));
    WsjtxUDPReceiver receiver;
    QSignalSpy statuses(&receiver, &WsjtxUDPReceiver::statusReceived);
    QSignalSpy decodes(&receiver, &WsjtxUDPReceiver::decodeReceived);
    QSignalSpy contacts(&receiver, &WsjtxUDPReceiver::addContact);

    QProcess tool;
    // Runs the replay script from the source tree against the receiver's port at speed 30.
    tool.start(QStringLiteral("python3"), {QStringLiteral(TUVO_SOURCE_DIR "/tools/wsjtx-replay.py"),
                                           QStringLiteral("--port"), QString::number(port),
                                           QStringLiteral("--speed"), QStringLiteral("30")});
    // Allows up to 20 s for the script to end.
    QTRY_VERIFY_WITH_TIMEOUT(tool.state() == QProcess::NotRunning, 20000);
    QCOMPARE(tool.exitCode(), 0);
    // The contact may already have arrived before the wait starts, so a count of 1 also passes.
    QVERIFY(contacts.wait(3000) || contacts.count() == 1);
    QTest::qWait(200);

    // The counts the script's replay must yield: 8 statuses, 12 decodes and one contact.
    QCOMPARE(statuses.count(), 8);
    QCOMPARE(decodes.count(), 12);
    QCOMPARE(contacts.count(), 1);
    const QSqlRecord contact = contacts.first().at(0).value<QSqlRecord>();
    QCOMPARE(contact.value("callsign").toString(), QStringLiteral("DL1ABC"));
    QCOMPARE(contact.value("band").toString(), QStringLiteral("20m"));
    QCOMPARE(contact.value("station_callsign").toString(), QStringLiteral("OK1TUV"));
    const QDateTime start = contact.value("start_time").toDateTime();
    // The start time must lie within 120 s of the current UTC time.
    QVERIFY(qAbs(start.secsTo(QDateTime::currentDateTimeUtc())) < 120);
}

int main(int argc, char *argv[])
{
    QString why;
    // The namespace and loopback multicast are set up before any socket or application exists; on
    // failure the run stops with exit code 1 and the reason.
    if (!enterPrivateNetwork(&why) || !enableLoopbackMulticast(&why)) {
        qCritical("cannot make a private network with multicast: %s", qPrintable(why));
        return 1;
    }
    // The application object is created only after the network is in place.
    QGuiApplication app(argc, argv);
    TestWsjtxUDPReceiver tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_wsjtxudpreceiver.moc"
