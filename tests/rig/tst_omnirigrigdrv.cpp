// The OmniRig drivers of both server versions against an in-process stand-in server that
// holds values, records writes and fires events: opening, status and the offline time-out,
// the change checks, the commands, the event sink's dispatch rule and its life after the
// driver.

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "common/logrecorder.h"
#include "common/testdatabase.h"
#include "data/dxspot.h"
#include "rig/drivers/omnirigeventsink.h"
#include "rig/drivers/omnirigrigdrv.h"
#include "rig/drivers/omnirigv2rigdrv.h"
#include "rig/omnirigstandin.h"
#include "rig/righelpers.h"

using namespace RigTest;

using ProfileEdit = std::function<void(RigProfile &)>;
using OmniAction = std::function<void(OmnirigRigDrv &)>;
using RigValues = QHash<QString, qint32>;
// The data-driven tests put these three types into QTest columns and read them back with QFETCH,
// which only works for types known to the meta-type system, so each needs this declaration.
Q_DECLARE_METATYPE(ProfileEdit)
Q_DECLARE_METATYPE(OmniAction)
Q_DECLARE_METATYPE(RigValues)

namespace {

// OmniRig's parameter bits as the tests use them.
constexpr qint32 FREQ = 0x00000002;
constexpr qint32 FREQA_BIT = 0x00000004;
constexpr qint32 FREQB_BIT = 0x00000008;
constexpr qint32 VFOAA = 0x00000080;
constexpr qint32 VFOBB = 0x00000200;
constexpr qint32 VFOSWAP = 0x00004000;
constexpr qint32 SPLITON = 0x00008000;
constexpr qint32 SPLITOFF = 0x00010000;
constexpr qint32 RITON = 0x00020000;
constexpr qint32 RITOFF = 0x00040000;
constexpr qint32 RITOFFSET = 0x00080000;
constexpr qint32 RX = 0x00200000;
constexpr qint32 TX = 0x00400000;
constexpr qint32 CW_R = 0x00800000;
constexpr qint32 CW_U = 0x01000000;
constexpr qint32 SSB_U = 0x02000000;
constexpr qint32 SSB_L = 0x04000000;
constexpr qint32 DIG_U = 0x08000000;
constexpr qint32 DIG_L = 0x10000000;
constexpr qint32 AM = 0x20000000;
constexpr qint32 FM = 0x40000000;
// These are the eight mode bits. An open driver of a rig whose every bit is writable reports
// exactly eight available modes (opening, otherRigsIgnored), one for each bit here.
constexpr qint32 ALL_MODES = CW_R | CW_U | SSB_U | SSB_L | DIG_U | DIG_L | AM | FM;

// A version of 1 selects the first OmniRig driver, and any other value selects the second. The
// model is the rig number on the server. All six read switches start on, so every read path is
// live by default, and test rows turn single ones off through a ProfileEdit.
RigProfile omniProfile(int version, int model)
{
    RigProfile profile;
    profile.profile_name = QStringLiteral("omnirig");
    profile.driver = version == 1 ? Rig::OMNIRIG_DRIVER : Rig::OMNIRIGV2_DRIVER;
    profile.model = model;
    profile.assigned_cw_key = QStringLiteral(" ");
    profile.get_freq = profile.get_mode = profile.get_vfo = profile.get_ptt = true;
    profile.get_rit = profile.get_split = true;
    return profile;
}

// A rig on 14.074 MHz USB, VFO A, receiving, no split, RIT off, online, every value writable.
void onlineRig(StandInRig &rig)
{
    // Freq and FreqA agree at 14074000 Hz, which the driver reports in MHz as 14.074. The mask
    // 0x7FFFFFFE sets bits 1 to 30, which covers every constant above from FREQ (bit 1) to FM (bit
    // 30). Bit 0 and the sign bit stay clear.
    rig.values = {{"Status", 4},          {"Vfo", VFOAA},          {"Freq", 14074000},   {"FreqA", 14074000},
                  {"FreqB", 14080000},    {"Mode", SSB_U},         {"Tx", RX},           {"Split", SPLITOFF},
                  {"Rit", RITOFF},        {"RitOffset", 0},        {"ReadableParams", 0x7FFFFFFE},
                  {"WriteableParams", 0x7FFFFFFE}};
}

// A stand-in server of one version, reachable as that version's OmniRig while it lives.
struct OmniServer
{
    // The second constructor argument is the number of rigs: 2 for version 1 and 4 for version 2,
    // matching the model lists that driverTableRows expects. The registration maps the version's
    // class id to the server's IOmniRigX, and that is what lets a driver's open() find the server.
    // Resetting it leaves the server alive but unreachable, which stands for OmniRig not being
    // installed.
    explicit OmniServer(int serverVersion)
        : version(serverVersion)
    {
        if (version == 1) {
            // The static_cast hands the registration the IOmniRigX base of the server object,
            // taken through get() while the unique_ptr still owns it.
            auto server = std::make_unique<StandInServerV1>(OmnirigV1::IID_IOmniRigX, 2);
            registration = std::make_unique<StandInRegistration>(OmnirigV1::CLSID_OmniRigX,
                                                                 static_cast<OmnirigV1::IOmniRigX *>(server.get()));
            // The move comes only after the registration has taken its raw pointer, because
            // server.get() is null once ownership has passed to control.
            control = std::move(server);
        } else {
            auto server = std::make_unique<StandInServerV2>(OmnirigV2::IID_IOmniRigX, 4);
            registration = std::make_unique<StandInRegistration>(OmnirigV2::CLSID_OmniRigX,
                                                                 static_cast<OmnirigV2::IOmniRigX *>(server.get()));
            control = std::move(server);
        }
        // Rigs are numbered from 1 to rigCount inclusive, and each one starts in the online state
        // that onlineRig sets up.
        for (int i = 1; i <= control->rigCount(); ++i)
            onlineRig(control->rig(i));
    }

    // The driver comes back unopened. The version-2 driver is returned through the version-1 type,
    // so every test can drive both versions through one interface.
    std::unique_ptr<OmnirigRigDrv> driver(const RigProfile &profile) const
    {
        if (version == 1)
            return std::make_unique<OmnirigRigDrv>(profile);
        return std::make_unique<OmnirigV2RigDrv>(profile);
    }

    // An open driver of the rig, with the profile edited. Events are handled as they come; the
    // status probe that open() arranged is not waited for.
    std::unique_ptr<OmnirigRigDrv> openedDriver(int model, const std::function<void(RigProfile &)> &edit) const
    {
        RigProfile profile = omniProfile(version, model);
        edit(profile);
        std::unique_ptr<OmnirigRigDrv> opened = driver(profile);
        // A failed open yields nullptr, so callers check the result with QVERIFY before they use
        // it.
        return opened->open() ? std::move(opened) : nullptr;
    }

