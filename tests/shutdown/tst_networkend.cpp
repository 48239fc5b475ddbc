// The real tuvo program ended by a termination signal while its network work waits on a server
// that never answers: the shared POTA spot cache's first download, and the download of a club's
// member list. It must end with exit code 0, and by the time its application object is gone the
// threads of its network access managers must have ended: one still running goes on into the
// process's exit handlers, which take down what it uses, and now and then the end crashes. A
// probe preloaded into the program names the threads that still run at that moment.

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

#include "common/httpfixtureserver.h"
#include "common/testdatabase.h"
#include "common/tuvoprocess.h"
#include "core/logdatabase.h"
#include "core/logparam.h"

namespace {

// The name the system gives the thread a network access manager runs its connections on
// ("QNetworkAccessManager thread", cut to the 15 characters a thread name holds).
const QString networkThread = QStringLiteral("QNetworkAccessM");

const QString spotsTarget = QStringLiteral("/spot/activator");
const QString clubListTarget = QStringLiteral("/club/testclub.txt");

// A club whose member list the start downloads: enabled, listed in the club directory (fresh,
// so that the start does not fetch the directory itself) and never downloaded before.
bool enableClubList(const HttpFixtureServer &server)
{
    QFile directory(LogDatabase::dataDir().filePath(QStringLiteral("content.csv")));
    if (!directory.open(QIODevice::WriteOnly) || directory.write("TESTCLUB\n") != 9)
        return false;
    QSqlQuery insert;
    if (!insert.exec(QStringLiteral("INSERT INTO membership_directory (short_desc, long_desc, filename, last_update,"
                                    " num_records) VALUES ('TESTCLUB', 'Test Club', 'testclub.txt', '1', 10)"))) {
        qWarning() << insert.lastError().text();
        return false;
    }
    return LogParam::setLOVSourceUrl(QStringLiteral("LOV/membershipcontent_url"),
                                     server.url(QStringLiteral("/club/content.csv")))
           && LogParam::setLOVLastUpdate(QStringLiteral("LOV/last_membershipcontent_update"), QDate::currentDate())
           && LogParam::setEnabledMemberlists({QStringLiteral("TESTCLUB")});
}

} // namespace

class TestNetworkEnd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void endsWithNetworkThreadsEnded_data();
    void endsWithNetworkThreadsEnded();
};

void TestNetworkEnd::initTestCase()
{
    // The started copy runs with --namespace networkend and so uses this process's data directory.
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-networkend"));
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
    QVERIFY2(QFile::exists(QStringLiteral(TUVO_THREADS_PROBE)), TUVO_THREADS_PROBE);
}

void TestNetworkEnd::endsWithNetworkThreadsEnded_data()
{
    QTest::addColumn<bool>("clubList");

    QTest::newRow("POTA spots waiting") << false;
    QTest::newRow("POTA spots and a club list waiting") << true;
}

void TestNetworkEnd::endsWithNetworkThreadsEnded()
{
    QFETCH(bool, clubList);

    TestDatabase database;
    QVERIFY(database.isValid());
    QVERIFY(prepareLogForProgram(QStringLiteral("OK1XYZ"), QStringLiteral("JO70FD")));
    HttpFixtureServer server;
    QVERIFY(server.listen());
    HttpFixtureServer::Reply silent;
    silent.silent = true;
    server.setReply(spotsTarget, silent);
    server.setReply(clubListTarget, silent);
    QVERIFY(LogParam::setPotaActivatorSpotsURL(server.url(spotsTarget)));
    if (clubList)
        QVERIFY(enableClubList(server));
    database.close();

    // The probe goes in beside what this environment preloads already. An AddressSanitizer build
    // wants its own library first; the probe allocates nothing it checks.
    StartedTuvo tuvo;
    const QString preloaded = qEnvironmentVariable("LD_PRELOAD");
    tuvo.setEnvironmentValue(QStringLiteral("LD_PRELOAD"),
                             preloaded.isEmpty() ? QStringLiteral(TUVO_THREADS_PROBE)
                                                 : preloaded + QLatin1Char(':') + QStringLiteral(TUVO_THREADS_PROBE));
    tuvo.setEnvironmentValue(QStringLiteral("ASAN_OPTIONS"),
                             qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
    QVERIFY2(tuvo.start(QStringLiteral("networkend")), qPrintable(tuvo.errorString()));

    // Ended once every download waits for its answer (the main window starts them as it is built).
    QStringList awaited{spotsTarget};
    if (clubList)
        awaited << clubListTarget;
    const auto requested = [&server] {
        QStringList targets;
        for (const HttpFixtureServer::Request &request : server.requests())
            targets << QString::fromLatin1(request.target);
        return targets;
    };
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(awaited.cbegin(), awaited.cend(),
                                         [&](const QString &target) { return requested().contains(target); }),
                             120000);
    QVERIFY2(tuvo.terminate(), qPrintable(tuvo.errorString()));

    const QRegularExpression probeLine(QStringLiteral("threads after the application: \\[([^\\]]*)\\]"));
    const QRegularExpressionMatch match = probeLine.match(QString::fromLocal8Bit(tuvo.output()));
    QVERIFY2(match.hasMatch(), tuvo.output().right(5000).constData());
    const QStringList left = match.captured(1).split(QStringLiteral(", "), Qt::SkipEmptyParts);
    QVERIFY2(!left.contains(networkThread), qPrintable(match.captured(0)));
}

QTEST_MAIN(TestNetworkEnd)
#include "tst_networkend.moc"
