// The keyer worker on its own thread, as the GUI thread sees it: signal sequences, profile
// changes, capability queries, keying through a UDP listener and through the real cwdaemon,
// and a bounded shutdown.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QSemaphore>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <QUdpSocket>

#include <atomic>

#include "common/peerprocess.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/threadcall.h"
#include "cwkey/cwkeyer.h"
#include "cwkey/drivers/cwkey.h"
#include "data/cwkeyprofile.h"
#include "keyevents.h"
#include "messagecapture.h"
#include "privatenetwork.h"

namespace {

const QString dummyName = QStringLiteral("Dummy");
const QString listenerName = QStringLiteral("Listener");
const QString nowhereName = QStringLiteral("Nowhere");
const QString unknownName = QStringLiteral("Unknown type");
const QString peerName = QStringLiteral("Peer");

CWKeyer *keyer()
{
    return CWKeyer::instance();
}

CWKeyProfilesManager *profiles()
{
    return CWKeyProfilesManager::instance();
}

QByteArray esc(const char *command)
{
    return QByteArray("\x1b") + command;
}

// Makes the named profile current; an empty name selects none.
void select(const QString &name)
{
    TUVO_STORED(profiles()->setCurProfile1(name));
}

} // namespace

// Drives the one shared CWKeyer singleton on m_thread from the test thread, so every test shares
// one keyer, one database and one listener; init puts the Listener profile and the selection back
// before each test.
class TestCWKeyer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void signalSequences_data();
    void signalSequences();
    void unchangedProfileIsLeftAlone();
    void savedChangeReopens_data();
    void savedChangeReopens();
    void capabilities_data();
    void capabilities();
    void withoutKeyNothingHappens();
    void keysThroughTheOpenKey();
    void realDaemonKeys();
    void queriesDoNotWaitForTheDriver();
    void shutdownWhileDriverCallRuns();
    void shutdownOnTheKeyerThread();
    // QtTest runs private slots in declaration order, so this test runs last; it leaves the keyer
    // thread stopped, and no later test could use the keyer.
    void shutdownWithKeyerThreadStopped();

private:
    // Waits until everything the keyer was asked before has run and its signals have reached
    // this thread.
    void settle();
    // Datagrams the listener got, waiting up to timeoutMs for count of them.
    QByteArrayList datagrams(int count, int timeoutMs = 3000);
    void insertProfile(const QString &name, int model, const QString &host, int port, int sidetone);
    CWKeyProfile listenerProfile() const;
    // Opens the dummy key and keys "BLOCK", which blocks inside the key's own sendText
    // (holding the keyer's lock) until m_release, 15 s at most (m_blockEnded is set then);
    // false when it never got there.
    bool blockDummyKey(MessageCapture &log);

    TestDatabase *m_db = nullptr;
    QThread *m_thread = nullptr;
    // UDP socket bound on localhost; the Listener and Unknown type profiles use its port, so
    // anything the keyer sends there can be read back with datagrams().
    QUdpSocket m_listener;
    // Free UDP port for the cwdaemon process in realDaemonKeys, stored in the Peer profile.
    quint16 m_peerPort = 0;
    // Keyer signals as strings in arrival order, such as "connected:Dummy", "wpm:20" or
    // "error:<title>|<text>", filled by recordKeyerEvents and compared whole by most tests.
    QStringList m_events;
    // Released by the log hook on the keyer thread when the dummy key starts "BLOCK"; the test
    // thread waits on it to know the driver call is running.
    QSemaphore m_entered;
    // Released by the test thread to let the blocked driver call return.
    QSemaphore m_release;
    // Atomic because the hook writes it on the keyer thread while the test thread reads it.
    std::atomic<bool> m_blockEnded = false;
};

