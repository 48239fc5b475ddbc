// The rigctld manager: the command line it builds for a profile, the real rigctld found,
// asked for its version, started with Hamlib's dummy rig and stopped, and every way a start is
// refused, and a daemon whose parent is killed. Stand-in executables answer "--version" as
// other rigctld versions would.

#include <csignal>
#include <cstdio>
#include <functional>

#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include "common/peerprocess.h"
#include "common/processsignal.h"
#include "common/warningrecorder.h"
#include "data/rigprofile.h"
#include "rig/rig.h"
#include "rig/rigctldmanager.h"
#include "rig/righelpers.h"

using namespace RigTest;

using ProfileEdit = std::function<void(RigProfile &)>;
// Registers the std::function type so test rows can carry a profile edit in a data column.
Q_DECLARE_METATYPE(ProfileEdit)

namespace {

// Hamlib models: the dummy has no port at all; the IC-7300 has a serial port and a CI-V
// address, the FT-991 a serial port without one.
constexpr int dummyModel = 1;
constexpr int ic7300Model = 3073;
constexpr int ft991Model = 1035;

// The profile of the worked example: a serial rig on COM3 at 19200 baud, 8N1, no handshake.
RigProfile serialProfile()
{
    // Every expected argument list in buildArguments_data() is derived from these values; a
    // civaddr of -1 means no CI-V address is passed.
    RigProfile profile;
    profile.profile_name = QStringLiteral("Serial");
    profile.driver = Rig::HAMLIB_DRIVER;
    profile.model = ic7300Model;
    profile.rigctld_port = 4532;
    profile.port_pathname = QStringLiteral("COM3");
    profile.baudrate = 19200;
    profile.databits = 8;
    profile.stopbits = 1;
    profile.parity = QStringLiteral("no");
    profile.flowcontrol = QStringLiteral("none");
    profile.civaddr = -1;
    profile.dtr = QStringLiteral("none");
    profile.rts = QStringLiteral("none");
    return profile;
}

// The dummy rig shared from a serial profile (it has no port: its serial settings are not
// passed on).
RigProfile dummyShareProfile(quint16 port)
{
    // Keeps the serial profile's other settings, so the manager has to leave them out for a model
    // without a port; /dev/null and 9600 appear in the failed-start message the refusals expect.
    RigProfile profile = serialProfile();
    profile.model = dummyModel;
    profile.port_pathname = QStringLiteral("/dev/null");
    profile.baudrate = 9600;
    profile.ptt_type = QStringLiteral("RIG");
    profile.rigctld_port = port;
    profile.share_rigctld = true;
    return profile;
}

// Asks the daemon for its frequency; empty when nothing answers.
QByteArray askFrequency(quint16 port)
{
    // Returns empty when the connection is not made, or no reply comes, within 2 s; only the first
    // reply line is read, and the dummy rig is expected to answer 145000000.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(2000))
        return QByteArray();
    socket.write("f\n");
    if (!socket.waitForReadyRead(2000))
        return QByteArray();
    return socket.readLine().trimmed();
}

bool processExists(qint64 pid)
{
    // A zero result for signal 0 is taken to mean the process still exists.
    return signalProcess(pid, 0) == 0;
}

} // namespace

class TestRigctldManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void buildArguments_data();
    void buildArguments();

    void findsTheRealRigctld();
    void getVersion_data();
    void getVersion();

    void startsAndStops();
    void daemonKilledFromOutside();
    void refusals_data();
    void refusals();
    void daemonEndsWithAKilledParent();

private:
    // Holds the executables the version and refusal tests write, each printing the version line it
    // was given.
    QTemporaryDir m_dir;
};

void TestRigctldManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(QStringLiteral("/usr/bin/rigctld")), "rigctld (libhamlib-utils) is not installed");
}

