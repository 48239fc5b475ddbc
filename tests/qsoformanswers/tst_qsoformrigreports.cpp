// The QSO entry form and what the rig reports besides the frequency: power, connection and
// mode, none of them sent back; and tuning the form to a spot. On a real database with the real
// country file; the rig itself stays closed.

#include <memory>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "common/dialoganswerer.h"
#include "common/testdatabase.h"
#include "qsoformanswers/formfixture.h"
#include "data/rigprofile.h"
#include "ui/component/newcontacteditline.h"
#include "ui/newcontactwidget.h"

using FormFixture::child;
using FormFixture::useStation;

namespace {

// Installs one rig profile as the only and current one; get_pwr decides whether power is expected
// from the rig, and default_pwr is the value the form falls back to, as connection and
// manualModeIgnoresTheRig show.
void useRig(bool reportsPower, double defaultPower)
{
    RigProfile profile;
    profile.profile_name = QStringLiteral("Shack");
    profile.get_pwr = reportsPower;
    profile.default_pwr = defaultPower;
    QVERIFY(FormTestSetup::useRigs({profile}, profile.profile_name));
}

} // namespace

// Every test builds its own form after init has emptied the log and set one station, the rig
// profile with power taken from the profile at 100 W, and the classic layout, so only the database
// opened once carries over between tests.
class QsoFormRigReportsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void power();
    void connection_data();
    void connection();
    void modeFromRig_data();
    void modeFromRig();
    void tuneToSpot_data();
    void tuneToSpot();
    void spotReferencesFillOnlyGaps();
    void manualModeIgnoresTheRig();

private:
    static NewContactEditLine *field(NewContactWidget &form, const char *name)
    {
        return child<NewContactEditLine>(form, name);
    }
    static bool online(const NewContactWidget &form) { return form.workingState().rigOnline; }
    static int passband(const NewContactWidget &form) { return form.workingState().passbandWidth; }
    static double qsoFrequency(const NewContactWidget &form) { return form.workingState().qsoFreq; }
    static QString currentCallsign(const NewContactWidget &form) { return form.workingState().callsign; }
    // QSignalBlocker keeps the spin box's valueChanged from reaching the form, so only the shown
    // RX value changes and none of the form's reactions to a typed frequency run.
    static void setFrequency(NewContactWidget &form, double mhz)
    {
        auto *edit = child<QDoubleSpinBox>(form, "freqRXEdit");
        const QSignalBlocker blocker(edit);
        edit->setValue(mhz);
    }

    std::unique_ptr<TestDatabase> m_db;
    // Created anew in init and destroyed in cleanup, so each test starts with its own instance.
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void QsoFormRigReportsTest::initTestCase()
{
    m_db = FormTestSetup::openLog();
    QVERIFY(m_db);
}

void QsoFormRigReportsTest::init()
{
    // startEmpty comes first so the station and rig set next are the only ones in the emptied log.
    QVERIFY(FormTestSetup::startEmpty());
    useStation();
    useRig(false, 100.0);
    FormTestSetup::useClassicLayout();
    m_answerer = std::make_unique<DialogAnswerer>();
}

void QsoFormRigReportsTest::cleanup()
{
    m_answerer.reset();
}

void QsoFormRigReportsTest::power()
{
    NewContactWidget form;
    QDoubleSpinBox *powerEdit = child<QDoubleSpinBox>(form, "powerEdit");
    // The spy must stay at zero across all four updates: reported power reaches the box without
    // valueChanged, so nothing connected to that signal sees it.
    QSignalSpy edited(powerEdit, &QDoubleSpinBox::valueChanged);

    // 0.0 and 1000 at the ends and 0.5 with one decimal all show unchanged, so the box's range and
    // precision hold them.
    for (const double watts : {5.0, 0.5, 1000.0, 0.0}) {
        form.changePower(VFOID::VFO1, watts);
        QCOMPARE(powerEdit->value(), watts);
    }
    QCOMPARE(edited.count(), 0);
}

void QsoFormRigReportsTest::connection_data()
{
    QTest::addColumn<bool>("reportsPower");
    QTest::addColumn<bool>("enabledOnline");
    QTest::addColumn<double>("powerOnline");

    // With power from the rig the box is locked while online and shows 0 until the rig reports;
    // with power from the profile it stays editable at the profile's 50 W.
    QTest::newRow("rig reports power") << true << false << 0.0;
    QTest::newRow("power from the profile") << false << true << 50.0;
}

