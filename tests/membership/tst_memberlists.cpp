// The club member lists against a local HTTP server and a real log: which lists are planned,
// how they are fetched and read, what a failed or rejected list leaves behind, and the lookup
// of a callsign's clubs.
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "common/dialoganswerer.h"
#include "common/httpfixtureserver.h"
#include "common/logrecorder.h"
#include "common/memorypeak.h"
#include "common/scopedanswerlimits.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "service/membershipqe.h"
#include "membershiptestutil.h"

using namespace MembershipTestUtil;

namespace {

// Server path that the content address points at; init stores its URL on this run's port as the
// member-list content source, and every list file is then expected under the same /repo/lists/
// directory, so the lists are fetched relative to the content address.
const QString contentTarget = QStringLiteral("/repo/lists/content.csv");

QString listTarget(const QString &fileName)
{
    // Server path of a list file as the server records it. clubIdsAndFileNamesStayText passes a
    // name that is already percent-encoded, because request targets are compared as raw text.
    return QStringLiteral("/repo/lists/") + fileName;
}

// A member list as served: header, the ignored second line, then the member lines.
QByteArray memberList(int version, const QList<QByteArray> &members)
{
    // For example, memberList(2, {a, b}) gives "#LIST 2\ncallsign,member,from,to\na\nb\n". That is
    // four lines, two more than the members, which is why the "far longer" messages cite members
    // plus two lines.
    QByteArray list = "#LIST " + QByteArray::number(version) + "\ncallsign,member,from,to\n";
    // Each member line gets its own line end, so a served body always ends with '\n'. The
    // cut-short rows remove bytes from this ending on purpose.
    for (const QByteArray &member : members)
        list += member + '\n';
    return list;
}

// announced: the members the directory announces for the list; null: no count.
bool addDirectoryEntry(const QString &clubId, const QString &fileName, const QVariant &lastUpdate,
                       const QVariant &announced = QVariant())
{
    // short_desc carries the club ID that enabled lists, stored versions and member rows refer to.
    // A default QVariant for announced stores num_records as NULL, which the tests treat as a
    // directory without a count.
    return exec(QStringLiteral("INSERT INTO membership_directory (short_desc, long_desc, filename, last_update, "
                               "num_records) VALUES (?, ?, ?, ?, ?)"),
                {clubId, clubId + QStringLiteral(" club"), fileName, lastUpdate, announced});
}

// Members OK2OLDn,n for n from 1 to count, in one statement.
bool addMembers(const QString &clubId, int count)
{
    // A recursive CTE yields i = 1..count, so a club of 5000 members takes one statement. For
    // count 3 it inserts OK2OLD1,1 to OK2OLD3,3, all valid 20000101-20991231. The anchor row 1 is
    // always produced, so a count below 1 still inserts one member; the caller only calls it for
    // counts above zero.
    return exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "INSERT INTO membership (callsign, member_id, valid_from, valid_to, clubid) "
                               "SELECT 'OK2OLD' || i, i, '20000101', '20991231', ? FROM n"),
                {count, clubId});
}

bool storeVersion(const QString &clubId, int version)
{
    // A stored version marks the club as imported. The service compares it with the directory's
    // last_update to decide whether to fetch the list again.
    return exec(QStringLiteral("INSERT INTO membership_versions (clubid, version) VALUES (?, ?)"), {clubId, version});
}

QStringList members(const QString &clubId)
{
    // Each row comes back as "callsign|member_id|valid_from|valid_to", as the expected strings
    // show. The ORDER BY makes comparisons independent of insert order.
    return rows(QStringLiteral("SELECT callsign, member_id, valid_from, valid_to FROM membership WHERE clubid = ? "
                               "ORDER BY callsign, member_id"),
                {clubId});
}

QStringList versions()
{
    // Gives one "clubid|version" entry per imported club, sorted by club ID. It is empty when
    // nothing is stored.
    return rows(QStringLiteral("SELECT clubid, version FROM membership_versions ORDER BY clubid"));
}

QStringList requestedTargets(const HttpFixtureServer &server)
{
    QStringList targets;
    // Targets are kept in arrival order and as raw, still-encoded text. Tests check both which
    // lists were asked for and in what sequence.
    for (const HttpFixtureServer::Request &request : server.requests())
        targets << QString::fromUtf8(request.target);
    return targets;
}

// Members OK1Mn,n for n from first to last, as lines of a member list.
QList<QByteArray> memberLines(int first, int last)
{
    QList<QByteArray> lines;
    // For example, memberLines(1, 3) gives OK1M1,1 to OK1M3,3. If first is greater than last, the
    // list is empty and the served list is header-only. The OK1M callsigns and 2020-2030 dates
    // tell new rows apart from the OK2OLD rows made by addMembers.
    for (int n = first; n <= last; ++n)
        lines << "OK1M" + QByteArray::number(n) + "," + QByteArray::number(n) + ",20200101,20301231";
    return lines;
}

QStringList boxes(const DialogAnswerer &answerer)
{
    QStringList texts;
    // Each dialog the answerer closed becomes "title: text", in the order shown. Tests compare the
    // exact wording, and the count shows how many times the operator was told.
    for (const DialogAnswerer::Answered &answered : answerer.answered())
        texts << answered.title + QStringLiteral(": ") + answered.text;
    return texts;
}

} // namespace

// The database and log recorder live for the whole run. Each test function gets emptied membership
// tables, a fresh fixture server and a fresh dialog answerer from init. Request counts and dialog
// lists therefore start at zero per test but add up across several update() calls within one test.
class TestMemberLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Rows are combinations of the directory's last_update, a stored version and the presence of a
    // directory entry, each with whether club.txt must be requested.
    void planDownloads_data();
    void planDownloads();
    void downloadsOneAtATimeInOrder();
    void failedDownloadKeepsTheListAndItsMembers_data();
    void failedDownloadKeepsTheListAndItsMembers();
    void rejectedHeadersKeepTheOldRows_data();
    void rejectedHeadersKeepTheOldRows();
    void cutOrImplausibleListsKeepTheMembers_data();
    void cutOrImplausibleListsKeepTheMembers();
    void announcedCountDecides_data();
    void announcedCountDecides();
    void headerOnlyListEmptiesTheClub();
    void memberLinesAreNormalised();
    void clubIdsAndFileNamesStayText();
    void noEnabledListsRemoveEverything();
    void noContentAddressPlansNothing();
    void updateWhileDownloadingChangesNothing();
    void replyForAnotherClubEmptiesTheQueue();
    void query_data();
    void query();

