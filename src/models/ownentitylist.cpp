/*
 * Lists the own DXCC entities of the log with one grouped query over the distinct entity, country
 * and station-callsign triples of the contacts, reads it to the end, and picks the row to open on
 * by comparing column 0 with the current station profile's entity.
 */
#include "models/ownentitylist.h"

#include "core/sqllistmodel.h"
#include "data/stationprofile.h"

SqlListModel *createOwnEntityList(QObject *parent)
{
    auto *model = new SqlListModel(
        QStringLiteral("SELECT my_dxcc, my_country_intl || ' (' || CASE WHEN LENGTH(GROUP_CONCAT(station_callsign, ', ')) > 50 "
                       "THEN SUBSTR(GROUP_CONCAT(station_callsign, ', '), 0, 50) || '...' ELSE GROUP_CONCAT(station_callsign, ', ') END "
                       "|| ')' FROM(SELECT DISTINCT my_dxcc, my_country_intl, station_callsign FROM contacts) GROUP BY my_dxcc "
                       "ORDER BY my_dxcc;"),
        QString(), parent);
    // Reads every batch now, so that rowCount() in defaultOwnEntityRow covers every entity and not
    // just the first batch fetched.
    while (model->canFetchMore())
        model->fetchMore();
    return model;
}

int defaultOwnEntityRow(const SqlListModel *model)
{
    const int rows = model->rowCount();
    if (rows == 0)
        return -1;
    const int profileEntity = StationProfilesManager::instance()->getCurProfile1().dxcc;
    // A profile entity of 0 skips the search and opens on row 0.
    if (profileEntity != 0) {
        for (int row = 0; row < rows; ++row) {
            const QVariant entity = model->index(row, 0).data();
            // The row of contacts without an own entity holds NULL and is never taken as a match.
            if (!entity.isNull() && entity.toInt() == profileEntity)
                return row;
        }
    }
    return 0;
}