void QsoFormRigReportsTest::connection()
{
    QFETCH(bool, reportsPower);
    QFETCH(bool, enabledOnline);
    QFETCH(double, powerOnline);

    // 50 W instead of init's 100 W, so the value after connecting or disconnecting can only come
    // from this profile.
    useRig(reportsPower, 50.0);
    NewContactWidget form;
    QDoubleSpinBox *powerEdit = child<QDoubleSpinBox>(form, "powerEdit");
    QVERIFY(!online(form));

    form.rigConnected();
    QVERIFY(online(form));
    QCOMPARE(powerEdit->isEnabled(), enabledOnline);
    QCOMPARE(powerEdit->value(), powerOnline);

    // The 12 W reported while online is dropped on disconnect: the box goes back to the profile's
    // 50 W and is editable again, whichever row runs.
    form.changePower(VFOID::VFO1, 12.0);
    form.rigDisconnected();
    QVERIFY(!online(form));
    QVERIFY(powerEdit->isEnabled());
    QCOMPARE(powerEdit->value(), 50.0);
}

void QsoFormRigReportsTest::modeFromRig_data()
{
    QTest::addColumn<QString>("startMode");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("submode");
    QTest::addColumn<QString>("shownMode");
    QTest::addColumn<QString>("shownSubmode");
    QTest::addColumn<QString>("report");

    // Each row starts from startMode and reports mode and submode; report is the expected sent
    // report, and an empty one is not checked. The unlisted mode leaves the combo at the CW it
    // started with, with CW's 599.
    QTest::newRow("new mode with submode") << "CW" << "SSB" << "LSB" << "SSB" << "LSB" << "59";
    QTest::newRow("new mode without submode") << "SSB" << "CW" << "" << "CW" << "" << "599";
    QTest::newRow("same mode, other submode") << "SSB" << "SSB" << "LSB" << "SSB" << "LSB" << "59";
    QTest::newRow("digital mode with submode") << "CW" << "MFSK" << "FT4" << "MFSK" << "FT4" << "";
    QTest::newRow("mode not listed: kept") << "CW" << "NOSUCHMODE" << "" << "CW" << "" << "599";
}

void QsoFormRigReportsTest::modeFromRig()
{
    QFETCH(QString, startMode);
    QFETCH(QString, mode);
    QFETCH(QString, submode);
    QFETCH(QString, shownMode);
    QFETCH(QString, shownSubmode);
    QFETCH(QString, report);

    NewContactWidget form;
    auto *modeEdit = child<QComboBox>(form, "modeEdit");
    auto *submodeEdit = child<QComboBox>(form, "submodeEdit");
    // An empty raw mode and zero passband set only the starting mode; the spies are made after
    // this call so they count just the reported change.
    form.changeModefromRig(VFOID::VFO1, QString(), startMode, QString(), 0);
    QCOMPARE(modeEdit->currentText(), startMode);

    QSignalSpy sent(&form, &NewContactWidget::userModeChanged);
    QSignalSpy modeSignals(modeEdit, &QComboBox::currentTextChanged);
    QSignalSpy submodeSignals(submodeEdit, &QComboBox::currentIndexChanged);
    // Mode, submode and the 2400 Hz passband all reach the form, yet the spies must show no combo
    // signal and no userModeChanged, so the rig's report is not echoed.
    form.changeModefromRig(VFOID::VFO1, QStringLiteral("RAW"), mode, submode, 2400);

    QCOMPARE(modeEdit->currentText(), shownMode);
    QCOMPARE(submodeEdit->currentText(), shownSubmode);
    QCOMPARE(passband(form), 2400);
    // Nothing goes back to the rig or out to the band map.
    QCOMPARE(sent.count(), 0);
    QCOMPARE(modeSignals.count(), 0);
    QCOMPARE(submodeSignals.count(), 0);
    // The mode's default report is in the report fields.
    if (!report.isEmpty())
        QCOMPARE(child<QLineEdit>(form, "rstSentEdit")->text(), report);
    // Both combos are expected at one width whichever submode is shown, the empty one included.
    QCOMPARE(modeEdit->width(), submodeEdit->width());
}

