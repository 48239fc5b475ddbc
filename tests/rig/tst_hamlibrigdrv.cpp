// The Hamlib driver on Hamlib's dummy rig in this process and on a real rigctld: what a poll
// reports, what a command sends (Hamlib's own trace tells), how errors are reported, and the
// spots of a SmartSDR slice.

#include <functional>

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <hamlib/rig.h>

#include "common/peerprocess.h"
#include "core/debuglog.h"
#include "data/dxspot.h"
#include "rig/drivers/hamlibrigdrv.h"
#include "rig/righelpers.h"

using namespace RigTest;

using ProfileEdit = std::function<void(RigProfile &)>;
using DriverAction = std::function<void(HamlibRigDrv &)>;
// Registering the two std::function types as metatypes lets the data tables below hold profile
// edits and driver actions as columns that QFETCH can read back.
Q_DECLARE_METATYPE(ProfileEdit)
Q_DECLARE_METATYPE(DriverAction)

namespace {

// Every signal of one driver, collected on its own thread.
struct DriverSpies
{
    // Each spy is attached as the driver is built, so anything the driver emits afterwards is
    // recorded, including rigIsReady from open().
    explicit DriverSpies(GenericRigDrv *driver)
        : ready(driver, &GenericRigDrv::rigIsReady)
        , freq(driver, &GenericRigDrv::frequencyChanged)
        , txFreq(driver, &GenericRigDrv::txFrequencyChanged)
        , split(driver, &GenericRigDrv::splitChanged)
        , ptt(driver, &GenericRigDrv::pttChanged)
        , mode(driver, &GenericRigDrv::modeChanged)
        , vfo(driver, &GenericRigDrv::vfoChanged)
        , power(driver, &GenericRigDrv::powerChanged)
        , rit(driver, &GenericRigDrv::ritChanged)
        , xit(driver, &GenericRigDrv::xitChanged)
        , keySpeed(driver, &GenericRigDrv::keySpeedChanged)
        , error(driver, &GenericRigDrv::errorOccurred)
    {
    }

    // Only value reports are listed here: ready and error are left out, so valueCount and clear
    // act on rig state changes alone.
    QList<QSignalSpy *> values()
    {
        return {&freq, &txFreq, &split, &ptt, &mode, &vfo, &power, &rit, &xit, &keySpeed};
    }
    // Sums the recorded emissions over every value spy; for example, three frequency reports and
    // one mode report give 4.
    int valueCount()
    {
        int n = 0;
        for (QSignalSpy *spy : values())
            n += int(spy->count());
        return n;
    }
    // The error spy is cleared here as well, but the ready spy keeps its count.
    void clear()
    {
        for (QSignalSpy *spy : values())
            spy->clear();
        error.clear();
    }

    // The members are declared in the same order as the constructor initialises them, so each spy
    // is built in that order.
    QSignalSpy ready, freq, txFreq, split, ptt, mode, vfo, power, rit, xit, keySpeed, error;
};

// A hand-made Hamlib model: the network rigctl client under the name of a SmartSDR slice.
rig_model_t sliceModel()
{
    // A copy of the network rigctl client's capabilities, so the new model talks the rigctl
    // protocol; it is static so the structure handed to rig_register stays valid for the rest of
    // the process.
    static struct rig_caps caps = *rig_get_caps(HAMLIB_NETRIGCTL_MODEL);
    // A static local initialised by a lambda, so the model is registered only on the first call
    // and every later call returns the same number.
    static const rig_model_t model = [] {
        caps.rig_model = 2901;
        caps.model_name = "SmartSDR Slice A";
        caps.mfg_name = "FlexRadio";
        rig_register(&caps);
        return caps.rig_model;
    }();
    return model;
}

// What Hamlib wrote to the rig's port, one block per write, read back from its trace dump
// ("0000    43 31 7c ...     C1|...").
QList<QByteArray> writtenToRig(const QStringList &trace)
{
    // Matches a trimmed dump line: four hex digits of offset, at least two spaces, then captures
    // the run of lowercase hex pairs that each end in a space; the wide gap before the text column
    // ends the capture.
    static const QRegularExpression hexLine(QStringLiteral("^[0-9a-f]{4}\\s{2,}((?:[0-9a-f]{2} )+)"));
    QList<QByteArray> blocks;
    for (const QString &line : trace) {
        // Each transmit marker opens a new, empty block; the dump lines that follow belong to it.
        if (line.contains(QLatin1String("write_block(): TX"))) {
            blocks.append(QByteArray());
            continue;
        }
        const QRegularExpressionMatch match = hexLine.match(line.trimmed());
        // Dump lines seen before any transmit marker are dropped, because there is no block to add
        // them to.
        if (match.hasMatch() && !blocks.isEmpty())
            blocks.last() += QByteArray::fromHex(match.captured(1).toLatin1());
    }
    return blocks;
}

} // namespace