void TestRigctldManager::buildArguments_data()
{
    QTest::addColumn<ProfileEdit>("edit");
    QTest::addColumn<QStringList>("expected");

    // Every list starts with model, port and the loopback listen address, unless the extra
    // arguments choose their own address.
    const QStringList head{"-m", "3073", "-t", "4532", "-T", "127.0.0.1"};
    const QStringList serial = head + QStringList{"-r", "COM3", "-s", "19200", "-C", "data_bits=8", "-C", "stop_bits=1"};
    // Appends more arguments to a base list, to keep the expected rows short.
    const auto with = [](const QStringList &base, const QStringList &more) { return base + more; };

    QTest::newRow("the worked serial example") << ProfileEdit([](RigProfile &) {}) << serial;

    // Serial settings a network or OmniRig profile may carry are left out.
    const ProfileEdit serialSettings = [](RigProfile &p) {
        p.parity = QStringLiteral("even");
        p.civaddr = 148;
        p.dtr = QStringLiteral("high");
        p.ptt_type = QStringLiteral("RIG");
        p.ptt_port_pathname = QStringLiteral("/dev/ttyUSB1");
        p.rigctld_args = QStringLiteral("-v");
    };
    QTest::newRow("network profile") << ProfileEdit([serialSettings](RigProfile &p) {
        serialSettings(p);
        p.hostname = QStringLiteral("shack.local");
        // With a hostname set and no port path, all serial, CI-V and PTT options are dropped and
        // only "-v" remains.
        p.port_pathname.clear();
    }) << with(head, {"-v"});
    QTest::newRow("OmniRig profile") << ProfileEdit([serialSettings](RigProfile &p) {
        serialSettings(p);
        p.driver = Rig::OMNIRIG_DRIVER;
        p.model = 7;
        // A different driver drops the same settings, yet still passes its own model and port.
        p.rigctld_port = 4600;
    }) << QStringList{"-m", "7", "-t", "4600", "-T", "127.0.0.1", "-v"};

    // Clearing the path alone still gives "-r" with an empty value, unlike the network row, which
    // also sets a hostname.
    QTest::newRow("empty serial port path") << ProfileEdit([](RigProfile &p) { p.port_pathname.clear(); })
                                            << with(head, {"-r", "", "-s", "19200", "-C", "data_bits=8", "-C", "stop_bits=1"});
    // A zero speed, data-bits or stop-bits value omits its option.
    QTest::newRow("no speed, data or stop bits") << ProfileEdit([](RigProfile &p) {
        p.baudrate = 0;
        p.databits = 0;
        p.stopbits = 0;
    }) << with(head, {"-r", "COM3"});
    // 1.5 stop bits are passed as stop_bits=1.
    QTest::newRow("stop bits 1.5") << ProfileEdit([](RigProfile &p) { p.stopbits = 1.5f; })
                                   << with(head, {"-r", "COM3", "-s", "19200", "-C", "data_bits=8", "-C", "stop_bits=1"});
    QTest::newRow("stop bits 2") << ProfileEdit([](RigProfile &p) { p.stopbits = 2; })
                                 << with(head, {"-r", "COM3", "-s", "19200", "-C", "data_bits=8", "-C", "stop_bits=2"});

    // -1 omits civaddr, 0 is passed, and 148 is written in decimal, not hex.
    QTest::newRow("civaddr -1") << ProfileEdit([](RigProfile &p) { p.civaddr = -1; }) << serial;
    QTest::newRow("civaddr 0") << ProfileEdit([](RigProfile &p) { p.civaddr = 0; }) << with(serial, {"-C", "civaddr=0"});
    QTest::newRow("civaddr 148 in decimal") << ProfileEdit([](RigProfile &p) { p.civaddr = 148; })
                                            << with(serial, {"-C", "civaddr=148"});

    // Parity words are matched without regard to case; "no", "none", "N" and empty add nothing,
    // and the others are passed capitalised.
    const QList<QPair<QString, QString>> parities{
        {"no", ""}, {"NO", ""}, {"", ""}, {"even", "Even"}, {"EVEN", "Even"}, {"odd", "Odd"},
        {"mark", "Mark"}, {"space", "Space"}, {"none", ""}, {"N", ""}};
    for (const auto &[text, value] : parities) {
        QTest::addRow("parity \"%s\"", qPrintable(text))
            << ProfileEdit([text](RigProfile &p) { p.parity = text; })
            << (value.isEmpty() ? serial : with(serial, {"-C", "serial_parity=" + value}));
    }

    // "Software" maps to XONXOFF; "rts/cts" is not recognised and adds nothing.
    const QList<QPair<QString, QString>> handshakes{
        {"none", ""}, {"NONE", ""}, {"hardware", "Hardware"}, {"Software", "XONXOFF"}, {"rts/cts", ""}};
    for (const auto &[text, value] : handshakes) {
        QTest::addRow("handshake \"%s\"", qPrintable(text))
            << ProfileEdit([text](RigProfile &p) { p.flowcontrol = text; })
            << (value.isEmpty() ? serial : with(serial, {"-C", "serial_handshake=" + value}));
    }

    // Matching is case-insensitive: high gives ON and Low gives OFF, while unrecognised words omit
    // the option.
    QTest::newRow("DTR high, RTS low") << ProfileEdit([](RigProfile &p) {
        p.dtr = QStringLiteral("high");
        p.rts = QStringLiteral("Low");
    }) << with(serial, {"-C", "dtr_state=ON", "-C", "rts_state=OFF"});
    QTest::newRow("DTR and RTS unknown") << ProfileEdit([](RigProfile &p) {
        p.dtr = QStringLiteral("toggle");
        p.rts = QStringLiteral("unset");
    }) << serial;

    // Fixes the order: parity, handshake, civaddr, DTR, RTS, -P, -p, then the extra arguments
    // last.
    QTest::newRow("every serial setting in order") << ProfileEdit([](RigProfile &p) {
        p.parity = QStringLiteral("odd");
        p.flowcontrol = QStringLiteral("hardware");
        p.civaddr = 94;
        p.dtr = QStringLiteral("low");
        p.rts = QStringLiteral("high");
        p.ptt_type = QStringLiteral("DTR");
        p.ptt_port_pathname = QStringLiteral("/dev/ttyUSB1");
        p.rigctld_args = QStringLiteral("-vv");
    }) << with(serial, {"-C", "serial_parity=Odd", "-C", "serial_handshake=Hardware", "-C", "civaddr=94", "-C",
                        "dtr_state=OFF", "-C", "rts_state=ON", "-P", "DTR", "-p", "/dev/ttyUSB1", "-vv"});

    // Models without a serial port refuse serial settings, models without a CI-V address that.
    const ProfileEdit allSettings = [](RigProfile &p) {
        p.parity = QStringLiteral("odd");
        p.flowcontrol = QStringLiteral("hardware");
        p.civaddr = 94;
        p.dtr = QStringLiteral("low");
        p.rts = QStringLiteral("high");
        p.ptt_type = QStringLiteral("RIG");
    };
    // The dummy keeps port, speed and PTT type but drops every -C setting.
    QTest::newRow("dummy: port and speed only") << ProfileEdit([allSettings](RigProfile &p) {
        allSettings(p);
        p.model = dummyModel;
    }) << QStringList{"-m", "1", "-t", "4532", "-T", "127.0.0.1", "-r", "COM3", "-s", "19200", "-P", "RIG"};
    // Passes every serial setting except civaddr.
    QTest::newRow("FT-991: serial settings without a CI-V address") << ProfileEdit([allSettings](RigProfile &p) {
        allSettings(p);
        p.model = ft991Model;
    }) << QStringList{"-m", "1035", "-t", "4532", "-T", "127.0.0.1", "-r", "COM3", "-s", "19200", "-C", "data_bits=8",
                      "-C", "stop_bits=1", "-C", "serial_parity=Odd", "-C", "serial_handshake=Hardware",
                      "-C", "dtr_state=OFF", "-C", "rts_state=ON", "-P", "RIG"};

    QTest::newRow("PTT over CAT") << ProfileEdit([](RigProfile &p) { p.ptt_type = QStringLiteral("RIG"); })
                                  << with(serial, {"-P", "RIG"});
    // The PTT type is passed in upper case.
    QTest::newRow("no PTT") << ProfileEdit([](RigProfile &p) { p.ptt_type = QStringLiteral("None"); })
                            << with(serial, {"-P", "NONE"});
    // A PTT port is passed even when no PTT type is set.
    QTest::newRow("PTT port without a type") << ProfileEdit([](RigProfile &p) {
        p.ptt_port_pathname = QStringLiteral("/dev/ttyUSB1");
    }) << with(serial, {"-p", "/dev/ttyUSB1"});

    // Extra arguments are split on runs of whitespace, with no shell parsing at all.
    QTest::newRow("two -v among blanks") << ProfileEdit([](RigProfile &p) { p.rigctld_args = QStringLiteral("  -v   -v "); })
                                         << with(serial, {"-v", "-v"});
    QTest::newRow("quotes mean nothing") << ProfileEdit([](RigProfile &p) {
        p.rigctld_args = QStringLiteral("-C \"a b\"");
    }) << with(serial, {"-C", "\"a", "b\""});

    const QStringList noListen{"-m", "3073", "-t", "4532", "-r", "COM3", "-s", "19200", "-C", "data_bits=8", "-C", "stop_bits=1"};
    // Forms that all set the address: separate, joined, the last letter of a cluster as in "-vT",
    // long with "=", long and separate, and an abbreviated long name.
    const QList<QStringList> listenArgs{{"-T", "0.0.0.0"}, {"-T0.0.0.0"}, {"-vT", "192.168.1.5"},
                                        {"--listen-addr=0.0.0.0"}, {"--listen-addr", "::"}, {"--listen", "0.0.0.0"}};
    for (const QStringList &args : listenArgs) {
        QTest::addRow("extra %s", qPrintable(args.join(' ')))
            << ProfileEdit([args](RigProfile &p) { p.rigctld_args = args.join(' '); }) << with(noListen, args);
    }
    // A value that looks like the option is no option.
    QTest::newRow("-T as a value") << ProfileEdit([](RigProfile &p) { p.rigctld_args = QStringLiteral("-C -T"); })
                                   << with(serial, {"-C", "-T"});

    // A PTT type in the extra arguments replaces the profile's -P but keeps its -p; the next row
    // is the reverse.
    QTest::newRow("-P in the extra arguments") << ProfileEdit([](RigProfile &p) {
        p.ptt_type = QStringLiteral("RIG");
        p.ptt_port_pathname = QStringLiteral("/dev/ttyUSB1");
        p.rigctld_args = QStringLiteral("-P RTS");
    }) << with(serial, {"-p", "/dev/ttyUSB1", "-P", "RTS"});
    QTest::newRow("-p in the extra arguments") << ProfileEdit([](RigProfile &p) {
        p.ptt_type = QStringLiteral("DTR");
        p.ptt_port_pathname = QStringLiteral("/dev/ttyUSB1");
        p.rigctld_args = QStringLiteral("-p /dev/ttyS1");
    }) << with(serial, {"-P", "DTR", "-p", "/dev/ttyS1"});
    // The long form with "=" counts as a PTT type too.
    QTest::newRow("--ptt-type= in the extra arguments") << ProfileEdit([](RigProfile &p) {
        p.ptt_type = QStringLiteral("RIG");
        p.rigctld_args = QStringLiteral("--ptt-type=NONE");
    }) << with(serial, {"--ptt-type=NONE"});
}

