#include "ui/settingsdialog.h"
#include "ui_settingsdialog.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QCompleter>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QIntValidator>
#include <QListView>
#include <QMessageBox>
#include <QModelIndex>
#include <QPainter>
#include <QPalette>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>

#include "core/adifrecoveryconfig.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/networknotification.h"
#include "core/wsjtxudpreceiver.h"
#include "data/antprofile.h"
#include "data/callsign.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "data/hostsportstring.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "models/sqllistmodel.h"
#include "ui/component/checkboxdelegate.h"
#include "ui/component/comboformatdelegate.h"
#include "ui/component/multiselectcompleter.h"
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
    setupStationPages();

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
    readStationPages();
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
    writeStationPages();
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

// ---- Station, antenna and "Startup ADI" pages

namespace {

// Whether the file of a start-up ADI path cell exists.
constexpr int adifPathExistsRole = Qt::UserRole + 1;

// The path column of the start-up ADI table: a tick and green while the file is there, a cross
// and red while it is not, so that a mistyped or moved file is seen before the next start.
class AdifRecoveryPathDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    ~AdifRecoveryPathDelegate() override = default;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const bool exists = index.data(adifPathExistsRole).toBool();
        const QString path = index.data(Qt::EditRole).toString();
        opt.text = QStringLiteral("%1 %2").arg(QString(exists ? QChar(0x2713) : QChar(0x2717)), path);
        const QBrush brush(exists ? QColor(Qt::darkGreen) : QColor(Qt::red));
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            opt.palette.setBrush(group, QPalette::Text, brush);
            opt.palette.setBrush(group, QPalette::HighlightedText, brush);
        }
        const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    }
};

// A reference lookup found something usable: the record is the one asked for and has a name.
bool referenceFound(const QString &reference, const QString &name, const QString &asked)
{
    return reference.toUpper() == asked.toUpper() && !name.isEmpty();
}

} // namespace

void SettingsDialog::setupStationPages()
{
    TUVO_TRACE_ENTRY;

    ui->stationProfilesListView->setModel(new QStringListModel(ui->stationProfilesListView));
    ui->antProfilesListView->setModel(new QStringListModel(ui->antProfilesListView));

    setupAdifRecoveryTab();

    // Row 0 is the blank "no country"; then column 0 holds the entity id and column 2 the English
    // name that the profile stores. The whole list is read now, so that a search finds any row.
    auto *countries = new SqlListModel(QStringLiteral("SELECT id, translate_to_locale(name), name  FROM "
                                                      "dxcc_entities_oskv ORDER BY 2 COLLATE LOCALEAWARE ASC;"),
                                       QStringLiteral(" "), ui->stationCountryCombo);
    while (countries->canFetchMore())
        countries->fetchMore();
    ui->stationCountryCombo->setModel(countries);
    ui->stationCountryCombo->setModelColumn(1);

    ui->stationCQZEdit->setValidator(new QIntValidator(Data::getCQZMin(), Data::getCQZMax(), ui->stationCQZEdit));
    ui->stationITUEdit->setValidator(new QIntValidator(Data::getITUZMin(), Data::getITUZMax(), ui->stationITUEdit));
    ui->stationCallsignEdit->setValidator(
        new QRegularExpressionValidator(Callsign::callsignRegEx(), ui->stationCallsignEdit));
    ui->stationOperatorCallsignEdit->setValidator(
        new QRegularExpressionValidator(Callsign::callsignRegEx(), ui->stationOperatorCallsignEdit));
    ui->stationLocatorEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridRegEx(), ui->stationLocatorEdit));
    ui->stationVUCCEdit->setValidator(new QRegularExpressionValidator(Gridsquare::gridVUCCRegEx(), ui->stationVUCCEdit));

    // Case-insensitive completers over lists sorted case-sensitively (the reference keys are).
    const auto prepare = [](QCompleter *completer, Qt::MatchFlags match) {
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(match);
        completer->setModelSorting(QCompleter::CaseSensitivelySortedModel);
        return completer;
    };
    Data *data = Data::instance();
    iotaCompleter = prepare(new QCompleter(data->iotaIDList(), this), Qt::MatchContains);
    sotaCompleter = prepare(new QCompleter(data->sotaIDList(), this), Qt::MatchStartsWith);
    wwffCompleter = prepare(new QCompleter(data->wwffIDList(), this), Qt::MatchStartsWith);
    potaCompleter = prepare(new MultiselectCompleter(data->potaIDList(), this), Qt::MatchStartsWith);
    // The log gives its SIG names in its own order; the completer needs them sorted.
    QStringList sigNames = data->sigIDList();
    std::sort(sigNames.begin(), sigNames.end());
    sigCompleter = prepare(new QCompleter(sigNames, this), Qt::MatchStartsWith);
    ui->stationIOTAEdit->setCompleter(iotaCompleter);
    ui->stationSIGEdit->setCompleter(sigCompleter);

    connect(ui->stationCountryCombo, &QComboBox::currentIndexChanged, this, [this](int row) {
        updateCountyCompleter(ui->stationCountryCombo->model()->index(row, 0).data().toInt());
    });
}

