#include "ui/settingsdialog.h"
#include "ui_settingsdialog.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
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
#include <QStringListModel>
#include <QTimer>

#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/networknotification.h"
#include "core/wsjtxudpreceiver.h"
#include "cwkey/drivers/cwwinkey.h"
#include "data/antprofile.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/data.h"
#include "data/hostsportstring.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "rig/rig.h"
#include "rig/rigcaps.h"
#include "rotator/rotator.h"
#include "rotator/drivers/rotcaps.h"
#include "ui/component/checkboxdelegate.h"
#include "ui/component/comboformatdelegate.h"
#include "ui/component/readonlydelegate.h"
#include "ui/component/serialportvalidator.h"
#include "ui/component/unitformatdelegate.h"
#include "ui/mainwindow.h"
#include "ui/rigctldadvanceddialog.h"
#include "ui/rigtypemodel.h"
#include "ui/rottypemodel.h"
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
    setupEquipmentPages();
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
    readEquipmentPages();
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

// ---------------------------------------------------------------------------------------------
// Rigs, Rotators and CW Keyers pages: rig, rotator, rotator-button, CW key and CW shortcut
// profiles
// ---------------------------------------------------------------------------------------------

namespace {

constexpr int rigPortSerialIndex = 0;
constexpr int rigPortNetworkIndex = 1;
constexpr int rigPortOmnirigIndex = 2;
constexpr int rigDefaultNetPort = 4532;

constexpr int rotPortSerialIndex = 0;
constexpr int rotPortNetworkIndex = 1;
constexpr int rotHamlibNetPort = 4533;
constexpr int rotOtherNetPort = 12000;

constexpr int cwSerialPageIndex = 0;
constexpr int cwNetworkPageIndex = 1;
constexpr int cwDefaultSpeedWPM = 20;
constexpr int cwDaemonNetPort = 6789;
constexpr int cwFldigiNetPort = 7362;
constexpr int cwDefaultSidetoneHz = 800;

bool isOmnirigDriver(int driverId)
{
    return driverId == Rig::OMNIRIG_DRIVER || driverId == Rig::OMNIRIGV2_DRIVER;
}

// The row of the combo whose item data is value, or fallback when no row has it.
int rowWithData(const QComboBox *combo, const QVariant &value, int fallback)
{
    const int row = combo->findData(value);
    return row >= 0 ? row : fallback;
}

void setViewNames(QListView *view, const QStringList &names)
{
    if (auto *model = qobject_cast<QStringListModel *>(view->model()))
        model->setStringList(names);
}

// A stored number as the serial combos list it: "1", "2", "9600".
QString comboNumberText(double value)
{
    return QString::number(value, 'g', 6);
}

void uncheckAndDisable(QCheckBox *box)
{
    box->setChecked(false);
    box->setEnabled(false);
}

// The manual RIT or XIT offset is for rigs whose offset is not read: a read one zeroes it.
void followReadOffset(const QCheckBox *read, QDoubleSpinBox *offset)
{
    if (read->isChecked())
        offset->setValue(0);
    offset->setEnabled(!read->isChecked());
}

// A port field refuses its text when its validator does not accept it; an empty field is no port.
bool portRefused(const QLineEdit *edit)
{
    return !edit->text().isEmpty() && !edit->hasAcceptableInput();
}

} // namespace

void SettingsDialog::setupEquipmentPages()
{
    TUVO_TRACE_ENTRY;

    for (QLineEdit *edit : {ui->rigPortEdit, ui->rotPortEdit, ui->cwPortEdit})
        edit->setValidator(new SerialPortValidator(edit));
    // The form has no slot for the PTT port's colour; the validator's verdict is shown as the
    // other port fields show theirs.
    auto *pttPortValidator = new SerialPortValidator(ui->rigPTTPortEdit);
    ui->rigPTTPortEdit->setValidator(pttPortValidator);
    connect(ui->rigPTTPortEdit, &QLineEdit::textChanged, pttPortValidator,
            [this]() { setValidationResultColor(ui->rigPTTPortEdit); });

    // Rigs page
    ui->rigPortTypeCombo->addItem(tr("Serial"));
    ui->rigPortTypeCombo->addItem(tr("Network"));
    ui->rigPortTypeCombo->addItem(tr("Special - Omnirig"));
    ui->rigAssignedCWKeyCombo->setModel(new QStringListModel(ui->rigAssignedCWKeyCombo));
    ui->rigModelSelect->setModel(new RigTypeModel(ui->rigModelSelect));
    const QList<QPair<int, QString>> rigDrivers = Rig::instance()->getDriverList();
    for (const auto &[id, name] : rigDrivers)
        ui->rigInterfaceCombo->addItem(name, id);
    ui->rigProfilesListView->setModel(new QStringListModel(ui->rigProfilesListView));
    fillFlowControlCombo(ui->rigFlowControlSelect);
    fillParityCombo(ui->rigParitySelect);
    fillDTRRTSCombo(ui->rigDTRCombo);
    fillDTRRTSCombo(ui->rigRTSCombo);

    // Rotators page
    ui->rotModelSelect->setModel(new RotTypeModel(ui->rotModelSelect));
    ui->rotProfilesListView->setModel(new QStringListModel(ui->rotProfilesListView));
    ui->rotUsrButtonListView->setModel(new QStringListModel(ui->rotUsrButtonListView));
    const QList<QPair<int, QString>> rotDrivers = Rotator::instance()->getDriverList();
    for (const auto &[id, name] : rotDrivers)
        ui->rotInterfaceCombo->addItem(name, id);
    fillFlowControlCombo(ui->rotFlowControlSelect);
    fillParityCombo(ui->rotParitySelect);

    // CW Keyers page
    ui->cwProfilesListView->setModel(new QStringListModel(ui->cwProfilesListView));
    ui->cwShortcutListView->setModel(new QStringListModel(ui->cwShortcutListView));
    ui->cwModelSelect->addItem(tr("Dummy"), CWKey::DUMMY_KEYER);
    ui->cwModelSelect->addItem(tr("Morse Over CAT"), CWKey::MORSEOVERCAT_KEYER);
    ui->cwModelSelect->addItem(tr("WinKey"), CWKey::WINKEY_KEYER);
    ui->cwModelSelect->addItem(tr("CWDaemon"), CWKey::CWDAEMON_KEYER);
    ui->cwModelSelect->addItem(tr("FLDigi"), CWKey::FLDIGI_KEYER);
    ui->cwModelSelect->setCurrentIndex(ui->cwModelSelect->findData(CWKey::DUMMY_KEYER));
    ui->cwKeyModeSelect->addItem(tr("Single Paddle"), CWKey::SINGLE_PADDLE);
    ui->cwKeyModeSelect->addItem(tr("IAMBIC A"), CWKey::IAMBIC_A);
    ui->cwKeyModeSelect->addItem(tr("IAMBIC B"), CWKey::IAMBIC_B);
    ui->cwKeyModeSelect->addItem(tr("Ultimate"), CWKey::ULTIMATE);
    ui->cwKeyModeSelect->setCurrentIndex(ui->cwKeyModeSelect->findData(CWKey::IAMBIC_B));
    const QList<QPair<QString, qint32>> sidetones = CWWinKey::getSidetoneFrequencyList();
    for (const auto &[label, hz] : sidetones)
        ui->cwSidetoneFreqCombo->addItem(label, hz);
    ui->cwSidetoneFreqCombo->setCurrentIndex(ui->cwSidetoneFreqCombo->findData(cwDefaultSidetoneHz));

    // readSettings ran before the lists had their models.
    readEquipmentPages();
}

