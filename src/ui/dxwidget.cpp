#include "ui/dxwidget.h"
#include "ui_dxwidget.h"

#include <QAction>
#include <QActionGroup>
#include <QBrush>
#include <QColor>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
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
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QToolButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "core/credentialregistry.h"
#include "core/credentialstore.h"
#include "core/debuglog.h"
#include "core/externalcontactcheck.h"
#include "core/logparam.h"
#include "core/membershipqe.h"
#include "core/potaqe.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/dxserverstring.h"
#include "data/stationprofile.h"
#include "models/dxtablemodel.h"
#include "models/searchfilterproxymodel.h"
#include "models/toalltablemodel.h"
#include "models/wcytablemodel.h"
#include "models/wwvtablemodel.h"
#include "ui/columnsettingsimpledialog.h"
#include "ui/component/repaintholder.h"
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

const bool credentialsRegistered = [] {
    CredentialRegistry::instance()->add(&DxWidget::credentialDescriptors);
    return true;
}();

constexpr QRegularExpression::PatternOptions caseless = QRegularExpression::CaseInsensitiveOption;

// Comment keywords and the mode each names, in the order they are tried.
struct ModeKeywords
{
    QStringList words;
    BandPlan::BandPlanMode mode;
};

const QList<ModeKeywords> &modeKeywords()
{
    static const QList<ModeKeywords> table{
        {{QStringLiteral("CW"), QStringLiteral("<CW>")}, BandPlan::BAND_MODE_CW},
        {{QStringLiteral("FT8"), QStringLiteral("<FT8>")}, BandPlan::BAND_MODE_FT8},
        {{QStringLiteral("FT4"), QStringLiteral("<FT4>")}, BandPlan::BAND_MODE_FT4},
        {{QStringLiteral("FT2"), QStringLiteral("<FT2>")}, BandPlan::BAND_MODE_FT2},
        {{QStringLiteral("MSK144"), QStringLiteral("RTTY"), QStringLiteral("SSTV"), QStringLiteral("PACKET")},
         BandPlan::BAND_MODE_DIGITAL},
        {{QStringLiteral("SSB"), QStringLiteral("<SSB>")}, BandPlan::BAND_MODE_PHONE},
        {{QStringLiteral("USB")}, BandPlan::BAND_MODE_USB},
        {{QStringLiteral("LSB")}, BandPlan::BAND_MODE_LSB},
        {{QStringLiteral("<FM>")}, BandPlan::BAND_MODE_PHONE},
    };
    return table;
}

const QRegularExpression &wwffPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:^|\s)([A-Za-z0-9]{1,3}[Ff]{2})[- ]?(\d{1,4})(?:\s|$))"), caseless);
    return pattern;
}

const QRegularExpression &sotaPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:^|\s)([A-Za-z0-9]{1,3}/[A-Za-z]{2})-?(\d{1,3})(?:\s|$))"), caseless);
    return pattern;
}

// How the value of a split pattern turns into the TX frequency.
enum class SplitKind
{
    Absolute,    // MHz, or kHz above 1000
    UpValue,
    ValueUp,
    DownValue,
    ValueDown,
    BareUp
};

struct SplitPattern
{
    QRegularExpression pattern;
    SplitKind kind;
};

const QList<SplitPattern> &splitPatterns()
{
    static const QList<SplitPattern> patterns{
        {QRegularExpression(QStringLiteral(R"(\b(?:QSX|LISTENING|LSN)\s+(\d+\.?\d*)\b)"), caseless), SplitKind::Absolute},
        {QRegularExpression(QStringLiteral(R"(\bUP\s*(\d+(?:\.\d+)?)(?:\s*[-/]\s*\d+(?:\.\d+)?)?\b)"), caseless),
         SplitKind::UpValue},
        {QRegularExpression(QStringLiteral(R"(\b(\d+(?:\.\d+)?)\s*UP\b)"), caseless), SplitKind::ValueUp},
        {QRegularExpression(QStringLiteral(R"(\b(?:DN|DOWN|DWN)\s*(\d+(?:\.\d+)?)\b)"), caseless), SplitKind::DownValue},
        {QRegularExpression(QStringLiteral(R"(\b(\d+(?:\.\d+)?)\s*(?:DN|DOWN|DWN)\b)"), caseless), SplitKind::ValueDown},
        {QRegularExpression(QStringLiteral(R"(\bUP\b)"), caseless), SplitKind::BareUp},
    };
    return patterns;
}

// An empty text never passes a filter, whatever its pattern would match.
bool containsMatch(const QRegularExpression &pattern, const QString &text)
{
    return !text.isEmpty() && pattern.match(text).hasMatch();
}

const QStringList trendBandList{QStringLiteral("6m"),  QStringLiteral("10m"), QStringLiteral("12m"), QStringLiteral("15m"),
                                QStringLiteral("17m"), QStringLiteral("20m"), QStringLiteral("30m"), QStringLiteral("40m"),
                                QStringLiteral("60m"), QStringLiteral("80m"), QStringLiteral("160m")};

} // namespace

