// What every CW key driver shares: stored numbers, speed macros, keyable text, capabilities,
// the dummy key, and the serial transport on a real pseudo-terminal pair.
#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>
#include <thread>

#include "common/peerprocess.h"
#include "core/debuglog.h"
#include "cwkey/drivers/cwdaemonkey.h"
#include "cwkey/drivers/cwdummykey.h"
#include "cwkey/drivers/cwkeyserialinterface.h"
#include "messagecapture.h"

namespace {

// The transport as a driver holds it: the driver opens the port, the interface moves bytes.
class SerialEnd : public CWKeySerialInterface
{
public:
    // 9600 baud. timeoutMs is the interface's wait limit, which serialReceiveTimesOut measures
    // with 150 ms.
    SerialEnd(const QString &portName, int timeoutMs)
        : CWKeySerialInterface(portName, 9600, timeoutMs)
    {
    }
    // The tests open the port here, as a driver would; serial is the interface's own port.
    bool openPort() { return serial.open(QIODevice::ReadWrite); }
    QSerialPort &port() { return serial; }
};

// The far end of the pair, as raw file descriptor: what the device would see and send.
class FarEnd
{
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the process's controlling terminal.
    // O_NONBLOCK lets readAll rely on poll for waiting.
    explicit FarEnd(const QString &path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~FarEnd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isValid() const { return m_fd >= 0; }

    // True only if every byte went out in one write call.
    bool write(const QByteArray &bytes) { return ::write(m_fd, bytes.constData(), bytes.size()) == bytes.size(); }

    // Everything that arrives until nothing more comes for quietMs.
    QByteArray readAll(int quietMs)
    {
        QByteArray ret;
        // Each poll waits up to quietMs. The loop ends on a timeout, a read error or end of file,
        // so it returns after quietMs without new data. With 20 ms it drains leftovers from an
        // earlier test.
        pollfd p{m_fd, POLLIN, 0};
        while (::poll(&p, 1, quietMs) > 0) {
            char buf[256];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            ret.append(buf, n);
        }
        return ret;
    }

private:
    int m_fd;
};

// signs('+', 3) gives "+++".
QString signs(char sign, int count)
{
    return QString(count, QLatin1Char(sign));
}

} // namespace

class TestCWKeyBase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void typeConversion_data();
    void typeConversion();
    void modeConversion_data();
    void modeConversion();
    void networkKeys();

    void speedMacroMatches_data();
    void speedMacroMatches();
    void removeSpeedMacros_data();
    void removeSpeedMacros();
    void speedMacroClamp_data();
    void speedMacroClamp();
    void keyableText_data();
    void keyableText();

    void capabilities_data();
    void capabilities();
    void dummyKeyOnlyLogs();

    void serialSendAndWait();
    void serialReceiveGathersChunks_data();
    void serialReceiveGathersChunks();
    void serialClosedPortIsLeftAlone();
    void serialReceiveTimesOut();

private:
    // m_socat runs for the whole case and links two pseudo-terminals under m_dir. m_nearPath is
    // opened as the driver's port, m_farPath as the device.
    QTemporaryDir m_dir;
    PeerProcess m_socat;
    QString m_nearPath;
    QString m_farPath;
};

void TestCWKeyBase::initTestCase()
{
    applyDebugLevel(4);
    QVERIFY(m_dir.isValid());
    m_nearPath = m_dir.filePath(QStringLiteral("near"));
    m_farPath = m_dir.filePath(QStringLiteral("far"));
    // raw and echo=0 pass bytes unchanged and send nothing back to the writer.
    QVERIFY2(m_socat.start(QStringLiteral("socat"),
                           {QStringLiteral("pty,raw,echo=0,link=%1").arg(m_nearPath),
                            QStringLiteral("pty,raw,echo=0,link=%1").arg(m_farPath)},
                           0, PeerProcess::Readiness::Started),
             qPrintable(m_socat.errorString()));
    // socat creates the links after it has started, so their presence is polled for up to 5 s.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_nearPath) && QFile::exists(m_farPath), 5000);
}