private:
    // Runs updateLists until every planned list was handled.
    bool update(MembershipQE &service);

    // One test database for the run, created in initTestCase and checked with isValid before any
    // test uses it.
    std::unique_ptr<TestDatabase> m_db;
    // Recreated per test by init, so requests() lists only this test's requests.
    std::unique_ptr<HttpFixtureServer> m_server;
    // Answers and records every dialog the service shows, so no test blocks on a message box; it
    // is recreated per test.
    std::unique_ptr<DialogAnswerer> m_answerer;
    // Captures log lines for the run. cutOrImplausibleListsKeepTheMembers clears it before its
    // update so only that update's lines match.
    std::unique_ptr<LogRecorder> m_log;
};

void TestMemberLists::initTestCase()
{
    // The database must exist before any test adds rows or stores log parameters.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    m_log = std::make_unique<LogRecorder>();
}

void TestMemberLists::cleanupTestCase()
{
    // The log recorder is released before the database it may have watched.
    m_log.reset();
    m_db.reset();
}

void TestMemberLists::init()
{
    // Membership rows, versions and directory entries of an earlier test would otherwise change
    // what gets planned here.
    QVERIFY(clearMembership());
    m_server = std::make_unique<HttpFixtureServer>();
    // The server must be listening before its URL, which carries the chosen port, can be stored as
    // the content address.
    QVERIFY(m_server->listen());
    // Every list address is derived from this content URL. noContentAddressPlansNothing and the
    // connection-refused row overwrite it within their own test.
    QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"), m_server->url(contentTarget)));
    m_answerer = std::make_unique<DialogAnswerer>();
}

void TestMemberLists::cleanup()
{
    // The answerer is released before the server, and neither outlives its test function.
    m_answerer.reset();
    m_server.reset();
}

bool TestMemberLists::update(MembershipQE &service)
{
    // updateLists only starts the queue. qWaitFor spins the event loop until isDownloading turns
    // false, giving up after 10 s, so a stuck queue makes the QVERIFY around update fail instead
    // of hanging. When nothing is planned, isDownloading is false at once and the wait returns
    // immediately.
    service.updateLists();
    return QTest::qWaitFor([&service]() { return !service.isDownloading(); }, 10000);
}

void TestMemberLists::planDownloads_data()
{
    // An invalid QVariant is turned into a SQL NULL last_update below.
    QTest::addColumn<QVariant>("lastUpdate");   // the directory's; invalid for NULL
    QTest::addColumn<int>("storedVersion");     // 0 for none
    QTest::addColumn<bool>("inDirectory");
    QTest::addColumn<bool>("fetched");

    // Never imported: no stored version, so the list is fetched whatever last_update says.
    QTest::newRow("never imported") << QVariant("5") << 0 << true << true;
    QTest::newRow("stored version equal") << QVariant("5") << 5 << true << false;
    QTest::newRow("stored version lower") << QVariant("5") << 4 << true << true;
    QTest::newRow("stored version higher") << QVariant("5") << 6 << true << false;
    // As text "10" sorts before "9" and would look older; the test expects a numeric comparison,
    // so 10 > 9 and the list is fetched.
    QTest::newRow("numbers compared as numbers") << QVariant("10") << 9 << true << true;
    // With a NULL last_update, a list is fetched only if it was never imported; row 192 keeps the
    // stored version 3.
    QTest::newRow("last_update NULL, never imported") << QVariant() << 0 << true << true;
    QTest::newRow("last_update NULL, imported") << QVariant() << 3 << true << false;
    // An empty or non-numeric last_update always fetches, even over stored version 5.
    QTest::newRow("last_update empty") << QVariant("") << 5 << true << true;
    QTest::newRow("last_update not a number") << QVariant("2024-05") << 5 << true << true;
    // An enabled club with no directory entry is not requested and raises no dialog.
    QTest::newRow("no directory entry") << QVariant("5") << 0 << false << false;
}

void TestMemberLists::planDownloads()
{
    QFETCH(QVariant, lastUpdate);
    QFETCH(int, storedVersion);
    QFETCH(bool, inDirectory);
    QFETCH(bool, fetched);

    // A null QVariant typed as QString is bound for the NULL case, so last_update is stored as SQL
    // NULL.
    if (inDirectory)
        QVERIFY(addDirectoryEntry(QStringLiteral("CLUB"), QStringLiteral("club.txt"),
                                  lastUpdate.isValid() ? lastUpdate : QVariant(QMetaType::fromType<QString>())));
    // A stored version always comes with one old member. The final comparison then shows whether a
    // fetched list replaced it or the old row stayed.
    if (storedVersion) {
        QVERIFY(storeVersion(QStringLiteral("CLUB"), storedVersion));
        QVERIFY(addMember(QStringLiteral("CLUB"), QStringLiteral("OK1OLD"), QStringLiteral("1")));
    }
    // A list that is not enabled is never fetched, whatever its version.
    QVERIFY(addDirectoryEntry(QStringLiteral("OFF"), QStringLiteral("off.txt"), QVariant("9")));
    // Only CLUB is enabled. OFF has a directory entry and a served list but must stay untouched.
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("CLUB")}));
    // club.txt serves version 7, higher than every stored version in the rows, so a fetch always
    // imports it.
    m_server->setReply(listTarget(QStringLiteral("club.txt")), {200, memberList(7, {"OK1NEW,2,20200101,20301231"})});
    m_server->setReply(listTarget(QStringLiteral("off.txt")), {200, memberList(9, {"OK1OFF,3,20200101,20301231"})});

    MembershipQE service;
    QVERIFY(update(service));

    // Either exactly one request for club.txt or none. Either way off.txt was never asked for.
    QCOMPARE(requestedTargets(*m_server),
             fetched ? QStringList{listTarget(QStringLiteral("club.txt"))} : QStringList{});
    // Fetched: the new row replaces the old one. Not fetched but imported before: the old row
    // stays. Neither: the club has no rows.
    QStringList expected;
    if (fetched)
        expected << QStringLiteral("OK1NEW|2|20200101|20301231");
    else if (storedVersion)
        expected << QStringLiteral("OK1OLD|1|20000101|20991231");
    QCOMPARE(members(QStringLiteral("CLUB")), expected);
    QVERIFY(members(QStringLiteral("OFF")).isEmpty());
    QCOMPARE(boxes(*m_answerer), QStringList{});
}

