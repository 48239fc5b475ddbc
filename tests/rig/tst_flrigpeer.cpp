// The flrig driver through the rig worker against a real flrig (Debian's, in its test mode
// under a private X server): it reports the test rig, follows a new frequency, and leaves the
// rig alone where the rig lacks the mode asked for. flrig listens on its fixed port 12345.

#include <QProcess>
#include <QTcpSocket>
#include <QTest>

#include "app/startup.h"
#include "common/testdatabase.h"
#include "common/xvfbdisplay.h"
#include "rig/righelpers.h"

using namespace RigTest;

namespace {

constexpr quint16 flrigPort = 12345;

bool flrigAnswers()
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, flrigPort);
    return probe.waitForConnected(200);
}

bool hasStatus(const RigEventLog &log, const std::function<bool(const Rig::Status &)> &test)
{
    for (const RigEventLog::Event &event : log.named(QStringLiteral("rigStatusChanged"))) {
        if (test(RigEventLog::status(event)))
            return true;
    }
    return false;
}

} // namespace

class TestFlrigPeer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void followsTheTestRig();

private:
    std::unique_ptr<TestDatabase> m_db;
    XvfbDisplay m_xvfb;
    QProcess m_flrig;
};

void TestFlrigPeer::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();

    QVERIFY2(!flrigAnswers(), "something else listens on flrig's port 12345");
    // flrig shows a window: on an X server of the test's own, which ends with the test whatever
    // ends it, and flrig with its server.
    QVERIFY2(m_xvfb.start(), qPrintable(m_xvfb.errorString()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_xvfb.display());
    m_flrig.setProcessEnvironment(environment);
    m_flrig.setProcessChannelMode(QProcess::MergedChannels);
    m_flrig.start(QStringLiteral("flrig"), {QStringLiteral("--test")});
    QVERIFY2(m_flrig.waitForStarted(5000), qPrintable(m_flrig.errorString()));
    QTRY_VERIFY2_WITH_TIMEOUT(flrigAnswers() || m_flrig.state() != QProcess::Running,
                              "flrig did not start listening", 20000);
    QVERIFY2(m_flrig.state() == QProcess::Running, m_flrig.readAll().constData());
}

void TestFlrigPeer::cleanupTestCase()
{
    if (m_flrig.state() == QProcess::Running) {
        m_flrig.terminate();
        if (!m_flrig.waitForFinished(5000)) {
            m_flrig.kill();
            m_flrig.waitForFinished(5000);
        }
    }
    m_xvfb.stop();
    m_db.reset();
}

void TestFlrigPeer::followsTheTestRig()
{
    RigProfile profile;
    profile.profile_name = QStringLiteral("flrig test rig");
    profile.driver = Rig::FLRIG_DRIVER;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = flrigPort;
    profile.pollinterval = 100;
    profile.assigned_cw_key = QStringLiteral(" ");
    profile.get_freq = profile.get_mode = profile.get_vfo = profile.get_pwr = true;
    profile.get_ptt = profile.get_key_speed = profile.get_split = true;
    selectProfile(profile);

    RigOnThread worker;
    RigEventLog log(worker.rig);
    worker.rig->open();
    QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("rigConnected")) == 1, 10000);
    QTRY_VERIFY(hasStatus(log, [](const Rig::Status &s) {
        return s.freq == 14.07 && s.rawmode == QLatin1String("USB") && s.vfo == QLatin1String("VFO A")
               && s.keySpeed == 20 && s.ptt == 0 && !s.split;
    }));
    const QList<RigEventLog::Event> modes = log.named(QStringLiteral("modeChanged"));
    bool usb = false;
    for (const RigEventLog::Event &mode : modes)
        usb = usb || mode.args == QVariantList{int(VFO1), "USB", "SSB", "USB", 0};
    QVERIFY(usb);
    // The test rig's bandwidth is "NONE": announced as width 0, not as an error.
    QVERIFY(modes.size() >= 2);
    QCOMPARE(worker.rig->getAvailableRawModes(), (QList<QString>{"LSB", "USB"}));

    // A new frequency comes back with the next poll.
    worker.rig->setFrequency(14074000);
    QTRY_VERIFY(hasStatus(log, [](const Rig::Status &s) { return s.freq == 14.074; }));

    // The test rig has no data modes: asking for one sends nothing, not the plain sideband.
    log.clear();
    worker.rig->setMode(QStringLiteral("SSB"), QStringLiteral("USB"), true);
    worker.rig->setMode(QStringLiteral("SSB"), QStringLiteral("LSB"), true);
    QTest::qWait(800);
    QCOMPARE(log.count(QStringLiteral("modeChanged")), 0);
    worker.rig->setMode(QStringLiteral("SSB"), QStringLiteral("LSB"), false);
    QTRY_VERIFY(hasStatus(log, [](const Rig::Status &s) {
        return s.rawmode == QLatin1String("LSB") && s.mode == QLatin1String("SSB") && s.submode == QLatin1String("LSB");
    }));

    // This flrig knows no "rig.cwio_send" and refuses it: the rig stays connected.
    QCOMPARE(log.count(QStringLiteral("rigErrorPresent")), 0);
    QVERIFY(worker.rig->isRigConnected());

    worker.rig->close();
    QTRY_COMPARE(log.count(QStringLiteral("rigDisconnected")), 1);
}

QTEST_MAIN(TestFlrigPeer)
#include "tst_flrigpeer.moc"
