// The start-up recovery against a real log and real files that grow between starts: what is
// imported once, when the load point moves and when it stays, what is reported, and how the
// scans are run (one reader thread at a time, joined; settings changed meanwhile; an import
// run of the import dialog holding the log).
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

#include "common/ctyfileloader.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "core/logwritehold.h"
#include "data/stationprofile.h"
#include "logformat/adifrecoverymanager.h"
#include "logformat/adiformat.h"
#include "recoverytestutil.h"

using namespace RecoveryTestUtil;

namespace {

// Name of the only station profile that init() creates; watched() assigns it by default.
const QString home = QStringLiteral("Home");

// Returns -1 when the count query yields no row, so a failed query never equals an expected count.
int contactCount()
{
    QSqlQuery query(QStringLiteral("SELECT COUNT(*) FROM contacts"));
    return query.next() ? query.value(0).toInt() : -1;
}

// Builds one watched-file entry; tests store such entries with LogParam::setAdifRecoveryConfigs
// before a start.
AdifRecoveryConfig watched(const QString &path, const QString &profile = home,
                           const QString &qslSent = QStringLiteral("Q"), bool enabled = true)
{
    AdifRecoveryConfig config;
    config.enabled = enabled;
    config.stationProfileName = profile;
    config.qslSentStatusDefault = qslSent;
    config.path = path;
    return config;
}

// Looks up the stored load point by the file's path and profile name; the tests expect -1 for a
// file that no pass has scanned.
qint64 loadPoint(const AdifRecoveryConfig &config)
{
    return LogParam::getAdifRecoveryState(adifRecoveryStateKey(config.path, config.stationProfileName)).offset;
}

// Counts, when the manager gets a new thread, the reader threads of earlier scans still running.
class ThreadWatcher : public QObject
{
public:
    // Filtering the manager's own events sends every child it gets through eventFilter.
    explicit ThreadWatcher(QObject *manager)
        : m_manager(manager)
    {
        manager->installEventFilter(this);
    }

    // Counts each child added to the manager; the test expects one per scanned file.
    int started = 0;
    // Running threads found at those moments; zero means each earlier reader had ended before the
    // next was created.
    int overlapping = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_manager && event->type() == QEvent::ChildAdded) {
            // The new child is still being built, so only earlier threads are found.
            ++started;
            for (const QThread *thread : m_manager->findChildren<QThread *>(Qt::FindDirectChildrenOnly)) {
                if (thread->isRunning())
                    ++overlapping;
            }
        }
        // Returning false lets the event reach the manager unchanged.
        return false;
    }

private:
    QObject *m_manager;
};

} // namespace

class TestAdifRecoveryManager : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void appendedContactsAreImportedOnce();
    void duplicatesOnlyStillAdvance();
    void importErrorKeepsTheLoadPoint();
    void endTagInsideAValueEndsNoRecord();
    void valuesAtAndAroundTheirLimits_data();
    void valuesAtAndAroundTheirLimits();
    void tooManyRecordsMoveToTheEnd();
    void missingProfileDisablesItsFileOnce();
    void problemsOfTheScan_data();
    void problemsOfTheScan();
    void qslSentDefaults_data();
    void qslSentDefaults();
    void settingsSavedDuringAScanStartAFreshPass();
    void oneReaderThreadAtATime();
    void waitsWhileAnImportHoldsTheLog();
    void nothingWatchedEndsAtOnce();

private:
    // One program start: a new manager runs its pass to the end.
    struct Start
    {
        // Texts of the problem signals, in the order they were emitted.
        QStringList problems;
        // The count carried by each contactsRecovered signal; empty when nothing was imported.
        QList<int> recovered;
    };
    Start runStart();
    // Paths lie in the current test's temporary directory, which is new for each test function.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // Shared by the whole run; init() empties its contacts table before each test.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAdifRecoveryManager::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // A failure here in initTestCase stops the whole run.
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    // Turns off debug and warning messages of every tuvo logging category for the whole run.
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false\ntuvo.*.warning=false"));
}

void TestAdifRecoveryManager::cleanupTestCase()
{
    // The database is destroyed at the end of the run, before the test object.
    m_db.reset();
}

