// The fldigi key against a local XML-RPC server that speaks fldigi's methods: the method
// check, the calls behind text and stop, failed calls of every kind, and the echo poll.
#include <QElapsedTimer>
#include <QTest>

#include <memory>

#include "core/debuglog.h"
#include "cwkey/drivers/cwfldigikey.h"
#include "fldigistub.h"
#include "keyevents.h"
#include "messagecapture.h"

namespace {
// Given to setTimings in initTestCase. failedCalls bounds a call that stalls for a minute by 10 ×
// this, that is 20 s.
constexpr int callTimeoutMs = 2000;
// The echo poll interval. echoPoll and closeEndsThePoll wait 5 × this to see whether polling goes
// on or has stopped.
constexpr int echoPollMs = 100;
} // namespace

// Each test builds a fresh FldigiStub, an XML-RPC server whose methods and failures are set by
// text commands, and a CWFldigiKey pointed at it. The tests then compare the calls the stub
// recorded and the events the key emitted.
class TestCWFldigiKey : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void methodCheck_data();
    void methodCheck();
    void commands_data();
    void commands();
    void failedCalls_data();
    void failedCalls();
    void echoPoll_data();
    void echoPoll();
    void closeEndsThePoll();

private:
    // Starts a fresh stub, gives it the commands and builds a key on its port (or on a port
    // where nothing listens); the key's signals go to m_events.
    bool startKey(const QStringList &stubCommands, bool noServer = false);

    // Replaced on each startKey; cleanup destroys the key first, then the stub.
    std::unique_ptr<FldigiStub> m_stub;
    std::unique_ptr<CWFldigiKey> m_key;
    // Filled by recordKeyEvents with entries such as "echo:CQ" or "error:title|text"; cleared in
    // init.
    QStringList m_events;
};

void TestCWFldigiKey::initTestCase()
{
    applyDebugLevel(4);
    // The timings are class-wide, so cleanupTestCase sets them back to 10000 and 1000 ms.
    CWFldigiKey::setTimings(callTimeoutMs, echoPollMs);
}

void TestCWFldigiKey::cleanupTestCase()
{
    CWFldigiKey::setTimings(10000, 1000);
}

void TestCWFldigiKey::init()
{
    m_events.clear();
}

void TestCWFldigiKey::cleanup()
{
    m_key.reset();
    m_stub.reset();
}

bool TestCWFldigiKey::startKey(const QStringList &stubCommands, bool noServer)
{
    m_stub = std::make_unique<FldigiStub>();
    // If the stub does not start, the caller's QVERIFY fails after the warning names the reason.
    if (!m_stub->start(stubCommands)) {
        qWarning() << m_stub->errorString();
        return false;
    }
    // With noServer the stub still runs but the key gets a free port where nothing listens, so the
    // stub records no calls.
    const quint16 port = noServer ? PeerProcess::freeTcpPort() : m_stub->port();
    m_key = std::make_unique<CWFldigiKey>(QStringLiteral("127.0.0.1"), port, CWKey::IAMBIC_B, 25);
    recordKeyEvents(m_key.get(), this, &m_events);
    return true;
}