void TestCWKeyBase::typeConversion_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("warns");

    // Types 0 to 4 convert silently; 5, 7 and -1 warn but keep their value.
    for (int i = 0; i <= 4; ++i)
        QTest::addRow("known type %d", i) << i << false;
    QTest::newRow("one above the last") << 5 << true;
    QTest::newRow("unknown type 7") << 7 << true;
    QTest::newRow("negative") << -1 << true;
}

void TestCWKeyBase::typeConversion()
{
    QFETCH(int, stored);
    QFETCH(bool, warns);

    // An unknown type stays what it is, so that the keyer refuses it instead of opening a
    // connection of some other kind.
    MessageCapture log;
    QCOMPARE(int(CWKey::intToTypeID(stored)), stored);
    QCOMPARE(log.contains(QtWarningMsg, QStringLiteral("Unknown Mode")), warns);
}

void TestCWKeyBase::modeConversion_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("warns");

    for (int i = 0; i <= 4; ++i)
        QTest::addRow("known mode %d", i) << i << i << false;
    // Unlike types, an unknown mode is replaced by 4, with a warning.
    QTest::newRow("negative") << -1 << 4 << true;
    QTest::newRow("nine") << 9 << 4 << true;
}

void TestCWKeyBase::modeConversion()
{
    QFETCH(int, stored);
    QFETCH(int, mode);
    QFETCH(bool, warns);

    MessageCapture log;
    QCOMPARE(int(CWKey::intToModeID(stored)), mode);
    QCOMPARE(log.contains(QtWarningMsg, QStringLiteral("Unknown Mode")), warns);
}

void TestCWKeyBase::networkKeys()
{
    QList<int> network;
    // The range from -1 to 7 includes unknown values; only these two keys count as network keys.
    for (int i = -1; i <= 7; ++i)
        if (CWKey::isNetworkKey(CWKey::CWKeyTypeID(i)))
            network << i;
    QCOMPARE(network, QList<int>({CWKey::CWDAEMON_KEYER, CWKey::FLDIGI_KEYER}));
}

void TestCWKeyBase::speedMacroMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("runs");

    // captured(1) is the run of signs between the brackets.
    QTest::newRow("one plus") << "<+>" << QStringList{"+"};
    QTest::newRow("runs of both signs apart") << "A<+++>B<-->C" << QStringList{"+++", "--"};
    QTest::newRow("mixed signs") << "<+->" << QStringList{};
    QTest::newRow("minus then plus") << "<-+>" << QStringList{};
    QTest::newRow("empty brackets") << "<>" << QStringList{};
    QTest::newRow("blank inside") << "< + >" << QStringList{};
    // Only the inner "<++>" matches; the outer brackets are left over.
    QTest::newRow("doubled brackets") << "<<++>>" << QStringList{"++"};
    QTest::newRow("other sign") << "<*>" << QStringList{};
}

void TestCWKeyBase::speedMacroMatches()
{
    QFETCH(QString, text);
    QFETCH(QStringList, runs);

    QStringList found;
    QRegularExpressionMatchIterator it = CWKey::speedMacroRegEx().globalMatch(text);
    while (it.hasNext())
        found << it.next().captured(1);
    QCOMPARE(found, runs);
}

void TestCWKeyBase::removeSpeedMacros_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no macros") << "CQ CQ DE OK1AA K" << "CQ CQ DE OK1AA K";
    // Only the macro is cut, so the blanks on both sides leave two blanks.
    QTest::newRow("blanks on both sides stay") << "CQ <+> DE" << "CQ  DE";
    QTest::newRow("macros at both ends") << "<++>TEST<-->" << "TEST";
    QTest::newRow("not macros stay") << "A <+-> <> B" << "A <+-> <> B";
    QTest::newRow("only a macro") << "<+>" << "";
}