void SettingsDialog::readStationPages()
{
    TUVO_TRACE_ENTRY;

    refreshStationProfilesView();
    refreshAntProfilesView();
    loadAdifRecoveryTable();
}

void SettingsDialog::writeStationPages()
{
    TUVO_TRACE_ENTRY;

    saveAdifRecoveryTable();
}

// Station page

void SettingsDialog::addStationProfile()
{
    TUVO_TRACE_ENTRY;

    // Empty required fields are only marked; the first one stops the add.
    for (QLineEdit *required : {ui->stationProfileNameEdit, ui->stationCallsignEdit, ui->stationLocatorEdit}) {
        if (required->text().isEmpty()) {
            required->setPlaceholderText(tr("Must not be empty"));
            return;
        }
    }
    if (!ui->stationCallsignEdit->hasAcceptableInput()) {
        warn(tr("Callsign has an invalid format"));
        return;
    }
    if (!ui->stationOperatorCallsignEdit->text().isEmpty() && !ui->stationOperatorCallsignEdit->hasAcceptableInput()) {
        warn(tr("Operator Callsign has an invalid format"));
        return;
    }
    if (!ui->stationLocatorEdit->hasAcceptableInput()) {
        warn(tr("Gridsquare has an invalid format"));
        return;
    }
    if (!ui->stationVUCCEdit->text().isEmpty() && !ui->stationVUCCEdit->hasAcceptableInput()) {
        warn(tr("VUCC Grids have an invalid format (must be 2 or 4 Gridsquares separated by ',')"));
        return;
    }
    const int countryRow = ui->stationCountryCombo->currentIndex();
    if (countryRow <= 0) {
        warn(tr("Country must not be empty"));
        return;
    }
    if (ui->stationCQZEdit->text().isEmpty()) {
        warn(tr("CQZ must not be empty"));
        return;
    }
    if (ui->stationITUEdit->text().isEmpty()) {
        warn(tr("ITU must not be empty"));
        return;
    }

    ui->stationAddProfileButton->setText(tr("Add"));

    const QAbstractItemModel *countries = ui->stationCountryCombo->model();
    StationProfile profile;
    profile.profile_name = ui->stationProfileNameEdit->text();
    profile.callsign = ui->stationCallsignEdit->text().toUpper();
    profile.locator = ui->stationLocatorEdit->text().toUpper();
    profile.operator_name = ui->stationOperatorEdit->text();
    profile.operator_callsign = ui->stationOperatorCallsignEdit->text().toUpper();
    profile.qth_name = ui->stationQTHEdit->text();
    profile.iota = ui->stationIOTAEdit->text().toUpper();
    profile.pota = ui->stationPOTAEdit->text().toUpper();
    profile.sota = ui->stationSOTAEdit->text().toUpper();
    profile.sig = ui->stationSIGEdit->text();
    profile.sig_info = ui->stationSIGInfoEdit->text();
    profile.vucc = ui->stationVUCCEdit->text().toUpper();
    profile.wwff = ui->stationWWFFEdit->text().toUpper();
    profile.ituz = ui->stationITUEdit->text().toInt();
    profile.cqz = ui->stationCQZEdit->text().toInt();
    profile.dxcc = countries->index(countryRow, 0).data().toInt();
    profile.country = countries->index(countryRow, 2).data().toString();
    profile.county = ui->stationCountyEdit->text();
    profile.darc_dok = ui->stationDarcDokEdit->text().toUpper();

    stationProfManager->addProfile(profile.profile_name, profile);
    refreshStationProfilesView();
    clearStationProfileForm();
}