    // Chooses both the server class built in the constructor and the driver class that driver()
    // returns.
    int version;
    std::unique_ptr<StandInControl> control;
    // Members are destroyed in reverse order of declaration, so the registration, declared last,
    // goes before control does. Declaring it above control would destroy the server while it is
    // still registered.
    std::unique_ptr<StandInRegistration> registration;   // goes before the server
};

// Records what the sink hands on.
struct DispatchRecorder
{
    // One string per forwarded call, in order: "type N", "status N" or "params N P". An ignored
    // dispatch adds nothing.
    QStringList calls;
    void rigTypeChange(int rig) { calls << QStringLiteral("type %1").arg(rig); }
    void rigStatusChange(int rig) { calls << QStringLiteral("status %1").arg(rig); }
    // The rig comes first in the recorded string. The sink passes arguments that arrive
    // last-first, so {TX, 3} is recorded as "params 3 4194304".
    void rigParamsChange(int rig, int params) { calls << QStringLiteral("params %1 %2").arg(rig).arg(params); }
};

} // namespace

class TestOmnirigRigDrv : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void driverTableRows();
    void sinkDispatch_data();
    void sinkDispatch();
    void sinkInterfaces();
    void opening_data();
    void opening();
    void statusAndOfflineTimeout();
    void otherRigsIgnored_data();
    void otherRigsIgnored();
    void changeChecks_data();
    void changeChecks();
    void sendState_data();
    void sendState();
    void commands_data();
    void commands();
    void availableModes();
    void withoutEvents();
    void noEventReachesADeletedDriver();
    void throughTheWorker();

private:
    // Captures log output for the whole test object; commands() clears it and counts its "Pausing
    // 200 ms" lines.
    std::unique_ptr<LogRecorder> m_log;
    std::unique_ptr<TestDatabase> m_db;
};

void TestOmnirigRigDrv::initTestCase()
{
    m_log = std::make_unique<LogRecorder>();
    m_db = std::make_unique<TestDatabase>();
    // Every test needs a valid database, so a failure here stops the run before any test function
    // starts.
    QVERIFY(m_db->isValid());
    registerMetaTypes();
}

void TestOmnirigRigDrv::cleanupTestCase()
{
    // Only the database is released here; the log recorder lives until the test object is
    // destroyed.
    m_db.reset();
}

void TestOmnirigRigDrv::driverTableRows()
{
    Rig rig;
    // Version 1 offers rigs 1 and 2, and version 2 offers rigs 1 to 4, the same counts that
    // OmniServer builds.
    QCOMPARE(rig.getModelList(Rig::OMNIRIG_DRIVER), (Rig::ModelList{{1, "Rig 1"}, {2, "Rig 2"}}));
    QCOMPARE(rig.getModelList(Rig::OMNIRIGV2_DRIVER),
             (Rig::ModelList{{1, "Rig 1"}, {2, "Rig 2"}, {3, "Rig 3"}, {4, "Rig 4"}}));
    for (const Rig::DriverID id : {Rig::OMNIRIG_DRIVER, Rig::OMNIRIGV2_DRIVER}) {
        // OmniRig drivers offer no PTT type to choose from.
        QVERIFY(rig.getPTTTypeList(id).isEmpty());
        // Model 2 exists under both versions, so the same capability query is valid for each
        // driver.
        const RigCaps caps = rig.getRigCaps(id, 2);
        // The flags are collected in a fixed order so that a single list comparison checks all
        // fourteen at once; the expected list below must keep the same order.
        const QList<bool> flags{caps.canGetFreq,   caps.canGetMode,    caps.canGetVFO,   caps.canGetPWR,
                                caps.canGetRIT,    caps.canGetXIT,     caps.canGetPTT,   caps.canGetKeySpeed,
                                caps.canSendMorse, caps.isNetworkOnly, caps.needPolling, caps.canProcessDXSpot,
                                caps.needCIVAddr,  caps.canGetSplit};
        // Traced position by position, the true entries are frequency, mode, VFO, PTT,
        // network-only and split. Everything else, polling included, is false.
        QCOMPARE(flags, (QList<bool>{true, true, true, false, false, false, true, false, false, true, false, false,
                                     false, true}));
        QCOMPARE(caps.serialDataBits, 8);
        QCOMPARE(caps.serialStopBits, 1);
    }
}

void TestOmnirigRigDrv::sinkDispatch_data()
{
    // dispId selects the event. The arguments are listed last-first, the order in which a dispatch
    // call carries them. An empty call means nothing may be forwarded.
    QTest::addColumn<int>("dispId");
    QTest::addColumn<QList<qint32>>("argsLastFirst");
    QTest::addColumn<QString>("call");

    QTest::newRow("RigTypeChange") << 2 << QList<qint32>{2} << "type 2";
    QTest::newRow("StatusChange") << 3 << QList<qint32>{1} << "status 1";
    // The last-first list {TX, 3} means rig 3 with parameters TX, so the recorder sees "params 3
    // 4194304".
    QTest::newRow("ParamsChange: arguments last-first") << 4 << QList<qint32>{TX, 3}
                                                        << QStringLiteral("params 3 %1").arg(TX);
    // Each event takes a fixed number of arguments (type and status one each, params two), and any
    // other count is dropped silently.
    QTest::newRow("ParamsChange with one argument") << 4 << QList<qint32>{1} << "";
    QTest::newRow("ParamsChange with three arguments") << 4 << QList<qint32>{1, 2, 3} << "";
    QTest::newRow("RigTypeChange without argument") << 2 << QList<qint32>{} << "";
    QTest::newRow("StatusChange with two arguments") << 3 << QList<qint32>{1, 1} << "";
    // Only dispatch ids 2, 3 and 4 are events; ids on either side are ignored.
    QTest::newRow("DISPID 1") << 1 << QList<qint32>{1} << "";
    QTest::newRow("DISPID 5") << 5 << QList<qint32>{1, 2} << "";
}

void TestOmnirigRigDrv::sinkDispatch()
{
    QFETCH(int, dispId);
    QFETCH(QList<qint32>, argsLastFirst);
    QFETCH(QString, call);

    DispatchRecorder recorder;
    // The sink is created with new and never deleted directly. Its reference count starts at 1 and
    // Release frees it.
    auto *sink = new OmniRigEventSink<DispatchRecorder, OmnirigV1::IOmniRigXEvents>(&recorder);
    // Invoke reports Ok even for ignored ids and wrong argument counts; only the recorder shows
    // whether anything was forwarded.
    QCOMPARE(sink->Invoke(dispId, {argsLastFirst}), OmniRigCom::Ok);
    QCOMPARE(recorder.calls, call.isEmpty() ? QStringList{} : QStringList{call});

    // Without a driver nothing is handed on, and Invoke still succeeds.
    sink->setDriver(nullptr);
    QCOMPARE(sink->Invoke(dispId, {argsLastFirst}), OmniRigCom::Ok);
    // The count stays where the first Invoke left it: 1 for a forwarded row, 0 for an ignored one.
    QCOMPARE(recorder.calls.size(), call.isEmpty() ? 0 : 1);
    // With only the initial reference held, this Release brings the count to 0 and frees the sink,
    // so nothing may touch it afterwards.
    QCOMPARE(sink->Release(), 0u);
}

