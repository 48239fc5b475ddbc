#include "ui/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/adifrecoverymanager.h"
#include "core/alertevaluator.h"
#include "core/apprestart.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/membershipqe.h"
#include "core/networknotification.h"
#include "core/potaqe.h"
#include "core/releasecheck.h"
#include "core/spotalert.h"
#include "core/wsjtxudpreceiver.h"
#include "cwkey/cwkeyer.h"
#include "data/activityprofile.h"
#include "data/bandplan.h"
#include "data/cwkeyprofile.h"
#include "data/data.h"
#include "data/mainlayoutprofile.h"
#include "data/rigprofile.h"
#include "data/stationprofile.h"
#include "rig/rig.h"
#include "rotator/rotator.h"
#include "ui/databasetransfer.h"
#include "ui/devtoolsdialog.h"
#include "ui/exportdialog.h"
#include "ui/helpactions.h"
#include "ui/importdialog.h"
#include "ui/qsofilterdialog.h"
#include "ui/rigwidget.h"
#include "ui/settingsdialog.h"
#include "ui/shutdownawarewidget.h"

// The menu dialogs and the LoTW DXCC credit download.
#include <QHash>
#include <QInputDialog>
#include <QPointer>
#include <QProgressDialog>
#include "logformat/logformat.h"
#include "service/lotw/lotwdxcccreditdownloader.h"
#include "service/lotw/lotwownentities.h"
#include "ui/awardsdialog.h"
#include "ui/cabrilloexportdialog.h"
#include "ui/downloadqsldialog.h"
#include "ui/dxccsubmissiondialog.h"
#include "ui/qslgallerydialog.h"
#include "ui/qslimportstatdialog.h"
#include "ui/qslprintlabeldialog.h"
#include "ui/uploadqsodialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.mainwindow")