void SettingsDialog::deleteStationProfile()
{
    TUVO_TRACE_ENTRY;

    removeSelectedProfiles(ui->stationProfilesListView,
                           [this](const QString &name) { stationProfManager->removeProfile(name); });
    clearStationProfileForm();
}

void SettingsDialog::doubleClickStationProfile(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    const StationProfile profile = stationProfManager->getProfile(index.data(Qt::DisplayRole).toString());

    const auto setQuietly = [](QLineEdit *edit, const QString &text) {
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    };

    ui->stationProfileNameEdit->setText(profile.profile_name);
    // Without the lookup of the callsign: the stored zones and country stay.
    setQuietly(ui->stationCallsignEdit, profile.callsign);
    setValidationResultColor(ui->stationCallsignEdit);
    ui->stationLocatorEdit->setText(profile.locator);
    ui->stationOperatorEdit->setText(profile.operator_name);
    ui->stationOperatorCallsignEdit->setText(profile.operator_callsign);
    ui->stationQTHEdit->setText(profile.qth_name);
    ui->stationIOTAEdit->setText(profile.iota);
    // The reference edits would empty the QTH and locator just set.
    setQuietly(ui->stationSOTAEdit, profile.sota);
    setQuietly(ui->stationPOTAEdit, profile.pota);
    ui->stationSIGEdit->setText(profile.sig);
    ui->stationSIGInfoEdit->setText(profile.sig_info);
    ui->stationVUCCEdit->setText(profile.vucc);
    setQuietly(ui->stationWWFFEdit, profile.wwff);
    ui->stationCQZEdit->setText(QString::number(profile.cqz));
    ui->stationITUEdit->setText(QString::number(profile.ituz));
    ui->stationCountyEdit->setText(profile.county);
    ui->stationDarcDokEdit->setText(profile.darc_dok);

    selectStationCountry(profile.dxcc);
    updateCountyCompleter(profile.dxcc);

    ui->stationAddProfileButton->setText(tr("Modify"));
}

void SettingsDialog::stationCallsignChanged()
{
    TUVO_TRACE_ENTRY;

    setValidationResultColor(ui->stationCallsignEdit);

    const DxccEntity entity = Data::instance()->lookupDxcc(ui->stationCallsignEdit->text());
    if (entity.dxcc != 0) {
        ui->stationITUEdit->setText(QString::number(entity.ituz));
        ui->stationCQZEdit->setText(QString::number(entity.cqz));
        selectStationCountry(entity.dxcc);
    } else {
        ui->stationCountryCombo->setCurrentIndex(0);
        ui->stationCQZEdit->clear();
        ui->stationITUEdit->clear();
    }
}

void SettingsDialog::selectStationCountry(int dxcc)
{
    const QAbstractItemModel *countries = ui->stationCountryCombo->model();
    const QModelIndexList hits = countries->match(countries->index(0, 0), Qt::DisplayRole, QVariant(dxcc), 1,
                                                  Qt::MatchExactly);
    if (!hits.isEmpty())
        ui->stationCountryCombo->setCurrentIndex(hits.first().row());
}

void SettingsDialog::updateCountyCompleter(int dxcc)
{
    qCDebug(lcParams) << dxcc;

    ui->stationCountyEdit->setCompleter(nullptr);
    delete countyCompleter;
    countyCompleter = nullptr;
    if (dxcc == 0)
        return;
    countyCompleter = Data::createCountyCompleter(dxcc, this);
    if (countyCompleter)
        ui->stationCountyEdit->setCompleter(countyCompleter);
}

void SettingsDialog::sotaChanged(const QString &text)
{
    qCDebug(lcParams) << text;

    // The list holds over a hundred thousand summits: no popup for the first two characters.
    ui->stationSOTAEdit->setCompleter(text.length() >= 3 ? sotaCompleter : nullptr);
    ui->stationQTHEdit->clear();
    ui->stationLocatorEdit->clear();
}

void SettingsDialog::potaChanged(const QString &text)
{
    qCDebug(lcParams) << text;

    ui->stationPOTAEdit->setCompleter(text.length() >= 3 ? potaCompleter : nullptr);
    ui->stationQTHEdit->clear();
    ui->stationLocatorEdit->clear();
}