// Writes one row straight into cwkey_profiles with speed 20, key mode 2, no serial port and no
// paddle options. A failed QVERIFY2 here returns only from this helper, so the caller goes on.
void TestCWKeyer::insertProfile(const QString &name, int model, const QString &host, int port, int sidetone)
{
    QSqlQuery q;
    q.prepare(QStringLiteral("INSERT INTO cwkey_profiles(profile_name, model, default_speed, key_mode, port_pathname, "
                             "baudrate, hostname, netport, paddle_swap, paddle_only_sidetone, sidetone_frequency) "
                             "VALUES (?, ?, 20, 2, '', 0, ?, ?, 0, 0, ?)"));
    q.addBindValue(name);
    q.addBindValue(model);
    q.addBindValue(host);
    q.addBindValue(port);
    q.addBindValue(sidetone);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// Builds in memory what the Listener row holds once read back; initTestCase checks the two are
// equal, and init stores it again because savedChangeReopens edits that profile.
CWKeyProfile TestCWKeyer::listenerProfile() const
{
    CWKeyProfile p;
    p.profile_name = listenerName;
    p.model = CWKey::CWDAEMON_KEYER;
    p.default_speed = 20;
    p.key_mode = CWKey::IAMBIC_B;
    p.hostname = QStringLiteral("127.0.0.1");
    p.netport = m_listener.localPort();
    p.sidetone_frequency = 800;
    return p;
}

void TestCWKeyer::initTestCase()
{
    m_db = new TestDatabase;
    QVERIFY(m_db->isValid());
    // Port 0 lets the system pick a free port, and the profiles inserted below read it through
    // localPort().
    QVERIFY(m_listener.bind(QHostAddress::LocalHost, 0));
    m_peerPort = PeerProcess::freeUdpPort();
    QVERIFY(m_peerPort > 0);

    // The manager reads the table once, as at start-up: every profile is stored first.
    insertProfile(dummyName, CWKey::DUMMY_KEYER, QString(), 0, 800);
    insertProfile(listenerName, CWKey::CWDAEMON_KEYER, QStringLiteral("127.0.0.1"), m_listener.localPort(), 800);
    insertProfile(nowhereName, CWKey::CWDAEMON_KEYER, QStringLiteral("cwdaemon.invalid"), 6789, 800);
    // Model 7 is none of the CWKey constants used here; signalSequences expects this profile to
    // fail with an "Unsupported Key Model" warning.
    insertProfile(unknownName, 7, QStringLiteral("127.0.0.1"), m_listener.localPort(), 800);
    insertProfile(peerName, CWKey::CWDAEMON_KEYER, QStringLiteral("127.0.0.1"), m_peerPort, 800);
    // Confirms the manager saw all five rows, since it reads the table only once.
    QCOMPARE(profiles()->profileNameList().size(), 5);
    QCOMPARE(profiles()->getProfile(listenerName), listenerProfile());

    recordKeyerEvents(keyer(), this, &m_events);

    m_thread = new QThread;
    // The keyer is moved before the thread starts, and start is tied to started, so start runs on
    // the keyer thread; settle then waits until it has finished.
    keyer()->moveToThread(m_thread);
    connect(m_thread, &QThread::started, keyer(), &CWKeyer::start);
    m_thread->start();
    settle();
}

void TestCWKeyer::init()
{
    // Closing goes through the keyer thread, so it is tried only while that thread runs.
    if (m_thread->isRunning()) {
        keyer()->close();
        settle();
    }
    // Saves the Listener profile again and clears the selection, so each test starts with no key
    // and unedited profiles.
    profiles()->addProfile(listenerName, listenerProfile());
    QVERIFY(profiles()->save());
    select(QString());
    // Drops datagrams left by an earlier test, so datagrams() sees only the current test's
    // traffic.
    while (m_listener.hasPendingDatagrams())
        m_listener.receiveDatagram();
    // Cleared last, so the "disconnected" from the close above is not counted.
    m_events.clear();
}

void TestCWKeyer::cleanupTestCase()
{
    if (m_thread) {
        m_thread->quit();
        // Bounded wait, so a keyer thread that does not stop cannot hang the test run.
        m_thread->wait(5000);
    }
    delete m_thread;
    delete m_db;
}

void TestCWKeyer::settle()
{
    // The empty call queues behind everything asked of the keyer before, so its return means those
    // calls ran; posting and processing events then delivers the keyer's queued signals into
    // m_events.
    QVERIFY(invokeAndWait(keyer(), [] {}, 10000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QByteArrayList TestCWKeyer::datagrams(int count, int timeoutMs)
{
    QByteArrayList ret;
    QDeadlineTimer deadline(timeoutMs);
    // Polls in 20 ms slices until count datagrams arrived or the deadline passed; a short timeout
    // with count 1 returning an empty list shows nothing came in that window.
    while (ret.size() < count && !deadline.hasExpired()) {
        if (m_listener.hasPendingDatagrams() || m_listener.waitForReadyRead(20))
            ret << m_listener.receiveDatagram().data();
    }
    return ret;
}

void TestCWKeyer::signalSequences_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("warning");

    QTest::newRow("close with no key") << dummyName << QStringList{"close"} << QStringList{"disconnected"}
                                       << QString();
    // A second open on an open key reports disconnected and then connected again.
    QTest::newRow("open twice")
        << dummyName << QStringList{"open", "open"}
        << QStringList{"disconnected", "connected:Dummy", "disconnected", "connected:Dummy"} << QString();
    QTest::newRow("open then close") << dummyName << QStringList{"open", "close"}
                                     << QStringList{"disconnected", "connected:Dummy", "disconnected"} << QString();
    QTest::newRow("cwdaemon key opens") << listenerName << QStringList{"open"}
                                        << QStringList{"disconnected", "connected:Listener"} << QString();
    QTest::newRow("no profile selected")
        << QString() << QStringList{"open"} << QStringList{"disconnected", "error:No CW Keyer Profile selected|"}
        << QString();
    // An unresolvable host reports the error and then a further disconnected.
    QTest::newRow("cwdaemon host that does not resolve")
        << nowhereName << QStringList{"open"}
        << QStringList{"disconnected", "error:Connection Error|Cannot open the Keyer connection", "disconnected"}
        << QString();
    QTest::newRow("stored unknown key type")
        << unknownName << QStringList{"open"}
        << QStringList{"disconnected", "error:Initialization Error|Internal Error"}
        << QStringLiteral("Unsupported Key Model");
}

void TestCWKeyer::signalSequences()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, expected);
    QFETCH(QString, warning);

    MessageCapture log;
    select(profile);
    // Actions are queued back to back with no settle between them, so they run in order on the
    // keyer thread before the single settle.
    for (const QString &action : actions) {
        if (action == QLatin1String("open"))
            keyer()->open();
        else
            keyer()->close();
    }
    settle();
    QCOMPARE(m_events, expected);
    // An empty warning column means no log message is checked.
    if (!warning.isEmpty())
        QVERIFY(log.contains(QtWarningMsg, warning));
    // Nothing reaches the device of a profile that did not open.
    if (profile == nowhereName || profile == unknownName)
        QCOMPARE(datagrams(1, 100), QByteArrayList());
}

// Opens the cwdaemon key, then saves and selects its profile unchanged; the 1.5 s wait covers at
// least one of the keyer's once-a-second checks, and no events show no reopen.
void TestCWKeyer::unchangedProfileIsLeftAlone()
{
    select(listenerName);
    keyer()->open();
    settle();
    QCOMPARE(m_events, (QStringList{"disconnected", "connected:Listener"}));
    m_events.clear();

    // Saving and selecting it again announce a change that is none.
    QVERIFY(profiles()->save());
    select(listenerName);
    QTest::qWait(1500);
    settle();
    QCOMPARE(m_events, QStringList());
    // Still true only while the cwdaemon key is open, as the cwdaemon row of capabilities shows.
    QVERIFY(keyer()->canStopSending());
}

void TestCWKeyer::savedChangeReopens_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("expected");

    // Every profile field gets its own row; each edit alone must make the keyer reopen the
    // Listener key.
    const QStringList reopened{"disconnected", "connected:Listener"};
    for (const char *field : {"model", "default_speed", "key_mode", "port_pathname", "baudrate", "hostname", "netport",
                              "paddle_swap", "paddle_only_sidetone", "sidetone_frequency"})
        QTest::newRow(field) << QString::fromLatin1(field) << reopened;
    QTest::newRow("another profile selected") << "select:Dummy" << QStringList{"disconnected", "connected:Dummy"};
    QTest::newRow("no profile selected any more")
        << "select:" << QStringList{"disconnected", "error:No CW Keyer Profile selected|"};
}

