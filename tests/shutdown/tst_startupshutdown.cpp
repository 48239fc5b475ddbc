// The real tuvo program, started offscreen on a log whose reference lists are all due, ended by
// a termination signal: while every list download hangs on a local server that accepts and
// never answers, while one trickles a byte at a time, while each fails at once on a closed port
// (its failure warning waiting for an operator, seen on an X display of the test's own), and
// after the main window stands. Each time it must end within a generous bound, with exit code 0,
// and the log must be whole. The same holds for a start as the root user without any desktop
// services (no session bus, so no Secret Service), without the web engine's sandbox switch (no
// web views: the engine would refuse and take the program down) and with it (the online map's
// engine running): there the window must also have been painted with its layout, the online
// map's first paint and its web view behind.

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <unistd.h>

#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvodesktop.h"
#include "common/tuvoprocess.h"
#include "core/scopeddbconnection.h"
#include "data/stationprofile.h"

namespace {

constexpr int storedContacts = 3;

// An HTTP server on 127.0.0.1 that takes every request and answers nothing (silent) or a
// header that promises a large body and then one byte of it every half second (trickling).
class StallingServer : public QTcpServer
{
public:
    explicit StallingServer(bool trickle)
        : m_trickle(trickle)
    {
        connect(this, &QTcpServer::newConnection, this, &StallingServer::take);
        m_drip.setInterval(500);
        connect(&m_drip, &QTimer::timeout, this, [this] {
            for (QTcpSocket *socket : std::as_const(m_answering))
                socket->write("x");
            ++m_drips;
        });
    }

    int requests() const { return m_requests; }
    bool trickles() const { return m_trickle; }

    // The answer trickles, and the program has taken in all of it sent so far: the head and at
    // least one byte of the body, none left in this server's buffers or unread at its end.
    bool trickleTaken() const
    {
        if (m_drips == 0)
            return false;
        const QList<TcpSocketEntry> sockets = tcpSockets();
        for (const QTcpSocket *socket : m_answering) {
            if (socket->bytesToWrite() > 0)
                return false;
            for (const TcpSocketEntry &entry : sockets) {
                if (entry.localPort == socket->peerPort() && entry.remotePort == socket->localPort()
                    && entry.receiveQueue > 0)
                    return false;
            }
        }
        return true;
    }

private:
    void take()
    {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                ++m_requests;
                if (!m_trickle)
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 10000000\r\n\r\n");
                m_answering << socket;
                m_drip.start();
            });
        }
    }

    bool m_trickle;
    int m_requests = 0;
    int m_drips = 0;
    QList<QTcpSocket *> m_answering;
    QTimer m_drip;
};

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}


// The program started offscreen, ended by a termination signal at the moment the case names: a
// download under way (stalling: its server), or the painted main window. It must end with exit
// code 0.
void endUnderWay(const QString &session, const StallingServer *stalling)
{
    const bool asRoot = session.startsWith(QLatin1String("root"));
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QProcessEnvironment environment = isolatedTuvoEnvironment(root);
    if (asRoot) {
        environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
        environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        // Without a display D-Bus cannot be launched either: no keyring anywhere.
        environment.remove(QStringLiteral("DISPLAY"));
        if (session.contains(QLatin1String("sandbox-off")))
            environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    }
    QProcess tuvo;
    tuvo.setProcessEnvironment(environment);
    // All it said is shown when the test fails.
    tuvo.setProcessChannelMode(QProcess::MergedChannels);
    QByteArray output;
    const auto showOutput = qScopeGuard([&tuvo, &output] {
        if (QTest::currentTestFailed())
            qInfo().noquote() << "tuvo said:\n" << QString::fromLocal8Bit(output + tuvo.readAll());
    });
    tuvo.start(qEnvironmentVariable("TUVO_BINARY"), {QStringLiteral("--namespace"), QStringLiteral("shutdown")});
    QVERIFY2(tuvo.waitForStarted(30000), qPrintable(tuvo.errorString()));
    const auto killLeftover = qScopeGuard([&tuvo] {
        if (tuvo.state() != QProcess::NotRunning) {
            tuvo.kill();
            tuvo.waitForFinished(10000);
        }
    });

    // Never a fixed time after the start: a busy machine may not have reached the program's own
    // signal handling by then, and the signal's default action would end it before it could
    // close anything.
    if (stalling) {
        // A silent server has the program waiting from the request on; a trickling one once the
        // body has begun to come in.
        QTRY_VERIFY_WITH_TIMEOUT(stalling->requests() > 0, 120000);
        if (stalling->trickles())
            QTRY_VERIFY_WITH_TIMEOUT(stalling->trickleTaken(), 120000);
    } else {
        // As root the layout line comes after the online map's first paint, and so after its web
        // view was made or refused.
        const QByteArray awaited = asRoot ? tuvoLayoutPaintedLine : tuvoPaintedLine;
        QTRY_VERIFY2_WITH_TIMEOUT((output += tuvo.readAll()).contains(awaited)
                                      || tuvo.state() == QProcess::NotRunning,
                                  "the painted window", 120000);
        QVERIFY2(output.contains(tuvoPaintedLine), "tuvo ended before its window was painted");
        QVERIFY2(output.contains(awaited), "tuvo ended before its window was painted with its layout");
    }
    QCOMPARE(tuvo.state(), QProcess::Running);

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    tuvo.terminate();
    QVERIFY2(tuvo.waitForFinished(30000), "tuvo did not end within 30 s of a termination signal");
    qInfo("ended %lld ms after the signal", sinceSignal.elapsed());
    QCOMPARE(tuvo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tuvo.exitCode(), 0);
}