void TestAdifRecoveryManager::init()
{
    // A new directory gives new file paths, so load points stored by earlier tests, keyed by path,
    // never match. The previous directory is removed when it is replaced.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    // No file is watched unless a test stores one.
    QVERIFY(LogParam::setAdifRecoveryConfigs({}));
    StationProfilesManager *profiles = StationProfilesManager::instance();
    // Removes every profile, then adds only Home, so a test that needs a missing profile just
    // names another one.
    for (const QString &name : profiles->profileNameList())
        profiles->removeProfile(name);
    StationProfile profile;
    profile.profile_name = home;
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JO70");
    profile.dxcc = 503;
    profile.country = QStringLiteral("Czech Republic");
    profiles->addProfile(home, profile);
}

// Each call builds and destroys its own manager, as one program start would. The lambdas collect
// the signals into the local Start.
TestAdifRecoveryManager::Start TestAdifRecoveryManager::runStart()
{
    Start start;
    AdifRecoveryManager manager;
    connect(&manager, &AdifRecoveryManager::problem, this, [&start](const QString &text) { start.problems << text; });
    connect(&manager, &AdifRecoveryManager::contactsRecovered, this, [&start](int count) { start.recovered << count; });
    manager.startStartupRecovery();
    // A pass still running after 10 s adds a marker to problems, so the caller's comparison fails
    // instead of the test hanging.
    if (!QTest::qWaitFor([&manager]() { return !manager.isScanning(); }, 10000))
        start.problems << QStringLiteral("<pass did not end>");
    return start;
}

