// The private X displays of the desktop tests leave nothing behind: a test that ends without
// stopping its display (killed, or aborted by its time limit) takes its X server with it, lock
// file and socket removed; a lock whose process has ended is taken over, the dead socket beside
// it removed too, by one start only when several find it at once; a lock that may still be in
// use is never removed, nor a socket a server still answers on.

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include "common/xvfbdisplay.h"

namespace {

// The test program started again with this set to a display number is a test holding a display
// (the first free one from that number on) until it is ended.
const char childVariable[] = "TUVO_XVFB_DISPLAY_CHILD";

// Far above the numbers the desktop tests take (from :100 on) and xvfb-run (from :99 on), so
// that no display of a test running beside this one is touched: the number a run reserves by its
// lock, the one whose lock it writes and removes (a thousand below; never its reserved one, which
// another run starting meanwhile would take while its lock is gone), and the displays its
// children start, ten numbers for each run of this test that runs at once.
constexpr int firstOwnNumber = 6000;
constexpr int firstScratchNumber = 5000;
constexpr int firstChildNumber = 7000;
constexpr int childNumbersPerRun = 10;

QByteArray lockPath(int number)
{
    return "/tmp/.X" + QByteArray::number(number) + "-lock";
}

QByteArray socketPath(int number)
{
    return "/tmp/.X11-unix/X" + QByteArray::number(number);
}

// A socket file where the X server of display number keeps its own: one that a process still
// listens on (the descriptor returned, to be closed by the caller), or one whose process has gone
// (as a killed server leaves it: -1 returned, the file stays). -2 when it cannot be made.
int placeSocket(int number, bool listening)
{
    const QByteArray path = socketPath(number);
    // The folder X servers share, made as they make it when no server has run yet.
    if (::mkdir("/tmp/.X11-unix", 01777) == 0)
        ::chmod("/tmp/.X11-unix", 01777);
    ::unlink(path.constData());
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -2;
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || (listening && ::listen(fd, 1) != 0)) {
        ::close(fd);
        return -2;
    }
    if (listening)
        return fd;
    ::close(fd);
    return -1;
}

QByteArray lockText(qint64 pid)
{
    return QByteArray::number(pid).rightJustified(10, ' ') + '\n';
}

// Puts text into the lock file of display number whole, as X servers write theirs: written
// under another name, then moved (replace) or linked (only where there is none yet).
bool writeLock(int number, const QByteArray &text, bool replace)
{
    QByteArray temporary = "/tmp/.tuvo-xlock-test-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    const QByteArray lock = lockPath(number);
    const bool placed = written
                        && (replace ? ::rename(temporary.constData(), lock.constData()) == 0
                                    : ::link(temporary.constData(), lock.constData()) == 0);
    ::unlink(temporary.constData());
    return placed;
}

// A display number of this test's own: its lock made, naming this process.
int takeOwnNumber()
{
    for (int number = firstOwnNumber; number < firstOwnNumber + 1000; ++number) {
        if (writeLock(number, lockText(::getpid()), false))
            return number;
    }
    return -1;
}

// The pid of a process that has ended (and been reaped).
qint64 endedPid()
{
    QProcess process;
    process.start(QStringLiteral("cat"), {});
    if (!process.waitForStarted(10000))
        return 0;
    const qint64 pid = process.processId();
    process.closeWriteChannel();
    process.waitForFinished(10000);
    return pid;
}

bool processRuns(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// The child: starts a display, says which and the server's pid, and waits to be ended.
int runChild(int argc, char **argv)
{
    // An abort leaves no core file behind.
    const struct rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    QCoreApplication app(argc, argv);
    XvfbDisplay display;
    display.setFirstDisplay(qEnvironmentVariableIntValue(childVariable));
    if (!display.start()) {
        std::printf("failed %s\n", qPrintable(display.errorString()));
        return 1;
    }
    std::printf("%s %lld\n", qPrintable(display.display()), display.serverPid());
    std::fflush(stdout);
    for (;;)
        ::pause();
}

} // namespace

class TestXvfbDisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void staleOrHeld_data();
    void staleOrHeld();
    void oneTakerOfAStaleLock();
    void serverEndsWithTheTest_data();
    void serverEndsWithTheTest();

private:
    int m_number = -1;    // reserved
    int m_scratch = -1;   // the locks written
};

void TestXvfbDisplay::initTestCase()
{
    m_number = takeOwnNumber();
    QVERIFY2(m_number > 0, "no display number of the test's own");
    m_scratch = firstScratchNumber + (m_number - firstOwnNumber);
}

void TestXvfbDisplay::cleanupTestCase()
{
    if (m_number > 0) {
        ::unlink(socketPath(m_scratch).constData());
        ::unlink(lockPath(m_scratch).constData());
        ::unlink(lockPath(m_number).constData());
    }
}

void TestXvfbDisplay::staleOrHeld_data()
{
    QTest::addColumn<QByteArray>("text");   // "ended": the pid of an ended process
    QTest::addColumn<bool>("flocked");      // another start is looking at it
    QTest::addColumn<bool>("served");       // a process listens on the display's socket
    QTest::addColumn<bool>("removed");      // the lock, and the socket unless served

    const qint64 ended = endedPid();
    QVERIFY(ended > 0);
    QTest::newRow("a process that has ended") << lockText(ended) << false << false << true;
    // A server that took the display without a lock (as Xvfb -displayfd does) keeps its socket.
    QTest::newRow("a process that has ended, its display still served") << lockText(ended) << false << true << true;
    QTest::newRow("a process that has ended, another start looking") << lockText(ended) << true << false << false;
    QTest::newRow("this process") << lockText(::getpid()) << false << false << false;
    QTest::newRow("the first process") << lockText(1) << false << false << false;
    // Numbers kill() would take for process groups, or for every process.
    QTest::newRow("pid 0") << lockText(0) << false << false << false;
    QTest::newRow("pid -1") << lockText(-1) << false << false << false;
    QTest::newRow("no number") << QByteArray("    server\n") << false << false << false;
    QTest::newRow("not whole yet") << QByteArray("     ") << false << false << false;
    QTest::newRow("empty") << QByteArray() << false << false << false;
    QTest::newRow("no line end") << QByteArray::number(ended).rightJustified(11, ' ') << false << false << false;
}

void TestXvfbDisplay::staleOrHeld()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, flocked);
    QFETCH(bool, served);
    QFETCH(bool, removed);

    QVERIFY(writeLock(m_scratch, text, true));
    const auto ownAgain = qScopeGuard([this] { QVERIFY(writeLock(m_scratch, lockText(::getpid()), true)); });
    // Every row has a socket beside its lock, as the server the lock names would have left it.
    const int listening = placeSocket(m_scratch, served);
    QVERIFY(listening != -2);
    const auto noSocket = qScopeGuard([this, listening] {
        if (listening >= 0)
            ::close(listening);
        ::unlink(socketPath(m_scratch).constData());
    });
    int looking = -1;
    if (flocked) {
        looking = ::open(lockPath(m_scratch).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(looking >= 0);
        QCOMPARE(::flock(looking, LOCK_EX | LOCK_NB), 0);
    }
    const auto stopLooking = qScopeGuard([looking] {
        if (looking >= 0)
            ::close(looking);
    });

    QCOMPARE(XvfbDisplay::removeStaleLock(m_scratch), removed);
    QCOMPARE(QFile::exists(QString::fromLatin1(lockPath(m_scratch))), !removed);
    QCOMPARE(QFile::exists(QString::fromLatin1(socketPath(m_scratch))), !removed || served);
    // What is never there is never removed.
    if (removed)
        QVERIFY(!XvfbDisplay::removeStaleLock(m_scratch));
}

