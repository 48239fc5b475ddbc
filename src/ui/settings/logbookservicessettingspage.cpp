/*
 * Edits the online logbook accounts. setup() registers each service's name and secret fields, and
 * its keys, with the shared SettingsSecrets; read() fills every field from the service classes;
 * write() saves the remaining settings in the log's transaction, stopping at the first refusal.
 * The QRZ.com table holds one callsign and key per row in a fresh QStandardItemModel built at each
 * read(); qrzKeyRows() gives the cleaned rows both to the log save and to SettingsSecrets.
 * confirmPlainHttpKey() is a separate question the caller asks before saving.
 */
#include "ui/settings/logbookservicessettingspage.h"
#include "ui_settingsdialog.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QStandardItemModel>
#include <QUrl>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "service/cloudlog/cloudlogbase.h"
#include "service/clublog/clublogbase.h"
#include "service/eqsl/eqslbase.h"
#include "service/hrdlog/hrdlogbase.h"
#include "service/qrzcom/qrzbase.h"
#include "ui/passworddelegate.h"
#include "ui/settings/settingssecrets.h"
#include "ui/uppercaseuniquedelegate.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// Column numbers of the QRZ.com table's model.
enum QrzKeyColumn
{
    QRZ_KEY_CALLSIGN,
    QRZ_KEY_API_KEY
};

// An option of a service can be on only while its account is complete.
void allowWhenBothFilled(QCheckBox *option, const QLineEdit *name, const QLineEdit *secret)
{
    // E.g. e-mail filled and password empty: the option is disabled and unchecked.
    const bool complete = !name->text().isEmpty() && !secret->text().isEmpty();
    option->setEnabled(complete);
    if (!complete)
        option->setChecked(false);
}

} // namespace

LogbookServicesSettingsPage::LogbookServicesSettingsPage(Ui::SettingsDialog *ui, QDialog *dialog,
                                                         SettingsSecrets &secrets)
    : SettingsPage(ui, dialog, ui->syncQSLTab)
    , secrets(secrets)
{
}

LogbookServicesSettingsPage::~LogbookServicesSettingsPage() = default;

void LogbookServicesSettingsPage::setup()
{
    // Each account ties a store key to a name field, a secret field and the LogParam setter for
    // the name.
    secrets.addAccount(ClubLogBase::SECURE_STORAGE_KEY, ui->clublogEmailEdit, ui->clublogPasswordEdit,
                       &LogParam::setClubLogRegEmail);
    secrets.addKey(ClubLogBase::APP_KEY_STORAGE_KEY, ClubLogBase::appKeyUser(), ui->clublogApiKeyEdit, true);
    secrets.addAccount(EQSLBase::SECURE_STORAGE_KEY, ui->eqslUsernameEdit, ui->eqslPasswordEdit,
                       &LogParam::setEqslUsername);
    secrets.addAccount(HRDLogBase::SECURE_STORAGE_KEY, ui->hrdlogCallsignEdit, ui->hrdlogUploadCodeEdit,
                       &LogParam::setHRDLogRegCallsign);
    secrets.addKey(QRZBase::SECURE_STORAGE_API_KEY, QRZBase::getInternalAPIUsername(), ui->qrzApiKeyEdit, false);
    secrets.addKey(CloudlogBase::SECURE_STORAGE_KEY, CloudlogBase::apiKeyUser(), ui->wavelogApiKeyEdit, false);
    // The rows are given through a callback, so SettingsSecrets gets the table as it stands at
    // save time.
    secrets.addKeyTable(QRZBase::SECURE_STORAGE_API_KEY, [this]() { return qrzKeyRows(); });
}

