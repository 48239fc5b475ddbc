// The WSJT-X wire format: datagrams built byte by byte are read into records, and the messages
// the station sends come out byte for byte as the protocol lays them out.
#include <QColor>
#include <QTest>

#include "core/debuglog.h"
#include "link/wsjtxmessage.h"
#include "wsjtxwire.h"

namespace {

// Milliseconds since midnight for 12:34:56, the time a contact starts: (43200 + 2040 + 56) × 1000
// = 45,296,000.
constexpr qint64 jd20240315 = 2460385;   // Julian day of 2024-03-15
constexpr quint32 ms123456 = (12 * 3600 + 34 * 60 + 56) * 1000;
// Milliseconds since midnight for 12:40:15, the time a contact ends: (43200 + 2400 + 15) × 1000 =
// 45,615,000.
constexpr quint32 ms124015 = (12 * 3600 + 40 * 60 + 15) * 1000;

// Builds a complete status datagram (type 1) whose fields, in wire order, are the ones statusText
// lists; between rows only the schema in the header changes.
QByteArray statusBody(const QString &id, quint32 schema)
{
    return WsjtxWire()
        .header(1, id, schema)
        .u64(14074000).utf8("FT8").utf8("DL1ABC").utf8("-10").utf8("FT8")
        .boolean(true).boolean(false).boolean(true)
        .i32(1500).i32(-1200)
        .utf8("OK1XYZ").utf8("JO70").utf8("JO62")
        .boolean(false).utf8("").boolean(true).u8(2).u32(0xFFFFFFFF).u32(15)
        .utf8("Default").utf8("DL1ABC OK1XYZ JO70");
}

// The expected text of statusBody("WSJT-X", …) for each schema the rows use. The schema does not
// appear in it and the ID is fixed, so it fits only bodies built with that ID. The all-ones
// frequency tolerance reads back as 4294967295, an unsigned value.
const QString statusText = QStringLiteral(
    "WsjtxStatus: (ID: WSJT-X; Dial: 14074000; Mode: FT8; DXCall: DL1ABC; Report: -10; TXMode: FT8; "
    "TXEnabled: 1; Transmitting: 0; Decoding: 1; RxDF: 1500; TxDF: -1200; DECall: OK1XYZ; DEGrid: JO70; "
    "DXGrid: JO62; TXWatchdog: 0; SubMode: ; FastMode: 1; SpecOpMode: 2; FreqTolerance: 4294967295; "
    "TRPeriod: 15; ConfName: Default; TXMessage: DL1ABC OK1XYZ JO70; )");

// A QSO-logged message with lower-case calls and grids and the given time kind.
QByteArray logBody(const QString &id, qint8 timeSpec, qint32 offset = 0)
{
    // The time off is written first and the time on after the name, both with the same kind and
    // offset; the expected record shows the calls and grids upper-cased.
    return WsjtxWire()
        .header(5, id)
        .dateTime(jd20240315, ms124015, timeSpec, offset)
        .utf8("dl1abc/p").utf8("jo62qm").u64(14074500).utf8("FT8")
        .utf8("-10").utf8("-12").utf8("100").utf8("Tnx Fer QSO").utf8("Jürgen")
        .dateTime(jd20240315, ms123456, timeSpec, offset)
        .utf8("ok1op").utf8("ok1xyz").utf8("jo70fd").utf8("599 001").utf8("599 017").utf8("");
}

// %1 is the ID, %2 the time off and %3 the time on, in the order these fields appear in the
// record's text.
QString logText(const QString &id, const QString &timeOff, const QString &timeOn)
{
    return QStringLiteral("WsjtxLog: (ID: %1; DateTimeOff: %2; DXCall: DL1ABC/P; DXGrid: JO62QM; "
                          "TXFreq: 14074500; Mode: FT8; RrpSent: -10; RrpRcvd: -12; TxPower: 100; "
                          "Comments: Tnx Fer QSO; Name: Jürgen; DateTimeOn: %3; OpCall: OK1OP; "
                          "MyCall: OK1XYZ; MyGrid: JO70FD; ExchSent: 599 001; ExchRcvd: 599 017; "
                          "ADIFPropMode: ; )")
        .arg(id, timeOff, timeOn);
}

// The expected texts use the default QDateTime formatting, so they match only as long as the
// record's text form formats its times the same way.
QString text(const QDateTime &dateTime)
{
    return dateTime.toString();
}

} // namespace

// Data-driven: reading checks the header, the record text and the contact times of each datagram;
// writing compares built messages with bytes built by hand.
class TestWsjtxMessage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void reading_data();
    void reading();
    void writing_data();
    void writing();
};