void TestAdifRecoveryManager::appendedContactsAreImportedOnce()
{
    const AdifRecoveryConfig config = watched(path(QStringLiteral("wsjtx_log.adi")));
    // Two records are in the file before recovery is configured; they must never be imported.
    const QByteArray old = adiHeader() + adiRecords(0, 2);
    QVERIFY(writeFile(config.path, old));
    QVERIFY(LogParam::setAdifRecoveryConfigs({config}));

    // The first start only sets the load point at the end: nothing old is loaded.
    Start start = runStart();
    QCOMPARE(start.problems, QStringList{});
    QCOMPARE(start.recovered, QList<int>{});
    QCOMPARE(contactCount(), 0);
    // The load point is the whole old file: the header plus two records.
    QCOMPARE(loadPoint(config), qint64(old.size()));
    QCOMPARE(LogParam::getAdifRecoveryState(adifRecoveryStateKey(config.path, home)).lastMessage,
             QStringLiteral("Startup ADI initialized at the end of file"));

    // Three contacts and half of a fourth are appended before the next start.
    QVERIFY(writeFile(config.path, adiRecords(2, 3) + adiRecord(5).left(40), true));
    start = runStart();
    QCOMPARE(start.problems, QStringList{});
    QCOMPARE(start.recovered, QList<int>{3});
    QCOMPARE(contactCount(), 3);
    // Each record ends with its end tag and a newline. The load point stops one byte short, before
    // the newline after the third record, and the partial record is not counted.
    const qint64 behindThird = old.size() + adiRecords(2, 3).size() - 1;
    QCOMPARE(loadPoint(config), behindThird);

    // The fourth is completed and a fifth appended: each contact comes in once.
    QVERIFY(writeFile(config.path, adiRecord(5).mid(40) + adiRecord(6), true));
    start = runStart();
    QCOMPARE(start.recovered, QList<int>{2});
    QCOMPARE(contactCount(), 5);
    // A start with nothing new emits neither a count nor a problem.
    start = runStart();
    QCOMPARE(start.recovered, QList<int>{});
    QCOMPARE(start.problems, QStringList{});
    QCOMPARE(contactCount(), 5);

    // The contacts carry the file's fields and the station profile's.
    QSqlQuery query(QStringLiteral("SELECT callsign, station_callsign, my_gridsquare, dxcc, qsl_sent FROM contacts "
                                   "ORDER BY start_time"));
    QVERIFY(query.next());
    // mid(8, 6) skips "<CALL:6>" and takes the six-letter callsign. For i = 2 it is OK3AAA, the
    // earliest of times 1002 to 1006.
    QCOMPARE(query.value(0).toString(), QString::fromLatin1(adiRecord(2).mid(8, 6)));
    // The station callsign, grid and DXCC match the Home profile from init(); the QSL status is
    // the config's "Q".
    QCOMPARE(query.value(1).toString(), QStringLiteral("OK1XYZ"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("JO70"));
    QCOMPARE(query.value(3).toInt(), 503);
    QCOMPARE(query.value(4).toString(), QStringLiteral("Q"));
}

void TestAdifRecoveryManager::duplicatesOnlyStillAdvance()
{
    const AdifRecoveryConfig config = watched(path(QStringLiteral("log.adi")));
    // The first start skips these three records and only sets the load point after them.
    QVERIFY(writeFile(config.path, adiHeader() + adiRecords(0, 3)));
    QVERIFY(LogParam::setAdifRecoveryConfigs({config}));
    QCOMPARE(runStart().problems, QStringList{});
    // The same three, appended once, are new to the empty log, so all three are imported.
    QVERIFY(writeFile(config.path, adiRecords(0, 3), true));
    QCOMPARE(runStart().recovered, QList<int>{3});

    // The same three contacts written again: all skipped, and the load point still moves.
    QVERIFY(writeFile(config.path, adiRecords(0, 3), true));
    const Start start = runStart();
    QCOMPARE(start.problems, QStringList{});
    QCOMPARE(start.recovered, QList<int>{});
    QCOMPARE(contactCount(), 3);
    // One short of the file size: the load point sits before the final newline.
    QCOMPARE(loadPoint(config), QFileInfo(config.path).size() - 1);
}

void TestAdifRecoveryManager::importErrorKeepsTheLoadPoint()
{
    const AdifRecoveryConfig config = watched(path(QStringLiteral("errors.adi")));
    QVERIFY(writeFile(config.path, adiHeader()));
    QVERIFY(LogParam::setAdifRecoveryConfigs({config}));
    // This start sets the load point just after the header.
    runStart();
    const qint64 before = loadPoint(config);

    // One record without a mode among good ones.
    QByteArray noMode = adiRecord(1);
    // Without its mode, record 1 (OK2AAA) is the second record of the tail, hence "QSO#2" and the
    // callsign at the end of the expected text.
    noMode.replace("<MODE:2>CW", "");
    QVERIFY(writeFile(config.path, adiRecord(0) + noMode + adiRecord(2), true));
    // The box says why: the error lines of the import follow the text.
    const QString text = QStringLiteral("Startup ADI from errors.adi finished with 1 error(s); load point was not "
                                        "advanced.\n\n[QSO#2]: Error - A minimal set of fields not present (mode) (");
    Start start = runStart();
    QCOMPARE(start.problems.size(), 1);
    QVERIFY2(start.problems.constFirst().startsWith(text), qPrintable(start.problems.constFirst()));
    QVERIFY2(start.problems.constFirst().endsWith(QStringLiteral("; OK2AAA; )")), qPrintable(start.problems.constFirst()));
    QCOMPARE(start.recovered, QList<int>{});
    // The two good records are stored even though the pass reports an error.
    QCOMPARE(contactCount(), 2);
    // Because the load point is unchanged, the whole tail is read again at the next start.
    QCOMPARE(loadPoint(config), before);

    // The next start reads the same tail again: the stored contacts are skipped, the error stays.
    start = runStart();
    QCOMPARE(start.problems.size(), 1);
    QVERIFY2(start.problems.constFirst().startsWith(text), qPrintable(start.problems.constFirst()));
    QCOMPARE(contactCount(), 2);
    QCOMPARE(loadPoint(config), before);
}

// A record being written whose comment quotes an end tag: the load point stays before it until
// the record is complete, and then the record comes in.
void TestAdifRecoveryManager::endTagInsideAValueEndsNoRecord()
{
    const AdifRecoveryConfig config = watched(path(QStringLiteral("quoting.adi")));
    QVERIFY(writeFile(config.path, adiHeader() + adiRecords(0, 1)));
    QVERIFY(LogParam::setAdifRecoveryConfigs({config}));
    QCOMPARE(runStart().problems, QStringList{});
    const qint64 before = loadPoint(config);

    // The COMMENT length covers the whole text, so a reader that follows field lengths treats the
    // quoted <EOR> as part of the value.
    const QByteArray comment = "he wrote <EOR> in the comment";
    const QByteArray record = adiRecord(1, "<eor>", " <COMMENT:" + QByteArray::number(comment.size()) + '>' + comment);
    // The cut falls just after the quoted tag, so the file ends inside the comment value.
    const qsizetype cut = record.indexOf(" in the comment");
    QVERIFY(writeFile(config.path, adiRecord(2) + record.left(cut), true));
    Start start = runStart();
    QCOMPARE(start.problems, QStringList{});
    QCOMPARE(start.recovered, QList<int>{1});
    // Only record 2 counts. The load point stops one byte short of its end, before the partial
    // record.
    QCOMPARE(loadPoint(config), before + adiRecord(2).size() - 1);

    // Completed: it is read whole, and the next record after it too.
    QVERIFY(writeFile(config.path, record.mid(cut) + adiRecord(3), true));
    start = runStart();
    QCOMPARE(start.problems, QStringList{});
    // The quoted-tag record and record 3 arrive together.
    QCOMPARE(start.recovered, QList<int>{2});
    QCOMPARE(loadPoint(config), QFileInfo(config.path).size() - 1);
    QSqlQuery query(QStringLiteral("SELECT comment FROM contacts WHERE comment IS NOT NULL"));
    QVERIFY(query.next());
    // The comment is stored with its quoted tag intact.
    QCOMPARE(query.value(0).toString(), QString::fromLatin1(comment));
    QCOMPARE(contactCount(), 3);
}

// The values the file import holds to their fields' limits, arriving by the start-up recovery:
// a comment longer than the field holds comes in cut (also one far longer than the scan keeps of
// any value), a callsign that long refuses its record and keeps the load point.
void TestAdifRecoveryManager::valuesAtAndAroundTheirLimits_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("stored");  // the length stored; -1: the record is refused

    // Comments are checked against AdiFormat::FreeTextLength; the callsign limit is the fixed 32
    // of the expected error text.
    const int text = AdiFormat::FreeTextLength;
    QTest::newRow("comment at the limit") << QByteArray("COMMENT") << text << text;
    QTest::newRow("comment one over") << QByteArray("COMMENT") << text + 1 << text;
    QTest::newRow("comment of 5 MB") << QByteArray("COMMENT") << 5 * 1024 * 1024 << text;
    QTest::newRow("callsign at the limit") << QByteArray("CALL") << 32 << 32;
    QTest::newRow("callsign one over") << QByteArray("CALL") << 33 << -1;
    QTest::newRow("callsign of 1 MB") << QByteArray("CALL") << 1024 * 1024 << -1;
}

