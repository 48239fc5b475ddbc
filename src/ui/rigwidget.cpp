/*
 * The rig panel shows what the connected rig reports (frequency, mode, split, PTT, power, RIT and
 * XIT) and turns the operator's band, mode, frequency and profile choices into Rig calls. Rig
 * reports arrive through the update slots, which write the selectors and boxes under
 * QSignalBlockers, so a displayed rig value is not sent back to the rig. rigOnline, set by
 * rigConnected and rigDisconnected, gates the band, frequency and on-air commands and the badges.
 * Each band keeps the last frequency used on it in the bands table; saveLastSeenFreq writes it
 * when the band changes or the link drops, and it is tuned to again when the band is chosen.
 * Badges beside the frequency flag bandmap guide ranges, emergency frequencies and IBP beacons.
 */
#include "ui/rigwidget.h"

#include <cmath>

#include <QColor>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStringListModel>
#include <QTimer>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "core/logwritetransaction.h"
#include "data/bandmapguide.h"
#include "data/bandplan.h"
#include "data/data.h"
#include "data/emergencyfrequency.h"
#include "data/ibpbeacon.h"
#include "data/rigprofile.h"
#include "service/hrdlog/hrdloguploader.h"
#include "ui/component/profilechoice.h"
#include "ui_rigwidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.rigwidget")

namespace {

// The frequency boxes emit debouncedValueChanged only after 250 ms without a change, so stepping
// through several values tunes the rig once.
constexpr int freqDebounceMs = 250;
constexpr double beaconToleranceMHz = 0.001;
// 14.101 - 14.1 comes out a hair above 0.001 in binary: the edge of the tolerance is meant.
constexpr double edgeSlackMHz = 1e-9;

const QString bandNameColumn = QStringLiteral("name");
const QString bandStartColumn = QStringLiteral("start_freq");
const QString bandLastSeenColumn = QStringLiteral("last_seen_freq");

const QString badgeStyleTemplate = QStringLiteral(
    "QLabel { color: %1; background-color: %2; border-radius: 3px; padding: 1px 5px; font-weight: bold; }");
const QColor outOfGuideColor(QStringLiteral("#ffd45a"));
const QColor emergencyColor(QStringLiteral("#b91c1c"));
const QColor beaconColor(QStringLiteral("#1e88e5"));

const QString profileOnlineStyle = QStringLiteral("QComboBox {color: green}");
const QString profileOfflineStyle = QStringLiteral("QComboBox {color: red}");
const QString pttOnStyle = QStringLiteral(
    "QLabel { font-weight: bold; color: white; border-radius: 8px; background-color: red; padding: 2px 4px; }");
const QString pttOffStyle = QStringLiteral("QLabel { font-weight: bold; padding: 2px 4px; }");

// "RIT: -1500 Hz", "XIT: 2.500 kHz": the offset in the unit that suits it; no offset hides
// the label.
void showOffset(QLabel *label, const QString &prefix, double offsetMHz)
{
    if (offsetMHz == 0.0) {
        label->setVisible(false);
        return;
    }
    QString unit;
    unsigned char decimals = 0;
    const double value = Data::MHz2UserFriendlyFreq(offsetMHz, unit, decimals);
    label->setText(QStringLiteral("%1: %2 %3").arg(prefix, QString::number(value, 'f', decimals), unit));
    label->setVisible(true);
}

void setupFreqBox(FreqQSpinBox *box)
{
    box->setSelectAllOnStep(false);
    box->setDebounceEnabled(true);
    box->setDebounceInterval(freqDebounceMs);
    // The C locale makes the decimal separator a '.', whatever the system locale uses.
    box->setLocale(QLocale::c());
}

} // namespace

