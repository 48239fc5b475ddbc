// The built tuvo program ended by a termination signal while its rig and its rotator are stuck
// in Hamlib on peers that trickle bytes and never end a line, and another program holds the
// log's write lock. The close asks each device worker to shut down and then stops its thread,
// each step waiting seconds in vain, far longer together than the program's last resort after a
// termination signal; the held log costs the close nothing, and it stores nothing. So the last
// resort must end it: exit code 1 and its line, after the termination was taken. The log must be
// whole afterwards. (A desktop's logout sends SIGKILL a few seconds after SIGTERM; without the
// last resort the program would not end before it.)

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <csignal>

#include "common/processsignal.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "core/scopeddbconnection.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "rig/righelpers.h"
#include "rotator/rotator.h"

namespace {

// The started program runs in this namespace, and so on the database of this process.
const QString programNamespace = QStringLiteral("deadline");
const QByteArray deadlineLine("The program did not end in time after a termination signal - ending now");
constexpr int storedContacts = 3;

// Accepts connections and sends every client a digit twice a second, never a line end: Hamlib
// reads on for as long as bytes come, so its open never returns while the peer runs. The peer
// runs on a thread of its own: Hamlib's network rotator gives up after a gap of about two
// seconds without a byte, and the test's own thread can be held that long (a busy machine, a
// wait on the program or its display); a rotator let go would let the close end by itself.
class TricklePeer
{
public:
    TricklePeer();
    ~TricklePeer();

    TricklePeer(const TricklePeer &) = delete;
    TricklePeer &operator=(const TricklePeer &) = delete;

    // Its port on 127.0.0.1; 0 when it could not listen.
    quint16 port() const { return m_port; }
    // A client has asked something, and so waits for an answer.
    bool asked() const { return m_asked.load(); }

private:
    QThread m_thread;
    quint16 m_port = 0;
    std::atomic<bool> m_asked{false};
};

TricklePeer::TricklePeer()
{
    m_thread.setObjectName(QStringLiteral("trickle peer"));
    m_thread.start();
    // The server, its timer and its sockets (children of the server) all live on the peer's
    // thread and go with it.
    auto *server = new QTcpServer;
    server->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, server, &QObject::deleteLater);
    QMetaObject::invokeMethod(
        server,
        [this, server] {
            auto *drip = new QTimer(server);
            QObject::connect(server, &QTcpServer::newConnection, server, [this, server, drip] {
                while (QTcpSocket *socket = server->nextPendingConnection()) {
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                        if (!socket->readAll().isEmpty())
                            m_asked = true;
                    });
                    QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write("0", 1); });
                }
            });
            drip->start(500);
            if (server->listen(QHostAddress::LocalHost))
                m_port = server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

TricklePeer::~TricklePeer()
{
    m_thread.quit();
    m_thread.wait();
}

// A log as prepareDesktopLog makes it, with contacts, whose current rig and rotator profiles
// reach Hamlib's network drivers on the two peers; closed for the program to open.
bool prepareLog(TestDatabase &database, quint16 rigPort, quint16 rotatorPort)
{
    if (!prepareDesktopLog(database))
        return false;
    for (int serial = 0; serial < storedContacts; ++serial) {
        QSqlQuery insert;
        if (!insert.exec(QStringLiteral("INSERT INTO contacts (start_time, callsign, band, mode) VALUES "
                                        "('2024-05-01T10:0%1:00', 'OK%1ABC', '20m', 'CW')")
                             .arg(serial)))
            return false;
    }
    const RigProfile rig = RigTest::rigctldProfile(QStringLiteral("trickling rig"), rigPort, 200);
    RigProfilesManager::instance()->addProfile(rig.profile_name, rig);
    if (!RigProfilesManager::instance()->save() || !RigProfilesManager::instance()->setCurProfile1(rig.profile_name))
        return false;

    RotProfile rotator;
    rotator.profile_name = QStringLiteral("trickling rotator");
    rotator.driver = Rotator::HAMLIB_DRIVER;
    rotator.model = 2;   // Hamlib's network rotator: rotctld
    rotator.hostname = QStringLiteral("127.0.0.1");
    rotator.netport = rotatorPort;
    RotProfilesManager::instance()->addProfile(rotator.profile_name, rotator);
    if (!RotProfilesManager::instance()->save() || !RotProfilesManager::instance()->setCurProfile1(rotator.profile_name))
        return false;
    database.close();
    return true;
}

} // namespace

class TestShutdownDeadline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void endsWhileDevicesAreStuck();
};

void TestShutdownDeadline::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-") + programNamespace);
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestShutdownDeadline::endsWhileDevicesAreStuck()
{
    TricklePeer rigPeer;
    TricklePeer rotatorPeer;
    QVERIFY(rigPeer.port() != 0);
    QVERIFY(rotatorPeer.port() != 0);
    TestDatabase database;
    QVERIFY(prepareLog(database, rigPeer.port(), rotatorPeer.port()));
    const QString dbPath = database.dbPath();

    TuvoDesktop desktop;
    const auto evidence = qScopeGuard([&] { desktop.keepEvidenceOfFailure(); });
    // The program's own last resort is what is tested: the suite's longer one is left out.
    QVERIFY2(desktop.start({QStringLiteral("--namespace"), programNamespace},
                           {QStringLiteral("TUVO_TERMINATION_DEADLINE_MS=0")}),
             qPrintable(desktop.errorString()));

    // Equipment > Connect Rig, then Connect Rotator: each worker opens and waits in Hamlib.
    QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+e"), QStringLiteral("i")), qPrintable(desktop.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(rigPeer.asked(), 30000);
    QVERIFY2(desktop.chooseFromMenu(QStringLiteral("alt+e"), QStringLiteral("o")), qPrintable(desktop.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(rotatorPeer.asked(), 30000);

    // Another program takes the write lock and keeps it until the program has ended.
    ScopedDbConnection other(QStringLiteral("other"), dbPath);
    QVERIFY2(other.open(), qPrintable(other.errorText()));
    QSqlQuery hold(other.database());
    QVERIFY2(hold.exec(QStringLiteral("BEGIN IMMEDIATE")), qPrintable(hold.lastError().text()));

    const qsizetype before = desktop.output().size();
    QCOMPARE(signalProcess(desktop.tuvoPid(), SIGTERM), 0);
    // Only a hang outlasts this; the peers trickle on all the while, so the close cannot end
    // on its own, and a program whose last resort does not come fails by its exit code.
    const int exitCode = desktop.waitForExit(120000);
    const QByteArray after = desktop.output().mid(before);
    qInfo("exit code %d", exitCode);
    QVERIFY2(exitCode == 1, after.right(4000).constData());
    // The deadline ended it, after the signal was taken and the close began.
    const qsizetype requested = after.indexOf("Termination requested");
    QVERIFY2(requested >= 0, after.right(4000).constData());
    QVERIFY2(after.indexOf(deadlineLine, requested) > requested, after.right(4000).constData());

    QVERIFY(hold.exec(QStringLiteral("ROLLBACK")));
    QSqlQuery check(other.database());
    QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    QVERIFY(check.exec(QStringLiteral("SELECT COUNT(*) FROM contacts")) && check.next());
    QCOMPARE(check.value(0).toInt(), storedContacts);
}

QTEST_MAIN(TestShutdownDeadline)
#include "tst_shutdowndeadline.moc"