DxWidget::DxWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::DxWidget)
    , m_trendBands(trendBandList)
{
    TUVO_TRACE_ENTRY;
    Q_UNUSED(credentialsRegistered);

    m_ui->setupUi(this);
    // The console runs for days: the oldest lines go.
    m_ui->log->setMaximumBlockCount(maxConsoleBlocks);

    setSearchStatus(false);
    m_ui->serverSelect->setStyleSheet(QStringLiteral("QComboBox {color: red}"));

    m_wcyTableModel = new WCYTableModel(this);
    m_wwvTableModel = new WWVTableModel(this);
    m_toAllTableModel = new ToAllTableModel(this);
    m_wcyTableModel->setObjectName(QStringLiteral("wcyTableModel"));
    m_wwvTableModel->setObjectName(QStringLiteral("wwvTableModel"));
    m_toAllTableModel->setObjectName(QStringLiteral("toAllTableModel"));
    m_searchProxy = new SearchFilterProxyModel(this);
    m_searchProxy->setObjectName(QStringLiteral("searchProxy"));
    m_dxTableModel = new DxTableModel(m_searchProxy);
    m_dxTableModel->setObjectName(QStringLiteral("dxTableModel"));
    m_searchProxy->setSourceModel(m_dxTableModel);
    m_ui->dxTable->setModel(m_searchProxy);

    auto *separator = new QAction(this);
    separator->setSeparator(true);
    m_ui->dxTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_ui->dxTable->addActions({m_ui->actionFilter, m_ui->actionSearch, m_ui->actionDisplayedColumns,
                               m_ui->actionClear, separator, m_ui->actionKeepSpots});
    for (int column = DxTableModel::ColumnContinent; column <= DxTableModel::ColumnCountry; ++column)
        m_ui->dxTable->hideColumn(column);
    m_ui->dxTable->horizontalHeader()->setSectionsMovable(true);

    const QList<std::pair<QTableView *, QAbstractItemModel *>> reports{{m_ui->wcyTable, m_wcyTableModel},
                                                                       {m_ui->wwvTable, m_wwvTableModel},
                                                                       {m_ui->toAllTable, m_toAllTableModel}};
    for (const auto &[table, model] : reports) {
        table->setModel(model);
        table->setContextMenuPolicy(Qt::ActionsContextMenu);
        table->addActions({m_ui->actionDisplayedColumns, m_ui->actionClear});
        table->horizontalHeader()->setSectionsMovable(true);
    }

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

    serverComboSetup();
    m_commandsMenu = new QMenu(this);
    m_commandsMenu->setObjectName(QStringLiteral("commandsMenu"));
    m_commandsMenu->addAction(m_ui->actionSpotQSO);
    m_commandsMenu->addSeparator();
    m_commandsMenu->addAction(m_ui->actionShowWCY);
    m_commandsMenu->addAction(m_ui->actionShowWWV);
    m_ui->commandButton->setMenu(m_commandsMenu);
    m_ui->commandButton->setDefaultAction(m_ui->actionSpotQSO);
    m_ui->commandButton->setEnabled(false);

    auto *panelMenu = new QMenu(this);
    panelMenu->setObjectName(QStringLiteral("panelMenu"));
    panelMenu->addAction(m_ui->actionDeleteServer);
    panelMenu->addAction(m_ui->actionForgetPassword);
    panelMenu->addSeparator();
    panelMenu->addAction(m_ui->actionConnectOnStartup);
    buildTrendMenu();
    panelMenu->addMenu(m_continentMenu);
    m_ui->menuButton->setMenu(panelMenu);

    m_reconnectTimer.setInterval(defaultReconnectIntervalMs);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &DxWidget::connectCluster);

    // Painting the shown rows costs several times the enrichment of a spot: at skimmer rates
    // the panel would spend its time repainting rows that move on before anyone reads them.
    m_spotRepaints = new RepaintHolder(m_ui->dxTable, spotRepaintIntervalMs, spotsPaintedAtOnce, this);

    restoreWidgetSetting();

    m_ui->actionConnectOnStartup->setChecked(getAutoconnectServer());
    m_ui->actionKeepSpots->setChecked(getKeepQSOs());
    m_searchProxy->setSearchSkippedCols(hiddenDxTableColumns());
}

DxWidget::~DxWidget()
{
    disconnectCluster(false);
    delete m_ui;
    m_ui = nullptr;
}

void DxWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;

    saveWidgetSetting();
}

QList<CredentialDescriptor> DxWidget::credentialDescriptors()
{
    QMutexLocker locker(&credentialMutex());
    return credentialList();
}

void DxWidget::setCredentialDescriptors(const QList<CredentialDescriptor> &descriptors)
{
    QMutexLocker locker(&credentialMutex());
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
    spot.dateTime = dateTime.isValid() ? dateTime : QDateTime::currentDateTimeUtc();
    spot.callsign = call;
    bool isNumber = false;
    const double freqKHz = freq.toDouble(&isNumber);
    spot.freq = isNumber ? freqKHz / 1000.0 : 0.0;
    spot.band = BandPlan::freq2Band(spot.freq).name;
    spot.spotter = spotter;
    spot.comment = comment.trimmed();

    spot.bandPlanMode = modeGroupFromComment(spot.comment);
    if (spot.bandPlanMode == BandPlan::BAND_MODE_UNKNOWN)
        spot.bandPlanMode = BandPlan::freq2BandMode(spot.freq);
    if (spot.bandPlanMode == BandPlan::BAND_MODE_PHONE)
        spot.bandPlanMode = spot.freq >= 10.0 ? BandPlan::BAND_MODE_USB : BandPlan::BAND_MODE_LSB;
    spot.modeGroupString = BandPlan::bandMode2BandModeGroupString(spot.bandPlanMode);

    Data *data = Data::instance();
    spot.dxcc = data->lookupDxcc(spot.callsign);
    spot.dxcc_spotter = data->lookupDxcc(spot.spotter);
    spot.status = data->dxccStatus(spot.dxcc.dxcc, spot.band, spot.modeGroupString);
    spot.dxMemberList = MembershipQE::instance()->query(spot.callsign);
    spot.dupeCount = Data::countDupe(spot.callsign, spot.band, spot.modeGroupString);

    wwffRefFromComment(spot);
    potaRefFromComment(spot);
    sotaRefFromComment(spot);
    iotaRefFromComment(spot);
    splitFreqFromComment(spot);

    emit newSpot(spot);

    if (!spotPassesFilters(spot))
        return;
    if (m_dxTableModel->addEntry(spot, m_deduplicateSpots, short(m_dedupTimeSec), double(m_dedupFreqKHz))) {
        m_spotRepaints->changed();
        emit newFilteredSpot(spot);
    }
}

bool DxWidget::spotRepaintsHeld() const
{
    return m_spotRepaints->holding();
}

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
    if ((m_dxccStatusFilter & uint(spot.status)) == 0)
        return false;
    if (!m_dxMemberFilter.isEmpty() && !spot.memberList2Set().intersects(m_dxMemberFilter))
        return false;
    return spot.dupeCount == 0;
}

BandPlan::BandPlanMode DxWidget::modeGroupFromComment(const QString &comment) const
{
    const QStringList parts = comment.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const ModeKeywords &row : modeKeywords()) {
        for (const QString &word : row.words) {
            for (const QString &part : parts) {
                if (part.compare(word, Qt::CaseInsensitive) == 0)
                    return row.mode;
            }
        }
    }
    return BandPlan::BAND_MODE_UNKNOWN;
}