void SettingsDialog::readEquipmentPages()
{
    TUVO_TRACE_ENTRY;

    if (!ui->rigProfilesListView->model())
        return;
    refreshRigProfilesView();
    refreshRigAssignedCWKeyCombo();
    refreshRotProfilesView();
    refreshRotUsrButtonsProfilesView();
    refreshCWKeyProfilesView();
    refreshCWShortcutProfilesView();
}

void SettingsDialog::fillFlowControlCombo(QComboBox *combo)
{
    combo->addItem(tr("None"), QStringLiteral("none"));
    combo->addItem(tr("Hardware"), QStringLiteral("hardware"));
    combo->addItem(tr("Software"), QStringLiteral("software"));
}

void SettingsDialog::fillParityCombo(QComboBox *combo)
{
    combo->addItem(tr("No"), QStringLiteral("no"));
    combo->addItem(tr("Even"), QStringLiteral("even"));
    combo->addItem(tr("Odd"), QStringLiteral("odd"));
    combo->addItem(tr("Mark"), QStringLiteral("mark"));
    combo->addItem(tr("Space"), QStringLiteral("space"));
}

void SettingsDialog::fillDTRRTSCombo(QComboBox *combo)
{
    combo->addItem(tr("None"), QStringLiteral("none"));
    combo->addItem(tr("High"), QStringLiteral("high"));
    combo->addItem(tr("Low"), QStringLiteral("low"));
}

// Rigs page

RigCaps SettingsDialog::currentRigCaps() const
{
    return Rig::instance()->getRigCaps(Rig::DriverID(ui->rigInterfaceCombo->currentData().toInt()),
                                       ui->rigModelSelect->currentData().toInt());
}

void SettingsDialog::rigInterfaceChanged(int index)
{
    qCDebug(lcParams) << index;

    auto *typeModel = qobject_cast<RigTypeModel *>(ui->rigModelSelect->model());
    if (!typeModel)
        return;

    if (ui->rigPortTypeCombo->count() > rigPortOmnirigIndex)
        ui->rigPortTypeCombo->removeItem(rigPortOmnirigIndex);
    const int driverId = ui->rigInterfaceCombo->currentData().toInt();
    if (isOmnirigDriver(driverId))
        ui->rigPortTypeCombo->insertItem(rigPortOmnirigIndex, tr("Special - Omnirig"));

    const int modelChangesBefore = rigModelChanges;
    typeModel->select(driverId);
    ui->rigModelSelect->setCurrentIndex(driverId == Rig::HAMLIB_DRIVER ? rowWithData(ui->rigModelSelect, 1, 0) : 0);
    if (rigModelChanges == modelChangesBefore)
        rigChanged(ui->rigModelSelect->currentIndex());

    const bool hamlib = driverId == Rig::HAMLIB_DRIVER;
    ui->rigPTTTypeCombo->clear();
    ui->rigRTSCombo->setCurrentIndex(rowWithData(ui->rigRTSCombo, QStringLiteral("none"), 0));
    ui->rigDTRCombo->setCurrentIndex(rowWithData(ui->rigDTRCombo, QStringLiteral("none"), 0));
    const Rig::PTTTypeList pttTypes = Rig::instance()->getPTTTypeList(Rig::DriverID(driverId));
    for (const auto &[key, text] : pttTypes)
        ui->rigPTTTypeCombo->addItem(text, key);
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->rigRTSCombo, ui->rigDTRCombo, ui->rigPTTTypeCombo,
                                                            ui->rigPTTTypeLabel, ui->rigPTTPortEdit,
                                                            ui->rigPTTPortLabel})
        widget->setVisible(hamlib);
    ui->rigPTTTypeCombo->setCurrentIndex(hamlib ? 1 : 0);
}

