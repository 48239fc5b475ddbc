// The TCI driver against a WebSocket server on 127.0.0.1 that plays the SDR program: it
// sends the start-up messages and scripted notifications and records every command frame.

#include <functional>
#include <memory>

#include <QColor>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/data.h"
#include "data/dxspot.h"
#include "rig/drivers/tcirigdrv.h"
#include "rig/righelpers.h"

using namespace RigTest;

using ProfileEdit = std::function<void(RigProfile &)>;
using TciAction = std::function<void(TCIRigDrv &)>;
// Registers the two std::function aliases with Qt's meta-type system. Without this,
// addColumn<ProfileEdit> and QFETCH could not carry the per-row profile edit and driver action
// through the QTest data tables.
Q_DECLARE_METATYPE(ProfileEdit)
Q_DECLARE_METATYPE(TciAction)

namespace {

// The modulation list the server announces when a test asks for nothing else: eleven entries,
// which nothingBeforeReady checks through getAvailableModes().size(). Rows that need FT4, FT2 or
// FT8 append them to this string.
const QString standardModulations = QStringLiteral("AM,SAM,DSB,LSB,USB,CW,NFM,DIGL,DIGU,WFM,DRM");
// The nine frames the driver sends for sendState, in this order. fence relies on
// "CW_MACROS_SPEED;" being the last of them, and throughTheWorker compares the worker's first
// frames against the whole list, so adding, removing or reordering a query means changing both.
const QStringList stateQueries{"VFO:0,0;",         "MODULATION:0;", "DRIVE:0;",        "RIT_OFFSET:0;",
                               "RIT_ENABLE:0;",    "XIT_OFFSET:0;", "XIT_ENABLE:0;",   "SPLIT_ENABLE:0;",
                               "CW_MACROS_SPEED;"};

// The SDR program's side: one client at a time.
class TciTestServer : public QObject
{
public:
    // Listens as a plain, unencrypted WebSocket server. The name "tci" is only the server name
    // passed to QWebSocketServer.
    TciTestServer()
        : server(QStringLiteral("tci"), QWebSocketServer::NonSecureMode)
    {
        // Each new connection replaces client, so only the most recent socket is followed. Every
        // text message from it is appended to frames in the order it arrives.
        connect(&server, &QWebSocketServer::newConnection, this, [this] {
            client = server.nextPendingConnection();
            connect(client, &QWebSocket::textMessageReceived, this, [this](const QString &text) { frames << text; });
        });
    }
    // QPointer turns null once the socket is deleted, so the check skips a socket that no longer
    // exists; abort drops the connection without a closing handshake.
    ~TciTestServer() override
    {
        if (client)
            client->abort();
    }

    bool listen() { return server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }
    // True from the first connection until the socket object is deleted, because QPointer clears
    // itself then.
    bool hasClient() const { return client != nullptr; }
    // A client must be connected: client is dereferenced unchecked. flush writes the frame at
    // once, so consecutive sends reach the driver in call order without waiting for this side's
    // event loop.
    void send(const QString &text)
    {
        client->sendTextMessage(text);
        client->flush();
    }
    // The start-up of a TCI server, in three messages.
    void start(const QString &modulations = standardModulations)
    {
        // The order matters. nothingBeforeReady shows that the driver already knows the modulation
        // list after the first two messages but only reports rigIsReady after "ready;".
        send(QStringLiteral("protocol:ExpertSDR3,1.8;"));
        send(QStringLiteral("modulations_list:%1;").arg(modulations));
        send(QStringLiteral("ready;"));
    }

