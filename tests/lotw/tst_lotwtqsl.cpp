// LoTW's TQSL side: finding TQSL and reading its version and station locations, and the
// uploader that hands a batch to TQSL and turns its end into exactly one outcome. A small stub
// script plays TQSL's command line (exit codes, output, a crash, no end at all); where the real
// TQSL is installed it runs too, under an X server of its own.

#include <memory>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "common/logrecorder.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/xvfbdisplay.h"
#include "core/logparam.h"
#include "service/lotw/lotwbase.h"
#include "service/lotw/lotwuploader.h"

namespace {

// Folder of the stub script, fixed at build time; usePath puts it first in PATH, so a search is
// expected to find kStubDir + "/tqsl".
const QString kStubDir = QStringLiteral(TUVO_LOTW_STUB_DIR);

// Signal 0 only checks that the process exists and may be signalled. Ids of zero or below are
// refused first, because kill() with 0 or a negative id would address a whole process group. That
// way the 0 that tqslProcessId gives after an abort reads as dead.
bool processAlive(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Reads one of the files the stub writes into the work folder (args, pid). A file that cannot be
// opened gives an empty list, so callers' value(0) yields an empty string that they check.
QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the piece after a trailing newline: "-d\n-q\n" gives {"-d", "-q"}.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// QTest runs the private slots in declaration order, with init and cleanup around each one. They
// share a test database holding two contacts, a recorder of log lines, a work folder where the
// stub leaves its traces, and process environment variables that steer both the stub and the PATH
// search.
class TestLotwTqsl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void findTQSLPath();
    void version_data();
    void version();
    void realTqslVersion();

    void stationLocations_data();
    void stationLocations();
    void stationDataInHome();

    void uploadArguments_data();
    void uploadArguments();
    void uploadFile();
    void exitCodes_data();
    void exitCodes();
    void crashGivesOneOutcome();
    void missingProgram();
    void autoDetectedPath_data();
    void autoDetectedPath();
    void abortKillsTqsl();
    void destroyingKillsTqsl();
    void timeLimit();

    void realTqslUpload_data();
    void realTqslUpload();
    void realTqslAbortAtDialog();

private:
    // Puts the stub (or nothing) first in PATH.
    void usePath(bool withStub);
    // The mode goes to the stub in TQSL_STUB_MODE; the tests use an exit code as text, "hang" or
    // "crash". An empty output unsets TQSL_STUB_OUTPUT, so text from an earlier call cannot leak
    // into the next run.
    void setStub(const QByteArray &mode, const QByteArray &output = {});
    // Runs one upload and waits for its outcome.
    QString upload(LotwUploader &uploader, const QString &location = QString(), bool *finished = nullptr);
    // Every contact row, ordered by id, as the records uploadQSOList takes.
    QList<QSqlRecord> contacts();
    // An X server for the real TQSL; false when TQSL or Xvfb is missing.
    bool startRealTqslDisplay();

    // Owned, so the test database lives for the whole run and goes when the test object does.
    std::unique_ptr<TestDatabase> m_db;
    // Collects log lines so tests can search them by category and text; init clears it before each
    // test.
    std::unique_ptr<LogRecorder> m_log;
    // Its path is handed to the stub as TQSL_STUB_DIR. The stub leaves args, pid and upload.adi
    // there, and cleanup removes them.
    QTemporaryDir m_work;
    // PATH as the run began, kept so usePath can rebuild it and the real-TQSL tests can restore
    // it.
    QByteArray m_systemPath;
    // An installed tqsl, or empty; looked up in initTestCase before any usePath call strips such
    // folders from PATH.
    QString m_realTqsl;
    // Started at most once per run, by startRealTqslDisplay.
    XvfbDisplay m_xvfb;
};

// Runs once before every test and before the first init, so m_realTqsl still sees the unchanged
// PATH.
void TestLotwTqsl::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(m_work.isValid());
    m_log = std::make_unique<LogRecorder>();
    m_systemPath = qgetenv("PATH");
    m_realTqsl = QStandardPaths::findExecutable(QStringLiteral("tqsl"));
    qputenv("TQSL_STUB_DIR", m_work.path().toLocal8Bit());
    // Thirty minutes as the default run limit; timeLimit shortens it and cleanup restores this
    // value.
    LotwUploader::setRunTimeLimitMs(30 * 60 * 1000);

