// What the main window starts by itself: the start-up ADI recovery 10 s after it was built (a
// watched file appended to between two starts has its new contacts in the log and the logbook
// shows them; a problem opens the "Startup ADI" box) and the refresh of the club member lists,
// which a first run without a station profile leaves alone.
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "common/formtestsetup.h"
#include "common/ctyfileloader.h"
#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "core/adifrecoveryconfig.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "service/membershipqe.h"
#include "data/stationprofile.h"
#include "models/logbookmodel.h"
#include "recoverytestutil.h"
#include "ui/mainwindow.h"

using namespace RecoveryTestUtil;

namespace {

// The profile name shared by the station profile and every watched config; together with a file's
// path it forms the key under which the load point is stored.
const QString home = QStringLiteral("Home");

// Runs the query on the default connection and returns the first column of its first row, or -1
// when there is no row, so a failed query cannot pass for a count of 0.
int count(const QString &sql)
{
    QSqlQuery query(sql);
    return query.next() ? query.value(0).toInt() : -1;
}

int contactCount()
{
    return count(QStringLiteral("SELECT COUNT(*) FROM contacts"));
}

// The second start checks "Q" in qsl_sent, which shows that the config's default reached the
// imported contacts.
AdifRecoveryConfig watched(const QString &path)
{
    AdifRecoveryConfig config;
    config.enabled = true;
    config.stationProfileName = home;
    config.qslSentStatusDefault = QStringLiteral("Q");
    config.path = path;
    return config;
}

AdifRecoveryState state(const AdifRecoveryConfig &config)
{
    // The key is built the same way the reader builds result.stateKey, so the offset read here is
    // the load point a scan stored for this file.
    return LogParam::getAdifRecoveryState(adifRecoveryStateKey(config.path, config.stationProfileName));
}

int logbookRows(MainWindow &window)
{
    // -1 when the window has no LogbookModel child, so a missing model is not mistaken for an
    // empty logbook.
    auto *model = window.findChild<LogbookModel *>();
    return model ? model->rowCount() : -1;
}

QStringList boxes(const DialogAnswerer &answerer)
{
    QStringList texts;
    for (const DialogAnswerer::Answered &answered : answerer.answered())
        texts << answered.title + QStringLiteral("|") + answered.text;
    return texts;
}

} // namespace

class TestMainWindowStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void appendedBetweenTwoStartsIsLoggedTenSecondsAfterTheSecond();
    void clubListsAreRefreshedAtStart_data();
    void clubListsAreRefreshedAtStart();

private:
    // The window closes the log when it goes, as the program does at its end; the next start
    // opens it again.
    bool reopenLog();

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMainWindowStartup::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo"));
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    QLoggingCategory::setFilterRules(QStringLiteral("tuvo.*.debug=false\ntuvo.*.warning=false"));
}

void TestMainWindowStartup::cleanupTestCase()
{
    m_db.reset();
}

void TestMainWindowStartup::init()
{
    // A fresh directory for each test; replacing the old one deletes the previous test's files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The previous test's window closed the log, so it is opened again before the tables are
    // emptied.
    QVERIFY(reopenLog());
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM membership")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM membership_versions")));
    QVERIFY(query.exec(QStringLiteral("DELETE FROM membership_directory")));
    // With no configs left, a file watched by an earlier test cannot be recovered here.
    QVERIFY(LogParam::setAdifRecoveryConfigs({}));
    QVERIFY(FormTestSetup::noClubListsAtStart());
    FormTestSetup::noPropagationDownloads();
    // Every station profile is removed, so the first-run row really starts without one; tests add
    // "Home" as they need it.
    StationProfilesManager *profiles = StationProfilesManager::instance();
    for (const QString &name : profiles->profileNameList())
        profiles->removeProfile(name);
}

bool TestMainWindowStartup::reopenLog()
{
    // Still open means no window has closed it since, and nothing needs doing.
    if (QSqlDatabase::database(QSqlDatabase::defaultConnection, false).isOpen())
        return true;
    m_db->close();
    return LogDatabase::instance()->openDatabase();
}

