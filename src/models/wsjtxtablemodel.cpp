/*
 * Keeps the WSJT-X callers as a flat list searched linearly by callsign, so every lookup costs one
 * pass over the rows. addOrReplaceEntry either appends a row with an insert notification or
 * updates fields in place and signals the changed columns. removeSpot and spotAging both go
 * through removeRowsWhere, which reports each run of neighbouring rows as one removal. data builds
 * every role from the stored entry at call time, sort keys included, and reads the time through
 * nowUtc so that a test can set the clock.
 */
#include "models/wsjtxtablemodel.h"

#include <QColor>
#include <QCoreApplication>
#include <QTime>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "data/data.h"

TUVO_LOGGING_MODULE("tuvo.models.wsjtxtablemodel")

WsjtxTableModel::WsjtxTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int WsjtxTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_wsjtxData.size());
}

int WsjtxTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WsjtxTableModel::displayValue(const WsjtxEntry &entry, int column) const
{
    switch (column) {
    case ColumnCallsign:
        return entry.callsign;
    case ColumnGrid:
        return entry.grid;
    case ColumnDistance:
        return entry.distance > 0 ? QVariant(entry.distance) : QVariant();
    case ColumnSNR:
        // Shown as text; the sort key converts it back, e.g. "-12" sorts as -12 rather than as a
        // string.
        return QString::number(entry.decode.snr);
    case ColumnLastActivity:
        // TextDate text that the Qt::UserRole branch parses back, so rows sort by time of day.
        return entry.decode.time.toString(Qt::TextDate);
    case ColumnLastMessage:
        return entry.comment;
    case ColumnMember:
        return entry.memberList2StringList().join(QStringLiteral(", "));
    default:
        return QVariant();
    }
}

QVariant WsjtxTableModel::data(const QModelIndex &index, int role) const
{
    // Rows and columns outside the table give an invalid value for every role.
    if (!index.isValid() || index.row() >= m_wsjtxData.size() || index.column() >= ColumnCount)
        return QVariant();
    const WsjtxEntry &entry = m_wsjtxData.at(index.row());
    const int column = index.column();

    switch (role) {
    case Qt::DisplayRole:
        return displayValue(entry, column);
    // Sort keys are derived from the display value, so changing a display format also changes how
    // that column sorts.
    case Qt::UserRole: {
        const QVariant value = displayValue(entry, column);
        switch (column) {
        case ColumnDistance:
            return value.toDouble();
        case ColumnSNR:
            return value.toInt();
        case ColumnLastActivity:
            return QTime::fromString(value.toString(), Qt::TextDate);
        default:
            return value;
        }
    }
    // The callsign cell always returns here; the grey below applies only to the other columns.
    // Example: with a 15 s period a row turns grey after 12 s, and with the default 120 s after 96
    // s.
    case Qt::BackgroundRole:
        if (column == ColumnCallsign)
            return Data::statusToColor(entry.status, entry.dupeCount != 0, QColor(Qt::transparent));
        // A station silent for most of a period has most likely stopped calling.
        if (entry.receivedTime.secsTo(nowUtc()) >= 0.8 * double(m_spotPeriod))
            return QColor(Qt::darkGray);
        return QVariant();
    case Qt::ForegroundRole:
        if (column == ColumnCallsign) {
            // The text colour is derived from the same background that BackgroundRole returns, so
            // the two stay in step.
            const QColor background = Data::statusToColor(entry.status, entry.dupeCount != 0, QColor(Qt::transparent));
            return Data::textColorForBackground(background, QColor(), QColor());
        }
        return QVariant();
    case Qt::ToolTipRole:
        if (column == ColumnCallsign) {
            // The entity's name comes from the country list as downloaded.
            const QString country = QCoreApplication::translate("DBStrings", entry.dxcc.country.toUtf8().constData());
            // The tooltip reads "country [status]".
            return HtmlText::plainToolTip(country + QStringLiteral(" [") + Data::statusToText(entry.status)
                                          + QStringLiteral("]"));
        }
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant WsjtxTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();

    switch (section) {
    case ColumnCallsign: return tr("Callsign");
    case ColumnGrid: return tr("Gridsquare");
    case ColumnDistance: return tr("Distance");
    case ColumnSNR: return tr("SNR");
    case ColumnLastActivity: return tr("Last Activity");
    case ColumnLastMessage: return tr("Last Message");
    case ColumnMember: return tr("Member");
    default: return QVariant();
    }
}

int WsjtxTableModel::rowOf(const QString &callsign) const
{
    // Exact, case-sensitive comparison; the first match wins, and -1 means the callsign is absent.
    for (int row = 0; row < m_wsjtxData.size(); ++row) {
        if (m_wsjtxData.at(row).callsign == callsign)
            return row;
    }
    return -1;
}

void WsjtxTableModel::addOrReplaceEntry(const WsjtxEntry &entry)
{
    TUVO_TRACE_ENTRY;

    const int row = rowOf(entry.callsign);
    // An unknown callsign is appended at the end, so rows stay in order of first hearing.
    if (row < 0) {
        const int end = int(m_wsjtxData.size());
        beginInsertRows(QModelIndex(), end, end);
        m_wsjtxData.append(entry);
        endInsertRows();
        return;
    }

    WsjtxEntry &stored = m_wsjtxData[row];
    // A decode without a locator keeps the one stored earlier.
    if (!entry.grid.isEmpty())
        stored.grid = entry.grid;
    stored.status = entry.status;
    stored.decode = entry.decode;
    stored.receivedTime = entry.receivedTime;
    stored.dupeCount = entry.dupeCount;
    // Signals columns 0 to 4 only; the message and member columns are not refreshed here.
    emit dataChanged(index(row, ColumnCallsign), index(row, ColumnLastActivity));
}

bool WsjtxTableModel::callsignExists(const WsjtxEntry &entry) const
{
    return rowOf(entry.callsign) >= 0;
}

WsjtxEntry WsjtxTableModel::getEntry(const QString &callsign) const
{
    const int row = rowOf(callsign);
    // A default entry, whose callsign is empty, marks "not found".
    return row < 0 ? WsjtxEntry() : m_wsjtxData.at(row);
}

WsjtxEntry WsjtxTableModel::getEntry(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_wsjtxData.size())
        return WsjtxEntry();
    return m_wsjtxData.at(index.row());
}

