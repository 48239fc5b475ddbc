// The club status of a callsign for a band and mode, computed by the worker on a thread of its
// own against a real log: the decision from NewClub to ConfirmedClub, which confirmations count,
// the callsign forms, several clubs, hostile text, a busy log and a log that cannot be opened.
#include <QDir>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <QThread>

#include <memory>

#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "service/clubstatusquery.h"
#include "service/membershipqe.h"
#include "membershiptestutil.h"

using namespace MembershipTestUtil;

using ClubMap = QMap<QString, ClubStatusQuery::ClubInfo>;

namespace {

// "20m CW" logged with callsign; "+lotw", "+paper", "+eqsl" mark a confirmation of that kind.
bool logContact(const QString &callsign, const QString &description, int minute = 0)
{
    // The description splits on blanks: "20m CW +lotw" gives band "20m", mode "CW", lotw "Y", and
    // "N" for paper and eqsl. A missing band or mode becomes an empty string through value(). The
    // minute is taken modulo 60 and zero-padded, so minute 5 gives 2024-03-01T10:05:00.
    const QStringList parts = description.split(QLatin1Char(' '));
    const auto flag = [&parts](const char *kind) {
        return parts.contains(QLatin1Char('+') + QLatin1String(kind)) ? QStringLiteral("Y") : QStringLiteral("N");
    };
    return exec(QStringLiteral("INSERT INTO contacts (callsign, start_time, band, mode, lotw_qsl_rcvd, qsl_rcvd, "
                               "eqsl_qsl_rcvd) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {callsign, QStringLiteral("2024-03-01T10:%1:00").arg(minute % 60, 2, 10, QLatin1Char('0')),
                 parts.value(0), parts.value(1), flag("lotw"), flag("paper"), flag("eqsl")});
}

// Which confirmations count, as "lotw,paper,eqsl" names.
struct Sources
{
    // All fields are false by default, so an empty Sources, as the burst of requests sends, counts
    // no confirmation.
    bool lotw = false;
    bool paper = false;
    bool eqsl = false;
};

Sources sources(const QString &names)
{
    // These are substring tests, so "lotw,paper" gives {true, true, false} and an empty string
    // gives all false.
    return {names.contains(QLatin1String("lotw")), names.contains(QLatin1String("paper")),
            names.contains(QLatin1String("eqsl"))};
}

QString statusName(ClubStatusQuery::ClubStatus status)
{
    // The key is looked up through Qt's meta-object data for the enum, so NewClub prints as
    // "NewClub".
    return QString::fromLatin1(QMetaEnum::fromType<ClubStatusQuery::ClubStatus>().valueToKey(status));
}

// "CLUB=Status/memberId" per club, in club order.
QStringList describe(const ClubMap &clubs)
{
    QStringList result;
    // QMap iterates in key order, so clubs come out sorted (CLUBA before CLUBB), and the expected
    // lists are written in that order.
    for (auto it = clubs.cbegin(); it != clubs.cend(); ++it)
        result << it.key() + QLatin1Char('=') + statusName(it->status) + QLatin1Char('/') + it->memberId;
    return result;
}

} // namespace

// The worker on its own thread, as the membership service runs it.
class StatusWorker
{
public:
    StatusWorker()
    {
        // The query is moved before the thread starts, so its queued calls run there.
        // closeConnection is connected directly to finished, so it runs on the worker thread
        // itself as that thread ends rather than being queued.
        query.moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, &query, &ClubStatusQuery::closeConnection,
                         Qt::DirectConnection);
        thread.start();
    }
    ~StatusWorker()
    {
        // Quitting and waiting here, before any member is destroyed, means the thread has stopped
        // and closeConnection has run before query goes away.
        thread.quit();
        thread.wait();
    }

    void request(const QString &callsign, const QString &band, const QString &mode, Sources counted)
    {
        // The functor runs on query's thread through its event loop, with its arguments captured
        // by value. Queued calls run in the order they were posted, which the burst tests rely on.
        QMetaObject::invokeMethod(
            &query,
            [this, callsign, band, mode, counted]() {
                query.getClubStatus(callsign, band, mode, counted.lotw, counted.paper, counted.eqsl);
            },
            Qt::QueuedConnection);
    }

    // Declared before thread, so it is destroyed after it.
    ClubStatusQuery query;
    QThread thread;
};

