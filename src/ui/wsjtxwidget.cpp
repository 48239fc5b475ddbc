/*
 * Turns decoded messages and status reports from the decoder link into a table of calling
 * stations, and into signals for the rest of the program. statusReceived keeps the last status and
 * derives the frequency in MHz and the band from it; decodeReceived builds entries from those
 * values. CQ calls are parsed and announced unfiltered, then checked against the filter settings
 * that reloadSetting caches. Later messages from a station already in the table refresh its row.
 * The view shows the model through a sort proxy, so indexes from the view are mapped back before
 * use.
 */
#include "ui/wsjtxwidget.h"
#include "ui_wsjtxwidget.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>

#include "core/debuglog.h"
#include "core/logparam.h"
#include "data/bandplan.h"
#include "data/callsign.h"
#include "data/data.h"
#include "data/gridsquare.h"
#include "data/stationprofile.h"
#include "link/wsjtxudpreceiver.h"
#include "models/wsjtxtablemodel.h"
#include "service/membershipqe.h"
#include "service/potaqe.h"
#include "ui/columnsettingsimpledialog.h"
#include "ui/component/distanceformatdelegate.h"
#include "ui/component/viewstatestore.h"
#include "ui/wsjtxfilterdialog.h"

TUVO_LOGGING_MODULE("tuvo.ui.wsjtxswidget")

namespace {

// "CQ [modifier] CALL [GRID]": the modifier is DX, a region or activity of up to four letters,
// or three digits. The callsign is group 3, the grid group 4.
const QString cqPattern = QStringLiteral(
    "(^(?:(?P<word1>(?:CQ|DE|QRZ)(?:\\s?DX|\\s(?:[A-Z]{1,4}|\\d{3}))|[A-Z0-9\\/]+|\\.{3})\\s)"
    "(?:(?P<word2>[A-Z0-9\\/]+)(?:\\s(?P<word3>[-+A-Z0-9]+)(?:\\s(?P<word4>(?:OOO|(?!RR73)[A-R]{2}[0-9]{2})))?)?)?)");

// The filter settings that let everything through.
constexpr uint allStatusBits = 63;
// The filter dialog writes one bar before each ticked continent, so a pattern with all seven
// ticked has seven bars.
constexpr qsizetype allContinentsSeparators = 7;
// When deciding whether to show the filtered label, an SNR setting below this counts as no SNR
// filter.
constexpr int noSnrFilterBelow = -40;

// The band plan's mode of a WSJT-X mode name; any mode it has no entry for is DIGITAL.
BandPlan::BandPlanMode bandPlanModeOf(const QString &mode)
{
    // The names are compared exactly and case-sensitively, so "ft8" falls through to DIGITAL.
    if (mode == QLatin1String("FT8"))
        return BandPlan::BAND_MODE_FT8;
    if (mode == QLatin1String("FT4"))
        return BandPlan::BAND_MODE_FT4;
    if (mode == QLatin1String("FT2"))
        return BandPlan::BAND_MODE_FT2;
    return BandPlan::BAND_MODE_DIGITAL;
}

} // namespace

// The CQ expression is compiled once here and reused for every decode.
WsjtxWidget::WsjtxWidget(QWidget *parent)
    : QWidget(parent),
      m_ui(new Ui::WsjtxWidget),
      m_cqRE(cqPattern)
{
    TUVO_TRACE_ENTRY;
    m_ui->setupUi(this);

    m_wsjtxTableModel = new WsjtxTableModel(this);
    m_proxyModel = new QSortFilterProxyModel(this);
    m_proxyModel->setSourceModel(m_wsjtxTableModel);
    // Columns sort by the model's Qt::UserRole values rather than by the displayed text.
    m_proxyModel->setSortRole(Qt::UserRole);
    m_ui->tableView->setModel(m_proxyModel);
    m_ui->tableView->setSortingEnabled(true);
    // The newest activity comes first until the user sorts by another column.
    m_ui->tableView->sortByColumn(WsjtxTableModel::ColumnLastActivity, Qt::DescendingOrder);

    m_ui->tableView->setItemDelegateForColumn(WsjtxTableModel::ColumnDistance,
                                              new DistanceFormatDelegate(1, 0.1, m_ui->tableView));

    // Moved columns are part of the header state that is saved at exit and after the columns
    // dialog.
    m_ui->tableView->horizontalHeader()->setSectionsMovable(true);
    m_ui->tableView->addAction(m_ui->actionFilter);
    m_ui->tableView->addAction(m_ui->actionDisplayedColumns);

    connect(m_ui->actionFilter, &QAction::triggered, this, &WsjtxWidget::actionFilter);
    connect(m_ui->actionDisplayedColumns, &QAction::triggered, this, &WsjtxWidget::displayedColumns);
    connect(m_ui->tableView, &QTableView::doubleClicked, this, &WsjtxWidget::tableViewDoubleClicked);
    connect(m_ui->tableView, &QTableView::clicked, this, &WsjtxWidget::tableViewClicked);

    // The saved header layout is applied first. reloadSetting then loads the filters and sets the
    // filtered label before any decode arrives.
    restoreTableHeaderState();
    reloadSetting();
}