void TestRigctldManager::buildArguments()
{
    QFETCH(ProfileEdit, edit);
    QFETCH(QStringList, expected);

    RigProfile profile = serialProfile();
    edit(profile);
    // buildArguments() is called on a const manager and starts no process.
    const RigctldManager manager;
    QCOMPARE(manager.buildArguments(profile), expected);
}

void TestRigctldManager::findsTheRealRigctld()
{
    QCOMPARE(RigctldManager::findRigctldPath(), QStringLiteral("/usr/bin/rigctld"));

    // An empty path makes getVersion() find rigctld by itself, and gives the same result as the
    // explicit path.
    for (const QString &path : {QString(), QStringLiteral("/usr/bin/rigctld")}) {
        const RigctldVersion version = RigctldManager::getVersion(path);
        QCOMPARE(version.major, 4);
        QCOMPARE(version.minor, 5);
        QCOMPARE(version.patch, 4);
    }
}

void TestRigctldManager::getVersion_data()
{
    QTest::addColumn<QString>("versionLine");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("patch");

    QTest::newRow("4.5.4 with build date") << "rigctl Hamlib 4.5.4 Jan 10 01:31:41Z 2023 SHA=921cc5" << 4 << 5 << 4;
    QTest::newRow("rigctld 4.5.5") << "rigctld Hamlib 4.5.5" << 4 << 5 << 5;
    QTest::newRow("after other text") << "Copyright note\nrigctld(exe) Hamlib 4.6.12" << 4 << 6 << 12;
    QTest::newRow("3.3.0") << "rigctld Hamlib 3.3.0" << 3 << 3 << 0;
    // All three numbers are needed, and a word must stand between the program name and them;
    // otherwise every field is -1.
    QTest::newRow("two numbers only") << "rigctld Hamlib 4.5" << -1 << -1 << -1;
    QTest::newRow("no word between") << "rigctld 4.5.4" << -1 << -1 << -1;
    QTest::newRow("something else") << "GNU coreutils 9.1" << -1 << -1 << -1;
    QTest::newRow("nothing") << "" << -1 << -1 << -1;
}