void TestAdifRecoveryManager::valuesAtAndAroundTheirLimits()
{
    QFETCH(QByteArray, field);
    QFETCH(int, length);
    QFETCH(int, stored);

    const AdifRecoveryConfig config = watched(path(QStringLiteral("limits.adi")));
    QVERIFY(writeFile(config.path, adiHeader()));
    QVERIFY(LogParam::setAdifRecoveryConfigs({config}));
    QCOMPARE(runStart().problems, QStringList{});
    const qint64 before = loadPoint(config);

    // Callsigns start with a prefix and a slash. Either value is then padded with letters chosen
    // by position; for example, index 6 gets 'A' + 6 = 'G'.
    QByteArray value = field == "CALL" ? QByteArray("DL1AB/") : QByteArray();
    while (value.size() < length)
        value += char('A' + value.size() % 26);
    // The later field of a name replaces the record's own.
    QVERIFY(writeFile(config.path, adiRecord(0, "<eor>", " <" + field + ':' + QByteArray::number(length) + '>' + value),
                      true));
    const Start start = runStart();
    // A refused record stores nothing and keeps the load point. The expected text writes its
    // length with %L1, in the locale's number form.
    if (stored < 0) {
        QCOMPARE(start.problems.size(), 1);
        const QString reason = QStringLiteral("Error - The field CALL cannot be what it stands for: its value has %L1 "
                                              "characters, at most 32 are expected")
                                   .arg(length);
        // left(500) keeps the failure message short.
        QVERIFY2(start.problems.constFirst().contains(reason), qPrintable(start.problems.constFirst().left(500)));
        QCOMPARE(contactCount(), 0);
        QCOMPARE(loadPoint(config), before);
        return;
    }
    QCOMPARE(start.problems, QStringList{});
    QCOMPARE(start.recovered, QList<int>{1});
    const QString column = field == "CALL" ? QStringLiteral("callsign") : QStringLiteral("comment");
    QSqlQuery query(QStringLiteral("SELECT %1 FROM contacts").arg(column));
    QVERIFY(query.next());
    // An overlong comment is stored cut to the expected number of characters.
    QCOMPARE(query.value(0).toString(), QString::fromLatin1(value.left(stored)));
    QCOMPARE(loadPoint(config), QFileInfo(config.path).size() - 1);
}