namespace {

// Profile names and device texts come from the operator or from a device: shown as text inside
// the rich-text markup around them.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

const char *const styleSheetPath = ":/res/stylesheet.css";
const char *const darkPaletteIcon = ":/icons/color-palette-dark.svg";
const char *const lightPaletteIcon = ":/icons/color-palette-light.svg";

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::MainWindow>())
{
    networkNotification = std::make_unique<NetworkNotification>();
    alertEvaluator = std::make_unique<AlertEvaluator>();
    adifRecoveryManager = new AdifRecoveryManager(this);

    TUVO_TRACE_ENTRY;

    ui->setupUi(this);

    restoreContestMenuSeqnoType();
    restoreContestMenuDupeType();
    restoreContestMenuLinkExchange();

    // Its spot cache refreshes from now on.
    PotaQE::instance();

    themeButton = new QPushButton(this);
    themeButton->setObjectName(QStringLiteral("themeButton"));
    themeButton->setFlat(true);
    themeButton->setToolTip(tr("Color Theme"));
    themeButton->setFocusPolicy(Qt::ClickFocus);
    themeButton->setIcon(QIcon(QPixmap(QString::fromLatin1(darkPaletteIcon))));
    auto *themeMenu = new QMenu(this);
    themeMenu->addAction(ui->actionThemeNative);
    themeMenu->addAction(ui->actionThemeLight);
    themeMenu->addAction(ui->actionThemeDark);
    themeButton->setMenu(themeMenu);
    auto *themeGroup = new QActionGroup(this);
    themeGroup->setExclusive(true);
    themeGroup->addAction(ui->actionThemeNative);
    themeGroup->addAction(ui->actionThemeLight);
    themeGroup->addAction(ui->actionThemeDark);

    isFusionStyle = QApplication::style()->objectName().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    if (!isFusionStyle) {
        themeButton->setEnabled(false);
        themeButton->setToolTip(tr("Not enabled for non-Fusion style"));
    }

    const QList<QDockWidget *> startHidden = {
        ui->wsjtxDockWidget, ui->rotatorDockWidget,     ui->bandmapDockWidget,      ui->mapDockWidget,
        ui->dxDockWidget,    ui->rigDockWidget,         ui->cwConsoleDockWidget,    ui->chatDockWidget,
        ui->profileImageDockWidget, ui->alertDockWidget};
    for (QDockWidget *dock : startHidden)
        dock->hide();

    ui->cwconsoleWidget->registerContactWidget(ui->newContactWidget);
    ui->rotatorWidget->registerContactWidget(ui->newContactWidget);
    ui->onlineMapWidget->registerContactWidget(ui->newContactWidget);
    ui->chatWidget->registerContactWidget(ui->newContactWidget);

    const QList<QDockWidget *> docks = findChildren<QDockWidget *>();
    for (QDockWidget *dock : docks) {
        dock->setAttribute(Qt::WA_MacAlwaysShowToolWindow, true);
        auto *tabs = dock->findChild<QTabWidget *>();
        if (tabs && tabs->tabBar())
            tabs->tabBar()->show();
    }

    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();

    activityButton = new QPushButton(this);
    activityButton->setObjectName(QStringLiteral("activityButton"));
    activityButton->setFlat(true);
    activityButton->setFocusPolicy(Qt::NoFocus);
    activityButton->setMenu(new QMenu(activityButton));

    conditionsLabel = new QLabel(this);
    conditionsLabel->setObjectName(QStringLiteral("conditionsLabel"));
    conditionsLabel->setIndent(20);
    profileLabel = new QLabel(QStringLiteral("<b>") + escaped(profile.profile_name) + QStringLiteral(":</b>"), this);
    profileLabel->setObjectName(QStringLiteral("profileLabel"));
    profileLabel->setTextFormat(Qt::RichText);
    profileLabel->setIndent(10);
    callsignStatusLabel = new QLabel(stationCallsignStatus(profile), this);
    callsignStatusLabel->setObjectName(QStringLiteral("callsignStatusLabel"));
    callsignStatusLabel->setTextFormat(Qt::PlainText);
    locatorLabel = new QLabel(profile.locator.toLower(), this);
    locatorLabel->setObjectName(QStringLiteral("locatorLabel"));
    locatorLabel->setTextFormat(Qt::PlainText);
    contestLabel = new QLabel(this);
    contestLabel->setObjectName(QStringLiteral("contestLabel"));
    contestLabel->setIndent(20);

    alertButton = new QPushButton(QStringLiteral("0"), this);
    alertButton->setObjectName(QStringLiteral("alertButton"));
    alertButton->setIcon(QIcon(QStringLiteral(":/icons/alert.svg")));
    alertButton->setFlat(true);
    alertButton->setFocusPolicy(Qt::NoFocus);
    auto *alertMenu = new QMenu(this);
    alertMenu->addAction(ui->actionShowAlerts);
    alertMenu->addAction(ui->actionClearAlerts);
    alertMenu->addSeparator();
    alertMenu->addAction(ui->actionEditAlertRules);
    alertMenu->addAction(ui->actionBeepSettingAlert);
    alertButton->setMenu(alertMenu);

    alertTextButton = new QPushButton(QStringLiteral(" "), this);
    alertTextButton->setObjectName(QStringLiteral("alertTextButton"));
    alertTextButton->setFlat(true);
    alertTextButton->setFocusPolicy(Qt::NoFocus);
    alertTextButton->setToolTip(tr("Press to tune the alert"));

    ui->actionBeepSettingAlert->setChecked(LogParam::getMainWindowAlertBeep());

    ui->toolBar->hide();

    ui->statusBar->addWidget(activityButton);
    ui->statusBar->addWidget(profileLabel);
    ui->statusBar->addWidget(callsignStatusLabel);
    ui->statusBar->addWidget(locatorLabel);
    ui->statusBar->addWidget(contestLabel);
    ui->statusBar->addWidget(conditionsLabel);
    ui->statusBar->addPermanentWidget(alertTextButton);
    ui->statusBar->addPermanentWidget(alertButton);
    ui->statusBar->addPermanentWidget(themeButton);

    setContestMode(LogParam::getContestId());

    // The form's menu and tool-bar actions.
    connect(ui->actionSettings, &QAction::triggered, this, &MainWindow::showSettings);
    connect(ui->actionDumpDB, &QAction::triggered, this, &MainWindow::showDumpDB);
    connect(ui->actionLoadDB, &QAction::triggered, this, &MainWindow::showLoadDB);
    connect(ui->actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(ui->actionQSOFilters, &QAction::triggered, this, &MainWindow::QSOFilterSetting);
    connect(ui->actionManualContact, &QAction::triggered, this, &MainWindow::setManualContact);
    connect(ui->actionImport, &QAction::triggered, this, &MainWindow::importLog);
    connect(ui->actionExport, &QAction::triggered, this, &MainWindow::exportLog);
    connect(ui->actionAwards, &QAction::triggered, this, &MainWindow::showAwards);
    connect(ui->actionDXCCSubmission, &QAction::triggered, this, &MainWindow::showDXCCSubmission);
    connect(ui->actionStatistics, &QAction::triggered, this, &MainWindow::showStatistics);
    connect(ui->actionQSLGallery, &QAction::triggered, this, &MainWindow::showQSLGallery);
    connect(ui->actionPrintQslLabels, &QAction::triggered, this, &MainWindow::printQslLabels);
    connect(ui->actionSeqReset, &QAction::triggered, ui->newContactWidget, &NewContactWidget::resetSTXSeq);
    connect(ui->actionContestStop, &QAction::triggered, this, &MainWindow::stopContest);
    connect(ui->actionExportCabrillo, &QAction::triggered, this, &MainWindow::exportCabrillo);
    connect(ui->actionServiceUpload, &QAction::triggered, this, &MainWindow::showServiceUpload);
    connect(ui->actionServiceDownload, &QAction::triggered, this, &MainWindow::showServiceDownloadQSL);
    connect(ui->actionServiceDownloadLotwDXCCCredits, &QAction::triggered, this,
            &MainWindow::showServiceDownloadLotwDXCCCredits);
    // Every change of the check state, by the operator or from code, opens or closes the device.
    connect(ui->actionConnectRig, &QAction::toggled, this, &MainWindow::rigConnect);
    connect(ui->actionConnectCWKeyer, &QAction::toggled, this, &MainWindow::cwKeyerConnect);
    connect(ui->actionConnectRotator, &QAction::toggled, this, &MainWindow::rotConnect);
    // The Window menu only ever shows a dock; its own close button hides it.
    connect(ui->actionAlerts, &QAction::triggered, this, &MainWindow::showAlerts);
    const QList<std::pair<QAction *, QDockWidget *>> showDock = {
        {ui->actionBandmap, ui->bandmapDockWidget},
        {ui->actionClock, ui->clockDockWidget},
        {ui->actionChat, ui->chatDockWidget},
        {ui->actionCWConsole, ui->cwConsoleDockWidget},
        {ui->actionDXClusterWindow, ui->dxDockWidget},
        {ui->actionMapWindow, ui->mapDockWidget},
        {ui->actionProfileImage, ui->profileImageDockWidget},
        {ui->actionOnlineMap, ui->onlineMapDockWidget},
        {ui->actionRig, ui->rigDockWidget},
        {ui->actionRotator, ui->rotatorDockWidget},
        {ui->actionWsjtx, ui->wsjtxDockWidget}};
    for (const auto &[action, dock] : showDock)
        connect(action, &QAction::triggered, dock, &QWidget::show);
    connect(ui->actionWikiHelp, &QAction::triggered, this, &MainWindow::showWikiHelp);
    connect(ui->actionReportBug, &QAction::triggered, this, &MainWindow::showReportBug);
    connect(ui->actionMailingList, &QAction::triggered, this, &MainWindow::showMailingList);
    connect(ui->actionWhatsNew, &QAction::triggered, this, &MainWindow::showWhatsNew);
    connect(ui->actionDeveloperTools, &QAction::triggered, this, &MainWindow::showDevTools);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::showAbout);
    connect(ui->actionNewContact, &QAction::triggered, ui->newContactWidget, &NewContactWidget::resetContact);
    connect(ui->actionSaveContact, &QAction::triggered, ui->newContactWidget, &NewContactWidget::saveContact);
    // The log narrows to the callsign being typed; the search action jumps to the logbook's search line.
    connect(ui->newContactWidget, &NewContactWidget::filterCallsign, ui->logbookWidget, &LogbookWidget::filterCallsign);
    connect(ui->actionSearchCallsign, &QAction::triggered, ui->logbookWidget, &LogbookWidget::focusSearchCallsign);
    connect(ui->actionShowAlerts, &QAction::triggered, this, &MainWindow::showAlerts);
    connect(ui->actionClearAlerts, &QAction::triggered, this, &MainWindow::clearAlerts);
    connect(ui->actionEditAlertRules, &QAction::triggered, this, &MainWindow::alertRuleSetting);
    connect(ui->actionBeepSettingAlert, &QAction::triggered, this, &MainWindow::beepSettingAlerts);
    connect(ui->actionSaveGeometry, &QAction::triggered, this, &MainWindow::saveProfileLayoutGeometry);
    connect(ui->actionActivitiesEdit, &QAction::triggered, this, &MainWindow::showEditLayout);

    // Themes: the actions answer the operator's choice only; themeInit checks them itself.
    connect(ui->actionThemeNative, &QAction::triggered, this, [this] { themeInit(0); });
    connect(ui->actionThemeDark, &QAction::triggered, this, [this] { themeInit(1); });
    connect(ui->actionThemeLight, &QAction::triggered, this, [this] { themeInit(2); });
    connect(this, &MainWindow::themeChanged, ui->bandmapWidget, &BandmapWidget::update);
    connect(this, &MainWindow::themeChanged, ui->clockWidget, &ClockWidget::updateClock);
    connect(this, &MainWindow::themeChanged, ui->onlineMapWidget, &OnlineMapWidget::changeTheme);
    connect(this, &MainWindow::themeChanged, ui->rotatorWidget, &RotatorWidget::redrawMap);

    connect(StationProfilesManager::instance(), &ProfileSignalSlot::profileChanged, this,
            &MainWindow::stationProfileChanged);
    connect(this, &MainWindow::altBackslash, Rig::instance(), &Rig::setPTT);
    connect(this, &MainWindow::manualMode, ui->newContactWidget, &NewContactWidget::setManualMode);
    connect(ui->bandmapWidget, &BandmapWidget::requestNewNonVfoBandmapWindow, this, &MainWindow::openNonVfoBandmap);
    connect(ui->alertsWidget, &AlertWidget::alertsCleared, this, &MainWindow::clearAlertEvent);
    connectEquipment();

    // The window shows an alert before the listeners hear of it.
    connect(alertEvaluator.get(), &AlertEvaluator::spotAlert, this, &MainWindow::processSpotAlert);
    connect(alertEvaluator.get(), &AlertEvaluator::spotAlert, networkNotification.get(),
            &NetworkNotification::spotAlert);
    // Queued from the rig's thread: on every change and at every heartbeat.
    connect(Rig::instance(), &Rig::rigStatusChanged, networkNotification.get(), &NetworkNotification::rigStatus);
    connect(Rig::instance(), &Rig::rigStatusHeartBeat, networkNotification.get(), &NetworkNotification::rigStatus);

    // The rig panel follows the rig; its reports arrive queued from the rig's thread.
    connect(Rig::instance(), &Rig::frequencyChanged, ui->rigWidget, &RigWidget::updateFrequency);
    connect(Rig::instance(), &Rig::splitChanged, ui->rigWidget, &RigWidget::updateSplit);
    connect(Rig::instance(), &Rig::modeChanged, ui->rigWidget, &RigWidget::updateMode);
    connect(Rig::instance(), &Rig::powerChanged, ui->rigWidget, &RigWidget::updatePWR);
    connect(Rig::instance(), &Rig::vfoChanged, ui->rigWidget, &RigWidget::updateVFO);
    connect(Rig::instance(), &Rig::ritChanged, ui->rigWidget, &RigWidget::updateRIT);
    connect(Rig::instance(), &Rig::xitChanged, ui->rigWidget, &RigWidget::updateXIT);
    connect(Rig::instance(), &Rig::pttChanged, ui->rigWidget, &RigWidget::updatePTT);
    connect(Rig::instance(), &Rig::rigConnected, ui->rigWidget, &RigWidget::rigConnected);
    connect(Rig::instance(), &Rig::rigDisconnected, ui->rigWidget, &RigWidget::rigDisconnected);
    connect(RigProfilesManager::instance(), &RigProfilesManager::profileChanged, ui->rigWidget,
            &RigWidget::refreshRigProfileCombo);
    connect(ui->rigWidget, &RigWidget::rigProfileChanged, this, &MainWindow::rigConnect);
    connect(ui->actionBandSwitchUp, &QAction::triggered, ui->rigWidget, &RigWidget::bandUp);
    connect(ui->actionBandSwitchDown, &QAction::triggered, ui->rigWidget, &RigWidget::bandDown);

    connect(adifRecoveryManager, &AdifRecoveryManager::contactsRecovered, ui->logbookWidget,
            &LogbookWidget::updateTable);
    // Queued: the box opens from the event loop, after the recovery step that reported it returned.
    connect(adifRecoveryManager, &AdifRecoveryManager::problem, this, &MainWindow::showStartupAdiProblem,
            Qt::QueuedConnection);

    wsjtx = new WsjtxUDPReceiver(this);
    connect(wsjtx, &WsjtxUDPReceiver::statusReceived, ui->wsjtxWidget, &WsjtxWidget::statusReceived);
    connect(wsjtx, &WsjtxUDPReceiver::decodeReceived, ui->wsjtxWidget, &WsjtxWidget::decodeReceived);
    connect(ui->wsjtxWidget, &WsjtxWidget::CQSpot, alertEvaluator.get(), &AlertEvaluator::WSJTXCQSpot);
    connect(ui->wsjtxWidget, &WsjtxWidget::CQSpot, networkNotification.get(), &NetworkNotification::WSJTXCQSpot);

    ui->dxWidget->registerContactWidget(ui->newContactWidget);

    conditionsUpdated();

    // On a first run the operator has not chosen any list yet: the settings come first.
    if (StationProfilesManager::instance()->profileNameList().isEmpty())
        showSettingsOnFirstShow = true;
    else
        MembershipQE::instance()->updateLists();

    addAction(ui->actionSearchCallsign);
    addAction(ui->actionAddBandmapMark);
    addAction(ui->actionBandSwitchUp);
    addAction(ui->actionBandSwitchDown);
    addAction(ui->actionUseNearestCallsign);
    addAction(ui->actionCWSpeedUp);
    addAction(ui->actionCWSpeedDown);
    addAction(ui->actionCWProfileUp);
    addAction(ui->actionCWProfileDown);
    addAction(ui->actionPTTOn);
    addAction(ui->actionNewContact);
    addAction(ui->actionSaveContact);
    connect(ui->actionAddBandmapMark, &QAction::triggered, ui->newContactWidget, &NewContactWidget::markContact);
    connect(ui->actionUseNearestCallsign, &QAction::triggered, ui->newContactWidget,
            &NewContactWidget::useNearestCallsign);
    connect(ui->actionCWSpeedUp, &QAction::triggered, ui->cwconsoleWidget, &CWConsoleWidget::cwKeySpeedIncrease);
    connect(ui->actionCWSpeedDown, &QAction::triggered, ui->cwconsoleWidget, &CWConsoleWidget::cwKeySpeedDecrease);
    connect(ui->actionCWProfileUp, &QAction::triggered, ui->cwconsoleWidget,
            &CWConsoleWidget::cwShortcutProfileIncrease);
    connect(ui->actionCWProfileDown, &QAction::triggered, ui->cwconsoleWidget,
            &CWConsoleWidget::cwShortcutProfileDecrease);
    connect(ui->actionPTTOn, &QAction::triggered, this, &MainWindow::shortcutALTBackslash);

    restoreUserDefinedShortcuts();
    setupActivitiesMenu();

    // Never runs once the manager is gone.
    QTimer::singleShot(10000, adifRecoveryManager, &AdifRecoveryManager::startStartupRecovery);
}