RigWidget::RigWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::RigWidget)
    , hrdLogUploader(new HRDLogUploader(this))
{
    TUVO_TRACE_ENTRY;

    ui->setupUi(this);
    // Inserted above the other widgets and hidden until rigReconnecting shows it.
    linkStateLabel = new QLabel(tr("Reconnecting..."), this);
    linkStateLabel->setObjectName(QStringLiteral("linkStateLabel"));
    linkStateLabel->setStyleSheet(QStringLiteral("color: red"));
    linkStateLabel->hide();
    ui->verticalLayout->insertWidget(0, linkStateLabel);
    clearBadge(ui->bandmapGuideLabel);
    clearBadge(ui->emergencyFrequencyLabel);
    clearBadge(ui->ibpBeaconLabel);

    // When the guide changes, the badge is re-evaluated for the last reported frequency, without
    // waiting for the next rig report.
    connect(BandmapGuide::instance(), &BandmapGuide::changed, this,
            [this] { updateFrequencyInfoLabels(lastSeenFreq); });

    setupFreqBox(ui->freqLabel);
    connect(ui->freqLabel, &FreqQSpinBox::debouncedValueChanged, this, &RigWidget::freqChanged);
    setupFreqBox(ui->txFreqLabel);
    ui->txFreqLabel->setVisible(false);
    connect(ui->txFreqLabel, &FreqQSpinBox::debouncedValueChanged, this, &RigWidget::txFreqChanged);

    ui->splitOffButton->setVisible(false);
    // Goes straight to the rig; the button hides again when updateSplit(false) arrives.
    connect(ui->splitOffButton, &QToolButton::clicked, this, [] { Rig::instance()->setSplit(false); });

    rigProfileModel = new QStringListModel(this);
    ui->rigProfilCombo->setModel(rigProfileModel);
    ui->rigProfilCombo->setStyleSheet(profileOfflineStyle);

    bandTableModel = new QSqlTableModel(this, QSqlDatabase::database());
    bandTableModel->setTable(QStringLiteral("bands"));
    // Manual submit keeps the setData in saveLastSeenFreq in the model until submitAll runs inside
    // the write transaction.
    bandTableModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
    // Sorting by start frequency gives bandUp and bandDown their meaning of next higher and next
    // lower band.
    bandTableModel->setSort(bandTableModel->fieldIndex(bandStartColumn), Qt::AscendingOrder);
    ui->bandComboBox->setModel(bandTableModel);
    ui->bandComboBox->setModelColumn(bandTableModel->fieldIndex(bandNameColumn));
    bandTableModel->select();

    modeModel = new QStringListModel(this);
    ui->modeComboBox->setModel(modeModel);

    // Connected only now: filling the selectors above is no choice of the operator and must
    // not tune the rig.
    connect(ui->rigProfilCombo, &QComboBox::currentTextChanged, this, &RigWidget::rigProfileComboChanged);
    connect(ui->bandComboBox, &QComboBox::currentTextChanged, this, &RigWidget::bandComboChanged);
    connect(ui->modeComboBox, &QComboBox::currentTextChanged, this, &RigWidget::modeComboChanged);

    // This may call rigProfileComboChanged directly when no profile is current yet.
    refreshRigProfileCombo();

    auto *onAirTimer = new QTimer(this);
    connect(onAirTimer, &QTimer::timeout, this, &RigWidget::sendOnAirState);
    // Runs every onAirIntervalSec seconds; sendOnAirState itself skips the report while offline or
    // when on-air reports are disabled.
    onAirTimer->start(onAirIntervalSec * 1000);

    resetRigInfo();
    // The widget starts in the offline state and stays there until rigConnected.
    rigDisconnected();
}

RigWidget::~RigWidget()
{
    hrdLogUploader->deleteLater();
    delete ui;
}

void RigWidget::updateFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfoid << vfoFreq << ritFreq << xitFreq;

    // A VFO2 report updates only the TX box; band, last-seen frequency and badges follow the other
    // VFO.
    if (vfoid == VFO2) {
        {
            const QSignalBlocker blocker(ui->txFreqLabel);
            ui->txFreqLabel->setValue(vfoFreq);
        }
        ui->txFreqLabel->setReadOnly(true);
        return;
    }

    {
        const QSignalBlocker blocker(ui->freqLabel);
        ui->freqLabel->setValue(vfoFreq);
    }

    const QString bandName = BandPlan::freq2Band(vfoFreq).name;
    // A band change reported by the rig moves the selector silently. bandComboChanged would
    // otherwise retune the rig to the band's stored frequency.
    if (bandName != ui->bandComboBox->currentText()) {
        const QSignalBlocker blocker(ui->bandComboBox);
        // Still the previous frequency: it is stored under the band the rig has left.
        saveLastSeenFreq();
        ui->bandComboBox->setCurrentText(bandName);
    }
    // lastSeenFreq also feeds the on-air reports and the badge refresh when the guide changes.
    lastSeenFreq = vfoFreq;
    updateFrequencyInfoLabels(vfoFreq);
}

