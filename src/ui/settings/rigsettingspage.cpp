/*
 * Edits rig profiles on the Rigs tab. The change handlers keep the form consistent with the chosen
 * driver, model and port type. rigInterfaceChanged reloads the models, port types and PTT types
 * for a driver, and rigChanged resets the feature boxes to a model's defaults. setUIBasedOnRigCaps
 * then unticks and disables whatever the rig's capabilities rule out. add() checks the form and
 * hands a RigProfile to the manager, doubleClickRigProfile loads a stored profile and sets the
 * button to Modify, and clearForm returns the form to its defaults. The rigctld path and arguments
 * are held in members from the advanced dialog until add() stores them.
 */
#include "ui/settings/rigsettingspage.h"
#include "ui_settingsdialog.h"

#include <QMessageBox>
#include <QStringListModel>

#include "core/debuglog.h"
#include "cwkey/drivers/cwkey.h"
#include "data/cwkeyprofile.h"
#include "data/rigprofile.h"
#include "rig/rig.h"
#include "rig/rigcaps.h"
#include "ui/component/serialportvalidator.h"
#include "ui/rigctldadvanceddialog.h"
#include "ui/rigtypemodel.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// These three values are both the rows of the port type combo and the pages of the stacked widget,
// which rigPortTypeChanged keeps in step.
constexpr int rigPortSerialIndex = 0;
constexpr int rigPortNetworkIndex = 1;
constexpr int rigPortOmnirigIndex = 2;
// Default for both the network port spin box and the rig sharing port spin box.
constexpr int rigDefaultNetPort = 4532;

bool isOmnirigDriver(int driverId)
{
    // Both Omnirig driver versions need the Omnirig port type.
    return driverId == Rig::OMNIRIG_DRIVER || driverId == Rig::OMNIRIGV2_DRIVER;
}

void uncheckAndDisable(QCheckBox *box)
{
    // The box is unticked before it is disabled, so a feature the rig lacks is never stored as on.
    box->setChecked(false);
    box->setEnabled(false);
}

// The manual RIT or XIT offset is for rigs whose offset is not read: a read one zeroes it.
void followReadOffset(const QCheckBox *read, QDoubleSpinBox *offset)
{
    // Zeroing runs before the enable change. For example, ticking the RIT read sets a manual
    // offset of 150 to 0 and locks the field.
    if (read->isChecked())
        offset->setValue(0);
    offset->setEnabled(!read->isChecked());
}

} // namespace

// Both managers are process-wide instances. The CW key manager only supplies the names and keyer
// models for the assigned-key combo.
RigSettingsPage::RigSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog)
    : ProfileSettingsPage(ui, dialog, ui->rigsTab, RigProfilesManager::instance(), tr("rig"),
                          ui->rigAddProfileButton, ui->rigProfileNameEdit)
    , rigProfManager(RigProfilesManager::instance())
    , cwKeyProfManager(CWKeyProfilesManager::instance())
{
}

RigSettingsPage::~RigSettingsPage() = default;

bool RigSettingsPage::filled() const
{
    // The serial port, host and PTT port fields count as well as the name, so a typed connection
    // alone is enough for unadded().
    return anyText({ui->rigProfileNameEdit, ui->rigPortEdit, ui->rigHostNameEdit, ui->rigPTTPortEdit});
}

void RigSettingsPage::setup()
{
    TUVO_TRACE_ENTRY;

    ui->rigPortEdit->setValidator(new SerialPortValidator(ui->rigPortEdit));
    // The form has no slot for the PTT port's colour; the validator's verdict is shown as the
    // other port fields show theirs.
    auto *pttPortValidator = new SerialPortValidator(ui->rigPTTPortEdit);
    ui->rigPTTPortEdit->setValidator(pttPortValidator);
    // The connection's context is the validator, so the connection ends when the validator is
    // destroyed with its edit.
    QObject::connect(ui->rigPTTPortEdit, &QLineEdit::textChanged, pttPortValidator,
                     [this]() { setValidationResultColor(ui->rigPTTPortEdit); });

    // Added in the order of the rigPort index constants. rigInterfaceChanged later removes the
    // Omnirig row and puts it back according to the driver.
    ui->rigPortTypeCombo->addItem(tr("Serial"));
    ui->rigPortTypeCombo->addItem(tr("Network"));
    ui->rigPortTypeCombo->addItem(tr("Special - Omnirig"));
    ui->rigAssignedCWKeyCombo->setModel(new QStringListModel(ui->rigAssignedCWKeyCombo));
    ui->rigModelSelect->setModel(new RigTypeModel(ui->rigModelSelect));
    // Each driver's id is stored as item data, and currentData().toInt() reads it back everywhere
    // else.
    const QList<QPair<int, QString>> rigDrivers = Rig::instance()->getDriverList();
    for (const auto &[id, name] : rigDrivers)
        ui->rigInterfaceCombo->addItem(name, id);
    ui->rigProfilesListView->setModel(new QStringListModel(ui->rigProfilesListView));
    fillFlowControlCombo(ui->rigFlowControlSelect);
    fillParityCombo(ui->rigParitySelect);
    fillDTRRTSCombo(ui->rigDTRCombo);
    fillDTRRTSCombo(ui->rigRTSCombo);
}