// A Qt Test class: each private slot is one test, and a slot ending in _data fills the rows that
// the test of the same name reads with QFETCH.
class TestHamlibRigDrv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void openReportsReady();
    void sendStateThenPoll();
    void eachReadAlone_data();
    void eachReadAlone();
    void tunedValuesComeBack();
    void dataModeOnlyWhenListed();
    void fixedOffsetsUntilRead();
    void openFailures_data();
    void openFailures();
    void softAndHardErrors();
    void commandGates_data();
    void commandGates();
    void spotsOfASlice();
};

// Runs once before all tests. VFOID must be a registered metatype so the spies can store the
// argument of vfoChanged, and the Hamlib backends are loaded before any driver opens a model.
void TestHamlibRigDrv::initTestCase()
{
    applyDebugLevel(4);
    qRegisterMetaType<VFOID>("VFOID");
    HamlibRigDrv::loadBackends();
}

void TestHamlibRigDrv::openReportsReady()
{
    // Building the driver opens nothing: there is no error yet, the profile comes back as given,
    // and the mode list stays empty until open() fills it from the rig.
    HamlibRigDrv driver(dummyProfile(QStringLiteral("Dummy")));
    QVERIFY(driver.lastError().isEmpty());
    QCOMPARE(driver.getCurrRigProfile(), dummyProfile(QStringLiteral("Dummy")));
    QVERIFY(driver.getAvailableModes().isEmpty());

    DriverSpies spies(&driver);
    QVERIFY2(driver.open(), qPrintable(driver.lastError()));
    // A successful open emits rigIsReady exactly once.
    QCOMPARE(spies.ready.count(), 1);
    // After open the list holds the dummy model's modes, in this order.
    QCOMPARE(driver.getAvailableModes(),
             (QList<QString>{"AM", "CW", "USB", "LSB", "RTTY", "FM", "WFM", "CWR", "RTTYR"}));
    QVERIFY(driver.isMorseOverCatSupported());
}

void TestHamlibRigDrv::sendStateThenPoll()
{
    HamlibRigDrv driver(dummyProfile(QStringLiteral("Dummy")));
    DriverSpies spies(&driver);
    QVERIFY(driver.open());

    // The first poll reports every value. After the spies are cleared, a second poll of an
    // unchanged rig reports nothing, because only changes are emitted.
    driver.checkRigStateChange();
    spies.clear();
    driver.checkRigStateChange();
    QCOMPARE(spies.valueCount(), 0);

    // sendState makes the next poll report every enabled value again, even though nothing on the
    // rig has changed.
    driver.sendState();
    driver.checkRigStateChange();
    // Frequency, then again after the RIT and the XIT step.
    QCOMPARE(spies.freq.count(), 3);
    // The three arguments are the frequency in MHz, then with the RIT and with the XIT applied;
    // both offsets are 0 on the dummy, so all three are 145.0.
    QCOMPARE(spies.freq.first(), (QVariantList{145.0, 145.0, 145.0}));
    QCOMPARE(spies.mode.count(), 1);
    // The arguments are the raw Hamlib mode, the mode, a submode that is empty for FM, and the
    // passband the dummy reports.
    QCOMPARE(spies.mode.first(), (QVariantList{"FM", "FM", "", 15000}));
    QCOMPARE(spies.vfo.count(), 1);
    QCOMPARE(spies.vfo.first().first().toString(), QStringLiteral("VFOA"));
    QCOMPARE(spies.split.count(), 1);
    QCOMPARE(spies.split.first().first().toBool(), false);
    QCOMPARE(spies.power.count(), 1);
    QCOMPARE(spies.rit.count(), 1);
    QCOMPARE(spies.rit.first().first().toDouble(), 0.0);
    QCOMPARE(spies.xit.count(), 1);
    QCOMPARE(spies.keySpeed.count(), 1);
    // The dummy's model has no CAT PTT: never read, whatever the profile says.
    QCOMPARE(spies.ptt.count(), 0);
    // With split off, no TX frequency is reported.
    QCOMPARE(spies.txFreq.count(), 0);
    QCOMPARE(spies.error.count(), 0);

    spies.clear();
    driver.checkRigStateChange();
    // After the forced report the driver remembers the state again, so the next poll is silent.
    QCOMPARE(spies.valueCount(), 0);
}