void RigWidget::saveLastSeenFreq()
{
    TUVO_TRACE_ENTRY;

    // Nothing is stored while offline or while the frequency is 0.0, so the zero written by
    // resetRigInfo never overwrites a band's remembered value.
    if (!rigOnline || lastSeenFreq == 0.0)
        return;

    qCDebug(lcRuntime) << "Last Seen Freq" << lastSeenFreq;

    const QString bandName = BandPlan::freq2Band(lastSeenFreq).name;
    // With no band name there is no row to match.
    if (bandName.isEmpty())
        return;

    // The model holds only the bands the selector offers.
    const int nameColumn = bandTableModel->fieldIndex(bandNameColumn);
    // A band the selector does not offer finds no row here, and its frequency is not stored.
    for (int row = 0; row < bandTableModel->rowCount(); ++row) {
        if (bandTableModel->data(bandTableModel->index(row, nameColumn)).toString() != bandName)
            continue;
        bandTableModel->setData(bandTableModel->index(row, bandTableModel->fieldIndex(bandLastSeenColumn)),
                                lastSeenFreq);
        // The submit selects the table again, which resets the selector to its first row;
        // the band shown must stay the one the operator or the rig chose.
        const QString shownBand = ui->bandComboBox->currentText();
        const QSignalBlocker blocker(ui->bandComboBox);
        // A remembered value, written as the rig moves: never a wait for another writer, and a
        // log line when the log does not take it.
        LogWriteTransaction transaction;
        const LogWriteTransaction::Begin begun = transaction.begin();
        QString error;
        if (begun != LogWriteTransaction::Begin::Started)
            error = transaction.errorText();
        else if (!bandTableModel->submitAll())
            error = bandTableModel->lastError().text();
        else if (!transaction.commit())
            error = transaction.errorText();
        // Begin is tested again besides the error text, so a failed begin is rolled back even when
        // its error text is empty.
        if (begun != LogWriteTransaction::Begin::Started || !error.isEmpty()) {
            qCWarning(lcRuntime) << "The band's last frequency was not stored:" << error;
            transaction.rollback();
            // revertAll drops the pending edit so that a later save does not submit it.
            bandTableModel->revertAll();
            // The rows the submit read back inside the write that is now undone.
            bandTableModel->select();
        }
        // The shown band is restored after success and after failure alike, while the blocker
        // keeps bandComboChanged from retuning.
        ui->bandComboBox->setCurrentText(shownBand);
        // The first row with a matching name ends the search.
        return;
    }
}

void RigWidget::bandComboChanged(const QString &bandName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << bandName;

    // lastSeenFreq still holds the frequency of the band being left, so it is stored under that
    // band.
    saveLastSeenFreq();

    // The combo shows the model directly, so its index is the model row.
    const int row = ui->bandComboBox->currentIndex();
    // An emptied selector is no band to tune to.
    if (row < 0)
        return;
    const QSqlRecord record = bandTableModel->record(row);
    double freq = record.value(bandStartColumn).toDouble();
    // A null last_seen_freq means nothing has been stored, so the band start is used. A band with
    // start_freq 7.0 and last_seen_freq 7.074 tunes to 7.074 MHz, sent as 7074000 Hz.
    if (!record.value(bandLastSeenColumn).isNull())
        freq = record.value(bandLastSeenColumn).toDouble();

    qCDebug(lcRuntime) << "Tunning freq: " << freq;
    Rig::instance()->setFrequency(freq * 1000000.0);
}

void RigWidget::refreshBandCombo()
{
    TUVO_TRACE_ENTRY;

    const QString shownBand = ui->bandComboBox->currentText();
    const RigProfile profile = RigProfilesManager::instance()->getCurProfile1();

    const QSignalBlocker blocker(ui->bandComboBox);
    // Offers only enabled bands lying wholly inside the profile's transmit range shifted by the
    // XIT offset. For example, txfreq_start 1.8 and txfreq_end 30 with no XIT keep bands with
    // start_freq >= 1.8 and end_freq <= 30.
    bandTableModel->setFilter(QStringLiteral("enabled = 1 AND start_freq >= %1 AND end_freq <= %2")
                                  .arg(profile.txfreq_start + profile.xit_offset)
                                  .arg(profile.txfreq_end + profile.xit_offset));
    bandTableModel->select();
    // The shown band is restored silently after the reselect, so refiltering does not retune the
    // rig; a band no longer offered is not restored.
    ui->bandComboBox->setCurrentText(shownBand);
}