void TestWsjtxMessage::initTestCase()
{
    applyDebugLevel(4);
}

void TestWsjtxMessage::reading_data()
{
    // valid, type and schema are what readHeader must report; rows with an invalid header expect 0
    // for both numbers.
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("schema");
    // The record's text form; the date-times of a QSO-logged record also with their time kind.
    QTest::addColumn<QString>("record");
    // Compared only in the QSO-logged branch of reading; every other row passes none.
    QTest::addColumn<QDateTime>("timeOn");
    QTest::addColumn<QDateTime>("timeOff");

    // An invalid QDateTime: sameDateTime then only requires the read time to be invalid too.
    const QDateTime none;
    const QDateTime onUtc(QDate(2024, 3, 15), QTime(12, 34, 56), Qt::UTC);
    const QDateTime offUtc(QDate(2024, 3, 15), QTime(12, 40, 15), Qt::UTC);
    const QDateTime onLocal(QDate(2024, 3, 15), QTime(12, 34, 56), Qt::LocalTime);
    const QDateTime offLocal(QDate(2024, 3, 15), QTime(12, 40, 15), Qt::LocalTime);
    // OffsetFromUTC with 3600 s, one hour ahead of UTC, the same offset logBody writes for time
    // kind 2.
    const QDateTime onOffset(QDate(2024, 3, 15), QTime(12, 34, 56), Qt::OffsetFromUTC, 3600);
    const QDateTime offOffset(QDate(2024, 3, 15), QTime(12, 40, 15), Qt::OffsetFromUTC, 3600);

    // The same body read under schemas 3, 2 and 7: the header reports the schema as sent, and the
    // status fields read the same under each.
    QTest::newRow("status, schema 3") << statusBody("WSJT-X", 3) << true << 1 << 3 << statusText << none << none;
    QTest::newRow("status, schema 2") << statusBody("WSJT-X", 2) << true << 1 << 2 << statusText << none << none;
    QTest::newRow("status, schema 7") << statusBody("WSJT-X", 7) << true << 1 << 7 << statusText << none << none;

    // The datagram ends after the TX mode. Every later field reads as zero, false or empty, and
    // the header stays valid. header() without a schema writes 3, as the expected schema shows.
    QTest::newRow("status cut after txMode")
        << WsjtxWire().header(1, "WSJT-X").u64(7074000).utf8("FT8").utf8("DL1ABC").utf8("-10").utf8("FT4").data()
        << true << 1 << 3
        << QStringLiteral("WsjtxStatus: (ID: WSJT-X; Dial: 7074000; Mode: FT8; DXCall: DL1ABC; Report: -10; "
                          "TXMode: FT4; TXEnabled: 0; Transmitting: 0; Decoding: 0; RxDF: 0; TxDF: 0; DECall: ; "
                          "DEGrid: ; DXGrid: ; TXWatchdog: 0; SubMode: ; FastMode: 0; SpecOpMode: 0; "
                          "FreqTolerance: 0; TRPeriod: 0; ConfName: ; TXMessage: ; )")
        << none << none;
    // u32(40) announces a 40-byte text with only "FT" behind it; Mode and every later text come
    // out empty, yet the datagram still counts as valid.
    QTest::newRow("status cut inside a text")
        << WsjtxWire().header(1, "WSJT-X").u64(7074000).u32(40).bytes("FT").data() << true << 1 << 3
        << QStringLiteral("WsjtxStatus: (ID: WSJT-X; Dial: 7074000; Mode: ; DXCall: ; Report: ; TXMode: ; "
                          "TXEnabled: 0; Transmitting: 0; Decoding: 0; RxDF: 0; TxDF: 0; DECall: ; DEGrid: ; "
                          "DXGrid: ; TXWatchdog: 0; SubMode: ; FastMode: 0; SpecOpMode: 0; FreqTolerance: 0; "
                          "TRPeriod: 0; ConfName: ; TXMessage: ; )")
        << none << none;

    // time(3723000) is 3,723,000 ms = 3,723 s = 1 h 2 min 3 s, shown as 01:02:03.
    QTest::newRow("decode")
        << WsjtxWire().header(2, "WSJT-X").boolean(true).time(3723000).i32(-12).f64(0.3).u32(1234)
               .utf8("~").utf8("CQ DL1ABC JO62").boolean(false).boolean(true).data()
        << true << 2 << 3
        << QStringLiteral("WsjtxDecode: (ID: WSJT-X; IsNew: 1; Time: 01:02:03; SNR: -12; DeltaTime: 0.3; "
                          "DeltaFreq: 1234; Mode: ~; Message: CQ DL1ABC JO62; LowConfidence: 0; OffAir: 1; )")
        << none << none;
    // The fields after the two texts still line up: both forms are four bytes long.
    QTest::newRow("decode, null and empty utf8")
        << WsjtxWire().header(2, "WSJT-X").boolean(false).time(0).i32(5).f64(-1.2345678).u32(300)
               .nullUtf8().utf8("").boolean(true).boolean(false).data()
        << true << 2 << 3
        << QStringLiteral("WsjtxDecode: (ID: WSJT-X; IsNew: 0; Time: 00:00:00; SNR: 5; DeltaTime: -1.23457; "
                          "DeltaFreq: 300; Mode: ; Message: ; LowConfidence: 1; OffAir: 0; )")
        << none << none;
    // The header is written field by field: magic, schema 3, type 2, then a null ID, which reads
    // as an empty ID. The all-ones time reads as no time and shows empty. The datagram ends after
    // the message, so LowConfidence and OffAir read 0.
    QTest::newRow("decode, null id and invalid time")
        << WsjtxWire().u32(WsjtxWire::magic).u32(3).i32(2).nullUtf8().boolean(true).u32(0xFFFFFFFF).i32(0)
               .f64(0).u32(0).utf8("`").utf8("CQ K1ABC FN42").data()
        << true << 2 << 3
        << QStringLiteral("WsjtxDecode: (ID: ; IsNew: 1; Time: ; SNR: 0; DeltaTime: 0; DeltaFreq: 0; Mode: `; "
                          "Message: CQ K1ABC FN42; LowConfidence: 0; OffAir: 0; )")
        << none << none;

    // A header with another magic value is invalid, and both type and schema are reported as 0.
    QTest::newRow("wrong magic")
        << WsjtxWire().header(1, "WSJT-X", 3, 0xADBCCBDB).data() << false << 0 << 0 << QString() << none << none;
    QTest::newRow("magic byte-swapped")
        << WsjtxWire().header(1, "WSJT-X", 3, 0xDACBBCAD).data() << false << 0 << 0 << QString() << none << none;
    // Magic and schema without a type is too short to be a header.
    QTest::newRow("shorter than a header")
        << WsjtxWire().u32(WsjtxWire::magic).u32(3).data() << false << 0 << 0 << QString() << none << none;
    QTest::newRow("empty datagram") << QByteArray() << false << 0 << 0 << QString() << none << none;
    // A valid heartbeat of type 0: only the header is read, and reading's default branch checks
    // that the record column is empty.
    QTest::newRow("heartbeat") << WsjtxWire().header(0, "WSJT-X").u32(3).utf8("2.6.1").utf8("").data()
                               << true << 0 << 3 << QString() << none << none;

    // Time kind 1 on the wire: both times come back as UTC with the same clock values.
    QTest::newRow("QSO logged, calls and grids upper-cased, UTC kept")
        << logBody("WSJT-X", 1) << true << 5 << 3 << logText("WSJT-X", text(offUtc), text(onUtc)) << onUtc << offUtc;
    QTest::newRow("QSO logged by WSJT-X in local time keeps it")
        << logBody("WSJT-X", 0) << true << 5 << 3 << logText("WSJT-X", text(offLocal), text(onLocal))
        << onLocal << offLocal;
    // Time kind 2 with 3600 s keeps that offset.
    QTest::newRow("QSO logged by WSJT-X with an offset keeps it")
        << logBody("WSJT-X", 2, 3600) << true << 5 << 3 << logText("WSJT-X", text(offOffset), text(onOffset))
        << onOffset << offOffset;
    // An ID starting with "JTDX" and times sent as local time: the clock values stay, and only
    // their kind becomes UTC.
    QTest::newRow("QSO logged by JTDX in local time is re-labelled UTC")
        << logBody("JTDX-v2.2.159", 0) << true << 5 << 3 << logText("JTDX-v2.2.159", text(offUtc), text(onUtc))
        << onUtc << offUtc;
    // The ID "jtdx" does not get the relabelling, because the match is case-sensitive, so the
    // times stay local.
    QTest::newRow("QSO logged by jtdx (lower case) keeps local time")
        << logBody("jtdx", 0) << true << 5 << 3 << logText("jtdx", text(offLocal), text(onLocal))
        << onLocal << offLocal;
    // Only the time off, call, empty grid, frequency and mode are sent. The time on must read
    // invalid, while the time off reads as UTC.
    QTest::newRow("QSO logged cut after the mode")
        << WsjtxWire().header(5, "WSJT-X").dateTime(jd20240315, ms124015, 1).utf8("dl1abc").utf8("")
               .u64(7074000).utf8("FT4").data()
        << true << 5 << 3
        << QStringLiteral("WsjtxLog: (ID: WSJT-X; DateTimeOff: %1; DXCall: DL1ABC; DXGrid: ; TXFreq: 7074000; "
                          "Mode: FT4; RrpSent: ; RrpRcvd: ; TxPower: ; Comments: ; Name: ; DateTimeOn: ; "
                          "OpCall: ; MyCall: ; MyGrid: ; ExchSent: ; ExchRcvd: ; ADIFPropMode: ; )")
               .arg(text(offUtc))
        << none << offUtc;

    // WSJT-X style ADIF with its header, starting with a newline; the record must return it
    // unchanged.
    const QString adif = QStringLiteral("\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n<call:6>DL1ABC "
                                        "<mode:3>FT8 <eor>");
    // Type 12 with a length-prefixed text: the record text carries the ID and the ADIF as sent, in
    // a layout with no colon after the record's name.
    QTest::newRow("logged ADIF")
        << WsjtxWire().header(12, "WSJT-X").utf8(adif).data() << true << 12 << 3
        << QStringLiteral("WsjtxLogADIF(ID: WSJT-X;ADIF: %1;)").arg(adif) << none << none;
    // With the ID "CSN Sat" the bytes follow the header with no length prefix; the record starts
    // at the version field and drops whatever came before it.
    QTest::newRow("logged ADIF from CSN Sat")
        << WsjtxWire().header(12, "CSN Sat")
               .bytes("garbage<adif_ver:5>3.1.1<programid:6>CSN Sat<EOH><call:5>DL1AB<mode:2>FM<eor>").data()
        << true << 12 << 3
        << QStringLiteral("WsjtxLogADIF(ID: CSN Sat;ADIF: <adif_ver:5>3.1.1<programid:6>CSN Sat<EOH>"
                          "<call:5>DL1AB<mode:2>FM<eor>;)")
        << none << none;
    // Without a version field, the same kind of datagram yields an empty ADIF.
    QTest::newRow("logged ADIF from CSN Sat without a version field")
        << WsjtxWire().header(12, "CSN Sat").bytes("<programid:6>CSN Sat<EOH><call:5>DL1AB<eor>").data()
        << true << 12 << 3 << QStringLiteral("WsjtxLogADIF(ID: CSN Sat;ADIF: ;)") << none << none;
    // With the ID "csn" and a length-prefixed text, the text is read as a normal text and kept
    // unchanged, even though it names CSN Sat and holds a version field.
    QTest::newRow("logged ADIF naming CSN Sat in another case is a stream")
        << WsjtxWire().header(12, "csn").utf8("<PROGRAMID:6>CSN Sat<adif_ver:1>3").data() << true << 12 << 3
        << QStringLiteral("WsjtxLogADIF(ID: csn;ADIF: <PROGRAMID:6>CSN Sat<adif_ver:1>3;)") << none << none;
}

