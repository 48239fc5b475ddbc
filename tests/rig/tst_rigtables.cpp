// The records and tables of rig control that need no open rig: the status and capability
// records, the driver table, passbands, the Hamlib model data and conversions, the mode
// names and the spot command text.

#include <QTest>
#include <QThread>

#include <hamlib/rig.h>

#include "data/dxspot.h"
#include "rig/drivers/hamlibrigdrv.h"
#include "rig/rig.h"

using ModeNames = QPair<QString, QString>;

// Checks the rig-control records, tables and converters that work with no open rig. Each slot with
// a _data partner runs once per row that the partner adds, and QFETCH reads that row's columns.
class TestRigTables : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test slot, so every slot that asks Hamlib for caps or model lists finds
    // the backends already loaded.
    void initTestCase();

    void defaultStatus();
    void capsDefaultAndArgumentOrder();
    void driverTable();
    void unknownDriverIds_data();
    void unknownDriverIds();
    void normalBandwidth_data();
    void normalBandwidth();

    void hamlibCaps_data();
    void hamlibCaps();
    void handMadeCaps_data();
    void handMadeCaps();
    void modelListNames();
    void serialConversions_data();
    void serialConversions();
    void modeNames_data();
    void modeNames();
    void rawModeForSetMode_data();
    void rawModeForSetMode();
    void spotCommand_data();
    void spotCommand();
};

void TestRigTables::initTestCase()
{
    // As the start-up does before the rig thread runs.
    HamlibRigDrv::loadBackends();
}

// Fixes the values of a default-built Rig::Status, the record the worker reports before it has
// read anything.
void TestRigTables::defaultStatus()
{
    const Rig::Status status;
    QVERIFY(status.profile.isEmpty());
    QCOMPARE(status.freq, 0.0);
    QVERIFY(status.mode.isEmpty());
    QVERIFY(status.submode.isEmpty());
    QVERIFY(status.rawmode.isEmpty());
    // A fresh status holds 255 in ptt, not 0. Elsewhere ptt 0 is the value read back after keying
    // off, so the default stays apart from a real off reading.
    QCOMPARE(status.ptt, quint8(255));
    QCOMPARE(status.power, 0.0);
    QCOMPARE(status.keySpeed, quint16(0));
    // The default VFO is the text "Curr", not an empty string.
    QCOMPARE(status.vfo, QStringLiteral("Curr"));
    QCOMPARE(status.rit, 0.0);
    QCOMPARE(status.xit, 0.0);
    QCOMPARE(status.bandwidth, 0);
    QCOMPARE(status.connected, false);
    QCOMPARE(status.split, false);
    QCOMPARE(status.txFreq, 0.0);
}

// A default RigCaps claims nothing. The constructor's arguments are then checked one at a time, so
// no two parameters can be swapped unnoticed.
void TestRigTables::capsDefaultAndArgumentOrder()
{
    const RigCaps none;
    QVERIFY(!none.canGetFreq && !none.canGetMode && !none.canGetVFO && !none.canGetPWR);
    QVERIFY(!none.canGetRIT && !none.canGetXIT && !none.canGetPTT && !none.canGetKeySpeed);
    QVERIFY(!none.canSendMorse && !none.isNetworkOnly && !none.needPolling && !none.canProcessDXSpot);
    QVERIFY(!none.needCIVAddr && !none.canGetSplit);
    // The serial defaults are 8 data bits and 1 stop bit. unknownDriverIds and the unknown Hamlib
    // model expect the same pair.
    QCOMPARE(none.serialDataBits, 8);
    QCOMPARE(none.serialStopBits, 1);

    // Each flag set alone, by its position in the constructor: 10th to 12th are the three
    // connection flags, 13th and 14th the serial defaults, then CI-V and split.
    for (int position = 1; position <= 16; ++position) {
        // Positions 13 and 14 are the two integer serial arguments, not flags, so no flag is set
        // there. The call passes 7 and 2 in those places on every pass.
        if (position == 13 || position == 14)
            continue;
        // There are 17 slots so that positions count from 1, and slot 0 is never used. For
        // example, position 3 sets only f[3], so only canGetVFO may come out true.
        bool f[17] = {};
        f[position] = true;
        // 7 and 2 differ from the defaults 8 and 1. The checks after the inner loop therefore show
        // that these arguments reach the serial fields and are not ignored.
        const RigCaps caps(f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11], f[12], 7, 2,
                           f[15], f[16]);
        // got lists the members in the order of the constructor's arguments. Slots 0, 13 and 14
        // are fixed at false because no flag sits there.
        const bool got[17] = {false,
                              caps.canGetFreq, caps.canGetMode, caps.canGetVFO, caps.canGetPWR,
                              caps.canGetRIT, caps.canGetXIT, caps.canGetPTT, caps.canGetKeySpeed,
                              caps.canSendMorse, caps.isNetworkOnly, caps.needPolling,
                              caps.canProcessDXSpot, false, false, caps.needCIVAddr, caps.canGetSplit};
        // Exactly one member may be true, the one at this position. If two parameters were
        // swapped, both would fail, and the message names the argument and the member.
        for (int i = 1; i <= 16; ++i)
            QVERIFY2(got[i] == (i == position), qPrintable(QStringLiteral("argument %1 member %2").arg(position).arg(i)));
        QCOMPARE(caps.serialDataBits, 7);
        QCOMPARE(caps.serialStopBits, 2);
    }
}