void SettingsDialog::rigChanged(int index)
{
    qCDebug(lcParams) << index;

    ++rigModelChanges;
    refreshRigAssignedCWKeyCombo();

    const int driverId = ui->rigInterfaceCombo->currentData().toInt();
    const RigCaps caps = currentRigCaps();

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
    for (const auto &[box, checked] : features) {
        box->setEnabled(true);
        box->setChecked(checked);
    }

    setUIBasedOnRigCaps(caps);
}

void SettingsDialog::setUIBasedOnRigCaps(const RigCaps &caps)
{
    TUVO_TRACE_ENTRY;

    const QList<QPair<QCheckBox *, bool>> reads = {
        {ui->rigGetFreqCheckBox, caps.canGetFreq}, {ui->rigGetModeCheckBox, caps.canGetMode},
        {ui->rigGetVFOCheckBox, caps.canGetVFO},   {ui->rigGetPWRCheckBox, caps.canGetPWR},
        {ui->rigGetRITCheckBox, caps.canGetRIT},   {ui->rigGetXITCheckBox, caps.canGetXIT},
        {ui->rigGetPTTStateCheckBox, caps.canGetPTT},
    };
    for (const auto &[box, capable] : reads) {
        if (!capable)
            uncheckAndDisable(box);
    }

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
    if (assignedKey != QLatin1String(" ")) {
        const CWKeyProfile key = cwKeyProfManager->getProfile(assignedKey);
        if (!caps.canGetKeySpeed || key.model == CWKey::MORSEOVERCAT_KEYER)
            uncheckAndDisable(ui->rigKeySpeedSyncCheckBox);
    }

    if (!caps.needCIVAddr)
        ui->rigCIVAddrSpinBox->setValue(-1);
    ui->rigCIVAddrLabel->setVisible(caps.needCIVAddr);
    ui->rigCIVAddrSpinBox->setVisible(caps.needCIVAddr);
}

void SettingsDialog::rigPortTypeChanged(int index)
{
    qCDebug(lcParams) << index;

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
        qCWarning(lcRuntime) << "Unsupported Rig Port" << index;
    }
}

void SettingsDialog::rigStackWidgetChanged(int index)
{
    qCDebug(lcParams) << index;

    ui->rigPortEdit->clear();
    ui->rigHostNameEdit->clear();
}

void SettingsDialog::rigFlowControlChanged(int index)
{
    qCDebug(lcParams) << index;

    // Hardware flow control takes the RTS line.
    const bool hardware = ui->rigFlowControlSelect->currentData().toString() == QLatin1String("hardware");
    if (hardware)
        ui->rigRTSCombo->setCurrentIndex(rowWithData(ui->rigRTSCombo, QStringLiteral("none"), 0));
    ui->rigRTSCombo->setEnabled(!hardware);
}

void SettingsDialog::rigPTTTypeChanged(int index)
{
    qCDebug(lcParams) << index;

    // Hamlib's DTR and RTS types key the rig through a port of their own.
    const bool ownPort = static_cast<unsigned>(index) > 1;
    ui->rigPTTPortEdit->setVisible(ownPort);
    ui->rigPTTPortLabel->setVisible(ownPort);
    if (!ownPort)
        ui->rigPTTPortEdit->clear();
}

void SettingsDialog::rigGetFreqChanged(int state)
{
    qCDebug(lcParams) << state;

    const bool freq = ui->rigGetFreqCheckBox->isChecked();
    ui->rigQSYWipingCheckBox->setChecked(freq);
    ui->rigQSYWipingCheckBox->setEnabled(freq);
}

void SettingsDialog::rigRXOffsetChanged(int state)
{
    qCDebug(lcParams) << state;

    followReadOffset(ui->rigGetRITCheckBox, ui->rigRXOffsetSpinBox);
}

void SettingsDialog::rigTXOffsetChanged(int state)
{
    qCDebug(lcParams) << state;

    followReadOffset(ui->rigGetXITCheckBox, ui->rigTXOffsetSpinBox);
}

void SettingsDialog::rigShareChanged(int value)
{
    qCDebug(lcParams) << value;

    updateRigShareEnabled();
}

void SettingsDialog::updateRigShareEnabled()
{
    TUVO_TRACE_ENTRY;

    // rigctld shares a Hamlib rig that this program would otherwise hold on its serial port.
    const bool hamlib = ui->rigInterfaceCombo->currentData().toInt() == Rig::HAMLIB_DRIVER;
    const bool possible = hamlib && ui->rigPortTypeCombo->currentIndex() == rigPortSerialIndex;

    if (possible) {
        ui->rigShareCheckBox->setToolTip(tr("Start rigctld daemon to share rig with other applications (e.g. WSJT-X)"));
    } else {
        ui->rigShareCheckBox->setChecked(false);
        ui->rigShareCheckBox->setToolTip(hamlib ? tr("Rig sharing is not available for network connection")
                                                : tr("Rig sharing is only available for Hamlib driver"));
    }
    ui->rigShareCheckBox->setEnabled(possible);
    const bool shared = possible && ui->rigShareCheckBox->isChecked();
    ui->rigSharePortSpinBox->setEnabled(shared);
    ui->rigShareAdvancedButton->setEnabled(shared);
}

