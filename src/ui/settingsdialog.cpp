#include "ui/settingsdialog.h"
#include "ui_settingsdialog.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QCompleter>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QFutureWatcher>
#include <QHostAddress>
#include <QHostInfo>
#include <QLabel>
#include <QMenu>
#include <QNetworkInterface>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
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
#include "core/logwritetransaction.h"
#include "core/sqllistmodel.h"
#include "cwkey/drivers/cwwinkey.h"
#include "data/antprofile.h"
#include "data/bandmapguide.h"
#include "data/callsign.h"
#include "data/cwkeyprofile.h"
#include "data/cwshortcutprofile.h"
#include "data/data.h"
#include "data/dxccentitysql.h"
#include "data/gridsquare.h"
#include "data/hostsportstring.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/rotusrbuttonsprofile.h"
#include "data/stationprofile.h"
#include "link/networknotification.h"
#include "link/wsjtxudpreceiver.h"
#include "rig/rig.h"
#include "rig/rigcaps.h"
#include "rotator/drivers/rotcaps.h"
#include "rotator/rotator.h"
#include "service/cloudlog/cloudlogbase.h"
#include "service/clublog/clublogbase.h"
#include "service/eqsl/eqslbase.h"
#include "service/genericcallbook.h"
#include "service/hamqth/hamqthbase.h"
#include "service/hrdlog/hrdlogbase.h"
#include "service/lotw/lotwbase.h"
#include "service/membershipqe.h"
#include "service/qrzcom/qrzbase.h"
#include "service/vhcchat/vhcchat.h"
#include "ui/bandmapguidedialog.h"
#include "ui/bandmapwidget.h"
#include "ui/component/boundedspinbox.h"
#include "ui/component/checkboxdelegate.h"
#include "ui/component/comboformatdelegate.h"
#include "ui/component/multiselectcompleter.h"
#include "ui/component/readonlydelegate.h"
#include "ui/component/serialportvalidator.h"
#include "ui/component/unitformatdelegate.h"
#include "ui/mainwindow.h"
#include "ui/passworddelegate.h"
#include "ui/rigctldadvanceddialog.h"
#include "ui/rigtypemodel.h"
#include "ui/rottypemodel.h"
#include "ui/shortcutdelegate.h"
#include "ui/shortcuteditormodel.h"
#include "ui/uppercaseuniquedelegate.h"

TUVO_LOGGING_MODULE("tuvo.ui.settingsdialog")

namespace {

// Main tab indexes of the form.
constexpr int stationTabIndex = 0;
constexpr int equipmentTabIndex = 1;
constexpr int syncQslTabIndex = 4;
constexpr int networkTabIndex = 8;

// Equipment sub-tab indexes.
constexpr int antennaSubTabIndex = 0;
constexpr int cwSubTabIndex = 1;
constexpr int rigSubTabIndex = 2;
constexpr int rotSubTabIndex = 3;

// The Wavelog page of the Sync && QSL tab.
constexpr int wavelogSubTabIndex = 5;

// How long Save waits for another program's hold on the log, asking again at this interval;
// the window answers meanwhile.
constexpr int lockWaitMs = 10000;
constexpr int lockRetryMs = 100;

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
    stationProfileStored = !stationProfManager->profileNameList().isEmpty();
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
    setupServicePages();

    readSettings();
    setupEquipmentPages();

    // On a first start the operator begins with the station profile, not on a button.
    if (stationProfManager->profileNameList().isEmpty())
        ui->stationProfileNameEdit->setFocus();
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
    readEquipmentPages();
    readServicePages();
}

bool SettingsDialog::writeSettings()
{
    TUVO_TRACE_ENTRY;

    const SecretPlan plan = planSecrets();
    if (!storeNewSecrets(plan)) {
        saveFailure = tr("the credential store refused a password");
        return false;
    }
    LogWriteTransaction transaction;
    const LogWriteTransaction::Begin begun = transaction.begin();
    if (begun != LogWriteTransaction::Begin::Started) {
        saveFailure = begun == LogWriteTransaction::Begin::Busy ? tr("another program holds the log for writing")
                                                                : transaction.errorText();
        undoNewSecrets(plan);
        qCWarning(lcRuntime) << "Settings not saved:" << saveFailure;
        return false;
    }
    return completeSave(transaction, plan);
}