void RigSettingsPage::read()
{
    TUVO_TRACE_ENTRY;

    // Returns if setup() has not yet made the list model.
    if (!ui->rigProfilesListView->model())
        return;
    refreshRigProfilesView();
    refreshRigAssignedCWKeyCombo();
}

RigCaps RigSettingsPage::currentRigCaps() const
{
    // Caps for the driver and model the combos show now, read from their item data.
    return Rig::instance()->getRigCaps(Rig::DriverID(ui->rigInterfaceCombo->currentData().toInt()),
                                       ui->rigModelSelect->currentData().toInt());
}

void RigSettingsPage::rigInterfaceChanged(int index)
{
    qCDebug(lcParams) << index;

    // Returns while setup() has not yet given the model select its RigTypeModel.
    auto *typeModel = qobject_cast<RigTypeModel *>(ui->rigModelSelect->model());
    if (!typeModel)
        return;

    // The Omnirig row is always removed and put back only for an Omnirig driver, so other drivers
    // cannot choose that port type.
    if (ui->rigPortTypeCombo->count() > rigPortOmnirigIndex)
        ui->rigPortTypeCombo->removeItem(rigPortOmnirigIndex);
    const int driverId = ui->rigInterfaceCombo->currentData().toInt();
    if (isOmnirigDriver(driverId))
        ui->rigPortTypeCombo->insertItem(rigPortOmnirigIndex, tr("Special - Omnirig"));

    // rigChanged increments rigModelChanges. If selecting the driver's models and choosing a row
    // fired no change, for example because the row stayed 0, it is called here so the model's
    // defaults still apply exactly once.
    const int modelChangesBefore = rigModelChanges;
    typeModel->select(driverId);
    // Hamlib starts on the model whose item data is 1, or on row 0 when no model has that value.
    // Other drivers start on row 0.
    ui->rigModelSelect->setCurrentIndex(driverId == Rig::HAMLIB_DRIVER ? rowWithData(ui->rigModelSelect, 1, 0) : 0);
    if (rigModelChanges == modelChangesBefore)
        rigChanged(ui->rigModelSelect->currentIndex());

    const bool hamlib = driverId == Rig::HAMLIB_DRIVER;
    // The PTT types depend on the driver, so the list is rebuilt, and RTS and DTR go back to none.
    ui->rigPTTTypeCombo->clear();
    ui->rigRTSCombo->setCurrentIndex(rowWithData(ui->rigRTSCombo, QStringLiteral("none"), 0));
    ui->rigDTRCombo->setCurrentIndex(rowWithData(ui->rigDTRCombo, QStringLiteral("none"), 0));
    const Rig::PTTTypeList pttTypes = Rig::instance()->getPTTTypeList(Rig::DriverID(driverId));
    for (const auto &[key, text] : pttTypes)
        ui->rigPTTTypeCombo->addItem(text, key);
    // The RTS, DTR, PTT type and PTT port controls exist only for Hamlib.
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->rigRTSCombo, ui->rigDTRCombo, ui->rigPTTTypeCombo,
                                                            ui->rigPTTTypeLabel, ui->rigPTTPortEdit,
                                                            ui->rigPTTPortLabel})
        widget->setVisible(hamlib);
    // Hamlib starts on its second PTT type and the other drivers on their first.
    ui->rigPTTTypeCombo->setCurrentIndex(hamlib ? 1 : 0);
}

