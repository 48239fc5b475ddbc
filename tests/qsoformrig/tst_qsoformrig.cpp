// The QSO form wired to the real rig worker as the main window wires it: a real rigctld whose
// knob a second rigctl client turns (its log shows what the form sent), and Hamlib's dummy rig
// in this process for split and manual mode. QSY wiping is driven through the form's own slots.

#include <algorithm>
#include <memory>

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QTimeEdit>

#include "app/startup.h"
#include "common/ctyfileloader.h"
#include "common/dialoganswerer.h"
#include "common/peerprocess.h"
#include "common/stored.h"
#include "common/testdatabase.h"
#include "core/logparam.h"
#include "core/threadcall.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "data/dxspot.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "qsoformanswers/formfixture.h"
#include "rig/rig.h"
#include "rig/righelpers.h"
#include "ui/newcontactwidget.h"

using FormFixture::child;
using FormFixture::useStation;
using namespace RigTest;

namespace {

qint64 hz(double mhz)
{
    return qRound64(mhz * 1000000.0);
}

// The form's rig connections as the main window makes them.
void wireToRig(NewContactWidget &form)
{
    Rig *rig = Rig::instance();
    QObject::connect(rig, &Rig::frequencyChanged, &form, &NewContactWidget::changeFrequency);
    QObject::connect(rig, &Rig::modeChanged, &form, &NewContactWidget::changeModefromRig);
    QObject::connect(rig, &Rig::powerChanged, &form, &NewContactWidget::changePower);
    QObject::connect(rig, &Rig::rigConnected, &form, &NewContactWidget::rigConnected);
    QObject::connect(rig, &Rig::rigDisconnected, &form, &NewContactWidget::rigDisconnected);
    QObject::connect(rig, &Rig::splitChanged, &form, &NewContactWidget::changeSplit);
}

void removeAllRigProfiles()
{
    RigProfilesManager *manager = RigProfilesManager::instance();
    TUVO_STORED(manager->setCurProfile1(QString()));
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
}

// A rig profile that is never opened: the form's own rules only.
void useOfflineProfile(bool qsyWiping)
{
    RigProfile profile = dummyProfile(QStringLiteral("Wiping"));
    profile.qsy_wiping = qsyWiping;
    profile.get_pwr = false;
    profile.default_pwr = 100.0;
    selectProfile(profile);
}

} // namespace

class QsoFormRigTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void reportsFillTheFormWithoutEcho();
    void operatorEditsReachTheRig_data();
    void operatorEditsReachTheRig();
    void pollsKeepTheTypedFrequency_data();
    void pollsKeepTheTypedFrequency();
    void splitFollowsTheTxVfo();
    void txVfoReports();
    void leavingSplitRestoresTheTxOffset_data();
    void leavingSplitRestoresTheTxOffset();
    void spotsTuneTheRig();
    void qsyWiping_data();
    void qsyWiping();
    void manualModeLeavesTheRigAlone();

private:
    static double realRigFreq(const NewContactWidget &form) { return form.workingState().realRigFreq; }
    static double txFreq(const NewContactWidget &form) { return form.workingState().txFreq; }
    static double prevTxFreq(const NewContactWidget &form) { return form.workingState().prevTxFreq; }
    static double qsoFreq(const NewContactWidget &form) { return form.workingState().qsoFreq; }
    static int passband(const NewContactWidget &form) { return form.workingState().passbandWidth; }

    void openRig();
    void closeRig();
    // Whether anything set the rig's frequency or mode since mark: a PTT command after it shows
    // that the rig thread has passed everything queued before.
    static bool rigSetSince(PeerProcess &rigctld, qsizetype mark, const char *call);
    static int turnKnob(quint16 port, const QStringList &command);

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void QsoFormRigTest::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    registerMetaTypes();
    QVERIFY(CtyFileLoader::load(QStringLiteral(TUVO_TEST_DATA_DIR "/cty/cty.csv")));
    QVERIFY(Data::instance());
    // Callsigns ask the POTA spot cache, which then starts its downloads: no service here.
    QVERIFY(LogParam::setPotaActivatorSpotsURL(QStringLiteral("http://127.0.0.1:1/spot/activator")));
    RigProfilesManager::instance();
    startRigThread();
    QVERIFY(rigThread);
}

void QsoFormRigTest::init()
{
    QSqlQuery query;
    QVERIFY(query.exec(QStringLiteral("DELETE FROM contacts")));
    useStation();
    removeAllRigProfiles();
    QVERIFY(MainLayoutProfilesManager::instance()->setCurProfile1(QString()));
    QVERIFY(LogParam::setNewContactFreq(7.0));
    m_answerer = std::make_unique<DialogAnswerer>();
}

void QsoFormRigTest::cleanup()
{
    closeRig();
    m_answerer.reset();
    selectNoProfile();
}

void QsoFormRigTest::cleanupTestCase()
{
    Rig::instance()->shutdown();
    stopWorkerThread(rigThread, QStringLiteral("Rig"));
    m_db.reset();
}

