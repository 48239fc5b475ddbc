/*
 * The DX cluster panel. A DxClusterClient owns the connection and hands spots, WCY/WWV/To-All
 * reports, console lines and state changes to this widget through signals. processDxSpot enriches
 * each spot (band, mode group, DXCC data, club membership, dupe count, references read from the
 * comment) and emits it. It then applies the filters that reloadSetting cached, and adds the spot
 * to the table model, whose repaints a RepaintHolder paces. Filters, table layouts, servers and
 * menu choices live in LogParam: a refused write puts the control back to the stored value. A
 * band-by-continent trend grid is redrawn from TrendData, and the server list feeds a process-wide
 * credential descriptor list, guarded by a mutex, that the credential registry reads.
 */
#include "ui/dxwidget.h"
#include "ui_dxwidget.h"

#include <QAction>
#include <QActionGroup>
#include <QBrush>
#include <QColor>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/logwritetransaction.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/dxserverstring.h"
#include "data/dxspotcomment.h"
#include "data/stationprofile.h"
#include "link/externalcontactcheck.h"
#include "models/dxtablemodel.h"
#include "models/searchfilterproxymodel.h"
#include "models/toalltablemodel.h"
#include "models/wcytablemodel.h"
#include "models/wwvtablemodel.h"
#include "service/membershipqe.h"
#include "service/potaqe.h"
#include "ui/columnsettingsimpledialog.h"
#include "ui/component/repaintholder.h"
#include "ui/component/storerefusal.h"
#include "ui/component/viewstatestore.h"
#include "ui/deletehighlighteddxserverwhendelpressedeventfilter.h"
#include "ui/dxclustercredentials.h"
#include "ui/dxfilterdialog.h"
#include "ui/inputpassworddialog.h"
#include "ui/newcontactwidget.h"

TUVO_LOGGING_MODULE("tuvo.ui.dxwidget")

namespace {

// Function-local, so both exist before the registration below runs during static
// initialisation, whatever the order of the translation units.
QMutex &credentialMutex()
{
    static QMutex mutex;
    return mutex;
}

QList<CredentialDescriptor> &credentialList()
{
    static QList<CredentialDescriptor> list;
    return list;
}

// The registry is handed a function pointer rather than the list, so what it gets depends on when
// it calls that function.
const bool credentialsRegistered = [] {
    CredentialRegistry::instance()->add(&DxWidget::credentialDescriptors);
    return true;
}();

// All four filter patterns use this option, so a spot value that differs from a stored value only
// in letter case still matches.
constexpr QRegularExpression::PatternOptions caseless = QRegularExpression::CaseInsensitiveOption;

// An empty text never passes a filter, whatever its pattern would match.
bool containsMatch(const QRegularExpression &pattern, const QString &text)
{
    // match() searches anywhere in the text. Only alternatives wrapped in ^ and $, as the band
    // pattern builds them, demand a whole-value match; the stored mode and continent patterns do
    // not.
    return !text.isEmpty() && pattern.match(text).hasMatch();
}

// The trend grid's rows, top to bottom. A band missing here never appears in the trend, although
// its counts still take part in the colour scale.
const QStringList trendBandList{QStringLiteral("6m"),  QStringLiteral("10m"), QStringLiteral("12m"), QStringLiteral("15m"),
                                QStringLiteral("17m"), QStringLiteral("20m"), QStringLiteral("30m"), QStringLiteral("40m"),
                                QStringLiteral("60m"), QStringLiteral("80m"), QStringLiteral("160m")};

} // namespace