// The driver ids and names come back in this order. QCOMPARE on lists compares in order, so a
// reordered table fails too.
void TestRigTables::driverTable()
{
    Rig rig;
    const QList<QPair<int, QString>> drivers = rig.getDriverList();
    QCOMPARE(drivers, (QList<QPair<int, QString>>{{Rig::HAMLIB_DRIVER, QStringLiteral("Hamlib")},
                                                  {Rig::OMNIRIG_DRIVER, QStringLiteral("Omnirig v1")},
                                                  {Rig::OMNIRIGV2_DRIVER, QStringLiteral("Omnirig v2")},
                                                  {Rig::TCI_DRIVER, QStringLiteral("TCI")},
                                                  {Rig::FLRIG_DRIVER, QStringLiteral("FLRig")}}));
    // Only the Hamlib driver has PTT types.
    for (const Rig::DriverID id : {Rig::OMNIRIG_DRIVER, Rig::OMNIRIGV2_DRIVER, Rig::TCI_DRIVER, Rig::FLRIG_DRIVER})
        QVERIFY(rig.getPTTTypeList(id).isEmpty());

    // The Hamlib driver's PTT types, in order. Only the RIG entry has a second text that differs
    // from its first (CAT).
    const Rig::PTTTypeList pttTypes = rig.getPTTTypeList(Rig::HAMLIB_DRIVER);
    QCOMPARE(pttTypes, (Rig::PTTTypeList{{QStringLiteral("None"), QStringLiteral("None")},
                                         {QStringLiteral("RIG"), QStringLiteral("CAT")},
                                         {QStringLiteral("DTR"), QStringLiteral("DTR")},
                                         {QStringLiteral("RTS"), QStringLiteral("RTS")}}));

    const Rig::ModelList models = rig.getModelList(Rig::HAMLIB_DRIVER);
    // The Rig hands back exactly the list the Hamlib driver builds itself.
    QCOMPARE(models, HamlibRigDrv::getModelList());
    // The dummy model must be listed, since the other rig tests open it.
    QVERIFY(std::any_of(models.cbegin(), models.cend(), [](const auto &m) { return m.first == HAMLIB_DUMMY_MODEL; }));

    // Asked through the Rig, the network model reports network-only and polling. This agrees with
    // the "NET rigctl (2)" row of hamlibCaps.
    const RigCaps caps = rig.getRigCaps(Rig::HAMLIB_DRIVER, HAMLIB_NETRIGCTL_MODEL);
    QVERIFY(caps.isNetworkOnly);
    QVERIFY(caps.needPolling);
}

// Ids outside the driver table: zero, one past the row names' last id, and a negative value.
void TestRigTables::unknownDriverIds_data()
{
    QTest::addColumn<int>("driver");
    QTest::newRow("no driver (0)") << 0;
    QTest::newRow("past the last (6)") << 6;
    QTest::newRow("negative (-1)") << -1;
}

