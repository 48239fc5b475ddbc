/*
 * Edits rotator profiles: name, driver and model, and either a serial port with its line settings
 * or a network host and port, kept in RotProfilesManager. setup() fills the driver combo from the
 * Rotator's driver list and gives the model combo a RotTypeModel. A driver change reselects the
 * model list; a model change reads that model's capabilities to lock the port type to network or
 * to preset data and stop bits. Changing the port type swaps the stacked widget and clears the
 * other side's fields. add() stores only the fields of the side shown; a double-click loads a
 * profile and turns Add into Modify.
 */
#include "ui/settings/rotatorsettingspage.h"
#include "ui_settingsdialog.h"

#include <QStringListModel>

#include "core/debuglog.h"
#include "data/rotprofile.h"
#include "rotator/drivers/rotcaps.h"
#include "rotator/rotator.h"
#include "ui/component/serialportvalidator.h"
#include "ui/rottypemodel.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// Rows of rotPortTypeCombo and pages of rotStackedWidget share these numbers, serial first.
constexpr int rotPortSerialIndex = 0;
constexpr int rotPortNetworkIndex = 1;
// Default network ports: rotHamlibNetPort for the Hamlib driver, rotOtherNetPort for any other;
// rotPortTypeChanged() puts the Hamlib one whenever the port type turns to network.
constexpr int rotHamlibNetPort = 4533;
constexpr int rotOtherNetPort = 12000;

} // namespace

RotatorSettingsPage::RotatorSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog)
    : ProfileSettingsPage(ui, dialog, ui->rotsTab, RotProfilesManager::instance(), tr("rotator"),
                          ui->rotAddProfileButton, ui->rotProfileNameEdit)
    , rotProfManager(RotProfilesManager::instance())
{
}

RotatorSettingsPage::~RotatorSettingsPage() = default;

bool RotatorSettingsPage::filled() const
{
    // Only the text fields count; the combos and the network port spin always hold a value.
    return anyText({ui->rotProfileNameEdit, ui->rotPortEdit, ui->rotHostNameEdit});
}

void RotatorSettingsPage::setup()
{
    TUVO_TRACE_ENTRY;

    ui->rotPortEdit->setValidator(new SerialPortValidator(ui->rotPortEdit));
    ui->rotModelSelect->setModel(new RotTypeModel(ui->rotModelSelect));
    ui->rotProfilesListView->setModel(new QStringListModel(ui->rotProfilesListView));
    // Each driver id rides as its item's data; add() and the caps lookups read it back with
    // currentData().
    const QList<QPair<int, QString>> rotDrivers = Rotator::instance()->getDriverList();
    for (const auto &[id, name] : rotDrivers)
        ui->rotInterfaceCombo->addItem(name, id);
    fillFlowControlCombo(ui->rotFlowControlSelect);
    fillParityCombo(ui->rotParitySelect);
}

void RotatorSettingsPage::read()
{
    if (!ui->rotProfilesListView->model())
        return;
    refreshRotProfilesView();
}

void RotatorSettingsPage::rotInterfaceChanged(int index)
{
    qCDebug(lcParams) << index;

    // Before setup() the combo has no RotTypeModel, so a driver change fired while the form is
    // built does nothing.
    auto *typeModel = qobject_cast<RotTypeModel *>(ui->rotModelSelect->model());
    if (!typeModel)
        return;

    const int driverId = ui->rotInterfaceCombo->currentData().toInt();
    const bool hamlib = driverId == Rotator::HAMLIB_DRIVER;
    // If the combo keeps its row after select() resets the list, no index change fires and
    // rotChanged() does not run; the counter stays the same, and the call below runs it by hand.
    // Example: row 0 before and after a driver switch leaves the counter unchanged, so
    // rotChanged(0) runs once.
    const int modelChangesBefore = rotModelChanges;
    typeModel->select(driverId);
    // For Hamlib the row whose data is 1 is chosen, with row 0 when no row has it; any other
    // driver takes row 0.
    ui->rotModelSelect->setCurrentIndex(hamlib ? rowWithData(ui->rotModelSelect, 1, 0) : 0);
    if (rotModelChanges == modelChangesBefore)
        rotChanged(ui->rotModelSelect->currentIndex());
    ui->rotNetPortSpin->setValue(hamlib ? rotHamlibNetPort : rotOtherNetPort);
}

