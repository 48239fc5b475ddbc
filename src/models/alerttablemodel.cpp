/*
 * Holds the alert rows and keeps them in step with incoming alerts and the log. addAlert scans the
 * rows for one with the same callsign and mode group text and a frequency within 0.005 MHz, and
 * merges into it; if none matches, it prepends a new row. aging removes rows by the spot time,
 * read against the replaceable m_clock. Every log-change operation hands a lambda to refreshAll,
 * which runs it over each spot inside one model reset under m_lock. data takes the callsign
 * colours from the spot's status and dupe count, and Qt::UserRole gives the sort keys.
 */
#include "models/alerttablemodel.h"

#include <QColor>
#include <QMutexLocker>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "core/debuglog.h"
#include "data/bandplan.h"
#include "data/data.h"

TUVO_LOGGING_MODULE("tuvo.models.alerttablemodel")

namespace {

// Two spots this close (MHz, inclusive) are one signal. The slack keeps the bound inclusive on
// both sides: 14.074 - 14.069 is a little more than 0.005 in binary floating point.
constexpr double sameSignalMHz = 0.005;
constexpr double roundingSlackMHz = 1e-9;

// The status rules count FTx contacts as DIGITAL.
QString dxccModeGroup(const QString &modeGroup)
{
    // This mapping is applied only to the spot's side in updateSpotsStatusWhenQSOAdded; the
    // contact's side comes from BandPlan::modeToDXCCModeGroup. Any other mode group text passes
    // through unchanged.
    return modeGroup == BandPlan::MODE_GROUP_STRING_FTX ? BandPlan::MODE_GROUP_STRING_DIGITAL : modeGroup;
}

} // namespace

// By default the clock is the real UTC time; setClock swaps it, and aging reads it once per call.
AlertTableModel::AlertTableModel(QObject *parent)
    : QAbstractTableModel(parent),
      m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

// A flat table: a cell has no rows or columns below it.
int AlertTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_records.size());
}

int AlertTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

// The frequency text always has 5 decimals, so 14.074 shows as "14.07400". The time uses
// LogLocale's long time format without a zone, and an unknown column gives an invalid value.
QVariant AlertTableModel::displayValue(const AlertTableRecord &record, int column) const
{
    const WsjtxEntry &spot = record.alert.spot;
    switch (column) {
    case ColumnRuleName:
        return record.ruleNames.join(QLatin1Char(','));
    case ColumnCallsign:
        return spot.callsign;
    case ColumnFrequency:
        return QString::number(spot.freq, 'f', 5);
    case ColumnMode:
        return spot.modeGroupString;
    case ColumnUpdated:
        return record.counter;
    case ColumnLastUpdate:
        return m_locale.toString(spot.dateTime, m_locale.formatTimeLongWithoutTZ());
    case ColumnLastComment:
        return spot.comment;
    case ColumnMember:
        return spot.memberList2StringList().join(QLatin1Char(','));
    default:
        return {};
    }
}

QVariant AlertTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size())
        return {};
    const AlertTableRecord &record = m_records.at(index.row());
    const DxSpot &spot = record.alert.spot;

    switch (role) {
    case Qt::DisplayRole:
        return displayValue(record, index.column());
    // Only the callsign cell is coloured, from the status and whether the dupe count is non-zero,
    // with transparent as the fallback.
    case Qt::BackgroundRole:
        if (index.column() == ColumnCallsign)
            return Data::statusToColor(spot.status, spot.dupeCount != 0, QColor(Qt::transparent));
        return {};
    // The text colour is chosen against that same background, so the callsign stays readable on
    // it.
    case Qt::ForegroundRole:
        if (index.column() == ColumnCallsign)
            return Data::textColorForBackground(
                Data::statusToColor(spot.status, spot.dupeCount != 0, QColor(Qt::transparent)), QColor(), QColor());
        return {};
    // The frequency key is parsed back from the 5-decimal text, so rows sort by the rounded value.
    case Qt::UserRole:
        switch (index.column()) {
        case ColumnFrequency:
            return displayValue(record, index.column()).toDouble();
        case ColumnUpdated:
            return displayValue(record, index.column()).toULongLong();
        case ColumnLastUpdate:
            return spot.dateTime;
        default:
            return displayValue(record, index.column());
        }
    default:
        return {};
    }
}