void TestRigTables::unknownDriverIds()
{
    QFETCH(int, driver);
    Rig rig;
    // The int is cast to DriverID without a check, so values outside the table reach the Rig
    // unchanged.
    const auto id = Rig::DriverID(driver);
    QVERIFY(rig.getModelList(id).isEmpty());
    QVERIFY(rig.getPTTTypeList(id).isEmpty());
    // Even with a model that Hamlib knows, an unknown driver yields a default RigCaps: every flag
    // false, with 8 and 1 serial bits.
    const RigCaps caps = rig.getRigCaps(id, HAMLIB_DUMMY_MODEL);
    QVERIFY(!caps.canGetFreq && !caps.needPolling && !caps.isNetworkOnly);
    QCOMPARE(caps.serialDataBits, 8);
    QCOMPARE(caps.serialStopBits, 1);
}

// Rows map a mode and submode to the width getNormalBandwidth returns. 6000 is the result for
// every mode not matched, including empty input.
void TestRigTables::normalBandwidth_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");
    QTest::addColumn<int>("width");

    QTest::newRow("CW") << "CW" << "" << 1000;
    // The mode text is compared with its case: "cw" misses CW's 1000 and falls to 6000.
    QTest::newRow("cw: case matters") << "cw" << "" << 6000;
    QTest::newRow("SSB USB") << "SSB" << "USB" << 2500;
    QTest::newRow("SSB LSB") << "SSB" << "LSB" << 2500;
    QTest::newRow("SSB without submode") << "SSB" << "" << 2500;
    // For SSB the submode plays no part: USB, LSB, none and even CW all give 2500.
    QTest::newRow("SSB with any submode") << "SSB" << "CW" << 2500;
    QTest::newRow("PSK") << "PSK" << "PSK31" << 2500;
    QTest::newRow("MFSK FT4") << "MFSK" << "FT4" << 2500;
    QTest::newRow("FT8") << "FT8" << "" << 2500;
    QTest::newRow("SSTV") << "SSTV" << "" << 2500;
    QTest::newRow("AM") << "AM" << "" << 6000;
    QTest::newRow("RTTY") << "RTTY" << "" << 2400;
    QTest::newRow("FM") << "FM" << "" << 12500;
    // The mode decides, not the submode. "FT4" as a mode falls to 6000, while MFSK with submode
    // FT4 gets 2500.
    QTest::newRow("FT4 as a mode") << "FT4" << "" << 6000;
    QTest::newRow("empty") << "" << "" << 6000;
    // A submode with no mode is not enough to match SSB.
    QTest::newRow("submode alone") << "" << "USB" << 6000;
}

void TestRigTables::normalBandwidth()
{
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    QFETCH(int, width);
    QCOMPARE(Rig::getNormalBandwidth(mode, submode), width);
}

// Expected caps for two Hamlib models and one unknown model. The flags are listed in the order
// given by the column comment below.
void TestRigTables::hamlibCaps_data()
{
    QTest::addColumn<int>("model");
    // freq, mode, vfo, pwr, rit, xit, ptt, keyspeed, morse, network, polling, spots, civ, split
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("stopBits");

    // The dummy reads everything; the network model claims what only the rig behind it knows.
    QTest::newRow("dummy (1)") << 1
                               << QList<bool>{true, true, true, true, true, true, true, true, true,
                                              false, true, false, false, true}
                               << 0 << 0;
    QTest::newRow("NET rigctl (2)") << 2
                                    << QList<bool>{true, true, true, true, true, true, true, true, true,
                                                   true, true, false, false, true}
                                    << 0 << 0;
    // An unknown model sets every flag false except polling, and keeps the RigCaps serial defaults
    // 8 and 1.
    QTest::newRow("no such model") << 999999
                                   << QList<bool>{false, false, false, false, false, false, false, false,
                                                  false, false, true, false, false, false}
                                   << 8 << 1;
}

void TestRigTables::hamlibCaps()
{
    QFETCH(int, model);
    QFETCH(QList<bool>, flags);
    QFETCH(int, dataBits);
    QFETCH(int, stopBits);

    // getCaps is static and needs no Rig object, only the model number.
    const RigCaps caps = HamlibRigDrv::getCaps(model);
    // got follows the same order as the flags column, so one QCOMPARE covers all 14 flags and a
    // failure prints both lists.
    const QList<bool> got{caps.canGetFreq, caps.canGetMode, caps.canGetVFO, caps.canGetPWR,
                          caps.canGetRIT, caps.canGetXIT, caps.canGetPTT, caps.canGetKeySpeed,
                          caps.canSendMorse, caps.isNetworkOnly, caps.needPolling, caps.canProcessDXSpot,
                          caps.needCIVAddr, caps.canGetSplit};
    QCOMPARE(got, flags);
    QCOMPARE(caps.serialDataBits, dataBits);
    QCOMPARE(caps.serialStopBits, stopBits);
}

