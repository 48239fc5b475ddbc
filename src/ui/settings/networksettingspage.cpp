/*
 * Fills the Network tab from the stored WSJT-X receiver and notification settings and writes them
 * back. setup() gives the address fields their validators and hides the multicast fields. read()
 * copies the stored values in. validate() runs before write(), and on a refusal it returns a
 * message and brings the tab forward. write() saves the fields in turn and returns false at the
 * first one refused.
 */
#include "ui/settings/networksettingspage.h"
#include "ui_settingsdialog.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "data/hostsportstring.h"
#include "link/networknotification.h"
#include "link/wsjtxudpreceiver.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// An IPv4 multicast address: first octet 224 to 239, no leading zeros.
const QRegularExpression &multicastAddressRegEx()
{
    static const QRegularExpression regEx(
        QStringLiteral("^2(?:2[4-9]|3\\d)(?:\\.(?:25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]\\d?|0)){3}$"));
    return regEx;
}

} // namespace

NetworkSettingsPage::NetworkSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog)
    : SettingsPage(ui, dialog, ui->networkTab)
{
}

NetworkSettingsPage::~NetworkSettingsPage() = default;

void NetworkSettingsPage::setup()
{
    // Parented to the dialog, so the validator lasts as long as the dialog does.
    ui->wsjtMulticastAddressEdit->setValidator(new QRegularExpressionValidator(multicastAddressRegEx(), dialog));

    // The log id field has no validator because write() never stores it.
    const QList<QLineEdit *> hostPortEdits = {ui->wsjtForwardEdit, ui->notifQSOEdit, ui->notifDXSpotsEdit,
                                              ui->notifWSJTXCQSpotsEdit, ui->notifSpotAlertEdit, ui->notifRigEdit};
    for (QLineEdit *edit : hostPortEdits)
        edit->setValidator(new QRegularExpressionValidator(HostsPortString::hostsPortRegEx(), edit));

    joinMulticastChanged(0);
}

void NetworkSettingsPage::read()
{
    ui->wsjtPortSpin->setValue(WsjtxUDPReceiver::getConfigPort());
    ui->wsjtForwardEdit->setText(WsjtxUDPReceiver::getConfigForwardAddresses());
    ui->wsjtMulticastCheckbox->setChecked(WsjtxUDPReceiver::getConfigMulticastJoin());
    ui->wsjtMulticastAddressEdit->setText(WsjtxUDPReceiver::getConfigMulticastAddress());
    // The spin box starts at 1: a stored 0 shows, and is written back, as 1.
    ui->wsjtMulticastTTLSpin->setValue(WsjtxUDPReceiver::getConfigMulticastTTL());
    ui->wsjtColorCqSpotsCheckbox->setChecked(WsjtxUDPReceiver::getConfigOutputColorCQSpot());

    ui->notifLogIDEdit->setText(LogParam::getLogId());
    ui->notifQSOEdit->setText(NetworkNotification::getNotifQSOAdiAddrs());
    ui->notifDXSpotsEdit->setText(NetworkNotification::getNotifDXSpotAddrs());
    ui->notifWSJTXCQSpotsEdit->setText(NetworkNotification::getNotifWSJTXCQSpotAddrs());
    ui->notifSpotAlertEdit->setText(NetworkNotification::getNotifSpotAlertAddrs());
    ui->notifRigEdit->setText(NetworkNotification::getNotifRigStateAddrs());
}

QString NetworkSettingsPage::validate()
{
    // A number out of range is focused; its page comes forward once the refusal is said.
    const QString outOfRange = outOfRangeRefusal(
        {{ui->wsjtPortSpin, tr("WSJT-X Port"), true},
         {ui->wsjtMulticastTTLSpin, tr("Multicast TTL"), ui->wsjtMulticastCheckbox->isChecked()}});
    if (!outOfRange.isEmpty())
        return outOfRange;

    // hasAcceptableInput applies the multicast pattern, so an empty address is also refused while
    // joining. When not joining, any address text passes.
    if (ui->wsjtMulticastCheckbox->isChecked() && !ui->wsjtMulticastAddressEdit->hasAcceptableInput()) {
        bringForward();
        return tr("WSJTX Multicast is enabled but the Address is not a multicast address.");
    }

    // An empty forward list cannot loop. Otherwise the list is parsed, and it is refused when it
    // names this computer at the port being received on.
    if (!ui->wsjtForwardEdit->text().isEmpty()) {
        const HostsPortString forwards(ui->wsjtForwardEdit->text());
        if (forwards.hasLocalIPWithPort(ui->wsjtPortSpin->value())) {
            bringForward();
            return tr("Loop detected. Raw UDP forward uses the same port as the WSJT-X receiving port.");
        }
    }
    // An empty string means every check passed.
    return QString();
}

bool NetworkSettingsPage::write(LogWriteTransaction &)
{
    // The log id is shown only: it identifies this log to the listeners and never changes here.
    // The first row the log refuses ends the save, which then stores nothing.
    return WsjtxUDPReceiver::saveConfigPort(ui->wsjtPortSpin->value())
           && WsjtxUDPReceiver::saveConfigForwardAddresses(ui->wsjtForwardEdit->text())
           && WsjtxUDPReceiver::saveConfigMulticastJoin(ui->wsjtMulticastCheckbox->isChecked())
           && WsjtxUDPReceiver::saveConfigMulticastAddress(ui->wsjtMulticastAddressEdit->text())
           && WsjtxUDPReceiver::saveConfigMulticastTTL(ui->wsjtMulticastTTLSpin->value())
           && WsjtxUDPReceiver::saveConfigOutputColorCQSpot(ui->wsjtColorCqSpotsCheckbox->isChecked())
           && NetworkNotification::saveNotifQSOAdiAddrs(ui->notifQSOEdit->text())
           && NetworkNotification::saveNotifDXSpotAddrs(ui->notifDXSpotsEdit->text())
           && NetworkNotification::saveNotifWSJTXCQSpotAddrs(ui->notifWSJTXCQSpotsEdit->text())
           && NetworkNotification::saveNotifSpotAlertAddrs(ui->notifSpotAlertEdit->text())
           && NetworkNotification::saveNotifRigStateAddrs(ui->notifRigEdit->text());
}

void NetworkSettingsPage::joinMulticastChanged(int state)
{
    qCDebug(lcParams) << state;

    // Any non-zero state, ticked or partly ticked, shows the fields.
    const bool visible = state != 0;
    ui->wsjtMulticastAddressLabel->setVisible(visible);
    ui->wsjtMulticastAddressEdit->setVisible(visible);
    ui->wsjtMulticastTTLLabel->setVisible(visible);
    ui->wsjtMulticastTTLSpin->setVisible(visible);
}