void LogbookServicesSettingsPage::read()
{
    TUVO_TRACE_ENTRY;

    // The e-mail and password before the switch: a stored "on" holds only with both present.
    ui->clublogEmailEdit->setText(ClubLogBase::getEmail());
    ui->clublogPasswordEdit->setText(ClubLogBase::getPasswd());
    // Checked before clublogSettingChanged(), which clears it again if the account is incomplete.
    ui->clublogUploadImmediatelyCheckbox->setChecked(ClubLogBase::isUploadImmediatelyEnabled());
    // Empty texts change nothing and so run no handler: the switch gets its state here too.
    clublogSettingChanged();
    ui->clublogApiKeyEdit->setText(ClubLogBase::getApiKey());

    ui->eqslUsernameEdit->setText(EQSLBase::getUsername());
    ui->eqslPasswordEdit->setText(EQSLBase::getPasswd());

    ui->hrdlogCallsignEdit->setText(HRDLogBase::getRegisteredCallsign());
    ui->hrdlogUploadCodeEdit->setText(HRDLogBase::getUploadCode());
    ui->hrdlogOnAirCheckBox->setChecked(HRDLogBase::getOnAirEnabled());
    // Same rule for HRDLog: after the texts and the stored switch.
    hrdlogSettingChanged();

    // The logbook's own key is stored under QRZBase's internal user name.
    ui->qrzApiKeyEdit->setText(QRZBase::getLogbookAPIKey(QRZBase::getInternalAPIUsername()));
    generateQRZAPICallsignTable();

    ui->wavelogAddQSOEndpointEdit->setText(CloudlogBase::getAPIEndpoint());
    ui->wavelogApiKeyEdit->setText(CloudlogBase::getLogbookAPIKey());
}

bool LogbookServicesSettingsPage::write(LogWriteTransaction &)
{
    // Each step returns false on refusal, ending the save there.
    if (!ClubLogBase::saveUploadImmediatelyConfig(ui->clublogUploadImmediatelyCheckbox->isChecked()))
        return false;
    // A key changed here is in the credential store by now: no copy in clear stays behind.
    if (secrets.changed(ui->clublogApiKeyEdit) && !LogParam::removeLegacyClubLogApiKey())
        return false;

    // The && chain leaves the later settings unwritten once one is refused.
    return HRDLogBase::saveOnAirEnabled(ui->hrdlogOnAirCheckBox->isChecked()) && saveQRZAPICallsignTable()
           && CloudlogBase::setAPIEndpoint(ui->wavelogAddQSOEndpointEdit->text());
}

void LogbookServicesSettingsPage::clublogSettingChanged()
{
    TUVO_TRACE_ENTRY;
    allowWhenBothFilled(ui->clublogUploadImmediatelyCheckbox, ui->clublogEmailEdit, ui->clublogPasswordEdit);
}

void LogbookServicesSettingsPage::hrdlogSettingChanged()
{
    TUVO_TRACE_ENTRY;
    allowWhenBothFilled(ui->hrdlogOnAirCheckBox, ui->hrdlogCallsignEdit, ui->hrdlogUploadCodeEdit);
}

void LogbookServicesSettingsPage::generateQRZAPICallsignTable()
{
    TUVO_TRACE_ENTRY;

    QTableView *view = ui->qrzCallsignApiKeyTableView;
    // The old model is replaced at every read().
    QAbstractItemModel *previous = view->model();
    auto *model = new QStandardItemModel(view);
    model->setHorizontalHeaderLabels({tr("Callsign"), tr("API Key")});
    const QStringList callsigns = QRZBase::getLogbookAPIAddlCallsigns();
    for (const QString &callsign : callsigns)
        model->appendRow({new QStandardItem(callsign), new QStandardItem(QRZBase::getLogbookAPIKey(callsign))});
    view->setModel(model);
    // Only a model this page made, parented to the view, is deleted; deleteLater() waits for the
    // event loop.
    if (previous && previous->parent() == view)
        previous->deleteLater();
    view->resizeColumnsToContents();
    // The callsign column goes through the uppercase delegate, the key column is masked.
    view->setItemDelegateForColumn(QRZ_KEY_CALLSIGN, new UpperCaseUniqueDelegate(view));
    view->setItemDelegateForColumn(QRZ_KEY_API_KEY, new PasswordDelegate(view));
}

