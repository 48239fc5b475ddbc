// The WinKey key against an emulated WinKey on a pseudo-terminal pair: the bytes of open and
// close, text with speed macros, pacing by the keyer's buffer status, the bytes the keyer
// sends back, and a lost device.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTest>
#include <QThread>

#include <memory>

#include "core/debuglog.h"
#include "cwkey/drivers/cwwinkey.h"
#include "keyevents.h"
#include "messagecapture.h"
#include "winkeyemulator.h"

namespace {

// Turns hex text into bytes; QByteArray::fromHex skips the spaces, so the rows can group the
// keyer's commands, as in "0004F1 0002", which gives five bytes.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The open sequence of a keyer with the given firmware version and settings.
QByteArray openSequence(int version, unsigned char mode, int defaultSpeed, int sidetone)
{
    // Builds the expected bytes in the same order as the rows written out in hex. mode is the byte
    // after 0E, and sidetone is the raw byte the keyer gets, not a frequency in Hz.
    QByteArray ret = hex("0004F1 0002 0E") + char(mode);
    if (version >= 20)
        ret += hex("000B");
    ret += hex("15");
    // The pot set-up is sent only for a positive default speed, and its low end is defaultSpeed -
    // 15, raised to 1 when that is not positive. So 25 gives 0A, 16 and 15 both give 01, and 99
    // gives 54.
    if (defaultSpeed > 0)
        ret += hex("05") + char(defaultSpeed - 15 > 0 ? defaultSpeed - 15 : 1) + hex("1FFF");
    // Only version 20 and up get the sidetone byte, just as only they get 000B. A negative
    // sidetone leaves the byte out.
    if (version >= 20 && sidetone >= 0)
        ret += hex("01") + char(sidetone);
    // Every sequence ends in the speed command; openSequenceArrived waits for that same tail.
    ret += hex("02") + char(defaultSpeed);
    return ret;
}

// How many descriptors of this process refer to the device.
int openDescriptors(const QString &device)
{
    int n = 0;
    // Reads the links in /proc/self/fd, which exists only on Linux. A count of 1 after open shows
    // that the port has exactly one descriptor, and a count of 0 after a failed open or a close
    // shows that it was released.
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System);
    for (const QFileInfo &fd : fds)
        n += fd.symLinkTarget() == device ? 1 : 0;
    return n;
}

// A key whose writes after host open can be made to fail, as on a port that stopped taking
// bytes.
class FailingWinKey : public CWWinKey
{
public:
    using CWWinKey::CWWinKey;
    // Returns -1 without writing while failWrites is set, and otherwise hands the data to CWWinKey
    // unchanged.
    qint64 writeAsyncData(const QByteArray &data) override
    {
        return failWrites ? -1 : CWWinKey::writeAsyncData(data);
    }
    // How long a synchronous write or read of the port may wait.
    void setPortTimeoutMs(int timeoutMs) { timeout = timeoutMs; }
    // Set and cleared by the test around a call, so that only the writes inside that window fail.
    bool failWrites = false;
};

} // namespace

class TestCWWinKey : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void openSequences_data();
    void openSequences();
    void refusedOpen_data();
    void refusedOpen();
    void closeLeavesHostMode();
    void commands_data();
    void commands();
    void pacing_data();
    void pacing();
    void keyerBytes_data();
    void keyerBytes();
    void stopIsTrueWhenTheWriteFails();
    void lostDevice();
    void sidetoneList();

private:
    // Switches the emulated keyer on with the options and builds a key on its port; the key's
    // signals go to m_events.
    bool startKey(const WinKeyEmulator::Options &options, int defaultSpeed, CWKey::CWKeyModeID mode = CWKey::IAMBIC_B,
                  bool swap = false, bool paddleOnly = false, int sidetone = 800);
    // Waits until the open sequence (ending in the speed command) has reached the keyer, then
    // forgets what the keyer received.
    bool openSequenceArrived(int defaultSpeed);

    // Lives across every test function and is reset only in cleanupTestCase. m_key is dropped in
    // cleanup, so each row builds a fresh key on the same emulator.
    std::unique_ptr<WinKeyEmulator> m_emu;
    std::unique_ptr<FailingWinKey> m_key;
    // Holds strings such as "wpm:30", "button:1", "echo:C" and "error:title|text", in the order
    // the key sent them.
    QStringList m_events;
};

