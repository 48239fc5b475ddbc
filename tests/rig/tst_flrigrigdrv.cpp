// The flrig driver against a scripted XML-RPC server on 127.0.0.1: the documents it posts,
// how it reads answers, the mode tables, the commands and their gates, the CW brackets, the
// poll chains, errors and time-outs, and the mode list read from another thread.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "data/dxspot.h"
#include "rig/drivers/flrigrigdrv.h"
#include "rig/righelpers.h"
#include "rig/xmlrpcscriptserver.h"

using namespace RigTest;

using ProfileEdit = std::function<void(RigProfile &)>;
using FlrigAction = std::function<void(FlrigRigDrv &)>;
// These declarations let a std::function be stored in a QTest data column and read back with
// QFETCH, so commands_data can give each row its own profile change and its own driver action.
Q_DECLARE_METATYPE(ProfileEdit)
Q_DECLARE_METATYPE(FlrigAction)

namespace {

// One hour in milliseconds (60 * 60 * 1000). As the default poll interval, no chain asks a second
// time within a test, so after the first round of polls the server sees only what the test itself
// sends.
constexpr quint32 noRepollMs = 3600000;

// The profile points at the local server on the given port and has every get switch and key speed
// sync on. Each command gate is then open unless a test clears it. Tests that never open the
// driver pass port 1.
RigProfile flrigProfile(quint16 port, quint32 pollIntervalMs = noRepollMs)
{
    RigProfile profile;
    profile.profile_name = QStringLiteral("flrig");
    profile.driver = Rig::FLRIG_DRIVER;
    profile.model = 1;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = port;
    profile.pollinterval = pollIntervalMs;
    profile.assigned_cw_key = QStringLiteral(" ");
    profile.get_freq = profile.get_mode = profile.get_vfo = profile.get_pwr = true;
    profile.get_ptt = profile.get_key_speed = profile.key_speed_sync = profile.get_split = true;
    return profile;
}

// A rig with two sidebands, CW and two data variants of USB.
void scriptRig(XmlRpcScriptServer &server)
{
    // The list mixes names the mode table knows with SAM, which it does not. The driver's
    // available list therefore becomes LSB, USB, CW, DATA-U, USB-D in this order, as
    // nothingBeforeTheModeList checks. DATA-U before USB-D is why the data USB row in
    // commands_data expects DATA-U.
    server.setValue(QStringLiteral("rig.get_modes"),
                    "<array><data><value>LSB</value><value>USB</value><value>CW</value><value>DATA-U</value>"
                    "<value>USB-D</value><value>SAM</value></data></array>");
    // This is an untyped value, so it is read as text. 14070000 Hz is the cached frequency the
    // command rows compare against, and pollChains sees it announced as 14.07.
    server.setValue(QStringLiteral("rig.get_vfo"), "14070000");
    server.setValue(QStringLiteral("rig.get_mode"), "USB");
    // The bandwidth is a two-element array whose second element is empty.
    server.setValue(QStringLiteral("rig.get_bw"), "<array><data><value>2400</value><value></value></data></array>");
    server.setValue(QStringLiteral("rig.get_power"), "<i4>5</i4>");
    server.setValue(QStringLiteral("rig.get_AB"), "A");
    server.setValue(QStringLiteral("rig.get_ptt"), "<i4>0</i4>");
    server.setValue(QStringLiteral("rig.get_split"), "<i4>0</i4>");
    server.setValue(QStringLiteral("rig.cwio_get_wpm"), "<i4>20</i4>");
    // VFO B is only asked for while split is on, so with the split answer of 0 above pollChains
    // expects no rig.get_vfoB call at all.
    server.setValue(QStringLiteral("rig.get_vfoB"), "14080000");
}

// These are the eight methods of one poll round, one per chain. The chains start together in no
// fixed order, so tests compare this list sorted.
const QStringList pollMethods{QStringLiteral("rig.get_vfo"),   QStringLiteral("rig.get_mode"),
                              QStringLiteral("rig.get_bw"),    QStringLiteral("rig.get_power"),
                              QStringLiteral("rig.get_AB"),    QStringLiteral("rig.get_ptt"),
                              QStringLiteral("rig.get_split"), QStringLiteral("rig.cwio_get_wpm")};

// The calls of a server as "method:param,param".
QStringList callTexts(const XmlRpcScriptServer &server)
{
    // As an example, a set_vfo call with one double gives "rig.set_vfo:14074000.000000", and a
    // call without parameters gives the bare method name with no colon.
    QStringList texts;
    for (const XmlRpcScriptServer::Call &call : server.calls())
        texts << call.method + (call.params.isEmpty() ? QString() : QLatin1Char(':') + call.params.join(QLatin1Char(',')));
    return texts;
}

// A driver that has its mode list and has had one answer of every poll; the server it talks
// to must be listening already (the caller's, named so the order is plain at the call).
std::unique_ptr<FlrigRigDrv> readyDriver([[maybe_unused]] XmlRpcScriptServer &server,
                                         const RigProfile &profile)
{
    // The spy has to exist before open(), because the ready signal may follow the mode list answer
    // at any time after it.
    auto driver = std::make_unique<FlrigRigDrv>(profile);
    QSignalSpy ready(driver.get(), &GenericRigDrv::rigIsReady);
    driver->open();
    // rigIsReady only comes once the mode list has been answered. Returning null on either 5 s
    // wait makes the caller's QVERIFY(driver) fail at once instead of the test running on a
    // half-started driver.
    if (!ready.wait(5000))
        return nullptr;
    // The driver also waits until the first answer of every chain is in. This way a test's later
    // clearCalls and call counts see no leftover poll traffic.
    if (!QTest::qWaitFor([&] { return driver->pendingCallCount() == 0; }, 5000))
        return nullptr;
    return driver;
}

} // namespace

// This is a Qt Test class: each private slot is run as a test, and each slot ending in _data gives
// the rows for the slot of the same name. One test database is made for the whole run.
class TestFlrigRigDrv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void requestDocuments_data();
    void requestDocuments();
    void answerParsing_data();
    void answerParsing();
    void modeTable_data();
    void modeTable();
    void reverseLookup_data();
    void reverseLookup();
    void driverTableRow();

    void nothingBeforeTheModeList();
    void commands_data();
    void commands();
    void allGatesOff();
    void cwBrackets_data();
    void cwBrackets();
    void pollChains();
    void failuresStopOnlyTheirChain();
    void firstErrorClosesTheRig();
    void timeouts();
    void pendingTimersAfterManyAnswers();
    void modeListReadFromAnotherThread();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestFlrigRigDrv::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    // The database must be valid before any test runs, and the meta types are registered once here
    // before any driver or event log is built.
    QVERIFY(m_db->isValid());
    registerMetaTypes();
}