void TestAdifRecoveryManager::tooManyRecordsMoveToTheEnd()
{
    const AdifRecoveryConfig config = watched(path(QStringLiteral("contest.adi")));
    QVERIFY(writeFile(config.path, adiHeader()));
    QVERIFY(LogParam::setAdifRecoveryConfigs({config}));
    runStart();

    // 2001 new records, one more than the 2000 named in the expected message.
    QVERIFY(writeFile(config.path, adiRecords(0, 2001), true));
    const Start start = runStart();
    QCOMPARE(start.problems, QStringList{"Startup ADI found more than 2000 new QSOs in contest.adi. Use the standard "
                                         "Import. Load point was moved to the end of the file."});
    QCOMPARE(contactCount(), 0);
    // Here the load point is the full file size, not one byte short as after records are read.
    QCOMPARE(loadPoint(config), QFileInfo(config.path).size());
    // Once the point is at the end, the next start finds nothing new.
    QCOMPARE(runStart().problems, QStringList{});
}

void TestAdifRecoveryManager::missingProfileDisablesItsFileOnce()
{
    const AdifRecoveryConfig gone = watched(path(QStringLiteral("gone.adi")), QStringLiteral("Portable"));
    const AdifRecoveryConfig gone2 = watched(path(QStringLiteral("gone2.adi")), QStringLiteral("Contest"));
    // A name made only of blanks is neither reported, disabled nor scanned.
    const AdifRecoveryConfig unnamed = watched(path(QStringLiteral("unnamed.adi")), QStringLiteral("  "));
    const AdifRecoveryConfig kept = watched(path(QStringLiteral("kept.adi")));
    for (const AdifRecoveryConfig &config : {gone, gone2, unnamed, kept})
        QVERIFY(writeFile(config.path, adiHeader()));
    // The stored order is kept; only the enabled flag changes for the two files that name deleted
    // profiles.
    QVERIFY(LogParam::setAdifRecoveryConfigs({gone, unnamed, kept, gone2}));

    Start start = runStart();
    QCOMPARE(start.problems, QStringList{"Startup ADI was disabled for 2 file(s) because the assigned Station Profile "
                                         "no longer exists."});
    AdifRecoveryConfig goneOff = gone;
    goneOff.enabled = false;
    AdifRecoveryConfig gone2Off = gone2;
    gone2Off.enabled = false;
    // The parentheses keep the braced list as one macro argument.
    QCOMPARE(LogParam::getAdifRecoveryConfigs(), (QList<AdifRecoveryConfig>{goneOff, unnamed, kept, gone2Off}));
    // Only the file with an existing profile was scanned; one without a profile name is left alone.
    QCOMPARE(loadPoint(kept), qint64(adiHeader().size()));
    QCOMPARE(loadPoint(gone), qint64(-1));
    QCOMPARE(loadPoint(unnamed), qint64(-1));

    // Files already disabled are not reported again.
    start = runStart();
    QCOMPARE(start.problems, QStringList{});

    // Without any station profile, every watched file naming one is switched off at the next start.
    StationProfilesManager::instance()->removeProfile(home);
    start = runStart();
    QCOMPARE(start.problems, QStringList{"Startup ADI was disabled for 1 file(s) because the assigned Station Profile "
                                         "no longer exists."});
    QVERIFY(!LogParam::getAdifRecoveryConfigs().at(2).enabled);
}