void TestCWWinKey::initTestCase()
{
    // The same call closeLeavesHostMode makes to undo its own filter rule.
    applyDebugLevel(4);
}

void TestCWWinKey::init()
{
    m_events.clear();
}

void TestCWWinKey::cleanup()
{
    // The key goes before the emulator, because cleanupTestCase runs only after the last cleanup.
    m_key.reset();
}

void TestCWWinKey::cleanupTestCase()
{
    m_emu.reset();
}

bool TestCWWinKey::startKey(const WinKeyEmulator::Options &options, int defaultSpeed, CWKey::CWKeyModeID mode,
                            bool swap, bool paddleOnly, int sidetone)
{
    // One emulated keyer serves every row, switched off and on between them.
    if (!m_emu || !m_emu->reset(options)) {
        // A new emulator is made when there is none yet or when reset refuses these options. If
        // start fails, its error is logged and false makes the caller's QVERIFY fail.
        m_emu = std::make_unique<WinKeyEmulator>();
        if (!m_emu->start(options)) {
            qWarning() << m_emu->errorString();
            return false;
        }
    }
    // Every test gets a FailingWinKey, so failWrites can be switched on in any row without a
    // second key class.
    m_key = std::make_unique<FailingWinKey>(m_emu->portName(), 1200, mode, defaultSpeed, swap, paddleOnly, sidetone);
    // Hooks the key's signals into m_events.
    recordKeyEvents(m_key.get(), this, &m_events);
    return true;
}

bool TestCWWinKey::openSequenceArrived(int defaultSpeed)
{
    // With defaultSpeed 25, this is the pair 02 19.
    const QByteArray speedCommand = hex("02") + char(defaultSpeed);
    QElapsedTimer clock;
    clock.start();
    // Polls every 10 ms for at most 30 s, letting events run so the key can write.
    while (!m_emu->received().endsWith(speedCommand)) {
        if (clock.elapsed() > 30000)
            return false;
        QTest::qWait(10);
    }
    // The keyer's answer to the status request comes right after.
    QTest::qWait(50);
    // Clearing here makes every later comparison start from an empty buffer, and it drops the
    // events of the open itself.
    m_emu->clearReceived();
    m_events.clear();
    return true;
}