void TestRigctldManager::getVersion()
{
    QFETCH(QString, versionLine);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, patch);

    const QString path = writeFakeRigctld(m_dir.path(), QStringLiteral("version"), versionLine);
    const RigctldVersion version = RigctldManager::getVersion(path);
    QCOMPARE(version.major, major);
    QCOMPARE(version.minor, minor);
    QCOMPARE(version.patch, patch);
    // isRead() must agree with whether a major version was found.
    QCOMPARE(version.isRead(), major >= 0);
}

void TestRigctldManager::startsAndStops()
{
    const quint16 port = PeerProcess::freeTcpPort();
    RigctldManager manager;
    QSignalSpy started(&manager, &RigctldManager::started);
    QSignalSpy stopped(&manager, &RigctldManager::stopped);
    QSignalSpy errors(&manager, &RigctldManager::errorOccurred);
    // 4532 is the port before any start.
    QCOMPARE(manager.getPort(), quint16(4532));

    // Without a daemon stop does nothing.
    manager.stop();
    QCOMPARE(stopped.count(), 0);

    QVERIFY(manager.start(dummyShareProfile(port)));
    QCOMPARE(started.count(), 1);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(manager.getPort(), port);
    QCOMPARE(askFrequency(port), QByteArray("145000000"));
    // Reachable from this computer only.
    QCOMPARE(tcpListeners(port), QStringList{"127.0.0.1"});
    const QList<qint64> daemons = childProcesses(QStringLiteral("rigctld"));
    QCOMPARE(daemons.size(), 1);

    // A second start leaves the running daemon alone and says nothing.
    QVERIFY(!manager.start(dummyShareProfile(port)));
    QCOMPARE(started.count(), 1);
    QCOMPARE(stopped.count(), 0);
    QCOMPARE(errors.count(), 0);
    QCOMPARE(askFrequency(port), QByteArray("145000000"));
    QCOMPARE(childProcesses(QStringLiteral("rigctld")), daemons);

    manager.stop();
    QCOMPARE(stopped.count(), 1);
    // stop() is synchronous: when it returns, the process is gone and the port is released.
    QVERIFY(!processExists(daemons.first()));
    QVERIFY(tcpListeners(port).isEmpty());
    manager.stop();
    // The wait catches any stopped signal that arrives late.
    QTest::qWait(200);
    QCOMPARE(stopped.count(), 1);
    QCOMPARE(errors.count(), 0);
}