void RigSettingsPage::rigChanged(int index)
{
    qCDebug(lcParams) << index;

    // Counted so that rigInterfaceChanged can tell whether this ran.
    ++rigModelChanges;
    // The key list depends on whether the new model can send Morse. It is refreshed before the
    // caps pass below reads the chosen key.
    refreshRigAssignedCWKeyCombo();

    const int driverId = ui->rigInterfaceCombo->currentData().toInt();
    const RigCaps caps = currentRigCaps();

    // Omnirig drivers are locked to the Omnirig port type. Other models are locked to Network only
    // when they are network-only, and a serial-capable model takes its data and stop bits from the
    // caps.
    if (isOmnirigDriver(driverId)) {
        ui->rigPortTypeCombo->setCurrentIndex(rigPortOmnirigIndex);
        ui->rigPortTypeCombo->setEnabled(false);
    } else {
        ui->rigPortTypeCombo->setCurrentIndex(caps.isNetworkOnly ? rigPortNetworkIndex : rigPortSerialIndex);
        ui->rigPortTypeCombo->setEnabled(!caps.isNetworkOnly);
        if (!caps.isNetworkOnly) {
            ui->rigDataBitsSelect->setCurrentText(QString::number(caps.serialDataBits));
            ui->rigStopBitsSelect->setCurrentText(QString::number(caps.serialStopBits));
        }
    }

    ui->rigPollIntervalSpinBox->setEnabled(caps.needPolling);

    // The defaults of a newly chosen model; the capabilities then take away what it cannot do.
    const QList<QPair<QCheckBox *, bool>> features = {
        {ui->rigGetFreqCheckBox, true},      {ui->rigGetModeCheckBox, true},
        {ui->rigGetVFOCheckBox, true},       {ui->rigGetPWRCheckBox, true},
        {ui->rigQSYWipingCheckBox, true},    {ui->rigGetKeySpeedCheckBox, true},
        {ui->rigGetSplitCheckBox, true},     {ui->rigGetRITCheckBox, false},
        {ui->rigGetXITCheckBox, false},      {ui->rigKeySpeedSyncCheckBox, false},
        {ui->rigDXSpots2RigCheckBox, false},
        {ui->rigGetPTTStateCheckBox,
         ui->rigPortTypeCombo->currentIndex() == rigPortOmnirigIndex || driverId == Rig::TCI_DRIVER},
    };
    // Each box is enabled before it is set, which undoes an earlier caps pass. The PTT read starts
    // ticked only on the Omnirig port type, set just above, or with the TCI driver.
    for (const auto &[box, checked] : features) {
        box->setEnabled(true);
        box->setChecked(checked);
    }

    // The caps pass only ever disables, so it must come after the defaults.
    setUIBasedOnRigCaps(caps);
}

void RigSettingsPage::setUIBasedOnRigCaps(const RigCaps &caps)
{
    TUVO_TRACE_ENTRY;

    const QList<QPair<QCheckBox *, bool>> reads = {
        {ui->rigGetFreqCheckBox, caps.canGetFreq}, {ui->rigGetModeCheckBox, caps.canGetMode},
        {ui->rigGetVFOCheckBox, caps.canGetVFO},   {ui->rigGetPWRCheckBox, caps.canGetPWR},
        {ui->rigGetRITCheckBox, caps.canGetRIT},   {ui->rigGetXITCheckBox, caps.canGetXIT},
        {ui->rigGetPTTStateCheckBox, caps.canGetPTT},
    };
    // A capable rig leaves its box as it is; nothing is enabled here.
    for (const auto &[box, capable] : reads) {
        if (!capable)
            uncheckAndDisable(box);
    }

    // Checked after the caps pass, so a rig that cannot read the frequency also loses QSY wiping.
    if (!ui->rigGetFreqCheckBox->isChecked())
        uncheckAndDisable(ui->rigQSYWipingCheckBox);

    if (!caps.canGetKeySpeed) {
        uncheckAndDisable(ui->rigGetKeySpeedCheckBox);
        uncheckAndDisable(ui->rigKeySpeedSyncCheckBox);
    }
    if (!caps.canProcessDXSpot)
        uncheckAndDisable(ui->rigDXSpots2RigCheckBox);
    if (!caps.canGetSplit)
        uncheckAndDisable(ui->rigGetSplitCheckBox);

    // A keyer that sends through the rig has no speed of its own to keep in step.
    const QString assignedKey = ui->rigAssignedCWKeyCombo->currentText();
    // The blank entry is the combo's row for no key.
    if (assignedKey != QLatin1String(" ")) {
        const CWKeyProfile key = cwKeyProfManager->getProfile(assignedKey);
        if (!caps.canGetKeySpeed || key.model == CWKey::MORSEOVERCAT_KEYER)
            uncheckAndDisable(ui->rigKeySpeedSyncCheckBox);
    }

    // -1 is the form's value for no CI-V address, as in clearForm and when a profile is loaded.
    if (!caps.needCIVAddr)
        ui->rigCIVAddrSpinBox->setValue(-1);
    ui->rigCIVAddrLabel->setVisible(caps.needCIVAddr);
    ui->rigCIVAddrSpinBox->setVisible(caps.needCIVAddr);
}