void SettingsDialog::wwffChanged(const QString &text)
{
    qCDebug(lcParams) << text;

    ui->stationWWFFEdit->setCompleter(text.length() >= 3 ? wwffCompleter : nullptr);
    // A summit's name and locator win over the area's.
    if (ui->stationSOTAEdit->text().isEmpty())
        ui->stationQTHEdit->clear();
}

void SettingsDialog::sotaEditFinished()
{
    TUVO_TRACE_ENTRY;

    const QString asked = ui->stationSOTAEdit->text();
    qCDebug(lcParams).noquote() << "SOTA lookup" << asked;
    const SOTAEntity summit = Data::instance()->lookupSOTA(asked);
    if (referenceFound(summit.summitCode, summit.summitName, asked)) {
        sotaFallbackGuard = false;
        ui->stationQTHEdit->setText(summit.summitName);
        const Gridsquare grid(summit.latitude, summit.longitude);
        if (grid.isValid())
            ui->stationLocatorEdit->setText(grid.getGrid());
        return;
    }
    // Not a known summit: perhaps one of the other references tells the place.
    if (!ui->stationPOTAEdit->text().isEmpty() && !potaFallbackGuard) {
        potaFallbackGuard = true;
        potaEditFinished();
    } else if (!ui->stationWWFFEdit->text().isEmpty() && !wwffFallbackGuard) {
        wwffFallbackGuard = true;
        wwffEditFinished();
    }
}

void SettingsDialog::potaEditFinished()
{
    TUVO_TRACE_ENTRY;

    // "K-0001@US-CA" names the park K-0001 in one of its locations.
    const QString asked = ui->stationPOTAEdit->text().section(QLatin1Char('@'), 0, 0);
    qCDebug(lcParams).noquote() << "POTA lookup" << asked;
    const POTAEntity park = Data::instance()->lookupPOTA(asked);
    if (referenceFound(park.reference, park.name, asked)) {
        potaFallbackGuard = false;
        ui->stationQTHEdit->setText(park.name);
        const Gridsquare grid(park.grid);
        if (grid.isValid())
            ui->stationLocatorEdit->setText(grid.getGrid());
        return;
    }
    if (!ui->stationSOTAEdit->text().isEmpty() && !sotaFallbackGuard) {
        sotaFallbackGuard = true;
        sotaEditFinished();
    } else if (!ui->stationWWFFEdit->text().isEmpty() && !wwffFallbackGuard) {
        wwffFallbackGuard = true;
        wwffEditFinished();
    }
}

void SettingsDialog::wwffEditFinished()
{
    TUVO_TRACE_ENTRY;

    const QString asked = ui->stationWWFFEdit->text();
    qCDebug(lcParams).noquote() << "WWFF lookup" << asked;
    const WWFFEntity area = Data::instance()->lookupWWFF(asked);
    // The area never replaces a QTH that a summit, a park or the operator gave.
    if (referenceFound(area.reference, area.name, asked) && ui->stationQTHEdit->text().isEmpty()) {
        wwffFallbackGuard = false;
        ui->stationQTHEdit->setText(area.name);
        if (!area.iota.isEmpty() && area.iota != QLatin1String("-"))
            ui->stationIOTAEdit->setText(area.iota.toUpper());
        return;
    }
    if (!ui->stationSOTAEdit->text().isEmpty() && !sotaFallbackGuard) {
        sotaFallbackGuard = true;
        sotaEditFinished();
    } else if (!ui->stationPOTAEdit->text().isEmpty() && !potaFallbackGuard) {
        potaFallbackGuard = true;
        potaEditFinished();
    }
}

void SettingsDialog::clearStationProfileForm()
{
    TUVO_TRACE_ENTRY;

    const QList<QLineEdit *> edits = {
        ui->stationProfileNameEdit, ui->stationCallsignEdit,  ui->stationLocatorEdit,
        ui->stationOperatorEdit,    ui->stationOperatorCallsignEdit, ui->stationQTHEdit,
        ui->stationIOTAEdit,        ui->stationSOTAEdit,      ui->stationPOTAEdit,
        ui->stationSIGEdit,         ui->stationSIGInfoEdit,   ui->stationVUCCEdit,
        ui->stationWWFFEdit,        ui->stationCQZEdit,       ui->stationITUEdit,
        ui->stationCountyEdit,      ui->stationDarcDokEdit};
    for (QLineEdit *edit : edits)
        edit->clear();
    for (QLineEdit *required : {ui->stationProfileNameEdit, ui->stationCallsignEdit, ui->stationLocatorEdit})
        required->setPlaceholderText(QString());
    ui->stationCountryCombo->setCurrentIndex(0);
    ui->stationAddProfileButton->setText(tr("Add"));
}