void SettingsDialog::showRigctldAdvanced()
{
    TUVO_TRACE_ENTRY;

    RigctldAdvancedDialog dialog(this);
    dialog.setRigctldPath(rigctldPath);
    dialog.setRigctldArgs(rigctldArgs);
    if (dialog.exec() != QDialog::Accepted)
        return;
    rigctldPath = dialog.getRigctldPath();
    rigctldArgs = dialog.getRigctldArgs();
}

void SettingsDialog::refreshRigAssignedCWKeyCombo()
{
    TUVO_TRACE_ENTRY;

    auto *model = qobject_cast<QStringListModel *>(ui->rigAssignedCWKeyCombo->model());
    if (!model)
        return;

    const QString current = ui->rigAssignedCWKeyCombo->currentText();
    const RigCaps caps = currentRigCaps();

    // A rig that cannot send Morse cannot carry a keyer that sends through it.
    QStringList names{QStringLiteral(" ")};
    const QStringList keyNames = cwKeyProfManager->profileNameList();
    for (const QString &name : keyNames) {
        if (caps.canSendMorse || cwKeyProfManager->getProfile(name).model != CWKey::MORSEOVERCAT_KEYER)
            names << name;
    }
    model->setStringList(names);
    ui->rigAssignedCWKeyCombo->setCurrentText(current);
}

void SettingsDialog::assignedKeyChanged(int index)
{
    qCDebug(lcParams) << index;

    ui->rigKeySpeedSyncCheckBox->setEnabled(true);
    ui->rigKeySpeedSyncCheckBox->setChecked(false);
    setUIBasedOnRigCaps(currentRigCaps());
}

void SettingsDialog::addRigProfile()
{
    TUVO_TRACE_ENTRY;

    if (ui->rigProfileNameEdit->text().isEmpty()) {
        ui->rigProfileNameEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }

    if (portRefused(ui->rigPortEdit)) {
        warn(tr("Rig port must be a valid COM port.<br>For Windows use COMxx, for unix-like OS use a path to "
                "device"));
        return;
    }

    const bool serialPage = ui->rigStackedWidget->currentIndex() == rigPortSerialIndex;
    const int pttType = ui->rigPTTTypeCombo->currentIndex();
    if (serialPage && pttType != 0 && pttType != 1 && ui->rigPTTPortEdit->text().isEmpty()) {
        ui->rigPTTPortEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }

    if (serialPage && portRefused(ui->rigPTTPortEdit)) {
        warn(tr("Rig PTT port must be a valid COM port.<br>For Windows use COMxx, for unix-like OS use a path to "
                "device"));
        return;
    }

    if (ui->rigTXFreqMaxSpinBox->value() == 0.0) {
        QMessageBox::critical(nullptr, tr("Tuvo Error"), tr("<b>TX Range</b>: Max Frequency must not be 0."));
        return;
    }

    if (ui->rigTXFreqMaxSpinBox->value() <= ui->rigTXFreqMinSpinBox->value()) {
        QMessageBox::critical(nullptr, tr("Tuvo Error"),
                              tr("<b>TX Range</b>: Max Frequency must not be under Min Frequency."));
        return;
    }

    if (ui->rigAddProfileButton->text() == tr("Modify"))
        ui->rigAddProfileButton->setText(tr("Add"));

    RigProfile profile;
    profile.profile_name = ui->rigProfileNameEdit->text();
    profile.driver = ui->rigInterfaceCombo->currentData().toInt();
    profile.model = ui->rigModelSelect->currentData(Qt::UserRole).toInt();
    profile.txfreq_start = float(ui->rigTXFreqMinSpinBox->value());
    profile.txfreq_end = float(ui->rigTXFreqMaxSpinBox->value());

    if (ui->rigStackedWidget->currentIndex() == rigPortNetworkIndex) {
        profile.hostname = ui->rigHostNameEdit->text();
        profile.netport = quint16(ui->rigNetPortSpin->value());
    }

    if (serialPage) {
        profile.port_pathname = ui->rigPortEdit->text();
        profile.baudrate = ui->rigBaudSelect->currentText().toUInt();
        profile.databits = quint8(ui->rigDataBitsSelect->currentText().toUInt());
        profile.stopbits = ui->rigStopBitsSelect->currentText().toFloat();
        profile.flowcontrol = ui->rigFlowControlSelect->currentData().toString();
        profile.parity = ui->rigParitySelect->currentData().toString();
        profile.ptt_type = ui->rigPTTTypeCombo->currentData().toString();
        profile.ptt_port_pathname = ui->rigPTTPortEdit->text();
        profile.rts = ui->rigRTSCombo->currentData().toString();
        profile.dtr = ui->rigDTRCombo->currentData().toString();
        profile.civaddr = qint16(ui->rigCIVAddrSpinBox->value());
    }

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

    rigProfManager->addProfile(profile.profile_name, profile);
    refreshRigProfilesView();
    clearRigProfileForm();
}