// The order matters. The models exist before the form's signals are connected, the filters are
// cached before any spot can arrive, and the stored header states are restored after the default
// hidden columns, so a stored layout wins.
DxWidget::DxWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::DxWidget)
    , m_trendBands(trendBandList)
{
    TUVO_TRACE_ENTRY;
    // Only names the flag so that it counts as used; the registration happened when the flag was
    // initialised.
    Q_UNUSED(credentialsRegistered);

    m_ui->setupUi(this);
    m_client = new DxClusterClient(this);
    m_client->setObjectName(QStringLiteral("clusterClient"));
    // The console runs for days: the oldest lines go.
    m_ui->log->setMaximumBlockCount(maxConsoleBlocks);

    setSearchStatus(false);
    // Red marks the panel as disconnected. connected() turns the text green, and
    // clusterDisconnected turns it red again unless a retry is pending.
    m_ui->serverSelect->setStyleSheet(QStringLiteral("QComboBox {color: red}"));

    m_wcyTableModel = new WCYTableModel(this);
    m_wwvTableModel = new WWVTableModel(this);
    m_toAllTableModel = new ToAllTableModel(this);
    m_wcyTableModel->setObjectName(QStringLiteral("wcyTableModel"));
    m_wwvTableModel->setObjectName(QStringLiteral("wwvTableModel"));
    m_toAllTableModel->setObjectName(QStringLiteral("toAllTableModel"));
    m_searchProxy = new SearchFilterProxyModel(this);
    m_searchProxy->setObjectName(QStringLiteral("searchProxy"));
    // The proxy is the parent, so the source model is deleted with the proxy.
    m_dxTableModel = new DxTableModel(m_searchProxy);
    m_dxTableModel->setObjectName(QStringLiteral("dxTableModel"));
    m_searchProxy->setSourceModel(m_dxTableModel);
    m_ui->dxTable->setModel(m_searchProxy);

    auto *separator = new QAction(this);
    separator->setSeparator(true);
    m_ui->dxTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_ui->dxTable->addActions({m_ui->actionFilter, m_ui->actionSearch, m_ui->actionDisplayedColumns,
                               m_ui->actionClear, separator, m_ui->actionKeepSpots});
    // These columns start hidden; restoreWidgetSetting replaces this when a header state is
    // stored.
    for (int column = DxTableModel::ColumnContinent; column <= DxTableModel::ColumnCountry; ++column)
        m_ui->dxTable->hideColumn(column);
    m_ui->dxTable->horizontalHeader()->setSectionsMovable(true);

    // The three report tables share the Columns and Clear actions, which act on whichever page is
    // current through tableOfPage.
    const QList<std::pair<QTableView *, QAbstractItemModel *>> reports{{m_ui->wcyTable, m_wcyTableModel},
                                                                       {m_ui->wwvTable, m_wwvTableModel},
                                                                       {m_ui->toAllTable, m_toAllTableModel}};
    for (const auto &[table, model] : reports) {
        table->setModel(model);
        table->setContextMenuPolicy(Qt::ActionsContextMenu);
        table->addActions({m_ui->actionDisplayedColumns, m_ui->actionClear});
        table->horizontalHeader()->setSectionsMovable(true);
    }

    // The columns follow Data::getContinentList. recalculateTrend relies on the same order when it
    // fills cells by column index.
    m_ui->trendTable->setRowCount(int(m_trendBands.size()));
    m_ui->trendTable->setColumnCount(int(Data::getContinentList().size()));
    m_ui->trendTable->setVerticalHeaderLabels(m_trendBands);
    m_ui->trendTable->setHorizontalHeaderLabels(Data::getContinentList());
    m_ui->trendTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_ui->trendTable->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    // The form's own connections; the models behind them exist from here on.
    connect(m_ui->dxTable, &QTableView::doubleClicked, this, &DxWidget::entryDoubleClicked);
    connect(m_ui->viewModeCombo, &QComboBox::currentIndexChanged, this, &DxWidget::viewModeChanged);
    connect(m_ui->searchCloseButton, &QPushButton::clicked, this, &DxWidget::setSearchClosed);
    connect(m_ui->searchEdit, &QLineEdit::textChanged, this, &DxWidget::setSearch);
    connect(m_ui->trendTable, &QTableWidget::cellDoubleClicked, this, &DxWidget::trendDoubleClicked);
    connect(m_ui->connectButton, &QPushButton::clicked, this, &DxWidget::toggleConnect);
    connect(m_ui->commandEdit, &QLineEdit::returnPressed, this, &DxWidget::send);
    connect(m_ui->serverSelect, &QComboBox::editTextChanged, this, &DxWidget::adjusteServerSelectSize);
    connect(m_ui->serverSelect, &QComboBox::currentIndexChanged, this, &DxWidget::serverSelectChanged);
    connect(m_ui->actionFilter, &QAction::triggered, this, &DxWidget::actionFilter);
    connect(m_ui->actionSearch, &QAction::triggered, this, &DxWidget::setSearchVisible);
    connect(m_ui->actionDisplayedColumns, &QAction::triggered, this, &DxWidget::displayedColumns);
    connect(m_ui->actionClear, &QAction::triggered, this, &DxWidget::actionClear);
    connect(m_ui->actionKeepSpots, &QAction::triggered, this, &DxWidget::actionKeepSpots);
    connect(m_ui->actionSpotQSO, &QAction::triggered, this, &DxWidget::actionCommandSpotQSO);
    connect(m_ui->actionShowHFStats, &QAction::triggered, this, &DxWidget::actionCommandShowHFStats);
    connect(m_ui->actionShowVHFStats, &QAction::triggered, this, &DxWidget::actionCommandShowVHFStats);
    connect(m_ui->actionShowWCY, &QAction::triggered, this, &DxWidget::actionCommandShowWCY);
    connect(m_ui->actionShowWWV, &QAction::triggered, this, &DxWidget::actionCommandShowWWV);
    connect(m_ui->actionDeleteServer, &QAction::triggered, this, &DxWidget::actionDeleteServer);
    connect(m_ui->actionForgetPassword, &QAction::triggered, this, &DxWidget::actionForgetPassword);
    // changed, not triggered: the stored tick set below connects at once.
    connect(m_ui->actionConnectOnStartup, &QAction::changed, this, &DxWidget::actionConnectOnStartup);
    // An application-wide shortcut needs a widget that carries its action.
    addAction(m_ui->actionSearch);

    reloadSetting();

    // Runs after currentIndexChanged is connected. Filling the combo emits it, but
    // serverSelectChanged does nothing while the client is neither open nor retrying.
    serverComboSetup();
    m_commandsMenu = new QMenu(this);
    m_commandsMenu->setObjectName(QStringLiteral("commandsMenu"));
    m_commandsMenu->addAction(m_ui->actionSpotQSO);
    m_commandsMenu->addSeparator();
    m_commandsMenu->addAction(m_ui->actionShowWCY);
    m_commandsMenu->addAction(m_ui->actionShowWWV);
    m_ui->commandButton->setMenu(m_commandsMenu);
    m_ui->commandButton->setDefaultAction(m_ui->actionSpotQSO);
    // Stays disabled until the client signals that commands are available, and again after every
    // disconnect.
    m_ui->commandButton->setEnabled(false);

    auto *panelMenu = new QMenu(this);
    panelMenu->setObjectName(QStringLiteral("panelMenu"));
    panelMenu->addAction(m_ui->actionDeleteServer);
    panelMenu->addAction(m_ui->actionForgetPassword);
    panelMenu->addSeparator();
    panelMenu->addAction(m_ui->actionConnectOnStartup);
    // Must come first: it creates m_continentMenu, which the next line adds.
    buildTrendMenu();
    panelMenu->addMenu(m_continentMenu);
    m_ui->menuButton->setMenu(panelMenu);

    // The connection's events; the retry goes to the server the combo box names then.
    connect(m_client, &DxClusterClient::reconnectDue, this, &DxWidget::connectCluster);
    connect(m_client, &DxClusterClient::connected, this, &DxWidget::connected);
    connect(m_client, &DxClusterClient::disconnected, this, &DxWidget::clusterDisconnected);
    connect(m_client, &DxClusterClient::connectionFailed, this, &DxWidget::reportConnectionFailure);
    connect(m_client, &DxClusterClient::clusterRecognised, this, &DxWidget::updateCommandsMenu);
    // The button is the context object, so this lambda is dropped if the button goes first.
    connect(m_client, &DxClusterClient::commandsAvailable, m_ui->commandButton, [this] {
        m_ui->commandButton->setEnabled(true);
    });
    connect(m_client, &DxClusterClient::passwordSent, this, &DxWidget::activateCurrPasswordIcon);
    // No parent is given, so the warning is not tied to the panel's window.
    connect(m_client, &DxClusterClient::callsignRejected, this, [] {
        QMessageBox::warning(nullptr, tr("DXC Server Error"), tr("An invalid callsign"), QMessageBox::Ok);
    });
    connect(m_client, &DxClusterClient::passwordRejected, this, [] {
        QMessageBox::warning(nullptr, tr("DX Cluster Password"), tr("Invalid Password"), QMessageBox::Ok);
    });
    connect(m_client, &DxClusterClient::consoleLines, this, &DxWidget::showConsoleLines);
    connect(m_client, &DxClusterClient::spotReceived, this, &DxWidget::processDxSpot);
    connect(m_client, &DxClusterClient::wcyReceived, this, &DxWidget::addWCYSpot);
    connect(m_client, &DxClusterClient::wwvReceived, this, &DxWidget::addWWVSpot);
    connect(m_client, &DxClusterClient::toAllReceived, this, &DxWidget::addToAllSpot);
    // The lambda captures this; the destructor clears the prompt, so the client never calls back
    // into a destroyed panel.
    m_client->setPasswordPrompt([this](const QString &peerName, quint16 peerPort, const QString &user) {
        return askPassword(peerName, peerPort, user);
    });

    // Painting the shown rows costs several times the enrichment of a spot: at skimmer rates
    // the panel would spend its time repainting rows that move on before anyone reads them.
    m_spotRepaints = new RepaintHolder(m_ui->dxTable, spotRepaintIntervalMs, spotsPaintedAtOnce, this);

    // Comes after the default hidden columns and the models, so a stored layout replaces the
    // defaults.
    restoreWidgetSetting();

    // When the stored value differs from the action's current tick, the change also runs
    // actionConnectOnStartup, which stores the value again before connecting.
    m_ui->actionConnectOnStartup->setChecked(getAutoconnectServer());
    // actionKeepSpots listens to triggered, which setChecked does not emit, so nothing is written
    // back here.
    m_ui->actionKeepSpots->setChecked(getKeepQSOs());
    // Uses the restored layout, so text in hidden columns does not make a row match the search.
    m_searchProxy->setSearchSkippedCols(hiddenDxTableColumns());
}

DxWidget::~DxWidget()
{
    // Passes false so that the client does not schedule another attempt for a panel that is going
    // away.
    disconnectCluster(false);
    // The client outlives the form by a moment: nothing of it reaches the panel any more.
    m_client->disconnect(this);
    m_client->setPasswordPrompt({});
    // The form's widgets are owned by the panel; only the generated Ui object is deleted here.
    delete m_ui;
    m_ui = nullptr;
}

bool DxWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;

    // The && chain stops at the first refused write. Later states are then not written, and the
    // caller sees false.
    return saveWidgetSetting();
}