// Each row turns on a single read; the RIT and XIT rows also expect a frequency report, because a
// new offset changes the frequencies carried with it.
void TestHamlibRigDrv::eachReadAlone_data()
{
    QTest::addColumn<ProfileEdit>("enable");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("all off") << ProfileEdit([](RigProfile &) {}) << QStringList{};
    QTest::newRow("frequency") << ProfileEdit([](RigProfile &p) { p.get_freq = true; })
                               << QStringList{"frequencyChanged"};
    QTest::newRow("mode") << ProfileEdit([](RigProfile &p) { p.get_mode = true; }) << QStringList{"modeChanged"};
    QTest::newRow("vfo") << ProfileEdit([](RigProfile &p) { p.get_vfo = true; }) << QStringList{"vfoChanged"};
    QTest::newRow("split") << ProfileEdit([](RigProfile &p) { p.get_split = true; }) << QStringList{"splitChanged"};
    QTest::newRow("power") << ProfileEdit([](RigProfile &p) { p.get_pwr = true; }) << QStringList{"powerChanged"};
    QTest::newRow("rit") << ProfileEdit([](RigProfile &p) { p.get_rit = true; })
                         << QStringList{"ritChanged", "frequencyChanged"};
    QTest::newRow("xit") << ProfileEdit([](RigProfile &p) { p.get_xit = true; })
                         << QStringList{"xitChanged", "frequencyChanged"};
    QTest::newRow("key speed") << ProfileEdit([](RigProfile &p) { p.get_key_speed = true; })
                               << QStringList{"keySpeedChanged"};
    QTest::newRow("ptt of a rig without CAT PTT") << ProfileEdit([](RigProfile &p) { p.get_ptt = true; })
                                                  << QStringList{};
}

void TestHamlibRigDrv::eachReadAlone()
{
    // The edit runs on a profile in which every read is off, so exactly one read is enabled per
    // row.
    QFETCH(ProfileEdit, enable);
    QFETCH(QStringList, expected);

    RigProfile profile = dummyProfile(QStringLiteral("Dummy"));
    // Chained assignment clears every read flag of the profile, so the row's edit alone decides
    // what the poll reads.
    profile.get_freq = profile.get_mode = profile.get_vfo = profile.get_pwr = false;
    profile.get_rit = profile.get_xit = profile.get_ptt = profile.get_key_speed = profile.get_split = false;
    enable(profile);

    HamlibRigDrv driver(profile);
    // Records the names of the signals in the order they arrive, so QCOMPARE also checks the
    // order: for RIT and XIT, the offset is reported before the frequency it changes.
    QStringList seen;
    connect(&driver, &GenericRigDrv::frequencyChanged, this, [&] { seen << "frequencyChanged"; });
    connect(&driver, &GenericRigDrv::txFrequencyChanged, this, [&] { seen << "txFrequencyChanged"; });
    connect(&driver, &GenericRigDrv::splitChanged, this, [&] { seen << "splitChanged"; });
    connect(&driver, &GenericRigDrv::pttChanged, this, [&] { seen << "pttChanged"; });
    connect(&driver, &GenericRigDrv::modeChanged, this, [&] { seen << "modeChanged"; });
    connect(&driver, &GenericRigDrv::vfoChanged, this, [&] { seen << "vfoChanged"; });
    connect(&driver, &GenericRigDrv::powerChanged, this, [&] { seen << "powerChanged"; });
    connect(&driver, &GenericRigDrv::ritChanged, this, [&] { seen << "ritChanged"; });
    connect(&driver, &GenericRigDrv::xitChanged, this, [&] { seen << "xitChanged"; });
    connect(&driver, &GenericRigDrv::keySpeedChanged, this, [&] { seen << "keySpeedChanged"; });

    QVERIFY(driver.open());
    // sendState comes before the poll so that each enabled read is reported even when it matches
    // the driver's starting state.
    driver.sendState();
    driver.checkRigStateChange();
    QCOMPARE(seen, expected);
}