void TestCWFldigiKey::methodCheck_data()
{
    QTest::addColumn<QStringList>("stubCommands");
    QTest::addColumn<bool>("noServer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("lastError");
    QTest::addColumn<QList<bool>>("caps");   // stop, echo, rig, speed
    QTest::addColumn<QStringList>("calls");

    const QStringList listOnly{"fldigi.list"};
    const QList<bool> none{false, false, false, false};
    // A full method list: open asks fldigi.list and then starts the echo poll, whose first
    // tx.get_data is already recorded. Rig and speed stay false.
    QTest::newRow("every method offered")
        << QStringList() << false << true << QString() << QList<bool>{true, true, false, false}
        << QStringList{"fldigi.list", "tx.get_data"};
    QTest::newRow("without main.abort: no stop")
        << QStringList{"omit main.abort"} << false << true << QString() << QList<bool>{false, true, false, false}
        << QStringList{"fldigi.list", "tx.get_data"};
    // Without tx.get_data, open still succeeds but starts no poll, so only fldigi.list is called
    // and no event comes.
    QTest::newRow("without tx.get_data: no echo, no poll")
        << QStringList{"omit tx.get_data"} << false << true << QString() << QList<bool>{true, false, false, false}
        << listOnly;
    // Missing any one of these four methods makes open fail as not fldigi.
    for (const char *method : {"main.tx", "text.add_tx", "text.clear_tx", "fldigi.list"})
        QTest::addRow("without %s: not fldigi", method)
            << QStringList{QStringLiteral("omit ") + QLatin1String(method)} << false << false
            << "Connected device is not FLDigi" << none << listOnly;
    QTest::newRow("list answered with HTTP 500") << QStringList{"http500 fldigi.list"} << false << false
                                                 << "FLDigi connection error" << none << listOnly;
    QTest::newRow("list answered with a fault") << QStringList{"fault fldigi.list"} << false << false
                                                << "FLDigi command error" << none << listOnly;
    // Nothing listens, so no call reaches the stub.
    QTest::newRow("nothing listens") << QStringList() << true << false << "FLDigi connection error" << none
                                     << QStringList();
}

void TestCWFldigiKey::methodCheck()
{
    QFETCH(QStringList, stubCommands);
    QFETCH(bool, noServer);
    QFETCH(bool, opens);
    QFETCH(QString, lastError);
    QFETCH(QList<bool>, caps);
    QFETCH(QStringList, calls);

    QVERIFY(startKey(stubCommands, noServer));
    QCOMPARE(m_key->open(), opens);
    QCOMPARE(m_key->lastError(), lastError);
    QCOMPARE((QList<bool>{m_key->canStopSending(), m_key->canEchoChar(), m_key->rigMustConnected(),
                          m_key->canSetSpeed()}),
             caps);
    QCOMPARE(m_stub->calls(), calls);
    // The first poll's block is empty.
    QCOMPARE(m_events, opens && caps.at(1) ? QStringList{"echo:"} : QStringList());
    // Open again: an open key asks nothing.
    if (opens) {
        // Cleared so that the second open is shown to make no call at all.
        m_stub->clearCalls();
        QVERIFY(m_key->open());
        QCOMPARE(m_stub->calls(), QStringList());
    }
}

void TestCWFldigiKey::commands_data()
{
    QTest::addColumn<QStringList>("stubCommands");
    // "close", "stop", "wpm:N", "text:T", run in order after open.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<bool>>("results");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("events");

    const QStringList noEcho{"omit tx.get_data"};
    const QString clear = QStringLiteral("text.clear_tx");
    const QString tx = QStringLiteral("main.tx");
    const QString abort = QStringLiteral("main.abort");

    // Clear and main.tx are called only before the first text; later texts are only added.
    QTest::newRow("two texts: one transmission")
        << noEcho << QStringList{"text:CQ", "text: DE DL1ABC"} << QList<bool>{true, true}
        << QStringList{clear, tx, "text.add_tx:CQ", "text.add_tx: DE DL1ABC"} << QStringList();
    // A newline goes as "^r" and ends the transmission, so the next text starts with clear and
    // main.tx again.
    QTest::newRow("a newline returns to receive; the next text transmits again")
        << noEcho << QStringList{"text:CQ TEST\n", "text:DE\nK\n", "text:73"} << QList<bool>{true, true, true}
        << QStringList{clear, tx, "text.add_tx:CQ TEST^r", clear, tx, "text.add_tx:DE^rK^r", clear, tx,
                       "text.add_tx:73"}
        << QStringList();
    // Macros are cut from the text. setWPM makes no call, since this key cannot set speed.
    QTest::newRow("speed macros are removed and change nothing")
        << noEcho << QStringList{"text:CQ <++>TEST<->", "wpm:30"} << QList<bool>{true, true}
        << QStringList{clear, tx, "text.add_tx:CQ TEST"} << QStringList();
    // The stub records the unescaped text, so XML escaping of &, quotes and angle brackets must
    // round-trip unchanged.
    QTest::newRow("text that is no macro stays, escaped on the way")
        << noEcho << QStringList{"text:<AR> & \"73\" <+-> <SK>"} << QList<bool>{true}
        << QStringList{clear, tx, "text.add_tx:<AR> & \"73\" <+-> <SK>"} << QStringList();
    QTest::newRow("text beyond Latin-1 goes as UTF-8")
        << noEcho << QStringList{QString::fromUtf8("text:DE Jörg ÄÖÜ € СQ")} << QList<bool>{true}
        << QStringList{clear, tx, QString::fromUtf8("text.add_tx:DE Jörg ÄÖÜ € СQ")} << QStringList();
    QTest::newRow("empty text asks nothing") << noEcho << QStringList{"text:"} << QList<bool>{true}
                                             << QStringList() << QStringList();
    // stop calls main.abort and then clear. The text after it is only added, without a new
    // main.tx.
    QTest::newRow("stop aborts and clears; the transmission goes on")
        << noEcho << QStringList{"text:CQ", "stop", "text:DE"} << QList<bool>{true, true, true}
        << QStringList{clear, tx, "text.add_tx:CQ", abort, clear, "text.add_tx:DE"} << QStringList();
    // Without main.abort, stop returns true and calls nothing, whether the key is open or closed.
    QTest::newRow("stop without main.abort asks nothing")
        << QStringList{"omit tx.get_data", "omit main.abort"} << QStringList{"stop", "close", "stop"}
        << QList<bool>{true, true, true} << QStringList() << QStringList();
    // Once closed, a non-empty text and stop fail with error events. An empty text and setWPM
    // still return true without an error.
    QTest::newRow("closed: text and stop fail")
        << noEcho << QStringList{"close", "text:CQ", "stop", "text:", "wpm:20"}
        << QList<bool>{true, false, false, true, true} << QStringList()
        << QStringList{"error:Cannot send Text to FLDigi|Keyer is not connected",
                       "error:Cannot send the Stop command to FLDigi|Keyer is not connected"};
}

void TestCWFldigiKey::commands()
{
    QFETCH(QStringList, stubCommands);
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, results);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, events);

    QVERIFY(startKey(stubCommands));
    QVERIFY(m_key->open());
    // Leaves out the open's fldigi.list, so only the steps' calls are compared.
    m_stub->clearCalls();

    QList<bool> got;
    for (const QString &step : steps) {
        if (step == QLatin1String("close"))
            got << m_key->close();
        else if (step == QLatin1String("stop"))
            got << m_key->immediatelyStop();
        else if (step.startsWith(QLatin1String("wpm:")))
            got << m_key->setWPM(step.mid(4).toShort());
        else
            got << m_key->sendText(step.mid(5));
    }
    QCOMPARE(got, results);
    QCOMPARE(m_stub->calls(), calls);
    QCOMPARE(m_events, events);
}