QList<CredentialDescriptor> DxWidget::credentialDescriptors()
{
    // Hands out a copy under the mutex, so a concurrent setCredentialDescriptors never yields a
    // half-replaced list.
    QMutexLocker locker(&credentialMutex());
    return credentialList();
}

void DxWidget::setCredentialDescriptors(const QList<CredentialDescriptor> &descriptors)
{
    QMutexLocker locker(&credentialMutex());
    // Replaces the whole list at once. A server missing from descriptors drops out of what the
    // registry sees from the next call on.
    credentialList() = descriptors;
}

// ---- Spots

void DxWidget::processDxSpot(const QString &spotter, const QString &freq, const QString &call,
                             const QString &comment, const QDateTime &dateTime)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << spotter << freq << call << comment << dateTime;

    // A spot names stations: a text that cannot be a callsign (thousands of characters,
    // control characters) is junk of the connection, refused as an external contact's is. It
    // is neither listed nor put on the band map nor announced.
    const auto hasControlCharacter = [](const QString &text) {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
    };
    if (!ExternalContactCheck::isPlausibleCallsign(call) || spotter.size() > ExternalContactCheck::maxCallsignLength
        || hasControlCharacter(spotter)) {
        qCWarning(lcRuntime) << "Spot refused: no callsign of" << call.size() << "and" << spotter.size() << "characters";
        return;
    }

    DxSpot spot;
    // A spot without a valid time gets the current UTC time, so the table can still sort and
    // de-duplicate it.
    spot.dateTime = dateTime.isValid() ? dateTime : QDateTime::currentDateTimeUtc();
    spot.callsign = call;
    bool isNumber = false;
    // The cluster sends kHz and DxSpot holds MHz: "14025.0" gives 14.025. Text that is not a
    // number gives 0.0, whose band is whatever freq2Band returns for zero.
    const double freqKHz = freq.toDouble(&isNumber);
    spot.freq = isNumber ? freqKHz / 1000.0 : 0.0;
    spot.band = BandPlan::freq2Band(spot.freq).name;
    spot.spotter = spotter;
    spot.comment = comment.trimmed();

    // The comment wins, so "FT8" in a comment overrides the band plan's segment. The frequency
    // decides only when the comment names no mode.
    spot.bandPlanMode = modeGroupFromComment(spot.comment);
    if (spot.bandPlanMode == BandPlan::BAND_MODE_UNKNOWN)
        spot.bandPlanMode = BandPlan::freq2BandMode(spot.freq);
    // A generic phone mode becomes a sideband: 14.2 MHz gives USB and 7.1 MHz gives LSB. Exactly
    // 10.0 MHz counts as USB.
    if (spot.bandPlanMode == BandPlan::BAND_MODE_PHONE)
        spot.bandPlanMode = spot.freq >= 10.0 ? BandPlan::BAND_MODE_USB : BandPlan::BAND_MODE_LSB;
    // Derived from the final mode, so the filter and the dupe count see the group of the sideband
    // chosen above.
    spot.modeGroupString = BandPlan::bandMode2BandModeGroupString(spot.bandPlanMode);

    Data *data = Data::instance();
    spot.dxcc = data->lookupDxcc(spot.callsign);
    spot.dxcc_spotter = data->lookupDxcc(spot.spotter);
    spot.status = data->dxccStatus(spot.dxcc.dxcc, spot.band, spot.modeGroupString);
    spot.dxMemberList = MembershipQE::instance()->query(spot.callsign);
    // Any non-zero count keeps the spot out of the table in spotPassesFilters, though listeners of
    // newSpot still get it.
    spot.dupeCount = Data::countDupe(spot.callsign, spot.band, spot.modeGroupString);

    // Runs after the DXCC lookup because potaRefFromComment reads spot.dxcc. splitFreqFromComment
    // runs last, after the references have been read from the comment.
    wwffRefFromComment(spot);
    potaRefFromComment(spot);
    sotaRefFromComment(spot);
    iotaRefFromComment(spot);
    splitFreqFromComment(spot);

    // Emitted before the filters: listeners get every plausible spot, while newFilteredSpot below
    // carries only those that pass and that the model takes.
    emit newSpot(spot);

    if (!spotPassesFilters(spot))
        return;
    // Only when addEntry returns true is the held repaint told of a change and the filtered spot
    // announced. The de-duplication values are handed over as short seconds and double kHz.
    if (m_dxTableModel->addEntry(spot, m_deduplicateSpots, short(m_dedupTimeSec), double(m_dedupFreqKHz))) {
        m_spotRepaints->changed();
        emit newFilteredSpot(spot);
    }
}

bool DxWidget::spotRepaintsHeld() const
{
    return m_spotRepaints->holding();
}

// The checks run cheapest first, and each one can reject the spot on its own. An empty mode group,
// continent or band fails through containsMatch, whatever the pattern holds.
bool DxWidget::spotPassesFilters(const DxSpot &spot) const
{
    if (!containsMatch(m_modeRegExp, spot.modeGroupString))
        return false;
    if (!containsMatch(m_contRegExp, spot.dxcc.cont))
        return false;
    if (!containsMatch(m_spotterContRegExp, spot.dxcc_spotter.cont))
        return false;
    if (!containsMatch(m_bandRegExp, spot.band))
        return false;
    // A spot passes only when its status bit is among those ticked in the filter dialog.
    if ((m_dxccStatusFilter & uint(spot.status)) == 0)
        return false;
    // An empty member filter lets every spot through. When the dialog's Member box is ticked with
    // no club, the set holds only the dialog's placeholder, so a spot passes only if its member
    // set contains that name.
    if (!m_dxMemberFilter.isEmpty() && !spot.memberList2Set().intersects(m_dxMemberFilter))
        return false;
    return spot.dupeCount == 0;
}

BandPlan::BandPlanMode DxWidget::modeGroupFromComment(const QString &comment) const
{
    return DxSpotComment::modeGroup(comment);
}

// A thin wrapper: found reports through the reference whether DxSpotComment saw the reference in
// the comment.
QString DxWidget::refFromComment(const QString &comment, bool &found, const QRegularExpression &pattern,
                                 const QString &refName, int digits) const
{
    return DxSpotComment::reference(comment, found, pattern, refName, digits);
}

void DxWidget::wwffRefFromComment(DxSpot &spot) const
{
    DxSpotComment::readWwff(spot);
}

void DxWidget::potaRefFromComment(DxSpot &spot) const
{
    // The entity flag is passed only for a known entity; for DXCC 0 an empty string goes in.
    DxSpotComment::readPota(spot, spot.dxcc.dxcc == 0 ? QString() : Data::instance()->dxccFlag(spot.dxcc.dxcc));
    // Asking PotaQE is skipped when the entity is unknown or the comment already named a park.
    if (spot.dxcc.dxcc == 0 || spot.containsPOTA)
        return;

    // The activator is looked up by callsign and spot frequency. An empty reference means no
    // current activation matched.
    const POTASpot activator = PotaQE::instance()->findReferenceId(Callsign(spot.callsign), spot.freq);
    if (activator.reference.isEmpty())
        return;
    spot.potaRef = activator.reference;
    spot.containsPOTA = true;
    // The note is appended to the shown comment, so the table tells a reference found by lookup
    // from one the spotter wrote.
    spot.comment += QStringLiteral(" [+] POTA ") + activator.reference;
    qCDebug(lcRuntime) << "Found POTA" << spot.callsign << activator.reference;
}