void TestCWKeyer::savedChangeReopens()
{
    QFETCH(QString, field);
    QFETCH(QStringList, expected);

    select(listenerName);
    keyer()->open();
    settle();
    QCOMPARE(m_events, (QStringList{"disconnected", "connected:Listener"}));
    m_events.clear();

    if (field.startsWith(QLatin1String("select:"))) {
        // Skips the seven characters of "select:"; an empty rest selects no profile.
        select(field.mid(7));
    } else {
        CWKeyProfile p = listenerProfile();
        if (field == QLatin1String("model"))
            p.model = CWKey::DUMMY_KEYER;
        else if (field == QLatin1String("default_speed"))
            p.default_speed = 30;
        else if (field == QLatin1String("key_mode"))
            p.key_mode = CWKey::ULTIMATE;
        else if (field == QLatin1String("port_pathname"))
            p.port_pathname = QStringLiteral("/dev/ttyUSB0");
        else if (field == QLatin1String("baudrate"))
            p.baudrate = 1200;
        else if (field == QLatin1String("hostname"))
            p.hostname = QStringLiteral("localhost");
        else if (field == QLatin1String("netport"))
            p.netport = quint16(p.netport + 1);
        else if (field == QLatin1String("paddle_swap"))
            p.paddle_swap = true;
        else if (field == QLatin1String("paddle_only_sidetone"))
            p.paddle_only_sidetone = true;
        else if (field == QLatin1String("sidetone_frequency"))
            p.sidetone_frequency = 700;
        // Makes sure the edit really changed the profile, or the row would test nothing.
        QVERIFY(p != listenerProfile());
        profiles()->addProfile(listenerName, p);
        QVERIFY(profiles()->save());
    }

    // The keyer looks once a second: the next tick reopens.
    QTRY_COMPARE_WITH_TIMEOUT(m_events, expected, 10 * 1000);
    // Comparing again after settle shows no further events followed the expected ones, such as a
    // second reopen.
    settle();
    QCOMPARE(m_events, expected);
}