void QsoFormRigReportsTest::tuneToSpot_data()
{
    QTest::addColumn<double>("spotMhz");
    QTest::addColumn<int>("bandPlanMode");
    QTest::addColumn<double>("formMhz");       // the RX field before
    QTest::addColumn<double>("tunedMhz");
    QTest::addColumn<QString>("mode");         // empty: no mode chosen
    QTest::addColumn<QString>("submode");

    // Rows pair the spot's frequency and band plan mode with the form's RX value before tuning;
    // with no spot frequency the form's own 7.02 MHz is kept, and with neither there is no mode to
    // choose. The unknown band plan mode at 14.025 MHz still yields CW.
    QTest::newRow("FT8 spot") << 14.074 << int(BandPlan::BAND_MODE_FT8) << 7.0 << 14.074 << "FT8" << "";
    QTest::newRow("FT4 spot") << 14.080 << int(BandPlan::BAND_MODE_FT4) << 7.0 << 14.080 << "MFSK" << "FT4";
    QTest::newRow("CW spot") << 14.025 << int(BandPlan::BAND_MODE_CW) << 7.0 << 14.025 << "CW" << "";
    QTest::newRow("LSB spot") << 7.150 << int(BandPlan::BAND_MODE_LSB) << 14.0 << 7.150 << "SSB" << "LSB";
    QTest::newRow("unknown mode: from the band plan") << 14.025 << int(BandPlan::BAND_MODE_UNKNOWN) << 7.0
                                                      << 14.025 << "CW" << "";
    QTest::newRow("no frequency: the form's") << 0.0 << int(BandPlan::BAND_MODE_CW) << 7.02 << 7.02 << "CW"
                                              << "";
    QTest::newRow("no frequency anywhere: no mode") << 0.0 << int(BandPlan::BAND_MODE_CW) << 0.0 << 0.0 << ""
                                                    << "";
}

void QsoFormRigReportsTest::tuneToSpot()
{
    QFETCH(double, spotMhz);
    QFETCH(int, bandPlanMode);
    QFETCH(double, formMhz);
    QFETCH(double, tunedMhz);
    QFETCH(QString, mode);
    QFETCH(QString, submode);

    NewContactWidget form;
    auto *modeEdit = child<QComboBox>(form, "modeEdit");
    // SSB/USB first, so the row without a mode can show that the mode was left alone.
    form.changeModefromRig(VFOID::VFO1, QString(), QStringLiteral("SSB"), QStringLiteral("USB"), 0);
    setFrequency(form, formMhz);
    // A contact under way goes.
    QTest::keyClicks(child<QLineEdit>(form, "callsignEdit"), QStringLiteral("DL1ABC"));
    // The comment stands for a half-entered contact that tuning must discard.
    field(form, "commentEdit")->setText(QStringLiteral("half typed"));

    QSignalSpy sent(&form, &NewContactWidget::userModeChanged);
    DxSpot spot;
    spot.callsign = QStringLiteral("OK2XYZ");
    spot.freq = spotMhz;
    spot.bandPlanMode = BandPlan::BandPlanMode(bandPlanMode);
    // tuneDx replaces the typed partner with the spot's callsign, looked up in the country file,
    // and clears the comment.
    form.tuneDx(spot);

    QCOMPARE(child<QDoubleSpinBox>(form, "freqRXEdit")->value(), tunedMhz);
    QCOMPARE(currentCallsign(form), QStringLiteral("OK2XYZ"));
    QCOMPARE(child<QLabel>(form, "dxccInfo")->text(), QStringLiteral("Czech Republic"));
    QCOMPARE(field(form, "commentEdit")->text(), QString());
    QCOMPARE(qsoFrequency(form), tunedMhz);
    // Without any frequency no mode is picked and userModeChanged stays silent, so nothing is sent
    // to the rig.
    if (mode.isEmpty()) {
        QCOMPARE(modeEdit->currentText(), QStringLiteral("SSB"));
        QCOMPARE(sent.count(), 0);
        return;
    }
    QCOMPARE(modeEdit->currentText(), mode);
    QCOMPARE(child<QComboBox>(form, "submodeEdit")->currentText(), submode);
    // Unlike a mode from the rig, a mode picked from a spot is announced exactly once, with VFO1,
    // an empty raw mode and the chosen mode and submode.
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).value<VFOID>(), VFOID::VFO1);
    QCOMPARE(sent.at(0).at(1).toString(), QString());
    QCOMPARE(sent.at(0).at(2).toString(), mode);
    QCOMPARE(sent.at(0).at(3).toString(), submode);
}