bool SettingsDialog::writeLogRows()
{
    TUVO_TRACE_ENTRY;

    {
        // The rest of the program hears of the profiles once they are committed.
        const QSignalBlocker station(stationProfManager);
        const QSignalBlocker rig(rigProfManager);
        const QSignalBlocker rot(rotProfManager);
        const QSignalBlocker rotButtons(rotUsrButtonsProfManager);
        const QSignalBlocker ant(antProfManager);
        const QSignalBlocker cwKey(cwKeyProfManager);
        const QSignalBlocker cwShortcut(cwShortcutProfManager);
        if (!stationProfManager->save() || !rigProfManager->save() || !rotProfManager->save()
            || !rotUsrButtonsProfManager->save() || !antProfManager->save() || !cwKeyProfManager->save()
            || !cwShortcutProfManager->save())
            return false;
    }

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

    writeServicePages();
    writeStationPages();
    return true;
}

bool SettingsDialog::completeSave(LogWriteTransaction &transaction, const SecretPlan &plan)
{
    TUVO_TRACE_ENTRY;

    const bool written = writeLogRows();
    if (!written || !transaction.commit()) {
        saveFailure = written ? transaction.errorText() : tr("the log refused a write");
        transaction.rollback();
        // Nothing read inside the transaction may outlive it.
        LogParam::clearCache();
        undoNewSecrets(plan);
        qCWarning(lcRuntime) << "Settings not saved:" << saveFailure;
        return false;
    }
    settingsWritten = true;

    // What waited for the commit.
    emit stationProfManager->profileChanged(stationProfManager->getCurProfile1().profile_name);
    emit rigProfManager->profileChanged(rigProfManager->getCurProfile1().profile_name);
    emit rotProfManager->profileChanged(rotProfManager->getCurProfile1().profile_name);
    emit rotUsrButtonsProfManager->profileChanged(rotUsrButtonsProfManager->getCurProfile1().profile_name);
    emit antProfManager->profileChanged(antProfManager->getCurProfile1().profile_name);
    emit cwKeyProfManager->profileChanged(cwKeyProfManager->getCurProfile1().profile_name);
    emit cwShortcutProfManager->profileChanged(cwShortcutProfManager->getCurProfile1().profile_name);

    // The display preferences live outside the log.
    locale.setUse24hFormat(ui->timeFormat24RadioButton->isChecked());
    locale.setUseSystemDateFormat(ui->dateFormatSystemRadioButton->isChecked());
    // Going back to the system format keeps the last custom format for the next time.
    if (!ui->dateFormatSystemRadioButton->isChecked())
        locale.setCustomDateFormatString(ui->dateFormatStringEdit->text());
    locale.setUseMetricFormat(ui->unitFormatMetricRadioButton->isChecked());

    Data::reloadQsoStatusColors();
    removeOldSecrets(plan);
    qCDebug(lcRuntime) << "Settings saved";
    return true;
}

void SettingsDialog::warn(const QString &text)
{
    QMessageBox::warning(nullptr, tr("Tuvo Warning"), text);
}