QList<WsjtxEntry> WsjtxTableModel::getAllEntries() const
{
    return m_wsjtxData;
}

void WsjtxTableModel::clear()
{
    TUVO_TRACE_ENTRY;
    // A reset makes views drop their selection, unlike the row removals used by removeSpot and
    // spotAging.
    beginResetModel();
    m_wsjtxData.clear();
    endResetModel();
}

void WsjtxTableModel::removeRowsWhere(const std::function<bool(const WsjtxEntry &)> &drop)
{
    // From the end, so that the rows still to look at keep their numbers.
    int row = int(m_wsjtxData.size()) - 1;
    // Example: rows A, B, C, D with B and C to drop. D is kept; C starts a run and B extends it,
    // so rows 1 to 2 go in one removal, and the scan then goes on with A.
    while (row >= 0) {
        if (!drop(m_wsjtxData.at(row))) {
            --row;
            continue;
        }
        const int last = row;
        // Extends the run downwards while the row before also matches, so that one begin/end pair
        // covers the whole run.
        while (row > 0 && drop(m_wsjtxData.at(row - 1)))
            --row;
        beginRemoveRows(QModelIndex(), row, last);
        m_wsjtxData.remove(row, last - row + 1);
        endRemoveRows();
        --row;
    }
}

void WsjtxTableModel::removeSpot(const QString &callsign)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << callsign;
    removeRowsWhere([&callsign](const WsjtxEntry &entry) { return entry.callsign == callsign; });
}

void WsjtxTableModel::spotAging()
{
    TUVO_TRACE_ENTRY;
    // Read once, so every row is measured against the same instant.
    const QDateTime now = nowUtc();
    // The comparison is strict: a row exactly 180 s old stays until the next call.
    removeRowsWhere([&now](const WsjtxEntry &entry) { return entry.receivedTime.secsTo(now) > agingSeconds; });
}

void WsjtxTableModel::setSpotPeriod(float seconds)
{
    TUVO_TRACE_ENTRY;
    qCDebug(lcParams) << seconds;
    // No signal is emitted; the grey threshold changes on the next paint.
    m_spotPeriod = seconds;
}

void WsjtxTableModel::refreshStatusColors()
{
    TUVO_TRACE_ENTRY;
    // An empty table would make the end index -1, so nothing is signalled.
    if (m_wsjtxData.isEmpty())
        return;
    // Only the callsign column and only its two colour roles are signalled.
    emit dataChanged(index(0, ColumnCallsign), index(int(m_wsjtxData.size()) - 1, ColumnCallsign),
                     {Qt::BackgroundRole, Qt::ForegroundRole});
}

void WsjtxTableModel::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QDateTime WsjtxTableModel::nowUtc() const
{
    // With no clock set, the system UTC time is used.
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

#include "moc_wsjtxtablemodel.cpp"
