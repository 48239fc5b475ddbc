#include "ui/settingsdialog.h"
#include "ui_settingsdialog.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QLabel>
#include <QMenu>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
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
#include "core/genericcallbook.h"
#include "core/membershipqe.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/networknotification.h"
#include "core/wsjtxudpreceiver.h"
#include "data/antprofile.h"
#include "data/bandmapguide.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/data.h"
#include "data/hostsportstring.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "service/cloudlog/cloudlogbase.h"
#include "service/clublog/clublogbase.h"
#include "service/eqsl/eqslbase.h"
#include "service/hamqth/hamqthbase.h"
#include "service/hrdlog/hrdlogbase.h"
#include "service/lotw/lotwbase.h"
#include "service/qrzcom/qrzbase.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/bandmapguidedialog.h"
#include "ui/bandmapwidget.h"
#include "ui/component/checkboxdelegate.h"
#include "ui/component/comboformatdelegate.h"
#include "ui/component/readonlydelegate.h"
#include "ui/component/unitformatdelegate.h"
#include "ui/mainwindow.h"
#include "ui/passworddelegate.h"
#include "ui/shortcutdelegate.h"
#include "ui/shortcuteditormodel.h"
#include "ui/uppercaseuniquedelegate.h"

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
    setupServicePages();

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
    readServicePages();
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
    writeServicePages();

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


// Sync & QSL pages

void SettingsDialog::addAdifRecoveryFile() { TUVO_TRACE_ENTRY; }
void SettingsDialog::removeAdifRecoveryFile() { TUVO_TRACE_ENTRY; }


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
// Look-up and service pages: QSO status colours (GUI), band-map guide (Bands), Callbook, Clubs,
// and the Sync & QSL service pages (Club Log with its application key, eQSL, HRDLog, LoTW with
// TQSL, QRZ.com with its per-callsign keys, Wavelog) and the chat log-in.

namespace {

constexpr int qsoStatusColorColumn = 2;
constexpr int tqslVersionDelayMs = 500;

const char *const statusColorKeyProperty = "qsoStatusColorKey";
const char *const statusColorProperty = "color";

enum QrzKeyColumn
{
    QRZ_KEY_CALLSIGN,
    QRZ_KEY_API_KEY
};

bool isNoColor(const QColor &color)
{
    return !color.isValid() || color.alpha() == 0;
}

// The stored TQSL path as the field shows it: empty lets the LoTW service find TQSL itself. Older
// settings stored the file-system root as the default, which names no program.
QString shownTQSLPath(const QString &stored)
{
    const QString path = stored.trimmed();
    return path == QDir::rootPath() ? QString() : path;
}

// An option of a service can be on only while its account is complete.
void allowWhenBothFilled(QCheckBox *option, const QLineEdit *name, const QLineEdit *secret)
{
    const bool complete = !name->text().isEmpty() && !secret->text().isEmpty();
    option->setEnabled(complete);
    if (!complete)
        option->setChecked(false);
}

} // namespace

void SettingsDialog::setupServicePages()
{
    TUVO_TRACE_ENTRY;

    setupQsoStatusColorsTable();
    refreshBandmapGuideCombo();

    ui->primaryCallbookCombo->addItem(tr("Disabled"), GenericCallbook::CALLBOOK_NAME);
    ui->primaryCallbookCombo->addItem(tr("HamQTH"), QStringLiteral("hamqth"));
    ui->primaryCallbookCombo->addItem(tr("QRZ.com"), QStringLiteral("qrzcom"));

    // Only an internal TQSL would need this note; this build always runs the installed one.
    ui->lotwTextMessage->setVisible(false);

    tqslVersionTimer = new QTimer(this);
    tqslVersionTimer->setSingleShot(true);
    tqslVersionTimer->setInterval(tqslVersionDelayMs);
    connect(tqslVersionTimer, &QTimer::timeout, this, &SettingsDialog::updateTQSLVersionLabel);
    // Typing restarts the wait: TQSL is asked once per pause, not once per key.
    connect(ui->tqslPathEdit, &QLineEdit::textChanged, tqslVersionTimer, qOverload<>(&QTimer::start));

    generateMembershipCheckboxes();
}

