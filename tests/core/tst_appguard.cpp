// The single-instance guard: in this process, with forked copies that die without releasing it,
// and with copies of the real tuvo program started side by side on one data home or on two.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/appguard.h"
#include "common/formtestsetup.h"
#include "common/processsignal.h"
#include "common/testdatabase.h"
#include "common/tuvoprocess.h"
#include "core/logparam.h"
#include "logformat/contactbackup.h"

namespace {

// What a refused copy logs before it shows "Tuvo is already running".
const QByteArray refusedLine = QByteArrayLiteral("Another copy holds");

// Points the data home of this process at dir for its lifetime.
class DataHome
{
public:
    explicit DataHome(const QString &dir)
        : m_old(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir));
    }
    ~DataHome() { qputenv("XDG_DATA_HOME", m_old); }
    DataHome(const DataHome &) = delete;
    DataHome &operator=(const DataHome &) = delete;

private:
    QByteArray m_old;
};

// A copy of the real program, offscreen, in the isolated environment of root with its own data
// home and temporary directory.
class TuvoCopy
{
public:
    TuvoCopy(const QTemporaryDir &root, const QString &dataHome, const QString &tmpDir,
             const QStringList &args = {})
    {
        QProcessEnvironment environment = isolatedTuvoEnvironment(root);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        environment.insert(QStringLiteral("TMPDIR"), tmpDir);
        m_process.setProcessEnvironment(environment);
        m_process.start(qEnvironmentVariable("TUVO_BINARY"), args);
    }
    ~TuvoCopy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    TuvoCopy(const TuvoCopy &) = delete;
    TuvoCopy &operator=(const TuvoCopy &) = delete;

    // Waits until the main window has been painted, or the copy was refused, or it ended.
    // True for a painted window.
    bool waitForStart(int timeoutMs = 120000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired() && !painted() && !refused() && m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(100);
        return painted();
    }

    bool painted() { return (m_output += m_process.readAllStandardOutput()).contains(tuvoPaintedLine); }
    bool refused() { return errors().contains(refusedLine); }
    QByteArray errors() { return m_errors += m_process.readAllStandardError(); }

    // Ends the copy with a termination signal, as a session logout does; its exit code, or -1
    // when it did not end normally within 30 s.
    int terminate()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(30000) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        errors();
        return m_process.exitCode();
    }

    void killHard()
    {
        signalProcess(m_process.processId(), SIGKILL);
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

// Where copies of the program run: root holds their homes, home the data home with the log
// and tmp their temporary directory.
struct CopyPlace
{
    QTemporaryDir root;
    QString home;
    QString tmp;
};

} // namespace

class TestAppGuard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void keyHashes_data();
    void keyHashes();
    void secondGuardIsRefusedUntilRelease();
    void guardThatNeverHeldOnlyReleases();
    void deadCopyDoesNotBlock();
    void lockFollowsTheDataHome();
    void lockFileThatCannotBeOpened_data();
    void lockFileThatCannotBeOpened();
    void startedProgramsDoNotInheritTheLock();

    void copiesSideBySide_data();
    void copiesSideBySide();
    void killedCopyDoesNotBlockTheNextStart();
    void startWritesNoEntryTrace();

private:
    // A data home below dir holding a copy of the prepared log; its path.
    QString dataHomeWithLog(const QTemporaryDir &dir, const QString &name);
    // One data home with the prepared log and one temporary directory below place.root.
    bool prepare(CopyPlace &place);

    QTemporaryDir m_templateDir;
    QString m_templateLog;
};

void TestAppGuard::initTestCase()
{
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    // The real copies take the log of their data home: this process's names give it the same
    // place.
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));

    // A log that starts straight to the main window: a station, no list addresses (nothing is
    // downloaded) and today's backup written.
    TestDatabase database;
    QVERIFY(database.isValid());
    FormTestSetup::useHomeStation();
    for (const char *key : {"LOV/cty_url", "LOV/clublogcty_url", "LOV/sat_url", "LOV/sotasummits_url",
                            "LOV/wwffdirectory_url", "LOV/iota_url", "LOV/pota_url", "LOV/membershipcontent_url"})
        QVERIFY(LogParam::setLOVSourceUrl(QString::fromLatin1(key), QString()));
    QVERIFY(ContactBackup::backupAllQSOsToADX(true));
    database.close();
    QVERIFY(m_templateDir.isValid());
    m_templateLog = m_templateDir.filePath(QStringLiteral("tuvo.db"));
    QVERIFY(QFile::copy(database.dbPath(), m_templateLog));
}