MainWindow::~MainWindow()
{
    TUVO_TRACE_ENTRY;

    QObject::disconnect(CWKeyer::instance(), nullptr, nullptr, nullptr);
    QObject::disconnect(Rotator::instance(), nullptr, nullptr, nullptr);
    QObject::disconnect(Rig::instance(), nullptr, nullptr, nullptr);

    CWKeyer::instance()->shutdown();
    Rotator::instance()->shutdown();
    Rig::instance()->shutdown();

    QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
}

void MainWindow::connectEquipment()
{
    // The devices signal from their own threads: these arrive queued on the GUI thread.
    connect(Rig::instance(), &Rig::rigErrorPresent, this, &MainWindow::rigErrorHandler);
    connect(Rig::instance(), &Rig::rigCWKeyOpenRequest, this, &MainWindow::cwKeyerConnectProfile);
    connect(Rig::instance(), &Rig::rigCWKeyCloseRequest, this, &MainWindow::cwKeyerDisconnectProfile);
    connect(Rotator::instance(), &Rotator::rotErrorPresent, this, &MainWindow::rotErrorHandler);
    connect(CWKeyer::instance(), &CWKeyer::cwKeyerError, this, &MainWindow::cwKeyerErrorHandler);
}

/* ---------------------------------------------------------------- themes */