    QWebSocketServer server;
    QPointer<QWebSocket> client;
    // Every text frame the driver has sent, including the state queries that fence later trims
    // off; tests clear it to start counting from a known point.
    QStringList frames;
};

// Builds a profile aimed at the test server. The model number picks the transceiver index model-1
// used in frames, so model 2 produces "VFO:1,...".
RigProfile tciProfile(quint16 port, int model = 1)
{
    RigProfile profile;
    profile.profile_name = QStringLiteral("tci");
    profile.driver = Rig::TCI_DRIVER;
    profile.model = model;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = port;
    profile.assigned_cw_key = QStringLiteral(" ");
    // Every get and sync switch starts on, so a data row's ProfileEdit can clear exactly one
    // switch and see that switch's effect alone.
    profile.get_freq = profile.get_mode = profile.get_vfo = profile.get_pwr = true;
    profile.get_rit = profile.get_xit = profile.get_ptt = profile.get_key_speed = true;
    profile.key_speed_sync = profile.get_split = profile.dxspot2rig = true;
    return profile;
}

// Sends the messages and waits until the driver has handled them: the key speed that follows
// them comes back last. The marker's own line is dropped.
bool deliver(TciTestServer &server, DriverEventLog &log, const QStringList &messages)
{
    // Sends the messages and then a key-speed marker. The driver handles messages in arrival order
    // and reports key speed whatever the switches (see "key speed whatever the switches"). Seeing
    // keySpeedChanged(987) therefore means every earlier message has been handled. No data row
    // uses 987.
    for (const QString &message : messages)
        server.send(message);
    server.send(QStringLiteral("cw_macros_speed:987;"));
    const QString marker = QStringLiteral("keySpeedChanged(987)");
    // Gives up after 5000 ms and returns false, which callers turn into a test failure through
    // QVERIFY.
    if (!QTest::qWaitFor([&] { return log.lines.contains(marker); }, 5000))
        return false;
    // Removes the marker so that log.lines can be compared directly with a row's expected signals;
    // removeAll also drops any earlier 987 line.
    log.lines.removeAll(marker);
    return true;
}

// Waits until the driver's frames so far have reached the server: sendState's nine queries
// come last. They are dropped from the frames.
bool fence(TciTestServer &server, TCIRigDrv &driver)
{
    // Counts the frames already received before asking for the state. The wait ends only when at
    // least nine more have arrived and the newest is the last state query. Frames on one socket
    // keep their order, so every frame the action sent before sendState is in by then.
    const qsizetype before = server.frames.size();
    driver.sendState();
    if (!QTest::qWaitFor([&] { return server.frames.size() >= before + stateQueries.size()
                                      && server.frames.last() == stateQueries.last(); },
                         5000))
        return false;
    // Cuts the nine query frames off the end. Example: two frames from the action plus nine
    // queries gives eleven, resized back to the two. This assumes the queries are the final nine
    // frames.
    server.frames.resize(server.frames.size() - stateQueries.size());
    return true;
}

// Keeps a driver and the event log watching it together. Members are destroyed in reverse order,
// so the log goes before the driver it points to.
struct ConnectedDriver
{
    std::unique_ptr<TCIRigDrv> driver;
    std::unique_ptr<DriverEventLog> log;
};

// Creates and opens a driver, waits for the socket, plays the start-up messages and waits for
// exactly one rigIsReady. On any timeout it returns an empty ConnectedDriver whose null driver
// callers check with QVERIFY.
ConnectedDriver connectedDriver(TciTestServer &server, const RigProfile &profile,
                                const QString &modulations = standardModulations)
{
    ConnectedDriver connected;
    connected.driver = std::make_unique<TCIRigDrv>(profile);
    connected.log = std::make_unique<DriverEventLog>(connected.driver.get());
    connected.driver->open();
    if (!QTest::qWaitFor([&] { return server.hasClient(); }, 5000))
        return {};
    server.start(modulations);
    if (!QTest::qWaitFor([&] { return connected.log->count(QStringLiteral("rigIsReady")) == 1; }, 5000))
        return {};
    // Clears the log so rigIsReady and any other start-up signals do not appear in a test's
    // expected list.
    connected.log->clear();
    return connected;
}

// Opens the worker's rig on the server, which starts as a TCI server does, and waits until the
// rig is connected.
bool openThroughWorker(TciTestServer &server, RigOnThread &worker, RigEventLog &log,
                       const QString &modulations = standardModulations)
{
    // Unlike connectedDriver, this waits for the worker rig's rigConnected signal instead of the
    // driver's rigIsReady. It returns false when either five-second wait times out.
    worker.rig->open();
    if (!QTest::qWaitFor([&] { return server.hasClient(); }, 5000))
        return false;
    server.start(modulations);
    return QTest::qWaitFor([&] { return log.count(QStringLiteral("rigConnected")) == 1; }, 5000);
}

// Builds the colour field expected in a SPOT frame: the colour statusToColor gives for this status
// and dupe flag, written as the decimal number of its QColor::rgba() value.
QString spotColor(DxccStatus status, bool dupe)
{
    return QString::number(Data::statusToColor(status, dupe, QColor(187, 194, 195, 255)).rgba());
}

// The frequency is given in MHz, while the SPOT frame carries whole hertz: 14.0255 becomes
// 14025500 in the expected frame.
DxSpot spot(const QString &callsign, double freqMHz, BandPlan::BandPlanMode bandMode, DxccStatus status, quint64 dupes)
{
    DxSpot s;
    s.callsign = callsign;
    s.freq = freqMHz;
    s.bandPlanMode = bandMode;
    s.status = status;
    s.dupeCount = dupes;
    // As the window hands a spot to the rig: with the colour of its status.
    return Rig::withStatusColor(s);
}

// Stores the colour of a new entity and rebuilds the colour table, as Save in the settings does.
void setNewEntityColour(const QColor &colour)
{
    // QVERIFY inside a helper returns only from this helper on failure; the caller keeps running,
    // but the test is still marked failed. The colour is stored as an #AARRGGBB string.
    QVERIFY(LogParam::setQSOStatusColors({{QStringLiteral("newEntity"), colour.name(QColor::HexArgb)}}));
    Data::reloadQsoStatusColors();
}

// Keeps only the spot frames, in their original order, so the state queries and other frames sent
// by the worker do not disturb the comparison.
QStringList spotFrames(const QStringList &frames)
{
    QStringList spots;
    for (const QString &frame : frames)
        if (frame.startsWith(QLatin1String("SPOT:")))
            spots << frame;
    return spots;
}

} // namespace

// Each *_data slot fills the table for the slot of the same name, which QTest then runs once per
// row.
class TestTciRigDrv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void driverTableRow();
    void nothingBeforeReady();
    void outgoing_data();
    void outgoing();
    void incoming_data();
    void incoming();
    void throughTheWorker();
    void refusedConnection();
    void modeListReadFromAnotherThread();
    void spotColourFromTheWindow_data();
    void spotColourFromTheWindow();

private:
    // One test database serves the whole run; it is created in initTestCase and released in
    // cleanupTestCase.
    std::unique_ptr<TestDatabase> m_db;
};

void TestTciRigDrv::initTestCase()
{
    // If the database is not valid, the whole run fails here before any test. registerMetaTypes
    // runs once, before every test slot.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
}

void TestTciRigDrv::cleanupTestCase()
{
    m_db.reset();
}

void TestTciRigDrv::driverTableRow()
{
    // Four models whose names count from 0 while their numbers count from 1, matching the index
    // model-1 that tciProfile's model turns into.
    Rig rig;
    QCOMPARE(rig.getModelList(Rig::TCI_DRIVER),
             (Rig::ModelList{{1, "Rig 0"}, {2, "Rig 1"}, {3, "Rig 2"}, {4, "Rig 3"}}));
    // There are no PTT types to choose from for this driver.
    QVERIFY(rig.getPTTTypeList(Rig::TCI_DRIVER).isEmpty());
    const RigCaps caps = rig.getRigCaps(Rig::TCI_DRIVER, 3);
    const QList<bool> flags{caps.canGetFreq,   caps.canGetMode,    caps.canGetVFO,   caps.canGetPWR,
                            caps.canGetRIT,    caps.canGetXIT,     caps.canGetPTT,   caps.canGetKeySpeed,
                            caps.canSendMorse, caps.isNetworkOnly, caps.needPolling, caps.canProcessDXSpot,
                            caps.needCIVAddr,  caps.canGetSplit};
    // The flags must line up with the list above: every capability is true except needPolling and
    // needCIVAddr. The serial values below are still reported, although isNetworkOnly is true.
    QCOMPARE(flags, (QList<bool>{true, true, true, true, true, true, true, true, true, true, false, true, false,
                                 true}));
    QCOMPARE(caps.serialDataBits, 8);
    QCOMPARE(caps.serialStopBits, 1);
}

