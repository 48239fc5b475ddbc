// The keyer worker on its own thread with a WinKey (an emulated keyer on a pseudo-terminal
// pair) and with fldigi (a local XML-RPC server): what the GUI thread sees, bytes and calls
// that come in while the keyer is busy, and failures that close the key.
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <memory>

#include "common/testdatabase.h"
#include "core/debuglog.h"
#include "core/threadcall.h"
#include "cwkey/cwkeyer.h"
#include "cwkey/drivers/cwfldigikey.h"
#include "data/cwkeyprofile.h"
#include "fldigistub.h"
#include "keyevents.h"
#include "winkeyemulator.h"

namespace {

const QString winKeyName = QStringLiteral("WinKey");
const QString fldigiName = QStringLiteral("fldigi");

CWKeyer *keyer()
{
    return CWKeyer::instance();
}

CWKeyProfilesManager *profiles()
{
    return CWKeyProfilesManager::instance();
}

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TestCWKeyerKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void capabilities_data();
    void capabilities();
    void winKeyRelaysTheKeyer();
    void potAndCommandsWhileTextIsHeld();
    void lostWinKeyClosesTheKey();
    void failedFldigiTextClosesTheKey();
    void queriesAnswerWhileFldigiStalls();

private:
    void settle();
    // Starts an emulated WinKey and points the WinKey profile at it.
    bool startWinKey(const WinKeyEmulator::Options &options = {});
    // Starts a fldigi stub with the commands and points the fldigi profile at it.
    bool startFldigi(const QStringList &stubCommands = {});
    // Opens the named profile's key; true once it reported itself connected.
    bool openKey(const QString &name);
    QString echoed() const;

    TestDatabase *m_db = nullptr;
    QThread *m_thread = nullptr;
    std::unique_ptr<WinKeyEmulator> m_emu;
    std::unique_ptr<FldigiStub> m_stub;
    QStringList m_events;
};