void TestWsjtxMessage::reading()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, valid);
    QFETCH(int, type);
    QFETCH(int, schema);
    QFETCH(QString, record);
    QFETCH(QDateTime, timeOn);
    QFETCH(QDateTime, timeOff);

    // readHeader alone decides validity, type and schema; the typed readers below are called only
    // for the type it reports.
    const WsjtxMessage::Header header = WsjtxMessage::readHeader(datagram);
    QCOMPARE(header.valid, valid);
    QCOMPARE(header.type, type);
    QCOMPARE(header.schema, schema);

    // Compares the clock values and the time kind (UTC, local or offset), not only the instant.
    const auto sameDateTime = [](const QDateTime &actual, const QDateTime &expected) {
        // Validity is compared first, so an expected invalid time ends the check before date and
        // time are read.
        QCOMPARE(actual.isValid(), expected.isValid());
        if (!expected.isValid())
            return;
        QCOMPARE(actual.date(), expected.date());
        QCOMPARE(actual.time(), expected.time());
        QCOMPARE(actual.timeSpec(), expected.timeSpec());
        // For local times both sides take their offset from the machine's zone, so this holds in
        // whatever zone the test runs.
        QCOMPARE(actual.offsetFromUtc(), expected.offsetFromUtc());
    };

    switch (type) {
    case WsjtxMessage::Status:
        QCOMPARE(WsjtxMessage::readStatus(datagram).toString(), record);
        break;
    case WsjtxMessage::Decode:
        QCOMPARE(WsjtxMessage::readDecode(datagram).toString(), record);
        break;
    case WsjtxMessage::QSOLogged: {
        const WsjtxLog log = WsjtxMessage::readLog(datagram);
        QCOMPARE(log.toString(), record);
        sameDateTime(log.timeOn, timeOn);
        // QCOMPARE inside the lambda returns from the lambda, not from this function; this check
        // stops a failed time on from being followed by a second report for the time off.
        if (QTest::currentTestFailed())
            return;
        sameDateTime(log.timeOff, timeOff);
        break;
    }
    case WsjtxMessage::LoggedADIF:
        QCOMPARE(WsjtxMessage::readLogADIF(datagram).toString(), record);
        break;
    // Other types, valid or not, have no reader here, and their rows must leave the record column
    // empty.
    default:
        QVERIFY(record.isEmpty());
    }
}