void TestHamlibRigDrv::tunedValuesComeBack()
{
    HamlibRigDrv driver(dummyProfile(QStringLiteral("Dummy")));
    DriverSpies spies(&driver);
    QVERIFY(driver.open());
    // This first poll and clear make the driver's remembered state match the rig, so later reports
    // come only from the commands below.
    driver.checkRigStateChange();
    spies.clear();

    // 14074000 Hz is sent here, and the next poll reports it as 14.074 MHz in all three slots.
    driver.setFrequency(14074000);
    driver.setRawMode(QStringLiteral("PKTUSB"));
    QCOMPARE(spies.valueCount(), 0);   // commands store nothing; the poll reports

    driver.checkRigStateChange();
    QCOMPARE(spies.freq.count(), 1);
    QCOMPARE(spies.freq.first(), (QVariantList{14.074, 14.074, 14.074}));
    QCOMPARE(spies.mode.count(), 1);
    const QVariantList mode = spies.mode.first();
    // The raw mode PKTUSB is reported under the mode SSB with the submode USB.
    QCOMPARE(mode.mid(0, 3), (QVariantList{"PKTUSB", "SSB", "USB"}));
    QCOMPARE(spies.error.count(), 0);

    // Split with a TX frequency: the TX frequency follows the split state.
    driver.setSplit(true);
    // VFO2 carries the TX frequency; it is reported only because split was turned on just before.
    driver.setFrequency(VFO2, 14076000);
    driver.checkRigStateChange();
    QCOMPARE(spies.split.count(), 1);
    QCOMPARE(spies.split.first().first().toBool(), true);
    QCOMPARE(spies.txFreq.count(), 1);
    QCOMPARE(spies.txFreq.first().first().toDouble(), 14.076);

    spies.clear();
    // Turning split off clears the TX frequency, but no txFrequencyChanged is emitted for that.
    driver.setSplit(false);
    driver.checkRigStateChange();
    QCOMPARE(spies.split.count(), 1);
    QCOMPARE(spies.split.first().first().toBool(), false);
    QCOMPARE(spies.txFreq.count(), 0);   // back to 0 without a report
}

void TestHamlibRigDrv::dataModeOnlyWhenListed()
{
    HamlibRigDrv driver(dummyProfile(QStringLiteral("Dummy")));
    DriverSpies spies(&driver);
    QVERIFY(driver.open());
    // The dummy lists no PKTUSB, so a request for a data mode cannot be met as such.
    QVERIFY(!driver.getAvailableModes().contains(QStringLiteral("PKTUSB")));

    // With the data flag set but no data mode available, the rig ends up on plain USB, so the raw
    // mode and the submode are both USB.
    driver.setMode(QStringLiteral("SSB"), QStringLiteral("USB"), true);
    driver.checkRigStateChange();
    QCOMPARE(spies.mode.last().mid(0, 3), (QVariantList{"USB", "SSB", "USB"}));

    // CW with an empty submode comes back as the raw mode CW, the mode CW and an empty submode.
    driver.setMode(QStringLiteral("CW"), QString(), false);
    driver.checkRigStateChange();
    QCOMPARE(spies.mode.last().mid(0, 3), (QVariantList{"CW", "CW", ""}));
}

