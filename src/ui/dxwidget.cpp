#include "ui/dxwidget.h"

#include <QAction>
#include <QActionGroup>
#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "core/credentialregistry.h"
#include "core/debuglog.h"
#include "core/logparam.h"
#include "core/membershipqe.h"
#include "core/potaqe.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/stationprofile.h"
#include "models/dxtablemodel.h"
#include "models/searchfilterproxymodel.h"
#include "ui/columnsettingsimpledialog.h"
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
    , m_trendBands(trendBandList)
{
    TUVO_TRACE_ENTRY;
    Q_UNUSED(credentialsRegistered);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto *topRow = new QHBoxLayout;
    m_viewModeCombo = new QComboBox(this);
    m_viewModeCombo->setObjectName(QStringLiteral("viewModeCombo"));
    m_viewModeCombo->addItems({tr("Spots"), tr("15-min Trend")});
    topRow->addWidget(m_viewModeCombo);
    m_filteredLabel = new QLabel(tr("Filtered"), this);
    m_filteredLabel->setObjectName(QStringLiteral("filteredLabel"));
    m_filteredLabel->setStyleSheet(QStringLiteral("color:red"));
    topRow->addWidget(m_filteredLabel);
    topRow->addStretch();
    layout->addLayout(topRow);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stack"));
    layout->addWidget(m_stack);

    // Spot page: the search bar over the table.
    auto *spotPage = new QWidget(m_stack);
    spotPage->setObjectName(QStringLiteral("spotPage"));
    auto *spotLayout = new QVBoxLayout(spotPage);
    spotLayout->setContentsMargins(0, 0, 0, 0);
    auto *searchRow = new QHBoxLayout;
    m_searchEdit = new QLineEdit(spotPage);
    m_searchEdit->setObjectName(QStringLiteral("searchEdit"));
    m_searchEdit->setPlaceholderText(tr("Search"));
    m_searchEdit->setToolTip(tr("Full-text search"));
    searchRow->addWidget(m_searchEdit);
    m_searchCloseButton = new QPushButton(QIcon(QStringLiteral(":/icons/cancel-24px.svg")), QString(), spotPage);
    m_searchCloseButton->setObjectName(QStringLiteral("searchCloseButton"));
    m_searchCloseButton->setToolTip(tr("Close Search"));
    searchRow->addWidget(m_searchCloseButton);
    spotLayout->addLayout(searchRow);
    m_dxTable = new QTableView(spotPage);
    m_dxTable->setObjectName(QStringLiteral("dxTable"));
    m_dxTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dxTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_dxTable->setAlternatingRowColors(true);
    m_dxTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_dxTable->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_dxTable->setTabKeyNavigation(false);
    m_dxTable->verticalHeader()->setVisible(false);
    m_dxTable->verticalHeader()->setDefaultSectionSize(20);
    m_dxTable->horizontalHeader()->setMinimumSectionSize(24);
    m_dxTable->horizontalHeader()->setDefaultSectionSize(80);
    m_dxTable->horizontalHeader()->setHighlightSections(false);
    m_dxTable->horizontalHeader()->setStretchLastSection(true);
    m_dxTable->horizontalHeader()->setSectionsMovable(true);
    spotLayout->addWidget(m_dxTable);
    m_stack->addWidget(spotPage);

    // Trend page.
    auto *trendPage = new QWidget(m_stack);
    trendPage->setObjectName(QStringLiteral("trendPage"));
    auto *trendLayout = new QVBoxLayout(trendPage);
    trendLayout->setContentsMargins(0, 0, 0, 0);
    m_trendTable = new QTableWidget(trendPage);
    m_trendTable->setObjectName(QStringLiteral("trendTable"));
    m_trendTable->setFocusPolicy(Qt::NoFocus);
    m_trendTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_trendTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_trendTable->setDropIndicatorShown(false);
    trendLayout->addWidget(m_trendTable);
    m_stack->addWidget(trendPage);

    setSearchStatus(false);

    m_searchProxy = new SearchFilterProxyModel(this);
    m_searchProxy->setObjectName(QStringLiteral("searchProxy"));
    m_dxTableModel = new DxTableModel(m_searchProxy);
    m_dxTableModel->setObjectName(QStringLiteral("dxTableModel"));
    m_searchProxy->setSourceModel(m_dxTableModel);
    m_dxTable->setModel(m_searchProxy);

    m_actionSearch = new QAction(tr("Search..."), this);
    m_actionSearch->setObjectName(QStringLiteral("actionSearch"));
    m_actionSearch->setToolTip(tr("DXC - Search"));
    m_actionSearch->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    m_actionSearch->setShortcutContext(Qt::ApplicationShortcut);
    m_actionSearch->setProperty("changeableshortcut", true);
    addAction(m_actionSearch);
    m_actionDisplayedColumns = new QAction(tr("Column Visibility..."), this);
    m_actionDisplayedColumns->setObjectName(QStringLiteral("actionDisplayedColumns"));
    m_actionDisplayedColumns->setToolTip(tr("Which columns should be displayed"));
    m_actionClear = new QAction(tr("Clear"), this);
    m_actionClear->setObjectName(QStringLiteral("actionClear"));
    m_actionClear->setToolTip(tr("Clear all data"));
    m_actionKeepSpots = new QAction(tr("Keep Spots"), this);
    m_actionKeepSpots->setObjectName(QStringLiteral("actionKeepSpots"));
    m_actionKeepSpots->setToolTip(tr("Spots are not cleared when connecting to a new DX Cluster."));
    m_actionKeepSpots->setCheckable(true);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    m_dxTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_dxTable->addActions({m_actionSearch, m_actionDisplayedColumns, m_actionClear, separator, m_actionKeepSpots});
    for (int column = DxTableModel::ColumnContinent; column <= DxTableModel::ColumnCountry; ++column)
        m_dxTable->hideColumn(column);

    m_trendTable->setRowCount(int(m_trendBands.size()));
    m_trendTable->setColumnCount(int(Data::getContinentList().size()));
    m_trendTable->setVerticalHeaderLabels(m_trendBands);
    m_trendTable->setHorizontalHeaderLabels(Data::getContinentList());
    m_trendTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_trendTable->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    reloadSetting();
    buildTrendMenu();
    restoreWidgetSetting();
    m_actionKeepSpots->setChecked(getKeepQSOs());
    m_searchProxy->setSearchSkippedCols(hiddenDxTableColumns());

    connect(m_viewModeCombo, &QComboBox::currentIndexChanged, this, &DxWidget::viewModeChanged);
    connect(m_dxTable, &QTableView::doubleClicked, this, &DxWidget::entryDoubleClicked);
    connect(m_searchCloseButton, &QPushButton::clicked, this, &DxWidget::setSearchClosed);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &DxWidget::setSearch);
    connect(m_trendTable, &QTableWidget::cellDoubleClicked, this, &DxWidget::trendDoubleClicked);
    connect(m_actionSearch, &QAction::triggered, this, &DxWidget::setSearchVisible);
    connect(m_actionDisplayedColumns, &QAction::triggered, this, &DxWidget::displayedColumns);
    connect(m_actionClear, &QAction::triggered, this, &DxWidget::actionClear);
    connect(m_actionKeepSpots, &QAction::triggered, this, &DxWidget::actionKeepSpots);
}

