/*
 * Builds the main window: the constructor sets up the form, docks, status bar and menus, and
 * connectPanels then wires the form, logbook, band maps, device singletons and network services to
 * each other through signals. Settings chosen here are written through LogWriteTransaction; on a
 * refusal the menu, theme or profile is set back to the stored value and StoreRefusal tells the
 * operator. The geometry is applied at once, and the dock state and theme half a second later by
 * armDelayedRestore. Closing may ask before losing unkept contacts, stores the window and every
 * shutdown-aware panel in one write, then closes the docks.
 */
#include "ui/mainwindow.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logdatabase.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "cwkey/cwkeyer.h"
#include "data/activityprofile.h"
#include "data/antprofile.h"
#include "data/bandplan.h"
#include "data/cwkeyprofile.h"
#include "data/data.h"
#include "data/mainlayoutprofile.h"
#include "data/qsofilter.h"
#include "data/qsofiltermanager.h"
#include "data/rigprofile.h"
#include "data/rotprofile.h"
#include "data/stationprofile.h"
#include "link/alertevaluator.h"
#include "link/fldigitcpserver.h"
#include "link/networknotification.h"
#include "link/spotalert.h"
#include "link/wsjtxudpreceiver.h"
#include "logformat/adifrecoverymanager.h"
#include "models/logbookmodel.h"
#include "rig/rig.h"
#include "rotator/rotator.h"
#include "service/clublog/clubloguploader.h"
#include "service/membershipqe.h"
#include "service/potaqe.h"
#include "service/propconditions.h"
#include "service/releasecheck.h"
#include "ui/component/paletteiconengine.h"
#include "ui/component/storerefusal.h"
#include "ui/component/viewstatestore.h"
#include "ui/databasetransfer.h"
#include "ui/devtoolsdialog.h"
#include "ui/editactivitiesdialog.h"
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
#include "service/lotw/lotwbase.h"
#include "service/lotw/lotwdxcccreditdownloader.h"
#include "service/lotw/lotwownentities.h"
#include "ui/awardsdialog.h"
#include "ui/cabrilloexportdialog.h"
#include "ui/downloadqsldialog.h"
#include "ui/dxccsubmissiondialog.h"
#include "ui/qslgallerydialog.h"
#include "ui/qslimportstatdialog.h"
#include "ui/statisticswidget.h"
#include "ui/qslprintlabeldialog.h"
#include "ui/uploadqsodialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.mainwindow")

namespace {

// Profile names and device texts come from the operator or from a device: shown as text inside
// the rich-text markup around them.
QString escaped(const QString &text)
{
    // Every markup character becomes an entity, so a profile named "A&B <x>" is shown as typed,
    // held in the label as "A&amp;B &lt;x&gt;".
    return text.toHtmlEscaped();
}

// With every dock shown in one column the window must still fit a small screen: the panel goes
// into a frameless scroll area that may shrink to a line of text and scrolls once the dock is
// squeezed below the panel's own minimum. Saved window states name the docks, not their content.
void letDockShrink(QDockWidget *dock)
{
    QWidget *panel = dock->widget();
    // A dock without content has nothing to wrap and is left as it is.
    if (!panel)
        return;
    // Parented to the dock, so the scroll area lives and dies with it; setWidget below makes the
    // panel the area's child.
    auto *scroll = new QScrollArea(dock);
    // Derived from the dock's name so it stays unique and stable: a dock named "rigDockWidget"
    // gets "rigDockWidgetScrollArea".
    scroll->setObjectName(dock->objectName() + QStringLiteral("ScrollArea"));
    scroll->setFrameShape(QFrame::NoFrame);
    // No focus of its own: tabbing goes straight from field to field of the panel instead of
    // stopping on the scroll area.
    scroll->setFocusPolicy(Qt::NoFocus);
    // While the dock is taller than the panel's minimum, the panel stretches to fill it and no
    // scroll bar shows.
    scroll->setWidgetResizable(true);
    // One line of text plus 4 pixels: with a 16-pixel line height the dock can shrink to 20
    // pixels.
    scroll->setMinimumHeight(scroll->fontMetrics().height() + 4);
    // Moves the panel into the scroll area; from here on the dock's widget is the scroll area, not
    // the panel.
    scroll->setWidget(panel);
    // Handing the dock its new content hides the old one, the panel now inside it.
    dock->setWidget(scroll);
    panel->show();
}

// Read from the Qt resources on every themeInit; when it cannot be opened the application's style
// sheet is cleared.
const char *const styleSheetPath = ":/res/stylesheet.css";
// Ten seconds, for every passing status-bar message this window shows.
constexpr int statusMessageMs = 10000;
// The dark icon is shown at start and whenever themeInit finds the palette dark, the light one
// below otherwise.
const char *const darkPaletteIcon = ":/icons/color-palette-dark.svg";
const char *const lightPaletteIcon = ":/icons/color-palette-light.svg";

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent),
      ui(std::make_unique<Ui::MainWindow>())
{
    // No parent: the statistics window is a top-level window of its own, closed and handed to
    // deleteLater in closeEvent, or deleted in the destructor if still there.
    stats = new StatisticsWidget();
    // Owned through unique_ptr; connectPanels takes raw pointers to these two, valid while the
    // window lives.
    networkNotification = std::make_unique<NetworkNotification>();
    alertEvaluator = std::make_unique<AlertEvaluator>();
    // Parented to the window; its startup recovery is started by a timer at the end of the
    // constructor.
    adifRecoveryManager = new AdifRecoveryManager(this);

    TUVO_TRACE_ENTRY;

    // Creates every ui member; all code below reads them, so it must come before it.
    ui->setupUi(this);
    // Web views draw through the graphics-card path. A shown window switches to it when its first
    // web view appears, and the switch re-creates the native window, which drops the keyboard
    // focus and any open menu; the online map's view is made just after the first paint. A
    // hidden widget of that kind, there from the start, makes the window take that path at once.
    // Only on a desktop whose windows draw with OpenGL at all (the shared context the web engine
    // asks for exists): elsewhere, offscreen for one, the window would never be painted.
    const QString platform = QGuiApplication::platformName();
    // Platforms without real desktop windows; on them the OpenGL holder below is not created.
    const bool desktopPlatform = platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")
                                 && platform != QLatin1String("vnc") && platform != QLatin1String("linuxfb");
    if (desktopPlatform && QOpenGLContext::globalShareContext()) {
        // Parented to the window and never shown; it exists only so the window takes its drawing
        // path from the start.
        auto *graphicsPath = new QOpenGLWidget(this);
        graphicsPath->setObjectName(QStringLiteral("graphicsPathHolder"));
        graphicsPath->hide();
    }
    // In the theme's text colour, as the panels' one-colour icons.
    ui->actionQSOFilters->setIcon(PaletteIconEngine::icon(QStringLiteral(":/icons/filter_list-24px.svg")));
    // Only the docks the form made, all direct children; extra band-map docks made later by
    // openNonVfoBandmap are not wrapped.
    for (QDockWidget *dock : findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly))
        letDockShrink(dock);

    // These create seqGroup, dupeGroup and linkExchangeGroup, which setContestMode and
    // connectPanels use further down, so they must run first.
    restoreContestMenuSeqnoType();
    restoreContestMenuDupeType();
    restoreContestMenuLinkExchange();

    // Its spot cache refreshes from now on.
    PotaQE::instance();

    // A flat button at the right end of the status bar; its menu holds the three theme actions.
    themeButton = new QPushButton(this);
    themeButton->setObjectName(QStringLiteral("themeButton"));
    themeButton->setFlat(true);
    themeButton->setToolTip(tr("Color Theme"));
    // Takes focus only when clicked, never by tabbing.
    themeButton->setFocusPolicy(Qt::ClickFocus);
    // Replaced by themeInit once the stored theme is applied.
    themeButton->setIcon(QIcon(QPixmap(QString::fromLatin1(darkPaletteIcon))));
    auto *themeMenu = new QMenu(this);
    themeMenu->addAction(ui->actionThemeNative);
    themeMenu->addAction(ui->actionThemeLight);
    themeMenu->addAction(ui->actionThemeDark);
    themeButton->setMenu(themeMenu);
    // Exclusive: ticking one theme unticks the others, so the checked action always names the
    // theme in use, as saveProfileLayoutGeometry reads it.
    auto *themeGroup = new QActionGroup(this);
    themeGroup->setExclusive(true);
    themeGroup->addAction(ui->actionThemeNative);
    themeGroup->addAction(ui->actionThemeLight);
    themeGroup->addAction(ui->actionThemeDark);

    // Compared without case, so "Fusion" and "fusion" both count.
    isFusionStyle = QApplication::style()->objectName().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    // Under another style only the native palette is used: armDelayedRestore then always passes
    // theme 0.
    if (!isFusionStyle) {
        themeButton->setEnabled(false);
        themeButton->setToolTip(tr("Not enabled for non-Fusion style"));
    }

    // Hidden until restoreState or the operator shows them; the Window menu entries set up below
    // take their checked state from this.
    const QList<QDockWidget *> startHidden = {
        ui->wsjtxDockWidget, ui->rotatorDockWidget,     ui->bandmapDockWidget,      ui->mapDockWidget,
        ui->dxDockWidget,    ui->rigDockWidget,         ui->cwConsoleDockWidget,    ui->chatDockWidget,
        ui->profileImageDockWidget, ui->alertDockWidget};
    for (QDockWidget *dock : startHidden)
        dock->hide();

    // These panels read the contact form the operator is filling; each is handed the one form.
    ui->cwconsoleWidget->registerContactWidget(ui->newContactWidget);
    ui->rotatorWidget->registerContactWidget(ui->newContactWidget);
    ui->onlineMapWidget->registerContactWidget(ui->newContactWidget);
    ui->chatWidget->registerContactWidget(ui->newContactWidget);

    // All docks, nested ones included, unlike the direct-children search above.
    const QList<QDockWidget *> docks = findChildren<QDockWidget *>();
    for (QDockWidget *dock : docks) {
        // On macOS the tool-window docks stay visible even while another program is active.
        dock->setAttribute(Qt::WA_MacAlwaysShowToolWindow, true);
        // Only the first tab widget found in each dock has its tab bar forced visible.
        auto *tabs = dock->findChild<QTabWidget *>();
        if (tabs && tabs->tabBar())
            tabs->tabBar()->show();
    }

    // Read once for the first label texts; stationProfileChanged refreshes them later.
    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();

    activityButton = new QPushButton(this);
    activityButton->setObjectName(QStringLiteral("activityButton"));
    activityButton->setFlat(true);
    activityButton->setFocusPolicy(Qt::NoFocus);
    // Empty for now: setupActivitiesMenu fills it at the end of the constructor and again after
    // the activity editor closes.
    activityButton->setMenu(new QMenu(activityButton));

    conditionsLabel = new QLabel(this);
    conditionsLabel->setObjectName(QStringLiteral("conditionsLabel"));
    // A 20-pixel indent keeps the label apart from its left neighbour.
    conditionsLabel->setIndent(20);
    // The last downloaded solar banner, shown by its path.
    conditionsLabel->setToolTip(QStringLiteral("<img src='%1'>").arg(PropConditions::solarSummaryFile()));
    // The name in bold with a colon, e.g. profile "Home" gives "<b>Home:</b>"; escaped because the
    // label is rich text.
    profileLabel = new QLabel(QStringLiteral("<b>") + escaped(profile.profile_name) + QStringLiteral(":</b>"), this);
    profileLabel->setObjectName(QStringLiteral("profileLabel"));
    profileLabel->setTextFormat(Qt::RichText);
    profileLabel->setIndent(10);
    // Plain text, so the brackets and operator callsign of the status text are never read as
    // markup.
    callsignStatusLabel = new QLabel(stationCallsignStatus(profile), this);
    callsignStatusLabel->setObjectName(QStringLiteral("callsignStatusLabel"));
    callsignStatusLabel->setTextFormat(Qt::PlainText);
    // Shown in lower case: "JN89AB" becomes "jn89ab".
    locatorLabel = new QLabel(profile.locator.toLower(), this);
    locatorLabel->setObjectName(QStringLiteral("locatorLabel"));
    locatorLabel->setTextFormat(Qt::PlainText);
    // Filled and shown by setContestMode only while a contest runs.
    contestLabel = new QLabel(this);
    contestLabel->setObjectName(QStringLiteral("contestLabel"));
    contestLabel->setIndent(20);

    // Starts at 0; processSpotAlert and clearAlertEvent keep it equal to the alert panel's count.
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

    // A single space while no alert is pending; processSpotAlert writes the latest alert into it
    // and connects its click.
    alertTextButton = new QPushButton(QStringLiteral(" "), this);
    alertTextButton->setObjectName(QStringLiteral("alertTextButton"));
    alertTextButton->setFlat(true);
    alertTextButton->setFocusPolicy(Qt::NoFocus);
    alertTextButton->setToolTip(tr("Press to tune the alert"));

    // Set from the stored value before any connection; setChecked emits no triggered signal, so
    // nothing is stored here.
    ui->actionBeepSettingAlert->setChecked(LogParam::getMainWindowAlertBeep());

    ui->toolBar->hide();

    // Plain widgets line up on the left in the order added; permanent widgets go to the right
    // after those added before them, the read-only and listener labels added later included.
    ui->statusBar->addWidget(activityButton);
    ui->statusBar->addWidget(profileLabel);
    ui->statusBar->addWidget(callsignStatusLabel);
    ui->statusBar->addWidget(locatorLabel);
    ui->statusBar->addWidget(contestLabel);
    ui->statusBar->addWidget(conditionsLabel);
    ui->statusBar->addPermanentWidget(alertTextButton);
    ui->statusBar->addPermanentWidget(alertButton);
    ui->statusBar->addPermanentWidget(themeButton);

    // A contest id stored by a previous run shows the contest label and locks the serial-number
    // menu at once.
    setContestMode(LogParam::getContestId());

    // The form's menu and tool-bar actions.
    connect(ui->actionSettings, &QAction::triggered, this, &MainWindow::showSettings);
    connect(ui->actionDumpDB, &QAction::triggered, this, &MainWindow::showDumpDB);
    connect(ui->actionLoadDB, &QAction::triggered, this, &MainWindow::showLoadDB);
    // Quitting goes through close, so closeEvent runs its question and its stores.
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
    // Goes straight to the form; this window only routes the action.
    connect(ui->actionSeqReset, &QAction::triggered, ui->newContactWidget, &NewContactWidget::resetSTXSeq);
    connect(ui->actionContestStop, &QAction::triggered, this, &MainWindow::stopContest);
    connect(ui->actionExportCabrillo, &QAction::triggered, this, &MainWindow::exportCabrillo);
    connect(ui->actionServiceUpload, &QAction::triggered, this, &MainWindow::showServiceUpload);
    connect(ui->actionServiceDownload, &QAction::triggered, this, &MainWindow::showServiceDownloadQSL);
    connect(ui->actionServiceDownloadLotwDXCCCredits, &QAction::triggered, this,
            &MainWindow::showServiceDownloadLotwDXCCCredits);
    // Every change of the check state, by the operator or from code, opens or closes the device.
    connect(ui->actionConnectRig, &QAction::toggled, this, &MainWindow::rigConnect);
    // As for the rig, every toggle of these opens or closes the keyer and the rotator.
    connect(ui->actionConnectCWKeyer, &QAction::toggled, this, &MainWindow::cwKeyerConnect);
    connect(ui->actionConnectRotator, &QAction::toggled, this, &MainWindow::rotConnect);
    // The Window menu's dock entries are toggles, checked while their dock is shown (tabbed
    // behind another dock counts as shown); the dock's own close button unchecks its entry.
    const QList<std::pair<QAction *, QDockWidget *>> showDock = {
        {ui->actionAlerts, ui->alertDockWidget},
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
    // Each pair is set up alike: checkable, checked from the dock's current state, toggling the
    // dock when triggered.
    for (const auto &[action, dock] : showDock) {
        action->setCheckable(true);
        // The docks hidden above start unchecked; restoreState later corrects them through
        // visibilityChanged.
        action->setChecked(!dock->isHidden());
        connect(action, &QAction::triggered, dock, [dock] {
            // A hidden dock is shown and raised, coming to the front of its tab group; a shown one
            // is closed, which hides it and emits visibilityChanged.
            if (dock->isHidden()) {
                dock->show();
                dock->raise();
            } else {
                dock->close();
            }
        });
        // Reads isHidden, not the signal's argument: a dock tabbed behind another reports itself
        // not visible yet is not hidden, so its entry stays checked.
        connect(dock, &QDockWidget::visibilityChanged, action, [action, dock] { action->setChecked(!dock->isHidden()); });
    }
    connect(ui->actionWikiHelp, &QAction::triggered, this, &MainWindow::showWikiHelp);
    connect(ui->actionReportBug, &QAction::triggered, this, &MainWindow::showReportBug);
    connect(ui->actionMailingList, &QAction::triggered, this, &MainWindow::showMailingList);
    connect(ui->actionWhatsNew, &QAction::triggered, this, &MainWindow::showWhatsNew);
    connect(ui->actionDeveloperTools, &QAction::triggered, this, &MainWindow::showDevTools);
    connect(ui->actionAbout, &QAction::triggered, this, &MainWindow::showAbout);
    connect(ui->actionNewContact, &QAction::triggered, ui->newContactWidget, &NewContactWidget::resetContact);
    connect(ui->actionSaveContact, &QAction::triggered, ui->newContactWidget, &NewContactWidget::saveContact);
    connect(ui->actionShowAlerts, &QAction::triggered, this, &MainWindow::showAlerts);
    connect(ui->actionClearAlerts, &QAction::triggered, this, &MainWindow::clearAlerts);
    connect(ui->actionEditAlertRules, &QAction::triggered, this, &MainWindow::alertRuleSetting);
    connect(ui->actionBeepSettingAlert, &QAction::triggered, this, &MainWindow::beepSettingAlerts);
    connect(ui->actionSaveGeometry, &QAction::triggered, this, &MainWindow::saveProfileLayoutGeometry);
    connect(ui->actionActivitiesEdit, &QAction::triggered, this, &MainWindow::showEditLayout);

    // The DX panel, like those registered above, is given the form it works with.
    ui->dxWidget->registerContactWidget(ui->newContactWidget);

    // Parented to the window, yet disconnected and deleted by the destructor itself before the
    // children go.
    conditions = new PropConditions(this);
    conditions->setObjectName(QStringLiteral("propConditions"));
    // The form and, in connectPanels, the online map share this one conditions object.
    ui->newContactWidget->assignPropConditions(conditions);
    clublogRT = new ClubLogUploader(this);
    wsjtx = new WsjtxUDPReceiver(this);
    fldigi = new FldigiTCPServer(this);
    // A non-empty listen error means the fldigi link could not open its port; the start goes on
    // and a status-bar label tells of it.
    if (!fldigi->listenError().isEmpty())
        showListenerError(tr("fldigi"), fldigi->listenError());

    // Runs only after every object it connects exists: conditions, clublogRT, wsjtx and fldigi.
    connectPanels();
    // Fills the conditions label now; values not yet known show "N/A".
    conditionsUpdated();

    // Without a credential store the start goes on; the operator hears of it once, and again
    // in the status bar each time a feature asks for a password.
    connect(CredentialStore::instance(), &CredentialStore::storeUnreachable, this,
            &MainWindow::showCredentialStoreUnreachable);
    // A failure before the window existed (the passphrase of a pending import) is told once the
    // window stands.
    if (!CredentialStore::instance()->unreachableReason().isEmpty())
        QTimer::singleShot(0, this, [this] {
            // An empty storage key: only the one-time notice, with no status-bar line naming a
            // password.
            showCredentialStoreUnreachable(QString(), CredentialStore::instance()->unreachableReason());
        });

    // On a first run the operator has not chosen any list yet: the settings come first. A
    // read-only log cannot take the club lists.
    const bool readOnlyLog = LogDatabase::instance()->isReadOnly();
    // No station profile at all counts as the first run: showEvent then opens the settings once
    // the window is shown.
    if (StationProfilesManager::instance()->profileNameList().isEmpty())
        showSettingsOnFirstShow = true;
    else if (!readOnlyLog)
        MembershipQE::instance()->updateLists();

    // Nothing typed into a read-only log (a damaged one opened so, or a file this account may
    // not write) can be stored: the window says so for as long as it is open.
    if (readOnlyLog) {
        // The title stays so for the whole session; nothing in this window changes it back.
        setWindowTitle(tr("Read-only log"));
        // The translated text is escaped before it goes into the bold markup.
        auto *label = new QLabel(QStringLiteral("<b>%1</b>").arg(tr("Read-only log").toHtmlEscaped()), this);
        label->setObjectName(QStringLiteral("readOnlyLogLabel"));
        label->setToolTip(tr("The log %1 is open read-only: contacts and settings cannot be stored in it.")
                              .arg(QDir::toNativeSeparators(LogDatabase::dbFilePath())));
        ui->statusBar->addPermanentWidget(label);
    }

    // Actions added to the window have their shortcuts active whenever the window is active,
    // whether or not a menu also shows them.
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

    // The transmitter keyed by the PTT shortcut goes off at the key's release in whatever
    // window of the program has the keyboard, and when the program loses the keyboard.
    qApp->installEventFilter(this);
    // Any state but active, inactive or hidden for one, ends a transmission keyed by the shortcut;
    // releasePTT does nothing otherwise.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            releasePTT();
    });

    // After the form's actions exist, the stored shortcuts replace their defaults.
    restoreUserDefinedShortcuts();
    // Builds the activity menu, which in Classic already applies the current layout profile's
    // geometry.
    setupActivitiesMenu();

    // Never runs once the manager is gone.
    QTimer::singleShot(10000, adifRecoveryManager, &AdifRecoveryManager::startStartupRecovery);
}