void SettingsDialog::doubleClickRigProfile(const QModelIndex &index)
{
    qCDebug(lcParams) << index.row();

    const RigProfile profile = rigProfManager->getProfile(index.data(Qt::DisplayRole).toString());

    ui->rigProfileNameEdit->setText(profile.profile_name);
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
    default:
        qCWarning(lcRuntime) << "cannot set correct Rig Port - unsupported" << profile.getPortType();
        ui->rigPortTypeCombo->setCurrentIndex(rigPortSerialIndex);
    }

    ui->rigPortEdit->setText(profile.port_pathname);
    ui->rigHostNameEdit->setText(profile.hostname);
    ui->rigNetPortSpin->setValue(profile.netport);
    ui->rigBaudSelect->setCurrentText(QString::number(profile.baudrate));
    ui->rigDataBitsSelect->setCurrentText(QString::number(profile.databits));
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
    ui->rigFlowControlSelect->setCurrentIndex(rowWithData(ui->rigFlowControlSelect, profile.flowcontrol.toLower(), 0));
    ui->rigParitySelect->setCurrentIndex(rowWithData(ui->rigParitySelect, profile.parity.toLower(), 0));
    ui->rigPTTTypeCombo->setCurrentIndex(rowWithData(ui->rigPTTTypeCombo, profile.ptt_type, 1));
    ui->rigPTTPortEdit->setText(profile.ptt_port_pathname);
    ui->rigRTSCombo->setCurrentIndex(rowWithData(ui->rigRTSCombo, profile.rts, 1));
    ui->rigDTRCombo->setCurrentIndex(rowWithData(ui->rigDTRCombo, profile.dtr, 1));
    ui->rigCIVAddrSpinBox->setValue(profile.civaddr < 0 ? -1 : profile.civaddr);
    ui->rigShareCheckBox->setChecked(profile.share_rigctld);
    ui->rigSharePortSpinBox->setValue(profile.rigctld_port);
    rigctldPath = profile.rigctld_path;
    rigctldArgs = profile.rigctld_args;

    // A stored tick that the rig cannot support is cleared again.
    setUIBasedOnRigCaps(Rig::instance()->getRigCaps(Rig::DriverID(profile.driver), profile.model));
    updateRigShareEnabled();

    ui->rigAddProfileButton->setText(tr("Modify"));
}

void SettingsDialog::clearRigProfileForm()
{
    TUVO_TRACE_ENTRY;

    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{ui->rigProfileNameEdit, ui->rigPortEdit,
                                                              ui->rigHostNameEdit, ui->rigPTTPortEdit})
        edit->setPlaceholderText(QString());
    ui->rigProfileNameEdit->clear();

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

    rigChanged(ui->rigModelSelect->currentIndex());
    updateRigShareEnabled();
}

void SettingsDialog::delRigProfile()
{
    TUVO_TRACE_ENTRY;

    removeSelectedProfiles(ui->rigProfilesListView, [this](const QString &name) { rigProfManager->removeProfile(name); });
    clearRigProfileForm();
}

void SettingsDialog::refreshRigProfilesView()
{
    setViewNames(ui->rigProfilesListView, rigProfManager->profileNameList());
}

// Rotators page

void SettingsDialog::rotInterfaceChanged(int index)
{
    qCDebug(lcParams) << index;

    auto *typeModel = qobject_cast<RotTypeModel *>(ui->rotModelSelect->model());
    if (!typeModel)
        return;

    const int driverId = ui->rotInterfaceCombo->currentData().toInt();
    const bool hamlib = driverId == Rotator::HAMLIB_DRIVER;
    const int modelChangesBefore = rotModelChanges;
    typeModel->select(driverId);
    ui->rotModelSelect->setCurrentIndex(hamlib ? rowWithData(ui->rotModelSelect, 1, 0) : 0);
    if (rotModelChanges == modelChangesBefore)
        rotChanged(ui->rotModelSelect->currentIndex());
    ui->rotNetPortSpin->setValue(hamlib ? rotHamlibNetPort : rotOtherNetPort);
}

void SettingsDialog::rotChanged(int index)
{
    qCDebug(lcParams) << index;

    ++rotModelChanges;
    const RotCaps caps = Rotator::instance()->getRotCaps(
        Rotator::DriverID(ui->rotInterfaceCombo->currentData().toInt()), ui->rotModelSelect->currentData().toInt());

    // A model that is not network-only keeps the port type the operator had.
    if (caps.isNetworkOnly) {
        ui->rotPortTypeCombo->setCurrentIndex(rotPortNetworkIndex);
        ui->rotPortTypeCombo->setEnabled(false);
    } else {
        ui->rotPortTypeCombo->setEnabled(true);
    }

    if (ui->rotPortTypeCombo->currentIndex() == rotPortSerialIndex) {
        ui->rotDataBitsSelect->setCurrentText(QString::number(caps.serialDataBits));
        ui->rotStopBitsSelect->setCurrentText(QString::number(caps.serialStopBits));
    }
}

void SettingsDialog::rotPortTypeChanged(int index)
{
    qCDebug(lcParams) << index;

    switch (index) {
    case rotPortSerialIndex: {
        const RotCaps caps = Rotator::instance()->getRotCaps(
            Rotator::DriverID(ui->rotInterfaceCombo->currentData().toInt()), ui->rotModelSelect->currentData().toInt());
        ui->rotStackedWidget->setCurrentIndex(rotPortSerialIndex);
        ui->rotDataBitsSelect->setCurrentText(QString::number(caps.serialDataBits));
        ui->rotStopBitsSelect->setCurrentText(QString::number(caps.serialStopBits));
        ui->rotHostNameEdit->clear();
        break;
    }
    case rotPortNetworkIndex:
        ui->rotStackedWidget->setCurrentIndex(rotPortNetworkIndex);
        ui->rotPortEdit->clear();
        ui->rotNetPortSpin->setValue(rotHamlibNetPort);
        break;
    default:
        qCWarning(lcRuntime) << "Unsupported Rot Port" << index;
    }
}

void SettingsDialog::rotStackWidgetChanged(int index)
{
    qCDebug(lcParams) << index;

    ui->rotPortEdit->clear();
    ui->rotHostNameEdit->clear();
}