void TestCWKeyer::capabilities_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QList<bool>>("caps");   // stop, echo, rig, speed

    // After close every query is false again, whatever the profile.
    QTest::newRow("no key") << QString() << QList<bool>{false, false, false, false};
    QTest::newRow("a key that did not open") << nowhereName << QList<bool>{false, false, false, false};
    QTest::newRow("dummy") << dummyName << QList<bool>{false, false, false, true};
    QTest::newRow("cwdaemon") << listenerName << QList<bool>{true, false, false, true};
}

void TestCWKeyer::capabilities()
{
    QFETCH(QString, profile);
    QFETCH(QList<bool>, caps);

    select(profile);
    keyer()->open();
    settle();
    QCOMPARE((QList<bool>{keyer()->canStopSending(), keyer()->canEchoChar(), keyer()->rigMustConnected(),
                          keyer()->canSetSpeed()}),
             caps);

    keyer()->close();
    settle();
    QCOMPARE((QList<bool>{keyer()->canStopSending(), keyer()->canEchoChar(), keyer()->rigMustConnected(),
                          keyer()->canSetSpeed()}),
             (QList<bool>{false, false, false, false}));
}

void TestCWKeyer::withoutKeyNothingHappens()
{
    // The profile is selected but open is never called, so speed, text and stop produce neither
    // events nor datagrams within 200 ms.
    select(listenerName);
    keyer()->setSpeed(20);
    keyer()->sendText(QStringLiteral("CQ<+>"));
    keyer()->immediatelyStop();
    settle();
    QCOMPARE(m_events, QStringList());
    QCOMPARE(datagrams(1, 200), QByteArrayList());
}