void RotatorSettingsPage::rotChanged(int index)
{
    qCDebug(lcParams) << index;

    // Bumped first, so rotInterfaceChanged() can tell that this ran.
    ++rotModelChanges;
    // The capabilities come from the driver and model chosen in the two combos; index is only
    // logged.
    const RotCaps caps = Rotator::instance()->getRotCaps(
        Rotator::DriverID(ui->rotInterfaceCombo->currentData().toInt()), ui->rotModelSelect->currentData().toInt());

    // A model that is not network-only keeps the port type the operator had.
    if (caps.isNetworkOnly) {
        ui->rotPortTypeCombo->setCurrentIndex(rotPortNetworkIndex);
        ui->rotPortTypeCombo->setEnabled(false);
    } else {
        ui->rotPortTypeCombo->setEnabled(true);
    }

    // Data and stop bits are preset from the model only while the port is serial; a network port
    // leaves them as they are.
    if (ui->rotPortTypeCombo->currentIndex() == rotPortSerialIndex) {
        ui->rotDataBitsSelect->setCurrentText(QString::number(caps.serialDataBits));
        ui->rotStopBitsSelect->setCurrentText(QString::number(caps.serialStopBits));
    }
}

void RotatorSettingsPage::rotPortTypeChanged(int index)
{
    qCDebug(lcParams) << index;

    // index is a row of rotPortTypeCombo; the stacked widget moves to the page with the same
    // number.
    switch (index) {
    case rotPortSerialIndex: {
        const RotCaps caps = Rotator::instance()->getRotCaps(
            Rotator::DriverID(ui->rotInterfaceCombo->currentData().toInt()), ui->rotModelSelect->currentData().toInt());
        ui->rotStackedWidget->setCurrentIndex(rotPortSerialIndex);
        ui->rotDataBitsSelect->setCurrentText(QString::number(caps.serialDataBits));
        ui->rotStopBitsSelect->setCurrentText(QString::number(caps.serialStopBits));
        // Clearing the other side's field keeps filled() from seeing a stale host.
        ui->rotHostNameEdit->clear();
        break;
    }
    case rotPortNetworkIndex:
        ui->rotStackedWidget->setCurrentIndex(rotPortNetworkIndex);
        ui->rotPortEdit->clear();
        // The network side always gets the Hamlib port here, whatever the driver.
        ui->rotNetPortSpin->setValue(rotHamlibNetPort);
        break;
    default:
        qCWarning(lcRuntime) << "Unsupported Rot Port" << index;
    }
}

void RotatorSettingsPage::rotStackWidgetChanged(int index)
{
    qCDebug(lcParams) << index;

    // Any page switch empties both the serial port and the host name, including the field on the
    // page just shown.
    ui->rotPortEdit->clear();
    ui->rotHostNameEdit->clear();
}