// isCIVAddrRig depends on the manufacturer name and isSmartSDRSliceRig on the model name. The rows
// probe case, hyphens and a missing word.
void TestRigTables::handMadeCaps_data()
{
    QTest::addColumn<QByteArray>("manufacturer");
    QTest::addColumn<QByteArray>("model");
    QTest::addColumn<bool>("civ");
    QTest::addColumn<bool>("spots");

    QTest::newRow("Icom") << QByteArray("Icom") << QByteArray("IC-7300") << true << false;
    QTest::newRow("ICOM in capitals") << QByteArray("ICOM") << QByteArray("IC-705") << true << false;
    QTest::newRow("Ten-Tec") << QByteArray("Ten-Tec") << QByteArray("Orion") << true << false;
    // Ten-Tec needs its hyphen: "TenTec" does not count as a CI-V rig, while "ICOM" in capitals
    // still matches like "Icom".
    QTest::newRow("tentec without hyphen") << QByteArray("TenTec") << QByteArray("Eagle") << false << false;
    QTest::newRow("Yaesu") << QByteArray("Yaesu") << QByteArray("FT-991") << false << false;
    QTest::newRow("SmartSDR Slice") << QByteArray("FlexRadio") << QByteArray("SmartSDR Slice A") << false << true;
    QTest::newRow("smartsdr slice, lower case") << QByteArray("FlexRadio") << QByteArray("smartsdr slice B")
                                                << false << true;
    // The model name needs "Slice" after "SmartSDR". Case does not matter, as the lower-case row
    // shows.
    QTest::newRow("SmartSDR without slice") << QByteArray("FlexRadio") << QByteArray("SmartSDR")
                                            << false << false;
}

void TestRigTables::handMadeCaps()
{
    QFETCH(QByteArray, manufacturer);
    QFETCH(QByteArray, model);
    QFETCH(bool, civ);
    QFETCH(bool, spots);

    // The struct is zero-filled and only the two name pointers are set, so both checks can read
    // nothing else. The QByteArrays live until the end of the slot, so the pointers stay valid.
    struct rig_caps caps = {};
    caps.mfg_name = manufacturer.constData();
    caps.model_name = model.constData();
    QCOMPARE(HamlibRigDrv::isCIVAddrRig(&caps), civ);
    QCOMPARE(HamlibRigDrv::isSmartSDRSliceRig(&caps), spots);
}

// Each entry of the Hamlib model list must be named from that model's own caps.
void TestRigTables::modelListNames()
{
    const QList<QPair<int, QString>> models = HamlibRigDrv::getModelList();
    // More than 200 models can only come from the backends loaded in initTestCase.
    QVERIFY(models.size() > 200);

    bool dummyFound = false;
    bool netFound = false;
    for (const auto &[id, name] : models) {
        // Every listed id must be one that Hamlib itself knows.
        const struct rig_caps *caps = rig_get_caps(rig_model_t(id));
        QVERIFY(caps);
        // The expected name is "manufacturer model (version)", each part trimmed. The dummy's
        // entry therefore begins "Hamlib Dummy (".
        const QString expected = QStringLiteral("%1 %2 (%3)").arg(QString::fromLatin1(caps->mfg_name).trimmed(),
                                                                   QString::fromLatin1(caps->model_name).trimmed(),
                                                                   QString::fromLatin1(caps->version).trimmed());
        QCOMPARE(name, expected);
        // The |= keeps a flag true once the model has been seen, whatever rows follow.
        dummyFound |= id == HAMLIB_DUMMY_MODEL && name.startsWith(QLatin1String("Hamlib Dummy ("));
        netFound |= id == HAMLIB_NETRIGCTL_MODEL && name.startsWith(QLatin1String("Hamlib NET rigctl ("));
    }
    QVERIFY(dummyFound);
    QVERIFY(netFound);
}