void SettingsDialog::refreshStationProfilesView()
{
    TUVO_TRACE_ENTRY;

    if (auto *model = qobject_cast<QStringListModel *>(ui->stationProfilesListView->model()))
        model->setStringList(stationProfManager->profileNameList());
    // The start-up ADI rows choose among these names and are valid only with one of them.
    refreshAdifRecoveryProfileDelegate();
    checkAdifRecoveryRows();
}

// Antennas page

void SettingsDialog::addAntProfile()
{
    TUVO_TRACE_ENTRY;

    if (ui->antProfileNameEdit->text().isEmpty()) {
        ui->antProfileNameEdit->setPlaceholderText(tr("Must not be empty"));
        return;
    }
    ui->antAddProfileButton->setText(tr("Add"));

    AntProfile profile;
    profile.profile_name = ui->antProfileNameEdit->text();
    profile.desc = ui->antDescEdit->toPlainText();
    profile.azimuth_beamwidth = ui->antAzBeamWidthSpinBox->value();
    profile.azimuth_offset = ui->antAzOffsetSpinBox->value();

    antProfManager->addProfile(profile.profile_name, profile);
    refreshAntProfilesView();
    clearAntProfileForm();
}

void SettingsDialog::delAntProfile()
{
    TUVO_TRACE_ENTRY;

    removeSelectedProfiles(ui->antProfilesListView, [this](const QString &name) { antProfManager->removeProfile(name); });
    clearAntProfileForm();
}

void SettingsDialog::doubleClickAntProfile(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    const AntProfile profile = antProfManager->getProfile(index.data(Qt::DisplayRole).toString());
    ui->antProfileNameEdit->setText(profile.profile_name);
    ui->antDescEdit->setPlainText(profile.desc);
    ui->antAzBeamWidthSpinBox->setValue(profile.azimuth_beamwidth);
    ui->antAzOffsetSpinBox->setValue(profile.azimuth_offset);
    ui->antAddProfileButton->setText(tr("Modify"));
}

void SettingsDialog::clearAntProfileForm()
{
    TUVO_TRACE_ENTRY;

    ui->antProfileNameEdit->clear();
    ui->antProfileNameEdit->setPlaceholderText(QString());
    ui->antDescEdit->clear();
    // A beam width of 0 reads "Unspecified".
    ui->antAzBeamWidthSpinBox->setValue(0);
    ui->antAzOffsetSpinBox->setValue(0);
    ui->antAddProfileButton->setText(tr("Add"));
}

void SettingsDialog::refreshAntProfilesView()
{
    TUVO_TRACE_ENTRY;

    if (auto *model = qobject_cast<QStringListModel *>(ui->antProfilesListView->model()))
        model->setStringList(antProfManager->profileNameList());
}

// "Startup ADI" page

namespace {

enum AdifRecoveryColumn
{
    ADIF_ENABLED,
    ADIF_PATH,
    ADIF_PROFILE,
    ADIF_QSL_SENT,
    ADIF_LAST_RECOVERY
};

} // namespace

QString SettingsDialog::qslSentStatusText(const QString &code)
{
    if (code == QLatin1String("I"))
        return tr("Ignored");
    if (code == QLatin1String("R"))
        return tr("Requested");
    if (code == QLatin1String("N"))
        return tr("No");
    if (code == QLatin1String("Y"))
        return tr("Yes");
    if (code == QLatin1String("custom"))
        return tr("Custom");
    return tr("Queued");
}

QString SettingsDialog::qslSentStatusFromText(const QString &text)
{
    if (text == tr("Ignored"))
        return QStringLiteral("I");
    if (text == tr("Requested"))
        return QStringLiteral("R");
    if (text == tr("No"))
        return QStringLiteral("N");
    if (text == tr("Yes"))
        return QStringLiteral("Y");
    if (text == tr("Custom"))
        return QStringLiteral("custom");
    return QStringLiteral("Q");
}