void SettingsDialog::addRotProfile()
{
    TUVO_TRACE_ENTRY;

    if (ui->rotProfileNameEdit->text().isEmpty()) {
        ui->rotProfileNameEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }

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
    profile.model = ui->rotModelSelect->currentData(Qt::UserRole).toInt();

    if (ui->rotStackedWidget->currentIndex() == rotPortNetworkIndex) {
        profile.hostname = ui->rotHostNameEdit->text();
        profile.netport = quint16(ui->rotNetPortSpin->value());
    }

    if (ui->rotStackedWidget->currentIndex() == rotPortSerialIndex) {
        profile.port_pathname = ui->rotPortEdit->text();
        profile.baudrate = ui->rotBaudSelect->currentText().toUInt();
        profile.databits = quint8(ui->rotDataBitsSelect->currentText().toUInt());
        profile.stopbits = ui->rotStopBitsSelect->currentText().toFloat();
        profile.flowcontrol = ui->rotFlowControlSelect->currentData().toString();
        profile.parity = ui->rotParitySelect->currentData().toString();
    }

    rotProfManager->addProfile(profile.profile_name, profile);
    refreshRotProfilesView();
    clearRotProfileForm();
}

void SettingsDialog::doubleClickRotProfile(const QModelIndex &index)
{
    qCDebug(lcParams) << index.row();

    const RotProfile profile = rotProfManager->getProfile(index.data(Qt::DisplayRole).toString());

    ui->rotProfileNameEdit->setText(profile.profile_name);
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
    ui->rotFlowControlSelect->setCurrentIndex(rowWithData(ui->rotFlowControlSelect, profile.flowcontrol.toLower(), 0));
    ui->rotParitySelect->setCurrentIndex(rowWithData(ui->rotParitySelect, profile.parity.toLower(), 0));

    ui->rotAddProfileButton->setText(tr("Modify"));
}

void SettingsDialog::clearRotProfileForm()
{
    TUVO_TRACE_ENTRY;

    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{ui->rotProfileNameEdit, ui->rotPortEdit, ui->rotHostNameEdit}) {
        edit->setPlaceholderText(QString());
        edit->clear();
    }
    for (QComboBox *combo : {ui->rotBaudSelect, ui->rotDataBitsSelect, ui->rotStopBitsSelect,
                             ui->rotFlowControlSelect, ui->rotParitySelect})
        combo->setCurrentIndex(0);
    rotInterfaceChanged(ui->rotInterfaceCombo->currentIndex());
    ui->rotAddProfileButton->setText(tr("Add"));
}

void SettingsDialog::delRotProfile()
{
    TUVO_TRACE_ENTRY;

    removeSelectedProfiles(ui->rotProfilesListView, [this](const QString &name) { rotProfManager->removeProfile(name); });
    clearRotProfileForm();
}

void SettingsDialog::refreshRotProfilesView()
{
    setViewNames(ui->rotProfilesListView, rotProfManager->profileNameList());
}

QList<QLineEdit *> SettingsDialog::rotUsrButtonLabelEdits() const
{
    return {ui->rotUsrButton1Edit, ui->rotUsrButton2Edit, ui->rotUsrButton3Edit, ui->rotUsrButton4Edit};
}

QList<QSpinBox *> SettingsDialog::rotUsrButtonBearingSpins() const
{
    return {ui->rotUsrButtonSpinBox1, ui->rotUsrButtonSpinBox2, ui->rotUsrButtonSpinBox3, ui->rotUsrButtonSpinBox4};
}

void SettingsDialog::addRotUsrButtonsProfile()
{
    TUVO_TRACE_ENTRY;

    if (ui->rotUsrButtonProfileNameEdit->text().isEmpty()) {
        ui->rotUsrButtonProfileNameEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }

    if (ui->rotUsrButtonAddProfileButton->text() == tr("Modify"))
        ui->rotUsrButtonAddProfileButton->setText(tr("Add"));

    const QList<QLineEdit *> labels = rotUsrButtonLabelEdits();
    const QList<QSpinBox *> bearings = rotUsrButtonBearingSpins();
    RotUsrButtonsProfile profile;
    profile.profile_name = ui->rotUsrButtonProfileNameEdit->text();
    for (int i = 0; i < RotUsrButtonsProfile::buttonCount; ++i) {
        profile.shortDescs[i] = labels.at(i)->text();
        profile.values[i] = double(bearings.at(i)->value());
    }

    rotUsrButtonsProfManager->addProfile(profile.profile_name, profile);
    refreshRotUsrButtonsProfilesView();
    clearRotUsrButtonsProfileForm();
}

void SettingsDialog::doubleClickRotUsrButtonsProfile(const QModelIndex &index)
{
    qCDebug(lcParams) << index.row();

    const RotUsrButtonsProfile profile = rotUsrButtonsProfManager->getProfile(index.data(Qt::DisplayRole).toString());
    const QList<QLineEdit *> labels = rotUsrButtonLabelEdits();
    const QList<QSpinBox *> bearings = rotUsrButtonBearingSpins();

    ui->rotUsrButtonProfileNameEdit->setText(profile.profile_name);
    for (int i = 0; i < RotUsrButtonsProfile::buttonCount; ++i) {
        labels.at(i)->setText(profile.shortDescs.value(i));
        bearings.at(i)->setValue(int(profile.values.value(i, -1)));
    }
    ui->rotUsrButtonAddProfileButton->setText(tr("Modify"));
}