WsjtxWidget::~WsjtxWidget()
{
    delete m_ui;
}

void WsjtxWidget::decodeReceived(WsjtxDecode decode)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << decode.toString();

    const StationProfile profile = StationProfilesManager::instance()->getCurProfile1();

    // Only messages that begin with CQ are parsed for a new station, and one that fails the
    // expression is dropped. For "CQ Q1ABC FN42", group 3 is Q1ABC and group 4 is FN42.
    if (decode.message.startsWith(QLatin1String("CQ"))) {
        const QRegularExpressionMatch match = m_cqRE.match(decode.message);
        if (match.hasMatch()) {
            const WsjtxEntry entry = cqEntry(decode, match.captured(3), match.captured(4), profile);
            // Every parsed CQ is announced before filtering. Only a passing one enters the table
            // and is announced as filtered.
            emit CQSpot(entry);
            if (passesFilter(entry)) {
                m_wsjtxTableModel->addOrReplaceEntry(entry);
                emit filteredCQSpot(entry);
            }
        }
    } else {
        // Any other message names the station it comes from second ("Q1ABC Q9XYZ R-05").
        const QStringList words = decode.message.split(QLatin1Char(' '));
        if (words.size() >= 2) {
            // A probe with only the callsign set is enough for the existence test.
            WsjtxEntry probe;
            probe.callsign = words.at(1);
            if (m_wsjtxTableModel->callsignExists(probe)) {
                // Only a station already in the table is refreshed. A station never seen calling
                // CQ, or one filtered out, is ignored.
                const WsjtxEntry entry = knownStationEntry(decode, probe.callsign, profile);
                m_wsjtxTableModel->addOrReplaceEntry(entry);
                emit filteredCQSpot(entry);
                emit updatedCQSpot(entry);
            }
        }
    }

    // Aging and repaint run after every decode, whether or not the table changed.
    ageAndRepaint();
}

// Frequency, band and mode come from the last status report, not from the decode itself.
void WsjtxWidget::fillCommonFields(WsjtxEntry &entry, const WsjtxDecode &decode, const QString &callsign,
                                   const StationProfile &profile) const
{
    Data *data = Data::instance();

    entry.receivedTime = QDateTime::currentDateTimeUtc();
    // Both times hold the same UTC instant of arrival.
    entry.dateTime = entry.receivedTime;
    entry.callsign = callsign;
    entry.freq = m_currFreq;
    entry.band = m_band;
    entry.bandPlanMode = bandPlanModeOf(m_status.mode);
    entry.modeGroupString = BandPlan::bandMode2BandModeGroupString(entry.bandPlanMode);
    entry.spotter = profile.callsign.toUpper();
    entry.comment = decode.message;
    // Dupes and status count every digital mode alike, whatever group the spot carries.
    entry.dupeCount = Data::countDupe(callsign, m_band, BandPlan::MODE_GROUP_STRING_DIGITAL);
    entry.dxcc = data->lookupDxcc(callsign);
    entry.dxcc_spotter = data->lookupDxcc(entry.spotter);
    // The spotter's country, zones and entity come from the station profile and override the
    // callsign lookup.
    entry.dxcc_spotter.country = profile.country;
    entry.dxcc_spotter.cqz = profile.cqz;
    entry.dxcc_spotter.ituz = profile.ituz;
    entry.dxcc_spotter.dxcc = profile.dxcc;
    entry.status = data->dxccStatus(entry.dxcc.dxcc, m_band, BandPlan::MODE_GROUP_STRING_DIGITAL);
    entry.decode = decode;
    entry.mode = m_status.mode;
}

WsjtxEntry WsjtxWidget::cqEntry(const WsjtxDecode &decode, const QString &callsign, const QString &grid,
                                const StationProfile &profile) const
{
    WsjtxEntry entry;
    fillCommonFields(entry, decode, callsign, profile);
    entry.dxMemberList = MembershipQE::instance()->query(callsign);
    entry.grid = grid;

    // The POTA lookup uses the callsign and the current dial frequency. A reference that is found
    // is also appended to the comment.
    const POTASpot potaSpot = PotaQE::instance()->findReferenceId(Callsign(callsign), m_currFreq);
    entry.potaRef = potaSpot.reference;
    entry.containsPOTA = !entry.potaRef.isEmpty();
    if (entry.containsPOTA)
        entry.comment += QStringLiteral(" [+] POTA ") + entry.potaRef;

    // Distance is filled only when the profile has a locator and the two grids yield a distance.
    // It is rounded to whole units, so 1234.6 becomes 1235.
    if (!profile.locator.isEmpty()) {
        double distance = 0;
        if (Gridsquare(profile.locator).distanceTo(Gridsquare(grid), distance))
            entry.distance = qRound(distance);
    }
    return entry;
}