void TestHamlibRigDrv::fixedOffsetsUntilRead()
{
    RigProfile profile = dummyProfile(QStringLiteral("Dummy"));
    // The offsets are in MHz and are used only while the RIT and XIT reads are off.
    profile.rit_offset = 0.0015;
    profile.xit_offset = -0.002;
    profile.get_rit = false;
    profile.get_xit = false;

    HamlibRigDrv driver(profile);
    DriverSpies spies(&driver);
    QVERIFY(driver.open());
    driver.checkRigStateChange();
    QCOMPARE(spies.freq.count(), 1);
    const QVariantList freqs = spies.freq.first();
    // The fixed offsets are added to the 145 MHz frequency: 145 + 0.0015 gives 145.0015 with the
    // RIT, and 145 − 0.002 gives 144.998 with the XIT.
    QCOMPARE(freqs.at(0).toDouble(), 145.0);
    QCOMPARE(freqs.at(1).toDouble(), 145.0015);
    QCOMPARE(freqs.at(2).toDouble(), 144.998);

    // Read from the rig (RIT off there), the offset is 0.
    profile.get_rit = true;
    HamlibRigDrv reading(profile);
    DriverSpies readingSpies(&reading);
    QVERIFY(reading.open());
    reading.checkRigStateChange();
    QCOMPARE(readingSpies.rit.count(), 1);
    QCOMPARE(readingSpies.rit.first().first().toDouble(), 0.0);
    // The RIT read from the rig replaces the profile's 0.0015, so the frequency with RIT falls
    // back to 145.0. The XIT read is still off, so the fixed XIT offset still applies to the third
    // slot.
    QCOMPARE(readingSpies.freq.last().at(1).toDouble(), 145.0);
}

void TestHamlibRigDrv::openFailures_data()
{
    QTest::addColumn<ProfileEdit>("edit");
    QTest::addColumn<QString>("error");

    // The expected text is the driver's own message for each failing step; the last row compares
    // against Hamlib's text for RIG_EIO instead.
    QTest::newRow("no such model") << ProfileEdit([](RigProfile &p) { p.model = 999999; })
                                   << "Initialization Error";
    QTest::newRow("OmniRig port") << ProfileEdit([](RigProfile &p) { p.driver = Rig::OMNIRIG_DRIVER; })
                                  << "Unsupported Rig Driver";
    QTest::newRow("unknown PTT type") << ProfileEdit([](RigProfile &p) { p.ptt_type = QStringLiteral("Pedal"); })
                                      << "Cannot set PTT Type";
    QTest::newRow("CI-V address the dummy refuses") << ProfileEdit([](RigProfile &p) { p.civaddr = 148; })
                                                    << "Cannot set CIV Addr 0x94";
    QTest::newRow("nothing listening") << ProfileEdit([](RigProfile &p) {
        p.model = HAMLIB_NETRIGCTL_MODEL;
        p.hostname = QStringLiteral("127.0.0.1");
        // A free TCP port has no listener, so connecting to rigctl on it fails with an
        // input/output error.
        p.netport = PeerProcess::freeTcpPort();
    }) << QString::fromLocal8Bit(rigerror2(-RIG_EIO));
}

void TestHamlibRigDrv::openFailures()
{
    QFETCH(ProfileEdit, edit);
    QFETCH(QString, error);

    RigProfile profile = dummyProfile(QStringLiteral("Dummy"));
    // The edit is applied to a copy of the dummy profile before the driver is built, since the
    // driver takes its profile at construction.
    edit(profile);
    HamlibRigDrv driver(profile);
    DriverSpies spies(&driver);
    // A failed open emits neither rigIsReady nor errorOccurred; it only returns false and sets
    // lastError.
    QVERIFY(!driver.open());
    QCOMPARE(driver.lastError(), error);
    QCOMPARE(spies.ready.count(), 0);
    QCOMPARE(spies.error.count(), 0);   // open reports by its result only
}