void TestOmnirigRigDrv::sinkInterfaces()
{
    DispatchRecorder recorder;
    auto *sink = new OmniRigEventSink<DispatchRecorder, OmnirigV2::IOmniRigXEvents>(&recorder);

    // All three ids answer with the same pointer, the events-interface view of the sink. Each
    // successful QueryInterface adds a reference, so the count goes from 1 to 4 here.
    for (const QUuid &iid : {OmniRigCom::IID_IUnknown, OmniRigCom::IID_IDispatch, OmnirigV2::IOmniRigXEvents::iid()}) {
        void *object = nullptr;
        QCOMPARE(sink->QueryInterface(iid, &object), OmniRigCom::Ok);
        QCOMPARE(object, static_cast<void *>(static_cast<OmnirigV2::IOmniRigXEvents *>(sink)));
    }
    // Three queries raised the count from 1 to 4, so AddRef returns 5 and Release returns 4.
    QCOMPARE(sink->AddRef(), 5u);
    QCOMPARE(sink->Release(), 4u);

    // The other version's events, or anything else: no interface, and a null result.
    void *object = sink;
    QCOMPARE(sink->QueryInterface(OmnirigV1::IOmniRigXEvents::iid(), &object), OmniRigCom::NoInterface);
    QCOMPARE(object, nullptr);
    // A null output pointer is refused before any interface lookup.
    QCOMPARE(sink->QueryInterface(OmniRigCom::IID_IUnknown, nullptr), OmniRigCom::NullPointer);

    // Preset to 7 so that the test proves the call actually writes 0.
    quint32 count = 7;
    QCOMPARE(sink->GetTypeInfoCount(&count), OmniRigCom::Ok);
    QCOMPARE(count, 0u);
    QCOMPARE(sink->GetTypeInfoCount(nullptr), OmniRigCom::Ok);
    // Neither type information nor name lookup is offered, so only the fixed dispatch ids can
    // reach the sink.
    QCOMPARE(sink->GetTypeInfo(0, 0, nullptr), OmniRigCom::NotImplemented);
    qint32 dispId = 0;
    QCOMPARE(sink->GetIDsOfNames(QUuid(), {QStringLiteral("ParamsChange")}, 0, &dispId), OmniRigCom::NotImplemented);

    for (quint32 left = 3; left > 0; --left)
        QCOMPARE(sink->Release(), left);
    // The last release deletes the sink: the count reaches 0 once.
    QCOMPARE(sink->Release(), 0u);
}

void TestOmnirigRigDrv::opening_data()
{
    // serverInstalled false removes the registration before opening. Rig numbers outside 1 to 2
    // for version 1, or 1 to 4 for version 2 (0 included), fail to open.
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("model");
    QTest::addColumn<bool>("serverInstalled");
    QTest::addColumn<bool>("opens");

    QTest::newRow("v1 rig 1") << 1 << 1 << true << true;
    QTest::newRow("v1 rig 2") << 1 << 2 << true << true;
    QTest::newRow("v1 rig 3: not there") << 1 << 3 << true << false;
    QTest::newRow("v1 rig 4: not there") << 1 << 4 << true << false;
    QTest::newRow("v2 rig 3") << 2 << 3 << true << true;
    QTest::newRow("v2 rig 4") << 2 << 4 << true << true;
    QTest::newRow("v2 rig 5: not there") << 2 << 5 << true << false;
    QTest::newRow("v2 rig 0: not there") << 2 << 0 << true << false;
    QTest::newRow("v1 without OmniRig") << 1 << 1 << false << false;
    QTest::newRow("v2 without OmniRig") << 2 << 1 << false << false;
}

void TestOmnirigRigDrv::opening()
{
    QFETCH(int, version);
    QFETCH(int, model);
    QFETCH(bool, serverInstalled);
    QFETCH(bool, opens);

    OmniServer server(version);
    // Only the registration goes; the server object stays, so its reference counts can still be
    // checked after the driver is gone.
    if (!serverInstalled)
        server.registration.reset();
    {
        // The driver lives in this inner scope so that it is destroyed before the release checks
        // below.
        std::unique_ptr<OmnirigRigDrv> driver = server.driver(omniProfile(version, model));
        // The log is attached before open() so that the delayed status probe is not missed.
        DriverEventLog log(driver.get());
        QCOMPARE(driver->open(), opens);
        // Both an unknown rig number and a missing server end with the same error text.
        QCOMPARE(driver->lastError(), opens ? QString() : QStringLiteral("Initialization Error"));
        QCOMPARE(server.control->adviseCount(), serverInstalled ? 1 : 0);
        // The status probe follows half a second after a successful open.
        if (opens) {
            QTRY_COMPARE(log.lines, QStringList{"rigIsReady"});
            // All eight mode bits are writable on an online rig, so all eight modes are listed.
            QCOMPARE(driver->getAvailableModes().size(), 8);
        } else {
            // 700 ms is longer than the half-second probe delay, so a probe would have logged
            // something by now if there had been one.
            QTest::qWait(700);
            QVERIFY(log.lines.isEmpty());
            QVERIFY(driver->getAvailableModes().isEmpty());
        }
        QVERIFY(!driver->isMorseOverCatSupported());
    }
    // Everything the driver held is given back.
    QCOMPARE(server.control->foreignRefs(), 0);
    QCOMPARE(server.control->adviseCount(), 0);
    for (int i = 1; i <= server.control->rigCount(); ++i)
        QCOMPARE(server.control->rig(i).refs, 0);
}