void RigSettingsPage::rigPortTypeChanged(int index)
{
    qCDebug(lcParams) << index;

    // Each case shows the page with the same index and clears the fields that the other pages use.
    // The serial case also reapplies the model's data and stop bits.
    switch (index) {
    case rigPortSerialIndex: {
        const RigCaps caps = currentRigCaps();
        ui->rigStackedWidget->setCurrentIndex(rigPortSerialIndex);
        ui->rigDataBitsSelect->setCurrentText(QString::number(caps.serialDataBits));
        ui->rigStopBitsSelect->setCurrentText(QString::number(caps.serialStopBits));
        ui->rigHostNameEdit->clear();
        break;
    }
    case rigPortNetworkIndex:
        ui->rigStackedWidget->setCurrentIndex(rigPortNetworkIndex);
        ui->rigPortEdit->clear();
        ui->rigNetPortSpin->setValue(rigDefaultNetPort);
        break;
    case rigPortOmnirigIndex:
        ui->rigStackedWidget->setCurrentIndex(rigPortOmnirigIndex);
        ui->rigHostNameEdit->clear();
        ui->rigPortEdit->clear();
        break;
    default:
        // An unknown index changes no page.
        qCWarning(lcRuntime) << "Unsupported Rig Port" << index;
    }
}

void RigSettingsPage::rigStackWidgetChanged(int index)
{
    qCDebug(lcParams) << index;

    // Any page change clears the serial port and host texts, whichever page is left.
    ui->rigPortEdit->clear();
    ui->rigHostNameEdit->clear();
}

void RigSettingsPage::rigFlowControlChanged(int index)
{
    qCDebug(lcParams) << index;

    // Hardware flow control takes the RTS line.
    const bool hardware = ui->rigFlowControlSelect->currentData().toString() == QLatin1String("hardware");
    // While hardware flow control is chosen, RTS is forced to none and locked. Any other choice
    // unlocks RTS and keeps its value.
    if (hardware)
        ui->rigRTSCombo->setCurrentIndex(rowWithData(ui->rigRTSCombo, QStringLiteral("none"), 0));
    ui->rigRTSCombo->setEnabled(!hardware);
}

void RigSettingsPage::rigPTTTypeChanged(int index)
{
    qCDebug(lcParams) << index;

    // Hamlib's DTR and RTS types key the rig through a port of their own.
    const bool ownPort = static_cast<unsigned>(index) > 1;
    ui->rigPTTPortEdit->setVisible(ownPort);
    ui->rigPTTPortLabel->setVisible(ownPort);
    // PTT types 0 and 1 need no PTT port, so their port text is cleared and add() stores none.
    if (!ownPort)
        ui->rigPTTPortEdit->clear();
}

void RigSettingsPage::rigGetFreqChanged(int state)
{
    qCDebug(lcParams) << state;

    // Wiping follows the frequency read both ways: ticking the read ticks wiping, and unticking it
    // clears and locks wiping.
    const bool freq = ui->rigGetFreqCheckBox->isChecked();
    ui->rigQSYWipingCheckBox->setChecked(freq);
    ui->rigQSYWipingCheckBox->setEnabled(freq);
}

void RigSettingsPage::rigRXOffsetChanged(int state)
{
    qCDebug(lcParams) << state;

    followReadOffset(ui->rigGetRITCheckBox, ui->rigRXOffsetSpinBox);
}

void RigSettingsPage::rigTXOffsetChanged(int state)
{
    qCDebug(lcParams) << state;

    followReadOffset(ui->rigGetXITCheckBox, ui->rigTXOffsetSpinBox);
}

void RigSettingsPage::rigShareChanged(int value)
{
    qCDebug(lcParams) << value;

    updateRigShareEnabled();
}

void RigSettingsPage::updateRigShareEnabled()
{
    TUVO_TRACE_ENTRY;

    // rigctld shares a Hamlib rig that this program would otherwise hold on its serial port.
    const bool hamlib = ui->rigInterfaceCombo->currentData().toInt() == Rig::HAMLIB_DRIVER;
    // Sharing needs the Hamlib driver on the Serial port type. In every other case the box is
    // unticked and its tooltip says why.
    const bool possible = hamlib && ui->rigPortTypeCombo->currentIndex() == rigPortSerialIndex;

    if (possible) {
        ui->rigShareCheckBox->setToolTip(tr("Start rigctld daemon to share rig with other applications (e.g. WSJT-X)"));
    } else {
        ui->rigShareCheckBox->setChecked(false);
        ui->rigShareCheckBox->setToolTip(hamlib ? tr("Rig sharing is not available for network connection")
                                                : tr("Rig sharing is only available for Hamlib driver"));
    }
    ui->rigShareCheckBox->setEnabled(possible);
    // The share port and the advanced button follow the box, and they stay locked whenever sharing
    // is not possible.
    const bool shared = possible && ui->rigShareCheckBox->isChecked();
    ui->rigSharePortSpinBox->setEnabled(shared);
    ui->rigShareAdvancedButton->setEnabled(shared);
}