void MainWindow::themeInit(int themeMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << themeMode;

    LogParam::setMainWindowDarkMode(themeMode);

    bool isDark = false;
    switch (themeMode) {
    case 0:
        ui->actionThemeNative->setChecked(true);
        isDark = setNativeTheme();
        break;
    case 1:
        ui->actionThemeDark->setChecked(true);
        setDarkTheme();
        isDark = true;
        break;
    case 2:
        ui->actionThemeLight->setChecked(true);
        setLightTheme();
        break;
    default:
        qCWarning(lcRuntime) << "Unsupported theme ID" << themeMode;
        break;
    }

    QFile style(QString::fromLatin1(styleSheetPath));
    QString sheet;
    if (style.open(QFile::ReadOnly | QFile::Text)) {
        sheet = QString::fromUtf8(style.readAll());
        style.close();
    }
    qApp->setStyleSheet(sheet);

    themeButton->setIcon(QIcon(QString::fromLatin1(isDark ? darkPaletteIcon : lightPaletteIcon)));
    emit themeChanged(themeMode, isDark);
}

void MainWindow::setDarkTheme()
{
    TUVO_TRACE_ENTRY;

    const QColor window(45, 45, 45);
    const QColor disabled(127, 127, 127);
    const QColor highlight(42, 130, 218);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(18, 18, 18));
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Link, highlight);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabled);
    QApplication::setPalette(palette);
}

void MainWindow::setLightTheme()
{
    TUVO_TRACE_ENTRY;

    const QColor window(239, 239, 239);
    const QColor disabled(190, 190, 190);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0, 0, 255));
    palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::white);
    QApplication::setPalette(palette);
}

bool MainWindow::setNativeTheme()
{
    TUVO_TRACE_ENTRY;

    const QPalette palette = QApplication::style()->standardPalette();
    QApplication::setPalette(palette);
    // This Qt has no colour-scheme query: a window lighter than its text is a light scheme.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ThemeChange && ui->actionThemeNative->isChecked())
        themeInit(0);
    QMainWindow::changeEvent(event);
}

/* ------------------------------------------------- station and settings */

QString MainWindow::stationCallsignStatus(const StationProfile &profile) const
{
    const QString station = profile.callsign.toLower();
    if (profile.operator_callsign.isEmpty() || profile.operator_callsign == profile.callsign)
        return station;
    return station + QStringLiteral(" [") + tr("op: ") + profile.operator_callsign.toLower() + QStringLiteral("]");
}

void MainWindow::stationProfileChanged()
{
    TUVO_TRACE_ENTRY;

    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    qCDebug(lcRuntime) << profile.callsign << profile.locator << profile.operator_name;
    profileLabel->setText(QStringLiteral("<b>") + escaped(profile.profile_name) + QStringLiteral(":</b>"));
    callsignStatusLabel->setText(stationCallsignStatus(profile));
    locatorLabel->setText(profile.locator.toLower());
}

void MainWindow::showSettings()
{
    TUVO_TRACE_ENTRY;

    SettingsDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        // The dialog's shortcut editor changes the live actions.
        restoreUserDefinedShortcuts();
        return;
    }
    Data::instance()->clearDXCCStatusCache();
    rigConnect();
    rotConnect();
    stationProfileChanged();
    MembershipQE::instance()->updateLists();
    saveUserDefinedShortcuts();
    emit settingsChanged();
}

void MainWindow::showEvent(QShowEvent *event)
{
    TUVO_TRACE_ENTRY;

    QMainWindow::showEvent(event);
    if (!showSettingsOnFirstShow)
        return;
    showSettingsOnFirstShow = false;
    // Once the window stands on the screen: the dialog then opens over it, and a termination
    // signal that arrives meanwhile finds the event loop that ends the program.
    QTimer::singleShot(0, this, &MainWindow::showSettings);
}