void TestOmnirigRigDrv::statusAndOfflineTimeout()
{
    // Three rigs at once, so that the test waits for one time-out only.
    OmniServer v1(1);
    OmniServer v2(2);
    // The v1 driver on rig 1 never sees an online status.
    v1.control->rig(1).values["Status"] = 1;   // stays offline
    v2.control->rig(2).values["Status"] = 2;   // comes back in time
    // v1's rig 2 is online from the start.

    std::unique_ptr<OmnirigRigDrv> lost = v1.driver(omniProfile(1, 1));
    std::unique_ptr<OmnirigRigDrv> back = v2.driver(omniProfile(2, 2));
    std::unique_ptr<OmnirigRigDrv> online = v1.driver(omniProfile(1, 2));
    DriverEventLog lostLog(lost.get());
    DriverEventLog backLog(back.get());
    DriverEventLog onlineLog(online.get());

    // The clock starts before the three opens, so the elapsed times below are measured from the
    // opens.
    QElapsedTimer clock;
    clock.start();
    QVERIFY(lost->open());
    QVERIFY(back->open());
    QVERIFY(online->open());

    QTRY_COMPARE(onlineLog.lines, QStringList{"rigIsReady"});
    // The probe comes half a second after open. 450 ms allows for timers that fire slightly early.
    QVERIFY2(clock.elapsed() >= 450, qPrintable(QString::number(clock.elapsed())));
    // After a further 200 ms, the two drivers whose rigs are not online have logged neither ready
    // nor an error.
    QTest::qWait(200);
    QVERIFY(lostLog.lines.isEmpty());
    QVERIFY(backLog.lines.isEmpty());

    // Back online after three seconds: ready, and the time-out is off.
    QTest::qWait(2300);
    v2.control->rig(2).values["Status"] = 4;
    v2.control->fireStatusChange(2);
    QCOMPARE(backLog.lines, QStringList{"rigIsReady"});

    // Another status that is not online does not extend the ten seconds: the rig is lost ten
    // seconds from the first status (coarse timers may run 5 % early), before a timer of nine
    // seconds started with the second status ends; counted from the second, it would come after.
    QTest::qWait(2000);
    // These two locals are written only by the nine-second timer below.
    bool nineSecondsPassed = false;
    bool lostBefore = false;
    // The timer writes into this function's locals: it must go when they go, not when the test
    // object does, or it fires nine seconds later into the frames of another test function.
    QObject timerScope;
    // A PreciseTimer is not allowed to fire early the way a coarse one is. It starts together with
    // the second status, about 5 s after the opens, and ends at about 14 s, whereas a deadline
    // counted from that status would lie at about 15 s.
    QTimer::singleShot(9000, Qt::PreciseTimer, &timerScope, [&] {
        nineSecondsPassed = true;
        lostBefore = !lostLog.lines.isEmpty();
    });
    v1.control->fireStatusChange(1);
    // The loss only comes after several more seconds, so the default five-second wait is too
    // short.
    QTRY_VERIFY_WITH_TIMEOUT(!lostLog.lines.isEmpty(), 60000);
    const qint64 lostAfter = clock.elapsed();
    QCOMPARE(lostLog.lines, QStringList{"errorOccurred(Rig status changed,Rig is not connected)"});
    // If the nine-second timer has fired, it must have already seen the error line; if it has not
    // fired yet, the loss came earlier anyway.
    QVERIFY2(!nineSecondsPassed || lostBefore, "the second status extended the ten seconds");
    // 9400 ms sits below the 9500 ms that a ten-second coarse timer running 5 % early could reach,
    // which leaves a further 100 ms of slack.
    QVERIFY2(lostAfter >= 9400, qPrintable(QString::number(lostAfter)));
    QCOMPARE(backLog.lines, QStringList{"rigIsReady"});
    QCOMPARE(onlineLog.lines, QStringList{"rigIsReady"});

    // The lost rig still says when it is back, until the worker deletes the driver.
    v1.control->rig(1).values["Status"] = 4;
    v1.control->fireStatusChange(1);
    // The driver still reacts to status after the error and appends rigIsReady to the log.
    QCOMPARE(lostLog.lines.last(), QStringLiteral("rigIsReady"));
    // An event for v1's rig 1 does not reach the driver on v1's rig 2 of the same server.
    QCOMPARE(onlineLog.lines, QStringList{"rigIsReady"});
}

void TestOmnirigRigDrv::otherRigsIgnored_data()
{
    // Covers both ends of each server's rig range.
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("model");

    QTest::newRow("v1 rig 1") << 1 << 1;
    QTest::newRow("v1 rig 2") << 1 << 2;
    QTest::newRow("v2 rig 1") << 2 << 1;
    QTest::newRow("v2 rig 4") << 2 << 4;
}

void TestOmnirigRigDrv::otherRigsIgnored()
{
    QFETCH(int, version);
    QFETCH(int, model);

    OmniServer server(version);
    std::unique_ptr<OmnirigRigDrv> driver = server.driver(omniProfile(version, model));
    QVERIFY(driver->open());
    DriverEventLog log(driver.get());
    // The log is attached after open() but the probe is still half a second away, so rigIsReady
    // arrives here; clearing it leaves only what the foreign events produce.
    QTRY_COMPARE(log.lines, QStringList{"rigIsReady"});
    log.clear();

    // The loop runs from 0 to one past the last rig, so rig numbers outside the server's range are
    // sent as well as real neighbours.
    for (int other = 0; other <= server.control->rigCount() + 1; ++other) {
        if (other == model)
            continue;
        server.control->rig(model).values["WriteableParams"] = SSB_U;
        server.control->fireTypeChange(other);
        server.control->fireStatusChange(other);
        // Each of these bits would emit something for the driver's own rig, so any one of them
        // being taken would show up in the log.
        server.control->fireParamsChange(other, SPLITON | FREQ | VFOBB | CW_U | TX | RITON);
    }
    QVERIFY2(log.lines.isEmpty(), qPrintable(log.lines.join(' ')));
    QCOMPARE(driver->getAvailableModes().size(), 8);

    // The same events for its own rig are taken.
    server.control->fireTypeChange(model);
    // A type change for its own rig rereads the writable mask, and only the SSB_U bit is left.
    QCOMPARE(driver->getAvailableModes(), QList<QString>{"USB"});
    server.control->fireParamsChange(model, TX);
    // Only the TX bit is sent here, so the single log line shows that the driver's own parameter
    // events are taken.
    QCOMPARE(log.lines, QStringList{"pttChanged(true)"});
}