void RigSettingsPage::showRigctldAdvanced()
{
    TUVO_TRACE_ENTRY;

    // Run modally, parented to the settings dialog.
    RigctldAdvancedDialog advanced(dialog);
    advanced.setRigctldPath(rigctldPath);
    advanced.setRigctldArgs(rigctldArgs);
    // Only an accepted dialog changes the members, and add() later copies them into the profile.
    if (advanced.exec() != QDialog::Accepted)
        return;
    rigctldPath = advanced.getRigctldPath();
    rigctldArgs = advanced.getRigctldArgs();
}

void RigSettingsPage::refreshRigAssignedCWKeyCombo()
{
    TUVO_TRACE_ENTRY;

    auto *model = qobject_cast<QStringListModel *>(ui->rigAssignedCWKeyCombo->model());
    if (!model)
        return;

    // The current choice is kept by its text across the refill.
    const QString current = ui->rigAssignedCWKeyCombo->currentText();
    const RigCaps caps = currentRigCaps();

    // A rig that cannot send Morse cannot carry a keyer that sends through it.
    QStringList names{QStringLiteral(" ")};
    const QStringList keyNames = cwKeyProfManager->profileNameList();
    // The blank first entry always stays. A Morse-over-CAT keyer is listed only for a rig that can
    // send Morse.
    for (const QString &name : keyNames) {
        if (caps.canSendMorse || cwKeyProfManager->getProfile(name).model != CWKey::MORSEOVERCAT_KEYER)
            names << name;
    }
    model->setStringList(names);
    ui->rigAssignedCWKeyCombo->setCurrentText(current);
}

void RigSettingsPage::assignedKeyChanged(int index)
{
    qCDebug(lcParams) << index;

    // Re-enabled and unticked first, so every key change clears sync and the caps pass decides
    // again whether it may be ticked.
    ui->rigKeySpeedSyncCheckBox->setEnabled(true);
    ui->rigKeySpeedSyncCheckBox->setChecked(false);
    setUIBasedOnRigCaps(currentRigCaps());
}