void TestTciRigDrv::nothingBeforeReady()
{
    TciTestServer server;
    QVERIFY(server.listen());
    TCIRigDrv driver(tciProfile(server.port()));
    DriverEventLog log(&driver);
    QVERIFY(driver.open());
    QTRY_VERIFY(server.hasClient());
    // Only two of the three start-up messages are sent, so the driver has the protocol and the
    // modulation list but has not seen "ready;".
    server.send(QStringLiteral("protocol:ExpertSDR3,1.8;"));
    server.send(QStringLiteral("modulations_list:%1;").arg(standardModulations));
    // An empty message list still passes the marker, so key speed is reported even before
    // "ready;".
    QVERIFY(deliver(server, log, {}));

    // Every command from here to sendState is issued while the driver is not yet ready.
    driver.setFrequency(14074000);
    driver.setFrequency(VFO2, 14080000);
    driver.setMode(QStringLiteral("SSB"), QStringLiteral("USB"), true);
    driver.setPTT(true);
    driver.setSplit(true);
    driver.setKeySpeed(25);
    driver.sendMorse(QStringLiteral("CQ"));
    driver.stopMorse();
    driver.sendState();
    // The modulation list is already available before ready: all eleven standard entries.
    QCOMPARE(driver.getAvailableModes().size(), 11);

    // Dropped, not delayed: after "ready" only what is asked from then on goes out.
    QVERIFY(deliver(server, log, {QStringLiteral("ready;")}));
    // None of the earlier commands produced a signal, and the marker was removed, so only
    // rigIsReady remains.
    QCOMPARE(log.lines, QStringList{"rigIsReady"});
    // fence's own sendState goes out after ready; an empty remainder proves that none of the
    // earlier commands were queued and sent later.
    QVERIFY(fence(server, driver));
    QCOMPARE(server.frames, QStringList{});
}