void TestOmnirigRigDrv::changeChecks_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<RigValues>("rigValues");
    QTest::addColumn<ProfileEdit>("edit");
    QTest::addColumn<QList<qint32>>("events");
    QTest::addColumn<QStringList>("emitted");

    const ProfileEdit asIs = [](RigProfile &) {};
    // The three values of a frequency report in MHz. The RIT row below shows that the second one
    // carries the RIT offset.
    const QString f14074 = QStringLiteral("frequencyChanged(14.074,14.074,14.074)");
    for (int version : {1, 2}) {
        // The lambda returns the address of the new row's data stream, and the rows below
        // dereference it to stream their columns in. The "v1 "/"v2 " prefix keeps the row names
        // unique across the two versions.
        const auto row = [version](const char *name) {
            return &QTest::newRow(qPrintable(QStringLiteral("v%1 %2").arg(version).arg(QLatin1String(name))));
        };
        *row("VFO B at 0 Hz: Freq") << version << RigValues{{"Vfo", VFOBB}, {"FreqB", 0}, {"Freq", 7074000}} << asIs
                                    << QList<qint32>{FREQB_BIT}
                                    << QStringList{"frequencyChanged(7.074,7.074,7.074)"};
        *row("VFO A at 0 Hz: Freq") << version << RigValues{{"Vfo", VFOAA}, {"FreqA", 0}, {"Freq", 3573000}} << asIs
                                    << QList<qint32>{FREQA_BIT}
                                    << QStringList{"frequencyChanged(3.573,3.573,3.573)"};
        *row("VFO A frequency") << version << RigValues{{"Vfo", VFOAA}, {"FreqA", 14074000}, {"Freq", 1}} << asIs
                                << QList<qint32>{FREQ, FREQ} << QStringList{f14074};
        *row("VFO read fails: taken as VFO A")
            << version << RigValues{{"FreqA", 14074000}, {"FreqB", 7000000}} << asIs << QList<qint32>{FREQ}
            << QStringList{f14074};
        *row("the lower mode bit wins: CWR") << version << RigValues{} << asIs << QList<qint32>{CW_R | CW_U}
                                             << QStringList{"modeChanged(CWR,CW,,0)"};
        *row("the lower mode bit wins: USB") << version << RigValues{} << asIs << QList<qint32>{SSB_U | SSB_L}
                                             << QStringList{"modeChanged(USB,SSB,USB,0)"};
        *row("digital modes and the same mode again")
            << version << RigValues{} << asIs << QList<qint32>{DIG_L, DIG_L, DIG_U, AM, FM}
            << QStringList{"modeChanged(DIG_L,SSB,LSB,0)", "modeChanged(DIG_U,SSB,USB,0)", "modeChanged(AM,AM,,0)",
                           "modeChanged(FM,FM,,0)"};
        *row("both VFO masks: VFOB") << version << RigValues{{"Vfo", VFOBB}, {"FreqB", 14074000}} << asIs
                                     << QList<qint32>{VFOAA | VFOBB} << QStringList{f14074, "vfoChanged(VFOB)"};
        *row("VFOs swapped: the VFO is read")
            << version << RigValues{{"Vfo", VFOBB}, {"FreqB", 7074000}} << asIs << QList<qint32>{VFOSWAP}
            << QStringList{"frequencyChanged(7.074,7.074,7.074)", "vfoChanged(VFOB)"};
        *row("VFO named once") << version << RigValues{{"Vfo", VFOAA}, {"FreqA", 14074000}} << asIs
                               << QList<qint32>{VFOAA, VFOAA} << QStringList{f14074, "vfoChanged(VFOA)"};
        *row("RIT on, negative, then off")
            << version << RigValues{{"RitOffset", -300}, {"FreqA", 14074000}} << asIs
            << QList<qint32>{FREQ, RITON, RITOFF}
            << QStringList{f14074, "ritChanged(-0.0003)", "frequencyChanged(14.074,14.0737,14.074)", "ritChanged(0)",
                           f14074};
        *row("a new RIT offset alone starts no read")
            << version << RigValues{{"RitOffset", 500}} << asIs << QList<qint32>{RITOFFSET} << QStringList{};
        *row("PTT") << version << RigValues{} << asIs << QList<qint32>{RX, TX, TX, RX}
                    << QStringList{"pttChanged(true)", "pttChanged(false)"};
        *row("split off, then on: the TX frequency again")
            << version << RigValues{{"Vfo", VFOAA}, {"FreqA", 14074000}, {"FreqB", 14080000}} << asIs
            << QList<qint32>{SPLITON, FREQ, SPLITOFF, FREQ, SPLITON, FREQ}
            << QStringList{"splitChanged(true)", f14074, "txFrequencyChanged(14.08)", "splitChanged(false)",
                           "splitChanged(true)", "txFrequencyChanged(14.08)"};
        *row("TX frequency on VFO A while B is in use")
            << version << RigValues{{"Vfo", VFOBB}, {"FreqA", 7000000}, {"FreqB", 7010000}} << asIs
            << QList<qint32>{SPLITON | FREQ}
            << QStringList{"splitChanged(true)", "frequencyChanged(7.01,7.01,7.01)", "txFrequencyChanged(7)"};
        *row("switches off") << version << RigValues{{"Vfo", VFOBB}, {"FreqB", 7010000}, {"RitOffset", 9}}
                             << ProfileEdit([](RigProfile &p) {
                                    // With all six switches off, none of the combined bits below
                                    // may emit anything.
                                    p.get_freq = p.get_mode = p.get_vfo = p.get_ptt = p.get_rit = p.get_split = false;
                                })
                             << QList<qint32>{SPLITON | FREQ | VFOBB | CW_U | TX | RITON} << QStringList{};
        *row("split switch off: no TX frequency")
            << version << RigValues{{"Vfo", VFOAA}, {"FreqA", 14074000}, {"FreqB", 7010000}}
            << ProfileEdit([](RigProfile &p) { p.get_split = false; }) << QList<qint32>{SPLITON | FREQ}
            << QStringList{f14074};
    }
}

void TestOmnirigRigDrv::changeChecks()
{
    QFETCH(int, version);
    QFETCH(RigValues, rigValues);
    QFETCH(ProfileEdit, edit);
    QFETCH(QList<qint32>, events);
    QFETCH(QStringList, emitted);

    OmniServer server(version);
    // The driver is opened on rig 1 and the probe is not waited for, so only the events below fill
    // the log.
    std::unique_ptr<OmnirigRigDrv> driver = server.openedDriver(1, edit);
    QVERIFY(driver);
    DriverEventLog log(driver.get());

    StandInRig &rig = server.control->rig(1);
    // The row's values replace the online defaults entirely, so a key the row leaves out is simply
    // absent.
    rig.values = rigValues;
    // A row without a Vfo value makes the VFO read fail, which is the case for "VFO read fails:
    // taken as VFO A".
    if (!rigValues.contains(QStringLiteral("Vfo")))
        rig.failingReads << QStringLiteral("Vfo");
    // Events are fired synchronously and the log is compared right afterwards, so every emission
    // must happen inside the event handler.
    for (qint32 params : events)
        server.control->fireParamsChange(1, params);
    QCOMPARE(log.lines, emitted);
    // Events never write.
    QVERIFY(rig.writes.isEmpty());
}