void QsoFormRigReportsTest::spotReferencesFillOnlyGaps()
{
    NewContactWidget form;
    // Any frequency works here; tuneDx moves the form to the spot's 14.025 MHz.
    setFrequency(form, 14.0);
    // The band map's nearest station is the same one, with its own summit: the lookup copies
    // it first, so the clicked spot's summit does not replace it.
    DxSpot nearest;
    nearest.callsign = QStringLiteral("OK2XYZ");
    nearest.sotaRef = QStringLiteral("OK/JC-001");
    nearest.containsSOTA = true;
    form.setNearestSpot(nearest);

    DxSpot spot;
    spot.callsign = QStringLiteral("OK2XYZ");
    spot.freq = 14.025;
    spot.bandPlanMode = BandPlan::BAND_MODE_CW;
    spot.sotaRef = QStringLiteral("OK/KR-001");
    spot.wwffRef = QStringLiteral("OKFF-0001");
    spot.iotaRef = QStringLiteral("EU-001");
    // The spot brings SOTA, WWFF and IOTA references and no POTA one.
    form.tuneDx(spot);

    // The summit from the nearest spot is kept, the spot's WWFF and IOTA fill fields that were
    // empty, and POTA stays empty because neither spot has one.
    QCOMPARE(field(form, "sotaEdit")->text(), QStringLiteral("OK/JC-001"));
    QCOMPARE(field(form, "wwffEdit")->text(), QStringLiteral("OKFF-0001"));
    QCOMPARE(field(form, "iotaEdit")->text(), QStringLiteral("EU-001"));
    QCOMPARE(field(form, "potaEdit")->text(), QString());
}

void QsoFormRigReportsTest::manualModeIgnoresTheRig()
{
    // 50 W differs from both reported powers, 7 W and 9 W, so any value in the box shows where it
    // came from.
    useRig(false, 50.0);
    NewContactWidget form;
    QDoubleSpinBox *powerEdit = child<QDoubleSpinBox>(form, "powerEdit");
    auto *modeEdit = child<QComboBox>(form, "modeEdit");
    form.changeModefromRig(VFOID::VFO1, QString(), QStringLiteral("CW"), QString(), 0);
    form.rigConnected();
    // Online at 7 W with CW shown: the state that manual mode must undo.
    form.changePower(VFOID::VFO1, 7.0);

    form.setManualMode(true);
    // Entering manual mode takes the form offline.
    QVERIFY(!online(form));
    // Going manual drops the rig's 7 W for the profile's 50 W.
    QCOMPARE(powerEdit->value(), 50.0);

    // Rig reports, a new connection and a spot are now ignored: power, mode, passband, online flag
    // and callsign all stay as manual mode left them.
    form.changePower(VFOID::VFO1, 9.0);
    form.changeModefromRig(VFOID::VFO1, QString(), QStringLiteral("SSB"), QStringLiteral("USB"), 2400);
    form.rigConnected();
    DxSpot spot;
    spot.callsign = QStringLiteral("OK2XYZ");
    spot.freq = 14.074;
    spot.bandPlanMode = BandPlan::BAND_MODE_FT8;
    form.tuneDx(spot);

    QCOMPARE(powerEdit->value(), 50.0);
    QCOMPARE(modeEdit->currentText(), QStringLiteral("CW"));
    QCOMPARE(passband(form), 0);
    QVERIFY(!online(form));
    QCOMPARE(currentCallsign(form), QString());

    // Leaving manual mode lets the next rig report change the box again.
    form.setManualMode(false);
    form.changePower(VFOID::VFO1, 9.0);
    QCOMPARE(powerEdit->value(), 9.0);
}

QTEST_MAIN(QsoFormRigReportsTest)
#include "tst_qsoformrigreports.moc"