void DxWidget::sotaRefFromComment(DxSpot &spot) const
{
    DxSpotComment::readSota(spot);
}

void DxWidget::iotaRefFromComment(DxSpot &spot) const
{
    DxSpotComment::readIota(spot);
}

void DxWidget::splitFreqFromComment(DxSpot &spot) const
{
    DxSpotComment::readSplit(spot);
}

// ---- Filters

void DxWidget::reloadSetting()
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "reloadSetting";

    m_modeRegExp = QRegularExpression(modeFilterRegExp(), caseless);
    m_contRegExp = QRegularExpression(contFilterRegExp(), caseless);
    m_spotterContRegExp = QRegularExpression(spotterContFilterRegExp(), caseless);
    m_bandRegExp = QRegularExpression(bandFilterRegExp(), caseless);
    m_dxccStatusFilter = dxccStatusFilterValue();
    m_deduplicateSpots = spotDedupValue();
    m_dedupTimeSec = getDedupTimeValue();
    m_dedupFreqKHz = getDedupFreqValue();
    const QStringList members = dxMemberList();
    m_dxMemberFilter = QSet<QString>(members.cbegin(), members.cend());
    // Counted here because isFilterEnabled compares it with the number of bands in the band
    // pattern.
    m_enabledBandCount = int(BandPlan::bandsList(false, true).size());

    m_ui->filteredLabel->setVisible(isFilterEnabled());
}

bool DxWidget::isFilterEnabled() const
{
    // Each ticked value adds one "|" after the leading word, so "NOTHING|AF|AN|AS|EU|NA|OC|SA" has
    // seven. The label is hidden only when all continents, mode groups and enabled bands are
    // ticked, no club is chosen, and the status value equals the compared one.
    return !(m_dxccStatusFilter == 63 && m_contRegExp.pattern().count(QLatin1Char('|')) == 7
             && m_dxMemberFilter.isEmpty() && m_spotterContRegExp.pattern().count(QLatin1Char('|')) == 7
             && m_modeRegExp.pattern().count(QLatin1Char('|')) == 4
             && m_bandRegExp.pattern().count(QLatin1Char('|')) == m_enabledBandCount);
}

QString DxWidget::modeFilterRegExp() const
{
    return LogParam::getDXCFilterDXModeRegExp();
}

QString DxWidget::contFilterRegExp() const
{
    return LogParam::getDXCFilterDXContRegExp();
}

QString DxWidget::spotterContFilterRegExp() const
{
    return LogParam::getDXCFilterSpotterContRegExp();
}

QString DxWidget::bandFilterRegExp() const
{
    // Built from the enabled bands minus the excluded ones. With 40m and 20m enabled and "20m"
    // excluded, the result is "NOTHING|^(?:40m)$". An excluded name that is no longer an enabled
    // band has no effect.
    const QStringList excluded = LogParam::getDXCFilterExcludedBands();
    QString pattern = QStringLiteral("NOTHING");
    const QList<Band> bands = BandPlan::bandsList(false, true);
    for (const Band &band : bands) {
        if (!excluded.contains(band.name))
            pattern += QStringLiteral("|^(?:") + QRegularExpression::escape(band.name) + QStringLiteral(")$");
    }
    return pattern;
}

uint DxWidget::dxccStatusFilterValue() const
{
    return LogParam::getDXCFilterDXDxccStatus();
}

bool DxWidget::spotDedupValue() const
{
    return LogParam::getDXCFilterDedup();
}

int DxWidget::getDedupTimeValue() const
{
    // Passes 3, as the filter dialog does, so the panel and the dialog read the setting the same
    // way.
    return LogParam::getDXCFilterDedupTime(3);
}

int DxWidget::getDedupFreqValue() const
{
    // Passes 5, as the filter dialog does.
    return LogParam::getDXCFilterDedupFreq(5);
}

QStringList DxWidget::dxMemberList() const
{
    return LogParam::getDXCFilterDXMemberLists();
}

bool DxWidget::getKeepQSOs() const
{
    return LogParam::getDXCKeepQSOs();
}

bool DxWidget::saveKeepQSOs(bool keep)
{
    // On a refused write the caller puts the tick back to the stored value.
    return storeChoice(tr("Keep Spots"), [keep] { return LogParam::setDXCKeepQSOs(keep); });
}

bool DxWidget::storeChoice(const QString &what, const std::function<bool()> &write)
{
    // Runs write inside LogWriteTransaction::store. If the outcome is not stored, the user is told
    // what could not be saved; the caller decides how to restore the control.
    const LogWriteTransaction::Outcome outcome = LogWriteTransaction::store(write);
    if (!outcome.stored)
        StoreRefusal::tell(this, what, outcome);
    return outcome.stored;
}

void DxWidget::actionKeepSpots()
{
    TUVO_TRACE_ENTRY;

    // By the time triggered arrives the tick has already moved, so the new state is what is
    // stored.
    if (saveKeepQSOs(m_ui->actionKeepSpots->isChecked()))
        return;
    // Blocks the action's signals while the tick goes back to the stored value.
    const QSignalBlocker blocker(m_ui->actionKeepSpots);
    m_ui->actionKeepSpots->setChecked(getKeepQSOs());
}

void DxWidget::actionFilter()
{
    TUVO_TRACE_ENTRY;

    // No parent: the dialog stands on its own over whichever window holds the dock.
    DxFilterDialog dialog;
    // Only OK writes the filter, so only then are the cached filters read again.
    if (dialog.exec() == QDialog::Accepted)
        reloadSetting();
}

void DxWidget::actionClear()
{
    TUVO_TRACE_ENTRY;

    // The page index is the combo's view-mode index, shared with tableOfPage and viewModeChanged.
    const int page = m_ui->stack->currentIndex();
    switch (page) {
    case SpotPage: m_dxTableModel->clear(); break;
    case WCYPage: m_wcyTableModel->clear(); break;
    case WWVPage: m_wwvTableModel->clear(); break;
    case ToAllPage: m_toAllTableModel->clear(); break;
    default: return;   // the console and the trend stay
    }
    // Reached only for the four table pages, whose tableOfPage is never null, so the repaint
    // always has a table.
    tableOfPage(page)->repaint();
}

void DxWidget::refreshStatusColors()
{
    qCDebug(lcParams) << "refreshStatusColors";

    m_dxTableModel->refreshStatusColors();
}

// ---- Table, search and columns

QList<int> DxWidget::hiddenDxTableColumns() const
{
    // The indexes are the model's logical columns. The proxy skips these columns, so text that
    // cannot be seen does not make a row match.
    QList<int> hidden;
    for (int column = 0; column < m_dxTableModel->columnCount(); ++column) {
        if (m_ui->dxTable->isColumnHidden(column))
            hidden << column;
    }
    return hidden;
}

void DxWidget::setSearch(const QString &text)
{
    TUVO_TRACE_ENTRY;

    m_searchProxy->setSearchString(text);
}

void DxWidget::setSearchStatus(bool visible)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << visible;

    // Hiding the field also clears it, which through textChanged resets the proxy to no search.
    m_ui->searchEdit->setVisible(visible);
    m_ui->searchCloseButton->setVisible(visible);
    m_ui->searchEdit->setFocus();
    // Opening the search pre-fills it with the callsign being entered, when a contact widget is
    // registered.
    m_ui->searchEdit->setText(visible && m_contactWidget ? m_contactWidget->getCallsign() : QString());
}