void TestOmnirigRigDrv::sendState_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<RigValues>("rigValues");
    QTest::addColumn<QStringList>("failingReads");
    QTest::addColumn<ProfileEdit>("edit");
    QTest::addColumn<QStringList>("emitted");

    const ProfileEdit asIs = [](RigProfile &) {};
    // Split and RIT are on, with the RIT offset at +100 Hz, so the frequency report's second value
    // is 14.074 + 0.0001 = 14.0741. FreqB gives the TX frequency 14.08.
    const RigValues splitAndRit{{"Vfo", VFOAA},       {"FreqA", 14074000}, {"FreqB", 14080000}, {"Mode", CW_U},
                                {"Tx", TX},            {"Split", SPLITON},  {"Rit", RITON},      {"RitOffset", 100}};
    for (int version : {1, 2}) {
        const auto row = [version](const char *name) {
            return &QTest::newRow(qPrintable(QStringLiteral("v%1 %2").arg(version).arg(QLatin1String(name))));
        };
        *row("every value in its order") << version << splitAndRit << QStringList{} << asIs
                                         << QStringList{"splitChanged(true)",
                                                        "frequencyChanged(14.074,14.0741,14.074)",
                                                        "txFrequencyChanged(14.08)",
                                                        "modeChanged(CW,CW,,0)",
                                                        "pttChanged(true)",
                                                        "vfoChanged(VFOA)",
                                                        "ritChanged(0.0001)",
                                                        "frequencyChanged(14.074,14.0741,14.074)"};
        *row("failed reads of split, RIT and VFO start from 0")
            << version << splitAndRit << QStringList{"Split", "Rit", "Vfo"} << asIs
            << QStringList{"splitChanged(false)", "frequencyChanged(14.074,14.074,14.074)", "modeChanged(CW,CW,,0)",
                           "pttChanged(true)", "vfoChanged()", "ritChanged(0)",
                           "frequencyChanged(14.074,14.074,14.074)"};
        *row("failed reads of mode and PTT start from no mode and receive")
            << version << splitAndRit << QStringList{"Mode", "Tx", "Split", "Rit"}
            << ProfileEdit([](RigProfile &p) { p.get_freq = p.get_vfo = false; })
            << QStringList{"splitChanged(false)", "pttChanged(false)", "ritChanged(0)",
                           "frequencyChanged(0,0,0)"};
        *row("only what is switched on")
            << version << splitAndRit << QStringList{}
            << ProfileEdit([](RigProfile &p) { p.get_split = p.get_ptt = p.get_rit = p.get_vfo = false; })
            << QStringList{"frequencyChanged(14.074,14.074,14.074)", "modeChanged(CW,CW,,0)"};
    }
}

void TestOmnirigRigDrv::sendState()
{
    QFETCH(int, version);
    QFETCH(RigValues, rigValues);
    QFETCH(QStringList, failingReads);
    QFETCH(ProfileEdit, edit);
    QFETCH(QStringList, emitted);

    OmniServer server(version);
    // The driver is opened on rig 1 with the row's profile edit applied.
    std::unique_ptr<OmnirigRigDrv> driver = server.openedDriver(1, edit);
    QVERIFY(driver);
    DriverEventLog log(driver.get());

    StandInRig &rig = server.control->rig(1);
    rig.values = rigValues;
    for (const QString &read : failingReads)
        rig.failingReads << read;
    // The first state brings the cached values up to date (the RIT offset among them).
    driver->sendState();
    log.clear();
    driver->sendState();
    QCOMPARE(log.lines, emitted);
    // Nothing changed since: everything is emitted again all the same.
    log.clear();
    driver->sendState();
    // Unlike events, sendState emits every enabled value each time, whether or not it changed.
    QCOMPARE(log.lines, emitted);
}