QString TestAppGuard::dataHomeWithLog(const QTemporaryDir &dir, const QString &name)
{
    const QString home = dir.filePath(name);
    const QString logDir = home + QStringLiteral("/vivodada/Tuvo");
    if (!QDir().mkpath(logDir) || !QFile::copy(m_templateLog, logDir + QStringLiteral("/tuvo.db")))
        return QString();
    return home;
}

bool TestAppGuard::prepare(CopyPlace &place)
{
    place.home = dataHomeWithLog(place.root, QStringLiteral("data"));
    place.tmp = place.root.filePath(QStringLiteral("tmp"));
    return place.root.isValid() && !place.home.isEmpty() && QDir().mkpath(place.tmp);
}

void TestAppGuard::keyHashes_data()
{
    QTest::addColumn<QString>("salt");
    QTest::addColumn<QString>("expected");
    QTest::newRow("semaphore") << "_memLockKey" << "81d06ae80bb7e8028be410e89d1d26e948d8c21e";
    QTest::newRow("segment") << "_sharedmemKey" << "05d25d882791bc6dafadc22c99b4dd588e8e26e2";
}

void TestAppGuard::keyHashes()
{
    QFETCH(QString, salt);
    QFETCH(QString, expected);
    QCOMPARE(AppGuard::generateKeyHash(QStringLiteral("Tuvo"), salt), expected);
}

void TestAppGuard::secondGuardIsRefusedUntilRelease()
{
    const QString key = QStringLiteral("TuvoGuardTest");
    AppGuard first(key);
    QVERIFY(first.tryToRun());
    QVERIFY(!first.isAnotherRunning());

    {
        AppGuard second(key);
        QVERIFY(second.isAnotherRunning());
        QVERIFY(!second.tryToRun());
    }
    // The refused guard's check must not have taken the lock from the first.
    {
        AppGuard third(key);
        QVERIFY(!third.tryToRun());
    }

    first.release();
    AppGuard fourth(key);
    QVERIFY(!fourth.isAnotherRunning());
    QVERIFY(fourth.tryToRun());
}

void TestAppGuard::guardThatNeverHeldOnlyReleases()
{
    const QString key = QStringLiteral("TuvoGuardIdle");
    {
        AppGuard idle(key);
        idle.release();
    }
    AppGuard next(key);
    QVERIFY(next.tryToRun());
}

// A copy that ends without releasing the guard, as a killed one does, never blocks the next; the
// next still refuses a second copy. A cleaned temporary directory does not matter either way.
void TestAppGuard::deadCopyDoesNotBlock()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.path().toLocal8Bit());
    const auto restore = qScopeGuard([&oldTmp] { qputenv("TMPDIR", oldTmp); });
    const QString key = QStringLiteral("TuvoGuardDeadCopy");

    for (int round = 0; round < 3; ++round) {
        const pid_t copy = fork();
        if (copy == 0) {
            AppGuard dying(key);
            _exit(dying.tryToRun() ? 0 : 1);   // ends without releasing, like a killed copy
        }
        QVERIFY(copy > 0);
        int status = 0;
        QCOMPARE(waitpid(copy, &status, 0), copy);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);

        const QDir dir(tmp.path());
        for (const QString &file : dir.entryList(QDir::Files))
            QVERIFY(QFile::remove(dir.filePath(file)));

        AppGuard next(key);
        QVERIFY2(next.tryToRun(), qPrintable(QStringLiteral("round %1").arg(round)));
        AppGuard second(key);
        QVERIFY(!second.tryToRun());
        next.release();
    }
}