void TestMemberLists::downloadsOneAtATimeInOrder()
{
    // Three never-imported clubs at directory version 2, each served from its lower-cased file
    // name.
    const QStringList clubs{"AAA", "BBB", "CCC"};
    for (const QString &club : clubs) {
        QVERIFY(addDirectoryEntry(club, club.toLower() + QStringLiteral(".txt"), QVariant("2")));
        m_server->setReply(listTarget(club.toLower() + QStringLiteral(".txt")),
                           {200, memberList(2, {"OK1" + club.toLatin1() + ",1,20200101,20301231"})});
    }
    QVERIFY(LogParam::setEnabledMemberlists(clubs));

    MembershipQE service;
    // When each request arrives, every earlier list has been imported and no later one.
    QStringList importedAtRequest;
    // Each time the server receives a request, the lambda records which clubs already have a
    // stored version. That snapshot shows how far the queue had got at that moment.
    connect(m_server.get(), &HttpFixtureServer::requestReceived, this, [&importedAtRequest]() {
        importedAtRequest << rows(QStringLiteral("SELECT clubid FROM membership_versions ORDER BY clubid"))
                                 .join(QLatin1Char(','));
    });
    QVERIFY(update(service));

    const QStringList targets = requestedTargets(*m_server);
    // Exactly three requests: one per enabled list, none repeated.
    QCOMPARE(targets.size(), 3);
    QStringList order;
    for (const QString &target : targets)
        order << target.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toUpper();
    QCOMPARE(QSet<QString>(order.cbegin(), order.cend()), QSet<QString>(clubs.cbegin(), clubs.cend()));
    // The expected snapshots are built from the actual order. For example, order BBB, AAA, CCC
    // gives "", "BBB", "AAA,BBB". Each entry is sorted because the snapshot query orders by
    // clubid.
    QStringList expectedImported;
    QStringList done;
    for (const QString &club : order) {
        QStringList sorted = done;
        sorted.sort();
        expectedImported << sorted.join(QLatin1Char(','));
        done << club;
    }
    // Matching snapshots prove that each list was imported before the next request went out, so
    // downloads run one at a time.
    QCOMPARE(importedAtRequest, expectedImported);
    QCOMPARE(versions(), (QStringList{"AAA|2", "BBB|2", "CCC|2"}));
    // Every request must carry the program's user-agent header.
    for (const HttpFixtureServer::Request &request : m_server->requests())
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Tuvo/0.51.0"));

    // Current lists are not fetched again.
    QVERIFY(update(service));
    // All stored versions now equal the directory's 2, so the second update plans nothing. The
    // server's count stays 3 because it keeps requests for the whole test.
    QCOMPARE(m_server->requests().size(), 3);
}

// A list that cannot be fetched (a 404, a server that is down) stays enabled with the members it
// had, is fetched again at every later update, and is reported once while the program runs.
void TestMemberLists::failedDownloadKeepsTheListAndItsMembers_data()
{
    // Both HTTP error statuses and a refused connection must leave the same state behind.
    QTest::addColumn<int>("status");   // 0: nothing listens at the address

    QTest::newRow("404") << 404;
    QTest::newRow("500") << 500;
    QTest::newRow("connection refused") << 0;
}

void TestMemberLists::failedDownloadKeepsTheListAndItsMembers()
{
    QFETCH(int, status);

    // GONE is imported at version 2 with one member and is outdated by directory version 3. GOOD
    // has never been imported.
    QVERIFY(addDirectoryEntry(QStringLiteral("GONE"), QStringLiteral("gone.txt"), QVariant("3")));
    QVERIFY(addDirectoryEntry(QStringLiteral("GOOD"), QStringLiteral("good.txt"), QVariant("3")));
    QVERIFY(storeVersion(QStringLiteral("GONE"), 2));
    QVERIFY(addMember(QStringLiteral("GONE"), QStringLiteral("OK1OLD"), QStringLiteral("1")));
    m_server->setReply(listTarget(QStringLiteral("good.txt")), {200, memberList(3, {"OK1GUD,5,20200101,20301231"})});
    QStringList enabled{QStringLiteral("GONE"), QStringLiteral("GOOD")};
    QStringList versionsAfter{"GONE|2", "GOOD|3"};
    if (status != 0) {
        // The error status comes with a short body that is not a member list.
        m_server->setReply(listTarget(QStringLiteral("gone.txt")), {status, "not here"});
    } else {
        // The whole repository is unreachable: only the list that has members is enabled.
        enabled = QStringList{QStringLiteral("GONE")};
        versionsAfter = QStringList{"GONE|2"};
        // A port of 0 would mean no free port was found, and the test stops there.
        const quint16 closedPort = PeerProcess::freeTcpPort();
        QVERIFY(closedPort > 0);
        QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"),
                                          QStringLiteral("http://127.0.0.1:%1").arg(closedPort) + contentTarget));
    }
    // The enabled lists are read back after every round to show that a failure does not switch the
    // list off.
    QVERIFY(LogParam::setEnabledMemberlists(enabled));

    MembershipQE service;
    // Three rounds in one test: the answerer is not recreated between them, so a second report of
    // the same failure would make the dialog list longer than one.
    for (int round = 0; round < 3; ++round) {
        QVERIFY(update(service));
        // Said once, not at every later try.
        QCOMPARE(boxes(*m_answerer), QStringList{"Tuvo Warning: Network error. Cannot download Club List for GONE"});
        QCOMPARE(LogParam::getEnabledMemberlists(), enabled);
        QCOMPARE(members(QStringLiteral("GONE")), QStringList{"OK1OLD|1|20000101|20991231"});
        // GONE keeps version 2, and GOOD reaches 3 only when the repository answers.
        QCOMPARE(versions(), versionsAfter);
    }
    // With nothing listening there are no server requests or GOOD members to check.
    if (status == 0)
        return;

    // GOOD is imported in the first round despite GONE failing, so one failed list does not stop
    // the queue.
    QCOMPARE(members(QStringLiteral("GOOD")), QStringList{"OK1GUD|5|20200101|20301231"});
    // The first round fetched both lists; each later one tried the failed list again.
    QCOMPARE(requestedTargets(*m_server),
             (QStringList{listTarget("gone.txt"), listTarget("good.txt"), listTarget("gone.txt"),
                          listTarget("gone.txt")}));
    // Once it can be had, it replaces the old members.
    m_server->setReply(listTarget(QStringLiteral("gone.txt")), {200, memberList(3, {"OK1NEW,7,20200101,20301231"})});
    QVERIFY(update(service));
    QCOMPARE(members(QStringLiteral("GONE")), QStringList{"OK1NEW|7|20200101|20301231"});
    QCOMPARE(versions(), (QStringList{"GONE|3", "GOOD|3"}));
    // Still one dialog: a successful fetch after failures adds no message.
    QCOMPARE(boxes(*m_answerer).size(), 1);
}

void TestMemberLists::rejectedHeadersKeepTheOldRows_data()
{
    // Each row breaks the "#LIST <version>" header differently: a version of 0, a non-number, two
    // blanks, a missing '#', three pieces, or no content at all.
    QTest::addColumn<QByteArray>("content");

    // The rows differ only in their header; the rest is a valid second line and one member.
    const QByteArray rest = "\ncall,id,from,to\nOK1NEW,9,20200101,20301231\n";
    QTest::newRow("version 0") << "#LIST 0" + rest;
    QTest::newRow("version not a number") << "#LIST v5" + rest;
    QTest::newRow("two blanks between the pieces") << "#LIST  5" + rest;
    QTest::newRow("first piece without #") << "LIST 5" + rest;
    QTest::newRow("three pieces") << "#LIST 5 x" + rest;
    QTest::newRow("empty file") << QByteArray();
}