void TestAdifRecoveryManager::problemsOfTheScan_data()
{
    QTest::addColumn<QString>("change");   // what happens to the file between two starts
    QTest::addColumn<QString>("problem");  // "%1": path, "%2": file name
    QTest::addColumn<bool>("loadPointKept");
    QTest::addColumn<bool>("reportedAgain");

    // A removed file is reported at every start, and its load point is kept.
    QTest::newRow("file removed") << "remove" << "Startup ADI file does not exist: %1" << true << true;
    // An emptied file is reported once, and its load point moves.
    QTest::newRow("file emptied: reset") << "truncate" << "Startup ADI file was reset; load point moved to the end"
                                         << false << false;
    // The 4000 'x' bytes cover the old load point (the header plus two records), so no record
    // begins there.
    QTest::newRow("another file under the name")
        << "replace"
        << "Startup ADI file %1 does not continue with an ADIF record at its load point; the load point was kept."
        << true << true;
    // Appended blank lines give no report, and the load point stays.
    QTest::newRow("a record being written: silent") << "blanks" << "" << true << false;
}

void TestAdifRecoveryManager::problemsOfTheScan()
{
    QFETCH(QString, change);
    QFETCH(QString, problem);
    QFETCH(bool, loadPointKept);
    QFETCH(bool, reportedAgain);

    const AdifRecoveryConfig config = watched(path(QStringLiteral("changing.adi")));
    QVERIFY(writeFile(config.path, adiHeader() + adiRecords(0, 2)));
    QVERIFY(LogParam::setAdifRecoveryConfigs({config}));
    runStart();
    const qint64 before = loadPoint(config);

    if (change == QLatin1String("remove"))
        QVERIFY(QFile::remove(config.path));
    else if (change == QLatin1String("truncate"))
        QVERIFY(writeFile(config.path, QByteArray()));
    else if (change == QLatin1String("replace"))
        QVERIFY(writeFile(config.path, QByteArray(4000, 'x') + '\n' + adiHeader() + adiRecords(0, 3)));
    else
        QVERIFY(writeFile(config.path, "\r\n   \r\n", true));

    // Rows whose text holds %1 get the file path filled in; an empty text expects no problem at
    // all.
    const QStringList expected = problem.isEmpty() ? QStringList{} : QStringList{problem.contains(QLatin1String("%1")) ? problem.arg(config.path) : problem};
    Start start = runStart();
    QCOMPARE(start.problems, expected);
    QCOMPARE(start.recovered, QList<int>{});
    QCOMPARE(contactCount(), 0);
    // Only whether the point stayed is compared, not its new value.
    QCOMPARE(loadPoint(config) == before, loadPointKept);
    start = runStart();
    // A second start with no further change tells one-time reports from repeated ones.
    QCOMPARE(start.problems, reportedAgain ? expected : QStringList{});
}

void TestAdifRecoveryManager::qslSentDefaults_data()
{
    QTest::addColumn<QString>("qslSent");
    QTest::addColumn<QStringList>("stored");   // qsl_sent, lotw_qsl_sent, eqsl_qsl_sent, dcl_qsl_sent

    QTest::newRow("default Q") << "Q" << QStringList{"Q", "Q", "Q", "Q"};
    QTest::newRow("empty reads as Q") << "" << QStringList{"Q", "Q", "Q", "Q"};
    QTest::newRow("one status for all") << "N" << QStringList{"N", "N", "N", "N"};
    QTest::newRow("custom: per service") << "custom" << QStringList{"Y", "Q", "Q", "Q"};
}