// All calls are queued without waiting, so the datagrams must follow call order.
void TestCWKeyer::keysThroughTheOpenKey()
{
    select(listenerName);
    keyer()->open();
    keyer()->setSpeed(20);
    keyer()->sendText(QStringLiteral("CQ<+>DE\n"));
    keyer()->setSpeed(120);
    keyer()->immediatelyStop();
    settle();

    // Speed changes go out as their own ESC datagrams between text pieces; the newline sends
    // nothing, and the stop comes last.
    QCOMPARE(datagrams(7), (QByteArrayList{esc("3800"), esc("220"), "CQ", esc("225"), "DE", esc("260"), esc("4")}));
    // The "<+>" in the text changes the speed to 25, and the requested 120 is reported as 60.
    QCOMPARE(m_events, (QStringList{"disconnected", "connected:Listener", "wpm:20", "wpm:25", "wpm:60"}));
}

void TestCWKeyer::realDaemonKeys()
{
    PeerProcess daemon;
    // Daemon output is checked below with QTRY because the daemon prints it asynchronously.
    QVERIFY2(daemon.start(QStringLiteral("cwdaemon"),
                          {"-n", "-d", "null", "-x", "n", "-y", "i", "-p", "{port}"}, m_peerPort,
                          PeerProcess::Readiness::UdpBound),
             qPrintable(daemon.errorString()));

    select(peerName);
    keyer()->open();
    keyer()->setSpeed(22);
    keyer()->sendText(QStringLiteral("CQ TEST"));
    settle();
    QCOMPARE(m_events, (QStringList{"disconnected", "connected:Peer", "wpm:22"}));
    QTRY_VERIFY_WITH_TIMEOUT(daemon.output().contains("request: \"CQ TEST\""), 5000);
    QVERIFY(daemon.output().contains("requested morse speed [wpm]: \"22\""));
    QVERIFY(daemon.output().contains("tone: 800 Hz"));

    // A text that would be the daemon's exit command is keyed as text.
    keyer()->sendText(QStringLiteral("\x1b" "5"));
    keyer()->sendText(QStringLiteral("DE \x1b" "5 K"));
    keyer()->setSpeed(120);
    keyer()->sendText(QStringLiteral("TEST <+> OK"));
    settle();
    // " OK" is the last piece sent, so once it shows, everything before it has reached the daemon;
    // the split at "<+>" makes it a request of its own.
    QTRY_VERIFY_WITH_TIMEOUT(daemon.output().contains("request: \" OK\""), 5000);
    const QByteArray out = daemon.output();
    QVERIFY(out.contains("request: \"5\""));
    QVERIFY(out.contains("request: \"DE 5 K\""));
    // The requested 120 reaches the daemon as 60, and it reports no invalid speed.
    QVERIFY(out.contains("requested morse speed [wpm]: \"60\""));
    QVERIFY2(!out.contains("invalid requested morse speed"), out.constData());
    // The daemon still running confirms the ESC 5 texts did not stop it.
    QVERIFY(daemon.isRunning());

    keyer()->close();
    settle();
}

bool TestCWKeyer::blockDummyKey(MessageCapture &log)
{
    // Draining leftover permits keeps an earlier test's release from letting the waits below
    // succeed early.
    m_entered.acquire(m_entered.available());
    m_release.acquire(m_release.available());
    m_blockEnded = false;
    // The hook runs on the keyer thread inside the dummy key's sendText; it blocks there for up to
    // 15 s, so a test that never releases it stalls the keyer no longer than that.
    log.setHook([this](QtMsgType type, const QString &msg) {
        if (type == QtInfoMsg && msg == QLatin1String("Sending BLOCK")) {
            m_entered.release();
            m_release.tryAcquire(1, 15000);
            m_blockEnded = true;
        }
    });
    select(dummyName);
    keyer()->open();
    keyer()->sendText(QStringLiteral("BLOCK"));
    return m_entered.tryAcquire(1, 5000);
}

