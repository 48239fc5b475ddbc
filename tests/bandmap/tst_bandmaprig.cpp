// The band map with the real rig worker and Hamlib's dummy rig behind rigctld: a second rigctl
// client turns the knob and the map follows from band to band; a click on the emergency marker
// retunes the dummy, read back with rigctl.

#include <memory>

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QProcess>
#include <QTest>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/testdatabase.h"
#include "core/threadcall.h"
#include "data/rigprofile.h"
#include "rig/rig.h"
#include "rig/righelpers.h"
#include "ui/bandmapwidget.h"

using namespace RigTest;

// Runs the whole rig stack end to end: the database and the rig worker thread are set up once for
// the class, and the single test owns its own rigctld process.
class TestBandmapRig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void followsTheKnobAndTunesFromMarker();

private:
    std::unique_ptr<TestDatabase> m_db;
};

void TestBandmapRig::initTestCase()
{
    // Created before the profiles manager and the rig thread start, and released only after they
    // are stopped.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    RigProfilesManager::instance();
    startRigThread();
    QVERIFY(rigThread);
}

void TestBandmapRig::cleanupTestCase()
{
    // The empty invokeAndWait only returns once the worker has reached it, so whatever close
    // handed to the worker is done before shutdown; it waits at most 10 s.
    Rig::instance()->close();
    QVERIFY(invokeAndWait(Rig::instance(), [] {}, 10000));
    Rig::instance()->shutdown();
    stopWorkerThread(rigThread, QStringLiteral("Rig"));
    m_db.reset();
}

void TestBandmapRig::followsTheKnobAndTunesFromMarker()
{
    // The port of this test's own daemon feeds both the rig profile and the rigctl address.
    PeerProcess rigctld;
    QVERIFY2(startRigctld(rigctld), qPrintable(rigctld.errorString()));
    selectProfile(rigctldProfile(QStringLiteral("Bandmap"), rigctld.port()));

    BandmapWidget bandmap;
    bandmap.resize(290, 500);
    bandmap.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bandmap));
    // Wired before open so the first frequency and mode the worker reports already reach the map.
    connect(Rig::instance(), &Rig::frequencyChanged, &bandmap, &BandmapWidget::updateTunedFrequency);
    connect(Rig::instance(), &Rig::modeChanged, &bandmap, &BandmapWidget::updateMode);
    Rig::instance()->open();
    QTRY_VERIFY_WITH_TIMEOUT(Rig::instance()->isRigConnected(), 10000);

    const QString address = QStringLiteral("127.0.0.1:%1").arg(rigctld.port());
    // Runs the rigctl client as a second client of the same daemon and returns its output lines,
    // empty ones dropped.
    const auto rigctl = [&address](const QStringList &command) {
        QProcess process;
        process.start(QStringLiteral("rigctl"),
                      QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"), address} + command);
        process.waitForFinished(10000);
        return QString::fromLatin1(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };

    // Set behind the app's back: only the worker's polling can carry it to the map, hence the
    // retrying compare.
    rigctl({QStringLiteral("F"), QStringLiteral("7100000")});
    QTRY_COMPARE_WITH_TIMEOUT(bandmap.getBand().name, QStringLiteral("40m"), 10000);
    QVERIFY(bandmap.isRigInBand());
    // 3.7 MHz moves to 80m, whose scale carries the SOS marker clicked below.
    rigctl({QStringLiteral("F"), QStringLiteral("3700000")});
    QTRY_COMPARE_WITH_TIMEOUT(bandmap.getBand().name, QStringLiteral("80m"), 10000);

    QGraphicsSimpleTextItem *sos = nullptr;
    for (QGraphicsItem *item : bandmap.scene()->items()) {
        auto *text = qgraphicsitem_cast<QGraphicsSimpleTextItem *>(item);
        if (text && text->text() == QLatin1String("SOS"))
            sos = text;
    }
    QVERIFY(sos);
    // Sent straight to the scene at the marker's centre, skipping the view's hit-testing.
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(sos->sceneBoundingRect().center());
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    QCoreApplication::sendEvent(bandmap.scene(), &press);

    // value(0) yields an empty string when rigctl printed nothing, so the compare just retries.
    QTRY_COMPARE_WITH_TIMEOUT(rigctl({QStringLiteral("f")}).value(0), QStringLiteral("3760000"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(rigctl({QStringLiteral("m")}).value(0), QStringLiteral("LSB"), 10000);
    selectNoProfile();
}

QTEST_MAIN(TestBandmapRig)
#include "tst_bandmaprig.moc"