void TestFlrigRigDrv::cleanupTestCase()
{
    // The database is released after the last test.
    m_db.reset();
}

void TestFlrigRigDrv::requestDocuments_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QByteArray>("document");

    // The XML declaration is followed directly by a client-id processing instruction, with no line
    // break between them. Every row's document starts with these bytes, and commands() checks the
    // same prefix on each posted body.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?clientid=\"tuvo-client\"?>";
    QTest::newRow("no parameters, no params element")
        << "rig.get_vfo" << QVariantList{}
        << head + "<methodCall><methodName>rig.get_vfo</methodName></methodCall>\n";
    // Doubles are written in fixed notation with six decimals: 14074000.0 becomes
    // "14074000.000000".
    QTest::newRow("frequency: whole Hz and six zeros")
        << "rig.set_vfo" << QVariantList{14074000.0}
        << head + "<methodCall><methodName>rig.set_vfo</methodName><params><param><value><double>"
                  "14074000.000000</double></value></param></params></methodCall>\n";
    // 1.5e9 + 0.25 = 1500000000.25 is written as 1500000000.250000. This shows that a large value
    // with a fraction gets no exponent.
    QTest::newRow("fraction, no exponent")
        << "rig.set_vfo" << QVariantList{1.5e9 + 0.25}
        << head + "<methodCall><methodName>rig.set_vfo</methodName><params><param><value><double>"
                  "1500000000.250000</double></value></param></params></methodCall>\n";
    // An int is sent as i4, while a bool is sent as the string "true" in the next row, not as an
    // XML-RPC boolean.
    QTest::newRow("split on: i4 1")
        << "rig.set_split" << QVariantList{1}
        << head + "<methodCall><methodName>rig.set_split</methodName><params><param><value><i4>1</i4>"
                  "</value></param></params></methodCall>\n";
    QTest::newRow("PTT: string true")
        << "rig.set_ptt" << QVariantList{true}
        << head + "<methodCall><methodName>rig.set_ptt</methodName><params><param><value><string>true"
                  "</string></value></param></params></methodCall>\n";
    // The characters <, & and > become &lt;, &amp; and &gt;. The square brackets used for Morse
    // text pass through unchanged.
    QTest::newRow("text is escaped")
        << "rig.cwio_text" << QVariantList{QStringLiteral("[CQ <&> DE]")}
        << head + "<methodCall><methodName>rig.cwio_text</methodName><params><param><value><string>"
                  "[CQ &lt;&amp;&gt; DE]</string></value></param></params></methodCall>\n";
    // Parameters keep their list order, and each one gets its own param element: -2 as <i4>-2</i4>
    // and "b" as <string>.
    QTest::newRow("two parameters in order")
        << "x.two" << QVariantList{-2, QStringLiteral("b")}
        << head + "<methodCall><methodName>x.two</methodName><params><param><value><i4>-2</i4></value>"
                  "</param><param><value><string>b</string></value></param></params></methodCall>\n";
}

void TestFlrigRigDrv::requestDocuments()
{
    QFETCH(QString, method);
    QFETCH(QVariantList, params);
    QFETCH(QByteArray, document);

    // The comparison is byte for byte, so any change in spacing, precision or element order fails
    // here.
    QCOMPARE(FlrigRigDrv::xmlRpcRequest(method, params), document);
}

void TestFlrigRigDrv::answerParsing_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("ok");
    // "*" stands for any text that is not empty.
    QTest::addColumn<QString>("errorText");

    // The helper wraps a value in a methodResponse with a newline and a tab before <value>. This
    // way white space around the value element is always present in the tests.
    const auto answer = [](const QByteArray &value) {
        return "<?xml version=\"1.0\"?>\n<methodResponse><params><param>\n\t<value>" + value
               + "</value>\n</param></params></methodResponse>\n";
    };
    // A value with no type element comes back as a string, not as a number, even when it holds
    // only digits.
    QTest::newRow("untyped value is text") << answer("14070000") << QVariant(QStringLiteral("14070000")) << true << "";
    QTest::newRow("i4") << answer("<i4>-7</i4>") << QVariant(-7) << true << "";
    QTest::newRow("int") << answer("<int>20</int>") << QVariant(20) << true << "";
    // An int that is not a number gives 0 with ok true, so a bad number is not treated as an
    // error.
    QTest::newRow("int that is not a number") << answer("<int>x</int>") << QVariant(0) << true << "";
    QTest::newRow("double") << answer("<double>14.074</double>") << QVariant(14.074) << true << "";
    QTest::newRow("string") << answer("<string>USB</string>") << QVariant(QStringLiteral("USB")) << true << "";
    QTest::newRow("other type as text") << answer("<boolean>1</boolean>") << QVariant(QStringLiteral("1")) << true
                                        << "";
    // An empty value gives an invalid QVariant, and the answer still counts as fine.
    QTest::newRow("empty value is invalid") << answer("") << QVariant() << true << "";
    // When text comes before the type element, that text is taken as the value and the i4 inside
    // is ignored. Here the result is the white space "\n  ".
    QTest::newRow("white space before the type")
        << answer("\n  <i4>1</i4>") << QVariant(QStringLiteral("\n  ")) << true << "";
    // Arrays become a QVariantList. An empty element keeps its place as an invalid QVariant, so
    // the list keeps its length of 2.
    QTest::newRow("array with an empty element")
        << answer("<array><data><value>NONE</value><value></value></data></array>")
        << QVariant(QVariantList{QStringLiteral("NONE"), QVariant()}) << true << "";
    // Arrays nest, and each element keeps its own type: <i4>1</i4> becomes the int 1, while an
    // untyped 2 becomes the string "2".
    QTest::newRow("nested array")
        << answer("<array><data><value>A</value><value><array><data><value><i4>1</i4></value><value>2</value>"
                  "</data></array></value><value><i4>3</i4></value></data></array>")
        << QVariant(QVariantList{QStringLiteral("A"), QVariantList{1, QStringLiteral("2")}, 3}) << true << "";
    // For a fault the value is the fault struct as a map, ok is false, and the error text is taken
    // from faultString.
    QTest::newRow("fault")
        << QByteArray("<?xml version=\"1.0\"?><methodResponse><fault><value><struct><member><name>faultCode</name>"
                      "<value><i4>-1</i4></value></member><member><name>faultString</name><value>rig.x: unknown "
                      "method name</value></member></struct></value></fault></methodResponse>")
        << QVariant(QVariantMap{{QStringLiteral("faultCode"), -1},
                                {QStringLiteral("faultString"), QStringLiteral("rig.x: unknown method name")}})
        << false << "rig.x: unknown method name";
    // A fault without faultString still gives ok false, but leaves the error text empty.
    QTest::newRow("fault without faultString")
        << QByteArray("<methodResponse><fault><value><struct><member><name>faultCode</name><value><i4>4</i4>"
                      "</value></member></struct></value></fault></methodResponse>")
        << QVariant(QVariantMap{{QStringLiteral("faultCode"), 4}}) << false << "";
    // For broken or non-XML bodies the value is invalid, ok is false, and the error text is
    // something not empty, which "*" stands for.
    QTest::newRow("malformed") << QByteArray("<methodResponse><params><param><oops></param>") << QVariant() << false
                               << "*";
    QTest::newRow("not XML at all") << QByteArray("HTTP nonsense") << QVariant() << false << "*";
    // A response with no value at all gives ok false with an empty error text.
    // failuresStopOnlyTheirChain relies on this, since such an answer is reported with an empty
    // text.
    QTest::newRow("no value") << QByteArray("<methodResponse><params></params></methodResponse>") << QVariant()
                              << false << "";
    // left(80) cuts the body right after </value>: 22 + 16 + 8 + 7 + 2 + 7 + 10 + 8 = 80
    // characters. The value is therefore complete before the broken "<<" tail, and it is returned
    // with ok true.
    QTest::newRow("value before a malformed end") << answer("<i4>5</i4>").left(80) + "<<" << QVariant(5) << true
                                                  << "";
}