// Rows map stored serial texts to Hamlib values. Any text not recognised falls to the "none" value
// of its kind: NONE for flow and parity, UNSET for signal.
void TestRigTables::serialConversions_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("flow software") << "flow" << "software" << int(RIG_HANDSHAKE_XONXOFF);
    QTest::newRow("flow Hardware") << "flow" << "Hardware" << int(RIG_HANDSHAKE_HARDWARE);
    QTest::newRow("flow none") << "flow" << "none" << int(RIG_HANDSHAKE_NONE);
    QTest::newRow("flow empty") << "flow" << "" << int(RIG_HANDSHAKE_NONE);
    // Hamlib's own name is not accepted. Only "software" gives XONXOFF.
    QTest::newRow("flow XONXOFF is not a stored text") << "flow" << "XONXOFF" << int(RIG_HANDSHAKE_NONE);

    QTest::newRow("parity even") << "parity" << "even" << int(RIG_PARITY_EVEN);
    // Parity ignores case, "EVEN" and "even" both giving even, but a single "E" is not read as
    // even.
    QTest::newRow("parity EVEN") << "parity" << "EVEN" << int(RIG_PARITY_EVEN);
    QTest::newRow("parity odd") << "parity" << "odd" << int(RIG_PARITY_ODD);
    QTest::newRow("parity Mark") << "parity" << "Mark" << int(RIG_PARITY_MARK);
    QTest::newRow("parity space") << "parity" << "space" << int(RIG_PARITY_SPACE);
    QTest::newRow("parity no") << "parity" << "no" << int(RIG_PARITY_NONE);
    QTest::newRow("parity E") << "parity" << "E" << int(RIG_PARITY_NONE);

    QTest::newRow("signal high") << "signal" << "high" << int(RIG_SIGNAL_ON);
    QTest::newRow("signal low") << "signal" << "low" << int(RIG_SIGNAL_OFF);
    // For signals case matters: "High" and "LOW" give UNSET, and so does "none", never OFF.
    QTest::newRow("signal High: case matters") << "signal" << "High" << int(RIG_SIGNAL_UNSET);
    QTest::newRow("signal LOW") << "signal" << "LOW" << int(RIG_SIGNAL_UNSET);
    QTest::newRow("signal none") << "signal" << "none" << int(RIG_SIGNAL_UNSET);
}

void TestRigTables::serialConversions()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(int, value);

    // The kind column picks the converter. Any kind other than flow or parity is tested as a
    // serial signal.
    if (kind == QLatin1String("flow"))
        QCOMPARE(int(HamlibRigDrv::stringToHamlibFlowControl(text)), value);
    else if (kind == QLatin1String("parity"))
        QCOMPARE(int(HamlibRigDrv::stringToHamlibParity(text)), value);
    else
        QCOMPARE(int(HamlibRigDrv::stringToHamlibSerialSignal(text)), value);
}

// Rows map a Hamlib mode value to the mode and submode pair the program uses. Modes with no entry
// give two empty texts.
void TestRigTables::modeNames_data()
{
    QTest::addColumn<quint64>("hamlibMode");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");

    QTest::newRow("AM") << quint64(RIG_MODE_AM) << "AM" << "";
    QTest::newRow("AMS") << quint64(RIG_MODE_AMS) << "AM" << "";
    QTest::newRow("SAL") << quint64(RIG_MODE_SAL) << "AM" << "";
    QTest::newRow("SAH") << quint64(RIG_MODE_SAH) << "AM" << "";
    QTest::newRow("PKTAM") << quint64(RIG_MODE_PKTAM) << "AM" << "";
    QTest::newRow("CW") << quint64(RIG_MODE_CW) << "CW" << "";
    QTest::newRow("CWR") << quint64(RIG_MODE_CWR) << "CW" << "";
    QTest::newRow("USB") << quint64(RIG_MODE_USB) << "SSB" << "USB";
    QTest::newRow("PKTUSB") << quint64(RIG_MODE_PKTUSB) << "SSB" << "USB";
    QTest::newRow("ECSSUSB") << quint64(RIG_MODE_ECSSUSB) << "SSB" << "USB";
    QTest::newRow("LSB") << quint64(RIG_MODE_LSB) << "SSB" << "LSB";
    QTest::newRow("PKTLSB") << quint64(RIG_MODE_PKTLSB) << "SSB" << "LSB";
    QTest::newRow("ECSSLSB") << quint64(RIG_MODE_ECSSLSB) << "SSB" << "LSB";
    QTest::newRow("RTTY") << quint64(RIG_MODE_RTTY) << "RTTY" << "";
    QTest::newRow("RTTYR") << quint64(RIG_MODE_RTTYR) << "RTTY" << "";
    QTest::newRow("FM") << quint64(RIG_MODE_FM) << "FM" << "";
    QTest::newRow("WFM") << quint64(RIG_MODE_WFM) << "FM" << "";
    QTest::newRow("PKTFM") << quint64(RIG_MODE_PKTFM) << "FM" << "";
    QTest::newRow("FMN") << quint64(RIG_MODE_FMN) << "FM" << "";
    QTest::newRow("FAX") << quint64(RIG_MODE_FAX) << "" << "";
    QTest::newRow("SAM") << quint64(RIG_MODE_SAM) << "" << "";
    QTest::newRow("DSB") << quint64(RIG_MODE_DSB) << "" << "";
    QTest::newRow("none") << quint64(RIG_MODE_NONE) << "" << "";
    // A value with both the USB and LSB bits set matches neither entry and gives the empty pair.
    QTest::newRow("two modes at once") << quint64(RIG_MODE_USB | RIG_MODE_LSB) << "" << "";
}

