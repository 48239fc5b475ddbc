// The rig panel wired to the real rig worker as the main window wires it: Hamlib's dummy rig
// in this process, and a real rigctld whose knob a second rigctl client turns. Band memory in
// the real band table, the band selector's range, the labels, offline and online states,
// profile changes and the frequency badges.

#include <memory>

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

#include "app/startup.h"
#include "common/peerprocess.h"
#include "common/screenshot.h"
#include "common/testdatabase.h"
#include "core/threadcall.h"
#include "data/bandmapguide.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "data/rigprofile.h"
#include "rig/rig.h"
#include "rig/righelpers.h"
#include "rigpanel/rigpanelwiring.h"
#include "ui/component/freqqspinbox.h"
#include "ui/rigwidget.h"

using namespace RigTest;

// Registers the list type with Qt's meta-type system, so QTest::addColumn and QFETCH in
// guideBadge_data and guideBadge can carry a whole list of guide ranges as one column.
Q_DECLARE_METATYPE(QList<BandmapGuide::Range>)

namespace {

// Turns MHz into whole hertz, rounded, so that frequency checks compare integers and not doubles:
// 14.074 becomes 14074000, and a reading of 145.0000000001 still compares equal to 145000000.
qint64 hz(double mhz)
{
    return qRound64(mhz * 1000000.0);
}

// A dummy-rig profile whose transmit range covers the HF to UHF bands of the band table.
RigProfile panelProfile(const QString &name, quint32 pollIntervalMs = 100)
{
    // Starts from the shared dummy profile and widens its transmit range to 0.1–500 MHz, which is
    // what lets the band selector offer 160m up to 70cm in most tests here.
    RigProfile profile = dummyProfile(name, pollIntervalMs);
    profile.txfreq_start = 0.1f;
    profile.txfreq_end = 500.0f;
    return profile;
}

QVariant lastSeen(const QString &band)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT last_seen_freq FROM bands WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), band);
    if (!query.exec() || !query.next())
        return QStringLiteral("no such band");
    return query.value(0);
}

// Counts the bands whose memory lies within half a hertz (0.0000005 MHz) of the given frequency.
// -1 means the query failed, which keeps it apart from a true count of 0.
int bandsRemembering(double mhz)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM bands WHERE abs(last_seen_freq - :freq) < 0.0000005"));
    query.bindValue(QStringLiteral(":freq"), mhz);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

// Removes every profile the manager lists, so that a test can build its own set and know the
// combo's exact contents.
void removeAllProfiles()
{
    RigProfilesManager *manager = RigProfilesManager::instance();
    for (const QString &name : manager->profileNameList())
        manager->removeProfile(name);
}

// Collects the item texts in combo order, so that one QCOMPARE against a QStringList checks the
// count, the order and the names together.
QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Builds one guide range. The default colour 0x339933 is the "#339933" that guideBadge_data
// expects for its CW rows.
BandmapGuide::Range range(double from, double to, const QString &label, const QColor &color = QColor(0x33, 0x99, 0x33))
{
    return BandmapGuide::Range{from, to, color, label};
}

} // namespace

// Each test builds a fresh panel with makePanel. init clears every band's memory and turns the
// guide off. cleanup closes the rig, deletes the panel and selects no profile. The rig worker
// thread and the test database live for the whole case.
class TestRigWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void bandMemoryFollowsTheKnob();
    void bandUpDown_data();
    void bandUpDown();
    void bandSelectorOffers_data();
    void bandSelectorOffers();
    void offsetLabels_data();
    void offsetLabels();
    void pttAndPowerLabels();
    void modeSelector();
    void offlineAndOnline();
    void splitAndTxEdits();
    void profileChangeInThePanel();
    void firstProfileBecomesCurrent();
    void guideBadge_data();
    void guideBadge();
    void importantFrequencyBadges_data();
    void importantFrequencyBadges();
    void badgesFollowStateAndGuide();
    void screenshotOnline();

private:
    // A panel connected to the rig worker and the profile manager as the main window does it.
    RigWidget *makePanel();
    // A shown panel for the badges, offline: the tests bring it online with rigConnected().
    void makeBadgePanel();
    void openRig();
    void closeRig();
    template<typename T>
    T *child(const char *name) const
    {
        // findChild searches all descendants by object name. qFatal ends the whole run, not just
        // the current test, when a widget is missing.
        T *widget = m_panel->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no child %s", name);
        return widget;
    }
    FreqQSpinBox *freqBox() const { return child<FreqQSpinBox>("freqLabel"); }
    FreqQSpinBox *txFreqBox() const { return child<FreqQSpinBox>("txFreqLabel"); }
    QComboBox *bandCombo() const { return child<QComboBox>("bandComboBox"); }

    // Members are destroyed in reverse order, so the panel would go before the database. cleanup
    // and cleanupTestCase reset both explicitly anyway.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<RigWidget> m_panel;
};

void TestRigWidget::initTestCase()
{
    // One test database serves every test. init only resets band memory and the guide switch
    // between tests.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY(m_db->isValid());
    // Comes before startRigThread. Signals queued between the rig thread and this one need their
    // argument types registered with Qt's meta-type system.
    registerMetaTypes();
    // Called only for its effect of creating the profile manager singleton here, before the rig
    // thread starts.
    RigProfilesManager::instance();
    startRigThread();
    // rigThread is the global that startRigThread sets. A null value means the worker never
    // started, and every later test would hang on it.
    QVERIFY(rigThread);
}

void TestRigWidget::init()
{
    QSqlQuery query;
    // Every band forgets its frequency, so checks such as lastSeen("40m").isNull() and the
    // lower-edge tuning of 15m hold in each test, whatever ran before.
    QVERIFY(query.exec(QStringLiteral("UPDATE bands SET last_seen_freq = NULL")));
    // The guide badge stays off unless a test turns it on and saves its own guide.
    QVERIFY(BandmapGuide::setEnabled(false));
}

void TestRigWidget::cleanup()
{
    // closeRig runs while the panel still exists, and its processEvents delivers the disconnect to
    // the panel before reset deletes it.
    closeRig();
    m_panel.reset();
    // The next test's selectProfile then starts from no current profile.
    selectNoProfile();
}

void TestRigWidget::cleanupTestCase()
{
    // The rig shuts down first; its thread is stopped after that.
    Rig::instance()->shutdown();
    stopWorkerThread(rigThread, QStringLiteral("Rig"));
    m_db.reset();
}