// Every panel and service meets here. Receivers of one signal run in the order they are
// connected: a saved contact invalidates the DXCC status cache before the logbook shows it,
// the UDP listeners hear of a deletion before the panels recompute their marks, and the form
// reads the settings last.
void MainWindow::connectPanels()
{
    // Short local names for the panels, services and device singletons wired below.
    NewContactWidget *form = ui->newContactWidget;
    LogbookWidget *logbook = ui->logbookWidget;
    BandmapWidget *bandmap = ui->bandmapWidget;
    AlertWidget *alerts = ui->alertsWidget;
    ChatWidget *chat = ui->chatWidget;
    DxWidget *dx = ui->dxWidget;
    OnlineMapWidget *onlineMap = ui->onlineMapWidget;
    RotatorWidget *rotator = ui->rotatorWidget;
    RigWidget *rigWidget = ui->rigWidget;
    CWConsoleWidget *cwConsole = ui->cwconsoleWidget;
    WsjtxWidget *wsjtxWidget = ui->wsjtxWidget;
    NetworkNotification *notification = networkNotification.get();
    AlertEvaluator *evaluator = alertEvaluator.get();
    // The device singletons outlive the window; the destructor cuts their connections before
    // shutting them down.
    Rig *rig = Rig::instance();
    Rotator *rot = Rotator::instance();
    CWKeyer *keyer = CWKeyer::instance();

    // A choice in each contest menu is stored at once; a refused store ticks the stored entry
    // again.
    connect(seqGroup, &QActionGroup::triggered, this, &MainWindow::saveContestMenuSeqnoType);
    connect(dupeGroup, &QActionGroup::triggered, this, &MainWindow::saveContestMenuDupeType);
    connect(linkExchangeGroup, &QActionGroup::triggered, this, &MainWindow::saveContestMenuLinkExchangeType);

    // handleActivityChange runs before the form takes its values from the activity, as they are
    // connected in this order.
    connect(ActivityProfilesManager::instance(), &ActivityProfilesManager::changeFinished, this,
            &MainWindow::handleActivityChange);
    connect(ActivityProfilesManager::instance(), &ActivityProfilesManager::changeFinished, form,
            &NewContactWidget::setValuesFromActivity);
    // An activity's band map guide that the log did not take: the band maps show the stored one.
    connect(ActivityProfilesManager::instance(), &ActivityProfilesManager::bandmapGuideNotStored, this,
            [this](const QString &reason) { StoreRefusal::tell(this, tr("the bandmap guide of the activity"), reason); });

    // A changed antenna profile refreshes the form's list and centres the online map on the
    // station again.
    connect(AntProfilesManager::instance(), &ProfileSignalSlot::profileChanged, form,
            &NewContactWidget::refreshAntProfileCombo);
    connect(AntProfilesManager::instance(), &ProfileSignalSlot::profileChanged, onlineMap,
            &OnlineMapWidget::flyToMyQTH);
    connect(RotProfilesManager::instance(), &ProfileSignalSlot::profileChanged, rotator,
            &RotatorWidget::refreshRotProfileCombo);
    connect(RigProfilesManager::instance(), &ProfileSignalSlot::profileChanged, form,
            &NewContactWidget::refreshRigProfileCombo);
    connect(RigProfilesManager::instance(), &ProfileSignalSlot::profileChanged, rigWidget,
            &RigWidget::refreshRigProfileCombo);
    connect(MainLayoutProfilesManager::instance(), &ProfileSignalSlot::profileChanged, form,
            &NewContactWidget::setupCustomUi);
    // A station profile change updates the status-bar labels first, then the form, rotator map,
    // online map, chat, clock and DX trend.
    connect(StationProfilesManager::instance(), &ProfileSignalSlot::profileChanged, this,
            &MainWindow::stationProfileChanged);
    connect(StationProfilesManager::instance(), &ProfileSignalSlot::profileChanged, form,
            &NewContactWidget::refreshStationProfileCombo);
    connect(StationProfilesManager::instance(), &ProfileSignalSlot::profileChanged, rotator,
            &RotatorWidget::redrawMap);
    connect(StationProfilesManager::instance(), &ProfileSignalSlot::profileChanged, onlineMap,
            &OnlineMapWidget::flyToMyQTH);
    connect(StationProfilesManager::instance(), &ProfileSignalSlot::profileChanged, chat,
            &ChatWidget::reloadStationProfile);
    connect(StationProfilesManager::instance(), &ProfileSignalSlot::profileChanged, ui->clockWidget,
            &ClockWidget::updateSun);
    connect(StationProfilesManager::instance(), &ProfileSignalSlot::profileChanged, dx, &DxWidget::recalculateTrend);

    // Each themed panel repaints or recolours itself on a theme change; extra band maps connect
    // themselves in openNonVfoBandmap.
    connect(this, &MainWindow::themeChanged, bandmap, &BandmapWidget::update);
    connect(this, &MainWindow::themeChanged, ui->clockWidget, &ClockWidget::updateClock);
    connect(this, &MainWindow::themeChanged, onlineMap, &OnlineMapWidget::changeTheme);
    connect(this, &MainWindow::themeChanged, rotator, &RotatorWidget::redrawMap);
    connect(this, &MainWindow::themeChanged, stats, &StatisticsWidget::changeTheme);
    // Themes: the actions answer the operator's choice only; themeInit checks them itself.
    connect(ui->actionThemeNative, &QAction::triggered, this, [this] { chooseTheme(0); });
    connect(ui->actionThemeDark, &QAction::triggered, this, [this] { chooseTheme(1); });
    connect(ui->actionThemeLight, &QAction::triggered, this, [this] { chooseTheme(2); });

    // The devices signal from their own threads: these arrive queued on the GUI thread.
    connect(rig, &Rig::rigErrorPresent, this, &MainWindow::rigErrorHandler);
    // The rig asks for a keyer profile to be opened or closed; both handlers ignore an empty name,
    // a single space or an unknown profile.
    connect(rig, &Rig::rigCWKeyOpenRequest, this, &MainWindow::cwKeyerConnectProfile);
    connect(rig, &Rig::rigCWKeyCloseRequest, this, &MainWindow::cwKeyerDisconnectProfile);
    // A new rig frequency reaches the online map, main band map, form, rig panel and DX panel, in
    // that order.
    connect(rig, &Rig::frequencyChanged, onlineMap, &OnlineMapWidget::setIBPBand);
    connect(rig, &Rig::frequencyChanged, bandmap, &BandmapWidget::updateTunedFrequency);
    connect(rig, &Rig::frequencyChanged, form, &NewContactWidget::changeFrequency);
    connect(rig, &Rig::frequencyChanged, rigWidget, &RigWidget::updateFrequency);
    connect(rig, &Rig::frequencyChanged, dx, &DxWidget::setTunedFrequency);
    connect(rig, &Rig::modeChanged, bandmap, &BandmapWidget::updateMode);
    connect(rig, &Rig::modeChanged, form, &NewContactWidget::changeModefromRig);
    connect(rig, &Rig::modeChanged, rigWidget, &RigWidget::updateMode);
    connect(rig, &Rig::powerChanged, form, &NewContactWidget::changePower);
    connect(rig, &Rig::powerChanged, rigWidget, &RigWidget::updatePWR);
    connect(rig, &Rig::rigConnected, form, &NewContactWidget::rigConnected);
    connect(rig, &Rig::rigConnected, rigWidget, &RigWidget::rigConnected);
    connect(rig, &Rig::rigConnected, cwConsole, &CWConsoleWidget::rigConnectHandler);
    connect(rig, &Rig::rigDisconnected, cwConsole, &CWConsoleWidget::rigDisconnectHandler);
    connect(rig, &Rig::rigDisconnected, form, &NewContactWidget::rigDisconnected);
    connect(rig, &Rig::rigDisconnected, rigWidget, &RigWidget::rigDisconnected);
    connect(rig, &Rig::rigReconnecting, rigWidget, &RigWidget::rigReconnecting);
    connect(rig, &Rig::vfoChanged, rigWidget, &RigWidget::updateVFO);
    connect(rig, &Rig::xitChanged, rigWidget, &RigWidget::updateXIT);
    connect(rig, &Rig::ritChanged, rigWidget, &RigWidget::updateRIT);
    connect(rig, &Rig::pttChanged, rigWidget, &RigWidget::updatePTT);
    connect(rig, &Rig::splitChanged, rigWidget, &RigWidget::updateSplit);
    connect(rig, &Rig::splitChanged, form, &NewContactWidget::changeSplit);
    // On every change and at every heartbeat.
    connect(rig, &Rig::rigStatusChanged, notification, &NetworkNotification::rigStatus);
    connect(rig, &Rig::rigStatusHeartBeat, notification, &NetworkNotification::rigStatus);

    // Rotator errors come to this window; position and connection state go to the online map and
    // the rotator panel.
    connect(rot, &Rotator::rotErrorPresent, this, &MainWindow::rotErrorHandler);
    connect(rot, &Rotator::positionChanged, onlineMap, &OnlineMapWidget::antPositionChanged);
    connect(rot, &Rotator::rotConnected, onlineMap, &OnlineMapWidget::rotConnected);
    connect(rot, &Rotator::rotDisconnected, onlineMap, &OnlineMapWidget::rotDisconnected);
    connect(rot, &Rotator::positionChanged, rotator, &RotatorWidget::positionChanged);
    connect(rot, &Rotator::rotConnected, rotator, &RotatorWidget::rotConnected);
    connect(rot, &Rotator::rotDisconnected, rotator, &RotatorWidget::rotDisconnected);
    connect(rot, &Rotator::rotReconnecting, rotator, &RotatorWidget::rotReconnecting);

    // Keyer errors come to this window; speed, echoed text, connection and its hardware buttons go
    // to the CW console.
    connect(keyer, &CWKeyer::cwKeyerError, this, &MainWindow::cwKeyerErrorHandler);
    connect(keyer, &CWKeyer::cwKeyWPMChanged, cwConsole, &CWConsoleWidget::setWPM);
    connect(keyer, &CWKeyer::cwKeyEchoText, cwConsole, &CWConsoleWidget::appendCWEchoText);
    connect(keyer, &CWKeyer::cwKeyConnected, cwConsole, &CWConsoleWidget::cwKeyConnected);
    connect(keyer, &CWKeyer::cwKeyDisconnected, cwConsole, &CWConsoleWidget::cwKeyDisconnected);
    connect(keyer, &CWKeyer::cwKeyHWButton, cwConsole, &CWConsoleWidget::pressMacroButton);
    connect(keyer, &CWKeyer::cwKeyHWHaltPressed, cwConsole, &CWConsoleWidget::haltButtonPressed);

    // Contacts sent by fldigi are saved through the form, as those from the UDP receiver below.
    connect(fldigi, &FldigiTCPServer::addContact, form, &NewContactWidget::saveExternalContact);
    // Direct: fldigi's answer is written once addContact returns.
    connect(form, &NewContactWidget::externalContactNotStored, fldigi, &FldigiTCPServer::contactNotStored);
    connect(form, &NewContactWidget::externalContactDeferred, fldigi, &FldigiTCPServer::contactDeferred);
    connect(form, &NewContactWidget::externalContactSettled, fldigi, &FldigiTCPServer::contactSettled);
    // Contacts recovered from the startup file re-select the logbook table.
    connect(adifRecoveryManager, &AdifRecoveryManager::contactsRecovered, logbook, &LogbookWidget::updateTable);
    // Queued: the box opens from the event loop, after the recovery step that reported it returned.
    connect(adifRecoveryManager, &AdifRecoveryManager::problem, this, &MainWindow::showStartupAdiProblem,
            Qt::QueuedConnection);
    // Status and decodes from the UDP receiver feed its panel; contacts it reports are saved
    // through the form.
    connect(wsjtx, &WsjtxUDPReceiver::statusReceived, wsjtxWidget, &WsjtxWidget::statusReceived);
    connect(wsjtx, &WsjtxUDPReceiver::decodeReceived, wsjtxWidget, &WsjtxWidget::decodeReceived);
    connect(wsjtx, &WsjtxUDPReceiver::addContact, form, &NewContactWidget::saveExternalContact);

    // A CQ spot goes to the network notification and the alert evaluator; a filtered one is
    // highlighted back through the receiver and drawn on the online map.
    connect(wsjtxWidget, &WsjtxWidget::CQSpot, notification, &NetworkNotification::WSJTXCQSpot);
    connect(wsjtxWidget, &WsjtxWidget::CQSpot, evaluator, &AlertEvaluator::WSJTXCQSpot);
    connect(wsjtxWidget, &WsjtxWidget::filteredCQSpot, wsjtx, &WsjtxUDPReceiver::sendHighlightCallsign);
    connect(wsjtxWidget, &WsjtxWidget::filteredCQSpot, onlineMap, &OnlineMapWidget::drawWSJTXSpot);
    connect(wsjtxWidget, &WsjtxWidget::updatedCQSpot, wsjtx, &WsjtxUDPReceiver::sendClearHighlightCallsign);
    connect(wsjtxWidget, &WsjtxWidget::spotsCleared, wsjtx, &WsjtxUDPReceiver::sendClearAllHighlightCallsign);
    connect(wsjtxWidget, &WsjtxWidget::spotsCleared, onlineMap, &OnlineMapWidget::clearWSJTXSpots);
    connect(wsjtxWidget, &WsjtxWidget::reply, wsjtx, &WsjtxUDPReceiver::sendReply);
    // Without a rig the frequency and mode WSJT-X reports stand in for the rig's.
    connect(wsjtxWidget, &WsjtxWidget::frequencyChanged, form, &NewContactWidget::changeFrequency);
    connect(wsjtxWidget, &WsjtxWidget::frequencyChanged, onlineMap, &OnlineMapWidget::setIBPBand);
    connect(wsjtxWidget, &WsjtxWidget::frequencyChanged, bandmap, &BandmapWidget::updateTunedFrequency);
    connect(wsjtxWidget, &WsjtxWidget::frequencyChanged, dx, &DxWidget::setTunedFrequency);
    connect(wsjtxWidget, &WsjtxWidget::modeChanged, form, &NewContactWidget::changeModefromRig);

    // Emitted by showSettings after the dialog is accepted; each receiver reloads what it takes
    // from the settings.
    connect(this, &MainWindow::settingsChanged, wsjtx, &WsjtxUDPReceiver::reloadSetting);
    connect(this, &MainWindow::settingsChanged, adifRecoveryManager, &AdifRecoveryManager::reloadSettings);
    connect(this, &MainWindow::settingsChanged, rotator, &RotatorWidget::reloadSettings);
    connect(this, &MainWindow::settingsChanged, rigWidget, &RigWidget::reloadSettings);
    connect(this, &MainWindow::settingsChanged, cwConsole, &CWConsoleWidget::reloadSettings);
    connect(this, &MainWindow::settingsChanged, rotator, &RotatorWidget::redrawMap);
    connect(this, &MainWindow::settingsChanged, onlineMap, &OnlineMapWidget::flyToMyQTH);
    connect(this, &MainWindow::settingsChanged, logbook, &LogbookWidget::reloadSetting);
    connect(this, &MainWindow::settingsChanged, dx, &DxWidget::reloadSetting);
    connect(this, &MainWindow::settingsChanged, dx, &DxWidget::refreshStatusColors);
    connect(this, &MainWindow::settingsChanged, wsjtxWidget, &WsjtxWidget::refreshStatusColors);
    connect(this, &MainWindow::settingsChanged, bandmap, &BandmapWidget::recalculateDxccStatus);
    connect(this, &MainWindow::settingsChanged, alerts, &AlertWidget::recalculateDxccStatus);
    connect(this, &MainWindow::settingsChanged, chat, &ChatWidget::recalculateDxccStatus);
    connect(this, &MainWindow::settingsChanged, form, &NewContactWidget::readGlobalSettings);
    // Queued to the rig's thread.
    connect(this, &MainWindow::altBackslash, rig, &Rig::setPTT);
    // Manual mode and the contest's end are passed on; dupe marks are reset or recomputed in the
    // band map, alerts and chat alike.
    connect(this, &MainWindow::manualMode, form, &NewContactWidget::setManualMode);
    connect(this, &MainWindow::contestStopped, form, &NewContactWidget::stopContest);
    connect(this, &MainWindow::contestStopped, bandmap, &BandmapWidget::resetDupe);
    connect(this, &MainWindow::contestStopped, alerts, &AlertWidget::resetDupe);
    connect(this, &MainWindow::contestStopped, chat, &ChatWidget::resetDupe);
    connect(this, &MainWindow::dupeTypeChanged, bandmap, &BandmapWidget::recalculateDupe);
    connect(this, &MainWindow::dupeTypeChanged, alerts, &AlertWidget::recalculateDupe);
    connect(this, &MainWindow::dupeTypeChanged, chat, &ChatWidget::recalculateDupe);
    connect(this, &MainWindow::dupeTypeChanged, form, &NewContactWidget::refreshCallsignsColors);
    // A profile chosen in the rig panel reopens the rig with it when its action is checked, and
    // closes it otherwise.
    connect(rigWidget, &RigWidget::rigProfileChanged, this, &MainWindow::rigConnect);
    connect(rotator, &RotatorWidget::rotProfileChanged, this, &MainWindow::rotConnect);

    // Deletions feed the DXCC cache, the notifications and each panel's dupe and DXCC marks; edits
    // also reach the alert panel.
    connect(logbook, &LogbookWidget::deletedEntities, Data::instance(), &Data::invalidateSetOfDXCCStatusCache);
    connect(logbook, &LogbookWidget::contactUpdated, notification, &NetworkNotification::QSOUpdated);
    connect(logbook, &LogbookWidget::contactUpdated, alerts, &AlertWidget::updateSpotsStatusWhenQSOUpdated);
    // Club Log receives edited and deleted contacts from the logbook at once, and added ones from
    // the form below.
    connect(logbook, &LogbookWidget::clublogContactUpdated, clublogRT, &ClubLogUploader::updateQSOImmediately);
    connect(logbook, &LogbookWidget::contactDeleted, notification, &NetworkNotification::QSODeleted);
    connect(logbook, &LogbookWidget::contactDeleted, bandmap, &BandmapWidget::updateSpotsDupeWhenQSODeleted);
    connect(logbook, &LogbookWidget::deletedEntities, bandmap, &BandmapWidget::updateSpotsDxccStatusWhenQSODeleted);
    connect(logbook, &LogbookWidget::contactDeleted, alerts, &AlertWidget::updateSpotsDupeWhenQSODeleted);
    connect(logbook, &LogbookWidget::deletedEntities, alerts, &AlertWidget::updateSpotsDxccStatusWhenQSODeleted);
    connect(logbook, &LogbookWidget::contactDeleted, chat, &ChatWidget::updateSpotsDupeWhenQSODeleted);
    connect(logbook, &LogbookWidget::deletedEntities, chat, &ChatWidget::updateSpotsDxccStatusWhenQSODeleted);
    connect(logbook, &LogbookWidget::deletedEntities, form, &NewContactWidget::refreshCallsignsColors);
    connect(logbook, &LogbookWidget::clublogContactDeleted, clublogRT, &ClubLogUploader::deleteQSOImmediately);
    // Every change of the log; the window does the work only while it is shown.
    connect(logbook, &LogbookWidget::logbookUpdated, stats, &StatisticsWidget::refreshWidget);
    connect(logbook, &LogbookWidget::sendDXSpotContactReq, dx, &DxWidget::prepareQSOSpot);

    // A new contact first invalidates the DXCC cache, then refreshes and re-sorts the logbook,
    // then reaches the notifications, spot marks, DX panel and Club Log.
    connect(form, &NewContactWidget::contactAdded, Data::instance(), &Data::invalidateDXCCStatusCache);
    connect(form, &NewContactWidget::contactAdded, logbook, &LogbookWidget::updateTable);
    // After updateTable, so the new contact is already loaded when the default sort is applied.
    connect(form, &NewContactWidget::contactAdded, logbook, &LogbookWidget::setDefaultSort);
    connect(form, &NewContactWidget::contactAdded, notification, &NetworkNotification::QSOInserted);
    connect(form, &NewContactWidget::contactAdded, bandmap, &BandmapWidget::updateSpotsStatusWhenQSOAdded);
    connect(form, &NewContactWidget::contactAdded, alerts, &AlertWidget::updateSpotsStatusWhenQSOAdded);
    connect(form, &NewContactWidget::contactAdded, chat, &ChatWidget::updateSpotsStatusWhenQSOAdded);
    connect(form, &NewContactWidget::contactAdded, wsjtxWidget, &WsjtxWidget::updateSpotsStatusWhenQSOAdded);
    connect(form, &NewContactWidget::contactAdded, dx, &DxWidget::setLastQSO);
    connect(form, &NewContactWidget::contactAdded, clublogRT, &ClubLogUploader::insertQSOImmediately);
    // A contest begun on the form makes its filter and turns contest mode on here.
    connect(form, &NewContactWidget::contestStarted, this, &MainWindow::startContest);
    connect(form, &NewContactWidget::newTarget, ui->mapWidget, &MapWidget::setTarget);
    connect(form, &NewContactWidget::newTarget, onlineMap, &OnlineMapWidget::setTarget);
    connect(form, &NewContactWidget::newTarget, rotator, &RotatorWidget::setQSOBearing);
    // The log narrows to the callsign being typed.
    connect(form, &NewContactWidget::filterCallsign, logbook, &LogbookWidget::filterCallsign);
    connect(form, &NewContactWidget::userFrequencyChanged, bandmap, &BandmapWidget::updateTunedFrequency);
    connect(form, &NewContactWidget::userFrequencyChanged, onlineMap, &OnlineMapWidget::setIBPBand);
    connect(form, &NewContactWidget::userFrequencyChanged, dx, &DxWidget::setTunedFrequency);
    connect(form, &NewContactWidget::userModeChanged, bandmap, &BandmapWidget::updateMode);
    connect(form, &NewContactWidget::markQSO, bandmap, &BandmapWidget::addSpot);
    // The image address the form reports loads in the profile image panel.
    connect(form, &NewContactWidget::callboolImageUrl, ui->profileImageWidget, &ProfileImageWidget::loadImageFromUrl);
    // A rig profile chosen on the form reopens the rig, as one chosen in the rig panel does.
    connect(form, &NewContactWidget::rigProfileChanged, this, &MainWindow::rigConnect);
    connect(form, &NewContactWidget::callsignChanged, cwConsole, &CWConsoleWidget::stopRepeateButtons);
    connect(form, &NewContactWidget::contactReset, cwConsole, &CWConsoleWidget::stopRepeateButtons);

    // Filtered DX spots enter the main band map and, called directly, the rig.
    connect(dx, &DxWidget::newFilteredSpot, bandmap, &BandmapWidget::addSpot);
    // Called on the window's thread, where the spot takes its status colour with it; the rig's
    // own thread gets it queued from there.
    connect(dx, &DxWidget::newFilteredSpot, rig, &Rig::sendDXSpot, Qt::DirectConnection);
    // Every spot, filtered or not, reaches the notifications and the alert evaluator.
    connect(dx, &DxWidget::newSpot, notification, &NetworkNotification::dxSpot);
    connect(dx, &DxWidget::newSpot, evaluator, &AlertEvaluator::dxSpot);
    connect(dx, &DxWidget::newWCYSpot, notification, &NetworkNotification::wcySpot);
    connect(dx, &DxWidget::newWWVSpot, notification, &NetworkNotification::wwvSpot);
    connect(dx, &DxWidget::newToAllSpot, notification, &NetworkNotification::toAllSpot);
    connect(dx, &DxWidget::tuneDx, form, &NewContactWidget::tuneDx);
    connect(dx, &DxWidget::tuneBand, rigWidget, &RigWidget::setBand);

    // The window shows an alert before the listeners hear of it.
    connect(evaluator, &AlertEvaluator::spotAlert, this, &MainWindow::processSpotAlert);
    // Alerts also go out as network notifications, after the window has shown them.
    connect(evaluator, &AlertEvaluator::spotAlert, notification, &NetworkNotification::spotAlert);

    // Choosing a spot in the band map or an alert in the alert panel tunes the form to it.
    connect(bandmap, &BandmapWidget::tuneDx, form, &NewContactWidget::tuneDx);
    connect(bandmap, &BandmapWidget::nearestSpotFound, form, &NewContactWidget::setNearestSpot);
    // The band map's request for another band-map window is served by openNonVfoBandmap.
    connect(bandmap, &BandmapWidget::requestNewNonVfoBandmapWindow, this, &MainWindow::openNonVfoBandmap);
    connect(wsjtxWidget, &WsjtxWidget::callsignSelected, form, &NewContactWidget::prepareWSJTXQSO);
    connect(chat, &ChatWidget::prepareQSOInfo, form, &NewContactWidget::fillCallsignGrid);
    connect(chat, &ChatWidget::beamingRequested, rotator, &RotatorWidget::setBearing);
    // The online map and chat hand each other the chosen callsign and the user list.
    connect(onlineMap, &OnlineMapWidget::chatCallsignPressed, chat, &ChatWidget::setChatCallsign);
    connect(chat, &ChatWidget::userListUpdated, onlineMap, &OnlineMapWidget::drawChatUsers);
    connect(onlineMap, &OnlineMapWidget::wsjtxCallsignPressed, wsjtxWidget, &WsjtxWidget::callsignClicked);
    // Edited alert rules reload in the evaluator; cleared alerts reset the status-bar buttons.
    connect(alerts, &AlertWidget::rulesChanged, evaluator, &AlertEvaluator::loadRules);
    connect(alerts, &AlertWidget::alertsCleared, this, &MainWindow::clearAlertEvent);
    connect(alerts, &AlertWidget::tuneDx, form, &NewContactWidget::tuneDx);
    connect(alerts, &AlertWidget::tuneWsjtx, wsjtx, &WsjtxUDPReceiver::sendReply);

    // The map reads the same conditions object the form was given in the constructor.
    onlineMap->assignPropConditions(conditions);
    connect(conditions, &PropConditions::conditionsUpdated, this, &MainWindow::conditionsUpdated);
    connect(conditions, &PropConditions::auroraMapUpdated, onlineMap, &OnlineMapWidget::auroraDataUpdate);
    connect(conditions, &PropConditions::mufMapUpdated, onlineMap, &OnlineMapWidget::mufDataUpdate);
    connect(conditions, &PropConditions::dxTrendFinalized, dx, &DxWidget::setDxTrend);
    // Download errors of the conditions show for ten seconds in the status bar, with no box.
    connect(conditions, &PropConditions::errorOccurred, this,
            [this](const QString &error) { ui->statusBar->showMessage(error, statusMessageMs); });

    // A Club Log upload error opens a box; a confirmed upload re-selects the table.
    connect(clublogRT, &ClubLogUploader::uploadError, this, &MainWindow::showClublogUploadError);
    connect(clublogRT, &ClubLogUploader::uploadedQSO, logbook, &LogbookWidget::updateTable);

    // The shortcut actions added to the window in the constructor are routed to the panels that
    // carry them out.
    connect(ui->actionSearchCallsign, &QAction::triggered, logbook, &LogbookWidget::focusSearchCallsign);
    connect(ui->actionAddBandmapMark, &QAction::triggered, form, &NewContactWidget::markContact);
    connect(ui->actionUseNearestCallsign, &QAction::triggered, form, &NewContactWidget::useNearestCallsign);
    connect(ui->actionBandSwitchUp, &QAction::triggered, rigWidget, &RigWidget::bandUp);
    connect(ui->actionBandSwitchDown, &QAction::triggered, rigWidget, &RigWidget::bandDown);
    connect(ui->actionCWSpeedUp, &QAction::triggered, cwConsole, &CWConsoleWidget::cwKeySpeedIncrease);
    connect(ui->actionCWSpeedDown, &QAction::triggered, cwConsole, &CWConsoleWidget::cwKeySpeedDecrease);
    connect(ui->actionCWProfileUp, &QAction::triggered, cwConsole, &CWConsoleWidget::cwShortcutProfileIncrease);
    connect(ui->actionCWProfileDown, &QAction::triggered, cwConsole, &CWConsoleWidget::cwShortcutProfileDecrease);
    // The PTT shortcut keys the rig through shortcutALTBackslash, which marks the transmission for
    // release.
    connect(ui->actionPTTOn, &QAction::triggered, this, &MainWindow::shortcutALTBackslash);
}