QString DxWidget::refFromComment(const QString &comment, bool &found, const QRegularExpression &pattern,
                                 const QString &refName, int digits) const
{
    const QRegularExpressionMatch match = pattern.match(comment);
    if (!match.hasMatch())
        return QString();

    found = true;
    const QString ref = match.captured(1).toUpper() + QLatin1Char('-')
                        + match.captured(2).rightJustified(digits, QLatin1Char('0'));
    qCDebug(lcRuntime) << refName << ":" << ref << "in comment:" << comment;
    return ref;
}

void DxWidget::wwffRefFromComment(DxSpot &spot) const
{
    spot.containsWWFF = spot.comment.contains(QLatin1String("WWFF"), Qt::CaseInsensitive);
    spot.wwffRef = refFromComment(spot.comment, spot.containsWWFF, wwffPattern(), QStringLiteral("WWFF"), 4);
}

void DxWidget::potaRefFromComment(DxSpot &spot) const
{
    spot.containsPOTA = spot.comment.contains(QLatin1String("POTA"), Qt::CaseInsensitive);
    if (spot.dxcc.dxcc == 0)
        return;

    QString countryCode = Data::instance()->dxccFlag(spot.dxcc.dxcc);
    if (countryCode == QLatin1String("england") || countryCode == QLatin1String("scotland")
        || countryCode == QLatin1String("wales"))
        countryCode = QStringLiteral("GB");

    spot.potaRef = refFromComment(spot.comment, spot.containsPOTA, potaPattern(countryCode),
                                  QStringLiteral("POTA_alternative"), 4);
    if (spot.containsPOTA)
        return;

    const POTASpot activator = PotaQE::instance()->findReferenceId(Callsign(spot.callsign), spot.freq);
    if (activator.reference.isEmpty())
        return;
    spot.potaRef = activator.reference;
    spot.containsPOTA = true;
    spot.comment += QStringLiteral(" [+] POTA ") + activator.reference;
    qCDebug(lcRuntime) << "Found POTA" << spot.callsign << activator.reference;
}

void DxWidget::sotaRefFromComment(DxSpot &spot) const
{
    spot.containsSOTA = spot.comment.contains(QLatin1String("SOTA"), Qt::CaseInsensitive);
    // Digital-mode comments carry locators and reports that read like summit references.
    if (spot.comment.contains(QLatin1String("FT8"), Qt::CaseInsensitive)
        || spot.comment.contains(QLatin1String("FT4"), Qt::CaseInsensitive))
        return;
    spot.sotaRef = refFromComment(spot.comment, spot.containsSOTA, sotaPattern(), QStringLiteral("SOTA"), 3);
}

void DxWidget::iotaRefFromComment(DxSpot &spot) const
{
    spot.containsIOTA = spot.comment.contains(QLatin1String("IOTA"), Qt::CaseInsensitive);
    if (spot.dxcc.cont.isEmpty())
        return;
    spot.iotaRef = refFromComment(spot.comment, spot.containsIOTA, iotaPattern(spot.dxcc.cont),
                                  QStringLiteral("IOTA"), 3);
}

const QRegularExpression &DxWidget::potaPattern(const QString &countryCode) const
{
    auto it = m_potaPatterns.find(countryCode);
    if (it == m_potaPatterns.end()) {
        const QString pattern = QStringLiteral(R"((?:^|\s)(%0)-(\d{1,5})(?:\s|@|$))")
                                    .replace(QLatin1String("%0"), QRegularExpression::escape(countryCode));
        it = m_potaPatterns.insert(countryCode, QRegularExpression(pattern, caseless));
    }
    return *it;
}

const QRegularExpression &DxWidget::iotaPattern(const QString &continent) const
{
    auto it = m_iotaPatterns.find(continent);
    if (it == m_iotaPatterns.end()) {
        const QString pattern = QStringLiteral(R"((?:^|\s)(%0)[- ]?(\d{1,3})(?:\s|$))")
                                    .replace(QLatin1String("%0"), QRegularExpression::escape(continent));
        it = m_iotaPatterns.insert(continent, QRegularExpression(pattern, caseless));
    }
    return *it;
}

void DxWidget::splitFreqFromComment(DxSpot &spot) const
{
    if (spot.comment.isEmpty() || spot.freq <= 0.0)
        return;

    for (const SplitPattern &split : splitPatterns()) {
        const QRegularExpressionMatch match = split.pattern.match(spot.comment);
        if (!match.hasMatch())
            continue;
        const double value = split.kind == SplitKind::BareUp ? 1.0 : match.captured(1).toDouble();
        if (value <= 0.0)
            continue;

        switch (split.kind) {
        case SplitKind::Absolute:
            spot.freqTX = value > 1000.0 ? value / 1000.0 : value;
            qCDebug(lcRuntime) << "Split absolute TX:" << spot.freqTX << "from:" << spot.comment;
            break;
        case SplitKind::UpValue:
            spot.freqTX = spot.freq + value / 1000.0;
            qCDebug(lcRuntime) << "Split UP" << value << "kHz, TX:" << spot.freqTX;
            break;
        case SplitKind::ValueUp:
            spot.freqTX = spot.freq + value / 1000.0;
            qCDebug(lcRuntime) << "Split" << value << "UP kHz, TX:" << spot.freqTX;
            break;
        case SplitKind::DownValue:
            spot.freqTX = spot.freq - value / 1000.0;
            qCDebug(lcRuntime) << "Split DOWN" << value << "kHz, TX:" << spot.freqTX;
            break;
        case SplitKind::ValueDown:
            spot.freqTX = spot.freq - value / 1000.0;
            qCDebug(lcRuntime) << "Split" << value << "DOWN kHz, TX:" << spot.freqTX;
            break;
        case SplitKind::BareUp:
            spot.freqTX = spot.freq + 0.001;
            qCDebug(lcRuntime) << "Split bare UP, TX:" << spot.freqTX;
            break;
        }
        return;
    }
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
    m_enabledBandCount = int(BandPlan::bandsList(false, true).size());

    m_ui->filteredLabel->setVisible(isFilterEnabled());
}

bool DxWidget::isFilterEnabled() const
{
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
    return LogParam::getDXCFilterDedupTime(3);
}