void TestMemberLists::rejectedHeadersKeepTheOldRows()
{
    QFETCH(QByteArray, content);

    // CLUB is imported at 4 with one member and is outdated by 5. NEXT has never been imported and
    // serves a good list.
    QVERIFY(addDirectoryEntry(QStringLiteral("CLUB"), QStringLiteral("club.txt"), QVariant("5")));
    QVERIFY(addDirectoryEntry(QStringLiteral("NEXT"), QStringLiteral("next.txt"), QVariant("5")));
    QVERIFY(storeVersion(QStringLiteral("CLUB"), 4));
    QVERIFY(addMember(QStringLiteral("CLUB"), QStringLiteral("OK1OLD"), QStringLiteral("1")));
    m_server->setReply(listTarget(QStringLiteral("club.txt")), {200, content});
    m_server->setReply(listTarget(QStringLiteral("next.txt")), {200, memberList(5, {"OK1NXT,1,20200101,20301231"})});
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("CLUB"), QStringLiteral("NEXT")}));

    MembershipQE service;
    QVERIFY(update(service));

    // A rejected header gives exactly one dialog, for CLUB only.
    QCOMPARE(boxes(*m_answerer), QStringList{"Tuvo Warning: Unexpected Club List content for CLUB"});
    QCOMPARE(members(QStringLiteral("CLUB")), QStringList{"OK1OLD|1|20000101|20991231"});
    // CLUB keeps version 4 and its old member, and NEXT is still imported to 5, so the queue
    // carries on past a rejected list.
    QCOMPARE(versions(), (QStringList{"CLUB|4", "NEXT|5"}));
    // It stays enabled and is fetched again at the next update.
    QCOMPARE(LogParam::getEnabledMemberlists(), (QStringList{QStringLiteral("CLUB"), QStringLiteral("NEXT")}));
}

// Lets HttpFixtureServer::Reply be a data column of the test table.
Q_DECLARE_METATYPE(HttpFixtureServer::Reply)

// A new version of a club's list of 401 members, whose directory entry announces no count, that
// breaks off, does not end, trickles on, is larger than a member list may be, or has far fewer or
// far more members than the list in use: the members and version in use stay, the list stays
// enabled, and the operator is told once, of the cause.
void TestMemberLists::cutOrImplausibleListsKeepTheMembers_data()
{
    // Each row's reply replaces the whole served answer for club.txt.
    QTest::addColumn<HttpFixtureServer::Reply>("reply");
    QTest::addColumn<int>("overallMs");   // the member lists' overall time; 0: as it is
    QTest::addColumn<QString>("box");     // empty: taken
    QTest::addColumn<QString>("logged");  // the line that says why, of the service's warnings

    // The expected dialogs are the network message and the cut-short refusal. The size and time
    // limits are reported by the limit prefix plus the reason that is also logged.
    const QString network = QStringLiteral("Tuvo Warning: Network error. Cannot download Club List for CLUB");
    const QString cut = QStringLiteral("Tuvo Warning: The Club List for CLUB was refused: it was cut short (it does "
                                       "not end with a line end). The members in use are kept.");
    const QString tooLarge = QStringLiteral("The answer of Club list CLUB is larger than 1 MiB; it was not read to its end");
    const QString tooSlow = QStringLiteral("Club list CLUB did not complete its answer within 1.5 s");
    const QString limit = QStringLiteral("Tuvo Warning: Cannot download Club List for CLUB: ");
    // Serves version 2, newer than the stored 1, with members OK1M1 up to the given number.
    const auto served = [](int members) { return HttpFixtureServer::Reply{200, memberList(2, memberLines(1, members))}; };

    // 401 in use: at least 290 (three quarters less ten), at most 1401 (a thousand more).
    for (const int members : {1, 203, 289})
        QTest::addRow("%d members", members)
            << served(members) << 0
            << QStringLiteral("Tuvo Warning: The Club List for CLUB was refused: the club directory announces no "
                              "count, and the list holds far fewer or far more members than the list in use (%1 "
                              "against 401). The members in use are kept.")
                   .arg(members)
            << QStringLiteral("The member list of CLUB");
    // These rows are refused with the line-count message: 1402 members make 1404 lines, since the
    // header and second line are counted too, hence members + 2.
    for (const int members : {1402, 5000})
        QTest::addRow("%d members", members)
            << served(members) << 0
            << QStringLiteral("Tuvo Warning: The Club List for CLUB was refused: it is far longer than the list in "
                              "use (%1 lines for 401 members). The members in use are kept.")
                   .arg(members + 2)
            << QStringLiteral("The member list of CLUB");
    // Rows inside the bounds, including both edges 290 and 1401. An empty box and log mean the
    // list must be taken.
    for (const int members : {290, 400, 401, 402, 1401})
        QTest::addRow("%d members", members) << served(members) << 0 << QString() << QString();

    // The whole list has 401 members and 403 lines, each ending with '\n'.
    const QByteArray whole = memberList(2, memberLines(1, 401));
    // If halving happens to end right after a line end, one more byte goes, so the body always
    // ends inside a line.
    QByteArray half = whole.left(whole.size() / 2);
    if (half.endsWith('\n'))
        half.chop(1);
    QTest::newRow("cut at half its bytes inside a line") << HttpFixtureServer::Reply{200, half} << 0 << cut
                                                         << QStringLiteral("The member list of CLUB does not end");
    // Here every member line is complete, but the last one lacks its line end; that alone counts
    // as cut short.
    QByteArray lastLine = whole;
    lastLine.chop(1);
    QTest::newRow("all but the last line end") << HttpFixtureServer::Reply{200, lastLine} << 0 << cut
                                               << QStringLiteral("The member list of CLUB does not end");

    // The server breaks off the transfer. This surfaces as a network error, and no log line is
    // checked.
    HttpFixtureServer::Reply broken = served(401);
    broken.cut = true;
    QTest::newRow("broken off in transfer") << broken << 0 << network << QString();
    // A valid start followed by filler with no end. The 1 MiB limit set for this test must stop
    // the reading.
    HttpFixtureServer::Reply endless{200, whole.left(200)};
    endless.fillerBytes = -1;
    QTest::newRow("endless") << endless << 0 << limit + tooLarge << tooLarge;
    // The reply announces a 64 MiB body. The memory check at the end expects the peak to grow by
    // less than 64 MiB.
    HttpFixtureServer::Reply announced{200, whole.left(200)};
    announced.fillerBytes = 64 * 1024 * 1024;
    QTest::newRow("64 MiB announced") << announced << 0 << limit + tooLarge << tooLarge;
    // A 3 MiB body that does not announce its size, so the limit must still hold while reading.
    HttpFixtureServer::Reply unannounced = announced;
    unannounced.fillerBytes = 3 * 1024 * 1024;
    unannounced.unannounced = true;
    QTest::newRow("3 MiB not announced") << unannounced << 0 << limit + tooLarge << tooLarge;
    // 100000 filler bytes sent slowly with dripMs of 20. The overall time of 1500 ms is the 1.5 s
    // named in the expected message.
    HttpFixtureServer::Reply trickle{200, whole.left(200)};
    trickle.fillerBytes = 100000;
    trickle.dripMs = 20;
    QTest::newRow("trickling past the overall time") << trickle << 1500 << limit + tooSlow << tooSlow;
}