WsjtxEntry WsjtxWidget::knownStationEntry(const WsjtxDecode &decode, const QString &callsign,
                                          const StationProfile &profile) const
{
    // Only the common fields are set here; grid, club lists, POTA reference and distance stay
    // unset in this entry.
    WsjtxEntry entry;
    fillCommonFields(entry, decode, callsign, profile);
    return entry;
}

bool WsjtxWidget::passesFilter(const WsjtxEntry &entry) const
{
    TUVO_TRACE_ENTRY;

    QString unit;
    // The stored distance is converted to the user's unit, the same unit the filter dialog shows,
    // before it is compared.
    const double distance = Gridsquare::distance2localeUnitDistance(entry.distance, unit, m_locale);
    const QSet<QString> members = entry.memberList2Set();

    qCDebug(lcRuntime) << "Continent" << entry.dxcc.cont << "Continent RegExp" << m_contregexp.pattern()
                       << "DX Status" << int(entry.status) << m_dxccStatusFilter << "Distance" << m_distanceFilter
                       << "Curr Distance" << distance << "SNR" << m_snrFilter << "Current SNR" << entry.decode.snr
                       << "Member" << m_dxMemberFilter << members;

    // All six tests must hold. The continent expression is unanchored and case-insensitive, so
    // "NOTHING|EU" passes the code EU, while the start word alone passes no code. An empty club
    // set passes anyone. A checked club group with nothing ticked holds only its placeholder,
    // which passes just the stations whose lists share that name. A nonzero dupe count always
    // rejects, whatever the settings.
    return m_contregexp.match(entry.dxcc.cont).hasMatch()
           && (uint(entry.status) & m_dxccStatusFilter) != 0
           && distance >= m_distanceFilter
           && entry.decode.snr >= m_snrFilter
           && (m_dxMemberFilter.isEmpty() || m_dxMemberFilter.intersects(members))
           && entry.dupeCount == 0;
}

void WsjtxWidget::statusReceived(WsjtxStatus status)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << status.toString();

    // Each comparison is made against the previous status, which is replaced only at the end. A
    // dial frequency of 14074000 Hz becomes 14.074 MHz.
    if (status.dialFreq != m_status.dialFreq) {
        m_currFreq = double(status.dialFreq) / 1e6;
        m_band = BandPlan::freq2Band(m_currFreq).name;
        // Spots heard on the old frequency are dropped.
        clearTable();
    }

    if (status.dxCall != m_status.dxCall || status.dxGrid != m_status.dxGrid)
        emit callsignSelected(status.dxCall, status.dxGrid, status.id);

    if (status.mode != m_status.mode) {
        // The spot period is set to the new mode's period length before the table is cleared.
        m_wsjtxTableModel->setSpotPeriod(WsjtxUDPReceiver::modePeriodLength(status.mode));
        clearTable();
    }

    // Without a rig, WSJT-X is the only source of the frequency and mode the form shows.
    if (!Rig::instance()->isRigConnected()) {
        // A mode with no legacy mapping is sent as its upper-cased name with no submode.
        auto [mode, submode] = Data::instance()->legacyMode(status.mode);
        if (mode.isEmpty()) {
            mode = status.mode.toUpper();
            submode.clear();
        }
        emit modeChanged(VFO1, status.mode, mode, submode, 0);
        // The one frequency fills all three frequency arguments.
        emit frequencyChanged(VFO1, m_currFreq, m_currFreq, m_currFreq);
    }

    // The status is stored last so that the comparisons above see the earlier one.
    m_status = status;
    ageAndRepaint();
}

void WsjtxWidget::ageAndRepaint()
{
    m_wsjtxTableModel->spotAging();
    // The viewport is repainted explicitly so that aged rows are redrawn.
    m_ui->tableView->viewport()->update();
}

void WsjtxWidget::tableViewDoubleClicked(const QModelIndex &index)
{
    TUVO_TRACE_ENTRY;
    // Proxy rows are sorted, so the index is mapped to the model before the entry is fetched.
    const QModelIndex source = m_proxyModel->mapToSource(index);
    if (!source.isValid())
        return;
    emit reply(m_wsjtxTableModel->getEntry(source));
}

void WsjtxWidget::callsignClicked(QString callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "callsignClicked" << callsign;

    const WsjtxEntry entry = m_wsjtxTableModel->getEntry(callsign);
    // An entry with an empty callsign means the table holds no such station, and then nothing is
    // emitted.
    if (entry.callsign.isEmpty())
        return;
    emit callsignSelected(callsign, entry.grid, entry.decode.id);
    emit reply(entry);
}

