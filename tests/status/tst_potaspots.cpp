#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include <unistd.h>

#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "data/callsign.h"
#include "service/potaapp/potaappactivatordownloader.h"
#include "service/potaqe.h"
#include "status/scriptedhttpserver.h"

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(TUVO_TEST_DATA_DIR "/pota/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString referenceOf(PotaQE &qe, const QString &callsign, double freqMHz)
{
    return qe.findReferenceId(Callsign(callsign), freqMHz).reference;
}

using Answer = ScriptedHttpServer::Answer;

// Set in a copy of this program started as a child: the URL of the spot list it uses.
constexpr char exitChildUrl[] = "TUVO_POTA_EXIT_CHILD_URL";
// In such a child: "1" waits for a line on standard input after the first use of the cache.
constexpr char exitChildWaits[] = "TUVO_POTA_EXIT_CHILD_WAITS";

// The names of this process's threads other than the main one, once they have all ended or at
// the deadline. A thread that has told its waiters it is done may still be on its way out.
QStringList threadsLeftRunning(QDeadlineTimer deadline)
{
    const QString mainThread = QString::number(::getpid());
    QStringList names;
    for (;;) {
        names.clear();
        const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &task : tasks) {
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
            if (task != mainThread && comm.open(QIODevice::ReadOnly))
                names << QString::fromLocal8Bit(comm.readAll().trimmed());
        }
        if (names.isEmpty() || deadline.hasExpired())
            return names;
        QThread::msleep(10);
    }
}

// A program that uses the shared cache and ends: 0 when every thread of the cache (its worker,
// the network's) had ended by the time the application object was gone, so that none runs into
// the process's exit handlers; 3 when the worker was still running, 4 when another thread was
// (named on standard error); 2 when the set-up failed.
int runExitChild(int argc, char **argv)
{
    {
        QCoreApplication app(argc, argv);
        TestDatabase db;
        if (!db.isValid())
            return 2;
        TUVO_STORED(LogParam::setPotaActivatorSpotsURL(qEnvironmentVariable(exitChildUrl)));
        PotaQE::instance();
        if (qEnvironmentVariable(exitChildWaits) == QLatin1String("1")) {
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                return 2;
        }
    }
    if (!PotaQE::instance()->stop(0))
        return 3;
    // Ten times what a busy machine takes: only a thread that stays catches it.
    const QStringList left = threadsLeftRunning(QDeadlineTimer(30000));
    if (!left.isEmpty()) {
        std::fprintf(stderr, "Threads left running into the exit handlers: %s\n",
                     qPrintable(left.join(QStringLiteral(", "))));
        return 4;
    }
    return 0;
}

// A busy loop on every core while it exists, as other programs make of a machine.
class BusyCores
{
public:
    BusyCores()
    {
        for (int core = 0; core < QThread::idealThreadCount(); ++core)
            m_loops.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread &loop : m_loops)
            loop.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_loops;
};

} // namespace

Q_DECLARE_METATYPE(ScriptedHttpServer::Answer)

// The activator-spot download and the spot cache against a local HTTP server that plays the
// POTA service.
class TestPotaSpots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void downloaderReadsSpots();
    void downloaderEmptyListClears();
    void downloaderFailureKeepsList_data();
    void downloaderFailureKeepsList();
    void downloaderAbortsRunningRequest();

    void findReferenceId_data();
    void findReferenceId();
    void emptyUntilFirstDownload();
    void failedDownloadKeepsOldList_data();
    void failedDownloadKeepsOldList();
    void shutdownWhileRequestRuns();
    void instanceLivesUntilExit();
    void instanceStopsWithApplication_data();
    void instanceStopsWithApplication();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ScriptedHttpServer> m_server;
};

void TestPotaSpots::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(!fixture(QStringLiteral("activators.json")).isEmpty());
}

void TestPotaSpots::init()
{
    m_server = std::make_unique<ScriptedHttpServer>();
    QVERIFY(m_server->listen());
    QVERIFY(LogParam::setPotaActivatorSpotsURL(m_server->url(QStringLiteral("/spot/activator"))));
}

void TestPotaSpots::cleanup()
{
    m_server.reset();
}