void TestFlrigRigDrv::answerParsing()
{
    QFETCH(QByteArray, body);
    QFETCH(QVariant, value);
    QFETCH(bool, ok);
    QFETCH(QString, errorText);

    // Both outputs are seeded with wrong values. This proves the function always writes the flag
    // and clears the error text on success.
    bool parsedOk = !ok;
    QString parsedError = QStringLiteral("not cleared");
    const QVariant parsed = FlrigRigDrv::parseValueFromResponse(body, &parsedOk, parsedError);
    QCOMPARE(parsed, value);
    // Validity is compared on its own, so an invalid result can't pass where an empty but valid
    // value is expected, or the other way round.
    QCOMPARE(parsed.isValid(), value.isValid());
    QCOMPARE(parsedOk, ok);
    if (errorText == QLatin1String("*"))
        QVERIFY(!parsedError.isEmpty());
    else
        QCOMPARE(parsedError, errorText);
}

void TestFlrigRigDrv::modeTable_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");
    QTest::addColumn<bool>("digital");
    QTest::addColumn<QStringList>("names");

    // All CW names, including the side, narrow and width variants, normalise to CW with an empty
    // submode.
    QTest::newRow("CW") << "CW" << "" << false
                        << QStringList{"A1A", "CW", "CW2.4", "CW500", "CW-L", "CWL", "CW-LSB", "CW-N", "CWN",
                                       "CW-NR", "CW-R", "CW-U", "CWU", "CW-USB", "LCW", "UCW"};
    QTest::newRow("AM") << "AM" << "" << false
                        << QStringList{"AM", "AM-2", "AM2.4", "AM6.0", "AM-N", "AMN", "AM-syn", "AM(Sync)", "AMW",
                                       "H3E"};
    QTest::newRow("AM data") << "AM" << "" << true << QStringList{"AM-D", "AM-D1", "AM-D2", "AM-D3"};
    QTest::newRow("FM") << "FM" << "" << false
                        << QStringList{"FM", "FM(1)", "FM1", "FM(2)", "FM2", "FM-M", "FM-N", "FMN", "FM-W", "FMW",
                                       "NFM", "W-FM", "WFM"};
    QTest::newRow("FM data") << "FM" << "" << true
                             << QStringList{"DATA-FM", "DATA-FMN", "D-FM", "DFM", "FM-D", "FM-D1", "FM-D2",
                                            "FM-D3", "PKT(FM)", "PKT-FM"};
    QTest::newRow("USB") << "SSB" << "USB" << false << QStringList{"USB"};
    QTest::newRow("LSB") << "SSB" << "LSB" << false << QStringList{"LSB"};
    // DSB is SSB but, unlike USB and LSB, has no submode.
    QTest::newRow("DSB: SSB without submode") << "SSB" << "" << false << QStringList{"DSB"};
    QTest::newRow("USB data") << "SSB" << "USB" << true
                              << QStringList{"DATA", "DATA-U", "DATA-USB", "DIG", "DIGI", "DIGU", "D-USB", "PKT",
                                             "PKT-U", "USB-D", "USB-D1", "USB-D2", "USB-D3", "USER-U"};
    // DATA-R belongs to the LSB data names, not to RTTY.
    QTest::newRow("LSB data, DATA-R among them")
        << "SSB" << "LSB" << true
        << QStringList{"DATA2-LSB", "DATA-L", "DATA-LSB", "DATA-R", "DIGL", "D-LSB", "LSB-D", "LSB-D1", "LSB-D2",
                       "LSB-D3", "PKT(L)", "PKT-L", "USER-L"};
    // PSK normalises to RTTY, and the whole row counts as digital.
    QTest::newRow("RTTY, PSK among them")
        << "RTTY" << "" << true
        << QStringList{"F1B", "FSK", "FSK-R", "PSK", "PSK-R", "RTTY", "RTTY(L)", "RTTY-L", "RTTY-R", "RTTY(U)",
                       "RTTY-U"};
    // Digital voice uses submodes to tell C4FM from D-STAR; DV and DV-R both map to DSTAR.
    QTest::newRow("C4FM") << "DIGITALVOICE" << "C4FM" << true << QStringList{"C4FM"};
    QTest::newRow("D-STAR") << "DIGITALVOICE" << "DSTAR" << true << QStringList{"DV", "DV-R"};
}

void TestFlrigRigDrv::modeTable()
{
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    QFETCH(bool, digital);
    QFETCH(QStringList, names);

    // Port 1 is never opened; the table methods need no server.
    FlrigRigDrv driver(flrigProfile(1));
    for (const QString &name : names) {
        // The submode starts out as "stale" to prove the look-up overwrites it, even with an empty
        // submode.
        QString foundSubmode = QStringLiteral("stale");
        QCOMPARE(driver.getModeNormalizedText(name, foundSubmode), mode);
        QCOMPARE(foundSubmode, submode);

        // The reverse look-up finds the name when the rig offers it, and only for its variant.
        driver.updateAvailableModes({name});
        QCOMPARE(driver.getAvailableModes(), QList<QString>{name});
        QCOMPARE(driver.mode2RawMode(mode, submode, digital), name);
        QCOMPARE(driver.mode2RawMode(mode, submode, !digital), QString());
    }
}