void TestTciRigDrv::outgoing_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("modulations");
    QTest::addColumn<QStringList>("notifications");
    QTest::addColumn<ProfileEdit>("edit");
    QTest::addColumn<TciAction>("action");
    QTest::addColumn<QStringList>("frames");

    // asIs leaves the profile unchanged. noData lacks DIGU and DIGL, so rows using it show where
    // the data fallbacks end.
    const ProfileEdit asIs = [](RigProfile &) {};
    const QString noData = QStringLiteral("AM,LSB,USB,CW,NFM");
    // Wraps a setMode call with Latin-1 mode, submode and data-flag values so each mode row fits
    // on one line.
    const auto mode = [](const char *m, const char *sub, bool digi) {
        return TciAction([=](TCIRigDrv &d) { d.setMode(QString::fromLatin1(m), QString::fromLatin1(sub), digi); });
    };

    // The fraction is cut, not rounded: 14074000.7 becomes 14074000, where rounding would have
    // given 14074001.
    QTest::newRow("frequency cut to whole Hz")
        << 1 << standardModulations << QStringList{} << asIs
        << TciAction([](TCIRigDrv &d) { d.setFrequency(14074000.7); }) << QStringList{"VFO:0,0,14074000;"};
    // Before the server reports a frequency, the same frequency requested twice goes out twice;
    // requests are not compared with each other.
    QTest::newRow("same frequency again before the report")
        << 1 << standardModulations << QStringList{} << asIs << TciAction([](TCIRigDrv &d) {
               d.setFrequency(14074000.7);
               d.setFrequency(14074000.2);
           })
        << QStringList{"VFO:0,0,14074000;", "VFO:0,0,14074000;"};
    // Once the server has reported 14074000, a request that cuts to the same whole hertz sends
    // nothing.
    QTest::newRow("same frequency after the report: nothing")
        << 1 << standardModulations << QStringList{"vfo:0,0,14074000;"} << asIs
        << TciAction([](TCIRigDrv &d) { d.setFrequency(14074000.2); }) << QStringList{};
    // Model 2 gives transceiver index 1, and VFO2 gives channel 1.
    QTest::newRow("TX frequency on model 2")
        << 2 << standardModulations << QStringList{} << asIs
        << TciAction([](TCIRigDrv &d) { d.setFrequency(VFO2, 14080000); }) << QStringList{"VFO:1,1,14080000;"};
    // Model 4 gives index 3, and VFO1 gives channel 0.
    QTest::newRow("VFO1 on model 4") << 4 << standardModulations << QStringList{} << asIs
                                     << TciAction([](TCIRigDrv &d) { d.setFrequency(VFO1, 7000000); })
                                     << QStringList{"VFO:3,0,7000000;"};
    QTest::newRow("frequency switch off") << 1 << standardModulations << QStringList{}
                                          << ProfileEdit([](RigProfile &p) { p.get_freq = false; })
                                          << TciAction([](TCIRigDrv &d) {
                                                 d.setFrequency(7000000);
                                                 d.setFrequency(VFO2, 7000000);
                                             })
                                          << QStringList{};
    // With the data flag, a USB sideband maps to DIGU when the server lists DIGU.
    QTest::newRow("data USB listed") << 1 << standardModulations << QStringList{} << asIs << mode("SSB", "USB", true)
                                     << QStringList{"MODULATION:0,DIGU;"};
    QTest::newRow("data LSB listed") << 1 << standardModulations << QStringList{} << asIs << mode("SSB", "LSB", true)
                                     << QStringList{"MODULATION:0,DIGL;"};
    // Without DIGU in the list, the data flag falls back to the plain sideband.
    QTest::newRow("data USB not listed: USB") << 1 << noData << QStringList{} << asIs << mode("SSB", "USB", true)
                                              << QStringList{"MODULATION:0,USB;"};
    QTest::newRow("plain LSB") << 1 << standardModulations << QStringList{} << asIs << mode("SSB", "LSB", false)
                               << QStringList{"MODULATION:0,LSB;"};
    // Appending ",FT4" adds FT4 to the list; the next row shows DIGU taking its place when FT4 is
    // not listed.
    QTest::newRow("FT4 listed") << 1 << standardModulations + ",FT4" << QStringList{} << asIs
                                << mode("MFSK", "FT4", false) << QStringList{"MODULATION:0,FT4;"};
    QTest::newRow("FT4 not listed: DIGU") << 1 << standardModulations << QStringList{} << asIs
                                          << mode("MFSK", "FT4", false) << QStringList{"MODULATION:0,DIGU;"};
    QTest::newRow("FT2 listed") << 1 << standardModulations + ",FT2" << QStringList{} << asIs
                                << mode("MFSK", "FT2", false) << QStringList{"MODULATION:0,FT2;"};
    // An MFSK submode with no modulation of its own, under noData, ends at USB.
    QTest::newRow("other MFSK: fallback") << 1 << noData << QStringList{} << asIs << mode("MFSK", "JS8", false)
                                          << QStringList{"MODULATION:0,USB;"};
    QTest::newRow("FT8 listed") << 1 << standardModulations + ",FT8" << QStringList{} << asIs
                                << mode("FT8", "", true) << QStringList{"MODULATION:0,FT8;"};
    // With neither FT8 nor DIGU listed, FT8 is sent as USB.
    QTest::newRow("FT8 without FT8 or DIGU: USB")
        << 1 << noData << QStringList{} << asIs << mode("FT8", "", true) << QStringList{"MODULATION:0,USB;"};
    QTest::newRow("FM") << 1 << standardModulations << QStringList{} << asIs << mode("FM", "", false)
                        << QStringList{"MODULATION:0,NFM;"};
    QTest::newRow("AM and CW") << 1 << standardModulations << QStringList{} << asIs << TciAction([](TCIRigDrv &d) {
        d.setMode(QStringLiteral("AM"), QString(), false);
        d.setMode(QStringLiteral("CW"), QString(), false);
    }) << QStringList{"MODULATION:0,AM;", "MODULATION:0,CW;"};
    // RTTY has no mapping and produces no frame at all.
    QTest::newRow("RTTY: nothing") << 1 << standardModulations << QStringList{} << asIs << mode("RTTY", "", false)
                                   << QStringList{};
    QTest::newRow("data SSB without sideband: nothing")
        << 1 << standardModulations << QStringList{} << asIs << mode("SSB", "", true) << QStringList{};
    QTest::newRow("SSB without sideband: nothing")
        << 1 << standardModulations << QStringList{} << asIs << mode("SSB", "", false) << QStringList{};
    // setRawMode is compared with the modulation the server last reported, and an exact match
    // sends nothing.
    QTest::newRow("the reported modulation again: nothing")
        << 1 << standardModulations << QStringList{"modulation:0,USB;"} << asIs
        << TciAction([](TCIRigDrv &d) { d.setRawMode(QStringLiteral("USB")); }) << QStringList{};
    // The comparison is exact: a reported "usb" does not match "USB", so the frame still goes out.
    QTest::newRow("modulation compared case-sensitively")
        << 1 << standardModulations << QStringList{"modulation:0,usb;"} << asIs
        << TciAction([](TCIRigDrv &d) { d.setRawMode(QStringLiteral("USB")); })
        << QStringList{"MODULATION:0,USB;"};
    QTest::newRow("mode switch off") << 1 << standardModulations << QStringList{}
                                     << ProfileEdit([](RigProfile &p) { p.get_mode = false; })
                                     << mode("SSB", "USB", false) << QStringList{};
    QTest::newRow("PTT and split") << 1 << standardModulations << QStringList{} << asIs << TciAction([](TCIRigDrv &d) {
        d.setPTT(true);
        d.setPTT(false);
        d.setSplit(true);
    }) << QStringList{"TRX:0,true;", "TRX:0,false;", "SPLIT_ENABLE:0,true;"};
    // Model 3 is chosen on purpose: neither key-speed frame carries a transceiver index, and one
    // speed produces both the keyer and the macros commands.
    QTest::newRow("key speed: two commands without index")
        << 3 << standardModulations << QStringList{} << asIs << TciAction([](TCIRigDrv &d) { d.setKeySpeed(25); })
        << QStringList{"CW_KEYER_SPEED:25;", "CW_MACROS_SPEED:25;"};
    // syncKeySpeed sends nothing unless both key_speed_sync and get_key_speed are on; this row and
    // the next clear one each.
    QTest::newRow("synchronised key speed needs the key speed switch too")
        << 1 << standardModulations << QStringList{} << ProfileEdit([](RigProfile &p) { p.get_key_speed = false; })
        << TciAction([](TCIRigDrv &d) { d.syncKeySpeed(25); }) << QStringList{};
    QTest::newRow("no synchronisation asked")
        << 1 << standardModulations << QStringList{} << ProfileEdit([](RigProfile &p) { p.key_speed_sync = false; })
        << TciAction([](TCIRigDrv &d) { d.syncKeySpeed(25); }) << QStringList{};
    // While receive-only, PTT, split, key speed, CW text and CW stop all send nothing, yet the
    // frequency change still goes out.
    QTest::newRow("receive only refuses what transmits")
        << 1 << standardModulations << QStringList{"receive_only:true;"} << asIs << TciAction([](TCIRigDrv &d) {
               d.setPTT(true);
               d.setSplit(true);
               d.setKeySpeed(25);
               d.sendMorse(QStringLiteral("CQ"));
               d.stopMorse();
               d.setFrequency(7000000);
           })
        << QStringList{"VFO:0,0,7000000;"};
    // Whatever "TRUE" set, the later "false" leaves PTT allowed again.
    QTest::newRow("receive only lifted again")
        << 1 << standardModulations << QStringList{"receive_only:TRUE;", "receive_only:false;"} << asIs
        << TciAction([](TCIRigDrv &d) { d.setPTT(true); }) << QStringList{"TRX:0,true;"};
    QTest::newRow("CW text") << 1 << standardModulations << QStringList{} << asIs
                             << TciAction([](TCIRigDrv &d) { d.sendMorse(QStringLiteral("CQ TEST")); })
                             << QStringList{"CW_MACROS:0,CQ TEST;"};
    // The ';' is removed from the text, so "CQ;TRX:0,true" stays one CW_MACROS frame and cannot
    // become a second TRX command.
    QTest::newRow("CW text holding ';' stays one command")
        << 1 << standardModulations << QStringList{} << asIs
        << TciAction([](TCIRigDrv &d) { d.sendMorse(QStringLiteral("CQ;TRX:0,true")); })
        << QStringList{"CW_MACROS:0,CQTRX:0,true;"};
    QTest::newRow("empty CW text: nothing") << 1 << standardModulations << QStringList{} << asIs
                                            << TciAction([](TCIRigDrv &d) { d.sendMorse(QString()); })
                                            << QStringList{};
    // The stop command carries no transceiver index, even on model 2.
    QTest::newRow("stop CW") << 2 << standardModulations << QStringList{} << asIs
                             << TciAction([](TCIRigDrv &d) { d.stopMorse(); }) << QStringList{"CW_MACROS_STOP;"};
    // A SPOT frame reads callsign, modulation, hertz, colour, callsign. A dupeCount of 1 selects
    // the dupe colour even for a new entity.
    QTest::newRow("dupe spot: the dupe colour whatever the status")
        << 1 << standardModulations << QStringList{} << asIs << TciAction([](TCIRigDrv &d) {
               d.sendDXSpot(spot(QStringLiteral("DL1ABC"), 14.0255, BandPlan::BAND_MODE_CW, DxccStatus::NewEntity, 1));
           })
        << QStringList{"SPOT:DL1ABC,CW,14025500," + spotColor(DxccStatus::NewEntity, true) + ",DL1ABC;"};
    // An FT8 band mode is sent as DIGU, and 7.074 MHz becomes 7074000.
    QTest::newRow("spot of a new entity")
        << 1 << standardModulations << QStringList{} << asIs << TciAction([](TCIRigDrv &d) {
               d.sendDXSpot(spot(QStringLiteral("K1ABC"), 7.074, BandPlan::BAND_MODE_FT8, DxccStatus::NewEntity, 0));
           })
        << QStringList{"SPOT:K1ABC,DIGU,7074000," + spotColor(DxccStatus::NewEntity, false) + ",K1ABC;"};
    // A phone band mode leaves the modulation field empty, giving two commas in a row.
    QTest::newRow("spot without an expected mode: empty modulation")
        << 1 << standardModulations << QStringList{} << asIs << TciAction([](TCIRigDrv &d) {
               d.sendDXSpot(spot(QStringLiteral("VK2XY"), 14.2, BandPlan::BAND_MODE_PHONE, DxccStatus::UnknownStatus, 0));
           })
        << QStringList{"SPOT:VK2XY,,14200000," + spotColor(DxccStatus::UnknownStatus, false) + ",VK2XY;"};
    // With dxspot2rig off, the spot is dropped completely.
    QTest::newRow("spots not wanted") << 1 << standardModulations << QStringList{}
                                      << ProfileEdit([](RigProfile &p) { p.dxspot2rig = false; })
                                      << TciAction([](TCIRigDrv &d) {
                                             d.sendDXSpot(spot(QStringLiteral("DL1ABC"), 14.025, BandPlan::BAND_MODE_CW,
                                                               DxccStatus::NewEntity, 0));
                                         })
                                      << QStringList{};
}