int DxWidget::getDedupFreqValue() const
{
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

void DxWidget::saveKeepQSOs(bool keep)
{
    LogParam::setDXCKeepQSOs(keep);
}

void DxWidget::actionKeepSpots()
{
    TUVO_TRACE_ENTRY;

    saveKeepQSOs(m_ui->actionKeepSpots->isChecked());
}

void DxWidget::actionFilter()
{
    TUVO_TRACE_ENTRY;

    // No parent: the dialog stands on its own over whichever window holds the dock.
    DxFilterDialog dialog;
    if (dialog.exec() == QDialog::Accepted)
        reloadSetting();
}

void DxWidget::actionClear()
{
    TUVO_TRACE_ENTRY;

    const int page = m_ui->stack->currentIndex();
    switch (page) {
    case SpotPage: m_dxTableModel->clear(); break;
    case WCYPage: m_wcyTableModel->clear(); break;
    case WWVPage: m_wwvTableModel->clear(); break;
    case ToAllPage: m_toAllTableModel->clear(); break;
    default: return;   // the console and the trend stay
    }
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

    m_ui->searchEdit->setVisible(visible);
    m_ui->searchCloseButton->setVisible(visible);
    m_ui->searchEdit->setFocus();
    m_ui->searchEdit->setText(visible && m_contactWidget ? m_contactWidget->getCallsign() : QString());
}

void DxWidget::setSearchVisible()
{
    TUVO_TRACE_ENTRY;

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

    m_contactWidget = contactWidget;
}

void DxWidget::viewModeChanged(int index)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << index;

    m_ui->stack->setCurrentIndex(index);
    m_ui->viewModeCombo->setCurrentIndex(index);
}

void DxWidget::entryDoubleClicked(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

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
    ColumnSettingSimpleDialog dialog(table, this);
    dialog.exec();
    saveWidgetSetting();
    if (table == m_ui->dxTable)
        m_searchProxy->setSearchSkippedCols(hiddenDxTableColumns());
}

void DxWidget::saveWidgetSetting()
{
    TUVO_TRACE_ENTRY;

    LogParam::setDXCDXTableState(m_ui->dxTable->horizontalHeader()->saveState());
    LogParam::setDXCWCYTableState(m_ui->wcyTable->horizontalHeader()->saveState());
    LogParam::setDXCWWVTableState(m_ui->wwvTable->horizontalHeader()->saveState());
    LogParam::setDXCToAllTableState(m_ui->toAllTable->horizontalHeader()->saveState());
    LogParam::setDXCConsoleFontSize(m_ui->log->font().pointSize());
}

void DxWidget::restoreWidgetSetting()
{
    TUVO_TRACE_ENTRY;

    const QList<std::pair<QTableView *, QByteArray>> states{{m_ui->dxTable, LogParam::getDXCDXTableState()},
                                                             {m_ui->wcyTable, LogParam::getDXCWCYTableState()},
                                                             {m_ui->wwvTable, LogParam::getDXCWWVTableState()},
                                                             {m_ui->toAllTable, LogParam::getDXCToAllTableState()}};
    for (const auto &[table, state] : states) {
        if (!state.isEmpty())
            table->horizontalHeader()->restoreState(state);
    }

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
    const QString stored = LogParam::getDXCTrendContinent(QString());

    QAction *autoAction = m_continentMenu->addAction(tr("Auto"));
    autoAction->setObjectName(QStringLiteral("actionContinentAuto"));
    autoAction->setCheckable(true);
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

    if (continent.isEmpty())
        LogParam::removeDXCTrendContinent();
    else
        LogParam::setDXCTrendContinent(continent);

    const QString objectName = QStringLiteral("actionContinent") + (continent.isEmpty() ? QStringLiteral("Auto") : continent);
    const QList<QAction *> actions = m_continentGroup->actions();
    for (QAction *action : actions) {
        if (action->objectName() == objectName)
            action->setChecked(true);
    }
    recalculateTrend();
}

QString DxWidget::trendContinent() const
{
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

    m_trendData = trend;
    recalculateTrend();
}

void DxWidget::recalculateTrend()
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "recalculateTrend";

    const QString continent = trendContinent();
    const QString cornerText = continent + QStringLiteral(" →");
    bool continentChanged = false;
    if (!m_trendCornerLabel) {
        m_trendCornerLabel = new QLabel(cornerText, m_ui->trendTable);
        m_trendCornerLabel->setObjectName(QStringLiteral("trendCornerLabel"));
        m_trendCornerLabel->setAlignment(Qt::AlignCenter);
        m_trendCornerLabel->setGeometry(0, 0, m_ui->trendTable->verticalHeader()->width(),
                                        m_ui->trendTable->horizontalHeader()->height());
        m_trendCornerLabel->show();
    } else {
        continentChanged = !m_trendCornerLabel->text().contains(continent);
        m_trendCornerLabel->setText(cornerText);
    }

    m_ui->trendTable->clearContents();

    m_currentTrend = m_trendData.value(continent);
    for (auto other = m_trendData.cbegin(); other != m_trendData.cend(); ++other) {
        if (other.key() == continent)
            continue;
        const QHash<QString, int> towardsUs = other->value(continent);
        for (auto band = towardsUs.cbegin(); band != towardsUs.cend(); ++band)
            m_currentTrend[other.key()][band.key()] += band.value();
    }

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
            if (!m_previousTrend.isEmpty() && !continentChanged) {
                if (count - previous > 0)
                    text += QStringLiteral(" (↗)");
                else if (count - previous < 0)
                    text += QStringLiteral(" (↘)");
            }

            QColor background(0, 0, 0, 0);
            if (maximum > 0) {
                const int red = int(255.0 * std::log(count + 1.0) / std::log(maximum + 1.0));
                background = QColor(red, 255, 0, count > 0 ? 255 : 0);
            }

            auto *item = new QTableWidgetItem(text);
            item->setBackground(background);
            item->setForeground(QColor(Qt::black));
            item->setTextAlignment(Qt::AlignCenter);
            m_ui->trendTable->setItem(row, column, item);
        }
    }

    m_previousTrend = m_currentTrend;
}

void DxWidget::trendDoubleClicked(int row, int column)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << row << column;

    if (row >= 0 && row < m_trendBands.size())
        emit tuneBand(m_trendBands.at(row));
}

void DxWidget::setTunedFrequency(VFOID vfoid, double vfoFreq, double ritFreq, double xitFreq)
{
    qCDebug(lcParams) << "setTunedFrequency" << vfoid << vfoFreq << ritFreq << xitFreq;

    if (vfoid == VFO2)
        return;

    const QString band = BandPlan::freq2Band(xitFreq).name;
    QTableWidgetItem *firstColumn = m_ui->trendTable->horizontalHeaderItem(0);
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
    m_reconnectTimer.setInterval(intervalMs);
}