class TestClubStatus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void decisionTable_data();
    void decisionTable();
    void callsignForms_data();
    void callsignForms();
    void twoClubs();
    void quotesAreText();
    void answeredWhileTheGuiConnectionWrites();
    void oneStatusPerRequestAlsoWithoutConnection();
    void serviceAsksWithTheDxccConfirmationSettings();

private:
    // Sends one request and returns the one answer (callsign as emitted, clubs).
    std::pair<QString, ClubMap> ask(const QString &callsign, const QString &band, const QString &mode,
                                    Sources counted = {true, true, true});

    // The database spans the whole test case; the worker is replaced before each test function.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<StatusWorker> m_worker;
};

void TestClubStatus::initTestCase()
{
    // The type is registered under the spelled-out name so the spy can store the map argument of
    // status in a QVariant and value<ClubMap>() can read it back.
    qRegisterMetaType<ClubMap>("QMap<QString,ClubStatusQuery::ClubInfo>");
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
}

void TestClubStatus::cleanupTestCase()
{
    // The worker goes first, so its thread stops and closes its connection while the test database
    // still exists.
    m_worker.reset();
    m_db.reset();
}

void TestClubStatus::init()
{
    // A fresh worker for each test function, so no state from an earlier test's query carries
    // over; replacing the old worker stops its thread.
    m_worker = std::make_unique<StatusWorker>();
    QVERIFY(clearMembership());
    QVERIFY(exec(QStringLiteral("DELETE FROM contacts")));
    // OK1AAA is member 123 of CLUBA; OK1BBB is another member of it; OK2ZZZ is in no club.
    QVERIFY(addMember(QStringLiteral("CLUBA"), QStringLiteral("OK1AAA"), QStringLiteral("123")));
    QVERIFY(addMember(QStringLiteral("CLUBA"), QStringLiteral("OK1BBB"), QStringLiteral("124")));
}

std::pair<QString, ClubMap> TestClubStatus::ask(const QString &callsign, const QString &band, const QString &mode,
                                                Sources counted)
{
    QSignalSpy spy(&m_worker->query, &ClubStatusQuery::status);
    m_worker->request(callsign, band, mode, counted);
    // The answer is emitted on the worker's thread and may come before a wait would begin.
    QDeadlineTimer deadline(20000);
    // This polls every 5 ms for up to 20 s, and qWait keeps the main thread's event loop running.
    while (spy.isEmpty() && !deadline.hasExpired())
        QTest::qWait(5);
    if (spy.isEmpty())
        return {QStringLiteral("<no answer>"), {}};
    // The extra 20 ms lets a second, unwanted emission arrive, so a duplicate answer shows as "<2
    // answers>" instead of passing.
    QTest::qWait(20);
    if (spy.size() != 1)
        return {QStringLiteral("<%1 answers>").arg(spy.size()), {}};
    // Argument 0 is the callsign as emitted, and argument 1 is the club map.
    return {spy.at(0).at(0).toString(), spy.at(0).at(1).value<ClubMap>()};
}