void TestCWKeyerKeys::initTestCase()
{
    applyDebugLevel(4);
    m_db = new TestDatabase;
    QVERIFY(m_db->isValid());

    // The manager reads the table once, as at start-up; the tests point the profiles at
    // their peers later.
    for (const auto &[name, model] : {std::pair{winKeyName, int(CWKey::WINKEY_KEYER)},
                                      std::pair{fldigiName, int(CWKey::FLDIGI_KEYER)}}) {
        QSqlQuery q;
        q.prepare(QStringLiteral("INSERT INTO cwkey_profiles(profile_name, model, default_speed, key_mode, "
                                 "port_pathname, baudrate, hostname, netport, paddle_swap, paddle_only_sidetone, "
                                 "sidetone_frequency) VALUES (?, ?, 20, 2, '', 1200, '127.0.0.1', 0, 0, 0, 800)"));
        q.addBindValue(name);
        q.addBindValue(model);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QCOMPARE(profiles()->profileNameList().size(), 2);

    recordKeyerEvents(keyer(), this, &m_events);

    m_thread = new QThread;
    keyer()->moveToThread(m_thread);
    connect(m_thread, &QThread::started, keyer(), &CWKeyer::start);
    m_thread->start();
    settle();
}

void TestCWKeyerKeys::init()
{
    m_events.clear();
}

void TestCWKeyerKeys::cleanup()
{
    keyer()->close();
    settle();
    QVERIFY(profiles()->setCurProfile1(QString()));
    m_emu.reset();
    m_stub.reset();
    CWFldigiKey::setTimings(10000, 1000);
}

void TestCWKeyerKeys::cleanupTestCase()
{
    keyer()->shutdown();
    m_thread->quit();
    m_thread->wait(5000);
    delete m_thread;
    delete m_db;
}

void TestCWKeyerKeys::settle()
{
    QVERIFY(invokeAndWait(keyer(), [] {}, 15000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool TestCWKeyerKeys::startWinKey(const WinKeyEmulator::Options &options)
{
    m_emu = std::make_unique<WinKeyEmulator>();
    if (!m_emu->start(options)) {
        qWarning() << m_emu->errorString();
        return false;
    }
    CWKeyProfile p = profiles()->getProfile(winKeyName);
    p.port_pathname = m_emu->portName();
    profiles()->addProfile(winKeyName, p);
    return profiles()->save();
}

bool TestCWKeyerKeys::startFldigi(const QStringList &stubCommands)
{
    m_stub = std::make_unique<FldigiStub>();
    if (!m_stub->start(stubCommands)) {
        qWarning() << m_stub->errorString();
        return false;
    }
    CWKeyProfile p = profiles()->getProfile(fldigiName);
    p.netport = m_stub->port();
    profiles()->addProfile(fldigiName, p);
    return profiles()->save();
}

bool TestCWKeyerKeys::openKey(const QString &name)
{
    if (!profiles()->setCurProfile1(name))
        return false;
    keyer()->open();
    settle();
    const bool ok = m_events == QStringList{"disconnected", "connected:" + name};
    if (!ok)
        qWarning() << m_events;
    m_events.clear();
    return ok;
}

QString TestCWKeyerKeys::echoed() const
{
    QString ret;
    for (const QString &e : m_events)
        if (e.startsWith(QLatin1String("echo:")))
            ret += e.mid(5);
    return ret;
}

void TestCWKeyerKeys::capabilities_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QStringList>("stubCommands");
    QTest::addColumn<QList<bool>>("caps");   // stop, echo, rig, speed

    QTest::newRow("WinKey") << winKeyName << QStringList() << QList<bool>{true, true, false, true};
    QTest::newRow("fldigi") << fldigiName << QStringList() << QList<bool>{true, true, false, false};
    QTest::newRow("fldigi without main.abort")
        << fldigiName << QStringList{"omit main.abort"} << QList<bool>{false, true, false, false};
    QTest::newRow("fldigi without tx.get_data")
        << fldigiName << QStringList{"omit tx.get_data"} << QList<bool>{true, false, false, false};
}

void TestCWKeyerKeys::capabilities()
{
    QFETCH(QString, profile);
    QFETCH(QStringList, stubCommands);
    QFETCH(QList<bool>, caps);

    QVERIFY(profile == winKeyName ? startWinKey() : startFldigi(stubCommands));
    QVERIFY(openKey(profile));
    QCOMPARE((QList<bool>{keyer()->canStopSending(), keyer()->canEchoChar(), keyer()->rigMustConnected(),
                          keyer()->canSetSpeed()}),
             caps);
}

void TestCWKeyerKeys::winKeyRelaysTheKeyer()
{
    QVERIFY(startWinKey());
    QVERIFY(openKey(winKeyName));
    QTRY_VERIFY(m_emu->received().endsWith(hex("0214")));
    m_emu->clearReceived();

    keyer()->sendText(QStringLiteral("CQ <++>TEST\n"));
    QTRY_COMPARE(m_emu->received(), QByteArray("CQ ") + hex("1C1E") + "TEST");
    QTRY_COMPARE(echoed(), QStringLiteral("CQ TEST"));
    QCOMPARE(m_events.first(), QStringLiteral("wpm:30"));

    m_events.clear();
    QVERIFY(m_emu->send(hex("CB D8 85")));
    // The pot starts 15 WPM below the profile's 20 WPM, at 5.
    QTRY_COMPARE(m_events, (QStringList{"button:1", "button:2", "button:4", "wpm:10"}));
    QTRY_VERIFY(m_emu->received().endsWith(hex("020A")));

    m_events.clear();
    m_emu->clearReceived();
    keyer()->close();
    settle();
    QCOMPARE(m_events, QStringList{"disconnected"});
    // The emulator reads its end of the line on its own time.
    QTRY_COMPARE(m_emu->received(), hex("06010A 0003"));
}

void TestCWKeyerKeys::potAndCommandsWhileTextIsHeld()
{
    QVERIFY(startWinKey());
    QVERIFY(openKey(winKeyName));
    QTRY_VERIFY(m_emu->received().endsWith(hex("0214")));

    // The keyer's buffer is full: the text waits in the driver while the pot turns and the
    // operator changes the speed.
    QVERIFY(m_emu->send(hex("C1")));
    QTest::qWait(100);
    m_emu->clearReceived();
    QByteArray text;
    for (int i = 0; i < 20; ++i)
        text += "CQ TEST DL1ABC ";
    keyer()->sendText(QString::fromLatin1(text));
    settle();
    QVERIFY(m_emu->send(hex("85")));
    QTRY_COMPARE(m_events, QStringList{"wpm:10"});
    keyer()->setSpeed(30);
    QTRY_COMPARE(m_events, (QStringList{"wpm:10", "wpm:30"}));
    settle();
    // Text leaking past the full buffer would come first, so the bytes never match then.
    QTRY_COMPARE(m_emu->received(), hex("020A 021E"));

    // The rest leaves once the keyer has room; a pot reading meanwhile is taken too.
    QVERIFY(m_emu->send(hex("C0")));
    QTRY_VERIFY(m_emu->received().size() > 40);
    QVERIFY(m_emu->send(hex("86")));
    QTRY_COMPARE(m_emu->received().size(), 4 + text.size() + 2);
    QByteArray got = m_emu->received().mid(4);
    const qsizetype pot = got.indexOf(hex("020B"));
    QVERIFY(pot > 0);
    QCOMPARE(got.remove(pot, 2), text);
    // The keyer writes the new speed to the line before its report crosses threads to us.
    QTRY_VERIFY(m_events.contains(QStringLiteral("wpm:11")));

    // A stop in the middle drops what is left; close still works.
    m_emu->clearReceived();
    QVERIFY(m_emu->send(hex("C1")));
    QTest::qWait(100);
    keyer()->sendText(QString::fromLatin1(text));
    keyer()->immediatelyStop();
    settle();
    QVERIFY(m_emu->send(hex("C0")));
    QTest::qWait(200);
    const QByteArray afterStop = m_emu->received();
    QVERIFY2(afterStop.endsWith(hex("06010A")) && afterStop.size() <= 5, afterStop.toHex(' ').constData());
    keyer()->close();
    settle();
}

void TestCWKeyerKeys::lostWinKeyClosesTheKey()
{
    QVERIFY(startWinKey());
    QVERIFY(openKey(winKeyName));
    QTRY_VERIFY(m_emu->received().endsWith(hex("0214")));

    m_emu->closeDevice();
    QTRY_VERIFY(m_events.contains(QStringLiteral("disconnected")));
    settle();
    QVERIFY2(m_events.size() == 2 && m_events.first().startsWith(QLatin1String("error:Communication Error|")),
             qPrintable(m_events.join(QLatin1Char(','))));
    QVERIFY(!keyer()->canSetSpeed());
}

void TestCWKeyerKeys::failedFldigiTextClosesTheKey()
{
    QVERIFY(startFldigi({QStringLiteral("http500 text.add_tx"), QStringLiteral("omit tx.get_data")}));
    QVERIFY(openKey(fldigiName));

    keyer()->sendText(QStringLiteral("CQ"));
    settle();
    QTRY_COMPARE(m_events, (QStringList{"error:Cannot send the Text command to FLDigi|FLDigi connection error",
                                        "disconnected"}));
    QVERIFY(!keyer()->canStopSending());

    // The keyer thread goes on: the key opens again and keys.
    QVERIFY(m_stub->command(QStringLiteral("normal text.add_tx")));
    m_events.clear();
    QVERIFY(openKey(fldigiName));
    m_stub->clearCalls();
    keyer()->sendText(QStringLiteral("DE"));
    settle();
    QCOMPARE(m_stub->calls(), (QStringList{"text.clear_tx", "main.tx", "text.add_tx:DE"}));
}

void TestCWKeyerKeys::queriesAnswerWhileFldigiStalls()
{
    // The call stalls until released below, longer than the key waits for an answer.
    QVERIFY(startFldigi({QStringLiteral("stall text.add_tx 60000"), QStringLiteral("omit tx.get_data")}));
    QVERIFY(openKey(fldigiName));

    keyer()->sendText(QStringLiteral("CQ"));
    QTRY_VERIFY(m_stub->calls().contains(QStringLiteral("text.add_tx:CQ")));

    const QList<bool> caps{keyer()->canStopSending(), keyer()->canEchoChar(), keyer()->rigMustConnected(),
                           keyer()->canSetSpeed()};
    QVERIFY(m_stub->command(QStringLiteral("release text.add_tx")));
    QCOMPARE(caps, (QList<bool>{true, false, false, false}));

    // The stalled call still ends well. Had a query waited for it, the call would have stalled
    // until the key gave up on it, and the key would have reported the time-out.
    settle();
    QCOMPARE(m_events, QStringList());
}

QTEST_GUILESS_MAIN(TestCWKeyerKeys)
#include "tst_cwkeyerkeys.moc"