void SettingsDialog::clearRotUsrButtonsProfileForm()
{
    TUVO_TRACE_ENTRY;

    ui->rotUsrButtonProfileNameEdit->setPlaceholderText(QString());
    ui->rotUsrButtonProfileNameEdit->clear();
    for (QLineEdit *edit : rotUsrButtonLabelEdits())
        edit->clear();
    for (QSpinBox *spin : rotUsrButtonBearingSpins())
        spin->setValue(-1);
    ui->rotUsrButtonAddProfileButton->setText(tr("Add"));
}

void SettingsDialog::delRotUsrButtonsProfile()
{
    TUVO_TRACE_ENTRY;

    removeSelectedProfiles(ui->rotUsrButtonListView,
                           [this](const QString &name) { rotUsrButtonsProfManager->removeProfile(name); });
    clearRotUsrButtonsProfileForm();
}

void SettingsDialog::refreshRotUsrButtonsProfilesView()
{
    setViewNames(ui->rotUsrButtonListView, rotUsrButtonsProfManager->profileNameList());
}

// CW Keyers page

void SettingsDialog::cwKeyChanged(int index)
{
    qCDebug(lcParams) << index;

    const CWKey::CWKeyTypeID type = CWKey::intToTypeID(ui->cwModelSelect->currentData().toInt());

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
    Fields fields{false, false, true, false, false, false};
    switch (type) {
    case CWKey::DUMMY_KEYER:
        fields = {true, true, true, true, false, false};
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

void SettingsDialog::cwModeChanged(int index)
{
    qCDebug(lcParams) << index;

    // A single paddle has nothing to swap.
    const bool winKey = CWKey::intToTypeID(ui->cwModelSelect->currentData().toInt()) == CWKey::WINKEY_KEYER;
    const bool singlePaddle = CWKey::intToModeID(ui->cwKeyModeSelect->currentData().toInt()) == CWKey::SINGLE_PADDLE;
    ui->cwSwapPaddlesCheckbox->setEnabled(winKey && !singlePaddle);
}

void SettingsDialog::cwKeyStackWidgetChanged(int index)
{
    qCDebug(lcParams) << index;

    ui->cwPortEdit->clear();
    ui->cwHostNameEdit->clear();
}

QStringList SettingsDialog::rigProfilesUsingCWKey(const QString &keyName) const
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

void SettingsDialog::addCWKeyProfile()
{
    TUVO_TRACE_ENTRY;

    if (ui->cwProfileNameEdit->text().isEmpty()) {
        ui->cwProfileNameEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }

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
    profile.port_pathname = networkPage ? QString() : ui->cwPortEdit->text();
    profile.baudrate = networkPage ? 0 : ui->cwBaudSelect->currentText().toUInt();
    profile.hostname = networkPage ? ui->cwHostNameEdit->text() : QString();
    profile.netport = networkPage ? quint16(ui->cwNetPortSpin->value()) : 0;
    const bool winKey = profile.model == CWKey::WINKEY_KEYER;
    profile.paddle_swap = winKey && profile.key_mode != CWKey::SINGLE_PADDLE && ui->cwSwapPaddlesCheckbox->isEnabled()
                          && ui->cwSwapPaddlesCheckbox->isChecked();
    profile.paddle_only_sidetone = winKey && ui->cwPaddleOnlySidetoneCheckbox->isEnabled()
                                   && ui->cwPaddleOnlySidetoneCheckbox->isChecked();
    profile.sidetone_frequency = winKey || profile.model == CWKey::CWDAEMON_KEYER
                                     ? ui->cwSidetoneFreqCombo->currentData().toInt()
                                     : cwDefaultSidetoneHz;

    // A rig that uses this key must be able to send the Morse itself.
    if (profile.model == CWKey::MORSEOVERCAT_KEYER) {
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
        if (!refusingRigs.isEmpty()) {
            warn(tr("Cannot change the CW Keyer Model to <b>Morse over CAT</b><br>No Morse over CAT support for "
                    "Rig(s) <b>%1</b>")
                     .arg(refusingRigs.join(QStringLiteral(", "))));
            return;
        }
    }

    if (ui->cwAddProfileButton->text() == tr("Modify"))
        ui->cwAddProfileButton->setText(tr("Add"));

    cwKeyProfManager->addProfile(profile.profile_name, profile);
    refreshCWKeyProfilesView();
    clearCWKeyProfileForm();
    refreshRigAssignedCWKeyCombo();
}

void SettingsDialog::doubleClickCWKeyProfile(const QModelIndex &index)
{
    qCDebug(lcParams) << index.row();

    const CWKeyProfile profile = cwKeyProfManager->getProfile(index.data(Qt::DisplayRole).toString());

    ui->cwProfileNameEdit->setText(profile.profile_name);
    ui->cwModelSelect->setCurrentIndex(ui->cwModelSelect->findData(int(profile.model)));
    ui->cwDefaulSpeed->setValue(profile.default_speed);
    ui->cwKeyModeSelect->setCurrentIndex(ui->cwKeyModeSelect->findData(int(profile.key_mode)));
    ui->cwPortEdit->setText(profile.port_pathname);
    ui->cwBaudSelect->setCurrentText(QString::number(profile.baudrate));
    ui->cwHostNameEdit->setText(profile.hostname);
    ui->cwNetPortSpin->setValue(profile.netport);
    ui->cwSwapPaddlesCheckbox->setChecked(profile.paddle_swap);
    ui->cwPaddleOnlySidetoneCheckbox->setChecked(profile.paddle_only_sidetone);
    ui->cwSidetoneFreqCombo->setCurrentIndex(
        rowWithData(ui->cwSidetoneFreqCombo, profile.sidetone_frequency,
                    ui->cwSidetoneFreqCombo->findData(cwDefaultSidetoneHz)));

    ui->cwAddProfileButton->setText(tr("Modify"));
}

void SettingsDialog::clearCWKeyProfileForm()
{
    TUVO_TRACE_ENTRY;

    ui->cwProfileNameEdit->setPlaceholderText(QString());
    ui->cwProfileNameEdit->clear();
    ui->cwModelSelect->setCurrentIndex(ui->cwModelSelect->findData(CWKey::DUMMY_KEYER));
    ui->cwKeyModeSelect->setCurrentIndex(ui->cwKeyModeSelect->findData(CWKey::IAMBIC_B));
    ui->cwDefaulSpeed->setValue(cwDefaultSpeedWPM);
    ui->cwPortEdit->clear();
    ui->cwBaudSelect->setCurrentIndex(0);
    ui->cwHostNameEdit->clear();
    ui->cwNetPortSpin->setValue(cwDaemonNetPort);
    ui->cwSwapPaddlesCheckbox->setChecked(false);
    ui->cwPaddleOnlySidetoneCheckbox->setChecked(false);
    ui->cwSidetoneFreqCombo->setCurrentIndex(ui->cwSidetoneFreqCombo->findData(cwDefaultSidetoneHz));
    ui->cwAddProfileButton->setText(tr("Add"));
}

void SettingsDialog::delCWKeyProfile()
{
    TUVO_TRACE_ENTRY;

    QModelIndexList selected = ui->cwProfilesListView->selectionModel()->selectedRows(0);
    // From the bottom up, so removing one row does not move the rows still to be looked at.
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() > b.row(); });
    QAbstractItemModel *model = ui->cwProfilesListView->model();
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
    ui->cwProfilesListView->clearSelection();
    clearCWKeyProfileForm();
    refreshRigAssignedCWKeyCombo();
}