void TestRigTables::modeNames()
{
    QFETCH(quint64, hamlibMode);
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    // The column holds quint64, so the value is cast back to rmode_t before the call.
    QCOMPARE(HamlibRigDrv::modeAndSubmode(rmode_t(hamlibMode)), qMakePair(mode, submode));
}

// Rows pick the raw mode sent when setting a mode. A digital USB or LSB takes the rig's data
// variant only when the rig's mode list offers it.
void TestRigTables::rawModeForSetMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");
    QTest::addColumn<bool>("digital");
    QTest::addColumn<QStringList>("rigModes");
    QTest::addColumn<QString>("rawMode");

    // withData offers PKTUSB and PKTLSB. withoutData has neither, so digital USB falls back to
    // plain USB.
    const QStringList withData{"CW", "USB", "LSB", "PKTUSB", "PKTLSB", "FM"};
    const QStringList withoutData{"AM", "CW", "USB", "LSB", "RTTY", "FM"};

    QTest::newRow("USB digital, data mode offered") << "SSB" << "USB" << true << withData << "PKTUSB";
    QTest::newRow("LSB digital, data mode offered") << "SSB" << "LSB" << true << withData << "PKTLSB";
    QTest::newRow("USB digital, no data mode") << "SSB" << "USB" << true << withoutData << "USB";
    QTest::newRow("USB not digital") << "SSB" << "USB" << false << withData << "USB";
    // With lower-case "usb" and only "PKTusb" offered, the result stays "usb", not the data
    // variant.
    QTest::newRow("lower-case usb digital") << "SSB" << "usb" << true << QStringList{"PKTusb"} << "usb";
    QTest::newRow("CW without submode") << "CW" << "" << false << withData << "CW";
    QTest::newRow("CW digital") << "CW" << "" << true << withData << "CW";
    // For MFSK the submode itself, FT4, is the raw mode.
    QTest::newRow("MFSK FT4 names its submode") << "MFSK" << "FT4" << true << withData << "FT4";
    // No mode and no submode give an empty raw mode, whatever the rig offers.
    QTest::newRow("nothing at all") << "" << "" << true << withData << "";
}

void TestRigTables::rawModeForSetMode()
{
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    QFETCH(bool, digital);
    QFETCH(QStringList, rigModes);
    QFETCH(QString, rawMode);
    QCOMPARE(HamlibRigDrv::rawModeFor(mode, submode, digital, rigModes), rawMode);
}