void LogbookServicesSettingsPage::qrzAddCallsignAPIKey()
{
    TUVO_TRACE_ENTRY;

    auto *model = qobject_cast<QStandardItemModel *>(ui->qrzCallsignApiKeyTableView->model());
    if (!model)
        return;
    // An empty row; qrzKeyRows() drops it if it stays empty.
    model->appendRow({new QStandardItem(), new QStandardItem()});
    const QModelIndex cell = model->index(model->rowCount() - 1, QRZ_KEY_CALLSIGN);
    ui->qrzCallsignApiKeyTableView->setCurrentIndex(cell);
    // Editing starts at once on the new callsign.
    ui->qrzCallsignApiKeyTableView->edit(cell);
}

void LogbookServicesSettingsPage::qrzDelCallsignAPIKey()
{
    TUVO_TRACE_ENTRY;

    const QModelIndex current = ui->qrzCallsignApiKeyTableView->currentIndex();
    // Without a current cell nothing is removed.
    if (current.isValid())
        ui->qrzCallsignApiKeyTableView->model()->removeRow(current.row());
}

bool LogbookServicesSettingsPage::saveQRZAPICallsignTable()
{
    TUVO_TRACE_ENTRY;

    QStringList callsigns;
    // Only the callsigns go into the log; the keys are stored by SettingsSecrets through
    // addKeyTable().
    for (const auto &[callsign, key] : qrzKeyRows())
        callsigns << callsign;
    return QRZBase::setLogbookAPIAddlCallsigns(callsigns);
}

QList<std::pair<QString, QString>> LogbookServicesSettingsPage::qrzKeyRows() const
{
    QList<std::pair<QString, QString>> rows;
    const QAbstractItemModel *model = ui->qrzCallsignApiKeyTableView->model();
    if (!model)
        return rows;
    QStringList seen;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The callsign is trimmed, the key is not: rows " K1AB" and "K1AB" count as one, and only
        // the first is kept.
        const QString callsign = model->index(row, QRZ_KEY_CALLSIGN).data(Qt::EditRole).toString().trimmed();
        const QString key = model->index(row, QRZ_KEY_API_KEY).data(Qt::EditRole).toString();
        // A row without a callsign or without a key is dropped.
        if (callsign.isEmpty() || key.isEmpty() || seen.contains(callsign))
            continue;
        seen << callsign;
        rows.append({callsign, key});
    }
    return rows;
}

bool LogbookServicesSettingsPage::confirmPlainHttpKey()
{
    TUVO_TRACE_ENTRY;

    // Asked when the address or the key was changed here, not at every later save.
    const QString key = ui->wavelogApiKeyEdit->text();
    const QString endpoint = ui->wavelogAddQSOEndpointEdit->text().trimmed();
    // The address is compared trimmed, so added spaces alone do not count as a change.
    const bool changed =
        endpoint != CloudlogBase::getAPIEndpoint().trimmed() || secrets.changed(ui->wavelogApiKeyEdit);
    if (key.isEmpty() || !changed)
        return true;
    const QUrl url(endpoint, QUrl::TolerantMode);
    // Any scheme but http, or an address without a host, needs no question.
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return true;

    // This computer: its names and every address of its own.
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive)
        || host.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0)
        return true;
    // A host name gives a null address and skips this check.
    const QHostAddress address(host);
    if (!address.isNull() && (address.isLoopback() || QNetworkInterface::allAddresses().contains(address)))
        return true;

    // Brings the Wavelog tab forward so the fields in question are visible behind the warning.
    showTab(ui->wavelog);
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        dialog, tr("Tuvo Warning"),
        tr("The Wavelog address begins with <b>http://</b>: the API key would travel unencrypted to %1, "
           "readable by anyone on the way. Use an <b>https://</b> address if the server offers one.<p>Save "
           "anyway?")
            .arg(host.toHtmlEscaped()),
        QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
    // Cancel is the default; anything but Save means do not save.
    return answer == QMessageBox::Save;
}
