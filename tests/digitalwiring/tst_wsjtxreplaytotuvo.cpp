// The real tuvo program, started offscreen on a prepared log inside a network of the test's own,
// and a WSJT-X program played by the replay tool (a minute of FT8 traffic ending with a logged
// contact): the contact is read back from the log file, stored once with its time, band and mode.
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include "../cwkey/privatenetwork.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "common/tuvoprocess.h"
#include "core/scopeddbconnection.h"
#include "link/wsjtxudpreceiver.h"

class TestWsjtxReplayToTuvo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void replayedContactIsStoredOnce();
};

void TestWsjtxReplayToTuvo::initTestCase()
{
    // The started copy runs with --namespace wsjtxreplay and so uses this process's data directory.
    QCoreApplication::setOrganizationName(QStringLiteral("vivodada"));
    QCoreApplication::setApplicationName(QStringLiteral("Tuvo-wsjtxreplay"));
    QVERIFY2(QFile::exists(qEnvironmentVariable("TUVO_BINARY")), "TUVO_BINARY names no program");
}

void TestWsjtxReplayToTuvo::replayedContactIsStoredOnce()
{
    TestDatabase database;
    QVERIFY(database.isValid());
    const QString dbPath = database.dbPath();

    QVERIFY(prepareLogForProgram(QStringLiteral("OK1TUV"), QStringLiteral("JO70FD")));
    const quint16 port = PeerProcess::freeUdpPort();
    QVERIFY(WsjtxUDPReceiver::saveConfigPort(port));
    database.close();

    StartedTuvo tuvo;
    QVERIFY2(tuvo.start(QStringLiteral("wsjtxreplay")), qPrintable(tuvo.errorString()));

    const QDateTime replayed = QDateTime::currentDateTimeUtc();
    QProcess replay;
    replay.setProcessChannelMode(QProcess::ForwardedChannels);
    replay.start(QStringLiteral("python3"), {QStringLiteral(TUVO_SOURCE_DIR "/tools/wsjtx-replay.py"),
                                             QStringLiteral("--port"), QString::number(port),
                                             QStringLiteral("--speed"), QStringLiteral("30")});
    QVERIFY2(replay.waitForFinished(60000), "the replay did not end");
    QCOMPARE(replay.exitCode(), 0);

    ScopedDbConnection connection(QStringLiteral("ReplayCheck"), dbPath);
    QVERIFY2(connection.open(), qPrintable(connection.errorText()));
    const auto count = [&connection] {
        QSqlQuery query(connection.database());
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM contacts")) && query.next() ? query.value(0).toInt() : -1;
    };
    // The two messages of the contact meet within half a second, then it is stored.
    QTRY_COMPARE_WITH_TIMEOUT(count(), 1, 20000);
    QTest::qWait(1500);
    QCOMPARE(count(), 1);

    QSqlQuery query(connection.database());
    QVERIFY(query.exec(QStringLiteral("SELECT callsign, start_time, end_time, band, mode, freq, station_callsign "
                                      "FROM contacts")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), QStringLiteral("DL1ABC"));
    const QDateTime start = query.value(1).toDateTime();
    QVERIFY2(start.isValid() && qAbs(start.secsTo(replayed)) < 300, qPrintable(query.value(1).toString()));
    QVERIFY2(query.value(2).toDateTime() >= start, qPrintable(query.value(2).toString()));
    QCOMPARE(query.value(3).toString(), QStringLiteral("20m"));
    QCOMPARE(query.value(4).toString(), QStringLiteral("FT8"));
    QVERIFY(qAbs(query.value(5).toDouble() - 14.0745) < 0.01);
    QCOMPARE(query.value(6).toString(), QStringLiteral("OK1TUV"));

    QVERIFY2(tuvo.terminate(), qPrintable(tuvo.errorString()));
}

TUVO_PRIVATE_NETWORK_TEST_MAIN(TestWsjtxReplayToTuvo)
#include "tst_wsjtxreplaytotuvo.moc"