void DxWidget::serverComboSetup()
{
    TUVO_TRACE_ENTRY;

    auto *filter = new DeleteHighlightedDXServerWhenDelPressedEventFilter(this);
    m_ui->serverSelect->addItems(LogParam::getDXCServerList());
    m_ui->serverSelect->installEventFilter(filter);
    connect(filter, &DeleteHighlightedDXServerWhenDelPressedEventFilter::deleteServerItem, this,
            &DxWidget::actionDeleteServer);
    const int last = m_ui->serverSelect->findText(LogParam::getDXCLastServer(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (last >= 0)
        m_ui->serverSelect->setCurrentIndex(last);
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
    if (!current.isEmpty() && DxServerString::isValidServerString(current) && !servers.contains(current)) {
        // The server just connected becomes an item: that is no choice of another server, so
        // the connection stays.
        const QSignalBlocker blocker(m_ui->serverSelect);
        m_ui->serverSelect->insertItem(0, current);
        servers.prepend(current);
        m_ui->serverSelect->setCurrentIndex(0);
    }
    LogParam::setDXCServerList(servers);
    LogParam::setDXCLastServer(m_ui->serverSelect->currentText());
    DxClusterCredentials::refreshDescriptorCache(servers, DxClusterCredentials::defaultUser());
}

bool DxWidget::getAutoconnectServer() const
{
    return LogParam::getDXCAutoconnect();
}

void DxWidget::saveAutoconnectServer(bool autoconnect)
{
    LogParam::setDXCAutoconnect(autoconnect);
}

void DxWidget::clearAllPasswordIcons()
{
    for (int i = 0; i < m_ui->serverSelect->count(); ++i)
        m_ui->serverSelect->setItemIcon(i, QIcon());
}

void DxWidget::activateCurrPasswordIcon()
{
    m_ui->serverSelect->setItemIcon(m_ui->serverSelect->currentIndex(), QIcon(QStringLiteral(":/icons/password.png")));
}

void DxWidget::toggleConnect()
{
    TUVO_TRACE_ENTRY;

    if ((m_socket && m_socket->isOpen()) || m_reconnectAttempts != 0) {
        disconnectCluster(false);
        return;
    }
    if (DxServerString::isValidServerString(m_ui->serverSelect->currentText())) {
        connectCluster();
        return;
    }
    QMessageBox::warning(nullptr, tr("DXC Server Name Error"),
                         tr("DXC Server address must be in format<p><b>[username@]hostname:port</b>")
                             + QStringLiteral(" (ex. ") + QStringLiteral("dxc.example.net:7300") + QStringLiteral(")</p>"),
                         QMessageBox::Ok);
}

void DxWidget::connectCluster()
{
    TUVO_TRACE_ENTRY;

    m_currServerString = std::make_unique<DxServerString>(m_ui->serverSelect->currentText(), DxClusterCredentials::defaultUser());
    if (!m_currServerString->isValid()) {
        qWarning() << "DX Server address is not valid";
        return;
    }
    qCDebug(lcRuntime) << "username:" << m_currServerString->getUsername() << "host:"
                       << m_currServerString->getHostname() << "port:" << m_currServerString->getPort();

    if (m_socket) {   // a retry that overlaps a connection still open
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
    }
    m_socket = new QTcpSocket(this);
    m_socket->setObjectName(QStringLiteral("clusterSocket"));
    // What the panel has not read yet stays with the server beyond this.
    m_socket->setReadBufferSize(socketBufferBytes);
    m_inbox.clear();
    m_cuttingLine = false;
    connect(m_socket, &QTcpSocket::readyRead, this, &DxWidget::receive);
    connect(m_socket, &QTcpSocket::connected, this, &DxWidget::connected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &DxWidget::socketError);

    m_ui->connectButton->setEnabled(false);
    m_ui->connectButton->setText(tr("Connecting..."));

    if (m_reconnectAttempts == 0) {
        m_ui->log->clear();
        if (!getKeepQSOs()) {
            m_ui->dxTable->clearSelection();
            m_dxTableModel->clear();
            m_wcyTableModel->clear();
            m_wwvTableModel->clear();
            m_toAllTableModel->clear();
        }
        m_ui->dxTable->repaint();
    }

    m_socket->connectToHost(m_currServerString->getHostname(), quint16(m_currServerString->getPort()),
                            QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    m_loginState = 1;
}

namespace {

// A lost peer shows after about 10 s of silence plus a few 5 s probes instead of the system's
// two hours. False when the system refuses one of the options.
bool enableKeepAlive(qintptr descriptor)
{
    const int on = 1;
    const int idleSec = 10;
    const int intervalSec = 5;
    const int fd = int(descriptor);
    return setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0
           && setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &idleSec, sizeof idleSec) == 0
           && setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &intervalSec, sizeof intervalSec) == 0;
}

} // namespace

void DxWidget::connected()
{
    TUVO_TRACE_ENTRY;

    if (!m_socket) {
        qWarning() << "Socket is not opened";
        return;
    }
    if (!enableKeepAlive(m_socket->socketDescriptor()))
        qWarning() << "setsockopt(TCP keep-alive) failed with err#" << errno;

    m_ui->commandEdit->setEnabled(true);
    m_ui->connectButton->setEnabled(true);
    m_ui->connectButton->setText(tr("Disconnect"));
    m_ui->commandEdit->setPlaceholderText(tr("DX Cluster Command"));
    m_ui->serverSelect->setStyleSheet(QStringLiteral("QComboBox {color: green}"));
    m_loginState = 2;
    saveDXCServers();
}

void DxWidget::disconnectCluster(bool tryReconnect)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << tryReconnect;

    m_reconnectTimer.stop();
    m_ui->commandEdit->clear();
    m_ui->commandEdit->setEnabled(false);
    m_ui->commandButton->setEnabled(false);
    m_ui->connectButton->setEnabled(true);

    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_inbox.clear();
    m_cuttingLine = false;

    if (m_reconnectAttempts < 3 && tryReconnect) {
        ++m_reconnectAttempts;
        m_reconnectTimer.start();
        m_ui->commandEdit->setPlaceholderText(tr("DX Cluster is temporarily unavailable"));
    } else {
        m_reconnectAttempts = 0;
        m_ui->commandEdit->setPlaceholderText(QString());
        m_ui->connectButton->setText(tr("Connect"));
        m_ui->serverSelect->setStyleSheet(QStringLiteral("QComboBox {color: red}"));
    }

    m_loginState = 0;
    m_clusterType = 0;
    m_currServerString.reset();
    clearAllPasswordIcons();
}