void QsoFormRigTest::openRig()
{
    Rig::instance()->open();
    QTRY_VERIFY_WITH_TIMEOUT(Rig::instance()->isRigConnected(), 10000);
}

void QsoFormRigTest::closeRig()
{
    Rig::instance()->close();
    // The close has run once this has: its signals wait in this thread's queue.
    QVERIFY(invokeAndWait(Rig::instance(), [] {}, 10000));
    QCoreApplication::processEvents();
}

bool QsoFormRigTest::rigSetSince(PeerProcess &rigctld, qsizetype mark, const char *call)
{
    const qsizetype pttMark = rigctld.output().size();
    Rig::instance()->setPTT(false);
    if (!QTest::qWaitFor([&] { return rigctld.output().mid(pttMark).contains("set_ptt"); }, 10000))
        qWarning("the PTT marker never reached rigctld");
    return rigctld.output().mid(mark).contains(call);
}

int QsoFormRigTest::turnKnob(quint16 port, const QStringList &command)
{
    // rigctld's side of a connection, until rigctld has closed it.
    const auto serverSides = [port] {
        const QList<TcpSocketEntry> sockets = tcpSockets();
        return std::count_if(sockets.cbegin(), sockets.cend(), [port](const TcpSocketEntry &socket) {
            return socket.localPort == port && !socket.listening;
        });
    };
    const auto before = serverSides();
    const int exitCode = QProcess::execute(QStringLiteral("rigctl"),
                                           QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"),
                                                       QStringLiteral("127.0.0.1:%1").arg(port)}
                                               + command);
    // rigctld can close the descriptor of a client that connects while it still closes another
    // one's: the rig's next connection waits until the knob's is gone on rigctld's side too.
    if (!QTest::qWaitFor([&] { return serverSides() <= before; }, 5000))
        qWarning("rigctld kept the knob's connection open");
    return exitCode;
}