void RigWidget::refreshModeCombo()
{
    TUVO_TRACE_ENTRY;

    const QString shownMode = ui->modeComboBox->currentText();
    const QSignalBlocker blocker(ui->modeComboBox);
    // The list is whatever raw modes the rig offers now; the shown mode is restored as the band is
    // in refreshBandCombo.
    modeModel->setStringList(Rig::instance()->getAvailableRawModes());
    ui->modeComboBox->setCurrentText(shownMode);
}

void RigWidget::modeComboChanged(const QString &rawMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rawMode;

    Rig::instance()->setRawMode(rawMode);
}

void RigWidget::updateMode(VFOID, const QString &rawMode, const QString &mode, const QString &submode, int width)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << rawMode << mode << submode << width;

    ui->modeLabel->setText(rawMode);
    // Only a differing mode is written, under a blocker, so the rig's own report does not come
    // back as a setRawMode call.
    if (ui->modeComboBox->currentText() != rawMode) {
        const QSignalBlocker blocker(ui->modeComboBox);
        ui->modeComboBox->setCurrentText(rawMode);
    }
    // The on-air report sends this mode, not the raw mode.
    currentMode = mode;
}

void RigWidget::refreshRigProfileCombo()
{
    TUVO_TRACE_ENTRY;

    RigProfilesManager *manager = RigProfilesManager::instance();
    {
        const QSignalBlocker blocker(ui->rigProfilCombo);
        const QStringList names = manager->profileNameList();
        rigProfileModel->setStringList(names);

        const QString currentName = manager->getCurProfile1().profile_name;
        // With no current profile, the first listed one is chosen; the direct call replaces the
        // signal blocked here.
        if (currentName.isEmpty() && !names.isEmpty()) {
            ui->rigProfilCombo->setCurrentIndex(0);
            rigProfileComboChanged(names.first());
        } else {
            ui->rigProfilCombo->setCurrentText(currentName);
        }

        const RigProfile profile = manager->getCurProfile1();
        // Shows the profile's configured offsets; an offset of zero hides its label.
        updateRIT(VFO1, profile.rit_offset);
        updateXIT(VFO1, profile.xit_offset);
        updatePTTVisibility(profile.get_ptt);
    }
    // Run after the profile choice above, since the band filter uses the current profile's
    // transmit range.
    refreshBandCombo();
    refreshModeCombo();
}

void RigWidget::rigProfileComboChanged(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    RigProfilesManager *manager = RigProfilesManager::instance();
    // When choose returns false nothing is refreshed and rigProfileChanged is not emitted.
    if (!ProfileChoice::choose(manager, profileName, ui->rigProfilCombo, this, tr("the rig profile")))
        return;
    refreshBandCombo();
    refreshModeCombo();
    // Clears the values reported under the previous profile.
    resetRigInfo();
    updatePTTVisibility(manager->getCurProfile1().get_ptt);
    emit rigProfileChanged();
}

void RigWidget::reloadSettings()
{
    TUVO_TRACE_ENTRY;

    refreshRigProfileCombo();
    updateFrequencyInfoLabels(lastSeenFreq);
}

void RigWidget::rigConnected()
{
    TUVO_TRACE_ENTRY;

    ui->rigProfilCombo->setStyleSheet(profileOnlineStyle);
    linkStateLabel->hide();
    rigOnline = true;
    {
        const QSignalBlocker bandBlocker(ui->bandComboBox);
        const QSignalBlocker modeBlocker(ui->modeComboBox);
        ui->bandComboBox->setEnabled(true);
        ui->modeComboBox->setEnabled(true);
    }
    // The frequency boxes accept edits only while the rig is online.
    ui->freqLabel->setReadOnly(false);
    ui->txFreqLabel->setReadOnly(false);
    updatePTTVisibility(RigProfilesManager::instance()->getCurProfile1().get_ptt);
    refreshModeCombo();
    updateFrequencyInfoLabels(lastSeenFreq);
}

void RigWidget::rigDisconnected()
{
    TUVO_TRACE_ENTRY;

    {
        const QSignalBlocker bandBlocker(ui->bandComboBox);
        const QSignalBlocker modeBlocker(ui->modeComboBox);
        // Still online here, so the frequency the rig was left on is kept.
        saveLastSeenFreq();
        ui->rigProfilCombo->setStyleSheet(profileOfflineStyle);
        // Cleared before resetRigInfo, so the zeroed frequency is neither stored nor given badges.
        rigOnline = false;
        resetRigInfo();
        ui->bandComboBox->setEnabled(false);
        ui->modeComboBox->setEnabled(false);
    }
    ui->freqLabel->setReadOnly(true);
    ui->txFreqLabel->setReadOnly(true);
    ui->pttLabel->setVisible(false);
    linkStateLabel->hide();
    // 0.0 fails the positive-frequency test, so all three badges are cleared.
    updateFrequencyInfoLabels(0.0);
}