void TestClubStatus::decisionTable_data()
{
    QTest::addColumn<QStringList>("contacts");   // "CALL band mode [+confirmation...]"
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("status");

    // Each row lists contacts, the requested band and mode, the counted sources and the status
    // expected for OK1AAA in CLUBA.
    QTest::newRow("no contact with any member") << QStringList{"OK2ZZZ 20m CW"} << "20m" << "CW" << "lotw"
                                                << "NewClub";
    QTest::newRow("only other bands and other mode groups")
        << QStringList{"OK1AAA 40m SSB", "OK1BBB 80m RTTY"} << "20m" << "CW" << "lotw" << "NewBandModeClub";
    QTest::newRow("mode group worked, only on other bands")
        << QStringList{"OK1AAA 40m CW", "OK1AAA 80m SSB"} << "20m" << "CW" << "lotw" << "NewBandClub";
    QTest::newRow("band worked, only in another mode group")
        << QStringList{"OK1AAA 20m SSB"} << "20m" << "CW" << "lotw" << "NewModeClub";
    // Band 20m was worked in SSB and CW was worked on 40m, but neither on the 20m CW slot itself.
    QTest::newRow("band in another group and group on another band")
        << QStringList{"OK1AAA 20m SSB", "OK1AAA 40m CW"} << "20m" << "CW" << "lotw" << "NewSlotClub";
    QTest::newRow("slot worked, confirmed only by a source not counted")
        << QStringList{"OK1AAA 20m CW +eqsl +paper"} << "20m" << "CW" << "lotw" << "WorkedClub";
    QTest::newRow("slot confirmed by LoTW") << QStringList{"OK1AAA 20m CW +lotw"} << "20m" << "CW" << "lotw"
                                            << "ConfirmedClub";
    QTest::newRow("slot confirmed by paper QSL") << QStringList{"OK1AAA 20m CW +paper"} << "20m" << "CW"
                                                 << "paper" << "ConfirmedClub";
    QTest::newRow("slot confirmed by eQSL") << QStringList{"OK1AAA 20m CW +eqsl"} << "20m" << "CW" << "eqsl"
                                            << "ConfirmedClub";
    QTest::newRow("one confirmed contact among worked ones")
        << QStringList{"OK1AAA 20m CW", "OK1BBB 20m CW +lotw", "OK1AAA 20m SSB"} << "20m" << "CW" << "lotw,paper"
        << "ConfirmedClub";
    // With no source counted, a contact flagged by all three kinds still stays WorkedClub.
    QTest::newRow("no source counts: 0=1 alone never confirms")
        << QStringList{"OK1AAA 20m CW +lotw +paper +eqsl"} << "20m" << "CW" << "" << "WorkedClub";
    // An SSB contact confirms a request in AM, so this row expects both modes to share one group.
    QTest::newRow("another mode of the same group is the slot") << QStringList{"OK1AAA 20m SSB +lotw"} << "20m"
                                                                << "AM" << "lotw" << "ConfirmedClub";
    QTest::newRow("unknown mode: no contact is in its group")
        << QStringList{"OK1AAA 20m CW +lotw"} << "20m" << "NOSUCHMODE" << "lotw" << "NewModeClub";
    QTest::newRow("unknown mode, club worked on other bands only")
        << QStringList{"OK1AAA 40m CW"} << "20m" << "NOSUCHMODE" << "lotw" << "NewBandModeClub";
    QTest::newRow("a contact with another member counts for the club")
        << QStringList{"OK1BBB 20m CW"} << "20m" << "CW" << "lotw" << "WorkedClub";
    QTest::newRow("a member logged portable counts by its base callsign")
        << QStringList{"DL/OK1BBB/P 20m CW +lotw"} << "20m" << "CW" << "lotw" << "ConfirmedClub";
}