void TestFlrigRigDrv::reverseLookup_data()
{
    QTest::addColumn<QStringList>("rigModes");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");
    QTest::addColumn<bool>("digital");
    QTest::addColumn<QString>("rawMode");
    QTest::addColumn<QStringList>("available");

    QTest::newRow("no data variant on the rig")
        << QStringList{"LSB", "USB"} << "SSB" << "USB" << true << "" << QStringList{"LSB", "USB"};
    // When several names match, the first one in the rig's order wins: here CW-U comes before
    // CW-L.
    QTest::newRow("first CW in the rig's order")
        << QStringList{"CW-U", "CW-L"} << "CW" << "" << false << "CW-U" << QStringList{"CW-U", "CW-L"};
    QTest::newRow("first data variant in the rig's order")
        << QStringList{"USB", "USB-D", "DATA-U"} << "SSB" << "USB" << true << "USB-D"
        << QStringList{"USB", "USB-D", "DATA-U"};
    QTest::newRow("the other order")
        << QStringList{"DATA-U", "USB-D"} << "SSB" << "USB" << true << "DATA-U" << QStringList{"DATA-U", "USB-D"};
    // RTTY names only match with digital true, so asking for non-digital RTTY gives nothing.
    QTest::newRow("RTTY is only digital") << QStringList{"RTTY"} << "RTTY" << "" << false << "" << QStringList{"RTTY"};
    // SAM is not in the table, and usb does not match USB, so only AM is kept.
    QTest::newRow("unknown and lower-case names are dropped")
        << QStringList{"SAM", "usb", "AM"} << "SSB" << "USB" << false << "" << QStringList{"AM"};
    // A repeated name keeps its first place only.
    QTest::newRow("a name listed twice is kept once")
        << QStringList{"USB", "LSB", "USB"} << "SSB" << "USB" << false << "USB" << QStringList{"USB", "LSB"};
    QTest::newRow("nothing known") << QStringList{"SAM", "DRM"} << "AM" << "" << false << "" << QStringList{};
    // With no list, nothing is available and every look-up gives an empty name.
    QTest::newRow("before the mode list") << QStringList{} << "SSB" << "USB" << false << "" << QStringList{};
}

void TestFlrigRigDrv::reverseLookup()
{
    QFETCH(QStringList, rigModes);
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    QFETCH(bool, digital);
    QFETCH(QString, rawMode);
    QFETCH(QStringList, available);

    FlrigRigDrv driver(flrigProfile(1));
    driver.updateAvailableModes(rigModes);
    QCOMPARE(driver.mode2RawMode(mode, submode, digital), rawMode);
    QCOMPARE(driver.getAvailableModes(), available);

    // A reported name is looked up in the whole table, not only in the rig's list.
    QString reportedSubmode;
    // PKT-L is in none of these rig lists, yet it still normalises to SSB/LSB.
    QCOMPARE(driver.getModeNormalizedText(QStringLiteral("PKT-L"), reportedSubmode), QStringLiteral("SSB"));
    QCOMPARE(reportedSubmode, QStringLiteral("LSB"));
}

void TestFlrigRigDrv::driverTableRow()
{
    Rig rig;
    QCOMPARE(rig.getModelList(Rig::FLRIG_DRIVER), (Rig::ModelList{{1, QStringLiteral("FLRig")}}));
    QVERIFY(rig.getPTTTypeList(Rig::FLRIG_DRIVER).isEmpty());
    const RigCaps caps = rig.getRigCaps(Rig::FLRIG_DRIVER, 42);
    // The fourteen flags are gathered in a fixed order so that one comparison covers them all.
    // RIT, XIT, DX spot handling and the CI-V address are the false ones.
    const QList<bool> flags{caps.canGetFreq,   caps.canGetMode,     caps.canGetVFO,    caps.canGetPWR,
                            caps.canGetRIT,    caps.canGetXIT,      caps.canGetPTT,    caps.canGetKeySpeed,
                            caps.canSendMorse, caps.isNetworkOnly,  caps.needPolling,  caps.canProcessDXSpot,
                            caps.needCIVAddr,  caps.canGetSplit};
    QCOMPARE(flags, (QList<bool>{true, true, true, true, false, false, true, true, true, true, true, false, false,
                                 true}));
    // The serial fields still hold 8 data bits and 1 stop bit, although the driver is network
    // only.
    QCOMPARE(caps.serialDataBits, 8);
    QCOMPARE(caps.serialStopBits, 1);
}

void TestFlrigRigDrv::nothingBeforeTheModeList()
{
    XmlRpcScriptServer server;
    QVERIFY(server.listen());
    scriptRig(server);
    // The server records the get_modes call but keeps its answer until releaseHeld.
    server.setHeld(QStringLiteral("rig.get_modes"));

    FlrigRigDrv driver(flrigProfile(server.port()));
    DriverEventLog log(&driver);
    QVERIFY(driver.open());
    // open() posts two calls, the mode list request and a Morse stop. The commands start only
    // after both are seen.
    QTRY_COMPARE(server.calls().size(), 2);

    driver.setFrequency(14074000);
    driver.setFrequency(VFO2, 14080000);
    driver.setSplit(true);
    driver.setRawMode(QStringLiteral("LSB"));
    driver.setMode(QStringLiteral("SSB"), QStringLiteral("LSB"), false);
    driver.setPTT(true);
    driver.setKeySpeed(25);
    driver.syncKeySpeed(25);
    driver.sendMorse(QStringLiteral("CQ\n"));
    driver.stopMorse();
    // These, and nothing more.
    QTRY_COMPARE(callTexts(server), (QStringList{"rig.get_modes", "rig.cwio_send:0"}));
    // After the expected calls are seen, 300 ms more give any late call time to show. No signal
    // may be logged while the list is missing.
    QTest::qWait(300);
    QCOMPARE(callTexts(server), (QStringList{"rig.get_modes", "rig.cwio_send:0"}));
    QVERIFY(driver.getAvailableModes().isEmpty());
    QVERIFY(log.lines.isEmpty());

    // The list arrives: ready, then one request of every chain at once.
    server.releaseHeld(QStringLiteral("rig.get_modes"));
    // Readiness is announced exactly once. SAM is dropped from the list the server sent.
    QTRY_COMPARE(log.count(QStringLiteral("rigIsReady")), 1);
    QCOMPARE(driver.getAvailableModes(),
             (QList<QString>{"LSB", "USB", "CW", "DATA-U", "USB-D"}));
    // All eight chains post their first request without waiting for one another. The methods after
    // the first two calls are sorted before comparing, because their order is not fixed.
    QTRY_COMPARE(server.calls().size(), 2 + int(pollMethods.size()));
    QStringList polled = server.methods().mid(2);
    polled.sort();
    QStringList expected = pollMethods;
    expected.sort();
    QCOMPARE(polled, expected);
}