MainWindow::~MainWindow()
{
    TUVO_TRACE_ENTRY;

    // Every connection from the device singletons is cut first: they outlive this window, and
    // nothing they still signal may reach its panels.
    QObject::disconnect(CWKeyer::instance(), nullptr, nullptr, nullptr);
    QObject::disconnect(Rotator::instance(), nullptr, nullptr, nullptr);
    QObject::disconnect(Rig::instance(), nullptr, nullptr, nullptr);

    // Then each device is shut down: keyer, rotator and rig, in that order.
    CWKeyer::instance()->shutdown();
    Rotator::instance()->shutdown();
    Rig::instance()->shutdown();

    // Going, it announces an empty trend: no widget of this window may take it now, while the
    // window's children are being torn down after this body.
    QObject::disconnect(conditions, nullptr, nullptr, nullptr);
    // Deleted here rather than with the children, once its connections are gone.
    delete conditions;
    conditions = nullptr;
    // Null when closeEvent already handed it to deleteLater; deleting null does nothing.
    delete stats;
    stats = nullptr;

    // false for open: the default connection is fetched without being reopened, and then closed.
    QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
}

/* ---------------------------------------------------------------- themes */

void MainWindow::chooseTheme(int themeMode)
{
    // Called only by the theme actions; themeMode is 0 native, 1 dark or 2 light.
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << themeMode;

    // The choice is stored first and applied only when the log took it.
    const LogWriteTransaction::Outcome outcome =
        LogWriteTransaction::store([themeMode] { return LogParam::setMainWindowDarkMode(themeMode); });
    if (!outcome.stored) {
        // The theme in use is the stored one: its entry is ticked again.
        themeInit(LogParam::getMainWindowDarkMode());
        StoreRefusal::tell(this, tr("the theme"), outcome);
        return;
    }
    // The stored value now equals themeMode, so themeInit writes nothing more.
    themeInit(themeMode);
}

