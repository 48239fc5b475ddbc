/*
 * Fills the report table for announcements to all users: three translated headers, and cell maps
 * columns 0, 1 and 2 to time, spotter and message.
 */
#include "models/toalltablemodel.h"

ToAllTableModel::ToAllTableModel(QObject *parent)
    : ReportTableModel<ToAllSpot>(parent)
{
    setHeaders({tr("Time"), tr("Spotter"), tr("Message")});
}

QVariant ToAllTableModel::cell(const ToAllSpot &spot, int column) const
{
    switch (column) {
    case 0: return timeText(spot.time);
    case 1: return spot.spotter;
    case 2: return spot.message;
    default: return QVariant();
    }
}

#include "moc_toalltablemodel.cpp"