void TestCWFldigiKey::failedCalls_data()
{
    QTest::addColumn<QString>("stubCommand");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("warning");

    const QString clear = QStringLiteral("text.clear_tx");
    const QString tx = QStringLiteral("main.tx");
    QTest::newRow("HTTP 500 on text.add_tx")
        << "http500 text.add_tx" << QStringList{"text:CQ"} << QStringList{clear, tx, "text.add_tx:CQ"}
        << "Cannot send the Text command to FLDigi|FLDigi connection error" << "XMLRPC Call Reply Error";
    QTest::newRow("fault on main.tx") << "fault main.tx" << QStringList{"text:CQ"} << QStringList{clear, tx}
                                      << "Cannot send the TX command to FLDigi|FLDigi command error"
                                      << "XMLRPC Call Logical Error";
    // The stub holds its answer for 60 s, so the key must give up at callTimeoutMs.
    QTest::newRow("stall on text.clear_tx")
        << "stall text.clear_tx 60000" << QStringList{"text:CQ"} << QStringList{clear}
        << "Cannot send the Clear command to FLDigi|FLDigi connection timeout" << "XMLRPC Call Timeout";
    QTest::newRow("fault on main.abort")
        << "fault main.abort" << QStringList{"stop"} << QStringList{"main.abort"}
        << "Cannot send the Abort command to FLDigi|FLDigi command error" << "XMLRPC Call Logical Error";
    // The abort succeeds; only the clear that follows it fails.
    QTest::newRow("HTTP 500 on the clear after the abort")
        << "http500 text.clear_tx" << QStringList{"stop"} << QStringList{"main.abort", clear}
        << "Cannot send the Clear command to FLDigi|FLDigi connection error" << "XMLRPC Call Reply Error";
}