void MainWindow::themeInit(int themeMode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << themeMode;

    // A layout's theme becomes the window's own for the next start.
    if (LogParam::getMainWindowDarkMode() != themeMode)
        ViewStateStore::store(QStringLiteral("theme"), [themeMode] { return LogParam::setMainWindowDarkMode(themeMode); });

    // Only the native theme can come out either way; dark is always dark, while light and unknown
    // ids count as light.
    bool isDark = false;
    switch (themeMode) {
    case 0:
        // setChecked emits no triggered signal, so chooseTheme is not entered again from here.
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
    // An unknown id ticks no action and keeps the current palette; the style sheet and the signal
    // still follow.
    default:
        qCWarning(lcRuntime) << "Unsupported theme ID" << themeMode;
        break;
    }

    // Read again every time, so the sheet is applied anew over the new palette.
    QFile style(QString::fromLatin1(styleSheetPath));
    QString sheet;
    if (style.open(QFile::ReadOnly | QFile::Text)) {
        sheet = QString::fromUtf8(style.readAll());
        style.close();
    }
    // An unreadable resource leaves an empty sheet, which removes any earlier one.
    qApp->setStyleSheet(sheet);

    themeButton->setIcon(QIcon(QString::fromLatin1(isDark ? darkPaletteIcon : lightPaletteIcon)));
    // The receivers connected in connectPanels and every extra band map get the id and whether the
    // result is dark.
    emit themeChanged(themeMode, isDark);
}

void MainWindow::setDarkTheme()
{
    TUVO_TRACE_ENTRY;

    // Colours set without a group apply to all groups; the Disabled lines after them override only
    // disabled widgets.
    const QColor window(45, 45, 45);
    const QColor disabled(127, 127, 127);
    const QColor highlight(42, 130, 218);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Base, QColor(18, 18, 18));
    // Disabled fields take the window colour and so blend into it.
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
    // Selected text is black on the blue highlight, grey when disabled.
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabled);
    // Left alone it stays the light palette's near-black, unreadable on the dark fields; this
    // grey keeps more than 4:1 against the field, enabled or disabled.
    palette.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    QApplication::setPalette(palette);
}

void MainWindow::setLightTheme()
{
    TUVO_TRACE_ENTRY;

    // The same roles as the dark theme, so switching between the two replaces every colour set
    // there.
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
    // A mid grey for placeholder text, lighter than the black field text.
    palette.setColor(QPalette::PlaceholderText, QColor(110, 110, 110));
    QApplication::setPalette(palette);
}

bool MainWindow::setNativeTheme()
{
    TUVO_TRACE_ENTRY;

    // The style's own palette; e.g. a window lightness of 40 under text lightness 230 makes the
    // return true, a dark scheme.
    const QPalette palette = QApplication::style()->standardPalette();
    QApplication::setPalette(palette);
    // This Qt has no colour-scheme query: a window lighter than its text is a light scheme.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void MainWindow::changeEvent(QEvent *event)
{
    // The platform's colours changed: re-applied only under the native theme, which also re-emits
    // themeChanged; a chosen light or dark theme stays as it is.
    if (event->type() == QEvent::ThemeChange && ui->actionThemeNative->isChecked())
        themeInit(0);
    QMainWindow::changeEvent(event);
}

/* ------------------------------------------------- station and settings */

QString MainWindow::stationCallsignStatus(const StationProfile &profile) const
{
    // Station S with operator O gives "s [op: o]" in lower case; an empty operator gives just "s".
    const QString station = profile.callsign.toLower();
    if (profile.operator_callsign.isEmpty() || profile.operator_callsign == profile.callsign)
        return station;
    return station + QStringLiteral(" [") + tr("op: ") + profile.operator_callsign.toLower() + QStringLiteral("]");
}

void MainWindow::stationProfileChanged()
{
    TUVO_TRACE_ENTRY;

    // Read anew and written in the same forms as the constructor uses for the three labels.
    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    qCDebug(lcRuntime) << profile.callsign << profile.locator << profile.operator_name;
    profileLabel->setText(QStringLiteral("<b>") + escaped(profile.profile_name) + QStringLiteral(":</b>"));
    callsignStatusLabel->setText(stationCallsignStatus(profile));
    locatorLabel->setText(profile.locator.toLower());
}

void MainWindow::showSettings()
{
    TUVO_TRACE_ENTRY;

    // Modal: everything after it runs once the dialog has closed.
    SettingsDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        // The dialog's shortcut editor changes the live actions.
        restoreUserDefinedShortcuts();
        return;
    }
    // Cleared before settingsChanged, so panels recomputing DXCC status start from fresh data.
    Data::instance()->clearDXCCStatusCache();
    // Each device reopens with its possibly new profile when its connect action is checked, and is
    // closed otherwise.
    rigConnect();
    rotConnect();
    stationProfileChanged();
    // Membership lists are refreshed only in a writable log, as at start.
    if (!LogDatabase::instance()->isReadOnly())
        MembershipQE::instance()->updateLists();
    // The shortcuts the dialog left on the actions go to QSettings before the panels are told.
    saveUserDefinedShortcuts();
    emit settingsChanged();
}