void TestCWKeyer::queriesDoNotWaitForTheDriver()
{
    MessageCapture log;
    QVERIFY(blockDummyKey(log));

    // Queried while the keyer thread is still blocked in the driver call.
    const QList<bool> caps{keyer()->canStopSending(), keyer()->canEchoChar(), keyer()->rigMustConnected(),
                           keyer()->canSetSpeed()};
    // Answered while the driver call still ran: no query waited for it.
    const bool answeredWhileBlocked = !m_blockEnded;
    // Released before the checks, so a failing comparison does not return with the keyer thread
    // still blocked; the hook is removed only after settle, once the call has ended.
    m_release.release();
    settle();
    log.setHook(nullptr);

    QCOMPARE(caps, (QList<bool>{false, false, false, true}));
    QVERIFY(answeredWhileBlocked);
}

void TestCWKeyer::shutdownWhileDriverCallRuns()
{
    MessageCapture log;
    QVERIFY(blockDummyKey(log));

    QElapsedTimer clock;
    clock.start();
    // Called from the test thread while the keyer thread is blocked, so shutdown must give up on
    // its own.
    keyer()->shutdown();
    const qint64 elapsed = clock.elapsed();
    // It gave up at its deadline while the driver call still ran: it waited that long, and not
    // for the call (a hang would show far beyond the deadline).
    const bool returnedWhileBlocked = !m_blockEnded;
    m_release.release();
    settle();
    log.setHook(nullptr);

    // 4500 ms up to 50 000 ms: long enough to show it waited for its deadline, short enough to
    // rule out waiting for the 15 s block.
    QVERIFY2(elapsed >= 4500 && elapsed < 10 * 5000, qPrintable(QString::number(elapsed)));
    QVERIFY(returnedWhileBlocked);
    QVERIFY(log.contains(QtWarningMsg, QStringLiteral("CWKeyer shutdown did not finish within")));
    // The shutdown still runs once the driver call returns.
    QCOMPARE(m_events, (QStringList{"disconnected", "connected:Dummy", "disconnected"}));
    // The key is closed because the shutdown ran once the driver call returned.
    QVERIFY(!keyer()->canSetSpeed());

    // Restarts the keyer and blocks until start has run, so later tests find it running.
    QMetaObject::invokeMethod(keyer(), &CWKeyer::start, Qt::BlockingQueuedConnection);
}

void TestCWKeyer::shutdownOnTheKeyerThread()
{
    select(dummyName);
    keyer()->open();
    settle();
    m_events.clear();

    // On its own thread the shutdown runs at once, so the key is closed when it returns.
    bool closedOnReturn = false;
    // The lambda runs on the keyer thread; closedOnReturn is read only after invokeAndWait has
    // returned.
    QVERIFY(invokeAndWait(
        keyer(),
        [&closedOnReturn] {
            CWKeyer::instance()->shutdown();
            closedOnReturn = !CWKeyer::instance()->canSetSpeed();
        },
        5000));
    settle();
    QVERIFY(closedOnReturn);
    // Only the close is reported; no error and no reopen.
    QCOMPARE(m_events, QStringList{"disconnected"});

    QMetaObject::invokeMethod(keyer(), &CWKeyer::start, Qt::BlockingQueuedConnection);
}

void TestCWKeyer::shutdownWithKeyerThreadStopped()
{
    // The first shutdown runs while the thread is alive; the thread is then stopped for good.
    keyer()->shutdown();
    m_thread->quit();
    QVERIFY(m_thread->wait(5000));

    MessageCapture log;
    // With the thread stopped, this call must fail with its own warning.
    keyer()->shutdown();
    QVERIFY(log.contains(QtWarningMsg, QStringLiteral("Cannot shut down CWKeyer because owner thread is not running")));
    // Refused at once, without waiting for the stopped thread until the deadline.
    QVERIFY(!log.contains(QtWarningMsg, QStringLiteral("CWKeyer shutdown did not finish within")));
}

TUVO_PRIVATE_NETWORK_TEST_MAIN(TestCWKeyer)
#include "tst_cwkeyer.moc"
