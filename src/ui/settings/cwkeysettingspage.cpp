/*
 * Edits CW keyer profiles on top of ProfileSettingsPage. setup() fills the keyer model, key mode
 * and sidetone combos and selects their defaults, and read() lists the stored profile names once
 * setup() has run. cwKeyChanged() switches between the serial and network pages and enables only
 * the fields a keyer type uses. add() then stores just those fields under the typed name. A
 * double-click loads a profile into the form and turns Add into Modify. Changes to Morse over CAT
 * and deletes are checked against the rig profiles that name the keyer, and every store or delete
 * refreshes the rig page's keyer combo.
 */
#include "ui/settings/cwkeysettingspage.h"
#include "ui_settingsdialog.h"

#include <algorithm>

#include <QStringListModel>

#include "core/debuglog.h"
#include "cwkey/drivers/cwwinkey.h"
#include "data/cwkeyprofile.h"
#include "data/rigprofile.h"
#include "rig/rig.h"
#include "rig/rigcaps.h"
#include "ui/component/serialportvalidator.h"
#include "ui/settings/rigsettingspage.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// Page indices of cwStackedWidget: the serial page is 0 and the network page is 1.
constexpr int cwSerialPageIndex = 0;
constexpr int cwNetworkPageIndex = 1;
// Speed set on every type change and by clearForm().
constexpr int cwDefaultSpeedWPM = 20;
// Network port for CWDaemon, also the form's default after clearForm().
constexpr int cwDaemonNetPort = 6789;
constexpr int cwFldigiNetPort = 7362;
// Selected with findData, so it must be one of the WinKey sidetone values. Otherwise the combo is
// left with no current item.
constexpr int cwDefaultSidetoneHz = 800;

} // namespace

CWKeySettingsPage::CWKeySettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, RigSettingsPage &rigPage)
    : ProfileSettingsPage(ui, dialog, ui->cwTab, CWKeyProfilesManager::instance(), tr("CW keyer"),
                          ui->cwAddProfileButton, ui->cwProfileNameEdit)
    , cwKeyProfManager(CWKeyProfilesManager::instance())
    , rigProfManager(RigProfilesManager::instance())
    , rigPage(rigPage)
{
}

CWKeySettingsPage::~CWKeySettingsPage() = default;

bool CWKeySettingsPage::filled() const
{
    // Only the name, port and host edits count. Combos, spins and checkboxes never make the form
    // filled.
    return anyText({ui->cwProfileNameEdit, ui->cwPortEdit, ui->cwHostNameEdit});
}

void CWKeySettingsPage::setup()
{
    TUVO_TRACE_ENTRY;

    // The validator is parented to the edit and is deleted with it.
    ui->cwPortEdit->setValidator(new SerialPortValidator(ui->cwPortEdit));
    // The view owns its model. read() checks for this model to tell that setup() has run.
    ui->cwProfilesListView->setModel(new QStringListModel(ui->cwProfilesListView));
    ui->cwModelSelect->addItem(tr("Dummy"), CWKey::DUMMY_KEYER);
    ui->cwModelSelect->addItem(tr("Morse Over CAT"), CWKey::MORSEOVERCAT_KEYER);
    ui->cwModelSelect->addItem(tr("WinKey"), CWKey::WINKEY_KEYER);
    ui->cwModelSelect->addItem(tr("CWDaemon"), CWKey::CWDAEMON_KEYER);
    ui->cwModelSelect->addItem(tr("FLDigi"), CWKey::FLDIGI_KEYER);
    // The data are type IDs, so Dummy is chosen as the default whatever the item order.
    ui->cwModelSelect->setCurrentIndex(ui->cwModelSelect->findData(CWKey::DUMMY_KEYER));
    ui->cwKeyModeSelect->addItem(tr("Single Paddle"), CWKey::SINGLE_PADDLE);
    ui->cwKeyModeSelect->addItem(tr("IAMBIC A"), CWKey::IAMBIC_A);
    ui->cwKeyModeSelect->addItem(tr("IAMBIC B"), CWKey::IAMBIC_B);
    ui->cwKeyModeSelect->addItem(tr("Ultimate"), CWKey::ULTIMATE);
    ui->cwKeyModeSelect->setCurrentIndex(ui->cwKeyModeSelect->findData(CWKey::IAMBIC_B));
    // Each entry is a label and a frequency in Hz. The Hz value is the item data that add()
    // stores.
    const QList<QPair<QString, qint32>> sidetones = CWWinKey::getSidetoneFrequencyList();
    for (const auto &[label, hz] : sidetones)
        ui->cwSidetoneFreqCombo->addItem(label, hz);
    ui->cwSidetoneFreqCombo->setCurrentIndex(ui->cwSidetoneFreqCombo->findData(cwDefaultSidetoneHz));
}