void TestFlrigRigDrv::commands_data()
{
    QTest::addColumn<ProfileEdit>("edit");
    QTest::addColumn<FlrigAction>("action");
    QTest::addColumn<QStringList>("calls");

    const ProfileEdit asIs = [](RigProfile &) {};
    QTest::newRow("frequency in Hz as a double")
        << asIs << FlrigAction([](FlrigRigDrv &d) { d.setFrequency(14074000); })
        << QStringList{"rig.set_vfo:14074000.000000"};
    // The frequency is compared with the polled 14070000, so setting the same value again posts
    // nothing.
    QTest::newRow("the polled frequency again: nothing")
        << asIs << FlrigAction([](FlrigRigDrv &d) { d.setFrequency(14070000); }) << QStringList{};
    QTest::newRow("VFO1 like the one-argument form")
        << asIs << FlrigAction([](FlrigRigDrv &d) { d.setFrequency(VFO1, 14070000); }) << QStringList{};
    // The TX frequency is sent even when it is unchanged; there is no cache check for VFO B.
    QTest::newRow("TX frequency always, also unchanged")
        << asIs << FlrigAction([](FlrigRigDrv &d) { d.setFrequency(VFO2, 14070000); })
        << QStringList{"rig.set_vfoB:14070000.000000"};
    // With get_freq off, both the RX and the TX frequency are dropped.
    QTest::newRow("frequency switch off")
        << ProfileEdit([](RigProfile &p) { p.get_freq = false; })
        << FlrigAction([](FlrigRigDrv &d) {
               d.setFrequency(14074000);
               d.setFrequency(VFO2, 14074000);
           })
        << QStringList{};
    QTest::newRow("split on and off")
        << asIs << FlrigAction([](FlrigRigDrv &d) {
               d.setSplit(true);
               d.setSplit(false);
           })
        << QStringList{"rig.set_split:1", "rig.set_split:0"};
    QTest::newRow("split switch off") << ProfileEdit([](RigProfile &p) { p.get_split = false; })
                                      << FlrigAction([](FlrigRigDrv &d) { d.setSplit(true); }) << QStringList{};
    QTest::newRow("PTT as the string true") << asIs << FlrigAction([](FlrigRigDrv &d) { d.setPTT(true); })
                                            << QStringList{"rig.set_ptt:true"};
    QTest::newRow("PTT switch off") << ProfileEdit([](RigProfile &p) { p.get_ptt = false; })
                                    << FlrigAction([](FlrigRigDrv &d) { d.setPTT(true); }) << QStringList{};
    QTest::newRow("raw mode") << asIs << FlrigAction([](FlrigRigDrv &d) { d.setRawMode(QStringLiteral("LSB")); })
                              << QStringList{"rig.set_mode:LSB"};
    // USB is the polled mode, so setting it again posts nothing, and an empty raw mode is never
    // sent.
    QTest::newRow("the polled mode again: nothing")
        << asIs << FlrigAction([](FlrigRigDrv &d) { d.setRawMode(QStringLiteral("USB")); }) << QStringList{};
    QTest::newRow("empty raw mode") << asIs << FlrigAction([](FlrigRigDrv &d) { d.setRawMode(QString()); })
                                    << QStringList{};
    QTest::newRow("mode switch off") << ProfileEdit([](RigProfile &p) { p.get_mode = false; })
                                     << FlrigAction([](FlrigRigDrv &d) { d.setRawMode(QStringLiteral("LSB")); })
                                     << QStringList{};
    // DATA-U comes before USB-D in the scripted list, so it is the one chosen for data USB.
    QTest::newRow("data USB: the rig's first data variant")
        << asIs
        << FlrigAction([](FlrigRigDrv &d) { d.setMode(QStringLiteral("SSB"), QStringLiteral("USB"), true); })
        << QStringList{"rig.set_mode:DATA-U"};
    QTest::newRow("plain CW") << asIs
                              << FlrigAction([](FlrigRigDrv &d) { d.setMode(QStringLiteral("CW"), QString(), false); })
                              << QStringList{"rig.set_mode:CW"};
    // RTTY is not in the rig's list, so setMode finds no name and posts nothing.
    QTest::newRow("a mode the rig lacks: nothing")
        << asIs << FlrigAction([](FlrigRigDrv &d) { d.setMode(QStringLiteral("RTTY"), QString(), true); })
        << QStringList{};
    QTest::newRow("key speed") << asIs << FlrigAction([](FlrigRigDrv &d) { d.setKeySpeed(25); })
                               << QStringList{"rig.cwio_set_wpm:25"};
    // A key speed of 0 is not sent.
    QTest::newRow("key speed 0: nothing") << asIs << FlrigAction([](FlrigRigDrv &d) { d.setKeySpeed(0); })
                                          << QStringList{};
    // With get_key_speed off, both the plain and the synchronised key speed are dropped. The next
    // rows show that key_speed_sync off blocks only syncKeySpeed.
    QTest::newRow("key speed switch off") << ProfileEdit([](RigProfile &p) { p.get_key_speed = false; })
                                          << FlrigAction([](FlrigRigDrv &d) {
                                                 d.setKeySpeed(25);
                                                 d.syncKeySpeed(25);
                                             })
                                          << QStringList{};
    QTest::newRow("synchronised key speed") << asIs << FlrigAction([](FlrigRigDrv &d) { d.syncKeySpeed(30); })
                                            << QStringList{"rig.cwio_set_wpm:30"};
    QTest::newRow("no synchronisation asked") << ProfileEdit([](RigProfile &p) { p.key_speed_sync = false; })
                                              << FlrigAction([](FlrigRigDrv &d) { d.syncKeySpeed(30); })
                                              << QStringList{};
    QTest::newRow("stop Morse") << asIs << FlrigAction([](FlrigRigDrv &d) { d.stopMorse(); })
                                << QStringList{"rig.cwio_send:0"};
    // A DX spot posts nothing, in line with canProcessDXSpot being false in driverTableRow.
    QTest::newRow("DX spot: nothing") << asIs << FlrigAction([](FlrigRigDrv &d) {
        DxSpot spot;
        spot.callsign = QStringLiteral("DL1ABC");
        spot.freq = 14.025;
        d.sendDXSpot(spot);
    }) << QStringList{};
}

void TestFlrigRigDrv::commands()
{
    QFETCH(ProfileEdit, edit);
    QFETCH(FlrigAction, action);
    QFETCH(QStringList, calls);

    XmlRpcScriptServer server;
    QVERIFY(server.listen());
    scriptRig(server);
    RigProfile profile = flrigProfile(server.port());
    edit(profile);
    // The profile change is applied before the driver is built, and calls are cleared once it is
    // ready. Only what the action posts is then compared.
    std::unique_ptr<FlrigRigDrv> driver = readyDriver(server, profile);
    QVERIFY(driver);
    server.clearCalls();

    action(*driver);
    // Rows that expect nothing pass this wait at once. The 150 ms wait after it is what lets a
    // stray call show up.
    QTRY_COMPARE(server.calls().size(), calls.size());
    QTest::qWait(150);
    QCOMPARE(callTexts(server), calls);
    // What a command posts is the document, byte for byte.
    for (const XmlRpcScriptServer::Call &call : server.calls())
        QVERIFY(call.body.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><?clientid=\"tuvo-client\"?>"));
    // Commands never change the cached state: the rig tells.
    QCOMPARE(driver->pendingCallCount(), 0);
}