void TestClubStatus::decisionTable()
{
    QFETCH(QStringList, contacts);
    QFETCH(QString, band);
    QFETCH(QString, mode);
    QFETCH(QString, counted);
    QFETCH(QString, status);

    int minute = 0;
    for (const QString &contact : contacts) {
        // Splits at the first blank: "OK1BBB 20m CW +lotw" gives callsign OK1BBB and description
        // "20m CW +lotw"; each contact gets its own minute.
        const qsizetype blank = contact.indexOf(QLatin1Char(' '));
        QVERIFY(logContact(contact.left(blank), contact.mid(blank + 1), minute++));
    }

    // The question is always about OK1AAA; contacts with OK1BBB count for it because both are
    // CLUBA members.
    const auto [callsign, clubs] = ask(QStringLiteral("OK1AAA"), band, mode, sources(counted));
    QCOMPARE(callsign, QStringLiteral("OK1AAA"));
    // The member ID is always the asked callsign's own, 123, even when only OK1BBB was worked.
    QCOMPARE(describe(clubs), QStringList{QStringLiteral("CLUBA=%1/123").arg(status)});
}

void TestClubStatus::callsignForms_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<QStringList>("clubs");

    QTest::newRow("base callsign") << "OK1AAA" << QStringList{"CLUBA=WorkedClub/123"};
    QTest::newRow("with a country prefix and a portable suffix")
        << "DL/OK1AAA/P" << QStringList{"CLUBA=WorkedClub/123"};
    QTest::newRow("with a suffix only") << "OK1AAA/QRP" << QStringList{"CLUBA=WorkedClub/123"};
    QTest::newRow("in no club") << "OK2ZZZ" << QStringList{};
    // A string that is not a callsign and an empty one still get an answer, with no clubs.
    QTest::newRow("not a callsign") << "123" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestClubStatus::callsignForms()
{
    QFETCH(QString, callsign);
    QFETCH(QStringList, clubs);

    // One unconfirmed 20m CW contact with OK1AAA makes every form that reduces to OK1AAA
    // WorkedClub, and the answer echoes the callsign exactly as requested.
    QVERIFY(logContact(QStringLiteral("OK1AAA"), QStringLiteral("20m CW")));
    const auto [answered, map] = ask(callsign, QStringLiteral("20m"), QStringLiteral("CW"));
    QCOMPARE(answered, callsign);
    QCOMPARE(describe(map), clubs);
}

void TestClubStatus::twoClubs()
{
    // OK1AAA is also member 77 of CLUBB, whose other member was worked in CW on 20m; in CLUBA
    // only OK1AAA itself was worked, in SSB on 40m.
    QVERIFY(addMember(QStringLiteral("CLUBB"), QStringLiteral("OK1AAA"), QStringLiteral("77")));
    QVERIFY(addMember(QStringLiteral("CLUBB"), QStringLiteral("OK1CCC"), QStringLiteral("78")));
    // CLUBC has OK1CCC but not OK1AAA, so it is absent from the answer.
    QVERIFY(addMember(QStringLiteral("CLUBC"), QStringLiteral("OK1CCC"), QStringLiteral("1")));
    QVERIFY(logContact(QStringLiteral("OK1AAA"), QStringLiteral("40m SSB"), 1));
    QVERIFY(logContact(QStringLiteral("OK1CCC"), QStringLiteral("20m CW +lotw"), 2));
    // A callsign listed twice by a club (with two member IDs) is one member, under the smaller ID.
    QVERIFY(addMember(QStringLiteral("CLUBD"), QStringLiteral("OK1AAA"), QStringLiteral("D2")));
    QVERIFY(addMember(QStringLiteral("CLUBD"), QStringLiteral("OK1AAA"), QStringLiteral("D1")));

    const auto [callsign, clubs] = ask(QStringLiteral("OK1AAA"), QStringLiteral("20m"), QStringLiteral("CW"));
    QCOMPARE(callsign, QStringLiteral("OK1AAA"));
    // CLUBB is confirmed through OK1CCC's LoTW contact. CLUBA and CLUBD saw only 40m SSB from
    // OK1AAA. D1 is chosen because it sorts before D2.
    QCOMPARE(describe(clubs), (QStringList{"CLUBA=NewBandModeClub/123", "CLUBB=ConfirmedClub/77",
                                           "CLUBD=NewBandModeClub/D1"}));
}