QVariant AlertTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};

    switch (section) {
    case ColumnRuleName: return tr("Rule Name");
    case ColumnCallsign: return tr("Callsign");
    case ColumnFrequency: return tr("Frequency");
    case ColumnMode: return tr("Mode");
    case ColumnUpdated: return tr("Updated");
    case ColumnLastUpdate: return tr("Last Update");
    case ColumnLastComment: return tr("Last Comment");
    case ColumnMember: return tr("Member");
    default: return {};
    }
}

void AlertTableModel::addAlert(const SpotAlert &entry)
{
    TUVO_TRACE_ENTRY;

    QMutexLocker locker(&m_lock);

    for (int row = 0; row < m_records.size(); ++row) {
        AlertTableRecord &record = m_records[row];
        WsjtxEntry &spot = record.alert.spot;
        if (spot.callsign != entry.spot.callsign || spot.modeGroupString != entry.spot.modeGroupString
            || std::abs(spot.freq - entry.spot.freq) > sameSignalMHz + roundingSlackMHz)
            continue;

        ++record.counter;
        // The rule names are joined, deduplicated and sorted case-sensitively: {"b","A"} merged
        // with {"a"} gives "A", "a", "b".
        record.ruleNames << entry.ruleNameList;
        record.ruleNames.removeDuplicates();
        record.ruleNames.sort(Qt::CaseSensitive);

        // After this patch the row's source stays WSJTXCQSPOT, so later cluster spots only patch
        // it too. The spot time is not updated, so aging still counts from the decode. Any other
        // pairing replaces the whole alert, source included.
        if (entry.source == SpotAlert::DXSPOT && record.alert.source == SpotAlert::WSJTXCQSPOT) {
            // The cluster adds what WSJT-X cannot know; the decode's time, frequency and the
            // means to answer the station stay.
            spot.comment = entry.spot.comment;
            spot.spotter = entry.spot.spotter;
            spot.dxcc_spotter = entry.spot.dxcc_spotter;
        } else {
            record.alert = entry;
        }
        // The merged row keeps its position; it does not move to the top.
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        return;
    }

    // A new row has a counter of 0, and its rule names are taken as given until a merge sorts
    // them.
    beginInsertRows(QModelIndex(), 0, 0);
    AlertTableRecord record;
    record.ruleNames = entry.ruleNameList;
    record.alert = entry;
    m_records.prepend(record);
    endInsertRows();
}

// A row goes once spot time + seconds is at or before now. With 600 s, a spot exactly 600 s old is
// removed, while one 599 s old stays.
void AlertTableModel::aging(int seconds)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << seconds;

    // Zero or negative seconds returns before the lock and the reset, so views see nothing.
    if (seconds <= 0)
        return;

    QMutexLocker locker(&m_lock);
    const QDateTime now = m_clock();
    // The model is reset even when nothing is removed.
    beginResetModel();
    m_records.removeIf([&now, seconds](const AlertTableRecord &record) {
        return record.alert.spot.dateTime.addSecs(seconds) <= now;
    });
    endResetModel();
}

void AlertTableModel::clear()
{
    TUVO_TRACE_ENTRY;

    QMutexLocker locker(&m_lock);
    beginResetModel();
    m_records.clear();
    endResetModel();
}

// The row must be in range; it is not checked here.
AlertTableModel::AlertTableRecord AlertTableModel::getTableRecord(int row) const
{
    QMutexLocker locker(&m_lock);
    return m_records.at(row);
}