void TestHamlibRigDrv::softAndHardErrors()
{
    HamlibRigDrv driver(dummyProfile(QStringLiteral("Dummy")));
    QSignalSpy errors(&driver, &GenericRigDrv::errorOccurred);
    // Expected texts are taken from rigerror2, so the test follows whatever wording the installed
    // Hamlib uses.
    const QString rejected = QString::fromLocal8Bit(rigerror2(-RIG_ERJCTED));
    const QString ioError = QString::fromLocal8Bit(rigerror2(-RIG_EIO));

    // Without emitError a failure only sets the last error.
    QVERIFY(!driver.isRigRespOK(-RIG_EIO, QStringLiteral("Set PTT Error"), false));
    QCOMPARE(driver.lastError(), ioError);
    // checkErrorCounter is what the error timer runs; calling it directly stands in for a timer
    // tick.
    driver.checkErrorCounter();
    QCOMPARE(errors.count(), 0);

    // A soft error waits for the error timer; a later success under its name withdraws it.
    QVERIFY(!driver.isRigRespOK(-RIG_ERJCTED, QStringLiteral("Get Frequency Error")));
    QCOMPARE(driver.lastError(), rejected);
    QCOMPARE(errors.count(), 0);
    // RIG_OK makes isRigRespOK return true; under the same name, it also removes the pending soft
    // error.
    QVERIFY(driver.isRigRespOK(RIG_OK, QStringLiteral("Get Frequency Error")));
    driver.checkErrorCounter();
    QCOMPARE(errors.count(), 0);

    // A success under another name withdraws nothing; the timer reports the pending one once.
    QVERIFY(!driver.isRigRespOK(-RIG_ENAVAIL, QStringLiteral("Get Mode Error")));
    QVERIFY(driver.isRigRespOK(RIG_OK, QStringLiteral("Get Frequency Error")));
    driver.checkErrorCounter();
    // The tick reports the pending error with its name and Hamlib's text, and that report is then
    // used up, so the second tick adds nothing.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first(), (QVariantList{"Get Mode Error", QString::fromLocal8Bit(rigerror2(-RIG_ENAVAIL))}));
    driver.checkErrorCounter();
    QCOMPARE(errors.count(), 1);

    // The same soft error twice is one report.
    errors.clear();
    // The same name with the same code, pending twice, is reported once.
    QVERIFY(!driver.isRigRespOK(-RIG_EINVAL, QStringLiteral("Get Mode Error")));
    QVERIFY(!driver.isRigRespOK(-RIG_EINVAL, QStringLiteral("Get Mode Error")));
    driver.checkErrorCounter();
    QCOMPARE(errors.count(), 1);

    // Other hard errors go out at once.
    errors.clear();
    QVERIFY(!driver.isRigRespOK(-RIG_EINTERNAL, QStringLiteral("Get Frequency Error")));
    // RIG_EINTERNAL is emitted during the call itself, with no tick needed.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.last(), (QVariantList{"Get Frequency Error", QString::fromLocal8Bit(rigerror2(-RIG_EINTERNAL))}));

    // A rig that does not answer may be busy for a moment: no report of its own, whatever the
    // kind (the poll counts such cycles; a stalled rigctld shows it in tst_riglink).
    QSignalSpy lost(&driver, &GenericRigDrv::linkLost);
    for (const int kind : {RIG_ETIMEOUT, RIG_EIO, RIG_EPROTO}) {
        QVERIFY(!driver.isRigRespOK(-kind, QStringLiteral("Get Frequency Error")));
        // Each of these codes still replaces lastError with its own text.
        QCOMPARE(driver.lastError(), QString::fromLocal8Bit(rigerror2(-kind)));
    }
    driver.checkErrorCounter();
    // The single report is still the RIG_EINTERNAL one from before: the timeout, I/O and protocol
    // errors add none, even after a tick.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(lost.count(), 0);
}