void DxWidget::socketError(QAbstractSocket::SocketError error)
{
    TUVO_TRACE_ENTRY;

    bool reconnect = m_reconnectAttempts > 0;
    QString message = tr("Cannot connect to DXC Server <p>Reason <b>: ");
    qCDebug(lcRuntime) << error;

    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        message += tr("Connection Refused");
        break;
    case QAbstractSocket::RemoteHostClosedError:
        message += tr("Host closed the connection");
        reconnect = m_loginState != 3 && m_loginState != 4;
        break;
    case QAbstractSocket::HostNotFoundError:
        message += tr("Host not found");
        break;
    case QAbstractSocket::SocketTimeoutError:
        message += tr("Timeout");
        reconnect = true;
        break;
    case QAbstractSocket::NetworkError:
        message += tr("Network Error");
        break;
    default:
        message += tr("Internal Error");
        break;
    }
    message += QStringLiteral("</b></p>");
    qInfo() << "Detailed Error: " << error;

    const bool duringLogin = m_loginState == 3 || m_loginState == 4;
    // Decided before the box: its event loop may deliver more of the socket.
    const bool report = !duringLogin && (!reconnect || m_reconnectAttempts == 3);
    disconnectCluster(reconnect);
    if (report)
        QMessageBox::warning(nullptr, tr("DXC Server Connection Error"), message, QMessageBox::Ok);
}

void DxWidget::serverSelectChanged(int index)
{
    qCDebug(lcParams) << index;

    if (((m_socket && m_socket->isOpen()) || m_reconnectAttempts != 0) && index >= 0) {
        disconnectCluster(false);
        connectCluster();
    }
}

void DxWidget::adjusteServerSelectSize(const QString &text)
{
    qCDebug(lcParams) << text << text.length();

    const QFontMetrics metrics(QApplication::font());
    m_ui->serverSelect->setMinimumWidth(metrics.boundingRect(text).width() + 35);
    m_ui->serverSelect->update();
}

void DxWidget::actionConnectOnStartup()
{
    TUVO_TRACE_ENTRY;

    saveAutoconnectServer(m_ui->actionConnectOnStartup->isChecked());
    if (m_ui->actionConnectOnStartup->isChecked() && !m_socket)
        toggleConnect();
}

void DxWidget::actionForgetPassword()
{
    TUVO_TRACE_ENTRY;

    const DxServerString server(m_ui->serverSelect->currentText(), DxClusterCredentials::defaultUser());
    if (server.isValid())
        CredentialStore::instance()->deletePassword(server.getPasswordStorageKey(), server.getUsername());
    else
        qCDebug(lcRuntime) << "Cannot remove record from Secure Store, server name is not valid"
                           << m_ui->serverSelect->currentText();
    m_ui->serverSelect->setItemIcon(m_ui->serverSelect->currentIndex(), QIcon());
}

void DxWidget::actionDeleteServer()
{
    TUVO_TRACE_ENTRY;

    actionForgetPassword();
    m_ui->serverSelect->removeItem(m_ui->serverSelect->currentIndex());
    m_ui->serverSelect->setMinimumWidth(0);
    saveDXCServers();
}

// ---- Reading

void DxWidget::receive()
{
    TUVO_TRACE_ENTRY;

    m_receivePassQueued = false;
    m_reconnectAttempts = 0;
    if (!m_socket || !m_currServerString) {
        qCDebug(lcRuntime) << "socket or connection string is null";
        return;
    }
    // A password dialog or the key store answers in an event loop of its own, which delivers
    // the next readyRead here: the running call reads it afterwards, in order.
    if (m_receiving)
        return;
    const QScopedValueRollback<bool> guard(m_receiving, true);

    // One pass reads a bounded amount and handles lines for a bounded time, then lets the
    // window work; what is left waits for the next pass. A server that sends megabytes, with
    // or without line ends, never holds the window for long.
    QElapsedTimer pass;
    pass.start();
    QStringList console;
    bool connectionKept = true;
    while (connectionKept && !pass.hasExpired(receivePassMs)) {
        if (nextLineEnd(m_inbox, 0) < 0) {
            const QByteArray data = m_socket->read(readChunkBytes);
            if (data.isEmpty())
                break;
            m_inbox += data;
        }
        connectionKept = handleInbox(pass, console);
    }
    if (!console.isEmpty())
        m_ui->log->appendPlainText(console.join(QLatin1Char('\n')));

    if (connectionKept && !isConnectionGone() && !m_receivePassQueued
        && (m_socket->bytesAvailable() > 0 || nextLineEnd(m_inbox, 0) >= 0)) {
        m_receivePassQueued = true;
        QMetaObject::invokeMethod(this, &DxWidget::receive, Qt::QueuedConnection);
    }
}

namespace {

bool isLineSeparator(char c)
{
    return c == '\a' || c == '\n' || c == '\r';
}

} // namespace

qsizetype DxWidget::nextLineEnd(const QByteArray &bytes, qsizetype from)
{
    for (qsizetype i = from; i < bytes.size(); ++i) {
        if (isLineSeparator(bytes.at(i)))
            return i;
    }
    return -1;
}

qsizetype DxWidget::pendingLineBytes() const
{
    qsizetype last = m_inbox.size() - 1;
    while (last >= 0 && !isLineSeparator(m_inbox.at(last)))
        --last;
    return m_inbox.size() - 1 - last;
}