void SettingsDialog::setupAdifRecoveryTab()
{
    TUVO_TRACE_ENTRY;

    adifRecoveryModel = new QStandardItemModel(0, 5, this);
    adifRecoveryModel->setHorizontalHeaderLabels(
        {tr("Enabled"), tr("Path"), tr("Station Profile"), tr("Missing QSL Sent"), tr("Last Recovery")});
    connect(adifRecoveryModel, &QStandardItemModel::itemChanged, this, &SettingsDialog::adifRecoveryItemChanged);

    QTableView *view = ui->adifFileTableView;
    view->setModel(adifRecoveryModel);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setSectionResizeMode(ADIF_PATH, QHeaderView::Stretch);

    refreshAdifRecoveryProfileDelegate();
    view->setItemDelegateForColumn(ADIF_QSL_SENT,
                                   new ComboFormatDelegate(QStringList{tr("Queued"), tr("Ignored"), tr("Requested"),
                                                                       tr("No"), tr("Yes"), tr("Custom")},
                                                           view));
    view->setItemDelegateForColumn(ADIF_PATH, new AdifRecoveryPathDelegate(view));

    fillAdifRecoveryQslSentCombos();
    loadAdifRecoveryQslSentDefaults();
}

void SettingsDialog::fillAdifRecoveryQslSentCombos()
{
    for (QComboBox *combo : {ui->adifRecoveryQslSentStatusPaperCombo, ui->adifRecoveryQslSentStatusEqslCombo,
                             ui->adifRecoveryQslSentStatusLotwCombo, ui->adifRecoveryQslSentStatusDclCombo}) {
        combo->clear();
        for (const char *code : {"Q", "R", "I", "N", "Y"}) {
            const QString value = QString::fromLatin1(code);
            combo->addItem(qslSentStatusText(value), value);
        }
    }
}

void SettingsDialog::loadAdifRecoveryQslSentDefaults()
{
    const std::pair<QComboBox *, QString> defaults[] = {
        {ui->adifRecoveryQslSentStatusPaperCombo, LogParam::getAdifRecoveryQslSentStatusPaper()},
        {ui->adifRecoveryQslSentStatusLotwCombo, LogParam::getAdifRecoveryQslSentStatusLotw()},
        {ui->adifRecoveryQslSentStatusEqslCombo, LogParam::getAdifRecoveryQslSentStatusEqsl()},
        {ui->adifRecoveryQslSentStatusDclCombo, LogParam::getAdifRecoveryQslSentStatusDcl()},
    };
    for (const auto &[combo, code] : defaults) {
        const int row = combo->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        combo->setCurrentIndex(row >= 0 ? row : 0);
    }
}

void SettingsDialog::refreshAdifRecoveryProfileDelegate()
{
    if (!adifRecoveryModel)
        return;
    QTableView *view = ui->adifFileTableView;
    QAbstractItemDelegate *previous = view->itemDelegateForColumn(ADIF_PROFILE);
    view->setItemDelegateForColumn(ADIF_PROFILE, new ComboFormatDelegate(stationProfManager->profileNameList(), view));
    if (previous)
        previous->deleteLater();
}

void SettingsDialog::appendAdifRecoveryRow(const AdifRecoveryConfig &config)
{
    auto *enabled = new QStandardItem;
    enabled->setCheckable(true);
    enabled->setEditable(false);
    enabled->setCheckState(config.enabled ? Qt::Checked : Qt::Unchecked);

    auto *path = new QStandardItem(config.path);
    updateAdifRecoveryPathState(path);

    auto *profile = new QStandardItem(config.stationProfileName);

    // A code this version does not know is kept as it is until the cell is edited.
    const QString code = config.qslSentStatusDefault.isEmpty() ? QStringLiteral("Q") : config.qslSentStatusDefault;
    auto *status = new QStandardItem(qslSentStatusText(code));
    status->setData(code, Qt::UserRole);

    const AdifRecoveryState state
        = LogParam::getAdifRecoveryState(adifRecoveryStateKey(config.path, config.stationProfileName));
    QString lastRecovery;
    if (state.lastRecoveryAt.isValid())
        lastRecovery = state.lastRecoveryAt.toLocalTime().toString(locale.formatDateShortWithYYYY() + QLatin1Char(' ')
                                                                   + locale.formatTimeLongWithoutTZ());
    auto *last = new QStandardItem(lastRecovery);
    last->setEditable(false);

    adifRecoveryModel->appendRow({enabled, path, profile, status, last});
}