    // The first contact fills all sixteen uploaded columns plus name, comment, qsl_rcvd and
    // gridsquare, which uploadFile expects to stay out of the ADIF. The second leaves most
    // optional columns NULL.
    QSqlQuery query;
    QVERIFY2(query.exec(QStringLiteral(
                 "INSERT INTO contacts (callsign, freq, band, freq_rx, mode, submode, start_time, prop_mode, sat_name, "
                 "station_callsign, operator, rst_sent, rst_rcvd, my_state, my_cnty, my_vucc_grids, name, comment, "
                 "qsl_rcvd, gridsquare) VALUES "
                 "('DL1ABC', 14.074, '20m', 14.075, 'MFSK', 'FT4', '2024-05-01T12:34:56Z', 'SAT', 'QO-100', "
                 "'OK1TST', 'OK1OPR', '-10', '-12', 'ST', 'CNTY', 'JO70,JO71', 'Hans', 'secret note', 'Y', 'JO62'), "
                 "('W1AW', 7.020, '40m', NULL, 'CW', NULL, '2024-05-02T01:02:03Z', NULL, NULL, "
                 "'OK1TST', NULL, '599', '579', NULL, NULL, NULL, 'Hiram', NULL, 'N', 'FN31')")),
             qPrintable(query.lastError().text()));
}

// Each test starts with the stub first in PATH, a stub that exits with 0, and an empty stored
// path, so the code under test has to search PATH for itself.
void TestLotwTqsl::init()
{
    usePath(true);
    setStub("0");
    QVERIFY(LogParam::setLotwTQSLPath(QString()));
    // The stub answers: the limit only catches a hang.
    LotwBase::setTQSLVersionTimeoutMs(30000);
    // Matches in later checks then come only from the current test.
    m_log->clear();
}

// The variables removed here are set only by some tests or rows. Deleting the stub's files matters
// because several tests wait for the pid file to appear, and a stale one would end that wait
// before the new stub has started.
void TestLotwTqsl::cleanup()
{
    LotwUploader::setRunTimeLimitMs(30 * 60 * 1000);
    qunsetenv("TQSL_STUB_VERSION");
    qunsetenv("TQSL_STUB_OUTPUT");
    QFile::remove(m_work.filePath(QStringLiteral("args")));
    QFile::remove(m_work.filePath(QStringLiteral("upload.adi")));
    QFile::remove(m_work.filePath(QStringLiteral("pid")));
}

// Example: PATH "/usr/local/bin:/usr/bin:/bin", with a tqsl in /usr/bin, becomes "<stub
// dir>:/usr/local/bin:/bin" with the stub, or "/usr/local/bin:/bin" without it.
void TestLotwTqsl::usePath(bool withStub)
{
    // The system's folders stay (the stub is a shell script), but no other TQSL may be found.
    QStringList folders;
    if (withStub)
        folders << kStubDir;
    for (const QString &folder : QString::fromLocal8Bit(m_systemPath).split(QLatin1Char(':'))) {
        if (!QFileInfo::exists(folder + QStringLiteral("/tqsl")))
            folders << folder;
    }
    // Changes the environment of the test process itself; children started afterwards inherit it.
    qputenv("PATH", folders.join(QLatin1Char(':')).toLocal8Bit());
}

void TestLotwTqsl::setStub(const QByteArray &mode, const QByteArray &output)
{
    qputenv("TQSL_STUB_MODE", mode);
    if (output.isEmpty())
        qunsetenv("TQSL_STUB_OUTPUT");
    else
        qputenv("TQSL_STUB_OUTPUT", output);
}

// Returns an empty string on success and the error text on uploadError. Otherwise it returns a
// short description of what went wrong with the signals, so a failed QCOMPARE shows the reason.
// *finished is written only when exactly one outcome arrived.
QString TestLotwTqsl::upload(LotwUploader &uploader, const QString &location, bool *finished)
{
    QSignalSpy done(&uploader, &LotwUploader::uploadFinished);
    QSignalSpy failed(&uploader, &LotwUploader::uploadError);
    QVariantMap params;
    // Only a null location leaves the key out. An empty or blank string is still passed, which the
    // uploadArguments rows rely on to tell these cases apart.
    if (!location.isNull())
        params.insert(QStringLiteral("tqsl_location"), location);
    uploader.uploadQSOList(contacts(), params);
    // Nothing is reported before the call returns.
    if (done.count() + failed.count() != 0)
        return QStringLiteral("reported during the call");
    // The limit only catches a hang: the real TQSL may take seconds.
    if (!QTest::qWaitFor([&] { return done.count() + failed.count() > 0; }, 60000))
        return QStringLiteral("no outcome");
    // A second signal of the same run would arrive at once.
    QTest::qWait(100);
    if (done.count() + failed.count() != 1)
        return QStringLiteral("%1 outcomes").arg(done.count() + failed.count());
    if (finished)
        *finished = done.count() == 1;
    // failed.first().first() is the first argument of the first uploadError emission, the message.
    return failed.isEmpty() ? QString() : failed.first().first().toString();
}