void TestClubStatus::quotesAreText()
{
    // Text with quotes never becomes SQL: it is looked up as it is, and each request is answered.
    QVERIFY(addMember(QStringLiteral("O'CLUB"), QStringLiteral("O'HARA"), QStringLiteral("9")));
    // As in the row above, the club name, callsign and member ID go in as bound values, so the
    // apostrophes are stored as they are.
    QVERIFY(addMember(QStringLiteral("O'CLUB"), QStringLiteral("OK1AAA"), QStringLiteral("10")));
    QVERIFY(logContact(QStringLiteral("OK1AAA"), QStringLiteral("20m CW +lotw")));

    auto [callsign, clubs] = ask(QStringLiteral("O'HARA"), QStringLiteral("20m"), QStringLiteral("CW"));
    QCOMPARE(callsign, QStringLiteral("O'HARA"));
    QCOMPARE(describe(clubs), QStringList{QStringLiteral("O'CLUB=ConfirmedClub/9")});

    // A mode containing a quote is unknown, so with 20m worked, both clubs of OK1AAA answer
    // NewModeClub, as for NOSUCHMODE in the decision table.
    std::tie(callsign, clubs) = ask(QStringLiteral("OK1AAA"), QStringLiteral("20m"), QStringLiteral("C'W"));
    QCOMPARE(callsign, QStringLiteral("OK1AAA"));
    QCOMPARE(describe(clubs), (QStringList{"CLUBA=NewModeClub/123", "O'CLUB=NewModeClub/10"}));

    // The text matches no member, so the answer echoes it with an empty map.
    std::tie(callsign, clubs) = ask(QStringLiteral("X' OR '1'='1"), QStringLiteral("20m"), QStringLiteral("CW"));
    QCOMPARE(callsign, QStringLiteral("X' OR '1'='1"));
    QVERIFY(clubs.isEmpty());
}

void TestClubStatus::answeredWhileTheGuiConnectionWrites()
{
    QVERIFY(logContact(QStringLiteral("OK1AAA"), QStringLiteral("40m CW")));
    // The default connection plays the GUI's writer; the OK1BBB contact below stays uncommitted.
    QSqlDatabase db = QSqlDatabase::database();
    QVERIFY(db.transaction());
    QVERIFY(logContact(QStringLiteral("OK1BBB"), QStringLiteral("20m CW"), 5));

    // The answer comes while the writer's transaction is still open, from the committed log: a
    // reader that waited for the writer could only have failed (the transaction ends after the
    // answer) and answered without clubs.
    const auto [callsign, clubs] = ask(QStringLiteral("OK1AAA"), QStringLiteral("20m"), QStringLiteral("CW"));
    // Rolled back before any QCOMPARE, since a failed comparison returns at once and would leave
    // the transaction open.
    QVERIFY(db.rollback());
    QCOMPARE(callsign, QStringLiteral("OK1AAA"));
    // Only the committed 40m CW contact counts, giving NewBandClub; the uncommitted 20m CW one
    // would have made it WorkedClub.
    QCOMPARE(describe(clubs), QStringList{QStringLiteral("CLUBA=NewBandClub/123")});
}