void DxWidget::setSearchVisible()
{
    TUVO_TRACE_ENTRY;

    // Toggles: a hidden field opens and a shown one closes.
    setSearchStatus(m_ui->searchEdit->isHidden());
}

void DxWidget::setSearchClosed()
{
    TUVO_TRACE_ENTRY;

    setSearchStatus(false);
}

void DxWidget::registerContactWidget(const NewContactWidget *contactWidget)
{
    qCDebug(lcParams) << contactWidget;

    // Not owned, and it may stay null; the search then opens empty.
    m_contactWidget = contactWidget;
}

void DxWidget::viewModeChanged(int index)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index;

    // Setting the combo to the index it already has emits nothing, so there is no loop. When
    // sendCommand changes the combo, this slot follows through currentIndexChanged and moves the
    // stack.
    m_ui->stack->setCurrentIndex(index);
    m_ui->viewModeCombo->setCurrentIndex(index);
}

void DxWidget::entryDoubleClicked(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    // The view shows proxy rows, so the row must be mapped back to the model before the spot is
    // fetched. An index that does not map is ignored.
    const QModelIndex source = m_searchProxy->mapToSource(index);
    if (source.isValid())
        emit tuneDx(m_dxTableModel->getSpot(source.row()));
}

QTableView *DxWidget::tableOfPage(int page) const
{
    switch (page) {
    case SpotPage: return m_ui->dxTable;
    case WCYPage: return m_ui->wcyTable;
    case WWVPage: return m_ui->wwvTable;
    case ToAllPage: return m_ui->toAllTable;
    default: return nullptr;
    }
}

void DxWidget::displayedColumns()
{
    TUVO_TRACE_ENTRY;

    QTableView *table = tableOfPage(m_ui->stack->currentIndex());
    if (!table)
        return;
    // Modal. The dialog changes the view's column visibility directly, which is why the layout is
    // stored afterwards whatever the answer.
    ColumnSettingSimpleDialog dialog(table, this);
    dialog.exec();
    // A refused store is handled by ViewStateStore and does not undo the columns now shown.
    ViewStateStore::store(QStringLiteral("DX panel columns"), [this] { return saveWidgetSetting(); });
    // Only the spot table feeds the search proxy, so only its hidden columns matter there.
    if (table == m_ui->dxTable)
        m_searchProxy->setSearchSkippedCols(hiddenDxTableColumns());
}

bool DxWidget::saveWidgetSetting()
{
    TUVO_TRACE_ENTRY;

    // Header states are opaque bytes that restoreWidgetSetting hands back to the same headers. The
    // console font size is stored as points.
    return LogParam::setDXCDXTableState(m_ui->dxTable->horizontalHeader()->saveState())
           && LogParam::setDXCWCYTableState(m_ui->wcyTable->horizontalHeader()->saveState())
           && LogParam::setDXCWWVTableState(m_ui->wwvTable->horizontalHeader()->saveState())
           && LogParam::setDXCToAllTableState(m_ui->toAllTable->horizontalHeader()->saveState())
           && LogParam::setDXCConsoleFontSize(m_ui->log->font().pointSize());
}

void DxWidget::restoreWidgetSetting()
{
    TUVO_TRACE_ENTRY;

    const QList<std::pair<QTableView *, QByteArray>> states{{m_ui->dxTable, LogParam::getDXCDXTableState()},
                                                             {m_ui->wcyTable, LogParam::getDXCWCYTableState()},
                                                             {m_ui->wwvTable, LogParam::getDXCWWVTableState()},
                                                             {m_ui->toAllTable, LogParam::getDXCToAllTableState()}};
    for (const auto &[table, state] : states) {
        // An empty state, as before anything was saved, keeps the constructor's defaults.
        if (!state.isEmpty())
            table->horizontalHeader()->restoreState(state);
    }

    // The console always uses the system fixed-width font. A stored size above zero replaces its
    // point size; zero or less keeps the system size.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const int fontSize = LogParam::getDXCConsoleFontSize();
    if (fontSize > 0)
        font.setPointSize(fontSize);
    m_ui->log->setFont(font);
}

// ---- Trend

void DxWidget::buildTrendMenu()
{
    // "Auto" and one entry per continent, in the panel menu.
    m_continentMenu = new QMenu(tr("My Continent"), this);
    m_continentMenu->setObjectName(QStringLiteral("continentMenu"));
    m_continentGroup = new QActionGroup(this);
    m_continentGroup->setExclusive(true);
    // An empty stored value means Auto, so no continent entry gets ticked below and Auto stays
    // ticked.
    const QString stored = LogParam::getDXCTrendContinent(QString());

    QAction *autoAction = m_continentMenu->addAction(tr("Auto"));
    autoAction->setObjectName(QStringLiteral("actionContinentAuto"));
    autoAction->setCheckable(true);
    // Ticked before the loop, so Auto is the fallback when the stored continent matches no entry.
    autoAction->setChecked(true);
    m_continentGroup->addAction(autoAction);
    connect(autoAction, &QAction::triggered, this, [this] { setTrendContinent(QString()); });

    for (const QString &continent : Data::getContinentList()) {
        QAction *action = m_continentMenu->addAction(continent);
        action->setObjectName(QStringLiteral("actionContinent") + continent);
        action->setCheckable(true);
        // In the group first: the group unticks "Auto" only for an entry it already holds.
        m_continentGroup->addAction(action);
        action->setChecked(continent == stored);
        connect(action, &QAction::triggered, this, [this, continent] { setTrendContinent(continent); });
    }
}

void DxWidget::setTrendContinent(const QString &continent)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << continent;

    // Auto removes the stored value rather than storing an empty one, so trendContinent falls back
    // to the profile's continent.
    const bool stored = storeChoice(tr("My Continent"), [&continent] {
        return continent.isEmpty() ? LogParam::removeDXCTrendContinent() : LogParam::setDXCTrendContinent(continent);
    });
    // Not stored: the entry ticked is the stored one, and the trend stays.
    const QString shown = stored ? continent : LogParam::getDXCTrendContinent(QString());
    // Entries are found by the object names that buildTrendMenu gave them.
    const QString objectName = QStringLiteral("actionContinent") + (shown.isEmpty() ? QStringLiteral("Auto") : shown);
    const QList<QAction *> actions = m_continentGroup->actions();
    for (QAction *action : actions) {
        if (action->objectName() == objectName)
            action->setChecked(true);
    }
    if (stored)
        recalculateTrend();
}

QString DxWidget::trendContinent() const
{
    // A stored continent wins; otherwise the continent of the current station profile's callsign
    // is used.
    const QString stored = LogParam::getDXCTrendContinent(QString());
    if (!stored.isEmpty())
        return stored;
    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();
    return Data::instance()->lookupDxcc(profile.callsign).cont;
}

void DxWidget::setDxTrend(const TrendData &trend)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "setDxTrend" << trend.size();

    // Kept whole, so that choosing another continent can redraw without new data.
    m_trendData = trend;
    recalculateTrend();
}