void TestCWWinKey::openSequences_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("swap");
    QTest::addColumn<bool>("paddleOnly");
    QTest::addColumn<int>("sidetone");
    QTest::addColumn<int>("defaultSpeed");
    QTest::addColumn<QByteArray>("expected");

    // WK1 gets neither 000B nor a sidetone byte. 25 WPM gives a pot low end of 0A and the speed
    // byte 0x19.
    QTest::newRow("WK1 at 25 WPM: no WK2 mode, no sidetone")
        << 10 << int(CWKey::IAMBIC_B) << false << false << 800 << 25 << hex("0004F1 0002 0E84 15 050A1FFF 0219");
    // Paddle-only sidetone sets 0x80 on the 800 Hz byte 05, which gives 85.
    QTest::newRow("WK2 at 25 WPM with paddle-only sidetone")
        << 23 << int(CWKey::IAMBIC_B) << false << true << 800 << 25
        << hex("0004F1 0002 0E84 000B 15 050A1FFF 0185 0219");
    // Version 20 must give the same bytes a version 23 keyer gets.
    QTest::newRow("version 20 counts as WK2") << 20 << int(CWKey::IAMBIC_B) << false << false << 800 << 25
                                              << openSequence(20, 0x84, 25, 0x05);

    const struct
    {
        const char *name;
        CWKey::CWKeyModeID mode;
        // The mode byte without paddle swap.
        unsigned char plain;
    } modes[] = {{"single paddle", CWKey::SINGLE_PADDLE, 0xB4},
                 {"iambic A", CWKey::IAMBIC_A, 0x94},
                 {"iambic B", CWKey::IAMBIC_B, 0x84},
                 {"ultimatic", CWKey::ULTIMATE, 0xA4},
                 {"unknown mode", static_cast<CWKey::CWKeyModeID>(4), 0x84}};
    // Each mode is run twice, and swap ORs in 0x08, so single paddle goes from B4 to BC. The
    // undefined mode value 4 falls back to the iambic B byte 84.
    for (const auto &m : modes) {
        QTest::addRow("mode byte, %s", m.name)
            << 23 << int(m.mode) << false << false << 800 << 25 << openSequence(23, m.plain, 25, 0x05);
        QTest::addRow("mode byte, %s with paddle swap", m.name)
            << 23 << int(m.mode) << true << false << 800 << 25 << openSequence(23, m.plain | 0x08, 25, 0x05);
    }

    // Sidetone bytes are positions in getSidetoneFrequencyList: 4000 Hz is first and gives 01, 800
    // Hz is fifth and gives 05, 400 Hz is tenth and gives 0A. 750 Hz is not in the list and goes
    // out as 800's byte.
    QTest::newRow("750 Hz goes as 800 Hz")
        << 23 << int(CWKey::IAMBIC_B) << false << false << 750 << 25 << openSequence(23, 0x84, 25, 0x05);
    QTest::newRow("750 Hz paddle-only") << 23 << int(CWKey::IAMBIC_B) << false << true << 750 << 25
                                        << openSequence(23, 0x84, 25, 0x85);
    QTest::newRow("4000 Hz") << 23 << int(CWKey::IAMBIC_B) << false << false << 4000 << 25
                             << openSequence(23, 0x84, 25, 0x01);
    QTest::newRow("400 Hz") << 23 << int(CWKey::IAMBIC_B) << false << false << 400 << 25
                            << openSequence(23, 0x84, 25, 0x0A);
    // Default speed 0 drops the pot set-up entirely, and the speed command carries 00.
    QTest::newRow("default speed 0: no pot set-up, speed 0")
        << 23 << int(CWKey::IAMBIC_B) << false << false << 800 << 0 << hex("0004F1 0002 0E84 000B 15 0105 0200");
    QTest::newRow("default speed 16: pot from 1") << 23 << int(CWKey::IAMBIC_B) << false << false << 800 << 16
                                                  << hex("0004F1 0002 0E84 000B 15 05011FFF 0105 0210");
    // 99 - 15 = 84, which is 0x54, on a WK1, so there is no sidetone byte.
    QTest::newRow("default speed 99: pot from 84") << 10 << int(CWKey::IAMBIC_B) << false << false << 800 << 99
                                                   << hex("0004F1 0002 0E84 15 05541FFF 0263");
}

void TestCWWinKey::openSequences()
{
    QFETCH(int, version);
    QFETCH(int, mode);
    QFETCH(bool, swap);
    QFETCH(bool, paddleOnly);
    QFETCH(int, sidetone);
    QFETCH(int, defaultSpeed);
    QFETCH(QByteArray, expected);

    WinKeyEmulator::Options options;
    options.version = version;
    QVERIFY(startKey(options, defaultSpeed, static_cast<CWKey::CWKeyModeID>(mode), swap, paddleOnly, sidetone));
    QVERIFY(m_key->open());
    // QTRY_COMPARE waits until the bytes match. The 100 ms wait and second compare then catch any
    // byte that arrives late. Hex with spaces gives a readable diff.
    QTRY_COMPARE(m_emu->received().toHex(' '), expected.toHex(' '));
    QTest::qWait(100);
    QCOMPARE(m_emu->received().toHex(' '), expected.toHex(' '));
    // The keyer's idle answer to the status request changes nothing.
    QCOMPARE(m_events, QStringList());
    // One descriptor shows that the open holds a single handle on the device.
    QCOMPARE(openDescriptors(m_emu->deviceName()), 1);
}