void TestFlrigRigDrv::allGatesOff()
{
    XmlRpcScriptServer server;
    QVERIFY(server.listen());
    scriptRig(server);
    RigProfile profile = flrigProfile(server.port(), 10);
    profile.get_freq = profile.get_mode = profile.get_vfo = profile.get_pwr = false;
    profile.get_ptt = profile.get_key_speed = profile.key_speed_sync = profile.get_split = false;

    std::unique_ptr<FlrigRigDrv> driver = readyDriver(server, profile);
    QVERIFY(driver);
    DriverEventLog log(driver.get());
    driver->setFrequency(7000000);
    driver->setFrequency(VFO2, 7000000);
    driver->setSplit(true);
    driver->setMode(QStringLiteral("SSB"), QStringLiteral("LSB"), false);
    driver->setPTT(true);
    driver->setKeySpeed(25);
    driver->syncKeySpeed(25);
    driver->sendMorse(QStringLiteral("TEST\n"));
    driver->stopMorse();
    // These, and nothing more.
    const QStringList expected{"rig.get_modes", "rig.cwio_send:0", "rig.cwio_text:[TEST]", "rig.cwio_send:0"};
    // "TEST\n" is sent as [TEST]: a bracket opens the transmission, and the trailing newline
    // becomes the closing bracket.
    QTRY_COMPARE(callTexts(server), expected);
    QTest::qWait(300);
    QCOMPARE(callTexts(server), expected);
    QVERIFY(log.lines.isEmpty());
}

void TestFlrigRigDrv::cwBrackets_data()
{
    QTest::addColumn<QStringList>("texts");   // "<stop>" stands for stopMorse()
    QTest::addColumn<QStringList>("sent");

    // "CQ TEST\n" becomes "[CQ TEST]": an opening bracket at the start, and the newline replaced
    // by the closing one.
    QTest::newRow("a line closes") << QStringList{"CQ TEST\n"} << QStringList{"[CQ TEST]"};
    // A text without a newline leaves the transmission open. The next text gets no opening
    // bracket, and its newline closes it.
    QTest::newRow("open, then closed by the next")
        << QStringList{"CQ", "DE\n"} << QStringList{"[CQ", "DE]"};
    QTest::newRow("still open after two texts")
        << QStringList{"CQ ", "CQ ", "DE\n"} << QStringList{"[CQ ", "CQ ", "DE]"};
    // A text that already starts with a bracket gets no second one.
    QTest::newRow("text with its own bracket") << QStringList{"[CQ", "K\n"} << QStringList{"[CQ", "K]"};
    // Each newline becomes a closing bracket, but only one opening bracket is added per text:
    // "CQ\nDE\n" becomes "[CQ]DE]".
    QTest::newRow("two lines at once") << QStringList{"CQ\nDE\n"} << QStringList{"[CQ]DE]"};
    QTest::newRow("a closed transmission opens anew")
        << QStringList{"CQ\n", "TEST\n"} << QStringList{"[CQ]", "[TEST]"};
    // stopMorse posts cwio_send with 0 and ends the open transmission, so "DE\n" opens with a
    // bracket again.
    QTest::newRow("stop ends what was open")
        << QStringList{"CQ", "<stop>", "DE\n"} << QStringList{"[CQ", "0", "[DE]"};
    // An empty text posts nothing and leaves the state as it was, so the next text opens normally.
    QTest::newRow("empty text sends nothing") << QStringList{"", "CQ\n"} << QStringList{"[CQ]"};
}

void TestFlrigRigDrv::cwBrackets()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sent);

    XmlRpcScriptServer server;
    QVERIFY(server.listen());
    scriptRig(server);
    std::unique_ptr<FlrigRigDrv> driver = readyDriver(server, flrigProfile(server.port()));
    QVERIFY(driver);
    server.clearCalls();

    for (const QString &text : texts) {
        // Every non-empty text must add exactly one call before the next is sent, which keeps the
        // order on the wire. An empty text posts none, so waiting for one would time out.
        const int before = int(server.calls().size());
        if (text == QLatin1String("<stop>"))
            driver->stopMorse();
        else
            driver->sendMorse(text);
        // One at a time, so that the order on the wire is the order of the calls.
        if (!text.isEmpty())
            QTRY_COMPARE(server.calls().size(), before + 1);
    }
    QStringList got;
    for (const XmlRpcScriptServer::Call &call : server.calls())
        got << call.params.value(0);
    QCOMPARE(got, sent);
}