void TestTciRigDrv::outgoing()
{
    QFETCH(int, model);
    QFETCH(QString, modulations);
    QFETCH(QStringList, notifications);
    QFETCH(ProfileEdit, edit);
    QFETCH(TciAction, action);
    QFETCH(QStringList, frames);

    TciTestServer server;
    QVERIFY(server.listen());
    RigProfile profile = tciProfile(server.port(), model);
    // The edit is applied before the driver is created, so switch changes hold from its first
    // message onward.
    edit(profile);
    ConnectedDriver connected = connectedDriver(server, profile, modulations);
    QVERIFY(connected.driver);
    // Notifications carry the index of the transceiver the driver follows.
    for (QString &notification : notifications)
        notification.replace(QStringLiteral(":0,"), QStringLiteral(":%1,").arg(model - 1));
    // Row notifications are written for index 0; the loop above rewrites them, so model 3 turns
    // "vfo:0,0,14074000;" into "vfo:2,0,14074000;".
    QVERIFY(deliver(server, *connected.log, notifications));
    // Drops everything sent during start-up and any replies to the notifications, so only the
    // action's frames are compared.
    server.frames.clear();

    action(*connected.driver);
    QVERIFY(fence(server, *connected.driver));
    // The comparison is exact in both content and order, so an extra, missing or reordered frame
    // fails the row.
    QCOMPARE(server.frames, frames);
}