void TestPotaSpots::downloaderReadsSpots()
{
    m_server->setScript({ScriptedHttpServer::ok(fixture(QStringLiteral("activators.json")))});
    PotaAppActivatorDownloader downloader;
    QSignalSpy updated(&downloader, &PotaAppActivatorDownloader::activatorsUpdated);

    downloader.updateActivators();
    QVERIFY(updated.wait());

    const QByteArray head = m_server->lastRequestHead();
    QVERIFY2(head.startsWith("GET /spot/activator HTTP/1.1\r\n"), head.constData());
    QVERIFY2(head.contains("\r\nUser-Agent: Tuvo\r\n"), head.constData());

    QMultiHash<QString, POTASpot> spots;
    downloader.swapActivators(spots);

    // QRT in any case and inside a word, a numeric or unreadable frequency, no mode, no
    // activator and non-objects are all left out.
    QCOMPARE(spots.size(), 6);
    QStringList keys = spots.uniqueKeys();
    keys.sort();
    QCOMPARE(keys, QStringList({QString(), QStringLiteral("DL2XYZ"), QStringLiteral("K1ABC")}));

    // Spots of one activator come last listed first.
    const QList<POTASpot> k1abc = spots.values(QStringLiteral("K1ABC"));
    QCOMPARE(k1abc.size(), 3);
    QCOMPARE(k1abc.at(0).spotId, 1003u);
    QCOMPARE(k1abc.at(1).spotId, 1002u);   // the id given as text
    const POTASpot first = k1abc.at(2);
    QCOMPARE(first.spotId, 1001u);
    QCOMPARE(first.activator, QStringLiteral("K1ABC"));
    QCOMPARE(first.activatorBase, QStringLiteral("K1ABC"));
    QCOMPARE(first.frequency, 14.244);
    QCOMPARE(first.mode, QStringLiteral("SSB"));
    QCOMPARE(first.reference, QStringLiteral("US-0001"));
    QCOMPARE(first.parkName, QStringLiteral("Acadia National Park"));
    QCOMPARE(first.spotter, QStringLiteral("W1AW"));
    QCOMPARE(first.comments, QStringLiteral("59 in Maine"));
    QCOMPARE(first.source, QStringLiteral("Web"));
    QCOMPARE(first.name, QStringLiteral("Acadia National Park"));
    QCOMPARE(first.locationDesc, QStringLiteral("US-ME"));
    // Clock times are kept as they stand and taken as UTC, whatever zone the text names.
    QCOMPARE(first.spotTime, QDateTime(QDate(2026, 4, 1), QTime(12, 34, 56), Qt::UTC));
    QCOMPARE(k1abc.at(1).spotTime, QDateTime(QDate(2026, 4, 1), QTime(14, 0), Qt::UTC));
    QCOMPARE(k1abc.at(0).spotTime, QDateTime(QDate(2026, 4, 1), QTime(12, 40), Qt::UTC));

    const QList<POTASpot> dl2xyz = spots.values(QStringLiteral("DL2XYZ"));
    QCOMPARE(dl2xyz.size(), 2);
    QCOMPARE(dl2xyz.at(0).activator, QStringLiteral("DL2XYZ/P"));

    // An activator that is no callsign is kept under the empty key.
    const POTASpot invalid = spots.value(QString());
    QCOMPARE(invalid.activator, QStringLiteral("1234"));
    QCOMPARE(invalid.activatorBase, QString());
    QCOMPARE(invalid.reference, QStringLiteral("XX-0001"));
}

void TestPotaSpots::downloaderEmptyListClears()
{
    m_server->setScript({ScriptedHttpServer::ok(fixture(QStringLiteral("activators-later.json"))),
                         ScriptedHttpServer::ok("[]")});
    PotaAppActivatorDownloader downloader;
    QSignalSpy updated(&downloader, &PotaAppActivatorDownloader::activatorsUpdated);

    downloader.updateActivators();
    QVERIFY(updated.wait());
    downloader.updateActivators();
    QVERIFY(updated.wait());

    QMultiHash<QString, POTASpot> spots{{QStringLiteral("OLD"), POTASpot()}};
    downloader.swapActivators(spots);
    QVERIFY(spots.isEmpty());
}

void TestPotaSpots::downloaderFailureKeepsList_data()
{
    QTest::addColumn<Answer>("failure");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("warning");   // the warning that names the cause, if any

    QTest::newRow("error status") << ScriptedHttpServer::status(503) << false << QString();
    QTest::newRow("not found with a list body")
        << Answer{404, fixture(QStringLiteral("activators-later.json")), false} << false << QString();
    QTest::newRow("empty body") << ScriptedHttpServer::ok(QByteArray()) << false << QString();
    QTest::newRow("malformed JSON") << ScriptedHttpServer::ok("[{\"activator\": ") << false
                                    << "POTA JSON Error \"unterminated object\"";
    QTest::newRow("object instead of list") << ScriptedHttpServer::ok("{\"spots\": []}") << false
                                            << "POTA JSON Error \"the document is not an array\"";
    QTest::newRow("refused connection") << Answer() << true << QString();
}