void TestCWWinKey::refusedOpen_data()
{
    QTest::addColumn<QString>("echoAnswer");
    QTest::addColumn<bool>("silentHostOpen");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("lastError");
    QTest::addColumn<QString>("warning");

    // Only the three bytes of the echo test leave before the answer is judged.
    QTest::newRow("echo test answered with another byte")
        << "F0" << false << hex("0004F1") << "Connected device is not WinKey"
        << "Connected device is not the Winkey type";
    QTest::newRow("echo test answered with the WinKey's version")
        << "17" << false << hex("0004F1") << "Connected device is not WinKey"
        << "Connected device is not the Winkey type";
    // The emulator stays silent after 0002, so the key gives up after those five bytes. lastError
    // is left unchecked for this row.
    QTest::newRow("no answer to host open")
        << QString() << true << hex("0004F1 0002") << QString()
        << "Unexpected size of response or communication error";
}

void TestCWWinKey::refusedOpen()
{
    QFETCH(QString, echoAnswer);
    QFETCH(bool, silentHostOpen);
    QFETCH(QByteArray, expected);
    QFETCH(QString, lastError);
    QFETCH(QString, warning);

    WinKeyEmulator::Options options;
    options.echoAnswer = echoAnswer;
    options.silentHostOpen = silentHostOpen;
    QVERIFY(startKey(options, 25));

    // The capture must exist before open for the warning to be caught.
    MessageCapture log;
    QVERIFY(!m_key->open());
    QVERIFY(log.contains(QtWarningMsg, warning));
    if (!lastError.isEmpty())
        QCOMPARE(m_key->lastError(), lastError);
    // A refused open must release the port.
    QCOMPARE(openDescriptors(m_emu->deviceName()), 0);

    // Host mode was never reached: no stop, no host close.
    QTest::qWait(100);
    QCOMPARE(m_emu->received().toHex(' '), expected.toHex(' '));
    // After a failed open, sendText returns false and reports the same error as before any open.
    QVERIFY(!m_key->sendText(QStringLiteral("CQ")));
    QCOMPARE(m_events, QStringList{"error:Cannot send Text to Rig|Keyer is not connected"});
}

void TestCWWinKey::closeLeavesHostMode()
{
    QVERIFY(startKey({}, 25));
    QVERIFY(m_key->open());
    QVERIFY(openSequenceArrived(25));

    QVERIFY(m_key->close());
    // Close sends the stop bytes 06010A, the same ones immediatelyStop sends, followed by 0003.
    QCOMPARE(m_emu->received().toHex(' '), hex("06010A 0003").toHex(' '));
    QCOMPARE(openDescriptors(m_emu->deviceName()), 0);

    // A second close finds the port closed and sends nothing.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.cwkey.driver.cwwinkey.runtime.debug=true"));
    // Created after the filter rule, so the debug message is captured.
    MessageCapture log;
    QVERIFY(m_key->close());
    // Restores the level before checking, so a failed check does not leave the category on.
    applyDebugLevel(4);
    QVERIFY(log.contains(QtDebugMsg, QStringLiteral("Port is already closed")));
    QTest::qWait(100);
    // The second close added no byte to what the first one sent.
    QCOMPARE(m_emu->received().toHex(' '), hex("06010A 0003").toHex(' '));

    // A port that does not exist.
    FailingWinKey nowhere(m_emu->portName() + QStringLiteral("-missing"), 1200, CWKey::IAMBIC_B, 25, false, false, 800);
    QVERIFY(!nowhere.open());
    QVERIFY(log.contains(QtWarningMsg, QStringLiteral("Cannot open ")));
    QVERIFY(!nowhere.lastError().isEmpty());
}