void RigWidget::rigReconnecting(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << error << errorDetail;

    // The driver's words, and with a network rig its peer's.
    linkStateLabel->setToolTip(
        HtmlText::plainToolTip(errorDetail.isEmpty() ? error : error + QStringLiteral(": ") + errorDetail));
    // Stays visible until rigConnected or rigDisconnected hides it.
    linkStateLabel->show();
}

void RigWidget::resetRigInfo()
{
    TUVO_TRACE_ENTRY;

    updateMode(VFO1, QString(), QString(), QString(), 0);
    ui->pwrLabel->setText(QString());
    updateVFO(VFO1, QString());
    // A zero frequency; the band check in updateFrequency may move the selector silently.
    updateFrequency(VFO1, 0.0, 0.0, 0.0);
    updateSplit(VFO1, false);
    const RigProfile profile = RigProfilesManager::instance()->getCurProfile1();
    updateRIT(VFO1, profile.rit_offset);
    updateXIT(VFO1, profile.xit_offset);
    // PTT is shown as RX.
    updatePTT(VFO1, false);
}

void RigWidget::bandUp()
{
    TUVO_TRACE_ENTRY;

    if (!rigOnline)
        return;
    const int row = ui->bandComboBox->currentIndex();
    // Setting the index emits currentTextChanged, so bandComboChanged tunes the rig; at the last
    // band nothing happens.
    if (row + 1 < ui->bandComboBox->count())
        ui->bandComboBox->setCurrentIndex(row + 1);
}

void RigWidget::bandDown()
{
    TUVO_TRACE_ENTRY;

    if (!rigOnline)
        return;
    const int row = ui->bandComboBox->currentIndex();
    // At the first band nothing happens.
    if (row > 0)
        ui->bandComboBox->setCurrentIndex(row - 1);
}

void RigWidget::setBand(const QString &bandName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << bandName;

    if (!rigOnline)
        return;
    // For a name that is not listed, the selection stays as it was and nothing is tuned.
    ui->bandComboBox->setCurrentText(bandName);
}

void RigWidget::freqChanged(double freqMHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freqMHz;

    if (!rigOnline)
        return;
    // The box holds what the operator sees; the debounced argument may be older.
    Rig::instance()->setFrequency(ui->freqLabel->value() * 1000000.0);
}

void RigWidget::txFreqChanged(double freqMHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freqMHz;

    // A TX frequency goes out only while split is on, and it sets VFO2.
    if (!rigOnline || !split)
        return;
    Rig::instance()->setFrequency(VFO2, ui->txFreqLabel->value() * 1000000.0);
}

void RigWidget::updateSplit(VFOID, bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    split = on;
    ui->txFreqLabel->setVisible(on);
    ui->splitOffButton->setVisible(on);
}

void RigWidget::updatePTT(VFOID, bool on)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << on;

    ui->pttLabel->setText(on ? tr("TX") : tr("RX"));
    ui->pttLabel->setStyleSheet(on ? pttOnStyle : pttOffStyle);
}

void RigWidget::updatePWR(VFOID, double watts)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << watts;

    ui->pwrLabel->setText(tr("PWR: %1W").arg(watts));
}

void RigWidget::updateVFO(VFOID, const QString &vfoName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << vfoName;

    ui->vfoLabel->setText(vfoName);
}

void RigWidget::updateRIT(VFOID, double offsetMHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << offsetMHz;

    showOffset(ui->ritOffset, QStringLiteral("RIT"), offsetMHz);
}

void RigWidget::updateXIT(VFOID, double offsetMHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << offsetMHz;

    showOffset(ui->xitOffset, QStringLiteral("XIT"), offsetMHz);
}

void RigWidget::sendOnAirState()
{
    TUVO_TRACE_ENTRY;

    // Nothing is queued while offline: the next report after connecting is current again.
    if (!rigOnline || !HRDLogBase::getOnAirEnabled())
        return;
    hrdLogUploader->sendOnAir(lastSeenFreq, currentMode);
}