// One lock for each data home, whatever the temporary directory says.
void TestAppGuard::lockFollowsTheDataHome()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString key = QStringLiteral("TuvoGuardHomes");

    std::unique_ptr<AppGuard> first;
    {
        DataHome home(dir.filePath(QStringLiteral("a")));
        first = std::make_unique<AppGuard>(key);
        QVERIFY(first->tryToRun());
        QCOMPARE(AppGuard::lockFilePath(key), dir.filePath(QStringLiteral("a/vivodada/TuvoGuardHomes.lock")));
    }
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a/vivodada/TuvoGuardHomes.lock"))));

    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("othertmp"))));
    const auto restore = qScopeGuard([&oldTmp] { qputenv("TMPDIR", oldTmp); });
    {
        DataHome home(dir.filePath(QStringLiteral("a")));
        AppGuard sameHome(key);
        QVERIFY(sameHome.isAnotherRunning());
        QVERIFY(!sameHome.tryToRun());
    }
    {
        DataHome home(dir.filePath(QStringLiteral("b")));
        AppGuard otherHome(key);
        QVERIFY(!otherHome.isAnotherRunning());
        QVERIFY(otherHome.tryToRun());
    }
}

void TestAppGuard::lockFileThatCannotBeOpened_data()
{
    // What stands where the lock file or its folder goes.
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("error");
    // The file is the cause (it is there but refused), not its folder.
    QTest::addColumn<bool>("fileRefused");

    QTest::newRow("lock file of another account") << "foreign file" << "Permission denied" << true;
    QTest::newRow("a folder in the lock file's place") << "folder" << "Is a directory" << true;
    QTest::newRow("folder not writable, no lock file") << "closed folder" << "Permission denied" << false;
    QTest::newRow("a file in the folder's place") << "file as folder" << "Not a directory" << false;
}

// As root, which may open any file, the guard looks at the files as "nobody" (file access only)
// and the files belong to root; as another account a file or folder without permissions does.
void TestAppGuard::lockFileThatCannotBeOpened()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, error);
    QFETCH(bool, fileRefused);

    // Below /tmp, which "nobody" may enter, rather than the test's private temporary folder.
    QTemporaryDir dir(QStringLiteral("/tmp/tst_appguard-XXXXXX"));
    QVERIFY(dir.isValid());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    const QString key = QStringLiteral("TuvoGuardRefused");
    const QString org = dir.filePath(QStringLiteral("vivodada"));
    const QString lockFile = org + QStringLiteral("/TuvoGuardRefused.lock");
    const bool root = ::geteuid() == 0;

    if (obstacle == QLatin1String("file as folder")) {
        QFile file(org);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(org));
        // Others may write in the folder unless it is the obstacle itself.
        QVERIFY(::chmod(QFile::encodeName(org).constData(), obstacle == QLatin1String("closed folder")
                                                                ? (root ? 0755 : 0555)
                                                                : 0777)
                == 0);
    }
    if (obstacle == QLatin1String("foreign file")) {
        QFile file(lockFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(::chmod(QFile::encodeName(lockFile).constData(), root ? 0600 : 0) == 0);
    } else if (obstacle == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(lockFile));
    }
    const auto reopen = qScopeGuard([&org] { ::chmod(QFile::encodeName(org).constData(), 0755); });

    DataHome home(dir.path());
    QCOMPARE(AppGuard::lockFilePath(key), lockFile);
    AppGuard guard(key);
    if (root)
        ::setfsuid(65534);
    const bool ran = guard.tryToRun();
    const bool anotherRunning = guard.isAnotherRunning();
    if (root)
        ::setfsuid(0);
    QVERIFY(!ran);
    QVERIFY(!anotherRunning);
    QCOMPARE(guard.errorString(), error);
    QCOMPARE(guard.lockFileRefused(), fileRefused);
    QCOMPARE(guard.lockFile(), lockFile);
    QCOMPARE(guard.lockDirectory(), org);
}

// A program the running copy starts (rigctld, the copy that takes over after a database
// import) must not keep the lock once the copy has gone.
void TestAppGuard::startedProgramsDoNotInheritTheLock()
{
    const QString key = QStringLiteral("TuvoGuardChild");
    auto holder = std::make_unique<AppGuard>(key);
    QVERIFY(holder->tryToRun());

    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(child.waitForStarted());
    const auto stopChild = qScopeGuard([&child] {
        child.kill();
        child.waitForFinished();
    });

    holder.reset();
    AppGuard next(key);
    QVERIFY(next.tryToRun());
    QCOMPARE(child.state(), QProcess::Running);
}