void TestMemberLists::cutOrImplausibleListsKeepTheMembers()
{
    QFETCH(HttpFixtureServer::Reply, reply);
    QFETCH(int, overallMs);
    QFETCH(QString, box);
    QFETCH(QString, logged);

    // Sets the member-list answer limits for the rest of this test function: 1 MiB of body and the
    // row's overall time, where 0 leaves the time as it is.
    const ScopedAnswerLimits limits(OnlineService::AnswerKind::MemberList, 1024 * 1024, overallMs);

    // Directory version 2 against stored version 1, so the list is always fetched.
    QVERIFY(addDirectoryEntry(QStringLiteral("CLUB"), QStringLiteral("club.txt"), QVariant("2")));
    QVERIFY(storeVersion(QStringLiteral("CLUB"), 1));
    QStringList inUse;
    // The 401 members in use, with the expected rows built in the same "callsign|id|from|to" form.
    for (int n = 1; n <= 401; ++n) {
        QVERIFY(addMember(QStringLiteral("CLUB"), QStringLiteral("OK2OLD%1").arg(n), QString::number(n)));
        inUse << QStringLiteral("OK2OLD%1|%1|20000101|20991231").arg(n);
    }
    // Both sides are sorted with QStringList::sort before comparing, so SQL collation does not
    // matter.
    inUse.sort();
    m_server->setReply(listTarget(QStringLiteral("club.txt")), reply);
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("CLUB")}));
    // Only log lines written by this test's update may match.
    m_log->clear();

    MembershipQE service;
    // The peak is reset just before the update, so only growth caused by reading the reply is
    // measured. A negative start means no measurement, and the memory check is then skipped.
    const double startMb = resetMemoryPeak();
    QVERIFY(update(service));
    const double peakMb = memoryPeakMb();

    // In every row the list stays enabled, whether it was taken or refused.
    QCOMPARE(LogParam::getEnabledMemberlists(), QStringList{QStringLiteral("CLUB")});
    // Taken: version 2, and one row per member line. For example, served(401) has 403 line ends,
    // minus the header and second line, giving 401 rows.
    if (box.isEmpty()) {
        QCOMPARE(boxes(*m_answerer), QStringList{});
        QCOMPARE(versions(), QStringList{"CLUB|2"});
        QCOMPARE(members(QStringLiteral("CLUB")).size(), reply.body.count('\n') - 2);
        QVERIFY(members(QStringLiteral("CLUB")).contains(QStringLiteral("OK1M1|1|20200101|20301231")));
        return;
    }
    // Refused: exactly one dialog naming the cause. Version 1 and all 401 old members remain.
    QCOMPARE(boxes(*m_answerer), QStringList{box});
    QCOMPARE(versions(), QStringList{"CLUB|1"});
    QStringList kept = members(QStringLiteral("CLUB"));
    kept.sort();
    QCOMPARE(kept, inUse);
    // Exactly one log line in the service's runtime category carries the expected reason; an empty
    // logged value skips this.
    if (!logged.isEmpty()) {
        const QList<LogRecorder::Line> lines = m_log->matching(QStringLiteral("tuvo.core.membershipqe.runtime"), logged);
        QVERIFY2(lines.size() == 1, qPrintable(logged));
    }
    // Only filler replies are large enough to matter. The growth must stay below 64 MiB, so a 64
    // MiB announced body was not held in memory.
    if (startMb >= 0 && reply.fillerBytes != 0)
        QVERIFY2(peakMb - startMb < 64, qPrintable(QStringLiteral("the peak grew by %1 MiB").arg(peakMb - startMb)));
}

// Where the club directory announces the members of a list, a new list replaces the one in use
// when it holds at least that many less a margin (the larger of 10 members and 2 %), and not far
// more; the members in use no longer decide. A directory entry without a number for a count keeps
// the bound on the members in use.
void TestMemberLists::announcedCountDecides_data()
{
    // With inUse of 0, the club has neither rows nor a stored version.
    QTest::addColumn<int>("inUse");
    QTest::addColumn<QVariant>("announced");   // the directory's num_records; null: none
    QTest::addColumn<int>("served");           // members of the new list
    QTest::addColumn<QString>("box");          // empty: taken

    // Message expected when a list holds fewer members than announced, less the margin.
    const auto fewer = [](int served, int announced) {
        return QStringLiteral("Tuvo Warning: The Club List for CLUB was refused: it holds fewer members than the "
                              "club directory announces (%1 of %2); it may have been cut short. The members in use "
                              "are kept.")
            .arg(served)
            .arg(announced);
    };
    // Message expected when no usable count exists and the in-use bound refuses the list.
    const auto noCount = [](int served, int inUse) {
        return QStringLiteral("Tuvo Warning: The Club List for CLUB was refused: the club directory announces no "
                              "count, and the list holds far fewer or far more members than the list in use (%1 "
                              "against %2). The members in use are kept.")
            .arg(served)
            .arg(inUse);
    };

    // 700 of 700 announced is taken although 1000 are in use; under the in-use bound it would need
    // at least 740.
    QTest::newRow("lapsed members purged: 700 of 700 announced, 1000 in use") << 1000 << QVariant(700) << 700 << "";
    QTest::newRow("cut at a line end: 800 of 1000 announced") << 1000 << QVariant(1000) << 800 << fewer(800, 1000);
    // Without a count, 2000 in use would require 1490 (2000 × 3/4 less 10). With 1000 announced,
    // 1000 served is enough.
    QTest::newRow("more in use than three quarters of the list") << 2000 << QVariant(1000) << 1000 << "";
    // A first import is still checked against the announced count.
    QTest::newRow("first list, cut at a line end") << 0 << QVariant(1000) << 500 << fewer(500, 1000);
    // A count stored as text is read as a number.
    QTest::newRow("announced as text") << 1000 << QVariant("700") << 700 << "";

    // 1000 announced: 20 (2 %) may be missing.
    for (const int served : {0, 500, 978, 979})
        QTest::addRow("%d of 1000 announced", served) << 1000 << QVariant(1000) << served << fewer(served, 1000);
    // 980 is the smallest accepted count, 1000 less 20 (2 %). 2000 is the largest shown, 1000
    // above the announced count.
    for (const int served : {980, 981, 999, 1000, 1001, 1500, 2000})
        QTest::addRow("%d of 1000 announced", served) << 1000 << QVariant(1000) << served << "";
    // 100 announced: 10 members may be missing, more than 2 %.
    for (const int served : {88, 89})
        QTest::addRow("%d of 100 announced", served) << 100 << QVariant(100) << served << fewer(served, 100);
    // For 100 announced, 2 % is 2, so the 10-member margin applies and 90 is the lowest accepted.
    // 1100 is 1000 above the count and still accepted.
    for (const int served : {90, 91, 100, 1100})
        QTest::addRow("%d of 100 announced", served) << 100 << QVariant(100) << served << "";
    // One member past that bound is refused; 1101 members make 1103 lines.
    QTest::newRow("1101 of 100 announced")
        << 100 << QVariant(100) << 1101
        << "Tuvo Warning: The Club List for CLUB was refused: it is far longer than the club directory announces "
           "(1103 lines for 100 members). The members in use are kept.";
    // A small club may lose all its members.
    QTest::newRow("none of 8 announced") << 8 << QVariant(8) << 0 << "";
    // 5000 announced: 100 may be missing.
    QTest::newRow("4899 of 5000 announced") << 5000 << QVariant(5000) << 4899 << fewer(4899, 5000);
    // For 5000 announced the 2 % margin is 100, so 4900 is taken and 4899 is not.
    QTest::newRow("4900 of 5000 announced") << 5000 << QVariant(5000) << 4900 << "";

    // No count: at least three quarters of the members in use less ten.
    for (const auto &[name, announced] : QList<std::pair<const char *, QVariant>>{
             {"none", QVariant()}, {"empty", QVariant("")}, {"not a number", QVariant("many")},
             {"zero", QVariant(0)}, {"negative", QVariant(-700)}}) {
        // Empty, text, zero and negative counts all behave as none. For 1000 in use the bound is
        // 1000 × 3/4 less 10 = 740, so 739 is refused.
        QTest::addRow("announced %s, 739 of 1000 in use", name) << 1000 << announced << 739 << noCount(739, 1000);
        QTest::addRow("announced %s, 740 of 1000 in use", name) << 1000 << announced << 740 << "";
    }
}