bool DxWidget::handleInbox(const QElapsedTimer &pass, QStringList &console)
{
    // Only whole lines are handled; the bytes after the last separator wait for the next read,
    // so that neither a line nor a UTF-8 character cut by the network is taken apart.
    qsizetype start = 0;
    bool connectionKept = true;
    while (connectionKept) {
        const qsizetype end = nextLineEnd(m_inbox, start);
        if (end < 0)
            break;
        if (m_cuttingLine) {
            // The end of a line that was cut: its rest is dropped.
            m_cuttingLine = false;
        } else if (end - start > maxLineBytes) {
            console << cutLine(m_inbox.mid(start, maxLineBytes));
        } else if (end > start) {
            connectionKept = processLine(QString::fromUtf8(m_inbox.constData() + start, end - start), console);
        }
        start = end + 1;
        if (pass.hasExpired(receivePassMs))
            break;
    }
    m_inbox.remove(0, start);
    if (!connectionKept)
        return false;
    if (nextLineEnd(m_inbox, 0) >= 0)
        return !isConnectionGone();   // more whole lines for the next pass

    // An unfinished line: a server that never ends it must not grow the buffer, and what it
    // sends before the next line end is no line of the cluster.
    if (m_cuttingLine) {
        m_inbox.clear();
    } else if (m_inbox.size() > maxLineBytes) {
        console << cutLine(m_inbox.left(maxLineBytes));
        m_inbox.clear();
        m_cuttingLine = true;
    } else if (!m_inbox.isEmpty() && m_loginState >= 2 && m_loginState <= 4) {
        // Login prompts end without a line end: the login steps see an unfinished line at once.
        switch (loginStep(QString::fromUtf8(m_inbox))) {
        case LoginStep::Consumed:
            m_inbox.clear();
            break;
        case LoginStep::Aborted:
            m_inbox.clear();
            return false;
        case LoginStep::NotConsumed:
            break;
        }
    }
    return !isConnectionGone();
}

QStringList DxWidget::cutLine(const QByteArray &start) const
{
    qCWarning(lcRuntime) << "A line longer than" << maxLineBytes << "bytes was cut";
    return {QString::fromUtf8(start),
            tr("[The line above was longer than %1 bytes: the rest of it was dropped.]").arg(maxLineBytes)};
}

bool DxWidget::isConnectionGone() const
{
    return !m_socket || !m_currServerString;
}

bool DxWidget::processLine(const QString &line, QStringList &console)
{
    qCDebug(lcRuntime) << m_loginState << line;

    if (line.isEmpty())
        return true;
    switch (loginStep(line)) {
    case LoginStep::Consumed:
        return !isConnectionGone();
    case LoginStep::Aborted:
        return false;
    case LoginStep::NotConsumed:
        break;
    }
    classifyLine(line);
    console << line;
    return !isConnectionGone();
}

DxWidget::LoginStep DxWidget::loginStep(const QString &line)
{
    static const QRegularExpression enterCall(QStringLiteral("enter your call(sign)?:"));

    if (m_loginState == 2) {
        if (line.startsWith(QLatin1String("login"), Qt::CaseInsensitive) || enterCall.match(line).hasMatch()) {
            m_socket->write((m_currServerString->getUsername() + QStringLiteral("\r\n")).toUtf8());
            m_loginState = 3;
            qCDebug(lcRuntime) << "Login sent";
            return LoginStep::Consumed;
        }
        if (line.contains(QLatin1String("Running CC Cluster software"), Qt::CaseInsensitive)) {
            m_clusterType = 2;
            qCDebug(lcRuntime) << "CC Cluster Detected";
            updateCommandsMenu();
            return LoginStep::Consumed;
        }
    }
    if (m_loginState == 3) {
        if (line.contains(QLatin1String("is an invalid callsign"))) {
            QMessageBox::warning(nullptr, tr("DXC Server Error"), tr("An invalid callsign"), QMessageBox::Ok);
            return isConnectionGone() ? LoginStep::Aborted : LoginStep::Consumed;
        }
        if (line.startsWith(QLatin1String("password"), Qt::CaseInsensitive))
            return sendPassword();
    }
    if (m_loginState == 4 && line.startsWith(QLatin1String("sorry"), Qt::CaseInsensitive)) {
        if (m_currServerString->isValid())
            CredentialStore::instance()->deletePassword(m_currServerString->getPasswordStorageKey(),
                                                        m_currServerString->getUsername());
        QMessageBox::warning(nullptr, tr("DX Cluster Password"), tr("Invalid Password"), QMessageBox::Ok);
        return isConnectionGone() ? LoginStep::Aborted : LoginStep::Consumed;
    }
    if (m_loginState == 3 || m_loginState == 4) {
        if (line.contains(QLatin1String("dxspider"), Qt::CaseInsensitive)) {
            m_loginState = 5;
            m_clusterType = 1;
            qCDebug(lcRuntime) << "dxspider Detected";
            updateCommandsMenu();
            m_ui->commandButton->setEnabled(true);
            return LoginStep::Consumed;
        }
        if (m_clusterType == 2) {
            m_loginState = 5;
            m_ui->commandButton->setEnabled(true);
        }
    }
    return LoginStep::NotConsumed;
}

DxWidget::LoginStep DxWidget::sendPassword()
{
    QString password;
    if (m_currServerString->isValid())
        password = CredentialStore::instance()->getPassword(m_currServerString->getPasswordStorageKey(),
                                                            m_currServerString->getUsername());
    if (isConnectionGone())
        return LoginStep::Aborted;

    if (password.isEmpty()) {
        const QString message = QStringLiteral("<b>") + tr("Security Notice") + QStringLiteral(":</b> ")
                                + tr("The password can be sent via an unsecured channel") + QStringLiteral("<br/><br/>")
                                + QStringLiteral("<b>") + tr("Server") + QStringLiteral(":</b> ") + m_socket->peerName()
                                + QLatin1Char(':') + QString::number(m_socket->peerPort()) + QStringLiteral("<br/>")
                                + QStringLiteral("<b>") + tr("Username") + QStringLiteral("</b>: ")
                                + m_currServerString->getUsername();
        InputPasswordDialog dialog(tr("DX Cluster Password"), message, this);
        if (dialog.exec() != QDialog::Accepted) {
            disconnectCluster(false);
            return LoginStep::Aborted;
        }
        if (isConnectionGone())
            return LoginStep::Aborted;
        password = dialog.getPassword();
        if (dialog.getRememberPassword() && !password.isEmpty() && m_currServerString->isValid()) {
            CredentialStore::instance()->savePassword(m_currServerString->getPasswordStorageKey(),
                                                      m_currServerString->getUsername(), password);
            if (isConnectionGone())
                return LoginStep::Aborted;
        }
    }

    activateCurrPasswordIcon();
    m_socket->write((password + QStringLiteral("\r\n")).toUtf8());
    m_loginState = 4;
    qCDebug(lcRuntime) << "Password sent";
    return LoginStep::Consumed;
}

// ---- Line protocol

