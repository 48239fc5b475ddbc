#include "models/ownentitylist.h"

#include "models/sqllistmodel.h"

SqlListModel *createOwnEntityList(QObject *parent)
{
    auto *model = new SqlListModel(
        QStringLiteral("SELECT my_dxcc, my_country_intl || ' (' || CASE WHEN LENGTH(GROUP_CONCAT(station_callsign, ', ')) > 50 "
                       "THEN SUBSTR(GROUP_CONCAT(station_callsign, ', '), 0, 50) || '...' ELSE GROUP_CONCAT(station_callsign, ', ') END "
                       "|| ')' FROM(SELECT DISTINCT my_dxcc, my_country_intl, station_callsign FROM contacts) GROUP BY my_dxcc "
                       "ORDER BY my_dxcc;"),
        QString(), parent);
    while (model->canFetchMore())
        model->fetchMore();
    return model;
}