void TestPotaSpots::downloaderFailureKeepsList()
{
    QFETCH(Answer, failure);
    QFETCH(bool, refused);
    QFETCH(QString, warning);

    m_server->setScript({ScriptedHttpServer::ok(fixture(QStringLiteral("activators.json"))), failure});
    PotaAppActivatorDownloader downloader;
    QSignalSpy updated(&downloader, &PotaAppActivatorDownloader::activatorsUpdated);
    auto *nam = downloader.findChild<QNetworkAccessManager *>();
    QVERIFY(nam);
    QSignalSpy finished(nam, &QNetworkAccessManager::finished);

    downloader.updateActivators();
    QVERIFY(updated.wait());
    if (refused)
        m_server->stopListening();
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    downloader.updateActivators();
    QTRY_COMPARE(finished.count(), 2);
    QCOMPARE(m_server->requestCount(), refused ? 1 : 2);

    QCOMPARE(updated.count(), 1);
    QMultiHash<QString, POTASpot> spots;
    downloader.swapActivators(spots);
    QCOMPARE(spots.size(), 6);
}

void TestPotaSpots::downloaderAbortsRunningRequest()
{
    m_server->setScript({ScriptedHttpServer::never(),
                         ScriptedHttpServer::ok(fixture(QStringLiteral("activators-later.json")))});
    PotaAppActivatorDownloader downloader;
    QSignalSpy updated(&downloader, &PotaAppActivatorDownloader::activatorsUpdated);

    downloader.updateActivators();
    QTRY_COMPARE(m_server->requestCount(), 1);
    QTest::ignoreMessage(QtWarningMsg, "request is still running");
    downloader.updateActivators();
    QVERIFY(updated.wait());
    QTRY_COMPARE(m_server->abandonedCount(), 1);
    QCOMPARE(updated.count(), 1);

    QMultiHash<QString, POTASpot> spots;
    downloader.swapActivators(spots);
    QCOMPARE(spots.uniqueKeys(), QList<QString>{QStringLiteral("N0NEW")});
}

namespace {

// A cache started against the test server, once its first list has arrived.
std::unique_ptr<PotaQE> loadedCache()
{
    auto qe = std::make_unique<PotaQE>();
    for (int i = 0; i < 500 && referenceOf(*qe, QStringLiteral("K1ABC"), 14.244).isEmpty(); ++i)
        QTest::qWait(10);
    return qe;
}

} // namespace

void TestPotaSpots::findReferenceId_data()
{
    QTest::addColumn<QString>("callsign");
    QTest::addColumn<double>("freqMHz");
    QTest::addColumn<quint64>("spotId");   // 0: no spot

    QTest::newRow("on the spot frequency") << "K1ABC" << 14.244 << quint64(1001);
    QTest::newRow("portable suffix 2.5 kHz up") << "K1ABC/P" << 14.2465 << quint64(1001);
    QTest::newRow("host prefix, lower case") << "ve2/k1abc" << 14.244 << quint64(1001);
    QTest::newRow("9 kHz away") << "K1ABC" << 14.253 << quint64(0);
    QTest::newRow("the band of the query") << "K1ABC" << 7.063 << quint64(1002);
    QTest::newRow("exactly 5 kHz up") << "K1ABC" << 7.067 << quint64(1002);
    QTest::newRow("exactly 5 kHz down") << "K1ABC" << 7.057 << quint64(1002);
    QTest::newRow("just over 5 kHz") << "K1ABC" << 7.0671 << quint64(0);
    QTest::newRow("two within 5 kHz: listed last wins") << "DL2XYZ" << 10.121 << quint64(1005);
    QTest::newRow("only one within 5 kHz") << "DL2XYZ/M" << 10.116 << quint64(1004);
    QTest::newRow("not a callsign") << "1234" << 14.285 << quint64(0);
    QTest::newRow("not spotted") << "W9ZZZ" << 14.244 << quint64(0);
    QTest::newRow("spot with QRT") << "G4AAA" << 7.144 << quint64(0);
}

void TestPotaSpots::findReferenceId()
{
    QFETCH(QString, callsign);
    QFETCH(double, freqMHz);
    QFETCH(quint64, spotId);

    m_server->setScript({ScriptedHttpServer::ok(fixture(QStringLiteral("activators.json")))});
    const std::unique_ptr<PotaQE> qe = loadedCache();

    const POTASpot spot = qe->findReferenceId(Callsign(callsign), freqMHz);
    QCOMPARE(spot.spotId, spotId);
    QCOMPARE(spot.reference.isEmpty(), spotId == 0);
}