// Rows hold a spot and the exact command line the driver must build for it, colour included.
void TestRigTables::spotCommand_data()
{
    QTest::addColumn<quint32>("sequence");
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<double>("freq");
    QTest::addColumn<int>("status");
    QTest::addColumn<quint64>("dupes");
    QTest::addColumn<QColor>("given");   // invalid: the colour the window's table gives the spot
    QTest::addColumn<QString>("expected");

    // Builds one expected line: a C and the sequence number, then the spot fields. The timestamp,
    // lifetime of 300 and priority of 4 are the same in every row. The multi-argument arg fills
    // all four places in one pass.
    const auto line = [](const QString &sequence, const QString &freq, const QString &call, const QString &color) {
        return QStringLiteral("C%1|spot add rx_freq=%2 callsign=%3 color=%4 source=Tuvo ").arg(sequence, freq, call, color)
               + QStringLiteral("timestamp=1700000000 lifetime_seconds=300 priority=4\n");
    };

    // The callsign is upper-cased and the frequency printed with three decimals: "ok1abc" at
    // 14.074 gives OK1ABC and 14.074, and 7.0 gives "7.000".
    QTest::newRow("first command, new entity") << quint32(1) << "ok1abc" << 14.074 << int(DxccStatus::NewEntity)
                                               << quint64(0) << QColor()
                                               << line("1", "14.074", "OK1ABC", "#FFFF3A09");
    QTest::newRow("second command, worked") << quint32(2) << "W1AW" << 7.0 << int(DxccStatus::Worked) << quint64(0)
                                            << QColor() << line("2", "7.000", "W1AW", "#FFFFA500");
    // A dupe count above zero overrides the NewEntity colour of the first row.
    QTest::newRow("a dupe takes the dupe colour") << quint32(3) << "W1AW" << 7.0 << int(DxccStatus::NewEntity)
                                                  << quint64(2) << QColor()
                                                  << line("3", "7.000", "W1AW", "#646D6D6D");
    QTest::newRow("unknown status: fallback colour") << quint32(4) << "DL1X" << 3.5 << int(DxccStatus::UnknownStatus)
                                                     << quint64(0) << QColor()
                                                     << line("4", "3.500", "DL1X", "#FFBBC2C3");
    // Spaces and the tab are trimmed before the callsign is upper-cased: "  g4abc/p \t" becomes
    // G4ABC/P. Confirmed gets the same colour as an unknown status.
    QTest::newRow("blanks around the callsign") << quint32(5) << "  g4abc/p \t" << 144.174 << int(DxccStatus::Confirmed)
                                                << quint64(0) << QColor()
                                                << line("5", "144.174", "G4ABC/P", "#FFBBC2C3");
    // "%5%4" in a callsign must reach the line as text, not be replaced as an arg placeholder.
    QTest::newRow("placeholder inside the callsign stays text")
        << quint32(6) << "X%5%4" << 21.0 << int(DxccStatus::UnknownStatus) << quint64(0) << QColor()
        << line("6", "21.000", "X%5%4", "#FFBBC2C3");
    // The largest quint32 is printed in full.
    QTest::newRow("largest sequence number") << quint32(4294967295u) << "K1A" << 28.0
                                             << int(DxccStatus::UnknownStatus) << quint64(0) << QColor()
                                             << line("4294967295", "28.000", "K1A", "#FFBBC2C3");
    // The colour the spot brought from the window is the one sent, whatever the table says now.
    QTest::newRow("colour brought with the spot") << quint32(7) << "K1A" << 28.0 << int(DxccStatus::NewEntity)
                                                 << quint64(0) << QColor(1, 2, 3, 4)
                                                 << line("7", "28.000", "K1A", "#04010203");
}

void TestRigTables::spotCommand()
{
    QFETCH(quint32, sequence);
    QFETCH(QString, callsign);
    QFETCH(double, freq);
    QFETCH(int, status);
    QFETCH(quint64, dupes);
    QFETCH(QColor, given);
    QFETCH(QString, expected);

    // Builds the spot the way the window fills it in before handing it to the rig.
    DxSpot spot;
    spot.callsign = callsign;
    spot.freq = freq;
    spot.status = DxccStatus(status);
    spot.dupeCount = dupes;
    // A fixed time, so the timestamp in the expected line is the same in every row.
    spot.dateTime = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    // As the window hands the spot to the rig.
    spot = Rig::withStatusColor(spot);
    // Only the last row brings a valid colour, and it replaces the one withStatusColor set.
    // QColor(1,2,3,4) comes out as "#04010203": alpha first, then red, green and blue.
    if (given.isValid())
        spot.statusColor = given;
    // The sequence number and the spot are the only inputs. The number appears right after the
    // leading C.
    QCOMPARE(HamlibRigDrv::spotCommand(sequence, spot), expected);
}

QTEST_MAIN(TestRigTables)
#include "tst_rigtables.moc"
