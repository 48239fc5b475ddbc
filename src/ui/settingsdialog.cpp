#include "ui/settingsdialog.h"
#include "ui_settingsdialog.h"

#include <algorithm>

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QModelIndex>
#include <QPalette>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTimer>

#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/networknotification.h"
#include "core/wsjtxudpreceiver.h"
#include "data/antprofile.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/data.h"
#include "data/hostsportstring.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "ui/component/checkboxdelegate.h"
#include "ui/component/comboformatdelegate.h"
#include "ui/component/readonlydelegate.h"
#include "ui/component/unitformatdelegate.h"
#include "ui/mainwindow.h"
#include "ui/shortcutdelegate.h"
#include "ui/shortcuteditormodel.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// Main tab indexes of the form.
constexpr int stationTabIndex = 0;
constexpr int equipmentTabIndex = 1;
constexpr int networkTabIndex = 8;

// Equipment sub-tab indexes.
constexpr int antennaSubTabIndex = 0;
constexpr int cwSubTabIndex = 1;
constexpr int rigSubTabIndex = 2;
constexpr int rotSubTabIndex = 3;

// An IPv4 multicast address: first octet 224 to 239, no leading zeros.
const QRegularExpression &multicastAddressRegEx()
{
    static const QRegularExpression regEx(
        QStringLiteral("^2(?:2[4-9]|3\\d)(?:\\.(?:25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]\\d?|0)){3}$"));
    return regEx;
}

enum ModesColumn
{
    MODE_ID,
    MODE_NAME,
    MODE_SUBMODES,
    MODE_RPRT,
    MODE_DXCC,
    MODE_ENABLED
};