void TestRigctldManager::daemonKilledFromOutside()
{
    const quint16 port = PeerProcess::freeTcpPort();
    RigctldManager manager;
    QSignalSpy stopped(&manager, &RigctldManager::stopped);
    QSignalSpy errors(&manager, &RigctldManager::errorOccurred);

    QVERIFY(manager.start(dummyShareProfile(port)));
    const QList<qint64> daemons = childProcesses(QStringLiteral("rigctld"));
    QCOMPARE(daemons.size(), 1);

    // Killed from outside, the daemon is reported once through stopped and once as a crash.
    signalProcess(daemons.first(), SIGKILL);
    QTRY_COMPARE(stopped.count(), 1);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), QStringLiteral("rigctld crashed."));

    // Its end was told once: stopping the ended daemon tells nothing more.
    QTest::qWait(300);
    manager.stop();
    QCOMPARE(stopped.count(), 1);

    // A later start runs a fresh daemon.
    QVERIFY(manager.start(dummyShareProfile(port)));
    QCOMPARE(askFrequency(port), QByteArray("145000000"));
    const QList<qint64> fresh = childProcesses(QStringLiteral("rigctld"));
    QCOMPARE(fresh.size(), 1);
    // A different process list shows the manager started a new daemon rather than reusing the dead
    // one.
    QVERIFY(fresh != daemons);
    manager.stop();
    QCOMPARE(stopped.count(), 2);
}

