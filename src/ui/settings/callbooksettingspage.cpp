/*
 * The Callbook tab's settings: setup() fills the primary callbook list with Disabled, HamQTH and
 * QRZ.com and gives secrets both accounts' edits. read() sets the primary before the secondary,
 * because each primary change runs primaryCallbookChanged(), which rebuilds the secondary list to
 * hold Disabled and whichever callbook the primary is not. write() stores the primary, the
 * secondary and the look-up address, and returns false at the first setter that fails.
 * testWebLookupURL() opens the look-up address for the current profile's callsign, built from the
 * text still in the edit and not from the stored address.
 */
#include "ui/settings/callbooksettingspage.h"
#include "ui_settingsdialog.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "data/stationprofile.h"
#include "service/genericcallbook.h"
#include "service/hamqth/hamqthbase.h"
#include "service/qrzcom/qrzbase.h"
#include "ui/settings/settingssecrets.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

CallbookSettingsPage::CallbookSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog, SettingsSecrets &secrets)
    : SettingsPage(ui, dialog, ui->callbooTab)
    , secrets(secrets)
    , stationProfManager(StationProfilesManager::instance())
{
}

CallbookSettingsPage::~CallbookSettingsPage() = default;

void CallbookSettingsPage::setup()
{
    // The item data, not the translated text, is what write() stores and read() finds again.
    ui->primaryCallbookCombo->addItem(tr("Disabled"), GenericCallbook::CALLBOOK_NAME);
    ui->primaryCallbookCombo->addItem(tr("HamQTH"), QStringLiteral("hamqth"));
    ui->primaryCallbookCombo->addItem(tr("QRZ.com"), QStringLiteral("qrzcom"));

    // Each account is a storage key, the username and password edits and the setter that stores
    // the username.
    secrets.addAccount(HamQTHBase::SECURE_STORAGE_KEY, ui->hamQthUsernameEdit, ui->hamQthPasswordEdit,
                       &LogParam::setHamQTHUsername);
    secrets.addAccount(QRZBase::SECURE_STORAGE_KEY, ui->qrzUsernameEdit, ui->qrzPasswordEdit,
                       &LogParam::setQRZUsername);
}

void CallbookSettingsPage::read()
{
    TUVO_TRACE_ENTRY;

    // The primary first: choosing it fills the secondary list, from which the stored one is chosen.
    ui->primaryCallbookCombo->setCurrentIndex(ui->primaryCallbookCombo->findData(
        LogParam::getPrimaryCallbook(GenericCallbook::CALLBOOK_NAME), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // When the stored secondary is not in the rebuilt list (it equals the primary, or the primary
    // is Disabled and the list is empty), findData gives -1 and no item is current.
    ui->secondaryCallbookCombo->setCurrentIndex(ui->secondaryCallbookCombo->findData(
        LogParam::getSecondaryCallbook(GenericCallbook::CALLBOOK_NAME), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui->hamQthUsernameEdit->setText(HamQTHBase::getUsername());
    ui->hamQthPasswordEdit->setText(HamQTHBase::getPasswd());
    ui->qrzUsernameEdit->setText(QRZBase::getUsername());
    // The QRZ.com password is looked up for the username shown in the edit, so the username must
    // be filled first.
    ui->qrzPasswordEdit->setText(QRZBase::getPasswd(ui->qrzUsernameEdit->text()));
    ui->webLookupURLEdit->setText(GenericCallbook::getWebLookupURL(QString(), QString(), false));
}

bool CallbookSettingsPage::write(LogWriteTransaction &)
{
    // No current secondary (a stored one equal to the primary) is written as no choice: an
    // empty text rather than none at all, as nothing stored would read as the default.
    const QString secondary = ui->secondaryCallbookCombo->currentData(Qt::UserRole).toString();
    // The && chain short-circuits: if the primary is not stored, neither the secondary nor the
    // address is written.
    return LogParam::setPrimaryCallbook(ui->primaryCallbookCombo->currentData(Qt::UserRole).toString())
           && LogParam::setSecondaryCallbook(secondary.isNull() ? QStringLiteral("") : secondary)
           && LogParam::setCallbookWebLookupURL(ui->webLookupURLEdit->text());
}

// Example: with "qrzcom" the secondary list is Disabled and HamQTH. Anything else, Disabled
// included, leaves the list empty and greyed.
void CallbookSettingsPage::primaryCallbookChanged(int index)
{
    qCDebug(lcParams) << index;

    const QString primary = ui->primaryCallbookCombo->itemData(index).toString();
    QComboBox *secondary = ui->secondaryCallbookCombo;
    // Clearing also drops the current secondary, so a stale choice is never left to be written.
    secondary->clear();
    if (primary == QLatin1String("hamqth")) {
        secondary->setEnabled(true);
        secondary->addItem(tr("Disabled"), GenericCallbook::CALLBOOK_NAME);
        secondary->addItem(tr("QRZ.com"), QStringLiteral("qrzcom"));
    } else if (primary == QLatin1String("qrzcom")) {
        secondary->setEnabled(true);
        secondary->addItem(tr("Disabled"), GenericCallbook::CALLBOOK_NAME);
        secondary->addItem(tr("HamQTH"), QStringLiteral("hamqth"));
    } else {
        // No secondary without a primary.
        secondary->setEnabled(false);
    }
}

void CallbookSettingsPage::secondaryCallbookChanged(int index)
{
    qCDebug(lcParams) << index;
}

void CallbookSettingsPage::testWebLookupURL()
{
    TUVO_TRACE_ENTRY;

    // Encoded as the logbook's look-up does: "DL/AB1CD/P" must stay one part of the address.
    const QString callsign = stationProfManager->getCurProfile1().callsign;
    // Percent encoding turns "/" into "%2F", so "DL/AB1CD/P" becomes "DL%2FAB1CD%2FP".
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(callsign));
    const QString url = GenericCallbook::getWebLookupURL(encoded, ui->webLookupURLEdit->text(), true);
    qCDebug(lcRuntime) << "Opening" << url;
    // Tolerant mode accepts small errors in an address the user typed.
    QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}
