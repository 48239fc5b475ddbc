// The Morse-over-CAT key through the keyer worker and the real rig worker: Hamlib's dummy rig
// in process, the dummy behind a real rigctld (reached through a recording relay, so that the
// text on the wire can be read), and Hamlib's FLRig model against flrig in its test mode, a rig
// without CAT Morse. flrig listens on its fixed port 12345.

#include <memory>

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/xvfbdisplay.h"
#include "core/threadcall.h"
#include "cwkey/cwkeyer.h"
#include "cwkey/drivers/cwcatkey.h"
#include "data/cwkeyprofile.h"
#include "keyevents.h"
#include "messagecapture.h"
#include "rig/righelpers.h"

using namespace RigTest;

namespace {

constexpr quint16 flrigPort = 12345;
const QString catKeyName = QStringLiteral("CAT");
constexpr int catKeySpeed = 24;

CWKeyer *keyer()
{
    return CWKeyer::instance();
}

Rig *rig()
{
    return Rig::instance();
}

bool flrigAnswers()
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, flrigPort);
    return probe.waitForConnected(200);
}

// Hamlib's FLRig model: a network rig that cannot send Morse on a CAT command.
RigProfile flrigModelProfile()
{
    RigProfile profile = dummyProfile(QStringLiteral("FLRig model"), 200);
    profile.model = 4;
    profile.hostname = QStringLiteral("127.0.0.1");
    profile.netport = flrigPort;
    return profile;
}

// Passes a rig client's connection on to a real rigctld and keeps what the client sent.
class RecordingRelay : public QTcpServer
{
public:
    explicit RecordingRelay(quint16 upstreamPort)
        : m_upstreamPort(upstreamPort)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = nextPendingConnection()) {
                auto *upstream = new QTcpSocket(client);
                upstream->connectToHost(QHostAddress::LocalHost, m_upstreamPort);
                connect(client, &QTcpSocket::readyRead, this, [this, client, upstream] {
                    const QByteArray bytes = client->readAll();
                    m_sent += bytes;
                    upstream->write(bytes);
                });
                connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
                connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            }
        });
    }

    QByteArray sent() const { return m_sent; }

private:
    quint16 m_upstreamPort;
    QByteArray m_sent;
};

} // namespace

class TestCWCatKey : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void openWithoutRig();
    void openKeyFollowsTheRig();
    void reportedSpeedWhateverTheVfo_data();
    void reportedSpeedWhateverTheVfo();
    void textReachesTheRigUnchanged();
    void checksInOrder_data();
    void checksInOrder();

private:
    // Everything the keyer was asked before has run and its signals have arrived here.
    void settleKeyer();
    bool openRig(const RigProfile &profile);
    bool closeRig();
    bool startFlrig();

    std::unique_ptr<TestDatabase> m_db;
    QStringList m_events;
    XvfbDisplay m_xvfb;
    QProcess m_flrig;
};

void TestCWCatKey::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    createProfileManagers();

    CWKeyProfile profile;
    profile.profile_name = catKeyName;
    profile.model = CWKey::MORSEOVERCAT_KEYER;
    profile.default_speed = catKeySpeed;
    CWKeyProfilesManager::instance()->addProfile(catKeyName, profile);
    QVERIFY(CWKeyProfilesManager::instance()->save());
    QVERIFY(CWKeyProfilesManager::instance()->setCurProfile1(catKeyName));

    recordKeyerEvents(keyer(), this, &m_events);
    startRigThread();
    startCWKeyerThread();
    QVERIFY(rigThread && cwKeyerThread);
}

void TestCWCatKey::init()
{
    keyer()->close();
    settleKeyer();
    QVERIFY(closeRig());
    m_events.clear();
}