void RigSettingsPage::add()
{
    TUVO_TRACE_ENTRY;

    // The checks run in order, and the first refusal returns with the form unchanged: the name,
    // the numbers in range, the rig port, the PTT port, then the TX range.
    if (refuseEmpty({{ui->rigProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;
    // Each number is checked only where it is used: the net port on the Network page, the poll
    // interval when enabled, the CI-V address when shown and the share port when sharing.
    if (refuseOutOfRange({{ui->rigNetPortSpin, tr("Rig Port"),
                           ui->rigStackedWidget->currentIndex() == rigPortNetworkIndex},
                          {ui->rigPollIntervalSpinBox, tr("Poll Interval"), ui->rigPollIntervalSpinBox->isEnabled()},
                          {ui->rigCIVAddrSpinBox, tr("CI-V Address"), ui->rigCIVAddrSpinBox->isVisibleTo(dialog)},
                          {ui->rigSharePortSpinBox, tr("Rig Sharing Port"), ui->rigShareCheckBox->isChecked()}}))
        return;

    // Checked on every page. The Network and Omnirig pages clear this field, and an empty field
    // passes.
    if (portRefused(ui->rigPortEdit)) {
        warn(tr("Rig port must be a valid COM port.<br>For Windows use COMxx, for unix-like OS use a path to "
                "device"));
        return;
    }

    const bool serialPage = ui->rigStackedWidget->currentIndex() == rigPortSerialIndex;
    const int pttType = ui->rigPTTTypeCombo->currentIndex();
    // PTT types after the first two key the rig through their own port, which must then be named;
    // this matches rigPTTTypeChanged.
    if (serialPage && pttType != 0 && pttType != 1
        && refuseEmpty({{ui->rigPTTPortEdit, tr("PTT Port must not be empty")}}))
        return;

    if (serialPage && portRefused(ui->rigPTTPortEdit)) {
        warn(tr("Rig PTT port must be a valid COM port.<br>For Windows use COMxx, for unix-like OS use a path to "
                "device"));
        return;
    }

    // Two TX range checks. For example, a min of 0 and a max of 0 fails the first, and a min of 14
    // with a max of 14 fails the second, because the max must be above the min.
    if (ui->rigTXFreqMaxSpinBox->value() == 0.0) {
        QMessageBox::critical(nullptr, tr("Tuvo Error"), tr("<b>TX Range</b>: Max Frequency must not be 0."));
        return;
    }

    if (ui->rigTXFreqMaxSpinBox->value() <= ui->rigTXFreqMinSpinBox->value()) {
        QMessageBox::critical(nullptr, tr("Tuvo Error"),
                              tr("<b>TX Range</b>: Max Frequency must not be under Min Frequency."));
        return;
    }

    // Once every check has passed, the button returns to Add before the profile is built.
    if (ui->rigAddProfileButton->text() == tr("Modify"))
        ui->rigAddProfileButton->setText(tr("Add"));

    RigProfile profile;
    profile.profile_name = ui->rigProfileNameEdit->text();
    profile.driver = ui->rigInterfaceCombo->currentData().toInt();
    profile.model = ui->rigModelSelect->currentData(Qt::UserRole).toInt();
    profile.txfreq_start = float(ui->rigTXFreqMinSpinBox->value());
    profile.txfreq_end = float(ui->rigTXFreqMaxSpinBox->value());

    // Only the fields of the page in use are taken; the rest keep the RigProfile defaults, so an
    // Omnirig profile carries neither host nor serial settings.
    if (ui->rigStackedWidget->currentIndex() == rigPortNetworkIndex) {
        profile.hostname = ui->rigHostNameEdit->text();
        profile.netport = quint16(ui->rigNetPortSpin->value());
    }

    if (serialPage) {
        profile.port_pathname = ui->rigPortEdit->text();
        profile.baudrate = ui->rigBaudSelect->currentText().toUInt();
        profile.databits = quint8(ui->rigDataBitsSelect->currentText().toUInt());
        // Stop bits are read from the combo text, so "1.5" becomes 1.5.
        profile.stopbits = ui->rigStopBitsSelect->currentText().toFloat();
        profile.flowcontrol = ui->rigFlowControlSelect->currentData().toString();
        profile.parity = ui->rigParitySelect->currentData().toString();
        profile.ptt_type = ui->rigPTTTypeCombo->currentData().toString();
        profile.ptt_port_pathname = ui->rigPTTPortEdit->text();
        profile.rts = ui->rigRTSCombo->currentData().toString();
        profile.dtr = ui->rigDTRCombo->currentData().toString();
        profile.civaddr = qint16(ui->rigCIVAddrSpinBox->value());
    }

    // A disabled interval, which means a model that needs no polling, keeps the profile's default.
    if (ui->rigPollIntervalSpinBox->isEnabled())
        profile.pollinterval = quint32(ui->rigPollIntervalSpinBox->value());

    profile.rit_offset = ui->rigRXOffsetSpinBox->value();
    profile.xit_offset = ui->rigTXOffsetSpinBox->value();
    profile.default_pwr = ui->rigPWRDefaultSpinBox->value();
    profile.assigned_cw_key = ui->rigAssignedCWKeyCombo->currentText();
    profile.get_freq = ui->rigGetFreqCheckBox->isChecked();
    profile.get_mode = ui->rigGetModeCheckBox->isChecked();
    profile.get_vfo = ui->rigGetVFOCheckBox->isChecked();
    profile.get_pwr = ui->rigGetPWRCheckBox->isChecked();
    profile.get_rit = ui->rigGetRITCheckBox->isChecked();
    profile.get_xit = ui->rigGetXITCheckBox->isChecked();
    profile.get_ptt = ui->rigGetPTTStateCheckBox->isChecked();
    profile.qsy_wiping = ui->rigQSYWipingCheckBox->isChecked();
    profile.get_key_speed = ui->rigGetKeySpeedCheckBox->isChecked();
    profile.key_speed_sync = ui->rigKeySpeedSyncCheckBox->isChecked();
    profile.dxspot2rig = ui->rigDXSpots2RigCheckBox->isChecked();
    profile.get_split = ui->rigGetSplitCheckBox->isChecked();
    profile.share_rigctld = ui->rigShareCheckBox->isChecked();
    profile.rigctld_port = quint16(ui->rigSharePortSpinBox->value());
    profile.rigctld_path = rigctldPath;
    profile.rigctld_args = rigctldArgs;

    // Stored under the typed name, which is the manager's key. The list is then rebuilt from the
    // manager and the form is cleared.
    rigProfManager->addProfile(profile.profile_name, profile);
    refreshRigProfilesView();
    clearForm();
}

void RigSettingsPage::doubleClickRigProfile(const QModelIndex &index)
{
    qCDebug(lcParams) << index.row();

    // The row's text is the profile name, which is the manager's key.
    const RigProfile profile = rigProfManager->getProfile(index.data(Qt::DisplayRole).toString());

    ui->rigProfileNameEdit->setText(profile.profile_name);
    // The driver is set first because rigInterfaceChanged rebuilds the model and PTT type lists
    // for a driver, and the model and PTT type are looked up in those lists below.
    ui->rigInterfaceCombo->setCurrentIndex(ui->rigInterfaceCombo->findData(profile.driver));
    ui->rigModelSelect->setCurrentIndex(ui->rigModelSelect->findData(profile.model, Qt::UserRole));

    switch (profile.getPortType()) {
    case RigProfile::SERIAL_ATTACHED:
        ui->rigPortTypeCombo->setCurrentIndex(rigPortSerialIndex);
        break;
    case RigProfile::NETWORK_ATTACHED:
        ui->rigPortTypeCombo->setCurrentIndex(rigPortNetworkIndex);
        break;
    case RigProfile::SPECIAL_OMNIRIG_ATTACHED:
        ui->rigPortTypeCombo->setCurrentIndex(rigPortOmnirigIndex);
        break;
    // An unknown port type falls back to Serial.
    default:
        qCWarning(lcRuntime) << "cannot set correct Rig Port - unsupported" << profile.getPortType();
        ui->rigPortTypeCombo->setCurrentIndex(rigPortSerialIndex);
    }

    // The texts are set after the port type, because rigPortTypeChanged and rigStackWidgetChanged
    // clear these fields.
    ui->rigPortEdit->setText(profile.port_pathname);
    ui->rigHostNameEdit->setText(profile.hostname);
    ui->rigNetPortSpin->setValue(profile.netport);
    ui->rigBaudSelect->setCurrentText(QString::number(profile.baudrate));
    ui->rigDataBitsSelect->setCurrentText(QString::number(profile.databits));
    // comboNumberText gives the combo's own spelling, for example stop bits of 1.0 as "1".
    ui->rigStopBitsSelect->setCurrentText(comboNumberText(profile.stopbits));
    ui->rigPollIntervalSpinBox->setValue(int(profile.pollinterval));
    ui->rigTXFreqMinSpinBox->setValue(profile.txfreq_start);
    ui->rigTXFreqMaxSpinBox->setValue(profile.txfreq_end);
    ui->rigPWRDefaultSpinBox->setValue(profile.default_pwr);
    ui->rigAssignedCWKeyCombo->setCurrentText(profile.assigned_cw_key);
    ui->rigGetFreqCheckBox->setChecked(profile.get_freq);
    ui->rigGetModeCheckBox->setChecked(profile.get_mode);
    ui->rigGetVFOCheckBox->setChecked(profile.get_vfo);
    ui->rigGetPWRCheckBox->setChecked(profile.get_pwr);
    ui->rigGetRITCheckBox->setChecked(profile.get_rit);
    ui->rigGetXITCheckBox->setChecked(profile.get_xit);
    ui->rigGetPTTStateCheckBox->setChecked(profile.get_ptt);
    ui->rigQSYWipingCheckBox->setChecked(profile.qsy_wiping);
    ui->rigGetKeySpeedCheckBox->setChecked(profile.get_key_speed);
    ui->rigKeySpeedSyncCheckBox->setChecked(profile.key_speed_sync);
    ui->rigDXSpots2RigCheckBox->setChecked(profile.dxspot2rig);
    ui->rigGetSplitCheckBox->setChecked(profile.get_split);
    ui->rigRXOffsetSpinBox->setValue(profile.rit_offset);
    ui->rigTXOffsetSpinBox->setValue(profile.xit_offset);
    // Stored flow control and parity are matched in lower case and fall back to row 0, None and
    // No. PTT type, RTS and DTR fall back to row 1, so an unknown RTS shows High.
    ui->rigFlowControlSelect->setCurrentIndex(rowWithData(ui->rigFlowControlSelect, profile.flowcontrol.toLower(), 0));
    ui->rigParitySelect->setCurrentIndex(rowWithData(ui->rigParitySelect, profile.parity.toLower(), 0));
    ui->rigPTTTypeCombo->setCurrentIndex(rowWithData(ui->rigPTTTypeCombo, profile.ptt_type, 1));
    ui->rigPTTPortEdit->setText(profile.ptt_port_pathname);
    ui->rigRTSCombo->setCurrentIndex(rowWithData(ui->rigRTSCombo, profile.rts, 1));
    ui->rigDTRCombo->setCurrentIndex(rowWithData(ui->rigDTRCombo, profile.dtr, 1));
    // Any negative stored address shows as -1.
    ui->rigCIVAddrSpinBox->setValue(profile.civaddr < 0 ? -1 : profile.civaddr);
    ui->rigShareCheckBox->setChecked(profile.share_rigctld);
    ui->rigSharePortSpinBox->setValue(profile.rigctld_port);
    rigctldPath = profile.rigctld_path;
    rigctldArgs = profile.rigctld_args;

    // A stored tick that the rig cannot support is cleared again.
    setUIBasedOnRigCaps(Rig::instance()->getRigCaps(Rig::DriverID(profile.driver), profile.model));
    // Runs after the share box is ticked from the profile, so a share that is not possible is
    // unticked again.
    updateRigShareEnabled();

    // Modify marks the form as holding a loaded profile, and validate() refuses to save while it
    // is unconfirmed.
    ui->rigAddProfileButton->setText(tr("Modify"));
}

void RigSettingsPage::clearForm()
{
    TUVO_TRACE_ENTRY;

    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{ui->rigProfileNameEdit, ui->rigPortEdit,
                                                              ui->rigHostNameEdit, ui->rigPTTPortEdit})
        edit->setPlaceholderText(QString());
    ui->rigProfileNameEdit->clear();

    // Both TX limits go to 0, so add() refuses until a maximum is entered.
    ui->rigTXFreqMinSpinBox->setValue(0);
    ui->rigTXFreqMaxSpinBox->setValue(0);
    ui->rigPWRDefaultSpinBox->setValue(100);
    ui->rigAssignedCWKeyCombo->setCurrentIndex(0);
    ui->rigPollIntervalSpinBox->setValue(500);
    ui->rigPortEdit->clear();
    ui->rigHostNameEdit->clear();
    ui->rigNetPortSpin->setValue(rigDefaultNetPort);
    for (QComboBox *combo : {ui->rigBaudSelect, ui->rigDataBitsSelect, ui->rigStopBitsSelect,
                             ui->rigFlowControlSelect, ui->rigDTRCombo, ui->rigRTSCombo, ui->rigParitySelect})
        combo->setCurrentIndex(0);

    ui->rigGetFreqCheckBox->setChecked(true);
    ui->rigGetModeCheckBox->setChecked(true);
    ui->rigGetVFOCheckBox->setChecked(true);
    ui->rigGetPWRCheckBox->setChecked(true);
    ui->rigGetRITCheckBox->setChecked(false);
    ui->rigGetXITCheckBox->setChecked(false);
    ui->rigRXOffsetSpinBox->setValue(0);
    ui->rigTXOffsetSpinBox->setValue(0);
    ui->rigGetPTTStateCheckBox->setChecked(false);
    ui->rigQSYWipingCheckBox->setChecked(true);
    ui->rigGetKeySpeedCheckBox->setChecked(true);
    ui->rigKeySpeedSyncCheckBox->setChecked(false);
    ui->rigDXSpots2RigCheckBox->setChecked(false);

    ui->rigAddProfileButton->setText(tr("Add"));
    ui->rigPTTPortEdit->clear();
    ui->rigCIVAddrSpinBox->setValue(-1);
    ui->rigGetSplitCheckBox->setChecked(false);
    ui->rigShareCheckBox->setChecked(false);
    ui->rigSharePortSpinBox->setValue(rigDefaultNetPort);
    rigctldPath.clear();
    rigctldArgs.clear();

    // Runs after the boxes are set, because rigChanged puts the model's feature defaults and caps
    // over the ticks above and reloads the key list.
    rigChanged(ui->rigModelSelect->currentIndex());
    // Unticks sharing where it is not possible and locks its port and button.
    updateRigShareEnabled();
}

void RigSettingsPage::delRigProfile()
{
    TUVO_TRACE_ENTRY;

    // The selected rows leave both the list and the manager, and the form is cleared whatever was
    // loaded in it.
    removeSelected(ui->rigProfilesListView, [this](const QString &name) { rigProfManager->removeProfile(name); });
    clearForm();
}

void RigSettingsPage::refreshRigProfilesView()
{
    // The names come from the manager, so the list shows its current profiles.
    setViewNames(ui->rigProfilesListView, rigProfManager->profileNameList());
}