void TestAdifRecoveryManager::qslSentDefaults()
{
    QFETCH(QString, qslSent);
    QFETCH(QStringList, stored);

    // These per-service statuses are what the custom row expects. Paper differs from the rest, so
    // that row can be told from the uniform ones.
    QVERIFY(LogParam::setAdifRecoveryQslSentStatusPaper(QStringLiteral("Y")));
    QVERIFY(LogParam::setAdifRecoveryQslSentStatusLotw(QStringLiteral("Q")));
    QVERIFY(LogParam::setAdifRecoveryQslSentStatusEqsl(QStringLiteral("Q")));
    QVERIFY(LogParam::setAdifRecoveryQslSentStatusDcl(QStringLiteral("Q")));

    const AdifRecoveryConfig config = watched(path(QStringLiteral("qsl.adi")), home, qslSent);
    QVERIFY(writeFile(config.path, adiHeader()));
    QVERIFY(LogParam::setAdifRecoveryConfigs({config}));
    runStart();
    // One record without QSL-sent fields, one with its own.
    QVERIFY(writeFile(config.path, adiRecord(0) + adiRecord(1, "<eor>", " <QSL_SENT:1>R <LOTW_QSL_SENT:1>I"), true));
    QCOMPARE(runStart().recovered, QList<int>{2});

    QSqlQuery query(QStringLiteral("SELECT qsl_sent, lotw_qsl_sent, eqsl_qsl_sent, dcl_qsl_sent FROM contacts "
                                   "ORDER BY start_time, callsign"));
    QVERIFY(query.next());
    QCOMPARE((QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toString()}),
             stored);
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("R"));
    QCOMPARE(query.value(1).toString(), QStringLiteral("I"));
}

void TestAdifRecoveryManager::settingsSavedDuringAScanStartAFreshPass()
{
    const AdifRecoveryConfig first = watched(path(QStringLiteral("first.adi")));
    const AdifRecoveryConfig added = watched(path(QStringLiteral("added.adi")));
    QVERIFY(writeFile(first.path, adiHeader()));
    // added.adi already holds one record when it is first watched; like any newly watched file, it
    // is set to its end rather than imported.
    QVERIFY(writeFile(added.path, adiHeader() + adiRecords(0, 1)));
    QVERIFY(LogParam::setAdifRecoveryConfigs({first}));
    runStart();
    // Two new records for first.adi wait for the next pass.
    QVERIFY(writeFile(first.path, adiRecords(0, 2), true));

    AdifRecoveryManager manager;
    QSignalSpy recovered(&manager, &AdifRecoveryManager::contactsRecovered);
    manager.startStartupRecovery();
    // The scan is still in progress right after the call returns.
    QVERIFY(manager.isScanning());
    // The settings dialog saves a second watched file while the first one is scanned.
    QVERIFY(LogParam::setAdifRecoveryConfigs({first, added}));
    manager.reloadSettings();
    QVERIFY(QTest::qWaitFor([&manager]() { return !manager.isScanning(); }, 10000));

    // The running scan was finished, then the new pass took both files from the first one.
    QCOMPARE(recovered.size(), 1);
    // Only first.adi's two records are counted. added.adi's point is its full size with its record
    // not imported; first.adi's point stops before its last newline.
    QCOMPARE(recovered.at(0).at(0).toInt(), 2);
    QCOMPARE(contactCount(), 2);
    QCOMPARE(loadPoint(added), QFileInfo(added.path).size());
    QCOMPARE(loadPoint(first), QFileInfo(first.path).size() - 1);
}