void TestMemberLists::announcedCountDecides()
{
    QFETCH(int, inUse);
    QFETCH(QVariant, announced);
    QFETCH(int, served);
    QFETCH(QString, box);

    // Directory version 2 is stored with the row's announced count in num_records.
    QVERIFY(addDirectoryEntry(QStringLiteral("CLUB"), QStringLiteral("club.txt"), QVariant("2"), announced));
    if (inUse > 0) {
        QVERIFY(storeVersion(QStringLiteral("CLUB"), 1));
        QVERIFY(addMembers(QStringLiteral("CLUB"), inUse));
    }
    // A served count of 0 makes a header-only list.
    m_server->setReply(listTarget(QStringLiteral("club.txt")), {200, memberList(2, memberLines(1, served))});
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("CLUB")}));

    MembershipQE service;
    QVERIFY(update(service));

    // Exactly one dialog when refused and none when taken, and the list stays enabled either way.
    QCOMPARE(boxes(*m_answerer), box.isEmpty() ? QStringList{} : QStringList{box});
    QCOMPARE(LogParam::getEnabledMemberlists(), QStringList{QStringLiteral("CLUB")});
    const QString count = QStringLiteral("SELECT COUNT(*) FROM membership WHERE clubid = 'CLUB'");
    // OK1M1 only exists in the new list, since rows in use are named OK2OLD; it is counted across
    // all clubs.
    const QString first = QStringLiteral("SELECT COUNT(*) FROM membership WHERE callsign = 'OK1M1'");
    if (box.isEmpty()) {
        // Taken: version 2, exactly the served members, and OK1M1 present unless none were served.
        QCOMPARE(versions(), QStringList{"CLUB|2"});
        QCOMPARE(rows(count), QStringList{QString::number(served)});
        QCOMPARE(rows(first), QStringList{served > 0 ? "1" : "0"});
    } else {
        // Refused: the old version, if any, and the old member count remain, and no new member got
        // in.
        QCOMPARE(versions(), inUse > 0 ? QStringList{"CLUB|1"} : QStringList{});
        QCOMPARE(rows(count), QStringList{QString::number(inUse)});
        QCOMPARE(rows(first), QStringList{"0"});
    }
}

void TestMemberLists::headerOnlyListEmptiesTheClub()
{
    // CLUB is imported at 6 with one member and is outdated by 7.
    QVERIFY(addDirectoryEntry(QStringLiteral("CLUB"), QStringLiteral("club.txt"), QVariant("7")));
    QVERIFY(storeVersion(QStringLiteral("CLUB"), 6));
    QVERIFY(addMember(QStringLiteral("CLUB"), QStringLiteral("OK1OLD"), QStringLiteral("1")));
    // The header starts with "#CLUB" and ends in CRLF, and there is no second line or member. The
    // test expects this to be read as a valid empty list.
    m_server->setReply(listTarget(QStringLiteral("club.txt")), {200, "#CLUB 7\r\n"});
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("CLUB")}));

    MembershipQE service;
    QVERIFY(update(service));

    QCOMPARE(boxes(*m_answerer), QStringList{});
    // The club ends with no members but version 7, with no dialog, and still enabled.
    QVERIFY(members(QStringLiteral("CLUB")).isEmpty());
    QCOMPARE(versions(), QStringList{"CLUB|7"});
    QCOMPARE(LogParam::getEnabledMemberlists(), QStringList{QStringLiteral("CLUB")});
}

void TestMemberLists::memberLinesAreNormalised()
{
    QVERIFY(addDirectoryEntry(QStringLiteral("CLUB"), QStringLiteral("club.txt"), QVariant("1")));
    // The first line after the header is skipped whatever it holds. Blank lines and lines with
    // fewer than four fields are dropped, and fields past the fourth are ignored.
    m_server->setReply(listTarget(QStringLiteral("club.txt")),
                       {200, "#CLUB 1\r\n#call,member,from,to\r\n"
                             "ok1abc ,  12  34 ,20200101,20301231\r\n"
                             "OK1THREE,5,20200101\r\n"
                             "\r\n"
                             "\tOK1DEF\t,  7 ,2020-01-01, ,extra,fields\r\n"
                             "OK1GHI,,,\r\n"
                             "  dl / ok1 x  ,8,20200101,20301231\r\n"});
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("CLUB")}));

    MembershipQE service;
    QVERIFY(update(service));

    QCOMPARE(boxes(*m_answerer), QStringList{});
    // The callsign is trimmed and upper-cased, and the member ID is trimmed with inner whitespace
    // collapsed ("  12  34 " gives "12 34"). Dates are stored as sent, including "2020-01-01" and
    // a lone blank. Rows come sorted by callsign, so "DL / OK1 X" comes first.
    QCOMPARE(members(QStringLiteral("CLUB")), (QStringList{"DL / OK1 X|8|20200101|20301231", "OK1ABC|12 34|20200101|20301231",
                                                           "OK1DEF|7|2020-01-01| ", "OK1GHI|||"}));
}