void QsoFormRigTest::reportsFillTheFormWithoutEcho()
{
    PeerProcess rigctld;
    QVERIFY2(startRigctld(rigctld, true), qPrintable(rigctld.errorString()));
    selectProfile(rigctldProfile(QStringLiteral("Shared"), rigctld.port()));

    NewContactWidget form;
    wireToRig(form);
    double reportedWatts = -1.0;
    QObject reports;
    connect(Rig::instance(), &Rig::powerChanged, &reports, [&](VFOID, double watts) { reportedWatts = watts; });
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    auto *tx = child<QDoubleSpinBox>(form, "freqTXEdit");
    auto *mode = child<QComboBox>(form, "modeEdit");
    auto *submode = child<QComboBox>(form, "submodeEdit");
    auto *power = child<QDoubleSpinBox>(form, "powerEdit");
    QSignalSpy userFreq(&form, &NewContactWidget::userFrequencyChanged);
    QSignalSpy userMode(&form, &NewContactWidget::userModeChanged);

    openRig();
    QTRY_COMPARE_WITH_TIMEOUT(hz(rx->value()), 145000000, 10000);
    QCOMPARE(child<QLabel>(form, "bandRXLabel")->text(), QStringLiteral("2m"));
    // The rig reports its power: the field follows it and the operator does not type it.
    QVERIFY(!power->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(reportedWatts >= 0.0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(power->value(), reportedWatts, 10000);

    const qsizetype mark = rigctld.output().size();
    QCOMPARE(turnKnob(rigctld.port(), {QStringLiteral("F"), QStringLiteral("14074000")}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(hz(rx->value()), 14074000, 10000);
    QCOMPARE(hz(tx->value()), 14074000);
    QCOMPARE(hz(realRigFreq(form)), 14074000);
    QCOMPARE(child<QLabel>(form, "bandRXLabel")->text(), QStringLiteral("20m"));
    QCOMPARE(child<QLabel>(form, "bandTXLabel")->text(), QStringLiteral("20m"));
    // Same RX and TX, no offsets: one frequency field.
    QVERIFY(tx->isHidden());

    QCOMPARE(turnKnob(rigctld.port(), {QStringLiteral("M"), QStringLiteral("LSB"), QStringLiteral("2400")}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(submode->currentText(), QStringLiteral("LSB"), 10000);
    QCOMPARE(mode->currentText(), QStringLiteral("SSB"));
    QCOMPARE(passband(form), 2400);
    QCOMPARE(child<QLineEdit>(form, "rstSentEdit")->text(), QStringLiteral("59"));

    // Nothing went back to the rig, nothing was announced as the operator's.
    const QByteArray since = rigctld.output().mid(mark);
    QVERIFY(since.count("rig_set_freq called") == 1 && since.count("rig_set_mode called") == 1);
    const qsizetype afterKnob = rigctld.output().size();
    QVERIFY2(!rigSetSince(rigctld, afterKnob, "rig_set_freq called"), rigctld.output().mid(afterKnob).constData());
    QVERIFY2(!rigSetSince(rigctld, afterKnob, "rig_set_mode called"), rigctld.output().mid(afterKnob).constData());
    QCOMPARE(userFreq.count(), 0);
    QCOMPARE(userMode.count(), 0);

    // Gone offline, the profile's power comes back.
    closeRig();
    QVERIFY(power->isEnabled());
}

void QsoFormRigTest::operatorEditsReachTheRig_data()
{
    QTest::addColumn<double>("ritOffset");
    QTest::addColumn<double>("xitOffset");
    QTest::addColumn<bool>("editTx");
    QTest::addColumn<double>("typed");
    QTest::addColumn<qint64>("sentHz");        // what the rig is tuned to
    QTest::addColumn<double>("otherField");    // the other field afterwards
    QTest::addColumn<bool>("bothShown");

    QTest::newRow("RX edit, no offsets") << 0.0 << 0.0 << false << 7.0105 << qint64(7010500) << 7.0105 << false;
    QTest::newRow("RX edit, RX offset 0.0015") << 0.0015 << 0.0 << false << 14.0265 << qint64(14025000) << 14.025
                                               << true;
    QTest::newRow("RX edit, negative RX offset") << -0.0015 << 0.0 << false << 14.0235 << qint64(14025000)
                                                 << 14.025 << true;
    QTest::newRow("RX edit, transverter TX offset") << 0.0 << 116.0 << false << 28.150 << qint64(28150000)
                                                    << 144.150 << true;
    QTest::newRow("TX edit, TX offset") << 0.0 << 0.002 << true << 21.012 << qint64(21010000) << 21.010 << true;
    QTest::newRow("TX edit, no offsets") << 0.0 << 0.0 << true << 3.573 << qint64(3573000) << 3.573 << false;
}

void QsoFormRigTest::operatorEditsReachTheRig()
{
    QFETCH(double, ritOffset);
    QFETCH(double, xitOffset);
    QFETCH(bool, editTx);
    QFETCH(double, typed);
    QFETCH(qint64, sentHz);
    QFETCH(double, otherField);
    QFETCH(bool, bothShown);

    PeerProcess rigctld;
    QVERIFY2(startRigctld(rigctld, true), qPrintable(rigctld.errorString()));
    RigProfile profile = rigctldProfile(QStringLiteral("Offsets"), rigctld.port());
    profile.rit_offset = ritOffset;
    profile.xit_offset = xitOffset;
    selectProfile(profile);

    NewContactWidget form;
    wireToRig(form);
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    auto *tx = child<QDoubleSpinBox>(form, "freqTXEdit");
    openRig();
    QTRY_COMPARE_WITH_TIMEOUT(hz(realRigFreq(form)), 145000000, 10000);

    QSignalSpy userFreq(&form, &NewContactWidget::userFrequencyChanged);
    const qsizetype mark = rigctld.output().size();
    (editTx ? tx : rx)->setValue(typed);

    QCOMPARE(hz((editTx ? rx : tx)->value()), hz(otherField));
    QCOMPARE(hz(realRigFreq(form)), sentHz);
    QCOMPARE(userFreq.count(), 1);
    const QList<QVariant> announced = userFreq.first();
    QCOMPARE(announced.at(0).value<VFOID>(), VFOID::VFO1);
    QCOMPARE(hz(announced.at(1).toDouble()), sentHz);
    QCOMPARE(hz(announced.at(2).toDouble()), hz(rx->value()));
    QCOMPARE(hz(announced.at(3).toDouble()), hz(tx->value()));
    QCOMPARE(tx->isVisibleTo(&form), bothShown);
    QCOMPARE(child<QLabel>(form, "freqRXLabel")->isVisibleTo(&form), bothShown);

    QVERIFY(rigSetSince(rigctld, mark, "rig_set_freq called"));
    QVERIFY2(rigctld.output().mid(mark).contains(QByteArray::number(sentHz)), rigctld.output().mid(mark).constData());
    // The rig's next polls confirm the frequency it was sent. A poll answered before the set
    // still brings the old one, and on a busy machine the next one may come late.
    QTest::qWait(400);
    QTRY_COMPARE_WITH_TIMEOUT(hz(realRigFreq(form)), sentHz, 10000);
}

// After an edit the rig's reports come back: with fixed offsets (rigs whose RIT and XIT are not
// read) they carry the offsets, so the fields keep what was typed; a rig whose RIT or XIT is
// read shows its own offset instead.
void QsoFormRigTest::pollsKeepTheTypedFrequency_data()
{
    QTest::addColumn<double>("ritOffset");
    QTest::addColumn<double>("xitOffset");
    QTest::addColumn<bool>("readRit");
    QTest::addColumn<bool>("readXit");
    QTest::addColumn<QStringList>("rigSetUp");   // rigctl commands before the edit
    QTest::addColumn<bool>("editTx");
    QTest::addColumn<double>("typed");
    QTest::addColumn<qint64>("sentHz");
    QTest::addColumn<qint64>("rxHz");            // the fields once the rig has reported
    QTest::addColumn<qint64>("txHz");

    const QStringList none;
    QTest::newRow("no offsets") << 0.0 << 0.0 << false << false << none << false << 14.0265 << qint64(14026500)
                                << qint64(14026500) << qint64(14026500);
    QTest::newRow("RX offset +0.0015") << 0.0015 << 0.0 << false << false << none << false << 14.0265
                                       << qint64(14025000) << qint64(14026500) << qint64(14025000);
    QTest::newRow("RX offset -0.0015") << -0.0015 << 0.0 << false << false << none << false << 14.0235
                                       << qint64(14025000) << qint64(14023500) << qint64(14025000);
    QTest::newRow("RX offset +0.0015, TX edit") << 0.0015 << 0.0 << false << false << none << true << 7.0301
                                                << qint64(7030100) << qint64(7031600) << qint64(7030100);
    QTest::newRow("TX offset 0.002, TX edit") << 0.0 << 0.002 << false << false << none << true << 21.012
                                              << qint64(21010000) << qint64(21010000) << qint64(21012000);
    QTest::newRow("TX offset -0.0015, RX edit") << 0.0 << -0.0015 << false << false << none << false << 3.5305
                                                << qint64(3530500) << qint64(3530500) << qint64(3529000);
    QTest::newRow("transverter TX offset") << 0.0 << 116.0 << false << false << none << false << 28.150
                                           << qint64(28150000) << qint64(28150000) << qint64(144150000);
    QTest::newRow("RX and TX offsets") << 0.0005 << -0.001 << false << false << none << false << 10.1205
                                       << qint64(10120000) << qint64(10120500) << qint64(10119000);
    // RIT and XIT read from the rig: the rig's own offsets, the settings leave no fixed ones.
    QTest::newRow("RIT read, off on the rig") << 0.0 << 0.0 << true << true << none << false << 14.0265
                                              << qint64(14026500) << qint64(14026500) << qint64(14026500);
    QTest::newRow("RIT read, 500 Hz on the rig")
        << 0.0 << 0.0 << true << true << QStringList{"U", "RIT", "1", "J", "500"} << false << 14.025
        << qint64(14025000) << qint64(14025500) << qint64(14025000);
    QTest::newRow("XIT read, 300 Hz on the rig")
        << 0.0 << 0.0 << true << true << QStringList{"U", "XIT", "1", "Z", "300"} << false << 14.025
        << qint64(14025000) << qint64(14025000) << qint64(14025300);
    // A profile that both reads the RIT and holds a fixed RX offset: what the rig reads wins
    // once it has been read, so the fields follow the rig.
    QTest::newRow("RIT read replaces a fixed RX offset") << 0.0015 << 0.0 << true << false << none << false
                                                         << 14.0265 << qint64(14025000) << qint64(14025000)
                                                         << qint64(14025000);
}

void QsoFormRigTest::pollsKeepTheTypedFrequency()
{
    QFETCH(double, ritOffset);
    QFETCH(double, xitOffset);
    QFETCH(bool, readRit);
    QFETCH(bool, readXit);
    QFETCH(QStringList, rigSetUp);
    QFETCH(bool, editTx);
    QFETCH(double, typed);
    QFETCH(qint64, sentHz);
    QFETCH(qint64, rxHz);
    QFETCH(qint64, txHz);

    PeerProcess rigctld;
    QVERIFY2(startRigctld(rigctld, true), qPrintable(rigctld.errorString()));
    if (!rigSetUp.isEmpty())
        QCOMPARE(turnKnob(rigctld.port(), rigSetUp), 0);
    RigProfile profile = rigctldProfile(QStringLiteral("Offsets"), rigctld.port());
    profile.rit_offset = ritOffset;
    profile.xit_offset = xitOffset;
    profile.get_rit = readRit;
    profile.get_xit = readXit;
    selectProfile(profile);

    NewContactWidget form;
    wireToRig(form);
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    auto *tx = child<QDoubleSpinBox>(form, "freqTXEdit");
    int reports = 0;
    QObject counter;
    connect(Rig::instance(), &Rig::frequencyChanged, &counter, [&reports](VFOID vfo) {
        if (vfo == VFOID::VFO1)
            ++reports;
    });
    openRig();
    QTRY_COMPARE_WITH_TIMEOUT(hz(realRigFreq(form)), 145000000, 10000);

    const qsizetype mark = rigctld.output().size();
    (editTx ? tx : rx)->setValue(typed);
    QVERIFY(rigSetSince(rigctld, mark, "rig_set_freq called"));
    QVERIFY2(rigctld.output().mid(mark).contains(QByteArray::number(sentHz)), rigctld.output().mid(mark).constData());

    // The new frequency read back, then a whole poll that reports everything: its frequency,
    // RIT and XIT steps all reach the form.
    QTRY_COMPARE_WITH_TIMEOUT(hz(realRigFreq(form)), sentHz, 10000);
    const int seen = reports;
    Rig::instance()->sendState();
    QTRY_VERIFY_WITH_TIMEOUT(reports > seen, 10000);
    QVERIFY(invokeAndWait(Rig::instance(), [] {}, 10000));
    QCoreApplication::processEvents();
    QCOMPARE(hz(realRigFreq(form)), sentHz);
    QCOMPARE(hz(rx->value()), rxHz);
    QCOMPARE(hz(tx->value()), txHz);
    QCOMPARE(child<QLabel>(form, "bandRXLabel")->text(), BandPlan::freq2Band(rxHz / 1e6).name);
    QCOMPARE(child<QLabel>(form, "bandTXLabel")->text(), BandPlan::freq2Band(txHz / 1e6).name);
}

void QsoFormRigTest::splitFollowsTheTxVfo()
{
    RigProfile profile = dummyProfile(QStringLiteral("Split"), 100);
    profile.xit_offset = 0.0;
    selectProfile(profile);

    NewContactWidget form;
    wireToRig(form);
    form.show();
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    auto *tx = child<QDoubleSpinBox>(form, "freqTXEdit");
    double txReported = 0.0;
    QObject reports;
    connect(Rig::instance(), &Rig::frequencyChanged, &reports, [&](VFOID vfo, double freq, double, double) {
        if (vfo == VFOID::VFO2)
            txReported = freq;
    });
    openRig();
    QTRY_COMPARE_WITH_TIMEOUT(hz(rx->value()), 145000000, 10000);
    QVERIFY(!tx->isVisible());

    // Split on: the TX field shows, is not typed into, and follows the TX VFO.
    Rig::instance()->setSplit(true);
    QTRY_VERIFY_WITH_TIMEOUT(tx->isVisible(), 10000);
    QVERIFY(!tx->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(txReported > 0.0, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(hz(tx->value()), hz(txReported), 10000);

    // A TX value set in split goes to the TX VFO; the RX side stays.
    QSignalSpy userFreq(&form, &NewContactWidget::userFrequencyChanged);
    tx->setValue(145.020);
    QTRY_COMPARE_WITH_TIMEOUT(hz(txReported), 145020000, 10000);
    QCOMPARE(hz(rx->value()), 145000000);
    QCOMPARE(hz(realRigFreq(form)), 145000000);
    QCOMPARE(userFreq.count(), 0);
    QCOMPARE(child<QLabel>(form, "bandTXLabel")->text(), QStringLiteral("2m"));

    // Split off: the TX field takes the rig frequency again and can be typed into.
    Rig::instance()->setSplit(false);
    QTRY_VERIFY_WITH_TIMEOUT(tx->isEnabled(), 10000);
    QCOMPARE(hz(tx->value()), 145000000);
    QVERIFY(!tx->isVisible());

    // The rig going away ends split in the form as well.
    form.changeSplit(VFOID::VFO1, true);
    closeRig();
    QVERIFY(tx->isEnabled());
}

void QsoFormRigTest::txVfoReports()
{
    RigProfile profile = dummyProfile(QStringLiteral("Offline"));
    profile.xit_offset = 0.001;
    selectProfile(profile);
    NewContactWidget form;
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    auto *tx = child<QDoubleSpinBox>(form, "freqTXEdit");
    form.changeFrequency(VFOID::VFO1, 14.020, 14.020, 14.021);
    QSignalSpy rxEdits(rx, &QDoubleSpinBox::valueChanged);
    QSignalSpy txEdits(tx, &QDoubleSpinBox::valueChanged);

    // Each TX report shifts the one before into prevTxFreq and changes only the TX side.
    const QList<double> reports{21.030, 21.031, 7.001};
    double previous = 0.0;
    for (const double freq : reports) {
        form.changeFrequency(VFOID::VFO2, freq, freq, freq);
        QCOMPARE(hz(txFreq(form)), hz(freq));
        QCOMPARE(hz(prevTxFreq(form)), hz(previous));
        QCOMPARE(hz(tx->value()), hz(freq));
        QCOMPARE(hz(rx->value()), 14020000);
        QCOMPARE(hz(realRigFreq(form)), 14020000);
        QCOMPARE(child<QLabel>(form, "bandRXLabel")->text(), QStringLiteral("20m"));
        QCOMPARE(child<QLabel>(form, "bandTXLabel")->text(),
                 freq > 20.0 ? QStringLiteral("15m") : QStringLiteral("40m"));
        previous = freq;
    }
    QCOMPARE(rxEdits.count(), 0);
    QCOMPARE(txEdits.count(), 0);

    // In manual mode the bookkeeping goes on, the field stays.
    form.setManualMode(true);
    form.changeFrequency(VFOID::VFO2, 28.001, 28.001, 28.001);
    QCOMPARE(hz(txFreq(form)), 28001000);
    QCOMPARE(hz(prevTxFreq(form)), 0);   // entering manual mode reset the contact
    QVERIFY(hz(tx->value()) != 28001000);
}

void QsoFormRigTest::leavingSplitRestoresTheTxOffset_data()
{
    QTest::addColumn<double>("xitOffset");
    QTest::addColumn<double>("rigMhz");

    for (const double offset : {0.0, 0.001, -0.0025}) {
        for (const double rig : {1.8405, 14.020, 28.500}) {
            QTest::addRow("TX offset %g, rig on %g", offset, rig) << offset << rig;
        }
    }
    // A 2 m transverter on a 10 m rig.
    for (const double rig : {28.000, 28.150, 29.999})
        QTest::addRow("TX offset 116, rig on %g", rig) << 116.0 << rig;
}

// In split the TX field shows the TX VFO; once split ends it is the rig frequency shifted by the
// profile's TX offset again, and both bands follow.
void QsoFormRigTest::leavingSplitRestoresTheTxOffset()
{
    QFETCH(double, xitOffset);
    QFETCH(double, rigMhz);

    RigProfile profile = dummyProfile(QStringLiteral("Offline"));
    profile.xit_offset = xitOffset;
    selectProfile(profile);
    NewContactWidget form;
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    auto *tx = child<QDoubleSpinBox>(form, "freqTXEdit");
    form.changeFrequency(VFOID::VFO1, rigMhz, rigMhz, rigMhz + xitOffset);

    form.changeSplit(VFOID::VFO1, true);
    QVERIFY(!tx->isEnabled());
    form.changeFrequency(VFOID::VFO2, 7.0301, 7.0301, 7.0301);
    QCOMPARE(hz(tx->value()), 7030100);
    QCOMPARE(child<QLabel>(form, "bandTXLabel")->text(), QStringLiteral("40m"));

    QSignalSpy userFreq(&form, &NewContactWidget::userFrequencyChanged);
    form.changeSplit(VFOID::VFO1, false);
    QVERIFY(tx->isEnabled());
    QCOMPARE(hz(tx->value()), hz(rigMhz + xitOffset));
    QCOMPARE(hz(rx->value()), hz(rigMhz));
    QCOMPARE(hz(realRigFreq(form)), hz(rigMhz));
    QCOMPARE(child<QLabel>(form, "bandTXLabel")->text(), BandPlan::freq2Band(rigMhz + xitOffset).name);
    // Only the display changed: the rig is not retuned.
    QCOMPARE(userFreq.count(), 0);
}

// A clicked spot retunes the rig: its frequency, and for a digital spot USB (its data variant
// where the rig lists one); in manual mode the rig stays where it is.
void QsoFormRigTest::spotsTuneTheRig()
{
    selectProfile(dummyProfile(QStringLiteral("Spots"), 100));
    NewContactWidget form;
    wireToRig(form);
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    auto *mode = child<QComboBox>(form, "modeEdit");
    double rigMhz = 0.0;
    QString rigMode;
    QObject reports;
    connect(Rig::instance(), &Rig::frequencyChanged, &reports, [&rigMhz](VFOID vfo, double freq) {
        if (vfo == VFOID::VFO1)
            rigMhz = freq;
    });
    connect(Rig::instance(), &Rig::modeChanged, &reports,
            [&rigMode](VFOID, const QString &rawMode) { rigMode = rawMode; });
    openRig();
    QTRY_COMPARE_WITH_TIMEOUT(hz(rx->value()), 145000000, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!rigMode.isEmpty(), 10000);
    QVERIFY(rigMode != QStringLiteral("USB"));

    DxSpot spot;
    spot.callsign = QStringLiteral("OK2XYZ");
    spot.freq = 14.074;
    spot.bandPlanMode = BandPlan::BAND_MODE_FT8;
    form.tuneDx(spot);
    QCOMPARE(mode->currentText(), QStringLiteral("FT8"));
    QCOMPARE(child<QLineEdit>(form, "callsignEdit")->text(), QStringLiteral("OK2XYZ"));
    QTRY_COMPARE_WITH_TIMEOUT(hz(rigMhz), 14074000, 10000);
    // Hamlib's dummy lists no data variant of USB, so the rig gets USB itself.
    QTRY_COMPARE_WITH_TIMEOUT(rigMode, QStringLiteral("USB"), 10000);
    QCOMPARE(hz(realRigFreq(form)), 14074000);
    QCOMPARE(hz(rx->value()), 14074000);

    // In manual mode a spot changes neither the form nor the rig.
    form.setManualMode(true);
    const QString shownMode = mode->currentText();
    spot.callsign = QStringLiteral("DL1ABC");
    spot.freq = 7.025;
    spot.bandPlanMode = BandPlan::BAND_MODE_CW;
    form.tuneDx(spot);
    QCOMPARE(mode->currentText(), shownMode);
    QCOMPARE(hz(rx->value()), 14074000);
    QCOMPARE(child<QLineEdit>(form, "callsignEdit")->text(), QString());
    // Whatever was queued has reached the rig; its whole state says where it is.
    rigMhz = 0.0;
    rigMode.clear();
    Rig::instance()->sendState();
    QTRY_VERIFY_WITH_TIMEOUT(rigMhz > 0.0 && !rigMode.isEmpty(), 10000);
    QCOMPARE(hz(rigMhz), 14074000);
    QCOMPARE(rigMode, QStringLiteral("USB"));
    form.setManualMode(false);
}

void QsoFormRigTest::qsyWiping_data()
{
    QTest::addColumn<bool>("wipingOn");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("timerRunning");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("width");          // reported passband, Hz; 0: none
    QTest::addColumn<double>("contactMhz");  // where the callsign was typed; 0: nothing typed
    QTest::addColumn<double>("txMhz");       // TX VFO reports, 0: none
    QTest::addColumn<double>("prevTxMhz");
    QTest::addColumn<double>("newMhz");
    QTest::addColumn<bool>("wiped");

    // A reported 2400 Hz passband: 1600 Hz either way at several frequencies.
    for (const double base : {1.840, 14.025, 144.300, 432.100}) {
        const QString at = QString::number(base, 'f', 3);
        for (const int sign : {1, -1}) {
            const QString dir = sign > 0 ? QStringLiteral("up") : QStringLiteral("down");
            QTest::addRow("2400 Hz, %s %s 1599 Hz stays", qPrintable(at), qPrintable(dir))
                << true << true << false << "SSB" << 2400 << base << 0.0 << 0.0 << base + sign * 0.001599 << false;
            QTest::addRow("2400 Hz, %s %s 1601 Hz wipes", qPrintable(at), qPrintable(dir))
                << true << true << false << "SSB" << 2400 << base << 0.0 << 0.0 << base + sign * 0.001601 << true;
        }
    }
    // CW without a passband: the CW width of 1000 Hz, so 666.7 Hz.
    QTest::newRow("CW default, 666 Hz stays") << true << true << false << "CW" << 0 << 7.010 << 0.0 << 0.0
                                              << 7.010666 << false;
    QTest::newRow("CW default, 667 Hz wipes") << true << true << false << "CW" << 0 << 7.010 << 0.0 << 0.0
                                              << 7.010667 << true;
    QTest::newRow("SSB default 2500 Hz, 1666 Hz stays") << true << true << false << "SSB" << 0 << 7.150 << 0.0
                                                        << 0.0 << 7.151666 << false;
    // The partner's split: the TX VFO (or the one before) within reach keeps the contact.
    QTest::newRow("to the TX frequency stays") << true << true << false << "CW" << 500 << 14.025 << 14.027 << 0.0
                                               << 14.027 << false;
    QTest::newRow("beyond TX, 500 Hz passband wipes") << true << true << false << "CW" << 500 << 14.025 << 14.027
                                                      << 0.0 << 14.030 << true;
    QTest::newRow("near the previous TX stays") << true << true << false << "CW" << 500 << 14.025 << 14.040
                                                << 14.030 << 14.0302 << false;
    QTest::newRow("near neither TX wipes") << true << true << false << "CW" << 500 << 14.025 << 14.040 << 14.030
                                           << 14.035 << true;
    // Never while any condition is missing.
    QTest::newRow("nothing typed") << true << true << false << "SSB" << 2400 << 0.0 << 0.0 << 0.0 << 21.200 << false;
    QTest::newRow("nothing typed, TX reported") << true << true << false << "SSB" << 2400 << 0.0 << 14.2 << 0.0
                                                << 21.200 << false;
    QTest::newRow("timer running") << true << true << true << "SSB" << 2400 << 14.200 << 0.0 << 0.0 << 21.200
                                   << false;
    QTest::newRow("rig offline") << true << false << false << "SSB" << 2400 << 14.200 << 0.0 << 0.0 << 21.200
                                 << false;
    QTest::newRow("wiping off") << false << true << false << "SSB" << 2400 << 14.200 << 0.0 << 0.0 << 21.200
                                << false;
    QTest::newRow("far away wipes") << true << true << false << "SSB" << 2400 << 14.200 << 0.0 << 0.0 << 21.200
                                    << true;
}

void QsoFormRigTest::qsyWiping()
{
    QFETCH(bool, wipingOn);
    QFETCH(bool, online);
    QFETCH(bool, timerRunning);
    QFETCH(QString, mode);
    QFETCH(int, width);
    QFETCH(double, contactMhz);
    QFETCH(double, txMhz);
    QFETCH(double, prevTxMhz);
    QFETCH(double, newMhz);
    QFETCH(bool, wiped);

    useOfflineProfile(wipingOn);
    NewContactWidget form;
    if (online)
        form.rigConnected();
    form.changeModefromRig(VFOID::VFO1, QString(), mode, QString(), width);
    const double start = contactMhz > 0.0 ? contactMhz : 3.5;
    form.changeFrequency(VFOID::VFO1, start, start, start);
    auto *call = child<QLineEdit>(form, "callsignEdit");
    auto *comment = child<QLineEdit>(form, "commentEdit");
    if (contactMhz > 0.0) {
        QTest::keyClicks(call, QStringLiteral("DL1ABC"));
        QCOMPARE(hz(qsoFreq(form)), hz(contactMhz));
    }
    if (prevTxMhz > 0.0)
        form.changeFrequency(VFOID::VFO2, prevTxMhz, prevTxMhz, prevTxMhz);
    if (txMhz > 0.0)
        form.changeFrequency(VFOID::VFO2, txMhz, txMhz, txMhz);
    if (timerRunning)
        form.startContactTimer();
    // Typing records the contact's frequency, so only where a contact was started.
    if (contactMhz > 0.0)
        comment->setText(QStringLiteral("half typed"));

    QSignalSpy resets(&form, &NewContactWidget::contactReset);
    form.changeFrequency(VFOID::VFO1, newMhz, newMhz, newMhz);

    QCOMPARE(hz(realRigFreq(form)), hz(newMhz));
    QCOMPARE(resets.count(), wiped ? 1 : 0);
    if (contactMhz > 0.0) {
        QCOMPARE(comment->text().isEmpty(), wiped);
        QCOMPARE(call->text().isEmpty(), wiped);
        QCOMPARE(qsoFreq(form) == 0.0, wiped);
    }
}

void QsoFormRigTest::manualModeLeavesTheRigAlone()
{
    PeerProcess rigctld;
    QVERIFY2(startRigctld(rigctld, true), qPrintable(rigctld.errorString()));
    RigProfile profile = rigctldProfile(QStringLiteral("Manual"), rigctld.port());
    profile.get_pwr = false;
    profile.default_pwr = 50.0;
    selectProfile(profile);

    NewContactWidget form;
    wireToRig(form);
    auto *rx = child<QDoubleSpinBox>(form, "freqRXEdit");
    auto *tx = child<QDoubleSpinBox>(form, "freqTXEdit");
    auto *mode = child<QComboBox>(form, "modeEdit");
    openRig();
    QTRY_COMPARE_WITH_TIMEOUT(hz(rx->value()), 145000000, 10000);
    QCOMPARE(turnKnob(rigctld.port(), {QStringLiteral("M"), QStringLiteral("USB"), QStringLiteral("2400")}), 0);
    QTRY_COMPARE_WITH_TIMEOUT(mode->currentText(), QStringLiteral("SSB"), 10000);

    form.setManualMode(true);
    QCOMPARE(child<QLabel>(form, "frequencyLabel")->styleSheet(), QStringLiteral("background-color: orange;"));
    QVERIFY(!child<QDateEdit>(form, "dateEdit")->isReadOnly());
    QVERIFY(!child<QTimeEdit>(form, "timeOnEdit")->isReadOnly());
    QVERIFY(tx->isVisibleTo(&form));

    // The knob turns: the form stays, but remembers where the rig is.
    QCOMPARE(turnKnob(rigctld.port(), {QStringLiteral("F"), QStringLiteral("3573000")}), 0);
    QCOMPARE(turnKnob(rigctld.port(), {QStringLiteral("M"), QStringLiteral("CW"), QStringLiteral("500")}), 0);
    QTest::qWait(500);   // several polls of 100 ms
    QCOMPARE(hz(rx->value()), 145000000);
    QCOMPARE(mode->currentText(), QStringLiteral("SSB"));

    // The operator's frequency and mode stay in the form: RX copied to TX, no rig command.
    QSignalSpy userFreq(&form, &NewContactWidget::userFrequencyChanged);
    QSignalSpy userMode(&form, &NewContactWidget::userModeChanged);
    const qsizetype mark = rigctld.output().size();
    rx->setValue(7.0255);
    QCOMPARE(hz(tx->value()), 7025500);
    QCOMPARE(child<QLabel>(form, "bandRXLabel")->text(), QStringLiteral("40m"));
    QCOMPARE(child<QLabel>(form, "bandTXLabel")->text(), QStringLiteral("40m"));
    mode->setCurrentText(QStringLiteral("RTTY"));
    QCOMPARE(mode->currentText(), QStringLiteral("RTTY"));
    QVERIFY2(!rigSetSince(rigctld, mark, "rig_set_freq called"), rigctld.output().mid(mark).constData());
    QVERIFY(!rigctld.output().mid(mark).contains("rig_set_mode called"));
    QCOMPARE(userFreq.count(), 0);
    QCOMPARE(userMode.count(), 0);

    // Leaving asks the rig for its whole state, which fills the form again.
    form.setManualMode(false);
    QCOMPARE(child<QLabel>(form, "frequencyLabel")->styleSheet(), QString());
    QVERIFY(child<QDateEdit>(form, "dateEdit")->isReadOnly());
    QTRY_COMPARE_WITH_TIMEOUT(hz(rx->value()), 3573000, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(mode->currentText(), QStringLiteral("CW"), 10000);
    QCOMPARE(hz(realRigFreq(form)), 3573000);
    QCOMPARE(child<QLabel>(form, "bandRXLabel")->text(), QStringLiteral("80m"));
    QVERIFY(!tx->isVisibleTo(&form));

    // Leaving again while off changes nothing.
    form.setManualMode(false);
    QCOMPARE(hz(rx->value()), 3573000);
}

QTEST_MAIN(QsoFormRigTest)
#include "tst_qsoformrig.moc"