void TestCWFldigiKey::failedCalls()
{
    QFETCH(QString, stubCommand);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, calls);
    QFETCH(QString, error);
    QFETCH(QString, warning);

    // No echo, so no poll calls mix into the recorded list.
    QVERIFY(startKey({QStringLiteral("omit tx.get_data")}));
    QVERIFY(m_key->open());
    // The failure is set only after open, so the method check itself passes.
    QVERIFY(m_stub->command(stubCommand));
    m_stub->clearCalls();

    MessageCapture log;
    QElapsedTimer clock;
    clock.start();
    for (const QString &step : steps)
        QVERIFY(!(step == QLatin1String("stop") ? m_key->immediatelyStop() : m_key->sendText(step.mid(5))));
    // A call fails at its time-out, not when a stalled answer would come (a minute later).
    QVERIFY2(clock.elapsed() < 10 * callTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_stub->calls(), calls);
    QCOMPARE(m_events, QStringList{"error:" + error});
    QVERIFY(log.contains(QtWarningMsg, warning));
    // lastError holds the text after '|', for example "FLDigi command error".
    QCOMPARE(m_key->lastError(), error.section(QLatin1Char('|'), 1));

    // Once the server answers again, a text starts a new transmission: none was started, or
    // the failed text ended it.
    QVERIFY(m_stub->command(QStringLiteral("normal ") + stubCommand.section(QLatin1Char(' '), 1, 1)));
    // The failure was just switched back, for example "http500 text.add_tx" to "normal
    // text.add_tx", so only the new text's calls are compared.
    m_stub->clearCalls();
    QVERIFY(m_key->sendText(QStringLiteral("K")));
    QCOMPARE(m_stub->calls(), (QStringList{"text.clear_tx", "main.tx", "text.add_tx:K"}));
}

void TestCWFldigiKey::echoPoll_data()
{
    QTest::addColumn<QStringList>("stubCommands");
    QTest::addColumn<QStringList>("events");   // the first ones
    QTest::addColumn<bool>("pollsGoOn");

    QTest::newRow("empty blocks emit empty texts and the poll goes on")
        << QStringList() << QStringList{"echo:", "echo:", "echo:"} << true;
    // Each echo command queues one block for a later tx.get_data answer. The fourth event is the
    // empty block after the three queued ones.
    QTest::newRow("sent characters, UTF-8 included")
        << QStringList{"echo Q1E=", "echo w4TDlg==", "echo IERF"} << QStringList{"echo:CQ", QString::fromUtf8("echo:ÄÖ"), "echo: DE", "echo:"}
        << true;
    // A reply with no block ends polling silently: no event and no further call.
    QTest::newRow("a reply without the block ends the poll") << QStringList{"echo-none"} << QStringList() << false;
    QTest::newRow("a fault ends the poll with an error")
        << QStringList{"fault tx.get_data"}
        << QStringList{"error:Cannot receive data from FLDigi|FLDigi command error"} << false;
    QTest::newRow("HTTP 500 ends the poll with an error")
        << QStringList{"http500 tx.get_data"}
        << QStringList{"error:Cannot receive data from FLDigi|FLDigi connection error"} << false;
}

void TestCWFldigiKey::echoPoll()
{
    QFETCH(QStringList, stubCommands);
    QFETCH(QStringList, events);
    QFETCH(bool, pollsGoOn);

    QVERIFY(startKey(stubCommands));
    QVERIFY(m_key->open());
    // Waits for at least the listed events, then five more intervals, so a poll that should have
    // stopped has time to show it did not.
    QTRY_VERIFY(m_events.size() >= events.size());
    QTest::qWait(5 * echoPollMs);
    QCOMPARE(m_events.mid(0, events.size()), events);

    const qsizetype polls = m_stub->calls().count(QStringLiteral("tx.get_data"));
    if (pollsGoOn) {
        QVERIFY2(polls >= 4, qPrintable(QString::number(polls)));
        // While polling goes on, each tx.get_data yields exactly one event.
        QCOMPARE(m_events.size(), polls);
    } else {
        // A poll that ends does so after its first call, with nothing emitted beyond the listed
        // events.
        QCOMPARE(polls, 1);
        QCOMPARE(m_events, events);
    }
}

void TestCWFldigiKey::closeEndsThePoll()
{
    QVERIFY(startKey({}));
    QVERIFY(m_key->open());
    // Three polls show the timer is running before close.
    QTRY_VERIFY(m_stub->calls().count(QStringLiteral("tx.get_data")) >= 3);
    QVERIFY(m_key->close());
    const qsizetype polls = m_stub->calls().count(QStringLiteral("tx.get_data"));
    QTest::qWait(5 * echoPollMs);
    // No tx.get_data after close, even after five intervals.
    QCOMPARE(m_stub->calls().count(QStringLiteral("tx.get_data")), polls);
    // close ends the poll without leaving an error.
    QCOMPARE(m_key->lastError(), QString());
}

QTEST_GUILESS_MAIN(TestCWFldigiKey)
#include "tst_cwfldigikey.moc"