DxWidget::~DxWidget() = default;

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
    if (m_dxTableModel->addEntry(spot, m_deduplicateSpots, short(m_dedupTimeSec), double(m_dedupFreqKHz)))
        emit newFilteredSpot(spot);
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

    m_filteredLabel->setVisible(isFilterEnabled());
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

    saveKeepQSOs(m_actionKeepSpots->isChecked());
}

void DxWidget::actionClear()
{
    TUVO_TRACE_ENTRY;

    if (m_stack->currentIndex() == SpotPage) {
        m_dxTableModel->clear();
        m_dxTable->repaint();
    }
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
        if (m_dxTable->isColumnHidden(column))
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

    m_searchEdit->setVisible(visible);
    m_searchCloseButton->setVisible(visible);
    m_searchEdit->setFocus();
    m_searchEdit->setText(visible && m_contactWidget ? m_contactWidget->getCallsign() : QString());
}

void DxWidget::setSearchVisible()
{
    TUVO_TRACE_ENTRY;

    setSearchStatus(m_searchEdit->isHidden());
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

    m_stack->setCurrentIndex(index);
    m_viewModeCombo->setCurrentIndex(index);
}

void DxWidget::entryDoubleClicked(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;

    const QModelIndex source = m_searchProxy->mapToSource(index);
    if (source.isValid())
        emit tuneDx(m_dxTableModel->getSpot(source.row()));
}

void DxWidget::displayedColumns()
{
    TUVO_TRACE_ENTRY;

    if (m_stack->currentIndex() != SpotPage)
        return;
    ColumnSettingSimpleDialog dialog(m_dxTable, this);
    dialog.exec();
    saveWidgetSetting();
    m_searchProxy->setSearchSkippedCols(hiddenDxTableColumns());
}

void DxWidget::saveWidgetSetting()
{
    TUVO_TRACE_ENTRY;

    LogParam::setDXCDXTableState(m_dxTable->horizontalHeader()->saveState());
}

void DxWidget::restoreWidgetSetting()
{
    TUVO_TRACE_ENTRY;

    const QByteArray state = LogParam::getDXCDXTableState();
    if (!state.isEmpty())
        m_dxTable->horizontalHeader()->restoreState(state);
}

// ---- Trend

void DxWidget::buildTrendMenu()
{
    // "Auto" and one entry per continent; the trend table's context menu offers them.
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
        action->setChecked(continent == stored);
        m_continentGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, continent] { setTrendContinent(continent); });
    }
    m_trendTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_trendTable->addAction(m_continentMenu->menuAction());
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
        m_trendCornerLabel = new QLabel(cornerText, m_trendTable);
        m_trendCornerLabel->setObjectName(QStringLiteral("trendCornerLabel"));
        m_trendCornerLabel->setAlignment(Qt::AlignCenter);
        m_trendCornerLabel->setGeometry(0, 0, m_trendTable->verticalHeader()->width(),
                                        m_trendTable->horizontalHeader()->height());
        m_trendCornerLabel->show();
    } else {
        continentChanged = !m_trendCornerLabel->text().contains(continent);
        m_trendCornerLabel->setText(cornerText);
    }

    m_trendTable->clearContents();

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
            m_trendTable->setItem(row, column, item);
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
    QTableWidgetItem *firstColumn = m_trendTable->horizontalHeaderItem(0);
    const QBrush plain = firstColumn ? firstColumn->background() : QBrush();
    for (int row = 0; row < m_trendTable->rowCount(); ++row) {
        QTableWidgetItem *header = m_trendTable->verticalHeaderItem(row);
        if (header)
            header->setBackground(header->text() == band ? QBrush(Qt::darkGray) : plain);
    }
}

// ---- Cluster side, built with the connection

void DxWidget::prepareQSOSpot(const QSqlRecord &record)
{
    qCDebug(lcParams) << "prepareQSOSpot" << record.value(QStringLiteral("callsign")).toString();
}

void DxWidget::setLastQSO(const QSqlRecord &record)
{
    qCDebug(lcParams) << "setLastQSO" << record.value(QStringLiteral("callsign")).toString();

    m_lastQSO = record;
}