void MainWindow::setManualContact(bool isChecked)
{
    TUVO_TRACE_ENTRY;
    emit manualMode(isChecked);
}

void MainWindow::shortcutALTBackslash()
{
    TUVO_TRACE_ENTRY;
    emit altBackslash(true);
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (!event->isAutoRepeat()
        && QKeySequence(event->keyCombination()) == ui->actionPTTOn->shortcut())
        emit altBackslash(false);
    QMainWindow::keyReleaseEvent(event);
}

QList<QAction *> MainWindow::getUserDefinedShortcutActionList() const
{
    QList<QAction *> result;
    const QList<QAction *> actions = findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->property("changeableshortcut").toBool())
            result.append(action);
    }
    return result;
}

void MainWindow::restoreUserDefinedShortcuts()
{
    TUVO_TRACE_ENTRY;

    const QVariantMap stored = QSettings().value(QStringLiteral("shortcuts")).toMap();
    const QList<QAction *> actions = getUserDefinedShortcutActionList();
    for (QAction *action : actions) {
        const auto it = stored.constFind(action->objectName());
        if (it != stored.constEnd())
            action->setShortcut(QKeySequence(it.value().toString(), QKeySequence::PortableText));
    }
}

void MainWindow::saveUserDefinedShortcuts()
{
    TUVO_TRACE_ENTRY;

    QVariantMap shortcuts;
    const QList<QAction *> actions = getUserDefinedShortcutActionList();
    for (QAction *action : actions)
        shortcuts.insert(action->objectName(), action->shortcut().toString(QKeySequence::PortableText));
    QSettings().setValue(QStringLiteral("shortcuts"), shortcuts);
}

/* ------------------------------------------------------------ equipment */

void MainWindow::rigConnect()
{
    TUVO_TRACE_ENTRY;
    if (ui->actionConnectRig->isChecked())
        Rig::instance()->open();
    else
        Rig::instance()->close();
}

void MainWindow::rotConnect()
{
    TUVO_TRACE_ENTRY;
    if (ui->actionConnectRotator->isChecked())
        Rotator::instance()->open();
    else
        Rotator::instance()->close();
}

void MainWindow::cwKeyerConnect()
{
    TUVO_TRACE_ENTRY;
    if (ui->actionConnectCWKeyer->isChecked())
        CWKeyer::instance()->open();
    else
        CWKeyer::instance()->close();
}

void MainWindow::cwKeyerConnectProfile(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    if (profileName.isEmpty() || profileName == QLatin1String(" "))
        return;
    CWKeyProfilesManager *profiles = CWKeyProfilesManager::instance();
    if (profiles->getProfile(profileName) == CWKeyProfile()) {
        qCWarning(lcRuntime) << "Rig request unknown CW Key Profile";
        return;
    }
    // The profile is made current before the action goes on: switching the action on first would
    // open the previous profile (or none, with an error box that switches the keyer off again).
    profiles->setCurProfile1(profileName);
    if (ui->actionConnectCWKeyer->isChecked())
        cwKeyerConnect();
    else
        ui->actionConnectCWKeyer->setChecked(true);
}

void MainWindow::cwKeyerDisconnectProfile(const QString &profileName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << profileName;

    if (profileName.isEmpty() || profileName == QLatin1String(" "))
        return;
    CWKeyProfilesManager *profiles = CWKeyProfilesManager::instance();
    const CWKeyProfile profile = profiles->getProfile(profileName);
    if (profile == CWKeyProfile()) {
        qCWarning(lcRuntime) << "Rig requests an unknown CW Key Profile";
        return;
    }
    // A keyer the operator opened with another profile stays open.
    if (!(profile == profiles->getCurProfile1()))
        return;
    ui->actionConnectCWKeyer->setChecked(false);
    cwKeyerConnect();
}

namespace {

// A modal box without parent: it shows even while the main window is hidden or minimised.
void showDeviceError(const QString &prefix, const QString &error, const QString &errorDetail)
{
    QMessageBox box(QMessageBox::Warning, QObject::tr("Tuvo Warning"),
                    prefix + escaped(error) + QStringLiteral("<p>") + QObject::tr("<b>Error Detail:</b> ")
                        + escaped(errorDetail) + QStringLiteral("</p>"),
                    QMessageBox::Ok);
    box.exec();
}

} // namespace

void MainWindow::rigErrorHandler(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    showDeviceError(tr("<b>Rig Error:</b> "), error, errorDetail);
    ui->actionConnectRig->setChecked(false);
}

void MainWindow::rotErrorHandler(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    showDeviceError(tr("<b>Rotator Error:</b> "), error, errorDetail);
    ui->actionConnectRotator->setChecked(false);
}

void MainWindow::cwKeyerErrorHandler(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    showDeviceError(tr("<b>CW Keyer Error:</b> "), error, errorDetail);
    ui->actionConnectCWKeyer->setChecked(false);
}

void MainWindow::setEquipmentKeepOptions(bool)
{
    TUVO_TRACE_ENTRY;
}

void MainWindow::handleActivityChange(const QString &name)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name;
}

void MainWindow::setupActivitiesMenu()
{
    TUVO_TRACE_ENTRY;

    // Activities come with their own dialog; until then the window keeps the classic layout.
    QMenu *menu = activityButton->menu();
    menu->clear();
    auto *classic = menu->addAction(tr("Classic"));
    classic->setCheckable(true);
    classic->setChecked(true);
    menu->addSeparator();
    menu->addAction(ui->actionSaveGeometry);
    menu->addSeparator();
    menu->addAction(ui->actionActivitiesEdit);
    ui->actionSaveGeometry->setEnabled(false);
    activityButton->setText(tr("Classic"));
}

void MainWindow::showEditLayout()
{
    TUVO_TRACE_ENTRY;
    setupActivitiesMenu();
}

void MainWindow::saveProfileLayoutGeometry()
{
    TUVO_TRACE_ENTRY;
}

/* --------------------------------------------------- alerts, conditions */