void TestHamlibRigDrv::commandGates_data()
{
    QTest::addColumn<ProfileEdit>("edit");
    QTest::addColumn<DriverAction>("command");
    // The text to look for in Hamlib's trace, and whether it must appear, show whether the driver
    // passed the command on to Hamlib or dropped it first.
    QTest::addColumn<QString>("hamlibCall");
    QTest::addColumn<bool>("sent");

    const ProfileEdit asIs = [](RigProfile &) {};
    const ProfileEdit catPtt = [](RigProfile &p) { p.ptt_type = QStringLiteral("RIG"); };

    QTest::newRow("PTT type None") << asIs << DriverAction([](HamlibRigDrv &d) { d.setPTT(true); })
                                   << "rig_set_ptt" << false;
    QTest::newRow("PTT over CAT") << catPtt << DriverAction([](HamlibRigDrv &d) { d.setPTT(true); })
                                  << "rig_set_ptt" << true;
    // Turning the PTT read off also stops the PTT command, even when PTT goes over CAT.
    QTest::newRow("PTT over CAT, PTT read off")
        << ProfileEdit([](RigProfile &p) { p.ptt_type = QStringLiteral("RIG"); p.get_ptt = false; })
        << DriverAction([](HamlibRigDrv &d) { d.setPTT(true); }) << "rig_set_ptt" << false;
    QTest::newRow("key speed 20") << asIs << DriverAction([](HamlibRigDrv &d) { d.setKeySpeed(20); })
                                  << "rig_set_level" << true;
    // A negative key speed is dropped, as is any key speed while its read is off.
    QTest::newRow("negative key speed") << asIs << DriverAction([](HamlibRigDrv &d) { d.setKeySpeed(-1); })
                                        << "rig_set_level" << false;
    QTest::newRow("key speed read off")
        << ProfileEdit([](RigProfile &p) { p.get_key_speed = false; })
        << DriverAction([](HamlibRigDrv &d) { d.setKeySpeed(20); }) << "rig_set_level" << false;
    QTest::newRow("key speed sync") << asIs << DriverAction([](HamlibRigDrv &d) { d.syncKeySpeed(25); })
                                    << "rig_set_level" << true;
    QTest::newRow("key speed sync off")
        << ProfileEdit([](RigProfile &p) { p.key_speed_sync = false; })
        << DriverAction([](HamlibRigDrv &d) { d.syncKeySpeed(25); }) << "rig_set_level" << false;
    QTest::newRow("Morse") << asIs << DriverAction([](HamlibRigDrv &d) { d.sendMorse(QStringLiteral("CQ\n")); })
                           << "rig_send_morse" << true;
    // A text made only of line feeds never reaches rig_send_morse.
    QTest::newRow("Morse of line feeds only")
        << asIs << DriverAction([](HamlibRigDrv &d) { d.sendMorse(QStringLiteral("\n\n")); }) << "rig_send_morse"
        << false;
    QTest::newRow("stop Morse") << asIs << DriverAction([](HamlibRigDrv &d) { d.stopMorse(); })
                                << "rig_stop_morse" << true;
    // Split on first selects VFOA as the RX VFO; split off sends the split command without
    // selecting a VFO.
    QTest::newRow("split on selects the RX VFO")
        << asIs << DriverAction([](HamlibRigDrv &d) { d.setSplit(true); }) << "rig_set_vfo called vfo=VFOA" << true;
    QTest::newRow("split off selects no RX VFO")
        << asIs << DriverAction([](HamlibRigDrv &d) { d.setSplit(false); }) << "rig_set_vfo" << false;
    QTest::newRow("split off is sent") << asIs << DriverAction([](HamlibRigDrv &d) { d.setSplit(false); })
                                       << "rig_set_split_vfo" << true;
    QTest::newRow("split read off") << ProfileEdit([](RigProfile &p) { p.get_split = false; })
                                    << DriverAction([](HamlibRigDrv &d) { d.setSplit(true); })
                                    << "rig_set_split_vfo" << false;
    QTest::newRow("another frequency") << asIs << DriverAction([](HamlibRigDrv &d) { d.setFrequency(145010000); })
                                       << "rig_set_freq" << true;
    // 145000000 Hz is the frequency the poll in commandGates just read, so the driver sends
    // nothing; a TX frequency is still sent when split is off.
    QTest::newRow("the frequency just read")
        << asIs << DriverAction([](HamlibRigDrv &d) { d.setFrequency(145000000); }) << "rig_set_freq" << false;
    QTest::newRow("frequency read off") << ProfileEdit([](RigProfile &p) { p.get_freq = false; })
                                        << DriverAction([](HamlibRigDrv &d) { d.setFrequency(145010000); })
                                        << "rig_set_freq" << false;
    QTest::newRow("TX frequency while split is off")
        << asIs << DriverAction([](HamlibRigDrv &d) { d.setFrequency(VFO2, 145000000); }) << "rig_set_freq" << true;
    QTest::newRow("another mode") << asIs << DriverAction([](HamlibRigDrv &d) { d.setRawMode(QStringLiteral("CW")); })
                                  << "rig_set_mode" << true;
    // FM is the mode just read and FT8 has no Hamlib mode, so neither reaches rig_set_mode.
    QTest::newRow("the mode just read")
        << asIs << DriverAction([](HamlibRigDrv &d) { d.setRawMode(QStringLiteral("FM")); }) << "rig_set_mode" << false;
    QTest::newRow("a mode Hamlib does not know")
        << asIs << DriverAction([](HamlibRigDrv &d) { d.setRawMode(QStringLiteral("FT8")); }) << "rig_set_mode"
        << false;
    QTest::newRow("mode read off") << ProfileEdit([](RigProfile &p) { p.get_mode = false; })
                                   << DriverAction([](HamlibRigDrv &d) { d.setRawMode(QStringLiteral("CW")); })
                                   << "rig_set_mode" << false;
    // The dummy model is not a slice, so a spot produces no raw send.
    QTest::newRow("spot to a rig that takes none")
        << asIs << DriverAction([](HamlibRigDrv &d) {
               DxSpot spot;
               spot.callsign = QStringLiteral("OK1ABC");
               spot.freq = 14.074;
               d.sendDXSpot(spot);
           })
        << "rig_send_raw" << false;
}