QList<QSqlRecord> TestLotwTqsl::contacts()
{
    QList<QSqlRecord> records;
    // Uses the default connection, the one the test database set up.
    QSqlQuery query(QStringLiteral("SELECT * FROM contacts ORDER BY id"));
    while (query.next())
        records.append(query.record());
    return records;
}

// With the stub first in PATH the search must return the stub and log where it found it. With no
// folder left that holds a tqsl, it must return empty and log a warning.
void TestLotwTqsl::findTQSLPath()
{
    QCOMPARE(LotwBase::findTQSLPath(), kStubDir + QStringLiteral("/tqsl"));
    QVERIFY(!m_log->matching(QStringLiteral("tuvo.core.lotw.runtime"), QStringLiteral("Found TQSL in PATH:")).isEmpty());

    usePath(false);
    m_log->clear();
    QCOMPARE(LotwBase::findTQSLPath(), QString());
    const auto warnings = m_log->matching(QStringLiteral("tuvo.core.lotw.runtime"), QStringLiteral("TQSL not found"));
    QVERIFY(!warnings.isEmpty());
}

// stubInPath is true only for the blank-path row, where getTQSLVersion is expected to search PATH
// itself. The other stub rows name the stub by its full path.
void TestLotwTqsl::version_data()
{
    QTest::addColumn<bool>("stubInPath");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("outcome");   // TQSLVersion::Outcome

    using Outcome = TQSLVersion::Outcome;
    const int found = int(Outcome::Found);
    const int notTqsl = int(Outcome::NotTQSL);
    const QString stub = kStubDir + QStringLiteral("/tqsl");
    // The number must follow "TQSL" and "Version" across runs of spaces and tabs, with lines
    // before and after ignored: the output gives 2, 7, 3.
    QTest::newRow("version amid other text")
        << false << stub << QByteArray("0") << QByteArray("Gtk-Message: hello\nTQSL   Version\t2.7.3 [v2.7.3]\nbye")
        << QList<int>{2, 7, 3} << found;
    QTest::newRow("many digits") << false << stub << QByteArray("0") << QByteArray("TQSL Version 12.345.6789")
                                 << QList<int>{12, 345, 6789} << found;
    // Three numbers are required; "2.7" counts as not TQSL and leaves all three parts at -1.
    QTest::newRow("two numbers only") << false << stub << QByteArray("0") << QByteArray("TQSL Version 2.7")
                                      << QList<int>{-1, -1, -1} << notTqsl;
    // The words are matched with case, so lower case is not TQSL.
    QTest::newRow("lower-case word") << false << stub << QByteArray("0") << QByteArray("tqsl version 2.7.3")
                                     << QList<int>{-1, -1, -1} << notTqsl;
    QTest::newRow("no end within the limit") << false << stub << QByteArray("hang") << QByteArray()
                                             << QList<int>{-1, -1, -1} << int(Outcome::NoAnswer);
    QTest::newRow("blank setting searches itself") << true << QStringLiteral("   ") << QByteArray("0")
                                                   << QByteArray("TQSL Version 2.6.5 [unknown]") << QList<int>{2, 6, 5} << found;
    // An empty path with no tqsl anywhere in PATH.
    QTest::newRow("nothing to find") << false << QString() << QByteArray("0") << QByteArray() << QList<int>{-1, -1, -1} << int(Outcome::NotFound);
    // A path naming a file that does not exist gives NotFound. The next row, an existing file that
    // is no program, gives NotTQSL instead.
    QTest::newRow("missing program") << false << m_work.filePath(QStringLiteral("none/tqsl")) << QByteArray("0")
                                     << QByteArray() << QList<int>{-1, -1, -1} << int(Outcome::NotFound);
    QTest::newRow("a file that is no program") << false << m_work.filePath(QStringLiteral("plain.txt"))
                                               << QByteArray("0") << QByteArray() << QList<int>{-1, -1, -1}
                                               << notTqsl;
}