void SettingsDialog::readServicePages()
{
    TUVO_TRACE_ENTRY;

    // The primary first: choosing it fills the secondary list, from which the stored one is chosen.
    ui->primaryCallbookCombo->setCurrentIndex(ui->primaryCallbookCombo->findData(
        LogParam::getPrimaryCallbook(GenericCallbook::CALLBOOK_NAME), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui->secondaryCallbookCombo->setCurrentIndex(ui->secondaryCallbookCombo->findData(
        LogParam::getSecondaryCallbook(GenericCallbook::CALLBOOK_NAME), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui->hamQthUsernameEdit->setText(HamQTHBase::getUsername());
    ui->hamQthPasswordEdit->setText(HamQTHBase::getPasswd());
    ui->qrzUsernameEdit->setText(QRZBase::getUsername());
    ui->qrzPasswordEdit->setText(QRZBase::getPasswd(ui->qrzUsernameEdit->text()));
    ui->webLookupURLEdit->setText(GenericCallbook::getWebLookupURL(QString(), QString(), false));

    ui->lotwUsernameEdit->setText(LotwBase::getUsername());
    ui->lotwPasswordEdit->setText(LotwBase::getPasswd());
    ui->tqslPathEdit->setText(shownTQSLPath(LotwBase::getTQSLPath(QString())));
    // Asked now rather than after the typing pause.
    tqslVersionTimer->stop();
    updateTQSLVersionLabel();

    // The e-mail and password before the switch: a stored "on" holds only with both present.
    ui->clublogEmailEdit->setText(ClubLogBase::getEmail());
    ui->clublogPasswordEdit->setText(ClubLogBase::getPasswd());
    ui->clublogUploadImmediatelyCheckbox->setChecked(ClubLogBase::isUploadImmediatelyEnabled());
    // Empty texts change nothing and so run no handler: the switch gets its state here too.
    clublogSettingChanged();
    ui->clublogApiKeyEdit->setText(ClubLogBase::getApiKey());

    ui->eqslUsernameEdit->setText(EQSLBase::getUsername());
    ui->eqslPasswordEdit->setText(EQSLBase::getPasswd());

    ui->hrdlogCallsignEdit->setText(HRDLogBase::getRegisteredCallsign());
    ui->hrdlogUploadCodeEdit->setText(HRDLogBase::getUploadCode());
    ui->hrdlogOnAirCheckBox->setChecked(HRDLogBase::getOnAirEnabled());
    hrdlogSettingChanged();

    ui->qrzApiKeyEdit->setText(QRZBase::getLogbookAPIKey(QRZBase::getInternalAPIUsername()));
    generateQRZAPICallsignTable();

    ui->wavelogAddQSOEndpointEdit->setText(CloudlogBase::getAPIEndpoint());
    ui->wavelogApiKeyEdit->setText(CloudlogBase::getLogbookAPIKey());

    ui->vhcUsernameEdit->setText(VHCChat::getUsername());
    ui->vhcPasswordEdit->setText(VHCChat::getPasswd());

    loadQsoStatusColors();
}

void SettingsDialog::writeServicePages()
{
    TUVO_TRACE_ENTRY;

    HamQTHBase::saveUsernamePassword(ui->hamQthUsernameEdit->text(), ui->hamQthPasswordEdit->text());
    QRZBase::saveUsernamePassword(ui->qrzUsernameEdit->text(), ui->qrzPasswordEdit->text());

    // No current secondary (a stored one equal to the primary) is written as no choice.
    LogParam::setPrimaryCallbook(ui->primaryCallbookCombo->currentData(Qt::UserRole).toString());
    // An empty text rather than none at all: nothing stored would read as the default.
    const QString secondary = ui->secondaryCallbookCombo->currentData(Qt::UserRole).toString();
    LogParam::setSecondaryCallbook(secondary.isNull() ? QStringLiteral("") : secondary);
    LogParam::setCallbookWebLookupURL(ui->webLookupURLEdit->text());

    LotwBase::saveUsernamePassword(ui->lotwUsernameEdit->text(), ui->lotwPasswordEdit->text());
    LotwBase::saveTQSLPath(ui->tqslPathEdit->text().trimmed());

    ClubLogBase::saveUsernamePassword(ui->clublogEmailEdit->text(), ui->clublogPasswordEdit->text());
    ClubLogBase::saveUploadImmediatelyConfig(ui->clublogUploadImmediatelyCheckbox->isChecked());
    LogParam::setClubLogApiKey(ui->clublogApiKeyEdit->text().trimmed());

    EQSLBase::saveUsernamePassword(ui->eqslUsernameEdit->text(), ui->eqslPasswordEdit->text());

    HRDLogBase::saveUploadCode(ui->hrdlogCallsignEdit->text(), ui->hrdlogUploadCodeEdit->text());
    HRDLogBase::saveOnAirEnabled(ui->hrdlogOnAirCheckBox->isChecked());

    QRZBase::saveLogbookAPIKey(ui->qrzApiKeyEdit->text(), QRZBase::getInternalAPIUsername());
    saveQRZAPICallsignTable();

    CloudlogBase::setAPIEndpoint(ui->wavelogAddQSOEndpointEdit->text());
    CloudlogBase::saveLogbookAPIKey(ui->wavelogApiKeyEdit->text());

    VHCChat::saveUsernamePassword(ui->vhcUsernameEdit->text(), ui->vhcPasswordEdit->text());

    // Without the directory (no download yet) there was nothing to choose: the stored choice
    // stays for the next start that has it.
    if (!memberListCheckBoxes.isEmpty()) {
        QList<QString> enabledLists;
        for (const QCheckBox *box : std::as_const(memberListCheckBoxes)) {
            if (box->isChecked())
                enabledLists << box->text();
        }
        MembershipQE::instance()->saveEnabledClubLists(enabledLists);
    }

    saveQsoStatusColors();
}

// ---- QSO status colours

QList<SettingsDialog::QsoStatusColorDefinition> SettingsDialog::qsoStatusColorDefinitions()
{
    return {
        {QStringLiteral("dupe"), tr("Duplicate"), tr("Already worked QSO")},
        {QStringLiteral("newEntity"), tr("New Entity"), tr("DXCC entity not worked yet")},
        {QStringLiteral("newBandMode"), tr("New Band / Mode"), tr("New band, mode, or band and mode")},
        {QStringLiteral("newSlot"), tr("New Slot"), tr("New band and mode combination")},
        {QStringLiteral("worked"), tr("Worked"), tr("Worked but not confirmed")},
        {QStringLiteral("confirmed"), tr("Confirmed"), tr("Confirmed QSO; no highlight by default")},
    };
}

void SettingsDialog::setupQsoStatusColorsTable()
{
    TUVO_TRACE_ENTRY;

    QTableWidget *table = ui->qsoStatusColorsTable;
    const QList<QsoStatusColorDefinition> definitions = qsoStatusColorDefinitions();
    table->setColumnCount(3);
    table->setHorizontalHeaderLabels({tr("Status"), tr("Description"), tr("Color")});
    table->verticalHeader()->setVisible(false);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(qsoStatusColorColumn, QHeaderView::ResizeToContents);
    table->setRowCount(int(definitions.size()));

    for (int row = 0; row < definitions.size(); ++row) {
        const QsoStatusColorDefinition &definition = definitions.at(row);
        auto *title = new QTableWidgetItem(definition.title);
        title->setFlags(Qt::ItemIsEnabled);
        table->setItem(row, 0, title);
        auto *description = new QTableWidgetItem(definition.description);
        description->setFlags(Qt::ItemIsEnabled);
        table->setItem(row, 1, description);

        auto *button = new QPushButton(table);
        button->setMinimumWidth(75);
        button->setProperty(statusColorKeyProperty, definition.key);
        connect(button, &QPushButton::clicked, this, [this, button]() { chooseQsoStatusColor(button); });
        table->setCellWidget(row, qsoStatusColorColumn, button);
    }

    // Every status at once, without a scroll bar.
    table->setFixedHeight(table->horizontalHeader()->sizeHint().height() + table->verticalHeader()->length()
                          + 2 * table->frameWidth());
}

QList<QPushButton *> SettingsDialog::qsoStatusColorButtons() const
{
    QList<QPushButton *> buttons;
    for (int row = 0; row < ui->qsoStatusColorsTable->rowCount(); ++row) {
        if (auto *button = qobject_cast<QPushButton *>(ui->qsoStatusColorsTable->cellWidget(row, qsoStatusColorColumn)))
            buttons << button;
    }
    return buttons;
}

void SettingsDialog::loadQsoStatusColors()
{
    TUVO_TRACE_ENTRY;

    const QVariantMap stored = LogParam::getQSOStatusColors();
    for (QPushButton *button : qsoStatusColorButtons()) {
        const QString key = button->property(statusColorKeyProperty).toString();
        const QString text = stored.value(key).toString().trimmed();
        QColor color;
        if (!text.isEmpty())
            color = QColor::fromString(text);
        if (text.isEmpty() || !color.isValid())
            color = Data::defaultStatusColor(key);
        setQsoStatusColorButton(button, color);
    }
}

void SettingsDialog::saveQsoStatusColors() const
{
    TUVO_TRACE_ENTRY;

    // Only what differs from the built-in colours, so that a later change of those reaches every
    // status the operator left alone.
    QVariantMap colors;
    for (const QPushButton *button : qsoStatusColorButtons()) {
        const QString key = button->property(statusColorKeyProperty).toString();
        const QColor chosen = qsoStatusColorFromButton(button);
        const QColor builtIn = Data::defaultStatusColor(key);
        if (!chosen.isValid())
            continue;
        const bool equal = (isNoColor(chosen) && isNoColor(builtIn))
                           || (!isNoColor(chosen) && !isNoColor(builtIn) && chosen.rgba() == builtIn.rgba());
        if (!equal)
            colors.insert(key, chosen.name(QColor::HexArgb));
    }
    LogParam::setQSOStatusColors(colors);
}

void SettingsDialog::restoreDefaultQsoStatusColors()
{
    TUVO_TRACE_ENTRY;

    for (QPushButton *button : qsoStatusColorButtons())
        setQsoStatusColorButton(button, Data::defaultStatusColor(button->property(statusColorKeyProperty).toString()));
}

void SettingsDialog::chooseQsoStatusColor(QPushButton *button)
{
    TUVO_TRACE_ENTRY;

    QMenu menu(this);
    QAction *chooseAction = menu.addAction(tr("Choose Color..."));
    QAction *defaultAction = menu.addAction(tr("Default"));
    QAction *noColorAction = menu.addAction(tr("No Color"));
    const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos();
    QAction *chosen = menu.exec(at);
    if (!chosen || !button)
        return;

    const QString key = button->property(statusColorKeyProperty).toString();
    const QColor builtIn = Data::defaultStatusColor(key);
    if (chosen == defaultAction) {
        setQsoStatusColorButton(button, builtIn);
    } else if (chosen == noColorAction) {
        setQsoStatusColorButton(button, QColor(0, 0, 0, 0));
    } else if (chosen == chooseAction) {
        QColor initial = qsoStatusColorFromButton(button);
        if (isNoColor(initial))
            initial = builtIn;
        if (isNoColor(initial))
            initial = QApplication::palette().color(QPalette::Highlight);
        const QColor color = QColorDialog::getColor(initial, this, tr("Status Color"),
                                                    QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
        if (color.isValid())
            setQsoStatusColorButton(button, color);
    }
}

QColor SettingsDialog::qsoStatusColorFromButton(const QPushButton *button) const
{
    if (!button)
        return QColor();
    const QVariant value = button->property(statusColorProperty);
    return value.isValid() ? value.value<QColor>() : QColor();
}

void SettingsDialog::setQsoStatusColorButton(QPushButton *button, const QColor &color) const
{
    if (!button)
        return;

    button->setProperty(statusColorProperty, color);
    if (isNoColor(color)) {
        button->setText(tr("No color"));
        button->setToolTip(tr("No highlight. Click to choose a color or set no color."));
        button->setStyleSheet(QString());
        return;
    }

    // A translucent colour reads as laid over the button, so the text contrasts with that mix.
    const QPalette palette = button->palette();
    const QColor text = Data::textColorForBackground(color, palette.color(QPalette::ButtonText),
                                                     palette.color(QPalette::Button));
    button->setText(QString());
    button->setToolTip(tr("Click to change color or set no color."));
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }")
                              .arg(QStringLiteral("rgba(%1, %2, %3, %4)")
                                       .arg(color.red())
                                       .arg(color.green())
                                       .arg(color.blue())
                                       .arg(color.alpha()),
                                   text.name()));
}

// ---- Band-map guide

void SettingsDialog::refreshBandmapGuideCombo()
{
    TUVO_TRACE_ENTRY;

    QComboBox *combo = ui->bandmapGuideComboBox;
    const QSignalBlocker blocker(combo);

    const QList<BandmapGuide::Profile> profiles = BandmapGuide::profiles();
    const QString currentId = BandmapGuide::currentProfileId();
    const bool enabled = BandmapGuide::isEnabled();

    combo->clear();
    combo->addItem(tr("Off"), QString());
    int currentIndex = -1;
    for (const BandmapGuide::Profile &profile : profiles) {
        combo->addItem(profile.title, profile.id);
        if (enabled && profile.id == currentId)
            currentIndex = combo->count() - 1;
    }
    const int firstProfileIndex = profiles.isEmpty() ? -1 : 1;

    if (!enabled) {
        combo->setCurrentIndex(0);
    } else if (currentIndex >= 0) {
        combo->setCurrentIndex(currentIndex);
        BandmapGuide::setCurrentProfileId(currentId);
    } else if (firstProfileIndex >= 0) {
        // The stored guide is gone: the first one takes its place.
        combo->setCurrentIndex(firstProfileIndex);
        BandmapGuide::setCurrentProfileId(profiles.constFirst().id);
    } else {
        combo->setCurrentIndex(0);
        BandmapGuide::setEnabled(false);
    }
}

void SettingsDialog::bandmapGuideChanged(int index)
{
    qCDebug(lcParams) << index;

    if (index < 0)
        return;
    const QString id = ui->bandmapGuideComboBox->itemData(index).toString();
    if (!id.isEmpty()) {
        BandmapGuide::setCurrentProfileId(id);
        BandmapGuide::setEnabled(true);
    } else {
        // The chosen guide stays stored for the next time the guide is switched on.
        BandmapGuide::setEnabled(false);
    }
    BandmapWidget::refreshAllBandmaps();
}

void SettingsDialog::editBandmapGuide()
{
    TUVO_TRACE_ENTRY;

    BandmapGuideDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    refreshBandmapGuideCombo();
    BandmapWidget::refreshAllBandmaps();
}

// ---- Callbook

void SettingsDialog::primaryCallbookChanged(int index)
{
    qCDebug(lcParams) << index;

    const QString primary = ui->primaryCallbookCombo->itemData(index).toString();
    QComboBox *secondary = ui->secondaryCallbookCombo;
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

void SettingsDialog::secondaryCallbookChanged(int index)
{
    qCDebug(lcParams) << index;
}

void SettingsDialog::testWebLookupURL()
{
    TUVO_TRACE_ENTRY;

    // Encoded as the logbook's look-up does: "DL/AB1CD/P" must stay one part of the address.
    const QString callsign = stationProfManager->getCurProfile1().callsign;
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(callsign));
    const QString url = GenericCallbook::getWebLookupURL(encoded, ui->webLookupURLEdit->text(), true);
    qCDebug(lcRuntime) << "Opening" << url;
    QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

// ---- Club Log and HRDLog switches

void SettingsDialog::clublogSettingChanged()
{
    TUVO_TRACE_ENTRY;
    allowWhenBothFilled(ui->clublogUploadImmediatelyCheckbox, ui->clublogEmailEdit, ui->clublogPasswordEdit);
}

void SettingsDialog::hrdlogSettingChanged()
{
    TUVO_TRACE_ENTRY;
    allowWhenBothFilled(ui->hrdlogOnAirCheckBox, ui->hrdlogCallsignEdit, ui->hrdlogUploadCodeEdit);
}

// ---- TQSL

void SettingsDialog::tqslPathBrowse()
{
    TUVO_TRACE_ENTRY;

    const QString current = ui->tqslPathEdit->text();
    const QString start = current.isEmpty() ? QDir::rootPath() : current;
#ifdef Q_OS_WIN
    const QString filter = tr("TQSL (*.exe)");
#else
    const QString filter = tr("TQSL (tqsl)") + QStringLiteral(";;") + tr("All files (*)");
#endif
    const QString file = QFileDialog::getOpenFileName(this, tr("Select File"), start, filter);
    if (!file.isEmpty())
        ui->tqslPathEdit->setText(file);
}

void SettingsDialog::tqslAutoDetect()
{
    TUVO_TRACE_ENTRY;

    const QString found = LotwBase::findTQSLPath();
    if (found.isEmpty()) {
        updateTQSLVersionLabel();
        QMessageBox::warning(this, tr("Auto Detect"),
                             tr("TQSL was not found on this system.\nPlease install TQSL or specify the path manually."));
        return;
    }
    ui->tqslPathEdit->setText(found);
}

void SettingsDialog::updateTQSLVersionLabel()
{
    TUVO_TRACE_ENTRY;

    QString path = ui->tqslPathEdit->text().trimmed();
    const bool autoDetected = path.isEmpty();
    if (autoDetected)
        path = LotwBase::findTQSLPath();

    const quint64 request = ++tqslVersionRequest;
    if (path.isEmpty()) {
        showTQSLVersion(path, autoDetected, TQSLVersion());
        return;
    }

    // TQSL may take its full timeout to answer: the window must not wait for it.
    auto *watcher = new QFutureWatcher<TQSLVersion>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, request, path, autoDetected]() {
        watcher->deleteLater();
        if (request != tqslVersionRequest)
            return; // a newer path was asked for meanwhile
        showTQSLVersion(path, autoDetected, watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([path]() { return LotwBase::getTQSLVersion(path); }));
}

void SettingsDialog::showTQSLVersion(const QString &path, bool autoDetected, const TQSLVersion &version)
{
    if (path.isEmpty() || version.major < 0) {
        ui->tqslVersionValueLabel->setText(QStringLiteral("<span style=\"color: red;\">✗ %1</span>").arg(tr("Not found")));
        return;
    }
    const QString versionText = QStringLiteral("<span style=\"color: green;\">✓ %1.%2.%3</span>")
                                    .arg(version.major)
                                    .arg(version.minor)
                                    .arg(version.patch);
    ui->tqslVersionValueLabel->setText(autoDetected ? QStringLiteral("%1 (%2)").arg(versionText, path.toHtmlEscaped())
                                                    : versionText);
}

// ---- QRZ.com logbook keys per station callsign

void SettingsDialog::generateQRZAPICallsignTable()
{
    TUVO_TRACE_ENTRY;

    QTableView *view = ui->qrzCallsignApiKeyTableView;
    QAbstractItemModel *previous = view->model();
    auto *model = new QStandardItemModel(view);
    model->setHorizontalHeaderLabels({tr("Callsign"), tr("API Key")});
    const QStringList callsigns = QRZBase::getLogbookAPIAddlCallsigns();
    for (const QString &callsign : callsigns)
        model->appendRow({new QStandardItem(callsign), new QStandardItem(QRZBase::getLogbookAPIKey(callsign))});
    view->setModel(model);
    if (previous && previous->parent() == view)
        previous->deleteLater();
    view->resizeColumnsToContents();
    view->setItemDelegateForColumn(QRZ_KEY_CALLSIGN, new UpperCaseUniqueDelegate(view));
    view->setItemDelegateForColumn(QRZ_KEY_API_KEY, new PasswordDelegate(view));
}

void SettingsDialog::qrzAddCallsignAPIKey()
{
    TUVO_TRACE_ENTRY;

    auto *model = qobject_cast<QStandardItemModel *>(ui->qrzCallsignApiKeyTableView->model());
    if (!model)
        return;
    model->appendRow({new QStandardItem(), new QStandardItem()});
    const QModelIndex cell = model->index(model->rowCount() - 1, QRZ_KEY_CALLSIGN);
    ui->qrzCallsignApiKeyTableView->setCurrentIndex(cell);
    ui->qrzCallsignApiKeyTableView->edit(cell);
}

void SettingsDialog::qrzDelCallsignAPIKey()
{
    TUVO_TRACE_ENTRY;

    const QModelIndex current = ui->qrzCallsignApiKeyTableView->currentIndex();
    if (current.isValid())
        ui->qrzCallsignApiKeyTableView->model()->removeRow(current.row());
}

void SettingsDialog::saveQRZAPICallsignTable()
{
    TUVO_TRACE_ENTRY;

    const QAbstractItemModel *model = ui->qrzCallsignApiKeyTableView->model();
    if (!model)
        return;

    // The listed keys are written first and checked; only when all of them are stored are the
    // keys of callsigns no longer listed deleted. A store failing half-way so loses no key.
    const QStringList stored = QRZBase::getLogbookAPIAddlCallsigns();
    QStringList listed;
    bool allWritten = true;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString callsign = model->index(row, QRZ_KEY_CALLSIGN).data(Qt::EditRole).toString().trimmed();
        const QString key = model->index(row, QRZ_KEY_API_KEY).data(Qt::EditRole).toString();
        // A row without a callsign or without a key is dropped.
        if (callsign.isEmpty() || key.isEmpty() || listed.contains(callsign))
            continue;
        qCDebug(lcRuntime) << "Saving a new QRZ callsign API" << callsign;
        QRZBase::saveLogbookAPIKey(key, callsign);
        if (QRZBase::getLogbookAPIKey(callsign) == key) {
            listed << callsign;
        } else {
            qCWarning(lcRuntime) << "The QRZ callsign API key could not be stored for" << callsign;
            allWritten = false;
            if (stored.contains(callsign))
                listed << callsign; // its earlier key may still be there
        }
    }

    for (const QString &callsign : stored) {
        if (listed.contains(callsign))
            continue;
        if (!allWritten) {
            // Nothing is deleted after a failure: the operator can save again.
            listed << callsign;
            continue;
        }
        qCDebug(lcRuntime) << "Deleting QRZ Callsign API" << callsign;
        QRZBase::saveLogbookAPIKey(QString(), callsign);
    }

    QRZBase::setLogbookAPIAddlCallsigns(listed);
}

// ---- Club membership lists

void SettingsDialog::generateMembershipCheckboxes()
{
    TUVO_TRACE_ENTRY;

    QSqlTableModel directory;
    directory.setTable(QStringLiteral("membership_directory"));
    directory.setSort(0, Qt::AscendingOrder);
    if (!directory.select())
        qCWarning(lcRuntime) << "Cannot read the club lists:" << directory.lastError().text();
    while (directory.canFetchMore())
        directory.fetchMore();

    const QList<QString> enabled = MembershipQE::instance()->getEnabledClubLists();
    const QSqlRecord fields = directory.record();
    const int shortIndex = fields.indexOf(QStringLiteral("short_desc"));
    const int longIndex = fields.indexOf(QStringLiteral("long_desc"));
    const int countIndex = fields.indexOf(QStringLiteral("num_records"));
    constexpr int boxesPerRow = 6;

    for (int i = 0; i < directory.rowCount(); ++i) {
        const QSqlRecord record = directory.record(i);
        const QString shortDesc = record.value(shortIndex).toString();
        auto *box = new QCheckBox(shortDesc, this);
        box->setToolTip(record.value(longIndex).toString() + QStringLiteral(" (") + tr("members")
                        + QStringLiteral(": %1)").arg(record.value(countIndex).toString()));
        box->setChecked(enabled.contains(shortDesc));
        memberListCheckBoxes << box;
        ui->clubListGrig->addWidget(box, i / boxesPerRow, i % boxesPerRow);
    }

    if (memberListCheckBoxes.isEmpty())
        ui->clubListGrig->addWidget(new QLabel(tr("Required internet connection during application start"), this));
}