// A reset repaints every cell. change must not call back into a method that locks m_lock, because
// the mutex is not recursive and the call would deadlock.
void AlertTableModel::refreshAll(const std::function<void(DxSpot &)> &change)
{
    QMutexLocker locker(&m_lock);
    beginResetModel();
    for (AlertTableRecord &record : m_records)
        change(record.alert.spot);
    endResetModel();
}

void AlertTableModel::resetDupe()
{
    TUVO_TRACE_ENTRY;
    refreshAll([](DxSpot &spot) { spot.dupeCount = 0; });
}

void AlertTableModel::recalculateDupe()
{
    TUVO_TRACE_ENTRY;
    refreshAll([](DxSpot &spot) { spot.dupeCount = Data::countDupe(spot.callsign, spot.band, spot.modeGroupString); });
}

void AlertTableModel::recalculateDxccStatus()
{
    TUVO_TRACE_ENTRY;
    // The instance is fetched once, outside the per-row lambda.
    Data *data = Data::instance();
    refreshAll([data](DxSpot &spot) {
        spot.status = data->dxccStatus(spot.dxcc.dxcc, spot.band, spot.modeGroupString);
    });
}

void AlertTableModel::updateSpotsStatusWhenQSOAdded(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    const int qsoDxcc = record.value(QStringLiteral("dxcc")).toInt();
    const QString qsoBand = record.value(QStringLiteral("band")).toString();
    const QString qsoCallsign = record.value(QStringLiteral("callsign")).toString();
    const QString qsoModeGroup = BandPlan::modeToDXCCModeGroup(record.value(QStringLiteral("mode")).toString());

    // The status is recomputed for every row, but the dupe count only for rows whose callsign
    // equals the contact's exactly.
    refreshAll([&](DxSpot &spot) {
        spot.status = Data::dxccNewStatusWhenQSOAdded(spot.status, spot.dxcc.dxcc, spot.band,
                                                      dxccModeGroup(spot.modeGroupString), qsoDxcc, qsoBand,
                                                      qsoModeGroup);
        if (spot.callsign == qsoCallsign)
            spot.dupeCount = Data::dupeNewCountWhenQSOAdded(spot.dupeCount, spot.band, spot.modeGroupString,
                                                            qsoBand, qsoModeGroup);
    });
}

void AlertTableModel::updateSpotsDupeWhenQSODeleted(const QSqlRecord &record)
{
    TUVO_TRACE_ENTRY;

    const QString qsoBand = record.value(QStringLiteral("band")).toString();
    const QString qsoCallsign = record.value(QStringLiteral("callsign")).toString();
    const QString qsoModeGroup = BandPlan::modeToDXCCModeGroup(record.value(QStringLiteral("mode")).toString());

    refreshAll([&](DxSpot &spot) {
        // Rows with a zero dupe count or another callsign keep their count, but the whole model is
        // still reset.
        if (spot.dupeCount != 0 && spot.callsign == qsoCallsign)
            spot.dupeCount = Data::dupeNewCountWhenQSODelected(spot.dupeCount, spot.band, spot.modeGroupString,
                                                               qsoBand, qsoModeGroup);
    });
}

void AlertTableModel::updateSpotsDxccStatusWhenQSODeleted(const QSet<uint> &entities)
{
    TUVO_TRACE_ENTRY;

    // An empty set returns before any reset.
    if (entities.isEmpty())
        return;

    Data *data = Data::instance();
    refreshAll([&](DxSpot &spot) {
        if (entities.contains(uint(spot.dxcc.dxcc)))
            spot.status = data->dxccStatus(spot.dxcc.dxcc, spot.band, spot.modeGroupString);
    });
}

void AlertTableModel::updateSpotsStatusWhenQSOUpdated(const QSqlRecord &)
{
    TUVO_TRACE_ENTRY;
    // The lock is taken and released again; no notification is emitted.
    QMutexLocker locker(&m_lock);
}

void AlertTableModel::setClock(std::function<QDateTime()> clock)
{
    // This is not done under the lock; swap the clock before aging runs.
    m_clock = std::move(clock);
}

#include "moc_alerttablemodel.cpp"