void TestLotwTqsl::version()
{
    QFETCH(bool, stubInPath);
    QFETCH(QString, path);
    QFETCH(QByteArray, mode);
    QFETCH(QByteArray, output);
    QFETCH(QList<int>, expected);
    QFETCH(int, outcome);

    // The plain file is written here because only this row needs it; it is never marked
    // executable.
    if (path.endsWith(QStringLiteral("plain.txt"))) {
        QFile plain(path);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QVERIFY(plain.write("not a program\n") > 0);
    }
    usePath(stubInPath);
    setStub(mode);
    // The version text reaches the stub in TQSL_STUB_VERSION, apart from the upload output in
    // TQSL_STUB_OUTPUT.
    if (!output.isEmpty())
        qputenv("TQSL_STUB_VERSION", output);
    // A program that ends is read whenever it ends (the limit only catches a hang); one that
    // never ends is given up at the limit.
    const bool hangs = mode == "hang";
    // Three seconds keeps the hanging row short. The others get sixty seconds, long enough not to
    // cut off a slow but working start.
    const int limitMs = hangs ? 3000 : 60000;
    LotwBase::setTQSLVersionTimeoutMs(limitMs);

    QElapsedTimer timer;
    timer.start();
    const TQSLVersion version = LotwBase::getTQSLVersion(path);
    const qint64 tookMs = timer.elapsed();
    QCOMPARE((QList<int>{version.major, version.minor, version.patch}), expected);
    QCOMPARE(int(version.outcome), outcome);
    // For a 3000 ms limit the call must take at least 3000 ms and under 30000 ms: it waited for
    // the limit but did not hang on.
    if (hangs)
        QVERIFY2(tookMs >= limitMs && tookMs < 10 * limitMs, qPrintable(QString::number(tookMs)));

    if (hangs) {
        // The process object is gone, and with it the program.
        QTest::qWait(50);
        // The stub writes its own process id there once it runs.
        const QString pid = lines(m_work.filePath(QStringLiteral("pid"))).value(0);
        QVERIFY(!pid.isEmpty());
        // Retried, since the end of the process may become visible only shortly after the call
        // returns.
        QTRY_VERIFY(!processAlive(pid.toLongLong()));
        QVERIFY(!m_log->matching(QStringLiteral("tuvo.core.lotw.runtime"), QStringLiteral("tqsl --version timed out")).isEmpty());
    } else if (stubInPath || path == kStubDir + QStringLiteral("/tqsl")) {
        QCOMPARE(lines(m_work.filePath(QStringLiteral("args"))), QStringList{QStringLiteral("--version")});
    }
}

// Needs both the installed TQSL and an Xvfb program. A server that is already running is reused,
// so DISPLAY is set only once.
bool TestLotwTqsl::startRealTqslDisplay()
{
    if (m_realTqsl.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return false;
    // A display of its own, locked as X servers lock one, so no other test's server takes it.
    if (!m_xvfb.isRunning()) {
        if (!m_xvfb.start())
            return false;
        // Later child processes, TQSL among them, inherit this display.
        qputenv("DISPLAY", m_xvfb.display().toLatin1());
    }
    return true;
}

void TestLotwTqsl::realTqslVersion()
{
    if (m_realTqsl.isEmpty())
        QSKIP("TQSL is not installed");
    // Restores the original PATH so the installed TQSL is the one a search would find.
    qputenv("PATH", m_systemPath);
    // The limit only catches a hang.
    LotwBase::setTQSLVersionTimeoutMs(60000);

    // Without a display TQSL cannot start its toolkit.
    qunsetenv("DISPLAY");
    TQSLVersion version = LotwBase::getTQSLVersion(m_realTqsl);
    // Without an X display TQSL gives no readable version, so all three parts stay -1.
    QCOMPARE((QList<int>{version.major, version.minor, version.patch}), (QList<int>{-1, -1, -1}));

    QVERIFY(startRealTqslDisplay());
    // The first start on the new display may differ: the version is read from the second.
    LotwBase::getTQSLVersion(m_realTqsl);
    version = LotwBase::getTQSLVersion(m_realTqsl);
    // The test expects the installed TQSL to report 2.6.5.
    QCOMPARE((QList<int>{version.major, version.minor, version.patch}), (QList<int>{2, 6, 5}));
}

// Each expected entry joins name, callsign and gridsquare with '|', in the order the file lists
// them.
void TestLotwTqsl::stationLocations_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("expected");   // name|callsign|gridsquare

    QTest::newRow("two in file order") << "two-locations.xml"
                                       << QStringList{"Home|OK1ABC|JO70", "Portable|OK1ABC/P|JN79"};
    QTest::newRow("missing or empty name skipped") << "unnamed.xml" << QStringList{"Kept|OK1KEPT|JO60"};
    QTest::newRow("CALL outside StationData ignored") << "call-outside.xml" << QStringList{"Home|OK1ABC|JO70"};
    QTest::newRow("element names in any case") << "any-case.xml"
                                               << QStringList{"Lower|OK1LOW|JO70", "Upper|OK1UP|JN89"};
    QTest::newRow("XML error keeps the locations before it") << "xml-error.xml" << QStringList{"First|OK1FIRST|JO70"};
    // A missing file gives an empty list.
    QTest::newRow("missing file") << "no-such-file.xml" << QStringList{};
}

