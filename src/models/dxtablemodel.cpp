/*
 * Holds the spots for the table view, stored oldest first and shown newest first, with the texts
 * of each spot's time and frequency made once when it is added. addEntry is the only way rows come
 * in. It runs the repeat test over a parallel list of compact keys, trims a block of the oldest
 * rows when the table is full, and then appends the spot. clear and refreshStatusColors tell the
 * views of a reset or of new colours. Only the callsign column carries colours and a tool tip.
 */
#include "models/dxtablemodel.h"

#include <QColor>
#include <QCoreApplication>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "data/data.h"

TUVO_LOGGING_MODULE("tuvo.models.dxtablemodel")

namespace {

QString countryName(const DxSpot &spot)
{
    // The stored country is the untranslated text, so it is looked up in the "DBStrings" context
    // at each call.
    return QCoreApplication::translate("DBStrings", spot.dxcc.country.toUtf8().constData());
}

// Frequencies in whole Hz, so that a spot exactly the window away is never a repeat through
// the rounding of MHz values.
qint64 toHz(double freqMHz)
{
    // For example, 14.0745 MHz gives 14074500 Hz.
    return qRound64(freqMHz * 1e6);
}

} // namespace

DxTableModel::DxTableModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_timeFormat(m_locale.formatTimeLongWithoutTZ())
{
}

int DxTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

int DxTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DxTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_entries.size())
        return QVariant();

    // entryAt counts from the end of the list: with 5 entries, row 0 is list index 4 and row 4 is
    // index 0.
    const Entry &entry = entryAt(index.row());
    const DxSpot &spot = entry.spot;

    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case ColumnTime: return entry.timeText;
        case ColumnCallsign: return spot.callsign;
        case ColumnFrequency: return entry.freqText;
        case ColumnMode: return spot.modeGroupString;
        case ColumnSpotter: return spot.spotter;
        case ColumnComment: return spot.comment;
        case ColumnContinent: return spot.dxcc.cont;
        case ColumnSpotterContinent: return spot.dxcc_spotter.cont;
        case ColumnBand: return spot.band;
        case ColumnMember: return spot.memberList2StringList().join(QStringLiteral(", "));
        case ColumnCountry: return countryName(spot);
        default: return QVariant();
        }
    }

    // Roles other than display are served only for the callsign column.
    if (index.column() != ColumnCallsign)
        return QVariant();

    switch (role) {
    case Qt::BackgroundRole:
        return Data::statusToColor(spot.status, spot.dupeCount != 0, QColor(Qt::transparent));
    case Qt::ForegroundRole:
        return Data::textColorForBackground(Data::statusToColor(spot.status, spot.dupeCount != 0, QColor(Qt::transparent)),
                                            QColor(), QColor());
    case Qt::ToolTipRole:
        // The entity's name comes from the country list as downloaded.
        return HtmlText::plainToolTip(countryName(spot) + QStringLiteral(" [") + Data::statusToText(spot.status)
                                      + QStringLiteral("]"));
    default:
        return QVariant();
    }
}

QVariant DxTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();

    switch (section) {
    case ColumnTime: return tr("Time");
    case ColumnCallsign: return tr("Callsign");
    case ColumnFrequency: return tr("Frequency");
    case ColumnMode: return tr("Mode");
    case ColumnSpotter: return tr("Spotter");
    case ColumnComment: return tr("Comment");
    case ColumnContinent: return tr("Continent");
    case ColumnSpotterContinent: return tr("Spotter Continent");
    case ColumnBand: return tr("Band");
    case ColumnMember: return tr("Member");
    case ColumnCountry: return tr("Country");
    default: return QVariant();
    }
}

bool DxTableModel::addEntry(const DxSpot &spot, bool deduplicate, short dedupTimeSec, double dedupFreqKHz)
{
    TUVO_TRACE_ENTRY;

    const bool timeValid = spot.dateTime.isValid();
    const qint64 timeMs = timeValid ? spot.dateTime.toMSecsSinceEpoch() : 0;
    const qint64 freqHz = toHz(spot.freq);

    if (deduplicate) {
        const double windowHz = dedupFreqKHz * 1000.0;
        // The walk starts at the newest key, the last one in the list, and goes back in arrival
        // order.
        for (qsizetype i = m_repeatKeys.size() - 1; i >= 0; --i) {
            const RepeatKey &key = m_repeatKeys.at(i);
            // Whole seconds from the row's time to the spot's, as QDateTime::secsTo counts them
            // (0 when either time is invalid).
            const qint64 secs = key.timeValid && timeValid ? (timeMs - key.timeMs) / 1000 : 0;
            // A negative count never ends the walk, so a late spot is still compared with the
            // newer rows before it. The first key past the window ends the walk, even if older
            // keys could still match.
            if (secs > dedupTimeSec)
                break;
            // The test is strictly less than: with a 1 kHz window, spots exactly 1000 Hz apart are
            // not repeats.
            if (double(qAbs(key.freqHz - freqHz)) < windowHz && m_entries.at(i).spot.callsign == spot.callsign) {
                qCDebug(lcRuntime) << "Duplicate spot" << m_entries.at(i).spot.callsign << m_entries.at(i).spot.freq
                                   << spot.callsign << spot.freq;
                return false;
            }
        }
    }

    // When 20000 rows are listed, keep is 19000 and drop is 1000. The first 1000 list entries are
    // the oldest, and they are view rows 19000 to 19999, so the view is told of the removal of
    // rows keep to size - 1.
    if (m_entries.size() >= maxRows) {
        // The oldest rows are at the bottom and first in the lists; a block at a time keeps
        // the views' work per spot small.
        const int keep = maxRows - trimRows;
        const int drop = int(m_entries.size()) - keep;
        beginRemoveRows(QModelIndex(), keep, int(m_entries.size()) - 1);
        m_entries.remove(0, drop);
        m_repeatKeys.remove(0, drop);
        endRemoveRows();
    }

    // The frequency text always has four decimals, so for example 7.01 becomes "7.0100".
    Entry entry{spot, m_locale.toString(spot.dateTime, m_timeFormat), QString::number(spot.freq, 'f', 4)};
    // The view is told of an insertion at row 0 although the entry is appended, because the last
    // list entry is view row 0.
    beginInsertRows(QModelIndex(), 0, 0);
    m_entries.append(std::move(entry));
    m_repeatKeys.append(RepeatKey{timeMs, freqHz, timeValid});
    endInsertRows();
    return true;
}

DxSpot DxTableModel::getSpot(int row) const
{
    // A row out of range returns a default spot, so callers can pass a row they have not checked.
    if (row < 0 || row >= m_entries.size())
        return DxSpot();
    return entryAt(row).spot;
}

void DxTableModel::clear()
{
    TUVO_TRACE_ENTRY;

    beginResetModel();
    m_entries.clear();
    m_repeatKeys.clear();
    endResetModel();
}

void DxTableModel::refreshStatusColors()
{
    TUVO_TRACE_ENTRY;

    if (m_entries.isEmpty())
        return;
    // Only the callsign cells are refreshed, and only for the two colour roles, because no other
    // cell has colours.
    emit dataChanged(index(0, ColumnCallsign), index(int(m_entries.size()) - 1, ColumnCallsign),
                     {Qt::BackgroundRole, Qt::ForegroundRole});
}

#include "moc_dxtablemodel.cpp"