void TestRigctldManager::refusals_data()
{
    QTest::addColumn<QString>("rigctldPath");   // "{dir}" is the test's folder
    QTest::addColumn<QString>("versionLine");   // of a stand-in at rigctldPath; none when empty
    QTest::addColumn<ProfileEdit>("edit");
    QTest::addColumn<bool>("portTaken");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");         // "{port}" is the rigctld port

    const ProfileEdit none = [](RigProfile &) {};
    // Only an older major version is refused; the 5.0.0 row and the row without a version line are
    // both allowed to start.
    const QString mismatch = QStringLiteral("Hamlib major version mismatch: Tuvo was compiled with Hamlib 4 but rigctld "
                                            "reports version 3.3.0. Rig model IDs are incompatible between major versions.");

    // A QTcpServer holding the loopback port makes start() refuse before rigctld runs.
    QTest::newRow("loopback port taken") << "" << "" << none << true << false
                                         << "Port {port} is already in use. Another rigctld or application may be "
                                            "running on this port.";
    QTest::newRow("rigctld 3.3.0") << "{dir}/rigctld-3" << "rigctld Hamlib 3.3.0" << none << false << false << mismatch;
    QTest::newRow("rigctld 5.0.0") << "{dir}/rigctld-5" << "rigctld Hamlib 5.0.0" << none << false << true << "";
    QTest::newRow("no version line") << "{dir}/rigctld-x" << "" << none << false << true << "";
    // The dummy drops these settings, so they cannot make the daemon fail.
    QTest::newRow("serial settings on the dummy") << "" << "" << ProfileEdit([](RigProfile &p) {
        p.databits = 8;
        p.stopbits = 1;
        p.parity = QStringLiteral("even");
        p.civaddr = 148;
    }) << false << true << "";
    // A daemon that exits at once is told as such, with what it said last.
    QTest::newRow("daemon exits") << "" << "" << ProfileEdit([](RigProfile &p) { p.rigctld_args = QStringLiteral("-C bogus=1"); })
                                  << false << false << "rigctld exited with code 2: Invalid parameter";
    // The message repeats the whole command line, with the test's port and folder filled in.
    QTest::newRow("path that does not exist")
        << "{dir}/missing/rigctld" << "" << ProfileEdit([](RigProfile &p) { p.rigctld_args = QStringLiteral("-vv"); })
        << false << false
        << "Failed to start rigctld: {dir}/missing/rigctld -m 1 -t {port} -T 127.0.0.1 -r /dev/null -s 9600 -P RIG -vv";

    // Hamlib's network rig cannot send a password, and the process list would show it: every
    // spelling rigctld's option parser takes is refused before anything runs, and the message
    // does not repeat the password.
    const QString password = QStringLiteral(
        "The additional rigctld arguments hold an access password (-A or --password), which cannot work: Hamlib's "
        "network rig, through which Tuvo reaches the shared rigctld, cannot send a password, and every user of this "
        "computer could read it in the process list. Remove it from the rig profile's additional rigctld arguments.");
    // The last form abbreviates the long option, and the expected message must not contain the
    // password value.
    const std::pair<const char *, const char *> spellings[] = {
        {"-A apart", "-A s3cret"},
        {"-A joined", "-As3cret"},
        {"-A in a cluster", "-vA s3cret"},
        {"--password apart", "-v --password s3cret"},
        {"--password=", "--password=s3cret"},
        {"--password abbreviated", "--passw s3cret -v"},
    };
    for (const auto &[name, arguments] : spellings) {
        const QString args = QString::fromLatin1(arguments);
        QTest::newRow(name) << "" << "" << ProfileEdit([args](RigProfile &p) { p.rigctld_args = args; }) << false
                            << false << password;
    }
}

