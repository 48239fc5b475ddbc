/*
 * Shows the cluster's users as a flat table of callsign, grid, distance, azimuth and comment.
 * updateList and clear replace the whole list under one reset. data derives every cell from the
 * stored user and the station grid. stationGrid reads that grid lazily from the current station
 * profile and caches it until a profile change, an update or a clear marks it stale. Callsign
 * cells also carry colours and a tool tip from the user's status, and UserRole gives distance and
 * azimuth as numbers.
 */
#include "models/userlistmodel.h"

#include <QColor>
#include <QCoreApplication>

#include "core/debuglog.h"
#include "core/htmltext.h"
#include "data/data.h"
#include "data/stationprofile.h"

TUVO_LOGGING_MODULE("tuvo.models.userlistmodel")

UserListModel::UserListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // A changed or newly chosen station profile moves the origin of distances and bearings.
    connect(StationProfilesManager::instance(), &StationProfilesManager::profileChanged, this, [this] {
        // Only marks the cache stale; the next stationGrid() call reads the new profile's locator.
        stationGridRead = false;
        // An empty list has no row to address, so no dataChanged is sent; otherwise the range runs
        // from the distance column to the azimuth column over all rows.
        if (!userList.isEmpty())
            emit dataChanged(index(0, ColumnDistance), index(int(userList.size()) - 1, ColumnAzimuth));
    });
}

// A flat table: a cell has no rows or columns below it, or views take it for a tree.
int UserListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(userList.size());
}

int UserListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant UserListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();

    switch (section) {
    case ColumnCallsign: return tr("Callsign");
    case ColumnGrid: return tr("Gridsquare");
    case ColumnDistance: return tr("Distance");
    case ColumnAzimuth: return tr("Azimuth");
    case ColumnComment: return tr("Comment");
    default: return QVariant();
    }
}

const std::optional<Gridsquare> &UserListModel::stationGrid() const
{
    // The flag and the cache are changed from a const method. An empty locator caches no grid, and
    // then distance and azimuth show empty text.
    if (!stationGridRead) {
        const QString locator = StationProfilesManager::instance()->getCurProfile1().locator;
        stationGridCache = locator.isEmpty() ? std::nullopt : std::optional<Gridsquare>(Gridsquare(locator));
        stationGridRead = true;
    }
    return stationGridCache;
}

QString UserListModel::displayValue(const VHCUsersInfo &user, int column) const
{
    switch (column) {
    case ColumnCallsign:
        return user.callsign;
    case ColumnGrid:
        return user.grid.isValid() ? user.grid.getGrid() : QString();
    case ColumnDistance:
    case ColumnAzimuth: {
        const std::optional<Gridsquare> &station = stationGrid();
        if (!station)
            return QString();
        double value = 0;
        if (column == ColumnDistance)
            return station->distanceTo(user.grid, value) ? QString::number(value, 'f', 1) : QString();
        return station->bearingTo(user.grid, value) ? QString::number(value, 'f', 0) : QString();
    }
    case ColumnComment:
        // Shown as rich text: what a station writes there is text, not markup.
        return user.stationComment.toHtmlEscaped();
    default:
        return QString();
    }
}

QVariant UserListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= userList.size() || index.column() < 0
        || index.column() >= ColumnCount)
        return QVariant();

    const VHCUsersInfo &user = userList.at(index.row());
    const int column = index.column();

    switch (role) {
    case Qt::DisplayRole:
        return displayValue(user, column);
    case Qt::BackgroundRole:
        // The colour follows the status and whether the user was worked before (dupeCount above
        // 0); transparent is passed as the fallback colour.
        if (column == ColumnCallsign)
            return Data::statusToColor(user.status, user.dupeCount > 0, QColor(Qt::transparent));
        return QVariant();
    case Qt::ForegroundRole:
        // The text colour is chosen against the same background colour that BackgroundRole
        // returns.
        if (column == ColumnCallsign)
            return Data::textColorForBackground(
                Data::statusToColor(user.status, user.dupeCount > 0, QColor(Qt::transparent)), QColor(), QColor());
        return QVariant();
    case Qt::ToolTipRole:
        if (column == ColumnCallsign) {
            // The entity's name comes from the country list as downloaded.
            const QString country = QCoreApplication::translate("DBStrings", user.dxcc.country.toUtf8().constData());
            return HtmlText::plainToolTip(country + QStringLiteral(" [") + Data::statusToText(user.status)
                                          + QLatin1Char(']'));
        }
        return QVariant();
    case Qt::UserRole:
        if (column == ColumnDistance)
            return displayValue(user, column).toFloat();   // no distance: 0
        // An empty azimuth text also gives 0. Columns other than distance and azimuth give their
        // display text under UserRole.
        if (column == ColumnAzimuth)
            return displayValue(user, column).toInt();
        return displayValue(user, column);
    default:
        return QVariant();
    }
}

void UserListModel::clear()
{
    TUVO_TRACE_ENTRY;
    beginResetModel();
    userList.clear();
    // Marked stale so that the next list reads the locator of the profile current at that time.
    stationGridRead = false;
    endResetModel();
}

void UserListModel::updateList(const QList<VHCUsersInfo> &list)
{
    TUVO_TRACE_ENTRY;
    beginResetModel();
    userList = list;
    // Marked stale here as well: the new rows are measured from the current profile's grid.
    stationGridRead = false;
    endResetModel();
}

#include "moc_userlistmodel.cpp"