void TestCWWinKey::commands_data()
{
    QTest::addColumn<int>("defaultSpeed");
    // "open", "close", "stop", "wpm:N", "text:T", run in order.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QList<bool>>("results");
    // What the keyer receives after the first open sequence.
    QTest::addColumn<QByteArray>("expected");
    // Speed reports and errors, in order.
    QTest::addColumn<QStringList>("events");

    // The trailing newline is a control character and never reaches the keyer.
    const QString cq = QStringLiteral("text:CQ <++>TEST\n");
    // Each plus sign adds 5 WPM, so <++> at 20 gives 30, sent as 1C 1E in place of the macro and
    // reported as wpm:30.
    QTest::newRow("speed macro at 20 WPM") << 20 << QStringList{"open", cq} << QList<bool>{true, true}
                                           << (QByteArray("CQ ") + hex("1C1E") + "TEST") << QStringList{"wpm:30"};
    // 20 - 4×5 = 0, which is raised to 5, giving 1C 05.
    QTest::newRow("four minus signs stop at 5 WPM") << 20 << QStringList{"open", "text:<---->"}
                                                    << QList<bool>{true, true} << hex("1C05") << QStringList{"wpm:5"};
    // 25 + 20×5 = 125, which is capped at 99 (0x63).
    QTest::newRow("twenty plus signs stop at 99 WPM")
        << 25 << QStringList{"open", "text:<++++++++++++++++++++>K"} << QList<bool>{true, true}
        << (hex("1C63") + "K") << QStringList{"wpm:99"};
    // Signs count from the current speed, not the default. <+> takes 23 to 28, then <-> takes 28
    // back to 23; counting from the default would have given 18.
    QTest::newRow("28 WPM is the value 1C") << 23 << QStringList{"open", "text:<+>K<->E"} << QList<bool>{true, true}
                                            << (hex("1C1C") + "K" + hex("1C17") + "E")
                                            << QStringList{"wpm:28", "wpm:23"};
    // NUL, 03, 1C, 1B, tab, DEL, CR and LF are all removed. A 1C inside the text therefore can
    // never act as a speed command.
    QTest::newRow("control characters never reach the keyer")
        << 20
        << QStringList{"open", QStringLiteral("text:CQ") + QChar(0) + QChar(3) + QChar(0x1C) + QChar(0x1B) +
                                   QStringLiteral(" DE\t\x7fK\r\n")}
        << QList<bool>{true, true} << QByteArray("CQ DEK") << QStringList();
    // sendText still returns true when nothing is left to send.
    QTest::newRow("a text of control characters only") << 20 << QStringList{"open", "text:\x03\x0a"}
                                                       << QList<bool>{true, true} << QByteArray() << QStringList();
    // Only brackets holding just plus signs or just minus signs are macros. "<+->" and "<>" are
    // keyed as they are written.
    QTest::newRow("mixed signs and empty brackets are keyed")
        << 20 << QStringList{"open", "text:A<+->B<>"} << QList<bool>{true, true} << QByteArray("A<+->B<>")
        << QStringList();
    // The text goes out as Latin-1, so ö becomes the single byte F6.
    QTest::newRow("Latin-1 text") << 20 << QStringList{"open", QString::fromUtf8("text:DE Jörg")}
                                  << QList<bool>{true, true} << QByteArray("DE J\xf6rg") << QStringList();
    QTest::newRow("two texts in a row") << 20 << QStringList{"open", "text:CQ", "text: DE"}
                                        << QList<bool>{true, true, true} << QByteArray("CQ DE") << QStringList();
    QTest::newRow("speed") << 20 << QStringList{"open", "wpm:32"} << QList<bool>{true, true} << hex("0220")
                           << QStringList{"wpm:32"};
    // Unlike macros, setWPM does not clamp: 0 and 120 go out as 00 and 78.
    QTest::newRow("speeds are sent as they are") << 20 << QStringList{"open", "wpm:0", "wpm:120"}
                                                 << QList<bool>{true, true, true} << hex("0200 0278")
                                                 << QStringList{"wpm:0", "wpm:120"};
    QTest::newRow("stop") << 20 << QStringList{"open", "stop"} << QList<bool>{true, true} << hex("06010A")
                          << QStringList();
    // A second open first sends the close bytes, then the whole open sequence again. The open
    // sequence stays in received because openSequenceArrived runs only after the first open.
    QTest::newRow("opening an open key closes it first")
        << 20 << QStringList{"open", "open"} << QList<bool>{true, true}
        << (hex("06010A 0003") + openSequence(23, 0x84, 20, 0x05)) << QStringList();
    QTest::newRow("close, then text")
        << 20 << QStringList{"open", "close", "text:CQ"} << QList<bool>{true, true, false} << hex("06010A 0003")
        << QStringList{"error:Cannot send Text to Rig|Keyer is not connected"};
    // Before open, each call returns false and reports its own error title.
    QTest::newRow("nothing works before open")
        << 20 << QStringList{"text:CQ", "wpm:20", "stop"} << QList<bool>{false, false, false} << QByteArray()
        << QStringList{"error:Cannot send Text to Rig|Keyer is not connected",
                       "error:Cannot set Keyer Speed|Keyer is not connected",
                       "error:Cannot stop Text Sending|Keyer is not connected"};
}