void MainWindow::showEvent(QShowEvent *event)
{
    TUVO_TRACE_ENTRY;

    QMainWindow::showEvent(event);
    // Only the constructor sets the flag, on a first run; clearing it before the timer keeps later
    // shows from opening the settings again.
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
    // Set before emitting, so the event filter and the application-state handler know there is a
    // transmission to end.
    pttKeyedByShortcut = true;
    // true keys the transmitter; releasePTT sends false.
    emit altBackslash(true);
}

void MainWindow::releasePTT()
{
    // Nothing keyed by the shortcut: a key release or lost keyboard leaves the transmitter alone.
    if (!pttKeyedByShortcut)
        return;
    // Cleared first, so each keying is released once, whichever path comes first.
    pttKeyedByShortcut = false;
    emit altBackslash(false);
}

namespace {

// The modifier keys as the modifier flags they set.
Qt::KeyboardModifier modifierOfKey(int key)
{
    // Releasing Control yields ControlModifier, AltGr counts as Alt, and a letter key yields
    // NoModifier.
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return Qt::AltModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

} // namespace

// The key release ends transmission in any window of the program, floating docks and dialogs
// included: the shortcut that keyed it works application-wide. Releasing any key of the
// shortcut counts, the modifier first too; auto-repeat releases do not.
bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application, so this sees key releases in every window; it acts only while
    // the shortcut holds the transmitter.
    if (event->type() == QEvent::KeyRelease && pttKeyedByShortcut) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Holding a key produces auto-repeat releases; skipping them keeps transmitting while the
        // key stays down.
        if (!keyEvent->isAutoRepeat()) {
            // Read at each release, so a shortcut the operator changed applies at once.
            const QKeySequence sequence = ui->actionPTTOn->shortcut();
            const Qt::KeyboardModifier released = modifierOfKey(keyEvent->key());
            // For Alt+Backslash: releasing Backslash matches the key, releasing Alt matches a
            // modifier of the combination, and releasing Shift matches nothing.
            for (int i = 0; i < sequence.count(); ++i) {
                const QKeyCombination combination = sequence[i];
                if (combination.key() == keyEvent->key()
                    || (released != Qt::NoModifier && combination.keyboardModifiers().testFlag(released))) {
                    releasePTT();
                    break;
                }
            }
        }
    }
    // The event is never consumed; the release still reaches its target.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyReleaseEvent(QKeyEvent *event)
{
    // Releases reach this window through the application's event filter above.
    QMainWindow::keyReleaseEvent(event);
}

QList<QAction *> MainWindow::getUserDefinedShortcutActionList() const
{
    // All actions of the window, nested ones included; only those with a true "changeableshortcut"
    // property are returned.
    QList<QAction *> result;
    const QList<QAction *> actions = findChildren<QAction *>();
    for (QAction *action : actions) {
        // Logging only: every action that has a shortcut is listed in the debug log.
        if (!action->shortcut().isEmpty())
            qCDebug(lcRuntime) << action->text() << action->shortcut();
        if (action->property("changeableshortcut").toBool()) {
            qCDebug(lcRuntime) << "User-Defined shortcut" << action->shortcut();
            result.append(action);
        }
    }
    return result;
}

QStringList MainWindow::getBuiltInStaticShortcutList() const
{
    // The fixed shortcuts as native texts, as the operator sees them; one text may appear more
    // than once.
    QStringList result;
    const QList<QShortcut *> shortcuts = findChildren<QShortcut *>();
    for (QShortcut *shortcut : shortcuts) {
        // A shortcut object with no key adds nothing.
        if (shortcut->key().isEmpty())
            continue;
        const QString text = shortcut->key().toString(QKeySequence::NativeText);
        qCDebug(lcRuntime) << "Built-In nonchangeble shortcut" << text;
        result.append(text);
    }
    // Push buttons' own shortcuts join the list.
    const QList<QPushButton *> buttons = findChildren<QPushButton *>();
    for (QPushButton *button : buttons) {
        if (button->shortcut().isEmpty())
            continue;
        const QString text = button->shortcut().toString(QKeySequence::NativeText);
        qCDebug(lcRuntime) << "Built-In nonchangable shortcut - buttons" << text;
        result.append(text);
    }
    return result;
}

// Stored as portable text: the native text follows the language, and a map written under one
// language must read back under another.
void MainWindow::restoreUserDefinedShortcuts()
{
    TUVO_TRACE_ENTRY;

    // The map keyed by the actions' object names that saveUserDefinedShortcuts writes.
    const QVariantMap stored = QSettings().value(QStringLiteral("shortcuts")).toMap();
    // Nothing saved yet: the actions keep the shortcuts the form gave them.
    if (stored.isEmpty())
        return;
    const QList<QAction *> actions = getUserDefinedShortcutActionList();
    for (QAction *action : actions) {
        const auto it = stored.constFind(action->objectName());
        const QString current = action->shortcut().toString(QKeySequence::PortableText);
        const QString requested = it != stored.constEnd() ? it.value().toString() : QString();
        qCDebug(lcRuntime) << "Object " << action->objectName() << "current shortcut" << current << "requested"
                           << requested;
        // An action missing from the map, or with an unchanged text, keeps its shortcut.
        if (it == stored.constEnd() || requested == current)
            continue;
        // An empty saved text clears the shortcut: current "Ctrl+S" and saved "" leave the action
        // with none.
        action->setShortcut(QKeySequence(requested, QKeySequence::PortableText));
        qCDebug(lcRuntime) << "Changed";
    }
}

void MainWindow::saveUserDefinedShortcuts()
{
    TUVO_TRACE_ENTRY;

    // Every changeable action is written, those without a shortcut as empty text, and the whole
    // map replaces the stored one.
    QVariantMap shortcuts;
    const QList<QAction *> actions = getUserDefinedShortcutActionList();
    for (QAction *action : actions) {
        const QString text = action->shortcut().toString(QKeySequence::PortableText);
        qCDebug(lcRuntime) << "Object" << action->objectName() << "has a shortcut" << text;
        shortcuts.insert(action->objectName(), text);
    }
    QSettings().setValue(QStringLiteral("shortcuts"), shortcuts);
}

/* ------------------------------------------------------------ equipment */

void MainWindow::rigConnect()
{
    TUVO_TRACE_ENTRY;
    // The check state decides: called from the toggle, after the settings or after a profile
    // change, it opens the rig when checked and closes it otherwise.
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

    // An empty name or a single space names no profile and is ignored.
    if (profileName.isEmpty() || profileName == QLatin1String(" "))
        return;
    CWKeyProfilesManager *profiles = CWKeyProfilesManager::instance();
    // getProfile gives an empty profile for an unknown name, which is refused here.
    if (profiles->getProfile(profileName) == CWKeyProfile()) {
        qCWarning(lcRuntime) << "Rig request unknown CW Key Profile";
        return;
    }
    // The profile is made current before the action goes on: switching the action on first would
    // open the previous profile (or none, with an error box that switches the keyer off again).
    // A switch the log refused opens nothing: the keyer stays as it is, and the operator is told.
    LogWriteTransaction::Outcome outcome;
    if (!profiles->setCurProfile1(profileName, &outcome)) {
        StoreRefusal::tell(this, tr("the CW keyer profile to %1").arg(profileName), outcome);
        return;
    }
    // Already checked: setChecked(true) would not toggle, so the keyer is reopened directly with
    // the new profile; otherwise ticking the action opens it.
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
    // Compared with an empty profile below, as in cwKeyerConnectProfile.
    const CWKeyProfile profile = profiles->getProfile(profileName);
    if (profile == CWKeyProfile()) {
        qCWarning(lcRuntime) << "Rig requests an unknown CW Key Profile";
        return;
    }
    // A keyer the operator opened with another profile stays open.
    if (!(profile == profiles->getCurProfile1()))
        return;
    // Unticking closes the keyer through the toggle; the call after it closes the keyer also when
    // the action was already unticked and no toggle came.
    ui->actionConnectCWKeyer->setChecked(false);
    cwKeyerConnect();
}

namespace {

// A modal box without parent: it shows even while the main window is hidden or minimised.
void showDeviceError(const QString &prefix, const QString &error, const QString &errorDetail)
{
    // A failure that comes without a detail shows no empty detail line.
    QString text = prefix + escaped(error);
    // Only a detail with visible characters adds a line: a detail of two spaces adds none.
    if (!errorDetail.trimmed().isEmpty())
        text += QStringLiteral("<p>") + QObject::tr("<b>Error Detail:</b> ") + escaped(errorDetail) + QStringLiteral("</p>");
    QMessageBox box(QMessageBox::Warning, QObject::tr("Tuvo Warning"), text, QMessageBox::Ok);
    // exec blocks in its own event loop until the operator closes the box.
    box.exec();
}

} // namespace

void MainWindow::rigErrorHandler(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    showDeviceError(tr("<b>Rig Error:</b> "), error, errorDetail);
    // After the box closes: unticking emits toggled, so rigConnect closes the rig and the menu
    // shows it disconnected.
    ui->actionConnectRig->setChecked(false);
}

void MainWindow::rotErrorHandler(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    showDeviceError(tr("<b>Rotator Error:</b> "), error, errorDetail);
    // Likewise the rotator's action is unticked and rotConnect closes it.
    ui->actionConnectRotator->setChecked(false);
}

void MainWindow::cwKeyerErrorHandler(const QString &error, const QString &errorDetail)
{
    TUVO_TRACE_ENTRY;
    showDeviceError(tr("<b>CW Keyer Error:</b> "), error, errorDetail);
    // Likewise the keyer's action is unticked and cwKeyerConnect closes it.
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

    // Looked up by name: the activity whose change has just finished.
    const ActivityProfile activity = ActivityProfilesManager::instance()->getProfile(name);

    // A device follows the activity only when its profile is now the one in use, and only
    // when the activity says so: an unset "connect" leaves the connection as it is.
    const auto follow = [&activity](ActivityProfile::ProfileType type, const QString &currentProfile,
                                    QAction *connectAction, const std::function<void()> &reconnect) {
        // An activity with no profile of this device type leaves the device alone.
        const auto selection = activity.profiles.constFind(type);
        if (selection == activity.profiles.constEnd())
            return;
        const QVariant wanted = selection->params.value(ActivityProfile::CONNECT);
        if (!wanted.isValid() || wanted.isNull())
            return;
        if (currentProfile != selection->name)
            return;
        // Setting an action that is already on would not signal: reopen with the new profile.
        if (connectAction->isChecked() && wanted.toBool())
            reconnect();
        else
            connectAction->setChecked(wanted.toBool());
    };
    // Rig profile R made current with connect true: a ticked action reopens with R, an unticked
    // one is ticked and opens; connect false unticks the action and closes the rig.
    follow(ActivityProfile::RIG_PROFILE, RigProfilesManager::instance()->getCurProfile1().profile_name,
           ui->actionConnectRig, [this] { rigConnect(); });
    follow(ActivityProfile::ROT_PROFILE, RotProfilesManager::instance()->getCurProfile1().profile_name,
           ui->actionConnectRotator, [this] { rotConnect(); });
}

void MainWindow::setupActivitiesMenu()
{
    TUVO_TRACE_ENTRY;

    QMenu *menu = activityButton->menu();
    // Clearing deletes the entries the menu owns, and with Classic its action group; the window's
    // own actions added at the end are re-added below.
    menu->clear();
    ActivityProfilesManager *activities = ActivityProfilesManager::instance();
    // Empty while no activity is in use, which is the Classic entry.
    const QString current = activities->getCurProfile1().profile_name;

    // Each entry holds the name of its activity; "Classic" none.
    auto *classic = menu->addAction(tr("Classic"));
    classic->setCheckable(true);
    // Empty data: showActivityInUse ticks Classic when the current name is empty.
    classic->setData(QString());
    // Owned by the entry: clearing the menu deletes both.
    auto *group = new QActionGroup(classic);
    group->setExclusive(true);
    group->addAction(classic);
    connect(classic, &QAction::triggered, this, [this] { chooseActivity(QString()); });
    // In Classic the current layout profile's geometry and extra band maps are applied right away.
    if (current.isEmpty())
        setSimplyLayoutGeometry();
    menu->addSeparator();

    const QStringList names = activities->profileNameList();
    // One checkable entry per activity, in the order the manager lists them, all in Classic's
    // exclusive group.
    for (const QString &name : names) {
        auto *entry = menu->addAction(name);
        entry->setCheckable(true);
        entry->setData(name);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, name] { chooseActivity(name); });
    }
    // An activity in use has its profiles applied again; a refusal is told and the menu is still
    // completed.
    if (!current.isEmpty()) {
        LogWriteTransaction::Outcome outcome;
        if (!activities->setAllProfiles(&outcome))
            StoreRefusal::tell(this, tr("the activity to %1").arg(current), outcome);
    }
    // Ticks the entry in use and writes its name on the button.
    showActivityInUse();

    menu->addSeparator();
    menu->addAction(ui->actionSaveGeometry);
    menu->addSeparator();
    menu->addAction(ui->actionActivitiesEdit);
}