void TestPotaSpots::emptyUntilFirstDownload()
{
    m_server->setScript({ScriptedHttpServer::never()});
    PotaQE qe;
    QCOMPARE(qe.findReferenceId(Callsign(QStringLiteral("K1ABC")), 14.244).spotId, 0u);
    QTRY_COMPARE(m_server->requestCount(), 1);
    QCOMPARE(qe.findReferenceId(Callsign(QStringLiteral("K1ABC")), 14.244).spotId, 0u);
}

void TestPotaSpots::failedDownloadKeepsOldList_data()
{
    QTest::addColumn<Answer>("failure");

    QTest::newRow("error status") << ScriptedHttpServer::status(500);
    QTest::newRow("empty body") << ScriptedHttpServer::ok(QByteArray());
    QTest::newRow("malformed JSON") << ScriptedHttpServer::ok("[{");
    QTest::newRow("never answered") << ScriptedHttpServer::never();
}

void TestPotaSpots::failedDownloadKeepsOldList()
{
    QFETCH(Answer, failure);

    m_server->setScript({ScriptedHttpServer::ok(fixture(QStringLiteral("activators.json"))), failure,
                         ScriptedHttpServer::ok(fixture(QStringLiteral("activators-later.json")))});
    PotaQE qe;
    qe.setRefreshInterval(250);
    // Asked while the third request waits for its answer: the failure came and went.
    QString atThirdRequest = QStringLiteral("<not asked>");
    m_server->setRequestHook([&](int request) {
        if (request == 3)
            atThirdRequest = referenceOf(qe, QStringLiteral("K1ABC"), 14.244);
    });

    QTRY_COMPARE(referenceOf(qe, QStringLiteral("N0NEW"), 21.3), QStringLiteral("US-9999"));
    m_server->setRequestHook({});
    QCOMPARE(atThirdRequest, QStringLiteral("US-0001"));
    // Each list replaces the whole previous one.
    QCOMPARE(referenceOf(qe, QStringLiteral("K1ABC"), 14.244), QString());
    if (failure.never)
        QCOMPARE(m_server->abandonedCount(), 1);
}

void TestPotaSpots::shutdownWhileRequestRuns()
{
    m_server->setScript({ScriptedHttpServer::never()});
    auto qe = std::make_unique<PotaQE>();
    QTRY_COMPARE(m_server->requestCount(), 1);

    qe.reset();
    // The transfer was given up rather than left behind.
    QTRY_COMPARE(m_server->abandonedCount(), 1);
}

// The shared cache is one object; this program ends with its request still running.
void TestPotaSpots::instanceLivesUntilExit()
{
    m_server->setScript({ScriptedHttpServer::never()});
    PotaQE *qe = PotaQE::instance();
    QCOMPARE(PotaQE::instance(), qe);
    QTRY_COMPARE(m_server->requestCount(), 1);
}

void TestPotaSpots::instanceStopsWithApplication_data()
{
    QTest::addColumn<bool>("duringDownload");

    // The first use may come just before the end, so that the worker is still starting.
    QTest::newRow("ends right after the first use") << false;
    QTest::newRow("ends during the first download") << true;
}

// A thread of the cache left running into the process's exit handlers can wait forever there, or
// crash the end when they take down what it uses: the programs that use the shared cache all end
// without a crash, each with the cache's threads ended when its application went. Many at once
// under a busy loop on every core, so that some start their worker late and some end while the
// network's thread is still connecting.
void TestPotaSpots::instanceStopsWithApplication()
{
    QFETCH(bool, duringDownload);
    constexpr int children = 8;
    const BusyCores busy;

    m_server->setScript(QList<Answer>(children, ScriptedHttpServer::never()));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(exitChildUrl), m_server->url(QStringLiteral("/spot/activator")));
    env.insert(QLatin1String(exitChildWaits), duringDownload ? QStringLiteral("1") : QStringLiteral("0"));
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < children; ++i) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(), {});
        QVERIFY2(process->waitForStarted(), qPrintable(process->errorString()));
        processes.push_back(std::move(process));
    }
    if (duringDownload) {
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestCount(), children, 120000);
        for (auto &process : processes)
            process->write("end\n");
    }
    // A child's start is a second on a busy machine; the limit only catches one that hangs.
    QList<int> endings;   // exit codes, -1 for a crash
    for (auto &process : processes) {
        QVERIFY2(process->waitForFinished(120000), "a program using the cache did not end");
        endings << (process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1);
    }
    QCOMPARE(endings, QList<int>(children, 0));
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(exitChildUrl))
        return runExitChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestPotaSpots test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_potaspots.moc"