void CWKeySettingsPage::read()
{
    // Before setup() there is no model to fill.
    if (!ui->cwProfilesListView->model())
        return;
    refreshCWKeyProfilesView();
}

void CWKeySettingsPage::cwKeyChanged(int index)
{
    qCDebug(lcParams) << index;

    const CWKey::CWKeyTypeID type = CWKey::intToTypeID(ui->cwModelSelect->currentData().toInt());

    // The speed resets to 20 WPM on every type change; FLDigi then overwrites it with 0.
    ui->cwDefaulSpeed->setValue(cwDefaultSpeedWPM);
    ui->cwStackedWidget->setCurrentIndex(CWKey::isNetworkKey(type) ? cwNetworkPageIndex : cwSerialPageIndex);

    // Which fields the keyer type uses.
    struct Fields
    {
        bool serial;
        bool keyMode;
        bool speed;
        bool swapPaddles;
        bool paddleOnlySidetone;
        bool sidetone;
    };
    // The default enables only speed, and Morse over CAT keeps it as is. Each case below switches
    // more fields on.
    Fields fields{false, false, true, false, false, false};
    switch (type) {
    case CWKey::DUMMY_KEYER:
        fields = {true, true, true, true, false, false};
        // The baud is chosen by its text, so "115200" and "1200" must be items of cwBaudSelect for
        // a default to take effect.
        ui->cwBaudSelect->setCurrentText(QStringLiteral("115200"));
        break;
    case CWKey::WINKEY_KEYER:
        fields = {true, true, true, true, true, true};
        ui->cwBaudSelect->setCurrentText(QStringLiteral("1200"));
        break;
    case CWKey::MORSEOVERCAT_KEYER:
        break;
    case CWKey::CWDAEMON_KEYER:
        fields.sidetone = true;
        ui->cwNetPortSpin->setValue(cwDaemonNetPort);
        break;
    case CWKey::FLDIGI_KEYER:
        // fldigi keys at its own speed: 0 shows "N/A".
        fields.speed = false;
        ui->cwDefaulSpeed->setValue(0);
        ui->cwNetPortSpin->setValue(cwFldigiNetPort);
        break;
    }

    // A type without a serial port leaves no stale path in the greyed edit.
    if (!fields.serial)
        ui->cwPortEdit->clear();
    ui->cwBaudSelect->setEnabled(fields.serial);
    ui->cwPortEdit->setEnabled(fields.serial);
    ui->cwKeyModeSelect->setEnabled(fields.keyMode);
    ui->cwDefaulSpeed->setEnabled(fields.speed);
    ui->cwSwapPaddlesCheckbox->setEnabled(fields.swapPaddles);
    ui->cwPaddleOnlySidetoneCheckbox->setEnabled(fields.paddleOnlySidetone);
    ui->cwSidetoneFreqCombo->setEnabled(fields.sidetone);
}

void CWKeySettingsPage::cwModeChanged(int index)
{
    qCDebug(lcParams) << index;

    // A single paddle has nothing to swap.
    const bool winKey = CWKey::intToTypeID(ui->cwModelSelect->currentData().toInt()) == CWKey::WINKEY_KEYER;
    const bool singlePaddle = CWKey::intToModeID(ui->cwKeyModeSelect->currentData().toInt()) == CWKey::SINGLE_PADDLE;
    // Example: WinKey with IAMBIC B enables the box; WinKey with Single Paddle, or any other
    // keyer, greys it.
    ui->cwSwapPaddlesCheckbox->setEnabled(winKey && !singlePaddle);
}

void CWKeySettingsPage::cwKeyStackWidgetChanged(int index)
{
    qCDebug(lcParams) << index;

    // Both edits are emptied on every page switch, so text typed on the page left behind does not
    // reappear.
    ui->cwPortEdit->clear();
    ui->cwHostNameEdit->clear();
}

// The name must match assigned_cw_key exactly, case included.
QStringList CWKeySettingsPage::rigProfilesUsingCWKey(const QString &keyName) const
{
    QStringList users;
    const QStringList rigNames = rigProfManager->profileNameList();
    for (const QString &rigName : rigNames) {
        qCDebug(lcRuntime) << "Checking Rig Profile" << rigName;
        if (rigProfManager->getProfile(rigName).assigned_cw_key == keyName)
            users << rigName;
    }
    return users;
}