void TestCWWinKey::commands()
{
    QFETCH(int, defaultSpeed);
    QFETCH(QStringList, steps);
    QFETCH(QList<bool>, results);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, events);

    QVERIFY(startKey({}, defaultSpeed));
    // Ensures the open sequence is waited for and cleared only once per row.
    bool opened = false;
    QList<bool> got;
    for (const QString &step : steps) {
        if (step == QLatin1String("open")) {
            got << m_key->open();
            if (!opened) {
                QVERIFY(openSequenceArrived(defaultSpeed));
                opened = true;
            }
        } else if (step == QLatin1String("close")) {
            got << m_key->close();
        } else if (step == QLatin1String("stop")) {
            got << m_key->immediatelyStop();
        } else if (step.startsWith(QLatin1String("wpm:"))) {
            got << m_key->setWPM(step.mid(4).toShort());
        } else {
            // mid(5) strips the "text:" prefix; the "wpm:" branch above uses mid(4) the same way.
            got << m_key->sendText(step.mid(5));
        }
    }
    QCOMPARE(got, results);
    // Speed reports and errors come inside the calls, before any byte has left.
    QCOMPARE(m_events, events);

    // The same QTRY, wait and compare pattern as openSequences, so that stray extra bytes fail the
    // row.
    QTRY_COMPARE(m_emu->received().toHex(' '), expected.toHex(' '));
    QTest::qWait(100);
    QCOMPARE(m_emu->received().toHex(' '), expected.toHex(' '));
}

void TestCWWinKey::pacing_data()
{
    QTest::addColumn<bool>("fullBeforeText");

    QTest::newRow("keyer full before the text") << true;
    QTest::newRow("keyer full while the text leaves") << false;
}

void TestCWWinKey::pacing()
{
    QFETCH(bool, fullBeforeText);

    QVERIFY(startKey({}, 25));
    QVERIFY(m_key->open());
    QVERIFY(openSequenceArrived(25));

    const QByteArray text("CQ CQ CQ DE DL1ABC DL1ABC DL1ABC PSE K <+> TU 73");
    // What should reach the keyer at 25 WPM: <+> becomes 30, which is 1C 1E.
    const QByteArray keyed = QByteArray(text).replace("<+>", hex("1C1E"));
    if (fullBeforeText) {
        // Buffer 2/3 full, taken in before the text comes.
        QVERIFY(m_emu->send(hex("C1")));
        // Gives the key time to read the full status before the text is handed over.
        QTest::qWait(100);
        QVERIFY(m_key->sendText(QString::fromLatin1(text)));
    } else {
        // The text's first byte waits in the port; the status is there before it leaves
        // (socat passes it on meanwhile; no events run here).
        QVERIFY(m_key->sendText(QString::fromLatin1(text)));
        QVERIFY(m_emu->send(hex("C1")));
        // msleep blocks the test thread, so the key's events do not run; only bytes already handed
        // to the port can pass.
        QThread::msleep(200);
    }
    QTest::qWait(300);
    const QByteArray held = m_emu->received();
    // At most the byte of sendText and one for its bytesWritten went before the status was read.
    QVERIFY2(held.size() <= (fullBeforeText ? 0 : 2), held.constData());
    // Whatever did leave must be the start of the text, in order.
    QVERIFY(keyed.startsWith(held));

    // Idle again: the rest follows at once, in order.
    QVERIFY(m_emu->send(hex("C0")));
    QTRY_COMPARE(m_emu->received(), keyed);
    const QList<double> times = m_emu->receivedTimes();
    // Index 1 is the emulator's second byte, C0, since C1 was the first. Every byte held back must
    // arrive no earlier than it.
    const double resumed = m_emu->sentTime(1);
    for (qsizetype i = held.size(); i < times.size(); ++i)
        QVERIFY2(times.at(i) >= resumed, qPrintable(QString::number(i)));

    // The keyer echoes what it keyed; its speed command is no character.
    const QString echo = QString::fromLatin1(QByteArray(text).replace("<+>", ""));
    // The echo events joined together must equal the text without "<+>".
    QTRY_COMPARE(m_events.filter(QStringLiteral("echo:")).join(QString()).remove(QStringLiteral("echo:")), echo);
}