void SettingsDialog::updateAdifRecoveryPathState(QStandardItem *item)
{
    if (!item)
        return;
    // Written only when changed: each write is an item change that comes back here.
    const bool exists = QFile::exists(item->text().trimmed());
    if (item->data(adifPathExistsRole) != QVariant(exists))
        item->setData(exists, adifPathExistsRole);
    const QString toolTip = exists ? tr("File exists") : tr("File does not exist");
    if (item->toolTip() != toolTip)
        item->setToolTip(toolTip);
}

void SettingsDialog::checkAdifRecoveryRows()
{
    if (!adifRecoveryModel)
        return;

    const QSignalBlocker blocker(adifRecoveryModel);
    const QStringList names = stationProfManager->profileNameList();
    for (int row = 0; row < adifRecoveryModel->rowCount(); ++row) {
        QStandardItem *enabled = adifRecoveryModel->item(row, ADIF_ENABLED);
        QStandardItem *profile = adifRecoveryModel->item(row, ADIF_PROFILE);
        if (!enabled || !profile)
            continue;
        const QString name = profile->text().trimmed();
        const bool valid = !name.isEmpty() && names.contains(name);
        profile->setForeground(valid ? QBrush() : QBrush(Qt::red));
        profile->setToolTip(valid ? QString()
                                  : tr("Station Profile does not exist. Select another profile and enable this "
                                       "row again."));
        if (!valid)
            enabled->setCheckState(Qt::Unchecked);
    }
    // The view heard nothing while the model was quiet.
    ui->adifFileTableView->viewport()->update();
}

void SettingsDialog::adifRecoveryItemChanged(QStandardItem *item)
{
    if (!item)
        return;

    switch (item->column()) {
    case ADIF_QSL_SENT: {
        const QString code = qslSentStatusFromText(item->text());
        if (item->data(Qt::UserRole).toString() != code)
            item->setData(code, Qt::UserRole);
        break;
    }
    case ADIF_PATH:
        updateAdifRecoveryPathState(item);
        break;
    case ADIF_PROFILE:
        checkAdifRecoveryRows();
        break;
    default:
        break;
    }
}

void SettingsDialog::loadAdifRecoveryTable()
{
    TUVO_TRACE_ENTRY;

    adifRecoveryModel->removeRows(0, adifRecoveryModel->rowCount());
    adifRecoveryLoadedKeys.clear();
    adifRecoveryRemovedKeys.clear();
    for (const AdifRecoveryConfig &config : LogParam::getAdifRecoveryConfigs()) {
        appendAdifRecoveryRow(config);
        adifRecoveryLoadedKeys.insert(adifRecoveryStateKey(config.path, config.stationProfileName));
    }
    checkAdifRecoveryRows();
}

void SettingsDialog::addAdifRecoveryFile()
{
    TUVO_TRACE_ENTRY;

    const QStringList files = QFileDialog::getOpenFileNames(this, tr("Select ADIF File"), QDir::homePath(),
                                                            tr("ADIF Files (*.adi *.adif);;All Files (*)"));
    const QString profileName = stationProfManager->getCurProfile1().profile_name;
    for (const QString &file : files) {
        AdifRecoveryConfig config;
        config.enabled = true;
        config.stationProfileName = profileName;
        config.qslSentStatusDefault = QStringLiteral("Q");
        config.path = normalizeAdifRecoveryPath(file);
        appendAdifRecoveryRow(config);
    }
}