void WsjtxWidget::tableViewClicked(const QModelIndex &)
{
    TUVO_TRACE_ENTRY;
}

void WsjtxWidget::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;
    const QString callsign = record.value(QStringLiteral("callsign")).toString();
    qCDebug(lcParams) << "updateSpotsStatusWhenQSOAdded" << callsign;
    // Once a QSO is logged, that station's spot is removed, found by the record's callsign field.
    m_wsjtxTableModel->removeSpot(callsign);
}

void WsjtxWidget::refreshStatusColors()
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "refreshStatusColors";

    // Listeners are told to clear and are then sent every table entry again, so they rebuild from
    // the recoloured table.
    m_wsjtxTableModel->refreshStatusColors();
    emit spotsCleared();
    const QList<WsjtxEntry> entries = m_wsjtxTableModel->getAllEntries();
    for (const WsjtxEntry &entry : entries)
        emit filteredCQSpot(entry);
}

void WsjtxWidget::displayedColumns()
{
    TUVO_TRACE_ENTRY;
    ColumnSettingSimpleDialog dialog(m_ui->tableView);
    dialog.exec();
    // The dialog changes the view directly. Its header state is stored afterwards, whether the
    // dialog was accepted or not.
    ViewStateStore::store(QStringLiteral("WSJT-X columns"), [this] { return saveTableHeaderState(); });
}

void WsjtxWidget::actionFilter()
{
    TUVO_TRACE_ENTRY;
    // Settings are reloaded only after OK. The table is then cleared so that rows admitted under
    // the old filter do not stay.
    WsjtxFilterDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    reloadSetting();
    clearTable();
}

void WsjtxWidget::clearTable()
{
    TUVO_TRACE_ENTRY;
    m_wsjtxTableModel->clear();
    emit spotsCleared();
}

void WsjtxWidget::reloadSetting()
{
    TUVO_TRACE_ENTRY;
    // The match is case-insensitive, so a lower-case continent code from the lookup still matches
    // the stored pattern.
    m_contregexp.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    m_contregexp.setPattern(contFilterRegExp());
    m_dxccStatusFilter = dxccStatusFilterValue();
    m_distanceFilter = getDistanceFilterValue();
    m_snrFilter = getSNRFilterValue();
    const QStringList members = dxMemberList();
    // The stored list becomes a set. A checked club group keeps its placeholder name in it, which
    // keeps the set non-empty.
    m_dxMemberFilter = QSet<QString>(members.cbegin(), members.cend());
    // The label shows whenever any setting narrows what enters the table.
    m_ui->filteredLabel->setVisible(isFilterEnabled());
}

bool WsjtxWidget::isFilterEnabled() const
{
    // Only the number of bars is checked, not which codes they carry. For example, the full status
    // mask, seven bars, distance 0, SNR -50 and no clubs mean everything passes, so the label is
    // hidden.
    const bool everythingPasses = m_dxccStatusFilter == allStatusBits
                                  && m_contregexp.pattern().count(QLatin1Char('|')) == allContinentsSeparators
                                  && m_distanceFilter <= 0
                                  && m_snrFilter < noSnrFilterBelow
                                  && m_dxMemberFilter.isEmpty();
    return !everythingPasses;
}

bool WsjtxWidget::saveTableHeaderState()
{
    TUVO_TRACE_ENTRY;
    return LogParam::setWsjtxWidgetState(m_ui->tableView->horizontalHeader()->saveState());
}

void WsjtxWidget::restoreTableHeaderState()
{
    TUVO_TRACE_ENTRY;
    const QByteArray state = LogParam::getWsjtxWidgetState();
    // An empty stored state leaves the header layout from the form.
    if (!state.isEmpty())
        m_ui->tableView->horizontalHeader()->restoreState(state);
}

bool WsjtxWidget::finalizeBeforeAppExit()
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << "finalizeBeforeAppExit";
    // The header layout is saved at exit, and the result tells the caller whether the save worked.
    return saveTableHeaderState();
}

QString WsjtxWidget::contFilterRegExp() const
{
    // Each getter reads the setting afresh; reloadSetting is what caches the values for the
    // filter.
    return LogParam::getWsjtxFilterContRegExp();
}

uint WsjtxWidget::dxccStatusFilterValue() const
{
    return LogParam::getWsjtxFilterDxccStatus();
}

int WsjtxWidget::getDistanceFilterValue() const
{
    return LogParam::getWsjtxFilterDistance();
}

int WsjtxWidget::getSNRFilterValue() const
{
    return LogParam::getWsjtxFilterSNR();
}

QStringList WsjtxWidget::dxMemberList() const
{
    return LogParam::getWsjtxFilterMemberLists();
}

#include "moc_wsjtxwidget.cpp"