void MainWindow::processSpotAlert(const SpotAlert &alert)
{
    TUVO_TRACE_ENTRY;

    ui->alertsWidget->addAlert(alert);
    alertButton->setText(QString::number(ui->alertsWidget->alertCount()));
    alertTextButton->setText(alert.ruleNameList.join(QStringLiteral(", ")) + QStringLiteral(": ")
                             + alert.spot.callsign + QStringLiteral(", ") + alert.spot.band + QStringLiteral(", ")
                             + alert.spot.modeGroupString);
    if (alertTextButtonConnection)
        disconnect(alertTextButtonConnection);
    alertTextButtonConnection = connect(alertTextButton, &QPushButton::clicked, this, [this, alert] {
        if (alert.source == SpotAlert::WSJTXCQSPOT)
            wsjtx->sendReply(alert.spot);
        else
            ui->newContactWidget->tuneDx(alert.spot);
    });
    if (ui->actionBeepSettingAlert->isChecked())
        QApplication::beep();
}

void MainWindow::clearAlertEvent()
{
    TUVO_TRACE_ENTRY;

    const int count = ui->alertsWidget->alertCount();
    alertButton->setText(QString::number(count));
    if (count != 0)
        return;
    alertTextButton->setText(QStringLiteral(" "));
    if (alertTextButtonConnection)
        disconnect(alertTextButtonConnection);
}

void MainWindow::clearAlerts()
{
    TUVO_TRACE_ENTRY;
    ui->alertsWidget->clearAllAlerts();
}

void MainWindow::alertRuleSetting()
{
    TUVO_TRACE_ENTRY;
    ui->alertsWidget->showEditRules();
}

void MainWindow::beepSettingAlerts()
{
    TUVO_TRACE_ENTRY;

    const bool on = ui->actionBeepSettingAlert->isChecked();
    LogParam::setMainWindowAlertBeep(on);
    if (on)
        QApplication::beep();
}

void MainWindow::showAlerts()
{
    TUVO_TRACE_ENTRY;
    ui->alertDockWidget->show();
}

QString MainWindow::propagationText(std::optional<double> kIndex, std::optional<int> flux, std::optional<int> aIndex)
{
    QString kText = tr("N/A");
    QString fluxText = kText;
    QString aText = kText;
    QString kColor, fluxColor, aColor;

    if (kIndex) {
        const double k = *kIndex;
        kColor = k < 3.5 ? QStringLiteral("green") : k < 4.5 ? QStringLiteral("orange") : QStringLiteral("red");
        kText = QString::number(k, 'g', 2);
    }
    if (flux) {
        const int f = *flux;
        fluxColor = f < 100 ? QStringLiteral("red") : f < 200 ? QStringLiteral("orange") : QStringLiteral("green");
        fluxText = QString::number(f);
    }
    if (aIndex) {
        const int a = *aIndex;
        aColor = a < 27 ? QStringLiteral("green") : a < 48 ? QStringLiteral("orange") : QStringLiteral("red");
        aText = QString::number(a);
    }
    return QStringLiteral("SFI <b style='color: %1'>%2</b> A <b style='color: %3'>%4</b> K <b style='color: %5'>%6</b>")
        .arg(fluxColor, fluxText, aColor, aText, kColor, kText);
}

void MainWindow::conditionsUpdated()
{
    TUVO_TRACE_ENTRY;

    // The propagation source is not built yet: every value reads as not valid.
    conditionsLabel->setTextFormat(Qt::RichText);
    conditionsLabel->setText(propagationText(std::nullopt, std::nullopt, std::nullopt));
}

/* ------------------------------------------------------ layout, band maps */

void MainWindow::setLayoutGeometry()
{
    TUVO_TRACE_ENTRY;

    const MainLayoutProfile layout = MainLayoutProfilesManager::instance()->getCurProfile1();
    const bool fromProfile = !layout.main_geometry.isEmpty() || !layout.main_state.isEmpty();
    const QList<std::pair<QString, QString>> bandmaps =
        layout.profile_name.isEmpty()
            ? MainLayoutProfilesManager::toPairStringList(LogParam::getMainWindowBandmapWidgets())
            : layout.addlbandmaps;
    const QByteArray geometry = fromProfile ? layout.main_geometry : LogParam::getMainWindowGeometry();
    const QByteArray state = fromProfile ? layout.main_state : LogParam::getMainWindowState();
    const int themeMode = fromProfile ? layout.dark_mode : LogParam::getMainWindowDarkMode();

    openNonVfoBandmaps(bandmaps);
    restoreGeometry(geometry);
    armDelayedRestore(state, themeMode, true);
}

void MainWindow::setSimplyLayoutGeometry()
{
    TUVO_TRACE_ENTRY;

    const MainLayoutProfile layout = MainLayoutProfilesManager::instance()->getCurProfile1();
    if (!layout.profile_name.isEmpty())
        clearNonVfoBandmaps();
    openNonVfoBandmaps(layout.addlbandmaps);
    if (layout.main_geometry.isEmpty() && layout.main_state.isEmpty())
        return;
    restoreGeometry(layout.main_geometry);
    QCoreApplication::processEvents();
    armDelayedRestore(layout.main_state, layout.dark_mode, false);
}

void MainWindow::armDelayedRestore(const QByteArray &state, int themeMode, bool followProfiles)
{
    QTimer::singleShot(500, this, [this, state, themeMode, followProfiles] {
        restoreState(state, 0);
        themeInit(isFusionStyle ? themeMode : 0);
        if (followProfiles && !layoutProfilesFollowed) {
            layoutProfilesFollowed = true;
            connect(MainLayoutProfilesManager::instance(), &ProfileSignalSlot::profileChanged, this,
                    &MainWindow::setSimplyLayoutGeometry);
        }
    });
}