RigWidget *TestRigWidget::makePanel()
{
    m_panel = std::make_unique<RigWidget>();
    // Connects the panel to the Rig singleton and the profile manager, so that signals reach it
    // across the rig thread as they do in the main window.
    wirePanelAsTheWindowDoes(m_panel.get());
    return m_panel.get();
}

void TestRigWidget::makeBadgePanel()
{
    selectProfile(panelProfile(QStringLiteral("Badges")));
    makePanel();
    m_panel->show();
}

void TestRigWidget::openRig()
{
    // open only queues the connection on the rig thread. The wait below returns once the rig
    // reports itself connected.
    Rig::instance()->open();
    QTRY_VERIFY_WITH_TIMEOUT(Rig::instance()->isRigConnected(), 10000);
    // The panel is online once the queued connection arrived.
    QTRY_VERIFY_WITH_TIMEOUT(bandCombo()->isEnabled(), 10000);
}

void TestRigWidget::closeRig()
{
    // The close also runs on the rig thread. The empty invokeAndWait below can return only after
    // it.
    Rig::instance()->close();
    // The close has run once this has: its signals wait in this thread's queue.
    QVERIFY(invokeAndWait(Rig::instance(), [] {}, 10000));
    QVERIFY(!Rig::instance()->isRigConnected());
    // Delivers the queued disconnect signals, so the panel is already offline when closeRig
    // returns. checkOffline in offlineAndOnline relies on this without a QTRY.
    QCoreApplication::processEvents();
}