void TestCWWinKey::keyerBytes_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("defaultSpeed");
    QTest::addColumn<QByteArray>("incoming");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QByteArray>("answer");

    // On WK2, a status byte with 0x08 set carries buttons: bit 0 is button 1, bit 1 is 2, bit 2 is
    // 3 and bit 4 is 4. So CB (C8|03) gives 1 and 2, and DE (C8|16) gives 2, 3 and 4.
    QTest::newRow("C9 on WK2: button 1") << 23 << 25 << hex("C9") << QStringList{"button:1"} << QByteArray();
    QTest::newRow("D8 on WK2: button 4") << 23 << 25 << hex("D8") << QStringList{"button:4"} << QByteArray();
    QTest::newRow("CB on WK2: buttons 1 and 2") << 23 << 25 << hex("CB") << QStringList{"button:1", "button:2"}
                                                << QByteArray();
    // Without the WK2 button meaning, C9 has the C1 bits set, so this row also counts as full and
    // the later K is held.
    QTest::newRow("C9 on WK1: a status byte, no button") << 10 << 25 << hex("C9") << QStringList() << QByteArray();
    QTest::newRow("DE on WK2: buttons 2, 3 and 4") << 23 << 25 << hex("DE")
                                                   << QStringList{"button:2", "button:3", "button:4"} << QByteArray();
    QTest::newRow("C6 on WK2: break-in and busy") << 23 << 25 << hex("C6") << QStringList() << QByteArray();
    // The low five bits of 85 are 5, added to the pot low end 10 (25 - 15), which gives 15. The
    // key reports it and answers with the speed command 02 0F.
    QTest::newRow("pot 85 at default 25") << 23 << 25 << hex("85") << QStringList{"wpm:15"} << hex("020F");
    // 84 + 31 = 115, which is capped at 99.
    QTest::newRow("pot 9F at default 99 stops at 99") << 23 << 99 << hex("9F") << QStringList{"wpm:99"}
                                                      << hex("0263");
    // The low end 10 - 15 is below 5, so the speed stops at 5.
    QTest::newRow("pot 80 at default 10 stops at 5") << 23 << 10 << hex("80") << QStringList{"wpm:5"} << hex("0205");
    QTest::newRow("echoed characters") << 23 << 25 << QByteArray("CQ") << QStringList{"echo:C", "echo:Q"}
                                       << QByteArray();
    // C0 is an idle status with no event. 9F gives 10 + 31 = 41, answered as 02 29 after the 02 0F
    // of the first pot byte.
    QTest::newRow("a burst: pot, button, echo, status")
        << 23 << 25 << hex("85 C9 41 C0 9F") << QStringList{"wpm:15", "button:1", "echo:A", "wpm:41"}
        << hex("020F 0229");
}

void TestCWWinKey::keyerBytes()
{
    QFETCH(int, version);
    QFETCH(int, defaultSpeed);
    QFETCH(QByteArray, incoming);
    QFETCH(QStringList, events);
    QFETCH(QByteArray, answer);

    WinKeyEmulator::Options options;
    options.version = version;
    QVERIFY(startKey(options, defaultSpeed));
    QVERIFY(m_key->open());
    QVERIFY(openSequenceArrived(defaultSpeed));

    QVERIFY(m_emu->send(incoming));
    QTRY_COMPARE(m_events, events);
    QTRY_COMPARE(m_emu->received().toHex(' '), answer.toHex(' '));
    QTest::qWait(100);
    QCOMPARE(m_events, events);
    QCOMPARE(m_emu->received().toHex(' '), answer.toHex(' '));

    // Whatever the byte was, text still leaves unless it reported a full buffer.
    const quint8 last = quint8(incoming.back());
    // A byte counts as full when all of its 0xC1 bits are set, unless it is a WK2 button byte with
    // 0x08. So C9 counts as full on WK1 but not on WK2, and 9F does not count as full, since 9F &
    // C1 = 81.
    const bool full = (last & 0xC1) == 0xC1 && !(version >= 20 && (last & 0x08));
    QVERIFY(m_key->sendText(QStringLiteral("K")));
    if (full) {
        QTest::qWait(100);
        QCOMPARE(m_emu->received().toHex(' '), answer.toHex(' '));
    } else {
        QTRY_COMPARE(m_emu->received().toHex(' '), (answer + 'K').toHex(' '));
    }
}