void MainWindow::openNonVfoBandmap(const QString &widgetID, const QString &bandName)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << widgetID << bandName;

    const Band band = BandPlan::bandName2Band(bandName);
    const QString dockName = widgetID + QStringLiteral("-dock");
    auto *dock = findChild<QDockWidget *>(dockName);
    if (!dock) {
        qCDebug(lcRuntime) << "Creating a new Bandmap dock";
        dock = new QDockWidget(this);
        dock->setAttribute(Qt::WA_MacAlwaysShowToolWindow, true);
        dock->setObjectName(dockName);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->setFloating(true);
        const QRect area = geometry();
        const QSize hint = dock->sizeHint();
        dock->move(area.left() + (area.width() - hint.width()) / 2, area.top() + (area.height() - hint.height()) / 2);
        dock->resize(ui->bandmapDockWidget->size());
    } else if (auto *old = qobject_cast<BandmapWidget *>(dock->widget())) {
        // A reused dock would otherwise keep its earlier band map hidden, connected and listed.
        old->finalizeBeforeAppExit();
        old->setParent(nullptr);
        delete old;
    }

    auto *bandmap = new BandmapWidget(widgetID, band, dock);
    dock->setWidget(bandmap);
    dock->setWindowTitle(band.name.isEmpty() ? tr("Bandmap") : tr("Bandmap %1").arg(band.name));
    if (!dock->isVisible())
        dock->show();

    connect(ui->bandmapWidget, &BandmapWidget::spotsUpdated, bandmap, &BandmapWidget::updateStations);
    connect(this, &MainWindow::themeChanged, bandmap, &BandmapWidget::update);
    connect(Rig::instance(), &Rig::frequencyChanged, bandmap, &BandmapWidget::updateTunedFrequency);
    connect(Rig::instance(), &Rig::modeChanged, bandmap, &BandmapWidget::updateMode);
    connect(ui->newContactWidget, &NewContactWidget::userFrequencyChanged, bandmap,
            &BandmapWidget::updateTunedFrequency);
    connect(ui->newContactWidget, &NewContactWidget::userModeChanged, bandmap, &BandmapWidget::updateMode);
    connect(bandmap, &BandmapWidget::tuneDx, ui->newContactWidget, &NewContactWidget::tuneDx);
}

void MainWindow::openNonVfoBandmaps(const QList<std::pair<QString, QString>> &bandmaps)
{
    TUVO_TRACE_ENTRY;
    for (const auto &[widgetID, bandName] : bandmaps)
        openNonVfoBandmap(widgetID, bandName);
}

QList<std::pair<QString, QString>> MainWindow::getNonVfoBandmapsParams() const
{
    TUVO_TRACE_ENTRY;

    QList<std::pair<QString, QString>> result;
    const QList<BandmapWidget *> bandmaps = BandmapWidget::nonVfoBandmaps();
    for (BandmapWidget *bandmap : bandmaps) {
        if (bandmap->isVisible())
            result.append({bandmap->objectName(), bandmap->getBand().name});
    }
    qCDebug(lcRuntime) << result;
    return result;
}

void MainWindow::clearNonVfoBandmaps()
{
    TUVO_TRACE_ENTRY;

    const QList<BandmapWidget *> bandmaps = BandmapWidget::nonVfoBandmaps();
    for (BandmapWidget *bandmap : bandmaps) {
        auto *dock = findChild<QDockWidget *>(bandmap->objectName() + QStringLiteral("-dock"));
        bandmap->finalizeBeforeAppExit();
        bandmap->setParent(nullptr);
        bandmap->close();
        bandmap->deleteLater();
        if (dock) {
            dock->close();
            addDockWidget(Qt::RightDockWidgetArea, dock);
        }
    }
}

/* ------------------------------------------------------- close, restart */

void MainWindow::closeEvent(QCloseEvent *event)
{
    TUVO_TRACE_ENTRY;

    // Every panel that keeps state of its own saves it now, nested ones included.
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (auto *aware = dynamic_cast<ShutdownAwareWidget *>(widget))
            aware->finalizeBeforeAppExit();
    }
    LogParam::setMainWindowGeometry(saveGeometry());
    LogParam::setMainWindowState(saveState(0));
    event->accept();
}

void MainWindow::showStartupAdiProblem(const QString &text)
{
    TUVO_TRACE_ENTRY;

    if (text.isEmpty())
        return;
    QMessageBox::warning(this, tr("Startup ADI"), text, QMessageBox::Ok);
}

void MainWindow::checkNewVersion()
{
    TUVO_TRACE_ENTRY;

    ReleaseCheck::checkNewVersion(this, [this](const QString &newVersion, const QString &repoName) {
        showUpdateDialog(newVersion, repoName);
    });
}

void MainWindow::restartApplication()
{
    TUVO_TRACE_ENTRY;
    AppRestart::restartApplication();
}

/* ---------------------------------------------------------- contest menus */

// The contest menus, their groups and the contest mode come with the contest work; the form
// already holds their actions.
void MainWindow::restoreContestMenuSeqnoType()
{
}

void MainWindow::restoreContestMenuDupeType()
{
}

void MainWindow::restoreContestMenuLinkExchange()
{
}

void MainWindow::saveContestMenuSeqnoType(QAction *)
{
    TUVO_TRACE_ENTRY;
}

void MainWindow::saveContestMenuDupeType(QAction *)
{
    TUVO_TRACE_ENTRY;
}

void MainWindow::saveContestMenuLinkExchangeType(QAction *)
{
    TUVO_TRACE_ENTRY;
}

void MainWindow::startContest(const QString &contestID, const QDateTime &date)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << contestID << date;
}

void MainWindow::stopContest()
{
    TUVO_TRACE_ENTRY;
}

void MainWindow::setContestMode(const QString &contestID)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << contestID;
}

void MainWindow::exportCabrillo()
{
    TUVO_TRACE_ENTRY;
    CabrilloExportDialog dialog(this);
    dialog.exec();
}

/* ------------------------------------------------------------ menu dialogs */

void MainWindow::importLog()
{
    TUVO_TRACE_ENTRY;
    ImportDialog dialog(this);
    dialog.exec();
    ui->logbookWidget->updateTable();
}

void MainWindow::exportLog()
{
    TUVO_TRACE_ENTRY;
    ExportDialog dialog(this);
    dialog.exec();
    ui->logbookWidget->updateTable();
}

void MainWindow::QSOFilterSetting()
{
    TUVO_TRACE_ENTRY;
    QSOFilterDialog dialog(this);
    dialog.exec();
    ui->logbookWidget->refreshUserFilter();
}

void MainWindow::showStatistics()
{
    TUVO_TRACE_ENTRY;
}

void MainWindow::showAwards()
{
    TUVO_TRACE_ENTRY;
    openAwardsDialog();
}

void MainWindow::showDXCCSubmission()
{
    TUVO_TRACE_ENTRY;
    DXCCSubmissionDialog dialog(this);
    dialog.exec();
}

void MainWindow::showServiceUpload()
{
    TUVO_TRACE_ENTRY;
    UploadQSODialog dialog(this);
    dialog.exec();
    ui->logbookWidget->updateTable();
}

