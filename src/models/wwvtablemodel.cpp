/*
 * Gives the WWV report table its five column headers and maps each column index in cell to one
 * field of a spot.
 */
#include "models/wwvtablemodel.h"

WWVTableModel::WWVTableModel(QObject *parent)
    : ReportTableModel<WWVSpot>(parent)
{
    setHeaders({tr("Time"), tr("SFI"), tr("A"), tr("K"), tr("Info")});
}

QVariant WWVTableModel::cell(const WWVSpot &spot, int column) const
{
    switch (column) {
    case 0: return timeText(spot.time);
    case 1: return int(spot.SFI);
    case 2: return int(spot.A);
    case 3: return int(spot.K);
    // For example, "Minor" and "No storms" give "Minor → No storms".
    case 4: return spot.info1 + QStringLiteral(" \u2192 ") + spot.info2;
    default: return QVariant();
    }
}

#include "moc_wwvtablemodel.cpp"