void CWKeySettingsPage::add()
{
    TUVO_TRACE_ENTRY;

    // The refuse helpers return true once they have warned, and the profile is then not saved.
    if (refuseEmpty({{ui->cwProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;
    // Each range check applies only when its flag is true: the net port on the network page, the
    // speed while its spin is enabled. FLDigi's 0 speed is therefore never checked.
    if (refuseOutOfRange({{ui->cwNetPortSpin, tr("CW Keyer Port"),
                           ui->cwStackedWidget->currentIndex() == cwNetworkPageIndex},
                          {ui->cwDefaulSpeed, tr("Default Speed"), ui->cwDefaulSpeed->isEnabled()}}))
        return;

    if (portRefused(ui->cwPortEdit)) {
        warn(tr("CW Keyer port must be a valid COM port.<br>For Windows use COMxx, for unix-like OS use a path to "
                "device"));
        return;
    }

    CWKeyProfile profile;
    profile.profile_name = ui->cwProfileNameEdit->text();
    profile.model = CWKey::intToTypeID(ui->cwModelSelect->currentData().toInt());
    profile.default_speed = ui->cwDefaulSpeed->value();
    profile.key_mode = CWKey::intToModeID(ui->cwKeyModeSelect->currentData().toInt());
    const bool networkPage = ui->cwStackedWidget->currentIndex() == cwNetworkPageIndex;
    // Only the current page's fields are kept. Example: a CWDaemon profile stores an empty port,
    // baud 0 and the host and net port typed.
    profile.port_pathname = networkPage ? QString() : ui->cwPortEdit->text();
    // Baud text that is not a number converts to 0.
    profile.baudrate = networkPage ? 0 : ui->cwBaudSelect->currentText().toUInt();
    profile.hostname = networkPage ? ui->cwHostNameEdit->text() : QString();
    profile.netport = networkPage ? quint16(ui->cwNetPortSpin->value()) : 0;
    const bool winKey = profile.model == CWKey::WINKEY_KEYER;
    // WinKey is checked again here, because cwKeyChanged() also enables the swap box for Dummy.
    profile.paddle_swap = winKey && profile.key_mode != CWKey::SINGLE_PADDLE && ui->cwSwapPaddlesCheckbox->isEnabled()
                          && ui->cwSwapPaddlesCheckbox->isChecked();
    profile.paddle_only_sidetone = winKey && ui->cwPaddleOnlySidetoneCheckbox->isEnabled()
                                   && ui->cwPaddleOnlySidetoneCheckbox->isChecked();
    // Only WinKey and CWDaemon take the chosen sidetone. Every other keyer stores 800 Hz.
    profile.sidetone_frequency = winKey || profile.model == CWKey::CWDAEMON_KEYER
                                     ? ui->cwSidetoneFreqCombo->currentData().toInt()
                                     : cwDefaultSidetoneHz;

    // A rig that uses this key must be able to send the Morse itself.
    if (profile.model == CWKey::MORSEOVERCAT_KEYER) {
        // The check uses the typed name, so a new name with no rig assigned to it always passes.
        QStringList refusingRigs;
        const QStringList users = rigProfilesUsingCWKey(profile.profile_name);
        for (const QString &rigName : users) {
            const RigProfile rig = rigProfManager->getProfile(rigName);
            if (Rig::instance()->getRigCaps(Rig::DriverID(rig.driver), rig.model).canSendMorse) {
                qCDebug(lcRuntime) << rigName + QStringLiteral(" has morse support - OK");
            } else {
                qCDebug(lcRuntime) << QStringLiteral("no morse support for ") + rigName + QStringLiteral(" - must not change");
                refusingRigs << rigName;
            }
        }
        // One refusing rig abandons the whole save, and the form stays as it was.
        if (!refusingRigs.isEmpty()) {
            warn(tr("Cannot change the CW Keyer Model to <b>Morse over CAT</b><br>No Morse over CAT support for "
                    "Rig(s) <b>%1</b>")
                     .arg(refusingRigs.join(QStringLiteral(", "))));
            return;
        }
    }

    if (ui->cwAddProfileButton->text() == tr("Modify"))
        ui->cwAddProfileButton->setText(tr("Add"));

    // The view, the form and then the rig page's keyer combo are refreshed, so the rig page sees
    // the stored name.
    cwKeyProfManager->addProfile(profile.profile_name, profile);
    refreshCWKeyProfilesView();
    clearForm();
    rigPage.refreshRigAssignedCWKeyCombo();
}

void CWKeySettingsPage::doubleClickCWKeyProfile(const QModelIndex &index)
{
    qCDebug(lcParams) << index.row();

    // The profile is looked up by the row's displayed name.
    const CWKeyProfile profile = cwKeyProfManager->getProfile(index.data(Qt::DisplayRole).toString());

    ui->cwProfileNameEdit->setText(profile.profile_name);
    // The model is set before speed, port, baud and net port, so any defaults a type change
    // applies are overwritten by the profile's values.
    ui->cwModelSelect->setCurrentIndex(ui->cwModelSelect->findData(int(profile.model)));
    ui->cwDefaulSpeed->setValue(profile.default_speed);
    ui->cwKeyModeSelect->setCurrentIndex(ui->cwKeyModeSelect->findData(int(profile.key_mode)));
    ui->cwPortEdit->setText(profile.port_pathname);
    ui->cwBaudSelect->setCurrentText(QString::number(profile.baudrate));
    ui->cwHostNameEdit->setText(profile.hostname);
    ui->cwNetPortSpin->setValue(profile.netport);
    ui->cwSwapPaddlesCheckbox->setChecked(profile.paddle_swap);
    ui->cwPaddleOnlySidetoneCheckbox->setChecked(profile.paddle_only_sidetone);
    // The 800 Hz row is passed as the row to use when the stored frequency has none.
    ui->cwSidetoneFreqCombo->setCurrentIndex(
        rowWithData(ui->cwSidetoneFreqCombo, profile.sidetone_frequency,
                    ui->cwSidetoneFreqCombo->findData(cwDefaultSidetoneHz)));

    ui->cwAddProfileButton->setText(tr("Modify"));
}

void CWKeySettingsPage::clearForm()
{
    TUVO_TRACE_ENTRY;

    ui->cwProfileNameEdit->setPlaceholderText(QString());
    ui->cwProfileNameEdit->clear();
    ui->cwModelSelect->setCurrentIndex(ui->cwModelSelect->findData(CWKey::DUMMY_KEYER));
    ui->cwKeyModeSelect->setCurrentIndex(ui->cwKeyModeSelect->findData(CWKey::IAMBIC_B));
    ui->cwDefaulSpeed->setValue(cwDefaultSpeedWPM);
    ui->cwPortEdit->clear();
    // The baud goes back to the first item, not to a keyer type's default.
    ui->cwBaudSelect->setCurrentIndex(0);
    ui->cwHostNameEdit->clear();
    ui->cwNetPortSpin->setValue(cwDaemonNetPort);
    ui->cwSwapPaddlesCheckbox->setChecked(false);
    ui->cwPaddleOnlySidetoneCheckbox->setChecked(false);
    ui->cwSidetoneFreqCombo->setCurrentIndex(ui->cwSidetoneFreqCombo->findData(cwDefaultSidetoneHz));
    ui->cwAddProfileButton->setText(tr("Add"));
}

void CWKeySettingsPage::delCWKeyProfile()
{
    TUVO_TRACE_ENTRY;

    // One index per selected row, in column 0.
    QModelIndexList selected = ui->cwProfilesListView->selectionModel()->selectedRows(0);
    // From the bottom up, so removing one row does not move the rows still to be looked at.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() > b.row(); });
    QAbstractItemModel *model = ui->cwProfilesListView->model();
    // A keyer named by a rig profile is skipped with a warning. The others are removed from the
    // manager and from the view.
    for (const QModelIndex &index : std::as_const(selected)) {
        const QString name = index.data(Qt::DisplayRole).toString();
        const QStringList users = rigProfilesUsingCWKey(name);
        if (!users.isEmpty()) {
            warn(tr("Cannot delete the CW Keyer Profile<br>The CW Key Profile is used by Rig(s): <b>%1</b>")
                     .arg(users.join(QStringLiteral(", "))));
            continue;
        }
        cwKeyProfManager->removeProfile(name);
        model->removeRow(index.row());
    }
    // The selection and the form are reset even when every row was refused.
    ui->cwProfilesListView->clearSelection();
    clearForm();
    rigPage.refreshRigAssignedCWKeyCombo();
}

void CWKeySettingsPage::refreshCWKeyProfilesView()
{
    setViewNames(ui->cwProfilesListView, cwKeyProfManager->profileNameList());
}