void TestOmnirigRigDrv::commands_data()
{
    QTest::addColumn<RigValues>("rigValues");
    QTest::addColumn<ProfileEdit>("edit");
    QTest::addColumn<OmniAction>("action");
    // The two versions differ only in the row that writes the TX frequency to a VFO B that is not
    // writable, hence the separate columns. Writes are recorded as "Name=value".
    QTest::addColumn<QStringList>("v1writes");
    QTest::addColumn<QStringList>("v2writes");

    const ProfileEdit asIs = [](RigProfile &) {};
    const RigValues allWritable{{"Vfo", VFOAA}, {"WriteableParams", FREQA_BIT | FREQB_BIT | ALL_MODES}};
    const RigValues nothingWritable{{"Vfo", VFOAA}, {"WriteableParams", 0}};
    const RigValues onB{{"Vfo", VFOBB}, {"WriteableParams", 0}};

    // The frequency in Hz is truncated to an integer, so 14075000.9 becomes 14075000.
    QTest::newRow("VFO A, writable") << allWritable << asIs
                                     << OmniAction([](OmnirigRigDrv &d) { d.setFrequency(14075000.9); })
                                     << QStringList{"FreqA=14075000"} << QStringList{"FreqA=14075000"};
    // When FreqA is not writable, the driver writes the active-VFO frequency Freq instead.
    QTest::newRow("VFO A, not writable: Freq")
        << nothingWritable << asIs << OmniAction([](OmnirigRigDrv &d) { d.setFrequency(7074000); })
        << QStringList{"Freq=7074000"} << QStringList{"Freq=7074000"};
    // With VFO B active, FreqB is written even though nothing is marked writable.
    QTest::newRow("VFO B in use") << onB << asIs << OmniAction([](OmnirigRigDrv &d) { d.setFrequency(7074000); })
                                  << QStringList{"FreqB=7074000"} << QStringList{"FreqB=7074000"};
    QTest::newRow("VFO1 as the one-argument form")
        << allWritable << asIs << OmniAction([](OmnirigRigDrv &d) { d.setFrequency(VFO1, 7074000); })
        << QStringList{"FreqA=7074000"} << QStringList{"FreqA=7074000"};
    // 14074000.99 truncates to 14074000, the FreqA that the FREQ event in commands() reported, so
    // there is nothing to write.
    QTest::newRow("the frequency the rig reported: nothing")
        << allWritable << asIs << OmniAction([](OmnirigRigDrv &d) { d.setFrequency(14074000.99); }) << QStringList{}
        << QStringList{};
    // 2147483648 is one more than the largest qint32, and 3e9 is larger still, so both calls are
    // dropped.
    QTest::newRow("2^31 Hz does not fit: nothing")
        << allWritable << asIs << OmniAction([](OmnirigRigDrv &d) {
               d.setFrequency(2147483648.0);
               d.setFrequency(VFO2, 3.0e9);
           })
        << QStringList{} << QStringList{};
    QTest::newRow("2^31 - 1 Hz fits") << allWritable << asIs
                                      << OmniAction([](OmnirigRigDrv &d) { d.setFrequency(2147483647.0); })
                                      << QStringList{"FreqA=2147483647"} << QStringList{"FreqA=2147483647"};
    QTest::newRow("frequency switch off") << allWritable << ProfileEdit([](RigProfile &p) { p.get_freq = false; })
                                          << OmniAction([](OmnirigRigDrv &d) {
                                                 d.setFrequency(7074000);
                                                 d.setFrequency(VFO2, 7074000);
                                             })
                                          << QStringList{} << QStringList{};
    QTest::newRow("TX frequency, VFO B writable")
        << allWritable << asIs << OmniAction([](OmnirigRigDrv &d) { d.setFrequency(VFO2, 14080000); })
        << QStringList{"FreqB=14080000"} << QStringList{"FreqB=14080000"};
    // Version 1 writes Vfo=16384 (VFOSWAP, 0x4000), then Freq, then swaps back with the same
    // value. Version 2 writes FreqB directly.
    QTest::newRow("TX frequency, VFO B not writable: swap (v1) or direct (v2)")
        << nothingWritable << asIs << OmniAction([](OmnirigRigDrv &d) { d.setFrequency(VFO2, 14074000); })
        << QStringList{"Vfo=16384", "Freq=14074000", "Vfo=16384"} << QStringList{"FreqB=14074000"};
    QTest::newRow("TX frequency on VFO A while B is in use")
        << RigValues{{"Vfo", VFOBB}, {"WriteableParams", FREQA_BIT}} << asIs
        << OmniAction([](OmnirigRigDrv &d) { d.setFrequency(VFO2, 7010000); }) << QStringList{"FreqA=7010000"}
        << QStringList{"FreqA=7010000"};
    // 32768 is SPLITON (0x8000) and 65536 is SPLITOFF (0x10000).
    QTest::newRow("split on and off") << allWritable << asIs << OmniAction([](OmnirigRigDrv &d) {
        d.setSplit(true);
        d.setSplit(false);
    }) << QStringList{"Split=32768", "Split=65536"} << QStringList{"Split=32768", "Split=65536"};
    // 4194304 is TX (0x400000) and 2097152 is RX (0x200000).
    QTest::newRow("PTT on and off") << allWritable << asIs << OmniAction([](OmnirigRigDrv &d) {
        d.setPTT(true);
        d.setPTT(false);
    }) << QStringList{"Tx=4194304", "Tx=2097152"} << QStringList{"Tx=4194304", "Tx=2097152"};
    QTest::newRow("PTT switch off") << allWritable << ProfileEdit([](RigProfile &p) { p.get_ptt = false; })
                                    << OmniAction([](OmnirigRigDrv &d) { d.setPTT(true); }) << QStringList{}
                                    << QStringList{};
    // 67108864 is SSB_L (0x04000000).
    QTest::newRow("raw mode") << allWritable << asIs
                              << OmniAction([](OmnirigRigDrv &d) { d.setRawMode(QStringLiteral("LSB")); })
                              << QStringList{"Mode=67108864"} << QStringList{"Mode=67108864"};
    // Only SSB_U is writable, so an LSB request is dropped rather than mapped to another mode.
    QTest::newRow("raw mode not writable: nothing")
        << RigValues{{"WriteableParams", SSB_U}} << asIs
        << OmniAction([](OmnirigRigDrv &d) { d.setRawMode(QStringLiteral("LSB")); }) << QStringList{}
        << QStringList{};
    QTest::newRow("raw mode outside the table: nothing")
        << allWritable << asIs << OmniAction([](OmnirigRigDrv &d) { d.setRawMode(QStringLiteral("RTTY")); })
        << QStringList{} << QStringList{};
    // 134217728 is DIG_U (0x08000000), the data form of USB.
    QTest::newRow("data USB writable") << allWritable << asIs << OmniAction([](OmnirigRigDrv &d) {
        d.setMode(QStringLiteral("SSB"), QStringLiteral("USB"), true);
    }) << QStringList{"Mode=134217728"} << QStringList{"Mode=134217728"};
    // Without a writable DIG_U, the data flag is dropped and plain SSB_U is written (33554432).
    QTest::newRow("data USB not writable: USB")
        << RigValues{{"WriteableParams", SSB_U | SSB_L}} << asIs << OmniAction([](OmnirigRigDrv &d) {
               d.setMode(QStringLiteral("SSB"), QStringLiteral("USB"), true);
           })
        << QStringList{"Mode=33554432"} << QStringList{"Mode=33554432"};
    // "cw" is upper-cased, and with no submode it maps to CW_U (16777216).
    QTest::newRow("mode without submode, upper-cased")
        << allWritable << asIs
        << OmniAction([](OmnirigRigDrv &d) { d.setMode(QStringLiteral("cw"), QString(), false); })
        << QStringList{"Mode=16777216"} << QStringList{"Mode=16777216"};
    QTest::newRow("mode switch off") << allWritable << ProfileEdit([](RigProfile &p) { p.get_mode = false; })
                                     << OmniAction([](OmnirigRigDrv &d) {
                                            d.setMode(QStringLiteral("SSB"), QStringLiteral("LSB"), false);
                                        })
                                     << QStringList{} << QStringList{};
    // None of these commands writes anything, in line with the capabilities that report no key
    // speed, no Morse and no spot handling.
    QTest::newRow("CW over CAT and spots: nothing") << allWritable << asIs << OmniAction([](OmnirigRigDrv &d) {
        d.setKeySpeed(25);
        d.syncKeySpeed(25);
        d.sendMorse(QStringLiteral("CQ"));
        d.stopMorse();
        d.sendDXSpot(DxSpot());
    }) << QStringList{} << QStringList{};
}

void TestOmnirigRigDrv::commands()
{
    QFETCH(RigValues, rigValues);
    QFETCH(ProfileEdit, edit);
    QFETCH(OmniAction, action);
    QFETCH(QStringList, v1writes);
    QFETCH(QStringList, v2writes);

    // Each row runs against a fresh server of each version.
    for (int version : {1, 2}) {
        OmniServer server(version);
        RigProfile profile = omniProfile(version, 1);
        edit(profile);
        StandInRig &rig = server.control->rig(1);
        rig.values = rigValues;
        // Status and FreqA are added after the row's values so that every row starts online at
        // 14074000 Hz, whatever else the row sets.
        rig.values["Status"] = 4;
        rig.values["FreqA"] = 14074000;
        std::unique_ptr<OmnirigRigDrv> driver = server.driver(profile);
        QVERIFY(driver->open());
        // The rig tells its frequency first.
        server.control->fireParamsChange(1, FREQ);

        // Clearing the log leaves only pause lines produced by the action itself.
        m_log->clear();
        QElapsedTimer clock;
        clock.start();
        action(*driver);
        const qint64 elapsed = clock.elapsed();
        const QStringList &writes = version == 1 ? v1writes : v2writes;
        QCOMPARE(rig.writes, writes);
        // Each command that wrote pauses 200 ms; one that did not write does not.
        qsizetype pauses = 0;
        for (const LogRecorder::Line &line : m_log->lines())
            pauses += line.message.startsWith(QLatin1String("Pausing 200 ms")) ? 1 : 0;
        if (writes.isEmpty()) {
            QCOMPARE(pauses, 0);
        } else {
            QVERIFY(pauses >= 1);
            // 195 ms leaves a few milliseconds of slack under the 200 ms pause.
            QVERIFY2(elapsed >= 195, qPrintable(QString::number(elapsed)));
        }
    }
}