void TestFlrigRigDrv::pollChains()
{
    XmlRpcScriptServer server;
    QVERIFY(server.listen());
    scriptRig(server);
    // NONE replaces the numeric bandwidth, which makes the mode report width 0.
    server.setValue(QStringLiteral("rig.get_bw"), "<array><data><value>NONE</value><value></value></data></array>");
    FlrigRigDrv driver(flrigProfile(server.port(), 20));
    DriverEventLog log(&driver);
    QVERIFY(driver.open());

    // Each value is announced once, however often it is polled.
    QTRY_VERIFY(server.count(QStringLiteral("rig.get_vfo")) >= 5 && server.count(QStringLiteral("rig.get_bw")) >= 5);
    // 14070000 Hz is announced once as 14.07, with the same value in all three arguments.
    QCOMPARE(log.named(QStringLiteral("frequencyChanged")), (QStringList{"frequencyChanged(14.07,14.07,14.07)"}));
    // The answer "A" is announced as VFO A.
    QCOMPARE(log.named(QStringLiteral("vfoChanged")), (QStringList{"vfoChanged(VFO A)"}));
    QCOMPARE(log.named(QStringLiteral("powerChanged")), (QStringList{"powerChanged(5)"}));
    QCOMPARE(log.named(QStringLiteral("pttChanged")), (QStringList{"pttChanged(false)"}));
    QCOMPARE(log.named(QStringLiteral("keySpeedChanged")), (QStringList{"keySpeedChanged(20)"}));
    // Split starts off, as the cached state does: nothing to announce.
    QCOMPARE(log.count(QStringLiteral("splitChanged")), 0);
    // A bandwidth that is not a number counts as 0; the mode comes with width 0 either way.
    const QStringList modes = log.named(QStringLiteral("modeChanged"));
    // There are two mode announcements in all; only the one with USB, SSB, USB and width 0 is
    // pinned here.
    QVERIFY2(modes.contains(QStringLiteral("modeChanged(USB,SSB,USB,0)")), qPrintable(modes.join(' ')));
    QCOMPARE(modes.size(), 2);
    QCOMPARE(server.count(QStringLiteral("rig.get_vfoB")), 0);

    // sendState makes the next answers announce everything again, changed or not.
    log.clear();
    // After sendState, the next answers announce each value again even though nothing changed.
    driver.sendState();
    QTRY_COMPARE(log.count(QStringLiteral("pttChanged")), 1);
    QTRY_COMPARE(log.count(QStringLiteral("frequencyChanged")), 1);
    QTRY_COMPARE(log.count(QStringLiteral("keySpeedChanged")), 1);

    // Split on: the TX frequency follows at the split poll rate and is announced once.
    log.clear();
    // Once split reads 1, VFO B is polled and 14080000 is announced once as 14.08, although it is
    // polled at least three times.
    server.setValue(QStringLiteral("rig.get_split"), "<i4>1</i4>");
    QTRY_COMPARE(log.named(QStringLiteral("txFrequencyChanged")), QStringList{"txFrequencyChanged(14.08)"});
    QCOMPARE(log.named(QStringLiteral("splitChanged")), QStringList{"splitChanged(true)"});
    QTRY_VERIFY(server.count(QStringLiteral("rig.get_vfoB")) >= 3);
    QCOMPARE(log.count(QStringLiteral("txFrequencyChanged")), 1);

    // Split off and on again: the unchanged TX frequency is announced again.
    server.setValue(QStringLiteral("rig.get_split"), "<i4>0</i4>");
    // With split off, no more VFO B polls arrive during the next 100 ms.
    QTRY_COMPARE(log.named(QStringLiteral("splitChanged")).last(), QStringLiteral("splitChanged(false)"));
    const int txPolls = server.count(QStringLiteral("rig.get_vfoB"));
    QTest::qWait(100);
    QCOMPARE(server.count(QStringLiteral("rig.get_vfoB")), txPolls);
    server.setValue(QStringLiteral("rig.get_split"), "<i4>1</i4>");
    // The log was not cleared, so the second TX announcement shows that turning split on again
    // announces the unchanged TX frequency anew.
    QTRY_COMPARE(log.count(QStringLiteral("txFrequencyChanged")), 2);

    // A new frequency and mode are announced, the width only when it changes.
    log.clear();
    // 7074000 is announced as 7.074. PKT-L normalises to SSB/LSB, and its width stays 0 until the
    // bandwidth answer changes to 3000, which brings one more mode announcement.
    server.setValue(QStringLiteral("rig.get_vfo"), "7074000");
    server.setValue(QStringLiteral("rig.get_mode"), "PKT-L");
    QTRY_COMPARE(log.named(QStringLiteral("frequencyChanged")), QStringList{"frequencyChanged(7.074,7.074,7.074)"});
    QTRY_COMPARE(log.named(QStringLiteral("modeChanged")), QStringList{"modeChanged(PKT-L,SSB,LSB,0)"});
    server.setValue(QStringLiteral("rig.get_bw"), "<array><data><value>3000</value></data></array>");
    QTRY_COMPARE(log.named(QStringLiteral("modeChanged")).last(), QStringLiteral("modeChanged(PKT-L,SSB,LSB,3000)"));
    // An empty bandwidth list changes nothing and the chain goes on.
    server.setValue(QStringLiteral("rig.get_bw"), "<array><data></data></array>");
    // Three more bandwidth polls prove the chain goes on after the empty list. The mode count
    // staying at 2 and no error prove that nothing was changed or reported.
    const int bwPolls = server.count(QStringLiteral("rig.get_bw"));
    QTRY_VERIFY(server.count(QStringLiteral("rig.get_bw")) >= bwPolls + 3);
    QCOMPARE(log.count(QStringLiteral("modeChanged")), 2);
    QCOMPARE(log.count(QStringLiteral("errorOccurred")), 0);
}

void TestFlrigRigDrv::failuresStopOnlyTheirChain()
{
    XmlRpcScriptServer server;
    QVERIFY(server.listen());
    scriptRig(server);
    // flrig refuses commands it does not know; the link is fine.
    server.setFault(QStringLiteral("rig.cwio_send"), QStringLiteral("rig.cwio_send: unknown method name"));
    server.setFault(QStringLiteral("rig.set_ptt"), QStringLiteral("type error"));

    FlrigRigDrv driver(flrigProfile(server.port(), 20));
    DriverEventLog log(&driver);
    QVERIFY(driver.open());
    QTRY_COMPARE(log.count(QStringLiteral("rigIsReady")), 1);
    QTRY_VERIFY(server.count(QStringLiteral("rig.get_mode")) >= 3);
    driver.setPTT(true);
    QTRY_COMPARE(server.count(QStringLiteral("rig.set_ptt")), 1);
    QTest::qWait(100);
    QCOMPARE(log.count(QStringLiteral("errorOccurred")), 0);

    // An answer without a value is reported with an empty text, which does not count as the
    // first error.
    server.setRawBody(QStringLiteral("rig.get_AB"), "<methodResponse></methodResponse>");
    QTRY_COMPARE(log.named(QStringLiteral("errorOccurred")), QStringList{"errorOccurred(Network Error,)"});

    // A fault to a poll ends that chain, is reported, and the other chains go on.
    server.setFault(QStringLiteral("rig.get_vfo"), QStringLiteral("rig busy"));
    // The fault to get_vfo is the second error and the first with a text. From then on, the vfo
    // and AB counts stay fixed while the mode chain keeps polling.
    QTRY_COMPARE(log.count(QStringLiteral("errorOccurred")), 2);
    QCOMPARE(log.lines.last(), QStringLiteral("errorOccurred(Network Error,rig busy)"));
    const int vfoPolls = server.count(QStringLiteral("rig.get_vfo"));
    const int abPolls = server.count(QStringLiteral("rig.get_AB"));
    const int modePolls = server.count(QStringLiteral("rig.get_mode"));
    QTRY_VERIFY(server.count(QStringLiteral("rig.get_mode")) >= modePolls + 3);
    QCOMPARE(server.count(QStringLiteral("rig.get_vfo")), vfoPolls);
    QCOMPARE(server.count(QStringLiteral("rig.get_AB")), abPolls);

    // Later failures are only logged: one report with a text in the driver's life.
    server.setRawBody(QStringLiteral("rig.get_mode"), "<methodResponse><par");
    server.setFault(QStringLiteral("rig.get_ptt"), QStringLiteral("second"));
    const int pttPolls = server.count(QStringLiteral("rig.get_ptt"));
    const int powerPolls = server.count(QStringLiteral("rig.get_power"));
    QTRY_VERIFY(server.count(QStringLiteral("rig.get_power")) >= powerPolls + 5);
    QVERIFY(server.count(QStringLiteral("rig.get_ptt")) <= pttPolls + 2);
    QCOMPARE(log.count(QStringLiteral("errorOccurred")), 2);
    QCOMPARE(driver.lastError(), QStringLiteral("rig busy"));
}