void MainWindow::showServiceDownloadQSL()
{
    TUVO_TRACE_ENTRY;
    DownloadQSLDialog dialog(this);
    dialog.exec();
    ui->logbookWidget->updateTable();
}

void MainWindow::showServiceDownloadLotwDXCCCredits()
{
    TUVO_TRACE_ENTRY;
    startLotwDXCCCreditDownload();
}

void MainWindow::showQSLGallery()
{
    TUVO_TRACE_ENTRY;
    QSLGalleryDialog dialog(this);
    dialog.exec();
}

void MainWindow::printQslLabels()
{
    TUVO_TRACE_ENTRY;
    QSLPrintLabelDialog dialog(this);
    dialog.exec();
}

void MainWindow::showDumpDB()
{
    TUVO_TRACE_ENTRY;
    DatabaseTransfer::showDumpDB(this);
}

void MainWindow::showLoadDB()
{
    TUVO_TRACE_ENTRY;
    DatabaseTransfer::showLoadDB(this, [this] { restartApplication(); });
}

void MainWindow::showDevTools()
{
    TUVO_TRACE_ENTRY;
    DevToolsDialog dialog(this);
    dialog.exec();
}

void MainWindow::showAbout()
{
    TUVO_TRACE_ENTRY;
    HelpActions::showAbout(this);
}

void MainWindow::showWhatsNew()
{
    TUVO_TRACE_ENTRY;
    HelpActions::showWhatsNew();
}

void MainWindow::showWikiHelp()
{
    TUVO_TRACE_ENTRY;
    HelpActions::showWikiHelp();
}

void MainWindow::showMailingList()
{
    TUVO_TRACE_ENTRY;
    HelpActions::showMailingList();
}

void MainWindow::showReportBug()
{
    TUVO_TRACE_ENTRY;
    HelpActions::showReportBug();
}

void MainWindow::showUpdateDialog(const QString &newVersion, const QString &repoName)
{
    TUVO_TRACE_ENTRY;
    HelpActions::showUpdateDialog(newVersion, repoName);
}

/* ------------------------------------------- menu dialogs: awards, LoTW credits */

void MainWindow::openAwardsDialog()
{
    // Modeless: the operator picks conditions while the log shows their contacts; closing the
    // dialog gives the log its own filters back.
    auto *dialog = new AwardsDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &AwardsDialog::awardConditionSelected, ui->logbookWidget, &LogbookWidget::filterCountryBand);
    connect(dialog, &QDialog::finished, ui->logbookWidget, &LogbookWidget::restoreFilters);
    dialog->show();
}

void MainWindow::startLotwDXCCCreditDownload()
{
    if (LogParam::getLotwUsername().trimmed().isEmpty()) {
        QMessageBox::warning(this, tr("Tuvo Warning"),
                             tr("LoTW is not configured properly.<p>Please, use <b>Settings</b> dialog to configure it.</p>"),
                             QMessageBox::Ok);
        return;
    }

    QList<LotwOwnEntities::Choice> choices;
    QString error;
    if (!LotwOwnEntities::load(&choices, &error)) {
        QMessageBox::critical(this, tr("Tuvo Error"),
                              tr("Cannot load local DXCC entities from the logbook: ") + error, QMessageBox::Ok);
        return;
    }

    QStringList labels;
    QHash<QString, QString> entityByLabel;
    for (const LotwOwnEntities::Choice &choice : std::as_const(choices)) {
        labels.append(choice.label);
        entityByLabel.insert(choice.label, choice.entity);
    }

    if (labels.isEmpty()) {
        QMessageBox::warning(this, tr("Tuvo Warning"), tr("Cannot determine a local DXCC entity from logbook contacts."),
                             QMessageBox::Ok);
        return;
    }

    bool ok = false;
    const QString chosen = QInputDialog::getItem(
        this, tr("LoTW DXCC Credits"),
        tr("Select the local DXCC entity for which LoTW DXCC credits will be downloaded:"), labels, 0, false, &ok);
    if (!ok)
        return;
    const QString entity = entityByLabel.value(chosen);

    auto *downloader = new LotwDXCCCreditDownloader(this);
    auto *progress = new QProgressDialog(QString(), tr("Cancel"), 0, 0, this);
    progress->setObjectName(QStringLiteral("lotwDXCCCreditProgress"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAttribute(Qt::WA_DeleteOnClose, true);
    progress->setLabelText(tr("Downloading LoTW DXCC credits"));
    progress->show();

    connect(downloader, &LotwDXCCCreditDownloader::downloadProgress, progress,
            [progress](qulonglong value) { progress->setValue(static_cast<int>(value)); });
    connect(downloader, &LotwDXCCCreditDownloader::downloadStarted, progress, [progress] {
        progress->setLabelText(tr("Processing LoTW DXCC credits"));
        progress->setRange(0, 100);
    });
    connect(downloader, &LotwDXCCCreditDownloader::downloadComplete, this,
            [this, downloader, progress = QPointer<QProgressDialog>(progress)](const QSLMergeStat &stats) {
                if (progress)
                    progress->done(QDialog::Accepted);
                downloader->deleteLater();
                ui->logbookWidget->updateTable();
                QSLImportStatDialog summary(stats, this);
                summary.setWindowTitle(tr("LoTW DXCC Credit Import Summary"));
                summary.exec();
            });
    connect(downloader, &LotwDXCCCreditDownloader::downloadFailed, this,
            [this, downloader, progress = QPointer<QProgressDialog>(progress)](const QString &message) {
                if (progress)
                    progress->done(QDialog::Accepted);
                QMessageBox::critical(this, tr("Tuvo Error"), tr("LoTW DXCC credit import failed: ") + message,
                                      QMessageBox::Ok);
                downloader->deleteLater();
            });
    // A cancel closes the progress dialog for good, and the downloader is cut off before it is
    // aborted, so a failure the aborted request may still report shows no box.
    connect(progress, &QProgressDialog::canceled, downloader, [downloader, progress] {
        qCDebug(lcRuntime) << "Operation canceled";
        QObject::disconnect(downloader, nullptr, nullptr, nullptr);
        // Closing emits canceled once more.
        QObject::disconnect(progress, nullptr, downloader, nullptr);
        downloader->abortDownload();
        downloader->deleteLater();
        progress->close();
    });

    downloader->downloadCredits(entity);
}