void TestTciRigDrv::incoming_data()
{
    // defaultPower goes into profile.default_pwr. The rows show 0 scaling drive as percent of 100
    // W, while 10 gives 50% as 5 and 7.5 gives 33% as 2.475.
    QTest::addColumn<double>("defaultPower");
    QTest::addColumn<ProfileEdit>("edit");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("emitted");
    QTest::addColumn<QStringList>("frames");

    const ProfileEdit asIs = [](RigProfile &) {};
    // The row names show frequencyChanged's three values in MHz: the VFO frequency, the receive
    // frequency with RIT, and the transmit frequency with XIT.
    const QString f = QStringLiteral("vfo:0,0,14074000;");
    const QString fSignal = QStringLiteral("frequencyChanged(14.074,14.074,14.074)");

    QTest::newRow("VFO A, offsets 0") << 0.0 << asIs << QStringList{f} << QStringList{fSignal} << QStringList{};
    // Unlike the TX frequency, a repeated VFO report is announced again each time.
    QTest::newRow("VFO A reported again: emitted again")
        << 0.0 << asIs << QStringList{f, f} << QStringList{fSignal, fSignal} << QStringList{};
    QTest::newRow("names without regard to case")
        << 0.0 << asIs << QStringList{"VFO:0,0,14074000;"} << QStringList{fSignal} << QStringList{};
    QTest::newRow("another transceiver") << 0.0 << asIs << QStringList{"vfo:1,0,14074000;"} << QStringList{}
                                         << QStringList{};
    // Empty arguments are dropped, so 14074000 moves into the channel slot and the report is
    // ignored.
    QTest::newRow("an empty argument loses its place")
        << 0.0 << asIs << QStringList{"vfo:0,,14074000;"} << QStringList{} << QStringList{};
    QTest::newRow("another channel") << 0.0 << asIs << QStringList{"vfo:0,2,14074000;"} << QStringList{}
                                     << QStringList{};
    QTest::newRow("frequency that is not a number")
        << 0.0 << asIs << QStringList{"vfo:0,0,x;"} << QStringList{} << QStringList{};
    QTest::newRow("frequency switch off") << 0.0 << ProfileEdit([](RigProfile &p) { p.get_freq = false; })
                                          << QStringList{f} << QStringList{} << QStringList{};
    // One message may hold several ';'-separated commands; they are handled in order.
    QTest::newRow("two commands in one message")
        << 0.0 << asIs << QStringList{"vfo:0,0,14074000;modulation:0,USB;"}
        << QStringList{fSignal, "modeChanged(USB,SSB,USB,0)"} << QStringList{};
    // Blanks around names and arguments are trimmed, and empty commands are skipped.
    QTest::newRow("blanks and empty commands")
        << 0.0 << asIs << QStringList{" ; ;vfo : 0 , 0 , 14074000 ;;"} << QStringList{fSignal} << QStringList{};
    // modeChanged carries the modulation as received, then the mapped mode and submode, then a
    // trailing value that is 0 in every row.
    QTest::newRow("DIGU") << 0.0 << asIs << QStringList{"modulation:0,DIGU;"}
                          << QStringList{"modeChanged(DIGU,SSB,USB,0)"} << QStringList{};
    QTest::newRow("DIGL") << 0.0 << asIs << QStringList{"modulation:0,DIGL;"}
                          << QStringList{"modeChanged(DIGL,SSB,LSB,0)"} << QStringList{};
    QTest::newRow("CWL is CW") << 0.0 << asIs << QStringList{"modulation:0,CWL;"}
                               << QStringList{"modeChanged(CWL,CW,,0)"} << QStringList{};
    QTest::newRow("WFM is FM") << 0.0 << asIs << QStringList{"modulation:0,WFM;"}
                               << QStringList{"modeChanged(WFM,FM,,0)"} << QStringList{};
    // Mapping upper-cases the modulation, while the raw value is announced as it arrived.
    QTest::newRow("lower case: mapped upper-cased, announced as received")
        << 0.0 << asIs << QStringList{"modulation:0,digu;"} << QStringList{"modeChanged(digu,SSB,USB,0)"}
        << QStringList{};
    QTest::newRow("modulation without mapping") << 0.0 << asIs << QStringList{"modulation:0,SAM;"}
                                                << QStringList{"modeChanged(SAM,,,0)"} << QStringList{};
    // Only the text before a second colon counts: "USB:9" reads as USB.
    QTest::newRow("what follows a second colon is ignored")
        << 0.0 << asIs << QStringList{"modulation:0,USB:9;"} << QStringList{"modeChanged(USB,SSB,USB,0)"}
        << QStringList{};
    // Trace: the offset of 500 arrives while RIT is off, giving ritChanged(0) and unchanged
    // frequencies. Enabling RIT gives ritChanged(0.0005) and a receive frequency of 14.074 +
    // 0.0005 = 14.0745 MHz.
    QTest::newRow("RIT offset while off, then on")
        << 0.0 << asIs << QStringList{f, "rit_offset:0,500;", "rit_enable:0,true;"}
        << QStringList{fSignal, "ritChanged(0)", fSignal, "ritChanged(0.0005)",
                       "frequencyChanged(14.074,14.0745,14.074)"}
        << QStringList{};
    // Negative offsets count too: -250 Hz is -0.00025 MHz, so receive becomes 14.07375.
    QTest::newRow("negative RIT offset")
        << 0.0 << asIs << QStringList{f, "rit_enable:0,true;", "rit_offset:0,-250;"}
        << QStringList{fSignal, "ritChanged(0)", fSignal, "ritChanged(-0.00025)",
                       "frequencyChanged(14.074,14.07375,14.074)"}
        << QStringList{};
    // The XIT offset shifts the transmit frequency to 14.0743 even while XIT is off, although
    // xitChanged still reports 0.
    QTest::newRow("XIT offset counts while off")
        << 0.0 << asIs << QStringList{f, "xit_offset:0,300;"}
        << QStringList{fSignal, "xitChanged(0)", "frequencyChanged(14.074,14.074,14.0743)"} << QStringList{};
    // Enabling XIT then reports 0.0003, while the frequencies stay as they were.
    QTest::newRow("XIT on") << 0.0 << asIs << QStringList{f, "xit_offset:0,300;", "xit_enable:0,TRUE;"}
                            << QStringList{fSignal, "xitChanged(0)", "frequencyChanged(14.074,14.074,14.0743)",
                                           "xitChanged(0.0003)", "frequencyChanged(14.074,14.074,14.0743)"}
                            << QStringList{};
    // Trace: enable gives RIT 0 at frequency 0; 500 gives 0.0005 and receive 0.0005. "abc" emits
    // nothing, but the later report shows receive 14.074, so the offset fell back to 0.
    QTest::newRow("RIT offset not a number leaves 0")
        << 0.0 << asIs << QStringList{"rit_enable:0,true;", "rit_offset:0,500;", "rit_offset:0,abc;", f}
        << QStringList{"ritChanged(0)", "frequencyChanged(0,0,0)", "ritChanged(0.0005)",
                       "frequencyChanged(0,0.0005,0)", fSignal}
        << QStringList{};
    QTest::newRow("RIT switch off") << 0.0 << ProfileEdit([](RigProfile &p) { p.get_rit = false; })
                                    << QStringList{"rit_offset:0,500;", "rit_enable:0,true;"} << QStringList{}
                                    << QStringList{};
    // Default power 0 scales against 100 W, so 50% reads as 50.
    QTest::newRow("drive at 100 W full scale") << 0.0 << asIs << QStringList{"drive:0,50;"}
                                               << QStringList{"powerChanged(50)"} << QStringList{};
    QTest::newRow("drive at 10 W full scale") << 10.0 << asIs << QStringList{"drive:0,50;", "drive:0,50;"}
                                              << QStringList{"powerChanged(5)", "powerChanged(5)"} << QStringList{};
    QTest::newRow("drive to the thousandth") << 7.5 << asIs << QStringList{"drive:0,33;"}
                                             << QStringList{"powerChanged(2.475)"} << QStringList{};
    // Neither a negative drive nor a non-number produces a signal.
    QTest::newRow("drive that is not a number") << 0.0 << asIs << QStringList{"drive:0,-5;", "drive:0,x;"}
                                                << QStringList{} << QStringList{};
    // splitChanged is emitted only on a change, but every split-on report asks the server for
    // channel 1 with "VFO:0,1;".
    QTest::newRow("split on asks for VFO B, every time")
        << 0.0 << asIs << QStringList{"split_enable:0,true;", "split_enable:0,true;"}
        << QStringList{"splitChanged(true)"} << QStringList{"VFO:0,1;", "VFO:0,1;"};
    // A repeated TX frequency is announced once.
    QTest::newRow("TX frequency once, split or not")
        << 0.0 << asIs << QStringList{"vfo:0,1,14080000;", "vfo:0,1,14080000;"}
        << QStringList{"txFrequencyChanged(14.08)"} << QStringList{};
    // With get_split off, neither the TX frequency nor the split state is announced or queried.
    QTest::newRow("TX frequency with the split switch off")
        << 0.0 << ProfileEdit([](RigProfile &p) { p.get_split = false; })
        << QStringList{"vfo:0,1,14080000;", "split_enable:0,true;"} << QStringList{} << QStringList{};
    // Turning split off clears the remembered TX frequency, so the same value is announced again;
    // split off sends no query.
    QTest::newRow("split off: the TX frequency is announced again later")
        << 0.0 << asIs
        << QStringList{"split_enable:0,true;", "vfo:0,1,14080000;", "split_enable:0,false;", "vfo:0,1,14080000;"}
        << QStringList{"splitChanged(true)", "txFrequencyChanged(14.08)", "splitChanged(false)",
                       "txFrequencyChanged(14.08)"}
        << QStringList{"VFO:0,1;"};
    // The word true in any case counts as true; any other word, such as "yes", gives false.
    QTest::newRow("PTT: only true is true") << 0.0 << asIs << QStringList{"trx:0,TRUE;", "trx:0,yes;", "trx:0,true;"}
                                            << QStringList{"pttChanged(true)", "pttChanged(false)", "pttChanged(true)"}
                                            << QStringList{};
    // A PTT report needs two arguments; with only the index nothing is emitted.
    QTest::newRow("PTT with too few arguments") << 0.0 << asIs << QStringList{"trx:0;"} << QStringList{}
                                                << QStringList{};
    // Key speed is reported whatever the switches, which is what deliver's marker relies on; a
    // non-numeric speed is ignored.
    QTest::newRow("key speed whatever the switches")
        << 0.0 << ProfileEdit([](RigProfile &p) {
               p.get_key_speed = p.key_speed_sync = p.get_freq = p.get_mode = p.get_ptt = false;
           })
        << QStringList{"cw_macros_speed:28;", "cw_macros_speed:fast;"} << QStringList{"keySpeedChanged(28)"}
        << QStringList{};
    // Each "ready;" emits rigIsReady again, while "start;" and "protocol:" emit nothing.
    QTest::newRow("ready again, start, protocol")
        << 0.0 << asIs << QStringList{"ready;", "start;", "protocol:ExpertSDR3,1.8;", "ready;"}
        << QStringList{"rigIsReady", "rigIsReady"} << QStringList{};
    QTest::newRow("tune drive changes nothing") << 0.0 << asIs << QStringList{"tune_drive:0,20;"} << QStringList{}
                                                << QStringList{};
    QTest::newRow("unknown command") << 0.0 << asIs << QStringList{"foo:1;"} << QStringList{} << QStringList{};
    // A command with an empty name is skipped without losing the command after it in the same
    // message.
    QTest::newRow("colons only") << 0.0 << asIs << QStringList{"::;", ":;" + f} << QStringList{fSignal}
                                 << QStringList{};
    QTest::newRow("empty message") << 0.0 << asIs << QStringList{QString(), ";;;"} << QStringList{}
                                   << QStringList{};
}