void TestCWWinKey::stopIsTrueWhenTheWriteFails()
{
    QVERIFY(startKey({}, 25));
    QVERIFY(m_key->open());
    QVERIFY(openSequenceArrived(25));

    // Text held by a full keyer buffer is dropped by the stop.
    QVERIFY(m_emu->send(hex("C1")));
    QTest::qWait(100);
    // The text is accepted but held, because the keyer's buffer is full.
    QVERIFY(m_key->sendText(QStringLiteral("CQ CQ")));
    MessageCapture log;
    m_key->failWrites = true;
    // The stop still returns true, even though its write fails and only a warning is logged.
    QVERIFY(m_key->immediatelyStop());
    QVERIFY(log.contains(QtWarningMsg, QStringLiteral("Unexpected size of write response or communication error")));
    m_key->failWrites = false;

    QVERIFY(m_emu->send(hex("C0")));
    QTest::qWait(200);
    // An idle status releases nothing: the held text was dropped, and the failed stop bytes are
    // not retried.
    QCOMPARE(m_emu->received(), QByteArray());
    QVERIFY(m_key->immediatelyStop());
    // With writes working again, the next stop sends 06010A.
    QTRY_COMPARE(m_emu->received().toHex(' '), hex("06010A").toHex(' '));
    // Neither the failed write nor the stop produced an event.
    QCOMPARE(m_events, QStringList());
}

void TestCWWinKey::lostDevice()
{
    QVERIFY(startKey({}, 25));
    QVERIFY(m_key->open());
    QVERIFY(openSequenceArrived(25));

    MessageCapture log;
    // The emulator drops its side of the device under the open key.
    m_emu->closeDevice();
    QTRY_VERIFY(!m_events.isEmpty());
    QTest::qWait(200);
    // After a further 200 ms, there is still exactly one error event.
    QCOMPARE(m_events.size(), 1);
    QVERIFY2(m_events.first().startsWith(QLatin1String("error:Communication Error|")), qPrintable(m_events.first()));
    QVERIFY(log.contains(QtWarningMsg, QStringLiteral("An I/O error occurred")));

    // Closing the key on a lost device waits for no write to time out, and reports nothing
    // more. The port's time-out is made long, so that a wait for it would stand out.
    const qsizetype reported = m_events.size();
    constexpr int portTimeoutMs = 30000;
    // Set after the loss, so any blocking write in close would take about 30 s.
    m_key->setPortTimeoutMs(portTimeoutMs);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(m_key->close());
    QVERIFY2(clock.elapsed() < portTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(100);
    QCOMPARE(m_events.size(), reported);
    // Close releases the descriptor even though the device is gone.
    QCOMPARE(openDescriptors(m_emu->deviceName()), 0);
}

void TestCWWinKey::sidetoneList()
{
    const QList<QPair<QString, qint32>> list = CWWinKey::getSidetoneFrequencyList();
    QList<qint32> hz;
    for (const auto &[label, frequency] : list) {
        QCOMPARE(label, QString::number(frequency) + QStringLiteral(" Hz"));
        hz << frequency;
    }
    // This order is the source of the sidetone bytes in openSequences_data: a frequency's byte is
    // its position in the list, counting from 1.
    QCOMPARE(hz, (QList<qint32>{4000, 2000, 1333, 1000, 800, 666, 571, 500, 444, 400}));
}

// Runs the tests under a QCoreApplication, with an event loop and no GUI.
QTEST_GUILESS_MAIN(TestCWWinKey)
#include "tst_cwwinkey.moc"