void MainWindow::chooseActivity(const QString &name)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << name;

    ActivityProfilesManager *activities = ActivityProfilesManager::instance();
    LogWriteTransaction::Outcome outcome;
    bool chosen = false;
    if (name.isEmpty()) {
        // "Classic": no activity and no layout profile, stored in one write.
        MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
        // The store is told whether either selection differs from the one chosen.
        outcome = ProfileSql::storeSelection(layouts->selectionDiffers(name) || activities->selectionDiffers(name),
                                             [layouts, activities, &name] {
                                                 // && stops at the first write that fails, and the
                                                 // whole transaction then fails.
                                                 return layouts->writeSelection(name)
                                                        && activities->writeSelection(name);
                                             });
        chosen = outcome.stored;
        if (chosen) {
            // The managers take the new selection only after the write was stored.
            layouts->selectionStored(name);
            activities->selectionStored(name);
        }
    } else {
        // A named activity goes through the manager, which stores and announces it.
        chosen = activities->setCurProfile1(name, &outcome);
    }
    if (!chosen)
        StoreRefusal::tell(this, tr("the activity to %1").arg(name.isEmpty() ? tr("Classic") : name), outcome);
    // Also run on refusal: the exclusive group already ticked the clicked entry, and this ticks
    // the activity still in use.
    showActivityInUse();
}

void MainWindow::showActivityInUse()
{
    TUVO_TRACE_ENTRY;

    const QString current = ActivityProfilesManager::instance()->getCurProfile1().profile_name;
    const QList<QAction *> entries = activityButton->menu()->actions();
    for (QAction *entry : entries) {
        // Separators carry no group and are skipped; an empty current name matches Classic, whose
        // data is empty, so the button reads "Classic". No match leaves the button's text as it
        // was.
        if (entry->actionGroup() && entry->data().toString() == current) {
            entry->setChecked(true);
            activityButton->setText(entry->text());
            qCDebug(lcRuntime) << "Activity in use:" << entry->text();
        }
    }
    // Saving the arrangement needs an activity, whose layout profile takes it.
    ui->actionSaveGeometry->setEnabled(!current.isEmpty());
}

void MainWindow::showEditLayout()
{
    TUVO_TRACE_ENTRY;

    EditActivitiesDialog dialog(this);
    dialog.exec();
    // Rebuilt after the editor, which may have added, renamed or removed activities.
    setupActivitiesMenu();
}

void MainWindow::saveProfileLayoutGeometry()
{
    TUVO_TRACE_ENTRY;

    MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
    MainLayoutProfile layout = layouts->getCurProfile1();
    // Classic has no layout profile, so there is nothing to save into.
    if (layout == MainLayoutProfile())
        return;

    // Only the visible extra band maps are kept.
    layout.addlbandmaps = getNonVfoBandmapsParams();
    layout.main_geometry = saveGeometry();
    // Version 0, the one restoreState is given when this is applied.
    layout.main_state = saveState(0);
    // Back to the theme ids: dark 1, light 2, otherwise 0.
    layout.dark_mode = ui->actionThemeDark->isChecked() ? 1 : ui->actionThemeLight->isChecked() ? 2 : 0;
    layout.tabsexpanded = ui->newContactWidget->getTabCollapseState();
    // Kept so the profile held in memory can be put back if the write is refused.
    const MainLayoutProfile stored = layouts->getProfile(layout.profile_name);
    // The manager holds the new layout in memory before it is written.
    layouts->addProfile(layout.profile_name, layout);
    // Stored without announcing the profiles again, which would lay the window out anew.
    const LogWriteTransaction::Outcome outcome =
        LogWriteTransaction::store([layouts] { return layouts->writeProfiles(); });
    if (!outcome.stored) {
        // Nothing was stored: the profile keeps what the table holds, and the operator knows.
        layouts->addProfile(stored.profile_name, stored);
        StoreRefusal::tell(this, tr("the arrangement of the activity"), outcome);
    }
}

/* --------------------------------------------------- alerts, conditions */

void MainWindow::processSpotAlert(const SpotAlert &alert)
{
    TUVO_TRACE_ENTRY;

    ui->alertsWidget->addAlert(alert);
    // The count is read back from the alert panel after the alert is added.
    alertButton->setText(QString::number(ui->alertsWidget->alertCount()));
    // Rules "R1" and "R2" with a spot K, 20m, CW give "R1, R2: K, 20m, CW".
    alertTextButton->setText(alert.ruleNameList.join(QStringLiteral(", ")) + QStringLiteral(": ")
                             + alert.spot.callsign + QStringLiteral(", ") + alert.spot.band + QStringLiteral(", ")
                             + alert.spot.modeGroupString);
    // The earlier alert's click is dropped, so the button acts only on the latest alert.
    if (alertTextButtonConnection)
        disconnect(alertTextButtonConnection);
    // The alert is copied into the lambda and stays valid after this call returns.
    alertTextButtonConnection = connect(alertTextButton, &QPushButton::clicked, this, [this, alert] {
        // A CQ spot from the UDP receiver is answered through it; any other spot tunes the form.
        if (alert.source == SpotAlert::WSJTXCQSPOT)
            wsjtx->sendReply(alert.spot);
        else
            ui->newContactWidget->tuneDx(alert.spot);
    });
    // Beeps only while the alert-beep menu entry is ticked.
    if (ui->actionBeepSettingAlert->isChecked())
        QApplication::beep();
}

void MainWindow::clearAlertEvent()
{
    TUVO_TRACE_ENTRY;

    // The alerts left in the panel: at 0 the text button is blanked and its click removed,
    // otherwise it keeps the last alert.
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

    // The action has already toggled when triggered arrives, so this is the new choice.
    const bool on = ui->actionBeepSettingAlert->isChecked();
    const LogWriteTransaction::Outcome outcome =
        LogWriteTransaction::store([on] { return LogParam::setMainWindowAlertBeep(on); });
    if (!outcome.stored) {
        // The blocker keeps the restored check state from signalling.
        const QSignalBlocker blocker(ui->actionBeepSettingAlert);
        ui->actionBeepSettingAlert->setChecked(LogParam::getMainWindowAlertBeep());
        StoreRefusal::tell(this, tr("the alert beep"), outcome);
        return;
    }
    // A beep at once lets the operator hear the setting just switched on.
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
    // Each value missing shows "N/A" with an empty colour.
    QString kText = tr("N/A");
    QString fluxText = kText;
    QString aText = kText;
    QString kColor, fluxColor, aColor;

    if (kIndex) {
        const double k = *kIndex;
        // K below 3.5 is green, below 4.5 orange, else red: 3.4 green, 4.0 orange, 5.0 red.
        kColor = k < 3.5 ? QStringLiteral("green") : k < 4.5 ? QStringLiteral("orange") : QStringLiteral("red");
        // Two significant digits: 3.33 shows "3.3", 4.0 shows "4".
        kText = QString::number(k, 'g', 2);
    }
    if (flux) {
        const int f = *flux;
        // Flux runs the other way round: 95 red, 150 orange, 210 green.
        fluxColor = f < 100 ? QStringLiteral("red") : f < 200 ? QStringLiteral("orange") : QStringLiteral("green");
        fluxText = QString::number(f);
    }
    if (aIndex) {
        const int a = *aIndex;
        // A below 27 green, below 48 orange: 20 green, 30 orange, 50 red.
        aColor = a < 27 ? QStringLiteral("green") : a < 48 ? QStringLiteral("orange") : QStringLiteral("red");
        aText = QString::number(a);
    }
    // The six-argument arg fills %1 to %6 in one pass, so no value is substituted twice.
    return QStringLiteral("SFI <b style='color: %1'>%2</b> A <b style='color: %3'>%4</b> K <b style='color: %5'>%6</b>")
        .arg(fluxColor, fluxText, aColor, aText, kColor, kText);
}

void MainWindow::conditionsUpdated()
{
    TUVO_TRACE_ENTRY;

    // Rich text, so the values carry their colours.
    conditionsLabel->setTextFormat(Qt::RichText);
    // Each value is passed only while the conditions object reports it valid.
    conditionsLabel->setText(propagationText(
        conditions->isKIndexValid() ? std::optional<double>(conditions->getKIndex()) : std::nullopt,
        conditions->isFluxValid() ? std::optional<int>(conditions->getFlux()) : std::nullopt,
        conditions->isAIndexValid() ? std::optional<int>(conditions->getAIndex()) : std::nullopt));
}

/* ------------------------------------------------------ layout, band maps */

void MainWindow::setLayoutGeometry()
{
    TUVO_TRACE_ENTRY;

    // For the first arrangement; a layout profile holding geometry or state wins over the window
    // values stored at the last close.
    const MainLayoutProfile layout = MainLayoutProfilesManager::instance()->getCurProfile1();
    const bool fromProfile = !layout.main_geometry.isEmpty() || !layout.main_state.isEmpty();
    // Classic, with an empty profile name, takes the band maps storeWindowState wrote; a named
    // layout its own list, even when it holds no geometry.
    const QList<std::pair<QString, QString>> bandmaps =
        layout.profile_name.isEmpty()
            ? MainLayoutProfilesManager::toPairStringList(LogParam::getMainWindowBandmapWidgets())
            : layout.addlbandmaps;
    const QByteArray geometry = fromProfile ? layout.main_geometry : LogParam::getMainWindowGeometry();
    const QByteArray state = fromProfile ? layout.main_state : LogParam::getMainWindowState();
    // The theme comes from the same source as the geometry.
    const int themeMode = fromProfile ? layout.dark_mode : LogParam::getMainWindowDarkMode();

    // Before restoreState: the saved state names the extra docks, which must exist when it is
    // applied.
    openNonVfoBandmaps(bandmaps);
    // Nothing stored yet (the first start): a window sized to the screen.
    if (!restoreGeometry(geometry))
        placeOnScreen();
    // Dock state and theme follow half a second later; this path also starts following
    // layout-profile changes.
    armDelayedRestore(state, themeMode, true);
}

void MainWindow::placeOnScreen()
{
    TUVO_TRACE_ENTRY;

    // The screen the window stands on, whichever the window system reports it belongs to.
    const QScreen *where = QGuiApplication::screenAt(geometry().center());
    // No screen under the window's centre: the window's own screen.
    if (!where)
        where = screen();
    // No screen at all: 1280 by 720 is assumed.
    const QRect available = where ? where->availableGeometry() : QRect(0, 0, 1280, 720);
    // Nine tenths of the area, at least the size hint, at most the area: 1920 by 1040 gives 1728
    // by 936.
    const QSize size = QSize(available.width() * 9 / 10, available.height() * 9 / 10)
                           .expandedTo(minimumSizeHint())
                           .boundedTo(available.size());
    resize(size);
    // Centred: for that area at the origin the window moves to 95, 51.
    move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void MainWindow::giveDocksRoom()
{
    TUVO_TRACE_ENTRY;

    // Three tenths of the window: wide enough for the clock's time and the map's continents, while
    // the logbook, which needs the room most, keeps the rest.
    constexpr int narrowest = 280;
    constexpr int widest = 560;
    // A 1200-pixel window gives 360; 800 gives 240, raised to 280; 2400 gives 720, cut to 560.
    const int columnWidth = std::clamp(width() * 3 / 10, narrowest, widest);
    QList<QDockWidget *> column;
    const QList<QDockWidget *> docks = findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QDockWidget *dock : docks) {
        // Only shown, docked docks of the right area; floating band maps and docks elsewhere keep
        // their size.
        if (!dock->isHidden() && !dock->isFloating() && dockWidgetArea(dock) == Qt::RightDockWidgetArea)
            column << dock;
    }
    // No dock in that column: nothing to size.
    if (column.isEmpty())
        return;
    // Every dock of the column gets the same width.
    resizeDocks(column, QList<int>(column.size(), columnWidth), Qt::Horizontal);
    // The clock needs only its own lines; the map below takes the rest of the height.
    if (column.contains(ui->clockDockWidget) && column.contains(ui->onlineMapDockWidget))
        resizeDocks({ui->clockDockWidget, ui->onlineMapDockWidget},
                    {ui->clockDockWidget->sizeHint().height(), height()}, Qt::Vertical);
}

void MainWindow::setSimplyLayoutGeometry()
{
    TUVO_TRACE_ENTRY;

    // Runs on each layout-profile change after the first arrangement, and from the activity menu
    // in Classic.
    const MainLayoutProfile layout = MainLayoutProfilesManager::instance()->getCurProfile1();
    // A named layout first removes the extra band maps now open; its own list replaces them.
    if (!layout.profile_name.isEmpty())
        clearNonVfoBandmaps();
    openNonVfoBandmaps(layout.addlbandmaps);
    // A layout without geometry or state leaves the window as it stands, theme included.
    if (layout.main_geometry.isEmpty() && layout.main_state.isEmpty())
        return;
    restoreGeometry(layout.main_geometry);
    QCoreApplication::processEvents();
    // false: the profile connection was already made by the first arrangement.
    armDelayedRestore(layout.main_state, layout.dark_mode, false);
}