void TestCWKeyBase::removeSpeedMacros()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(CWKey::removeSpeedMacros(text), expected);
}

void TestCWKeyBase::speedMacroClamp_data()
{
    QTest::addColumn<bool>("daemon");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("run");
    QTest::addColumn<int>("expected");

    // The dummy key always starts at 25 WPM.
    QTest::newRow("one plus") << false << 25 << "+" << 30;
    QTest::newRow("two plus") << false << 25 << "++" << 35;
    QTest::newRow("three minus") << false << 25 << "---" << 10;
    QTest::newRow("twenty plus stops at 99") << false << 25 << signs('+', 20) << 99;
    QTest::newRow("thirty minus stops at 5") << false << 25 << signs('-', 30) << 5;
    // A run far beyond the range still ends at 99.
    QTest::newRow("a very long run") << false << 25 << signs('+', 70000) << 99;
    // 7 − 5 = 2, raised to the minimum of 5.
    QTest::newRow("one minus from 7") << true << 7 << "-" << 5;
    QTest::newRow("cwdaemon: twenty plus stops at 60") << true << 25 << signs('+', 20) << 60;
    QTest::newRow("cwdaemon: one plus") << true << 25 << "+" << 30;
}

void TestCWKeyBase::speedMacroClamp()
{
    QFETCH(bool, daemon);
    QFETCH(int, start);
    QFETCH(QString, run);
    QFETCH(int, expected);

    std::unique_ptr<CWKey> key;
    if (daemon)
        key = std::make_unique<CWDaemonKey>(QStringLiteral("127.0.0.1"), 6789, CWKey::IAMBIC_B, start, 0);
    else
        key = std::make_unique<CWDummyKey>();
    QCOMPARE(int(key->applySpeedMacro(run)), expected);
    // The result is the key's speed from now on.
    QCOMPARE(int(key->applySpeedMacro(QStringLiteral("+"))), qMin(expected + 5, int(key->getMaxWPM())));
}

void TestCWKeyBase::keyableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "CQ TEST 5NN" << "CQ TEST 5NN";
    // The ESC is dropped and the "5" after it stays.
    QTest::newRow("escape command") << QString("\x1b" "5") << "5";
    QTest::newRow("tab and line ends") << QString("CQ\tDE\r\n") << "CQDE";
    // fromLatin1 with length 4 keeps the embedded NUL; both NUL and 0x1f are dropped.
    QTest::newRow("NUL and unit separator") << QString::fromLatin1("A\0B\x1f", 4) << "AB";
    QTest::newRow("DEL") << QString("A\x7f" "B") << "AB";
    // The blank and the tilde are the ends of the printable ASCII range and stay.
    QTest::newRow("blank and tilde stay") << " ~" << " ~";
    QTest::newRow("letters above ASCII stay") << QString::fromUtf8("Jürgen") << QString::fromUtf8("Jürgen");
}

void TestCWKeyBase::keyableText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QCOMPARE(CWKey::keyableText(text), expected);
}

void TestCWKeyBase::capabilities_data()
{
    QTest::addColumn<bool>("daemon");
    QTest::addColumn<QList<bool>>("caps");   // stop, echo, rig, speed
    QTest::addColumn<int>("maxWPM");

    // Both keys have a minimum of 5; the dummy's maximum is 99 and cwdaemon's is 60.
    QTest::newRow("dummy") << false << QList<bool>{false, false, false, true} << 99;
    QTest::newRow("cwdaemon") << true << QList<bool>{true, false, false, true} << 60;
}