void TestFlrigRigDrv::firstErrorClosesTheRig()
{
    XmlRpcScriptServer server;
    QVERIFY(server.listen());
    scriptRig(server);
    server.setFault(QStringLiteral("rig.get_power"), QStringLiteral("no power meter"));
    server.setFault(QStringLiteral("rig.get_ptt"), QStringLiteral("no PTT"));

    // The profile is selected before the worker is built and opened.
    selectProfile(flrigProfile(server.port(), 20));
    RigOnThread worker;
    RigEventLog log(worker.rig);
    worker.rig->open();
    QTRY_COMPARE(log.count(QStringLiteral("rigDisconnected")), 1);
    QVERIFY(log.indexOf(QStringLiteral("rigConnected")) >= 0);

    // Both polls fail at once; only the first failure reaches the worker.
    const QList<RigEventLog::Event> errors = log.named(QStringLiteral("rigErrorPresent"));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().args.value(0).toString(), QStringLiteral("Network Error"));
    // Which of the two faults comes first depends on the order of the answers, so either text is
    // accepted.
    QVERIFY(QStringList({"no power meter", "no PTT"}).contains(errors.first().args.value(1).toString()));
    QVERIFY(!worker.rig->isRigConnected());

    // The rig stays closed: nothing more is polled.
    QTest::qWait(200);
    // After 200 ms for calls under way to finish, the count is taken and must not grow in the next
    // 200 ms.
    const int calls = int(server.calls().size());
    QTest::qWait(200);
    QCOMPARE(server.calls().size(), calls);
}

void TestFlrigRigDrv::timeouts()
{
    // Two rigs at once, so that the test waits for one time-out only.
    XmlRpcScriptServer vfoServer;
    XmlRpcScriptServer splitServer;
    QVERIFY(vfoServer.listen());
    QVERIFY(splitServer.listen());
    scriptRig(vfoServer);
    scriptRig(splitServer);
    // The server records this call but never answers it.
    vfoServer.setSilent(QStringLiteral("rig.get_vfo"));
    splitServer.setSilent(QStringLiteral("rig.get_split"));

    FlrigRigDrv vfoDriver(flrigProfile(vfoServer.port(), 50));
    FlrigRigDrv splitDriver(flrigProfile(splitServer.port(), 50));
    DriverEventLog vfoLog(&vfoDriver);
    DriverEventLog splitLog(&splitDriver);
    QElapsedTimer clock;
    clock.start();
    vfoDriver.open();
    splitDriver.open();

    // Reported at the response time-out of 5 s; the wait only catches a hang.
    QTRY_COMPARE_WITH_TIMEOUT(vfoLog.named(QStringLiteral("errorOccurred")),
                              QStringList{"errorOccurred(Timeout,FLRig response timeout)"}, 10 * 5000);
    // A coarse timer may fire up to 5 % early.
    QVERIFY2(clock.elapsed() >= 4700, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(500);
    // After 500 ms more there is still one error, because the silent chain does not ask again.
    QCOMPARE(vfoLog.count(QStringLiteral("errorOccurred")), 1);
    // The time-out of a split poll is not reported; the other chains go on.
    QCOMPARE(splitLog.count(QStringLiteral("errorOccurred")), 0);
    // The mode chain keeps polling, while get_split was asked only once. With one call left open,
    // the pending count stays within the eight chains.
    const int modePolls = splitServer.count(QStringLiteral("rig.get_mode"));
    QTRY_VERIFY(splitServer.count(QStringLiteral("rig.get_mode")) > modePolls);
    QCOMPARE(splitServer.count(QStringLiteral("rig.get_split")), 1);
    QVERIFY(splitDriver.pendingCallCount() <= int(pollMethods.size()));
}

void TestFlrigRigDrv::pendingTimersAfterManyAnswers()
{
    XmlRpcScriptServer server;
    QVERIFY(server.listen());
    scriptRig(server);
    server.setValue(QStringLiteral("rig.get_split"), "<i4>1</i4>");
    FlrigRigDrv driver(flrigProfile(server.port(), 0));
    QVERIFY(driver.open());

    int most = 0;
    QTimer watch;
    // The watch timer runs on this thread's event loop, which the QTRY wait keeps spinning.
    QObject::connect(&watch, &QTimer::timeout, &driver, [&] { most = std::max(most, driver.pendingCallCount()); });
    watch.start(1);
    QTRY_VERIFY_WITH_TIMEOUT(server.answered() >= 1000, 20000);
    watch.stop();
    // Eight chains and the TX frequency polls that split answers start: the count stays small.
    QVERIFY2(most <= 16, qPrintable(QString::number(most)));

    // Every poll fails from now on, so every chain ends: each finished call has left the list.
    for (const QString &method : pollMethods + QStringList{QStringLiteral("rig.get_vfoB")})
        server.setFault(method, QStringLiteral("gone"));
    QTRY_COMPARE(driver.pendingCallCount(), 0);
    const int calls = int(server.calls().size());
    QTest::qWait(100);
    QCOMPARE(server.calls().size(), calls);
    QCOMPARE(driver.pendingCallCount(), 0);
}

void TestFlrigRigDrv::modeListReadFromAnotherThread()
{
    FlrigRigDrv driver(flrigProfile(1));
    const QStringList shortList{QStringLiteral("USB"), QStringLiteral("LSB")};
    QStringList longList;
    // Every name is a distinct entry of the mode table, so the driver keeps the list exactly as
    // given and the reader can compare with it directly.
    for (const char *name : {"CW", "CW-L", "CW-U", "AM", "FM", "NFM", "USB", "LSB", "DATA-U", "DATA-L", "RTTY",
                             "RTTY-R", "PSK", "DV", "C4FM", "AM-D", "FM-D", "PKT-U", "PKT-L", "DSB"})
        longList << QString::fromLatin1(name);

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop) {
            const QList<QString> modes = driver.getAvailableModes();
            // An empty list is allowed, since the reader can run before the first update.
            if (modes != shortList && modes != longList && !modes.isEmpty())
                ++torn;
            ++reads;
        }
    });
    for (int i = 0; i < 20000; ++i)
        driver.updateAvailableModes(i % 2 ? shortList : longList);
    // The loop waits for at least 1000 reads in total, so a torn count of 0 rests on real reads.
    while (reads < 1000)
        QThread::yieldCurrentThread();
    stop = true;
    reader.join();
    QCOMPARE(torn.load(), 0);
}

// QTEST_MAIN supplies main with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestFlrigRigDrv)
#include "tst_flrigrigdrv.moc"
