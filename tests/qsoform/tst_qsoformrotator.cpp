// The record a QSO form completes while a rotator is connected: Hamlib's dummy rotator behind
// rotctld on the rotator's own worker thread, as the program runs it.

#include <memory>

#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTest>
#include <QThread>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/threadcall.h"
#include "data/antprofile.h"
#include "data/data.h"
#include "data/rotprofile.h"
#include "data/stationprofile.h"
#include "rotator/rotator.h"
#include "ui/newcontactwidget.h"

class QsoFormRotatorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rotatorPositionReplacesRecords();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<PeerProcess> m_rotctld;
};

// Creates the test database and touches the Data, rotator-profile and antenna-profile singletons
// before the rotator's worker thread is started; the case stops here if the database is invalid or
// the thread is not running.
void QsoFormRotatorTest::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    QVERIFY(Data::instance());
    RotProfilesManager::instance();
    AntProfilesManager::instance();
    startRotThread();
    QVERIFY(rotThread && rotThread->isRunning());
}

// Order matters: the rotator is closed first, then an empty call waited on for up to 10 s on the
// rotator's thread lets work queued there before it run, and only then is the rotator shut down
// and its thread stopped; rotctld is killed last, once nothing on that thread talks to it.
void QsoFormRotatorTest::cleanupTestCase()
{
    Rotator::instance()->close();
    invokeAndWait(Rotator::instance(), [] {}, 10000);
    Rotator::instance()->shutdown();
    stopWorkerThread(rotThread, QStringLiteral("Rotator"));
    m_rotctld.reset();
}

void QsoFormRotatorTest::rotatorPositionReplacesRecords()
{
    m_rotctld = std::make_unique<PeerProcess>();
    // The port is given both as a value and as the "{port}" placeholder among the arguments; -m 1
    // selects Hamlib's dummy rotator and -T binds it to loopback only, and a failed start ends the
    // test with the peer's error text.
    const quint16 port = PeerProcess::freeTcpPort();
    if (!m_rotctld->start(QStringLiteral("rotctld"),
                          {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                           QStringLiteral("-t"), QStringLiteral("{port}")},
                          port))
        QFAIL(qPrintable(m_rotctld->errorString()));

    RotProfile profile;
    profile.profile_name = QStringLiteral("Dummy");
    profile.driver = Rotator::HAMLIB_DRIVER;
    profile.model = 2;  // Hamlib's network rotator: rotctld
    profile.hostname = QStringLiteral("127.0.0.1");
    // The port is read back from the running peer, not from the value chosen above, so the profile
    // points at what rotctld actually listens on.
    profile.netport = m_rotctld->port();
    RotProfilesManager::instance()->addProfile(profile.profile_name, profile);
    // The profile has to be added before it can be made current; the test stops if selecting it
    // fails.
    QVERIFY(RotProfilesManager::instance()->setCurProfile1(profile.profile_name));

    Rotator *rotator = Rotator::instance();
    // The spy is connected before open() so the first position report after connecting cannot be
    // missed.
    QSignalSpy positions(rotator, &Rotator::positionChanged);
    rotator->open();
    QTRY_VERIFY_WITH_TIMEOUT(rotator->isRotConnected(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!positions.isEmpty(), 15000);

    // Turned away from where the dummy starts, so that a heading taken from anywhere but the
    // rotator's last report cannot pass. It turns at about 6 degrees a second.
    constexpr int wantedAzimuth = 123;
    constexpr int wantedElevation = 10;
    // At about 6 degrees a second the turn to 123 degrees takes around 20 s, hence the 60 s limit;
    // positions are doubles, so both are rounded before the comparison.
    rotator->setPosition(wantedAzimuth, wantedElevation);
    QTRY_VERIFY_WITH_TIMEOUT(qRound(rotator->getAzimuth()) == wantedAzimuth
                                 && qRound(rotator->getElevation()) == wantedElevation,
                             60000);

    NewContactWidget form;
    // Two passes: one with the antenna columns left null and one with 10.0 already in both; each
    // pass must end with the rotator's rounded azimuth and elevation, so a value the record brings
    // is replaced, not kept.
    for (const QVariant &given : {QVariant(), QVariant(10.0)}) {
        QSqlRecord record = QSqlDatabase::database().record(QStringLiteral("contacts"));
        record.setValue(QStringLiteral("callsign"), QStringLiteral("OK2XYZ"));
        if (given.isValid()) {
            record.setValue(QStringLiteral("ant_az"), given);
            record.setValue(QStringLiteral("ant_el"), given);
        }
        form.addAddlFields(record, StationProfile());
        // Null is ruled out first, because a null value would read as 0.0 and could hide a missing
        // position behind a plain mismatch.
        QVERIFY(!record.isNull(QStringLiteral("ant_az")));
        QCOMPARE(qRound(record.value(QStringLiteral("ant_az")).toDouble()), wantedAzimuth);
        QCOMPARE(qRound(record.value(QStringLiteral("ant_el")).toDouble()), wantedElevation);
    }
}

QTEST_MAIN(QsoFormRotatorTest)
#include "tst_qsoformrotator.moc"