void DxWidget::recalculateTrend()
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "recalculateTrend";

    // The continent whose traffic the grid shows; it also decides the corner label and whether the
    // arrows are trusted.
    const QString continent = trendContinent();
    const QString cornerText = continent + QStringLiteral(" →");
    bool continentChanged = false;
    // Created once, as a child over the corner of the table headers, with the header sizes at that
    // moment.
    if (!m_trendCornerLabel) {
        m_trendCornerLabel = new QLabel(cornerText, m_ui->trendTable);
        m_trendCornerLabel->setObjectName(QStringLiteral("trendCornerLabel"));
        // The continent comes from the country list as downloaded.
        m_trendCornerLabel->setTextFormat(Qt::PlainText);
        m_trendCornerLabel->setAlignment(Qt::AlignCenter);
        m_trendCornerLabel->setGeometry(0, 0, m_ui->trendTable->verticalHeader()->width(),
                                        m_ui->trendTable->horizontalHeader()->height());
        m_trendCornerLabel->show();
    } else {
        // Going from "EU →" to "NA" sets this, and this pass shows no arrows because the previous
        // counts belonged to another continent.
        continentChanged = !m_trendCornerLabel->text().contains(continent);
        m_trendCornerLabel->setText(cornerText);
    }

    m_ui->trendTable->clearContents();

    // Starts from the spots from our continent, keyed by destination continent and band.
    m_currentTrend = m_trendData.value(continent);
    for (auto other = m_trendData.cbegin(); other != m_trendData.cend(); ++other) {
        if (other.key() == continent)
            continue;
        const QHash<QString, int> towardsUs = other->value(continent);
        for (auto band = towardsUs.cbegin(); band != towardsUs.cend(); ++band)
            m_currentTrend[other.key()][band.key()] += band.value();
    }

    // The maximum covers every band in the data, including bands without a row, so those can dim
    // the colours.
    int maximum = 0;
    for (const QHash<QString, int> &bands : std::as_const(m_currentTrend)) {
        for (int count : bands)
            maximum = qMax(maximum, count);
    }

    const QStringList &continents = Data::getContinentList();
    for (int row = 0; row < m_trendBands.size(); ++row) {
        const QString &band = m_trendBands.at(row);
        for (int column = 0; column < continents.size(); ++column) {
            const QString &toContinent = continents.at(column);
            const int count = m_currentTrend.value(toContinent).value(band);
            const int previous = m_previousTrend.value(toContinent).value(band);

            QString text = count == 0 ? QString() : QString::number(count);
            // Arrows need an earlier drawing with the same continent. A count of 12 after 9 gives
            // "12 (↗)", and 0 after 3 gives " (↘)" with no number.
            if (!m_previousTrend.isEmpty() && !continentChanged) {
                if (count - previous > 0)
                    text += QStringLiteral(" (↗)");
                else if (count - previous < 0)
                    text += QStringLiteral(" (↘)");
            }

            QColor background(0, 0, 0, 0);
            if (maximum > 0) {
                // Logarithmic red on full green. Count 0 gives red 0, the maximum gives 255
                // (yellow), and with a maximum of 99 a count of 9 gives 255·ln10/ln100 = 127. Zero
                // counts are fully transparent.
                const int red = int(255.0 * std::log(count + 1.0) / std::log(maximum + 1.0));
                background = QColor(red, 255, 0, count > 0 ? 255 : 0);
            }

            auto *item = new QTableWidgetItem(text);
            item->setBackground(background);
            // Black text keeps the numbers readable on any of these backgrounds.
            item->setForeground(QColor(Qt::black));
            item->setTextAlignment(Qt::AlignCenter);
            m_ui->trendTable->setItem(row, column, item);
        }
    }

    // Kept for the arrows of the next drawing.
    m_previousTrend = m_currentTrend;
}

void DxWidget::trendDoubleClicked(int row, int column)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row << column;

    // Rows match m_trendBands, so the emitted name is that row's band.
    if (row >= 0 && row < m_trendBands.size())
        emit tuneBand(m_trendBands.at(row));
}

void DxWidget::setTunedFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq)
{
    qCDebug(lcParams) << "setTunedFrequency" << vfoid << vfoFreq << ritFreq << xitFreq;

    // Changes on the second VFO do not move the highlight.
    if (vfoid == VFO2)
        return;

    // The highlighted row is found by the band name of xitFreq. A frequency outside every trend
    // band leaves all rows plain.
    const QString band = BandPlan::freq2Band(xitFreq).name;
    QTableWidgetItem *firstColumn = m_ui->trendTable->horizontalHeaderItem(0);
    // The plain brush is taken from the first column header, so rows that are not highlighted look
    // like the other headers. Without that item a default brush is used.
    const QBrush plain = firstColumn ? firstColumn->background() : QBrush();
    for (int row = 0; row < m_ui->trendTable->rowCount(); ++row) {
        QTableWidgetItem *header = m_ui->trendTable->verticalHeaderItem(row);
        if (header)
            header->setBackground(header->text() == band ? QBrush(Qt::darkGray) : plain);
    }
}

// ---- Connection

void DxWidget::setReconnectInterval(int intervalMs)
{
    m_client->setReconnectInterval(intervalMs);
}