void TestMainWindowStartup::appendedBetweenTwoStartsIsLoggedTenSecondsAfterTheSecond()
{
    StationProfile profile;
    profile.profile_name = home;
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JO70");
    profile.dxcc = 503;
    profile.country = QStringLiteral("Czech Republic");
    StationProfilesManager::instance()->addProfile(home, profile);

    const AdifRecoveryConfig config = watched(m_dir->filePath(QStringLiteral("wsjtx_log.adi")));
    // This file is never written, so each start opens the "does not exist" box, and the other
    // config must still be recovered.
    const AdifRecoveryConfig missing = watched(m_dir->filePath(QStringLiteral("gone.adi")));
    const QByteArray old = adiHeader() + adiRecords(0, 2);
    QVERIFY(writeFile(config.path, old));
    QVERIFY(LogParam::setAdifRecoveryConfigs({config, missing}));
    const QString missingBox = QStringLiteral("Startup ADI|Startup ADI file does not exist: ") + missing.path;

    // First start: 10 s after the window was built, the load point is set at the end of the file.
    {
        DialogAnswerer answerer;
        QElapsedTimer sinceStart;
        sinceStart.start();
        MainWindow window;
        window.show();
        // A load point never set goes to the end of the file, so the two old records are not
        // imported.
        QTRY_VERIFY_WITH_TIMEOUT(state(config).offset == old.size(), 30000);
        // A timer this long may fire up to 5 % early.
        QVERIFY(sinceStart.elapsed() / 1000 >= 9);
        QTRY_COMPARE_WITH_TIMEOUT(boxes(answerer), QStringList{missingBox}, 10000);
        QCOMPARE(contactCount(), 0);
        QCOMPARE(logbookRows(window), 0);
    }
    QVERIFY(reopenLog());

    // Between the starts another program logs three contacts and is writing a fourth.
    QVERIFY(writeFile(config.path, adiRecords(2, 3) + adiRecord(5).left(40), true));

    // Second start: nothing before the 10 s, then the three contacts, shown in the logbook.
    DialogAnswerer answerer;
    QElapsedTimer sinceStart;
    sinceStart.start();
    MainWindow window;
    window.show();
    // Right after the window is built, recovery has not run yet.
    QCOMPARE(logbookRows(window), 0);
    QTRY_COMPARE_WITH_TIMEOUT(contactCount(), 3, 30000);
    QVERIFY(sinceStart.elapsed() / 1000 >= 9);
    QTRY_COMPARE_WITH_TIMEOUT(logbookRows(window), 3, 10000);
    // The load point stops just behind the last end tag's '>', one byte before the end of the
    // three records, so the byte after it and the half record are read again next time.
    QCOMPARE(state(config).offset, qint64(old.size() + adiRecords(2, 3).size() - 1));
    QTRY_COMPARE_WITH_TIMEOUT(boxes(answerer), QStringList{missingBox}, 10000);
    QSqlQuery query(QStringLiteral("SELECT callsign, station_callsign, qsl_sent FROM contacts ORDER BY start_time"));
    QVERIFY(query.next());
    // Ordered by start time, record 2's contact comes first; its call is compared with the 6 bytes
    // that the record holds from byte 8 on.
    QCOMPARE(query.value(0).toString(), QString::fromLatin1(adiRecord(2).mid(8, 6)));
    // The station call comes from the "Home" profile, because the ADI records do not set it here.
    QCOMPARE(query.value(1).toString(), QStringLiteral("OK1XYZ"));
    QCOMPARE(query.value(2).toString(), QStringLiteral("Q"));
}

void TestMainWindowStartup::clubListsAreRefreshedAtStart_data()
{
    QTest::addColumn<bool>("withProfile");

    QTest::newRow("station profile exists") << true;
    QTest::newRow("first run, no station profile") << false;
}

void TestMainWindowStartup::clubListsAreRefreshedAtStart()
{
    QFETCH(bool, withProfile);

    if (withProfile) {
        StationProfile profile;
        profile.profile_name = home;
        profile.callsign = QStringLiteral("OK1XYZ");
        StationProfilesManager::instance()->addProfile(home, profile);
    }
    HttpFixtureServer server;
    QVERIFY(server.listen());
    // The member list source points to the local fixture server instead of the network.
    QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"),
                                      server.url(QStringLiteral("/lists/content.csv"))));
    QSqlQuery query;
    // A directory row names club.txt for CLUB, so the refresh asks the server for /lists/club.txt,
    // and the reply's single row becomes one member.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO membership_directory (short_desc, long_desc, filename, "
                                      "last_update, num_records) VALUES ('CLUB', 'A club', 'club.txt', '4', 1)")));
    server.setReply(QStringLiteral("/lists/club.txt"),
                    {200, QByteArrayLiteral("#LIST 4\ncallsign,member,from,to\nOK1ABC,17,20200101,20301231\n")});
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("CLUB")}));

    DialogAnswerer answerer;
    MainWindow window;
    // The refresh is planned while the window is built.
    QCOMPARE(MembershipQE::instance()->isDownloading(), withProfile);
    if (withProfile) {
        QTRY_VERIFY_WITH_TIMEOUT(!MembershipQE::instance()->isDownloading(), 10000);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM membership WHERE clubid = 'CLUB' AND callsign = 'OK1ABC'")),
                 1);
    } else {
        // The round trip gives any request that was sent time to arrive before the test counts
        // that none did.
        QVERIFY(server.roundTrip());
        QCOMPARE(server.requests().size(), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM membership")), 0);
    }
    // Neither case opens a box.
    QCOMPARE(boxes(answerer), QStringList{});
}

QTEST_MAIN(TestMainWindowStartup)
#include "tst_mainwindowstartup.moc"