void SettingsDialog::save()
{
    TUVO_TRACE_ENTRY;

    // One save at a time: waiting for the credential store or the log runs events, among them
    // another click or an Enter that auto-repeats.
    if (saving)
        return;

    if (!settleUnaddedProfiles())
        return;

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

    if (refuseOutOfRange({{ui->wsjtPortSpin, tr("WSJT-X Port"), true},
                          {ui->wsjtMulticastTTLSpin, tr("Multicast TTL"), ui->wsjtMulticastCheckbox->isChecked()}})) {
        ui->tabWidget->setCurrentIndex(networkTabIndex);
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

    if (!confirmPlainHttpKey())
        return;

    startSaving();
}

void SettingsDialog::startSaving()
{
    TUVO_TRACE_ENTRY;

    setSaving(true);
    savePlan = planSecrets();
    if (!storeNewSecrets(savePlan)) {
        failSaving(tr("the credential store refused a password"));
        return;
    }
    lockWait.start();
    tryWritingLog();
}

void SettingsDialog::tryWritingLog()
{
    TUVO_TRACE_ENTRY;

    LogWriteTransaction transaction;
    const LogWriteTransaction::Begin begun = transaction.begin();
    if (begun == LogWriteTransaction::Begin::Busy) {
        // Another program writes: asked again shortly, with the window answering meanwhile.
        if (lockWait.elapsed() < lockWaitMs) {
            QTimer::singleShot(lockRetryMs, this, &SettingsDialog::tryWritingLog);
            return;
        }
        undoNewSecrets(savePlan);
        qCWarning(lcRuntime) << "Settings not saved: the log stayed locked" << transaction.errorText();
        failSaving(tr("another program holds the log for writing"));
        return;
    }
    if (begun == LogWriteTransaction::Begin::Failed) {
        undoNewSecrets(savePlan);
        qCWarning(lcRuntime) << "Settings not saved:" << transaction.errorText();
        failSaving(transaction.errorText());
        return;
    }
    if (!completeSave(transaction, savePlan)) {
        failSaving(saveFailure);
        return;
    }
    setSaving(false);
    accept();
}

void SettingsDialog::setSaving(bool on)
{
    saving = on;
    // Nothing to click and nothing to type while the stores are written.
    ui->buttonBox->setEnabled(!on);
    ui->tabWidget->setEnabled(!on);
    if (on)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void SettingsDialog::failSaving(const QString &reason)
{
    setSaving(false);
    QMessageBox::critical(this, tr("Tuvo Error"),
                          tr("The settings could not be saved: %1.<p>Nothing was stored. The dialog keeps what you "
                             "typed: remove the cause and press Save again, or Cancel.")
                              .arg(reason.toHtmlEscaped()));
}

void SettingsDialog::cancelled()
{
    TUVO_TRACE_ENTRY;

    if (mayLeaveWithoutSaving())
        reject();
}

void SettingsDialog::reject()
{
    TUVO_TRACE_ENTRY;

    // A save under way ends the dialog itself.
    if (saving)
        return;
    QDialog::reject();
}

void SettingsDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is the Cancel button.
    if (event->matches(QKeySequence::Cancel)) {
        cancelled();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SettingsDialog::closeEvent(QCloseEvent *event)
{
    // The window's close button asks as Cancel does. A close the program itself asks for (the
    // end of the program on a termination signal) is not held up by a question.
    if (saving || (event->spontaneous() && !mayLeaveWithoutSaving())) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool SettingsDialog::mayLeaveWithoutSaving()
{
    if (saving)
        return false;
    // The profiles as they were when the dialog opened are what a close without saving leaves.
    if (stationProfileStored || settingsWritten)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Tuvo Warning"),
                    tr("Please, define at least one Station Locations Profile") + QStringLiteral("<p>")
                        + tr("Without one no contact can be logged. Close the settings anyway?"),
                    QMessageBox::Close | QMessageBox::Cancel, this);
    box.button(QMessageBox::Close)->setText(tr("Close Anyway"));
    box.button(QMessageBox::Cancel)->setText(tr("Define a Profile"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Close;
}

bool SettingsDialog::refuseEmpty(const QList<std::pair<QLineEdit *, QString>> &required)
{
    for (const auto &[edit, message] : required) {
        if (!edit->text().isEmpty())
            continue;
        // The placeholder stays as the mark; the message says which field it is.
        edit->setPlaceholderText(tr("Must not be empty"));
        edit->setFocus();
        warn(message);
        return true;
    }
    return false;
}

bool SettingsDialog::refuseOutOfRange(const QList<std::tuple<BoundedSpinBox *, QString, bool>> &boxes)
{
    for (const auto &[box, label, used] : boxes) {
        if (!used || !box->holdsOutOfRange())
            continue;
        box->setFocus();
        warn(tr("%1 must be between %2 and %3, not %4.")
                 .arg(label)
                 .arg(box->lowest())
                 .arg(box->maximum())
                 .arg(box->text().trimmed()));
        return true;
    }
    return false;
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

bool SettingsDialog::settleUnaddedProfiles()
{
    TUVO_TRACE_ENTRY;

    const auto anyText = [](const QList<QLineEdit *> &edits) {
        return std::any_of(edits.begin(), edits.end(), [](const QLineEdit *edit) { return !edit->text().isEmpty(); });
    };
    const auto anyBearing = [](const QList<QSpinBox *> &spins) {
        return std::any_of(spins.begin(), spins.end(), [](const QSpinBox *spin) { return spin->value() != spin->minimum(); });
    };

    // The pages in the order of their tabs. A form counts as filled in once it holds anything
    // the operator typed or chose beyond its empty state.
    struct ProfileForm
    {
        QString kind;
        QPushButton *addButton;
        QLineEdit *nameEdit;
        int equipmentTab; // -1: the Station tab
        std::function<bool()> filled;
        void (SettingsDialog::*add)();
        void (SettingsDialog::*clear)();
    };
    const ProfileForm forms[] = {
        {tr("station"), ui->stationAddProfileButton, ui->stationProfileNameEdit, -1,
         [&] {
             return anyText({ui->stationProfileNameEdit, ui->stationCallsignEdit, ui->stationLocatorEdit,
                             ui->stationOperatorEdit, ui->stationOperatorCallsignEdit, ui->stationQTHEdit,
                             ui->stationIOTAEdit, ui->stationSOTAEdit, ui->stationPOTAEdit, ui->stationSIGEdit,
                             ui->stationSIGInfoEdit, ui->stationVUCCEdit, ui->stationWWFFEdit, ui->stationCQZEdit,
                             ui->stationITUEdit, ui->stationCountyEdit, ui->stationDarcDokEdit})
                    || ui->stationCountryCombo->currentIndex() > 0;
         },
         &SettingsDialog::addStationProfile, &SettingsDialog::clearStationProfileForm},
        {tr("antenna"), ui->antAddProfileButton, ui->antProfileNameEdit, antennaSubTabIndex,
         [&] {
             return anyText({ui->antProfileNameEdit}) || !ui->antDescEdit->toPlainText().isEmpty()
                    || ui->antAzBeamWidthSpinBox->value() != 0 || ui->antAzOffsetSpinBox->value() != 0;
         },
         &SettingsDialog::addAntProfile, &SettingsDialog::clearAntProfileForm},
        {tr("CW keyer"), ui->cwAddProfileButton, ui->cwProfileNameEdit, cwSubTabIndex,
         [&] { return anyText({ui->cwProfileNameEdit, ui->cwPortEdit, ui->cwHostNameEdit}); },
         &SettingsDialog::addCWKeyProfile, &SettingsDialog::clearCWKeyProfileForm},
        {tr("CW shortcut"), ui->cwShortcutAddProfileButton, ui->cwShortcutProfileNameEdit, cwSubTabIndex,
         [&] {
             return anyText(QList<QLineEdit *>{ui->cwShortcutProfileNameEdit} + cwShortcutLabelEdits()
                            + cwShortcutMacroEdits());
         },
         &SettingsDialog::addCWShortcutProfile, &SettingsDialog::clearCWShortcutProfileForm},
        {tr("rig"), ui->rigAddProfileButton, ui->rigProfileNameEdit, rigSubTabIndex,
         [&] { return anyText({ui->rigProfileNameEdit, ui->rigPortEdit, ui->rigHostNameEdit, ui->rigPTTPortEdit}); },
         &SettingsDialog::addRigProfile, &SettingsDialog::clearRigProfileForm},
        {tr("rotator"), ui->rotAddProfileButton, ui->rotProfileNameEdit, rotSubTabIndex,
         [&] { return anyText({ui->rotProfileNameEdit, ui->rotPortEdit, ui->rotHostNameEdit}); },
         &SettingsDialog::addRotProfile, &SettingsDialog::clearRotProfileForm},
        {tr("rotator button"), ui->rotUsrButtonAddProfileButton, ui->rotUsrButtonProfileNameEdit, rotSubTabIndex,
         [&] {
             return anyText(QList<QLineEdit *>{ui->rotUsrButtonProfileNameEdit} + rotUsrButtonLabelEdits())
                    || anyBearing(rotUsrButtonBearingSpins());
         },
         &SettingsDialog::addRotUsrButtonsProfile, &SettingsDialog::clearRotUsrButtonsProfileForm},
    };

    const QString addText = tr("Add");
    for (const ProfileForm &form : forms) {
        // A loaded profile ("Modify") has a check of its own.
        if (form.addButton->text() != addText || !form.filled())
            continue;

        ui->tabWidget->setCurrentIndex(form.equipmentTab < 0 ? stationTabIndex : equipmentTabIndex);
        if (form.equipmentTab >= 0)
            ui->equipmentTabWidget->setCurrentIndex(form.equipmentTab);

        const QString name = form.nameEdit->text();
        const QString what = name.isEmpty() ? tr("A %1 profile was filled in but not added.").arg(form.kind)
                                            : tr("The %1 profile <b>%2</b> was filled in but not added.")
                                                  .arg(form.kind, name.toHtmlEscaped());
        QMessageBox box(QMessageBox::Question, tr("Tuvo Warning"),
                        what + QStringLiteral("<p>") + tr("Add it before the settings are saved, or discard it?"),
                        QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel, this);
        box.button(QMessageBox::Yes)->setText(tr("Add"));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const int answer = box.exec();

        if (answer == QMessageBox::Yes) {
            (this->*form.add)();
            // A refused add keeps the form and has said why: the operator goes back to it.
            if (form.filled())
                return false;
        } else if (answer == QMessageBox::Discard) {
            (this->*form.clear)();
        } else {
            return false;
        }
    }
    return true;
}

bool SettingsDialog::confirmPlainHttpKey()
{
    TUVO_TRACE_ENTRY;

    // Asked when the address or the key was changed here, not at every later save.
    const QString key = ui->wavelogApiKeyEdit->text();
    const QString endpoint = ui->wavelogAddQSOEndpointEdit->text().trimmed();
    const bool changed = endpoint != CloudlogBase::getAPIEndpoint().trimmed()
                         || std::any_of(secretFields.cbegin(), secretFields.cend(), [this](const SecretField &field) {
                                return field.secretEdit == ui->wavelogApiKeyEdit && field.changed();
                            });
    if (key.isEmpty() || !changed)
        return true;
    const QUrl url(endpoint, QUrl::TolerantMode);
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return true;

    // This computer: its names and every address of its own.
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
        || host.endsWith(QLatin1String(".localhost"), Qt::CaseInsensitive)
        || host.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    if (!address.isNull() && (address.isLoopback() || QNetworkInterface::allAddresses().contains(address)))
        return true;

    ui->tabWidget->setCurrentIndex(syncQslTabIndex);
    ui->tabWidget_2->setCurrentIndex(wavelogSubTabIndex);
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr("Tuvo Warning"),
        tr("The Wavelog address begins with <b>http://</b>: the API key would travel unencrypted to %1, "
           "readable by anyone on the way. Use an <b>https://</b> address if the server offers one.<p>Save "
           "anyway?")
            .arg(host.toHtmlEscaped()),
        QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel);
    return answer == QMessageBox::Save;
}

// The pages whose behaviour comes later: each slot writes one debug line.



// Sync & QSL pages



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

// A zone number: every few digits pass while typed, also beyond the range, so that the page can
// refuse a number out of range with the range rather than drop the key that made it.
class ZoneValidator : public QIntValidator
{
public:
    using QIntValidator::QIntValidator;

    State validate(QString &input, int &pos) const override
    {
        const State state = QIntValidator::validate(input, pos);
        if (state != Invalid)
            return state;
        static const QRegularExpression digits(QStringLiteral("^\\d{1,3}$"));
        return digits.match(input).hasMatch() ? Intermediate : Invalid;
    }
};

// A reference lookup found something usable: the record is the one asked for and has a name.
bool referenceFound(const QString &reference, const QString &name, const QString &asked)
{
    return reference.toUpper() == asked.toUpper() && !name.isEmpty();
}

} // namespace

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

void SettingsDialog::setupStationPages()
{
    TUVO_TRACE_ENTRY;

    ui->stationProfilesListView->setModel(new QStringListModel(ui->stationProfilesListView));
    ui->antProfilesListView->setModel(new QStringListModel(ui->antProfilesListView));

    setupAdifRecoveryTab();

    // Row 0 is the blank "no country"; then column 0 holds the entity id and column 2 the English
    // name that the profile stores. The whole list is read now, so that a search finds any row.
    // Current entities only; the compiled-in list stands in until a country file was loaded.
    auto *countries = new SqlListModel(QStringLiteral("SELECT id, translate_to_locale(name), name  FROM ")
                                           + DxccEntitySql::table(DxccEntitySql::Names::CountryFile)
                                           + QStringLiteral(" WHERE deleted = 0 ORDER BY 2 COLLATE LOCALEAWARE ASC;"),
                                       QStringLiteral(" "), ui->stationCountryCombo);
    while (countries->canFetchMore())
        countries->fetchMore();
    ui->stationCountryCombo->setModel(countries);
    ui->stationCountryCombo->setModelColumn(1);

    ui->stationCQZEdit->setValidator(new ZoneValidator(Data::getCQZMin(), Data::getCQZMax(), ui->stationCQZEdit));
    ui->stationITUEdit->setValidator(new ZoneValidator(Data::getITUZMin(), Data::getITUZMax(), ui->stationITUEdit));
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

    // The first empty required field stops the add.
    if (refuseEmpty({{ui->stationProfileNameEdit, tr("Profile Name must not be empty")},
                     {ui->stationCallsignEdit, tr("Callsign must not be empty")},
                     {ui->stationLocatorEdit, tr("Gridsquare must not be empty")}}))
        return;
    if (!ui->stationCallsignEdit->hasAcceptableInput()) {
        warn(tr("Callsign has an invalid format"));
        return;
    }
    if (!ui->stationOperatorCallsignEdit->text().isEmpty() && !ui->stationOperatorCallsignEdit->hasAcceptableInput()) {
        warn(tr("Operator Callsign has an invalid format"));
        return;
    }
    if (!ui->stationLocatorEdit->hasAcceptableInput()) {
        warn(tr("Gridsquare has an invalid format (for example \"JO70\" or \"JO70fd\")"));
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
    if (!ui->stationCQZEdit->hasAcceptableInput()) {
        warn(tr("CQZ must be between %1 and %2, not %3.")
                 .arg(Data::getCQZMin())
                 .arg(Data::getCQZMax())
                 .arg(ui->stationCQZEdit->text()));
        return;
    }
    if (ui->stationITUEdit->text().isEmpty()) {
        warn(tr("ITU must not be empty"));
        return;
    }
    if (!ui->stationITUEdit->hasAcceptableInput()) {
        warn(tr("ITU must be between %1 and %2, not %3.")
                 .arg(Data::getITUZMin())
                 .arg(Data::getITUZMax())
                 .arg(ui->stationITUEdit->text()));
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

    if (refuseEmpty({{ui->antProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;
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

    if (refuseEmpty({{ui->rigProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;
    if (refuseOutOfRange({{ui->rigNetPortSpin, tr("Rig Port"),
                           ui->rigStackedWidget->currentIndex() == rigPortNetworkIndex},
                          {ui->rigPollIntervalSpinBox, tr("Poll Interval"), ui->rigPollIntervalSpinBox->isEnabled()},
                          {ui->rigCIVAddrSpinBox, tr("CI-V Address"), ui->rigCIVAddrSpinBox->isVisibleTo(this)},
                          {ui->rigSharePortSpinBox, tr("Rig Sharing Port"), ui->rigShareCheckBox->isChecked()}}))
        return;

    if (portRefused(ui->rigPortEdit)) {
        warn(tr("Rig port must be a valid COM port.<br>For Windows use COMxx, for unix-like OS use a path to "
                "device"));
        return;
    }

    const bool serialPage = ui->rigStackedWidget->currentIndex() == rigPortSerialIndex;
    const int pttType = ui->rigPTTTypeCombo->currentIndex();
    if (serialPage && pttType != 0 && pttType != 1
        && refuseEmpty({{ui->rigPTTPortEdit, tr("PTT Port must not be empty")}}))
        return;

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

    if (refuseEmpty({{ui->rotProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;
    if (refuseOutOfRange({{ui->rotNetPortSpin, tr("Rotator Port"),
                           ui->rotStackedWidget->currentIndex() == rotPortNetworkIndex}}))
        return;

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

    if (refuseEmpty({{ui->rotUsrButtonProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;
    QList<std::tuple<BoundedSpinBox *, QString, bool>> typedBearings;
    for (QSpinBox *spin : rotUsrButtonBearingSpins())
        typedBearings.append({qobject_cast<BoundedSpinBox *>(spin), tr("Button Bearing"), true});
    if (refuseOutOfRange(typedBearings))
        return;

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

    if (refuseEmpty({{ui->cwProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;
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

    if (refuseEmpty({{ui->cwShortcutProfileNameEdit, tr("Profile Name must not be empty")}}))
        return;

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
    setupSecretFields();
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
    rememberLoadedSecrets();
}

void SettingsDialog::writeServicePages()
{
    TUVO_TRACE_ENTRY;

    // The user names; the secrets go to the credential store around the log's transaction.
    for (const SecretField &field : std::as_const(secretFields)) {
        if (field.writeUser)
            field.writeUser(field.user());
    }

    // No current secondary (a stored one equal to the primary) is written as no choice.
    LogParam::setPrimaryCallbook(ui->primaryCallbookCombo->currentData(Qt::UserRole).toString());
    // An empty text rather than none at all: nothing stored would read as the default.
    const QString secondary = ui->secondaryCallbookCombo->currentData(Qt::UserRole).toString();
    LogParam::setSecondaryCallbook(secondary.isNull() ? QStringLiteral("") : secondary);
    LogParam::setCallbookWebLookupURL(ui->webLookupURLEdit->text());

    LotwBase::saveTQSLPath(ui->tqslPathEdit->text().trimmed());

    ClubLogBase::saveUploadImmediatelyConfig(ui->clublogUploadImmediatelyCheckbox->isChecked());
    // A key changed here is in the credential store by now: no copy in clear stays behind.
    if (std::any_of(secretFields.cbegin(), secretFields.cend(), [this](const SecretField &field) {
            return field.secretEdit == ui->clublogApiKeyEdit && field.changed();
        }))
        LogParam::removeLegacyClubLogApiKey();

    HRDLogBase::saveOnAirEnabled(ui->hrdlogOnAirCheckBox->isChecked());

    saveQRZAPICallsignTable();

    CloudlogBase::setAPIEndpoint(ui->wavelogAddQSOEndpointEdit->text());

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

// ---- Secrets of the service pages

QString SettingsDialog::SecretField::user() const
{
    return userEdit ? userEdit->text().trimmed() : fixedUser;
}

QString SettingsDialog::SecretField::secret() const
{
    return trimmed ? secretEdit->text().trimmed() : secretEdit->text();
}

void SettingsDialog::setupSecretFields()
{
    // An account: a typed user name, stored in the log, and its secret.
    const auto account = [this](QLatin1String key, QLineEdit *user, QLineEdit *secret,
                                void (*writeUser)(const QString &)) {
        secretFields.append({QString(key), user, QString(), secret, false, writeUser, {}, {}});
    };
    // A key of the program or of a logbook, under a fixed user name.
    const auto key = [this](QLatin1String storageKey, const QString &user, QLineEdit *secret, bool trimmed) {
        secretFields.append({QString(storageKey), nullptr, user, secret, trimmed, nullptr, {}, {}});
    };
    account(HamQTHBase::SECURE_STORAGE_KEY, ui->hamQthUsernameEdit, ui->hamQthPasswordEdit, &LogParam::setHamQTHUsername);
    account(QRZBase::SECURE_STORAGE_KEY, ui->qrzUsernameEdit, ui->qrzPasswordEdit, &LogParam::setQRZUsername);
    account(LotwBase::SECURE_STORAGE_KEY, ui->lotwUsernameEdit, ui->lotwPasswordEdit, &LogParam::setLotwUsername);
    account(ClubLogBase::SECURE_STORAGE_KEY, ui->clublogEmailEdit, ui->clublogPasswordEdit,
            &LogParam::setClubLogRegEmail);
    key(ClubLogBase::APP_KEY_STORAGE_KEY, ClubLogBase::appKeyUser(), ui->clublogApiKeyEdit, true);
    account(EQSLBase::SECURE_STORAGE_KEY, ui->eqslUsernameEdit, ui->eqslPasswordEdit, &LogParam::setEqslUsername);
    account(HRDLogBase::SECURE_STORAGE_KEY, ui->hrdlogCallsignEdit, ui->hrdlogUploadCodeEdit,
            &LogParam::setHRDLogRegCallsign);
    key(QRZBase::SECURE_STORAGE_API_KEY, QRZBase::getInternalAPIUsername(), ui->qrzApiKeyEdit, false);
    key(CloudlogBase::SECURE_STORAGE_KEY, CloudlogBase::apiKeyUser(), ui->wavelogApiKeyEdit, false);
    account(VHCChat::credentialStorageKey, ui->vhcUsernameEdit, ui->vhcPasswordEdit, &LogParam::setVHCChatUsername);
}

void SettingsDialog::rememberLoadedSecrets()
{
    for (SecretField &field : secretFields) {
        field.loadedUser = field.user();
        field.loadedSecret = field.secret();
    }
    loadedQrzKeys = qrzKeyRows();
}

QList<std::pair<QString, QString>> SettingsDialog::qrzKeyRows() const
{
    QList<std::pair<QString, QString>> rows;
    const QAbstractItemModel *model = ui->qrzCallsignApiKeyTableView->model();
    if (!model)
        return rows;
    QStringList seen;
    for (int row = 0; row < model->rowCount(); ++row) {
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

SettingsDialog::SecretPlan SettingsDialog::planSecrets() const
{
    // Only what the form changed touches the credential store.
    SecretPlan plan;
    for (const SecretField &field : secretFields) {
        if (!field.changed())
            continue;
        const QString user = field.user();
        const QString secret = field.secret();
        const QString previous = user == field.loadedUser ? field.loadedSecret : QString();
        if (!user.isEmpty() && !secret.isEmpty())
            plan.writes.append({field.storageKey, user, secret, previous});
        // An emptied field takes the stored secret away; so does a user name given up.
        if (!user.isEmpty() && secret.isEmpty())
            plan.removals.append({field.storageKey, user, QString(), previous});
        if (!field.loadedUser.isEmpty() && field.loadedUser != user)
            plan.removals.append({field.storageKey, field.loadedUser, QString(), field.loadedSecret});
    }

    const QString qrzKeys = QString(QRZBase::SECURE_STORAGE_API_KEY);
    const QList<std::pair<QString, QString>> rows = qrzKeyRows();
    QStringList listed;
    for (const auto &[callsign, key] : rows) {
        listed << callsign;
        QString previous;
        for (const auto &[loadedCallsign, loadedKey] : loadedQrzKeys) {
            if (loadedCallsign == callsign)
                previous = loadedKey;
        }
        if (previous != key)
            plan.writes.append({qrzKeys, callsign, key, previous});
    }
    for (const auto &[callsign, key] : loadedQrzKeys) {
        if (!listed.contains(callsign))
            plan.removals.append({qrzKeys, callsign, QString(), key});
    }
    return plan;
}

bool SettingsDialog::storeNewSecrets(const SecretPlan &plan)
{
    TUVO_TRACE_ENTRY;

    CredentialStore *store = CredentialStore::instance();
    for (int i = 0; i < plan.writes.size(); ++i) {
        const SecretChange &change = plan.writes.at(i);
        if (change.storageKey == QLatin1String(QRZBase::SECURE_STORAGE_API_KEY))
            qCDebug(lcRuntime) << "Saving a new QRZ callsign API" << change.user;
        if (store->savePassword(change.storageKey, change.user, change.secret) != 0) {
            // The store has said why. What was written before it goes back as it was.
            undoNewSecrets({plan.writes.first(i), {}});
            return false;
        }
    }
    return true;
}

void SettingsDialog::undoNewSecrets(const SecretPlan &plan)
{
    TUVO_TRACE_ENTRY;

    CredentialStore *store = CredentialStore::instance();
    for (const SecretChange &change : plan.writes) {
        if (change.previous.isEmpty())
            store->deletePassword(change.storageKey, change.user);
        else
            store->savePassword(change.storageKey, change.user, change.previous);
    }
}

void SettingsDialog::removeOldSecrets(const SecretPlan &plan)
{
    TUVO_TRACE_ENTRY;

    CredentialStore *store = CredentialStore::instance();
    for (const SecretChange &change : plan.removals) {
        if (change.storageKey == QLatin1String(QRZBase::SECURE_STORAGE_API_KEY))
            qCDebug(lcRuntime) << "Deleting QRZ Callsign API" << change.user;
        store->deletePassword(change.storageKey, change.user);
    }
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
        QString why = tr("Not found");
        if (!path.isEmpty() && version.outcome == TQSLVersion::Outcome::NotTQSL)
            why = tr("Not TQSL: no TQSL version answer");
        else if (!path.isEmpty() && version.outcome == TQSLVersion::Outcome::NoAnswer)
            why = tr("No answer within %1 s").arg(LotwBase::tqslVersionTimeoutMs() / 1000);
        ui->tqslVersionValueLabel->setText(QStringLiteral("<span style=\"color: red;\">✗ %1</span>").arg(why));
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

    QStringList callsigns;
    for (const auto &[callsign, key] : qrzKeyRows())
        callsigns << callsign;
    QRZBase::setLogbookAPIAddlCallsigns(callsigns);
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

#include "moc_settingsdialog.cpp"