void DxWidget::serverComboSetup()
{
    TUVO_TRACE_ENTRY;

    auto *filter = new DeleteHighlightedDXServerWhenDelPressedEventFilter(this);
    m_ui->serverSelect->addItems(LogParam::getDXCServerList());
    // The filter's delete signal runs actionDeleteServer, which removes the server the combo shows
    // as current.
    m_ui->serverSelect->installEventFilter(filter);
    connect(filter, &DeleteHighlightedDXServerWhenDelPressedEventFilter::deleteServerItem, this,
            &DxWidget::actionDeleteServer);
    // Only an exact, case-sensitive match restores the last server; otherwise the combo keeps its
    // first item.
    const int last = m_ui->serverSelect->findText(LogParam::getDXCLastServer(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (last >= 0)
        m_ui->serverSelect->setCurrentIndex(last);
    // The registry's descriptors follow the list now shown in the combo, with the station's
    // default user.
    DxClusterCredentials::refreshDescriptorCache(getDXCServerList(), DxClusterCredentials::defaultUser());
}

QList<QString> DxWidget::getDXCServerList() const
{
    QList<QString> servers;
    for (int i = 0; i < m_ui->serverSelect->count(); ++i)
        servers << m_ui->serverSelect->itemText(i);
    return servers;
}

void DxWidget::saveDXCServers()
{
    TUVO_TRACE_ENTRY;

    QList<QString> servers = getDXCServerList();
    const QString current = m_ui->serverSelect->currentText();
    // A valid server typed into the field and not yet listed becomes the first item.
    if (!current.isEmpty() && DxServerString::isValidServerString(current) && !servers.contains(current)) {
        // The server just connected becomes an item: that is no choice of another server, so
        // the connection stays.
        const QSignalBlocker blocker(m_ui->serverSelect);
        m_ui->serverSelect->insertItem(0, current);
        servers.prepend(current);
        m_ui->serverSelect->setCurrentIndex(0);
    }
    // The list of servers used is remembered, as a last folder is.
    const QString last = m_ui->serverSelect->currentText();
    // Stored through ViewStateStore, as a view state rather than a choice: a refused write does
    // not change the combo.
    ViewStateStore::store(QStringLiteral("DX cluster servers"), [&servers, &last] {
        return LogParam::setDXCServerList(servers) && LogParam::setDXCLastServer(last);
    });
    // Refreshed from the list just built, so a newly connected server can have its password
    // forgotten or listed at once.
    DxClusterCredentials::refreshDescriptorCache(servers, DxClusterCredentials::defaultUser());
}

bool DxWidget::getAutoconnectServer() const
{
    return LogParam::getDXCAutoconnect();
}

bool DxWidget::saveAutoconnectServer(bool autoconnect)
{
    return storeChoice(tr("Connect on Startup"), [autoconnect] { return LogParam::setDXCAutoconnect(autoconnect); });
}

void DxWidget::clearAllPasswordIcons()
{
    for (int i = 0; i < m_ui->serverSelect->count(); ++i)
        m_ui->serverSelect->setItemIcon(i, QIcon());
}

void DxWidget::activateCurrPasswordIcon()
{
    // Marks the current item as the server a password was just sent to; clearAllPasswordIcons
    // removes the mark on disconnect.
    m_ui->serverSelect->setItemIcon(m_ui->serverSelect->currentIndex(), QIcon(QStringLiteral(":/icons/password.png")));
}

void DxWidget::toggleConnect()
{
    TUVO_TRACE_ENTRY;

    // A pending retry counts as connected, so the button also stops retrying, and false keeps a
    // new retry from being scheduled.
    if (m_client->isOpen() || m_client->reconnectAttempts() != 0) {
        disconnectCluster(false);
        return;
    }
    if (DxServerString::isValidServerString(m_ui->serverSelect->currentText())) {
        connectCluster();
        return;
    }
    // An invalid server string opens no connection; the message shows the expected form.
    QMessageBox::warning(nullptr, tr("DXC Server Name Error"),
                         tr("DXC Server address must be in format<p><b>[username@]hostname:port</b>")
                             + QStringLiteral(" (ex. ") + QStringLiteral("dxc.example.net:7300") + QStringLiteral(")</p>"),
                         QMessageBox::Ok);
}

void DxWidget::connectCluster()
{
    TUVO_TRACE_ENTRY;

    // Read before open() is called. A retry keeps the console and the tables, whereas a fresh
    // connection clears them.
    const bool retry = m_client->reconnectAttempts() != 0;
    // When open() refuses, the button keeps its label and stays enabled.
    if (!m_client->open(m_ui->serverSelect->currentText(), DxClusterCredentials::defaultUser()))
        return;

    m_ui->connectButton->setEnabled(false);
    m_ui->connectButton->setText(tr("Connecting..."));

    if (!retry) {
        m_ui->log->clear();
        // Unless Keep Spots is ticked, a fresh connection starts with empty spot and report
        // tables.
        if (!getKeepQSOs()) {
            m_ui->dxTable->clearSelection();
            m_dxTableModel->clear();
            m_wcyTableModel->clear();
            m_wwvTableModel->clear();
            m_toAllTableModel->clear();
        }
        m_ui->dxTable->repaint();
    }
}

void DxWidget::connected()
{
    TUVO_TRACE_ENTRY;

    // Connected without a socket leaves the controls as they were.
    if (!m_client->hasSocket()) {
        qWarning() << "Socket is not opened";
        return;
    }

    m_ui->commandEdit->setEnabled(true);
    m_ui->connectButton->setEnabled(true);
    m_ui->connectButton->setText(tr("Disconnect"));
    m_ui->commandEdit->setPlaceholderText(tr("DX Cluster Command"));
    m_ui->serverSelect->setStyleSheet(QStringLiteral("QComboBox {color: green}"));
    // The server just connected joins the stored list and becomes the last server.
    saveDXCServers();
}

void DxWidget::disconnectCluster(bool tryReconnect)
{
    m_client->close(tryReconnect);
}

void DxWidget::clusterDisconnected(bool retrying)
{
    m_ui->commandEdit->clear();
    m_ui->commandEdit->setEnabled(false);
    m_ui->commandButton->setEnabled(false);
    m_ui->connectButton->setEnabled(true);

    // While a retry is pending, the connect button keeps its label and stays enabled, so the user
    // can stop the retry with toggleConnect.
    if (retrying) {
        m_ui->commandEdit->setPlaceholderText(tr("DX Cluster is temporarily unavailable"));
    } else {
        m_ui->commandEdit->setPlaceholderText(QString());
        m_ui->connectButton->setText(tr("Connect"));
        m_ui->serverSelect->setStyleSheet(QStringLiteral("QComboBox {color: red}"));
    }
    clearAllPasswordIcons();
}

void DxWidget::socketError(QAbstractSocket::SocketError error)
{
    // Errors go to the client, which decides whether to retry or to report a failure through
    // connectionFailed.
    m_client->handleSocketError(error);
}

void DxWidget::reportConnectionFailure(QAbstractSocket::SocketError error)
{
    QString message = tr("Cannot connect to DXC Server <p>Reason <b>: ");
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        message += tr("Connection Refused");
        break;
    case QAbstractSocket::RemoteHostClosedError:
        message += tr("Host closed the connection");
        break;
    case QAbstractSocket::HostNotFoundError:
        message += tr("Host not found");
        break;
    case QAbstractSocket::SocketTimeoutError:
        message += tr("Timeout");
        break;
    case QAbstractSocket::NetworkError:
        message += tr("Network Error");
        break;
    // Every other socket error is reported as an internal error.
    default:
        message += tr("Internal Error");
        break;
    }
    message += QStringLiteral("</b></p>");
    QMessageBox::warning(nullptr, tr("DXC Server Connection Error"), message, QMessageBox::Ok);
}

void DxWidget::serverSelectChanged(int index)
{
    qCDebug(lcParams) << index;

    // Choosing another server while connected or retrying moves the connection to it. Index -1, an
    // empty combo, changes nothing.
    if ((m_client->isOpen() || m_client->reconnectAttempts() != 0) && index >= 0) {
        disconnectCluster(false);
        connectCluster();
    }
}

void DxWidget::adjusteServerSelectSize(const QString &text)
{
    qCDebug(lcParams) << text << text.length();

    const QFontMetrics metrics(QApplication::font());
    // The width of the text in the application font plus 35 pixels, so that the typed server stays
    // readable.
    m_ui->serverSelect->setMinimumWidth(metrics.boundingRect(text).width() + 35);
    m_ui->serverSelect->update();
}

void DxWidget::actionConnectOnStartup()
{
    TUVO_TRACE_ENTRY;

    // A refused write puts the tick back to the stored value with the action's signals blocked.
    if (!saveAutoconnectServer(m_ui->actionConnectOnStartup->isChecked())) {
        const QSignalBlocker blocker(m_ui->actionConnectOnStartup);
        m_ui->actionConnectOnStartup->setChecked(getAutoconnectServer());
        return;
    }
    // Only a newly ticked box with no open socket connects, through toggleConnect.
    if (m_ui->actionConnectOnStartup->isChecked() && !m_client->hasSocket())
        toggleConnect();
}

void DxWidget::actionForgetPassword()
{
    TUVO_TRACE_ENTRY;

    // Parsed with the same default user as the credential descriptors, so the key and user match
    // what was stored.
    const DxServerString server(m_ui->serverSelect->currentText(), DxClusterCredentials::defaultUser());
    if (server.isValid())
        CredentialStore::instance()->deletePassword(server.getPasswordStorageKey(), server.getUsername());
    else
        qCDebug(lcRuntime) << "Cannot remove record from Secure Store, server name is not valid"
                           << m_ui->serverSelect->currentText();
    // The icon goes even when the text is invalid and nothing was deleted.
    m_ui->serverSelect->setItemIcon(m_ui->serverSelect->currentIndex(), QIcon());
}

void DxWidget::actionDeleteServer()
{
    TUVO_TRACE_ENTRY;

    // The list without the server is stored first: a server the log keeps stays in the list,
    // with its password.
    QList<QString> servers = getDXCServerList();
    const int current = m_ui->serverSelect->currentIndex();
    if (current >= 0 && current < servers.size())
        servers.removeAt(current);
    // A refused write leaves everything as it was: the combo, the password and the connection.
    if (!storeChoice(tr("the DX cluster servers"), [&servers] { return LogParam::setDXCServerList(servers); }))
        return;
    // Must run before the item is removed, because it reads the current text to find the password.
    actionForgetPassword();
    // Removing the current item moves the selection. While a connection is open or retrying,
    // serverSelectChanged then reconnects to the newly current server.
    m_ui->serverSelect->removeItem(m_ui->serverSelect->currentIndex());
    m_ui->serverSelect->setMinimumWidth(0);
    // Writes the list again together with the last server and refreshes the credential
    // descriptors.
    saveDXCServers();
}

// ---- Reading

void DxWidget::receive()
{
    m_client->receive();
}

void DxWidget::showConsoleLines(const QList<DxClusterClient::ConsoleLine> &lines)
{
    QStringList text;
    for (const DxClusterClient::ConsoleLine &line : lines) {
        text << line.text;
        if (line.cut)
            text << tr("[The line above was longer than %1 bytes: the rest of it was dropped.]").arg(maxLineBytes);
    }
    // One append per batch, so the oldest-block limit set in the constructor trims the console as
    // lines come in.
    m_ui->log->appendPlainText(text.join(QLatin1Char('\n')));
}

DxClusterClient::PasswordAnswer DxWidget::askPassword(const QString &peerName, quint16 peerPort, const QString &user)
{
    const QString message = QStringLiteral("<b>") + tr("Security Notice") + QStringLiteral(":</b> ")
                            + tr("The password can be sent via an unsecured channel") + QStringLiteral("<br/><br/>")
                            + QStringLiteral("<b>") + tr("Server") + QStringLiteral(":</b> ") + peerName
                            + QLatin1Char(':') + QString::number(peerPort) + QStringLiteral("<br/>")
                            + QStringLiteral("<b>") + tr("Username") + QStringLiteral("</b>: ") + user;
    // Modal: the reading of the connection waits for the answer.
    InputPasswordDialog dialog(tr("DX Cluster Password"), message, this);
    DxClusterClient::PasswordAnswer answer;
    // The password and the remember choice are read even when the dialog is refused; accepted
    // tells the client whether to use them.
    answer.accepted = dialog.exec() == QDialog::Accepted;
    answer.password = dialog.getPassword();
    answer.remember = dialog.getRememberPassword();
    return answer;
}

// ---- Reports

void DxWidget::addWCYSpot(const WCYSpot &spot)
{
    // Listeners get the report before it is added to its table; the same order holds for WWV and
    // To-All.
    emit newWCYSpot(spot);
    m_wcyTableModel->addEntry(spot);
}

void DxWidget::addWWVSpot(const WWVSpot &spot)
{
    emit newWWVSpot(spot);
    m_wwvTableModel->addEntry(spot);
}

void DxWidget::addToAllSpot(const ToAllSpot &spot)
{
    emit newToAllSpot(spot);
    m_toAllTableModel->addEntry(spot);
}

// ---- Commands

void DxWidget::sendCommand(const QString &command, bool switchToConsole)
{
    TUVO_TRACE_ENTRY;

    m_client->sendCommand(command);
    // Moving the combo to the console page also switches the stack, through viewModeChanged.
    if (switchToConsole)
        m_ui->viewModeCombo->setCurrentIndex(ConsolePage);
}

void DxWidget::send()
{
    TUVO_TRACE_ENTRY;

    // The line is sent as typed and then cleared, whether or not the cluster accepts it.
    sendCommand(m_ui->commandEdit->text(), false);
    m_ui->commandEdit->clear();
}

void DxWidget::actionCommandSpotQSO()
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << "Last QSO" << m_lastQSO;

    // Only pre-fills the command line; the user edits and sends it with Return.
    prepareQSOSpot(m_lastQSO);
    // Each command becomes the button's default action, so the button repeats the last one chosen.
    m_ui->commandButton->setDefaultAction(m_ui->actionSpotQSO);
}