void TestLotwTqsl::stationLocations()
{
    QFETCH(QString, file);
    QFETCH(QStringList, expected);

    // TUVO_TEST_DATA_DIR is set at build time; the XML files live in its tqsl folder.
    const QString path = QStringLiteral(TUVO_TEST_DATA_DIR "/tqsl/") + file;
    QStringList got;
    for (const TQSLStationLocation &location : LotwBase::readTQSLStationLocations(path))
        got << QStringList{location.name, location.callsign, location.gridsquare}.join(QLatin1Char('|'));
    QCOMPARE(got, expected);
}

// TQSL's station_data is expected in ~/.tqsl. Without it, both the path and the list of locations
// are empty.
void TestLotwTqsl::stationDataInHome()
{
    // Runs in a throwaway home.
    const QString tqslDir = QDir::homePath() + QStringLiteral("/.tqsl");
    // Also needed because QFile::copy below does not overwrite an existing file.
    QFile::remove(tqslDir + QStringLiteral("/station_data"));
    QCOMPARE(LotwBase::getTQSLStationDataPath(), QString());
    QVERIFY(LotwBase::getTQSLStationLocations().isEmpty());

    QVERIFY(QDir().mkpath(tqslDir));
    QVERIFY(QFile::copy(QStringLiteral(TUVO_TEST_DATA_DIR "/tqsl/station_data"), tqslDir + QStringLiteral("/station_data")));
    QCOMPARE(LotwBase::getTQSLStationDataPath(), tqslDir + QStringLiteral("/station_data"));
    const QList<TQSLStationLocation> locations = LotwBase::getTQSLStationLocations();
    QCOMPARE(locations.size(), 1);
    QCOMPARE(locations.first().name, QStringLiteral("Home"));
    QCOMPARE(locations.first().callsign, QStringLiteral("OK1TST"));
}

// tail holds the arguments expected after the file path. A blank location adds nothing; "  Home
// QTH " is trimmed and passed after -l as one argument, spaces inside kept.
void TestLotwTqsl::uploadArguments_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("tail");

    QTest::newRow("no location") << QString() << QStringList{};
    QTest::newRow("empty") << QStringLiteral("") << QStringList{};
    QTest::newRow("blanks only") << QStringLiteral("  \t ") << QStringList{};
    QTest::newRow("trimmed") << QStringLiteral("  Home QTH ") << QStringList{QStringLiteral("-l"), QStringLiteral("Home QTH")};
}

void TestLotwTqsl::uploadArguments()
{
    QFETCH(QString, location);
    QFETCH(QStringList, tail);

    LotwUploader uploader;
    bool finished = false;
    QCOMPARE(upload(uploader, location, &finished), QString());
    QVERIFY(finished);

    const QStringList args = lines(m_work.filePath(QStringLiteral("args")));
    // Four fixed arguments (-d, -q, -u and the file), plus the tail.
    QCOMPARE(args.size(), 4 + tail.size());
    QCOMPARE(args.mid(0, 3), (QStringList{QStringLiteral("-d"), QStringLiteral("-q"), QStringLiteral("-u")}));
    QVERIFY2(QFileInfo(args.at(3)).isAbsolute(), qPrintable(args.at(3)));
    // The path must equal its own absolute form, so it is passed as a full absolute path.
    QCOMPARE(QFileInfo(args.at(3)).absoluteFilePath(), args.at(3));
    QCOMPARE(args.mid(4), tail);
}