void TestRigWidget::bandMemoryFollowsTheKnob()
{
    // rigctld runs as a separate process. Its output() log is searched for Hamlib call names such
    // as "rig_set_freq called" and "set_ptt".
    PeerProcess rigctld;
    QVERIFY2(startRigctld(rigctld, true), qPrintable(rigctld.errorString()));
    // The profile talks to the local rigctld on its port. Its transmit range is widened like
    // panelProfile's, so the same bands are offered.
    RigProfile profile = rigctldProfile(QStringLiteral("Shared"), rigctld.port());
    profile.txfreq_start = 0.1f;
    profile.txfreq_end = 500.0f;
    selectProfile(profile);
    makePanel();
    openRig();
    // The dummy rig behind rigctld starts on 145 MHz, so the first report selects 2m.
    QTRY_COMPARE(bandCombo()->currentText(), QStringLiteral("2m"));
    QCOMPARE(hz(freqBox()->value()), 145000000);

    const QString address = QStringLiteral("127.0.0.1:%1").arg(rigctld.port());
    const auto turnKnob = [&address](const char *freqHz) {
        // Runs a second rigctl client against the same rigctld and sets the frequency with F. This
        // is a knob turn the panel did not cause. QProcess::execute returns the client's exit
        // code, 0 when the command succeeded.
        return QProcess::execute(QStringLiteral("rigctl"),
                                 {QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"), address,
                                  QStringLiteral("F"), QString::fromLatin1(freqHz)});
    };
    // Whether the panel sent a frequency since mark: a PTT command after it shows that the rig
    // thread has passed everything queued before.
    const auto sentFrequencySince = [&rigctld](qsizetype mark) {
        const qsizetype pttMark = rigctld.output().size();
        // Commands reach the rig thread in order, so once set_ptt shows up in the log, any
        // set_freq queued before it must already be there too.
        Rig::instance()->setPTT(false);
        if (!QTest::qWaitFor([&] { return rigctld.output().mid(pttMark).contains("set_ptt"); }, 10000))
            qWarning("the PTT marker never reached rigctld");
        // Only the log after mark is searched, so set_freq calls from earlier steps do not count.
        // A missing PTT marker only warns, and the answer is still returned.
        return rigctld.output().mid(mark).contains("rig_set_freq called");
    };

    // The knob from 14.074 to 7.074: 20 m remembers 14.074 and the selector follows without
    // retuning.
    QCOMPARE(turnKnob("14074000"), 0);
    // The selector follows the reported frequency into 20m. Leaving 2m stored 145.0 as its memory.
    QTRY_COMPARE_WITH_TIMEOUT(bandCombo()->currentText(), QStringLiteral("20m"), 10000);
    QCOMPARE(lastSeen(QStringLiteral("2m")).toDouble(), 145.0);
    QCOMPARE(turnKnob("7074000"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(bandCombo()->currentText(), QStringLiteral("40m"), 10000);
    QCOMPARE(hz(freqBox()->value()), 7074000);
    QCOMPARE(hz(lastSeen(QStringLiteral("20m")).toDouble()), 14074000);
    // 40m is the current band, and its memory is written only when it is left or the rig closes,
    // so it is still null.
    QVERIFY(lastSeen(QStringLiteral("40m")).isNull());
    qsizetype mark = rigctld.output().size();
    // Following the knob must not send a frequency back to the rig, or the panel would retune it.
    QVERIFY2(!sentFrequencySince(mark), rigctld.output().mid(mark).constData());

    // Choosing 20 m stores 7.074 under 40 m first, then tunes to 14.074.
    mark = rigctld.output().size();
    // Changing the selector runs the panel's handler at once. The 40m memory is written before
    // setCurrentText returns, so the next line checks it without waiting. The tune goes to the rig
    // thread and is awaited below.
    bandCombo()->setCurrentText(QStringLiteral("20m"));
    QCOMPARE(hz(lastSeen(QStringLiteral("40m")).toDouble()), 7074000);
    QCOMPARE(bandCombo()->currentText(), QStringLiteral("20m"));
    QTRY_VERIFY_WITH_TIMEOUT(rigctld.output().mid(mark).contains("rig_set_freq called"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(hz(freqBox()->value()), 14074000, 10000);

    // A band without memory is tuned to its lower edge.
    QVERIFY(lastSeen(QStringLiteral("15m")).isNull());
    // 15m has no memory since init cleared it, so it is tuned to its lower edge, 21.000 MHz.
    bandCombo()->setCurrentText(QStringLiteral("15m"));
    QTRY_COMPARE_WITH_TIMEOUT(hz(freqBox()->value()), 21000000, 10000);
    QCOMPARE(bandCombo()->currentText(), QStringLiteral("15m"));
    QCOMPARE(hz(lastSeen(QStringLiteral("20m")).toDouble()), 14074000);

    // Outside every band: the selector stays and no band learns that frequency.
    QCOMPARE(turnKnob("60000000"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(hz(freqBox()->value()), 60000000, 10000);
    QCOMPARE(bandCombo()->currentText(), QStringLiteral("15m"));
    // Leaving 15m for a frequency outside every band still stored 15m's last frequency, 21.000
    // MHz.
    QCOMPARE(hz(lastSeen(QStringLiteral("15m")).toDouble()), 21000000);
    QCOMPARE(turnKnob("61000000"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(hz(freqBox()->value()), 61000000, 10000);
    QCOMPARE(bandCombo()->currentText(), QStringLiteral("15m"));
    // A frequency outside every band is stored under no band, not even the one left in the
    // selector.
    QCOMPARE(bandsRemembering(60.0), 0);
    QCOMPARE(bandsRemembering(61.0), 0);

    // Back in a band, then the rig goes away: its last frequency is kept.
    QCOMPARE(turnKnob("3573000"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(bandCombo()->currentText(), QStringLiteral("80m"), 10000);
    // Closing stores the current band's frequency: 80m keeps 3.573 MHz and the selector stays on
    // 80m.
    closeRig();
    QCOMPARE(hz(lastSeen(QStringLiteral("80m")).toDouble()), 3573000);
    QCOMPARE(bandsRemembering(61.0), 0);
    QCOMPARE(bandCombo()->currentText(), QStringLiteral("80m"));
}

void TestRigWidget::bandUpDown_data()
{
    // from is the band chosen first; up picks bandUp or bandDown; to is the expected band.
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QString>("to");   // empty: nothing moves or tunes

    // The offered bands of the profile: 160m 80m 60m 40m 30m 20m 17m 15m 12m 10m 6m 4m 2m 70cm.
    QTest::newRow("up from the first") << "160m" << true << "80m";
    QTest::newRow("up from the middle") << "20m" << true << "17m";
    QTest::newRow("up to the last") << "2m" << true << "70cm";
    QTest::newRow("up at the last") << "70cm" << true << "";
    QTest::newRow("down at the first") << "160m" << false << "";
    QTest::newRow("down to the first") << "80m" << false << "160m";
    QTest::newRow("down from the middle") << "20m" << false << "30m";
    QTest::newRow("down from the last") << "70cm" << false << "2m";
}

void TestRigWidget::bandUpDown()
{
    QFETCH(QString, from);
    QFETCH(bool, up);
    QFETCH(QString, to);

    // panelProfile's 0.1–500 MHz range gives the band list written above the rows.
    selectProfile(panelProfile(QStringLiteral("Dummy")));
    makePanel();

    // Offline nothing moves.
    bandCombo()->setCurrentText(from);
    up ? m_panel->bandUp() : m_panel->bandDown();
    QCOMPARE(bandCombo()->currentText(), from);

    openRig();
    // The rig's first report, so that it cannot move the selector after the choice below.
    QTRY_COMPARE_WITH_TIMEOUT(hz(freqBox()->value()), 145000000, 10000);
    // setBand both selects the band and tunes the rig. The two waits below make sure the rig
    // really reports a frequency inside that band.
    m_panel->setBand(from);
    QTRY_COMPARE_WITH_TIMEOUT(bandCombo()->currentText(), from, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(BandPlan::freq2Band(freqBox()->value()).name, from, 10000);
    // fromFreq is whatever the rig reports after setBand. The memory check at the end compares
    // against it.
    const qint64 fromFreq = hz(freqBox()->value());

    // The band moved to is tuned to its memory (2 m remembers the rig's first frequency), else
    // to its lower edge.
    const QVariant toMemory = to.isEmpty() ? QVariant() : lastSeen(to);
    const qint64 toFreq = hz(toMemory.isNull() ? BandPlan::bandName2Band(to).start : toMemory.toDouble());

    up ? m_panel->bandUp() : m_panel->bandDown();
    // At either end, invokeAndWait drains the rig thread and the 300 ms wait gives a poll time to
    // arrive, so an unwanted tune would show in the frequency box.
    if (to.isEmpty()) {
        QCOMPARE(bandCombo()->currentText(), from);
        QVERIFY(invokeAndWait(Rig::instance(), [] {}, 10000));
        QTest::qWait(300);
        QCOMPARE(hz(freqBox()->value()), fromFreq);
        return;
    }
    QCOMPARE(bandCombo()->currentText(), to);
    QTRY_COMPARE_WITH_TIMEOUT(hz(freqBox()->value()), toFreq, 10000);
    // Leaving remembered where the rig was.
    QCOMPARE(hz(lastSeen(from).toDouble()), fromFreq);
}

void TestRigWidget::bandSelectorOffers_data()
{
    // txStart and txEnd are the profile's transmit range in MHz. xit is added to it, and bands
    // lists the expected selector items in order.
    QTest::addColumn<float>("txStart");
    QTest::addColumn<float>("txEnd");
    QTest::addColumn<double>("xit");
    QTest::addColumn<QStringList>("bands");

    const QStringList hf{"160m", "80m", "60m", "40m", "30m", "20m", "17m", "15m", "12m", "10m"};
    QTest::newRow("HF") << 1.8f << 30.0f << 0.0 << hf;
    // XIT of +0.5 MHz shifts the range to 2.3–30.5, so 160m, which starts at 1.8, no longer fits
    // and is left out.
    QTest::newRow("XIT moves the range up") << 1.8f << 30.0f << 0.5 << hf.mid(1);
    // XIT of -1.7 MHz turns 3.5–29.7 into 1.8–28.0. 160m now fits, but 10m would need to reach
    // 29.7, so only the first nine bands are offered.
    QTest::newRow("XIT moves the range down") << 3.5f << 29.7f << -1.7 << hf.mid(0, 9);
    // A band is offered only when the range holds all of it. Range ends equal to the band edges
    // count as inside, but cutting 0.01 MHz at either end removes 40m.
    QTest::newRow("band edges are the range") << 7.0f << 7.3f << 0.0 << QStringList{"40m"};
    QTest::newRow("range cuts the band at the top") << 7.0f << 7.29f << 0.0 << QStringList();
    QTest::newRow("range cuts the band at the bottom") << 7.01f << 7.3f << 0.0 << QStringList();
    QTest::newRow("disabled bands are left out") << 0.1f << 1.0f << 0.0 << QStringList();
    QTest::newRow("VHF and UHF") << 50.0f << 450.0f << 0.0 << QStringList{"6m", "4m", "2m", "70cm"};
    // A 0–0 range offers no band at all.
    QTest::newRow("0-0 offers none") << 0.0f << 0.0f << 0.0 << QStringList();
}

void TestRigWidget::bandSelectorOffers()
{
    QFETCH(float, txStart);
    QFETCH(float, txEnd);
    QFETCH(double, xit);
    QFETCH(QStringList, bands);

    RigProfile profile = panelProfile(QStringLiteral("Range"));
    profile.txfreq_start = txStart;
    profile.txfreq_end = txEnd;
    profile.xit_offset = xit;
    selectProfile(profile);
    makePanel();
    QCOMPARE(comboItems(bandCombo()), bands);

    // A settings change reaches the selector through the profile manager.
    profile.txfreq_start = 50.0f;
    profile.txfreq_end = 54.0f;
    profile.xit_offset = 0.0;
    selectProfile(profile);
    QCOMPARE(comboItems(bandCombo()), QStringList{"6m"});
}

void TestRigWidget::offsetLabels_data()
{
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("text");   // empty: hidden

    // Offsets are in MHz. 0.0025 is 2500 Hz and shows as "2.500 kHz". 0.001 already switches to
    // kHz. 1.5 switches to MHz. A zero offset hides the label.
    QTest::newRow("-1500 Hz") << -0.0015 << "%1: -1500 Hz";
    QTest::newRow("2.5 kHz") << 0.0025 << "%1: 2.500 kHz";
    QTest::newRow("100 Hz") << 0.0001 << "%1: 100 Hz";
    QTest::newRow("1 Hz") << 0.000001 << "%1: 1 Hz";
    QTest::newRow("just 1 kHz") << 0.001 << "%1: 1.000 kHz";
    QTest::newRow("1.5 MHz") << 1.5 << "%1: 1.500 MHz";
    QTest::newRow("zero") << 0.0 << "";
}

void TestRigWidget::offsetLabels()
{
    QFETCH(double, offset);
    QFETCH(QString, text);

    selectProfile(panelProfile(QStringLiteral("Offsets")));
    makePanel();
    m_panel->show();
    QLabel *rit = child<QLabel>("ritOffset");
    QLabel *xit = child<QLabel>("xitOffset");
    // Visible before, so that hiding is seen.
    m_panel->updateRIT(VFO1, 0.5);
    m_panel->updateXIT(VFO1, 0.5);

    // Both offsets are set to the row's value for the current VFO. Zero must hide labels that the
    // lines above made visible.
    m_panel->updateRIT(VFO1, offset);
    m_panel->updateXIT(VFO1, offset);
    QCOMPARE(rit->isVisible(), !text.isEmpty());
    QCOMPARE(xit->isVisible(), !text.isEmpty());
    if (!text.isEmpty()) {
        QCOMPARE(rit->text(), text.arg(QStringLiteral("RIT")));
        QCOMPARE(xit->text(), text.arg(QStringLiteral("XIT")));
    }

    // A profile's fixed offsets show while no rig is connected.
    RigProfile profile = panelProfile(QStringLiteral("Offsets"));
    profile.rit_offset = offset;
    // XIT gets the opposite sign, and only the RIT text is checked against the row.
    profile.xit_offset = -offset;
    // Selecting the profile while offline shows its fixed RIT, with no rig report involved.
    selectProfile(profile);
    QCOMPARE(rit->isVisible(), !text.isEmpty());
    if (!text.isEmpty())
        QCOMPARE(rit->text(), text.arg(QStringLiteral("RIT")));
}

void TestRigWidget::pttAndPowerLabels()
{
    selectProfile(panelProfile(QStringLiteral("Labels")));
    makePanel();
    QLabel *ptt = child<QLabel>("pttLabel");
    QLabel *pwr = child<QLabel>("pwrLabel");

    // Transmitting turns the label into a red "TX" pill. Receiving returns it to plain bold "RX"
    // with the same padding.
    m_panel->updatePTT(VFO1, true);
    QCOMPARE(ptt->text(), QStringLiteral("TX"));
    QCOMPARE(ptt->styleSheet(), QStringLiteral("QLabel { font-weight: bold; color: white; border-radius: 8px; "
                                               "background-color: red; padding: 2px 4px; }"));
    m_panel->updatePTT(VFO1, false);
    QCOMPARE(ptt->text(), QStringLiteral("RX"));
    QCOMPARE(ptt->styleSheet(), QStringLiteral("QLabel { font-weight: bold; padding: 2px 4px; }"));

    // Power in watts is shown without trailing zeros: 5.0 gives "5W" and 12.345 keeps all three
    // decimals.
    const QList<QPair<double, QString>> powers{{5.0, "PWR: 5W"}, {0.5, "PWR: 0.5W"}, {100.0, "PWR: 100W"},
                                               {12.345, "PWR: 12.345W"}, {0.0, "PWR: 0W"}};
    for (const auto &[watts, text] : powers) {
        m_panel->updatePWR(VFO1, watts);
        QCOMPARE(pwr->text(), text);
    }
}

void TestRigWidget::modeSelector()
{
    selectProfile(panelProfile(QStringLiteral("Modes")));
    makePanel();
    QComboBox *modes = child<QComboBox>("modeComboBox");
    QLabel *modeLabel = child<QLabel>("modeLabel");
    openRig();
    // The dummy offers AM CW USB LSB RTTY FM WFM CWR RTTYR, no data modes.
    const QStringList rigModes = Rig::instance()->getAvailableRawModes();
    QVERIFY2(rigModes.contains(QStringLiteral("USB")) && !rigModes.contains(QStringLiteral("PKTUSB")),
             qPrintable(rigModes.join(' ')));
    QCOMPARE(comboItems(modes), rigModes);
    QTRY_COMPARE_WITH_TIMEOUT(modeLabel->text(), QStringLiteral("FM"), 10000);
    QCOMPARE(modes->currentText(), QStringLiteral("FM"));

    // Listed: shown and selected, without a command to the rig.
    HamlibTrace trace;
    // The first argument, the raw mode, is what the label and the combo show. Selecting it
    // programmatically must not send rig_set_mode.
    m_panel->updateMode(VFO1, QStringLiteral("USB"), QStringLiteral("SSB"), QStringLiteral("USB"), 2400);
    QCOMPARE(modeLabel->text(), QStringLiteral("USB"));
    QCOMPARE(modes->currentText(), QStringLiteral("USB"));
    // Not listed: shown, the old selection kept.
    m_panel->updateMode(VFO1, QStringLiteral("PKTUSB"), QStringLiteral("USB"), QString(), 2400);
    QCOMPARE(modeLabel->text(), QStringLiteral("PKTUSB"));
    QCOMPARE(modes->currentText(), QStringLiteral("USB"));
    // Drains the rig thread first, so a queued set_mode would already be in the trace.
    QVERIFY(invokeAndWait(Rig::instance(), [] {}, 10000));
    QVERIFY2(!trace.contains(QStringLiteral("rig_set_mode")), qPrintable(trace.lines().join('\n')));

    // The operator's choice goes to the rig as a raw mode.
    modes->setCurrentText(QStringLiteral("CW"));
    QTRY_VERIFY_WITH_TIMEOUT(trace.contains(QStringLiteral("rig_set_mode")), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(modeLabel->text(), QStringLiteral("CW"), 10000);
}

void TestRigWidget::offlineAndOnline()
{
    selectProfile(panelProfile(QStringLiteral("States")));
    makePanel();
    m_panel->show();
    QComboBox *profiles = child<QComboBox>("rigProfilCombo");
    QComboBox *modes = child<QComboBox>("modeComboBox");
    QLabel *ptt = child<QLabel>("pttLabel");

    // A QCOMPARE failing inside the lambda returns only from the lambda, so each call is followed
    // by a currentTestFailed check.
    const auto checkOffline = [&] {
        QCOMPARE(profiles->styleSheet(), QStringLiteral("QComboBox {color: red}"));
        QVERIFY(!bandCombo()->isEnabled());
        QVERIFY(!modes->isEnabled());
        QCOMPARE(freqBox()->text(), QStringLiteral("Disconnected"));
        QVERIFY(freqBox()->isReadOnly());
        QVERIFY(txFreqBox()->isReadOnly());
        QVERIFY(!txFreqBox()->isVisible());
        QVERIFY(!child<QToolButton>("splitOffButton")->isVisible());
        QCOMPARE(child<QLabel>("modeLabel")->text(), QString());
        QCOMPARE(child<QLabel>("vfoLabel")->text(), QString());
        QCOMPARE(child<QLabel>("pwrLabel")->text(), QString());
        QVERIFY(!ptt->isVisible());
        // All three badges are hidden offline, whatever frequency was last seen.
        for (const char *badge : {"bandmapGuideLabel", "emergencyFrequencyLabel", "ibpBeaconLabel"})
            QVERIFY(!child<QLabel>(badge)->isVisible());
    };
    checkOffline();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(profiles->currentText(), QStringLiteral("States"));

    openRig();
    // Online, the profile name turns green, and the mode combo, the frequency entry and the PTT
    // label become active.
    QCOMPARE(profiles->styleSheet(), QStringLiteral("QComboBox {color: green}"));
    QVERIFY(modes->isEnabled());
    QVERIFY(!freqBox()->isReadOnly());
    QVERIFY(ptt->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(hz(freqBox()->value()), 145000000, 10000);
    QCOMPARE(freqBox()->text(), QStringLiteral("145.00000 MHz"));
    // The dummy reports VFOA as its current VFO.
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>("vfoLabel")->text(), QStringLiteral("VFOA"), 10000);
    QCOMPARE(bandCombo()->currentText(), QStringLiteral("2m"));

    closeRig();
    checkOffline();
    if (QTest::currentTestFailed())
        return;
    // The band stays chosen for the next connection.
    QCOMPARE(bandCombo()->currentText(), QStringLiteral("2m"));
    // Closing stored 2m's frequency, 145.0 MHz, as its memory.
    QCOMPARE(lastSeen(QStringLiteral("2m")).toDouble(), 145.0);

    // Without "get PTT" the PTT label stays hidden online.
    RigProfile noPtt = panelProfile(QStringLiteral("States"));
    // The same profile name is selected again without PTT polling while the rig is closed, and the
    // next open uses it.
    noPtt.get_ptt = false;
    selectProfile(noPtt);
    openRig();
    QVERIFY(!ptt->isVisible());
}

void TestRigWidget::splitAndTxEdits()
{
    selectProfile(panelProfile(QStringLiteral("Split")));
    makePanel();
    m_panel->show();
    QToolButton *splitOff = child<QToolButton>("splitOffButton");
    // What the rig reports for each VFO, as it arrives here.
    QObject reports;
    double rxReported = 0;
    double txReported = 0;
    // Reports for VFO2 are taken as the TX side and all others as RX.
    connect(Rig::instance(), &Rig::frequencyChanged, &reports, [&](VFOID vfo, double freq, double, double) {
        (vfo == VFO2 ? txReported : rxReported) = freq;
    });
    openRig();
    QTRY_COMPARE_WITH_TIMEOUT(hz(freqBox()->value()), 145000000, 10000);
    QVERIFY(!txFreqBox()->isVisible());

    // Split off: a TX edit reaches nobody.
    HamlibTrace trace;
    // setValue changes the box even though it is read-only. Read-only only blocks user input.
    txFreqBox()->setValue(145.010);
    QTest::qWait(600);   // past the 250 ms debounce
    // Drains the rig thread after the debounce, so a command from the edit would already be in the
    // trace.
    QVERIFY(invokeAndWait(Rig::instance(), [] {}, 10000));
    QVERIFY2(!trace.contains(QStringLiteral("rig_set_freq")) && !trace.contains(QStringLiteral("rig_set_split_freq")),
             qPrintable(trace.lines().join('\n')));

    // Split on: the TX box and the button show, and a TX report makes the box read-only.
    Rig::instance()->setSplit(true);
    QTRY_VERIFY_WITH_TIMEOUT(txFreqBox()->isVisible(), 10000);
    QVERIFY(splitOff->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(txReported > 0, 10000);
    QVERIFY(txFreqBox()->isReadOnly());
    QCOMPARE(hz(txFreqBox()->value()), hz(txReported));

    // A TX edit in split goes to the TX VFO, the RX VFO stays.
    txFreqBox()->setValue(145.020);
    // The edit goes to the TX VFO, and the RX report and the RX box stay at 145 MHz.
    QTRY_COMPARE_WITH_TIMEOUT(hz(txReported), 145020000, 10000);
    QCOMPARE(hz(rxReported), 145000000);
    QCOMPARE(hz(freqBox()->value()), 145000000);

    // An RX edit tunes the current VFO after the debounce. (Hamlib's dummy then moves its TX
    // frequency along, so the TX VFO is not looked at here.)
    freqBox()->setValue(145.500);
    QTRY_COMPARE_WITH_TIMEOUT(hz(rxReported), 145500000, 10000);

    // The button ends split on the rig.
    QTest::mouseClick(splitOff, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!txFreqBox()->isVisible(), 10000);
    QVERIFY(!splitOff->isVisible());
}

void TestRigWidget::profileChangeInThePanel()
{
    RigProfile hf = panelProfile(QStringLiteral("HF rig"));
    hf.txfreq_start = 1.8f;
    hf.txfreq_end = 30.0f;
    hf.rit_offset = 0.0;
    RigProfile vhf = panelProfile(QStringLiteral("VHF rig"));
    vhf.txfreq_start = 50.0f;
    vhf.txfreq_end = 450.0f;
    vhf.rit_offset = 0.0025;
    // The manager holds only the VHF profile. selectProfile(hf) brings in the HF one and makes it
    // current.
    removeAllProfiles();
    RigProfilesManager::instance()->addProfile(vhf.profile_name, vhf);
    selectProfile(hf);
    makePanel();
    QComboBox *profiles = child<QComboBox>("rigProfilCombo");
    QCOMPARE(comboItems(profiles), (QStringList{"HF rig", "VHF rig"}));
    QCOMPARE(profiles->currentText(), QStringLiteral("HF rig"));

    QStringList bandsWhenEmitted;
    QString currentWhenEmitted;
    // Records the state at the moment of emission: the manager's current profile and the band list
    // must already have changed before rigProfileChanged is emitted.
    connect(m_panel.get(), &RigWidget::rigProfileChanged, this, [&] {
        bandsWhenEmitted = comboItems(bandCombo());
        currentWhenEmitted = RigProfilesManager::instance()->getCurProfile1().profile_name;
    });
    QSignalSpy changed(m_panel.get(), &RigWidget::rigProfileChanged);
    QSignalSpy managerChanged(RigProfilesManager::instance(), &RigProfilesManager::profileChanged);

    profiles->setCurrentText(QStringLiteral("VHF rig"));
    // Exactly one emission each from the panel and the manager.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(managerChanged.count(), 1);
    QCOMPARE(currentWhenEmitted, QStringLiteral("VHF rig"));
    QCOMPARE(bandsWhenEmitted, (QStringList{"6m", "4m", "2m", "70cm"}));
    QCOMPARE(profiles->currentText(), QStringLiteral("VHF rig"));
    // The VHF profile's 0.0025 MHz RIT shows at once as "2.500 kHz".
    QCOMPARE(child<QLabel>("ritOffset")->text(), QStringLiteral("RIT: 2.500 kHz"));
    QCoreApplication::processEvents();
    // Still one after the event loop has run, so no queued echo from the manager's signal emits a
    // second change.
    QCOMPARE(changed.count(), 1);
}

void TestRigWidget::firstProfileBecomesCurrent()
{
    RigProfilesManager *manager = RigProfilesManager::instance();
    removeAllProfiles();
    manager->addProfile(QStringLiteral("Zulu"), panelProfile(QStringLiteral("Zulu")));
    manager->addProfile(QStringLiteral("Alpha"), panelProfile(QStringLiteral("Alpha")));
    // Two profiles exist and neither is current, so getCurProfile1 returns an empty name.
    selectNoProfile();
    QVERIFY(manager->getCurProfile1().profile_name.isEmpty());

    makePanel();
    // Building the panel makes Alpha current, not Zulu, which was added first, and fills the band
    // selector from it.
    QCOMPARE(manager->getCurProfile1().profile_name, QStringLiteral("Alpha"));
    QCOMPARE(child<QComboBox>("rigProfilCombo")->currentText(), QStringLiteral("Alpha"));
    QVERIFY(bandCombo()->count() > 0);

    // A current profile is kept as it is.
    QVERIFY(manager->setCurProfile1(QStringLiteral("Zulu")));
    // A refresh with a current profile keeps Zulu instead of picking another.
    m_panel->refreshRigProfileCombo();
    QCOMPARE(manager->getCurProfile1().profile_name, QStringLiteral("Zulu"));
    QCOMPARE(child<QComboBox>("rigProfilCombo")->currentText(), QStringLiteral("Zulu"));
}

void TestRigWidget::guideBadge_data()
{
    QTest::addColumn<QList<BandmapGuide::Range>>("ranges");
    QTest::addColumn<double>("freq");
    QTest::addColumn<QString>("text");   // empty: hidden
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("color");

    const QList<BandmapGuide::Range> cw{range(14.000, 14.100, QStringLiteral("CW"), QColor(0x33, 0x99, 0x33))};
    const QString cwTip = QStringLiteral("CW: 14.000000 - 14.100000 MHz");
    const QString out = QStringLiteral("Outside Bandmap Guide range");
    // Ranges include both ends. 0.0001 MHz outside gives "OUT" on yellow #ffd45a with the tooltip
    // "Outside Bandmap Guide range".
    QTest::newRow("lower end") << cw << 14.000 << "CW" << cwTip << "#339933";
    QTest::newRow("inside") << cw << 14.05 << "CW" << cwTip << "#339933";
    QTest::newRow("upper end") << cw << 14.100 << "CW" << cwTip << "#339933";
    QTest::newRow("just above") << cw << 14.1001 << "OUT" << out << "#ffd45a";
    QTest::newRow("just below") << cw << 13.9999 << "OUT" << out << "#ffd45a";
    QTest::newRow("far away") << cw << 145.0 << "OUT" << out << "#ffd45a";
    // Spaces around the label are trimmed. The colour is compared as QColor::name(), a lower-case
    // #rrggbb.
    QTest::newRow("label trimmed")
        << QList<BandmapGuide::Range>{range(7.0, 7.04, QStringLiteral("  CW  "), QColor(0x10, 0x20, 0x30))} << 7.02
        << "CW" << "CW: 7.000000 - 7.040000 MHz" << "#102030";
    // A frequency inside a range with an empty or blank label shows nothing at all, not "OUT".
    QTest::newRow("unlabelled range") << QList<BandmapGuide::Range>{range(14.0, 14.1, QString())} << 14.05 << ""
                                      << "" << "";
    QTest::newRow("blank label") << QList<BandmapGuide::Range>{range(14.0, 14.1, QStringLiteral("   "))} << 14.05
                                 << "" << "" << "";
    QTest::newRow("outside an unlabelled range")
        << QList<BandmapGuide::Range>{range(14.0, 14.1, QString())} << 14.2 << "OUT" << out << "#ffd45a";
    // An unlabelled range is passed over when a later labelled range also holds the frequency.
    QTest::newRow("unlabelled, then labelled")
        << QList<BandmapGuide::Range>{range(14.0, 14.1, QString()), range(14.0, 14.2, QStringLiteral("DIG"), Qt::blue)}
        << 14.05 << "DIG" << "DIG: 14.000000 - 14.200000 MHz" << "#0000ff";
    // With overlapping ranges the first one stored wins. 14.25 MHz lies only in B, so B is shown
    // there.
    QTest::newRow("overlap: the first stored wins")
        << QList<BandmapGuide::Range>{range(14.0, 14.2, QStringLiteral("A"), Qt::red),
                                      range(14.1, 14.3, QStringLiteral("B"), Qt::blue)}
        << 14.15 << "A" << "A: 14.000000 - 14.200000 MHz" << "#ff0000";
    QTest::newRow("overlap: only the second holds it")
        << QList<BandmapGuide::Range>{range(14.0, 14.2, QStringLiteral("A"), Qt::red),
                                      range(14.1, 14.3, QStringLiteral("B"), Qt::blue)}
        << 14.25 << "B" << "B: 14.100000 - 14.300000 MHz" << "#0000ff";
    QTest::newRow("no ranges") << QList<BandmapGuide::Range>() << 14.05 << "" << "" << "";
    // Reversed ends, a zero-width range and an invalid colour are all ignored. As with no ranges,
    // the badge stays hidden rather than showing "OUT".
    QTest::newRow("only invalid ranges")
        << QList<BandmapGuide::Range>{range(14.1, 14.0, QStringLiteral("X")), range(14.0, 14.0, QStringLiteral("Y")),
                                      range(14.0, 14.1, QStringLiteral("Z"), QColor())}
        << 14.05 << "" << "" << "";
}

void TestRigWidget::guideBadge()
{
    QFETCH(QList<BandmapGuide::Range>, ranges);
    QFETCH(double, freq);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, color);

    BandmapGuide::Profile guide;
    guide.id = QStringLiteral("test-guide");
    guide.title = QStringLiteral("Test guide");
    guide.ranges = ranges;
    // The guide is saved, made current and turned on before the panel is built. init turns it off
    // again for the next test.
    QVERIFY(BandmapGuide::saveProfiles({guide}));
    QVERIFY(BandmapGuide::setCurrentProfileId(guide.id));
    QVERIFY(BandmapGuide::setEnabled(true));

    makeBadgePanel();
    QLabel *badge = child<QLabel>("bandmapGuideLabel");
    // rigConnected is called directly, so the panel is online without a rig. The same frequency is
    // passed for all three frequency arguments.
    m_panel->rigConnected();
    m_panel->updateFrequency(VFO1, freq, freq, freq);

    QCOMPARE(badge->isVisible(), !text.isEmpty());
    QCOMPARE(badge->text(), text);
    QCOMPARE(badge->toolTip(), toolTip);
    // A hidden badge also has no style sheet.
    if (text.isEmpty()) {
        QCOMPARE(badge->styleSheet(), QString());
        return;
    }
    // Dark text on the light yellow of OUT; others by their colour's contrast.
    if (text == QLatin1String("OUT"))
        QVERIFY(badge->styleSheet().startsWith(QLatin1String("QLabel { color: #111111; background-color: #ffd45a;")));
    // The expected text colour comes from the same contrast helper with the panel's palette, so
    // the check holds in light and dark themes.
    const QColor textColor = Data::textColorForBackground(QColor(color), m_panel->palette().color(QPalette::WindowText),
                                                          m_panel->palette().color(QPalette::Window));
    QCOMPARE(badge->styleSheet(),
             QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 3px; padding: 1px 5px; "
                            "font-weight: bold; }")
                 .arg(textColor.name(), color));
}

void TestRigWidget::importantFrequencyBadges_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<QString>("sos");   // tool tip; empty: hidden
    QTest::addColumn<QString>("ibp");

    const QString sos14 = QStringLiteral("Emergency frequency: 14.300 MHz");
    const QString sos2m = QStringLiteral("Emergency frequency: 145.550 MHz");
    const QString ibp20 = QStringLiteral("International Beacon Project: 14.100 MHz");
    const QString ibp10 = QStringLiteral("International Beacon Project: 28.200 MHz");
    // The badges match within 0.001 MHz of their frequency, and 0.0011 MHz away does not match.
    // The tooltip names the nominal frequency with three decimals.
    QTest::newRow("on the emergency frequency") << 14.300 << sos14 << "";
    QTest::newRow("0.001 above it") << 14.301 << sos14 << "";
    QTest::newRow("0.001 below it") << 14.299 << sos14 << "";
    QTest::newRow("0.0011 above it") << 14.3011 << "" << "";
    QTest::newRow("0.0011 below it") << 14.2989 << "" << "";
    // 145.5505 MHz is 0.5 kHz off the 2 m emergency frequency, so it still matches.
    QTest::newRow("2 m emergency") << 145.5505 << sos2m << "";
    QTest::newRow("on the beacon frequency") << 14.100 << "" << ibp20;
    QTest::newRow("0.001 above the beacon") << 14.101 << "" << ibp20;
    QTest::newRow("0.001 below the beacon") << 14.099 << "" << ibp20;
    QTest::newRow("0.0011 above the beacon") << 14.1011 << "" << "";
    QTest::newRow("0.0011 below the beacon") << 14.0989 << "" << "";
    QTest::newRow("10 m beacon") << 28.2005 << "" << ibp10;
    QTest::newRow("neither") << 7.074 << "" << "";
}

void TestRigWidget::importantFrequencyBadges()
{
    QFETCH(double, freq);
    QFETCH(QString, sos);
    QFETCH(QString, ibp);

    makeBadgePanel();
    QLabel *sosBadge = child<QLabel>("emergencyFrequencyLabel");
    QLabel *ibpBadge = child<QLabel>("ibpBeaconLabel");
    // The badge panel is brought online directly, with no rig thread involved.
    m_panel->rigConnected();
    m_panel->updateFrequency(VFO1, freq, freq, freq);

    QCOMPARE(sosBadge->isVisible(), !sos.isEmpty());
    QCOMPARE(sosBadge->toolTip(), sos);
    QCOMPARE(sosBadge->text(), sos.isEmpty() ? QString() : QStringLiteral("SOS"));
    // Light text on the dark red badge.
    QCOMPARE(sosBadge->styleSheet().contains(QLatin1String("color: #f0f0f0; background-color: #b91c1c")), !sos.isEmpty());
    QCOMPARE(ibpBadge->isVisible(), !ibp.isEmpty());
    QCOMPARE(ibpBadge->toolTip(), ibp);
    QCOMPARE(ibpBadge->text(), ibp.isEmpty() ? QString() : QStringLiteral("IBP"));
    QCOMPARE(ibpBadge->styleSheet().contains(QLatin1String("background-color: #1e88e5")), !ibp.isEmpty());
}

void TestRigWidget::badgesFollowStateAndGuide()
{
    BandmapGuide::Profile guide;
    guide.id = QStringLiteral("follow-guide");
    guide.title = QStringLiteral("Follow");
    guide.ranges = {range(14.0, 14.2, QStringLiteral("CW"))};
    QVERIFY(BandmapGuide::saveProfiles({guide}));
    QVERIFY(BandmapGuide::setCurrentProfileId(guide.id));
    QVERIFY(BandmapGuide::setEnabled(true));

    makeBadgePanel();
    QLabel *guideBadge = child<QLabel>("bandmapGuideLabel");
    QLabel *ibpBadge = child<QLabel>("ibpBeaconLabel");

    // Offline nothing shows, whatever the frequency.
    m_panel->updateFrequency(VFO1, 14.1, 14.1, 14.1);
    QVERIFY(!guideBadge->isVisible());
    QVERIFY(!ibpBadge->isVisible());

    // Connecting labels the last frequency.
    m_panel->rigConnected();
    QVERIFY(guideBadge->isVisible());
    QCOMPARE(guideBadge->text(), QStringLiteral("CW"));
    QVERIFY(ibpBadge->isVisible());

    // A guide change recomputes for the last frequency.
    guide.ranges = {range(14.0, 14.2, QStringLiteral("Beacons"))};
    // Saving the guide with the same id replaces its ranges. The badge updates before the next
    // line, with no event loop run.
    QVERIFY(BandmapGuide::saveProfiles({guide}));
    QCOMPARE(guideBadge->text(), QStringLiteral("Beacons"));
    // Turning the guide off hides only its badge; the IBP badge does not depend on it.
    QVERIFY(BandmapGuide::setEnabled(false));
    QVERIFY(!guideBadge->isVisible());
    QVERIFY(ibpBadge->isVisible());
    QVERIFY(BandmapGuide::setEnabled(true));
    QVERIFY(guideBadge->isVisible());

    // Disconnecting hides every badge.
    m_panel->rigDisconnected();
    QVERIFY(!guideBadge->isVisible());
    QVERIFY(!ibpBadge->isVisible());
    QVERIFY(!child<QLabel>("emergencyFrequencyLabel")->isVisible());
}

void TestRigWidget::screenshotOnline()
{
    BandmapGuide::Profile guide = BandmapGuide::exampleProfile();
    QVERIFY(BandmapGuide::saveProfiles({guide}));
    QVERIFY(BandmapGuide::setCurrentProfileId(guide.id));
    QVERIFY(BandmapGuide::setEnabled(true));
    selectProfile(panelProfile(QStringLiteral("Screenshot")));
    makePanel();
    m_panel->resize(420, 140);
    m_panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    openRig();
    // init cleared every memory, so 20m is tuned to its lower edge, 14.000 MHz. The dummy's FM
    // mode is left as it is.
    m_panel->setBand(QStringLiteral("20m"));
    QTRY_COMPARE_WITH_TIMEOUT(hz(freqBox()->value()), 14000000, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(child<QLabel>("modeLabel")->text(), QStringLiteral("FM"), 10000);
    QVERIFY(child<QLabel>("bandmapGuideLabel")->isVisible());

    Screenshot screenshot(QStringLiteral("rigwidget.png"));
    const QImage image = m_panel->grab().toImage();
    QVERIFY(screenshot.save(image));

    // The frequency is drawn: its box holds text, not one flat colour.
    const QRect freqRect(freqBox()->mapTo(m_panel.get(), QPoint(0, 0)), freqBox()->size());
    // The size check first makes sure a collapsed box cannot pass the colour count.
    QVERIFY(freqRect.width() > 50 && freqRect.height() > 15);
    QSet<QRgb> colours;
    // QRect's bottom() and right() are the last row and column, so these loops leave that row and
    // column out of the count.
    for (int y = freqRect.top(); y < freqRect.bottom(); ++y)
        for (int x = freqRect.left(); x < freqRect.right(); ++x)
            colours.insert(image.pixel(x, y));
    // A flat or empty box holds one or two colours. Rendered digits with antialiasing give more
    // than eight.
    QVERIFY2(colours.size() > 8, qPrintable(QString::number(colours.size())));
    // So are the selectors and the badge.
    for (QWidget *widget : {static_cast<QWidget *>(child<QComboBox>("rigProfilCombo")),
                            static_cast<QWidget *>(bandCombo()),
                            static_cast<QWidget *>(child<QLabel>("bandmapGuideLabel"))}) {
        QSet<QRgb> widgetColours;
        const QRect rect(widget->mapTo(m_panel.get(), QPoint(0, 0)), widget->size());
        for (int y = rect.top(); y < rect.bottom(); ++y)
            for (int x = rect.left(); x < rect.right(); ++x)
                widgetColours.insert(image.pixel(x, y));
        // Selectors and the badge need only more than three colours, since their text is shorter.
        QVERIFY2(widgetColours.size() > 3, qPrintable(widget->objectName()));
    }
}

// QTEST_MAIN creates the application object and runs every private slot above in declaration
// order, calling init and cleanup around each one.
QTEST_MAIN(TestRigWidget)
#include "tst_rigwidget.moc"
