#include "ui/settingsdialog.h"
#include "ui_settingsdialog.h"

#include <QModelIndex>

#include "core/debuglog.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::SettingsDialog>())
{
    TUVO_TRACE_ENTRY;

    m_ui->setupUi(this);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::save()
{
    TUVO_TRACE_ENTRY;
    accept();
}

void SettingsDialog::cancelled()
{
    TUVO_TRACE_ENTRY;
    reject();
}

// Not built yet: each slot writes one debug line.

// Station page

void SettingsDialog::addStationProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::deleteStationProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::doubleClickStationProfile(const QModelIndex &index) { qCDebug(lcParams) << index.row(); }
void SettingsDialog::stationCallsignChanged() { TUVO_TRACE_ENTRY; }
void SettingsDialog::adjustLocatorTextColor() { TUVO_TRACE_ENTRY; }
void SettingsDialog::adjustVUCCLocatorTextColor() { TUVO_TRACE_ENTRY; }
void SettingsDialog::adjustOperatorTextColor() { TUVO_TRACE_ENTRY; }
void SettingsDialog::sotaChanged(const QString &text) { qCDebug(lcParams) << text; }
void SettingsDialog::sotaEditFinished() { TUVO_TRACE_ENTRY; }
void SettingsDialog::wwffChanged(const QString &text) { qCDebug(lcParams) << text; }
void SettingsDialog::wwffEditFinished() { TUVO_TRACE_ENTRY; }
void SettingsDialog::potaChanged(const QString &text) { qCDebug(lcParams) << text; }
void SettingsDialog::potaEditFinished() { TUVO_TRACE_ENTRY; }

// Antennas page

void SettingsDialog::addAntProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::delAntProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::doubleClickAntProfile(const QModelIndex &index) { qCDebug(lcParams) << index.row(); }

// CW Keyers page

void SettingsDialog::addCWKeyProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::delCWKeyProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::doubleClickCWKeyProfile(const QModelIndex &index) { qCDebug(lcParams) << index.row(); }
void SettingsDialog::cwKeyChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::cwModeChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::cwKeyStackWidgetChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::adjustCWKeyCOMPortTextColor() { TUVO_TRACE_ENTRY; }
void SettingsDialog::addCWShortcutProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::delCWShortcutProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::doubleClickCWShortcutProfile(const QModelIndex &index) { qCDebug(lcParams) << index.row(); }

// Rigs page

void SettingsDialog::addRigProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::delRigProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::doubleClickRigProfile(const QModelIndex &index) { qCDebug(lcParams) << index.row(); }
void SettingsDialog::rigChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::rigInterfaceChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::rigShareChanged(int value) { qCDebug(lcParams) << value; }
void SettingsDialog::rigPortTypeChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::rigStackWidgetChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::adjustRigCOMPortTextColor() { TUVO_TRACE_ENTRY; }
void SettingsDialog::rigGetFreqChanged(int state) { qCDebug(lcParams) << state; }
void SettingsDialog::rigRXOffsetChanged(int state) { qCDebug(lcParams) << state; }
void SettingsDialog::rigTXOffsetChanged(int state) { qCDebug(lcParams) << state; }
void SettingsDialog::assignedKeyChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::rigFlowControlChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::rigPTTTypeChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::showRigctldAdvanced() { TUVO_TRACE_ENTRY; }

// Rotators page

void SettingsDialog::rotStackWidgetChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::rotChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::doubleClickRotProfile(const QModelIndex &index) { qCDebug(lcParams) << index.row(); }
void SettingsDialog::addRotProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::delRotProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::adjustRotCOMPortTextColor() { TUVO_TRACE_ENTRY; }
void SettingsDialog::rotPortTypeChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::rotInterfaceChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::addRotUsrButtonsProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::delRotUsrButtonsProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::doubleClickRotUsrButtonsProfile(const QModelIndex &index) { qCDebug(lcParams) << index.row(); }

// Callbook page

void SettingsDialog::primaryCallbookChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::secondaryCallbookChanged(int index) { qCDebug(lcParams) << index; }
void SettingsDialog::testWebLookupURL() { TUVO_TRACE_ENTRY; }

// Sync & QSL pages

void SettingsDialog::clublogSettingChanged() { TUVO_TRACE_ENTRY; }
void SettingsDialog::hrdlogSettingChanged() { TUVO_TRACE_ENTRY; }
void SettingsDialog::tqslPathBrowse() { TUVO_TRACE_ENTRY; }
void SettingsDialog::tqslAutoDetect() { TUVO_TRACE_ENTRY; }
void SettingsDialog::qrzAddCallsignAPIKey() { TUVO_TRACE_ENTRY; }
void SettingsDialog::qrzDelCallsignAPIKey() { TUVO_TRACE_ENTRY; }
void SettingsDialog::addAdifRecoveryFile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::removeAdifRecoveryFile() { TUVO_TRACE_ENTRY; }

// Bands page

void SettingsDialog::editBandmapGuide() { TUVO_TRACE_ENTRY; }
void SettingsDialog::bandmapGuideChanged(int index) { qCDebug(lcParams) << index; }

// Network page

void SettingsDialog::joinMulticastChanged(int state) { qCDebug(lcParams) << state; }
void SettingsDialog::adjustWSJTXMulticastAddrTextColor() { TUVO_TRACE_ENTRY; }

// GUI page

void SettingsDialog::updateDateFormatResult() { TUVO_TRACE_ENTRY; }
void SettingsDialog::restoreDefaultQsoStatusColors() { TUVO_TRACE_ENTRY; }

// Danger Zone page

void SettingsDialog::onDeleteAllQSOs() { TUVO_TRACE_ENTRY; }
void SettingsDialog::onDeleteAllPasswords() { TUVO_TRACE_ENTRY; }