void TestWsjtxMessage::writing_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    // Pairs replyMessage on cqDecode() with the bytes cqReply() builds.
    QTest::newRow("reply, low confidence") << WsjtxMessage::replyMessage(cqDecode()) << cqReply();

    // A decode that differs in ID, flags and a message with a non-ASCII letter; the expected reply
    // is type 4 and carries the decode's ID.
    WsjtxDecode utf8 = cqDecode();
    utf8.lowConfidence = false;
    utf8.offAir = true;
    utf8.id = QStringLiteral("JTDX");
    utf8.message = QStringLiteral("CQ DX ÖE1ABC JN88");
    // offAir is set, but every byte after the message is zero, so it is not sent; the message goes
    // out as UTF-8, with Ö as two bytes.
    QTest::newRow("reply, UTF-8 message")
        << WsjtxMessage::replyMessage(utf8)
        << WsjtxWire().header(4, "JTDX").time(3723000).i32(-12).f64(0.3).u32(1234).utf8("~")
               .utf8("CQ DX ÖE1ABC JN88").boolean(false).u8(0).data();

    // A default decode gives an empty ID in the header, the all-ones value for no time, and zeros
    // and empty texts for the rest.
    QTest::newRow("reply to an empty decode")
        << WsjtxMessage::replyMessage(WsjtxDecode())
        << WsjtxWire().header(4, "").u32(0xFFFFFFFF).i32(0).f64(0).u32(0).utf8("").utf8("").boolean(false).u8(0)
               .data();

    // Each 8-bit channel goes out as a 16-bit value equal to channel × 257: 0x12 becomes 0x1212
    // and 255 becomes 65535.
    QTest::newRow("highlight, colours times 257")
        << WsjtxMessage::highlightCallsignMessage("WSJT-X", "DL1ABC", QColor(0x12, 0x34, 0x56, 0x78), Qt::white, true)
        << WsjtxWire().header(13, "WSJT-X").utf8("DL1ABC").rgb(0x12, 0x34, 0x56, 0x78).rgb(255, 255, 255)
               .boolean(true).data();
    // Colours given as HSV go out as their RGB values: hue 0 at full saturation and value is (255,
    // 0, 0), and hue 240 at value 128 is (0, 0, 128).
    QTest::newRow("highlight, HSV colour sent as RGB")
        << WsjtxMessage::highlightCallsignMessage("WSJT-X", "DL1ABC", QColor::fromHsv(0, 255, 255),
                                                  QColor::fromHsv(240, 255, 128), true)
        << WsjtxWire().header(13, "WSJT-X").utf8("DL1ABC").rgb(255, 0, 0).rgb(0, 0, 128).boolean(true).data();
    // Invalid colours have a wire form of their own, which clears a highlight.
    QTest::newRow("highlight cleared, invalid colours")
        << WsjtxMessage::highlightCallsignMessage("WSJT-X", "DL1ABC", QColor(), QColor(), true)
        << WsjtxWire().header(13, "WSJT-X").utf8("DL1ABC").invalidColor().invalidColor().boolean(true).data();
    // Clear all: a null ID gives an empty ID in the header, and the last flag goes out as false.
    QTest::newRow("clear all, empty id, flag 0")
        << WsjtxMessage::highlightCallsignMessage(QString(), "CLEARALL!", QColor(), QColor(), false)
        << WsjtxWire().header(13, "").utf8("CLEARALL!").invalidColor().invalidColor().boolean(false).data();
}

void TestWsjtxMessage::writing()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);

    // Compared as spaced hex, so a failing row shows which byte differs.
    QCOMPARE(message.toHex(' '), expected.toHex(' '));
}

QTEST_GUILESS_MAIN(TestWsjtxMessage)
#include "tst_wsjtxmessage.moc"