void TestMemberLists::clubIdsAndFileNamesStayText()
{
    // A club ID with quotes is text to every statement: listed, planned, stored, kept, removed. A
    // file name from the directory enters the address as one encoded path segment.
    const QString quoted = QStringLiteral("O'CLUB', 'X");
    // The file name holds a slash, a blank and a question mark. It must reach the server as the
    // single segment "..%2Fa%20b%2Fc%3F.txt" and not climb a directory.
    QVERIFY(addDirectoryEntry(quoted, QStringLiteral("../a b/c?.txt"), QVariant("2")));
    // X is imported at its current version 2 with one member, but it is not enabled.
    QVERIFY(addDirectoryEntry(QStringLiteral("X"), QStringLiteral("x.txt"), QVariant("2")));
    QVERIFY(storeVersion(QStringLiteral("X"), 2));
    QVERIFY(addMember(QStringLiteral("X"), QStringLiteral("OK1XXX"), QStringLiteral("1")));
    m_server->setReply(listTarget(QStringLiteral("..%2Fa%20b%2Fc%3F.txt")),
                       {200, memberList(2, {"OK1QQQ,1,20200101,20301231"})});
    m_server->setReply(listTarget(QStringLiteral("x.txt")), {200, memberList(2, {"OK1XXX,2,20200101,20301231"})});
    QVERIFY(LogParam::setEnabledMemberlists({quoted}));

    MembershipQE service;
    QVERIFY(update(service));

    // Only the quoted club's list is requested; X is not fetched.
    QCOMPARE(requestedTargets(*m_server), QStringList{listTarget(QStringLiteral("..%2Fa%20b%2Fc%3F.txt"))});
    QCOMPARE(boxes(*m_answerer), QStringList{});
    QCOMPARE(members(quoted), QStringList{"OK1QQQ|1|20200101|20301231"});
    // An imported club that is not enabled loses its rows and its version.
    QVERIFY(members(QStringLiteral("X")).isEmpty());
    QCOMPARE(versions(), QStringList{quoted + QStringLiteral("|2")});

    // The quoted club is now at version 2, equal to the directory, so no second request.
    QVERIFY(update(service));
    QCOMPARE(members(quoted), QStringList{"OK1QQQ|1|20200101|20301231"});
    QCOMPARE(m_server->requests().size(), 1);

    // With only X enabled, the quoted club's rows and version are removed. X, which lost its
    // version earlier, is fetched again and gets member id 2 from the served list.
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("X")}));
    QVERIFY(update(service));
    QVERIFY(members(quoted).isEmpty());
    QCOMPARE(members(QStringLiteral("X")), QStringList{"OK1XXX|2|20200101|20301231"});
    QCOMPARE(versions(), QStringList{"X|2"});
    QCOMPARE(boxes(*m_answerer), QStringList{});
}

void TestMemberLists::noEnabledListsRemoveEverything()
{
    // A has a directory entry and B has none; both are imported and must go.
    QVERIFY(addDirectoryEntry(QStringLiteral("A"), QStringLiteral("a.txt"), QVariant("1")));
    QVERIFY(storeVersion(QStringLiteral("A"), 1));
    QVERIFY(storeVersion(QStringLiteral("B"), 1));
    QVERIFY(addMember(QStringLiteral("A"), QStringLiteral("OK1A"), QStringLiteral("1")));
    QVERIFY(addMember(QStringLiteral("B"), QStringLiteral("OK1B"), QStringLiteral("1")));
    QVERIFY(LogParam::setEnabledMemberlists({}));

    MembershipQE service;
    QVERIFY(update(service));

    // With no list enabled, every membership row and version is removed and nothing is requested.
    QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM membership")), QStringList{"0"});
    QCOMPARE(versions(), QStringList{});
    QCOMPARE(m_server->requests().size(), 0);
}

void TestMemberLists::noContentAddressPlansNothing()
{
    // With an empty content address the service cannot form any list address.
    QVERIFY(LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"), QString()));
    QVERIFY(addDirectoryEntry(QStringLiteral("A"), QStringLiteral("a.txt"), QVariant("5")));
    QVERIFY(storeVersion(QStringLiteral("A"), 1));
    QVERIFY(addMember(QStringLiteral("A"), QStringLiteral("OK1A"), QStringLiteral("1")));
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("A")}));

    MembershipQE service;
    // Nothing is planned, so the service is not downloading right after updateLists returns.
    service.updateLists();
    QVERIFY(!service.isDownloading());
    // The server's roundTrip is awaited before counting requests, so a request sent late would
    // still be seen.
    QVERIFY(m_server->roundTrip());
    QCOMPARE(m_server->requests().size(), 0);
    QCOMPARE(boxes(*m_answerer), QStringList{});
    // Rows and the enabled list stay as they were, and no dialog appears.
    QCOMPARE(members(QStringLiteral("A")), QStringList{"OK1A|1|20000101|20991231"});
    QCOMPARE(LogParam::getEnabledMemberlists(), QStringList{QStringLiteral("A")});
}

void TestMemberLists::updateWhileDownloadingChangesNothing()
{
    // SLOW and NEXT are new. OLD has a stored version and a member but no directory entry.
    QVERIFY(addDirectoryEntry(QStringLiteral("SLOW"), QStringLiteral("slow.txt"), QVariant("2")));
    QVERIFY(addDirectoryEntry(QStringLiteral("NEXT"), QStringLiteral("next.txt"), QVariant("2")));
    QVERIFY(storeVersion(QStringLiteral("OLD"), 1));
    QVERIFY(addMember(QStringLiteral("OLD"), QStringLiteral("OK1OLD"), QStringLiteral("1")));
    // The third value of this reply is what keeps SLOW still in flight until the end of the test.
    m_server->setReply(listTarget(QStringLiteral("slow.txt")), {200, memberList(2, {"OK1SLW,1,20200101,20301231"}), true});
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("SLOW"), QStringLiteral("NEXT"), QStringLiteral("OLD")}));

    MembershipQE service;
    QSignalSpy requests(m_server.get(), &HttpFixtureServer::requestReceived);
    service.updateLists();
    // The first request has arrived, and the service reports a download in progress.
    QVERIFY(requests.wait(5000));
    QVERIFY(service.isDownloading());

    // OLD is switched off meanwhile; an update now would remove its rows.
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("SLOW"), QStringLiteral("NEXT")}));
    // A second updateLists during the download is ignored: there is still one request, OLD keeps
    // its row and version, and no dialog appears.
    service.updateLists();
    QVERIFY(m_server->roundTrip());
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(members(QStringLiteral("OLD")), QStringList{"OK1OLD|1|20000101|20991231"});
    QCOMPARE(versions(), QStringList{"OLD|1"});
    QVERIFY(service.isDownloading());
    QCOMPARE(boxes(*m_answerer), QStringList{});
}

