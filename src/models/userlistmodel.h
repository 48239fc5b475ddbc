#ifndef MODELS_USERLISTMODEL_H
#define MODELS_USERLISTMODEL_H

#include <QAbstractTableModel>
#include <QList>
#include <optional>

#include "data/gridsquare.h"
#include "service/vhcchat/vhcchat.h"

// The users of one chat room in the order the client delivered them: callsign (coloured by
// DXCC status and dupe), locator, distance and bearing from the station's locator, and the
// station comment as escaped rich text for HTMLDelegate. Qt::UserRole is the sort key: numbers
// for distance and bearing, text otherwise. GUI thread.
class UserListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColumnCallsign = 0,
        ColumnGrid = 1,
        ColumnDistance = 2,
        ColumnAzimuth = 3,
        ColumnComment = 4,
        ColumnCount = 5
    };

    explicit UserListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // An invalid value for a row outside the list.
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void clear();
    void updateList(const QList<VHCUsersInfo> &list);

private:
    QString displayValue(const VHCUsersInfo &user, int column) const;
    // The current station profile's locator; read once until the profile or the list changes,
    // since a sort asks for every compared row.
    const std::optional<Gridsquare> &stationGrid() const;

    QList<VHCUsersInfo> userList;
    mutable bool stationGridRead = false;
    mutable std::optional<Gridsquare> stationGridCache;   // empty: no locator in the profile
};

#endif // MODELS_USERLISTMODEL_H