void RotatorSettingsPage::add()
{
    TUVO_TRACE_ENTRY;

    if (refuseEmpty({{ui->rotProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;
    // The network port is checked only while the network page is shown, so a serial profile is
    // never refused over it.
    if (refuseOutOfRange({{ui->rotNetPortSpin, tr("Rotator Port"),
                           ui->rotStackedWidget->currentIndex() == rotPortNetworkIndex}}))
        return;

    // On a refused serial port nothing is stored and the form stays as it is.
    if (portRefused(ui->rotPortEdit)) {
        warn(tr("Rotator port must be a valid COM port.<br>For Windows use COMxx, for unix-like OS use a path to "
                "device"));
        return;
    }

    if (ui->rotAddProfileButton->text() == tr("Modify"))
        ui->rotAddProfileButton->setText(tr("Add"));

    RotProfile profile;
    profile.profile_name = ui->rotProfileNameEdit->text();
    profile.driver = ui->rotInterfaceCombo->currentData().toInt();
    // The model id is the model row's UserRole data, the same role doubleClickRotProfile() looks
    // it up by.
    profile.model = ui->rotModelSelect->currentData(Qt::UserRole).toInt();

    // Only the fields of the shown page are written; the others keep RotProfile's defaults.
    if (ui->rotStackedWidget->currentIndex() == rotPortNetworkIndex) {
        profile.hostname = ui->rotHostNameEdit->text();
        profile.netport = quint16(ui->rotNetPortSpin->value());
    }

    if (ui->rotStackedWidget->currentIndex() == rotPortSerialIndex) {
        profile.port_pathname = ui->rotPortEdit->text();
        profile.baudrate = ui->rotBaudSelect->currentText().toUInt();
        profile.databits = quint8(ui->rotDataBitsSelect->currentText().toUInt());
        // Stop bits parse as float, so a text like 1.5 keeps its fraction; comboNumberText() turns
        // it back into combo text on load.
        profile.stopbits = ui->rotStopBitsSelect->currentText().toFloat();
        profile.flowcontrol = ui->rotFlowControlSelect->currentData().toString();
        profile.parity = ui->rotParitySelect->currentData().toString();
    }

    rotProfManager->addProfile(profile.profile_name, profile);
    refreshRotProfilesView();
    clearForm();
}

void RotatorSettingsPage::doubleClickRotProfile(const QModelIndex &index)
{
    qCDebug(lcParams) << index.row();

    const RotProfile profile = rotProfManager->getProfile(index.data(Qt::DisplayRole).toString());

    ui->rotProfileNameEdit->setText(profile.profile_name);
    // Driver before model, so the model row is sought in that driver's list; port type before the
    // fields, so any clearing the port-type and page handlers do comes before the fields are
    // filled.
    ui->rotInterfaceCombo->setCurrentIndex(ui->rotInterfaceCombo->findData(profile.driver));
    ui->rotPortTypeCombo->setCurrentIndex(profile.getPortType() == RotProfile::NETWORK_ATTACHED ? rotPortNetworkIndex
                                                                                              : rotPortSerialIndex);
    ui->rotModelSelect->setCurrentIndex(ui->rotModelSelect->findData(profile.model, Qt::UserRole));

    ui->rotPortEdit->setText(profile.port_pathname);
    ui->rotHostNameEdit->setText(profile.hostname);
    ui->rotNetPortSpin->setValue(profile.netport);
    ui->rotBaudSelect->setCurrentText(QString::number(profile.baudrate));
    ui->rotDataBitsSelect->setCurrentText(QString::number(profile.databits));
    ui->rotStopBitsSelect->setCurrentText(comboNumberText(profile.stopbits));
    // Stored flow control and parity are matched lowercased against the combo data, with row 0
    // when none matches.
    ui->rotFlowControlSelect->setCurrentIndex(rowWithData(ui->rotFlowControlSelect, profile.flowcontrol.toLower(), 0));
    ui->rotParitySelect->setCurrentIndex(rowWithData(ui->rotParitySelect, profile.parity.toLower(), 0));

    ui->rotAddProfileButton->setText(tr("Modify"));
}

void RotatorSettingsPage::clearForm()
{
    TUVO_TRACE_ENTRY;

    // Placeholders are dropped too, removing the mark refuseEmpty() leaves.
    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{ui->rotProfileNameEdit, ui->rotPortEdit, ui->rotHostNameEdit}) {
        edit->setPlaceholderText(QString());
        edit->clear();
    }
    for (QComboBox *combo : {ui->rotBaudSelect, ui->rotDataBitsSelect, ui->rotStopBitsSelect,
                             ui->rotFlowControlSelect, ui->rotParitySelect})
        combo->setCurrentIndex(0);
    // Rerunning the driver change resets the model, its capabilities and the network port for the
    // driver still chosen.
    rotInterfaceChanged(ui->rotInterfaceCombo->currentIndex());
    ui->rotAddProfileButton->setText(tr("Add"));
}

void RotatorSettingsPage::delRotProfile()
{
    TUVO_TRACE_ENTRY;

    removeSelected(ui->rotProfilesListView, [this](const QString &name) { rotProfManager->removeProfile(name); });
    // Clearing after removal keeps a deleted profile from staying in the form in Modify mode.
    clearForm();
}

void RotatorSettingsPage::refreshRotProfilesView()
{
    setViewNames(ui->rotProfilesListView, rotProfManager->profileNameList());
}