void TestCWCatKey::cleanupTestCase()
{
    keyer()->shutdown();
    rig()->shutdown();
    stopWorkerThread(cwKeyerThread, QStringLiteral("CWKeyer"));
    stopWorkerThread(rigThread, QStringLiteral("Rig"));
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

void TestCWCatKey::settleKeyer()
{
    QVERIFY(invokeAndWait(keyer(), [] {}, 10000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool TestCWCatKey::openRig(const RigProfile &profile)
{
    selectProfile(profile);
    rig()->open();
    QDeadlineTimer deadline(20000);
    while (!rig()->isRigConnected() && !deadline.hasExpired())
        QTest::qWait(20);
    return rig()->isRigConnected();
}

bool TestCWCatKey::closeRig()
{
    rig()->close();
    // Events are served meanwhile: the rig may talk through a relay of this thread.
    QDeadlineTimer deadline(30000);
    while (rig()->isRigConnected() && !deadline.hasExpired())
        QTest::qWait(20);
    // The close has run when the rig thread answers.
    return invokeAndWait(rig(), [] {}, 30000) && !rig()->isRigConnected();
}

bool TestCWCatKey::startFlrig()
{
    if (m_flrig.state() == QProcess::Running)
        return true;
    if (flrigAnswers()) {
        qWarning("something else listens on flrig's port 12345");
        return false;
    }
    // flrig shows a window: on an X server of the test's own, which ends with the test whatever
    // ends it, and flrig with its server.
    if (!m_xvfb.start()) {
        qWarning("%s", qPrintable(m_xvfb.errorString()));
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_xvfb.display());
    m_flrig.setProcessEnvironment(environment);
    m_flrig.setProcessChannelMode(QProcess::MergedChannels);
    m_flrig.start(QStringLiteral("flrig"), {QStringLiteral("--test")});
    if (!m_flrig.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(20000);
    while (!flrigAnswers() && m_flrig.state() == QProcess::Running && !deadline.hasExpired())
        QTest::qWait(50);
    return flrigAnswers();
}

void TestCWCatKey::openWithoutRig()
{
    // The driver itself says why.
    CWCatKey key(CWKey::IAMBIC_B, catKeySpeed);
    QVERIFY(!key.open());
    QCOMPARE(key.lastError(), QStringLiteral("No Rig is connected"));

    // The keyer reports it and closes the key.
    MessageCapture log;
    keyer()->open();
    settleKeyer();
    QCOMPARE(m_events, (QStringList{"disconnected", "error:Connection Error|Cannot open the Keyer connection",
                                    "disconnected"}));
    QVERIFY(log.contains(QtWarningMsg, QStringLiteral("No Rig is connected")));
    QVERIFY(!keyer()->canSetSpeed());
}

void TestCWCatKey::openKeyFollowsTheRig()
{
    QVERIFY(openRig(dummyProfile(QStringLiteral("Dummy"), 100)));
    QVERIFY(rig()->isMorseOverCatSupported());

    keyer()->open();
    settleKeyer();
    QCOMPARE(m_events, (QStringList{"disconnected", "connected:CAT"}));
    QVERIFY(keyer()->canStopSending());
    QVERIFY(keyer()->rigMustConnected());
    QVERIFY(keyer()->canSetSpeed());
    QVERIFY(!keyer()->canEchoChar());

    // The rig starts at the profile's speed and reports it back.
    QTRY_VERIFY_WITH_TIMEOUT(m_events.contains(QStringLiteral("wpm:%1").arg(catKeySpeed)), 10000);

    // A new speed goes to the rig; the rig's reading comes back as the key's speed.
    m_events.clear();
    keyer()->setSpeed(33);
    QTRY_VERIFY_WITH_TIMEOUT(m_events.contains(QStringLiteral("wpm:33")), 10000);
    QVERIFY2(m_events.filter(QStringLiteral("error:")).isEmpty(), qPrintable(m_events.join(' ')));
}

void TestCWCatKey::reportedSpeedWhateverTheVfo_data()
{
    QTest::addColumn<int>("vfo");
    QTest::addColumn<uint>("wpm");
    QTest::newRow("current VFO") << int(VFO1) << 41u;
    QTest::newRow("transmit VFO") << int(VFO2) << 17u;
}

void TestCWCatKey::reportedSpeedWhateverTheVfo()
{
    QFETCH(int, vfo);
    QFETCH(uint, wpm);

    QVERIFY(openRig(dummyProfile(QStringLiteral("Dummy"))));
    keyer()->open();
    settleKeyer();
    QVERIFY(m_events.contains(QStringLiteral("connected:CAT")));
    m_events.clear();

    QMetaObject::invokeMethod(rig(), [vfo, wpm] { emit rig()->keySpeedChanged(VFOID(vfo), wpm); });
    QTRY_COMPARE_WITH_TIMEOUT(m_events, QStringList{QStringLiteral("wpm:%1").arg(wpm)}, 10000);
}

void TestCWCatKey::textReachesTheRigUnchanged()
{
    PeerProcess rigctld;
    QVERIFY2(startRigctld(rigctld), qPrintable(rigctld.errorString()));
    RecordingRelay relay(rigctld.port());
    QVERIFY(relay.listen(QHostAddress::LocalHost));
    QVERIFY(openRig(rigctldProfile(QStringLiteral("Shared dummy"), relay.serverPort(), 200)));
    QVERIFY(rig()->isMorseOverCatSupported());
    keyer()->open();
    settleKeyer();
    QVERIFY(m_events.contains(QStringLiteral("connected:CAT")));

    // A speed macro is the rig's business: it goes out as it stands.
    keyer()->sendText(QStringLiteral("CQ <++> TEST \n"));
    QTRY_VERIFY_WITH_TIMEOUT(relay.sent().contains("CQ <++> TEST"), 10000);
    keyer()->immediatelyStop();
    settleKeyer();
    QVERIFY(closeRig());
    QVERIFY2(m_events.filter(QStringLiteral("error:")).isEmpty(), qPrintable(m_events.join(' ')));
}

void TestCWCatKey::checksInOrder_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("error");   // empty: the request goes to the rig

    const QString notOpen = QStringLiteral("Keyer is not connected");
    const QString noRig = QStringLiteral("Rig is not connected");
    const QString noMorse = QStringLiteral("Rig does not support Morse over CAT");
    const QString send = QStringLiteral("Cannot send Text to Rig|");
    const QString speed = QStringLiteral("Cannot set Keyer Speed|");
    const QString stop = QStringLiteral("Cannot stop Text Sending|");

    QTest::newRow("send before open") << "not open" << "send" << send + notOpen;
    QTest::newRow("speed before open") << "not open" << "speed" << speed + notOpen;
    QTest::newRow("stop before open") << "not open" << "stop" << stop + notOpen;
    QTest::newRow("send after close") << "closed" << "send" << send + notOpen;
    QTest::newRow("send after the rig closed") << "rig closed" << "send" << send + noRig;
    QTest::newRow("speed after the rig closed") << "rig closed" << "speed" << speed + noRig;
    QTest::newRow("stop after the rig closed") << "rig closed" << "stop" << stop + noRig;
    QTest::newRow("send on the FLRig model") << "flrig" << "send" << send + noMorse;
    QTest::newRow("stop on the FLRig model") << "flrig" << "stop" << stop + noMorse;
    QTest::newRow("speed on the FLRig model") << "flrig" << "speed" << QString();
}

void TestCWCatKey::checksInOrder()
{
    QFETCH(QString, state);
    QFETCH(QString, operation);
    QFETCH(QString, error);

    CWCatKey key(CWKey::IAMBIC_B, catKeySpeed);
    QStringList events;
    recordKeyEvents(&key, this, &events);
    if (state != QLatin1String("not open")) {
        QVERIFY(openRig(dummyProfile(QStringLiteral("Dummy"))));
        QVERIFY(key.open());
        QCOMPARE(key.lastError(), QString());
    }
    if (state == QLatin1String("closed"))
        QVERIFY(key.close());
    if (state == QLatin1String("rig closed") || state == QLatin1String("flrig"))
        QVERIFY(closeRig());
    if (state == QLatin1String("flrig")) {
        QVERIFY2(startFlrig(), m_flrig.readAll().constData());
        QVERIFY(openRig(flrigModelProfile()));
        QVERIFY(!rig()->isMorseOverCatSupported());
        // A rig without CAT Morse is no key of its own.
        CWCatKey another(CWKey::IAMBIC_B, catKeySpeed);
        QVERIFY(!another.open());
        QCOMPARE(another.lastError(), QStringLiteral("Rig does not support Morse over CAT"));
    }

    bool result = false;
    if (operation == QLatin1String("send"))
        result = key.sendText(QStringLiteral("TEST "));
    else if (operation == QLatin1String("speed"))
        result = key.setWPM(30);
    else
        result = key.immediatelyStop();
    QCoreApplication::processEvents();

    QCOMPARE(result, error.isEmpty());
    const QStringList errors = events.filter(QStringLiteral("error:"));
    if (error.isEmpty())
        QCOMPARE(errors, QStringList());
    else
        QCOMPARE(errors, QStringList{QStringLiteral("error:") + error});
    if (state == QLatin1String("flrig")) {
        // The rig worker took the speed without an error of its own.
        QVERIFY(invokeAndWait(rig(), [] {}, 30000));
        QVERIFY(rig()->isRigConnected());
    }
}

QTEST_GUILESS_MAIN(TestCWCatKey)
#include "tst_cwcatkey.moc"