enum BandsColumn
{
    BAND_ID,
    BAND_NAME,
    BAND_START_FREQ,
    BAND_END_FREQ,
    BAND_ENABLED,
    BAND_LAST_SEEN_FREQ,
    BAND_SAT_DESIGNATOR
};

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent)
    , stationProfManager(StationProfilesManager::instance())
    , rigProfManager(RigProfilesManager::instance())
    , rotProfManager(RotProfilesManager::instance())
    , antProfManager(AntProfilesManager::instance())
    , cwKeyProfManager(CWKeyProfilesManager::instance())
    , cwShortcutProfManager(CWShortcutProfilesManager::instance())
    , rotUsrButtonsProfManager(RotUsrButtonsProfilesManager::instance())
    , ui(std::make_unique<Ui::SettingsDialog>())
{
    TUVO_TRACE_ENTRY;

    rememberProfiles();
    // Every way the dialog closes passes here; only a save keeps the profile edits.
    connect(this, &QDialog::finished, this, &SettingsDialog::restoreProfilesUnlessSaved);

    ui->setupUi(this);

    // The form shows the custom date fields only while Custom is chosen.
    ui->dateFormatResultLabel->setVisible(false);
    ui->dateFormatStringEdit->setVisible(false);
    ui->dateFormatDocLabel->setVisible(false);

    setupShortcutEditor();
    setupBandsModes();
    setupNetworkValidators();
    joinMulticastChanged(0);

    readSettings();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::rememberProfiles()
{
    const auto remember = [this](auto *manager) {
        auto snapshot = manager->takeSnapshot();
        profileRestorers.push_back([manager, snapshot]() { manager->restoreSnapshot(snapshot); });
    };
    remember(stationProfManager);
    remember(rigProfManager);
    remember(rotProfManager);
    remember(antProfManager);
    remember(cwKeyProfManager);
    remember(cwShortcutProfManager);
    remember(rotUsrButtonsProfManager);
}

void SettingsDialog::restoreProfilesUnlessSaved()
{
    TUVO_TRACE_ENTRY;

    if (settingsWritten)
        return;
    for (const auto &restore : profileRestorers)
        restore();
}

void SettingsDialog::setupShortcutEditor()
{
    const auto *mainWindow = qobject_cast<const MainWindow *>(parentWidget());
    const QList<QAction *> actions = mainWindow ? mainWindow->getUserDefinedShortcutActionList() : QList<QAction *>();
    const QStringList builtIn = mainWindow ? mainWindow->getBuiltInStaticShortcutList() : QStringList();

    auto *model = new ShortcutEditorModel(actions, builtIn, ui->shortcutsTableView);
    ui->shortcutsTableView->setModel(model);
    ui->shortcutsTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->shortcutsTableView->setItemDelegateForColumn(1, new ShortcutDelegate(ui->shortcutsTableView));
    connect(model, &ShortcutEditorModel::conflictDetected, this, [this](const QString &message) {
        ui->shortcutInfoLabel->setText(QStringLiteral("<b>") + message + QStringLiteral("</b>"));
    });
    connect(model, &ShortcutEditorModel::dataChanged, ui->shortcutInfoLabel, &QLabel::clear);
}

void SettingsDialog::setupBandsModes()
{
    modeTableModel = new QSqlTableModel(ui->modeTableView);
    modeTableModel->setTable(QStringLiteral("modes"));
    modeTableModel->setEditStrategy(QSqlTableModel::OnFieldChange);
    modeTableModel->setSort(MODE_NAME, Qt::AscendingOrder);
    modeTableModel->setHeaderData(MODE_NAME, Qt::Horizontal, tr("Name"));
    modeTableModel->setHeaderData(MODE_RPRT, Qt::Horizontal, tr("Report"));
    modeTableModel->setHeaderData(MODE_DXCC, Qt::Horizontal, tr("DXCC"));
    modeTableModel->setHeaderData(MODE_ENABLED, Qt::Horizontal, tr("State"));
    ui->modeTableView->setModel(modeTableModel);
    ui->modeTableView->hideColumn(MODE_ID);
    ui->modeTableView->hideColumn(MODE_SUBMODES);
    ui->modeTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->modeTableView->setItemDelegateForColumn(MODE_NAME, new ReadOnlyDelegate(ui->modeTableView));
    ui->modeTableView->setItemDelegateForColumn(
        MODE_DXCC,
        new ComboFormatDelegate(QStringList{QStringLiteral("CW"), QStringLiteral("PHONE"), QStringLiteral("DIGITAL")},
                                ui->modeTableView));
    ui->modeTableView->setItemDelegateForColumn(MODE_ENABLED, new CheckBoxDelegate(ui->modeTableView));
    if (!modeTableModel->select())
        qCWarning(lcRuntime) << "Cannot read the modes:" << modeTableModel->lastError().text();

    bandTableModel = new QSqlTableModel(ui->bandTableView);
    bandTableModel->setTable(QStringLiteral("bands"));
    bandTableModel->setEditStrategy(QSqlTableModel::OnFieldChange);
    bandTableModel->setSort(BAND_START_FREQ, Qt::AscendingOrder);
    bandTableModel->setHeaderData(BAND_NAME, Qt::Horizontal, tr("Name"));
    bandTableModel->setHeaderData(BAND_START_FREQ, Qt::Horizontal, tr("Start (MHz)"));
    bandTableModel->setHeaderData(BAND_END_FREQ, Qt::Horizontal, tr("End (MHz)"));
    bandTableModel->setHeaderData(BAND_ENABLED, Qt::Horizontal, tr("State"));
    bandTableModel->setHeaderData(BAND_SAT_DESIGNATOR, Qt::Horizontal, tr("SAT Mode"));
    ui->bandTableView->setModel(bandTableModel);
    ui->bandTableView->hideColumn(BAND_ID);
    ui->bandTableView->hideColumn(BAND_LAST_SEEN_FREQ);
    ui->bandTableView->horizontalHeader()->moveSection(BAND_SAT_DESIGNATOR, 4);
    ui->bandTableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->bandTableView->setItemDelegateForColumn(BAND_NAME, new ReadOnlyDelegate(ui->bandTableView));
    ui->bandTableView->setItemDelegateForColumn(BAND_START_FREQ,
                                                new UnitFormatDelegate(QString(), 6, 0.001, ui->bandTableView));
    ui->bandTableView->setItemDelegateForColumn(BAND_END_FREQ,
                                                new UnitFormatDelegate(QString(), 6, 0.001, ui->bandTableView));
    ui->bandTableView->setItemDelegateForColumn(BAND_ENABLED, new CheckBoxDelegate(ui->bandTableView));
    if (!bandTableModel->select())
        qCWarning(lcRuntime) << "Cannot read the bands:" << bandTableModel->lastError().text();
}

void SettingsDialog::setupNetworkValidators()
{
    ui->wsjtMulticastAddressEdit->setValidator(new QRegularExpressionValidator(multicastAddressRegEx(), this));

    const QList<QLineEdit *> hostPortEdits = {ui->wsjtForwardEdit, ui->notifQSOEdit, ui->notifDXSpotsEdit,
                                              ui->notifWSJTXCQSpotsEdit, ui->notifSpotAlertEdit, ui->notifRigEdit};
    for (QLineEdit *edit : hostPortEdits)
        edit->setValidator(new QRegularExpressionValidator(HostsPortString::hostsPortRegEx(), edit));
}

void SettingsDialog::readSettings()
{
    TUVO_TRACE_ENTRY;

    // The profile, callbook and service pages read their rows with their own operations.

    ui->dxccConfirmedByLotwCheckBox->setChecked(LogParam::getDxccConfirmedByLotw());
    ui->dxccConfirmedByPaperCheckBox->setChecked(LogParam::getDxccConfirmedByPaper());
    ui->dxccConfirmedByEqslCheckBox->setChecked(LogParam::getDxccConfirmedByEqsl());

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

    const bool use24h = locale.getUse24hFormat();
    ui->timeFormat24RadioButton->setChecked(use24h);
    ui->timeFormat12RadioButton->setChecked(!use24h);
    const bool systemDate = locale.getUseSystemDateFormat();
    ui->dateFormatSystemRadioButton->setChecked(systemDate);
    ui->dateFormatCustomRadioButton->setChecked(!systemDate);
    ui->dateFormatStringEdit->setText(locale.getCustomDateFormatString());
    const bool metric = locale.getUseMetricFormat();
    ui->unitFormatMetricRadioButton->setChecked(metric);
    ui->unitFormatImperialRadioButton->setChecked(!metric);
}

void SettingsDialog::writeSettings()
{
    TUVO_TRACE_ENTRY;

    stationProfManager->save();
    rigProfManager->save();
    rotProfManager->save();
    rotUsrButtonsProfManager->save();
    antProfManager->save();
    cwKeyProfManager->save();
    cwShortcutProfManager->save();

    // The callbook and service pages store their rows with their own operations.

    LogParam::setDxccConfirmedByLotw(ui->dxccConfirmedByLotwCheckBox->isChecked());
    LogParam::setDxccConfirmedByPaper(ui->dxccConfirmedByPaperCheckBox->isChecked());
    LogParam::setDxccConfirmedByEqsl(ui->dxccConfirmedByEqslCheckBox->isChecked());

    WsjtxUDPReceiver::saveConfigPort(ui->wsjtPortSpin->value());
    WsjtxUDPReceiver::saveConfigForwardAddresses(ui->wsjtForwardEdit->text());
    WsjtxUDPReceiver::saveConfigMulticastJoin(ui->wsjtMulticastCheckbox->isChecked());
    WsjtxUDPReceiver::saveConfigMulticastAddress(ui->wsjtMulticastAddressEdit->text());
    WsjtxUDPReceiver::saveConfigMulticastTTL(ui->wsjtMulticastTTLSpin->value());
    WsjtxUDPReceiver::saveConfigOutputColorCQSpot(ui->wsjtColorCqSpotsCheckbox->isChecked());

    // The log id is shown only: it identifies this log to the listeners and never changes here.
    NetworkNotification::saveNotifQSOAdiAddrs(ui->notifQSOEdit->text());
    NetworkNotification::saveNotifDXSpotAddrs(ui->notifDXSpotsEdit->text());
    NetworkNotification::saveNotifWSJTXCQSpotAddrs(ui->notifWSJTXCQSpotsEdit->text());
    NetworkNotification::saveNotifSpotAlertAddrs(ui->notifSpotAlertEdit->text());
    NetworkNotification::saveNotifRigStateAddrs(ui->notifRigEdit->text());

    locale.setUse24hFormat(ui->timeFormat24RadioButton->isChecked());
    locale.setUseSystemDateFormat(ui->dateFormatSystemRadioButton->isChecked());
    // Going back to the system format keeps the last custom format for the next time.
    if (!ui->dateFormatSystemRadioButton->isChecked())
        locale.setCustomDateFormatString(ui->dateFormatStringEdit->text());
    locale.setUseMetricFormat(ui->unitFormatMetricRadioButton->isChecked());

    Data::reloadQsoStatusColors();
    settingsWritten = true;
}

void SettingsDialog::warn(const QString &text)
{
    QMessageBox::warning(nullptr, tr("Tuvo Warning"), text);
}

void SettingsDialog::save()
{
    TUVO_TRACE_ENTRY;

    if (stationProfManager->profileNameList().isEmpty()) {
        warn(tr("Please, define at least one Station Locations Profile"));
        return;
    }

    // A profile loaded for editing and not confirmed: its add button reads "Modify".
    struct PendingEdit
    {
        QPushButton *button;
        int mainTab;
        int equipmentTab; // -1: left as it is
    };
    const PendingEdit pendingEdits[] = {
        {ui->stationAddProfileButton, stationTabIndex, -1},
        {ui->antAddProfileButton, equipmentTabIndex, antennaSubTabIndex},
        {ui->cwAddProfileButton, equipmentTabIndex, cwSubTabIndex},
        {ui->cwShortcutAddProfileButton, equipmentTabIndex, cwSubTabIndex},
        {ui->rigAddProfileButton, equipmentTabIndex, rigSubTabIndex},
        {ui->rotAddProfileButton, equipmentTabIndex, rotSubTabIndex},
        {ui->rotUsrButtonAddProfileButton, equipmentTabIndex, rotSubTabIndex},
    };
    const QString modifyText = tr("Modify");
    for (const PendingEdit &edit : pendingEdits) {
        if (edit.button->text() != modifyText)
            continue;
        ui->tabWidget->setCurrentIndex(edit.mainTab);
        if (edit.equipmentTab >= 0)
            ui->equipmentTabWidget->setCurrentIndex(edit.equipmentTab);
        warn(tr("Press <b>Modify</b> to confirm the profile changes or <b>Cancel</b>."));
        return;
    }

    if (ui->wsjtMulticastCheckbox->isChecked() && !ui->wsjtMulticastAddressEdit->hasAcceptableInput()) {
        ui->tabWidget->setCurrentIndex(networkTabIndex);
        warn(tr("WSJTX Multicast is enabled but the Address is not a multicast address."));
        return;
    }

    if (!ui->wsjtForwardEdit->text().isEmpty()) {
        const HostsPortString forwards(ui->wsjtForwardEdit->text());
        if (forwards.hasLocalIPWithPort(ui->wsjtPortSpin->value())) {
            ui->tabWidget->setCurrentIndex(networkTabIndex);
            warn(tr("Loop detected. Raw UDP forward uses the same port as the WSJT-X receiving port."));
            return;
        }
    }

    writeSettings();
    accept();
}

void SettingsDialog::cancelled()
{
    TUVO_TRACE_ENTRY;

    if (stationProfManager->profileNameList().isEmpty()) {
        warn(tr("Please, define at least one Station Locations Profile"));
        return;
    }
    reject();
}

void SettingsDialog::setValidationResultColor(QLineEdit *edit)
{
    if (!edit)
        return;

    QPalette palette;
    const QColor color = edit->hasAcceptableInput() ? QApplication::palette().color(QPalette::Text) : QColor(Qt::red);
    palette.setBrush(QPalette::Text, QBrush(color));
    edit->setPalette(palette);
}

void SettingsDialog::adjustLocatorTextColor() { setValidationResultColor(ui->stationLocatorEdit); }
void SettingsDialog::adjustVUCCLocatorTextColor() { setValidationResultColor(ui->stationVUCCEdit); }
void SettingsDialog::adjustOperatorTextColor() { setValidationResultColor(ui->stationOperatorCallsignEdit); }
void SettingsDialog::adjustRigCOMPortTextColor() { setValidationResultColor(ui->rigPortEdit); }
void SettingsDialog::adjustRotCOMPortTextColor() { setValidationResultColor(ui->rotPortEdit); }
void SettingsDialog::adjustCWKeyCOMPortTextColor() { setValidationResultColor(ui->cwPortEdit); }
void SettingsDialog::adjustWSJTXMulticastAddrTextColor() { setValidationResultColor(ui->wsjtMulticastAddressEdit); }

void SettingsDialog::joinMulticastChanged(int state)
{
    qCDebug(lcParams) << state;

    const bool visible = state != 0;
    ui->wsjtMulticastAddressLabel->setVisible(visible);
    ui->wsjtMulticastAddressEdit->setVisible(visible);
    ui->wsjtMulticastTTLLabel->setVisible(visible);
    ui->wsjtMulticastTTLSpin->setVisible(visible);
}

void SettingsDialog::updateDateFormatResult()
{
    ui->dateFormatResultLabel->setText(QDate::currentDate().toString(ui->dateFormatStringEdit->text()));
}

bool SettingsDialog::askDangerous(const QString &title, const QString &text)
{
    // Both actions cannot be undone: a stray click must not set them off.
    return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

void SettingsDialog::onDeleteAllQSOs()
{
    TUVO_TRACE_ENTRY;

    if (!askDangerous(tr("Delete All QSOs"), tr("Delete every QSO of the log? This cannot be undone.")))
        return;

    auto *progress = new QProgressDialog(tr("Deleting all QSOs..."), QString(), 0, 0, this);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setMinimumDuration(0);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    progress->show();

    // Once the busy dialog stands on the screen.
    QTimer::singleShot(0, this, [this, progress]() {
        QSqlQuery query;
        const bool deleted = query.exec(QStringLiteral("DELETE FROM contacts"));
        if (!deleted)
            qCDebug(lcRuntime) << "Cannot delete QSOs:" << query.lastError().text();
        progress->close();
        if (!deleted)
            QMessageBox::warning(this, tr("Error"), tr("Failed to delete all QSOs."));
        accept();
    });
}

void SettingsDialog::onDeleteAllPasswords()
{
    TUVO_TRACE_ENTRY;

    if (!askDangerous(tr("Delete Passwords"),
                      tr("Delete every password stored in the secure store? This cannot be undone.")))
        return;

    CredentialStore::instance()->deleteAllPasswords();
    QMessageBox::information(this, tr("Delete Passwords"), tr("All passwords have been deleted"));
    reject();
}

// The pages whose behaviour comes later: each slot writes one debug line.

// Station page

void SettingsDialog::addStationProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::deleteStationProfile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::doubleClickStationProfile(const QModelIndex &index) { qCDebug(lcParams) << index.row(); }
void SettingsDialog::stationCallsignChanged() { TUVO_TRACE_ENTRY; }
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


// GUI page

void SettingsDialog::restoreDefaultQsoStatusColors() { TUVO_TRACE_ENTRY; }

void SettingsDialog::removeSelectedProfiles(QListView *view,
                                            const std::function<void(const QString &)> &remover)
{
    if (!view || !view->selectionModel() || !view->model())
        return;
    QModelIndexList selected = view->selectionModel()->selectedRows(0);
    // From the bottom up, so removing one row does not move the rows still to be removed.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() > b.row(); });
    QAbstractItemModel *model = view->model();
    for (const QModelIndex &index : std::as_const(selected)) {
        const QString name = index.data(Qt::DisplayRole).toString();
        remover(name);
        model->removeRow(index.row());
    }
    view->clearSelection();
}