void TestHamlibRigDrv::commandGates()
{
    QFETCH(ProfileEdit, edit);
    QFETCH(DriverAction, command);
    QFETCH(QString, hamlibCall);
    QFETCH(bool, sent);

    RigProfile profile = dummyProfile(QStringLiteral("Dummy"));
    edit(profile);
    HamlibRigDrv driver(profile);
    QVERIFY2(driver.open(), qPrintable(driver.lastError()));
    // The poll gives the driver the current frequency and mode, which the "just read" rows compare
    // against.
    driver.checkRigStateChange();

    // The trace begins after open and the poll, so it holds only what the command itself caused.
    HamlibTrace trace;
    command(driver);
    // On failure the whole trace is printed, so the calls actually made can be read.
    QVERIFY2(trace.contains(hamlibCall) == sent, qPrintable(trace.lines().join(QLatin1Char('\n'))));
}

void TestHamlibRigDrv::spotsOfASlice()
{
    PeerProcess rigctld;
    // A real rigctld process is used, since spots go out only over the network client under the
    // slice model.
    QVERIFY2(startRigctld(rigctld), qPrintable(rigctld.errorString()));

    RigProfile profile = rigctldProfile(QStringLiteral("Slice"), rigctld.port(), 3600000);
    // The slice model replaces the rigctl model number, so Hamlib reports the slice's name while
    // still speaking rigctl.
    profile.model = int(sliceModel());
    HamlibRigDrv driver(profile);
    QVERIFY2(driver.open(), qPrintable(driver.lastError()));

    DxSpot first;
    first.callsign = QStringLiteral("ok1abc ");
    first.freq = 14.0245;
    first.dateTime = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    DxSpot second = first;
    second.callsign = QStringLiteral("W1AW");
    second.status = DxccStatus::NewEntity;

    // Before the first frequency read nothing goes out and the sequence stays.
    HamlibTrace trace;
    driver.sendDXSpot(first);
    // Without a frequency read, the spot is dropped and no sequence number is used, so the first
    // spot after the poll is still number 1.
    QVERIFY(!trace.contains(QStringLiteral("rig_send_raw")));

    driver.checkRigStateChange();
    // Clearing the trace removes the poll's traffic, so exactly two written blocks must remain:
    // one per spot.
    trace.clear();
    driver.sendDXSpot(first);
    driver.sendDXSpot(second);
    // The blocks are compared byte for byte with spotCommand: numbering starts at 1 and rises by
    // one for each spot sent.
    QCOMPARE(writtenToRig(trace.lines()), (QList<QByteArray>{HamlibRigDrv::spotCommand(1, first).toUtf8(),
                                                             HamlibRigDrv::spotCommand(2, second).toUtf8()}));
}

// QTEST_MAIN builds the application and runs every test slot; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestHamlibRigDrv)
#include "tst_hamlibrigdrv.moc"