void TestTciRigDrv::incoming()
{
    QFETCH(double, defaultPower);
    QFETCH(ProfileEdit, edit);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, emitted);
    QFETCH(QStringList, frames);

    TciTestServer server;
    QVERIFY(server.listen());
    RigProfile profile = tciProfile(server.port());
    // Set before edit, so a row's edit could still override it.
    profile.default_pwr = defaultPower;
    edit(profile);
    ConnectedDriver connected = connectedDriver(server, profile);
    QVERIFY(connected.driver);
    // Drops the start-up frames so that only replies to the row's messages are compared.
    server.frames.clear();

    QVERIFY(deliver(server, *connected.log, messages));
    // Exact comparison of the signals in order, with deliver's marker already removed.
    QCOMPARE(connected.log->lines, emitted);
    QVERIFY(fence(server, *connected.driver));
    QCOMPARE(server.frames, frames);
}

void TestTciRigDrv::throughTheWorker()
{
    TciTestServer server;
    QVERIFY(server.listen());
    // The profile is selected before the worker is built and opened.
    selectProfile(tciProfile(server.port()));
    RigOnThread worker;
    RigEventLog log(worker.rig);
    worker.rig->open();
    QTRY_VERIFY(server.hasClient());
    server.start();

    // Ready: the worker asks for the whole state at once.
    QTRY_COMPARE(log.count(QStringLiteral("rigConnected")), 1);
    QTRY_COMPARE(server.frames, stateQueries);
    // Four commands arrive in one message. The wait below holds until a status carries key speed
    // 22, the last of them, so the earlier three are in that status too.
    server.send(QStringLiteral("vfo:0,0,7074000;modulation:0,DIGU;drive:0,40;cw_macros_speed:22;"));
    QTRY_VERIFY(!log.named(QStringLiteral("rigStatusChanged")).isEmpty()
                && RigEventLog::status(log.named(QStringLiteral("rigStatusChanged")).last()).keySpeed == 22);
    const Rig::Status status = RigEventLog::status(log.named(QStringLiteral("rigStatusChanged")).last());
    // 7074000 Hz becomes 7.074 MHz, DIGU gives submode USB, and drive 40 with default power 0
    // reads as 40.
    QCOMPARE(status.freq, 7.074);
    QCOMPARE(status.rawmode, QStringLiteral("DIGU"));
    QCOMPARE(status.submode, QStringLiteral("USB"));
    QCOMPARE(status.power, 40.0);

    // The server stops: the rig closes with the server's reason.
    server.send(QStringLiteral("stop;"));
    // The disconnect is reported once, together with a single error carrying the texts below.
    QTRY_COMPARE(log.count(QStringLiteral("rigDisconnected")), 1);
    QCOMPARE(log.named(QStringLiteral("rigErrorPresent")).size(), 1);
    QCOMPARE(log.named(QStringLiteral("rigErrorPresent")).first().args,
             (QVariantList{QStringLiteral("Rig status changed"), QStringLiteral("Rig is not connected")}));
    QVERIFY(!worker.rig->isRigConnected());
    // Closing the driver closed the connection.
    QTRY_VERIFY(!server.client || server.client->state() != QAbstractSocket::ConnectedState);
}