// The program started on an X display of the test's own, where the failure's warning box is seen
// as it shows, and ended by a termination signal while the box waits for an operator. It must end
// with exit code 0.
void endWithWarningOpen()
{
    TuvoDesktop desktop;
    const auto showOutput = qScopeGuard([&desktop] {
        if (QTest::currentTestFailed())
            qInfo().noquote() << "tuvo said:\n" << QString::fromLocal8Bit(desktop.output());
    });
    QVERIFY2(desktop.launch({QStringLiteral("--namespace"), QStringLiteral("shutdown")}),
             qPrintable(desktop.errorString()));
    QVERIFY2(desktop.waitForWindow(QStringLiteral("^Tuvo Warning$"), 120000), qPrintable(desktop.errorString()));
    // The box of a failed list, not another one: logged as it opens.
    QVERIFY(desktop.waitForOutput("failed - the operator is warned", 30000));
    QVERIFY(desktop.isRunning());

    QElapsedTimer sinceSignal;
    sinceSignal.start();
    // A termination signal, then a wait of 30 s at most: -1 if it had to be killed or crashed.
    QCOMPARE(desktop.stop(30000), 0);
    qInfo("ended %lld ms after the signal", sinceSignal.elapsed());
}

} // namespace

class TestStartupShutdown : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void endsOnTermination_data();
    void endsOnTermination();
};

void TestStartupShutdown::initTestCase()
{
    // The started copy runs with --namespace shutdown and so uses this process's data directory.
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-shutdown"));
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestStartupShutdown::endsOnTermination_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("session");   // "desktop", or as "root" with or without "sandbox-off"

    QTest::newRow("downloads hang on a silent server") << QStringLiteral("silent") << QStringLiteral("desktop");
    QTest::newRow("downloads trickle a byte at a time") << QStringLiteral("trickle") << QStringLiteral("desktop");
    QTest::newRow("downloads refused, failure warning open") << QStringLiteral("refused") << QStringLiteral("desktop");
    QTest::newRow("no list addresses, main window up") << QStringLiteral("none") << QStringLiteral("desktop");
    QTest::newRow("root without sandbox switch or keyring: no web views") << QStringLiteral("none")
                                                                         << QStringLiteral("root");
    QTest::newRow("root, sandbox switched off, no keyring: web views run") << QStringLiteral("none")
                                                                          << QStringLiteral("root sandbox-off");
}

void TestStartupShutdown::endsOnTermination()
{
    QFETCH(QString, server);
    QFETCH(QString, session);
    const bool asRoot = session.startsWith(QLatin1String("root"));
    if (asRoot && geteuid() != 0)
        QSKIP("the web engine's refusal is the root user's");

    TestDatabase database;
    QVERIFY(database.isValid());
    const QString dbPath = database.dbPath();

    StationProfile profile;
    profile.profile_name = QStringLiteral("home");
    profile.callsign = QStringLiteral("OK1XYZ");
    profile.locator = QStringLiteral("JO70FD");
    StationProfilesManager::instance()->addProfile(profile.profile_name, profile);
    QVERIFY(StationProfilesManager::instance()->save());
    QVERIFY(StationProfilesManager::instance()->setCurProfile1(profile.profile_name));

    for (int serial = 0; serial < storedContacts; ++serial) {
        QSqlQuery insert;
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO contacts (start_time, callsign, band, mode) "
                                              "VALUES (strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), :call, '20m', 'CW')")));
        insert.bindValue(QStringLiteral(":call"), QStringLiteral("OK%1ABC").arg(serial));
        QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    }

    std::unique_ptr<StallingServer> stalling;
    QString address;
    if (server == QLatin1String("silent") || server == QLatin1String("trickle")) {
        stalling = std::make_unique<StallingServer>(server == QLatin1String("trickle"));
        QVERIFY(stalling->listen(QHostAddress::LocalHost));
        address = QStringLiteral("http://127.0.0.1:%1/list").arg(stalling->serverPort());
    } else if (server == QLatin1String("refused")) {
        const quint16 port = closedPort();
        QVERIFY(port != 0);
        address = QStringLiteral("http://127.0.0.1:%1/list").arg(port);
    }
    QVERIFY(pointReferenceLists(address));
    database.close();

    if (server == QLatin1String("refused"))
        endWithWarningOpen();
    else
        endUnderWay(session, stalling.get());
    if (QTest::currentTestFailed())
        return;

    ScopedDbConnection connection(QStringLiteral("ShutdownCheck"), dbPath);
    QVERIFY2(connection.open(), qPrintable(connection.errorText()));
    QSqlQuery check(connection.database());
    QVERIFY(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
    QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    QVERIFY(check.exec(QStringLiteral("SELECT COUNT(*) FROM contacts")) && check.next());
    QCOMPARE(check.value(0).toInt(), storedContacts);
}

QTEST_MAIN(TestStartupShutdown)
#include "tst_startupshutdown.moc"