// The inner block ends the uploader's life, so the test can see that its ADIF file is removed with
// it.
void TestLotwTqsl::uploadFile()
{
    QString uploadedPath;
    {
        LotwUploader uploader;
        QCOMPARE(upload(uploader), QString());
        // value(3) is the fourth argument, the path of the file handed to TQSL.
        uploadedPath = lines(m_work.filePath(QStringLiteral("args"))).value(3);
        QVERIFY(QFile::exists(uploadedPath));
    }
    // The file goes with the uploader.
    QVERIFY(!QFile::exists(uploadedPath));

    // The file under the uploader's path is gone by now; this is the copy the stub keeps in the
    // work folder.
    QFile file(m_work.filePath(QStringLiteral("upload.adi")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString adif = QString::fromUtf8(file.readAll());
    QVERIFY(adif.contains(QLatin1String("<EOH>")));
    QVERIFY(adif.contains(QLatin1String("<ADIF_VER:5>3.1.7")));
    // Two contacts give two records, whatever the case of the end-of-record tag.
    QCOMPARE(adif.count(QStringLiteral("<eor>"), Qt::CaseInsensitive), 2);

    // The first record: the text after the header up to the first <eor>.
    const QString first = adif.section(QStringLiteral("<EOH>"), 1).section(QStringLiteral("<eor>"), 0, 0, QString::SectionCaseInsensitiveSeps);
    // Prefix matches, so FREQ and FREQ_RX are checked by name only. Worked values: start_time
    // 2024-05-01T12:34:56Z gives QSO_DATE 20240501 and TIME_ON 123456, and "JO70,JO71" is nine
    // characters, hence MY_VUCC_GRIDS:9.
    for (const char *field : {"<CALL:6>DL1ABC", "<FREQ:", "<BAND:3>20m", "<FREQ_RX:", "<MODE:4>MFSK", "<SUBMODE:3>FT4",
                              "<QSO_DATE:8>20240501", "<TIME_ON:6>123456", "<PROP_MODE:3>SAT", "<SAT_NAME:6>QO-100",
                              "<STATION_CALLSIGN:6>OK1TST", "<OPERATOR:6>OK1OPR", "<RST_SENT:3>-10", "<RST_RCVD:3>-12",
                              "<MY_STATE:2>ST", "<MY_CNTY:4>CNTY", "<MY_VUCC_GRIDS:9>JO70,JO71"})
        QVERIFY2(first.contains(QLatin1String(field), Qt::CaseInsensitive), field);
    // Only the 16 columns go: nothing else of the contact leaves the log.
    for (const char *field : {"<NAME:", "<COMMENT:", "<QSL_RCVD:", "<GRIDSQUARE:"})
        QVERIFY2(!adif.contains(QLatin1String(field), Qt::CaseInsensitive), field);
}

void TestLotwTqsl::exitCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    // Indexed by exit code: entry 0 is empty because exit 0 is success, and entries 1 to 11 are
    // the expected words.
    const QStringList texts = {QString(),
                               QStringLiteral("Upload cancelled by user"),
                               QStringLiteral("Upload rejected by LoTW"),
                               QStringLiteral("Unexpected response from TQSL server"),
                               QStringLiteral("TQSL utility error"),
                               QStringLiteral("TQSLlib error"),
                               QStringLiteral("Unable to open input file"),
                               QStringLiteral("Unable to open output file"),
                               QStringLiteral("All QSOs were duplicates or out of date range"),
                               QStringLiteral("Some QSOs were duplicates or out of date range"),
                               QStringLiteral("Command syntax error"),
                               QStringLiteral("LoTW Connection error (no network or LoTW is unreachable)")};
    for (int code = 0; code < texts.size(); ++code)
        QTest::addRow("exit %d", code) << code << texts.at(code);
    // Codes past the table and negative ones share the generic text.
    QTest::newRow("exit 12") << 12 << QStringLiteral("Unexpected Error from TQSL");
    QTest::newRow("exit 255") << 255 << QStringLiteral("Unexpected Error from TQSL");
    QTest::newRow("code -1") << -1 << QStringLiteral("Unexpected Error from TQSL");
}

void TestLotwTqsl::exitCodes()
{
    QFETCH(int, code);
    QFETCH(QString, message);

    // exitCodeText is checked directly only for codes above 0; exit 0 is checked through a real
    // run below.
    if (code > 0)
        QCOMPARE(LotwUploader::exitCodeText(code), message);
    // -1 is never a process exit status, so only the text is checked.
    if (code < 0) {
        QCOMPARE(LotwUploader::exitCodeText(code), message);
        return;
    }

    // TQSL's last lines follow the words, GTK's warnings left out, at most four.
    setStub(QByteArray::number(code), "line 1\nline 2\n(tqsl:1): Gtk-WARNING **: cannot open display\nline 3\n"
                                      "line 4\nFinal Status: code(" + QByteArray::number(code) + ")\n"
                                      "(tqsl:1): Gtk-CRITICAL **: gtk_widget_destroy");
    LotwUploader uploader;
    bool finished = false;
    const QString error = upload(uploader, QString(), &finished);
    // Success: no error text and a finished signal.
    if (code == 0) {
        QCOMPARE(error, QString());
        QVERIFY(finished);
        return;
    }
    QVERIFY(!finished);
    QCOMPARE(error, message + QStringLiteral("\nline 2\nline 3\nline 4\nFinal Status: code(%1)").arg(code));
    // Debug logging still has all of it.
    bool logged = false;
    for (const auto &line : m_log->matching(QStringLiteral("tuvo.core.lotw.runtime"), QStringLiteral("TQSL output: ")))
        logged = logged || line.message.contains(QLatin1String("Gtk-CRITICAL"));
    QVERIFY(logged);
}

// The same uploader runs both batches, so the first crash must leave it ready for another run.
void TestLotwTqsl::crashGivesOneOutcome()
{
    setStub("crash", "Signing...");
    LotwUploader uploader;
    QCOMPARE(upload(uploader), QStringLiteral("TQSL crashed\nSigning..."));

    // Without output the words stand alone.
    setStub("crash");
    // Mode "crash" with TQSL_STUB_OUTPUT unset.
    QCOMPARE(upload(uploader), QStringLiteral("TQSL crashed"));
}

// usePath(false) stays in force for all three cases, so none of them can fall back to the stub;
// init restores it for the next test.
void TestLotwTqsl::missingProgram()
{
    usePath(false);
    LotwUploader uploader;
    QCOMPARE(upload(uploader), QStringLiteral("TQSL not found"));

    // A stored path that names no program, and none to find either.
    QVERIFY(LogParam::setLotwTQSLPath(m_work.filePath(QStringLiteral("gone/tqsl"))));
    QCOMPARE(upload(uploader), QStringLiteral("TQSL not found"));

    // An executable that cannot run.
    const QString broken = m_work.filePath(QStringLiteral("broken-tqsl"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/no/such/interpreter\n");
    file.close();
    // Marked executable, so starting it fails on the missing interpreter rather than on
    // permissions.
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
    QVERIFY(LogParam::setLotwTQSLPath(broken));
    QCOMPARE(upload(uploader), QStringLiteral("TQSL not found"));
}

// None of these settings names a program file; each row expects the uploader to fall back to the
// stub found in PATH.
void TestLotwTqsl::autoDetectedPath_data()
{
    QTest::addColumn<bool>("store");
    QTest::addColumn<QString>("setting");

    QTest::newRow("never set") << false << QString();
    QTest::newRow("empty") << true << QString();
    QTest::newRow("blanks") << true << QStringLiteral("   ");
    QTest::newRow("file-system root") << true << QStringLiteral("/");
    QTest::newRow("a folder") << true << QDir::tempPath();
}

void TestLotwTqsl::autoDetectedPath()
{
    QFETCH(bool, store);
    QFETCH(QString, setting);

    QSqlQuery query;
    // Removes the stored setting so that the "never set" row starts without any row at all.
    QVERIFY(query.exec(QStringLiteral("DELETE FROM log_param WHERE name = 'services/lotw/callbook/tqsl'")));
    if (store)
        QVERIFY(LogParam::setLotwTQSLPath(setting));

    setStub("0");
    LotwUploader uploader;
    bool finished = false;
    QCOMPARE(upload(uploader, QString(), &finished), QString());
    QVERIFY(finished);
    // The args file appears only when the stub actually ran.
    QVERIFY(QFile::exists(m_work.filePath(QStringLiteral("args"))));
}

void TestLotwTqsl::abortKillsTqsl()
{
    setStub("hang");
    LotwUploader uploader;
    QSignalSpy done(&uploader, &LotwUploader::uploadFinished);
    QSignalSpy failed(&uploader, &LotwUploader::uploadError);
    uploader.uploadQSOList(contacts(), {});
    // Waits for the stub's pid file as well as the id, so the stub is already in its wait and not
    // merely being started.
    QTRY_VERIFY(uploader.tqslProcessId() > 0 && QFile::exists(m_work.filePath(QStringLiteral("pid"))));
    const qint64 pid = uploader.tqslProcessId();
    QVERIFY(processAlive(pid));

    uploader.abortRequest();
    // Checked at once, with no wait: the process must be gone by the time abortRequest returns.
    QVERIFY(!processAlive(pid));
    QCOMPARE(uploader.tqslProcessId(), 0);
    QTest::qWait(200);
    // An abort reports neither outcome, not even after the process has ended.
    QCOMPARE(done.count() + failed.count(), 0);

    // The uploader takes the next batch.
    setStub("0");
    QCOMPARE(upload(uploader), QString());
}

void TestLotwTqsl::destroyingKillsTqsl()
{
    setStub("hang");
    qint64 pid = 0;
    {
        LotwUploader uploader;
        uploader.uploadQSOList(contacts(), {});
        QTRY_VERIFY(QFile::exists(m_work.filePath(QStringLiteral("pid"))));
        pid = uploader.tqslProcessId();
        QVERIFY(processAlive(pid));
    }
    // Checked right after the uploader's destructor has run, with no wait.
    QVERIFY(!processAlive(pid));
}

void TestLotwTqsl::timeLimit()
{
    // Long enough for the stub to start and say what it waits for, whatever the machine.
    constexpr int limitMs = 3000;
    // cleanup restores the thirty-minute limit for later tests.
    LotwUploader::setRunTimeLimitMs(limitMs);
    setStub("hang", "Waiting for a station location");
    LotwUploader uploader;
    QSignalSpy failed(&uploader, &LotwUploader::uploadError);
    uploader.uploadQSOList(contacts(), {});
    QTRY_VERIFY(QFile::exists(m_work.filePath(QStringLiteral("pid"))));
    const qint64 pid = uploader.tqslProcessId();
    // Waits up to 30 s, ten times the limit, for the error.
    QVERIFY(failed.wait(10 * limitMs));
    QVERIFY2(failed.first().first().toString().startsWith(QLatin1String("TQSL did not finish")),
             qPrintable(failed.first().first().toString()));
    // The stub's output line follows the words, just as TQSL's last lines follow them for exit
    // codes.
    QVERIFY(failed.first().first().toString().endsWith(QLatin1String("\nWaiting for a station location")));
    QVERIFY(!processAlive(pid));
    // Gives a second emission time to arrive; exactly one error may be recorded.
    QTest::qWait(100);
    QCOMPARE(failed.count(), 1);
}

// The error must begin with the words for TQSL's exit code followed by a newline, and must contain
// TQSL's own final status line.
void TestLotwTqsl::realTqslUpload_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("tqslLine");

    QTest::newRow("unknown location") << QStringLiteral("NoSuchLoc") << QStringLiteral("Command syntax error")
                                      << QStringLiteral("Final Status: Command Syntax Error(10)");
    // "Home" exists in the copied station_data, but with no certificate no QSO gets written.
    QTest::newRow("known location without a certificate")
        << QStringLiteral("Home") << QStringLiteral("All QSOs were duplicates or out of date range")
        << QStringLiteral("Final Status: No QSOs written(8)");
}

void TestLotwTqsl::realTqslUpload()
{
    QFETCH(QString, location);
    QFETCH(QString, words);
    QFETCH(QString, tqslLine);

    if (!startRealTqslDisplay())
        QSKIP("TQSL or Xvfb is not installed");
    // The stored path makes the uploader use the installed TQSL, even though init left the stub
    // first in PATH.
    QVERIFY(LogParam::setLotwTQSLPath(m_realTqsl));
    const QString tqslDir = QDir::homePath() + QStringLiteral("/.tqsl");
    QVERIFY(QDir().mkpath(tqslDir));
    // Removed first because QFile::copy does not overwrite.
    QFile::remove(tqslDir + QStringLiteral("/station_data"));
    QVERIFY(QFile::copy(QStringLiteral(TUVO_TEST_DATA_DIR "/tqsl/station_data"), tqslDir + QStringLiteral("/station_data")));

    LotwUploader uploader;
    const QString error = upload(uploader, location);
    QVERIFY2(error.startsWith(words + QLatin1Char('\n')), qPrintable(error));
    QVERIFY2(error.contains(tqslLine), qPrintable(error));
}

void TestLotwTqsl::realTqslAbortAtDialog()
{
    if (!startRealTqslDisplay())
        QSKIP("TQSL or Xvfb is not installed");
    QVERIFY(LogParam::setLotwTQSLPath(m_realTqsl));
    // Without station data and without a location TQSL waits at a dialog for ever.
    QFile::remove(QDir::homePath() + QStringLiteral("/.tqsl/station_data"));

    LotwUploader uploader;
    QSignalSpy done(&uploader, &LotwUploader::uploadFinished);
    QSignalSpy failed(&uploader, &LotwUploader::uploadError);
    uploader.uploadQSOList(contacts(), {});
    QTRY_VERIFY(uploader.tqslProcessId() > 0);
    const qint64 pid = uploader.tqslProcessId();
    // Three seconds with no outcome shows TQSL is still waiting rather than ending by itself.
    QTest::qWait(3000);
    QCOMPARE(done.count() + failed.count(), 0);
    // Aborting at the dialog must end TQSL and, as with the stub, report no outcome.
    uploader.abortRequest();
    QVERIFY(!processAlive(pid));
    QTest::qWait(200);
    QCOMPARE(done.count() + failed.count(), 0);
}

// Builds the main function that creates the application object and runs the slots above.
QTEST_MAIN(TestLotwTqsl)
#include "tst_lotwtqsl.moc"