void TestTciRigDrv::refusedConnection()
{
    // No server is opened on the port from freeTcpPort, so the connection attempt fails.
    selectProfile(tciProfile(PeerProcess::freeTcpPort()));
    RigOnThread worker;
    RigEventLog log(worker.rig);
    worker.rig->open();
    QTRY_COMPARE(log.count(QStringLiteral("rigDisconnected")), 1);
    QCOMPARE(log.named(QStringLiteral("rigErrorPresent")).size(), 1);
    // The refusal surfaces as exactly one error with these texts, and rigConnected never fires.
    QCOMPARE(log.named(QStringLiteral("rigErrorPresent")).first().args,
             (QVariantList{QStringLiteral("Error Occurred"), QStringLiteral("Connection Refused")}));
    QCOMPARE(log.count(QStringLiteral("rigConnected")), 0);
}

void TestTciRigDrv::modeListReadFromAnotherThread()
{
    TciTestServer server;
    QVERIFY(server.listen());
    selectProfile(tciProfile(server.port()));
    RigOnThread worker;
    RigEventLog log(worker.rig);
    // The first list is lower-case, yet below every chunk, including this first one, must equal
    // the upper-case list, so the stored names are upper-cased.
    QVERIFY(openThroughWorker(server, worker, log, QStringLiteral("am,lsb,usb,cw,nfm,digl,digu,wfm")));

    // Every list that arrives is appended whole: a reader sees whole lists only.
    const QStringList one{"AM", "LSB", "USB", "CW", "NFM", "DIGL", "DIGU", "WFM"};
    int reads = 0;
    // The test thread reads the list five times after each of 400 sends while the worker thread
    // appends. Each read must hold a whole number of eight-name chunks, each equal to `one`.
    for (int i = 0; i < 400; ++i) {
        server.send(QStringLiteral("modulations_list:AM,LSB,USB,CW,NFM,DIGL,DIGU,WFM;"));
        for (int j = 0; j < 5; ++j) {
            const QList<QString> modes = worker.rig->getAvailableRawModes();
            QCOMPARE(modes.size() % one.size(), 0);
            for (qsizetype k = 0; k < modes.size(); k += one.size())
                QCOMPARE(modes.mid(k, one.size()), one);
            ++reads;
        }
    }
    // Eventually there is 1 initial list plus 400 sent lists: 401 × 8 = 3208 names.
    QTRY_COMPARE(worker.rig->getAvailableRawModes().size(), 401 * one.size());
    // All 5 × 400 = 2000 reads were made and checked.
    QCOMPARE(reads, 2000);
}

void TestTciRigDrv::spotColourFromTheWindow_data()
{
    QTest::addColumn<int>("spots");
    QTest::addColumn<bool>("holdWorker");   // until every spot is handed over

    // One spot, with the worker's thread blocked, so the colour is changed before the rig thread
    // can act on the spot.
    QTest::newRow("colours changed before the rig thread takes the spot") << 1 << true;
    // 300 spots without holding, so colour reloads and rig-thread sends interleave.
    QTest::newRow("colours reloaded in a loop while spots go to the rig") << 300 << false;
}

// The settings rebuild the colour table on the window's thread while spots go to the rig: each
// spot is marked with the colour its status had when the window handed it over, and the rig
// thread never reads the table (the script tests/rig/tsan_spotcolours.sh runs this under
// ThreadSanitizer).
void TestTciRigDrv::spotColourFromTheWindow()
{
    QFETCH(int, spots);
    QFETCH(bool, holdWorker);

    TciTestServer server;
    QVERIFY(server.listen());
    selectProfile(tciProfile(server.port()));
    RigOnThread worker;
    RigEventLog log(worker.rig);
    QVERIFY(openThroughWorker(server, worker, log));

    // The queued lambda blocks the rig's thread in acquire until release after the loop. Without
    // holdWorker, release only adds a permit that nobody takes.
    QSemaphore held;
    if (holdWorker)
        QMetaObject::invokeMethod(worker.rig, [&held] { held.acquire(); }, Qt::QueuedConnection);
    const QColor colours[] = {QColor(200, 10, 10), QColor(10, 10, 200)};
    QStringList expected;
    for (int i = 0; i < spots; ++i) {
        // Colours alternate by index: even spots are handed over red, odd spots blue.
        const QColor handedOver = colours[i % 2];
        setNewEntityColour(handedOver);
        const QString callsign = QStringLiteral("K%1A").arg(i);
        worker.rig->sendDXSpot(spot(callsign, 14.025, BandPlan::BAND_MODE_CW, DxccStatus::NewEntity, 0));
        // The expected frame uses the colour current at hand-over, as a decimal rgba value, and
        // 14.025 MHz as 14025000.
        expected << QStringLiteral("SPOT:%1,CW,14025000,%2,%1;").arg(callsign).arg(handedOver.rgba());
        // Saved again before the rig thread may have sent it.
        setNewEntityColour(colours[(i + 1) % 2]);
    }
    held.release();
    // Waits up to 20000 ms for every spot frame, then compares them in order. A spot coloured from
    // the table at send time would carry the other colour and fail.
    QTRY_COMPARE_WITH_TIMEOUT(spotFrames(server.frames).size(), spots, 20000);
    QCOMPARE(spotFrames(server.frames), expected);

    // Stores an empty colour setting and rebuilds the table from it, so the last colour set by the
    // loop is not left in place.
    QVERIFY(LogParam::setQSOStatusColors({}));
    Data::reloadQsoStatusColors();
}

// QTEST_MAIN builds the application object and runs the private slots in declaration order; the
// class is declared in this .cpp, so its moc output is included below.
QTEST_MAIN(TestTciRigDrv)
#include "tst_tcirigdrv.moc"