void DxWidget::classifyLine(const QString &line)
{
    static const QRegularExpression spotLine(
        QStringLiteral(R"(^DX de ([a-zA-Z0-9\/]+).*:\s+([0-9|.]+)\s+([a-zA-Z0-9\/]+)[^\s]*\s+(.*)\s+(\d{4}Z))"), caseless);
    static const QRegularExpression wcyLine(
        QStringLiteral(R"(^(WCY de) +([A-Z0-9\-#]*) +<(\d{2})> *: +K=(\d{1,3}) expK=(\d{1,3}) A=(\d{1,3}) R=(\d{1,3}) SFI=(\d{1,3}) SA=([a-zA-Z]{1,3}) GMF=([a-zA-Z]{1,3}) Au=([a-zA-Z]{2}) *$)"),
        caseless);
    static const QRegularExpression wwvLine(
        QStringLiteral(R"(^(WWV de) +([A-Z0-9\-#]*) +<(\d{2})Z?> *: *SFI=(\d{1,3}), A=(\d{1,3}), K=(\d{1,3}), (.*\b) *-> *(.*\b) *$)"),
        caseless);
    static const QRegularExpression toAllLine(QStringLiteral(R"(^(To ALL de) +([A-Z0-9\-#]*)\s?(<(\d{4})Z>)?[ :]+(.*)?$)"),
                                              caseless);
    static const QRegularExpression listingLine(
        QStringLiteral(R"(^\s{0,8}([0-9|.]+)\s+([a-zA-Z0-9\/]+)[^\s]*\s+(.*)\s+(\d{4}Z) (.*)<([a-zA-Z0-9\/]+)>$)"), caseless);

    if (line.startsWith(QLatin1String("DX"))) {
        if (m_loginState == 3 || m_loginState == 4)
            m_loginState = 5;
        const QRegularExpressionMatch match = spotLine.match(line);
        if (match.hasMatch())
            processDxSpot(match.captured(1), match.captured(2), match.captured(3), match.captured(4), QDateTime());
        return;
    }
    if (line.startsWith(QLatin1String("WCY de"))) {
        const QRegularExpressionMatch match = wcyLine.match(line);
        if (!match.hasMatch())
            return;
        WCYSpot spot;
        spot.time = QDateTime::currentDateTimeUtc();
        spot.K = match.captured(4).toUShort();
        spot.expK = match.captured(5).toUShort();
        spot.A = match.captured(6).toUShort();
        spot.R = match.captured(7).toUShort();
        spot.SFI = match.captured(8).toUShort();
        spot.SA = match.captured(9);
        spot.GMF = match.captured(10);
        spot.Au = match.captured(11);
        emit newWCYSpot(spot);
        m_wcyTableModel->addEntry(spot);
        return;
    }
    if (line.startsWith(QLatin1String("WWV de"))) {
        const QRegularExpressionMatch match = wwvLine.match(line);
        if (!match.hasMatch())
            return;
        WWVSpot spot;
        spot.time = QDateTime::currentDateTimeUtc();
        spot.SFI = match.captured(4).toUShort();
        spot.A = match.captured(5).toUShort();
        spot.K = match.captured(6).toUShort();
        spot.info1 = match.captured(7);
        spot.info2 = match.captured(8);
        emit newWWVSpot(spot);
        m_wwvTableModel->addEntry(spot);
        return;
    }
    if (line.startsWith(QLatin1String("To ALL de"))) {
        const QRegularExpressionMatch match = toAllLine.match(line);
        if (!match.hasMatch())
            return;
        ToAllSpot spot;
        spot.time = QDateTime::currentDateTimeUtc();
        spot.spotter = match.captured(2);
        spot.dxcc_spotter = Data::instance()->lookupDxcc(spot.spotter);
        spot.message = match.captured(5);
        emit newToAllSpot(spot);
        m_toAllTableModel->addEntry(spot);
        return;
    }
    const QRegularExpressionMatch match = listingLine.match(line);
    if (match.hasMatch()) {
        // The answer's time is UTC clock time; a text that does not parse gives an invalid
        // time, and processDxSpot stamps the spot with now.
        QDateTime time = QDateTime::fromString(match.captured(3) + QLatin1Char(' ') + match.captured(4),
                                               QStringLiteral("d-MMM-yyyy hhmm'Z'"));
        if (time.isValid())
            time.setTimeSpec(Qt::UTC);
        processDxSpot(match.captured(6), match.captured(1), match.captured(2), match.captured(5), time);
    }
}

// ---- Commands

void DxWidget::sendCommand(const QString &command, bool switchToConsole)
{
    TUVO_TRACE_ENTRY;

    if (m_socket && m_socket->isOpen())
        m_socket->write(command.toLatin1() + "\r\n");
    if (switchToConsole)
        m_ui->viewModeCombo->setCurrentIndex(ConsolePage);
}

void DxWidget::send()
{
    TUVO_TRACE_ENTRY;

    sendCommand(m_ui->commandEdit->text(), false);
    m_ui->commandEdit->clear();
}

void DxWidget::actionCommandSpotQSO()
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcRuntime) << "Last QSO" << m_lastQSO;

    prepareQSOSpot(m_lastQSO);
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

    if (m_clusterType == 1) {
        m_commandsMenu->addAction(m_ui->actionShowHFStats);
        m_commandsMenu->addAction(m_ui->actionShowVHFStats);
    } else if (m_clusterType == 2) {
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

    if (!m_ui->commandEdit->isEnabled() || !record.contains(QStringLiteral("start_time"))
        || !record.contains(QStringLiteral("freq")) || !record.contains(QStringLiteral("callsign")))
        return;

    double freqMHz = record.value(QStringLiteral("freq")).toDouble();
    if (record.contains(QStringLiteral("freq_rx")) && record.value(QStringLiteral("freq_rx")).toDouble() != 0.0)
        freqMHz = record.value(QStringLiteral("freq_rx")).toDouble();
    m_ui->commandEdit->setText(QStringLiteral("dx %1 %2 ")
                               .arg(QString::number(freqMHz * 1000000.0 / 1000.0, 'f', 0),
                                    record.value(QStringLiteral("callsign")).toString()));
    m_ui->commandEdit->setFocus(Qt::OtherFocusReason);
}

void DxWidget::setLastQSO(const QSqlRecord &record)
{
    qCDebug(lcParams) << "setLastQSO" << record.value(QStringLiteral("callsign")).toString();

    m_lastQSO = record;
}

#include "moc_dxwidget.cpp"