void TestCWKeyBase::capabilities()
{
    QFETCH(bool, daemon);
    QFETCH(QList<bool>, caps);
    QFETCH(int, maxWPM);

    std::unique_ptr<CWKey> key;
    if (daemon)
        key = std::make_unique<CWDaemonKey>(QStringLiteral("127.0.0.1"), 6789, CWKey::IAMBIC_A, 20, 800);
    else
        key = std::make_unique<CWDummyKey>();
    // Known from construction on, and the same once open.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE((QList<bool>{key->canStopSending(), key->canEchoChar(), key->rigMustConnected(), key->canSetSpeed()}),
                 caps);
        QCOMPARE(int(key->getMinWPM()), 5);
        QCOMPARE(int(key->getMaxWPM()), maxWPM);
        // Opened in the first round so the second round checks the open key; opening an already
        // open key must succeed too.
        QVERIFY(key->open());
    }
    key->close();
}

void TestCWKeyBase::dummyKeyOnlyLogs()
{
    MessageCapture log;
    CWDummyKey key;
    QSignalSpy speed(&key, &CWKey::keyChangedWPMSpeed);
    QSignalSpy error(&key, &CWKey::keyError);

    // Closed: everything succeeds and nothing is logged.
    QVERIFY(key.sendText(QStringLiteral("CQ")));
    QVERIFY(key.setWPM(30));
    QVERIFY(key.immediatelyStop());
    QVERIFY(key.close());
    // Calls on the closed key log nothing except close's own message.
    QCOMPARE(log.messages(QtInfoMsg), QStringList({"Key is Disconnected"}));
    QCOMPARE(speed.count(), 0);

    log.clear();
    QVERIFY(key.open());
    QVERIFY(key.sendText(QStringLiteral("CQ <++> DE")));
    QVERIFY(key.setWPM(33));
    QVERIFY(key.immediatelyStop());
    QVERIFY(key.close());
    const QStringList info = log.messages(QtInfoMsg);
    // Open logs and reports the default speed of 25. Text is logged with its macro cut out ("CQ
    // DE") and emits no speed signal, so only 25 and 33 are reported.
    QCOMPARE(info.size(), 6);
    QCOMPARE(info.at(0), QStringLiteral("Key is Connected"));
    QVERIFY2(info.at(1).contains(QLatin1String("Setting Speed")) && info.at(1).contains(QLatin1String("25")),
             qPrintable(info.at(1)));
    QCOMPARE(info.at(2), QStringLiteral("Sending CQ  DE"));
    QVERIFY2(info.at(3).contains(QLatin1String("Setting Speed")) && info.at(3).contains(QLatin1String("33")),
             qPrintable(info.at(3)));
    QCOMPARE(info.at(4), QStringLiteral("immediately Stop"));
    QCOMPARE(info.at(5), QStringLiteral("Key is Disconnected"));
    QCOMPARE(speed.count(), 2);
    QCOMPARE(speed.at(0).at(0).toInt(), 25);
    QCOMPARE(speed.at(1).at(0).toInt(), 33);
    QCOMPARE(error.count(), 0);
    QVERIFY(key.lastError().isEmpty());
    // setWPM only reports the speed; the macro speed goes on from the default.
    QCOMPARE(int(key.applySpeedMacro(QStringLiteral("+"))), 30);
}

void TestCWKeyBase::serialSendAndWait()
{
    SerialEnd end(m_nearPath, 2000);
    QVERIFY(end.openPort());
    FarEnd far(m_farPath);
    QVERIFY(far.isValid());
    // Drops bytes an earlier test left in the pseudo-terminal.
    far.readAll(20);

    // The command holds a NUL byte, so its length is given explicitly.
    const QByteArray command("\x00\x04\xf1", 3);
    QCOMPARE(end.sendDataAndWait(command), qint64(3));
    QCOMPARE(far.readAll(200), command);

    // writeAsyncData returns the count it queued; waitForBytesWritten pushes the bytes out before
    // the far end reads.
    QCOMPARE(end.writeAsyncData(QByteArray("CQ")), qint64(2));
    QVERIFY(end.port().waitForBytesWritten(2000));
    QCOMPARE(far.readAll(200), QByteArray("CQ"));
}