void MainWindow::armDelayedRestore(const QByteArray &state, int themeMode, bool followProfiles)
{
    // Half a second after the geometry, with the window as context, so it never runs once the
    // window is gone; the arguments are copied in.
    QTimer::singleShot(500, this, [this, state, themeMode, followProfiles] {
        // No arrangement stored: the docks the window starts with get a sensible width.
        if (!restoreState(state, 0))
            giveDocksRoom();
        // Outside Fusion only the native theme applies.
        themeInit(isFusionStyle ? themeMode : 0);
        // The arrangement is complete at this point.
        emit layoutApplied();
        // Connected once only, however often the first path runs; later profile changes then go to
        // setSimplyLayoutGeometry.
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

    // An unknown band name gives a band with an empty name, and the title below reads just
    // "Bandmap".
    const Band band = BandPlan::bandName2Band(bandName);
    // The dock is found again by this name: widget id W gives "W-dock".
    const QString dockName = widgetID + QStringLiteral("-dock");
    auto *dock = findChild<QDockWidget *>(dockName);
    // A new dock is added to the right area, then floated, centred over the window at the main
    // band map dock's size.
    if (!dock) {
        qCDebug(lcRuntime) << "Creating a new Bandmap dock";
        dock = new QDockWidget(this);
        dock->setAttribute(Qt::WA_MacAlwaysShowToolWindow, true);
        dock->setObjectName(dockName);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->setFloating(true);
        const QRect area = geometry();
        const QSize hint = dock->sizeHint();
        // A 1200-wide window at x 100 with a 300-wide hint puts the dock at x 550.
        dock->move(area.left() + (area.width() - hint.width()) / 2, area.top() + (area.height() - hint.height()) / 2);
        dock->resize(ui->bandmapDockWidget->size());
    } else if (auto *old = qobject_cast<BandmapWidget *>(dock->widget())) {
        // A reused dock would otherwise keep its earlier band map hidden, connected and listed.
        old->finalizeBeforeAppExit();
        // Taken off the dock first, so the dock never holds a deleted widget.
        old->setParent(nullptr);
        delete old;
    }

    // The band map is a child of the dock and dies with it.
    auto *bandmap = new BandmapWidget(widgetID, band, dock);
    dock->setWidget(bandmap);
    dock->setWindowTitle(band.name.isEmpty() ? tr("Bandmap") : tr("Bandmap %1").arg(band.name));
    // A new or closed dock is shown; a visible one stays as it is.
    if (!dock->isVisible())
        dock->show();

    // The feeds the main band map gets in connectPanels, plus its spot updates; they end when this
    // band map is deleted.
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
    // One window per pair of widget id and band name, in list order.
    for (const auto &[widgetID, bandName] : bandmaps)
        openNonVfoBandmap(widgetID, bandName);
}

QList<std::pair<QString, QString>> MainWindow::getNonVfoBandmapsParams() const
{
    TUVO_TRACE_ENTRY;

    QList<std::pair<QString, QString>> result;
    // Every extra band map alive; hidden ones are left out, so a closed one is not restored next
    // time.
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
        // Found before the band map leaves its dock, by the band map's name plus "-dock".
        auto *dock = findChild<QDockWidget *>(bandmap->objectName() + QStringLiteral("-dock"));
        // Its own state is saved while it still exists.
        bandmap->finalizeBeforeAppExit();
        bandmap->setParent(nullptr);
        bandmap->close();
        // Deleted from the event loop rather than at once.
        bandmap->deleteLater();
        if (dock) {
            // The dock is hidden, not deleted, and put back in the right area; openNonVfoBandmap
            // finds it again by name.
            dock->close();
            addDockWidget(Qt::RightDockWidgetArea, dock);
        }
    }
}

/* ------------------------------------------------------- close, restart */

void MainWindow::closeForTermination()
{
    TUVO_TRACE_ENTRY;

    // Read by mayQuitLosingContacts: during termination no question is asked, and an open one
    // counts as answered.
    closingForTermination = true;
    // The close that asks goes on once the question is gone.
    if (quitQuestion) {
        // Ends the question's exec; the close that opened it then goes on and quits.
        quitQuestion->reject();
        return;
    }
    // No question open: an ordinary close, with closeEvent's stores.
    close();
}

bool MainWindow::mayQuitLosingContacts()
{
    TUVO_TRACE_ENTRY;

    // One text per contact from another program held only in memory.
    const QStringList unkept = ui->newContactWidget->externalContactsOnlyInMemory();
    if (unkept.isEmpty())
        return true;
    // Under termination the question is skipped and the loss is only logged below.
    if (!closingForTermination) {
        // %n is replaced by the number of contacts lost.
        QMessageBox box(QMessageBox::Warning, tr("Tuvo Warning"),
                        tr("%n contact(s) from other programs (WSJT-X, JTDX or fldigi) could not be stored in the "
                           "log, nor kept in a file beside it: they are lost if Tuvo quits now.",
                           nullptr, int(unkept.size()))
                            + QStringLiteral("<p>")
                            + tr("Keep Tuvo running, and they are stored as soon as the log can be written again.")
                            + QStringLiteral("</p>"),
                        QMessageBox::NoButton, this);
        // The contacts go in the details, one per line.
        box.setDetailedText(unkept.join(QLatin1Char('\n')));
        QPushButton *quit = box.addButton(tr("Quit Anyway"), QMessageBox::DestructiveRole);
        QPushButton *keep = box.addButton(tr("Keep Running"), QMessageBox::RejectRole);
        // Enter and Escape both keep the program running.
        box.setDefaultButton(keep);
        box.setEscapeButton(keep);
        // Exposed while the box is open, so closeForTermination can reject it.
        quitQuestion = &box;
        box.exec();
        quitQuestion = nullptr;
        // A termination signal that came meanwhile answers for the operator.
        if (box.clickedButton() != quit && !closingForTermination)
            return false;
    }
    // Every quit that loses contacts logs them.
    qCWarning(lcRuntime) << "Quitting with contacts from other programs that could not be kept:"
                         << unkept.join(QStringLiteral(", "));
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    TUVO_TRACE_ENTRY;

    // A contact still inside its merge window would be lost with the receiver.
    if (wsjtx)
        wsjtx->flushPendingContact();
    // The operator chose to keep running: the close is refused and the window stays.
    if (!mayQuitLosingContacts()) {
        event->ignore();
        return;
    }

    // The window's arrangement and every panel's state go into one write that does not wait
    // for another writer: a held log costs the close no wait, and what is not stored is no
    // change of the operator's, so it is a log line and not a box on the way out.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store([this] { return storeWindowState(); });
    // A refused store only logs; the close goes on.
    if (!outcome.stored)
        qCWarning(lcRuntime) << "The window's arrangement and panel states were not stored:" << outcome.reason();

    // The statistics window has no parent and would stay open otherwise.
    if (stats) {
        stats->close();
        stats->deleteLater();
        stats = nullptr;
    }

    // Only after the arrangement was stored with every dock still in it.
    const QList<QDockWidget *> docks = findChildren<QDockWidget *>();
    // Each dock is hidden only after its place was captured in the state.
    for (QDockWidget *dock : docks)
        dock->close();
    QMainWindow::closeEvent(event);
    // Accepted explicitly after the base handler.
    event->accept();
}

bool MainWindow::storeWindowState()
{
    TUVO_TRACE_ENTRY;

    // The extra band maps are stored for the next start only outside an activity: an
    // activity's layout profile carries its own.
    bool stored = true;
    // Classic, with no activity: the visible extra band maps are kept for the next start.
    if (ActivityProfilesManager::instance()->getCurProfile1().profile_name.isEmpty()) {
        const QList<std::pair<QString, QString>> bandmaps = getNonVfoBandmapsParams();
        // An empty list removes the key instead of writing an empty one.
        stored = bandmaps.isEmpty()
                     ? LogParam::removeMainWindowBandmapWidgets()
                     : LogParam::setMainWindowBandmapWidgets(MainLayoutProfilesManager::toDBStringList(bandmaps));
    } else {
        // Under an activity the Classic list is removed; the layout profile keeps the activity's
        // band maps.
        stored = LogParam::removeMainWindowBandmapWidgets();
    }
    QSet<QString> orphans;
    // Either failure fails the whole transaction.
    if (!stored || !removeOrphanBandmapSettings(orphans))
        return false;

    // Every panel that keeps state of its own saves it now, nested ones included. A band-map
    // window whose settings were just removed is closed for good: saving its zoom and scroll
    // now would bring back the rows the clean-up deleted.
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // ShutdownAwareWidget is not a QObject, so a dynamic_cast finds the panels that carry it.
        auto *aware = dynamic_cast<ShutdownAwareWidget *>(widget);
        if (!aware)
            continue;
        if (qobject_cast<BandmapWidget *>(widget) && orphans.contains(widget->objectName()))
            continue;
        // One panel failing fails the transaction, and closeEvent logs it.
        if (!aware->finalizeBeforeAppExit())
            return false;
    }
    // Geometry and dock state last, in the same write.
    return LogParam::setMainWindowGeometry(saveGeometry()) && LogParam::setMainWindowState(saveState(0));
}

bool MainWindow::removeOrphanBandmapSettings(QSet<QString> &orphans)
{
    TUVO_TRACE_ENTRY;

    // Every band-map id with stored settings starts as an orphan.
    const QStringList savedList = LogParam::getBandmapWidgetIds();
    orphans = QSet<QString>(savedList.cbegin(), savedList.cend());
    const QList<std::pair<QString, QString>> stored =
        MainLayoutProfilesManager::toPairStringList(LogParam::getMainWindowBandmapWidgets());
    // Minus the Classic list just written, every layout's band maps and the main band map: saved
    // A, B, C and main, Classic list A and a layout's B leave C.
    for (const auto &pair : stored)
        orphans.remove(pair.first);
    MainLayoutProfilesManager *layouts = MainLayoutProfilesManager::instance();
    const QStringList layoutNames = layouts->profileNameList();
    for (const QString &name : layoutNames) {
        const MainLayoutProfile layout = layouts->getProfile(name);
        for (const auto &pair : layout.addlbandmaps)
            orphans.remove(pair.first);
    }
    orphans.remove(ui->bandmapWidget->objectName());
    for (const QString &id : std::as_const(orphans)) {
        qCDebug(lcRuntime) << "Removing orphan configuration" << id;
        // The first failed removal fails the store.
        if (!LogParam::removeBandmapWidget(id))
            return false;
    }
    return true;
}

void MainWindow::showStartupAdiProblem(const QString &text)
{
    TUVO_TRACE_ENTRY;

    // An empty report opens no box.
    if (text.isEmpty())
        return;
    // The text comes from the file being recovered: shown as it is, never as markup.
    QMessageBox box(QMessageBox::Warning, tr("Startup ADI"), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MainWindow::showListenerError(const QString &link, const QString &error)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << link << error;

    // In the status bar, not in a box: another logging program holding the port is no reason to
    // stop the start, and the operator sees it there for as long as it lasts.
    auto *label = new QLabel(QStringLiteral("<b>%1</b>").arg(tr("%1 link: cannot listen").arg(link).toHtmlEscaped()),
                             this);
    // One label per failed link, on the right of the status bar for the whole session.
    label->setObjectName(QStringLiteral("listenerErrorLabel"));
    // The link's name and the system's error text in the tooltip.
    label->setToolTip(tr("Contacts from %1 cannot reach this log.").arg(link) + QLatin1Char('\n') + error);
    ui->statusBar->addPermanentWidget(label);
}

void MainWindow::showCredentialStoreUnreachable(const QString &storageKey, const QString &reason)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << storageKey << reason;

    // A feature asking for a password, a non-empty key, names it in the status bar for ten
    // seconds.
    if (!storageKey.isEmpty())
        ui->statusBar->showMessage(tr("The password for %1 cannot be read or stored: no credential store is available")
                                       .arg(storageKey),
                                   statusMessageMs);
    // The notice shows once per window; later calls give only the status line.
    if (credentialNoticeShown)
        return;
    credentialNoticeShown = true;
    // Not modal: the window and everything that needs no password go on working behind it.
    auto *notice = new QMessageBox(QMessageBox::Warning, tr("Tuvo Warning"),
                                   tr("<b>Passwords cannot be read or stored.</b><p>The system's credential store "
                                      "(a Secret Service such as GNOME Keyring or KWallet) is not available. Services, "
                                      "callbooks, the DX cluster and the chat that need a password will say so when "
                                      "they are used.<p>Detail: %1")
                                       .arg(reason.toHtmlEscaped()),
                                   QMessageBox::Ok, this);
    notice->setObjectName(QStringLiteral("credentialStoreNotice"));
    notice->setWindowModality(Qt::NonModal);
    // Deleted when the operator closes it.
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->show();
}