void RigWidget::updatePTTVisibility(bool getPTT)
{
    // The PTT label shows only while the rig is online and the profile reads PTT.
    ui->pttLabel->setVisible(rigOnline && getPTT);
}

// ---- Frequency information badges

void RigWidget::updateFrequencyInfoLabels(double freqMHz)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << freqMHz;

    updateBandmapGuideLabel(freqMHz);
    updateImportantFrequencyLabels(freqMHz);
}

void RigWidget::updateBandmapGuideLabel(double freqMHz)
{
    // Cleared while offline, with no frequency, or when the guide is disabled.
    if (!rigOnline || freqMHz <= 0.0 || !BandmapGuide::isEnabled()) {
        clearBadge(ui->bandmapGuideLabel);
        return;
    }

    bool hasRanges = false;
    bool inUnlabelledRange = false;
    const BandmapGuide::Profile profile = BandmapGuide::currentProfile();
    // Ranges are checked in profile order with inclusive edges; the first labelled range holding
    // the frequency wins.
    for (const BandmapGuide::Range &range : profile.ranges) {
        if (!range.isValid())
            continue;
        hasRanges = true;
        if (freqMHz < range.from || freqMHz > range.to)
            continue;
        const QString label = range.label.trimmed();
        if (label.isEmpty()) {
            // A later labelled range may still hold the frequency.
            inUnlabelledRange = true;
            continue;
        }
        // A guide may come from another operator's file: its labels are text.
        showBadge(ui->bandmapGuideLabel, label,
                  HtmlText::plainToolTip(QStringLiteral("%1: %2 - %3 MHz")
                                             .arg(label, QString::number(range.from, 'f', 6),
                                                  QString::number(range.to, 'f', 6))),
                  range.color);
        return;
    }

    // OUT appears only when valid ranges exist and none holds the frequency. With ranges
    // 14.000-14.070 labelled and 14.070-14.350 unlabelled, 14.2 shows nothing and 13.9 shows OUT.
    // A guide with no valid range also shows nothing.
    if (hasRanges && !inUnlabelledRange)
        showBadge(ui->bandmapGuideLabel, tr("OUT"), tr("Outside Bandmap Guide range"), outOfGuideColor);
    else
        clearBadge(ui->bandmapGuideLabel);
}

void RigWidget::updateImportantFrequencyLabels(double freqMHz)
{
    if (!rigOnline || freqMHz <= 0.0) {
        clearBadge(ui->emergencyFrequencyLabel);
        clearBadge(ui->ibpBeaconLabel);
        return;
    }

    if (const EmergencyFreqEntry *emergency = EmergencyFrequency::findEmergency(freqMHz)) {
        showBadge(ui->emergencyFrequencyLabel, tr("SOS"),
                  tr("Emergency frequency: %1 MHz").arg(QString::number(emergency->freq, 'f', 3)), emergencyColor);
    } else {
        clearBadge(ui->emergencyFrequencyLabel);
    }

    for (const IBPBeacon::Band &band : IBPBeacon::bands()) {
        // With a beacon at 14.100 and the rig at 14.101, the difference is a hair over 0.001 in
        // binary, and the slack keeps it a match.
        if (std::abs(band.freq - freqMHz) > beaconToleranceMHz + edgeSlackMHz)
            continue;
        showBadge(ui->ibpBeaconLabel, tr("IBP"),
                  tr("International Beacon Project: %1 MHz").arg(QString::number(band.freq, 'f', 3)), beaconColor);
        // The first beacon within tolerance wins.
        return;
    }
    clearBadge(ui->ibpBeaconLabel);
}

void RigWidget::showBadge(QLabel *label, const QString &text, const QString &toolTip, const QColor &color)
{
    // The text colour is chosen against the badge colour, with the palette's window text and
    // window colours as the choices passed in.
    const QColor textColor = Data::textColorForBackground(color, palette().color(QPalette::WindowText),
                                                          palette().color(QPalette::Window));
    label->setText(text);
    label->setToolTip(toolTip);
    // HexRgb gives "#rrggbb" without alpha, as the style sheet expects.
    label->setStyleSheet(badgeStyleTemplate.arg(textColor.name(QColor::HexRgb), color.name(QColor::HexRgb)));
    label->setVisible(true);
}

void RigWidget::clearBadge(QLabel *label)
{
    label->clear();
    label->setToolTip(QString());
    label->setStyleSheet(QString());
    // Hiding the label as well means an empty badge leaves no coloured patch.
    label->setVisible(false);
}

#include "moc_rigwidget.cpp"