// Two copies of the real program at once: on one data home the second is refused, whatever its
// temporary directory or namespace; on another data home (another user, a test's own home) it
// starts.
void TestAppGuard::copiesSideBySide_data()
{
    QTest::addColumn<bool>("sameDataHome");
    QTest::addColumn<bool>("sameTmpDir");
    QTest::addColumn<bool>("emptyTmpDirMeanwhile");
    QTest::addColumn<QStringList>("secondArgs");
    QTest::addColumn<bool>("refused");

    const QStringList none;
    const QStringList otherNamespace{QStringLiteral("--namespace"), QStringLiteral("other")};
    QTest::newRow("same data home, same temporary directory") << true << true << false << none << true;
    QTest::newRow("same data home, another temporary directory") << true << false << false << none << true;
    QTest::newRow("same data home, temporary directory cleaned meanwhile") << true << true << true << none << true;
    QTest::newRow("same data home, another namespace") << true << false << false << otherNamespace << true;
    QTest::newRow("another data home, same temporary directory") << false << true << false << none << false;
    QTest::newRow("another data home, another temporary directory") << false << false << false << none << false;
}

void TestAppGuard::copiesSideBySide()
{
    QFETCH(bool, sameDataHome);
    QFETCH(bool, sameTmpDir);
    QFETCH(bool, emptyTmpDirMeanwhile);
    QFETCH(QStringList, secondArgs);
    QFETCH(bool, refused);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString homeA = dataHomeWithLog(root, QStringLiteral("data-a"));
    const QString homeB = sameDataHome ? homeA : dataHomeWithLog(root, QStringLiteral("data-b"));
    QVERIFY(!homeA.isEmpty() && !homeB.isEmpty());
    const QString tmpA = root.filePath(QStringLiteral("tmp-a"));
    const QString tmpB = sameTmpDir ? tmpA : root.filePath(QStringLiteral("tmp-b"));
    QVERIFY(QDir().mkpath(tmpA) && QDir().mkpath(tmpB));

    TuvoCopy first(root, homeA, tmpA);
    QVERIFY2(first.waitForStart(), first.errors().right(3000).constData());
    if (emptyTmpDirMeanwhile)
        QVERIFY(QDir(tmpA).removeRecursively() && QDir().mkpath(tmpA));

    TuvoCopy second(root, homeB, tmpB, secondArgs);
    const bool started = second.waitForStart();
    if (refused) {
        QVERIFY2(!started, "a second copy started on the same data home");
        QVERIFY2(second.refused(), second.errors().right(3000).constData());
        // It was waiting with "Tuvo is already running"; the signal closes that box.
        QCOMPARE(second.terminate(), 1);
    } else {
        QVERIFY2(started, second.errors().right(3000).constData());
        QVERIFY(!second.refused());
        QCOMPARE(second.terminate(), 0);
    }
    // The first kept running all along, undisturbed.
    QVERIFY(!first.refused());
    QCOMPARE(first.terminate(), 0);
}

void TestAppGuard::killedCopyDoesNotBlockTheNextStart()
{
    CopyPlace place;
    QVERIFY(prepare(place));

    for (int round = 0; round < 2; ++round) {
        TuvoCopy killed(place.root, place.home, place.tmp);
        QVERIFY2(killed.waitForStart(), killed.errors().right(3000).constData());
        killed.killHard();
    }

    TuvoCopy next(place.root, place.home, place.tmp);
    QVERIFY2(next.waitForStart(), next.errors().right(3000).constData());
    QVERIFY(!next.refused());
    QCOMPARE(next.terminate(), 0);
}

// Every line a start writes to standard error has passed the message handler and the default
// rules: no entry trace slips out before them.
void TestAppGuard::startWritesNoEntryTrace()
{
    CopyPlace place;
    QVERIFY(prepare(place));

    TuvoCopy copy(place.root, place.home, place.tmp);
    QVERIFY2(copy.waitForStart(), copy.errors().right(3000).constData());
    QCOMPARE(copy.terminate(), 0);
    const QByteArray errors = copy.errors();
    QVERIFY2(!errors.contains(".function.entered"), errors.left(3000).constData());
    QVERIFY2(!errors.contains(".function.parameters"), errors.left(3000).constData());
}

QTEST_GUILESS_MAIN(TestAppGuard)
#include "tst_appguard.moc"