void TestCWKeyBase::serialReceiveGathersChunks_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("one chunk") << QByteArrayList{"\xf1"} << 0 << QByteArray("\xf1");
    QTest::newRow("three chunks 1 ms apart") << QByteArrayList{"AB", "CD", "EF"} << 1 << QByteArray("ABCDEF");
    QTest::newRow("five single bytes 2 ms apart")
        << QByteArrayList{"1", "2", "3", "4", "5"} << 2 << QByteArray("12345");
    // A 300 ms gap lies outside the gathering window, so only the first chunk is returned.
    QTest::newRow("a chunk 300 ms later is left out") << QByteArrayList{"AB", "CD"} << 300 << QByteArray("AB");
}

void TestCWKeyBase::serialReceiveGathersChunks()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(int, gapMs);
    QFETCH(QByteArray, expected);

    SerialEnd end(m_nearPath, 2000);
    QVERIFY(end.openPort());
    // Shared so the device thread's lambda keeps the far end alive.
    auto far = std::make_shared<FarEnd>(m_farPath);
    QVERIFY(far->isValid());

    // Gaps of a few milliseconds need the writer and socat to be scheduled in time; on a
    // loaded machine one of them may be late, so a mismatch gets two more tries. A driver
    // that does not gather, or gathers too long, fails every time.
    QByteArray data;
    qint64 count = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Drops late bytes of a failed attempt, so they do not mix into the next one.
        end.port().clear();
        // The device answers while the driver's thread waits inside receiveDataAndWait.
        std::thread device([far, chunks, gapMs] {
            ::usleep(50 * 1000);
            for (int i = 0; i < chunks.size(); ++i) {
                if (i > 0)
                    ::usleep(useconds_t(gapMs) * 1000);
                far->write(chunks.at(i));
            }
        });
        data.clear();
        count = end.receiveDataAndWait(data);
        // Joined before the comparison or the next attempt, so two writers never overlap.
        device.join();
        if (data == expected)
            break;
        // Waits out the gap so any late chunk has arrived before the next attempt's clear drops
        // it.
        QTest::qWait(gapMs + 50);
    }

    QCOMPARE(data, expected);
    // The return value is the number of bytes gathered.
    QCOMPARE(count, qint64(expected.size()));
}

void TestCWKeyBase::serialClosedPortIsLeftAlone()
{
    // The port is never opened. All three calls must return -1, leave data untouched and not open
    // the port: the "X" waits unread, and nothing reaches the far end.
    SerialEnd end(m_nearPath, 500);
    FarEnd far(m_farPath);
    QVERIFY(far.isValid());
    far.readAll(20);
    far.write("X");

    QByteArray data("untouched");
    QCOMPARE(end.sendDataAndWait(QByteArray("CQ")), qint64(-1));
    QCOMPARE(end.receiveDataAndWait(data), qint64(-1));
    QCOMPARE(end.writeAsyncData(QByteArray("CQ")), qint64(-1));

    QCOMPARE(data, QByteArray("untouched"));
    QVERIFY(!end.port().isOpen());
    QCOMPARE(end.port().error(), QSerialPort::NoError);
    QCOMPARE(far.readAll(100), QByteArray());
}

void TestCWKeyBase::serialReceiveTimesOut()
{
    SerialEnd end(m_nearPath, 150);
    QVERIFY(end.openPort());
    end.port().clear();

    QByteArray data;
    QElapsedTimer clock;
    clock.start();
    // Nothing is sent, so the wait runs to its limit: -1, at least 100 ms spent, and data left
    // empty.
    QCOMPARE(end.receiveDataAndWait(data), qint64(-1));
    QVERIFY(clock.elapsed() >= 100);
    QVERIFY(data.isEmpty());
}

QTEST_GUILESS_MAIN(TestCWKeyBase)
#include "tst_cwkeybase.moc"
