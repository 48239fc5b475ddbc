/*
 * Gives the WCY report table its nine column headers and maps each column index in cell to one
 * field of a spot, in the same order as the headers.
 */
#include "models/wcytablemodel.h"

WCYTableModel::WCYTableModel(QObject *parent)
    : ReportTableModel<WCYSpot>(parent)
{
    setHeaders({tr("Time"), tr("K"), tr("expK"), tr("A"), tr("R"), tr("SFI"), tr("SA"), tr("GMF"), tr("Au")});
}

QVariant WCYTableModel::cell(const WCYSpot &spot, int column) const
{
    switch (column) {
    case 0: return timeText(spot.time);
    case 1: return int(spot.K);
    case 2: return int(spot.expK);
    case 3: return int(spot.A);
    case 4: return int(spot.R);
    case 5: return int(spot.SFI);
    case 6: return spot.SA;
    case 7: return spot.GMF;
    case 8: return spot.Au;
    // Columns past Au give an empty QVariant.
    default: return QVariant();
    }
}

#include "moc_wcytablemodel.cpp"