void MainWindow::showClublogUploadError(const QString &message)
{
    TUVO_TRACE_ENTRY;

    // Also written to the log, so the failure outlasts the box.
    qCInfo(lcRuntime).noquote() << QStringLiteral("Clublog RT Upload Error: ") + message;
    QMessageBox box(QMessageBox::Warning, tr("Clublog Immediately Upload Error"), message, QMessageBox::Ok, this);
    // Plain text: the service's message is never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MainWindow::checkNewVersion()
{
    TUVO_TRACE_ENTRY;

    // The callback receives the new version and the repository name and opens the update dialog
    // with them.
    ReleaseCheck::checkNewVersion(this, [this](const QString &newVersion, const QString &repoName) {
        showUpdateDialog(newVersion, repoName);
    });
}

void MainWindow::restartApplication()
{
    TUVO_TRACE_ENTRY;
    // The restart itself is left to whatever is connected to restartRequested; the database load
    // calls this.
    emit restartRequested();
}

/* ---------------------------------------------------------- contest menus */

void MainWindow::restoreContestMenuSeqnoType()
{
    TUVO_TRACE_ENTRY;

    // Each entry carries its stored value as data, 1 or 2.
    ui->actionSeqSingle->setData(1);
    ui->actionSeqPerBand->setData(2);
    // Parented to the menu; an action group is exclusive unless told otherwise.
    seqGroup = new QActionGroup(ui->menuSequence);
    seqGroup->addAction(ui->actionSeqSingle);
    seqGroup->addAction(ui->actionSeqPerBand);
    const int value = LogParam::getContestSeqnoType();
    // No entry matching the stored value leaves none ticked.
    for (QAction *action : seqGroup->actions()) {
        if (action->data().toInt() == value) {
            action->setChecked(true);
            break;
        }
    }
}

void MainWindow::restoreContestMenuDupeType()
{
    TUVO_TRACE_ENTRY;

    dupeGroup = new QActionGroup(ui->menuDupeCheck);
    const QList<QAction *> actions = {ui->actionDupeAllBands, ui->actionDupeEachBand, ui->actionDupeEachBandMode,
                                      ui->actionDupeNoCheck};
    // Values 1 to 4 in list order: all bands 1, each band 2, each band and mode 3, no check 4.
    for (int i = 0; i < actions.size(); ++i) {
        actions.at(i)->setData(i + 1);
        dupeGroup->addAction(actions.at(i));
    }
    const int value = LogParam::getContestDupeType();
    for (QAction *action : actions) {
        if (action->data().toInt() == value) {
            action->setChecked(true);
            break;
        }
    }
}

void MainWindow::restoreContestMenuLinkExchange()
{
    TUVO_TRACE_ENTRY;

    linkExchangeGroup = new QActionGroup(ui->menuLinkExchange);
    const int value = LogParam::getContestLinkExchangeType();
    // -1 stands for no link and is ticked when stored.
    ui->actionLinkExchangeNone->setData(-1);
    linkExchangeGroup->addAction(ui->actionLinkExchangeNone);
    ui->actionLinkExchangeNone->setChecked(value == -1);

    // The columns a received exchange can be linked to; each gets an entry titled by its field
    // name.
    const QList<int> linkable = {LogbookModel::COLUMN_AGE,  LogbookModel::COLUMN_CQZ,
                                 LogbookModel::COLUMN_ITUZ, LogbookModel::COLUMN_GRIDSQUARE,
                                 LogbookModel::COLUMN_NAME_INTL, LogbookModel::COLUMN_QTH_INTL,
                                 LogbookModel::COLUMN_RX_PWR, LogbookModel::COLUMN_STATE};
    QList<QAction *> actions;
    for (int columnId : linkable) {
        // Owned by the menu, holding its column id as data.
        auto *action = new QAction(LogbookModel::getFieldNameTranslation(columnId), ui->menuLinkExchange);
        action->setCheckable(true);
        action->setData(columnId);
        actions.append(action);
    }
    // In the operator's language: the titles are translated.
    std::sort(actions.begin(), actions.end(),
              [](const QAction *a, const QAction *b) { return a->text().localeAwareCompare(b->text()) < 0; });
    for (QAction *action : actions) {
        ui->menuLinkExchange->addAction(action);
        linkExchangeGroup->addAction(action);
        // The entry matching the stored column is ticked.
        if (action->data().toInt() == value)
            action->setChecked(true);
    }
    // The form learns the stored link at start; later choices reach it through
    // saveContestMenuLinkExchangeType.
    ui->newContactWidget->changeSRXStringLink(value);
}

bool MainWindow::storeMenuChoice(QActionGroup *group, const QString &what, const std::function<bool()> &write,
                                 const std::function<int()> &stored)
{
    // write runs inside one log transaction; true when it was stored.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(write);
    if (outcome.stored)
        return true;
    // The entry ticked is the one stored.
    const int value = stored();
    // The group already ticked the clicked entry; the stored one is ticked again with the group's
    // signals blocked.
    const QList<QAction *> actions = group->actions();
    for (QAction *entry : actions) {
        if (entry->data().toInt() == value) {
            const QSignalBlocker blocker(group);
            entry->setChecked(true);
        }
    }
    // Then the operator is told why.
    StoreRefusal::tell(this, what, outcome);
    return false;
}

void MainWindow::saveContestMenuSeqnoType(QAction *action)
{
    TUVO_TRACE_ENTRY;
    // Only stored: nothing else follows a serial-numbering choice.
    storeMenuChoice(seqGroup, tr("the contest serial numbering"),
                    [action] { return LogParam::setContestSeqnoType(action->data()); },
                    [] { return LogParam::getContestSeqnoType(); });
}

void MainWindow::saveContestMenuDupeType(QAction *action)
{
    TUVO_TRACE_ENTRY;
    if (!storeMenuChoice(dupeGroup, tr("the dupe check"),
                         [action] { return LogParam::setContestDupeType(action->data()); },
                         [] { return LogParam::getContestDupeType(); }))
        return;
    // The panels recompute dupes only after the choice is stored.
    emit dupeTypeChanged();
}

void MainWindow::saveContestMenuLinkExchangeType(QAction *action)
{
    TUVO_TRACE_ENTRY;
    if (!storeMenuChoice(linkExchangeGroup, tr("the linked exchange"),
                         [action] { return LogParam::setContestLinkExchangeType(action->data()); },
                         [] { return LogParam::getContestLinkExchangeType(); }))
        return;
    // The form follows only a stored choice.
    ui->newContactWidget->changeSRXStringLink(action->data().toInt());
}

QSOFilter MainWindow::createContestFilter(const QString &contestID, const QDateTime &date)
{
    QSOFilter filter;
    // Named by the contest id, a hyphen and the start time as yyyy/MM/dd hh:mm.
    filter.filterName = QStringLiteral("%1-%2").arg(contestID, date.toString(QStringLiteral("yyyy/MM/dd hh:mm")));
    filter.matchingType = 0;
    // The two rules compare the start time, written as yyyy-MM-ddTHH:mm:ss, and the contest id.
    filter.rules.append({LogbookModel::COLUMN_START_TIME, 4, date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))});
    filter.rules.append({LogbookModel::COLUMN_CONTEST_ID, 2, contestID});
    return filter;
}

void MainWindow::startContest(const QString &contestID, const QDateTime &date)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << contestID << date;

    // The contest's filter and its name, kept so that the end of the contest can offer to remove
    // the filter, are stored together without waiting for another writer. The contest goes on
    // without them when the log refuses them.
    const QSOFilter filter = createContestFilter(contestID, date);
    QSOFilterManager *filters = QSOFilterManager::instance();
    const LogWriteTransaction::Outcome outcome = filters->store(
        [filters, &filter] { return filters->writeFilter(filter) && LogParam::setContestFilter(filter.filterName); });
    if (outcome.stored) {
        // The filter list is refreshed before the new filter is chosen, so its name is in it.
        ui->logbookWidget->refreshUserFilter();
        ui->logbookWidget->setUserFilter(filter.filterName);
    } else {
        StoreRefusal::tell(this, tr("the contest's QSO filter %1").arg(filter.filterName), outcome);
    }
    // Contest mode starts whether or not the filter was stored.
    setContestMode(contestID);
}

void MainWindow::stopContest()
{
    TUVO_TRACE_ENTRY;

    // Empty when the contest's filter was never stored.
    const QString filterName = LogParam::getContestFilter();
    bool removeFilter = false;
    if (!filterName.isEmpty()) {
        QMessageBox box(QMessageBox::Question, tr("Contest"),
                        tr("Do you want to remove the Contest filter %1?").arg(filterName),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setTextFormat(Qt::PlainText);
        // Only Yes removes the filter; No or closing the box keeps it.
        removeFilter = box.exec() == QMessageBox::Yes;
    }

    // The kept filter shows the contest period, no later contact. One the operator removed
    // meanwhile (read back without rules) is not made again.
    QSOFilterManager *filters = QSOFilterManager::instance();
    QSOFilter closedFilter;
    if (!filterName.isEmpty() && !removeFilter) {
        closedFilter = filters->getFilter(filterName);
        // A filter still there with rules gets one more rule with the current UTC time as its end;
        // otherwise nothing is written for it.
        if (closedFilter.filterName == filterName && !closedFilter.rules.isEmpty())
            closedFilter.rules.append({LogbookModel::COLUMN_START_TIME, 5,
                                       QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))});
        else
            closedFilter = QSOFilter();
    }

    // The end of the contest is one change: its id, its date, its filter name, its serial
    // numbers and its filter removed or closed go together, or the contest goes on.
    const LogWriteTransaction::Outcome outcome = filters->store([&] {
        // && stops at the first refused write, failing the whole change.
        if (!(LogParam::setContestFilter(QString()) && LogParam::setContestId(QString())
              && LogParam::removeContestDupeDate() && LogParam::removeContestSeqnos()))
            return false;
        if (removeFilter)
            return filters->deleteFilter(filterName);
        // No filter to close counts as done.
        return closedFilter.filterName.isEmpty() || filters->writeFilter(closedFilter);
    });
    if (!outcome.stored) {
        StoreRefusal::tell(this, tr("the contest's end"), outcome);
        return;
    }
    // Only a removed filter changes the list of user filters.
    if (removeFilter)
        ui->logbookWidget->refreshUserFilter();
    setContestMode(QString());
    // The panels reset their dupe marks only after the end is stored.
    emit contestStopped();
}

void MainWindow::setContestMode(const QString &contestID)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << contestID;

    const bool running = !contestID.isEmpty();
    ui->actionContestStop->setEnabled(running);
    // Serial numbering cannot change while a contest runs.
    if (seqGroup)
        seqGroup->setEnabled(!running);
    contestLabel->setVisible(running);
    contestLabel->setTextFormat(Qt::RichText);
    // Id "TEST" shows as a bold "Contest: " followed by "TEST", escaped.
    contestLabel->setText(running ? QStringLiteral("<b>") + tr("Contest: ") + QStringLiteral("</b>") + escaped(contestID)
                                  : QString());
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
    // The table is re-selected after the dialog closes, whatever the dialog did.
    ui->logbookWidget->updateTable();
}

void MainWindow::exportLog()
{
    TUVO_TRACE_ENTRY;
    ExportDialog dialog(this);
    dialog.exec();
    // Re-selected after export as well.
    ui->logbookWidget->updateTable();
}

void MainWindow::QSOFilterSetting()
{
    TUVO_TRACE_ENTRY;
    QSOFilterDialog dialog(this);
    dialog.exec();
    ui->logbookWidget->refreshUserFilter();
    // The statistics refresh with the edited filters while their window still exists.
    if (stats)
        stats->refreshWidget();
}

void MainWindow::showStatistics()
{
    TUVO_TRACE_ENTRY;
    // Null after closeEvent: nothing to show.
    if (!stats)
        return;
    stats->show();
    stats->raise();
    stats->activateWindow();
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
    // Re-selected after the upload dialog closes.
    ui->logbookWidget->updateTable();
}

void MainWindow::showServiceDownloadQSL()
{
    TUVO_TRACE_ENTRY;
    DownloadQSLDialog dialog(this);
    dialog.exec();
    // Re-selected after the QSL download dialog closes.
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
    // After a load the program restarts through restartApplication.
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
    // Deleted when closed; its finished signal then gives the logbook its filters back.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Each condition picked narrows the logbook.
    connect(dialog, &AwardsDialog::awardConditionSelected, ui->logbookWidget, &LogbookWidget::filterCountryBand);
    connect(dialog, &QDialog::finished, ui->logbookWidget, &LogbookWidget::restoreFilters);
    dialog->show();
}

void MainWindow::startLotwDXCCCreditDownload()
{
    // No LoTW user name stored: nothing is downloaded.
    if (LotwBase::getUsername().isEmpty()) {
        QMessageBox::warning(this, tr("Tuvo Warning"),
                             tr("LoTW is not configured properly.<p>Please, use <b>Settings</b> dialog to configure it.</p>"),
                             QMessageBox::Ok);
        return;
    }

    QList<LotwOwnEntities::Choice> choices;
    QString error;
    // The entities come from the log's own contacts; on an error the download is not started.
    if (!LotwOwnEntities::load(&choices, &error)) {
        QMessageBox::critical(this, tr("Tuvo Error"),
                              tr("Cannot load local DXCC entities from the logbook: ") + error, QMessageBox::Ok);
        return;
    }

    QStringList labels;
    QHash<QString, QString> entityByLabel;
    // Labels are shown and the entity is looked up by label; a repeated label keeps the last
    // entity.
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
    // Not editable, with the first label preselected.
    const QString chosen = QInputDialog::getItem(
        this, tr("LoTW DXCC Credits"),
        tr("Select the local DXCC entity for which LoTW DXCC credits will be downloaded:"), labels, 0, false, &ok);
    // A cancelled choice does nothing.
    if (!ok)
        return;
    const QString entity = entityByLabel.value(chosen);

    // Freed by deleteLater in its complete, failed or cancel handler.
    auto *downloader = new LotwDXCCCreditDownloader(this);
    // A 0 to 0 range shows a busy bar until downloadStarted switches to 0 to 100.
    auto *progress = new QProgressDialog(QString(), tr("Cancel"), 0, 0, this);
    progress->setObjectName(QStringLiteral("lotwDXCCCreditProgress"));
    // Blocks input to this window only.
    progress->setWindowModality(Qt::WindowModal);
    progress->setAttribute(Qt::WA_DeleteOnClose, true);
    progress->setLabelText(tr("Downloading LoTW DXCC credits"));
    progress->show();

    // The progress dialog is the context: once it is gone, progress updates stop.
    connect(downloader, &LotwDXCCCreditDownloader::downloadProgress, progress,
            [progress](qulonglong value) { progress->setValue(static_cast<int>(value)); });
    connect(downloader, &LotwDXCCCreditDownloader::downloadStarted, progress, [progress] {
        progress->setLabelText(tr("Processing LoTW DXCC credits"));
        progress->setRange(0, 100);
    });
    // QPointer: the dialog may already be deleted when the result arrives.
    connect(downloader, &LotwDXCCCreditDownloader::downloadComplete, this,
            [this, downloader, progress = QPointer<QProgressDialog>(progress)](const QSLMergeStat &stats) {
                // done closes the dialog, and WA_DeleteOnClose deletes it.
                if (progress)
                    progress->done(QDialog::Accepted);
                // deleteLater, since the downloader is still emitting this signal.
                downloader->deleteLater();
                ui->logbookWidget->updateTable();
                // A modal summary of the merged QSL data.
                QSLImportStatDialog summary(stats, this);
                summary.setWindowTitle(tr("LoTW DXCC Credit Import Summary"));
                summary.exec();
            });
    connect(downloader, &LotwDXCCCreditDownloader::downloadFailed, this,
            [this, downloader, progress = QPointer<QProgressDialog>(progress)](const QString &message) {
                if (progress)
                    progress->done(QDialog::Accepted);
                // The service's words are shown as they are, never as markup.
                QMessageBox box(QMessageBox::Critical, tr("Tuvo Error"),
                                tr("LoTW DXCC credit import failed: ") + message, QMessageBox::Ok, this);
                box.setTextFormat(Qt::PlainText);
                box.exec();
                // Released after the box, from the event loop.
                downloader->deleteLater();
            });
    // A cancel closes the progress dialog for good, and the downloader is cut off before it is
    // aborted, so a failure the aborted request may still report shows no box.
    connect(progress, &QProgressDialog::canceled, downloader, [downloader, progress] {
        qCDebug(lcRuntime) << "Operation canceled";
        // Every connection of the downloader goes, complete and failed included.
        QObject::disconnect(downloader, nullptr, nullptr, nullptr);
        // Closing emits canceled once more.
        QObject::disconnect(progress, nullptr, downloader, nullptr);
        // Aborted only after it was cut off.
        downloader->abortDownload();
        downloader->deleteLater();
        // Closing deletes the progress dialog.
        progress->close();
    });

    // Starts the download for the chosen entity; results arrive through the signals above.
    downloader->downloadCredits(entity);
}

#include "moc_mainwindow.cpp"