void SettingsDialog::removeAdifRecoveryFile()
{
    TUVO_TRACE_ENTRY;

    QList<int> rows;
    for (const QModelIndex &index : ui->adifFileTableView->selectionModel()->selectedRows())
        rows << index.row();
    // From the bottom up, so that each removal leaves the rows still to go where they were.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (const int row : std::as_const(rows)) {
        const QStandardItem *path = adifRecoveryModel->item(row, ADIF_PATH);
        const QStandardItem *profile = adifRecoveryModel->item(row, ADIF_PROFILE);
        const QString pathText = path ? path->text().trimmed() : QString();
        // The file forgets its read position, even when it is added again before Save.
        if (!pathText.isEmpty())
            adifRecoveryRemovedKeys.insert(
                adifRecoveryStateKey(pathText, profile ? profile->text().trimmed() : QString()));
        adifRecoveryModel->removeRow(row);
    }
}

QList<AdifRecoveryConfig> SettingsDialog::collectAdifRecoveryConfigs() const
{
    const QStringList names = stationProfManager->profileNameList();
    QList<AdifRecoveryConfig> configs;
    QSet<QString> seen;
    for (int row = 0; row < adifRecoveryModel->rowCount(); ++row) {
        const QStandardItem *pathItem = adifRecoveryModel->item(row, ADIF_PATH);
        const QString pathText = pathItem ? pathItem->text().trimmed() : QString();
        if (pathText.isEmpty())
            continue;
        const QStandardItem *profileItem = adifRecoveryModel->item(row, ADIF_PROFILE);
        const QString profile = profileItem ? profileItem->text().trimmed() : QString();
        if (profile.isEmpty())
            continue;
        const QString path = normalizeAdifRecoveryPath(pathText);
        const QString identity = path + QChar(0x1F) + profile;
        if (seen.contains(identity))
            continue;
        seen.insert(identity);

        AdifRecoveryConfig config;
        const QStandardItem *enabled = adifRecoveryModel->item(row, ADIF_ENABLED);
        // A row whose profile is gone stays off, whatever its box shows.
        config.enabled = enabled && enabled->checkState() == Qt::Checked && names.contains(profile);
        const QStandardItem *status = adifRecoveryModel->item(row, ADIF_QSL_SENT);
        if (!status)
            config.qslSentStatusDefault = QStringLiteral("Q");
        else {
            config.qslSentStatusDefault = status->data(Qt::UserRole).toString();
            if (config.qslSentStatusDefault.isEmpty())
                config.qslSentStatusDefault = qslSentStatusFromText(status->text());
        }
        config.stationProfileName = profile;
        config.path = path;
        configs << config;
    }
    return configs;
}

void SettingsDialog::saveAdifRecoveryTable()
{
    TUVO_TRACE_ENTRY;

    const QList<AdifRecoveryConfig> configs = collectAdifRecoveryConfigs();
    QSet<QString> currentKeys;
    for (const AdifRecoveryConfig &config : configs)
        currentKeys.insert(adifRecoveryStateKey(config.path, config.stationProfileName));

    // A file gone from the list, or now read for another profile, forgets its old position.
    for (const QString &key : std::as_const(adifRecoveryLoadedKeys)) {
        if (!currentKeys.contains(key))
            LogParam::removeAdifRecoveryState(key);
    }
    for (const QString &key : std::as_const(adifRecoveryRemovedKeys))
        LogParam::removeAdifRecoveryState(key);

    // A file without a position starts at its current end: only what is appended later is read.
    for (const AdifRecoveryConfig &config : configs) {
        const QString key = adifRecoveryStateKey(config.path, config.stationProfileName);
        if (LogParam::getAdifRecoveryState(key).offset >= 0)
            continue;
        const QFileInfo file(config.path);
        AdifRecoveryState state;
        state.path = config.path;
        state.offset = file.exists() ? file.size() : -1;
        state.lastRecoveryAt = QDateTime::currentDateTimeUtc();
        state.lastMessage = tr("Startup ADI initialized");
        LogParam::setAdifRecoveryState(key, state);
    }

    LogParam::setAdifRecoveryConfigs(configs);

    LogParam::setAdifRecoveryQslSentStatusPaper(ui->adifRecoveryQslSentStatusPaperCombo->currentData().toString());
    LogParam::setAdifRecoveryQslSentStatusLotw(ui->adifRecoveryQslSentStatusLotwCombo->currentData().toString());
    LogParam::setAdifRecoveryQslSentStatusEqsl(ui->adifRecoveryQslSentStatusEqslCombo->currentData().toString());
    LogParam::setAdifRecoveryQslSentStatusDcl(ui->adifRecoveryQslSentStatusDclCombo->currentData().toString());
}