void TestClubStatus::oneStatusPerRequestAlsoWithoutConnection()
{
    QVERIFY(logContact(QStringLiteral("OK1AAA"), QStringLiteral("20m CW")));

    // A data directory that does not exist: the connection cannot open.
    const QString goodDir = m_db->dataDir();
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    TestDatabase::useDataDir(QDir(goodDir).filePath(QStringLiteral("missing/deeper")));
    // Restores XDG_DATA_HOME if a check below fails and returns early.
    auto restore = qScopeGuard([&oldHome] { qputenv("XDG_DATA_HOME", oldHome); });

    QSignalSpy spy(&m_worker->query, &ClubStatusQuery::status);
    const QStringList calls{"OK1AAA", "DL/OK1AAA", "OK1BBB"};
    // Three requests are queued back to back, without waiting between them.
    for (const QString &call : calls)
        m_worker->request(call, QStringLiteral("20m"), QStringLiteral("CW"), {true, true, true});
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 3, 5000);
    // The extra 100 ms catches any surplus answer beyond the three.
    QTest::qWait(100);
    QCOMPARE(spy.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Answers come in request order, each with an empty map.
        QCOMPARE(spy.at(i).at(0).toString(), calls.at(i));
        QVERIFY(spy.at(i).at(1).value<ClubMap>().isEmpty());
    }

    // Once the log can be reached again, the next request opens the connection and answers.
    restore.dismiss();
    // XDG_DATA_HOME is restored by hand here so the following ask already sees the working
    // directory; the guard is dismissed so it does not set it again.
    qputenv("XDG_DATA_HOME", oldHome);
    const auto [callsign, clubs] = ask(QStringLiteral("OK1AAA"), QStringLiteral("20m"), QStringLiteral("CW"));
    QCOMPARE(callsign, QStringLiteral("OK1AAA"));
    QCOMPARE(describe(clubs), QStringList{QStringLiteral("CLUBA=WorkedClub/123")});

    // Many requests in a row: one answer each, in order.
    spy.clear();
    // Twenty alternating requests that count no source: even i asks about OK2ZZZ, odd i about
    // OK1BBB.
    for (int i = 0; i < 20; ++i)
        m_worker->request(i % 2 ? QStringLiteral("OK1BBB") : QStringLiteral("OK2ZZZ"), QStringLiteral("20m"),
                          QStringLiteral("CW"), {});
    QTRY_COMPARE_WITH_TIMEOUT(spy.size(), 20, 5000);
    QTest::qWait(50);
    QCOMPARE(spy.size(), 20);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(spy.at(i).at(0).toString(), i % 2 ? QStringLiteral("OK1BBB") : QStringLiteral("OK2ZZZ"));
}

void TestClubStatus::serviceAsksWithTheDxccConfirmationSettings()
{
    QVERIFY(logContact(QStringLiteral("OK1AAA"), QStringLiteral("20m CW +paper")));
    MembershipQE service;
    QSignalSpy spy(&service, &MembershipQE::clubStatusResult);

    // Each call stores the three DXCC confirmation settings, clears the spy and asks the service
    // once, so each answer reflects the settings just stored.
    const auto statusFor = [&](bool lotw, bool paper, bool eqsl) -> QStringList {
        TUVO_STORED(LogParam::setDxccConfirmedByLotw(lotw));
        TUVO_STORED(LogParam::setDxccConfirmedByPaper(paper));
        TUVO_STORED(LogParam::setDxccConfirmedByEqsl(eqsl));
        spy.clear();
        service.asyncQueryDetails(QStringLiteral("dl/ok1aaa"), QStringLiteral("20m"), QStringLiteral("CW"));
        if (!spy.wait(5000))
            return {QStringLiteral("<no answer>")};
        QTest::qWait(20);
        if (spy.size() != 1)
            return {QStringLiteral("<%1 answers>").arg(spy.size())};
        // The worker gets the callsign upper-cased, and the service passes on what it answered.
        return QStringList{spy.at(0).at(0).toString()} + describe(spy.at(0).at(1).value<ClubMap>());
    };

    // The only contact is confirmed by paper: with LoTW and eQSL counted it stays WorkedClub, and
    // with paper counted it is ConfirmedClub.
    QCOMPARE(statusFor(true, false, true), (QStringList{"DL/OK1AAA", "CLUBA=WorkedClub/123"}));
    QCOMPARE(statusFor(false, true, false), (QStringList{"DL/OK1AAA", "CLUBA=ConfirmedClub/123"}));
}

QTEST_MAIN(TestClubStatus)
#include "tst_clubstatus.moc"