void TestRigctldManager::refusals()
{
    QFETCH(QString, rigctldPath);
    QFETCH(QString, versionLine);
    QFETCH(ProfileEdit, edit);
    QFETCH(bool, portTaken);
    QFETCH(bool, ok);
    QFETCH(QString, error);

    const quint16 port = PeerProcess::freeTcpPort();
    RigProfile profile = dummyShareProfile(port);
    profile.rigctld_path = QString(rigctldPath).replace(QStringLiteral("{dir}"), m_dir.path());
    // Writes an executable only for paths named rigctld… directly in the folder;
    // "{dir}/missing/rigctld" does not match, so that path stays missing. section(-1) gives its
    // file name, for example "rigctld-3".
    if (rigctldPath.startsWith(QLatin1String("{dir}/rigctld")))
        writeFakeRigctld(m_dir.path(), profile.rigctld_path.section(QLatin1Char('/'), -1), versionLine);
    edit(profile);

    // Lives until the function returns, keeping the port busy for the whole start.
    QTcpServer taken;
    if (portTaken)
        QVERIFY(taken.listen(QHostAddress::LocalHost, port));

    RigctldManager manager;
    QSignalSpy started(&manager, &RigctldManager::started);
    QSignalSpy errors(&manager, &RigctldManager::errorOccurred);

    // Records warnings logged during the start, for the check on the exited daemon.
    WarningRecorder warnings;
    QCOMPARE(manager.start(profile), ok);
    QCOMPARE(started.count(), ok ? 1 : 0);

    if (ok) {
        QCOMPARE(errors.count(), 0);
        QCOMPARE(askFrequency(port), QByteArray("145000000"));
        manager.stop();
        return;
    }

    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(),
             QString(error).replace(QStringLiteral("{port}"), QString::number(port)).replace(QStringLiteral("{dir}"), m_dir.path()));
    // A refused start leaves no daemon behind, and one that exits at once is noticed while the
    // start still waits for it to listen, not once that wait is over.
    QVERIFY(!manager.process);
    QVERIFY(childProcesses(QStringLiteral("rigctld")).isEmpty());
    // Exactly one termination warning is logged when the daemon exits at once.
    if (error.startsWith(QLatin1String("rigctld exited")))
        QCOMPARE(warnings.matching({QStringLiteral("rigctld process terminated unexpectedly")}).size(), 1);
}

void TestRigctldManager::daemonEndsWithAKilledParent()
{
    // A copy of this program starts the daemon as the rig worker would, and is killed.
    const quint16 port = PeerProcess::freeTcpPort();
    // Runs this same test binary; the environment variable makes main() start a daemon instead of
    // the tests.
    QProcess parent;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TUVO_TEST_RIGCTLD_PARENT_PORT"), QString::number(port));
    parent.setProcessEnvironment(environment);
    parent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    parent.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(parent.waitForStarted(10000));
    QByteArray said;
    // Output builds up until the child prints "started", for up to 20 s.
    QTRY_VERIFY_WITH_TIMEOUT((said += parent.readAllStandardOutput()).contains("started"), 20000);
    // Only rigctld processes whose parent is that child are counted.
    const QList<qint64> daemons = childProcesses(QStringLiteral("rigctld"), parent.processId());
    QCOMPARE(daemons.size(), 1);
    // If the test fails before the daemon ends, the daemon is killed so no process is left behind.
    const auto orphan = qScopeGuard([&daemons] {
        if (processExists(daemons.first()))
            signalProcess(daemons.first(), SIGKILL);
    });
    QVERIFY(PeerProcess::isTcpListening(port));

    // SIGKILL runs no cleanup in the parent, so the daemon has to end on its own; the port must be
    // freed within 10 s.
    signalProcess(parent.processId(), SIGKILL);
    QVERIFY(parent.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!PeerProcess::isTcpListening(port), 10000);
}

namespace {

// The parent of daemonEndsWithAKilledParent: starts a daemon on the port, says so, and waits
// to be killed.
int runDaemonParent(int argc, char *argv[], quint16 port)
{
    // Exits with 2 when the start fails, so no "started" line appears and the test's wait times
    // out.
    QCoreApplication app(argc, argv);
    RigctldManager manager;
    if (!manager.start(dummyShareProfile(port)))
        return 2;
    std::fputs("started\n", stdout);
    // Flushing sends the line through the pipe at once, because stdout to a pipe is buffered.
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

// A main() of its own replaces QTEST_MAIN so the binary can also act as the daemon's parent.
int main(int argc, char *argv[])
{
    const QByteArray parentPort = qgetenv("TUVO_TEST_RIGCTLD_PARENT_PORT");
    if (!parentPort.isEmpty())
        return runDaemonParent(argc, argv, quint16(parentPort.toUInt()));
    QCoreApplication app(argc, argv);
    TestRigctldManager test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_rigctldmanager.moc"