void TestXvfbDisplay::oneTakerOfAStaleLock()
{
    // Starts that find the same stale lock at the same moment: one takes it over and makes its
    // own; the others leave it alone, the new one above all. Many rounds, so that the takers meet
    // at many points of the take-over.
    constexpr int takers = 8;
    constexpr int rounds = 200;
    const qint64 ended = endedPid();
    QVERIFY(ended > 0);
    const auto ownAgain = qScopeGuard([this] { QVERIFY(writeLock(m_scratch, lockText(::getpid()), true)); });
    for (int round = 0; round < rounds; ++round) {
        QVERIFY(writeLock(m_scratch, lockText(ended), true));
        std::latch ready(takers);
        std::atomic<int> tookOver{0};
        std::atomic<int> madeOwn{0};
        std::vector<std::thread> threads;
        for (int taker = 0; taker < takers; ++taker) {
            threads.emplace_back([&, number = m_scratch] {
                ready.arrive_and_wait();
                if (XvfbDisplay::removeStaleLock(number)) {
                    ++tookOver;
                    if (writeLock(number, lockText(::getpid()), false))
                        ++madeOwn;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QVERIFY2(tookOver.load() == 1, qPrintable(QStringLiteral("round %1: %2 took it over").arg(round).arg(tookOver.load())));
        QVERIFY2(madeOwn.load() == 1, qPrintable(QStringLiteral("round %1").arg(round)));
        QCOMPARE(XvfbDisplay::lockHolder(m_scratch), qint64(::getpid()));
    }
}

void TestXvfbDisplay::serverEndsWithTheTest_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("serverKilledToo");

    QTest::newRow("test killed") << int(SIGKILL) << false;
    QTest::newRow("test aborted by its time limit") << int(SIGABRT) << false;
    QTest::newRow("test ended by a termination signal") << int(SIGTERM) << false;
    // Nothing ends cleanly: the server's lock stays, and is taken over.
    QTest::newRow("test and server killed") << int(SIGKILL) << true;
}

void TestXvfbDisplay::serverEndsWithTheTest()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, serverKilledToo);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Apart from the children of another run of this test, which may take over a stale lock
    // from their first number on.
    const int childNumber = firstChildNumber + (m_number - firstOwnNumber) * childNumbersPerRun;
    environment.insert(QString::fromLatin1(childVariable), QString::number(childNumber));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY2(child.waitForStarted(30000), qPrintable(child.errorString()));
    const auto endChild = qScopeGuard([&child] {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished(10000);
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.state() == QProcess::NotRunning, 120000);
    const QList<QByteArray> said = child.readLine().trimmed().split(' ');
    QVERIFY2(said.size() == 2 && said.first().startsWith(':'), said.join(' ').constData());
    const int number = said.first().mid(1).toInt();
    const qint64 server = said.last().toLongLong();
    QVERIFY(number > 0);
    QVERIFY(processRuns(server));
    QCOMPARE(XvfbDisplay::lockHolder(number), server);
    const QString socket = QString::fromLatin1(socketPath(number));
    QVERIFY(QFile::exists(socket));

    const qint64 childPid = child.processId();
    QVERIFY(childPid > 0);
    QCOMPARE(::kill(pid_t(childPid), signalNumber), 0);
    if (serverKilledToo)
        QCOMPARE(::kill(pid_t(server), SIGKILL), 0);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    // Only a hang outlasts the limit: the server ends as soon as the signal reaches it.
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(server), 60000);
    if (serverKilledToo) {
        QCOMPARE(XvfbDisplay::lockHolder(number), server);
        QVERIFY(QFile::exists(socket));
        QVERIFY(XvfbDisplay::removeStaleLock(number));
    }
    QVERIFY(!QFile::exists(socket));
    QVERIFY(!QFile::exists(QString::fromLatin1(lockPath(number))));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(childVariable))
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestXvfbDisplay test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_xvfbdisplay.moc"