void TestAdifRecoveryManager::oneReaderThreadAtATime()
{
    QList<AdifRecoveryConfig> configs;
    for (int i = 0; i < 5; ++i) {
        // Five files, each watched and set to its end by the first start.
        configs << watched(path(QStringLiteral("f%1.adi").arg(i)));
        QVERIFY(writeFile(configs.last().path, adiHeader()));
    }
    QVERIFY(LogParam::setAdifRecoveryConfigs(configs));
    runStart();
    for (int i = 0; i < 5; ++i)
        QVERIFY(writeFile(configs.at(i).path, adiRecords(i * 10, 10), true));

    auto manager = std::make_unique<AdifRecoveryManager>();
    ThreadWatcher watcher(manager.get());
    QSignalSpy recovered(manager.get(), &AdifRecoveryManager::contactsRecovered);
    manager->startStartupRecovery();
    QVERIFY(QTest::qWaitFor([&manager]() { return !manager->isScanning(); }, 10000));
    // Five children were added, and none was found running when the next one was added.
    QCOMPARE(watcher.started, 5);
    QCOMPARE(watcher.overlapping, 0);
    QCOMPARE(recovered.size(), 5);
    QCOMPARE(contactCount(), 50);

    // A manager destroyed while it scans waits for its reader.
    for (int i = 0; i < 5; ++i)
        QVERIFY(writeFile(configs.at(i).path, adiRecords(100 + i, 1), true));
    manager = std::make_unique<AdifRecoveryManager>();
    manager->startStartupRecovery();
    QVERIFY(manager->isScanning());
    // The destructor runs while the scan is still in progress.
    manager.reset();
    // Runs the pending deferred deletions now, so objects scheduled with deleteLater are destroyed
    // inside this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestAdifRecoveryManager::waitsWhileAnImportHoldsTheLog()
{
    const AdifRecoveryConfig config = watched(path(QStringLiteral("held.adi")));
    QVERIFY(writeFile(config.path, adiHeader()));
    QVERIFY(LogParam::setAdifRecoveryConfigs({config}));
    runStart();
    const qint64 before = loadPoint(config);
    // Four records are appended after the load point.
    QVERIFY(writeFile(config.path, adiRecords(0, 4), true));

    AdifRecoveryManager manager;
    QSignalSpy recovered(&manager, &AdifRecoveryManager::contactsRecovered);
    manager.startStartupRecovery();
    QVERIFY(manager.isScanning());
    {
        // The import dialog's run holds the log while it processes events.
        const LogWriteHold::Scope importRun;
        // The manager reports that it waits for the log. The extra 50 ms of event processing show
        // that nothing is written or counted while the hold lasts.
        QVERIFY(QTest::qWaitFor([&manager]() { return manager.isWaitingForLog(); }, 10000));
        QTest::qWait(50);
        QCOMPARE(contactCount(), 0);
        QCOMPARE(loadPoint(config), before);
        QVERIFY(recovered.isEmpty());
        // Settings saved meanwhile wait as well.
        manager.reloadSettings();
        // Reloading settings while the log is held does not end the pass.
        QVERIFY(manager.isScanning());
    }
    // Leaving the block releases the hold, and the pass then imports all four records.
    QVERIFY(QTest::qWaitFor([&manager]() { return !manager.isScanning(); }, 10000));
    QVERIFY(!manager.isWaitingForLog());
    QCOMPARE(recovered.size(), 1);
    QCOMPARE(recovered.at(0).at(0).toInt(), 4);
    QCOMPARE(contactCount(), 4);

    // A pass asked for while the log is held starts once it is free.
    QVERIFY(writeFile(config.path, adiRecords(10, 1), true));
    AdifRecoveryManager later;
    QSignalSpy laterRecovered(&later, &AdifRecoveryManager::contactsRecovered);
    {
        const LogWriteHold::Scope importRun;
        later.startStartupRecovery();
        // Asked for while the log is held, the pass waits and has not begun scanning.
        QVERIFY(later.isWaitingForLog());
        QVERIFY(!later.isScanning());
    }
    // The pass starts only after the block releases the hold, and brings record 10 in.
    QVERIFY(laterRecovered.wait(10000));
    QCOMPARE(contactCount(), 5);
}

void TestAdifRecoveryManager::nothingWatchedEndsAtOnce()
{
    AdifRecoveryManager manager;
    QSignalSpy problems(&manager, &AdifRecoveryManager::problem);
    QSignalSpy recovered(&manager, &AdifRecoveryManager::contactsRecovered);
    manager.startStartupRecovery();
    // With no watched files (cleared in init), the pass ends within the call.
    QVERIFY(!manager.isScanning());
    // 50 ms of event processing show that no signal was queued for later.
    QTest::qWait(50);
    QVERIFY(problems.isEmpty());
    QVERIFY(recovered.isEmpty());
}

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestAdifRecoveryManager)
#include "tst_adifrecoverymanager.moc"