void TestOmnirigRigDrv::availableModes()
{
    OmniServer server(2);
    StandInRig &rig = server.control->rig(2);
    // RITON is not a mode bit, so it adds no mode.
    rig.values["WriteableParams"] = FM | CW_U | SSB_U | CW_R | RITON;
    std::unique_ptr<OmnirigRigDrv> driver = server.driver(omniProfile(2, 2));
    // Before open() the driver knows no writable set, so it lists no modes.
    QVERIFY(driver->getAvailableModes().isEmpty());
    QVERIFY(driver->open());
    // Modes are listed from the lowest bit upward: CW_R, CW_U, SSB_U, FM.
    QCOMPARE(driver->getAvailableModes(), (QList<QString>{"CWR", "CW", "USB", "FM"}));

    // A new rig type brings its own writable set.
    rig.values["WriteableParams"] = DIG_L | AM;
    // The type change for rig 2 makes the driver reread the writable mask.
    server.control->fireTypeChange(2);
    QCOMPARE(driver->getAvailableModes(), (QList<QString>{"DIG_L", "AM"}));
}

void TestOmnirigRigDrv::withoutEvents()
{
    OmniServer server(1);
    // Makes the subscription fail, so the server delivers no events to this driver.
    server.control->failAdvise = true;
    std::unique_ptr<OmnirigRigDrv> driver = server.driver(omniProfile(1, 1));
    DriverEventLog log(driver.get());
    // The subscription failed: the driver still opens, probes and answers sendState.
    QVERIFY(driver->open());
    QTRY_COMPARE(log.lines, QStringList{"rigIsReady"});
    // This event does not reach the driver, so no pttChanged follows.
    server.control->fireParamsChange(1, TX);
    QCOMPARE(log.lines, QStringList{"rigIsReady"});
    driver->sendState();
    // sendState reads the server directly, so it works without a subscription.
    QVERIFY(log.lines.contains(QStringLiteral("frequencyChanged(14.074,14.074,14.074)")));
    driver.reset();
    // Even without a subscription, destroying the driver returns every reference it held.
    QCOMPARE(server.control->foreignRefs(), 0);
}

void TestOmnirigRigDrv::noEventReachesADeletedDriver()
{
    for (int version : {1, 2}) {
        OmniServer server(version);
        // The server keeps its reference to the sink after the unadvise, as a server that is slow
        // to let go would.
        server.control->keepSinksAfterUnadvise = true;
        std::unique_ptr<OmnirigRigDrv> driver = server.driver(omniProfile(version, 1));
        QVERIFY(driver->open());
        // Destroying the driver has to detach the sink the server still holds.
        driver.reset();

        // The server still holds the sink: it lives on without its driver.
        const QList<OmniRigCom::IDispatchX *> kept = server.control->keptSinks();
        QCOMPARE(kept.size(), 1);
        // A dangling pointer must not even be printed, so the test only asks whether it is null.
        using SinkV1 = OmniRigEventSink<OmnirigRigDrv, OmnirigV1::IOmniRigXEvents>;
        using SinkV2 = OmniRigEventSink<OmnirigV2RigDrv, OmnirigV2::IOmniRigXEvents>;
        // keptSinks hands out dispatch pointers, so each is cast to that version's events
        // interface and then down to the sink type. The test asks only whether the sink's driver
        // is null.
        const bool detached = version == 1
                                  ? !static_cast<SinkV1 *>(static_cast<OmnirigV1::IOmniRigXEvents *>(kept.first()))->driver()
                                  : !static_cast<SinkV2 *>(static_cast<OmnirigV2::IOmniRigXEvents *>(kept.first()))->driver();
        QVERIFY(detached);
        server.control->fireTypeChange(1);
        server.control->fireStatusChange(1);
        // These events reach a sink whose driver is gone and must end there without touching it.
        server.control->fireParamsChange(1, TX | FREQ | SPLITON);
        // The probe that open() arranged died with the driver.
        QTest::qWait(600);
        QCOMPARE(server.control->foreignRefs(), 0);
        QCOMPARE(server.control->rig(1).refs, 0);
    }
}

void TestOmnirigRigDrv::throughTheWorker()
{
    OmniServer server(2);
    // Gives rig 3 a data mode, which is reported below as DIG_U with submode USB.
    server.control->rig(3).values["Mode"] = DIG_U;
    selectProfile(omniProfile(2, 3));
    RigOnThread worker;
    RigEventLog log(worker.rig);
    worker.rig->open();
    // The worker connects exactly once.
    QTRY_COMPARE(log.count(QStringLiteral("rigConnected")), 1);
    // Ready: the worker asked for the whole state.
    QTRY_VERIFY(!log.named(QStringLiteral("rigStatusChanged")).isEmpty()
                && RigEventLog::status(log.named(QStringLiteral("rigStatusChanged")).last()).vfo
                       == QLatin1String("VFOA"));
    Rig::Status status = RigEventLog::status(log.named(QStringLiteral("rigStatusChanged")).last());
    QCOMPARE(status.freq, 14.074);
    // DIG_U is reported as the raw mode, while the status shows its submode as USB.
    QCOMPARE(status.rawmode, QStringLiteral("DIG_U"));
    QCOMPARE(status.submode, QStringLiteral("USB"));
    QCOMPARE(status.ptt, quint8(0));
    QCOMPARE(worker.rig->getAvailableRawModes().size(), 8);

    // Events come on the rig thread, as COM delivers them to the apartment.
    QMetaObject::invokeMethod(worker.rig, [&server] { server.control->fireParamsChange(3, TX); },
                              Qt::BlockingQueuedConnection);
    QTRY_COMPARE(log.count(QStringLiteral("pttChanged")), 2);
    worker.rig->setFrequency(7074000);
    // Read once the worker has done the command, on its thread.
    QMetaObject::invokeMethod(worker.rig, [] {}, Qt::BlockingQueuedConnection);
    QCOMPARE(server.control->rig(3).writes, QStringList{"FreqA=7074000"});

    worker.rig->close();
    QTRY_COMPARE(log.count(QStringLiteral("rigDisconnected")), 1);
    // Closing through the worker releases every reference taken on the server.
    QCOMPARE(server.control->foreignRefs(), 0);

    // Without OmniRig the rig cannot be opened.
    server.registration.reset();
    log.clear();
    worker.rig->open();
    QTRY_COMPARE(log.count(QStringLiteral("rigErrorPresent")), 1);
    QCOMPARE(log.named(QStringLiteral("rigErrorPresent")).first().args,
             (QVariantList{QStringLiteral("Cannot open Rig"), QStringLiteral("Initialization Error")}));
}

// Builds a main() that runs every private slot above in order of declaration.
QTEST_MAIN(TestOmnirigRigDrv)
#include "tst_omnirigrigdrv.moc"