void DxWidget::actionCommandShowHFStats()
{
    sendCommand(QStringLiteral("sh/hfstats"), true);
    m_ui->commandButton->setDefaultAction(m_ui->actionShowHFStats);
}

void DxWidget::actionCommandShowVHFStats()
{
    sendCommand(QStringLiteral("sh/vhfstats"), true);
    m_ui->commandButton->setDefaultAction(m_ui->actionShowVHFStats);
}

void DxWidget::actionCommandShowWCY()
{
    sendCommand(QStringLiteral("sh/wcy"), true);
    m_ui->commandButton->setDefaultAction(m_ui->actionShowWCY);
}

void DxWidget::actionCommandShowWWV()
{
    sendCommand(QStringLiteral("sh/wwv"), true);
    m_ui->commandButton->setDefaultAction(m_ui->actionShowWWV);
}

void DxWidget::updateCommandsMenu()
{
    TUVO_TRACE_ENTRY;

    // DXSpider gains the HF and VHF statistics commands. CC Cluster loses them, and a default
    // action pointing at one of them falls back to Spot QSO.
    if (clusterType() == DxClusterClient::DXSpider) {
        m_commandsMenu->addAction(m_ui->actionShowHFStats);
        m_commandsMenu->addAction(m_ui->actionShowVHFStats);
    } else if (clusterType() == DxClusterClient::CCCluster) {
        if (m_ui->commandButton->defaultAction() == m_ui->actionShowHFStats
            || m_ui->commandButton->defaultAction() == m_ui->actionShowVHFStats)
            m_ui->commandButton->setDefaultAction(m_ui->actionSpotQSO);
        m_commandsMenu->removeAction(m_ui->actionShowHFStats);
        m_commandsMenu->removeAction(m_ui->actionShowVHFStats);
    } else {
        qCDebug(lcRuntime) << "no change";
    }
}

void DxWidget::prepareQSOSpot(const QSqlRecord &record)
{
    qCDebug(lcParams) << "prepareQSOSpot" << record.value(QStringLiteral("callsign")).toString();
    qCDebug(lcRuntime) << "QSO" << record;

    // Nothing happens while the command line is disabled (not connected) or when the record lacks
    // time, frequency or callsign.
    if (!m_ui->commandEdit->isEnabled() || !record.contains(QStringLiteral("start_time"))
        || !record.contains(QStringLiteral("freq")) || !record.contains(QStringLiteral("callsign")))
        return;

    double freqMHz = record.value(QStringLiteral("freq")).toDouble();
    // A non-zero receive frequency wins over the frequency field.
    if (record.contains(QStringLiteral("freq_rx")) && record.value(QStringLiteral("freq_rx")).toDouble() != 0.0)
        freqMHz = record.value(QStringLiteral("freq_rx")).toDouble();
    // The MHz value becomes whole kHz: 7.074 gives "dx 7074 CALL ". The trailing space leaves the
    // cursor ready for a comment.
    m_ui->commandEdit->setText(QStringLiteral("dx %1 %2 ")
                               .arg(QString::number(freqMHz * 1000000.0 / 1000.0, 'f', 0),
                                    record.value(QStringLiteral("callsign")).toString()));
    m_ui->commandEdit->setFocus(Qt::OtherFocusReason);
}

void DxWidget::setLastQSO(const QSqlRecord &record)
{
    qCDebug(lcParams) << "setLastQSO" << record.value(QStringLiteral("callsign")).toString();

    // Kept until the next QSO, for the Spot QSO command.
    m_lastQSO = record;
}

#include "moc_dxwidget.cpp"