void SettingsDialog::refreshCWKeyProfilesView()
{
    setViewNames(ui->cwProfilesListView, cwKeyProfManager->profileNameList());
}

QList<QLineEdit *> SettingsDialog::cwShortcutLabelEdits() const
{
    return {ui->cwShortcutF1ShortEdit, ui->cwShortcutF2ShortEdit, ui->cwShortcutF3ShortEdit, ui->cwShortcutF4ShortEdit,
            ui->cwShortcutF5ShortEdit, ui->cwShortcutF6ShortEdit, ui->cwShortcutF7ShortEdit};
}

QList<QLineEdit *> SettingsDialog::cwShortcutMacroEdits() const
{
    return {ui->cwShortcutF1MacroEdit, ui->cwShortcutF2MacroEdit, ui->cwShortcutF3MacroEdit, ui->cwShortcutF4MacroEdit,
            ui->cwShortcutF5MacroEdit, ui->cwShortcutF6MacroEdit, ui->cwShortcutF7MacroEdit};
}

void SettingsDialog::addCWShortcutProfile()
{
    TUVO_TRACE_ENTRY;

    if (ui->cwShortcutProfileNameEdit->text().isEmpty()) {
        ui->cwShortcutProfileNameEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }

    if (ui->cwShortcutAddProfileButton->text() == tr("Modify"))
        ui->cwShortcutAddProfileButton->setText(tr("Add"));

    const QList<QLineEdit *> labels = cwShortcutLabelEdits();
    const QList<QLineEdit *> macros = cwShortcutMacroEdits();
    CWShortcutProfile profile;
    profile.profile_name = ui->cwShortcutProfileNameEdit->text();
    for (int i = 0; i < CWShortcutProfile::macroCount; ++i) {
        profile.shortDescs[i] = labels.at(i)->text();
        profile.macros[i] = macros.at(i)->text();
    }

    cwShortcutProfManager->addProfile(profile.profile_name, profile);
    refreshCWShortcutProfilesView();
    clearCWShortcutProfileForm();
}

void SettingsDialog::doubleClickCWShortcutProfile(const QModelIndex &index)
{
    qCDebug(lcParams) << index.row();

    const CWShortcutProfile profile = cwShortcutProfManager->getProfile(index.data(Qt::DisplayRole).toString());
    const QList<QLineEdit *> labels = cwShortcutLabelEdits();
    const QList<QLineEdit *> macros = cwShortcutMacroEdits();

    ui->cwShortcutProfileNameEdit->setText(profile.profile_name);
    for (int i = 0; i < CWShortcutProfile::macroCount; ++i) {
        labels.at(i)->setText(profile.shortDescs.value(i));
        macros.at(i)->setText(profile.macros.value(i));
    }
    ui->cwShortcutAddProfileButton->setText(tr("Modify"));
}

void SettingsDialog::clearCWShortcutProfileForm()
{
    TUVO_TRACE_ENTRY;

    ui->cwShortcutProfileNameEdit->setPlaceholderText(QString());
    ui->cwShortcutProfileNameEdit->clear();
    for (QLineEdit *edit : cwShortcutLabelEdits() + cwShortcutMacroEdits())
        edit->clear();
    ui->cwShortcutAddProfileButton->setText(tr("Add"));
}

void SettingsDialog::delCWShortcutProfile()
{
    TUVO_TRACE_ENTRY;

    removeSelectedProfiles(ui->cwShortcutListView,
                           [this](const QString &name) { cwShortcutProfManager->removeProfile(name); });
    clearCWShortcutProfileForm();
}

void SettingsDialog::refreshCWShortcutProfilesView()
{
    setViewNames(ui->cwShortcutListView, cwShortcutProfManager->profileNameList());
}