void TestMemberLists::replyForAnotherClubEmptiesTheQueue()
{
    // SLOW and NEXT have directory entries. OTHER has none, so it is never planned by the service.
    QVERIFY(addDirectoryEntry(QStringLiteral("SLOW"), QStringLiteral("slow.txt"), QVariant("2")));
    QVERIFY(addDirectoryEntry(QStringLiteral("NEXT"), QStringLiteral("next.txt"), QVariant("2")));
    m_server->setReply(listTarget(QStringLiteral("slow.txt")), {200, memberList(2, {"OK1SLW,1,20200101,20301231"}), true});
    // other.txt serves version 4 and is fetched only by the test's own manager.
    m_server->setReply(listTarget(QStringLiteral("other.txt")), {200, memberList(4, {"OK1OTH,1,20200101,20301231"})});
    QVERIFY(LogParam::setEnabledMemberlists({QStringLiteral("SLOW"), QStringLiteral("NEXT"), QStringLiteral("OTHER")}));

    MembershipQE service;
    QSignalSpy requests(m_server.get(), &HttpFixtureServer::requestReceived);
    service.updateLists();
    QVERIFY(requests.wait(5000));

    // A finished reply that belongs to another club than the one in flight.
    QNetworkAccessManager manager;
    // The test fetches OTHER's list itself. The clubid property marks the reply as OTHER's, unlike
    // SLOW, which is in flight.
    QNetworkReply *stray = manager.get(QNetworkRequest(QUrl(m_server->url(listTarget(QStringLiteral("other.txt"))))));
    stray->setProperty("clubid", QStringLiteral("OTHER"));
    QSignalSpy finished(stray, &QNetworkReply::finished);
    QVERIFY(finished.wait(5000));
    // The stray reply is handed to the service as if one of its downloads had finished.
    service.onFinishedListDownload(stray);

    // One critical dialog, and the queue stops.
    QCOMPARE(boxes(*m_answerer),
             QStringList{"Tuvo Critical: Unexpected Club List download. Canceling next downloads"});
    QVERIFY(!service.isDownloading());
    // Every queued list is switched off; the list that arrived is still imported.
    QCOMPARE(LogParam::getEnabledMemberlists(), QStringList{QStringLiteral("OTHER")});
    // OTHER's list is still imported, with version 4 from its header.
    QCOMPARE(members(QStringLiteral("OTHER")), QStringList{"OK1OTH|1|20200101|20301231"});
    QCOMPARE(versions(), QStringList{"OTHER|4"});
    QVERIFY(m_server->roundTrip());
    // Two requests in all: slow.txt and the test's own other.txt. NEXT was never requested.
    QCOMPARE(m_server->requests().size(), 2);
}

void TestMemberLists::query_data()
{
    QTest::addColumn<QString>("callsign");
    // Each expected entry is callsign|member|from|to|club, with "<invalid>" for a date that cannot
    // be read.
    QTest::addColumn<QStringList>("found");   // callsign|member|from|to|club

    // ACLUB comes before ZCLUB. The ZCLUB dates were stored as "2020-01-01" and as an empty
    // string, and neither is read as a date.
    QTest::newRow("base callsign, two clubs by club ID")
        << "OK1ABC" << QStringList{"OK1ABC|7|2020-01-01|2030-12-31|ACLUB", "OK1ABC|12|<invalid>|<invalid>|ZCLUB"};
    // A prefixed and suffixed call finds the base OK1ABC's clubs but is answered with the callsign
    // as passed.
    QTest::newRow("prefixed and suffixed: found by base, answered as passed")
        << "DL/OK1ABC/P" << QStringList{"DL/OK1ABC/P|7|2020-01-01|2030-12-31|ACLUB",
                                        "DL/OK1ABC/P|12|<invalid>|<invalid>|ZCLUB"};
    QTest::newRow("lower case") << "ok1abc" << QStringList{"ok1abc|7|2020-01-01|2030-12-31|ACLUB",
                                                          "ok1abc|12|<invalid>|<invalid>|ZCLUB"};
    // A string that is not a callsign is looked up upper-cased as SWL-12/X. Its valid_to of "x" is
    // not a date.
    QTest::newRow("not a callsign: looked up upper-cased")
        << "swl-12/x" << QStringList{"swl-12/x|1|2021-02-03|<invalid>|SWL"};
    QTest::newRow("in no club") << "OK2ZZZ" << QStringList{};
    // A quote in the callsign finds nothing and raises no error.
    QTest::newRow("quote") << "O'K1ABC" << QStringList{};
}

void TestMemberLists::query()
{
    QFETCH(QString, callsign);
    QFETCH(QStringList, found);

    // This addMember variant takes the dates; ZCLUB gets a dashed from-date and an empty to-date.
    QVERIFY(addMember(QStringLiteral("ZCLUB"), QStringLiteral("OK1ABC"), QStringLiteral("12"),
                      QStringLiteral("2020-01-01"), QString()));
    QVERIFY(addMember(QStringLiteral("ACLUB"), QStringLiteral("OK1ABC"), QStringLiteral("7"),
                      QStringLiteral("20200101"), QStringLiteral("20301231")));
    // Stored twice: one membership.
    QVERIFY(addMember(QStringLiteral("ACLUB"), QStringLiteral("OK1ABC"), QStringLiteral("7"),
                      QStringLiteral("20200101"), QStringLiteral("20301231")));
    // The SWL member's to-date is "x", which cannot be read as a date.
    QVERIFY(addMember(QStringLiteral("SWL"), QStringLiteral("SWL-12/X"), QStringLiteral("1"),
                      QStringLiteral("20210203"), QStringLiteral("x")));

    MembershipQE service;
    QStringList result;
    // query returns the clubs of the callsign. Each entry becomes "callsign|member|from|to|club",
    // with ISO dates or "<invalid>", and the order is compared as returned.
    for (const ClubInfo &club : service.query(callsign)) {
        const auto date = [](const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("<invalid>"); };
        result << QStringList{club.getCallsign(), club.getMemberId(), date(club.getValidFrom()),
                              date(club.getValidTo()), club.getClubID()}
                      .join(QLatin1Char('|'));
    }
    QCOMPARE(result, found);
}

// Provides main, which runs the test object's slots with a Qt application in place.
QTEST_MAIN(TestMemberLists)
#include "tst_memberlists.moc"
